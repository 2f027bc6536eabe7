#include "ledger/status_profiles.h"

#include "ledger/accrual.h"
#include "ledger/event_builder.h"
#include "ledger/replay.h"

#include <algorithm>
#include <optional>

namespace ledger {

using common::Decimal;
using common::Round;

namespace {

const Decimal Zero;

Decimal positive(const Decimal& v) { return v > Zero ? v : Zero; }
Decimal negativeSize(const Decimal& v) { return v < Zero ? -v : Zero; }
Decimal r2(const Decimal& v) { return v.rounded(2, Round::HalfAwayFromZero); }

bool isCourtOrConversion(const DocumentRow& d) {
  return d.rcpno.startsWith(labels::courtOrder) || d.rcpno.startsWith(labels::conversion);
}

QString wholeRateRemark(const Decimal& rate) {
  return QLatin1Char('#') + rate.toString(0, Round::HalfAwayFromZero) + QLatin1Char('%');
}

// How a status run gathers beyond the base profile's events.
struct StatusGathering {
  bool wholeRateRemarks = true;          // rate ends and penalty-rate events remark the rate in whole percent
  bool receiptsAsTheyStand = false;      // a receipt's negative principal is money of that size, paid as it stands
  bool dropEmptyOpeningBalances = false; // a loan_set row of capital + interest + charge 0 opens nothing
};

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

bool isPlainNegativeReceipt(const DocumentRow& d) { return d.pay < Zero && !isCourtOrConversion(d); }

// The base profile's events, with court and conversion documents as the
// status runs give them, the receipts and opening balances as g asks, and
// the remarks of rate ends and penalty-rate events in whole percent where
// asked.
EventStream gatherStatusEvents(const EventGatherer& base, const ContractSources& sources, const RunDates& dates,
                               const CardProfile& p, const StatusGathering& g) {
  ContractSources others = sources;
  others.documents.removeIf(
      [&](const DocumentRow& d) { return isCourtOrConversion(d) || (g.receiptsAsTheyStand && isPlainNegativeReceipt(d)); });
  if (g.dropEmptyOpeningBalances)
    others.openingBalances.removeIf(
        [](const OpeningBalanceRow& b) { return (b.capital + b.interest + b.charge).isZero(); });
  EventStream kept = base(others, dates, p);
  if (g.wholeRateRemarks)
    for (CardEvent& e : kept) {
      if (e.mid == QLatin1Char('3'))
        e.remarks = wholeRateRemark(e.rate_n);
      else if (e.mid == QLatin1Char('5') || e.mid.unicode() == PenaltyRateEndCode)
        e.remarks = wholeRateRemark(e.rate_o);
    }
  const QString mindex = sources.contract.mindex.trimmed();
  std::optional<CardProfile> asTheyStand;
  for (const DocumentRow& d : sources.documents) {
    if (!d.date.isValid() || d.date > dates.asOf)
      continue;
    if (isCourtOrConversion(d)) {
      documentEvents(mindex, d, kept);
    } else if (g.receiptsAsTheyStand && isPlainNegativeReceipt(d)) {
      if (!asTheyStand) {
        asTheyStand = p;
        asTheyStand->reductionsAsReceipts = false;
      }
      const QChar mid = d.rcpno.startsWith(labels::debtSetUp.trimmed()) ? QLatin1Char('0') : QLatin1Char('6');
      kept << documentPayment(mid, mindex, d, *asTheyStand);
    }
  }
  for (qsizetype i = 0; i < kept.size(); ++i) {
    CardEvent& e = kept[i];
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
  s.mspcharge = Zero;
  if (e.rcpno.startsWith(labels::debtSetUp.trimmed()))
    s.mbcapital = principal + e.bcapital;
}

// A receipt counts its penalty into the penalty paid and leaves the relief
// amounts of the conditions as they were.
EventHandler statusPayment(EventHandler pay) {
  return [pay = std::move(pay)](const CardEvent& e, ReplayState& s, const CardProfile& p) {
    const Decimal zuk1 = s.mzuk_amt1, zuk2 = s.mzuk_amt2, zuk3 = s.mzuk_amt3;
    pay(e, s, p);
    s.mzuk_amt1 = zuk1;
    s.mzuk_amt2 = zuk2;
    s.mzuk_amt3 = zuk3;
    s.mspcharge += s.mpcharge;
  };
}

// The status run adds no interest for a receipt's negative principal.
void payStatusReceipt(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  CardEvent plain = e;
  plain.binterest = Zero;
  contractHandler(Handling::Payment)(plain, s, p);
}

void relievePrincipal(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::PrincipalReduction)(e, s, p);
  s.mzuk_amt1 += s.mpcapital;
}

// The interest relieved adds up; the excess of a reduction over the unpaid
// interest replaces the one before only when there is one.
void relieveInterest(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::InterestReduction)(e, s, p);
  s.mzuk_amt2 += s.mpinterest;
  if (e.minterest > Zero && e.minterest > s.mpinterest)
    s.mzuk_amt3 = e.minterest - s.mpinterest;
}

void relievePenalty(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractHandler(Handling::PenaltyReduction)(e, s, p);
  s.mspcharge += s.mpcharge;
}

// The start of a rate period with an end date keeps the rate in force to
// return to at its end; its label does not say so in the status runs.
void changeStatusRate(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  if (e.mid == QLatin1Char('4') && e.enddate.isValid() && e.enddate != OpenEnd &&
      !e.rcpno.startsWith(labels::committeeCut))
    s.mrate_x = s.mrate_n;
  contractHandler(Handling::RateChange)(e, s, p);
}

// The contract run's steps after the handling, with the overdue principal
// left to the profile; the sums behind unpaid2 restart at an opening and a
// principal reduction.
void settleWithoutOverdue(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  const Decimal credit = s.mcredit, unpaid = s.munpaid, unpaid0 = s.munpaid0, unpaid1 = s.munpaid1;
  contractAfterHandling(e, s, p);
  s.mcredit = credit;
  s.munpaid = unpaid;
  s.munpaid0 = unpaid0;
  s.munpaid1 = unpaid1;

  if (e.mid == QLatin1Char('0') || chooseHandling(e) == Handling::PrincipalReduction)
    s.mdueamount = s.mdueamount1 = Zero;
  if (e.mid == QLatin1Char('7'))
    s.mdueamount += e.payrec;
  s.mdueamount1 = r2(s.mdueamount1 + s.mpcapital);
}

// The petition's run moves the overdue principal after the row; an event
// that finds no principal clears it.
void statusAfterHandling(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  settleWithoutOverdue(e, s, p);
  if (s.mdcapital.isZero())
    s.mcredit = s.munpaid = s.munpaid0 = Zero;
}

void addInstalmentDue(const CardEvent& e, ReplayState& s) {
  if (e.mid == QLatin1Char('7')) {
    s.munpaid += e.payrec;
    s.munpaid0 += e.payrec;
    s.munpaid1 = e.payrec;
    s.mcredit += e.payrec;
  }
}

void statusAfterRow(const CardEvent& e, ReplayState& s) {
  lowerOverdue(s);
  addInstalmentDue(e, s);
}

// The print screen's run moves the overdue principal before the row: the
// instalment due adds to it, the principal applied lowers every counter,
// and none is left when no principal is brought into the event.
void documentStatusAfterHandling(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  settleWithoutOverdue(e, s, p);
  addInstalmentDue(e, s);
  lowerOverdue(s);
}

void statusFields(const CardEvent& e, const ReplayState& s, CardRow& row) {
  // The split already took this event's payment off the carry.
  if (e.mid != QLatin1Char('8'))
    row.pint_0 = s.mpint_0 + s.mpint_1;
  latestInstalmentUnpaid(e, s, row);
  row.unpaid1 = s.mbcredit;
  row.pcap01 = Zero;
  const Decimal penaltyLeft = r2(s.mbcharge - s.mspcharge);
  row.a_charge = s.mdcapital.isZero() && penaltyLeft < Zero ? -penaltyLeft : Zero;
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
void useStatusEvents(CardProfile& p, const StatusGathering& g) {
  p.gather = [base = p.gather, g](const ContractSources& sources, const RunDates& dates, const CardProfile& profile) {
    return gatherStatusEvents(base, sources, dates, profile, g);
  };
  p.penaltyCancellation = QDate(1994, 9, 30);
  p.potherFromFiscalYear.reset();
  p.reductionsAsReceipts = true;
  p.conditionAmountsFromRow = true;
  p.conditionCodesFromRow = true;
  p.penaltyRateChanges = false;
  p.handlers[size_t(Handling::Opening)] = openStatus;
  p.handlers[size_t(Handling::ContinuingReduction)] = reduceWithoutPool;
  p.handlers[size_t(Handling::PenaltyRateChange)] = contractHandler(Handling::Other);
}

// The replay of both status runs over the status events.
void useStatusReplay(CardProfile& p, EventHandler payment) {
  p.temporaryRateLabels = false;
  p.rateSwitchBeforeRow = true;
  p.rateChangeCarriesPenalty = true;
  p.reliefAndOverpaymentCarried = true;
  p.handlers[size_t(Handling::Payment)] = statusPayment(std::move(payment));
  p.handlers[size_t(Handling::PrincipalReduction)] = relievePrincipal;
  p.handlers[size_t(Handling::InterestReduction)] = relieveInterest;
  p.handlers[size_t(Handling::PenaltyReduction)] = relievePenalty;
  p.handlers[size_t(Handling::RateChange)] = changeStatusRate;
  p.extraFields = statusFields;
}

} // namespace

CardProfile statusCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("status");
  p.projectFromEachEvent = true;
  p.setBalancesKeepInterval = true;
  useStatusEvents(p, StatusGathering{.receiptsAsTheyStand = true});
  p.penaltyRateConditions = PenaltyRateConditions::InertAfterEnd;
  useStatusReplay(p, payStatusReceipt);
  p.afterHandling = statusAfterHandling;
  p.afterRow = statusAfterRow;
  return p;
}

