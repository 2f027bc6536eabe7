#include "data_fixture.h"

#include "data/buffer.h"
#include "data/bulk.h"
#include "data/result.h"
#include "data/statement_hook.h"
#include "data/table.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <functional>
#include <mutex>
#include <tuple>

#include <unistd.h>

using data::DataError;
using data::Record;
using data::Table;
using data::TableBuffer;

namespace {

// What the data layer wrote to its log while a test ran.
class DataLog {
public:
  DataLog() {
    lines().clear();
    m_previous = qInstallMessageHandler(&DataLog::handle);
  }
  ~DataLog() { qInstallMessageHandler(m_previous); }
  [[nodiscard]] QString text() const {
    const std::lock_guard<std::mutex> hold(guard());
    return lines().join(QLatin1Char('\n'));
  }

private:
  static QStringList& lines() {
    static QStringList l;
    return l;
  }
  static std::mutex& guard() {
    static std::mutex m;
    return m;
  }
  static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && qstrcmp(context.category, "loan.data") == 0) {
      const std::lock_guard<std::mutex> hold(guard());
      lines() << message;
    }
  }
  QtMessageHandler m_previous = nullptr;
};

const QString Unreachable =
    QStringLiteral("ติดต่อเครื่องแม่ข่ายฐานข้อมูลไม่ได้ กรุณาตรวจสอบเครือข่ายหรือเครื่องแม่ข่าย แล้วลองอีกครั้ง");

} // namespace

class StorageFailureTest : public DataTest {
protected:
  static Record document(const QString& rid, const char* amount) {
    Record r(documents());
    r.setValue(QStringLiteral("rid"), rid);
    r.setValue(QStringLiteral("amount"), QVariant::fromValue(baht(amount)));
    return r;
  }
  // Ends the server process under `clerk`'s connection, as an administrator
  // or a server's restart does; the connection does not know yet.
  void endServerProcess(data::Database& clerk) {
    const qint64 pid = data::query(clerk, QStringLiteral("SELECT pg_backend_pid()")).rows.value(0).value(0).toLongLong();
    ASSERT_TRUE(data::query(*db, QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid}).rows.value(0).value(0).toBool());
  }
  // Adds `rows` documents numbered from `prefix` to a bulk writer's batch.
  static void addDocuments(data::BulkWriter& writer, const QString& prefix, int rows) {
    for (int i = 0; i < rows; ++i) {
      writer << prefix + QString::number(i) << QStringLiteral("ชื่อ") << baht("12.50") << baht("1.25")
             << QDate(2024, 5, 1) << QDateTime() << qint64(i) << false;
      writer.endRow();
    }
  }
};

