#include "data/scratch_table.h"

#include "data/migrate.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace data {

namespace {

const QString ScratchAlias = QStringLiteral("scratch");

// Detaches the scratch file however the copy ends; a failure to detach
// must not hide the copy's own.
struct Attached {
  Database& db;
  Attached(Database& session, const QString& file) : db(session) {
    db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(ScratchAlias), {file});
  }
  ~Attached() {
    try {
      db.exec(QStringLiteral("DETACH DATABASE %1").arg(ScratchAlias));
    } catch (...) {
    }
  }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
};

// The session table's storage as its connection names it.
QString sessionStorage(const Database& session, const TableSchema& table) {
  if (session.engine() == Engine::Sqlite)
    return (table.sessionPrivate ? QStringLiteral("temp.") : QStringLiteral("main.")) + table.storageName();
  return (table.sessionPrivate ? QStringLiteral("pg_temp.") : QString()) + table.storageName();
}

// On PostgreSQL a scratch place is the name of a table of the session
// table's structure, whose storage lies beside the office's tables.
TableSchema scratchSchema(const TableSchema& table, const QString& place, Engine engine) {
  TableSchema scratch = table;
  // Not the session's own: a part keeps the NOT NULL marks and checks each
  // value as it is written, so that the session table need not.
  scratch.sessionPrivate = false;
  scratch.indexes.clear();
  if (engine == Engine::Postgres)
    scratch.name = place;
  return scratch;
}

} // namespace

ScratchTable::ScratchTable(Database& worker, const QString& place, const TableSchema& table, qint64 rowsAfter)
    : m_schema(scratchSchema(table, place, worker.engine())) {
  if (worker.engine() == Engine::Postgres) {
    m_db = &worker;
    m_db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_schema.storageName()));
  } else {
    ConnectionSettings settings;
    settings.sqliteFile = place;
    settings.writeAheadLog = false;
    m_file = Database::open(settings);
    m_path = place;
    m_db = m_file.get();
    // The file lives only until its rows are taken: a crash loses nothing
    // that the run would not make again.
    m_db->exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    m_db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
    m_db->exec(QStringLiteral("PRAGMA page_size = %1").arg(SessionPageBytes));
  }
  createScratchStorage(*m_db, m_schema, rowsAfter);
}

ScratchTable::~ScratchTable() {
  if (!m_path.isEmpty()) {
    // Removing a file of many megabytes costs the system a while: it goes
    // here, on the thread that wrote it, not on the session's.
    m_file.reset();
    QFile::remove(m_path);
    return;
  }
  if (!m_db)
    return;
  try {
    m_db->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_schema.storageName()));
  } catch (...) {
    // Its ScratchPlaces drops it.
  }
}

void ScratchTable::close() {
  if (m_file) {
    m_file.reset();
    m_db = nullptr;
  }
}

ScratchPlaces::ScratchPlaces(Database& session, const TableSchema& table) : m_session(session), m_table(table) {
  if (session.engine() == Engine::Sqlite) {
    m_folder.emplace(QDir(QDir::tempPath()).filePath(QStringLiteral("loan-card-XXXXXX")));
    if (!m_folder->isValid())
      throw DataError(DataError::Kind::Failed, QStringLiteral("บันทึกข้อมูลไม่สำเร็จ"),
                      QStringLiteral("no scratch folder: ") + m_folder->errorString());
    return;
  }
  QSqlQuery me = session.exec(QStringLiteral("SELECT pg_backend_pid()"));
  const qint64 pid = me.next() ? me.value(0).toLongLong() : 0;
  m_prefix = QStringLiteral("%1_part_%2_").arg(table.name).arg(pid);

  // A program that stopped half-way leaves its scratch tables: those of
  // server processes no longer running go now.
  QSet<qint64> running;
  QSqlQuery live = session.exec(QStringLiteral("SELECT pid FROM pg_stat_activity"));
  while (live.next())
    running.insert(live.value(0).toLongLong());
  const QRegularExpression named(QStringLiteral("^%1_part_(\\d+)_\\d+%2$")
                                     .arg(QRegularExpression::escape(table.name),
                                          QRegularExpression::escape(TableSchema::storageNameOf(QString()))));
  QSqlQuery left = session.exec(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                               "WHERE c.relkind = 'r' AND n.nspname = ANY (current_schemas(false)) "
                                               "AND starts_with(c.relname, ?)"),
                                {table.name + QStringLiteral("_part_")});
  QStringList abandoned;
  while (left.next()) {
    const QString name = left.value(0).toString();
    const QRegularExpressionMatch m = named.match(name);
    if (m.hasMatch() && !running.contains(m.captured(1).toLongLong()))
      abandoned << name;
  }
  left.finish();
  for (const QString& name : abandoned)
    session.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(name)));
}

