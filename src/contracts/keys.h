#pragma once

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// The keys every row of a contract carries, and the proposals of the
// contract's record number and contract number. Every key part is taken
// without its surrounding blanks and joined with no separator.
namespace contracts {

// The record-number prefix of a machine date: office code, the kind digit
// "0", the last two digits of the Buddhist year and the month as two digits,
// then "/" ("1234" on 5 January 2002 gives "1234" "04501/"). The typed
// record date plays no part.
[[nodiscard]] QString recordPrefix(const QString& office, const QDate& machineDate);

// The next contract record number rid (15 characters for a four-character
// office code): the prefix of recordPrefix() and a five-digit serial, one
// above the highest serial, read as a number, among the stored unmarked
// contracts whose rid has that whole prefix; 00001 when there is none, so
// the serial restarts every calendar month. Throws data::DataError when the
// month's series is full.
[[nodiscard]] QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate);

// The next contract number rentno of a budget year (four Buddhist-Era
// digits): five digits, "/" and the year. The serial is one above the
// highest, read as a number, among the stored unmarked contracts of the
// office whose contract number is exactly five digits, "/" and that year;
// numbers of another form (a court case "ปน.ศาล…" ending with the same year)
// take no part. 00001/<year> when there is none. Throws data::DataError
// when the year's series is full.
[[nodiscard]] QString nextContractNumber(data::Database& db, const QString& office, const QString& budgetYear);

// Whether a stored unmarked contract of the office already has this
// contract number (compared without surrounding blanks). The budget year is
// part of the number, so this is the duplicate check within the year.
[[nodiscard]] bool contractNumberTaken(data::Database& db, const QString& office, const QString& rentno);

// The contract key mindex: office code, project code, contract number.
[[nodiscard]] QString contractKey(const QString& office, const QString& projcode, const QString& rentno);

// The office-prefixed contract number prentno.
[[nodiscard]] QString prefixedContractNumber(const QString& office, const QString& rentno);

// The item as it stands in rid_it and mindex_1: two digits with a leading
// zero for items up to 99 ("07", "12"), the whole number from 100 on
// ("100", "101"), so no two items of one contract share a key. Items up to
// 99 keep the two-digit form that stored and exchanged rows rely on.
[[nodiscard]] QString itemKey(qint64 item);

// rid_it: the record number followed by itemKey(item).
[[nodiscard]] QString rowKey(const QString& rid, qint64 item);

// mindex1: the contract key followed by the date as yyyyMMdd; the key alone
// for an empty date.
[[nodiscard]] QString dateOrderedKey(const QString& mindex, const QDate& date);

// mindex_1: the contract key followed by itemKey(item).
[[nodiscard]] QString itemOrderedKey(const QString& mindex, qint64 item);

} // namespace contracts
