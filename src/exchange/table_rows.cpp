/*
 * Moves rows in bulk between memory and tables: reading chosen columns, patching rows by number,
 * appending records or prepared images, and copying from table to table. Values from memory are
 * first brought to their field's canonical form, and text too long for its field is refused
 * instead of cut. Writes go through a BulkWriter in batches. Large writes on SQLite may also set
 * the table's non-unique indexes aside, which needs a transaction opened by the caller, since a
 * failure relies on its rollback.
 */
#include "exchange/table_rows.h"

#include "common/decimal.h"
#include "data/bulk.h"
#include "data/migrate.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>

namespace exchange {

using common::Decimal;
using data::DataError;
using data::Field;
using data::FieldType;

namespace {

// Batches stay below the fast path's long batch, which resizes the page
// cache at its end and would push the step's changed pages out to the file.
constexpr size_t BatchRows = 4000;
// Kibibytes of page cache for a whole-table step on SQLite.
constexpr qint64 LargeCachePages = 1048576;

// Whether a value is already in its field's canonical form (the common
// case of values read from a table file or from the database).
bool alreadyCanonical(const Field& field, const QVariant& value) {
  // A shortcut past data::normalize(): true only where the type matches and nothing would change.
  // Text must fit and have no space at either end, so for width 5 "abc" passes while " abc" does
  // not. A Decimal is judged by its scale alone. Memo and DateTime values take the long way each
  // time.
  switch (field.type) {
  case FieldType::Text: {
    if (value.metaType().id() != QMetaType::QString)
      return false;
    const QString text = value.toString();
    return text.size() <= field.width && (text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace()));
  }
  case FieldType::Decimal:
    return value.metaType() == QMetaType::fromType<Decimal>() && value.value<Decimal>().scale() <= field.decimals;
  case FieldType::Integer:
    return value.metaType().id() == QMetaType::LongLong;
  case FieldType::Logical:
    return value.metaType().id() == QMetaType::Bool;
  case FieldType::Date:
    return value.metaType().id() == QMetaType::QDate;
  case FieldType::Memo:
  case FieldType::DateTime:
    return false;
  }
  return false;
}

// The message names the field, its width and, when given, the origin; the offending text itself
// travels as the error's detail.
[[noreturn]] void refuseLongText(const Field& field, const QString& text, const QString& where) {
  throw DataError(DataError::Kind::BadValue,
                  QStringLiteral("ข้อความในช่อง %1 ยาวเกิน %2 ตัวอักษร%3")
                      .arg(field.name)
                      .arg(field.width)
                      .arg(where.isEmpty() ? QString() : QStringLiteral(" (") + where + QLatin1Char(')')),
                  text);
}

// The field's canonical value, refusing text that its field would cut.
QVariant canonical(const Field& field, const QVariant& value, const QString& where) {
  if (alreadyCanonical(field, value))
    return value;
  // Must come before normalize(), so that long text is refused here. The length is measured
  // without outer spaces: for width 5, "  abcde " has 5 characters left and goes on, while
  // "abcdef" throws.
  if ((field.type == FieldType::Text) && value.metaType().id() == QMetaType::QString &&
      value.toString().trimmed().size() > field.width)
    refuseLongText(field, value.toString(), where);
  // A Decimal enters an integer field only if it is whole: 12.00 becomes 12, while 12.50 makes the
  // exact conversion throw and is reported as a bad value instead of being rounded.
  if (field.type == FieldType::Integer && value.metaType() == QMetaType::fromType<Decimal>()) {
    try {
      return QVariant::fromValue(value.value<Decimal>().toUnits(0, common::Round::Exact));
    } catch (const common::DecimalError&) {
      throw DataError(DataError::Kind::BadValue, QStringLiteral("ค่าของช่อง %1 ไม่ใช่จำนวนเต็ม").arg(field.name),
                      value.value<Decimal>().toString());
    }
  }
  return data::normalize(field, value);
}

// Streams the value as the C++ type that belongs to the field's type. The writer takes values by
// position, so callers push one value per field in the schema's order. Null is written as the
// type's empty value, such as a default Decimal or 0.
void push(data::BulkWriter& writer, const Field& field, const QVariant& value) {
  switch (field.type) {
  case FieldType::Text:
  case FieldType::Memo:
    writer << value.toString();
    break;
  case FieldType::Decimal:
    writer << (value.isNull() ? Decimal() : value.value<Decimal>());
    break;
  case FieldType::Integer:
    writer << qint64(value.toLongLong());
    break;
  case FieldType::Logical:
    writer << value.toBool();
    break;
  case FieldType::Date:
    writer << value.toDate();
    break;
  case FieldType::DateTime:
    writer << value.toDateTime();
    break;
  }
}

// The column is the position in the SELECT list, not in the schema. Logicals are stored as
// integers, any non-zero one being true, and a DateTime is parsed from its stored text.
QVariant readColumn(const data::FastQuery& q, int column, const Field& field) {
  switch (field.type) {
  case FieldType::Text:
  case FieldType::Memo:
    return q.text(column);
  case FieldType::Decimal:
    return QVariant::fromValue(q.decimal(column, field.decimals));
  case FieldType::Integer:
    return q.integer(column);
  case FieldType::Logical:
    return q.integer(column) != 0;
  case FieldType::Date:
    return q.date(column);
  case FieldType::DateTime:
    return data::asDateTime(q.text(column));
  }
  return {};
}

// The table's indexes that enforce nothing, dropped while one write
// touches most of its rows and built once when it is done: SQLite keeps an
// index up to date row by row, far dearer than one build over the finished
// rows. Only inside the caller's transaction, on SQLite, and when the rows
// written are at least half as many as the table holds: a failure rolls
// the drop back with the rows. With `fields`, only the indexes on one of
// them are set aside (an UPDATE touches no other).
class IndexesAside {
public:
  // Decides once whether dropping pays. It keeps pointers into table.indexes, so the schema must
  // outlive this object and stay unchanged. Where nothing is set aside m_indexes is empty, and
  // restore() then does nothing.
  IndexesAside(data::Database& db, const data::TableSchema& table, size_t rows, const QList<Field>& fields = {})
      : m_db(db), m_table(table) {
    if (db.engine() != data::Engine::Sqlite || db.transactionDepth() == 0 || rows < MinimumRows)
      return;
    for (const data::Index& ix : table.indexes) {
      // A unique index stays in place because it has to refuse duplicates while the rows are being
      // written.
      if (ix.unique)
        continue;
      const bool touched = fields.isEmpty() || std::any_of(fields.begin(), fields.end(), [&ix](const Field& f) {
                             return ix.fields.contains(f.name, Qt::CaseInsensitive);
                           });
      if (touched)
        m_indexes << &ix;
    }
    if (m_indexes.isEmpty())
      return;
    QSqlQuery count = db.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table.storageName()));
    const qint64 stored = count.next() ? count.value(0).toLongLong() : 0;
    // A statement still open on the table would make the drop fail.
    count.finish();
    // With 10000 rows to write, a table of 20000 stored rows still has its indexes dropped, while
    // one of 20001 keeps them. The count runs over the storage table, so rows marked deleted are
    // included; they are in the indexes' cost as well.
    if (qint64(rows) * 2 < stored) {
      m_indexes.clear();
      return;
    }
    for (const data::Index* ix : m_indexes)
      db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(name(*ix)));
  }
  ~IndexesAside() {
    // A caller that goes on after a failed write must still find its indexes.
    try {
      // Does nothing after a successful restore(), which has emptied the list. An exception must
      // not leave a destructor, least of all while another one is already on its way.
      restore();
    } catch (...) {
      // The transaction's rollback brings them back.
    }
  }
  IndexesAside(const IndexesAside&) = delete;
  IndexesAside& operator=(const IndexesAside&) = delete;

  // Builds the indexes set aside again. Throws DataError.
  void restore() {
    // The list is cleared only after the last index is built. If one build throws, the destructor
    // goes through the whole list again, and IF NOT EXISTS passes over those already there.
    for (const data::Index* ix : m_indexes) {
      QStringList cols;
      for (const QString& f : ix->fields)
        cols << data::quoted(f);
      m_db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                    .arg(name(*ix), m_table.storageName(), cols.join(QStringLiteral(", "))));
    }
    m_indexes.clear();
  }

