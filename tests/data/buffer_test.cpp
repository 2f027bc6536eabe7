/*
 * Exercises table buffers that hold edits until saveBuffers stores them, while a second user
 * changes the same rows through another database object. A typical test loads a buffer, edits it,
 * lets the other user save in between, then saves and compares three things: the questions asked,
 * the stored rows and the buffer's own state. The load has to come before the other user's save,
 * because a conflict is judged against the values the buffer read. Later tests cover large buffers
 * read in windows, the order of lists, and checks made under the write lock. BufferTest supplies
 * the stored document and the second user's edits, and LockedCheckTest adds the item check.
 */
#include "data_fixture.h"

#include "data/buffer.h"
#include "data/table.h"
#include "data/transaction.h"

using common::Decimal;
using data::ConflictQuestion;
using data::Record;
using data::Table;
using data::TableBuffer;

namespace {

// Scripted answers to the "changed by another user" question.
struct Answers {
  QList<bool> script;
  QStringList asked{}; // "table.field: mine -> theirs"
  // The resolver keeps a pointer to this object, so the Answers must outlive the save that uses
  // it. Once the script is used up it answers false, meaning No, so an unexpected question shows
  // in asked and also drops this user's change to the row.
  data::ConflictResolver resolver() {
    return [this](const ConflictQuestion& q) {
      asked << QStringLiteral("%1.%2").arg(q.table, q.field);
      return script.isEmpty() ? false : script.takeFirst();
    };
  }
};

} // namespace

// Starts each test with one stored document, A0001, with amount 100.00 and rate 5.00 and no date.
// Tests rely on it being row 0 of a freshly loaded buffer.
class BufferTest : public DataTest {
protected:
  // The base SetUp has to run first, since the insert below already works on the fixture's
  // database.
  void SetUp() override {
    DataTest::SetUp();
    Table t(*db, documents());
    Record r(documents());
    r.setValue(QStringLiteral("rid"), QStringLiteral("A0001"));
    r.setValue(QStringLiteral("cname"), QStringLiteral("เดิม"));
    r.setValue(QStringLiteral("amount"), QVariant::fromValue(baht("100.00")));
    r.setValue(QStringLiteral("rate"), QVariant::fromValue(baht("5.00")));
    t.insert(r);
  }

  // Reads through a new Table, so it shows what is stored and not what a buffer holds. The result
  // of first() is dereferenced unchecked: the table must have an unmarked row.
  Record storedDoc(data::Database& on) { return *Table(on, documents()).first(); }

  // Lines A0000, A0001, … of 1.00 each.
  void storeLines(int rows) {
    data::Transaction t(*db);
    Table stored(*db, lines());
    for (int i = 0; i < rows; ++i) {
      Record r(lines());
      // The number is padded to four digits, so 7 becomes A0007. Up to A9999 the text order is
      // then the number order, which the tests that filter and sort by rid depend on.
      r.setValue(QStringLiteral("rid"), QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')));
      r.setValue(QStringLiteral("amount"), QVariant::fromValue(baht("1.00")));
      stored.insert(r);
    }
    t.commit();
  }

  // The other user changes the given fields of the document and saves.
  void otherUserChanges(const QList<QPair<QString, QVariant>>& changes) {
    auto other = secondUser();
    TableBuffer theirs(*other, documents());
    theirs.load();
    for (const auto& [field, value] : changes)
      theirs.setValue(0, field, value);
    // Answering true keeps the other user's values should a question arise, so the change is
    // stored as given.
    data::saveBuffers(*other, {&theirs}, [](const ConflictQuestion&) { return true; });
  }
};

// After a save the stored value becomes the old value: oldValue gives 250.75, no longer 100.00.
// The next save is therefore compared with what this one wrote.
TEST_F(BufferTest, SaveWithoutOtherChangesAsksNothingAndStoresOnlyChangedFields) {
  TableBuffer mine(*db, documents());
  mine.load();
  mine.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("250.75")));
  Answers answers;
  data::saveBuffers(*db, {&mine}, answers.resolver());
  EXPECT_TRUE(answers.asked.isEmpty());
  EXPECT_EQ(storedDoc(*db).decimal(QStringLiteral("amount")), baht("250.75"));
  EXPECT_FALSE(mine.hasChanges());
  EXPECT_EQ(mine.oldValue(0, QStringLiteral("amount")).value<Decimal>(), baht("250.75"));
}

