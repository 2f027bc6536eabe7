#include "data/numbering.h"

#include "data/database.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QSqlQuery>

#include <functional>

namespace data {

namespace {

// The highest serial among the stored values of `field` that begin with
// `series`; `serialOf` gives a value's serial text (empty: not of the series).
qint64 highestSerial(Database& db, const TableSchema& schema, const QString& field, const QString& series, int digits,
                     const std::function<QString(const QString&)>& serialOf) {
  const Field* f = schema.field(field);
  if (!f)
    throw DataError(DataError::Kind::Failed, QStringLiteral("ไม่มีช่อง %1 ในตาราง %2").arg(field, schema.name));
  const Table::Bound inSeries = Table(db, schema).beginsWith(f->name, series);
  QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(quoted(f->name), schema.name, inSeries.where),
                        inSeries.params);
  qint64 highest = 0;
  while (q.next()) {
    const QString serial = serialOf(q.value(0).toString().trimmed());
    if (serial.size() != digits)
      continue;
    bool ok = false;
    const qint64 n = serial.toLongLong(&ok);
    // Compared as a number, so "00010" beats "0009x" or a row that sorts last as text.
    if (ok && n > highest && !serial.contains(QLatin1Char('-')) && !serial.contains(QLatin1Char('+')))
      highest = n;
  }
  return highest;
}

QString withSerial(const QString& head, qint64 highest, int digits, const QString& series) {
  const QString serial = QString::number(highest + 1).rightJustified(digits, QLatin1Char('0'));
  if (serial.size() > digits)
    throw DataError(DataError::Kind::Failed, QStringLiteral("เลขที่ชุด %1 เต็มแล้ว").arg(series));
  return head + serial;
}

} // namespace

QString nextNumber(Database& db, const TableSchema& schema, const QString& field, const QString& prefix, int digits) {
  const qint64 highest = highestSerial(db, schema, field, prefix, digits, [&prefix, digits](const QString& number) {
    return number.size() == prefix.size() + digits ? number.mid(prefix.size()) : QString();
  });
  return withSerial(prefix, highest, digits, prefix);
}

QString nextRunningNumber(Database& db, const TableSchema& schema, const QString& field, const QString& series,
                          const QString& head, int digits) {
  const qint64 highest = highestSerial(db, schema, field, series, digits, [](const QString& number) {
    const int slash = number.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : number.mid(slash + 1);
  });
  return withSerial(head, highest, digits, series.isEmpty() ? head : series);
}

LockedCheck numberDrawnAtSave(Database& db, const TableSchema& schema, const QString& field, const QString& series,
                              const QString& proposed, std::function<QString()> next,
                              std::function<void(const QString&)> take) {
  const auto draw = [&db, &schema, field, proposed, next = std::move(next), take = std::move(take)] {
    // Outside the transaction (the look before the questions) nothing is locked.
    const bool locked = db.transactionDepth() > 0;
    const auto stored = [&](const QString& number) {
      if (locked)
        lockWriters(db, {{schema.name, number}});
      return Table(db, schema).count(quoted(field) + QStringLiteral(" = ?"), {number}) > 0;
    };
    QString number = proposed;
    while (stored(number))
      number = next();
    if (number != proposed && take)
      take(number);
    return false;
  };
  // A separator no record number holds keeps the series apart from its numbers.
  return LockedCheck{schema.name, QStringLiteral("series") + QChar(0x1e) + series, draw, {}, {}};
}

} // namespace data