private:
  // Below this many rows the indexes are left alone, without even counting the table.
  static constexpr size_t MinimumRows = 10000;
  // Has to give the name under which the index was first created; otherwise DROP INDEX IF EXISTS
  // would silently drop nothing.
  QString name(const data::Index& ix) const { return m_table.name + QStringLiteral("__") + ix.tag; }

  data::Database& m_db;
  const data::TableSchema& m_table;
  QList<const data::Index*> m_indexes;
};

} // namespace

// Finds a field's place in each row's value list, ignoring case. An unknown name throws, so
// callers can use the result as an index without testing it.
int TableRows::column(const QString& field) const {
  const int i = int(fields.indexOf(field, Qt::CaseInsensitive));
  if (i < 0)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ไม่มีช่อง %1").arg(field), field);
  return i;
}

TableRows readRows(data::Database& db, const QString& table, const QStringList& fields) {
  const data::TableSchema& schema = data::tableSchema(table);
  QList<const Field*> declared;
  // The row number takes column 0 of the result, which is why field i is read from column i + 1
  // below.
  QStringList columns{QStringLiteral("_rowno")};
  for (const QString& name : fields) {
    const Field* f = schema.field(name);
    if (!f)
      throw DataError(DataError::Kind::Failed, QStringLiteral("ตาราง %1 ไม่มีช่อง %2").arg(table, name));
    declared << f;
    columns << data::quoted(f->name);
  }
  data::FastQuery q(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY _rowno").arg(columns.join(QStringLiteral(", ")), table));
  q.exec();
  TableRows rows;
  rows.fields = fields;
  // A text column repeats its value over a contract's rows: the row before's
  // decoded text is shared instead of decoding and storing it again.
  struct Previous {
    // The last value met in one column, as raw bytes and as decoded text. The flag tells "nothing
    // read yet" from an empty value: without it, an empty text in the first row would match the
    // empty bytes and yield an unset variant.
    QByteArray bytes;
    QVariant text;
    bool set = false;
  };
  std::vector<Previous> previous(size_t(declared.size()));
  while (q.next()) {
    rows.rownos.push_back(q.integer(0));
    QVariantList values;
    values.reserve(declared.size());
    for (int i = 0; i < declared.size(); ++i) {
      const FieldType type = declared[i]->type;
      if (type != FieldType::Text && type != FieldType::Memo) {
        values << readColumn(q, i + 1, *declared[i]);
        continue;
      }
      Previous& p = previous[size_t(i)];
      const QByteArrayView bytes = q.bytes(i + 1);
      // For the values A, A, B the text is decoded twice, and the second row shares the first
      // one's string. The bytes are copied because a view does not own what it points to and the
      // query moves on to the next row.
      if (!p.set || bytes != QByteArrayView(p.bytes)) {
        p.bytes.resize(bytes.size());
        std::copy(bytes.begin(), bytes.end(), p.bytes.begin());
        p.text = QString::fromUtf8(bytes);
        p.set = true;
      }
      values << p.text;
    }
    rows.values.push_back(std::move(values));
  }
  return rows;
}

// The order of the names given here fixes the order in which set() and setChanged() expect their
// values. An unknown name throws before a row is taken.
RowPatch::RowPatch(data::Database& db, const QString& table, const QStringList& fields)
    : m_db(db), m_table(data::tableSchema(table)) {
  for (const QString& name : fields) {
    const Field* f = m_table.field(name);
    if (!f)
      throw DataError(DataError::Kind::Failed, QStringLiteral("ตาราง %1 ไม่มีช่อง %2").arg(table, name));
    m_fields << *f;
  }
}

QVariantList RowPatch::canonicalRow(const QVariantList& values) const {
  QVariantList normal;
  normal.reserve(m_fields.size());
  // A list shorter than the fields gives an unset variant for the rest, which canonical() hands to
  // normalize(); values beyond the last field are ignored.
  for (int i = 0; i < m_fields.size(); ++i)
    normal << canonical(m_fields[i], values.value(i), m_table.name);
  return normal;
}

int RowPatch::position(qint64 rowno) {
  // Rows set in rising order, the common case, need no index to be found.
  if (m_rows.empty() || rowno > m_rows.back().first)
    return -1;
  if (m_position.isEmpty())
    for (size_t n = 0; n < m_rows.size(); ++n)
      m_position.insert(m_rows[n].first, int(n));
  return m_position.value(rowno, -1);
}

// Compares canonical values, so a difference that normalizing removes does not count as a change.
// Decimals are compared by value, and only after their types agree, since value<Decimal>() on
// another type would give a converted or default number. A stored list of another length counts as
// changed.
void RowPatch::setChanged(qint64 rowno, const QVariantList& values, const QVariantList& stored) {
  QVariantList normal = canonicalRow(values);
  bool same = stored.size() == normal.size() && position(rowno) < 0;
  for (int i = 0; same && i < m_fields.size(); ++i)
    same = m_fields[i].type == FieldType::Decimal
               ? stored[i].metaType() == normal[i].metaType() && stored[i].value<Decimal>() == normal[i].value<Decimal>()
               : stored[i] == normal[i];
  if (!same)
    store(rowno, std::move(normal));
}

void RowPatch::set(qint64 rowno, const QVariantList& values) { store(rowno, canonicalRow(values)); }

void RowPatch::store(qint64 rowno, QVariantList&& normal) {
  const int found = position(rowno);
  if (found >= 0) {
    m_rows[size_t(found)].second = std::move(normal);
    return;
  }
  if (!m_position.isEmpty())
    m_position.insert(rowno, int(m_rows.size()));
  m_rows.emplace_back(rowno, std::move(normal));
}

// Writes the patch into a work table first and then changes the target with a single UPDATE joined
// on the row number, instead of one statement per row.
qint64 RowPatch::apply(const common::Progress& progress) {
  if (m_rows.empty())
    return 0;
  // Gives each call its own work table name within the process; being atomic, it stays distinct
  // for calls on different threads too.
  static std::atomic<int> serial{0};
  data::TableSchema work;
  work.name = QStringLiteral("exchange_patch%1").arg(++serial);
  work.sessionPrivate = true;
  // The row number comes first, then the patched fields in their own order; the writer below
  // pushes its values in the same order.
  work.fields << data::integer(QStringLiteral("target_row")) << m_fields;
  work.indexes = {{QStringLiteral("target_row"), {QStringLiteral("target_row")}, true}};
  data::ensureSchema(m_db, {work});
  std::sort(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  {
    // The block ends the writer's life before the UPDATE reads the work table and the DROP
    // statements remove it.
    data::BulkWriter writer(m_db, work);
    for (size_t n = 0; n < m_rows.size(); ++n) {
      if (n % BatchRows == 0)
        writer.begin();
      writer << m_rows[n].first;
      for (int i = 0; i < m_fields.size(); ++i)
        push(writer, m_fields[i], m_rows[n].second[i]);
      writer.endRow();
      // The second condition closes a last batch that is not full: 9000 rows are committed after
      // rows 4000, 8000 and 9000.
      if (n % BatchRows == BatchRows - 1 || n + 1 == m_rows.size()) {
        writer.commit();
        progress.rows(qint64(n + 1), qint64(m_rows.size()));
      }
    }
  }
  // The sort above has moved the rows, so the positions noted earlier no longer hold. In rising
  // order the rows need no such index.
  m_position.clear();
  QStringList assignments;
  for (const Field& f : m_fields)
    assignments << QStringLiteral("%1 = p.%1").arg(data::quoted(f.name));
  QStringList names;
  for (const Field& f : m_fields)
    names << f.name;
  // Rows marked deleted are left as they are, even when the patch names them.
  updateRows(m_db, m_table.name, names, qint64(m_rows.size()),
             QStringLiteral("UPDATE %1 SET %2 FROM %3 AS p WHERE %1._rowno = p.target_row AND %1._deleted = 0")
                 .arg(m_table.storageName(), assignments.join(QStringLiteral(", ")), work.storageName()));
  // The view is dropped before the storage table it reads from.
  m_db.exec(QStringLiteral("DROP VIEW %1").arg(work.name));
  m_db.exec(QStringLiteral("DROP TABLE %1").arg(work.storageName()));
  // Counts the rows of the patch, not those the UPDATE reached. The patch keeps its rows, so a
  // second apply() would write them again.
  return qint64(m_rows.size());
}

// Sets a text field from an SQL expression over the same table and returns how many rows differed.
// The expression is pasted into the statements as SQL, not bound as a value. Lengths are checked
// in the database before a row is changed.
qint64 setComputedText(data::Database& db, const QString& table, const QString& field, const QString& expression) {
  const data::TableSchema& schema = data::tableSchema(table);
  const Field* f = schema.field(field);
  if (!f || f->type != FieldType::Text)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ตาราง %1 ไม่มีช่อง %2").arg(table, field));
  const QString target = schema.storageName();
  // Shared by the count, the search for long text and the UPDATE, so all of them mean the same
  // rows. In SQL a comparison with NULL is not true, so a row where either side is NULL is left
  // out.
  const QString changed = QStringLiteral("_deleted = 0 AND %1 <> (%2)").arg(data::quoted(f->name), expression);
  qint64 rows = 0;
  qint64 longest = 0;
  {
    // When no row differs, max() yields NULL, which reads as 0 here and passes the width check.
    // The arg() call with several strings replaces in one pass, so a "%1" inside the expression is
    // not taken for a placeholder.
    QSqlQuery q = db.exec(QStringLiteral("SELECT count(*), max(length(%1)) FROM %2 WHERE %3").arg(expression, target, changed));
    if (q.next()) {
      rows = q.value(0).toLongLong();
      longest = q.value(1).toLongLong();
    }
  }
  if (longest > f->width) {
    // The first query gave only the greatest length; this one fetches the first offending text, by
    // row number, to show in the refusal.
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND length(%1) > ? ORDER BY _rowno")
                              .arg(expression, target, changed),
                          {qint64(f->width)});
    refuseLongText(*f, q.next() ? q.value(0).toString() : QString(), schema.name);
  }
  if (rows > 0)
    updateRows(db, table, {field}, rows,
               QStringLiteral("UPDATE %1 SET %2 = (%3) WHERE %4").arg(target, data::quoted(f->name), expression, changed));
  return rows;
}

// The row count only decides whether setting indexes aside pays; it does not limit the statement.
// The fields should be all those the statement changes, as they select the indexes. If none of
// them is found in the schema, every non-unique index becomes a candidate.
void updateRows(data::Database& db, const QString& table, const QStringList& fields, qint64 rows,
                const QString& statement) {
  const data::TableSchema& schema = data::tableSchema(table);
  QList<Field> touched;
  for (const QString& name : fields)
    if (const Field* f = schema.field(name))
      touched << *f;
  IndexesAside aside(db, schema, size_t(rows), touched);
  db.exec(statement);
  // Called openly so that a failed index build reaches the caller; the destructor would swallow
  // it.
  aside.restore();
}

namespace {

// Runs `step`, naming `where` in the message of a DataError it throws.
template <typename Step>
void namingOrigin(const QString& where, const Step& step) {
  try {
    step();
  } catch (const DataError& e) {
    // Text refused by canonical() already carries the origin in its message, so it passes
    // unchanged instead of naming it twice. Otherwise the new error keeps the kind and the detail
    // of the old one.
    if (where.isEmpty() || e.message().contains(where))
      throw;
    throw DataError(e.kind(), e.message() + QStringLiteral(" (") + where + QLatin1Char(')'), e.detail());
  }
}

// Where each field of the table takes its value in rows of one source
// declaration, found again only when the declaration changes.
class SourceFields {
public:
  explicit SourceFields(const data::TableSchema& table) : m_table(table) {}
  const QList<int>& of(const data::Record& row) {
    // Declarations are compared by address, so records that share one schema object cost a single
    // lookup, and that object must stay alive between calls. The list returned is overwritten when
    // the declaration changes.
    if (&row.schema() != m_source) {
      m_source = &row.schema();
      m_from = platform::tablefile::fieldsInFile(*m_source, m_table);
    }
    return m_from;
  }

private:
  const data::TableSchema& m_table;
  const data::TableSchema* m_source = nullptr;
  QList<int> m_from;
};

// A negative place means that the source has no such field, and the table's field then gets its
// empty value.
QVariant appendedValue(const Field& f, const data::Record& source, int from, const QString& where) {
  return from < 0 ? data::emptyValue(f) : canonical(f, source.value(from), where);
}

// The keys of a table's unique indexes met so far among rows to be stored
// together: the database refuses a second row with the same key, an empty
// date in it aside (no two empty dates are the same key).
class UniqueKeys {
public:
  explicit UniqueKeys(const data::TableSchema& table) {
    for (const data::Index& ix : table.indexes) {
      if (!ix.unique)
        continue;
      // Each unique index has its own set of keys. Fields are kept as positions in this table, so
      // the rows passed to add() must be records of the same table.
      Key key;
      for (const QString& name : ix.fields)
        key.fields << table.indexOf(name);
      m_keys << key;
    }
  }
  // Throws DataError::Duplicate for a row whose key an earlier row holds.
  void add(const data::Record& row) {
    for (Key& key : m_keys) {
      QStringList parts;
      QStringList names;
      bool empty = false;
      for (int f : key.fields) {
        const QVariant v = row.value(f);
        const data::FieldType type = row.schema().fields[f].type;
        if (type == FieldType::Date)
          empty = empty || !v.toDate().isValid();
        else if (type == FieldType::DateTime)
          empty = empty || !v.toDateTime().isValid();
        parts << (type == FieldType::Decimal ? v.value<Decimal>().normalized().toString() : v.toString());
        names << row.schema().fields[f].name;
      }
      // A key with an empty date is neither looked up nor remembered, so any number of such rows
      // may pass.
      if (empty)
        continue;
      // The separator keeps neighbouring parts apart: "a" with "bc" and "ab" with "c" would both
      // read "abc" without it.
      const QString text = parts.join(QChar(0x1f));
      if (key.seen.contains(text))
        throw DataError(DataError::Kind::Duplicate,
                        QStringLiteral("ข้อมูลในช่อง %1 ซ้ำกัน: %2")
                            .arg(names.join(QStringLiteral(", ")), parts.join(QStringLiteral(", "))),
                        text);
      key.seen.insert(text);
    }
  }

private:
  struct Key {
    QList<int> fields;
    QSet<QString> seen;
  };
  QList<Key> m_keys;
};

} // namespace

// A rehearsal of appendRecords() that writes nothing: it receives the engine but no database.
// Duplicate keys are therefore looked for among the given rows only, not against rows already
// stored. The first row that fails ends the check with an exception.
void checkAppendable(data::Engine engine, const data::TableSchema& table, const QList<data::Record>& rows,
                     const QString& where) {
  SourceFields sources(table);
  UniqueKeys keys(table);
  // One record is reused for all rows; every field is set again for each of them, so nothing is
  // carried over from the row before.
  data::Record image(table);
  for (const data::Record& source : rows)
    namingOrigin(where, [&] {
      source.refuseUnreadable();
      const QList<int>& from = sources.of(source);
      for (int i = 0; i < table.fields.size(); ++i)
        image.setValue(i, appendedValue(table.fields[i], source, from[i], where));
      data::checkWritable(engine, image, where.isEmpty() ? table.name : where);
      keys.add(image);
    });
}

qint64 appendRecords(data::Database& db, const data::TableSchema& table, const QList<data::Record>& rows,
                     const QString& where, const common::Progress& progress) {
  if (rows.isEmpty())
    return 0;
  // Declared before the writer, so on an exception the writer is destroyed first and the indexes
  // are rebuilt after it.
  IndexesAside aside(db, table, size_t(rows.size()));
  data::BulkWriter writer(db, table);
  qint64 stored = 0;
  SourceFields sources(table);
  for (qsizetype n = 0; n < rows.size(); ++n) {
    const data::Record& source = rows[n];
    // Batches start at rows 0, 4000, 8000 and so on. When a later row throws, the batches already
    // committed are undone only by the caller's own transaction.
    if (n % BatchRows == 0)
      writer.begin();
    // Comes before a value is taken from the record, so a record with unreadable content stops the
    // append instead of being stored.
    source.refuseUnreadable();
    const QList<int>& from = sources.of(source);
    for (int i = 0; i < table.fields.size(); ++i)
      namingOrigin(where, [&] { push(writer, table.fields[i], appendedValue(table.fields[i], source, from[i], where)); });
    writer.endRow();
    if (n % BatchRows == BatchRows - 1 || n + 1 == rows.size()) {
      stored += writer.commit();
      progress.rows(qint64(n + 1), qint64(rows.size()));
    }
  }
  // After the last commit, so that the indexes are built once over the finished rows and a failure
  // to build them is thrown.
  aside.restore();
  return stored;
}

// Starts with every field at its empty value, so a field that is never set is stored as empty. The
// image points to the schema, which must outlive it.
RowImage::RowImage(const data::TableSchema& table) : m_table(&table) {
  m_values.reserve(table.fields.size());
  for (const Field& f : table.fields)
    m_values << data::emptyValue(f);
}

void RowImage::set(const QString& field, const QVariant& value) {
  const int i = m_table->indexOf(field);
  if (i < 0)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ตาราง %1 ไม่มีช่อง %2").arg(m_table->name, field));
  set(i, value);
}

// Brings the value to canonical form at once, which is why appendImages() can push images as they
// are. The position is not checked against the number of fields; the overload by name looks it up
// and refuses an unknown name.
void RowImage::set(int field, const QVariant& value) {
  m_values[field] = canonical(m_table->fields[field], value, m_table->name);
}

// Pushes the values by position, so the images must have been made for this same table. Batches
// and indexes are handled as in appendRecords(), but no value is converted here.
qint64 appendImages(data::Database& db, const data::TableSchema& table, const std::vector<RowImage>& rows,
                    const common::Progress& progress) {
  if (rows.empty())
    return 0;
  IndexesAside aside(db, table, rows.size());
  data::BulkWriter writer(db, table);
  qint64 stored = 0;
  for (size_t n = 0; n < rows.size(); ++n) {
    if (n % BatchRows == 0)
      writer.begin();
    for (int i = 0; i < table.fields.size(); ++i)
      push(writer, table.fields[i], rows[n].values()[i]);
    writer.endRow();
    if (n % BatchRows == BatchRows - 1 || n + 1 == rows.size()) {
      stored += writer.commit();
      progress.rows(qint64(n + 1), qint64(rows.size()));
    }
  }
  aside.restore();
  return stored;
}

LargeCache::LargeCache(data::Database& db) : m_db(db) {
  if (db.engine() != data::Engine::Sqlite)
    return;
  QSqlQuery size = db.exec(QStringLiteral("PRAGMA cache_size"));
  m_previous = size.next() ? size.value(0).toLongLong() : 0;
  // SQLite reads a positive cache_size as pages and a negative one as kibibytes. A setting of
  // -2000 is raised to -1048576, which is one gibibyte, while -2000000 is already larger and
  // stays.
  m_raised = m_previous > -LargeCachePages && m_previous < LargeCachePages;
  if (m_raised)
    db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(-LargeCachePages));
}

