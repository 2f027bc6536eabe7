/*
 * Runs the data layer's tables against the fixture's live database, on SQLite or PostgreSQL. The
 * usual path fills a Record through setValue, which checks and shapes the value, stores it through
 * a Table, and reads it back by row number, by select or by plain SQL. Marking hides a row without
 * removing it, so plain SQL meets two names: t_doc shows the unmarked rows, while t_doc__all holds
 * the marked ones too. Several tests expect particular row numbers or totals and so need tables
 * that start out empty. The later tests read the engine's query plan and branch on the engine,
 * since plan wording and index names differ.
 */
#include "data_fixture.h"

#include "data/result.h"
#include "data/table.h"
#include "data/transaction.h"

using common::Decimal;
using data::Record;
using data::Table;

namespace {

// Builds the smallest useful document row. The amount travels as text into Decimal, so no binary
// float is involved on the way to the field.
Record doc(const data::TableSchema& schema, const QString& rid, const char* amount = "0") {
  Record r(schema);
  r.setValue(QStringLiteral("rid"), rid);
  r.setValue(QStringLiteral("amount"), QVariant::fromValue(Decimal::fromString(QString::fromLatin1(amount))));
  return r;
}

} // namespace

// Follows three rows through the whole life of a mark: 3 stored, 1 marked leaves 2 visible, pack
// removes the marked one for good, and zap empties the table of the remaining 2.
TEST_F(DataTest, MarkedRowsAreInvisibleToEveryReadAndGoneAfterPacking) {
  Table t(*db, documents());
  for (const char* rid : {"A0001", "A0002", "A0003"})
    t.insert(doc(documents(), QString::fromLatin1(rid)));
  EXPECT_EQ(t.mark(QStringLiteral("rid = ?"), {QStringLiteral("A0002")}), 1);

  EXPECT_EQ(t.count(), 2);
  EXPECT_EQ(t.select().size(), 2);
  EXPECT_FALSE(t.first(QStringLiteral("rid = ?"), {QStringLiteral("A0002")}));
  // A free query over the table's name never sees the marked row either.
  EXPECT_EQ(data::query(*db, QStringLiteral("SELECT rid FROM t_doc ORDER BY rid")).rows.size(), 2);
  // Counting with the marks included proves that the row is hidden but still stored; without this
  // step the pack below could not be told from a removal done by mark itself.
  EXPECT_EQ(t.count({}, {}, data::Marks::Included), 3);

  EXPECT_EQ(t.pack(), 1);
  EXPECT_EQ(t.count({}, {}, data::Marks::Included), 2);
  EXPECT_EQ(t.zap(), 2);
  EXPECT_EQ(t.count({}, {}, data::Marks::Included), 0);
}

// The number must be unique among unmarked rows, so marking a row frees its number for a new one.
TEST_F(DataTest, UniqueNumberIsRefusedAmongUnmarkedRowsOnly) {
  Table t(*db, documents());
  t.insert(doc(documents(), QStringLiteral("A0001")));
  // The exception is caught by hand because its kind matters: EXPECT_THROW would accept a
  // DataError raised for some other reason.
  try {
    t.insert(doc(documents(), QStringLiteral("A0001")));
    FAIL() << "a second row with the same number was stored";
  } catch (const data::DataError& e) {
    EXPECT_EQ(e.kind(), data::DataError::Kind::Duplicate);
  }
  t.mark(QStringLiteral("rid = ?"), {QStringLiteral("A0001")});
  EXPECT_NO_THROW(t.insert(doc(documents(), QStringLiteral("A0001"))));
}

