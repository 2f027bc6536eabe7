// The debt-status summaries from the fund's ledger table: per contract, the
// counted rows with the two court-case rules, the office and borrowing-type
// summaries, the check lists and the month-processing rows.

#include "plans/debt_status.h"

#include "platform/file_error.h"
#include "report_fixture.h"

using namespace reportfixture;
using plans::CourtRule;
using plans::DebtStatus;

namespace {

// The receipt text that marks a processing-date row. The tests also expect it to be recognised
// with a year behind it (contract C), and the month-end wording of contract Q counts as well.
const QString Marker = QStringLiteral("ประมวลผลสิ้นงวด");

// Builds one ledger row. Amounts can be written as plain text, because the schema decides which of
// them become Decimal.
Values row(const char* mindex, const char* mid, const QDate& date, Values v = {}) {
  v.insert(QStringLiteral("mindex"), QString::fromLatin1(mindex));
  v.insert(QStringLiteral("mid"), QString::fromLatin1(mid));
  v.insert(QStringLiteral("date"), date);
  static const data::TableSchema fields = plans::ledgerFields();
  // The three standard columns are already in the map, so they are looked up too. Each key must be
  // a field of the ledger schema, as its entry is used without a check.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (fields.field(it.key())->type == data::FieldType::Decimal)
      it.value() = QVariant::fromValue(Decimal::fromString(it.value().toString()));
  return v;
}
QVariant at(const data::ResultTable& t, int r, const char* column) { return t.value(r, QString::fromLatin1(column)); }

// The twelve figures of a summary or counted row, counts and amounts alternating.
QString figures(const data::ResultTable& t, int r) {
  QStringList out;
  for (const char* c : {"ud1", "principle", "ud2", "paid", "ud3", "balance", "ud4", "unpaid", "ud5", "balance1", "ud6",
                        "balance2"}) {
    // Null prints as a dash to keep a missing figure apart from 0. Normalizing drops trailing
    // zeros, so 99000.00 and 99000 give the same text.
    const QVariant v = at(t, r, c);
    out << (v.isNull() ? QStringLiteral("-")
            : v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().normalized().toString()
                                                              : v.toString());
  }
  return out.join(QLatin1Char(' '));
}

// Returns the first row with the key, or -1 when there is none; one test uses the -1 to show that
// a cancelled contract is left out.
int rowOf(const data::ResultTable& t, const char* mindex) {
  for (int r = 0; r < t.rows.size(); ++r)
    if (at(t, r, "mindex").toString() == QString::fromLatin1(mindex))
      return r;
  return -1;
}

// Office 1234: an ordinary contract O with an adjustment document, a court
// case C whose payment row follows its processing-date row, a contract N
// without ledger rows and a court case P without a processing-date row;
// office 5678: Q paid ahead and R whose arrears exceed its balance.
class DebtStatusTest : public ReportTest {
protected:
  void SetUp() override {
    ReportTest::SetUp();
    // Only office 1234 gets a province row, so that 5678 can show what a summary does without one.
    store(QStringLiteral("province"), {{"pvscode", "1234"}, {"pv_name", u("ชัยนาท")}, {"pv_region", u("กลาง")}});
    // Code 08 is what makes C and P court cases. N has an empty typeplan, which later has to form
    // a borrowing type of its own.
    const struct {
      const char* key;
      const char* code;
      const char* typeplan;
      const char* principle;
    } contracts[] = {{"1234-O", "01", "01", "100000"}, {"1234-C", "08", "01", "50000"}, {"1234-N", "01", "", "40000"},
                     {"1234-P", "08", "02", "20000"},  {"5678-Q", "01", "02", "30000"}, {"5678-R", "01", "01", "10000"}};
    for (const auto& c : contracts)
      contract(QString::fromLatin1(c.key), {{"code", c.code}, {"typeplan", c.typeplan}, {"principle", money(c.principle)},
                                            {"projcode", "10001"}, {"rentno", QString::fromLatin1(c.key).mid(5)},
                                            {"name", u("นาย ทดสอบ")}});
    // Due dates come from these rows, whereas the arrears come from the payrec amounts in the
    // ledger; P, Q and R have arrears or an advance without any instalment here.
    instalment("1234-O", "O", QDate(2011, 1, 15), "20000");
    instalment("1234-O", "O", QDate(2012, 1, 15), "20000");
    instalment("1234-O", "O", QDate(2013, 1, 15), "0");
    instalment("1234-C", "C", QDate(2011, 1, 15), "30000");

    // The second argument tells the kinds of row apart: 0 lends the principal, 7 brings an amount
    // due in payrec, 3 is the adjustment document, and 9 is either a payment or a processing-date
    // row. Order matters, since some summaries take the last row of a contract. Key 9999-X belongs
    // to no contract.
    ledger = {
        row("1234-O", "0", QDate(2010, 1, 15), {{"principle", "100000"}}),
        row("1234-O", "7", QDate(2011, 1, 15), {{"payrec", "20000"}}),
        row("1234-O", "9", QDate(2011, 2, 1), {{"rcpno", "R001"}, {"pcapital", "15000"}, {"pinterest", "3000"},
                                               {"dcapital", "85000"}}),
        row("1234-O", "7", QDate(2012, 1, 15), {{"payrec", "20000"}}),
        row("1234-O", "3", QDate(2012, 6, 1), {{"rcpno", u("ปป001")}, {"pcapital", "1000"}, {"c_capital", "1000"}}),
        row("1234-O", "9", QDate(2012, 9, 30), {{"rcpno", Marker}, {"dcapital", "84000"}, {"dinterest", "2500"},
                                                {"pdate00", QDate(2011, 1, 15)}, {"credit", "24000"},
                                                {"bcapital", "84000"}}),
        row("1234-C", "0", QDate(2010, 1, 15), {{"principle", "50000"}}),
        row("1234-C", "7", QDate(2011, 1, 15), {{"payrec", "30000"}}),
        row("1234-C", "9", QDate(2012, 9, 30), {{"rcpno", Marker + QStringLiteral(" 2555")}, {"dcapital", "45000"}}),
        row("1234-C", "9", QDate(2012, 9, 30), {{"rcpno", "R777"}, {"pcapital", "5000"}, {"dcapital", "40000"},
                                                {"credit", "-1000"}}),
        row("1234-P", "0", QDate(2010, 1, 15), {{"principle", "20000"}}),
        row("1234-P", "7", QDate(2011, 1, 15), {{"payrec", "10000"}}),
        row("5678-Q", "0", QDate(2010, 1, 15), {{"principle", "30000"}}),
        row("5678-Q", "7", QDate(2011, 1, 15), {{"payrec", "5000"}}),
        row("5678-Q", "9", QDate(2011, 1, 20), {{"rcpno", "R100"}, {"pcapital", "8000"}}),
        row("5678-Q", "9", QDate(2012, 9, 30), {{"rcpno", u("ประมวลผลสิ้นเดือน")}, {"dcapital", "22000"}}),
        row("5678-R", "0", QDate(2010, 1, 15), {{"principle", "10000"}}),
        row("5678-R", "7", QDate(2011, 1, 15), {{"payrec", "9000"}}),
        row("5678-R", "9", QDate(2012, 9, 30), {{"rcpno", Marker}, {"dcapital", "6000"},
                                                {"pdate00", QDate(2009, 11, 1)}}),
        row("9999-X", "0", QDate(2010, 1, 15), {{"principle", "777"}}),
    };
    // The rows pass through a real table file, so each test also exercises readLedger.
    rows = plans::readLedger(writeLedger(QStringLiteral("wexas_y.dbf"), ledger));
  }

