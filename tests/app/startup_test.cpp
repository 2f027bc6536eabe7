/*
 * Runs the whole program start against temporary installations and checks its exit code, its
 * messages and the dialogs it showed, in order. ScriptedStartupUi stands in for the user: it
 * passes each dialog to the handler registered under its objectName and records what the main
 * window offers instead of running it. StartupTest supplies the installation and helpers that put
 * users and settings into its database before a run. Handlers and message answers are registered
 * before app::runProgram is called, and the recorded fields are read afterwards. The exit codes
 * checked are 0 for a cancelled dialog, 1 for a refused start, and otherwise the main window's own
 * code.
 */
#include "codes/lookups.h"
#include "data/table.h"
#include "data/office_settings.h"
#include "app/shell/login_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "app/user_store.h"
#include "data/migrate.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <map>

#include <unistd.h>

using namespace shelltest;
using common::Answer;
using common::Role;

namespace {

// A start-up whose dialogs are played by the test: each dialog shown goes
// to the handler of its objectName, which fills it in and accepts or
// rejects it; the main window is looked at and not run.
class ScriptedStartupUi : public app::StartupUi {
public:
  using Handler = std::function<void(QDialog&)>;

  // Registering the same name again replaces the earlier handler. A handler stays in place after
  // use, so it serves every showing of its dialog.
  void on(const QString& dialog, Handler handler) { m_handlers[dialog] = std::move(handler); }

  common::Prompter& prompter() override { return m_prompter; }
  // This object keeps ownership of the doubles behind these pointers, so it must outlive the run
  // that uses them.
  ui::ReportPrinter* reportPrinter() override { return &m_printer; }
  ui::RowPresenter* rowPresenter() override { return &m_rows; }
  ui::FileChooser* fileChooser() override { return &m_files; }

  int runDialog(QDialog& dialog) override {
    // Recorded before the lookup, so a dialog nobody expected still appears in the list.
    shown << dialog.objectName();
    const auto handler = m_handlers.find(dialog.objectName());
    if (handler == m_handlers.end()) {
      // Marks the test as failed without stopping it. Returning Rejected then lets the program
      // carry on as after a cancel, rather than wait for input that never comes.
      ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
      return QDialog::Rejected;
    }
    // show() does not block as exec() would, so the handler runs at once on a visible dialog. Its
    // accept() or reject() sets the result returned below.
    dialog.show();
    handler->second(dialog);
    return dialog.result();
  }

  int runMainWindow(QApplication&, app::MainWindow& window) override {
    mainWindowShown = true;
    title = window.windowTitle();
    // Goes one level deep: the entries of each top-level menu are recorded by objectName, but a
    // submenu's own entries are not. The names are copied here because the window need not exist
    // once the run is over.
    for (QAction* menu : window.menuBar()->actions())
      for (QAction* item : menu->menu()->actions())
        actions << item->objectName();
    return mainWindowCode;
  }

  support::ScriptedPrompter& messages() { return m_prompter; }

  QStringList shown;
  bool mainWindowShown = false;
  QString title;
  QStringList actions;
  // What runMainWindow hands back, which lets a test see whether the program passes the window's
  // code on.
  int mainWindowCode = 0;

private:
  std::map<QString, Handler> m_handlers;
  support::ScriptedPrompter m_prompter;
  support::RecordingReportPrinter m_printer;
  support::ScriptedRowPresenter m_rows;
  support::ScriptedFileChooser m_files;
};

// A box missing from the dialog makes child() throw with the box's name, so a renamed control
// shows up as a clear test error.
void type(QDialog& dialog, const QString& box, const QString& text) {
  child<QLineEdit>(dialog, box)->setText(text);
}

ScriptedStartupUi::Handler login(const QString& user, const QString& password) {
  // Captures copies, since the handler runs long after the arguments of login() are gone. accept()
  // submits the dialog, whose own check of the password decides whether it closes.
  return [user, password](QDialog& d) {
    type(d, QStringLiteral("txtUserID"), user);
    type(d, QStringLiteral("txtPassword"), password);
    d.accept();
  };
}

// Enters the same values that writeSettings() stores directly, so both routes lead to the same
// window title. Keep the two in step.
void fillSettings(QDialog& d) {
  type(d, QStringLiteral("txtGcode"), QStringLiteral("KK01"));
  type(d, QStringLiteral("txtMcompany"), QStringLiteral("สำนักงานจังหวัดขอนแก่น"));
  type(d, QStringLiteral("txtTcompany"), QStringLiteral("กองทุนจังหวัดขอนแก่น"));
  type(d, QStringLiteral("txtTprovince"), QStringLiteral("ขอนแก่น"));
  type(d, QStringLiteral("txtPcode"), QStringLiteral("40"));
  type(d, QStringLiteral("txtRef_year"), QStringLiteral("2567"));
  type(d, QStringLiteral("txtSh_year"), QStringLiteral("2568"));
  d.accept();
}

// An installation whose database lives in <root>/loan/loan.db, run as if
// the program sat in <root>/progs.
class StartupTest : public ::testing::Test {
protected:
  // The data folder is worked out from this path: <root>/progs/loan leads to <root>/loan.
  QString executable() const { return QDir(installation.root()).filePath(QStringLiteral("progs/loan")); }
  QString databaseFile() const { return QDir(installation.dataFolder()).filePath(QStringLiteral("loan.db")); }

