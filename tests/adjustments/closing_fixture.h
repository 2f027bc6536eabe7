/*
 * Gives the closing tests a fresh database and a temporary installation, and fills them with small
 * contracts and a yearly ledger file. contract stores one key across five tables, so that a test
 * can follow a flag from the contract to its dependent rows through rows and flagged. writeLedger
 * puts the ledger into the same data folder the tests later hand to the reader. The connection
 * settings stay available, so a test can open a second connection and act as another user.
 */
#pragma once

#include "common/decimal.h"
#include "data/migrate.h"
#include "data/record.h"
#include "data/schema.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"
#include "support/test_database.h"

#include <QDir>
#include <QList>

#include <gtest/gtest.h>

#include <memory>

namespace closing_test {

using common::Decimal;

// Amounts go from text straight to Decimal, so 0.10 or 0.40 is never rounded through a binary
// floating point number.
inline Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }
// For literals with Thai text: they are UTF-8, and fromLatin1 would turn each of their bytes into
// a character of its own.
inline QString u(const char* text) { return QString::fromUtf8(text); }

// A small office: contracts by key and balance, with a receipt, a schedule
// row and a condition pair each, and the yearly ledger file beside them.
class ClosingFixture : public ::testing::Test {
protected:
  // The order matters: freshDatabase yields the settings that open needs, and the schema has to be
  // in place before the first insert.
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
  }

  [[nodiscard]] QString dataFolder() const { return installation.dataFolder(); }

  // Takes the fields by name and returns the new row number, which mark and byRowno work with.
  // Fields not listed keep what a new Record of that schema starts with.
  qint64 insert(const char* table, const QList<QPair<const char*, QVariant>>& values) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (const auto& [field, value] : values)
      r.setValue(QString::fromLatin1(field), value);
    return data::Table(*db, QString::fromLatin1(table)).insert(r);
  }

  // A contract with one row in each of the four tables of its rows.
  void contract(const char* mindex, const char* dcapital, bool flagged = false, bool deleted = false) {
    const QString key = QString::fromLatin1(mindex);
    // The last five characters number the contract: 1234P010000001 gives 00001, and with it the
    // rids R00001, C00001, D00001, N00001 and M00001.
    const QString rentno = key.right(5);
    // The 50.00 of interest stands on each contract, so a zero balance closes one that still owes
    // interest. The rpay of 7.00 differs from the 100.00 on the receipt, which shows whether a
    // step replaced it.
    const qint64 rowno = insert("loan_rec", {{"mindex", key},
                                             {"rid", QStringLiteral("R") + rentno},
                                             {"rentno", rentno},
                                             {"pv_code", QStringLiteral("1234")},
                                             {"projcode", QStringLiteral("P0100")},
                                             {"mdate", QDate(2020, 5, 1)},
                                             {"rate", QVariant::fromValue(baht("6.00"))},
                                             {"dcapital", QVariant::fromValue(baht(dcapital))},
                                             {"dinterest", QVariant::fromValue(baht("50.00"))},
                                             {"rpay", QVariant::fromValue(baht("7.00"))},
                                             {"finish_flag", flagged}});
    // Deletion marks the contract row alone; its receipt, schedule and condition rows stay
    // unmarked.
    if (deleted)
      data::Table(*db, QStringLiteral("loan_rec")).mark(rowno);
    insert("loan_rcp", {{"mindex", key},
                        {"rid", QStringLiteral("C") + rentno},
                        {"rcpno", QStringLiteral("R-") + rentno},
                        {"pcapital", QVariant::fromValue(baht("100.00"))}});
    insert("loan_duc", {{"mindex", key}, {"rid", QStringLiteral("D") + rentno}});
    insert("loan_cnn", {{"mindex", key}, {"rid", QStringLiteral("N") + rentno}});
    insert("loan_cnd", {{"mindex", key}, {"rid", QStringLiteral("M") + rentno}});
  }

  [[nodiscard]] QList<data::Record> rows(const char* table, const char* mindex) const {
    return data::Table(*db, QString::fromLatin1(table)).select(QStringLiteral("mindex = ?"), {QString::fromLatin1(mindex)});
  }
  // Needs a stored contract of that key, since at(0) requires a first row.
  [[nodiscard]] data::Record contractRow(const char* mindex) const { return rows("loan_rec", mindex).at(0); }
  [[nodiscard]] bool flagged(const char* table, const char* mindex) const {
    const QList<data::Record> found = rows(table, mindex);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. The
    // emptiness test below is needed as well: all_of is true for an empty list and would report a
    // flag where there are no rows.
    EXPECT_FALSE(found.isEmpty()) << table << " " << mindex;
    return !found.isEmpty() && std::all_of(found.begin(), found.end(),
                                           [](const data::Record& r) { return r.logical(QStringLiteral("finish_flag")); });
  }

  // A row of the yearly ledger: the fields the closing reads.
  struct LedgerRow {
    // Tests fill this by position, so the order of the members counts: after the date come
    // balance, principal, interest and total paid. A tail of "0", "11.00", "1.00", "12.00"
    // therefore means pcapital 11.00, pint_1 1.00 and payrec 12.00.
    const char* mid;
    const char* mindex;
    const char* rcpno;
    QDate date;
    const char* dcapital = "0";
    const char* pcapital = "0";
    const char* pint1 = "0";
    const char* payrec = "0";
  };

  void writeLedger(const QList<LedgerRow>& rows) {
    using data::number;
    using data::text;
    // pcapital is wider here than the other amounts, which lets a test write a principal of
    // 99999999999999.00 that the receipt table refuses.
    static const data::TableSchema schema{
        QStringLiteral("wexas_y"),
        {text(QStringLiteral("mid"), 1), text(QStringLiteral("mindex"), 21), text(QStringLiteral("rcpno"), 30),
         data::date(QStringLiteral("date")), number(QStringLiteral("dcapital"), 14, 2),
         number(QStringLiteral("dinterest"), 14, 2), number(QStringLiteral("dcharge"), 14, 2),
         number(QStringLiteral("payrec"), 14, 2), number(QStringLiteral("pcapital"), 18, 2),
         number(QStringLiteral("pcap1"), 14, 2), number(QStringLiteral("pcap2"), 14, 2),
         number(QStringLiteral("pint_1"), 14, 2), number(QStringLiteral("pint_2"), 14, 2),
         number(QStringLiteral("pcharge"), 14, 2), number(QStringLiteral("a_capital"), 14, 2)},
        {}};
    QList<data::Record> records;
    for (const LedgerRow& l : rows) {
      data::Record r(schema);
      r.setValue(QStringLiteral("mid"), QString::fromLatin1(l.mid));
      r.setValue(QStringLiteral("mindex"), QString::fromLatin1(l.mindex));
      // The file keeps the blanks that fill out the field, as the year run writes it.
      r.setValue(QStringLiteral("rcpno"), QString::fromUtf8(l.rcpno));
      r.setValue(QStringLiteral("date"), l.date);
      r.setValue(QStringLiteral("dcapital"), QVariant::fromValue(baht(l.dcapital)));
      r.setValue(QStringLiteral("pcapital"), QVariant::fromValue(baht(l.pcapital)));
      r.setValue(QStringLiteral("pint_1"), QVariant::fromValue(baht(l.pint1)));
      r.setValue(QStringLiteral("payrec"), QVariant::fromValue(baht(l.payrec)));
      records << r;
    }
    platform::tablefile::write(QDir(dataFolder()).filePath(QStringLiteral("WEXAS_Y.DBF")), schema, records);
  }

  // Members are destroyed in reverse order, so the database connection closes before the temporary
  // installation under it goes away.
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
};

} // namespace closing_test
