#pragma once

#include "common/progress.h"
#include "data/database.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The office's backup archive and its restore. The archive holds the data
// folder loan/ as it is (table files, settings) with the database as
// loan.db: an SQLite copy of every table, marked rows and row numbers
// included, taken through the engine as one consistent state while other
// clerks go on saving. The same archive restores into an office on either
// engine.
namespace exchange {

// The tables a backup holds and a restore replaces: every declared table
// but the per-session work tables.
[[nodiscard]] QStringList backedUpTables();

// What a backup holds: the rows of each table, marked ones included.
using TableRowCounts = QMap<QString, qint64>;

// Writes the backup of the office into zipFile. The database copy is
// SQLite's own (VACUUM INTO), which holds no save and waits for none, on
// SQLite, and on PostgreSQL every table's rows copied inside one read-only
// repeatable-read transaction. The copy must pass SQLite's integrity check
// and hold, table by table, the rows the copy took; the archive is then read
// back and must hold the copy byte for byte. Only then does the archive
// replace an older one of its name. `progress` is told the four steps (the
// data folder's files, the database copy, the compression, the reading
// back) with the megabytes of each (the tables copied on PostgreSQL). Throws
// platform::FileError (a file that cannot be read or written, a check that
// fails) or data::DataError; an older archive is then left as it was.
// Returns the rows of each table the archive holds.
TableRowCounts writeOfficeBackup(data::Database& db, const QString& root, const QString& zipFile,
                                 const common::Progress& progress = {});

// The tables a restore replaces: those of backedUpTables() but the login
// accounts (users), which stay the restoring office's own, so that the
// administrator who restores can still log in afterwards.
[[nodiscard]] QStringList restoredTables();

// Replaces every table of restoredTables() by the rows of the archive's
// loan.db, under their row numbers and marks, in one transaction under
// exclusive use of the tables: all of it is restored or nothing. A copy
// from an older schema is brought up to the declared one first. The copy
// is unpacked into a work folder of the temporary folder (common::WorkFolder,
// which also removes those that killed restores left). Throws
// platform::FileError naming the archive when it holds no database, a
// damaged one or one without the office's tables (an empty file; one that
// lacks some of them, naming one), and
// data::DataError (a table in use, a value this engine cannot hold, a day
// its month lacks); nothing is changed then. On SQLite a value this engine
// cannot hold is refused before any row is replaced, the rows are copied
// from the attached copy as they are stored (texts trimmed and cut to their
// width in the same statement), and the write-ahead log is
// cut once they are committed (data::cutWriteAheadLog()). `progress` is
// told the steps: the unpacking (megabytes), the copy's check (rows on
// SQLite, counted as a big table's stretches are checked), the replacing
// of the rows (on SQLite the megabytes of the copy read, as one statement
// copies a table; tables on PostgreSQL), and on SQLite the log's writing
// back; each step's total is known when it starts. Returns the rows
// restored.
qint64 restoreOfficeBackup(data::Database& db, const QString& zipFile, const common::Progress& progress = {});

} // namespace exchange
