#pragma once

#include "data/database.h"
#include "exchange/table_rows.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Rules that the conversion of imported rows and the old-data conversion
// share: ordering rows in memory, numbering them within contracts, and
// renumbering rows whose record number is unique.
namespace exchange {

// The row positions of `rows` sorted by the key in code-point order, rows
// of equal keys in stored order.
[[nodiscard]] std::vector<int> orderBy(const TableRows& rows, const std::function<QString(int)>& key);

// Items 1, 2, 3 … along `order`, starting again at every row whose trimmed
// contract key (column `mindex`) differs from the previous row's. The walk
// tells `progress` its counter and the rows walked as it goes.
[[nodiscard]] std::vector<qint64> itemsAlong(const TableRows& rows, const std::vector<int>& order, int mindex,
                                             const common::Progress& progress = {});

// Whether the table's rid is a unique tag.
[[nodiscard]] bool uniqueNumbers(const QString& table);

// Where a unique tag on rid could refuse a number another row still holds,
// the rows about to be renumbered first take numbers no row can have
// ("~" and the row number). Inside the caller's transaction.
void clearNumbers(data::Database& db, const QString& table, const std::vector<qint64>& rownos);

// Refuses numbering that would leave two members with one record number:
// `renumbered` maps row numbers to their new numbers, the other rows keep
// theirs, and `added` are the numbers of new rows. Throws
// DataError::Duplicate naming the number.
void refuseSharedNumbers(data::Database& db, const QHash<qint64, QString>& renumbered, const QStringList& added);

// The contracts by trimmed key (column `mindex`): the last row of a key in
// key order.
[[nodiscard]] QHash<QString, int> contractsByKey(const TableRows& contracts, int mindex);

// Every row of `target` whose projname is the name of a project of `list`
// (projects or a project list: pj_code, pj_name) takes its code; the
// projects are taken in name order, so of two with one name the later
// stands. Inside the caller's transaction.
void setProjectCodes(data::Database& db, const QString& list, const QString& target);

// A field of a contract's rows and the contract field it takes.
struct FieldFromContract {
  const char* field;
  const char* from;
};
// Every row of `child` whose contract key is a contract's of loan_rec takes
// the fields from that contract (the last of one key in key order); rows of
// other keys stay. Inside the caller's transaction; throws DataError, before
// anything is written, for a field that cannot hold its contract field.
void copyFromContracts(data::Database& db, const QString& child, const QList<FieldFromContract>& fields);

} // namespace exchange
