#include "data_fixture.h"

#include "data/bulk.h"
#include "data/record.h"
#include "data/result.h"
#include "data/table.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <functional>
#include <limits>

using common::Decimal;
using data::BulkWriter;
using data::DataError;
using data::Record;

namespace {

// Every field type, each number as wide as SQLite holds exactly.
const data::TableSchema& everyType() {
  static const data::TableSchema t{QStringLiteral("t_bulk"),
                                   {data::text(QStringLiteral("code"), 6), data::text(QStringLiteral("name"), 12),
                                    data::memo(QStringLiteral("note")),
                                    data::number(QStringLiteral("amount"), 15, 2),
                                    data::number(QStringLiteral("rate"), 5, 2), data::integer(QStringLiteral("n")),
                                    data::logical(QStringLiteral("flag")), data::date(QStringLiteral("day")),
                                    data::dateTime(QStringLiteral("stamp"))},
                                   {{QStringLiteral("code"), {QStringLiteral("code")}, true}}};
  return t;
}

struct Values {
  QString name, note;
  const char* amount;
  const char* rate;
  qint64 n;
  bool flag;
  QDate day;
  QDateTime stamp;
};

Decimal dec(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

const QList<Values>& cases() {
  static const QList<Values> rows{
      {QStringLiteral("widest"), QStringLiteral("ข้อความยาว ") + QString(300, QChar(0x0E01)), "9999999999999.99",
       "999.99", std::numeric_limits<qint64>::max(), true, {9999, 12, 31}, QDateTime({9999, 12, 31}, {23, 59, 59})},
      {QStringLiteral("negative"), QString(), "-9999999999999.99", "-999.99", std::numeric_limits<qint64>::min(),
       false, {1, 1, 1}, QDateTime({1, 1, 1}, {0, 0, 0})},
      // Thai text at the field's full width, in code points.
      {QStringLiteral("สมชายใจดีมากก"), QStringLiteral("a\tb\nc\\d\re"), "0.05", "0.01", 0, false, {}, {}},
      {QStringLiteral("  padded "), QStringLiteral(" kept as typed "), "-0.05", "0", -1, true, {2005, 2, 28},
       QDateTime({2005, 2, 28}, {8, 30, 5, 999})},
      {QStringLiteral("whole"), QStringLiteral("'quoted' \"text\""), "100.00", "5.00", 42, false, {2024, 2, 29}, {}},
      {QString(), QString(), "0", "0", 0, false, {}, {}},
  };
  return rows;
}

Record asRecord(const Values& v, const QString& code) {
  Record r(everyType());
  r.setValue(QStringLiteral("code"), code);
  r.setValue(QStringLiteral("name"), v.name);
  r.setValue(QStringLiteral("note"), v.note);
  r.setValue(QStringLiteral("amount"), QVariant::fromValue(dec(v.amount)));
  r.setValue(QStringLiteral("rate"), QVariant::fromValue(dec(v.rate)));
  r.setValue(QStringLiteral("n"), v.n);
  r.setValue(QStringLiteral("flag"), v.flag);
  r.setValue(QStringLiteral("day"), v.day);
  r.setValue(QStringLiteral("stamp"), v.stamp);
  return r;
}

void write(BulkWriter& w, const Values& v, const QString& code) {
  w << code << v.name << v.note << dec(v.amount) << dec(v.rate) << v.n << v.flag << v.day << v.stamp;
  w.endRow();
}

} // namespace

class BulkTest : public DataTest {
protected:
  void SetUp() override {
    DataTest::SetUp();
    data::ensureSchema(*db, {everyType()});
  }