TEST_F(BufferTest, FieldsOnlyTheOtherUserChangedKeepTheirValuesWithoutAQuestion) {
  TableBuffer mine(*db, documents());
  mine.load();
  mine.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("300.00")));
  mine.setValue(0, QStringLiteral("nitems"), qint64(4));
  otherUserChanges({{QStringLiteral("rate"), QVariant::fromValue(baht("6.50"))},
                    {QStringLiteral("cname"), QStringLiteral("อื่น")},
                    {QStringLiteral("nitems"), qint64(4)}}); // the same value as this user's

  // The script holds answers although none should be needed; the check that asked is empty is what
  // proves no question came up.
  Answers answers{{true, true, true}};
  data::saveBuffers(*db, {&mine}, answers.resolver());
  EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join(QStringLiteral(", ")).toStdString();
  const Record now = storedDoc(*db);
  EXPECT_EQ(now.text(QStringLiteral("cname")), QStringLiteral("อื่น")) << "this save never writes back a value it did not change";
  EXPECT_EQ(now.decimal(QStringLiteral("rate")), baht("6.50"));
  EXPECT_EQ(now.decimal(QStringLiteral("amount")), baht("300.00"));
  EXPECT_EQ(now.integer(QStringLiteral("nitems")), 4);
  // The buffer holds the row as stored, with nothing pending.
  EXPECT_FALSE(mine.hasChanges());
  EXPECT_EQ(mine.value(0, QStringLiteral("cname")).toString(), QStringLiteral("อื่น"));
  EXPECT_EQ(mine.value(0, QStringLiteral("amount")).value<Decimal>(), baht("300.00"));
}

// Runs the same conflict once with Yes and once with No. Only cname was changed by both, yet the
// answer counts for the whole row: Yes stores this user's cname and amount, while No leaves amount
// at 100.00 as well.
TEST_F(BufferTest, AFieldBothUsersChangedAsksAndEachAnswerKeepsItsSide) {
  for (const bool keepMine : {true, false}) {
    SCOPED_TRACE(keepMine ? "Yes" : "No");
    // The first pass leaves its own values behind, so the second must put the document back to
    // 100.00, 5.00 and the first name before it loads.
    Record start = storedDoc(*db);
    start.setValue(QStringLiteral("cname"), QStringLiteral("เดิม"));
    start.setValue(QStringLiteral("rate"), QVariant::fromValue(baht("5.00")));
    start.setValue(QStringLiteral("amount"), QVariant::fromValue(baht("100.00")));
    Table(*db, documents()).update(start);
    // Marks the line stored by the previous pass as deleted. The plain count at the end leaves
    // marked rows out, so it can expect exactly 1 in both passes.
    Table(*db, lines()).mark(QStringLiteral("1 = 1"));

    TableBuffer mine(*db, documents());
    mine.load();
    mine.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("300.00")));
    mine.setValue(0, QStringLiteral("cname"), QStringLiteral("ของฉัน"));
    // A second buffer goes into the same save to show that a No on the document row does not hold
    // back the new line.
    TableBuffer children(*db, lines());
    Record line(lines());
    line.setValue(QStringLiteral("rid"), QStringLiteral("A0001"));
    line.setValue(QStringLiteral("item"), QStringLiteral("01"));
    children.append(line);
    otherUserChanges({{QStringLiteral("cname"), QStringLiteral("อื่น")}, {QStringLiteral("rate"), QVariant::fromValue(baht("6.50"))}});

    Answers answers{{keepMine}};
    data::saveBuffers(*db, {&mine, &children}, answers.resolver());
    EXPECT_EQ(answers.asked, QStringList{QStringLiteral("t_doc.cname")}) << "only the field both changed is asked about";
    const Record now = storedDoc(*db);
    EXPECT_EQ(now.decimal(QStringLiteral("rate")), baht("6.50")) << "the other user's own change stands either way";
    if (keepMine) {
      EXPECT_EQ(now.text(QStringLiteral("cname")), QStringLiteral("ของฉัน"));
      EXPECT_EQ(now.decimal(QStringLiteral("amount")), baht("300.00"));
    } else {
      EXPECT_EQ(now.text(QStringLiteral("cname")), QStringLiteral("อื่น"));
      EXPECT_EQ(now.decimal(QStringLiteral("amount")), baht("100.00")) << "No drops this screen's change to the row";
    }
    // The buffer must show the outcome too, including the other user's rate of 6.50, which it had
    // not read before the save.
    EXPECT_EQ(mine.value(0, QStringLiteral("cname")).toString(), now.text(QStringLiteral("cname")));
    EXPECT_EQ(mine.value(0, QStringLiteral("rate")).value<Decimal>(), baht("6.50"));
    EXPECT_FALSE(mine.hasChanges());
    EXPECT_EQ(Table(*db, lines()).count(), 1) << "the rest of the save is stored";
  }
}

