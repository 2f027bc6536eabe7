#include "ledger/day_profiles.h"

#include "ledger/event_builder.h"
#include "ledger/replay.h"

namespace ledger {

namespace {

using common::Decimal;

const Decimal Zero;

Decimal r2(const Decimal& v) { return v.rounded(2, common::Round::HalfAwayFromZero); }

// An opening replaces the balances; a debt set-up adds to them, its
// principal included.
void open(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  const Decimal principal = s.mbcapital;
  contractHandler(Handling::Opening)(e, s, p);
  s.mspcharge = Zero;
  if (e.rcpno.startsWith(labels::debtSetUp.trimmed()))
    s.mbcapital = principal + e.bcapital;
}

// A principal reduction above the balance brings it to 0; the part it could
// not apply is kept on its row in zuk_amt1.
void reducePrincipal(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::PrincipalReduction)(e, s, p);
  const Decimal excess = e.pcapital - s.mpcapital;
  s.mzuk_amt1 = excess > Zero ? excess : Zero;
}

// An interest reduction above the unpaid interest keeps the rest it wrote
// off in zuk_amt2.
void reduceInterest(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::InterestReduction)(e, s, p);
  s.mzuk_amt2 = e.minterest > Zero ? e.minterest - s.mpinterest : Zero;
}

// A continuing reduction takes what the unpaid interest allows and drops
// the rest: the day runs keep no relief pool.
void reduceContinuing(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::ContinuingReduction)(e, s, p);
  s.msint = Zero;
}

// A penalty reduction above the penalty due keeps its excess in zuk_amt3.
void reducePenalty(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::PenaltyReduction)(e, s, p);
  s.mzuk_amt3 = e.pcharge - s.mpcharge;
}

// A "ปป" receipt's binterest is interest set up again: it raises the
// interval's interest instead of lowering it as a conversion's does.
void payReceipt(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  if (e.binterest.isZero() || !e.rcpno.startsWith(labels::reduction)) {
    contractHandler(Handling::Payment)(e, s, p);
    return;
  }
  CardEvent raised = e;
  raised.binterest = -e.binterest;
  contractHandler(Handling::Payment)(raised, s, p);
}

// The overdue principal and its counters after an event: an instalment due
// adds to them while principal is left, the principal the event paid lowers
// them, and none is left once no principal is brought into an event.
void moveOverdue(const CardEvent& e, ReplayState& s) {
  const bool due = e.mid == QLatin1Char('7');
  if (due)
    s.munpaid1 = e.payrec;
  if (s.mdcapital.isZero()) {
    s.mcredit = s.munpaid = s.munpaid0 = Zero;
    return;
  }
  if (due) {
    s.mcredit += e.payrec;
    s.munpaid += e.payrec;
    s.munpaid0 += e.payrec;
  }
  s.mcredit = r2(s.mcredit - s.mpcapital);
  s.munpaid -= s.mpcapital;
  s.munpaid0 -= s.mpcapital;
}

// The settled figures of the contract card run and the interest set against
// the year-end carry, with the year-end interest kept as it stood
// (mpint_00), the sums behind unpaid2, which restart at an opening and a
// principal reduction, the penalty paid since the opening behind a_charge,
// and the reductions' left-over amounts on their own rows only; the overdue
// principal is left to moveOverdue().
void settle(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  const Decimal credit = s.mcredit, unpaid = s.munpaid, unpaid0 = s.munpaid0, unpaid1 = s.munpaid1;
  contractAfterHandling(e, s, p);
  s.mcredit = credit;
  s.munpaid = unpaid;
  s.munpaid0 = unpaid0;
  s.munpaid1 = unpaid1;
  if (e.mid == QLatin1Char('8'))
    s.mpint_00 = s.mpint_0;
  if (e.mid == QLatin1Char('0') || chooseHandling(e) == Handling::PrincipalReduction)
    s.mdueamount = s.mdueamount1 = Zero;
  if (e.mid == QLatin1Char('7'))
    s.mdueamount += e.payrec;
  s.mdueamount1 = r2(s.mdueamount1 + s.mpcapital);
  const Handling h = chooseHandling(e);
  if (h == Handling::Payment || h == Handling::PenaltyReduction)
    s.mspcharge += s.mpcharge;
  // Only a reduction condition leaves an amount it could not apply; a "ป1."
  // correction receipt is a receipt like any other here.
  if (h != Handling::PrincipalReduction && h != Handling::InterestReduction && h != Handling::PenaltyReduction)
    s.mzuk_amt1 = s.mzuk_amt2 = s.mzuk_amt3 = Zero;
  // The overpaid penalty is the penalty paid beyond the balance once no
  // principal is left, not a payment's excess over the penalty due.
  s.macharge = s.mdcapital.isZero() && s.mbcharge < s.mspcharge ? s.mspcharge - s.mbcharge : Zero;
}

