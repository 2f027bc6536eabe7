#include "ui/fields/focus_hooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace ui {

bool isClerkFocusChange(const QEvent* event) {
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
    return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  // A chooser's list opening and closing keeps the cursor in the chooser,
  // as a message box or another window coming and going keeps it in its box.
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
    return false;
  // Only the clerk leaves a box: a focus the program moves or clears (a box
  // locked while it has the cursor) is no leaving.
  return event->type() == QEvent::FocusIn || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

void FocusHooks::watch(QWidget* control) {
  if (!m_enter.contains(control) && !m_leave.contains(control))
    control->installEventFilter(this);
}

void FocusHooks::onEnter(QWidget* control, std::function<void()> handler) {
  watch(control);
  m_enter.insert(control, std::move(handler));
}

void FocusHooks::onLeave(QWidget* control, std::function<void()> handler) {
  watch(control);
  m_leave.insert(control, std::move(handler));
}

bool FocusHooks::eventFilter(QObject* watched, QEvent* event) {
  if (m_delivering || !isClerkFocusChange(event))
    return false;
  const auto& hooks = event->type() == QEvent::FocusIn ? m_enter : m_leave;
  const auto hook = hooks.constFind(watched);
  if (hook == hooks.constEnd())
    return false;
  // The control first, so that the handler sees what it made of the event.
  m_delivering = true;
  QCoreApplication::sendEvent(watched, event);
  m_delivering = false;
  const std::function<void()> handler = *hook;
  handler();
  return true;
}

} // namespace ui
