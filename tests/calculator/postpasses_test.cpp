// The passes over a calculator ledger: the interest split, the paid rows, the status row.

#include "calculator/postpasses.h"

#include <gtest/gtest.h>

using calculator::Row;
using common::Decimal;

namespace {

Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// Sets just what the interest split looks at; a test that needs principal, charges or a receipt
// number fills them in afterwards. In these ledgers tps 3 is a due, 4 a receipt, 6 a year end, and
// 8 and 9 are calculation dates.
Row row(const QDate& date, int tps, const char* pinterest, const char* binterest = "0",
        const char* intrpaid = "0") {
  Row r;
  r.date = date;
  r.tps = tps;
  r.pinterest = d(pinterest);
  r.binterest = d(binterest);
  r.intrpaid = d(intrpaid);
  return r;
}

// A year end sets the interest brought forward from its binterest, and later payments use that up
// before anything counts as new. Of 2000.00 paid against 1500.00, 1500.00 is old and 500.00 new,
// so the next 300.00 is new in full. After the second year end 400.00 leaves 1100.00, and the due
// of 1200.00 splits into 1100.00 and 100.00.
TEST(InterestSplit, PaysTheInterestBroughtForwardFirst) {
  std::vector<Row> ledger{
      row(QDate(2010, 9, 30), 6, "0", "1500.00"),
      row(QDate(2010, 11, 1), 4, "2000.00"),
      row(QDate(2010, 12, 1), 4, "300.00"),
      row(QDate(2011, 1, 1), 8, "0"),
      row(QDate(2011, 9, 30), 6, "0", "1500.00"),
      row(QDate(2011, 10, 1), 4, "400.00"),
      row(QDate(2011, 11, 1), 3, "1200.00"),
      row(QDate(2011, 12, 1), 9, "0"),
  };
  calculator::splitInterest(ledger);
  struct Want { QDate date; const char* old; const char* newer; };
  const std::vector<Want> want{
      {QDate(2010, 9, 30), "0", "0"},       {QDate(2010, 11, 1), "1500.00", "500.00"},
      {QDate(2010, 12, 1), "0", "300.00"},  {QDate(2011, 9, 30), "0", "0"},
      {QDate(2011, 10, 1), "400.00", "0"},  // leaves 1,100.00 brought forward
      {QDate(2011, 11, 1), "1100.00", "100.00"},
  };
  // Has to be an ASSERT: the loop indexes the ledger by the expected rows and would run past its
  // end if too many had been removed.
  ASSERT_EQ(ledger.size(), want.size()) << "the calculation-date rows are removed";
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].date.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(ledger[i].date, want[i].date);
    EXPECT_EQ(ledger[i].pintr_01, d(want[i].old));
    EXPECT_EQ(ledger[i].pintr_02, d(want[i].newer));
  }
}

// The 900.00 is set against the 800.00 of the year end before, which leaves 100.00 as new. The
// row's own balance of 50.00 has no part in its own split.
TEST(InterestSplit, AYearEndWithReliefPaysLikeAnEvent) {
  std::vector<Row> ledger{row(QDate(2010, 9, 30), 6, "0", "800.00"),
                          row(QDate(2011, 9, 30), 6, "900.00", "50.00", "900.00")};
  calculator::splitInterest(ledger);
  EXPECT_EQ(ledger[1].pintr_01, d("800.00"));
  EXPECT_EQ(ledger[1].pintr_02, d("100.00"));
}

