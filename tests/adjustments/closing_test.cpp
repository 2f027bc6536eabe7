/*
 * Tests the year-end closing below the screen: taking balances and payment splits from the ledger,
 * summing repaid principal, flagging repaid contracts and their rows, writing the work copy and
 * fixing up members. A ClosingSet gathers the changes of its steps in memory; save writes them and
 * asks a handler about fields another user changed meanwhile, and discard drops them. Flagging
 * contracts looks at the pending balances, whereas flagging dependent rows looks at stored
 * contracts, so these two need a save between them. Several tests open a second connection to play
 * the other user.
 */
#include "adjustments/closing.h"

#include "closing_fixture.h"
#include "data/buffer.h"
#include "platform/file_error.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace closing_test;
using adjustments::ClosingSet;

// The last day of budget year 2568 (2025 + 543), the year the ledger labels below carry.
const QDate yearEnd(2025, 9, 30);

class ClosingTest : public ClosingFixture {
protected:
  // Every step that flags, then Save.
  void closeAndSave() {
    // Two sets are needed: markClosedRows goes by the stored contracts, so the first set must be
    // saved before the second can find anything to mark.
    ClosingSet set(*db);
    set.closeRepaidContracts();
    set.save({});
    ClosingSet marks(*db);
    for (const char* table : {"loan_rcp", "loan_duc", "loan_cnn", "loan_cnd"})
      marks.markClosedRows(QString::fromLatin1(table));
    marks.save({});
  }
};

// 0.40 shows that balances aren't rounded to whole baht, and -5.00 that an overpaid contract stays
// open. All four contracts go through one run, so each must be judged by its own balance.
TEST_F(ClosingTest, OnlyAPrincipalOfExactlyZeroClosesAContract) {
  struct Case {
    const char* mindex;
    const char* dcapital;
    bool closes;
  } const cases[] = {
      {"1234P010000001", "0.00", true}, // interest of 50.00 still owed does not keep it open
      {"1234P010000002", "0.40", false},
      {"1234P010000003", "-5.00", false},
      {"1234P010000004", "1000.00", false},
  };
  for (const Case& c : cases)
    contract(c.mindex, c.dcapital);
  closeAndSave();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mindex);
    for (const char* table : {"loan_rec", "loan_rcp", "loan_duc", "loan_cnn", "loan_cnd"})
      EXPECT_EQ(flagged(table, c.mindex), c.closes) << table;
  }
}

TEST_F(ClosingTest, MarksStayOnceSetAndDeletedContractsTakeNoPart) {
  // A balance of 1000.00 wouldn't close this contract now, yet the flag from before must stay: the
  // closing sets flags and doesn't clear them.
  contract("1234P010000001", "1000.00", true); // closed in an earlier year
  // The balance of 0.00 would close this contract if it weren't deleted.
  contract("1234P010000002", "0.00", false, true);
  closeAndSave();
  EXPECT_TRUE(flagged("loan_rec", "1234P010000001"));
  // Marked rows have to be asked for with Marks::Included; the loop then picks out the deleted
  // contract.
  const auto deleted = data::Table(*db, QStringLiteral("loan_rec")).select({}, {}, {}, data::Marks::Included);
  for (const data::Record& r : deleted) {
    if (r.isMarked()) {
      EXPECT_FALSE(r.logical(QStringLiteral("finish_flag")));
    }
  }
  // The receipt itself isn't deleted, but it gets no flag because its contract takes no part.
  EXPECT_FALSE(flagged("loan_rcp", "1234P010000002"));
}

TEST_F(ClosingTest, DiscardLeavesNoFlagAndNothingIsWrittenBeforeSave) {
  contract("1234P010000001", "0.00");
  ClosingSet set(*db);
  // The step returns the number of contracts it closes, here the one with a zero balance.
  EXPECT_EQ(set.closeRepaidContracts(), 1);
  EXPECT_TRUE(set.isOpen());
  EXPECT_FALSE(flagged("loan_rec", "1234P010000001")); // pending only
  set.discard();
  EXPECT_FALSE(set.isOpen());
  EXPECT_FALSE(flagged("loan_rec", "1234P010000001"));
}

