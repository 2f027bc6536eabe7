/*
 * Builds a condition's record number from office, Buddhist year and month, and counts a contract's
 * conditions and distinct order numbers through one shared query on loan_cnd.
 */
#include "conditions/condition_numbers.h"

#include "common/thai_calendar.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/table.h"

#include <QSet>

namespace conditions {

namespace {

QList<data::Record> conditionsOf(data::Database& db, const QString& mindex) {
  const QString key = mindex.trimmed();
  // A blank key ends here without a query, so rows stored without a contract are not counted as
  // one contract's.
  if (key.isEmpty())
    return {};
  return data::Table(db, QStringLiteral("loan_cnd")).select(QStringLiteral("mindex = ?"), {key});
}

} // namespace

QString recordNumberPrefix(const QString& gcode, const QDate& today) {
  // Each arg() fills only its own literal, so the office code is never searched for place markers.
  // Year 2567 gives "67".
  return gcode.trimmed() + QStringLiteral("%1").arg(common::tyear(today) % 100, 2, 10, QLatin1Char('0')) +
         QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('/');
}

QString nextRecordNumber(data::Database& db, const QString& gcode, const QDate& today) {
  return data::nextNumber(db, data::tableSchema(QStringLiteral("loan_cnd")), QStringLiteral("rid"),
                          recordNumberPrefix(gcode, today), 5);
}

int conditionCount(data::Database& db, const QString& mindex) { return int(conditionsOf(db, mindex).size()); }

int orderCount(data::Database& db, const QString& mindex) {
  // The set drops repeats: order numbers "A", "A" and "" count as 2.
  QSet<QString> orders;
  for (const data::Record& r : conditionsOf(db, mindex))
    orders.insert(r.text(QStringLiteral("cmdno")));
  return int(orders.size());
}

} // namespace conditions
