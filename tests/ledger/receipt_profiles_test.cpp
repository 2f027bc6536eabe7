/*
 * Checks how the receipt runs differ from one another and from the contract card run, and how
 * their screens read figures back from a finished card. The first tests feed one CardBuilder to
 * several profiles, so that a difference in the cards can come only from the profile. They cover
 * which documents of the as-of date are taken, the closing marker, penalty cancellation, other
 * money, rate periods and overdue principal. The last test runs no engine: it builds card rows by
 * hand and compares the boxes each read-back function returns.
 */
#include "card_builder.h"
#include "ledger/event_builder.h"
#include "ledger/receipt_profiles.h"

#include <gtest/gtest.h>

#include <functional>

using common::Decimal;
using ledger::CardProfile;
using ledger::CardRow;

namespace {

Decimal d(const char* text) { return CardBuilder::amount(text); }

// 365,000.00 at 10 % a year: 100.00 of interest a day.
CardBuilder hundredADay() {
  CardBuilder b("365000", "10", "10", {2005, 1, 1});
  b.code("07");
  return b;
}

// Keeps the factory rather than a finished profile, so a case builds its own when it runs; the
// name goes into the trace of a failure.
struct NamedProfile {
  const char* name;
  std::function<CardProfile()> make;
};

// Matches on date and document number together, with padding dropped on both sides, because some
// of the tests look for a document on one particular day.
bool onCard(const QList<CardRow>& card, const QDate& date, const QString& rcpno) {
  for (const CardRow& r : card)
    if (r.date == date && r.rcpno.trimmed() == rcpno.trimmed())
      return true;
  return false;
}

const QDate asOf(2005, 3, 1);

} // namespace

// The document of the day before is the control: it must be on every card, so a missing row of the
// as-of date is due to that run's rule. Only the receipt and the debt set-up differ between runs;
// the reduction and the clearing document are expected from all four.
TEST(ReceiptProfileTest, EachRunTakesTheDocumentsOfTheAsOfDateByItsOwnRule) {
  const QString receipt = QStringLiteral("2548/0000001"), dayBefore = QStringLiteral("2548/0000002");
  const QString reduction = QStringLiteral("ปป1/2548"), clearing = QStringLiteral("ปน.ศาล2");
  struct Case {
    NamedProfile profile;
    bool receipt, reduction, setUp, clearing;
  } const cases[] = {
      {{"receipt edit", ledger::receiptEditCardProfile}, false, true, true, true},
      {{"receipt issue", ledger::receiptIssueCardProfile}, true, true, true, true},
      {{"invoice receipt", ledger::invoiceReceiptCardProfile}, true, true, true, true},
      {{"bank receipt", ledger::bankReceiptCardProfile}, false, true, false, true},
  };
  // One builder serves all four runs, with four documents on the as-of date and one on the day
  // before.
  CardBuilder b = hundredADay();
  b.document(asOf.addDays(-1), dayBefore, "1000", "0")
      .document(asOf, receipt, "1000", "0")
      .document(asOf, reduction, "100", "0")
      .document(asOf, QStringLiteral("ปน.ศาล1"), "-500", "0")
      .document(asOf, clearing, "300", "0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.name);
    const QList<CardRow> card = b.card(asOf, c.profile.make());
    EXPECT_TRUE(onCard(card, asOf.addDays(-1), dayBefore));
    EXPECT_EQ(onCard(card, asOf, receipt), c.receipt);
    EXPECT_EQ(onCard(card, asOf, reduction), c.reduction);
    // The set-up document is looked for under the debt set-up label, not under the number it was
    // entered with.
    EXPECT_EQ(onCard(card, asOf, ledger::labels::debtSetUp), c.setUp);
    EXPECT_EQ(onCard(card, asOf, clearing), c.clearing);
    // Whatever the run takes, the as-of row is the last of its date.
    EXPECT_EQ(card.last().mid, QStringLiteral("9"));
  }
}

