/*
 * Checks the calendar rows built for a contract's instalments, item by item, against tables of
 * expected rows. calendarOf feeds the instalments to a row builder one at a time and tells it the
 * highest item so far, so each call depends on the rows of the calls before it. expectRows then
 * compares every row, with the keys recomputed from the fixed contract that header returns. The
 * parameterised cases go through graceCalendarRows; the extension test calls
 * instalmentCalendarRows directly with a given highest item.
 */
#include "contracts/calendar.h"
#include "contracts/keys.h"

#include <gtest/gtest.h>

using namespace contracts;
using common::Decimal;

namespace {

ContractHeader header() {
  ContractHeader h;
  h.rid = QStringLiteral("123403703/00001");
  h.mdate = QDate(1994, 3, 1);
  h.pvCode = QStringLiteral("1234");
  h.projcode = QStringLiteral("00259");
  h.rentno = QStringLiteral("00001/2537");
  h.prentno = QStringLiteral("123400001/2537");
  // The index key is the province code, the project code and the contract number run together:
  // 1234, 00259 and 00001/2537 give 12340025900001/2537. A change to one of those fields above has
  // to be made here as well.
  h.mindex = QStringLiteral("123400259") + h.rentno;
  h.rate = Decimal::fromString(u"4.00");
  return h;
}

Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

struct Instalment {
  qint64 number;
  QDate due;
  const char* amount;
};

struct Row {
  qint64 item;
  const char* stu;
  QDate due;
  const char* payrec;
};

// Adds the instalments one after another as a schedule screen does: each
// placed after the highest item the calendar holds so far.
template <typename Build>
QList<data::Record> calendarOf(const QList<Instalment>& instalments, Build build) {
  QList<data::Record> rows;
  qint64 highest = 0;
  for (const Instalment& i : instalments) {
    // The builder runs once for each instalment, before the loop body, so raising highest here
    // changes the items of the next instalment only.
    for (const data::Record& r : build(i, highest)) {
      highest = std::max(highest, r.integer(QStringLiteral("item")));
      rows << r;
    }
  }
  return rows;
}

void expectRows(const QList<data::Record>& rows, const QList<Row>& expected) {
  // The assertion leaves this helper when the sizes differ, which keeps the loop from reading past
  // the end of expected. It does not end the calling test.
  ASSERT_EQ(rows.size(), expected.size());
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const data::Record& r = rows[i];
    EXPECT_EQ(r.integer(QStringLiteral("item")), expected[i].item);
    EXPECT_EQ(r.text(QStringLiteral("stu")), QString::fromLatin1(expected[i].stu));
    // The label follows from the kind: a row of InstalmentKind must carry InstalmentLabel, and a
    // row of another kind the year-end label.
    EXPECT_EQ(r.text(QStringLiteral("rcpno")),
              QString::fromLatin1(expected[i].stu) == InstalmentKind ? InstalmentLabel : FiscalYearEndLabel);
    EXPECT_EQ(r.date(QStringLiteral("duedate")), expected[i].due);
    EXPECT_EQ(r.decimal(QStringLiteral("payrec")), baht(expected[i].payrec));
    EXPECT_EQ(r.text(QStringLiteral("rid_it")), rowKey(header().rid, expected[i].item));
    // Each row carries two orderings of the same contract: mindex_1 is built from the item and
    // mindex1 from the due date.
    EXPECT_EQ(r.text(QStringLiteral("mindex_1")), itemOrderedKey(header().mindex, expected[i].item));
    EXPECT_EQ(r.text(QStringLiteral("mindex1")), dateOrderedKey(header().mindex, expected[i].due));
  }
}

} // namespace

