/*
 * Drives the contract screen through its controls in two modes: the working court screen, which
 * edits, rekeys the schedule and deletes, and the court display, which shows contracts without
 * storing. SetUp stores one court contract and one ordinary one. A test builds the screen, points
 * the inherited helpers at its controls, and then enters, leaves, sets and clicks as a clerk
 * would. Answers to questions are scripted before the click that raises them, and results are read
 * from the widgets, the prompter or the database.
 */
#include "../contracts/contract_screens_fixture.h"

#include "contracts/screens/contract_list.h"
#include "maintenance/screens/contract_edit_screen.h"
#include "rekey_example.h"
#include "support/clerk.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using common::Answer;
using maintenance::ContractEditScreen;
using maintenance::HeaderMode;

// The court-order contract screen over one court contract of 10 January
// 2004 for 30,000.00 with an old schedule, and a contract that is not one.
class CourtScreenTest : public ContractScreenTest {
public:
  void SetUp() override {
    ContractScreenTest::SetUp();
    // The value 1 in stu is what puts a contract in the court list; the second contract has 0 and
    // stays out. The trnf_date is today because cancelling is refused once its month is over, and
    // the deletion test runs on the machine's date.
    court = insert("loan_rec", {{"rid", QStringLiteral("123404701/00001")}, {"mdate", QDate(2004, 1, 10)},
                                {"pv_code", QStringLiteral("1234")}, {"mindex", key}, {"rentno", QStringLiteral("00001")},
                                {"projcode", QStringLiteral("00259")}, {"projname", QStringLiteral("โครงการทดสอบ")},
                                {"rentdate", QDate(2004, 1, 10)}, {"loandate", QDate(2004, 1, 10)},
                                {"principle", money("30000.00")}, {"stu", qint64(1)}, {"ref_id", oldKey},
                                {"trnf_date", QDate::currentDate()}});
    insert("loan_rec", {{"rid", QStringLiteral("123404701/00002")}, {"mindex", QStringLiteral("other")},
                        {"rentno", QStringLiteral("00002")}, {"stu", qint64(0)}});
    // Two instalments of 15,000.00 make up the 30,000.00 principal, stored alike in the three
    // schedule tables.
    for (qint64 item : {1, 2})
      for (const char* table : {"loan_dus", "loan_due", "loan_duc"})
        insert(table, {{"rid", QStringLiteral("123404701/00001")}, {"mindex", key}, {"item", item},
                       {"payrec", money("15000.00")}});
    // The receipt belongs to the old contract, which ref_id points to, so it shows up among the
    // old contract's receipts without being one of the court contract's own.
    insert("loan_rcp", {{"mindex", oldKey}, {"rcpno", QStringLiteral("R1")}, {"date", QDate(2003, 5, 1)}});
  }
  // The helpers reach the widgets through controls and fieldSets, so both must be set after the
  // screen is built and before the first click. Row 0 is the court contract, the one row listed at
  // the start.
  void open(maintenance::CourtCardRuns runs = {}) {
    screen = std::make_unique<ContractEditScreen>(*context, HeaderMode::Court, std::move(runs));
    controls = [this](const QString& n) { return screen->control(n); };
    fieldSets = {&screen->fields(), &screen->entryFields()};
    screen->loadContract(0);
  }
  // Entering the three boxes makes the screen propose the next item, due date and amount. The
  // proposals are recorded before the amount is typed over, since they would be lost afterwards.
  void keyInstalment(const char* amount) {
    enter("txtitem");
    enter("txtDuedate");
    enter("txtPayrec");
    proposals << QStringLiteral("%1 %2 %3").arg(value("txtitem").toLongLong())
                     .arg(value("txtDuedate").toDate().toString(Qt::ISODate), value("txtPayrec").value<common::Decimal>().toString());
    set("txtPayrec", money(amount));
    click("cmdAddgrid");
  }
  QList<data::Record> stored(const char* table) { return select(table, key, "_rowno"); }

