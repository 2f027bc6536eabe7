#pragma once

#include <QObject>

namespace ui {

// Brings into view, in every window of the program, a list or grid that a
// screen shows while the clerk works (a pick list opened under the boxes):
// the scroll area it sits in scrolls until the whole list, or as much of it
// as fits, can be seen, and with it the box that has the cursor where the
// view can hold a good part of both. Lists shown with their window, or
// while it opens (its first half second), are left where they are. Watches
// the whole application while it lives.
class ListsIntoView : public QObject {
  Q_OBJECT
public:
  explicit ListsIntoView(QObject* parent = nullptr);
  ~ListsIntoView() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