// The other user changes row 0, which this buffer loaded but did not edit, and the only pending
// change is an appended row. Neither gives a field that both sides changed.
TEST_F(BufferTest, NewRowNeverRaisesTheQuestion) {
  TableBuffer mine(*db, documents());
  mine.load();
  Record fresh(documents());
  fresh.setValue(QStringLiteral("rid"), QStringLiteral("A0002"));
  mine.append(fresh);
  otherUserChanges({{QStringLiteral("cname"), QStringLiteral("อื่น")}});
  Answers answers;
  data::saveBuffers(*db, {&mine}, answers.resolver());
  EXPECT_TRUE(answers.asked.isEmpty());
  EXPECT_EQ(Table(*db, documents()).count(), 2);
  // The appended row gets its row number from the save, and the buffer takes it over.
  EXPECT_GT(mine.row(1).rowno(), 0);
}

// One save carries a good edit and a row whose rid is already taken. The failure undoes both in
// the database, but the buffer keeps them pending, so the user can correct the rid and save again
// without retyping the amount.
TEST_F(BufferTest, FailedSaveStoresNothingAndKeepsEveryPendingChange) {
  TableBuffer mine(*db, documents());
  mine.load();
  mine.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("999.00")));
  Record dup(documents());
  dup.setValue(QStringLiteral("rid"), QStringLiteral("A0001")); // the number is taken
  mine.append(dup);

  Answers answers;
  EXPECT_THROW(data::saveBuffers(*db, {&mine}, answers.resolver()), data::DataError);
  EXPECT_EQ(storedDoc(*db).decimal(QStringLiteral("amount")), baht("100.00"));
  EXPECT_EQ(Table(*db, documents()).count(), 1);
  EXPECT_EQ(mine.size(), 2);
  EXPECT_TRUE(mine.isNew(1));
  EXPECT_EQ(mine.value(0, QStringLiteral("amount")).value<Decimal>(), baht("999.00"));

  // The same buffer saves once the fault is mended.
  mine.setValue(1, QStringLiteral("rid"), QStringLiteral("A0002"));
  data::saveBuffers(*db, {&mine}, answers.resolver());
  EXPECT_EQ(Table(*db, documents()).count(), 2);
  // Neither the failed save nor the repeated one may leave a transaction open on this database.
  EXPECT_EQ(db->transactionDepth(), 0);
}

// The amount edit is valid, but it shares the save with a text holding a zero character, so it
// must not be stored either.
TEST_F(BufferTest, AnEditTheEngineCannotHoldIsRefusedByNameAndStoresNothing) {
  TableBuffer mine(*db, documents());
  mine.load();
  mine.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("200.00")));
  mine.setValue(0, QStringLiteral("cname"), QStringLiteral("ab") + QChar(0) + QStringLiteral("c"));
  try {
    // The resolver is left empty here because nobody else touches the row and no question can come
    // up.
    data::saveBuffers(*db, {&mine}, {});
    FAIL() << "a text with a zero character was stored";
  } catch (const data::DataError& e) {
    // The kind tells a refused value from other failures, and the message has to contain the field
    // name so that the user knows which entry to correct.
    EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
    EXPECT_TRUE(e.message().contains(QStringLiteral("cname"))) << e.message().toStdString();
  }
  EXPECT_EQ(storedDoc(*db).decimal(QStringLiteral("amount")), baht("100.00"));
  EXPECT_TRUE(mine.hasChanges());
}

