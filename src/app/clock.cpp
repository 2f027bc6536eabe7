/*
 * Builds two display texts from the values passed in, reading neither the system clock nor any
 * settings.
 */
#include "app/clock.h"

namespace app {

QString clockText(const QTime& time, int timeformat) {
  const QString written = time.toString(QStringLiteral("HH:mm:ss"));
  // 13:05:09 becomes 1:05:09, while 12:30:00 and 00:15:00 stay as written.
  if (timeformat == 0 && time.hour() > 12)
    return QString::number(time.hour() - 12) + written.mid(2);
  return written;
}

QString budgetYearText(const QString& refYear) {
  const QString words = QStringLiteral("ปีงบประมาณ");
  return refYear.trimmed().isEmpty() ? words : words + QStringLiteral("    ") + refYear.trimmed();
}

} // namespace app
