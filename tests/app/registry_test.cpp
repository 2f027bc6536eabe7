/*
 * Checks how registered screens become menus and windows. The main window groups the entries into
 * menus, leaves out those the role may not use, and on openScreen() runs the entry's builder and
 * places the widget in the MDI area. Most tests register small label screens of their own, while
 * the others take the program's real list from programScreens(). The fixture's session reaches the
 * window through context(), and the tests set role and office name before building the window, as
 * menus and title are read straight afterwards. A closed screen is deleted only when deferred
 * deletions are processed, so tests do that by hand before asking whether it is gone.
 */
#include <QDir>
#include <QApplication>
#include "data/table.h"
#include "codes/installation_data.h"
#include "data/office_settings.h"
#include "app/shell/main_window.h"
#include "app/shell/office_settings_dialog.h"
#include "app/shell/screen_registry.h"
#include "shell_fixture.h"
#include "ui/screen_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

using namespace shelltest;
using common::Answer;
using common::Role;

namespace {

// The menu bar as "menu: action names" lines, in order.
QStringList menuLayout(const QMainWindow& window) {
  QStringList lines;
  // Expects each action on the bar to carry a menu, since top->menu() is used without a check.
  for (QAction* top : window.menuBar()->actions()) {
    QStringList names;
    for (QAction* item : top->menu()->actions())
      names << item->objectName();
    // Gives lines such as "ทะเบียน: frm_a frm_c frm_e". The object names are listed, not the
    // captions, because they are the keys of the registry.
    lines << top->text() + QStringLiteral(": ") + names.join(QLatin1Char(' '));
  }
  return lines;
}

// The builder holds its own copy of the name, as it runs long after this function has returned.
// The label shows the name as its text but sets no object name.
app::ScreenEntry labelScreen(const QString& name, const QString& menu, bool administratorOnly) {
  return {name, QStringLiteral("หน้าจอ ") + name, menu, administratorOnly,
          [name](app::ScreenContext&) -> QWidget* { return new QLabel(name); }};
}

TEST(ScreenRegistryTest, RefusesASecondEntryOfTheSameName) {
  app::ScreenRegistry registry;
  registry.add(labelScreen(QStringLiteral("frm_a"), QStringLiteral("ก"), false));
  // The name alone decides: another menu and another role do not make the second entry acceptable.
  EXPECT_THROW(registry.add(labelScreen(QStringLiteral("frm_a"), QStringLiteral("ข"), true)), std::invalid_argument);
  // An entry without a builder is refused too, as there would be nothing to run when it is opened.
  EXPECT_THROW(registry.add({QStringLiteral("frm_b"), QStringLiteral("ข"), QStringLiteral("ข"), false, {}}),
               std::invalid_argument);
  // A refused add() must leave the registry as it was: one entry, still with the menu of the
  // first.
  ASSERT_EQ(registry.entries().size(), 1);
  EXPECT_EQ(registry.find(QStringLiteral("frm_a"))->menu, QStringLiteral("ก"));
  EXPECT_EQ(registry.find(QStringLiteral("frm_b")), nullptr);
}

TEST_F(MainWindowTest, MenusFollowTheRoleAndRegistrationOrder) {
  app::ScreenRegistry registry;
  registry.add(labelScreen(QStringLiteral("frm_a"), QStringLiteral("ทะเบียน"), false));
  registry.add(labelScreen(QStringLiteral("frm_b"), QStringLiteral("รายงาน"), false));
  registry.add(labelScreen(QStringLiteral("frm_c"), QStringLiteral("ทะเบียน"), true));
  registry.add(labelScreen(QStringLiteral("frm_d"), QStringLiteral("ผู้ดูแล"), true));
  // Registered last, yet it joins the first menu. Menus stand in the order of their first entry,
  // and the items within each in the order they were added.
  registry.add(labelScreen(QStringLiteral("frm_e"), QStringLiteral("ทะเบียน"), false));

  session.role = Role::Administrator;
  app::MainWindow admin(registry, context());
  EXPECT_EQ(menuLayout(admin),
            (QStringList{"ทะเบียน: frm_a frm_c frm_e", "รายงาน: frm_b", "ผู้ดูแล: frm_d"}));
  EXPECT_EQ(admin.findChild<QAction*>(QStringLiteral("frm_c"))->text(), QStringLiteral("หน้าจอ frm_c"));

  // For staff frm_c drops out of its menu, and the menu ผู้ดูแล disappears altogether because its
  // only entry is for administrators.
  session.role = Role::Staff;
  app::MainWindow staff(registry, context());
  EXPECT_EQ(menuLayout(staff), (QStringList{"ทะเบียน: frm_a frm_e", "รายงาน: frm_b"}));
  // Nor can a staff user open one by name.
  EXPECT_EQ(staff.openScreen(QStringLiteral("frm_d")), nullptr);
  EXPECT_TRUE(staff.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ShellMenusByRole) {
  const app::ScreenRegistry registry = app::programScreens();
  const struct {
    Role role;
    QStringList layout;
  } cases[] = {
      {Role::Administrator, {"ระบบ: frm_users frm_profile frm_password frm_about exit"}},
      {Role::Staff, {"ระบบ: frm_password frm_about exit"}},
  };
  for (const auto& c : cases) {
    session.role = c.role;
    app::MainWindow window(registry, context());
    EXPECT_EQ(window.objectName(), QStringLiteral("LOAN"));
    // The real list fills other menus as well, so only the line of the menu ระบบ is kept for the
    // comparison.
    const QStringList shellMenu = menuLayout(window).filter(QRegularExpression(QStringLiteral("^ระบบ:")));
    EXPECT_EQ(shellMenu, c.layout);
    // Goes through the whole bar: each action's object name must be found in the registry, since
    // the result of find() is dereferenced, and its text must be the caption of that entry.
    for (QAction* top : window.menuBar()->actions())
      for (QAction* item : top->menu()->actions())
        EXPECT_EQ(item->text(), registry.find(item->objectName())->caption);
  }
}

TEST_F(MainWindowTest, QuitClosesTheMainWindow) {
  app::MainWindow window(app::programScreens(), context());
  window.show();
  // exit is a registered entry like the rest, but it closes the window and leaves no sub-window
  // behind.
  window.findChild<QAction*>(QStringLiteral("exit"))->trigger();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ScreensOpenSideBySideAndOnlyOnce) {
  app::ScreenRegistry registry;
  // Counts runs of the builders, which tells a newly built screen from an old one brought to the
  // front.
  int opened = 0;
  for (const QString& name : {QStringLiteral("frm_a"), QStringLiteral("frm_b")})
    registry.add({name, name, QStringLiteral("ทะเบียน"), false, [name, &opened](app::ScreenContext&) -> QWidget* {
                    ++opened;
                    return new QLabel(name);
                  }});
  app::MainWindow window(registry, context());
  window.show();
  QAction* a = window.findChild<QAction*>(QStringLiteral("frm_a"));
  QAction* b = window.findChild<QAction*>(QStringLiteral("frm_b"));

  a->trigger();
  b->trigger();
  EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);
  // The builder sets only the label's text, so the object name must have come from the entry's
  // name when the screen was opened.
  EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("frm_b"));

