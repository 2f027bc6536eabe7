#include "data/database.h"

#include "common/decimal.h"
#include "data/bulk.h"
#include "data/file_work.h"
#include "data/migrate.h"
#include "data/statement_hook.h"
#include "data/value_limits.h"
#include "data/write_turn.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QMap>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QSqlDriver>
#include <QScopeGuard>
#include <QSqlError>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace data {

Q_LOGGING_CATEGORY(dataLog, "loan.data")

DataError::DataError(Kind kind, const QString& message, const QString& detail)
    : std::runtime_error((message + QStringLiteral(" ") + detail).toStdString()),
      m_kind(kind), m_message(message), m_detail(detail) {}

namespace {

// The connection file's mistakes stop the start: a file that names no
// server would otherwise open an empty embedded database on this computer.
[[noreturn]] void badSettings(const QString& file, int line, const QString& what) {
  const QString shown = QDir::toNativeSeparators(file);
  throw DataError(DataError::Kind::BadValue,
                  line > 0 ? QStringLiteral("แฟ้ม %1 บรรทัดที่ %2: %3").arg(shown).arg(line).arg(what)
                           : QStringLiteral("แฟ้ม %1: %2").arg(shown, what));
}

struct SettingLine {
  int line = 0;
  QString value;
};

// The [server] section of a small ini file: sections and keys compared
// without regard to case, ';' and '#' lines as comments, a UTF-8 byte-order
// mark and CRLF line ends allowed. Every other line is a mistake.
QMap<QString, SettingLine> readServerSection(const QString& file, int* sectionLine) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly))
    badSettings(file, 0, QStringLiteral("เปิดอ่านไม่ได้: %1").arg(in.errorString()));
  QByteArray bytes = in.readAll();
  if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3);
  static const QStringList known{QStringLiteral("host"), QStringLiteral("port"), QStringLiteral("database"),
                                 QStringLiteral("user"), QStringLiteral("service")};
  QMap<QString, SettingLine> keys;
  bool inServer = false;
  const QList<QByteArray> lines = bytes.split('\n');
  for (int n = 1; n <= lines.size(); ++n) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString line = QString(utf8.decode(lines[n - 1])).trimmed();
    if (utf8.hasError() || line.contains(QChar(0)))
      badSettings(file, n, QStringLiteral("มีอักขระที่อ่านไม่ได้ (แฟ้มต้องเป็นข้อความ UTF-8)"));
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
      continue;
    if (line.startsWith('[')) {
      if (!line.endsWith(']'))
        badSettings(file, n, QStringLiteral("ชื่อส่วนไม่มีวงเล็บปิด"));
      const QString section = line.mid(1, line.size() - 2).trimmed();
      if (section.compare(QLatin1String("server"), Qt::CaseInsensitive) != 0)
        badSettings(file, n, QStringLiteral("ไม่รู้จักส่วน [%1] (ใช้ได้เฉพาะ [server])").arg(section));
      if (*sectionLine > 0)
        badSettings(file, n, QStringLiteral("มีส่วน [server] ซ้ำ"));
      *sectionLine = n;
      inServer = true;
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
      badSettings(file, n, QStringLiteral("ไม่ใช่รูปแบบ ชื่อ=ค่า"));
    const QString key = line.left(equals).trimmed().toLower();
    if (key == QLatin1String("password"))
      badSettings(file, n, QStringLiteral("ต้องไม่มีรหัสผ่าน ให้ใช้แฟ้มรหัสผ่านหรือแฟ้มบริการของ PostgreSQL แทน"));
    if (!known.contains(key))
      badSettings(file, n, QStringLiteral("ไม่รู้จักชื่อ %1 (ใช้ได้: %2)").arg(key, known.join(QStringLiteral(", "))));
    if (!inServer)
      badSettings(file, n, QStringLiteral("ชื่อ %1 อยู่นอกส่วน [server]").arg(key));
    if (keys.contains(key))
      badSettings(file, n, QStringLiteral("ชื่อ %1 ซ้ำกับบรรทัดที่ %2").arg(key).arg(keys[key].line));
    QString value = line.mid(equals + 1).trimmed();
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
      value = value.mid(1, value.size() - 2);
    keys.insert(key, {n, value});
  }
  return keys;
}

} // namespace

