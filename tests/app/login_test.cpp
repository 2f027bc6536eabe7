/*
 * Drives the login dialog and the dialog for the first administrator through their own widgets,
 * then reads back the result, the focused box and what reached the session or the user store. A
 * scripted prompter takes the place of message boxes: it is built with the answers it will give
 * and keeps what was asked, so a case can state both the text and the number of messages. No
 * dialog enters exec(); a click or a direct accept() runs the checks before it returns, so the
 * expectations can follow at once.
 */
#include "app/shell/first_admin_dialog.h"
#include "app/shell/login_dialog.h"
#include "shell_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace shelltest;
using common::Answer;
using common::Role;

namespace {

// Each TEST_F gets a new fixture, so database, prompter and session never carry over from one test
// to the next.
class LoginTest : public ShellTest {
protected:
  // Types into the boxes and presses OK.
  void tryLogin(app::LoginDialog& dialog, const QString& user, const QString& password) {
    // Widgets are looked up by object name, so renaming one in the dialog breaks these tests even
    // if the form looks the same.
    child<QLineEdit>(dialog, QStringLiteral("txtUserID"))->setText(user);
    child<QLineEdit>(dialog, QStringLiteral("txtPassword"))->setText(password);
    child<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
  }

  // Loops inside one test share this session, so a refused login that wrote to it would also show
  // up in the later cases.
  common::Session session;
};

TEST_F(LoginTest, EmptyUserNameIsRefusedWithTheCursorOnTheUserName) {
  // A null name and one of three blanks must be treated alike: blanks do not count as a user name.
  for (const QString& name : {QString(), QStringLiteral("   ")}) {
    SCOPED_TRACE(name.toStdString());
    support::ScriptedPrompter answers{Answer::Ok};
    app::LoginDialog dialog(*db, session, answers);
    // The focus starts on the other box; otherwise the check below could pass without the refusal
    // having moved it.
    dialog.findChild<QWidget*>(QStringLiteral("txtPassword"))->setFocus();
    tryLogin(dialog, name, StaffPassword);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("กรุณาป้อนชื่อผู้ใช้")});
    EXPECT_EQ(answers.asked().value(0).icon, common::Icon::Stop);
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(QStringLiteral("txtUserID")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(session.pcUserID.isEmpty());
  }
}

TEST_F(LoginTest, WrongLoginIsRefusedAndThePasswordCleared) {
  // A wrong password, an unknown user and an empty password all get the same text, so the message
  // does not tell which half was wrong.
  const struct {
    const char* user;
    QString password;
  } cases[] = {{"somchai", QStringLiteral("wrong-pass")}, {"nobody", StaffPassword}, {"somchai", QString()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    support::ScriptedPrompter answers{Answer::Ok};
    // Refusals count per dialog. With one dialog for all three cases the last would be the third
    // refusal and lockedOut() would turn true.
    app::LoginDialog dialog(*db, session, answers);
    tryLogin(dialog, QString::fromLatin1(c.user), c.password);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("ชื่อผู้ใช้หรือรหัสผ่านไม่ถูกต้อง")});
    auto* password = child<QLineEdit>(dialog, QStringLiteral("txtPassword"));
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(dialog.focusWidget(), password);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.lockedOut());
    EXPECT_TRUE(session.pcUserID.isEmpty());
  }
}

TEST_F(LoginTest, RightPasswordFillsTheSession) {
  const struct {
    const char* user;
    QString password;
    QString name;
    Role role;
  } cases[] = {{"somchai", StaffPassword, QStringLiteral("สมชาย ใจดี"), Role::Staff},
               {" boss ", AdminPassword, QStringLiteral("สมศรี ผู้ดูแล"), Role::Administrator}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    // A session per case, so that values left by the first user cannot satisfy the checks on the
    // second.
    common::Session fresh;
    app::LoginDialog dialog(*db, fresh, prompter);
    tryLogin(dialog, QString::fromLatin1(c.user), c.password);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(fresh.pcUserID, QString::fromLatin1(c.user).trimmed());
    EXPECT_EQ(fresh.PcName, c.name);
    EXPECT_EQ(fresh.role, c.role);
  }
  // Read after the loop, so it covers both logins: a successful one shows no message.
  EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(LoginTest, ThirdRefusalEndsTheDialog) {
  support::ScriptedPrompter answers{Answer::Ok, Answer::Ok, Answer::Ok};
  app::LoginDialog dialog(*db, session, answers);
  // isVisible() is false for a dialog that was never shown, so without this the check after two
  // refusals would fail.
  dialog.show();
  tryLogin(dialog, QStringLiteral("somchai"), QStringLiteral("bad-1"));
  tryLogin(dialog, QStringLiteral("somchai"), QStringLiteral("bad-2"));
  EXPECT_TRUE(dialog.isVisible());
  tryLogin(dialog, QStringLiteral("somchai"), QStringLiteral("bad-3"));
  EXPECT_EQ(answers.asked().size(), 3);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(dialog.lockedOut());
  EXPECT_TRUE(session.pcUserID.isEmpty());
}

TEST_F(LoginTest, RightPasswordAfterTwoRefusalsStillLogsIn) {
  // One answer is for the wrong password, the other for the empty name; the login that succeeds
  // needs none.
  support::ScriptedPrompter answers{Answer::Ok, Answer::Ok};
  app::LoginDialog dialog(*db, session, answers);
  tryLogin(dialog, QStringLiteral("somchai"), QStringLiteral("bad-1"));
  tryLogin(dialog, QString(), StaffPassword); // an empty name is not a try
  tryLogin(dialog, QStringLiteral("somchai"), StaffPassword);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(session.pcUserID, QStringLiteral("somchai"));
}

TEST_F(LoginTest, CancelIsNoLockOut) {
  app::LoginDialog dialog(*db, session, prompter);
  child<QPushButton>(dialog, QStringLiteral("cmdCancel"))->click();
  // Cancel and the third refusal both end in Rejected; only lockedOut() tells a caller which of
  // them happened.
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.lockedOut());
}

