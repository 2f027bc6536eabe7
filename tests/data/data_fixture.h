#pragma once

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/schema.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh database holding two small tables of the shape the office tables
// have: a document table numbered by `rid` and a child table of its rows.
class DataTest : public ::testing::Test {
protected:
  static const data::TableSchema& documents() {
    static const data::TableSchema t{
        QStringLiteral("t_doc"),
        {data::text(QStringLiteral("rid"), 15), data::text(QStringLiteral("cname"), 10),
         data::number(QStringLiteral("amount"), 12, 2), data::number(QStringLiteral("rate"), 5, 2),
         data::date(QStringLiteral("docdate")), data::dateTime(QStringLiteral("date_e")),
         data::integer(QStringLiteral("nitems")), data::logical(QStringLiteral("paid"))},
        {{QStringLiteral("rid"), {QStringLiteral("rid")}, true}}};
    return t;
  }
  static const data::TableSchema& lines() {
    static const data::TableSchema t{
        QStringLiteral("t_line"),
        {data::text(QStringLiteral("rid"), 15), data::text(QStringLiteral("item"), 2),
         data::number(QStringLiteral("amount"), 12, 2), data::text(QStringLiteral("note"), 5)},
        {{QStringLiteral("rid"), {QStringLiteral("rid"), QStringLiteral("item")}, false}}};
    return t;
  }

  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db, {documents(), lines()});
  }

  // A second user working on the same database.
  std::unique_ptr<data::Database> secondUser() { return data::Database::open(settings); }

  static common::Decimal baht(const char* text) { return common::Decimal::fromString(QString::fromLatin1(text)); }

  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};