  // Kept beside the parsed rows so that a test can append to it, write the file again and read it
  // anew.
  QList<Values> ledger;
  QList<plans::LedgerRow> rows;
};

TEST_F(DebtStatusTest, PerContractFiguresComeFromTheLedgerSumsAndTheProcessingDateRow) {
  ASSERT_EQ(rows.size(), ledger.size());
  const DebtStatus status(*db, rows);
  const data::ResultTable balances = status.balanceRows();
  // One row per contract: N is included although it has no ledger rows, and 9999-X is left out
  // because no contract has that key.
  ASSERT_EQ(balances.rows.size(), 6);
  EXPECT_EQ(balances.columns.size(), 34);

  const int o = rowOf(balances, "1234-O");
  EXPECT_EQ(at(balances, o, "rcpno").toString(), Marker);
  EXPECT_EQ(data::asDecimal(at(balances, o, "principle0")), d("100000"));
  EXPECT_EQ(data::asDecimal(at(balances, o, "c_capital")), d("1000"));
  // O was lent 100000, and its document cleared 1000, which leaves 99000. Repaid principal is
  // 15000 + 1000 = 16000, and taking off the same 1000 gives 15000. Both sides drop by 1000, so
  // the difference still equals the balance of 84000.
  EXPECT_EQ(data::asDecimal(at(balances, o, "principle")), d("99000")) << "cleared principal leaves the lent principal";
  EXPECT_EQ(data::asDecimal(at(balances, o, "paid")), d("15000")) << "and the principal repaid";
  // Arrears are the amounts due less all principal repaid, the cleared part included: 40000 -
  // 16000 = 24000.
  EXPECT_EQ(data::asDecimal(at(balances, o, "unpaid")), d("24000")) << "but not the arrears";
  EXPECT_EQ(data::asDecimal(at(balances, o, "balance")), d("84000")) << "the processing-date row, not the payment row";
  EXPECT_EQ(data::asDecimal(at(balances, o, "dinterest")), d("2500"));
  EXPECT_EQ(data::asDecimal(at(balances, o, "int")), d("3000"));
  // Principal and interest together, with the cleared 1000 still in: 16000 + 3000.
  EXPECT_EQ(data::asDecimal(at(balances, o, "mpay")), d("19000"));
  EXPECT_EQ(at(balances, o, "speriod").toLongLong(), 1);
  EXPECT_EQ(at(balances, o, "duedate_st").toDate(), QDate(2011, 1, 15));
  EXPECT_EQ(at(balances, o, "duedate_fn").toDate(), QDate(2012, 1, 15)) << "an instalment of 0 is no instalment";

  const int c = rowOf(balances, "1234-C");
  EXPECT_EQ(data::asDecimal(at(balances, c, "balance")), d("45000")) << "a later payment row is no processing-date row";
  EXPECT_TRUE(at(balances, c, "duedate_fn").isNull());
  EXPECT_EQ(data::asDecimal(at(balances, c, "dueamount")), d("0"));

  const int n = rowOf(balances, "1234-N");
  // Without ledger rows these figures stay null rather than 0, while the repaid principal checked
  // below does come out as 0.
  for (const char* empty : {"rcpno", "principle", "balance", "speriod", "duedate_st"})
    EXPECT_TRUE(at(balances, n, empty).isNull()) << empty;
  EXPECT_EQ(data::asDecimal(at(balances, n, "paid")), d("0"));

  // P was lent 20000 and repaid nothing, yet its balance is not derived from that: without a
  // processing-date row it stays null.
  EXPECT_TRUE(at(balances, rowOf(balances, "1234-P"), "balance").isNull());
  const int q = rowOf(balances, "5678-Q");
  // Q repaid 8000 with only 5000 due. The surplus of 3000 becomes the advance, and the arrears
  // stop at 0 instead of going negative.
  EXPECT_EQ(data::asDecimal(at(balances, q, "advance")), d("3000"));
  EXPECT_EQ(data::asDecimal(at(balances, q, "unpaid")), d("0"));
  // The calendar years of R's pdate00 and its processing date, 2009 and 2012, lie 3 apart, so the
  // expected 2 rules out a plain subtraction of years.
  EXPECT_EQ(at(balances, rowOf(balances, "5678-R"), "speriod").toLongLong(), 2);
}

TEST_F(DebtStatusTest, CourtCasesCountTheirArrearsByTheRuleOfTheButton) {
  const DebtStatus status(*db, rows);
  // Each text lists the figures in the order of figures(). Both rules agree except for court
  // cases. For C the last pair holds the arrears of 25000 under Summary but the whole balance of
  // 45000 under Check. For P, which has no balance, Summary shows no arrears, while Check shows
  // the 10000 due. The first count is 1 even for N, whose principal is null.
  const struct {
    const char* mindex;
    const char* summary;
    const char* check;
  } cases[] = {
      {"1234-O", "1 99000 1 15000 1 84000 1 24000 1 60000 0 0", "1 99000 1 15000 1 84000 1 24000 1 60000 0 0"},
      {"1234-C", "1 50000 1 5000 1 45000 1 25000 1 20000 1 25000", "1 50000 1 5000 1 45000 1 25000 1 20000 1 45000"},
      {"1234-N", "1 - 0 0 0 - 0 0 0 0 0 0", "1 - 0 0 0 - 0 0 0 0 0 0"},
      {"1234-P", "1 20000 0 0 0 - 0 0 0 0 0 0", "1 20000 0 0 0 - 1 10000 0 0 0 -"},
      {"5678-Q", "1 30000 1 8000 1 22000 0 0 1 22000 0 0", "1 30000 1 8000 1 22000 0 0 1 22000 0 0"},
      {"5678-R", "1 10000 0 0 1 6000 1 9000 0 0 0 0", "1 10000 0 0 1 6000 1 9000 0 0 0 0"},
  };
  // The flags after the rule add columns: the second typeplan, the third rentdate and dinterest.
  // Neither is needed here.
  const data::ResultTable summary = status.countedRows({CourtRule::Summary, false, false});
  const data::ResultTable check = status.countedRows({CourtRule::Check, false, false});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mindex);
    EXPECT_EQ(figures(summary, rowOf(summary, c.mindex)), QString::fromLatin1(c.summary));
    EXPECT_EQ(figures(check, rowOf(check, c.mindex)), QString::fromLatin1(c.check));
  }

  // The check lists: cleared principal, then the rows that do not add up.
  EXPECT_EQ(plans::aboveZero(status.balanceRows(), "c_capital").rows.size(), 1);
  // No ledger row sets j_capital, so nothing lies above zero.
  EXPECT_TRUE(plans::aboveZero(status.balanceRows(), "j_capital").rows.isEmpty());
  // Lists the rows where principal less repaid is not the balance. R has 10000 - 0 against 6000. N
  // and P have a null balance and are not listed, so a missing figure does not count as a
  // difference.
  const data::ResultTable unbalanced = plans::differing(check, "principle", "paid", "balance", {});
  ASSERT_EQ(unbalanced.rows.size(), 1);
  EXPECT_EQ(at(unbalanced, 0, "mindex").toString(), QStringLiteral("5678-R"));
  // Here the balance is held against arrears plus the part not yet due. That part cannot go below
  // 0, so R compares 6000 with 9000 + 0; O matches with 84000 = 24000 + 60000.
  const data::ResultTable unsplit = plans::differing(check, "balance", {}, "unpaid", "balance1");
  ASSERT_EQ(unsplit.rows.size(), 1);
  EXPECT_EQ(at(unsplit, 0, "mindex").toString(), QStringLiteral("5678-R")) << "its arrears exceed its balance";
}

