/*
 * Checks the contract balance list, the yearly and monthly totals, the per-year ledger sums, the
 * ledger reader and the receipt-based list of outstanding loans. SetUp fills the contract and
 * instalment tables and writes a yearly DBF ledger; the tests call the report functions directly
 * and compare whole columns as text, so row order and the two decimals are part of what is
 * checked. The balance list joins both sources: contracts and instalments come from the database,
 * paid amounts from the ledger. Tests that need issued loans, fiscal periods or receipts insert
 * those rows themselves.
 */
#include "reports/summary_balance.h"
#include "reports/summary_totals.h"

#include "reports_fixture.h"

using namespace reports_test;

// Four contracts: C1 and C2 of the office's project P01 (their keys sort
// the other way round from their numbers), C3 of P02 without a current
// schedule, C4 of another office. C2 is repaid; C1 pays after the stop date too.
class SummaryBalanceTest : public ReportsFixture {
protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    // The key doubles as rid. By mindex the order is A2, B4, M3, Z1 and by rentno it is Z1, A2,
    // M3, B4, so an expected list shows which of the two sorted it.
    const auto contract = [this](const char* mindex, const char* rentno, const char* office, const char* projcode,
                                 const char* principle) {
      insert("loan_rec", {{"mindex", mindex}, {"rid", mindex}, {"rentno", rentno}, {"pv_code", office},
                          {"projcode", projcode}, {"principle", principle}});
    };
    contract("Z1", "00001/2560", "1234", "P01", "1500");
    contract("A2", "00002/2560", "1234", "P01", "500");
    contract("M3", "00003/2560", "1234", "P02", "800");
    contract("B4", "00004/2560", "9999", "P01", "700");
    // The rid joins the key and the ISO date, for instance Z12021-01-01, so instalments of one
    // contract get different rids as long as their dates differ.
    const auto due = [this](const char* table, const char* mindex, const char* rentno, const char* office,
                            const char* projcode, QDate date, const char* amount) {
      insert(table, {{"mindex", mindex}, {"rid", QString::fromLatin1(mindex) + date.toString(Qt::ISODate)},
                     {"rentno", rentno}, {"pv_code", office}, {"projcode", projcode}, {"duedate", date},
                     {"payrec", amount}});
    };
    // This opening instalment of 0 separates two ways of picking the first one: any amount gives
    // 2021-01-01, an amount above 0 gives 2022-01-01.
    due("loan_due", "Z1", "00001/2560", "1234", "P01", QDate(2021, 1, 1), "0");
    due("loan_due", "Z1", "00001/2560", "1234", "P01", QDate(2022, 1, 1), "500");
    due("loan_due", "Z1", "00001/2560", "1234", "P01", QDate(2023, 1, 1), "1000");
    due("loan_due", "A2", "00002/2560", "1234", "P01", QDate(2021, 6, 1), "250");
    due("loan_due", "A2", "00002/2560", "1234", "P01", QDate(2022, 6, 1), "250");
    due("loan_due", "M3", "00003/2560", "1234", "P02", QDate(2021, 3, 1), "800");
    // The current schedule uses other dates than loan_due, so a date in a result tells which table
    // it came from. M3 has no row here, and B4 has none in loan_due.
    due("loan_dus", "Z1", "00001/2560", "1234", "P01", QDate(2021, 2, 1), "0");
    due("loan_dus", "Z1", "00001/2560", "1234", "P01", QDate(2022, 2, 1), "1500");
    due("loan_dus", "A2", "00002/2560", "1234", "P01", QDate(2021, 7, 1), "500");
    due("loan_dus", "B4", "00004/2560", "9999", "P01", QDate(2021, 5, 1), "700");
    const auto ledger = [](const char* mindex, const char* rentno, QDate date, const char* mid, const char* payrec,
                           const char* pcapital, const char* pinterest) {
      return Values{{"mindex", mindex}, {"rentno", rentno}, {"date", date}, {"mid", mid},
                    {"payrec", payrec}, {"pcapital", pcapital}, {"pinterest", pinterest}};
    };
    // The row with mid 7 is counted apart: its 500 turns up under cadit and not among the
    // payments. Z1 has therefore repaid 500 of its principal by the end of 2022 and 1000 in all,
    // while A2's single payment covers its whole 500.
    writeLedger(QStringLiteral("WEXAS_Y.DBF"), {
      ledger("Z1", "00001/2560", QDate(2022, 1, 1), "7", "500", "0", "0"),
      ledger("Z1", "00001/2560", QDate(2022, 1, 5), "9", "550", "500", "50"),
      ledger("Z1", "00001/2560", QDate(2023, 2, 1), "9", "520", "500", "20"),
      ledger("A2", "00002/2560", QDate(2022, 6, 10), "9", "510", "500", "10"),
      ledger("B4", "00004/2560", QDate(2021, 6, 1), "9", "100", "100", "0"),
    });
  }
};

