/*
 * Drives the schedule condition screens through their widgets and then compares the tables with
 * what stood there before. One screen class serves several variants, chosen by name, and the
 * helpers reach boxes, buttons and grids by object name. A test typically opens a variant, picks a
 * condition, changes boxes and clicks. An answer is scripted in the shared prompter before the
 * click that raises the question, and prompter.texts() then tells what was asked. Loops that open
 * a screen per case reset the prompter and clear the screens after each round, while rows stored
 * in the tables stay.
 */
#include "condition_screens_fixture.h"

#include "conditions/screens/account_code_window.h"
#include "conditions/screens/schedule_condition_screen.h"
#include "data/transaction.h"
#include "support/test_database.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSet>

using conditions::ScheduleConditionScreen;
using conditions::ScheduleVariant;

namespace {

const ScheduleVariant& variant(const char* name) {
  for (const ScheduleVariant& v : conditions::scheduleVariants())
    if (v.name == QLatin1String(name))
      return v;
  throw std::invalid_argument(name);
}

// These texts are compared word for word with what the prompter recorded. This one says the number
// is already stored; the next two ask for a number and for a due date.
const QString NumberStored = QStringLiteral("รหัสนี้มีในระบบแล้ว");
const QString MissingCode = QStringLiteral("รหัสไม่ได้ป้อน กรุณาป้อนรหัส");
const QString NoDueDate = QStringLiteral("วันที่ชำระไม่ได้ป้อน กรุณาป้อนวันที่ชำระ");
// Asks whether to change the data: Yes writes this screen's text, No leaves the other clerk's.
const QString ChangedByOther = QStringLiteral("คุณต้องการเปลี่ยนข้อมูลหรือไม่");

} // namespace

// Contract 00001/2567 with two conditions, three schedule rows and two
// calendar rows; contract 00002/2567 with one condition and one schedule row.
class ScheduleScreenTest : public ConditionScreenTest {
protected:
  void SetUp() override {
    ConditionScreenTest::SetUp();
    addCondition("12346701/00001", "00001/2567", "คส.1", 1);
    addCondition("12346701/00002", "00001/2567", "คส.2", 2);
    addCondition("12346701/00003", "00002/2567", "คส.9", 1);
    for (int item : {1, 2, 3})
      conditiontest::insertRow(*db, "loan_dus", scheduleKeys("00001/2567", item));
    conditiontest::insertRow(*db, "loan_dus", scheduleKeys("00002/2567", 1));
    for (int item : {1, 2})
      conditiontest::insertRow(*db, "loan_duc", scheduleKeys("00001/2567", item) + conditiontest::Values{
                                                    {"stu", QStringLiteral("7")}, {"rate", QStringLiteral("5")}});
  }

  // Writes straight to loan_cnd without a screen. item fills both item and cmd_item, and tps_ is
  // always 3, so a test can tell what a save copies (tps_) from what it resets (item).
  void addCondition(const char* rid, const char* rentno, const char* cmdno, int item) {
    conditiontest::insertRow(*db, "loan_cnd",
                             {{"rid", QString::fromLatin1(rid)},          {"mdate", QDate(2024, 1, 15)},
                              {"pv_code", QStringLiteral("1234")},          {"mindex", conditiontest::keyOf(rentno)},
                              {"prentno", QStringLiteral("1234") + QString::fromLatin1(rentno)},
                              {"rentno", QString::fromLatin1(rentno)},      {"projcode", QStringLiteral("P0001")},
                              {"projname", QStringLiteral("โครงการทดสอบ")}, {"cmdno", QString::fromUtf8(cmdno)},
                              {"startdate", QDate(2024, 2, 1)},             {"types", QStringLiteral("2")},
                              {"tps", 1},                                   {"tps_", 3},
                              {"rate", QStringLiteral("3")},                {"item", item},
                              {"cmd_item", item}});
  }
  // The rows of a contract share its rid and key and differ by item and due date: item 1 falls due
  // on 1 March 2025, item 3 on 1 March 2027.
  static conditiontest::Values scheduleKeys(const char* rentno, int item) {
    return {{"rid", QStringLiteral("R") + QString::fromLatin1(rentno)},
            {"mdate", QDate(2024, 1, 15)},
            {"pv_code", QStringLiteral("1234")},
            {"mindex", conditiontest::keyOf(rentno)},
            {"rentno", QString::fromLatin1(rentno)},
            {"projcode", QStringLiteral("P0001")},
            {"projname", QStringLiteral("โครงการทดสอบ")},
            {"item", item},
            {"duedate", QDate(2024 + item, 3, 1)}};
  }

