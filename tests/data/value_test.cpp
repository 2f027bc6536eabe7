/*
 * Checks that values written through Record and Table come back unchanged, or are refused with a
 * DataError that names the field and leaves nothing written. The two decimal tests pass each value
 * to storedOrRefused, which inserts it, reads it back as a record and as a raw query result, and
 * deletes it again. They differ in where the expected refusal comes from: one computes it with
 * sqliteCanHold, the other lists it by hand. The remaining tests cover comparison with a bound
 * amount, date limits, zero characters in text, and a stored number that its field cannot hold.
 */
#include "data_fixture.h"

#include "data/result.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/value_limits.h"

#include <functional>

using common::Decimal;
using data::Record;
using data::Table;

namespace {

Decimal dec(const QString& text) { return Decimal::fromString(text); }

// The values of a field's range that are hardest to hold: the widest either
// side of zero and the smallest step.
QStringList extremes(const data::Field& f) {
  // The width counts the decimals but not the point or the sign. Width 16 with 6 decimals leaves
  // 10 whole digits, so the list is 9999999999.999999, its negative and 0.000001.
  const int whole = f.width - f.decimals;
  const QString nines = QString(whole, '9') + (f.decimals ? '.' + QString(f.decimals, '9') : QString());
  const QString step = f.decimals ? QStringLiteral("0.") + QString(f.decimals - 1, '0') + '1' : QStringLiteral("1");
  return {nines, '-' + nines, step};
}

// Predicts whether SQLite keeps the number exactly: either its significant digits are few enough
// or it counts as stored whole. Zero has no digit other than 0, so its count stays 0 and it
// passes.
bool sqliteCanHold(const Decimal& d) {
  int digits = 0;
  const QString text = d.normalized().abs().toString().remove('.');
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] != '0') {
      // Counts from the first nonzero digit to the end, so leading zeros cost nothing: 0.000001
      // becomes 0000001 without its point and counts as 1 digit, while 1234567890.12345 counts as
      // 15.
      digits = int(text.size() - i);
      break;
    }
  return digits <= data::SqliteExactDigits || data::isStoredWhole(d);
}

// Stores the record, expecting either the value back unchanged or a refusal
// naming the field and the table, with nothing written.
void storedOrRefused(data::Database& db, const data::TableSchema& schema, const Record& r, const QString& field,
                     bool mayRefuse) {
  // Despite its name, mayRefuse demands a refusal when true: a value that is stored then fails the
  // check after the insert. The table must hold no rows on entry, since a refusal is checked by a
  // count of 0.
  Table t(db, schema);
  qint64 rowno = 0;
  try {
    rowno = t.insert(r);
  } catch (const data::DataError& e) {
    EXPECT_TRUE(mayRefuse) << "refused: " << e.message().toStdString();
    EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
    EXPECT_TRUE(e.message().contains(field) && e.message().contains(schema.name)) << e.message().toStdString();
    EXPECT_EQ(t.count({}, {}, data::Marks::Included), 0) << "a refused row was written";
    return;
  }
  EXPECT_FALSE(mayRefuse) << "stored a value this engine cannot hold";
  const Record back = *t.byRowno(rowno, data::Marks::Included);
  // A field that could not be read is listed here rather than thrown, so this comes before the
  // comparison of values.
  EXPECT_TRUE(back.unreadable().isEmpty()) << back.unreadable().join(' ').toStdString();
  // Compared as text, so a change in the number of decimals shows up as well as a change in value.
  EXPECT_EQ(back.decimal(field).toString(), r.decimal(field).toString());
  // A free query reading the column as the engine hands it over.
  const data::ResultTable raw = data::query(
      db, QStringLiteral("SELECT %1 FROM %2 WHERE _rowno = ?").arg(data::quoted(field), schema.storageName()), {rowno});
  // Compared as numbers, because the engine may hand the column over in another form, such as a
  // float with an exponent.
  EXPECT_EQ(data::asDecimal(raw.rows.at(0).at(0)), r.decimal(field)) << raw.rows.at(0).at(0).toString().toStdString();
  // Empties the table again for the next value, whose refusal check counts all rows, marked ones
  // included.
  db.exec(QStringLiteral("DELETE FROM %1 WHERE _rowno = ?").arg(schema.storageName()), {rowno});
}

} // namespace

