/*
 * Proposes the next numbers for loan_rcp rows and checks at save time whether a number is already
 * held. A receipt number is proposed in two steps: a source row is chosen and the text before its
 * slash taken as the book, then the next serial of that book is read from the table. The proposal
 * functions differ mainly in which rows they consider and which number ranks them. The save checks
 * test the numbers again, because a proposal holds nothing back for its caller.
 */
#include "receipts/receipt_numbers.h"

#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/schema.h"

#include <QSqlQuery>

namespace receipts {

namespace {

const data::TableSchema& receiptTable() { return data::tableSchema(QStringLiteral("loan_rcp")); }

// Accepts ASCII 0 to 9 only, so a number starting with a Thai digit or a letter is not digit-led.
bool digitLed(const QString& number) {
  return !number.isEmpty() && number.front() >= QLatin1Char('0') && number.front() <= QLatin1Char('9');
}

// The text before the first "/", or nothing when there is no "/".
QString bookOf(const QString& number) {
  // "2557/0000025" gives "2557". A number that starts with the slash also gives an empty book,
  // which callers treat like a missing one.
  const qsizetype slash = number.indexOf(QLatin1Char('/'));
  return slash < 0 ? QString() : number.left(slash);
}

// The next number of `book` in `field`: the book, "/" and the highest stored
// seven-digit serial of that book plus one.
QString nextInBook(data::Database& db, const QString& field, const QString& book) {
  // The slash is part of the prefix, which keeps the series of a book 255 apart from that of 2557.
  // After "2557/0000025" comes "2557/0000026".
  return data::nextNumber(db, receiptTable(), field, book + QLatin1Char('/'), 7);
}

struct NumberRow {
  QString rcpno;
  QString rcpno1;
  QString rid;
};

// Rows whose `led` field begins with a digit, optionally within record dates.
QList<NumberRow> digitLedRows(data::Database& db, const QString& led, const QDate& from = {}, const QDate& to = {}) {
  // Only `from` decides whether the dates apply, so a valid `from` needs a valid `to` with it; an
  // invalid `from` reads the rows of all dates.
  QString sql = QStringLiteral("SELECT rcpno, rcpno1, rid FROM loan_rcp");
  QVariantList params;
  if (from.isValid()) {
    sql += QStringLiteral(" WHERE mdate >= ? AND mdate <= ?");
    params << from << to;
  }
  QSqlQuery q = db.exec(sql, params);
  QList<NumberRow> rows;
  while (q.next()) {
    // Values are trimmed before the digit test, so a leading space does not hide a digit. Any
    // `led` other than rcpno1 tests rcpno.
    NumberRow r{q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
    if (digitLed(led == QLatin1String("rcpno1") ? r.rcpno1 : r.rcpno))
      rows << r;
  }
  return rows;
}

// The row whose `key` is greatest in code-point order (the first such row).
template <typename Key>
std::optional<NumberRow> greatest(const QList<NumberRow>& rows, Key key) {
  // The comparison is on text: it follows the numeric order while numbers have the same width, but
  // "999/" ranks above "2557/". No rows give an empty result.
  std::optional<NumberRow> best;
  for (const NumberRow& r : rows)
    if (!best || key(r) > key(*best))
      best = r;
  return best;
}

// Both numbers in the books of `source` (the default book where it has none).
ReceiptNumbers numbersAfter(data::Database& db, const std::optional<NumberRow>& source, const QDate& recordDate) {
  // Each number's book is settled on its own, so rcpno can continue in one book while rcpno1 falls
  // back on the default.
  const auto book = [&](const QString& number) {
    const QString b = source ? bookOf(number) : QString();
    return b.isEmpty() ? defaultBook(recordDate) : b;
  };
  return {nextInBook(db, QStringLiteral("rcpno"), book(source ? source->rcpno : QString())),
          nextInBook(db, QStringLiteral("rcpno1"), book(source ? source->rcpno1 : QString()))};
}

} // namespace

QString recordNumberPrefix(const QString& gcode, const QDate& today, RecordKind kind) {
  // The kind's character value is itself the digit appended. Office 1234 with an adjustment in
  // March 2025 gives "1234", "1", "68" and "03/". The month is filled into its own literal, so a
  // percent sign in the office code is left alone.
  return gcode.trimmed() + QLatin1Char(char(kind)) + QString::number(common::tyear(today)).right(2) +
         QStringLiteral("%1/").arg(today.month(), 2, 10, QLatin1Char('0'));
}

QString nextRecordNumber(data::Database& db, const QString& gcode, const QDate& today, RecordKind kind) {
  return data::nextNumber(db, receiptTable(), QStringLiteral("rid"), recordNumberPrefix(gcode, today, kind), 5);
}

int nextItem(data::Database& db, const QString& mindex) {
  // The result follows the number of rows, not the highest stored item: four rows give 5, and a
  // contract without rows gives 1.
  QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM loan_rcp WHERE mindex = ?"), {mindex.trimmed()});
  return q.next() ? q.value(0).toInt() + 1 : 1;
}

// For 15 October 2014 the fiscal year is 2015, and 2015 + 543 gives 2558.
QString defaultBook(const QDate& recordDate) { return QString::number(common::byear(recordDate) + 543); }

ReceiptNumbers officeReceiptNumbers(data::Database& db, const QDate& recordDate, const QString& refYear) {
  bool ok = false;
  // "2558" becomes 2015, which covers 1 October 2014 to 30 September 2015. The lower limit of 2
  // matters because QDate has no year 0: an invalid start date would make digitLedRows drop the
  // date filter.
  const int budgetYear = refYear.trimmed().toInt(&ok) - 543;
  // Without a budget year in the settings no receipt lies in it.
  if (!ok || budgetYear < 2)
    return numbersAfter(db, std::nullopt, recordDate);
  // Rows qualify by a digit-led rcpno but are ranked by rcpno1, so the chosen row need not hold
  // the greatest rcpno.
  return numbersAfter(db, greatest(digitLedRows(db, QStringLiteral("rcpno"), QDate(budgetYear - 1, 10, 1), QDate(budgetYear, 9, 30)),
                                   [](const NumberRow& r) { return r.rcpno1; }),
                      recordDate);
}

QString officeReceiptNumberOnFocus(data::Database& db, const QDate& recordDate) {
  // No dates are passed, so receipts of every budget year compete, unlike in officeReceiptNumbers.
  const auto source = greatest(digitLedRows(db, QStringLiteral("rcpno")), [](const NumberRow& r) { return r.rcpno; });
  const QString book = source ? bookOf(source->rcpno) : QString();
  return nextInBook(db, QStringLiteral("rcpno"), book.isEmpty() ? defaultBook(recordDate) : book);
}

ReceiptNumbers invoiceReceiptNumbers(data::Database& db, const QDate& recordDate) {
  // The books carry on over a new budget year.
  return numbersAfter(db, greatest(digitLedRows(db, QStringLiteral("rcpno")), [](const NumberRow& r) { return r.rcpno; }),
                      recordDate);
}

QString invoiceReceiptNumberOnFocus(data::Database& db, const QDate& recordDate) {
  // Rows qualify by rcpno1 and are ranked by rid, while the book comes from rcpno, a field not yet
  // tested for a leading digit.
  const auto source = greatest(digitLedRows(db, QStringLiteral("rcpno1")), [](const NumberRow& r) { return r.rid; });
  const QString book = source ? bookOf(source->rcpno) : QString();
  // The digit test keeps the book of an adjustment number out of the proposal; the default book
  // takes its place.
  return nextInBook(db, QStringLiteral("rcpno"), book.isEmpty() || !digitLed(book) ? defaultBook(recordDate) : book);
}

bool recordNumberStored(data::Database& db, const QString& rid, qint64 ownRowno) {
  // Leaving out the row's own _rowno lets an edited receipt be saved again under its unchanged
  // number.
  QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM loan_rcp WHERE rid = ? AND _rowno <> ?"), {rid.trimmed(), ownRowno});
  return q.next() && q.value(0).toInt() > 0;
}

bool receiptNumberStored(data::Database& db, const QString& rcpno, qint64 ownRowno) {
  const QString number = rcpno.trimmed();
  if (!digitLed(number))
    return false;
  QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) FROM loan_rcp WHERE rcpno = ? AND _rowno <> ?"), {number, ownRowno});
  return q.next() && q.value(0).toInt() > 0;
}

QString receiptNumberExistsMessage() { return QStringLiteral("เลขที่ใบเสร็จนี้มีในระบบแล้ว"); }

QList<data::LockedCheck> receiptSaveChecks(data::Database& db, const QString& rid, const QString& rcpno,
                                           qint64 ownRowno, const QString& ridMessage) {
  const QString table = QStringLiteral("loan_rcp");
  // The checks run after this function has returned, so they hold copies of the strings but only a
  // reference to `db`, which must outlive them. The receipt number's key starts with "rcpno " so
  // that it cannot coincide with a record number of the same text.
  QList<data::LockedCheck> checks{{table, rid.trimmed(),
                                   [&db, rid, ownRowno] { return recordNumberStored(db, rid, ownRowno); }, ridMessage,
                                   QString()}};
  // Adjustment numbers are never refused, so they need no lock either.
  if (digitLed(rcpno.trimmed()))
    checks << data::LockedCheck{table, QStringLiteral("rcpno ") + rcpno.trimmed(),
                                [&db, rcpno, ownRowno] { return receiptNumberStored(db, rcpno, ownRowno); },
                                receiptNumberExistsMessage(), QString()};
  return checks;
}

} // namespace receipts
