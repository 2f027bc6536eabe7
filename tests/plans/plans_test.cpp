// The credit plans engine: numbering, the amounts in force and the lending reports.

#include "plans/plans.h"

#include "data/migrate.h"
#include "data/schema.h"
#include "data/table.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

using common::Decimal;
using plans::Series;

namespace {

// Builds amounts from text, so no rounding of a floating-point literal gets into the expected
// values.
Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }
QVariant money(const char* text) { return QVariant::fromValue(d(text)); }

// Each test runs on its own new database with the schema in place, so numbering starts from empty
// tables.
class PlansTest : public ::testing::Test {
protected:
  void SetUp() override {
    db = data::Database::open(support::freshDatabase(installation));
    data::ensureSchema(*db);
  }

  // Inserts directly through the table layer, without the plans engine. Fields not named in
  // `values` keep what a new record starts with; `marked` stores the row as a deleted one.
  void store(const QString& table, const QVariantMap& values, bool marked = false) {
    data::Record r(data::tableSchema(table));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      r.setValue(it.key(), it.value());
    r.setMarked(marked);
    data::Table(*db, table).insert(r);
  }
  void plan(const char* rid, const QDate& mdate, const char* year = "2565", const char* app1 = "0",
            const char* app2 = "0", bool marked = false) {
    store(QStringLiteral("loan_plan"),
          {{"rid", QString::fromLatin1(rid)}, {"mdate", mdate}, {"plan_year", QString::fromLatin1(year)},
           {"loan_app1", money(app1)}, {"loan_app2", money(app2)}},
          marked);
  }
  void adjustment(const char* rid, const QDate& mdate, const char* year, const char* edt1, const char* edt2 = "0",
                  const char* ref = "") {
    store(QStringLiteral("loan_plan_ed"),
          {{"rid", QString::fromLatin1(rid)}, {"mdate", mdate}, {"plan_year", QString::fromLatin1(year)},
           {"loan_edt1", money(edt1)}, {"loan_edt2", money(edt2)}, {"ref_id", QString::fromLatin1(ref)}});
  }

  // Declared before `db`, so the database is closed before the installation's files go away.
  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;
};

// A number is the office code, a two-digit Buddhist year, a slash and a five-digit serial;
// adjustments put a 1 before the year. With empty tables the year comes from `today`: 2022 + 543 =
// 2565 gives 65.
TEST_F(PlansTest, NumbersKeepThePrefixOfTheHighestStoredNumber) {
  const QDate today(2022, 3, 15);
  EXPECT_EQ(plans::proposeNumber(*db, Series::Plans, "1234", today), QStringLiteral("123465/00001"));
  EXPECT_EQ(plans::proposeNumber(*db, Series::Adjustments, "1234", today), QStringLiteral("1234165/00001"));

  // A highest number of year 64 carries on in 2022; the serial is read as a
  // number within that prefix, and a marked row is not the highest.
  plan("123464/00009", QDate(2021, 5, 1));
  plan("123464/00010", QDate(2021, 6, 1));
  // Marked, so 00010 remains the highest and the next proposal is 00011 again.
  plan("123464/00011", QDate(2021, 6, 2), "2565", "0", "0", true);
  EXPECT_EQ(plans::proposeNumber(*db, Series::Plans, "1234", today), QStringLiteral("123464/00011"));
  adjustment("1234164/00041", QDate(2021, 5, 1), "2564", "1.00");
  // Each series counts for itself: 00041 gives 00042, untouched by the plans' serials.
  EXPECT_EQ(plans::proposeNumber(*db, Series::Adjustments, "1234", today), QStringLiteral("1234164/00042"));

  // Blanks around the text are ignored and the beginning of a number is enough: 123464/0001
  // matches the stored 123464/00010.
  EXPECT_TRUE(plans::numberBegins(*db, Series::Plans, " 123464/0001 "));
  EXPECT_FALSE(plans::numberBegins(*db, Series::Plans, "123464/00011")) << "a marked number is free";
  // An empty text would begin every number, so it has to be answered with false.
  EXPECT_FALSE(plans::numberBegins(*db, Series::Plans, ""));
}

