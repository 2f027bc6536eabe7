#include "calculator/calculator.h"

#include <algorithm>
#include <map>
#include <memory>

namespace calculator {

namespace {

using common::Round;

const QDate OpenStart(1900, 1, 1);
const QDate OpenEnd(2999, 12, 31);

// A running value at full precision. Every accrual is amount x days x rate /
// 36,500 and 36,500 = 73 x 500, so a value is kept as its multiple of 73, an
// exact decimal: sums of accruals stay exact, and a half satang is rounded as
// a half. Only the accrual on a balance that is itself not yet rounded, and
// the sub-debt share, are cut, at 18 and 12 decimals of that multiple.
class Exact {
public:
  Exact() = default;
  Exact(const Decimal& value) : m_n(value * Per) {} // NOLINT: money enters the state as it is

  [[nodiscard]] static Exact accrued(const Exact& balance, qint64 days, const Decimal& ratePercent) {
    Exact e;
    e.m_n = Decimal::mulDiv(balance.m_n, Decimal(days), ratePercent, Decimal(36500), Decimal::MaxScale,
                            Round::HalfAwayFromZero)
                .normalized();
    return e;
  }
  // this x part / whole, the sub-debt's share of an amount.
  [[nodiscard]] Exact scaled(const Exact& part, const Exact& whole) const {
    Exact e;
    e.m_n = Decimal::mulDiv(m_n, part.m_n, Decimal(1), whole.m_n, 12, Round::HalfAwayFromZero).normalized();
    return e;
  }
  // Two decimals, halves away from zero.
  [[nodiscard]] Decimal money() const { return m_n.divided(Per, 2, Round::HalfAwayFromZero); }

  [[nodiscard]] int sign() const { return m_n.sign(); }
  [[nodiscard]] bool isZero() const { return m_n.isZero(); }
  [[nodiscard]] Exact abs() const { return from(m_n.abs()); }
  Exact operator-() const { return from(-m_n); }
  friend Exact operator+(const Exact& a, const Exact& b) { return from(a.m_n + b.m_n); }
  friend Exact operator-(const Exact& a, const Exact& b) { return from(a.m_n - b.m_n); }
  Exact& operator+=(const Exact& o) { return *this = *this + o; }
  Exact& operator-=(const Exact& o) { return *this = *this - o; }
  friend bool operator==(const Exact& a, const Exact& b) { return a.m_n == b.m_n; }
  friend auto operator<=>(const Exact& a, const Exact& b) { return a.m_n <=> b.m_n; }

private:
  static inline const Decimal Per = Decimal(73);
  static Exact from(const Decimal& n) {
    Exact e;
    e.m_n = n;
    return e;
  }
  Decimal m_n; // 73 times the value
};

Decimal money(const Exact& value) { return value.money(); }

// One boundary of a rate-period list (`intr` for interest, `intr_s` for penalty),
// keyed on its date (`date_r`).
struct Boundary {
  QDate firstDay;          // date_s: the first day of the rate it brings
  Decimal newRate, oldRate; // rate_n, rate_o: percent a year from firstDay, and before it
  QString cmdno;           // the condition's order number
  int kind = 1;            // tps: the kind of the boundary's ledger row (1 or 5)
};
using RateList = std::map<QDate, Boundary>;

RateList openList(const Decimal& contractRate) {
  RateList list;
  list[OpenStart] = {OpenStart, contractRate, Decimal(), QString(), 1};
  list[OpenEnd] = {QDate(3000, 1, 1), Decimal(), contractRate, QString(), 1};
  return list;
}

// A rate condition replaces every boundary inside its period by its own start and end.
void applyRateCondition(RateList& list, const Condition& c, int kind) {
  const QDate start = c.startdate;
  const QDate end = c.enddate.isValid() ? c.enddate : OpenEnd;
  std::erase_if(list, [&](const auto& entry) { return entry.first >= start && entry.first <= end; });
  auto before = list.lower_bound(start);
  const Decimal oldRate = before == list.begin() ? Decimal() : std::prev(before)->second.newRate;
  auto after = list.upper_bound(end);
  const Decimal nextRate = after == list.end() ? c.rate : after->second.oldRate;
  list[start] = {start, c.rate, oldRate, c.cmdno, kind};
  list[end] = {end.addDays(1), nextRate, c.rate, c.cmdno, kind};
}

std::vector<Boundary> closeList(RateList list) {
  list.erase(OpenStart);
  list.erase(OpenEnd);
  std::vector<Boundary> out;
  for (const auto& [key, boundary] : list)
    out.push_back(boundary);
  return out;
}

int fiscalYear(const QDate& date) { return date.month() >= 10 ? date.year() + 1 : date.year(); }

// The row kind and action of a condition code that becomes a condition row; {0, 0} otherwise
// (rate codes change the rate-period lists instead).
std::pair<int, int> conditionKind(const QString& code) {
  if (code.size() != 1)
    return {0, 0};
  const QChar c = code.at(0);
  if (c >= u'1' && c <= u'9' && c != u'5')
    return {1, c.unicode() - u'0'};
  if (c >= u'M' && c <= u'T' && c != u'Q')
    return {5, c.unicode() - u'M' + 1};
  return {0, 0};
}

bool cutCodeHigh(const QString& code) {
  static const QStringList codes{"01", "03", "04", "05", "06", "12", "13", "14"};
  return codes.contains(code.trimmed());
}

// A ledger row as loaded: every field not named is empty or zero.
Row loadedRow(const QDate& date, const QString& rcpno, int kind, int action = 0,
              const Decimal& rate = {}) {
  Row row;
  row.date = date;
  row.rcpno = rcpno;
  row.tps = kind;
  row.tps_ = action;
  row.paycharge = rate;
  return row;
}

// The third character of the number as the order compares it; numbers are blank-padded.
QChar thirdChar(const QString& rcpno) { return rcpno.size() > 2 ? rcpno.at(2) : QChar(u' '); }

// The ledger order: date, row kind, third character of the number; ties keep their order.
void sortLedger(std::vector<Row>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.date != b.date)
      return a.date < b.date;
    if (a.tps != b.tps)
      return a.tps < b.tps;
    return thirdChar(a.rcpno) < thirdChar(b.rcpno);
  });
}

