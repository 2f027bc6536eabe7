#pragma once

#include <QString>

namespace data {

class Database;
struct TableSchema;

// The next record number of a series: `prefix` followed by a serial of
// `digits` digits with leading zeros. The serial is the highest serial,
// read as a number, among the stored unmarked rows of `table` whose `field`
// is the whole prefix followed by exactly `digits` digits, plus one; 1 when
// there is none. Rows still pending in a screen's buffer do not count, and
// nothing is reserved. Throws DataError when the series is full.
[[nodiscard]] QString nextNumber(Database& db, const TableSchema& table, const QString& field, const QString& prefix,
                                 int digits = 5);

} // namespace data

namespace data {

// The next number of a series that runs on across the prefixes it is
// written with: `head` followed by a serial of `digits` digits with leading
// zeros, the serial being the highest serial, read as a number, among the
// stored unmarked rows of `table` whose `field` begins with `series` and
// ends in "/" and exactly `digits` digits, plus one; 1 when there is none.
// Throws DataError when the series is full.
[[nodiscard]] QString nextRunningNumber(Database& db, const TableSchema& table, const QString& field,
                                        const QString& series, const QString& head, int digits = 5);

} // namespace data
