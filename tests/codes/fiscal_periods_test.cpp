/*
 * Checks the rows generated for one fiscal year and the rules for changing a single stored field
 * of them. The first test looks at the generated records without storing them. The FiscalEditTest
 * fixture inserts the same rows into gl_fisca before each test and keeps their row numbers, so the
 * edit tests can address a row by its period. Each edit goes through storeFiscalValue and is
 * judged by reading the row back from the database.
 */
#include "codes/fiscal_periods.h"
#include "codes_fixture.h"

using FiscalPeriodsTest = CodesTest;

TEST_F(FiscalPeriodsTest, TheTwelveRowsRunFromOctoberToSeptemberOfTheFiscalYear) {
  // The argument is the Gregorian year in which the fiscal year ends, so period 1 is October 2023.
  // The Thai texts use the Buddhist year, 543 higher: 2023 gives 2566 for periods 1 to 3, and 2024
  // gives 2567 from period 4.
  const QList<data::Record> rows = codes::fiscalYearRows(2024);
  ASSERT_EQ(rows.size(), 12);
  const struct {
    int period;
    const char* month;
    QDate last;
    const char* written;
    const char* english;
    const char* thai;
    const char* year;
    const char* buddhist;
  } cases[] = {
      {1, "10", QDate(2023, 10, 31), "31 ตุลาคม 2566", "October", "ตุลาคม", "2023", "2566"},
      {3, "12", QDate(2023, 12, 31), "31 ธันวาคม 2566", "December", "ธันวาคม", "2023", "2566"},
      {4, "01", QDate(2024, 1, 31), "31 มกราคม 2567", "January", "มกราคม", "2024", "2567"},
      {5, "02", QDate(2024, 2, 29), "29 กุมภาพันธ์ 2567", "February", "กุมภาพันธ์", "2024", "2567"},
      {12, "09", QDate(2024, 9, 30), "30 กันยายน 2567", "September", "กันยายน", "2024", "2567"},
  };
  for (const auto& c : cases) {
    // Rows come in period order, so period 5 is rows[4], February, whose last day is the 29th in
    // the leap year 2024.
    const data::Record& r = rows[c.period - 1];
    SCOPED_TRACE(c.period);
    EXPECT_EQ(r.integer(QStringLiteral("fiscal_p")), c.period);
    EXPECT_EQ(r.text(QStringLiteral("fiscal_pm")), QString::fromUtf8(c.month));
    EXPECT_EQ(r.date(QStringLiteral("fiscal_d")), c.last);
    EXPECT_EQ(r.text(QStringLiteral("fiscal_n")), QString::fromUtf8(c.written));
    EXPECT_EQ(r.text(QStringLiteral("fiscal_m")), QString::fromUtf8(c.english));
    EXPECT_EQ(r.text(QStringLiteral("fiscal_mt")), QString::fromUtf8(c.thai));
    EXPECT_EQ(r.text(QStringLiteral("fiscal_y")), QString::fromUtf8(c.year));
    EXPECT_EQ(r.text(QStringLiteral("fiscal_yt")), QString::fromUtf8(c.buddhist));
  }
}

class FiscalEditTest : public CodesTest {
protected:
  void SetUp() override {
    CodesTest::SetUp();
    for (const data::Record& r : codes::fiscalYearRows(2024))
      rownos << data::Table(*db, QStringLiteral("gl_fisca")).insert(r);
    administrator.role = common::Role::Administrator;
  }
  // Takes a period counted from 1 and reads the row afresh on every call. The result is
  // dereferenced unchecked, so the row must exist.
  [[nodiscard]] data::Record stored(int period) {
    return *data::Table(*db, QStringLiteral("gl_fisca")).byRowno(rownos[period - 1]);
  }

  QList<qint64> rownos;
  common::Session administrator;
  // Keeps the default role, which the refusal test relies on not being allowed to edit.
  common::Session staff;
};

TEST_F(FiscalEditTest, AnEditedValueIsStoredAloneBesideAnotherUsersChange) {
  // A second connection on the same settings plays the other user. Its change to fiscal_n is
  // stored before the edit of fiscal_mt, so an edit that wrote back older values of other fields
  // would undo it.
  auto other = data::Database::open(settings);
  data::Record theirs = *data::Table(*other, QStringLiteral("gl_fisca")).byRowno(rownos[0]);
  theirs.setValue(QStringLiteral("fiscal_n"), QStringLiteral("สิ้นเดือนตุลาคม"));
  data::Table(*other, QStringLiteral("gl_fisca")).update(theirs);

  codes::storeFiscalValue(*db, administrator, rownos[0], QStringLiteral("fiscal_mt"), QStringLiteral("ต.ค."));
  EXPECT_EQ(stored(1).text(QStringLiteral("fiscal_mt")), QStringLiteral("ต.ค."));
  EXPECT_EQ(stored(1).text(QStringLiteral("fiscal_n")), QStringLiteral("สิ้นเดือนตุลาคม"));
}

TEST_F(FiscalEditTest, RefusedEditsStoreNothing) {
  const struct {
    const char* why;
    bool byStaff;
    const char* field;
    QVariant value;
  } cases[] = {
      {"staff may not change the periods", true, "fiscal_mt", QStringLiteral("ต.ค.")},
      {"a month that another row holds", false, "fiscal_pm", QStringLiteral("11")},
      {"a month that is not a calendar month", false, "fiscal_pm", QStringLiteral("13")},
      {"a month not written in two digits", false, "fiscal_pm", QStringLiteral("1")},
      {"a period that is not a number", false, "fiscal_p", QStringLiteral("หนึ่ง")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Only the first case runs as staff. The others use the administrator, so the value itself
    // must cause the refusal.
    EXPECT_THROW(codes::storeFiscalValue(*db, c.byStaff ? staff : administrator, rownos[0], QString::fromLatin1(c.field),
                                         c.value),
                 data::DataError);
    const data::Record october = stored(1);
    EXPECT_EQ(october.text(QStringLiteral("fiscal_pm")), QStringLiteral("10"));
    EXPECT_EQ(october.text(QStringLiteral("fiscal_mt")), QStringLiteral("ตุลาคม"));
    EXPECT_EQ(october.integer(QStringLiteral("fiscal_p")), 1);
  }
  // The row already holds month 10, so the duplicate check must leave out the row being edited.
  codes::storeFiscalValue(*db, administrator, rownos[0], QStringLiteral("fiscal_pm"), QStringLiteral("10"));
  EXPECT_EQ(stored(1).text(QStringLiteral("fiscal_pm")), QStringLiteral("10")) << "a row may keep its own month";
}