// The running state between events: the main debt, its pools and totals, and in split
// mode the sub-debt (a State of its own whose pools, totals and overdue go unused).
struct State {
  Exact before, intrRelief, chrgRelief, credit;
  Exact dcapital, dinterest, dcharge, pcapital, pinterest, pcharge;
  Exact bcapital, binterest, bcharge;
  Exact pot, penPot, overpaid, overpaidPen;
  Exact intrPool, convPool, penPool;
  Exact zuk1, zuk2, zuk3;
  Decimal rate, rateC;
  QDate lastAccrual;
  std::shared_ptr<State> sub;
  Exact subAmount, subBase; // the sub-debt share is subAmount / subBase
  bool join = false;

  // The sub-debt's share of an amount.
  [[nodiscard]] Exact share(const Exact& amount) const { return amount.scaled(subAmount, subBase); }
};

void accrue(State& s, const QDate& date) {
  const qint64 days = s.lastAccrual.isValid() ? s.lastAccrual.daysTo(date) : 0;
  s.before = s.bcapital;
  s.dcapital = s.bcapital;
  const Exact interest = Exact::accrued(s.bcapital, days, s.rate);
  s.dinterest = s.binterest + (interest.sign() > 0 ? interest : Exact());
  const Exact penalty = Exact::accrued(s.credit, days, s.rateC);
  s.dcharge = s.bcharge + (penalty.sign() > 0 ? penalty : Exact());
  if (s.sub) {
    State& d = *s.sub;
    d.before = d.bcapital;
    d.dcapital = d.bcapital;
    const Exact subInterest = Exact::accrued(d.bcapital, days, d.rate);
    d.dinterest = d.binterest + (subInterest.sign() > 0 ? subInterest : Exact());
    d.dcharge = d.bcharge;
  }
  s.lastAccrual = date;
}

// Draws relief for a due from a pool into a pot; returns the draw.
Exact drawRelief(Exact& source, const Exact& due, Exact& pot) {
  Exact draw;
  if (due > source) {
    draw = source;
    source = Exact();
  } else {
    draw = due;
    source -= due;
  }
  pot += draw;
  return draw;
}

