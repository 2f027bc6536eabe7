/*
 * Derives the next record or request number by scanning the stored ones: a pattern picks the
 * numbers of the right form, the highest serial among them is raised by one, and a new
 * year-and-month prefix is put in front. The year and month of stored numbers are matched but not
 * compared, which is why the serial runs on across months.
 */
#include "documents/document_numbers.h"

#include "common/thai_calendar.h"
#include "data/database.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace documents {

namespace {

// Must agree with the {5} in both patterns below; otherwise newly made numbers would not match and
// their serials would be given out again.
constexpr int Digits = 5;

QString twoDigits(int n) { return QString::number(n % 100).rightJustified(2, QLatin1Char('0')); }

// The highest serial among the values of `statement`'s first column that
// have the whole form `form` (its last capture the serial).
qint64 highestSerial(data::Database& db, const QString& statement, const QVariantList& params,
                     const QRegularExpression& form) {
  QSqlQuery q = db.exec(statement, params);
  // Stays 0 when nothing matches, so a new series starts at 00001.
  qint64 highest = 0;
  while (q.next()) {
    const QRegularExpressionMatch m = form.match(q.value(0).toString().trimmed());
    if (m.hasMatch())
      highest = std::max(highest, m.captured(1).toLongLong());
  }
  return highest;
}

QString serial(qint64 highest, const QString& series) {
  // After 99999 the text is "100000", six characters, and the call throws instead of returning a
  // number its own pattern could not read.
  const QString text = QString::number(highest + 1).rightJustified(Digits, QLatin1Char('0'));
  if (text.size() > Digits)
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("เลขที่ชุด %1 เต็มแล้ว").arg(series));
  return text;
}

} // namespace

QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate) {
  const QString code = office.trimmed();
  const QRegularExpression form(QStringLiteral("^%1[0-9]{4}/([0-9]{5})$").arg(QRegularExpression::escape(code)));
  // The SQL only narrows by prefix, and the pattern decides. For office "12", the record
  // "12346801/00042" passes the SQL but fails the pattern, which wants four digits and then the
  // slash after "12".
  const qint64 highest =
      highestSerial(db, QStringLiteral("SELECT rid FROM loan_sanya WHERE substr(rid, 1, length(?)) = ?"), {code, code},
                    form);
  const QString prefix = code + twoDigits(common::tyear(machineDate)) + twoDigits(machineDate.month()) + QLatin1Char('/');
  return prefix + serial(highest, prefix);
}

QString nextRequestNumber(data::Database& db, const QString& office, const QDate& recordDate) {
  static const QRegularExpression form(QStringLiteral("^[0-9]{4}/([0-9]{5})$"));
  const qint64 highest =
      highestSerial(db, QStringLiteral("SELECT ref_id FROM loan_sanya WHERE pv_code = ?"), {office.trimmed()}, form);
  // On 15 January 2025, with "2412/00007" as the highest, the result is "2501/00008".
  const QString prefix = twoDigits(recordDate.year()) + twoDigits(recordDate.month()) + QLatin1Char('/');
  return prefix + serial(highest, prefix);
}

} // namespace documents
