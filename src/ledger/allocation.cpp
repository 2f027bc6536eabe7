/*
 * Divides the money of a payment between interest, principal, penalty and overpayment.
 */
#include "ledger/allocation.h"

namespace ledger {

using common::Decimal;

CashSplit splitCash(const Decimal& cash, const Decimal& interestAvailable, const Decimal& principalBefore) {
  CashSplit split;
  if (!(cash > Decimal()))
    return split;
  if (!(cash > interestAvailable)) {
    split.interest = cash;
    return split;
  }
  // Cash 1,000 against interest 300 and principal 500 gives 300, 500 and 200 overpaid.
  split.interest = interestAvailable;
  split.principal = cash - interestAvailable;
  if (split.principal > principalBefore) {
    split.overpaid = split.principal - principalBefore;
    split.principal = principalBefore;
  }
  return split;
}

Decimal drawPool(Decimal& pool, const Decimal& offered, const Decimal& unpaid) {
  if (!(offered > Decimal()))
    return Decimal();
  // A pool of 500 offered whole against 300 unpaid returns 300 and keeps 200.
  if (offered > unpaid) {
    pool -= unpaid;
    return unpaid;
  }
  pool = Decimal();
  return offered;
}

void payPenalty(ReplayState& s, const CardEvent& e, PenaltyCap cap) {
  const Decimal due = s.mbcharge + s.mccharge;
  if (cap == PenaltyCap::AtPenaltyDue && s.mpcharge > Decimal()) {
    if (!(s.mpcharge < due)) {
      s.mpcharge = due;
      s.mbcharge = Decimal();
      // Taken from e.pcharge because mpcharge has just been cut to the amount due: 130 paid on 100
      // leaves macharge 30.
      s.macharge = e.pcharge - due;
      return;
    }
    s.macharge = Decimal();
  }
  // Money below zero also lands here: due 100 and mpcharge -20 give a balance of 120.
  s.mbcharge = due - s.mpcharge;
}

} // namespace ledger
