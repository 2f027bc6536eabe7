/*
 * Runs the steps of exchange::Conversion against a test database and checks the rows they leave
 * behind. A test stores rows in the state an import would leave them, calls one or more steps, and
 * reads the tables back by row number or in a given order. Steps hand their results on through the
 * tables, so the order of calls matters: project codes come before contract keys, and calendar
 * rows before their items and due amounts. CalendarTest adds helpers for contracts with
 * instalments, and the last test runs the whole chain on a sample export and feeds the result to
 * the card engine.
 */
#include "contracts/keys.h"
#include "ledger/card_run.h"
#include "exchange/conversion.h"
#include "exchange/replacement.h"
#include "exchange_fixture.h"

#include "data/transaction.h"

namespace {

// Passed to the conversion as the office code; the expected record numbers and contract keys below
// begin with it.
const QString Office = QStringLiteral("XYZW");

QDate day(int y, int m, int d) { return QDate(y, m, d); }

} // namespace

class ConversionTest : public ExchangeFixture {
protected:
  // Builds a new object over the same db at each call. Tests that run several steps in a row keep
  // one object in a local variable.
  exchange::Conversion conversion() { return exchange::Conversion(*db, Office); }

  // The row must exist, since the result of byRowno is dereferenced unchecked.
  QString field(const char* table, qint64 rowno, const char* name) {
    return data::Table(*db, QString::fromLatin1(table)).byRowno(rowno)->text(QString::fromLatin1(name));
  }
  QList<QString> column(const char* table, const char* name, const QString& orderBy = {}) {
    QList<QString> values;
    for (const data::Record& r : rows(table, orderBy)) {
      const QString f = QString::fromLatin1(name);
      // Decimals go through their own toString, so that amounts compare as text with their two
      // places, such as 1000.00. The field must exist in the schema, because the lookup is
      // dereferenced.
      values << (r.schema().field(f)->type == data::FieldType::Decimal ? r.decimal(f).toString() : r.value(f).toString());
    }
    return values;
  }
};

// A contract number is the office, a digit, the Buddhist year and month, and the row's position:
// the twelfth row, dated 12 March 2004 (year 2547), gets XYZW, 0, 4703 and /00012. The first row
// holds that very number beforehand and must move to 00001 without a clash.
TEST_F(ConversionTest, RecordNumbersFollowTheOfficeTheDateAndTheStoredPosition) {
  QList<qint64> contracts;
  for (int i = 1; i <= 12; ++i)
    // The first contract already holds the number the twelfth is to get.
    contracts << store("loan_rec", {{"rid", i == 1 ? text("XYZW04703/00012") : QVariant(QStringLiteral("R%1").arg(i))},
                                    {"rentdate", day(2004, 3, 12)}});
  QList<qint64> receipts;
  // Six ordinary receipts and a seventh whose rcpno marks an adjustment. The digit after the
  // office tells them apart: 0 in XYZW04701/00006, 1 in XYZW14701/00007. The position runs on
  // across both kinds.
  for (int i = 1; i <= 7; ++i)
    receipts << store("loan_rcp", {{"rid", QStringLiteral("P%1").arg(i)}, {"date", day(2004, 1, 5)},
                                   {"rcpno", i == 7 ? text("ปน.ศาล 1/2547") : QVariant(QStringLiteral("00000%1").arg(i))}});
  // Dated in another month than C2, yet it still takes position 1, so C2 ends in 00002: the count
  // covers the table, not a month.
  store("loan_cnd", {{"rid", text("C1")}, {"cmddate", day(2003, 12, 1)}});
  const qint64 condition = store("loan_cnd", {{"rid", text("C2")}, {"cmddate", day(2004, 3, 12)}});
  // Stored as 00003, 00002, 00001, the reverse of the numbers the positions call for, so the first
  // and third rows must swap numbers.
  for (int i = 1; i <= 3; ++i)
    store("loan_cus", {{"rid", QVariant(QStringLiteral("XYZW00/0000%1").arg(4 - i))}, {"mdate", day(2000, 1, 1)}});
  const qint64 schedule = store("loan_dus", {{"pv_code", text("OLD")}});

  conversion().officeCodesAndRecordNumbers();

  EXPECT_EQ(field("loan_rec", contracts[11], "rid"), QStringLiteral("XYZW04703/00012"));
  EXPECT_EQ(field("loan_rec", contracts[0], "rid"), QStringLiteral("XYZW04703/00001"));
  // The step also fills mdate of a contract from its rentdate.
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_rec")).byRowno(contracts[0])->date(QStringLiteral("mdate")),
            day(2004, 3, 12));
  EXPECT_EQ(field("loan_rcp", receipts[5], "rid"), QStringLiteral("XYZW04701/00006"));
  EXPECT_EQ(field("loan_rcp", receipts[6], "rid"), QStringLiteral("XYZW14701/00007")) << "an adjustment document";
  // Condition numbers have no digit between the office and the year, unlike contracts and
  // receipts.
  EXPECT_EQ(field("loan_cnd", condition, "rid"), QStringLiteral("XYZW4703/00002"));
  EXPECT_EQ(column("loan_cus", "rid").value(2), QStringLiteral("XYZW00/00003"));
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_cus")).first()->date(QStringLiteral("mdate")), day(2000, 1, 1))
      << "a member's date is not touched";
  EXPECT_EQ(field("loan_dus", schedule, "pv_code"), Office);
}

