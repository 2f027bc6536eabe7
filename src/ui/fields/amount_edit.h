#pragma once

#include "common/decimal.h"

#include <QLineEdit>

namespace ui {

// A box for an amount, rate or area: typed with digits, an optional point
// and sign, shown right-aligned with thousands separators. It accepts every
// value its field can hold (whole digits and decimals of the field), so a
// stored amount is never cut when the row is saved again. Entering it
// selects its whole text, and a click keeps it selected until the clerk
// edits it (selectOnEntry): what is typed replaces the value shown.
class AmountEdit : public QLineEdit {
  Q_OBJECT
public:
  AmountEdit(int wholeDigits, int decimals, QWidget* parent = nullptr);

  // The typed value; an empty box is zero. Never rounds: the box refuses
  // more decimals than the field has.
  [[nodiscard]] common::Decimal value() const;
  // Shows the value with the field's decimals (Round::Exact: a value with
  // more decimals than the field is a program fault and throws).
  void setValue(const common::Decimal& value);
  [[nodiscard]] int decimals() const { return m_decimals; }
  // The widest text the box can show: the most negative value it takes,
  // with separators and every decimal.
  [[nodiscard]] QString widestText() const;

protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  int m_wholeDigits;
  int m_decimals;
};

} // namespace ui
