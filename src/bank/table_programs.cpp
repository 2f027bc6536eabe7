/*
 * Maps each administrator program to an ordered list of tables and runs it over that list.
 * programTables() is the single source of the list: the counts shown beforehand, the check for
 * rows already present and the run itself all start from it, so they cover the same tables.
 * Emptying and packing work table by table in one loop, while a restore does its writing after
 * that loop from copies already held in memory.
 */
#include "bank/table_programs.h"

#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/export_files.h"
#include "exchange/table_rows.h"

#include <QDir>

namespace bank {

namespace {

bool declared(const QString& table) {
  for (const data::TableSchema& t : data::allTables())
    if (t.name == table)
      return true;
  return false;
}

// Keeps the order given and drops names the schema does not declare, so callers never open an
// undeclared table.
QStringList declaredOf(std::initializer_list<const char*> names) {
  QStringList tables;
  for (const char* name : names)
    if (declared(QLatin1String(name)))
      tables << QLatin1String(name);
  return tables;
}

// Emptying and restoring share this list; the pack has its own, shorter one, so a table added here
// is not packed by itself.
QStringList loanTables() {
  return declaredOf({"loan_due", "loan_dus", "loan_duc", "loan_cnd", "loan_cnn", "loan_rcp", "loan_rec", "loan_iss",
                     "loan_set", "loan_adv", "loan_adv1", "loan_adv2", "loan_padv", "loan_padv1", "loan_padv2",
                     "loan_cns", "loan_req", "loan_reqc", "loan_cus"});
}

} // namespace

QStringList programTables(TableProgram program) {
  switch (program) {
  case TableProgram::EmptyStatements:
    return declaredOf({"loan_stt"});
  case TableProgram::EmptyCheckList:
    return declaredOf({"chkfile"});
  case TableProgram::EmptyCalendar:
    return declaredOf({"loan_duc"});
  case TableProgram::EmptyLoans:
  case TableProgram::RestoreLoans:
    return loanTables();
  case TableProgram::PackReindex:
    return declaredOf({"loan_due", "loan_dus", "loan_duc", "loan_cnd", "loan_cnn", "loan_rec", "loan_iss",
                       "loan_rcp", "loan_adv", "loan_adv1", "loan_padv", "loan_padv1", "loan_set"});
  }
  return {};
}

QStringList restoreTargetsHoldingRows(data::Database& db) {
  QStringList holding;
  for (const QString& t : programTables(TableProgram::RestoreLoans))
    if (data::Table(db, t).count() > 0)
      holding << t;
  return holding;
}

namespace {

QList<exchange::ExportTable> backupFiles(const QStringList& tables) {
  QList<exchange::ExportTable> files;
  for (const QString& t : tables)
    files << exchange::ExportTable{t, t};
  return files;
}

QString backupFolder(const QString& root) { return QDir(root).filePath(QStringLiteral("backup/loan")); }

} // namespace

QList<common::Removal> programChanges(data::Database& db, const QString& root, TableProgram program) {
  const QStringList tables = programTables(program);
  switch (program) {
  case TableProgram::PackReindex: return data::markedRowCounts(db, tables);
  case TableProgram::RestoreLoans: return exchange::exportRowCounts(backupFolder(root), backupFiles(tables));
  default: return data::rowCounts(db, tables);
  }
}

qint64 runTableProgram(data::Database& db, const QString& root, TableProgram program) {
  const QStringList tables = programTables(program);
  if (tables.isEmpty())
    return 0;
  QList<exchange::ExportContents> backup;
  // Reading comes before the exclusive use and the first write, so a copy that cannot be read ends
  // the run with the tables untouched.
  if (program == TableProgram::RestoreLoans)
    backup = exchange::readExport(backupFolder(root), backupFiles(tables));
  const exchange::LargeCache pages(db);
  data::ExclusiveUse use(db, tables);
  qint64 rows = 0;
  for (const QString& t : tables) {
    data::Table table(db, t);
    switch (program) {
    case TableProgram::PackReindex:
      rows += table.pack();
      // PostgreSQL needs the word TABLE before the name in REINDEX.
      db.exec(QStringLiteral("REINDEX %1%2")
                  .arg(db.engine() == data::Engine::Postgres ? QStringLiteral("TABLE ") : QString(),
                       table.schema().storageName()));
      break;
    // Nothing is emptied here: restored rows are added to those a table already holds, which
    // restoreTargetsHoldingRows() reports.
    case TableProgram::RestoreLoans:
      break;
    default:
      rows += table.zap();
      break;
    }
  }
  // The list is empty for every program but the restore, so this loop then adds nothing to the
  // count.
  for (const exchange::ExportContents& c : backup)
    rows += exchange::appendRecords(db, data::tableSchema(c.table.target), c.contents.records, c.path);
  use.commit();
  return rows;
}

} // namespace bank
