#pragma once

#include "platform/report/report_layout.h"

#include <QString>
#include <QVariant>

namespace platform {

// The text an item prints for value in the given format. A null or empty
// value prints empty text in every format. Dates may be QDate or
// "yyyy-MM-dd" text, numbers Decimal, integers or exact text. A value the
// format cannot read (a date format on a name, an amount format on text
// that is no number) prints as plain text rather than failing. Amounts are
// rounded to two decimals, halves away from zero.
[[nodiscard]] QString formatReportValue(const QVariant& value, ReportFormat format);

} // namespace platform
