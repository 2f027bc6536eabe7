/*
 * Drives a small record-entry screen through adding, editing, saving, cancelling, deleting and
 * leaving, and checks the stored rows, the boxes and the questions asked. The screen under test
 * supplies the hooks that the record cycle calls, with switches to make a delete or a save fail.
 * The fixture gives each test a fresh database with a few rows and a context made of the database,
 * the session and a scripted prompter. A test queues its answers before the step that asks, then
 * reads back what was asked. Stored results are read through a table object made for the purpose,
 * not from the screen's own rows.
 */
#include "common/messages.h"
#include "data/migrate.h"
#include "data/table.h"
#include "support/clerk.h"
#include "support/doubles.h"
#include "support/modal_watch.h"
#include "support/qt_printers.h"
#include "support/test_database.h"
#include "ui/fields/amount_edit.h"
#include "ui/fields/field_behaviour.h"
#include "ui/record/record_screen.h"
#include "ui/status_line.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using common::Answer;
using common::Decimal;
using data::Record;
using data::Table;
using ui::RecordState;
namespace msg = common::messages;

namespace {

// The schema is a function-local static, built on the first call, so the reference handed to
// screens, records, tables and buffers stays valid for the whole run.
const data::TableSchema& documents() {
  // A record number fills the 15 characters of rid exactly: the session's "1234", then "16912/",
  // then five digits, 4 + 6 + 5. A longer gcode in a test would no longer fit.
  static const data::TableSchema t{
      QStringLiteral("t_doc"),
      {data::text(QStringLiteral("rid"), 15), data::date(QStringLiteral("docdate")),
       data::text(QStringLiteral("cname"), 40), data::number(QStringLiteral("amount"), 12, 2),
       data::text(QStringLiteral("note"), 20)},
      {{QStringLiteral("rid"), {QStringLiteral("rid")}, true}}};
  return t;
}

// A small document screen, built from the record cycle as every entry
// screen is: a number, a date, a name, an amount and a read-only note.
class DocumentScreen : public ui::RecordScreen {
public:
  DocumentScreen(ui::ScreenContext& context, ui::CycleOptions options) : RecordScreen(context, documents(), options) {
    // The helpers below find the boxes by object name, so the control names declared here must
    // match the ones the tests pass as text.
    setObjectName(QStringLiteral("frm_test_doc"));
    // The closing true on txtNote keeps it read-only even while a record is added or edited. The
    // tests on focus and on another user's changes rely on a field that the clerk cannot type
    // into.
    declareFields({
        {QStringLiteral("txtRid"), QStringLiteral("เลขที่"), QStringLiteral("rid")},
        {QStringLiteral("txtDocdate"), QStringLiteral("วันที่"), QStringLiteral("docdate"), ui::FieldKind::Date},
        {QStringLiteral("txtCname"), QStringLiteral("ชื่อ"), QStringLiteral("cname")},
        {QStringLiteral("txtAmount"), QStringLiteral("จำนวนเงิน"), QStringLiteral("amount"), ui::FieldKind::Amount},
        {QStringLiteral("txtNote"), QStringLiteral("หมายเหตุ"), QStringLiteral("note"), ui::FieldKind::Text, {}, 0, true},
    });
    // The prefix comes from a function that reads the session when it is called. With gcode "1234"
    // it gives "123416912/", and with 00001 and 00002 stored under that prefix the proposal is
    // 123416912/00003.
    declareNumber({QStringLiteral("txtRid"), QStringLiteral("rid"), QStringLiteral("txtDocdate"),
                   [this] { return this->context().session.gcode + QStringLiteral("16912/"); }});
    // Rows are read in the order of rid, which is what lets the tests pick by position: pickRow(0)
    // is 00001 and pickRow(1) is 00002.
    loadRows({}, {}, QStringLiteral("rid"));
  }

  // Tests set these two between steps on an open screen, since the hooks below read them afresh at
  // each call.
  std::optional<QString> guard;   // the delete guard's reason, when set
  bool failDirectWrite = false;   // the directly written part of the save fails

protected:
  // A failure names the control along with the message, and the screen puts the focus on that
  // control. Returning nullopt lets the save go on.
  std::optional<ui::CheckFailure> check() override {
    const QString name = fields().text(QStringLiteral("txtCname"));
    // The name is not trimmed, so one made only of spaces is refused by its leading space, while
    // trailing spaces pass.
    if (name.isEmpty() || name.startsWith(QLatin1Char(' ')))
      return ui::CheckFailure{QStringLiteral("txtCname"), QStringLiteral("กรุณาป้อนชื่อ")};
    return std::nullopt;
  }
  // The row number is ignored: the same reason, or none, applies to whichever row is being
  // deleted. An empty optional lets the delete go through.
  std::optional<QString> deleteGuard(int) override { return guard; }
  // Throwing a DataError here stands for a fault in the middle of a save. The record must then not
  // be stored either, which the test sees by still counting two rows.
  void writeDirect() override {
    if (failDirectWrite)
      throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("ดิสก์เต็ม"));
  }
};

// Differs from its base only in drawing its number at save, so a test of both shows what that one
// setting changes when a proposal has been taken.
class DrawingDocumentScreen : public DocumentScreen {
public:
  explicit DrawingDocumentScreen(ui::ScreenContext& context) : DocumentScreen(context, {}) { drawNumberAtSave(); }
};

} // namespace

