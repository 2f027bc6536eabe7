/*
 * Maintenance jobs on the office's data: refilling rep_cash from loan_rec, counting and emptying
 * the bank table files, emptying rcp_m and writing a backup under a typed name. Counting and
 * emptying both rest on bankTables(), which reads the files whole. writeBackup() goes through
 * backupArchive(), so no name reaches the disk before it has matched the accepted form.
 */
#include "exchange/maintenance.h"

#include "common/paths.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/office_backup.h"
#include "exchange/table_rows.h"
#include "platform/tablefile/table_file.h"

#include <QDir>
#include <QRegularExpression>

namespace exchange {

qint64 copyContractsToRepCash(data::Database& db) {
  // Removal and copy stand under one exclusive use, and commit() comes last: an exception from
  // either step leaves before it.
  data::ExclusiveUse use(db, {QStringLiteral("rep_cash")});
  removeAllRows(db, {QStringLiteral("rep_cash")});
  const qint64 rows = copyRows(db, QStringLiteral("loan_rec"), QStringLiteral("rep_cash"));
  use.commit();
  return rows;
}

namespace {

const char* const BankTables[] = {"bank/ktb_s.dbf", "bank/apb_s.dbf", "bank/bbb.dbf",
                                  "bank/atpko2.dbf", "dbf/tr_ktb.dbf", "dbf/tr_apb.dbf"};

struct Found {
  QString relative;
  QString path;
  platform::tablefile::Contents contents;
};

// A file that is not on disk is passed over without an error, so the list can be shorter than
// BankTables.
QList<Found> bankTables(const QString& root) {
  const common::SearchPath search(root);
  QList<Found> found;
  for (const char* relative : BankTables) {
    const QString path = search.resolve(QLatin1String(relative));
    const QFileInfo info(path);
    QString onDisk;
    for (const QString& entry : info.dir().entryList(QDir::Files))
      if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
        onDisk = info.dir().filePath(entry);
    if (!onDisk.isEmpty())
      found << Found{QLatin1String(relative), onDisk, platform::tablefile::read(onDisk)};
  }
  return found;
}

} // namespace

QList<common::Removal> bankTableRows(const QString& root) {
  const QList<Found> found = bankTables(root);
  QList<common::Removal> rows;
  // Goes by BankTables, not by what was found, so a missing file still gets a row, with 0, just
  // like an empty one.
  for (const char* relative : BankTables) {
    qint64 held = 0;
    for (const Found& f : found)
      if (f.relative == QLatin1String(relative))
        held = f.contents.records.size();
    rows << common::Removal{QLatin1String(relative), held};
  }
  return rows;
}

int emptyBankTables(const QString& root) {
  // Every file is read before the first is written, so an unreadable one ends the job with nothing
  // emptied. Writing back the file's own schema keeps its fields.
  const QList<Found> found = bankTables(root);
  for (const Found& f : found)
    platform::tablefile::write(f.path, *f.contents.schema, QList<data::Record>{});
  return int(found.size());
}

void zapCardTable(data::Database& db) { data::Table(db, QStringLiteral("rcp_m")).zap(); }

QString cardTableZapped() { return QStringLiteral("ลบข้อมูลเรียบร้อยแล้ว"); }

std::optional<QString> backupArchive(const QString& root, const QString& typedName) {
  static const QRegularExpression form(QStringLiteral("^[A-Za-z]:([A-Za-z0-9]{1,8})$"));
  QString name = typedName;
  while (!name.isEmpty() && name.back() == QLatin1Char(' '))
    name.chop(1);
  // The drive letter is required but dropped: "A:LOAN47" followed by blanks gives LOAN47.zip under
  // root. Leading or inner blanks, or nine characters after the colon, give nullopt.
  const QRegularExpressionMatch m = form.match(name);
  if (!m.hasMatch())
    return std::nullopt;
  static const QRegularExpression archive(QStringLiteral("^[A-Za-z0-9]{1,8}\\.zip$"));
  return common::checkedChild(root, m.captured(1) + QStringLiteral(".zip"), archive);
}

std::optional<QString> writeBackup(data::Database& db, const QString& root, const QString& typedName,
                                   const common::Progress& progress) {
  // nullopt means the name was refused and nothing was written; failures of the backup itself
  // arrive as exceptions.
  const std::optional<QString> path = backupArchive(root, typedName);
  if (!path)
    return std::nullopt;
  (void)writeOfficeBackup(db, root, *path, progress);
  return path;
}

QString backupWritten(const QString& archive) {
  const QFileInfo file(archive);
  return QStringLiteral("คัดลอกข้อมูลเรียบร้อยแล้ว เป็นแฟ้ม %1 ในโฟลเดอร์ %2")
      .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
}

} // namespace exchange
