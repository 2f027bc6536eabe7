/*
 * Checks the Thai date texts, the fiscal calendar, the working-day arithmetic and the screen title
 * that carries such a date. Fixed tables cover the turning points, such as the start of the fiscal
 * year in October, and null dates. The working-day functions are also compared, over many starts
 * and lengths, with slow loops that step day by day, so a mistake in the arithmetic can show where
 * no table row falls.
 */
#include "common/screen_title.h"
#include "common/thai_calendar.h"

#include <gtest/gtest.h>

using common::DateFormat;

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// The name followed by a parenthesis is an ordinary call, not the u8 literal prefix. An empty
// literal gives an empty QString, which compares equal to a null one in Qt, so the empty cases
// accept either.
QString u8(const char* text) {
  return QString::fromUtf8(text);
}

// The working-day walk as the rules state it, to hold the constant-time
// helpers against.
bool isWorkingDay(const QDate& day) {
  // dayOfWeek runs from 1 for Monday to 7 for Sunday, so this takes Monday to Friday; holidays
  // play no part. An invalid date gives 0 and would pass too, so the walks are given valid dates
  // only.
  return day.dayOfWeek() <= Qt::Friday;
}

// Both ends count. An end before the start skips the loop and gives 0, the same answer that
// dowdate has to give.
qint64 walkedWorkingDays(const QDate& start, const QDate& end) {
  qint64 count = 0;
  for (QDate day = start; day <= end; day = day.addDays(1))
    count += isWorkingDay(day);
  return count;
}

// Needs a valid start and n of at least 1. The count is raised before it is compared, so the start
// itself can be the answer: from Wednesday 5 January 2005 with n 1 the first pass returns at once.
QDate walkedNthWorkingDay(const QDate& start, int n) {
  int count = 0;
  for (QDate day = start;; day = day.addDays(1)) {
    count += isWorkingDay(day);
    if (count == n)
      return day;
  }
}

const QDate Saturday20050101(2005, 1, 1);

} // namespace

struct FiscalCase {
  const char* name;
  QDate date;
  int fiscalYear;
  int fiscalMonth;
  int buddhistYear;
};

class FiscalYearTest : public testing::TestWithParam<FiscalCase> {};

TEST_P(FiscalYearTest, GivesFiscalYearMonthAndBuddhistYear) {
  const FiscalCase& c = GetParam();
  EXPECT_EQ(common::byear(c.date), c.fiscalYear);
  EXPECT_EQ(common::bmonth(c.date), c.fiscalMonth);
  EXPECT_EQ(common::tyear(c.date), c.buddhistYear);
}