// The context is made from the database, the session and the prompter and is declared after them,
// so it is destroyed before them. Screens are locals of the test body and go earlier still.
class RecordCycleTest : public ::testing::Test {
protected:
  // The order matters: the table must exist before store() inserts into it, and gcode is set
  // before the context is built from the session.
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db, {documents()});
    session.gcode = QStringLiteral("1234");
    context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{*db, session, prompter});
    // Two rows with the numbers 1 and 2 make 00003 the next proposal throughout the tests. Date
    // and note are left unset.
    store(QStringLiteral("123416912/00001"), QStringLiteral("สมชาย"), "100.00");
    store(QStringLiteral("123416912/00002"), QStringLiteral("สมหญิง"), "200.00");
  }

  // Inserts straight into the table, past the screen's checks and numbering. Tests therefore also
  // use it for a record that another user stores while a screen is open.
  void store(const QString& rid, const QString& name, const char* amount) {
    Record r(documents());
    r.setValue(QStringLiteral("rid"), rid);
    r.setValue(QStringLiteral("cname"), name);
    // The amount goes from text to Decimal without passing through a floating-point number, so
    // "100.00" is stored exactly and can be compared with EXPECT_EQ.
    r.setValue(QStringLiteral("amount"), QVariant::fromValue(Decimal::fromString(QString::fromLatin1(amount))));
    Table(*db, documents()).insert(r);
  }

  // The screen is shown because the tests ask about visibility and focus. The caller owns it and
  // must let it go before the fixture's context, which a local variable does.
  std::unique_ptr<DocumentScreen> open(ui::CycleOptions options = {}) {
    auto s = std::make_unique<DocumentScreen>(*context, options);
    s->show();
    return s;
  }

  // Replaces the whole text at once and sends no key presses; QLineEdit::setText emits textChanged
  // but not textEdited. Tests about what counts as typing by the clerk use QTest::keyClicks
  // instead. A control name that no line edit bears gives a null pointer on the next line.
  static void type(ui::RecordScreen& s, const char* control, const QString& text) {
    auto* e = s.findChild<QLineEdit*>(QString::fromLatin1(control));
    e->setText(text);
  }
  // Hands the box a focus-out event without moving the real focus, so it works whether or not the
  // window is active. The Tab reason is part of the test: losing the keyboard to a message box is
  // not leaving.
  static void leave(ui::RecordScreen& s, const char* control) {
    // The clerk leaving the box by Tab.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(s.findChild<QLineEdit*>(QString::fromLatin1(control)), &out);
  }
  // Reads the table anew on each call, in the order of rid, so index 0 is 00001. Rows marked as
  // deleted are left out, which is how the delete test sees a row go although it is still in the
  // table.
  QStringList storedNames() {
    QStringList names;
    for (const Record& r : Table(*db, documents()).select({}, {}, QStringLiteral("rid")))
      names << r.text(QStringLiteral("cname"));
    return names;
  }

  support::TempInstallation installation;
  // Kept so that a test can open a second connection to the same database as another user.
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
  common::Session session;
  support::ScriptedPrompter prompter;
  std::unique_ptr<ui::ScreenContext> context;
};

TEST_F(RecordCycleTest, AddProposesTheNextNumberAndSavesTheRecord) {
  auto s = open();
  EXPECT_EQ(s->state(), RecordState::ReadOnly);
  EXPECT_TRUE(ui::isFieldReadOnly(s->fields().control(QStringLiteral("txtCname"))));

  s->addRecord();
  EXPECT_TRUE(s->addnewflg());
  EXPECT_EQ(s->fields().text(QStringLiteral("txtRid")), QStringLiteral("123416912/00003"));
  EXPECT_TRUE(s->findChild<QPushButton*>(QStringLiteral("cmdExit"))->isEnabled()) << "nothing typed yet";
  EXPECT_TRUE(s->findChild<QPushButton*>(QStringLiteral("cmdNewSave"))->isVisibleTo(s.get()));
  EXPECT_TRUE(ui::isFieldReadOnly(s->fields().control(QStringLiteral("txtNote")))) << "always read-only";

  // Leaving the box accepts the proposed number, and that fills the empty date with today.
  leave(*s, "txtRid");
  EXPECT_EQ(s->fields().value(QStringLiteral("txtDocdate")).toDate(), QDate::currentDate());
  type(*s, "txtCname", QStringLiteral("สมศรี"));
  type(*s, "txtAmount", QStringLiteral("1,234.50"));
  s->saveNew();

  // Nothing was scripted, and a plain save must ask nothing. If it did ask, the texts of the
  // questions appear in the failure.
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(',').toStdString();
  EXPECT_EQ(s->state(), RecordState::ReadOnly);
  const auto stored = Table(*db, documents()).first(QStringLiteral("rid = ?"), {QStringLiteral("123416912/00003")});
  // An assertion that ends the test, because the lines below dereference the optional.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->text(QStringLiteral("cname")), QStringLiteral("สมศรี"));
  // The separator typed in "1,234.50" is gone from the stored value, which equals 1234.50 exactly.
  EXPECT_EQ(stored->decimal(QStringLiteral("amount")), Decimal::fromString(u"1234.50"));
  EXPECT_EQ(stored->date(QStringLiteral("docdate")), QDate::currentDate());
}