// The fourth argument is a callback run as part of the save. When it throws, the error reaches the
// caller, the amount in the table is still 100.00 and the edit stays pending.
TEST_F(BufferTest, FailureInTheDirectlyWrittenPartRollsBackTheBuffers) {
  TableBuffer mine(*db, documents());
  mine.load();
  mine.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("1.00")));
  EXPECT_THROW(data::saveBuffers(*db, {&mine}, {},
                                 [] { throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("x")); }),
               data::DataError);
  EXPECT_EQ(storedDoc(*db).decimal(QStringLiteral("amount")), baht("100.00"));
  EXPECT_TRUE(mine.hasChanges());
}

// Reverting brings back the value as loaded and leaves nothing to save.
TEST_F(BufferTest, DeletingMarksTheRowAndRevertUndoesPendingChanges) {
  TableBuffer mine(*db, documents());
  mine.load();
  mine.setValue(0, QStringLiteral("cname"), QStringLiteral("ใหม่"));
  mine.revert(0);
  EXPECT_FALSE(mine.hasChanges());
  EXPECT_EQ(mine.value(0, QStringLiteral("cname")).toString(), QStringLiteral("เดิม"));

  // Deleting is a mark that the save stores. The buffer then drops the row and a plain count gives
  // 0, but a count with Marks::Included still finds 1.
  mine.markDeleted(0);
  data::saveBuffers(*db, {&mine}, {});
  EXPECT_EQ(mine.size(), 0);
  EXPECT_EQ(Table(*db, documents()).count(), 0);
  EXPECT_EQ(Table(*db, documents()).count({}, {}, data::Marks::Included), 1);
}

// A save of more rows than one read of the stored rows takes.
TEST_F(BufferTest, ChangesByAnotherUserAreFoundInEveryRowOfALargeSave) {
  constexpr int Rows = 1200;
  {
    data::Transaction t(*db);
    Table stored(*db, lines());
    for (int i = 0; i < Rows; ++i) {
      Record r(lines());
      r.setValue(QStringLiteral("rid"), QStringLiteral("A%1").arg(i));
      r.setValue(QStringLiteral("amount"), QVariant::fromValue(baht("1.00")));
      stored.insert(r);
    }
    // Without this commit the inserted lines would not be kept, and the second user could not see
    // them.
    t.commit();
  }
  TableBuffer mine(*db, lines());
  mine.load();
  ASSERT_EQ(mine.size(), Rows);
  for (int i = 0; i < Rows; ++i)
    mine.setValue(i, QStringLiteral("amount"), QVariant::fromValue(baht("2.00")));

  auto other = secondUser();
  // Loads a new buffer on each call, so the other user edits current values and can save without a
  // resolver.
  const auto theirChange = [&](int row, const char* field, const QVariant& value) {
    TableBuffer theirs(*other, lines());
    theirs.load();
    theirs.setValue(row, QString::fromLatin1(field), value);
    data::saveBuffers(*other, {&theirs}, {});
  };
  // This row was read at 1.00 and is now 2.00 here and 3.00 in the table, which makes it the one
  // conflict among 1200 edited rows. The single scripted Yes keeps 2.00.
  theirChange(Rows - 50, "amount", QVariant::fromValue(baht("3.00")));
  // After the questions, before the write: only a field this save leaves alone.
  support::AtSaveStep meanwhile(data::SaveStep::BeforeLock, [&] { theirChange(Rows - 1, "note", QStringLiteral("late")); });

  Answers answers{{true}};
  data::saveBuffers(*db, {&mine}, answers.resolver());
  EXPECT_EQ(answers.asked, QStringList{QStringLiteral("t_line.amount")});
  const QList<Record> stored = Table(*db, lines()).select();
  ASSERT_EQ(stored.size(), Rows);
  // Asserting stops at the first wrong row, where an expectation could report up to 1200 failures.
  for (int i = 0; i < Rows; ++i)
    ASSERT_EQ(stored[i].decimal(QStringLiteral("amount")), baht("2.00")) << "row " << i;
  // The note arrived after the questions, in a row this save updates. It survives because the save
  // writes only the field it changed, amount.
  EXPECT_EQ(stored[Rows - 1].text(QStringLiteral("note")), QStringLiteral("late")) << "written over after the questions";
  EXPECT_EQ(mine.value(Rows - 1, QStringLiteral("note")).toString(), QStringLiteral("late"));
  EXPECT_FALSE(mine.hasChanges());
}