  // Every stored column of every row as the engine holds it: its storage
  // class and literal on SQLite, its text and nullness on PostgreSQL.
  QList<QStringList> stored(const data::TableSchema& table = everyType()) {
    QStringList cols;
    for (const data::Field& f : table.fields) {
      const QString c = data::quoted(f.name);
      cols << (db->engine() == data::Engine::Sqlite
                   ? QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(c)
                   : QStringLiteral("CASE WHEN %1 IS NULL THEN 'null' ELSE 'v:' || %1::text END").arg(c));
    }
    QSqlQuery q = db->exec(
        QStringLiteral("SELECT _deleted, %1 FROM %2__all ORDER BY _rowno").arg(cols.join(", "), table.name));
    QList<QStringList> rows;
    while (q.next()) {
      QStringList r;
      for (int i = 0; i <= cols.size(); ++i)
        r << q.value(i).toString();
      rows << r;
    }
    return rows;
  }

  qint64 count() { return data::Table(*db, everyType()).count({}, {}, data::Marks::Included); }
};

TEST_F(BulkTest, RowsStoredByEitherPathAreStoredAndReadAlike) {
  data::Table table(*db, everyType());
  const qsizetype n = cases().size();
  for (qsizetype i = 0; i < n; ++i)
    table.insert(asRecord(cases()[i], QStringLiteral("g%1").arg(i)));
  BulkWriter writer(*db, everyType());
  writer.begin();
  for (qsizetype i = 0; i < n; ++i)
    write(writer, cases()[i], QStringLiteral("f%1").arg(i));
  EXPECT_EQ(writer.commit(), n);

  // Column 0 is the deletion mark, column 1 the code that tells the halves apart.
  const QList<QStringList> raw = stored();
  ASSERT_EQ(raw.size(), 2 * n);
  for (qsizetype i = 0; i < n; ++i)
    for (int c = 0; c < raw[i].size(); ++c) {
      if (c != 1) {
        EXPECT_EQ(raw[i][c], raw[n + i][c]) << "row " << i << ", column " << c;
      }
    }

  // The generic reader sees the canonical values on both halves.
  const QList<Record> records = table.select();
  ASSERT_EQ(records.size(), 2 * n);
  for (qsizetype i = 0; i < n; ++i) {
    const Record expected = asRecord(cases()[i], {});
    for (const Record* r : {&records[i], &records[n + i]})
      for (int f = 1; f < everyType().fields.size(); ++f)
        EXPECT_TRUE(data::sameValue(everyType().fields[f], r->value(f), expected.value(f)))
            << "row " << i << ", " << everyType().fields[f].name.toStdString() << ": "
            << r->value(f).toString().toStdString() << " against " << expected.value(f).toString().toStdString();
  }

  // And so does the fast reader, numbers read at their scale and as text.
  data::FastQuery q(*db, QStringLiteral("SELECT note, amount, rate, n, day, %1 FROM t_bulk WHERE n <> ? ORDER BY _rowno")
                             .arg(data::selectedColumn(*db, *everyType().field(QStringLiteral("amount")))));
  q.bind(0, qint64(12345));
  data::FastQuery::execAll({&q});
  for (qsizetype i = 0; i < 2 * n; ++i) {
    ASSERT_TRUE(q.next()) << i;
    const Values& v = cases()[i % n];
    EXPECT_EQ(q.text(0), v.note) << i;
    EXPECT_EQ(q.decimal(1, 2), dec(v.amount)) << i;
    EXPECT_EQ(q.decimal(2, 2), dec(v.rate)) << i;
    EXPECT_EQ(q.decimal(5), dec(v.amount)) << i;
    EXPECT_EQ(q.integer(3), v.n) << i;
    EXPECT_EQ(q.date(4), v.day) << i;
  }
  EXPECT_FALSE(q.next());
}

// A batch whose rows leave a column at its default (an empty text, a zero,
// no date) stores that column as the generic path stores the same value.
TEST_F(BulkTest, AColumnLeftAtItsDefaultThroughAWholeBatchIsStoredAsTheGenericPathStoresIt) {
  data::Table table(*db, everyType());
  BulkWriter writer(*db, everyType());
  const qsizetype n = cases().size();
  for (qsizetype i = 0; i < n; ++i) {
    table.insert(asRecord(cases()[i], QStringLiteral("g%1").arg(i)));
    writer.begin();
    write(writer, cases()[i], QStringLiteral("f%1").arg(i));
    EXPECT_EQ(writer.commit(), 1);
  }
  const QList<QStringList> raw = stored();
  ASSERT_EQ(raw.size(), 2 * n);
  for (qsizetype i = 0; i < n; ++i)
    for (int c = 0; c < raw[2 * i].size(); ++c)
      if (c != 1) {
        EXPECT_EQ(raw[2 * i][c], raw[2 * i + 1][c]) << "row " << i << ", column " << c;
      }
}

TEST_F(BulkTest, NumbersOfEveryMagnitudeAndScaleAreStoredAsTheGenericPathStoresThem) {
  // Scales that fill none, part of and several of the engines' digit groups,
  // each number as wide as its field and SQLite hold exactly.
  static const data::TableSchema scales{QStringLiteral("t_scales"),
                                        {data::number(QStringLiteral("a2"), 15, 2), data::number(QStringLiteral("a4"), 12, 4),
                                         data::number(QStringLiteral("a7"), 15, 7), data::number(QStringLiteral("w0"), 18, 0)},
                                        {}};
  data::ensureSchema(*db, {scales});
  const int widths[] = {15, 12, 15, 18}, decimals[] = {2, 4, 7, 0};
  quint64 seed = 0x9E3779B97F4A7C15ULL;
  QList<QList<Decimal>> rows;
  for (int i = 0; i < 1500; ++i) {
    QList<Decimal> row;
    for (int c = 0; c < 4; ++c) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      // Every count of digits, from one to the field's width, both signs.
      const int digits = 1 + int((seed >> 58) % quint64(widths[c]));
      quint64 limit = 1;
      for (int d = 0; d < digits; ++d)
        limit *= 10;
      qint64 units = qint64((seed >> 1) % limit);
      if (seed & 1)
        units = -units;
      row << Decimal::fromUnits(units, decimals[c]);
    }
    rows << row;
  }
  data::Table table(*db, scales);
  {
    data::Transaction t(*db);
    for (const QList<Decimal>& row : rows) {
      Record r(scales);
      for (int c = 0; c < 4; ++c)
        r.setValue(c, QVariant::fromValue(row[c]));
      table.insert(r);
    }
    t.commit();
  }
  BulkWriter writer(*db, scales);
  writer.begin();
  for (const QList<Decimal>& row : rows) {
    for (const Decimal& d : row)
      writer << d;
    writer.endRow();
  }
  writer.commit();

