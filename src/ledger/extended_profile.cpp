/*
 * Builds a card profile on top of the contract profile by replacing its event handlers and adding
 * relief, document and set-up figures to each row. Many handlers run the contract handler first
 * and then correct or record what it left in the replay state; others, such as payments, dues and
 * year ends, do the whole work themselves. All of them communicate through ReplayState: what a
 * handler leaves as paid principal and interest is what extendedAfterHandling splits and takes off
 * the overdue principal. A continuing reduction leaves a pool in msint that later events draw on
 * until the fiscal year ends.
 */
#include "ledger/extended_profile.h"

#include "ledger/accrual.h"
#include "ledger/allocation.h"
#include "ledger/event_builder.h"
#include "ledger/replay.h"

namespace ledger {

using common::Decimal;
using common::Round;

namespace {

const Decimal Zero;
const QString adjustmentDocument = QStringLiteral("ปน.");
const QString penaltyTransfer = QStringLiteral("บอ:");

// Asks contractHandler directly and not p.handlers, because that table holds the wrappers of this
// file and would lead back into the caller.
void runContractHandler(Handling h, const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(h)(e, s, p);
}

// What is left of a continuing reduction, offered before the accrual.
void offerPool(ReplayState& s) { s.mptotal0 = s.msint > Zero ? s.msint : Zero; }

// Applies the offered pool, after the accrual, against the interest accrued
// in the fiscal year; the applied amount counts as relieved interest.
Decimal drawYearPool(ReplayState& s) {
  // mptotal0 is the amount noted by offerPool, so that call has to come before the accrual and
  // this one after it.
  if (!(s.mptotal0 > Zero))
    return Zero;
  Decimal applied;
  // With 500 offered and 300 accrued in the year, 300 is applied, the pool keeps 200 and the
  // year's interest falls to 0. With 300 offered and 500 accrued, all 300 is applied, the pool is
  // empty and mcinterest1 stays at 500.
  if (s.mptotal0 > s.mcinterest1) {
    applied = s.mcinterest1;
    s.msint -= applied;
    s.mcinterest1 = Zero;
  } else {
    applied = s.mptotal0;
    s.msint = Zero;
  }
  s.mk_interest = applied;
  return applied;
}

// Reads mk_interest, so it gives the relief text only once drawYearPool has run for the event.
QString poolRemark(const CardEvent& e, const ReplayState& s) {
  return s.mk_interest > Zero ? reliefRemark(s.mk_interest) : e.remarks;
}

void recordDocumentAmounts(const CardEvent& e, ReplayState& s) {
  if (!e.rcpno.startsWith(adjustmentDocument))
    return;
  s.mc_capital = e.pcapital;
  s.mc_interest = e.pinterest;
  s.mc_charge = e.pcharge;
}

void recordSetUp(const CardEvent& e, ReplayState& s) {
  s.mj_capital = e.bcapital;
  s.mj_interest = e.binterest;
  s.mj_charge = e.bcharge;
}

void handleOpening(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  runContractHandler(Handling::Opening, e, s, p);
  const bool setUp = e.rcpno.startsWith(labels::debtSetUp.trimmed());
  // Remembered for the whole replay until the next opening: handleSplit and handlePayment choose
  // the court-interest treatment by it. The profile's courtPrincipalInterest must be on, or pstu
  // arrives empty and this is 0.
  s.mpstu = e.pstu.trimmed() == QLatin1String("1") ? 1 : 0;
  if (!setUp)
    s.mbcapital0 = e.bcapital;
  s.mcinterest = e.binterest;
  // The label courtOrderOpening gives its events begins with the court-order label too, so those
  // openings are recorded here, while plain disbursement openings are not.
  if (setUp || e.rcpno.startsWith(labels::courtOrder))
    recordSetUp(e, s);
}

void handleDisbursement(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  // Such events are the conversion documents that gatherDocuments codes "1" under
  // conversionInterestSetUp; ordinary later disbursements go straight to the contract handler.
  if (e.rcpno.startsWith(labels::conversion)) {
    // The interest set up again is due at this event, before its accrual.
    s.mbinterest += e.binterest;
    s.msinterest += e.binterest;
    s.mbcharge += e.bcharge;
    recordSetUp(e, s);
  }
  runContractHandler(Handling::Disbursement, e, s, p);
}

void handleSetBalances(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  // Both differences must be taken before the contract handler replaces the balances. A running
  // principal of 10000 against a set balance of 9000 gives 1000 paid; a set balance above the
  // running one gives a negative amount.
  const Decimal principal = s.mbcapital - e.bcapital;
  const Decimal interest = s.mbinterest - e.binterest;
  runContractHandler(Handling::SetBalances, e, s, p);
  // The differences count as paid here: the common steps lower the overdue
  // principal by them, so the contract run's direct lowering is taken back.
  s.munpaid0 += principal;
  s.munpaid += principal;
  s.mcredit += principal;
  s.mpcapital = principal;
  s.mpinterest = interest;
  if (e.bcapital.isZero())
    s.mcredit = s.munpaid = s.munpaid0 = Zero;
  s.mp_pay += principal;
  s.mp_intr += interest;
}

void handlePrincipalReduction(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  runContractHandler(Handling::PrincipalReduction, e, s, p);
  s.mk_capital = s.mpcapital;
}

void handleInterestReduction(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  runContractHandler(Handling::InterestReduction, e, s, p);
  s.mk_interest = s.mpinterest;
}

void handleInterestToPrincipal(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  runContractHandler(Handling::InterestToPrincipal, e, s, p);
  // Counted as relieved from a reduction, so the split of the carried interest
  // books it in pint_2.
  s.mpinterest0 = s.mpinterest;
  s.mk_capital = s.mpcapital;
  s.mk_interest = s.mpinterest;
}

void handleContinuingReduction(const CardEvent& e, ReplayState& s, const CardProfile&) {
  // An amount of 1000 against 700 of unpaid interest this year relieves 700 and leaves 300 in the
  // pool. An amount of 500 relieves 500 and leaves nothing.
  const Decimal amount = e.minterest;
  s.msint = amount;
  s.mpcharge = e.pcharge;
  accrue(s);
  s.mpinterest = Zero;
  if (amount > Zero) {
    // The year's paid interest is not reset when the pool takes all accrued
    // interest, so the difference can fall below 0: a reduction then
    // relieves nothing rather than raising the interest.
    Decimal unpaidThisYear = s.mcinterest1 - s.msinterest1;
    if (unpaidThisYear < Zero)
      unpaidThisYear = Zero;
    else if (unpaidThisYear > unpaidInterest(s))
      unpaidThisYear = unpaidInterest(s) < Zero ? Zero : unpaidInterest(s);
    if (amount > unpaidThisYear) {
      s.mpinterest = unpaidThisYear;
      s.msint = amount - unpaidThisYear;
      // The year's accrued interest is used up here, so a later draw on the remaining pool cannot
      // relieve it a second time.
      s.mcinterest1 = Zero;
    } else {
      s.mpinterest = amount;
      s.msint = Zero;
    }
    // Set here because splitAgainstCarry passes over continuing reductions and would leave the
    // column untouched.
    s.mpint_2 = s.mpinterest;
  }
  s.mpcapital = Zero;
  s.mpinterest0 = s.mk_interest = s.mpinterest;
  s.mbinterest = s.mdinterest - s.mpinterest;
  s.mbcharge += s.mccharge;
  s.mspinterest += s.mpinterest;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  // Position 1 skips the "#" that amountRemark puts in front, so "#1000.00บาท" becomes "#4:
  // 1000.00บาท".
  s.mremarks = QStringLiteral("#4: ") + e.remarks.mid(1, 15);
}

void handleSplit(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  if (s.mpstu == 1) {
    // Court interest runs on the opening principal: the period is not split.
    s.mpcharge = e.pcharge;
    accrue(s);
    s.mbinterest += s.mcinterest;
    s.mbcharge += s.mccharge;
    s.mp_charge += e.pcharge;
    s.mremarks = QStringLiteral("#6: ") + e.remarks.mid(1, 15);
    return;
  }
  // Saved because the year's total must end up as its earlier value plus this event's interest,
  // whatever the contract handler does to it.
  const Decimal yearBefore = s.mcinterest1;
  runContractHandler(Handling::Split, e, s, p);
  s.mcinterest1 = yearBefore + s.mcinterest;
}

void handlePenaltyReduction(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  runContractHandler(Handling::PenaltyReduction, e, s, p);
  s.mk_charge = s.mpcharge;
}

// Reduction and extra-interest documents carry no remark of their own.
void handleReductionDocument(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  runContractHandler(Handling::ReductionDocument, e, s, p);
  s.mremarks.clear();
}

void handleExtraInterest(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  runContractHandler(Handling::ExtraInterest, e, s, p);
  s.mremarks.clear();
}

// Instalments and fiscal-year ends: the pool, and nothing paid.
void relieveFromPool(const CardEvent& e, ReplayState& s) {
  // The order is fixed: offer the pool, accrue, then draw, since the draw is limited by the year's
  // interest including this interval.
  offerPool(s);
  accrue(s);
  const Decimal applied = drawYearPool(s);
  s.mpinterest = s.mpint_2 = applied;
  s.mbinterest = s.mbinterest + s.mcinterest - applied;
  s.mbcharge += s.mccharge;
  s.mspinterest += applied;
  s.mremarks = poolRemark(e, s);
}

void handleDue(const CardEvent& e, ReplayState& s, const CardProfile&) {
  relieveFromPool(e, s);
  // Only a due adds the relief to mp_intr; a year end shares the other steps but leaves that total
  // alone.
  s.mp_intr += s.mpinterest;
}

void handleYearEnd(const CardEvent& e, ReplayState& s, const CardProfile&) {
  relieveFromPool(e, s);
  // The interest still unpaid after the relief becomes the carry that splitAgainstCarry uses up
  // with the payments of the following year.
  s.mpint_0 = unpaidInterest(s);
}

// A receipt's penalty money against the penalty due. A "บอ:" transfer
// document keeps a penalty balance of 0 at 0 and never overpays principal.
void payReceiptPenalty(const CardEvent& e, ReplayState& s) {
  const bool transfer = e.rcpno.startsWith(penaltyTransfer);
  const Decimal due = s.mbcharge + s.mccharge;
  if (transfer && e.pcharge > Zero) {
    // With a zero balance the whole sum goes to macharge, even if penalty accrued in this
    // interval, and the balance stays 0. Otherwise, with 100 on the balance and 20 accrued, 150
    // paid leaves 30 in macharge and a balance of 0, while 50 paid leaves a balance of 70.
    if (s.mbcharge.isZero()) {
      s.macharge = e.pcharge;
    } else if (e.pcharge > due) {
      s.macharge = e.pcharge - due;
      s.mbcharge = Zero;
    } else {
      s.macharge = Zero;
      s.mbcharge = due - e.pcharge;
    }
    s.macapital = Zero;
    return;
  }
  if (transfer && s.mbcharge.isZero())
    return;
  payPenalty(s, e, PenaltyCap::AtPenaltyDue);
}

void handlePayment(const CardEvent& e, ReplayState& s, const CardProfile&) {
  s.mpcharge = e.pcharge;
  // documentPayment stores the money as a negative payment, so the absolute value is the cash
  // received.
  s.mptotal = e.payment.abs();
  offerPool(s);
  // Court interest is not lowered by the interest a conversion document sets up.
  accrueAdjusted(s, s.mpstu == 1 ? Zero : e.binterest, Zero);
  s.mpinterest0 = drawYearPool(s);
  // The pool goes first and cash only meets what is left: with 500 of interest unpaid and 200
  // relieved, cash is offered 300 of interest before it reaches the principal.
  const CashSplit cash = splitCash(s.mptotal, unpaidInterest(s) - s.mpinterest0, s.mdcapital);
  s.mpinterest00 = cash.interest;
  s.mpcapital = cash.principal;
  s.macapital = cash.overpaid;
  recordDocumentAmounts(e, s);
  // From here on the settled interest is relief and cash together; the two parts stay apart in
  // mpinterest0 and mpinterest00.
  s.mpinterest = s.mpinterest00 + s.mpinterest0;
  if (e.rcpno.startsWith(labels::adjustment1)) {
    s.mzuk_amt1 = s.mpcapital;
    s.mzuk_amt2 = s.mpinterest;
    s.mzuk_amt3 = e.pcharge;
  }
  s.mbcapital -= s.mpcapital;
  s.mbinterest = s.mdinterest - s.mpinterest;
  payReceiptPenalty(e, s);
  s.mp_pay += s.mpcapital;
  s.mp_intr += s.mpinterest;
  s.mp_charge += s.mpcharge;
  s.mremarks = poolRemark(e, s);
  const Decimal outstanding = unpaidInterest(s);
  // With 200 outstanding, 300 of interest settled and 1000 of principal paid, muintr_03 is 100 and
  // mpcap_01 is 1100. With no principal paid, the same 100 goes to muintr_04 and mpcap_01.
  if (outstanding < s.mpinterest && s.mpcapital > Zero) {
    s.muintr_03 = s.mpinterest - outstanding;
    s.mpcap_01 = s.mpcapital + s.muintr_03;
    s.muintr_01 = Zero;
  } else if (outstanding < s.mpinterest && s.mpcapital.isZero()) {
    s.muintr_04 = s.mpinterest - outstanding;
    s.mpcap_01 = s.muintr_04;
    s.muintr_01 = Zero;
  } else if (s.muintr_01.isZero() && s.mpcapital > Zero) {
    s.mpcap_01 = s.mpcapital;
  }
  // Has to be current when the handler returns, since extendedAfterHandling compares munpaid0 with
  // this total.
  s.mspcapital += s.mpcapital;
  s.mspinterest += s.mpinterest;
}

// The as-of marker and conditions of no known action: the pool, no cash.
void handleOther(const CardEvent& e, ReplayState& s, const CardProfile&) {
  s.mpcharge = e.pcharge;
  offerPool(s);
  accrue(s);
  s.mpinterest = s.mpint_2 = drawYearPool(s);
  s.mpcapital = Zero;
  recordDocumentAmounts(e, s);
  s.mbinterest = s.mbinterest + s.mcinterest - s.mpinterest;
  s.mspinterest += s.mpinterest;
  payPenalty(s, e, PenaltyCap::AtPenaltyDue);
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  // The event's own remark is kept even when the pool was drawn on, unlike on dues, year ends and
  // payments.
  s.mremarks = e.remarks;
}

EventHandler extendedHandler(Handling h) {
  switch (h) {
  case Handling::Opening: return handleOpening;
  case Handling::Disbursement: return handleDisbursement;
  case Handling::SetBalances: return handleSetBalances;
  case Handling::PrincipalReduction: return handlePrincipalReduction;
  case Handling::InterestReduction: return handleInterestReduction;
  case Handling::InterestToPrincipal: return handleInterestToPrincipal;
  case Handling::ContinuingReduction: return handleContinuingReduction;
  case Handling::Split: return handleSplit;
  case Handling::PenaltyReduction: return handlePenaltyReduction;
  case Handling::ReductionDocument: return handleReductionDocument;
  case Handling::ExtraInterest: return handleExtraInterest;
  case Handling::Due: return handleDue;
  case Handling::YearEnd: return handleYearEnd;
  case Handling::Payment: return handlePayment;
  case Handling::Other: return handleOther;
  // Handlings without a version of their own keep the contract behaviour.
  default: return contractHandler(h);
  }
}

// The interest settled is split against the interest carried from the last
// fiscal-year end, except on dues, year ends, markers and continuing
// reductions, whose pint_2 their handling set.
void splitAgainstCarry(const CardEvent& e, ReplayState& s) {
  const bool excepted = e.mid == QLatin1Char('7') || e.mid == QLatin1Char('8') || e.mid == QLatin1Char('9') ||
                        chooseHandling(e) == Handling::ContinuingReduction;
  if (excepted) {
    s.mpint_1 = Zero;
    return;
  }
  const Decimal& paid = s.mpinterest;
  // With no carry everything settled goes to pint_2. A carry of 300 and 500 settled gives 300 and
  // 200 and ends the carry.
  if (!(s.mpint_0 > Zero)) {
    s.mpint_1 = Zero;
    s.mpint_2 = paid;
  } else if (!(paid < s.mpint_0)) {
    s.mpint_1 = s.mpint_0;
    s.mpint_2 = paid - s.mpint_0;
    s.mpint_0 = Zero;
  } else {
    // Reached when the carry exceeds what is settled. With a carry of 500, 300 settled and 100 of
    // it relieved, pint_1 is 200, pint_2 is 100 and the carry falls to 200; the relieved part
    // lowers the carry too.
    const Decimal relieved = s.mpinterest0 > Zero ? s.mpinterest0 : Zero;
    s.mpint_1 = paid - relieved;
    s.mpint_2 = relieved;
    s.mpint_0 -= paid;
  }
}

// Runs on the figures the handler has just left, so a new handler must set mpcapital and
// mpinterest to this event's amounts.
void extendedAfterHandling(const CardEvent& e, ReplayState& s, const CardProfile&) {
  settledFigures(e, s);
  splitAgainstCarry(e, s);

  // A due instalment raises the overdue principal, while munpaid1 keeps only the latest one. Once
  // no principal is left, nothing can be overdue and all four go to 0.
  if (e.mid == QLatin1Char('7')) {
    if (s.mdcapital.isZero()) {
      s.mcredit = s.munpaid = s.munpaid0 = s.munpaid1 = Zero;
    } else {
      s.mcredit += e.payrec;
      s.munpaid += e.payrec;
      s.munpaid0 += e.payrec;
      s.munpaid1 = e.payrec;
    }
  }
  if (s.mdcapital.isZero()) {
    if (s.munpaid0 > s.mspcapital) {
      s.mcredit -= e.mcapital;
      s.munpaid -= e.mcapital;
    } else {
      s.mcredit = s.munpaid = Zero;
    }
  } else if (e.mid != QLatin1Char('8') && e.mid != QLatin1Char('9')) {
    // Principal paid lowers what is overdue; year ends and markers are left out, so they never
    // change it while principal remains.
    s.mcredit -= s.mpcapital;
    s.munpaid -= s.mpcapital;
  }
}

} // namespace

void extendedFields(const CardEvent&, const ReplayState& s, CardRow& r) {
  r.pint_00 = s.mpint_00;
  r.k_capital = s.mk_capital;
  r.k_interest = s.mk_interest;
  r.k_charge = s.mk_charge;
  r.c_capital = s.mc_capital;
  r.c_interest = s.mc_interest;
  r.c_charge = s.mc_charge;
  r.j_capital = s.mj_capital;
  r.j_interest = s.mj_interest;
  r.j_charge = s.mj_charge;
}

namespace {

void extendedAfterRow(const CardEvent& e, ReplayState& s) {
  // This total is what handleContinuingReduction subtracts to find the year's unpaid interest, so
  // it must include each event's pint_2.
  s.msinterest1 += s.mpint_2;
  if (e.mid == QLatin1Char('8')) {
    // A new fiscal year: what the pool still holds lapses.
    s.mpint_00 = unpaidInterest(s);
    s.msint = Zero;
    // The accrued and the settled totals restart together, since their difference is read as the
    // unpaid interest of the current year.
    s.mcinterest1 = s.msinterest1 = Zero;
  }
}

} // namespace

QString reliefRemark(const Decimal& amount) {
  // Pads short amounts to nine characters; longer ones are written in full, not cut.
  return QStringLiteral("#4: ") + amount.formatted(2, Round::HalfAwayFromZero).rightJustified(9) +
         QStringLiteral("บาท");
}

// Starts from a complete contract profile and changes only what differs, so settings not named
// here follow that profile.
CardProfile extendedCardProfile(std::function<QList<CourtOpeningRow>(const QString& mindex)> courtOpenings) {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("extended");
  p.projectFromEachEvent = true;
  // On the as-of day itself a reduction document counts and a receipt does not.
  p.receipts = ReceiptCutoff::BeforeAsOf;
  p.reductions = ReceiptCutoff::OnOrBeforeAsOf;
  p.courtClearings = false;
  // Goes together with handleDisbursement: this setting produces the "1" events with a conversion
  // label that the handler sets up as debt.
  p.conversionInterestSetUp = true;
  p.typeQIsRateChange = true;
  p.negativePrincipalPaid = false;
  p.courtPrincipalInterest = true;
  p.courtOpenings = std::move(courtOpenings);
  p.penaltyCancellation = QDate(1993, 11, 6);
  // Contracts with this code get the committee cuts to 5 and 4 where others get 3 and 2.
  p.higherCutCodes << QStringLiteral("15");
  p.penaltyCap = PenaltyCap::AtPenaltyDue;
  // Fills every slot of the table, so any handler the contract profile had placed there is
  // replaced.
  for (int h = 0; h < HandlingCount; ++h)
    p.handlers[size_t(h)] = extendedHandler(Handling(h));
  p.afterHandling = extendedAfterHandling;
  p.extraFields = extendedFields;
  p.afterRow = extendedAfterRow;
  return p;
}

} // namespace ledger