ConnectionSettings readConnectionSettings(const QString& dataFolder) {
  ConnectionSettings s;
  s.sqliteFile = QDir(dataFolder).absoluteFilePath(QStringLiteral("loan.db"));
  const QString ini = QDir(dataFolder).absoluteFilePath(QStringLiteral("database.ini"));
  if (!QFileInfo::exists(ini))
    return s;
  int sectionLine = 0;
  const QMap<QString, SettingLine> keys = readServerSection(ini, &sectionLine);
  const QString host = keys.value(QStringLiteral("host")).value;
  const QString service = keys.value(QStringLiteral("service")).value;
  if (host.isEmpty() && service.isEmpty())
    badSettings(ini, sectionLine,
                sectionLine > 0 ? QStringLiteral("ส่วน [server] ต้องระบุ host หรือ service")
                                : QStringLiteral("ไม่มีส่วน [server] ที่ระบุ host หรือ service"));
  s.engine = Engine::Postgres;
  s.host = host;
  s.service = service;
  if (keys.contains(QStringLiteral("port"))) {
    const SettingLine port = keys.value(QStringLiteral("port"));
    bool ok = false;
    s.port = port.value.toInt(&ok);
    if (!ok || s.port < 1 || s.port > 65535)
      badSettings(ini, port.line, QStringLiteral("port ต้องเป็นตัวเลข 1 ถึง 65535"));
  }
  const QString database = keys.value(QStringLiteral("database")).value;
  s.database = database.isEmpty() ? QStringLiteral("loan") : database;
  s.user = keys.value(QStringLiteral("user")).value;
  return s;
}

namespace {

QString nextConnectionName() {
  static QAtomicInteger<int> counter;
  return QStringLiteral("loan-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool isLockError(const QSqlError& e) {
  const QString code = e.nativeErrorCode();
  // SQLite 5/6 are SQLITE_BUSY/SQLITE_LOCKED; 55P03 is PostgreSQL's
  // lock_not_available, 40P01 a deadlock it broke by failing this statement.
  return code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("55P03") ||
         code == QLatin1String("40P01") || e.databaseText().contains(QLatin1String("database is locked"));
}

bool isDuplicateError(const QSqlError& e) {
  const QString code = e.nativeErrorCode();
  return code == QLatin1String("2067") || code == QLatin1String("1555") || code == QLatin1String("23505") ||
         e.databaseText().contains(QLatin1String("UNIQUE constraint failed"));
}

// The cause of a failed statement by the engine's own code: SQLite's
// primary result code (the low byte of an extended one), PostgreSQL's
// SQLSTATE. `gone`: the client library reports the server connection broken.
DataError::Kind causeOf(Engine engine, const QSqlError& e, bool gone) {
  if (isDuplicateError(e))
    return DataError::Kind::Duplicate;
  if (isLockError(e))
    return DataError::Kind::Locked;
  const QString code = e.nativeErrorCode();
  if (engine == Engine::Sqlite) {
    bool ok = false;
    const int primary = code.toInt(&ok) & 0xff;
    if (ok && primary == 13) // SQLITE_FULL
      return DataError::Kind::DiskFull;
    if (ok && (primary == 8 || primary == 14)) // SQLITE_READONLY, SQLITE_CANTOPEN (no journal beside the file)
      return DataError::Kind::ReadOnly;
    return DataError::Kind::Failed;
  }
  if (gone || isSessionEndedState(code))
    return DataError::Kind::Unreachable;
  if (code == QLatin1String("53100"))
    return DataError::Kind::DiskFull;
  if (code == QLatin1String("25006")) // read_only_sql_transaction
    return DataError::Kind::ReadOnly;
  return DataError::Kind::Failed;
}

} // namespace

QString causeText(DataError::Kind kind, const QString& folder) {
  switch (kind) {
  case DataError::Kind::Duplicate:
    return QStringLiteral("มีข้อมูลเลขที่นี้แล้ว");
  case DataError::Kind::Locked:
    return QStringLiteral("ข้อมูลกำลังถูกใช้งานโดยผู้ใช้อื่น กรุณาลองใหม่");
  case DataError::Kind::DiskFull:
    return QStringLiteral("เนื้อที่ในดิสก์เต็ม ไม่มีที่ว่างสำหรับบันทึกข้อมูล");
  case DataError::Kind::ReadOnly:
    return folder.isEmpty() ? QStringLiteral("ฐานข้อมูลไม่ยอมให้เขียนข้อมูล")
                            : QStringLiteral("ไม่สามารถเขียนโฟลเดอร์ข้อมูล %1 ได้").arg(QDir::toNativeSeparators(folder));
  case DataError::Kind::Unreachable:
    return QStringLiteral("ติดต่อเครื่องแม่ข่ายฐานข้อมูลไม่ได้ กรุณาตรวจสอบเครือข่ายหรือเครื่องแม่ข่าย แล้วลองอีกครั้ง");
  default:
    return QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด");
  }
}

bool isSessionEndedState(const QString& sqlstate) {
  // 08: connection exceptions; 57P01-57P03: the server ended the session, shuts down or is starting.
  return sqlstate.startsWith(QLatin1String("08")) || sqlstate == QLatin1String("57P01") ||
         sqlstate == QLatin1String("57P02") || sqlstate == QLatin1String("57P03");
}

namespace {

// The SQLite library's own handle of a connection; null for any other.
sqlite3* sqliteHandleOf(const QSqlDatabase& db) {
  const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
    return nullptr;
  return *static_cast<sqlite3* const*>(h.constData());
}

// The refusal of an SQLite database whose folder cannot be written.
QString folderNotWritable(const QString& file) {
  return QStringLiteral("ไม่สามารถเขียนแฟ้มข้อมูลในโฟลเดอร์ %1 ได้")
      .arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath()));
}

