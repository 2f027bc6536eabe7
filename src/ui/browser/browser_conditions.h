#pragma once

#include "ui/browser/browser_spec.h"

namespace ui::browser {

// Conditions over one field, each value bound. Text compares exactly as
// stored; "begins with" compares the stored value's start with the text,
// and an empty text matches every row.
[[nodiscard]] Condition isTrue(const QString& field);
[[nodiscard]] Condition isFalse(const QString& field);
[[nodiscard]] Condition equals(const QString& field, const QVariant& value);
[[nodiscard]] Condition beginsWith(const QString& field, const QString& text);
// Characters from..from+length-1 (1-based code points) of the field begin with the text.
[[nodiscard]] Condition partBeginsWith(const QString& field, int from, int length, const QString& text);
// A date-time field on or after the start of the day (a change at any time of that day counts).
[[nodiscard]] Condition onOrAfterDay(const QString& field, const QDate& day);
// Both conditions; an empty one is left out.
[[nodiscard]] Condition both(const Condition& a, const Condition& b);

} // namespace ui::browser
