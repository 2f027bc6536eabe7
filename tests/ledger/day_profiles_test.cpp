#include "data/database.h"
#include "data/result.h"
#include "data/statement_hook.h"
#include "ledger/card_run.h"
#include "ledger/card_table.h"
#include "ledger/day_profiles.h"
#include "ledger/replay.h"
#include "ledger_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <type_traits>

namespace {

class ProjectRunTest : public LedgerTest {
protected:
  void storeContract(data::Database& into, const QString& project, const QString& rentno) {
    const QString key = QStringLiteral("1234") + project + rentno;
    const QMap<QString, QString> common{{"mindex", key}, {"projcode", project}, {"rentno", rentno}};
    auto with = [&](QMap<QString, QString> extra) {
      for (auto it = common.cbegin(); it != common.cend(); ++it)
        extra.insert(it.key(), it.value());
      return extra;
    };
    insert(into, "loan_rec", with({{"rid", key.right(15)}, {"pv_code", "1234"}, {"rentdate", "2005-01-01"},
                                   {"loandate", "2005-01-01"}, {"principle", "1000"}, {"rate", "5"}, {"code", "02"}}));
    insert(into, "loan_iss", with({{"item", "1"}, {"loandate", "2005-01-01"}, {"paid", "1000"}}));
  }

  // Contracts 00001/2548 to count/2548 of project P0001; their keys in order.
  QStringList storeProjectContracts(int count) {
    QStringList keys;
    for (int i = 1; i <= count; ++i) {
      const QString rentno = QStringLiteral("%1/2548").arg(i, 5, 10, QLatin1Char('0'));
      storeContract(*db, QStringLiteral("P0001"), rentno);
      keys << QStringLiteral("1234P0001") + rentno;
    }
    return keys;
  }

  // The project day profile whose replay fails at the contract of rentno.
  static ledger::CardProfile failingAt(const QString& rentno) {
    ledger::CardProfile failing = ledger::projectDayCardProfile();
    failing.replay = [rentno](const ledger::EventStream& events, const ledger::CardProfile& p) {
      if (events.first().mindex.endsWith(rentno))
        throw common::DecimalError("replay failed");
      return ledger::replayStream(events, p);
    };
    return failing;
  }

  // Points the temporary folder, where a stored run's scratch files lie on
  // SQLite, at a folder of the test's own until the test ends.
  void redirectTemporaryFolder() {
    m_tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_temp.path().toLocal8Bit());
    m_redirected = true;
  }
  void TearDown() override {
    if (m_redirected && m_tmpdir.isNull())
      qunsetenv("TMPDIR");
    else if (m_redirected)
      qputenv("TMPDIR", m_tmpdir);
    LedgerTest::TearDown();
  }

