// The turn at the embedded office file's write lock, on a fresh office in
// a temporary folder: the turn alone (this program's queue and the lock
// file's lock, nobody else waiting), and saves of one row by 1 and 8 clerks
// on connections of their own, each commit synced as the office's are.
//
// On the development machine (RelWithDebInfo, 15 cores shared with other
// builds, load 2.3): the turn alone 10 µs (the path's canonical form and
// the lock file's lock and release); a save of one row 0.24 ms with one
// clerk (4,200 a second), and with eight clerks in turn 2,900 saves a
// second in all.

#include "data/database.h"
#include "data/migrate.h"
#include "data/table.h"
#include "data/transaction.h"
#include "data/write_turn.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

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
  const QString file = office().sqliteFile;
  for (auto _ : state) {
    const data::WriteTurn turn(file, 5000);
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

} // namespace

BENCHMARK_MAIN();
