/*
 * Looks up tables and fields by name and builds the Field entries that table declarations are made
 * of. Lookups return references or pointers into the declarations themselves, not copies.
 */
#include "data/schema.h"

#include "data/database.h"

namespace data {

int TableSchema::indexOf(const QString& name) const {
  // Names are mostly given as declared: the exact comparison is far cheaper.
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].name == name)
      return i;
  // This pass runs only after no exact match was found, so an exact name wins over an earlier one
  // that differs in case.
  for (int i = 0; i < fields.size(); ++i)
    if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

const Field* TableSchema::field(const QString& name) const {
  const int i = indexOf(name);
  // The pointer leads into this schema's own list and is valid only while that list exists
  // unchanged.
  return i < 0 ? nullptr : &fields[i];
}

QStringList TableSchema::fieldNames() const {
  QStringList names;
  for (const Field& f : fields)
    names << f.name;
  return names;
}

Field text(const QString& name, int width) { return {name, FieldType::Text, width, 0}; }
Field memo(const QString& name) { return {name, FieldType::Memo, 0, 0}; }
Field number(const QString& name, int width, int decimals) { return {name, FieldType::Decimal, width, decimals}; }
Field integer(const QString& name) { return {name, FieldType::Integer, 0, 0}; }
Field logical(const QString& name) { return {name, FieldType::Logical, 0, 0}; }
Field date(const QString& name) { return {name, FieldType::Date, 0, 0}; }
Field dateTime(const QString& name) { return {name, FieldType::DateTime, 0, 0}; }

const TableSchema& tableSchema(const QString& name) {
  for (const TableSchema& t : allTables())
    if (t.name.compare(name, Qt::CaseInsensitive) == 0)
      return t;
  throw DataError(DataError::Kind::Failed, QStringLiteral("ไม่รู้จักตาราง %1").arg(name));
}

} // namespace data
