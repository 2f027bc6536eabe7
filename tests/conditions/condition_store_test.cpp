/*
 * Checks how condition changes are stored, on a real test database. Most tests store a contract,
 * add conditions through the fixture's add(), then load ConditionBuffers and hand storeCondition a
 * change. The outcome is read back from loan_cnd, which holds the condition, and loan_cnn, which
 * holds its twin under the same rid. Buffers must be loaded after the rows they are to change
 * exist, and the conflict tests rely on that moment being earlier than the other clerk's save. The
 * last suites cover the functions around the store: number proposals, counters and the rules that
 * stop a deletion.
 */
#include "conditions_fixture.h"

#include "conditions/condition_numbers.h"
#include "conditions/condition_rows.h"
#include "conditions/deletion_rules.h"
#include "data/migrate.h"
#include "support/test_database.h"

using conditions::Change;
using conditions::ConditionBuffers;
using conditions::storeCondition;

namespace {

// The refusal a store throws, or empty when it stored.
QString refusalOf(const std::function<void()>& store) {
  // Only CheckRefused becomes text. Any other exception passes through and fails the test, so a
  // database error cannot be taken for a refusal.
  try {
    store();
  } catch (const data::CheckRefused& e) {
    return e.message();
  }
  return {};
}

} // namespace

class ConditionStoreTest : public ConditionsTest {};

