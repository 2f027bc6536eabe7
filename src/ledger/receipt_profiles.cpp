#include "ledger/receipt_profiles.h"

#include "ledger/event_builder.h"
#include "ledger/replay.h"

namespace ledger {

namespace {

using common::Decimal;
using common::Round;

const Decimal Zero;

Decimal r2(const Decimal& d) { return d.rounded(2, Round::HalfAwayFromZero); }

bool courtOrConversion(const DocumentRow& d) {
  return d.rcpno.startsWith(labels::courtOrder) || d.rcpno.startsWith(labels::conversion);
}

// A receipt or another payment document: neither a court or conversion
// document nor a reduction.
bool payment(const DocumentRow& d) { return !courtOrConversion(d) && !d.rcpno.startsWith(labels::reduction); }

bool setsDebtUp(const DocumentRow& d) { return courtOrConversion(d) && (d.pay < Zero || d.intr < Zero); }

// The contract card run's gathering over the documents that `keep` lets
// through; the rest of the contract's rows as they are.
EventGatherer gatherKeeping(std::function<bool(const DocumentRow&, const RunDates&)> keep) {
  return [keep](const ContractSources& sources, const RunDates& dates, const CardProfile& p) {
    ContractSources kept = sources;
    kept.documents.clear();
    for (const DocumentRow& d : sources.documents)
      if (keep(d, dates))
        kept.documents << d;
    return gatherContractEvents(kept, dates, p);
  };
}

// The period-end marker of a contract without a kind-9 row is made in
// memory, with that row's label.
EventGatherer labelPeriodEnd(EventGatherer gather) {
  return [gather](const ContractSources& sources, const RunDates& dates, const CardProfile& p) {
    EventStream events = gather(sources, dates, p);
    for (CardEvent& e : events)
      if (e.mid == QLatin1Char('9') && e.rcpno == labels::asOf)
        e.rcpno = periodEndLabel;
    return events;
  };
}

// A penalty paid beyond the penalty due leaves the balance below 0 (the
// penalty is taken whole); the excess is booked as overpaid penalty.
void bookPenaltyExcess(ReplayState& s) {
  if (s.mbcharge < Zero) {
    s.macharge = -s.mbcharge;
    s.mbcharge = Zero;
  } else {
    s.macharge = Zero;
  }
}

void editAfterHandling(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  contractAfterHandling(e, s, p);
  bookPenaltyExcess(s);
}

bool restartsDueCount(const CardEvent& e) {
  return e.mid == QLatin1Char('0') || e.mid == QLatin1Char('A') || e.mid == QLatin1Char('B') ||
         chooseHandling(e) == Handling::PrincipalReduction;
}

// The overdue principal and both unpaid counters move together: cleared
// when no principal is brought into the event, else lowered by the
// principal it paid, whatever the event.
void togetherAfterHandling(const CardEvent& e, ReplayState& s, const CardProfile& p) {
  const Decimal credit = s.mcredit, unpaid = s.munpaid, unpaid0 = s.munpaid0;
  contractAfterHandling(e, s, p);
  // The contract run's overdue step is replaced, so its three results are
  // set back to the values before it.
  s.mcredit = credit;
  s.munpaid = unpaid;
  s.munpaid0 = unpaid0;
  if (e.mid == QLatin1Char('7')) {
    s.munpaid += e.payrec;
    s.munpaid0 += e.payrec;
    s.mcredit += e.payrec;
  }
  lowerOverdue(s);
  if (restartsDueCount(e)) {
    s.mdueamount = s.mdueamount1 = Zero;
    if (e.mid == QLatin1Char('0'))
      s.munpaid1 = Zero;
  }
  if (e.mid == QLatin1Char('7'))
    s.mdueamount += e.payrec;
  s.mdueamount1 = r2(s.mdueamount1 + s.mpcapital);
  bookPenaltyExcess(s);
}

CardProfile withEditPenalty(CardProfile p) {
  p.penaltyCap = PenaltyCap::Uncapped;
  p.afterHandling = editAfterHandling;
  return p;
}

CardProfile withPeriodEndRun(CardProfile p) {
  p.markerTps = 9;
  p.penaltyCancellation = QDate(1994, 9, 30);
  p.gather = labelPeriodEnd(p.gather);
  p.afterHandling = togetherAfterHandling;
  p.extraFields = latestInstalmentUnpaid;
  return p;
}

bool sameContract(const CardRow& row, const QString& mindex) { return row.mindex.trimmed() == mindex.trimmed(); }

// The last row of the contract that `match` accepts.
const CardRow* lastRow(const QList<CardRow>& card, const QString& mindex,
                       const std::function<bool(const CardRow&)>& match) {
  for (auto it = card.crbegin(); it != card.crend(); ++it)
    if (sameContract(*it, mindex) && match(*it))
      return &*it;
  return nullptr;
}

// The last row of the contract dated `date`, in event order.
const CardRow* rowOn(const QList<CardRow>& card, const QString& mindex, const QDate& date) {
  return lastRow(card, mindex, [&](const CardRow& row) { return row.date == date; });
}

ReadBack common(const CardRow& r) {
  ReadBack b;
  b.date = r.date;
  b.principal = r.dcapital;
  b.credit = r.dcapital;
  b.carried = r.pint_0;
  b.interest = r.dinterest - r.pint_0;
  b.totalInterest = r.dinterest;
  b.penalty = r.dcharge;
  b.total = r.dcapital + r.dinterest + r.dcharge;
  b.unpaid = r.unpaid;
  b.rate = r.rate_n;
  b.penaltyRate = r.rate_nc;
  return b;
}

} // namespace

CardProfile receiptEditCardProfile() {
  CardProfile p = withEditPenalty(contractCardProfile());
  p.name = QStringLiteral("receipt_edit");
  p.gather = gatherKeeping([](const DocumentRow& d, const RunDates& dates) { return !payment(d) || d.date < dates.asOf; });
  return p;
}

CardProfile receiptIssueCardProfile() {
  CardProfile p = withPeriodEndRun(withEditPenalty(contractCardProfile()));
  p.name = QStringLiteral("receipt_issue");
  p.potherFromFiscalYear.reset();
  return p;
}

CardProfile invoiceReceiptCardProfile() {
  CardProfile p = withPeriodEndRun(withEditPenalty(contractCardProfile()));
  p.name = QStringLiteral("invoice_receipt");
  p.duesDrawReliefPool = false;
  return p;
}

CardProfile bankReceiptCardProfile() {
  CardProfile p = contractCardProfile();
  p.name = QStringLiteral("bank_receipt");
  // A document that sets debt up is left out whole on the as-of date: its
  // clearing part alone would lower the debt by what the set-up raises.
  p.gather = gatherKeeping([](const DocumentRow& d, const RunDates& dates) {
    return d.date != dates.asOf || !(payment(d) || setsDebtUp(d));
  });
  return p;
}

std::optional<CardProfile> receiptCardProfile(const QString& name) {
  if (name == QLatin1String("receipt_edit"))
    return receiptEditCardProfile();
  if (name == QLatin1String("receipt_issue"))
    return receiptIssueCardProfile();
  if (name == QLatin1String("invoice_receipt"))
    return invoiceReceiptCardProfile();
  if (name == QLatin1String("bank_receipt"))
    return bankReceiptCardProfile();
  return std::nullopt;
}

std::optional<ReadBack> receiptEditReadBack(const QList<CardRow>& card, const QString& mindex, const QDate& receiptDate,
                                            const QString& rcpno, const Decimal& storedPint1) {
  const QString number = rcpno.trimmed();
  const CardRow* r = lastRow(card, mindex, [&](const CardRow& row) {
    return row.date <= receiptDate && row.rcpno.trimmed() == number;
  });
  // The receipt's own row holds what was left after it; the as-of row holds
  // that only when the receipt was an event of the run, which leaves out the
  // payments of the as-of date itself.
  bool paidBefore = r != nullptr;
  if (!r) {
    r = lastRow(card, mindex, [](const CardRow& row) { return row.mid == QLatin1String("9"); });
    paidBefore = r && receiptDate < r->date;
  }
  if (!r)
    return std::nullopt;
  ReadBack b = common(*r);
  b.carried = r->pint_0 + (paidBefore ? storedPint1 : Zero);
  b.interest = r->dinterest - b.carried;
  return b;
}

std::optional<ReadBack> receiptIssueReadBack(const QList<CardRow>& card, const QString& mindex, const QDate& paymentDate) {
  const CardRow* r = rowOn(card, mindex, paymentDate);
  if (!r)
    return std::nullopt;
  ReadBack b = common(*r);
  b.interest = r->binterest - r->pint_0;
  b.unpaid = r->unpaid < Zero ? Zero : r->unpaid;
  b.total = b.unpaid + r->dinterest;
  return b;
}

std::optional<ReadBack> invoiceReceiptReadBack(const QList<CardRow>& card, const QString& mindex,
                                               const QDate& receiptDate) {
  const CardRow* r = rowOn(card, mindex, receiptDate);
  if (!r)
    return std::nullopt;
  ReadBack b = common(*r);
  b.interest = r->binterest - r->pint_0;
  // The principal due feeds the split; principal paid ahead is no debt.
  b.credit = r->unpaid < Zero ? Zero : r->unpaid;
  b.total = r->unpaid + r->dinterest + r->dcharge;
  return b;
}

std::optional<ReadBack> bankReceiptReadBack(const QList<CardRow>& card, const QString& mindex, const QDate& receiptDate) {
  const CardRow* r = rowOn(card, mindex, receiptDate);
  if (!r)
    return std::nullopt;
  ReadBack b = common(*r);
  b.total = r->dcapital + r->pint_1 + r->pint_2 + r->dcharge;
  return b;
}

} // namespace ledger