// The fiscal year runs from 1 October to 30 September, and the new item is the number of records
// dated in it plus one.
TEST_F(PlansTest, ItemsCountTheRecordDatesOfTheFiscalYearOfToday) {
  // The dates lie on both sides of the boundary: one plan on the last day of a fiscal year, two in
  // the next.
  plan("123464/00001", QDate(2021, 9, 30));
  plan("123464/00002", QDate(2021, 10, 1));
  plan("123464/00003", QDate(2022, 2, 1));
  // For 15 March 2022 the plans of 1 October and 1 February count, giving item 3. On 1 October
  // 2022 none counts yet, giving 1. On 30 September 2021 that day's own plan counts, giving 2.
  const struct {
    const char* name;
    QDate today;
    const char* item;
    const char* ref;
  } cases[] = {
      {"two plans so far this fiscal year", QDate(2022, 3, 15), "3", "65/0003"},
      {"the first plan on or after 1 October", QDate(2022, 10, 1), "1", "65/0001"},
      {"the last day of the earlier fiscal year", QDate(2021, 9, 30), "2", "65/0002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = plans::itemAndReference(*db, Series::Plans, QStringLiteral("65"), c.today);
    EXPECT_EQ(r.item, QString::fromLatin1(c.item));
    EXPECT_EQ(r.ref_id, QString::fromLatin1(c.ref));
  }
  // Adjustments put a 1 before the year given, and with none stored the serial starts at 0001.
  EXPECT_EQ(plans::itemAndReference(*db, Series::Adjustments, QStringLiteral("65"), QDate(2022, 3, 15)).ref_id,
            QStringLiteral("165/0001"));
}

TEST_F(PlansTest, AmountsInForceAddTheChangesOfThePlanYear) {
  adjustment("1234165/00001", QDate(2022, 1, 1), "2565", "1000000.00", "10.00");
  // The trailing blank in the plan year must not keep this change out of the sum.
  adjustment("1234165/00002", QDate(2022, 2, 1), "2565 ", "-200000.00");
  // Belongs to another plan year; counting it would turn 5,800,000 into 5,800,007.
  adjustment("1234165/00003", QDate(2022, 2, 1), "2566", "7.00");
  // First amount: 5,000,000 + 1,000,000 - 200,000 = 5,800,000. Second: 100 + 10 = 110.
  const auto in = plans::amountsInForce(*db, QStringLiteral("2565"), d("5000000.00"), d("100.00"));
  EXPECT_EQ(in.loan_app1, d("5800000.00"));
  EXPECT_EQ(in.loan_app2, d("110.00"));
  // Naming 00002 drops its -200,000, which leaves 5,000,000 + 1,000,000.
  const auto editing =
      plans::amountsInForce(*db, QStringLiteral("2565"), d("5000000.00"), d("100.00"), QStringLiteral("1234165/00002"));
  EXPECT_EQ(editing.loan_app1, d("6000000.00")) << "an edited adjustment leaves out its own change";

  // Direction 2 makes the amount negative, 1 makes it positive and 0 keeps it as typed. An amount
  // that already has the right sign stays as it is, so signing twice does no harm.
  const struct {
    int direction;
    const char* typed;
    const char* stored;
  } signs[] = {{2, "500", "-500"}, {1, "-500", "500"}, {0, "-500", "-500"}, {2, "-500", "-500"}};
  for (const auto& s : signs)
    EXPECT_EQ(plans::signedChange(s.direction, d(s.typed)), d(s.stored)) << s.direction << " " << s.typed;
}

// A contract counts in pay1 for type 01 or blank and in pay2 for type 02, under its plan year,
// provided that it has a disbursement.
TEST_F(PlansTest, LendingCountsEachContractsPrincipalOnceByItsPlanYearAndType) {
  const auto contract = [&](const char* key, const char* plan, const char* type) {
    store(QStringLiteral("loan_rec"), {{"rid", QString::fromLatin1(key)}, {"mindex", QString::fromLatin1(key)}, {"plan", QString::fromLatin1(plan)},
                                       {"typeplan", QString::fromLatin1(type)}});
  };
  const auto issue = [&](const char* key, const char* principle) {
    store(QStringLiteral("loan_iss"), {{"mindex", QString::fromLatin1(key)}, {"principle", money(principle)}});
  };
  contract("K1", "63", "02");
  issue("K1", "100000.00");
  issue("K1", "100000.00"); // two disbursements: the principal once
  // The blank type counts as the first kind, so these 40,000 appear in pay1.
  contract("K2", "63", "");
  issue("K2", "40000.00");
  contract("K3", "63", "03"); // another borrowing type counts nowhere
  issue("K3", "5.00");
  contract("K4", "", "01"); // a blank plan: the blank plan year
  issue("K4", "7.00");
  contract("K5", "64", "01"); // no disbursement: not lent
  issue("K9", "999.00");      // no contract row
  // Plans hold the year in four digits and contracts in two, so 2563 here has to meet 63 there.
  plan("123465/00001", QDate(2021, 1, 1), "2563", "500000.00", "300000.00");
  plan("123465/00002", QDate(2021, 1, 1), "2564", "1.00", "2.00");
  adjustment("1234165/00001", QDate(2021, 2, 1), "2563", "-50000.00", "0", "165/0001");

  const data::ResultTable lent = plans::lendingByPlanYear(*db);
  // K5 was never disbursed and K9 has no contract, so just the blank year and 2563 are left, the
  // blank one first.
  ASSERT_EQ(lent.rows.size(), 2);
  EXPECT_EQ(lent.value(0, "plan_year").toString(), QString());
  EXPECT_EQ(data::asDecimal(lent.value(0, "pay1")), d("7.00"));
  EXPECT_EQ(lent.value(1, "plan_year").toString(), QStringLiteral("2563"));
  EXPECT_EQ(data::asDecimal(lent.value(1, "pay1")), d("40000.00"));
  // K1 has two disbursements of the same principal; adding both would give 200,000.
  EXPECT_EQ(data::asDecimal(lent.value(1, "pay2")), d("100000.00"));

  const data::ResultTable remaining = plans::remainingByPlan(*db);
  // One row for each plan, so the lending under the blank plan year has no row here.
  ASSERT_EQ(remaining.rows.size(), 2);
  // The approved amount with its adjustment: 500,000 - 50,000 = 450,000.
  EXPECT_EQ(data::asDecimal(remaining.value(0, "loan_app1")), d("450000.00"));
  EXPECT_EQ(data::asDecimal(remaining.value(0, "pay2")), d("100000.00"));
  EXPECT_EQ(data::asDecimal(remaining.value(1, "pay1")), Decimal()) << "a plan year with nothing lent";

  const data::ResultTable year = plans::planYearWithAdjustments(*db, QStringLiteral("2563"));
  ASSERT_EQ(year.rows.size(), 1);
  // Here the approved amount stays unadjusted, beside the adjustment's own reference.
  EXPECT_EQ(data::asDecimal(year.value(0, "mapp1")), d("500000.00"));
  EXPECT_EQ(year.value(0, "ref_id").toString(), QStringLiteral("165/0001"));
  // 2564 has a plan but no adjustment, and so gives no row.
  EXPECT_TRUE(plans::planYearWithAdjustments(*db, QStringLiteral("2564")).rows.isEmpty());
}

} // namespace
