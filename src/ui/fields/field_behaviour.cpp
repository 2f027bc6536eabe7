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

} // namespace

void installFieldBehaviour(QWidget* field) {
  if (field->property("loanFieldBehaviour").toBool())
    return;
  field->setProperty("loanFieldBehaviour", true);
  tint(field, FieldColor);
  field->installEventFilter(new FocusTint(field));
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
