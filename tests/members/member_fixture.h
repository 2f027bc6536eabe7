#pragma once

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/table.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// A fresh office database with every declared table, and helpers that
// store members, contracts and sub-districts the way the tests name them.
class MemberFixture : public ::testing::Test {
protected:
  using Values = std::initializer_list<std::pair<const char*, QVariant>>;

  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }

  // A second user working on the same database.
  std::unique_ptr<data::Database> secondUser() { return data::Database::open(settings); }

  static common::Decimal baht(const char* text) { return common::Decimal::fromString(QString::fromLatin1(text)); }
  static QVariant amount(const char* text) { return QVariant::fromValue(baht(text)); }

  data::Record row(const char* table, Values values) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (const auto& [field, value] : values)
      r.setValue(QString::fromLatin1(field), value);
    return r;
  }
  qint64 store(const char* table, Values values) { return data::Table(*db, QString::fromLatin1(table)).insert(row(table, values)); }

  // A member with its number, national ID and names; more fields as given.
  qint64 member(const QString& rid, const QString& farmer, const QString& first, const QString& last, Values more = {}) {
    data::Record r = row("loan_cus", more);
    r.setValue(QStringLiteral("rid"), rid);
    r.setValue(QStringLiteral("farmer"), farmer);
    r.setValue(QStringLiteral("firstname"), first);
    r.setValue(QStringLiteral("lastname"), last);
    return data::Table(*db, QStringLiteral("loan_cus")).insert(r);
  }
  // A contract of a member's national ID.
  qint64 contract(const QString& mindex, const QString& farmer, const QString& rentno, Values more = {}) {
    data::Record r = row("loan_rec", more);
    r.setValue(QStringLiteral("mindex"), mindex);
    r.setValue(QStringLiteral("farmer"), farmer);
    r.setValue(QStringLiteral("rentno"), rentno);
    // Contracts carry record numbers of their own, unique like members'.
    if (r.text(QStringLiteral("rid")).isEmpty())
      r.setValue(QStringLiteral("rid"), QStringLiteral("12341680%1").arg(++m_contracts, 5, 10, QLatin1Char('0')));
    return data::Table(*db, QStringLiteral("loan_rec")).insert(r);
  }
  std::optional<data::Record> memberNumbered(const QString& rid) {
    return data::Table(*db, QStringLiteral("loan_cus")).first(QStringLiteral("rid = ?"), {rid});
  }
  QStringList storedNumbers() {
    QStringList rids;
    for (const data::Record& r : data::Table(*db, QStringLiteral("loan_cus")).select({}, {}, QStringLiteral("rid")))
      rids << r.text(QStringLiteral("rid"));
    return rids;
  }

  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;

private:
  int m_contracts = 0;
};
