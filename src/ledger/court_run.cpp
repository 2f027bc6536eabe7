#include "ledger/court_run.h"

#include "ledger/accrual.h"
#include "ledger/allocation.h"
#include "ledger/event_builder.h"
#include "ledger/event_order.h"
#include "ledger/extended_profile.h"
#include "ledger/replay.h"

#include <algorithm>
#include <vector>

namespace ledger {

using common::Decimal;
using common::Round;

namespace {

const Decimal Zero;
const QString CourtCode = QStringLiteral("08");
// The event code "51" (end of a penalty-rate period) in the one-character
// code of a stream event; courtEventCode() writes it out.
const QChar PenaltyPeriodEnd(char16_t(0xE051));
const QString PenaltyPeriodEndCode = QStringLiteral("51");

Decimal positive(const Decimal& d) { return d > Zero ? d : Zero; }
Decimal negativePart(const Decimal& d) { return d < Zero ? -d : Zero; }
Decimal smaller(const Decimal& a, const Decimal& b) { return a < b ? a : b; }

// The court-order opening, or the disbursements of a contract without one.
void gatherContractSide(const ContractSources& s, EventStream& out) {
  const ContractRow& c = s.contract;
  if (c.stu == 1) {
    // The judgement amounts of the opening are the contract's bcapital and
    // binterest again, so the replay takes them from bcapital and binterest.
    out << courtOrderOpening(c);
    return;
  }
  for (const DisbursementRow& d : s.disbursements)
    out << disbursementEvent(c, d);
}

CardEvent conditionEvent(QChar mid, const QString& mindex, const ConditionRow& r) {
  CardEvent e = eventOf(mid, mindex, r.key);
  e.rcpno = r.cmdno;
  e.cmddate = e.paydate = r.cmddate;
  e.startdate = r.startdate;
  e.types = r.types;
  e.rate_n = r.rate_n;
  e.rate_nc = r.rate_nc;
  e.tps_ = int(r.tps_);
  e.tps = int(r.tps);
  return e;
}

void gatherConditions(const ContractSources& s, EventStream& out) {
  const QString& mindex = s.contract.mindex;
  for (const ConditionRow& r : s.conditions) {
    if (isOneOf(r.types, QLatin1StringView("12346789MNOPRST"))) {
      CardEvent e = conditionEvent(QLatin1Char('2'), mindex, r);
      e.date = r.startdate;
      e.enddate = r.startdate;
      e.remarks = amountRemark(r.amount);
      e.payrec = r.amount;
      if (isOneOf(r.types, QLatin1StringView("1M")))
        e.payment = e.dcapital = e.pcapital = r.amount;
      if (isOneOf(r.types, QLatin1StringView("234NOP")))
        e.pinterest = r.amount;
      if (r.types == QLatin1String("9"))
        e.pcharge = r.amount;
      e.paycharge = r.rate;
      e.mcapital = r.mcapital;
      e.minterest = r.minterest;
      e.mcharge = r.mcharge;
      e.rate = r.rate_s;
      out << e;
      continue;
    }
    const bool interestRate = isOneOf(r.types, QLatin1StringView("5Q"));
    const bool penaltyRate = isOneOf(r.types, QLatin1StringView("AU"));
    if (!interestRate && !penaltyRate)
      continue;
    const bool ended = r.enddate.isValid();
    // A change at the start: every "5" and "A", and a "Q" or "U" without end.
    if (r.types == QLatin1String("5") || r.types == QLatin1String("A") || !ended) {
      CardEvent e = conditionEvent(interestRate ? QLatin1Char('4') : QLatin1Char('5'), mindex, r);
      e.date = r.date;
      e.enddate = ended ? r.enddate : OpenEnd;
      e.remarks = rateRemark(r.rate);
      e.rate = r.rate_s;
      e.rate_o = r.rate;
      if (interestRate) {
        e.mcapital = r.mcapital;
        e.minterest = r.minterest;
        e.mcharge = r.mcharge;
      }
      out << e;
    }
    if (ended) {
      CardEvent e = conditionEvent(interestRate ? QLatin1Char('3') : PenaltyPeriodEnd, mindex, r);
      e.date = e.enddate = r.enddate.addDays(1);
      e.remarks = rateRemark(r.rate);
      if (interestRate) {
        e.rate = e.rate_o = r.rate_s;
        e.rate_n = r.rate;
        e.mcapital = r.mcapital;
        e.minterest = r.minterest;
        e.mcharge = r.mcharge;
      } else {
        e.rate = r.rate_s;
        e.rate_o = r.rate;
        e.rate_c = r.rate_c;
        e.rate_nc = Zero;
      }
      out << e;
    }
  }
}

void gatherDocuments(const ContractSources& s, EventStream& out) {
  const QString& mindex = s.contract.mindex;
  for (const DocumentRow& d : s.documents) {
    const bool court = d.rcpno.startsWith(labels::courtOrder);
    const bool zov = d.rcpno.startsWith(labels::conversion);
    const bool reduces = d.pay > Zero || d.intr > Zero || d.charge > Zero;
    // A conversion document's positive parts are a payment: as an opening
    // they would set up nothing and the reduction would be lost.
    if (zov && reduces) {
      CardEvent e = documentEvent(QLatin1Char('6'), mindex, d);
      e.pay = e.pcapital = positive(d.pay);
      e.intr = e.pinterest = positive(d.intr);
      e.pcharge = positive(d.charge);
      e.payment = e.payrec = -(positive(d.pay) + positive(d.intr));
      e.paycharge = -positive(d.charge);
      out << e;
    }
    const bool setsUp = d.pay < Zero || d.intr < Zero || d.charge < Zero;
    if (zov && reduces && !setsUp)
      continue;
    if (court || zov) {
      CardEvent e = documentEvent(QLatin1Char('0'), mindex, d);
      if (zov) {
        e.rcpno = labels::debtSetUp;
        e.bcapital = negativePart(d.pay);
        e.binterest = negativePart(d.intr);
        e.bcharge = negativePart(d.charge);
        out << e;
        continue;
      }
      e.pay = e.pcapital = positive(d.pay);
      e.intr = e.pinterest = positive(d.intr);
      e.pcharge = positive(d.charge);
      e.bcapital = negativePart(d.pay);
      e.binterest = negativePart(d.intr);
      e.bcharge = negativePart(d.charge);
      e.payment = e.payrec = -(positive(d.pay) + positive(d.intr));
      e.paycharge = -positive(d.charge);
      out << e;
      continue;
    }
    const QChar mid = d.rcpno.startsWith(labels::debtSetUp.trimmed()) ? QLatin1Char('0') : QLatin1Char('6');
    CardEvent e = documentEvent(mid, mindex, d);
    e.pay = e.pcapital = d.pay;
    e.intr = e.pinterest = d.intr;
    e.pcharge = d.charge;
    e.payment = -(d.pay + d.intr).abs();
    e.payrec = -(d.pay + d.intr);
    e.paycharge = -d.charge;
    e.paid = negativePart(d.pay);
    out << e;
  }
}

// Instalments and fiscal-year ends, one event per due date and kind with the
// values of the last row in stored order; the penalty cancellation of 1994
// for the year ends of 1983 to 1993.
void gatherSchedule(const ContractSources& s, const RunDates& dates, EventStream& out) {
  const QString& mindex = s.contract.mindex;
  QList<const ScheduleRow*> dues;       // last row per (due date, kind), in first-seen order
  QList<const ScheduleRow*> cancelling; // last row per cancellation date
  auto keepLast = [](QList<const ScheduleRow*>& list, const ScheduleRow& r, auto same) {
    for (const ScheduleRow*& kept : list)
      if (same(*kept)) {
        kept = &r;
        return;
      }
    list << &r;
  };
  for (const ScheduleRow& r : s.schedule) {
    if (r.stu != QLatin1String("7") && r.stu != QLatin1String("8"))
      continue;
    if (r.duedate.isValid() && r.duedate <= dates.asOf)
      keepLast(dues, r, [&](const ScheduleRow& k) { return k.duedate == r.duedate && k.stu == r.stu; });
    if (r.stu == QLatin1String("8") && r.duedate.isValid() && r.duedate.year() >= 1983 && r.duedate.year() <= 1993)
      keepLast(cancelling, r, [&](const ScheduleRow& k) {
        return k.duedate.month() == r.duedate.month() && k.duedate.day() == r.duedate.day();
      });
  }
  for (const ScheduleRow* r : dues) {
    CardEvent e = eventOf(r->stu.at(0), mindex, r->key);
    e.date = e.paydate = r->duedate;
    e.rcpno = r->rcpno;
    e.payrec = r->payrec;
    e.dueamount = r->dueamount;
    e.rate = r->rate_s;
    e.rate_n = r->rate_n;
    e.rate_nc = r->rate_nc;
    e.types = QStringLiteral("0");
    e.tps = int(r->tps);
    out << e;
  }
  for (const ScheduleRow* r : cancelling) {
    CardEvent e = eventOf(QLatin1Char('C'), mindex, r->key);
    e.date = e.paydate = QDate(1994, r->duedate.month(), r->duedate.day());
    e.rcpno = labels::penaltyCancellation;
    e.rate = r->rate_s;
    e.rate_n = r->rate_n;
    e.types = QStringLiteral("0");
    e.tps = int(r->tps);
    out << e;
  }
}

void gatherOpeningBalances(const ContractSources& s, EventStream& out) {
  const ContractRow& c = s.contract;
  if (!c.rentdate.isValid() || !(c.rentdate < QDate(1989, 9, 30)))
    return;
  for (const OpeningBalanceRow& r : s.openingBalances) {
    CardEvent e = eventOf(QLatin1Char('S'), c.mindex, r.key);
    e.date = e.paydate = QDate(1989, 9, 30);
    e.rcpno = labels::setBalances;
    e.bcapital = r.capital;
    e.binterest = r.interest;
    e.bcharge = r.charge;
    e.rate = e.rate_n = c.rate;
    e.types = QStringLiteral("0");
    out << e;
  }
}

EventStream gatherCourtEvents(const ContractSources& s, const RunDates& dates, const CardProfile&) {
  if (s.contract.code != CourtCode)
    return {};
  EventStream all;
  gatherContractSide(s, all);
  gatherConditions(s, all);
  gatherDocuments(s, all);
  gatherMarkers(s, dates.asOf, 7, all);
  gatherSchedule(s, dates, all);
  gatherOpeningBalances(s, all);
  return keptEvents(all, dates.asOf, s.contract.mindex);
}

// The state of the court replay: the contract card run's values (whose
// names the rules share) and the court-only ones. Amounts in baht.
struct CourtState : ReplayState {
  Decimal mbinterest1;   // interest since the opening, less what was applied of it
  Decimal mdinterest1;   // the same due at the event
  Decimal mspinterest1;  // interest since the opening applied (msinterest1 is charged)
  Decimal mpinterest1;   // interest since the opening applied by the event
  Decimal mbjcapital;    // judgement principal owed
  Decimal mbjinterest;   // judgement interest owed
  Decimal mdjcapital;    // the same at the event, before its effect
  Decimal mdjinterest;
  Decimal mpjcapital;    // judgement principal applied by the event
  Decimal mpjinterest;   // judgement interest applied by the event
  Decimal mpint_01;      // interest since the opening unpaid at the last fiscal-year end
  Decimal mspcharge;     // penalty applied since the opening
  Decimal mptotal1;      // sub-debt of a split, for its one interval
};

// The accrual up to the event's date at the rates in force before it; with
// a split, `splitAmount` accrues at `splitRate` and the rest at the running
// rate, each rounded apart. Balances are left to the step.
void accrueCourt(CourtState& s, const CardEvent& e, const Decimal* splitAmount = nullptr) {
  s.mdate1 = e.date;
  s.mdcapital = s.mbcapital;
  s.mdjcapital = s.mbjcapital;
  s.mdjinterest = s.mbjinterest;
  s.mdinterest1 = s.mbinterest1;
  const qint64 days = intervalDays(s);
  s.mcinterest = splitAmount ? intervalInterest(*splitAmount, days, e.rate) +
                                   intervalInterest(s.mdcapital - *splitAmount, days, s.mrate_n)
                             : intervalInterest(s.mdcapital, days, s.mrate_n);
  s.mccharge = intervalPenalty(s.mcredit, days, s.mrate_nc);
  s.msinterest += s.mcinterest;
  s.msinterest1 += s.mcinterest;
  s.mdinterest = s.mbinterest + s.mcinterest;
  s.mdinterest1 = s.mbinterest1 + s.mcinterest;
  s.mdcharge = s.mbcharge + s.mccharge;
}

// The interval's interest and penalty added to the balances, nothing applied.
void carryAccrual(CourtState& s) {
  s.mbinterest += s.mcinterest;
  s.mbinterest1 += s.mcinterest;
  s.mbcharge += s.mccharge;
}

QString conditionRemark(const char* tag, const CardEvent& e) {
  return QString::fromLatin1(tag) + e.remarks.mid(1, 15);
}

void opening(const CardEvent& e, CourtState& s) {
  s.mdate = s.mdate1 = e.date;
  s.mcinterest = Zero;
  s.mrate_n = e.rate;
  s.mrate_nc = e.rate_c;
  for (Decimal* v : {&s.mcredit, &s.munpaid, &s.munpaid0, &s.munpaid1, &s.mbcredit, &s.mbcredit0, &s.mdueamount,
                     &s.mdueamount1, &s.mdcapital, &s.mdinterest, &s.mdcharge, &s.mdinterest1, &s.mdjcapital,
                     &s.mdjinterest, &s.mptotal, &s.mpcapital, &s.mpinterest, &s.mpinterest1, &s.mpjcapital,
                     &s.mpjinterest, &s.mpcharge, &s.mscapital, &s.macapital, &s.mbinterest1, &s.mspinterest,
                     &s.mspinterest1, &s.mspcharge, &s.mp_pay, &s.mp_intr, &s.mp_charge, &s.mzuk_amt1, &s.mzuk_amt2,
                     &s.mzuk_amt3, &s.mpint_0, &s.mpint_00, &s.mpint_01, &s.mpint_1, &s.mpint_2, &s.muintr_01,
                     &s.mpcap0, &s.mpcap_01, &s.mpintr_01, &s.mpintr_02, &s.mptotal_01})
    *v = Zero;
  const bool setUp = e.rcpno.startsWith(labels::debtSetUp.trimmed());
  if (setUp) {
    s.mbcapital += e.bcapital;
    s.mbinterest += e.binterest;
    s.mbcharge += e.bcharge;
    s.msinterest += e.binterest;
  } else {
    s.mbcapital = s.mbjcapital = e.bcapital;
    s.mbinterest = s.mbjinterest = e.binterest;
    s.mbcharge = e.bcharge;
    s.msinterest = e.binterest;
    s.msinterest1 = Zero;
  }
  if (setUp || e.rcpno.startsWith(labels::courtOrder)) {
    s.mj_capital = e.bcapital;
    s.mj_interest = e.binterest;
    s.mj_charge = e.bcharge;
  }
  s.mremarks = e.remarks;
}

void disbursement(const CardEvent& e, CourtState& s) {
  accrueCourt(s, e);
  s.mbcapital += e.paid;
  carryAccrual(s);
  s.mptotal = Zero;
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
}

void setBalances(const CardEvent& e, CourtState& s, const CardProfile& p) {
  static const EventHandler contractStep = contractHandler(Handling::SetBalances);
  contractStep(e, s, p);
  // The row shows no interval and the other two tracks as they stand.
  s.mdate1 = e.date;
  s.mcinterest = Zero;
  s.mdinterest1 = s.mbinterest1;
  s.mdjcapital = s.mbjcapital;
  s.mdjinterest = s.mbjinterest;
  s.mptotal = Zero;
}

void penaltyCancellation(const CardEvent& e, CourtState& s) {
  s.mrate_nc = Zero;
  accrueCourt(s, e);
  carryAccrual(s);
  s.mpcharge = e.pcharge;
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
}

void principalReduction(const CardEvent& e, CourtState& s) {
  const Decimal y = s.mptotal = e.pcapital;
  s.mdueamount = s.mdueamount1 = Zero;
  accrueCourt(s, e);
  if (!(y < s.mdcapital)) {
    s.mpcapital = s.mdcapital;
    s.mzuk_amt1 = y - s.mdcapital;
  } else {
    s.mpcapital = y;
  }
  s.mpjcapital = !(y < s.mdjcapital) ? s.mdjcapital : y;
  carryAccrual(s);
  s.mbcapital -= s.mpcapital;
  s.mbjcapital -= s.mpjcapital;
  s.mk_capital = s.mpcapital;
  s.mp_pay += s.mpcapital;
  s.mremarks = conditionRemark("#1: ", e);
}

// The interest-since-opening and judgement parts of a reduction y > 0: the
// unpaid interest since the opening first, the rest to the judgement
// interest and, where `intoPrincipal`, then to the judgement principal.
void judgementParts(const Decimal& y, CourtState& s, bool intoPrincipal) {
  const Decimal o1 = s.msinterest1 - s.mspinterest1;
  if (!(y > o1)) {
    s.mpinterest1 = y;
    return;
  }
  s.mpinterest1 = o1;
  const Decimal rest = y - o1;
  if (!(rest > s.mdjinterest)) {
    s.mpjinterest = rest;
    return;
  }
  s.mpjinterest = s.mdjinterest;
  if (intoPrincipal)
    s.mpjcapital = smaller(rest - s.mdjinterest, s.mdjcapital);
}

void interestReduction(const CardEvent& e, CourtState& s) {
  const Decimal y = s.mptotal = e.minterest;
  accrueCourt(s, e);
  const Decimal o = s.msinterest - s.mspinterest;
  if (y > Zero && y > s.mdjinterest + o) {
    s.mpinterest = o;
    s.mzuk_amt2 = y - o;
  } else {
    s.mpinterest = y;
  }
  s.mpcapital = Zero;
  if (y > Zero)
    judgementParts(y, s, false);
  s.mk_interest = s.mpinterest;
  s.mbinterest += s.mcinterest - s.mpinterest;
  s.mbinterest1 += s.mcinterest - s.mpinterest1;
  s.mbcharge += s.mccharge;
  s.mbjinterest -= s.mpjinterest;
  s.mspinterest += s.mpinterest;
  s.mspinterest1 += s.mpinterest1;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = QStringLiteral("#2: ") + s.mpinterest.toString(2, Round::HalfAwayFromZero) + QStringLiteral("บาท");
}

void interestToPrincipal(const CardEvent& e, CourtState& s) {
  const Decimal y = s.mptotal = e.pcapital + e.pinterest;
  s.mpcapital = e.pcapital;
  accrueCourt(s, e);
  carryAccrual(s);
  if (y > Zero) {
    const Decimal o = s.msinterest - s.mspinterest;
    if (y > o) {
      s.mpinterest = o;
      s.mpcapital = y - o;
    } else {
      s.mpinterest = y;
      s.mpcapital = Zero;
    }
    judgementParts(y, s, true);
  }
  s.mspinterest += s.mpinterest;
  s.mspinterest1 += s.mpinterest1;
  s.mp_pay += s.mpcapital;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = conditionRemark("#3: ", e);
}

void continuingReduction(const CardEvent& e, CourtState& s) {
  const Decimal y = s.mptotal = e.pcapital + e.pinterest;
  accrueCourt(s, e);
  const Decimal o = s.msinterest - s.mspinterest;
  s.mpinterest = !(y > Zero) ? Zero : y > s.mdjinterest + o ? o : y;
  s.mpcapital = Zero;
  s.mbinterest += s.mcinterest - s.mpinterest;
  s.mbinterest1 += s.mcinterest;
  s.mbcharge += s.mccharge;
  s.mspinterest += s.mpinterest;
  s.mpcharge = e.pcharge;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = conditionRemark("#4: ", e);
}

// Rate changes, merges, capitalisations and dues: the interval accrues and
// nothing moves; the row shows the event's penalty amount as applied.
void accrueOnly(const CardEvent& e, CourtState& s, const QString& remarks) {
  accrueCourt(s, e);
  carryAccrual(s);
  s.mptotal = Zero;
  s.mpcharge = e.pcharge;
  s.mp_charge += e.pcharge;
  s.mremarks = remarks;
}

void split(const CardEvent& e, CourtState& s) {
  s.mptotal = Zero;
  s.mptotal1 = e.pcapital;
  accrueCourt(s, e, &s.mptotal1);
  carryAccrual(s);
  s.mpcharge = e.pcharge;
  s.mp_charge += e.pcharge;
  s.mremarks = conditionRemark("#6: ", e);
}

void penaltyReduction(const CardEvent& e, CourtState& s) {
  const Decimal y = s.mptotal = e.pcharge;
  accrueCourt(s, e);
  if (y > s.mdcharge) {
    s.mpcharge = s.mdcharge;
    s.mzuk_amt3 = y - s.mdcharge;
  } else {
    s.mpcharge = y;
  }
  s.mbinterest += s.mcinterest;
  s.mbinterest1 += s.mcinterest;
  s.mbcharge += s.mccharge - s.mpcharge;
  s.mk_charge = s.mpcharge;
  s.mspcharge += s.mpcharge;
  s.mp_charge += y;
  s.mremarks = conditionRemark("#9: ", e);
}

void yearEnd(const CardEvent& e, CourtState& s) {
  accrueCourt(s, e);
  carryAccrual(s);
  s.mptotal = Zero;
  s.mpint_00 = s.msinterest - s.mspinterest;
  s.mpint_0 = s.mpint_01 = s.msinterest1 - s.mspinterest1;
  s.mremarks = e.remarks;
}

// The start of a payment-like event: its amount and penalty money, the
// accrual, and the principal and interest of the contractual track; with
// `widerThreshold` (the events no other step takes) cash up to the unpaid
// interest plus the judgement interest all goes to interest.
Decimal startPayment(const CardEvent& e, CourtState& s, bool widerThreshold) {
  const Decimal r = s.mptotal = e.payment.abs();
  s.mpcharge = e.pcharge;
  accrueCourt(s, e);
  const Decimal u = s.msinterest - s.mspinterest;
  const CashSplit cash = splitCash(r, widerThreshold ? s.mdjinterest + u : u, s.mdcapital);
  // An event that brings no money applies nothing, even when more interest
  // was applied than charged (u below zero).
  if (widerThreshold && r > Zero && r > s.mdjinterest + u) {
    // Beyond the wider threshold the interest taken is the unpaid interest.
    s.mpinterest = u;
    s.mpcapital = r - u;
    if (s.mpcapital > s.mdcapital) {
      s.macapital = s.mpcapital - s.mdcapital;
      s.mpcapital = s.mdcapital;
    }
  } else {
    s.mpinterest = cash.interest;
    s.mpcapital = cash.principal;
    if (cash.overpaid > Zero)
      s.macapital = cash.overpaid;
  }
  if (e.rcpno.startsWith(QStringLiteral("ปน."))) {
    s.mc_capital = e.pcapital;
    s.mc_interest = e.pinterest;
    s.mc_charge = e.pcharge;
  }
  s.mbcapital -= s.mpcapital;
  s.mbinterest += s.mcinterest - s.mpinterest;
  // The penalty money pays at most the penalty due, as on every card.
  payPenalty(s, e, PenaltyCap::AtPenaltyDue);
  s.mp_pay += s.mpcapital;
  s.mp_intr += s.mpinterest;
  s.mp_charge += e.pcharge;
  s.mremarks = e.remarks;
  return r;
}

void payment(const CardEvent& e, CourtState& s) {
  const Decimal r = startPayment(e, s, false);
  const Decimal u = s.msinterest - s.mspinterest;
  if (r > Zero)
    judgementParts(r, s, true);
  s.mbinterest1 += s.mcinterest - s.mpinterest1;
  s.mbjcapital -= s.mpjcapital;
  s.mbjinterest -= s.mpjinterest;
  s.muintr_04 = Zero;
  if (u < s.mpinterest) {
    s.muintr_04 = s.mpinterest - u;
    s.mpcap_01 = s.mpcapital + s.muintr_04;
    s.muintr_01 = Zero;
  } else if (s.muintr_01.isZero() && s.mpcapital > Zero) {
    s.mpcap_01 = s.mpcapital;
  }
  s.mspinterest += s.mpinterest;
  s.mspinterest1 += s.mpinterest1;
  s.mspcharge += s.mpcharge;
}

void other(const CardEvent& e, CourtState& s) {
  startPayment(e, s, true);
  s.mbinterest1 += s.mcinterest;
  s.muintr_04 = Zero;
}

void handle(const CardEvent& e, CourtState& s, const CardProfile& p) {
  s.mprojcode = e.projcode;
  s.mprojname = e.projname;
  switch (e.mid.unicode()) {
  case u'0': return opening(e, s);
  case u'1': return disbursement(e, s);
  case u'S': return setBalances(e, s, p);
  case u'C': return penaltyCancellation(e, s);
  default: break;
  }
  switch (e.tps_) {
  case 1: return principalReduction(e, s);
  case 2: return interestReduction(e, s);
  case 3: return interestToPrincipal(e, s);
  case 4: return continuingReduction(e, s);
  case 5: return accrueOnly(e, s, conditionRemark("#5: ", e));
  case 6: return split(e, s);
  case 7: return accrueOnly(e, s, QStringLiteral("#7:"));
  case 8: return accrueOnly(e, s, QStringLiteral("#8"));
  case 9: return penaltyReduction(e, s);
  default: break;
  }
  switch (e.mid.unicode()) {
  case u'7': return accrueOnly(e, s, e.remarks);
  case u'8': return yearEnd(e, s);
  case u'6': return payment(e, s);
  default: return other(e, s);
  }
}

// The figures every event derives after its step, before its row.
void deriveFigures(const CardEvent& e, CourtState& s) {
  s.muintr_01 += e.minterest - s.mpinterest;
  s.mpintr_01 = s.mpinterest > Zero ? smaller(s.mpinterest, s.mcinterest) : Zero;
  s.mpintr_02 = s.mpinterest > s.mcinterest ? s.mpinterest - s.mcinterest : Zero;
  s.mptotal_01 = s.mpcapital + s.mpinterest + e.minterest;
  if (e.mid == QLatin1Char('7'))
    s.mdueamount += e.payrec;
  s.mdueamount1 = (s.mdueamount1 + s.mpcapital).rounded(2, Round::HalfAwayFromZero);
  s.mcpcapital = s.mpcapital + s.muintr_04;
  if (s.mpint_0 > Zero && !(s.mpinterest1 < s.mpint_0)) {
    s.mpint_1 = s.mpint_0;
    s.mpint_2 = s.mpinterest1 - s.mpint_0;
    s.mpint_0 = Zero;
  } else if (s.mpint_0 > Zero) {
    s.mpint_1 = s.mpinterest1;
    s.mpint_2 = Zero;
    s.mpint_0 -= s.mpinterest1;
  } else {
    s.mpint_1 = Zero;
    s.mpint_2 = s.mpinterest1;
  }
  if (s.mdcapital.isZero())
    s.mcredit = s.munpaid0 = s.munpaid = Zero;
}

Decimal cents(const Decimal& d) { return d.rounded(2, Round::HalfAwayFromZero); }

// The contract card run's row, with the court card's own fields.
void writeCourtRow(const CardEvent& e, const CourtState& s, const CardProfile& p, CardRow& row) {
  contractCardRow(e, s, p, row);
  row.mid = courtEventCode(e);
  row.unpaid1 = s.mbcredit;
  row.pcap01 = Zero;
  row.unpaid2 = row.credit = Zero;
  if (!s.mdcapital.isZero()) {
    const Decimal due = s.mdueamount - s.mdueamount1;
    row.unpaid2 = due < Zero ? Zero : smaller(s.munpaid1, due);
    row.credit = cents(s.mcredit);
  }
  row.dinterest1 = cents(s.mdinterest1);
  row.djcapital = cents(s.mdjcapital);
  row.djinterest = cents(s.mdjinterest);
  row.pinterest1 = s.mpinterest1;
  row.pjcapital = s.mpjcapital;
  row.pjinterest = s.mpjinterest;
  row.pint_01 = s.mpint_01;
  row.bjcapital = cents(s.mbjcapital);
  row.bjinterest = cents(s.mbjinterest);
  row.binterest1 = cents(s.mbinterest1);
  row.sinterest1 = s.msinterest1;
  extendedFields(e, s, row);
  // Overpaid penalty is the penalty applied so far above the penalty
  // balance, once no principal is owed; not each event's own excess.
  row.a_charge = s.mdcapital.isZero() && s.mbcharge < s.mspcharge ? s.mspcharge - s.mbcharge : Zero;
}

// What an event leaves for the next one, after its row.
void carryForward(const CardEvent& e, CourtState& s) {
  if (e.tps_ == 5 && !(s.mrate_n.isZero() && e.types == QLatin1String("0")))
    s.mrate_n = e.rate_o;
  if (e.mid == QLatin1Char('8')) {
    s.mbcredit = s.mbcredit0 = s.mcredit > Zero ? s.mcredit : Zero;
    s.munpaid = s.munpaid0;
    s.mcpcapital = Zero;
    s.mpcap0 = s.mdcapital;
  }
  if (s.mdcapital.isZero()) {
    s.mcredit = s.munpaid0 = s.munpaid = Zero;
  } else {
    s.mcredit = cents(s.mcredit - s.mpcapital);
    s.munpaid0 -= s.mpcapital;
    s.munpaid -= s.mpcapital;
  }
  if (e.mid == QLatin1Char('7')) {
    s.munpaid += e.payrec;
    s.munpaid0 += e.payrec;
    s.mcredit += e.payrec;
    s.munpaid1 = e.payrec;
  }
  const Decimal left = s.mbcredit0 - s.mcpcapital;
  s.mbcredit0 = left > Zero ? left : Zero;
  s.mdate = e.date;
  for (Decimal* v : {&s.mptotal1, &s.mpcapital, &s.mpinterest, &s.mpinterest1, &s.mpjcapital, &s.mpjinterest,
                     &s.mpcharge, &s.mpint_1, &s.mpint_2, &s.mc_capital, &s.mc_interest, &s.mc_charge, &s.mj_capital,
                     &s.mj_interest, &s.mj_charge, &s.mk_capital, &s.mk_interest, &s.mk_charge, &s.mzuk_amt1,
                     &s.mzuk_amt2, &s.mzuk_amt3, &s.macharge, &s.muintr_04})
    *v = Zero;
}

QList<CardRow> replayCourtStream(const EventStream& events, const CardProfile& p) {
  QList<CardRow> rows;
  if (events.isEmpty())
    return rows;
  rows.reserve(events.size());
  CourtState s;
  s.mdate = s.mdate1 = events.first().date;
  s.mremarks = events.first().remarks;
  s.mprojcode = events.first().projcode;
  s.mprojname = events.first().projname;
  for (const CardEvent& e : events) {
    handle(e, s, p);
    deriveFigures(e, s);
    writeCourtRow(e, s, p, rows.emplaceBack());
    carryForward(e, s);
  }
  return rows;
}

} // namespace

QString courtEventCode(const CardEvent& event) {
  return event.mid == PenaltyPeriodEnd ? PenaltyPeriodEndCode : QString(event.mid);
}

void orderCourtEvents(EventStream& events, const CardProfile&) {
  struct Key {
    const CardEvent* event;
    QString code;
    bool marker;
  };
  std::vector<Key> keys;
  keys.reserve(size_t(events.size()));
  for (const CardEvent& e : events)
    keys.push_back({&e, courtEventCode(e), e.mid == QLatin1Char('9')});
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (const int c = compareCodePoints(a.event->mindex, b.event->mindex); c != 0)
      return c < 0;
    if (a.event->date != b.event->date)
      return a.event->date < b.event->date;
    if (a.marker != b.marker)
      return b.marker;
    if (const int c = compareCodePoints(a.code, b.code); c != 0)
      return c < 0;
    return a.event->mid1 < b.event->mid1;
  });
  EventStream ordered;
  ordered.reserve(events.size());
  for (const Key& k : keys)
    ordered << *k.event;
  events = std::move(ordered);
}

