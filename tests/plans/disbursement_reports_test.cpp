// The disbursement reports: the selection of one disbursement per contract
// with its schedule figures, the summary, the working-day figure, the
// export sheets and their file names.

#include "plans/disbursements.h"

#include "report_fixture.h"

using namespace reportfixture;
using plans::DisbursementForm;
using plans::Period;

namespace {

// Stores contracts, disbursements and instalments in a test database, runs the report selections
// over them and compares the results with figures worked out by hand. SetUp runs before each
// database test, so a contract added there changes row counts and sums in several tests at once.
// The selections read the database for a period and an optional project; the export functions then
// reshape the table they are given, so the detail and working-day exports are fed rows selected
// with their own DisbursementForm. Period limits and file names are checked last, without a
// database.
const Period FiscalYear2019{QDate(2018, 10, 1), QDate(2019, 9, 30)};

QVariant at(const data::ResultTable& t, int row, const char* column) {
  return t.value(row, QString::fromLatin1(column));
}
Decimal amountAt(const data::ResultTable& t, int row, const char* column) {
  return data::asDecimal(at(t, row, column));
}

class DisbursementReportTest : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    // These names reach the summary as pjname, through the contract's code.
    store(QStringLiteral("typeproj"), {{"typ_code", "01"}, {"typ_name", u("รายบุคคล")}});
    store(QStringLiteral("typeproj"), {{"typ_code", "02"}, {"typ_name", u("โครงการ")}});
    // Two disbursements in the period: the one stored last counts, though earlier.
    contract("1234-A", {{"projcode", "10001"}, {"rentno", "00001/2562"}, {"code", "01"}, {"principle", money("100000")},
                        {"firstname", u("สมชาย")}, {"address", u("1 ม.2")}});
    // Item 1 has the later date and item 2 is stored after it. Taking the latest date would give
    // 40000 and adding both would give 100000, where the report must show 60000.
    issue("1234-A", QDate(2019, 1, 10), "40000", "100000", 1);
    issue("1234-A", QDate(2018, 12, 1), "60000", "100000", 2);
    // The amounts add up to the principal of 100000, and the last differs from the other two, so a
    // wrong pick of the last instalment shows.
    for (const auto& [due, amount] : {std::pair{QDate(2019, 9, 30), "30000"}, {QDate(2020, 9, 30), "30000"},
                                      {QDate(2021, 9, 30), "40000"}})
      instalment("1234-A", QStringLiteral("00001/2562"), due, amount);
    // A cancelled contract with a single instalment.
    contract("1234-C", {{"projcode", "10001"}, {"rentno", "00003/2562"}, {"code", "01"}, {"principle", money("80000")},
                        {"trnf_flag", true}});
    issue("1234-C", QDate(2019, 5, 1), "80000", "80000");
    // Only 50000 of the 80000 principal is scheduled, which leaves 30000 for duemid in the detail
    // export.
    instalment("1234-C", QStringLiteral("00003/2562"), QDate(2019, 9, 30), "50000");
    // Two contracts sharing a number, each with its own schedule.
    contract("1234-G", {{"projcode", "20002"}, {"rentno", "00007/2562"}, {"code", "02"}, {"principle", money("50000")}});
    issue("1234-G", QDate(2019, 2, 1), "50000", "50000");
    instalment("1234-G", QStringLiteral("00007/2562"), QDate(2019, 6, 30), "20000");
    // J has G's project and number, so only the key tells them apart. Joining the schedules on the
    // number would give both contracts a last date of 2021-09-30.
    contract("1234-J", {{"projcode", "20002"}, {"rentno", "00007/2562"}, {"code", "02"}, {"principle", money("60000")}});
    issue("1234-J", QDate(2019, 3, 1), "60000", "60000");
    instalment("1234-J", QStringLiteral("00007/2562"), QDate(2020, 9, 30), "15000");
    instalment("1234-J", QStringLiteral("00007/2562"), QDate(2021, 9, 30), "45000");
    // Never reported: a disbursement without a contract, a zero one, one after the period.
    issue("1234-D", QDate(2019, 4, 1), "10000", "10000");
    contract("1234-B", {{"projcode", "10001"}, {"rentno", "00002/2562"}, {"code", "01"}});
    issue("1234-B", QDate(2019, 4, 1), "0", "30000");
    contract("1234-E", {{"projcode", "10001"}, {"rentno", "00005/2562"}, {"code", "01"}});
    // One day after the period's stop, the nearest date that must be left out.
    issue("1234-E", QDate(2019, 10, 1), "30000", "30000");
  }
};