// The cases cross the choice of contracts, the schedule table, the first instalment, the stop date
// and the limit to outstanding loans. B shows the last one: A2 has 500 paid on 500 and drops out,
// Z1 has 500 paid on 1500 and stays. F keeps B4 with 100 paid on 700 and M3 with nothing paid.
TEST_F(SummaryBalanceTest, VariantsOfTheContractBalanceList) {
  const struct {
    char variant;
    QStringList rentnos;      // the rows in order
    QStringList firstDue;     // duedate_st: date/amount
    QStringList lastDue;      // duedate_fn
    QStringList paid;
    QStringList cadit;
  } cases[] = {
      // The office's P01, ledger up to the stop date, by key; the first instalment above 0.
      {'A', {"00002/2560", "00001/2560"}, {"2021-06-01/250.00", "2022-01-01/500.00"},
       {"2022-06-01/250.00", "2023-01-01/1000.00"}, {"500.00", "500.00"}, {"0.00", "500.00"}},
      // The same outstanding only, by number; the first instalment of any amount.
      {'B', {"00001/2560"}, {"2021-01-01/0.00"}, {"2023-01-01/1000.00"}, {"500.00"}, {"500.00"}},
      {'C', {"00002/2560", "00001/2560"}, {"2021-06-01/250.00", "2021-01-01/0.00"},
       {"2022-06-01/250.00", "2023-01-01/1000.00"}, {"500.00", "1000.00"}, {"0.00", "500.00"}},
      {'D', {"00001/2560"}, {"2021-01-01/0.00"}, {"2023-01-01/1000.00"}, {"1000.00"}, {"500.00"}},
      // Every contract of every office and project, on the current schedule.
      {'E', {"00001/2560", "00002/2560", "00004/2560", "00003/2560"},
       {"2022-02-01/1500.00", "2021-07-01/500.00", "2021-05-01/700.00", "/"},
       {"2022-02-01/1500.00", "2021-07-01/500.00", "2021-05-01/700.00", "/"},
       {"1000.00", "500.00", "100.00", "0.00"}, {"500.00", "0.00", "0.00", "0.00"}},
      {'F', {"00001/2560", "00004/2560", "00003/2560"}, {"2022-02-01/1500.00", "2021-05-01/700.00", "/"},
       {"2022-02-01/1500.00", "2021-05-01/700.00", "/"}, {"1000.00", "100.00", "0.00"}, {"500.00", "0.00", "0.00"}},
      {'G', {"00001/2560", "00002/2560", "00004/2560", "00003/2560"},
       {"2021-02-01/0.00", "2021-07-01/500.00", "2021-05-01/700.00", "/"},
       {"2022-02-01/1500.00", "2021-07-01/500.00", "2021-05-01/700.00", "/"},
       {"1000.00", "500.00", "100.00", "0.00"}, {"500.00", "0.00", "0.00", "0.00"}},
  };
  // The stop date lies between Z1's payments of 2022-01-05 and 2023-02-01. A and B therefore show
  // 500 paid, and the variants that read the whole ledger show 1000.
  const reports::BalanceRequest request{QStringLiteral("1234"), QStringLiteral("P01"), QDate(2022, 12, 31)};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("variant ") + c.variant);
    // One request serves all variants. E, F and G still list B4 of office 9999 and M3 of P02, so
    // they do not narrow their contracts by the request's office and project.
    const data::ResultTable t =
        reports::contractBalanceList(*db, yearLedger(), reports::balanceVariant(c.variant), request);
    EXPECT_EQ(columnOf(t, "rentno"), c.rentnos);
    QStringList first, last;
    for (int r = 0; r < t.rows.size(); ++r) {
      // Date and amount are joined so that one comparison covers both. A contract without
      // instalments in the schedule that is read, such as M3 in E, leaves both empty and gives a
      // bare slash.
      first << cell(t, r, "duedate_st") + "/" + cell(t, r, "duepay_1");
      last << cell(t, r, "duedate_fn") + "/" + cell(t, r, "dueamount");
    }
    EXPECT_EQ(first, c.firstDue);
    EXPECT_EQ(last, c.lastDue);
    EXPECT_EQ(columnOf(t, "paid"), c.paid);
    EXPECT_EQ(columnOf(t, "cadit"), c.cadit);
    // Variant G is the one whose table has no mindex column; column() gives a negative index for a
    // name the table lacks.
    EXPECT_EQ(t.column(QStringLiteral("mindex")) >= 0, c.variant != 'G');
    // The cases hold no figures for interest, so the test checks the relation instead: mpay is
    // paid plus int in each row, added as decimals and compared without rounding.
    for (int r = 0; r < t.rows.size(); ++r)
      EXPECT_EQ(cell(t, r, "mpay"), (data::asDecimal(t.value(r, QStringLiteral("paid"))) +
                                     data::asDecimal(t.value(r, QStringLiteral("int")))).toString(2, common::Round::Exact));
  }
}

