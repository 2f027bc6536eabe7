/*
 * These tests fill in the settings, user and password dialogs through their named child widgets,
 * save, and check both sides of the result: what the clerk was told and what the database now
 * holds. The dialogs work on the fixture's database, and a scripted prompter gives the answers and
 * keeps the texts it was asked. Refusals must leave the stored data as it was and, in the settings
 * and password dialogs, put the cursor on the box at fault. Stored results are read back through
 * readProfile, a new dialog or UserStore, not from the dialog that saved them.
 */
#include "data/office_settings.h"
#include "app/shell/office_settings_dialog.h"
#include "app/shell/password_dialog.h"
#include "app/shell/users_dialog.h"
#include "data/schema.h"
#include "shell_fixture.h"
#include "support/clerk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace shelltest;
using common::Answer;
using common::Role;

namespace {

// A complete, valid settings form.
void fillValidProfile(app::OfficeSettingsDialog& dialog) {
  // Tests change one box of this form at a time, so every value here must pass the checks by
  // itself. The dates differ on purpose of coverage: txtM1 has a Buddhist year, txtT_o_date a
  // Christian one without leading zeros, and txtM8 is blank, which is allowed.
  const QList<QPair<QString, QString>> values = {
      {"txtGcode", "KK01"},          {"txtMcompany", "สำนักงานจังหวัดขอนแก่น"},
      {"txtTcompany", "สำนักงานกองทุนจังหวัดขอนแก่น"}, {"txtTprovince", "ขอนแก่น"},
      {"txtPcode", "40"},            {"txtRef_year", "2567"},
      {"txtSh_year", "2568"},        {"txtM1", "01/10/2567"},
      {"txtM8", ""},                 {"txtMaddr1", "ถนนศรีจันทร์"},
      {"txtMzip", "40000"},          {"txtT_order", "123/2567"},
      {"txtT_o_date", "5/1/2024"},   {"txtName5", "นายสมปอง ลงนาม"},
      {"txtPosition5", "ผู้อำนวยการ"},
  };
  for (const auto& [name, value] : values)
    child<QLineEdit>(dialog, name)->setText(value);
}

using OfficeSettingsTest = ShellTest;

TEST_F(OfficeSettingsTest, HasOneBoxPerProfileField) {
  app::OfficeSettingsDialog dialog(*db, prompter);
  EXPECT_EQ(dialog.objectName(), QStringLiteral("frm_profile"));
  // The box name is txt and the field name with its first letter raised: gcode gives txtGcode,
  // t_o_date gives txtT_o_date. The loop runs over the schema, so a field added there without a
  // box of that name fails here.
  for (const data::Field& f : data::tableSchema(QStringLiteral("profile")).fields) {
    const QString name = QStringLiteral("txt") + f.name.left(1).toUpper() + f.name.mid(1);
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(name)) << name.toStdString();
  }
  EXPECT_EQ(child<QPushButton>(dialog, QStringLiteral("cmdSave"))->text(), QStringLiteral("บันทึก"));
}