  const QString key = QStringLiteral("12340025900001/2547");
  const QString oldKey = QStringLiteral("12340025900009/2540");
  qint64 court = 0;
  QStringList proposals;
  std::unique_ptr<ContractEditScreen> screen;
};

// The proposals follow from the contract: the first due date is a year after 10 January 2004,
// later ones a year apart, and the amount is what is still unscheduled. After two instalments of
// 10,000.00, 10,000.00 of the 30,000.00 is left.
TEST_F(CourtScreenTest, ARekeyedScheduleReplacesTheOldOneWithDistinctCalendarItems) {
  open();
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rec_ed1"));
  EXPECT_EQ(screen->table().size(), 1);
  click("cmdedit");
  // One answer serves the whole run: the deletion is the one thing asked about, while adding
  // instalments and storing ask nothing.
  prompter.script(Answer::Yes);
  click("cmdDelgrid");
  for (int i = 0; i < 3; ++i)
    keyInstalment("10000.00");
  EXPECT_EQ(proposals, (QStringList{QStringLiteral("1 2005-01-10 30000.00"), QStringLiteral("2 2006-01-10 20000.00"),
                                    QStringLiteral("3 2007-01-10 10000.00")}));
  // The third instalment uses up the principal, so nothing more can be added, and the schedule may
  // now be stored.
  EXPECT_FALSE(enabled("cmdAddgrid"));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w("txtitem")) == nullptr || !w("txtitem")->hasFocus());
  ASSERT_TRUE(enabled("cmdadd"));
  click("cmdadd");
  ASSERT_EQ(prompter.texts().size(), 1);
  EXPECT_TRUE(prompter.texts()[0].startsWith(QStringLiteral("ยืนยันการลบDUE นี้\nจะลบ loan_due "))) << messages().toStdString();

  // A set drops repeats, so calendar rows that shared a key would bring the count below six.
  QSet<QString> keys;
  EXPECT_EQ(calendarLines(stored("loan_duc"), keys), YearlyExampleCalendar);
  EXPECT_EQ(keys.size(), 6);
  // Three rows, not five: the two old instalments must be gone once the new schedule is stored.
  EXPECT_EQ(stored("loan_dus").size(), 3);
  EXPECT_EQ(stored("loan_due").size(), 3);
}

TEST_F(CourtScreenTest, CancelBringsTheDeletedScheduleBackAndTheDeleteButtonsWorkOnlyInsideEdit) {
  open();
  // Outside edit mode the button must do nothing, not even ask. Without a scripted answer, a
  // question here would show up in the prompter's texts.
  click("cmdDelgrid");
  EXPECT_TRUE(prompter.texts().isEmpty());
  click("cmdedit");
  // Two answers are scripted, for deleting the schedule and for the Cancel that throws the work
  // away.
  prompter.script({Answer::Yes, Answer::Yes});
  click("cmdDelgrid");
  keyInstalment("30000.00");
  click("cmdCancel");
  // Both sides are checked: the table still has its two rows, and the edit lists them again
  // without the newly keyed instalment.
  EXPECT_EQ(stored("loan_dus").size(), 2);
  EXPECT_EQ(screen->edit().dus().size(), 2);
  EXPECT_FALSE(screen->edit().hasPendingChanges());
}

