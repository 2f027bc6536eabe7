#include "data/buffer.h"

#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/value_limits.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <map>
#include <numeric>
#include <vector>

namespace data {

TableBuffer::TableBuffer(Database& db, const TableSchema& schema) : m_db(&db), m_schema(&schema) {}
TableBuffer::TableBuffer(Database& db, const QString& table) : m_db(&db), m_schema(&tableSchema(table)) {}

RowWindow readWindow(Database& db, const TableSchema& schema, int at, int count,
                     const std::function<std::optional<qint64>(int)>& unread, int rows) {
  RowWindow window;
  QList<qint64> wanted;
  for (int i = std::max(0, at - rows / 2); i < count && wanted.size() < rows; ++i)
    if (const std::optional<qint64> id = unread(i)) {
      window.positions << i;
      wanted << *id;
    }
  window.rows = Table(db, schema).byRownos(wanted);
  return window;
}

void TableBuffer::load(const QString& where, const QVariantList& params, const QString& orderBy, Sight sight) {
  m_rows.clear();
  m_ahead = WindowRows;
  m_walk = -1;
  m_loadedOrder = orderBy;
  if (where == NoRows)
    return;
  QString sql = QStringLiteral("SELECT _rowno FROM ") + m_schema->name;
  if (!where.isEmpty())
    sql += QStringLiteral(" WHERE ") + where;
  sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("_rowno") : orderBy + QStringLiteral(", _rowno"));
  const std::vector<qint64> rownos = m_db->integers(sql, params);
  // Every row not yet read shares the one empty record's values.
  const Record blank(*m_schema);
  m_rows.reserve(qsizetype(rownos.size()));
  for (const qint64 rowno : rownos) {
    Record r = blank;
    r.setRowno(rowno);
    m_rows.append(Row{r, r, false, false, false});
  }
  // The rows in sight are read with the load, as the screen shows them at
  // once; a screen that opens at its last row reads none at the top.
  if (!m_rows.isEmpty())
    readAt((sight == Sight::Last ? std::max(0, size() - SightRows) : 0) + SightRows / 2, SightRows);
}

const TableBuffer::Row& TableBuffer::readRow(int i) const {
  if (m_rows[i].read)
    return m_rows[i];
  // Code that goes through every row takes them in a few reads, not one a window.
  m_ahead = i == m_walk ? std::min(m_ahead * 2, WindowRows * 128) : WindowRows;
  readAt(i, m_ahead);
  return m_rows[i];
}

void TableBuffer::readAt(int i, int rows) const {
  m_ahead = rows;
  const RowWindow window = readWindow(
      *m_db, *m_schema, i, size(),
      [this](int p) -> std::optional<qint64> {
        const Row& r = m_rows[p];
        return r.read ? std::nullopt : std::optional<qint64>(r.current.rowno());
      },
      rows);
  m_walk = window.positions.isEmpty() ? -1 : window.positions.last() + 1;
  take(window.positions, window.rows);
}

void TableBuffer::readAhead(const QList<int>& positions) const {
  const RowWindow window = readWindow(
      *m_db, *m_schema, 0, int(positions.size()),
      [&](int k) -> std::optional<qint64> {
        const Row& r = m_rows[positions[k]];
        return r.read ? std::nullopt : std::optional<qint64>(r.current.rowno());
      },
      int(positions.size()));
  QList<int> read;
  for (int k : window.positions)
    read << positions[k];
  take(read, window.rows);
}

void TableBuffer::take(const QList<int>& positions, const QHash<qint64, Record>& rows) const {
  for (int p : positions) {
    Row& r = m_rows[p];
    // A row another user removed for good since the load stays empty.
    if (const auto found = rows.constFind(r.current.rowno()); found != rows.constEnd())
      r.original = r.current = *found;
    r.read = true;
  }
}

TableBuffer::Row& TableBuffer::written(int i) {
  readRow(i);
  Row& r = m_rows[i];
  r.written = true;
  return r;
}

QString TableBuffer::orderOf(const QStringList& fields) const {
  const Table table(*m_db, *m_schema);
  QStringList terms;
  for (const QString& name : fields)
    terms << table.orderTerm(name, false);
  return terms.join(u',');
}