TEST_F(DataTest, ValuesComeBackExactlyAsStored) {
  Table t(*db, documents());
  // Blanks at both ends are dropped on the way in, so the number reads back as A0001. The amount
  // is the largest that fits: ten whole digits and two decimals.
  Record r = doc(documents(), QStringLiteral("  A0001  "), "9999999999.99");
  // The limit counts code points after the leading blanks are gone; if the two blanks counted,
  // only eight letters would survive. The cut may fall inside a written syllable, as it does here,
  // where the mark above the last consonant is lost.
  r.setValue(QStringLiteral("cname"), QStringLiteral("  นายสมศักดิ์ใจดีมาก  ")); // 19 code points, cut to 10
  r.setValue(QStringLiteral("rate"), QVariant::fromValue(Decimal::fromString(u"-7.25")));
  r.setValue(QStringLiteral("docdate"), QDate(2026, 9, 30));
  // The 450 milliseconds are there to be lost: a date with time is kept to the whole second and
  // reads back as 08:05:09.
  r.setValue(QStringLiteral("date_e"), QDateTime(QDate(2026, 12, 21), QTime(8, 5, 9, 450)));
  // A number beyond 32 bits shows that the field keeps the full 64-bit range.
  r.setValue(QStringLiteral("nitems"), 1234567890123LL);
  r.setValue(QStringLiteral("paid"), true);
  const qint64 rowno = t.insert(r);

  const Record back = *t.byRowno(rowno);
  EXPECT_EQ(back.text(QStringLiteral("rid")), QStringLiteral("A0001"));
  EXPECT_EQ(back.text(QStringLiteral("cname")), QStringLiteral("นายสมศักดิ"));
  EXPECT_EQ(back.decimal(QStringLiteral("amount")).toString(), QStringLiteral("9999999999.99"));
  EXPECT_EQ(back.decimal(QStringLiteral("rate")).toString(), QStringLiteral("-7.25"));
  EXPECT_EQ(back.date(QStringLiteral("docdate")), QDate(2026, 9, 30));
  EXPECT_EQ(back.dateTime(QStringLiteral("date_e")), QDateTime(QDate(2026, 12, 21), QTime(8, 5, 9)));
  EXPECT_EQ(back.integer(QStringLiteral("nitems")), 1234567890123LL);
  EXPECT_TRUE(back.logical(QStringLiteral("paid")));

  // Empty values: a null date stays empty, a number reads as zero.
  const qint64 empty = t.insert(doc(documents(), QStringLiteral("A0002")));
  EXPECT_FALSE(t.byRowno(empty)->date(QStringLiteral("docdate")).isValid());
  EXPECT_TRUE(t.byRowno(empty)->decimal(QStringLiteral("amount")).isZero());
}

// The refusal comes from setValue itself, before any table is involved, so a bad value cannot even
// get into a record.
TEST_F(DataTest, ValueThatDoesNotFitItsFieldIsRefusedNotRounded) {
  Record r(documents());
  struct Case {
    const char* name;
    const char* field;
    QVariant value;
  };
  // Each value misses by one property: 1.005 needs a third decimal, 10000000000.00 has eleven
  // whole digits where ten fit. The double 0.1 is refused for its type, although 0.10 would fit
  // the field.
  const Case cases[] = {
      {"three decimals", "amount", QVariant::fromValue(Decimal::fromString(u"1.005"))},
      {"too many whole digits", "amount", QVariant::fromValue(Decimal::fromString(u"10000000000.00"))},
      {"text that is no number", "amount", QStringLiteral("12a")},
      {"binary float", "amount", QVariant(0.1)},
      {"text that is no integer", "nitems", QStringLiteral("x")},
  };
  for (const Case& c : cases) {
    // The trace adds the case's name to a failure, which otherwise would point at the same line
    // for all the cases.
    SCOPED_TRACE(c.name);
    try {
      r.setValue(QString::fromLatin1(c.field), c.value);
      ADD_FAILURE() << "accepted";
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
    }
  }
}

