/*
 * Checks which events a contract's source rows turn into, and in what order, before any balance is
 * worked out. Each test fills a CardBuilder, and ordered() gathers the events from its sources up
 * to an as-of date and sorts them under one CardProfile. The assertions read the sorted stream as
 * one-character codes through codes(), or cut it down with madeBy() to what a document or
 * condition added. Two table-driven suites cover the committee rate cuts and the document labels;
 * the single tests cover cut-off dates, ordering, openings and conditions.
 */
#include "card_builder.h"
#include "ledger/event_builder.h"
#include "ledger/event_order.h"

#include <gtest/gtest.h>

using common::Decimal;
using ledger::CardEvent;
using ledger::EventStream;

namespace {

// The same profile goes to gathering and to sorting; with two different ones the stream would
// match neither. The builder's sources are read again on every call, so a test may change them
// between two calls.
EventStream ordered(const CardBuilder& b, QDate asOf, const ledger::CardProfile& p = ledger::contractCardProfile()) {
  EventStream events = ledger::gatherContractEvents(b.sources, ledger::runDates(asOf), p);
  ledger::orderEvents(events, p);
  return events;
}

QStringList codes(const EventStream& events) {
  QStringList out;
  for (const CardEvent& e : events)
    out << QString(e.mid);
  return out;
}

// The events that a document or condition made, without the opening and the marker.
EventStream madeBy(const EventStream& events) {
  EventStream out;
  // Only the plain disbursement label and code 9 are dropped. An opening under another label, such
  // as a court opening, would pass.
  for (const CardEvent& e : events)
    if (e.rcpno != ledger::labels::disbursement && e.mid != QLatin1Char('9'))
      out << e;
  return out;
}

Decimal d(const char* text) { return CardBuilder::amount(text); }

} // namespace

struct CutCase {
  const char* name;
  QDate loandate;
  const char* rate;
  const char* code;
  QList<QPair<QDate, int>> cuts; // date and new rate of each cut made
};

class CommitteeCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CommitteeCutTest, CutsFollowTheLoanDateRateAndCode) {
  const CutCase& c = GetParam();
  const CardBuilder b = CardBuilder("10000", c.rate, "0", c.loandate).code(c.code);
  QList<QPair<QDate, int>> made;
  for (const CardEvent& e : ordered(b, QDate(2010, 1, 1)))
    if (e.rcpno.startsWith(ledger::labels::committeeCut)) {
      // The expected cuts hold whole percentages, so the rate is converted to whole units; a cut
      // to a fractional rate could not be written in this table.
      made << qMakePair(e.date, int(e.rate_o.toUnits(0, common::Round::Exact)));
      EXPECT_EQ(e.mid, QLatin1Char('4'));
      EXPECT_EQ(e.tps_, 5);
      EXPECT_EQ(e.types, QLatin1String("0"));
    }
  // Comparing the lists checks the number of cuts, their dates and their order at once, and for an
  // empty list that no cut was made.
  EXPECT_EQ(made, c.cuts);
}