TEST_F(DisbursementReportTest, OneRowPerContractWithTheFirstAndLastInstalmentOfItsOwnSchedule) {
  const data::ResultTable rows = plans::disbursementRows(*db, FiscalYear2019, {}, DisbursementForm::Detail);
  ASSERT_EQ(rows.rows.size(), 4);
  EXPECT_EQ(rows.columns.first(), QStringLiteral("mindex"));
  EXPECT_EQ(rows.columns.last(), QStringLiteral("duepay_1"));
  // Rows come in key order, and the checks by row number below depend on it. C is among them
  // although its trnf_flag is set.
  const char* keys[] = {"1234-A", "1234-C", "1234-G", "1234-J"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(at(rows, i, "mindex").toString(), QString::fromLatin1(keys[i]));

  EXPECT_EQ(at(rows, 0, "loandate").toDate(), QDate(2018, 12, 1));
  EXPECT_EQ(amountAt(rows, 0, "paid"), d("60000"));
  EXPECT_EQ(at(rows, 0, "item").toLongLong(), 2);
  // The dates are the earliest and latest of A's three instalments, and dueamount is the last
  // one's 40000, not a total.
  EXPECT_EQ(at(rows, 0, "duedate_st").toDate(), QDate(2019, 9, 30));
  EXPECT_EQ(at(rows, 0, "duedate_fn").toDate(), QDate(2021, 9, 30));
  EXPECT_EQ(amountAt(rows, 0, "dueamount"), d("40000"));

  // A single instalment is the first one, with a last amount of 0.
  EXPECT_EQ(at(rows, 1, "duedate_fn").toDate(), QDate(2019, 9, 30));
  EXPECT_EQ(amountAt(rows, 1, "dueamount"), d("0"));
  EXPECT_EQ(amountAt(rows, 1, "duepay_1"), d("50000"));

  // A shared number does not mix the two schedules.
  EXPECT_EQ(at(rows, 2, "duedate_st").toDate(), QDate(2019, 6, 30));
  EXPECT_EQ(at(rows, 2, "duedate_fn").toDate(), QDate(2019, 6, 30));
  EXPECT_EQ(amountAt(rows, 2, "dueamount"), d("0"));
  EXPECT_EQ(at(rows, 3, "duedate_st").toDate(), QDate(2020, 9, 30));
  EXPECT_EQ(amountAt(rows, 3, "duepay_1"), d("15000"));
  EXPECT_EQ(amountAt(rows, 3, "dueamount"), d("45000"));

  // The working-day list leaves the last date of a single instalment empty.
  const data::ResultTable days = plans::disbursementRows(*db, FiscalYear2019, {}, DisbursementForm::WorkingDay);
  ASSERT_EQ(days.rows.size(), 4);
  EXPECT_EQ(days.columns.first(), QStringLiteral("pv_code"));
  EXPECT_EQ(days.columns.last(), QStringLiteral("pv_name"));
  EXPECT_TRUE(at(days, 1, "duedate_fn").isNull()) << "a single instalment leaves the last date empty";
  EXPECT_TRUE(at(days, 2, "duedate_fn").isNull());
  EXPECT_EQ(amountAt(days, 2, "dueamount"), d("0"));
  EXPECT_EQ(amountAt(days, 2, "duepay_1"), d("20000"));
  EXPECT_EQ(at(days, 3, "duedate_st").toDate(), QDate(2020, 9, 30));
  EXPECT_EQ(amountAt(days, 3, "dueamount"), d("45000"));

  // A chosen project keeps its own rows only.
  const data::ResultTable chosen = plans::disbursementRows(*db, FiscalYear2019, "20002", DisbursementForm::Detail);
  ASSERT_EQ(chosen.rows.size(), 2);
  EXPECT_EQ(at(chosen, 0, "mindex").toString(), QStringLiteral("1234-G"));
}

TEST_F(DisbursementReportTest, TheSummaryCountsEachContractOnceAndItsExportAddsTheMiddleInstalments) {
  const data::ResultTable summary = plans::disbursementSummary(*db, FiscalYear2019, {});
  ASSERT_EQ(summary.rows.size(), 2);
  // Group 01 is A and C: principal 100000 + 80000, paid 60000 + 80000, last instalments 40000 + 0,
  // first ones 30000 + 50000. Group 02 is G and J: 50000 + 60000 for both principal and paid, then
  // 0 + 45000 and 20000 + 15000. A's other disbursement of 40000 stays out of the paid sum.
  struct Expected {
    const char* code;
    const char* pjname;
    qint64 cn;
    const char* principle, *paid, *dueamount, *duepay1;
  } expected[] = {{"01", "รายบุคคล", 2, "180000", "140000", "40000", "80000"},
                  {"02", "โครงการ", 2, "110000", "110000", "45000", "35000"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].code);
    EXPECT_EQ(at(summary, i, "code").toString(), QString::fromLatin1(expected[i].code));
    EXPECT_EQ(at(summary, i, "pjname").toString(), u(expected[i].pjname));
    EXPECT_EQ(at(summary, i, "cn").toLongLong(), expected[i].cn);
    EXPECT_EQ(amountAt(summary, i, "principle"), d(expected[i].principle));
    EXPECT_EQ(amountAt(summary, i, "paid"), d(expected[i].paid));
    EXPECT_EQ(amountAt(summary, i, "dueamount"), d(expected[i].dueamount));
    EXPECT_EQ(amountAt(summary, i, "duepay_1"), d(expected[i].duepay1));
  }
  const data::ResultTable sheet = plans::summaryExport(summary);
  EXPECT_EQ(sheet.columns, (QStringList{"code", "pjname", "projcode", "projname", "cn", "principle", "duepay_1",
                                        "duemid", "dueamount"}));
  // duemid is the principal less the first and last amounts: 180000 - 80000 - 40000 = 60000, and
  // for group 02 110000 - 35000 - 45000 = 30000.
  EXPECT_EQ(amountAt(sheet, 0, "duemid"), d("60000"));
  EXPECT_EQ(amountAt(sheet, 1, "duemid"), d("30000"));
  EXPECT_EQ(plans::disbursementSummary(*db, FiscalYear2019, "20002").rows.size(), 1);

  const data::ResultTable detail =
      plans::detailExport(plans::disbursementRows(*db, FiscalYear2019, {}, DisbursementForm::Export));
  EXPECT_EQ(detail.columns, (QStringList{"code", "projcode", "projname", "rentno", "farmer", "sex", "firstname",
                                         "lastname", "address", "loandate", "principle", "duedate_st", "duedate_fn",
                                         "duepay_1", "duemid", "dueamount"}));
  EXPECT_EQ(at(detail, 0, "address").toString(), u("1 ม.2"));
  // The same sum for one contract: A has 100000 - 30000 - 40000 = 30000, G has 50000 - 20000 =
  // 30000 and J has 60000 - 15000 - 45000 = 0. G's figure is principal that no stored instalment
  // covers.
  EXPECT_EQ(amountAt(detail, 0, "duemid"), d("30000"));
  EXPECT_EQ(amountAt(detail, 1, "duemid"), d("30000")) << "the principal less its single instalment";
  EXPECT_EQ(amountAt(detail, 2, "duemid"), d("30000"));
  EXPECT_EQ(amountAt(detail, 3, "duemid"), d("0"));
}

