#pragma once

#include "common/decimal.h"

#include <optional>

// The division of a payment into the parts a receipt row stores. All amounts
// are baht; nothing is rounded. The results stay the clerk's to change.
namespace receipts {

using common::Decimal;

// The balances a receipt screen shows from the card row at the receipt date.
struct SplitBalances {
  Decimal principal;    // C: remaining principal (card dcapital)
  Decimal interest;     // I: total interest (card dinterest less k_interest)
  Decimal carried;      // D: interest carried from the last fiscal-year end (card pint_0)
  Decimal penalty;      // P: penalty (card dcharge)
  Decimal principalDue; // R: overdue principal (card credit, 0 when negative)
};

struct PaymentSplit {
  Decimal amount;        // amount received (payment)
  Decimal principal;     // principal part (pay)
  Decimal principalPaid; // principal paid (pcapital)
  Decimal interest;      // interest part (int)
  Decimal carried;       // part of the interest against the carried interest (pint_1)
  Decimal current;       // the rest of the interest part (pint_2)
  Decimal penalty;       // penalty part (charge, pcharge)
  Decimal excess;        // beyond interest, penalty and principal (pother)
  Decimal principalLeft; // remaining principal after the payment (shown, not stored)
  Decimal interestLeft;  // remaining interest after the payment (shown, not stored)
};

// The office receipt screen's split of the amount received: interest first
// (the carried interest before the current), then penalty, then principal
// up to the remaining principal, the rest as excess. Each boundary belongs
// to the earlier case. The carried part is never above the total interest,
// so the current part is never negative when the interest is not.
[[nodiscard]] PaymentSplit splitAmount(const Decimal& amount, const SplitBalances& b);

// The office screen's split worked back from the principal to be paid X:
// the principal M is the smaller of X and C when X > 0, the principal due R
// otherwise; all interest, the penalty from what X exceeds M + I (at most
// P), an excess of X − R when `amountBefore` (the amount field before the
// calculation) exceeds M + I + R + P; the amount received is their sum. The
// principal paid keeps X.
[[nodiscard]] PaymentSplit splitFromPrincipal(const Decimal& principalToPay, const Decimal& amountBefore,
                                              const SplitBalances& b);

// The office screen's older split of the amount received against the
// overdue principal R: up to the total interest as splitAmount(); up to the
// interest and R, the rest all principal; from the interest, R and the
// penalty on, R as principal, the whole penalty and the rest as excess;
// between the two, the rest all principal again. Where the amount does not
// reach the penalty or leaves no excess those parts are 0, so the parts
// always add up to the amount. The remaining principal is C less the
// principal part.
[[nodiscard]] PaymentSplit splitOlderAmount(const Decimal& amount, const SplitBalances& b);

// The invoice-receipt screen's split: interest first, the rest all
// principal, with no penalty, no cap at the remaining principal and no
// excess. Only amount, principal, principalPaid, interest, carried and
// current are meaningful; the screen leaves its other fields as they are.
[[nodiscard]] PaymentSplit splitInvoiceAmount(const Decimal& amount, const SplitBalances& b);

// The invoice-receipt screen's amount from the principal: M is X when
// X > 0, otherwise the principal due R; the amount is M + I with all of the
// interest. The principal paid keeps X.
[[nodiscard]] PaymentSplit invoiceSplitFromPrincipal(const Decimal& principalToPay, const SplitBalances& b);

// The interest a ledger row settled (its pinterest, in a ledger table of the
// card's layout) divided between the interest carried from the last
// fiscal-year end (pint_1) and the rest (pint_2), as the reports show it.
// The row's pint_0 is what stays unsettled of the carried interest after the
// row, so it cannot bound what the row settled of it: where the ledger
// carries its own pint_1 (`rowCarried`), that is the carried part, at most
// `settled`, and the rest is current, so the two always add up to `settled`.
// Only a ledger without that field falls back on pint_0: the smaller of
// `settled` and `unsettledAfter`, the rest beyond it, both 0 when `settled`
// is 0 or less. Nothing is rounded.
struct LedgerInterestSplit {
  Decimal carried; // pint_1
  Decimal current; // pint_2
};
[[nodiscard]] LedgerInterestSplit splitLedgerInterest(const Decimal& settled, const Decimal& unsettledAfter,
                                                      const std::optional<Decimal>& rowCarried);

// The same split as a receipt stores it when a ledger row's interest is
// written into the receipt (the old-data step, the year-end corrections):
// both parts 0 when `settled` is 0 or less, whatever the row carries;
// otherwise splitLedgerInterest(). Nothing is rounded.
[[nodiscard]] LedgerInterestSplit splitReceiptInterest(const Decimal& settled, const Decimal& unsettledAfter,
                                                       const std::optional<Decimal>& rowCarried);

} // namespace receipts
