#include "data/numbering.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"

#include <QSqlQuery>

namespace data {

QString nextNumber(Database& db, const TableSchema& schema, const QString& field, const QString& prefix, int digits) {
  const Field* f = schema.field(field);
  if (!f)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ไม่มีช่อง %1 ในตาราง %2").arg(field, schema.name));
  QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE substr(%1, 1, length(?)) = ?").arg(quoted(f->name), schema.name),
                        {prefix, prefix});
  qint64 highest = 0;
  while (q.next()) {
    const QString number = q.value(0).toString().trimmed();
    if (number.size() != prefix.size() + digits)
      continue;
    bool ok = false;
    const qint64 serial = number.mid(prefix.size()).toLongLong(&ok);
    // Compared as a number, so "00010" beats "0009x" or a row that sorts last as text.
    if (ok && serial > highest && !number.mid(prefix.size()).contains(QLatin1Char('-')))
      highest = serial;
  }
  const qint64 next = highest + 1;
  const QString serial = QString::number(next).rightJustified(digits, QLatin1Char('0'));
  if (serial.size() > digits)
    throw DataError(DataError::Kind::Failed, QStringLiteral("เลขที่ชุด %1 เต็มแล้ว").arg(prefix));
  return prefix + serial;
}

} // namespace data
