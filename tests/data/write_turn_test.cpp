#include "data_fixture.h"

#include "data/statement_hook.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/write_turn.h"
#include "support/busy_time.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using data::DataError;
using data::Record;
using data::Table;
using data::Transaction;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// Every commit holds the write lock this long before it runs, as the sync
// of a commit on a busy disk does.
class SlowCommits {
public:
  explicit SlowCommits(milliseconds hold) {
    data::statementHook = [hold](const QString& statement) {
      if (statement == QLatin1String("COMMIT"))
        std::this_thread::sleep_for(hold);
    };
  }
  ~SlowCommits() { data::statementHook = nullptr; }
  SlowCommits(const SlowCommits&) = delete;
  SlowCommits& operator=(const SlowCommits&) = delete;
};

void addLine(data::Database& db, const data::TableSchema& schema, const QString& rid, const QString& item) {
  Record r(schema);
  r.setValue(QStringLiteral("rid"), rid);
  r.setValue(QStringLiteral("item"), item);
  Table(db, schema).insert(r);
}

// The fixture's tables, for a test or a program without the fixture.
struct OfficeTables : DataTest {
  using DataTest::lines;
};

// One save of a writer: when it asked, when it got the write lock, when its
// commit was done.
struct Grant {
  int writer;
  Clock::time_point asked, from, to;
};

// Checks that each save waited only for the saves that asked before it: no
// other writer's save went ahead of it twice, none of its own writer's did,
// and it waited no longer than the saves it waited for plus `margin` for
// handing the lock on.
void expectServedInTurn(std::vector<Grant> grants, milliseconds margin) {
  std::sort(grants.begin(), grants.end(), [](const Grant& a, const Grant& b) { return a.from < b.from; });
  for (size_t own = 0; own < grants.size(); ++own) {
    const Grant& s = grants[own];
    SCOPED_TRACE(testing::Message() << "writer " << s.writer << ", grant " << own);
    std::set<int> ahead;
    // The saves it waited for: the one holding the lock as it asked, and
    // those granted after it asked.
    Clock::duration theirs{};
    for (size_t g = 0; g < own; ++g) {
      if (grants[g].from > s.asked) {
        EXPECT_NE(grants[g].writer, s.writer) << "its own writer went ahead";
        EXPECT_TRUE(ahead.insert(grants[g].writer).second) << "writer " << grants[g].writer << " went ahead twice";
      }
      if (grants[g].to > s.asked)
        theirs += grants[g].to - std::max(grants[g].from, s.asked);
    }
    const auto waited = s.from - s.asked;
    EXPECT_LE(std::chrono::duration_cast<milliseconds>(waited).count(),
              std::chrono::duration_cast<milliseconds>(theirs + margin).count());
  }
}

qint64 nanoseconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

Clock::time_point fromNanoseconds(qint64 ns) { return Clock::time_point(std::chrono::nanoseconds(ns)); }

// This test program started once more as another program on the same
// office, in one of the roles of WriteTurnProgram.DISABLED_Role below,
// talking a line at a time.
class Program {
public:
  Program(const data::ConnectionSettings& office, const QString& role, const QString& rid, int saves = 0) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOAN_TURN_ROLE"), role);
    env.insert(QStringLiteral("LOAN_TURN_OFFICE"), office.sqliteFile);
    env.insert(QStringLiteral("LOAN_TURN_RID"), rid);
    env.insert(QStringLiteral("LOAN_TURN_SAVES"), QString::number(saves));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // This program: the tests run without an application object.
    m_process.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                    {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=WriteTurnProgram.DISABLED_Role")});
    EXPECT_TRUE(m_process.waitForStarted(60000)) << m_process.errorString().toStdString();
  }
  ~Program() {
    if (m_process.state() != QProcess::NotRunning) {
      m_process.kill();
      m_process.waitForFinished(60000);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The next line it says, "" when it ends first or says nothing for two
  // minutes.
  QString next() {
    const Clock::time_point giveUp = Clock::now() + std::chrono::minutes(2);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running && Clock::now() < giveUp)
      m_process.waitForReadyRead(1000);
    return m_process.canReadLine() ? QString::fromUtf8(m_process.readLine()).trimmed() : QString();
  }
  // Reads up to its line `expected`; false when it ends first.
  bool waitFor(const QString& expected) {
    for (QString line = next(); !line.isEmpty(); line = next())
      if (line == expected)
        return true;
    return false;
  }
  void say(const char* line) {
    m_process.write(line);
    m_process.write("\n");
    m_process.waitForBytesWritten(60000);
  }
  void kill() {
    m_process.kill();
    m_process.waitForFinished(60000);
  }
  // Its exit code once it ended (-1: it did not end normally).
  int finish() {
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(600000))
      return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
  }
  [[nodiscard]] qint64 pid() const { return m_process.processId(); }
  QStringList rest() {
    QStringList lines;
    for (QString line = next(); !line.isEmpty(); line = next())
      lines << line;
    return lines;
  }

private:
  QProcess m_process;
};

} // namespace

