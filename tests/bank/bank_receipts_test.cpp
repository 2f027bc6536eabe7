/*
 * Tests how posted payments become receipts: stageReceipts() joins the invoice lines paid on the
 * day ledger's receipt date with the ledger's rows, splits each amount into interest and
 * principal, and numbers the results without storing them. saveReceipts() then stores the run and
 * the record of its file together. The tests check the split, the numbering, which lines are left
 * out, and that repeated, failing or simultaneous saves leave no double or partial receipts.
 */
#include "bank_fixture.h"

#include "data/buffer.h"

#include <QSet>

namespace {

const QDate ReceiptDay(2014, 11, 3); // fiscal year 2558 (Buddhist), month 11 of 2557

} // namespace

// Adds a paid invoice line and a shorthand for staging. Each stage() reads the ledger file and the
// database afresh, so what a test stores between two calls shows in the second run.
class BankReceiptsTest : public BankFixture {
protected:
  // A line of contract `mindex` paid `paid` on the receipt day.
  QString paidLine(const char* number, const char* mindex, const char* paid, QDate day = ReceiptDay) {
    const QString pindex = invoiceLine(number, mindex);
    data::Table adv(*db, QStringLiteral("loan_adv"));
    // Takes the first row with this key, which is the new one only if the test uses each contract
    // number once.
    data::Record line = *adv.first(QStringLiteral("pindex = ?"), {pindex});
    line.setValue(QStringLiteral("r_date"), day);
    line.setValue(QStringLiteral("r_pay"), amount(paid));
    adv.update(line);
    return pindex;
  }
  bank::ReceiptRun stage() { return bank::stageReceipts(*db, bank::readDayLedger(dataFolder()), options()); }
};

TEST(BankSplit, InterestFirstTheCarriedPartBeforeTheRestThenPrincipalUncapped) {
  const auto d = [](const char* t) { return common::Decimal::fromString(QString::fromLatin1(t)); };
  const bank::ProcessingRow row{QStringLiteral("M1"), ReceiptDay, d("1000.00"), d("800.00"), d("500.00")};
  struct Case {
    const char* name;
    const char* amount;
    const char* principal;
    const char* interest;
    const char* carried;
    const char* current;
    const char* balance;
  } cases[] = {
      {"above the interest", "1200.00", "400.00", "800.00", "500.00", "300.00", "600.00"},
      {"equal to the interest", "800.00", "0", "800.00", "500.00", "300.00", "1000.00"},
      {"between the carried part and the interest", "600.00", "0", "600.00", "500.00", "100.00", "1000.00"},
      {"equal to the carried part", "500.00", "0", "500.00", "500.00", "0", "1000.00"},
      {"nothing", "0", "0", "0", "0", "0", "1000.00"},
      {"beyond interest and principal", "2000.00", "1200.00", "800.00", "500.00", "300.00", "-200.00"},
  };
  for (const Case& c : cases) {
    const bank::BankSplit s = bank::splitPayment(d(c.amount), row);
    EXPECT_EQ(s.principal, d(c.principal)) << c.name;
    EXPECT_EQ(s.interest, d(c.interest)) << c.name;
    EXPECT_EQ(s.carried, d(c.carried)) << c.name;
    EXPECT_EQ(s.current, d(c.current)) << c.name;
    EXPECT_EQ(s.balance, d(c.balance)) << c.name;
  }
}

TEST_F(BankReceiptsTest, TheReceiptDateIsTheFirstProcessingRowsAndAMissingLedgerHasNone) {
  // A missing ledger is not an error to the reader, which returns an invalid date; it is the
  // staging that throws.
  EXPECT_FALSE(bank::readDayLedger(dataFolder()).receiptDate.isValid());
  EXPECT_THROW((void)stage(), data::DataError);
  // The fixture puts a row of 2000 in front, which must be passed over for M1's. M2 is dated a day
  // later, so its row is dropped.
  writeDayLedger({{"M1", ReceiptDay, "1000", "10", "0"}, {"M2", QDate(2014, 11, 4), "1", "1", "0"}});
  const bank::DayLedger ledger = bank::readDayLedger(dataFolder());
  EXPECT_EQ(ledger.receiptDate, ReceiptDay);
  EXPECT_EQ(ledger.rows.size(), 1) << "only the receipt date's processing rows split payments";
}