// A save that meets a full disk, an unwritable database, another user's
// lock: the message names the cause, the engine's text goes to the log,
// nothing is stored and the buffer keeps every pending row for the next
// save, which stores them once the cause is gone.
TEST_F(StorageFailureTest, EachCauseOfAFailedSaveIsNamedAndTheNextSaveStoresEverything) {
  Table(*db, documents()).insert(document(QStringLiteral("A0001"), "100.00"));
  const bool pg = db->engine() == data::Engine::Postgres;
  auto other = secondUser();
  const QString all = documents().storageName();
  const QString folder = QDir::toNativeSeparators(installation.dataFolder());
  struct Fault {
    const char* name;
    DataError::Kind kind;
    QString message;
    std::function<void()> make;
    std::function<void()> clear;
  };
  QList<Fault> faults{
      {"no room on the disk", DataError::Kind::DiskFull,
       QStringLiteral("เนื้อที่ในดิสก์เต็ม ไม่มีที่ว่างสำหรับบันทึกข้อมูล"),
       [&] {
         if (!pg) {
           db->exec(QStringLiteral("PRAGMA max_page_count = 1")); // never below the pages in use
           return;
         }
         // The server's own report of a full disk, raised where the disk would be.
         db->exec(QStringLiteral("CREATE FUNCTION no_room() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                 "RAISE EXCEPTION 'could not extend file: No space left on device' "
                                 "USING ERRCODE = 'disk_full'; END $$"));
         db->exec(QStringLiteral("CREATE TRIGGER no_room BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION no_room()").arg(all));
       },
       [&] {
         if (!pg) {
           db->exec(QStringLiteral("PRAGMA max_page_count = 1073741823"));
           return;
         }
         db->exec(QStringLiteral("DROP TRIGGER no_room ON %1").arg(all));
         db->exec(QStringLiteral("DROP FUNCTION no_room()"));
       }},
      {"the database cannot be written", DataError::Kind::ReadOnly,
       pg ? QStringLiteral("ฐานข้อมูลไม่ยอมให้เขียนข้อมูล") : QStringLiteral("ไม่สามารถเขียนโฟลเดอร์ข้อมูล %1 ได้").arg(folder),
       [&] { db->exec(pg ? QStringLiteral("SET default_transaction_read_only = on") : QStringLiteral("PRAGMA query_only = 1")); },
       [&] { db->exec(pg ? QStringLiteral("SET default_transaction_read_only = off") : QStringLiteral("PRAGMA query_only = 0")); }},
      {"the row is locked by another user", DataError::Kind::Locked,
       QStringLiteral("ข้อมูลกำลังถูกใช้งานโดยผู้ใช้อื่น กรุณาลองใหม่"),
       [&] {
         if (pg) {
           other->exec(QStringLiteral("BEGIN"));
           other->exec(QStringLiteral("SELECT * FROM %1 FOR UPDATE").arg(all));
           db->exec(QStringLiteral("SET lock_timeout = 100"));
         } else {
           other->exec(QStringLiteral("BEGIN IMMEDIATE"));
           db->exec(QStringLiteral("PRAGMA busy_timeout = 100"));
         }
       },
       [&] {
         other->exec(QStringLiteral("ROLLBACK"));
         db->exec(pg ? QStringLiteral("SET lock_timeout = 5000") : QStringLiteral("PRAGMA busy_timeout = 5000"));
       }},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    TableBuffer mine(*db, documents());
    mine.load();
    mine.setValue(0, QStringLiteral("cname"), QStringLiteral("แก้แล้ว"));
    // Rows enough to need new pages of the file.
    for (int i = 0; i < 300; ++i)
      mine.append(document(QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0')), "1.00"));
    const qint64 before = Table(*db, documents()).count();
    fault.make();
    const DataLog log;
    try {
      data::saveBuffers(*db, {&mine}, {});
      ADD_FAILURE() << "the save was stored";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), fault.kind);
      EXPECT_EQ(e.message(), fault.message);
      EXPECT_FALSE(e.detail().isEmpty());
      EXPECT_TRUE(log.text().contains(e.detail().left(20))) << log.text().toStdString();
    }
    fault.clear();
    EXPECT_EQ(db->transactionDepth(), 0);
    EXPECT_EQ(Table(*db, documents()).count(), before) << "nothing of the save is stored";
    ASSERT_EQ(mine.size(), 301) << "the pending rows stay";
    EXPECT_TRUE(mine.isNew(300));

    data::saveBuffers(*db, {&mine}, {});
    EXPECT_EQ(Table(*db, documents()).count(), before + 300);
    EXPECT_EQ(Table(*db, documents()).first(QStringLiteral("rid = ?"), {QStringLiteral("A0001")})->text(QStringLiteral("cname")),
              QStringLiteral("แก้แล้ว"));
    Table(*db, documents()).zap();
    Table(*db, documents()).insert(document(QStringLiteral("A0001"), "100.00"));
  }
}

// A fast read (the card runs' reader, a list's row numbers) on a connection
// whose server process was ended says that the server cannot be reached,
// as every other statement does: a query prepared before, queries run
// together in one round trip, a query prepared after.
TEST_F(StorageFailureTest, AFastReadWhoseServerProcessEndedSaysTheServerCannotBeReached) {
  if (db->engine() != data::Engine::Postgres)
    GTEST_SKIP() << "only a server's process can end under a connection";
  Table(*db, documents()).insert(document(QStringLiteral("A0001"), "100.00"));
  const QString select = QStringLiteral("SELECT _rowno FROM %1 WHERE rid = ?").arg(documents().storageName());
  struct Read {
    const char* name;
    std::function<void(data::Database&, data::FastQuery&, data::FastQuery&)> run;
  };
  const Read reads[] = {
      {"a query prepared before", [](data::Database&, data::FastQuery& q, data::FastQuery&) { q.exec(); }},
      {"queries run together",
       [](data::Database&, data::FastQuery& q, data::FastQuery& r) { data::FastQuery::execAll({&q, &r}); }},
      {"a query prepared after",
       [&](data::Database& on, data::FastQuery&, data::FastQuery&) { data::FastQuery(on, select).exec(); }},
      {"row numbers",
       [&](data::Database& on, data::FastQuery&, data::FastQuery&) {
         (void)on.integers(select, {QStringLiteral("A0001")});
       }},
  };
  for (const Read& read : reads) {
    SCOPED_TRACE(read.name);
    const std::unique_ptr<data::Database> clerk = secondUser();
    data::FastQuery q(*clerk, select), r(*clerk, select);
    for (data::FastQuery* each : {&q, &r}) {
      each->bind(0, QStringLiteral("A0001"));
      each->exec();
      ASSERT_TRUE(each->next());
    }
    ASSERT_NO_FATAL_FAILURE(endServerProcess(*clerk));
    try {
      read.run(*clerk, q, r);
      ADD_FAILURE() << "read with the server process ended";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Unreachable) << e.detail().toStdString();
      EXPECT_EQ(e.message(), Unreachable);
      EXPECT_FALSE(e.detail().isEmpty());
    }
  }
}

