#include "ui/fields/field_set.h"

#include "ui/fields/amount_edit.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/field_behaviour.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

namespace {

QWidget* makeControl(const FieldSpec& declared, const data::Field* field) {
  const int width = declared.width > 0 ? declared.width : (field ? field->width : 0);
  switch (declared.kind) {
  case FieldKind::Amount: {
    const int decimals = field ? field->decimals : 2;
    const int whole = field && field->width > 0 ? field->width - decimals : 12;
    return new AmountEdit(whole, decimals);
  }
  case FieldKind::Date:
    return new DateEdit;
  case FieldKind::Memo:
    return new QPlainTextEdit;
  case FieldKind::Combo: {
    auto* combo = new QComboBox;
    combo->addItem(QString(), QString());
    if (declared.choices)
      for (const Choice& c : declared.choices())
        combo->addItem(c.second.isEmpty() ? c.first : c.first + QStringLiteral(" ") + c.second, c.first);
    return combo;
  }
  case FieldKind::Check:
    return new QCheckBox;
  case FieldKind::Integer: {
    auto* e = new QLineEdit;
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?[0-9]{0,18}$")), e));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
  }
  case FieldKind::Masked: {
    auto* e = new QLineEdit;
    e->setInputMask(declared.mask);
    return e;
  }
  case FieldKind::Text: {
    auto* e = new QLineEdit;
    if (width > 0)
      e->setMaxLength(width);
    return e;
  }
  }
  return nullptr;
}

} // namespace

void FieldSet::build(const QList<FieldSpec>& specs, const data::TableSchema* schema, QFormLayout* layout) {
  for (const FieldSpec& declared : specs) {
    const data::Field* field = schema && !declared.field.isEmpty() ? schema->field(declared.field) : nullptr;
    QWidget* w = makeControl(declared, field);
    w->setObjectName(declared.control);
    installFieldBehaviour(w);
    layout->addRow(declared.label, w);
    m_specs << declared;
    m_controls << w;
  }
}

QWidget* FieldSet::control(const QString& name) const {
  for (int i = 0; i < m_specs.size(); ++i)
    if (m_specs[i].control == name)
      return m_controls[i];
  return nullptr;
}

const FieldSpec* FieldSet::declared(const QString& control) const {
  for (const FieldSpec& s : m_specs)
    if (s.control == control)
      return &s;
  return nullptr;
}

QVariant FieldSet::value(const QString& name) const {
  QWidget* w = control(name);
  if (auto* a = qobject_cast<AmountEdit*>(w))
    return QVariant::fromValue(a->value());
  if (auto* d = qobject_cast<DateEdit*>(w))
    return d->date();
  if (auto* c = qobject_cast<QComboBox*>(w))
    return c->currentData().toString();
  if (auto* b = qobject_cast<QCheckBox*>(w))
    return b->isChecked();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w))
    return m->toPlainText();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    if (declared(name)->kind == FieldKind::Integer)
      return QVariant::fromValue(e->text().toLongLong());
    return e->text();
  }
  return {};
}

QString FieldSet::text(const QString& name) const {
  QWidget* w = control(name);
  if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->inputMask().isEmpty()) {
    // A mask's separators alone are no entry.
    QString digits = e->text();
    digits.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z\\x{0E00}-\\x{0E7F}]")));
    return digits.isEmpty() ? QString() : e->text().trimmed();
  }
  return value(name).toString();
}

void FieldSet::setValue(const QString& name, const QVariant& value) {
  QWidget* w = control(name);
  if (auto* a = qobject_cast<AmountEdit*>(w))
    a->setValue(data::asDecimal(value));
  else if (auto* d = qobject_cast<DateEdit*>(w))
    d->setDate(data::asDate(value));
  else if (auto* c = qobject_cast<QComboBox*>(w)) {
    int i = c->findData(value.toString().trimmed());
    if (i < 0 && !value.toString().trimmed().isEmpty()) {
      // A stored code missing from the list is still shown and kept.
      c->addItem(value.toString().trimmed(), value.toString().trimmed());
      i = c->count() - 1;
    }
    c->setCurrentIndex(i < 0 ? 0 : i);
  } else if (auto* b = qobject_cast<QCheckBox*>(w))
    b->setChecked(value.toBool());
  else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
    m->setPlainText(value.toString());
  else if (auto* e = qobject_cast<QLineEdit*>(w))
    e->setText(value.toString());
}

void FieldSet::clear() {
  for (const FieldSpec& s : m_specs) {
    switch (s.kind) {
    case FieldKind::Amount:
      setValue(s.control, QVariant::fromValue(common::Decimal()));
      break;
    case FieldKind::Date:
      setValue(s.control, QDate());
      break;
    case FieldKind::Check:
      setValue(s.control, false);
      break;
    default:
      setValue(s.control, QString());
    }
  }
}

void FieldSet::setReadOnly(bool readOnly) {
  for (int i = 0; i < m_specs.size(); ++i)
    setFieldReadOnly(m_controls[i], readOnly || m_specs[i].alwaysReadOnly);
}

void FieldSet::fromRecord(const data::Record& record) {
  for (const FieldSpec& s : m_specs)
    if (!s.field.isEmpty())
      setValue(s.control, record.value(s.field));
}

void FieldSet::toRecord(data::Record& record) const {
  for (const FieldSpec& s : m_specs)
    if (!s.field.isEmpty())
      record.setValue(s.field, value(s.control));
}

} // namespace ui
