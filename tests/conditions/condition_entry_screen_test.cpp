/*
 * Drives the condition entry screen in its Conditions and Deferments modes, from the proposed
 * record number through the contract look-up to the save, and checks the row in loan_cnd against
 * its twin in loan_cnn. Most tests fill a condition with enterCondition, click cmdAdd or
 * cmdCancel, and read boxes, grids and tables. The helper type acts like a clerk who enters a box
 * and leaves it, which starts look-ups, while set changes the value alone. Where the cursor's own
 * movement matters, the clerk helpers send real clicks and keys. Prompts need their answers
 * scripted beforehand.
 */
#include "condition_screens_fixture.h"

#include "common/messages.h"
#include "support/clerk.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>

using conditions::ConditionEntryScreen;
using Mode = ConditionEntryScreen::Mode;

// Adds no conditions of its own, so both condition tables start empty and the first save takes
// serial 00001 after prefix().
class ConditionEntryScreenTest : public ConditionScreenTest {};

// Follows one full entry, with no prompt expected on the way. The typed rate of 3 is stored as
// rate, while type 5 brings rate_s 5.00 and action code 5 in the twin.
TEST_F(ConditionEntryScreenTest, ASavedConditionGetsItsTwinAndTheNextNumberIsProposed) {
  auto* screen = open<ConditionEntryScreen>(Mode::Conditions);
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_EQ(value("txtCmd_item").toLongLong(), 0);
  EXPECT_TRUE(screen->windowTitle().startsWith(QStringLiteral("การบันทึกปรับโครงสร้างหนี้ ตามเงื่อนไข Pelmir สำนักงานกองทุน")));

  enterCondition("00001/2567", "5", {2024, 2, 1}, "3");
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00001"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtMindex"), conditiontest::keyOf("00001/2567"));
  EXPECT_EQ(value("txtCmd_item").toLongLong(), 1);
  EXPECT_EQ(value("txtItem").toLongLong(), 1);
  EXPECT_FALSE(enabled("cmdExit")) << "a condition under way keeps the screen open";
  click("cmdAdd");

  const auto row = stored("loan_cnd", prefix() + QStringLiteral("00001"));
  const auto twin = stored("loan_cnn", prefix() + QStringLiteral("00001"));
  ASSERT_TRUE(row && twin) << messages().toStdString();
  EXPECT_EQ(twin->date(QStringLiteral("date")), QDate(2024, 2, 1));
  EXPECT_EQ(twin->integer(QStringLiteral("tps_")), 5);
  // No end date was typed; it is stored as an invalid date, not as a copy of the start.
  EXPECT_FALSE(twin->date(QStringLiteral("enddate")).isValid());
  EXPECT_EQ(row->decimal(QStringLiteral("rate")), baht("3.00"));
  EXPECT_EQ(row->decimal(QStringLiteral("rate_s")), baht("5.00"));
  EXPECT_EQ(row->text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_TRUE(row->text(QStringLiteral("ref_id")).isEmpty());
  // No project was chosen: the condition still carries its contract's.
  EXPECT_EQ(twin->text(QStringLiteral("projcode")), QStringLiteral("P0001"));
  EXPECT_EQ(twin->text(QStringLiteral("projname")), QStringLiteral("โครงการทดสอบ"));

  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_TRUE(enabled("cmdExit"));
  // After the save the box already proposes 00002 while the other boxes still show the saved
  // condition. cmdAdd is off and cmdExit on, so these leftovers do not count as work under way.
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย")) << "the boxes keep the last condition";
  // Both grids move to the record just stored, not to the number now proposed.
  EXPECT_EQ(grid("Grid1")->item(grid("Grid1")->currentRow(), 0)->text(), prefix() + QStringLiteral("00001"));
  EXPECT_EQ(grid("Grid2")->item(grid("Grid2")->currentRow(), 0)->text(), prefix() + QStringLiteral("00001"));
  EXPECT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();
}

