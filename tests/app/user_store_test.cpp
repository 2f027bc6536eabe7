/*
 * Checks login accounts and the office settings row against a freshly made database, opened again
 * for each test so that no rows carry over. The account tests go through the store to create,
 * verify and change users, and read the users table directly where the stored row itself matters.
 * The last test writes the profile row and follows its values into a session. Refusals are
 * expected as exceptions: LoginError for bad input or a failed login, DataError when the database
 * side refuses.
 */
#include "data/office_settings.h"
#include "app/user_store.h"
#include "data/migrate.h"
#include "data/schema.h"
#include "data/table.h"
#include "data/write_turn.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using app::LoginError;
using app::UserStore;
using common::Role;

class UserStoreTest : public ::testing::Test {
protected:
  void SetUp() override { db = data::openOfficeDatabase(support::freshDatabase(installation)); }
  // Declared before db and so destroyed after it: the connection is closed while the installation
  // still exists.
  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;
};

TEST_F(UserStoreTest, NoUserExistsBeforeTheFirstAdministratorIsCreated) {
  UserStore users(*db);
  EXPECT_FALSE(users.hasUsers());
  // With no account stored, even a likely default name and password are refused.
  EXPECT_THROW(users.verify(QStringLiteral("admin"), QStringLiteral("admin")), LoginError);
  users.createUser(QStringLiteral("somchai"), QStringLiteral("สมชาย ใจดี"), QStringLiteral("secret-1"), Role::Administrator);
  EXPECT_TRUE(users.hasUsers());
}

TEST_F(UserStoreTest, RightPasswordLogsInAndAWrongOneIsRefusedAlike) {
  UserStore users(*db);
  users.createUser(QStringLiteral("somchai"), QStringLiteral("สมชาย ใจดี"), QStringLiteral("secret-1"), Role::Administrator);
  users.createUser(QStringLiteral("malee"), QStringLiteral("มาลี"), QStringLiteral("รหัสลับไทย"), Role::Staff);

  // Blanks around the user name are ignored: " malee " finds the account, and the user returned
  // carries the bare "malee".
  const app::User u = users.verify(QStringLiteral(" malee "), QStringLiteral("รหัสลับไทย"));
  EXPECT_EQ(u.userId, QStringLiteral("malee"));
  EXPECT_EQ(u.displayName, QStringLiteral("มาลี"));
  EXPECT_EQ(u.role, Role::Staff);

  // Both start empty and are filled only by a LoginError. If neither call threw, the two would
  // still be equal, so the check for an empty text has to come along with the comparison.
  QString wrongPassword, unknownUser;
  // secret-1 is the right password of somchai, so this also shows that a password counts for its
  // own account alone.
  try { users.verify(QStringLiteral("malee"), QStringLiteral("secret-1")); } catch (const LoginError& e) { wrongPassword = e.message(); }
  try { users.verify(QStringLiteral("nobody"), QStringLiteral("secret-1")); } catch (const LoginError& e) { unknownUser = e.message(); }
  EXPECT_FALSE(wrongPassword.isEmpty());
  EXPECT_EQ(wrongPassword, unknownUser) << "the message must not tell which of the two was wrong";

  users.setPassword(QStringLiteral("malee"), QStringLiteral("new-secret"));
  EXPECT_THROW(users.verify(QStringLiteral("malee"), QStringLiteral("รหัสลับไทย")), LoginError);
  EXPECT_NO_THROW(users.verify(QStringLiteral("malee"), QStringLiteral("new-secret")));
}

// A login account is written in its turn, like every save of the office:
// while another save has the turn it waits, and at the end of the busy
// time it is refused with nothing written.
TEST_F(UserStoreTest, AnAccountIsWrittenInItsTurnBehindTheSavesAhead) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  UserStore users(*db);
  users.createUser(QStringLiteral("malee"), QStringLiteral("มาลี"), QStringLiteral("secret-1"), Role::Staff);
  // Malee is the one account so far, so first() is her row. The hash is kept to prove later that a
  // refused change left it alone.
  const QString hash = data::Table(*db, QStringLiteral("users")).first()->text(QStringLiteral("pwhash"));
  // In milliseconds: it keeps the waits of the two refused calls below short.
  db->exec(QStringLiteral("PRAGMA busy_timeout = 300"));
  {
    // The turn is held until the end of this block, so both calls inside it meet a turn that is
    // taken, and the calls after it find it free.
    const data::WriteTurn ahead(db->settings().sqliteFile, 5000);
    try {
      users.createUser(QStringLiteral("somchai"), QStringLiteral("สมชาย"), QStringLiteral("secret-2"), Role::Staff);
      ADD_FAILURE() << "created while another save had the turn";
    } catch (const data::DataError& e) {
      // The kind is checked as well, since a DataError for another reason would not show that the
      // turn was respected.
      EXPECT_EQ(e.kind(), data::DataError::Kind::Locked);
    }
    try {
      users.setPassword(QStringLiteral("malee"), QStringLiteral("new-secret"));
      ADD_FAILURE() << "changed while another save had the turn";
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), data::DataError::Kind::Locked);
    }
  }
  // Counted after the turn is given back: one account and the old hash mean that neither refused
  // call wrote later or in part.
  EXPECT_EQ(users.users().size(), 1);
  EXPECT_EQ(data::Table(*db, QStringLiteral("users")).first()->text(QStringLiteral("pwhash")), hash);
  // The very change refused above now succeeds, so it was the turn that stopped it and not the
  // data.
  users.setPassword(QStringLiteral("malee"), QStringLiteral("new-secret"));
  EXPECT_NO_THROW(users.verify(QStringLiteral("malee"), QStringLiteral("new-secret")));
}