TEST_F(DebtStatusTest, OfficeRowsSumTheirContractsAndTheTotalsSumTheOffices) {
  const DebtStatus status(*db, rows);
  const data::ResultTable offices =
      plans::officeSummary(*db, status.countedRows({CourtRule::Summary, false, false}), QDate(2013, 9, 30));
  ASSERT_EQ(offices.rows.size(), 2);
  EXPECT_EQ(offices.columns.mid(0, 7),
            (QStringList{"pmindex", "pv_code", "pv_name", "zone", "projcode", "projname", "code"}));
  EXPECT_EQ(at(offices, 0, "pmindex").toString(), QStringLiteral("20141234"));
  EXPECT_EQ(at(offices, 0, "pv_name").toString(), u("ชัยนาท"));
  EXPECT_EQ(at(offices, 0, "zone").toString(), u("กลาง"));
  EXPECT_EQ(at(offices, 0, "code").toString(), QStringLiteral("08")) << "of the office's last contract, P";
  // Sums of O, C, N and P, where null adds nothing: principal 99000 + 50000 + 20000, balance 84000
  // + 45000, arrears 24000 + 25000. The counts add up the same way, so N still counts among the
  // four contracts.
  EXPECT_EQ(figures(offices, 0), QStringLiteral("4 169000 2 20000 2 129000 2 49000 2 80000 1 25000"));
  EXPECT_TRUE(at(offices, 1, "pv_name").isNull()) << "an office without a province row";
  EXPECT_EQ(figures(offices, 1), QStringLiteral("2 40000 1 8000 2 28000 1 9000 1 22000 0 0"));

  // Totals carry the column name with an m in front and add up the office rows, for example 169000
  // + 40000 = 209000.
  const QVariantMap totals = plans::summaryTotals(offices);
  EXPECT_EQ(totals.value("mud1").toLongLong(), 6);
  EXPECT_EQ(totals.value("mud6").toLongLong(), 1);
  EXPECT_EQ(totals.value("mprinciple").value<Decimal>(), d("209000"));
  EXPECT_EQ(totals.value("munpaid").value<Decimal>(), d("58000"));
  EXPECT_EQ(totals.value("mbalance1").value<Decimal>(), d("102000"));
  EXPECT_EQ(totals.value("mbalance2").value<Decimal>(), d("25000"));

  // The year in the key is the stop date's calendar year plus one in March, September and October
  // alike, so no fiscal-year boundary plays a part. The trailing blank of the office code is
  // trimmed.
  for (const QDate& stop : {QDate(2013, 3, 15), QDate(2013, 9, 30), QDate(2013, 10, 1)})
    EXPECT_EQ(plans::pmindex(stop, "1234 "), QStringLiteral("20141234")) << stop.toString().toStdString();
}