// Run only as a program that a test below starts (Program), never on its
// own. Roles: "saver" saves LOAN_TURN_SAVES one-row saves in a tight loop
// on slow commits once it is told "go", saying of each when it asked, got
// the lock and had committed; "hold" saves a row and holds its transaction
// open until told "commit"; "ask" says "asking" and then saves a row.
TEST(WriteTurnProgram, DISABLED_Role) {
  const QString role = qEnvironmentVariable("LOAN_TURN_ROLE");
  data::ConnectionSettings office;
  office.sqliteFile = qEnvironmentVariable("LOAN_TURN_OFFICE");
  const QString rid = qEnvironmentVariable("LOAN_TURN_RID");
  const auto line = [] {
    std::string text;
    std::getline(std::cin, text);
    return text;
  };
  const auto say = [](const std::string& text) { std::cout << text << std::endl; };
  try {
    const auto db = data::Database::open(office);
    const data::TableSchema& lines = OfficeTables::lines();
    if (role == QLatin1String("saver")) {
      support::waitWithoutEnd(*db);
      const SlowCommits slow(milliseconds(150));
      say("ready");
      ASSERT_EQ(line(), "go");
      for (int n = 0, saves = qEnvironmentVariableIntValue("LOAN_TURN_SAVES"); n < saves; ++n) {
        const Clock::time_point asked = Clock::now();
        Transaction t(*db);
        const Clock::time_point from = Clock::now();
        addLine(*db, lines, rid, QString::number(n));
        t.commit();
        say("grant " + std::to_string(nanoseconds(asked)) + ' ' + std::to_string(nanoseconds(from)) + ' ' +
            std::to_string(nanoseconds(Clock::now())));
      }
    } else if (role == QLatin1String("hold")) {
      Transaction t(*db);
      addLine(*db, lines, rid, QStringLiteral("1"));
      say("holding");
      if (line() == "commit")
        t.commit();
    } else if (role == QLatin1String("ask")) {
      say("asking");
      Transaction t(*db);
      addLine(*db, lines, rid, QStringLiteral("1"));
      t.commit();
    } else {
      FAIL() << "no such role: " << role.toStdString();
    }
  } catch (const DataError& e) {
    FAIL() << (e.message() + QStringLiteral(": ") + e.detail()).toStdString();
  }
}

// Eight clerks save five times each in tight loops while every commit is
// slow: every save stores, each waits only for the saves that asked before
// it, and its wait is no longer than theirs plus a margin for handing the
// lock on.
TEST_F(DataTest, WritersOnSlowCommitsTakeTheWriteLockInTheOrderTheyAsked) {
  constexpr int Writers = 8;
  constexpr int Saves = 5;
  std::mutex guard;
  std::vector<Grant> grants;
  QStringList failures;

  const SlowCommits slow(milliseconds(150));
  std::vector<std::thread> threads;
  for (int w = 0; w < Writers; ++w)
    threads.emplace_back([&, w] {
      try {
        const auto on = data::Database::open(settings);
        support::waitWithoutEnd(*on);
        for (int n = 0; n < Saves; ++n) {
          Grant grant{w, Clock::now(), {}, {}};
          Transaction t(*on);
          grant.from = Clock::now();
          addLine(*on, lines(), QStringLiteral("W%1").arg(w), QString::number(n));
          t.commit();
          grant.to = Clock::now();
          const std::lock_guard<std::mutex> hold(guard);
          grants.push_back(grant);
        }
      } catch (const DataError& e) {
        const std::lock_guard<std::mutex> hold(guard);
        failures << e.message() + QStringLiteral(": ") + e.detail();
      }
    });
  for (std::thread& t : threads)
    t.join();

  EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(Table(*db, lines()).count(), Writers * Saves) << "every save stored";
  if (db->engine() == data::Engine::Postgres)
    return; // the server lets saves of different rows write side by side
  // Seven hand-overs of the lock on a loaded machine, each a thread woken.
  expectServedInTurn(grants, milliseconds(1000));
}

