/*
 * Drives the main window and its screens as a user would, through menu actions, button clicks, key
 * events and close boxes, with a scripted prompter answering the questions. The tests check which
 * windows stay open, which questions are asked, and that typed or loaded values survive. Closing
 * may finish later than the call that starts it, so the tests let pending events run before they
 * count windows. Questions are counted from a baseline where earlier steps might already have
 * asked some.
 */
#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "common/messages.h"
#include "data/table.h"
#include "shell_fixture.h"
#include "ui/record/record_screen.h"
#include "ui/report/qt_report_printer.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;
using common::Answer;
namespace msg = common::messages;

namespace {

// Lets a close run to its end. processEvents alone does not carry out deleteLater when no event
// loop is running, so those deletions are sent explicitly; without that a closed frame could still
// be counted.
void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The windows a screen could leave behind: frames in the area and windows
// of their own.
int windowsLeft(const app::MainWindow& window) {
  // Frames in the area count even when hidden, while windows of their own count only when visible,
  // and the main window never does. One frame and one open dialog give 2.
  int left = int(window.mdiArea()->subWindowList().size());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &window && w->isVisible())
      ++left;
  return left;
}

// Types the text as keys, the way a user does.
void typeInto(QWidget* box, const QString& text) {
  box->setFocus();
  for (const QChar ch : text) {
    // The character travels in the event's text, so Thai needs no key code. Unlike setText, this
    // takes the box's own input path, which marks it as modified and emits textEdited.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
  }
}

class WindowTest : public MainWindowTest {
protected:
  // The base SetUp has to be called by hand, since the override replaces it, and it comes first so
  // that the office is stored on a finished fixture.
  void SetUp() override {
    MainWindowTest::SetUp();
    storeOffice(session);
  }
};

TEST_F(WindowTest, TheMainWindowOpensMaximised) {
  app::MainWindow window(app::programScreens(), context());
  window.show();
  EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
}

// Exit and the frame's close box of an untouched screen: each closes it at
// once, asking nothing, and leaves no window behind.
TEST_F(WindowTest, ExitAndTheCloseBoxLeaveNoWindowBehind) {
  const char* const cases[] = {
      "frm_pjtypes",     // a code table
      "frm_app",         // a modal code table
      "f_loan_rec_ad",   // contract entry, holding nothing typed
      "rep_loan_detail", // the debtor statement
  };
  const app::ScreenRegistry registry = app::programScreens();
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    app::MainWindow window(registry, context());
    window.show();
    const QString name = QString::fromLatin1(c);
    // The prompter is shared by all the cases of the loop, so each compares with the count at its
    // own start.
    const qsizetype before = prompter.asked().size();

    QWidget* screen = window.openScreen(name);
    ASSERT_TRUE(screen);
    child<QPushButton>(*screen, QStringLiteral("cmdExit"))->click();
    settle();
    EXPECT_EQ(window.openedScreen(name), nullptr);
    EXPECT_EQ(windowsLeft(window), 0) << "after Exit";

    // Opening the same name again also shows that Exit did not leave the screen registered as
    // open.
    screen = window.openScreen(name);
    ASSERT_TRUE(screen);
    // A screen in the area is closed through the frame around it. A modal one has no such frame
    // and is closed itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
      frame->close();
    else
      screen->close();
    settle();
    EXPECT_EQ(windowsLeft(window), 0) << "after the close box";
    EXPECT_EQ(prompter.asked().size(), before) << prompter.texts().mid(before).join(QStringLiteral(" | ")).toStdString();
  }
}

TEST_F(WindowTest, ASecondOpenFromTheMenuBringsTheOpenScreenForward) {
  const app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window(registry, context());
  window.show();
  QAction* members = window.findChild<QAction*>(QStringLiteral("frm_loan_cus1"));
  QAction* contracts = window.findChild<QAction*>(QStringLiteral("f_loan_rec_ad"));
  members->trigger();
  QWidget* first = window.openedScreen(QStringLiteral("frm_loan_cus1"));
  contracts->trigger();
  // The contract screen must be in front at this point; otherwise the check after the second
  // trigger would pass without anything having been brought forward.
  ASSERT_NE(window.mdiArea()->activeSubWindow()->widget(), first);

  members->trigger();
  // One frame for each of the two screens; a second copy of the member screen would make it 3.
  EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget(), first);
  EXPECT_EQ(window.openedScreen(QStringLiteral("frm_loan_cus1")), first);
}