// The runs fall into pairs by marker: two close with the as-of label and tps 7 and cancel penalty
// on 29 September 1994, the other two close with the period-end label and tps 9 and cancel one day
// later. Other money cuts across that pairing, since only the issue run leaves it out.
TEST(ReceiptProfileTest, MarkerPenaltyCancellationAndOtherMoneyFollowEachRun) {
  struct Case {
    NamedProfile profile;
    QString marker;
    int markerTps;
    QDate cancellation;
    const char* paymentWithOtherMoney;
  } const cases[] = {
      {{"receipt edit", ledger::receiptEditCardProfile}, ledger::labels::asOf, 7, {1994, 9, 29}, "-1350"},
      {{"receipt issue", ledger::receiptIssueCardProfile}, ledger::periodEndLabel, 9, {1994, 9, 30}, "-1300"},
      {{"invoice receipt", ledger::invoiceReceiptCardProfile}, ledger::periodEndLabel, 9, {1994, 9, 30}, "-1350"},
      {{"bank receipt", ledger::bankReceiptCardProfile}, ledger::labels::asOf, 7, {1994, 9, 29}, "-1350"},
  };
  CardBuilder b("10000", "5", "12", {1990, 1, 1});
  b.yearEnd(1990).receipt({2016, 1, 10}, "1000", "300");
  // Sets the field on the last source document, so the receipt has to be the latest one added. The
  // payment is then 1,000 + 300 + 50 = 1,350, or 1,300 where other money is not counted.
  b.sources.documents.last().pother = d("50");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile.name);
    const QList<CardRow> card = b.card({2016, 2, 1}, c.profile.make());
    EXPECT_EQ(card.last().rcpno, c.marker);
    EXPECT_EQ(card.last().tps, c.markerTps);
    const CardRow* cancelled = rowOf(card, c.cancellation, "C");
    ASSERT_TRUE(cancelled) << "no penalty cancellation on " << c.cancellation.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(cancelled->rcpno, ledger::labels::penaltyCancellation);
    const CardRow* paid = rowOf(card, {2016, 1, 10}, "6");
    ASSERT_TRUE(paid);
    // Payments stand on the card as negative amounts.
    EXPECT_EQ(paid->payrec, d(c.paymentWithOtherMoney));
  }
}

// The invoice run keeps the contract card run's rate periods: an interest
// carried to principal leaves the rate, a temporary rate returns, and a
// "Q" period starts like a type-5 one.
TEST(ReceiptProfileTest, InvoiceRunKeepsTheContractRunsRates) {
  CardBuilder b = hundredADay();
  b.condition({2005, 2, 1}, "3", 3, "1000")
      .rateChange("5", {2005, 3, 1}, "1", {2005, 4, 30})
      .rateChange("Q", {2005, 6, 1}, "2", {2005, 7, 31});
  // Applies to the "Q" change, the last one added; adding another condition before this line would
  // move the setting to the wrong one.
  b.sources.conditions.last().tps_ = 5;
  const QDate end(2005, 9, 1);
  const QList<CardRow> contract = b.card(end);
  const QList<CardRow> invoice = b.card(end, ledger::invoiceReceiptCardProfile());
  // Fatal, because the loop reads both cards with the same index.
  ASSERT_EQ(invoice.size(), contract.size());
  for (int i = 0; i < invoice.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(invoice[i].date, contract[i].date);
    EXPECT_EQ(invoice[i].rate_n, contract[i].rate_n);
    EXPECT_EQ(invoice[i].minterest, contract[i].minterest);
  }
  // Both temporary periods are over by 1 September, so the contract's own 10 % is back.
  EXPECT_EQ(invoice.last().rate_n, d("10"));
  // The row that ends the period still shows the 2 % that held up to that day, not the rate it
  // returns to.
  const CardRow* qEnd = rowOf(invoice, {2005, 7, 31}, "3");
  ASSERT_TRUE(qEnd);
  EXPECT_EQ(qEnd->rate_n, d("2"));
}