// A screen that empties its boxes after Add, as the entry screens do when
// they ready a record: once it has, the proposal is back in its box, and a
// box the screen filled itself keeps what it holds.
TEST_F(RecordCycleTest, TheProposedNumberShowsAfterTheScreenReadiedItsBoxes) {
  auto s = open();
  s->addRecord();
  // Empties the proposal that addRecord() has just put into its box, as a screen readying its
  // boxes would.
  s->fields().clear();
  // Lets work that waits for the event loop run before the box is read; the proposal is only
  // promised once the screen has finished its own turn.
  QApplication::processEvents();
  EXPECT_EQ(s->fields().text(QStringLiteral("txtRid")), QStringLiteral("123416912/00003"));
  type(*s, "txtCname", QStringLiteral("สมศรี"));
  s->saveNew();
  EXPECT_TRUE(Table(*db, documents()).first(QStringLiteral("rid = ?"), {QStringLiteral("123416912/00003")}));

  s->addRecord();
  // With 00003 now stored the proposal would be 00004, so 00099 shows clearly whether the screen's
  // own value was overwritten.
  s->fields().setValue(QStringLiteral("txtRid"), QStringLiteral("123416912/00099"));
  QApplication::processEvents();
  EXPECT_EQ(s->fields().text(QStringLiteral("txtRid")), QStringLiteral("123416912/00099"));
}

// The screen's window says on its status line what was stored or removed,
// with the record's number.
TEST_F(RecordCycleTest, SaveAndDeleteSayWhatTheyDidOnTheStatusLine) {
  QMainWindow window;
  // Allocated with new because setCentralWidget() takes ownership; a unique_ptr here would delete
  // the screen twice.
  auto* s = new DocumentScreen(*context, ui::CycleOptions{});
  window.setCentralWidget(s); // the window owns it
  window.show();
  s->addRecord();
  leave(*s, "txtRid");
  type(*s, "txtCname", QStringLiteral("สมศรี"));
  s->saveNew();
  EXPECT_EQ(ui::statusText(s), QStringLiteral("บันทึกแล้ว เลขที่ 123416912/00003"));

  // The delete asks for confirmation, so its answer must be queued first. The save before it asks
  // nothing.
  prompter.script(Answer::Yes);
  s->deleteRecord();
  EXPECT_EQ(ui::statusText(s), QStringLiteral("ลบแล้ว t_doc 123416912/00003"));
}

TEST_F(RecordCycleTest, TypedNumberThatExistsAsksAndEachAnswerDoesItsPart) {
  auto s = open();
  s->addRecord();
  type(*s, "txtRid", QStringLiteral("123416912/00001"));
  // A date is put in first so that its disappearance after the answer No can be seen.
  s->fields().setValue(QStringLiteral("txtDocdate"), QDate(2026, 1, 5));
  // Answers are used in the order given: Yes for the first time the box is left, No for the
  // second.
  prompter.script({Answer::Yes, Answer::No});

  leave(*s, "txtRid");
  EXPECT_EQ(prompter.asked().last().text, msg::NumberTyped);
  EXPECT_EQ(prompter.asked().last().title, msg::NumberTypedTitle);
  EXPECT_EQ(prompter.asked().last().icon, common::Icon::Question);
  EXPECT_EQ(s->fields().text(QStringLiteral("txtRid")), QStringLiteral("123416912/00001")) << "Yes keeps the number to change";
  // QWidget::focusWidget() tells which child of this screen holds its focus, and needs no active
  // window, unlike QApplication::focusWidget().
  EXPECT_EQ(s->focusWidget(), s->fields().control(QStringLiteral("txtRid")));

  // Typed over with the same number, then left again.
  type(*s, "txtRid", QString());
  // The box was emptied just before because QLineEdit signals no change when it is given the text
  // it already holds, so the number would not be typed again.
  type(*s, "txtRid", QStringLiteral("123416912/00001"));
  leave(*s, "txtRid");
  EXPECT_TRUE(s->fields().text(QStringLiteral("txtRid")).isEmpty()) << "No empties the number";
  EXPECT_FALSE(s->fields().value(QStringLiteral("txtDocdate")).toDate().isValid()) << "and the date";
}

// The clerk types a number in use into the record-number box; a message
// box takes the keyboard before the clerk moves on, and the window has it
// back: the number is not checked. Tab checks it, once.
TEST_F(RecordCycleTest, ATypedNumberIsCheckedWhenTheClerkLeavesNotWhenAMessageTakesTheKeyboard) {
  auto s = open();
  clerk::sitAt(s.get());
  s->addRecord();
  auto* rid = s->findChild<QLineEdit*>(QStringLiteral("txtRid"));
  clerk::type(rid, QStringLiteral("123416912/00001"));
  {
    // The watch has to be in place before the message box opens, since information() blocks in its
    // own event loop until the box is closed. The braces end the watch before the test goes on.
    const support::ModalWatch answering([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // A real message box, not one that goes through the prompter, so it takes the keyboard for
    // real and adds nothing to prompter.asked().
    QMessageBox::information(s.get(), QStringLiteral("คำเตือน"), QStringLiteral("ข้อความ"));
  }
  clerk::sitAt(s.get());
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(',').toStdString();
  // The Tab below must start from the number box; with the focus elsewhere it would not test
  // leaving it.
  ASSERT_EQ(QApplication::focusWidget(), rid);

  prompter.script(Answer::Yes);
  clerk::tab(s.get());
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked().last().text, msg::NumberTyped);
}

TEST_F(RecordCycleTest, FailedCheckStopsWithItsMessageAndKeepsWhatWasTyped) {
  auto s = open();
  s->addRecord();
  // The leading space is what check() refuses. The amount is valid, so the test can see that a
  // good value survives a failure in another box.
  type(*s, "txtCname", QStringLiteral(" เว้นวรรคหน้า"));
  type(*s, "txtAmount", QStringLiteral("55.25"));
  prompter.script(Answer::Ok);
  s->saveNew();

  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("กรุณาป้อนชื่อ"));
  EXPECT_EQ(prompter.asked()[0].title, msg::CheckTitle);
  EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
  EXPECT_EQ(s->focusWidget(), s->fields().control(QStringLiteral("txtCname")));
  // Still adding after the refusal, so the clerk can correct the name and save the same entry.
  EXPECT_TRUE(s->addnewflg());
  EXPECT_EQ(s->fields().value(QStringLiteral("txtAmount")).value<Decimal>(), Decimal::fromString(u"55.25"));
  EXPECT_EQ(storedNames().size(), 2);
}

