#include "data_fixture.h"

#include "data/statement_hook.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/write_turn.h"
#include "support/busy_time.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
// talking a line at a time; `number` is a saver's count of saves and a
// turn's busy time in ms. `wrapper`: the command that starts it (such as
// one giving it process numbers of its own).
class Program {
public:
  Program(const data::ConnectionSettings& office, const QString& role, const QString& rid, int number = 0,
          const QStringList& wrapper = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LOAN_TURN_ROLE"), role);
    env.insert(QStringLiteral("LOAN_TURN_OFFICE"), office.sqliteFile);
    env.insert(QStringLiteral("LOAN_TURN_RID"), rid);
    env.insert(QStringLiteral("LOAN_TURN_NUMBER"), QString::number(number));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // This program: the tests run without an application object.
    QStringList command = wrapper;
    command << QFile::symLinkTarget(QStringLiteral("/proc/self/exe")) << QStringLiteral("--gtest_also_run_disabled_tests")
            << QStringLiteral("--gtest_filter=WriteTurnProgram.DISABLED_Role");
    m_process.start(command.takeFirst(), command);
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
// own. Roles: "saver" saves LOAN_TURN_NUMBER one-row saves in a tight loop
// on slow commits once it is told "go", saying of each when it asked, got
// the lock and had committed; "hold" saves a row and holds its transaction
// open until told "commit"; "ask" says "asking" and then saves a row;
// "turn" asks for a turn with a busy time of LOAN_TURN_NUMBER ms and says
// "granted" or "refused".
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
      for (int n = 0, saves = qEnvironmentVariableIntValue("LOAN_TURN_NUMBER"); n < saves; ++n) {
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
    } else if (role == QLatin1String("turn")) {
      try {
        const data::WriteTurn turn(office.sqliteFile, qEnvironmentVariableIntValue("LOAN_TURN_NUMBER"));
        say("granted");
      } catch (const DataError& e) {
        say(e.kind() == DataError::Kind::Locked ? "refused" : "failed");
      }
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
// and the save stores.
TEST(EmbeddedFileTest, AQueueFileThatHoldsNoQueueIsWrittenAfresh) {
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
}

namespace {

// A child of this test program (fork) that works on an office's queue of
// saves without its database, told what to do and telling how far it came
// a byte at a time; it ends with _exit(0) after `work`, or 2 when that
// threw. The test waits for its bytes and its end, never for a time.
class Child {
public:
  explicit Child(const std::function<void(Child&)>& work) {
    if (::pipe2(m_up, O_CLOEXEC) != 0 || ::pipe2(m_down, O_CLOEXEC) != 0)
      ADD_FAILURE() << "no pipe";
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(m_up[0]);
      ::close(m_down[1]);
      int code = 0;
      try {
        work(*this);
      } catch (const DataError& e) {
        std::cerr << "child: " << (e.message() + QStringLiteral(": ") + e.detail()).toStdString() << std::endl;
        code = 2;
      }
      ::_exit(code);
    }
    ::close(m_up[1]);
    ::close(m_down[0]);
  }
  ~Child() {
    if (m_pid > 0 && !m_ended) {
      ::kill(m_pid, SIGKILL);
      ::kill(m_pid, SIGCONT);
      end();
    }
    ::close(m_up[0]);
    ::close(m_down[1]);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // In the child: tells the test a byte, or waits for one from it.
  void tell(char c) const { (void)!::write(m_up[1], &c, 1); }
  [[nodiscard]] char hear() const {
    char c = 0;
    return ::read(m_down[0], &c, 1) == 1 ? c : '\0';
  }

  // In the test: the child's next byte, '\0' when it ended first (or said
  // nothing for two minutes).
  char next() const {
    pollfd p{m_up[0], POLLIN, 0};
    char c = 0;
    if (::poll(&p, 1, 120000) != 1 || ::read(m_up[0], &c, 1) != 1)
      return '\0';
    return c;
  }
  void say(char c) const { (void)!::write(m_down[1], &c, 1); }
  void signal(int sig) const { ::kill(m_pid, sig); }
  // Waits until it is stopped; false when it ended instead.
  bool stopped() const {
    int status = 0;
    return ::waitpid(m_pid, &status, WUNTRACED) == m_pid && WIFSTOPPED(status);
  }
  // Waits for its end: its exit code, or 128 + the signal that ended it.
  int end() {
    int status = 0;
    while (::waitpid(m_pid, &status, 0) != m_pid)
      if (errno != EINTR)
        return -1;
    m_ended = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

private:
  pid_t m_pid = -1;
  int m_up[2] = {-1, -1};
  int m_down[2] = {-1, -1};
  bool m_ended = false;
};

// What a child does at one moment of taking a turn (turnStepHook), once.
constexpr int EndsAtOnce = -1;
std::atomic<data::TurnStep> hookedStep{data::TurnStep::QueueLocked};
std::atomic<int> hookedAction{0}; // 0: nothing; a signal it raises; EndsAtOnce
void actAtStep(data::TurnStep step) {
  if (step != hookedStep.load() || hookedAction.load() == 0)
    return;
  const int action = hookedAction.exchange(0);
  if (action == EndsAtOnce)
    ::_exit(0);
  ::raise(action);
}

// A child's work: asks for a turn in `office`, doing `action` at `step`.
std::function<void(Child&)> askingActs(const QString& office, data::TurnStep step, int action) {
  return [office, step, action](Child&) {
    hookedStep = step;
    hookedAction = action;
    data::turnStepHook = actAtStep;
    const data::WriteTurn turn(office, 5000);
  };
}

// Counts the joining saves of a child, telling the test through `child`
// once `expected` have their tickets written.
std::atomic<int> joined{0};
int joinedExpected = 0;
const Child* joinedTold = nullptr;
void countJoins(data::TurnStep step) {
  if (step == data::TurnStep::Joined && joined.fetch_add(1) + 1 == joinedExpected)
    joinedTold->tell('j');
}

// One save of a row on `db` at a busy time of `busyMs`: the refusal, none
// when stored, and how long it took.
struct Outcome {
  std::optional<DataError> refusal;
  milliseconds took;
};
Outcome saveRow(data::Database& db, const QString& rid, int busyMs) {
  db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyMs));
  const Clock::time_point asked = Clock::now();
  std::optional<DataError> refusal;
  try {
    Transaction t(db);
    addLine(db, OfficeTables::lines(), rid, QStringLiteral("1"));
    t.commit();
  } catch (const DataError& e) {
    refusal = e;
  }
  return {refusal, std::chrono::duration_cast<milliseconds>(Clock::now() - asked)};
}

std::string describe(const Outcome& o) {
  return o.refusal ? (o.refusal->message() + QStringLiteral(": ") + o.refusal->detail()).toStdString() : "stored";
}

} // namespace

// A program that ends while it takes part in the queue, at any moment (its
// number then free for the next program), leaves nothing another program
// waits for: the next save stores at once, well within a busy time shorter
// than the old wait of a tenth of a second for each of 60 saves left.
TEST_F(DataTest, AProgramEndingAtAnyMomentOfItsTurnsHoldsUpNoSave) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const QString office = settings.sqliteFile;
  const struct {
    const char* name;
    std::function<void(Child&)> work; // tells 'j' at the moment it is to end
    bool killed;                      // it is killed then; else it ends itself
  } cases[] = {
      {"killed holding the turn with 60 saves waiting",
       [office](Child& c) {
         joinedExpected = 61;
         joinedTold = &c;
         data::turnStepHook = countJoins;
         const data::WriteTurn turn(office, 5000);
         std::vector<std::thread> waiting;
         for (int n = 0; n < 60; ++n)
           waiting.emplace_back([office] { const data::WriteTurn turn(office, 60000); });
         (void)c.hear();
         ::_exit(0);
       },
       true},
      {"ended after taking its place, before writing its ticket",
       askingActs(office, data::TurnStep::SlotLocked, EndsAtOnce), false},
      {"ended after writing its ticket, holding the queue's lock",
       askingActs(office, data::TurnStep::Joined, EndsAtOnce), false},
      {"ended holding the queue's lock",
       askingActs(office, data::TurnStep::QueueLocked, EndsAtOnce), false},
  };
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Child child(c.work);
    if (c.killed) {
      ASSERT_EQ(child.next(), 'j');
      child.signal(SIGKILL);
    }
    child.end();
    const Outcome o = saveRow(*db, QStringLiteral("AFTER"), 3000);
    EXPECT_FALSE(o.refusal) << describe(o);
    stored += !o.refusal;
  }
  EXPECT_EQ(Table(*db, lines()).count(), stored);
}

