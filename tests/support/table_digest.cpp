/*
 * Reduces a table to one SHA-256 value in hex by turning each selected row into text and feeding
 * the rows to the hash in the order select() returns them.
 */
#include "support/table_digest.h"

#include "common/decimal.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>

namespace support {

QByteArray tableDigest(data::Database& db, const QString& table, data::Marks marks) {
  const data::Table t(db, table);
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const data::Record& r : t.select({}, {}, {}, marks)) {
    QString row = r.isMarked() ? QStringLiteral("*") : QString();
    for (int i = 0; i < t.schema().fields.size(); ++i) {
      const QVariant v = r.value(i);
      switch (t.schema().fields[i].type) {
      case data::FieldType::Decimal:
        row += v.value<common::Decimal>().normalized().toString();
        break;
      case data::FieldType::Date:
        row += v.toDate().toString(Qt::ISODate);
        break;
      case data::FieldType::DateTime:
        row += v.toDateTime().toString(Qt::ISODate);
        break;
      default:
        row += v.toString();
        break;
      }
      // The separator closes each field, so that "ab", "c" and "a", "bc" give different text. The
      // one after the row does the same between rows.
      row += QChar(0x1f);
    }
    hash.addData(row.toUtf8());
    hash.addData(QByteArrayView("\x1e"));
  }
  return hash.result().toHex();
}

} // namespace support
