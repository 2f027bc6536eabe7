/*
 * Checks how bank::YearEndSet brings contracts and receipts into line with a year ledger read from
 * a table file. A test stores loan_rec and loan_rcp rows, writes wexas_y.dbf into dataFolder(),
 * and passes what readYearLedger() makes of it to the steps of the set. Changes to contracts show
 * in loan_rec at once, while changed and added receipts stay pending in the set until save(). The
 * steps therefore depend on their order: balances come before corrections, and the principal
 * repaid counts stored receipts.
 */
#include "bank/year_end_corrections.h"
#include "bank_fixture.h"

namespace {

// A fixed date in October 2012, a fiscal year later than the receipts of June 2011, so a
// correction dated by the run would differ from one dated by its receipt.
const QDate Today(2012, 10, 5);

} // namespace

class YearEndCorrections : public BankFixture {
protected:
  struct LedgerRow {
    const char* mindex;
    const char* rcpno;
    const char* payment;
    const char* pcapital;
    const char* pinterest;
    const char* pint0;
    const char* dcapital;
    const char* pint1 = nullptr; // the row's own pint_1, written only when the ledger has that field
  };
  // Writes the ledger in one of two shapes, with or without a pint_1 field, since the split of an
  // interest payment is worked out differently for each. pcharge, dinterest and dcharge exist as
  // fields but get no value.
  void writeYearLedger(const QList<LedgerRow>& rows, bool withRowSplit = false) {
    QList<data::Field> fields{data::text(QStringLiteral("mid"), 1), data::text(QStringLiteral("rcpno"), 30),
                              data::text(QStringLiteral("mindex"), 21)};
    for (const char* f : {"payment", "pcapital", "pinterest", "pint_0", "pcharge", "dcapital", "dinterest", "dcharge"})
      fields << data::number(QString::fromLatin1(f), 12, 2);
    if (withRowSplit)
      fields << data::number(QStringLiteral("pint_1"), 12, 2);
    const data::TableSchema schema{QStringLiteral("wexas_y"), fields, {}};
    QList<data::Record> records;
    for (const LedgerRow& l : rows) {
      data::Record r(schema);
      r.setValue(QStringLiteral("mid"), QStringLiteral("9"));
      r.setValue(QStringLiteral("rcpno"), QString::fromUtf8(l.rcpno));
      r.setValue(QStringLiteral("mindex"), QString::fromLatin1(l.mindex));
      r.setValue(QStringLiteral("payment"), amount(l.payment));
      r.setValue(QStringLiteral("pcapital"), amount(l.pcapital));
      r.setValue(QStringLiteral("pinterest"), amount(l.pinterest));
      r.setValue(QStringLiteral("pint_0"), amount(l.pint0));
      r.setValue(QStringLiteral("dcapital"), amount(l.dcapital));
      // pint1 is read under this condition alone, so rows of a ledger without the field may leave
      // it null.
      if (withRowSplit)
        r.setValue(QStringLiteral("pint_1"), amount(l.pint1));
      records << r;
    }
    platform::tablefile::write(QDir(dataFolder()).filePath(QStringLiteral("wexas_y.dbf")), schema, records);
  }
};

