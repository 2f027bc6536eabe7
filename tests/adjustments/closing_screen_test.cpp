/*
 * Drives the closing screen through its buttons and checks which of them are enabled, what reaches
 * the database and what the user is asked or told. Steps such as cmdRec only gather changes;
 * cmdSave1 stores them and cmdCancel1 drops them. Some tests use a screen built directly on the
 * context, others open it in the main window, where the status line and the question at program
 * end can be observed. The scripted prompter supplies the answers, so each one must be queued
 * before the action that asks.
 */
#include "adjustments/screens/closing_screen.h"
#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"

#include "closing_fixture.h"
#include "common/messages.h"
#include "data/table.h"
#include "support/doubles.h"
#include "ui/status_line.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace closing_test;

class ClosingScreenTest : public ClosingFixture {
protected:
  void SetUp() override {
    ClosingFixture::SetUp();
    // The same office code that contract writes into pv_code.
    session.gcode = QStringLiteral("1234");
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, nullptr, &lists, nullptr, installation.root(), nullptr});
    screen = std::make_unique<adjustments::ClosingScreen>(*context);
  }

  // Without a second argument the search runs in the screen built by SetUp; tests that open the
  // screen in the main window must pass that widget, or they would press buttons of the wrong
  // screen.
  QPushButton* button(const char* name, QWidget* on = nullptr) const {
    return (on ? on : screen.get())->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  void click(const char* name, QWidget* on = nullptr) const {
    // Pressing a disabled button does nothing in Qt, so without this check a step that never ran
    // would go unnoticed. The ASSERT leaves click alone, and the test itself goes on.
    ASSERT_TRUE(button(name, on)->isEnabled()) << name;
    button(name, on)->click();
  }
  void leaveBudgetYear(const char* year, QWidget* on = nullptr) const {
    auto* box = (on ? on : screen.get())->findChild<QLineEdit*>(QStringLiteral("txtRef_year"));
    box->setText(QString::fromLatin1(year));
    // setText moves no focus, so the event that leaving the box would cause is sent by hand.
    // sendEvent returns after the event has been handled, and the buttons can be checked right
    // away.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
  }

  // The screen as the program's menu opens it, in the main window.
  QWidget* openInWindow() {
    window = std::make_unique<app::MainWindow>(registry, *context);
    window->show();
    return window->openScreen(QStringLiteral("frm_tr_finish"));
  }

  common::Session session;
  support::ScriptedPrompter prompter;
  support::ScriptedRowPresenter lists;
  std::unique_ptr<ui::ScreenContext> context;
  std::unique_ptr<adjustments::ClosingScreen> screen;
  const app::ScreenRegistry registry = app::programScreens();
  // Declared last so that it is destroyed first, while the registry, context, prompter and session
  // it works with still exist.
  std::unique_ptr<app::MainWindow> window;
};

TEST_F(ClosingScreenTest, StepsWaitForTheBudgetYearAndCancelLeavesNoFlag) {
  contract("1234P010000001", "0.00");
  EXPECT_FALSE(button("cmdRec")->isEnabled());
  EXPECT_TRUE(button("cmdD")->isEnabled());
  // Budget year 2568 is counted in the Buddhist era: 2568 - 543 = 2025, the accounting year
  // expected below.
  leaveBudgetYear("2568");
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtAcc_year")), QStringLiteral("2025"));

  click("cmdRec");
  click("cmdRcp");
  // A step that has run can't be run again while its changes are pending.
  EXPECT_FALSE(button("cmdRec")->isEnabled());
  EXPECT_TRUE(screen->hasUnsavedWork());
  click("cmdCancel1");
  EXPECT_FALSE(button("cmdSave1")->isEnabled());
  EXPECT_FALSE(flagged("loan_rec", "1234P010000001"));
  EXPECT_FALSE(flagged("loan_rcp", "1234P010000001"));

  // Run again after the year box is left again, and saved this time.
  leaveBudgetYear("2568");
  click("cmdRec");
  click("cmdSave1");
  EXPECT_TRUE(flagged("loan_rec", "1234P010000001"));
  EXPECT_TRUE(prompter.asked().isEmpty());
}

// The status line says what a save stored, table by table, and names the
// work copy each of its steps wrote.
TEST_F(ClosingScreenTest, TheStatusLineSaysWhatTheSaveStoredAndWhichFileAStepWrote) {
  contract("1234P010000001", "0.00");
  QWidget* opened = openInWindow();
  ASSERT_TRUE(opened);
  leaveBudgetYear("2568", opened);
  click("cmdRec", opened);
  EXPECT_EQ(ui::statusText(opened), QString()) << "nothing is stored before the save";
  click("cmdSave1", opened);
  EXPECT_TRUE(flagged("loan_rec", "1234P010000001"));
  EXPECT_EQ(ui::statusText(opened), u("บันทึกแล้ว loan_rec 1 รายการ"));

  // The work copy is a file written at once, so the status line changes here without another save.
  click("cmdD", opened);
  EXPECT_EQ(ui::statusText(opened),
            u("เขียนแฟ้ม %1 แล้ว")
                .arg(QDir::toNativeSeparators(QFileInfo(adjustments::workCopyPath(installation.root())).absoluteFilePath())));
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(' ').toStdString();
}

