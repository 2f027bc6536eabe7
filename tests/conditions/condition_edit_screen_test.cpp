/*
 * Drives the condition edit screen through its boxes, buttons and grids in Edit and Display mode,
 * then judges the outcome by reading the tables back. The set-up stores four conditions, each as a
 * row in loan_cnd with a twin under the same record number in loan_cnn. A correction goes pick,
 * cmdedit, changed boxes, cmdAdd, and the tests compare both rows afterwards. Answers have to be
 * scripted before the click or look-up that raises a prompt. The last test adds 450 conditions to
 * watch the grids read 200 rows at a time, and follows the same rows on the entry screen.
 */
#include "condition_screens_fixture.h"

#include "conditions/condition_store.h"
#include "conditions/deletion_rules.h"
#include "data/transaction.h"

using conditions::ConditionEditScreen;
using Mode = ConditionEditScreen::Mode;

// The expected counts and tints rest on the spread stored here: contract 00001 has three
// conditions and 00002 has one. A condition added to the set-up would shift them, for example the
// 3 rows left after one deletion or the 454 in the window test.
class ConditionEditScreenTest : public ConditionScreenTest {
protected:
  void SetUp() override {
    ConditionScreenTest::SetUp();
    // Three conditions of contract 00001, two under one order, and one of contract 00002.
    addCondition("12346701/00001", "00001/2567", "คส.1", 1);
    addCondition("12346701/00002", "00001/2567", "คส.1", 2);
    // The order number differs from the two rows above while the contract is the same, so a test
    // can tell a selection by contract from a selection by order.
    addCondition("12346701/00003", "00001/2567", "คส.2", 3);
    addCondition("12346701/00004", "00002/2567", "คส.9", 1);
  }

  // Goes through storeCondition instead of plain inserts, so that the row and its twin are both
  // written. The buffers are made and loaded anew on every call and so include what earlier calls
  // stored. Each condition gets type 2, a start of 1 February 2024 and an amount of 100.
  void addCondition(const char* rid, const char* rentno, const char* cmdno, int item) {
    conditions::ConditionBuffers buffers(*db);
    buffers.load();
    data::Record values = ConditionsTest::condition(rid, rentno, "2", {2024, 2, 1},
                                                    {{"cmdno", QString::fromUtf8(cmdno)}, {"item", item},
                                                     {"amount", QStringLiteral("100")}});
    conditions::storeCondition(buffers, {conditions::Change::Add, values, QStringLiteral("u"), QDateTime::currentDateTime()},
                               {});
  }

  // Reads the tint from the first cell of each row and compares the exact colour, so a changed
  // shade would give an empty list. The record numbers come in row order, which the comparisons
  // depend on.
  QStringList tinted() {
    QStringList rids;
    QTableWidget* g = grid("Grid1");
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->item(r, 0)->background().color() == QColor(200, 255, 200))
        rids << g->item(r, 0)->text();
    return rids;
  }
  // Column 0 holds the record number in both grids. With no current row the result is an empty
  // string, so a failed selection shows as a mismatch instead of a null item being read.
  QString currentRid(const char* name = "Grid1") {
    QTableWidget* g = grid(name);
    return g->currentRow() >= 0 ? g->item(g->currentRow(), 0)->text() : QString();
  }
};

