#pragma once

#include "data/database.h"
#include "data/schema.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace data {

// A part of a session table's rows written on a connection of its own, so
// that several threads can write the parts of one large table at once:
// - on SQLite a scratch file holding one table of exactly the session
//   table's structure, without a journal or syncing;
// - on PostgreSQL an unlogged table of the office database with the same
//   columns and no index, written on the worker's own connection (the
//   session's own tables are out of every other connection's sight).
// Either is thrown away after any failure. Its rows are numbered on from a
// given row number, and ScratchPlaces::take() moves them into the session
// table keeping those numbers.
class ScratchTable {
public:
  // Makes the scratch table at `place` (a ScratchPlaces place) for the
  // rows of session table `table`, numbered from rowsAfter + 1 on: on
  // SQLite a new file with a connection of its own, on PostgreSQL a table
  // made through `worker`, a connection to the office database other than
  // the session's that must outlive this. Throws DataError.
  ScratchTable(Database& worker, const QString& place, const TableSchema& table, qint64 rowsAfter);
  ~ScratchTable();
  ScratchTable(const ScratchTable&) = delete;
  ScratchTable& operator=(const ScratchTable&) = delete;

  // The connection to write on, and the table as it lies there, for a
  // BulkWriter; both valid until close().
  [[nodiscard]] Database& database() { return *m_db; }
  [[nodiscard]] const TableSchema& schema() const { return m_schema; }
  // Done writing: closes a scratch file. Every BulkWriter over it must be
  // gone first (its statements would keep the connection open). A scratch
  // table stays until this goes, which removes the file or drops the table
  // on the worker's connection: let go of it once its rows are taken.
  void close();

private:
  TableSchema m_schema;
  QString m_path; // of a scratch file
  std::unique_ptr<Database> m_file;
  Database* m_db = nullptr;
};

// The scratch places of one run of a session: files in a folder of the
// run's own under the temporary folder (QDir::tempPath()) on SQLite, and
// on PostgreSQL tables named after the session's server process, so that
// sessions side by side never share one. On PostgreSQL the scratch tables
// that sessions now ended left behind (a program that stopped half-way)
// are dropped first. Whatever happens, every place handed is gone when
// this is. Throws DataError.
class ScratchPlaces {
public:
  ScratchPlaces(Database& session, const TableSchema& table);
  ~ScratchPlaces();

  // Whether the session may make scratch places: always on SQLite; on
  // PostgreSQL when its login may create tables in the office's schema.
  // Throws DataError.
  [[nodiscard]] static bool available(Database& session);
  ScratchPlaces(const ScratchPlaces&) = delete;
  ScratchPlaces& operator=(const ScratchPlaces&) = delete;

  // The place of the run's part number `part`.
  [[nodiscard]] QString place(qsizetype part);

  // The highest row number the session table has given (its rows' or
  // those removed since), 0 before the first; rows numbered beyond it come
  // after every row it gave. Throws DataError.
  [[nodiscard]] qint64 lastRowno();

  // Appends the rows of the scratch table at `place` (written and closed)
  // to the session table on the session's connection, with their row
  // numbers, in one transaction that locks nothing of the office
  // database; the scratch table then goes with its ScratchTable (or with
  // this). Throws DataError; the session table is then as it was.
  void take(const QString& place);

  // After rows were taken: the session table numbers the rows it is given
  // next after `rowno`, the highest number taken. Throws DataError.
  void numberAfter(qint64 rowno);

private:
  Database& m_session;
  const TableSchema& m_table;
  std::optional<QTemporaryDir> m_folder;
  QString m_prefix;
  QStringList m_handed;
};

} // namespace data