// The record that goes in carries neither tps nor tps_; type 5 alone must yield tps 1 and tps_ 5.
TEST_F(ConditionStoreTest, AnOpenEndedRateChangeGetsItsTwinWithTheTypesCodesAndKeys) {
  storeLoan("00001/2566", {2022, 11, 15});
  // The space inside this number is deliberate input: it must come back unchanged as part of
  // rid_it below.
  add(condition("123467 01/00001", "00001/2566", "5", {2024, 2, 1}, {{"rate", QStringLiteral("3")}, {"item", 3}}));

  const auto row = stored("loan_cnd", QStringLiteral("123467 01/00001"));
  const auto twin = stored("loan_cnn", QStringLiteral("123467 01/00001"));
  // An ASSERT, because the lines below dereference both optionals and must not run when a row is
  // missing.
  ASSERT_TRUE(row && twin);
  EXPECT_EQ(twin->date(QStringLiteral("date")), QDate(2024, 2, 1));
  // No enddate was entered, so the twin's must stay an invalid date rather than get some default.
  EXPECT_FALSE(twin->date(QStringLiteral("enddate")).isValid());
  EXPECT_EQ(twin->integer(QStringLiteral("tps_")), 5);
  EXPECT_EQ(twin->integer(QStringLiteral("tps")), 1);
  // Each derived key is a base plus a suffix. Item 3 becomes "03" after the condition number here
  // and after the contract key in mindex_1, while mindex1 ends in the start date, 2024-02-01
  // written as 20240201.
  EXPECT_EQ(twin->text(QStringLiteral("rid_it")), QStringLiteral("123467 01/0000103"));
  EXPECT_EQ(twin->text(QStringLiteral("mindex_1")), keyOf("00001/2566") + QStringLiteral("03"));
  EXPECT_EQ(twin->text(QStringLiteral("mindex1")), keyOf("00001/2566") + QStringLiteral("20240201"));
  EXPECT_EQ(twin->text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  // Every field the twin shares with its condition holds the same value.
  for (const QString& f : conditions::sharedFields())
    EXPECT_EQ(twin->value(f), row->value(f)) << f.toStdString();
}

// Only the last two digits of the item reach the keys, padded with a zero: 3 gives 03, 100 gives
// 00 and 123 gives 23. The condition row itself keeps the full number, so the item must be read
// from there and not from a key.
TEST_F(ConditionStoreTest, TheItemWrittenInTheTwinsKeysKeepsTwoDigits) {
  storeLoan("00001/2566", {2022, 11, 15});
  const struct {
    int item;
    const char* suffix;
  } cases[] = {{1, "01"}, {3, "03"}, {10, "10"}, {99, "99"}, {100, "00"}, {123, "23"}};
  int serial = 0;
  for (const auto& c : cases) {
    // Every case needs a number of its own, since adding a stored number again is refused. Serial
    // 1 is padded to five digits, giving 12346701/00001.
    const QString rid = QStringLiteral("12346701/%1").arg(++serial, 5, 10, QLatin1Char('0'));
    add(condition(rid.toLatin1().constData(), "00001/2566", "1", {2024, 2, 1}, {{"item", c.item}}));
    const auto row = stored("loan_cnd", rid);
    const auto twin = stored("loan_cnn", rid);
    EXPECT_EQ(row->integer(QStringLiteral("item")), c.item);
    EXPECT_EQ(twin->text(QStringLiteral("rid_it")), rid + QString::fromLatin1(c.suffix)) << c.item;
    EXPECT_EQ(twin->text(QStringLiteral("mindex_1")), keyOf("00001/2566") + QString::fromLatin1(c.suffix)) << c.item;
  }
}

TEST_F(ConditionStoreTest, AnEditRewritesBothRowsAndDerivesTheTwinsKeysAgain) {
  storeLoan("00001/2566", {2022, 11, 15});
  add(condition("12346701/00001", "00001/2566", "5", {2024, 2, 1}, {{"rate", QStringLiteral("3")}}));

  // Loaded after the add, so that the buffers hold the row the edit is about to change.
  ConditionBuffers buffers(*db);
  buffers.load();
  data::Record edited = condition("12346701/00001", "00001/2566", "Q", {2024, 3, 5},
                                  {{"rate", QStringLiteral("2.5")}, {"item", 2}, {"enddate", QDate(2024, 12, 31)},
                                   // the class and action code come from conditn, not from the values
                                   {"tps", 9}, {"tps_", 9}});
  storeCondition(buffers, change(Change::Edit, edited), {});

  // Type Q carries class 5 and action code 5, so both rows must show 5 in place of the 9s put in
  // above. For the class this is also a change from the 1 that type 5 gave at the add.
  for (const char* table : {"loan_cnd", "loan_cnn"}) {
    const auto r = stored(table, QStringLiteral("12346701/00001"));
    EXPECT_EQ(r->text(QStringLiteral("types")), QStringLiteral("Q")) << table;
    EXPECT_EQ(r->integer(QStringLiteral("tps")), 5) << table;
    EXPECT_EQ(r->integer(QStringLiteral("tps_")), 5) << table;
    EXPECT_EQ(r->decimal(QStringLiteral("rate")), baht("2.50")) << table;
    EXPECT_EQ(r->date(QStringLiteral("startdate")), QDate(2024, 3, 5)) << table;
  }
  // The twin's date and keys are built from the edited start and item: mindex1 moves from 20240201
  // to 20240305, and the end of rid_it from 01 to 02.
  const auto twin = stored("loan_cnn", QStringLiteral("12346701/00001"));
  EXPECT_EQ(twin->date(QStringLiteral("date")), QDate(2024, 3, 5));
  EXPECT_EQ(twin->text(QStringLiteral("mindex1")), keyOf("00001/2566") + QStringLiteral("20240305"));
  EXPECT_EQ(twin->text(QStringLiteral("rid_it")), QStringLiteral("12346701/0000102"));
  // One twin means that the old row was rewritten, not that a second was inserted beside it under
  // the new keys.
  EXPECT_EQ(count("loan_cnn"), 1);
}

TEST_F(ConditionStoreTest, DeletingOneOfThreeConditionsTakesOnlyItsTwin) {
  storeLoan("00001/2566", {2022, 11, 15});
  for (const char* rid : {"12346701/00001", "12346701/00002", "12346701/00003"})
    add(condition(rid, "00001/2566", "2", {2024, 2, 1}, {{"amount", QStringLiteral("100")}}));

  ConditionBuffers buffers(*db);
  buffers.load();
  // A deletion gets by with the number and the contract. The empty type and invalid start date
  // given here would be refused in an add.
  storeCondition(buffers, change(Change::Delete, condition("12346701/00002", "00001/2566", "", {})), {});

  EXPECT_FALSE(stored("loan_cnd", QStringLiteral("12346701/00002")));
  EXPECT_FALSE(stored("loan_cnn", QStringLiteral("12346701/00002")));
  for (const char* rid : {"12346701/00001", "12346701/00003"}) {
    EXPECT_TRUE(stored("loan_cnd", QString::fromLatin1(rid)));
    EXPECT_TRUE(stored("loan_cnn", QString::fromLatin1(rid)));
  }
  // The next edit of a remaining condition still finds its twin.
  storeCondition(buffers, change(Change::Edit, condition("12346701/00003", "00001/2566", "2", {2024, 4, 1})), {});
  EXPECT_EQ(stored("loan_cnn", QStringLiteral("12346701/00003"))->date(QStringLiteral("date")), QDate(2024, 4, 1));
}

TEST_F(ConditionStoreTest, ADeletionJoinedToAnOpenEditIsStoredByItsSaveAndUndoneByItsCancel) {
  storeLoan("00001/2566", {2022, 11, 15});
  for (const char* rid : {"12346701/00001", "12346701/00002"})
    add(condition(rid, "00001/2566", "2", {2024, 2, 1}));

  ConditionBuffers buffers(*db);
  buffers.load();
  conditions::ConditionChange deletion = change(Change::Delete, condition("12346701/00001", "00001/2566", "", {}));
  // With joinPending set, storeCondition leaves the deletion as a pending change in the buffers
  // and writes nothing to the database.
  deletion.joinPending = true;
  storeCondition(buffers, deletion, {});
  EXPECT_EQ(count("loan_cnd"), 2) << "nothing is stored before the edit's save";
  // Cancelling takes both calls, because the pending deletion covers the condition and its twin in
  // separate buffers.
  buffers.conditions().revertAll();
  buffers.twins().revertAll();
  EXPECT_GE(buffers.conditionRow(QStringLiteral("12346701/00001")), 0);

  // The deletion is put in again after the cancel. The edit that follows has joinPending false, so
  // its save writes the waiting deletion along with it.
  storeCondition(buffers, deletion, {});
  storeCondition(buffers, change(Change::Edit, condition("12346701/00002", "00001/2566", "2", {2024, 3, 1})), {});
  EXPECT_FALSE(stored("loan_cnd", QStringLiteral("12346701/00001")));
  EXPECT_FALSE(stored("loan_cnn", QStringLiteral("12346701/00001")));
  EXPECT_EQ(stored("loan_cnd", QStringLiteral("12346701/00002"))->date(QStringLiteral("startdate")), QDate(2024, 3, 1));
}

TEST_F(ConditionStoreTest, AConditionWithoutATwinChangesItsOwnRowOnly) {
  storeLoan("00001/2566", {2022, 11, 15});
  // As the restructured-schedule screens write them: a condition row alone.
  data::Record lone = condition("12346701/00001", "00001/2566", "1", {2024, 2, 1});
  // Inserted straight into the table, because storeCondition would write a twin as well.
  data::Table(*db, QStringLiteral("loan_cnd")).insert(lone);

  ConditionBuffers buffers(*db);
  buffers.load();
  // A negative index is how the buffers report that a number has no twin.
  EXPECT_LT(buffers.twinRow(QStringLiteral("12346701/00001")), 0);
  storeCondition(buffers, change(Change::Edit, condition("12346701/00001", "00001/2566", "1", {2024, 5, 1})), {});
  EXPECT_EQ(stored("loan_cnd", QStringLiteral("12346701/00001"))->date(QStringLiteral("startdate")), QDate(2024, 5, 1));
  // The edit must not create the missing twin.
  EXPECT_EQ(count("loan_cnn"), 0);
}

TEST_F(ConditionStoreTest, ValuesTheCardRunsCannotActOnAreRefusedAndNothingIsStored) {
  storeLoan("00001/2566", {2022, 11, 15});
  const struct {
    const char* name;
    const char* types;
    QDate start, end;
    QString message;
  } cases[] = {
      {"no type", "", {2024, 2, 1}, {}, conditions::NoType},
      {"a type conditn does not hold", "Z", {2024, 2, 1}, {}, conditions::UnknownType},
      {"the committees' own code", "0", {2024, 2, 1}, {}, conditions::UnknownType},
      {"no start date", "5", {}, {}, conditions::NoStartDate},
      {"an end before the start", "5", {2024, 2, 1}, {2024, 1, 31}, conditions::EndBeforeStart},
  };
  // Each case has a single bad value, so the message shows which check refused it. Buffers are new
  // for each one, and an invalid end date stands for an open-ended condition.
  for (const auto& c : cases) {
    ConditionBuffers buffers(*db);
    buffers.load();
    const data::Record values = condition("12346701/00001", "00001/2566", c.types, c.start, {{"enddate", c.end}});
    EXPECT_EQ(refusalOf([&] { storeCondition(buffers, change(Change::Add, values), {}); }), c.message) << c.name;
    // The refused row must be gone from the buffers too; left there, a later save could write it.
    EXPECT_EQ(buffers.conditions().size(), 0) << c.name;
    EXPECT_EQ(count("loan_cnd") + count("loan_cnn"), 0) << c.name;
  }
  // An end on the start day is a one-day period.
  add(condition("12346701/00001", "00001/2566", "5", {2024, 2, 1}, {{"enddate", QDate(2024, 2, 1)}}));
  EXPECT_EQ(count("loan_cnn"), 1);
}

TEST_F(ConditionStoreTest, AnEditOfAConditionAnotherUserDeletedIsRefused) {
  storeLoan("00001/2566", {2022, 11, 15});
  add(condition("12346701/00001", "00001/2566", "2", {2024, 2, 1}));
  ConditionBuffers buffers(*db);
  buffers.load();
  // The row is marked after the load, so the buffers still hold a condition that the table no
  // longer offers. Marked earlier, it would not be in the buffers and the test would not reach
  // this conflict.
  data::Table(*db, QStringLiteral("loan_cnd")).mark(QStringLiteral("rid = ?"), {QStringLiteral("12346701/00001")});

  EXPECT_EQ(refusalOf([&] {
              storeCondition(buffers, change(Change::Edit, condition("12346701/00001", "00001/2566", "2", {2024, 3, 1})), {});
            }),
            conditions::NotStored);
  // Only the condition was marked, so its twin can still be read. The old start date proves that
  // the refused edit did not write half of the pair.
  EXPECT_EQ(stored("loan_cnn", QStringLiteral("12346701/00001"))->date(QStringLiteral("startdate")), QDate(2024, 2, 1));
  // Nothing may stay pending, or the next save through these buffers would carry the refused edit
  // along.
  EXPECT_FALSE(buffers.hasChanges());
}

class TwoClerksTest : public ConditionsTest {};

TEST_F(TwoClerksTest, TwoSavingTheSameNewNumberStoreOneAndRefuseTheOther) {
  storeLoan("00001/2566", {2022, 11, 15});
  // Both writers use the connection handed to them, not the fixture's db, and both try to add the
  // same number.
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, 2, [](data::Database& on, int) {
    ConditionBuffers buffers(on);
    buffers.load();
    storeCondition(buffers, change(Change::Add, condition("12346701/00001", "00001/2566", "2", {2024, 2, 1})), {});
  });
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(outcome.refusals, QStringList{conditions::NumberStored});
  // Failures are kept apart from refusals: the loser must get the message about the stored number,
  // not a database error.
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QLatin1Char('\n')).toStdString();
  // One row in each table shows that the loser left neither a condition nor a stray twin.
  EXPECT_EQ(count("loan_cnd"), 1);
  EXPECT_EQ(count("loan_cnn"), 1);
}

