/*
 * Replays an ordered event stream and turns each event into one card row. The walk clears the
 * working values, runs the handler chosen for the event, then the profile's after-handling step,
 * then the row writer; the rate switch falls before or after the row as the profile says. All
 * steps share one ReplayState, in which balances, rates, counters and the relief pool live on
 * between events while the working values do not. Handlers that accrue do so before they move a
 * balance, so the interval is charged on what stood before the event. The year-end snapshot and
 * the move of the interval start come after the row, which still shows the earlier figures.
 */
#include "ledger/replay.h"

#include "ledger/accrual.h"
#include "ledger/allocation.h"
#include "ledger/event_builder.h"

#include <algorithm>
#include <array>

namespace ledger {

using common::Decimal;
using common::Round;

namespace {

const Decimal Zero;

// Most values are already in satang; rounding them again would only cost.
Decimal r2(const Decimal& v) { return v.scale() == 2 ? v : v.rounded(2, Round::HalfAwayFromZero); }
Decimal smaller(const Decimal& a, const Decimal& b) { return b < a ? b : a; }

// "#n: " and the event remark from its second code point, at most 15.
QString conditionRemark(const QString& prefix, const CardEvent& e) { return prefix + e.remarks.mid(1, 15); }

// Needs accrue to have run in the same event, and may run once per event: a second call would
// charge the interval's interest and penalty twice.
void growBalances(ReplayState& s) {
  s.mbinterest += s.mcinterest;
  s.mbcharge += s.mccharge;
}

// Loads balances and rates from the event instead of accruing. Both interval dates become the
// event's date, so no days before the opening are charged later.
void handleOpening(const CardEvent& e, ReplayState& s, const CardProfile&) {
  s.mdate = s.mdate1 = e.date;
  s.mcinterest = s.mccharge = Zero;
  s.mrate_n = e.rate;
  s.mrate_nc = e.rate_c;
  s.mrate_o = s.mrate_co = Zero;
  s.mdcapital = s.mdinterest = s.mdcharge = Zero;
  s.mcredit = s.munpaid = s.munpaid0 = s.munpaid1 = Zero;
  s.mbcredit = s.mbcredit0 = s.mscapital = s.mspinterest = s.msint = Zero;
  s.mpcapital = s.mpinterest = s.mpcharge = s.macapital = s.mainterest = s.macharge = Zero;
  s.mpcap0 = s.mpint_0 = s.mpint_1 = s.mpint_2 = Zero;
  s.mzuk_amt1 = s.mzuk_amt2 = s.mzuk_amt3 = Zero;
  s.muintr_01 = s.muintr_03 = s.muintr_04 = s.mpcap_01 = s.mpcap_02 = Zero;
  s.mpintr_01 = s.mpintr_02 = s.mptotal_01 = s.mcpcapital = Zero;
  s.mp_pay = e.p_pay;
  s.mp_intr = e.p_intr;
  s.mp_charge = e.p_charge;
  // The label is trimmed before the prefix test, so spaces around the label constant do not
  // prevent a match.
  if (e.rcpno.startsWith(labels::debtSetUp.trimmed())) {
    // A set-up after a clearing of the same day loads the new principal and
    // adds its interest and penalty to what the clearing left.
    s.mbcapital = e.bcapital;
    // With 120.00 of interest left by the clearing and 30.00 on the set-up, the balance becomes
    // 150.00, while the principal above is replaced and not added to.
    s.mbinterest += e.binterest;
    s.mbcharge += e.bcharge;
    s.msinterest += r2(e.binterest);
  } else {
    // Any other opening replaces all three balances and restarts msinterest, so nothing of an
    // earlier balance remains.
    s.mbcapital = e.bcapital;
    s.mbinterest = e.binterest;
    s.mbcharge = e.bcharge;
    s.msinterest = e.binterest;
  }
  s.mremarks = e.remarks;
}

// The principal rises only after the accrual, so the money paid out bears no interest for the days
// before this event.
void handleDisbursement(const CardEvent& e, ReplayState& s, const CardProfile&) {
  accrue(s);
  s.mbcapital = r2(s.mbcapital + e.paid);
  growBalances(s);
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
}

void handleSetBalances(const CardEvent& e, ReplayState& s, const CardProfile&) {
  // No accrual: the days since the previous event are not charged.
  const Decimal principalCorrection = s.mbcapital - e.bcapital;
  // Both corrections are old minus new and must be taken before the balances are overwritten
  // below.
  const Decimal interestCorrection = s.mbinterest - e.binterest;
  // The brought-in figures are set by hand because accrue does not run here; the after-handling
  // step tests mdcapital, and a zero there would be read as no principal brought in.
  s.mdcapital = e.bcapital;
  s.mdinterest = e.binterest;
  s.mdcharge = e.bcharge;
  // The interest set here also becomes the carry that later settlements are split against.
  s.mpint_0 = e.binterest;
  s.mscapital -= principalCorrection;
  s.msinterest -= interestCorrection;
  s.mbcapital = e.bcapital;
  s.mbinterest = e.binterest;
  s.mbcharge = e.bcharge;
  // The overdue figures move with the principal: setting 1,000 down to 900 gives a correction of
  // 100 and lowers each by 100; setting it up to 1,050 gives -50 and raises each by 50.
  s.munpaid0 -= principalCorrection;
  s.munpaid -= principalCorrection;
  s.mcredit -= principalCorrection;
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
}

// The one handler that changes a rate before accruing: the interval ending here is already
// computed at penalty rate 0. Penalty booked earlier stays in mbcharge.
void handlePenaltyCancellation(const CardEvent& e, ReplayState& s, const CardProfile&) {
  s.mrate_nc = Zero;
  accrue(s);
  s.mbinterest = r2(s.mbinterest + s.mcinterest);
  s.mbcharge = r2(s.mbcharge + s.mccharge);
  s.mremarks = e.remarks;
}

void handlePrincipalReduction(const CardEvent& e, ReplayState& s, const CardProfile&) {
  accrue(s);
  // A reduction cannot exceed the principal brought in: 500 asked against 300 takes 300, and the
  // counters below rise by 300 as well.
  s.mpcapital = e.pcapital < s.mdcapital ? e.pcapital : s.mdcapital;
  s.mbcapital -= s.mpcapital;
  growBalances(s);
  s.mspcapital += s.mpcapital;
  s.mp_pay += s.mpcapital;
  s.mremarks = conditionRemark(QStringLiteral("#1: "), e);
}

void handleInterestReduction(const CardEvent& e, ReplayState& s, const CardProfile&) {
  accrue(s);
  const Decimal amount = e.minterest;
  // Only a positive amount is capped at the unpaid interest. A negative one passes unchanged and
  // so raises the interest balance.
  s.mpinterest = amount > Zero ? smaller(amount, unpaidInterest(s)) : amount;
  // mdinterest already contains the interval's interest, so mcinterest is not added again: 80
  // carried plus 20 accrued, less a reduction of 30, leaves 70.
  s.mbinterest = s.mdinterest - s.mpinterest;
  s.mbcharge += s.mccharge;
  s.mspinterest += s.mpinterest;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  // The remark shows the amount applied after the cap, not the amount asked for.
  s.mremarks = QStringLiteral("#2: ") + s.mpinterest.toString(2, Round::HalfAwayFromZero) + QStringLiteral("บาท");
}

void handleInterestToPrincipal(const CardEvent& e, ReplayState& s, const CardProfile&) {
  const Decimal amount = e.pcapital + e.pinterest;
  s.mpcapital = e.pcapital;
  accrue(s);
  // A negative minterest is added to the interest balance by its size; a positive one does not
  // touch the balance here.
  s.mbinterest += s.mcinterest + (e.minterest < Zero ? e.minterest.abs() : Zero);
  s.mbcharge += s.mccharge;
  const Decimal unpaid = unpaidInterest(s);
  // The relief goes to interest first and the rest to principal. With 100 unpaid, an amount of 150
  // gives 100 and 50, and an amount of 80 gives 80 and 0. An amount of zero or less leaves
  // mpinterest at 0 and mpcapital as the event states it.
  if (amount > Zero) {
    if (amount > unpaid) {
      s.mpinterest = unpaid;
      s.mpcapital = amount - unpaid;
    } else {
      s.mpinterest = amount;
      s.mpcapital = Zero;
    }
  }
  // The relief shows in the counters and the overdue principal; the balances stay.
  s.mspcapital += s.mpcapital;
  s.mspinterest += s.mpinterest;
  s.mp_pay += s.mpcapital;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = conditionRemark(QStringLiteral("#3: "), e);
}

void handleContinuingReduction(const CardEvent& e, ReplayState& s, const CardProfile&) {
  const Decimal amount = e.pcapital + e.pinterest;
  s.mpcharge = e.pcharge;
  // Replaces the relief pool, dropping what an earlier condition left in it. Later instalments,
  // payments and year ends draw on the same pool, so it must be loaded before the draw below.
  s.msint = e.minterest;
  accrue(s);
  s.mpinterest = drawPool(s.msint, amount, unpaidInterest(s));
  // The condition's pcapital counts towards the amount offered to interest, but the principal
  // balance is not reduced.
  s.mpcapital = Zero;
  s.mbinterest = s.mdinterest - s.mpinterest;
  s.mbcharge += s.mccharge;
  s.mspinterest += s.mpinterest;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = conditionRemark(QStringLiteral("#4: "), e);
}

void handleSplit(const CardEvent& e, ReplayState& s, const CardProfile&) {
  const Decimal split = e.pcapital;
  s.mpcharge = e.pcharge;
  accrue(s);
  // The split-off principal accrues at the sub-debt's own rate, which the
  // condition carries in paycharge (its rate column holds the contract's).
  const qint64 days = intervalDays(s);
  // accrue has charged the whole principal at the contract rate. That figure is kept so msinterest
  // can be corrected by the difference: if 10.00 becomes 8.00 after the split, the total falls by
  // 2.00.
  const Decimal standard = s.mcinterest;
  s.mcinterest = intervalInterest(split, days, e.paycharge) + intervalInterest(s.mdcapital - split, days, s.mrate_n);
  s.msinterest += s.mcinterest - standard;
  // Must come before growBalances, which adds mcinterest to mbinterest; the other way round the
  // interval would be counted twice in mdinterest.
  s.mdinterest = s.mbinterest + s.mcinterest;
  growBalances(s);
  s.mp_charge += e.pcharge;
  s.mremarks = conditionRemark(QStringLiteral("#6: "), e);
}

// The principal is left as it is. The event closes the interval at its date and books what
// accrued.
void handleMerge(const CardEvent& e, ReplayState& s, const CardProfile&) {
  s.mpcharge = e.pcharge;
  accrue(s);
  growBalances(s);
  s.mp_charge += e.pcharge;
  s.mremarks = QStringLiteral("#7:");
}

// Treated like a merge: the interval is booked and the principal does not change here.
void handleCapitalisation(const CardEvent& e, ReplayState& s, const CardProfile&) {
  s.mpcharge = e.pcharge;
  accrue(s);
  growBalances(s);
  s.mp_charge += e.pcharge;
  s.mremarks = QStringLiteral("#8");
}

void handlePenaltyReduction(const CardEvent& e, ReplayState& s, const CardProfile&) {
  const Decimal amount = e.pcharge;
  accrue(s);
  // The reduction stops at the penalty outstanding: 70 asked against 50 takes 50.
  s.mpcharge = amount > s.mdcharge ? s.mdcharge : amount;
  s.mbinterest += s.mcinterest;
  s.mbcharge = s.mbcharge + s.mccharge - s.mpcharge;
  s.mp_charge += e.pcharge;
  s.mremarks = conditionRemark(QStringLiteral("#9: "), e);
}

// The new rate is only staged in mrate_o; switchRates puts it in force later. The accrual here
// therefore still charges the days before the change at the old rate. For a temporary rate the
// current rate is kept in mrate_x, so that the period end can bring it back.
void handleRateChange(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  if (e.mid == QLatin1Char('4')) {
    s.mdate_x = e.startdate;
    s.mrate_o = e.rate_o;
    if (e.rcpno.startsWith(labels::temporaryRate))
      s.mrate_x = s.mrate_n;
    // A committee cut never raises the rate.
    if (e.types == QLatin1String("0") && e.rcpno.startsWith(labels::committeeCut) && s.mrate_n < e.rate_o)
      s.mrate_o = s.mrate_n;
  }
  s.mpcharge = e.pcharge;
  accrue(s);
  s.mbinterest += s.mcinterest;
  // Without this option the interval's penalty shows in the brought-in figure but does not enter
  // the balance, and startEvent clears it at the next event.
  if (p.rateChangeCarriesPenalty)
    s.mbcharge += s.mccharge;
  s.mremarks = conditionRemark(QStringLiteral("#5: "), e);
}

// Works as handleRateChange does, with the penalty rate staged in mrate_co and the rate to return
// to kept in mrate_cx. The interval's penalty is booked whatever the profile.
void handlePenaltyRateChange(const CardEvent& e, ReplayState& s, const CardProfile&) {
  if (e.mid == QLatin1Char('U')) {
    s.mdate_cx = e.startdate;
    s.mrate_co = e.rate_co;
    if (e.rcpno.startsWith(labels::temporaryPenaltyRate))
      s.mrate_cx = s.mrate_nc;
  }
  s.mpcharge = e.pcharge;
  accrue(s);
  growBalances(s);
  s.mremarks = conditionRemark(QStringLiteral("#11: "), e);
}

void handleReductionDocument(const CardEvent& e, ReplayState& s, const CardProfile&) {
  accrue(s);
  s.mpcapital = e.pcapital < s.mdcapital ? e.pcapital : s.mdcapital;
  if (e.pinterest > Zero) {
    // A document that reduces interest does not reduce principal.
    s.mpinterest = smaller(e.pinterest, unpaidInterest(s));
    s.mpcapital = Zero;
  } else {
    // Zero or negative interest passes uncapped, and the principal part above then stands.
    s.mpinterest = e.pinterest;
  }
  s.mbinterest = s.mbinterest + s.mcinterest - s.mpinterest;
  s.mbcharge += s.mccharge;
  s.mbcapital -= s.mpcapital;
  s.mspcapital += s.mpcapital;
  s.mspinterest += s.mpinterest;
  s.mzuk_amt1 = s.mpcapital;
  s.mzuk_amt2 = s.mpinterest;
}

void handleExtraInterest(const CardEvent& e, ReplayState& s, const CardProfile&) {
  // The document's interest enters through the accrual, so growBalances is the only step that
  // books it.
  accrueAdjusted(s, Zero, e.pinterest);
  growBalances(s);
}

void handleDue(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  // Read before the draw, which works on the same pool. A profile that does not let instalments
  // use the pool, or an empty pool, offers the event's own payment by its size.
  const Decimal offered = (p.duesDrawReliefPool && s.msint > Zero) ? s.msint : e.payment.abs();
  accrue(s);
  s.mpinterest = drawPool(s.msint, offered, unpaidInterest(s));
  s.mbinterest = s.mbinterest + s.mcinterest - s.mpinterest;
  s.mbcharge = r2(s.mbcharge + s.mccharge);
  s.mspinterest += s.mpinterest;
  s.mp_pay += s.mpcapital;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
}

void handleYearEnd(const CardEvent& e, ReplayState& s, const CardProfile&) {
  accrue(s);
  if (s.msint > Zero) {
    s.mptotal00 = s.msint;
    s.mpinterest00 = drawPool(s.msint, s.mptotal00, unpaidInterest(s));
  }
  // With no pool, mpinterest00 is still the 0 set by startEvent, so the year end settles nothing.
  s.mpinterest = s.mpinterest00;
  s.mbinterest = s.mbinterest + s.mcinterest - s.mpinterest;
  s.mbcharge += s.mccharge;
  s.mspinterest += s.mpinterest;
  s.mremarks = e.remarks;
}

// A carried overpayment stays until a payment beyond the balance replaces it.
void keepOverpayment(ReplayState& s, const CashSplit& cash, const CardProfile& p) {
  if (!p.reliefAndOverpaymentCarried || cash.overpaid > Zero)
    s.macapital = cash.overpaid;
}

// The pool pays interest first, then the cash pays the interest still open, then principal, and
// the rest is overpayment. The interest balance is updated directly, so growBalances must not be
// called here as well.
void handlePayment(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  s.mpcharge = e.pcharge;
  s.mptotal0 = s.msint > Zero ? s.msint : Zero;
  s.mptotal = e.payment.abs();
  accrueAdjusted(s, e.binterest, Zero);
  const Decimal unpaid = unpaidInterest(s);
  s.mpinterest0 = drawPool(s.msint, s.mptotal0, unpaid);
  // The pool's share is taken off before the cash is split: with 100 unpaid and 30 drawn from the
  // pool, the cash faces 70 of interest.
  const CashSplit cash = splitCash(s.mptotal, unpaid - s.mpinterest0, s.mdcapital);
  s.mpinterest00 = cash.interest;
  s.mpcapital = cash.principal;
  keepOverpayment(s, cash, p);
  if (e.rcpno.startsWith(labels::adjustment1)) {
    s.mzuk_amt1 = s.mpcapital;
    s.mzuk_amt2 = Zero;
    s.mzuk_amt3 = s.mpcharge;
  }
  s.mpinterest = s.mpinterest00 + s.mpinterest0;
  s.mbcapital = r2(s.mbcapital - s.mpcapital);
  s.mbinterest = r2(s.mbinterest + s.mcinterest - s.mpinterest);
  payPenalty(s, e, p.penaltyCap);
  s.mp_pay += s.mpcapital;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
  // Interest settled beyond what was unpaid is shown as principal on the row. With 100 unpaid, 120
  // settled and 50 of principal, muintr_03 is 20, and the row shows 70 principal and 100 interest;
  // the sum of 170 does not change.
  if (unpaid < s.mpinterest && s.mpcapital > Zero) {
    s.muintr_03 = s.mpinterest - unpaid;
    s.mpcap_01 = s.mpcapital + s.muintr_03.abs();
    s.muintr_01 = Zero;
  } else if (unpaid < s.mpinterest && s.mpcapital.isZero()) {
    // The same excess when no principal was paid, kept in its own field; the row adds both fields,
    // and at most one is non-zero.
    s.muintr_04 = s.mpinterest - unpaid;
    s.mpcap_01 = s.mpcapital + s.muintr_04.abs();
    s.muintr_01 = Zero;
  } else if (s.muintr_01.isZero() && s.mpcapital > Zero) {
    // startEvent does not clear mpcap_01, so later rows repeat the value until another payment or
    // an opening sets it.
    s.mpcap_01 = s.mpcapital;
  }
  s.mspcapital += s.mpcapital;
  s.mspinterest += s.mpinterest;
}

// Splits the cash as a payment does, but neither offers nor lowers the relief pool, and leaves
// mspcapital and mspinterest alone.
void handleOther(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  s.mpcharge = e.pcharge;
  s.mptotal = e.payment.abs();
  accrue(s);
  const CashSplit cash = splitCash(s.mptotal, unpaidInterest(s), s.mdcapital);
  s.mpinterest = cash.interest;
  s.mpcapital = cash.principal;
  keepOverpayment(s, cash, p);
  s.mbcapital = r2(s.mbcapital - s.mpcapital);
  s.mbinterest = r2(s.mbinterest + s.mcinterest - s.mpinterest);
  payPenalty(s, e, p.penaltyCap);
  s.mp_pay += s.mpcapital;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
}

// Settled interest against the interest carried from the last fiscal-year end.
void splitAgainstCarry(ReplayState& s) {
  if (s.mpint_0 > Zero) {
    // With a carry of 100, settling 130 gives 100 against the carry, 30 beyond it and a carry of
    // 0; settling 40 gives 40, 0 and a carry of 60. Settling exactly 100 clears the carry with
    // nothing beyond.
    if (!(s.mpinterest < s.mpint_0)) {
      s.mpint_1 = s.mpint_0;
      s.mpint_2 = s.mpinterest - s.mpint_0;
      s.mpint_0 = Zero;
    } else {
      s.mpint_1 = s.mpinterest;
      s.mpint_2 = Zero;
      s.mpint_0 -= s.mpinterest;
    }
  } else {
    s.mpint_1 = Zero;
    s.mpint_2 = s.mpinterest;
  }
}

void switchRates(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  const bool cutType = e.types == QLatin1String("0");
  if (e.tps_ == 5) {
    // A rate already at 0 is not raised by a change of type "0".
    if (!(s.mrate_n.isZero() && cutType))
      s.mrate_n = s.mrate_o;
    // A period end overrides the line above. Unless the profile takes the event's own rate, the
    // saved rate returns, except when a change starting after this event's start date is already
    // staged: an end of 30 June with a change from 1 July keeps the staged rate.
    if (e.mid == QLatin1Char('3'))
      s.mrate_n = p.periodEndRestoresRecordedRate                     ? e.rate_o
                  : (s.mdate_x.isValid() && s.mdate_x > e.startdate) ? s.mrate_o
                                                                      : s.mrate_x;
  } else if (e.tps_ == 11 && p.penaltyRateChanges && p.penaltyRateConditions == PenaltyRateConditions::Applied) {
    // The same rules for the penalty rate, with its own staged rate, saved rate and date; they
    // apply only when the profile allows both penalty rate changes and their conditions.
    if (!(s.mrate_nc.isZero() && cutType))
      s.mrate_nc = s.mrate_co;
    if (e.mid == QLatin1Char('5'))
      s.mrate_nc = (s.mdate_cx.isValid() && s.mdate_cx > e.startdate) ? s.mrate_co : s.mrate_cx;
  }
}

// The working values of one event start at zero, but for the relief and
// overpayment a profile carries.
void startEvent(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  // The interval runs from mdate, the previous event's date, to mdate1. A new per-event field must
  // be cleared in this function, or its value will reappear on the next row.
  s.mdate1 = e.date;
  s.mcinterest = s.mccharge = s.mdcapital = s.mdinterest = s.mdcharge = Zero;
  s.mptotal = s.mptotal0 = s.mptotal00 = Zero;
  s.mpcapital = s.mpinterest = s.mpinterest0 = s.mpinterest00 = s.mpcharge = Zero;
  s.mainterest = s.macharge = Zero;
  s.muintr_03 = s.muintr_04 = Zero;
  // The carry mpint_0 is left out on purpose of this reset, as it must last across events.
  s.mpint_1 = s.mpint_2 = Zero;
  s.mpintr_01 = s.mpintr_02 = s.mptotal_01 = s.mcpcapital = Zero;
  if (!p.reliefAndOverpaymentCarried)
    s.macapital = s.mzuk_amt1 = s.mzuk_amt2 = s.mzuk_amt3 = Zero;
  s.mk_capital = s.mk_interest = s.mk_charge = Zero;
  s.mj_capital = s.mj_interest = s.mj_charge = Zero;
  s.mc_capital = s.mc_interest = s.mc_charge = Zero;
}

} // namespace

// The order of the three tests decides: an event with code '6' and action code 4 is a continuing
// reduction, not a payment, while code '0' is an opening whatever its action code.
Handling chooseHandling(const CardEvent& e) {
  switch (e.mid.unicode()) {
  case '0': return Handling::Opening;
  case '1': return Handling::Disbursement;
  case 'S': return Handling::SetBalances;
  case 'C': return Handling::PenaltyCancellation;
  default: break;
  }
  switch (e.tps_) {
  case 1: return Handling::PrincipalReduction;
  case 2: return Handling::InterestReduction;
  case 3: return Handling::InterestToPrincipal;
  case 4: return Handling::ContinuingReduction;
  case 5: return Handling::RateChange;
  case 6: return Handling::Split;
  case 7: return Handling::Merge;
  case 8: return Handling::Capitalisation;
  case 9: return Handling::PenaltyReduction;
  case 11: return Handling::PenaltyRateChange;
  default: break;
  }
  switch (e.mid.unicode()) {
  case 'A': return Handling::ReductionDocument;
  case 'B': return Handling::ExtraInterest;
  case '7': return Handling::Due;
  case '8': return Handling::YearEnd;
  case '6': return Handling::Payment;
  default: return Handling::Other;
  }
}

// The switch has no default, so a compiler that checks enum switches can point out a new Handling
// without a handler; at run time it would fall to handleOther.
EventHandler contractHandler(Handling h) {
  switch (h) {
  case Handling::Opening: return handleOpening;
  case Handling::Disbursement: return handleDisbursement;
  case Handling::SetBalances: return handleSetBalances;
  case Handling::PenaltyCancellation: return handlePenaltyCancellation;
  case Handling::PrincipalReduction: return handlePrincipalReduction;
  case Handling::InterestReduction: return handleInterestReduction;
  case Handling::InterestToPrincipal: return handleInterestToPrincipal;
  case Handling::ContinuingReduction: return handleContinuingReduction;
  case Handling::RateChange: return handleRateChange;
  case Handling::Split: return handleSplit;
  case Handling::Merge: return handleMerge;
  case Handling::Capitalisation: return handleCapitalisation;
  case Handling::PenaltyReduction: return handlePenaltyReduction;
  case Handling::PenaltyRateChange: return handlePenaltyRateChange;
  case Handling::ReductionDocument: return handleReductionDocument;
  case Handling::ExtraInterest: return handleExtraInterest;
  case Handling::Due: return handleDue;
  case Handling::YearEnd: return handleYearEnd;
  case Handling::Payment: return handlePayment;
  case Handling::Other:
  case Handling::Count: break;
  }
  return handleOther;
}

void settledFigures(const CardEvent& e, ReplayState& s) {
  s.muintr_01 += e.minterest - s.mpinterest;
  // Settled interest is set against the interval's own interest first: 130 settled with 100
  // accrued gives 100 and 30; 80 settled gives 80 and 0.
  s.mpintr_01 = s.mpinterest > Zero ? smaller(s.mpinterest, s.mcinterest) : Zero;
  s.mpintr_02 = s.mpinterest > s.mcinterest ? s.mpinterest - s.mcinterest : Zero;
  s.mptotal_01 = s.mpcapital + s.mpinterest + e.minterest;
  s.mcpcapital = s.mpcapital + s.muintr_03 + s.muintr_04;
}

void contractAfterHandling(const CardEvent& e, ReplayState& s, const CardProfile&) {
  settledFigures(e, s);

  splitAgainstCarry(s);
  if (e.mid == QLatin1Char('8'))
    s.mpint_0 = unpaidInterest(s);

  if (e.mid == QLatin1Char('7')) {
    // munpaid1 holds the latest instalment alone, while the others accumulate: 200 open and 500
    // falling due give munpaid 700 and munpaid1 500.
    s.munpaid += e.payrec;
    s.munpaid1 = e.payrec;
    s.munpaid0 += e.payrec;
    s.mcredit += e.payrec;
  }
  if (s.mdcapital.isZero()) {
    // With no principal brought in, the overdue figures fall by the event's mcapital while the
    // instalments counted in munpaid0 exceed the principal settled so far; otherwise they are
    // cleared.
    if (s.munpaid0 > s.mspcapital) {
      s.mcredit -= e.mcapital;
      s.munpaid -= e.mcapital;
    } else {
      s.mcredit = Zero;
      s.munpaid = Zero;
    }
  } else if (e.mid != QLatin1Char('8') && e.mid != QLatin1Char('9')) {
    // munpaid0 is not lowered here, because the comparison above needs it as a running total of
    // instalments.
    s.mcredit -= s.mpcapital;
    s.munpaid -= s.mpcapital;
  }
}

// Unlike contractAfterHandling, this lowers munpaid0 too, so under a profile using it that counter
// is what remains unpaid, not a total of instalments.
void lowerOverdue(ReplayState& s) {
  if (s.mdcapital.isZero()) {
    s.mcredit = s.munpaid = s.munpaid0 = Zero;
  } else {
    s.mcredit = r2(s.mcredit - s.mpcapital);
    s.munpaid -= s.mpcapital;
    s.munpaid0 -= s.mpcapital;
  }
}

namespace {

// The event code as text, shared by every row of that code.
QString codeText(QChar mid) {
  // Built once, on first use. The table size must match the bound tested below; a code outside it
  // gets a string of its own.
  static const auto texts = [] {
    std::array<QString, 128> t;
    for (char16_t c = 0; c < 128; ++c)
      t[c] = QString(QChar(c));
    return t;
  }();
  if (mid.unicode() == PenaltyRateEndCode)
    return QStringLiteral("51");
  return mid.unicode() < 128 ? texts[mid.unicode()] : QString(mid);
}

} // namespace

void contractCardRow(const CardEvent& e, const ReplayState& s, const CardProfile&, CardRow& r) {
  r.mid = codeText(e.mid);
  r.mindex = e.mindex;
  r.projcode = s.mprojcode;
  r.projname = s.mprojname;
  r.rentno = e.rentno;
  r.date = e.date;
  r.loandate = e.loandate;
  r.paydate = e.paydate;
  r.payrec = e.payrec;
  r.rcpno = e.rcpno;
  r.principle = e.mid == QLatin1Char('A') ? Zero : e.paid;
  r.payment = e.payment;
  r.paycharge = e.paycharge;
  r.payintr = e.minterest;
  r.unpaid = s.munpaid;
  // A set-balances row shows the latest instalment here; other rows show the overdue principal of
  // the last year-end snapshot.
  r.unpaid1 = e.mid == QLatin1Char('S') ? s.munpaid1 : s.mbcredit;
  r.unpaid2 = s.munpaid0;
  r.credit = (e.mid != QLatin1Char('S') && s.mdcapital.isZero()) ? Zero : r2(s.mcredit);
  r.dcapital = r2(s.mdcapital);
  r.dinterest = r2(s.mdinterest);
  r.dcharge = r2(s.mdcharge);
  r.pcapital = s.mpcapital + s.muintr_03 + s.muintr_04;
  r.pinterest = s.mpinterest - s.muintr_03 - s.muintr_04;
  r.pcap01 = s.mbcredit;
  r.pcap0 = s.mpcap0 < Zero ? Zero : s.mpcap0;
  const bool paidPrincipal = s.mcpcapital > Zero;
  const bool overdueBrought = s.mbcredit0 > Zero;
  // Principal paid goes first to what is left of the year-end overdue: 500 paid against 300 gives
  // pcap1 300 and pcap2 200; 200 paid gives 200 and 0. With nothing overdue it all goes to pcap2.
  r.pcap1 = (paidPrincipal && overdueBrought) ? smaller(s.mcpcapital, s.mbcredit0) : Zero;
  r.pcap2 = !paidPrincipal    ? Zero
            : !overdueBrought ? s.mcpcapital
            : s.mcpcapital > s.mbcredit0 ? s.mcpcapital - s.mbcredit0
                                         : Zero;
  r.pint_0 = s.mpint_0;
  r.pint_1 = s.mpint_1;
  r.pint_2 = s.mpint_2;
  r.pcharge = s.mpcharge;
  r.bcapital = r2(s.mbcapital);
  r.binterest = r2(s.mbinterest);
  r.bcharge = r2(s.mbcharge);
  // This is the interest accrued over the interval; the event's own minterest goes to payintr
  // above.
  r.minterest = s.mcinterest;
  r.a_capital = s.macapital;
  r.a_interest = s.mainterest;
  r.a_charge = s.macharge;
  r.scapital = s.mscapital;
  r.sinterest = s.msinterest;
  r.p_pay = s.mp_pay;
  r.p_intr = s.mp_intr;
  r.p_charge = s.mp_charge;
  r.rate = e.rate;
  r.rate_c = e.rate_c;
  r.cmddate = e.cmddate;
  r.startdate = e.startdate;
  r.enddate = e.enddate;
  r.types = e.types;
  // The rate in force when the row is written, so on a rate-change row it depends on
  // rateSwitchBeforeRow; r.rate is the event's own.
  r.rate_n = s.mrate_n;
  r.rate_nc = s.mrate_nc;
  r.tps_ = e.tps_;
  r.tps = e.tps;
  r.remarks = s.mremarks;
  r.zuk_amt1 = s.mzuk_amt1;
  r.zuk_amt2 = s.mzuk_amt2;
  r.zuk_amt3 = s.mzuk_amt3;
  r.pcap_01 = s.mpcap_01;
  r.pcap_02 = s.mpcap_02;
  r.pintr_01 = s.mpintr_01;
  r.pintr_02 = s.mpintr_02;
  r.ptotal_01 = s.mptotal_01;
  r.uintr_01 = s.muintr_01;
}

void latestInstalmentUnpaid(const CardEvent&, const ReplayState& s, CardRow& row) {
  const Decimal left = s.mdueamount - s.mdueamount1;
  // What is left can include older instalments, so it is capped at the latest: dues of 1,500 with
  // 1,200 paid leave 300; with 800 paid, 700 is left and a latest instalment of 500 gives 500.
  row.unpaid2 = s.mdcapital.isZero() || left < Zero ? Zero : std::min(s.munpaid1, left);
}

void initialiseState(ReplayState& s, const CardEvent& first) {
  // Drops balances, rates and the pool together, so anything that must survive a restart has to be
  // saved by the caller first.
  s = ReplayState();
  s.mdate = s.mdate1 = first.date;
  s.mp_pay = first.p_pay;
  s.mp_intr = first.p_intr;
  s.mp_charge = first.p_charge;
  s.mremarks = first.remarks;
  s.mprojcode = first.projcode;
  s.mprojname = first.projname;
  s.mpstu = first.pstu.trimmed() == QLatin1String("1") ? 1 : 0;
}

QList<CardRow> replayStream(const EventStream& events, const CardProfile& p) {
  QList<CardRow> rows;
  if (events.isEmpty())
    return rows;
  rows.reserve(events.size());
  ReplayState s;
  initialiseState(s, events.first());
  bool afresh = false;
  // Points into the stream to avoid copying the key, which holds as long as the events are not
  // changed during the walk.
  const QString* contract = &events.first().mindex;
  for (const CardEvent& e : events) {
    if (afresh || e.mindex != *contract) {
      // The opening principal, the base of court interest, outlives the marker.
      const Decimal openingPrincipal = e.mindex == *contract ? s.mbcapital0 : Zero;
      initialiseState(s, e);
      s.mbcapital0 = openingPrincipal;
    }
    contract = &e.mindex;
    // Read before startEvent clears them. A set-balances event does not accrue, so a profile that
    // wants its row to show the previous interval's figures puts them back below.
    const Decimal interest = s.mcinterest, penalty = s.mccharge;
    startEvent(e, s, p);
    if (p.setBalancesKeepInterval && e.mid == QLatin1Char('S')) {
      s.mcinterest = interest;
      s.mccharge = penalty;
    }
    if (p.projectFromEachEvent) {
      s.mprojcode = e.projcode;
      s.mprojname = e.projname;
    }
    // handler, afterHandling and writeRow are called without a test, so a profile must set all
    // three; extraFields and afterRow may be empty.
    p.handler(chooseHandling(e))(e, s, p);
    p.afterHandling(e, s, p);
    if (p.rateSwitchBeforeRow)
      switchRates(e, s, p);
    CardRow& row = rows.emplaceBack();
    p.writeRow(e, s, p, row);
    if (p.extraFields)
      p.extraFields(e, s, row);
    if (!p.rateSwitchBeforeRow)
      switchRates(e, s, p);
    if (e.mid == QLatin1Char('8')) {
      // Taken after the row, so the year-end row still shows the old snapshot and the following
      // rows split against the new one. Negative overdue counts as 0.
      s.mbcredit = s.mbcredit0 = s.mcredit > Zero ? s.mcredit : Zero;
      s.munpaid = s.munpaid0;
      // Cleared so that the subtraction below does not lower the snapshot just taken.
      s.mcpcapital = Zero;
      s.mpcap0 = s.mdcapital;
    }
    if (p.afterRow)
      p.afterRow(e, s);
    // Uses up the year-end overdue row by row: 300 less 200 paid leaves 100 for the next event,
    // and never less than 0.
    const Decimal left = s.mbcredit0 - s.mcpcapital;
    s.mbcredit0 = left > Zero ? left : Zero;
    s.mcpcapital = Zero;
    // Moves the interval start for every event, including those that did not accrue, whose days
    // are therefore not charged later.
    s.mdate = e.date;
    s.lastMid = e.mid;
    afresh = e.mid == QLatin1Char('9');
  }
  return rows;
}

} // namespace ledger