TEST_F(ConversionTest, ARowWithoutTheDateOfItsNumberStopsTheStepWithNothingWritten) {
  const qint64 dated = store("loan_rec", {{"rid", text("R1")}, {"rentdate", day(2004, 3, 12)}});
  // No rentdate, so no year and month can be formed for this row. R1 comes before it and could be
  // numbered, but must keep its old rid because the step is all or nothing.
  store("loan_rec", {{"rid", text("R2")}});
  EXPECT_THROW(conversion().officeCodesAndRecordNumbers(), data::DataError);
  EXPECT_EQ(field("loan_rec", dated, "rid"), QStringLiteral("R1"));
  // The constructor itself refuses this office code, before any step runs. It has four characters
  // like XYZW, so its length is not what sets it apart.
  EXPECT_THROW(exchange::Conversion(*db, QStringLiteral("../X")), data::DataError);
}

TEST_F(ConversionTest, ProjectNamesAndCodesPassOverWhatTheOtherTableLacks) {
  store("projects", {{"pj_code", text("00001")}, {"pj_name", text("โคนม")}});
  store("projects", {{"pj_code", text("00002")}, {"pj_name", text("ข้าว")}});
  store("projects", {{"pj_code", text("00003")}, {"pj_name", text("ผัก")}});
  // projitms has no row for 00002, and the step adds none: the name column checked below still has
  // two entries.
  store("projitms", {{"pj_code", text("00001")}, {"pj_name", text("เก่า")}});
  store("projitms", {{"pj_code", text("00003")}, {"pj_name", text("เก่า")}});
  // Found through pvscode, which equals the office; its pv_code 40 and its name end up in the
  // project rows.
  store("province", {{"pv_code", text("40")}, {"pvscode", Office}, {"pv_name", text("ขอนแก่น")}});
  const qint64 known = store("loan_rec", {{"rid", text("R1")}, {"pv_code", Office}, {"projname", text("ข้าว")},
                                          {"projcode", text("99999")}, {"rentno", text("00001/2547")}});
  const qint64 unknown = store("loan_rec", {{"rid", text("R2")}, {"pv_code", Office}, {"projname", text("ไม่มี")},
                                            {"projcode", text("77777")}, {"rentno", text("00002/2547")}});
  auto c = conversion();
  c.officeFieldsOfProjects();
  c.projectNames();
  // Must run before contractKeys, because the contract key contains the project code. For R1 the
  // name ข้าว turns 99999 into 00002, and the key becomes XYZW, 00002 and 00001/2547 joined.
  c.projectCodes();
  c.contractKeys();
  EXPECT_EQ(column("projitms", "pj_name"), (QList<QString>{QStringLiteral("โคนม"), QStringLiteral("ผัก")}));
  EXPECT_EQ(column("projitms", "pj_pcode"), (QList<QString>{QStringLiteral("40"), QStringLiteral("40")}));
  EXPECT_EQ(column("projitms", "pj_pv_name").value(0), QStringLiteral("ขอนแก่น"));
  EXPECT_EQ(field("loan_rec", known, "mindex"), QStringLiteral("XYZW0000200001/2547"));
  EXPECT_EQ(field("loan_rec", known, "prentno"), QStringLiteral("XYZW00001/2547"));
  // No project bears this contract's name, so 77777 remains and goes into the key.
  EXPECT_EQ(field("loan_rec", unknown, "mindex"), QStringLiteral("XYZW7777700002/2547")) << "the old code stays";
}

