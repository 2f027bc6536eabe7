/*
 * Derives record numbers, amounts in force and printable result tables from the stored plans,
 * adjustments, contracts and disbursements. The SQL here only selects, and no state is kept
 * between calls, so results follow the database at the moment of asking. numberPrefix() feeds
 * proposeNumber(), while lending() gathers the principal per plan year for lendingByPlanYear() and
 * remainingByPlan(). The latter also runs amountsInForce() for each plan row. Plan years are
 * matched in C++ after trimming, not in SQL, so padded values still meet.
 */
#include "plans/plans.h"

#include "codes/lookups.h"
#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/record.h"
#include "data/schema.h"

#include <QMap>

#include <map>

namespace plans {

namespace {

// Goes into the WHERE clause of each query written out below. A row marked as deleted stays in its
// table but adds nothing to counts, sums or prints.
const QString Live = QStringLiteral("_deleted = 0");

// Characters of the highest number kept as the prefix of the next one.
int prefixLength(Series series) { return series == Series::Plans ? 7 : 8; }
// The digit between office code and year in an adjustment number; it accounts for the one extra
// character in prefixLength().
QString marker(Series series) { return series == Series::Plans ? QString() : QStringLiteral("1"); }

// Strips trailing blanks only: "2567  " equals "2567" afterwards, while " 2567" still differs.
QString trimmedEnd(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text.at(n - 1).isSpace())
    --n;
  return text.left(n);
}

QString text(const data::ResultTable& t, int row, const char* column) {
  return t.value(row, QString::fromLatin1(column)).toString();
}
Decimal amount(const data::ResultTable& t, int row, const char* column) {
  return data::asDecimal(t.value(row, QString::fromLatin1(column)));
}
// Stores the Decimal itself in the cell, so an amount does not pass through a double on its way to
// the print.
QVariant money(const Decimal& value) { return QVariant::fromValue(value); }

} // namespace

QString tableOf(Series series) {
  return series == Series::Plans ? QStringLiteral("loan_plan") : QStringLiteral("loan_plan_ed");
}

// The highest number is chosen by code-point order of the text. For office code "1000" in 2024 an
// empty plan table gives "100067/" and an empty adjustment table "1000167/": seven and eight
// characters, the lengths prefixLength() cuts. Those lengths therefore presuppose a four-character
// office code.
QString numberPrefix(data::Database& db, Series series, const QString& gcode, const QDate& today) {
  const QString table = tableOf(series);
  const data::ResultTable highest = data::query(
      db, QStringLiteral("SELECT rid FROM %1 WHERE %2 ORDER BY %3 DESC LIMIT 1")
              .arg(table, Live, codes::codePointOrder(db, QStringLiteral("rid"))));
  QString prefix;
  if (highest.rows.isEmpty()) {
    // 2024 + 543 = 2567, and modulo 100 leaves 67; the zero padding keeps two digits when the
    // remainder is below 10.
    const int buddhist = today.year() + 543;
    prefix = gcode.trimmed() + marker(series) + QStringLiteral("%1").arg(buddhist % 100, 2, 10, QLatin1Char('0')) +
             QLatin1Char('/');
  } else {
    prefix = highest.rows.first().value(0).toString().trimmed().left(prefixLength(series));
  }
  return prefix;
}

QString proposeNumber(data::Database& db, Series series, const QString& gcode, const QDate& today) {
  return data::nextNumber(db, data::tableSchema(tableOf(series)), QStringLiteral("rid"),
                          numberPrefix(db, series, gcode, today), 5);
}

