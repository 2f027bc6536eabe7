/*
 * States the rules of the card replay one by one, each as a RuleCase with a function that builds a
 * small card and a function that checks it. The single test body runs the two in turn, and the
 * three instantiations group the cases into conditions, rates and year ends, and documents. Most
 * cases use a loan on which interest comes to 100.00 a day and penalty on the usual overdue
 * instalment to 10.00 a day, so the expected amounts can be counted off in days.
 */
#include "card_builder.h"

#include <gtest/gtest.h>

#include <functional>

using common::Decimal;
using ledger::CardRow;

namespace {

Decimal d(const char* text) { return CardBuilder::amount(text); }

// 365,000.00 at 10 % a year accrues exactly 100.00 of interest a day, and
// 36,500.00 overdue at 10 % exactly 10.00 of penalty a day.
CardBuilder hundredADay(QDate loandate) {
  CardBuilder b("365000", "10", "10", loandate);
  b.code("07");
  return b;
}

// Both steps are functions, so the card is built inside the running test and not when the cases
// are registered. The name becomes the test's name and must be unique within its group.
struct RuleCase {
  const char* name;
  std::function<QList<CardRow>()> card;
  std::function<void(const QList<CardRow>&)> check;
};

class ReplayRuleTest : public ::testing::TestWithParam<RuleCase> {};

const QDate Jan1(2005, 1, 1);

} // namespace