// Each odd amount is followed by a negative one that is a hundredth larger, so a pair adds up to
// -0.01 and the 500 pairs to -5.00. The terms are over a thousand million each, which makes a lost
// hundredth show in the result.
TEST_F(DataTest, ThousandAmountsSumExactlyAfterTheRoundTrip) {
  Table t(*db, lines());
  Decimal expected;
  {
    // One transaction spans all the inserts, and the inner block ends its life before the rows are
    // read back for the sum.
    data::Transaction tx(*db);
    for (int i = 1; i <= 1000; ++i) {
      Record r(lines());
      r.setValue(QStringLiteral("rid"), QStringLiteral("R1"));
      r.setValue(QStringLiteral("item"), QString::number(i % 100));
      // 0.01, 0.02, … with alternating signs and a large part: a float sum drifts.
      const Decimal amount = Decimal::fromUnits((i % 2 ? 1 : -1) * (123456789000LL + i), 2);
      r.setValue(QStringLiteral("amount"), QVariant::fromValue(amount));
      expected += amount;
      t.insert(r);
    }
    tx.commit();
  }
  Decimal total;
  for (const Record& r : t.select())
    total += r.decimal(QStringLiteral("amount"));
  EXPECT_EQ(total, expected);
  // The fixed text guards against an error made equally in both sums, which the comparison above
  // would not notice.
  EXPECT_EQ(total.toString(), QStringLiteral("-5.00"));
}

// Fields are matched by name: rid and amount exist in both tables and are carried over, cname has
// no place in the target and is dropped without an error, and note, which the source lacks, stays
// empty.
TEST_F(DataTest, AppendTakesSameNamedFieldsAndDropsTheRest) {
  Table docs(*db, documents());
  Record source = doc(documents(), QStringLiteral("A0001"), "150.50");
  source.setValue(QStringLiteral("cname"), QStringLiteral("ไม่มีในตารางปลายทาง"));
  docs.insert(source);
  docs.insert(doc(documents(), QStringLiteral("A0002"), "20.00"));
  docs.mark(QStringLiteral("rid = ?"), {QStringLiteral("A0002")});

  Table target(*db, lines());
  EXPECT_EQ(target.appendFrom(docs), 1); // the marked row is not appended
  const auto rows = target.select();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].text(QStringLiteral("rid")), QStringLiteral("A0001"));
  EXPECT_EQ(rows[0].decimal(QStringLiteral("amount")), baht("150.50"));
  EXPECT_EQ(rows[0].text(QStringLiteral("note")), QString());
}

