/*
 * Works the contract edit screen as a clerk would and compares the boxes, the buttons and the
 * stored rows. SetUp stores one member and three contracts; each test then opens the screen in
 * edit or display mode, loads a contract and acts on it. Prompts are answered from a script that
 * has to be filled before the click that raises them. Screen state and stored state are checked
 * apart, since most tests are about what may or may not pass from one to the other.
 */
#include "../contracts/contract_screens_fixture.h"

#include "contracts/screens/contract_list.h"
#include "maintenance/screens/contract_edit_screen.h"
#include "support/clerk.h"
#include "ui/controls/controls.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QLineEdit>

using maintenance::ContractEditScreen;
using maintenance::HeaderMode;

// The contract edit screen on an office whose budget year is 2541 (loan
// dates from 1 October 1997 to 30 September 1998 can be edited).
class ContractEditScreenTest : public ContractScreenTest {
public:
  void SetUp() override {
    ContractScreenTest::SetUp();
    // The two plots have different values, 1 and 2, so a test can tell which one was copied.
    insert("loan_cus", {{"farmer", QStringLiteral("3100100100011")}, {"firstname", QStringLiteral("มานี")},
                        {"lmoo1", QStringLiteral("1")}, {"lmoo2", QStringLiteral("2")}});
    // 00001 lies inside the budget year, while the loan date of 00002 is the day before it begins.
    // By contract date the order is 00002, 00001, 00003, which differs from the stored order.
    storeContract("123404101/00001", "00001", QDate(1998, 1, 15), QDate(1998, 1, 10));
    storeContract("123404101/00002", "00002", QDate(1997, 9, 30), QDate(1997, 9, 1));
    storeContract("123404101/00003", "00003", QDate(1998, 2, 1), QDate(1998, 3, 1));
  }
  void open(HeaderMode mode = HeaderMode::Edit) {
    screen = std::make_unique<ContractEditScreen>(*context, mode);
    // The fixture's helpers reach the boxes through these two members. The lambda looks up the
    // current screen at each call, but fieldSets holds a pointer into this very screen, so it has
    // to be set anew whenever a screen is made.
    controls = [this](const QString& n) { return screen->control(n); };
    fieldSets = {&screen->fields()};
  }
  void storeContract(const char* rid, const char* rentno, const QDate& loandate, const QDate& rentdate) {
    // For 00001 the key is 1234002500001. It ties the contract to its rows in the other tables and
    // is what stored() searches by.
    const QString key = QStringLiteral("12340025%1").arg(QString::fromLatin1(rentno));
    insert("loan_rec", {{"rid", QString::fromLatin1(rid)},
                        {"mdate", rentdate},
                        {"pv_code", QStringLiteral("1234")},
                        {"mindex", key},
                        {"rentno", QString::fromLatin1(rentno)},
                        {"projcode", QStringLiteral("00259")},
                        {"projname", QStringLiteral("โครงการทดสอบ")},
                        {"firstname", QStringLiteral("สมชาย")},
                        {"loandate", loandate},
                        {"rentdate", rentdate},
                        {"trnf_date", QDate::currentDate()}});
    // One row in each of the three schedules gives the row lists something to click and the cancel
    // tests something to count.
    for (const char* table : {"loan_dus", "loan_due", "loan_duc"})
      insert(table, {{"rid", QString::fromLatin1(rid)}, {"mindex", key}, {"item", qint64(1)}});
  }
  // Gives the row in the screen's table, which is not the row in the list: the list is sorted by
  // contract date. Returns -1 when the contract is not there.
  int rowOf(const char* rid) {
    for (int i = 0; i < screen->table().size(); ++i)
      if (screen->table().row(i).text(QStringLiteral("rid")) == QString::fromLatin1(rid))
        return i;
    return -1;
  }
  void load(const char* rid) { screen->loadContract(rowOf(rid)); }
  // Reads the contract from the database again, so unsaved text on the screen cannot pass for a
  // stored value. The contract must exist, as value() is taken unchecked.
  data::Record stored(const char* rentno) {
    return data::Table(*db, QStringLiteral("loan_rec"))
        .first(QStringLiteral("mindex = ?"), {QStringLiteral("12340025%1").arg(QString::fromLatin1(rentno))})
        .value();
  }

