/*
 * Pins down which member number is proposed next and which year digits and registration year a
 * date yields, under the fiscal-year and the calendar-year rule. The first test runs a table of
 * cases: it stores a few numbers, asks for the next one on a given day and compares the whole
 * string. The second looks at one day between October and December, when the two rules disagree.
 * The day is always passed in, so the results do not depend on when the tests run.
 */
#include "members/member_numbers.h"
#include "member_fixture.h"

using members::NumberRule;

class MemberNumberTest : public MemberFixture {};

TEST_F(MemberNumberTest, ProposalFollowsEachScreensRuleAcrossTheFiscalYearBoundary) {
  struct Case {
    const char* name;
    QStringList stored;
    QStringList deleted; // stored, then marked deleted
    // Picks the year digits together with the rule: FiscalYear turns 30 September 2025 into 68 and
    // 1 October 2025 into 69, while CalendarYear still gives 68 on 1 October.
    QDate today;
    // FiscalYear counts serials within one year's prefix, so they restart at 1. CalendarYear takes
    // the highest serial of the office over the years: 123467/00125 leads to 123468/00126.
    NumberRule rule;
    const char* expected;
  } const cases[] = {
      {"an empty register starts at 1", {}, {}, {2025, 9, 30}, NumberRule::FiscalYear, "123468/00001"},
      {"30 September still counts in the old fiscal year",
       {"123468/00001", "123468/00002"}, {}, {2025, 9, 30}, NumberRule::FiscalYear, "123468/00003"},
      {"1 October starts the new fiscal year at 1", {"123468/00002"}, {}, {2025, 10, 1}, NumberRule::FiscalYear,
       "123469/00001"},
      {"a deleted highest number is proposed again",
       {"123468/00001"}, {"123468/00002"}, {2025, 9, 30}, NumberRule::FiscalYear, "123468/00002"},
      {"serials compare as numbers and other layouts are passed over",
       {"123468/00009", "123468/00010", "123468/9"}, {}, {2025, 6, 1}, NumberRule::FiscalYear, "123468/00011"},
      {"another office's numbers do not count", {"999968/00007"}, {}, {2025, 6, 1}, NumberRule::FiscalYear,
       "123468/00001"},
      {"the quick-add window takes the calendar year's digits",
       {"123469/00004"}, {}, {2025, 10, 1}, NumberRule::CalendarYear, "123468/00005"},
      {"the calendar serial continues over the years", {"123467/00125"}, {}, {2025, 1, 15}, NumberRule::CalendarYear,
       "123468/00126"},
      // The main screen stored 68 numbers in October to December 2024; the
      // calendar rule of 2025 must not offer one of them again.
      {"a calendar proposal never repeats a stored number",
       {"123468/00009", "123469/00003"}, {}, {2025, 11, 1}, NumberRule::CalendarYear, "123468/00010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, and a row left by an earlier case would raise the next serial.
    data::Table(*db, QStringLiteral("loan_cus")).zap();
    for (const QString& rid : c.stored)
      member(rid, {}, QStringLiteral("ก"), QStringLiteral("ข"));
    for (const QString& rid : c.deleted)
      data::Table(*db, QStringLiteral("loan_cus")).mark(member(rid, {}, QStringLiteral("ก"), QStringLiteral("ข")));
    // The office code 1234 and two year digits form the prefix, followed by a slash and a
    // five-digit serial.
    EXPECT_EQ(members::nextMemberNumber(*db, QStringLiteral("1234"), c.today, c.rule), QString::fromLatin1(c.expected));
  }
}

// 15 November 2024 lies in Buddhist year 2567, hence 67, but in the fiscal year that began on 1
// October and is named 2568, hence 68.
TEST_F(MemberNumberTest, FromOctoberTheCalendarDigitsLagTheFiscalYear) {
  const QDate fifteenthNovember2024(2024, 11, 15);
  EXPECT_EQ(members::memberYearDigits(fifteenthNovember2024, NumberRule::CalendarYear), QStringLiteral("67"));
  EXPECT_EQ(members::memberYearDigits(fifteenthNovember2024, NumberRule::FiscalYear), QStringLiteral("68"));
  EXPECT_EQ(members::registrationYear(fifteenthNovember2024), QStringLiteral("2568"));
}
