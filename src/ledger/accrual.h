#pragma once

#include "ledger/card_profile.h"

namespace ledger {

// Interest of an interval: principal (baht) × days × rate (percent a year)
// ÷ 36,500, rounded once to the satang, halves away from zero. The year has
// 365 days in leap years too.
[[nodiscard]] common::Decimal intervalInterest(const common::Decimal& principal, qint64 days,
                                               const common::Decimal& rate);

// Penalty of an interval: overdue principal × days × penalty rate ÷ 36,500,
// rounded as interest; 0 when the overdue principal is below zero.
[[nodiscard]] common::Decimal intervalPenalty(const common::Decimal& overdue, qint64 days,
                                              const common::Decimal& rate);

// Days from the previous event to the event being handled (mdate to mdate1);
// 0 when the previous date is unknown.
[[nodiscard]] qint64 intervalDays(const ReplayState& state);

// The standard accrual of an event, at the rates in force before it:
// principal before = principal balance; interval interest and penalty;
// accrued interest grows; interest and penalty due are the balances plus the
// interval's. The balances themselves are left to the handler. With mpstu 1
// the interest runs on the opening principal mbcapital0, and is 0 once the
// principal balance is 0. The fiscal year's accrued interest mcinterest1
// grows by the interval's interest.
void accrue(ReplayState& state);

// The same with the interval interest lowered by `lessInterest` (a
// conversion document's interest on a payment row) or raised by
// `extraInterest` (an extra-interest document) before it is counted.
void accrueAdjusted(ReplayState& state, const common::Decimal& lessInterest, const common::Decimal& extraInterest);

// Unpaid accrued interest: accrued less settled (may be negative).
[[nodiscard]] common::Decimal unpaidInterest(const ReplayState& state);

} // namespace ledger