TEST_F(ConditionEditScreenTest, APickedConditionIsCorrectedInBothRows) {
  auto* screen = open<ConditionEditScreen>(Mode::Edit);
  EXPECT_TRUE(text("txtRid").isEmpty()) << "nothing is loaded at opening";
  EXPECT_TRUE(enabled("cmdFind"));
  EXPECT_FALSE(enabled("cmdedit"));
  for (const char* g : {"Grid1", "Grid2"})
    EXPECT_EQ(grid(g)->editTriggers(), QAbstractItemView::NoEditTriggers) << g;

  // The pick loads the boxes, turns Find off and Edit on, and leaves cmdAdd disabled. Work counts
  // as unsaved from cmdedit onwards, not from the pick.
  pick("12346701/00002");
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00002"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("เชียงใหม่"));
  EXPECT_EQ(value("txtCmd_item").toLongLong(), 2);
  // In Edit mode the tint marks the whole contract: 00003 is included although it stands under
  // another order, and 00004 of contract 00002 is not.
  EXPECT_EQ(tinted(), (QStringList{"12346701/00001", "12346701/00002", "12346701/00003"}));
  EXPECT_FALSE(enabled("cmdFind"));
  EXPECT_TRUE(enabled("cmdedit"));
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_FALSE(readOnly("txtStartdate"));
  EXPECT_TRUE(readOnly("txtRentno")) << "Edit unlocks the contract number";

  EXPECT_FALSE(screen->hasUnsavedWork());
  click("cmdedit");
  EXPECT_TRUE(screen->hasUnsavedWork()) << "an open edit is pending work when the program ends";
  EXPECT_TRUE(enabled("cmdAdd"));
  EXPECT_FALSE(enabled("cmdExit"));
  EXPECT_EQ(value("txtmdate").toDate(), today);
  set("txtStartdate", QDate(2024, 4, 5));
  set("cboTypes", QStringLiteral("Q"));
  leave("cboTypes");
  EXPECT_EQ(text("txtTypes"), QStringLiteral("Q"));
  // Type Q brings action code 5, but this box still shows the 2 loaded with the old type. The save
  // writes 5 to tps and tps_ in both rows, so the stored code follows the type and not this box.
  EXPECT_EQ(value("txtTps_").toLongLong(), 2) << "the action-code boxes keep what was loaded";
  // Passing through the order box renumbers the item. Condition 00002 was stored as item 2; the
  // box now holds 3, and that is what the save writes.
  enter("txtCmdno");
  leave("txtCmdno");
  EXPECT_EQ(value("txtItem").toLongLong(), 3);
  click("cmdAdd");
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();

  for (const char* table : {"loan_cnd", "loan_cnn"}) {
    const auto r = stored(table, QStringLiteral("12346701/00002"));
    EXPECT_EQ(r->text(QStringLiteral("types")), QStringLiteral("Q")) << table;
    EXPECT_EQ(r->integer(QStringLiteral("tps")), 5) << table;
    EXPECT_EQ(r->integer(QStringLiteral("tps_")), 5) << table;
    EXPECT_EQ(r->integer(QStringLiteral("item")), 3) << table;
    EXPECT_EQ(r->date(QStringLiteral("mdate")), today) << table;
  }
  const auto twin = stored("loan_cnn", QStringLiteral("12346701/00002"));
  EXPECT_EQ(twin->date(QStringLiteral("date")), QDate(2024, 4, 5));
  // The twin's combined keys must follow the corrected parts. mindex1 is the contract key plus the
  // start date as 20240405; rid_it is the record number plus the item in two digits, so
  // 12346701/00002 with item 3 gives 12346701/0000203.
  EXPECT_EQ(twin->text(QStringLiteral("mindex1")), conditiontest::keyOf("00001/2567") + QStringLiteral("20240405"));
  EXPECT_EQ(twin->text(QStringLiteral("rid_it")), QStringLiteral("12346701/0000203"));
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_FALSE(screen->hasUnsavedWork());
  EXPECT_EQ(stored("loan_cnn", QStringLiteral("12346701/00001"))->date(QStringLiteral("date")), QDate(2024, 2, 1))
      << "the contract's other twins stay";
}

