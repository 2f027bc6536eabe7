/*
 * Tests how ledger rows become yearly statement rows, how the ledger file is read, and how the
 * statements are saved. The grouping tests build rows in memory and compare the sums of the
 * transfer modes; the file tests write a table file and read it back through readLedger. The save
 * test stores the same statements from two connections and expects the second to be refused.
 * Amounts are compared as exact decimals.
 */
#include "data/migrate.h"
#include "data/table.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "statements/statement_builder.h"
#include "support/test_database.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using common::Decimal;
using statements::LedgerRow;
using statements::Transfer;

Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

const QDate LastDayOfYear2024{2024, 9, 30};
const QDate FirstDayOfYear2025{2024, 10, 1};

// Sets only the key, event code, date and two texts; a test adds the amounts it needs. The rentno
// is made from the key, so LOST1 gives R-LOST1 and a row can be recognised even when its statement
// has no mindex.
LedgerRow row(const char* key, const char* mid, QDate date) {
  LedgerRow r;
  r.mindex = QString::fromLatin1(key);
  r.mid = QString::fromLatin1(mid);
  r.date = date;
  r.rentno = QStringLiteral("R-") + r.mindex;
  r.projname = QStringLiteral("โครงการ ") + r.mindex;
  return r;
}

QStringList field(const QList<data::Record>& rows, const char* name) {
  QStringList list;
  for (const data::Record& r : rows)
    list << r.text(QString::fromLatin1(name));
  return list;
}

// Five ledger rows give four statement rows: those of contract A on 1 October 2024 and 15 January
// 2025 fall in the same fiscal year, 2025. B comes first in the ledger but last in the result.
TEST(StatementTransfer, GroupsByContractAndFiscalYearInKeyAndYearOrder) {
  // 30 September closes fiscal year 2024; 1 October opens 2025.
  QList<LedgerRow> ledger{row("B", "7", LastDayOfYear2024), row("A", "7", QDate(2023, 5, 1)),
                          row("A", "8", LastDayOfYear2024), row("A", "7", FirstDayOfYear2025),
                          row("A", "7", QDate(2025, 1, 15))};
  const auto rows = statements::statementRows(ledger, Transfer::Plain, QStringLiteral("WXYZ"));
  EXPECT_EQ(field(rows, "mindex"), (QStringList{"A", "A", "A", "B"}));
  EXPECT_EQ(field(rows, "yearno"), (QStringList{"2023", "2024", "2025", "2024"}));
  EXPECT_EQ(field(rows, "pv_code"), (QStringList{"WXYZ", "WXYZ", "WXYZ", "WXYZ"}));
}