// The missing schedule shows differently in the two reports: empty cells in the detail sheet, but
// zeros in the summary, whose duemid is then the whole principal, 20000 - 0 - 0.
TEST_F(DisbursementReportTest, AContractWithoutAScheduleAddsNothingToTheScheduleFigures) {
  contract("1234-K", {{"projcode", "30003"}, {"rentno", "00009/2562"}, {"code", "01"}, {"principle", money("20000")}});
  issue("1234-K", QDate(2019, 7, 1), "20000", "20000");
  const data::ResultTable detail =
      plans::detailExport(plans::disbursementRows(*db, FiscalYear2019, "30003", DisbursementForm::Export));
  ASSERT_EQ(detail.rows.size(), 1);
  for (const char* empty : {"duedate_st", "duedate_fn", "duepay_1", "duemid", "dueamount"})
    EXPECT_TRUE(at(detail, 0, empty).isNull()) << empty;
  const data::ResultTable summary = plans::disbursementSummary(*db, FiscalYear2019, "30003");
  ASSERT_EQ(summary.rows.size(), 1);
  EXPECT_EQ(amountAt(summary, 0, "dueamount"), d("0"));
  EXPECT_EQ(amountAt(plans::summaryExport(summary), 0, "duemid"), d("20000"));
}

TEST_F(DisbursementReportTest, TheWorkingDayExportCountsWeekdaysFromTheContractDate) {
  const QDate friday(2019, 3, 1);
  // The figures equal the weekdays from the contract date through the disbursement date, both
  // counted, less one. Friday to Monday holds two, giving 1; a lone Sunday holds none, giving -1,
  // as does a disbursement before the contract. A missing date on either side gives 365 instead of
  // a count.
  const struct {
    const char* name;
    QDate rentdate, loandate;
    qint64 figure;
  } cases[] = {
      {"on the contract date", friday, friday, 0},
      {"the Saturday after", friday, friday.addDays(1), 0},
      {"the Monday after", friday, friday.addDays(3), 1},
      {"the same Sunday", friday.addDays(2), friday.addDays(2), -1},
      {"before the contract", friday, friday.addDays(-7), -1},
      {"no contract date", QDate(), friday, 365},
      {"no disbursement date", friday, QDate(), 365},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plans::workingDayFigure(c.rentdate, c.loandate), c.figure);
  }
  const data::ResultTable sheet =
      plans::workingDayExport(plans::disbursementRows(*db, FiscalYear2019, {}, DisbursementForm::WorkingDay));
  EXPECT_EQ(sheet.columns.last(), QStringLiteral("numdate"));
  // Dates become Thai text with a two-digit Buddhist year: 2018 + 543 = 2561, shown as 61.
  EXPECT_EQ(at(sheet, 0, "loandate").toString(), u("01 ธ.ค. 61"));
  EXPECT_EQ(at(sheet, 0, "rentdate").toString(), QString());
  // SetUp gives A no contract date, so the figure is the 365 of a missing date.
  EXPECT_EQ(at(sheet, 0, "numdate").toLongLong(), 365);
}

