#include "data_fixture.h"

#include "data/schema/tables.h"
#include "data/table.h"

using data::Record;
using data::Table;

TEST_F(DataTest, UpgradeAddsNewFieldsAndKeepsStoredRows) {
  Record r(lines());
  r.setValue(QStringLiteral("rid"), QStringLiteral("K1"));
  Table(*db, lines()).insert(r);

  data::TableSchema wider = lines();
  wider.fields << data::number(QStringLiteral("extra"), 10, 2) << data::date(QStringLiteral("due"));
  wider.indexes << data::Index{QStringLiteral("due"), {QStringLiteral("due")}, false};
  data::ensureSchema(*db, {wider});
  data::ensureSchema(*db, {wider}); // a second start changes nothing

  const auto rows = Table(*db, wider).select();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].text(QStringLiteral("rid")), QStringLiteral("K1"));
  EXPECT_TRUE(rows[0].decimal(QStringLiteral("extra")).isZero());
  EXPECT_FALSE(rows[0].date(QStringLiteral("due")).isValid());
}

TEST_F(DataTest, OfficeDatabaseHasEveryDeclaredTableAndItsVersion) {
  auto office = data::openOfficeDatabase(settings);
  EXPECT_EQ(data::storedSchemaVersion(*office), data::SchemaVersion);
  // A later start finds the declarations unchanged, yet gets its own work tables.
  auto later = data::openOfficeDatabase(settings);
  for (data::Database* connection : {office.get(), later.get()})
    for (const data::TableSchema& t : data::allTables())
      EXPECT_NO_THROW((void)Table(*connection, t).count()) << t.name.toStdString();
}
