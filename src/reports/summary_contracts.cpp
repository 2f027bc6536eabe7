/*
 * Loads contracts from loan_rec into SummaryContract values and serves their cells by column name.
 * summaryContracts() runs one query for the contracts and one for the category names, then joins
 * the two in memory through a hash keyed by the trimmed code. The text columns are stored in texts
 * under their own column names, which is how cell() can answer for a column that has no typed
 * member.
 */
#include "reports/summary_contracts.h"

#include "data/record.h"
#include "data/result.h"

namespace reports {

// Typed columns are tested first; any other name falls through to text(). A name that texts lacks
// gives an empty string, not an error, so a misspelt column prints as a blank.
QVariant SummaryContract::cell(const QString& column) const {
  if (column == QLatin1String("principle"))
    return QVariant::fromValue(principle);
  // An invalid date becomes an invalid QVariant, so the cell counts as empty instead of holding a
  // null date.
  if (column == QLatin1String("rentdate"))
    return rentdate.isValid() ? QVariant(rentdate) : QVariant();
  if (column == QLatin1String("loandate"))
    return loandate.isValid() ? QVariant(loandate) : QVariant();
  if (column == QLatin1String("finish_flag"))
    return finished;
  return text(column);
}

QList<SummaryContract> summaryContracts(data::Database& db, const QString& office, const QString& project) {
  const QString o = office.trimmed(), p = project.trimmed();
  // Each prefix is bound twice, once for its length and once for the comparison. Office "12" thus
  // matches pv_code "1234", whose first two characters are equal to it.
  const data::ResultTable rows = data::query(
      db,
      QStringLiteral("select mindex, pv_code, code, projcode, projname, prentno, rentno, farmer, sex, firstname, "
                     "lastname, rentdate, loandate, principle, finish_flag from loan_rec "
                     "where substr(pv_code, 1, length(?)) = ? and substr(projcode, 1, length(?)) = ? "
                     "order by mindex"),
      {o, o, p, p});
  // The first category row of a code names it.
  QHash<QString, QString> categories;
  // Reading in _rowno order is what makes the contains() test below keep the earliest name.
  const data::ResultTable types = data::query(db, QStringLiteral("select pt_code, pt_name from pjtypes order by _rowno"));
  for (const QVariantList& t : types.rows) {
    // Codes are trimmed here and on the contract side, so blank padding cannot break the join.
    const QString code = t[0].toString().trimmed();
    if (!categories.contains(code))
      categories.insert(code, t[1].toString().trimmed());
  }
  const QStringList texts{QStringLiteral("mindex"),  QStringLiteral("pv_code"),  QStringLiteral("code"),
                          QStringLiteral("projcode"), QStringLiteral("projname"), QStringLiteral("prentno"),
                          QStringLiteral("rentno"),  QStringLiteral("farmer"),   QStringLiteral("sex"),
                          QStringLiteral("firstname"), QStringLiteral("lastname")};
  QList<SummaryContract> contracts;
  contracts.reserve(rows.rows.size());
  for (int r = 0; r < rows.rows.size(); ++r) {
    SummaryContract c;
    for (const QString& t : texts)
      c.texts.insert(t, rows.value(r, t).toString().trimmed());
    // These members copy entries of texts, so they must follow the loop that fills it; pt_name in
    // turn needs code.
    c.mindex = c.text(QStringLiteral("mindex"));
    c.projcode = c.text(QStringLiteral("projcode"));
    c.rentno = c.text(QStringLiteral("rentno"));
    c.code = c.text(QStringLiteral("code"));
    c.texts.insert(QStringLiteral("pt_name"), categories.value(c.code));
    c.principle = data::asDecimal(rows.value(r, QStringLiteral("principle")));
    c.rentdate = data::asDate(rows.value(r, QStringLiteral("rentdate")));
    c.loandate = data::asDate(rows.value(r, QStringLiteral("loandate")));
    const QVariant flag = rows.value(r, QStringLiteral("finish_flag"));
    // The flag is compared as text so that a number, a boolean or a word works: 1, true and "TRUE"
    // give finished, while null, 0 or 2 do not.
    c.finished = flag.toString() == QLatin1String("1") || flag.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    contracts << std::move(c);
  }
  return contracts;
}

} // namespace reports