struct GraceCase {
  const char* name;
  QDate loanDate;
  qint64 graceYears;
  QList<Instalment> instalments;
  QList<Row> rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name for a failing
// parameter, so it must stay in the namespace of GraceCase.
void PrintTo(const GraceCase& c, std::ostream* out) { *out << c.name; }

class GraceCalendarTest : public ::testing::TestWithParam<GraceCase> {};

TEST_P(GraceCalendarTest, TheFirstInstalmentBringsAYearEndRowForEveryYearBeforeIt) {
  const GraceCase& c = GetParam();
  const auto rows = calendarOf(c.instalments, [&c](const Instalment& i, qint64 highest) {
    return graceCalendarRows(header(), i.number, i.due, baht(i.amount), c.loanDate, c.graceYears, highest);
  });
  expectRows(rows, c.rows);
}

// A fiscal year ends on 30 September, so a loan of 20 October 1996 gets its first year-end row on
// 30 September 1997. The leading year-end rows carry 0, and at least one appears even when the
// first due date falls before the loan's fiscal year. The year-end row after instalment 1 carries
// that instalment's amount, the one after instalment 2 carries 0. Items may leave a gap: with two
// grace years instalment 1 ends at item 5 and instalment 2 starts at 8.
INSTANTIATE_TEST_SUITE_P(
    Schedules, GraceCalendarTest,
    ::testing::Values(
        GraceCase{"TwoGraceYears",
                  QDate(1994, 3, 15),
                  2,
                  {{1, QDate(1997, 3, 31), "50000.00"}, {2, QDate(1998, 3, 31), "50000.00"}},
                  {{1, "8", QDate(1994, 9, 30), "0"},
                   {2, "8", QDate(1995, 9, 30), "0"},
                   {3, "8", QDate(1996, 9, 30), "0"},
                   {4, "7", QDate(1997, 3, 31), "50000.00"},
                   {5, "8", QDate(1997, 9, 30), "50000.00"},
                   {8, "7", QDate(1998, 3, 31), "50000.00"},
                   {9, "8", QDate(1998, 9, 30), "0"}}},
        GraceCase{"LoanAndFirstDueInOneFiscalYear",
                  QDate(1996, 11, 1),
                  0,
                  {{1, QDate(1997, 9, 30), "1000.00"}},
                  {{1, "8", QDate(1997, 9, 30), "0"}, {2, "7", QDate(1997, 9, 30), "1000.00"},
                   {3, "8", QDate(1997, 9, 30), "1000.00"}}},
        GraceCase{"FirstDueBeforeTheLoansFiscalYear",
                  QDate(1997, 11, 1),
                  0,
                  {{1, QDate(1997, 6, 30), "1000.00"}},
                  {{1, "8", QDate(1998, 9, 30), "0"}, {2, "7", QDate(1997, 6, 30), "1000.00"},
                   {3, "8", QDate(1997, 9, 30), "1000.00"}}},
        GraceCase{"AnOctoberLoanBelongsToTheNextFiscalYear",
                  QDate(1996, 10, 20),
                  0,
                  {{1, QDate(1998, 3, 31), "1000.00"}, {2, QDate(1999, 3, 31), "1000.00"}},
                  {{1, "8", QDate(1997, 9, 30), "0"},
                   {2, "7", QDate(1998, 3, 31), "1000.00"},
                   {3, "8", QDate(1998, 9, 30), "1000.00"},
                   {4, "7", QDate(1999, 3, 31), "1000.00"},
                   {5, "8", QDate(1999, 9, 30), "0"}}},
        // Five leading years reach item 7; instalment 2's own rule (item 4) would repeat items.
        GraceCase{"AFirstDueFarAheadPushesTheNextInstalmentPastIt",
                  QDate(1994, 3, 15),
                  0,
                  {{1, QDate(1999, 3, 31), "1000.00"}, {2, QDate(2000, 3, 31), "1000.00"}},
                  {{1, "8", QDate(1994, 9, 30), "0"},
                   {2, "8", QDate(1995, 9, 30), "0"},
                   {3, "8", QDate(1996, 9, 30), "0"},
                   {4, "8", QDate(1997, 9, 30), "0"},
                   {5, "8", QDate(1998, 9, 30), "0"},
                   {6, "7", QDate(1999, 3, 31), "1000.00"},
                   {7, "8", QDate(1999, 9, 30), "1000.00"},
                   {8, "7", QDate(2000, 3, 31), "1000.00"},
                   {9, "8", QDate(2000, 9, 30), "0"}}}),
    [](const ::testing::TestParamInfo<GraceCase>& info) { return std::string(info.param.name); });

// Added instalments start at the highest item plus one, whatever their own number: instalment 3
// after item 9 starts at 10, and instalment 12 after item 120 at 121. An empty calendar counts as
// highest 0 and starts at 1.
TEST(ExtensionCalendarTest, NewInstalmentsFollowTheHighestItemTheCalendarHolds) {
  const struct {
    const char* name;
    qint64 highest;
    qint64 number;
    qint64 firstItem;
  } cases[] = {
      {"a plain schedule of ten instalments", 21, 11, 22},
      {"a contract completed with two grace years", 9, 3, 10},
      {"the same contract extended once before", 11, 4, 12},
      {"a contract without calendar rows", 0, 1, 1},
      {"a calendar that already passed item 99", 120, 12, 121},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<data::Record> rows =
        instalmentCalendarRows(header(), c.number, QDate(2006, 11, 15), baht("1000.00"), QDate(1994, 3, 15), c.highest);
    ASSERT_FALSE(rows.isEmpty());
    for (int i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].integer(QStringLiteral("item")), c.firstItem + i);
      EXPECT_EQ(rows[i].text(QStringLiteral("rid_it")), rowKey(header().rid, c.firstItem + i));
    }
    // The due date of 15 November 2006 lies after 30 September, so the closing year-end row falls
    // in 2007.
    EXPECT_EQ(rows.last().date(QStringLiteral("duedate")), QDate(2007, 9, 30));
  }
}

// A null date is refused with an exception. The first call lacks the loan date; the second has one
// but lacks the due date, and for instalment 2, so the refusal is not limited to the first
// instalment.
TEST(GraceCalendarRefusalTest, RefusesAFirstInstalmentWithoutItsLoanDate) {
  EXPECT_THROW((void)graceCalendarRows(header(), 1, QDate(1997, 3, 31), baht("1"), QDate(), 2), std::invalid_argument);
  EXPECT_THROW((void)graceCalendarRows(header(), 2, QDate(), baht("1"), QDate(1994, 3, 15), 2), std::invalid_argument);
}
