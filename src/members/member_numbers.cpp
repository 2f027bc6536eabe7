/*
 * Builds member record numbers from the office code, two year digits, a slash and a running
 * number, and gives the year they are registered under.
 */
#include "members/member_numbers.h"

#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/numbering.h"
#include "data/schema.h"
#include "data/table.h"

#include <QRegularExpression>

namespace members {

namespace {

QString lastTwo(int year) { return QString::number(year).right(2); }

} // namespace

// For a fiscal year of 2024, 2024 + 543 = 2567 gives "67"; the other rule takes the digits from
// tyear.
QString memberYearDigits(const QDate& date, NumberRule rule) {
  return lastTwo(rule == NumberRule::FiscalYear ? common::byear(date) + 543 : common::tyear(date));
}

QString registrationYear(const QDate& date) { return QString::number(common::byear(date) + 543); }

QString nextMemberNumber(data::Database& db, const QString& gcode, const QDate& today, NumberRule rule) {
  const data::TableSchema& members = data::tableSchema(QStringLiteral("loan_cus"));
  const QString prefix = gcode + memberYearDigits(today, rule) + QStringLiteral("/");
  if (rule == NumberRule::FiscalYear)
    return data::nextNumber(db, members, QStringLiteral("rid"), prefix);

  // Accepts any two year digits, so under this rule the count runs on across years. The office
  // code is escaped to match literally.
  const QRegularExpression layout(QStringLiteral("^%1[0-9]{2}/([0-9]{5})$").arg(QRegularExpression::escape(gcode)));
  QSqlQuery q = db.exec(QStringLiteral("SELECT rid FROM loan_cus WHERE substr(rid, 1, length(?)) = ?"), {gcode, gcode});
  int highest = 0;
  while (q.next()) {
    const auto m = layout.match(q.value(0).toString().trimmed());
    if (m.hasMatch())
      highest = std::max(highest, m.captured(1).toInt());
  }
  // Five digits are the limit of the layout. Below it, a highest number of 41 gives 00042, and no
  // match at all gives 00001.
  if (highest >= 99999)
    throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("เลขที่บันทึกสมาชิก %1 เต็มแล้ว").arg(prefix));
  return prefix + QString::number(highest + 1).rightJustified(5, QLatin1Char('0'));
}

} // namespace members