TEST_F(WindowTest, AModalScreenBlocksTheMenusOnlyWhileItIsOpen) {
  app::ScreenRegistry registry;
  registry.add({QStringLiteral("frm_modal"), QStringLiteral("ก"), QStringLiteral("ทะเบียน"), false,
                [](app::ScreenContext&) -> QWidget* {
                  auto* w = new QLabel(QStringLiteral("modal"));
                  // Set while the label is still hidden, because Qt does not apply a change of
                  // modality to a visible window. It is also the one thing, apart from the texts,
                  // that sets this screen apart from frm_plain below.
                  w->setWindowModality(Qt::ApplicationModal);
                  return w;
                }});
  registry.add({QStringLiteral("frm_plain"), QStringLiteral("ข"), QStringLiteral("ทะเบียน"), false,
                [](app::ScreenContext&) -> QWidget* { return new QLabel(QStringLiteral("plain")); }});
  app::MainWindow window(registry, context());
  window.show();

  QWidget* modal = window.openScreen(QStringLiteral("frm_modal"));
  ASSERT_TRUE(modal);
  EXPECT_TRUE(modal->isWindow());
  // The label was made without a parent, so the main window has taken it over when opening it.
  EXPECT_EQ(modal->parentWidget(), &window) << "it stays above the main window";
  EXPECT_EQ(QApplication::activeModalWidget(), modal);
  EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(window.openScreen(QStringLiteral("frm_modal")), modal) << "opened once";

  modal->close();
  settle();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(window.openedScreen(QStringLiteral("frm_modal")), nullptr);
  window.findChild<QAction*>(QStringLiteral("frm_plain"))->trigger();
  EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1) << "the menus work again";
}

TEST_F(WindowTest, TheEmptyScreenFillsTheAreaWithoutTitleBarAndNoMenuOpensIt) {
  app::MainWindow window(app::programScreens(), context());
  window.show();
  // The name is known, as openScreen below succeeds with it, but it has no menu action.
  EXPECT_EQ(window.findChild<QAction*>(QStringLiteral("ldd_form")), nullptr);
  // A screen kept out of the menus must not leave an untitled entry in the menu bar.
  for (QAction* top : window.menuBar()->actions())
    EXPECT_FALSE(top->text().isEmpty());

  QWidget* empty = window.openScreen(QStringLiteral("ldd_form"));
  ASSERT_TRUE(empty);
  auto* frame = qobject_cast<QMdiSubWindow*>(empty->parentWidget());
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(frame->isMaximized());
  EXPECT_TRUE(empty->findChildren<QWidget*>().isEmpty());
}

// The main member screen keeps its close box while a member is added.
class PendingWorkTest : public WindowTest {
protected:
  // Leaves the screen in Adding with one name typed, the pending work that the tests start from. A
  // failed ASSERT in SetUp keeps the test body from running, so no test uses a null screen.
  void SetUp() override {
    WindowTest::SetUp();
    window = std::make_unique<app::MainWindow>(registry, context());
    window->show();
    screen = qobject_cast<ui::RecordScreen*>(window->openScreen(QStringLiteral("frm_loan_cus1")));
    ASSERT_TRUE(screen);
    child<QPushButton>(*screen, QStringLiteral("cmdAddnew"))->click();
    ASSERT_EQ(screen->state(), ui::RecordState::Adding);
    typeInto(firstname(), QStringLiteral("มาลี"));
  }
  // Like frame(), looks the widget up through screen, which is not reset when the window closes
  // it. Both are therefore for use only while the screen is open.
  QLineEdit* firstname() { return child<QLineEdit>(*screen, QStringLiteral("txtFirstname")); }
  QMdiSubWindow* frame() { return qobject_cast<QMdiSubWindow*>(screen->parentWidget()); }

  // Declared ahead of window, so it is still there when the window is destroyed.
  const app::ScreenRegistry registry = app::programScreens();
  std::unique_ptr<app::MainWindow> window;
  ui::RecordScreen* screen = nullptr;
};

TEST_F(PendingWorkTest, TheCloseBoxAsksTheExitQuestionAndNoKeepsWhatWasTyped) {
  const qsizetype before = prompter.asked().size();
  prompter.script(Answer::No);
  frame()->close();
  settle();
  ASSERT_EQ(prompter.asked().size(), before + 1);
  EXPECT_EQ(prompter.asked().last().text, msg::ExitEdit);
  EXPECT_EQ(prompter.asked().last().title, msg::WarningTitle);
  // The same pointer as before: the screen stayed open and was not closed and built anew.
  ASSERT_EQ(window->openedScreen(QStringLiteral("frm_loan_cus1")), screen);
  EXPECT_TRUE(frame()->isVisible());
  EXPECT_EQ(firstname()->text(), QStringLiteral("มาลี"));
  EXPECT_EQ(screen->state(), ui::RecordState::Adding);

  // The answer No did not use up the question: the next close asks again, and Yes lets the screen
  // go with its typed text.
  prompter.script(Answer::Yes);
  frame()->close();
  settle();
  EXPECT_EQ(window->openedScreen(QStringLiteral("frm_loan_cus1")), nullptr);
  EXPECT_EQ(windowsLeft(*window), 0);
}