TEST_F(SummaryBalanceTest, YearlyAndMonthlySummaries) {
  insert("loan_iss", {{"rid", "I1"}, {"pv_code", "1234"}, {"loandate", QDate(2021, 10, 1)}, {"principle", "1500"}, {"paid", "1000"}});
  insert("loan_iss", {{"rid", "I2"}, {"pv_code", "1234"}, {"loandate", QDate(2022, 9, 30)}, {"principle", "1500"}, {"paid", "500"}});
  // I3 is dated one day before I1 and must land in the earlier year. I4 shares that date but
  // belongs to another office; counting it would turn 800.00 into 1500.00.
  insert("loan_iss", {{"rid", "I3"}, {"pv_code", "1234"}, {"loandate", QDate(2021, 9, 30)}, {"principle", "800"}, {"paid", "800"}});
  insert("loan_iss", {{"rid", "I4"}, {"pv_code", "9999"}, {"loandate", QDate(2021, 9, 30)}, {"principle", "700"}, {"paid", "700"}});
  const data::ResultTable years = reports::yearlyLoanSummary(*db, QStringLiteral("1234"));
  // 1 October 2021 opens the fiscal year 2565, 30 September 2022 still in it.
  EXPECT_EQ(columnOf(years, "myear"), (QStringList{"2564", "2565"}));
  // The later year adds I1 and I2: 1500 and 1500 make 3000.00, and their paid amounts 1000 and 500
  // make 1500.00. The column mc counts the loans.
  EXPECT_EQ(columnOf(years, "principle"), (QStringList{"800.00", "3000.00"}));
  EXPECT_EQ(columnOf(years, "paid"), (QStringList{"800.00", "1500.00"}));
  EXPECT_EQ(columnOf(years, "mc"), (QStringList{"1", "2"}));

  // These rows map a calendar month to its place in the fiscal year, and the monthly totals are
  // sorted by it: October is period 1 and January period 4.
  insert("gl_fisca", {{"fiscal_pm", "10"}, {"fiscal_p", 1}});
  insert("gl_fisca", {{"fiscal_pm", "01"}, {"fiscal_p", 4}});
  // Each receipt carries an interest of 1, so the int column also shows how many receipts went
  // into a month.
  const auto receipt = [this](const char* rid, QDate date, const char* pay) {
    insert("loan_rcp", {{"rid", rid}, {"rcpno", rid}, {"pv_code", "1234"}, {"date", date}, {"pay", pay}, {"int", "1"}});
  };
  receipt("R1", QDate(2021, 1, 5), "10");
  receipt("R2", QDate(2021, 10, 5), "20");
  receipt("R3", QDate(2022, 10, 7), "30");
  receipt("R4", QDate(2022, 3, 1), "40");
  const data::ResultTable months = reports::monthlyReceiptTotals(*db, QStringLiteral("1234"));
  // Every October together and first; March has no fiscal period here and comes last.
  EXPECT_EQ(columnOf(months, "mm"), (QStringList{"10", "01", "03"}));
  // October adds 20 from 2021 and 30 from 2022, because months are grouped without regard to the
  // year.
  EXPECT_EQ(columnOf(months, "pay"), (QStringList{"50.00", "10.00", "40.00"}));
  EXPECT_EQ(columnOf(months, "int"), (QStringList{"2.00", "1.00", "1.00"}));
  // The date shown for a month is the latest among its receipts, so October shows 2022-10-07 and
  // not 2021-10-05.
  EXPECT_EQ(columnOf(months, "tmonth"), (QStringList{"2022-10-07", "2021-01-05", "2022-03-01"}));
}

TEST_F(SummaryBalanceTest, LedgerSumsPerContractAndFiscalYear) {
  const data::ResultTable all = reports::ledgerYearSums(yearLedger(), QStringLiteral("1234"), true, false);
  // B4 belongs to office 9999 and is listed all the same: in this call the office code does not
  // filter the ledger rows, it only goes in front of the contract number in prentno.
  EXPECT_EQ(columnOf(all, "mindex"), (QStringList{"A2", "B4", "Z1", "Z1"}));
  // The year runs from October to September in the Buddhist era. Z1's payment of 2022-01-05 falls
  // in 2565, and the one of 2023-02-01 in 2566, so Z1 gets two rows.
  EXPECT_EQ(columnOf(all, "myear"), (QStringList{"2565", "2564", "2565", "2566"}));
  // Z1's 2565 holds 550 and not 1050, since the mid 7 row of 500 goes to cadit.
  EXPECT_EQ(columnOf(all, "mpay"), (QStringList{"510.00", "100.00", "550.00", "520.00"}));
  EXPECT_EQ(columnOf(all, "cadit"), (QStringList{"0.00", "0.00", "500.00", "0.00"}));
  EXPECT_EQ(columnOf(all, "prentno"), (QStringList{"123400002/2560", "123400004/2560", "123400001/2560", "123400001/2560"}));
  // No year of this ledger ends on a fiscal-year-end row.
  EXPECT_TRUE(reports::ledgerYearSums(yearLedger(), QStringLiteral("1234"), true, true).rows.isEmpty());
}