TEST_F(YearEndCorrections, TheLedgerGivesBalancesSplitsAndCorrectionRowsOfTheirOwnNumber) {
  store("loan_rec", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"dcapital", amount("100.00")}});
  store("loan_rec", {{"rid", QStringLiteral("R2")}, {"mindex", QStringLiteral("M2")}, {"dcapital", amount("1.00")}});
  store("loan_rcp", {{"rid", QStringLiteral("DEMO05406/00001")}, {"mindex", QStringLiteral("M1")},
                     {"rcpno", QStringLiteral("2554/0000001")}, {"date", QDate(2011, 6, 15)}, {"item", 3},
                     {"pcapital", amount("10.00")}});
  store("loan_rcp", {{"rid", QStringLiteral("DEMO05406/00002")}, {"mindex", QStringLiteral("M2")},
                     {"rcpno", QStringLiteral("2554/0000001")}, {"date", QDate(2011, 6, 1)}});
  // The first row carries the month-end text in place of a receipt number and supplies M1's
  // balance; the second has a receipt number and counts as a payment.
  writeYearLedger({{"M1", "ประมวลผลสิ้นเดือน", "0", "0", "0", "0", "0.37"},
                   {"M1", "2554/0000001", "900.00", "100.00", "800.00", "500.00", "0"}});
  const bank::YearLedger ledger = bank::readYearLedger(dataFolder());
  ASSERT_EQ(ledger.monthEnds.size(), 1);
  ASSERT_EQ(ledger.payments.size(), 1);

  bank::YearEndSet set(*db, QStringLiteral("DEMO"));
  EXPECT_EQ(set.takeMonthEndBalances(ledger), 1);
  EXPECT_EQ(rows("loan_rec")[0].decimal(QStringLiteral("dcapital")), baht("0.37"));
  // Receipts are matched by number alone: the ledger row belongs to M1, yet M2's receipt of the
  // same number is changed too.
  EXPECT_EQ(set.takePaymentSplits(ledger), 2) << "both receipts of the number";
  // Without a pint_1 field the carried part is pint_0, so 800.00 of interest less 500.00 leaves
  // 300.00.
  EXPECT_EQ(set.receipts().row(1).decimal(QStringLiteral("pint_2")), baht("300.00"));
  // Relies on the balance taken above: M1 was stored with 100.00 and has 0.37 only since
  // takeMonthEndBalances().
  EXPECT_EQ(set.addCorrections(Today), 1) << "0.37 is corrected, 1.00 is not";
  EXPECT_EQ(set.addCorrections(Today), 0) << "one correction a contract";
  EXPECT_EQ(rows("loan_rec")[0].dateTime(QStringLiteral("date_e")).date(), Today);

  set.takePrincipalRepaid();
  // The stored receipt still has its 10.00, although the pending one already has 100.00 and a
  // correction of 0.37 waits beside it.
  EXPECT_EQ(rows("loan_rec")[0].decimal(QStringLiteral("rpay")), baht("10.00")) << "pending rows do not count";
  set.save({}, Today);
  const QList<data::Record> stored = rows("loan_rcp");
  ASSERT_EQ(stored.size(), 3);
  const data::Record& correction = stored[2];
  EXPECT_EQ(correction.text(QStringLiteral("rcpno")), QStringLiteral("ปป ปรับปรุงรายการ"));
  // The correction takes the date of M1's receipt and the item after it, 3 + 1 = 4.
  EXPECT_EQ(correction.date(QStringLiteral("date")), QDate(2011, 6, 15));
  EXPECT_EQ(correction.decimal(QStringLiteral("pay")), baht("0.37"));
  EXPECT_EQ(correction.integer(QStringLiteral("item")), 4);
  // The rid follows the run, not the receipt: 5510 is October 2555, the Buddhist year of 2012,
  // where the receipts of June 2554 have 5406.
  EXPECT_EQ(correction.text(QStringLiteral("rid")), QStringLiteral("DEMO15510/00001"));
  EXPECT_EQ(stored[0].decimal(QStringLiteral("pcapital")), baht("100.00"));
  set.takePrincipalRepaid();
  // After the save both receipts of M1 count: 100.00 from the ledger and 0.37 from the correction.
  EXPECT_EQ(rows("loan_rec")[0].decimal(QStringLiteral("rpay")), baht("100.37"));
  EXPECT_EQ(rows("loan_rec")[0].decimal(QStringLiteral("dcapital")), baht("0.37")) << "the step leaves dcapital";
}

// The ledger's own pint_1 is the carried part a payment settled, but an
// interest paid of 0 or below gives the receipt 0 and 0, whatever the row
// carries.
TEST_F(YearEndCorrections, PaymentSplitsTakeTheRowsCarriedPartAndNothingOfAnInterestOfZeroOrBelow) {
  struct Case {
    const char* rcpno;
    const char* pinterest;
    const char* rowPint1;
    const char* pint1;
    const char* pint2;
  } const cases[] = {
      {"2554/0000001", "0.00", "0.00", "0.00", "0.00"},
      {"2554/0000002", "-50.00", "-50.00", "0.00", "0.00"},
      {"2554/0000003", "-50.00", "0.00", "0.00", "0.00"},
      {"2554/0000004", "130.00", "100.00", "100.00", "30.00"},
  };
  QList<LedgerRow> ledgerRows;
  int n = 0;
  for (const Case& c : cases) {
    // Both parts start at 9.99, so a receipt the step passed over could not be mistaken for one
    // set to 0. The numbers differ, which ties each ledger row to a single receipt.
    store("loan_rcp", {{"rid", QStringLiteral("DEMO05406/%1").arg(++n, 5, 10, QLatin1Char('0'))},
                       {"mindex", QStringLiteral("M1")}, {"rcpno", QString::fromLatin1(c.rcpno)},
                       {"pint_1", amount("9.99")}, {"pint_2", amount("9.99")}});
    // pint_0 is 0 throughout, so the 100.00 expected in the last case can come only from the row's
    // own pint_1, and 130.00 - 100.00 leaves 30.00.
    ledgerRows << LedgerRow{"M1", c.rcpno, "200.00", "70.00", c.pinterest, "0", "0", c.rowPint1};
  }
  writeYearLedger(ledgerRows, true);
  bank::YearEndSet set(*db, QStringLiteral("DEMO"));
  // Receipts whose parts become 0 and 0 count as taken as well.
  ASSERT_EQ(set.takePaymentSplits(bank::readYearLedger(dataFolder())), 4);
  set.save({}, Today);
  const QList<data::Record> stored = rows("loan_rcp");
  ASSERT_EQ(stored.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(stored[i].decimal(QStringLiteral("pint_1")), baht(cases[i].pint1)) << cases[i].rcpno;
    EXPECT_EQ(stored[i].decimal(QStringLiteral("pint_2")), baht(cases[i].pint2)) << cases[i].rcpno;
  }
}