TEST_F(DataTest, EveryDeclaredDecimalRoundTripsExactlyOrIsRefusedByName) {
  data::ensureSchema(*db);
  const bool sqlite = db->engine() == data::Engine::Sqlite;
  data::Transaction unsaved(*db); // never committed
  for (const data::TableSchema& schema : data::allTables())
    for (const data::Field& f : schema.fields) {
      if (f.type != data::FieldType::Decimal)
        continue;
      for (const QString& text : extremes(f)) {
        SCOPED_TRACE((schema.name + '.' + f.name + ' ' + text).toStdString());
        Record r(schema);
        r.setValue(f.name, QVariant::fromValue(dec(text)));
        // A refusal is expected only on SQLite; any other engine has to store each declared
        // extreme.
        storedOrRefused(*db, schema, r, f.name, sqlite && !sqliteCanHold(dec(text)));
      }
    }
}

TEST_F(DataTest, WideAndFractionalNumbersComeBackAsWritten) {
  // Whole numbers beyond a float's digits, a float rendered with an exponent,
  // and the changed values SQLite would have stored.
  const data::TableSchema wide{QStringLiteral("t_wide"),
                               {data::number(QStringLiteral("big"), 21, 2), data::number(QStringLiteral("huge"), 22, 2),
                                data::number(QStringLiteral("area"), 16, 6)},
                               {}};
  data::ensureSchema(*db, {wide});
  const bool sqlite = db->engine() == data::Engine::Sqlite;
  // The refusals are written out by hand instead of asked of sqliteCanHold, so a mistake in that
  // helper cannot hide here. In area, 1234567890.12345 has 15 digits and is kept, while
  // 1234567890.123456 has 16 and is refused.
  const struct {
    const char* field;
    const char* value;
    bool sqliteRefuses;
  } cases[] = {
      {"big", "100000000000000000.00", false},
      {"big", "-9223372036854775807.00", false}, // a whole number of 19 digits
      {"big", "123456789012345678.00", false},
      {"big", "123456789012345678.12", true},
      {"huge", "12345678901234500000.00", false}, // beyond 64 bits: a float with an exponent
      {"huge", "99999999999999999999.00", true},
      {"area", "1234567890.12345", false},
      {"area", "0.000001", false},
      {"area", "-0.1", false},
      {"area", "1234567890.123456", true},
      {"area", "9999999999.999999", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + ' ' + c.value);
    Record r(wide);
    r.setValue(QString::fromLatin1(c.field), QVariant::fromValue(dec(QString::fromLatin1(c.value))));
    storedOrRefused(*db, wide, r, QString::fromLatin1(c.field), sqlite && c.sqliteRefuses);
  }
}

TEST_F(DataTest, ComparingABoundAmountSelectsTheSameRowsOnEitherEngine) {
  Table t(*db, documents());
  // Keep these in ascending order: the expected list is built in this order and compared with rows
  // sorted by amount.
  const QStringList amounts{"-9999999999.99", "-0.01", "0", "0.01", "0.10", "99.99", "100", "100.01",
                            "1234567.50",     "9999999999.98", "9999999999.99"};
  for (int i = 0; i < amounts.size(); ++i) {
    Record r(documents());
    r.setValue(QStringLiteral("rid"), QString::number(i));
    r.setValue(QStringLiteral("amount"), QVariant::fromValue(dec(amounts[i])));
    t.insert(r);
  }
  // 100 and 100.00 are one number at two scales and must select the same four rows, from 100.01
  // up. A comparison as text would go wrong here, since "99.99" sorts after "100".
  for (const char* bound : {"-10000", "-0.01", "0", "0.05", "0.1", "100", "100.00", "1234567.49", "9999999999.98"}) {
    SCOPED_TRACE(bound);
    const Decimal limit = dec(QString::fromLatin1(bound));
    QStringList expected;
    for (const QString& a : amounts)
      if (dec(a) > limit)
        expected << dec(a).rounded(2, common::Round::Exact).toString();
    QStringList got;
    for (const Record& r : t.select(QStringLiteral("amount > ?"), {QVariant::fromValue(limit)}, QStringLiteral("amount")))
      got << r.decimal(QStringLiteral("amount")).toString();
    EXPECT_EQ(got, expected); // also in ascending order of the amount
  }
}