  ScheduleConditionScreen* openScreen(const char* name, bool otherClerk = false) {
    return open<ScheduleConditionScreen>(variant(name), otherClerk);
  }
  QStringList everyTable() {
    return snapshot({QStringLiteral("loan_cnd"), QStringLiteral("loan_cnn"), QStringLiteral("loan_rec"),
                     QStringLiteral("loan_dus"), QStringLiteral("loan_duc")});
  }
  // Finds the row by the number in column 0, because row positions depend on the order and on the
  // part of the table loaded. The result is null for a condition that isn't in the grid, so rid
  // has to be one that is shown.
  QTableWidgetItem* cell(const char* rid, int column) {
    QTableWidget* g = grid("Grid1");
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->item(r, 0)->text() == QString::fromLatin1(rid))
        return g->item(r, column);
    return nullptr;
  }
  void pressF2(const char* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(w(box), &press);
  }
  // isHidden() looks at the widget's own hiding, not at its window's, so the answer holds even
  // while the screen isn't displayed. A name with no widget counts as not shown.
  bool shown(const char* name) const { return w(name) && !w(name)->isHidden(); }
  static QString key1() { return conditiontest::keyOf("00001/2567"); }
};

// The number is checked before the first name: with both blank just MissingCode appears. A leading
// blank counts as no number, so " ABC" is refused in the same way.
TEST_F(ScheduleScreenTest, TheSaveAppendsANewConditionOnlyUnderANewNumber) {
  const struct {
    const char* name;
    const char* screen;
    const char* rid; // null: the loaded condition's own number stays
    bool blankFirstName;
    QString message;
    bool withTime;
  } cases[] = {
      {"the loaded condition's own number", "f_loan_cnd_dus", nullptr, false, NumberStored, false},
      {"number and first name blank", "f_loan_cnd_dus", "", true, MissingCode, false},
      {"a number beginning with a blank", "f_loan_cnd_dus", " ABC", false, MissingCode, false},
      {"a new number on the schedule screen", "f_loan_cnd_dus", "12346712/00009", false, {}, false},
      {"a new number on the calendar screen", "f_loan_cnd_duc", "12346712/00010", false, {}, false},
      {"a new number on the account-code screen", "f_loan_cnd_ed1", "12346712/00011", false, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = everyTable();
    const qint64 conditionsBefore = rows("loan_cnd");
    ScheduleConditionScreen* screen = openScreen(c.screen);
    pick("12346701/00002");
    // A variant without lookupOnLoad keeps cmdAdd off after a pick, so here the way to the save
    // goes through cmdedit and then leaving txtmdate.
    if (!screen->variant().lookupOnLoad) {
      EXPECT_FALSE(enabled("cmdAdd")) << "only Edit leads to the save";
      click("cmdedit");
      leave("txtmdate");
    }
    // A null rid leaves the picked number in the box, while "" blanks it; the two lead to
    // different messages.
    if (c.rid)
      set("txtRid", QString::fromLatin1(c.rid));
    if (c.blankFirstName)
      set("txtFirstname", QString());
    set("txtCmdno", QStringLiteral("คส.ใหม่"));
    // One second of slack, in case a stored time loses its fraction: with a start at 10:00:05.3, a
    // stamp kept as 10:00:05 would otherwise count as earlier.
    const QDateTime from = QDateTime::currentDateTime().addSecs(-1);
    if (!c.message.isEmpty())
      prompter.script(Answer::Ok);
    click("cmdAdd");
    EXPECT_EQ(prompter.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    if (!c.message.isEmpty()) {
      EXPECT_EQ(prompter.asked().last().title,
                c.message == NumberStored ? QStringLiteral("รายการตรวจสอบ") : QStringLiteral("การตรวจสอบ"));
      EXPECT_EQ(everyTable(), before) << "a refused save stores nothing";
      EXPECT_TRUE(enabled("cmdAdd")) << "nothing is shown as saved";
    } else {
      const auto r = stored("loan_cnd", QString::fromLatin1(c.rid));
      ASSERT_TRUE(r);
      EXPECT_EQ(rows("loan_cnd"), conditionsBefore + 1);
      EXPECT_FALSE(stored("loan_cnn", QString::fromLatin1(c.rid))) << "no twin: the conversion copies it";
      // The picked condition has item and cmd_item 2, so the zeros show that these weren't copied,
      // while tps_ below is.
      EXPECT_EQ(r->integer(QStringLiteral("item")), 0) << "whatever the counters show";
      EXPECT_EQ(r->integer(QStringLiteral("cmd_item")), 0);
      EXPECT_TRUE(r->value(QStringLiteral("rate_c")).value<common::Decimal>().isZero());
      EXPECT_EQ(r->text(QStringLiteral("cmdno")), QStringLiteral("คส.ใหม่"));
      EXPECT_EQ(r->text(QStringLiteral("types")), QStringLiteral("2"));
      EXPECT_EQ(r->integer(QStringLiteral("tps_")), 3) << "the loaded condition's action code";
      EXPECT_EQ(r->text(QStringLiteral("mindex")), key1());
      EXPECT_EQ(r->text(QStringLiteral("prentno")), QStringLiteral("123400001/2567"));
      EXPECT_EQ(r->text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
      const QDateTime stamp = r->value(QStringLiteral("date_e")).toDateTime();
      // The account-code variant stamps the moment of the save; the two others stamp the date
      // alone, at midnight.
      if (c.withTime)
        EXPECT_TRUE(stamp >= from && stamp <= QDateTime::currentDateTime()) << stamp.toString().toStdString();
      else
        EXPECT_EQ(stamp, QDateTime(QDate::currentDate(), QTime(0, 0)));
      EXPECT_EQ(stored("loan_cnd", QStringLiteral("12346701/00002"))->text(QStringLiteral("cmdno")), QStringLiteral("คส.2"))
          << "the loaded condition stays";
      EXPECT_FALSE(enabled("cmdAdd"));
      EXPECT_TRUE(enabled("cmdExit"));
    }
    // Both are reset: leftover texts would break the exact comparison in the next case, and each
    // case has to start on a freshly opened screen.
    prompter = support::ScriptedPrompter();
    screens.clear();
  }
}

TEST_F(ScheduleScreenTest, RowsAddedDuringAnEditWaitForTheSaveAndGoWithCancel) {
  const qint64 calendarRows = rows("loan_duc", key1());
  auto* screen = openScreen("f_loan_cnd_dus");
  pick("12346701/00002");
  click("cmdedit");
  prompter.script(Answer::Ok);
  click("cmdAddgrid");
  EXPECT_EQ(prompter.texts(), QStringList{NoDueDate}) << "a row without a due date is refused";
  EXPECT_EQ(grid("Grid2")->rowCount(), 3) << "the picked contract's rows";

  set("txtDuedate", QDate(2024, 11, 15));
  set("txtPayrec", money("1500"));
  click("cmdAddgrid");
  click("Mycommandbuttom5");
  click("Mycommandbuttom6");
  EXPECT_EQ(grid("Grid2")->rowCount(), 4);
  EXPECT_EQ(grid("Grid3")->rowCount(), 4);
  EXPECT_EQ(rows("loan_duc", key1()), calendarRows) << "inside an edit the calendar rows wait for the save";
  EXPECT_TRUE(screen->hasPendingChanges()) << "closing the window now asks first";
  // Cleared before Cancel, so the empty texts() further down also shows that Cancel dropped the
  // rows without asking.
  prompter = support::ScriptedPrompter();
  click("cmdCancel");
  EXPECT_EQ(grid("Grid2")->rowCount(), 3);
  EXPECT_FALSE(screen->hasPendingChanges());

  pick("12346701/00002");
  set("txtRid", QStringLiteral("12346712/00009"));
  click("cmdAdd");
  EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  ASSERT_TRUE(stored("loan_cnd", QStringLiteral("12346712/00009")));
  EXPECT_EQ(rows("loan_dus", key1()), 3) << "the cancelled rows stay out of a later save";
  EXPECT_EQ(rows("loan_duc", key1()), calendarRows);

  // Outside an edit a calendar row is stored at once, a schedule row at the next save.
  click("Mycommandbuttom5");
  EXPECT_EQ(rows("loan_duc", key1()), calendarRows + 1);
  click("cmdAddgrid");
  EXPECT_EQ(rows("loan_dus", key1()), 3);
  // Picking a condition of the same contract again must not drop the pending schedule row, which
  // the save below has to write.
  pick("12346701/00002");
  set("txtRid", QStringLiteral("12346712/00010"));
  click("cmdAdd");
  const QList<data::Record> schedule = select("loan_dus", key1());
  ASSERT_EQ(schedule.size(), 4);
  EXPECT_EQ(schedule.last().integer(QStringLiteral("item")), 4);
  EXPECT_EQ(schedule.last().text(QStringLiteral("rid_it")), QStringLiteral("R00001/256704"));
  // Nothing set the due date box again after the Cancel, so this also shows that its value lasts
  // through the Cancel, the next pick and a save.
  EXPECT_EQ(schedule.last().date(QStringLiteral("duedate")), QDate(2024, 11, 15));
  const QList<data::Record> calendar = select("loan_duc", key1());
  EXPECT_EQ(calendar.last().integer(QStringLiteral("item")), 3);
  EXPECT_EQ(calendar.last().text(QStringLiteral("stu")), QStringLiteral("7"));
}

// Both rounds change the same stored condition, and the second starts from what the first left
// there. The texts therefore differ per case; otherwise a value kept from the first round could
// pass for the second's.
TEST_F(ScheduleScreenTest, AConditionAnotherClerkChangedMeetsTheQuestion) {
  const struct {
    Answer answer;
    const char* mine;
    const char* theirs;
    const char* kept;
  } cases[] = {{Answer::Yes, "คส.A1", "คส.B1", "คส.A1"}, {Answer::No, "คส.A2", "คส.B2", "คส.B2"}};
  int serial = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kept);
    openScreen("f_loan_cnd_dus");
    pick("12346701/00002");
    EXPECT_FALSE(cell("12346701/00001", 6)->flags() & Qt::ItemIsEditable) << "the grid opens only with Edit";
    click("cmdedit");
    ASSERT_TRUE(cell("12346701/00001", 6)->flags() & Qt::ItemIsEditable);
    // The change is made in the row of 00001 while 00002 is loaded, so a single save carries both
    // a changed row and a new one.
    cell("12346701/00001", 6)->setText(QString::fromUtf8(c.mine));

    // A second connection plays the other clerk. It writes after the screen has read the row and
    // before the save, so the screen holds the old version when it saves; done before the screen
    // opened, the change would simply be loaded and no question asked.
    auto other = data::Database::open(settings);
    data::Table theirs(*other, QStringLiteral("loan_cnd"));
    data::Record row = *theirs.first(QStringLiteral("rid = ?"), {QStringLiteral("12346701/00001")});
    row.setValue(QStringLiteral("cmdno"), QString::fromUtf8(c.theirs));
    theirs.update(row);

    const QString rid = QStringLiteral("12346712/000%1").arg(serial++);
    set("txtRid", rid);
    leave("txtmdate");
    prompter.script(c.answer);
    click("cmdAdd");
    EXPECT_EQ(prompter.texts(), QStringList{ChangedByOther});
    EXPECT_EQ(stored("loan_cnd", QStringLiteral("12346701/00001"))->text(QStringLiteral("cmdno")),
              QString::fromUtf8(c.kept));
    EXPECT_TRUE(stored("loan_cnd", rid)) << "the new condition is stored either way";
    prompter = support::ScriptedPrompter();
    screens.clear();
  }
}

TEST_F(ScheduleScreenTest, TheContractLookUpNeverLeavesAnotherContractBehind) {
  openScreen("f_loan_cnd_dus");
  pick("12346701/00002");
  EXPECT_EQ(text("txtMindex"), key1());

  type("txtRentno", QStringLiteral("00002"));
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00002/2567")) << "the stored number, not the typed start";
  EXPECT_EQ(text("txtMindex"), conditiontest::keyOf("00002/2567"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));

  // An empty number is passed over: no message, and the key of the contract shown before stays.
  type("txtRentno", QString());
  EXPECT_TRUE(prompter.texts().isEmpty()) << "an empty number looks nothing up";
  EXPECT_EQ(text("txtMindex"), conditiontest::keyOf("00002/2567"));

  prompter.script(Answer::Ok);
  type("txtRentno", QStringLiteral("99999"));
  EXPECT_EQ(prompter.texts(), QStringList{conditions::NotStored});
  // A failed look-up has to blank these boxes. If the old key stayed in txtMindex, a save could
  // put the new condition under the previous contract.
  for (const char* box : {"txtMindex", "txtPrentno", "txtFirstname", "txtFarmer"})
    EXPECT_TRUE(text(box).isEmpty()) << box;

  prompter.script(Answer::Ok);
  set("txtRid", QStringLiteral("12346712/00009"));
  click("cmdAdd");
  // last(), because the prompter still holds the look-up's message. The text asks for the farmer's
  // name: the box blanked by the failed look-up is what now stops the save.
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ"));
  EXPECT_FALSE(stored("loan_cnd", QStringLiteral("12346712/00009")));

  EXPECT_FALSE(enabled("cmdFind")) << "a loaded condition turns Find off until Cancel";
  click("cmdCancel");
  set("txtRentno", QStringLiteral("77777"));
  prompter.script(Answer::Ok);
  click("cmdFind");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("ค้นหาเลขสัญญาไม่พบ"));
  EXPECT_EQ(prompter.asked().last().title, QStringLiteral("ใส่รหัสใหม่"));
  EXPECT_TRUE(text("txtRentno").isEmpty());

  set("txtRentno", QStringLiteral("00002"));
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00003"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));
}

