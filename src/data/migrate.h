#pragma once

#include "data/database.h"
#include "data/schema.h"

#include <QList>

namespace data {

// Creates every declared table that the database lacks, adds declared
// fields that a stored table lacks, widens a PostgreSQL text column that is
// narrower than its field (a field widened since), creates missing index
// tags and the session-private work tables of this connection; records the schema
// version and a digest of the declarations, so that a later start with the
// same declarations only creates the work tables. A list of work tables
// alone only creates them and leaves the digest. Runs in one transaction:
// a failure leaves the database as it was. Throws DataError.
void ensureSchema(Database& db, const QList<TableSchema>& tables = allTables());

// Creates the table that holds table's rows (`storageName()`), a
// temporary one for a session's own table, and nothing else: no view, no
// index. Throws DataError, for one when the table exists.
void createStorageTable(Database& db, const TableSchema& table);

// Creates the storage of a scratch table for rows of table's structure
// (table not session-private), numbered from rowsAfter + 1 on: the same
// columns, unlogged and without any index on PostgreSQL. Throws
// DataError, for one when the table exists.
void createScratchStorage(Database& db, const TableSchema& table, qint64 rowsAfter);

// The indexes start-up makes for a table on this engine: one a declared
// tag, and on PostgreSQL a second one in code-point order with empty values
// first for a tag over text or a date (the order of every list, record
// number and "begins with").
[[nodiscard]] QStringList indexNames(const Database& db, const TableSchema& table);

// The schema version stored in the database; 0 for a new database.
[[nodiscard]] int storedSchemaVersion(Database& db);

// Opens the database and brings it up to the declared schema.
[[nodiscard]] std::unique_ptr<Database> openOfficeDatabase(const ConnectionSettings& settings);

} // namespace data
