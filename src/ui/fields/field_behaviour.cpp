#include "ui/fields/field_behaviour.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace ui {

namespace {

void tint(QWidget* w, const QColor& color) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, color);
  w->setPalette(p);
}

class FocusTint : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn)
      tint(static_cast<QWidget*>(watched), FocusColor);
    else if (event->type() == QEvent::FocusOut)
      tint(static_cast<QWidget*>(watched), FieldColor);
    return false;
  }
};

// A chooser or a number box under the mouse wheel changes only when it
// has the focus; otherwise the wheel goes on to the page, which scrolls.
class WheelOnlyWithFocus : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
      event->ignore();
      return true;
    }
    return false;
  }
};

// Entering a box selects what it shows, whatever brings the cursor there:
// Tab, Shift+Tab, a click, a shortcut, or the program putting it back
// after a refusal (Qt itself selects on Tab only). Until the clerk's first
// key or click, whatever the box or the screen then puts there (an amount
// shown without its separators, the number a screen proposes on entry)
// stays selected whole, so that what is typed replaces it.
//
// Qt gives the focus before it delivers the press of the click that gave
// it, and the press places the cursor where it fell (at the start of a
// right-aligned amount): the selection is made again on that click's
// release, once the press has placed the cursor. The first click into a
// box entered by Tab keeps the selection the same way.
class EntrySelection : public QObject {
public:
  EntrySelection(QLineEdit* box, Entry entry) : QObject(box), m_box(box), m_entry(entry) {
    connect(box, &QLineEdit::textChanged, this, [this] { keepWhole(); });
    connect(box, &QLineEdit::selectionChanged, this, [this] { keepWhole(); });
    connect(box, &QLineEdit::cursorPositionChanged, this, [this] { keepWhole(); });
  }
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
    case QEvent::FocusIn:
      // A message box or a popup going again is no entering: the clerk goes
      // on where they were. A box the program put the cursor into while
      // another window had the keyboard gets it only now, and is entered.
      if (!comesBack(event) || !m_held)
        enter();
      m_held = false;
      break;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      m_fresh = false;
      break;
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        break;
      if (!m_box->isModified() && !m_box->isReadOnly() && (m_entered || m_entry == Entry::Value))
        m_box->selectAll();
      m_entered = false;
      break;
    case QEvent::FocusOut:
      // Coming back, the clerk finds the box as they left it.
      m_held = comesBack(event);
      if (!m_held)
        m_fresh = m_entered = false;
      break;
    default:
      break;
    }
    return false;
  }

private:
  void enter() {
    m_held = false;
    m_box->setModified(false);
    m_entered = m_fresh = true;
    keepWhole();
  }
  static bool comesBack(const QEvent* event) {
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
  }
  void keepWhole() {
    if (!m_fresh || m_box->isReadOnly() || !m_box->hasFocus())
      return;
    const qsizetype shown = m_box->displayText().size();
    if (shown > 0 && (m_box->selectionStart() != 0 || m_box->selectionLength() != shown))
      m_box->selectAll();
  }

  QLineEdit* m_box;
  Entry m_entry;
  bool m_entered = false; // entered, and no click has come since
  bool m_fresh = false;   // entered, and no key or click has come since
  bool m_held = false;    // had the cursor when another window or a popup took the keyboard
};

constexpr auto SelectionName = "loanEntrySelection";
constexpr auto AwaitedName = "loanAwaitedEntry";

// The box the program put the cursor back into while another window (the
// message that refused it) had the keyboard: its window gives the cursor
// back as any window coming back does, which enters nothing, so that
// coming back is handed on as the entering it stands for.
class AwaitedEntry : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn)
      return false;
    watched->removeEventFilter(this);
    setParent(nullptr); // a box put back again awaits its entering anew
    deleteLater();
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
      return false;
    QFocusEvent entering(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(watched, &entering);
    return true;
  }
};

} // namespace

void selectOnEntry(QLineEdit* box, Entry entry) {
  if (box->findChild<QObject*>(QLatin1String(SelectionName), Qt::FindDirectChildrenOnly))
    return;
  auto* selection = new EntrySelection(box, entry);
  selection->setObjectName(QLatin1String(SelectionName));
  box->installEventFilter(selection);
}

void putCursorBack(QWidget* box) {
  if (!box)
    return;
  if (!box->isActiveWindow()) {
    if (!box->findChild<QObject*>(QLatin1String(AwaitedName), Qt::FindDirectChildrenOnly)) {
      auto* awaited = new AwaitedEntry(box);
      awaited->setObjectName(QLatin1String(AwaitedName));
      box->installEventFilter(awaited);
    }
    box->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!box->hasFocus()) {
    box->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Focusing the box that has the cursor sends nothing.
  QFocusEvent entering(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(box, &entering);
}

void guardWheel(QWidget* control) {
  if (control->property("loanWheelGuard").toBool())
    return;
  control->setProperty("loanWheelGuard", true);
  if (control->focusPolicy() == Qt::WheelFocus)
    control->setFocusPolicy(Qt::StrongFocus);
  control->installEventFilter(new WheelOnlyWithFocus(control));
}

void installFieldBehaviour(QWidget* field) {
  if (field->property("loanFieldBehaviour").toBool())
    return;
  field->setProperty("loanFieldBehaviour", true);
  tint(field, FieldColor);
  field->installEventFilter(new FocusTint(field));
  if (qobject_cast<QComboBox*>(field) || qobject_cast<QAbstractSpinBox*>(field))
    guardWheel(field);
  if (auto* line = qobject_cast<QLineEdit*>(field))
    selectOnEntry(line, Entry::Text);
}

void setFieldReadOnly(QWidget* field, bool readOnly) {
  if (auto* e = qobject_cast<QLineEdit*>(field))
    e->setReadOnly(readOnly);
  else if (auto* t = qobject_cast<QTextEdit*>(field))
    t->setReadOnly(readOnly);
  else if (auto* p = qobject_cast<QPlainTextEdit*>(field))
    p->setReadOnly(readOnly);
  else if (auto* s = qobject_cast<QAbstractSpinBox*>(field))
    s->setReadOnly(readOnly);
  else
    field->setEnabled(!readOnly); // choosers and check boxes have no read-only mode
  field->setProperty("loanReadOnly", readOnly);
  const Qt::FocusPolicy open = field->property("loanClickOnly").toBool() ? Qt::ClickFocus : Qt::StrongFocus;
  field->setFocusPolicy(readOnly ? Qt::NoFocus : open);
  if (readOnly && field->hasFocus())
    field->clearFocus();
}

bool isFieldReadOnly(const QWidget* field) { return field->property("loanReadOnly").toBool(); }

void reachOnlyByClick(QWidget* field) {
  field->setProperty("loanClickOnly", true);
  if (field->focusPolicy() != Qt::NoFocus)
    field->setFocusPolicy(Qt::ClickFocus);
}

const QValidator* patternValidator(const QString& pattern) {
  // Boxes live on the application's thread only, and so do their validators.
  // A validator goes with the application, and a box keeps no validator
  // that is gone (it holds it by a guarded pointer).
  static QHash<QString, QPointer<QRegularExpressionValidator>> made;
  QPointer<QRegularExpressionValidator>& validator = made[pattern];
  if (!validator)
    validator = new QRegularExpressionValidator(QRegularExpression(pattern), QCoreApplication::instance());
  return validator;
}

} // namespace ui
