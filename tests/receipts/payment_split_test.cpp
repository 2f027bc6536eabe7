/*
 * Checks how a payment is divided into principal, interest, penalty and excess, and how a ledger
 * row's interest is divided into a carried and a current part. Each test walks a table of named
 * cases, turns the text amounts into decimals, calls a split function and compares the result with
 * the row. The payment tests share one comparison helper, and several also share one constant set
 * of balances, so changing a figure in that set shifts the expected values in more than one table.
 * The cases keep no state between them and can run in any order.
 */
#include "receipts/payment_split.h"

#include <gtest/gtest.h>

namespace {

using common::Decimal;
using receipts::PaymentSplit;
using receipts::SplitBalances;

// Amounts are given as text rather than floating-point literals, so a value such as 100.00 is
// never rounded through a double on its way into Decimal.
Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// The parts a case expects, as text so a table stays readable.
struct Parts {
  // The tables fill this struct by position and all fields have the same type, so reordering them
  // would still compile but would compare the wrong parts. The field order must match every row
  // below.
  const char* principal;
  // Differs from principal when a typed principal exceeds the balance: for 11030 typed against
  // 10000 owed, principal is 10000 while this stays 11030.
  const char* principalPaid;
  const char* interest;
  // Carried and current add up to interest in every row, for example 300 + 700 = 1000.
  const char* carried;
  const char* current;
  const char* penalty;
  const char* excess;
  const char* amount;
};

// The EXPECT checks do not stop at the first mismatch, so one run shows every part that is off. A
// failure is reported at a line in this helper, which is why the looping tests set a trace with
// the case name before calling it.
void expectParts(const PaymentSplit& s, const Parts& p) {
  EXPECT_EQ(s.principal, baht(p.principal)) << "principal";
  EXPECT_EQ(s.principalPaid, baht(p.principalPaid)) << "principal paid";
  EXPECT_EQ(s.interest, baht(p.interest)) << "interest";
  EXPECT_EQ(s.carried, baht(p.carried)) << "carried";
  EXPECT_EQ(s.current, baht(p.current)) << "current";
  EXPECT_EQ(s.penalty, baht(p.penalty)) << "penalty";
  EXPECT_EQ(s.excess, baht(p.excess)) << "excess";
  EXPECT_EQ(s.amount, baht(p.amount)) << "amount";
}

// Carried 300, total interest 1,000, penalty 50, principal 10,000.
const SplitBalances office{baht("10000"), baht("1000"), baht("300"), baht("50"), baht("2000")};

// For 5000, interest takes 1000 and the penalty 50, leaving 3950 for principal and 6050 still
// owed. For 12000 the principal stops at the 10000 balance, and the remaining 950 is excess.
TEST(PaymentSplitTest, AmountPaysInterestThenPenaltyThenPrincipalThenExcess) {
  struct Case {
    const char* name;
    const char* amount;
    // Held per row because two cases do not use the shared balances: one has empty balances, the
    // other has carried interest of 800 above a total of 500.
    SplitBalances balances;
    Parts parts;
    const char* principalLeft;
    // Total interest minus the interest part, so a negative payment raises it: 1000 - (-10) =
    // 1010.
    const char* interestLeft;
  } const cases[] = {
      {"within the carried interest", "200", office, {"0", "0", "200", "200", "0", "0", "0", "200"}, "10000", "800"},
      {"interest and part of the penalty", "1020", office, {"0", "0", "1000", "300", "700", "20", "0", "1020"}, "10000",
       "0"},
      {"interest, penalty and principal", "5000", office, {"3950", "3950", "1000", "300", "700", "50", "0", "5000"},
       "6050", "0"},
      {"everything owed and an excess", "12000", office,
       {"10000", "10000", "1000", "300", "700", "50", "950", "12000"}, "0", "0"},
      {"exactly the interest is all interest", "1000", office, {"0", "0", "1000", "300", "700", "0", "0", "1000"},
       "10000", "0"},
      {"exactly interest and penalty pays no principal", "1050", office,
       {"0", "0", "1000", "300", "700", "50", "0", "1050"}, "10000", "0"},
      {"exactly everything owed leaves no excess", "11050", office,
       {"10000", "10000", "1000", "300", "700", "50", "0", "11050"}, "0", "0"},
      {"nothing paid", "0", office, {"0", "0", "0", "0", "0", "0", "0", "0"}, "10000", "1000"},
      {"before the balances are fetched all goes to the excess", "500", {}, {"0", "0", "0", "0", "0", "0", "500", "500"},
       "0", "0"},
      {"a negative amount is a negative interest part", "-10", office, {"0", "0", "-10", "-10", "0", "0", "0", "-10"},
       "10000", "1010"},
      // The carried part never exceeds the total interest, so the current
      // part does not go negative.
      {"carried interest above the total interest", "2000", {baht("10000"), baht("500"), baht("800"), baht("0"), {}},
       {"1500", "1500", "500", "500", "0", "0", "0", "2000"}, "8500", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaymentSplit s = receipts::splitAmount(baht(c.amount), c.balances);
    expectParts(s, c.parts);
    EXPECT_EQ(s.principalLeft, baht(c.principalLeft));
    EXPECT_EQ(s.interestLeft, baht(c.interestLeft));
  }
}

// Here the principal is the input and the amount is the result: 4000 typed plus 1000 interest
// gives 5000. Only what exceeds balance and interest together reaches the penalty: 11030 - 10000 -
// 1000 = 30, and for 12000 the remaining 1000 is cut to the 50 due.
TEST(PaymentSplitTest, PrincipalToPayWorksBackToTheAmount) {
  struct Case {
    const char* name;
    // With 0 typed, the amount still includes the 2000 due, 1000 + 2000 = 3000, while both
    // principal parts stay 0.
    const char* principalToPay;
    // The amount as it stood before the call. The two rows with 4000 typed differ only in this
    // value, which decides whether an excess is added.
    const char* amountBefore;
    Parts parts;
  } const cases[] = {
      {"principal within the balance takes no penalty", "4000", "0",
       {"4000", "4000", "1000", "300", "700", "0", "0", "5000"}},
      {"an amount above everything owed adds the excess", "4000", "20000",
       {"4000", "4000", "1000", "300", "700", "0", "2000", "7000"}},
      {"principal above balance and interest takes the penalty from the rest", "11030", "0",
       {"10000", "11030", "1000", "300", "700", "30", "0", "11030"}},
      {"the penalty is at most the penalty due", "12000", "0",
       {"10000", "12000", "1000", "300", "700", "50", "0", "11050"}},
      {"no principal typed pays the principal due", "0", "0", {"0", "0", "1000", "300", "700", "0", "0", "3000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first two arguments have the same type, so swapping them would compile; the typed
    // principal comes first.
    expectParts(receipts::splitFromPrincipal(baht(c.principalToPay), baht(c.amountBefore), office), c.parts);
  }
}

// Whatever exceeds the interest becomes principal, even past the balance: 20000 - 1500 = 18500
// against 10000 owed.
TEST(PaymentSplitTest, InvoiceSplitKnowsOnlyInterestAndPrincipal) {
  // Total interest 1,500 with 1,200 carried; the penalty is never touched.
  const SplitBalances invoice{baht("10000"), baht("1500"), baht("1200"), baht("75"), baht("750")};
  struct Case {
    const char* name;
    const char* amount;
    Parts parts;
  } const cases[] = {
      {"within the carried interest", "1000", {"0", "0", "1000", "1000", "0", "0", "0", "1000"}},
      {"into the current interest", "1300", {"0", "0", "1300", "1200", "100", "0", "0", "1300"}},
      {"beyond the interest all principal", "2000", {"500", "500", "1500", "1200", "300", "0", "0", "2000"}},
      {"exactly the interest", "1500", {"0", "0", "1500", "1200", "300", "0", "0", "1500"}},
      {"above everything owed: no cap and no excess", "20000",
       {"18500", "18500", "1500", "1200", "300", "0", "0", "20000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectParts(receipts::splitInvoiceAmount(baht(c.amount), invoice), c.parts);
  }

  // Nothing is carried here, so the whole interest of 200 must appear as the current part.
  const SplitBalances small{baht("10000"), baht("200"), baht("0"), baht("75"), baht("750")};
  // With 0 typed, the principal falls back to the 750 due and the amount is 750 + 200 = 950, while
  // the paid principal stays 0.
  expectParts(receipts::invoiceSplitFromPrincipal(baht("0"), small), {"750", "0", "200", "0", "200", "0", "0", "950"});
  expectParts(receipts::invoiceSplitFromPrincipal(baht("400"), small), {"400", "400", "200", "0", "200", "0", "0", "600"});
  // The typed principal is not capped at the 10000 balance, so the amount is 12000 + 200.
  expectParts(receipts::invoiceSplitFromPrincipal(baht("12000"), small),
              {"12000", "12000", "200", "0", "200", "0", "0", "12200"});
}

// The older split works against the overdue principal (2,000 here), and its
// parts always add up to the amount: no penalty or excess is left over from
// an earlier split, and the excess is what remains after the principal
// part, not after the principal field as it stood.
TEST(PaymentSplitTest, OlderSplitPaysInterestThenOverduePrincipalThenPenalty) {
  // The penalty is taken whole or not at all. For 3020, the 20 left after 1000 interest and 2000
  // overdue principal is short of 50, so it joins the principal as 2020; for 3050 the penalty is
  // paid in full.
  struct Case {
    const char* name;
    const char* amount;
    Parts parts;
    // Counted from the full balance of 10000, not from the overdue 2000: a principal part of 2020
    // leaves 7980.
    const char* principalLeft;
    const char* interestLeft;
  } const cases[] = {
      {"within the interest as the amount split", "200", {"0", "0", "200", "200", "0", "0", "0", "200"}, "10000", "800"},
      {"into the overdue principal", "1500", {"500", "500", "1000", "300", "700", "0", "0", "1500"}, "9500", "0"},
      {"exactly interest and overdue principal", "3000", {"2000", "2000", "1000", "300", "700", "0", "0", "3000"},
       "8000", "0"},
      {"short of the penalty the rest is principal", "3020",
       {"2020", "2020", "1000", "300", "700", "0", "0", "3020"}, "7980", "0"},
      {"exactly everything due", "3050", {"2000", "2000", "1000", "300", "700", "50", "0", "3050"}, "8000", "0"},
      {"beyond everything due an excess", "3100", {"2000", "2000", "1000", "300", "700", "50", "50", "3100"}, "8000", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaymentSplit s = receipts::splitOlderAmount(baht(c.amount), office);
    expectParts(s, c.parts);
    EXPECT_EQ(s.principalLeft, baht(c.principalLeft));
    EXPECT_EQ(s.interestLeft, baht(c.interestLeft));
  }
}

} // namespace

// A ledger row's pint_0 is the carried interest left after the row, so a
// payment that clears it leaves 0 there; the row's own pint_1 says what it
// settled of it. Only a ledger without pint_1 is split at pint_0.
TEST(PaymentSplitTest, LedgerInterestTakesTheRowsOwnCarriedPartWhereTheLedgerHasIt) {
  struct Case {
    const char* name;
    const char* settled;
    // Has no effect on a row with its own carried part: with 60.00 settled and 40.00 here, the
    // carried part is still 60.00. Without that part it is the limit, so 800.00 settled against
    // 500.00 splits into 500.00 and 300.00.
    const char* unsettledAfter;
    // An empty optional means the ledger has no such column, which differs from a stored 0: the
    // first falls back to the balance after the row, the second is used as it is.
    std::optional<const char*> rowCarried;
    const char* carried;
    const char* current;
  } const cases[] = {
      {"a payment that clears 100.00 carried and 30.00 of the year", "130.00", "0", "100.00", "100.00", "30.00"},
      {"part of the carried interest", "60.00", "40.00", "60.00", "60.00", "0"},
      {"the row's part is at most what it settled", "50.00", "0", "80.00", "50.00", "0"},
      {"nothing settled", "0", "100.00", "0", "0", "0"},
      {"without pint_1: below pint_0", "300.00", "500.00", std::nullopt, "300.00", "0"},
      {"without pint_1: above pint_0", "800.00", "500.00", std::nullopt, "500.00", "300.00"},
      {"without pint_1: equal to pint_0", "500.00", "500.00", std::nullopt, "500.00", "0"},
      {"without pint_1: nothing settled", "0", "500.00", std::nullopt, "0", "0"},
      {"without pint_1: below 0", "-5.00", "500.00", std::nullopt, "0", "0"},
  };
  for (const Case& c : cases) {
    // Keeps the empty case empty instead of turning it into 0, which would select the other branch
    // of the split.
    const std::optional<Decimal> row = c.rowCarried ? std::optional(baht(*c.rowCarried)) : std::nullopt;
    const receipts::LedgerInterestSplit s = receipts::splitLedgerInterest(baht(c.settled), baht(c.unsettledAfter), row);
    EXPECT_EQ(s.carried, baht(c.carried)) << c.name;
    EXPECT_EQ(s.current, baht(c.current)) << c.name;
  }
}

// A receipt written from a ledger row stores nothing of an interest paid of
// 0 or below, even where the row carries that amount as its own pint_1; the
// reports keep the row's parts, which add up to what it settled.
TEST(PaymentSplitTest, AReceiptTakesNoInterestPartsFromARowThatSettledNothingOrLess) {
  struct Case {
    const char* name;
    const char* settled;
    std::optional<const char*> rowCarried;
    const char* carried;
    const char* current;
    // The carried part from the ledger split for the same input. It is the lower of the row's part
    // and the settled interest, so -50.00 settled with a row part of 0 gives -50.00 here but 0 on
    // the receipt.
    const char* reportCarried;
  } const cases[] = {
      {"nothing settled, the row's part 0", "0", "0", "0", "0", "0"},
      {"a negative interest, the row's part as negative", "-50.00", "-50.00", "0", "0", "-50.00"},
      {"a negative interest, the row's part 0", "-50.00", "0", "0", "0", "-50.00"},
      {"a negative interest without pint_1", "-50.00", std::nullopt, "0", "0", "0"},
      {"a payment that clears the carried interest", "130.00", "100.00", "100.00", "30.00", "100.00"},
  };
  for (const Case& c : cases) {
    const std::optional<Decimal> row = c.rowCarried ? std::optional(baht(*c.rowCarried)) : std::nullopt;
    const receipts::LedgerInterestSplit s = receipts::splitReceiptInterest(baht(c.settled), baht("0"), row);
    EXPECT_EQ(s.carried, baht(c.carried)) << c.name;
    EXPECT_EQ(s.current, baht(c.current)) << c.name;
    // Both functions get the same arguments, so the row pins where they part: they differ for a
    // negative interest with a row part and agree on 100.00 when 130.00 was settled.
    EXPECT_EQ(receipts::splitLedgerInterest(baht(c.settled), baht("0"), row).carried, baht(c.reportCarried)) << c.name;
  }
}