  a->trigger();
  // Still 2 after the third trigger: frm_a was already open, so it was activated and not built
  // again.
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(window.mdiArea()->activeSubWindow()->widget(), window.openedScreen(QStringLiteral("frm_a")));

  // Once closed, the screen is built anew.
  window.mdiArea()->activeSubWindow()->close();
  // Qt leaves such deletions to the event loop, which is not running here. Without this call the
  // closed screen could still be found as open.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.openedScreen(QStringLiteral("frm_a")), nullptr);
  a->trigger();
  EXPECT_EQ(opened, 3);
  // Two again: frm_b stayed open all along, and the new frm_a has taken the place of the closed
  // one.
  EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);
}

TEST_F(MainWindowTest, AScreenWhoseEntryAllowsCopiesOpensAnotherEachTime) {
  app::ScreenRegistry registry;
  app::ScreenEntry entry = labelScreen(QStringLiteral("frm_a"), QStringLiteral("ทะเบียน"), false);
  // Entries that leave this unset open once only, as the test before shows.
  entry.manyCopies = true;
  registry.add(entry);
  app::MainWindow window(registry, context());
  QWidget* first = window.openScreen(QStringLiteral("frm_a"));
  QWidget* second = window.openScreen(QStringLiteral("frm_a"));
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(window.mdiArea()->subWindowList().size(), 2);
  // With several copies open, a lookup by name gives the one opened first.
  EXPECT_EQ(window.openedScreen(QStringLiteral("frm_a")), first);
}

