/*
 * Sums loan and ledger rows into result tables for the summary reports. The database totals and
 * the ledger year sums group their rows in an ordered std::map and then write out one row per
 * group, so the map key also sets the output order or the order of ties. The ledger functions take
 * a LedgerSource and handle each row as it is visited, without first collecting the whole ledger.
 * Cells are matched to column names by position throughout.
 */
#include "reports/summary_totals.h"

#include "data/record.h"
#include "data/table.h"

#include <QMap>

#include <limits>
#include <optional>
#include <map>

namespace reports {

namespace {

using common::Decimal;

const Decimal Zero = Decimal::fromUnits(0, 2);

QVariant money(const Decimal& d) { return QVariant::fromValue(d); }

QString yearText(const QDate& d) { return QString::number(buddhistFiscalYear(d)); }

} // namespace

data::ResultTable yearlyLoanSummary(data::Database& db, const QString& office) {
  const QString o = office.trimmed();
  const data::ResultTable rows =
      data::query(db, QStringLiteral("select loandate, principle, paid from loan_iss "
                                     "where substr(pv_code, 1, length(?)) = ? order by _rowno"),
                  {o, o});
  struct Year {
    Decimal principle = Zero, paid = Zero;
    qint64 count = 0;
  };
  std::map<int, Year> years;
  for (const QVariantList& r : rows.rows) {
    // The first row of a year creates its entry with zero sums. A row without a valid loandate
    // falls under year 0, which sorts first and prints as "0".
    Year& y = years[buddhistFiscalYear(data::asDate(r[0]))];
    y.principle += data::asDecimal(r[1]);
    y.paid += data::asDecimal(r[2]);
    ++y.count;
  }
  data::ResultTable result;
  result.columns = QStringList{QStringLiteral("myear"), QStringLiteral("principle"), QStringLiteral("paid"),
                               QStringLiteral("mc")};
  for (const auto& [year, y] : years)
    result.rows << QVariantList{QString::number(year), money(y.principle), money(y.paid), y.count};
  return result;
}

data::ResultTable monthlyReceiptTotals(data::Database& db, const QString& office) {
  const QString o = office.trimmed();
  const data::ResultTable rows = data::query(
      db,
      QStringLiteral("select \"date\", pay, \"int\", charge from loan_rcp where substr(pv_code, 1, length(?)) = ? "
                     "order by _rowno"),
      {o, o});
  struct Month {
    Decimal pay = Zero, interest = Zero, charge = Zero;
    QDate latest;
  };
  // Keyed by calendar month alone, so November 2023 and November 2024 share one entry.
  std::map<int, Month> months;
  for (const QVariantList& r : rows.rows) {
    const QDate date = data::asDate(r[0]);
    // An undated receipt has no month to go to and is left out of the sums, whereas
    // yearlyLoanSummary() keeps undated rows under year 0.
    if (!date.isValid())
      continue;
    Month& m = months[date.month()];
    m.pay += data::asDecimal(r[1]);
    m.interest += data::asDecimal(r[2]);
    m.charge += data::asDecimal(r[3]);
    if (!m.latest.isValid() || date > m.latest)
      m.latest = date;
  }
  QMap<QString, QVariant> periods;
  // The first gl_fisca row of a month wins. The key is matched as text against the two-digit month
  // built below, so March is found only under "03".
  for (const data::Record& r : data::Table(db, QStringLiteral("gl_fisca")).select())
    if (!periods.contains(r.text(QStringLiteral("fiscal_pm"))))
      periods.insert(r.text(QStringLiteral("fiscal_pm")), r.value(QStringLiteral("fiscal_p")));
  data::ResultTable result;
  result.columns = QStringList{QStringLiteral("mm"),     QStringLiteral("pay"),    QStringLiteral("int"),
                               QStringLiteral("charge"), QStringLiteral("tmonth"), QStringLiteral("fiscal_p")};
  // A multimap keeps months that share a period, where a map would drop all but one; equal periods
  // stay in calendar-month order, the order of insertion.
  std::multimap<qint64, QVariantList> ordered;
  for (const auto& [month, m] : months) {
    const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    const QVariant period = periods.value(mm);
    // A month without a period gets the largest possible key and so sorts last, while its fiscal_p
    // cell stays empty.
    ordered.emplace(period.isValid() ? period.toLongLong() : std::numeric_limits<qint64>::max(),
                    QVariantList{mm, money(m.pay), money(m.interest), money(m.charge), m.latest, period});
  }
  for (const auto& [period, row] : ordered)
    result.rows << row;
  return result;
}

data::ResultTable ledgerYearSums(const LedgerSource& ledger, const QString& office, bool withOldInterest,
                                 bool yearEndsOnly) {
  struct Year {
    Decimal cadit = Zero, pay = Zero, interest = Zero, charge = Zero, oldInterest = Zero;
    std::optional<LedgerRow> last;
  };
  // The pair sorts by contract key first and then by year, which is the order of the result.
  std::map<std::pair<QString, int>, Year> years;
  ledger([&](const LedgerRow& r) {
    Year& y = years[{r.mindex, buddhistFiscalYear(r.date)}];
    // The amount due comes from "7" rows alone, while the paid sums below take every row, whatever
    // its event code.
    if (r.mid == QLatin1String("7"))
      y.cadit += r.payrec;
    y.pay += r.pcapital;
    y.interest += r.pinterest;
    y.charge += r.pcharge;
    // Old interest is counted only on "9" rows that paid principal or interest; a row that paid
    // nothing but a penalty adds none.
    if (r.mid == QLatin1String("9") && r.pcapital + r.pinterest > Zero)
      y.oldInterest += r.pint0;
    // With equal dates the row stored later wins. If a "9" row and then an "8" row are both dated
    // 30 September, the year ends on the "8" row and passes yearEndsOnly.
    if (!y.last || r.date >= y.last->date)
      y.last = r;
  });
  data::ResultTable result;
  result.columns = QStringLiteral("mid mindex prentno rentno myear date cadit pay int charge mpay").split(QLatin1Char(' '));
  if (withOldInterest)
    result.columns << QStringLiteral("pint_o");
  for (const auto& [key, y] : years) {
    // last can be read without a test, because the visit that creates a Year also sets its last
    // row.
    if (yearEndsOnly && y.last->mid != QLatin1String("8"))
      continue;
    // mpay is principal plus interest without the penalty: pay 1000, int 50 and charge 10 give
    // 1050.
    QVariantList row{y.last->mid,   key.first,      office.trimmed() + y.last->rentno, y.last->rentno,
                     QString::number(key.second), y.last->date, money(y.cadit), money(y.pay), money(y.interest),
                     money(y.charge), money(y.pay + y.interest)};
    // Appended last under the same condition as its column name above, so that cells and columns
    // stay equal in number.
    if (withOldInterest)
      row << money(y.oldInterest);
    result.rows << row;
  }
  return result;
}

data::ResultTable ledgerRowsWithYear(const LedgerSource& ledger) {
  data::ResultTable result;
  result.columns =
      QStringLiteral("mindex projcode rentno mid date myear payrec pcapital pinterest pcharge").split(QLatin1Char(' '));
  ledger([&result](const LedgerRow& r) {
    // No row is dropped: one without a valid date is listed with myear "0".
    result.rows << QVariantList{r.mindex,        r.projcode,      r.rentno,         r.mid,
                                r.date,          yearText(r.date), money(r.payrec), money(r.pcapital),
                                money(r.pinterest), money(r.pcharge)};
  });
  return result;
}

} // namespace reports
