/*
 * Stores receipt rows in a new database and checks which numbers are proposed next and which are
 * refused on saving. The proposal tests mostly run tables of cases: the loan_rcp table is emptied,
 * the rows of one case are stored, and the proposal is compared with a literal number. The race
 * tests save through several connections and show that the check made during the save decides,
 * whatever was proposed. Rows marked as deleted give their numbers free again.
 */
#include "receipts/receipt_numbers.h"

#include "data/buffer.h"
#include "data/migrate.h"
#include "data/table.h"
#include "data/transaction.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A fresh office database and a helper that stores loan_rcp rows by the
// numbers the cases name.
class ReceiptNumberTest : public ::testing::Test {
protected:
  // The schema has to exist before store() can build a record from it. The settings stay in a
  // member because the race tests open further connections with them.
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }

  // Cases name only the fields they are about. The default date lies in budget year 2567, so the
  // office cases, which look at rows by budget year, give their own mdate.
  struct Row {
    const char* rid = "";
    const char* rcpno = "";
    const char* rcpno1 = "";
    QDate mdate{2024, 6, 1};
    const char* mindex = "1234P01100012567";
    bool deleted = false;
  };

  // A deleted row is inserted first and marked afterwards, since mark() needs the row number
  // insert() returns. Texts are read as UTF-8 because some receipt numbers have Thai prefixes.
  qint64 store(const Row& r) {
    data::Record rec(data::tableSchema(QStringLiteral("loan_rcp")));
    rec.setValue(QStringLiteral("rid"), QString::fromUtf8(r.rid));
    rec.setValue(QStringLiteral("rcpno"), QString::fromUtf8(r.rcpno));
    rec.setValue(QStringLiteral("rcpno1"), QString::fromUtf8(r.rcpno1));
    rec.setValue(QStringLiteral("mdate"), r.mdate);
    rec.setValue(QStringLiteral("mindex"), QString::fromUtf8(r.mindex));
    data::Table table(*db, QStringLiteral("loan_rcp"));
    const qint64 rowno = table.insert(rec);
    if (r.deleted)
      table.mark(rowno);
    return rowno;
  }
  // Empties the table first; otherwise the serials of an earlier case in the loop would push up
  // the proposals of the later ones.
  void storeAll(const QList<Row>& rows) {
    data::Table(*db, QStringLiteral("loan_rcp")).zap();
    for (const Row& r : rows)
      store(r);
  }

  // Members are destroyed in reverse order, so with this order the database goes before the
  // installation it was opened in.
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};

// Buddhist years run 543 ahead and the budget year begins on 1 October: 15 October 2014 is in 2557
// but in budget year 2558, while 1 March 2025 is in 2568 either way.
const QDate fifteenthOctober2014(2014, 10, 15);
const QDate firstMarch2025(2025, 3, 1);

