#pragma once

#include "common/prompter.h"
#include "data/database.h"

#include <QString>
#include <QStringList>

// The table programs of the administrator: emptying, packing with the
// indexes rebuilt, and the restore from the backup folder backup/loan of the
// installation. Each program takes exclusive use of all of its tables before
// it starts and runs as one transaction: all of it is done or none.
namespace bank {

enum class TableProgram {
  EmptyStatements, // dele_stt: loan_stt
  EmptyCheckList,  // dele_chk: chkfile
  EmptyCalendar,   // dele_duc: loan_duc
  EmptyLoans,      // dele_loan: the loan tables
  PackReindex,     // pack_reindex: thirteen loan tables
  RestoreLoans,    // appe_loan: the loan tables from backup/loan
};

// The tables a program works on, in its order, those this database
// declares. The loan tables take the request finances loan_reqc with
// loan_req, so that no finance row outlives its request.
[[nodiscard]] QStringList programTables(TableProgram program);

// Of the restore's tables, those that hold rows now.
[[nodiscard]] QStringList restoreTargetsHoldingRows(data::Database& db);

// What the program changes, table by table, for the question before it:
// the rows an emptying removes, the marked rows a pack removes, the records
// of each backup copy the restore adds (throws platform::FileError naming a
// copy that is missing or damaged).
[[nodiscard]] QList<common::Removal> programChanges(data::Database& db, const QString& root, TableProgram program);

// Runs the program. The restore reads every backup copy (rows the copy
// marks deleted left out) before anything is written, and appends each
// table's rows fields matched by name. Throws data::DataError ("table in
// use", a value a table cannot hold) or platform::FileError (a backup copy
// missing or damaged, named); nothing is changed then. Returns the rows
// removed or appended.
qint64 runTableProgram(data::Database& db, const QString& root, TableProgram program);

} // namespace bank
