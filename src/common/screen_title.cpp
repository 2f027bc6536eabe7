/*
 * Joins the trimmed task, the place unless it is blank, and the labelled machine date, two blanks
 * apart.
 */
#include "common/screen_title.h"

#include "common/thai_calendar.h"

namespace common {

QString screenTitle(const QString& task, const QString& place, const QDate& machineDate) {
  QStringList parts{task.trimmed()};
  if (!place.trimmed().isEmpty())
    parts << place.trimmed();
  parts << QStringLiteral("วันที่เครื่อง") << datethai(machineDate);
  return parts.join(QStringLiteral("  "));
}

} // namespace common