TEST_F(ScheduleScreenTest, AnEditOfAnotherOfficesContractIsRefused) {
  // The contract belongs to office 9999 while addCondition files its condition under 1234, so the
  // condition can be picked although its contract is out of reach.
  conditiontest::storeLoan(*db, "00003/2567", today, {{"pv_code", QStringLiteral("9999")}});
  addCondition("12346701/00004", "00003/2567", "คส.7", 1);
  openScreen("f_loan_cnd_duc");
  pick("12346701/00004");
  EXPECT_TRUE(text("txtFirstname").isEmpty()) << "another office's contract is not shown";
  prompter.script(Answer::Ok);
  click("cmdedit");
  EXPECT_EQ(prompter.texts(), QStringList{conditions::NotStored});
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_TRUE(readOnly("txtRentno"));
}

TEST_F(ScheduleScreenTest, TheAccountCodeScreenStartsFromALoadedCondition) {
  auto* screen = openScreen("f_loan_cnd_ed1");
  EXPECT_FALSE(enabled("cmdFind"));
  EXPECT_TRUE(readOnly("txtRentno"));
  // The windows are looked up as children of the screen, and the earlier one stays, so the count
  // grows from 1 to 2 and back() is the one opened last.
  const auto windows = [screen] { return screen->findChildren<conditions::AccountCodeWindow*>(); };
  click("cmdfindglacc");
  ASSERT_EQ(windows().size(), 1) << "the window opens before any condition is loaded";
  EXPECT_EQ(windows().front()->windowTitle(), QStringLiteral("รหัสบัญชี"));

  pick("12346701/00002");
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_TRUE(readOnly("cboTypes"));
  EXPECT_EQ(text("txtTypes"), QStringLiteral("2"));
  // The loaded contract number can be read through a free function, without the screen object, and
  // the window opened next shows the same number in txtPmindex.
  EXPECT_EQ(conditions::accountContractNumber(), QStringLiteral("00001/2567"));
  click("cmdfindglacc");
  ASSERT_EQ(windows().size(), 2);
  EXPECT_EQ(windows().back()->findChild<QLineEdit*>(QStringLiteral("txtPmindex"))->text(), QStringLiteral("00001/2567"));
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00002")) << "the window changes nothing on the screen";

  click("Mycommandbuttom4");
  EXPECT_TRUE(shown("lstDue"));
  EXPECT_FALSE(shown("lstDus"));
  click("Mycommandbuttom3");
  EXPECT_TRUE(shown("lstDus"));
  EXPECT_FALSE(shown("lstDue"));

  pressF2("txtCmdno");
  EXPECT_EQ(text("txtCmdno"), QStringLiteral("คส.2บริษัท"));

  click("cmdedit");
  EXPECT_FALSE(readOnly("txtRentno"));
  enter("txtRentno");
  EXPECT_TRUE(shown("lstLoan_rec")) << "the open contracts to choose from";
  // The signal is emitted directly, so no mouse position is needed; row 1 is the second contract,
  // 00002/2567.
  emit grid("lstLoan_rec")->cellClicked(1, 0);
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00002/2567"));
  // Choosing from the list fills in the number; leaving the box then runs the look-up that brings
  // the farmer's and the project's names.
  leave("txtRentno");
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("โครงการหลักทดสอบ"));
}