// One contract's year: a reduction with a correcting negative interest
// payment, a receipt's payment row, a fiscal-year end, and the processing-date
// row after them.
QList<LedgerRow> yearWithCorrection() {
  LedgerRow start = row("K1", "7", QDate(2024, 3, 1));
  start.payrec = baht("1000.00");
  start.pcap0 = baht("5000.00");
  start.minterest = baht("40.00");
  start.aCapital = baht("99.00"); // not a year-end row: ignored
  LedgerRow paid = row("K1", "2", QDate(2024, 6, 1));
  paid.pcapital = baht("700.00");
  paid.pcap1 = baht("600.00");
  paid.pcap2 = baht("100.00");
  paid.pinterest = baht("150.00");
  paid.pint_1 = baht("120.00");
  paid.pint_2 = baht("30.00");
  paid.pcharge = baht("5.00");
  paid.minterest = baht("20.00");
  paid.payrec = baht("77.00"); // not an instalment row: ignored
  // Same date as the row before it, with negative interest. This row is what makes the Plain and
  // Signed results differ.
  LedgerRow corrected = row("K1", "2", QDate(2024, 6, 1));
  corrected.pinterest = baht("-50.00");
  corrected.pint_1 = baht("-40.00");
  corrected.pint_2 = baht("-10.00");
  corrected.minterest = baht("-3.00");
  // Supplies the closing figures: the expected bcapital of 4300.00 comes from here, not from the
  // payment row's 1.00 or the processing row's 2.00.
  LedgerRow yearEnd = row("K1", "8", LastDayOfYear2024);
  yearEnd.projcode = QStringLiteral("P9");
  yearEnd.pcap0 = baht("5000.00");
  yearEnd.bcapital = baht("4300.00");
  yearEnd.binterest = baht("210.00");
  yearEnd.bcharge = baht("12.00");
  yearEnd.dcharge = baht("12.00");
  yearEnd.credit = baht("-300.00");
  yearEnd.aCapital = baht("8.00");
  yearEnd.minterest = baht("33.00");
  yearEnd.kInterest = baht("4.00");
  yearEnd.jCapital = baht("2.00");
  yearEnd.cCharge = baht("1.00");
  // A receipt's row carries the processing code too: it counts.
  LedgerRow payment = row("K1", "9", QDate(2024, 7, 1));
  payment.rcpno = QStringLiteral("R001");
  payment.payment = baht("110.00");
  payment.pcapital = baht("100.00");
  payment.pcap2 = baht("100.00");
  payment.pinterest = baht("10.00");
  payment.pint_2 = baht("10.00");
  payment.minterest = baht("2.00");
  payment.bcapital = baht("1.00");
  // The latest row is the processing-date row: it never counts.
  LedgerRow processed = row("K1", "9", LastDayOfYear2024);
  processed.rcpno = statements::MonthRunMarker + QLatin1Char(' ');
  processed.bcapital = baht("2.00");
  processed.pcapital = baht("50.00");
  processed.minterest = baht("7.00");
  return {start, paid, corrected, payment, yearEnd, processed};
}

// One statement field with its expected amount under Transfer::Plain and under Transfer::Signed.
struct Expected {
  const char* field;
  const char* plain;
  const char* signedSums;
};

// The transfer tells the ledger rows it has grouped, in order, however
// they group.
TEST(StatementTransfer, TellsTheLedgerRowsItHasGroupedInOrder) {
  const QList<LedgerRow> ledger{row("B", "7", LastDayOfYear2024), row("A", "7", QDate(2023, 5, 1)),
                                row("A", "8", LastDayOfYear2024)};
  QStringList told;
  // A report with nothing done comes before the first row, so three ledger rows give four reports,
  // from 0/3 to 3/3.
  const common::Progress progress([&](const common::ProgressReport& r) { told << QStringLiteral("%1/%2").arg(r.done).arg(r.count); });
  const auto rows = statements::statementRows(ledger, Transfer::Plain, QStringLiteral("WXYZ"), {}, progress);
  EXPECT_EQ(rows.size(), 3);
  EXPECT_EQ(told, (QStringList{"0/3", "1/3", "2/3", "3/3"}));
}