// A buffer of many rows reads their values a window at a time, as they are
// looked at: a row is "as read" from the moment it was first looked at, and
// the questions are asked against that.
TEST_F(BufferTest, RowsAreReadAsTheyAreLookedAtAndAskedAboutAsRead) {
  constexpr int Rows = 1200;
  storeLines(Rows);
  TableBuffer mine(*db, lines());
  mine.load(QStringLiteral("rid >= ?"), {QStringLiteral("A0100")}, QStringLiteral("rid DESC"));
  ASSERT_EQ(mine.size(), Rows - 100);
  EXPECT_EQ(mine.row(0).text(QStringLiteral("rid")), QStringLiteral("A1199"));
  EXPECT_EQ(mine.row(Rows - 101).text(QStringLiteral("rid")), QStringLiteral("A0100"));

  auto other = secondUser();
  // Finds the line by its rid and edits row 0 of a one-row buffer, since positions in the
  // descending buffer would not fit a buffer loaded in another order.
  const auto theirChange = [&](const QString& rid, const char* field, const QVariant& value) {
    TableBuffer theirs(*other, lines());
    theirs.load(QStringLiteral("rid = ?"), {rid});
    theirs.setValue(0, QString::fromLatin1(field), value);
    data::saveBuffers(*other, {&theirs}, {});
  };
  // Row 600 (A0599) is looked at first, row 900 (A0299) only after the other user's change.
  EXPECT_EQ(mine.value(600, QStringLiteral("amount")).value<Decimal>(), baht("1.00"));
  theirChange(QStringLiteral("A0599"), "amount", QVariant::fromValue(baht("3.00")));
  theirChange(QStringLiteral("A0299"), "amount", QVariant::fromValue(baht("4.00")));
  // Seeing 4.00 shows that row 900 was not read with the load. That 4.00 is now the value its
  // later edit is compared with.
  EXPECT_EQ(mine.value(900, QStringLiteral("amount")).value<Decimal>(), baht("4.00"));
  EXPECT_FALSE(mine.hasChanges()) << "looking at rows changes none of them";

  // Both rows are set to 2.00, but only row 600 was read at 1.00 before the table went to 3.00, so
  // it alone needs the question. Row 900 goes from 4.00 to 2.00 with no conflict.
  mine.setValue(600, QStringLiteral("amount"), QVariant::fromValue(baht("2.00")));
  mine.setValue(900, QStringLiteral("amount"), QVariant::fromValue(baht("2.00")));
  EXPECT_TRUE(mine.isChanged(600));
  EXPECT_FALSE(mine.isChanged(601));
  Answers answers{{true}};
  data::saveBuffers(*db, {&mine}, answers.resolver());
  EXPECT_EQ(answers.asked, QStringList{QStringLiteral("t_line.amount")}) << "only the row read before their change";
  EXPECT_EQ(Table(*db, lines()).first(QStringLiteral("rid = ?"), {QStringLiteral("A0599")})->decimal(QStringLiteral("amount")),
            baht("2.00"));
  EXPECT_EQ(Table(*db, lines()).first(QStringLiteral("rid = ?"), {QStringLiteral("A0299")})->decimal(QStringLiteral("amount")),
            baht("2.00"));
  EXPECT_FALSE(mine.hasChanges());
}

// A screen that opens at its newest row reads the rows in sight there with
// the load, and none at the top until they are looked at.
TEST_F(BufferTest, ALoadThatOpensAtTheLastRowReadsTheRowsInSightThere) {
  storeLines(300);
  TableBuffer mine(*db, lines());
  mine.load({}, {}, QStringLiteral("rid"), TableBuffer::Sight::Last);
  // The changes come after the load, so each amount tells when its row was read: 1.00 means with
  // the load, 7.00 means on the first look afterwards.
  auto other = secondUser();
  // The three lines are the first row, the last row and the first of the last fifty, so both ends
  // of the window read by the load are covered.
  for (const char* rid : {"A0000", "A0299", "A0250"}) {
    TableBuffer theirs(*other, lines());
    theirs.load(QStringLiteral("rid = ?"), {QString::fromLatin1(rid)});
    theirs.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("7.00")));
    data::saveBuffers(*other, {&theirs}, {});
  }
  // The last SightRows rows (A0250 on) were read with the load.
  EXPECT_EQ(mine.value(299, QStringLiteral("amount")).value<Decimal>(), baht("1.00"));
  EXPECT_EQ(mine.value(250, QStringLiteral("amount")).value<Decimal>(), baht("1.00"));
  EXPECT_EQ(mine.value(0, QStringLiteral("amount")).value<Decimal>(), baht("7.00"));
}