CardPrint courtCardPrint(data::Database& db, const QList<CardRow>& card, const QString& key) {
  static const QStringList columns =
      QStringLiteral("remarks a_capital projcode projname rentno date paydate payrec rcpno j_capital principle "
                     "payment payintr paycharge intrpaid chrgpaid unpaid credit dcapital dinterest dinterest1 "
                     "djcapital djinterest dcharge pcapital pinterest pjcapital pjinterest pcharge minterest "
                     "bcapital binterest binterest1 bjcapital bjinterest bcharge p_pay p_intr pint_0 pint_00 "
                     "pint_1 pint_2 p_charge rate rate_n")
          .split(QLatin1Char(' '));
  const QString k = key.trimmed();
  QList<CardRow> rows;
  CardPrint print;
  for (const CardRow& r : card)
    if (r.mindex.trimmed() == k) {
      rows << r;
      print.mprinciple += r.j_capital;
    }
  print.rows = statementRows(db, rows, columns);
  return print;
}

CardProfile courtCardProfile() {
  CardProfile p;
  p.name = QStringLiteral("court");
  p.potherFromFiscalYear.reset();
  p.penaltyCancellation.reset();
  p.duesDrawReliefPool = false;
  p.gather = gatherCourtEvents;
  p.order = orderCourtEvents;
  p.replay = replayCourtStream;
  return p;
}

} // namespace ledger