TEST_F(CourtScreenTest, TheRecordDateMovesTheThreeDatesOnlyWhenItChanges) {
  open();
  click("cmdedit");
  set("txtRentdate", QDate(2004, 2, 1));
  // Leaving the record date unchanged must not overwrite the contract date of 1 February that was
  // just set by hand.
  leave("txtmdate");
  EXPECT_EQ(value("txtRentdate").toDate(), QDate(2004, 2, 1));
  set("txtmdate", QDate(2004, 3, 5));
  // Once the record date really changes, to 5 March, it replaces the other three dates, including
  // the one set by hand.
  leave("txtmdate");
  for (const char* name : {"txtRentdate", "txtTrnf_date", "txtLoandate"})
    EXPECT_EQ(value(name).toDate(), QDate(2004, 3, 5)) << name;
  // Entering this box must not put another date in place of the one just copied.
  enter("txtTrnf_date");
  EXPECT_EQ(value("txtTrnf_date").toDate(), QDate(2004, 3, 5));
  set("txtBcapital", money("25000.00"));
  // Leaving the court capital copies it into the principal, so 25,000.00 takes the place of the
  // stored 30,000.00.
  leave("txtBcapital");
  EXPECT_EQ(value("txtPrinciple").value<common::Decimal>(), baht("25000.00"));
}

TEST_F(CourtScreenTest, AChangedContractLeavesTheCourtList) {
  open();
  click("cmdedit");
  set("opt1", QStringLiteral("2"));
  set("Opt2", true);
  click("cmdadd");
  EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  // The contract is read by record number straight from the table, because with stu at 2 the court
  // list no longer holds it. The other contract has stu 0, so the list ends up empty.
  const data::Record r = data::Table(*db, QStringLiteral("loan_rec")).byRowno(court).value();
  EXPECT_EQ(r.integer(QStringLiteral("stu")), 2);
  EXPECT_EQ(r.text(QStringLiteral("pstu")), QStringLiteral("1"));
  EXPECT_EQ(screen->table().size(), 0);
}

TEST_F(CourtScreenTest, DeletingMarksTheContractWithItsRowsAndTheHiddenCardsGetTheirKeys) {
  QStringList runs;
  maintenance::CourtCardRuns cards;
  cards.oldContractCard = [&runs](ui::ScreenContext&, const QString& k, const QDate& until) {
    runs << QStringLiteral("old ") + k + QLatin1Char(' ') + until.toString(Qt::ISODate);
  };
  cards.courtCard = [&runs](ui::ScreenContext&, const QString& k) { runs << QStringLiteral("court ") + k; };
  open(cards);
  // The buttons are hidden from the clerk but still work when clicked by name.
  EXPECT_FALSE(w("Command1")->isVisibleTo(screen.get()));
  click("Command1");
  click("cmdProcess");
  EXPECT_EQ(runs, (QStringList{QStringLiteral("old ") + oldKey + QLatin1Char(' ') + QDate::currentDate().toString(Qt::ISODate),
                               QStringLiteral("court ") + key}));
  EXPECT_EQ(screen->findChild<QAbstractItemView*>(QStringLiteral("Grid7"))->model()->rowCount(), 1);

  prompter.script(Answer::Yes);
  click("cmdDelete");
  EXPECT_TRUE(messages().startsWith(QStringLiteral("ยืนยันการลบข้อมูล\nจะลบ loan_rec "))) << messages().toStdString();
  // Deleting takes the header row and its instalments out of the key's live rows, and the screen
  // clears the contract it was showing.
  EXPECT_EQ(rows("loan_rec", key), 0);
  EXPECT_EQ(rows("loan_dus", key), 0);
  EXPECT_TRUE(text("txtRid").isEmpty());
}

TEST_F(CourtScreenTest, TheCourtTwinShowsTheContractAndStoresNothing) {
  screen = std::make_unique<ContractEditScreen>(*context, HeaderMode::CourtDisplay);
  controls = [this](const QString& n) { return screen->control(n); };
  fieldSets = {&screen->fields(), &screen->entryFields()};
  screen->loadContract(0);
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rec_ed1_sh"));
  EXPECT_EQ(text("txtRef_id"), oldKey);
  // With no cmdadd at all the display has no button to store with. The delete button does exist
  // but is kept hidden, so it is tested for visibility and not for absence.
  EXPECT_EQ(w("cmdadd"), nullptr);
  EXPECT_FALSE(w("cmdDelete")->isVisibleTo(screen.get()));
  EXPECT_TRUE(enabled("opt1"));
  EXPECT_TRUE(enabled("cmdExit")) << "a contract shown is no work to lose";
  EXPECT_TRUE(enabled("cmdCancel"));
}

