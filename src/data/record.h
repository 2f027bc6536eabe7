#pragma once

#include "common/decimal.h"
#include "data/schema.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace data {

// Brings a value into the canonical form of its field: Text trimmed and cut
// to the field's width in code points, Decimal at exactly the field's
// decimals, Integer as qint64 (a Decimal taken only when it is a whole
// number of the 64-bit range), Logical as bool, Date/DateTime as QDate /
// QDateTime to the second (null when empty). Accepts the engine's own
// representations (text, numbers) as well. Throws DataError::BadValue when
// a number has more decimals than the field (nothing is rounded here) or
// more whole digits than the field can hold, or text cannot be read as the
// field's type.
[[nodiscard]] QVariant normalize(const Field& field, const QVariant& value);

// The value a field holds when nothing was written to it.
[[nodiscard]] QVariant emptyValue(const Field& field);

// Whether two canonical values of one field are the same stored value.
[[nodiscard]] bool sameValue(const Field& field, const QVariant& a, const QVariant& b);

// Tolerant readers for values of free queries, whose columns carry no
// declaration: numbers arrive as text or integers, dates as text or QDate.
// An empty or NULL value reads as zero / the null date.
[[nodiscard]] common::Decimal asDecimal(const QVariant& value);
[[nodiscard]] QDate asDate(const QVariant& value);
[[nodiscard]] QDateTime asDateTime(const QVariant& value);

// One row of a declared table, every field in canonical form.
class Record {
public:
  explicit Record(const TableSchema& schema);

  [[nodiscard]] const TableSchema& schema() const { return *m_schema; }
  [[nodiscard]] qint64 rowno() const { return m_rowno; }   // 0 for a row not yet stored
  [[nodiscard]] bool isMarked() const { return m_marked; }

  // Field access by name (case-insensitive) or position; an unknown name
  // throws DataError.
  [[nodiscard]] QVariant value(const QString& field) const;
  [[nodiscard]] const QVariant& value(int index) const { return m_values[index]; }
  [[nodiscard]] QString text(const QString& field) const;
  [[nodiscard]] common::Decimal decimal(const QString& field) const;
  [[nodiscard]] qint64 integer(const QString& field) const;
  [[nodiscard]] bool logical(const QString& field) const;
  [[nodiscard]] QDate date(const QString& field) const;
  [[nodiscard]] QDateTime dateTime(const QString& field) const;

  // Stores the normalized value (see normalize()).
  void setValue(const QString& field, const QVariant& value);
  void setValue(int index, const QVariant& value);

  void setRowno(qint64 rowno) { m_rowno = rowno; }
  void setMarked(bool marked) { m_marked = marked; }

  // A field whose stored value could not be read: it holds its empty
  // value, and `problem` names the table, the row and the field. Writing the
  // record is refused (see refuseUnreadable()) until the field is given a
  // new value with setValue().
  void setUnreadable(int index, const QString& problem);
  // The problems of the fields that could not be read, in field order.
  [[nodiscard]] QStringList unreadable() const;
  // Throws DataError::BadValue with the first problem, if there is one.
  void refuseUnreadable() const;

private:
  [[nodiscard]] int position(const QString& field) const;
  const TableSchema* m_schema;
  QVariantList m_values;
  QMap<int, QString> m_unreadable;
  qint64 m_rowno = 0;
  bool m_marked = false;
};

} // namespace data
