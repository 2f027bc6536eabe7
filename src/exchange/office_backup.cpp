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
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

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

// The files of the data folder but the live database's own, each with its
// path relative to the folder.
QList<QFileInfo> dataFolderEntries(const QString& from) {
  QList<QFileInfo> entries;
  const QDir source(from);
  QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isDir() || (info.isFile() && !liveDatabaseFile(source.relativeFilePath(info.absoluteFilePath()))))
      entries << info;
  }
  return entries;
}

void copyDataFolder(const QString& from, const QString& to, const common::Progress& progress) {
  const QDir source(from);
  const QList<QFileInfo> entries = dataFolderEntries(from);
  qint64 bytes = 0, copied = 0;
  for (const QFileInfo& info : entries)
    bytes += info.isFile() ? info.size() : 0;
  progress.rows(0, bytes);
  for (const QFileInfo& info : entries) {
    const QString target = QDir(to).filePath(source.relativeFilePath(info.absoluteFilePath()));
    if (info.isDir()) {
      if (!QDir().mkpath(target))
        throw FileError(QStringLiteral("สร้างโฟลเดอร์ %1 ไม่ได้").arg(shown(target)), target);
      continue;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!QFile::copy(info.absoluteFilePath(), target))
      throw FileError(QStringLiteral("คัดลอกแฟ้ม %1 ไม่ได้").arg(shown(info.absoluteFilePath())), info.absoluteFilePath());
    progress.rows(copied += info.size(), bytes);
  }
}

// Opens an SQLite file of the backup; `shownAs` names it in messages (the
// archive it came from).
std::unique_ptr<data::Database> openCopy(const QString& path, const QString& shownAs) {
  data::ConnectionSettings settings;
  settings.engine = data::Engine::Sqlite;
  settings.sqliteFile = path;
  // Read by this connection alone, and kept as it is while it is archived.
  settings.writeAheadLog = false;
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

// The database copy at `copyPath`, taken as one state of the office. On
// PostgreSQL returns the rows copied of each table; on SQLite, whose copy
// is the engine's own, nothing (the rows are counted in the copy).
std::optional<TableRowCounts> takeCopy(data::Database& db, const QString& copyPath, const common::Progress& progress) {
  // The copy's own read must start the transaction (SQLite's VACUUM, the
  // isolation level on PostgreSQL).
  if (db.transactionDepth() > 0)
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("คัดลอกข้อมูลระหว่างการบันทึกไม่ได้"),
                          QStringLiteral("a backup inside a transaction"));
  if (db.engine() == data::Engine::Sqlite) {
    // The bytes the copy will hold: the pages in use, free ones left out.
    const auto pragma = [&db](const char* name) {
      QSqlQuery q = db.exec(QString::fromLatin1(name));
      return q.next() ? q.value(0).toLongLong() : 0;
    };
    const qint64 bytes = (pragma("PRAGMA page_count") - pragma("PRAGMA freelist_count")) * pragma("PRAGMA page_size");
    progress.rows(0, bytes);
    QElapsedTimer told;
    // One read of the whole database: other clerks' saves before it are in
    // the copy, those after it are not, and none of them waits for it.
    db.copyInto(copyPath, [&] {
      if (told.isValid() && told.elapsed() < 100)
        return;
      told.start();
      progress.rows(std::min(bytes, QFileInfo(copyPath).size()), bytes);
    });
    progress.rows(bytes, bytes);
    return std::nullopt;
  }
  const auto copy = openCopy(copyPath, copyPath);
  data::ensureSchema(*copy);
  TableRowCounts rows;
  const QStringList tables = backedUpTables();
  progress.rows(0, tables.size());
  data::Transaction reading(db);
  db.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
  data::Transaction writing(*copy);
  for (const QString& t : tables) {
    rows.insert(t, copyStoredRows(db, *copy, data::tableSchema(t)));
    progress.rows(rows.size(), tables.size());
  }
  writing.commit();
  reading.commit();
  return rows;
}