// Applies money against one due; returns the part above the due (zero when it is covered).
Exact applyAgainst(const Exact& due, const Exact& amount, Exact& balance, Exact& paid) {
  balance = due - amount;
  if (balance.sign() >= 0) {
    paid = amount;
    return Exact();
  }
  const Exact excess = -balance;
  paid = due;
  balance = Exact();
  return excess;
}

// Interest first, then principal; money above the principal due goes back into the pot.
void applyMoney(State& s, const Exact& amount) {
  s.bcapital = s.dcapital;
  s.binterest = s.dinterest - amount;
  if (s.binterest.sign() < 0) {
    s.pinterest = s.dinterest;
    const Exact rest = -s.binterest;
    s.binterest = Exact();
    if (const Exact excess = applyAgainst(s.dcapital, rest, s.bcapital, s.pcapital);
        excess.sign() > 0)
      s.pot = excess;
  } else {
    s.pinterest = amount;
    s.pcapital = Exact();
  }
}

// Interest first, then principal, then penalty: the allocation of every event.
void payment(State& s, const Row& row) {
  const bool returned = row.tps == 4 && row.rcpno.startsWith(u"บอ");
  s.intrRelief = Exact();
  s.chrgRelief = Exact();
  Exact& source = row.tps_ == 3 ? s.convPool : s.intrPool;
  s.intrRelief = drawRelief(source, s.dinterest, s.pot);
  s.zuk2 = s.intrRelief;
  if (s.sub) {
    s.sub->intrRelief = drawRelief(s.intrPool, s.sub->dinterest, s.sub->pot);
    s.sub->chrgRelief = Exact();
    s.zuk2 += s.sub->intrRelief;
  }
  if (row.tps_ != 3)
    s.convPool = std::max(Exact(), s.convPool - s.zuk2);
  Exact amount;
  if (returned && s.pot.sign() < 0 && s.overpaid.sign() > 0) {
    amount = Exact();
  } else {
    amount = row.tps_ == 3 ? s.pot - s.intrRelief : s.pot;
    s.pot = Exact();
  }
  applyMoney(s, amount);
  s.chrgRelief = drawRelief(s.penPool, s.dcharge, s.penPot);
  s.zuk3 = s.chrgRelief;
  if (s.sub) {
    s.sub->chrgRelief = drawRelief(s.penPool, s.sub->dcharge, s.sub->penPot);
    s.zuk3 += s.sub->chrgRelief;
  }
  Exact penalty;
  if (returned && s.penPot.sign() < 0 && s.overpaidPen.sign() > 0) {
    penalty = Exact();
  } else {
    penalty = s.penPot;
    s.penPot = Exact();
  }
  if (const Exact excess = applyAgainst(s.dcharge, penalty, s.bcharge, s.pcharge);
      excess.sign() > 0)
    s.penPot = excess;
  if (row.tps != 4) {
    if (penalty.sign() > 0 && s.dcharge.isZero() && s.pcharge.isZero() && s.bcharge.isZero() &&
        s.bcapital <= Exact(Decimal::fromUnits(1, 2)))
      s.penPot = Exact();
    if (s.dcapital.isZero())
      s.credit = Exact();
    else
      s.credit -= s.pcapital;
  }
  s.zuk1 = std::min(s.convPool, s.pcapital);
  s.convPool -= s.zuk1;
  if (!s.sub)
    return;
  State& d = *s.sub;
  const Exact amount2 = d.pot;
  d.pot = Exact();
  applyMoney(d, amount2);
  const Exact penalty2 = d.penPot;
  d.penPot = Exact();
  d.penPot = applyAgainst(d.dcharge, penalty2, d.bcharge, d.pcharge);
  if (d.dcapital.isZero())
    s.credit = Exact();
  else
    s.credit -= d.pcapital;
  const Exact covered = std::min(s.convPool, d.pcapital);
  s.zuk1 += covered;
  s.convPool -= covered;
}

// A debt's running money values: what the rounding points round and a join adds back.
constexpr Exact State::* DebtValues[] = {
    &State::before,   &State::intrRelief, &State::dcapital, &State::dinterest, &State::dcharge,
    &State::pcapital, &State::pinterest,  &State::pcharge,  &State::bcapital,  &State::binterest,
    &State::bcharge,  &State::pot,        &State::penPot};

// The rounding points: the main debt's money values to two decimals.
void roundState(State& s) {
  for (auto field : DebtValues)
    s.*field = money(s.*field);
}

