/*
 * Turns a value into the text a report prints, by way of one of three readings: date, number or
 * plain text. The chosen format decides which reading is tried, and a reading that fails leaves
 * the switch and ends in the plain text at the bottom. Thai digits are put in last, on finished
 * text, so they work the same for dates and for plain values.
 */
#include "platform/report/report_format.h"

#include "common/decimal.h"
#include "common/thai_calendar.h"
#include "common/thai_text.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace platform {

namespace {

using common::Decimal;
using common::Round;

// Decimal is compared by meta type ahead of the switch because its type id is assigned at run time
// and cannot be a case label.
QString plainText(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<Decimal>())
    return value.value<Decimal>().toString();
  switch (value.typeId()) {
  case QMetaType::QDate:
    return value.toDate().toString(Qt::ISODate);
  case QMetaType::QDateTime:
    return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  default:
    return value.toString();
  }
}

// Text may carry a time after the date: "2024-03-05 10:20" and "2024-03-05T10:20" both give 5
// March, while "2024-03-051" gives nullopt because its eleventh character is neither a space nor a
// T.
std::optional<QDate> readDate(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate)
    return value.toDate();
  if (value.typeId() == QMetaType::QDateTime)
    return value.toDateTime().date();
  const QString text = value.toString().trimmed();
  const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!date.isValid() || (text.size() > 10 && text[10] != QLatin1Char(' ') && text[10] != QLatin1Char('T')))
    return std::nullopt;
  return date;
}

std::optional<Decimal> readNumber(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<Decimal>())
    return value.value<Decimal>();
  switch (value.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
    return Decimal(value.toLongLong());
  case QMetaType::Double:
  case QMetaType::Float:
    // A driver's reading of a stored number: its 15 significant digits are
    // the stored ones.
    return Decimal::parse(QString::number(value.toDouble(), 'g', 15));
  default:
    return Decimal::parse(value.toString());
  }
}

// Shifts each ASCII digit by its distance from '0', so '7' becomes U+0E57; other characters stay.
QString thaiDigits(QString text) {
  for (QChar& c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      c = QChar(u'\u0E50' + (c.unicode() - u'0'));
  return text;
}

} // namespace

QString formatReportValue(const QVariant& value, ReportFormat format) {
  if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
    return {};
  switch (format) {
  case ReportFormat::Plain:
    break;
  case ReportFormat::LongDate:
  case ReportFormat::LongDateThai:
  case ReportFormat::ShortDate:
  case ReportFormat::BuddhistYear: {
    const std::optional<QDate> date = readDate(value);
    // A QDate inside the variant is returned unchecked by readDate, so its validity is tested here
    // before the calendar functions see it.
    if (!date || !date->isValid())
      break;
    if (format == ReportFormat::LongDate)
      return common::datethai(*date);
    if (format == ReportFormat::LongDateThai)
      return thaiDigits(common::datethai(*date));
    if (format == ReportFormat::BuddhistYear)
      return QString::number(common::tyear(*date));
    // Day and month are padded to two digits, 5 March giving 05/03/ before the year from tyear.
    return QStringLiteral("%1/%2/%3")
        .arg(date->day(), 2, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(common::tyear(*date));
  }
  case ReportFormat::Amount:
  case ReportFormat::AmountThai:
  case ReportFormat::AmountWords: {
    const std::optional<Decimal> number = readNumber(value);
    if (!number)
      break;
    if (format == ReportFormat::Amount)
      return number->formatted(2, Round::HalfAwayFromZero);
    if (format == ReportFormat::AmountThai)
      return common::tnumber(*number);
    return common::thTextAmount(*number);
  }
  case ReportFormat::ThaiDigits:
    return thaiDigits(plainText(value));
  }
  return plainText(value);
}

} // namespace platform
