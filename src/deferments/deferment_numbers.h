#pragma once

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// The two numbers of a deferment request. Each serial is the highest stored
// one of its series, read as a number, plus one, and runs on across months
// and years: the year and month only record when the number was made. Rows
// marked deleted do not count, nothing is reserved, and a save checks the
// numbers again under the write lock. Both throw data::DataError when the
// series is full.
namespace deferments {

// The record number rid: the office code, the last two digits of the
// machine date's Gregorian year, its month as two digits, "/" and a serial
// one above the office's highest ("1234" on 5 January 2008 after
// "12340712/00057" gives "12340801/00058").
[[nodiscard]] QString nextRecordNumber(data::Database& db, const QString& office, const QDate& machineDate);

// The petition number ref_id: the last two digits of the petition date's
// Gregorian year, its month as two digits, "/" and a serial one above the
// highest of every stored petition. Empty for an empty date.
[[nodiscard]] QString nextPetitionNumber(data::Database& db, const QDate& petitionDate);

} // namespace deferments
