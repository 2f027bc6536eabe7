/*
 * Loads a table file into a session-private database table and drops it again on destruction. The
 * constructor reads and checks the whole file before it creates anything, then inserts the rows in
 * one transaction. The destructor and a failed insert share drop(), which removes the view and the
 * table behind it.
 */
#include "platform/tablefile/work_table.h"

#include "data/migrate.h"
#include "data/transaction.h"
#include "platform/file_error.h"
#include "platform/tablefile/dbf_format.h"
#include "platform/tablefile/table_file.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <optional>

namespace platform {

namespace {

// The name goes unquoted into the DROP statements, so just a–z, '_' and, after the first
// character, digits are let through.
bool isPlainName(const QString& name) {
  if (name.isEmpty())
    return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    if (!((c >= 'a' && c <= 'z') || c == '_' || (i > 0 && c >= '0' && c <= '9')))
      return false;
  }
  return true;
}

// Whether a table or view of that name exists for this connection: in the
// database itself or among the connection's own temporary ones.
bool nameTaken(data::Database& db, const QString& name) {
  // The SQLite query lowers only the stored name, so the argument must be lower case already.
  QSqlQuery q = db.engine() == data::Engine::Sqlite
                    ? db.exec(QStringLiteral("SELECT count(*) FROM (SELECT name FROM sqlite_master UNION ALL "
                                             "SELECT name FROM sqlite_temp_master) WHERE lower(name) = ?"),
                              {name})
                    : db.exec(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                             "WHERE c.relname = ? AND (n.nspname = ANY (current_schemas(false)) "
                                             "OR n.oid = pg_my_temp_schema())"),
                              {name});
  return q.next() && q.value(0).toLongLong() > 0;
}

} // namespace

// Keeps a pointer to db, which must outlive this object because the destructor still runs
// statements on it.
WorkTable::WorkTable(data::Database& db, const QString& path, const QString& name,
                     const QList<data::Field>& fieldsIfMissing)
    : m_db(&db) {
  const QString tableName = name.isEmpty() ? tablefile::tableNameOf(path) : name;
  if (!isPlainName(tableName))
    throw FileError(QStringLiteral("ใช้ชื่อ \"%1\" เป็นตารางงานของแฟ้ม %2 ไม่ได้").arg(tableName, tablefile::dbf::shown(path)), path);

  m_fileFound = QFileInfo::exists(path);
  std::optional<tablefile::Contents> contents;
  if (m_fileFound) {
    contents = tablefile::read(path, tablefile::Deleted::Marked);
    // A value the database would store changed stops the attach before
    // anything is created.
    for (const data::Record& record : contents->records)
      data::checkWritable(db.engine(), record, tablefile::dbf::shown(path));
  }

  // Both names are checked because the work table takes two: the view under the plain name and the
  // table under the storage name. A temporary object would otherwise hide a permanent one of the
  // same name on this connection.
  if (nameTaken(db, tableName) || nameTaken(db, data::TableSchema::storageNameOf(tableName)))
    throw FileError(QStringLiteral("มีตาราง %1 อยู่แล้ว จึงเปิดแฟ้ม %2 เป็นตารางงานไม่ได้").arg(tableName, tablefile::dbf::shown(path)),
                    path);

  m_schema = std::make_unique<data::TableSchema>();
  m_schema->name = tableName;
  m_schema->fields = contents ? contents->schema->fields : fieldsIfMissing;
  m_schema->sessionPrivate = true;

  data::ensureSchema(db, {*m_schema});
  try {
    if (contents) {
      data::Transaction transaction(db);
      data::Table table(db, *m_schema);
      // The records carry the file's schema; its fields are this table's,
      // position for position.
      for (const data::Record& record : contents->records)
        table.insert(record);
      transaction.commit();
      m_rowCount = int(contents->records.size());
    }
  } catch (...) {
    // A constructor that throws gets no destructor call, so the cleanup is done by hand. The
    // transaction object is already gone here, as it lived inside the try block.
    drop();
    throw;
  }
}

WorkTable::~WorkTable() { drop(); }

void WorkTable::drop() noexcept {
  // The schema prefix limits the drops to temporary objects, so a permanent table of the same name
  // is not touched.
  const QString temp = m_db->engine() == data::Engine::Sqlite ? QStringLiteral("temp.") : QStringLiteral("pg_temp.");
  try {
    // The view goes first because it depends on the table, and PostgreSQL refuses to drop a table
    // that a view still uses.
    m_db->exec(QStringLiteral("DROP VIEW IF EXISTS %1%2").arg(temp, m_schema->name));
    m_db->exec(QStringLiteral("DROP TABLE IF EXISTS %1%2").arg(temp, m_schema->storageName()));
  } catch (...) {
    // Temporary tables end with the connection in any case.
  }
}

} // namespace platform
