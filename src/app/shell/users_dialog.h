#pragma once

#include "app/user_store.h"
#include "common/prompter.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace app {

// The administrator's users window (objectName "frm_users"): the users in
// grdUsers; a new user from txtUserID, txtCname, txtPassword,
// txtPassword2 and cboRole with cmdAdd; a new password for the selected
// user from txtNewPassword and txtNewPassword2 with cmdResetPassword;
// cmdExit closes.
class UsersDialog : public QDialog {
  Q_OBJECT
public:
  // Throws DataError when the users cannot be read.
  UsersDialog(data::Database& db, common::Prompter& prompter, QWidget* parent = nullptr);

  [[nodiscard]] QTableWidget* grid() const { return m_grid; }

public slots:
  // Creates the user typed in; clears the boxes and lists it on success.
  void addUser();
  // Gives the selected user the new password typed in.
  void resetPassword();

private:
  void reload();

  UserStore m_users;
  common::Prompter& m_prompter;
  QTableWidget* m_grid;
  QLineEdit* m_userId;
  QLineEdit* m_name;
  QLineEdit* m_password;
  QLineEdit* m_password2;
  QComboBox* m_role;
  QLineEdit* m_newPassword;
  QLineEdit* m_newPassword2;
};

} // namespace app