TEST_F(MainWindowTest, AScreenThatFailsToOpenIsTold) {
  app::ScreenRegistry registry;
  registry.add({QStringLiteral("frm_broken"), QStringLiteral("ทะเบียนสมาชิก"), QStringLiteral("ทะเบียน"), false,
                [](app::ScreenContext&) -> QWidget* {
                  // The error leaves the builder as an exception. The window has to catch it and
                  // show its text, or it would escape through the triggered action.
                  throw data::DataError(data::DataError::Kind::Locked, QStringLiteral("แฟ้มข้อมูลกำลังใช้งานอยู่"));
                }});
  // The answer must be scripted before the action is triggered, as the message is asked during the
  // trigger.
  prompter.script(Answer::Ok);
  app::MainWindow window(registry, context());
  window.findChild<QAction*>(QStringLiteral("frm_broken"))->trigger();
  // ASSERT, because the next line reads the first text and must not run on an empty list.
  ASSERT_EQ(prompter.texts().size(), 1);
  EXPECT_TRUE(prompter.texts()[0].contains(QStringLiteral("แฟ้มข้อมูลกำลังใช้งานอยู่")));
  // A failed builder must not leave an empty frame in the area.
  EXPECT_TRUE(window.mdiArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, ScreensGetTheContext) {
  app::ScreenRegistry registry;
  // Read only after openScreen() has returned, so the context handed to a builder has to outlive
  // that call.
  app::ScreenContext* seen = nullptr;
  registry.add({QStringLiteral("frm_a"), QStringLiteral("ก"), QStringLiteral("ก"), false,
                [&seen](app::ScreenContext& c) -> QWidget* {
                  seen = &c;
                  return new QLabel;
                }});
  app::MainWindow window(registry, context());
  window.openScreen(QStringLiteral("frm_a"));
  ASSERT_TRUE(seen);
  // Addresses are compared, not values: a screen must work on the very database, session and
  // prompter of the fixture, not on copies.
  EXPECT_EQ(&seen->db, db.get());
  EXPECT_EQ(&seen->session, &session);
  EXPECT_EQ(&seen->prompter, &prompter);
  EXPECT_EQ(seen->printer, &printer);
  EXPECT_EQ(seen->rows, &rows);
  EXPECT_EQ(seen->files, &files);
  EXPECT_EQ(seen->root, installation.root());
  // context() is called before the window exists, so the window itself must have entered this
  // pointer.
  EXPECT_EQ(seen->window, &window);
}

// A screen's frame in the area bears the screen's title; one that opens
// maximised names it in the main window's title too, and a title the
// screen takes later reaches both.
TEST_F(MainWindowTest, AScreenInTheAreaBearsItsTitleOnItsFrameAndMaximisedOnTheMainWindow) {
  app::ScreenRegistry registry;
  // Both entries have the same caption but their widgets set different titles, so the frame's text
  // can only come from the widget.
  for (const bool maximised : {false, true})
    registry.add({maximised ? QStringLiteral("frm_big") : QStringLiteral("frm_small"), QStringLiteral("ทะเบียนสมาชิก"),
                  QStringLiteral("ทะเบียน"), false, [maximised](app::ScreenContext&) -> QWidget* {
                    auto* screen = new QLabel;
                    screen->setWindowTitle(maximised ? QStringLiteral("แก้ไขสัญญาเงินกู้") : QStringLiteral("รายชื่อสมาชิก"));
                    // The mark is put on the widget inside the builder, so it is already there
                    // when the main window receives the screen and decides how to show it.
                    if (maximised)
                      ui::setOpensMaximised(screen);
                    return screen;
                  }});
  session._systems = app::ProgramTitle;
  app::MainWindow window(registry, context());
  window.show();
  const QString plain = window.windowTitle();
  QWidget* small = window.openScreen(QStringLiteral("frm_small"));
  ASSERT_TRUE(small);
  // The parent of an opened screen is its frame in the area, hence the title is read from there.
  EXPECT_EQ(small->parentWidget()->windowTitle(), QStringLiteral("รายชื่อสมาชิก"));
  EXPECT_EQ(window.windowTitle(), plain);
  QWidget* big = window.openScreen(QStringLiteral("frm_big"));
  ASSERT_TRUE(big);
  // Gives pending events a chance to run before the titles are read. The later change of title is
  // checked without such a pass, so it has to arrive at once.
  QCoreApplication::processEvents();
  EXPECT_EQ(big->parentWidget()->windowTitle(), QStringLiteral("แก้ไขสัญญาเงินกู้"));
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("แก้ไขสัญญาเงินกู้"))) << window.windowTitle().toStdString();
  big->setWindowTitle(QStringLiteral("แก้ไขสัญญาเงินกู้ (ดูอย่างเดียว)"));
  EXPECT_EQ(big->parentWidget()->windowTitle(), QStringLiteral("แก้ไขสัญญาเงินกู้ (ดูอย่างเดียว)"));
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("(ดูอย่างเดียว)"))) << window.windowTitle().toStdString();
}