CardProfile documentStatusCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("document_status");
  p.projectFromEachEvent = true;
  p.setBalancesKeepInterval = true;
  useStatusEvents(p, StatusGathering{.dropEmptyOpeningBalances = true});
  p.penaltyRateConditions = PenaltyRateConditions::InertToEnd;
  p.negativePrincipalPaid = false;
  p.periodEndRestoresRecordedRate = true;
  useStatusReplay(p, projectDayCardProfile().handler(Handling::Payment));
  p.afterHandling = documentStatusAfterHandling;
  return p;
}

CardProfile documentProjectCardProfile() {
  CardProfile p = projectDayCardProfile();
  p.name = QStringLiteral("document_project");
  useStatusEvents(p, StatusGathering{.wholeRateRemarks = false});
  p.handlers[size_t(Handling::InterestReduction)] = reduceInterest;
  p.handlers[size_t(Handling::PenaltyReduction)] = reducePenalty;
  p.afterHandling = [](const CardEvent& e, ReplayState& s, const CardProfile& profile) {
    contractAfterHandling(e, s, profile);
    if (e.mid == QLatin1Char('8'))
      s.mpint_00 = s.mpint_0;
  };
  p.extraFields = [](const CardEvent&, const ReplayState& s, CardRow& row) { row.pint_0 = s.mpint_00; };
  return p;
}

PetitionDayRun runStatusSnapshot(CardEngine& engine, const QString& mindex, const QDate& asOf) {
  return runPetitionDay(engine, mindex, asOf);
}

} // namespace ledger
