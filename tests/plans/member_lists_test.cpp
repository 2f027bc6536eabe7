// The member and contract lists, the monthly contract count, the credit
// indicator and the special-programme lists of the disbursement report
// screen.

#include "plans/lists.h"

#include "report_fixture.h"

using namespace reportfixture;
using plans::NewContracts;
using plans::Period;

namespace {

// Checks which members and contracts the list queries pick for a period, and the counts and
// percentages built from them. The database tests store their own few rows through the fixture's
// helpers, including near misses, so a changed rule shows up as an extra or missing entry. The
// monthly count takes another path: its ledger rows are written to a table file and read back
// before they are grouped.
QVariant at(const data::ResultTable& t, int r, const char* column) { return t.value(r, QString::fromLatin1(column)); }

// Gathers the column in row order, so one comparison checks the content, order and number of rows.
QStringList column(const data::ResultTable& t, const char* name) {
  QStringList out;
  for (int r = 0; r < t.rows.size(); ++r)
    out << at(t, r, name).toString();
  return out;
}

class MemberListTest : public ReportTest {
protected:
  void member(const char* farmer, const QDate& mdate) {
    store(QStringLiteral("loan_cus"), {{"farmer", farmer}, {"mdate", mdate}, {"firstname", u("สมศรี")}});
  }
  // The rentno is the key without its first five characters, so 1234-M1A gives M1A, the form the
  // list checks expect. A key therefore needs its four-digit prefix and dash.
  void loan(const char* key, const char* farmer, const QDate& rentdate, const char* principle, const char* code = "01",
            const char* projcode = "10001", qint64 stu = 0) {
    contract(QString::fromLatin1(key), {{"farmer", farmer}, {"rentdate", rentdate}, {"principle", money(principle)},
                                        {"code", code}, {"projcode", projcode}, {"stu", stu},
                                        {"rentno", QString::fromLatin1(key).mid(5)}});
  }
};

TEST_F(MemberListTest, ANewMemberIsDatedInThePeriodAndHoldsOneCountedContract) {
  const Period fy2014{QDate(2013, 10, 1), QDate(2014, 9, 30)};
  member("1111", QDate(2013, 11, 1)); // an old ordinary contract and a court case: new
  // M1A dates from 2010, so the contract date does not decide who is a new member; the member's
  // own mdate does. Code 08 keeps M1B out of the count, which leaves one.
  loan("1234-M1A", "1111", QDate(2010, 5, 1), "50000");
  loan("1234-M1B", "1111", QDate(2014, 2, 1), "20000", "08");
  member("2222", QDate(2013, 12, 1)); // two ordinary contracts
  loan("1234-M2A", "2222", QDate(2014, 1, 1), "10000");
  loan("1234-M2B", "2222", QDate(2014, 1, 2), "10000");
  member("3333", QDate(2013, 1, 1)); // dated before the period
  loan("1234-M3A", "3333", QDate(2014, 1, 1), "10000");
  member("4444", QDate(2014, 1, 1)); // only a changed contract
  // The stu value of 2 keeps this contract from counting; it is otherwise like contracts that do
  // count.
  loan("1234-M4A", "4444", QDate(2014, 1, 1), "10000", "01", "10001", 2);
  member("5555", QDate(2014, 3, 1));
  loan("1234-M5A", "5555", QDate(2014, 3, 1), "70000", "01", "20002");
  member("", QDate(2014, 3, 1)); // no national ID pairs with no contract
  loan("1234-M6A", "", QDate(2014, 3, 1), "10000");

  const data::ResultTable members = plans::newMembers(*db, fy2014, {});
  EXPECT_EQ(column(members, "farmer"), (QStringList{"1111", "5555"}));
  EXPECT_EQ(at(members, 0, "rentno").toString(), QStringLiteral("M1A"));
  EXPECT_EQ(data::asDecimal(at(members, 0, "principle")), d("50000"));
  EXPECT_EQ(at(members, 0, "mdate").toDate(), QDate(2013, 11, 1)) << "the member's own date";
  EXPECT_EQ(at(members, 0, "num1").toLongLong(), 1);
  EXPECT_EQ(column(plans::newMembers(*db, fy2014, "20002"), "farmer"), QStringList{"5555"});

  const data::ResultTable sheet = plans::newMemberExport(members);
  EXPECT_EQ(sheet.columns, (QStringList{"projcode", "projname", "rentno", "farmer", "sex", "firstname", "lastname",
                                        "mdate", "principle", "no", "moo", "tbone", "aphur", "jwat", "postal"}));
}

// baseDate splits the period: a start of 1 October 2013 gives 1 October 2014. Printed takes in
// both years, while Exported and the indicator look only from the base date on. A farmer with two
// contracts in the period is left out, so A1 and A2 cancel each other here.
TEST_F(MemberListTest, NewContractsOfATwoYearPeriodAndTheIndicatorAgainstTheSecondYear) {
  loan("1234-A1", "6661", QDate(2014, 1, 10), "30000"); // one in each year: neither
  loan("1234-A2", "6661", QDate(2015, 2, 1), "40000");
  loan("1234-B1", "6662", QDate(2015, 3, 1), "80000"); // the second year's only
  loan("1234-C1", "6663", QDate(2014, 3, 1), "60000"); // the first year's only
  loan("1234-D1", "6664", QDate(2015, 1, 1), "0");     // no principal
  loan("1234-E1", "6665", QDate(2015, 1, 1), "90000", "07");
  member("6662", QDate(2015, 3, 1));
  issue("1234-B1", QDate(2015, 3, 5), "80000", "80000");
  // A2 is on neither list for the two years, yet its disbursement still enters the indicator's
  // base.
  issue("1234-A2", QDate(2015, 2, 10), "40000", "40000");
  issue("1234-Z9", QDate(2015, 4, 1), "10000", "10000"); // no contract: its principal counts, not its row
  issue("1234-C1", QDate(2014, 3, 5), "60000", "60000");  // before the base date

  const Period twoYears{QDate(2013, 10, 1), QDate(2015, 9, 30)};
  EXPECT_EQ(column(plans::newContracts(*db, twoYears, {}, NewContracts::Printed), "rentno"),
            (QStringList{"B1", "C1"}));
  EXPECT_EQ(column(plans::newContracts(*db, twoYears, {}, NewContracts::Exported), "rentno"), QStringList{"B1"});

  const data::ResultTable indicator = plans::creditIndicator(*db, twoYears);
  ASSERT_EQ(indicator.rows.size(), 1);
  // cn1 counts the disbursements that have a contract, B1 and A2, while principle1 also takes in
  // Z9: 80000 + 40000 + 10000 = 130000.
  EXPECT_EQ(at(indicator, 0, "cn1").toLongLong(), 2);
  EXPECT_EQ(data::asDecimal(at(indicator, 0, "principle1")), d("130000"));
  EXPECT_EQ(at(indicator, 0, "cn2").toLongLong(), 1);
  EXPECT_EQ(data::asDecimal(at(indicator, 0, "principle2")), d("80000"));
  // B1's 80000 over the base of 130000 is 61.538 per cent, rounded to 61.54.
  EXPECT_EQ(data::asDecimal(at(indicator, 0, "p1")), d("61.54"));
  EXPECT_EQ(at(indicator, 0, "cn3").toLongLong(), 1);
  EXPECT_EQ(data::asDecimal(at(indicator, 0, "p2")), d("61.54"));

  // A one-year period: the base date lies after its stop.
  const Period fy2015{QDate(2014, 10, 1), QDate(2015, 9, 30)};
  // The base date is now 1 October 2015, one day after the stop, so no contract in the period can
  // reach it. Printed does not depend on it and now lists A2, because A1 lies before the period.
  EXPECT_TRUE(plans::newContracts(*db, fy2015, {}, NewContracts::Exported).rows.isEmpty());
  EXPECT_EQ(column(plans::newContracts(*db, fy2015, {}, NewContracts::Printed), "rentno"),
            (QStringList{"A2", "B1"}));
  const data::ResultTable none = plans::creditIndicator(*db, fy2015);
  for (const char* c : {"cn1", "principle1", "cn2", "principle2", "p1", "cn3", "principle3", "p2"})
    EXPECT_TRUE(data::asDecimal(at(none, 0, c)).isZero()) << c;

  // 29 February 2012 has no counterpart in 2013, so the base date is invalid instead of moving to
  // a neighbouring day.
  EXPECT_FALSE(plans::baseDate(QDate(2012, 2, 29)).isValid());
  EXPECT_EQ(plans::baseDate(QDate(2013, 10, 1)), QDate(2014, 10, 1));
}

TEST_F(MemberListTest, APercentageWithoutADisbursementBaseIsZero) {
  loan("1234-B1", "6662", QDate(2015, 3, 1), "80000");
  member("6662", QDate(2015, 3, 1));
  const data::ResultTable indicator = plans::creditIndicator(*db, {QDate(2013, 10, 1), QDate(2015, 9, 30)});
  EXPECT_EQ(data::asDecimal(at(indicator, 0, "principle2")), d("80000"));
  EXPECT_EQ(data::asDecimal(at(indicator, 0, "principle1")), d("0"));
  // Nothing is disbursed, so the share would be 80000 divided by 0. It must come out as zero, and
  // comparing the text also fixes the two decimal places.
  EXPECT_EQ(at(indicator, 0, "p1").value<Decimal>().toString(), QStringLiteral("0.00"));
  EXPECT_EQ(at(indicator, 0, "p2").value<Decimal>().toString(), QStringLiteral("0.00"));
}

TEST_F(MemberListTest, MonthlyCountsGroupTheOpeningRowsByFiscalMonth) {
  // Builds an opening row, marked by mid 0; only such rows are counted. Among the rows below, the
  // one with mid 7 is there to be skipped, as are K5 for its project and K6 for its date, one day
  // after the stop.
  auto opening = [](const char* key, const QDate& date, const char* principle, const char* projcode = "10001") {
    return Values{{"mindex", key}, {"mid", "0"}, {"date", date}, {"principle", money(principle)},
                  {"projcode", projcode}, {"pcap1", money("10")}, {"pcap2", money("5")}, {"pint_2", money("7")},
                  {"k_interest", money("2")}, {"a_capital", money("1")}, {"a_interest", money("1")},
                  {"a_charge", money("1")}};
  };
  const QList<plans::LedgerRow> ledger = plans::readLedger(writeLedger(
      QStringLiteral("wexas_y.dbf"),
      {opening("K3", QDate(2013, 10, 20), "5000"), opening("K1", QDate(2013, 10, 5), "10000"),
       opening("K2", QDate(2014, 10, 3), "20000"), opening("K4", QDate(2014, 2, 1), "3000"),
       opening("K5", QDate(2014, 2, 1), "999", "20002"), opening("K6", QDate(2015, 10, 1), "999"),
       {{"mindex", "K1"}, {"mid", "7"}, {"date", QDate(2013, 11, 1)}, {"principle", money("999")}}}));
  const data::ResultTable months =
      plans::monthlyContracts(ledger, {QDate(2013, 10, 1), QDate(2015, 9, 30)}, QStringLiteral("10001"));
  ASSERT_EQ(months.rows.size(), 2);
  EXPECT_EQ(at(months, 0, "mm").toLongLong(), 1);
  EXPECT_EQ(at(months, 0, "cn").toLongLong(), 3) << "October of both years";
  EXPECT_EQ(data::asDecimal(at(months, 0, "principle")), d("35000"));
  // K2 has a later date but a smaller key, so the date follows key order and not the calendar.
  EXPECT_EQ(at(months, 0, "date").toDate(), QDate(2013, 10, 20)) << "of the month's last contract key, K3";
  EXPECT_EQ(at(months, 0, "yearno").toLongLong(), 2014);
  // Over three rows, pcap1 plus pcap2 is 3 x 15 = 45, pint_2 less k_interest is 3 x 5 = 15, and
  // the three a_ amounts make 3 x 3 = 9.
  EXPECT_EQ(data::asDecimal(at(months, 0, "pcap0")), d("45"));
  EXPECT_EQ(data::asDecimal(at(months, 0, "pint_2")), d("15"));
  EXPECT_EQ(data::asDecimal(at(months, 0, "pother")), d("9"));
  // Fiscal months count from October as 1, so February is 5.
  EXPECT_EQ(at(months, 1, "mm").toLongLong(), 5);

  const data::ResultTable sheet = plans::monthlyExport(months);
  EXPECT_EQ(sheet.columns, (QStringList{"date", "cn", "principle"}));
  EXPECT_EQ(at(sheet, 0, "date").toString(), u("ตุลาคม"));
}

TEST_F(MemberListTest, SpecialProgrammesTakeTheirLoanAndMainProjectCodes) {
  // Code 16 is enough for NaturalDisaster even with an empty projcode1. Coronavirus needs code 17
  // together with projcode1 20, so S3 and S4 each miss one half.
  const struct {
    const char* key;
    const char* code;
    const char* main;
  } contracts[] = {{"1234-S1", "16", ""}, {"1234-S2", "17", "20"}, {"1234-S3", "17", "21"}, {"1234-S4", "01", "20"}};
  for (const auto& c : contracts) {
    contract(QString::fromLatin1(c.key), {{"code", c.code}, {"projcode1", c.main}, {"projcode", "10001"}});
    issue(QString::fromLatin1(c.key), QDate(2020, 5, 1), "1000", "1000");
  }
  const Period fy2020{QDate(2019, 10, 1), QDate(2020, 9, 30)};
  const data::ResultTable disaster = plans::specialProgramme(*db, fy2020, {}, plans::Programme::NaturalDisaster);
  EXPECT_EQ(column(disaster, "mindex"), QStringList{"1234-S1"});
  EXPECT_EQ(disaster.columns.value(1), QStringLiteral("projcode1"));
  EXPECT_EQ(column(plans::specialProgramme(*db, fy2020, {}, plans::Programme::Coronavirus), "mindex"),
            QStringList{"1234-S2"});
  // The project filter looks at projcode, which is 10001 for these contracts, not at projcode1.
  EXPECT_TRUE(plans::specialProgramme(*db, fy2020, "20002", plans::Programme::Coronavirus).rows.isEmpty());
}

} // namespace
