/*
 * Checks how rows from another office's table files are merged into the bank's own tables. Each
 * test stores the rows the bank already has, writes exchange files under the upload folder, runs
 * mergeGroup for one group of tables and reads the tables back. The files must be written before
 * the merge that reads them, and a later merge in the same test works on what the earlier one
 * left. The last test goes on to the card computation, to show that a merged row takes effect
 * there.
 */
#include "bank/exchange_merge.h"
#include "bank_fixture.h"
#include "ledger/card_run.h"

using bank::MergeGroup;

namespace {

// Lower bound for date_e in each merge here. It is inclusive: a stamp of 15 March 00:00 is taken,
// one of 14 March 23:59 is not.
const QDate Start(2012, 3, 15);

} // namespace

class ExchangeMerge : public BankFixture {
protected:
  using Row = QList<std::pair<const char*, QVariant>>;
  // The exchange file upload/DEMO/<table>.dbf with these fields of the
  // table's own declaration.
  void writeExchange(const char* table, const QStringList& fields, const QList<Row>& rows) {
    // Field definitions come from the table's own declaration, so the file has its types while
    // holding just the listed fields. Each name must be declared there, as the result of field()
    // is dereferenced directly.
    const data::TableSchema& full = data::tableSchema(QString::fromLatin1(table));
    data::TableSchema schema{QString::fromLatin1(table), {}, {}};
    for (const QString& f : fields)
      schema.fields << *full.field(f);
    QList<data::Record> records;
    for (const Row& values : rows) {
      // A field that is listed but not given in the row is never set, which lets a test offer a
      // row with an empty column.
      data::Record r(schema);
      for (const auto& [field, value] : values)
        r.setValue(QString::fromLatin1(field), value);
      records << r;
    }
    QDir(uploadFolder()).mkpath(QStringLiteral("DEMO"));
    platform::tablefile::write(QDir(uploadFolder()).filePath(QStringLiteral("DEMO/%1.dbf").arg(QLatin1String(table))),
                               schema, records);
  }
  // The month is fixed to March 2012, that of Start, so the day and time alone place a stamp
  // before or after the bounds.
  static QVariant at(int day, int hour, int minute) { return QDateTime(QDate(2012, 3, day), QTime(hour, minute)); }
  // Without a stop argument a null date is passed on, and the tests that do so expect their rows
  // from 15 March to be merged.
  bank::MergeOutcome merge(MergeGroup group, QDate stop = {}) {
    return bank::mergeGroup(*db, root(), QStringLiteral("DEMO"), group, Start, stop);
  }
};