TEST_F(RecordCycleTest, NumberStoredMeanwhileIsRefusedAtSave) {
  auto s = open();
  s->addRecord();
  type(*s, "txtCname", QStringLiteral("สมศรี"));
  // Stored after addRecord() made its proposal, so the screen still shows 00003 as free and only
  // the save can find it taken.
  store(QStringLiteral("123416912/00003"), QStringLiteral("ผู้อื่น"), "1.00"); // another user took the proposal
  prompter.script(Answer::Ok);
  s->saveNew();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("รหัสนี้มีแล้ว"));
  EXPECT_EQ(prompter.asked()[0].title, msg::NumberTakenTitle);
  // The focus goes to the number, the box to change, and not to the name as after a failed check.
  EXPECT_EQ(s->focusWidget(), s->fields().control(QStringLiteral("txtRid")));
  EXPECT_TRUE(s->addnewflg());
}

// A screen that draws its numbers at save: a proposal another user stored
// meanwhile gives way to the next number; a number the clerk typed himself
// is still refused.
TEST_F(RecordCycleTest, ADrawingScreenSavesUnderTheNextNumberWhenItsProposalWasStoredMeanwhile) {
  DrawingDocumentScreen s(*context);
  s.show();
  s.addRecord();
  EXPECT_EQ(s.fields().text(QStringLiteral("txtRid")), QStringLiteral("123416912/00003"));
  type(s, "txtCname", QStringLiteral("สมศรี"));
  // The same collision as in the test before, but here the save moves on from 00003 to 00004 by
  // itself and asks nothing.
  store(QStringLiteral("123416912/00003"), QStringLiteral("ผู้อื่น"), "1.00");
  s.saveNew();
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(s.addnewflg());
  // The box must show the number the record was really stored under, not the proposal that was
  // lost.
  EXPECT_EQ(s.fields().text(QStringLiteral("txtRid")), QStringLiteral("123416912/00004"));
  EXPECT_EQ(Table(*db, documents()).first(QStringLiteral("rid = ?"), {QStringLiteral("123416912/00004")})->text(QStringLiteral("cname")),
            QStringLiteral("สมศรี"));

  s.addRecord();
  // 00009 is still free when the box is left, so leaving asks nothing. It is stored by the other
  // user only afterwards, which leaves the save as the one place that can refuse it.
  type(s, "txtRid", QStringLiteral("123416912/00009"));
  leave(s, "txtRid");
  type(s, "txtCname", QStringLiteral("สมพร"));
  store(QStringLiteral("123416912/00009"), QStringLiteral("ผู้อื่น"), "1.00");
  prompter.script(Answer::Ok);
  s.saveNew();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("รหัสนี้มีแล้ว"));
  EXPECT_TRUE(s.addnewflg());
}

TEST_F(RecordCycleTest, SaveThatCannotBeStoredSaysSoAndKeepsTheTypedValues) {
  auto s = open();
  // Makes writeDirect() throw, so the save fails although the typed values pass check().
  s->failDirectWrite = true;
  s->addRecord();
  type(*s, "txtCname", QStringLiteral("สมศรี"));
  prompter.script(Answer::Ok);
  s->saveNew();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.asked()[0].text.startsWith(msg::SaveFailed));
  // The message carries the text of the error thrown in writeDirect() after the general words, so
  // the clerk sees the cause.
  EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("ดิสก์เต็ม")));
  EXPECT_EQ(prompter.asked()[0].title, msg::CheckTitle);
  EXPECT_EQ(s->fields().text(QStringLiteral("txtCname")), QStringLiteral("สมศรี"));
  EXPECT_TRUE(s->addnewflg());
  EXPECT_EQ(storedNames().size(), 2);

  // Once the fault is gone the same entry saves, once.
  s->failDirectWrite = false;
  // No answer is queued, since this save should ask nothing. Comparing the whole list shows that
  // the failed attempt left no second copy behind.
  s->saveNew();
  EXPECT_EQ(storedNames(), (QStringList{QStringLiteral("สมชาย"), QStringLiteral("สมหญิง"), QStringLiteral("สมศรี")}));
}

