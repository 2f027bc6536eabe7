#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace common {

// The calendar helpers hold no state and read neither the machine date nor
// any setting, so queries may apply them to every row. The Buddhist-Era year
// is the Gregorian year plus 543. Fiscal year Y runs from 1 October of Y-1 to
// 30 September of Y; its months are numbered from October (1) to
// September (12). Working days are Monday to Friday; there are no holidays.

// The long Thai date of window titles and documents: the day without a
// leading zero, the full Thai month name and the four-digit Buddhist-Era
// year, one blank apart, in the digits 0 to 9: 5 January 2005 gives
// "5 มกราคม 2548". Empty text for a null or invalid date.
QString datethai(const QDate& date);

// The full Thai month name of the date's month ("มกราคม" for January).
// Empty text for a null or invalid date.
QString tmonth(const QDate& date);

// The abbreviated Thai month name of the date's month ("ม.ค." for January).
// Empty text for a null or invalid date.
QString smonth(const QDate& date);

// The short Thai date: the day in two digits, the abbreviated month name and
// the last two digits of the Buddhist-Era year, one blank apart:
// 5 January 2005 gives "05 ม.ค. 48". Empty text for a null or invalid date.
QString shdate(const QDate& date);

// The Buddhist-Era calendar year: the Gregorian year plus 543. 0 for a null
// or invalid date.
int tyear(const QDate& date);

// The fiscal year as a Gregorian year: the date's year, plus one from October
// to December (1 October 2005 gives 2006). Callers that need the
// Buddhist-Era fiscal year add 543. 0 for a null or invalid date.
int byear(const QDate& date);

// The fiscal month, 1 (October) to 12 (September). 0 for a null or invalid
// date.
int bmonth(const QDate& date);

// The number of working days from start to end, both included; 0 when end
// is before start or either date is null or invalid. Takes constant time
// whatever the span.
qint64 dowdate(const QDate& start, const QDate& end);

// The n-th working day counted from start, start included when it is a
// working day: a Saturday with n 1 gives the following Monday. A null date
// when n is below 1 (no working day to stop on), when start is null or
// invalid, or when the day lies beyond the range of QDate. Constant time.
QDate nthWorkingDay(const QDate& start, int n);

// The program-wide date format: how a date is written as text where no
// display format of its own is named.
enum class DateFormat {
  DayMonthYear, // "05/01/2005": two-digit day and month, four-digit Gregorian year
  Long          // the long date format of the system's regional settings
};

// The date as typed and shown in boxes and grids: "dd/MM/yyyy" with the
// Buddhist year ("21/12/2569"). Empty text for a null date.
QString typedDate(const QDate& date);

// Reads a typed "d/m/yyyy": a year from 2400 on is a Buddhist year, an
// earlier one a Christian year. A null date when the text is no date.
QDate parseTypedDate(const QString& text);

// The date as text in the given format. Empty text for a null or invalid
// date.
QString dateText(const QDate& date, DateFormat format);

// The n-th working day from start (as nthWorkingDay) written as text in the
// date format in force. Empty text where nthWorkingDay gives a null date.
QString ddate(const QDate& start, int n, DateFormat format);

} // namespace common