// The bulk writer (a stored card run's, an upload's) on a connection whose
// server process was ended says that the server cannot be reached, as the
// fast read does: a batch sent at its commit, a piece sent in the middle of
// a batch. What says so is the COPY's own failure: nothing more is sent on
// the ended session (a rollback sent there would fail and say the same by
// itself). Nothing of the batch is stored, the connection is left lost, and
// the writer's next batch stores on the connection opened again.
TEST_F(StorageFailureTest, ABulkWriteWhoseServerProcessEndedSaysTheServerCannotBeReached) {
  if (db->engine() != data::Engine::Postgres)
    GTEST_SKIP() << "only a server's process can end under a connection";
  struct Write {
    const char* name;
    int rows;
  };
  // A piece of the batch is sent once a megabyte of rows is buffered.
  const Write writes[] = {{"sent at the commit", 3}, {"a piece sent in the middle", 40000}};
  for (const Write& write : writes) {
    SCOPED_TRACE(write.name);
    const std::unique_ptr<data::Database> clerk = secondUser();
    data::BulkWriter writer(*clerk, documents());
    writer.begin(true);
    ASSERT_NO_FATAL_FAILURE(endServerProcess(*clerk));
    // A statement sent on the ended session fails as itself, naming the statement.
    QStringList sent;
    {
      data::statementHook = [&sent](const QString& statement) {
        sent << statement;
        throw DataError(DataError::Kind::Failed, QStringLiteral("sent on the ended session"), statement);
      };
      const auto unhook = qScopeGuard([] { data::statementHook = nullptr; });
      try {
        addDocuments(writer, QStringLiteral("C"), write.rows);
        writer.commit();
        ADD_FAILURE() << "written with the server process ended";
      } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::Unreachable) << e.detail().toStdString();
        EXPECT_EQ(e.message(), Unreachable);
        EXPECT_FALSE(e.detail().isEmpty());
      }
    }
    EXPECT_EQ(sent, QStringList()) << "nothing is sent after the COPY on the ended session";
    EXPECT_TRUE(clerk->connectionLost());
    EXPECT_EQ(clerk->transactionDepth(), 0);
    EXPECT_EQ(Table(*db, documents()).count(), 0) << "nothing of the batch is stored";

    writer.begin(true);
    addDocuments(writer, QStringLiteral("D"), 3);
    EXPECT_EQ(writer.commit(), 3);
    EXPECT_EQ(clerk->reopenCount(), 1);
    EXPECT_EQ(Table(*db, documents()).count(), 3);
    Table(*db, documents()).zap();
  }
}

