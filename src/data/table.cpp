#include "data/table.h"

#include "data/database.h"
#include "data/transaction.h"
#include "data/value_limits.h"

#include <QDebug>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace data {

QString quoted(const QString& identifier) { return '"' + identifier + '"'; }

QString selectedColumn(const Database& db, const Field& field, const QString& alias) {
  const QString column = alias.isEmpty() ? quoted(field.name) : alias + QLatin1Char('.') + quoted(field.name);
  // SQLite keeps a number as a whole number or a binary float. A whole one
  // reads exactly as text; a float is rendered with its 15 significant
  // digits, which are the stored ones (see checkStorable()), whatever
  // rendering the library would choose for CAST.
  if (field.type == FieldType::Decimal && db.engine() == Engine::Sqlite)
    return QStringLiteral("CASE typeof(%1) WHEN 'real' THEN printf('%.15g', %1) ELSE CAST(%1 AS TEXT) END").arg(column);
  return column;
}

void checkWritable(Engine engine, const Record& record, const QString& where) {
  record.refuseUnreadable();
  const TableSchema& schema = record.schema();
  for (int i = 0; i < schema.fields.size(); ++i)
    checkStorable(engine, where.isEmpty() ? schema.name : where, schema.fields[i], record.value(i));
}

namespace {

QString columnList(const Database& db, const TableSchema& schema) {
  QStringList cols{QStringLiteral("_rowno"), QStringLiteral("_deleted")};
  for (const Field& f : schema.fields)
    cols << selectedColumn(db, f);
  return cols.join(QStringLiteral(", "));
}

Record readRecord(const TableSchema& schema, const QSqlQuery& q) {
  Record r(schema);
  r.setRowno(q.value(0).toLongLong());
  r.setMarked(q.value(1).toLongLong() != 0);
  for (int i = 0; i < schema.fields.size(); ++i) {
    try {
      r.setValue(i, q.value(i + 2));
    } catch (const DataError&) {
      // One damaged value must not hide every other row of the table.
      const QString problem = QStringLiteral("ค่าที่เก็บในช่อง %1 ระเบียนที่ %2 ของตาราง %3 อ่านไม่ได้: \"%4\"")
                                  .arg(schema.fields[i].name)
                                  .arg(r.rowno())
                                  .arg(schema.name, q.value(i + 2).toString());
      qWarning().noquote() << problem;
      r.setUnreadable(i, problem);
    }
  }
  return r;
}

// A write outside a transaction on the embedded database is a save of its
// own, taken in turn as every save is; a write of the session's own tables
// waits for nobody.
void beginAlone(std::optional<Transaction>& alone, Database& db, const TableSchema& schema) {
  if (db.engine() == Engine::Sqlite && db.transactionDepth() == 0)
    alone.emplace(db, schema.sessionPrivate ? Transaction::Start::Deferred : Transaction::Start::Immediate);
}

void commitAlone(std::optional<Transaction>& alone) {
  if (alone)
    alone->commit();
}

} // namespace

Table::Table(Database& db, const TableSchema& schema) : m_db(&db), m_schema(&schema) {}
Table::Table(Database& db, const QString& name) : m_db(&db), m_schema(&tableSchema(name)) {}

QList<Record> Table::select(const QString& where, const QVariantList& params, const QString& orderBy,
                            Marks marks) const {
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columnList(*m_db, *m_schema),
                                                         marks == Marks::Hidden ? m_schema->name
                                                                                : m_schema->storageName());
  if (!where.isEmpty())
    sql += QStringLiteral(" WHERE ") + where;
  sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("_rowno") : orderBy + QStringLiteral(", _rowno"));
  QSqlQuery q = m_db->exec(sql, params);
  QList<Record> rows;
  while (q.next())
    rows << readRecord(*m_schema, q);
  return rows;
}

std::optional<Record> Table::first(const QString& where, const QVariantList& params, const QString& orderBy) const {
  QList<Record> rows = select(where, params, orderBy);
  if (rows.isEmpty())
    return std::nullopt;
  return rows.first();
}

std::optional<Record> Table::byRowno(qint64 rowno, Marks marks) const {
  QList<Record> rows = select(QStringLiteral("_rowno = ?"), {rowno}, {}, marks);
  if (rows.isEmpty())
    return std::nullopt;
  return rows.first();
}