TEST_F(ScheduleScreenTest, TheDisplayScreensWriteNothingWhateverIsTypedOrPressed) {
  int saves = 0;
  // The hook lives across both screens, so a single save on either spoils the zero expected at the
  // end. saves is declared first because the lambda holds a reference to it.
  support::AtSaveStep counting(data::SaveStep::BeforeLock, [&saves] { ++saves; }, true);
  for (const char* name : {"f_loan_cnd_duc_sh", "f_loan_cnd_dus_sh"}) {
    SCOPED_TRACE(name);
    const QStringList before = everyTable();
    auto* screen = openScreen(name);
    for (const char* absent : {"cmdAdd", "cmdedit", "cmdAddgrid", "Mycommandbuttom5", "Mycommandbuttom6", "cmdprin"})
      EXPECT_FALSE(shown(absent)) << absent;
    EXPECT_EQ(shown("Label20"), screen->variant().addLabels);

    pick("12346701/00002");
    EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
    for (const char* box : {"txtRid", "txtCmdno", "txtStartdate", "txtRate2", "txtMcapital"})
      EXPECT_FALSE(readOnly(box)) << box;
    EXPECT_TRUE(readOnly("txtmdate"));
    set("txtRid", QStringLiteral("12346712/00099"));
    type("txtCmdno", QStringLiteral("เปลี่ยน"));
    pressF2("txtCmdno");
    type("txtMcapital", money("999"));
    set("cboTypes", QStringLiteral("Q"));
    leave("cboTypes");
    if (screen->variant().find) {
      click("cmdCancel");
      type("txtRentno", QStringLiteral("00002"));
      click("cmdFind");
      EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00003"));
    }
    for (const char* g : {"Grid1", "Grid2", "Grid3"}) {
      EXPECT_EQ(grid(g)->editTriggers(), QAbstractItemView::NoEditTriggers) << g;
      for (int r = 0; r < grid(g)->rowCount(); ++r)
        for (int c = 0; c < grid(g)->columnCount(); ++c)
          EXPECT_FALSE(grid(g)->item(r, c)->flags() & Qt::ItemIsEditable) << g;
    }
    // Presses whatever else is visible and enabled. Exit is left out because it closes the screen,
    // and gets its own click at the end.
    for (QPushButton* b : screen->findChildren<QPushButton*>())
      if (!b->isHidden() && b->isEnabled() && b->objectName() != QLatin1String("cmdExit"))
        b->click();
    // A display screen holds nothing to lose: Exit closes it at once.
    click("cmdExit");
    EXPECT_EQ(prompter.texts(), QStringList());
    EXPECT_FALSE(screen->hasPendingChanges());
    EXPECT_EQ(db->transactionDepth(), 0);
    // The screen is cleared before the tables are compared, so a write made on closing would be
    // caught too.
    screens.clear();
    EXPECT_EQ(everyTable(), before);
    prompter = support::ScriptedPrompter();
  }
  EXPECT_EQ(saves, 0) << "no save ran, so no transaction was opened";
}

