/*
 * Turns dates into Thai and fiscal-calendar values and back from typed text, and counts working
 * days by arithmetic instead of stepping through them. datethai and shdate build on the month-name
 * and year functions, which turn invalid dates away before a month indexes a name table. dowdate
 * subtracts two workingDaysBefore counts, nthWorkingDay computes forward from its start, and ddate
 * writes that day through dateText.
 */
#include "common/thai_calendar.h"

#include <QRegularExpression>

#include <QLocale>

#include <algorithm>
#include <array>

namespace common {

namespace {

constexpr int BuddhistEraOffset = 543;

constexpr std::array<const char16_t*, 12> FullMonthNames = {
    u"มกราคม", u"กุมภาพันธ์", u"มีนาคม", u"เมษายน", u"พฤษภาคม", u"มิถุนายน",
    u"กรกฎาคม", u"สิงหาคม", u"กันยายน", u"ตุลาคม", u"พฤศจิกายน", u"ธันวาคม"};

constexpr std::array<const char16_t*, 12> ShortMonthNames = {
    u"ม.ค.", u"ก.พ.", u"มี.ค.", u"เม.ย.", u"พ.ค.", u"มิ.ย.",
    u"ก.ค.", u"ส.ค.", u"ก.ย.", u"ต.ค.", u"พ.ย.", u"ธ.ค."};

qint64 floorDiv(qint64 a, qint64 b) {
  // Plain division rounds toward zero; one is taken off when there is a remainder and the signs
  // differ, so floorDiv(-1, 7) is -1, not 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Working days among the Julian days before jd, counted from Julian day 0,
// which is a Monday; negative for jd below 0. Differences of two values
// count the working days between them.
qint64 workingDaysBefore(qint64 jd) {
  const qint64 weeks = floorDiv(jd, 7);
  const qint64 intoWeek = jd - weeks * 7;
  // At most five days of the started week count: Julian day 13, a Sunday, gives 1 * 5 + min(6, 5)
  // = 10.
  return weeks * 5 + std::min<qint64>(intoWeek, 5);
}

} // namespace

QString datethai(const QDate& date) {
  if (!date.isValid())
    return {};
  return QStringLiteral("%1 %2 %3").arg(date.day()).arg(tmonth(date)).arg(tyear(date));
}

QString tmonth(const QDate& date) {
  if (!date.isValid())
    return {};
  return QString::fromUtf16(FullMonthNames[date.month() - 1]);
}

QString smonth(const QDate& date) {
  if (!date.isValid())
    return {};
  return QString::fromUtf16(ShortMonthNames[date.month() - 1]);
}

QString shdate(const QDate& date) {
  if (!date.isValid())
    return {};
  // The % operator keeps the sign of its left side; adding 100 keeps the result within 0 to 99
  // even for a negative Buddhist year.
  const int yearDigits = ((tyear(date) % 100) + 100) % 100;
  return QStringLiteral("%1 %2 %3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(smonth(date))
      .arg(yearDigits, 2, 10, QLatin1Char('0'));
}

int tyear(const QDate& date) {
  return date.isValid() ? date.year() + BuddhistEraOffset : 0;
}

int byear(const QDate& date) {
  if (!date.isValid())
    return 0;
  return date.month() >= 10 ? date.year() + 1 : date.year();
}

int bmonth(const QDate& date) {
  if (!date.isValid())
    return 0;
  // October gives 10 - 9 = 1, January 1 + 3 = 4 and September 9 + 3 = 12.
  return date.month() >= 10 ? date.month() - 9 : date.month() + 3;
}

qint64 dowdate(const QDate& start, const QDate& end) {
  if (!start.isValid() || !end.isValid() || end < start)
    return 0;
  // The added day takes end into the count: Friday to Monday, as Julian days 4 to 7, gives 6 - 4 =
  // 2.
  return workingDaysBefore(end.toJulianDay() + 1) - workingDaysBefore(start.toJulianDay());
}

QDate nthWorkingDay(const QDate& start, int n) {
  if (!start.isValid() || n < 1)
    return {};
  const int startDay = start.dayOfWeek();
  // A weekend start counts from the Monday after it.
  const QDate first = startDay >= Qt::Saturday ? start.addDays(8 - startDay) : start;
  if (!first.isValid())
    return {};
  const qint64 further = qint64(n) - 1;
  const qint64 weeks = further / 5;
  const qint64 rest = further % 5;
  // A Thursday with n 3 leaves rest 2; 4 + 2 passes Friday, so two more days are added and the
  // result is Monday.
  const bool crossesWeekend = first.dayOfWeek() + rest > Qt::Friday;
  return first.addDays(weeks * 7 + rest + (crossesWeekend ? 2 : 0));
}

QString typedDate(const QDate& date) {
  if (!date.isValid())
    return {};
  return QStringLiteral("%1/%2/%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.year() + 543);
}

QDate parseTypedDate(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
  const auto m = pattern.match(text);
  if (!m.hasMatch())
    return {};
  int year = m.captured(3).toInt();
  if (year >= 2400)
    year -= 543;
  // The pattern checks only the shape; for "31/02/2569" the year becomes 2026 and QDate yields an
  // invalid date, as February has no such day.
  return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString dateText(const QDate& date, DateFormat format) {
  if (!date.isValid())
    return {};
  switch (format) {
  case DateFormat::DayMonthYear:
    return date.toString(QStringLiteral("dd/MM/yyyy"));
  case DateFormat::Long:
    return QLocale::system().toString(date, QLocale::LongFormat);
  }
  return {};
}

QString ddate(const QDate& start, int n, DateFormat format) {
  return dateText(nthWorkingDay(start, n), format);
}

} // namespace common
