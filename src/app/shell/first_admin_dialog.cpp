/*
 * Collects the data of the first administrator and has the user store create the account. Pressing
 * OK runs accept, which compares the two passwords, calls the store and closes the dialog only
 * when the store raised no error. Each refusal is told through the prompter and leaves the dialog
 * open for another try.
 */
#include "app/shell/first_admin_dialog.h"

#include "app/shell/dialog_parts.h"

#include "data/database.h"
#include "ui/fields/field_behaviour.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

// The boxes are created in the order the header declares them, which also gives the Tab order:
// user name, shown name, password, repetition.
FirstAdminDialog::FirstAdminDialog(data::Database& db, common::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_users(db), m_prompter(prompter), m_userId(new QLineEdit(this)),
      m_name(new QLineEdit(this)), m_password(passwordBox(QStringLiteral("txtPassword"), this)),
      m_password2(passwordBox(QStringLiteral("txtPassword2"), this)) {
  setObjectName(QStringLiteral("frm_first_admin"));
  setWindowTitle(QStringLiteral("สร้างผู้ดูแลระบบ"));

  auto* intro = new QLabel(QStringLiteral("นี่คือการติดตั้งใหม่ ยังไม่มีผู้ใช้งานในระบบ\n"
                                          "กรุณาสร้างผู้ดูแลระบบคนแรก ซึ่งจะเพิ่มผู้ใช้อื่นและตั้งค่าสำนักงานได้"),
                           this);
  intro->setObjectName(QStringLiteral("lblIntro"));
  intro->setWordWrap(true);

  m_userId->setObjectName(QStringLiteral("txtUserID"));
  m_userId->setMaxLength(20);
  m_name->setObjectName(QStringLiteral("txtCname"));
  m_name->setMaxLength(100);
  for (QLineEdit* box : {m_userId, m_name})
    ui::installFieldBehaviour(box);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("ชื่อผู้ใช้"), m_userId);
  form->addRow(QStringLiteral("ชื่อที่แสดง"), m_name);
  form->addRow(QStringLiteral("รหัสผ่าน"), m_password);
  form->addRow(QStringLiteral("ยืนยันรหัสผ่าน"), m_password2);
  layOutDialog(this, form, intro);
  m_userId->setFocus();
}

void FirstAdminDialog::accept() {
  // Only the repetition is compared here. Two empty passwords match and go on to the store, as do
  // empty names.
  if (m_password->text() != m_password2->text()) {
    m_prompter.stop(QStringLiteral("รหัสผ่านทั้งสองช่องไม่ตรงกัน"));
    // The first password stays, so only the repetition has to be typed again.
    m_password2->clear();
    ui::putCursorBack(m_password2);
    return;
  }
  try {
    // Assigned only when createUser returns, and before the dialog closes, so a caller that sees
    // the dialog accepted finds the administrator in createdUser().
    m_created = m_users.createUser(m_userId->text(), m_name->text(), m_password->text(),
                                   common::Role::Administrator);
    QDialog::accept();
  } catch (const LoginError& e) {
    m_prompter.stop(e.message());
    // The store names no field; the first empty box is the likely fault.
    if (m_userId->text().trimmed().isEmpty())
      ui::putCursorBack(m_userId);
    else if (m_name->text().trimmed().isEmpty())
      ui::putCursorBack(m_name);
    else
      ui::putCursorBack(m_password);
  } catch (const data::DataError& e) {
    // A database failure clears nothing, so OK can be pressed again with the same entries.
    m_prompter.stop(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ") + e.message());
  }
}

} // namespace app