// A program stopped (Ctrl+Z, SIGSTOP) ahead of a save is waited for no
// longer than the save's busy time: one that holds the queue's own lock
// refuses the save with a message saying a program does not answer and
// what to do, one that holds the turn with the usual message. Once it is
// gone the next save stores.
TEST_F(DataTest, AProgramStoppedAheadIsWaitedForOnlyTheBusyTime) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  constexpr int BusyMs = 1000;
  const QString office = settings.sqliteFile;
  const struct {
    const char* name;
    std::function<void(Child&)> work;
    QString message;
  } cases[] = {
      {"holding the queue's own lock",
       askingActs(office, data::TurnStep::QueueLocked, SIGSTOP),
       QStringLiteral("โปรแกรมอื่นที่กำลังบันทึกข้อมูลชุดนี้ไม่ตอบสนอง กรุณาปิดหรือสั่งจบโปรแกรมนั้น แล้วลองใหม่")},
      {"holding the turn",
       [office](Child&) {
         const data::WriteTurn turn(office, 5000);
         ::raise(SIGSTOP);
       },
       QStringLiteral("ข้อมูลกำลังถูกใช้งานโดยผู้ใช้อื่น กรุณาลองใหม่")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Child child(c.work);
    ASSERT_TRUE(child.stopped());
    auto save = std::async(std::launch::async, [this] {
      const auto on = data::Database::open(settings);
      return saveRow(*on, QStringLiteral("REFUSED"), BusyMs);
    });
    if (save.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "the save still waits after 30 s";
      child.signal(SIGCONT);
    }
    const Outcome o = save.get();
    ASSERT_TRUE(o.refusal) << "stored beside a stopped program";
    EXPECT_EQ(o.refusal->kind(), DataError::Kind::Locked);
    EXPECT_EQ(o.refusal->message(), c.message);
    EXPECT_GE(o.took.count(), BusyMs - 50);
    EXPECT_LT(o.took.count(), BusyMs + 4000) << "refused near its busy time";
    child.signal(SIGKILL);
    child.signal(SIGCONT);
    child.end();
    const Outcome after = saveRow(*db, QStringLiteral("AFTER"), 3000);
    EXPECT_FALSE(after.refusal) << describe(after);
  }
  EXPECT_EQ(Table(*db, lines()).count(QStringLiteral("rid = ?"), {QStringLiteral("REFUSED")}), 0);
}