TEST_F(OfficeSettingsTest, SavesTheRowAndLoadsItAgain) {
  {
    // This dialog is gone before the row is read, so the one opened later can only show what was
    // stored.
    app::OfficeSettingsDialog dialog(*db, prompter);
    fillValidProfile(dialog);
    child<QPushButton>(dialog, QStringLiteral("cmdSave"))->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
  }
  const auto row = data::readProfile(*db);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(QStringLiteral("gcode")), QStringLiteral("KK01"));
  EXPECT_EQ(row->text(QStringLiteral("tprovince")), QStringLiteral("ขอนแก่น"));
  EXPECT_EQ(row->text(QStringLiteral("sh_year")), QStringLiteral("2568"));
  // A Buddhist year is 543 ahead of the Christian one: 2567 - 543 = 2024.
  EXPECT_EQ(row->date(QStringLiteral("m1")), QDate(2024, 10, 1));
  // A blank date box is stored as no date and comes back blank below.
  EXPECT_FALSE(row->date(QStringLiteral("m8")).isValid());
  EXPECT_EQ(row->date(QStringLiteral("t_o_date")), QDate(2024, 1, 5));

  app::OfficeSettingsDialog again(*db, prompter);
  EXPECT_EQ(child<QLineEdit>(again, QStringLiteral("txtMcompany"))->text(), QStringLiteral("สำนักงานจังหวัดขอนแก่น"));
  EXPECT_EQ(child<QLineEdit>(again, QStringLiteral("txtM1"))->text(), QStringLiteral("01/10/2567"));
  // Typed as 5/1/2024 and shown again in the one form the dialog writes: two-digit day and month
  // and the Buddhist year, 2024 + 543 = 2567.
  EXPECT_EQ(child<QLineEdit>(again, QStringLiteral("txtT_o_date"))->text(), QStringLiteral("05/01/2567"));
  EXPECT_TRUE(child<QLineEdit>(again, QStringLiteral("txtM8"))->text().isEmpty());
  EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(OfficeSettingsTest, RefusedRowIsToldWithTheCursorOnItsField) {
  // Each row spoils one box of an otherwise valid form, so exactly one message is expected.
  // 1/13/2567 has no such month and 31/02/2567 no such day.
  const struct {
    const char* box;
    QString value;
    QString message;
  } cases[] = {
      {"txtGcode", "", "รหัสสำนักงานต้องเป็นตัวอักษรหรือตัวเลข 4 ตัว"},
      {"txtPcode", "4x", "รหัสจังหวัดต้องเป็นตัวเลข 2 หลัก"},
      {"txtSh_year", "68", "ปีงบประมาณต้องเป็นปี พ.ศ. 4 หลัก"},
      // A date refused names which of the three date boxes holds it.
      {"txtM1", "1/13/2567", "วันเริ่มต้นงวด: วันที่ไม่ถูกต้อง กรุณาป้อนเป็น วัน/เดือน/ปี พ.ศ. เช่น 01/10/2567"},
      {"txtM8", "31/02/2567", "วันสิ้นสุดงวด: วันที่ไม่ถูกต้อง กรุณาป้อนเป็น วัน/เดือน/ปี พ.ศ. เช่น 01/10/2567"},
      {"txtT_o_date", "1 ม.ค. 67", "คำสั่งลงวันที่: วันที่ไม่ถูกต้อง กรุณาป้อนเป็น วัน/เดือน/ปี พ.ศ. เช่น 01/10/2567"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    // One answer for the one message a refusal shows; each case has its own prompter, so its texts
    // hold nothing from the case before.
    support::ScriptedPrompter answers{Answer::Ok};
    app::OfficeSettingsDialog dialog(*db, answers);
    fillValidProfile(dialog);
    child<QLineEdit>(dialog, QString::fromLatin1(c.box))->setText(c.value);
    dialog.accept();
    EXPECT_EQ(answers.texts(), QStringList{c.message});
    // The dialog is never shown here, so this asks which child would have the focus; hasFocus()
    // would need an active window.
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(QString::fromLatin1(c.box)));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The refusal leaves the other boxes as they were typed.
    EXPECT_EQ(child<QLineEdit>(dialog, QStringLiteral("txtMcompany"))->text(), QStringLiteral("สำนักงานจังหวัดขอนแก่น"));
  }
  // Checked once after all the cases: none of the refused saves may have written a row.
  EXPECT_FALSE(data::readProfile(*db));
}

