// The turn at the embedded office file's write lock, on a fresh office in
// a temporary folder: the turn alone (a ticket taken and given back in the
// queue file, nobody else waiting), saves of one row by 1 and 8 clerks on
// connections of their own, each commit synced as the office's are, and
// eight programs saving in turn on slow commits (BM_ProgramsSaveInTurn).
//
// On the development machine (RelWithDebInfo, 15 cores shared with other
// builds, load 2.3): a save of one row 0.24 ms with one clerk (4,200 a
// second), and with eight clerks in turn 2,900 saves a second in all.
// The turn alone, with the queue read, checked and written under locks of
// the system on the file: 13–15 µs at load 6–7 (1.4 µs with the queue
// mapped and a mutex stored in it, which trusted the file and process
// numbers). Eight programs, ten saves each on commits held 150 ms, at the
// busy time of 5 s: at load 6–7 none refused, the longest wait 1.3 s, no
// hand-over of 78 back to the program that had just let go; beside 30 busy
// loops (load 12–28 over three runs) none refused, the longest wait
// 1.4–3.2 s, 0 of 78 hand-overs back each time (the lock file before the
// queue: 9–16 refused, 46–52 of 58–66 hand-overs back).

#include "data/database.h"
#include "data/migrate.h"
#include "data/statement_hook.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/write_turn.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

const data::TableSchema& lines() {
  static const data::TableSchema t{QStringLiteral("b_line"),
                                   {data::text(QStringLiteral("rid"), 15), data::integer(QStringLiteral("n"))},
                                   {}};
  return t;
}

// One office for the whole program: the clerks' threads share it.
const data::ConnectionSettings& office() {
  static QTemporaryDir dir;
  static const data::ConnectionSettings settings = [] {
    data::ConnectionSettings s;
    s.sqliteFile = QDir(dir.path()).filePath(QStringLiteral("loan.db"));
    const auto db = data::Database::open(s);
    data::ensureSchema(*db, {lines()});
    return s;
  }();
  return settings;
}

void BM_TurnAlone(benchmark::State& state) {
  const auto queue = data::turnQueueOf(office().sqliteFile);
  for (auto _ : state) {
    const data::WriteTurn turn(queue, 5000);
    benchmark::DoNotOptimize(&turn);
  }
}
BENCHMARK(BM_TurnAlone);

void BM_SaveOneRow(benchmark::State& state) {
  static std::atomic<qint64> serial{0};
  const auto db = data::Database::open(office());
  for (auto _ : state) {
    data::Transaction save(*db);
    data::Record r(lines());
    r.setValue(QStringLiteral("rid"), QStringLiteral("C%1").arg(state.thread_index()));
    r.setValue(QStringLiteral("n"), serial++);
    data::Table(*db, lines()).insert(r);
    save.commit();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveOneRow)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);

using Clock = std::chrono::steady_clock;

qint64 nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// One of the programs of BM_ProgramsSaveInTurn: `saves` one-row saves in a
// tight loop at the program's own busy time, each commit held `holdMs`
// first, writing a line a save: when it asked, when it got the lock (0:
// refused), when it ended.
int saveAsAProgram(const QString& office, int saves, int holdMs) {
  data::ConnectionSettings s;
  s.sqliteFile = office;
  const auto db = data::Database::open(s);
  data::statementHook = [holdMs](const QString& statement) {
    if (statement == QLatin1String("COMMIT"))
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  };
  std::puts("ready");
  std::fflush(stdout);
  char go[8];
  if (!std::fgets(go, sizeof go, stdin))
    return 1;
  for (int n = 0; n < saves; ++n) {
    const qint64 asked = nowNs();
    qint64 from = 0;
    try {
      data::Transaction save(*db);
      from = nowNs();
      data::Record r(lines());
      r.setValue(QStringLiteral("rid"), QStringLiteral("P%1").arg(::getpid()));
      r.setValue(QStringLiteral("n"), n);
      data::Table(*db, lines()).insert(r);
      save.commit();
    } catch (const data::DataError&) {
      from = 0;
    }
    std::printf("save %lld %lld %lld\n", asked, from, nowNs());
  }
  return 0;
}

// Eight programs (this one started again) on one office, ten one-row saves
// each, every commit held 150 ms as a slow disk's sync does, at the
// program's busy time: the saves refused, the longest wait for the lock,
// and the hand-overs in which the program that had just let go took the
// lock again while another program's save waited (0 when served in turn).
// Run beside busy loops to see a loaded machine.
void BM_ProgramsSaveInTurn(benchmark::State& state) {
  const int programs = int(state.range(0));
  const int saves = int(state.range(1));
  const int holdMs = int(state.range(2));
  struct Save {
    int program;
    qint64 asked, from, to;
  };
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    const QString office = QDir(dir.path()).filePath(QStringLiteral("loan.db"));
    {
      data::ConnectionSettings s;
      s.sqliteFile = office;
      data::ensureSchema(*data::Database::open(s), {lines()});
    }
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < programs; ++p) {
      auto process = std::make_unique<QProcess>();
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QStringLiteral("LOAN_TURN_BENCH_OFFICE"), office);
      env.insert(QStringLiteral("LOAN_TURN_BENCH_SAVES"), QStringLiteral("%1 %2").arg(saves).arg(holdMs));
      process->setProcessEnvironment(env);
      process->start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {});
      process->waitForStarted(-1);
      while (!process->canReadLine() && process->waitForReadyRead(-1)) {
      }
      process->readLine();
      running.push_back(std::move(process));
    }
    state.ResumeTiming();
    for (auto& process : running) {
      process->write("go\n");
      process->waitForBytesWritten(-1);
    }
    std::vector<Save> all;
    for (int p = 0; p < programs; ++p) {
      running[p]->waitForFinished(-1);
      for (const QByteArray& line : running[p]->readAllStandardOutput().split('\n')) {
        const QList<QByteArray> t = line.split(' ');
        if (t.size() == 4 && t[0] == "save")
          all.push_back({p, t[1].toLongLong(), t[2].toLongLong(), t[3].toLongLong()});
      }
    }
    state.PauseTiming();
    qint64 refused = 0;
    qint64 longestNs = 0;
    std::vector<Save> granted;
    for (const Save& s : all) {
      refused += s.from == 0;
      longestNs = std::max(longestNs, (s.from == 0 ? s.to : s.from) - s.asked);
      if (s.from != 0)
        granted.push_back(s);
    }
    std::sort(granted.begin(), granted.end(), [](const Save& a, const Save& b) { return a.from < b.from; });
    qint64 handOvers = 0;
    qint64 takenAgain = 0;
    for (size_t g = 1; g < granted.size(); ++g) {
      const Save& next = granted[g];
      const bool anotherWaited = std::any_of(all.begin(), all.end(), [&](const Save& s) {
        return s.program != granted[g - 1].program && s.asked < next.from && (s.from == 0 ? s.to : s.from) > next.from;
      });
      if (!anotherWaited)
        continue;
      ++handOvers;
      takenAgain += next.program == granted[g - 1].program;
    }
    state.counters["refused"] = double(refused);
    state.counters["longest_wait_ms"] = double(longestNs) / 1e6;
    state.counters["hand_overs"] = double(handOvers);
    state.counters["taken_again"] = double(takenAgain);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ProgramsSaveInTurn)->Args({8, 10, 150})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  const QStringList program = qEnvironmentVariable("LOAN_TURN_BENCH_SAVES").split(QLatin1Char(' '));
  if (program.size() == 2)
    return saveAsAProgram(qEnvironmentVariable("LOAN_TURN_BENCH_OFFICE"), program[0].toInt(), program[1].toInt());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
