#pragma once

#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"

#include <QList>
#include <QString>

#include <memory>

namespace platform {

// A table file attached to the database for one screen: a session-private
// work table holding the file's rows, dropped again when the object goes.
// Not copyable or movable: the schema queries run against lives inside.
class WorkTable {
public:
  // Reads the table file at path whole (see tablefile::read), and only then
  // creates the work table `name` on db (tablefile::tableNameOf(path) when
  // empty) through data::ensureSchema with sessionPrivate, and appends its
  // rows in one transaction; rows the file marks deleted come in marked, so
  // they show only in `<name>__all`. A missing file gives an empty table
  // with fieldsIfMissing. Throws FileError naming the file for a damaged or
  // unreadable one, and for a name that is not a plain lower-case
  // identifier or that a table or view of the database already has;
  // DataError::BadValue naming the field and the file for a value this
  // engine cannot store unchanged (see data::checkWritable()), before
  // anything is created; DataError when the database refuses. Nothing is
  // left behind then. The office's schema digest is left as it was.
  WorkTable(data::Database& db, const QString& path, const QString& name = {},
            const QList<data::Field>& fieldsIfMissing = {});
  // Drops the view `<name>` and the table `<name>__all`; a failure there
  // is swallowed (the connection's end removes them anyway).
  ~WorkTable();

  WorkTable(const WorkTable&) = delete;
  WorkTable& operator=(const WorkTable&) = delete;

  [[nodiscard]] const data::TableSchema& schema() const { return *m_schema; }
  [[nodiscard]] const QString& name() const { return m_schema->name; }
  // Whether the file existed (false: the table was made empty).
  [[nodiscard]] bool fileFound() const { return m_fileFound; }
  // The rows stored from the file, marked ones included.
  [[nodiscard]] int rowCount() const { return m_rowCount; }
  // Read and write access to the work table.
  [[nodiscard]] data::Table table() const { return data::Table(*m_db, *m_schema); }

private:
  void drop() noexcept;

  data::Database* m_db;
  std::unique_ptr<data::TableSchema> m_schema;
  bool m_fileFound = false;
  int m_rowCount = 0;
};

} // namespace platform