// A bulk writer kept across calls (a card run's, kept by its screen) whose
// connection was opened again since its last batch writes its next batch on
// the new connection, never through the one that was let go: the connection
// opened again by another statement, or by the writer's own next batch
// meeting the ended session.
TEST_F(StorageFailureTest, ABulkWriterKeptAcrossAReopenedConnectionWritesOnTheNewOne) {
  if (db->engine() != data::Engine::Postgres)
    GTEST_SKIP() << "only a server's connection is opened again";
  enum class Reopen { ByAStatement, ByTheWriter };
  const std::pair<const char*, Reopen> reopens[] = {{"by another statement", Reopen::ByAStatement},
                                                    {"by the writer's next batch", Reopen::ByTheWriter}};
  for (const auto& [name, reopen] : reopens) {
    SCOPED_TRACE(name);
    const std::unique_ptr<data::Database> clerk = secondUser();
    data::BulkWriter writer(*clerk, documents());
    writer.begin(true);
    addDocuments(writer, QStringLiteral("A"), 3);
    ASSERT_EQ(writer.commit(), 3);

    ASSERT_NO_FATAL_FAILURE(endServerProcess(*clerk));
    if (reopen == Reopen::ByAStatement) {
      EXPECT_THROW(clerk->exec(QStringLiteral("SELECT 1")), DataError);
      clerk->exec(QStringLiteral("SELECT 1"));
    } else {
      try {
        writer.begin(true);
        ADD_FAILURE() << "a batch begun on the ended session";
      } catch (const DataError& e) {
        EXPECT_EQ(e.kind(), DataError::Kind::Unreachable) << e.detail().toStdString();
      }
    }

    writer.begin(true);
    addDocuments(writer, QStringLiteral("B"), 3);
    EXPECT_EQ(writer.commit(), 3);
    EXPECT_EQ(clerk->reopenCount(), 1);
    EXPECT_EQ(Table(*db, documents()).count(QStringLiteral("substr(rid, 1, 1) = ?"), {QStringLiteral("B")}), 3);
    EXPECT_EQ(Table(*db, documents()).count(), 3) << "the batch emptied the table first";
    Table(*db, documents()).zap();
  }
}

// The embedded database writes its log beside the office file: a data
// folder that cannot be written is refused as the database is opened, naming
// the folder, before anything is typed for a save that could not be stored.
TEST_F(StorageFailureTest, AnEmbeddedDatabaseInAFolderThatCannotBeWrittenIsRefusedAtTheOpening) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the folder concerns the embedded database only";
  // Permission bits do not stop root.
  if (geteuid() == 0)
    GTEST_SKIP() << "run as a user other than root";
  db.reset();
  const QString dataFolder = installation.dataFolder();
  QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::ExeOwner);
  try {
    (void)data::Database::open(settings);
    ADD_FAILURE() << "the database was opened";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Kind::CannotOpen);
    EXPECT_EQ(e.message(), QStringLiteral("ไม่สามารถเขียนแฟ้มข้อมูลในโฟลเดอร์ %1 ได้").arg(QDir(dataFolder).absolutePath()));
  }
  QFile::setPermissions(dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  db = data::Database::open(settings);
  EXPECT_EQ(Table(*db, documents()).count(), 0) << "the same office opens once the folder can be written";
}