// A contract row another user changed meanwhile and left as that user
// stored it (No to the question) is not counted among the rows stored.
TEST_F(ClosingScreenTest, ARowKeptAsAnotherUserStoredItIsNotCountedAsStored) {
  contract("1234P010000001", "0.00");
  contract("1234P010000002", "0.00");
  QWidget* opened = openInWindow();
  ASSERT_TRUE(opened);
  leaveBudgetYear("2568", opened);
  // Both contracts now hold a pending rpay of 100.00, the sum of their receipts, in place of the
  // stored 7.00.
  click("cmdRcp_rec", opened);
  data::Table rec(*db, QStringLiteral("loan_rec"));
  data::Record theirs = *rec.first(QStringLiteral("mindex = ?"), {QStringLiteral("1234P010000002")});
  theirs.setValue(QStringLiteral("rpay"), QVariant::fromValue(baht("50.00")));
  // Stored between the step and the save, and in the same field: 7.00 became 50.00 here and 100.00
  // on the screen, which is what makes the save ask.
  rec.update(theirs);
  prompter.script(common::Answer::No);
  click("cmdSave1", opened);
  ASSERT_EQ(prompter.texts(), QStringList{common::messages::ChangedByOther});
  EXPECT_EQ(rows("loan_rec", "1234P010000001").first().decimal(QStringLiteral("rpay")), baht("100.00"));
  EXPECT_EQ(rows("loan_rec", "1234P010000002").first().decimal(QStringLiteral("rpay")), baht("50.00"));
  // Two rows were pending, but the second kept 50.00, so the count is 1.
  EXPECT_EQ(ui::statusText(opened), u("บันทึกแล้ว loan_rec 1 รายการ"));
}

TEST_F(ClosingScreenTest, TheWorkCopyChainOffersOneButtonAtATime) {
  contract("1234P010000001", "0.00");
  const QStringList chain{QStringLiteral("cmdD"), QStringLiteral("cmdX"), QStringLiteral("cmdY"), QStringLiteral("cmdF")};
  // At step 0 only cmdD may be enabled, at step 1 only cmdX, and so on; pressing a button hands
  // over to the next, and after cmdF all four are off.
  for (int step = 0; step < chain.size(); ++step) {
    for (int other = 0; other < chain.size(); ++other)
      EXPECT_EQ(button(chain[other].toLatin1())->isEnabled(), other == step) << chain[other].toStdString();
    click(chain[step].toLatin1());
  }
  for (const QString& b : chain)
    EXPECT_FALSE(button(b.toLatin1())->isEnabled());
  ASSERT_EQ(lists.tables().size(), 1);
  // One contract gives two rows in the work copy.
  EXPECT_EQ(lists.tables()[0].rows.size(), 2);
  // The work copy's list is titled by the screen, not by the table's name.
  EXPECT_EQ(lists.titles(), QStringList{screen->windowTitle()});
}

TEST_F(ClosingScreenTest, LeavingWithPendingStepsAsksFirst) {
  contract("1234P010000001", "0.00");
  leaveBudgetYear("2568");
  click("cmdRec");
  prompter.script(common::Answer::No);
  // close returns false when the question is answered No, and the pending step survives for the
  // second attempt.
  EXPECT_FALSE(screen->close());
  prompter.script(common::Answer::Yes);
  EXPECT_TRUE(screen->close());
  EXPECT_FALSE(flagged("loan_rec", "1234P010000001"));
}

TEST_F(ClosingScreenTest, EndingTheProgramNamesTheClosingWhileStepsArePending) {
  contract("1234P010000001", "0.00");
  QWidget* opened = openInWindow();
  ASSERT_TRUE(opened);
  leaveBudgetYear("2568", opened);
  click("cmdRec", opened);

  prompter.script(common::Answer::No);
  window->close();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked().last().text, app::pendingChangesQuestion({u("โอนข้อมูล ปิดรายการ (ชำระหนี้ครบ)")}));
  // No keeps the whole program open, not just the closing screen.
  EXPECT_TRUE(window->isVisible());
  prompter.script(common::Answer::Yes);
  window->close();
  EXPECT_EQ(prompter.asked().size(), 2) << "one question, not one per screen";
  // Yes throws the pending flag away; ending the program doesn't save it.
  EXPECT_FALSE(flagged("loan_rec", "1234P010000001"));
}

} // namespace