void receipt(State& s, const Row& row) {
  const bool returned = row.rcpno.startsWith(u"บอ");
  const Exact amount = returned ? row.p_pay + row.p_intr : (row.p_pay + row.p_intr).abs();
  const Exact penalty = returned ? row.p_charge : row.p_charge.abs();
  if (s.sub) {
    // Interest due first, main then sub-debt; what remains by the sub-debt share.
    Exact rest = amount;
    for (State* debt : {&s, s.sub.get()}) {
      const Exact taken = rest > debt->dinterest ? debt->dinterest : rest;
      debt->pot += taken;
      rest -= taken;
    }
    s.sub->pot += s.share(rest);
    s.pot += rest - s.share(rest);
    s.sub->penPot += s.share(penalty);
    s.penPot += penalty - s.share(penalty);
  } else {
    s.pot += amount;
    s.penPot += penalty;
  }
  payment(s, row);
  roundState(s);
  const Exact pots = s.pot + (s.sub ? s.sub->pot : Exact());
  if (!returned && s.intrRelief.isZero())
    s.pcapital = amount - s.pinterest - pots;
  if (s.dcapital.isZero())
    s.credit = Exact();
  else
    s.credit -= s.pcapital;
  if (!returned && s.intrRelief.sign() > 0) {
    s.pcapital = amount + s.intrRelief - s.pinterest - pots;
    s.bcapital = s.dcapital - s.pcapital;
  }
}

// An adjustment document applies each part against its own due; the sub-debt is not touched.
void documentPayment(State& s, const Exact& pay, const Exact& intr, const Exact& charge);

// Takes one part of an adjustment document: a negative part raises the due, a positive
// one is limited to the due with the rest into the pot.
Exact documentPart(const Exact& part, Exact& due, Exact& pot) {
  if (part.sign() < 0) {
    due += part.abs();
    return Exact();
  }
  if (part > due) {
    pot += part - due;
    return due;
  }
  return part;
}

void adjustmentDocument(State& s, const Row& row) {
  Exact pay;
  if (row.p_pay.sign() < 0)
    s.dcapital = s.before + row.p_pay.abs();
  else
    pay = documentPart(row.p_pay, s.dcapital, s.pot);
  const Exact intr = documentPart(row.p_intr, s.dinterest, s.pot);
  const Exact charge = documentPart(row.p_charge, s.dcharge, s.penPot);
  documentPayment(s, pay, intr, charge);
  roundState(s);
}

// Principal alone: the pot goes against the principal due (reduce-principal conditions).
void principalPayment(State& s) {
  const Exact amount = s.pot;
  s.pot = s.pcapital = s.pinterest = s.pcharge = Exact();
  s.binterest = s.dinterest;
  s.bcharge = s.dcharge;
  if (const Exact excess = applyAgainst(s.dcapital, amount, s.bcapital, s.pcapital);
      excess.sign() > 0)
    s.pot = excess;
  if (s.zuk1.sign() >= 0)
    s.credit -= s.pcapital;
}

QString remark(int action, const Decimal& amount, const Decimal& rate) {
  const QString a = amount.toString(2, Round::HalfAwayFromZero);
  const QString r = rate.toString(2, Round::HalfAwayFromZero);
  QString text;
  switch (action) {
  case 1: case 2: case 3: case 4:
    text = QStringLiteral("#%1: %2 บาท").arg(action).arg(a);
    break;
  case 5: text = QStringLiteral("#5: %1 %").arg(r); break;
  case 6: text = QStringLiteral("#6: %1/%2 %").arg(a, r); break;
  case 7: text = QStringLiteral("#7:"); break;
  case 8: text = QStringLiteral("#8:"); break;
  case 9: text = QStringLiteral("#9: %1บาท").arg(a); break;
  case 11: text = QStringLiteral("#11:%1 %").arg(r); break;
  default: text = QStringLiteral("#%1:").arg(action, 2); break;
  }
  return text.left(20);
}

// Money of a condition: outside split mode all into the main pot, in split mode the
// sub-debt share into the sub-debt's pot.
void addByShare(State& s, const Exact& amount) {
  if (!s.sub) {
    s.pot += amount;
    return;
  }
  const Exact part = s.share(amount);
  s.sub->pot += part;
  s.pot += amount - part;
}