  std::unique_ptr<ContractEditScreen> screen;
};

TEST_F(ContractEditScreenTest, OpensWithNoContractAndOffersOnlyExitAndTheFinds) {
  open();
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rec_ed0"));
  EXPECT_TRUE(text("txtRid").isEmpty());
  for (const char* name : {"cmdedit", "cmdadd", "cmdDelete", "cmdCancel"})
    EXPECT_FALSE(enabled(name)) << name;
  for (const char* name : {"cmdExit", "cmdFind", "Mycommandbuttom1"})
    EXPECT_TRUE(enabled(name)) << name;
  // The list already stands on the newest contract, yet its row is not loaded: the number box is
  // still empty.
  EXPECT_EQ(screen->table().row(screen->list()->currentRow()).text(QStringLiteral("rid")), QStringLiteral("123404101/00003"));
}

// The list shows the contracts by contract date and opens at the newest:
// the clerk who clicks the middle one, edits and types there stores on that
// contract alone.
TEST_F(ContractEditScreenTest, TheListRunsByContractDateAndWhatIsTypedOnAPickedRowIsStoredOnIt) {
  open();
  clerk::sitAt(screen.get());
  contracts::ContractList* list = screen->list();
  ASSERT_EQ(list->model()->rowCount(), 3);
  EXPECT_EQ(list->currentIndex().row(), 2);
  const auto widget = [this](const char* name) { return screen->control(QString::fromLatin1(name)); };
  const char* byDate[] = {"123404101/00002", "123404101/00001", "123404101/00003"};
  for (int row = 0; row < 3; ++row) {
    // A real click on each row in turn proves that the list row is translated to the right table
    // row. List row 0 is 00002, for instance, which is the second one stored.
    clerk::clickRow(list, row, 1);
    EXPECT_EQ(text("txtRid"), QString::fromLatin1(byDate[row])) << row;
  }
  // The middle row is neither the one the list opened on nor the last one clicked, so a save that
  // went to either of those would be caught below.
  clerk::clickRow(list, 1, 1);
  clerk::click(qobject_cast<QAbstractButton*>(widget("cmdedit")));
  ASSERT_TRUE(screen->editing());
  clerk::type(widget("edtRemarks"), QStringLiteral("ติดตามแล้ว"));
  clerk::click(qobject_cast<QAbstractButton*>(widget("cmdadd")));
  EXPECT_FALSE(screen->editing()) << messages().toStdString();
  EXPECT_EQ(stored("00001").text(QStringLiteral("remarks")), QStringLiteral("ติดตามแล้ว"));
  EXPECT_TRUE(stored("00003").text(QStringLiteral("remarks")).isEmpty());
  EXPECT_TRUE(stored("00002").text(QStringLiteral("remarks")).isEmpty());
}

TEST_F(ContractEditScreenTest, TheBudgetYearDecidesWhatALoadedContractOffers) {
  open();
  load("123404101/00001");
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  for (const char* name : {"cmdedit", "cmdadd", "cmdDelete", "cmdCancel"})
    EXPECT_TRUE(enabled(name)) << name;
  EXPECT_TRUE(enabled("cmdExit")) << "a loaded contract is no work to lose";
  // The loan date, 30 September 1997, is one day too early for budget year 2541, so changing and
  // deleting are closed; cancel stays open because it stores nothing.
  load("123404101/00002");
  for (const char* name : {"cmdedit", "cmdadd", "cmdDelete"})
    EXPECT_FALSE(enabled(name)) << name;
  EXPECT_TRUE(enabled("cmdCancel"));
}

