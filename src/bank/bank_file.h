#pragma once

#include "common/decimal.h"
#include "common/progress.h"
#include "data/database.h"
#include "data/result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The bank's bill-payment file: a text file of fixed-position records in
// code page 874, one per line, "H" header and "D" detail (payment) records;
// lines of any other type are ignored. Positions are bytes, counted from 1.
namespace bank {

// The stamp a bank receipt keeps of its file: the last 12 characters of the
// path with the blanks at both ends removed (the whole path when shorter).
[[nodiscard]] QString fileStamp(const QString& path);

// The records of a bank file, line ends (LF or CR LF) removed, and the
// SHA-256 digest of its bytes as lower-case hex.
struct BankFile {
  QList<QByteArray> records;
  QString digest;
};

// Reads the file named by the trimmed path. Throws platform::FileError with
// a Thai message when the path is empty or names no readable file.
[[nodiscard]] BankFile readBankFile(const QString& path);

// The records of one type ('H' or 'D') in the order of their first 84
// bytes (a stable sort, so equal ones keep file order).
[[nodiscard]] QList<QByteArray> recordsOfType(const BankFile& file, char type);

// One detail record as read: the payment date (day, month, year as given,
// no change of era), the name, the invoice key rebuilt from ref2 as office
// code, ref2 1-5, "/", ref2 6-13, "/", ref2 14-19 (trailing blanks kept) and
// the amount in baht (the 20 digits of satang over 100, exact).
struct Payment {
  QDate date;
  QString name;
  QString key;
  common::Decimal amount; // baht
};

// A detail record that cannot be posted, and why.
struct RefusedRecord {
  int line = 0;   // position of the record among the sorted detail records, from 1
  QString text;   // the record's first 84 characters
  QString reason;
};

struct ParsedPayments {
  QList<Payment> payments;
  QList<RefusedRecord> refused;
};

// Parses the detail records of the file in their sorted order. A record
// with a blank ref2 is passed over; one whose date is not a date, or whose
// amount is not all digits, is refused and listed (posting it would clear
// or zero an earlier payment of the line).
[[nodiscard]] ParsedPayments parsePayments(const BankFile& file, const QString& gcode);

// One payment per key, in ascending key order (code points, trailing blanks
// removed): the sum of the key's amounts, with the date of its last
// payment in the order given.
[[nodiscard]] QList<Payment> sumByKey(const QList<Payment>& payments);

// The work table aldat: each record cut into column1 (bytes 1-84), column2
// (85-104), column3 (105-124), column4 (125-144) and column5 (145 to the
// end), written whole as the table file aldat.dbf in the installation root
// through QSaveFile. Throws platform::FileError.
void writeLines(const QString& root, const BankFile& file);
// The work table p_up: the payments as read, written whole as
// upload/p_up.dbf of the installation root. Throws platform::FileError.
void writePayments(const QString& root, const QList<Payment>& payments);
// The rows of aldat.dbf, as the viewing list shows them.
[[nodiscard]] data::ResultTable readLines(const QString& root);

// Whether a file was imported before: a stored receipt carries its stamp
// (trailing blanks do not count), or a saved import had its digest.
[[nodiscard]] bool importedBefore(data::Database& db, const QString& stamp, const QString& digest);

// What the posting onto invoice lines did.
struct Posting {
  int posted = 0;       // lines whose payment date and amount were written
  int passedOver = 0;   // payments whose key no invoice line carries
};

// Writes each payment's date and amount onto the first invoice line of
// loan_adv (stored order) whose pindex is the trimmed key, replacing what
// the line held; one transaction, so a failure writes nothing. `progress`
// is told the lines written as they go. Throws data::DataError.
Posting postPayments(data::Database& db, const QList<Payment>& payments, const common::Progress& progress = {});

} // namespace bank

namespace bank {

// The payments of a converted payment table (a table file with the fields
// pindex, mdate and mpay, as p_up has them): its unmarked rows in invoice-key
// order (code points, then file order). Throws platform::FileError naming
// the file when the path is empty, the file is missing, damaged or lacks
// one of the fields.
[[nodiscard]] QList<Payment> readConvertedPayments(const QString& path);

// Each contract's last stored loan_rcp row (receipts and adjustment
// documents, in stored order) dated on or before `date`: columns mindex and
// date, in contract-key order.
[[nodiscard]] data::ResultTable lastReceiptDates(data::Database& db, const QDate& date);

// Sets ldate of each contract's first invoice line (stored order) among the
// lines whose ref_id begins with the trimmed `refId` to the contract's date
// in `dates` (as lastReceiptDates() gives them); one transaction. Returns
// the lines changed. Throws data::DataError.
int stampLastReceiptDates(data::Database& db, const data::ResultTable& dates, const QString& refId);

} // namespace bank
