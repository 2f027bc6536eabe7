#include "data/database.h"

#include "common/decimal.h"

#include <QAtomicInteger>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>

namespace data {

DataError::DataError(Kind kind, const QString& message, const QString& detail)
    : std::runtime_error((message + QStringLiteral(" ") + detail).toStdString()),
      m_kind(kind), m_message(message), m_detail(detail) {}

ConnectionSettings readConnectionSettings(const QString& dataFolder) {
  ConnectionSettings s;
  s.sqliteFile = QDir(dataFolder).absoluteFilePath(QStringLiteral("loan.db"));
  const QString ini = QDir(dataFolder).absoluteFilePath(QStringLiteral("database.ini"));
  if (!QFileInfo::exists(ini))
    return s;
  QSettings file(ini, QSettings::IniFormat);
  file.beginGroup(QStringLiteral("server"));
  if (file.contains(QStringLiteral("password")))
    throw DataError(DataError::Kind::BadValue,
                    QStringLiteral("แฟ้ม %1 ต้องไม่มีรหัสผ่าน ให้ใช้แฟ้มรหัสผ่านของ PostgreSQL แทน").arg(ini));
  const QString host = file.value(QStringLiteral("host")).toString().trimmed();
  const QString service = file.value(QStringLiteral("service")).toString().trimmed();
  if (host.isEmpty() && service.isEmpty())
    return s;
  s.engine = Engine::Postgres;
  s.host = host;
  s.service = service;
  s.port = file.value(QStringLiteral("port"), 5432).toInt();
  s.database = file.value(QStringLiteral("database"), QStringLiteral("loan")).toString().trimmed();
  s.user = file.value(QStringLiteral("user")).toString().trimmed();
  return s;
}

namespace {

QString nextConnectionName() {
  static QAtomicInteger<int> counter;
  return QStringLiteral("loan-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool isLockError(const QSqlError& e) {
  const QString code = e.nativeErrorCode();
  // SQLite 5/6 are SQLITE_BUSY/SQLITE_LOCKED; 55P03 is PostgreSQL's lock_not_available.
  return code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("55P03") ||
         e.databaseText().contains(QLatin1String("database is locked"));
}

bool isDuplicateError(const QSqlError& e) {
  const QString code = e.nativeErrorCode();
  return code == QLatin1String("2067") || code == QLatin1String("1555") || code == QLatin1String("23505") ||
         e.databaseText().contains(QLatin1String("UNIQUE constraint failed"));
}

} // namespace

std::unique_ptr<Database> Database::open(const ConnectionSettings& settings) {
  const QString name = nextConnectionName();
  const bool sqlite = settings.engine == Engine::Sqlite;
  QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"), name);
  if (!db.isValid()) {
    QSqlDatabase::removeDatabase(name);
    throw DataError(DataError::Kind::CannotOpen,
                    QStringLiteral("ไม่พบตัวเชื่อมฐานข้อมูล %1").arg(sqlite ? "SQLite" : "PostgreSQL"));
  }
  if (sqlite) {
    const QFileInfo file(settings.sqliteFile);
    if (!QDir().mkpath(file.absolutePath()) || (!file.exists() && !QFileInfo(file.absolutePath()).isWritable())) {
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase(name);
      throw DataError(DataError::Kind::CannotOpen,
                      QStringLiteral("ไม่สามารถเขียนแฟ้มข้อมูลในโฟลเดอร์ %1 ได้").arg(file.absolutePath()));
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
  std::unique_ptr<Database> result(new Database(settings.engine, db, name));
  try {
    if (sqlite) {
      // A file that is not a database only shows itself at the first read.
      result->exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
      result->exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
      result->exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } else {
      result->exec(QStringLiteral("SET client_min_messages TO WARNING"));
    }
  } catch (const DataError& e) {
    throw DataError(e.kind() == DataError::Kind::Locked ? DataError::Kind::Locked : DataError::Kind::CannotOpen,
                    QStringLiteral("ไม่สามารถเปิดฐานข้อมูลได้"), e.detail());
  }
  return result;
}

Database::Database(Engine engine, QSqlDatabase db, QString connectionName)
    : m_engine(engine), m_db(std::move(db)), m_connectionName(std::move(connectionName)) {}

Database::~Database() {
  if (m_depth > 0)
    m_db.rollback();
  m_db.close();
  m_db = QSqlDatabase();
  QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlQuery Database::exec(const QString& statement, const QVariantList& params) {
  QSqlQuery q(m_db);
  q.setForwardOnly(true);
  bool ok;
  // PostgreSQL cannot prepare statements such as BEGIN or CREATE; without
  // parameters there is nothing to bind anyway.
  if (params.isEmpty()) {
    ok = q.exec(statement);
  } else {
    ok = q.prepare(statement);
    if (ok) {
      for (const QVariant& p : params)
        q.addBindValue(toSql(p));
      ok = q.exec();
    }
  }
  if (!ok) {
    const QSqlError e = q.lastError();
    if (isDuplicateError(e))
      throw DataError(DataError::Kind::Duplicate, QStringLiteral("มีข้อมูลเลขที่นี้แล้ว"), e.text());
    if (isLockError(e))
      throw DataError(DataError::Kind::Locked, QStringLiteral("ข้อมูลกำลังถูกใช้งานโดยผู้ใช้อื่น กรุณาลองใหม่"),
                      e.text());
    throw DataError(DataError::Kind::Failed, QStringLiteral("คำสั่งฐานข้อมูลผิดพลาด"),
                    e.text() + QStringLiteral(" [") + statement + ']');
  }
  return q;
}

QVariant toSql(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<common::Decimal>())
    return value.value<common::Decimal>().toString();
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
