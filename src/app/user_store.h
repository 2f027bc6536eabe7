#pragma once

#include "common/session.h"

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

namespace data {
class Database;
}

namespace app {

struct User {
  QString userId;
  QString displayName;
  common::Role role = common::Role::Staff;
};

// A refused login or user change; `what()` is UTF-8 of a Thai message.
class LoginError : public std::runtime_error {
public:
  explicit LoginError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
  [[nodiscard]] QString message() const { return m_message; }

private:
  QString m_message;
};

// The users who may log in. Passwords are kept only as argon2id hashes
// (libsodium's crypto_pwhash_str); no user exists until the first
// administrator is created.
class UserStore {
public:
  explicit UserStore(data::Database& db);

  [[nodiscard]] bool hasUsers() const;
  [[nodiscard]] QList<User> users() const;

  // Adds a user. Throws LoginError for an empty or taken identifier
  // (letters, digits, '.', '_' and '-', at most 20), an empty display
  // name, or a password shorter than MinimumPasswordLength.
  User createUser(const QString& userId, const QString& displayName, const QString& password, common::Role role);

  // The user whose identifier and password match; throws LoginError
  // ("ชื่อผู้ใช้หรือรหัสผ่านไม่ถูกต้อง") otherwise, with the same text
  // whether the user or the password was wrong.
  User verify(const QString& userId, const QString& password) const;

  // Replaces a user's password (same rules as createUser).
  void setPassword(const QString& userId, const QString& newPassword);

  static constexpr int MinimumPasswordLength = 6;

private:
  data::Database& m_db;
};

} // namespace app