// A grid sorted by a column lists the rows as every list does, on either
// engine: empty dates first, text by code points (PostgreSQL would put
// empty dates last and sort Thai by its locale), ties by row number.
TEST_F(BufferTest, RowsInStoredOrderPutEmptyDatesFirstAndTextInCodePointsOnEitherEngine) {
  Table t(*db, documents());
  // The rows are inserted one by one because their row numbers settle ties. An empty date is
  // passed as a null QDate.
  const auto add = [&](const char* rid, const QString& name, const QDate& date) {
    Record r(documents());
    r.setValue(QStringLiteral("rid"), QString::fromLatin1(rid));
    r.setValue(QStringLiteral("cname"), name);
    r.setValue(QStringLiteral("docdate"), date);
    t.insert(r);
  };
  add("A0002", QStringLiteral("เอ"), QDate(2024, 5, 1));
  add("A0003", QStringLiteral("กา"), {});
  add("A0004", QStringLiteral("B"), QDate(2024, 1, 1));
  add("A0005", QStringLiteral("a"), {});
  TableBuffer mine(*db, documents());
  mine.load();
  // The order is a list of row positions in the buffer; turning them into rids makes the expected
  // order readable and independent of how the buffer was loaded.
  const auto ridsOf = [](const TableBuffer& buffer, const QList<int>& order) {
    QStringList out;
    for (int i : order)
      out << buffer.row(i).text(QStringLiteral("rid"));
    return out.join(u' ');
  };
  const auto rids = [&](const QList<int>& order) { return ridsOf(mine, order); };
  // A0001 (the fixture's) has no date either.
  EXPECT_EQ(rids(mine.inStoredOrder({QStringLiteral("docdate")})), QStringLiteral("A0001 A0003 A0005 A0004 A0002"));
  // By code points, capital B comes before small a, and both before the Thai names. A locale order
  // would normally put a before B.
  EXPECT_EQ(rids(mine.inStoredOrder({QStringLiteral("cname")})), QStringLiteral("A0004 A0005 A0003 A0001 A0002"));

  // Loaded in a list's order, the buffer is in it; a save that moves a row
  // sends the list back to the table for the order.
  TableBuffer listed(*db, documents());
  listed.load({}, {}, listed.orderOf({QStringLiteral("docdate")}));
  const auto listedRids = [&](const QList<int>& order) { return ridsOf(listed, order); };
  EXPECT_EQ(listedRids(listed.inStoredOrder({QStringLiteral("docdate")})), QStringLiteral("A0001 A0003 A0005 A0004 A0002"));
  EXPECT_EQ(listedRids(listed.inStoredOrder({QStringLiteral("cname")})), QStringLiteral("A0004 A0005 A0003 A0001 A0002"));
  // Row 4 is the last in date order, A0002 of 1 May 2024. Its new date, 31 December 2023, is
  // earlier than A0004's 1 January 2024, so the two must change places while the rows without a
  // date stay in front.
  listed.setValue(4, QStringLiteral("docdate"), QDate(2023, 12, 31)); // A0002
  data::saveBuffers(*db, {&listed}, {});
  EXPECT_EQ(listedRids(listed.inStoredOrder({QStringLiteral("docdate")})), QStringLiteral("A0001 A0003 A0005 A0002 A0004"));
}

// Two writers of the same item: a check that the item is not stored yet,
// made by every save under the write lock.
class LockedCheckTest : public BufferTest {
protected:
  // The callback returns true when the item is already stored, and true means refuse, the opposite
  // of what the function's name suggests. It queries the database passed in, which should be the
  // one being saved so that the count runs within that save. That database is held by reference
  // and must outlive the check; the item is copied. The message and the control name come back in
  // the CheckRefused exception.
  static data::LockedCheck itemFree(data::Database& on, const QString& item) {
    return {lines().name, item,
            [&on, item] { return Table(on, lines()).count(QStringLiteral("item = ?"), {item}) > 0; },
            QStringLiteral("รายการนี้มีแล้ว"), QStringLiteral("txtItem")};
  }
  // Competing lines share the rid and the item, so the note is the only way to tell whose line was
  // stored.
  static Record line(const QString& item, const char* note) {
    Record r(lines());
    r.setValue(QStringLiteral("rid"), QStringLiteral("A0001"));
    r.setValue(QStringLiteral("item"), item);
    r.setValue(QStringLiteral("note"), QString::fromLatin1(note));
    return r;
  }
};