TEST_F(ConversionTest, ChildRowsTakeTheContractsCodesAndConditionsSpreadTheirAmount) {
  store("loan_rec", {{"rid", text("R1")}, {"mdate", day(2004, 3, 12)}, {"mindex", text("K1")}, {"code", text("05")},
                     {"rate", amount("3.00")}, {"rate_c", amount("7.50")}});
  const qint64 due = store("loan_dus", {{"mindex", text("K1")}});
  // Its key K2 matches no contract, so the code 01 must survive the step.
  const qint64 other = store("loan_dus", {{"mindex", text("K2")}, {"code", text("01")}});
  const qint64 principal = store("loan_cnd", {{"rid", text("C1")}, {"mindex", text("K1")}, {"types", text("M")},
                                              {"amount", amount("500.00")}});
  // The mcapital of 9.00 is set beforehand to show that a type 2 condition writes its amount to
  // minterest and payment and leaves the principal field alone.
  const qint64 interest = store("loan_cnd", {{"rid", text("C2")}, {"mindex", text("K1")}, {"types", text("2")},
                                             {"amount", amount("40.00")}, {"mcapital", amount("9.00")}});
  const qint64 rate = store("loan_cnd", {{"rid", text("C3")}, {"mindex", text("K1")}, {"types", text("5")},
                                         {"amount", amount("1.00")}});
  conversion().contractCodesInRows();
  data::Table schedule(*db, QStringLiteral("loan_dus"));
  EXPECT_EQ(schedule.byRowno(due)->text(QStringLiteral("rid")), QStringLiteral("R1"));
  // rate_nc of the row comes from rate_c of the contract.
  EXPECT_EQ(schedule.byRowno(due)->decimal(QStringLiteral("rate_nc")), baht("7.50"));
  EXPECT_EQ(schedule.byRowno(other)->text(QStringLiteral("code")), QStringLiteral("01")) << "no contract K2";
  data::Table conditions(*db, QStringLiteral("loan_cnd"));
  const auto amounts = [&](qint64 row) {
    const data::Record r = *conditions.byRowno(row);
    return QStringList{r.decimal(QStringLiteral("mcapital")).toString(), r.decimal(QStringLiteral("minterest")).toString(),
                       r.decimal(QStringLiteral("payment")).toString()};
  };
  // Type M puts its 500.00 in mcapital and payment, type 2 puts its 40.00 in minterest and
  // payment, and type 5 spreads nothing.
  EXPECT_EQ(amounts(principal), (QStringList{"500.00", "0.00", "500.00"}));
  EXPECT_EQ(amounts(interest), (QStringList{"9.00", "40.00", "40.00"}));
  EXPECT_EQ(amounts(rate), (QStringList{"0.00", "0.00", "0.00"}));
  // The contract's rate, not the condition's own amount of 1.00.
  EXPECT_EQ(conditions.byRowno(rate)->decimal(QStringLiteral("rate_n")), baht("3.00"));
}

TEST_F(ConversionTest, OfContractsSharingAKeyTheLastUnmarkedOneGivesItsFields) {
  store("loan_rec", {{"rid", text("R1")}, {"mindex", text("K1")}, {"code", text("01")}, {"rate", amount("1.10")}});
  store("loan_rec", {{"rid", text("R2")}, {"mindex", text("K1")}, {"code", text("02")}, {"rate", amount("3.33")}});
  // R3 is stored last under K1 but marked, so it must not count. That leaves R2, with code 02 and
  // rate 3.33, as the last contract that does.
  data::Table(*db, QStringLiteral("loan_rec"))
      .mark(store("loan_rec", {{"rid", text("R3")}, {"mindex", text("K1")}, {"code", text("03")}}));
  const qint64 disbursement = store("loan_iss", {{"mindex", text("K1")}});
  const qint64 marked = store("loan_iss", {{"mindex", text("K1")}, {"code", text("09")}});
  data::Table(*db, QStringLiteral("loan_iss")).mark(marked);
  conversion().contractCodesInRows();
  data::Table issues(*db, QStringLiteral("loan_iss"));
  EXPECT_EQ(issues.byRowno(disbursement)->text(QStringLiteral("code")), QStringLiteral("02"));
  EXPECT_EQ(issues.byRowno(disbursement)->decimal(QStringLiteral("rate_n")), baht("3.33"));
  EXPECT_EQ(issues.byRowno(marked, data::Marks::Included)->text(QStringLiteral("code")), QStringLiteral("09"))
      << "a marked row is left as it is";
}

// The date key mindex1 is rebuilt as the contract key plus the due date, then orders the rows:
// 2005, 2004 and 2006 in stored order get items 2, 1 and 3. NEW0 starts again at 1. Sorting by the
// stale stored keys is what the old OLD9 and ZZZ values would reveal.
TEST_F(ConversionTest, ItemsFollowTheDateKeyRebuiltFromTheNewContractKey) {
  // Imported date keys still carry the old office; the rows stand out of date order.
  for (const QDate& due : {day(2005, 3, 1), day(2004, 3, 1), day(2006, 3, 1)})
    store("loan_due", {{"mindex", text("NEW1")}, {"duedate", due}, {"mindex1", QVariant(QStringLiteral("OLD9") + due.toString("yyyyMMdd"))}});
  store("loan_due", {{"mindex", text("NEW0")}, {"duedate", day(2010, 1, 1)}, {"mindex1", text("ZZZ")}});
  // 101 receipts on successive days, so that the item passes from two digits to three.
  for (int i = 0; i < 101; ++i)
    store("loan_rcp", {{"rid", QVariant(QStringLiteral("P%1").arg(i))}, {"mindex", text("NEW1")},
                       {"date", day(2004, 1, 1).addDays(i)}});
  conversion().itemNumbers();
  EXPECT_EQ(column("loan_due", "item"), (QList<QString>{"2", "1", "3", "1"}));
  EXPECT_EQ(column("loan_due", "mindex1").value(1), QStringLiteral("NEW120040301"));
  // Index 99 is item 100. Items are padded to two digits, as in NEW109 for item 9, and longer ones
  // are written in full.
  EXPECT_EQ(column("loan_rcp", "mindex_1").value(99), QStringLiteral("NEW1100")) << "past 99, never cut";
  EXPECT_EQ(column("loan_rcp", "mindex_1").value(8), QStringLiteral("NEW109"));
}

