/*
 * Checks that ensureSchema brings existing tables up to a newer declaration while their rows stay,
 * and that running it again is harmless. The upgrade tests create a table in its older shape,
 * store a row, apply the newer shape and read the row back. Another test opens the complete office
 * database and probes each declared table. Schema statements are observed through
 * data::statementHook, a global that has to be reset before the test ends.
 */
#include "data_fixture.h"

#include "data/schema/tables.h"
#include "data/statement_hook.h"
#include "data/table.h"

#include <QScopeGuard>

using data::Record;
using data::Table;

TEST_F(DataTest, UpgradeAddsNewFieldsAndKeepsStoredRows) {
  Record r(lines());
  r.setValue(QStringLiteral("rid"), QStringLiteral("K1"));
  Table(*db, lines()).insert(r);

  // A copy, since lines() returns a static declaration that must keep its shape.
  data::TableSchema wider = lines();
  wider.fields << data::number(QStringLiteral("extra"), 10, 2) << data::date(QStringLiteral("due"));
  // The index covers a field added in the same upgrade, so the column has to exist before the
  // index is made.
  wider.indexes << data::Index{QStringLiteral("due"), {QStringLiteral("due")}, false};
  data::ensureSchema(*db, {wider});
  data::ensureSchema(*db, {wider}); // a second start changes nothing

  const auto rows = Table(*db, wider).select();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].text(QStringLiteral("rid")), QStringLiteral("K1"));
  // K1 was stored before these fields existed: the number reads as zero and the date as invalid.
  EXPECT_TRUE(rows[0].decimal(QStringLiteral("extra")).isZero());
  EXPECT_FALSE(rows[0].date(QStringLiteral("due")).isValid());
}

TEST_F(DataTest, OfficeDatabaseHasEveryDeclaredTableAndItsVersion) {
  auto office = data::openOfficeDatabase(settings);
  EXPECT_EQ(data::storedSchemaVersion(*office), data::SchemaVersion);
  // A later start finds the declarations unchanged, yet gets its own work tables.
  auto later = data::openOfficeDatabase(settings);
  // Counting serves as a probe, as it throws for a table the connection cannot find.
  for (data::Database* connection : {office.get(), later.get()})
    for (const data::TableSchema& t : data::allTables())
      EXPECT_NO_THROW((void)Table(*connection, t).count()) << t.name.toStdString();
}

// loan_sanya.ref_id and loan_cns.projname were narrower when many offices
// made their database: the next start widens them, once, and a value of the
// new width then saves and reads back, beside the rows stored before.
TEST_F(DataTest, AFieldWidenedSinceTheDatabaseWasMadeTakesValuesOfItsNewWidth) {
  struct Widened {
    data::TableSchema table;
    QString field;
    int oldWidth;
  };
  const QList<Widened> widened{{data::schema::loanSanya(), QStringLiteral("ref_id"), 8},
                               {data::schema::loanCns(), QStringLiteral("projname"), 50}};
  QList<data::TableSchema> before, now;
  for (const Widened& w : widened) {
    data::TableSchema narrow = w.table;
    narrow.fields[narrow.indexOf(w.field)].width = w.oldWidth;
    before << narrow;
    now << w.table;
  }
  data::ensureSchema(*db, before);
  for (const data::TableSchema& t : before) {
    Record r(t);
    r.setValue(QStringLiteral("rid"), QStringLiteral("S1"));
    // Eight characters, filling the old width of loan_sanya.ref_id exactly.
    r.setValue(QStringLiteral("ref_id"), QStringLiteral("R0000001"));
    Table(*db, t).insert(r);
  }

  QStringList altered;
  data::statementHook = [&altered](const QString& statement) {
    if (statement.startsWith(QLatin1String("ALTER TABLE")))
      altered << statement;
  };
  // Declared after the list, so it is destroyed first: the hook never outlives the list it writes
  // to, even when an ASSERT leaves the test early.
  const auto unhook = qScopeGuard([] { data::statementHook = nullptr; });
  data::ensureSchema(*db, now);
  // PostgreSQL enforces the declared width and needs one ALTER TABLE for each of the two tables.
  // SQLite does not enforce it, so nothing is altered there.
  EXPECT_EQ(altered.size(), db->engine() == data::Engine::Postgres ? widened.size() : 0) << altered.join('\n').toStdString();
  altered.clear();
  data::ensureSchema(*db, now);
  EXPECT_TRUE(altered.isEmpty()) << altered.join('\n').toStdString();

  for (const Widened& w : widened) {
    SCOPED_TRACE(w.table.name.toStdString());
    // Taken from the current declaration, so the value fills the new width exactly. Thai letters
    // take three bytes each in UTF-8, so a width counted in bytes would be exceeded.
    const int width = w.table.field(w.field)->width;
    // Thai letters, each one code point of the width.
    const QString full = QString(width - 1, QChar(0x0E01)) + QLatin1Char('9');
    Record r(w.table);
    r.setValue(QStringLiteral("rid"), QStringLiteral("S2"));
    r.setValue(w.field, full);
    ASSERT_NO_THROW(Table(*db, w.table).insert(r));
    const QList<Record> rows = Table(*db, w.table).select();
    ASSERT_EQ(rows.size(), 2);
    // Row 0 is S1, stored at the old width and unharmed by the widening; row 1 is S2.
    EXPECT_EQ(rows[0].text(QStringLiteral("ref_id")), QStringLiteral("R0000001"));
    EXPECT_EQ(rows[1].text(w.field), full);
  }
}
