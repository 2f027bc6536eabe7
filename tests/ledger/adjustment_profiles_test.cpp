#include "card_builder.h"
#include "ledger/adjustment_profiles.h"

#include <gtest/gtest.h>

using common::Decimal;
using ledger::CardRow;

namespace {

Decimal d(const char* text) { return CardBuilder::amount(text); }

// 36,500.00 at 10 % a year from 1 October 2015: 10.00 of interest a day.
CardBuilder tenADay() {
  CardBuilder b("36500", "10", "0", {2015, 10, 1});
  b.code("07");
  return b;
}

const QDate asOf(2015, 12, 1);
const QString mindex = QStringLiteral("1234P000100001/2548");

const CardRow* withNumber(const QList<CardRow>& card, const QString& rcpno) {
  for (const CardRow& r : card)
    if (r.rcpno.trimmed() == rcpno)
      return &r;
  return nullptr;
}

} // namespace

// The receipt of 600.00 principal, 300.00 interest and 50.00 other money:
// the contract card run counts the other money from fiscal year 2016 on,
// the adjustment runs never.
TEST(AdjustmentProfileTest, OtherMoneyNeverCountsWhereTheContractRunCountsIt) {
  CardBuilder b = tenADay();
  b.document({2015, 11, 1}, QStringLiteral("2559/0000001"), "600", "300", "0", "50");
  const struct {
    const char* name;
    ledger::CardProfile profile;
    const char* payment;
    const char* principalPaid;
  } cases[] = {{"contract", ledger::contractCardProfile(), "-950.00", "640.00"},
               {"adjustment entry", ledger::adjustmentEntryCardProfile(), "-900.00", "590.00"},
               {"adjustment edit", ledger::adjustmentEditCardProfile(), "-900.00", "590.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<CardRow> card = b.card(asOf, c.profile);
    const CardRow* receipt = withNumber(card, QStringLiteral("2559/0000001"));
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->payment, d(c.payment));
    EXPECT_EQ(receipt->payrec, d(c.payment));
    EXPECT_EQ(receipt->pcapital, d(c.principalPaid));
  }
}