  const QList<QStringList> raw = stored(scales);
  const qsizetype n = rows.size();
  ASSERT_EQ(raw.size(), 2 * n);
  for (qsizetype i = 0; i < n; ++i)
    EXPECT_EQ(raw[i], raw[n + i]) << "row " << i << ": " << rows[i][0].toString().toStdString() << " "
                                  << rows[i][1].toString().toStdString() << " " << rows[i][2].toString().toStdString();
  const QList<Record> records = table.select();
  ASSERT_EQ(records.size(), 2 * n);
  for (qsizetype i = 0; i < 2 * n; ++i)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(records[i].value(c).value<Decimal>(), rows[i % n][c]) << "row " << i << ", column " << c;
}

TEST_F(BulkTest, ManyRowsKeepTheirOrderAcrossBatchesAndStatementSizes) {
  BulkWriter writer(*db, everyType());
  for (const int rows : {75, 1, 33}) {
    writer.begin(true);
    for (int i = 0; i < rows; ++i) {
      writer << QStringLiteral("r%1").arg(i) << QString() << QString() << Decimal::fromUnits(i, 2) << Decimal() << qint64(i) << false
             << QDate(2005, 1, 1).addDays(i) << QDateTime();
      writer.endRow();
    }
    EXPECT_EQ(writer.commit(), rows);
    const QList<Record> stored = data::Table(*db, everyType()).select();
    ASSERT_EQ(stored.size(), rows);
    for (int i = 0; i < rows; ++i) {
      EXPECT_EQ(stored[i].integer(QStringLiteral("n")), i);
      EXPECT_EQ(stored[i].date(QStringLiteral("day")), QDate(2005, 1, 1).addDays(i));
    }
  }
}

