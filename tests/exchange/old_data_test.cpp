/*
 * Checks the old-data buttons by running them one at a time, looked up by name, against the
 * fixture's database. Each test stores rows, presses one or more buttons and compares whole
 * columns as lists of text, in the order in which the rows were stored. Rows that a button must
 * leave alone stand beside those it changes, so a list proves both at once. Presses within a test
 * build on one another, so their order matters, and several are repeated to pin down what a second
 * run does.
 */
#include "exchange/old_data.h"
#include "exchange_fixture.h"
#include "platform/tablefile/table_file.h"

namespace {

QDate day(int y, int m, int d) { return QDate(y, m, d); }

} // namespace

class OldDataTest : public ExchangeFixture {
protected:
  // Runs the first button whose name matches, on the fixture's database and root. An unknown name
  // is recorded as a failure without stopping the test, so the expectations after it still run.
  void press(const char* name) {
    for (const exchange::OldDataButton& b : exchange::oldDataButtons())
      if (b.name == QLatin1String(name)) {
        exchange::OldDataPlace place{*db, root(), {}};
        b.run(place);
        return;
      }
    ADD_FAILURE() << "no button " << name;
  }
  // Reads one field from the table's rows as text, with the format chosen by the field's type in
  // the schema, so name must be a field of that table. Decimals keep their places, as in "1.50",
  // and an empty date reads as an empty string.
  QStringList column(const char* table, const char* name) {
    QStringList values;
    for (const data::Record& r : rows(table)) {
      const QString f = QString::fromLatin1(name);
      const data::Field* field = r.schema().field(f);
      values << (field->type == data::FieldType::Decimal ? r.decimal(f).toString()
                 : field->type == data::FieldType::Date  ? r.date(f).toString(QStringLiteral("yyyy-MM-dd"))
                                                         : r.value(f).toString());
    }
    return values;
  }
  // Stores one rate condition and returns its row number. The fields in more are set in a second
  // step, on the record read back by that number, so they can add to the common ones or replace
  // them.
  qint64 condition(const char* mindex, const char* types, const QDate& start, const QDate& end, const char* rate,
                   Values more = {}) {
    const qint64 row = store("loan_cnd", {{"rid", QVariant(QStringLiteral("C%1").arg(++m_conditions))}, {"mindex", text(mindex)},
                                          {"types", text(types)}, {"startdate", start}, {"enddate", end},
                                          {"rate", amount(rate)}});
    data::Table t(*db, QStringLiteral("loan_cnd"));
    data::Record r = *t.byRowno(row);
    for (const auto& [field, value] : more)
      r.setValue(QString::fromLatin1(field), value);
    t.update(r);
    return row;
  }
  // Raised before use, so the rids run C1, C2 and so on. GoogleTest builds a new fixture object
  // for each test, which starts the count again.
  int m_conditions = 0;
};

TEST_F(OldDataTest, ProjectCodesAndContractKeysFromTheProjectLists) {
  store("projitem", {{"pj_code", text("00007")}, {"pj_name", text("โคนม")}});
  store("loan_rec", {{"rid", text("R1")}, {"pv_code", text("1234")}, {"projname", text("โคนม")}, {"rentno", text("00001/2547")}});
  store("loan_rec", {{"rid", text("R2")}, {"pv_code", text("1234")}, {"projname", text("ข้าว")}, {"projcode", text("00002")},
                     {"rentno", text("00002/2547")}, {"prentno", text("OLD")}});
  // The order matters: the contract key contains the project code. R1 first gets 00007 through its
  // project name, then its key is 1234 + 00007 + 00001/2547. R2's name is not in the project list,
  // so it keeps the 00002 it came with.
  press("Command15");
  press("Command22");
  EXPECT_EQ(column("loan_rec", "projcode"), (QStringList{"00007", "00002"}));
  EXPECT_EQ(column("loan_rec", "mindex"), (QStringList{"12340000700001/2547", "12340000200002/2547"}));
  EXPECT_EQ(column("loan_rec", "prentno").value(1), QStringLiteral("OLD")) << "the contract keys leave prentno";
}