// The overdue principal of the period-end runs starts again from nothing
// when no principal is brought in, and never lets penalty accrue on
// principal paid ahead.
TEST(ReceiptProfileTest, PeriodEndRunsClearTheOverduePrincipalOncePaidOff) {
  // 36,500 at 10 % gives 10.00 a day, both as interest and as penalty once overdue. From 1
  // February to 1 March are 28 days, hence 280.00 of penalty. The receipt pays the whole principal
  // and 59 days of interest, 590.00, but no penalty.
  CardBuilder b("36500", "10", "10", {2005, 1, 1});
  b.due({2005, 2, 1}, "36500").receipt({2005, 3, 1}, "36500", "590").due({2005, 4, 1}, "1000");
  for (const NamedProfile& p : {NamedProfile{"receipt issue", ledger::receiptIssueCardProfile},
                                NamedProfile{"invoice receipt", ledger::invoiceReceiptCardProfile}}) {
    SCOPED_TRACE(p.name);
    const QList<CardRow> card = b.card({2005, 5, 1}, p.make());
    // This instalment asks for 1,000 after the principal is gone, so it must show nothing due and
    // nothing unpaid.
    const CardRow* due = rowOf(card, {2005, 4, 1}, "7");
    ASSERT_TRUE(due);
    EXPECT_EQ(due->dcapital, d("0"));
    EXPECT_EQ(due->credit, d("0"));
    EXPECT_EQ(due->unpaid, d("0"));
    EXPECT_EQ(due->unpaid2, d("0"));
    // The 280.00 of penalty of February stays unpaid; nothing accrues after.
    EXPECT_EQ(card.last().dcharge, d("280"));
  }
}

namespace {

const QString key = QStringLiteral("1234P000100001/2548");

// Fills only the fields that the read-back cases rely on. The two rates differ on purpose, 10 and
// 12, so that reading rate_nc where rate_n is meant shows up in the rate check.
CardRow cardRow(const char* mid, QDate date, const char* rcpno, const char* dcapital, const char* dinterest,
                const char* dcharge, const char* pint0, const char* binterest, const char* unpaid) {
  CardRow r;
  r.mid = QString::fromLatin1(mid);
  r.mindex = key;
  r.date = date;
  r.rcpno = QString::fromUtf8(rcpno);
  r.dcapital = d(dcapital);
  r.dinterest = d(dinterest);
  r.dcharge = d(dcharge);
  r.pint_0 = d(pint0);
  r.binterest = d(binterest);
  r.unpaid = d(unpaid);
  r.rate_n = d("10");
  r.rate_nc = d("12");
  return r;
}

// A receipt last on 1 February, an instalment and the as-of row on
// 1 March, and another contract's row of that day.
QList<CardRow> readBackCard() {
  CardRow receipt = cardRow("6", {2005, 2, 1}, "2548/0000001", "1000", "50", "5", "20", "0", "-100");
  receipt.pint_1 = d("20");
  receipt.pint_2 = d("30");
  // Stands last in the list and on the same date as the as-of row. A read-back that ignored the
  // contract key would pick up its sevens.
  CardRow other = cardRow("9", {2005, 3, 1}, "วันที่คำนวณ", "7", "7", "7", "7", "7", "7");
  other.mindex = QStringLiteral("1234P000100002/2548");
  return {cardRow("0", {2005, 1, 1}, "งวดจ่ายเงิน", "0", "0", "0", "0", "0", "0"), receipt,
          cardRow("7", {2005, 3, 1}, "งวดชำระเงิน", "1000", "40", "0", "20", "60", "-50"),
          cardRow("9", {2005, 3, 1}, "วันที่คำนวณ", "1000", "40", "0", "20", "60", "-50"), other};
}

// Expected amounts as text. Cases that expect no row leave these pointers null, so they must not
// be passed to d().
struct Boxes {
  const char* principal;
  const char* credit;
  const char* carried;
  const char* interest;
  const char* totalInterest;
  const char* penalty;
  const char* total;
  const char* unpaid;
};

} // namespace