TEST_F(ScheduleScreenTest, TheCalendarGridShowsItsDatesInTheLongFormAndTheScheduleDayMonthYear) {
  openScreen("f_loan_cnd_dus");
  emit grid("Grid1")->cellClicked(0, 0);
  QTableWidget* calendar = grid("Grid3");
  QTableWidget* schedule = grid("Grid2");
  ASSERT_GT(calendar->rowCount(), 0);
  // Columns 2 and 6: the record date and the due date.
  EXPECT_EQ(calendar->item(0, 1)->text(), QStringLiteral("15 มกราคม 2567"));
  // The years shown are Buddhist, 543 ahead: the record date 15 January 2024 reads 2567, and item
  // 1's due date 1 March 2025 reads 2568.
  EXPECT_EQ(calendar->item(0, 5)->text(), QStringLiteral("1 มีนาคม 2568"));
  bool dayMonthYear = false;
  for (int c = 0; c < schedule->columnCount(); ++c)
    if (schedule->item(0, c) && schedule->item(0, c)->text() == QStringLiteral("15/01/2567"))
      dayMonthYear = true;
  EXPECT_TRUE(dayMonthYear);
}

TEST_F(ScheduleScreenTest, TheGridsReadAWindowOfConditionsAndThePickedContractsRows) {
  {
    // 450 conditions more, of contracts whose keys sort after the two of the fixture.
    data::Transaction t(*db);
    // One transaction spans all 450 inserts. The numbers run from 10000/2567 to 10449/2567 and so
    // sort after 00002/2567.
    for (int i = 0; i < 450; ++i) {
      const QByteArray rentno = QStringLiteral("1%1/2567").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
      addCondition(QStringLiteral("12346702/%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1().constData(),
                   rentno.constData(), "คส.8", 1);
    }
    t.commit();
  }
  auto* screen = openScreen("f_loan_cnd_dus");
  screen->resize(1366, 768);
  screen->show();
  // Scrolling and rowAt() depend on real sizes, so the window is given a fixed size and the
  // waiting layout events are run first.
  QCoreApplication::processEvents();
  QTableWidget* conditions = grid("Grid1");
  // With 3 + 450 = 453 conditions, the first window holds the sorted rows 253 to 452, counted from
  // 0, so its first row is 12346702/00250.
  ASSERT_EQ(conditions->rowCount(), 200) << "the last 200 of 453, in contract-key order";
  EXPECT_EQ(conditions->item(conditions->currentRow(), 0)->text(), QStringLiteral("12346702/00449"));
  EXPECT_EQ(grid("Grid2")->rowCount(), 0) << "no contract picked, no schedule read";
  EXPECT_EQ(grid("Grid3")->rowCount(), 0);

  const QString firstShown = conditions->item(0, 0)->text();
  // Reaching the top puts rows 53 to 252 in front, which moves the old first row to index 200
  // while the view stays on it. The next scroll finds just 53 rows left: 400 + 53 = 453.
  conditions->scrollToTop();
  ASSERT_EQ(conditions->rowCount(), 400) << "at the top the 200 before come in";
  EXPECT_EQ(conditions->item(200, 0)->text(), firstShown);
  EXPECT_EQ(conditions->rowAt(0), 200) << "the row at the top stays there";
  conditions->scrollToTop();
  ASSERT_EQ(conditions->rowCount(), 453);
  EXPECT_EQ(conditions->item(0, 0)->text(), QStringLiteral("12346701/00001"));
  EXPECT_EQ(conditions->item(452, 0)->text(), QStringLiteral("12346702/00449"));

  set("txtRentno", QStringLiteral("00002"));
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("12346701/00003"));
  EXPECT_EQ(conditions->rowCount(), 200) << "the window around the condition found, in contract-number order";
  EXPECT_EQ(conditions->item(conditions->currentRow(), 0)->text(), QStringLiteral("12346701/00003"));
  const auto keysShown = [this](const char* name) {
    QSet<QString> keys;
    // Column 4 holds the contract number; the set reduces the rows to the contracts they belong
    // to.
    for (int r = 0; r < grid(name)->rowCount(); ++r)
      keys.insert(grid(name)->item(r, 4)->text());
    return keys;
  };
  EXPECT_EQ(grid("Grid2")->rowCount(), 1);
  EXPECT_EQ(keysShown("Grid2"), QSet<QString>{QStringLiteral("00002/2567")});
  EXPECT_EQ(grid("Grid3")->rowCount(), 0) << "that contract has no calendar rows";

  // A contract looked up by its number brings its rows, and a row added next follows them.
  type("txtRentno", QStringLiteral("00001"));
  EXPECT_EQ(keysShown("Grid2"), QSet<QString>{QStringLiteral("00001/2567")});
  EXPECT_EQ(grid("Grid3")->rowCount(), 2);
  click("cmdedit");
  set("txtDuedate", QDate(2024, 11, 15));
  set("txtPayrec", money("1500"));
  click("cmdAddgrid");
  EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
  ASSERT_EQ(grid("Grid2")->rowCount(), 4);
  const int added = screen->schedule().size() - 1;
  EXPECT_EQ(screen->schedule().row(added).text(QStringLiteral("mindex")), key1());
  EXPECT_EQ(screen->schedule().row(added).integer(QStringLiteral("item")), 4);

  // With that row pending, another contract's rows join it instead of replacing it.
  type("txtRentno", QStringLiteral("00002"));
  // The 4 rows with the pending one, plus the 1 of contract 00002/2567. Replacing the buffer here
  // would lose a row that hasn't been saved yet.
  EXPECT_EQ(grid("Grid2")->rowCount(), 5);
  EXPECT_EQ(keysShown("Grid2"), (QSet<QString>{QStringLiteral("00001/2567"), QStringLiteral("00002/2567")}));
  // The index from before the look-up is reused, so the joining rows have to come after the
  // pending one.
  EXPECT_TRUE(screen->schedule().isChanged(added));
}
