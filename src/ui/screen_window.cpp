#include "ui/screen_window.h"

#include <QVariant>
#include <QWidget>

namespace ui {

void setOpensMaximised(QWidget* screen, bool maximised) { screen->setProperty("loanOpensMaximised", maximised); }

bool opensMaximised(const QWidget* screen) { return screen->property("loanOpensMaximised").toBool(); }

void setOpensMinimised(QWidget* screen, bool minimised) { screen->setProperty("loanOpensMinimised", minimised); }

bool opensMinimised(const QWidget* screen) { return screen->property("loanOpensMinimised").toBool(); }

void showScreenWindow(QWidget* window, const QWidget* screen, const QRect& area) {
  if (opensMaximised(screen)) {
    window->showMaximized();
    return;
  }
  window->ensurePolished();
  // The window's frame (title bar and borders) comes on top of its content.
  const QSize frame = window->isWindow() ? QSize(16, 40) : QSize(0, 0);
  const QSize size = window->sizeHint().expandedTo(window->minimumSizeHint()).boundedTo(area.size() - frame);
  window->resize(size);
  const QRect placed(QPoint(0, 0), size + frame);
  window->move(area.center() - placed.center());
  if (opensMinimised(screen)) {
    window->showMinimized();
    return;
  }
  window->show();
  // Shown, its grids know whether they need a vertical scroll bar, which
  // a grid counts in the room it asks for only then: a window that now asks
  // for more grows once, as far as the area allows.
  const QSize shown = window->sizeHint().expandedTo(window->minimumSizeHint()).boundedTo(area.size() - frame);
  if (shown.width() > window->width() || shown.height() > window->height()) {
    window->resize(shown.expandedTo(window->size()));
    window->move(area.center() - QRect(QPoint(0, 0), window->size() + frame).center());
  }
}

} // namespace ui
