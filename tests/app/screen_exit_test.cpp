// The exit check: every screen of the menus, opened from its menu entry
// inside the main window, closes by its Exit (or its close box where it has
// none) and takes nothing else with it; a screen holding typed, unsaved
// work, in the record cycle or outside it, asks its exit question first,
// No (the default) keeping it and what was typed, and ending the program
// ("ออกจากโปรแกรม") asks once, naming it. A screen holding nothing to lose
// (untouched, a row picked from its list, a new record just saved) closes
// by its Exit at once, or after its one question where its Exit always
// asks, and in every state a screen offers a way out.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "common/thai_calendar.h"
#include "ui/fields/field_behaviour.h"
#include "ui/status_line.h"
#include "data/table.h"
#include "deferments/screens/deferment_screen.h"
#include "shell_fixture.h"
#include "support/clerk.h"
#include "ui/fields/date_edit.h"
#include "ui/pending_work.h"
#include "ui/record/record_screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>

using namespace shelltest;
using common::Answer;

namespace {

void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The screen's own Exit: a shown, enabled button captioned "ออก".
QAbstractButton* exitButton(QWidget* screen) {
  for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')).trimmed() == QStringLiteral("ออก"))
      return b;
  return nullptr;
}

// What the screen's Exit asks of a screen holding nothing to lose: nothing,
// or, where its Exit asks whatever the screen holds, its exit question.
QStringList exitQuestionsWithNothingToLose(const QWidget* screen) {
  const auto* deferment = dynamic_cast<const deferments::DefermentScreen*>(screen);
  return deferment && deferment->exitAlwaysAsks() ? QStringList{common::messages::ExitEdit} : QStringList();
}

// The captions of a screen's ways out: its Exit (a print screen's
// "เลิกพิมพ์" among them) and its Cancel.
const QStringList WayOutCaptions{QStringLiteral("ออก"), QStringLiteral("เลิกพิมพ์"), QStringLiteral("ยกเลิก")};

// The screen's buttons captioned as a way out, shown or not.
QList<QAbstractButton*> waysOut(QWidget* screen) {
  QList<QAbstractButton*> found;
  for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
    if (WayOutCaptions.contains(b->text().remove(QLatin1Char('&')).trimmed()))
      found << b;
  return found;
}

// Whether one of them is shown (in the screen, be its window minimised) and enabled.
bool offersAWayOut(QWidget* screen) {
  for (QAbstractButton* b : waysOut(screen))
    if (b->isVisibleTo(screen) && b->isEnabled())
      return true;
  return false;
}

// The boxes of a screen that the clerk can type into now, in the order
// they were made: plain lines, not the line of a picker.
QList<QLineEdit*> typingBoxes(QWidget* screen) {
  QList<QLineEdit*> boxes;
  for (QLineEdit* e : screen->findChildren<QLineEdit*>())
    if (e->isVisible() && e->isEnabled() && !e->isReadOnly() && e->focusPolicy() != Qt::NoFocus &&
        !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
      boxes << e;
  return boxes;
}

// The window that holds a screen: its frame in the area, or its own.
QWidget* holder(QWidget* screen) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
    return frame;
  return screen;
}

// The first box of the record that the clerk can type into, as Tab would
// reach it: a plain line bound to a field of the screen's table, not the
// record number (which leaving it, as a click on Exit does, completes).
QLineEdit* firstTypingBox(ui::RecordScreen* screen) {
  for (const ui::FieldSpec& f : screen->fields().specs()) {
    auto* e = qobject_cast<QLineEdit*>(screen->fields().control(f.control));
    if (e && !f.field.isEmpty() && f.kind == ui::FieldKind::Text && f.control != screen->numberControl() &&
        e->isVisible() && e->isEnabled() &&
        !e->isReadOnly() && e->focusPolicy() != Qt::NoFocus)
      return e;
  }
  return nullptr;
}

// A new member's national ID, and the registered member's that the request
// screens name.
const QString NewMemberId = QStringLiteral("1100000000011");
const QString MemberId = QStringLiteral("3100500123457");

// Fills each box of the record the clerk can type into with a value it
// takes, as the clerk does: keys then Tab, a picker's second entry chosen
// by keyboard, an option clicked.
void fillRecord(ui::RecordScreen* screen) {
  const data::TableSchema& schema = screen->table().schema();
  for (const ui::FieldSpec& f : screen->fields().specs()) {
    QWidget* box = screen->fields().control(f.control);
    if (f.control == screen->numberControl() || f.filled || !box || !box->isVisible() || !box->isEnabled() ||
        ui::isFieldReadOnly(box) || box->focusPolicy() == Qt::NoFocus)
      continue;
    if (auto* e = qobject_cast<QLineEdit*>(box); e && e->isReadOnly())
      continue;
    switch (f.kind) {
    case ui::FieldKind::Text:
    case ui::FieldKind::Memo:
      clerk::typeAndTab(box, QStringLiteral("ทดสอบ1").left(std::max(1, f.width)));
      break;
    case ui::FieldKind::Masked:
      clerk::typeAndTab(box, schema.name == QLatin1String("loan_cus") ? NewMemberId : MemberId);
      break;
    case ui::FieldKind::Amount:
    case ui::FieldKind::Integer:
      clerk::typeAndTab(box, QStringLiteral("1"));
      break;
    case ui::FieldKind::Date:
      clerk::typeAndTab(box, common::typedDate(QDate(2025, 2, 3)));
      break;
    case ui::FieldKind::Combo:
      if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->count() > 1) {
        const QString caption = combo->itemText(1);
        clerk::choose(combo, caption.left(std::max<qsizetype>(1, caption.indexOf(QLatin1Char(' ')))));
        clerk::tab(screen);
      }
      break;
    case ui::FieldKind::Option:
      if (const QList<QRadioButton*> options = box->findChildren<QRadioButton*>(); !options.isEmpty())
        clerk::click(options.first());
      break;
    case ui::FieldKind::Check:
      break;
    }
    settle();
  }
}

