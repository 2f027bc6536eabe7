/*
 * Asks for a user name and password and has the user store check them. A match is copied into the
 * shared session before the dialog closes, so the caller finds the user there. Refusals are
 * counted over the dialog's whole life, and reaching the limit closes it as rejected.
 */
#include "app/shell/login_dialog.h"

#include "app/shell/dialog_parts.h"

#include "data/database.h"
#include "ui/fields/field_behaviour.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

LoginDialog::LoginDialog(data::Database& db, common::Session& session, common::Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_users(db), m_session(session), m_prompter(prompter), m_userId(new QLineEdit(this)),
      m_password(passwordBox(QStringLiteral("txtPassword"), this)) {
  setObjectName(QStringLiteral("frm_login"));
  setWindowTitle(QStringLiteral("เข้าสู่ระบบ"));
  m_userId->setObjectName(QStringLiteral("txtUserID"));
  m_userId->setMaxLength(20);
  ui::installFieldBehaviour(m_userId);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("ชื่อผู้ใช้"), m_userId);
  form->addRow(QStringLiteral("รหัสผ่าน"), m_password);
  layOutDialog(this, form);
  m_userId->setFocus();
}

void LoginDialog::accept() {
  // A blank name is turned back before the store is asked and does not count as a try. The trim
  // serves this test alone; verify gets the name as typed.
  if (m_userId->text().trimmed().isEmpty()) {
    m_prompter.stop(QStringLiteral("กรุณาป้อนชื่อผู้ใช้"));
    ui::putCursorBack(m_userId);
    return;
  }
  try {
    const User user = m_users.verify(m_userId->text(), m_password->text());
    // Reached only when verify has not thrown, so a refused login leaves the session untouched.
    m_session.pcUserID = user.userId;
    m_session.PcName = user.displayName;
    m_session.role = user.role;
    QDialog::accept();
  } catch (const LoginError& e) {
    // Counted before lockedOut() is asked: the third refusal makes it 3, and the dialog rejects
    // itself once the message is shown. Cancel rejects too, so lockedOut() tells the two endings
    // apart.
    ++m_failures;
    m_prompter.stop(e.message());
    m_password->clear();
    ui::putCursorBack(m_password);
    if (lockedOut())
      reject();
  } catch (const data::DataError& e) {
    // A failing database is no wrong password: it does not count as a try.
    m_prompter.stop(QStringLiteral("ไม่สามารถอ่านข้อมูลผู้ใช้ได้ ") + e.message());
  }
}

} // namespace app