// The same with eight programs on the office instead of eight clerks in
// one: a program that has just saved does not take the lock again before
// one that waits.
TEST_F(DataTest, ProgramsOnSlowCommitsTakeTheWriteLockInTheOrderTheyAsked) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  constexpr int Programs = 8;
  constexpr int Saves = 10;
  std::vector<std::unique_ptr<Program>> programs;
  for (int p = 0; p < Programs; ++p)
    programs.push_back(std::make_unique<Program>(settings, QStringLiteral("saver"), QStringLiteral("P%1").arg(p), Saves));
  for (auto& p : programs)
    ASSERT_TRUE(p->waitFor(QStringLiteral("ready")));
  for (auto& p : programs)
    p->say("go");
  std::vector<Grant> grants;
  for (int p = 0; p < Programs; ++p) {
    for (const QString& line : programs[p]->rest()) {
      const QStringList t = line.split(QLatin1Char(' '));
      if (t.size() == 4 && t[0] == QLatin1String("grant"))
        grants.push_back({p, fromNanoseconds(t[1].toLongLong()), fromNanoseconds(t[2].toLongLong()),
                          fromNanoseconds(t[3].toLongLong())});
    }
    EXPECT_EQ(programs[p]->finish(), 0) << "program " << p;
  }
  EXPECT_EQ(Table(*db, lines()).count(), Programs * Saves) << "every save stored";
  EXPECT_EQ(grants.size(), size_t(Programs * Saves));
  // Seven hand-overs of the lock on a loaded machine, each a program woken.
  expectServedInTurn(grants, milliseconds(1000));
}

// A program killed while it holds the turn, or while it waits for it, does
// not hold up the others: the next save stores within the usual busy time,
// and nothing of the killed program's save is stored.
TEST_F(DataTest, AProgramKilledWhileItHoldsOrWaitsForTheTurnHoldsUpNoSave) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const auto saveBeside = [this](const QString& rid, QString& failure) {
    return std::thread([this, rid, &failure] {
      try {
        const auto on = data::Database::open(settings);
        Transaction t(*on);
        addLine(*on, lines(), rid, QStringLiteral("1"));
        t.commit();
      } catch (const DataError& e) {
        failure = e.message() + QStringLiteral(": ") + e.detail();
      }
    });
  };
  {
    Program holder(settings, QStringLiteral("hold"), QStringLiteral("KILLED"));
    ASSERT_TRUE(holder.waitFor(QStringLiteral("holding")));
    QString failure;
    std::thread save = saveBeside(QStringLiteral("AFTER_HOLDER"), failure);
    std::this_thread::sleep_for(milliseconds(300));
    holder.kill();
    save.join();
    EXPECT_EQ(failure, QString()) << "the save after a killed holder";
  }
  {
    Program holder(settings, QStringLiteral("hold"), QStringLiteral("HELD"));
    ASSERT_TRUE(holder.waitFor(QStringLiteral("holding")));
    Program waiter(settings, QStringLiteral("ask"), QStringLiteral("KILLED"));
    ASSERT_TRUE(waiter.waitFor(QStringLiteral("asking")));
    // Long enough for it to take its ticket: a slower start only makes
    // the case weaker, never fail.
    std::this_thread::sleep_for(milliseconds(300));
    QString failure;
    std::thread save = saveBeside(QStringLiteral("AFTER_WAITER"), failure);
    std::this_thread::sleep_for(milliseconds(300));
    waiter.kill();
    holder.say("commit");
    EXPECT_EQ(holder.finish(), 0);
    save.join();
    EXPECT_EQ(failure, QString()) << "the save behind a killed waiter";
  }
  QStringList stored;
  for (const Record& r : Table(*db, lines()).select({}, {}, QStringLiteral("rid")))
    stored << r.text(QStringLiteral("rid"));
  EXPECT_EQ(stored, (QStringList{"AFTER_HOLDER", "AFTER_WAITER", "HELD"}));
}

