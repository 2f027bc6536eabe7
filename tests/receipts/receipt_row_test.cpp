/*
 * Checks the keys joined for a receipt row and the split of paid principal into the part that
 * meets unpaid instalments and the part beyond them.
 */
#include "receipts/receipt_row.h"

#include <gtest/gtest.h>

namespace {

using common::Decimal;

Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// The item takes two digits in its key: 4 becomes 04, and 123 keeps only its last two, 23. The
// date is written as 20250307.
TEST(ReceiptRowTest, KeysJoinTheTrimmedParts) {
  const receipts::ReceiptKeys k = receipts::receiptKeys(QStringLiteral("1234 "), QStringLiteral(" 00012/2568"),
                                                        QStringLiteral(" 1234P001200012/2568 "), QDate(2025, 3, 7), 4,
                                                        QStringLiteral("2568/0000015 "));
  EXPECT_EQ(k.prentno, QStringLiteral("123400012/2568"));
  EXPECT_EQ(k.mindex1, QStringLiteral("1234P001200012/256820250307"));
  EXPECT_EQ(k.mindex_1, QStringLiteral("1234P001200012/256804"));
  EXPECT_EQ(k.mindex_2, QStringLiteral("1234P001200012/2568202503072568/0000015"));
  EXPECT_EQ(receipts::receiptKeys({}, {}, QStringLiteral("K"), QDate(2025, 3, 7), 123, {}).mindex_1, QStringLiteral("K23"));
}

// An unpaid figure below 0 counts as 0, and the smaller of paid and unpaid goes to the
// instalments: 2500 paid with 1000 unpaid leaves 1500 beyond.
TEST(ReceiptRowTest, PrincipalPaidMeetsTheUnpaidInstalmentsFirst) {
  struct Case {
    const char* name;
    const char* paid;
    const char* unpaid;
    const char* against;
    const char* beyond;
  } const cases[] = {
      {"less than the unpaid instalments", "300", "1000", "300", "0"},
      {"exactly the unpaid instalments", "1000", "1000", "1000", "0"},
      {"beyond them", "2500", "1000", "1000", "1500"},
      {"nothing unpaid", "2500", "0", "0", "2500"},
      // Principal paid ahead leaves the card's unpaid figure below 0; it is
      // no instalment to pay against.
      {"principal paid ahead before", "2500", "-400", "0", "2500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const receipts::PrincipalParts p = receipts::principalParts(baht(c.paid), baht(c.unpaid), baht("10000"));
    EXPECT_EQ(p.againstUnpaid, baht(c.against));
    EXPECT_EQ(p.beyondUnpaid, baht(c.beyond));
    // The balance falls by the whole payment however it is split: 10000 less 2500 is 7500 in three
    // of the cases.
    EXPECT_EQ(p.balanceAfter, baht("10000") - baht(c.paid));
  }
}

} // namespace