// 14 March 2025 lies in Buddhist year 2568, which gives 6803 after office 1234 and a 0. An
// adjustment has a 1 in place of that 0, so its 00009 leaves the next receipt at 00005. Compared
// as text, the serial 9 would beat 00010; the last case expects 00011.
TEST_F(ReceiptNumberTest, RecordNumberCountsTheWholePrefixOfTheMonth) {
  struct Case {
    const char* name;
    QList<Row> stored;
    const char* expected;
  } const cases[] = {
      {"the first of a month is 00001 whatever the last month reached", {{.rid = "123406802/00041"}}, "123406803/00001"},
      {"the month's highest serial plus one", {{.rid = "123406803/00001"}, {.rid = "123406803/00002"}}, "123406803/00003"},
      {"a deleted highest number is proposed again",
       {{.rid = "123406803/00001"}, {.rid = "123406803/00002", .deleted = true}}, "123406803/00002"},
      {"an adjustment document does not move the receipts' serial",
       {{.rid = "123406803/00004"}, {.rid = "123416803/00009"}}, "123406803/00005"},
      {"another office's receipts do not count", {{.rid = "999906803/00007"}}, "123406803/00001"},
      {"serials compare as numbers, other layouts are passed over",
       {{.rid = "123406803/00009"}, {.rid = "123406803/00010"}, {.rid = "123406803/9"}}, "123406803/00011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeAll(c.stored);
    EXPECT_EQ(receipts::nextRecordNumber(*db, QStringLiteral("1234"), QDate(2025, 3, 14)), QString::fromLatin1(c.expected));
  }
}

// Three unmarked rows belong to the contract, the adjustment among them, so the next item is 3 + 1
// = 4. Blanks around the key are ignored, and a contract without rows starts at 1.
TEST_F(ReceiptNumberTest, ItemCountsEveryUnmarkedRowOfTheContract) {
  store({.rid = "123406803/00001", .rcpno = "2568/0000001"});
  store({.rid = "123406803/00002", .rcpno = "2568/0000002"});
  store({.rid = "123416803/00001", .rcpno = "ปป.1"});
  store({.rid = "123406803/00003", .rcpno = "2568/0000003", .deleted = true});
  store({.rid = "123406803/00004", .rcpno = "2568/0000004", .mindex = "1234P01100022567"});
  EXPECT_EQ(receipts::nextItem(*db, QStringLiteral(" 1234P01100012567 ")), 4);
  EXPECT_EQ(receipts::nextItem(*db, QStringLiteral("1234P01100092567")), 1);
}

// The year setting picks the budget year whose rows are continued, going by their mdate; the
// record date gives the default book when none is found. On 2 October 2025 with the setting still
// at 2568, the row of 30 September counts, and 0000500 leads to 2568/0000501.
TEST_F(ReceiptNumberTest, OfficeProposalFollowsTheBudgetYearOfTheRecordDate) {
  struct Case {
    const char* name;
    QList<Row> stored;
    QDate recordDate;
    const char* refYear;
    const char* receipt;
    const char* running;
  } const cases[] = {
      {"the first of a budget year starts the default book", {}, fifteenthOctober2014, "2558", "2558/0000001",
       "2558/0000001"},
      {"both numbers continue their books",
       {{.rid = "a", .rcpno = "2568/0000011", .rcpno1 = "2568/0000007", .mdate = {2025, 2, 1}}}, firstMarch2025, "2568",
       "2568/0000012", "2568/0000008"},
      {"adjustment documents take no part",
       {{.rid = "a", .rcpno = "2568/0000011", .rcpno1 = "2568/0000007", .mdate = {2025, 2, 1}},
        {.rid = "b", .rcpno = "ปป.2569/0000099", .rcpno1 = "2569/0000090", .mdate = {2025, 2, 2}}},
       firstMarch2025, "2568", "2568/0000012", "2568/0000008"},
      {"before ref_year moves on the previous book goes on",
       {{.rid = "a", .rcpno = "2568/0000500", .rcpno1 = "2568/0000500", .mdate = {2025, 9, 30}}}, QDate(2025, 10, 2),
       "2568", "2568/0000501", "2568/0000501"},
      // ref_year moved before the new year began: no receipt lies in 2569
      // yet, so the default book of the record date is taken, whose numbers
      // are stored already; the proposal continues after them.
      {"a book whose numbers are taken continues after them",
       {{.rid = "a", .rcpno = "2568/0000500", .rcpno1 = "2568/0000500", .mdate = {2025, 9, 20}}}, QDate(2025, 9, 25),
       "2569", "2568/0000501", "2568/0000501"},
      {"settings without a budget year: the default book, after its stored numbers",
       {{.rid = "a", .rcpno = "2568/0000003", .rcpno1 = "2568/0000002", .mdate = {2025, 2, 1}}}, firstMarch2025, "",
       "2568/0000004", "2568/0000003"},
      {"a deleted highest receipt number is proposed again",
       {{.rid = "a", .rcpno = "2568/0000003", .rcpno1 = "2568/0000003", .mdate = {2025, 2, 1}},
        {.rid = "b", .rcpno = "2568/0000004", .rcpno1 = "2568/0000004", .mdate = {2025, 2, 2}, .deleted = true}},
       firstMarch2025, "2568", "2568/0000004", "2568/0000004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeAll(c.stored);
    const receipts::ReceiptNumbers n =
        receipts::officeReceiptNumbers(*db, c.recordDate, QString::fromLatin1(c.refYear));
    EXPECT_EQ(n.receipt, QString::fromLatin1(c.receipt));
    EXPECT_EQ(n.running, QString::fromLatin1(c.running));
  }
}

// The later year wins over the higher serial: 2568/0000002 is continued, not 2567/0000900. The
// prefixed number is passed over, or the result would be 0000051. The first expectation needs the
// empty table, so it has to come before the rows are stored.
TEST_F(ReceiptNumberTest, OfficeFocusProposalTakesTheGreatestBook) {
  EXPECT_EQ(receipts::officeReceiptNumberOnFocus(*db, fifteenthOctober2014), QStringLiteral("2558/0000001"));
  store({.rid = "a", .rcpno = "2567/0000900"});
  store({.rid = "b", .rcpno = "2568/0000002"});
  store({.rid = "c", .rcpno = "ปน.ศาล2568/0000050"});
  EXPECT_EQ(receipts::officeReceiptNumberOnFocus(*db, firstMarch2025), QStringLiteral("2568/0000003"));
}

// A stored book is continued even when the record date is past 1 October; the date matters where
// there is no number to follow, as on 15 October 2024 with nothing stored, which gives
// 2568/0000001.
TEST_F(ReceiptNumberTest, InvoiceProposalsCarryTheStoredBooksOn) {
  struct Case {
    const char* name;
    QList<Row> stored;
    QDate recordDate;
    const char* receipt;
    const char* running;
    // Listed apart from the receipt because the two rules can disagree. In the last case record
    // 00002 decides, although record 00001 has the higher serial 0000300.
    const char* onFocus;
  } const cases[] = {
      {"nothing stored: the default book", {}, QDate(2024, 10, 15), "2568/0000001", "2568/0000001", "2568/0000001"},
      {"after 2567/0000123 both numbers follow the row",
       {{.rid = "123410710/00001", .rcpno = "2567/0000123", .rcpno1 = "2567/0000045"}}, QDate(2024, 9, 1),
       "2567/0000124", "2567/0000046", "2567/0000124"},
      {"the year 2567 stays after 1 October",
       {{.rid = "123410710/00001", .rcpno = "2567/0000123", .rcpno1 = "2567/0000045"}}, QDate(2024, 10, 3),
       "2567/0000124", "2567/0000046", "2567/0000124"},
      {"a row without a running number gives the default book's first",
       {{.rid = "123410710/00001", .rcpno = "2567/0000123"}}, QDate(2024, 10, 15), "2567/0000124", "2568/0000001",
       // The focus rule reads only rows with a digit-led running number.
       "2568/0000001"},
      {"the focus rule takes the row of the highest record number",
       {{.rid = "123410711/00002", .rcpno = "2567/0000010", .rcpno1 = "2567/0000010"},
        {.rid = "123410711/00001", .rcpno = "2566/0000300", .rcpno1 = "2566/0000300"}},
       QDate(2024, 10, 3), "2567/0000011", "2567/0000011", "2567/0000011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeAll(c.stored);
    const receipts::ReceiptNumbers n = receipts::invoiceReceiptNumbers(*db, c.recordDate);
    EXPECT_EQ(n.receipt, QString::fromLatin1(c.receipt));
    EXPECT_EQ(n.running, QString::fromLatin1(c.running));
    EXPECT_EQ(receipts::invoiceReceiptNumberOnFocus(*db, c.recordDate), QString::fromLatin1(c.onFocus));
  }
}

// Giving a row number leaves that row out of the search, so a receipt does not collide with
// itself. The adjustment number is on an unmarked row and still does not count as a stored receipt
// number.
TEST_F(ReceiptNumberTest, SaveChecksRefuseStoredNumbersButNotTheRowsOwn) {
  const qint64 own = store({.rid = "123406803/00001", .rcpno = "2568/0000001"});
  store({.rid = "123416803/00001", .rcpno = "ปป.1"});
  store({.rid = "123406803/00002", .rcpno = "2568/0000002", .deleted = true});
  data::Transaction t(*db);
  EXPECT_TRUE(receipts::recordNumberStored(*db, QStringLiteral(" 123406803/00001 ")));
  EXPECT_FALSE(receipts::recordNumberStored(*db, QStringLiteral("123406803/00001"), own));
  EXPECT_FALSE(receipts::recordNumberStored(*db, QStringLiteral("123406803/00002")));
  EXPECT_TRUE(receipts::receiptNumberStored(*db, QStringLiteral("2568/0000001 ")));
  EXPECT_FALSE(receipts::receiptNumberStored(*db, QStringLiteral("2568/0000001"), own));
  EXPECT_FALSE(receipts::receiptNumberStored(*db, QStringLiteral("2568/0000002")));
  EXPECT_FALSE(receipts::receiptNumberStored(*db, QStringLiteral("ปป.1")));
}

// Two clerks saving receipts at once: each save checks its numbers under
// the write lock, so one of two equal numbers is refused and stores nothing.
class ReceiptSaveRaceTest : public ReceiptNumberTest {
protected:
  // Takes the connection as a parameter because competing writers each save through their own. The
  // checks are handed to saveBuffers instead of being run beforehand, when two clerks could both
  // pass them.
  static void saveReceipt(data::Database& on, const QString& rid, const QString& rcpno) {
    data::TableBuffer rows(on, QStringLiteral("loan_rcp"));
    const int i = rows.append();
    rows.setValue(i, QStringLiteral("rid"), rid);
    rows.setValue(i, QStringLiteral("rcpno"), rcpno);
    rows.setValue(i, QStringLiteral("mindex"), QStringLiteral("1234P01100012567"));
    data::saveBuffers(on, {&rows}, {}, {}, receipts::receiptSaveChecks(on, rid, rcpno, 0, RidTaken));
  }
  inline static const QString RidTaken = QStringLiteral("เลขที่บันทึกนี้มีแล้ว");
};

TEST_F(ReceiptSaveRaceTest, ASecondClerkWhoSavesTheSameRecordNumberFirstLeavesTheFirstRefused) {
  auto other = data::Database::open(settings);
  // Runs the second clerk's whole save just before the first takes the lock, so the outcome does
  // not depend on timing. The receipt numbers differ, 0000009 and 0000010, which leaves the record
  // number as the only cause of a refusal.
  support::AtSaveStep race(data::SaveStep::BeforeLock, [&] {
    saveReceipt(*other, QStringLiteral("123406803/00001"), QStringLiteral("2568/0000009"));
  });
  try {
    saveReceipt(*db, QStringLiteral("123406803/00001"), QStringLiteral("2568/0000010"));
    FAIL() << "both receipts were stored under one record number";
  } catch (const data::CheckRefused& e) {
    EXPECT_EQ(e.message(), RidTaken);
  }
  // Read back from the table: a single row with 0000009 shows that the refused save left nothing
  // behind.
  const QList<data::Record> stored = data::Table(*db, QStringLiteral("loan_rcp")).select();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].text(QStringLiteral("rcpno")), QStringLiteral("2568/0000009"));
}

// Each writer has its own record number, 00001 for w = 0, so only the receipt number clashes: of 8
// saves, 1 is stored and 7 are refused. Refusals are listed apart from failures, which must stay
// empty.
TEST_F(ReceiptSaveRaceTest, EightClerksTypingOneReceiptNumberStoreItOnce) {
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, 8, [](data::Database& on, int w) {
    saveReceipt(on, QStringLiteral("123406803/%1").arg(w + 1, 5, 10, QLatin1Char('0')), QStringLiteral("2568/0000042"));
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(outcome.refusals, QStringList(7, receipts::receiptNumberExistsMessage()));
  // Adjustment numbers are not receipt numbers: equal ones are all stored.
  const support::WritersOutcome adjustments = support::runConcurrentWriters(settings, 3, [](data::Database& on, int w) {
    saveReceipt(on, QStringLiteral("123416803/%1").arg(w + 1, 5, 10, QLatin1Char('0')), QStringLiteral("ปป.7"));
  });
  EXPECT_EQ(adjustments.stored, 3);
}

} // namespace