TEST(PaidRows, OneRowPerReceiptKindRowInLedgerOrderAndTheTableGrows) {
  std::vector<Row> ledger;
  // The numbers include a lettered one and an empty one, because the kind of a row decides whether
  // it is taken and not its receipt number.
  for (const char* number : {"5301", "ปน.1", "", "5302", "5303"}) {
    Row r = row(QDate(2010, 11, 1), 4, "10.00");
    r.rcpno = QString::fromUtf8(number);
    r.pcapital = d("5.00");
    ledger.push_back(r);
  }
  // A due between the first and second receipt: it must be left out without disturbing the order
  // of the rest.
  ledger.insert(ledger.begin() + 1, row(QDate(2010, 11, 1), 3, "0"));
  calculator::splitInterest(ledger);
  const calculator::ContractKey key{"K1", "P", "PN", "1234", "00001/2553"};
  std::vector<calculator::PaidRow> projstp;
  calculator::appendPaidRows(projstp, ledger, key);
  QStringList numbers;
  for (const auto& p : projstp) {
    numbers << p.rcpno;
    EXPECT_EQ(p.tps, 4);
    EXPECT_EQ(p.key.mindex, "K1");
  }
  EXPECT_EQ(numbers, (QStringList{"5301", QString::fromUtf8("ปน.1"), "", "5302", "5303"}));
  // The target is neither cleared nor searched for rows it already has, so five rows become ten. A
  // caller that wants one set of rows has to start with an empty table.
  calculator::appendPaidRows(projstp, ledger, key);
  EXPECT_EQ(projstp.size(), 10u) << "a second pass appends the rows again";
}

TEST(StatusRow, SumsByPeriodAndKind) {
  // Interest is 1.00 in each row, so the sums checked below differ through the principal and the
  // relief alone.
  const auto paid = [](QDate date, int tps, const char* capital, const char* relief = "0") {
    Row r = row(date, tps, "1.00", "0", relief);
    r.pcapital = d(capital);
    return r;
  };
  // Dated the day before the year starts; credit and intr of the status row come from here.
  Row yearEnd = paid(QDate(2010, 9, 30), 6, "0");
  yearEnd.credit = d("700.00");
  yearEnd.binterest = d("70.00");
  // Stands last in the list, although the row of 1 April before it has a later date; bcapital and
  // acapital come from this row.
  Row second = paid(QDate(2011, 3, 31), 9, "0");
  second.bcapital = d("9000.00");
  second.a_capital = d("12.00");
  const std::vector<Row> ledger{
      yearEnd,
      paid(QDate(2010, 11, 1), 4, "100.00"),       // in the year, before the period
      paid(QDate(2011, 1, 15), 4, "200.00"),       // in the period
      paid(QDate(2011, 1, 20), 3, "40.00"),        // a due without relief: only the t sums
      paid(QDate(2011, 1, 25), 3, "8.00", "3.00"), // a due with relief counts everywhere
      paid(QDate(2011, 4, 1), 4, "1000.00"),       // after the period end: in no sum
      second,
  };
  const calculator::StatusPeriod period{QDate(2010, 10, 1), QDate(2011, 1, 1), QDate(2011, 3, 31),
                                        QDate(2011, 3, 31), QDate(2011, 3, 31)};
  std::vector<calculator::StatusRow> target;
  calculator::appendStatusRow(target, ledger, period, "R1", QDate(2011, 4, 2), {});
  ASSERT_EQ(target.size(), 1u);
  const auto& s = target[0];
  EXPECT_EQ(s.credit, d("700.00"));
  EXPECT_EQ(s.intr, d("70.00"));
  EXPECT_EQ(s.bcapital, d("9000.00"));
  EXPECT_EQ(s.acapital, d("12.00"));
  // In the period: 200.00 + 8.00. The due of 40.00 has no relief and stays out.
  EXPECT_EQ(s.rcapital, d("208.00"));
  // From the start of the year: the same 208.00 and the 100.00 of November.
  EXPECT_EQ(s.scapital, d("308.00"));
  // The t sum also takes the due without relief: 308.00 + 40.00.
  EXPECT_EQ(s.tcapital, d("348.00"));

  // Without the year end before the year start, and with a status date after the list.
  const calculator::StatusPeriod later{QDate(2011, 10, 1), QDate(2011, 10, 1), QDate(2011, 12, 31),
                                       QDate(2012, 1, 5), QDate(2011, 12, 31)};
  // Appends to the same target, so the first status row stays at index 0 and the new one is at 1.
  calculator::appendStatusRow(target, ledger, later, "R2", QDate(2012, 1, 6), {});
  EXPECT_EQ(target[1].credit, Decimal());
  EXPECT_EQ(target[1].intr, Decimal());
  EXPECT_EQ(target[1].acapital, Decimal());
  // The balance of principal is still that of the last row, while acapital has fallen to 0 along
  // with the year-end values.
  EXPECT_EQ(target[1].bcapital, d("9000.00"));
}

