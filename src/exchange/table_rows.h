#pragma once

#include "common/progress.h"
#include "data/database.h"
#include "data/record.h"
#include "data/schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// Whole-table work for the exchange programs: rows read column by column
// through the data layer's fast path, computed in memory and written back
// by their stored row number in one statement, or appended in batches.
namespace exchange {

// Some fields of the unmarked rows of a table, in stored order. Values are
// canonical (see data::normalize): QString, common::Decimal, qint64, bool,
// QDate, QDateTime.
struct TableRows {
  QStringList fields;
  std::vector<qint64> rownos;
  std::vector<QVariantList> values;

  [[nodiscard]] int size() const { return int(rownos.size()); }
  [[nodiscard]] int column(const QString& field) const;
  [[nodiscard]] QString text(int row, int column) const { return values[size_t(row)][column].toString(); }
};

// Reads the named fields of every unmarked row of `table`, in stored order.
// Throws DataError.
[[nodiscard]] TableRows readRows(data::Database& db, const QString& table, const QStringList& fields);

// New values for some fields of stored rows, found by their row number, and
// written in one UPDATE through a session work table. Call apply() inside
// the caller's transaction; a value its field cannot hold unchanged throws
// DataError::BadValue naming the field, before anything is written.
class RowPatch {
public:
  RowPatch(data::Database& db, const QString& table, const QStringList& fields);

  // The row's new values, in the order of the patch's fields. A later set()
  // of the same row replaces the earlier one.
  void set(qint64 rowno, const QVariantList& values);
  // The same, except that a row whose new values equal `stored` (its
  // values as read, in the patch's order) is left as it is: rewriting it
  // would cost as much as a change.
  void setChanged(qint64 rowno, const QVariantList& values, const QVariantList& stored);
  [[nodiscard]] int size() const { return int(m_rows.size()); }

  // Writes every row set so far, telling `progress` the rows written as
  // they go; returns how many.
  qint64 apply(const common::Progress& progress = {});

private:
  [[nodiscard]] QVariantList canonicalRow(const QVariantList& values) const;
  // Where the row stands in m_rows; -1 when it is not set.
  [[nodiscard]] int position(qint64 rowno);
  void store(qint64 rowno, QVariantList&& normal);

  data::Database& m_db;
  const data::TableSchema& m_table;
  QList<data::Field> m_fields;
  QHash<qint64, int> m_position; // built once a row comes out of rising order
  std::vector<std::pair<qint64, QVariantList>> m_rows;
};

// Sets a text field of every unmarked row of `table` to the text that
// `expression` gives, where it differs, in one UPDATE inside the caller's
// transaction. The expression is SQL over the row's own columns that both
// engines read alike, giving text without surrounding blanks. A text longer
// than the field throws DataError::BadValue naming the field, before
// anything is written. Returns the rows changed.
qint64 setComputedText(data::Database& db, const QString& table, const QString& field, const QString& expression);

// Runs `statement`, an UPDATE of `fields` of `table` that changes `rows` of
// its rows, inside the caller's transaction; on SQLite the indexes on those
// fields that enforce nothing are set aside while it runs when the rows are
// most of the table. Throws DataError.
void updateRows(data::Database& db, const QString& table, const QStringList& fields, qint64 rows,
                const QString& statement);

// Refuses, with DataError, a field `to` of `target` that cannot hold every
// value of `from` of `source` exactly as stored: another type, a narrower
// text or number.
void refuseNarrower(const data::Field& from, const data::TableSchema& source, const data::Field& to,
                    const data::TableSchema& target);

// Appends rows to a table through the fast path: each field takes the
// source's field of the same name (case-insensitive, or as a table file
// holds a long name: tablefile::fieldsInFile()), normalized; fields the
// source lacks stay empty and source fields the table lacks are ignored.
// Text longer than its field is refused rather than cut. `where` names the
// rows' origin (a table file) in messages. Throws DataError::BadValue naming
// the field and origin. Returns the number of rows appended; `progress`
// is told the rows appended as they go.
qint64 appendRecords(data::Database& db, const data::TableSchema& table, const QList<data::Record>& rows,
                     const QString& where = {}, const common::Progress& progress = {});
// Refuses, without writing anything, rows that appendRecords() would
// refuse on `engine` when the table holds no row: every row converted as
// the append converts it and checked by data::checkWritable(), and no two
// rows with the same key of a unique index. Throws DataError::BadValue or
// DataError::Duplicate naming the field and `where`.
void checkAppendable(data::Engine engine, const data::TableSchema& table, const QList<data::Record>& rows,
                     const QString& where = {});

// A row being built for appendImages(): every field of the table, empty
// until set.
class RowImage {
public:
  explicit RowImage(const data::TableSchema& table);
  void set(const QString& field, const QVariant& value);
  // By the field's position in the table, for rows built by the thousand.
  void set(int field, const QVariant& value);
  [[nodiscard]] const QVariantList& values() const { return m_values; }

private:
  const data::TableSchema* m_table;
  QVariantList m_values;
};
// Appends the rows as appendRecords() does, telling `progress` the rows
// appended as they go; returns how many.
qint64 appendImages(data::Database& db, const data::TableSchema& table, const std::vector<RowImage>& rows,
                    const common::Progress& progress = {});

// A page cache large enough for a whole-table step on SQLite, while the
// object lives: create it before the step's transaction so that the step's
// changed pages stay in memory until the commit. Does nothing on PostgreSQL.
class LargeCache {
public:
  explicit LargeCache(data::Database& db);
  ~LargeCache();
  LargeCache(const LargeCache&) = delete;
  LargeCache& operator=(const LargeCache&) = delete;

private:
  data::Database& m_db;
  qint64 m_previous = 0;
  bool m_raised = false;
};

// Copies the unmarked rows of `source` behind the rows of `target`, in the
// order of `orderBy` (stored order when empty), inside the caller's
// transaction: each target field takes the source field of its name,
// exactly as stored, or the value `constants` gives it; other fields stay
// empty. Throws DataError, before anything is written, when a field shared
// by name has another type or a narrower text in the target, and
// DataError::BadValue for a constant its field cannot hold.
qint64 copyRows(data::Database& db, const QString& source, const QString& target,
                const QHash<QString, QVariant>& constants = {}, const QString& orderBy = {});

// Removes every row of the tables, marked ones included, inside the
// caller's transaction (the emptying of a maintenance program: mark every
// row and pack).
void removeAllRows(data::Database& db, const QStringList& tables);

// Text comparison in code-point order, for sorting rows in memory.
[[nodiscard]] inline bool codePointLess(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace exchange