// Keys a condition of the contract 00001/2567 as a clerk does, up to its
// save: the record date taken as proposed, the contract, the order, the
// condition type and its start, each left by Tab.
void keyCondition(QWidget* screen) {
  clerk::passThrough(child<QWidget>(*screen, QStringLiteral("txtmdate")));
  clerk::typeAndTab(child<QWidget>(*screen, QStringLiteral("txtRentno")), QStringLiteral("00001/2567"));
  clerk::typeAndTab(child<QWidget>(*screen, QStringLiteral("txtCmdno")), QStringLiteral("คส.1/2567"));
  clerk::choose(child<QComboBox>(*screen, QStringLiteral("cboTypes")), QStringLiteral("5"));
  clerk::tab(screen);
  clerk::typeAndTab(child<QWidget>(*screen, QStringLiteral("txtStartdate")), common::typedDate(QDate(2025, 2, 1)));
  settle();
}

class ScreenExitTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    storeOffice(session);
  }

  // The entries a menu offers that open a window.
  QList<app::ScreenEntry> menuScreens() const {
    QList<app::ScreenEntry> list;
    for (const app::ScreenEntry& e : registry.entries())
      if (!e.menu.isEmpty() && !e.runsWithoutWindow && e.name != QLatin1String("exit") &&
          e.name != QLatin1String("frm_about"))
        list << e;
    return list;
  }

  // Opens the entry from its menu item; the screen, or null with the reason in `faults`.
  QWidget* openFromMenu(app::MainWindow& window, const app::ScreenEntry& e, QStringList& faults) {
    auto* action = window.findChild<QAction*>(e.name);
    if (!action) {
      faults << e.name + QStringLiteral(": no menu item");
      return nullptr;
    }
    action->trigger();
    settle();
    QWidget* screen = window.openedScreen(e.name);
    if (!screen)
      faults << e.name + QStringLiteral(": the menu item opened no screen");
    return screen;
  }

  // Opens the screen; one that waits in a dialog of its own is sent away
  // from it (and the screen is then that dialog, or none).
  static QWidget* openSendingDialogsAway(app::MainWindow& window, const QString& name) {
    QTimer::singleShot(0, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    QWidget* screen = window.openScreen(name);
    settle();
    return screen;
  }

  // Closes the screen as the clerk does: its Exit, else its close box.
  static void leave(QWidget* screen) {
    if (QAbstractButton* exit = exitButton(screen))
      clerk::click(exit);
    else
      holder(screen)->close();
    settle();
  }

  // Ends the program while the screen holds typed work, answering No: one
  // question, naming the screen, with No the default; No keeps the program,
  // the screen and what `box` holds.
  void endingAsksNamingIt(app::MainWindow& window, const QString& name, QWidget* screen, QLineEdit* box,
                          QStringList& faults) {
    const QString typed = box->text();
    const app::ScreenEntry* entry = registry.find(name);
    prompter.script(Answer::No);
    const qsizetype asked = prompter.asked().size();
    window.findChild<QAction*>(QStringLiteral("exit"))->trigger();
    settle();
    prompter.dropScript();
    const QList<common::Message> questions = prompter.asked().mid(asked);
    if (questions.size() != 1)
      faults << name + QStringLiteral(": ending the program asked ") + QString::number(questions.size()) +
                    QStringLiteral(" questions, not one");
    else if (!questions[0].text.contains(QStringLiteral("- ") + entry->caption + QLatin1Char('\n')))
      faults << name + QStringLiteral(": ending the program did not name the screen: ") + questions[0].text;
    else if (questions[0].defaultAnswer != Answer::No)
      faults << name + QStringLiteral(": ending the program's question does not have No as its default");
    if (!window.isVisible() || window.openedScreen(name) != screen || box->text() != typed)
      faults << name + QStringLiteral(": No did not keep the program, the screen and what was typed");
    if (!window.isVisible()) {
      window.show();
      clerk::sitAt(&window);
    }
  }

  // Leaves a screen holding typed work, answering No, then Yes: it asks
  // each time, with No the default; No keeps the screen and what `box`
  // holds, Yes closes it. A screen that refuses to close says why and keeps
  // both. Ending the program first asks about it too.
  void asksBeforeClosing(app::MainWindow& window, const QString& name, QWidget* screen, QLineEdit* box,
                         QStringList& faults) {
    endingAsksNamingIt(window, name, screen, box, faults);
    const QString typed = box->text();
    for (const Answer answer : {Answer::No, Answer::Yes}) {
      prompter.script(answer);
      const qsizetype asked = prompter.asked().size();
      leave(screen);
      if (prompter.asked().size() == asked)
        faults << name + QStringLiteral(": closed with typed work without asking");
      prompter.dropScript();
      if (prompter.asked().size() > asked && prompter.asked()[asked].buttons == common::Buttons::Ok) {
        if (window.openedScreen(name) != screen || box->text() != typed)
          faults << name + QStringLiteral(": a refused close lost the screen or what was typed");
        break;
      }
      if (prompter.asked().size() > asked && prompter.asked()[asked].defaultAnswer != Answer::No)
        faults << name + QStringLiteral(": the exit question does not have No as its default");
      if (answer == Answer::No && (window.openedScreen(name) != screen || box->text() != typed)) {
        faults << name + QStringLiteral(": No did not keep the screen and what was typed (") + box->objectName() +
                      QStringLiteral(" holds \"") + box->text() + QStringLiteral("\"; asked ") +
                      prompter.texts().mid(asked).join(QStringLiteral(" | ")) + QLatin1Char(')');
        break;
      }
      if (answer == Answer::Yes && window.openedScreen(name))
        faults << name + QStringLiteral(": Yes did not close the screen");
    }
  }

  // Closes what is left of a screen after a check, discarding its work.
  void closeLeft(app::MainWindow& window, const QString& name) {
    if (QWidget* left = window.openedScreen(name)) {
      prompter.script({Answer::Yes, Answer::Yes, Answer::Yes});
      for (const char* cancel : {"cmdCancel", "cmdcancel"})
        if (auto* b = left->findChild<QPushButton*>(QString::fromLatin1(cancel)); b && b->isVisible() && b->isEnabled())
          clerk::click(b);
      holder(left)->close();
      settle();
      prompter.dropScript();
    }
  }

  // The registered member สมชาย ใจดี and the request he made at the counter,
  // received and waiting for its details.
  void storeRequest() {
    store("loan_cus", {{"rid", QStringLiteral("550167/00001")}, {"farmer", MemberId}, {"sex", QStringLiteral("นาย")},
                       {"firstname", QStringLiteral("สมชาย")}, {"lastname", QStringLiteral("ใจดี")}});
    store("loan_req", {{"rid", QStringLiteral("550167/00001")}, {"ref_id", QStringLiteral("00001/2567")},
                       {"pv_code", QStringLiteral("5501")}, {"farmer", MemberId}, {"mdate", QDate(2024, 1, 1)},
                       {"stu", qint64(0)}});
  }

  const app::ScreenRegistry registry = app::programScreens();
};