// A date refused at the save is ready for its correction: its text is
// selected, and a click into it and the correct date replace it, whether
// the save was asked by Return in the box or by a click on its button.
TEST_F(OfficeSettingsTest, ARefusedDateIsReplacedByTheCorrectionTypedOverIt) {
  for (const bool byReturn : {true, false}) {
    SCOPED_TRACE(byReturn ? "saved by Return" : "saved by a click");
    support::ScriptedPrompter answers{Answer::Ok};
    answers.takeFocusWhileAsking();
    app::OfficeSettingsDialog dialog(*db, answers);
    // In the second round the dialog opens on the row the first one saved, so the form is put back
    // to the same values.
    fillValidProfile(dialog);
    clerk::sitAt(&dialog);
    auto* start = child<QLineEdit>(dialog, QStringLiteral("txtM1"));
    clerk::clickInto(start);
    // The digits lack their slashes, which makes the date a refused one.
    clerk::keys(start, QStringLiteral("01102569"));
    if (byReturn)
      QTest::keyClick(start, Qt::Key_Return);
    else
      clerk::click(child<QPushButton>(dialog, QStringLiteral("cmdSave")));
    ASSERT_EQ(answers.texts(),
              QStringList{QStringLiteral("วันเริ่มต้นงวด: วันที่ไม่ถูกต้อง กรุณาป้อนเป็น วัน/เดือน/ปี พ.ศ. เช่น 01/10/2567")});
    // The message has come and gone by now, and the cursor must be back in the box before anything
    // more is typed.
    ASSERT_TRUE(start->hasFocus());
    EXPECT_EQ(start->selectedText(), QStringLiteral("01102569"));
    // This click must keep the selection. If it only set the cursor at the end, the typing would
    // be added on, giving 0110256901/10/2569, and the save would be refused a second time.
    clerk::clickAt(start, clerk::Edge::Right);
    clerk::keys(start, QStringLiteral("01/10/2569"));
    QTest::keyClick(start, Qt::Key_Return);
    // Still the one question from the first save, so the corrected date went through without
    // another.
    EXPECT_EQ(answers.asked().size(), 1) << start->text().toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto row = data::readProfile(*db);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->date(QStringLiteral("m1")), QDate(2026, 10, 1));
  }
}

