#include "data_fixture.h"

#include "data/table.h"
#include "data/transaction.h"

using data::Record;
using data::Table;
using data::Transaction;

namespace {

void addLine(data::Database& db, const data::TableSchema& schema, const char* rid) {
  Record r(schema);
  r.setValue(QStringLiteral("rid"), QString::fromLatin1(rid));
  Table(db, schema).insert(r);
}

} // namespace

TEST_F(DataTest, RolledBackNestedLevelLeavesNothingOfItsWork) {
  Transaction outer(*db);
  addLine(*db, lines(), "outer");
  {
    Transaction inner(*db);
    addLine(*db, lines(), "inner");
    EXPECT_EQ(db->transactionDepth(), 2);
  } // destroyed without commit
  EXPECT_EQ(db->transactionDepth(), 1);
  outer.commit();
  const auto rows = Table(*db, lines()).select();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].text(QStringLiteral("rid")), QStringLiteral("outer"));
}

TEST_F(DataTest, CommittedInnerLevelIsDurableOnlyWithTheOuterLevel) {
  {
    Transaction outer(*db);
    Transaction inner(*db);
    addLine(*db, lines(), "inner");
    inner.commit();
    outer.rollback();
  }
  EXPECT_EQ(Table(*db, lines()).count(), 0);
  EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(DataTest, ExclusiveUseIsRefusedWhileAnotherUserWrites) {
  auto other = secondUser();
  Transaction theirs(*other);
  addLine(*other, lines(), "theirs");
  try {
    data::ExclusiveUse use(*db, {lines().name});
    FAIL() << "exclusive use was granted beside another writer";
  } catch (const data::DataError& e) {
    EXPECT_EQ(e.kind(), data::DataError::Kind::Locked);
    EXPECT_FALSE(e.message().isEmpty());
  }
  EXPECT_EQ(db->transactionDepth(), 0);
  theirs.commit();
  EXPECT_EQ(Table(*db, lines()).pack(), 0);
}
