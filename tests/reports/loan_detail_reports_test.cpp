/*
 * Checks the loan reports against small data sets whose results can be worked out by hand. The
 * fixture opens a fresh office database, its helpers add contracts, instalments and receipts, and
 * a test then calls a report function and compares cells of the result tables with fixed values.
 * The ledger tests also write a table file into the installation's data folder and read it back
 * before passing its records to the reports. One test exports result tables as spreadsheet files
 * and has a separate Python script read them, so the writer is not judged by its own code.
 */
#include "reports/loan_detail_reports.h"

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/schema/tables.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"
#include "platform/xls/xls_writer.h"
#include "support/test_database.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using common::Decimal;

namespace {

// Text that is not a valid ISO date gives a null QDate and no error, so a mistyped expected date
// shows up only in the comparison.
QDate d(const char* iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }
// Fixes the text at two decimals, so expected amounts must be written in full: 520 is compared as
// "520.00".
QString baht(const QVariant& v) { return data::asDecimal(v).toString(2, common::Round::HalfAwayFromZero); }

// The cells of the one sheet xlrd reads from the file, as text.
QList<QStringList> readBack(const QString& file) {
  // The interpreter and the fixtures folder come from environment variables, so both must be set
  // for the tests that call this.
  QProcess process;
  process.start(qEnvironmentVariable("LOAN_CHECKER_PYTHON"),
                {QDir(qEnvironmentVariable("LOAN_PLATFORM_FIXTURES")).filePath(QStringLiteral("read_xls.py")), file});
  // Waits at most 60 seconds. A failure is recorded without stopping the test and an empty list
  // goes back, so the caller has to check the row count before it indexes.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "read_xls.py failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  QList<QStringList> rows;
  // The script prints an object whose "sheets" array holds sheets with a "rows" array. A missing
  // key or broken JSON gives an empty array here, not an error.
  const QJsonArray sheet = QJsonDocument::fromJson(process.readAllStandardOutput())
                               .object()[QStringLiteral("sheets")][0][QStringLiteral("rows")]
                               .toArray();
  for (const auto& row : sheet) {
    QStringList cells;
    // A cell is itself an array and its element 1 is the text. toString() gives an empty string
    // for a JSON number, so the script has to send numbers as strings too.
    for (const auto& cell : row.toArray())
      cells << cell.toArray()[1].toString();
    rows << cells;
  }
  return rows;
}

} // namespace

// One office "PV01" with a neighbour office "PV02" whose rows must never
// come into the office's reports.
class LoanDetailReportsTest : public ::testing::Test {
protected:
  // freshDatabase fills the settings that the open call needs, so the order of these two lines
  // matters.
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::openOfficeDatabase(settings);
  }
  // Stores one row from column names and text values; columns that are not named keep what a new
  // record holds.
  void insert(const QString& table, const QMap<QString, QString>& values) {
    data::Table t(*db, table);
    data::Record r(t.schema());
    // Tables with a rid column get a running number, so callers need not invent one. The caller's
    // values are set afterwards, so a rid given there would win.
    if (t.schema().field(QStringLiteral("rid")))
      r.setValue(QStringLiteral("rid"), QString::number(++m_rid));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      r.setValue(it.key(), it.value());
    t.insert(r);
  }
  // Starts at 0 for each test, because GoogleTest builds a new fixture object for each one.
  int m_rid = 0;
  // Builds the two derived keys the way the other helpers do, so the rows of one contract match:
  // PV01, P1 and 00012 give prentno "PV0100012" and mindex "PV01P100012".
  void contract(const QString& office, const QString& projcode, const QString& rentno, const QString& principle) {
    insert(QStringLiteral("loan_rec"), {{"pv_code", office}, {"projcode", projcode}, {"rentno", rentno},
                                        {"prentno", office + rentno}, {"mindex", office + projcode + rentno},
                                        {"firstname", QStringLiteral("สมชาย")}, {"principle", principle}});
  }
  // The table is a parameter because instalments are stored in loan_due for some reports and in
  // loan_dus for others, with the same columns.
  void due(const QString& table, const QString& office, const QString& projcode, const QString& rentno,
           const QString& date, const QString& pay) {
    insert(table, {{"pv_code", office}, {"projcode", projcode}, {"rentno", rentno}, {"prentno", office + rentno},
                   {"mindex", office + projcode + rentno}, {"duedate", date}, {"payrec", pay}});
  }
  // Here pay is the principal part alone; interest and charge are stored beside it and default to
  // zero.
  void receipt(const QString& office, const QString& projcode, const QString& rentno, const QString& rcpno,
               const QString& date, const QString& pay, const QString& interest = QStringLiteral("0"),
               const QString& charge = QStringLiteral("0")) {
    insert(QStringLiteral("loan_rcp"), {{"pv_code", office}, {"projcode", projcode}, {"rentno", rentno},
                                        {"prentno", office + rentno}, {"mindex", office + projcode + rentno},
                                        {"rcpno", rcpno}, {"date", date}, {"pay", pay}, {"int", interest},
                                        {"charge", charge}});
  }
  // Maps calendar months, written with two digits, to periods of a fiscal year that starts in
  // October: "10" gives 1, "12" gives 3, "01" gives 4 and "09" gives 12.
  void fiscalPeriods() {
    for (int month = 1; month <= 12; ++month)
      insert(QStringLiteral("gl_fisca"), {{"fiscal_pm", QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))},
                                          {"fiscal_p", QString::number(month >= 10 ? month - 9 : month + 3)}});
  }

  // Members are destroyed in reverse order, so the database closes before the temporary
  // installation goes away. Keep the installation first.
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};