TEST_F(OfficeSettingsTest, FailedWriteKeepsWhatWasTyped) {
  support::ScriptedPrompter answers{Answer::Ok};
  // The dialog is built while the table still exists; only the save meets the missing table.
  app::OfficeSettingsDialog dialog(*db, answers);
  fillValidProfile(dialog);
  // The table disappears under the open window, as on a broken server.
  const data::TableSchema& profile = data::tableSchema(QStringLiteral("profile"));
  // The profile is reached by a view under its own name while the rows lie in a table with a
  // storage name, so both are dropped, the view first because it depends on the table.
  db->exec(QStringLiteral("DROP VIEW ") + profile.name);
  db->exec(QStringLiteral("DROP TABLE ") + profile.storageName());
  dialog.accept();
  ASSERT_EQ(answers.texts().size(), 1);
  EXPECT_TRUE(answers.texts()[0].startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ "))) << answers.texts()[0].toStdString();
  // The text must go on after the fixed opening words, so that the clerk is also told a reason.
  EXPECT_GT(answers.texts()[0].size(), QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ").size());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(child<QLineEdit>(dialog, QStringLiteral("txtGcode"))->text(), QStringLiteral("KK01"));
  EXPECT_EQ(child<QLineEdit>(dialog, QStringLiteral("txtM1"))->text(), QStringLiteral("01/10/2567"));
}

TEST(OfficeDateTest, ReadsDayMonthYear) {
  // Blank text gives an invalid QDate, meaning no date, while nullopt means the text was refused;
  // callers must keep the two apart. The day is checked against the converted year: 29/02/2567 is
  // good because 2024 is a leap year, although 2567 is not. Slashes and a four-digit year are
  // required.
  const struct {
    const char* text;
    std::optional<QDate> date;
  } cases[] = {
      {"", QDate()},
      {"  ", QDate()},
      {"01/10/2567", QDate(2024, 10, 1)},   // Buddhist year
      {"1/10/2024", QDate(2024, 10, 1)},    // Christian year
      {"29/02/2567", QDate(2024, 2, 29)},
      {"29/02/2566", std::nullopt},         // 2023 has no 29 February
      {"32/01/2567", std::nullopt},
      {"01-10-2567", std::nullopt},
      {"01/10/67", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(app::OfficeSettingsDialog::parseDate(QString::fromLatin1(c.text)), c.date);
  }
  // The way back adds 543 to the year, 2025 to 2568, and an invalid date gives empty text.
  EXPECT_EQ(app::OfficeSettingsDialog::dateText(QDate(2025, 3, 9)), QStringLiteral("09/03/2568"));
  EXPECT_TRUE(app::OfficeSettingsDialog::dateText(QDate()).isEmpty());
}

class UsersDialogTest : public ShellTest {
protected:
  // Only fills the boxes; the caller presses cmdAdd.
  void fillNewUser(app::UsersDialog& dialog, const QString& id, const QString& password, const QString& password2,
                   Role role) {
    child<QLineEdit>(dialog, QStringLiteral("txtUserID"))->setText(id);
    child<QLineEdit>(dialog, QStringLiteral("txtCname"))->setText(QStringLiteral("ผู้ใช้ ใหม่"));
    child<QLineEdit>(dialog, QStringLiteral("txtPassword"))->setText(password);
    child<QLineEdit>(dialog, QStringLiteral("txtPassword2"))->setText(password2);
    auto* roles = child<QComboBox>(dialog, QStringLiteral("cboRole"));
    // The role is found by the number stored with each entry, so neither the caption nor the order
    // of the list matters.
    roles->setCurrentIndex(roles->findData(int(role)));
  }

  // Reads the user names from column 0 in the order shown, so comparing the list checks its
  // sorting too.
  static QStringList listedIds(app::UsersDialog& dialog) {
    QStringList ids;
    for (int i = 0; i < dialog.grid()->rowCount(); ++i)
      ids << dialog.grid()->item(i, 0)->text();
    return ids;
  }
};

TEST_F(UsersDialogTest, AddsAUserWithItsRole) {
  app::UsersDialog dialog(*db, prompter);
  EXPECT_EQ(listedIds(dialog), (QStringList{"boss", "somchai"}));
  // Both users are added through the same open dialog, so it must be ready for the next one after
  // each success.
  for (const auto& [id, role] : {std::pair{"anong", Role::Administrator}, std::pair{"wichai", Role::Staff}}) {
    fillNewUser(dialog, QString::fromLatin1(id), QStringLiteral("new-pass1"), QStringLiteral("new-pass1"), role);
    child<QPushButton>(dialog, QStringLiteral("cmdAdd"))->click();
    // Verifying with the new password shows that the password was stored as well as the role.
    EXPECT_EQ(app::UserStore(*db).verify(QString::fromLatin1(id), QStringLiteral("new-pass1")).role, role) << id;
    EXPECT_TRUE(child<QLineEdit>(dialog, QStringLiteral("txtUserID"))->text().isEmpty());
  }
  // anong comes before boss although it was added later: the list is in order of name, not of
  // entry.
  EXPECT_EQ(listedIds(dialog), (QStringList{"anong", "boss", "somchai", "wichai"}));
  EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(UsersDialogTest, RefusedUserIsToldAndNotAdded) {
  // Each row breaks one rule: the passwords differ, the name is taken, or the password has five
  // characters where six are needed.
  const struct {
    QString id, password, password2, message;
  } cases[] = {
      {"anong", "new-pass1", "new-pass2", "รหัสผ่านทั้งสองช่องไม่ตรงกัน"},
      {"somchai", "new-pass1", "new-pass1", "ชื่อผู้ใช้นี้มีแล้ว"},
      {"anong", "short", "short", "รหัสผ่านต้องยาวอย่างน้อย 6 ตัวอักษร"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    support::ScriptedPrompter answers{Answer::Ok};
    // A new dialog for each case reads the users afresh, so the list checked below would show a
    // user added by an earlier case too.
    app::UsersDialog dialog(*db, answers);
    fillNewUser(dialog, c.id, c.password, c.password2, Role::Administrator);
    child<QPushButton>(dialog, QStringLiteral("cmdAdd"))->click();
    EXPECT_EQ(answers.texts(), QStringList{c.message});
    EXPECT_EQ(listedIds(dialog), (QStringList{"boss", "somchai"}));
  }
  // The taken name kept its own role and password.
  EXPECT_EQ(app::UserStore(*db).verify(QStringLiteral("somchai"), StaffPassword).role, Role::Staff);
}

TEST_F(UsersDialogTest, ResetsThePasswordOfTheSelectedUser) {
  // Two messages are expected: the request to select a user, then the confirmation.
  support::ScriptedPrompter answers{Answer::Ok, Answer::Ok};
  app::UsersDialog dialog(*db, answers);
  child<QLineEdit>(dialog, QStringLiteral("txtNewPassword"))->setText(QStringLiteral("fresh-pass"));
  child<QLineEdit>(dialog, QStringLiteral("txtNewPassword2"))->setText(QStringLiteral("fresh-pass"));
  // No row is selected yet, so this press only brings the request. The typed passwords stay in
  // their boxes, and the second press uses them without retyping.
  child<QPushButton>(dialog, QStringLiteral("cmdResetPassword"))->click();
  EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("กรุณาเลือกผู้ใช้ที่จะตั้งรหัสผ่านใหม่")});

  // The row is looked up by name, as its place depends on the sorted list.
  dialog.grid()->selectRow(int(listedIds(dialog).indexOf(QStringLiteral("somchai"))));
  child<QPushButton>(dialog, QStringLiteral("cmdResetPassword"))->click();
  EXPECT_EQ(answers.texts().value(1), QStringLiteral("ตั้งรหัสผ่านใหม่ให้ somchai เรียบร้อยแล้ว"));
  app::UserStore users(*db);
  EXPECT_NO_THROW(users.verify(QStringLiteral("somchai"), QStringLiteral("fresh-pass")));
  // The new password replaces the old one, which must no longer open the account; the check on
  // boss below shows that only the selected user was changed.
  EXPECT_THROW(users.verify(QStringLiteral("somchai"), StaffPassword), app::LoginError);
  EXPECT_NO_THROW(users.verify(QStringLiteral("boss"), AdminPassword));
}

class PasswordDialogTest : public ShellTest {
protected:
  // The dialog has no box for a user name and takes it from the session, so the name must be set
  // before a dialog is built. The base SetUp runs first.
  void SetUp() override {
    ShellTest::SetUp();
    session.pcUserID = QStringLiteral("somchai");
  }
  void fill(app::PasswordDialog& dialog, const QString& old, const QString& fresh, const QString& fresh2) {
    child<QLineEdit>(dialog, QStringLiteral("txtOldPassword"))->setText(old);
    child<QLineEdit>(dialog, QStringLiteral("txtNewPassword"))->setText(fresh);
    child<QLineEdit>(dialog, QStringLiteral("txtNewPassword2"))->setText(fresh2);
  }
  common::Session session;
};

TEST_F(PasswordDialogTest, ChangesTheOwnPassword) {
  // Success is told by a message too, so one answer is needed even though nothing is refused.
  support::ScriptedPrompter answers{Answer::Ok};
  app::PasswordDialog dialog(*db, session, answers);
  fill(dialog, StaffPassword, QStringLiteral("changed-1"), QStringLiteral("changed-1"));
  child<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("เปลี่ยนรหัสผ่านเรียบร้อยแล้ว")});
  // verify() throws if the password does not match, so its silence is the proof that the change
  // was stored.
  EXPECT_NO_THROW(app::UserStore(*db).verify(QStringLiteral("somchai"), QStringLiteral("changed-1")));
}

TEST_F(PasswordDialogTest, RefusalsKeepTheOldPassword) {
  const struct {
    // focus names the box the cursor must land in: the old password when that is wrong, the
    // repeated one when the two differ, and the first new one when it is too short, as abc is with
    // three of the six characters needed.
    QString old, fresh, fresh2, message, focus;
  } cases[] = {
      {"wrong-pass", "changed-1", "changed-1", "รหัสผ่านเดิมไม่ถูกต้อง", "txtOldPassword"},
      {StaffPassword, "changed-1", "changed-2", "รหัสผ่านทั้งสองช่องไม่ตรงกัน", "txtNewPassword2"},
      {StaffPassword, "abc", "abc", "รหัสผ่านต้องยาวอย่างน้อย 6 ตัวอักษร", "txtNewPassword"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    support::ScriptedPrompter answers{Answer::Ok};
    app::PasswordDialog dialog(*db, session, answers);
    fill(dialog, c.old, c.fresh, c.fresh2);
    // accept() is called directly, which is enough to run the checks without pressing cmdOK.
    dialog.accept();
    EXPECT_EQ(answers.texts(), QStringList{c.message});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>(c.focus));
  }
  // After all three refusals the old password must still open the account.
  EXPECT_NO_THROW(app::UserStore(*db).verify(QStringLiteral("somchai"), StaffPassword));
}

} // namespace
