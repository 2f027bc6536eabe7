#include "data/buffer.h"

#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSqlQuery>

namespace data {

TableBuffer::TableBuffer(Database& db, const TableSchema& schema) : m_db(&db), m_schema(&schema) {}
TableBuffer::TableBuffer(Database& db, const QString& table) : m_db(&db), m_schema(&tableSchema(table)) {}

void TableBuffer::load(const QString& where, const QVariantList& params, const QString& orderBy) {
  m_rows.clear();
  for (const Record& r : Table(*m_db, *m_schema).select(where, params, orderBy))
    m_rows.append(Row{r, r, {}, false});
}

QVariant TableBuffer::oldValue(int i, const QString& field) const { return m_rows[i].original.value(field); }

std::optional<Record> TableBuffer::stored(int i) const {
  if (isNew(i))
    return std::nullopt;
  return Table(*m_db, *m_schema).byRowno(m_rows[i].current.rowno());
}

void TableBuffer::setValue(int i, const QString& field, const QVariant& value) {
  m_rows[i].current.setValue(field, value);
}

void TableBuffer::setRecord(int i, const Record& record) {
  Row& row = m_rows[i];
  for (int f = 0; f < m_schema->fields.size(); ++f) {
    const int from = record.schema().indexOf(m_schema->fields[f].name);
    if (from >= 0)
      row.current.setValue(f, record.value(from));
  }
}

int TableBuffer::append() { return append(Record(*m_schema)); }

int TableBuffer::append(const Record& record) {
  Record fresh(*m_schema);
  m_rows.append(Row{fresh, fresh, {}, false});
  setRecord(size() - 1, record);
  return size() - 1;
}

void TableBuffer::markDeleted(int i) {
  if (isNew(i))
    m_rows.removeAt(i);
  else
    m_rows[i].deleted = true;
}

bool TableBuffer::isChanged(int i) const {
  const Row& row = m_rows[i];
  if (row.deleted || isNew(i) || !row.keepMine.isEmpty())
    return true;
  for (int f = 0; f < m_schema->fields.size(); ++f)
    if (!sameValue(m_schema->fields[f], row.original.value(f), row.current.value(f)))
      return true;
  return false;
}

bool TableBuffer::hasChanges() const {
  for (int i = 0; i < size(); ++i)
    if (isChanged(i))
      return true;
  return false;
}

void TableBuffer::revert(int i) {
  if (isNew(i)) {
    m_rows.removeAt(i);
    return;
  }
  Row& row = m_rows[i];
  row.current = row.original;
  row.keepMine.clear();
  row.deleted = false;
}

void TableBuffer::revertAll() {
  for (int i = size() - 1; i >= 0; --i)
    revert(i);
}

namespace {

struct StaleRow {}; // another user wrote the row after the questions were asked

std::optional<Record> readForWrite(Database& db, const TableSchema& schema, qint64 rowno) {
  if (db.engine() == Engine::Sqlite) // BEGIN IMMEDIATE already holds the write lock
    return Table(db, schema).byRowno(rowno, Marks::Included);
  QStringList cols{QStringLiteral("_deleted")};
  for (const Field& f : schema.fields)
    cols << selectedColumn(db, f);
  QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE _rowno = ? FOR UPDATE")
                            .arg(cols.join(QStringLiteral(", ")), schema.storageName()),
                        {rowno});
  if (!q.next())
    return std::nullopt;
  Record r(schema);
  r.setRowno(rowno);
  r.setMarked(q.value(0).toLongLong() != 0);
  for (int i = 0; i < schema.fields.size(); ++i)
    r.setValue(i, q.value(i + 1));
  return r;
}

[[noreturn]] void rowGone(const TableSchema& schema) {
  throw DataError(DataError::Kind::Conflict,
                  QStringLiteral("ข้อมูลในตาราง %1 ถูกลบโดยผู้ใช้อื่นแล้ว").arg(schema.name));
}

} // namespace

struct BufferSaver {
  Database& db;
  const QList<TableBuffer*>& buffers;