// Whether libpq reports the connection to the server broken.
bool postgresGone(const QSqlDatabase& db) {
  const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
  if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
    return false;
  PGconn* conn = *static_cast<PGconn* const*>(h.constData());
  return !conn || PQstatus(conn) == CONNECTION_BAD;
}

// SQLite keeps a count of the memory it holds under one lock of the whole
// process, taken at every allocation of every connection: the workers of a
// project run, each on its own connection, would wait for one another and
// for the session at every row. Nothing here reads the count. Only before
// the library's first use; later it stays as it is. The counting layer goes
// under the engine then too, before any file is opened.
void configureSqliteOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    countFileWork();
  });
}

} // namespace

std::unique_ptr<Database> Database::open(const ConnectionSettings& settings) {
  const QString name = nextConnectionName();
  const bool sqlite = settings.engine == Engine::Sqlite;
  if (sqlite)
    configureSqliteOnce();
  QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
  if (!db.isValid()) {
    QSqlDatabase::removeDatabase(name);
    throw DataError(DataError::Kind::CannotOpen,
                    QStringLiteral("ไม่พบตัวเชื่อมฐานข้อมูล %1").arg(sqlite ? "SQLite" : "PostgreSQL"));
  }
  if (sqlite) {
    const QFileInfo file(settings.sqliteFile);
    // The log and its index lie beside the office file: a folder that
    // cannot be written is refused at once, not at the first save.
    const bool writesBeside = !file.exists() || settings.writeAheadLog;
    if (!QDir().mkpath(file.absolutePath()) || (writesBeside && !QFileInfo(file.absolutePath()).isWritable())) {
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw DataError(DataError::Kind::CannotOpen,
                      folderNotWritable(file.absoluteFilePath()));
    }
    db.setDatabaseName(file.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
  } else {
    if (!settings.service.isEmpty())
      db.setConnectOptions(QStringLiteral("service=%1").arg(settings.service));
    if (!settings.host.isEmpty())
      db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
  }
  // Numbers come back as their exact text, never through a double.
  db.setNumericalPrecisionPolicy(QSql::HighPrecision);
  if (!db.open()) {
    const QString detail = db.lastError().text();
    const bool locked = isLockError(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw DataError(locked ? DataError::Kind::Locked : DataError::Kind::CannotOpen,
                    QStringLiteral("ไม่สามารถเปิดฐานข้อมูลได้"), detail);
  }
  std::unique_ptr<Database> result(new Database(settings, db, name));
  try {
    result->startSession();
  } catch (const DataError& e) {
    // A folder that cannot be written is named as it stands.
    const bool readOnly = e.kind() == DataError::Kind::ReadOnly;
    throw DataError(e.kind() == DataError::Kind::Locked ? DataError::Kind::Locked : DataError::Kind::CannotOpen,
                    readOnly ? e.message() : QStringLiteral("ไม่สามารถเปิดฐานข้อมูลได้"), e.detail());
  }
  return result;
}

Database::Database(ConnectionSettings settings, QSqlDatabase db, QString connectionName)
    : m_settings(std::move(settings)), m_engine(m_settings.engine), m_db(std::move(db)),
      m_connectionName(std::move(connectionName)) {}

void Database::startSession() {
  if (m_engine == Engine::Sqlite) {
    // A file that is not a database only shows itself at the first read.
    exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // The session's own tables (a project's stored card is hundreds of
    // megabytes) lie in a file whose cache is bounded, not in memory kept
    // until the connection closes.
    exec(QStringLiteral("PRAGMA temp_store = FILE"));
    // Before the temporary database is first written, which fixes its pages.
    exec(QStringLiteral("PRAGMA temp.page_size = %1").arg(SessionPageBytes));
    // Before any session table is made: the temporary database can then
    // give the pages a large card leaves free back (returnTemporaryStore()).
    exec(QStringLiteral("PRAGMA temp.auto_vacuum = INCREMENTAL"));
    // Removing a stored project card (a gigabyte) would otherwise write
    // zeros over every page it frees; the temporary file is this
    // connection's alone and goes when it closes.
    exec(QStringLiteral("PRAGMA temp.secure_delete = FAST"));
    exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (m_settings.writeAheadLog)
      useWriteAheadLog();
  } else {
    exec(QStringLiteral("SET client_min_messages TO WARNING"));
    // As long as SQLite's busy wait: a save behind another user's lock
    // says so instead of waiting without end.
    exec(QStringLiteral("SET lock_timeout = 5000"));
  }
}

void Database::useWriteAheadLog() {
  QSqlQuery mode = exec(QStringLiteral("PRAGMA journal_mode"));
  QString now = mode.next() ? mode.value(0).toString() : QString();
  mode.finish();
  if (now.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
    // The switch takes the write lock of the whole file, waiting as a save
    // does; it is written into the file, so it is made once.
    QSqlQuery set = exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    now = set.next() ? set.value(0).toString() : QString();
    set.finish();
    if (now.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
      throw DataError(DataError::Kind::ReadOnly, folderNotWritable(m_settings.sqliteFile),
                      QStringLiteral("the file stays in journal mode %1").arg(now));
  }
  // A save reported stored is on the disk before the report, as it was
  // with the rollback journal.
  exec(QStringLiteral("PRAGMA synchronous = FULL"));
  // A log that grew while a long read held it back is cut to this size
  // once the pages it holds are back in the file.
  exec(QStringLiteral("PRAGMA journal_size_limit = %1").arg(qint64(64) * 1024 * 1024));
}

void Database::returnTemporaryStore() {
  if (m_engine != Engine::Sqlite || m_depth > 0)
    return;
  // A few free pages are left for the next card to fill: giving them back
  // after every card would cost each run its cache.
  constexpr qint64 KeptFreePages = 4 * 1024 * 1024 / SessionPageBytes;
  QSqlQuery free = exec(QStringLiteral("PRAGMA temp.freelist_count"));
  const qint64 pages = free.next() ? free.value(0).toLongLong() : 0;
  free.finish();
  sqlite3* handle = sqliteHandleOf(m_db);
  if (pages <= KeptFreePages || !handle)
    return;
  // The pragma frees a page a step, and Qt steps a statement without
  // columns once: it is stepped here until it is done.
  sqlite3_stmt* vacuum = nullptr;
  int rc = sqlite3_prepare_v2(handle, "PRAGMA temp.incremental_vacuum", -1, &vacuum, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(vacuum)) == SQLITE_ROW)
    rc = SQLITE_OK;
  sqlite3_finalize(vacuum);
  if (rc != SQLITE_DONE)
    throw DataError(DataError::Kind::Failed, causeText(DataError::Kind::Failed, {}),
                    QString::fromUtf8(sqlite3_errmsg(handle)));
  exec(QStringLiteral("PRAGMA shrink_memory"));
}

void Database::copyInto(const QString& path, const std::function<void()>& working) {
  if (m_engine != Engine::Sqlite || !sqliteHandleOf(m_db))
    throw DataError(DataError::Kind::Failed, causeText(DataError::Kind::Failed, {}),
                    QStringLiteral("a copy of the file is the embedded database's"));
  callWhileWorking(working);
  const auto noMoreCalls = qScopeGuard([this] { callWhileWorking({}); });
  exec(QStringLiteral("VACUUM INTO ?"), {path});
}

void Database::callWhileWorking(std::function<void()> working) {
  sqlite3* handle = m_engine == Engine::Sqlite ? sqliteHandleOf(m_db) : nullptr;
  if (!handle)
    return;
  m_working = std::move(working);
  // Called between steps of the engine's work, a few rows apart.
  constexpr int StepsBetweenCalls = 1000;
  const auto call = [](void* on) {
    (*static_cast<const std::function<void()>*>(on))();
    return 0;
  };
  if (m_working)
    sqlite3_progress_handler(handle, StepsBetweenCalls, call, &m_working);
  else
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
}

std::unique_ptr<WriteTurn> Database::beginImmediate() {
  const QFileInfo file(m_db.databaseName());
  sqlite3* handle = sqliteHandleOf(m_db);
  if (!m_settings.writeAheadLog || !handle || !file.isFile()) {
    // A scratch file, a copy or a database in memory: one connection's own.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    return nullptr;
  }
  // The connection's own busy time, as a maintenance step shortens it:
  // the queue ahead is what a save waits for now.
  int busyMs = 0;
  sqlite3_stmt* busy = nullptr;
  if (sqlite3_prepare_v2(handle, "PRAGMA busy_timeout", -1, &busy, nullptr) == SQLITE_OK &&
      sqlite3_step(busy) == SQLITE_ROW)
    busyMs = sqlite3_column_int(busy, 0);
  sqlite3_finalize(busy);
  QElapsedTimer waited;
  waited.start();
  if (!m_turnQueue)
    m_turnQueue = turnQueueOf(file.absoluteFilePath());
  auto turn = std::make_unique<WriteTurn>(m_turnQueue, busyMs);
  // What is left of the busy time, for a writer outside the queue.
  sqlite3_busy_timeout(handle, int(std::max<qint64>(busyMs - waited.elapsed(), 0)));
  const auto restore = qScopeGuard([handle, busyMs] { sqlite3_busy_timeout(handle, busyMs); });
  exec(QStringLiteral("BEGIN IMMEDIATE"));
  return turn;
}

void Database::keepSessionTables(const QList<TableSchema>& tables) {
  for (const TableSchema& t : tables) {
    const bool known = std::any_of(m_sessionTables.cbegin(), m_sessionTables.cend(),
                                   [&t](const TableSchema& kept) { return kept.name == t.name; });
    if (t.sessionPrivate && !known)
      m_sessionTables << t;
  }
}

void Database::ensureConnected() {
  if (!m_lost)
    return;
  const QString cut = QStringLiteral("the connection was lost inside a transaction");
  if (m_depth > 0)
    throw DataError(DataError::Kind::Unreachable, causeText(DataError::Kind::Unreachable, {}), cut);
  m_db.close();
  if (!m_db.open()) {
    const QString detail = m_db.lastError().text();
    qCWarning(dataLog).noquote() << "reconnect failed:" << detail;
    throw DataError(DataError::Kind::Unreachable, causeText(DataError::Kind::Unreachable, {}), detail);
  }
  m_lost = false;
  ++m_reopened;
  qCInfo(dataLog) << "connection to the database server opened again";
  startSession();
  if (!m_sessionTables.isEmpty())
    ensureSchema(*this, m_sessionTables);
}

Database::~Database() {
  if (m_depth > 0)
    m_db.rollback();
  m_db.close();
  m_db = QSqlDatabase();
  QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::statementFailed(const QSqlQuery& q, const QString& statement) {
  const QSqlError e = q.lastError();
  const DataError::Kind kind = causeOf(m_engine, e, m_engine == Engine::Postgres && postgresGone(m_db));
  if (kind == DataError::Kind::Unreachable)
    m_lost = true;
  const QString folder =
      m_engine == Engine::Sqlite ? QFileInfo(m_db.databaseName()).absolutePath() : QString();
  const QString detail = e.text() + QStringLiteral(" [") + statement + ']';
  if (kind != DataError::Kind::Duplicate)
    qCWarning(dataLog).noquote() << detail;
  throw DataError(kind, causeText(kind, folder), kind == DataError::Kind::Failed ? detail : e.text());
}

std::function<void(const QString&)> statementHook;

QSqlQuery Database::exec(const QString& statement, const QVariantList& params) {
  if (statementHook)
    statementHook(statement);
  ensureConnected();
  // PostgreSQL cannot prepare statements such as BEGIN or CREATE; without
  // parameters there is nothing to bind anyway.
  if (params.isEmpty()) {
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(statement))
      statementFailed(q, statement);
    return q;
  }
  QSqlQuery q = prepare(statement);
  run(q, params);
  return q;
}

std::vector<qint64> Database::integers(const QString& statement, const QVariantList& params) {
  std::vector<qint64> values;
  QVariantList bound;
  bound.reserve(params.size());
  for (const QVariant& p : params)
    bound << toSql(p);
  // The fast query takes texts and whole numbers; anything else goes through Qt.
  const bool plain = std::all_of(bound.begin(), bound.end(), [](const QVariant& v) {
    return !v.isNull() && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt ||
                           v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::QString);
  });
  if (!plain) {
    QSqlQuery q = exec(statement, params);
    while (q.next())
      values.push_back(q.value(0).toLongLong());
    return values;
  }
  if (statementHook)
    statementHook(statement);
  try {
    FastQuery q(*this, statement);
    for (int i = 0; i < bound.size(); ++i) {
      if (bound[i].typeId() == QMetaType::QString)
        q.bind(i, bound[i].toString());
      else
        q.bind(i, bound[i].toLongLong());
    }
    q.exec();
    while (q.next())
      values.push_back(q.integer(0));
  } catch (const DataError& e) {
    qCWarning(dataLog).noquote() << e.detail() + QStringLiteral(" [") + statement + ']';
    throw;
  }
  return values;
}

QSqlQuery Database::prepare(const QString& statement) {
  ensureConnected();
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  if (!q.prepare(statement))
    statementFailed(q, statement);
  return q;
}

void Database::run(QSqlQuery& query, const QVariantList& params) {
  // A statement prepared on a connection since lost cannot run on the next one.
  if (m_lost)
    throw DataError(DataError::Kind::Unreachable, causeText(DataError::Kind::Unreachable, {}),
                    QStringLiteral("the connection was lost since the statement was prepared"));
  for (int i = 0; i < params.size(); ++i)
    query.bindValue(i, toSql(params[i]));
  if (!query.exec())
    statementFailed(query, query.lastQuery());
}

QVariant toSql(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<common::Decimal>()) {
    // SQLite reads a number with a point through a binary float, one
    // without it as a 64-bit integer: whole amounts go without the point.
    const common::Decimal d = value.value<common::Decimal>();
    return isStoredWhole(d) ? d.normalized().toString() : d.toString();
  }
  switch (value.typeId()) {
  case QMetaType::QDate: {
    const QDate d = value.toDate();
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant(QMetaType::fromType<QString>());
  }
  case QMetaType::QDateTime: {
    const QDateTime t = value.toDateTime();
    return t.isValid() ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                       : QVariant(QMetaType::fromType<QString>());
  }
  case QMetaType::Bool:
    return value.toBool() ? 1 : 0;
  case QMetaType::QString:
    // An empty text is stored as empty, never as NULL.
    return value.toString().isNull() ? QVariant(QString::fromLatin1("")) : value;
  default:
    return value;
  }
}

} // namespace data