// The fiscal year is named after the calendar year in which it ends: October 2005 is month 1 of
// 2006, and January 2006 is month 4. The Buddhist year adds 543 and turns in January, so 1 October
// 2005 is still in 2548.
INSTANTIATE_TEST_SUITE_P(
    AroundTheYearTurn, FiscalYearTest,
    testing::Values(
        FiscalCase{"LastDayOfFiscal2005", QDate(2005, 9, 30), 2005, 12, 2548},
        FiscalCase{"FirstDayOfFiscal2006", QDate(2005, 10, 1), 2006, 1, 2548},
        FiscalCase{"DecemberStillInTheNextFiscalYear", QDate(2005, 12, 31), 2006, 3, 2548},
        FiscalCase{"JanuaryIsTheFourthFiscalMonth", QDate(2006, 1, 1), 2006, 4, 2549},
        FiscalCase{"LeapDay", QDate(2008, 2, 29), 2008, 5, 2551},
        FiscalCase{"NullDateGivesZeros", QDate(), 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ThaiDateCase {
  const char* name;
  QDate date;
  const char* longDate;
  const char* shortDate;
  const char* fullMonth;
  const char* shortMonth;
};

class ThaiDateTest : public testing::TestWithParam<ThaiDateCase> {};

TEST_P(ThaiDateTest, WritesLongAndShortThaiDates) {
  const ThaiDateCase& c = GetParam();
  EXPECT_EQ(common::datethai(c.date), u8(c.longDate));
  EXPECT_EQ(common::shdate(c.date), u8(c.shortDate));
  EXPECT_EQ(common::tmonth(c.date), u8(c.fullMonth));
  EXPECT_EQ(common::smonth(c.date), u8(c.shortMonth));
}

// The long form writes the day without padding and the full Buddhist year; the short form pads the
// day to two digits and keeps the last two digits of the year. 2057 + 543 = 2600 therefore ends in
// 00, and both zeros must be written.
INSTANTIATE_TEST_SUITE_P(
    Dates, ThaiDateTest,
    testing::Values(
        ThaiDateCase{"SingleDigitDay", QDate(2005, 1, 5), "5 มกราคม 2548", "05 ม.ค. 48", "มกราคม", "ม.ค."},
        ThaiDateCase{"FiscalYearStart", QDate(2005, 10, 1), "1 ตุลาคม 2548", "01 ต.ค. 48", "ตุลาคม", "ต.ค."},
        ThaiDateCase{"September", QDate(2010, 9, 9), "9 กันยายน 2553", "09 ก.ย. 53", "กันยายน", "ก.ย."},
        ThaiDateCase{"TwoDigitDay", QDate(2012, 2, 29), "29 กุมภาพันธ์ 2555", "29 ก.พ. 55", "กุมภาพันธ์", "ก.พ."},
        ThaiDateCase{"BuddhistCenturyTurn", QDate(2057, 12, 31), "31 ธันวาคม 2600", "31 ธ.ค. 00", "ธันวาคม", "ธ.ค."},
        ThaiDateCase{"NullDateGivesEmptyText", QDate(), "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThaiMonthNames, NamesEveryMonth) {
  const char* const full[] = {"มกราคม", "กุมภาพันธ์", "มีนาคม", "เมษายน", "พฤษภาคม", "มิถุนายน",
                              "กรกฎาคม", "สิงหาคม", "กันยายน", "ตุลาคม", "พฤศจิกายน", "ธันวาคม"};
  const char* const abbreviated[] = {"ม.ค.", "ก.พ.", "มี.ค.", "เม.ย.", "พ.ค.", "มิ.ย.",
                                     "ก.ค.", "ส.ค.", "ก.ย.", "ต.ค.", "พ.ย.", "ธ.ค."};
  // The arrays start at 0 and months at 1, hence month - 1. The month is streamed so that a
  // failure tells which pass of the loop it came from.
  for (int month = 1; month <= 12; ++month) {
    const QDate date(2020, month, 15);
    EXPECT_EQ(common::tmonth(date), u8(full[month - 1])) << month;
    EXPECT_EQ(common::smonth(date), u8(abbreviated[month - 1])) << month;
  }
}

struct WorkingDaysCase {
  const char* name;
  QDate start;
  QDate end;
  qint64 count;
};

class WorkingDaysTest : public testing::TestWithParam<WorkingDaysCase> {};

TEST_P(WorkingDaysTest, CountsWeekdaysWithBothEndsIncluded) {
  const WorkingDaysCase& c = GetParam();
  EXPECT_EQ(common::dowdate(c.start, c.end), c.count);
}

// WholeLeapYear2024 has 366 days, or 52 weeks and 2 days, beginning on a Monday: 52 * 5 plus a
// Monday and a Tuesday gives 262. A reversed span or a null date at either end gives 0.
INSTANTIATE_TEST_SUITE_P(
    Spans, WorkingDaysTest,
    testing::Values(
        WorkingDaysCase{"SaturdayToSunday", QDate(2005, 1, 1), QDate(2005, 1, 2), 0},
        WorkingDaysCase{"MondayToFriday", QDate(2005, 1, 3), QDate(2005, 1, 7), 5},
        WorkingDaysCase{"FridayToMonday", QDate(2005, 1, 7), QDate(2005, 1, 10), 2},
        WorkingDaysCase{"OneWorkingDay", QDate(2005, 1, 5), QDate(2005, 1, 5), 1},
        WorkingDaysCase{"WholeLeapYear2024", QDate(2024, 1, 1), QDate(2024, 12, 31), 262},
        WorkingDaysCase{"EndBeforeStart", QDate(2005, 1, 7), QDate(2005, 1, 3), 0},
        WorkingDaysCase{"NullStart", QDate(), QDate(2005, 1, 3), 0},
        WorkingDaysCase{"NullEnd", QDate(2005, 1, 3), QDate(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkingDays, AgreesWithWalkingTheDays) {
  // Starts over two weeks, ends up to seven weeks later, Julian day 0 nearby
  // to cover the floor arithmetic on both sides.
  for (const QDate& origin : {QDate(2005, 1, 1), QDate::fromJulianDay(-10)}) {
    // The 14 starts cover each weekday twice, and length -1 puts the end before the start. From
    // Julian day -10 the starts run to day 3, so spans begin on both sides of 0. C++ integer
    // division rounds toward zero, so negative day numbers need a floor to stay in the right week.
    for (int s = 0; s < 14; ++s) {
      const QDate start = origin.addDays(s);
      for (int length = -1; length < 50; ++length) {
        const QDate end = start.addDays(length);
        ASSERT_EQ(common::dowdate(start, end), walkedWorkingDays(start, end))
            << start.toString(Qt::ISODate).toStdString() << " to " << end.toString(Qt::ISODate).toStdString();
      }
    }
  }
}

TEST(NthWorkingDay, CountsTheStartWhenItIsAWorkingDay) {
  EXPECT_EQ(common::nthWorkingDay(QDate(2005, 1, 5), 1), QDate(2005, 1, 5));  // Wednesday
  EXPECT_EQ(common::nthWorkingDay(Saturday20050101, 1), QDate(2005, 1, 3));   // Monday after
  EXPECT_EQ(common::nthWorkingDay(QDate(2005, 1, 7), 2), QDate(2005, 1, 10)); // Friday, then Monday
}

TEST(NthWorkingDay, AgreesWithWalkingTheDays) {
  for (int s = 0; s < 14; ++s) {
    const QDate start = Saturday20050101.addDays(s);
    // Thirty working days are six full weeks, so each start crosses several weekends.
    for (int n = 1; n <= 30; ++n)
      ASSERT_EQ(common::nthWorkingDay(start, n), walkedNthWorkingDay(start, n))
          << start.toString(Qt::ISODate).toStdString() << " n " << n;
  }
}

// A count below 1 and a null start both yield an invalid QDate, and for a count of 0 ddate gives
// empty text.
TEST(NthWorkingDay, GivesNoDayWithoutAWorkingDayToStopOn) {
  EXPECT_FALSE(common::nthWorkingDay(QDate(2005, 1, 5), 0).isValid());
  EXPECT_FALSE(common::nthWorkingDay(QDate(2005, 1, 5), -3).isValid());
  EXPECT_FALSE(common::nthWorkingDay(QDate(), 1).isValid());
  EXPECT_EQ(common::ddate(QDate(2005, 1, 5), 0, DateFormat::DayMonthYear), QString());
}

// ddate finds the nth working day and writes it with the Gregorian year in this format. 30
// December 2005 is a Friday, so working day 2 is Monday 2 January 2006.
TEST(Ddate, WritesTheDayInTheDateFormatInForce) {
  EXPECT_EQ(common::ddate(Saturday20050101, 1, DateFormat::DayMonthYear), u8("03/01/2005"));
  EXPECT_EQ(common::ddate(QDate(2005, 1, 5), 1, DateFormat::DayMonthYear), u8("05/01/2005"));
  EXPECT_EQ(common::ddate(QDate(2005, 12, 30), 2, DateFormat::DayMonthYear), u8("02/01/2006"));
  EXPECT_EQ(common::dateText(QDate(), DateFormat::Long), QString());
}

// The parts are joined by two spaces. An empty place is left out along with its gap, so the second
// title has two spaces, not four, between the task and the date label.
TEST(ScreenTitleTest, NamesTheTaskThePlaceAndTheMachineDate) {
  EXPECT_EQ(common::screenTitle(QStringLiteral("บันทึกสัญญา"), QStringLiteral("จังหวัดน่าน"), QDate(2026, 12, 21)),
            QStringLiteral("บันทึกสัญญา  จังหวัดน่าน  วันที่เครื่อง  ") + common::datethai(QDate(2026, 12, 21)));
  EXPECT_EQ(common::screenTitle(QStringLiteral("งาน"), QString(), QDate(2026, 1, 1)),
            QStringLiteral("งาน  วันที่เครื่อง  ") + common::datethai(QDate(2026, 1, 1)));
}
