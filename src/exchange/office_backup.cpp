#include "exchange/office_backup.h"

#include "common/paths.h"
#include "data/migrate.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/table_rows.h"
#include "platform/archive/zip_archive.h"
#include "platform/file_error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <optional>

namespace exchange {

using platform::FileError;

namespace {

const QString CopyName = QStringLiteral("loan.db");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The live database's own files, which the copy taken through the engine
// stands for in the archive.
bool liveDatabaseFile(const QString& relative) {
  const QString name = relative.toLower();
  return name == CopyName || name == CopyName + QStringLiteral("-journal") || name == CopyName + QStringLiteral("-wal") ||
         name == CopyName + QStringLiteral("-shm");
}

void copyDataFolder(const QString& from, const QString& to) {
  const QDir source(from);
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString relative = source.relativeFilePath(info.absoluteFilePath());
    const QString target = QDir(to).filePath(relative);
    if (info.isDir()) {
      if (!QDir().mkpath(target))
        throw FileError(QStringLiteral("สร้างโฟลเดอร์ %1 ไม่ได้").arg(shown(target)), target);
    } else if (info.isFile() && !liveDatabaseFile(relative)) {
      QDir().mkpath(QFileInfo(target).absolutePath());
      if (!QFile::copy(info.absoluteFilePath(), target))
        throw FileError(QStringLiteral("คัดลอกแฟ้ม %1 ไม่ได้").arg(shown(info.absoluteFilePath())), info.absoluteFilePath());
    }
  }
}

// Opens an SQLite file of the backup; `shownAs` names it in messages (the
// archive it came from).
std::unique_ptr<data::Database> openCopy(const QString& path, const QString& shownAs) {
  data::ConnectionSettings settings;
  settings.engine = data::Engine::Sqlite;
  settings.sqliteFile = path;
  try {
    auto copy = data::Database::open(settings);
    QSqlQuery check = copy->exec(QStringLiteral("PRAGMA integrity_check"));
    const QString result = check.next() ? check.value(0).toString() : QString();
    if (result != QLatin1String("ok"))
      throw FileError(QStringLiteral("ข้อมูลในแฟ้มสำรอง %1 เสียหาย: %2").arg(shown(shownAs), result), shownAs);
    return copy;
  } catch (const data::DataError& e) {
    throw FileError(QStringLiteral("ข้อมูลในแฟ้มสำรอง %1 อ่านไม่ได้: %2").arg(shown(shownAs), e.detail()), shownAs);
  }
}

// Copies every row of `table` in `from`, marked ones included, into the
// same table of `to` under the same row numbers, inside the callers'
// transactions. Returns the rows copied.
qint64 copyStoredRows(data::Database& from, data::Database& to, const data::TableSchema& table) {
  qint64 first = 0, last = -1;
  {
    QSqlQuery range = from.exec(QStringLiteral("SELECT min(_rowno), max(_rowno) FROM %1").arg(table.storageName()));
    if (range.next() && !range.value(0).isNull()) {
      first = range.value(0).toLongLong();
      last = range.value(1).toLongLong();
    }
  }
  QStringList columns{QStringLiteral("_rowno"), QStringLiteral("_deleted")};
  for (const data::Field& f : table.fields)
    columns << data::quoted(f.name);
  // Several rows a statement, within both engines' limits on parameters.
  const int batch = qBound(1, 30000 / int(columns.size()), 200);
  const QString oneRow = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                         QLatin1Char(')');
  const auto statement = [&](qsizetype n) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table.storageName(), columns.join(QStringLiteral(", ")), QStringList(n, oneRow).join(QStringLiteral(", ")));
  };
  std::optional<QSqlQuery> full;
  qint64 copied = 0;
  // The rows are read a stretch of row numbers at a time, so that a big
  // table never lies in memory whole.
  constexpr qint64 Stretch = 5000;
  for (qint64 low = first; low <= last; low += Stretch) {
    const QList<data::Record> rows = data::Table(from, table).select(
        QStringLiteral("_rowno >= ? AND _rowno < ?"), {low, low + Stretch}, {}, data::Marks::Included);
    for (qsizetype start = 0; start < rows.size(); start += batch) {
      const qsizetype n = qMin<qsizetype>(batch, rows.size() - start);
      QVariantList params;
      params.reserve(n * columns.size());
      for (qsizetype r = start; r < start + n; ++r) {
        const data::Record& row = rows[r];
        data::checkWritable(to.engine(), row);
        params << row.rowno() << (row.isMarked() ? 1 : 0);
        for (int i = 0; i < table.fields.size(); ++i)
          params << row.value(i);
      }
      if (n == batch) {
        if (!full)
          full = to.prepare(statement(n));
        to.run(*full, params);
      } else {
        QSqlQuery rest = to.prepare(statement(n));
        to.run(rest, params);
      }
    }
    copied += rows.size();
  }
  // Rows added later are numbered after the restored ones.
  if (copied > 0 && to.engine() == data::Engine::Postgres)
    to.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '_rowno'), (SELECT max(_rowno) FROM %1))")
                .arg(table.storageName()));
  return copied;
}