// A failed look-up empties the contract key and the farmer's name, so the following save stops at
// the missing name instead of storing a number that belongs to no contract.
TEST_F(ConditionEditScreenTest, AnotherContractTypedDuringAnEditMovesTheConditionToIt) {
  open<ConditionEditScreen>(Mode::Edit);
  pick("12346701/00001");
  click("cmdedit");
  prompter.script(Answer::Ok);
  type("txtRentno", QStringLiteral("99999/2567"));
  EXPECT_EQ(prompter.texts(), QStringList{conditions::NotStored});
  EXPECT_TRUE(text("txtMindex").isEmpty()) << "a failed look-up leaves no contract to save against";
  prompter.script(Answer::Ok);
  click("cmdAdd");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ"));

  // The edit is still open after the refused save. A look-up that succeeds fills the name again,
  // and the next cmdAdd stores the new key and number in both rows without another cmdedit.
  type("txtRentno", QStringLiteral("00002/2567"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));
  click("cmdAdd");
  for (const char* table : {"loan_cnd", "loan_cnn"}) {
    const auto r = stored(table, QStringLiteral("12346701/00001"));
    EXPECT_EQ(r->text(QStringLiteral("mindex")), conditiontest::keyOf("00002/2567")) << table;
    EXPECT_EQ(r->text(QStringLiteral("rentno")), QStringLiteral("00002/2567")) << table;
  }
  EXPECT_EQ(stored("loan_cnn", QStringLiteral("12346701/00001"))->text(QStringLiteral("mindex_1")),
            conditiontest::keyOf("00002/2567") + QStringLiteral("01"));
}

TEST_F(ConditionEditScreenTest, ASaveOfAConditionNoLongerStoredSaysSo) {
  open<ConditionEditScreen>(Mode::Edit);
  pick("12346701/00001");
  click("cmdedit");
  // Takes the row out of loan_cnd behind the open edit and leaves its twin in place, so the save
  // meets a half-present pair.
  data::Table(*db, QStringLiteral("loan_cnd")).mark(QStringLiteral("rid = ?"), {QStringLiteral("12346701/00001")});
  prompter.script(Answer::Ok);
  click("cmdAdd");
  EXPECT_EQ(prompter.texts(), QStringList{conditions::NotStored});
  EXPECT_TRUE(enabled("cmdAdd")) << "nothing is shown as saved";
  // The edit had put today in the date box. The twin still carrying 15 January 2024 shows that the
  // save stopped before writing either half.
  EXPECT_EQ(stored("loan_cnn", QStringLiteral("12346701/00001"))->date(QStringLiteral("mdate")), QDate(2024, 1, 15));
}

TEST_F(ConditionEditScreenTest, TheSearchFollowsTheTextAfterEachKeyAndLoadsNothing) {
  open<ConditionEditScreen>(Mode::Edit);
  pick("12346701/00001");
  auto* search = qobject_cast<QLineEdit*>(w("EdtRentno"));
  // setText does not emit textEdited in Qt, so the signal is sent by hand after each step to stand
  // for a key press. 00002 matches contract 00002/2567, whose single condition is 12346701/00004.
  for (const char* typed : {"0", "00", "00002"}) {
    search->setText(QString::fromLatin1(typed));
    emit search->textEdited(search->text());
  }
  EXPECT_EQ(currentRid(), QStringLiteral("12346701/00004"));
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00001")) << "the boxes keep the shown condition";
  // No contract number begins with 0009. The miss clears the current row instead of leaving the
  // cursor on the last match.
  search->setText(QStringLiteral("0009"));
  emit search->textEdited(search->text());
  EXPECT_EQ(grid("Grid1")->currentRow(), -1);

  // Find picks the first condition of the typed number; a miss says so.
  search->setText(QStringLiteral("00002"));
  // Find is disabled while a picked condition is shown, so Cancel has to come first, here and
  // before the second search.
  click("cmdCancel");
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00004"));
  click("cmdCancel");
  search->setText(QStringLiteral("77777"));
  prompter.script(Answer::Ok);
  click("cmdFind");
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("ค้นหาสัญญาไม่พบ")});
}

