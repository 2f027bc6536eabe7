/*
 * Tests the bank screen's profile at its two ends, without a database and without computing a
 * whole card. The first test passes a contract with a single document to the profile's gather step
 * and looks at the events that come out, next to those of the extended profile. The second fills a
 * card row by hand and checks how its figures are spread over the boxes of the screen.
 */
#include "ledger/bank_screen_profile.h"

#include "ledger/event_builder.h"
#include "ledger/extended_profile.h"

#include <gtest/gtest.h>

namespace {

using common::Decimal;
using ledger::CardEvent;

Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

const QString Key = QStringLiteral("1234P001000014/2553");

// A contract disbursed in 2010 with the given documents of loan_rcp.
ledger::ContractSources contractWith(const QList<ledger::DocumentRow>& documents) {
  // Only the contract and its documents are filled in; there are no disbursement, schedule or
  // condition rows. The contract starts on 1 January 2010, the date documentEvents filters by.
  ledger::ContractSources s;
  s.contract.mindex = Key;
  s.contract.code = QStringLiteral("02");
  s.contract.loandate = s.contract.rentdate = QDate(2010, 1, 1);
  s.contract.principle = baht("100000.00");
  s.contract.rate = baht("9.00");
  s.documents = documents;
  return s;
}

// Charge, other money and rate keep their defaults, so pay and interest alone decide the outcome.
ledger::DocumentRow document(const char* rcpno, const QDate& date, const char* pay, const char* intr) {
  ledger::DocumentRow d;
  d.rcpno = QString::fromUtf8(rcpno);
  d.date = date;
  d.pay = baht(pay);
  d.intr = baht(intr);
  return d;
}

// Leaves out the as-of event, which has mid 9, and whatever is dated on or before the start of the
// contract. A test document must therefore be dated after 1 January 2010 to be seen.
QList<CardEvent> documentEvents(const ledger::CardProfile& p, const ledger::ContractSources& s, const QDate& asOf) {
  QList<CardEvent> found;
  for (const CardEvent& e : p.gather(s, ledger::runDates(asOf), p))
    if (e.mid != QLatin1Char('9') && e.date.isValid() && e.date > QDate(2010, 1, 1))
      found << e;
  return found;
}

TEST(BankScreenProfileTest, CourtAndConversionDocumentsWithPositivePartsComeInAsReceipts) {
  const QDate asOf(2010, 3, 1);
  // An empty mids means that the document gives no event, and payment must then be null. In the
  // set-up case −5,000.00 and 300.00 net to 4,700.00, and the payment is −4,700.00, negative like
  // the other receipts.
  struct Case {
    const char* name;
    ledger::DocumentRow document;
    QString mids;        // the events it gives, in gathering order
    const char* payment; // of the receipt event
  } const cases[] = {
      {"court document before the as-of date", document("ปน.ศาล 1/2553", asOf.addDays(-10), "1000.00", "0"), "6",
       "-1000.00"},
      {"court document on the as-of date", document("ปน.ศาล 1/2553", asOf, "1000.00", "0"), "6", "-1000.00"},
      {"court document after it", document("ปน.ศาล 1/2553", asOf.addDays(1), "1000.00", "0"), "", nullptr},
      {"conversion document", document("ปน.Zov 1/2553", asOf.addDays(-10), "1000.00", "0"), "1", "-1000.00"},
      // The negative part sets debt up again; the document is a receipt as well.
      {"set-up and receipt at once", document("ปน.ศาล 1/2553", asOf.addDays(-10), "-5000.00", "300.00"), "06",
       "-4700.00"},
      {"court document without positive parts", document("ปน.ศาล 1/2553", asOf.addDays(-10), "0", "0"), "", nullptr},
  };
  const ledger::CardProfile bank = ledger::bankScreenCardProfile();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<CardEvent> events = documentEvents(bank, contractWith({c.document}), asOf);
    // Joined into one text, so that a single comparison covers the number, the kind and the order
    // of the events.
    QString mids;
    for (const CardEvent& e : events)
      mids += e.mid;
    EXPECT_EQ(mids, c.mids);
    // The receipt is the last event gathered, after the set-up event where there is one. The
    // condition also keeps last() away from an empty list in the cases that expect no event.
    if (c.payment) {
      const CardEvent& receipt = events.last();
      EXPECT_EQ(receipt.payment, baht(c.payment));
      EXPECT_EQ(receipt.bcapital, Decimal()); // nothing is set up by the receipt copy
      EXPECT_EQ(receipt.paid, Decimal());
      EXPECT_EQ(receipt.rcpno, c.document.rcpno);
    }
    // The extended run takes none of them as receipts.
    const QList<CardEvent> extended = documentEvents(ledger::extendedCardProfile(), contractWith({c.document}), asOf);
    // Mid 0 is the set-up of debt, the only kind allowed here; a document that gives no event
    // passes too.
    for (const CardEvent& e : extended)
      EXPECT_EQ(e.mid, QLatin1Char('0'));
  }
}

TEST(BankScreenProfileTest, TheHandOverShowsNegativeInterestFiguresAsTheyAre) {
  ledger::CardRow row;
  row.date = QDate(2010, 3, 1);
  row.dcapital = baht("1000.00");
  row.dinterest = baht("100.00");
  row.pint_0 = baht("-30.00");
  row.k_interest = baht("120.00");
  row.dcharge = baht("10.00");
  row.credit = baht("-50.00");
  row.rate_n = baht("3.00");
  const ledger::BalanceBoxes b = ledger::bankScreenBoxes(&row);
  EXPECT_EQ(b.txtDate, row.date);
  EXPECT_EQ(b.txtDue_date, row.date);
  EXPECT_EQ(b.txt_principle, baht("1000.00"));
  // This box takes the principal and not the row's credit; the credit of −50.00 shows in
  // txtUnpaid.
  EXPECT_EQ(b.txt_credit, baht("1000.00"));
  EXPECT_EQ(b.txtCapital, baht("1000.00"));
  EXPECT_EQ(b.txt_pay, baht("-30.00"));
  EXPECT_EQ(b.txt_interest, baht("10.00")); // 100 + 30 − 120
  // Not floored at zero: 100.00 − 120.00 = −20.00, which is also txt_pay and txt_interest
  // together, −30.00 + 10.00.
  EXPECT_EQ(b.txt_totint, baht("-20.00"));
  EXPECT_EQ(b.txtDinterest, baht("-20.00"));
  EXPECT_EQ(b.txt_charge, baht("10.00"));
  // The negative interest lowers the total: 1,000.00 − 20.00 + 10.00 = 990.00.
  EXPECT_EQ(b.txt_totloan, baht("990.00"));
  EXPECT_EQ(b.txtUnpaid, baht("-50.00"));
  EXPECT_EQ(b.txtRate_n, baht("3.00"));

  // A null row is accepted and gives boxes with no date and a zero total.
  const ledger::BalanceBoxes none = ledger::bankScreenBoxes(nullptr);
  EXPECT_FALSE(none.txtDate.isValid());
  EXPECT_EQ(none.txt_totloan, Decimal());
}

} // namespace