TEST_F(PendingWorkTest, EndingTheProgramAsksOnceNamingTheScreensWithPendingChanges) {
  window->openScreen(QStringLiteral("frm_pjtypes")); // stores nothing, so it is not named
  const qsizetype before = prompter.asked().size();
  // The answer must be ready before the trigger, because the question is asked and answered within
  // that call; no events are run before the count is checked.
  prompter.script(Answer::No);
  window->findChild<QAction*>(QStringLiteral("exit"))->trigger();
  ASSERT_EQ(prompter.asked().size(), before + 1);
  // Two screens are open, but the expected question is built from one title, that of the member
  // screen.
  EXPECT_EQ(prompter.asked().last().text, app::pendingChangesQuestion({QStringLiteral("ข้อมูลสมาชิก")}));
  EXPECT_TRUE(prompter.asked().last().text.contains(QStringLiteral("- ข้อมูลสมาชิก\n")));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(firstname()->text(), QStringLiteral("มาลี"));

  prompter.script(Answer::Yes);
  window->close();
  // One question for the refused exit and one for this close, with two screens open both times.
  EXPECT_EQ(prompter.asked().size(), before + 2) << "one question, not one per screen";
  EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, EndingTheProgramWithNothingPendingAsksNothing) {
  app::MainWindow window(app::programScreens(), context());
  window.show();
  window.openScreen(QStringLiteral("frm_loan_cus1"));
  window.close();
  EXPECT_FALSE(window.isVisible());
  // Compared with zero and not with a baseline: opening the member screen must not ask anything
  // either.
  EXPECT_TRUE(prompter.asked().isEmpty());
}

// The debtor statement in the main window, its contract found, previews its
// card through the desktop's report printer.
TEST_F(WindowTest, AmountAndRateBoxesKeepTheirValuesWhileAPreviewIsOpen) {
  // The key joins pv_code 5501, projcode P0001 and rentno 00001/2548. Its last 15 characters drop
  // the 5501, so rid below becomes P000100001/2548.
  const QString key = QStringLiteral("5501P000100001/2548");
  const QMap<QString, QString> contract{
      {"mindex", key},         {"projcode", "P0001"},       {"projname", "โครงการทดลอง"}, {"rentno", "00001/2548"},
      {"rid", key.right(15)},  {"pv_code", "5501"},         {"prentno", "550100001/2548"}, {"firstname", "สมชาย"},
      {"farmer", "1234567890123"}, {"rentdate", "2005-01-01"}, {"loandate", "2005-01-01"}, {"principle", "1234567.5"},
      {"rate", "5"},           {"rate_c", "12.25"},         {"code", "02"}};
  data::Record row(data::tableSchema(QStringLiteral("loan_rec")));
  for (auto it = contract.cbegin(); it != contract.cend(); ++it)
    row.setValue(it.key(), it.value());
  // The contract is stored before the screen opens, so that the screen can find it by project code
  // and contract number.
  data::Table(*db, QStringLiteral("loan_rec")).insert(row);

  ui::QtReportPrinter printer(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
  ui::ScreenContext services = context();
  // Set before the window is built, since the window receives these services in its constructor.
  services.printer = &printer;
  app::MainWindow window(app::programScreens(), services);
  printer.setParent(&window);
  window.show();
  QWidget* screen = window.openScreen(QStringLiteral("rep_loan_detail"));
  ASSERT_TRUE(screen);
  child<QLineEdit>(*screen, QStringLiteral("txtProjcode"))->setText(QStringLiteral("P0001"));
  auto* rentno = child<QLineEdit>(*screen, QStringLiteral("txtRentno"));
  rentno->setText(QStringLiteral("00001/2548"));
  // setText does not move the focus, so leaving the box is played by hand. The contract is looked
  // up on that event, and sendEvent returns after it is handled, so the boxes can be read right
  // away.
  QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(rentno, &left);

  const QStringList boxes{QStringLiteral("txtPrinciple"), QStringLiteral("txtRate"), QStringLiteral("txtRate_c")};
  // Reads the boxes anew on each call, which gives comparable lists from before, during and after
  // the preview.
  auto shown = [&] {
    QStringList texts;
    for (const QString& b : boxes)
      texts << child<QLineEdit>(*screen, b)->text();
    return texts;
  };
  const QStringList before = shown();
  // Amounts and rates are shown with two decimals: 1234567.5 as 1,234,567.50 and 5 as 5.00. The
  // check also proves that the contract was found; three empty boxes would stay equal through the
  // later comparisons.
  ASSERT_EQ(before, (QStringList{"1,234,567.50", "5.00", "12.25"}));
  QStringList during;
  bool previewed = false;
  // Queued before the click, because the click does not return while the modal preview is open.
  // The timer fires in the preview's own event loop, reads the boxes there and closes it.
  QTimer::singleShot(0, [&] {
    auto* preview = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // With another modal window in front, or none, previewed stays false, and the ASSERT after the
    // click reports it.
    if (!preview || preview->objectName() != QLatin1String("frm_report_preview"))
      return;
    previewed = true;
    during = shown();
    // Ends the preview's event loop; without it the click below would wait for a user.
    preview->reject();
  });
  child<QPushButton>(*screen, QStringLiteral("cmdProcess"))->click();
  // On failure the prompter's texts are printed, since a message shown in place of the preview
  // tells why it did not open.
  ASSERT_TRUE(previewed) << prompter.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(during, before);
  EXPECT_EQ(shown(), before);
}

} // namespace