TEST_F(OldDataTest, TheFirstCalendarRowNumberedZeroTakesTheThirtiethOfSeptember) {
  store("loan_rec", {{"rid", text("R1")}, {"mindex", text("K1")}, {"loandate", day(2004, 11, 15)}});
  store("loan_rec", {{"rid", text("R2")}, {"mindex", text("K2")}, {"loandate", day(2004, 1, 1)}});
  // Of K1's two rows numbered 0 only the first gets the date, 30 September of the loan's calendar
  // year, even though that lies before the loan date of 15 November 2004. K2 has no row numbered 0
  // and stays empty.
  store("loan_duc", {{"mindex", text("K1")}, {"item", qint64(1)}});
  store("loan_duc", {{"mindex", text("K1")}, {"item", qint64(0)}});
  store("loan_duc", {{"mindex", text("K1")}, {"item", qint64(0)}});
  store("loan_duc", {{"mindex", text("K2")}, {"item", qint64(3)}});
  press("Command42");
  EXPECT_EQ(column("loan_duc", "duedate"), (QStringList{"", "2004-09-30", "", ""}));
}

TEST_F(OldDataTest, InStepNumberingPassesOverContractsWithoutRowsAndRowsOfUnknownContracts) {
  for (const char* k : {"K1", "K2", "K3", "K4"})
    store("loan_rec", {{"rid", text(k)}, {"mindex", text(k)}});
  // The 9 marks rows that were not numbered. K2 has no receipts, and K2X sorts between K2 and K3
  // without being a contract, so a walk that lost its place there would misnumber K3 or K4. K1's
  // two receipts get 1 and 2 although another contract's receipt is stored between them.
  store("loan_rcp", {{"rid", text("P1")}, {"mindex", text("K1")}, {"item", qint64(9)}});
  store("loan_rcp", {{"rid", text("P2")}, {"mindex", text("K3")}, {"item", qint64(9)}});
  store("loan_rcp", {{"rid", text("P3")}, {"mindex", text("K1")}, {"item", qint64(9)}});
  store("loan_rcp", {{"rid", text("P4")}, {"mindex", text("K2X")}, {"item", qint64(9)}});
  store("loan_rcp", {{"rid", text("P5")}, {"mindex", text("K4")}, {"item", qint64(9)}});
  press("Command32");
  EXPECT_EQ(column("loan_rcp", "item"), (QStringList{"1", "1", "2", "9", "1"}));
}

TEST_F(OldDataTest, PerContractNumberingFollowsTheDateAndGivesTheSameNumbersTwice) {
  store("loan_rcp", {{"rid", text("P1")}, {"mindex", text("K1")}, {"date", day(2005, 1, 1)}});
  store("loan_rcp", {{"rid", text("P2")}, {"mindex", text("K2")}, {"date", day(2004, 1, 1)}});
  store("loan_rcp", {{"rid", text("P3")}, {"mindex", text("K1")}, {"date", day(2004, 1, 1)}});
  press("Command55");
  // The second press must start again from 1 for each contract and not count on from the numbers
  // already there.
  press("Command55");
  EXPECT_EQ(column("loan_rcp", "item"), (QStringList{"2", "1", "1"}));
}