TEST_F(BankReceiptsTest, ReceiptsAreNumberedInContractKeyOrderAfterTheStoredOnes) {
  // Ledger rows and paid lines are both given with M2 first, so the order of the receipts cannot
  // come from the order of storing.
  writeDayLedger({{"M2", ReceiptDay, "5000.00", "800.00", "500.00"}, {"M1", ReceiptDay, "1000.00", "0", "0"}});
  paidLine("00002", "M2", "1000.00");
  paidLine("00001", "M1", "100.00");
  paidLine("00003", "M2", "300.00"); // a second line of M2
  // The month's greatest receipt sequence is 41 (an adjustment document of
  // the month and a receipt of another book do not count); the book's is 7.
  store("loan_rcp", {{"rid", QStringLiteral("DEMO05711/00041")}, {"rcpno", QStringLiteral("2558/0000007")},
                     {"rcpno1", QStringLiteral("2558/0000007")}, {"mindex", QStringLiteral("M2")},
                     {"date", QDate(2014, 10, 20)}, {"item", 4}, {"rate", amount("3.00")},
                     {"rate_n", amount("4.00")}, {"rate_c", amount("7.50")}});
  store("loan_rcp", {{"rid", QStringLiteral("DEMO15711/00077")}, {"rcpno", QStringLiteral("ปป ปรับปรุงรายการ")},
                     {"mindex", QStringLiteral("M2")}, {"date", QDate(2014, 9, 1)}, {"item", 9}});
  store("loan_rcp", {{"rid", QStringLiteral("DEMO05710/00099")}, {"rcpno", QStringLiteral("2557/0000900")},
                     {"rcpno1", QStringLiteral("2557/0000900")}, {"mindex", QStringLiteral("M9")},
                     {"date", QDate(2014, 9, 30)}});
  store("loan_rec", {{"mindex", QStringLiteral("M2")}, {"code", QStringLiteral("02")}});

  bank::ReceiptRun run = stage();
  ASSERT_EQ(run.receipts.size(), 3);
  const auto field = [&](int i, const char* f) { return run.receipts[i].value(QString::fromLatin1(f)); };
  EXPECT_EQ(field(0, "mindex").toString(), QStringLiteral("M1"));
  // Two sequences run side by side: rid continues from 41 within the month 5711, rcpno from 7
  // within the book 2558. The three receipts therefore get 42 to 44 and 8 to 10.
  EXPECT_EQ(field(0, "rid").toString(), QStringLiteral("DEMO05711/00042"));
  EXPECT_EQ(field(1, "rid").toString(), QStringLiteral("DEMO05711/00043"));
  EXPECT_EQ(field(2, "rcpno").toString(), QStringLiteral("2558/0000010"));
  EXPECT_EQ(field(0, "rcpno1").toString(), QStringLiteral("2558/0000008"));
  // A contract without stored rows.
  EXPECT_EQ(field(0, "item").toInt(), 1);
  EXPECT_EQ(field(0, "rid_it").toString(), QStringLiteral("DEMO05711/0004201")) << "the exchange's row key";
  EXPECT_FALSE(field(0, "ldate").toDate().isValid());
  // M2's latest row by date is the receipt of 20 October, not the later-stored document.
  EXPECT_EQ(field(1, "item").toInt(), 5);
  EXPECT_EQ(field(1, "ldate").toDate(), QDate(2014, 10, 20));
  // Taken from rate_c of the contract's latest stored row, not from its rate_n of 4.00.
  EXPECT_EQ(field(1, "rate_nc").value<common::Decimal>(), baht("7.50"));
  EXPECT_EQ(field(1, "code").toString(), QStringLiteral("02"));
  // The contract key followed by the item in two digits, here 5, since the latest stored row has
  // item 4.
  EXPECT_EQ(field(1, "mindex_1").toString(), QStringLiteral("M205"));
  EXPECT_EQ(field(1, "mindex1").toString(), QStringLiteral("M220141103"));
  // Of the 1000.00 paid, 800.00 covers the interest, so 200.00 goes to principal and 5000.00 falls
  // to 4800.00.
  EXPECT_EQ(field(1, "pay").value<common::Decimal>(), baht("200.00"));
  EXPECT_EQ(field(1, "bcapital").value<common::Decimal>(), baht("4800.00"));
  EXPECT_EQ(field(1, "payment").value<common::Decimal>(), baht("1000.00"));
  // The second receipt of M2 in the run follows the first.
  EXPECT_EQ(field(2, "item").toInt(), 6);
  EXPECT_EQ(field(2, "mindex_1").toString(), QStringLiteral("M206"));
  EXPECT_EQ(field(2, "bank_file").toString(), QStringLiteral("qd296048.dat"));
  EXPECT_EQ(field(2, "stu").toInt(), 1);
  EXPECT_EQ(field(2, "cuserid").toString(), QStringLiteral("clerk1"));
}

TEST_F(BankReceiptsTest, ANewFiscalYearStartsItsOwnBookAndJanuaryContinuesOctober) {
  writeDayLedger({{"M1", QDate(2015, 1, 5), "1000.00", "0", "0"}});
  paidLine("00001", "M1", "100.00", QDate(2015, 1, 5));
  bank::ReceiptRun run = stage();
  EXPECT_EQ(run.receipts[0].text(QStringLiteral("rcpno")), QStringLiteral("2558/0000001"));
  // The rid counts by calendar month and Buddhist year, January 2558 as 5801, while the book
  // number follows the fiscal year, which is 2558 from October 2014 on.
  EXPECT_EQ(run.receipts[0].text(QStringLiteral("rid")), QStringLiteral("DEMO05801/00001"));
  store("loan_rcp", {{"rid", QStringLiteral("DEMO05712/00003")}, {"rcpno", QStringLiteral("2558/0000003")},
                     {"rcpno1", QStringLiteral("2558/0000003")}, {"date", QDate(2014, 12, 30)}});
  // Numbers the staged run again from what is stored now. The December receipt has taken number 3
  // of the same book, so January goes on with 4.
  bank::numberReceipts(*db, run);
  EXPECT_EQ(run.receipts[0].text(QStringLiteral("rcpno")), QStringLiteral("2558/0000004"));
}

