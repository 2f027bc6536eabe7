/*
 * Builds the joined keys of a receipt row and divides a principal payment; rekeyReceipt takes the
 * key parts from the row itself and passes them through receiptKeys, so a stored row follows the
 * same rules.
 */
#include "receipts/receipt_row.h"

namespace receipts {

ReceiptKeys receiptKeys(const QString& pvCode, const QString& rentno, const QString& mindex, const QDate& date, int item,
                        const QString& rcpno) {
  const QString key = mindex.trimmed();
  const QString day = date.toString(QStringLiteral("yyyyMMdd"));
  // With mindex "C5", 2 March 2024, item 104 and rcpno "9", the last three keys are "C520240302",
  // "C504" and "C5202403029".
  return {pvCode.trimmed() + rentno.trimmed(), key + day,
          key + QStringLiteral("%1").arg(item % 100, 2, 10, QLatin1Char('0')), key + day + rcpno.trimmed()};
}

void rekeyReceipt(data::Record& receipt) {
  // The office code and contract number are left blank because prentno is not written back here.
  const ReceiptKeys keys =
      receiptKeys(QString(), QString(), receipt.text(QStringLiteral("mindex")), receipt.date(QStringLiteral("date")),
                  int(receipt.integer(QStringLiteral("item"))), receipt.text(QStringLiteral("rcpno")));
  receipt.setValue(QStringLiteral("mindex1"), keys.mindex1);
  receipt.setValue(QStringLiteral("mindex_1"), keys.mindex_1);
  receipt.setValue(QStringLiteral("mindex_2"), keys.mindex_2);
}

PrincipalParts principalParts(const common::Decimal& paid, const common::Decimal& unpaid,
                              const common::Decimal& remaining) {
  const common::Decimal due = unpaid < common::Decimal() ? common::Decimal() : unpaid;
  PrincipalParts p;
  // Paying 500 against 300 due gives 300 and 200; paying 200 gives 200 and leaves beyondUnpaid at
  // its default.
  if (paid >= due) {
    p.againstUnpaid = due;
    p.beyondUnpaid = paid - due;
  } else {
    p.againstUnpaid = paid;
  }
  p.balanceAfter = remaining - paid;
  return p;
}

} // namespace receipts
