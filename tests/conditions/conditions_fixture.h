/*
 * Prepares a database with code tables and contracts, and builds the records and changes that the
 * condition tests feed to the store. The free functions in conditiontest take the database as an
 * argument, so fixtures with another base class can use them too; ConditionsTest wraps them for
 * its own db. Rows made with insertRow go straight into a table, whereas add() takes the full path
 * through ConditionBuffers and storeCondition and so brings the checks and the twin row with it.
 * Default values come first and a caller's extras after them, which lets a test state only what
 * matters to it.
 */
#pragma once

#include "../contracts/contracts_fixture.h"

#include "codes/installation_data.h"
#include "conditions/condition_store.h"
#include "data/record.h"
#include "data/schema.h"

#include <QDir>
#include <QFile>
#include <QVariant>

#include <stdexcept>

namespace conditiontest {

using Values = QList<QPair<const char*, QVariant>>;

// The shipped code tables, condition types among them, without the country's addresses.
inline void shipCodes(data::Database& db, const QString& root) {
  const QString folder = QDir(root).filePath(QStringLiteral("data"));
  // Opening a file for writing does not create missing folders, so they are made first.
  QDir().mkpath(QDir(folder).filePath(QStringLiteral("address")));
  QFile addresses(QDir(folder).filePath(codes::AddressFile));
  if (!addresses.open(QIODevice::WriteOnly))
    throw std::runtime_error("cannot write the address file");
  // A heading line with no rows under it: the loader finds its file, but there are no addresses to
  // load.
  addresses.write("tb_code\ttb_name\tam_code\tam_name\tpv_code\tpv_name\tpostal\n");
  // Closed before the load, so that the buffered heading is on disk when the file is read.
  addresses.close();
  codes::loadInstallationData(db, folder, {2024, 1, 15});
}

// Office, project and contract number run together without separators: 00001/2567 becomes
// 1234P000100001/2567.
inline QString keyOf(const char* rentno) { return QStringLiteral("1234P0001") + QString::fromLatin1(rentno); }

// Sets values in list order, so a name given twice keeps its last value. No condition checks run
// here, and a loan_cnd row inserted this way gets no twin.
inline qint64 insertRow(data::Database& into, const char* table, const Values& values) {
  data::Record r(data::tableSchema(QString::fromLatin1(table)));
  for (const auto& v : values)
    r.setValue(QString::fromLatin1(v.first), v.second);
  return data::Table(into, QString::fromLatin1(table)).insert(r);
}

// A contract of office 1234, project P0001, lent 10,000.00 at 5 % (penalty 7 %).
inline qint64 storeLoan(data::Database& db, const char* rentno, const QDate& rentdate, const Values& extra = {}) {
  // The one date fills both rentdate and loandate; an invalid one makes a contract without a date.
  // The key comes from keyOf, so conditions built for the same number belong to this contract.
  Values v{{"pv_code", QStringLiteral("1234")},       {"rid", QStringLiteral("R") + QString::fromLatin1(rentno)},
           {"mindex", keyOf(rentno)},                 {"rentno", QString::fromLatin1(rentno)},
           {"prentno", QStringLiteral("1234") + QString::fromLatin1(rentno)},
           {"projcode", QStringLiteral("P0001")},     {"projname", QStringLiteral("โครงการทดสอบ")},
           {"rentdate", rentdate},                    {"loandate", rentdate},
           {"principle", QStringLiteral("10000")},    {"dcapital", QStringLiteral("10000")},
           {"rate", QStringLiteral("5")},             {"rate_c", QStringLiteral("7")},
           {"firstname", QStringLiteral("สมชาย")},   {"lastname", QStringLiteral("ใจดี")},
           {"farmer", QStringLiteral("3100100100011")}, {"code", QStringLiteral("01")},
           {"remarks", QStringLiteral("หมายเหตุสัญญา")}};
  // Extras are appended and thus replace defaults, as when a caller passes another firstname.
  return insertRow(db, "loan_rec", v + extra);
}

} // namespace conditiontest

// An office database with the shipped condition types, contracts stored as
// the contract screens leave them, and helpers that build condition values.
class ConditionsTest : public ContractsTest {
public:
  using Values = conditiontest::Values;

  void SetUp() override {
    // The base must run first, because the next line needs its db and installation folder.
    ContractsTest::SetUp();
    conditiontest::shipCodes(*db, installation.root());
  }

  static QString keyOf(const char* rentno) { return conditiontest::keyOf(rentno); }

  qint64 storeLoan(const char* rentno, const QDate& rentdate, const Values& extra = {}) {
    return conditiontest::storeLoan(*db, rentno, rentdate, extra);
  }
  static qint64 insertRow(data::Database& into, const char* table, const Values& values) {
    return conditiontest::insertRow(into, table, values);
  }

  // The values of a condition of contract `rentno` as an entry screen gives them.
  static data::Record condition(const char* rid, const char* rentno, const char* types, const QDate& start,
                                const Values& extra = {}) {
    data::Record r(data::tableSchema(QStringLiteral("loan_cnd")));
    // The type and start date are taken as given, even empty or invalid, so that refusals can be
    // tested. The class tps and action code tps_ are left unset, since the store derives them from
    // the type.
    const Values v{{"rid", QString::fromLatin1(rid)},
                   {"mdate", QDate(2024, 1, 15)},
                   {"pv_code", QStringLiteral("1234")},
                   {"mindex", keyOf(rentno)},
                   {"prentno", QStringLiteral("1234") + QString::fromLatin1(rentno)},
                   {"rentno", QString::fromLatin1(rentno)},
                   {"projcode", QStringLiteral("P0001")},
                   {"projname", QStringLiteral("โครงการทดสอบ")},
                   {"item", 1},
                   {"cmdno", QStringLiteral("คส.1/2567")},
                   {"cmddate", QDate(2024, 1, 10)},
                   {"startdate", start},
                   {"types", QString::fromLatin1(types)},
                   {"rate_s", QStringLiteral("5")},
                   {"rate_c", QStringLiteral("7")},
                   {"rate_n", QStringLiteral("5")},
                   {"rate_nc", QStringLiteral("7")}};
    // Applied in order, so an item of 3 among the extras overrides the default 1.
    for (const auto& f : v + extra)
      r.setValue(QString::fromLatin1(f.first), f.second);
    return r;
  }

  static conditions::ConditionChange change(conditions::Change kind, const data::Record& values) {
    // Clerk and time are fixed to keep stored stamps the same on every run. The final false is
    // joinPending: the change is saved at once unless a test sets it afterwards.
    return {kind, values, QStringLiteral("somsri"), QDateTime(QDate(2024, 1, 15), QTime(10, 30)), false};
  }

  // Adds a condition through a fresh load of the tables.
  void add(const data::Record& values, data::Database* on = nullptr) {
    // New buffers for every add see all rows stored so far, and no pending change carries over
    // between calls. Without a database argument the fixture's own connection is used.
    conditions::ConditionBuffers buffers(on ? *on : *db);
    buffers.load();
    conditions::storeCondition(buffers, change(conditions::Change::Add, values), {});
  }

  std::optional<data::Record> stored(const char* table, const QString& rid) {
    // Reads the table itself rather than any buffers, so a test sees what was really saved; the
    // result is empty when no row has the number.
    return data::Table(*db, QString::fromLatin1(table)).first(QStringLiteral("rid = ?"), {rid});
  }
  qint64 count(const char* table) { return data::Table(*db, QString::fromLatin1(table)).count(); }
};