// A fast query kept across calls (a card run's reader, a screen's engine)
// whose connection was opened again since it was prepared reads on the new
// connection, with the parameters bound to it, and goes without touching
// the connection it was prepared on: run alone, run together with another,
// bound before the connection ended, the first to meet the ended
// connection (which it then opens again itself), or not run again at all.
TEST_F(StorageFailureTest, AFastQueryKeptAcrossAReopenedConnectionReadsOnTheNewOne) {
  if (db->engine() != data::Engine::Postgres)
    GTEST_SKIP() << "only a server's connection is opened again";
  Table(*db, documents()).insert(document(QStringLiteral("A0001"), "100.00"));
  Table(*db, documents()).insert(document(QStringLiteral("A0002"), "5.00"));
  const QString select = QStringLiteral("SELECT rid, amount FROM %1 WHERE rid = ?").arg(documents().storageName());
  enum class Reopen { ByAStatement, ByTheQuery };
  struct Run {
    const char* name;
    Reopen reopen;
    bool bindAgain;
    bool together;
    bool runAgain = true;
  };
  const Run runs[] = {
      {"run alone", Reopen::ByAStatement, true, false},
      {"run together", Reopen::ByAStatement, true, true},
      {"bound before the connection ended", Reopen::ByAStatement, false, false},
      {"bound before, run together", Reopen::ByAStatement, false, true},
      {"the query meets the ended connection", Reopen::ByTheQuery, true, false},
      {"queries run together meet it", Reopen::ByTheQuery, true, true},
      {"gone without running again", Reopen::ByAStatement, true, false, false},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    const std::unique_ptr<data::Database> clerk = secondUser();
    {
      auto q = std::make_unique<data::FastQuery>(*clerk, select);
      auto r = std::make_unique<data::FastQuery>(*clerk, select);
      const auto bind = [&] {
        q->bind(0, QStringLiteral("A0001"));
        r->bind(0, QStringLiteral("A0002"));
      };
      const auto exec = [&] {
        if (run.together)
          data::FastQuery::execAll({q.get(), r.get()});
        else {
          q->exec();
          r->exec();
        }
      };
      const auto expectRows = [&] {
        for (auto [query, rid, amount] : {std::tuple{q.get(), "A0001", "100.00"}, std::tuple{r.get(), "A0002", "5.00"}}) {
          ASSERT_TRUE(query->next());
          EXPECT_EQ(query->text(0), QString::fromLatin1(rid));
          EXPECT_EQ(query->decimal(1, 2), baht(amount));
          EXPECT_FALSE(query->next());
        }
      };
      bind();
      exec();
      expectRows();

      ASSERT_NO_FATAL_FAILURE(endServerProcess(*clerk));
      if (run.reopen == Reopen::ByAStatement) {
        EXPECT_THROW(clerk->exec(QStringLiteral("SELECT 1")), DataError);
        clerk->exec(QStringLiteral("SELECT 1"));
      } else {
        try {
          exec();
          ADD_FAILURE() << "read on the ended connection";
        } catch (const DataError& e) {
          EXPECT_EQ(e.kind(), DataError::Kind::Unreachable) << e.detail().toStdString();
          EXPECT_TRUE(clerk->connectionLost());
        }
      }
      if (run.runAgain) {
        if (run.bindAgain)
          bind();
        exec();
        expectRows();
      }
      EXPECT_EQ(clerk->reopenCount(), 1);
      EXPECT_FALSE(clerk->connectionLost());
      // Gone, as a screen's engine goes, on the connection opened again.
      q.reset();
      r.reset();
    }
    // The connection opened again stays usable, and the queries let go of
    // what they prepared on it.
    EXPECT_EQ(data::query(*clerk, QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE name LIKE 'loan_fast%'"))
                  .rows.value(0)
                  .value(0)
                  .toLongLong(),
              0);
  }
}

// The office's PostgreSQL server is stopped and started again under an
// open connection (a server of the test's own, so no other test loses its
// connections).
class ServerRestartTest : public StorageFailureTest {
protected:
  void SetUp() override {
    if (support::testEngine() != data::Engine::Postgres)
      GTEST_SKIP() << "a server restart concerns PostgreSQL only";
    server.emplace();
    db = data::Database::open(server->settings());
    data::ensureSchema(*db, {documents(), lines()});
    Table(*db, documents()).insert(document(QStringLiteral("A0001"), "100.00"));
  }

  // What the server holds, read on a connection of its own.
  Record storedDoc(const QString& rid) {
    auto reader = data::Database::open(server->settings());
    return Table(*reader, documents()).first(QStringLiteral("rid = ?"), {rid}).value_or(Record(documents()));
  }

  std::optional<support::OwnPostgresServer> server;
};

TEST_F(ServerRestartTest, WhileTheServerIsAwayTheSaveSaysSoKeepsItsRowsAndTheNextSaveStoresThem) {
  TableBuffer mine(*db, documents());
  mine.load();
  mine.setValue(0, QStringLiteral("amount"), QVariant::fromValue(baht("250.75")));
  mine.append(document(QStringLiteral("A0002"), "9.50"));

  server->halt();
  for (int tries = 0; tries < 2; ++tries) {
    SCOPED_TRACE(tries);
    try {
      data::saveBuffers(*db, {&mine}, {});
      ADD_FAILURE() << "stored with the server away";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Unreachable);
      EXPECT_EQ(e.message(), Unreachable);
    }
    EXPECT_TRUE(mine.isNew(1));
    EXPECT_TRUE(mine.isChanged(0));
    EXPECT_EQ(db->transactionDepth(), 0);
  }

  server->resume();
  data::saveBuffers(*db, {&mine}, {});
  EXPECT_FALSE(mine.hasChanges());
  EXPECT_EQ(storedDoc(QStringLiteral("A0001")).decimal(QStringLiteral("amount")), baht("250.75"));
  EXPECT_EQ(storedDoc(QStringLiteral("A0002")).decimal(QStringLiteral("amount")), baht("9.50"));

  // Restarted while nobody saved: the first save meets the old connection and still stores.
  server->halt();
  server->resume();
  mine.setValue(1, QStringLiteral("cname"), QStringLiteral("เริ่มใหม่"));
  data::saveBuffers(*db, {&mine}, {});
  EXPECT_EQ(storedDoc(QStringLiteral("A0002")).text(QStringLiteral("cname")), QStringLiteral("เริ่มใหม่"));
  EXPECT_EQ(db->reopenCount(), 2);
}