// Adds contracts, instalments and an ordered view of the calendar rows. The rates differ on
// purpose of the checks: 3.00 on the contract, 2.00 on the instalment, so a calendar row shows
// which of them it took.
class CalendarTest : public ConversionTest {
protected:
  void contract(const char* mindex, const QDate& loandate) {
    store("loan_rec", {{"rid", QVariant(QString::fromLatin1(mindex))}, {"mindex", text(mindex)}, {"loandate", loandate},
                       {"rate", amount("3.00")}, {"rate_c", amount("7.50")}});
  }
  void instalment(const char* mindex, const QDate& due, const char* payrec) {
    store("loan_dus", {{"rid", QVariant(QString::fromLatin1(mindex))}, {"mindex", text(mindex)}, {"duedate", due},
                       {"payrec", amount(payrec)}, {"rate", amount("2.00")}});
  }
  // Sorted by item, so the order means something once calendarItems has numbered the rows.
  QList<data::Record> calendarOf(const char* mindex) {
    return data::Table(*db, QStringLiteral("loan_duc")).select(QStringLiteral("mindex = ?"), {text(mindex)},
                                                               QStringLiteral("item"));
  }
};

// Fiscal years end on 30 September. K1, lent on 15 November 1992, starts with the row for 1993;
// its last instalment, on 15 November 1997, falls in the year ending 1998, and one more year makes
// 1999. Seven year rows and five instalments give twelve.
TEST_F(CalendarTest, FiscalYearRowsRunFromTheLoanDateToTheYearAfterTheLastInstalment) {
  contract("K1", day(1992, 11, 15));
  for (int y = 1993; y <= 1997; ++y)
    instalment("K1", day(y, 11, 15), "1000.00");
  // Lent ten days before a year end and without instalments: one row for 30 September 1994 and one
  // for 1995.
  contract("K2", day(1994, 9, 20));
  auto c = conversion();
  // Creates the rows that calendarItems then numbers; rid_it is checked below as the rid plus the
  // two-digit item, as in K201.
  c.calendar();
  c.calendarItems();

  QList<QDate> years;
  for (const data::Record& r : calendarOf("K1"))
    if (r.text(QStringLiteral("stu")) == QLatin1String("8"))
      years << r.date(QStringLiteral("duedate"));
  QList<QDate> expected;
  for (int y = 1993; y <= 1999; ++y)
    expected << day(y, 9, 30);
  EXPECT_EQ(years, expected);
  EXPECT_EQ(calendarOf("K1").size(), 12);
  for (const data::Record& r : calendarOf("K1")) {
    // stu 8 marks a fiscal-year row; instalment rows carry 7.
    const bool year = r.text(QStringLiteral("stu")) == QLatin1String("8");
    EXPECT_EQ(r.decimal(QStringLiteral("rate_s")), baht(year ? "3.00" : "2.00")) << "rate_s follows the row's own rate";
    EXPECT_EQ(r.text(QStringLiteral("rid_it")),
              QStringLiteral("K1%1").arg(r.integer(QStringLiteral("item")), 2, 10, QLatin1Char('0')));
  }
  const QList<data::Record> alone = calendarOf("K2");
  ASSERT_EQ(alone.size(), 2) << "no current schedule: two fiscal-year rows";
  EXPECT_EQ(alone[1].date(QStringLiteral("duedate")), day(1995, 9, 30));
  EXPECT_EQ(alone[0].text(QStringLiteral("rid_it")), QStringLiteral("K201"));
  EXPECT_EQ(rows("v_dus").size(), 5);

  // Written as try and catch rather than EXPECT_THROW so that the message can be checked for the
  // name of the table that is already filled.
  try {
    c.calendar();
    ADD_FAILURE() << "a second run appended the calendar again";
  } catch (const data::DataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("loan_duc")));
  }
  // Twelve rows of K1 and two of K2: the refused run added nothing.
  EXPECT_EQ(count("loan_duc"), 14);
}