// The office's PostgreSQL server (one of this test's own) stops while the
// clerk types and starts again: Save says the server cannot be reached and
// keeps the entry; the next Save stores it.
class RecordCycleServerRestartTest : public RecordCycleTest {
protected:
  // Replaces the base SetUp and does not call it: the database lies on the server started here.
  // Only one row is stored, so the proposal in this test is 00002.
  void SetUp() override {
    server.emplace();
    settings = server->settings();
    db = data::Database::open(settings);
    data::ensureSchema(*db, {documents()});
    session.gcode = QStringLiteral("1234");
    context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{*db, session, prompter});
    store(QStringLiteral("123416912/00001"), QStringLiteral("สมชาย"), "100.00");
  }
  // An optional, so the server starts in SetUp and not when the fixture is constructed.
  std::optional<support::OwnPostgresServer> server;
};

TEST_F(RecordCycleServerRestartTest, SaveWhileTheServerIsAwayKeepsTheEntryAndTheNextSaveStoresIt) {
  auto s = open();
  s->addRecord();
  leave(*s, "txtRid");
  type(*s, "txtCname", QStringLiteral("สมศรี"));
  type(*s, "txtAmount", QStringLiteral("1,234.50"));

  // Halted after the number was accepted and the boxes were filled, so the save is the step that
  // meets the lost connection.
  server->halt();
  prompter.script(Answer::Ok);
  s->saveNew();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text,
            msg::SaveFailed + QStringLiteral(" ติดต่อเครื่องแม่ข่ายฐานข้อมูลไม่ได้ กรุณาตรวจสอบเครือข่ายหรือเครื่องแม่ข่าย แล้วลองอีกครั้ง"));
  EXPECT_EQ(prompter.asked()[0].title, msg::CheckTitle);
  EXPECT_TRUE(s->addnewflg());
  EXPECT_EQ(s->fields().text(QStringLiteral("txtRid")), QStringLiteral("123416912/00002"));
  EXPECT_EQ(s->fields().text(QStringLiteral("txtCname")), QStringLiteral("สมศรี"));
  EXPECT_EQ(s->fields().value(QStringLiteral("txtAmount")).value<Decimal>(), Decimal::fromString(u"1234.50"));

  // The screen and the database object stay the same across the restart; nothing here reopens the
  // connection, so the save itself has to get through again.
  server->resume();
  s->saveNew();
  // The count is still 1: the second save asked nothing. The names below show the entry stored
  // exactly once.
  EXPECT_EQ(prompter.asked().size(), 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(s->addnewflg());
  EXPECT_EQ(storedNames(), (QStringList{QStringLiteral("สมชาย"), QStringLiteral("สมศรี")}));
}

TEST_F(RecordCycleTest, EditSavesTheShownRecord) {
  auto s = open();
  // Row 1 is 00002, which is also index 1 in storedNames(), since both follow rid.
  s->pickRow(1);
  s->editRecord();
  EXPECT_EQ(s->state(), RecordState::Editing);
  type(*s, "txtCname", QStringLiteral("สมหญิง ใหม่"));
  s->saveNew(); // the add-save does nothing outside adding
  EXPECT_EQ(storedNames()[1], QStringLiteral("สมหญิง"));
  s->saveEdit();
  EXPECT_EQ(storedNames()[1], QStringLiteral("สมหญิง ใหม่"));
  EXPECT_EQ(s->state(), RecordState::ReadOnly);
}

TEST_F(RecordCycleTest, EachCancelVariantDiscardsTheEntry) {
  // Each case gives the cancel kind, the answers it will use up, whether the typed name goes, and
  // the state left behind. Only the kind that asks takes an answer, and only No keeps the screen
  // editing.
  struct Case {
    const char* name;
    ui::CancelKind kind;
    QList<Answer> answers;
    bool discarded;
    RecordState after;
  } const cases[] = {
      {"asking, answered No", ui::CancelKind::Asking, {Answer::No}, false, RecordState::Editing},
      {"asking, answered Yes", ui::CancelKind::Asking, {Answer::Yes}, true, RecordState::ReadOnly},
      {"discarding", ui::CancelKind::Discarding, {}, true, RecordState::ReadOnly},
      {"reloading", ui::CancelKind::Reloading, {}, true, RecordState::ReadOnly},
  };
  // The cases share one database, which works because none of them may store anything; the last
  // check in the loop holds them to that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::CycleOptions options;
    options.cancel = c.kind;
    options.pending = ui::PendingFrom::EditPressed;
    auto s = open(options);
    s->pickRow(0);
    s->editRecord();
    type(*s, "txtCname", QStringLiteral("ยังไม่บันทึก"));
    for (Answer a : c.answers)
      prompter.script(a);
    s->cancelRecord();
    EXPECT_EQ(s->state(), c.after);
    // An answer left over would mean that a question was not asked, and it would also be taken by
    // the next case.
    EXPECT_EQ(prompter.remaining(), 0);
    if (c.discarded) {
      EXPECT_FALSE(s->hasPendingChanges());
      EXPECT_NE(s->fields().text(QStringLiteral("txtCname")), QStringLiteral("ยังไม่บันทึก"));
    } else {
      // After No the typed name is still in the box, so closing the screen at the end of the pass
      // asks again and needs its own answer.
      EXPECT_EQ(s->fields().text(QStringLiteral("txtCname")), QStringLiteral("ยังไม่บันทึก"));
      prompter.script(Answer::Yes); // the close box asks before dropping the typed name
    }
    s->close();
    EXPECT_EQ(storedNames()[0], QStringLiteral("สมชาย"));
  }
}

