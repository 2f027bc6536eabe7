#pragma once

#include "app/user_store.h"
#include "common/prompter.h"
#include "common/session.h"

#include <QDialog>

class QLineEdit;

namespace app {

// The logged-in user's change of password (objectName "frm_password"):
// txtOldPassword, txtNewPassword, txtNewPassword2, cmdOK, cmdCancel.
class PasswordDialog : public QDialog {
  Q_OBJECT
public:
  PasswordDialog(data::Database& db, const common::Session& session, common::Prompter& prompter,
                 QWidget* parent = nullptr);

public slots:
  // Checks the old password and stores the new one, then accepts; tells
  // through the prompter and stays open otherwise.
  void accept() override;

private:
  UserStore m_users;
  const common::Session& m_session;
  common::Prompter& m_prompter;
  QLineEdit* m_old;
  QLineEdit* m_new;
  QLineEdit* m_new2;
};

} // namespace app
