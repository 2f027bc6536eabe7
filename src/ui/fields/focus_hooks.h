#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QEvent;
class QLineEdit;
class QWidget;

namespace ui {

// Whether a focus event is the clerk entering or leaving a control. A
// control is left only when the clerk moves on (Tab, Shift+Tab, a click, a
// shortcut): a focus the program moves or clears leaves no control. A
// chooser's own list, a message box or another window coming over the
// screen and going again neither leaves nor enters one; nor does a press on
// the frame of the screen's own window (its title bar, its close box),
// which takes the focus and hands it back to the control at once.
[[nodiscard]] bool isClerkFocusChange(const QEvent* event);

// Runs a screen's handler when the clerk moves the focus into or out of one
// of its controls (isClerkFocusChange), after the control has handled the
// event itself (a date box has read its text by then).
class FocusHooks : public QObject {
  Q_OBJECT
public:
  explicit FocusHooks(QObject* parent = nullptr);

  void onEnter(QWidget* control, std::function<void()> handler);
  void onLeave(QWidget* control, std::function<void()> handler);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void watch(QWidget* control);
  QHash<QObject*, std::function<void()>> m_enter;
  QHash<QObject*, std::function<void()>> m_leave;
  bool m_delivering = false;
};

// Runs `handler`, while `receiver` lives, when the clerk is done with what
// the box holds: Return or Enter pressed in it, or the clerk leaving it
// (isClerkFocusChange) with its text changed since the handler last ran and
// acceptable. A message, a question or another window taking the keyboard
// runs nothing: a change made before it is handled when the clerk leaves.
// The handlers of one box run in the order they were given.
void onFinished(QLineEdit* box, QObject* receiver, std::function<void()> handler);

} // namespace ui
