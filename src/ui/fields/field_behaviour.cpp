#include "ui/fields/field_behaviour.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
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

} // namespace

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

} // namespace ui