TEST_F(CourtScreenTest, TheCourtTwinLooksUpTheOldContractAndListsTheContractsConditions) {
  data::Table profiles(*db, QStringLiteral("profile"));
  // The office name is written before the screen is built, because the window title has to contain
  // it.
  data::Record profile = *profiles.first();
  profile.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานทดสอบ"));
  profiles.update(profile);
  // Two kinds of condition row share the contract's key; the grid must show the loan_cnd row and
  // leave out the loan_cnn one, hence a row count of 1.
  insert("loan_cnd", {{"rid", QStringLiteral("C1")}, {"mindex", key}, {"cmdno", QStringLiteral("คำสั่ง 1")}});
  insert("loan_cnn", {{"rid", QStringLiteral("N1")}, {"mindex", key}});
  data::Table contracts(*db, QStringLiteral("loan_rec"));
  // This contract is outside the court list, so finding it through the old-contract box proves
  // that the lookup goes beyond the rows shown.
  data::Record ordinary = *contracts.first(QStringLiteral("rentno = ?"), {QStringLiteral("00002")});
  ordinary.setValue(QStringLiteral("firstname"), QStringLiteral("เดิมชัย"));
  ordinary.setValue(QStringLiteral("principle"), money("12000.00"));
  contracts.update(ordinary);
  screen = std::make_unique<ContractEditScreen>(*context, HeaderMode::CourtDisplay);
  controls = [this](const QString& n) { return screen->control(n); };
  fieldSets = {&screen->fields(), &screen->entryFields()};
  // The screen is shown for real, since a child widget of a hidden window reports itself as not
  // visible and the checks at the end would pass for the wrong reason.
  screen->show();
  EXPECT_TRUE(screen->windowTitle().startsWith(QStringLiteral("สํญญาเงินกู้")));
  EXPECT_TRUE(screen->windowTitle().contains(QStringLiteral("สำนักงานทดสอบ")));
  EXPECT_TRUE(screen->windowTitle().contains(QStringLiteral("วันที่เครื่อง")));

  auto* conditions = screen->findChild<QTableView*>(QStringLiteral("Grid5"));
  screen->loadContract(0);
  ASSERT_EQ(conditions->model()->rowCount(), 1);
  EXPECT_EQ(conditions->model()->index(0, 4).data().toString(), QStringLiteral("คำสั่ง 1"));
  EXPECT_EQ(conditions->model()->headerData(11, Qt::Horizontal).toString(), QStringLiteral("รหัสบันทึก"));
  auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("pgfRows"));
  EXPECT_EQ(tabs->tabText(tabs->indexOf(conditions)), QStringLiteral("loan_cnd (CND)"));

  // The old-contract box takes the old contract's number and shows its borrower and loan.
  auto* old = qobject_cast<QLineEdit*>(w("txtRef_id"));
  EXPECT_FALSE(old->isReadOnly());
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("lblRef_id"))->text().remove(QLatin1Char(':')).trimmed(),
            QStringLiteral("สัญญาเดิม"));
  // The box already holds the stored old key, so it is emptied first; typed characters would
  // otherwise join it.
  old->clear();
  QTest::keyClicks(old, QStringLiteral("00002"));
  // The lookup runs on leaving the box. Name and principal come from the old contract while the
  // rid stays that of the court contract, and the list grows to two rows with the old contract as
  // the current one.
  leave("txtRef_id");
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("เดิมชัย"));
  EXPECT_EQ(value("txtPrinciple").value<common::Decimal>(), baht("12000.00"));
  EXPECT_EQ(text("txtRid"), QStringLiteral("123404701/00001"));
  EXPECT_EQ(screen->table().size(), 2);
  EXPECT_EQ(screen->table().row(screen->list()->currentRow()).text(QStringLiteral("rentno")), QStringLiteral("00002"));

  old->clear();
  QTest::keyClicks(old, QStringLiteral("99999"));
  // Makes sure the box took all five digits, so that the message below is about an unknown number
  // and not a shortened one.
  ASSERT_EQ(old->text(), QStringLiteral("99999"));
  prompter.script(Answer::Ok);
  leave("txtRef_id");
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("สัญญาเลขที่นี้ไม่มีในระบบ  กรุณาป้อนใหม่")});
  // A failed lookup leaves no row current, so the list does not go on pointing at the contract
  // found before.
  EXPECT_EQ(screen->list()->currentRow(), -1);

  // Loading the ordinary contract lists the court-order contracts again and hides the old-contract box.
  int ordinaryRow = -1;
  // The row is searched for by contract number, because its position in the widened list is not
  // what is being tested.
  for (int i = 0; i < screen->table().size(); ++i)
    if (screen->table().row(i).text(QStringLiteral("rentno")) == QStringLiteral("00002"))
      ordinaryRow = i;
  screen->loadContract(ordinaryRow);
  EXPECT_EQ(screen->table().size(), 1);
  EXPECT_FALSE(w("txtRef_id")->isVisible());
  EXPECT_FALSE(w("opt1")->isVisible());
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w("txtRef_id"))->isReadOnly());
}

