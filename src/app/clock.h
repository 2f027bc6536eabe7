#pragma once

#include <QString>
#include <QTime>

namespace app {

// The background screen's clock: hours, minutes and seconds, two digits
// each, joined by colons. With timeformat 0 an hour above 12 becomes the
// hour minus 12 without a leading zero; no morning or afternoon mark.
[[nodiscard]] QString clockText(const QTime& time, int timeformat);

// "ปีงบประมาณ", four blanks and the budget year; the words alone when the
// year is empty.
[[nodiscard]] QString budgetYearText(const QString& refYear);

} // namespace app