TEST_F(CalendarTest, AnInstalmentOnAFiscalYearEndFollowsItsYearRowAndYearRowsAddNothingToTheDueAmount) {
  contract("K1", day(1994, 12, 1));
  // Falls exactly on a fiscal-year end, so two calendar rows share the date and their order has to
  // be settled by kind.
  instalment("K1", day(1995, 9, 30), "1000.00");
  instalment("K1", day(1996, 3, 1), "1500.00");
  auto c = conversion();
  c.calendar();
  c.calendarItems();
  // Needs the items in place: the due amount is a running total in calendar order.
  c.dueAmounts();
  QStringList shown;
  for (const data::Record& r : calendarOf("K1"))
    shown << QStringLiteral("%1 %2 %3").arg(r.text(QStringLiteral("stu")), r.date(QStringLiteral("duedate")).toString("yyyy-MM-dd"),
                                           r.decimal(QStringLiteral("dueamount")).toString());
  // The year row of 1995 precedes the instalment of the same day and so still shows 0.00. The
  // total then rises to 1000.00 and 2500.00, and later year rows repeat it. The last instalment
  // falls in fiscal 1996, so the rows end with 1997.
  EXPECT_EQ(shown, (QStringList{"8 1995-09-30 0.00", "7 1995-09-30 1000.00", "7 1996-03-01 2500.00",
                                "8 1996-09-30 2500.00", "8 1997-09-30 2500.00"}));
  EXPECT_EQ(column("loan_dus", "dueamount"), (QList<QString>{"1000.00", "2500.00"}));
}

TEST_F(ConversionTest, ConditionCodesAndOpeningBalanceKeys) {
  store("conditn", {{"cd_code", text("5")}, {"tps", qint64(3)}, {"tps_", qint64(4)}});
  const qint64 known = store("loan_cnd", {{"rid", text("C1")}, {"types", text("5")}, {"startdate", day(2004, 1, 1)}});
  // Type Q has no row in conditn, so its tps of 9 has to stay.
  const qint64 absent = store("loan_cnd", {{"rid", text("C2")}, {"types", text("Q")}, {"tps", qint64(9)}});
  conversion().conditionActionCodes();
  data::Table conditions(*db, QStringLiteral("loan_cnd"));
  EXPECT_EQ(conditions.byRowno(known)->integer(QStringLiteral("tps_")), 4);
  // The step also fills date from startdate.
  EXPECT_EQ(conditions.byRowno(known)->date(QStringLiteral("date")), day(2004, 1, 1));
  EXPECT_EQ(conditions.byRowno(absent)->integer(QStringLiteral("tps")), 9);

  store("loan_rec", {{"rid", text("R1")}, {"projname", text("AB")}, {"rentno", text("C")}, {"mindex", text("K1")}});
  // Joined, AB and C read the same as A and BC. Comparing the fields separately matches R1 alone,
  // while comparing the joined text matches both contracts, and K2 of the later one wins. The
  // second call also shows that a key already set is overwritten.
  store("loan_rec", {{"rid", text("R2")}, {"projname", text("A")}, {"rentno", text("BC")}, {"mindex", text("K2")}});
  const qint64 balance = store("loan_set", {{"projname", text("AB")}, {"rentno", text("C")}});
  auto c = conversion();
  c.openingBalanceKeys();
  EXPECT_EQ(field("loan_set", balance, "mindex"), QStringLiteral("K1")) << "name and number compared each on its own";
  c.openingBalanceKeys(true);
  EXPECT_EQ(field("loan_set", balance, "mindex"), QStringLiteral("K2")) << "joined, the later in order stands";
}

TEST_F(ConversionTest, CalculationDatesMakeThreeBlocksOfRowsPerContract) {
  for (int i = 0; i < 250; ++i)
    store("loan_rec", {{"rid", QVariant(QStringLiteral("R%1").arg(i))}, {"mindex", QVariant(QStringLiteral("K%1").arg(i))},
                       {"rate", amount("3.00")}});
  auto c = conversion();
  c.emptyCalculationDates();
  // Each call appends one row per contract, so indexes 0 to 249 belong to kind 7, 250 to 499 to
  // kind 8 and 500 to 749 to kind 9.
  for (int kind : {7, 8, 9})
    c.calculationDates(kind, day(2004, 2, 15));
  const QList<data::Record> dates = rows("loan_date");
  ASSERT_EQ(dates.size(), 750);
  EXPECT_EQ(dates[0].date(QStringLiteral("date")), day(2004, 2, 15));
  EXPECT_EQ(dates[249].integer(QStringLiteral("tps")), 7);
  // Kind 8 moves the given date to the end of its month, here 29 February because 2004 is a leap
  // year; kind 7 keeps 15 February.
  EXPECT_EQ(dates[250].date(QStringLiteral("date")), day(2004, 2, 29));
  EXPECT_EQ(dates[250].text(QStringLiteral("rcpno")), QStringLiteral("ประมวลผลสิ้นเดือน"));
  EXPECT_EQ(dates[749].integer(QStringLiteral("tps")), 9);
  EXPECT_EQ(dates[749].text(QStringLiteral("mindex")), QStringLiteral("K249"));
  EXPECT_EQ(dates[749].decimal(QStringLiteral("rate_n")), baht("3.00"));
  c.emptyCalculationDates();
  EXPECT_EQ(count("loan_date"), 0);
}