TEST(ReceiptRows, CarryTheReceiptColumnsOfEveryReceiptKindRow) {
  Row in = row(QDate(2010, 11, 1), 4, "20.00", "5.00");
  in.rcpno = QString::fromUtf8("ปน.ศาล");
  in.payment = d("-120.00");
  in.pcapital = d("100.00");
  in.pcharge = d("3.00");
  in.bcapital = d("900.00");
  in.a_capital = d("1.50");
  in.a_charge = d("0.25");
  Row receipt = row(QDate(2010, 12, 1), 4, "0");
  receipt.rcpno = QStringLiteral("2553/0000001");
  receipt.payment = d("50.00");
  // The due in the middle gives no output row, so the second receipt is found at index 1.
  const std::vector<Row> ledger{in, row(QDate(2010, 11, 15), 3, "0"), receipt};
  const auto out = calculator::receiptRows(ledger);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].ps_rcpno, QString::fromUtf8("ปน.ศาล"));
  EXPECT_EQ(out[0].ri_001, Decimal());
  // A negative payment goes to ri_002 with its sign turned and leaves ri_001 at 0; the positive
  // one of the second receipt does the opposite.
  EXPECT_EQ(out[0].ri_002, d("120.00"));
  // Principal, interest and charge together: 100.00 + 20.00 + 3.00.
  EXPECT_EQ(out[0].ri_014, d("123.00"));
  EXPECT_EQ(out[0].ri_015, d("5.00"));
  EXPECT_EQ(out[0].ri_017, d("900.00"));
  // Matches the third character of the receipt number: the point in this one, and the second 5 of
  // 2553 in the other.
  EXPECT_EQ(out[0].ri_020, QStringLiteral("."));
  // The sum of a_capital and a_charge: 1.50 + 0.25.
  EXPECT_EQ(out[0].ri_021, d("1.75"));
  EXPECT_EQ(out[1].ri_001, d("50.00"));
  EXPECT_EQ(out[1].ri_002, Decimal());
  EXPECT_EQ(out[1].ri_020, QStringLiteral("5"));
}

TEST(EndPosition, StandsOnTheFirstSettledLetteredRowAfterTheLastBalance) {
  // Each ledger as (kind, principal balance) rows; the position a run leaves.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> rows;
    // The index of the row, counted from 0; no value stands for the end of the ledger.
    std::optional<std::size_t> want;
  };
  // Kind 5 is the lettered one here. The search steps back from the end while the balance is 0,
  // then goes forward to the first row of that kind. In the second case it goes back to row 1,
  // passes over kind 4 and stops at 2. With a kind 9 at row 2 it goes back no further, so the
  // answer is 3, although row 1 is settled and lettered too.
  const std::vector<Case> cases{
      {"empty", {}, std::nullopt},
      {"a settled lettered row after the last balance", {{2, 100}, {4, 0}, {5, 0}, {6, 0}}, 2},
      {"no lettered row: the end", {{2, 100}, {4, 0}, {6, 0}}, std::nullopt},
      {"still owing: the end", {{2, 100}, {5, 100}, {6, 100}}, std::nullopt},
      {"a numbered row is passed over", {{2, 100}, {1, 0}, {5, 0}}, 2},
      {"stops stepping back on the second calculation date", {{2, 100}, {5, 0}, {9, 0}, {5, 0}}, 3},
      {"all settled from the first row", {{5, 0}, {6, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Row> ledger;
    for (const auto& [kind, balance] : c.rows) {
      // The rows share one date, so the outcome rests on their order, kind and balance.
      Row r = row(QDate(2010, 1, 1), kind, "0");
      r.bcapital = Decimal(balance);
      ledger.push_back(r);
    }
    EXPECT_EQ(calculator::endPosition(ledger), c.want);
  }
}

} // namespace