// A ledger without its own pint_1 splits at pint_0; one with it takes the
// row's part. Either way an interest paid of 0 or below gives 0 and 0.
TEST_F(OldDataTest, MonthLedgerSplitsTheInterestPaidAtTheInterestDueAtTheYearEnd) {
  // One ledger row with the two parts expected on the receipt of the same number. Amounts are
  // text, so they compare directly with what column returns.
  struct Case {
    const char* rcpno;
    const char* pinterest;
    const char* rowPint1; // the ledger's own pint_1, where it has that field
    const char* pint1;
    const char* pint2;
  };
  // The interest due is 50.00 throughout: 30.00 fits in the first part, 50.00 just fills it, and
  // 80.00 leaves 30.00 for the second.
  const QList<Case> withoutRowSplit{{"0000001", "0.00", nullptr, "0.00", "0.00"},
                                    {"0000002", "30.00", nullptr, "30.00", "0.00"},
                                    {"0000003", "50.00", nullptr, "50.00", "0.00"},
                                    {"0000004", "80.00", nullptr, "50.00", "30.00"},
                                    {"0000005", "-50.00", nullptr, "0.00", "0.00"}};
  // In the last row the ledger's own 100.00 wins over the 50.00 due, so 130.00 splits into 100.00
  // and 30.00, not 50.00 and 80.00.
  const QList<Case> withRowSplit{{"0000001", "0.00", "0.00", "0.00", "0.00"},
                                 {"0000002", "-50.00", "-50.00", "0.00", "0.00"},
                                 {"0000003", "-50.00", "0.00", "0.00", "0.00"},
                                 {"0000004", "130.00", "100.00", "100.00", "30.00"}};
  for (const QList<Case>* cases : {&withoutRowSplit, &withRowSplit}) {
    const bool rowSplit = cases == &withRowSplit;
    SCOPED_TRACE(rowSplit ? "a ledger with pint_1" : "a ledger without pint_1");
    // Both rounds use the same receipt numbers, so the first round's receipts must go before the
    // second stores its own; otherwise the columns would hold both.
    data::Table(*db, QStringLiteral("loan_rcp")).zap();
    QList<data::Field> fields{data::text(QStringLiteral("mid"), 1), data::text(QStringLiteral("rcpno"), 30)};
    for (const char* f : {"payment", "pcapital", "pinterest", "pint_0", "pcharge"})
      fields << data::number(QString::fromLatin1(f), 14, 2);
    if (rowSplit)
      fields << data::number(QStringLiteral("pint_1"), 14, 2);
    // The schema is built for each round because the presence of the pint_1 field itself, not its
    // value, is what the two rounds vary.
    const data::TableSchema ledger{QStringLiteral("wexas_m"), fields, {}};
    QList<data::Record> records;
    for (const Case& c : *cases) {
      data::Record r(ledger);
      r.setValue(QStringLiteral("mid"), QStringLiteral("9"));
      r.setValue(QStringLiteral("rcpno"), QString::fromLatin1(c.rcpno));
      r.setValue(QStringLiteral("payment"), amount("100.00"));
      r.setValue(QStringLiteral("pcapital"), amount("20.00"));
      r.setValue(QStringLiteral("pinterest"), amount(c.pinterest));
      r.setValue(QStringLiteral("pint_0"), amount("50.00"));
      r.setValue(QStringLiteral("pcharge"), amount("1.25"));
      if (rowSplit)
        r.setValue(QStringLiteral("pint_1"), amount(c.rowPint1));
      records << r;
      store("loan_rcp", {{"rid", text(c.rcpno)}, {"rcpno", text(c.rcpno)}});
    }
    // The ledger must lie in the data folder before the press, since the button takes the amounts
    // from there and the stored receipts carry only their numbers.
    platform::tablefile::write(QDir(installation.dataFolder()).filePath(QStringLiteral("WEXAS_M.DBF")), ledger, records);
    press("Command64");
    QStringList expected1, expected2;
    for (const Case& c : *cases) {
      expected1 << QString::fromLatin1(c.pint1);
      expected2 << QString::fromLatin1(c.pint2);
    }
    EXPECT_EQ(column("loan_rcp", "pint_1"), expected1);
    EXPECT_EQ(column("loan_rcp", "pint_2"), expected2);
    // Index 3 is the last row that both lists have. The ledger's pcharge arrives in the receipt's
    // charge field.
    EXPECT_EQ(column("loan_rcp", "pcapital").value(3), QStringLiteral("20.00"));
    EXPECT_EQ(column("loan_rcp", "charge").value(3), QStringLiteral("1.25"));
  }
}