// In the edit cases interest is the total less the carried part. For the receipt's own row the
// carried part is 20 + 20 = 40, leaving 50 - 40 = 10, and the total is 1000 + 50 + 5 = 1055. The
// invoice total instead starts from the unpaid -100: -100 + 50 + 5 = -45.
TEST(ReceiptProfileTest, EachScreenReadsItsBoxesFromItsRow) {
  const QList<CardRow> card = readBackCard();
  const QDate feb1(2005, 2, 1), mar1(2005, 3, 1), apr1(2005, 4, 1);
  struct Case {
    const char* name;
    // Most of these lambdas capture the card and dates by reference, so they may only be called
    // while the test body is running, as the loop below does.
    std::function<std::optional<ledger::ReadBack>()> read;
    // The date of the row that should be read, which may differ from the date asked for: the edit
    // case of 20 February reads the as-of row of 1 March. No value means no row is expected.
    std::optional<QDate> date;
    Boxes boxes;
  } const cases[] = {
      {"edit: the receipt's own row, its stored carried part added back",
       [&] { return ledger::receiptEditReadBack(card, key, mar1, QStringLiteral("2548/0000001 "), d("20")); }, feb1,
       {"1000", "1000", "40", "10", "50", "5", "1055", "-100"}},
      {"edit: a receipt of the as-of date is no event of the run, so the as-of row still holds its carried part",
       [&] { return ledger::receiptEditReadBack(card, key, mar1, QStringLiteral("2548/0000009"), d("20")); }, mar1,
       {"1000", "1000", "20", "20", "40", "0", "1040", "-50"}},
      {"edit: a receipt before the as-of date left the run's rows, so its carried part is added to the as-of row",
       [&] { return ledger::receiptEditReadBack(card, key, {2005, 2, 20}, QStringLiteral("2548/0000009"), d("15")); },
       mar1, {"1000", "1000", "35", "5", "40", "0", "1040", "-50"}},
      {"edit: the receipt date before the receipt's row, so the as-of row",
       [&] { return ledger::receiptEditReadBack(card, key, {2005, 1, 15}, QStringLiteral("2548/0000001"), d("0")); },
       mar1, {"1000", "1000", "20", "20", "40", "0", "1040", "-50"}},
      {"issue: the last row of the payment date, unpaid floored at 0",
       [&] { return ledger::receiptIssueReadBack(card, key, mar1); }, mar1,
       {"1000", "1000", "20", "40", "40", "0", "40", "0"}},
      {"invoice: principal due floored at 0, the total as the card has it",
       [&] { return ledger::invoiceReceiptReadBack(card, key, feb1); }, feb1,
       {"1000", "0", "20", "-20", "50", "5", "-45", "-100"}},
      {"bank: the total counts the interest the receipt paid",
       [&] { return ledger::bankReceiptReadBack(card, key, feb1); }, feb1,
       {"1000", "1000", "20", "30", "50", "5", "1055", "-100"}},
      {"issue: no row on the payment date", [&] { return ledger::receiptIssueReadBack(card, key, apr1); }, {}, {}},
      {"invoice: no row on the receipt date", [&] { return ledger::invoiceReceiptReadBack(card, key, apr1); }, {}, {}},
      {"bank: another contract's key", [&] { return ledger::bankReceiptReadBack(card, QStringLiteral("X"), mar1); }, {},
       {}},
      {"edit: an empty card",
       [] { return ledger::receiptEditReadBack({}, key, {2005, 3, 1}, QStringLiteral("2548/0000001"), d("0")); }, {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto b = c.read();
    // Has to come before the early continue, or a read-back that wrongly found nothing would pass
    // unnoticed.
    ASSERT_EQ(b.has_value(), c.date.has_value());
    if (!b)
      continue;
    EXPECT_EQ(b->date, *c.date);
    EXPECT_EQ(b->principal, d(c.boxes.principal));
    EXPECT_EQ(b->credit, d(c.boxes.credit));
    EXPECT_EQ(b->carried, d(c.boxes.carried));
    EXPECT_EQ(b->interest, d(c.boxes.interest));
    EXPECT_EQ(b->totalInterest, d(c.boxes.totalInterest));
    EXPECT_EQ(b->penalty, d(c.boxes.penalty));
    EXPECT_EQ(b->total, d(c.boxes.total));
    EXPECT_EQ(b->unpaid, d(c.boxes.unpaid));
    EXPECT_EQ(b->rate, d("10"));
  }
}
