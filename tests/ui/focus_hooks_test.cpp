#include "support/clerk.h"
#include "support/modal_watch.h"
#include "support/doubles.h"
#include "ui/fields/date_edit.h"
#include "ui/fields/date_guard.h"
#include "ui/fields/focus_hooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two screens in the program's screen area: the first with the boxes a and
// b, the second with the box c. Box a has the clerk's entering, leaving and
// finishing counted.
struct TwoScreens {
  TwoScreens() {
    main.setCentralWidget(area);
    main.resize(900, 600);
    first = addScreen({&a, &b});
    second = addScreen({&c});
    hooks.onEnter(a, [this] { ++entered; });
    hooks.onLeave(a, [this] { ++left; });
    ui::onFinished(a, &main, [this] { ++finished; });
    main.show();
    clerk::sitAt(&main);
  }

  QMdiSubWindow* addScreen(std::initializer_list<QLineEdit**> boxes) {
    auto* screen = new QWidget;
    auto* column = new QVBoxLayout(screen);
    for (QLineEdit** box : boxes)
      column->addWidget(*box = new QLineEdit(screen));
    QMdiSubWindow* frame = area->addSubWindow(screen);
    frame->show();
    return frame;
  }

  // The clerk clicks into a and types into it; nothing is counted yet.
  void typeIntoA() {
    first->setFocus();
    clerk::clickInto(a);
    clerk::keys(a, QStringLiteral("12"));
    entered = left = finished = 0;
  }

  QMainWindow main;
  QMdiArea* area = new QMdiArea;
  QLineEdit* a = nullptr;
  QLineEdit* b = nullptr;
  QLineEdit* c = nullptr;
  QMdiSubWindow* first = nullptr;
  QMdiSubWindow* second = nullptr;
  ui::FocusHooks hooks;
  int entered = 0, left = 0, finished = 0;
};

// A message box over the window, taking the keyboard; it is answered, and
// the window system gives the keyboard back to the window.
void messageComesAndGoes(TwoScreens& s) {
  const support::ModalWatch answering([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  QMessageBox::information(&s.main, QStringLiteral("คำเตือน"), QStringLiteral("ข้อความ"));
  clerk::sitAt(&s.main);
}

} // namespace

// How the cursor goes out of a box the clerk has typed into: what counts as
// the clerk leaving it, entering it again, and being done with what it holds.
// Where the cursor stays in the box, Tab afterwards leaves it and finishes
// the typing that came before.
TEST(FocusHooksTest, OnlyTheClerkMovingOnLeavesABoxAndFinishesItsTyping) {
  struct Case {
    const char* what;
    std::function<void(TwoScreens&)> act;
    int left, entered, finished;
    bool stays;
  } const cases[] = {
      {"Tab", [](TwoScreens& s) { clerk::tab(s.a); }, 1, 0, 1, false},
      {"Shift+Tab", [](TwoScreens& s) { QTest::keyClick(s.a, Qt::Key_Backtab, Qt::ShiftModifier); }, 1, 0, 1, false},
      {"a click into the next box", [](TwoScreens& s) { clerk::clickInto(s.b); }, 1, 0, 1, false},
      {"Return", [](TwoScreens& s) { clerk::pressReturn(s.a); }, 0, 0, 1, true},
      {"a press on the screen's title bar",
       [](TwoScreens& s) {
         QTest::mouseClick(s.first, Qt::LeftButton, Qt::NoModifier, QPoint(s.first->width() / 3, 10));
       },
       0, 0, 0, true},
      {"a message box", messageComesAndGoes, 0, 0, 0, true},
      {"a click into another screen", [](TwoScreens& s) { clerk::clickInto(s.c); }, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoScreens s;
    s.typeIntoA();
    ASSERT_EQ(QApplication::focusWidget(), s.a);
    c.act(s);
    EXPECT_EQ(s.left, c.left);
    EXPECT_EQ(s.entered, c.entered);
    EXPECT_EQ(s.finished, c.finished);
    EXPECT_EQ(QApplication::focusWidget() == s.a, c.stays);
    if (!c.stays)
      continue;
    clerk::tab(s.a);
    EXPECT_EQ(s.left, c.left + 1) << "then Tab";
    EXPECT_EQ(s.finished, 1) << "the typing finished once";
  }
}

// Boxes without typing since they were finished are left without finishing
// again, and a handler whose receiver is gone runs no more.
TEST(FocusHooksTest, ABoxFinishesOncePerChangeAndForItsLivingReceiversInOrder) {
  TwoScreens s;
  QStringList ran;
  auto receiver = std::make_unique<QObject>();
  ui::onFinished(s.a, &s.main, [&] { ran << QStringLiteral("first"); });
  ui::onFinished(s.a, receiver.get(), [&] { ran << QStringLiteral("second"); });
  s.typeIntoA();
  clerk::pressReturn(s.a);
  clerk::tab(s.a);
  EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
  EXPECT_EQ(s.finished, 1) << "Return finished it; Tab with nothing typed since does not";

  receiver.reset();
  s.typeIntoA();
  clerk::tab(s.a);
  EXPECT_EQ(ran, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("first")}));
}

// A date box left with a text that is no date is refused when the clerk
// leaves it, not when the screen's own title bar is pressed on the way to
// closing it: the refusal would come before the screen's exit question.
TEST(FocusHooksTest, ABadDateIsRefusedWhenTheClerkLeavesNotOnAPressOnTheFrame) {
  TwoScreens s;
  support::ScriptedPrompter prompter;
  const ui::DateBoxGuard guard{prompter};
  auto* date = new ui::DateEdit(s.first->widget());
  s.first->widget()->layout()->addWidget(date);
  date->show();
  prompter.script(common::Answer::Ok);
  clerk::clickInto(date);
  clerk::keys(date, QStringLiteral("31/02/2569"));
  QTest::mouseClick(s.first, Qt::LeftButton, Qt::NoModifier, QPoint(s.first->width() / 3, 10));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(prompter.asked().isEmpty()) << "a press on the frame";
  EXPECT_EQ(QApplication::focusWidget(), date);
  clerk::tab(date);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(prompter.asked().size(), 1) << "then Tab";
}
