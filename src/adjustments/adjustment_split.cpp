/*
 * Divides an adjustment among interest, penalty and principal, starting from a total or from the
 * principal, using only the balances passed in.
 */
#include "adjustments/adjustment_split.h"

#include <algorithm>

namespace adjustments {

namespace {

const Decimal Zero;

} // namespace

AdjustmentSplit splitTotal(const Decimal& total, const SplitBalances& b) {
  AdjustmentSplit s;
  s.total = total;
  // With interest 100 (carried 30) and penalty 20, a total of 80 gives carried 30 and current 50,
  // while 150 leaves 30 for principal.
  if (!(total > b.interest)) {
    s.interest = total;
    if (total > b.carried) {
      s.carried = b.carried;
      s.current = total - b.carried;
    } else {
      s.carried = total;
    }
    return s;
  }
  s.interest = b.interest;
  s.carried = b.carried;
  s.current = b.interest - b.carried;
  const Decimal afterInterest = total - b.interest;
  if (!(afterInterest > b.penalty)) {
    s.penalty = afterInterest;
    return s;
  }
  s.penalty = b.penalty;
  s.principal = s.principalSettled = std::min(afterInterest - b.penalty, b.principal);
  return s;
}

AdjustmentSplit splitFromPrincipal(const Decimal& principalSettled, const SplitBalances& b) {
  AdjustmentSplit s;
  s.principalSettled = principalSettled;
  s.principal = principalSettled > b.principal ? b.principal : principalSettled;
  s.interest = b.interest;
  s.carried = b.carried;
  s.current = b.interest - b.carried;
  s.penalty = b.penalty;
  // When no positive principal is given, the total takes the principal due instead.
  s.total = (principalSettled > Zero ? s.principal : b.principalDue) + b.interest + b.penalty;
  return s;
}

} // namespace adjustments