// A program killed while it holds the turn, whose process number the next
// program gets (each in process numbers of its own, so both are number 1),
// holds up none of that program's saves, while a third keeps the office
// open.
TEST_F(DataTest, AKilledHoldersProcessNumberGivenToTheNextProgramHoldsUpNoSave) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const QStringList ownNumbers{QStringLiteral("unshare"), QStringLiteral("--pid"), QStringLiteral("--fork"),
                               QStringLiteral("--mount-proc"), QStringLiteral("--kill-child")};
  {
    QProcess probe;
    probe.start(ownNumbers.first(), ownNumbers.mid(1) << QStringLiteral("true"));
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
      GTEST_SKIP() << "programs cannot be given process numbers of their own here (unshare is not permitted)";
  }
  const auto kept = data::turnQueueOf(settings.sqliteFile);
  Program holder(settings, QStringLiteral("hold"), QStringLiteral("KILLED"), 0, ownNumbers);
  ASSERT_TRUE(holder.waitFor(QStringLiteral("holding")));
  holder.kill();
  Program next(settings, QStringLiteral("ask"), QStringLiteral("AFTER"), 0, ownNumbers);
  EXPECT_EQ(next.finish(), 0) << "the next program's save";
  QStringList stored;
  for (const Record& r : Table(*db, lines()).select({}, {}, QStringLiteral("rid")))
    stored << r.text(QStringLiteral("rid"));
  EXPECT_EQ(stored, QStringList{QStringLiteral("AFTER")});
}

