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

// Qt gives the focus before it delivers the press of the click that gave
// it, and the press places the cursor where it fell (at the start of a
// right-aligned amount): the selection is made again on that click's
// release, once the press has placed the cursor. The first click into a
// box entered by Tab keeps the selection the same way.
class EntrySelection : public QObject {
public:
  EntrySelection(QLineEdit* box, Entry entry) : QObject(box), m_box(box), m_entry(entry) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
    case QEvent::FocusIn: {
      // A message box or a popup going again is no entering: the clerk goes on where they were.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        break;
      m_box->setModified(false);
      m_entered = true;
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        break;
      if (!m_box->isModified() && !m_box->isReadOnly() && (m_entered || m_entry == Entry::Value))
        m_box->selectAll();
      m_entered = false;
      break;
    case QEvent::FocusOut:
      m_entered = false;
      break;
    default:
      break;
    }
    return false;
  }

private:
  QLineEdit* m_box;
  Entry m_entry;
  bool m_entered = false; // entered, and no click has come since
};

} // namespace

void selectOnEntry(QLineEdit* box, Entry entry) {
  if (box->property("loanEntrySelection").toBool())
    return;
  box->setProperty("loanEntrySelection", true);
  box->installEventFilter(new EntrySelection(box, entry));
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
  field->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
  if (readOnly && field->hasFocus())
    field->clearFocus();
}

bool isFieldReadOnly(const QWidget* field) { return field->property("loanReadOnly").toBool(); }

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
