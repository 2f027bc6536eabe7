/*
 * Tests the bulk writes of the exchange code: appendRecords, readRows and RowPatch. Two tests push
 * 12000 rows through loan_duc inside a transaction, one succeeding and one failing near the end,
 * and then compare the indexes the database reports with those the schema declares. The last test
 * patches a few loan_due rows with old and new values side by side, to show that unchanged rows
 * are skipped and changed ones written in full.
 */
#include "exchange/table_rows.h"
#include "exchange_fixture.h"

#include "data/migrate.h"
#include "data/transaction.h"

#include <QSqlQuery>

#include <optional>

// Whole-table writes large enough to set the table's indexes aside while
// they run: afterwards the table has every declared index again, and a
// value is found through its index.
class WholeTableWriteTest : public ExchangeFixture {
protected:
  // Some expected values below are literals worked out from this number: the rids end at R11999,
  // and with thirty rows to a key the last mindex is K000399. Changing it means changing them too.
  static constexpr int Rows = 12000;
  const data::TableSchema& duc = data::tableSchema(QStringLiteral("loan_duc"));

  QStringList storedIndexes() {
    const QString storage = duc.storageName();
    // Each engine lists its indexes in its own catalogue, but both are asked by the table's
    // storage name.
    QSqlQuery q = db->engine() == data::Engine::Sqlite
                      ? db->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"), {storage})
                      : db->exec(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename = ?"), {storage});
    QStringList names;
    // Keeps names made of the table's name and two underscores. Others, such as the indexes SQLite
    // creates by itself for constraints, are not among the declared ones and would upset the
    // comparison.
    while (q.next())
      if (q.value(0).toString().startsWith(duc.name + QStringLiteral("__")) && !q.value(0).toString().startsWith(storage))
        names << q.value(0).toString();
    // The query asks for no order, so both lists are sorted before they are compared.
    names.sort();
    return names;
  }
  QStringList declaredIndexes() const {
    QStringList names = data::indexNames(*db, duc);
    names.sort();
    return names;
  }
  qint64 countWhere(const QString& condition, const QVariantList& params) {
    QSqlQuery q = db->exec(QStringLiteral("SELECT count(*) FROM loan_duc WHERE ") + condition, params);
    // The -1 for a query without a result cannot be mistaken for a count, so a test that expects 0
    // still fails.
    return q.next() ? q.value(0).toLongLong() : -1;
  }
  // Calendar rows of one contract key each, with an empty rid_it, built
  // from a source table whose rid is wider than the calendar's.
  QList<data::Record> sourceRows(const data::TableSchema& wide, int count, int tooLongAt = -1) {
    QList<data::Record> rows;
    for (int i = 0; i < count; ++i) {
      data::Record r(wide);
      // With tooLongAt at 11995 that row gets R11995-much-too-long, 20 characters, which fits the
      // source's 40 but not the calendar's rid. The default of -1 matches no row.
      r.setValue(QStringLiteral("rid"), i == tooLongAt ? QStringLiteral("R%1-much-too-long").arg(i) : QStringLiteral("R%1").arg(i));
      // Integer division gives thirty rows in a run the same key: rows 0 to 29 have K000000 and
      // row 30 starts K000001.
      r.setValue(QStringLiteral("mindex"), QStringLiteral("K%1").arg(i / 30, 6, 10, QLatin1Char('0')));
      rows << r;
    }
    return rows;
  }
  static data::TableSchema wideSource() {
    data::TableSchema t;
    t.name = QStringLiteral("wide");
    t.fields << data::text(QStringLiteral("rid"), 40) << data::text(QStringLiteral("mindex"), 21);
    return t;
  }
};

TEST_F(WholeTableWriteTest, AnAppendAndAPatchOfEveryRowLeaveEveryIndexInPlace) {
  const data::TableSchema wide = wideSource();
  {
    // Append and patch share one transaction, so the patch reads and changes rows that are not yet
    // committed.
    data::Transaction t(*db);
    ASSERT_EQ(exchange::appendRecords(*db, duc, sourceRows(wide, Rows)), Rows);
    const exchange::TableRows stored = exchange::readRows(*db, QStringLiteral("loan_duc"), {QStringLiteral("rid")});
    // Each row's rid_it becomes its own rid with -1 added, so a patch that mixed up row numbers
    // would put values on the wrong rows.
    exchange::RowPatch patch(*db, QStringLiteral("loan_duc"), {QStringLiteral("rid_it")});
    for (int i = 0; i < stored.size(); ++i)
      patch.set(stored.rownos[size_t(i)], {stored.text(i, 0) + QStringLiteral("-1")});
    ASSERT_EQ(patch.apply(), Rows);
    t.commit();
  }
  EXPECT_EQ(storedIndexes(), declaredIndexes());
  EXPECT_EQ(countWhere(QStringLiteral("rid_it = ?"), {QStringLiteral("R11999-1")}), 1);
  // Thirty rows share the last key, rows 11970 to 11999, which shows that a lookup by a repeated
  // value finds them all.
  EXPECT_EQ(countWhere(QStringLiteral("mindex = ?"), {QStringLiteral("K000399")}), 30);
  EXPECT_EQ(countWhere(QStringLiteral("rid_it = ''"), {}), 0);
}

TEST_F(WholeTableWriteTest, AFailedAppendLeavesEveryIndexWhetherTheCallerGoesOnOrRollsBack) {
  const data::TableSchema wide = wideSource();
  for (const bool goOn : {true, false}) {
    SCOPED_TRACE(goOn ? "caller goes on" : "caller rolls back");
    data::Transaction t(*db);
    // The refused row is the fifth from the end, so the failure comes after nearly all rows have
    // been handled and while the indexes may be set aside.
    EXPECT_THROW(exchange::appendRecords(*db, duc, sourceRows(wide, Rows, Rows - 5)), data::DataError);
    // The caller may catch the error and commit or give up and roll back; the indexes must be
    // complete after either.
    if (goOn)
      t.commit();
    else
      t.rollback();
    EXPECT_EQ(storedIndexes(), declaredIndexes());
  }
  // The batch holding the refused row stored nothing of it.
  EXPECT_EQ(countWhere(QStringLiteral("rid = ?"), {QStringLiteral("R%1").arg(Rows - 6)}), 0);
}

TEST_F(ExchangeFixture, APatchOfChangedRowsOnlyStillWritesEveryChangedValue) {
  struct Case {
    QVariant storedAmount, newAmount;
    QString storedKey, newKey;
    QDate storedDate, newDate;
  };
  const QDate d(2004, 5, 1);
  const QList<Case> cases{
      {amount("3.00"), amount("3"), QStringLiteral("K1"), QStringLiteral("K1"), d, d},        // nothing changes
      {amount("3.00"), amount("3.25"), QStringLiteral("K2"), QStringLiteral("K2"), d, d},     // the number only
      {amount("3.00"), amount("3.00"), QStringLiteral("K3"), QStringLiteral("K3X"), d, d},    // the text only
      {amount("3.00"), amount("3.00"), QStringLiteral("K4"), QStringLiteral("K4"), d, d.addDays(1)}, // the date only
      {amount("0"), amount("0.01"), QString(), QStringLiteral("K5"), QDate(), d},             // from empty
      {amount("1.50"), amount("0"), QStringLiteral("K6"), QString(), d, QDate()},             // to empty
  };
  // Rows are stored in the order of the cases, and the code below relies on it: row i of the table
  // is matched with case i.
  for (const Case& c : cases)
    store("loan_due", {{"payrec", c.storedAmount}, {"mindex", c.storedKey}, {"duedate", c.storedDate}});
  const QStringList fields{QStringLiteral("payrec"), QStringLiteral("mindex"), QStringLiteral("duedate")};
  {
    data::Transaction t(*db);
    const exchange::TableRows stored = exchange::readRows(*db, QStringLiteral("loan_due"), fields);
    exchange::RowPatch patch(*db, QStringLiteral("loan_due"), fields);
    for (int i = 0; i < stored.size(); ++i) {
      const Case& c = cases[i];
      // The values read before go along with the new ones, so that the patch can leave out a row
      // in which nothing differs.
      patch.setChanged(stored.rownos[size_t(i)], {c.newAmount, c.newKey, c.newDate}, stored.values[size_t(i)]);
    }
    // Five of the six rows are written. The first case stays out because 3 and 3.00 are the same
    // amount, although they are written differently.
    EXPECT_EQ(patch.apply(), cases.size() - 1);
    t.commit();
  }
  // Ordering by row number restores the order in which the cases were stored.
  const QList<data::Record> after = rows("loan_due", QStringLiteral("_rowno"));
  ASSERT_EQ(after.size(), cases.size());
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].decimal(QStringLiteral("payrec")), cases[i].newAmount.value<common::Decimal>());
    EXPECT_EQ(after[i].text(QStringLiteral("mindex")), cases[i].newKey);
    EXPECT_EQ(after[i].value(QStringLiteral("duedate")).toDate(), cases[i].newDate);
  }
}