// The results follow from start <= date <= stop, with an empty QDate ordered before real dates. An
// empty start therefore sets no lower limit, but an empty stop shuts real dates out rather than
// lifting the upper limit.
TEST(ReportPeriod, BothEndsAreIncludedAndAnEmptyDateSortsFirst) {
  const QDate start(2019, 1, 1), stop(2019, 1, 31);
  const struct {
    const char* name;
    Period period;
    QDate date;
    bool in;
  } cases[] = {
      {"the start", {start, stop}, start, true},
      {"the stop", {start, stop}, stop, true},
      {"after the stop", {start, stop}, stop.addDays(1), false},
      {"no date in a full period", {start, stop}, QDate(), false},
      {"no start: any date up to the stop", {QDate(), stop}, QDate(2000, 1, 1), true},
      {"no start: no date", {QDate(), stop}, QDate(), true},
      {"no stop: only no date, with no start", {QDate(), QDate()}, QDate(), true},
      {"no stop: a date", {QDate(), QDate()}, start, false},
      {"no stop with a start", {start, QDate()}, QDate(), false},
      {"a reversed period", {stop, start}, start, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.period.contains(c.date), c.in);
  }
}

TEST(ExportNames, TitleOfficeCodeAndPeriodStopInTheRoot) {
  // The office code is trimmed, and the stop date follows it directly as year, month and day: 1234
  // and then 20190930.
  const std::optional<QString> path =
      plans::exportPath("/inst", u("สรุปการจ่ายเงินกู้"), " 1234 ", QDate(2019, 9, 30));
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, u("/inst/สรุปการจ่ายเงินกู้123420190930.xls"));
  // A rejected code gives no path at all, so a caller has to test the optional first. The cases
  // are an empty code, a path separator, leading dots, five characters and a reserved Windows
  // device name.
  for (const char* bad : {"", "12/4", "..12", "12345", "CON"})
    EXPECT_FALSE(plans::exportPath("/inst", u("สรุป"), QString::fromLatin1(bad), QDate(2019, 9, 30))) << bad;
}

} // namespace