TEST_F(DebtStatusTest, BorrowingTypesAddTheirContractsOfEveryOffice) {
  const DebtStatus status(*db, rows);
  const data::ResultTable counted = status.countedRows({CourtRule::Summary, true, false});
  EXPECT_EQ(counted.columns.indexOf("typeplan"), counted.columns.indexOf("pv_code") + 1);
  const data::ResultTable types = plans::borrowingTypeSummary(*db, counted, QDate(2013, 9, 30));
  // The types are empty (N), 01 (O, C and R) and 02 (P and Q), each across both offices.
  ASSERT_EQ(types.rows.size(), 3);
  EXPECT_EQ(at(types, 0, "typeplan").toString(), QString()) << "an empty type sorts first";
  // N's null principal and balance turn into 0 once summed; only its count remains.
  EXPECT_EQ(figures(types, 0), QStringLiteral("1 0 0 0 0 0 0 0 0 0 0 0"));
  EXPECT_EQ(figures(types, 1), QStringLiteral("3 159000 2 20000 3 135000 3 58000 2 80000 1 25000"));
  EXPECT_EQ(at(types, 1, "pmindex").toString(), QStringLiteral("20145678")) << "the office of the type's last row";
  EXPECT_EQ(figures(types, 2), QStringLiteral("2 50000 1 8000 1 22000 0 0 1 22000 0 0"));

  const data::ResultTable sheet = plans::borrowingTypeExport(*db, counted);
  // One row per pair of office and type: 1234 with the empty type, 01 and 02, and 5678 with 01 and
  // 02. The second row holds O and C, hence the credit of 84000 + 45000 = 129000.
  ASSERT_EQ(sheet.rows.size(), 5);
  EXPECT_EQ(at(sheet, 0, "type").toString(), u("สถาบันเกษตรกร"));
  EXPECT_EQ(at(sheet, 1, "type").toString(), u("รายบุคคล"));
  EXPECT_EQ(at(sheet, 1, "pv_name").toString(), u("ชัยนาท"));
  EXPECT_EQ(data::asDecimal(at(sheet, 1, "credit")), d("129000"));
  EXPECT_EQ(at(sheet, 1, "ud4").toLongLong(), 1) << "arrears other than the court case's";
  EXPECT_EQ(data::asDecimal(at(sheet, 1, "balance3")), d("24000"));
}

