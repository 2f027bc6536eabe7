/*
 * Turns the loan payouts of a period into report rows, a summary by loan code and project, and
 * export sheets. select() does the reading: it narrows loan_iss to one payout per contract key,
 * then attaches the contract row and, when asked, the first and last instalment.
 * disbursementRows() filters, sorts and lays these out by column name; disbursementSummary()
 * groups that output, while disbursedBase() counts straight from select(). The export functions
 * take finished tables and address cells by fixed positions, which must match their own pick
 * lists. No state is kept between calls.
 */
#include "plans/disbursements.h"

#include "common/paths.h"
#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/record.h"

#include <QDir>
#include <QHash>
#include <QMap>

#include <algorithm>

namespace plans {

using common::Decimal;

namespace {

struct Instalment {
  QString mindex;
  QDate duedate;
  Decimal payrec;
};

// One contract's disbursement with its contract and schedule figures.
struct Disbursement {
  QString mindex;
  QDate loandate;
  Decimal principle;
  Decimal paid;
  QVariant item;
  // Stays false for a payout whose key has no loan_rec row; such a payout is left out of the rows
  // but still adds to the principal of disbursedBase().
  bool hasContract = false;
  QString code, projcode, projname, prentno, rentno, farmer, sex, firstname, lastname, address, pvCode, projcode1;
  QDate rentdate;
  std::optional<Instalment> first; // the group's earliest instalment, when this contract holds it
  std::optional<Instalment> last;  // the group's latest
};

QVariant money(const Decimal& value) { return QVariant::fromValue(value); }
// A missing amount becomes a null QVariant, not zero; addDuemid() relies on that difference to
// leave duemid empty.
QVariant maybeMoney(const std::optional<Decimal>& value) { return value ? money(*value) : QVariant(); }
// An invalid date becomes a null QVariant, so the cell is empty instead of holding an invalid
// QDate.
QVariant maybeDate(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }
// A column index outside the row gives an empty string, but the row index must be valid.
QString text(const data::ResultTable& t, int row, int column) { return t.rows[row].value(column).toString(); }

// An empty date sorts before every date.
qint64 sortKey(const QDate& date) { return date.isValid() ? date.toJulianDay() : std::numeric_limits<qint64>::min(); }

// The final instalment's amount, without counting a sole instalment twice. With one instalment of
// 500, first and last are the same entry, so duepay_1 shows 500 and this gives 0; with 200 first
// and 300 last it gives 300. No schedule gives no value at all, which is not the same as 0.
std::optional<Decimal> lastAmount(const Disbursement& d) {
  if (!d.last)
    return std::nullopt;
  if (d.first && d.first->duedate == d.last->duedate)
    return Decimal();
  return d.last->payrec;
}

// The disbursements of the period, one per contract key in key order, with
// their contracts; with their schedules when asked. A schedule is grouped by
// contract key: two contracts that share a number keep their own.
enum class Grouping { None, ContractKey };

// Builds the result in up to three passes over a map sorted by contract key: payouts first, then
// contracts, then schedules. Later passes only fill in keys that the first pass created, so a
// contract without a payout in the period never appears.
QList<Disbursement> select(data::Database& db, const Period& period, Grouping grouping) {
  const data::ResultTable issues = data::query(
      db, QStringLiteral("SELECT mindex, loandate, principle, paid, item FROM loan_iss WHERE _deleted = 0 ORDER BY _rowno"));
  std::map<QString, Disbursement> byKey;
  for (int i = 0; i < issues.rows.size(); ++i) {
    const QVariantList& r = issues.rows[i];
    const QDate loandate = data::asDate(r[1]);
    const Decimal paid = data::asDecimal(r[3]);
    // Skipping before the map is touched means that a zero or out-of-period row can't displace an
    // earlier good one: paid amounts 100 then 0 leave 100, while 100 then 250 leave 250.
    if (paid.isZero() || !period.contains(loandate))
      continue;
    // A repeated key returns the same entry and each payout field is overwritten, not summed. The
    // last stored row wins, which depends on the query's ORDER BY _rowno.
    Disbursement& d = byKey[r[0].toString()];
    d.mindex = r[0].toString();
    d.loandate = loandate;
    d.principle = data::asDecimal(r[2]);
    d.paid = paid;
    d.item = r[4];
  }
  // With no payouts, the contract and schedule queries are skipped.
  if (byKey.empty())
    return {};

  const data::ResultTable contracts = data::query(
      db, QStringLiteral("SELECT mindex, code, projcode, projname, prentno, rentno, farmer, sex, firstname, lastname, "
                         "rentdate, address, pv_code, projcode1 FROM loan_rec WHERE _deleted = 0 ORDER BY _rowno"));
  for (int i = 0; i < contracts.rows.size(); ++i) {
    const auto it = byKey.find(text(contracts, i, 0));
    // Where several contract rows share a key, the first stored one wins, the reverse of the rule
    // for payouts above.
    if (it == byKey.end() || it->second.hasContract)
      continue;
    Disbursement& d = it->second;
    d.hasContract = true;
    d.code = text(contracts, i, 1);
    d.projcode = text(contracts, i, 2);
    d.projname = text(contracts, i, 3);
    d.prentno = text(contracts, i, 4);
    d.rentno = text(contracts, i, 5);
    d.farmer = text(contracts, i, 6);
    d.sex = text(contracts, i, 7);
    d.firstname = text(contracts, i, 8);
    d.lastname = text(contracts, i, 9);
    d.rentdate = data::asDate(contracts.rows[i][10]);
    d.address = text(contracts, i, 11);
    d.pvCode = text(contracts, i, 12);
    d.projcode1 = text(contracts, i, 13);
  }

  // With Grouping::None the schedule is not read, and first and last stay empty for every
  // disbursement.
  if (grouping != Grouping::None) {
    const data::ResultTable schedule = data::query(
        db, QStringLiteral("SELECT mindex, duedate, payrec FROM loan_dus WHERE _deleted = 0 ORDER BY _rowno"));
    struct Group {
      std::optional<Instalment> first, last;
    };
    QHash<QString, Group> groups;
    for (int i = 0; i < schedule.rows.size(); ++i) {
      const Instalment in{text(schedule, i, 0), data::asDate(schedule.rows[i][1]),
                          data::asDecimal(schedule.rows[i][2])};
      Group& g = groups[in.mindex];
      // The strict comparison keeps the earliest stored instalment among equal dates. An
      // instalment without a date sorts below all dated ones, so it becomes the first.
      if (!g.first || sortKey(in.duedate) < sortKey(g.first->duedate))
        g.first = in;
      // The >= lets a later stored instalment replace one of the same date, so a tie is settled by
      // stored order. A sole instalment passes both tests and becomes first and last alike.
      if (!g.last || sortKey(in.duedate) >= sortKey(g.last->duedate))
        g.last = in;
    }
    for (auto& [key, d] : byKey) {
      const auto g = groups.constFind(d.mindex);
      if (g == groups.cend())
        continue;
      d.first = g->first;
      d.last = g->last;
    }
  }
  QList<Disbursement> out;
  out.reserve(qsizetype(byKey.size()));
  // The map's order carries over to the list. The entries are moved from, so byKey must not be
  // read after this loop.
  for (auto& [key, d] : byKey)
    out << std::move(d);
  return out;
}

// Even with an empty project code, a disbursement without a contract row is refused. The stored
// project code is compared exactly; the caller has already trimmed the one asked for.
bool chosen(const Disbursement& d, const QString& projcode) {
  return d.hasContract && (projcode.isEmpty() || d.projcode == projcode);
}

// The names returned here must match the keys of the value table in disbursementRows(); a name
// with no entry there gives an empty column.
QStringList columnsOf(DisbursementForm form) {
  QStringList c{QStringLiteral("mindex"),   QStringLiteral("code"),     QStringLiteral("projcode"),
                QStringLiteral("projname"), QStringLiteral("prentno"),  QStringLiteral("rentno"),
                QStringLiteral("farmer"),   QStringLiteral("sex"),      QStringLiteral("firstname"),
                QStringLiteral("lastname"), QStringLiteral("rentdate"), QStringLiteral("principle"),
                QStringLiteral("loandate"), QStringLiteral("paid"),     QStringLiteral("item"),
                QStringLiteral("duedate_fn"), QStringLiteral("dueamount"), QStringLiteral("duedate_st"),
                QStringLiteral("duepay_1")};
  if (form != DisbursementForm::Detail)
    c.insert(c.indexOf(QStringLiteral("lastname")) + 1, QStringLiteral("address"));
  // Position 1 falls right after mindex because the Special form has nothing put in front of it.
  if (form == DisbursementForm::Special)
    c.insert(1, QStringLiteral("projcode1"));
  if (form == DisbursementForm::WorkingDay) {
    c.prepend(QStringLiteral("pv_code"));
    c << QStringLiteral("pv_name");
  }
  return c;
}

// Maps office code to province name; where a code is stored more than once, the first row's name
// is kept.
QHash<QString, QString> provinceNames(data::Database& db) {
  QHash<QString, QString> names;
  const data::ResultTable p =
      data::query(db, QStringLiteral("SELECT pvscode, pv_name FROM province WHERE _deleted = 0 ORDER BY _rowno"));
  for (int i = 0; i < p.rows.size(); ++i)
    if (!names.contains(text(p, i, 0)))
      names.insert(text(p, i, 0), text(p, i, 1));
  return names;
}

} // namespace

bool Period::contains(const QDate& date) const {
  const qint64 d = sortKey(date);
  return d >= sortKey(start) && d <= sortKey(stop);
}

data::ResultTable disbursementRows(data::Database& db, const Period& period, const QString& projcode,
                                   DisbursementForm form) {
  const bool workingDay = form == DisbursementForm::WorkingDay;
  QList<Disbursement> rows = select(db, period, Grouping::ContractKey);
  const QString project = projcode.trimmed();
  rows.removeIf([&project](const Disbursement& d) { return !chosen(d, project); });
  // Contract keys are unique after select(), so the last comparison settles every tie and the
  // order is fully determined.
  std::stable_sort(rows.begin(), rows.end(), [workingDay](const Disbursement& a, const Disbursement& b) {
    if (workingDay && a.pvCode != b.pvCode)
      return a.pvCode < b.pvCode;
    if (a.projcode != b.projcode)
      return a.projcode < b.projcode;
    return a.mindex < b.mindex;
  });
  // Only the working-day form has a pv_name column, so the other forms skip this query.
  const QHash<QString, QString> provinces = workingDay ? provinceNames(db) : QHash<QString, QString>();

  data::ResultTable out;
  out.columns = columnsOf(form);
  for (const Disbursement& d : rows) {
    // Also true for a sole instalment. In the working-day form it empties duedate_fn, while
    // dueamount still shows 0.
    const bool sameDay = d.first && d.last && d.first->duedate == d.last->duedate;
    // Holds a value for every column of any form; columnsOf() decides which are used and in what
    // order.
    const QHash<QString, QVariant> v{
        {QStringLiteral("pv_code"), d.pvCode},
        {QStringLiteral("mindex"), d.mindex},
        {QStringLiteral("projcode1"), d.projcode1},
        {QStringLiteral("code"), d.code},
        {QStringLiteral("projcode"), d.projcode},
        {QStringLiteral("projname"), d.projname},
        {QStringLiteral("prentno"), d.prentno},
        {QStringLiteral("rentno"), d.rentno},
        {QStringLiteral("farmer"), d.farmer},
        {QStringLiteral("sex"), d.sex},
        {QStringLiteral("firstname"), d.firstname},
        {QStringLiteral("lastname"), d.lastname},
        {QStringLiteral("address"), d.address},
        {QStringLiteral("rentdate"), maybeDate(d.rentdate)},
        {QStringLiteral("principle"), money(d.principle)},
        {QStringLiteral("loandate"), maybeDate(d.loandate)},
        {QStringLiteral("paid"), money(d.paid)},
        {QStringLiteral("item"), d.item},
        {QStringLiteral("duedate_fn"), d.last && !(workingDay && sameDay) ? maybeDate(d.last->duedate) : QVariant()},
        {QStringLiteral("dueamount"), maybeMoney(lastAmount(d))},
        {QStringLiteral("duedate_st"), d.first ? maybeDate(d.first->duedate) : QVariant()},
        {QStringLiteral("duepay_1"), d.first ? money(d.first->payrec) : QVariant()},
        {QStringLiteral("pv_name"), provinces.contains(d.pvCode) ? QVariant(provinces.value(d.pvCode)) : QVariant()},
    };
    QVariantList row;
    row.reserve(out.columns.size());
    for (const QString& c : out.columns)
      row << v.value(c);
    out.rows << row;
  }
  return out;
}

DisbursedBase disbursedBase(data::Database& db, const Period& period) {
  DisbursedBase base;
  // Payouts without a contract row add to the principal but not to the count, so the two figures
  // can cover different sets.
  for (const Disbursement& d : select(db, period, Grouping::None)) {
    base.rows += d.hasContract ? 1 : 0;
    base.principal += d.principle;
  }
  return base;
}

data::ResultTable disbursementSummary(data::Database& db, const Period& period, const QString& projcode) {
  // The empty project code fetches every project; the selection is applied to the finished groups
  // further down.
  const data::ResultTable rows = disbursementRows(db, period, {}, DisbursementForm::Detail);
  QHash<QString, QString> typeNames;
  const data::ResultTable types =
      data::query(db, QStringLiteral("SELECT typ_code, typ_name FROM typeproj WHERE _deleted = 0 ORDER BY _rowno"));
  for (int i = 0; i < types.rows.size(); ++i)
    if (!typeNames.contains(text(types, i, 0)))
      typeNames.insert(text(types, i, 0), text(types, i, 1));

  struct Sum {
    qint64 cn = 0;
    QString projname;
    Decimal principle, paid, dueamount, duepay1;
  };
  // The rows arrive by project code first, so it is this map's key that puts the summary in loan
  // code, then project code order.
  std::map<std::pair<QString, QString>, Sum> groups;
  const int code = rows.column(QStringLiteral("code")), project = rows.column(QStringLiteral("projcode"));
  for (int i = 0; i < rows.rows.size(); ++i) {
    Sum& s = groups[{text(rows, i, code), text(rows, i, project)}];
    ++s.cn;
    // Overwritten on each row, so the name comes from the group's highest contract key.
    s.projname = rows.value(i, QStringLiteral("projname")).toString();
    s.principle += data::asDecimal(rows.value(i, QStringLiteral("principle")));
    s.paid += data::asDecimal(rows.value(i, QStringLiteral("paid")));
    s.dueamount += data::asDecimal(rows.value(i, QStringLiteral("dueamount")));
    s.duepay1 += data::asDecimal(rows.value(i, QStringLiteral("duepay_1")));
  }
  data::ResultTable out;
  out.columns = QStringList{QStringLiteral("cn"),        QStringLiteral("code"),     QStringLiteral("pjname"),
                            QStringLiteral("projcode"),  QStringLiteral("projname"), QStringLiteral("principle"),
                            QStringLiteral("paid"),      QStringLiteral("dueamount"), QStringLiteral("duepay_1")};
  const QString chosenProject = projcode.trimmed();
  // A loan code with no typeproj row still gets its line, with an empty pjname.
  for (const auto& [key, s] : groups) {
    if (!chosenProject.isEmpty() && key.second != chosenProject)
      continue;
    out.rows << QVariantList{s.cn,          key.first,        typeNames.value(key.first), key.second,
                             s.projname,    money(s.principle), money(s.paid),            money(s.dueamount),
                             money(s.duepay1)};
  }
  return out;
}

data::ResultTable pickColumns(const data::ResultTable& table, const QStringList& columns) {
  data::ResultTable out;
  out.columns = columns;
  QList<int> at;
  for (const QString& c : columns)
    at << table.column(c);
  for (const QVariantList& r : table.rows) {
    QVariantList row;
    // A negative index marks a name the table lacks; its cell is left null so that later columns
    // keep their positions.
    for (int i : at)
      row << (i >= 0 ? r.value(i) : QVariant());
    out.rows << row;
  }
  return out;
}

namespace {

// Appends duemid = principle − the amounts named, empty when one is empty.
void addDuemid(data::ResultTable& table, const QList<int>& from, int principle, int at) {
  table.columns.insert(at, QStringLiteral("duemid"));
  for (QVariantList& r : table.rows) {
    QVariant mid;
    // The indexes in from and principle refer to the layout before duemid is inserted, so the
    // amounts must be read before the insert below shifts the cells.
    if (std::all_of(from.cbegin(), from.cend(), [&r](int c) { return !r.value(c).isNull(); })) {
      Decimal m = data::asDecimal(r.value(principle));
      for (int c : from)
        m -= data::asDecimal(r.value(c));
      mid = money(m);
    }
    r.insert(at, mid);
  }
}

} // namespace

data::ResultTable summaryExport(const data::ResultTable& summary) {
  data::ResultTable t = pickColumns(summary, {QStringLiteral("code"), QStringLiteral("pjname"), QStringLiteral("projcode"),
                                              QStringLiteral("projname"), QStringLiteral("cn"),
                                              QStringLiteral("principle"), QStringLiteral("duepay_1"),
                                              QStringLiteral("dueamount")});
  // Subtracts duepay_1 (6) and dueamount (7) from principle (5) and places duemid between the two.
  // With principle 1000, first 200 and last 300, duemid is 500. Changing the pick list above means
  // changing these numbers too.
  addDuemid(t, {6, 7}, 5, 7);
  return t;
}

data::ResultTable detailExport(const data::ResultTable& rows) {
  data::ResultTable t = pickColumns(
      rows, {QStringLiteral("code"), QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("rentno"),
             QStringLiteral("farmer"), QStringLiteral("sex"), QStringLiteral("firstname"), QStringLiteral("lastname"),
             QStringLiteral("address"), QStringLiteral("loandate"), QStringLiteral("principle"),
             QStringLiteral("duedate_st"), QStringLiteral("duedate_fn"), QStringLiteral("duepay_1"),
             QStringLiteral("dueamount")});
  // Here dueamount is 14, duepay_1 13 and principle 10; duemid takes position 14 and moves
  // dueamount to 15.
  addDuemid(t, {14, 13}, 10, 14);
  return t;
}

data::ResultTable workingDayExport(const data::ResultTable& rows) {
  data::ResultTable t = pickColumns(
      rows, {QStringLiteral("code"), QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("rentno"),
             QStringLiteral("farmer"), QStringLiteral("sex"), QStringLiteral("firstname"), QStringLiteral("lastname"),
             QStringLiteral("address"), QStringLiteral("principle"), QStringLiteral("rentdate"),
             QStringLiteral("loandate")});
  t.columns << QStringLiteral("numdate");
  for (QVariantList& r : t.rows) {
    // Both dates are taken out before their cells are overwritten with short Thai text, because
    // workingDayFigure() needs real dates.
    const QDate rentdate = data::asDate(r[10]), loandate = data::asDate(r[11]);
    r[10] = common::shdate(rentdate);
    r[11] = common::shdate(loandate);
    r << workingDayFigure(rentdate, loandate);
  }
  return t;
}

qint64 workingDayFigure(const QDate& rentdate, const QDate& loandate) {
  if (!rentdate.isValid() || !loandate.isValid())
    return 365;
  // The count includes both end days, so Monday to Wednesday of one week is 3 and gives 2.
  return common::dowdate(rentdate, loandate) - 1;
}

std::optional<QString> exportPath(const QString& root, const QString& title, const QString& gcode, const QDate& stop) {
  const QString code = gcode.trimmed();
  // The code becomes part of a file name, so one that doesn't fit the office code pattern gives no
  // path at all. An invalid stop date only drops the date part of the name.
  if (!common::isSafeName(code, common::officeCodePattern()))
    return std::nullopt;
  return QDir(root).filePath(title + code + (stop.isValid() ? stop.toString(QStringLiteral("yyyyMMdd")) : QString()) +
                             QStringLiteral(".xls"));
}

} // namespace plans
