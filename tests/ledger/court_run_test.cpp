/*
 * Builds contracts with CardBuilder, runs them to a given day under the court profile and compares
 * single card rows with amounts worked out by hand. Payment and condition rules are CourtCase
 * entries sharing one parameterised test; the rules on which contracts and years give rows have
 * plain tests of their own. rowOf picks a row by date and code, and the last row shows the state
 * on the run's day. The closing tests use a database instead: they look up an old contract from a
 * typed reference and turn finished card rows into print tables.
 */
#include "card_builder.h"
#include "ledger/court_run.h"
#include "ledger/event_builder.h"
#include "ledger/old_contract_card.h"
#include "ledger_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using common::Decimal;
using ledger::CardRow;

namespace {

// Expected amounts are written as text, so no binary floating-point value comes between the
// written figure and the Decimal compared.
Decimal d(const char* text) { return CardBuilder::amount(text); }

// A court-sued contract of 365,000.00 at 10 % a year, penalty 10 % a year:
// exactly 100.00 of interest a day, and 10.00 of penalty a day on 36,500.00
// overdue.
CardBuilder sued(QDate loandate) {
  // The round figures hold only because 365,000.00 x 10 % / 365 is exactly 100.00. Another
  // principal or rate here would bring rounding into the expectations below and change nearly all
  // of them.
  CardBuilder b("365000", "10", "10", loandate);
  // This code is what gives the contract a court card: the same contract built without it yields
  // an empty list.
  b.code("08");
  return b;
}

// Interest runs from this day and the day itself is not counted: 11 January is 10 days, or
// 1,000.00, and 21 January 20 days.
const QDate Jan1(2005, 1, 1);

// The last day of the run is the caller's choice. Many cases set it to the day of the event under
// test, so that the event's row and the closing row fall on the same date and must be told apart
// by their code.
QList<CardRow> courtCard(const CardBuilder& b, QDate today) { return b.card(today, ledger::courtCardProfile()); }

// One rule as data: how to get the card and what must hold on it. Both parts are functions, so the
// card is computed inside the running test, where a failure or exception counts against that case,
// and not while GoogleTest is collecting the parameters.
struct CourtCase {
  // Becomes the last part of the GoogleTest name, so it may hold only letters, digits and
  // underscores and must be unique within its suite.
  const char* name;
  std::function<QList<CardRow>()> card;
  std::function<void(const QList<CardRow>&)> check;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// CourtCase. Without it, a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const CourtCase& c, std::ostream* os) { *os << c.name; }

class CourtRuleTest : public ::testing::TestWithParam<CourtCase> {};

} // namespace

// Runs for the cases of both suites below; a new rule needs only another CourtCase in one of them.
TEST_P(CourtRuleTest, CardFollowsTheRule) {
  const QList<CardRow> card = GetParam().card();
  // The checks call last() and read rows straight away, which needs a card with rows. ASSERT
  // leaves the test here before check is called on an empty one.
  ASSERT_FALSE(card.isEmpty());
  GetParam().check(card);
}

INSTANTIATE_TEST_SUITE_P(
    Payments, CourtRuleTest,
    ::testing::Values(
        // The contract card run's cap: penalty money beyond the penalty due
        // is not applied and the balance never goes below zero; while
        // principal is owed no overpaid penalty is shown.
        CourtCase{"ReceiptPenaltyPaysAtMostThePenaltyDue",
                  [] { return courtCard(sued(Jan1).due({2005, 2, 1}, "36500").receipt({2005, 3, 3}, "0", "0", "500"), {2005, 3, 3}); },
                  [](const QList<CardRow>& c) {
                    // rowOf gives a null pointer when no row has this date and code. The ASSERT
                    // after it returns from the lambda, so the fields are not read through null.
                    const CardRow* r = rowOf(c, {2005, 3, 3}, "6");
                    ASSERT_TRUE(r);
                    // 1 February to 3 March is 30 days at 10.00 of penalty, so 300.00 is due. Of
                    // the 500.00 received 300.00 is applied, while p_charge still shows the full
                    // 500.00.
                    EXPECT_EQ(r->dcharge, d("300"));
                    EXPECT_EQ(r->pcharge, d("300"));
                    EXPECT_EQ(r->a_charge, d("0"));
                    EXPECT_EQ(r->bcharge, d("0"));
                    EXPECT_EQ(r->p_charge, d("500"));
                    EXPECT_EQ(rowOf(c, {2005, 3, 3}, "9")->a_charge, d("0"));
                  }},
        CourtCase{"ReceiptBeyondTheDebtKeepsTheExcessOnLaterRows",
                  [] { return courtCard(sued(Jan1).receipt({2005, 1, 11}, "400000", "0").due({2005, 2, 1}, "0"), {2005, 3, 1}); },
                  [](const QList<CardRow>& c) {
                    const CardRow* r = rowOf(c, {2005, 1, 11}, "6");
                    ASSERT_TRUE(r);
                    // 10 days give 1,000.00 of interest, which is met first; then the whole
                    // principal of 365,000.00; 400,000.00 - 1,000.00 - 365,000.00 leaves 34,000.00
                    // over.
                    EXPECT_EQ(r->pinterest, d("1000"));
                    EXPECT_EQ(r->pcapital, d("365000"));
                    EXPECT_EQ(r->a_capital, d("34000"));
                    EXPECT_EQ(r->bcapital, d("0"));
                    // The judgement track stops at the judgement principal.
                    EXPECT_EQ(r->pinterest1, d("1000"));
                    EXPECT_EQ(r->pjcapital, d("365000"));
                    EXPECT_EQ(r->bjcapital, d("0"));
                    // The instalment of 0 in the builder is there to produce a row after the
                    // receipt, on which the excess must still stand.
                    EXPECT_EQ(rowOf(c, {2005, 2, 1}, "7")->a_capital, d("34000"));
                    EXPECT_EQ(c.last().a_capital, d("34000"));
                  }},
        // Taken as a debt set-up, a conversion document's reduction would
        // set up nothing and be lost.
        CourtCase{"ConversionDocumentReducesTheDebtBesideItsSetUp",
                  [] {
                    // The sign of the first amount decides the direction: 2,000 lowers the debt
                    // like a receipt, and -5,000 adds to it. The 300 beside the second is
                    // interest, which gets a row of its own.
                    return courtCard(sued(Jan1)
                                         .document({2005, 1, 11}, QStringLiteral("ปน.Zov00001/2548"), "2000", "0")
                                         .document({2005, 1, 21}, QStringLiteral("ปน.Zov00002/2548"), "-5000", "300"),
                                     {2005, 1, 21});
                  },
                  [](const QList<CardRow>& c) {
                    const CardRow* paid = rowOf(c, {2005, 1, 11}, "6");
                    ASSERT_TRUE(paid);
                    EXPECT_EQ(paid->rcpno, QStringLiteral("ปน.Zov00001/2548"));
                    // The 2,000.00 is split as a payment would be: 1,000.00 for 10 days of
                    // interest and the other 1,000.00 off the principal, 365,000.00 to 364,000.00.
                    EXPECT_EQ(paid->pinterest, d("1000"));
                    EXPECT_EQ(paid->pcapital, d("1000"));
                    EXPECT_EQ(paid->bcapital, d("364000"));
                    EXPECT_EQ(paid->c_capital, d("2000"));
                    const CardRow* setUp = rowOf(c, {2005, 1, 21}, "0");
                    ASSERT_TRUE(setUp);
                    // The reduction keeps its document number as rcpno, but the set-up row carries
                    // the fixed label in its place. The principal rises from 364,000.00 by
                    // 5,000.00 to 369,000.00.
                    EXPECT_EQ(setUp->rcpno, ledger::labels::debtSetUp);
                    EXPECT_EQ(setUp->bcapital, d("369000"));
                    EXPECT_EQ(setUp->j_capital, d("5000"));
                    const CardRow* interest = rowOf(c, {2005, 1, 21}, "6");
                    ASSERT_TRUE(interest);
                    // The payment keeps the negative sign of a set-up, while the interest it
                    // stands for is shown as a positive 300.00.
                    EXPECT_EQ(interest->payment, d("-300"));
                    EXPECT_EQ(interest->pinterest, d("300"));
                  }},
        CourtCase{"YearEndArrearsAreSettledBeforeTheYearsOwnInterest",
                  [] {
                    return courtCard(sued(Jan1).yearEnd(2005).receipt({2005, 10, 1}, "0", "20000").receipt({2005, 10, 2}, "0", "10000"),
                                     {2005, 10, 2});
                  },
                  [](const QList<CardRow>& c) {
                    const CardRow* year = rowOf(c, {2005, 9, 30}, "8");
                    ASSERT_TRUE(year);
                    // 1 January to 30 September is 272 days at 100.00. At the year end all of it
                    // turns into arrears, and pint_1, the arrears paid, starts again from 0.
                    EXPECT_EQ(year->pint_0, d("27200"));
                    EXPECT_EQ(year->pint_01, d("27200"));
                    EXPECT_EQ(year->pint_00, d("27200"));
                    EXPECT_EQ(year->pint_1, d("0"));
                    const CardRow* first = rowOf(c, {2005, 10, 1}, "6");
                    // By 1 October 27,300.00 is unpaid: 27,200.00 of arrears and 100.00 of the new
                    // year. The 20,000.00 goes wholly to the arrears and leaves 7,200.00 of them.
                    EXPECT_EQ(first->pint_1, d("20000"));
                    EXPECT_EQ(first->pint_2, d("0"));
                    EXPECT_EQ(first->pint_0, d("7200"));
                    // 7,300.00 unpaid since the opening: 7,200.00 of arrears, 100.00 of this year.
                    const CardRow* second = rowOf(c, {2005, 10, 2}, "6");
                    // One more day brings the unpaid interest to 7,400.00. The receipt first
                    // clears the 7,200.00 of arrears and then the 200.00 of two days in the new
                    // year.
                    EXPECT_EQ(second->pinterest1, d("7400"));
                    EXPECT_EQ(second->pint_1, d("7200"));
                    EXPECT_EQ(second->pint_2, d("200"));
                    EXPECT_EQ(second->pint_0, d("0"));
                    // Still the arrears as they stood at the year end; payments lower pint_0 and
                    // not this field.
                    EXPECT_EQ(second->pint_01, d("27200"));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Conditions, CourtRuleTest,
    ::testing::Values(
        // Recorded without its interest amount, the reduction relieves its
        // interest amount of 0, whatever its amount.
        CourtCase{"InterestReductionWithoutInterestAmountRelievesNothing",
                  [] { return courtCard(sued(Jan1).condition({2005, 1, 11}, "2", 2, "600"), {2005, 1, 11}); },
                  [](const QList<CardRow>& c) {
                    const CardRow* r = rowOf(c, {2005, 1, 11}, "2");
                    ASSERT_TRUE(r);
                    EXPECT_EQ(r->pinterest, d("0"));
                    EXPECT_EQ(r->k_interest, d("0"));
                    EXPECT_EQ(r->zuk_amt2, d("0"));
                    // The 10 days of interest, 1,000.00, stay owed in full although the condition
                    // names 600.
                    EXPECT_EQ(r->binterest, d("1000"));
                    EXPECT_EQ(r->pinterest1, d("0"));
                    EXPECT_EQ(r->binterest1, d("1000"));
                    EXPECT_EQ(r->pjinterest, d("0"));
                    EXPECT_EQ(r->remarks, QStringLiteral("#2: 0.00บาท"));
                  }},
        CourtCase{"InterestReductionTakesItsInterestAmountWhenRecorded",
                  [] {
                    CardBuilder b = sued(Jan1).condition({2005, 1, 11}, "2", 2, "600");
                    // Set on the source row after the builder has added it, so last() must still
                    // be the condition just recorded. The relief is then this 250 and not the 600
                    // of the condition.
                    b.sources.conditions.last().minterest = d("250");
                    return courtCard(b, {2005, 1, 11});
                  },
                  [](const QList<CardRow>& c) { EXPECT_EQ(rowOf(c, {2005, 1, 11}, "2")->pinterest, d("250")); }},
        CourtCase{"InterestReductionBeyondEveryUnpaidInterestWritesOffTheExcess",
                  [] {
                    CardBuilder b = sued(Jan1).condition({2005, 1, 11}, "2", 2, "5000");
                    b.sources.conditions.last().minterest = d("5000");
                    return courtCard(b, {2005, 1, 11});
                  },
                  [](const QList<CardRow>& c) {
                    const CardRow* r = rowOf(c, {2005, 1, 11}, "2");
                    // Only the 1,000.00 accrued in 10 days can be relieved; the other 4,000.00 of
                    // the 5,000.00 is shown as written off in zuk_amt2.
                    EXPECT_EQ(r->pinterest, d("1000"));
                    EXPECT_EQ(r->zuk_amt2, d("4000"));
                    EXPECT_EQ(r->binterest, d("0"));
                    EXPECT_EQ(r->pjinterest, d("0"));
                    // The write-off belongs to the condition's row alone; the closing row must not
                    // carry it on.
                    EXPECT_EQ(c.last().zuk_amt2, d("0"));
                  }},
        CourtCase{"PenaltyReductionWritesOffTheExcessAndCountsItWhole",
                  [] { return courtCard(sued(Jan1).due({2005, 2, 1}, "36500").condition({2005, 3, 3}, "9", 9, "500"), {2005, 3, 3}); },
                  [](const QList<CardRow>& c) {
                    const CardRow* r = rowOf(c, {2005, 3, 3}, "2");
                    ASSERT_TRUE(r);
                    // 30 days at 10.00 make 300.00 due. The reduction of 500.00 relieves that and
                    // writes off 200.00, yet p_charge counts all 500.00.
                    EXPECT_EQ(r->pcharge, d("300"));
                    EXPECT_EQ(r->k_charge, d("300"));
                    EXPECT_EQ(r->zuk_amt3, d("200"));
                    EXPECT_EQ(r->bcharge, d("0"));
                    EXPECT_EQ(r->p_charge, d("500"));
                  }},
        CourtCase{"RateChangeRowShowsTheOldRateAndTheNextIntervalTheNew",
                  [] { return courtCard(sued(Jan1).rateChange("5", {2005, 3, 1}, "5"), {2005, 3, 11}); },
                  [](const QList<CardRow>& c) {
                    // The row dated on the change closes the interval before it, hence the old 10
                    // %. The 10 days after it run at 5 %, 50.00 a day, which gives the 500.00 of
                    // the last row.
                    EXPECT_EQ(rowOf(c, {2005, 3, 1}, "4")->rate_n, d("10"));
                    EXPECT_EQ(c.last().rate_n, d("5"));
                    EXPECT_EQ(c.last().minterest, d("500"));
                  }},
        CourtCase{"SplitAccruesTheSplitOffPrincipalAtItsOwnRateForOneInterval",
                  [] {
                    CardBuilder b = sued(Jan1).condition({2005, 1, 11}, "1", 6, "36500", "7");
                    // Differs on purpose from the 7 passed above, to show which rate is used: 7 %
                    // would give 70.00 on the split-off part and 970.00 in all.
                    b.sources.conditions.last().rate_s = d("2");
                    return courtCard(b, {2005, 1, 21});
                  },
                  [](const QList<CardRow>& c) {
                    // The event carries the rate recorded with the condition (2 %):
                    // 36,500 for 10 days is 20.00, 328,500 at 10 % is 900.00.
                    EXPECT_EQ(rowOf(c, {2005, 1, 11}, "2")->minterest, d("920"));
                    // After the split row the whole 365,000.00 accrues at 10 % again, 1,000.00 for
                    // 10 days; the split leaves the principal as it was.
                    EXPECT_EQ(c.last().minterest, d("1000"));
                    EXPECT_EQ(c.last().bcapital, d("365000"));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The same receipt and run day are used for both contracts, so the missing court code alone
// explains the empty card.
TEST(CourtCardStream, OnlyACourtSuedContractHasACard) {
  EXPECT_TRUE(courtCard(CardBuilder("365000", "10", "10", Jan1).receipt({2005, 2, 1}, "100", "0"), {2005, 3, 1}).isEmpty());
  EXPECT_EQ(courtCard(sued(Jan1).receipt({2005, 2, 1}, "100", "0"), {2005, 3, 1}).size(), 3);
}

// Tests both sides of two limits. A contract dated 29 September 1989 gets an "S" row on 30
// September 1989, and one dated that very day does not; a year end of 1993 gives a "C" row on 30
// September 1994, and one of 1994 does not.
TEST(CourtCardStream, EarlyYearsGiveTheirEventsOnlyInsideTheirRanges) {
  struct Case {
    const char* name;
    QDate rentdate;
    int yearEnd;
    bool setBalances, cancellation;
  } const cases[] = {
      {"ContractOfTheDayBeforeAndYearEndOf1993", {1989, 9, 29}, 1993, true, true},
      {"ContractOfTheDayItselfAndYearEndOf1994", {1989, 9, 30}, 1994, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardBuilder b = sued({1989, 1, 1}).yearEnd(c.yearEnd);
    // Only the contract date moves; the loan date stays at 1 January 1989, so the card covers the
    // limit in both cases.
    b.sources.contract.rentdate = c.rentdate;
    ledger::OpeningBalanceRow set;
    set.key = b.sources.contract.key;
    set.capital = d("1000");
    // Both cases have an opening balance under the contract's own key, so a missing "S" row cannot
    // be put down to missing data.
    b.sources.openingBalances << set;
    const QList<CardRow> card = courtCard(b, {1995, 1, 1});
    EXPECT_EQ(rowOf(card, {1989, 9, 30}, "S") != nullptr, c.setBalances);
    EXPECT_EQ(rowOf(card, {1994, 9, 30}, "C") != nullptr, c.cancellation);
  }
}

// Stores contract rows for the lookups. The key is the province code, the five-character project
// code and the contract number joined, so the project is cut out of the key: "1234P000100001/2540"
// gives "P0001".
class OldContractTest : public LedgerTest {
protected:
  void contract(const char* key, const char* rentno, const char* principle, const char* firstname = "") {
    insert("loan_rec", {{"rid", QStringLiteral("R%1").arg(++m_rid)}, {"mindex", key}, {"rentno", rentno}, {"projcode", QString::fromLatin1(key).mid(4, 5)},
                        {"principle", principle}, {"firstname", QString::fromUtf8(firstname)}, {"pv_code", "1234"}});
  }

private:
  // Gives the contracts of one test different rid values. GoogleTest makes a new fixture for each
  // test, so the count starts afresh.
  int m_rid = 0;
};

// A full key is tried with outer spaces ignored, and a bare number counts only if exactly one
// contract has it. Here 00002/2540 exists in two projects, so it names none, and neither does a
// part of a key or number.
TEST_F(OldContractTest, RefIdNamesTheOldContractByKeyThenByItsOnlyNumber) {
  contract("1234P000100001/2540", "00001/2540", "1000");
  contract("1234P000100002/2540", "00002/2540", "1000");
  contract("1234P000200002/2540", "00002/2540", "1000");
  const struct {
    const char* refId;
    std::optional<QString> key;
  } cases[] = {
      {"1234P000100001/2540", QStringLiteral("1234P000100001/2540")},
      {" 1234P000100001/2540 ", QStringLiteral("1234P000100001/2540")},
      {"00001/2540", QStringLiteral("1234P000100001/2540")},
      {"00002/2540", std::nullopt}, // two contracts carry the number
      {"00001", std::nullopt},      // the beginning of a number is no number
      {"1234P0001", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ledger::oldContractKey(*db, QString::fromLatin1(c.refId)), c.key) << c.refId;
}

TEST_F(OldContractTest, CardPrintsTakeTheirContractsRowsColumnsAndPrincipal) {
  contract("1234P000800001/2547", "00001/2547", "100000.00", "สมปอง");
  QList<CardRow> card;
  // Two rows belong to the contract printed and the third to another one, so a print that did not
  // filter by key would show 3 rows and a sum of 19,000.50.
  for (const auto& [key, date, judgement] : {std::tuple{"1234P000800001/2547", QDate(2004, 1, 1), "10000"},
                                             std::tuple{"1234P000800001/2547", QDate(2004, 2, 1), "2000.50"},
                                             std::tuple{"1234P000900001/2547", QDate(2004, 1, 1), "7000"}}) {
    CardRow r;
    r.mindex = QString::fromLatin1(key);
    r.date = date;
    r.j_capital = d(judgement);
    r.a_charge = d("5");
    card << r;
  }

  const ledger::CardPrint court = ledger::courtCardPrint(*db, card, QStringLiteral("1234P000800001/2547"));
  EXPECT_EQ(court.rows.rows.size(), 2);
  // For the court print the principal is the sum of j_capital over the contract's own rows:
  // 10,000.00 + 2,000.50. The 100,000.00 stored with the contract is not used.
  EXPECT_EQ(court.mprinciple, d("12000.50"));
  EXPECT_EQ(court.rows.value(0, QStringLiteral("firstname")).toString(), QStringLiteral("สมปอง"));
  for (const char* column : {"j_capital", "djcapital", "bjinterest", "dinterest1", "pint_00", "pv_name"})
    EXPECT_GE(court.rows.column(QString::fromLatin1(column)), 0) << column;

  const ledger::CardPrint old = ledger::oldContractCardPrint(*db, card, QStringLiteral("1234P000800001/2547"));
  EXPECT_EQ(old.rows.rows.size(), 2);
  // The old contract print takes its principal from the stored contract instead, and so differs
  // from the court print of the same rows.
  EXPECT_EQ(old.mprinciple, d("100000"));
  // These four columns must lie side by side in this order; the check on a_charge's value after
  // them shows that the cells moved along with the headings.
  const int pcharge = old.rows.column(QStringLiteral("pcharge"));
  EXPECT_EQ(old.rows.column(QStringLiteral("a_charge")), pcharge + 1);
  EXPECT_EQ(old.rows.column(QStringLiteral("a_capital")), pcharge + 2);
  EXPECT_EQ(old.rows.column(QStringLiteral("bcapital")), pcharge + 3);
  EXPECT_EQ(data::asDecimal(old.rows.value(0, QStringLiteral("a_charge"))), d("5"));

  // The card has a row for this key but no contract is stored under it, so the principal comes out
  // as 0 and not as an error.
  EXPECT_EQ(ledger::oldContractCardPrint(*db, card, QStringLiteral("1234P000900001/2547")).mprinciple, d("0"));
}