TEST_F(SummaryBalanceTest, LedgerFilesAreReadRowByRowAndRefusedWithoutTheirFields) {
  // SetUp wrote no monthly ledger, and an absent file reads as an empty list rather than an error.
  EXPECT_TRUE(reports::readLedger(dataFolder(), reports::MonthLedger).isEmpty());

  // Rows the file marks deleted are not read; the rest keep their order.
  data::Record marked = ledgerRow({{"mindex", "Z9"}, {"date", QDate(2022, 1, 1)}, {"mid", "9"}});
  // The marked row sits between the two others in the file, so skipping it must not end the
  // reading early.
  marked.setMarked(true);
  platform::tablefile::write(QDir(dataFolder()).filePath(QStringLiteral("wexas_m.dbf")),
                             data::tableSchema(QStringLiteral("rcp_m")),
                             {ledgerRow({{"mindex", "Z1"}, {"mid", "7"}}), marked, ledgerRow({{"mindex", "A2"}})});
  const QList<reports::LedgerRow> rows = reports::readLedger(dataFolder(), reports::MonthLedger);
  // The size is asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].mindex, "Z1");
  EXPECT_EQ(rows[0].mid, "7");
  EXPECT_EQ(rows[1].mindex, "A2");

  // This layout lacks projcode and the file written from it holds no records, so the refusal has
  // to come from the field list and not from reading a row.
  const data::TableSchema narrow{QStringLiteral("wexas_m"),
                                 {data::text(QStringLiteral("mindex"), 21), data::date(QStringLiteral("date"))}, {}};
  platform::tablefile::write(QDir(dataFolder()).filePath(QStringLiteral("wexas_m.dbf")), narrow, QList<data::Record>{});
  try {
    (void)reports::readLedger(dataFolder(), reports::MonthLedger);
    // Reached only when nothing was thrown. An exception of a type other than FileError is not
    // caught here and fails the test by itself.
    ADD_FAILURE() << "a ledger without projcode was read";
  } catch (const platform::FileError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("wexas_m.dbf")));
    EXPECT_TRUE(e.message().contains(QStringLiteral("projcode")));
  }
}

TEST_F(SummaryBalanceTest, OutstandingLoansFromTheReceipts) {
  const auto receipt = [this](const char* rid, const char* mindex, QDate date, const char* pay) {
    insert("loan_rcp", {{"rid", rid}, {"rcpno", rid}, {"mindex", mindex}, {"pv_code", "1234"}, {"date", date},
                        {"pay", pay}, {"int", "5"}});
  };
  receipt("R1", "Z1", QDate(2022, 1, 5), "500");
  receipt("R2", "Z1", QDate(2023, 2, 1), "500");
  receipt("R3", "A2", QDate(2022, 6, 10), "500");
  // The day limits which first instalments count, not which receipts do: Z1's total of 1000.00
  // includes the payment of 2023-02-01, long after it.
  const reports::OutstandingLoans loans = reports::outstandingFromReceipts(*db, QStringLiteral("1234"), QDate(2021, 4, 1));
  EXPECT_EQ(columnOf(loans.receipts, "mindex"), (QStringList{"A2", "Z1"}));
  // Receipts are summed per contract, 500 and 500 for Z1, and the date column keeps the later of
  // the two dates.
  EXPECT_EQ(columnOf(loans.receipts, "pay"), (QStringList{"500.00", "1000.00"}));
  EXPECT_EQ(columnOf(loans.receipts, "date"), (QStringList{"2022-06-10", "2023-02-01"}));
  // A2 is repaid; M3's first instalment fell due before the day, Z1's too; B4 is another office's.
  EXPECT_EQ(columnOf(loans.outstanding, "mindex"), (QStringList{"Z1", "M3"}));
  // M3 has no receipt at all and still shows 0.00. Z1 is listed on the strength of its instalment
  // of 0, since its first one above 0 falls in 2022.
  EXPECT_EQ(columnOf(loans.outstanding, "pay"), (QStringList{"1000.00", "0.00"}));
  // Before M3's first instalment only Z1 is due.
  EXPECT_EQ(columnOf(reports::outstandingFromReceipts(*db, QStringLiteral("1234"), QDate(2021, 2, 1)).outstanding,
                     "mindex"),
            QStringList{"Z1"});
}
