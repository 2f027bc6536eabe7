/*
 * Composes the text keys of contract rows and proposes the next record and contract numbers. The
 * key functions only join trimmed parts, so equal inputs give equal keys wherever they are
 * rebuilt. The two number proposals and the duplicate check read the database but reserve nothing:
 * a proposed number is taken only once a contract is stored with it.
 */
#include "contracts/keys.h"

#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/table.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace contracts {

namespace {

const QString Contracts = QStringLiteral("loan_rec");

} // namespace

QString recordPrefix(const QString& office, const QDate& machineDate) {
  // The Buddhist year is cut to two digits and padded, so 2552 gives "52" and 2600 gives "00".
  const int buddhistYear = common::tyear(machineDate);
  return office.trimmed() + QLatin1Char('0') + QString::number(buddhistYear % 100).rightJustified(2, QLatin1Char('0')) +
         QString::number(machineDate.month()).rightJustified(2, QLatin1Char('0')) + QLatin1Char('/');
}

QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate) {
  return data::nextNumber(db, data::tableSchema(Contracts), QStringLiteral("rid"), recordPrefix(office, machineDate));
}

QString nextContractNumber(data::Database& db, const QString& office, const QString& budgetYear) {
  const QString year = budgetYear.trimmed();
  const QString suffix = QLatin1Char('/') + year;
  // The year is escaped so that it is matched literally, and both ends are anchored, which rejects
  // numbers with extra characters before or after.
  const QRegularExpression form(QStringLiteral("^[0-9]{5}") + QRegularExpression::escape(suffix) + QLatin1Char('$'));
  // Narrows the rows to those with the suffix from the sixth character on. "00041/2545A" still
  // passes this test, so the pattern below makes the final choice.
  QSqlQuery q = db.exec(QStringLiteral("SELECT rentno FROM loan_rec WHERE pv_code = ? AND substr(rentno, 6, length(?)) = ?"),
                        {office.trimmed(), suffix, suffix});
  qint64 highest = 0;
  while (q.next()) {
    const QString number = q.value(0).toString().trimmed();
    if (form.match(number).hasMatch())
      highest = std::max(highest, number.left(5).toLongLong());
  }
  // Going on would produce the six-digit "100000/…", which the five-digit pattern would never
  // count, so the same number would be proposed again.
  if (highest >= 99999)
    throw data::DataError(data::DataError::Kind::Failed,
                          QStringLiteral("เลขที่สัญญาของปีงบประมาณ %1 เต็มแล้ว").arg(year));
  // With 41 as the highest serial of 2545 the result is "00042/2545".
  return QString::number(highest + 1).rightJustified(5, QLatin1Char('0')) + suffix;
}

bool contractNumberTaken(data::Database& db, const QString& office, const QString& rentno) {
  return data::Table(db, Contracts)
             .count(QStringLiteral("pv_code = ? AND rentno = ?"), {office.trimmed(), rentno.trimmed()}) > 0;
}

QString contractKey(const QString& office, const QString& projcode, const QString& rentno) {
  return office.trimmed() + projcode.trimmed() + rentno.trimmed();
}

QString prefixedContractNumber(const QString& office, const QString& rentno) {
  return office.trimmed() + rentno.trimmed();
}

QString itemKey(qint64 item) {
  // rightJustified pads but does not cut here, so an item above 99 keeps all its digits.
  return QString::number(item).rightJustified(2, QLatin1Char('0'));
}

// Record number "123404501/00007" with item 3 gives "123404501/0000703".
QString rowKey(const QString& rid, qint64 item) { return rid.trimmed() + itemKey(item); }

QString dateOrderedKey(const QString& mindex, const QDate& date) {
  return mindex.trimmed() + (date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString());
}

QString itemOrderedKey(const QString& mindex, qint64 item) { return mindex.trimmed() + itemKey(item); }

} // namespace contracts
