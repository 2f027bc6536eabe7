#pragma once

#include <QString>
#include <QVariant>

class QTableWidgetItem;

namespace ui {

// The text a grid or list cell shows for a value, the same in every grid:
// a date as day/month/Buddhist year ("21/12/2569"), a date-time with its
// time after it, an amount with its own decimals and thousands separators
// ("1,234,567.89"), any other value as its trimmed text; empty for none.
// A text that is wholly an ISO date or a decimal with a fraction (as some
// engines hand query results over) shows as that date or amount.
[[nodiscard]] QString cellText(const QVariant& value);

// Whether a cell of that value is aligned right: amounts and counts.
[[nodiscard]] bool alignsRight(const QVariant& value);

// A new grid cell showing the value as cellText gives it, aligned as
// alignsRight says.
[[nodiscard]] QTableWidgetItem* makeCell(const QVariant& value);

} // namespace ui
