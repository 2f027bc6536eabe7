#include "ledger/status_profiles.h"

#include "ledger/accrual.h"
#include "ledger/event_builder.h"
#include "ledger/replay.h"

#include <algorithm>

namespace ledger {

using common::Decimal;
using common::Round;

namespace {

const Decimal Zero;

// The end of a penalty-rate period sorts after every start of its date, as
// "51" after "5"; its row shows "51".
constexpr char32_t PenaltyEndMark = 0x10FFFF;

Decimal positive(const Decimal& v) { return v > Zero ? v : Zero; }
Decimal negativeSize(const Decimal& v) { return v < Zero ? -v : Zero; }
Decimal r2(const Decimal& v) { return v.rounded(2, Round::HalfAwayFromZero); }

bool isCourtOrConversion(const DocumentRow& d) {
  return d.rcpno.startsWith(labels::courtOrder) || d.rcpno.startsWith(labels::conversion);
}

QString wholeRateRemark(const Decimal& rate) {
  return QLatin1Char('#') + rate.toString(0, Round::HalfAwayFromZero) + QLatin1Char('%');
}

// A court or conversion document as the status runs read it: the opening
// that sets up its negative parts, and for a conversion document a receipt
// row of its positive parts under its own number.
void documentEvents(const QString& mindex, const DocumentRow& d, EventStream& out) {
  const bool court = d.rcpno.startsWith(labels::courtOrder);
  CardEvent e;
  e.mid = QLatin1Char('0');
  e.mindex = mindex;
  e.projcode = d.key.projcode;
  e.projname = d.key.projname;
  e.rentno = d.key.rentno;
  e.date = e.paydate = d.date;
  e.rcpno = court ? d.rcpno : labels::debtSetUp;
  e.types = QStringLiteral("0");
  e.rate = d.rate;
  e.rate_n = d.rate_n;
  e.rate_nc = d.rate_nc;
  e.tps = 4;
  e.bcapital = negativeSize(d.pay);
  e.binterest = negativeSize(d.intr);
  e.bcharge = negativeSize(d.charge);
  e.pcapital = positive(d.pay);
  e.pinterest = positive(d.intr);
  e.pcharge = positive(d.charge);
  e.payrec = e.payment = -(e.pcapital + e.pinterest);
  e.paycharge = -e.pcharge;
  out << e;
  if (court || (e.pcapital.isZero() && e.pinterest.isZero() && e.pcharge.isZero()))
    return;
  // Without this row a set-up, which only adds, would drop the money the
  // document pays.
  CardEvent paid = e;
  paid.mid = QLatin1Char('6');
  paid.rcpno = d.rcpno;
  paid.bcapital = paid.binterest = paid.bcharge = Zero;
  out << paid;
}

// The base profile's events, with court and conversion documents and
// penalty-rate conditions as the status runs give them, and the remarks of
// rate ends and penalty-rate events in whole percent where asked.
EventStream gatherStatusEvents(const EventGatherer& base, const ContractSources& sources, const RunDates& dates,
                               const CardProfile& p, bool wholeRateRemarks) {
  ContractSources others = sources;
  others.documents.removeIf(isCourtOrConversion);
  EventStream events = base(others, dates, p);

  EventStream kept;
  kept.reserve(events.size() + 4);
  for (CardEvent& e : events) {
    if (e.mid == QLatin1Char('U')) {
      e.mid = QLatin1Char('5');
    } else if (e.mid == QLatin1Char('5')) {
      e.date = e.date.addDays(1);
      if (e.date > dates.asOf)
        continue;
      e.mid1 = PenaltyEndMark;
    }
    if (wholeRateRemarks && (e.mid == QLatin1Char('3') || e.mid == QLatin1Char('5')))
      e.remarks = wholeRateRemark(e.mid == QLatin1Char('3') ? e.rate_n : e.rate_co);
    kept << std::move(e);
  }
  const QString& mindex = sources.contract.mindex;
  for (const DocumentRow& d : sources.documents)
    if (isCourtOrConversion(d) && d.date.isValid() && d.date <= dates.asOf)
      documentEvents(mindex.trimmed(), d, kept);
  for (qsizetype i = 0; i < kept.size(); ++i) {
    CardEvent& e = kept[i];
    if (e.mid1 != PenaltyEndMark)
      e.mid1 = thirdCodePoint(e.rcpno);
    e.source = int(i);
  }
  return kept;
}

// A debt set-up adds its principal to the balance, as its interest and
// penalty; every other opening replaces the balances.
void openStatus(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  const Decimal principal = s.mbcapital;
  contractHandler(Handling::Opening)(e, s, p);
  if (e.rcpno.startsWith(labels::debtSetUp.trimmed()))
    s.mbcapital = principal + e.bcapital;
}

// A receipt's negative principal pays nothing; the status run adds no
// interest for it either.
void payStatusReceipt(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  CardEvent plain = e;
  plain.binterest = Zero;
  contractHandler(Handling::Payment)(plain, s, p);
}

// The contract run's steps after the handling, with the overdue principal
// left for after the row; an event that finds no principal clears it.
void statusAfterHandling(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  const Decimal credit = s.mcredit, unpaid = s.munpaid, unpaid0 = s.munpaid0, unpaid1 = s.munpaid1;
  contractAfterHandling(e, s, p);
  s.mcredit = credit;
  s.munpaid = unpaid;
  s.munpaid0 = unpaid0;
  s.munpaid1 = unpaid1;
  if (s.mdcapital.isZero())
    s.mcredit = s.munpaid = s.munpaid0 = Zero;

  if (e.mid == QLatin1Char('0') || chooseHandling(e) == Handling::PrincipalReduction)
    s.mdueamount = s.mdueamount1 = Zero;
  if (e.mid == QLatin1Char('7'))
    s.mdueamount += e.payrec;
  s.mdueamount1 = r2(s.mdueamount1 + s.mpcapital);
}

void statusAfterRow(const CardEvent& e, ReplayState& s) {
  lowerOverdue(s);
  if (e.mid == QLatin1Char('7')) {
    s.munpaid += e.payrec;
    s.munpaid0 += e.payrec;
    s.munpaid1 = e.payrec;
    s.mcredit += e.payrec;
  }
}

void statusFields(const CardEvent& e, const ReplayState& s, CardRow& row) {
  if (e.mid == QLatin1Char('5') && e.mid1 == PenaltyEndMark)
    row.mid = QStringLiteral("51");
  // The split already took this event's payment off the carry.
  if (e.mid != QLatin1Char('8'))
    row.pint_0 = s.mpint_0 + s.mpint_1;
  const Decimal left = s.mdueamount - s.mdueamount1;
  row.unpaid2 = s.mdcapital.isZero() || left < Zero ? Zero : std::min(s.munpaid1, left);
}

// A continuing reduction relieves the unpaid interest at its date; what it
// could not relieve is dropped, not kept for later events.
void reduceWithoutPool(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::ContinuingReduction)(e, s, p);
  s.msint = Zero;
}

// Interest and penalty reductions beyond what is due keep the excess on
// their row.
void reduceInterest(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::InterestReduction)(e, s, p);
  s.mzuk_amt2 = e.minterest > Zero ? positive(e.minterest - s.mpinterest) : Zero;
}