TEST_F(RecordCycleTest, CancelWhileAddingDiscardsAndReadiesTheNextRecord) {
  ui::CycleOptions options;
  options.cancel = ui::CancelKind::Asking;
  // With this option Cancel stays disabled on a new record until its number is accepted, here by
  // leaving the box with the proposal in it.
  options.pending = ui::PendingFrom::NumberAccepted;
  auto s = open(options);
  s->addRecord();
  EXPECT_FALSE(s->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled()) << "until a number is accepted";
  leave(*s, "txtRid");
  EXPECT_TRUE(s->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled());
  EXPECT_TRUE(s->hasPendingChanges());
  type(*s, "txtCname", QStringLiteral("ยกเลิก"));
  prompter.script(Answer::Yes);
  s->cancelRecord();
  EXPECT_EQ(prompter.asked().last().text, msg::CancelEntry);
  EXPECT_EQ(prompter.asked().last().title, msg::WarningTitle);
  EXPECT_TRUE(s->fields().text(QStringLiteral("txtCname")).isEmpty());
  EXPECT_FALSE(s->hasPendingChanges());
  // The focus is back on the number box, ready for the next record, and not on the name that was
  // being typed.
  EXPECT_EQ(s->focusWidget(), s->fields().control(QStringLiteral("txtRid")));
  EXPECT_EQ(storedNames().size(), 2);
}

TEST_F(RecordCycleTest, DeleteAsksHonoursTheGuardAndShowsTheNextRow) {
  auto s = open();
  s->pickRow(0);
  s->guard = QStringLiteral("มีสัญญาแล้ว ลบไม่ได้");
  // Two answers for one delete: the confirmation comes first, and only after Yes does the guard's
  // reason appear, to be closed with Ok.
  prompter.script({Answer::Yes, Answer::Ok});
  s->deleteRecord();
  // The question names the table, the number and how many records will go, so the clerk can see
  // which row is meant.
  EXPECT_EQ(prompter.asked()[0].text, msg::ConfirmDelete + QStringLiteral("\nจะลบ t_doc 123416912/00001 1 รายการ"));
  EXPECT_EQ(prompter.asked()[0].title, msg::ConfirmDeleteTitle);
  EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
  EXPECT_EQ(prompter.asked()[0].defaultAnswer, std::optional<Answer>(Answer::No)) << "Enter keeps the record";
  EXPECT_EQ(prompter.asked()[1].text, QStringLiteral("มีสัญญาแล้ว ลบไม่ได้"));
  EXPECT_EQ(storedNames().size(), 2);

  s->guard.reset();
  prompter.script(Answer::No);
  s->deleteRecord();
  EXPECT_EQ(storedNames().size(), 2) << "No changes nothing";

  prompter.script(Answer::Yes);
  s->deleteRecord();
  EXPECT_EQ(storedNames(), QStringList{QStringLiteral("สมหญิง")});
  EXPECT_EQ(s->fields().text(QStringLiteral("txtCname")), QStringLiteral("สมหญิง")) << "the row after the deleted one";
  EXPECT_EQ(Table(*db, documents()).count({}, {}, data::Marks::Included), 2) << "deleting only marks";

  prompter.script(Answer::Yes);
  // No row is picked here: the delete acts on the row that the previous one left on show, 00002.
  s->deleteRecord();
  EXPECT_TRUE(storedNames().isEmpty());
}

// A new record nothing was typed into is no work to lose: Exit is there
// and closes the screen at once, as does the close box of a screen whose
// close box is off while adding. Once a key is typed, Exit goes (Save or
// Cancel leaves the record), the close box is refused and says why; after
// Cancel, Exit closes at once again.
TEST_F(RecordCycleTest, AnUntouchedNewRecordIsLeftAtOnceAndATypedOneIsNot) {
  ui::CycleOptions options;
  // The close box is off while adding, yet the untouched record below still closes by it; the
  // refusal applies once something has been typed.
  options.closeBoxWhileAdding = false;
  const auto exit = [](ui::RecordScreen& s) { return s.findChild<QPushButton*>(QStringLiteral("cmdExit")); };
  {
    auto s = open(options);
    s->addRecord();
    ASSERT_TRUE(exit(*s)->isVisibleTo(s.get()) && exit(*s)->isEnabled());
    // Clicks the button instead of calling exitScreen(), so the test also covers the button being
    // usable and connected.
    exit(*s)->click();
    EXPECT_FALSE(s->isVisible());
  }
  {
    auto s = open(options);
    s->addRecord();
    // QWidget::close() returns false when the close event is refused, so its result tells directly
    // whether the screen let go.
    EXPECT_TRUE(s->close()) << "the close box of an untouched new record";
  }
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(',').toStdString();

  auto s = open(options);
  s->addRecord();
  // Key presses are sent to the box as a clerk would send them, not a setText() as in type(),
  // because this test is about a key making the record a typed one.
  QTest::keyClicks(s->findChild<QLineEdit*>(QStringLiteral("txtCname")), QStringLiteral("x"));
  EXPECT_FALSE(exit(*s)->isVisibleTo(s.get()) && exit(*s)->isEnabled()) << "a typed record is left by Save or Cancel";
  // Called directly, past the button that is no longer on offer: the screen must stay, and without
  // a question, since the count checked below is 1 for the close box alone.
  s->exitScreen();
  EXPECT_TRUE(s->isVisible());
  prompter.script(Answer::Ok);
  EXPECT_FALSE(s->close()) << "the close box is refused while adding a typed record";
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked().last().text, msg::CloseRefused) << "and says why";
  EXPECT_TRUE(s->isVisible());

  s->cancelRecord(); // the default cancel reloads, without a question
  exit(*s)->click();
  EXPECT_FALSE(s->isVisible());
  // Still the one message from the close box: neither the cancel nor the exit after it asked
  // anything.
  EXPECT_EQ(prompter.asked().size(), 1);
}

