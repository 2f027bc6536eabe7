#include "data/log_checkpoint.h"

#include <QFile>
#include <QLoggingCategory>

#include <sqlite3.h>

namespace data {

namespace {

Q_LOGGING_CATEGORY(logCut, "loan.data")

} // namespace

LogCut cutWriteAheadLog(const ConnectionSettings& settings, int waitMs) {
  LogCut result;
  if (settings.engine != Engine::Sqlite || !settings.writeAheadLog || settings.sqliteFile.isEmpty())
    return result;
  // A connection of the library's own, not Qt's: it runs the one call and
  // goes, on whatever thread the big write ran.
  sqlite3* handle = nullptr;
  const QByteArray path = QFile::encodeName(settings.sqliteFile);
  int rc = sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(handle, waitMs);
    // The connection learns that the file is in write-ahead-log mode at
    // its first read; before it the checkpoint does nothing.
    rc = sqlite3_exec(handle, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    int frames = 0, back = 0;
    if (rc == SQLITE_OK)
      rc = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &frames, &back);
    // After a truncation both counts are 0; after a checkpoint a reader
    // held up, the log's pages and those written back.
    result.cut = rc == SQLITE_OK;
    result.logFrames = frames > 0 ? frames : 0;
    result.leftFrames = frames > back ? frames - back : 0;
  }
  if (rc != SQLITE_OK)
    qCWarning(logCut).noquote() << QStringLiteral("the log of %1 was not cut after a big write (%2 of %3 pages left): %4")
                                       .arg(settings.sqliteFile)
                                       .arg(result.leftFrames)
                                       .arg(result.logFrames)
                                       .arg(QString::fromUtf8(handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)));
  sqlite3_close_v2(handle);
  return result;
}

} // namespace data
