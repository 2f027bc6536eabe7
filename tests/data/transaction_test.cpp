#include "data_fixture.h"

#include "data/table.h"
#include "data/transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>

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

// A reader in the middle of its read (a backup's copy, a long report) never
// holds another user's save: the save stores within a second, as a save
// during the backup does, and the reader goes on reading the state it began
// with. A reader that held it would hold it to the end of the busy time:
// it reads on this same thread.
TEST_F(DataTest, AReaderInTheMiddleOfItsReadNeverHoldsASave) {
  for (const char* rid : {"A1", "A2", "A3"})
    addLine(*db, lines(), rid);
  auto reader = secondUser();
  Transaction reading(*reader, Transaction::Start::Deferred);
  QSqlQuery rows = reader->exec(QStringLiteral("SELECT rid FROM %1 ORDER BY _rowno").arg(lines().storageName()));
  ASSERT_TRUE(rows.next());

  // The second is the program's wait, not the disk's: a disk busy with
  // another program's writing can take longer to sync a commit.
  if (db->engine() == data::Engine::Sqlite)
    db->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
  QElapsedTimer waited;
  waited.start();
  {
    Transaction save(*db);
    addLine(*db, lines(), "LATE");
    save.commit();
  }
  EXPECT_LT(waited.elapsed(), 1000) << "the save stored within a second";

  QStringList read{rows.value(0).toString()};
  while (rows.next())
    read << rows.value(0).toString();
  EXPECT_EQ(read, (QStringList{"A1", "A2", "A3"})) << "the reader keeps the state it began with";
  rows.finish();
  reading.commit();
  EXPECT_EQ(Table(*db, lines()).count(), 4);
}

// An office file written by an earlier version, with the rollback journal,
// is put into write-ahead-log mode when the program first opens it, keeping
// every row; a scratch file opened as it is keeps its own journal.
TEST(EmbeddedFileTest, AnEarlierVersionsFileIsSwitchedToTheLogAtItsFirstOpening) {
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  settings.sqliteFile = QDir(installation.dataFolder()).filePath(QStringLiteral("loan.db"));
  const auto journalOf = [](data::Database& db) {
    QSqlQuery q = db.exec(QStringLiteral("PRAGMA journal_mode"));
    return q.next() ? q.value(0).toString() : QString();
  };
  {
    data::ConnectionSettings earlier = settings;
    earlier.writeAheadLog = false;
    const auto db = data::Database::open(earlier);
    db->exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    db->exec(QStringLiteral("CREATE TABLE kept (rid TEXT)"));
    db->exec(QStringLiteral("INSERT INTO kept VALUES ('R1')"));
    EXPECT_EQ(journalOf(*db), QStringLiteral("delete"));
  }
  {
    const auto db = data::Database::open(settings);
    EXPECT_EQ(journalOf(*db), QStringLiteral("wal"));
    QSqlQuery synced = db->exec(QStringLiteral("PRAGMA synchronous"));
    ASSERT_TRUE(synced.next());
    EXPECT_EQ(synced.value(0).toInt(), 2) << "every commit is synced to the disk";
    QSqlQuery kept = db->exec(QStringLiteral("SELECT rid FROM kept"));
    ASSERT_TRUE(kept.next());
    EXPECT_EQ(kept.value(0).toString(), QStringLiteral("R1"));
  }
  EXPECT_EQ(QDir(installation.dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("loan.db")})
      << "the log goes with the last connection";
  {
    data::ConnectionSettings again = settings;
    again.writeAheadLog = false;
    const auto db = data::Database::open(again);
    EXPECT_EQ(journalOf(*db), QStringLiteral("wal")) << "the mode is the file's own from then on";
  }
}