TEST(StatementTransfer, PlainAndSignedSumsOfOneYear) {
  // Plain pinterest is 150 + 0 + 10 = 160, signed 150 - 50 + 10 = 110. The accrued bintr_01 keeps
  // its negative in both modes: 40 + 20 - 3 + 2 + 33 = 92. The processing row's 7.00 is in
  // neither. For pcapital, 700 + 100 = 800 likewise leaves out its 50.00.
  const QList<Expected> cases{
      {"dcapital", "5000.00", "5000.00"},  {"pcap_00", "600.00", "600.00"},    {"pcapital", "800.00", "800.00"},
      {"pcap_01", "600.00", "600.00"},     {"pcap_02", "200.00", "200.00"},    {"bcapital", "4300.00", "4300.00"},
      // 160 (negative counted as 0) - 92 accrued + 210 carried; signed: 110 - 92 + 210
      {"dinterest", "278.00", "228.00"},   {"bintr_01", "92.00", "92.00"},     {"pinterest", "160.00", "110.00"},
      {"pintr_01", "120.00", "80.00"},     {"pintr_02", "40.00", "30.00"},     {"binterest", "210.00", "210.00"},
      {"dcharge", "17.00", "17.00"},       {"pcharge", "5.00", "5.00"},        {"bcharge", "12.00", "12.00"},
      {"credit", "-300.00", "-300.00"},    {"acapital", "8.00", "8.00"},       {"kinterest", "4.00", "4.00"},
      {"jcapital", "2.00", "2.00"},        {"ccharge", "1.00", "1.00"},        {"pcharge_01", "0.00", "0.00"},
      {"bintr_02", "0.00", "0.00"},
  };
  const auto plain = statements::statementRows(yearWithCorrection(), Transfer::Plain, QStringLiteral("WXYZ"));
  const auto signedRows = statements::statementRows(yearWithCorrection(), Transfer::Signed, QStringLiteral("WXYZ"));
  ASSERT_EQ(plain.size(), 1);
  ASSERT_EQ(signedRows.size(), 1);
  for (const Expected& e : cases) {
    EXPECT_EQ(plain[0].decimal(QString::fromLatin1(e.field)), baht(e.plain)) << e.field;
    EXPECT_EQ(signedRows[0].decimal(QString::fromLatin1(e.field)), baht(e.signedSums)) << e.field;
  }
  // Only the year-end row has a projcode, so the statement cannot take it from the first row of
  // the group.
  EXPECT_EQ(plain[0].text(QStringLiteral("projcode")), QStringLiteral("P9"));
  EXPECT_EQ(plain[0].text(QStringLiteral("types")), QString());
}

// The row opens with pcap0 at zero and has a balance of 900.00. Both dcapital and pcap_00 have to
// stay zero, so the balance must not stand in for the missing opening principal.
TEST(StatementTransfer, FirstYearWithoutPrincipalPaidAgainstArrearsTakesTheBroughtForwardPrincipal) {
  LedgerRow only = row("K2", "7", QDate(2024, 2, 1));
  only.pcap0 = baht("0.00");
  only.bcapital = baht("900.00");
  const auto rows = statements::statementRows({only}, Transfer::Plain, {});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].decimal(QStringLiteral("dcapital")), Decimal());
  EXPECT_EQ(rows[0].decimal(QStringLiteral("pcap_00")), Decimal());
}

TEST(StatementTransfer, LastRowOfADateIsTheOneStoredLast) {
  LedgerRow first = row("K3", "2", QDate(2024, 4, 1));
  first.bcapital = baht("10.00");
  LedgerRow earlier = row("K3", "7", QDate(2024, 3, 1));
  earlier.bcapital = baht("30.00");
  LedgerRow second = row("K3", "2", QDate(2024, 4, 1));
  second.bcapital = baht("20.00");
  // By date the order is earlier, first, second. The last two share 1 April, and their order in
  // the list decides, so 20.00 stands. Sorting by date therefore has to keep equal dates in list
  // order.
  const auto rows = statements::statementRows({first, earlier, second}, Transfer::Plain, {});
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].decimal(QStringLiteral("bcapital")), baht("20.00"));
}

TEST(StatementTransfer, TransferWithContractsCountsProcessingRowsAndTakesTheContractsOfficeCode) {
  QList<LedgerRow> ledger = yearWithCorrection();
  // Two keys no contract has: each keeps a statement row of its own.
  ledger << row("LOST1", "7", QDate(2024, 1, 1)) << row("LOST2", "7", QDate(2024, 1, 2));
  // Only K1 has a contract, and its office ABCD replaces the WXYZ passed to the transfer. The two
  // lost keys get an empty office and an empty mindex, yet must not merge into one row; rentno
  // shows which is which.
  const QHash<QString, statements::Contract> contracts{{QStringLiteral("K1"), {QStringLiteral("K1"), QStringLiteral("ABCD")}}};
  const auto rows = statements::statementRows(ledger, Transfer::WithContracts, QStringLiteral("WXYZ"), contracts);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(field(rows, "mindex"), (QStringList{"", "", "K1"}));
  EXPECT_EQ(field(rows, "rentno"), (QStringList{"R-LOST1", "R-LOST2", "R-K1"}));
  EXPECT_EQ(field(rows, "pv_code"), (QStringList{"", "", "ABCD"}));
  // The processing-date row is the group's last: its balance stands, and
  // the payment row's principal counts.
  EXPECT_EQ(rows[2].decimal(QStringLiteral("bcapital")), baht("2.00"));
  // The processing row counts in this mode: 700 + 100 + 50 = 850, against 800 in the other two.
  EXPECT_EQ(rows[2].decimal(QStringLiteral("pcapital")), baht("850.00"));
}

