#include "ui/grid/cell_text.h"

#include "common/decimal.h"
#include "common/thai_calendar.h"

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
  static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(T00:00:00(\\.000)?)?$"));
  static const QRegularExpression amount(QStringLiteral("^-?\\d+\\.\\d+$"));
  const QString text = value.toString().trimmed();
  if (isoDate.match(text).hasMatch()) {
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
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
  case QMetaType::QDateTime: {
    const QDateTime t = value.toDateTime();
    return common::typedDate(t.date()) + QLatin1Char(' ') + t.time().toString(QStringLiteral("HH:mm:ss"));
  }
  default: return value.toString().trimmed();
  }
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

QTableWidgetItem* makeCell(const QVariant& value) {
  auto* cell = new QTableWidgetItem(cellText(value));
  if (alignsRight(value))
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return cell;
}

} // namespace ui