TEST_F(DebtStatusTest, TheOlderCheckListsCompareTheLedgersArrearsWithThePlainSums) {
  // A cancelled contract takes no part, however its figures differ.
  contract("1234-T", {{"code", "01"}, {"trnf_flag", true}, {"rentno", "T"}});
  // With 5000 due, nothing repaid and no credit, this contract would land on the first check list
  // just as P does. Its absence there shows that the cancelled flag keeps it out.
  ledger << row("1234-T", "0", QDate(2010, 1, 15), {{"principle", "5000"}})
         << row("1234-T", "7", QDate(2011, 1, 15), {{"payrec", "5000"}});
  // The rows read in SetUp do not know the new contract, so the file is written again and read
  // afresh.
  const DebtStatus status(*db, plans::readLedger(writeLedger(QStringLiteral("wexas_y.dbf"), ledger)));

  const data::ResultTable checks = status.checkRows();
  ASSERT_EQ(checks.rows.size(), 6);
  EXPECT_EQ(checks.columns.size(), 35);
  const int o = rowOf(checks, "1234-O");
  EXPECT_EQ(data::asDecimal(at(checks, o, "principle")), d("100000")) << "the lent sum";
  // These rows use the plain sums: 15000 + 1000 repaid, without taking off the cleared 1000 as
  // balanceRows does.
  EXPECT_EQ(data::asDecimal(at(checks, o, "paid")), d("16000")) << "the cleared principal stays in";
  EXPECT_EQ(data::asDecimal(at(checks, o, "tpayrec")), d("40000"));
  EXPECT_EQ(data::asDecimal(at(checks, o, "bcapital")), d("84000"));
  const int c = rowOf(checks, "1234-C");
  // The credit of C's last row is -1000. A negative credit shows as 0 here and appears as a
  // positive advance1 instead.
  EXPECT_EQ(data::asDecimal(at(checks, c, "credit")), d("0"));
  EXPECT_EQ(data::asDecimal(at(checks, c, "advance1")), d("1000"));
  EXPECT_TRUE(at(checks, rowOf(checks, "1234-N"), "credit").isNull());

  // Each name states the comparison, with # for "differs from". On the first list C has arrears of
  // 25000 against a credit of 0, while O matches with 24000 on both sides. On the second, C has no
  // advance against 1000, and Q has 3000 against none.
  const QList<plans::CheckList> lists = plans::outstandingDebtChecks(status);
  ASSERT_EQ(lists.size(), 4);
  const struct {
    const char* name;
    QStringList keys;
  } expected[] = {{"หนี้ค้างสศกunpaid#credit", {"1234-C", "1234-P", "5678-R"}},
                  {"หนี้ค้างสศกadvance#advance1", {"1234-C", "5678-Q"}},
                  {"หนี้ค้างสศก(principle-paid#balance)", {"5678-R"}},
                  {"หนี้ค้างสศกbalance#unpaid+balance1", {"5678-R"}}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(lists[i].name, u(expected[i].name));
    QStringList keys;
    for (int r = 0; r < lists[i].rows.rows.size(); ++r)
      keys << at(lists[i].rows, r, "mindex").toString();
    EXPECT_EQ(keys, expected[i].keys);
  }

  // Court cases stand apart in the counted check rows: only their balance counts, in ud6.
  const data::ResultTable counted = status.countedRows({CourtRule::Apart, false, false, true});
  EXPECT_EQ(figures(counted, rowOf(counted, "1234-C")), QStringLiteral("0 0 0 0 0 0 0 0 0 0 1 45000"));
  // The fourth flag counts from checkRows, so O shows 100000 and 16000 here, not the 99000 and
  // 15000 counted from balanceRows.
  EXPECT_EQ(figures(counted, rowOf(counted, "1234-O")), QStringLiteral("1 100000 1 16000 1 84000 1 24000 1 60000 0 0"));
  EXPECT_EQ(rowOf(counted, "1234-T"), -1);
}