// Another program's save holds the office's saves: a save waits while it
// is open and stores once it ends; given up after the busy time, with the
// usual message and nothing written, it leaves the next save free to
// store. A transaction of the session's own tables and a maintenance
// step's short ask do not wait out the busy time.
TEST_F(DataTest, ASaveWaitsForAnotherProgramsSave) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const QString queueFile = data::writeTurnFile(settings.sqliteFile);
  EXPECT_EQ(QFileInfo(queueFile).fileName(), QStringLiteral("loan.db-turn"));
  EXPECT_EQ(QFileInfo(queueFile).absolutePath(), QFileInfo(settings.sqliteFile).absolutePath());
  const auto save = [this](data::Database& on, const QString& rid) {
    Transaction t(on);
    addLine(on, lines(), rid, QStringLiteral("1"));
    t.commit();
  };
  {
    Program other(settings, QStringLiteral("hold"), QStringLiteral("OTHER"));
    ASSERT_TRUE(other.waitFor(QStringLiteral("holding")));
    std::atomic<bool> stored{false};
    QString failure;
    std::thread clerk([&] {
      try {
        const auto on = data::Database::open(settings);
        support::waitWithoutEnd(*on);
        save(*on, QStringLiteral("WAITED"));
        stored = true;
      } catch (const DataError& e) {
        failure = e.message() + QStringLiteral(": ") + e.detail();
      }
    });
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_FALSE(stored) << "the save waited for the other program";
    other.say("commit");
    EXPECT_EQ(other.finish(), 0);
    clerk.join();
    EXPECT_TRUE(stored) << failure.toStdString();
  }
  EXPECT_EQ(Table(*db, lines()).count(QStringLiteral("rid = ?"), {QStringLiteral("WAITED")}), 1);

  {
    Program other(settings, QStringLiteral("hold"), QStringLiteral("GONE"));
    ASSERT_TRUE(other.waitFor(QStringLiteral("holding")));
    db->exec(QStringLiteral("PRAGMA busy_timeout = 300"));
    try {
      save(*db, QStringLiteral("REFUSED"));
      ADD_FAILURE() << "the save was stored beside the other program's";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Locked);
      EXPECT_EQ(e.message(), QStringLiteral("ข้อมูลกำลังถูกใช้งานโดยผู้ใช้อื่น กรุณาลองใหม่"));
    }
    db->exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    EXPECT_EQ(db->transactionDepth(), 0);

    try {
      data::ExclusiveUse use(*db, {lines().name});
      ADD_FAILURE() << "exclusive use was granted beside the other program's save";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Locked);
      EXPECT_EQ(e.message(), QStringLiteral("ตาราง t_line กำลังถูกใช้งานโดยผู้ใช้อื่น"));
    }

    db->exec(QStringLiteral("CREATE TEMP TABLE own_work (n INTEGER)"));
    Transaction own(*db, Transaction::Start::Deferred);
    db->exec(QStringLiteral("INSERT INTO own_work VALUES (1)"));
    own.commit();
    other.say("rollback");
    EXPECT_EQ(other.finish(), 0);
  }
  EXPECT_EQ(Table(*db, lines()).count(QStringLiteral("rid = ?"), {QStringLiteral("REFUSED")}), 0) << "nothing written";
  save(*db, QStringLiteral("AFTER"));
  EXPECT_EQ(Table(*db, lines()).count(), 3) << "the other program's first save, the waiting one's, this one";
}

// The wait for the turn and SQLite's own wait behind a writer outside the
// queue (a program of an earlier version) share the one busy time: a save
// that waited for the turn waits only for what is left of it.
TEST_F(DataTest, TheTurnAndTheEnginesOwnWaitShareOneBusyTime) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  constexpr int BusyMs = 3000;
  constexpr int TurnHeldMs = 2000;
  const auto outside = secondUser();
  outside->exec(QStringLiteral("BEGIN IMMEDIATE"));
  auto ahead = std::make_unique<data::WriteTurn>(settings.sqliteFile, 5000);
  std::thread letGo([&ahead, held = milliseconds(TurnHeldMs)] {
    std::this_thread::sleep_for(held);
    ahead.reset();
  });
  db->exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(BusyMs));
  const Clock::time_point asked = Clock::now();
  try {
    Transaction t(*db);
    ADD_FAILURE() << "begun beside the other writer";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Kind::Locked);
  }
  const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - asked).count();
  letGo.join();
  outside->exec(QStringLiteral("ROLLBACK"));
  EXPECT_GE(waited, BusyMs - 100);
  // Two waits one after the other would take TurnHeldMs more.
  EXPECT_LT(waited, BusyMs + TurnHeldMs / 2);
  QSqlQuery busy = db->exec(QStringLiteral("PRAGMA busy_timeout"));
  ASSERT_TRUE(busy.next());
  EXPECT_EQ(busy.value(0).toInt(), BusyMs) << "the connection keeps its busy time";
}