// Starting from amount 100 and start 1 February, the other clerk sets order A and amount 250, then
// this clerk sets order B and start 1 April. Yes stores B, 1 April and 250. No stores A, 1
// February and 250, so even the start date that nobody contested is dropped.
TEST_F(TwoClerksTest, EditingOneConditionAsksAboutTheFieldsBothChanged) {
  storeLoan("00001/2566", {2022, 11, 15});
  const data::Record first = condition("12346701/00001", "00001/2566", "2", {2024, 2, 1}, {{"amount", QStringLiteral("100")}});
  const struct {
    const char* name;
    bool yes;
    const char* cmdno;      // stored in the end
    QDate start;            // stored in the end
  } cases[] = {
      {"Yes keeps this clerk's order number and writes the rest", true, "คส.B", {2024, 4, 1}},
      {"No takes the other clerk's row and drops this change", false, "คส.A", {2024, 2, 1}},
  };
  for (const auto& c : cases) {
    // Both tables are emptied so that the second case can add the same number again.
    data::Table(*db, QStringLiteral("loan_cnd")).mark(QStringLiteral("1 = 1"));
    data::Table(*db, QStringLiteral("loan_cnn")).mark(QStringLiteral("1 = 1"));
    add(first);
    const std::unique_ptr<data::Database> other = data::Database::open(settings);
    ConditionBuffers mine(*db), theirs(*other);
    // Both clerks must load before either one saves; otherwise the later one would already see the
    // other's values and there would be no conflict.
    mine.load();
    theirs.load();

    data::Record a = first;
    a.setValue(QStringLiteral("cmdno"), QStringLiteral("คส.A"));
    a.setValue(QStringLiteral("amount"), QStringLiteral("250"));
    conditions::ConditionChange byOther = change(Change::Edit, a);
    byOther.userId = QStringLiteral("somchai");
    // The add is stamped 10:30, the other clerk's save 10:31 and this clerk's 10:32.
    byOther.when = byOther.when.addSecs(60);
    storeCondition(theirs, byOther, {});

    // Copied from the first state, not from the other clerk's record, so the amount still reads
    // 100. That equals what this clerk loaded and therefore counts as unchanged.
    data::Record b = first;
    b.setValue(QStringLiteral("cmdno"), QStringLiteral("คส.B"));
    b.setValue(QStringLiteral("startdate"), QDate(2024, 4, 1));
    QStringList asked;
    conditions::ConditionChange mineChange = change(Change::Edit, b);
    mineChange.when = mineChange.when.addSecs(120);
    storeCondition(mine, mineChange, [&](const data::ConflictQuestion& q) {
      asked << q.table + QLatin1Char('.') + q.field;
      return c.yes;
    });

    // The order number stands in both tables but is asked about once, for loan_cnd, and the answer
    // holds for the twin too.
    EXPECT_EQ(asked, QStringList{QStringLiteral("loan_cnd.cmdno")}) << c.name;
    for (const char* table : {"loan_cnd", "loan_cnn"}) {
      const auto r = stored(table, QStringLiteral("12346701/00001"));
      EXPECT_EQ(r->text(QStringLiteral("cmdno")), QString::fromUtf8(c.cmdno)) << c.name << table;
      EXPECT_EQ(r->date(QStringLiteral("startdate")), c.start) << c.name << table;
      // Only the other clerk changed the amount: it stays, without a question.
      EXPECT_EQ(r->decimal(QStringLiteral("amount")), baht("250.00")) << c.name << table;
    }
    EXPECT_EQ(stored("loan_cnn", QStringLiteral("12346701/00001"))->date(QStringLiteral("date")), c.start) << c.name;
  }
}

