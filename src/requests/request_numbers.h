#pragma once

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// The numbers of a loan request and of the contract document and pending
// contract its transfer makes. Every running part is the highest stored
// one, read as a number, among the unmarked rows of its series, plus one;
// rows pending on a screen do not count and nothing is reserved, so a save
// checks its numbers again under the write lock. Each throws
// data::DataError when its series is full.
namespace requests {

// The record-number prefix of the machine date: office code, the last two
// digits of the Buddhist-Era fiscal year, the fiscal month as two digits
// and "/" ("1234" on 15 November 2024 gives "12346802/").
[[nodiscard]] QString recordPrefix(const QString& office, const QDate& machineDate);
// The next record number rid: the prefix and a five-digit running number
// that starts again at 00001 in every fiscal month.
[[nodiscard]] QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate);

// The next request number ref_id: the last two digits of the Buddhist-Era
// fiscal year of the request date, "/" and a five-digit running number that
// never starts again: one above the office's highest, of any year.
[[nodiscard]] QString nextRequestNumber(data::Database& db, const QString& office, const QDate& requestDate);

// The item: how many stored requests, of every office, have a request date
// in the fiscal year of the machine date, plus one, as digits.
[[nodiscard]] QString nextItem(data::Database& db, const QDate& machineDate);
// The form number cmonth: "ใบคำขอกู้ ", the item, "/" and the last two
// digits of the Buddhist-Era fiscal year of the machine date.
[[nodiscard]] QString requestForm(const QString& item, const QDate& machineDate);

// The contract document's record number: office code, the last two digits
// of the Buddhist-Era calendar year and the month of the machine date, "/"
// and a running number that runs on across the months of the calendar year
// among the office's documents.
[[nodiscard]] QString nextDocumentNumber(data::Database& db, const QString& office, const QDate& machineDate);
// The pending contract's record number: office code, "0" and the document
// number after its office code, so it repeats the document's running
// number; when a stored contract already has that number, the next free
// one of the same office, year and month.
[[nodiscard]] QString pendingRecordNumber(data::Database& db, const QString& office, const QString& documentNumber);
// The contract number of a transfer: the contract series of the
// Buddhist-Era fiscal year of the machine date ("00001/2568"), shared with
// the contracts entered on the contract screen.
[[nodiscard]] QString transferContractNumber(data::Database& db, const QString& office, const QDate& machineDate);

} // namespace requests
