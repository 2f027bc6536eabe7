#pragma once

#include "data/buffer.h"

#include <QString>

#include <functional>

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

namespace data {

// The record number of a new row, drawn at save under the lock that stores
// it: a LockedCheck for saveBuffers() that never refuses. The writers of
// the whole series (`table`, `series`) wait for each other; under that lock
// `proposed` is kept unless an unmarked row of `table` holds it in `field`,
// else `next()` (read under the lock) gives the number, the writers of
// each number tried waiting too, so a number typed by another clerk is
// never drawn twice. `take` receives a number other than `proposed` before
// anything is written. `next` throws DataError when the series is full.
[[nodiscard]] LockedCheck numberDrawnAtSave(Database& db, const TableSchema& table, const QString& field,
                                            const QString& series, const QString& proposed,
                                            std::function<QString()> next, std::function<void(const QString&)> take);

} // namespace data