TEST_F(DebtStatusTest, OlderSummariesTakeTheLastLedgerRowAndSetTheCourtCasesBeside) {
  const plans::OlderSummaryResult byOffice =
      plans::olderSummary(*db, rows, plans::OlderSummary::OfficeAndCode, QDate(2013, 9, 30));
  ASSERT_EQ(byOffice.rows.rows.size(), 2);
  EXPECT_EQ(byOffice.rows.columns.mid(0, 5), (QStringList{"pmindex", "pv_code", "pv_name", "zone", "code"}));
  EXPECT_EQ(at(byOffice.rows, 0, "pmindex").toString(), QStringLiteral("20141234"));
  EXPECT_EQ(at(byOffice.rows, 0, "code").toString(), QStringLiteral("01")) << "a court case is coded 01";
  // N has no ledger rows; C's remaining principal is that of its last row; only O's credit is arrears.
  EXPECT_EQ(figures(byOffice.rows, 0), QStringLiteral("3 170000 2 21000 2 124000 1 24000 2 100000 1 40000"));
  // R has 9000 due, but its last row carries no credit, so this summary sees no arrears and the
  // whole 22000 + 6000 stands as not yet due.
  EXPECT_EQ(figures(byOffice.rows, 1), QStringLiteral("2 40000 1 8000 2 28000 0 0 2 28000 0 0"));
  EXPECT_EQ(byOffice.totals.value("mud6").toLongLong(), 1);
  EXPECT_EQ(byOffice.totals.value("mbalance1").value<Decimal>(), d("128000"));
  EXPECT_FALSE(byOffice.totals.contains("mku"));

  const plans::OlderSummaryResult byProject =
      plans::olderSummary(*db, rows, plans::OlderSummary::ProjectLent, QDate(2013, 9, 30));
  ASSERT_EQ(byProject.rows.rows.size(), 1) << "the ledger rows carry one (empty) project";
  EXPECT_EQ(byProject.rows.columns.mid(0, 3), (QStringList{"pmindex", "projcode", "projname"}));
  // The five contracts with ledger rows were lent 210000 in all; O's cleared 1000 is already taken
  // off.
  EXPECT_EQ(data::asDecimal(at(byProject.rows, 0, "principle")), d("209000")) << "the lent principal";
  EXPECT_EQ(data::asDecimal(at(byProject.rows, 0, "ccapital")), d("1000"));
  EXPECT_EQ(byProject.totals.value("mccapital").value<Decimal>(), d("1000"));
  // N is missing for want of ledger rows, and 9999-X for want of a contract.
  EXPECT_EQ(byProject.contracts.rows.size(), 5);
  EXPECT_EQ(byProject.flagged.columns.last(), QStringLiteral("bcapu"));
  // Offices come from the ledger here, so an empty ledger gives no rows at all, unlike
  // officeSummary, which starts from the contracts.
  EXPECT_EQ(plans::olderSummary(*db, {}, plans::OlderSummary::Office, QDate(2013, 9, 30)).rows.rows.size(), 0);

  // The third province variant: every ledger key, arrears from the instalments due less the principal repaid.
  const plans::OlderSummaryResult third =
      plans::olderSummary(*db, rows, plans::OlderSummary::ThirdProvince, QDate(2013, 9, 30));
  ASSERT_EQ(third.rows.rows.size(), 3) << "the unknown key makes a row of its own";
  EXPECT_EQ(at(third.rows, 0, "pv_code").toString(), QString());
  // 9999-X has no contract to supply an office, so its code is empty and sorts first. In the row
  // after it, the 75000 not yet due is O's 84000 - 24000 plus C's 40000 - 25000.
  EXPECT_EQ(figures(third.rows, 0), QStringLiteral("1 777 0 0 0 0 0 0 0 0 0 0"));
  // O: due 40,000 less paid 16,000; C: 30,000 less 5,000, its balance of 40,000; P: 10,000 and nothing left.
  EXPECT_EQ(figures(third.rows, 1), QStringLiteral("3 170000 2 21000 2 124000 3 59000 2 75000 1 40000"));
  EXPECT_EQ(third.beforeCourts.rows.size(), 3);
}