// The database copy at `copyPath`, taken as one state of the office.
TableRowCounts takeCopy(data::Database& db, const QString& copyPath) {
  // The copy's own read must start the transaction (SQLite's VACUUM, the
  // isolation level on PostgreSQL).
  if (db.transactionDepth() > 0)
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("คัดลอกข้อมูลระหว่างการบันทึกไม่ได้"),
                          QStringLiteral("a backup inside a transaction"));
  TableRowCounts rows;
  if (db.engine() == data::Engine::Sqlite) {
    // One read of the whole database: other clerks' saves before it are in
    // the copy, those after it are not.
    db.exec(QStringLiteral("VACUUM INTO ?"), {copyPath});
    const auto copy = openCopy(copyPath, copyPath);
    for (const QString& t : backedUpTables())
      rows.insert(t, data::Table(*copy, t).count({}, {}, data::Marks::Included));
    return rows;
  }
  const auto copy = openCopy(copyPath, copyPath);
  data::ensureSchema(*copy);
  data::Transaction reading(db);
  db.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
  data::Transaction writing(*copy);
  for (const QString& t : backedUpTables())
    rows.insert(t, copyStoredRows(db, *copy, data::tableSchema(t)));
  writing.commit();
  reading.commit();
  return rows;
}

// Reads the database back out of the archive, as a restore would.
void checkArchive(const QString& zipFile, const QString& work, const TableRowCounts& expected, const QString& shownAs) {
  const QString path = QDir(work).filePath(CopyName);
  platform::extractArchiveFile(zipFile, CopyName, path);
  const auto copy = openCopy(path, shownAs);
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    const qint64 held = data::Table(*copy, it.key()).count({}, {}, data::Marks::Included);
    if (held != it.value())
      throw FileError(QStringLiteral("แฟ้มสำรอง %1 ไม่ครบ: ตาราง %2 มี %3 รายการ แต่ข้อมูลมี %4 รายการ")
                          .arg(shown(shownAs), it.key())
                          .arg(held)
                          .arg(it.value()),
                      shownAs);
  }
}

} // namespace

QStringList backedUpTables() {
  QStringList tables;
  for (const data::TableSchema& t : data::allTables())
    if (!t.sessionPrivate)
      tables << t.name;
  return tables;
}

QStringList restoredTables() {
  QStringList tables = backedUpTables();
  tables.removeAll(QStringLiteral("users"));
  return tables;
}

TableRowCounts writeOfficeBackup(data::Database& db, const QString& root, const QString& zipFile) {
  const QFileInfo target(zipFile);
  if (target.isDir())
    throw FileError(QStringLiteral("เขียนแฟ้มบีบอัด %1 ไม่ได้: มีโฟลเดอร์ชื่อนี้อยู่แล้ว").arg(shown(zipFile)), zipFile);
  // Beside the archive, so that the finished one is renamed into place.
  QTemporaryDir staging(target.absoluteDir().filePath(QStringLiteral(".backup-XXXXXX")));
  if (!staging.isValid())
    throw FileError(QStringLiteral("เขียนแฟ้มบีบอัด %1 ไม่ได้: %2").arg(shown(zipFile), staging.errorString()), zipFile);
  const QString folder = staging.filePath(QStringLiteral("loan"));
  const QString work = staging.filePath(QStringLiteral("check"));
  QDir().mkpath(folder);
  QDir().mkpath(work);
  copyDataFolder(common::SearchPath(root).resolve(QStringLiteral("loan")), folder);
  const TableRowCounts rows = takeCopy(db, QDir(folder).filePath(CopyName));
  const QString part = staging.filePath(QStringLiteral("backup.zip"));
  platform::writeFolderArchive(folder, part);
  checkArchive(part, work, rows, zipFile);
  std::error_code error;
  std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(),
                          error);
  if (error)
    throw FileError(QStringLiteral("เขียนแฟ้มบีบอัด %1 ไม่ได้: %2").arg(shown(zipFile), QString::fromStdString(error.message())),
                    zipFile);
  return rows;
}

qint64 restoreOfficeBackup(data::Database& db, const QString& zipFile) {
  QTemporaryDir work;
  if (!work.isValid())
    throw FileError(QStringLiteral("สร้างโฟลเดอร์ชั่วคราวไม่ได้: %1").arg(work.errorString()));
  const QString path = work.filePath(CopyName);
  try {
    platform::extractArchiveFile(zipFile, CopyName, path);
  } catch (const FileError& e) {
    throw FileError(QStringLiteral("แฟ้ม %1 ไม่ใช่แฟ้มสำรองข้อมูลของโปรแกรม (%2)").arg(shown(zipFile), e.message()), zipFile);
  }
  const auto copy = openCopy(path, zipFile);
  data::ensureSchema(*copy);
  const QStringList tables = restoredTables();
  const LargeCache pages(db);
  data::ExclusiveUse use(db, tables);
  removeAllRows(db, tables);
  qint64 rows = 0;
  for (const QString& t : tables)
    rows += copyStoredRows(*copy, db, data::tableSchema(t));
  use.commit();
  return rows;
}

} // namespace exchange
