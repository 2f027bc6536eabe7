#include "data/database.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeIni(const QTemporaryDir& dir, const QByteArray& text) {
  QFile f(QDir(dir.path()).filePath(QStringLiteral("database.ini")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

} // namespace

TEST(ConnectionSettingsTest, EmbeddedDatabaseUnlessTheFileNamesAServer) {
  QTemporaryDir dir;
  data::ConnectionSettings s = data::readConnectionSettings(dir.path());
  EXPECT_EQ(s.engine, data::Engine::Sqlite);
  EXPECT_EQ(s.sqliteFile, QDir(dir.path()).filePath(QStringLiteral("loan.db")));

  writeIni(dir, "[server]\nhost=db.office.example\nport=5433\ndatabase=loan_nan\nuser=clerk\n");
  s = data::readConnectionSettings(dir.path());
  EXPECT_EQ(s.engine, data::Engine::Postgres);
  EXPECT_EQ(s.host, QStringLiteral("db.office.example"));
  EXPECT_EQ(s.port, 5433);
  EXPECT_EQ(s.database, QStringLiteral("loan_nan"));
  EXPECT_EQ(s.user, QStringLiteral("clerk"));

  writeIni(dir, "[server]\nservice=loan\n");
  s = data::readConnectionSettings(dir.path());
  EXPECT_EQ(s.engine, data::Engine::Postgres);
  EXPECT_EQ(s.service, QStringLiteral("loan"));
}

TEST(ConnectionSettingsTest, AFileHoldingAPasswordIsRefused) {
  QTemporaryDir dir;
  writeIni(dir, "[server]\nhost=db.office.example\nuser=clerk\npassword=secret\n");
  try {
    (void)data::readConnectionSettings(dir.path());
    FAIL() << "a stored password was accepted";
  } catch (const data::DataError& e) {
    EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
    EXPECT_FALSE(e.message().contains(QStringLiteral("secret"))) << "the message must not repeat the password";
  }
}

TEST(ConnectionSettingsTest, AFileThatIsNoDatabaseCannotBeOpened) {
  QTemporaryDir dir;
  QFile f(QDir(dir.path()).filePath(QStringLiteral("loan.db")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  try {
    (void)data::Database::open(data::readConnectionSettings(dir.path()));
    FAIL() << "a damaged file was opened";
  } catch (const data::DataError& e) {
    EXPECT_EQ(e.kind(), data::DataError::Kind::CannotOpen);
  }
}