// Outside an edit a confirmed deletion is stored at once. The question names the loan_cnd row
// alone, but the twin goes with it, leaving three rows in each table.
TEST_F(ConditionEditScreenTest, DeletingOneConditionTakesItsTwinAndLoadsTheNext) {
  open<ConditionEditScreen>(Mode::Edit);
  pick("12346701/00002");
  prompter.script(Answer::Yes);
  click("cmdDelete");
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("ยืนยันการลบข้อมูล\nจะลบ loan_cnd 12346701/00002 1 รายการ")});
  EXPECT_FALSE(stored("loan_cnd", QStringLiteral("12346701/00002")));
  EXPECT_FALSE(stored("loan_cnn", QStringLiteral("12346701/00002")));
  EXPECT_EQ(rows("loan_cnd"), 3);
  EXPECT_EQ(rows("loan_cnn"), 3);
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00003")) << "the row that followed is loaded";
  EXPECT_EQ(grid("Grid1")->rowCount(), 3);
}

// Two contract states block a deletion: contract 00001 has a receipt row under its key, and 00003
// is a loan dated 2020. Both are answered with Ok because the screen gives a message here, not a
// question. The count of 5 is the four conditions of the set-up plus the one added here.
TEST_F(ConditionEditScreenTest, ADeletionRefusedByItsContractChangesNothing) {
  conditiontest::insertRow(*db, "loan_rcp", {{"mindex", conditiontest::keyOf("00001/2567")}, {"s_flag", 1},
                                             {"rcpno", QStringLiteral("ปป.1/2567")}});
  conditiontest::storeLoan(*db, "00003/2567", {2020, 1, 5});
  addCondition("12346701/00005", "00003/2567", "คส.3", 1);
  open<ConditionEditScreen>(Mode::Edit);
  const struct {
    const char* rid;
    QString message;
  } cases[] = {{"12346701/00001", conditions::PaidContract}, {"12346701/00005", conditions::ClosedYear}};
  for (const auto& c : cases) {
    pick(c.rid);
    prompter.script(Answer::Ok);
    click("cmdDelete");
    EXPECT_EQ(prompter.asked().last().text, c.message) << c.rid;
  }
  EXPECT_EQ(rows("loan_cnd"), 5);
  EXPECT_EQ(rows("loan_cnn"), 5);
}

// Inside an open edit a confirmed deletion is held back: cmdCancel drops it and cmdAdd stores it.
// The first half checks the drop in the table and in the grid, the second half the store.
TEST_F(ConditionEditScreenTest, ADeletionDuringAnEditBelongsToIt) {
  open<ConditionEditScreen>(Mode::Edit);
  pick("12346701/00004");
  click("cmdedit");
  prompter.script(Answer::Yes);
  click("cmdDelete");
  EXPECT_TRUE(stored("loan_cnd", QStringLiteral("12346701/00004"))) << "stored with the edit's save, not before";
  click("cmdCancel");
  EXPECT_TRUE(stored("loan_cnd", QStringLiteral("12346701/00004")));
  EXPECT_EQ(grid("Grid1")->rowCount(), 4) << "Cancel takes the deletion back";

  pick("12346701/00004");
  click("cmdedit");
  prompter.script(Answer::Yes);
  click("cmdDelete");
  // The pending deletion of 00004 outlives the move to another condition and a second cmdedit. The
  // one cmdAdd then removes 00004 with its twin and saves 00001.
  pick("12346701/00001");
  click("cmdedit");
  click("cmdAdd");
  EXPECT_FALSE(stored("loan_cnd", QStringLiteral("12346701/00004")));
  EXPECT_FALSE(stored("loan_cnn", QStringLiteral("12346701/00004")));
  EXPECT_EQ(stored("loan_cnd", QStringLiteral("12346701/00001"))->date(QStringLiteral("mdate")), today);
}

