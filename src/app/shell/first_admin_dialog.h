#pragma once

#include "app/user_store.h"
#include "common/prompter.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace app {

// The first start of a new installation (objectName "frm_first_admin"):
// creates the first administrator from txtUserID, txtCname, txtPassword
// and its repetition txtPassword2; buttons cmdOK and cmdCancel.
class FirstAdminDialog : public QDialog {
  Q_OBJECT
public:
  FirstAdminDialog(data::Database& db, common::Prompter& prompter, QWidget* parent = nullptr);

  // The administrator created, once the dialog was accepted.
  [[nodiscard]] const std::optional<User>& createdUser() const { return m_created; }

public slots:
  // Creates the administrator, or tells through the prompter why not and
  // stays open.
  void accept() override;

private:
  UserStore m_users;
  common::Prompter& m_prompter;
  QLineEdit* m_userId;
  QLineEdit* m_name;
  QLineEdit* m_password;
  QLineEdit* m_password2;
  std::optional<User> m_created;
};

} // namespace app
