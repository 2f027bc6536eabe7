#pragma once

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/record.h"
#include "data/result.h"
#include "data/schema.h"
#include "data/table.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "reports/summary_ledger.h"
#include "support/test_database.h"

#include <QDir>
#include <QList>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace reports_test {

using common::Decimal;

inline Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }
inline QString u(const char* text) { return QString::fromUtf8(text); }

using Values = QList<std::pair<const char*, QVariant>>;

// A cell of a result as text: amounts with their two decimals, dates as
// yyyy-MM-dd, empty for a missing column or an empty value.
inline QString cell(const data::ResultTable& t, int row, const char* column) {
  const QVariant v = t.value(row, QString::fromLatin1(column));
  if (v.metaType() == QMetaType::fromType<Decimal>())
    return v.value<Decimal>().toString(2, common::Round::Exact);
  if (v.metaType() == QMetaType::fromType<QDate>())
    return v.toDate().toString(Qt::ISODate);
  return v.toString();
}

inline QStringList columnOf(const data::ResultTable& t, const char* column) {
  QStringList cells;
  for (int r = 0; r < t.rows.size(); ++r)
    cells << cell(t, r, column);
  return cells;
}

// An empty office database with the yearly and monthly ledgers written as
// table files in the card's row layout in its data folder.
class ReportsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }

  [[nodiscard]] QString dataFolder() const { return installation.dataFolder(); }

  void insert(const char* table, const Values& values) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (const auto& [field, value] : values)
      r.setValue(QString::fromLatin1(field), value);
    data::Table(*db, QString::fromLatin1(table)).insert(r);
  }

  // A ledger row of the fields given; amounts as text in baht.
  static data::Record ledgerRow(const Values& values) {
    data::Record r(data::tableSchema(QStringLiteral("rcp_m")));
    for (const auto& [field, value] : values)
      r.setValue(QString::fromLatin1(field), value);
    return r;
  }

  void writeLedger(const QString& file, const QList<Values>& rows) {
    QList<data::Record> records;
    for (const Values& v : rows)
      records << ledgerRow(v);
    platform::tablefile::write(QDir(dataFolder()).filePath(file), data::tableSchema(QStringLiteral("rcp_m")), records);
  }

  [[nodiscard]] reports::LedgerSource yearLedger() const {
    return reports::ledgerFile(dataFolder(), reports::YearLedger);
  }

  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};

} // namespace reports_test
