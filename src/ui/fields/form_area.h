#pragma once

#include <QScrollArea>

namespace ui {

// The scrolling area that holds a screen's fields: it asks for the room
// its whole content needs (the window is then bounded by the screen), shows
// scroll bars only when the content cannot fit, and scrolls to whichever
// control inside it takes the focus, by Tab, by click or by a check.
class FormArea : public QScrollArea {
  Q_OBJECT
public:
  explicit FormArea(QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;
};

} // namespace ui