TEST_F(ConditionEditScreenTest, TwoClerksEditingOneConditionMeetTheQuestion) {
  // The pointer is kept because the helpers act on the screen opened last; use(mine) later turns
  // them back to this one.
  auto* mine = open<ConditionEditScreen>(Mode::Edit);
  pick("12346701/00001");
  click("cmdedit");
  set("txtCmdno", QStringLiteral("คส.B"));

  open<ConditionEditScreen>(Mode::Edit, true);
  pick("12346701/00001");
  click("cmdedit");
  set("txtCmdno", QStringLiteral("คส.A"));
  set("txtEnddate", QDate(2024, 12, 31));
  click("cmdAdd");

  // This screen still holds the values loaded before the other clerk saved. Both clerks changed
  // the order number from คส.1, and that clash raises the question; Yes lets คส.B replace the
  // stored คส.A.
  use(mine);
  prompter.script(Answer::Yes);
  click("cmdAdd");
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("คุณต้องการเปลี่ยนข้อมูลหรือไม่")});
  for (const char* table : {"loan_cnd", "loan_cnn"}) {
    const auto r = stored(table, QStringLiteral("12346701/00001"));
    EXPECT_EQ(r->text(QStringLiteral("cmdno")), QStringLiteral("คส.B")) << table;
    // The end date was changed on the other screen alone, so it is merged in. Had the save written
    // back the whole loaded record, 31 December 2024 would be lost.
    EXPECT_EQ(r->date(QStringLiteral("enddate")), QDate(2024, 12, 31)) << "only the other clerk changed it: " << table;
  }
}

class ConditionDisplayScreenTest : public ConditionEditScreenTest {};

// Display mode leaves several boxes open to typing, so locked boxes cannot prove that nothing is
// stored. The proof is a snapshot of both tables taken before the screen opens and compared after
// typing, searching and pressing the buttons.
TEST_F(ConditionDisplayScreenTest, NothingTypedOrPressedChangesEitherTable) {
  const QStringList before = snapshot({QStringLiteral("loan_cnd"), QStringLiteral("loan_cnn")});
  auto* screen = open<ConditionEditScreen>(Mode::Display);
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_cnd_ed_sh"));
  // A button passes if it is missing, hidden or disabled; the test does not fix which of these the
  // screen uses.
  for (const char* absent : {"cmdAdd", "cmdedit", "cmdDelete"})
    EXPECT_FALSE(w(absent) && w(absent)->isVisible() && w(absent)->isEnabled()) << absent;

  pick("12346701/00002");
  // Unlike Edit mode, which tints the three conditions of the contract, Display tints the one row.
  EXPECT_EQ(tinted(), QStringList{QStringLiteral("12346701/00002")}) << "only the picked condition";
  EXPECT_EQ(value("txtRate_n").value<common::Decimal>(), baht("5"));
  for (const char* box : {"txtCmdno", "txtStartdate", "txtRate1", "txtMcapital"})
    EXPECT_FALSE(readOnly(box)) << box;
  set("txtCmdno", QStringLiteral("เปลี่ยน"));
  set("txtStartdate", QDate(2030, 1, 1));
  type("txtMcapital", money("999"));
  enter("txtCmdno");
  leave("txtCmdno");
  EXPECT_TRUE(readOnly("txtRentno"));
  EXPECT_TRUE(readOnly("txtmdate"));
  click("cmdCancel");
  EXPECT_EQ(value("txtRate_n").value<common::Decimal>(), baht("5")) << "Cancel leaves the individual-debt rate";
  auto* search = qobject_cast<QLineEdit*>(w("EdtRentno"));
  search->setText(QStringLiteral("00002"));
  emit search->textEdited(search->text());
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00004"));
  // Presses whatever is visible and enabled at that moment. cmdExit is skipped and clicked last,
  // after a No has been scripted in case it asks.
  for (QPushButton* b : screen->findChildren<QPushButton*>())
    if (b->isVisible() && b->isEnabled() && b->objectName() != QLatin1String("cmdExit"))
      b->click();
  prompter.script(Answer::No);
  click("cmdExit");

  EXPECT_EQ(snapshot({QStringLiteral("loan_cnd"), QStringLiteral("loan_cnn")}), before);
}