class ConditionNumberTest : public ConditionsTest {};

TEST_F(ConditionNumberTest, TheProposalFollowsTheOfficesOwnHighestSerialOfTheMonth) {
  // A number is the office, the last two digits of the Buddhist year, the month and a five-digit
  // serial. March 2024 falls in 2567, so office 1234 gets 12346703/, and December 2023 gives
  // 12346612/.
  const struct {
    const char* name;
    QDate today;
    QStringList stored;
    QStringList marked;
    const char* proposal;
  } cases[] = {
      {"the first of a month", {2024, 3, 1}, {"12346702/00007"}, {}, "12346703/00001"},
      {"the first of January, when the year digits change", {2024, 1, 1}, {"12346612/00031"}, {}, "12346701/00001"},
      {"one more than the highest stored", {2024, 3, 9}, {"12346703/00002", "12346703/00010", "12346703/00009"}, {},
       "12346703/00011"},
      {"another office's rows do not count", {2024, 3, 9}, {"12346703/00002", "99996703/00050"}, {}, "12346703/00003"},
      {"a deleted highest number is proposed again", {2024, 3, 9}, {"12346703/00001"}, {"12346703/00002"},
       "12346703/00002"},
  };
  for (const auto& c : cases) {
    // Rows of the previous case would raise the highest serial, so they are marked first.
    data::Table(*db, QStringLiteral("loan_cnd")).mark(QStringLiteral("1 = 1"));
    for (const QString& rid : c.stored)
      insertRow(*db, "loan_cnd", {{"rid", rid}});
    for (const QString& rid : c.marked) {
      // Inserted and then marked, so that the number has been in use but no longer counts: with
      // 00001 stored and 00002 marked, 00002 is proposed.
      insertRow(*db, "loan_cnd", {{"rid", rid}});
      data::Table(*db, QStringLiteral("loan_cnd")).mark(QStringLiteral("rid = ?"), {rid});
    }
    EXPECT_EQ(conditions::nextRecordNumber(*db, QStringLiteral("1234"), c.today), QString::fromLatin1(c.proposal))
        << c.name;
  }
}

