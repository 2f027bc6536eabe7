#pragma once

#include "app/user_store.h"
#include "common/prompter.h"
#include "common/session.h"

#include <QDialog>

class QLineEdit;

namespace app {

// The login (objectName "frm_login"): user name txtUserID, password
// txtPassword, buttons cmdOK and cmdCancel. A refused login is told through
// the prompter; the third refusal rejects the dialog.
class LoginDialog : public QDialog {
  Q_OBJECT
public:
  LoginDialog(data::Database& db, common::Session& session, common::Prompter& prompter, QWidget* parent = nullptr);

  static constexpr int MaximumTries = 3;

  // Whether the dialog ended because every try was refused.
  [[nodiscard]] bool lockedOut() const { return m_failures >= MaximumTries; }

public slots:
  // Checks the user name and password; on success fills the session's
  // pcUserID, PcName and role and accepts.
  void accept() override;

private:
  UserStore m_users;
  common::Session& m_session;
  common::Prompter& m_prompter;
  QLineEdit* m_userId;
  QLineEdit* m_password;
  int m_failures = 0;
};

} // namespace app
