/*
 * Gives each report test a new database with its schema, and short helpers that fill it. Rows go
 * through store(), which numbers them, and contracts, disbursements and instalments belong
 * together by the same `mindex`. Ledger rows take another path: writeLedger() puts them into a
 * table file in the installation's data folder and leaves the database alone.
 */
#pragma once

// Contracts, disbursements, schedules and fund-ledger rows for the tests of
// the disbursement report screen's reports.

#include "data/migrate.h"
#include "data/record.h"
#include "data/schema.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"
#include "plans/debt_status.h"
#include "support/test_database.h"

#include <QDir>

#include <gtest/gtest.h>

namespace reportfixture {

using common::Decimal;

inline Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }
inline QVariant money(const char* text) { return QVariant::fromValue(d(text)); }
// For Thai text; d() reads Latin-1, which is enough for digits.
inline QString u(const char* text) { return QString::fromUtf8(text); }

// A ledger row's values by field name.
using Values = QVariantMap;

class ReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = data::Database::open(support::freshDatabase(installation));
    data::ensureSchema(*db);
  }

  // Gives the row a number R1, R2 and so on where the table has a `rid` field. The values are set
  // afterwards, so a test that passes its own `rid` overrides it.
  void store(const QString& table, const QVariantMap& values) {
    data::Record r(data::tableSchema(table));
    if (r.schema().field(QStringLiteral("rid")))
      r.setValue(QStringLiteral("rid"), QStringLiteral("R%1").arg(++m_serial));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      r.setValue(it.key(), it.value());
    data::Table(*db, table).insert(r);
  }
  // A contract of office 1234 keyed "1234" + project + number.
  void contract(const QString& mindex, QVariantMap values) {
    values.insert(QStringLiteral("mindex"), mindex);
    // The office code defaults to the first four characters of the key; a test may pass another to
    // set the two apart.
    if (!values.contains(QStringLiteral("pv_code")))
      values.insert(QStringLiteral("pv_code"), mindex.left(4));
    store(QStringLiteral("loan_rec"), values);
  }
  // For several disbursements of one contract, call it again with the same key and a higher
  // `item`.
  void issue(const QString& mindex, const QDate& loandate, const char* paid, const char* principle, int item = 1) {
    store(QStringLiteral("loan_iss"), {{"mindex", mindex}, {"loandate", loandate}, {"paid", money(paid)},
                                       {"principle", money(principle)}, {"item", item}});
  }
  void instalment(const QString& mindex, const QString& rentno, const QDate& duedate, const char* payrec) {
    store(QStringLiteral("loan_dus"), {{"mindex", mindex}, {"rentno", rentno}, {"pv_code", mindex.left(4)},
                                       {"duedate", duedate}, {"payrec", money(payrec)}});
  }

  // Writes the ledger table file `name` (e.g. "wexas_y.dbf") of the data folder.
  QString writeLedger(const QString& name, const QList<Values>& rows) {
    // The layout comes from the code under test, so the file written has the fields its reader
    // expects.
    const data::TableSchema schema = plans::ledgerFields();
    QList<data::Record> records;
    for (const Values& v : rows) {
      data::Record r(schema);
      for (auto it = v.cbegin(); it != v.cend(); ++it)
        r.setValue(it.key(), it.value());
      records << r;
    }
    const QString path = QDir(installation.dataFolder()).filePath(name);
    platform::tablefile::write(path, schema, records);
    return path;
  }

  // Outlives `db`, which is declared later and therefore destroyed first.
  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;

private:
  // Starts anew for each test, so the first row stored without its own number is R1.
  int m_serial = 0;
};

} // namespace reportfixture
