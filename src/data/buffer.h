#pragma once

#include "data/database.h"
#include "data/record.h"

#include <QHash>

#include <functional>
#include <optional>

namespace data {

class Database;

// A field that both this screen and another user changed, to different
// values, since this screen read the row.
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
// changes to it.
using ConflictResolver = std::function<bool(const ConflictQuestion&)>;

// How many stored rows one read of a window takes.
inline constexpr int WindowRows = 200;
// The rows a list shows at once on the largest screen: a load reads these
// with the rows' numbers, and lists fit their columns to as many.
inline constexpr int SightRows = 50;

// A window of stored rows read in one query: the positions it covers and
// their rows by row number (a row removed for good meanwhile has none).
struct RowWindow {
  QList<int> positions;
  QHash<qint64, Record> rows;
};

// Reads the window around position `at` of a list of `count` stored rows:
// from half a window before `at` on, the first `rows` positions for which
// `unread` gives a row number (nothing: already at hand).
[[nodiscard]] RowWindow readWindow(Database& db, const TableSchema& schema, int at, int count,
                                   const std::function<std::optional<qint64>(int)>& unread, int rows = WindowRows);

// Whole-table optimistic buffering: the rows a screen loaded, each with
// every field's value as read (the old value) beside the value being
// edited. A load reads the rows' numbers and the rows in sight (SightRows); any
// other row's values are read with the window around it when it is first
// looked at (its old values are those), and a row is
// compared with what was read only once it was written to. Nothing is held
// open in the database while a person types; the pending changes reach the
// table only through saveBuffers().
class TableBuffer {
public:
  TableBuffer(Database& db, const TableSchema& schema);
  TableBuffer(Database& db, const QString& table);

  [[nodiscard]] const TableSchema& schema() const { return *m_schema; }
  [[nodiscard]] Database& database() const { return *m_db; }

  // Where the screen shows the rows when they are loaded: the rows in sight
  // there are read with the load.
  enum class Sight { First, Last };
  // Replaces the buffer with the matching unmarked rows, in the order given
  // (stored order among equals; orderOf() gives the order of a list's
  // fields); pending changes are dropped.
  void load(const QString& where = {}, const QVariantList& params = {}, const QString& orderBy = {},
            Sight sight = Sight::First);
  // The filter no row meets, for a buffer emptied until the clerk picks
  // what it shows: load() then asks the database nothing. (PostgreSQL
  // would still plan a scan of the whole table under a false filter, and
  // start workers for it on a big one.)
  static inline const QString NoRows = QStringLiteral("1 = 0");

  [[nodiscard]] int size() const { return int(m_rows.size()); }
  // The positions of the buffer's rows in the order of the fields' stored
  // values (code-point order on both engines, stored order among equals),
  // found by the table without reading the rows: a row changed here keeps
  // its stored place, new rows come last in buffer order.
  // A buffer loaded in that order, with no row since saved or taken in,
  // already is in it: its positions come back without a query.
  [[nodiscard]] QList<int> inStoredOrder(const QStringList& fields) const;
  // The ORDER BY terms of inStoredOrder() for these fields, the row number
  // left out, as load() takes them.
  [[nodiscard]] QString orderOf(const QStringList& fields) const;
  // Whether the row's values are at hand (read, or a new row).
  [[nodiscard]] bool isRead(int i) const { return m_rows[i].read; }
  // Reads those of the rows at these positions not read yet, in one window:
  // for a list that shows the rows in an order of its own.
  void readAhead(const QList<int>& positions) const;
  // The row's `_rowno` (0 for a new row), without reading the row.
  [[nodiscard]] qint64 rowno(int i) const { return m_rows[i].current.rowno(); }
  [[nodiscard]] const Record& row(int i) const { return readRow(i).current; }
  [[nodiscard]] QVariant value(int i, const QString& field) const { return row(i).value(field); }
  [[nodiscard]] QVariant oldValue(int i, const QString& field) const;
  // The value the table holds for that row at this moment (a read).
  [[nodiscard]] std::optional<Record> stored(int i) const;

  void setValue(int i, const QString& field, const QVariant& value);
  void setValue(int i, int field, const QVariant& value) { written(i).current.setValue(field, value); }
  void setRecord(int i, const Record& record);
  // Appends a new row (empty fields unless given) and returns its position.
  int append();
  int append(const Record& record);
  // Takes in a stored row as this screen read it earlier (its old values),
  // for a screen that reads rows on demand; returns its position.
  int adopt(const Record& asRead);
  // Marks the row for deletion at the next save; a new row just goes.
  void markDeleted(int i);
  // Takes back a deletion mark not yet saved.
  void unmarkDeleted(int i) { written(i).deleted = false; }

