#pragma once

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// The numbers of a condition: its record number, its item within its
// contract and the order count. All read committed unmarked rows of
// loan_cnd and reserve nothing.
namespace conditions {

// The record number prefix of a condition recorded on `today` by office
// `gcode`: the office code, the last two digits of the Buddhist year and the
// month, then "/": "1234" "67" "01" "/" for January 2024.
[[nodiscard]] QString recordNumberPrefix(const QString& gcode, const QDate& today);

// The next record number: the prefix and the highest five-digit serial of
// that whole prefix (office code included), read as a number, plus one;
// 00001 for the first of a month. A marked row's number is free again.
// Throws DataError once a month has used 99 999.
[[nodiscard]] QString nextRecordNumber(data::Database& db, const QString& gcode, const QDate& today);

// The stored conditions of the contract `mindex` (trimmed, compared
// exactly); 0 for an empty key.
[[nodiscard]] int conditionCount(data::Database& db, const QString& mindex);

// The different order numbers cmdno among the stored conditions of the
// contract `mindex` (an empty order number counts as one); 0 for an empty key.
[[nodiscard]] int orderCount(data::Database& db, const QString& mindex);

} // namespace conditions