// Splits a sub-debt of `amount` off the main principal balance. A balance of zero or
// less after the allocation leaves nothing to take a share of: no sub-debt starts.
void splitOff(State& s, const Decimal& amount, const Decimal& rate) {
  if (s.bcapital.sign() <= 0)
    return;
  s.subAmount = amount;
  s.subBase = s.bcapital;
  s.sub = std::make_shared<State>();
  s.sub->before = amount;
  s.sub->bcapital = amount;
  s.sub->rate = rate;
  s.before -= amount;
  s.bcapital -= amount;
}

// Adds every sub-debt value back into the main debt; split mode ends after this row.
void joinBack(State& s) {
  if (!s.sub)
    return;
  State& d = *s.sub;
  for (auto field : DebtValues) {
    s.*field += d.*field;
    d.*field = Exact();
  }
  s.join = true;
}

// The action of a condition or rate row, after the accrual to its date.
void conditionAction(State& s, const Row& row, const Decimal& amount, const Decimal& rate) {
  switch (row.tps_) {
  case 1: {
    const Exact limited = std::min(Exact(amount), s.dcapital + (s.sub ? s.sub->dcapital : Exact()));
    s.zuk1 = limited;
    addByShare(s, limited);
    principalPayment(s);
    if (s.sub) {
      principalPayment(*s.sub);
      s.credit -= s.sub->pcapital;
    }
    roundState(s);
    return;
  }
  case 2: {
    const Exact due = s.dinterest + (s.sub ? s.sub->dinterest : Exact());
    s.intrPool += due > amount ? amount : due;
    break;
  }
  case 3:
    s.convPool += amount;
    addByShare(s, amount);
    break;
  case 4:
    s.intrPool += amount;
    break;
  case 5:
    s.rate = rate;
    break;
  case 6:
    payment(s, row);
    splitOff(s, amount, rate);
    return;
  case 7:
    payment(s, row);
    joinBack(s);
    return;
  case 9: {
    const Exact due = s.dcharge + (s.sub ? s.sub->dcharge : Exact());
    s.penPool += due > amount ? amount : due;
    break;
  }
  case 11:
    s.rateC = rate;
    break;
  default:
    break;
  }
  payment(s, row);
  if (row.tps_ == 8) {
    for (State* debt : {&s, s.sub.get()}) {
      if (!debt)
        continue;
      debt->bcapital += debt->binterest;
      debt->binterest = Exact();
    }
  }
}

void documentPayment(State& s, const Exact& pay, const Exact& intr, const Exact& charge) {
  s.intrRelief = Exact();
  s.chrgRelief = Exact();
  applyAgainst(s.dcapital, pay, s.bcapital, s.pcapital);
  applyAgainst(s.dinterest, intr, s.binterest, s.pinterest);
  applyAgainst(s.dcharge, charge, s.bcharge, s.pcharge);
  s.credit -= s.pcapital;
}

void writeRow(Row& row, const State& s) {
  row.principle = money(s.before);
  row.intrpaid = money(s.intrRelief);
  row.chrgpaid = money(s.chrgRelief);
  row.credit = money(s.credit);
  row.dcapital = money(s.dcapital);
  row.dinterest = money(s.dinterest);
  row.dcharge = money(s.dcharge);
  row.pcapital = money(s.pcapital);
  row.pinterest = money(s.pinterest);
  row.pcharge = money(s.pcharge);
  row.bcapital = money(s.bcapital);
  row.binterest = money(s.binterest);
  row.bcharge = money(s.bcharge);
  row.pintr_01 = Decimal();
  row.pintr_02 = Decimal();
  row.a_capital = money(s.pot + s.overpaid);
  row.a_charge = money(s.penPot + s.overpaidPen);
  row.zuk_amt1 = money(s.zuk1);
  row.zuk_amt2 = money(s.zuk2);
  row.zuk_amt3 = money(s.zuk3);
}

// Main debt and sub-debt added together, for the checks and the rows of split mode
// that show both; the overdue principal stays the main debt's.
State summed(const State& s) {
  State t = s;
  if (s.sub) {
    for (auto field : DebtValues)
      t.*field += (*s.sub).*field;
    t.chrgRelief += s.sub->chrgRelief;
  }
  return t;
}