  [[nodiscard]] bool isNew(int i) const { return m_rows[i].current.rowno() == 0; }
  [[nodiscard]] bool isDeleted(int i) const { return m_rows[i].deleted; }
  [[nodiscard]] bool isChanged(int i) const;
  [[nodiscard]] bool hasChanges() const;
  // How many rows a save would write: new, changed and marked ones.
  [[nodiscard]] int changedRows() const;

  // Throws this screen's changes to the row away (a new row disappears).
  void revert(int i);
  void revertAll();

private:
  friend struct BufferSaver;
  struct Row {
    Record original;      // as read; replaced only by a completed save
    Record current;
    bool deleted = false;
    bool read = true;     // false: only the row number is known yet
    bool written = false; // something was written to the row since it was read or saved
  };
  // The row with its values read (its window is read when it is not yet).
  const Row& readRow(int i) const;
  // The row about to be written to.
  Row& written(int i);
  // Reads the window of `rows` rows around position `i`.
  void readAt(int i, int rows) const;
  // Puts the rows read for these positions in.
  void take(const QList<int>& positions, const QHash<qint64, Record>& rows) const;

  Database* m_db;
  const TableSchema* m_schema;
  mutable QList<Row> m_rows; // rows not yet read are filled in when looked at
  // A walk through the rows in order reads ever larger windows ahead.
  mutable int m_ahead = WindowRows; // rows the next window reads
  mutable int m_walk = -1;          // the position right after the last window read
  // The order of the last load while the rows still stand in it: until a
  // save or an adopted row may move a row away from its stored place.
  std::optional<QString> m_loadedOrder;
};

// A check of a save whose answer another user's save could change ("is
// this number, national ID or contract number already stored"). It is run
// inside the save's transaction after the write lock is taken, so two
// writers of the same table and value can never both pass it.
struct LockedCheck {
  QString table;                 // the table the check reads
  QString value;                 // what it is about: writers of the same table and value wait for each other
  std::function<bool()> refuses; // true: the save must not be stored
  QString message;               // the screen's own message for a refusal
  QString control;               // the field the message is about
};

// Thrown by saveBuffers() when a LockedCheck refused; nothing was stored.
class CheckRefused : public DataError {
public:
  explicit CheckRefused(const LockedCheck& check)
      : DataError(Kind::Duplicate, check.message), m_control(check.control) {}
  [[nodiscard]] QString control() const { return m_control; }

private:
  QString m_control;
};

// Saves the pending rows of every buffer, in the order given, in one short
// transaction (a savepoint when one is already open). Before the write it
// asks `resolve` (none: Yes) about each field that both this screen and
// another user changed, to different values, in a row this save writes; a
// field only
// the other user changed keeps the other user's value without a question
// and is never written. Inside the transaction it first serialises the
// writers of every check's table and value, then runs `checks` in order:
// the first that refuses throws CheckRefused. (They also run once before
// the questions, so a save refused anyway asks nothing.) `alsoWrite`, when given, runs
// inside the same transaction after the buffers are written (for the tables
// a screen writes directly). Either everything is stored or nothing is: on
// failure a DataError is thrown, the database is unchanged and the buffers
// keep every pending change. On success the buffers hold the stored rows
// as their old values. A save whose connection to the server was lost
// before its commit runs again whole, once, on the connection opened again
// (outside an enclosing transaction only); DataError::Unreachable when the
// server stays away. Returns, for each buffer in the order given, the rows
// the save wrote (inserted, changed or marked); a row left as another user
// stored it, by a No to the question, is not among them.
QList<qint64> saveBuffers(Database& db, const QList<TableBuffer*>& buffers, const ConflictResolver& resolve,
                          const std::function<void()>& alsoWrite = {}, const QList<LockedCheck>& checks = {});

// The moments of a save a test can act at, on the saving thread.
enum class SaveStep {
  BeforeLock,  // the screen's own checks passed; no transaction or lock taken yet
  AfterChecks, // the locked checks passed; nothing written yet
};

// Test-only: called at each step of every save when set; never set in the
// program. A race test lets a second connection save at that moment.
extern std::function<void(SaveStep)> saveStepHook;

} // namespace data