ItemAndReference itemAndReference(data::Database& db, Series series, const QString& shYear, const QDate& today) {
  const int year = common::byear(today);
  const QDate start(year - 1, 10, 1);
  const QDate end(year, 9, 30);
  // Both bounds are inclusive: a year of 2024 counts record dates from 1 October 2023 to 30
  // September 2024.
  const data::ResultTable n = data::query(
      db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 AND mdate >= ? AND mdate <= ?").arg(tableOf(series), Live),
      {start, end});
  const qint64 next = (n.rows.isEmpty() ? 0 : n.rows.first().value(0).toLongLong()) + 1;
  // With 41 rows counted and a short year of "67", an adjustment gets item "42" and reference
  // "167/0042", a plan "67/0042". The padding is a minimum width, so 10000 keeps its five digits.
  return {QString::number(next),
          marker(series) + shYear.trimmed() + QLatin1Char('/') + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'))};
}

bool numberBegins(data::Database& db, Series series, const QString& typed) {
  const QString t = typed.trimmed();
  if (t.isEmpty())
    return false;
  // The text is bound twice, once for its length and once for the comparison. Comparing with
  // substr rather than LIKE keeps a typed "%" or "_" an ordinary character.
  return !data::query(db,
                      QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND substr(rid, 1, length(?)) = ? LIMIT 1")
                          .arg(tableOf(series), Live),
                      {t, t})
              .rows.isEmpty();
}

InForce amountsInForce(data::Database& db, const QString& planYear, const Decimal& approved1,
                       const Decimal& approved2, const QString& exceptRid) {
  // Starts from the approved amounts, so a year without adjustments returns them unchanged. The
  // stored changes already carry their sign: 1,000,000 with changes of 200,000 and -50,000 gives
  // 1,150,000.
  InForce in{approved1, approved2};
  const data::ResultTable changes =
      data::query(db, QStringLiteral("SELECT rid, plan_year, loan_edt1, loan_edt2 FROM loan_plan_ed WHERE %1").arg(Live));
  const QString year = trimmedEnd(planYear);
  for (int i = 0; i < changes.rows.size(); ++i) {
    if (trimmedEnd(text(changes, i, "plan_year")) != year)
      continue;
    if (!exceptRid.trimmed().isEmpty() && text(changes, i, "rid").trimmed() == exceptRid.trimmed())
      continue;
    in.loan_app1 += amount(changes, i, "loan_edt1");
    in.loan_app2 += amount(changes, i, "loan_edt2");
  }
  return in;
}

// Taking the absolute value first makes repeated use harmless: -500 with direction 2 stays -500,
// and with direction 1 becomes 500.
Decimal signedChange(int direction, const Decimal& amount) {
  if (direction == 1)
    return amount.abs();
  if (direction == 2)
    return -amount.abs();
  return amount;
}

data::ResultTable printedRows(data::Database& db, Series series, const QString& ridPrefix) {
  const QString t = ridPrefix.trimmed();
  const QString order = codes::codePointOrder(db, QStringLiteral("rid"));
  if (t.isEmpty())
    return data::query(db, QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3").arg(tableOf(series), Live, order));
  return data::query(db,
                     QStringLiteral("SELECT * FROM %1 WHERE %2 AND substr(rid, 1, length(?)) = ? ORDER BY %3")
                         .arg(tableOf(series), Live, order),
                     {t, t});
}

namespace {

// Drops the hidden bookkeeping columns of a SELECT *.
data::ResultTable visible(data::ResultTable t) {
  // Runs from the last column to the first so that a removal does not shift the indexes still to
  // be visited; cells and headings must go together to stay aligned.
  for (int c = int(t.columns.size()) - 1; c >= 0; --c) {
    if (!t.columns[c].startsWith(QLatin1Char('_')))
      continue;
    t.columns.removeAt(c);
    for (QVariantList& row : t.rows)
      row.removeAt(c);
  }
  return t;
}

} // namespace

data::ResultTable planYearWithAdjustments(data::Database& db, const QString& planYear) {
  const data::ResultTable adjustments = visible(data::query(
      db, QStringLiteral("SELECT * FROM loan_plan_ed WHERE %1 ORDER BY %2")
              .arg(Live, codes::codePointOrder(db, QStringLiteral("ref_id")))));
  // Read once, outside the loop over the adjustments. Number order decides the sequence of the
  // rows when several plans share a year.
  const data::ResultTable planRows = data::query(
      db, QStringLiteral("SELECT plan_year, loan_app1, loan_app2 FROM loan_plan WHERE %1 ORDER BY %2")
              .arg(Live, codes::codePointOrder(db, QStringLiteral("rid"))));
  const QString year = trimmedEnd(planYear);
  data::ResultTable out;
  out.columns << QStringLiteral("myear") << QStringLiteral("mapp1") << QStringLiteral("mapp2") << adjustments.columns;
  for (int i = 0; i < adjustments.rows.size(); ++i) {
    const QString own = trimmedEnd(text(adjustments, i, "plan_year"));
    if (!year.isEmpty() && own != year)
      continue;
    // Stays false when no plan has this adjustment's year; the row is then kept with three null
    // cells, so the columns after them do not move.
    bool matched = false;
    for (int p = 0; p < planRows.rows.size(); ++p) {
      if (trimmedEnd(text(planRows, p, "plan_year")) != own)
        continue;
      matched = true;
      out.rows << (QVariantList{text(planRows, p, "plan_year"), money(amount(planRows, p, "loan_app1")),
                                money(amount(planRows, p, "loan_app2"))} +
                   adjustments.rows[i]);
    }
    if (!matched)
      out.rows << (QVariantList{QVariant(), QVariant(), QVariant()} + adjustments.rows[i]);
  }
  return out;
}

namespace {

struct Lending {
  Decimal pay1, pay2;
};

// Lending by plan year, blank year first, then in code-point order.
std::map<QString, Lending> lending(data::Database& db) {
  const data::ResultTable issues = data::query(
      db, QStringLiteral("SELECT mindex, principle FROM loan_iss WHERE %1 ORDER BY _rowno").arg(Live));
  // The principal of each contract's last stored disbursement row.
  QMap<QString, Decimal> principal;
  // Rows arrive in _rowno order and insert() replaces, so the last one wins: disbursement rows
  // with principals 50,000 and then 80,000 leave 80,000, not 130,000.
  for (int i = 0; i < issues.rows.size(); ++i)
    principal.insert(text(issues, i, "mindex").trimmed(), amount(issues, i, "principle"));
  const data::ResultTable contracts =
      data::query(db, QStringLiteral("SELECT mindex, typeplan, plan FROM loan_rec WHERE %1 ORDER BY _rowno").arg(Live));
  QHash<QString, int> byKey;
  for (int i = 0; i < contracts.rows.size(); ++i)
    byKey.insert(text(contracts, i, "mindex").trimmed(), i);
  std::map<QString, Lending> out;
  for (auto it = principal.cbegin(); it != principal.cend(); ++it) {
    // Disbursements whose contract is absent or marked as deleted have no year to go to and are
    // left out.
    const auto c = byKey.constFind(it.key());
    if (c == byKey.cend())
      continue;
    const QString type = text(contracts, *c, "typeplan").trimmed();
    const QString plan = text(contracts, *c, "plan").trimmed();
    // A contract plan of "67" becomes "2567", the form in which the plan table's years are looked
    // up by remainingByPlan().
    const QString year = plan.isEmpty() ? QString() : QStringLiteral("25") + plan;
    // A type other than these two still touches out[year], which creates the entry, so the year is
    // listed even when nothing adds to it.
    if (type.isEmpty() || type == QLatin1String("01"))
      out[year].pay1 += it.value();
    else if (type == QLatin1String("02"))
      out[year].pay2 += it.value();
    else
      (void)out[year];
  }
  return out;
}

} // namespace

data::ResultTable lendingByPlanYear(data::Database& db) {
  data::ResultTable out;
  out.columns = {QStringLiteral("plan_year"), QStringLiteral("pay1"), QStringLiteral("pay2")};
  for (const auto& [year, l] : lending(db))
    out.rows << QVariantList{year, money(l.pay1), money(l.pay2)};
  return out;
}

data::ResultTable remainingByPlan(data::Database& db) {
  // Computed once for all plans. Years with lending but no plan row do not appear, and two plans
  // of one year each show that year's full lending.
  const std::map<QString, Lending> lent = lending(db);
  const data::ResultTable planRows = data::query(
      db, QStringLiteral("SELECT plan_year, loan_app1, loan_app2 FROM loan_plan WHERE %1 ORDER BY %2, _rowno")
              .arg(Live, codes::codePointOrder(db, QStringLiteral("plan_year"))));
  data::ResultTable out;
  out.columns = {QStringLiteral("plan_year"), QStringLiteral("pay1"), QStringLiteral("pay2"),
                 QStringLiteral("loan_app1"), QStringLiteral("loan_app2")};
  for (int i = 0; i < planRows.rows.size(); ++i) {
    const QString year = trimmedEnd(text(planRows, i, "plan_year"));
    const InForce in = amountsInForce(db, year, amount(planRows, i, "loan_app1"), amount(planRows, i, "loan_app2"));
    // The keys of lending() are trimmed on both sides, so leading blanks must go here too,
    // although amountsInForce() compares with them kept.
    const auto l = lent.find(year.trimmed());
    const Lending paid = l == lent.end() ? Lending{} : l->second;
    out.rows << QVariantList{text(planRows, i, "plan_year"), money(paid.pay1), money(paid.pay2), money(in.loan_app1),
                             money(in.loan_app2)};
  }
  return out;
}

} // namespace plans