TEST_F(OldDataTest, SecondReceiptNumbersAndTheRenumberedProject) {
  store("loan_rcp", {{"rid", text("P1")}, {"rcpno", text("0000009")}, {"date", day(2014, 11, 1)}});
  store("loan_rcp", {{"rid", text("P2")}, {"rcpno", text("0000009")}, {"date", day(2014, 12, 1)}});
  store("loan_rcp", {{"rid", text("P3")}, {"rcpno", text("0000010")}, {"date", day(2015, 1, 1)}});
  store("loan_rcp", {{"rid", text("P4")}, {"rcpno", text("ปน.ศาล")}, {"date", day(2015, 1, 1)}, {"rcpno1", text("X")}});
  store("loan_rcp", {{"rid", text("P5")}, {"rcpno", text("0000011")}, {"date", day(2014, 9, 30)}, {"rcpno1", text("Y")}});
  // Receipts sharing a number share the second number too, so 0000009 gives 2558/0000002 twice and
  // 0000010 the next one. November and December 2014 already count under 2558, although 2014 + 543
  // is 2557. The receipt without a numeric number and the one of 30 September 2014 keep what they
  // had.
  press("Command75");
  EXPECT_EQ(column("loan_rcp", "rcpno1"), (QStringList{"2558/0000002", "2558/0000002", "2558/0000003", "X", "Y"}));

  store("loan_rec", {{"rid", text("R1")}, {"pv_code", text("1234")}, {"projcode", text("00259")}, {"rentno", text("00012/2547")}});
  store("loan_rec", {{"rid", text("R2")}, {"pv_code", text("1234")}, {"projcode", text("00258")}, {"rentno", text("00013/2547")}});
  store("loan_adv", {{"pv_code", text("1234")}, {"projcode", text("00259")}, {"rentno", text("00012/2547")}, {"ref_id", text("7")}});
  press("Command76");
  // A second press must change nothing more. Only project 00259 is renumbered, 00012 to 40012, and
  // its key is rebuilt from the new number; R2 does not even get a key. The advance's pindex is
  // 1234 + 40012/2547 + 7, without the project code.
  press("Command76");
  EXPECT_EQ(column("loan_rec", "rentno"), (QStringList{"40012/2547", "00013/2547"}));
  EXPECT_EQ(column("loan_rec", "mindex"), (QStringList{"12340025940012/2547", ""}));
  EXPECT_EQ(column("loan_adv", "pindex"), QStringList{"123440012/25477"});
}

TEST_F(OldDataTest, MembersByHolderNameAndTheOldProjectListAppendedTwice) {
  // The higher contract number is stored first, so a pass that simply let the last row win would
  // keep R1 and fail.
  store("loan_rec", {{"rid", text("R2")}, {"sex", text("นาย")}, {"firstname", text("ก")}, {"lastname", text("ข")},
                     {"rentno", text("00002/2547")}, {"projcode", text("00001")}});
  store("loan_rec", {{"rid", text("R1")}, {"sex", text("นาย")}, {"firstname", text("ก")}, {"lastname", text("ข")},
                     {"rentno", text("00001/2547")}, {"projcode", text("00001")}});
  press("Command57");
  EXPECT_EQ(column("loan_cus", "rid"), QStringList{"R2"}) << "the higher contract number stands";
  EXPECT_EQ(column("loan_cus", "name"), QStringList{QStringLiteral("นายก  ข")});
  press("Command57");
  EXPECT_EQ(count("loan_cus"), 1);

  press("Command63");
  // Unlike the member list, this one grows with each press: one row of 00001 a time, although two
  // contracts carry that code.
  press("Command63");
  EXPECT_EQ(column("projitem", "pj_code"), (QStringList{"00001", "00001"}));
  // The project code now stands twice in projitem, and the number of contracts must still be two.
  press("Command17");
  EXPECT_EQ(count("loan_rec"), 2);
}