TEST_F(DataTest, DatesOfYearsOneTo9999RoundTripAndOthersAreRefusedByName) {
  Table t(*db, documents());
  for (const QDate& d : {QDate(1, 1, 1), QDate(9999, 12, 31)}) {
    Record r(documents());
    r.setValue(QStringLiteral("rid"), d.toString(Qt::ISODate));
    r.setValue(QStringLiteral("docdate"), d);
    r.setValue(QStringLiteral("date_e"), QDateTime(d, QTime(23, 59, 59)));
    const Record back = *t.byRowno(t.insert(r));
    EXPECT_EQ(back.date(QStringLiteral("docdate")), d);
    EXPECT_EQ(back.dateTime(QStringLiteral("date_e")), QDateTime(d, QTime(23, 59, 59)));
  }

  // Text is used for days a QDate cannot represent, such as 30 February or year 0. QDate has no
  // year 0, so year -1 is the one directly before year 1.
  const struct {
    const char* what;
    const char* field;
    QVariant value;
  } cases[] = {
      {"year 10000", "docdate", QDate(10000, 1, 1)},
      {"year 10000 as text", "docdate", QStringLiteral("10000-01-01")},
      {"the year before year 1", "docdate", QDate(-1, 12, 31)},
      {"year 0 as text", "docdate", QStringLiteral("0000-01-01")},
      {"a day that does not exist", "docdate", QStringLiteral("2026-02-30")},
      {"a stamp in year 10000", "date_e", QDateTime(QDate(10000, 1, 1), QTime(0, 0))},
      {"a stamp in year 0 as text", "date_e", QStringLiteral("0000-06-01 08:00:00")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString field = QString::fromLatin1(c.field);
    // Both setting the value and inserting the record are inside the try, so a refusal at either
    // step counts.
    try {
      Record r(documents());
      r.setValue(QStringLiteral("rid"), QStringLiteral("X"));
      r.setValue(field, c.value);
      t.insert(r);
      ADD_FAILURE() << "accepted";
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
      EXPECT_TRUE(e.message().contains(field)) << e.message().toStdString();
    }
  }
  // The two valid rows stored above have dates as their rid, so only a refused record could be
  // found under X.
  EXPECT_EQ(t.count(QStringLiteral("rid = ?"), {QStringLiteral("X")}), 0);
}

TEST_F(DataTest, TextWithAZeroCharacterIsRefusedByName) {
  Table t(*db, documents());
  Record r(documents());
  r.setValue(QStringLiteral("rid"), QStringLiteral("A0001"));
  const qint64 rowno = t.insert(r);

  r.setValue(QStringLiteral("cname"), QStringLiteral("สม") + QChar(0) + QStringLiteral("ชาย"));
  // Tells update which row to write.
  r.setRowno(rowno);
  // Both writes share r by reference and so carry the same bad cname. The insert also changes its
  // rid, which is harmless only because the update has run before it.
  for (const auto& write : {std::function<void()>([&] { t.update(r); }),
                            std::function<void()>([&] { r.setValue(QStringLiteral("rid"), QStringLiteral("A0002")); t.insert(r); })}) {
    try {
      write();
      ADD_FAILURE() << "accepted";
    } catch (const data::DataError& e) {
      EXPECT_EQ(e.kind(), data::DataError::Kind::BadValue);
      EXPECT_TRUE(e.message().contains(QStringLiteral("cname"))) << e.message().toStdString();
    }
  }
  // One row shows that the insert wrote nothing; the empty cname shows that the update did not
  // store even the part before the zero character.
  EXPECT_EQ(t.count(), 1);
  EXPECT_EQ(t.byRowno(rowno)->text(QStringLiteral("cname")), QString());
}

TEST_F(DataTest, AStoredValueThatCannotBeReadNamesItsTableRowAndField) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "only SQLite can hold a number its field cannot";
  Table t(*db, documents());
  Record good(documents());
  good.setValue(QStringLiteral("rid"), QStringLiteral("A0001"));
  t.insert(good);
  // A row written before values were checked: too wide for its field.
  db->exec(QStringLiteral("INSERT INTO t_doc__all (rid, amount, rate) VALUES ('A0002', '12345678901234.5', 1.5)"));

  const QList<Record> rows = t.select();
  ASSERT_EQ(rows.size(), 2);
  // Reading a bad value does not throw or drop the row: the problem is listed in unreadable() and
  // the other fields, such as rate below, stay usable.
  EXPECT_TRUE(rows[0].unreadable().isEmpty());
  ASSERT_EQ(rows[1].unreadable().size(), 1);
  const QString problem = rows[1].unreadable().first();
  for (const QString& named : {QStringLiteral("amount"), QStringLiteral("t_doc"), QString::number(rows[1].rowno())})
    EXPECT_TRUE(problem.contains(named)) << problem.toStdString();
  EXPECT_EQ(rows[1].decimal(QStringLiteral("rate")), baht("1.50"));

  // Writing the row back would replace the stored value with an empty one.
  Record back = rows[1];
  EXPECT_THROW(t.update(back), data::DataError);
  // Copying the record into another table is refused too, as the value would be lost there in the
  // same way.
  EXPECT_THROW(Table(*db, lines()).appendFrom({back}), data::DataError);
  // Giving the unreadable field a new value lifts the refusal, so the update that threw above now
  // succeeds.
  back.setValue(QStringLiteral("amount"), QVariant::fromValue(baht("5.00")));
  t.update(back);
  EXPECT_EQ(t.byRowno(back.rowno())->decimal(QStringLiteral("amount")), baht("5.00"));
}