// The first cut does not look at the size of the rate: a code 01 loan at 4 percent still gets the
// 5 percent event, while a zero rate gets none. The second cut needs a rate above the new one, so
// 4.5 is cut to 4 but exactly 4 is not, and under code 02 exactly 2 is not. The date bounds
// differ: a loan of 31 October 1993 gets the cut of that day, a loan of 4 June 2002 gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommitteeCutTest,
    ::testing::Values(
        CutCase{"DisbursedOnFirstNovember1993GetsNoFirstCut", {1993, 11, 1}, "9", "02", {{{2002, 6, 4}, 2}}},
        CutCase{"DisbursedOnThirtyFirstOctoberGetsBoth", {1993, 10, 31}, "9", "02", {{{1993, 10, 31}, 3}, {{2002, 6, 4}, 2}}},
        CutCase{"ZeroRateGetsNone", {1990, 1, 1}, "0", "02", {}},
        CutCase{"LoanCode07GetsNone", {1990, 1, 1}, "9", "07", {}},
        CutCase{"LoanCode08GetsNone", {1990, 1, 1}, "9", "08", {}},
        CutCase{"CutRateCodeAtFourPercentGetsOnlyTheFirst", {1990, 1, 1}, "4", "01", {{{1993, 10, 31}, 5}}},
        CutCase{"CutRateCodeAtFourAndAHalfGetsBoth", {1990, 1, 1}, "4.5", "01", {{{1993, 10, 31}, 5}, {{2002, 6, 4}, 4}}},
        CutCase{"OtherCodeAtTwoPercentGetsOnlyTheFirst", {1990, 1, 1}, "2", "02", {{{1993, 10, 31}, 3}}},
        CutCase{"DisbursedAfterTheSecondCutGetsNone", {2002, 6, 4}, "9", "02", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct DocumentCase {
  const char* name;
  const char* rcpno;
  QDate date;
  const char* pay;
  const char* interest;
  const char* other;
  QString mids;           // codes of the events the document makes
  QString label;          // label of the first of them
  const char* payrec;
  const char* payment;
  const char* bcapital;
  const char* binterest;
  const char* pcapital;
};

class DocumentEventTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentEventTest, DocumentsBecomeEventsByLabelAndSign) {
  const DocumentCase& c = GetParam();
  CardBuilder b("100000", "5", "0", {2010, 1, 1});
  // The fifth argument is the penalty, kept at zero so that payrec and payment rest on principal,
  // interest and other money alone.
  b.document(c.date, QString::fromUtf8(c.rcpno), c.pay, c.interest, "0", c.other);
  const EventStream events = madeBy(ordered(b, {2020, 1, 1}));
  QString mids;
  for (const CardEvent& e : events)
    mids += e.mid;
  ASSERT_EQ(mids, c.mids);
  // first() needs a list that is not empty. The case that expects no codes stops here, so its
  // label and amount columns are never read.
  if (events.isEmpty())
    return;
  const CardEvent& e = events.first();
  // The label is compared untrimmed, so the trailing blank of the debt label counts.
  EXPECT_EQ(e.rcpno, c.label);
  EXPECT_EQ(e.payrec, d(c.payrec));
  EXPECT_EQ(e.payment, d(c.payment));
  EXPECT_EQ(e.bcapital, d(c.bcapital));
  EXPECT_EQ(e.binterest, d(c.binterest));
  EXPECT_EQ(e.pcapital, d(c.pcapital));
}

// For a receipt, payrec is the negated sum and payment the size of the sum made negative: -500 and
// 100 sum to -400, which gives payrec 400 and payment -400. A reduction turns this round: -100 and
// -20 give payrec -120, payment 120 and pcapital 100. Negative court amounts become debt in
// bcapital and binterest without any payment. Other money counts from 1 October 2015: 1000, 200
// and 50 give 1250 then, but 1200 in September.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentEventTest,
    ::testing::Values(
        DocumentCase{"ReceiptBeforeFiscal2016LeavesOtherMoneyOut", "2558/0000001", {2015, 9, 15}, "1000", "200", "50", "6",
                     "2558/0000001", "-1200", "-1200", "0", "0", "1000"},
        DocumentCase{"ReceiptFromOctober2015CountsOtherMoney", "2559/0000001", {2015, 10, 1}, "1000", "200", "50", "6",
                     "2559/0000001", "-1250", "-1250", "0", "0", "1000"},
        DocumentCase{"NegativeSumStillGivesANegativePayment", "2559/0000002", {2016, 1, 5}, "-500", "100", "0", "6",
                     "2559/0000002", "400", "-400", "0", "0", "-500"},
        DocumentCase{"CourtOrderWithNegativeAmountsSetsUpTheDebt", "ปน.ศาล00001/2548", {2016, 1, 5}, "-50000", "-3000",
                     "0", "0", "ปนตั้งหนี้ ", "0", "0", "50000", "3000", "0"},
        DocumentCase{"CourtOrderWithPositivePrincipalClears", "ปน.ศาล00001/2548", {2016, 1, 5}, "5000", "0", "0", "0",
                     "ปน.ศาล00001/2548", "-5000", "-5000", "0", "0", "5000"},
        DocumentCase{"CourtOrderWithoutAmountsIsNoEvent", "ปน.ศาล00001/2548", {2016, 1, 5}, "0", "0", "0", "", "", "0",
                     "0", "0", "0", "0"},
        DocumentCase{"ConversionWithNegativeInterestOnlyIsAReceipt", "ปน.Zov", {2016, 1, 5}, "0", "-400", "0", "6",
                     "ปน.Zov", "0", "0", "0", "400", "0"},
        DocumentCase{"SecondAdjustmentIsExtraInterest", "ป2.ปรับปรุงรายการ", {2016, 1, 5}, "0", "250", "0", "B",
                     "ป2.ปรับปรุงรายการ", "-250", "-250", "0", "0", "0"},
        DocumentCase{"FirstAdjustmentIsAReceipt", "ป1.ปรับปรุงรายการ", {2016, 1, 5}, "100", "0", "0", "6",
                     "ป1.ปรับปรุงรายการ", "-100", "-100", "0", "0", "100"},
        DocumentCase{"ReductionCarriesItsAmountsNegated", "ปป ปรับปรุงรายการ", {2016, 1, 5}, "-100", "-20", "0", "A",
                     "ปป ปรับปรุงรายการ", "-120", "120", "0", "0", "100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EventStreamTest, EventsOfTheAsOfDateComeInCodeOrderWithTheMarkerLast) {
  const QDate day(2006, 3, 1);
  CardBuilder b("100000", "5", "12", {2005, 1, 1});
  b.due(day, "1000").receipt(day, "500", "0").document(day, QStringLiteral("ป2.ปรับปรุงรายการ"), "0", "10");
  b.document(day, QStringLiteral("ปป ปรับปรุงรายการ"), "-10", "0").rateChange("A", day, "15");
  const EventStream events = ordered(b, day);
  // By character value 9 would sort ahead of the letters, yet the marker has to close the day. The
  // rows were added in another order than the one expected here.
  EXPECT_EQ(codes(events), (QStringList{"0", "6", "7", "A", "B", "U", "9"}));
}

TEST(EventStreamTest, OnlyEventsUpToTheAsOfDateTakePart) {
  CardBuilder b("100000", "5", "12", {2005, 1, 1});
  b.receipt({2005, 3, 10}, "100", "0").receipt({2005, 3, 11}, "100", "0").due({2005, 3, 20}, "1000");
  EXPECT_EQ(codes(ordered(b, {2005, 3, 10})), (QStringList{"0", "6", "9"}));

  ledger::CardProfile receiptEdit = ledger::contractCardProfile();
  // BeforeAsOf drops receipts dated on the as-of day itself, so the one of 10 March, kept above,
  // now goes.
  receiptEdit.receipts = ledger::ReceiptCutoff::BeforeAsOf;
  EXPECT_EQ(codes(ordered(b, {2005, 3, 10}, receiptEdit)), (QStringList{"0", "9"}));
}

TEST(EventStreamTest, PenaltyCancellationFollowsYearEndsOf1983To1993) {
  CardBuilder b("100000", "5", "12", {1989, 1, 1});
  b.code("07").yearEnd(1989).yearEnd(1993).yearEnd(1994);
  const auto cancellations = [&](QDate asOf) {
    return codes(ordered(b, asOf)).count(QStringLiteral("C"));
  };
  // The year ends of 1989 and 1993 are already past on this day, yet the cancellation first shows
  // one day later. It is made once: a later as-of date adds no second one.
  EXPECT_EQ(cancellations({1994, 9, 28}), 0);
  EXPECT_EQ(cancellations({1994, 9, 29}), 1);
  EXPECT_EQ(cancellations({2000, 1, 1}), 1);
}

TEST(EventStreamTest, OpeningBalancesOnlyForContractsBefore30September1989) {
  // The opening balance row is the same in both rounds; moving the contract date by one day is
  // what decides.
  for (const auto& [rentdate, expected] : {std::pair{QDate(1989, 9, 29), 1}, std::pair{QDate(1989, 9, 30), 0}}) {
    CardBuilder b("100000", "5", "0", rentdate);
    b.code("07");
    b.sources.openingBalances << ledger::OpeningBalanceRow{b.sources.contract.key, d("9000"), d("100"), d("0")};
    const EventStream events = ordered(b, {1990, 1, 1});
    EXPECT_EQ(codes(events).count(QStringLiteral("S")), expected) << rentdate.toString().toStdString();
  }
}

TEST(EventStreamTest, PrincipalConditionCarriesItsAmountEverywhereItActs) {
  CardBuilder b("100000", "5", "0", {2005, 1, 1});
  b.condition({2006, 1, 1}, "M", 7, "1000");
  const EventStream events = madeBy(ordered(b, {2007, 1, 1}));
  ASSERT_EQ(events.size(), 1);
  const CardEvent& e = events.first();
  EXPECT_EQ(e.mid, QLatin1Char('2'));
  for (const Decimal& v : {e.payment, e.mcapital, e.dcapital, e.pcapital, e.payrec})
    EXPECT_EQ(v, d("1000"));
  EXPECT_EQ(e.tps_, 1);
  EXPECT_EQ(e.tps, 1);
  EXPECT_EQ(e.remarks, QStringLiteral("#1000.00บาท"));
}

TEST(EventStreamTest, RateChangeWithAnEndDateAlsoEndsItself) {
  CardBuilder open("100000", "5", "0", {2005, 1, 1});
  open.rateChange("5", {2006, 1, 1}, "3");
  EventStream events = madeBy(ordered(open, {2008, 1, 1}));
  ASSERT_EQ(codes(events), QStringList{"4"});
  EXPECT_EQ(events.first().enddate, ledger::OpenEnd);

  CardBuilder temporary("100000", "5", "0", {2005, 1, 1});
  temporary.rateChange("5", {2006, 1, 1}, "3", {2006, 12, 31});
  events = madeBy(ordered(temporary, {2008, 1, 1}));
  // The closing event, code 3, is dated on the end date itself, not on the day after.
  ASSERT_EQ(codes(events), (QStringList{"4", "3"}));
  EXPECT_TRUE(events.first().rcpno.startsWith(ledger::labels::temporaryRate));
  EXPECT_EQ(events.last().date, QDate(2006, 12, 31));
}

TEST(EventStreamTest, RateChangeWithAnEmptyDateIsDatedByItsStart) {
  CardBuilder b("100000", "5", "0", {2005, 1, 1});
  b.rateChange("5", {2006, 1, 1}, "3").rateChange("A", {2006, 2, 1}, "12");
  // The dates are blanked after the builder has made the rows, which leaves the start date for the
  // events to take.
  for (ledger::ConditionRow& n : b.sources.conditions)
    n.date = QDate();
  const EventStream events = madeBy(ordered(b, {2008, 1, 1}));
  ASSERT_EQ(codes(events), (QStringList{"4", "U"}));
  EXPECT_EQ(events[0].date, QDate(2006, 1, 1));
  EXPECT_EQ(events[1].date, QDate(2006, 2, 1));
}

TEST(EventStreamTest, CourtOrderContractOpensOncePerDisbursement) {
  CardBuilder b("100000", "5", "0", {2005, 1, 1});
  // With stu at 1 the builder's own disbursement and the added one both open under the court
  // label.
  b.sources.contract.stu = 1;
  b.disburse({2005, 6, 1}, "5000");
  EXPECT_EQ(codes(ordered(b, {2006, 1, 1})), (QStringList{"0", "0", "9"}));
  for (const CardEvent& e : ordered(b, {2006, 1, 1}))
    if (e.mid == QLatin1Char('0')) {
      EXPECT_EQ(e.rcpno, ledger::labels::courtOpening);
    }
  // Even without disbursement rows one opening remains, so the stream still starts with code 0.
  b.sources.disbursements.clear();
  EXPECT_EQ(codes(ordered(b, {2006, 1, 1})), (QStringList{"0", "9"}));
}
