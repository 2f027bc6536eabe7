/*
 * Divides payments among interest, penalty, principal and excess, working either from an amount
 * received or from a principal figure. The payment splitters share divideInterest, which separates
 * carried from current interest, and they differ in how the rest is ordered and capped. The ledger
 * functions at the end split interest that is already settled. Results depend only on the
 * arguments, and balances are read but not changed.
 */
#include "receipts/payment_split.h"

#include <algorithm>

namespace receipts {

namespace {

const Decimal Zero;

// The interest part `paid` divided between the carried and the current
// interest, the carried part first and never above the total interest.
void divideInterest(PaymentSplit& s, const Decimal& paid, const SplitBalances& b) {
  // The cap keeps a carried balance larger than the total interest from taking more than that
  // total. With carried 20, interest 50 and paid 30, 20 goes to carried and 10 to current.
  const Decimal carriedCap = std::min(b.carried, std::max(b.interest, Zero));
  s.interest = paid;
  s.carried = paid > carriedCap ? carriedCap : paid;
  s.current = paid - s.carried;
}

} // namespace

// Fills interest, then penalty, then principal, and what remains is excess. With interest 50,
// penalty 20 and principal 1000, an amount of 60 pays 10 of penalty, 570 pays 500 of principal,
// and 1100 leaves 30 as excess.
PaymentSplit splitAmount(const Decimal& amount, const SplitBalances& b) {
  PaymentSplit s;
  s.amount = amount;
  const Decimal& a = amount;
  if (a <= b.interest) {
    divideInterest(s, a, b);
  } else {
    divideInterest(s, b.interest, b);
    if (a <= b.interest + b.penalty) {
      s.penalty = a - b.interest;
    } else if (a <= b.interest + b.principal + b.penalty) {
      s.penalty = b.penalty;
      s.principal = a - b.interest - b.penalty;
    } else {
      s.penalty = b.penalty;
      s.principal = b.principal;
      s.excess = a - b.principal - b.interest - b.penalty;
    }
  }
  s.principalPaid = s.principal;
  s.principalLeft = b.principal - s.principal;
  s.interestLeft = b.interest - s.carried - s.current;
  return s;
}

PaymentSplit splitFromPrincipal(const Decimal& x, const Decimal& amountBefore, const SplitBalances& b) {
  PaymentSplit s;
  // m is the principal counted in the amount: x capped at the balance, or the principal due when x
  // is zero or negative. principalPaid keeps x uncapped.
  const Decimal m = x > Zero ? std::min(x, b.principal) : b.principalDue;
  s.principal = x > b.principal ? b.principal : x;
  s.principalPaid = x;
  if (x > m + b.interest)
    s.penalty = x > m + b.interest + b.penalty ? b.penalty : x - m - b.interest;
  if (amountBefore > m + b.interest + b.principalDue + b.penalty)
    s.excess = x - b.principalDue;
  s.amount = m + b.interest + s.penalty + s.excess;
  divideInterest(s, b.interest, b);
  s.principalLeft = b.principal - s.principal;
  s.interestLeft = b.interest - s.carried - s.current;
  return s;
}

PaymentSplit splitOlderAmount(const Decimal& amount, const SplitBalances& b) {
  if (amount <= b.interest)
    return splitAmount(amount, b);
  PaymentSplit s;
  s.amount = amount;
  divideInterest(s, b.interest, b);
  const Decimal& due = b.principalDue;
  // Penalty is taken in full or not at all, and only once interest and the principal due are
  // covered. With interest 50, due 500 and penalty 20, 570 pays 500 and 20, while 569 puts 519
  // into principal.
  if (amount > b.interest + due && amount >= b.interest + due + b.penalty) {
    s.principal = due;
    s.penalty = b.penalty;
    s.excess = amount - due - b.interest - b.penalty;
  } else {
    s.principal = amount - b.interest;
  }
  s.principalPaid = s.principal;
  s.principalLeft = b.principal - s.principal;
  s.interestLeft = b.interest - s.carried - s.current;
  return s;
}

// Everything above the interest becomes principal, without a cap at the balance; penalty, excess
// and the remaining balances are not set here.
PaymentSplit splitInvoiceAmount(const Decimal& amount, const SplitBalances& b) {
  PaymentSplit s;
  s.amount = amount;
  if (amount <= b.interest) {
    divideInterest(s, amount, b);
  } else {
    divideInterest(s, b.interest, b);
    s.principal = amount - b.interest;
  }
  s.principalPaid = s.principal;
  return s;
}

PaymentSplit invoiceSplitFromPrincipal(const Decimal& x, const SplitBalances& b) {
  PaymentSplit s;
  // An x of zero still bills the principal due: with 500 due and interest 30 the amount is 530,
  // while principalPaid stays 0.
  const Decimal m = x > Zero ? x : b.principalDue;
  s.principal = m;
  s.principalPaid = x;
  s.amount = m + b.interest;
  divideInterest(s, b.interest, b);
  return s;
}

LedgerInterestSplit splitLedgerInterest(const Decimal& settled, const Decimal& unsettledAfter,
                                        const std::optional<Decimal>& rowCarried) {
  // A carried figure on the row takes precedence over the estimate below and is limited to what
  // was settled.
  if (rowCarried) {
    const Decimal carried = std::min(settled, *rowCarried);
    return {carried, settled - carried};
  }
  if (!(settled > Zero))
    return {};
  if (settled < unsettledAfter)
    return {settled, Zero};
  // Without a row figure, the carried part is the smaller of the two amounts: settled 100 with 30
  // unsettled gives 30 and 70, settled 20 gives 20 and 0.
  return {unsettledAfter, settled - unsettledAfter};
}

LedgerInterestSplit splitReceiptInterest(const Decimal& settled, const Decimal& unsettledAfter,
                                         const std::optional<Decimal>& rowCarried) {
  // Checked before the row figure is used, because splitLedgerInterest would pass a negative
  // settled amount through as carried.
  if (!(settled > Zero))
    return {};
  return splitLedgerInterest(settled, unsettledAfter, rowCarried);
}

} // namespace receipts