// A screen whose Cancel waits for a new number to be accepted: a box typed
// into before that finds no Cancel, so Exit stays and asks first, No the
// default and keeping what was typed. Once the number is accepted, Cancel
// (asking, No the default) takes Exit's place; whatever takes Cancel away
// again brings Exit back.
TEST_F(RecordCycleTest, TypingNeverTakesAwayTheLastWayOut) {
  ui::CycleOptions options;
  options.pending = ui::PendingFrom::NumberAccepted;
  options.cancel = ui::CancelKind::Asking;
  auto s = open(options);
  s->addRecord();
  auto* exit = s->findChild<QPushButton*>(QStringLiteral("cmdExit"));
  auto* cancel = s->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
  auto* name = s->findChild<QLineEdit*>(QStringLiteral("txtCname"));
  // isVisibleTo() asks whether the button would show when the screen does, so the result does not
  // depend on the screen's own window.
  const auto shown = [&s](QPushButton* b) { return b->isVisibleTo(s.get()) && b->isEnabled(); };
  ASSERT_FALSE(cancel->isEnabled()) << "no number accepted yet";
  QTest::keyClicks(name, QStringLiteral("x"));
  ASSERT_TRUE(s->hasUnsavedWork());
  EXPECT_TRUE(shown(exit));
  prompter.script(Answer::No);
  exit->click();
  // Exit asked because "x" would be lost and Cancel is still disabled; the answer No keeps both
  // the screen and the text.
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked().last().defaultAnswer, std::optional<Answer>(Answer::No));
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(name->text(), QStringLiteral("x"));

  // Accepts the proposal still standing in the box, after which Cancel becomes the way out.
  leave(*s, "txtRid");
  ASSERT_TRUE(shown(cancel)) << "the proposed number accepted";
  prompter.script(Answer::No);
  cancel->click();
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_EQ(prompter.asked().last().text, msg::CancelEntry);
  EXPECT_EQ(prompter.asked().last().defaultAnswer, std::optional<Answer>(Answer::No));
  EXPECT_EQ(name->text(), QStringLiteral("x"));

  // The next record: its number accepted, then a box typed into.
  prompter.script(Answer::Yes);
  cancel->click();
  ASSERT_FALSE(cancel->isEnabled());
  // The number is typed by hand and still free, as nothing has been saved in this test, so leaving
  // the box accepts it without a question.
  type(*s, "txtRid", QStringLiteral("123416912/00003"));
  leave(*s, "txtRid");
  ASSERT_TRUE(shown(cancel));
  QTest::keyClicks(name, QStringLiteral("y"));
  EXPECT_FALSE(shown(exit)) << "typed work is left by Cancel";
  // The test disables the button itself and calls nothing on the screen afterwards, so Exit can
  // only come back if the screen notices the change on the button.
  cancel->setEnabled(false);
  EXPECT_TRUE(shown(exit)) << "with Cancel gone, Exit is the way out again";
}