QList<int> TableBuffer::inStoredOrder(const QStringList& fields) const {
  const QString terms = orderOf(fields);
  if (m_loadedOrder == terms) {
    QList<int> order(size());
    std::iota(order.begin(), order.end(), 0);
    return order;
  }
  QHash<qint64, int> at;
  for (int i = 0; i < size(); ++i)
    if (!isNew(i))
      at.insert(rowno(i), i);
  QList<int> order;
  order.reserve(size());
  for (const qint64 rowno : m_db->integers(QStringLiteral("SELECT _rowno FROM %1 ORDER BY %2, _rowno").arg(m_schema->name, terms)))
    if (const auto found = at.constFind(rowno); found != at.constEnd()) {
      order << *found;
      at.erase(found);
    }
  // Rows another user removed meanwhile keep their buffer place among the last.
  for (int i = 0; i < size(); ++i)
    if (isNew(i) || at.contains(rowno(i)))
      order << i;
  return order;
}

QVariant TableBuffer::oldValue(int i, const QString& field) const { return readRow(i).original.value(field); }

std::optional<Record> TableBuffer::stored(int i) const {
  if (isNew(i))
    return std::nullopt;
  return Table(*m_db, *m_schema).byRowno(m_rows[i].current.rowno());
}

void TableBuffer::setValue(int i, const QString& field, const QVariant& value) {
  written(i).current.setValue(field, value);
}

void TableBuffer::setRecord(int i, const Record& record) {
  Row& row = written(i);
  // A record of this very declaration needs no lookup by name.
  const bool same = &record.schema() == m_schema;
  for (int f = 0; f < m_schema->fields.size(); ++f) {
    const int from = same ? f : record.schema().indexOf(m_schema->fields[f].name);
    if (from >= 0)
      row.current.setValue(f, record.value(from));
  }
}

int TableBuffer::append() { return append(Record(*m_schema)); }

int TableBuffer::append(const Record& record) {
  Record fresh(*m_schema);
  m_rows.append(Row{fresh, fresh, false, true, true});
  setRecord(size() - 1, record);
  return size() - 1;
}

int TableBuffer::adopt(const Record& asRead) {
  m_loadedOrder.reset();
  m_rows.append(Row{asRead, asRead, false, true, false});
  return size() - 1;
}

void TableBuffer::markDeleted(int i) {
  if (isNew(i))
    m_rows.removeAt(i);
  else
    written(i).deleted = true;
}