QHash<qint64, Record> Table::byRownos(const QList<qint64>& rownos, RowLock lock) const {
  QHash<qint64, Record> rows;
  if (rownos.isEmpty())
    return rows;
  // A short last batch repeats its last number, so that one statement
  // serves every batch.
  const qsizetype batch = std::min<qsizetype>(500, rownos.size());
  QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE _rowno IN (%3)")
                    .arg(columnList(*m_db, *m_schema), m_schema->storageName(),
                         QStringList(batch, QStringLiteral("?")).join(u','));
  if (lock == RowLock::ForWrite && m_db->engine() == Engine::Postgres)
    sql += QStringLiteral(" FOR UPDATE");
  QSqlQuery q = m_db->prepare(sql);
  rows.reserve(rownos.size());
  for (qsizetype from = 0; from < rownos.size(); from += batch) {
    QVariantList params;
    params.reserve(batch);
    for (qsizetype i = from; i < from + batch; ++i)
      params << rownos[std::min(i, rownos.size() - 1)];
    m_db->run(q, params);
    while (q.next()) {
      Record r = readRecord(*m_schema, q);
      rows.insert(r.rowno(), std::move(r));
    }
  }
  return rows;
}

QList<qint64> Table::rownos(const QString& where, const QVariantList& params, const QStringList& order,
                           bool descending, int limit) const {
  QStringList terms;
  for (const QString& name : order)
    terms << orderTerm(name, descending);
  terms << (descending ? QStringLiteral("_rowno DESC") : QStringLiteral("_rowno"));
  QString sql = QStringLiteral("SELECT _rowno FROM %1").arg(m_schema->name);
  if (!where.isEmpty())
    sql += QStringLiteral(" WHERE ") + where;
  sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
  QVariantList bound = params;
  if (limit > 0) {
    sql += QStringLiteral(" LIMIT ?");
    bound << limit;
  }
  const std::vector<qint64> numbers = m_db->integers(sql, bound);
  return QList<qint64>(numbers.begin(), numbers.end());
}

