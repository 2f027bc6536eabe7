/*
 * Builds the bank screen's card run on top of the extended one and fills the screen's boxes from a
 * card row. The profile wraps the extended gatherer: that one runs first, then
 * gatherDocumentReceipts appends its events to the same stream. The stream is still unordered at
 * that point.
 */
#include "ledger/bank_screen_profile.h"

#include "ledger/event_builder.h"
#include "ledger/extended_profile.h"

namespace ledger {

using common::Decimal;

namespace {

// The court-order and conversion documents with a positive part, as the
// receipts of this run.
void gatherDocumentReceipts(const ContractSources& s, const RunDates& dates, const CardProfile& p, EventStream& out) {
  for (const DocumentRow& d : s.documents) {
    const bool court = d.rcpno.startsWith(labels::courtOrder), zov = d.rcpno.startsWith(labels::conversion);
    if (!(court || zov) || !(d.pay > Decimal() || d.intr > Decimal()) || !d.date.isValid() || d.date > dates.asOf)
      continue;
    CardEvent e = documentPayment(zov ? QLatin1Char('1') : QLatin1Char('6'), s.contract.mindex.trimmed(), d, p);
    e.mid1 = thirdCodePoint(e.rcpno);
    // Numbering goes on from the events already gathered, so on equal sort keys these come after
    // them.
    e.source = int(out.size());
    out << e;
  }
}

} // namespace

CardProfile bankScreenCardProfile(CourtOpeningReader courtOpenings) {
  CardProfile p = extendedCardProfile(std::move(courtOpenings));
  p.name = QStringLiteral("bank_screen");
  p.courtPrincipalInterest = false;
  p.higherCutCodes.removeAll(QStringLiteral("15"));
  // The capture copies the extended gatherer before p.gather is replaced; calling p.gather by name
  // inside would make the step call itself.
  p.gather = [extended = p.gather](const ContractSources& s, const RunDates& dates, const CardProfile& profile) {
    EventStream events = extended(s, dates, profile);
    gatherDocumentReceipts(s, dates, profile, events);
    return events;
  };
  return p;
}

BalanceBoxes bankScreenBoxes(const CardRow* r) {
  BalanceBoxes b;
  if (!r)
    return b;
  b.txtDate = b.txtDue_date = r->date;
  b.txt_principle = b.txt_credit = b.txtCapital = r->dcapital;
  b.txt_pay = r->pint_0;
  // With dinterest 500, pint_0 200 and k_interest 50 this is 250, and together with txt_pay it
  // makes the 450 of txt_totint.
  b.txt_interest = r->dinterest - r->pint_0 - r->k_interest;
  b.txt_totint = b.txtDinterest = r->dinterest - r->k_interest;
  b.txt_charge = r->dcharge;
  b.txt_totloan = r->dcapital + r->dinterest + r->dcharge - r->k_interest;
  b.txtUnpaid = r->credit;
  b.txtRate_n = r->rate_n;
  return b;
}

} // namespace ledger
