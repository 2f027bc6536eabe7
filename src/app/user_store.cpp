/*
 * Keeps the login users in the table users and checks passwords against libsodium hashes.
 * createUser() and setPassword() both check the password length, compute the slow hash, and then
 * open a transaction for the write. verify() reads one active row and lets libsodium compare.
 * Refusals leave as LoginError with a Thai text, while other data errors pass through to the
 * caller.
 */
#include "app/user_store.h"

#include "data/database.h"
#include "data/table.h"
#include "data/transaction.h"

#include <QDateTime>
#include <QRegularExpression>

#include <sodium.h>

namespace app {

namespace {

const QString WrongLogin = QStringLiteral("ชื่อผู้ใช้หรือรหัสผ่านไม่ถูกต้อง");

// The stored codes are read back by fromRecord(), so a change to one function needs the same
// change in the other.
QString roleCode(common::Role role) {
  return role == common::Role::Administrator ? QStringLiteral("admin") : QStringLiteral("staff");
}

// Any code but "admin", an empty one included, becomes Staff, so an unknown value never grants
// administrator rights.
User fromRecord(const data::Record& r) {
  return {r.text(QStringLiteral("userid")), r.text(QStringLiteral("cname")),
          r.text(QStringLiteral("role")) == QLatin1String("admin") ? common::Role::Administrator : common::Role::Staff};
}

// The length counts QString's UTF-16 units, and blanks count too: five characters are refused, six
// pass.
void checkPassword(const QString& password) {
  if (password.size() < UserStore::MinimumPasswordLength)
    throw LoginError(QStringLiteral("รหัสผ่านต้องยาวอย่างน้อย %1 ตัวอักษร").arg(UserStore::MinimumPasswordLength));
}

// The result holds the salt and the cost limits along with the hash. The salt is random, so
// hashing one password twice gives two different strings, and a check must go through
// crypto_pwhash_str_verify() instead of comparing strings.
QString hashPassword(const QString& password) {
  // sodium_init() may be called repeatedly: it returns 1 when the library is already set up and a
  // negative value on failure alone.
  if (sodium_init() < 0)
    throw LoginError(QStringLiteral("ไม่สามารถเตรียมการเข้ารหัสผ่านได้"));
  const QByteArray utf8 = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw LoginError(QStringLiteral("หน่วยความจำไม่พอสำหรับการเข้ารหัสผ่าน"));
  return QString::fromLatin1(out);
}

} // namespace

UserStore::UserStore(data::Database& db) : m_db(db) {}

bool UserStore::hasUsers() const { return data::Table(m_db, QStringLiteral("users")).count() > 0; }

// Inactive users are listed as well, and hasUsers() counts them; verify() is the method that asks
// for active ones.
QList<User> UserStore::users() const {
  QList<User> list;
  for (const data::Record& r : data::Table(m_db, QStringLiteral("users")).select({}, {}, QStringLiteral("userid")))
    list << fromRecord(r);
  return list;
}

User UserStore::createUser(const QString& userId, const QString& displayName, const QString& password,
                           common::Role role) {
  static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9._-]{1,20}$"));
  // The trimmed identifier is what gets checked, stored and returned. The display name is trimmed
  // for the blank check alone and stored as typed.
  const QString id = userId.trimmed();
  if (id.isEmpty())
    throw LoginError(QStringLiteral("กรุณาป้อนชื่อผู้ใช้"));
  if (!idPattern.match(id).hasMatch())
    throw LoginError(QStringLiteral("ชื่อผู้ใช้ใช้ได้เฉพาะตัวอักษรอังกฤษ ตัวเลข . _ - ไม่เกิน 20 ตัว"));
  if (displayName.trimmed().isEmpty())
    throw LoginError(QStringLiteral("กรุณาป้อนชื่อที่แสดง"));
  checkPassword(password);
  // Hashed before the save's turn, which it would hold a second longer.
  const QString hash = hashPassword(password);
  data::Table users(m_db, QStringLiteral("users"));
  // The check and the write in one save: two administrators adding the same
  // name cannot both pass the check.
  data::Transaction save(m_db);
  if (users.count(QStringLiteral("userid = ?"), {id}) > 0)
    throw LoginError(QStringLiteral("ชื่อผู้ใช้นี้มีแล้ว"));
  data::Record r(users.schema());
  r.setValue(QStringLiteral("userid"), id);
  r.setValue(QStringLiteral("cname"), displayName);
  r.setValue(QStringLiteral("role"), roleCode(role));
  r.setValue(QStringLiteral("pwhash"), hash);
  r.setValue(QStringLiteral("active"), true);
  r.setValue(QStringLiteral("date_e"), QDateTime::currentDateTime());
  try {
    users.insert(r);
  } catch (const data::DataError& e) {
    // A duplicate reported by the insert itself gets the same answer as the count above; other
    // data errors go on unchanged. Either way commit() is not reached.
    if (e.kind() == data::DataError::Kind::Duplicate)
      throw LoginError(QStringLiteral("ชื่อผู้ใช้นี้มีแล้ว"));
    throw;
  }
  save.commit();
  return fromRecord(r);
}

User UserStore::verify(const QString& userId, const QString& password) const {
  const auto r = data::Table(m_db, QStringLiteral("users"))
                     .first(QStringLiteral("userid = ? AND active <> 0"), {userId.trimmed()});
  if (sodium_init() < 0)
    throw LoginError(QStringLiteral("ไม่สามารถเตรียมการเข้ารหัสผ่านได้"));
  const QByteArray utf8 = password.toUtf8();
  if (!r) {
    // The same work for an unknown user, so the answer's timing tells nothing.
    hashPassword(QStringLiteral("-unknown-user-"));
    throw LoginError(WrongLogin);
  }
  // The stored text is plain ASCII, so Latin-1 gives back the exact bytes. The password must be
  // UTF-8 here because hashPassword() hashed it that way.
  const QByteArray hash = r->text(QStringLiteral("pwhash")).toLatin1();
  if (crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) != 0)
    throw LoginError(WrongLogin);
  return fromRecord(*r);
}

// The hash is made before the transaction opens, as in createUser(). The row is found whether
// active or not, but a new password does not make an inactive user active.
void UserStore::setPassword(const QString& userId, const QString& newPassword) {
  checkPassword(newPassword);
  const QString hash = hashPassword(newPassword);
  data::Table users(m_db, QStringLiteral("users"));
  data::Transaction save(m_db);
  auto r = users.first(QStringLiteral("userid = ?"), {userId.trimmed()});
  if (!r)
    throw LoginError(QStringLiteral("ไม่พบผู้ใช้ %1").arg(userId));
  r->setValue(QStringLiteral("pwhash"), hash);
  r->setValue(QStringLiteral("date_e"), QDateTime::currentDateTime());
  users.update(*r);
  save.commit();
}

} // namespace app
