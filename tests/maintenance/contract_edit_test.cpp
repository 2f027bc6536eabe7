/*
 * Checks the budget-year and row-key rules as plain functions, then drives ContractEdit against
 * the fixture's database. A test stores a full contract, loads it by the record number it got
 * back, changes or cancels it through the edit, and reads the tables again. Loading comes first,
 * since confirming, cancelling and refusing work on the loaded contract. The contract key in
 * mindex ties the header to its child rows, so several tests store a second contract under another
 * key and check that its rows stay untouched.
 */
#include "maintenance_fixture.h"

#include "maintenance/contract_edit.h"
#include "maintenance/maintenance_rules.h"

using maintenance::ContractEdit;
using maintenance::EditKind;

// The year is given in the Buddhist era: 2563 less 543 is 2020, and that budget year runs from 1
// October 2019 to 30 September 2020. The cases stand on both sides of each boundary, and a null
// date belongs to no year.
TEST(MaintenanceRules, ContractsOfTheBudgetYearRunFromOctoberToSeptember) {
  const struct {
    QDate loandate;
    bool current;
  } cases[] = {
      {QDate(2019, 10, 1), true},   {QDate(2020, 9, 30), true}, {QDate(2019, 9, 30), false},
      {QDate(2020, 10, 1), false}, {QDate(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(maintenance::inBudgetYear(c.loandate, QStringLiteral("2563")), c.current) << c.loandate.toString().toStdString();
  // A year that is not a number must give false, even for a date that lies well inside 2563.
  EXPECT_FALSE(maintenance::inBudgetYear(QDate(2020, 1, 1), QStringLiteral("ปี")));
}

// A row key is the contract's rid followed by the item in two digits, so item 7 is padded to 07.
// Of a longer item the last two digits count: 123 gives 23, and 105 keeps its zero as 05.
TEST(MaintenanceRules, RowKeysTakeTheItemsLastTwoDigits) {
  EXPECT_EQ(maintenance::rowKey(QStringLiteral("123406303/00007"), 7), QStringLiteral("123406303/0000707"));
  EXPECT_EQ(maintenance::itemSuffix(123), QStringLiteral("23"));
  EXPECT_EQ(maintenance::itemSuffix(105), QStringLiteral("05"));
}

class ContractEditTest : public MaintenanceTest {
public:
  const QString ridA = QStringLiteral("123406303/00001");
  const QString keyA = QStringLiteral("12340025900001/2563");
  const QString ridB = QStringLiteral("123406303/00002");
  const QString keyB = QStringLiteral("12340025900002/2563");
  // The time of day matters: confirm writes it whole into loan_due and cut to midnight into
  // loan_set, and a midnight value here could not tell the two apart.
  const QDateTime now{QDate(2020, 3, 20), QTime(10, 30, 15)};

  data::Record header(const ContractEdit& edit) { return edit.contract(); }
  // The resolver notes each question as table.field before it replies, so a test can check which
  // fields were in conflict. It keeps the bare pointer, so the list must outlive the confirm call.
  static data::ConflictResolver answering(bool yes, QStringList* asked) {
    return [yes, asked](const data::ConflictQuestion& q) {
      *asked << q.table + QLatin1Char('.') + q.field;
      return yes;
    };
  }
};

// The header's new values must reach the child rows under keyA, while the same tables under keyB
// keep the user "old" they were stored with.
TEST_F(ContractEditTest, ConfirmRestampsTheRowsOfThisContractOnlyAndLeavesItsKeys) {
  const qint64 a = storeFullContract(ridA, keyA);
  storeFullContract(ridB, keyB);
  ContractEdit edit(*db, session, EditKind::Ordinary);
  ASSERT_TRUE(edit.load(a));
  ASSERT_EQ(edit.dus().size(), 2);
  // Item 123 forces a new row key: the second row must end in 23 after confirm, while the first
  // keeps 01.
  edit.dus().setValue(1, QStringLiteral("item"), qint64(123));
  data::Record h = header(edit);
  h.setValue(QStringLiteral("projcode"), QStringLiteral("00300"));
  h.setValue(QStringLiteral("projname"), QStringLiteral("โครงการใหม่"));
  h.setValue(QStringLiteral("rentno"), QStringLiteral("99999"));
  // A contract key typed over in the header must not be stored. The checks below look rows up by
  // keyA, so they would find nothing if it were.
  h.setValue(QStringLiteral("mindex"), QStringLiteral("typed over"));
  // The empty resolver is enough here, because nobody else has changed the contract since it was
  // loaded.
  edit.confirm(h, now, {});

  const data::Record stored = rowsOf("loan_rec", keyA).at(0);
  EXPECT_EQ(stored.text(QStringLiteral("rentno")), QStringLiteral("99999"));
  EXPECT_EQ(stored.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  const QList<data::Record> dus = rowsOf("loan_dus", keyA);
  ASSERT_EQ(dus.size(), 2);
  EXPECT_EQ(dus[0].text(QStringLiteral("rid_it")), ridA + QStringLiteral("01"));
  EXPECT_EQ(dus[1].text(QStringLiteral("rid_it")), ridA + QStringLiteral("23"));
  for (const char* table : {"loan_due", "loan_duc", "loan_iss", "loan_set"})
    for (const data::Record& r : rowsOf(table, keyA)) {
      EXPECT_EQ(r.text(QStringLiteral("projname")), QStringLiteral("โครงการใหม่")) << table;
      EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri")) << table;
    }
  // loan_set takes the date alone, 20 March 2020 at 00:00, while loan_due takes the full 10:30:15.
  EXPECT_EQ(rowsOf("loan_set", keyA).at(0).dateTime(QStringLiteral("date_e")), QDateTime(now.date(), QTime(0, 0)));
  EXPECT_EQ(rowsOf("loan_due", keyA).at(0).dateTime(QStringLiteral("date_e")), now);
  for (const char* table : {"loan_due", "loan_dus", "loan_duc", "loan_iss", "loan_set"})
    for (const data::Record& r : rowsOf(table, keyB))
      EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("old")) << table;
}

// Both edits start from the same stored contract, and confirm compares field by field. The first
// name was changed by the other clerk alone, so it survives without a question; the remarks were
// changed by both, so they are asked about.
TEST_F(ContractEditTest, TwoClerksOnOneContractOnlyMeetOverTheFieldsBothChanged) {
  const qint64 a = storeFullContract(ridA, keyA);
  ContractEdit mine(*db, session, EditKind::Ordinary);
  ContractEdit theirs(*db, session, EditKind::Ordinary);
  ASSERT_TRUE(mine.load(a));
  ASSERT_TRUE(theirs.load(a));
  data::Record t = theirs.contract();
  t.setValue(QStringLiteral("firstname"), QStringLiteral("สมหญิง"));
  t.setValue(QStringLiteral("remarks"), QStringLiteral("ของเขา"));
  theirs.confirm(t, now, {});

  QStringList asked;
  data::Record m = mine.contract();
  m.setValue(QStringLiteral("remarks"), QStringLiteral("ของฉัน"));
  // Answering true keeps the value of the clerk who is confirming, here the later one.
  mine.confirm(m, now.addSecs(60), answering(true, &asked));
  EXPECT_EQ(asked, QStringList{QStringLiteral("loan_rec.remarks")});
  const data::Record stored = rowsOf("loan_rec", keyA).at(0);
  EXPECT_EQ(stored.text(QStringLiteral("firstname")), QStringLiteral("สมหญิง"));
  EXPECT_EQ(stored.text(QStringLiteral("remarks")), QStringLiteral("ของฉัน"));
}

TEST_F(ContractEditTest, ConfirmStopsWhenAnotherUserRemovedTheContract) {
  const qint64 a = storeFullContract(ridA, keyA);
  ContractEdit edit(*db, session, EditKind::Ordinary);
  ASSERT_TRUE(edit.load(a));
  // The contract is marked deleted directly in the table, after the edit has loaded it, as another
  // user's removal would do.
  data::Table(*db, QStringLiteral("loan_rec")).mark(a);
  const QStringList before = {rowsOf("loan_dus", keyA).at(0).text(QStringLiteral("cuserid"))};
  EXPECT_THROW(edit.confirm(edit.contract(), now, {}), data::DataError);
  // The failed confirm must leave the child rows as they were, and the edit must still count as
  // having pending changes.
  EXPECT_EQ(rowsOf("loan_dus", keyA).at(0).text(QStringLiteral("cuserid")), QStringLiteral("old"));
  EXPECT_TRUE(edit.hasPendingChanges());
}

TEST_F(ContractEditTest, EditIsRefusedForConditionsAndForAPaidOffOrRemovedContract) {
  const qint64 a = storeFullContract(ridA, keyA);
  ContractEdit edit(*db, session, EditKind::Ordinary);
  ASSERT_TRUE(edit.load(a));
  EXPECT_FALSE(edit.editRefusal());

  // The row is added after the load and the refusal still appears, so editRefusal has to look at
  // the stored rows when it is called. The same holds for finish_flag below.
  insert("loan_cnd", {{"mindex", keyA}});
  EXPECT_EQ(edit.editRefusal()->message,
            QStringLiteral("เลขที่สัญญานี้  มีการปรับโครงสร้างหนี้ แก้ไขหน้านี้ไม่ได้ กรุณาตรวจสอบ"));
  // Conditions block the ordinary edit but not the court edit; a paid-off contract blocks the
  // court edit too.
  ContractEdit court(*db, session, EditKind::Court);
  ASSERT_TRUE(court.load(a));
  EXPECT_FALSE(court.editRefusal());

  data::Record paid = rowsOf("loan_rec", keyA).at(0);
  paid.setValue(QStringLiteral("finish_flag"), true);
  data::Table(*db, QStringLiteral("loan_rec")).update(paid);
  EXPECT_EQ(court.editRefusal()->message, QStringLiteral("เลขที่สัญญานี้  ชำระหนี้หมดแล้ว แก้ไขไม่ได้ กรุณาตรวจสอบ"));
}

TEST_F(ContractEditTest, CancellingIsGuardedByReceiptsAndTheAccountingMonth) {
  // An empty refusal means that the cancellation is expected to go through, and the three checks
  // at the end of the loop all follow from that.
  const struct {
    const char* name;
    QDate trnfDate;
    QDate today;
    bool adjustment;
    bool deletedReceipt;
    QString refusal;
  } cases[] = {
      {"an adjustment document refuses", QDate(2020, 3, 10), QDate(2020, 3, 20), true, false,
       maintenance::paidRefusal(false)},
      {"a deleted receipt does not", QDate(2020, 3, 10), QDate(2020, 3, 20), false, true, {}},
      {"up to the month's last day", QDate(2020, 3, 10), QDate(2020, 3, 31), false, false, {}},
      {"not from the next month on", QDate(2020, 3, 10), QDate(2020, 4, 1), false, false,
       QStringLiteral("สัญญานี้ยกเลิกไม่ได้  สัญญานี้สรุปเข้าบัญชีแล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาตรวจสอบ")},
      {"an empty date is long past", QDate(), QDate(2020, 3, 20), false, false,
       QStringLiteral("สัญญานี้ยกเลิกไม่ได้  สัญญานี้สรุปเข้าบัญชีแล้ว  ต้องแก้ไขจากการปรับปรุง กรุณาตรวจสอบ")},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The cases share one database, so each needs its own contract. The counter is raised on the
    // key's line, after rid has used it, which gives both the same number.
    const QString rid = QStringLiteral("123406303/1000%1").arg(n);
    const QString key = QStringLiteral("123400259100%1/2563").arg(n++);
    const qint64 rowno = storeFullContract(rid, key, c.trnfDate);
    if (c.adjustment)
      insert("loan_rcp", {{"mindex", key}, {"rcpno", QStringLiteral("ปรับปรุง")}});
    if (c.deletedReceipt)
      insert("loan_rcp", {{"mindex", key}}, true);
    ContractEdit edit(*db, session, EditKind::Ordinary);
    ASSERT_TRUE(edit.load(rowno));
    const auto refusal = edit.cancel(c.today);
    EXPECT_EQ(refusal ? refusal->message : QString(), c.refusal) << c.name;
    // A refused cancellation must change nothing: trnf_flag stays false and both loan_dus rows
    // remain.
    EXPECT_EQ(rowsOf("loan_rec", key).at(0).logical(QStringLiteral("trnf_flag")), c.refusal.isEmpty()) << c.name;
    EXPECT_EQ(rowsOf("loan_dus", key).size(), c.refusal.isEmpty() ? 0 : 2) << c.name;
  }
}

TEST_F(ContractEditTest, CancellingMarksTheChildRowsKeepsTheConditionsAndIsNotRepeated) {
  const qint64 a = storeFullContract(ridA, keyA);
  storeFullContract(ridB, keyB);
  insert("loan_cnd", {{"mindex", keyA}});
  insert("loan_date", {{"mindex", keyA}});
  ContractEdit edit(*db, session, EditKind::Ordinary);
  ASSERT_TRUE(edit.load(a));
  // No refusal means success, even though the contract has a condition row, which would stop an
  // ordinary edit.
  ASSERT_FALSE(edit.cancel(QDate(2020, 3, 15)));
  const data::Record stored = rowsOf("loan_rec", keyA).at(0);
  EXPECT_TRUE(stored.logical(QStringLiteral("trnf_flag")));
  EXPECT_EQ(stored.date(QStringLiteral("trnf_date")), QDate(2020, 3, 15));
  for (const char* table : {"loan_iss", "loan_due", "loan_dus", "loan_duc", "loan_set"}) {
    EXPECT_EQ(rowsOf(table, keyA).size(), 0) << table;
    EXPECT_GT(rowsOf(table, keyB).size(), 0) << table;
  }
  EXPECT_EQ(rowsOf("loan_cnd", keyA).size(), 1);
  EXPECT_EQ(rowsOf("loan_date", keyA).size(), 1);
  // The edit's own copy carries the flag without a new load, and a second cancel is turned down.
  EXPECT_TRUE(edit.contract().logical(QStringLiteral("trnf_flag")));
  EXPECT_EQ(edit.cancel(QDate(2020, 3, 16))->message, QStringLiteral("เลขสัญญานี้ ยกเลิกแล้ว"));
}

TEST_F(ContractEditTest, DeletingACourtContractAlsoMarksItsDisbursementAndOpeningBalance) {
  const qint64 a = storeFullContract(ridA, keyA);
  insert("loan_cnn", {{"mindex", keyA}});
  ContractEdit edit(*db, session, EditKind::Court);
  ASSERT_TRUE(edit.load(a));
  // With true as second argument the header row is marked along with its child rows, instead of
  // staying behind with trnf_flag set. The loan_cnn row is kept, and the edit has no contract
  // loaded afterwards.
  ASSERT_FALSE(edit.cancel(QDate(2020, 3, 31), true));
  for (const char* table : {"loan_rec", "loan_iss", "loan_due", "loan_dus", "loan_duc", "loan_set"})
    EXPECT_EQ(rowsOf(table, keyA).size(), 0) << table;
  EXPECT_EQ(rowsOf("loan_cnn", keyA).size(), 1);
  EXPECT_FALSE(edit.loaded());
}

TEST_F(ContractEditTest, TheListsHoldTheLoadedContractsRowsOnly) {
  const qint64 a = storeFullContract(ridA, keyA);
  storeFullContract(ridB, keyB);
  // This key begins with keyA and the row carries ridA, so matching by prefix or by rid would list
  // three rows instead of two.
  insert("loan_dus", {{"mindex", keyA + QStringLiteral("9")}, {"rid", ridA}});
  insert("loan_cnn", {{"mindex", keyA}, {"rid", QStringLiteral("c1")}});
  insert("loan_cnn", {{"mindex", keyB}, {"rid", QStringLiteral("c2")}});
  ContractEdit edit(*db, session, EditKind::Court);
  ASSERT_TRUE(edit.load(a));
  EXPECT_EQ(edit.dus().size(), 2);
  EXPECT_EQ(edit.conditionTwins().size(), 1);
  // Deletion marks stay in the edit until confirm writes them, so discard brings the rows back.
  edit.markScheduleDeleted();
  edit.markConditionTwinsDeleted();
  edit.discard();
  EXPECT_FALSE(edit.hasPendingChanges());
  EXPECT_EQ(edit.dus().size(), 2);

  edit.markConditionTwinsDeleted();
  edit.confirm(edit.contract(), now, {});
  EXPECT_EQ(rowsOf("loan_cnn", keyA).size(), 0);
  EXPECT_EQ(rowsOf("loan_cnn", keyB).size(), 1);
}