TEST_F(ContractEditScreenTest, ConfirmWithoutEditStoresTheRemarksButNeverTheSearchText) {
  open();
  load("123404101/00001");
  set("txtRentno", QStringLiteral("9999"));
  set("edtRemarks", QStringLiteral("ติดตามแล้ว"));
  set("ck1", true);
  // Pressed without cmdedit. Outside an edit txtRentno is a search box, so 9999 must not become
  // the contract's number, while the remarks and the finished mark are stored.
  click("cmdadd");
  EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  const data::Record r = stored("00001");
  EXPECT_EQ(r.text(QStringLiteral("rentno")), QStringLiteral("00001"));
  EXPECT_EQ(r.text(QStringLiteral("remarks")), QStringLiteral("ติดตามแล้ว"));
  EXPECT_TRUE(r.logical(QStringLiteral("finish_flag")));
  EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
}

TEST_F(ContractEditScreenTest, AnEditStaysOnItsContractWhateverIsClickedOrSearched) {
  open();
  load("123404101/00001");
  click("cmdedit");
  ASSERT_TRUE(screen->editing());
  // Neither a load nor a search may change the contract while an edit is open, or the typed values
  // would end up on another one.
  load("123404101/00003");
  set("txtRentno", QStringLiteral("00003"));
  click("Mycommandbuttom1");
  EXPECT_EQ(text("txtRid"), QStringLiteral("123404101/00001"));
  set("txtFirstname", QStringLiteral("แก้แล้ว"));
  click("cmdadd");
  // During an edit the number box is data, so 00003 is stored as the new number. The contract is
  // still found under 00001, because stored() goes by mindex, which did not change.
  EXPECT_EQ(stored("00001").text(QStringLiteral("rentno")), QStringLiteral("00003"));
  EXPECT_EQ(stored("00003").text(QStringLiteral("firstname")), QStringLiteral("สมชาย"));
  EXPECT_FALSE(screen->editing());
}

TEST_F(ContractEditScreenTest, CancelAnsweredNoKeepsEditingAndYesDropsTheMarkedRows) {
  open();
  load("123404101/00001");
  click("cmdedit");
  // The row is marked in the edit's memory only; the table still holds it until a save.
  screen->edit().dus().markDeleted(0);
  prompter.script(common::Answer::No);
  click("cmdCancel");
  EXPECT_TRUE(screen->editing());
  EXPECT_TRUE(screen->edit().dus().isDeleted(0));
  prompter.script(common::Answer::Yes);
  click("cmdCancel");
  EXPECT_FALSE(screen->editing());
  // The row survives in the table and nothing is left pending, so a later save could not delete it
  // after all.
  EXPECT_EQ(rows("loan_dus", QStringLiteral("1234002500001")), 1);
  EXPECT_FALSE(screen->edit().hasPendingChanges());
}

TEST_F(ContractEditScreenTest, AFailedSaveSaysSoAndKeepsWhatWasTyped) {
  open();
  load("123404101/00001");
  click("cmdedit");
  set("txtmdate", QDate(1998, 1, 20));
  // Marks the contract behind the screen's back, as a second user would. The edit already holds
  // it, so only the save can notice.
  data::Table(*db, QStringLiteral("loan_rec")).mark(stored("00001").rowno());
  prompter.script(common::Answer::Ok);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.texts()[0], QStringLiteral("บันทึกข้อมูลไม่สำเร็จ สัญญานี้ถูกลบโดยผู้ใช้อื่นแล้ว"));
  // The edit stays open with the typed date, so the clerk loses nothing by the failure.
  EXPECT_TRUE(screen->editing());
  EXPECT_EQ(value("txtmdate").toDate(), QDate(1998, 1, 20));
}

