#include "ui/fields/focus_hooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace ui {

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
  if (m_delivering || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
    return false;
  // A chooser's list opening and closing keeps the cursor in the chooser.
  if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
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