TEST_F(ConversionTest, MembersComeFromContractsByNationalIdOncePerMember) {
  store("loan_cus", {{"rid", text("A")}, {"farmer", text("1000000000001")}});
  store("loan_cus", {{"rid", text("B")}, {"farmer", text("1000000000002")}});
  store("loan_rec", {{"rid", text("R1")}, {"pv_code", Office}, {"farmer", text("1000000000001")}});
  store("loan_rec", {{"rid", text("R2")}, {"pv_code", Office}, {"farmer", text("1000000000002")}, {"mdate", day(2004, 1, 1)}});
  // Shares its national ID with R2 and is read after it, so the member's mdate becomes 2005 rather
  // than 2004.
  store("loan_rec", {{"rid", text("R3")}, {"pv_code", Office}, {"farmer", text("1000000000002")}, {"mdate", day(2005, 1, 1)}});
  store("loan_rec", {{"rid", text("R4")}, {"pv_code", Office}, {"farmer", text("1000000000003")},
                     {"firstname", text("ใหม่")}, {"address", text("1 หมู่ 2")}, {"lamphur", text("เมือง")},
                     {"rai", amount("5")}});
  // An empty ID must not become a member of its own: five contracts lead to three members.
  store("loan_rec", {{"rid", text("R5")}, {"pv_code", Office}, {"farmer", text("")}});
  conversion().membersByNationalId(QStringLiteral("ขอนแก่น"));
  const QList<data::Record> members = rows("loan_cus");
  ASSERT_EQ(members.size(), 3) << "one member per ID; a contract without one adds nobody";
  // Existing members are renumbered too. These numbers have a backslash after the 00, where
  // officeCodesAndRecordNumbers expects a slash.
  EXPECT_EQ(members[0].text(QStringLiteral("rid")), QStringLiteral("XYZW00\\00001"));
  EXPECT_EQ(members[1].text(QStringLiteral("rid")), QStringLiteral("XYZW00\\00002"));
  EXPECT_EQ(members[1].date(QStringLiteral("mdate")), day(2005, 1, 1)) << "the last contract read stands";
  EXPECT_EQ(members[2].text(QStringLiteral("rid")), QStringLiteral("XYZW00\\00003"));
  EXPECT_EQ(members[2].text(QStringLiteral("firstname")), QStringLiteral("ใหม่"));
  EXPECT_EQ(members[2].text(QStringLiteral("address")), QStringLiteral("1 หมู่ 2"));
  // Some contract fields land under another name: lamphur in lamphur1 and rai in rai1. ljwat1 is
  // the province name passed to the step.
  EXPECT_EQ(members[2].text(QStringLiteral("lamphur1")), QStringLiteral("เมือง"));
  EXPECT_EQ(members[2].text(QStringLiteral("ljwat1")), QStringLiteral("ขอนแก่น"));
  EXPECT_EQ(members[2].decimal(QStringLiteral("rai1")), baht("5"));
}

TEST_F(ConversionTest, MemberNumbersFollowTheContractNumbersAsTextAndNeverRepeat) {
  // As text, 00001/2549 sorts before 00002/2548 although its year is later. The sorted order is
  // 00001/2548, 00001/2549, 00002/2548, which reverses the stored order.
  for (const char* number : {"00002/2548", "00001/2549", "00001/2548"}) {
    store("loan_cus", {{"rid", QVariant(QString::fromLatin1(number))}, {"rentno", text(number)}});
    store("loan_rec", {{"rid", QVariant(QString::fromLatin1(number))}, {"pv_code", Office}, {"rentno", text(number)}});
  }
  // A member without a contract number keeps a number the renumbering would give again.
  const qint64 keeps = store("loan_cus", {{"rid", text("XYZW00\\00001")}});
  auto c = conversion();
  try {
    c.memberNumbersByContract();
    ADD_FAILURE() << "two members got one number";
  } catch (const data::DataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("XYZW00\\00001"))) << e.message().toStdString();
  }
  // The clash is with a row outside the renumbering, and it must leave the other members as they
  // were.
  EXPECT_EQ(column("loan_cus", "rid").value(0), QStringLiteral("00002/2548")) << "nothing renumbered";

  // Marking the row takes it out of the comparison, which frees its number, and out of the column
  // read below.
  data::Table(*db, QStringLiteral("loan_cus")).mark(keeps);
  c.memberNumbersByContract();
  EXPECT_EQ(column("loan_cus", "rid"), (QList<QString>{"XYZW00\\00003", "XYZW00\\00002", "XYZW00\\00001"}));
}

