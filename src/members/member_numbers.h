#pragma once

#include <QDate>
#include <QString>

namespace data {
class Database;
}

// Member numbers (`rid`): the office code, two year digits, "/" and a
// five-digit serial, e.g. "123468/00001".
namespace members {

enum class NumberRule {
  // The main member screen: the digits of the Buddhist fiscal year of the
  // date, the serial counting within that year.
  FiscalYear,
  // The quick-add window and the older member screens: the digits of the
  // Buddhist calendar year, the serial continuing over every year.
  CalendarYear,
};

// The two year digits of a member number registered on `date`: 30 September
// 2025 gives "68" under both rules; 1 October 2025 gives "69" for the
// fiscal year and "68" for the calendar year.
[[nodiscard]] QString memberYearDigits(const QDate& date, NumberRule rule);

// The four-digit Buddhist fiscal year of `date` ("2569" on 1 October 2025),
// what the adding screens put into `ref_year`.
[[nodiscard]] QString registrationYear(const QDate& date);

// The number proposed to a member registered on `today` by the office
// `gcode`. Only committed rows not marked deleted count, and nothing is
// reserved.
//  - FiscalYear: the highest serial, read as a number, among the numbers
//    gcode + year digits + "/" + five digits, plus one; 1 for the first
//    member of the fiscal year.
//  - CalendarYear: the highest serial among every number of the office
//    (gcode, any two digits, "/", five digits), plus one; the year digits
//    are the calendar year's. A number of the same prefix stored by the
//    main screen is never proposed again, since its serial is counted too.
// Throws DataError when the serial would pass 99999.
[[nodiscard]] QString nextMemberNumber(data::Database& db, const QString& gcode, const QDate& today,
                                       NumberRule rule);

} // namespace members