TEST_F(ContractEditScreenTest, CancellingTheContractAsksThenMarksItCancelled) {
  open();
  load("123404101/00001");
  prompter.script(common::Answer::Yes);
  click("cmdDelete");
  EXPECT_EQ(messages(), QStringLiteral("ยืนยันการยกเลิกข้อมูล"));
  EXPECT_TRUE(stored("00001").logical(QStringLiteral("trnf_flag")));
  // Cancelling sets trnf_flag on the contract, which stays readable, but its schedule rows no
  // longer count.
  EXPECT_EQ(rows("loan_dus", QStringLiteral("1234002500001")), 0);
  // isVisibleTo is used because the screen itself was never shown; isVisible would be false for
  // each of its children.
  EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("lblTran"))->isVisibleTo(screen.get()));
  // The second press finds the flag set and only reports it, so the scripted answer is Ok and not
  // Yes.
  prompter.script(common::Answer::Ok);
  click("cmdDelete");
  EXPECT_TRUE(messages().endsWith(QStringLiteral("เลขสัญญานี้ ยกเลิกแล้ว")));
}

TEST_F(ContractEditScreenTest, TheTwinStoresNothing) {
  open(HeaderMode::Display);
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rec_ed_sh"));
  load("123404101/00001");
  // The two storing buttons do not exist here at all, whereas cmdDelete exists but is hidden.
  EXPECT_EQ(w("cmdadd"), nullptr);
  EXPECT_EQ(w("cmdedit"), nullptr);
  EXPECT_FALSE(w("cmdDelete")->isVisibleTo(screen.get()));
  EXPECT_FALSE(enabled("ck1"));
  EXPECT_TRUE(enabled("cmdExit"));
  // The arrows follow the stored order, not the list: the top is 00001 and the next one 00002. By
  // contract date 00002 would be the top, and 00003 would follow 00001.
  screen->findChild<ui::mynavtools*>(QStringLiteral("Mynavtools1"))->top();
  EXPECT_EQ(text("txtRid"), QStringLiteral("123404101/00001"));
  emit screen->findChild<ui::mynavtools*>(QStringLiteral("Mynavtools1"))->next();
  EXPECT_EQ(text("txtRid"), QStringLiteral("123404101/00002"));
  auto* search = qobject_cast<QLineEdit*>(w("EdtRentno"));
  search->setText(QStringLiteral("00003"));
  // setText does not raise textEdited, which Qt keeps for typing by the user, so the signal is
  // sent by hand.
  emit search->textEdited(search->text());
  EXPECT_EQ(screen->table().row(screen->list()->currentRow()).text(QStringLiteral("rentno")), QStringLiteral("00003"));
  // Searching moves only the list's current row; the boxes keep the contract loaded before.
  EXPECT_EQ(text("txtRid"), QStringLiteral("123404101/00002"));
}