ScratchPlaces::~ScratchPlaces() {
  try {
    if (m_folder) {
      for (const QString& place : std::as_const(m_handed))
        QFile::remove(place);
    } else if (!m_handed.isEmpty()) {
      // One statement for them all: the server drops each table's pages in
      // one pass over its buffers for all of them, which dropping them one
      // by one pays for every table.
      QStringList tables;
      for (const QString& place : std::as_const(m_handed))
        tables << TableSchema::storageNameOf(place);
      m_session.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tables.join(QStringLiteral(", "))));
    }
  } catch (...) {
    // A table left behind goes at this session's next run, or at the first
    // run after it ends.
  }
}

bool ScratchPlaces::available(Database& session) {
  if (session.engine() == Engine::Sqlite)
    return true;
  QSqlQuery q = session.exec(QStringLiteral("SELECT coalesce(has_schema_privilege(current_schema(), 'CREATE'), false)"));
  return q.next() && q.value(0).toBool();
}

QString ScratchPlaces::place(qsizetype part) {
  const QString place = m_folder ? m_folder->filePath(QStringLiteral("part%1.db").arg(part))
                                 : m_prefix + QString::number(part);
  m_handed << place;
  return place;
}

qint64 ScratchPlaces::lastRowno() {
  const QString storage = sessionStorage(m_session, m_table);
  QSqlQuery q =
      m_session.engine() == Engine::Sqlite
          ? m_session.exec(QStringLiteral("SELECT max(coalesce((SELECT seq FROM %1.sqlite_sequence WHERE name = ?), 0), "
                                          "coalesce((SELECT max(_rowno) FROM %2), 0))")
                               .arg(m_table.sessionPrivate ? QStringLiteral("temp") : QStringLiteral("main"), storage),
                           {m_table.storageName()})
          : m_session.exec(QStringLiteral("SELECT greatest(coalesce(pg_sequence_last_value("
                                          "CAST(pg_get_serial_sequence(?, '_rowno') AS regclass)), 0), "
                                          "coalesce((SELECT max(_rowno) FROM %1), 0))")
                               .arg(storage),
                           {storage});
  return q.next() ? q.value(0).toLongLong() : 0;
}

void ScratchPlaces::take(const QString& place) {
  const QString target = sessionStorage(m_session, m_table);
  const Transaction::Start start = m_table.sessionPrivate ? Transaction::Start::Deferred : Transaction::Start::Immediate;
  if (m_session.engine() == Engine::Sqlite) {
    const Attached attached(m_session, place);
    Transaction copy(m_session, start);
    // Both tables declared alike and the target without an index: SQLite
    // copies the records as they are stored, row numbers included.
    m_session.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%3").arg(target, ScratchAlias, m_table.storageName()));
    copy.commit();
  } else {
    QStringList columns{QStringLiteral("_rowno"), QStringLiteral("_deleted")};
    for (const Field& f : m_table.fields)
      columns << quoted(f.name);
    const QString list = columns.join(QStringLiteral(", "));
    const QString scratch = TableSchema::storageNameOf(place);
    Transaction copy(m_session, start);
    m_session.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(target, list, scratch));
    copy.commit();
  }
}

void ScratchPlaces::numberAfter(qint64 rowno) {
  // SQLite's numbering already goes on after the highest number stored.
  if (m_folder || rowno <= 0)
    return;
  m_session.exec(QStringLiteral("SELECT setval(CAST(pg_get_serial_sequence(?, '_rowno') AS regclass), ?)"),
                 {sessionStorage(m_session, m_table), rowno});
}


} // namespace data