TEST_F(BulkTest, AValueThatCannotBeStoredUnchangedIsRefusedAndTheBatchStoresNothing) {
  data::Table(*db, everyType()).insert(asRecord(cases()[4], QStringLiteral("kept")));
  const struct {
    const char* name;
    std::function<void(BulkWriter&)> bad;
    bool refused;
  } refusals[] = {
      {"zero character in text", [](BulkWriter& w) { w << QStringLiteral("x") << QStringLiteral("a") + QChar(0) + QStringLiteral("b"); }, true},
      {"zero character in a memo", [](BulkWriter& w) { w << QStringLiteral("x") << QStringLiteral("ok") << QString(QChar(0)); }, true},
      {"more digits than the field", [](BulkWriter& w) { w << QStringLiteral("x") << QString() << QString() << dec("10000000000000"); },
       true},
      {"more decimals than the field", [](BulkWriter& w) { w << QStringLiteral("x") << QString() << QString() << dec("1.005"); }, true},
      {"a year beyond 9999",
       [](BulkWriter& w) {
         w << QStringLiteral("x") << QString() << QString() << Decimal() << Decimal() << qint64(0) << false << QDate(10000, 1, 1);
       },
       true},
      {"a date before year 1",
       [](BulkWriter& w) {
         w << QStringLiteral("x") << QString() << QString() << Decimal() << Decimal() << qint64(0) << false << QDate(-44, 3, 15);
       },
       true},
      {"a value of another type", [](BulkWriter& w) { w << QStringLiteral("x") << QString() << QString() << qint64(5); }, true},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    BulkWriter writer(*db, everyType());
    writer.begin(true);
    // More rows than one statement takes, so some are with the engine already.
    for (int i = 0; i < 70; ++i)
      write(writer, {QString(), QString(), "1.00", "1.00", i, false, {}, {}}, QStringLiteral("ok%1").arg(i));
    try {
      c.bad(writer);
      writer.endRow();
      writer.commit();
      ADD_FAILURE() << "not refused";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::BadValue);
      EXPECT_FALSE(e.message().isEmpty());
    }
    // The emptying went with the batch: only the row stored before is there.
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(data::Table(*db, everyType()).select().first().text(QStringLiteral("code")), QStringLiteral("kept"));
  }
}

TEST_F(BulkTest, SqliteRefusesADecimalItCannotHoldExactly) {
  static const data::TableSchema wide{QStringLiteral("t_wide"), {data::number(QStringLiteral("amount"), 18, 2)}, {}};
  data::ensureSchema(*db, {wide});
  const bool sqlite = db->engine() == data::Engine::Sqlite;
  for (const char* amount : {"9999999999999.99", "1000000000000000.00", "99999999999999.99", "1234567890123456.78"}) {
    BulkWriter writer(*db, wide);
    writer.begin();
    const bool exact = QString::fromLatin1(amount).remove('.').remove(QRegularExpression("0+$")).size() <= 15;
    try {
      writer << dec(amount);
      writer.endRow();
      writer.commit();
      EXPECT_TRUE(exact || !sqlite) << amount;
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::BadValue) << amount;
      EXPECT_TRUE(sqlite && !exact) << amount;
    }
  }
  // Whatever was stored reads back unchanged.
  for (const Record& r : data::Table(*db, wide).select()) {
    const QString text = r.decimal(QStringLiteral("amount")).toString();
    EXPECT_TRUE(QStringList({"9999999999999.99", "1000000000000000.00", "99999999999999.99", "1234567890123456.78"})
                    .contains(text))
        << text.toStdString();
  }
}