TEST_F(ConditionNumberTest, TheCountersCountTheStoredConditionsOfTheShownContractOnly) {
  storeLoan("00001/2566", {2022, 11, 15});
  storeLoan("00002/2566", {2022, 11, 15});
  add(condition("12346701/00001", "00001/2566", "2", {2024, 2, 1}, {{"cmdno", QStringLiteral("คส.1")}}));
  add(condition("12346701/00002", "00001/2566", "2", {2024, 2, 1}, {{"cmdno", QStringLiteral("คส.1")}}));
  add(condition("12346701/00003", "00001/2566", "2", {2024, 2, 1}, {{"cmdno", QStringLiteral("")}}));
  add(condition("12346701/00004", "00002/2566", "2", {2024, 2, 1}, {{"cmdno", QStringLiteral("คส.9")}}));

  EXPECT_EQ(conditions::conditionCount(*db, keyOf("00001/2566")), 3);
  // The three conditions carry two different order numbers, คส.1 twice and the empty one.
  EXPECT_EQ(conditions::orderCount(*db, keyOf("00001/2566")), 2) << "an empty order number counts as one";
  // No contract shown: no counts, rather than every condition of the office.
  EXPECT_EQ(conditions::conditionCount(*db, QStringLiteral("  ")), 0);
  EXPECT_EQ(conditions::orderCount(*db, QString()), 0);
  // Keys are matched whole.
  EXPECT_EQ(conditions::conditionCount(*db, QStringLiteral("1234P0001")), 0);
}