TEST(LoginFieldsTest, PasswordIsHidden) {
  support::TempInstallation installation;
  // The database is declared after the installation it was made in, so it is destroyed first,
  // while that installation still exists.
  auto db = data::openOfficeDatabase(support::freshDatabase(installation));
  common::Session session;
  support::ScriptedPrompter prompter;
  app::LoginDialog dialog(*db, session, prompter);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("frm_login"));
  EXPECT_EQ(child<QLineEdit>(dialog, QStringLiteral("txtPassword"))->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QPushButton>(dialog, QStringLiteral("cmdOK"))->text(), QStringLiteral("ตกลง"));
  EXPECT_EQ(child<QPushButton>(dialog, QStringLiteral("cmdCancel"))->text(), QStringLiteral("ยกเลิก"));
}

// Starts from a new database without the accounts the login tests use, so hasUsers() can show
// whether a refused form stored anyone.
class FirstAdminTest : public ::testing::Test {
protected:
  void fill(app::FirstAdminDialog& dialog, const QString& user, const QString& name, const QString& password,
            const QString& password2) {
    child<QLineEdit>(dialog, QStringLiteral("txtUserID"))->setText(user);
    child<QLineEdit>(dialog, QStringLiteral("txtCname"))->setText(name);
    child<QLineEdit>(dialog, QStringLiteral("txtPassword"))->setText(password);
    child<QLineEdit>(dialog, QStringLiteral("txtPassword2"))->setText(password2);
  }

  support::TempInstallation installation;
  // Members are initialised in the order of declaration, and this one uses installation, so the
  // two must not be swapped.
  std::unique_ptr<data::Database> db = data::openOfficeDatabase(support::freshDatabase(installation));
};

TEST_F(FirstAdminTest, CreatesTheAdministrator) {
  support::ScriptedPrompter prompter;
  app::FirstAdminDialog dialog(*db, prompter);
  fill(dialog, QStringLiteral("chief"), QStringLiteral("หัวหน้า สำนักงาน"), QStringLiteral("secret-1"),
       QStringLiteral("secret-1"));
  dialog.accept();
  // ASSERT stops the test here, because createdUser() is dereferenced below and is empty when the
  // form was refused.
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_TRUE(dialog.createdUser());
  EXPECT_EQ(dialog.createdUser()->userId, QStringLiteral("chief"));
  // Reads the account back through a separate store on the same database, which proves that it was
  // saved and that the password verifies. The form is given no role, yet the account must be an
  // administrator.
  const app::User user = app::UserStore(*db).verify(QStringLiteral("chief"), QStringLiteral("secret-1"));
  EXPECT_EQ(user.role, Role::Administrator);
  EXPECT_EQ(user.displayName, QStringLiteral("หัวหน้า สำนักงาน"));
}

TEST_F(FirstAdminTest, RefusalsAreToldAndCreateNobody) {
  // Each row breaks one rule and keeps the others, so the message can have only one cause. In the
  // last row both passwords are "abc": they match, but 3 characters are fewer than the 6 required.
  const struct {
    QString user, name, password, password2, message, focus;
  } cases[] = {
      {"chief", "หัวหน้า", "secret-1", "secret-2", "รหัสผ่านทั้งสองช่องไม่ตรงกัน", "txtPassword2"},
      {"", "หัวหน้า", "secret-1", "secret-1", "กรุณาป้อนชื่อผู้ใช้", "txtUserID"},
      {"chief", "", "secret-1", "secret-1", "กรุณาป้อนชื่อที่แสดง", "txtCname"},
      {"chief", "หัวหน้า", "abc", "abc", "รหัสผ่านต้องยาวอย่างน้อย 6 ตัวอักษร", "txtPassword"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    support::ScriptedPrompter prompter{Answer::Ok};
    app::FirstAdminDialog dialog(*db, prompter);
    fill(dialog, c.user, c.name, c.password, c.password2);
    dialog.accept();
    EXPECT_EQ(prompter.texts(), QStringList{c.message});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.createdUser());
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(c.focus));
  }
  // The four cases share one database, so this single check catches a user stored by any of them.
  EXPECT_FALSE(app::UserStore(*db).hasUsers());
}

} // namespace
