#include "reports/debt_status.h"
#include "reports/summary_payments.h"

#include "reports_fixture.h"

using namespace reports_test;
using reports::DebtStatusRequest;
using reports::DebtStatusShape;

namespace {

// Ledger rows of a contract, each with its date and event code first.
Values row(const char* mindex, const char* projcode, QDate date, const char* mid, const Values& amounts) {
  Values v{{"mindex", mindex}, {"projcode", projcode}, {"date", date}, {"mid", mid}};
  return v + amounts;
}

} // namespace

// The fiscal year 2024 (1 October 2023 to 30 September 2024) over five
// contracts: K1 and K2 of project P01 (category 01) open before the period
// and paying in it, K3 lent within the period, K4 repaid before it, K5 of
// P02 (a category pjtypes lacks) repaid within it, and K6 stored without a
// project code. The figures expected below are worked by hand from these rows.
class DebtStatusTest : public ReportsFixture {
protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    insert("pjtypes", {{"pt_code", "01"}, {"pt_name", u("เงินกู้ระยะสั้น")}});
    const auto contract = [this](const char* mindex, const char* projcode, const char* code, const char* principle,
                                 bool finished = false) {
      insert("loan_rec", {{"mindex", mindex},
                          {"rid", mindex},
                          {"pv_code", "1234"},
                          {"projcode", projcode},
                          {"projname", u("โครงการ ") + QString::fromLatin1(projcode)},
                          {"code", code},
                          {"rentno", QString::fromLatin1(mindex).right(2)},
                          {"prentno", QStringLiteral("1234") + QString::fromLatin1(mindex).right(2)},
                          {"farmer", "3100100000001"},
                          {"firstname", u("สมชาย")},
                          {"principle", principle},
                          {"loandate", QDate(2022, 10, 1)},
                          {"finish_flag", finished}});
    };
    contract("K1", "P01", "01", "10000");
    contract("K2", "P01", "01", "5000");
    contract("K3", "P02", "02", "2000");
    contract("K4", "P02", "99", "1000");
    contract("K5", "P02", "99", "3000", true);
    contract("K6", "", "01", "100");
    writeLedger(QStringLiteral("wexas_y.dbf"), {
      // K1: an instalment, its payment and the year end before the period ...
      row("K1", "P01", QDate(2022, 11, 15), "7", {{"payrec", "2000"}, {"credit", "2000"}, {"dcapital", "10000"}, {"dinterest", "300"}, {"sinterest", "300"}}),
      row("K1", "P01", QDate(2023, 1, 10), "9", {{"payrec", "2310"}, {"payment", "2310"}, {"pcapital", "2000"}, {"pinterest", "300"}, {"pcharge", "10"}, {"dcapital", "10000"}, {"dinterest", "300"}, {"sinterest", "300"}, {"pcap0", "10000"}}),
      row("K1", "P01", QDate(2023, 9, 30), "8", {{"dcapital", "8000"}, {"dinterest", "400"}, {"sinterest", "700"}, {"pint_0", "400"}, {"pcap0", "8000"}}),
      // ... and in it a due instalment, a payment ahead of it, the run's row and the year end on the stop date.
      row("K1", "P01", QDate(2023, 11, 15), "7", {{"payrec", "2000"}, {"credit", "2000"}, {"dcapital", "8000"}, {"dinterest", "450"}, {"sinterest", "750"}, {"pint_0", "400"}, {"pcap0", "8000"}}),
      row("K1", "P01", QDate(2024, 2, 1), "9", {{"rcpno", "R-1"}, {"payrec", "2820"}, {"payment", "2820"}, {"pcapital", "2500"}, {"pinterest", "300"}, {"pcharge", "20"}, {"paycharge", "25"}, {"credit", "-500"}, {"dcapital", "8000"}, {"dinterest", "520"}, {"sinterest", "820"}, {"pint_0", "100"}, {"pint_1", "300"}, {"pcap0", "8000"}}),
      row("K1", "P01", QDate(2024, 9, 30), "9", {{"rcpno", u("ประมวลผลสิ้นงวด ")}, {"credit", "-500"}, {"dcapital", "5500"}, {"dinterest", "200"}, {"sinterest", "1000"}, {"pint_0", "100"}, {"pcap0", "8000"}}),
      row("K1", "P01", QDate(2024, 9, 30), "8", {{"credit", "-500"}, {"dcapital", "5500"}, {"dinterest", "200"}, {"sinterest", "1000"}, {"pint_0", "200"}, {"pcap0", "5500"}}),
      // K2: its latest opening row is a payment; no row on the stop date.
      row("K2", "P01", QDate(2023, 3, 1), "7", {{"payrec", "1000"}, {"credit", "1000"}, {"dcapital", "5000"}, {"dinterest", "100"}, {"sinterest", "100"}}),
      row("K2", "P01", QDate(2023, 4, 1), "9", {{"payrec", "1105"}, {"pcapital", "1000"}, {"pinterest", "100"}, {"pcharge", "5"}, {"dcapital", "5000"}, {"dinterest", "100"}, {"sinterest", "100"}}),
      row("K2", "P01", QDate(2024, 3, 1), "7", {{"payrec", "1000"}, {"credit", "1000"}, {"dcapital", "4000"}, {"dinterest", "150"}, {"sinterest", "250"}}),
      row("K2", "P01", QDate(2024, 6, 1), "9", {{"rcpno", "R-2"}, {"payrec", "1080"}, {"payment", "1080"}, {"pcapital", "1000"}, {"pinterest", "80"}, {"dcapital", "4000"}, {"dinterest", "150"}, {"sinterest", "250"}, {"pint_0", "120"}, {"pint_1", "80"}}),
      row("K3", "P02", QDate(2023, 12, 1), "7", {{"payrec", "500"}, {"dcapital", "2000"}}),
      row("K4", "P02", QDate(2023, 5, 1), "9", {{"payrec", "1000"}, {"pcapital", "1000"}, {"dcapital", "1000"}}),
      row("K4", "P02", QDate(2023, 9, 30), "8", {}),
      row("K5", "P02", QDate(2023, 9, 30), "8", {{"dcapital", "3000"}, {"sinterest", "50"}, {"pcap0", "3000"}}),
      row("K5", "P02", QDate(2024, 1, 10), "9", {{"rcpno", "R-5"}, {"payrec", "3000"}, {"payment", "3000"}, {"pcapital", "3000"}, {"credit", "-3000"}, {"dcapital", "3000"}, {"pcap0", "3000"}, {"a_capital", "0"}}),
      row("K5", "P02", QDate(2024, 10, 15), "7", {{"payrec", "999"}, {"pcapital", "999"}}),
      row("K6", "", QDate(2023, 9, 30), "8", {{"dcapital", "100"}}),
      // A payment of no stored contract, and a processing row without a payment.
      row("KX", "P01", QDate(2024, 5, 5), "9", {{"rcpno", "R-X"}, {"payrec", "50"}, {"pcapital", "50"}, {"pcap0", "60"}}),
      row("K2", "P01", QDate(2024, 5, 31), "9", {{"rcpno", u("ประมวลผลสิ้นงวด ")}, {"dcapital", "4000"}}),
    });
  }

  data::ResultTable status(DebtStatusShape shape, const char* project = "") {
    return reports::debtStatus(*db, yearLedger(), DebtStatusRequest{shape, QString::fromLatin1(project), Start, Stop});
  }

  const QDate Start{2023, 10, 1};
  const QDate Stop{2024, 9, 30};
};