// Documents carry negative amounts, and the balances take them with the sign turned. For K1 the
// latest dated document with an amount counts, so bcapital is 60000.00; adding them up would give
// 110000.00, and taking the last one stored would give 50000.00.
TEST_F(ConversionTest, CourtAndZovDocumentsSetTheOpeningBalancesOfTheirContracts) {
  const qint64 court = store("loan_rec", {{"rid", text("R1")}, {"mindex", text("K1")}, {"bcapital1", amount("1.00")}});
  const qint64 zov = store("loan_rec", {{"rid", text("R2")}, {"mindex", text("K2")}, {"bcapital1", amount("1.00")}});
  const auto document = [&](const char* mindex, const char* rcpno, const QDate& date, const char* pay) {
    store("loan_rcp", {{"rid", QVariant(QString::fromUtf8(rcpno) + date.toString())}, {"mindex", text(mindex)},
                       {"rcpno", text(rcpno)}, {"date", date}, {"pay", amount(pay)}, {"int", amount("-10.00")}});
  };
  document("K1", "ปน.ศาล 2", day(2004, 6, 1), "-60000.00");
  document("K1", "ปน.ศาล 1", day(2004, 3, 1), "-50000.00");
  // The latest by date, but its pay is zero, so it is passed over: two documents are listed, not
  // three.
  document("K1", "ปน.ศาล 3", day(2004, 7, 1), "0.00");
  document("K2", "ปน.Zov 1", day(2004, 3, 1), "-7000.00");
  auto c = conversion();
  EXPECT_EQ(c.adjustmentDocuments(exchange::Conversion::Adjustment::CourtOrder).rows.size(), 2);
  c.openingBalances(exchange::Conversion::Adjustment::CourtOrder);
  c.openingBalances(exchange::Conversion::Adjustment::Zov);
  data::Table contracts(*db, QStringLiteral("loan_rec"));
  EXPECT_EQ(contracts.byRowno(court)->decimal(QStringLiteral("bcapital")), baht("60000.00"));
  EXPECT_EQ(contracts.byRowno(court)->decimal(QStringLiteral("bcapital1")), baht("60000.00"));
  EXPECT_EQ(contracts.byRowno(court)->decimal(QStringLiteral("binterest")), baht("10.00"));
  EXPECT_EQ(contracts.byRowno(court)->integer(QStringLiteral("stu")), 1);
  EXPECT_EQ(contracts.byRowno(zov)->decimal(QStringLiteral("bcapital")), baht("7000.00"));
  // A court order also overwrites bcapital1, while Zov leaves the 1.00 stored beforehand. stu
  // records which kind set the balance, 1 for the court and 2 for Zov.
  EXPECT_EQ(contracts.byRowno(zov)->decimal(QStringLiteral("bcapital1")), baht("1.00")) << "Zov keeps the copies";
  EXPECT_EQ(contracts.byRowno(zov)->integer(QStringLiteral("stu")), 2);
}

TEST_F(ConversionTest, RowKeysJoinTheRecordNumberAndTheItemAndATooLongKeyStopsTheStep) {
  struct Case {
    const char* rid;
    qint64 item;
    const char* stored; // rid_it before the step
  };
  // Covers a missing rid, item 0, a negative item, items of one to five digits, an outdated key
  // and a key that is already in place.
  const QList<Case> cases{{"R1", 0, ""},    {"R1", 7, ""},       {"R1", 12, "old"}, {"R1", 99, ""},
                          {"R1", 100, ""},  {"R1", 12345, ""},   {"R1", -3, ""},    {"R2", 5, "R205"},
                          {"", 4, ""}};
  for (const Case& c : cases)
    store("loan_due", {{"rid", text(c.rid)}, {"item", c.item}, {"rid_it", text(c.stored)}});
  const qint64 marked = store("loan_due", {{"rid", text("R9")}, {"item", qint64(1)}});
  data::Table(*db, QStringLiteral("loan_due")).mark(marked);
  conversion().rowKeys();
  // Read in storage order, so that the row at index i belongs to the case at index i. The marked
  // row is not among them, which the size check confirms.
  const QList<data::Record> after = rows("loan_due", QStringLiteral("_rowno"));
  ASSERT_EQ(after.size(), cases.size());
  // Expected keys come from contracts::rowKey, so the loop checks that the step agrees with that
  // function, not the key format itself.
  for (int i = 0; i < cases.size(); ++i)
    EXPECT_EQ(after[i].text(QStringLiteral("rid_it")), contracts::rowKey(QString::fromUtf8(cases[i].rid), cases[i].item))
        << cases[i].item;
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_due")).byRowno(marked, data::Marks::Included)->text(QStringLiteral("rid_it")),
            QString())
      << "a marked row is left as it is";

  // A disbursement whose key is wider than rid_it: no table of the step changes.
  store("loan_due", {{"rid", text("R3")}, {"item", qint64(1)}});
  // The 15 characters of the rid and the five digits of the item make a key of 20. The chain test
  // stores one of 17, XYZW06703/0000101, which fits.
  store("loan_iss", {{"rid", text("XYZW06603/00001")}, {"item", qint64(12345)}});
  try {
    conversion().rowKeys();
    ADD_FAILURE() << "a key wider than rid_it was stored";
  } catch (const data::DataError& e) {
    EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
    EXPECT_TRUE(e.message().contains(QStringLiteral("rid_it"))) << e.message().toStdString();
    EXPECT_EQ(e.detail(), QStringLiteral("XYZW06603/0000112345"));
  }
  // R3 has a valid key of its own, yet it must stay without one, because the failure in loan_iss
  // undoes the whole step. A null QString equals an empty one, so either passes.
  EXPECT_EQ(rows("loan_due", QStringLiteral("_rowno")).last().text(QStringLiteral("rid_it")), QString());
  EXPECT_EQ(rows("loan_iss").first().text(QStringLiteral("rid_it")), QString());
}