TEST_F(DebtStatusTest, TheMonthFileKeepsTheContractsWithABalance) {
  const DebtStatus status(*db, rows);
  const data::ResultTable counted = status.countedRows({CourtRule::Check, false, true});
  EXPECT_EQ(counted.columns.indexOf("rentdate"), counted.columns.indexOf("pv_code") + 1);
  EXPECT_EQ(counted.columns.indexOf("dinterest"), counted.columns.indexOf("principle") + 1);
  const data::ResultTable file = plans::monthFileRows(counted);
  EXPECT_EQ(file.columns, (QStringList{"farmer", "projcode", "projname", "rentno", "rentdate", "principle", "unpaid",
                                       "dinterest", "balance1"}));
  QStringList numbers;
  for (int r = 0; r < file.rows.size(); ++r)
    numbers << at(file, r, "rentno").toString();
  // The balance decides, not the balance1 column that is written: R stays with a balance of 6000
  // although its balance1 is 0. N and P have a null balance and drop out.
  EXPECT_EQ(numbers, (QStringList{"C", "O", "Q", "R"}));
  EXPECT_EQ(plans::monthFilePath("/inst", "1234"), std::optional<QString>("/inst/ssk1234.dbf"));
  // The office code becomes part of the file name, so a code with path characters yields no path
  // at all.
  EXPECT_FALSE(plans::monthFilePath("/inst", "../x"));
}

