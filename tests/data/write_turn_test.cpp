#include "data_fixture.h"

#include "data/statement_hook.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/write_turn.h"

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

// Eight clerks save five times each in tight loops while every commit is
// slow: every save stores, each waits only for the saves that asked before
// it (no other clerk's save goes ahead of it twice), and its wait is no
// longer than theirs plus a margin for handing the lock on.
TEST_F(DataTest, WritersOnSlowCommitsTakeTheWriteLockInTheOrderTheyAsked) {
  constexpr int Writers = 8;
  constexpr int Saves = 5;
  constexpr milliseconds Hold(150);
  // Seven hand-overs of the lock on a loaded machine, each a thread woken.
  constexpr milliseconds Margin(1000);

  struct Grant {
    int writer;
    Clock::time_point from, to; // the lock taken, the commit done
  };
  struct Save {
    int writer;
    Clock::time_point asked;
    size_t firstAfterAsking; // the grants made after it asked…
    size_t own;              // …up to its own
  };
  std::mutex guard;
  std::vector<Grant> grants;
  std::vector<Save> saves;
  QStringList failures;

  const SlowCommits slow(Hold);
  std::vector<std::thread> threads;
  for (int w = 0; w < Writers; ++w)
    threads.emplace_back([&, w] {
      try {
        const auto on = data::Database::open(settings);
        for (int n = 0; n < Saves; ++n) {
          Save save{w, Clock::now(), 0, 0};
          {
            const std::lock_guard<std::mutex> hold(guard);
            save.firstAfterAsking = grants.size();
          }
          Transaction t(*on);
          {
            const std::lock_guard<std::mutex> hold(guard);
            save.own = grants.size();
            grants.push_back({w, Clock::now(), {}});
          }
          addLine(*on, lines(), QStringLiteral("W%1").arg(w), QString::number(n));
          t.commit();
          const std::lock_guard<std::mutex> hold(guard);
          grants[save.own].to = Clock::now();
          saves.push_back(save);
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
  for (const Save& s : saves) {
    SCOPED_TRACE(testing::Message() << "writer " << s.writer << ", grant " << s.own);
    std::set<int> ahead;
    for (size_t g = s.firstAfterAsking; g < s.own; ++g)
      EXPECT_TRUE(ahead.insert(grants[g].writer).second) << "writer " << grants[g].writer << " went ahead twice";
    EXPECT_EQ(ahead.count(s.writer), 0U);
    // The saves it waited for: the one holding the lock as it asked, and
    // those granted after it asked.
    Clock::duration theirs{};
    for (size_t g = 0; g < s.own; ++g)
      if (grants[g].to > s.asked)
        theirs += grants[g].to - std::max(grants[g].from, s.asked);
    const auto waited = grants[s.own].from - s.asked;
    EXPECT_LE(std::chrono::duration_cast<milliseconds>(waited).count(),
              std::chrono::duration_cast<milliseconds>(theirs + Margin).count());
  }
}

namespace {

// Another program's hold on the office file's write lock: the same lock
// of the operating system on the lock file, taken through a file
// description of its own.
class OtherProgram {
public:
  explicit OtherProgram(const QString& databaseFile)
      : m_fd(::open(data::writeLockFile(databaseFile).toLocal8Bit().constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    EXPECT_GE(m_fd, 0);
    EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0) << "the lock was free";
  }
  ~OtherProgram() {
    letGo();
    ::close(m_fd);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  void letGo() { ::flock(m_fd, LOCK_UN); }

private:
  int m_fd;
};

} // namespace

// The lock file beside the office file is what programs on one computer
// write in turn by: a save waits while another program holds it and stores
// once it lets go; given up after the busy time, with the usual message and
// nothing written, it leaves the next save free to store. A transaction of
// the session's own tables and a maintenance step's short ask do not wait
// out the busy time.
TEST_F(DataTest, ASaveWaitsForAnotherProgramsHoldOnTheLockFile) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server queues its writers itself";
  const QString lockFile = data::writeLockFile(settings.sqliteFile);
  EXPECT_EQ(QFileInfo(lockFile).fileName(), QStringLiteral("loan.db-lock"));
  EXPECT_EQ(QFileInfo(lockFile).absolutePath(), QFileInfo(settings.sqliteFile).absolutePath());
  const auto save = [this](data::Database& on, const QString& rid) {
    Transaction t(on);
    addLine(on, lines(), rid, QStringLiteral("1"));
    t.commit();
  };
  {
    OtherProgram other(settings.sqliteFile);
    std::atomic<bool> stored{false};
    QString failure;
    std::thread clerk([&] {
      try {
        const auto on = data::Database::open(settings);
        save(*on, QStringLiteral("WAITED"));
        stored = true;
      } catch (const DataError& e) {
        failure = e.message() + QStringLiteral(": ") + e.detail();
      }
    });
    std::this_thread::sleep_for(milliseconds(400));
    EXPECT_FALSE(stored) << "the save waited for the other program";
    other.letGo();
    clerk.join();
    EXPECT_TRUE(stored) << failure.toStdString();
  }
  EXPECT_EQ(Table(*db, lines()).count(QStringLiteral("rid = ?"), {QStringLiteral("WAITED")}), 1);

  {
    OtherProgram other(settings.sqliteFile);
    db->exec(QStringLiteral("PRAGMA busy_timeout = 300"));
    try {
      save(*db, QStringLiteral("REFUSED"));
      ADD_FAILURE() << "the save was stored beside the other program's hold";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Locked);
      EXPECT_EQ(e.message(), QStringLiteral("ข้อมูลกำลังถูกใช้งานโดยผู้ใช้อื่น กรุณาลองใหม่"));
    }
    db->exec(QStringLiteral("PRAGMA busy_timeout = 5000"));
    EXPECT_EQ(db->transactionDepth(), 0);

    try {
      data::ExclusiveUse use(*db, {lines().name});
      ADD_FAILURE() << "exclusive use was granted beside the other program's hold";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Kind::Locked);
      EXPECT_EQ(e.message(), QStringLiteral("ตาราง t_line กำลังถูกใช้งานโดยผู้ใช้อื่น"));
    }

    db->exec(QStringLiteral("CREATE TEMP TABLE own_work (n INTEGER)"));
    Transaction own(*db, Transaction::Start::Deferred);
    db->exec(QStringLiteral("INSERT INTO own_work VALUES (1)"));
    own.commit();
  }
  EXPECT_EQ(Table(*db, lines()).count(QStringLiteral("rid = ?"), {QStringLiteral("REFUSED")}), 0) << "nothing written";
  save(*db, QStringLiteral("AFTER"));
  EXPECT_EQ(Table(*db, lines()).count(), 2);
}
