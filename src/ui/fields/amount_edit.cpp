#include "ui/fields/amount_edit.h"

#include "ui/fields/field_behaviour.h"

namespace ui {

using common::Decimal;
using common::Round;

AmountEdit::AmountEdit(int wholeDigits, int decimals, QWidget* parent) : QLineEdit(parent), m_wholeDigits(wholeDigits), m_decimals(decimals) {
  const QString fraction = decimals > 0 ? QStringLiteral("(\\.[0-9]{0,%1})?").arg(decimals) : QString();
  // No more whole digits than the field holds, thousands separators aside.
  setValidator(patternValidator(QStringLiteral("^-?(,*[0-9]){0,%1},*%2$").arg(wholeDigits).arg(fraction)));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  selectOnEntry(this, Entry::Value);
}

Decimal AmountEdit::value() const {
  QString t = text();
  t.remove(QLatin1Char(','));
  if (t.trimmed().isEmpty() || t == QLatin1String("-"))
    return Decimal().rounded(m_decimals, Round::Exact);
  return Decimal::parse(t).value_or(Decimal()).rounded(m_decimals, Round::Exact);
}

void AmountEdit::setValue(const Decimal& value) {
  if (!hasFocus()) {
    setText(value.formatted(m_decimals, Round::Exact));
    return;
  }
  // Put into the box the clerk is in (a proposal on entry): typing replaces it.
  setText(value.rounded(m_decimals, Round::Exact).toString());
  selectAll();
}

QString AmountEdit::widestText() const {
  QString whole;
  for (int i = 0; i < m_wholeDigits; ++i) {
    if (i > 0 && (m_wholeDigits - i) % 3 == 0)
      whole += QLatin1Char(',');
    whole += QLatin1Char('9');
  }
  if (whole.isEmpty())
    whole = QStringLiteral("0");
  return QLatin1Char('-') + whole + (m_decimals > 0 ? QLatin1Char('.') + QString(m_decimals, QLatin1Char('9')) : QString());
}

void AmountEdit::focusInEvent(QFocusEvent* event) {
  // Typing over separators is awkward; they come back when the box is left.
  if (!isReadOnly()) {
    // Still edited when the cursor comes back from a message box.
    const bool edited = isModified();
    setText(value().toString());
    setModified(edited);
  }
  QLineEdit::focusInEvent(event);
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  setText(value().formatted(m_decimals, Round::Exact));
}

} // namespace ui