// Rows read from a table file hold every number as a Decimal, a whole
// number field included.
TEST_F(DataTest, AppendedNumbersGoIntoAWholeNumberFieldExactlyOrAreRefusedByName) {
  struct Case {
    const char* number;
    // Decimals declared for the source field, which must be enough for the number as written:
    // 40.00 needs 2.
    int decimals;
    std::optional<qint64> stored; // none: refused
  } const cases[] = {
      {"12", 0, 12},
      {"-7", 0, -7},
      {"40.00", 2, 40},
      {"9223372036854775807", 0, std::numeric_limits<qint64>::max()},
      {"12.50", 2, std::nullopt},
      {"9223372036854775808", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // This schema only gives the source record its shape; no such table is made in the database. A
    // width of 20 leaves room for 9223372036854775808, one more than a qint64 can hold, so that it
    // is the target that refuses it.
    const data::TableSchema file{QStringLiteral("t_file"),
                                 {data::text(QStringLiteral("rid"), 15), data::number(QStringLiteral("nitems"), 20, c.decimals)},
                                 {}};
    Record source(file);
    source.setValue(QStringLiteral("rid"), QStringLiteral("F1"));
    source.setValue(QStringLiteral("nitems"), QVariant::fromValue(Decimal::fromString(QString::fromLatin1(c.number))));
    Table target(*db, documents());
    // The table is emptied for each case, because every source row carries the number F1, which
    // must be unique, and because the counts below expect just this case's row.
    target.zap();
    if (c.stored) {
      EXPECT_EQ(target.appendFrom({source}), 1);
      ASSERT_EQ(target.count(), 1);
      EXPECT_EQ(target.first()->integer(QStringLiteral("nitems")), *c.stored);
      continue;
    }
    try {
      target.appendFrom({source});
      ADD_FAILURE() << "stored as " << target.first()->integer(QStringLiteral("nitems"));
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
      // The message has to name the field, so that whoever appends a file can tell which column
      // holds the bad number.
      EXPECT_TRUE(e.message().contains(QStringLiteral("nitems"))) << e.message().toStdString();
    }
    // A refused append leaves no row behind, not even one with the offending field empty.
    EXPECT_EQ(target.count(), 0);
  }
}

TEST_F(DataTest, BeginsWithSearchBindsTheTypedTextAsAValue) {
  Table t(*db, documents());
  for (const char* rid : {"A0001", "A0002", "B0001", "A'%_"})
    t.insert(doc(documents(), QString::fromLatin1(rid)));
  // The text is needed twice, once for its length and once for the comparison, so each call passes
  // it as two parameters. With A000 the first four characters of each rid are compared, which fits
  // A0001 and A0002.
  const QString beginsWith = QStringLiteral("substr(rid, 1, length(?)) = ?");
  EXPECT_EQ(t.count(beginsWith, {QStringLiteral("A000"), QStringLiteral("A000")}), 2);
  // Quote and wildcard characters are only characters.
  EXPECT_EQ(t.count(beginsWith, {QStringLiteral("A'%"), QStringLiteral("A'%")}), 1);
  // Pasted into the statement, this text would make the condition true for all rows; bound as a
  // value it is merely a beginning that no rid has.
  EXPECT_EQ(t.count(beginsWith, {QStringLiteral("x' OR '1'='1"), QStringLiteral("x' OR '1'='1")}), 0);
}

// A window of a large table is read by row numbers in an order and the rows
// beyond its ends; both engines give the same order: text by code point,
// empty dates first, then stored order.
TEST_F(DataTest, RowNumbersComeInOrderAndTheRowsBeyondARowFollowThatOrder) {
  data::Table docs(*db, documents());
  const struct {
    // The values are stored out of order and with ties, two rows of b, two empty dates and two of
    // 1 March, so that both the sort and the tie-break by row number show in the results.
    const char* cname;
    QDate docdate;
  } stored[] = {{"b", QDate(2024, 3, 1)}, {"ก", QDate()},           {"B", QDate(2024, 1, 1)},
                {"a", QDate(2024, 3, 1)}, {"b", QDate()},           {"ข", QDate(2024, 2, 1)}};
  QList<qint64> numbers;
  for (const auto& s : stored) {
    data::Record r(documents());
    r.setValue(QStringLiteral("rid"), QStringLiteral("R%1").arg(numbers.size()));
    r.setValue(QStringLiteral("cname"), QString::fromUtf8(s.cname));
    r.setValue(QStringLiteral("docdate"), s.docdate);
    numbers << docs.insert(r);
  }
  data::Record marked(documents());
  marked.setValue(QStringLiteral("rid"), QStringLiteral("R9"));
  // A comes before B in code point order, so if marked rows were let in, this one would head the
  // list by cname.
  marked.setValue(QStringLiteral("cname"), QStringLiteral("A"));
  marked.setMarked(true);
  docs.insert(marked);
  // Turns positions in the stored list into the row numbers the database gave out, so the
  // expectations do not depend on where numbering starts.
  const auto at = [&numbers](std::initializer_list<int> positions) {
    QList<qint64> n;
    for (int p : positions)
      n << numbers[p];
    return n;
  };
  EXPECT_EQ(docs.rownos({}, {}, {QStringLiteral("cname")}), at({2, 3, 0, 4, 1, 5})) << "B a b b ก ข";
  EXPECT_EQ(docs.rownos({}, {}, {QStringLiteral("docdate")}), at({1, 4, 2, 5, 0, 3}));
  // Descending order turns the tie-break round as well: of the two rows dated 1 March, position 3
  // now comes before position 0. The limit of 3 then ends the list at 1 February.
  EXPECT_EQ(docs.rownos({}, {}, {QStringLiteral("docdate")}, true, 3), at({3, 0, 5}));
  EXPECT_EQ(docs.rownos(QStringLiteral("cname <> ?"), {QStringLiteral("a")}, {QStringLiteral("cname")}, false, 2), at({2, 0}));

  const struct {
    const char* name;
    const char* field;
    QVariant value;
    int row; // position in `stored`; -1: at or beyond the value itself
    bool after;
    // Positions in reading order away from the starting point, so for the rows before it the
    // nearest comes first.
    QList<int> expected;
  } cases[] = {
      {"text after a row", "cname", QStringLiteral("b"), 0, true, {4, 1, 5}},
      {"text before a row", "cname", QStringLiteral("b"), 4, false, {0, 3, 2}},
      {"text at or after a value", "cname", QStringLiteral("b"), -1, true, {0, 4, 1, 5}},
      {"dates after an empty one", "docdate", QDate(), 1, true, {4, 2, 5, 0, 3}},
      {"dates before an empty one", "docdate", QDate(), 4, false, {1}},
      {"dates before a date", "docdate", QDate(2024, 2, 1), 5, false, {2, 4, 1}},
      {"dates after a date", "docdate", QDate(2024, 3, 1), 0, true, {3}},
      {"dates at or after a date", "docdate", QDate(2024, 2, 1), -1, true, {5, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString field = QString::fromLatin1(c.field);
    // Row number 0 lies below the stored rows, so a bound with it takes in the rows equal to the
    // value: at or after b gives both b rows, whereas after row 0 gives only the second.
    const data::Table::Bound b = docs.beyond(field, c.value, c.row < 0 ? 0 : numbers[c.row], c.after);
    QList<qint64> expected;
    for (int p : c.expected)
      expected << numbers[p];
    // Rows before the bound are read in descending order. A window scrolling upwards thus gets its
    // nearest neighbours first, and a limit would cut off the far end.
    EXPECT_EQ(docs.rownos(b.where, b.params, {field}, !c.after), expected);
  }
}

// Whole numbers read straight from the engine take their parameters as
// every other statement does, and a statement that fails says so.
TEST_F(DataTest, WholeNumbersAreSelectedWithEveryKindOfParameterAndAFailureThrows) {
  data::Table docs(*db, documents());
  // The second row leaves the whole number and the date empty, so that the conditions can also be
  // tried against a row with missing values.
  const auto add = [&](const char* rid, const char* amount, bool paid, const QVariant& items, const QDate& date) {
    data::Record r(documents());
    r.setValue(QStringLiteral("rid"), QString::fromLatin1(rid));
    r.setValue(QStringLiteral("cname"), QStringLiteral("นาย ") + QString::fromLatin1(rid));
    r.setValue(QStringLiteral("amount"), QVariant::fromValue(baht(amount)));
    r.setValue(QStringLiteral("paid"), paid);
    r.setValue(QStringLiteral("nitems"), items);
    r.setValue(QStringLiteral("docdate"), date);
    return docs.insert(r);
  };
  const qint64 a = add("A1", "12.50", true, 3, QDate(2024, 5, 1));
  const qint64 b = add("A2", "100.00", false, QVariant(), QDate());
  const struct {
    const char* where;
    QVariant param;
    std::vector<qint64> expected;
  } cases[] = {
      {"amount = ?", QVariant::fromValue(baht("12.5")), {a}},
      {"amount = ?", QVariant::fromValue(baht("100.00")), {b}},
      {"paid = ?", true, {a}},
      {"paid = ?", false, {b}},
      {"nitems = ?", 3, {a}},
      {"nitems = ?", qint64(3), {a}},
      {"docdate = ?", QDate(2024, 5, 1), {a}},
      {"cname = ?", QStringLiteral("นาย A2"), {b}},
      {"rid > ?", QStringLiteral(""), {a, b}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(db->integers(QStringLiteral("SELECT _rowno FROM t_doc WHERE %1 ORDER BY _rowno").arg(QString::fromLatin1(c.where)),
                           {c.param}),
              c.expected)
        << c.where << " " << c.param.toString().toStdString();
  // The empty whole number of the second row comes back as 0, so a caller of integers cannot tell
  // it from a stored zero.
  EXPECT_EQ(db->integers(QStringLiteral("SELECT nitems FROM t_doc ORDER BY _rowno")), (std::vector<qint64>{3, 0}));
  EXPECT_THROW((void)db->integers(QStringLiteral("SELECT nosuch FROM t_doc")), data::DataError);
  // One placeholder with two parameters is an error; the surplus value is not quietly ignored.
  EXPECT_THROW((void)db->integers(QStringLiteral("SELECT _rowno FROM t_doc WHERE rid = ?"), {QStringLiteral("A1"), 2}),
               data::DataError);
}

TEST_F(DataTest, BeginsWithFindsEveryRowThatBeginsWithTheTextAndNoOther) {
  data::Table docs(*db, documents());
  // The last rows are chosen for the upper end of the range: aก begins with a but sorts after
  // every a followed by a Latin letter, and b is the first text that must stay out.
  const QStringList names{QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("ac"), QStringLiteral("a"),
                          QStringLiteral("aก"), QStringLiteral("b"), QString(), QStringLiteral("ก")};
  for (int i = 0; i < names.size(); ++i) {
    data::Record r(documents());
    r.setValue(QStringLiteral("rid"), QStringLiteral("R%1").arg(i));
    r.setValue(QStringLiteral("cname"), names[i]);
    docs.insert(r);
  }
  const struct {
    QString start;
    QStringList expected;
  } cases[] = {{QStringLiteral("a"), {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("ac"), QStringLiteral("aก")}},
               {QStringLiteral("ab"), {QStringLiteral("ab"), QStringLiteral("abc")}},
               {QStringLiteral("ก"), {QStringLiteral("ก")}},
               {QStringLiteral("c"), {}},
               {QString(), {QString(), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"), QStringLiteral("ac"),
                            QStringLiteral("aก"), QStringLiteral("b"), QStringLiteral("ก")}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start.toStdString());
    const data::Table::Bound b = docs.beginsWith(QStringLiteral("cname"), c.start);
    QStringList found;
    for (const qint64 n : docs.rownos(b.where, b.params, {QStringLiteral("cname")}))
      found << docs.byRowno(n)->text(QStringLiteral("cname"));
    EXPECT_EQ(found, c.expected);
  }
}

// A record number's series and a list that follows typing search by a
// beginning: on either engine the search goes through the field's index,
// and a database indexed before that index was made gets it at its next
// start.
TEST_F(DataTest, ABeginningIsFoundThroughTheFieldsIndexAlsoOnADatabaseIndexedBefore) {
  const bool pg = db->engine() == data::Engine::Postgres;
  // Returns the engine's plan for a beginning search as text, using the condition that beginsWith
  // really builds, so a change there is tested here too.
  const auto plan = [this, pg] {
    const data::Table::Bound b = Table(*db, documents()).beginsWith(QStringLiteral("rid"), QStringLiteral("A00"));
    QString sql = QStringLiteral("SELECT rid FROM t_doc WHERE ") + b.where;
    // EXPLAIN takes no bound values on PostgreSQL; these are the test's own.
    for (const QVariant& v : b.params)
      sql.replace(sql.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
    if (pg)
      db->exec(QStringLiteral("SET enable_seqscan = off"));
    QString shown;
    // The last column holds the readable step on both engines: PostgreSQL returns a single column,
    // while SQLite puts numeric columns before the text.
    for (const QVariantList& row : data::query(*db, (pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql).rows)
      shown += row.last().toString() + QLatin1Char('\n');
    return shown;
  };
  const QString index = pg ? QStringLiteral("t_doc__rid__cl") : QStringLiteral("t_doc__rid");
  if (pg) {
    // Enough rows that reading them all costs the planner more than the index.
    db->exec(QStringLiteral("INSERT INTO t_doc__all (rid) SELECT 'B' || g FROM generate_series(1, 5000) AS g"));
    db->exec(QStringLiteral("ANALYZE t_doc__all"));
  }
  EXPECT_TRUE(plan().contains(index)) << plan().toStdString();
  if (!pg)
    return;
  // As older starts left it: its code-point twin without the row number,
  // and with it over every row, marked or not.
  for (const QString& older : {QStringLiteral("(rid COLLATE \"C\" NULLS FIRST)"), QStringLiteral("(rid COLLATE \"C\" NULLS FIRST, _rowno)")}) {
    db->exec(QStringLiteral("DROP INDEX t_doc__rid__cl"));
    const QString name = older.contains(QStringLiteral("_rowno")) ? QStringLiteral("t_doc__rid__cr") : QStringLiteral("t_doc__rid__c");
    db->exec(QStringLiteral("CREATE INDEX %1 ON t_doc__all %2").arg(name, older));
    // A fingerprint that no longer matches makes ensureSchema look at the indexes again; the
    // schema itself is unchanged and would give it no reason to.
    db->exec(QStringLiteral("UPDATE schema_version__all SET fingerprint = 'indexed before'"));
    data::ensureSchema(*db, {documents(), lines()});
    db->exec(QStringLiteral("ANALYZE t_doc__all"));
    EXPECT_TRUE(plan().contains(index)) << plan().toStdString();
    EXPECT_TRUE(data::query(*db, QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = ?"), {name}).rows.isEmpty()) << name.toStdString();
  }
}

// A list of one kind of row from its newest date (empty dates last, as on
// SQLite) is read through the index over the kind and the date on either
// engine, not by sorting every row of the kind: on PostgreSQL through the
// index's twin that orders empty dates first, read backwards. Many rows
// share the newest date (a day's receipts): the twin also orders them by
// row number, so the list reads its first rows alone, with no sort.
TEST_F(DataTest, AListFromItsNewestDateIsReadThroughTheIndex) {
  const bool pg = db->engine() == data::Engine::Postgres;
  const data::TableSchema slips{QStringLiteral("t_slip"),
                                {data::integer(QStringLiteral("kind")), data::date(QStringLiteral("docdate"))},
                                {{QStringLiteral("kind_date"), {QStringLiteral("kind"), QStringLiteral("docdate")}, false}}};
  data::ensureSchema(*db, {documents(), lines(), slips});
  // Rows 5001-7000 are all of kind 0 on the newest date of all.
  db->exec(pg ? QStringLiteral("INSERT INTO t_slip__all (kind, docdate) SELECT CASE WHEN g > 5000 THEN 0 ELSE g % 2 END, "
                               "CASE WHEN g > 5000 THEN DATE '2023-01-01' WHEN g % 100 = 0 THEN NULL "
                               "ELSE DATE '2020-01-01' + g % 900 END FROM generate_series(1, 7000) AS g")
              : QStringLiteral("WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 7000) "
                               "INSERT INTO t_slip__all (kind, docdate) SELECT CASE WHEN g > 5000 THEN 0 ELSE g % 2 END, "
                               "CASE WHEN g > 5000 THEN '2023-01-01' WHEN g % 100 = 0 THEN NULL "
                               "ELSE date('2020-01-01', '+' || (g % 900) || ' days') END FROM n"));
  db->exec(pg ? QStringLiteral("ANALYZE t_slip__all") : QStringLiteral("ANALYZE"));

  const QList<qint64> newest = Table(*db, slips).rownos(QStringLiteral("kind = ?"), {0}, {QStringLiteral("docdate")}, true, 200);
  // Stops the test on a short list, since first and last below need a list that is not empty.
  ASSERT_EQ(newest.size(), 200);
  // The newest rows come last-numbered first; the empty dates come after
  // every date.
  EXPECT_EQ(newest.first(), 7000);
  EXPECT_EQ(newest.last(), 6801);
  const QVariantList first = data::query(*db, QStringLiteral("SELECT docdate FROM t_slip WHERE _rowno = ?"), {newest.first()}).rows.value(0);
  EXPECT_EQ(first.value(0).toDate(), QDate(2023, 1, 1));
  // A limit of 0 reads the whole list, which is how its end, the empty dates, is reached.
  const QList<qint64> all = Table(*db, slips).rownos(QStringLiteral("kind = ?"), {0}, {QStringLiteral("docdate")}, true, 0);
  const QVariantList last = data::query(*db, QStringLiteral("SELECT docdate FROM t_slip WHERE _rowno = ?"), {all.last()}).rows.value(0);
  EXPECT_TRUE(last.value(0).isNull());

  QString shown;
  // Written out by hand to match the order that rownos is asked for above. If rownos comes to sort
  // differently, this text has to follow, or the plan checked is no longer that of the list.
  const QString sql = QStringLiteral("SELECT _rowno FROM t_slip WHERE kind = 0 ORDER BY docdate DESC NULLS LAST, _rowno DESC LIMIT 200");
  for (const QVariantList& row : data::query(*db, (pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + sql).rows)
    shown += row.last().toString() + QLatin1Char('\n');
  EXPECT_TRUE(shown.contains(pg ? QStringLiteral("t_slip__kind_date__cl") : QStringLiteral("t_slip__kind_date")))
      << shown.toStdString();
  // Each engine has its own word for a sorting step in a plan: Sort on PostgreSQL, a temporary
  // B-tree on SQLite.
  EXPECT_FALSE(shown.contains(pg ? QStringLiteral("Sort") : QStringLiteral("TEMP B-TREE"))) << shown.toStdString();
}

// A list's row numbers, in stored order or by a date, come from an index
// alone on PostgreSQL once the server has seen the table's pages settled:
// no visit to each row for its deletion mark, and no sort. The marked rows
// are not among them.
TEST_F(DataTest, AListsRowNumbersComeFromAnIndexAloneWithoutTheMarkedRows) {
  if (db->engine() != data::Engine::Postgres)
    GTEST_SKIP() << "SQLite keeps the row number in every index and in the table's own order";
  // Every seventh row is stored as marked, 1000 of 7000, which leaves the 6000 expected below. The
  // rows go straight into t_doc__all so that the mark can be set in the same statement.
  db->exec(QStringLiteral("INSERT INTO t_doc__all (rid, docdate, _deleted) SELECT 'R' || g, "
                          "CASE WHEN g % 100 = 0 THEN NULL ELSE DATE '2020-01-01' + g % 900 END, "
                          "CASE WHEN g % 7 = 0 THEN 1 ELSE 0 END FROM generate_series(1, 7000) AS g"));
  const data::TableSchema dated{documents().name, documents().fields,
                                {documents().indexes.first(), {QStringLiteral("docdate"), {QStringLiteral("docdate")}, false}}};
  db->exec(QStringLiteral("UPDATE schema_version__all SET fingerprint = 'indexed before'"));
  data::ensureSchema(*db, {dated, lines()});
  // VACUUM records which pages hold only rows visible to everyone. Without that record an
  // index-only scan must still visit the table, and Heap Fetches would not be 0.
  db->exec(QStringLiteral("VACUUM ANALYZE t_doc__all"));

  struct Case {
    QString order;
    qint64 first, last;
  };
  const data::Table table(*db, dated);
  // In stored order the last row is 6999, as 7000 is a multiple of 7 and marked. By date the first
  // is 100, the lowest empty date; the latest date falls on numbers that leave 899 when divided by
  // 900, the highest of them 6299, which is unmarked.
  for (const Case& c : {Case{QStringLiteral("_rowno"), 1, 6999},
                        // Empty dates first, by row number; the last is the
                        // latest date's last unmarked row.
                        Case{table.orderTerm(QStringLiteral("docdate"), false) + QStringLiteral(", _rowno"), 100, 6299}}) {
    const QString sql = QStringLiteral("SELECT _rowno FROM t_doc ORDER BY ") + c.order;
    QString shown;
    // ANALYZE makes the server run the query, and only then does the plan report the heap fetches
    // that really took place.
    for (const QVariantList& row : data::query(*db, QStringLiteral("EXPLAIN (ANALYZE) ") + sql).rows)
      shown += row.last().toString() + QLatin1Char('\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("Index Only Scan"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Heap Fetches: 0"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Sort"))) << shown.toStdString();
    const std::vector<qint64> rownos = db->integers(sql);
    // Must hold before front and back are read, which are undefined on an empty vector.
    ASSERT_EQ(rownos.size(), 6000u) << c.order.toStdString();
    EXPECT_EQ(rownos.front(), c.first) << c.order.toStdString();
    EXPECT_EQ(rownos.back(), c.last) << c.order.toStdString();
    EXPECT_TRUE(std::none_of(rownos.begin(), rownos.end(), [](qint64 r) { return r % 7 == 0; }));
  }
}
