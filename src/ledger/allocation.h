#pragma once

#include "ledger/card_profile.h"

namespace ledger {

// How cash of a payment divides: interest first, then principal.
struct CashSplit {
  common::Decimal interest;  // baht settled against interest
  common::Decimal principal; // baht of principal paid, at most the principal before the event
  common::Decimal overpaid;  // baht beyond the principal before the event
};

// Splits cash (baht): nothing for cash of 0 or below; all to interest when it
// does not exceed the interest available; otherwise the interest available,
// and the rest to principal up to principalBefore, the excess overpaid. No
// rounding: the amounts are exact sums of satang.
[[nodiscard]] CashSplit splitCash(const common::Decimal& cash, const common::Decimal& interestAvailable,
                                  const common::Decimal& principalBefore);

// Interest the continuing-reduction pool settles when `offered` (the pool,
// or cash for rules that offer cash) meets unpaid interest `unpaid`: the
// unpaid interest when the offer exceeds it (the pool then falls by it),
// else the offer (the pool is then used up); 0 for no offer.
[[nodiscard]] common::Decimal drawPool(common::Decimal& pool, const common::Decimal& offered,
                                       const common::Decimal& unpaid);

// Applies the event's penalty money (mpcharge, set from the document) to the
// penalty due (balance plus the interval's penalty). With PenaltyCap::
// AtPenaltyDue money at or above the penalty due pays it off and the rest is
// overpaid penalty (macharge); less money lowers the balance by itself;
// money of 0 or below raises the balance by its size.
void payPenalty(ReplayState& state, const CardEvent& event, PenaltyCap cap);

} // namespace ledger
