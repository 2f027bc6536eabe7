/*
 * Checks how connection settings are read from the database.ini in a data folder, and what is
 * reported when the embedded database file is damaged. Each test fills a temporary folder of its
 * own and hands its path to readConnectionSettings, then compares the settings returned or the
 * DataError thrown. The one test that goes on to Database::open uses a local file, so the server
 * names given here are read but never connected to.
 */
#include "data/database.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// WriteOnly truncates, so a second call replaces the earlier text instead of adding to it. The
// file is closed as f goes out of scope, which puts the text on disk before the caller reads it. A
// failed ASSERT_TRUE leaves this helper only; the calling test runs on.
void writeIni(const QTemporaryDir& dir, const QByteArray& text) {
  QFile f(QDir(dir.path()).filePath(QStringLiteral("database.ini")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

} // namespace

TEST(ConnectionSettingsTest, EmbeddedDatabaseUnlessTheFileNamesAServer) {
  QTemporaryDir dir;
  // The folder is still empty: a missing database.ini means the embedded database, not an error.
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

  // A service name is enough to choose the server, without any host.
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
  // With no database.ini the settings point at loan.db, so the file must have this very name to be
  // the one opened.
  QFile f(QDir(dir.path()).filePath(QStringLiteral("loan.db")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // An SQLite file starts with a fixed header, which 4096 letters x do not have.
  f.write(QByteArray(4096, 'x'));
  f.close();
  try {
    (void)data::Database::open(data::readConnectionSettings(dir.path()));
    FAIL() << "a damaged file was opened";
  } catch (const data::DataError& e) {
    EXPECT_EQ(e.kind(), data::DataError::Kind::CannotOpen);
  }
}

TEST(ConnectionSettingsTest, TheConnectionFileIsReadStrictlyNamingTheLine) {
  QTemporaryDir dir;
  const struct {
    const char* what;
    QByteArray text;
    int refusedAt; // the line named in the message; 0: accepted, -1: refused without a line
    // Null for the refused cases, which return no settings to compare.
    const char* host;
  } cases[] = {
      {"section and keys in any case", "[Server]\nHost=db.office.example\nPORT=5433\nUser=clerk\n", 0,
       "db.office.example"},
      {"byte-order mark and CRLF", "\xEF\xBB\xBF[server]\r\nhost=db.office.example\r\nport=5432\r\n", 0,
       "db.office.example"},
      {"comments and blank lines", "; the office server\n\n[server]\n# main\nhost = db.office.example \n", 0,
       "db.office.example"},
      {"highest port", "[server]\nhost=db\nport=65535\n", 0, "db"},
      {"empty host", "[Server]\nHost=\n", 1, nullptr},
      {"misspelt key", "[server]\nhost=db\nhots=db2\n", 3, nullptr},
      {"unknown section", "[servers]\nhost=db\n", 1, nullptr},
      {"key before any section", "host=db\n[server]\n", 1, nullptr},
      {"garbled text", "[server]\nhost=db\n\xFF\xFE\x00\x01garbage\n", 3, nullptr},
      {"line that is no setting", "[server]\nhost db\n", 2, nullptr},
      {"port zero", "[server]\nhost=db\nport=0\n", 3, nullptr},
      {"port too high", "[server]\nhost=db\nport=65536\n", 3, nullptr},
      {"port that is no number", "[server]\nhost=db\nport=5432x\n", 3, nullptr},
      {"password in capitals", "[server]\nhost=db\nPassword=secret\n", 3, nullptr},
      {"key given twice", "[server]\nhost=db\nhost=db2\n", 3, nullptr},
      {"no section at all", "", -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The last case leaves an empty file, which is refused, whereas a missing file is accepted in
    // the first test.
    writeIni(dir, c.text);
    try {
      const data::ConnectionSettings s = data::readConnectionSettings(dir.path());
      EXPECT_EQ(c.refusedAt, 0) << "accepted";
      EXPECT_EQ(s.engine, data::Engine::Postgres);
      if (c.host) {
        EXPECT_EQ(s.host, QString::fromLatin1(c.host));
      }
    } catch (const data::DataError& e) {
      // Counterpart of the check after the read: a case expecting 0 fails here, any other fails
      // there. Both are EXPECTs, so the remaining cases still run.
      EXPECT_NE(c.refusedAt, 0) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QStringLiteral("database.ini"))) << e.message().toStdString();
      if (c.refusedAt > 0) {
        // A substring is enough: the refused texts have at most three lines, so a 1 found here
        // cannot be the start of 10.
        EXPECT_TRUE(e.message().contains(QStringLiteral("บรรทัดที่ %1").arg(c.refusedAt))) << e.message().toStdString();
      }
      EXPECT_FALSE(e.message().contains(QStringLiteral("secret")));
    }
  }
}
