/*
 * Turns the stored rows of one contract into the flat stream of events that a card run replays.
 * gatherContractEvents lets a series of gatherers append to one stream, and keptEvents then drops
 * what has no date or falls after the as-of date and stamps the rest with key, label character and
 * position. The profile decides which rows count, which event code they get and which columns are
 * filled. The stream leaves here unsorted, but the order of the gatherers still matters:
 * orderEvents settles ties of date, code and label character by gathering order.
 */
#include "ledger/event_builder.h"

#include "common/thai_calendar.h"

namespace ledger {

using common::Decimal;
using common::Round;

namespace {

const Decimal Zero;

void namesOf(const SourceKey& key, CardEvent& e) {
  e.projcode = key.projcode;
  e.projname = key.projname;
  e.rentno = key.rentno;
}

} // namespace

// The length test comes first for two reasons: at(0) needs a non-empty text, and a longer code
// such as "12" must not match through its first character.
bool isOneOf(const QString& value, QLatin1StringView codes) {
  return value.size() == 1 && codes.contains(value.at(0));
}

CardEvent eventOf(QChar mid, const QString& mindex, const SourceKey& key) {
  CardEvent e;
  e.mid = mid;
  e.mindex = mindex;
  namesOf(key, e);
  return e;
}

CardEvent documentEvent(QChar mid, const QString& mindex, const DocumentRow& d) {
  CardEvent e = eventOf(mid, mindex, d.key);
  e.date = d.date;
  e.paydate = d.date;
  e.rcpno = d.rcpno;
  e.types = QStringLiteral("0");
  e.rate = d.rate;
  e.rate_n = d.rate_n;
  e.rate_nc = d.rate_nc;
  e.tps = 4;
  return e;
}

CardEvent courtOrderOpening(const ContractRow& c, const QString& pstu) {
  CardEvent e = eventOf(QLatin1Char('0'), c.mindex, c.key);
  e.date = c.loandate;
  e.rcpno = labels::courtOpening;
  e.principle = c.principle;
  e.bcapital = c.bcapital;
  e.binterest = c.binterest;
  e.bcharge = c.bcharge;
  e.rate = c.rate;
  e.rate_n = c.rate;
  e.rate_c = c.rate_c;
  e.loandate = c.loandate;
  e.paydate = c.loandate;
  e.rentdate = c.rentdate;
  e.pstu = pstu;
  e.tps = 2;
  return e;
}

CardEvent disbursementEvent(const ContractRow& c, const DisbursementRow& d, const QString& pstu) {
  // Item 0 counts as the first disbursement too, so a contract whose rows are numbered from 0 gets
  // two "0" events, for items 0 and 1.
  const bool first = d.item <= 1;
  CardEvent e = eventOf(first ? QLatin1Char('0') : QLatin1Char('1'), c.mindex, d.key);
  e.date = d.loandate;
  e.rcpno = labels::disbursement;
  e.principle = d.principle;
  e.paid = d.paid;
  e.dcapital = d.paid;
  // Only this row's amount is added to the contract's opening principal: with an opening of 1000
  // and disbursements of 500 and 300, the events carry 1500 and 1300, not a running total.
  e.bcapital = c.bcapital + d.paid;
  e.binterest = c.binterest;
  e.bcharge = c.bcharge;
  e.rate = c.rate;
  // The first disbursement carries no new rate, only the contract's rate in e.rate; a later one
  // brings the rate of its own row. courtOrderOpening differs here and repeats the contract's rate
  // in rate_n.
  e.rate_n = first ? Zero : d.rate_n;
  e.rate_c = c.rate_c;
  e.loandate = d.loandate;
  e.paydate = d.loandate;
  e.rentdate = c.rentdate;
  e.pstu = pstu;
  e.tps = 2;
  return e;
}

void gatherMarkers(const ContractSources& s, const QDate& date, qint64 tps, EventStream& out) {
  auto marker = [&](const SourceKey& key, const QString& label, qint64 kind, const Decimal& rate, const Decimal& rateN,
                    const Decimal& rateNc) {
    // Code "9" is what orderEvents recognises to put the marker behind every other event of its
    // day.
    CardEvent e = eventOf(QLatin1Char('9'), s.contract.mindex, key);
    // The date comes from the caller even when the marker has a stored row, so a row can change
    // the label, names and rates but never the day.
    e.date = e.paydate = date;
    e.rcpno = label;
    e.rate = rate;
    e.rate_n = rateN;
    e.rate_nc = rateNc;
    e.types = QStringLiteral("0");
    e.tps = int(kind);
    out << std::move(e);
  };
  bool marked = false;
  for (const MarkerRow& m : s.markers)
    if (m.tps == tps) {
      marker(m.key, m.rcpno, m.tps, m.rate, m.rate_n, m.rate_nc);
      marked = true;
    }
  // Without a matching row the contract's rate fills both rate and rate_n, so the marker still has
  // rates to show.
  if (!marked) {
    const ContractRow& c = s.contract;
    marker(c.key, labels::asOf, tps, c.rate, c.rate, c.rate_c);
  }
}

namespace {

// Openings of court-order and changed contracts, and disbursements.
void gatherOpenings(const ContractSources& s, const CardProfile& p, EventStream& out) {
  const ContractRow& c = s.contract;
  // An empty pstu switches the court-interest treatment off: the extended profile's opening
  // handler compares it with "1".
  const QString pstu = p.courtPrincipalInterest ? c.pstu : QString();
  if (c.stu != 0) {
    // Each disbursement of such a contract repeats its opening.
    const qsizetype copies = qMax<qsizetype>(1, s.disbursements.size());
    // With three disbursement rows the same opening is appended three times, and with none it is
    // still appended once, so such a contract never lacks an opening.
    for (qsizetype i = 0; i < copies; ++i)
      out << courtOrderOpening(c, pstu);
    // Leaving here keeps the disbursement rows of such a contract from becoming events of their
    // own; they only set the number of copies.
    return;
  }
  for (const DisbursementRow& d : s.disbursements) {
    CardEvent e = disbursementEvent(c, d, pstu);
    // Overwrites the project and contract number taken from the disbursement row with those of the
    // contract row.
    if (p.contractRowNames)
      namesOf(c.key, e);
    out << std::move(e);
  }
}

// Makes one "2" event per condition that carries an amount. The type decides which columns receive
// it; types 5, Q, A and U are absent from the accepted set because the rate gatherers below handle
// them.
void gatherAmountConditions(const ContractSources& s, const CardProfile& p, EventStream& out) {
  for (const ConditionRow& n : s.conditions) {
    if (!isOneOf(n.types, QLatin1StringView("12346789MNOPRST")))
      continue;
    const Decimal& a = n.amount;
    CardEvent e = eventOf(QLatin1Char('2'), s.contract.mindex, n.key);
    // The start date dates the event, so a condition without one is dropped later by keptEvents.
    e.date = n.startdate;
    e.rcpno = n.cmdno;
    const bool principal = isOneOf(n.types, QLatin1StringView("1M"));
    const bool interest = isOneOf(n.types, QLatin1StringView("234NOP"));
    // A type "1" condition of 1000 puts 1000 in these four columns and 0 in the interest and
    // penalty ones; a type "2" does the reverse with minterest and pinterest. Types outside the
    // three groups, such as "6", leave all of them 0 and show the amount in payrec only.
    e.payment = e.mcapital = e.dcapital = e.pcapital = principal ? a : Zero;
    e.minterest = e.pinterest = interest ? a : Zero;
    e.pcharge = n.types == QLatin1String("9") ? a : Zero;
    e.mcharge = n.mcharge;
    // Only mcapital and minterest are replaced by the row's own values; payment, dcapital,
    // pcapital and pinterest keep what the type gave them.
    if (p.conditionAmountsFromRow) {
      e.mcapital = n.mcapital;
      e.minterest = n.minterest;
    }
    e.payrec = a;
    e.paycharge = n.rate;
    e.rate = n.rate_s;
    e.rate_n = n.rate_n;
    e.rate_nc = n.rate_nc;
    e.cmddate = e.paydate = n.cmddate;
    e.startdate = e.enddate = n.startdate;
    e.types = n.types;
    // Unless the profile trusts the row's codes, "M" is forced to action 1 and "N" to action 2,
    // both with class 1. Every other type keeps its stored codes in either case.
    const bool m = !p.conditionCodesFromRow && n.types == QLatin1String("M");
    const bool nn = !p.conditionCodesFromRow && n.types == QLatin1String("N");
    e.tps_ = m ? 1 : nn ? 2 : int(n.tps_);
    e.tps = (m || nn) ? 1 : int(n.tps);
    e.remarks = amountRemark(a);
    out << std::move(e);
  }
}

// Fills the columns that all rate events share. Date, label, action and the new rates stay with
// the caller, since the start and the end of one condition read different columns of the same row.
CardEvent rateEvent(QChar mid, const ContractSources& s, const ConditionRow& n) {
  CardEvent e = eventOf(mid, s.contract.mindex, n.key);
  e.rate = n.rate_s;
  e.cmddate = e.paydate = n.cmddate;
  e.startdate = n.startdate;
  e.types = n.types;
  e.tps = int(n.tps);
  e.remarks = rateRemark(n.rate);
  return e;
}

// A rate change takes effect on its own date, which equals its start date;
// a row whose date was left empty is dated by its start date.
QDate changeDate(const ConditionRow& n) { return n.date.isValid() ? n.date : n.startdate; }

bool isInterestRateCondition(const ConditionRow& n) { return isOneOf(n.types, QLatin1StringView("5Q")); }
bool isPenaltyRateCondition(const ConditionRow& n) { return isOneOf(n.types, QLatin1StringView("AU")); }

// The type "Q" override has to be the same at the start and at the end of a condition, so both
// interest-rate gatherers take their action from here.
int rateAction(const ConditionRow& n, const CardProfile& p) {
  return p.typeQIsRateChange && n.types == QLatin1String("Q") ? 5 : int(n.tps_);
}

// Makes the "4" event at the start of each interest-rate condition. One with an end date gets a
// second event, code "3", from gatherRateEnds.
void gatherInterestRateChanges(const ContractSources& s, const CardProfile& p, EventStream& out) {
  for (const ConditionRow& n : s.conditions) {
    if (!isInterestRateCondition(n))
      continue;
    CardEvent e = rateEvent(QLatin1Char('4'), s, n);
    e.date = changeDate(n);
    // The three-character prefix also affects sorting: keptEvents takes the third code point of
    // the label, so prefixed labels of one day share the same sort character and fall back to
    // gathering order, whatever their command number.
    e.rcpno = n.enddate.isValid() && p.temporaryRateLabels ? labels::temporaryRate + n.cmdno.trimmed() : n.cmdno;
    e.rate_o = n.rate;
    e.rate_n = n.rate_n;
    e.rate_nc = n.rate_nc;
    e.mcapital = n.mcapital;
    e.minterest = n.minterest;
    e.mcharge = n.mcharge;
    // A period without an end gets the far OpenEnd date, so enddate is valid on each of these
    // events.
    e.enddate = n.enddate.isValid() ? n.enddate : OpenEnd;
    e.tps_ = rateAction(n, p);
    out << std::move(e);
  }
}

// Adds up to two rate cuts that have no stored row. A contract without a loan date, with a zero
// rate or with an exempt code gets none.
void gatherCommitteeCuts(const ContractSources& s, const CardProfile& p, EventStream& out) {
  const ContractRow& c = s.contract;
  if (!c.loandate.isValid() || c.rate.isZero() || p.uncutCodes.contains(c.code))
    return;
  const bool higher = p.higherCutCodes.contains(c.code);
  struct Cut {
    QDate before, date, start;
    qint64 rate;
    // A reference is enough here, since the labels are namespace-level constants that outlive this
    // local array.
    const QString& label;
    QString remark;
    bool onlyAbove;
  };
  const Cut cuts[] = {
      {{1993, 11, 1}, {1993, 10, 31}, {1993, 11, 1}, higher ? 5 : 3, labels::committeeCut1,
       QStringLiteral("# Orvane.6/2536"), false},
      {{2002, 6, 4}, {2002, 6, 4}, {2002, 6, 4}, higher ? 4 : 2, labels::committeeCut2,
       QStringLiteral("# Orvane.2/2545"), true},
  };
  for (const Cut& cut : cuts) {
    const Decimal rate(cut.rate);
    // For an ordinary code and a loan older than both cuts, a rate of 12 gives two events, to 3
    // and then to 2. The second cut compares with the contract's own rate, not with the result of
    // the first, and is left out when that rate is 2 or less.
    if (!(c.loandate < cut.before) || (cut.onlyAbove && !(c.rate > rate)))
      continue;
    CardEvent e = eventOf(QLatin1Char('4'), c.mindex, c.key);
    // The first cut is dated one day before its start date, while the second has the same day for
    // both.
    e.date = cut.date;
    e.rcpno = cut.label;
    e.rate_o = e.rate_n = rate;
    e.cmddate = e.startdate = e.paydate = cut.start;
    e.enddate = QDate(2002, 6, 4);
    e.rate = c.rate;
    e.types = QStringLiteral("0");
    e.tps_ = 5;
    e.tps = 1;
    e.remarks = cut.remark;
    out << std::move(e);
  }
}

// Makes the "3" event on the last day of a temporary interest rate. Code "3" sorts before "4", so
// when one rate ends on the day another begins, the end is replayed first.
void gatherRateEnds(const ContractSources& s, const CardProfile& p, EventStream& out) {
  for (const ConditionRow& n : s.conditions) {
    if (!isInterestRateCondition(n) || !n.enddate.isValid())
      continue;
    CardEvent e = rateEvent(QLatin1Char('3'), s, n);
    e.date = n.enddate;
    e.rcpno = n.cmdno;
    // The columns shift against the start event: there rate_o takes the condition's rate and
    // rate_n the row's rate_n, here rate_o takes rate_s and rate_n the condition's rate.
    e.rate_o = n.rate_s;
    e.rate_n = n.rate;
    e.rate_nc = n.rate_nc;
    e.mcapital = n.mcapital;
    e.minterest = n.minterest;
    e.mcharge = n.mcharge;
    e.enddate = n.enddate;
    e.tps_ = rateAction(n, p);
    out << std::move(e);
  }
}

// Works in two ways depending on the profile, and code "5" changes its meaning between them:
// outside the Applied mode it is the start of a penalty rate, in the Applied mode it is the end.
void gatherPenaltyRateChanges(const ContractSources& s, const CardProfile& p, EventStream& out) {
  const PenaltyRateConditions mode = p.penaltyRateConditions;
  if (mode != PenaltyRateConditions::Applied) {
    for (const ConditionRow& n : s.conditions) {
      if (!isPenaltyRateCondition(n))
        continue;
      const bool open = !n.enddate.isValid();
      // A type "U" condition with an end date gets a start event only in the InertAfterEnd mode;
      // otherwise only its end event is made.
      if (open || n.types == QLatin1String("A") || mode == PenaltyRateConditions::InertAfterEnd) {
        CardEvent e = rateEvent(QLatin1Char('5'), s, n);
        e.date = changeDate(n);
        e.rcpno = n.cmdno;
        e.rate_o = n.rate;
        e.rate_n = n.rate_n;
        e.rate_nc = n.rate_nc;
        e.enddate = open ? OpenEnd : n.enddate;
        e.tps_ = int(n.tps_);
        out << std::move(e);
      }
      if (open)
        continue;
      // This code has its own place in orderEvents, between "5" and "6", so the end of a penalty
      // rate follows the starts of the same day and precedes that day's payments.
      CardEvent e = rateEvent(QChar(PenaltyRateEndCode), s, n);
      // In the InertAfterEnd mode the last day still belongs to the period: an end on the 14th
      // gives an event on the 15th. If that day lies after the as-of date, keptEvents drops the
      // event.
      e.date = mode == PenaltyRateConditions::InertAfterEnd ? n.enddate.addDays(1) : n.enddate;
      e.rcpno = n.cmdno;
      e.rate_o = n.rate;
      e.rate_c = n.rate_c;
      e.rate_n = n.rate_n;
      e.enddate = n.enddate;
      e.tps_ = int(n.tps_);
      out << std::move(e);
    }
    return;
  }
  for (const ConditionRow& n : s.conditions) {
    if (!isPenaltyRateCondition(n))
      continue;
    // "U" sorts after the digit codes, the marker aside, so on a shared day the "5" end event of
    // one condition is replayed before the start of the next.
    CardEvent e = rateEvent(QLatin1Char('U'), s, n);
    e.date = changeDate(n);
    e.rcpno = n.enddate.isValid() ? labels::temporaryPenaltyRate + n.cmdno.trimmed() : n.cmdno;
    e.rate_n = n.rate_n;
    e.rate_nc = n.rate_nc;
    // In this mode the condition's rate travels in rate_co, not in rate_o as above.
    e.rate_co = n.rate;
    e.enddate = n.enddate.isValid() ? n.enddate : OpenEnd;
    e.tps_ = 11;
    out << std::move(e);
  }
  for (const ConditionRow& n : s.conditions) {
    if (!isPenaltyRateCondition(n) || !n.enddate.isValid())
      continue;
    CardEvent e = rateEvent(QLatin1Char('5'), s, n);
    e.date = n.enddate;
    e.rcpno = n.cmdno;
    e.rate_n = n.rate_n;
    e.rate_c = n.rate_c;
    e.rate_co = n.rate;
    e.enddate = n.enddate;
    e.tps_ = 11;
    out << std::move(e);
  }
}

void gatherSchedule(const ContractSources& s, const CardProfile& p, EventStream& out) {
  if (p.penaltyCancellation) {
    // Holds the last qualifying row in stored order, not the one with the latest due date. At most
    // one cancellation is made, however many year ends qualify, and it borrows that row's names,
    // rates and class.
    const ScheduleRow* last = nullptr;
    for (const ScheduleRow& r : s.schedule)
      if (r.stu == QLatin1String("8") && r.duedate.isValid() && r.duedate.year() >= p.penaltyCancellationFirstYear &&
          r.duedate.year() <= p.penaltyCancellationLastYear)
        last = &r;
    if (last) {
      CardEvent e = eventOf(QLatin1Char('C'), s.contract.mindex, last->key);
      e.date = e.paydate = *p.penaltyCancellation;
      e.rcpno = labels::penaltyCancellation;
      e.rate = last->rate_s;
      e.rate_n = last->rate_n;
      e.types = QStringLiteral("0");
      e.tps = int(last->tps);
      out << std::move(e);
    }
  }
  for (const ScheduleRow& r : s.schedule) {
    if (r.stu.isEmpty())
      continue;
    // The first character of stu becomes the event code directly, which is why a row with an empty
    // stu has to be skipped before this.
    CardEvent e = eventOf(r.stu.at(0), s.contract.mindex, r.key);
    e.date = e.paydate = r.duedate;
    e.rcpno = r.rcpno;
    e.dueamount = r.dueamount;
    e.payrec = r.payrec;
    e.rate = r.rate_s;
    e.rate_n = r.rate_n;
    e.rate_nc = r.rate_nc;
    e.types = QStringLiteral("0");
    e.tps = int(r.tps);
    out << std::move(e);
  }
}

// The two cutoffs differ only on the as-of day itself: a document of that day passes
// OnOrBeforeAsOf and fails the other.
bool within(const QDate& date, const RunDates& dates, ReceiptCutoff cutoff) {
  return cutoff == ReceiptCutoff::OnOrBeforeAsOf ? date <= dates.asOf : date < dates.asOf;
}

bool counts(const DocumentRow& d, const RunDates& dates, const CardProfile& p) { return within(d.date, dates, p.receipts); }

// Debt set-ups, payments and extra-interest documents, and the as-of marker.
// An adjustment document's amounts split by sign: what it establishes (its
// negative parts) as the balances it brings, what it settles (its positive
// parts) as paid.
void splitBySign(const DocumentRow& d, CardEvent& e) {
  // A document with pay -1000 and intr 200 brings a principal balance of 1000 and counts 200 as
  // paid interest, so payrec and payment become -200.
  e.bcapital = d.pay < Zero ? -d.pay : Zero;
  e.binterest = d.intr < Zero ? -d.intr : Zero;
  e.bcharge = d.charge < Zero ? -d.charge : Zero;
  e.pcapital = d.pay < Zero ? Zero : d.pay;
  e.pinterest = d.intr < Zero ? Zero : d.intr;
  e.pcharge = d.charge < Zero ? Zero : d.charge;
  e.payrec = e.payment = -(e.pcapital + e.pinterest);
  e.paycharge = -e.pcharge;
}

// One opening per court-order or conversion document, and the receipt of
// what a conversion settles.
void gatherAdjustmentOpenings(const ContractSources& s, const RunDates& dates, const CardProfile& p, EventStream& out) {
  for (const DocumentRow& d : s.documents) {
    if (!counts(d, dates, p))
      continue;
    const bool court = d.rcpno.startsWith(labels::courtOrder), zov = d.rcpno.startsWith(labels::conversion);
    if (!court && !zov)
      continue;
    CardEvent e = documentEvent(QLatin1Char('0'), s.contract.mindex, d);
    // A court order keeps its own label on the opening, while a conversion is relabelled as a debt
    // set-up; its original label survives only on the receipt made below.
    e.rcpno = court ? d.rcpno : labels::debtSetUp;
    splitBySign(d, e);
    // Copied, not moved, because the event is read again for the receipt.
    out << e;
    // An opening applies no payment: without this receipt what the
    // conversion settles would be lost.
    if (zov && (e.pcapital > Zero || e.pinterest > Zero || e.pcharge > Zero)) {
      CardEvent paid = e;
      paid.mid = QLatin1Char('6');
      paid.rcpno = d.rcpno;
      // The opening has already brought these balances; leaving them on the receipt would carry
      // the same debt twice.
      paid.bcapital = paid.binterest = paid.bcharge = Zero;
      out << std::move(paid);
    }
  }
}

// Goes through the documents in separate passes: debt set-ups, then payments, then reductions
// after the marker. When adjustmentDocumentOpenings is on, gatherAdjustmentOpenings takes over the
// court-order and conversion documents and the first pass makes nothing.
void gatherDocuments(const ContractSources& s, const RunDates& dates, const CardProfile& p, EventStream& out) {
  const QString& mindex = s.contract.mindex;
  if (p.adjustmentDocumentOpenings)
    gatherAdjustmentOpenings(s, dates, p, out);
  for (const DocumentRow& d : s.documents) {
    if (p.adjustmentDocumentOpenings || !counts(d, dates, p))
      continue;
    const bool court = d.rcpno.startsWith(labels::courtOrder), zov = d.rcpno.startsWith(labels::conversion);
    // Only a negative principal or interest makes a set-up here; a negative penalty alone does
    // not.
    if (!((court || zov) && (d.pay < Zero || d.intr < Zero)))
      continue;
    QString label = d.rcpno;
    // Court orders, and conversions with negative principal, become debt set-ups. A conversion
    // with zero principal is here for its negative interest and gets the bare conversion label.
    // One with positive principal keeps its stored label.
    if (court || (zov && d.pay < Zero))
      label = labels::debtSetUp;
    else if (zov && d.pay.isZero())
      label = labels::conversion;
    // The event code follows the label chosen above, not the stored one. The set-up label ends in
    // a space, so it is trimmed to match documents written without it.
    const QChar mid = label.startsWith(labels::debtSetUp.trimmed())                   ? QLatin1Char('0')
                      : p.conversionInterestSetUp && label.startsWith(labels::conversion) ? QLatin1Char('1')
                                                                                   : QLatin1Char('6');
    CardEvent e = documentEvent(mid, mindex, d);
    e.rcpno = label;
    splitBySign(d, e);
    out << std::move(e);
  }
  for (const DocumentRow& d : s.documents) {
    if (!counts(d, dates, p))
      continue;
    const bool court = d.rcpno.startsWith(labels::courtOrder), zov = d.rcpno.startsWith(labels::conversion);
    // Reduction documents are left out here unless the profile treats them as receipts; the last
    // loop picks them up, so each takes only one of the two ways.
    const bool plain = !court && !zov && (p.reductionsAsReceipts || !d.rcpno.startsWith(labels::reduction));
    if (!plain && !(p.courtClearings && !p.adjustmentDocumentOpenings && (court || zov) && (d.pay > Zero || d.intr > Zero)))
      continue;
    // Court clearings, and documents labelled as set-ups, open the card anew.
    const QChar mid = (court || d.rcpno.startsWith(labels::debtSetUp.trimmed())) ? QLatin1Char('0')
                      : !p.reductionsAsReceipts && d.rcpno.startsWith(labels::adjustment2) ? QLatin1Char('B')
                                                                                : QLatin1Char('6');
    out << documentPayment(mid, mindex, d, p);
  }
  gatherMarkers(s, p.markerDating == MarkerDating::AsOf ? dates.asOf : dates.monthEnd, p.markerTps, out);
  for (const DocumentRow& d : s.documents) {
    // Reductions have their own cutoff, so a profile can count one dated on the as-of day while it
    // excludes receipts of that day.
    if (p.reductionsAsReceipts || !within(d.date, dates, p.reductions) || !d.rcpno.startsWith(labels::reduction))
      continue;
    CardEvent e = documentEvent(QLatin1Char('A'), mindex, d);
    // Signs are turned round: a stored pay of -500 becomes a paid principal of 500, with payrec
    // -500, payment 500 and paid 0.
    e.pay = -d.pay;
    e.intr = -d.intr;
    e.paid = d.pay > Zero ? d.pay : Zero;
    e.pcapital = -d.pay;
    e.pinterest = -d.intr;
    e.payrec = d.pay + d.intr;
    e.payment = -(d.pay + d.intr);
    out << std::move(e);
  }
}

// An opening that sets a contract's balances: a loan_set opening ("S") or a
// court-order opening of loan_set0 (a debt set-up "0").
CardEvent balanceOpening(QChar mid, const ContractRow& c, const SourceKey& key, const QDate& date, const QString& label,
                         const Decimal& capital, const Decimal& interest, const Decimal& charge) {
  CardEvent e = eventOf(mid, c.mindex, key);
  e.date = e.paydate = date;
  e.rcpno = label;
  e.bcapital = capital;
  e.binterest = interest;
  e.bcharge = charge;
  e.rate = e.rate_n = c.rate;
  e.types = QStringLiteral("0");
  return e;
}

void gatherOpeningBalances(const ContractSources& s, const CardProfile& p, EventStream& out) {
  const ContractRow& c = s.contract;
  if (c.stu == 1)
    for (const CourtOpeningRow& o : s.courtOpenings)
      out << balanceOpening(QLatin1Char('0'), c, c.key, o.date, labels::debtSetUp, o.capital, o.interest, o.charge);
  // The validity test is needed because an invalid QDate compares as earlier than any valid one
  // and would pass the comparison.
  if (!c.rentdate.isValid() || !(c.rentdate < p.setOpeningDate))
    return;
  for (const OpeningBalanceRow& b : s.openingBalances)
    out << balanceOpening(QLatin1Char('S'), c, p.contractRowNames ? c.key : b.key, p.setOpeningDate,
                          labels::setBalances, b.capital, b.interest, b.charge);
}

} // namespace

// The rounding affects this text only; the event's amount columns keep the stored value.
QString amountRemark(const Decimal& amount) {
  return QLatin1Char('#') + amount.toString(2, Round::HalfAwayFromZero) + QStringLiteral("บาท");
}

QString rateRemark(const Decimal& rate) {
  return QLatin1Char('#') + rate.toString(2, Round::HalfAwayFromZero) + QLatin1Char('%');
}

CardEvent documentPayment(QChar mid, const QString& mindex, const DocumentRow& d, const CardProfile& p) {
  CardEvent e = documentEvent(mid, mindex, d);
  const bool otherMoney = p.potherFromFiscalYear && common::byear(d.date) >= *p.potherFromFiscalYear;
  // Penalty money is not part of this sum. With pay 800, intr 200 and pother 50 it is 1050 when
  // other money counts and 1000 when it does not.
  const Decimal money = d.pay + d.intr + (otherMoney ? d.pother : Zero);
  e.pcapital = d.pay;
  e.pinterest = d.intr;
  e.pcharge = d.charge;
  e.payrec = -money;
  // payrec keeps the sign information and payment does not: money of -300 gives payrec 300 but
  // payment -300, so payment is never positive.
  e.payment = -money.abs();
  e.paycharge = -d.charge;
  if (p.negativePrincipalPaid && d.pay < Zero)
    e.paid = -d.pay;
  // A negative principal is no money received, so the principal and money columns are cleared. For
  // a reduction document it returns as interest to set up: pay -700 gives binterest 700. The
  // interest and penalty columns stay as they were.
  if (p.reductionsAsReceipts && !p.receiptAmountsAsStored && d.pay < Zero) {
    e.pcapital = Zero;
    e.payrec = e.payment = Zero;
    if (d.rcpno.startsWith(labels::reduction))
      e.binterest = -d.pay;
  }
  return e;
}

EventStream gatherContractEvents(const ContractSources& sources, const RunDates& dates, const CardProfile& profile) {
  EventStream all;
  // An estimate that only saves reallocations; conditions count twice because a temporary rate
  // yields a start and an end event.
  all.reserve(sources.schedule.size() + sources.documents.size() + sources.conditions.size() * 2 +
              sources.disbursements.size() + 8);
  gatherOpenings(sources, profile, all);
  gatherAmountConditions(sources, profile, all);
  gatherInterestRateChanges(sources, profile, all);
  gatherCommitteeCuts(sources, profile, all);
  gatherRateEnds(sources, profile, all);
  gatherPenaltyRateChanges(sources, profile, all);
  gatherSchedule(sources, profile, all);
  gatherDocuments(sources, dates, profile, all);
  gatherOpeningBalances(sources, profile, all);

  return keptEvents(all, dates.asOf, sources.contract.mindex);
}

EventStream keptEvents(EventStream& all, const QDate& asOf, const QString& mindex) {
  // Every event carries the contract's key: one trimmed text serves them all.
  const QString key = mindex.trimmed();
  // Kept in place: an event that stays where it is is not moved.
  CardEvent* const events = all.data();
  qsizetype kept = 0;
  for (qsizetype i = 0; i < all.size(); ++i) {
    CardEvent& e = events[i];
    if (!e.date.isValid() || e.date > asOf)
      continue;
    // Sharing one text is more than a saving of memory: orderEvents compares the data pointers
    // first and skips the character comparison when they are equal.
    if (!e.mindex.isSharedWith(key) || e.mindex.size() != key.size())
      e.mindex = key;
    // Must be read before the event is moved to its new place, which leaves the label here in an
    // unspecified state.
    e.mid1 = thirdCodePoint(e.rcpno);
    // Numbers the kept events without gaps: if the second of three is dropped, the third gets
    // source 1.
    e.source = int(kept);
    if (i != kept)
      events[kept] = std::move(e);
    ++kept;
  }
  // Cuts off the tail, which holds dropped or already moved events.
  all.resize(kept);
  return std::move(all);
}

// Counts a surrogate pair as one character. A label with fewer than three gives 0, which sorts
// before every real character: "ปป" yields 0 and "ป2." yields the full stop.
char32_t thirdCodePoint(const QString& label) {
  int n = 0;
  for (qsizetype i = 0; i < label.size(); ++i) {
    char32_t c = label.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < label.size() && label.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(label.at(i), label.at(i + 1));
      ++i;
    }
    if (++n == 3)
      return c;
  }
  return 0;
}

} // namespace ledger