// The other screen that stays open throughout.
const QString Companion = QStringLiteral("frm_pjtypes");
const QString OtherCompanion = QStringLiteral("frm_app");

TEST_F(ScreenExitTest, ExitClosesOnlyItsOwnScreen) {
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults;
  int checked = 0, waitedInLoop = 0;
  for (const app::ScreenEntry& e : menuScreens()) {
    SCOPED_TRACE(e.name.toStdString());
    const QString companion = e.name == Companion ? OtherCompanion : Companion;
    if (!window.openedScreen(companion))
      window.openScreen(companion);
    // A screen that waits in its own event loop is ended from inside it.
    bool waited = false;
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        waited = true;
        dialog->reject();
      }
    });
    QWidget* screen = openFromMenu(window, e, faults);
    if (!screen) {
      if (waited) {
        faults.removeLast();
        ++waitedInLoop;
      }
      continue;
    }
    ++checked;
    // An untouched screen holds nothing to lose: it closes at once, asking
    // nothing (an Exit that always asks only its own question, answered Yes).
    prompter.script({Answer::Yes, Answer::Yes});
    const qsizetype asked = prompter.asked().size();
    const QStringList question = exitQuestionsWithNothingToLose(screen);
    leave(screen);
    if (prompter.texts().mid(asked) != question)
      faults << e.name + QStringLiteral(": Exit of the untouched screen asked \"") +
                    prompter.texts().mid(asked).join(QStringLiteral(" | ")) + QStringLiteral("\", not \"") +
                    question.join(QString()) + QLatin1Char('"');
    prompter.dropScript();
    if (!window.isVisible())
      faults << e.name + QStringLiteral(": Exit closed the main window");
    if (window.openedScreen(e.name))
      faults << e.name + QStringLiteral(": Exit left the screen open");
    if (!window.openedScreen(companion) || !holder(window.openedScreen(companion))->isVisible())
      faults << e.name + QStringLiteral(": Exit closed the other open screen");
    if (!window.isVisible()) {
      window.show();
      clerk::sitAt(&window);
    }
    if (QWidget* left = window.openedScreen(e.name)) {
      holder(left)->close();
      settle();
    }
  }
  EXPECT_EQ(checked + waitedInLoop, menuScreens().size()) << "every menu screen is checked";
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// Each entry screen, a record begun and a box typed into: closing asks
// first; No keeps the screen with what was typed, Yes closes it.
TEST_F(ScreenExitTest, TypedUnsavedWorkAsksItsQuestionBeforeClosing) {
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults;
  int checked = 0;
  for (const app::ScreenEntry& e : menuScreens()) {
    SCOPED_TRACE(e.name.toStdString());
    QWidget* screen = window.openScreen(e.name);
    settle();
    if (!screen)
      continue;
    auto* record = qobject_cast<ui::RecordScreen*>(screen);
    if (record && record->state() == ui::RecordState::ReadOnly)
      for (const char* start : {"cmdAddnew", "cmdEdit"})
        if (auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(start)); b && b->isVisible() && b->isEnabled()) {
          clerk::click(b);
          settle();
          break;
        }
    QLineEdit* box = record && record->state() != ui::RecordState::ReadOnly ? firstTypingBox(record) : nullptr;
    if (!box) {
      prompter.script({Answer::Yes, Answer::Yes});
      holder(screen)->close();
      settle();
      prompter.dropScript();
      continue;
    }
    clerk::type(box, QStringLiteral("1"));
    if (!record->hasUnsavedWork()) {
      faults << e.name + QStringLiteral(": typed into ") + box->objectName() + QStringLiteral(", no unsaved work");
    } else {
      ++checked;
      asksBeforeClosing(window, e.name, screen, box, faults);
    }
    closeLeft(window, e.name);
    if (!window.isVisible())
      faults << e.name + QStringLiteral(": the main window closed");
  }
  EXPECT_GT(checked, 10);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// Each screen of the menus, in each state the clerk takes it to (as