TEST_F(LockedCheckTest, ASecondUserWhoSavesFirstMakesTheCheckRefuseAndNothingOfTheSaveIsStored) {
  TableBuffer doc(*db, documents());
  doc.load();
  doc.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("300.00")));
  TableBuffer mine(*db, lines());
  mine.append(line(QStringLiteral("07"), "mine"));

  auto other = secondUser();
  // The other user's save runs just before this save takes the write lock. A check made earlier
  // would still find item 07 free; made under the lock, it finds the line and refuses.
  support::AtSaveStep race(data::SaveStep::BeforeLock, [&] {
    TableBuffer theirs(*other, lines());
    theirs.append(line(QStringLiteral("07"), "them"));
    data::saveBuffers(*other, {&theirs}, {}, {}, {itemFree(*other, QStringLiteral("07"))});
  });
  try {
    data::saveBuffers(*db, {&doc, &mine}, {}, {}, {itemFree(*db, QStringLiteral("07"))});
    FAIL() << "both saves passed the check";
  } catch (const data::CheckRefused& e) {
    EXPECT_EQ(e.message(), QStringLiteral("รายการนี้มีแล้ว"));
    EXPECT_EQ(e.control(), QStringLiteral("txtItem"));
  }
  const QList<Record> stored = Table(*db, lines()).select();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].text(QStringLiteral("note")), QStringLiteral("them"));
  // The document edit belonged to the refused save, so its amount must still be 100.00 although
  // the check concerned only the line.
  EXPECT_EQ(storedDoc(*db).decimal(QStringLiteral("amount")), baht("100.00"));
  EXPECT_EQ(db->transactionDepth(), 0);
  EXPECT_TRUE(mine.isNew(0)) << "the refused save keeps its pending rows";
  EXPECT_TRUE(doc.hasChanges());
}

// The save has both a taken item and a conflict on cname. The check comes first, so the user is
// not asked about a save that is refused anyway, and the other user's name stays stored.
TEST_F(LockedCheckTest, ARefusalBeforeTheQuestionsAsksNothing) {
  Table(*db, lines()).insert(line(QStringLiteral("07"), "stored"));
  TableBuffer doc(*db, documents());
  doc.load();
  doc.setValue(0, QStringLiteral("cname"), QStringLiteral("ของฉัน"));
  otherUserChanges({{QStringLiteral("cname"), QStringLiteral("อื่น")}});
  Answers answers{{true}};
  EXPECT_THROW(data::saveBuffers(*db, {&doc}, answers.resolver(), {}, {itemFree(*db, QStringLiteral("07"))}),
               data::CheckRefused);
  EXPECT_TRUE(answers.asked.isEmpty());
  EXPECT_EQ(storedDoc(*db).text(QStringLiteral("cname")), QStringLiteral("อื่น"));
}

// Each writer saves through its own database object with the same check. One wins the lock first
// and stores; the other seven must end in the check's refusal, not in a different error, which is
// why failures has to be empty.
TEST_F(LockedCheckTest, EightConcurrentWritersOfTheSameItemStoreExactlyOne) {
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, 8, [](data::Database& on, int w) {
    TableBuffer mine(on, lines());
    // The note is the writer's number. The temporary byte array lives until the end of this
    // statement, and line copies the text into a QString before that.
    mine.append(line(QStringLiteral("09"), QByteArray::number(w).constData()));
    data::saveBuffers(on, {&mine}, {}, {}, {itemFree(on, QStringLiteral("09"))});
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(outcome.refusals, QStringList(7, QStringLiteral("รายการนี้มีแล้ว")));
  EXPECT_EQ(Table(*db, lines()).count(QStringLiteral("item = ?"), {QStringLiteral("09")}), 1);
}