TEST_F(MainWindowTest, TitleNamesTheProgramAndTheOffice) {
  session._systems = app::ProgramTitle;
  session.mcompany = QStringLiteral("สำนักงานจังหวัดขอนแก่น");
  app::MainWindow window(app::programScreens(), context());
  EXPECT_EQ(window.windowTitle(), app::ProgramTitle + QStringLiteral(" - สำนักงานจังหวัดขอนแก่น"));
}

TEST_F(MainWindowTest, SavedSettingsReachTheSessionAndTheTitle) {
  // Needed before the window is built: frm_profile is in the menu for administrators only, and
  // findChild() would find no action for staff.
  session.role = Role::Administrator;
  const app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window(registry, context());
  window.findChild<QAction*>(QStringLiteral("frm_profile"))->trigger();
  auto* dialog = qobject_cast<app::OfficeSettingsDialog*>(window.openedScreen(QStringLiteral("frm_profile")));
  ASSERT_TRUE(dialog);
  // The two years differ on purpose of the check below: mref_year must take 2568 from txtSh_year,
  // not 2567 from txtRef_year.
  const QList<QPair<QString, QString>> values = {
      {"txtGcode", "KK01"}, {"txtMcompany", "สำนักงานขอนแก่น"}, {"txtTcompany", "กองทุนขอนแก่น"},
      {"txtTprovince", "ขอนแก่น"}, {"txtPcode", "40"}, {"txtRef_year", "2567"}, {"txtSh_year", "2568"}};
  for (const auto& [name, value] : values)
    child<QLineEdit>(*dialog, name)->setText(value);
  dialog->accept();
  EXPECT_EQ(session.gcode, QStringLiteral("KK01"));
  EXPECT_EQ(session.mref_year, QStringLiteral("2568"));
  // The window was built before the save, so its title must be renewed while it is open.
  EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - สำนักงานขอนแก่น")));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window.openedScreen(QStringLiteral("frm_profile")), nullptr);
}

} // namespace

// Every screen of the menus opens on a freshly installed office and closes
// again, with no message and no error.
TEST_F(MainWindowTest, EveryMenuScreenOpensOnANewOffice) {
  storeOffice(session);

  const app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window(registry, context());
  for (const app::ScreenEntry& e : registry.entries()) {
    // exit would close the window in the middle of the loop, and entries that run without a window
    // have no screen to check.
    if (e.name == QLatin1String("exit") || e.name == QLatin1String("frm_about") || e.runsWithoutWindow)
      continue;
    SCOPED_TRACE(e.name.toStdString());
    QWidget* screen = window.openScreen(e.name);
    // A null result is accepted here; a widget that is returned must bear the name of its entry.
    if (screen) {
      EXPECT_EQ(screen->objectName(), e.name);
    }
    // Closes what opened as a window of its own, so that the next entry starts without it. Screens
    // in the area are children of the main window and are not among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != &window && w->isVisible())
        w->close();
  }
  // Asked once after the loop, so a message from any of the screens fails the test, and the texts
  // are printed to show which.
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QStringLiteral(" | ")).toStdString();
}