TEST_F(ConversionTest, TheChainConvertsTheSampleExportWithItsConditionTwins) {
  writeSample();
  // The installation's condition type of the sample's rate change.
  store("conditn", {{"cd_code", text("5")}, {"cd_name", text("เปลี่ยนอัตราดอกเบี้ย")}, {"tps", qint64(1)}, {"tps_", qint64(5)}});
  // Loads the sample files under root() into db as office DEMO; the chain then rewrites the
  // numbers and keys to XYZW.
  exchange::OfficeUpload(*db, root(), QStringLiteral("DEMO")).replaceAll();
  auto c = conversion();
  for (const exchange::ChainStep& step : exchange::chainSteps()) {
    // Names the running step in the output of a failure inside the loop.
    SCOPED_TRACE(step.button.toStdString());
    step.run(c);
  }
  const data::Record first = rows("loan_rec").first();
  EXPECT_EQ(first.text(QStringLiteral("rid")), QStringLiteral("XYZW06703/00001"));
  // Joined from the office, the project code 00101 and the contract number 00001/2567.
  EXPECT_EQ(first.text(QStringLiteral("mindex")), QStringLiteral("XYZW0010100001/2567"));
  const QString key = first.text(QStringLiteral("mindex"));
  const QList<data::Record> calendar =
      data::Table(*db, QStringLiteral("loan_duc")).select(QStringLiteral("mindex = ?"), {key}, QStringLiteral("item"));
  ASSERT_FALSE(calendar.isEmpty());
  EXPECT_EQ(calendar.first().text(QStringLiteral("rid_it")), QStringLiteral("XYZW06703/0000101"));
  // The due amount is a running total, so the last calendar row shows the sum of the instalments.
  EXPECT_EQ(calendar.last().decimal(QStringLiteral("dueamount")), baht("120000.00"));
  EXPECT_EQ(rows("loan_set").first().text(QStringLiteral("mindex")), key);
  // The condition's twin, dated from its start, carries the new keys; the
  // next contract card run applies it: the rate cut of 1 January 2026.
  ASSERT_EQ(count("loan_cnn"), 2);
  const data::Record condition = rows("loan_cnd").first();
  const data::Record twin = rows("loan_cnn").first();
  EXPECT_EQ(twin.text(QStringLiteral("rid")), condition.text(QStringLiteral("rid")));
  EXPECT_EQ(twin.date(QStringLiteral("date")), QDate(2026, 1, 1));
  // Built like the other date keys, from the contract key and the date as yyyyMMdd. Trimming keeps
  // stored padding out of the middle of the joined text.
  EXPECT_EQ(twin.text(QStringLiteral("mindex1")), condition.text(QStringLiteral("mindex")).trimmed() + QStringLiteral("20260101"));
  EXPECT_EQ(twin.text(QStringLiteral("rid_it")), condition.text(QStringLiteral("rid")).trimmed() + QStringLiteral("01"));
  ledger::CardEngine engine(*db);
  // Computed up to 30 June 2026, past the start of the condition on 1 January, so the last row
  // must already show the lowered rate of 1.00.
  const ledger::CardRunResult run = engine.compute(condition.text(QStringLiteral("mindex")).trimmed(), {2026, 6, 30});
  ASSERT_TRUE(run.ok());
  ASSERT_FALSE(run.rows.isEmpty());
  EXPECT_EQ(run.rows.last().rate_n, baht("1.00"));
  EXPECT_THROW(c.conditionTwins(), data::DataError) << "a second run of the twin step refuses";
}
