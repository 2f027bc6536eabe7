#include "ui/fields/focus_hooks.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Follows the keyboard focus of the application. The application reports a
// focus change only once its focus events are sent, so while a control gets
// its FocusOut `now` still names that control, and the application's focus
// widget is already the one taking the focus.
class FocusTrail : public QObject {
public:
  explicit FocusTrail(QApplication* app) : QObject(app), now(QApplication::focusWidget()) {
    connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget* to) {
      now = to;
      // The frame hands the focus back inside the press that gave it, so
      // once the focus has gone anywhere but the frame, that press is over.
      if (to != frame) {
        frame = nullptr;
        heldFrom = nullptr;
      }
    });
  }

  QPointer<QWidget> now;
  // A window's frame that took the focus from a control on a press, and that control.
  QPointer<QWidget> frame;
  QPointer<QWidget> heldFrom;
};

FocusTrail* trail() {
  static QPointer<FocusTrail> t;
  if (!t)
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
      t = new FocusTrail(app);
  return t;
}

// The frame of a screen in the program's screen area, or a window itself.
bool isFrame(const QWidget* widget) { return qobject_cast<const QMdiSubWindow*>(widget) || widget->isWindow(); }

// The window a widget works in: its screen's frame, or its own window.
const QWidget* holder(const QWidget* widget) {
  while (!isFrame(widget))
    widget = widget->parentWidget();
  return widget;
}

// Whether a press moving the focus out of a control gave it to a window
// rather than to another control of the control's window: a window's frame
// (its title bar, its close box) or a control of another window.
bool pressTookItToAWindow(FocusTrail* t) {
  if (!t)
    return false;
  QWidget* losing = t->now;
  QWidget* taking = QApplication::focusWidget();
  // A focus event the program sent itself moves no focus.
  if (!taking || taking == losing)
    return false;
  if (isFrame(taking)) {
    t->frame = taking;
    t->heldFrom = losing;
    return true;
  }
  return losing && holder(losing) != holder(taking);
}

// Whether the focus coming into a control is the frame, pressed a moment
// before, handing it back to the control it took it from.
bool frameHandsItBack(const FocusTrail* t, Qt::FocusReason reason) {
  return t && t->frame && reason == Qt::OtherFocusReason && t->heldFrom &&
         t->heldFrom == QApplication::focusWidget();
}

} // namespace

bool isClerkFocusChange(const QEvent* event) {
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
    return false;
  const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
  // A chooser's list opening and closing keeps the cursor in the chooser,
  // as a message box or another window coming and going keeps it in its box.
  if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
    return false;
  FocusTrail* t = trail();
  if (event->type() == QEvent::FocusIn)
    return !frameHandsItBack(t, reason);
  if (reason == Qt::MouseFocusReason && pressTookItToAWindow(t))
    return false;
  // Only the clerk leaves a box: a focus the program moves or clears (a box
  // locked while it has the cursor) is no leaving.
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

FocusHooks::FocusHooks(QObject* parent) : QObject(parent) {
  // Followed from now on, so that the first press on a frame is known as one.
  trail();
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

namespace {

constexpr auto FinishName = "loanFinishedHandlers";

// The handlers of one box run by onFinished. The box's own editingFinished
// comes on Return, and on any leaving once the text has changed; it is
// followed on Return and on the clerk's leaving. A leaving the clerk did not
// make uses up that signal, so the change it skipped is handled at the
// clerk's next leaving even when the box sends no signal again.
class FinishedHandlers : public QObject {
public:
  explicit FinishedHandlers(QLineEdit* box) : QObject(box), m_box(box) {
    setObjectName(QLatin1String(FinishName));
    trail();
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this] {
      m_changed = true;
      m_signalDue = true;
    });
    connect(box, &QLineEdit::editingFinished, this, [this] {
      m_signalDue = false;
      // Return keeps the cursor in the box; a leaving has taken it already.
      if (m_box->hasFocus() || m_clerkLeaving)
        finish();
    });
  }

  void add(QObject* receiver, std::function<void()> handler) { m_handlers.append({receiver, std::move(handler)}); }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusOut)
      return false;
    m_clerkLeaving = isClerkFocusChange(event);
    if (m_clerkLeaving && m_changed && !m_signalDue && m_box->hasAcceptableInput())
      finish();
    return false;
  }

private:
  void finish() {
    const QList<Handler> handlers = m_handlers;
    for (const Handler& h : handlers)
      if (h.receiver)
        h.run();
    // What the handlers put in the box is no change of the clerk's.
    m_changed = false;
  }

  struct Handler {
    QPointer<QObject> receiver;
    std::function<void()> run;
  };
  QLineEdit* m_box;
  QList<Handler> m_handlers;
  bool m_changed = false;   // changed since the handlers last ran
  bool m_signalDue = false; // changed since the box last sent editingFinished
  bool m_clerkLeaving = false;
};

} // namespace

void onFinished(QLineEdit* box, QObject* receiver, std::function<void()> handler) {
  auto* handlers =
      static_cast<FinishedHandlers*>(box->findChild<QObject*>(QLatin1String(FinishName), Qt::FindDirectChildrenOnly));
  if (!handlers)
    handlers = new FinishedHandlers(box);
  handlers->add(receiver, std::move(handler));
}

} // namespace ui
