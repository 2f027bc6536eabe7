/*
 * Fills the records of adjustment documents, stamps their contracts and works out the principal
 * still owed. fillDocumentRow and stampContract change only the record passed in, so storing it is
 * left to the caller. principalLeft works from the stored rows, so a newly filled document counts
 * there only once it has been saved.
 */
#include "adjustments/adjustment_document.h"

#include "data/table.h"
#include "receipts/receipt_numbers.h"
#include "receipts/receipt_row.h"

namespace adjustments {

QString proposedLabel(const QString& rentno) { return QStringLiteral("ปน.ศาล") + rentno.trimmed(); }

QString nextAdjustmentNumber(data::Database& db, const QString& gcode, const QDate& today) {
  return receipts::nextRecordNumber(db, gcode, today, receipts::RecordKind::Adjustment);
}

void fillDocumentRow(data::Record& row, const NewDocument& d) {
  const receipts::ReceiptKeys keys = receipts::receiptKeys(d.gcode, d.rentno, d.mindex, d.date, 0, d.rcpno);
  // The charge stays out of payment: pay 1,000, int 50 and charge 20 store a payment of 1,050.
  const QList<QPair<const char*, QVariant>> values{
      {"rid", d.rid.trimmed()},
      {"mdate", d.mdate},
      {"projname", d.projname},
      {"projcode", d.projcode},
      {"pv_code", d.gcode.trimmed()},
      {"rentno", d.rentno},
      {"prentno", keys.prentno},
      {"mindex", d.mindex.trimmed()},
      {"mindex1", keys.mindex1},
      {"item", qint64(0)},
      {"rcpno", d.rcpno},
      {"date", d.date},
      {"pay", QVariant::fromValue(d.pay)},
      {"int", QVariant::fromValue(d.intr)},
      {"charge", QVariant::fromValue(d.charge)},
      {"payment", QVariant::fromValue(d.pay + d.intr)},
      {"pcapital", QVariant::fromValue(d.pcapital)},
      {"pint_1", QVariant::fromValue(d.pint_1)},
      {"pint_2", QVariant::fromValue(d.pint_2)},
      {"rate_s", QVariant::fromValue(d.rate)},
      {"rate", QVariant::fromValue(d.rate)},
      {"rate_n", QVariant::fromValue(d.rate_n)},
      {"rate_c", QVariant::fromValue(d.rate_c)},
      {"rate_nc", QVariant::fromValue(d.rate_nc)},
      {"s_flag", qint64(1)}};
  for (const auto& v : values)
    row.setValue(QString::fromLatin1(v.first), v.second);
}

// Overwrites the previous stamp, so the contract carries only the parts of the document stamped
// last.
void stampContract(data::Record& contract, AdjustmentKind kind, const NewDocument& d, const QDateTime& when,
                   const QString& userId, const QString& userName) {
  contract.setValue(QStringLiteral("tran_stu"), qint64(kind));
  contract.setValue(QStringLiteral("tran_capital"), QVariant::fromValue(d.pay));
  contract.setValue(QStringLiteral("tran_int"), QVariant::fromValue(d.intr));
  contract.setValue(QStringLiteral("tran_charge"), QVariant::fromValue(d.charge));
  contract.setValue(QStringLiteral("date_e"), when);
  contract.setValue(QStringLiteral("cuserid"), userId);
  contract.setValue(QStringLiteral("cname"), userName);
}

Decimal principalLeft(data::Database& db, const QString& mindex, const Decimal& principle, const QDate& date,
                      const QString& field) {
  // A loan of 50,000 with rows of 10,000 and -2,000 up to the date leaves 42,000.
  Decimal left = principle;
  if (!date.isValid())
    return left;
  // The key is trimmed as fillDocumentRow trims it when storing, so padding in the caller's value
  // does not hide rows. Rows without a date are not counted.
  for (const data::Record& r : data::Table(db, QStringLiteral("loan_rcp"))
                                   .select(QStringLiteral("mindex = ? AND date IS NOT NULL AND date <= ?"),
                                           {mindex.trimmed(), date}))
    left -= r.value(field).value<Decimal>();
  return left;
}

} // namespace adjustments