TEST_F(CourtScreenTest, TheCourtTwinOpensInKeyOrderAndKeepsExitShutWhileAContractIsShown) {
  // A second court-order contract: last by record number, first by contract key.
  insert("loan_rec", {{"rid", QStringLiteral("123404701/00003")}, {"pv_code", QStringLiteral("1234")},
                      {"mindex", QStringLiteral("12340025900000/2547")}, {"rentno", QStringLiteral("00003")},
                      {"stu", qint64(1)}, {"finish_flag", true}});
  screen = std::make_unique<ContractEditScreen>(*context, HeaderMode::CourtDisplay);
  controls = [this](const QString& n) { return screen->control(n); };
  fieldSets = {&screen->fields(), &screen->entryFields()};
  screen->show();
  contracts::ContractList* list = screen->list();
  // The list's current row is used as an index into the screen's table, and the key is read afresh
  // at each call, so the same helper serves before and after Cancel.
  const auto currentKey = [this, list] { return screen->table().row(list->currentRow()).text(QStringLiteral("mindex")); };
  EXPECT_EQ(currentKey(), QStringLiteral("12340025900000/2547"));
  // The court contract was stored first but is displayed second, as its key ending in 1 before the
  // slash follows the one ending in 0.
  EXPECT_EQ(list->model()->index(1, 1).data().toString(), QStringLiteral("123404701/00001"));
  // While browsing, Exit is open, and Cancel is visible but disabled until a contract is picked.
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_TRUE(w("cmdCancel")->isVisibleTo(screen.get()));
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_FALSE(enabled("ck1"));

  // The clerk picks the court contract in the list: a picked row is no
  // work to lose, so Exit stays beside Cancel.
  int courtRow = -1;
  for (int i = 0; i < screen->table().size(); ++i)
    if (screen->table().row(i).text(QStringLiteral("mindex")) == key)
      courtRow = i;
  // The click goes to the middle of a real cell, so the contract is loaded through the list's own
  // mouse handling and not by a direct call.
  const QModelIndex picked = list->cell(courtRow, 2);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(picked).center());
  ASSERT_EQ(text("txtRid"), QStringLiteral("123404701/00001"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_TRUE(enabled("cmdCancel"));
  EXPECT_TRUE(enabled("ck1"));

  // Cancel asks nothing, there being nothing to lose: back to browsing, on
  // the last contract, the header as it was.
  click("cmdCancel");
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_FALSE(enabled("cmdCancel"));
  // Cancel keeps the picked contract current instead of jumping back to the first key, and the
  // header still shows it.
  EXPECT_EQ(currentKey(), key);
  EXPECT_EQ(text("txtRid"), QStringLiteral("123404701/00001"));

  // With a contract shown, Exit closes the screen at once.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->cell(list->currentRow(), 2)).center());
  // The contract had to be picked again, since Cancel had returned the screen to browsing and Exit
  // is to be tried with one shown.
  ASSERT_TRUE(enabled("cmdExit"));
  click("cmdExit");
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
  EXPECT_FALSE(screen->isVisible());
}

// The court display has only what showing a court contract needs: the
// working screen's receipt lists, the old contract's amounts, the
// court-interest option, the boxes of the postal code, the secondary
// project, the purpose and the borrower type, the instalment entry with its
// buttons and the hidden card buttons are not there at all.
TEST_F(CourtScreenTest, TheCourtTwinLeavesOutWhatOnlyTheWorkingScreenHas) {
  // The same names are first looked up on the working screen, where each must exist. A misspelt
  // name therefore fails there instead of passing as absent from the display.
  const QStringList absent{"Grid4",      "Grid7",       "txt_mindex", "txt_rentdate", "txt_capital",   "txt_int",
                           "txt_charge", "Opt2",        "txtPostal",  "txtProjcode1", "txtProjname1",  "txtObj_code",
                           "txtObj_name", "cboObj",     "txtCus_code", "txtCus_name", "cboCus",        "txtitem",
                           "txtDuedate", "txtPayrec",   "txtRtotal_paid", "cmdAddgrid", "cmdDelgrid", "cmdDelgrid1",
                           "Command1",   "cmdProcess",  "Command2"};
  open();
  for (const QString& name : absent)
    EXPECT_NE(screen->control(name), nullptr) << "the working screen has " << name.toStdString();

  screen = std::make_unique<ContractEditScreen>(*context, HeaderMode::CourtDisplay);
  controls = [this](const QString& n) { return screen->control(n); };
  // The entry fields are left out here because the display has no instalment boxes for the helpers
  // to reach.
  fieldSets = {&screen->fields()};
  screen->resize(1366, 768);
  clerk::sitAt(screen.get());
  contracts::ContractList* list = screen->list();
  clerk::clickRow(list, 0, 2);
  ASSERT_EQ(text("txtRid"), QStringLiteral("123404701/00001")) << "the clerk's click loads the court contract";
  for (const QString& name : absent) {
    EXPECT_EQ(screen->control(name), nullptr) << name.toStdString();
    // The label is checked as well as the box, so that no caption is left standing without its
    // field.
    EXPECT_EQ(screen->fields().label(name), nullptr) << name.toStdString();
  }
  // What stays: the old-contract box with its label, the court amounts, the hints out of sight.
  EXPECT_TRUE(w("txtRef_id")->isVisible());
  EXPECT_TRUE(w("txtBcapital")->isVisible());
  for (const char* hint : {"lblJ1", "lblJ8"})
    EXPECT_FALSE(w(hint)->isVisible()) << hint;
  auto* due = screen->findChild<QTableView*>(QStringLiteral("Grid2"));
  EXPECT_TRUE(due->isColumnHidden(0)) << "the contractual schedule shows no deletion mark";
  auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("pgfRows"));
  // The titles are compared as a whole list, so an extra page, a missing one or a changed order
  // fails the test.
  QStringList pages;
  for (int i = 0; i < tabs->count(); ++i)
    pages << tabs->tabText(i);
  EXPECT_EQ(pages, (QStringList{QStringLiteral("งวดชำระตามสัญญา (DUE)"), QStringLiteral("งวดชำระจริงและปรับโครงสร้างหนี้ (DUS)"),
                                QStringLiteral("งวดชำระจริงและปรับโครงสร้างหนี้ (DUC)"), QStringLiteral("loan_cnd (CND)")}));
}