// Each test gets its own installation, and the ledger file is not there until the test writes it.
// The missing-file test depends on that.
class LedgerFileTest : public ::testing::Test {
protected:
  support::TempInstallation installation;
  QString path() const { return QDir(installation.root()).filePath(QStringLiteral("wexas_y.dbf")); }
};

TEST_F(LedgerFileTest, ReadsTheRowModelInFileOrder) {
  const data::TableSchema& schema = statements::ledgerSchema();
  QList<data::Record> records;
  // The first two rows share code 9 and differ in rcpno: the run text makes a processing-date row,
  // the receipt number a payment. The third has code 8 and is no payment.
  for (const auto& [mid, rcpno, amount] : {std::tuple{"9", "ประมวลผลสิ้นงวด 2567", "0"}, std::tuple{"9", "R7", "15.25"},
                                           std::tuple{"8", "", "-3.10"}}) {
    data::Record r(schema);
    r.setValue(QStringLiteral("mid"), QString::fromLatin1(mid));
    r.setValue(QStringLiteral("mindex"), QStringLiteral("K1"));
    // The run text is Thai, so it has to be decoded as UTF-8; fromLatin1 would turn every byte
    // into a character and the marker would not be recognised.
    r.setValue(QStringLiteral("rcpno"), QString::fromUtf8(rcpno));
    r.setValue(QStringLiteral("date"), LastDayOfYear2024);
    r.setValue(QStringLiteral("pinterest"), QVariant::fromValue(baht(amount)));
    records << r;
  }
  platform::tablefile::write(path(), schema, records);
  const QList<LedgerRow> rows = statements::readLedger(path());
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0].isProcessingDate());
  EXPECT_TRUE(rows[1].isPayment());
  EXPECT_FALSE(rows[2].isPayment());
  EXPECT_EQ(rows[1].pinterest, baht("15.25"));
  EXPECT_EQ(rows[2].pinterest, baht("-3.10"));
  EXPECT_EQ(rows[2].date, LastDayOfYear2024);
}

