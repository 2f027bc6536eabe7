/*
 * Forms the numbers of loan requests and of the documents made from them. Some series go through
 * data::nextNumber() or the contract numbering, while request and document numbers use
 * highestRunning() to find the largest stored running part and running() to format the next one.
 * The functions only read and return text; none of them stores a number, so two calls without a
 * save in between can give the same result.
 */
#include "requests/request_numbers.h"

#include "common/thai_calendar.h"
#include "contracts/keys.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/table.h"

#include <QSqlQuery>

namespace requests {

namespace {

constexpr int Digits = 5;

// Keeps the last two digits with a leading zero: 2568 gives "68" and 5 gives "05".
QString twoDigits(int n) { return QString::number(n % 100).rightJustified(2, QLatin1Char('0')); }
QString fiscalYearDigits(const QDate& d) { return twoDigits(common::byear(d) + 543); }

// The highest running number, read as a number, among the stored unmarked
// rows whose `field` begins with `head` and ends in "/" and five digits.
qint64 highestRunning(data::Database& db, const QString& table, const QString& field, const QString& head,
                      const QString& where, const QVariantList& params) {
  // The head is bound twice, for its length and for the comparison; the values of the extra
  // condition must follow in the order of its placeholders.
  QVariantList bound{head, head};
  bound << params;
  const QString f = data::quoted(field);
  // Table and condition are pasted into the statement as they are, so pass fixed text there and
  // hand values over in params.
  QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE substr(%1, 1, length(?)) = ?%3")
                            .arg(f, table, where.isEmpty() ? QString() : QStringLiteral(" AND ") + where),
                        bound);
  qint64 highest = 0;
  while (q.next()) {
    const QString number = q.value(0).toString().trimmed();
    // The running part starts after the last slash: "68/00012" gives "00012" and counts as 12,
    // while "68/123" is skipped for its width.
    const int slash = number.lastIndexOf(QLatin1Char('/'));
    const QString running = number.mid(slash + 1);
    if (slash < 0 || running.size() != Digits)
      continue;
    bool ok = false;
    const qint64 n = running.toLongLong(&ok);
    // The sign tests are needed because toLongLong() accepts "+0012", which also has five
    // characters. With no usable row the result stays 0, so the series starts at 1.
    if (ok && !running.contains(QLatin1Char('-')) && !running.contains(QLatin1Char('+')) && n > highest)
      highest = n;
  }
  return highest;
}

QString running(qint64 n, const QString& series) {
  const QString text = QString::number(n).rightJustified(Digits, QLatin1Char('0'));
  // rightJustified() pads but does not cut, so 100000 comes out with six characters and is
  // refused; 99999 is the last number of a series.
  if (text.size() > Digits)
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("เลขที่ชุด %1 เต็มแล้ว").arg(series));
  return text;
}

} // namespace

QString recordPrefix(const QString& office, const QDate& machineDate) {
  return office.trimmed() + fiscalYearDigits(machineDate) + twoDigits(common::bmonth(machineDate)) + QLatin1Char('/');
}

QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate) {
  return data::nextNumber(db, data::tableSchema(QStringLiteral("loan_req")), QStringLiteral("rid"),
                          recordPrefix(office, machineDate), Digits);
}

QString nextRequestNumber(data::Database& db, const QString& office, const QDate& requestDate) {
  const qint64 highest = highestRunning(db, QStringLiteral("loan_req"), QStringLiteral("ref_id"), QString(),
                                        QStringLiteral("pv_code = ?"), {office.trimmed()});
  // The year digits are joined on after the search and take no part in it.
  const QString year = fiscalYearDigits(requestDate);
  return year + QLatin1Char('/') + running(highest + 1, year + QLatin1Char('/'));
}

QString nextItem(data::Database& db, const QDate& machineDate) {
  const int year = common::byear(machineDate);
  // This is a count and not a highest number. For 15 November 2024 the year is 2025 and the range
  // runs from 1 October 2024 to 30 September 2025.
  const qint64 stored = data::Table(db, QStringLiteral("loan_req"))
                            .count(QStringLiteral("mdate >= ? AND mdate <= ?"),
                                   {QDate(year - 1, 10, 1), QDate(year, 9, 30)});
  return QString::number(stored + 1);
}

QString requestForm(const QString& item, const QDate& machineDate) {
  return QStringLiteral("ใบคำขอกู้ ") + item.trimmed() + QLatin1Char('/') + fiscalYearDigits(machineDate);
}

QString nextDocumentNumber(data::Database& db, const QString& office, const QDate& machineDate) {
  // The head stops at the year, so the search covers all its months; the month is put in only
  // afterwards. Office "1234" in March 2025 searches "123468", and with 6 as the highest it
  // returns "12346803/00007".
  const QString head = office.trimmed() + twoDigits(common::tyear(machineDate));
  const qint64 highest = highestRunning(db, QStringLiteral("loan_sanya"), QStringLiteral("rid"), head, {}, {});
  return head + twoDigits(machineDate.month()) + QLatin1Char('/') + running(highest + 1, head);
}

QString pendingRecordNumber(data::Database& db, const QString& office, const QString& documentNumber) {
  // The office code is cut off by length without being compared, so documentNumber must begin with
  // this office. "12346803/00007" for office "1234" leaves "6803/00007" and proposes
  // "123406803/00007".
  const QString tail = documentNumber.trimmed().mid(office.trimmed().size());
  const QString proposed = office.trimmed() + QLatin1Char('0') + tail;
  if (data::Table(db, QStringLiteral("loan_rec")).count(QStringLiteral("rid = ?"), {proposed}) == 0)
    return proposed;
  // Dropping the five digits leaves the prefix up to and including the slash, here "123406803/",
  // for the series to continue.
  return data::nextNumber(db, data::tableSchema(QStringLiteral("loan_rec")), QStringLiteral("rid"),
                          proposed.left(proposed.size() - Digits), Digits);
}

QString transferContractNumber(data::Database& db, const QString& office, const QDate& machineDate) {
  // The contract series takes the year with all four digits, unlike the two-digit years above.
  return contracts::nextContractNumber(db, office, QString::number(common::byear(machineDate) + 543));
}

} // namespace requests
