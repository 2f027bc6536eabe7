#pragma once

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/table.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh office database with every declared table, and helpers that
// store contracts as another user or an earlier session left them.
class ContractsTest : public ::testing::Test {
public:
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }

  static common::Decimal baht(const char* text) { return common::Decimal::fromString(QString::fromLatin1(text)); }

  // A stored contract row of office `office` with the given keys.
  void storeContract(const QString& office, const QString& rid, const QString& rentno, bool marked = false,
                     const QString& projcode = QStringLiteral("00259")) {
    data::Record r(data::tableSchema(QStringLiteral("loan_rec")));
    r.setValue(QStringLiteral("pv_code"), office);
    r.setValue(QStringLiteral("rid"), rid);
    r.setValue(QStringLiteral("rentno"), rentno);
    r.setValue(QStringLiteral("projcode"), projcode);
    r.setValue(QStringLiteral("mindex"), office + projcode + rentno);
    r.setMarked(marked);
    data::Table(*db, QStringLiteral("loan_rec")).insert(r);
  }

  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};
