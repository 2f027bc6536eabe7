#pragma once

#include "data/buffer.h"
#include "ui/browser/browser_spec.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace ui::browser {

// The rows a browser shows: the table's unmarked rows under an order and a
// filter, read a page at a time, so that a table of any size opens at once.
// Rows the screen changed (corrections, marks, rows written by an action,
// appended rows) are pending: they are kept in a row buffer with the values
// this screen first read, shown with their pending values, and reach the
// table only through save(). Order and filter are evaluated by the
// database over the stored values; a pending row keeps its place.
class BrowserRows {
public:
  BrowserRows(data::Database& db, const data::TableSchema& schema);

  [[nodiscard]] const data::TableSchema& schema() const { return *m_schema; }
  [[nodiscard]] data::Database& database() const { return *m_db; }

  // The order: an index tag of the table, or a field; empty for stored order.
  void setOrder(const QString& tag) { m_tag = tag; }
  [[nodiscard]] QString order() const { return m_tag; }
  void setFilter(std::optional<Condition> filter) { m_filter = std::move(filter); }
  [[nodiscard]] bool filtered() const { return m_filter.has_value(); }

  // Reads the first page of rows under the order and filter in force.
  void requery();
  // The rows read so far; more() reads the next page, readAll() the rest.
  [[nodiscard]] int size() const { return int(m_ids.size()); }
  [[nodiscard]] bool complete() const { return m_complete; }
  [[nodiscard]] int storedCount() const { return m_stored; }
  void more();
  void readAll();

  // The row at a position, with its pending values; valid until the rows
  // change (a read, a correction, a mark, a requery).
  [[nodiscard]] const data::Record& row(int i) const;
  [[nodiscard]] qint64 rowno(int i) const { return m_ids[i]; }
  [[nodiscard]] bool isPending(int i) const;
  // Writes a value into the row's pending copy; throws DataError when the
  // field cannot hold it (nothing changes then).
  void setValue(int i, const QString& field, const QVariant& value);
  // Marks the row for deletion at the next save; from the next requery it
  // is no longer shown. An appended row just goes.
  void mark(int i);
  // Appends a new row, shown after the rows read; returns its position.
  int append(const data::Record& record);
  // Appends many new rows at once; returns the position of the first.
  int appendAll(const QList<data::Record>& records);

  // The position of the first row among the filtered rows, in the order
  // in force, that also meets `condition`; nothing when there is none.
  [[nodiscard]] std::optional<int> findFirst(const Condition& condition);
  // The first filtered row whose text field sorts at or after the text, in code-point order.
  [[nodiscard]] std::optional<int> findAtOrAfter(const QString& field, const QString& text);

  [[nodiscard]] bool hasPending() const { return m_pending->hasChanges(); }
  // The buffer save() writes; its rows are the pending rows.
  [[nodiscard]] data::TableBuffer& pending() { return *m_pending; }
  // The record numbers of the pending rows no longer stored (another user
  // deleted or marked them).
  [[nodiscard]] QList<int> pendingGone() const;
  // Saves every pending row in one transaction (see data::saveBuffers);
  // throws DataError with nothing stored and every row still pending.
  void save(const data::ConflictResolver& resolve, const QList<data::LockedCheck>& checks = {});
  // Drops every pending row.
  void discard();

  static constexpr int PageRows = data::WindowRows;

private:
  [[nodiscard]] QString orderBy() const;
  // What makes a text comparison code-point order on this database.
  [[nodiscard]] QString collate() const;
  [[nodiscard]] QString filterWhere() const;
  [[nodiscard]] QVariantList filterParams() const;
  void readIds(int offset, int limit);
  void cache(int from) const;
  void appendNewRows();
  int adopt(int i);
  void reindex();

  data::Database* m_db;
  const data::TableSchema* m_schema;
  QString m_tag;
  std::optional<Condition> m_filter;
  QList<qint64> m_ids;       // stored rows by _rowno; appended rows as -(n+1), n their place among the new rows
  int m_stored = 0;          // how many of m_ids came from the table
  bool m_complete = false;
  int m_readOffset = 0;      // rows of the query read so far, marked ones included
  mutable QHash<qint64, data::Record> m_read;
  data::Record m_gone;       // what a row another user removed for good shows
  mutable std::optional<bool> m_codePointOrder; // the database's own text order is code-point order
  std::unique_ptr<data::TableBuffer> m_pending;
  QHash<qint64, int> m_pendingAt; // id → position in m_pending
};

} // namespace ui::browser