// A write outside a transaction (a login account's, a screen's direct
// update) is a save of its own: it waits its turn behind the saves that
// asked before it, and is refused as they are at the end of the busy time.
TEST_F(DataTest, AWriteOutsideATransactionWaitsItsTurn) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  addLine(*db, lines(), QStringLiteral("STORED"), QStringLiteral("1"));
  const Record stored = *Table(*db, lines()).first();
  const struct {
    const char* name;
    std::function<void(data::Database&)> write;
  } writes[] = {
      {"insert", [](data::Database& on) { addLine(on, lines(), QStringLiteral("LONE"), QStringLiteral("1")); }},
      {"update",
       [&stored](data::Database& on) {
         Record r = stored;
         r.setValue(QStringLiteral("note"), QStringLiteral("LONE"));
         Table(on, lines()).update(r);
       }},
      {"mark", [](data::Database& on) { Table(on, lines()).mark(QStringLiteral("rid = ?"), {QStringLiteral("STORED")}); }},
  };
  const auto other = secondUser();
  other->exec(QStringLiteral("PRAGMA busy_timeout = 300"));
  for (const auto& w : writes) {
    SCOPED_TRACE(w.name);
    const data::WriteTurn ahead(settings.sqliteFile, 5000);
    try {
      w.write(*other);
      ADD_FAILURE() << "written while another save had the turn";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Locked);
    }
    EXPECT_EQ(other->transactionDepth(), 0);
  }
  EXPECT_EQ(Table(*db, lines()).count(), 1) << "nothing written";
  EXPECT_EQ(Table(*db, lines()).first()->text(QStringLiteral("note")), QString());
}

// The queue file beside the office may hold anything when no program uses
// it (left half-written, damaged, another version's): it is written afresh
// and the save stores. While another program uses it, a file that is not
// this version's queue refuses the save with a message naming it, and
// writes nothing.
TEST(EmbeddedFileTest, AQueueFileThatIsNotThisVersionsIsWrittenAfreshOrRefused) {
  if (support::testEngine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const auto foreign = [] {
    QByteArray bytes(8192, '\0');
    bytes.replace(0, 12, QByteArray("LOANTURN\x09\x00\x00\x00", 12));
    return bytes;
  };
  const struct {
    const char* name;
    QByteArray content;
  } contents[] = {
      {"empty", {}},
      {"short and damaged", QByteArray("garbage")},
      {"zeros of a page", QByteArray(4096, '\0')},
      {"another version's", foreign()},
      {"text of its size", QByteArray(8192, 'x')},
  };
  const data::TableSchema& lines = OfficeTables::lines();
  for (const auto& c : contents) {
    SCOPED_TRACE(c.name);
    support::TempInstallation installation;
    const data::ConnectionSettings settings = support::freshDatabase(installation);
    {
      const auto db = data::Database::open(settings);
      data::ensureSchema(*db, {lines});
    }
    QFile file(data::writeTurnFile(settings.sqliteFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.content);
    file.close();
    const auto db = data::Database::open(settings);
    EXPECT_NO_THROW(addLine(*db, lines, QStringLiteral("STORED"), QStringLiteral("1")));
    EXPECT_EQ(Table(*db, lines).count(), 1);
  }

  support::TempInstallation installation;
  const data::ConnectionSettings settings = support::freshDatabase(installation);
  {
    const auto db = data::Database::open(settings);
    data::ensureSchema(*db, {lines});
  }
  Program other(settings, QStringLiteral("hold"), QStringLiteral("OTHER"));
  ASSERT_TRUE(other.waitFor(QStringLiteral("holding")));
  QFile file(data::writeTurnFile(settings.sqliteFile));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const qint64 size = file.size();
  file.write(QByteArray(int(size), 'x'));
  file.close();
  const auto db = data::Database::open(settings);
  try {
    addLine(*db, lines, QStringLiteral("REFUSED"), QStringLiteral("1"));
    ADD_FAILURE() << "stored beside a queue file of another kind";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Kind::Failed);
    EXPECT_TRUE(e.message().contains(QStringLiteral("loan.db-turn"))) << e.message().toStdString();
  }
  other.kill();
  EXPECT_EQ(Table(*db, lines).count(), 0) << "nothing written";
  EXPECT_NO_THROW(addLine(*db, lines, QStringLiteral("AFTER"), QStringLiteral("1"))) << "once no program uses it";
}