TEST_F(UserStoreTest, PasswordIsStoredOnlyAsAHash) {
  UserStore(*db).createUser(QStringLiteral("somchai"), QStringLiteral("สมชาย"), QStringLiteral("secret-1"), Role::Staff);
  const auto row = data::Table(*db, QStringLiteral("users")).first();
  // ASSERT ends the test here when no row was stored, before the row is dereferenced.
  ASSERT_TRUE(row);
  // The standard text form of an Argon2id hash starts with this mark, so a plain password or
  // another hash type fails here.
  EXPECT_TRUE(row->text(QStringLiteral("pwhash")).startsWith(QStringLiteral("$argon2id$")));
  EXPECT_FALSE(row->text(QStringLiteral("pwhash")).contains(QStringLiteral("secret-1")));
}

TEST_F(UserStoreTest, BadNewUsersAreRefusedWithAMessage) {
  UserStore users(*db);
  users.createUser(QStringLiteral("somchai"), QStringLiteral("สมชาย"), QStringLiteral("secret-1"), Role::Staff);
  // Each case breaks one rule and keeps the other values acceptable, so a refusal can be traced to
  // that rule. For the password, the five characters of "12345" are too few while the eight of
  // "secret-1" pass.
  struct Case {
    const char* name;
    QString id, display, password;
  } const cases[] = {
      {"empty user name", QStringLiteral("  "), QStringLiteral("ก"), QStringLiteral("secret-1")},
      {"user name with a blank", QStringLiteral("som chai"), QStringLiteral("ก"), QStringLiteral("secret-1")},
      {"user name taken", QStringLiteral("somchai"), QStringLiteral("ก"), QStringLiteral("secret-1")},
      {"empty display name", QStringLiteral("other"), QStringLiteral(" "), QStringLiteral("secret-1")},
      {"short password", QStringLiteral("other"), QStringLiteral("ก"), QStringLiteral("12345")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      users.createUser(c.id, c.display, c.password, Role::Staff);
      ADD_FAILURE() << "accepted";
    } catch (const LoginError& e) {
      EXPECT_FALSE(e.message().isEmpty());
    }
  }
  // Still somchai alone: no refused case left a row, not even the one that repeats his name.
  EXPECT_EQ(users.users().size(), 1);
}

TEST_F(UserStoreTest, OfficeValuesComeFromTheSettingsRowIntoTheSession) {
  common::Session session;
  EXPECT_FALSE(data::loadOfficeValues(*db, session)) << "a new installation has no settings row";

  data::Record p(data::tableSchema(QStringLiteral("profile")));
  p.setValue(QStringLiteral("gcode"), QStringLiteral("1234"));
  p.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานสาขาจังหวัดน่าน"));
  p.setValue(QStringLiteral("tcompany"), QStringLiteral("สำนักงานสาขา จ.น่าน"));
  p.setValue(QStringLiteral("tprovince"), QStringLiteral("น่าน"));
  p.setValue(QStringLiteral("pcode"), QStringLiteral("55"));
  p.setValue(QStringLiteral("ref_year"), QStringLiteral("2570"));
  p.setValue(QStringLiteral("sh_year"), QStringLiteral("2569"));
  // Replaces the good code with one holding a slash, the other fields staying valid, so gcode is
  // the field that must be reported.
  p.setValue(QStringLiteral("gcode"), QStringLiteral("12/4"));
  EXPECT_EQ(data::checkProfile(p)->field, QStringLiteral("gcode")) << "the office code names a folder";
  // writeProfile refuses the bad record by itself; a caller that skipped checkProfile could not
  // store it either.
  EXPECT_THROW(data::writeProfile(*db, p), data::DataError);
  p.setValue(QStringLiteral("gcode"), QStringLiteral("1234"));
  data::writeProfile(*db, p);
  p.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานใหม่"));
  data::writeProfile(*db, p); // replaces, never a second row
  EXPECT_EQ(data::Table(*db, QStringLiteral("profile")).count(), 1);

  ASSERT_TRUE(data::loadOfficeValues(*db, session));
  EXPECT_EQ(session.gcode, QStringLiteral("1234"));
  // Without a third argument the working year comes from sh_year, 2569. The two years differ in
  // the record so that a mix-up would show.
  EXPECT_EQ(session.mref_year, QStringLiteral("2569"));
  EXPECT_EQ(session.mcompany, QStringLiteral("สำนักงานใหม่"));
  EXPECT_EQ(session.tprovince, QStringLiteral("น่าน"));
  EXPECT_EQ(session.pcode, QStringLiteral("55"));
  EXPECT_EQ(session.ramdrv, QStringLiteral("loan/"));
  // Loading again into the same session overwrites the year: BudgetYear takes ref_year, so 2569
  // becomes 2570.
  ASSERT_TRUE(data::loadOfficeValues(*db, session, data::WorkingYear::BudgetYear));
  EXPECT_EQ(session.mref_year, QStringLiteral("2570"));
}