// Checks the copy at `copyPath` (SQLite's integrity check, and the rows of
// each table as the copy took them, where it counted them) and returns the
// rows it holds.
TableRowCounts checkCopy(const QString& copyPath, const std::optional<TableRowCounts>& copied, const QString& shownAs) {
  const auto copy = openCopy(copyPath, shownAs);
  TableRowCounts held;
  for (const QString& t : backedUpTables())
    held.insert(t, data::Table(*copy, t).count({}, {}, data::Marks::Included));
  if (copied)
    for (auto it = copied->cbegin(); it != copied->cend(); ++it)
      if (held.value(it.key()) != it.value())
        throw FileError(QStringLiteral("แฟ้มสำรอง %1 ไม่ครบ: ตาราง %2 มี %3 รายการ แต่ข้อมูลมี %4 รายการ")
                            .arg(shown(shownAs), it.key())
                            .arg(held.value(it.key()))
                            .arg(it.value()),
                        shownAs);
  return held;
}

// A progress told bytes that tells `to` whole megabytes of them (the count
// rounded up, so that a small file still has one).
common::Progress inMegabytes(const common::Progress& to) {
  constexpr qint64 Mb = 1024 * 1024;
  return common::Progress([to](const common::ProgressReport& r) { to.rows(r.done / Mb, (r.count + Mb - 1) / Mb); });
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

TableRowCounts writeOfficeBackup(data::Database& db, const QString& root, const QString& zipFile,
                                 const common::Progress& progress) {
  const QFileInfo target(zipFile);
  if (target.isDir())
    throw FileError(QStringLiteral("เขียนแฟ้มบีบอัด %1 ไม่ได้: มีโฟลเดอร์ชื่อนี้อยู่แล้ว").arg(shown(zipFile)), zipFile);
  // Beside the archive, so that the finished one is renamed into place.
  QTemporaryDir staging(target.absoluteDir().filePath(QStringLiteral(".backup-XXXXXX")));
  if (!staging.isValid())
    throw FileError(QStringLiteral("เขียนแฟ้มบีบอัด %1 ไม่ได้: %2").arg(shown(zipFile), staging.errorString()), zipFile);
  const QString folder = staging.filePath(QStringLiteral("loan"));
  QDir().mkpath(folder);
  constexpr int Steps = 4;
  const common::Progress megabytes = inMegabytes(progress);
  progress.step(1, Steps, QStringLiteral("คัดลอกแฟ้มในโฟลเดอร์ข้อมูล (MB)"));
  copyDataFolder(common::SearchPath(root).resolve(QStringLiteral("loan")), folder, megabytes);
  const bool sqlite = db.engine() == data::Engine::Sqlite;
  progress.step(2, Steps, sqlite ? QStringLiteral("คัดลอกฐานข้อมูล (MB)") : QStringLiteral("คัดลอกฐานข้อมูล (ตาราง)"));
  const QString copyPath = QDir(folder).filePath(CopyName);
  const std::optional<TableRowCounts> copied = takeCopy(db, copyPath, sqlite ? megabytes : progress);

  // The copy is checked on a thread of its own while it is compressed: both
  // only read it.
  progress.step(3, Steps, QStringLiteral("บีบอัดแฟ้มสำรอง (MB)"));
  TableRowCounts rows;
  std::exception_ptr checkFailed;
  std::thread checking([&] {
    try {
      rows = checkCopy(copyPath, copied, zipFile);
    } catch (...) {
      checkFailed = std::current_exception();
    }
  });
  const auto checked = qScopeGuard([&checking] {
    if (checking.joinable())
      checking.join();
  });
  const QString part = staging.filePath(QStringLiteral("backup.zip"));
  platform::writeFolderArchive(folder, part, megabytes);
  checking.join();
  if (checkFailed)
    std::rethrow_exception(checkFailed);

  // The archive holds the checked copy when it reads back to the same bytes.
  progress.step(4, Steps, QStringLiteral("ตรวจแฟ้มสำรอง (MB)"));
  if (!platform::archiveFileEquals(part, CopyName, copyPath, megabytes))
    throw FileError(QStringLiteral("แฟ้มสำรอง %1 ไม่ตรงกับข้อมูลที่คัดลอก").arg(shown(zipFile)), zipFile);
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
