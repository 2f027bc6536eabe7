/*
 * Runs the card engine on one stored loan and checks how conditions added afterwards change the
 * computed rows. The fixture stores the loan and its rows, card() computes the card as of 31
 * December 2005, and rowOf picks a row by its mid for the checks.
 */
#include "conditions_fixture.h"

#include "ledger/card_run.h"

// A condition stored here is what the next contract card run acts on.
class ConditionCardTest : public ConditionsTest {
protected:
  // Contract 00001/2548 of 10,000.00 at 5 % paid out on 1 January 2005,
  // one instalment due on 1 June 2005, and its calculation-date row.
  void SetUp() override {
    // gtest calls only this override, so the base set-up has to be called by hand, and first, as
    // the inserts below work on the inherited db.
    ConditionsTest::SetUp();
    storeLoan("00001/2548", {2005, 1, 1});
    const Values key{{"mindex", keyOf("00001/2548")}, {"projcode", QStringLiteral("P0001")},
                     {"projname", QStringLiteral("โครงการทดสอบ")}, {"rentno", QStringLiteral("00001/2548")}};
    insertRow(*db, "loan_iss", key + Values{{"item", 1}, {"loandate", QDate(2005, 1, 1)}, {"paid", QStringLiteral("10000")}});
    insertRow(*db, "loan_duc", key + Values{{"stu", QStringLiteral("7")}, {"rcpno", QStringLiteral("งวดชำระเงิน")},
                                            {"duedate", QDate(2005, 6, 1)}, {"payrec", QStringLiteral("1000")}});
    insertRow(*db, "loan_date", key + Values{{"tps", 7}, {"rcpno", QStringLiteral("วันที่คำนวณ")},
                                             {"rate", QStringLiteral("5")}, {"date", QDate(2001, 1, 1)}});
  }

  QList<ledger::CardRow> card() {
    ledger::CardEngine engine(*db);
    const ledger::CardRunResult result = engine.compute(keyOf("00001/2548"), {2005, 12, 31});
    // ASSERT cannot be used in a function that returns a value; after a failed run the rows are
    // still returned and the test goes on.
    EXPECT_TRUE(result.ok());
    return result.rows;
  }
  // Returns the first row with that mid, or nullptr. The pointer leads into the list passed in, so
  // that list must outlive it.
  static const ledger::CardRow* rowOf(const QList<ledger::CardRow>& rows, const char* mid) {
    for (const ledger::CardRow& r : rows)
      if (r.mid == QLatin1String(mid))
        return &r;
    return nullptr;
  }
};

TEST_F(ConditionCardTest, ARateChangeTakesEffectAfterItsRow) {
  // The old card has to be computed before add stores the change, or there would be nothing to
  // compare with.
  const QList<ledger::CardRow> before = card();
  add(condition("12344807/00001", "00001/2548", "5", {2005, 7, 1}, {{"rate", QStringLiteral("3")}}));
  const QList<ledger::CardRow> after = card();

  const ledger::CardRow* change = rowOf(after, "4");
  ASSERT_TRUE(change);
  EXPECT_EQ(change->date, QDate(2005, 7, 1));
  EXPECT_EQ(change->rate_n, baht("5.00")) << "the interval up to the change ran at the old rate";
  const ledger::CardRow* asOf = rowOf(after, "9");
  ASSERT_TRUE(asOf);
  EXPECT_EQ(asOf->rate_n, baht("3.00"));
  EXPECT_LT(asOf->dinterest, rowOf(before, "9")->dinterest);
  EXPECT_EQ(rowOf(after, "7")->dinterest, rowOf(before, "7")->dinterest) << "nothing before the change moves";
}

TEST_F(ConditionCardTest, APrincipalReductionAboveThePrincipalIsCapped) {
  add(condition("12344807/00001", "00001/2548", "1", {2005, 3, 1}, {{"amount", QStringLiteral("25000")}}));
  const QList<ledger::CardRow> rows = card();

  const ledger::CardRow* reduction = rowOf(rows, "2");
  ASSERT_TRUE(reduction);
  EXPECT_EQ(reduction->date, QDate(2005, 3, 1));
  // 25000 is asked for against a principal of 10000, so 10000.00 is taken and 0.00 remains.
  EXPECT_EQ(reduction->pcapital, baht("10000.00"));
  EXPECT_EQ(reduction->bcapital, baht("0.00"));
  EXPECT_EQ(rowOf(rows, "9")->bcapital, baht("0.00"));
}