// A big ledger is read in parts side by side: the rows come back in file
// order without the deleted ones, and a damaged value is reported as a
// reading in order would, the first one in the file.
TEST_F(LedgerFileTest, ABigLedgerReadsInFileOrderAndReportsItsFirstBadValue) {
  const data::TableSchema& schema = statements::ledgerSchema();
  constexpr int Rows = 60000;
  QList<data::Record> records;
  records.reserve(Rows);
  for (int i = 0; i < Rows; ++i) {
    data::Record r(schema);
    r.setValue(QStringLiteral("mid"), QStringLiteral("2"));
    // Key and amount both follow from the record number: record 1234 has key K01234 and pcapital
    // 12.34. A row that ends up in the wrong place shows in either value.
    r.setValue(QStringLiteral("mindex"), QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')));
    r.setValue(QStringLiteral("date"), LastDayOfYear2024);
    r.setValue(QStringLiteral("pcapital"), QVariant::fromValue(Decimal::fromUnits(i, 2)));
    // Marks records 999, 1999 and so on up to 59999 as deleted, 60 in all, which leaves 59940 rows
    // to read.
    r.setMarked(i % 1000 == 999);
    records << r;
  }
  platform::tablefile::write(path(), schema, records);
  const QList<LedgerRow> rows = statements::readLedger(path());
  ASSERT_EQ(rows.size(), Rows - Rows / 1000);
  // The positions lie at both ends and on either side of a deleted record. Row 998 is record 998
  // but row 999 is record 1000; row 29969 is record 29998 and row 29970 is record 30000. The last
  // row, 59939, is record 59998, as 59999 is deleted.
  for (int at : {0, 998, 999, 29969, 29970, int(rows.size()) - 1}) {
    // Row `at` is record at + at / 999, skipping one deleted record in a thousand.
    const int record = at + at / 999;
    // The order counts the rows that were kept, so it has no gaps where deleted records were
    // skipped.
    EXPECT_EQ(rows[at].order, at);
    EXPECT_EQ(rows[at].mindex, QStringLiteral("K%1").arg(record, 5, 10, QLatin1Char('0'))) << at;
    EXPECT_EQ(rows[at].pcapital, Decimal::fromUnits(record, 2)) << at;
  }

  // Values of three decimals near the end and past the middle: the earlier one is named.
  const data::TableSchema wide = [&schema] {
    data::TableSchema w = schema;
    for (data::Field& f : w.fields)
      if (f.name == QStringLiteral("pcapital"))
        f.decimals = 3;
    return w;
  }();
  QList<data::Record> bad;
  bad.reserve(Rows);
  for (int i = 0; i < Rows; ++i) {
    data::Record r(wide);
    r.setValue(QStringLiteral("mid"), QStringLiteral("2"));
    r.setValue(QStringLiteral("mindex"), QStringLiteral("K"));
    // The value at 31000 has to be reported even if the part holding 59000 is finished earlier.
    // The other records hold zero with three decimals, which is accepted; otherwise the first
    // record would be the one reported.
    r.setValue(QStringLiteral("pcapital"),
               QVariant::fromValue(i == 59000 ? baht("1.005") : i == 31000 ? baht("2.125") : Decimal::fromUnits(0, 3)));
    bad << r;
  }
  platform::tablefile::write(path(), wide, bad);
  try {
    (void)statements::readLedger(path());
    // Without this line, a read that accepted the bad values would let the test pass.
    ADD_FAILURE() << "a value of three decimals is refused";
  } catch (const platform::FileError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("2.125"))) << e.message().toStdString();
  }
}

TEST_F(LedgerFileTest, MissingFileReadsEmptyAndAFileWithoutEventCodesIsRefused) {
  EXPECT_TRUE(statements::readLedger(path()).isEmpty());
  // Has the key and the date but no mid column. The file is written without records, so the
  // refusal has to come from its columns and not from a value.
  const data::TableSchema bare{QStringLiteral("x"), {data::text(QStringLiteral("mindex"), 21), data::date(QStringLiteral("date"))}, {}};
  platform::tablefile::write(path(), bare, QList<data::Record>{});
  EXPECT_THROW((void)statements::readLedger(path()), platform::FileError);
}

// Opens a new database with the full schema for each test. The settings are kept so that a test
// can open a second connection to the same database.
class TransferSaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }
  // Members are destroyed in reverse order, so the connection closes while the installation still
  // exists. Keep db declared last.
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};

TEST_F(TransferSaveTest, OfTwoClerksWhoTransferredOnlyTheFirstToSaveStoresRows) {
  auto other = data::Database::open(settings);
  // Both clerks hold the same rows, made before either has saved, so the check at saving time is
  // what stops the second.
  const auto rows = statements::statementRows(yearWithCorrection(), Transfer::Plain, QStringLiteral("WXYZ"));
  // Fills a new buffer on the given connection and passes a check made for that same connection,
  // so the second clerk's check looks for stored statements through its own connection.
  const auto saveAs = [&rows](data::Database& on) {
    data::TableBuffer buffer(on, QStringLiteral("loan_stt"));
    for (const data::Record& r : rows)
      buffer.append(r);
    data::saveBuffers(on, {&buffer}, {}, {}, {statements::transferSaveCheck(on)});
  };
  EXPECT_FALSE(statements::statementsStored(*db));
  saveAs(*db);
  EXPECT_THROW(saveAs(*other), data::CheckRefused);
  // The one contract year makes one statement row, so a count of 1 means that the refused save
  // added nothing.
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_stt")).count(), 1);
}

} // namespace
