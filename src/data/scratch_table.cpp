#include "data/scratch_table.h"

#include "data/migrate.h"
#include "data/transaction.h"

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

QString sessionStorage(const TableSchema& table) {
  return (table.sessionPrivate ? QStringLiteral("temp.") : QStringLiteral("main.")) + table.storageName();
}

} // namespace

ScratchTable::ScratchTable(const QString& file, const TableSchema& table, qint64 rowsAfter) : m_schema(table) {
  if (m_schema.sessionPrivate)
    m_schema.sessionPrivate = false;
  ConnectionSettings settings;
  settings.sqliteFile = file;
  m_db = Database::open(settings);
  // The file lives only until its rows are taken: a crash loses nothing
  // that the run would not make again.
  m_db->exec(QStringLiteral("PRAGMA journal_mode = OFF"));
  m_db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
  createStorageTable(*m_db, m_schema);
  if (rowsAfter > 0)
    m_db->exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
               {m_schema.storageName(), rowsAfter});
}

ScratchTable::~ScratchTable() = default;

void ScratchTable::close() { m_db.reset(); }

qint64 lastSessionRowno(Database& session, const TableSchema& table) {
  const QString schema = table.sessionPrivate ? QStringLiteral("temp") : QStringLiteral("main");
  QSqlQuery q = session.exec(QStringLiteral("SELECT max(coalesce((SELECT seq FROM %1.sqlite_sequence WHERE name = ?), 0), "
                                            "coalesce((SELECT max(_rowno) FROM %2), 0))")
                                 .arg(schema, sessionStorage(table)),
                             {table.storageName()});
  return q.next() ? q.value(0).toLongLong() : 0;
}

void takeScratchRows(Database& session, const TableSchema& table, const QString& file) {
  const Attached attached(session, file);
  Transaction copy(session, table.sessionPrivate ? Transaction::Start::Deferred : Transaction::Start::Immediate);
  // Both tables declared alike and the target without an index: SQLite
  // copies the records as they are stored, row numbers included.
  session.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%3")
                   .arg(sessionStorage(table), ScratchAlias, table.storageName()));
  copy.commit();
}

} // namespace data
