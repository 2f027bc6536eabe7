#pragma once

#include "data/migrate.h"
#include "data/table.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// A fresh office database with every declared table, and helpers that
// store code-table rows as another program would.
class CodesTest : public ::testing::Test {
protected:
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }

  // Stores a row of `table` with the given fields; returns its row number.
  qint64 add(const QString& table, const QVariantMap& fields) {
    data::Table t(*db, table);
    data::Record r(t.schema());
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
      r.setValue(it.key(), it.value());
    return t.insert(r);
  }

  // Stores code-and-name rows in the order given.
  void addCodes(const QString& table, const QList<QPair<QString, QString>>& rows, const QString& codeField,
                const QString& nameField) {
    for (const auto& [code, name] : rows)
      add(table, {{codeField, code}, {nameField, name}});
  }

  void mark(const QString& table, qint64 rowno) { data::Table(*db, table).mark(rowno); }

  [[nodiscard]] qint64 count(const QString& table, const QString& where = {}, const QVariantList& params = {}) {
    return data::Table(*db, table).count(where, params);
  }

  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};