// Two instalments give two rows each, and the disbursement and the receipt one each, which makes
// the six expected rows. The rows mix four kinds of event and must come out in date order,
// whatever table they were stored in.
TEST_F(LoanDetailReportsTest, InterestFreeCardListsEventsByDateEachCarryingThePreviousDate) {
  contract("PV01", "P1", "00012", "3000");
  // A longer number that begins with the picked one stays out.
  contract("PV01", "P1", "000123", "9000");
  due("loan_due", "PV01", "P1", "00012", "2005-11-15", "1000");
  due("loan_due", "PV01", "P1", "00012", "2006-09-30", "2000");
  due("loan_due", "PV01", "P1", "000123", "2005-12-31", "9000");
  // This row has no rentno, projcode or mindex, so prentno is what ties the disbursement to the
  // contract.
  insert("loan_iss", {{"pv_code", "PV01"}, {"prentno", "PV0100012"}, {"loandate", "2004-10-10"},
                      {"principle", "3000"}, {"paid", "3000"}});
  receipt("PV01", "P1", "00012", "R0001", "2005-12-01", "500", "20", "5");

  // The spaces around the number are deliberate: the card must still find the contract.
  const reports::InterestFreeCard card = reports::interestFreeCard(*db, QStringLiteral(" PV0100012 "));
  struct Row {
    int rec;
    const char* mid;
    const char* rcpno;
    const char* mdate;
    const char* ldate;
    const char* principle;
    const char* mpay;
    const char* mcharge;
    const char* camount;
  };
  // Due 15 November 2005: carried on 30 September 2004 (the calendar year
  // before, not the fiscal one); due 30 September 2006: a year apart.
  const Row expected[] = {
      {1, "2", "งวดตามบัญชี", "2004-09-30", "2004-09-30", "0.00", "0.00", "0.00", "-1000.00"},
      {2, "3", " จ่ายเงิน", "2004-10-10", "2004-09-30", "3000.00", "0.00", "0.00", "0.00"},
      {3, "2", "งวดตามบัญชี", "2005-09-30", "2004-10-10", "0.00", "0.00", "0.00", "-2000.00"},
      {4, "1", "งวดชำระ", "2005-11-15", "2005-09-30", "0.00", "0.00", "0.00", "-1000.00"},
      {5, "4", "R0001", "2005-12-01", "2005-11-15", "0.00", "520.00", "5.00", "0.00"},
      {6, "1", "งวดชำระ", "2006-09-30", "2005-12-01", "0.00", "0.00", "0.00", "-2000.00"},
  };
  // Stops the test on a wrong count, as the loop below would otherwise read rows that do not
  // exist.
  ASSERT_EQ(card.rows.rows.size(), std::size(expected));
  for (int i = 0; i < int(std::size(expected)); ++i) {
    const Row& e = expected[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(card.rows.value(i, "rec").toInt(), e.rec);
    EXPECT_EQ(card.rows.value(i, "mid").toString(), QString::fromLatin1(e.mid));
    // The Thai texts need fromUtf8, where the plain digits of mid do with fromLatin1. Both sides
    // are trimmed because outer spaces, such as the one before the disbursement text, are not part
    // of the check.
    EXPECT_EQ(card.rows.value(i, "rcpno").toString().trimmed(), QString::fromUtf8(e.rcpno).trimmed());
    EXPECT_EQ(data::asDate(card.rows.value(i, "mdate")), d(e.mdate));
    // ldate repeats the mdate of the row before; the first row has none before it and carries its
    // own date.
    EXPECT_EQ(data::asDate(card.rows.value(i, "ldate")), d(e.ldate));
    EXPECT_EQ(baht(card.rows.value(i, "principle")), QString::fromLatin1(e.principle));
    // Principal and interest of the receipt are added, 500 + 20 = 520, while the charge of 5 stays
    // in its own column.
    EXPECT_EQ(baht(card.rows.value(i, "mpay")), QString::fromLatin1(e.mpay));
    EXPECT_EQ(baht(card.rows.value(i, "mcharge")), QString::fromLatin1(e.mcharge));
    EXPECT_EQ(baht(card.rows.value(i, "camount")), QString::fromLatin1(e.camount));
  }
  ASSERT_EQ(card.contract.rows.size(), 1);
  EXPECT_EQ(card.contract.value(0, "principle").value<Decimal>(), Decimal(3000));
  // An empty number must give an empty card, not the events of all contracts.
  EXPECT_TRUE(reports::interestFreeCard(*db, QString()).rows.rows.isEmpty());
}

// Receipts lie on both end dates, one day outside each end, and inside the period but under
// another office code.
TEST_F(LoanDetailReportsTest, ReceiptListTakesBothEndsOfThePeriodAndOnlyTheOffice) {
  receipt("PV01", "P1", "1", "R1", "2005-01-01", "1");
  receipt("PV01", "P1", "1", "R2", "2005-01-31", "2");
  receipt("PV01", "P1", "1", "R0", "2004-12-31", "3");
  receipt("PV01", "P1", "1", "R3", "2005-02-01", "4");
  receipt("PV02", "P1", "1", "R4", "2005-01-15", "5");
  // A stored empty office code never enters a report of a typed one.
  receipt("", "P1", "1", "R5", "2005-01-15", "6");
  const data::ResultTable list = reports::periodReceipts(*db, QStringLiteral("PV01"), d("2005-01-01"), d("2005-01-31"));
  QStringList numbers;
  for (int i = 0; i < list.rows.size(); ++i)
    numbers << list.value(i, "rcpno").toString();
  // Compares the order as well as the content, so R1 has to come before R2.
  EXPECT_EQ(numbers, (QStringList{"R1", "R2"}));
}

TEST_F(LoanDetailReportsTest, ProjectLoansShowFirstAndLastInstalmentAndReceipts) {
  contract("PV01", "P1", "A1", "5000");
  contract("PV01", "P1", "A2", "6000");
  contract("PV01", "P2", "B1", "7000");
  due("loan_due", "PV01", "P1", "A1", "2006-01-31", "5000");
  // The later instalment is stored first, so the first and last ones must be found by date and not
  // by the order of the rows.
  due("loan_due", "PV01", "P1", "A2", "2007-01-31", "3000");
  due("loan_due", "PV01", "P1", "A2", "2006-01-31", "2000");
  receipt("PV01", "P1", "A2", "R1", "2006-02-01", "1000", "50");
  receipt("PV01", "P1", "A2", "R2", "2007-02-01", "500", "25");

  const data::ResultTable loans = reports::projectLoans(*db, QStringLiteral("PV01"), QStringLiteral("P1"));
  ASSERT_EQ(loans.rows.size(), 2);
  // One instalment is both the first and the last; no receipts give 0.00.
  EXPECT_EQ(data::asDate(loans.value(0, "sdate")), d("2006-01-31"));
  EXPECT_EQ(data::asDate(loans.value(0, "ldate")), d("2006-01-31"));
  EXPECT_EQ(baht(loans.value(0, "lpayrec")), "5000.00");
  EXPECT_EQ(baht(loans.value(0, "mpay")), "0.00");
  EXPECT_EQ(data::asDate(loans.value(1, "sdate")), d("2006-01-31"));
  EXPECT_EQ(baht(loans.value(1, "spayrec")), "2000.00");
  EXPECT_EQ(data::asDate(loans.value(1, "ldate")), d("2007-01-31"));
  // Principal 1000 + 500 = 1500 and interest 50 + 25 = 75 make mpay 1575. The contract has two
  // instalments and two receipts, so joining both tables directly would double these sums.
  EXPECT_EQ(baht(loans.value(1, "pay")), "1500.00");
  EXPECT_EQ(baht(loans.value(1, "int")), "75.00");
  EXPECT_EQ(baht(loans.value(1, "mpay")), "1575.00");
  // An empty project code means no filter on the project: A1, A2 and B1 all come back.
  EXPECT_EQ(reports::projectLoans(*db, QStringLiteral("PV01"), QString()).rows.size(), 3);
  // A contract without a schedule keeps its row with empty instalments.
  const data::ResultTable other = reports::projectLoans(*db, QStringLiteral("PV01"), QStringLiteral("P2"));
  ASSERT_EQ(other.rows.size(), 1);
  EXPECT_TRUE(other.value(0, "sdate").isNull());
}

// Years are counted in the Buddhist Era, 543 ahead, and run from October to September: 30
// September 2005 falls in 2548, while 1 October 2005 and 30 September 2006 both fall in 2549.
TEST_F(LoanDetailReportsTest, DisbursementOfFirstOctoberCountsToTheNextFiscalYear) {
  for (const auto& [date, paid] : {std::pair{"2005-09-30", "100"}, {"2005-10-01", "200"}, {"2006-09-30", "300"}})
    insert("loan_iss", {{"pv_code", "PV01"}, {"prentno", "PV01X"}, {"loandate", date}, {"principle", "1000"},
                        {"paid", paid}});
  // Lies in the same fiscal year but in the other office; if it leaked in, the 2549 amounts would
  // read 501.00 and 2001.00.
  insert("loan_iss", {{"pv_code", "PV02"}, {"loandate", "2005-10-01"}, {"principle", "1"}, {"paid", "1"}});
  const data::ResultTable years = reports::disbursementsByYear(*db, QStringLiteral("PV01")).years;
  ASSERT_EQ(years.rows.size(), 2);
  EXPECT_EQ(years.value(0, "myear").toInt(), 2548);
  EXPECT_EQ(baht(years.value(0, "paid")), "100.00");
  EXPECT_EQ(years.value(1, "myear").toInt(), 2549);
  // 200 + 300, the two disbursements on the first and the last day of the fiscal year.
  EXPECT_EQ(baht(years.value(1, "paid")), "500.00");
  // The loan amount counts once per disbursement.
  EXPECT_EQ(baht(years.value(1, "principle")), "2000.00");
  EXPECT_EQ(years.value(1, "mc").toInt(), 2);
}

// The as-of date of 5 November 2005 selects 1 October 2005 to 30 September 2006. R0 and R5 lie one
// day outside it, which leaves four receipts in three months.
TEST_F(LoanDetailReportsTest, ReceiptsByMonthOfTheAsOfFiscalYearOctoberFirst) {
  fiscalPeriods();
  receipt("PV01", "P1", "1", "R0", "2005-09-30", "1");
  receipt("PV01", "P1", "1", "R1", "2005-10-01", "10");
  receipt("PV01", "P1", "1", "R2", "2005-10-20", "20");
  receipt("PV01", "P1", "1", "R3", "2006-03-05", "30");
  receipt("PV01", "P1", "1", "R4", "2006-09-30", "40");
  receipt("PV01", "P1", "1", "R5", "2006-10-01", "50");
  const reports::MonthReceipts year = reports::receiptsByMonth(*db, QStringLiteral("PV01"), d("2005-11-05"));
  EXPECT_EQ(year.receipts.rows.size(), 4);
  ASSERT_EQ(year.months.rows.size(), 3);
  // Months follow the fiscal year, so October comes before March and September; sorting by month
  // number would put "03" first.
  EXPECT_EQ(year.months.value(0, "mm").toString(), "10");
  EXPECT_EQ(baht(year.months.value(0, "pay")), "30.00");
  // tmonth is the date of the latest receipt in the month, here R2 and not R1.
  EXPECT_EQ(data::asDate(year.months.value(0, "tmonth")), d("2005-10-20"));
  EXPECT_EQ(year.months.value(1, "mm").toString(), "03");
  EXPECT_EQ(year.months.value(2, "mm").toString(), "09");

  // Without a year, as the older screen asks: a month adds every year.
  const reports::MonthReceipts all = reports::receiptsByMonth(*db, QStringLiteral("PV01"), std::nullopt);
  ASSERT_EQ(all.months.rows.size(), 3);
  // October now adds both years, 10 + 20 + 50 = 80, and its latest receipt is the one of 2006.
  // September adds 1 + 40 = 41.
  EXPECT_EQ(baht(all.months.value(0, "pay")), "80.00");
  EXPECT_EQ(data::asDate(all.months.value(0, "tmonth")), d("2006-10-01"));
  EXPECT_EQ(baht(all.months.value(2, "pay")), "41.00");
}

// The fund's ledgers as table files in the data folder, with the check
// files and the export read back by a real reader.
class LedgerReportsTest : public LoanDetailReportsTest {
protected:
  // Writes the rows under the given name in the data folder and returns the full path. Values are
  // set by column name, so a row lists just the fields its test needs.
  QString ledgerFile(const QString& name, const QList<QMap<QString, QString>>& rows) {
    const data::TableSchema schema = data::schema::rcpM();
    QList<data::Record> records;
    for (const auto& values : rows) {
      data::Record r(schema);
      for (auto it = values.cbegin(); it != values.cend(); ++it)
        r.setValue(it.key(), it.value());
      records << r;
    }
    const QString path = QDir(installation.dataFolder()).filePath(name);
    platform::tablefile::write(path, schema, records);
    return path;
  }
};

TEST_F(LedgerReportsTest, CheckFilesAndExportReadBackWithTheirColumnsAndThaiTexts) {
  contract("PV01", "P1", "A1", "5000");
  contract("PV01", "P1", "A2", "6000");
  // The zero instalment is the earliest on purpose: the first due date expected below is
  // 2006-09-30, not 2005-09-30.
  due("loan_dus", "PV01", "P1", "A1", "2005-09-30", "0");
  due("loan_dus", "PV01", "P1", "A1", "2006-09-30", "2500");
  due("loan_dus", "PV01", "P1", "A1", "2007-09-30", "2500");
  const QString path = ledgerFile(QStringLiteral("wexas_m.dbf"), {
      {{"mindex", "PV01P1A1"}, {"rentno", "A1"}, {"mid", "7"}, {"date", "2006-09-30"}, {"payrec", "2500"}},
      {{"mindex", "PV01P1A1"}, {"rentno", "A1"}, {"mid", "9"}, {"date", "2006-09-30"}, {"pcapital", "2000"},
       {"pinterest", "100"}, {"rcpno", "ประมวลผลสิ้นงวด "}},
      {{"mindex", "PV01P1A1"}, {"rentno", "A1"}, {"mid", "8"}, {"date", "2006-09-30"}, {"dcapital", "3000"}},
      {{"mindex", "PV01P1A1"}, {"rentno", "A1"}, {"mid", "9"}, {"date", "2006-10-01"}, {"pcapital", "500"},
       {"rcpno", "ประมวลผลสิ้นเดือน "}},
      {{"mindex", "PV01P1A2"}, {"rentno", "A2"}, {"mid", "9"}, {"date", "2006-05-01"}, {"pcapital", "6000"},
       {"projname", "โครงการข้าว"}},
  });
  const platform::tablefile::Contents file = reports::readLedger(path);
  // Refers to the records inside the contents object, which therefore has to stay alive as long as
  // the ledger is used.
  const QList<data::Record>& ledger = file.records;
  ASSERT_EQ(ledger.size(), 5);
  // A ledger file that does not exist reads as an empty ledger.
  EXPECT_TRUE(reports::readLedger(QDir(installation.dataFolder()).filePath("none.dbf")).records.isEmpty());

  const reports::YearTotals years = reports::ledgerYearTotals(ledger, QStringLiteral("PV01"), false);
  struct Case {
    const char* name;
    data::ResultTable sheet;
    QStringList heading;
    QList<QStringList> rows; // the columns named in `heading`, as text
  };
  // Expected figures for A1 on the first sheet: principal paid 2000 + 500 = 2500, left to pay 5000
  // - 2500 = 2500, and with interest of 100 a total of 2600. The second sheet stops at 30
  // September, so it counts 2000 and 2100 instead.
  const Case cases[] = {
      // A2 is repaid and stays out; the first instalment skips the 0 amount.
      {"chkfile", reports::remainingLoans(*db, ledger, reports::RemainingLoans::NotRepaid),
       {"ss", "mindex", "rentno", "duedate_st", "duedate_fn", "cadit", "paid", "int", "mpay"},
       {{"1", "PV01P1A1", "A1", "2006-09-30", "2007-09-30", "2500", "2500", "100", "2600"}}},
      // The year closed by its year-end row is kept; 1 October opens 2550,
      // whose last row is a processing-date row.
      {"chkfile1", years.closed,
       {"mid", "mindex", "prentno", "myear", "cadit", "pay", "int", "mpay"},
       {{"8", "PV01P1A1", "PV01A1", "2549", "2500", "2000", "100", "2100"}}},
      {"wexas_m", reports::latestLedgerRows(ledger),
       {"mindex", "mid", "rcpno", "projname"},
       {{"PV01P1A1", "9", "ประมวลผลสิ้นเดือน", ""}, {"PV01P1A2", "9", "", "โครงการข้าว"}}},
  };
  // Three groups of contract and year: A1 in 2549, A1 in 2550 and A2 in 2549. Only one of them
  // counts as closed.
  EXPECT_EQ(years.groups.rows.size(), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = QDir(installation.root()).filePath(QString::fromLatin1(c.name) + ".xls");
    platform::xls::writeExcel2(file, c.sheet);

    const QList<QStringList> back = readBack(file);
    // One row more than the data, because the first row of the sheet holds the column names.
    ASSERT_EQ(back.size(), c.rows.size() + 1);
    EXPECT_EQ(back[0], c.sheet.columns);
    for (int r = 0; r < c.rows.size(); ++r)
      for (int k = 0; k < c.heading.size(); ++k) {
        // Columns are looked up by name, so a case can leave out those it does not check. The
        // assertion keeps a missing name, index -1, from being used as a position.
        const int at = int(c.sheet.columns.indexOf(c.heading[k]));
        ASSERT_GE(at, 0) << c.heading[k].toStdString();
        QString cell = back[r + 1][at];
        // Whole numbers can come back as decimals, "2500.0", so the ending is cut before the texts
        // are compared.
        if (cell.endsWith(QLatin1String(".0")))
          cell.chop(2);
        EXPECT_EQ(cell.trimmed(), c.rows[r][k]) << c.heading[k].toStdString();
      }
  }
}

// The key PV01P1A10 begins with PV01P1A1, so a match on the beginning alone would bring a third
// row into the card. The two rows of A1 are written latest first to show that the card sorts them
// by date.
TEST_F(LedgerReportsTest, MonthLedgerCardAndCumulativeRowTakeOneContractExactly) {
  contract("PV01", "P1", "A1", "5000");
  const QString path = ledgerFile(QStringLiteral("wexas_m.dbf"), {
      {{"mindex", "PV01P1A1"}, {"mid", "9"}, {"date", "2006-02-01"}, {"pcapital", "300"}, {"dcapital", "4700"}},
      {{"mindex", "PV01P1A1"}, {"mid", "3"}, {"date", "2005-01-01"}, {"principle", "5000"}, {"dcapital", "5000"}},
      {{"mindex", "PV01P1A10"}, {"mid", "9"}, {"date", "2006-03-01"}, {"dcapital", "100"}},
      {{"mindex", "PV01P1A2"}, {"mid", "9"}, {"date", "2006-03-01"}, {"dcapital", "0"}},
  });
  const platform::tablefile::Contents file = reports::readLedger(path);
  const QList<data::Record>& ledger = file.records;
  const data::ResultTable card = reports::monthLedgerCard(*db, ledger, QStringLiteral("PV01P1A1"));
  ASSERT_EQ(card.rows.size(), 2);
  EXPECT_EQ(data::asDate(card.value(0, "date")), d("2005-01-01"));
  EXPECT_EQ(card.value(0, "firstname").toString(), QStringLiteral("สมชาย"));
  // The rate_n column appears only when the last argument asks for it; -1 means the column is
  // absent.
  EXPECT_EQ(card.column("rate_n"), -1);
  EXPECT_GE(reports::monthLedgerCard(*db, ledger, QStringLiteral("PV01P1A1"), true).column("rate_n"), 0);
  EXPECT_TRUE(reports::monthLedgerCard(*db, ledger, QString()).rows.isEmpty());

  const data::ResultTable one = reports::cumulativeDebtors(*db, ledger, QStringLiteral("PV01P1A1"));
  ASSERT_EQ(one.rows.size(), 1);
  EXPECT_EQ(baht(one.value(0, "principle")), "5000.00");
  EXPECT_EQ(baht(one.value(0, "pcapital")), "300.00");
  // Principal lent and repaid are gathered over the rows, but the debt is that of the latest row:
  // adding both rows would give 9700.
  EXPECT_EQ(baht(one.value(0, "dcapital")), "4700.00");
  // Every contract still owing principal; A2's latest row owes nothing.
  const data::ResultTable all = reports::cumulativeDebtors(*db, ledger, QString());
  ASSERT_EQ(all.rows.size(), 2);
  // PV01P1A10 has no contract row in the database and is still listed, since it owes 100 in the
  // ledger.
  EXPECT_EQ(all.value(1, "mindex").toString(), "PV01P1A10");
}

// The current day is passed in, so the result does not depend on the clock. The four contracts
// differ in one condition each, and only A1 meets them all.
TEST_F(LoanDetailReportsTest, OutstandingLoansKeepFirstInstalmentsDueBeforeTodayWithPrincipalUnpaid) {
  const QDate today = d("2006-06-15");
  contract("PV01", "P1", "A1", "1000"); // first instalment yesterday: kept
  contract("PV01", "P1", "A2", "1000"); // first instalment today: not yet
  contract("PV01", "P1", "A3", "1000"); // repaid in full
  contract("PV01", "P1", "A4", "1000"); // no schedule
  due("loan_due", "PV01", "P1", "A1", "2006-06-14", "1000");
  due("loan_due", "PV01", "P1", "A2", "2006-06-15", "1000");
  due("loan_due", "PV01", "P1", "A3", "2006-01-01", "1000");
  receipt("PV01", "P1", "A1", "R1", "2006-06-01", "400", "10");
  receipt("PV01", "P1", "A3", "R2", "2006-06-01", "1000");
  const reports::OutstandingLoans o = reports::outstandingLoans(*db, QStringLiteral("PV01"), today);
  ASSERT_EQ(o.kept.rows.size(), 1);
  EXPECT_EQ(o.kept.value(0, "rentno").toString(), "A1");
  // 400 of principal and 10 of interest; the 600 still unpaid is what keeps the contract in the
  // list.
  EXPECT_EQ(baht(o.kept.value(0, "mpay")), "410.00");
  ASSERT_EQ(o.totals.rows.size(), 2);
  EXPECT_EQ(o.totals.value(0, "mid").toString(), "4");
}

// A1 has no ledger row at all, which must read as nothing paid and not drop the contract from
// either list.
TEST_F(LedgerReportsTest, RemainingLoansListEveryContractOrOnlyThoseNotRepaid) {
  contract("PV01", "P1", "A1", "5000");
  contract("PV01", "P1", "A2", "6000");
  const QString path = ledgerFile(QStringLiteral("wexas_y.dbf"), {
      {{"mindex", "PV01P1A2"}, {"mid", "9"}, {"date", "2006-05-01"}, {"pcapital", "6000"}},
  });
  const platform::tablefile::Contents file = reports::readLedger(path);
  const data::ResultTable all = reports::remainingLoans(*db, file.records, reports::RemainingLoans::AllContracts);
  ASSERT_EQ(all.rows.size(), 2);
  // This variant has no mindex column, unlike the list of loans not repaid.
  EXPECT_EQ(all.column("mindex"), -1);
  EXPECT_EQ(baht(all.value(1, "paid")), "6000.00");
  EXPECT_EQ(baht(all.value(0, "paid")), "0.00");
  const data::ResultTable open = reports::remainingLoans(*db, file.records, reports::RemainingLoans::NotRepaid);
  ASSERT_EQ(open.rows.size(), 1);
  EXPECT_EQ(open.value(0, "rentno").toString(), "A1");
}