TEST_F(DebtStatusTest, PerContractListsTheContractsOpenAtTheStartWithTheirStopDateValues) {
  const data::ResultTable all = status(DebtStatusShape::PerContract);
  EXPECT_EQ(all.columns, reports::debtStatusColumns(DebtStatusShape::PerContract));
  // K3 is lent within the period and K4 repaid before it; K5, repaid within it, stays.
  EXPECT_EQ(columnOf(all, "mindex"), (QStringList{"K6", "K1", "K2", "K5"}));

  // A typed project begins the stored code: K6, stored without one, is no longer in every project.
  const data::ResultTable p01 = status(DebtStatusShape::PerContract, "P01");
  ASSERT_EQ(columnOf(p01, "mindex"), (QStringList{"K1", "K2"}));

  const struct {
    const char* column;
    const char* k1;
    const char* k2;
  } expected[] = {
      {"mdate0", "2023-09-30", "2023-04-01"}, {"cadit0", "0.00", "0.00"},
      {"dcapital", "8000.00", "5000.00"},     {"dinterest", "400.00", "100.00"},
      {"pcapital0", "2000.00", "1000.00"},    {"pinterest0", "300.00", "100.00"},
      {"pint_00", "400.00", "0.00"},          {"pcharge0", "10.00", "5.00"},
      {"mpay0", "2300.00", "1100.00"},        {"kcapital0", "0.00", "0.00"},
      {"kcharge0", "0.00", "0.00"},           {"mdate", "2024-09-30", "2024-06-01"},
      {"cadit", "2000.00", "1000.00"},
      // Of K1's two rows on the stop date the last stands; K2 has none there.
      {"dcapital1", "5500.00", "0.00"},       {"dinterest1", "200.00", "0.00"},
      {"pcapital", "2500.00", "1000.00"},     {"pinterest", "300.00", "80.00"},
      {"pint_0", "100.00", "120.00"},         {"pcharge", "20.00", "0.00"},
      {"mpay", "2800.00", "1080.00"},         {"principle", "10000.00", "5000.00"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(cell(p01, 0, e.column), QString::fromLatin1(e.k1)) << "K1 " << e.column;
    EXPECT_EQ(cell(p01, 1, e.column), QString::fromLatin1(e.k2)) << "K2 " << e.column;
  }
  // K5 repaid within the period: the row after the stop date stays out.
  EXPECT_EQ(cell(all, 3, "cadit"), "0.00");
  EXPECT_EQ(cell(all, 3, "pcapital"), "3000.00");
  EXPECT_EQ(cell(all, 3, "mdate"), "2024-01-10");
}

TEST_F(DebtStatusTest, PerProjectTotalsTheContractsAndTakesTheHighestKeysDetails) {
  const data::ResultTable print = status(DebtStatusShape::PerProjectPrint);
  ASSERT_EQ(columnOf(print, "projcode"), (QStringList{"", "P01", "P02"}));
  const struct {
    const char* column;
    const char* p01;
  } expected[] = {
      {"mindex", "K2"},          {"principle", "5000.00"},  {"dcapital", "13000.00"}, {"dcapital1", "5500.00"},
      {"pcapital", "3500.00"},   {"pinterest", "380.00"},   {"pint_00", "400.00"},
      // K1 pays 300 of its 400 old interest; K2 has none, so its 80 is beyond it.
      {"pint_01", "300.00"},     {"pint", "80.00"},         {"pint_0", "400.00"},     {"pint_000", "220.00"},
      // The splits of each contract's latest opening and period rows.
      {"pc0", "0.00"},           {"pcap0", "8000.00"},      {"pc00", "500.00"},       {"pcap000", "5500.00"},
      {"pcap0000", "5500.00"},   {"cadit", "3000.00"},      {"mpay", "3880.00"},
  };
  for (const auto& e : expected)
    EXPECT_EQ(cell(print, 1, e.column), QString::fromLatin1(e.p01)) << e.column;

  const data::ResultTable file = status(DebtStatusShape::PerProjectFile);
  EXPECT_EQ(file.columns.size(), print.columns.size() - 10);
  EXPECT_EQ(file.column(QStringLiteral("pc00")), -1);
  EXPECT_EQ(cell(file, 1, "pint"), "80.00");
}

TEST_F(DebtStatusTest, PerCategoryTakesThePeriodEndForm) {
  const data::ResultTable t = status(DebtStatusShape::PerCategory);
  ASSERT_EQ(columnOf(t, "code"), (QStringList{"01", "01", "99"}));
  EXPECT_EQ(columnOf(t, "projcode"), (QStringList{"", "P01", "P02"}));
  EXPECT_EQ(columnOf(t, "pt_name"), (QStringList{u("เงินกู้ระยะสั้น"), u("เงินกู้ระยะสั้น"), ""}));
  const struct {
    const char* column;
    const char* p01;
  } expected[] = {
      // The balances of each contract's latest period row, not of the stop date.
      {"dcapital1", "9500.00"}, {"dinterest1", "350.00"},
      // The penalty amounts of the payment rows, not the penalty paid.
      {"pcharge", "25.00"},
      // Per interest payment what it paid of the old interest: 300 + 80.
      {"pint_000", "380.00"},
      // K1: 200 of the year end less the 100 of old interest it left unpaid; K2 ends on a payment.
      {"pint_10", "100.00"},
  };
  for (const auto& e : expected)
    EXPECT_EQ(cell(t, 1, e.column), QString::fromLatin1(e.p01)) << e.column;
}

TEST_F(DebtStatusTest, EmptyPeriodsAndLedgers) {
  // A start after the stop: an empty period beside the opening values.
  const data::ResultTable reversed =
      reports::debtStatus(*db, yearLedger(), DebtStatusRequest{DebtStatusShape::PerContract, {}, Stop, Start});
  ASSERT_FALSE(reversed.rows.isEmpty());
  EXPECT_EQ(columnOf(reversed, "mdate"), QStringList(reversed.rows.size(), QString()));
  EXPECT_EQ(columnOf(reversed, "pcapital"), QStringList(reversed.rows.size(), QStringLiteral("0.00")));

  for (DebtStatusShape shape : {DebtStatusShape::PerContract, DebtStatusShape::PerProjectPrint,
                                DebtStatusShape::PerProjectFile, DebtStatusShape::PerCategory})
    EXPECT_TRUE(reports::debtStatus(*db, reports::LedgerSource([](const reports::LedgerVisitor&) {}), DebtStatusRequest{shape, {}, Start, Stop}).rows.isEmpty());
}

TEST_F(DebtStatusTest, PaymentDetailSplitsEachPaymentOfThePeriod) {
  // From K5's payment on the start date through K2's on the stop date.
  const data::ResultTable t =
      reports::paymentDetail(*db, yearLedger(), {}, QDate(2024, 1, 10), QDate(2024, 6, 1));
  // The payment of no contract first, with its contract columns empty; the processing row is no payment.
  ASSERT_EQ(columnOf(t, "rcpno"), (QStringList{"R-X", "R-1", "R-2", "R-5"}));
  EXPECT_EQ(columnOf(t, "mindex"), (QStringList{"", "K1", "K2", "K5"}));
  const struct {
    const char* column;
    const char* rx;
    const char* k1;
    const char* k2;
    const char* k5;
  } expected[] = {
      {"pcapital", "50.00", "2500.00", "1000.00", "3000.00"},
      {"pc1", "50.00", "2500.00", "0.00", "3000.00"},
      {"pc2", "0.00", "0.00", "1000.00", "0.00"},
      {"pint_1", "0.00", "300.00", "80.00", "0.00"},
      {"pint_2", "0.00", "0.00", "0.00", "0.00"},
      {"pc0", "0.00", "500.00", "0.00", "3000.00"},
      {"payment", "0.00", "2820.00", "1080.00", "3000.00"},
      {"date", "2024-05-05", "2024-02-01", "2024-06-01", "2024-01-10"},
      {"finish_flag", "", "false", "false", "true"},
      {"ref_id", " ", " ", " ", " "},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(cell(t, 0, e.column), QString::fromLatin1(e.rx)) << e.column;
    EXPECT_EQ(cell(t, 1, e.column), QString::fromLatin1(e.k1)) << e.column;
    EXPECT_EQ(cell(t, 2, e.column), QString::fromLatin1(e.k2)) << e.column;
    EXPECT_EQ(cell(t, 3, e.column), QString::fromLatin1(e.k5)) << e.column;
  }
  EXPECT_EQ(columnOf(reports::paymentDetail(*db, yearLedger(), QStringLiteral("P02"), QDate(2024, 1, 10),
                                            QDate(2024, 6, 1)),
                     "rcpno"),
            QStringList{"R-5"});
}

// A period ending on 30 September, the day of the fiscal-year end, on which
// an instalment falls due and the period-end run writes its own row: each of
// the three rows holds the whole balance, and the report shows it once.
TEST_F(DebtStatusTest, RowsSharingTheStopDateGiveTheBalanceOnce) {
  writeLedger(QStringLiteral("wexas_y.dbf"), {
    row("K1", "P01", QDate(2023, 9, 30), "8", {{"dcapital", "8000"}, {"dinterest", "400"}, {"pcap0", "8000"}}),
    row("K1", "P01", QDate(2024, 9, 30), "7", {{"payrec", "2000"}, {"dcapital", "8000"}, {"dinterest", "640"}}),
    row("K1", "P01", QDate(2024, 9, 30), "8", {{"dcapital", "8000"}, {"dinterest", "640"}}),
    row("K1", "P01", QDate(2024, 9, 30), "9", {{"rcpno", u("ประมวลผลสิ้นงวด ")}, {"dcapital", "8000"}, {"dinterest", "640"}}),
  });
  for (DebtStatusShape shape : {DebtStatusShape::PerContract, DebtStatusShape::PerProjectPrint,
                                DebtStatusShape::PerProjectFile, DebtStatusShape::PerCategory}) {
    const data::ResultTable t = status(shape);
    ASSERT_EQ(t.rows.size(), 1);
    EXPECT_EQ(cell(t, 0, "dcapital1"), "8000.00") << int(shape);
    EXPECT_EQ(cell(t, 0, "dinterest1"), "640.00") << int(shape);
  }
}

// Payments, each on its own, against the 400.00 of interest that the year
// end left unpaid (none in "none-due"), split as the ledger row splits
// them; pint_0 is what stays unpaid after the payment.
TEST_F(DebtStatusTest, PaymentDetailSplitsTheInterestAsTheLedgerRowDoes) {
  const struct {
    const char* rcpno;
    const char* pinterest;
    const char* pint0;  // left unpaid of the year end's interest after the payment
    const char* pint1;  // paid against it, as the ledger row holds it
    const char* expected1;
    const char* expected2;
  } cases[] = {
      {"part", "150", "250", "150", "150.00", "0.00"},
      {"clears", "400", "0", "400", "400.00", "0.00"},
      {"beyond", "500", "0", "400", "400.00", "100.00"},
      {"none-due", "90", "0", "0", "0.00", "90.00"},
      // A surplus rule moved 20.00 of the interest settled into principal.
      {"moved", "80", "0", "100", "80.00", "0.00"},
  };
  QList<Values> rows;
  for (const auto& c : cases)
    rows << row("K1", "P01", QDate(2024, 2, 1), "9",
                {{"rcpno", c.rcpno}, {"payrec", "1"}, {"pinterest", c.pinterest}, {"pint_0", c.pint0},
                 {"pint_1", c.pint1}});
  writeLedger(QStringLiteral("wexas_y.dbf"), rows);
  const data::ResultTable t = reports::paymentDetail(*db, yearLedger(), {}, Start, Stop);
  ASSERT_EQ(t.rows.size(), int(std::size(cases)));
  for (int i = 0; i < t.rows.size(); ++i) {
    SCOPED_TRACE(cases[i].rcpno);
    EXPECT_EQ(cell(t, i, "rcpno"), QString::fromLatin1(cases[i].rcpno));
    EXPECT_EQ(cell(t, i, "pint_1"), QString::fromLatin1(cases[i].expected1));
    EXPECT_EQ(cell(t, i, "pint_2"), QString::fromLatin1(cases[i].expected2));
  }
}
