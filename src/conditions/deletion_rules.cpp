/*
 * Decides from a contract's receipts and fiscal year whether its condition may still be deleted.
 */
#include "conditions/deletion_rules.h"

#include "data/table.h"

namespace conditions {

QDate closeDate(const QDate& rentdate) {
  if (!rentdate.isValid())
    return {};
  // 30 September 2023 closes that same day; 1 October 2023 closes on 30 September 2024.
  return QDate(rentdate.year() + (rentdate.month() >= 10 ? 1 : 0), 9, 30);
}

std::optional<QString> deletionRefusal(data::Database& db, const QString& mindex, const QDate& rentdate,
                                       const QDate& today) {
  if (data::Table(db, QStringLiteral("loan_rcp")).count(QStringLiteral("mindex = ?"), {mindex.trimmed()}) > 0)
    return PaidContract;
  // Must precede the comparison below: an invalid close date sorts before every real day and would
  // report a closed year.
  if (!rentdate.isValid())
    return NoContractDate;
  if (today > closeDate(rentdate))
    return ClosedYear;
  return std::nullopt;
}

} // namespace conditions