  // Opens a new connection on each call, owned by the caller. It also brings the database into
  // being when the file is not there yet, which is how the tests prepare one before the first run.
  std::unique_ptr<data::Database> openDatabase() {
    data::ConnectionSettings s;
    s.sqliteFile = databaseFile();
    return data::openOfficeDatabase(s);
  }

  void addUser(const QString& id, const QString& password, Role role) {
    // The temporary database lives until the end of this full statement, so it outlasts the
    // UserStore that refers to it.
    app::UserStore(*openDatabase()).createUser(id, QStringLiteral("ผู้ใช้ ") + id, password, role);
  }

  void writeSettings() {
    auto db = openDatabase();
    data::Record row(data::tableSchema(QStringLiteral("profile")));
    row.setValue(QStringLiteral("gcode"), QStringLiteral("KK01"));
    row.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานจังหวัดขอนแก่น"));
    row.setValue(QStringLiteral("tcompany"), QStringLiteral("กองทุนจังหวัดขอนแก่น"));
    row.setValue(QStringLiteral("tprovince"), QStringLiteral("ขอนแก่น"));
    row.setValue(QStringLiteral("pcode"), QStringLiteral("40"));
    row.setValue(QStringLiteral("ref_year"), QStringLiteral("2567"));
    row.setValue(QStringLiteral("sh_year"), QStringLiteral("2568"));
    data::writeProfile(*db, row);
  }

  // Needs a QApplication that already exists; all runs in the test process share it.
  int run() { return app::runProgram(*qApp, executable(), ui); }