  // What stored runs left in the redirected temporary folder and, on
  // PostgreSQL, the scratch tables of the office database.
  QStringList scratchLeft() {
    QStringList left = QDir(m_temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    if (db->engine() == data::Engine::Postgres)
      for (const QVariantList& row :
           data::query(*db, QStringLiteral("SELECT relname FROM pg_class WHERE relkind = 'r' AND "
                                           "starts_with(relname, 'rcp_m_part_') ORDER BY relname"))
               .rows)
        left << row.value(0).toString();
    return left;
  }

  static QStringList keysOf(const QList<data::Record>& rows) {
    QStringList keys;
    for (const data::Record& r : rows)
      if (!keys.contains(r.value(QStringLiteral("mindex")).toString().trimmed()))
        keys << r.value(QStringLiteral("mindex")).toString().trimmed();
    return keys;
  }

private:
  QTemporaryDir m_temp;
  QByteArray m_tmpdir;
  bool m_redirected = false;
};

TEST_F(ProjectRunTest, RefusesWithoutAProjectOrDateAndKeepsThePreviousCard) {
  storeContract(*db, QStringLiteral("P0001"), QStringLiteral("00001/2548"));
  // A code that only begins like a stored one names no project.
  storeContract(*db, QStringLiteral("P00011"), QStringLiteral("00002/2548"));
  ledger::CardEngine engine(*db, ledger::projectDayCardProfile());
  ASSERT_TRUE(engine.runProject(QStringLiteral(" P0001 "), {2005, 6, 30}).ok());
  const qsizetype kept = engine.card().size();
  ASSERT_GT(kept, 0);

  const struct {
    const char* project;
    QDate asOf;
    QString refusal;
  } cases[] = {
      {"", {2005, 6, 30}, ledger::refusals::noProject},
      {"   ", {2005, 6, 30}, ledger::refusals::noProject},
      {"P0001", {}, ledger::refusals::noDate},
      {"P9999", {2005, 6, 30}, ledger::refusals::unknownProject},
      {"P000", {2005, 6, 30}, ledger::refusals::unknownProject},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    const ledger::CardRunResult result = engine.runProject(QString::fromLatin1(c.project), c.asOf);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(*result.refusal, c.refusal);
    EXPECT_EQ(engine.card().size(), kept);
  }
}

TEST_F(ProjectRunTest, TwoClerksRunningProjectCardsAtOnceEachSeeOnlyTheirOwnRows) {
  storeContract(*db, QStringLiteral("P0001"), QStringLiteral("00002/2548"));
  storeContract(*db, QStringLiteral("P0001"), QStringLiteral("00001/2548"));
  storeContract(*db, QStringLiteral("P0002"), QStringLiteral("00003/2548"));
  const std::unique_ptr<data::Database> other = secondUser();
  ledger::CardEngine mine(*db, ledger::projectDayCardProfile());
  ledger::CardEngine theirs(*other, ledger::projectDayCardProfile());
  ASSERT_TRUE(mine.runProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  ASSERT_TRUE(theirs.runProject(QStringLiteral("P0002"), {2005, 6, 30}).ok());
  mine.storeCard();
  theirs.storeCard();

  EXPECT_EQ(keysOf(cardRows(*db)),
            (QStringList{QStringLiteral("1234P000100001/2548"), QStringLiteral("1234P000100002/2548")}));
  EXPECT_EQ(keysOf(cardRows(*other)), QStringList{QStringLiteral("1234P000200003/2548")});
}

// The run tells its contracts as it hands their cards, in order, on one
// connection and with workers of their own alike.
TEST_F(ProjectRunTest, AProjectRunReportsEachContractItHandsInOrder) {
  for (const char* rentno : {"00003/2548", "00001/2548", "00002/2548"})
    storeContract(*db, QStringLiteral("P0001"), QString::fromLatin1(rentno));
  for (const int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    ledger::CardEngine engine(*db, ledger::projectDayCardProfile());
    engine.setMaxWorkers(workers);
    QStringList told;
    QStringList handed;
    engine.setProgress(common::Progress([&](const common::ProgressReport& r) {
      told << QStringLiteral("%1/%2").arg(r.done).arg(r.count);
    }));
    ASSERT_TRUE(engine
                    .streamProject(QStringLiteral("P0001"), {2005, 6, 30},
                                   [&](QList<ledger::CardRow>&& rows) {
                                     handed << rows.first().mindex;
                                     told << QStringLiteral("card");
                                   })
                    .ok());
    EXPECT_EQ(told, (QStringList{"0/3", "card", "1/3", "card", "2/3", "card", "3/3"}));
    EXPECT_EQ(handed.size(), 3);
  }
}

TEST_F(ProjectRunTest, AStoredProjectRunWritesTheCardsContractByContractWithoutKeepingThem) {
  storeContract(*db, QStringLiteral("P0001"), QStringLiteral("00002/2548"));
  storeContract(*db, QStringLiteral("P0001"), QStringLiteral("00001/2548"));
  storeContract(*db, QStringLiteral("P0002"), QStringLiteral("00003/2548"));
  ledger::CardEngine kept(*db, ledger::projectDayCardProfile());
  ASSERT_TRUE(kept.runProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  const QList<ledger::CardRow> card = kept.card();

  ledger::CardEngine streamed(*db, ledger::projectDayCardProfile());
  QStringList handed;
  ASSERT_TRUE(streamed
                  .streamProject(QStringLiteral("P0001"), {2005, 6, 30},
                                 [&](QList<ledger::CardRow>&& rows) { handed << rows.first().mindex; })
                  .ok());
  EXPECT_EQ(handed, (QStringList{QStringLiteral("1234P000100001/2548"), QStringLiteral("1234P000100002/2548")}));

  ASSERT_TRUE(streamed.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  EXPECT_TRUE(streamed.card().isEmpty());
  const QList<data::Record> stored = cardRows(*db);
  ASSERT_EQ(stored.size(), card.size());
  for (int i = 0; i < card.size(); ++i) {
    EXPECT_EQ(stored[i].value(QStringLiteral("mindex")).toString().trimmed(), card[i].mindex);
    EXPECT_EQ(data::asDecimal(stored[i].value(QStringLiteral("binterest"))), card[i].binterest);
  }

  // A refused run leaves the stored card.
  EXPECT_FALSE(streamed.storeProject(QStringLiteral("P9999"), {2005, 6, 30}).ok());
  EXPECT_EQ(cardRows(*db).size(), card.size());
}

// The project run replays one contract while it reads the next: a failure
// on either side still ends the run with the failure, every card before it
// handed whole and in key order, none after it.
TEST_F(ProjectRunTest, AFailureInTheMiddleOfAProjectRunEndsItAfterTheCardsBeforeIt) {
  const QStringList keys = storeProjectContracts(12);

  {
    // The replay of the third contract fails.
    const ledger::CardProfile failing = failingAt(QStringLiteral("00003/2548"));
    ledger::CardEngine engine(*db, failing);
    QStringList handed;
    EXPECT_THROW(engine.streamProject(QStringLiteral("P0001"), {2005, 6, 30},
                                      [&](QList<ledger::CardRow>&& rows) { handed << rows.first().mindex; }),
                 common::DecimalError);
    EXPECT_EQ(handed, keys.mid(0, 2));
  }
  {
    // Reading fails once the first card is handed: the contracts read
    // before the failure still get their cards, those after it none.
    ledger::CardEngine engine(*db, ledger::projectDayCardProfile());
    QStringList handed;
    EXPECT_THROW(engine.streamProject(QStringLiteral("P0001"), {2005, 6, 30},
                                      [&](QList<ledger::CardRow>&& rows) {
                                        if (handed.isEmpty())
                                          db->exec(QStringLiteral("DROP VIEW loan_iss"));
                                        handed << rows.first().mindex;
                                      }),
                 data::DataError);
    EXPECT_GT(handed.size(), 1);
    EXPECT_LT(handed.size(), keys.size());
    EXPECT_EQ(handed, keys.mid(0, handed.size()));
  }
}

// Every field of every stored card row, as text, in stored order.
QStringList storedText(data::Database& db) {
  QStringList out;
  for (const data::Record& r : data::Table(db, QStringLiteral("rcp_m")).select()) {
    QStringList fields;
    for (const QString& name : r.schema().fieldNames())
      fields << r.value(name).toString();
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

// Every field of every row, as text, to compare two cards whole.
QStringList cardText(const QList<ledger::CardRow>& rows) {
  QStringList out;
  for (const ledger::CardRow& row : rows) {
    QStringList fields;
    ledger::forEachCardField(row, [&](const auto& value) {
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, common::Decimal>)
        fields << value.toString();
      else
        fields << QVariant::fromValue(value).toString();
    });
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

// A project run spread over worker threads, each reading on its own
// connection, hands the same cards in the same key order as a run on one
// connection, stores the same rows, and ends at a failure after exactly the
// cards before it.
TEST_F(ProjectRunTest, AProjectRunOnSeveralThreadsGivesTheCardsOfARunOnOne) {
  QStringList keys;
  for (int i = 40; i >= 1; --i) {
    const QString rentno = QStringLiteral("%1/2548").arg(i, 5, 10, QLatin1Char('0'));
    storeContract(*db, QStringLiteral("P0001"), rentno);
    keys.prepend(QStringLiteral("1234P0001") + rentno);
    // Contracts of different sizes finish out of order on the workers.
    if (i % 3 == 0)
      insert(*db, "loan_rcp", {{"mindex", keys.first()}, {"projcode", "P0001"}, {"rentno", rentno},
                               {"rid", QStringLiteral("R%1").arg(i)}, {"date", "2005-03-01"}, {"rcpno", QStringLiteral("R%1").arg(i)}, {"pay", "100"},
                               {"payment", "100"}});
  }
  ledger::CardEngine one(*db, ledger::projectDayCardProfile());
  one.setMaxWorkers(1);
  ASSERT_TRUE(one.runProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  const QStringList expected = cardText(one.card());

  ledger::CardEngine many(*db, ledger::projectDayCardProfile());
  many.setMaxWorkers(4);
  QStringList handed;
  ASSERT_TRUE(many.streamProject(QStringLiteral("P0001"), {2005, 6, 30},
                                 [&](QList<ledger::CardRow>&& rows) { handed << rows.first().mindex; })
                  .ok());
  EXPECT_EQ(handed, keys);
  ASSERT_TRUE(many.runProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  EXPECT_EQ(cardText(many.card()), expected);
  one.storeCard();
  const QStringList stored = storedText(*db);
  ASSERT_EQ(stored.size(), expected.size());
  // Stored twice, the second replacing the first: the same rows in the
  // same order each time, whichever worker wrote them.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(many.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
    EXPECT_EQ(storedText(*db), stored);
  }
  // A card stored after it numbers its rows beyond the project's.
  const qint64 last = data::query(*db, QStringLiteral("SELECT max(_rowno) FROM rcp_m")).rows.value(0).value(0).toLongLong();
  ASSERT_TRUE(many.run(keys.first(), {2005, 6, 30}).ok());
  many.storeCard();
  const QVariantList after =
      data::query(*db, QStringLiteral("SELECT count(*), min(_rowno) FROM rcp_m")).rows.value(0);
  EXPECT_EQ(after.value(0).toLongLong(), many.card().size());
  EXPECT_GT(after.value(1).toLongLong(), last);

  const ledger::CardProfile failing = failingAt(QStringLiteral("00017/2548"));
  ledger::CardEngine broken(*db, failing);
  broken.setMaxWorkers(4);
  handed.clear();
  EXPECT_THROW(broken.streamProject(QStringLiteral("P0001"), {2005, 6, 30},
                                    [&](QList<ledger::CardRow>&& rows) { handed << rows.first().mindex; }),
               common::DecimalError);
  EXPECT_EQ(handed, keys.mid(0, 16));
}

// Writing a card to the session's own card table leaves the database's
// write lock free: another clerk saves while a stored run is in a batch.
TEST_F(ProjectRunTest, AStoredCardLeavesOtherClerksFreeToSave) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "PostgreSQL writers lock rows, not the database";
  storeContract(*db, QStringLiteral("P0001"), QStringLiteral("00001/2548"));
  ledger::CardEngine engine(*db, ledger::projectDayCardProfile());
  ASSERT_TRUE(engine.run(QStringLiteral("1234P000100001/2548"), {2005, 6, 30}).ok());
  ledger::CardTable table(*db);
  table.begin(true);
  table.append(engine.card());
  const std::unique_ptr<data::Database> other = secondUser();
  other->exec(QStringLiteral("PRAGMA busy_timeout = 100"));
  EXPECT_NO_THROW(storeContract(*other, QStringLiteral("P0002"), QStringLiteral("00002/2548")));
  table.commit();
  EXPECT_EQ(cardRows(*db).size(), engine.card().size());
}

// A stored run on several workers writes its parts in scratch tables (files
// of the temporary folder on SQLite, unlogged tables of the office database
// on PostgreSQL): whether it ends well or fails half-way, none is left, and
// a failure leaves no card in rcp_m, the old one neither. Meanwhile other
// clerks save. On PostgreSQL the scratch tables a program that stopped
// half-way left go at the next run, and those of a session still running
// stay.
TEST_F(ProjectRunTest, AStoredRunOnSeveralWorkersLeavesNoScratchFileAndNoHalfCard) {
  const bool pg = db->engine() == data::Engine::Postgres;
  for (int i = 1; i <= 40; ++i)
    storeContract(*db, QStringLiteral("P0001"), QStringLiteral("%1/2548").arg(i, 5, 10, QLatin1Char('0')));
  redirectTemporaryFolder();
  ledger::CardEngine engine(*db, ledger::projectDayCardProfile());
  engine.setMaxWorkers(4);
  const std::unique_ptr<data::Database> other = secondUser();
  QString othersPart;
  if (pg) {
    // A part of a session that ended (no server process has its number)
    // and one of the other clerk's session, still running.
    const qint64 otherPid = data::query(*other, QStringLiteral("SELECT pg_backend_pid()")).rows.value(0).value(0).toLongLong();
    othersPart = QStringLiteral("rcp_m_part_%1_0__all").arg(otherPid);
    for (const QString& name : {QStringLiteral("rcp_m_part_2147480000_3__all"), othersPart})
      other->exec(QStringLiteral("CREATE UNLOGGED TABLE %1 (_rowno BIGINT)").arg(name));
  } else {
    other->exec(QStringLiteral("PRAGMA busy_timeout = 1000"));
  }
  const QStringList kept = pg ? QStringList{othersPart} : QStringList();
  bool saved = false;
  engine.setProgress(common::Progress([&](const common::ProgressReport& r) {
    if (!saved && r.done > 0 && r.done < r.count) {
      saved = true;
      EXPECT_NO_THROW(storeContract(*other, QStringLiteral("P0002"), QStringLiteral("00001/2549")));
    }
  }));
  ASSERT_TRUE(engine.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  EXPECT_TRUE(saved);
  const qsizetype stored = cardRows(*db).size();
  EXPECT_GT(stored, 40);
  EXPECT_EQ(scratchLeft(), kept);

  const ledger::CardProfile failing = failingAt(QStringLiteral("00031/2548"));
  ledger::CardEngine broken(*db, failing);
  broken.setMaxWorkers(4);
  EXPECT_THROW(broken.storeProject(QStringLiteral("P0001"), {2005, 6, 30}), common::DecimalError);
  EXPECT_EQ(cardRows(*db).size(), 0);
  EXPECT_EQ(scratchLeft(), kept);

  // The session's card table works on as before.
  ASSERT_TRUE(engine.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  EXPECT_EQ(cardRows(*db).size(), stored);
}

// A worker's failure stops the others half-way through their parts; a part
// one of them finished before, which the session is copying meanwhile,
// stays until the copy ends. The run reports the failure that stopped it,
// not a copy of a part gone from under the session, and leaves no part
// and no card. Two workers: the first writes the run's first share (the
// first contract) and goes on with the third (the fourth to sixth); the
// second fails at the second share (the second contract) while the session
// holds the first share's copy until both workers have stopped writing.
TEST_F(ProjectRunTest, AWorkerStoppedByAnothersFailureKeepsThePartTheSessionIsCopying) {
  storeProjectContracts(40);
  redirectTemporaryFolder();

  std::mutex mutex;
  std::condition_variable changed;
  bool secondBegun = false, copying = false;
  int workersDone = 0;
  bool heldTooLong = false;
  // Waits until `until` holds; false after far longer than the run needs.
  const auto waitFor = [&](const std::function<bool()>& until) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), until);
  };
  const auto raise = [&](bool& flag) {
    {
      const std::lock_guard lock(mutex);
      flag = true;
    }
    changed.notify_all();
  };

  ledger::CardProfile failing = ledger::projectDayCardProfile();
  failing.replay = [&](const ledger::EventStream& events, const ledger::CardProfile& p) {
    const QString key = events.first().mindex;
    if (key.endsWith(QLatin1String("00001/2548"))) {
      // The second contract's share of the run goes to the other worker.
      waitFor([&] { return secondBegun; });
    } else if (key.endsWith(QLatin1String("00002/2548"))) {
      raise(secondBegun);
      waitFor([&] { return copying; });
      throw common::DecimalError("replay failed");
    } else if (key.endsWith(QLatin1String("00004/2548"))) {
      // The failed worker has stopped the run: this one stops at its next contract.
      waitFor([&] { return workersDone > 0; });
    }
    return ledger::replayStream(events, p);
  };
  ledger::storedRunStepHook = [&](ledger::StoredRunStep step) {
    if (step == ledger::StoredRunStep::WorkerDone) {
      {
        const std::lock_guard lock(mutex);
        ++workersDone;
      }
      changed.notify_all();
    } else if (!copying) {
      raise(copying);
      heldTooLong = !waitFor([&] { return workersDone == 2; });
    }
  };
  const auto unhook = qScopeGuard([] { ledger::storedRunStepHook = nullptr; });

  ledger::CardEngine engine(*db, failing);
  engine.setMaxWorkers(2);
  try {
    engine.storeProject(QStringLiteral("P0001"), {2005, 6, 30});
    ADD_FAILURE() << "the run stored its card";
  } catch (const common::DecimalError& e) {
    EXPECT_STREQ(e.what(), "replay failed");
  } catch (const std::exception& e) {
    ADD_FAILURE() << "reported " << e.what();
  }
  ledger::storedRunStepHook = nullptr;
  EXPECT_TRUE(copying);
  EXPECT_FALSE(heldTooLong) << "a worker left without stopping";
  EXPECT_EQ(cardRows(*db).size(), 0);
  EXPECT_EQ(scratchLeft(), QStringList());
}

// The session takes each part into rcp_m while the workers still write the
// parts after it. A copy that fails half-way (here the third part's) ends
// the run with that failure: no scratch part is left, rcp_m holds no half
// card, and the next run numbers its rows in key order beyond every row the
// failed run took.
TEST_F(ProjectRunTest, AStoredRunWhoseCopyFailsHalfWayLeavesNoPartAndNoHalfCard) {
  const QStringList keys = storeProjectContracts(40);
  redirectTemporaryFolder();
  ledger::CardEngine engine(*db, ledger::projectDayCardProfile());
  engine.setMaxWorkers(4);
  ASSERT_TRUE(engine.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  const QStringList expected = storedText(*db);

  std::atomic<int> copies = 0;
  data::statementHook = [&copies](const QString& statement) {
    const bool copy = statement.startsWith(QLatin1String("INSERT INTO")) && statement.contains(QLatin1String("rcp_m__all")) &&
                      (statement.contains(QLatin1String(" scratch.")) || statement.contains(QLatin1String("rcp_m_part_")));
    if (copy && ++copies == 3)
      throw data::DataError(data::DataError::Kind::Failed, QStringLiteral("บันทึกข้อมูลไม่สำเร็จ"), QStringLiteral("copy failed"));
  };
  const auto unhook = qScopeGuard([] { data::statementHook = nullptr; });
  EXPECT_THROW(engine.storeProject(QStringLiteral("P0001"), {2005, 6, 30}), data::DataError);
  data::statementHook = nullptr;
  EXPECT_EQ(copies, 3);
  EXPECT_EQ(cardRows(*db).size(), 0);
  EXPECT_EQ(scratchLeft(), QStringList());

  const qint64 taken = data::query(*db, QStringLiteral("SELECT coalesce(max(_rowno), 0) FROM rcp_m__all")).rows.value(0).value(0).toLongLong();
  ASSERT_TRUE(engine.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  EXPECT_EQ(storedText(*db), expected);
  EXPECT_EQ(scratchLeft(), QStringList());
  // Row numbers rise with the key and the event, beyond the failed run's.
  const data::ResultTable numbered =
      data::query(*db, QStringLiteral("SELECT _rowno, mindex FROM rcp_m ORDER BY _rowno"));
  ASSERT_EQ(numbered.rows.size(), expected.size());
  EXPECT_GT(numbered.rows.first().value(0).toLongLong(), taken);
  QStringList inOrder;
  for (const QVariantList& row : numbered.rows)
    if (inOrder.isEmpty() || inOrder.last() != row.value(1).toString().trimmed())
      inOrder << row.value(1).toString().trimmed();
  EXPECT_EQ(inOrder, keys);
}

// A PostgreSQL login that may not create tables in the office's schema
// (only its owner may, by the server's default) stores a project run all
// the same, on the session's connection alone, and leaves no table behind.
TEST_F(ProjectRunTest, AStoredRunOfALoginThatMayNotCreateTablesStoresTheCardAllTheSame) {
  if (db->engine() != data::Engine::Postgres)
    GTEST_SKIP() << "a SQLite file has no logins";
  for (int i = 1; i <= 40; ++i)
    storeContract(*db, QStringLiteral("P0001"), QStringLiteral("%1/2548").arg(i, 5, 10, QLatin1Char('0')));
  ledger::CardEngine owner(*db, ledger::projectDayCardProfile());
  owner.setMaxWorkers(1);
  ASSERT_TRUE(owner.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
  const QStringList expected = storedText(*db);

  const QString role = QStringLiteral("card_clerk_%1").arg(QCoreApplication::applicationPid());
  db->exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
  const auto dropRole = qScopeGuard([&] {
    db->exec(QStringLiteral("DROP OWNED BY %1").arg(role));
    db->exec(QStringLiteral("DROP ROLE %1").arg(role));
  });
  db->exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"));
  db->exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(role));
  db->exec(QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(role));
  data::ConnectionSettings asClerk = settings;
  asClerk.user = role;
  {
    const std::unique_ptr<data::Database> clerk = data::openOfficeDatabase(asClerk);
    ledger::CardEngine engine(*clerk, ledger::projectDayCardProfile());
    engine.setMaxWorkers(4);
    ASSERT_TRUE(engine.storeProject(QStringLiteral("P0001"), {2005, 6, 30}).ok());
    EXPECT_EQ(storedText(*clerk), expected);
  }
  EXPECT_EQ(data::query(*db, QStringLiteral("SELECT count(*) FROM pg_class WHERE starts_with(relname, 'rcp_m_part_')"))
                .rows.value(0)
                .value(0)
                .toLongLong(),
            0);
}

TEST_F(ProjectRunTest, PetitionSnapshotIsTheAsOfRowWithTheDaysInstalmentAndCappedPenalty) {
  // 1,200.00 without interest, penalty 12 %, due in two instalments of 600.00.
  const QMap<QString, QString> key{{"mindex", "1234P000700001/2548"}, {"projcode", "P0007"}, {"rentno", "00001/2548"}};
  auto with = [&](QMap<QString, QString> extra) {
    for (auto it = key.cbegin(); it != key.cend(); ++it)
      extra.insert(it.key(), it.value());
    return extra;
  };
  insert("loan_rec", with({{"rid", "P000700001/2548"}, {"pv_code", "1234"}, {"rentdate", "2004-10-01"},
                           {"loandate", "2004-10-01"}, {"principle", "1200"}, {"rate", "0"}, {"rate_c", "12"},
                           {"code", "02"}}));
  insert("loan_iss", with({{"item", "1"}, {"loandate", "2004-10-01"}, {"paid", "1200"}}));
  for (const char* due : {"2005-04-01", "2005-06-01"})
    insert("loan_duc", with({{"stu", "7"}, {"rcpno", "งวดชำระเงิน"}, {"duedate", due}, {"payrec", "600"},
                             {"dueamount", "600"}, {"rate_nc", "12"}, {"tps", "7"}}));
  // 30 days of penalty on 600.00: 600 x 30 x 12 / 36,500 = 5.917 -> 5.92; the receipt's 100.00 is above it.
  insert("loan_rcp", with({{"rid", "123405811/00001"}, {"rcpno", "2548/0000001"}, {"date", "2005-05-01"},
                           {"pay", "0"}, {"int", "0"}, {"charge", "100"}, {"rate_nc", "12"}}));

  ledger::CardEngine engine(*db, ledger::petitionDayCardProfile());
  const ledger::PetitionDayRun day = ledger::runPetitionDay(engine, QStringLiteral("1234P000700001/2548"), {2005, 6, 1});
  ASSERT_TRUE(day.run.ok()) << day.run.refusal->toStdString();
  ASSERT_TRUE(day.snapshot.has_value());

  const ledger::CardRow* receipt = nullptr;
  for (const ledger::CardRow& row : engine.card())
    if (row.mid == QLatin1String("6"))
      receipt = &row;
  ASSERT_NE(receipt, nullptr);
  EXPECT_EQ(receipt->bcharge, baht("0"));
  // The penalty paid beyond the penalty due is not shown as overpaid while
  // principal is left: a_charge is that of a contract without principal.
  EXPECT_EQ(receipt->a_charge, baht("0"));

  // The instalment due on the petition date counts; 31 more days of penalty:
  // 600 x 31 x 12 / 36,500 = 6.115 -> 6.12.
  EXPECT_EQ(engine.card().last().mid, QStringLiteral("9"));
  EXPECT_EQ(day.snapshot->credit, baht("1200.00"));
  EXPECT_EQ(day.snapshot->bcapital, baht("1200.00"));
  EXPECT_EQ(day.snapshot->binterest, baht("0"));
  EXPECT_EQ(day.snapshot->bcharge, baht("6.12"));
  EXPECT_EQ(day.snapshot->rate_n, baht("0"));

  EXPECT_FALSE(ledger::runPetitionDay(engine, QStringLiteral("1234P0007"), {2005, 6, 1}).snapshot.has_value());
}

} // namespace