// Each case spoils one thing on an otherwise complete entry and expects one message. A refusal
// must store nothing in either table, leave cmdAdd enabled and keep the typed contract number, so
// that the clerk can correct the entry and save again.
TEST_F(ConditionEntryScreenTest, ASaveTheBoxesDoNotSupportIsRefusedAndKeepsWhatWasTyped) {
  const struct {
    const char* name;
    // The step takes the fixture as an argument because the table is built once, while every pass
    // opens a new screen. It uses set, so no look-up runs and the boxes stay out of step with the
    // contract found.
    std::function<void(ConditionEntryScreenTest&)> prepare;
    QString message;
    const char* cursor;
  } cases[] = {
      {"no contract found", [](ConditionEntryScreenTest& t) { t.set("txtRentno", QStringLiteral("00001/2567")); },
       QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ"), "txtFirstname"},
      {"a contract number changed after the look-up",
       [](ConditionEntryScreenTest& t) { t.set("txtRentno", QStringLiteral("00002/2567")); },
       QStringLiteral("เลขสัญญาไม่ตรงกับสัญญาที่ค้นพบ กรุณาป้อนเลขสัญญาใหม่"), "txtRentno"},
      {"a type the code table does not hold", [](ConditionEntryScreenTest& t) { t.set("txtTypes", QStringLiteral("Z")); },
       conditions::UnknownType, "txtTypes"},
      {"no start date", [](ConditionEntryScreenTest& t) { t.set("txtStartdate", QDate()); }, conditions::NoStartDate,
       "txtStartdate"},
      {"an end before the start", [](ConditionEntryScreenTest& t) { t.set("txtEnddate", QDate(2024, 1, 1)); },
       conditions::EndBeforeStart, "txtEnddate"},
  };
  for (const auto& c : cases) {
    open<ConditionEntryScreen>(Mode::Conditions);
    // This case must never have found a contract, so enterCondition cannot be used. Visiting the
    // record number and typing the date is enough to get an entry under way.
    if (QString::fromLatin1(c.name) == QLatin1String("no contract found")) {
      enter("txtRid");
      leave("txtRid");
      type("txtmdate", today);
    } else {
      enterCondition("00001/2567", "5", {2024, 2, 1}, "3");
    }
    c.prepare(*this);
    // Taken after the case has made its change, so the later comparison covers the altered number
    // and not the one first looked up.
    const QString typedRentno = text("txtRentno");
    prompter.script(Answer::Ok);
    click("cmdAdd");
    EXPECT_EQ(prompter.asked().last().text, c.message) << c.name;
    EXPECT_EQ(prompter.asked().last().title, QStringLiteral("การตรวจสอบ")) << c.name;
    EXPECT_EQ(rows("loan_cnd") + rows("loan_cnn"), 0) << c.name;
    EXPECT_TRUE(enabled("cmdAdd")) << c.name;
    EXPECT_EQ(text("txtRentno"), typedRentno) << c.name;
    // Drops the screen, so that the next case starts from a new one with nothing typed.
    screens.clear();
  }
}

// Contract 00001 is found first, so that there is something to leave behind. The failed look-up
// must empty the key, name and date boxes, or a save could join the old contract to the new
// number. The typed number itself stays for correction.
TEST_F(ConditionEntryScreenTest, AFailedContractLookUpLeavesNoEarlierContractBehind) {
  open<ConditionEntryScreen>(Mode::Conditions);
  type("txtRentno", QStringLiteral("00001/2567"));
  ASSERT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  prompter.script(Answer::Ok);
  type("txtRentno", QStringLiteral("99999/2567"));
  EXPECT_EQ(prompter.texts(), QStringList{conditions::NotStored});
  for (const char* box : {"txtMindex", "txtPrentno", "txtFirstname", "txtFarmer", "txtRentdate"})
    EXPECT_TRUE(text(box).isEmpty()) << box;
  EXPECT_EQ(text("txtRentno"), QStringLiteral("99999/2567"));
  // The first characters of a number find the first contract that begins with them.
  type("txtRentno", QStringLiteral("0000"));
  // 0000 begins both 00001/2567 and 00002/2567; the look-up takes the first of them.
  EXPECT_EQ(text("txtMindex"), conditiontest::keyOf("00001/2567"));
}

// The extra loans each fail one test of the lists: 00003 has a balance of exactly 1, 00004 is
// flagged finished and 00005 belongs to another project. Conditions therefore leaves out 00003 and
// Deferments leaves out 00004, while the typed start of the project name removes 00005 from both.
TEST_F(ConditionEntryScreenTest, EachModeListsTheContractsItOffers) {
  conditiontest::storeLoan(*db, "00003/2567", today, {{"dcapital", QStringLiteral("1")}});
  conditiontest::storeLoan(*db, "00004/2567", today, {{"finish_flag", true}});
  conditiontest::storeLoan(*db, "00005/2567", today, {{"projname", QStringLiteral("โครงการอื่น")}});
  const struct {
    Mode mode;
    QStringList listed;
  } cases[] = {
      {Mode::Conditions, {"00001/2567", "00002/2567", "00004/2567"}},  // a balance above 1 baht
      {Mode::Deferments, {"00001/2567", "00002/2567", "00003/2567"}},  // not paid off
  };
  for (const auto& c : cases) {
    open<ConditionEntryScreen>(c.mode);
    set("txtProjname", QStringLiteral("โครงการทด"));
    enter("txtRentno");
    QStringList listed;
    for (int r = 0; r < grid("lstLoan_rec")->rowCount(); ++r)
      listed << grid("lstLoan_rec")->item(r, 0)->text();
    EXPECT_EQ(listed, c.listed);
    // Row 1 is contract 00002/2567 in both modes, so one expectation serves the two passes.
    emit grid("lstLoan_rec")->cellClicked(1, 0);
    EXPECT_EQ(text("txtMindex"), conditiontest::keyOf("00002/2567"));
    // A contract left out of the list is still found by its number.
    type("txtRentno", QStringLiteral("00003/2567"));
    EXPECT_EQ(text("txtMindex"), conditiontest::keyOf("00003/2567"));
    screens.clear();
  }
}

// The two counters differ: txtCmd_item gives the number of conditions the contract has, and
// txtItem the number for the next one. After two saves they read 2 and 3. With no contract shown
// both stay at 0, so the next item is not offered as 1.
TEST_F(ConditionEntryScreenTest, TheCountersCountTheShownContractsConditions) {
  open<ConditionEntryScreen>(Mode::Conditions);
  enter("txtCmdno");
  leave("txtCmdno");
  EXPECT_EQ(value("txtCmd_item").toLongLong(), 0) << "no contract shown";
  EXPECT_EQ(value("txtItem").toLongLong(), 0);
  for (int i = 0; i < 2; ++i) {
    enterCondition("00001/2567", "2", {2024, 2, 1});
    click("cmdAdd");
  }
  // The boxes still show the contract after the save, so passing through the order box is enough
  // to count again.
  enter("txtCmdno");
  leave("txtCmdno");
  EXPECT_EQ(value("txtCmd_item").toLongLong(), 2);
  EXPECT_EQ(value("txtItem").toLongLong(), 3);
  // Record 00002 is the second condition of the contract, and its mindex_1 is the contract key
  // followed by 02.
  const auto third = stored("loan_cnn", prefix() + QStringLiteral("00002"));
  EXPECT_EQ(third->text(QStringLiteral("mindex_1")), conditiontest::keyOf("00001/2567") + QStringLiteral("02"));
}

// A reduction above zero fills the amount and locks the other two reduction boxes, but not itself,
// so it can still be changed. Setting it back to 0 brings the amount to 0 and unlocks the three
// boxes, which is the way to switch to another kind.
TEST_F(ConditionEntryScreenTest, OneReductionAtATimeMakesTheAmount) {
  open<ConditionEntryScreen>(Mode::Conditions);
  type("txtPaycapital", money("500"));
  EXPECT_EQ(value("txtAmount").value<common::Decimal>(), baht("500"));
  EXPECT_TRUE(readOnly("txtPayintr"));
  EXPECT_TRUE(readOnly("txtPaycharge"));
  EXPECT_FALSE(readOnly("txtPaycapital"));
  type("txtPaycapital", money("0"));
  EXPECT_EQ(value("txtAmount").value<common::Decimal>(), baht("0"));
  for (const char* box : {"txtPaycapital", "txtPayintr", "txtPaycharge"})
    EXPECT_FALSE(readOnly(box)) << box;
  // The amount box holds every amount the field can, far beyond the reductions' masks.
  set("txtAmount", money("123456789012.34"));
  EXPECT_EQ(value("txtAmount").value<common::Decimal>(), baht("123456789012.34"));
}

// Both screens propose 00001, because a proposal is not held for anyone until it is stored. The
// first save wins; the second is told that the number is stored, gets 00002, and must not
// overwrite the first clerk's row.
TEST_F(ConditionEntryScreenTest, TwoClerksSavingTheSameNumberStoreOneAndRefuseTheOther) {
  auto* first = open<ConditionEntryScreen>(Mode::Conditions);
  enterCondition("00001/2567", "2", {2024, 2, 1});
  const QString proposal = text("txtRid");
  auto* second = open<ConditionEntryScreen>(Mode::Conditions, true);
  enterCondition("00002/2567", "2", {2024, 3, 1});
  EXPECT_EQ(text("txtRid"), proposal) << "nothing reserves a proposal";

  use(first);
  click("cmdAdd");
  use(second);
  prompter.script(Answer::Ok);
  click("cmdAdd");
  EXPECT_EQ(prompter.texts(), QStringList{conditions::NumberStored});
  EXPECT_EQ(prompter.asked().last().title, QStringLiteral("รายการตรวจสอบ"));
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002")) << "the next number is offered";
  EXPECT_EQ(rows("loan_cnd"), 1);
  EXPECT_EQ(rows("loan_cnn"), 1);
  EXPECT_EQ(stored("loan_cnd", prefix() + QStringLiteral("00001"))->text(QStringLiteral("rentno")), QStringLiteral("00001/2567"));
  // Nothing is typed again: the refusal kept the second clerk's entry, and only the number was
  // replaced.
  click("cmdAdd");
  EXPECT_EQ(rows("loan_cnd"), 2);
  // The other clerk's condition is in the grids after the save; a look-up puts the twins' grid on its contract.
  EXPECT_EQ(grid("Grid1")->rowCount(), 2);
  type("txtRentno", QStringLiteral("00001/2567"));
  // Column 5 of the twins' grid holds the contract number. The look-up moves the current row to
  // the contract typed, away from the row just saved.
  EXPECT_EQ(grid("Grid2")->item(grid("Grid2")->currentRow(), 5)->text(), QStringLiteral("00001/2567"));
}

TEST_F(ConditionEntryScreenTest, ATypedNumberAlreadyStoredIsQuestioned) {
  open<ConditionEntryScreen>(Mode::Conditions);
  enterCondition("00001/2567", "2", {2024, 2, 1});
  type("txtPayintr", money("250"));
  click("cmdAdd");
  // The interest reduction of 250 was the only figure entered, and it reaches the twin as its
  // amount.
  EXPECT_EQ(stored("loan_cnn", prefix() + QStringLiteral("00001"))->decimal(QStringLiteral("amount")), baht("250.00"));

  // Yes offers a fresh number; No empties the contract part of the screen.
  prompter.script({Answer::Yes, Answer::No});
  // The number is checked when the cursor leaves the box, so the lambda enters, sets and leaves.
  // 00001 was stored above and therefore raises the question on both calls.
  const auto typeStoredNumber = [this] {
    enter("txtRid");
    set("txtRid", prefix() + QStringLiteral("00001"));
    leave("txtRid");
  };
  typeStoredNumber();
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  typeStoredNumber();
  EXPECT_EQ(prompter.texts(), (QStringList{common::messages::NumberTyped, common::messages::NumberTyped}));
  // The No clears the screen's number and contract, while the stored row stays: the table still
  // counts one.
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_TRUE(text("txtFirstname").isEmpty());
  EXPECT_TRUE(text("txtRentno").isEmpty());
  EXPECT_EQ(rows("loan_cnd"), 1);
}

// Typed as a clerk types: into the box, the keys, Tab. Leaving the box locks
// the next one while the cursor moves into it; that lock is no leaving.
TEST_F(ConditionEntryScreenTest, AReductionTypedAndLeftWithTabIsWhatSaveStores) {
  // Real keys are needed here because leaving txtPayintr locks the box that Tab is moving into. If
  // that lock were taken for another leaving, the 500 just typed could be lost before the save.
  auto* screen = open<ConditionEntryScreen>(Mode::Conditions);
  enterCondition("00001/2567", "5", {2024, 2, 1}, "3");
  clerk::sitAt(screen);
  clerk::typeAndTab(w("txtPayintr"), QStringLiteral("500"));
  EXPECT_EQ(value("txtPayintr").value<common::Decimal>(), baht("500"));
  EXPECT_EQ(value("txtAmount").value<common::Decimal>(), baht("500"));
  EXPECT_TRUE(readOnly("txtPaycharge"));
  EXPECT_TRUE(readOnly("txtPaycapital"));
  clerk::click(qobject_cast<QPushButton*>(w("cmdAdd")));
  const auto row = stored("loan_cnd", prefix() + QStringLiteral("00001"));
  ASSERT_TRUE(row) << messages().toStdString();
  // The amount box was never typed into; the stored 500 comes from the reduction.
  EXPECT_EQ(row->decimal(QStringLiteral("amount")), baht("500"));
}

// After Cancel the cursor is in the record number and the record holds
// nothing typed: a click on Exit (the proposal taken as the cursor leaves
// its box) closes the screen at once, asking nothing and storing nothing.
TEST_F(ConditionEntryScreenTest, ExitAfterCancelClosesAtOnce) {
  auto* screen = open<ConditionEntryScreen>(Mode::Conditions);
  clerk::sitAt(screen);
  enterCondition("00001/2567", "5", {2024, 2, 1}, "3");
  // The click on Exit moves the cursor out of the record number box, which holds a proposal again
  // after Cancel. Taking that proposal must not start a new entry, or Exit would be held back.
  click("cmdCancel");
  clerk::click(qobject_cast<QPushButton*>(w("cmdExit")));
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(rows("loan_cnd"), 0);
}

// Cancel splits the screen in two. The contract, the order number and the amount are cleared,
// while the type, the rate and the reduction stay for the next entry. So txtPaycapital still shows
// 500 beside an amount of 0.
TEST_F(ConditionEntryScreenTest, CancelEmptiesTheContractButKeepsTheTypeAndReductions) {
  open<ConditionEntryScreen>(Mode::Conditions);
  enterCondition("00001/2567", "5", {2024, 2, 1}, "3");
  type("txtPaycapital", money("500"));
  click("cmdCancel");
  for (const char* box : {"txtRentno", "txtMindex", "txtFirstname", "txtCmdno"})
    EXPECT_TRUE(text(box).isEmpty()) << box;
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00001")) << "the record number box proposes the next number";
  EXPECT_EQ(value("txtAmount").value<common::Decimal>(), baht("0"));
  EXPECT_EQ(text("txtTypes"), QStringLiteral("5"));
  EXPECT_EQ(value("txtRate1").value<common::Decimal>(), baht("3"));
  EXPECT_EQ(value("txtPaycapital").value<common::Decimal>(), baht("500"));
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_EQ(rows("loan_cnd"), 0);
}

// Stores four requests for the same contract, two of them with decision 2, the value the request
// list accepts. They are inserted out of order, so a list that starts with 6612/00009 proves that
// the screen sorts them.
class DefermentEntryTest : public ConditionEntryScreenTest {
protected:
  void SetUp() override {
    ConditionEntryScreenTest::SetUp();
    const struct {
      const char* refId;
      int decision;
    } requests[] = {{"6701/00003", 2}, {"6701/00001", 1}, {"6701/00002", 3}, {"6612/00009", 2}};
    for (const auto& r : requests)
      conditiontest::insertRow(*db, "loan_cns",
                               {{"rid", QStringLiteral("1234") + QString::fromLatin1(r.refId)},
                                {"ref_id", QString::fromLatin1(r.refId)}, {"y_n", r.decision},
                                {"rentno", QStringLiteral("00001/2567")}, {"mindex", conditiontest::keyOf("00001/2567")},
                                {"projcode", QStringLiteral("P0001")}, {"projname", QStringLiteral("โครงการทดสอบ")},
                                {"rentdate", today}, {"remark", QStringLiteral("ขอขยาย")}});
  }
};

TEST_F(DefermentEntryTest, ConditionsFromAnApprovedRequestCarryItsNumber) {
  auto* screen = open<ConditionEntryScreen>(Mode::Deferments);
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_cnd_ad1"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("เชียงใหม่"));
  enter("txtref_id");
  QTableWidget* requests = grid("lstLoan_cns");
  ASSERT_EQ(requests->rowCount(), 2) << "only approved requests";
  EXPECT_EQ(requests->item(0, 0)->text(), QStringLiteral("6612/00009"));
  // With the two approved requests sorted, row 1 is 6701/00003; its number, remarks and contract
  // are taken into the boxes.
  emit requests->cellClicked(1, 0);
  EXPECT_EQ(text("txtref_id"), QStringLiteral("6701/00003"));
  EXPECT_EQ(text("edtRemarks"), QStringLiteral("ขอขยาย"));
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00001/2567"));

  // Both saves must carry the request number although the request was picked once, so a save may
  // not empty txtref_id. The number goes into loan_cnd and is left empty in the twin.
  for (int i = 0; i < 2; ++i) {
    enterCondition("00001/2567", "2", {2024, 2, 1});
    click("cmdAdd");
  }
  // The request's own remark comes first, followed by the contract's remark twice, once for each
  // enterCondition.
  EXPECT_EQ(text("edtRemarks"), QStringLiteral("ขอขยายหมายเหตุสัญญาหมายเหตุสัญญา")) << "each look-up appends the remarks";
  for (const char* serial : {"00001", "00002"}) {
    EXPECT_EQ(stored("loan_cnd", prefix() + QString::fromLatin1(serial))->text(QStringLiteral("ref_id")),
              QStringLiteral("6701/00003"));
    EXPECT_TRUE(stored("loan_cnn", prefix() + QString::fromLatin1(serial))->text(QStringLiteral("ref_id")).isEmpty());
  }
  // Saving conditions from a request leaves its decision alone, so both requests still count as
  // approved.
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_cns")).count(QStringLiteral("y_n = ?"), {2}), 2);
  // A typed date puts an entry under way again, and the Cancel that follows drops the request
  // number which the saves had kept.
  type("txtmdate", today);
  click("cmdCancel");
  EXPECT_TRUE(text("txtref_id").isEmpty());
}

// The screen is ready for entry when it opens: the proposed number is in
// its box before the clerk enters it, and again after a save and after
// Cancel; the number shown is the one stored. It comes from the machine
// date, so the record date the clerk types or empties never numbers it.
TEST_F(ConditionEntryScreenTest, TheProposedNumberIsInViewAtOpeningAfterASaveAndAfterCancel) {
  // Nothing is saved in this loop, so both modes offer the same serial 00001.
  for (const Mode mode : {Mode::Conditions, Mode::Deferments}) {
    auto* screen = open<ConditionEntryScreen>(mode);
    clerk::sitAt(screen);
    EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00001")) << screen->objectName().toStdString();
  }
  auto* screen = open<ConditionEntryScreen>(Mode::Conditions);
  clerk::sitAt(screen);
  // A record date emptied by keys takes nothing from the number.
  clerk::clickInto(w("txtmdate"));
  // Select-all and Backspace empty the date as a clerk would, and the click into the number box
  // then makes the cursor leave it.
  QTest::keyClick(w("txtmdate"), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w("txtmdate"), Qt::Key_Backspace);
  clerk::clickInto(w("txtRid"));
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00001"));
  EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  // Kept before the entry is filled in, so the check after the save compares the number the clerk
  // saw with the one stored.
  const QString shown = text("txtRid");
  enterCondition("00001/2567", "5", {2024, 2, 1}, "3");
  clerk::click(qobject_cast<QPushButton*>(w("cmdAdd")));
  EXPECT_TRUE(stored("loan_cnd", shown)) << messages().toStdString();
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002"));

  // Entering the box and tabbing out takes up the proposal. Cancel must offer 00002 again, not
  // skip to 00003, since nothing was stored under it.
  clerk::clickInto(w("txtRid"));
  clerk::tab(screen);
  clerk::click(qobject_cast<QPushButton*>(w("cmdCancel")));
  EXPECT_EQ(text("txtRid"), prefix() + QStringLiteral("00002"));
}

// The type list drops down as a grid of three columns: each type's code,
// name and description; the box shows and stores the code.
TEST_F(ConditionEntryScreenTest, TheTypeListShowsCodeNameAndDescriptionInThreeColumns) {
  // Gives type 5 a description of its own before any screen opens, so the third column can be told
  // from the name in the second.
  data::Table types(*db, QStringLiteral("conditn"));
  data::Record five = *types.first(QStringLiteral("cd_code = ?"), {QStringLiteral("5")});
  five.setValue(QStringLiteral("cd_desc"), QStringLiteral("อัตราใหม่ตามมติคณะกรรมการ"));
  types.update(five);
  for (Mode mode : {Mode::Conditions, Mode::Deferments}) {
    SCOPED_TRACE(int(mode));
    open<ConditionEntryScreen>(mode);
    auto* list = qobject_cast<QComboBox*>(w("cboTypes"));
    // This local and rows below hide the fixture helpers of the same names inside the loop.
    auto* grid = qobject_cast<QTableView*>(list->view());
    ASSERT_TRUE(grid) << "the list drops down as a grid";
    const QAbstractItemModel* rows = grid->model();
    ASSERT_EQ(rows->columnCount(), 3);
    // The lookup goes by the item's data, which holds the code, so the test does not depend on the
    // order of the types.
    const int at = list->findData(QStringLiteral("5"));
    ASSERT_GE(at, 0);
    const auto cell = [&](int column) { return rows->index(at, column).data().toString(); };
    EXPECT_EQ(cell(0), QStringLiteral("5"));
    EXPECT_EQ(cell(1), five.text(QStringLiteral("cd_name")));
    EXPECT_EQ(cell(2), QStringLiteral("อัตราใหม่ตามมติคณะกรรมการ"));
    for (int c = 0; c < 3; ++c)
      EXPECT_FALSE(grid->isColumnHidden(c)) << c;

    list->showPopup();
    EXPECT_TRUE(grid->isVisible());
    // The popup must be at least as wide as the three columns together; a popup no wider than the
    // box could cut off the description.
    EXPECT_GE(grid->window()->width(), grid->horizontalHeader()->length()) << "every column shows";
    list->hidePopup();
    clerk::choose(list, QStringLiteral("5"));
    EXPECT_EQ(list->currentText(), QStringLiteral("5"));
    EXPECT_EQ(text("txtTypes"), QStringLiteral("5"));
    // With several columns in the model, the name box must take column 1 alone and neither the
    // code nor the description.
    EXPECT_EQ(text("txtConditn"), five.text(QStringLiteral("cd_name"))) << "the name box takes the name alone";
    screens.clear();
  }
}