// The opening balances of 30/09/1989 replace the computed ones; a principal that
// differs gives the unprocessed "Process" row that shows the difference.
std::optional<Row> openingBalances(State& s, const Opening& opening) {
  const Exact difference = s.bcapital - opening.capital;
  s.bcapital = opening.capital;
  s.binterest = opening.interest;
  s.bcharge = opening.charge;
  s.pot = s.penPot = Exact();
  s.credit -= difference;
  if (s.bcapital.isZero() && s.binterest.isZero() && s.bcharge.isZero())
    s.credit = Exact();
  if (difference.isZero())
    return std::nullopt;
  Row row = loadedRow(QDate(1989, 9, 30), QStringLiteral("Process"), 4);
  row.payment = -money(difference);
  row.dcapital = money(difference);
  row.pcapital = money(difference);
  row.pinterest = -money(difference);
  return row;
}

// The sub-debt row that follows a condition or receipt row in split mode.
Row subDebtRow(const Row& event, const State& s) {
  Row row = event;
  row.rcpno.clear();
  row.payment = Decimal();
  row.remarks.clear();
  State d = *s.sub;
  d.credit = Exact();
  d.overpaid = d.overpaidPen = Exact();
  d.zuk1 = s.zuk1;
  d.zuk2 = s.zuk2;
  d.zuk3 = s.zuk3;
  writeRow(row, d);
  return row;
}

} // namespace

const std::vector<AmountField>& amountFields() {
  static const std::vector<AmountField> fields{
      {"principle", &Row::principle}, {"payment", &Row::payment},     {"paycharge", &Row::paycharge},
      {"intrpaid", &Row::intrpaid},   {"chrgpaid", &Row::chrgpaid},   {"credit", &Row::credit},
      {"dcapital", &Row::dcapital},   {"dinterest", &Row::dinterest}, {"dcharge", &Row::dcharge},
      {"pcapital", &Row::pcapital},   {"pinterest", &Row::pinterest}, {"pcharge", &Row::pcharge},
      {"bcapital", &Row::bcapital},   {"binterest", &Row::binterest}, {"bcharge", &Row::bcharge},
      {"p_pay", &Row::p_pay},         {"p_intr", &Row::p_intr},       {"p_charge", &Row::p_charge},
      {"a_capital", &Row::a_capital}, {"a_charge", &Row::a_charge},   {"pintr_01", &Row::pintr_01},
      {"pintr_02", &Row::pintr_02},   {"zuk_amt1", &Row::zuk_amt1},   {"zuk_amt2", &Row::zuk_amt2},
      {"zuk_amt3", &Row::zuk_amt3}};
  return fields;
}

