#include "ui/dialog_stacking.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

// Marks a hint this stacking gave, so that it is taken back, and only it.
const char* const GivenHint = "loanStacksAboveOnTop";

bool standsAboveOnTop(const QWidget& window) {
  if (!window.isWindow())
    return false;
  const Qt::WindowType type = window.windowType();
  return type == Qt::Dialog || type == Qt::Sheet || (type == Qt::Window && window.isModal());
}

bool onTop(const QWidget* window) { return window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// Whether a shown, not minimised window other than `except` stands always on top.
bool onTopWindowShown(const QWidget* except) {
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    const Qt::WindowType type = w->windowType();
    // Pop-ups and tips stand above everything by their kind, not by the hint.
    if (w == except || type == Qt::Popup || type == Qt::ToolTip)
      continue;
    if (w->isVisible() && !w->isMinimized() && onTop(w))
      return true;
  }
  return false;
}

} // namespace

DialogStacking::DialogStacking() { qApp->installEventFilter(this); }

DialogStacking::~DialogStacking() { qApp->removeEventFilter(this); }

bool DialogStacking::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType())
    return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::Show)
    stack(*widget);
  else if (event->type() == QEvent::WindowActivate && widget->isWindow() && !standsAboveOnTop(*widget))
    m_working = widget;
  return false;
}

void DialogStacking::stack(QWidget& window) {
  if (!standsAboveOnTop(window))
    return;
  const bool wanted = onTopWindowShown(&window);
  if (QWindow* handle = window.windowHandle()) {
    // Opened while the user works in an always-on-top window, it belongs to
    // that window: a window manager may put a window that belongs to another
    // one beneath the window with the keyboard (openbox does). One opened
    // over a dialog stays that dialog's.
    QWidget* over = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    QWidget* active = QApplication::activeWindow();
    QWidget* working = active && !standsAboveOnTop(*active) ? active : m_working.data();
    if (wanted && !onTop(over) && working != &window && onTop(working))
      over = working;
    if (over && over->windowHandle())
      handle->setTransientParent(over->windowHandle());
  }
  const bool has = onTop(&window);
  if ((has && !window.property(GivenHint).toBool()) || wanted == has)
    return;
  // Called while the window is made but not yet mapped: the hint goes to the
  // widget and to its window directly, as setWindowFlags() would hide the
  // window being shown and make it anew.
  Qt::WindowFlags flags = window.windowFlags();
  window.overrideWindowFlags(flags.setFlag(Qt::WindowStaysOnTopHint, wanted));
  if (QWindow* handle = window.windowHandle()) {
    Qt::WindowFlags shown = handle->flags();
    handle->setFlags(shown.setFlag(Qt::WindowStaysOnTopHint, wanted));
  }
  window.setProperty(GivenHint, wanted);
}

} // namespace ui