LargeCache::~LargeCache() {
  if (!m_raised)
    return;
  try {
    // The old number goes back with its sign, so a cache given in pages is again given in pages.
    m_db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous));
  } catch (...) {
    // A cache left larger costs only memory.
  }
}

namespace {

// A bound parameter the engine reads as the field's type.
QString typedParameter(data::Engine engine, const Field& f) {
  // SQLite takes the parameter with the type of the bound value. For another engine the type is
  // written out, because a parameter in a SELECT list has no column beside it to take its type
  // from. Logicals are cast to BIGINT, as they are stored as integers.
  if (engine == data::Engine::Sqlite)
    return QStringLiteral("?");
  switch (f.type) {
  case FieldType::Text:
  case FieldType::Memo:
    return QStringLiteral("CAST(? AS TEXT)");
  case FieldType::Decimal:
    return QStringLiteral("CAST(? AS NUMERIC)");
  case FieldType::Integer:
  case FieldType::Logical:
    return QStringLiteral("CAST(? AS BIGINT)");
  case FieldType::Date:
    return QStringLiteral("CAST(? AS DATE)");
  case FieldType::DateTime:
    return QStringLiteral("CAST(? AS TIMESTAMP(0))");
  }
  return QStringLiteral("?");
}

} // namespace

// Compares declarations, not stored values, so a copy is refused even if its present rows would
// fit. For decimals the digits before the point count too: width 12 with 2 decimals has 10 of them
// and does not fit width 12 with 4 decimals, which has 8, whereas width 10 with 2 decimals does.
void refuseNarrower(const Field& from, const data::TableSchema& source, const Field& to, const data::TableSchema& target) {
  if (from.type != to.type || (to.type == FieldType::Text && from.width > to.width) ||
      (to.type == FieldType::Decimal &&
       (from.decimals > to.decimals || from.width - from.decimals > to.width - to.decimals)))
    throw DataError(DataError::Kind::Failed,
                    QStringLiteral("ช่อง %1 ของตาราง %2 เก็บข้อมูลของตาราง %3 ไม่ได้").arg(to.name, target.name, source.name));
}

