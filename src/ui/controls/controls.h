#pragma once

#include <QFrame>
#include <QPushButton>
#include <QWidget>

namespace ui {

// The command button of the screens: a caption, an optional picture from
// the installation's bitmaps, word wrap.
class mycommandbuttom : public QPushButton {
  Q_OBJECT
public:
  explicit mycommandbuttom(const QString& name, const QString& caption = {}, QWidget* parent = nullptr);
  // Shows the picture file when it exists; a missing picture leaves the caption alone.
  void setPicture(const QString& file);
  void setWordWrap(bool wrap);
};

// Four buttons that move a screen's table to its first, previous, next and
// last row.
class mynavtools : public QWidget {
  Q_OBJECT
public:
  explicit mynavtools(QWidget* parent = nullptr);

signals:
  void top();
  void previous();
  void next();
  void bottom();
};

// The raised three-dimensional panel that frames groups of controls.
class RaisedPanel : public QFrame {
  Q_OBJECT
public:
  explicit RaisedPanel(QWidget* parent = nullptr);
};

} // namespace ui
