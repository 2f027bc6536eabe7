#pragma once

#include "data/database.h"
#include "data/schema.h"

#include <QString>

#include <memory>

namespace data {

// A part of a session table's rows written on a connection of its own, so
// that several threads can write the parts of one large table at once: a
// scratch SQLite file holding one table of exactly the session table's
// structure, without a journal or syncing (the file is thrown away after
// any failure). Its rows are numbered on from a given row number, and
// takeScratchRows() moves them into the session table keeping those
// numbers, record by record without decoding them. SQLite only.
class ScratchTable {
public:
  // Creates file (a new file in an existing folder) with the table of
  // session table `table`'s structure, whose rows are numbered from
  // rowsAfter + 1 on. Throws DataError.
  ScratchTable(const QString& file, const TableSchema& table, qint64 rowsAfter);
  ~ScratchTable();
  ScratchTable(const ScratchTable&) = delete;
  ScratchTable& operator=(const ScratchTable&) = delete;

  // The connection to the scratch file, and the table as it lies there,
  // for a BulkWriter; both valid until close().
  [[nodiscard]] Database& database() { return *m_db; }
  [[nodiscard]] const TableSchema& schema() const { return m_schema; }
  // Closes the file; every BulkWriter over it must be gone first (its
  // statements would keep the connection open).
  void close();

private:
  TableSchema m_schema;
  std::unique_ptr<Database> m_db;
};

// The highest row number session table `table` has given (its rows' or
// those removed since), 0 before the first; rows numbered beyond it come
// after every row it gave. Throws DataError.
[[nodiscard]] qint64 lastSessionRowno(Database& session, const TableSchema& table);

// Appends the rows of the scratch file's table (written by a ScratchTable
// and closed) to session table `table` on the session's connection, with
// their row numbers, in one transaction that locks nothing of the office
// database. Throws DataError (a row number given twice among them); the
// session table is then as it was. The file stays.
void takeScratchRows(Database& session, const TableSchema& table, const QString& file);

} // namespace data
