#pragma once

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/record.h"
#include "data/table.h"
#include "ledger/card_row.h"
#include "support/test_database.h"

#include <QMap>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A fresh office database with every table, and helpers to put contract
// rows into it by field name.
class LedgerTest : public ::testing::Test {
protected:
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::openOfficeDatabase(settings);
  }

  // Another user of the same database, with a session of its own.
  std::unique_ptr<data::Database> secondUser() { return data::openOfficeDatabase(settings); }

  // Inserts one row; values are text as the data layer reads it
  // ("2005-01-31", "1234.50").
  static void insert(data::Database& into, const QString& table, const QMap<QString, QString>& values) {
    data::Table t(into, table);
    data::Record r(t.schema());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      r.setValue(it.key(), it.value());
    t.insert(r);
  }
  void insert(const QString& table, const QMap<QString, QString>& values) { insert(*db, table, values); }

  // The card rows this session sees, in stored order.
  static QList<data::Record> cardRows(data::Database& of) { return data::Table(of, QStringLiteral("rcp_m")).select(); }

  static common::Decimal baht(const char* text) { return common::Decimal::fromString(QString::fromLatin1(text)); }

  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};
