/*
 * Checks how schedule and calendar rows are built by hand and how a new condition is stored. The
 * fixture loads one contract's rows into two buffers, which the row builders read to find the next
 * item number and the rates. A built row counts towards the next number once it is appended to its
 * buffer. saveNewCondition then writes the condition together with the pending rows, or refuses
 * and writes neither.
 */
#include "conditions_fixture.h"

#include "conditions/restructured_schedule.h"
#include "data/buffer.h"
#include "data/table.h"

using conditions::CalendarRow;
using conditions::HandRow;

// October to December count towards the next year's end: 15 November 2024 gives 30 September 2025,
// and so does 10 March 2025. The neighbouring days 30 September and 1 October 2025 end a whole
// year apart.
TEST(FiscalYearEndTest, ADueDateBelongsToTheFiscalYearEndingOnThe30thOfSeptember) {
  const struct {
    const char* name;
    QDate due;
    QDate end;
  } cases[] = {
      {"November belongs to the next calendar year", {2024, 11, 15}, {2025, 9, 30}},
      {"March of that next year shares its end", {2025, 3, 10}, {2025, 9, 30}},
      {"30 September is its own end", {2025, 9, 30}, {2025, 9, 30}},
      {"1 October starts the next year", {2025, 10, 1}, {2026, 9, 30}},
      {"no due date gives no end", {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(conditions::fiscalYearEnd(c.due), c.end) << c.name;
}

// Contract 00001/2567 with schedule rows 1, 2, 4 and 5 (row 3 marked) and
// calendar rows 1 and 2 at a 4.5 % rate, penalty 6 %.
class HandRowTest : public ConditionsTest {
protected:
  void SetUp() override {
    ConditionsTest::SetUp();
    storeLoan("00001/2567", {2024, 1, 15});
    for (int item : {1, 2, 3, 4, 5})
      insertRow(*db, "loan_dus", keys(item, {{"duedate", QDate(2024 + item, 3, 1)}}));
    // With item 3 marked the visible items are 1, 2, 4 and 5, so the row count (4) and the highest
    // item (5) differ and a test can tell which one the numbering uses.
    data::Table(*db, QStringLiteral("loan_dus")).mark(QStringLiteral("item = ?"), {3});
    // These rates, 4.5 and 6, differ from the 5 and 7 that row() passes, which lets the tests see
    // where a new row took its rates from.
    for (int item : {1, 2})
      insertRow(*db, "loan_duc", keys(item, {{"stu", QStringLiteral("7")}, {"rate", QStringLiteral("4.5")},
                                             {"rate_s", QStringLiteral("4.5")}, {"rate_n", QStringLiteral("4.5")},
                                             {"rate_c", QStringLiteral("6")}, {"rate_nc", QStringLiteral("6")}}));
    schedule.emplace(*db, QStringLiteral("loan_dus"));
    calendar.emplace(*db, QStringLiteral("loan_duc"));
    schedule->load({}, {}, QStringLiteral("mindex, item"));
    calendar->load({}, {}, QStringLiteral("mindex, item"));
  }

  static Values keys(int item, const Values& extra) {
    return Values{{"rid", QStringLiteral("R00001/2567")},       {"mdate", QDate(2024, 1, 15)},
                  {"pv_code", QStringLiteral("1234")},           {"mindex", keyOf("00001/2567")},
                  {"prentno", QStringLiteral("123400001/2567")}, {"rentno", QStringLiteral("00001/2567")},
                  {"projcode", QStringLiteral("P0001")},         {"projname", QStringLiteral("โครงการทดสอบ")},
                  {"item", item}} +
           extra;
  }
  // The fields are positional: contract key, contract number, due date, amount 1500, rate 5,
  // penalty rate 7 and the entry date, which ends up in date_e.
  HandRow row(const QDate& due) const {
    return {keyOf("00001/2567"), QStringLiteral("00001/2567"), due, baht("1500"), baht("5"), baht("7"), {2024, 6, 1}};
  }

  // Held as optional so that SetUp can build them on db after the base SetUp has run.
  std::optional<data::TableBuffer> schedule, calendar;
};

TEST_F(HandRowTest, ScheduleRowsFollowTheHighestVisibleItemSoNoKeyRepeats) {
  const auto first = conditions::newScheduleRow(*schedule, row({2030, 3, 1}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->integer(QStringLiteral("item")), 6) << "four rows counted plus one would repeat item 5";
  EXPECT_EQ(first->text(QStringLiteral("rid_it")), QStringLiteral("R00001/256706"));
  EXPECT_EQ(first->text(QStringLiteral("prentno")), QStringLiteral("123400001/2567"));
  EXPECT_EQ(first->date(QStringLiteral("duedate")), QDate(2030, 3, 1));
  EXPECT_EQ(first->value(QStringLiteral("payrec")).value<common::Decimal>(), baht("1500"));
  EXPECT_EQ(first->value(QStringLiteral("date_e")).toDateTime(), QDateTime(QDate(2024, 6, 1), QTime(0, 0)));
  schedule->append(*first);
  EXPECT_EQ(conditions::newScheduleRow(*schedule, row({2031, 3, 1}))->integer(QStringLiteral("item")), 7)
      << "a pending row counts";

  // Item 99 goes straight into the table, so the buffer doesn't know it until the load below; the
  // next number is then 99 + 1 = 100.
  insertRow(*db, "loan_dus", keys(99, {}));
  schedule->load({}, {}, QStringLiteral("mindex, item"));
  EXPECT_EQ(conditions::newScheduleRow(*schedule, row({2032, 3, 1}))->text(QStringLiteral("rid_it")),
            QStringLiteral("R00001/2567100"))
      << "item 100 keeps its three digits instead of repeating item 0's key";

  // Another contract's key with the right number, the right key with just the start of the number,
  // and an empty HandRow: each has to give no row.
  for (const HandRow& other : {HandRow{keyOf("00002/2567"), QStringLiteral("00001/2567")},
                               HandRow{keyOf("00001/2567"), QStringLiteral("00001")}, HandRow{}})
    EXPECT_FALSE(conditions::newScheduleRow(*schedule, other)) << "a contract is matched by its whole key and number";
}

TEST_F(HandRowTest, CalendarRowsCarryTheKeysAndRatesTheCardRunsRead) {
  const auto instalment = conditions::newCalendarRow(*schedule, *calendar, CalendarRow::Instalment, row({2024, 11, 15}));
  ASSERT_TRUE(instalment);
  EXPECT_EQ(instalment->integer(QStringLiteral("item")), 3) << "numbered among the contract's calendar rows";
  EXPECT_EQ(instalment->text(QStringLiteral("stu")), QStringLiteral("7"));
  EXPECT_EQ(instalment->text(QStringLiteral("rcpno")), QStringLiteral("งวดชำระเงิน"));
  EXPECT_EQ(instalment->date(QStringLiteral("duedate")), QDate(2024, 11, 15));
  // mindex1 joins the contract key and the due date as yyyyMMdd, while mindex_1 joins the key and
  // the two-digit item, here 03.
  EXPECT_EQ(instalment->text(QStringLiteral("mindex1")), keyOf("00001/2567") + QStringLiteral("20241115"));
  EXPECT_EQ(instalment->text(QStringLiteral("mindex_1")), keyOf("00001/2567") + QStringLiteral("03"));
  EXPECT_EQ(instalment->value(QStringLiteral("rate")).value<common::Decimal>(), baht("4.5"))
      << "the rate in force on the calendar, not the contract's first rate";
  EXPECT_EQ(instalment->value(QStringLiteral("rate_nc")).value<common::Decimal>(), baht("6"));
  // Without this append the year-end row below would be numbered 3 again.
  calendar->append(*instalment);

  // The same due date goes in, but this kind of row is dated at the end of its fiscal year, so 15
  // November 2024 becomes 30 September 2025, in mindex1 as well.
  const auto yearEnd = conditions::newCalendarRow(*schedule, *calendar, CalendarRow::FiscalYearEnd, row({2024, 11, 15}));
  EXPECT_EQ(yearEnd->integer(QStringLiteral("item")), 4);
  EXPECT_EQ(yearEnd->text(QStringLiteral("stu")), QStringLiteral("8"));
  EXPECT_EQ(yearEnd->text(QStringLiteral("rcpno")), QStringLiteral("งวดตามบัญชี"));
  EXPECT_EQ(yearEnd->date(QStringLiteral("duedate")), QDate(2025, 9, 30));
  EXPECT_EQ(yearEnd->text(QStringLiteral("mindex1")), keyOf("00001/2567") + QStringLiteral("20250930"));

  // Marking the contract's calendar rows and reloading takes them out of the buffer: numbering
  // starts again at 1 and the rates fall back to the 5 and 7 passed in by row().
  data::Table(*db, QStringLiteral("loan_duc")).mark(QStringLiteral("mindex = ?"), {keyOf("00001/2567")});
  calendar->load();
  const auto first = conditions::newCalendarRow(*schedule, *calendar, CalendarRow::Instalment, row({2024, 11, 15}));
  EXPECT_EQ(first->integer(QStringLiteral("item")), 1);
  EXPECT_EQ(first->value(QStringLiteral("rate")).value<common::Decimal>(), baht("5"))
      << "a contract without calendar rows takes its own rates";
  EXPECT_EQ(first->value(QStringLiteral("rate_c")).value<common::Decimal>(), baht("7"));
}

TEST_F(HandRowTest, ANewConditionIsStoredOnlyForTheOfficesContractUnderAFreeNumber) {
  storeLoan("00002/2567", {2024, 1, 15}, {{"pv_code", QStringLiteral("9999")}, {"mindex", QStringLiteral("9999P000100002/2567")}});
  add(condition("12346701/00001", "00001/2567", "2", {2024, 2, 1}));
  const struct {
    const char* name;
    const char* rid;
    QString mindex;
    const char* rentno;
    QString refusal; // empty: stored
  } cases[] = {
      {"a number already stored", "12346701/00001", keyOf("00001/2567"), "00001/2567", conditions::NumberStored},
      {"a key without that contract number", "12346712/00001", keyOf("00001/2567"), "00002/2567", conditions::NotStored},
      {"another office's contract", "12346712/00001", QStringLiteral("9999P000100002/2567"), "00002/2567",
       conditions::NotStored},
      {"the office's contract under a free number", "12346712/00001", keyOf("00001/2567"), "00001/2567", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data::TableBuffer conditionRows(*db, QStringLiteral("loan_cnd"));
    conditionRows.load();
    // This load discards the pending row that a refused case left behind. Without it the last case
    // would store several schedule rows instead of the one counted at the end.
    schedule->load();
    schedule->append(*conditions::newScheduleRow(*schedule, row({2030, 3, 1})));
    // The typed record carries a wrong project name and an empty prentno; the stored row must show
    // the contract's own values instead. The case's key and number are then put over those of the
    // good contract.
    data::Record typed = condition(c.rid, "00001/2567", "2", {2024, 5, 1},
                                   {{"projname", QStringLiteral("พิมพ์ผิด")}, {"prentno", QString()}});
    typed.setValue(QStringLiteral("mindex"), c.mindex);
    typed.setValue(QStringLiteral("rentno"), QString::fromLatin1(c.rentno));
    // Counted after the append: the pending row isn't in the table yet, so a successful save has
    // to raise the schedule count by exactly one.
    const qint64 conditionsBefore = count("loan_cnd");
    const qint64 scheduleBefore = count("loan_dus");
    try {
      conditions::saveNewCondition(*db, conditionRows, *schedule, *calendar,
                                   {typed, QStringLiteral("1234"), QStringLiteral("somsri"), {}}, {});
      // Reached only when the save didn't throw, so a case that expects a refusal fails here.
      EXPECT_TRUE(c.refusal.isEmpty());
    } catch (const data::CheckRefused& e) {
      EXPECT_EQ(e.message(), c.refusal);
      EXPECT_EQ(count("loan_cnd"), conditionsBefore);
      EXPECT_EQ(count("loan_dus"), scheduleBefore) << "the pending schedule row waits with the refused save";
      EXPECT_TRUE(schedule->hasChanges());
      EXPECT_EQ(conditionRows.size(), int(conditionsBefore)) << "the refused condition leaves the buffer";
      continue;
    }
    const auto saved = stored("loan_cnd", QString::fromLatin1(c.rid));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text(QStringLiteral("projname")), QStringLiteral("โครงการทดสอบ")) << "the contract's project";
    EXPECT_EQ(saved->text(QStringLiteral("prentno")), QStringLiteral("123400001/2567"));
    EXPECT_EQ(saved->integer(QStringLiteral("item")), 0);
    EXPECT_TRUE(saved->value(QStringLiteral("rate_s")).value<common::Decimal>().isZero());
    EXPECT_EQ(count("loan_dus"), scheduleBefore + 1);
    EXPECT_FALSE(schedule->hasChanges());
  }
}
