#include "ledger/day_profiles.h"

#include "ledger/event_builder.h"
#include "ledger/replay.h"

namespace ledger {

namespace {

// A principal reduction above the balance brings it to 0; the part it could
// not apply is kept on its row in zuk_amt1.
void reducePrincipal(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::PrincipalReduction)(e, s, p);
  const common::Decimal excess = e.pcapital - s.mpcapital;
  s.mzuk_amt1 = excess > common::Decimal() ? excess : common::Decimal();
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
  p.handlers[size_t(Handling::PrincipalReduction)] = reducePrincipal;
  p.handlers[size_t(Handling::Payment)] = payReceipt;
  return p;
}

CardProfile petitionDayCardProfile() {
  CardProfile p = projectDayCardProfile();
  p.name = QStringLiteral("petition_day");
  p.scope = CardScope::Contract;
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
