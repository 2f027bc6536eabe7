#pragma once

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// The numbers of a contract document started on the contract-document
// screen. Neither running number starts again at a new month or year: each
// is the highest serial, read as a number, among the stored unmarked
// documents of its own form, plus one. Rows pending on a screen do not
// count and nothing is reserved; the save checks both numbers again under
// the write lock. Both throw data::DataError when the series is full.
namespace documents {

// The record number rid: the office code, the last two digits of the
// Buddhist-Era year and the month of the machine date, "/" and a five-digit
// running number over the office's record numbers of that form, of any
// year and month ("1234" on 15 January 2025 after "12346712/00041" gives
// "12346801/00042").
[[nodiscard]] QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate);

// The request number ref_id: the last two digits of the Gregorian year and
// the month of the record date, "/" and a five-digit running number over
// the office's request numbers of that ten-character form; the eight-
// character numbers of requests transferred from the request screens are
// another form and do not count.
[[nodiscard]] QString nextRequestNumber(data::Database& db, const QString& office, const QDate& recordDate);

} // namespace documents