bool TableBuffer::isChanged(int i) const {
  const Row& row = m_rows[i];
  if (row.deleted || isNew(i))
    return true;
  if (!row.written)
    return false; // nothing was written to it since it was read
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

int TableBuffer::changedRows() const {
  int changed = 0;
  for (int i = 0; i < size(); ++i)
    changed += isChanged(i) ? 1 : 0;
  return changed;
}

void TableBuffer::revert(int i) {
  if (isNew(i)) {
    m_rows.removeAt(i);
    return;
  }
  Row& row = m_rows[i];
  if (!row.written && !row.deleted)
    return;
  row.current = row.original;
  row.deleted = false;
  row.written = false;
}

void TableBuffer::revertAll() {
  for (int i = size() - 1; i >= 0; --i)
    revert(i);
}

namespace {

struct StaleRow {}; // another user wrote the row after the questions were asked

// On SQLite, a number that changes whenever another connection commits;
// none on PostgreSQL.
std::optional<qint64> commitsSeen(Database& db) {
  if (db.engine() != Engine::Sqlite)
    return std::nullopt;
  QSqlQuery q = db.exec(QStringLiteral("PRAGMA data_version"));
  return q.next() ? std::optional<qint64>(q.value(0).toLongLong()) : std::nullopt;
}

[[noreturn]] void rowGone(const TableSchema& schema) {
  throw DataError(DataError::Kind::Conflict,
                  QStringLiteral("ข้อมูลในตาราง %1 ถูกลบโดยผู้ใช้อื่นแล้ว").arg(schema.name));
}

} // namespace

std::function<void(SaveStep)> saveStepHook;

struct BufferSaver {
  Database& db;
  const QList<TableBuffer*>& buffers;

  // What one attempt writes for an existing row: the stored row the
  // questions were asked against and the fields this save writes.
  struct Plan {
    Record seen;
    QList<int> fields;
    bool theirs = false; // answered No: the row is left as the other user stored it
  };
  std::vector<std::map<int, Plan>> plans; // by buffer, by row
  struct Answer {
    QVariant theirs;
    bool keepMine = true;
  };
  QHash<QString, Answer> answers; // kept across attempts: one question per field and stored value
  std::optional<qint64> askedAt{}; // commitsSeen() before the questions' reads
  QList<qint64> written{};         // by buffer: the rows the last write() inserted, changed or marked

  void step(SaveStep s) {
    if (saveStepHook)
      saveStepHook(s);
  }

  // Plans every changed row against the row stored now, asking about each
  // field both users changed to different values.
  void ask(const ConflictResolver& resolve) {
    plans.clear();
    askedAt = commitsSeen(db);
    for (int bi = 0; bi < buffers.size(); ++bi) {
      TableBuffer* b = buffers[bi];
      const TableSchema& schema = *b->m_schema;
      QList<int> changed;
      QList<qint64> rownos;
      for (int i = 0; i < b->size(); ++i) {
        if (b->isNew(i) || !b->isChanged(i))
          continue;
        changed << i;
        rownos << b->m_rows[i].current.rowno();
      }
      const QHash<qint64, Record> stored = Table(db, schema).byRownos(rownos);
      std::map<int, Plan> planned;
      for (int i : changed) {
        const TableBuffer::Row& row = b->m_rows[i];
        const auto now = stored.constFind(row.current.rowno());
        if (now == stored.constEnd() || now->isMarked()) {
          if (row.deleted)
            continue;
          rowGone(schema);
        }
        Plan plan{*now, {}, false};
        // A marked row also carries what was changed on it (the deletion stamp).
        {
          for (int f = 0; f < schema.fields.size() && !plan.theirs; ++f) {
            const Field& field = schema.fields[f];
            const QVariant& old = row.original.value(f);
            const QVariant& mine = row.current.value(f);
            if (sameValue(field, old, mine))
              continue; // not changed here: the stored value stays, whoever wrote it
            if (sameValue(field, old, now->value(f)) || sameValue(field, mine, now->value(f))) {
              plan.fields << f;
              continue;
            }
            const QString key = QStringLiteral("%1/%2/%3").arg(bi).arg(i).arg(f);
            const auto asked = answers.constFind(key);
            if (asked == answers.constEnd() || !sameValue(field, asked->theirs, now->value(f)))
              answers.insert(key, {now->value(f), !resolve || resolve({schema.name, i, field.name, mine, now->value(f)})});
            if (answers.value(key).keepMine)
              plan.fields << f;
            else
              plan.theirs = true;
          }
        }
        if (plan.theirs)
          plan.fields.clear();
        planned.emplace(i, plan);
      }
      plans.push_back(std::move(planned));
    }
  }

  // Writes everything planned; throws StaleRow when a row changed since
  // ask(). Every planned row of a table is read (and on PostgreSQL locked)
  // before the first of them is written, unless no other connection has
  // committed anything since the questions' reads.
  QList<QList<qint64>> write() {
    QList<QList<qint64>> newRownos;
    written.clear();
    const bool unchanged = askedAt && askedAt == commitsSeen(db);
    QHash<QString, QSqlQuery> updates; // by statement: most rows of a table change the same fields
    for (int bi = 0; bi < buffers.size(); ++bi) {
      TableBuffer* b = buffers[bi];
      const TableSchema& schema = *b->m_schema;
      Table table(db, schema);
      QList<qint64> planned;
      for (const auto& [i, plan] : plans[bi])
        planned << b->m_rows[i].current.rowno();
      QHash<qint64, Record> stored;
      if (!unchanged)
        stored = table.byRownos(planned, Table::RowLock::ForWrite);
      QSet<int> gone; // deleted here and by another user
      for (const auto& [i, plan] : plans[bi]) {
        if (unchanged)
          break; // every row is as the questions saw it
        const auto now = stored.constFind(b->m_rows[i].current.rowno());
        if (now == stored.constEnd() || now->isMarked()) {
          if (!b->m_rows[i].deleted)
            rowGone(schema);
          gone.insert(i);
          continue;
        }
        for (int f = 0; f < schema.fields.size(); ++f)
          if (!sameValue(schema.fields[f], plan.seen.value(f), now->value(f)))
            throw StaleRow{};
      }
      QList<qint64> rownos;
      qint64 rows = 0;
      for (int i = 0; i < b->size(); ++i) {
        const TableBuffer::Row& row = b->m_rows[i];
        if (b->isNew(i)) {
          rownos << table.insert(row.current);
          ++rows;
          continue;
        }
        rownos << row.current.rowno();
        const auto planned = plans[bi].find(i);
        if (planned == plans[bi].end() || gone.contains(i))
          continue; // unchanged, or a deleted row another user already removed
        QStringList sets;
        QVariantList params;
        if (row.deleted)
          sets << QStringLiteral("_deleted = 1");
        for (int f : planned->second.fields) {
          checkStorable(db.engine(), schema.name, schema.fields[f], row.current.value(f));
          sets << quoted(schema.fields[f].name) + QStringLiteral(" = ?");
          params << row.current.value(f);
        }
        if (sets.isEmpty())
          continue;
        params << row.current.rowno();
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE _rowno = ?").arg(schema.storageName(), sets.join(QStringLiteral(", ")));
        auto update = updates.find(sql);
        if (update == updates.end())
          update = updates.insert(sql, db.prepare(sql));
        db.run(*update, params);
        ++rows;
      }
      newRownos << rownos;
      written << rows;
    }
    return newRownos;
  }

  // The buffers take the stored rows as their old values.
  void accept(const QList<QList<qint64>>& rownos) {
    for (int bi = 0; bi < buffers.size(); ++bi) {
      TableBuffer* b = buffers[bi];
      b->m_loadedOrder.reset();
      for (int i = b->size() - 1; i >= 0; --i) {
        TableBuffer::Row& row = b->m_rows[i];
        if (row.deleted) {
          b->m_rows.removeAt(i);
          continue;
        }
        if (const auto plan = plans[bi].find(i); plan != plans[bi].end()) {
          Record stored = plan->second.seen;
          for (int f : plan->second.fields)
            stored.setValue(f, row.current.value(f));
          row.current = stored;
        }
        row.current.setRowno(rownos[bi][i]);
        row.original = row.current;
        row.written = false;
      }
    }
  }
};

namespace {

// One run of saveBuffers(); `committing` is set once the commit is sent.
QList<qint64> saveOnce(Database& db, const QList<TableBuffer*>& buffers, const ConflictResolver& resolve,
                       const std::function<void()>& alsoWrite, const QList<LockedCheck>& checks, bool& committing) {
  BufferSaver saver{db, buffers, {}, {}, {}, {}};
  QList<QPair<QString, QString>> locks;
  for (const LockedCheck& c : checks)
    locks << qMakePair(c.table, c.value);
  const auto runChecks = [&checks] {
    for (const LockedCheck& c : checks)
      if (c.refuses && c.refuses())
        throw CheckRefused(c);
  };
  // Once before the questions too, so that nobody is asked about a save
  // that is refused anyway; only the run under the lock decides.
  runChecks();
  // Another user may write between the questions and the write; then ask
  // again about what changed, a few times at most.
  for (int attempt = 0; attempt < 3; ++attempt) {
    saver.ask(resolve);
    saver.step(SaveStep::BeforeLock);
    Transaction t(db);
    lockWriters(db, locks);
    runChecks();
    saver.step(SaveStep::AfterChecks);
    QList<QList<qint64>> rownos;
    try {
      rownos = saver.write();
    } catch (const StaleRow&) {
      continue;
    }
    if (alsoWrite)
      alsoWrite();
    committing = true;
    t.commit();
    saver.accept(rownos);
    return saver.written;
  }
  throw DataError(DataError::Kind::Conflict, QStringLiteral("ข้อมูลถูกเปลี่ยนโดยผู้ใช้อื่นระหว่างบันทึก กรุณาบันทึกอีกครั้ง"));
}

} // namespace

QList<qint64> saveBuffers(Database& db, const QList<TableBuffer*>& buffers, const ConflictResolver& resolve,
                          const std::function<void()>& alsoWrite, const QList<LockedCheck>& checks) {
  // A save cut by a lost connection runs again whole, once, on the
  // connection opened again: its checks, questions and writes. Not when
  // the connection went during the commit (the server may have stored it),
  // nor inside an enclosing transaction, which was cut too.
  const bool outermost = db.transactionDepth() == 0;
  for (int run = 0;; ++run) {
    bool committing = false;
    try {
      return saveOnce(db, buffers, resolve, alsoWrite, checks, committing);
    } catch (const DataError& e) {
      if (e.kind() != DataError::Kind::Unreachable || !outermost || committing || run > 0)
        throw;
    }
  }
}

} // namespace data