TEST_P(ReplayRuleTest, CardFollowsTheRule) {
  const QList<CardRow> card = GetParam().card();
  // The checks call last() on the card, which needs at least one row.
  ASSERT_FALSE(card.isEmpty());
  // A fatal assertion inside check leaves only that lambda, so nothing that depends on its outcome
  // may be added after this call.
  GetParam().check(card);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, ReplayRuleTest,
    ::testing::Values(
        RuleCase{"PrincipalReductionBeyondThePrincipalIsDropped",
                 [] { return hundredADay(Jan1).condition({2005, 1, 2}, "1", 1, "400000").card({2005, 1, 2}); },
                 [](const QList<CardRow>& c) {
                   // The condition asks for 400,000 but only 365,000 is owed. The principal falls
                   // to 0 and not to -35,000, while the remark still states the full amount asked
                   // for.
                   const CardRow* r = rowOf(c, {2005, 1, 2}, "2");
                   ASSERT_TRUE(r);
                   EXPECT_EQ(r->pcapital, d("365000"));
                   EXPECT_EQ(r->bcapital, d("0"));
                   EXPECT_EQ(r->remarks, QStringLiteral("#1: 400000.00บาท"));
                 }},
        RuleCase{"InterestCarriedToPrincipalLeavesTheBalances",
                 [] { return hundredADay(Jan1).condition({2005, 1, 16}, "3", 3, "2000").card({2005, 1, 16}); },
                 [](const QList<CardRow>& c) {
                   // Fifteen days make 1,500 of interest. Of the 2,000 the condition names, 1,500
                   // is shown against interest and the other 500 against principal, yet neither
                   // balance moves: interest stays at 1,500 and principal at 365,000.
                   const CardRow* r = rowOf(c, {2005, 1, 16}, "2");
                   ASSERT_TRUE(r);
                   EXPECT_EQ(r->pinterest, d("1500"));
                   EXPECT_EQ(r->pcapital, d("500"));
                   EXPECT_EQ(r->binterest, d("1500"));
                   EXPECT_EQ(r->bcapital, d("365000"));
                   EXPECT_EQ(r->credit, d("-500"));
                 }},
        RuleCase{"ContinuingReductionPoolServesLaterDuesUntilReplaced",
                 [] {
                   // The instalments are of 0, so they add nothing due and serve only as rows on
                   // which what is left of the reduction can be used.
                   return hundredADay(Jan1)
                       .condition({2005, 1, 5}, "4", 4, "1000")
                       .due({2005, 1, 8}, "0")
                       .due({2005, 1, 10}, "0")
                       .condition({2005, 1, 12}, "4", 4, "50")
                       .due({2005, 1, 14}, "0")
                       .card({2005, 1, 14});
                 },
                 [](const QList<CardRow>& c) {
                   // Four days make 400 of interest, which leaves 600 of the 1,000. The instalment
                   // on the 8th takes 300 and the one on the 10th takes 200, so 100 is left when
                   // the second condition arrives.
                   ASSERT_TRUE(rowOf(c, {2005, 1, 5}, "2") && rowOf(c, {2005, 1, 8}, "7"));
                   EXPECT_EQ(rowOf(c, {2005, 1, 5}, "2")->pinterest, d("400"));
                   EXPECT_EQ(rowOf(c, {2005, 1, 8}, "7")->pinterest, d("300"));
                   EXPECT_EQ(rowOf(c, {2005, 1, 10}, "7")->pinterest, d("200"));
                   // Two more days made 200 of interest. Only the new 50 is applied, leaving 150;
                   // had the old 100 been kept as well, 150 would be relieved here.
                   EXPECT_EQ(rowOf(c, {2005, 1, 12}, "2")->pinterest, d("50"));
                   // The second reduction replaced the 100.00 left of the first.
                   EXPECT_EQ(rowOf(c, {2005, 1, 14}, "7")->pinterest, d("0"));
                   // The 150 left on the 12th plus 200 for the two days since.
                   EXPECT_EQ(rowOf(c, {2005, 1, 14}, "7")->binterest, d("350"));
                 }},
        RuleCase{"PenaltyReductionAppliesAtMostThePenaltyDue",
                 [] {
                   return hundredADay(Jan1).due({2005, 2, 1}, "36500").condition({2005, 3, 3}, "9", 9, "500").card(
                       {2005, 3, 3});
                 },
                 [](const QList<CardRow>& c) {
                   // From 1 February to 3 March are 30 days, so 300 of penalty is due. The
                   // reduction of 500 takes just those 300 and the balance stops at 0, while
                   // p_charge keeps the amount the condition named.
                   const CardRow* r = rowOf(c, {2005, 3, 3}, "2");
                   ASSERT_TRUE(r);
                   EXPECT_EQ(r->dcharge, d("300"));
                   EXPECT_EQ(r->pcharge, d("300"));
                   EXPECT_EQ(r->bcharge, d("0"));
                   EXPECT_EQ(r->p_charge, d("500"));
                 }},
        RuleCase{"SplitAccruesTheSplitOffPrincipalAtItsOwnRate",
                 [] { return hundredADay(Jan1).condition({2005, 1, 11}, "1", 6, "36500", "2").card({2005, 1, 11}); },
                 [](const QList<CardRow>& c) {
                   // 36,500 at 2 % for 10 days is 20.00; 328,500 at 10 % is 900.00.
                   EXPECT_EQ(rowOf(c, {2005, 1, 11}, "2")->minterest, d("920"));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    RatesAndYearEnds, ReplayRuleTest,
    ::testing::Values(
        RuleCase{"CommitteeCutNeverRaisesTheRate",
                 [] { return CardBuilder("10000", "3", "0", {1993, 1, 1}).code("01").card({1994, 1, 1}); },
                 [](const QList<CardRow>& c) { EXPECT_EQ(c.last().rate_n, d("3")); }},
        RuleCase{"CommitteeCutLeavesAZeroRateAtZero",
                 [] {
                   // The rate is 0 from June 1993 on, and the card runs past the turn of the year
                   // to 1 January 1994. The last row must still show 0.
                   CardBuilder b("10000", "9", "0", {1993, 1, 1});
                   b.rateChange("5", {1993, 6, 1}, "0");
                   return b.card({1994, 1, 1});
                 },
                 [](const QList<CardRow>& c) { EXPECT_EQ(c.last().rate_n, d("0")); }},
        RuleCase{"RateChangeShowsTheIntervalPenaltyWithoutAddingItToTheBalance",
                 [] {
                   return hundredADay(Jan1).due({2005, 2, 1}, "36500").rateChange("5", {2005, 3, 3}, "5").card(
                       {2005, 3, 13});
                 },
                 [](const QList<CardRow>& c) {
                   // Thirty days of penalty, 300, are shown on the row of the change, but the
                   // balance carried forward stays at 0.
                   const CardRow* r = rowOf(c, {2005, 3, 3}, "4");
                   ASSERT_TRUE(r);
                   EXPECT_EQ(r->dcharge, d("300"));
                   EXPECT_EQ(r->bcharge, d("0"));
                   // Only the 10 days after the change count into the balance.
                   EXPECT_EQ(c.last().dcharge, d("100"));
                   // Would be 400 if the 300 shown on the row of the change had been carried
                   // along.
                   EXPECT_EQ(c.last().bcharge, d("100"));
                   // The new rate applies from the interval after the change: 10 days at 5 %.
                   EXPECT_EQ(c.last().minterest, d("500"));
                 }},
        RuleCase{"EndOfATemporaryRateAlsoLeavesThePenaltyBalance",
                 [] {
                   return hundredADay(Jan1)
                       .due({2005, 2, 1}, "36500")
                       .rateChange("5", {2005, 2, 11}, "5", {2005, 2, 21})
                       .card({2005, 3, 3});
                 },
                 [](const QList<CardRow>& c) {
                   // The dates cut the time overdue into three stretches of 10 days, each worth
                   // 100 of penalty. The stretches that end at the start and at the end of the
                   // temporary rate stay out of the balance, so only the last 100 is in it.
                   ASSERT_TRUE(rowOf(c, {2005, 2, 11}, "4") && rowOf(c, {2005, 2, 21}, "3"));
                   EXPECT_EQ(rowOf(c, {2005, 2, 21}, "3")->dcharge, d("100"));
                   EXPECT_EQ(rowOf(c, {2005, 2, 21}, "3")->bcharge, d("0"));
                   EXPECT_EQ(c.last().bcharge, d("100"));
                 }},
        RuleCase{"TemporaryPenaltyRateReturnsAfterItsEnd",
                 [] {
                   return hundredADay(Jan1)
                       .due({2005, 2, 1}, "36500")
                       .rateChange("A", {2005, 2, 11}, "20", {2005, 2, 21})
                       .card({2005, 3, 3});
                 },
                 [](const QList<CardRow>& c) {
                   // A change of the penalty rate, unlike a change of the interest rate, keeps
                   // what has built up: the amounts run on as 100, 100 + 200 and 300 + 100.
                   EXPECT_EQ(rowOf(c, {2005, 2, 11}, "U")->dcharge, d("100"));   // 10 days at 10 %
                   EXPECT_EQ(rowOf(c, {2005, 2, 21}, "5")->dcharge, d("300"));   // then 10 days at 20 %
                   EXPECT_EQ(c.last().dcharge, d("400"));                        // then 10 days at 10 % again
                 }},
        RuleCase{"YearEndPoolRelievesTheCarriedInterestOnce",
                 [] {
                   // The loan starts one day before the condition, so 100 of interest is relieved
                   // on 29 September and 30 of the 130 is left for the year end.
                   return hundredADay({2005, 9, 28}).condition({2005, 9, 29}, "4", 4, "130").yearEnd(2005).card(
                       {2005, 9, 30});
                 },
                 [](const QList<CardRow>& c) {
                   // The second day adds 100 and the remaining 30 is taken off, which leaves 70.
                   // That same 70 has to appear as the carried part in pint_0; taking the 30 off
                   // again there would give 40.
                   const CardRow* r = rowOf(c, {2005, 9, 30}, "8");
                   ASSERT_TRUE(r);
                   EXPECT_EQ(r->pinterest, d("30"));
                   EXPECT_EQ(r->binterest, d("70"));
                   EXPECT_EQ(r->pint_0, d("70"));
                   EXPECT_EQ(r->pint_2, d("30"));
                 }},
        RuleCase{"PenaltyCancellationStopsLaterPenaltyAndKeepsTheBuiltUp",
                 [] {
                   // The last year end falls on 30 September 1993, a year before the cancellation,
                   // and the card runs for a month beyond the cancellation.
                   return hundredADay({1990, 1, 1}).due({1990, 2, 1}, "36500").yearEnd(1990).yearEnd(1993).card(
                       {1994, 10, 29});
                 },
                 [](const QList<CardRow>& c) {
                   const CardRow* yearEnd = rowOf(c, {1993, 9, 30}, "8");
                   const CardRow* cancel = rowOf(c, {1994, 9, 29}, "C");
                   ASSERT_TRUE(yearEnd && cancel);
                   // Without this the comparisons below would also hold if no penalty had built up
                   // at all.
                   EXPECT_GT(yearEnd->bcharge, d("0"));
                   // Equal to the balance of the last year end, so the year between that row and
                   // the cancellation adds no penalty of its own, and the cancellation does not
                   // wipe out what was there.
                   EXPECT_EQ(cancel->dcharge, yearEnd->bcharge);
                   EXPECT_EQ(c.last().dcharge, yearEnd->bcharge);
                   // The contract starts with a penalty rate of 10 %, so a rate of 0 on the last
                   // row shows that the cancellation lasts.
                   EXPECT_EQ(c.last().rate_nc, d("0"));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Documents, ReplayRuleTest,
    ::testing::Values(
        RuleCase{"ExtraInterestDocumentAddsToTheInterest",
                 [] {
                   // The document, the start of the loan and the as-of date are the same day, so
                   // no daily interest accrues and the 250 can only come from the document.
                   return hundredADay(Jan1).document(Jan1, QStringLiteral("ป2.ปรับปรุงรายการ"), "0", "250").card(Jan1);
                 },
                 [](const QList<CardRow>& c) {
                   const CardRow* r = rowOf(c, Jan1, "B");
                   ASSERT_TRUE(r);
                   EXPECT_EQ(r->minterest, d("250"));
                   EXPECT_EQ(r->binterest, d("250"));
                   EXPECT_EQ(c.last().sinterest, d("250"));
                 }},
        RuleCase{"FirstAdjustmentRecordsCommitteeAmounts",
                 [] {
                   return hundredADay(Jan1)
                       .document({2005, 1, 11}, QStringLiteral("ป1.ปรับปรุงรายการ"), "3000", "0", "50")
                       .card({2005, 1, 11});
                 },
                 [](const QList<CardRow>& c) {
                   // Ten days make 1,000 of interest, which is met first out of the 3,000; the
                   // remaining 2,000 appears in zuk_amt1. The 50 given as the document's last
                   // amount shows up twice, in zuk_amt3 and in a_charge.
                   const CardRow* r = rowOf(c, {2005, 1, 11}, "6");
                   ASSERT_TRUE(r);
                   EXPECT_EQ(r->pinterest, d("1000"));
                   EXPECT_EQ(r->zuk_amt1, d("2000"));
                   EXPECT_EQ(r->zuk_amt2, d("0"));
                   EXPECT_EQ(r->zuk_amt3, d("50"));
                   EXPECT_EQ(r->a_charge, d("50"));
                 }},
        RuleCase{"PaymentBeyondThePrincipalIsOverpaid",
                 [] { return CardBuilder("3000", "0", "0", Jan1).receipt({2005, 2, 1}, "5000", "0").card({2005, 2, 1}); },
                 [](const QList<CardRow>& c) {
                   // At a rate of 0 there is no interest to meet first. Of the 5,000, 3,000 clears
                   // the principal and the other 2,000 goes to a_capital, so the principal does
                   // not fall below 0.
                   const CardRow* r = rowOf(c, {2005, 2, 1}, "6");
                   EXPECT_EQ(r->pcapital, d("3000"));
                   EXPECT_EQ(r->a_capital, d("2000"));
                   EXPECT_EQ(r->bcapital, d("0"));
                 }},
        RuleCase{"ReductionOfInterestDoesNotReducePrincipal",
                 [] {
                   return hundredADay(Jan1)
                       .document({2005, 1, 6}, QStringLiteral("ปป ปรับปรุงรายการ"), "-1000", "-200")
                       .card({2005, 1, 6});
                 },
                 [](const QList<CardRow>& c) {
                   // Five days make 500 of interest, and the -200 of the document brings it down
                   // to 300. The -1,000 given for principal has no effect on the principal paid or
                   // on its balance.
                   const CardRow* r = rowOf(c, {2005, 1, 6}, "A");
                   EXPECT_EQ(r->pinterest, d("200"));
                   EXPECT_EQ(r->pcapital, d("0"));
                   EXPECT_EQ(r->bcapital, d("365000"));
                   EXPECT_EQ(r->binterest, d("300"));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });
