#pragma once

#include "common/prompter.h"
#include "data/database.h"
#include "data/record.h"

#include <QHash>
#include <QList>
#include <optional>

namespace data {

class Database;

enum class Marks { Hidden, Included };

// Reads and writes one declared table. Every read leaves out rows marked
// deleted unless it asks for them; deleting marks; pack() removes marked
// rows for good. `where` and `orderBy` are SQL fragments written by the
// program over the table's field names; every value in them is a `?`
// bound from `params`.
class Table {
public:
  Table(Database& db, const TableSchema& schema);
  Table(Database& db, const QString& name);

  [[nodiscard]] const TableSchema& schema() const { return *m_schema; }

  // Rows in the given order, stored order (`_rowno`) when none is given.
  // A stored value that cannot be read leaves its field empty and names the
  // table, row and field in Record::unreadable(); the other rows and fields
  // read as usual.
  [[nodiscard]] QList<Record> select(const QString& where = {}, const QVariantList& params = {},
                                     const QString& orderBy = {}, Marks marks = Marks::Hidden) const;
  [[nodiscard]] std::optional<Record> first(const QString& where = {}, const QVariantList& params = {},
                                            const QString& orderBy = {}) const;
  [[nodiscard]] std::optional<Record> byRowno(qint64 rowno, Marks marks = Marks::Hidden) const;
  // The stored rows with these `_rowno`s, marked ones included, by row
  // number; a number not stored has no entry. Read in batches through one
  // prepared statement. With RowLock::ForWrite, inside a transaction, on
  // PostgreSQL the rows stay locked against other writers until it ends
  // (SQLite's write transaction already holds the whole database).
  enum class RowLock { None, ForWrite };
  [[nodiscard]] QHash<qint64, Record> byRownos(const QList<qint64>& rownos, RowLock lock = RowLock::None) const;
  [[nodiscard]] qint64 count(const QString& where = {}, const QVariantList& params = {},
                             Marks marks = Marks::Hidden) const;
  // The `_rowno`s of the matching unmarked rows, ordered by the fields of
  // `order` (text in code-point order, empty values first, on either
  // engine), then `_rowno`;
  // with `descending` the whole order reversed, and with a `limit` above 0
  // only that many from the start. For a screen that shows a window of a
  // large table: it reads the numbers, then the rows it shows by byRownos().
  [[nodiscard]] QList<qint64> rownos(const QString& where, const QVariantList& params, const QStringList& order,
                                     bool descending = false, int limit = 0) const;
  // A condition, with its parameters, on the rows that follow (`after`) or
  // precede, in the order rownos() gives for the one field `field`, the row
  // `rowno` whose field holds `value`; with `rowno` 0 the rows at or after
  // (or before) the value. An empty date is the empty value.
  struct Bound {
    QString where;
    QVariantList params;
  };
  [[nodiscard]] Bound beyond(const QString& field, const QVariant& value, qint64 rowno, bool after) const;
  // The rows whose text field `field` begins with `start` (every row for an
  // empty one), compared as "begins with" always is, and also bounded to
  // the range in code-point order where such values lie, which the field's
  // index finds (on PostgreSQL its index in code-point order).
  [[nodiscard]] Bound beginsWith(const QString& field, const QString& start) const;
  // The first `limit` rows whose text field `field` begins with `start`
  // (every row for an empty one), in the order rownos() gives for that
  // field: what a list that follows the clerk's typing shows, found through
  // the field's index instead of reading the table.
  [[nodiscard]] QList<Record> beginning(const QString& field, const QString& start, int limit) const;

  // The writes below, called outside a transaction, are each a save of
  // their own on the embedded database, waiting for the turn as a
  // Transaction does (DataError::Locked when the busy time ends first).
  // Appends the row and returns its `_rowno`. Throws DataError::Duplicate
  // when a unique tag refuses it, DataError::BadValue (nothing written)
  // when checkWritable() does.
  qint64 insert(const Record& record);
  // Writes every field of a stored row, found by its `_rowno`, without a
  // conflict check: for the tables a screen writes directly. Refuses as
  // insert() does.
  void update(const Record& record);
  // Marks the matching unmarked rows deleted; returns how many.
  int mark(const QString& where, const QVariantList& params = {});
  int mark(qint64 rowno);

  // Removes every marked row, under exclusive use; returns how many.
  int pack();
  // Removes every row, under exclusive use (the caller's, inside its
  // transaction); returns how many.
  int zap();

  // Appends the given rows field by field where the names match; fields the
  // source lacks stay empty, source fields this table lacks are dropped,
  // each value normalized to this table's field. One transaction; returns
  // the number of rows appended.
  int appendFrom(const QList<Record>& rows);
  int appendFrom(const Table& source, const QString& where = {}, const QVariantList& params = {});

  // An ORDER BY term for field `name` as every list orders it: by code
  // points, empty values first (last when descending), on either engine.
  [[nodiscard]] QString orderTerm(const QString& name, bool descending) const;

private:
  // A field as rownos() orders and beyond() compares it.
  [[nodiscard]] QString orderColumn(const QString& name) const;

  Database* m_db;
  const TableSchema* m_schema;
};

// Each named table with the unmarked rows it holds, in the given order: what
// a deletion or an emptying of them removes.
[[nodiscard]] QList<common::Removal> rowCounts(Database& db, const QStringList& tables);
// Each named table with the rows marked deleted it holds: what a pack removes.
[[nodiscard]] QList<common::Removal> markedRowCounts(Database& db, const QStringList& tables);

// Quotes a declared identifier for generated SQL.
[[nodiscard]] QString quoted(const QString& identifier);
// The select-list expression that reads a field exactly on this engine;
// `alias` qualifies the column with a table alias of the query.
[[nodiscard]] QString selectedColumn(const Database& db, const Field& field, const QString& alias = {});
// Refuses, before anything is written, a record that holds a value its
// table cannot store unchanged on `engine` (see checkStorable()) or a field
// whose stored value could not be read. The message names `where` (a table
// file, say), the record's table when empty. Throws DataError::BadValue.
void checkWritable(Engine engine, const Record& record, const QString& where = {});

} // namespace data
