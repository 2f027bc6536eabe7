/*
 * Gives each test its own database and turns short literals into typed rows, so that a test can
 * state its data in one line. SetUp opens db from the settings that freshDatabase returns and
 * creates the schema before anything is stored. The row helpers then work through that one
 * connection, while secondUser opens another with the same settings.
 */
#pragma once

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/table.h"
#include "support/test_database.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// A fresh office database with every declared table, in an installation
// whose upload/ folder the tests fill.
class ExchangeFixture : public ::testing::Test {
protected:
  using Values = std::initializer_list<std::pair<const char*, QVariant>>;

  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }

  [[nodiscard]] QString root() const { return installation.root(); }
  [[nodiscard]] QString uploadFolder() const { return QDir(root()).filePath(QStringLiteral("upload")); }

  // The sample export, written into upload/DEMO/ by its own script.
  void writeSample() {
    const QString python = qEnvironmentVariable("LOAN_CHECKER_PYTHON");
    const QString source = qEnvironmentVariable("LOAN_SOURCE_ROOT");
    // A failed ASSERT leaves only this function, so the calling test runs on without the sample
    // unless it checks HasFatalFailure().
    ASSERT_FALSE(python.isEmpty() || source.isEmpty()) << "LOAN_CHECKER_PYTHON / LOAN_SOURCE_ROOT not set";
    QProcess process;
    process.start(python, {QDir(source).filePath(QStringLiteral("data/sample/make_sample.py")), uploadFolder()});
    // waitForFinished is also false when the script never started or ran past 120 seconds, so the
    // exit code is read only after a finished run.
    ASSERT_TRUE(process.waitForFinished(120000) && process.exitCode() == 0)
        << process.readAllStandardError().toStdString();
  }

  std::unique_ptr<data::Database> secondUser() { return data::Database::open(settings); }

  static common::Decimal baht(const char* text) { return common::Decimal::fromString(QString::fromLatin1(text)); }
  static QVariant amount(const char* text) { return QVariant::fromValue(baht(text)); }
  // Read as UTF-8, unlike the Latin-1 names, so that Thai literals keep their characters.
  static QVariant text(const char* value) { return QString::fromUtf8(value); }

  qint64 store(const char* table, Values values) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (const auto& [field, value] : values)
      r.setValue(QString::fromLatin1(field), value);
    return data::Table(*db, QString::fromLatin1(table)).insert(r);
  }
  [[nodiscard]] qint64 count(const char* table) { return data::Table(*db, QString::fromLatin1(table)).count(); }
  [[nodiscard]] QList<data::Record> rows(const char* table, const QString& orderBy = {}) {
    return data::Table(*db, QString::fromLatin1(table)).select({}, {}, orderBy);
  }

  // Members are destroyed in reverse order: db goes before the settings and installation it was
  // opened from.
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};