void projectSettle(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  settle(e, s, p);
  moveOverdue(e, s);
}

// The petition's row shows the overdue principal before the event moves it.
void petitionSettle(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  settle(e, s, p);
  if (s.mdcapital.isZero())
    s.mcredit = s.munpaid = s.munpaid0 = Zero;
}

void dayRowFields(const CardEvent& e, const ReplayState& s, CardRow& row) {
  latestInstalmentUnpaid(e, s, row);
  row.unpaid1 = s.mbcredit;
  row.credit = s.mdcapital.isZero() ? Zero : r2(s.mcredit);
  row.pint_0 = s.mpint_00;
}

// The end of a rate period puts the rate before it (rate_s, carried in
// rate_o) back in force, whatever came between.
void restorePeriodRate(const CardEvent& e, ReplayState& s) {
  if (e.tps_ == 5 && e.mid == QLatin1Char('3'))
    s.mrate_n = e.rate_o;
}

} // namespace

CardProfile projectDayCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("project_day");
  p.scope = CardScope::Project;
  p.receipts = ReceiptCutoff::OnOrBeforeAsOf;
  p.reductions = ReceiptCutoff::OnOrBeforeAsOf;
  p.penaltyCancellation = QDate(1994, 9, 30);
  p.potherFromFiscalYear.reset();
  p.duesDrawReliefPool = false;
  p.rateChangeCarriesPenalty = true;
  p.reductionsAsReceipts = true;
  p.negativePrincipalPaid = false;
  p.adjustmentDocumentOpenings = true;
  p.conditionAmountsFromRow = true;
  p.conditionCodesFromRow = true;
  p.temporaryRateLabels = false;
  p.contractRowNames = true;
  p.projectFromEachEvent = true;
  p.setBalancesKeepInterval = true;
  p.penaltyRateConditions = PenaltyRateConditions::InertToEnd;
  p.handlers[size_t(Handling::Opening)] = open;
  p.handlers[size_t(Handling::PrincipalReduction)] = reducePrincipal;
  p.handlers[size_t(Handling::InterestReduction)] = reduceInterest;
  p.handlers[size_t(Handling::ContinuingReduction)] = reduceContinuing;
  p.handlers[size_t(Handling::PenaltyReduction)] = reducePenalty;
  p.handlers[size_t(Handling::PenaltyRateChange)] = contractHandler(Handling::Other);
  p.handlers[size_t(Handling::Payment)] = payReceipt;
  p.afterHandling = projectSettle;
  p.extraFields = dayRowFields;
  p.afterRow = restorePeriodRate;
  return p;
}

CardProfile petitionDayCardProfile() {
  CardProfile p = projectDayCardProfile();
  p.name = QStringLiteral("petition_day");
  p.scope = CardScope::Contract;
  p.negativePrincipalPaid = true;
  p.receiptAmountsAsStored = true;
  p.penaltyRateConditions = PenaltyRateConditions::InertAfterEnd;
  p.afterHandling = petitionSettle;
  p.afterRow = [](const CardEvent& e, ReplayState& s) {
    restorePeriodRate(e, s);
    moveOverdue(e, s);
  };
  return p;
}

PetitionDayRun runPetitionDay(CardEngine& engine, const QString& mindex, const QDate& asOf) {
  PetitionDayRun out;
  out.run = engine.run(mindex, asOf);
  if (!out.run.ok())
    return out;
  // The as-of row comes after the day's receipts and dues, so the snapshot
  // sees every event of the day; without one, the day's last row.
  const CardRow* asOfRow = nullptr;
  for (const CardRow& row : out.run.rows)
    if (row.date == asOf && (!asOfRow || asOfRow->mid != QLatin1String("9")))
      asOfRow = &row;
  if (asOfRow)
    out.snapshot = PetitionSnapshot{asOfRow->bcapital, asOfRow->credit, asOfRow->binterest, asOfRow->bcharge,
                                    asOfRow->rate_n};
  return out;
}

} // namespace ledger
