#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

enum class FieldType {
  Text,      // trimmed text of at most `width` code points
  Memo,      // unlimited text
  Decimal,   // common::Decimal with `width` digits in all and `decimals` after the point
  Integer,   // 64-bit whole number
  Logical,   // true/false, stored as 0/1
  Date,      // QDate; an empty date is stored as NULL
  DateTime,  // QDateTime to the second; an empty one is stored as NULL
};

struct Field {
  QString name;
  FieldType type = FieldType::Text;
  int width = 0;
  int decimals = 0;
};

// A named index tag over one or more fields. A unique tag refuses a second
// unmarked row with the same key; marked rows do not count.
struct Index {
  QString tag;
  QStringList fields;
  bool unique = false;
};

// One table's declaration: every field with its type, width and decimals.
// Every stored table also carries the hidden `_rowno` (stored order) and
// `_deleted` (deletion mark) columns; they are not listed here.
struct TableSchema {
  QString name;
  QList<Field> fields;
  QList<Index> indexes;
  bool sessionPrivate = false; // a per-session work table (temporary table)
  // Written in whole batches far more than it is searched: no index at all,
  // on PostgreSQL not even on the row number (SQLite's is the row itself).
  bool appendOnly = false;

  // Position of a field by name, compared case-insensitively; -1 if absent.
  [[nodiscard]] int indexOf(const QString& field) const;
  [[nodiscard]] const Field* field(const QString& name) const;
  [[nodiscard]] QStringList fieldNames() const;
  // The physical table that holds every row, marked ones included; the
  // table's own name is a view of its unmarked rows.
  [[nodiscard]] QString storageName() const { return storageNameOf(name); }
  [[nodiscard]] static QString storageNameOf(const QString& table) { return table + QStringLiteral("__all"); }
};

// Builders for declarations: text("gcode", 4), number("amount", 12, 2) …
[[nodiscard]] Field text(const QString& name, int width);
[[nodiscard]] Field memo(const QString& name);
[[nodiscard]] Field number(const QString& name, int width, int decimals);
[[nodiscard]] Field integer(const QString& name);
[[nodiscard]] Field logical(const QString& name);
[[nodiscard]] Field date(const QString& name);
[[nodiscard]] Field dateTime(const QString& name);

// Every table of the database, in creation order; each table's declaration
// lives in its own file under schema/.
[[nodiscard]] const QList<TableSchema>& allTables();
// The declaration of one table; throws DataError for an unknown name.
[[nodiscard]] const TableSchema& tableSchema(const QString& name);

// Bump when a declaration changes so that start-up upgrades the database.
constexpr int SchemaVersion = 1;

} // namespace data