TEST_F(DebtStatusTest, AMissingLedgerIsEmptyAndOneLackingAFieldIsRefused) {
  // SetUp writes only wexas_y.dbf, so this file does not exist; reading it gives an empty list and
  // no error.
  EXPECT_TRUE(plans::readLedger(QDir(installation.dataFolder()).filePath("wexas_m.dbf")).isEmpty());
  const DebtStatus status(*db, {});
  const data::ResultTable offices =
      plans::officeSummary(*db, status.countedRows({CourtRule::Summary, false, false}), QDate(2013, 9, 30));
  ASSERT_EQ(offices.rows.size(), 2);
  // The contracts are still counted, four for office 1234, but every amount is 0.
  EXPECT_EQ(figures(offices, 0), QStringLiteral("4 0 0 0 0 0 0 0 0 0 0 0"));

  data::TableSchema lacking = plans::ledgerFields();
  lacking.fields.removeIf([](const data::Field& f) { return f.name == QLatin1String("c_capital"); });
  const QString path = QDir(installation.dataFolder()).filePath("wexas_y.dbf");
  // Replaces the ledger from SetUp with one that has no records, so the refusal must come from the
  // field list alone.
  platform::tablefile::write(path, lacking, QList<data::Record>{});
  try {
    (void)plans::readLedger(path);
    // Reached only when readLedger does not throw. The catch is written out because the message
    // must name the missing field.
    ADD_FAILURE() << "a ledger without c_capital was read";
  } catch (const platform::FileError& e) {
    EXPECT_TRUE(e.message().contains("c_capital")) << e.message().toStdString();
  }
}

} // namespace