TEST_F(ContractEditScreenTest, OnlyACompleteNationalIdCopiesTheMemberAndItsChosenPlot) {
  open();
  load("123404101/00001");
  click("cmdedit");
  set("txtFarmer", QStringLiteral("31001"));
  prompter.script(common::Answer::Ok);
  // The lookup runs on leaving the box. Five digits match no member, so a message appears and the
  // name stays as it was.
  leave("txtFarmer");
  EXPECT_EQ(messages(), QStringLiteral("ไม่มีประวัติในระบบ กรุณาตรวจสอบเลขบัตรให้ถูกต้อง"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  set("txtFarmer", QStringLiteral("3100100100011"));
  set("txtLstu", QStringLiteral("2"));
  leave("txtFarmer");
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("มานี"));
  // Plot number 2 in txtLstu selects lmoo2, whose value is 2; taking the first plot would give 1.
  EXPECT_EQ(text("txtLmoo"), QStringLiteral("2"));
}

TEST_F(ContractEditScreenTest, PassingThroughTheProjectPickerKeepsCodesUnlessTheProjectChanges) {
  insert("projitms", {{"pj_pv_code", QStringLiteral("1234")}, {"pj_code", QStringLiteral("00259")},
                      {"pj_name", QStringLiteral("โครงการทดสอบ")}, {"pj_pt_code", QStringLiteral("01")}});
  insert("projitms", {{"pj_pv_code", QStringLiteral("1234")}, {"pj_code", QStringLiteral("00300")},
                      {"pj_name", QStringLiteral("โครงการใหม่")}, {"pj_pt_code", QStringLiteral("09")}});
  open();
  load("123404101/00001");
  click("cmdedit");
  set("txtCode", QStringLiteral("05"));
  set("cboprojcode", QStringLiteral("00259"));
  // The project is the one already on the contract, so the typed 05 stays although the project's
  // own code is 01.
  leave("cboprojcode");
  EXPECT_EQ(text("txtCode"), QStringLiteral("05"));
  set("cboprojcode", QStringLiteral("00300"));
  // A different project does overwrite it: 05 becomes 09 and the name follows.
  leave("cboprojcode");
  EXPECT_EQ(text("txtCode"), QStringLiteral("09"));
  EXPECT_EQ(text("txtProjname"), QStringLiteral("โครงการใหม่"));
}

TEST_F(ContractEditScreenTest, AnItemClickInTheRowListsPutsAContractsIdentityBackIntoTheBoxes) {
  for (HeaderMode mode : {HeaderMode::Edit, HeaderMode::Display}) {
    SCOPED_TRACE(static_cast<int>(mode));
    open(mode);
    // Mouse clicks need real positions, so the screen has to be shown and the cell scrolled into
    // view before its rectangle is used.
    screen->show();
    contracts::ContractList* list = screen->list();
    const QModelIndex first = list->cell(rowOf("123404101/00001"), 1);
    list->scrollTo(first);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    ASSERT_EQ(text("txtRid"), QStringLiteral("123404101/00001"));
    set("txtRentno", QStringLiteral("99999"));
    set("txtFirstname", QStringLiteral("พิมพ์ทับ"));
    // The tab is switched first, because a view on a hidden page cannot be clicked. Column 1 is
    // the item column, the one that responds.
    const auto clickItem = [this](const char* grid, int row) {
      auto* view = screen->findChild<QTableView*>(QString::fromLatin1(grid));
      qobject_cast<QTabWidget*>(screen->findChild<QTabWidget*>(QStringLiteral("pgfRows")))->setCurrentWidget(view);
      const QModelIndex cell = view->model()->index(row, 1);
      view->scrollTo(cell);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    };
    // A click in a later column of the contractual schedule changes nothing.
    auto* due = screen->findChild<QTableView*>(QStringLiteral("Grid2"));
    qobject_cast<QTabWidget*>(screen->findChild<QTabWidget*>(QStringLiteral("pgfRows")))->setCurrentWidget(due);
    QTest::mouseClick(due->viewport(), Qt::LeftButton, {}, due->visualRect(due->model()->index(0, 3)).center());
    EXPECT_EQ(text("txtRentno"), QStringLiteral("99999"));
    clickItem("Grid2", 0);
    // The overtyped number and name are replaced by the contract's own, which shows that the click
    // reloads the identity.
    EXPECT_EQ(text("txtRentno"), QStringLiteral("00001"));
    EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
    EXPECT_EQ(screen->list()->model()->data(screen->list()->cell(rowOf("123404101/00001"), 1), Qt::BackgroundRole)
                  .value<QColor>(),
              QColor(200, 255, 200));

    // The current schedule puts its row's own record number, date and project into the boxes.
    clickItem("Grid3", 0);
    EXPECT_EQ(text("txtRid"), QStringLiteral("123404101/00001"));
    set("txtRid", QString());
    // The number box was emptied beforehand, so its value can only come from this click.
    clickItem("Grid6", 0);
    EXPECT_EQ(text("txtRid"), QStringLiteral("123404101/00001"));
    EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
    // Destroys this screen before the next mode opens its own; the fixture's pointer into it must
    // not be used until open() has renewed it.
    screen.reset();
  }
}
