#pragma once

#include "data/record.h"

#include <QSet>

#include <functional>
#include <optional>

namespace data {

class Database;

// A field that another user changed since this screen read the row.
struct ConflictQuestion {
  QString table;
  int row = 0;            // position in the buffer
  QString field;
  QVariant mine;          // this screen's value
  QVariant theirs;        // the value stored now
};

// Answers the "changed by another user" question for one field: true
// (Yes) keeps this user's value and the save writes it; false (No) takes
// the other user's values for that whole row and drops this screen's
// change to it.
using ConflictResolver = std::function<bool(const ConflictQuestion&)>;

// Whole-table optimistic buffering: the rows a screen loaded, each with
// every field's value as read (the old value) beside the value being
// edited. Nothing is held open in the database while a person types; the
// pending changes reach the table only through saveBuffers().
class TableBuffer {
public:
  TableBuffer(Database& db, const TableSchema& schema);
  TableBuffer(Database& db, const QString& table);

  [[nodiscard]] const TableSchema& schema() const { return *m_schema; }

  // Replaces the buffer with the matching unmarked rows; pending changes
  // are dropped.
  void load(const QString& where = {}, const QVariantList& params = {}, const QString& orderBy = {});

  [[nodiscard]] int size() const { return int(m_rows.size()); }
  [[nodiscard]] const Record& row(int i) const { return m_rows[i].current; }
  [[nodiscard]] QVariant value(int i, const QString& field) const { return m_rows[i].current.value(field); }
  [[nodiscard]] QVariant oldValue(int i, const QString& field) const;
  // The value the table holds for that row at this moment (a read).
  [[nodiscard]] std::optional<Record> stored(int i) const;

  void setValue(int i, const QString& field, const QVariant& value);
  void setRecord(int i, const Record& record);
  // Appends a new row (empty fields unless given) and returns its position.
  int append();
  int append(const Record& record);
  // Marks the row for deletion at the next save; a new row just goes.
  void markDeleted(int i);
  // Takes back a deletion mark not yet saved.
  void unmarkDeleted(int i) { m_rows[i].deleted = false; }

  [[nodiscard]] bool isNew(int i) const { return m_rows[i].current.rowno() == 0; }
  [[nodiscard]] bool isDeleted(int i) const { return m_rows[i].deleted; }
  [[nodiscard]] bool isChanged(int i) const;
  [[nodiscard]] bool hasChanges() const;

  // Throws this screen's changes to the row away (a new row disappears).
  void revert(int i);
  void revertAll();

private:
  friend struct BufferSaver;
  struct Row {
    Record original;
    Record current;
    QSet<int> keepMine;   // fields answered Yes: written even if unchanged
    bool deleted = false;
  };
  Database* m_db;
  const TableSchema* m_schema;
  QList<Row> m_rows;
};

// Saves the pending rows of every buffer, in the order given, in one short
// transaction (a savepoint when one is already open), after asking
// `resolve` about each field that another user changed in a row this save
// writes. `alsoWrite`, when given, runs inside the same transaction after
// the buffers are written (for the tables a screen writes directly).
// Either everything is stored or nothing is: on failure a DataError is
// thrown, the database is unchanged and the buffers keep every pending
// change. On success the buffers hold the stored rows as their old values.
void saveBuffers(Database& db, const QList<TableBuffer*>& buffers, const ConflictResolver& resolve,
                 const std::function<void()>& alsoWrite = {});

} // namespace data