TEST_F(BulkTest, AFailureInTheEngineRollsTheWholeBatchBack) {
  BulkWriter writer(*db, everyType());
  writer.begin();
  // The last row repeats the first one's unique code; the engine refuses it
  // after many rows have gone to it.
  for (int i = 0; i < 80; ++i)
    write(writer, {QString(), QString(), "1.00", "1.00", i, false, {}, {}}, QStringLiteral("k%1").arg(i % 79));
  EXPECT_THROW(writer.commit(), DataError);
  EXPECT_EQ(count(), 0);

  // The writer takes a new batch afterwards.
  writer.begin();
  write(writer, cases()[0], QStringLiteral("k0"));
  EXPECT_EQ(writer.commit(), 1);
  EXPECT_EQ(count(), 1);
}

// A long batch raises SQLite's page cache for itself. Inside a caller's
// transaction the cache stays raised until that transaction has ended, so
// the transaction's changed pages are not pushed out to the file half way;
// a cache the caller made larger is never shrunk.
TEST_F(BulkTest, ALongBatchNeverShrinksThePageCacheInsideATransaction) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the page cache is SQLite's";
  const auto cacheSize = [this] {
    QSqlQuery q = db->exec(QStringLiteral("PRAGMA cache_size"));
    return q.next() ? q.value(0).toLongLong() : 0;
  };
  const auto longBatch = [this](BulkWriter& writer) {
    writer.begin(true);
    for (int i = 0; i < 5000; ++i) {
      writer << QStringLiteral("r%1").arg(i) << QString() << QString() << Decimal::fromUnits(i, 2) << Decimal() << qint64(i)
             << false << QDate(2005, 1, 1) << QDateTime();
      writer.endRow();
    }
    EXPECT_EQ(writer.commit(), 5000);
  };
  db->exec(QStringLiteral("PRAGMA cache_size = -2000"));
  BulkWriter writer(*db, everyType());
  {
    data::Transaction outer(*db);
    longBatch(writer);
    EXPECT_EQ(cacheSize(), -65536) << "still inside the caller's transaction";
    outer.commit();
  }
  longBatch(writer);
  EXPECT_EQ(cacheSize(), -2000) << "restored once no transaction is open";

  db->exec(QStringLiteral("PRAGMA cache_size = -131072"));
  {
    data::Transaction outer(*db);
    longBatch(writer);
    EXPECT_EQ(cacheSize(), -131072);
    outer.commit();
  }
  longBatch(writer);
  EXPECT_EQ(cacheSize(), -131072);
}

// A session's own table is emptied before each batch that asks for it, by
// whatever means the engine finds cheapest for the rows it holds: few rows
// or many, after a batch rolled back, only the last batch's rows remain, in
// order, and a batch rolled back leaves the rows before it.
TEST_F(BulkTest, ASessionsOwnTableHoldsOnlyItsLastBatchWhateverTheRowsBefore) {
  static const data::TableSchema own = [] {
    data::TableSchema t{QStringLiteral("t_bulk_own"),
                        {data::text(QStringLiteral("code"), 6), data::number(QStringLiteral("amount"), 16, 2)},
                        {}};
    t.sessionPrivate = true;
    return t;
  }();
  data::ensureSchema(*db, {own});
  BulkWriter writer(*db, own);
  const auto batch = [&](int rows, int tag) {
    writer.begin(true);
    for (int i = 0; i < rows; ++i) {
      writer << QStringLiteral("%1-%2").arg(tag).arg(i) << Decimal::fromUnits(i, 2);
      writer.endRow();
    }
  };
  const auto expectOnly = [&](int rows, int tag) {
    const QList<Record> stored = data::Table(*db, own).select();
    ASSERT_EQ(stored.size(), rows) << "batch " << tag;
    for (const int i : {0, rows / 2, rows - 1})
      EXPECT_EQ(stored[i].text(QStringLiteral("code")), QStringLiteral("%1-%2").arg(tag).arg(i));
  };
  int tag = 0;
  for (const int rows : {3, 4000, 2500, 7000, 1, 5000, 2}) {
    batch(rows, ++tag);
    EXPECT_EQ(writer.commit(), rows);
    expectOnly(rows, tag);
  }
  batch(10, tag + 1);
  writer.rollback();
  expectOnly(2, tag);
}