TEST_F(ExchangeMerge, ContractsChangedFromTheStartDateOverwriteTheirKeyOrAreAppended) {
  store("loan_rec", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"dcapital", amount("10.00")},
                     {"stu", 2}});
  // R22 begins with R2, so a match on the start of the key would overwrite this row instead of
  // appending R2.
  store("loan_rec", {{"rid", QStringLiteral("R22")}, {"mindex", QStringLiteral("M22")}});
  // In order: R1 overwrites, R9 is too early, the two R2 rows share one new key, R3 names office
  // XXXX instead of DEMO, the next has an empty key, and R4 lies after the stop date of 19 March.
  writeExchange("loan_rec", {"rid", "mindex", "dcapital", "pv_code", "stu", "date_e"},
                {{{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"dcapital", amount("7.00")},
                  {"stu", 5}, {"date_e", at(15, 0, 0)}},
                 {{"rid", QStringLiteral("R9")}, {"mindex", QStringLiteral("M9")}, {"date_e", at(14, 23, 59)}},
                 {{"rid", QStringLiteral("R2")}, {"mindex", QStringLiteral("first")}, {"stu", 3}, {"date_e", at(16, 8, 0)}},
                 {{"rid", QStringLiteral("R2")}, {"mindex", QStringLiteral("second")}, {"date_e", at(16, 9, 0)}},
                 {{"rid", QStringLiteral("R3")}, {"pv_code", QStringLiteral("XXXX")}, {"date_e", at(16, 9, 0)}},
                 {{"rid", QString()}, {"mindex", QStringLiteral("M0")}, {"date_e", at(16, 9, 0)}},
                 {{"rid", QStringLiteral("R4")}, {"date_e", at(20, 9, 0)}}});
  // Written without rows, so the counts below come from loan_rec alone.
  writeExchange("loan_iss", {"rid_it", "date_e"}, {});

  const bank::MergeOutcome first = merge(MergeGroup::Contracts, QDate(2012, 3, 19));
  EXPECT_EQ(first.updated, 1);
  // The second R2 row finds the key already added by the first. It counts neither as another
  // append nor as an update.
  EXPECT_EQ(first.appended, 1);
  ASSERT_EQ(first.refused.rows.size(), 2) << "another office's row and one without a key";
  // Sorting by rid gives R1, R2, R22, which the indexes below rely on.
  const QList<data::Record> contracts = rows("loan_rec", QStringLiteral("rid"));
  ASSERT_EQ(contracts.size(), 3) << "the stamp of the day before and the row after the stop date stay out";
  EXPECT_EQ(contracts[0].decimal(QStringLiteral("dcapital")), baht("7.00"));
  EXPECT_EQ(contracts[0].integer(QStringLiteral("stu")), 2) << "a field the merge does not carry keeps its value";
  EXPECT_EQ(contracts[1].text(QStringLiteral("mindex")), QStringLiteral("second"));
  // The 3 comes from the first R2 row; the second replaced mindex but left stu alone, as for R1.
  EXPECT_EQ(contracts[1].integer(QStringLiteral("stu")), 3) << "an appended row takes every field of its name";
  EXPECT_EQ(contracts[2].text(QStringLiteral("rid")), QStringLiteral("R22")) << "a longer key is no match";

  // The same files again change nothing, so nothing is counted, even though the first R2 row
  // differs from the stored "second".
  const bank::MergeOutcome again = merge(MergeGroup::Contracts, QDate(2012, 3, 19));
  EXPECT_EQ(again.updated, 0);
  EXPECT_EQ(again.appended, 0);
  EXPECT_EQ(rows("loan_rec").size(), 3);
}

TEST_F(ExchangeMerge, CalendarRowsAreAppendedAsInstalmentsAndReceiptsWithoutRowKeyMatchByNumber) {
  writeExchange("loan_duc", {"rid_it", "mindex", "stu", "date_e"},
                {{{"rid_it", QStringLiteral("R101")}, {"mindex", QStringLiteral("M1")}, {"stu", QStringLiteral("8")},
                  {"date_e", at(15, 10, 0)}}});
  writeExchange("loan_due", {"rid_it", "date_e"}, {});
  writeExchange("loan_dus", {"rid_it", "date_e"}, {});
  (void)merge(MergeGroup::Schedules);
  ASSERT_EQ(rows("loan_duc").size(), 1);
  // The file has no rcpno field; the merge itself fills in this text.
  EXPECT_EQ(rows("loan_duc")[0].text(QStringLiteral("rcpno")), QStringLiteral("งวดชำระเงิน"));

  store("loan_rcp", {{"rid", QStringLiteral("DEMO05503/00001")}, {"rcpno", QStringLiteral("2555/0000001")},
                     {"mindex", QStringLiteral("M1")}, {"pay", amount("1.00")}});
  // rid_it is a column of the file but stays unset, so the stored receipt has to be found by its
  // number. The pay going from 1.00 to 2.00 shows that it was.
  writeExchange("loan_rcp", {"rid", "rid_it", "rcpno", "mindex", "pay", "date_e"},
                {{{"rid", QStringLiteral("DEMO05503/00001")}, {"rcpno", QStringLiteral("2555/0000001")},
                  {"mindex", QStringLiteral("M1")}, {"pay", amount("2.00")}, {"date_e", at(15, 10, 0)}}});
  const bank::MergeOutcome receipts = merge(MergeGroup::Receipts);
  EXPECT_EQ(receipts.updated, 1);
  EXPECT_EQ(receipts.appended, 0);
  EXPECT_EQ(rows("loan_rcp")[0].decimal(QStringLiteral("pay")), baht("2.00"));
}