TEST_F(ClosingTest, SaveAsksAboutFieldsAnotherUserChangedAndNeverWritesBackTheirOthers) {
  struct Case {
    const char* name;
    bool yes;
    const char* dcapital; // stored after the save
    bool flag;
  } const cases[] = {
      {"yes keeps this closing's balance", true, "0.00", true},
      {"no leaves the other user's row", false, "250.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases run in one database, so the tables are emptied first; otherwise the second case
    // would find two contracts with the same key.
    for (const char* table : {"loan_rec", "loan_rcp", "loan_duc", "loan_cnn", "loan_cnd"})
      data::Table(*db, QString::fromLatin1(table)).zap();
    contract("1234P010000001", "500.00");
    // The ledger brings the balance from 500.00 down to 0.00, so the contract closes on a pending
    // value.
    writeLedger({{"9", "1234P010000001", "ประมวลผลสิ้นงวด 2568", yearEnd, "0.00"}});
    ClosingSet set(*db);
    set.takeYearEndBalances(adjustments::readClosingLedger(dataFolder()));
    set.closeRepaidContracts();

    // The other user writes through a connection of their own, after the set has read the row and
    // before it saves.
    auto other = data::Database::open(settings);
    data::Table theirs(*other, QStringLiteral("loan_rec"));
    data::Record r = theirs.select().at(0);
    r.setValue(QStringLiteral("dcapital"), QVariant::fromValue(baht("250.00")));
    r.setValue(QStringLiteral("dcharge"), QVariant::fromValue(baht("9.00"))); // this closing sets it to 0.00 too
    r.setValue(QStringLiteral("remarks"), QStringLiteral("theirs"));
    theirs.update(r);

    QStringList asked;
    // Returning true keeps the value of this closing, false the one the other user stored.
    set.save([&](const data::ConflictQuestion& q) {
      asked << q.field;
      return c.yes;
    });
    // dcharge went from 0.00 to 9.00 there and stays 0.00 here: no question about it.
    EXPECT_EQ(asked, QStringList{QStringLiteral("dcapital")});
    const data::Record stored = contractRow("1234P010000001");
    EXPECT_EQ(stored.decimal(QStringLiteral("dcapital")), baht(c.dcapital));
    // The flag follows the answer about the balance. Yes stores 0.00 with the flag; No leaves
    // 250.00, and the contract stays open although the set had closed it.
    EXPECT_EQ(stored.logical(QStringLiteral("finish_flag")), c.flag);
    EXPECT_EQ(stored.decimal(QStringLiteral("dcharge")), baht("9.00"));
    // Remarks were never touched by the closing, so the other user's text survives under both
    // answers.
    EXPECT_EQ(stored.text(QStringLiteral("remarks")), QStringLiteral("theirs"));
  }
}

TEST_F(ClosingTest, YearEndBalancesTakeTheLatestPeriodEndRowOfEachContract) {
  contract("1234P010000001", "500.00");
  contract("1234P010000002", "500.00");
  contract("1234P010000003", "500.00");
  // Contract 1 takes 0.00 from 2025 although the older 300.00 comes later in the file. Contract 2
  // has two rows of the same date, and the later one in the file wins: 0.40, not 12.00. Contract 3
  // has no row that counts and keeps 500.00.
  writeLedger({
      {"9", "1234P010000001", "ประมวลผลสิ้นงวด 2568", yearEnd, "0.00"},
      {"9", "1234P010000001", "ประมวลผลสิ้นงวด 2567", yearEnd.addYears(-1), "300.00"},
      // The marker alone, filled out with blanks, is a period-end row too.
      {"9", "1234P010000002", "ประมวลผลสิ้นงวด      ", yearEnd, "12.00"},
      {"9", "1234P010000002", "ประมวลผลสิ้นงวด", yearEnd, "0.40"},
      {"9", "1234P010000003", "ประมวลผลสิ้นงวดปี", yearEnd, "0.00"}, // no blank after the marker
      {"9", "1234P019999999", "ประมวลผลสิ้นงวด 2568", yearEnd, "0.00"}, // no such contract
      {"1", "1234P010000003", "ประมวลผลสิ้นงวด 2568", yearEnd, "0.00"}, // not a period-end row
  });
  const adjustments::ClosingLedger ledger = adjustments::readClosingLedger(dataFolder());
  ASSERT_TRUE(ledger.fileFound);
  ClosingSet set(*db);
  // Counts contracts 1 and 2; the row for an unknown contract adds nothing.
  EXPECT_EQ(set.takeYearEndBalances(ledger), 2);

  // The pending balances close; the stored ones still decide the marks of the rows.
  EXPECT_EQ(set.closeRepaidContracts(), 1);
  // None, because the stored balance of contract 1 is still 500.00 and its flag is merely pending.
  // Its receipt stays unflagged after the save below, until the marking is run again.
  EXPECT_EQ(set.markClosedRows(QStringLiteral("loan_rcp")), 0);
  set.save({});
  EXPECT_EQ(contractRow("1234P010000001").decimal(QStringLiteral("dcapital")), baht("0.00"));
  EXPECT_EQ(contractRow("1234P010000002").decimal(QStringLiteral("dcapital")), baht("0.40"));
  EXPECT_EQ(contractRow("1234P010000003").decimal(QStringLiteral("dcapital")), baht("500.00"));
  EXPECT_TRUE(flagged("loan_rec", "1234P010000001"));
  EXPECT_FALSE(flagged("loan_rcp", "1234P010000001"));
}

TEST_F(ClosingTest, PaymentSplitsGoToTheReceiptOfTheSameContractAndNumber) {
  contract("1234P010000001", "500.00");
  contract("1234P010000002", "500.00");
  // An adjustment label stands on both contracts: each takes its own split.
  for (const char* key : {"1234P010000001", "1234P010000002"})
    insert("loan_rcp", {{"mindex", QString::fromLatin1(key)}, {"rid", QStringLiteral("A") + QString::fromLatin1(key)},
                        {"rcpno", u("ป1.ปรับปรุงรายการ")}});
  // A receipt is matched by contract and number together. R-00002 under contract 1 finds nothing,
  // since that contract has R-00001; the row without a number goes to the unnumbered list; and no
  // receipt carries the last label. Two matches remain.
  writeLedger({
      {"1", "1234P010000001", "ป1.ปรับปรุงรายการ", yearEnd, "0", "11.00", "1.00", "12.00"},
      {"1", "1234P010000002", "ป1.ปรับปรุงรายการ", yearEnd, "0", "22.00", "2.00", "24.00"},
      {"1", "1234P010000001", "R-00002", yearEnd, "0", "99.00"}, // the other contract's receipt
      {"1", "1234P010000002", "", yearEnd, "0", "98.00"},
      {"1", "1234P010000001", "ปป.ปรับปรุงรายการ", yearEnd, "0", "97.00"},
  });
  const adjustments::ClosingLedger ledger = adjustments::readClosingLedger(dataFolder());
  ASSERT_EQ(ledger.unnumbered.size(), 1);
  EXPECT_EQ(ledger.unnumbered[0].mindex, QStringLiteral("1234P010000002"));

  ClosingSet set(*db);
  EXPECT_EQ(set.takePaymentSplits(ledger), 2);
  set.save({});
  const auto split = [&](const char* key, const char* rcpno) {
    for (const data::Record& r : rows("loan_rcp", key))
      if (r.text(QStringLiteral("rcpno")) == u(rcpno))
        return r;
    // Adds a failure and hands back an empty record, because an ASSERT can't be used in a lambda
    // that returns a value.
    ADD_FAILURE() << rcpno;
    return data::Record(data::tableSchema(QStringLiteral("loan_rcp")));
  };
  EXPECT_EQ(split("1234P010000001", "ป1.ปรับปรุงรายการ").decimal(QStringLiteral("pcapital")), baht("11.00"));
  EXPECT_EQ(split("1234P010000001", "ป1.ปรับปรุงรายการ").decimal(QStringLiteral("pint_1")), baht("1.00"));
  // The ledger's payrec ends up in the receipt's payment field.
  EXPECT_EQ(split("1234P010000001", "ป1.ปรับปรุงรายการ").decimal(QStringLiteral("payment")), baht("12.00"));
  EXPECT_EQ(split("1234P010000002", "ป1.ปรับปรุงรายการ").decimal(QStringLiteral("pcapital")), baht("22.00"));
  // The 99.00 and 98.00 didn't reach this receipt, which keeps the 100.00 it was created with.
  EXPECT_EQ(split("1234P010000002", "R-00002").decimal(QStringLiteral("pcapital")), baht("100.00"));
}

TEST_F(ClosingTest, APaymentRowWhoseNumberNoReceiptCarriesChangesNothing) {
  contract("1234P010000001", "500.00");
  writeLedger({{"1", "1234P010000001", "R-99999", yearEnd, "0", "55.00", "5.00", "60.00"}});
  const auto before = data::Table(*db, QStringLiteral("loan_rcp")).select();
  ClosingSet set(*db);
  EXPECT_EQ(set.takePaymentSplits(adjustments::readClosingLedger(dataFolder())), 0);
  set.save({});
  const auto after = data::Table(*db, QStringLiteral("loan_rcp")).select();
  // Must stop the test on a mismatch, as the loop indexes both lists with the same numbers.
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < after.size(); ++i)
    for (int f = 0; f < after[i].schema().fields.size(); ++f)
      EXPECT_TRUE(data::sameValue(after[i].schema().fields[f], after[i].value(f), before[i].value(f)))
          << after[i].schema().fields[f].name.toStdString();
}

