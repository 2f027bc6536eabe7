/*
 * Replaces database rows with the contents of an office's export folder in two kinds of step,
 * emptying tables and appending files. Emptying first reads and checks the files that the later
 * append will need, so a refused file stops it before a row is removed. Each step commits on its
 * own, so the order of calls matters: empty first, then append. OfficeUpload runs the steps for a
 * given office and shares one read cache among them, while the free functions at the end serve one
 * fixed office and pass no cache.
 */
#include "exchange/replacement.h"

#include "data/log_checkpoint.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/table_rows.h"

namespace exchange {

namespace {

const QString FixedOffice = QStringLiteral("tolv");

bool declared(const QString& table) {
  for (const data::TableSchema& t : data::allTables())
    if (t.name == table)
      return true;
  return false;
}

// Keeps the order of the list and any repeated target.
QStringList targetsOf(const QList<ExportTable>& tables) {
  QStringList names;
  for (const ExportTable& t : tables)
    names << t.target;
  return names;
}

QList<ExportTable> fixedTransactions() { return recordTables(FixedOffice); }

QList<ExportTable> fixedMasters() {
  return {{QStringLiteral("projects"), QStringLiteral("projects")},
          {QStringLiteral("projitms"), QStringLiteral("projitms")},
          memberTable(FixedOffice)};
}

} // namespace

// A name that the schema doesn't declare is skipped, so the result may hold fewer than the sixteen
// names listed here.
QStringList replacedTables() {
  QStringList tables;
  for (const char* name : {"loan_cnd", "loan_cnn", "loan_due", "loan_dus", "loan_duc", "loan_rcp", "loan_rec",
                           "loan_iss", "loan_set", "loan_adv", "loan_padv", "loan_adv1", "loan_padv1", "loan_adv2",
                           "loan_padv2", "loan_cus"})
    if (declared(QLatin1String(name)))
      tables << QLatin1String(name);
  return tables;
}

// Stops at the first table with a row; an empty list gives false.
bool holdsRows(data::Database& db, const QList<ExportTable>& tables) {
  for (const ExportTable& t : tables)
    if (data::Table(db, t.target).count() > 0)
      return true;
  return false;
}

void emptyTables(data::Database& db, const QStringList& tables, const QString& folder,
                 const QList<ExportTable>& needed, ExportCache* cache) {
  // Every value of every file is checked as its append will take it, so
  // that no table is emptied for an upload that would then be refused.
  const QList<ExportContents> read = cache ? cache->read(folder, needed, true) : readExport(folder, needed);
  for (const ExportContents& c : read)
    checkAppendable(db.engine(), data::tableSchema(c.table.target), c.contents.records, c.path);
  const LargeCache pages(db);
  // Taken only after the files have been read and checked, so the tables aren't held during that
  // work. If removing rows throws, the commit below is not reached.
  data::ExclusiveUse use(db, tables);
  removeAllRows(db, tables);
  use.commit();
  (void)data::cutWriteAheadLog(db.settings());
}

// Appends the files in list order under a single commit and returns the total number of rows. If
// one file fails, the exception passes the commit, so the files before it are not committed
// either.
qint64 appendExport(data::Database& db, const QString& folder, const QList<ExportTable>& tables, bool shared,
                    ExportCache* cache, const common::Progress& progress) {
  const QList<ExportContents> read = cache ? cache->read(folder, tables, false) : readExport(folder, tables);
  const LargeCache pages(db);
  // Exactly one of these two is filled, depending on shared. They are declared out here so that
  // the one in use outlives the branch that creates it and lasts until its commit.
  std::optional<data::ExclusiveUse> exclusive;
  std::optional<data::Transaction> transaction;
  if (shared)
    transaction.emplace(db);
  else
    exclusive.emplace(db, targetsOf(tables));
  qint64 rows = 0;
  for (qsizetype i = 0; i < read.size(); ++i) {
    const ExportContents& c = read[i];
    // Steps count from one: with three files, i runs from 0 to 2 and the steps shown are 1, 2 and
    // 3 of 3.
    progress.step(int(i + 1), int(read.size()), c.table.target);
    progress.rows(0, c.contents.records.size());
    rows += appendRecords(db, data::tableSchema(c.table.target), c.contents.records, c.path, progress);
  }
  if (shared)
    transaction->commit();
  else
    exclusive->commit();
  // The rows went through the log: it is written back into the file now,
  // not at the next clerk's save.
  (void)data::cutWriteAheadLog(db.settings());
  return rows;
}

OfficeUpload::OfficeUpload(data::Database& db, const QString& root, const QString& office)
    : m_db(db), m_office(office), m_folder(exportFolder(root, office)) {}

// Picks the loan_rec entry out of the office's record tables, or gives an empty list if there is
// none.
QList<ExportTable> OfficeUpload::contractExport() const {
  for (const ExportTable& t : recordTables(m_office))
    if (t.target == QLatin1String("loan_rec"))
      return {t};
  return {};
}

// The files of all three uploads that follow in replaceAll are checked here, before the first
// table is emptied.
void OfficeUpload::emptyOfficeData() {
  emptyTables(m_db, replacedTables(), m_folder, recordExport() + memberExport() + openingBalanceExport(), &m_read);
}

qint64 OfficeUpload::uploadRecords() { return appendExport(m_db, m_folder, recordExport(), false, &m_read, m_progress); }
qint64 OfficeUpload::uploadMembers() { return appendExport(m_db, m_folder, memberExport(), false, &m_read, m_progress); }
// The one upload here that asks for an ordinary transaction instead of exclusive use of its
// tables.
qint64 OfficeUpload::uploadOpeningBalances() {
  return appendExport(m_db, m_folder, openingBalanceExport(), true, &m_read, m_progress);
}

void OfficeUpload::emptyProjects() {
  emptyTables(m_db, targetsOf(projectExport()), m_folder, projectExport(), &m_read);
}

qint64 OfficeUpload::uploadProjects() { return appendExport(m_db, m_folder, projectExport(), false, &m_read, m_progress); }
qint64 OfficeUpload::uploadContracts() { return appendExport(m_db, m_folder, contractExport(), false, &m_read, m_progress); }

// Runs six steps with a commit each. A failure in the project steps therefore leaves the records,
// members and opening balances already replaced.
void OfficeUpload::replaceAll() {
  emptyOfficeData();
  (void)uploadRecords();
  (void)uploadMembers();
  (void)uploadOpeningBalances();
  emptyProjects();
  (void)uploadProjects();
}

// Unlike replacedTables, this list isn't filtered against the schema.
QStringList transactionTables() {
  return {QStringLiteral("loan_cnd"), QStringLiteral("loan_cnn"), QStringLiteral("loan_due"),
          QStringLiteral("loan_dus"), QStringLiteral("loan_duc"), QStringLiteral("loan_rcp"),
          QStringLiteral("loan_rec"), QStringLiteral("loan_iss")};
}

QStringList masterTables() { return {QStringLiteral("projects"), QStringLiteral("projitms"), QStringLiteral("loan_cus")}; }

void emptyTransactions(data::Database& db, const QString& root) {
  emptyTables(db, transactionTables(), exportFolder(root, FixedOffice), fixedTransactions());
}

void emptyMasters(data::Database& db, const QString& root) {
  emptyTables(db, masterTables(), exportFolder(root, FixedOffice), fixedMasters());
}

qint64 appendTransactions(data::Database& db, const QString& root) {
  return appendExport(db, exportFolder(root, FixedOffice), fixedTransactions());
}

qint64 appendMasters(data::Database& db, const QString& root) {
  return appendExport(db, exportFolder(root, FixedOffice), fixedMasters());
}

} // namespace exchange
