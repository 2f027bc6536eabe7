/*
 * Vets a single value by its field's type, either returning with nothing changed or throwing
 * through refuse(). Only the decimal check depends on the engine: it counts digits in the value's
 * text and lets isStoredWhole() excuse long whole numbers.
 */
#include "data/value_limits.h"

#include "common/decimal.h"

#include <QDate>
#include <QDateTime>

#include <limits>

namespace data {

namespace {

[[noreturn]] void refuse(const QString& table, const Field& field, const QString& why, const QString& value) {
  throw DataError(DataError::Kind::BadValue, QStringLiteral("ค่าในช่อง %1 ของ %2 %3").arg(field.name, table, why), value);
}

// Digits from the first non-zero one to the last non-zero one: what a
// binary float must carry for the value to come back exactly.
int significantDigits(const QString& text) {
  // Positions count digits only, skipping sign and point: "0.01050" has its first non-zero digit
  // at 2 and its last at 4, giving 3.
  int first = -1, last = -1, n = 0;
  for (const QChar c : text) {
    if (!c.isDigit())
      continue;
    if (c != '0') {
      if (first < 0)
        first = n;
      last = n;
    }
    ++n;
  }
  // Zero has no non-zero digit and counts as 0, so it always passes the limit.
  return first < 0 ? 0 : last - first + 1;
}

} // namespace

bool isStoredWhole(const common::Decimal& value) {
  // Normalized first, so that 5.00 is judged as the whole number 5.
  const common::Decimal n = value.normalized();
  return n.scale() == 0 && n >= common::Decimal(std::numeric_limits<qint64>::min()) &&
         n <= common::Decimal(std::numeric_limits<qint64>::max());
}

void checkStorable(Engine engine, const QString& table, const Field& field, const QVariant& value) {
  switch (field.type) {
  case FieldType::Decimal: {
    const common::Decimal d = value.value<common::Decimal>();
    const QString text = d.toString();
    // On SQLite 12345678901234.56 (16 digits) is refused, while 1234567890123456 passes as a
    // 64-bit integer.
    if (engine == Engine::Sqlite && significantDigits(text) > SqliteExactDigits && !isStoredWhole(d))
      refuse(table, field,
             QStringLiteral("มีตัวเลขเกิน %1 หลัก ซึ่งฐานข้อมูลเก็บได้ไม่ตรงค่า").arg(SqliteExactDigits), text);
    return;
  }
  case FieldType::Date:
  case FieldType::DateTime: {
    const QDate d = field.type == FieldType::Date ? value.toDate() : value.toDateTime().date();
    // An invalid date, which is how an empty one arrives, passes unchecked.
    if (d.isValid() && (d.year() < 1 || d.year() > 9999))
      refuse(table, field, QStringLiteral("เป็นวันที่นอกช่วงปี ค.ศ. 1 ถึง 9999"), d.toString(Qt::ISODate));
    return;
  }
  case FieldType::Text:
  case FieldType::Memo:
    if (value.toString().contains(QChar(0)))
      refuse(table, field, QStringLiteral("มีอักขระรหัสศูนย์ ซึ่งเก็บไม่ได้"), QString());
    return;
  case FieldType::Integer:
  case FieldType::Logical:
    return;
  }
}

} // namespace data