TEST_F(ClosingTest, PrincipalRepaidSumsTheStoredReceiptsOfEachContract) {
  contract("1234P010000001", "500.00");
  // With the 100.00 from contract this gives 100.10. The total replaces the old rpay of 7.00 and
  // isn't added to it.
  insert("loan_rcp", {{"mindex", QStringLiteral("1234P010000001")}, {"pcapital", QVariant::fromValue(baht("0.10"))}});
  insert("loan_rec", {{"mindex", QStringLiteral("1234P010000009")}, {"rpay", QVariant::fromValue(baht("3.00"))}});
  ClosingSet set(*db);
  const data::ResultTable totals = set.takePrincipalRepaid();
  // Only the contract with receipts has a total; the other one gets no row, so its rpay isn't
  // overwritten with zero.
  ASSERT_EQ(totals.rows.size(), 1);
  set.save({});
  EXPECT_EQ(contractRow("1234P010000001").decimal(QStringLiteral("rpay")), baht("100.10"));
  EXPECT_EQ(contractRow("1234P010000009").decimal(QStringLiteral("rpay")), baht("3.00")); // no receipts: kept
}

TEST_F(ClosingTest, LedgerFileMissingReadsEmptyAndDamagedStopsNamingIt) {
  // An absent ledger is a normal result told by fileFound, not an error.
  EXPECT_FALSE(adjustments::readClosingLedger(dataFolder()).fileFound);
  // Lower case here, where writeLedger uses upper case; the error must name the file as it is
  // spelled on disk.
  const QString path = QDir(dataFolder()).filePath(QStringLiteral("wexas_y.dbf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a table");
  // Closing flushes the text, so the reader sees the damaged content and not an empty file.
  f.close();
  try {
    (void)adjustments::readClosingLedger(dataFolder());
    // Reached only if nothing was thrown, which would otherwise let the test pass.
    ADD_FAILURE() << "a damaged file was read";
  } catch (const platform::FileError& e) {
    EXPECT_TRUE(e.message().contains(path));
  }
}

TEST_F(ClosingTest, AnAmountTheReceiptCannotHoldChangesNoReceipt) {
  contract("1234P010000001", "500.00");
  insert("loan_rcp", {{"mindex", QStringLiteral("1234P010000001")}, {"rid", QStringLiteral("A2")}, {"rcpno", QStringLiteral("R-2")}});
  // The row that fits comes first, so a step that stopped halfway would already have changed the
  // first receipt to 1.00.
  writeLedger({{"1", "1234P010000001", "R-00001", yearEnd, "0", "1.00"},
               {"1", "1234P010000001", "R-2", yearEnd, "0", "99999999999999.00"}});
  ClosingSet set(*db);
  EXPECT_THROW(set.takePaymentSplits(adjustments::readClosingLedger(dataFolder())), data::DataError);
  const data::ResultTable pending = set.contents(QStringLiteral("loan_rcp"));
  // The step is all or nothing: the pending receipt still shows 100.00 after the throw.
  EXPECT_EQ(pending.value(0, QStringLiteral("pcapital")).toString(), QStringLiteral("100.00"));
}

// The work copy, read back by an independent reader.
QJsonObject readByDbfread(const QString& path) {
  // Needs the two environment variables for the Python interpreter and the folder with
  // read_dbf.py. The script prints JSON to standard output. If it can't start, takes longer than
  // two minutes or returns an error, the test fails and gets an empty object, so the comparison
  // that follows fails too.
  QProcess process;
  process.start(qEnvironmentVariable("LOAN_CHECKER_PYTHON"),
                {QDir(qEnvironmentVariable("LOAN_PLATFORM_FIXTURES")).filePath(QStringLiteral("read_dbf.py")), path});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    ADD_FAILURE() << "read_dbf.py failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

TEST_F(ClosingTest, TheWorkCopyHoldsTwoRowsPerContractWithTheClosedOnesMarked) {
  contract("1234P010000001", "0.00");
  contract("1234P010000002", "0.40");
  contract("1234P010000003", "0.00", false, true);
  const QString path = adjustments::workCopyPath(installation.root());
  const QDate day(2025, 2, 10);
  // Two rows from an earlier run; if emptyWorkCopy left them in place, they would turn up as extra
  // entries in the list below.
  adjustments::appendWorkCopyRows(*db, path, adjustments::WorkCopyRows::CalculationDate, day); // an old copy
  adjustments::emptyWorkCopy(path);
  // Two rows for three contracts, because the deleted one is left out.
  EXPECT_EQ(adjustments::appendWorkCopyRows(*db, path, adjustments::WorkCopyRows::CalculationDate, day), 2);
  // The same day gives a different date here: 10 February 2025 becomes 28 February, the end of its
  // month.
  EXPECT_EQ(adjustments::appendWorkCopyRows(*db, path, adjustments::WorkCopyRows::MonthEnd, day), 2);
  // Counts rows and not contracts: both rows of the contract with 0.00 are marked, while 0.40
  // stays unmarked.
  EXPECT_EQ(adjustments::markWorkCopy(*db, path), 2);

  const QJsonArray records = readByDbfread(path)[QStringLiteral("records")].toArray();
  QStringList seen;
  for (const QJsonValue& r : records) {
    const QJsonObject v = r.toObject()[QStringLiteral("values")].toObject();
    EXPECT_FALSE(r.toObject()[QStringLiteral("deleted")].toBool());
    // The contract's single rate of 6.00 fills both rate fields.
    EXPECT_EQ(v[QStringLiteral("rate_s")].toString(), QStringLiteral("6.00"));
    EXPECT_EQ(v[QStringLiteral("rate_n")].toString(), QStringLiteral("6.00"));
    EXPECT_EQ(v[QStringLiteral("rid")].toString(), QStringLiteral("R") + v[QStringLiteral("rentno")].toString());
    // Joins the fields into one line per row, so one comparison checks content and order at once.
    // The flag is called finish_f in the work copy, not finish_flag as in the database.
    seen << QStringLiteral("%1 %2 %3 %4 %5")
                .arg(v[QStringLiteral("mindex")].toString(), v[QStringLiteral("tps")].toString(),
                     v[QStringLiteral("rcpno")].toString(), v[QStringLiteral("date")].toString(),
                     v[QStringLiteral("finish_f")].toBool() ? QStringLiteral("T") : QStringLiteral("F"));
  }
  // All rows of the calculation date (8) come before those of the month end (9), in the order the
  // two append calls ran.
  EXPECT_EQ(seen, (QStringList{u("1234P010000001 8 วันที่คำนวณ 2025-02-10 T"), u("1234P010000002 8 วันที่คำนวณ 2025-02-10 F"),
                               u("1234P010000001 9 ประมวลผลสิ้นเดือน 2025-02-28 T"),
                               u("1234P010000002 9 ประมวลผลสิ้นเดือน 2025-02-28 F")}));
}

TEST_F(ClosingTest, MarkingAMissingWorkCopyCreatesNone) {
  contract("1234P010000001", "0.00");
  const QString path = adjustments::workCopyPath(installation.root());
  // The contract has a zero balance and would be marked, so the 0 comes from the absent file.
  EXPECT_EQ(adjustments::markWorkCopy(*db, path), 0);
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ClosingTest, MemberFixUpCopiesTheContractsRecordDataUnderTheConflictCheck) {
  contract("1234P010000001", "500.00");
  // The member is tied to the contract by the number 00001, which contract cut from the key.
  const qint64 member = insert("loan_cus", {{"rentno", QStringLiteral("00001")}, {"rid", QStringLiteral("OLD1")}});
  insert("loan_cus", {{"rentno", QStringLiteral("")}, {"rid", QStringLiteral("OLD2")}});
  // A contract that is given no number. If empty numbers matched, the member above would take over
  // NONUMBER.
  insert("loan_rec", {{"mindex", QStringLiteral("1234P010000009")}, {"rid", QStringLiteral("NONUMBER")}});

  // Another user changes the member's record number while the fix-up runs.
  auto other = data::Database::open(settings);
  int questions = 0;
  {
    // Runs the other user's change inside the save, just before it locks. The hook lasts as long
    // as this object, so the braces around it keep the second fix-up further down undisturbed.
    const support::AtSaveStep meanwhile(data::SaveStep::BeforeLock, [&] {
      data::Table members(*other, QStringLiteral("loan_cus"));
      data::Record r = *members.byRowno(member);
      r.setValue(QStringLiteral("rid"), QStringLiteral("THEIRS"));
      members.update(r);
    });
    // The result is 1 even though the answer leaves the other user's rid in place.
    EXPECT_EQ(adjustments::fixUpMembers(*db, [&](const data::ConflictQuestion& q) {
                ++questions;
                EXPECT_EQ(q.field, QStringLiteral("rid"));
                return false;
              }),
              1);
  }
  EXPECT_EQ(questions, 1);
  const auto members = data::Table(*db, QStringLiteral("loan_cus")).select();
  EXPECT_EQ(members[0].text(QStringLiteral("rid")), QStringLiteral("THEIRS"));
  EXPECT_EQ(members[1].text(QStringLiteral("rid")), QStringLiteral("OLD2")); // an empty number names no member

  // Nobody interferes this time, so the fix-up starts from THEIRS as the stored value, has nothing
  // to ask and replaces it with R00001.
  EXPECT_EQ(adjustments::fixUpMembers(*db, {}), 1);
  const data::Record fixed = data::Table(*db, QStringLiteral("loan_cus")).select().at(0);
  EXPECT_EQ(fixed.text(QStringLiteral("rid")), QStringLiteral("R00001"));
  EXPECT_EQ(fixed.text(QStringLiteral("pv_code")), QStringLiteral("1234"));
  EXPECT_EQ(fixed.date(QStringLiteral("mdate")), QDate(2020, 5, 1));
}

} // namespace
