#pragma once

#include "common/decimal.h"

// The division of an adjustment document's amount into its principal,
// interest and penalty parts, the same on the entry and the edit screen.
// All amounts are baht; nothing is rounded; the results stay the clerk's to
// change.
namespace adjustments {

using common::Decimal;

// The balances the split works against, from the screen's balance boxes.
struct SplitBalances {
  Decimal principal;    // R (K on the edit screen): the remaining principal that caps the principal part
  Decimal interest;     // I: the interest balance
  Decimal carried;      // D: its part carried from the last fiscal-year end
  Decimal penalty;      // P (C): the penalty balance
  Decimal principalDue; // O: the principal fallen due (txt_credit)
};

struct AdjustmentSplit {
  Decimal total;            // the document's amount (txtPamount)
  Decimal principal;        // principal part (pay)
  Decimal principalSettled; // principal settled (pcapital, txtAmount)
  Decimal interest;         // interest part (int)
  Decimal carried;          // the part of the interest against the carried interest (pint_1)
  Decimal current;          // the rest of the interest part (pint_2)
  Decimal penalty;          // penalty part (charge)
};

// Splits the total T: interest first, then penalty, then principal up to
// the remaining principal; what exceeds them all is put nowhere. Each
// boundary belongs to the earlier case (T equal to I is all interest). The
// interest part is split carried first: D and the rest, or T and 0 when T
// does not exceed D. A negative T is a negative interest part.
[[nodiscard]] AdjustmentSplit splitTotal(const Decimal& total, const SplitBalances& b);

// Works the total back from the principal settled A: the principal part is
// A capped at the remaining principal (a zero or negative A unchanged), all
// the interest and penalty; the total is the capped principal when A is
// above 0, else the principal fallen due, plus I and P. The principal
// settled keeps A; the interest is split D and I − D.
[[nodiscard]] AdjustmentSplit splitFromPrincipal(const Decimal& principalSettled, const SplitBalances& b);

} // namespace adjustments
