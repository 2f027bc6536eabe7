/*
 * Turns cell values into the text a grid shows, and typed text back into dates. typedOf() first
 * recognises dates and amounts that arrive as strings; cellText() and alignsRight() both go
 * through it, so a cell's text and alignment agree on what the value is. In the other direction
 * typedDateValue() chooses the reading by the field's type and leaves text for date-time fields to
 * parseDateTimeText().
 */
#include "ui/grid/cell_text.h"

#include "common/decimal.h"
#include "common/thai_calendar.h"
#include "data/schema.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTableWidgetItem>

namespace ui {

namespace {

// A query read straight from the engine hands dates and amounts over as
// text on some engines: "2023-03-12", "120000.00". A whole text of that
// form is taken for what it is; codes and numbers without decimals stay text.
QVariant typedOf(const QVariant& value) {
  if (value.typeId() != QMetaType::QString)
    return value;
  // Midnight is the one time let through, since only the date is kept: "2023-03-12T00:00:00.000"
  // becomes a date, while "2023-03-12T08:30:00" stays text and keeps its time.
  static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T00:00:00(\\.000)?)?$"));
  static const QRegularExpression amount(QStringLiteral("^-?\\d+\\.\\d+$"));
  const QString text = value.toString().trimmed();
  if (isoDate.match(text).hasMatch()) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    // A text such as "2023-02-30" has the form but names no day, so it is handed back as it came.
    return date.isValid() ? QVariant(date) : value;
  }
  if (amount.match(text).hasMatch())
    if (const auto parsed = common::Decimal::parse(text))
      return QVariant::fromValue(*parsed);
  return value;
}

} // namespace

QString cellText(const QVariant& shown) {
  if (shown.isNull())
    return {};
  const QVariant value = typedOf(shown);
  if (value.metaType() == QMetaType::fromType<common::Decimal>()) {
    const auto amount = value.value<common::Decimal>();
    return amount.formatted(amount.scale(), common::Round::Exact);
  }
  switch (value.typeId()) {
  case QMetaType::QDate: return common::typedDate(value.toDate());
  case QMetaType::QDateTime: return dateTimeText(value.toDateTime());
  default: return value.toString().trimmed();
  }
}

QString dateTimeText(const QDateTime& time) {
  if (!time.isValid())
    return {};
  return common::typedDate(time.date()) + QLatin1Char(' ') + time.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime parseDateTimeText(const QString& text) {
  static const QRegularExpression form(QStringLiteral("^\\s*(\\S+)(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
  const auto m = form.match(text);
  if (!m.hasMatch())
    return {};
  const QDate day = common::parseTypedDate(m.captured(1));
  if (!day.isValid())
    return {};
  if (!m.hasCaptured(2))
    return QDateTime(day, QTime(0, 0));
  // The pattern lets "25:00" through, but QTime finds it invalid and the whole result is null; a
  // time without seconds gets second 0.
  const QTime at(m.captured(2).toInt(), m.captured(3).toInt(), m.hasCaptured(4) ? m.captured(4).toInt() : 0);
  return at.isValid() ? QDateTime(day, at) : QDateTime();
}

std::optional<QVariant> typedDateValue(const data::Field& field, const QVariant& value) {
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
    return field.type == data::FieldType::DateTime ? QVariant(value.toDateTime()) : QVariant(value.toDate());
  const QString typed = value.toString().trimmed();
  if (field.type == data::FieldType::DateTime) {
    const QDateTime time = typed.isEmpty() ? QDateTime() : parseDateTimeText(typed);
    // An empty text gives a filled optional holding a null date-time, so a caller can tell a
    // cleared cell from unreadable text, which gives nullopt.
    return typed.isEmpty() || time.isValid() ? std::optional<QVariant>(time) : std::nullopt;
  }
  const QDate day = typed.isEmpty() ? QDate() : common::parseTypedDate(typed);
  return typed.isEmpty() || day.isValid() ? std::optional<QVariant>(day) : std::nullopt;
}

bool alignsRight(const QVariant& shown) {
  const QVariant value = typedOf(shown);
  if (value.metaType() == QMetaType::fromType<common::Decimal>())
    return true;
  switch (value.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double: return true;
  default: return false;
  }
}

// The item holds the text, not the value, and belongs to the caller until a table takes it.
QTableWidgetItem* makeCell(const QVariant& value) {
  auto* cell = new QTableWidgetItem(cellText(value));
  if (alignsRight(value))
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return cell;
}

} // namespace ui