void reducePenalty(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::PenaltyReduction)(e, s, p);
  s.mzuk_amt3 = positive(e.pcharge - s.mpcharge);
}

// The status runs' gathering and inert penalty-rate conditions over a profile.
void useStatusEvents(CardProfile& p, bool wholeRateRemarks) {
  p.gather = [base = p.gather, wholeRateRemarks](const ContractSources& sources, const RunDates& dates,
                                                 const CardProfile& profile) {
    return gatherStatusEvents(base, sources, dates, profile, wholeRateRemarks);
  };
  p.penaltyCancellation = QDate(1994, 9, 30);
  p.potherFromFiscalYear.reset();
  p.reductionsAsReceipts = true;
  p.conditionCodesFromRow = true;
  p.penaltyRateChanges = false;
  p.handlers[size_t(Handling::Opening)] = openStatus;
  p.handlers[size_t(Handling::ContinuingReduction)] = reduceWithoutPool;
  p.handlers[size_t(Handling::PenaltyRateChange)] = contractHandler(Handling::Other);
}

} // namespace

CardProfile statusCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("status");
  p.projectFromEachEvent = true;
  p.setBalancesKeepInterval = true;
  useStatusEvents(p, true);
  p.rateSwitchBeforeRow = true;
  p.handlers[size_t(Handling::Payment)] = payStatusReceipt;
  p.afterHandling = statusAfterHandling;
  p.afterRow = statusAfterRow;
  p.extraFields = statusFields;
  return p;
}

CardProfile documentStatusCardProfile() {
  CardProfile p = statusCardProfile();
  p.name = QStringLiteral("document_status");
  p.handlers[size_t(Handling::Payment)] = projectDayCardProfile().handler(Handling::Payment);
  p.afterHandling = contractAfterHandling;
  p.afterRow = nullptr;
  return p;
}

CardProfile documentProjectCardProfile() {
  CardProfile p = projectDayCardProfile();
  p.name = QStringLiteral("document_project");
  useStatusEvents(p, false);
  p.handlers[size_t(Handling::InterestReduction)] = reduceInterest;
  p.handlers[size_t(Handling::PenaltyReduction)] = reducePenalty;
  p.afterHandling = [](const CardEvent& e, ReplayState& s, const CardProfile& profile) {
    contractAfterHandling(e, s, profile);
    if (e.mid == QLatin1Char('8'))
      s.mpint_00 = s.mpint_0;
  };
  p.extraFields = [](const CardEvent& e, const ReplayState& s, CardRow& row) {
    if (e.mid == QLatin1Char('5') && e.mid1 == PenaltyEndMark)
      row.mid = QStringLiteral("51");
    row.pint_0 = s.mpint_00;
  };
  return p;
}

PetitionDayRun runStatusSnapshot(CardEngine& engine, const QString& mindex, const QDate& asOf) {
  return runPetitionDay(engine, mindex, asOf);
}

} // namespace ledger