// The room a large batch of a session's own table took comes back once a
// smaller batch replaces it: the temporary database shrinks to the rows it
// holds, which stay; the rows in use are never given back.
TEST_F(BulkTest, ASessionsOwnTableGivesItsRoomBackOnceALargeBatchIsReplaced) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server gives the room back itself";
  static const data::TableSchema own = [] {
    data::TableSchema t{QStringLiteral("t_bulk_room"), {data::text(QStringLiteral("line"), 200)}, {}};
    t.sessionPrivate = true;
    return t;
  }();
  data::ensureSchema(*db, {own});
  const auto tempKiB = [&] {
    const qint64 pages = data::query(*db, QStringLiteral("PRAGMA temp.page_count")).rows.value(0).value(0).toLongLong();
    return pages * data::query(*db, QStringLiteral("PRAGMA temp.page_size")).rows.value(0).value(0).toLongLong() / 1024;
  };
  BulkWriter writer(*db, own);
  const auto batch = [&](int rows) {
    writer.begin(true);
    for (int i = 0; i < rows; ++i) {
      writer << QStringLiteral("%1").arg(i, 200, 10, QLatin1Char('0'));
      writer.endRow();
    }
    EXPECT_EQ(writer.commit(), rows);
    db->returnTemporaryStore();
  };
  batch(40000);
  const qint64 large = tempKiB();
  EXPECT_GT(large, 8000);
  batch(100);
  EXPECT_LT(tempKiB(), 200) << "of " << large << " KiB";
  EXPECT_EQ(data::Table(*db, own).select().size(), 100);
  batch(40000);
  EXPECT_GE(tempKiB(), large * 9 / 10);
  EXPECT_EQ(data::Table(*db, own).select().size(), 40000);
}

// A session's own append-only table (the card table) carries no NOT NULL
// marks on PostgreSQL: every writer still gives every field its value or
// its default, so each path stores and reads every row exactly as in the
// same table with the marks.
TEST_F(BulkTest, ASessionsAppendOnlyTableStoresAndReadsEveryRowAsOneWithMarks) {
  const auto sessionTable = [](const QString& name, bool appendOnly) {
    data::TableSchema t = everyType();
    t.name = name;
    t.indexes.clear();
    t.sessionPrivate = true;
    t.appendOnly = appendOnly;
    return t;
  };
  static const data::TableSchema marked = sessionTable(QStringLiteral("t_card_marked"), false);
  static const data::TableSchema checked = sessionTable(QStringLiteral("t_card_checked"), true);
  data::ensureSchema(*db, {marked, checked});
  for (const data::TableSchema* t : {&marked, &checked}) {
    data::Table table(*db, *t);
    BulkWriter whole(*db, *t), each(*db, *t);
    whole.begin();
    for (qsizetype i = 0; i < cases().size(); ++i) {
      Record r(*t);
      const Record values = asRecord(cases()[i], QStringLiteral("g%1").arg(i));
      for (int f = 0; f < t->fields.size(); ++f)
        r.setValue(f, values.value(f));
      table.insert(r);
      write(whole, cases()[i], QStringLiteral("f%1").arg(i));
    }
    whole.commit();
    // A batch of one row leaves out every column at its default.
    for (qsizetype i = 0; i < cases().size(); ++i) {
      each.begin();
      write(each, cases()[i], QStringLiteral("e%1").arg(i));
      each.commit();
    }
    table.insert(Record(*t));
  }
  EXPECT_EQ(stored(checked), stored(marked));
  const QList<Record> fromMarked = data::Table(*db, marked).select(), fromChecked = data::Table(*db, checked).select();
  ASSERT_EQ(fromChecked.size(), 3 * cases().size() + 1);
  ASSERT_EQ(fromChecked.size(), fromMarked.size());
  for (qsizetype i = 0; i < fromChecked.size(); ++i)
    for (int f = 0; f < everyType().fields.size(); ++f)
      EXPECT_TRUE(data::sameValue(everyType().fields[f], fromChecked[i].value(f), fromMarked[i].value(f)))
          << "row " << i << ", " << everyType().fields[f].name.toStdString();
}