TEST_F(BankReceiptsTest, LinesWithoutAProcessingRowOrAlreadyReceiptedAreLeftOutAndListed) {
  // M3 has no row here, which leaves its line out. M2 has one, but its line was paid a day
  // earlier, so it is neither receipted nor listed.
  writeDayLedger({{"M1", ReceiptDay, "1000.00", "0", "0"}, {"M2", ReceiptDay, "1000.00", "0", "0"}});
  paidLine("00001", "M1", "100.00");
  paidLine("00003", "M3", "100.00");
  paidLine("00002", "M2", "100.00", QDate(2014, 11, 2)); // paid on another day: not selected
  bank::ReceiptRun first = stage();
  ASSERT_EQ(first.receipts.size(), 1);
  ASSERT_EQ(first.leftOut.size(), 1);
  EXPECT_EQ(first.leftOut[0].mindex, QStringLiteral("M3"));
  bank::saveReceipts(*db, first);

  const bank::ReceiptRun again = stage();
  EXPECT_TRUE(again.receipts.isEmpty()) << "a second transfer of the day makes no second receipt";
  // M1, which has its receipt by now, joins M3.
  EXPECT_EQ(again.leftOut.size(), 2);
  // Nor does a transfer staged before the first one was saved.
  EXPECT_THROW(bank::saveReceipts(*db, first), data::DataError);
  EXPECT_EQ(rows("loan_rcp").size(), 1);
}

TEST_F(BankReceiptsTest, SaveStoresEveryReceiptAndTheFileOrNothing) {
  writeDayLedger({{"M1", ReceiptDay, "1000.00", "0", "0"}, {"M2", ReceiptDay, "1000.00", "0", "0"}});
  paidLine("00001", "M1", "100.00");
  paidLine("00002", "M2", "100.00");
  bank::ReceiptRun run = stage();
  ASSERT_EQ(run.receipts.size(), 2);
  // A value no table can store, on the second row: the first was written by then.
  run.receipts[1].setValue(QStringLiteral("projname"), QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
  EXPECT_THROW(bank::saveReceipts(*db, run), data::DataError);
  // Both tables must be empty: the receipt written before the failure is taken back with the rest.
  EXPECT_TRUE(rows("loan_rcp").isEmpty());
  EXPECT_TRUE(rows("bank_imp").isEmpty());

  run.receipts[1].setValue(QStringLiteral("projname"), QStringLiteral("โครงการทดลอง"));
  // The same run can be saved after the failed attempt, once its bad value is replaced.
  bank::saveReceipts(*db, run);
  EXPECT_EQ(rows("loan_rcp").size(), 2);
  ASSERT_EQ(rows("bank_imp").size(), 1);
  EXPECT_TRUE(bank::importedBefore(*db, QStringLiteral("renamed.dat"), QStringLiteral("ab12")));
}

TEST_F(BankReceiptsTest, TwoClerksSavingAtOnceNeverStoreEqualNumbers) {
  writeDayLedger({{"M1", ReceiptDay, "1000.00", "0", "0"}, {"M2", ReceiptDay, "1000.00", "0", "0"}});
  paidLine("00001", "M1", "100.00");
  paidLine("00002", "M2", "100.00");
  // Each clerk staged one of the lines, with the same numbers, before either saved.
  QList<bank::ReceiptRun> runs{stage(), stage()};
  // Each run keeps a different line, since a line that already has its receipt would be refused
  // whatever its number.
  runs[0].receipts.removeLast();
  runs[1].receipts.removeFirst();
  const support::WritersOutcome outcome =
      support::runConcurrentWriters(settings, 2, [&](data::Database& connection, int clerk) {
        // Each writer uses its own connection and its own element of runs, so the two share
        // nothing but the database.
        bank::saveReceipts(connection, runs[clerk]);
      });
  EXPECT_EQ(outcome.stored, 2) << outcome.failures.join(QLatin1Char('\n')).toStdString();
  // Equal numbers would fall together in a set, so two entries mean two different numbers.
  QSet<QString> rids;
  QSet<QString> numbers;
  for (const data::Record& r : rows("loan_rcp")) {
    rids.insert(r.text(QStringLiteral("rid")));
    numbers.insert(r.text(QStringLiteral("rcpno")));
  }
  EXPECT_EQ(rids.size(), 2);
  EXPECT_EQ(numbers.size(), 2);
}