TEST_F(ExchangeMerge, AMergedConditionTwinTakesTheKeysItsFieldsGive) {
  // The derived fields rid_it, mindex1 and date are left out of the file, so the values checked
  // below must come from the merge.
  const QStringList fields{"rid", "mindex", "item", "startdate", "date_e"};
  const Row twin{{"rid", QStringLiteral("DEMO25503/00001")}, {"mindex", QStringLiteral("M1")}, {"item", 2},
                 {"startdate", QDate(2012, 3, 1)}, {"date_e", at(15, 9, 0)}};
  writeExchange("loan_cnd", fields, {twin});
  writeExchange("loan_cnn", fields, {twin});
  (void)merge(MergeGroup::Conditions);
  const QList<data::Record> twins = rows("loan_cnn");
  ASSERT_EQ(twins.size(), 1);
  // The rid followed by the item in two digits: item 2 gives 02.
  EXPECT_EQ(twins[0].text(QStringLiteral("rid_it")), QStringLiteral("DEMO25503/0000102"));
  // The mindex followed by startdate as year, month and day: M1 and 20120301.
  EXPECT_EQ(twins[0].text(QStringLiteral("mindex1")), QStringLiteral("M120120301"));
  EXPECT_EQ(twins[0].date(QStringLiteral("date")), QDate(2012, 3, 1));

  Row moved = twin;
  // Index 3 is startdate in the order of twin above; reordering that row would change another
  // field here.
  moved[3].second = QDate(2012, 4, 1);
  writeExchange("loan_cnn", fields, {moved});
  (void)merge(MergeGroup::Conditions);
  // An update must derive the key again, or it would still carry the old date 20120301.
  EXPECT_EQ(rows("loan_cnn")[0].text(QStringLiteral("mindex1")), QStringLiteral("M120120401"));
}

TEST_F(ExchangeMerge, AMergedConditionIsAppliedByTheNextContractCardRun) {
  store("loan_rec", {{"rid", QStringLiteral("DEMO05401/00001")}, {"mindex", QStringLiteral("M1")},
                     {"rentno", QStringLiteral("00001/2554")}, {"pv_code", QStringLiteral("DEMO")},
                     {"loandate", QDate(2011, 1, 10)}, {"rentdate", QDate(2011, 1, 10)},
                     {"principle", amount("10000.00")}, {"rate", amount("5.00")}, {"rate_c", amount("12.00")},
                     {"code", QStringLiteral("07")}});
  store("loan_iss", {{"rid", QStringLiteral("DEMO05401/00001")}, {"mindex", QStringLiteral("M1")}, {"item", 1},
                     {"loandate", QDate(2011, 1, 10)}, {"principle", amount("10000.00")}, {"paid", amount("10000.00")}});
  // Baseline before the merge: the last row to 30 June has the contract's 5.00, so a later 1.00
  // can come only from the condition.
  ledger::CardEngine before(*db);
  const ledger::CardRunResult unchanged = before.compute(QStringLiteral("M1"), QDate(2012, 6, 30));
  ASSERT_TRUE(unchanged.ok());
  ASSERT_EQ(unchanged.rows.last().rate_n, baht("5.00"));

  // A rate change to 1 % from 1 April 2012, exchanged with its twin.
  const QStringList fields{"rid", "mindex", "item", "cmdno", "cmddate", "startdate", "types",
                           "rate", "rate_n", "tps", "tps_", "date_e"};
  const Row condition{{"rid", QStringLiteral("DEMO25503/00001")}, {"mindex", QStringLiteral("M1")}, {"item", 1},
                      {"cmdno", QStringLiteral("1/2555")},          {"cmddate", QDate(2012, 3, 15)},
                      {"startdate", QDate(2012, 4, 1)},            {"types", QStringLiteral("5")},
                      {"rate", amount("1.00")},                    {"rate_n", amount("1.00")},
                      {"tps", 1},                                  {"tps_", 5},
                      {"date_e", at(15, 9, 0)}};
  writeExchange("loan_cnd", fields, {condition});
  writeExchange("loan_cnn", fields, {condition});
  (void)merge(MergeGroup::Conditions);
  ASSERT_EQ(count("loan_cnn"), 1);
  // A new engine is built after the merge, so the result does not depend on anything the first one
  // may have kept.
  ledger::CardEngine after(*db);
  const ledger::CardRunResult run = after.compute(QStringLiteral("M1"), QDate(2012, 6, 30));
  ASSERT_TRUE(run.ok());
  EXPECT_EQ(run.rows.last().rate_n, baht("1.00")) << "the merged condition is in force";
}
