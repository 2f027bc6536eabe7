/*
 * Stores 500 contracts, runs appendMarkerRows for three kinds and checks the count, date and rate
 * of the rows added, then tries a repeated kind and a kind that throws.
 */
#include "bank/calculation_dates.h"
#include "bank_fixture.h"

#include "data/transaction.h"

class CalculationDates : public BankFixture {};

TEST_F(CalculationDates, TheChainGivesThreeRowsAContractDatedByKind) {
  for (int i = 1; i <= 500; ++i)
    store("loan_rec", {{"rid", QStringLiteral("R%1").arg(i)}, {"mindex", QStringLiteral("M%1").arg(i)},
                       {"rate", amount("3.00")}});
  // The marked M7 is passed over, so each kind adds 499 rows and the three together 3 x 499 =
  // 1497.
  data::Table(*db, QStringLiteral("loan_rec")).mark(QStringLiteral("mindex = ?"), {QStringLiteral("M7")});
  const QDate day(2012, 2, 15);
  for (int kind = 7; kind <= 9; ++kind)
    EXPECT_EQ(bank::appendMarkerRows(*db, kind, day), 499);
  const QList<data::Record> all = rows("loan_date");
  ASSERT_EQ(all.size(), 1497);
  for (const data::Record& r : all) {
    // Kind 7 keeps 15 February; kinds 8 and 9 get the month's last day, the 29th in 2012.
    EXPECT_EQ(r.date(QStringLiteral("date")), r.integer(QStringLiteral("tps")) == 7 ? day : QDate(2012, 2, 29));
    EXPECT_EQ(r.decimal(QStringLiteral("rate_n")), baht("3.00"));
    if (::testing::Test::HasFailure())
      break;
  }
  EXPECT_EQ(bank::appendMarkerRows(*db, 8, QDate(2011, 1, 31)), 0) << "no second row of a kind";
  EXPECT_THROW((void)bank::appendMarkerRows(*db, 6, day), data::DataError);
}