// Which documents of the as-of date and the day before each run takes.
TEST(AdjustmentProfileTest, TheEditRunLeavesOnlyThePaymentsOfTheAsOfDateOut) {
  const QString before = QStringLiteral("2559/0000001"), onDay = QStringLiteral("2559/0000002");
  const QString extra = QStringLiteral("ป2.ปรับปรุงรายการ"), reduction = QStringLiteral("ปป.ปรับปรุงรายการ");
  const QString clearing = QStringLiteral("ปน.Zov1");
  CardBuilder b = tenADay();
  b.document(asOf.addDays(-1), before, "100", "0")
      .document(asOf, onDay, "100", "0")
      .document(asOf, extra, "0", "20")
      .document(asOf, reduction, "100", "0")
      .document(asOf, clearing, "200", "0");
  const struct {
    const char* name;
    ledger::CardProfile profile;
    bool onDayPayments;
  } cases[] = {{"adjustment entry", ledger::adjustmentEntryCardProfile(), true},
               {"adjustment edit", ledger::adjustmentEditCardProfile(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<CardRow> card = b.card(asOf, c.profile);
    EXPECT_NE(withNumber(card, before), nullptr);
    EXPECT_EQ(withNumber(card, onDay) != nullptr, c.onDayPayments);
    EXPECT_EQ(withNumber(card, extra) != nullptr, c.onDayPayments);
    EXPECT_NE(withNumber(card, reduction), nullptr);
    EXPECT_NE(withNumber(card, clearing), nullptr);
    // The as-of row is the last row of its date.
    ASSERT_FALSE(card.isEmpty());
    EXPECT_EQ(card.last().mid, QStringLiteral("9"));
    EXPECT_EQ(card.last().date, asOf);
  }
}

// The entry run's boxes come from the last row on or before the document
// date, unfloored: the principal paid ahead shows as a negative overdue
// principal and lowers the total.
TEST(AdjustmentProfileTest, TheEntryReadBackTakesTheLastRowUpToTheDocumentDate) {
  CardBuilder b = tenADay();
  b.due({2015, 11, 1}, "1000").receipt({2015, 11, 1}, "3000", "0");
  const QList<CardRow> card = b.card(asOf, ledger::adjustmentEntryCardProfile());
  // 31 days: 310.00; 3,000.00 pays it and 2,690.00 of principal, 1,690.00 ahead of the instalment
  // that falls due after it on the same day: that row is the last of the date.
  const ledger::BalanceBoxes onReceipt = ledger::adjustmentEntryReadBack(card, mindex, {2015, 11, 20});
  EXPECT_EQ(onReceipt.txtDate, QDate(2015, 11, 1));
  EXPECT_EQ(onReceipt.txt_principle, d("33810.00"));
  EXPECT_EQ(onReceipt.txt_credit, d("-1690.00"));
  EXPECT_EQ(onReceipt.txtUnpaid, d("-1690.00"));
  EXPECT_EQ(onReceipt.txt_totint, d("0"));
  EXPECT_EQ(onReceipt.txt_totloan, d("-1690.00"));
  EXPECT_EQ(onReceipt.txtDinterest, d("0"));
  EXPECT_EQ(onReceipt.txtPamount, d("0"));
  // On the as-of date the as-of row, after 30 days on 33,810.00: 277.89.
  const ledger::BalanceBoxes last = ledger::adjustmentEntryReadBack(card, mindex, asOf);
  EXPECT_EQ(last.txtDate, asOf);
  EXPECT_EQ(last.txt_principle, d("33810.00"));
  EXPECT_EQ(last.txt_totint, d("277.89"));
  EXPECT_EQ(last.txtPint_1 + last.txtPint_2, last.txt_totint);
  EXPECT_EQ(last.txt_totloan, last.txt_credit + last.txt_totint + last.txt_charge);
  EXPECT_EQ(last.txtRate_n, d("10.00"));
  // Before the first row, or without a date, or for another contract: nothing.
  for (const auto& [date, key] : {std::pair{QDate(2015, 9, 30), mindex}, std::pair{QDate(), mindex},
                                  std::pair{asOf, QStringLiteral("1234P000100002/2548")}}) {
    const ledger::BalanceBoxes none = ledger::adjustmentEntryReadBack(card, key, date);
    EXPECT_FALSE(none.txtDate.isValid());
    EXPECT_EQ(none.txt_principle, d("0"));
  }
}

// The edit run's boxes come from the latest row carrying the document's
// number on or before the display date; the interest shown is what the
// row settles.
TEST(AdjustmentProfileTest, TheEditReadBackTakesTheLatestRowOfTheDocumentsNumber) {
  const QString number = QStringLiteral("ป1.ปรับปรุงรายการ");
  CardBuilder b = tenADay();
  b.document({2015, 10, 11}, number, "500", "100").document({2015, 11, 1}, number, "1000", "210");
  const QList<CardRow> card = b.card(asOf, ledger::adjustmentEditCardProfile());
  // 10 days: 100.00, paid with 500.00 of principal; 21 days on 36,000.00: 207.12, 1,210.00 pays it.
  const ledger::BalanceBoxes latest = ledger::adjustmentEditReadBack(card, mindex, asOf, number);
  EXPECT_EQ(latest.txtDate, QDate(2015, 11, 1));
  EXPECT_EQ(latest.txt_principle, d("36000.00"));
  EXPECT_EQ(latest.txt_credit, d("36000.00"));
  EXPECT_EQ(latest.txt_totint, d("207.12"));
  EXPECT_EQ(latest.txt_totloan, d("36207.12"));
  const ledger::BalanceBoxes earlier = ledger::adjustmentEditReadBack(card, mindex, {2015, 10, 31}, number);
  EXPECT_EQ(earlier.txtDate, QDate(2015, 10, 11));
  EXPECT_EQ(earlier.txt_totint, d("100.00"));
  // A number the card does not carry, or no display date: empty boxes, no message.
  for (const auto& [date, rcpno] : {std::pair{asOf, QStringLiteral("ป1.อื่น")}, std::pair{QDate(), number}}) {
    const ledger::BalanceBoxes none = ledger::adjustmentEditReadBack(card, mindex, date, rcpno);
    EXPECT_FALSE(none.txtDate.isValid());
    EXPECT_EQ(none.txt_totloan, d("0"));
  }
}