namespace {

QByteArray fileContent(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeContent(const QString& path, const QByteArray& content) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(content), content.size());
}

QByteArray randomBytes(qsizetype size) {
  std::mt19937 random(74);
  QByteArray bytes(size, '\0');
  for (char& b : bytes)
    b = char(random());
  return bytes;
}

// Overwrites the queue file where its name "LOANTURN" lies, in the same
// place: `from` bytes after the name's start, `size` of them (-1: to the
// end), with `fill`.
void overwriteAtName(const QString& path, qsizetype from, qsizetype size, char fill) {
  QByteArray content = fileContent(path);
  const qsizetype at = content.indexOf("LOANTURN");
  ASSERT_GE(at, 0) << "no queue in the file";
  const qsizetype start = at + from;
  const qsizetype count = size < 0 ? content.size() - start : size;
  content.replace(start, count, QByteArray(count, fill));
  writeContent(path, content);
}

} // namespace

// The queue file cut, damaged, removed or replaced while programs take
// turns: no program dies or is refused for it, and they go on in one
// queue: a program started afterwards waits for the turn of one that
// opened the queue before.
TEST_F(DataTest, AQueueFileCutDamagedOrReplacedWhileProgramsSaveKeepsOneQueue) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const QString office = settings.sqliteFile;
  const QString queueFile = data::writeTurnFile(office);
  const struct {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"cut to 0 bytes", [&] { ASSERT_EQ(::truncate(queueFile.toLocal8Bit().constData(), 0), 0); }},
      {"cut short",
       [&] { ASSERT_EQ(::truncate(queueFile.toLocal8Bit().constData(), QFileInfo(queueFile).size() / 2), 0); }},
      {"its counts and words after the name at their largest", [&] { overwriteAtName(queueFile, 16, -1, '\xff'); }},
      {"its name zeroed", [&] { overwriteAtName(queueFile, 0, 8, '\0'); }},
      {"random bytes", [&] { writeContent(queueFile, randomBytes(QFileInfo(queueFile).size())); }},
      {"zeros", [&] { writeContent(queueFile, QByteArray(QFileInfo(queueFile).size(), '\0')); }},
      {"text", [&] { writeContent(queueFile, QByteArray(QFileInfo(queueFile).size(), 'x')); }},
      {"removed", [&] { ASSERT_TRUE(QFile::remove(queueFile)); }},
      {"replaced by another file",
       [&] {
         writeContent(queueFile + QStringLiteral(".new"), randomBytes(12288));
         ASSERT_EQ(::rename((queueFile + QStringLiteral(".new")).toLocal8Bit().constData(), queueFile.toLocal8Bit().constData()), 0);
       }},
  };
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Saves once so that the file holds a queue to damage.
    ASSERT_FALSE(saveRow(*db, QStringLiteral("BEFORE"), 3000).refusal);
    ++stored;
    Child child([office](Child& me) {
      for (int turn = 0; turn < 2; ++turn) {
        const data::WriteTurn held(office, 5000);
        me.tell('h');
        if (me.hear() != 'e')
          return;
      }
    });
    ASSERT_EQ(child.next(), 'h');
    c.damage();
    child.say('e');
    ASSERT_EQ(child.next(), 'h') << "it ended its turn and took another";
    Program later(settings, QStringLiteral("turn"), QString(), 300);
    EXPECT_TRUE(later.waitFor(QStringLiteral("refused"))) << "a second queue beside the first";
    EXPECT_EQ(later.finish(), 0);
    child.say('e');
    EXPECT_EQ(child.end(), 0) << "the program that opened the queue before";
    const Outcome o = saveRow(*db, QStringLiteral("AFTER"), 3000);
    EXPECT_FALSE(o.refusal) << describe(o);
    stored += !o.refusal;
  }
  EXPECT_EQ(Table(*db, lines()).count(), stored);
}