  support::TempInstallation installation;
  ScriptedStartupUi ui;
};

TEST_F(StartupTest, FirstStartCreatesTheAdministratorAndAsksForTheSettingsWithoutAnotherLogin) {
  // A new installation: not even the data folder exists yet.
  ASSERT_TRUE(QDir(installation.dataFolder()).removeRecursively());
  ui.on(QStringLiteral("frm_first_admin"), [](QDialog& d) {
    type(d, QStringLiteral("txtUserID"), QStringLiteral("chief"));
    type(d, QStringLiteral("txtCname"), QStringLiteral("หัวหน้า สำนักงาน"));
    type(d, QStringLiteral("txtPassword"), QStringLiteral("chief-pass"));
    type(d, QStringLiteral("txtPassword2"), QStringLiteral("chief-pass"));
    d.accept();
  });
  ui.on(QStringLiteral("frm_profile"), fillSettings);
  // A value no other path here returns, so 7 can only have come from the main window.
  ui.mainWindowCode = 7;

  EXPECT_EQ(run(), 7);
  EXPECT_EQ(ui.shown, (QStringList{"frm_first_admin", "frm_profile"}));
  EXPECT_TRUE(ui.mainWindowShown);
  EXPECT_EQ(ui.title, app::ProgramTitle + QStringLiteral(" - สำนักงานจังหวัดขอนแก่น"));
  for (const char* adminOnly : {"frm_users", "frm_profile", "frm_fiscal"})
    EXPECT_TRUE(ui.actions.contains(QString::fromLatin1(adminOnly))) << adminOnly;
  // No message box was raised on the way.
  EXPECT_TRUE(ui.messages().asked().isEmpty());
  {
    // The new installation came with the fixed codes and the address list.
    auto db = openDatabase();
    // This connection sits in its own block so that it is gone before the second start opens the
    // same file.
    EXPECT_EQ(codes::nameOf(*db, QStringLiteral("typecus"), QStringLiteral("2")), QStringLiteral("สถาบันเกษตรกร"));
    EXPECT_EQ(data::Table(*db, QStringLiteral("tumbones")).count(), 2);
  }

  // The next start goes straight from the login to the main window.
  ScriptedStartupUi next;
  // A new script with a login handler alone: if the administrator or settings dialog came up
  // again, it would count as unexpected and fail the test.
  next.on(QStringLiteral("frm_login"), login(QStringLiteral("chief"), QStringLiteral("chief-pass")));
  EXPECT_EQ(app::runProgram(*qApp, executable(), next), 0);
  EXPECT_EQ(next.shown, QStringList{QStringLiteral("frm_login")});
  EXPECT_TRUE(next.mainWindowShown);
}

TEST_F(StartupTest, StaffLoginReachesTheMainWindowWithoutAdministratorMenus) {
  addUser(QStringLiteral("somchai"), QStringLiteral("staff-pass"), Role::Staff);
  // Without this row a staff login ends with code 1, as StaffCannotStartAnOfficeWithoutSettings
  // shows.
  writeSettings();
  ui.on(QStringLiteral("frm_login"), login(QStringLiteral("somchai"), QStringLiteral("staff-pass")));
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(ui.mainWindowShown);
  EXPECT_TRUE(ui.actions.contains(QStringLiteral("frm_password")));
  for (const char* adminOnly : {"frm_users", "frm_profile", "frm_fiscal"})
    EXPECT_FALSE(ui.actions.contains(QString::fromLatin1(adminOnly))) << adminOnly;
  EXPECT_EQ(ui.title, app::ProgramTitle + QStringLiteral(" - สำนักงานจังหวัดขอนแก่น"));
}

// Each case stops at the last dialog in its list. Whether a user exists decides which dialog comes
// first: the administrator form in an empty database, the login otherwise.
TEST_F(StartupTest, CancelledDialogsEndTheProgram) {
  const struct {
    const char* what;
    bool withUsers;
    QStringList shown;
  } cases[] = {
      {"first administrator", false, {"frm_first_admin"}},
      {"login", true, {"frm_login"}},
      {"office settings", true, {"frm_login", "frm_profile"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets its own installation, because a user left by one would change the first
    // dialog of the next.
    support::TempInstallation fresh;
    ScriptedStartupUi cancelling;
    const QString exe = QDir(fresh.root()).filePath(QStringLiteral("progs/loan"));
    if (c.withUsers) {
      data::ConnectionSettings s;
      s.sqliteFile = QDir(fresh.dataFolder()).filePath(QStringLiteral("loan.db"));
      app::UserStore(*data::openOfficeDatabase(s))
          .createUser(QStringLiteral("boss"), QStringLiteral("ผู้ดูแล"), QStringLiteral("boss-pass"),
                      Role::Administrator);
    }
    const auto reject = [](QDialog& d) { d.reject(); };
    cancelling.on(QStringLiteral("frm_first_admin"), reject);
    // The length of the expected list picks the handler. With {"frm_login"} the size is 1 and the
    // login is rejected; with {"frm_login", "frm_profile"} it is 2, so boss logs in properly and
    // the rejection falls on the settings.
    cancelling.on(QStringLiteral("frm_login"), c.shown.size() > 1
                                                   ? login(QStringLiteral("boss"), QStringLiteral("boss-pass"))
                                                   : ScriptedStartupUi::Handler(reject));
    cancelling.on(QStringLiteral("frm_profile"), reject);
    EXPECT_EQ(app::runProgram(*qApp, exe, cancelling), 0);
    EXPECT_EQ(cancelling.shown, c.shown);
    EXPECT_FALSE(cancelling.mainWindowShown);
    EXPECT_TRUE(cancelling.messages().asked().isEmpty());
  }
}

TEST_F(StartupTest, ThreeRefusedLoginsEndTheProgramWithAnError) {
  addUser(QStringLiteral("somchai"), QStringLiteral("staff-pass"), Role::Staff);
  // One answer for each refusal message. The three answers and the count of 3 below are tied to
  // LoginDialog::MaximumTries and must change with it.
  ui.messages().script({Answer::Ok, Answer::Ok, Answer::Ok});
  // The tries all happen within one showing of the dialog: guess-0, guess-1 and so on are
  // submitted to the same d, which stays open after a wrong password.
  ui.on(QStringLiteral("frm_login"), [](QDialog& d) {
    for (int i = 0; i < app::LoginDialog::MaximumTries; ++i)
      login(QStringLiteral("somchai"), QStringLiteral("guess-%1").arg(i))(d);
  });
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(ui.messages().asked().size(), 3);
  EXPECT_FALSE(ui.mainWindowShown);
}

TEST_F(StartupTest, StaffCannotStartAnOfficeWithoutSettings) {
  addUser(QStringLiteral("somchai"), QStringLiteral("staff-pass"), Role::Staff);
  ui.messages().script(Answer::Ok);
  ui.on(QStringLiteral("frm_login"), login(QStringLiteral("somchai"), QStringLiteral("staff-pass")));
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(ui.messages().texts(),
            QStringList{QStringLiteral("ยังไม่ได้ตั้งค่าสำนักงาน กรุณาให้ผู้ดูแลระบบเข้าระบบเพื่อตั้งค่า")});
  EXPECT_EQ(ui.shown, QStringList{QStringLiteral("frm_login")});
  EXPECT_FALSE(ui.mainWindowShown);
  // The refused start must not leave a settings row behind, or the next start would take the
  // office for set up.
  EXPECT_FALSE(data::readProfile(*openDatabase()));
}

TEST_F(StartupTest, UnwritableDataFolderIsTold) {
  const QString blocker = QDir(installation.root()).filePath(QStringLiteral("file.txt"));
  {
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
  }
  const QString readOnly = QDir(installation.root()).filePath(QStringLiteral("readonly"));
  ASSERT_TRUE(QDir().mkpath(readOnly + QStringLiteral("/loan")));
  // Read and execute without write: the folder can be entered and listed, but no file can be
  // created in it.
  ASSERT_TRUE(QFile::setPermissions(readOnly + QStringLiteral("/loan"), QFile::ReadOwner | QFile::ExeOwner));

  const struct {
    const char* what;
    QString root;
    bool needsPermissions;
  } cases[] = {
      // A folder below a regular file can never be made, not even by root.
      {"below a file", blocker, false},
      {"read-only folder", readOnly, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Permission bits do not stop root.
    if (c.needsPermissions && geteuid() == 0)
      continue;
    ScriptedStartupUi blocked;
    blocked.messages().script(Answer::Ok);
    // With the root <root>/file.txt the data folder becomes <root>/file.txt/loan, which lies below
    // a regular file.
    EXPECT_EQ(app::runProgram(*qApp, QDir(c.root).filePath(QStringLiteral("progs/loan")), blocked), 1);
    ASSERT_EQ(blocked.messages().texts().size(), 1);
    EXPECT_TRUE(blocked.messages().texts()[0].startsWith(QStringLiteral("ไม่สามารถเขียนโฟลเดอร์ข้อมูล ")))
        << blocked.messages().texts()[0].toStdString();
    // The message shows the path with the platform's separators, so the expected text is converted
    // the same way.
    EXPECT_TRUE(blocked.messages().texts()[0].contains(QDir::toNativeSeparators(c.root + QStringLiteral("/loan"))));
    EXPECT_EQ(blocked.messages().asked()[0].icon, common::Icon::Stop);
    EXPECT_TRUE(blocked.shown.isEmpty());
    EXPECT_FALSE(blocked.mainWindowShown);
  }
  // Gives the owner write permission back before the temporary installation goes away.
  QFile::setPermissions(readOnly + QStringLiteral("/loan"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(StartupTest, FileThatIsNoDatabaseIsToldAndLeftAlone) {
  QByteArray garbage;
  // A fixed pattern, the same on every run: the bytes begin 11, 48, 85. An SQLite file starts with
  // the text "SQLite format 3", so this cannot pass for one.
  for (int i = 0; i < 4096; ++i)
    garbage.append(char((i * 37 + 11) % 251));
  {
    // The block closes the file, which flushes the bytes to disk before the program opens it.
    QFile file(databaseFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
  }
  ui.messages().script(Answer::Ok);
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(ui.messages().texts().size(), 1);
  EXPECT_TRUE(ui.messages().texts()[0].startsWith(QStringLiteral("ไม่สามารถเปิดฐานข้อมูลได้")))
      << ui.messages().texts()[0].toStdString();
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_FALSE(ui.mainWindowShown);
  QFile file(databaseFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The content must match byte for byte: a failed opening may not repair, replace or empty the
  // user's file.
  EXPECT_EQ(file.readAll(), garbage);
  // Nothing may appear beside it either, such as a journal or a copy.
  EXPECT_EQ(QDir(installation.dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("loan.db")});
}

TEST_F(StartupTest, PasswordInTheConnectionFileIsRefused) {
  {
    QFile ini(QDir(installation.dataFolder()).filePath(QStringLiteral("database.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[server]\nhost=192.0.2.10\npassword=secret\n");
  }
  ui.messages().script(Answer::Ok);
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(ui.messages().texts().size(), 1);
  EXPECT_TRUE(ui.messages().texts()[0].startsWith(QStringLiteral("ไม่สามารถเปิดฐานข้อมูลได้")));
  // The refusal comes before any database is opened, and the program does not fall back to
  // creating a local file.
  EXPECT_FALSE(QFile::exists(databaseFile()));
}

} // namespace