std::vector<Row> run(const Contract& contract, const Inputs& inputs, std::optional<QDate> xDate,
                     std::optional<QDate> yDate, const QDate& today) {
  QDate runDate = today;
  for (const auto& d : {xDate, yDate})
    if (d && d->isValid() && *d > runDate)
      runDate = *d;
  QDate loanDate = contract.loandate.isValid() ? contract.loandate : runDate;
  if (loanDate.year() > 2500)
    loanDate = QDate(loanDate.year() - 543, loanDate.month(), loanDate.day());
  const QDate horizon = runDate.addMonths(180);

  std::vector<Row> rows;

  // Rate periods from the conditions, in order of their order date.
  std::vector<Condition> conditions = inputs.conditions;
  std::stable_sort(conditions.begin(), conditions.end(),
                   [](const Condition& a, const Condition& b) { return a.cmddate < b.cmddate; });
  RateList interest = openList(contract.rate);
  RateList penalty = openList(contract.rate_c);
  Decimal lastConditionRate = contract.rate;
  for (const Condition& c : conditions) {
    lastConditionRate = c.rate;
    const QString code = c.types.trimmed();
    if (const auto [kind, action] = conditionKind(code); kind != 0) {
      Row row = loadedRow(c.startdate, c.cmdno, kind, action, c.rate);
      row.payment = c.amount;
      rows.push_back(row);
      continue;
    }
    if (code == u"5")
      applyRateCondition(interest, c, 1);
    else if (code == u"Q")
      applyRateCondition(interest, c, 5);
    else if (code == u"A")
      applyRateCondition(penalty, c, 1);
    else if (code == u"U")
      applyRateCondition(penalty, c, 5);
  }
  for (const Boundary& b : closeList(interest))
    rows.push_back(loadedRow(b.firstDay, b.cmdno, b.kind, 5, b.newRate));
  for (const Boundary& b : closeList(penalty))
    rows.push_back(loadedRow(b.firstDay, b.cmdno, b.kind, 11, b.newRate));

  // The penalty runs only on contracts of the 1983-1993 budget years, until 1994.
  Decimal startPenaltyRate;
  const QString year2 = contract.rentno.trimmed().right(2);
  if (year2 >= u"26" && year2 <= u"36") {
    QDate cancel;
    for (const Due& d : inputs.dues)
      if (d.duedate.year() == 1994 && (!cancel.isValid() || d.duedate < cancel))
        cancel = d.duedate;
    if (!cancel.isValid())
      cancel = QDate(1994, loanDate.month(), loanDate.day());
    if (cancel.isValid() && cancel >= loanDate && cancel <= horizon) {
      rows.push_back(loadedRow(cancel.addDays(-1), label::PenaltyCancel, 1, 11));
      startPenaltyRate = contract.rate_c;
    }
  }

  // The committees' fixed cuts.
  const auto hasRateRow = [&](bool exceptCut1) {
    return std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
      return r.tps_ == 5 && !(exceptCut1 && r.rcpno == label::Cut1);
    });
  };
  const bool high = cutCodeHigh(contract.code);
  if (loanDate < QDate(1993, 10, 31) && !contract.rate.isZero() &&
      !(hasRateRow(false) && lastConditionRate.sign() > 0)) {
    rows.push_back(loadedRow(QDate(1993, 10, 31), label::Cut1, 1, 5, Decimal(high ? 5 : 3)));
  }
  if (loanDate < QDate(2002, 6, 4) && !contract.rate.isZero() && !hasRateRow(true))
    rows.push_back(loadedRow(QDate(2002, 6, 4), label::Cut2, 1, 5, Decimal(high ? 4 : 2)));

  // Event rows.
  int issues = 0;
  for (const Issue& i : inputs.issues) {
    if (i.paid.sign() <= 0)
      continue;
    Row row = loadedRow(i.loandate, label::Issue, 2);
    row.payment = i.paid;
    rows.push_back(row);
    ++issues;
  }
  if (issues > 0) {
    Row& last = rows.back();
    last.appendflgs = true;
    last.p_pay = Decimal(issues);
  }
  for (const Due& d : inputs.dues) {
    if (d.duedate > horizon)
      continue;
    Row row = loadedRow(d.duedate, label::Due, 3);
    row.credit = d.payrec;
    rows.push_back(row);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (const Receipt& r : inputs.receipts) {
      const bool document = r.rcpno.startsWith(u"ปน.");
      if (document != (pass == 1))
        continue;
      Row row = loadedRow(r.date, r.rcpno, 4);
      row.p_pay = r.pay;
      row.p_intr = r.intr;
      row.p_charge = r.charge;
      if (!document) {
        row.payment = -(r.pay + r.intr);
        row.paycharge = -r.charge;
      }
      rows.push_back(row);
    }
  }
  for (int y = fiscalYear(loanDate); y <= fiscalYear(runDate); ++y)
    rows.push_back(loadedRow(QDate(y, 9, 30), label::YearEnd, 6));
  if (xDate && xDate->isValid())
    rows.push_back(loadedRow(*xDate, label::CalcDate, 8));
  if (yDate && yDate->isValid())
    rows.push_back(loadedRow(*yDate, label::CalcDate, 9));

  // A court order stops the committees' cuts after its date.
  const auto court = std::find_if(rows.begin(), rows.end(),
                                  [](const Row& r) { return r.rcpno.startsWith(u"ปน.ศาล"); });
  if (court != rows.end()) {
    const QDate courtDate = court->date;
    std::erase_if(rows, [&](const Row& r) {
      return (r.rcpno == label::Cut1 || r.rcpno == label::Cut2) && r.date > courtDate;
    });
  }

  sortLedger(rows);

  State s;
  s.rate = contract.rate;
  s.rateC = startPenaltyRate;
  bool stop = false;
  std::vector<std::pair<std::size_t, Row>> subRows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    s.intrRelief = s.chrgRelief = Decimal();
    s.zuk1 = s.zuk2 = s.zuk3 = Decimal();
    bool stopNow = false;
    switch (row.tps) {
    case 1:
    case 5: {
      if (row.tps_ == 6 && row.payment.sign() <= 0)
        continue;
      accrue(s, row.date);
      const Decimal amount = row.payment;
      const Decimal rate = row.paycharge.abs();
      row.payment = Decimal();
      row.paycharge = Decimal();
      conditionAction(s, row, amount, rate);
      row.remarks = remark(row.tps_, amount, rate);
      break;
    }
    case 2:
      accrue(s, row.date);
      s.dcapital = s.bcapital + row.payment;
      payment(s, row);
      break;
    case 3:
      accrue(s, row.date);
      s.credit += row.credit;
      payment(s, row);
      break;
    case 4:
      accrue(s, row.date);
      if (row.rcpno.startsWith(u"ปน.")) {
        adjustmentDocument(s, row);
      } else {
        receipt(s, row);
      }
      break;
    case 6:
      accrue(s, row.date);
      payment(s, row);
      roundState(s);
      if (row.date == QDate(1989, 9, 30) && inputs.opening &&
          contract.projname.trimmed().right(2) < u"33" && inputs.opening->capital != Decimal(-9)) {
        if (auto process = openingBalances(s, *inputs.opening))
          subRows.emplace_back(i, *process);
      }
      stopNow = stop;
      break;
    case 8:
      accrue(s, row.date);
      payment(s, row);
      stop = true;
      break;
    default:
      accrue(s, row.date);
      payment(s, row);
      break;
    }
    const bool adjustment = row.rcpno.startsWith(u"ปน.");
    const State both = summed(s);
    if (both.pot.sign() > 0 && !adjustment && both.bcapital.sign() <= 0 &&
        both.binterest.sign() <= 0) {
      s.overpaid += both.pot;
      s.pot = Decimal();
      if (s.sub)
        s.sub->pot = Decimal();
    }
    if (both.penPot.sign() > 0 && !adjustment && both.bcharge.sign() <= 0) {
      s.overpaidPen += both.penPot;
      s.penPot = Decimal();
      if (s.sub)
        s.sub->penPot = Decimal();
    }
    // A negative paid amount is judged on main debt and sub-debt together.
    if (!row.rcpno.startsWith(u"บอ")) {
      for (auto paid : {&State::pcapital, &State::pinterest, &State::pcharge}) {
        if ((both.*paid).sign() >= 0)
          continue;
        s.*paid = Exact();
        if (s.sub)
          s.sub.get()->*paid = Exact();
      }
    }
    if (s.sub && row.tps != 1 && row.tps != 4) {
      writeRow(row, summed(s));
    } else {
      writeRow(row, s);
      if (s.sub)
        subRows.emplace_back(i, subDebtRow(row, s));
    }
    if (row.tps == 4) {
      if (row.rcpno.startsWith(u"ปน")) {
        s.pot = s.penPot = Decimal();
      } else if (row.rcpno.startsWith(u"บอ")) {
        if (!s.pot.isZero()) {
          s.overpaid = row.a_capital;
          s.pot = Decimal();
        }
        if (!s.penPot.isZero()) {
          s.overpaidPen = row.a_charge;
          s.penPot = Decimal();
        }
      }
    }
    if (s.join) {
      s.sub.reset();
      s.join = false;
    }
    if (stopNow)
      break;
  }
  for (auto it = subRows.rbegin(); it != subRows.rend(); ++it)
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(it->first) + 1, it->second);
  sortLedger(rows);
  return rows;
}

std::optional<std::size_t> endPosition(const std::vector<Row>& ledger) {
  const auto settled = [](const Row& r) {
    return r.bcapital.isZero() && r.binterest.isZero() && r.bcharge.isZero();
  };
  if (ledger.empty())
    return std::nullopt;
  std::size_t i = ledger.size() - 1;
  while (i > 0 && settled(ledger[i]) && ledger[i].tps != 9)
    --i;
  while (i < ledger.size() && !(settled(ledger[i]) && ledger[i].tps != 1))
    ++i;
  while (i < ledger.size() && ledger[i].tps != 5)
    ++i;
  if (i == ledger.size())
    return std::nullopt;
  return i;
}

} // namespace calculator
