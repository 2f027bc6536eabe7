/*
 * Turns the days between two events into interest and penalty and adds them to the replay state.
 * accrueAdjusted does the work and reads mdate, mdate1 and the rates in force, so these must be
 * set before it runs. It leaves mbinterest and mbcharge as they are.
 */
#include "ledger/accrual.h"

namespace ledger {

using common::Decimal;
using common::Round;

namespace {

const Decimal DayRateDivisor(36500);

} // namespace

Decimal intervalInterest(const Decimal& principal, qint64 days, const Decimal& rate) {
  if (days == 0 || principal.isZero() || rate.isZero())
    return Decimal::fromUnits(0, 2);
  // Dividing once, after the whole product, keeps rounding to a single step: 100,000 baht for 30
  // days at 3 gives 9,000,000 / 36,500 = 246.575..., so 246.58.
  return Decimal::mulDiv(principal, Decimal(days), rate, DayRateDivisor, 2, Round::HalfAwayFromZero);
}

Decimal intervalPenalty(const Decimal& overdue, qint64 days, const Decimal& rate) {
  if (overdue < Decimal())
    return Decimal::fromUnits(0, 2);
  return intervalInterest(overdue, days, rate);
}

qint64 intervalDays(const ReplayState& s) {
  if (!s.mdate.isValid() || !s.mdate1.isValid())
    return 0;
  return s.mdate.daysTo(s.mdate1);
}

void accrueAdjusted(ReplayState& s, const Decimal& lessInterest, const Decimal& extraInterest) {
  const qint64 days = intervalDays(s);
  s.mdcapital = s.mbcapital;
  // Court interest runs on the opening principal while any principal is left.
  const Decimal base = s.mpstu != 1 ? s.mdcapital : s.mbcapital.isZero() ? Decimal() : s.mbcapital0;
  // Not floored: a lessInterest above the interval's interest makes this negative and lowers
  // mcinterest1.
  const Decimal accrued = intervalInterest(base, days, s.mrate_n) - lessInterest;
  s.mcinterest1 += accrued;
  s.mcinterest = accrued + extraInterest;
  s.mccharge = intervalPenalty(s.mcredit, days, s.mrate_nc);
  s.msinterest += s.mcinterest;
  s.mdinterest = s.mbinterest + s.mcinterest;
  s.mdcharge = s.mbcharge + s.mccharge;
}

void accrue(ReplayState& s) { accrueAdjusted(s, Decimal(), Decimal()); }

Decimal unpaidInterest(const ReplayState& s) { return s.msinterest - s.mspinterest; }

} // namespace ledger
