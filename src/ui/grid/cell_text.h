#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class QTableWidgetItem;

namespace data {
struct Field;
}

namespace ui {

// The text a grid or list cell shows for a value, the same in every grid:
// a date as day/month/Buddhist year ("21/12/2569"), a date-time with its
// time after it, an amount with its own decimals and thousands separators
// ("1,234,567.89"), any other value as its trimmed text; empty for none.
// A text that is wholly an ISO date or a decimal with a fraction (as some
// engines hand query results over) shows as that date or amount.
[[nodiscard]] QString cellText(const QVariant& value);

// A date-time as cells show it and their editors open with: the date as
// day/month/Buddhist year and, after a blank, the time "HH:mm:ss"
// ("28/12/2568 23:59:58"). Empty text for a null date-time.
[[nodiscard]] QString dateTimeText(const QDateTime& time);

// Reads dateTimeText's form back, as a clerk types it: the time may be
// "HH:mm" or left out (midnight). A null date-time when the text is none.
[[nodiscard]] QDateTime parseDateTimeText(const QString& text);

// The date or date-time a cell's typed text stands for in `field` (a null
// one for an empty text; a date value is taken as it is); nothing when the
// text is no date. Only for date and date-time fields.
[[nodiscard]] std::optional<QVariant> typedDateValue(const data::Field& field, const QVariant& typed);

// Whether a cell of that value is aligned right: amounts and counts.
[[nodiscard]] bool alignsRight(const QVariant& value);

// A new grid cell showing the value as cellText gives it, aligned as
// alignsRight says.
[[nodiscard]] QTableWidgetItem* makeCell(const QVariant& value);

} // namespace ui