  // Asks about every field another user changed in the rows to be written.
  void ask(const ConflictResolver& resolve) {
    for (TableBuffer* b : buffers) {
      for (int i = 0; i < b->size(); ++i) {
        if (b->isNew(i) || !b->isChanged(i))
          continue;
        TableBuffer::Row& row = b->m_rows[i];
        const auto now = Table(db, *b->m_schema).byRowno(row.current.rowno(), Marks::Included);
        if (!now || now->isMarked()) {
          if (row.deleted)
            continue;
          rowGone(*b->m_schema);
        }
        for (int f = 0; f < b->m_schema->fields.size(); ++f) {
          const Field& field = b->m_schema->fields[f];
          if (sameValue(field, row.original.value(f), now->value(f)))
            continue;
          if (resolve({b->m_schema->name, i, field.name, row.current.value(f), now->value(f)})) {
            row.keepMine.insert(f);
            row.original.setValue(f, now->value(f));
          } else {
            row.original = *now;
            row.current = *now;
            row.keepMine.clear();
            row.deleted = false;
            break;
          }
        }
      }
    }
  }

  // Writes everything; throws StaleRow when a row changed since ask().
  QList<QList<qint64>> write() {
    QList<QList<qint64>> newRownos;
    for (TableBuffer* b : buffers) {
      const TableSchema& schema = *b->m_schema;
      Table table(db, schema);
      QList<qint64> rownos;
      for (int i = 0; i < b->size(); ++i) {
        const TableBuffer::Row& row = b->m_rows[i];
        if (b->isNew(i)) {
          rownos << table.insert(row.current);
          continue;
        }
        rownos << row.current.rowno();
        if (!b->isChanged(i))
          continue;
        const auto now = readForWrite(db, schema, row.current.rowno());
        if (!now || now->isMarked()) {
          if (row.deleted)
            continue;
          rowGone(schema);
        }
        QStringList sets;
        QVariantList params;
        for (int f = 0; f < schema.fields.size(); ++f) {
          const Field& field = schema.fields[f];
          if (!sameValue(field, row.original.value(f), now->value(f)))
            throw StaleRow{};
          if (row.deleted)
            continue;
          if (row.keepMine.contains(f) || !sameValue(field, row.original.value(f), row.current.value(f))) {
            sets << quoted(field.name) + QStringLiteral(" = ?");
            params << row.current.value(f);
          }
        }
        if (row.deleted)
          sets = QStringList{QStringLiteral("_deleted = 1")}, params.clear();
        if (sets.isEmpty())
          continue;
        params << row.current.rowno();
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE _rowno = ?").arg(schema.storageName(), sets.join(QStringLiteral(", "))),
                params);
      }
      newRownos << rownos;
    }
    return newRownos;
  }

  void accept(const QList<QList<qint64>>& rownos) {
    for (int bi = 0; bi < buffers.size(); ++bi) {
      TableBuffer* b = buffers[bi];
      for (int i = b->size() - 1; i >= 0; --i) {
        TableBuffer::Row& row = b->m_rows[i];
        if (row.deleted) {
          b->m_rows.removeAt(i);
          continue;
        }
        row.current.setRowno(rownos[bi][i]);
        row.original = row.current;
        row.keepMine.clear();
      }
    }
  }
};

void saveBuffers(Database& db, const QList<TableBuffer*>& buffers, const ConflictResolver& resolve,
                 const std::function<void()>& alsoWrite) {
  BufferSaver saver{db, buffers};
  // Another user may write between the questions and the write; then ask
  // again about what changed, a few times at most.
  for (int attempt = 0; attempt < 3; ++attempt) {
    saver.ask(resolve);
    Transaction t(db);
    QList<QList<qint64>> rownos;
    try {
      rownos = saver.write();
    } catch (const StaleRow&) {
      continue;
    }
    if (alsoWrite)
      alsoWrite();
    t.commit();
    saver.accept(rownos);
    return;
  }
  throw DataError(DataError::Kind::Conflict, QStringLiteral("ข้อมูลถูกเปลี่ยนโดยผู้ใช้อื่นระหว่างบันทึก กรุณาบันทึกอีกครั้ง"));
}

} // namespace data