QString Table::orderTerm(const QString& name, bool descending) const {
  // Empty values first on either engine (PostgreSQL puts them last unless told).
  return orderColumn(name) + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

QString Table::orderColumn(const QString& name) const {
  const Field* field = m_schema->field(name);
  QString column = quoted(field ? field->name : name);
  // PostgreSQL sorts text by its locale unless told otherwise; SQLite compares code points.
  if (m_db->engine() == Engine::Postgres && field && (field->type == FieldType::Text || field->type == FieldType::Memo))
    column += QStringLiteral(" COLLATE \"C\"");
  return column;
}

Table::Bound Table::beyond(const QString& field, const QVariant& value, qint64 rowno, bool after) const {
  const QString column = orderColumn(field);
  const QChar past = after ? u'>' : u'<';
  const QString tie = rowno == 0 ? QStringLiteral("TRUE") : QStringLiteral("_rowno %1 ?").arg(past);
  const QVariantList tieParams = rowno == 0 ? QVariantList() : QVariantList{rowno};
  // An empty date is stored empty (NULL) and sorts first.
  const bool empty = value.isNull() || (value.typeId() == QMetaType::QDate && !value.toDate().isValid());
  if (empty)
    return after ? Bound{QStringLiteral("(%1 IS NOT NULL OR %2)").arg(column, tie), tieParams}
                 : Bound{QStringLiteral("(%1 IS NULL AND %2)").arg(column, tie), tieParams};
  // The bound at the value itself (>= or <=) lets the field's index start at the row: without it the
  // disjunction has the index read every row on the far side first.
  QString where = QStringLiteral("(%1 %2= ? AND (%1 %2 ? OR %3))").arg(column, QString(past), tie);
  if (!after)
    where = QStringLiteral("(%1 IS NULL OR %2)").arg(column, where);
  return {where, QVariantList{value, value} + tieParams};
}

Table::Bound Table::beginsWith(const QString& field, const QString& start) const {
  const QString column = quoted(field);
  Bound b{QStringLiteral("substr(%1, 1, length(?)) = ?").arg(column), {start, start}};
  // In code-point order (SQLite's, and PostgreSQL's with COLLATE "C") every value that begins with the text lies
  // between the text and the text with its last character raised by one, a range the field's index (on
  // PostgreSQL its index in code-point order) finds without reading the whole table.
  const QString ordered =
      m_db->engine() == Engine::Postgres ? column + QStringLiteral(" COLLATE \"C\"") : column;
  QList<uint> upper = start.toUcs4();
  if (!upper.isEmpty() && upper.last() < 0x10FFFF) {
    upper.last() = upper.last() + 1 == 0xD800 ? 0xE000 : upper.last() + 1;
    b.where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(ordered);
    b.params << start << QString::fromUcs4(reinterpret_cast<const char32_t*>(upper.constData()), upper.size());
  }
  return b;
}

QList<Record> Table::beginning(const QString& field, const QString& start, int limit) const {
  const Bound b = beginsWith(field, start);
  const QList<qint64> ids = rownos(b.where, b.params, {field}, false, limit);
  const QHash<qint64, Record> rows = byRownos(ids);
  QList<Record> ordered;
  ordered.reserve(ids.size());
  for (qint64 id : ids)
    if (const auto r = rows.constFind(id); r != rows.constEnd())
      ordered << *r;
  return ordered;
}

qint64 Table::count(const QString& where, const QVariantList& params, Marks marks) const {
  QString sql = QStringLiteral("SELECT count(*) FROM %1")
                    .arg(marks == Marks::Hidden ? m_schema->name : m_schema->storageName());
  if (!where.isEmpty())
    sql += QStringLiteral(" WHERE ") + where;
  QSqlQuery q = m_db->exec(sql, params);
  return q.next() ? q.value(0).toLongLong() : 0;
}

QList<common::Removal> rowCounts(Database& db, const QStringList& tables) {
  QList<common::Removal> counts;
  for (const QString& name : tables)
    counts << common::Removal{name, Table(db, name).count()};
  return counts;
}

QList<common::Removal> markedRowCounts(Database& db, const QStringList& tables) {
  QList<common::Removal> counts;
  for (const QString& name : tables) {
    const Table table(db, name);
    counts << common::Removal{name, table.count({}, {}, Marks::Included) - table.count()};
  }
  return counts;
}

qint64 Table::insert(const Record& record) {
  checkWritable(m_db->engine(), record);
  QStringList cols{QStringLiteral("_deleted")};
  QStringList marks{QStringLiteral("?")};
  QVariantList params{record.isMarked() ? 1 : 0};
  for (int i = 0; i < m_schema->fields.size(); ++i) {
    cols << quoted(m_schema->fields[i].name);
    marks << QStringLiteral("?");
    params << record.value(i);
  }
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_schema->storageName(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  if (m_db->engine() == Engine::Postgres) {
    QSqlQuery q = m_db->exec(sql + QStringLiteral(" RETURNING _rowno"), params);
    return q.next() ? q.value(0).toLongLong() : 0;
  }
  std::optional<Transaction> alone;
  beginAlone(alone, *m_db, *m_schema);
  const qint64 rowno = m_db->exec(sql, params).lastInsertId().toLongLong();
  commitAlone(alone);
  return rowno;
}

void Table::update(const Record& record) {
  checkWritable(m_db->engine(), record);
  QStringList sets{QStringLiteral("_deleted = ?")};
  QVariantList params{record.isMarked() ? 1 : 0};
  for (int i = 0; i < m_schema->fields.size(); ++i) {
    sets << quoted(m_schema->fields[i].name) + QStringLiteral(" = ?");
    params << record.value(i);
  }
  params << record.rowno();
  std::optional<Transaction> alone;
  beginAlone(alone, *m_db, *m_schema);
  m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE _rowno = ?").arg(m_schema->storageName(), sets.join(QStringLiteral(", "))),
             params);
  commitAlone(alone);
}

int Table::mark(const QString& where, const QVariantList& params) {
  QString sql = QStringLiteral("UPDATE %1 SET _deleted = 1 WHERE _deleted = 0").arg(m_schema->storageName());
  if (!where.isEmpty())
    sql += QStringLiteral(" AND (") + where + ')';
  std::optional<Transaction> alone;
  beginAlone(alone, *m_db, *m_schema);
  const int n = m_db->exec(sql, params).numRowsAffected();
  commitAlone(alone);
  return n;
}

int Table::mark(qint64 rowno) { return mark(QStringLiteral("_rowno = ?"), {rowno}); }

int Table::pack() {
  ExclusiveUse use(*m_db, {m_schema->name});
  const int n = m_db->exec(QStringLiteral("DELETE FROM %1 WHERE _deleted <> 0").arg(m_schema->storageName())).numRowsAffected();
  use.commit();
  return n;
}

int Table::zap() {
  const QString statement = QStringLiteral("DELETE FROM %1").arg(m_schema->storageName());
  // Inside the caller's transaction on SQLite the one statement needs no
  // savepoint of its own (a failed statement leaves nothing behind), and
  // one would keep a copy of every page the statement empties.
  if (m_db->engine() == Engine::Sqlite && m_db->transactionDepth() > 0)
    return m_db->exec(statement).numRowsAffected();
  ExclusiveUse use(*m_db, {m_schema->name});
  const int n = m_db->exec(statement).numRowsAffected();
  use.commit();
  return n;
}

int Table::appendFrom(const QList<Record>& rows) {
  Transaction t(*m_db);
  int n = 0;
  for (const Record& source : rows) {
    source.refuseUnreadable();
    Record target(*m_schema);
    for (int i = 0; i < m_schema->fields.size(); ++i) {
      const int from = source.schema().indexOf(m_schema->fields[i].name);
      if (from >= 0)
        target.setValue(i, source.value(from));
    }
    insert(target);
    ++n;
  }
  t.commit();
  return n;
}

int Table::appendFrom(const Table& source, const QString& where, const QVariantList& params) {
  return appendFrom(source.select(where, params));
}

} // namespace data
