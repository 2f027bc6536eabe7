// The exit check: every screen of the menus, opened from its menu entry
// inside the main window, closes by its Exit (or its close box where it has
// none) and takes nothing else with it; a screen holding typed, unsaved
// work asks its exit question first, No keeping it and what was typed.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "shell_fixture.h"
#include "support/clerk.h"
#include "ui/record/record_screen.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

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

// The window that holds a screen: its frame in the area, or its own.
QWidget* holder(QWidget* screen) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
    return frame;
  return screen;
}

// The first box of the record that the clerk can type into, as Tab would
// reach it: a plain line bound to a field of the screen's table.
QLineEdit* firstTypingBox(ui::RecordScreen* screen) {
  for (const ui::FieldSpec& f : screen->fields().specs()) {
    auto* e = qobject_cast<QLineEdit*>(screen->fields().control(f.control));
    if (e && !f.field.isEmpty() && f.kind == ui::FieldKind::Text && e->isVisible() && e->isEnabled() &&
        !e->isReadOnly() && e->focusPolicy() != Qt::NoFocus)
      return e;
  }
  return nullptr;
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

  // Closes the screen as the clerk does: its Exit, else its close box.
  static void leave(QWidget* screen) {
    if (QAbstractButton* exit = exitButton(screen))
      clerk::click(exit);
    else
      holder(screen)->close();
    settle();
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
    // An untouched screen asks at most its exit question; Yes closes it.
    prompter.script(Answer::Yes);
    const qsizetype asked = prompter.asked().size();
    leave(screen);
    if (prompter.asked().size() - asked > 1)
      faults << e.name + QStringLiteral(": Exit asked ") + prompter.texts().mid(asked).join(QStringLiteral(" | "));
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
    const QString typed = box->text();
    if (!record->hasUnsavedWork()) {
      faults << e.name + QStringLiteral(": typed into ") + box->objectName() + QStringLiteral(", no unsaved work");
    } else {
      ++checked;
      for (const Answer answer : {Answer::No, Answer::Yes}) {
        prompter.script(answer);
        const qsizetype asked = prompter.asked().size();
        leave(screen);
        if (prompter.asked().size() == asked)
          faults << e.name + QStringLiteral(": closed with typed work without asking");
        prompter.dropScript();
        // A screen that refuses to close while a record is added says why, and stays.
        if (prompter.asked().size() > asked && prompter.asked()[asked].buttons == common::Buttons::Ok) {
          if (window.openedScreen(e.name) != screen || box->text() != typed)
            faults << e.name + QStringLiteral(": a refused close lost the screen or what was typed");
          break;
        }
        if (answer == Answer::No && (window.openedScreen(e.name) != screen || box->text() != typed)) {
          faults << e.name + QStringLiteral(": No did not keep the screen and what was typed");
          break;
        }
        if (answer == Answer::Yes && window.openedScreen(e.name))
          faults << e.name + QStringLiteral(": Yes did not close the screen");
      }
    }
    if (QWidget* left = window.openedScreen(e.name)) {
      prompter.script({Answer::Yes, Answer::Yes, Answer::Yes});
      if (auto* cancel = left->findChild<QPushButton*>(QStringLiteral("cmdCancel")); cancel && cancel->isEnabled())
        clerk::click(cancel);
      holder(left)->close();
      settle();
      prompter.dropScript();
    }
    if (!window.isVisible())
      faults << e.name + QStringLiteral(": the main window closed");
  }
  EXPECT_GT(checked, 10);
  EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