// The queue file gives no one more than the office's database file: made
// under a umask of 077 it has the database's mode, and one left open to
// everyone by an earlier version is narrowed to it.
TEST(EmbeddedFileTest, TheQueueFileHasTheModeOfTheDatabase) {
  if (support::testEngine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const struct {
    const char* name;
    mode_t databaseMode; // 0: as made under the umask
    bool leftOpen;       // a queue file of mode 0666 lies there before
  } cases[] = {
      {"made under a umask of 077", 0, false},
      {"left open to everyone", 0640, true},
  };
  const data::TableSchema& lines = OfficeTables::lines();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const mode_t before = ::umask(077);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    support::TempInstallation installation;
    const data::ConnectionSettings settings = support::freshDatabase(installation);
    const QString queueFile = data::writeTurnFile(settings.sqliteFile);
    const QByteArray dbPath = settings.sqliteFile.toLocal8Bit();
    {
      const auto db = data::Database::open(settings);
      data::ensureSchema(*db, {lines});
    }
    QFile::remove(queueFile);
    if (c.databaseMode != 0) {
      ASSERT_EQ(::chmod(dbPath.constData(), c.databaseMode), 0);
    }
    if (c.leftOpen) {
      writeContent(queueFile, QByteArray(6216, '\0'));
      ASSERT_EQ(::chmod(queueFile.toLocal8Bit().constData(), 0666), 0);
    }
    const auto db = data::Database::open(settings);
    addLine(*db, lines, QStringLiteral("STORED"), QStringLiteral("1"));
    struct stat database {}, queue {};
    ASSERT_EQ(::stat(dbPath.constData(), &database), 0);
    ASSERT_EQ(::stat(queueFile.toLocal8Bit().constData(), &queue), 0);
    EXPECT_EQ(queue.st_mode & 0777, database.st_mode & 0666);
  }
}

// Where the folder gives no queue file (its name taken by a folder), the
// saves of this program still take turns among themselves, in its memory.
TEST(EmbeddedFileTest, WithoutAQueueFileThisProgramsSavesStillTakeTurns) {
  if (support::testEngine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const data::TableSchema& lines = OfficeTables::lines();
  support::TempInstallation installation;
  const data::ConnectionSettings settings = support::freshDatabase(installation);
  {
    const auto db = data::Database::open(settings);
    data::ensureSchema(*db, {lines});
  }
  const QString queueFile = data::writeTurnFile(settings.sqliteFile);
  ASSERT_TRUE(QFile::remove(queueFile));
  ASSERT_TRUE(QDir().mkdir(queueFile));
  const auto db = data::Database::open(settings);
  EXPECT_NO_THROW(addLine(*db, lines, QStringLiteral("STORED"), QStringLiteral("1")));
  EXPECT_EQ(Table(*db, lines).count(), 1);
  const data::WriteTurn held(settings.sqliteFile, 5000);
  try {
    const data::WriteTurn second(settings.sqliteFile, 300);
    ADD_FAILURE() << "two turns at once";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Kind::Locked);
  }
}