// Leaving a row being edited (default options: Save opens the screen's
// transaction, so only the boxes tell whether work would be lost).
TEST_F(RecordCycleTest, TheCloseBoxAsksOnlyWhenABoxWasTypedOverAndExitAsksOnce) {
  // The case typed back to the stored text expects no question: what counts is a difference from
  // the stored value, not that the box was touched.
  const struct {
    const char* name;
    const char* typed; // null: nothing typed
    bool byExit;       // Exit instead of the close box
    QList<Answer> answers;
    bool closed;
  } cases[] = {
      {"untouched", nullptr, false, {}, true},
      {"typed over, answered No", "แก้แล้ว", false, {Answer::No}, false},
      {"typed over, answered Yes", "แก้แล้ว", false, {Answer::Yes}, true},
      {"typed back to the stored text", "สมชาย", false, {}, true},
      {"typed over, Exit answered Yes", "แก้แล้ว", true, {Answer::Yes}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = open();
    s->pickRow(0);
    s->editRecord();
    if (c.typed)
      type(*s, "txtCname", QString::fromUtf8(c.typed));
    // The prompter belongs to the fixture and keeps its list across the cases, so each pass counts
    // from here. The third case, for example, starts with one question already asked by the
    // second.
    const qsizetype before = prompter.asked().size();
    for (Answer a : c.answers)
      prompter.script(a);
    if (c.byExit)
      s->exitScreen();
    else
      s->close();
    EXPECT_EQ(s->isVisible(), !c.closed);
    // Comparing with the number of answers checks both ways: no question where none is due, and
    // exactly one where work would be lost, by Exit as well.
    EXPECT_EQ(prompter.asked().size() - before, c.answers.size());
    if (!c.answers.isEmpty()) {
      EXPECT_EQ(prompter.asked().last().text, msg::ExitWork);
      EXPECT_EQ(prompter.asked().last().defaultAnswer, Answer::No) << "Enter keeps what was typed";
    }
    if (!c.closed) {
      EXPECT_EQ(s->fields().text(QStringLiteral("txtCname")), QString::fromUtf8(c.typed));
    }
    EXPECT_EQ(storedNames()[0], QStringLiteral("สมชาย")) << "leaving stores nothing";
  }
}

TEST_F(RecordCycleTest, OtherUsersChangeAsksOnlyAboutAFieldBothChangedAndEachAnswerKeepsItsSide) {
  // The amount is changed by this user in every case and the name only in two, so the cases set
  // apart a field changed by one side from a field changed by both.
  struct Case {
    const char* name;
    bool typeName;        // this user also changes the name the other user changed
    QList<Answer> script;
  };
  const Case cases[] = {{"only the other user changed the name", false, {}},
                        {"both changed the name, Yes", true, {Answer::Yes}},
                        {"both changed the name, No", true, {Answer::No}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = open();
    s->pickRow(0);
    s->editRecord();
    type(*s, "txtAmount", QStringLiteral("150.00"));
    if (c.typeName)
      type(*s, "txtCname", QStringLiteral("สมหญิง"));
    {
      // The second user changes two fields of the same row and saves first.
      auto other = data::Database::open(settings);
      // A buffer on a second connection holds the same row. It saves after this screen began its
      // edit, so the values the screen started from are out of date when saveEdit() runs.
      data::TableBuffer theirs(*other, documents());
      theirs.load(QStringLiteral("rid = ?"), {QStringLiteral("123416912/00001")});
      theirs.setValue(0, QStringLiteral("cname"), QStringLiteral("ผู้ใช้สอง"));
      theirs.setValue(0, QStringLiteral("note"), QStringLiteral("แก้โดยผู้อื่น"));
      data::saveBuffers(*other, {&theirs}, {});
    }
    for (const Answer a : c.script)
      prompter.script(a);
    // Earlier cases have left their questions in the list, so only those from here on are looked
    // at.
    const int before = int(prompter.asked().size());
    s->saveEdit();
    const QList<common::Message> asked = prompter.asked().mid(before);
    ASSERT_EQ(asked.size(), c.script.size()) << "one question, about the field both users changed";
    for (const auto& q : asked) {
      EXPECT_EQ(q.text, msg::ChangedByOther);
      EXPECT_EQ(q.title, msg::ChangedByOtherTitle);
      EXPECT_EQ(q.icon, common::Icon::Exclamation);
    }
    const Record now = *Table(*db, documents()).first(QStringLiteral("rid = ?"), {QStringLiteral("123416912/00001")});
    EXPECT_EQ(now.text(QStringLiteral("note")), QStringLiteral("แก้โดยผู้อื่น")) << "never written back stale";
    const bool keptMine = !c.script.isEmpty() && c.script[0] == Answer::Yes;
    const bool tookTheirs = !c.script.isEmpty() && c.script[0] == Answer::No;
    // Without a question the other user's name stays, as this user never touched it. Yes puts this
    // user's name in its place.
    EXPECT_EQ(now.text(QStringLiteral("cname")), keptMine ? QStringLiteral("สมหญิง") : QStringLiteral("ผู้ใช้สอง"));
    // The answer No drops this user's whole edit, the uncontested amount too, so it is 100.00
    // again. With Yes, or with no question, 150.00 is stored beside the other user's note.
    EXPECT_EQ(now.decimal(QStringLiteral("amount")), Decimal::fromString(tookTheirs ? u"100.00" : u"150.00"));
    EXPECT_EQ(s->state(), RecordState::ReadOnly);
    EXPECT_EQ(s->fields().text(QStringLiteral("txtNote")), QStringLiteral("แก้โดยผู้อื่น")) << "the screen shows the row as stored";
    EXPECT_EQ(s->fields().text(QStringLiteral("txtCname")), now.text(QStringLiteral("cname")));
    s->close();
    // Put the row back for the next case.
    Record r = now;
    // The copy starts from the row as just read, so it carries the present stored values. All
    // three fields go back, because the next case expects the original name and amount, and a note
    // it has not set yet.
    r.setValue(QStringLiteral("cname"), QStringLiteral("สมชาย"));
    r.setValue(QStringLiteral("note"), QString());
    r.setValue(QStringLiteral("amount"), QVariant::fromValue(Decimal::fromString(u"100.00")));
    Table(*db, documents()).update(r);
  }
}

TEST_F(RecordCycleTest, OnlyTheFocusedFieldIsTintedAndReadOnlyFieldsTakeNoFocus) {
  auto s = open();
  s->addRecord();
  QWidget* name = s->fields().control(QStringLiteral("txtCname"));
  QWidget* amount = s->fields().control(QStringLiteral("txtAmount"));
  QWidget* note = s->fields().control(QStringLiteral("txtNote"));
  // Focus events reach a widget only in the active window, and the tint follows them.
  QApplication::setActiveWindow(s.get());
  name->setFocus();
  QApplication::processEvents();
  amount->setFocus();
  // Lets the focus change and the repainting of both boxes settle before the colours are compared.
  QApplication::processEvents();
  EXPECT_EQ(amount->palette().color(QPalette::Base), ui::FocusColor);
  EXPECT_EQ(name->palette().color(QPalette::Base), ui::FieldColor);
  EXPECT_EQ(note->focusPolicy(), Qt::NoFocus);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QApplication::sendEvent(amount, &tab); // the note comes next in the form, but refuses the focus
  QApplication::processEvents();
  EXPECT_NE(QApplication::focusWidget(), note);
  // Both checks are needed: the first alone would also pass if Tab had done nothing and the focus
  // had stayed on the amount.
  EXPECT_NE(QApplication::focusWidget(), amount);
}
