#pragma once

#include "data/database.h"
#include "exchange/export_files.h"
#include "exchange/table_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

// Replacing an office's data from the province export (upload/<office>/):
// the steps of the upload screen and the menu programs that empty and
// append the same tables. Each step is one transaction under exclusive use
// of its tables; it first reads and checks every export table it needs, so
// a missing or damaged file, or a table another user holds, leaves every
// table as it was. Failures throw platform::FileError (a file) or
// data::DataError (Locked: a table in use; BadValue: a value the table
// cannot store), with a Thai message naming the file or table.
namespace exchange {

// The sixteen tables the replacement empties, in order: conditions and
// their twins, both schedules and the calendar, receipts, contracts,
// disbursements, opening balances, the six invoice tables, members. Those
// the schema does not declare are passed over.
[[nodiscard]] QStringList replacedTables();

// Whether any of the tables holds an unmarked row: an append then adds the
// export's rows a second time.
[[nodiscard]] bool holdsRows(data::Database& db, const QList<ExportTable>& tables);

// Empties `tables` in one transaction under exclusive use, after reading
// every table of `needed` in `folder` and checking each of its values as
// its append will take it (checkAppendable()): an export the uploads would
// refuse empties nothing.
void emptyTables(data::Database& db, const QStringList& tables, const QString& folder,
                 const QList<ExportTable>& needed, ExportCache* cache = nullptr);

// Appends each export table to its target, in order, field by field where
// the names match: reads and checks them all first, then writes in one
// transaction, under exclusive use of the targets unless `shared`. Returns
// the rows appended. Each table is a step of `progress`, its rows counted
// as they are appended.
qint64 appendExport(data::Database& db, const QString& folder, const QList<ExportTable>& tables,
                    bool shared = false, ExportCache* cache = nullptr, const common::Progress& progress = {});

// The upload screen's steps for the office's export folder. The tables
// read by the check before emptying are kept for the uploads that follow
// on the same object, as long as their files do not change.
class OfficeUpload {
public:
  // Throws platform::FileError for an office code that is not four letters
  // or digits, or an export folder that is missing.
  OfficeUpload(data::Database& db, const QString& root, const QString& office);

  // Everything the road loads must be there before the sixteen tables are
  // emptied.
  void emptyOfficeData();
  qint64 uploadRecords();
  qint64 uploadMembers();
  qint64 uploadOpeningBalances();
  void emptyProjects();
  qint64 uploadProjects();
  qint64 uploadContracts();
  // The whole road in its order: the sixteen tables emptied, the record
  // tables, members and opening balances appended, then the project tables
  // emptied and appended. Each step is its own transaction.
  void replaceAll();
  // Where the uploads tell their tables and rows as they append them.
  void setProgress(const common::Progress& progress) { m_progress = progress; }

  // The tables each upload appends to, for the question before appending
  // again.
  [[nodiscard]] QList<ExportTable> recordExport() const { return recordTables(m_office); }
  [[nodiscard]] QList<ExportTable> memberExport() const { return {memberTable(m_office)}; }
  [[nodiscard]] QList<ExportTable> openingBalanceExport() const { return {openingBalanceTable(m_office)}; }
  [[nodiscard]] QList<ExportTable> projectExport() const { return projectTables(); }
  [[nodiscard]] QList<ExportTable> contractExport() const;

private:
  data::Database& m_db;
  QString m_office;
  QString m_folder;
  ExportCache m_read;
  common::Progress m_progress;
};

// The menu programs over the fixed export upload/tolv/: emptying the
// transactions (dele_data1) or the members and project lists (dele_master)
// after checking that the export that refills them is there, and appending
// them again (appe_data, appe_master).
// The tables each of them empties, in its order.
[[nodiscard]] QStringList transactionTables();
[[nodiscard]] QStringList masterTables();
void emptyTransactions(data::Database& db, const QString& root);
void emptyMasters(data::Database& db, const QString& root);
qint64 appendTransactions(data::Database& db, const QString& root);
qint64 appendMasters(data::Database& db, const QString& root);

} // namespace exchange
