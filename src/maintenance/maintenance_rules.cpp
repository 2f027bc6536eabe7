/*
 * Small rules on fiscal years, row keys and cancelling that keep no state; only cancelRefusal
 * reads the database.
 */
#include "maintenance/maintenance_rules.h"

#include "common/thai_calendar.h"
#include "data/table.h"

namespace maintenance {

// "2569" gives 2026. Text that is no number, and any year up to 543, gives 0, which inBudgetYear
// treats as no match.
int budgetYear(const QString& refYear) {
  bool ok = false;
  const int year = refYear.trimmed().toInt(&ok);
  return ok && year > 543 ? year - 543 : 0;
}

bool inBudgetYear(const QDate& loandate, const QString& refYear) {
  const int year = budgetYear(refYear);
  return loandate.isValid() && year != 0 && common::byear(loandate) == year;
}

QString itemSuffix(qint64 item) {
  const QString digits = QStringLiteral("00") + QString::number(item);
  return digits.right(2);
}

QString rowKey(const QString& rid, qint64 item) { return rid.trimmed() + itemSuffix(item); }

QString paidRefusal(bool deleting) {
  return deleting ? QStringLiteral("สัญญานี้ลบไม่ได้  สัญญานี้มีการชำระหนี้แล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาป้อน")
                  : QStringLiteral("สัญญานี้ยกเลิกไม่ได้  สัญญานี้มีการชำระหนี้แล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาป้อน");
}

// The order decides the message: an empty key first, then receipts, then the month.
// ContractEdit::cancelGuard relies on an empty key always being refused.
std::optional<QString> cancelRefusal(data::Database& db, const data::Record& contract, const QDate& today,
                                     bool deleting) {
  const QString paid = paidRefusal(deleting);
  const QString closed = deleting
      ? QStringLiteral("สัญญานี้ลบไม่ได้  สัญญานี้สรุปเข้าบัญชีแล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาป้อน")
      : QStringLiteral("สัญญานี้ยกเลิกไม่ได้  สัญญานี้สรุปเข้าบัญชีแล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาตรวจสอบ");
  const QString key = contract.text(QStringLiteral("mindex"));
  if (key.isEmpty())
    return closed;
  if (data::Table(db, QStringLiteral("loan_rcp")).count(QStringLiteral("mindex = ?"), {key}) > 0)
    return paid;
  const QDate month = contract.date(QStringLiteral("trnf_date"));
  if (!month.isValid())
    return closed;
  // Starting from day 1 avoids month-length trouble: 15 February 2026 becomes 1 February, then 1
  // March, then 28 February. On 28 February the contract may still go; on 1 March it is refused.
  const QDate last = QDate(month.year(), month.month(), 1).addMonths(1).addDays(-1);
  if (today > last)
    return closed;
  return std::nullopt;
}

} // namespace maintenance