// Expects the grids to hold a window of rows, to grow by up to 200 when scrolled to an edge, and
// to start a new window when a search or look-up lands elsewhere. Scrolling must keep the rows
// already read in place and in order.
TEST_F(ConditionEditScreenTest, TheGridsReadAWindowOfConditionsAndTheirTwins) {
  {
    // 450 conditions more, with their twins and a schedule row each, of contracts whose keys sort after the two of the fixture.
    data::Transaction t(*db);
    for (int i = 0; i < 450; ++i) {
      // The index is padded to four digits behind a leading 1, so i = 300 gives contract
      // 10300/2567 and record 12346702/00300. The later expectations are worked out from this
      // pairing.
      const QString rentno = QStringLiteral("1%1/2567").arg(i, 4, 10, QLatin1Char('0'));
      const conditiontest::Values values{{"rid", QStringLiteral("12346702/%1").arg(i, 5, 10, QLatin1Char('0'))},
                                         {"mdate", QDate(2024, 1, 15)},
                                         {"pv_code", QStringLiteral("1234")},
                                         {"mindex", QStringLiteral("1234P0001") + rentno},
                                         {"rentno", rentno},
                                         {"projname", QStringLiteral("โครงการทดสอบ")},
                                         {"startdate", QDate(2024, 2, 1)},
                                         {"types", QStringLiteral("2")},
                                         {"rate_n", QStringLiteral("4")}};
      for (const char* table : {"loan_cnd", "loan_cnn"})
        conditiontest::insertRow(*db, table, values);
      conditiontest::insertRow(*db, "loan_dus",
                               {{"mindex", QStringLiteral("1234P0001") + rentno}, {"rentno", rentno},
                                {"projname", QStringLiteral("โครงการทดสอบ")}, {"item", 1},
                                {"duedate", QDate(2025, 1, 15)}, {"payrec", QStringLiteral("100")}});
    }
    t.commit();
  }
  auto* screen = open<ConditionEditScreen>(Mode::Edit);
  // The screen gets a fixed size, is shown and has its events run, so that the grids are laid out
  // before the test scrolls them.
  screen->resize(1366, 768);
  screen->show();
  QCoreApplication::processEvents();
  QTableWidget* conditions = grid("Grid1");
  ASSERT_EQ(conditions->rowCount(), 200) << "the last 200 of 454, in contract-key order";
  EXPECT_EQ(currentRid(), QStringLiteral("12346702/00449"));
  EXPECT_EQ(grid("Grid2")->rowCount(), 200) << "the twins of the conditions read";
  EXPECT_EQ(screen->buffers().twins().size(), 200);

  const QString firstShown = conditions->item(0, 0)->text();
  conditions->scrollToTop();
  ASSERT_EQ(conditions->rowCount(), 400) << "at the top the 200 before come in";
  // The former first row now stands at index 200, which shows that the older rows were put in
  // front and that none was read twice. The next scroll finds 54 left, for 454.
  EXPECT_EQ(conditions->item(200, 0)->text(), firstShown);
  conditions->scrollToTop();
  ASSERT_EQ(conditions->rowCount(), 454);
  EXPECT_EQ(conditions->item(0, 0)->text(), QStringLiteral("12346701/00001"));
  EXPECT_EQ(grid("Grid2")->rowCount(), 454);

  // With no contract shown the schedule list matches every schedule row: it reads 200 at a time.
  QTableWidget* schedule = grid("lstCnn");
  const int scheduled = int(data::Table(*db, QStringLiteral("loan_dus")).count());
  // With 400 schedule rows or fewer, the last scroll below would have nothing further to bring in
  // and would prove nothing.
  ASSERT_GT(scheduled, 400);
  ASSERT_EQ(schedule->rowCount(), 200);
  schedule->scrollToBottom();
  EXPECT_EQ(schedule->rowCount(), 400);
  schedule->scrollToBottom();
  EXPECT_EQ(schedule->rowCount(), scheduled);

  // The search and Find read the window around the condition they reach, in contract-number order.
  auto* search = qobject_cast<QLineEdit*>(w("EdtRentno"));
  search->setText(QStringLiteral("10300"));
  emit search->textEdited(search->text());
  EXPECT_EQ(conditions->rowCount(), 200);
  EXPECT_EQ(currentRid(), QStringLiteral("12346702/00300"));
  // textEdited is not sent this time, so it is the Find button that moves the window back to the
  // start of the order.
  search->setText(QStringLiteral("00002"));
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00004"));
  EXPECT_EQ(conditions->rowCount(), 200);
  EXPECT_EQ(currentRid(), QStringLiteral("12346701/00004"));
  EXPECT_EQ(currentRid("Grid2"), QStringLiteral("12346701/00004")) << "its twin is held beside it";

  // The condition found is corrected in both rows from the window held.
  click("cmdedit");
  set("txtStartdate", QDate(2024, 4, 5));
  click("cmdAdd");
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
  for (const char* table : {"loan_cnd", "loan_cnn"})
    EXPECT_EQ(stored(table, QStringLiteral("12346701/00004"))->date(QStringLiteral("startdate")), QDate(2024, 4, 5))
        << table;
  EXPECT_EQ(conditions->rowCount(), 200);
  EXPECT_EQ(currentRid(), QStringLiteral("12346701/00004"));

  // The entry screen opens on the last 200 conditions in number order; its twins' grid lists
  // every twin in contract-key order, 200 at a time, and follows the contract typed.
  auto* entry = open<conditions::ConditionEntryScreen>(conditions::ConditionEntryScreen::Mode::Conditions);
  entry->resize(1366, 768);
  entry->show();
  QCoreApplication::processEvents();
  ASSERT_EQ(grid("Grid1")->rowCount(), 200);
  // In number order the four 12346701 records come first, so the last 200 of 454 start at position
  // 254, which is index 250 of the added ones.
  EXPECT_EQ(grid("Grid1")->item(0, 0)->text(), QStringLiteral("12346702/00250"));
  QTableWidget* twins = grid("Grid2");
  ASSERT_EQ(twins->rowCount(), 200);
  EXPECT_EQ(twins->item(0, 0)->text(), QStringLiteral("12346701/00001")) << "the first twin by contract key";
  // This local hides the fixture's stored() helper for the rest of the test, so table rows have to
  // be read through the helper before this point.
  const int stored = int(data::Table(*db, QStringLiteral("loan_cnn")).count());
  ASSERT_EQ(stored, 454);
  // Scrolling to the end brings every twin in, in contract-key order, none twice.
  const auto shownTwins = [twins] {
    QStringList keys, rids;
    for (int r = 0; r < twins->rowCount(); ++r) {
      keys << twins->item(r, 2)->text();
      rids << twins->item(r, 0)->text();
    }
    return std::pair{keys, rids};
  };
  // Two scrolls are enough to go from 200 over 400 to 454. The limit of five ends the loop if a
  // scroll brings nothing in.
  for (int i = 0; i < 5 && twins->rowCount() < stored; ++i)
    twins->scrollToBottom();
  ASSERT_EQ(twins->rowCount(), stored);
  const auto [keys, rids] = shownTwins();
  QStringList sorted = keys;
  std::stable_sort(sorted.begin(), sorted.end());
  EXPECT_EQ(keys, sorted);
  EXPECT_EQ(QSet<QString>(rids.cbegin(), rids.cend()).size(), stored);

  // A contract near the end: its first twin is current in the window around it, and the top comes back by scrolling.
  conditiontest::storeLoan(*db, "10440/2567", today);
  // The added conditions came without loan rows, so the look-up needs the loan stored just above.
  // It gives up the 454 rows read so far for a window of 200 around the contract.
  type("txtRentno", QStringLiteral("10440/2567"));
  ASSERT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  ASSERT_EQ(twins->rowCount(), 200);
  EXPECT_EQ(currentRid("Grid2"), QStringLiteral("12346702/00440"));
  for (int i = 0; i < 5 && twins->rowCount() < stored; ++i)
    twins->scrollToTop();
  EXPECT_EQ(twins->rowCount(), stored);
  EXPECT_EQ(twins->item(0, 0)->text(), QStringLiteral("12346701/00001"));
  // Rows put in front shift the row index of the current twin; the selection has to stay with the
  // record, not with the index.
  EXPECT_EQ(currentRid("Grid2"), QStringLiteral("12346702/00440"));
}
