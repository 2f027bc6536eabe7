/*
 * Runs status snapshots against one stored contract and checks the figures first, the refusals
 * second. Both tests store the contract, build a card engine with the status profile and call
 * runStatusSnapshot, which gives back the run's rows, a refusal when it fails and a snapshot when
 * it succeeds. The engine holds a card between calls, so the tests also compare that card with
 * what the run returned or had to leave alone.
 */
#include "ledger/card_run.h"
#include "ledger/status_profiles.h"
#include "ledger_fixture.h"

namespace {

class StatusRunTest : public LedgerTest {
protected:
  // 10,000.00 at 5 %, penalty 12 %, from 1 January 2005, with an instalment
  // of 2,000.00 due on 30 June 2005.
  void storeContract() {
    const QMap<QString, QString> key{{"mindex", "1234P080900001/2548"}, {"projcode", "P0809"}, {"rentno", "00001/2548"}};
    // extra arrives as a copy, so each call starts from its own columns; the shared key columns go
    // in last and would replace a column of the same name.
    auto with = [&](QMap<QString, QString> extra) {
      for (auto it = key.cbegin(); it != key.cend(); ++it)
        extra.insert(it.key(), it.value());
      return extra;
    };
    insert("loan_rec", with({{"rid", "000001"}, {"pv_code", "1234"}, {"rentdate", "2005-01-01"}, {"loandate", "2005-01-01"},
                             {"principle", "10000"}, {"rate", "5"}, {"rate_c", "12"}, {"code", "02"}}));
    insert("loan_iss", with({{"item", "1"}, {"loandate", "2005-01-01"}, {"paid", "10000"}}));
    insert("loan_duc", with({{"stu", "7"}, {"duedate", "2005-06-30"}, {"payrec", "2000"}, {"rate_s", "5"}, {"tps", "7"}}));
  }
};

TEST_F(StatusRunTest, SnapshotIsTheAsOfRowWhichCountsTheInstalmentDueThatDay) {
  storeContract();
  ledger::CardEngine engine(*db, ledger::statusCardProfile());
  // The blanks around the key must not matter: the contract is still found.
  const ledger::PetitionDayRun status = ledger::runStatusSnapshot(engine, QStringLiteral(" 1234P080900001/2548 "), {2005, 6, 30});
  ASSERT_TRUE(status.run.ok());
  ASSERT_TRUE(status.snapshot.has_value());
  // The instalment's own row does not count it yet; the as-of row, made in
  // memory for a contract without a calculation-date row, does.
  ASSERT_EQ(status.run.rows.size(), 3);
  EXPECT_EQ(status.run.rows[1].credit, common::Decimal());
  const ledger::CardRow& asOf = status.run.rows.last();
  EXPECT_EQ(asOf.mid, QStringLiteral("9"));
  EXPECT_EQ(status.snapshot->credit, common::Decimal(2000));
  EXPECT_EQ(status.snapshot->credit, asOf.credit);
  EXPECT_EQ(status.snapshot->bcapital, asOf.bcapital);
  // From 1 January to 30 June are 180 days: 10,000 x 5 % x 180 / 365 = 246.575, rounded to 246.58,
  // that is 24658 units with two decimals.
  EXPECT_EQ(status.snapshot->binterest, common::Decimal::fromUnits(24658, 2));
  EXPECT_EQ(status.snapshot->bcharge, asOf.bcharge);
  EXPECT_EQ(status.snapshot->rate_n, common::Decimal(5));
  EXPECT_EQ(engine.card().size(), status.run.rows.size());
}

TEST_F(StatusRunTest, RefusesWithoutAnExactContractOrADateAndKeepsThePreviousCard) {
  storeContract();
  ledger::CardEngine engine(*db, ledger::statusCardProfile());
  ASSERT_TRUE(ledger::runStatusSnapshot(engine, QStringLiteral("1234P080900001/2548"), {2005, 6, 30}).snapshot);
  const qsizetype kept = engine.card().size();
  // The last key is only the beginning of the stored one, so a lookup by prefix would find a
  // contract where a refusal is due.
  const struct {
    const char* mindex;
    QDate asOf;
    QString refusal;
  } cases[] = {
      {"", {2005, 6, 30}, ledger::refusals::noContract},
      {"1234P080900001/2548", {}, ledger::refusals::noDate},
      {"1234P0809", {2005, 6, 30}, ledger::refusals::unknownContract},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mindex);
    const ledger::PetitionDayRun status = ledger::runStatusSnapshot(engine, QString::fromLatin1(c.mindex), c.asOf);
    ASSERT_FALSE(status.run.ok());
    EXPECT_EQ(*status.run.refusal, c.refusal);
    EXPECT_FALSE(status.snapshot.has_value());
    EXPECT_EQ(engine.card().size(), kept);
  }
}

} // namespace
