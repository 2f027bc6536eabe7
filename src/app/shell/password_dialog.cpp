/*
 * Changes the password of the session's user. accept() has the user store verify the old password,
 * compares the two new entries and only then stores the new one; a failure at any step shows a
 * message and returns before QDialog::accept(), so the dialog stays open.
 */
#include "app/shell/password_dialog.h"

#include "app/shell/dialog_parts.h"

#include "data/database.h"
#include "ui/fields/field_behaviour.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {

const QString Title = QStringLiteral("เปลี่ยนรหัสผ่าน");

} // namespace

PasswordDialog::PasswordDialog(data::Database& db, const common::Session& session, common::Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent), m_users(db), m_session(session), m_prompter(prompter),
      m_old(passwordBox(QStringLiteral("txtOldPassword"), this)),
      m_new(passwordBox(QStringLiteral("txtNewPassword"), this)),
      m_new2(passwordBox(QStringLiteral("txtNewPassword2"), this)) {
  setObjectName(QStringLiteral("frm_password"));
  setWindowTitle(Title);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("รหัสผ่านเดิม"), m_old);
  form->addRow(QStringLiteral("รหัสผ่านใหม่"), m_new);
  form->addRow(QStringLiteral("ยืนยันรหัสผ่านใหม่"), m_new2);
  layOutDialog(this, form);
  m_old->setFocus();
}

void PasswordDialog::accept() {
  try {
    // The inner block separates two uses of LoginError: from verify() it means the old password
    // and leads back to m_old, from setPassword() it reaches the outer handler and leads to m_new.
    // A DataError from either call passes on to the last handler.
    try {
      m_users.verify(m_session.pcUserID, m_old->text());
    } catch (const LoginError&) {
      m_prompter.stop(QStringLiteral("รหัสผ่านเดิมไม่ถูกต้อง"), Title);
      m_old->clear();
      ui::putCursorBack(m_old);
      return;
    }
    // Two empty boxes count as equal; refusing a password is left to setPassword().
    if (m_new->text() != m_new2->text()) {
      m_prompter.stop(QStringLiteral("รหัสผ่านทั้งสองช่องไม่ตรงกัน"), Title);
      m_new2->clear();
      ui::putCursorBack(m_new2);
      return;
    }
    m_users.setPassword(m_session.pcUserID, m_new->text());
  } catch (const LoginError& e) {
    m_prompter.stop(e.message(), Title);
    ui::putCursorBack(m_new);
    return;
  } catch (const data::DataError& e) {
    m_prompter.stop(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ ") + e.message(), Title);
    return;
  }
  m_prompter.inform(QStringLiteral("เปลี่ยนรหัสผ่านเรียบร้อยแล้ว"), Title);
  QDialog::accept();
}

} // namespace app
