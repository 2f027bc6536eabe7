#pragma once

#include "data/buffer.h"

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// The numbers a receipt row of loan_rcp carries: the record number `rid`,
// the sequence `item` within its contract, the receipt number `rcpno` and
// the running receipt number `rcpno1`. Proposals read committed unmarked
// rows only and reserve nothing.
namespace receipts {

// A receipt number and the running receipt number proposed with it, each a
// four-digit Buddhist-year book, "/" and seven digits ("2557/0000025").
struct ReceiptNumbers {
  QString receipt; // rcpno
  QString running; // rcpno1
};

// The kinds of row that share loan_rcp's record numbers; each kind has a
// series of its own within the office and month.
enum class RecordKind : char { Receipt = '0', Adjustment = '1' };

// The record number prefix of a row of `kind` recorded on `today` by office
// `gcode`: the office code, the kind digit, the last two digits of the
// Buddhist year and the month: "12340" "67" "10" "/" for a receipt of
// October 2024.
[[nodiscard]] QString recordNumberPrefix(const QString& gcode, const QDate& today,
                                         RecordKind kind = RecordKind::Receipt);

// The next record number: the prefix and a five-digit serial, the highest
// stored serial of that whole prefix (office code included), read as a
// number, plus one; 00001 for the first of a month. A marked row's number
// is free again. Throws DataError once a month has used 99 999.
[[nodiscard]] QString nextRecordNumber(data::Database& db, const QString& gcode, const QDate& today,
                                       RecordKind kind = RecordKind::Receipt);

// The sequence of a new row of the contract `mindex`: its unmarked rows of
// every kind (receipts and adjustment documents) plus one.
[[nodiscard]] int nextItem(data::Database& db, const QString& mindex);

// The default book of a receipt recorded on `recordDate`: its Buddhist
// fiscal year, "2558" for 15 October 2014.
[[nodiscard]] QString defaultBook(const QDate& recordDate);

// The office receipt screen's proposal when the contract is looked up. The
// book of each number is taken from the row with the greatest running
// number among the digit-led receipts recorded (mdate) in the budget year
// `refYear` (a Buddhist year as text); the default book of `recordDate`
// when there is none. Within its book each serial is the highest stored
// serial of that field, read as a number, plus one, so a stored number is
// never proposed again.
[[nodiscard]] ReceiptNumbers officeReceiptNumbers(data::Database& db, const QDate& recordDate, const QString& refYear);

// The office screen's proposal when the receipt-number field takes the
// focus: the book of the greatest digit-led receipt number, and the next
// serial of that book; the default book's first number when there is none.
[[nodiscard]] QString officeReceiptNumberOnFocus(data::Database& db, const QDate& recordDate);

// The invoice-receipt screen's proposal when the contract is found by
// number: the books of the row with the greatest digit-led receipt number
// (its rcpno's and its rcpno1's; the default book where its rcpno1 has no
// "/"), never restarting with a new budget year; next serials as above.
[[nodiscard]] ReceiptNumbers invoiceReceiptNumbers(data::Database& db, const QDate& recordDate);

// The invoice-receipt screen's proposal when the receipt-number field takes
// the focus: the book of the receipt number of the row with the highest
// record number among those whose running number is digit-led.
[[nodiscard]] QString invoiceReceiptNumberOnFocus(data::Database& db, const QDate& recordDate);

// Whether a save must refuse `rid`: an unmarked row other than `ownRowno`
// holds it (trimmed, compared exactly). Meant to run inside the save's
// transaction, after the write lock is taken.
[[nodiscard]] bool recordNumberStored(data::Database& db, const QString& rid, qint64 ownRowno = 0);

// Whether a save must refuse the receipt number `rcpno`: it begins with a
// digit and an unmarked row other than `ownRowno` holds it (trimmed).
// Numbers of adjustment documents ("ปป…") are never refused. Meant to run
// inside the save's transaction, after the write lock is taken.
[[nodiscard]] bool receiptNumberStored(data::Database& db, const QString& rcpno, qint64 ownRowno = 0);

// The message a save shows for a receipt number already stored.
[[nodiscard]] QString receiptNumberExistsMessage();

// The checks a receipt's save runs under the write lock (data::saveBuffers):
// the record number `rid` and the digit-led receipt number `rcpno` held by
// no unmarked row other than `ownRowno` (0 for a new row). `ridMessage` is
// the screen's own "number exists" message; the receipt-number refusal
// says receiptNumberExistsMessage(). The checks read through `db`.
[[nodiscard]] QList<data::LockedCheck> receiptSaveChecks(data::Database& db, const QString& rid, const QString& rcpno,
                                                         qint64 ownRowno, const QString& ridMessage);

} // namespace receipts