// opened, after its Add, with one box typed into and not yet left), offers
// a way out: its ออก shown and enabled, or where typed work has put that
// away, its ยกเลิก.
TEST_F(ScreenExitTest, EveryStateOffersAWayOut) {
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults, typed, closedByTheBox;
  for (const app::ScreenEntry& e : menuScreens()) {
    SCOPED_TRACE(e.name.toStdString());
    QWidget* screen = openSendingDialogsAway(window, e.name);
    if (!screen || qobject_cast<QDialog*>(screen)) {
      closeLeft(window, e.name);
      continue;
    }
    // A screen without an Exit or Cancel of its own is left by its window's close box.
    if (waysOut(screen).isEmpty()) {
      closedByTheBox << e.name;
      closeLeft(window, e.name);
      continue;
    }
    const auto check = [&](const QString& when) {
      if (!offersAWayOut(screen))
        faults << e.name + QStringLiteral(": ") + when + QStringLiteral(": neither ออก nor ยกเลิก is shown and enabled");
    };
    check(QStringLiteral("as opened"));
    // The clerk goes on through whatever the screen says on the way.
    for (int i = 0; i < 8; ++i)
      prompter.script(Answer::Ok);
    QAbstractButton* add = screen->findChild<QPushButton*>(QStringLiteral("cmdAddnew"));
    if (!add || !add->isVisible() || !add->isEnabled())
      add = clerk::buttonStarting(screen, {QStringLiteral("เพิ่ม")});
    if (add) {
      clerk::click(add);
      settle();
      check(QStringLiteral("after ") + add->objectName());
    }
    if (const QList<QLineEdit*> boxes = typingBoxes(screen); !boxes.isEmpty()) {
      clerk::type(boxes.first(), QStringLiteral("1"));
      settle();
      typed << e.name;
      check(boxes.first()->objectName() + QStringLiteral(" typed into"));
    }
    prompter.dropScript();
    closeLeft(window, e.name);
  }
  RecordProperty("typed", typed.join(QLatin1Char(' ')).toStdString());
  RecordProperty("left by the close box", closedByTheBox.join(QLatin1Char(' ')).toStdString());
  EXPECT_TRUE(typed.contains(QStringLiteral("f_loan_rec_ad"))) << typed.join(QLatin1Char(' ')).toStdString();
  EXPECT_GT(typed.size(), 20);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// A row picked from a screen's list is no typed work: with contracts of
// both kinds, a condition, a request waiting for its details and one
// waiting for its decision stored, each screen whose list shows a row keeps
// its ออก (or gives it back) once the first row is picked, and ออก then
// closes the screen at once, asking nothing.
TEST_F(ScreenExitTest, APickedRowIsNoWorkToLose) {
  storeRequest();
  for (const auto& [rid, rentno, stu] : {std::tuple{"550167/00001", "00001/2567", qint64(1)},
                                         std::tuple{"550167/00002", "00002/2567", qint64(0)}})
    store("loan_rec", {{"rid", QString::fromLatin1(rid)}, {"rentno", QString::fromLatin1(rentno)},
                       {"mindex", QStringLiteral("5501P00259") + QString::fromLatin1(rentno)},
                       {"pv_code", QStringLiteral("5501")}, {"farmer", MemberId}, {"mdate", QDate(2024, 1, 1)},
                       {"loandate", QDate(2024, 1, 1)}, {"stu", stu}});
  // A request analysed and passed, waiting for its decision.
  store("loan_req", {{"rid", QStringLiteral("550167/00002")}, {"ref_id", QStringLiteral("00002/2567")},
                     {"pv_code", QStringLiteral("5501")}, {"farmer", MemberId}, {"mdate", QDate(2024, 1, 2)},
                     {"stu", qint64(2)}, {"qstu7", qint64(1)}, {"y_n", qint64(1)}});
  // A condition of the first contract.
  store("loan_cnd", {{"rid", QStringLiteral("55016701/00001")}, {"pv_code", QStringLiteral("5501")},
                     {"mindex", QStringLiteral("5501P0025900001/2567")}, {"rentno", QStringLiteral("00001/2567")},
                     {"mdate", QDate(2024, 2, 1)}, {"cmdno", QStringLiteral("คส.1/2567")}, {"types", QStringLiteral("5")},
                     {"startdate", QDate(2024, 2, 1)}});
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults, picked;
  for (const app::ScreenEntry& e : menuScreens()) {
    SCOPED_TRACE(e.name.toStdString());
    QWidget* screen = openSendingDialogsAway(window, e.name);
    QAbstractItemView* list = screen && !qobject_cast<QDialog*>(screen) ? clerk::firstFilledList(screen) : nullptr;
    if (!list) {
      closeLeft(window, e.name);
      continue;
    }
    for (int i = 0; i < 8; ++i)
      prompter.script(Answer::Ok);
    clerk::pickFirstRow(list);
    settle();
    prompter.dropScript();
    picked << e.name;
    QAbstractButton* exit = exitButton(screen);
    if (!exit) {
      faults << e.name + QStringLiteral(": after a picked row ออก is not shown and enabled");
    } else {
      prompter.script({Answer::Yes, Answer::Yes});
      const qsizetype asked = prompter.asked().size();
      const QStringList question = exitQuestionsWithNothingToLose(screen);
      clerk::click(exit);
      settle();
      prompter.dropScript();
      if (prompter.texts().mid(asked) != question)
        faults << e.name + QStringLiteral(": ออก after a picked row asked ") +
                      prompter.texts().mid(asked).join(QStringLiteral(" | "));
      else if (window.openedScreen(e.name))
        faults << e.name + QStringLiteral(": ออก after a picked row left the screen open");
    }
    closeLeft(window, e.name);
  }
  RecordProperty("picked", picked.join(QLatin1Char(' ')).toStdString());
  EXPECT_TRUE(picked.contains(QStringLiteral("f_loan_rec_ed1_sh"))) << picked.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The contract-document screen holds work to lose only once something is
// typed: a document just added closes by ออก at once; with a box of it
// typed into, ออก asks first, No keeping the screen and what was typed.
TEST_F(ScreenExitTest, ANewContractDocumentClosesAtOnceUntilABoxIsTyped) {
  const QString name = QStringLiteral("f_loan_sanya");
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults;
  for (const bool typing : {false, true}) {
    SCOPED_TRACE(typing ? "typed" : "untouched");
    QWidget* screen = window.openScreen(name);
    ASSERT_TRUE(screen);
    settle();
    clerk::click(child<QAbstractButton>(*screen, QStringLiteral("cmdadd")));
    settle();
    if (!typing) {
      QAbstractButton* exit = exitButton(screen);
      ASSERT_TRUE(exit);
      const qsizetype asked = prompter.asked().size();
      clerk::click(exit);
      settle();
      EXPECT_EQ(prompter.asked().size(), asked) << prompter.texts().mid(asked).join(QStringLiteral(" | ")).toStdString();
      EXPECT_FALSE(window.openedScreen(name)) << "an untouched new document closes at once";
    } else {
      const QList<QLineEdit*> boxes = typingBoxes(screen);
      ASSERT_FALSE(boxes.isEmpty());
      clerk::type(boxes.first(), QStringLiteral("1"));
      settle();
      asksBeforeClosing(window, name, screen, boxes.first(), faults);
    }
    closeLeft(window, name);
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The request details with a stored request picked from its list: its
// fourth page, the applicant's finances, holds the boxes of another table's
// row, and typing there alone is typed work like any other box's. Untouched,
// the page's ออก closes the screen at once; with a lender's debt typed, it
// asks first, No keeping the screen and what was typed, and ending the
// program names the screen.
TEST_F(ScreenExitTest, TypedFinancesOfARequestAskBeforeClosing) {
  storeRequest();
  const QString name = QStringLiteral("f_loan_req_j");
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults;
  for (const bool typing : {false, true}) {
    SCOPED_TRACE(typing ? "typed" : "untouched");
    auto* screen = qobject_cast<ui::RecordScreen*>(window.openScreen(name));
    ASSERT_TRUE(screen);
    settle();
    QAbstractItemView* list = clerk::firstFilledList(screen);
    ASSERT_TRUE(list);
    clerk::pickFirstRow(list);
    settle();
    ASSERT_EQ(screen->state(), ui::RecordState::Editing) << "the request is loaded";
    auto* pages = screen->findChild<QTabWidget*>(QStringLiteral("pgfRequest"));
    ASSERT_TRUE(pages);
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, Qt::NoModifier, pages->tabBar()->tabRect(3).center());
    settle();
    ASSERT_EQ(pages->currentIndex(), 3);
    auto* debt = screen->findChild<QLineEdit*>(QStringLiteral("txtDebt1"));
    ASSERT_TRUE(debt && pages->widget(3)->isAncestorOf(debt));
    // The page's own ออก.
    auto* exit = screen->findChild<QAbstractButton*>(QStringLiteral("cmdexit4"));
    ASSERT_TRUE(exit && exit->isVisible() && exit->isEnabled());
    if (!typing) {
      EXPECT_FALSE(screen->hasUnsavedWork());
      const qsizetype asked = prompter.asked().size();
      clerk::click(exit);
      settle();
      EXPECT_EQ(prompter.asked().size(), asked) << prompter.texts().mid(asked).join(QStringLiteral(" | ")).toStdString();
      EXPECT_FALSE(window.openedScreen(name)) << "an untouched request closes at once";
      closeLeft(window, name);
      continue;
    }
    clerk::typeAndTab(debt, QStringLiteral("1500"));
    settle();
    auto* total = screen->findChild<QLineEdit*>(QStringLiteral("txtDebt"));
    ASSERT_TRUE(total);
    ASSERT_EQ(total->text().remove(QLatin1Char(',')), QStringLiteral("1500.00")) << "the total follows the typed debt";
    EXPECT_TRUE(screen->hasUnsavedWork());
    asksBeforeClosing(window, name, screen, debt, faults);
    closeLeft(window, name);
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// Each screen outside the record cycle that takes typed work with a save of
// its own ("บันทึก…"): its record begun with its Add, or a stored one picked
// from its list and opened with its Edit, and its boxes typed into until it
// holds unsaved work. It says so (ending the program names it), and closing
// asks first; No keeps the screen with what was typed, Yes closes it. A
// dialog is left by its Cancel, which is its way of dropping what was typed.
TEST_F(ScreenExitTest, TypedWorkOutsideTheRecordCycleAsksBeforeClosing) {
  // A deferment petition that the deferment request screen corrects.
  data::Record petition(data::tableSchema(QStringLiteral("loan_cns")));
  petition.setValue(QStringLiteral("rid"), QStringLiteral("N550100001"));
  petition.setValue(QStringLiteral("mdate"), QDate(2024, 1, 1));
  petition.setValue(QStringLiteral("ref_id"), QStringLiteral("00001/2567"));
  data::Table(*db, petition.schema()).insert(petition);
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults, checked;
  for (const app::ScreenEntry& e : menuScreens()) {
    SCOPED_TRACE(e.name.toStdString());
    QWidget* screen = openSendingDialogsAway(window, e.name);
    if (!screen || qobject_cast<ui::RecordScreen*>(screen) || qobject_cast<QDialog*>(screen)) {
      closeLeft(window, e.name);
      continue;
    }
    prompter.script({Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok});
    if (QAbstractButton* add = clerk::buttonStarting(screen, {QStringLiteral("เพิ่ม")})) {
      clerk::click(add);
    } else if (QAbstractItemView* list = clerk::firstFilledList(screen)) {
      clerk::pickFirstRow(list);
      if (QAbstractButton* edit = clerk::buttonStarting(screen, {QStringLiteral("แก้ไข"), QStringLiteral("ป้อน")}))
        clerk::click(edit);
    }
    settle();
    auto* work = dynamic_cast<ui::PendingWork*>(screen);
    QLineEdit* typedBox = nullptr;
    if (clerk::buttonStarting(screen, {QStringLiteral("บันทึก")})) {
      for (QLineEdit* box : typingBoxes(screen)) {
        if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
          continue;
        clerk::typeAndTab(box, qobject_cast<ui::DateEdit*>(box) ? common::typedDate(QDate(2025, 2, 3)) : QStringLiteral("1"));
        settle();
        typedBox = box;
        if (work && work->hasUnsavedWork())
          break;
      }
    }
    prompter.dropScript();
    if (typedBox && !work)
      faults << e.name + QStringLiteral(": takes typed work with a save of its own, but never says it holds unsaved work");
    else if (typedBox && work->hasUnsavedWork()) {
      checked << e.name;
      asksBeforeClosing(window, e.name, screen, typedBox, faults);
    }
    closeLeft(window, e.name);
    if (!window.isVisible())
      faults << e.name + QStringLiteral(": the main window closed");
  }
  RecordProperty("screens", checked.join(QLatin1Char(' ')).toStdString());
  for (const char* entry : {"f_loan_cns2", "f_loan_cns", "f_loan_sanya"})
    EXPECT_TRUE(checked.contains(QString::fromLatin1(entry))) << entry;
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// Each entry screen, a new record saved with its own button (a stored
// request picked where the screen completes one; a condition keyed for a
// stored contract): the screen holds nothing
// to lose, be it the next new record readied or the saved one shown, so its
// Exit is there and closes it at once, asking nothing.
TEST_F(ScreenExitTest, AfterASaveExitClosesAtOnce) {
  storeRequest();
  store("projitms", {{"pj_pv_code", QStringLiteral("5501")}, {"pj_code", QStringLiteral("00259")},
                     {"pj_name", QStringLiteral("โครงการทดสอบ")}});
  store("loan_rec", {{"rid", QStringLiteral("550167/00001")}, {"pv_code", QStringLiteral("5501")},
                     {"mindex", QStringLiteral("55010025900001/2567")}, {"rentno", QStringLiteral("00001/2567")},
                     {"prentno", QStringLiteral("550100001/2567")}, {"projcode", QStringLiteral("00259")},
                     {"projname", QStringLiteral("โครงการทดสอบ")}, {"farmer", MemberId},
                     {"sex", QStringLiteral("นาย")}, {"firstname", QStringLiteral("สมชาย")}, {"lastname", QStringLiteral("ใจดี")},
                     {"rentdate", QDate(2024, 1, 1)}, {"loandate", QDate(2024, 1, 1)},
                     {"principle", QVariant::fromValue(common::Decimal(36500))},
                     {"dcapital", QVariant::fromValue(common::Decimal(36500))}, {"finish_flag", false}});
  // Where filling each box with a value of its kind cannot complete a record.
  const QHash<QString, std::function<void(QWidget*)>> keyed{{QStringLiteral("f_loan_cnd_ad"), keyCondition},
                                                            {QStringLiteral("f_loan_cnd_ad1"), keyCondition}};
  app::MainWindow window(registry, context());
  clerk::sitAt(&window);
  QStringList faults, saved, unsaved;
  for (const app::ScreenEntry& e : menuScreens()) {
    SCOPED_TRACE(e.name.toStdString());
    auto* screen = qobject_cast<ui::RecordScreen*>(window.openScreen(e.name));
    settle();
    if (!screen) {
      closeLeft(window, e.name);
      continue;
    }
    // The clerk goes on through whatever the screen says while the record is filled.
    for (int i = 0; i < 40; ++i)
      prompter.script(Answer::Yes);
    if (auto* add = screen->findChild<QPushButton*>(QStringLiteral("cmdAddnew")); add && add->isVisible() && add->isEnabled())
      clerk::click(add);
    else if (QAbstractItemView* list = clerk::firstFilledList(screen))
      clerk::pickFirstRow(list);
    settle();
    if (const auto key = keyed.constFind(e.name); key != keyed.constEnd())
      (*key)(screen);
    else
      fillRecord(screen);
    ui::tellStatus(screen, QString());
    const qsizetype asked = prompter.asked().size();
    QAbstractButton* save = screen->findChild<QPushButton*>(QStringLiteral("cmdNewSave"));
    if (!save || !save->isVisible() || !save->isEnabled())
      save = clerk::buttonStarting(screen, {QStringLiteral("บันทึก"), QStringLiteral("ยืนยัน")});
    if (save)
      clerk::click(save);
    settle();
    prompter.dropScript();
    bool stopped = false;
    for (const common::Message& m : prompter.asked().mid(asked))
      stopped = stopped || m.icon == common::Icon::Stop;
    if (!save || stopped || !ui::statusText(screen).startsWith(QStringLiteral("บันทึก"))) {
      unsaved << e.name;
      closeLeft(window, e.name);
      continue;
    }
    saved << e.name;
    const qsizetype before = prompter.asked().size();
    if (QAbstractButton* exit = exitButton(screen)) {
      clerk::click(exit);
      settle();
      if (prompter.asked().size() > before)
        faults << e.name + QStringLiteral(": Exit after a save asked ") + prompter.texts().mid(before).join(QStringLiteral(" | "));
      else if (window.openedScreen(e.name))
        faults << e.name + QStringLiteral(": Exit after a save left the screen open");
    } else {
      faults << e.name + QStringLiteral(": after a save the screen offers no Exit");
    }
    closeLeft(window, e.name);
  }
  RecordProperty("saved", saved.join(QLatin1Char(' ')).toStdString());
  RecordProperty("not saved by the filled boxes", unsaved.join(QLatin1Char(' ')).toStdString());
  for (const char* entry : {"frm_loan_cus1", "f_loan_req_jo", "f_loan_req_j", "f_loan_cnd_ad"})
    EXPECT_TRUE(saved.contains(QString::fromLatin1(entry))) << entry << " saved; not saved: " << unsaved.join(QLatin1Char(' ')).toStdString();
  EXPECT_GE(saved.size(), 8) << "saved: " << saved.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace

