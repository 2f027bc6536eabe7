#include "exchange/office_backup.h"

#include "common/paths.h"
#include "common/work_folder.h"
#include "data/file_work.h"
#include "data/log_checkpoint.h"
#include "data/migrate.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/backup_step_hook.h"
#include "exchange/table_rows.h"
#include "platform/archive/zip_archive.h"
#include "platform/file_error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace exchange {

using platform::FileError;

namespace {

const QString CopyName = QStringLiteral("loan.db");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The live database's own files, which the copy taken through the engine
// stands for in the archive: the file, its journal or log and the log's
// index, and the queue file the office's saves queue in (and an earlier
// version's lock file), which belong to the running programs of the office
// they lie in.
bool liveDatabaseFile(const QString& relative) {
  const QString name = relative.toLower();
  for (const char* beside : {"", "-journal", "-wal", "-shm", "-lock", "-turn"})
    if (name == CopyName + QLatin1String(beside))
      return true;
  return false;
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

// The settings of a connection to the SQLite file of a backup at `path`.
data::ConnectionSettings copySettings(const QString& path) {
  data::ConnectionSettings settings;
  settings.engine = data::Engine::Sqlite;
  settings.sqliteFile = path;
  // Only read once it is made, and kept as it is while it is archived.
  settings.writeAheadLog = false;
  return settings;
}

// A failure of the data layer on a backup's SQLite file, as the file's:
// `shownAs` names it (the archive it came from).
FileError unreadableCopy(const data::DataError& e, const QString& shownAs) {
  return FileError(QStringLiteral("ข้อมูลในแฟ้มสำรอง %1 อ่านไม่ได้: %2").arg(shown(shownAs), e.detail()), shownAs);
}

// The refusal of `zipFile`, which is no backup of the program, for `reason`.
FileError notABackup(const QString& zipFile, const QString& reason) {
  return FileError(QStringLiteral("แฟ้ม %1 ไม่ใช่แฟ้มสำรองข้อมูลของโปรแกรม (%2)").arg(shown(zipFile), reason), zipFile);
}

// Opens an SQLite file of the backup, checked by SQLite's integrity check
// unless `checked` is false; `shownAs` names it in messages (the archive it
// came from).
std::unique_ptr<data::Database> openCopy(const QString& path, const QString& shownAs, bool checked = true) {
  try {
    auto copy = data::Database::open(copySettings(path));
    if (!checked)
      return copy;
    // The check looks up every index entry of every row: read from the
    // file's mapping it takes about half the time it takes through the
    // small page cache. Nothing writes the copy meanwhile.
    copy->exec(QStringLiteral("PRAGMA mmap_size = %1").arg(QFileInfo(path).size()));
    QSqlQuery check = copy->exec(QStringLiteral("PRAGMA integrity_check"));
    const QString result = check.next() ? check.value(0).toString() : QString();
    if (result != QLatin1String("ok"))
      throw FileError(QStringLiteral("ข้อมูลในแฟ้มสำรอง %1 เสียหาย: %2").arg(shown(shownAs), result), shownAs);
    return copy;
  } catch (const data::DataError& e) {
    throw unreadableCopy(e, shownAs);
  }
}

// The start of a statement that adds rows to a table of `to` inside a
// transaction that all of a copy's work shares. On SQLite a failed
// statement then needs no undoing of its own (the whole transaction is
// rolled back): without OR FAIL the engine keeps the first state of every
// page a statement reuses in a temporary file, and the copy of a big table
// as it is stored (INSERT … SELECT *) would write it whole beside its rows.
// A statement that names the row numbers keeps it all the same (the engine
// may refuse a number that is not a whole one), for the pages its rows take.
QString insertInto(const data::Database& to) {
  return to.engine() == data::Engine::Sqlite ? QStringLiteral("INSERT OR FAIL INTO") : QStringLiteral("INSERT INTO");
}

// A stretch of row numbers, both ends included.
struct RowStretch {
  qint64 first = 0;
  qint64 last = -1;
};

// Calls `each` with the rows of `table` in `from` that `where` selects
// (SQL over the stored table's columns; every row when empty), marked ones
// included, a stretch of row numbers at a time, so that a big table never
// lies in memory whole. With `within` only the rows of those stretches are
// read (none when it is empty), else those of the whole table.
void forEachStretch(data::Database& from, const data::TableSchema& table, const QString& where,
                    const std::function<void(const QList<data::Record>&)>& each,
                    const std::optional<std::vector<RowStretch>>& within = std::nullopt) {
  const QString filter = where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(where);
  std::vector<RowStretch> stretches;
  if (within) {
    stretches = *within;
  } else {
    QSqlQuery range = from.exec(QStringLiteral("SELECT min(_rowno), max(_rowno) FROM %1%2")
                                    .arg(table.storageName(), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    if (range.next() && !range.value(0).isNull())
      stretches.push_back({range.value(0).toLongLong(), range.value(1).toLongLong()});
  }
  constexpr qint64 Stretch = 5000;
  for (const RowStretch& s : stretches)
    for (qint64 low = s.first; low <= s.last; low += Stretch)
      each(data::Table(from, table).select(QStringLiteral("_rowno >= ? AND _rowno <= ?") + filter,
                                           {low, std::min(s.last, low + Stretch - 1)}, {}, data::Marks::Included));
}

// Copies the rows of `table` in `from` that `where` selects (every row
// when empty; with `within` only in those stretches, as forEachStretch()),
// marked ones included, into the same table of `to` under the same row
// numbers, inside the callers' transactions, telling `copiedSoFar` the rows
// copied after each statement. A value `to` cannot hold throws
// DataError::BadValue naming the field. Returns the rows copied.
qint64 copyStoredRows(data::Database& from, data::Database& to, const data::TableSchema& table,
                      const QString& where = {}, const std::optional<std::vector<RowStretch>>& within = std::nullopt,
                      const std::function<void(qint64)>& copiedSoFar = {}) {
  QStringList columns{QStringLiteral("_rowno"), QStringLiteral("_deleted")};
  for (const data::Field& f : table.fields)
    columns << data::quoted(f.name);
  // Several rows a statement, within both engines' limits on parameters.
  const int batch = qBound(1, 30000 / int(columns.size()), 200);
  const QString oneRow = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) +
                         QLatin1Char(')');
  const auto statement = [&](qsizetype n) {
    return QStringLiteral("%1 %2 (%3) VALUES %4")
        .arg(insertInto(to), table.storageName(), columns.join(QStringLiteral(", ")), QStringList(n, oneRow).join(QStringLiteral(", ")));
  };
  std::optional<QSqlQuery> full;
  qint64 copied = 0;
  forEachStretch(from, table, where, [&](const QList<data::Record>& rows) {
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
      if (copiedSoFar)
        copiedSoFar(copied + start + n);
    }
    copied += rows.size();
  }, within);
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
  // A part of a megabyte counts as one in the whole, and in what is done
  // once all is: a finished step shows its count whole.
  return common::Progress([to](const common::ProgressReport& r) {
    const qint64 whole = (r.count + Mb - 1) / Mb;
    to.rows(r.done >= r.count ? whole : r.done / Mb, whole);
  });
}

// The characters QString::trimmed() takes off the ends of a text, as an
// SQLite expression.
QString trimmedCharacters() {
  return QStringLiteral("char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, 8196, 8197, "
                        "8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, 12288)");
}

// A condition that holds for a value of the text field `f` trimmed and
// within its width, as a record's reading leaves it.
QString textAsStored(const data::Field& f) {
  const QString c = data::quoted(f.name);
  QString text = QStringLiteral("%1 = trim(%1, %2)").arg(c, trimmedCharacters());
  if (f.width > 0)
    text += QStringLiteral(" AND length(%1) <= %2").arg(c).arg(f.width);
  return text;
}

// A condition over the stored columns of `table` in an SQLite file that
// holds for a row the restore can store on SQLite by SQL alone, and that
// passes every check the restore makes of it: text without a zero
// character (restoredValue() trims it and cuts it to its width, as the
// reading of a record would), numbers within their digits and decimals (as
// a 15-digit float or a whole number), real dates and times as their text,
// logical values and marks 0 or 1. Any other row (a NULL condition
// included) goes through the reading and checks of a record, which refuse
// what this engine cannot hold and bring the rest into that form.
QString restoredInSql(const data::TableSchema& table) {
  QStringList all{QStringLiteral("_deleted IN (0, 1)")};
  for (const data::Field& f : table.fields) {
    const QString c = data::quoted(f.name);
    switch (f.type) {
    case data::FieldType::Text:
    case data::FieldType::Memo:
      all << QStringLiteral("typeof(%1) = 'text' AND instr(%1, char(0)) = 0").arg(c);
      break;
    case data::FieldType::Decimal: {
      // A float is the nearest one to the decimal m / 10^decimals of at
      // most 15 digits (m = c * 10^decimals rounded): that decimal is its
      // 15-digit text, and a division of exact floats rounds to the nearest.
      // Below 10^-4 that text would be written with an exponent.
      const QString scale = QStringLiteral("1e%1").arg(f.decimals);
      QString number = QStringLiteral("(typeof(%1) = 'integer' OR (typeof(%1) = 'real' AND abs(%1 * %2) < 1e15 AND "
                                      "abs(%1) >= 1e-4 AND round(%1 * %2) / %2 = %1))")
                           .arg(c, scale);
      // 10 to the whole digits, exact as a float up to 10^22.
      const int whole = f.width - f.decimals;
      if (f.width > 0 && whole <= 22)
        number += QStringLiteral(" AND %1 > -1e%2 AND %1 < 1e%2").arg(c).arg(qMax(whole, 0));
      all << number;
      break;
    }
    case data::FieldType::Integer:
      all << QStringLiteral("typeof(%1) = 'integer'").arg(c);
      break;
    case data::FieldType::Logical:
      all << QStringLiteral("typeof(%1) = 'integer' AND %1 IN (0, 1)").arg(c);
      break;
    case data::FieldType::Date:
    case data::FieldType::DateTime: {
      // A real day and time is the text SQLite writes of the moment it
      // counts it as. SQLite takes any day up to 31 and the hour 24, which
      // count on into the next month or day: such a text comes back
      // changed and goes to the reading of a record, which refuses it.
      // date() without a modifier would give it back as it stands.
      const bool date = f.type == data::FieldType::Date;
      all << QStringLiteral("(%1 IS NULL OR (typeof(%1) = 'text' AND length(%1) = %2 AND %3(%1, '+0 days') IS %1 AND "
                            "%1 >= '0001'))")
                 .arg(c)
                 .arg(date ? 10 : 19)
                 .arg(date ? QStringLiteral("date") : QStringLiteral("datetime"));
      break;
    }
    }
  }
  return QStringLiteral("coalesce((%1), 0)").arg(all.join(QStringLiteral(") AND (")));
}

// The value of field `f` as the restore stores it, for a row that
// restoredInSql() holds for: a text trimmed, cut to
// its width in characters and trimmed again, as a record's reading does;
// any other value as it is stored.
QString restoredValue(const data::Field& f) {
  const QString c = data::quoted(f.name);
  if (f.type != data::FieldType::Text)
    return c;
  if (f.width <= 0)
    return QStringLiteral("trim(%1, %2)").arg(c, trimmedCharacters());
  return QStringLiteral("trim(substr(trim(%1, %2), 1, %3), %2)").arg(c, trimmedCharacters()).arg(f.width);
}

// What the check of the copy found of a table: its rows, the text fields
// with a value to convert, and how many rows restoredInSql() fails for
// (odd: they go as records), which lie in `oddStretches`. A table with
// neither holds every row as it is restored.
struct CheckedRows {
  qint64 held = 0;
  qint64 odd = 0;
  std::vector<RowStretch> oddStretches;
  QSet<QString> convertedFields; // the text fields with a value textAsStored() fails for
};

// The rows of a stretch of work after one of `rows` rows that took
// `tookMs`: about a fifth of a second's worth, so that a count told after
// each stretch moves several times a second on any machine.
qint64 nextStretch(qint64 rows, qint64 tookMs) {
  constexpr qint64 AimMs = 200;
  const qint64 aimed = rows * AimMs / std::max<qint64>(tookMs, 1);
  return std::clamp(aimed, std::max<qint64>(rows / 4, 100), std::min<qint64>(rows * 2, 1000000));
}

// Counts the rows of each of `tables` in the copy at `path` (open as `copy`
// on this thread), the odd ones and the text fields to convert
// (CheckedRows), a stretch of rows at a time (nextStretch()); the odd rows
// of a stretch are read as
// records there and checked as `engine` would store them, so that a value
// it cannot hold throws DataError::BadValue naming its field. A big copy's
// stretches are counted on several connections at once, the condition
// reading every value of every row. `progress` is told the rows counted of
// the copy's rows, known before the first stretch, as each stretch is done.
QHash<QString, CheckedRows> countRestoredRows(data::Database& copy, const QString& path, const QStringList& tables,
                                              data::Engine engine, const common::Progress& progress) {
  struct Span {
    QString table;
    QString count; // the rows, those odd, then those with a text to convert in each of `texts`
    QStringList texts;
    QString end;
    QString odd;
    qint64 first = 0;
    qint64 last = -1;
  };
  std::vector<Span> spans;
  QHash<QString, CheckedRows> found;
  qint64 total = 0;
  for (const QString& t : tables) {
    const data::TableSchema& table = data::tableSchema(t);
    found.insert(t, {});
    // Each alone, as SQLite reads it from an end of the table or an index.
    const std::vector<qint64> first =
        copy.integers(QStringLiteral("SELECT _rowno FROM %1 ORDER BY _rowno LIMIT 1").arg(table.storageName()));
    if (first.empty())
      continue;
    const std::vector<qint64> last =
        copy.integers(QStringLiteral("SELECT _rowno FROM %1 ORDER BY _rowno DESC LIMIT 1").arg(table.storageName()));
    total += copy.integers(QStringLiteral("SELECT count(*) FROM %1").arg(table.storageName())).front();
    // Each condition once: a row is stored as it is restored unless it is
    // odd or one of its texts is to convert.
    QStringList counts{QStringLiteral("count(*)"),
                       QStringLiteral("coalesce(sum(NOT %1), 0)").arg(restoredInSql(table))};
    QStringList texts;
    for (const data::Field& f : table.fields)
      if (f.type == data::FieldType::Text) {
        texts << f.name;
        counts << QStringLiteral("coalesce(sum(NOT coalesce(%1, 0)), 0)").arg(textAsStored(f));
      }
    spans.push_back({t,
                     QStringLiteral("SELECT %1 FROM %2 WHERE _rowno >= ? AND _rowno <= ?")
                         .arg(counts.join(QStringLiteral(", ")), table.storageName()),
                     texts,
                     QStringLiteral("SELECT _rowno FROM %1 WHERE _rowno >= ? ORDER BY _rowno LIMIT 1 OFFSET ?")
                         .arg(table.storageName()),
                     QStringLiteral("_rowno >= ? AND _rowno <= ? AND NOT ") + restoredInSql(table),
                     first.front(), last.front()});
  }
  progress.rows(0, total);

  struct Queue {
    std::mutex lock;
    std::condition_variable changed;
    size_t span = 0;
    qint64 next = 0; // the first row number of spans[span] not yet taken
    qint64 counted = 0;
    int running = 0;
    bool stop = false;
    std::exception_ptr failed;
  } q;
  if (!spans.empty())
    q.next = spans.front().first;
  // Counts stretches on `on` until none is left, calling `counted` after each.
  const auto work = [&](data::Database& on, const std::function<void()>& counted) {
    // A stretch's size is learned on its own table: rows of another
    // table can take far longer each.
    constexpr qint64 FirstStretch = 1000;
    qint64 rows = FirstStretch;
    size_t learned = 0;
    for (;;) {
      size_t which = 0;
      qint64 low = 0, high = 0;
      {
        const std::lock_guard hold(q.lock);
        while (q.span < spans.size() && q.next > spans[q.span].last)
          if (++q.span < spans.size())
            q.next = spans[q.span].first;
        if (q.stop || q.span == spans.size())
          return;
        which = q.span;
        if (which != learned)
          rows = FirstStretch;
        learned = which;
        low = q.next;
        // The stretch ends at its last row: row numbers far apart (years of
        // saves and packs) make no empty stretches.
        const std::vector<qint64> end = on.integers(spans[which].end, {low, rows - 1});
        high = end.empty() ? spans[which].last : end.front();
        q.next = high + 1;
      }
      if (restoreWorkHook)
        restoreWorkHook(2);
      QElapsedTimer took;
      took.start();
      QSqlQuery c = on.exec(spans[which].count, {low, high});
      const qint64 held = c.next() ? c.value(0).toLongLong() : 0;
      const qint64 odd = c.value(1).toLongLong();
      QSet<QString> convertedFields;
      for (int i = 0; i < spans[which].texts.size(); ++i)
        if (c.value(2 + i).toLongLong() > 0)
          convertedFields.insert(spans[which].texts[i]);
      c.finish();
      if (odd > 0)
        for (const data::Record& row : data::Table(on, data::tableSchema(spans[which].table))
                                           .select(spans[which].odd, {low, high}, {}, data::Marks::Included))
          data::checkWritable(engine, row);
      rows = nextStretch(rows, took.elapsed());
      {
        const std::lock_guard hold(q.lock);
        CheckedRows& f = found[spans[which].table];
        f.held += held;
        f.odd += odd;
        f.convertedFields.unite(convertedFields);
        if (odd > 0)
          f.oddStretches.push_back({low, high});
        q.counted += held;
      }
      counted();
    }
  };
  constexpr qint64 RowsAlone = 100000;
  const int workers = qBound(1, int(std::thread::hardware_concurrency()) / 2, 6);
  // The odd rows are copied in row number order, whichever connection
  // counted their stretch.
  const auto inOrder = [&found] {
    for (CheckedRows& f : found)
      std::sort(f.oddStretches.begin(), f.oddStretches.end(),
                [](const RowStretch& a, const RowStretch& b) { return a.first < b.first; });
    return found;
  };
  if (total < RowsAlone || workers == 1) {
    work(copy, [&] { progress.rows(q.counted, total); });
    return inOrder();
  }
  {
    std::vector<std::jthread> counting;
    // Before the threads are joined: a throw here stops them at once.
    const auto stopped = qScopeGuard([&] {
      const std::lock_guard hold(q.lock);
      q.stop = true;
    });
    q.running = workers;
    for (int w = 0; w < workers; ++w)
      counting.emplace_back([&] {
        try {
          const auto own = data::Database::open(copySettings(path));
          work(*own, [&] { q.changed.notify_all(); });
        } catch (...) {
          const std::lock_guard hold(q.lock);
          if (!q.failed)
            q.failed = std::current_exception();
          q.stop = true;
        }
        {
          const std::lock_guard hold(q.lock);
          --q.running;
        }
        q.changed.notify_all();
      });
    for (qint64 told = 0;;) {
      std::unique_lock hold(q.lock);
      q.changed.wait(hold, [&] { return q.counted != told || q.running == 0; });
      const qint64 now = q.counted;
      const bool ended = q.running == 0;
      hold.unlock();
      if (now != told)
        progress.rows(told = now, total);
      if (ended)
        break;
    }
  }
  if (q.failed)
    std::rethrow_exception(q.failed);
  return inOrder();
}

// The columns of `table` as stored in the SQLite database `schema` of
// `db` (main, or an attached one), in their order.
QStringList storedColumns(data::Database& db, const QString& schema, const data::TableSchema& table) {
  QStringList columns;
  QSqlQuery q = db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?, ?) ORDER BY cid"), {table.storageName(), schema});
  while (q.next())
    columns << q.value(0).toString().toLower();
  return columns;
}

// Brings the copy of the archive `zipFile` up to the declared tables, as an
// office's database is brought at its start, once it is known to be an
// office's: it holds the schema version row that every office's database
// is given, and one of the tables a restore replaces at least. Any other
// file SQLite opens (an empty one, a database of something else) is
// refused naming the archive: brought up to date it would hold every table
// empty, and the restore would empty the office. So is a copy that still
// lacks one of the tables once brought up to date, naming the table.
void bringUpToDate(data::Database& copy, const QString& zipFile) {
  try {
    QVariantList names;
    for (const QString& t : restoredTables())
      names << data::tableSchema(t).storageName();
    QSqlQuery tables = copy.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN (%1)")
                                     .arg(QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                 names);
    const bool officeTables = tables.next() && tables.value(0).toLongLong() > 0;
    tables.finish();
    const QString lacking = QStringLiteral("%1 ไม่มีตารางข้อมูลของสำนักงาน").arg(CopyName);
    if (!officeTables || data::storedSchemaVersion(copy) == 0)
      throw notABackup(zipFile, lacking);
    data::ensureSchema(copy);
    // A copy of these declarations is not brought up to them again: a
    // table it lacks was lost, and the restore would empty the office's.
    for (const QString& t : restoredTables())
      if (storedColumns(copy, QStringLiteral("main"), data::tableSchema(t)).isEmpty())
        throw notABackup(zipFile, QStringLiteral("%1: %2").arg(lacking, t));
  } catch (const data::DataError& e) {
    throw unreadableCopy(e, zipFile);
  }
}

// The restore's step that replaces the rows on SQLite: the copy is
// attached to the office's connection and each table's rows stored by one
// INSERT … SELECT, of the stored rows as they are where `found` saw none to
// convert, else of the declared columns with texts converted
// (restoredValue()); the odd rows `found` names go through copyStoredRows()
// from `copy` after every table's statement. Inside exclusive use of the
// tables, whose commit waits for `beforeCommit` (a throw rolls every table
// back); the log is then written back into the file. Step 3 of `steps`
// counts the megabytes of the office emptied and of the copy read into it,
// each odd row as the copy's average row, step 4 those written into the
// log and the file, each as the engine goes; both totals are known when
// the step starts.
qint64 replaceFromAttachedCopy(data::Database& db, data::Database& copy, const QString& copyPath,
                               const QStringList& tables, const QHash<QString, CheckedRows>& found,
                               const common::Progress& steps, const std::function<void()>& beforeCommit) {
  steps.step(3, 4, QStringLiteral("แทนข้อมูลในตาราง (MB)"));
  const common::Progress progress = inMegabytes(steps);
  // ATTACH and DETACH are refused inside a transaction.
  db.exec(QStringLiteral("ATTACH DATABASE ? AS restored_copy"), {copyPath});
  const auto detach = qScopeGuard([&db] {
    try {
      db.exec(QStringLiteral("DETACH DATABASE restored_copy"));
    } catch (const data::DataError&) {
      // The connection goes on with the copy attached; it is read-only use.
    }
  });
  const auto pragma = [&db](const QString& schema, const char* name) {
    return db.integers(QStringLiteral("PRAGMA %1.%2").arg(schema, QLatin1String(name))).front();
  };
  // Each file has its own page size.
  const auto storedBytes = [&](const QString& schema) {
    return (pragma(schema, "page_count") - pragma(schema, "freelist_count")) * pragma(schema, "page_size");
  };
  const QString copied = QStringLiteral("restored_copy");
  const QString office = QStringLiteral("main");
  // Single statements empty and copy whole tables: the bytes the engine
  // reads from the files on this thread, told as they go, are how far they
  // have come. The emptying reads the office's pages, the copying the
  // copy's, each once.
  const qint64 copyBytes = storedBytes(copied);
  const qint64 officeBytes = storedBytes(office);
  const qint64 toRead = officeBytes + copyBytes;
  qint64 rows = 0, oddRows = 0;
  for (const CheckedRows& f : found) {
    rows += f.held;
    oddRows += f.odd;
  }
  const qint64 perOddRow = rows > 0 ? copyBytes / rows : 0;
  const qint64 total = toRead + oddRows * perOddRow;
  // The odd rows' copying counts their rows, not the bytes it reads.
  std::optional<qint64> oddCopied;
  qint64 told = -1;
  std::optional<data::FileWork> reading;
  const auto tell = [&] {
    const qint64 bytes = oddCopied ? toRead + *oddCopied * perOddRow : std::min(toRead, reading->bytesRead());
    // Told a megabyte at a time: the engine calls far more often.
    if (bytes / (1024 * 1024) != told / (1024 * 1024))
      progress.rows(told = bytes, total);
  };
  progress.rows(0, total);
  qint64 replaced = 0;
  // The emptying of a table is one call of the engine: only the files'
  // reads tell how far it is.
  reading.emplace(tell);
  std::optional<data::FileWork> writing;
  qint64 toWrite = 0;
  {
    const LargeCache cache(db);
    data::ExclusiveUse use(db, tables);
    removeAllRows(db, tables);
    db.callWhileWorking([&] {
      if (restoreWorkHook)
        restoreWorkHook(3);
      tell();
    });
    const auto noMoreCalls = qScopeGuard([&db] { db.callWhileWorking({}); });
    for (const QString& t : tables) {
      const data::TableSchema& table = data::tableSchema(t);
      const CheckedRows& f = found.value(t);
      QStringList columns{QStringLiteral("_rowno"), QStringLiteral("_deleted")};
      QStringList values = columns;
      // Only the fields that hold a text to convert are converted: the
      // expression costs more than the copy of a value.
      for (const data::Field& field : table.fields) {
        columns << data::quoted(field.name);
        values << (f.convertedFields.contains(field.name) ? restoredValue(field) : data::quoted(field.name));
      }
      // Where both tables have the same columns in the same order and no
      // value is converted, the whole table is taken as it is (SQLite then
      // copies the stored rows and their indexes without reading each
      // value); else column by column.
      const bool whole = f.odd == 0 && f.convertedFields.isEmpty() && storedColumns(db, office, table) == storedColumns(db, copied, table);
      QSqlQuery inserted = db.exec(
          whole ? QStringLiteral("%1 main.%2 SELECT * FROM restored_copy.%2").arg(insertInto(db), table.storageName())
                : QStringLiteral("%1 main.%2 (%3) SELECT %4 FROM restored_copy.%2%5")
                      .arg(insertInto(db), table.storageName(), columns.join(QStringLiteral(", ")),
                           values.join(QStringLiteral(", ")),
                           f.odd > 0 ? QStringLiteral(" WHERE ") + restoredInSql(table) : QString()));
      replaced += inserted.numRowsAffected();
      inserted.finish();
      tell();
    }
    oddCopied = 0;
    for (const QString& t : tables) {
      const CheckedRows& f = found.value(t);
      if (f.odd == 0)
        continue;
      const qint64 before = *oddCopied;
      replaced += copyStoredRows(copy, db, data::tableSchema(t),
                                 QStringLiteral("NOT ") + restoredInSql(data::tableSchema(t)),
                                 f.oddStretches, [&](qint64 n) {
                                   oddCopied = before + n;
                                   tell();
                                 });
    }
    progress.rows(total, total);

    // The commit writes the changed pages into the log and syncs it, and
    // the checkpoint then writes them into the file and syncs it, each in
    // one call of the engine: the files' writes are counted, and synced a
    // piece at a time, so that the count moves and the one sync at the end
    // finds little left to do. The pages go once into the log and once into
    // the file: every page the transaction emptied or filled, as many as
    // the office had in use before or has now, whichever is more (texts
    // cut to their width take fewer pages than the copy's).
    db.callWhileWorking({});
    reading.reset();
    steps.step(4, 4, QStringLiteral("เขียนข้อมูลลงแฟ้มฐานข้อมูล (MB)"));
    toWrite = 2 * std::max(officeBytes, storedBytes(office));
    progress.rows(0, toWrite);
    // A piece is a fraction of a second's writing on a slow disk.
    constexpr qint64 Piece = 32 * 1024 * 1024;
    writing.emplace([&] { progress.rows(std::min(writing->bytesWritten(), toWrite - 1), toWrite); }, Piece);
    // The commit would otherwise write the log back into the file itself,
    // uncounted.
    const qint64 checkpointEvery = db.integers(QStringLiteral("PRAGMA wal_autocheckpoint")).front();
    db.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    const auto checkpointAgain = qScopeGuard([&db, checkpointEvery] {
      try {
        db.exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(checkpointEvery));
      } catch (const data::DataError&) {
        // The next connection has its own; this one is the restore's.
      }
    });
    beforeCommit();
    use.commit();
  }
  // The rows went through the log: it is written back into the file now,
  // not at the next clerk's save.
  (void)data::cutWriteAheadLog(db.settings());
  progress.rows(toWrite, toWrite);
  return replaced;
}

} // namespace

std::function<void(int, const QString&)> backupStepHook;
std::function<void(int)> restoreWorkHook;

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
  if (backupStepHook)
    backupStepHook(2, copyPath);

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
  if (backupStepHook)
    backupStepHook(3, part);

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

qint64 restoreOfficeBackup(data::Database& db, const QString& zipFile, const common::Progress& progress) {
  const bool sqlite = db.engine() == data::Engine::Sqlite;
  const int steps = sqlite ? 4 : 3;
  const common::WorkFolder work(QStringLiteral("loan-restore"));
  if (!work.isValid())
    throw FileError(QStringLiteral("สร้างโฟลเดอร์ชั่วคราวไม่ได้: %1").arg(work.errorString()));
  const QString path = work.filePath(CopyName);
  progress.step(1, steps, QStringLiteral("แตกแฟ้มสำรอง (MB)"));
  try {
    platform::extractArchiveFile(zipFile, CopyName, path, inMegabytes(progress));
  } catch (const FileError& e) {
    throw notABackup(zipFile, e.message());
  }
  progress.step(2, steps, sqlite ? QStringLiteral("ตรวจข้อมูลในแฟ้มสำรอง (รายการ)") : QStringLiteral("ตรวจข้อมูลในแฟ้มสำรอง (ตาราง)"));
  const QStringList tables = restoredTables();
  if (!sqlite) {
    const auto copy = openCopy(path, zipFile);
    bringUpToDate(*copy, zipFile);
    progress.step(3, steps, QStringLiteral("แทนข้อมูลในตาราง (ตาราง)"));
    const LargeCache pages(db);
    data::ExclusiveUse use(db, tables);
    removeAllRows(db, tables);
    qint64 rows = 0;
    progress.rows(0, tables.size());
    for (qsizetype i = 0; i < tables.size(); ++i) {
      rows += copyStoredRows(*copy, db, data::tableSchema(tables[i]));
      progress.rows(i + 1, tables.size());
    }
    use.commit();
    return rows;
  }
  // SQLite's integrity check reads the whole copy, its indexes included:
  // it runs on a connection of its own beside the checks of the values and
  // the replacing, which commits only once it has passed. A damaged copy
  // that fails them first is refused as damaged all the same.
  const auto copy = openCopy(path, zipFile, false);
  bringUpToDate(*copy, zipFile);
  std::exception_ptr damaged;
  std::thread checking([&] {
    try {
      (void)openCopy(path, zipFile);
    } catch (...) {
      damaged = std::current_exception();
    }
  });
  const auto checked = [&] {
    if (checking.joinable())
      checking.join();
    if (damaged)
      std::rethrow_exception(damaged);
  };
  qint64 replaced = 0;
  try {
    // Every row that is not stored as it is restored, nor converted in
    // the copying, is read as a record and checked here, before anything
    // of the office is changed.
    const QHash<QString, CheckedRows> found = countRestoredRows(*copy, path, tables, db.engine(), progress);
    replaced = replaceFromAttachedCopy(db, *copy, path, tables, found, progress, checked);
  } catch (...) {
    checked();
    throw;
  }
  return replaced;
}

} // namespace exchange