// Copies inside the database with one INSERT from a SELECT, matching the columns by name. Fields
// of the target found neither in the constants nor in the source are left out of the statement.
qint64 copyRows(data::Database& db, const QString& source, const QString& target,
                const QHash<QString, QVariant>& constants, const QString& orderBy) {
  const data::TableSchema& from = data::tableSchema(source);
  const data::TableSchema& to = data::tableSchema(target);
  QStringList columns;
  QStringList values;
  QVariantList params;
  for (const Field& f : to.fields) {
    // A constant wins over a source field of the same name. The hash compares names exactly, so
    // the key must be spelled, case included, as the target declares the field.
    if (constants.contains(f.name)) {
      columns << data::quoted(f.name);
      values << typedParameter(db.engine(), f);
      // Parameters are added in the order of the columns, so each one meets its own question mark
      // in the SELECT list.
      params << data::toSql(canonical(f, constants.value(f.name), to.name));
      continue;
    }
    const Field* s = from.field(f.name);
    if (!s)
      continue;
    refuseNarrower(*s, from, f, to);
    columns << data::quoted(f.name);
    values << data::quoted(f.name);
  }
  // The row number always comes last in the ordering, so rows equal in orderBy are still inserted
  // in a fixed order.
  const QSqlQuery q = db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY %5")
                                  .arg(to.storageName(), columns.join(QStringLiteral(", ")),
                                       values.join(QStringLiteral(", ")), from.name,
                                       orderBy.isEmpty() ? QStringLiteral("_rowno") : orderBy + QStringLiteral(", _rowno")),
                              params);
  return q.numRowsAffected();
}

// Empties the tables in the order given; an exception from one leaves those after it untouched.
void removeAllRows(data::Database& db, const QStringList& tables) {
  for (const QString& name : tables)
    data::Table(db, name).zap();
}

} // namespace exchange