// A list loaded while the server is away says so, and loads on the
// connection opened again once it is back. A restart between two loads,
// unseen, is met by the first load after it, which says so as well.
TEST_F(ServerRestartTest, AListLoadedWhileTheServerIsAwaySaysSoAndTheNextLoadReadsIt) {
  TableBuffer mine(*db, documents());
  server->halt();
  for (const QString& where : {QString(), QStringLiteral("rid = ?")}) {
    SCOPED_TRACE(where.toStdString());
    try {
      mine.load(where, where.isEmpty() ? QVariantList() : QVariantList{QStringLiteral("A0001")});
      ADD_FAILURE() << "loaded with the server away";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Unreachable);
      EXPECT_EQ(e.message(), Unreachable);
    }
  }
  server->resume();
  mine.load(QStringLiteral("rid = ?"), {QStringLiteral("A0001")});
  ASSERT_EQ(mine.size(), 1);
  EXPECT_EQ(mine.row(0).decimal(QStringLiteral("amount")), baht("100.00"));
  server->halt();
  server->resume();
  try {
    mine.load();
    ADD_FAILURE() << "the old connection was not met";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Kind::Unreachable);
  }
  mine.load();
  EXPECT_EQ(mine.size(), 1);
}

// A fast query kept while the server is away says so at every run, as
// long as the connection cannot be opened again, and reads once it is back.
TEST_F(ServerRestartTest, AFastQueryKeptWhileTheServerIsAwaySaysSoAndReadsOnceItIsBack) {
  data::FastQuery q(*db, QStringLiteral("SELECT amount FROM %1 WHERE rid = ?").arg(documents().storageName()));
  q.bind(0, QStringLiteral("A0001"));
  q.exec();
  ASSERT_TRUE(q.next());
  server->halt();
  for (int tries = 0; tries < 2; ++tries) {
    SCOPED_TRACE(tries);
    try {
      q.exec();
      ADD_FAILURE() << "read with the server away";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Unreachable);
      EXPECT_EQ(e.message(), Unreachable);
    }
    EXPECT_TRUE(db->connectionLost());
  }
  server->resume();
  q.exec();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.decimal(0, 2), baht("100.00"));
  EXPECT_EQ(db->reopenCount(), 1);
}

// The server restarts in the middle of a save's transaction, after the
// buffers were written and before the directly written row: none of the
// cut transaction stands, and the save runs again whole, checks included.
TEST_F(ServerRestartTest, ASaveCutMidwayRunsAgainWholeUnderItsLockedChecks) {
  TableBuffer docs(*db, documents());
  docs.load(QStringLiteral("1 = 0"));
  docs.append(document(QStringLiteral("A0003"), "30.00"));
  int checked = 0;
  const data::LockedCheck itemFree{lines().name, QStringLiteral("07"),
                                   [&] {
                                     ++checked;
                                     return Table(*db, lines()).count(QStringLiteral("item = ?"), {QStringLiteral("07")}) > 0;
                                   },
                                   QStringLiteral("รายการนี้มีแล้ว"), QStringLiteral("txtItem")};
  bool restarted = false;
  const auto writeLine = [&] {
    if (!restarted) {
      restarted = true;
      server->halt();
      server->resume();
    }
    Record line(lines());
    line.setValue(QStringLiteral("rid"), QStringLiteral("A0003"));
    line.setValue(QStringLiteral("item"), QStringLiteral("07"));
    Table(*db, lines()).insert(line);
  };
  data::saveBuffers(*db, {&docs}, {}, writeLine, {itemFree});

  auto reader = data::Database::open(server->settings());
  EXPECT_EQ(Table(*reader, documents()).count(QStringLiteral("rid = ?"), {QStringLiteral("A0003")}), 1);
  EXPECT_EQ(Table(*reader, lines()).count(QStringLiteral("rid = ?"), {QStringLiteral("A0003")}), 1);
  EXPECT_EQ(checked, 4) << "before the questions and under the lock, in each run";
  EXPECT_FALSE(docs.isNew(0));
}
