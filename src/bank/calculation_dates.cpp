/*
 * Adds the missing marker rows of one kind to loan_date, built from the contracts in loan_rec, and
 * then levels the rate columns of the whole table. The existing rows are read first to see which
 * contracts already have the marker, so a repeated call appends nothing new for them. Reading,
 * appending and levelling share one exclusive use, which is committed at the end.
 */
#include "bank/calculation_dates.h"

#include "data/schema.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/table_rows.h"

#include <QSet>

namespace bank {

qint64 appendMarkerRows(data::Database& db, int kind, const QDate& date) {
  // The range check also guards labels[kind - 7] below, where 7 to 9 become 0 to 2.
  if (kind < 7 || kind > 9 || !date.isValid())
    throw data::DataError(data::DataError::Kind::BadValue, QStringLiteral("วันที่คำนวณไม่ถูกต้อง"));
  static const QStringList labels{QStringLiteral("วันที่คำนวณ"), QStringLiteral("ประมวลผลสิ้นเดือน"),
                                  QStringLiteral("ประมวลผลสิ้นงวด")};
  const QDate monthEnd(date.year(), date.month(), date.daysInMonth());
  const data::TableSchema& target = data::tableSchema(QStringLiteral("loan_date"));
  data::ExclusiveUse use(db, {QStringLiteral("loan_date")});
  const exchange::TableRows stored =
      exchange::readRows(db, QStringLiteral("loan_date"), {QStringLiteral("mindex"), QStringLiteral("tps")});
  QSet<QString> has;
  for (int i = 0; i < stored.size(); ++i)
    if (stored.values[size_t(i)][1].toLongLong() == kind)
      has.insert(stored.text(i, 0));
  std::vector<exchange::RowImage> rows;
  for (const data::Record& c : data::Table(db, QStringLiteral("loan_rec")).select()) {
    const QString mindex = c.text(QStringLiteral("mindex"));
    if (has.contains(mindex))
      continue;
    // Contracts handled in this call count too, so a mindex repeated in loan_rec gets one marker.
    has.insert(mindex);
    exchange::RowImage row(target);
    // Copies the fields that both tables name alike. The marker's own date, tps and rcpno must be
    // set afterwards, or the contract's values could replace them.
    for (int i = 0; i < target.fields.size(); ++i)
      if (c.schema().indexOf(target.fields[i].name) >= 0)
        row.set(i, c.value(target.fields[i].name));
    row.set(QStringLiteral("date"), kind == 7 ? date : monthEnd);
    row.set(QStringLiteral("tps"), qint64(kind));
    row.set(QStringLiteral("rcpno"), labels[kind - 7]);
    rows.push_back(std::move(row));
  }
  const qint64 appended = exchange::appendImages(db, target, rows);
  // Read again after the append so that the new rows get their rates levelled as well.
  const exchange::TableRows all = exchange::readRows(
      db, QStringLiteral("loan_date"), {QStringLiteral("rate"), QStringLiteral("rate_s"), QStringLiteral("rate_n")});
  exchange::RowPatch rates(db, QStringLiteral("loan_date"), {QStringLiteral("rate_s"), QStringLiteral("rate_n")});
  for (int i = 0; i < all.size(); ++i) {
    const QVariantList& v = all.values[size_t(i)];
    rates.setChanged(all.rownos[size_t(i)], {v[0], v[0]}, {v[1], v[2]});
  }
  (void)rates.apply();
  use.commit();
  return appended;
}

} // namespace bank
