/*
 * Builds an adjustment row for a stored receipt: the receipt is looked up, a record number is
 * chosen, identifying fields are copied and the rest is stamped. The result carries either a row
 * or a refusal text, and the row is returned rather than stored, so a caller building several must
 * add each number to `taken` before the next call.
 */
#include "inspection/adjustment_rows.h"

#include "data/table.h"
#include "receipts/receipt_numbers.h"

namespace inspection {

namespace {

// The number after `rid` in its series: the same prefix, the serial plus one.
QString following(const QString& rid) {
  const qsizetype slash = rid.lastIndexOf(QLatin1Char('/'));
  const int serial = rid.mid(slash + 1).toInt();
  // Padding to five digits keeps the series' width: a rid ending in "/00041" gives one ending in
  // "/00042".
  return rid.left(slash + 1) + QStringLiteral("%1").arg(serial + 1, 5, 10, QLatin1Char('0'));
}

} // namespace

AdjustmentRow adjustmentRow(data::Database& db, const QString& sourceRid, AdjustmentKind kind,
                            const AdjustmentStamp& stamp, const QStringList& taken) {
  data::Table rcp(db, QStringLiteral("loan_rcp"));
  const QString key = sourceRid.trimmed();
  // A blank key skips the query, so it is refused instead of matching a receipt whose rid is
  // blank.
  const auto source = key.isEmpty() ? std::nullopt : rcp.first(QStringLiteral("\"rid\" = ?"), {key});
  if (!source)
    return {std::nullopt, QStringLiteral("ไม่พบใบเสร็จที่จะปรับปรุง กรุณาเลือกใบเสร็จในตารางก่อน")};

  QString rid = receipts::nextRecordNumber(db, stamp.gcode, stamp.now.date(), receipts::RecordKind::Adjustment);
  // Tested again after each step, so the order of `taken` does not matter: from 00007, with 00008
  // and 00007 taken, the loop stops at 00009.
  while (taken.contains(rid))
    rid = following(rid);

  data::Record row(rcp.schema());
  for (const char* f : {"mdate", "mindex", "mindex1", "item", "projcode", "projname", "prentno", "rentno", "mindex_1",
                        "pv_code", "code"})
    row.setValue(QString::fromLatin1(f), source->value(QString::fromLatin1(f)));
  row.setValue(QStringLiteral("rid"), rid);
  row.setValue(QStringLiteral("rcpno"), kind == AdjustmentKind::Payment ? QStringLiteral("ป1.ปรับปรุงรายการ")
                                                                        : QStringLiteral("ป2.ปรับปรุงรายการ"));
  // Calendar arithmetic crosses month ends: 1 March 2023 becomes 28 February 2023.
  row.setValue(QStringLiteral("date"), source->date(QStringLiteral("date")).addDays(-1));
  row.setValue(QStringLiteral("s_flag"), qint64(1));
  row.setValue(QStringLiteral("date_e"), stamp.now);
  row.setValue(QStringLiteral("cuserid"), stamp.userId);
  row.setValue(QStringLiteral("cname"), stamp.userName);
  return {row, {}};
}

} // namespace inspection