class DeletionRulesTest : public ConditionsTest {};

// A contract closes on the first 30 September on or after its date, and deletion is still allowed
// on that day. The current day is passed in, so the results do not depend on the clock.
TEST_F(DeletionRulesTest, ReceiptsAndTheClosedFiscalYearStopADeletion) {
  storeLoan("00001/2566", {2022, 11, 15});
  storeLoan("00002/2566", {2023, 9, 30});
  storeLoan("00003/2566", {2023, 1, 5});
  storeLoan("00004/2566", {});
  // The receipt is dated years after the day of its case, and that contract's year is still open
  // then, so only the receipt's existence can cause the refusal.
  insertRow(*db, "loan_rcp", {{"mindex", keyOf("00003/2566")}, {"s_flag", 1}, {"rcpno", QStringLiteral("ปป.1/2567")},
                              {"date", QDate(2030, 1, 1)}});
  const struct {
    const char* name;
    const char* rentno;
    QDate rentdate;
    QDate today;
    std::optional<QString> refusal;
  } cases[] = {
      {"on the close date", "00001/2566", {2022, 11, 15}, {2023, 9, 30}, std::nullopt},
      {"the day after the close date", "00001/2566", {2022, 11, 15}, {2023, 10, 1}, conditions::ClosedYear},
      {"a contract of 30 September closes that day", "00002/2566", {2023, 9, 30}, {2023, 9, 30}, std::nullopt},
      {"and is refused the next", "00002/2566", {2023, 9, 30}, {2023, 10, 1}, conditions::ClosedYear},
      {"an adjustment document of any date", "00003/2566", {2023, 1, 5}, {2023, 2, 1}, conditions::PaidContract},
      {"a contract without a date", "00004/2566", {}, {2023, 2, 1}, conditions::NoContractDate},
  };
  for (const auto& c : cases)
    EXPECT_EQ(conditions::deletionRefusal(*db, keyOf(c.rentno), c.rentdate, c.today), c.refusal) << c.name;
  // 15 November 2022 lies past that year's 30 September, so the close date falls in the next
  // calendar year.
  EXPECT_EQ(conditions::closeDate({2022, 11, 15}), QDate(2023, 9, 30));
}