TEST_F(OldDataTest, RateConditionsReachScheduleRowsAndReceiptsOnlyWithinTheirWindow) {
  store("loan_dus", {{"mindex", text("K1")}, {"duedate", day(2005, 3, 1)}});
  store("loan_dus", {{"mindex", text("K1")}, {"duedate", day(2009, 3, 1)}});
  store("loan_dus", {{"mindex", text("K2")}, {"duedate", day(2005, 3, 1)}});
  condition("K1", "5", day(2005, 1, 1), day(2005, 12, 31), "1.50", {{"cmdno", text("7/2548")}});
  condition("K2", "5", day(2005, 1, 1), QDate(), "2.50");
  press("Command9");
  EXPECT_EQ(column("loan_dus", "rate_r"), (QStringList{"1.50", "1.50", "0.00"}))
      << "every row of the contract once its first lies within; an open end writes nothing";

  store("loan_rcp", {{"rid", text("P1")}, {"mindex", text("K1")}, {"date", day(2005, 1, 2)}});
  store("loan_rcp", {{"rid", text("P2")}, {"mindex", text("K1")}, {"date", day(2006, 6, 1)}});
  store("loan_rcp", {{"rid", text("P3")}, {"mindex", text("K3")}, {"date", day(2005, 6, 1)}});
  // Receipts are judged one by one on their own date, unlike the schedule rows: P2 belongs to K1
  // but is dated 2006, after the window, and stays at 0.00. P3 is within the dates, but K3 has no
  // condition.
  press("Command11");
  EXPECT_EQ(column("loan_rcp", "rate_n"), (QStringList{"1.50", "0.00", "0.00"}));
}

TEST_F(OldDataTest, TwinPassesSetRatesWithinAndBeforeTheirWindow) {
  // Stores one twin row of contract K1. The rate_n of 9.00 is a marker that shows whether a pass
  // wrote to the row.
  const auto twin = [&](const char* rid, int item, const QDate& start, const char* rate, const char* rateO) {
    store("loan_cnn", {{"rid", text(rid)}, {"mindex", text("K1")}, {"item", qint64(item)}, {"startdate", start},
                       {"rate", amount(rate)}, {"rate_o", amount(rateO)}, {"rate_n", amount("9.00")},
                       {"mindex_1", QVariant(QStringLiteral("K10%1").arg(item))}});
  };
  twin("T1", 1, day(2004, 1, 1), "0.00", "0.00");
  twin("T2", 2, day(2005, 1, 1), "0.00", "0.00");
  // Only this row carries rates, so a changed rate_n can come only from it; the zero rates of the
  // other two must not be written.
  twin("T3", 3, day(2006, 1, 1), "2.00", "3.00");
  press("Command50");
  EXPECT_EQ(column("loan_cnn", "rate_n"), (QStringList{"9.00", "9.00", "9.00"}))
      << "the third pass never touches rows before its start + 1, and its own row starts the day before";
  data::Table twins(*db, QStringLiteral("loan_cnn"));
  data::Record t3 = twins.select(QStringLiteral("rid = ?"), {text("T3")}).first();
  // Changing the item from 3 to 2 hands the same row to the second pass, with its start and rates
  // as before. The 2.00 appears nowhere in the result, as no row starts late enough to fall within
  // the window.
  t3.setValue(QStringLiteral("item"), qint64(2));
  twins.update(t3);
  press("Command49");
  EXPECT_EQ(column("loan_cnn", "rate_n"), (QStringList{"3.00", "3.00", "3.00"}))
      << "the second pass gives rows before the window the previous rate, its own row included";
}
