// The backup of a big office on the embedded database: the card-run
// benchmarks' office (306 events a contract), 7,000 contracts by default
// (about 1 GB; LOAN_BENCH_CONTRACTS sets another count), or with
// LOAN_BENCH_WIDE_ROWS=N an office whose contracts are one big table of N
// rows with a 600-character address (1,000,000 rows: about 1 GB), the
// shape whose restore once stood still. LOAN_BENCH_OFFICE
// names an installation folder kept between runs, so that the office is
// generated once.
//
// Measured: the whole backup as the screen takes it (backup, with the
// seconds of its steps: the data folder's files, the database copy, the
// compression with the copy's check beside it, the reading back), and the wait of
// a clerk's save (a contract and its member in one transaction) begun half a
// second into a backup (saveDuringBackup: wait_ms, and stored=0 when the
// save was refused).
//
// It leaves out the shipped address list and code tables (a few megabytes of
// a gigabyte: the copy, the compression and the check read the whole file,
// whatever its tables hold) and the report layouts, which lie outside the
// data folder the backup archives.

#include "card_office.h"
#include "data/database.h"
#include "data/file_work.h"
#include "data/migrate.h"
#include "data/table.h"
#include "data/transaction.h"
#include "exchange/maintenance.h"
#include "exchange/office_backup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

namespace {

struct Office {
  std::optional<QTemporaryDir> temporary;
  QString root;
  data::ConnectionSettings settings;
};

Office& office() {
  static Office* o = [] {
    auto* made = new Office;
    made->root = qEnvironmentVariable("LOAN_BENCH_OFFICE");
    if (made->root.isEmpty()) {
      made->temporary.emplace();
      made->root = made->temporary->path();
    }
    QDir(made->root).mkpath(QStringLiteral("loan"));
    made->settings.sqliteFile = QDir(made->root).filePath(QStringLiteral("loan/loan.db"));
    const bool there = QFile::exists(made->settings.sqliteFile);
    auto db = data::openOfficeDatabase(made->settings);
    const int wideRows = qEnvironmentVariableIntValue("LOAN_BENCH_WIDE_ROWS");
    if (!there && wideRows > 0) {
      QElapsedTimer took;
      took.start();
      data::Transaction filling(*db);
      db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO loan_rec__all (_deleted, rid, mindex, name, address) "
                              "SELECT 0, printf('R%07d', i), printf('K%07d', i), printf('member %d', i), "
                              "printf('%d moo %d ', i, i % 20) || substr(replace(hex(zeroblob(300)), '00', 'road '), 1, 580) "
                              "FROM n"),
               {wideRows});
      filling.commit();
      std::fprintf(stderr, "generated %d wide contract rows in %.1f s, %.0f MB\n", wideRows, took.elapsed() / 1000.0,
                   QFileInfo(made->settings.sqliteFile).size() / 1e6);
    } else if (!there) {
      const int contracts = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS") > 0
                                ? qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS")
                                : 7000;
      QElapsedTimer took;
      took.start();
      bench::cards::generateOffice(*db, contracts);
      std::fprintf(stderr, "generated %d contracts in %.1f s, %.0f MB\n", contracts, took.elapsed() / 1000.0,
                   QFileInfo(made->settings.sqliteFile).size() / 1e6);
    }
    return made;
  }();
  return *o;
}

void backup(benchmark::State& state) {
  Office& o = office();
  auto db = data::Database::open(o.settings);
  // Each step's seconds, as counters step1_s … step4_s.
  QElapsedTimer clock;
  QList<qint64> began;
  const common::Progress steps([&](const common::ProgressReport& r) {
    if (r.step > began.size())
      began << clock.elapsed();
  });
  for (auto _ : state) {
    began.clear();
    clock.start();
    benchmark::DoNotOptimize(exchange::writeBackup(*db, o.root, QStringLiteral("A:BENCH"), steps));
    began << clock.elapsed();
  }
  for (qsizetype i = 0; i + 1 < began.size(); ++i)
    state.counters[QStringLiteral("step%1_s").arg(i + 1).toStdString()] = double(began[i + 1] - began[i]) / 1000.0;
  state.counters["db_MB"] = double(QFileInfo(o.settings.sqliteFile).size()) / 1e6;
  state.counters["zip_MB"] = double(QFileInfo(QDir(o.root).filePath(QStringLiteral("BENCH.zip"))).size()) / 1e6;
}

// A clerk's save: a contract and its member in one transaction. False when
// it was refused.
bool clerkSave(data::Database& clerk, int n) {
  try {
    data::Transaction save(clerk);
    const QString rid = QStringLiteral("B%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(n);
    data::Record contract(data::tableSchema(QStringLiteral("loan_rec")));
    contract.setValue(QStringLiteral("rid"), rid);
    data::Record member(data::tableSchema(QStringLiteral("loan_cus")));
    member.setValue(QStringLiteral("rid"), rid);
    (void)data::Table(clerk, QStringLiteral("loan_rec")).insert(contract);
    (void)data::Table(clerk, QStringLiteral("loan_cus")).insert(member);
    save.commit();
    return true;
  } catch (const data::DataError& e) {
    std::fprintf(stderr, "the save was refused: %s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
    return false;
  }
}

double loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

void saveDuringBackup(benchmark::State& state) {
  Office& o = office();
  auto db = data::Database::open(o.settings);
  auto clerk = data::Database::open(o.settings);
  int n = 0;
  for (auto _ : state) {
    std::thread backingUp([&] { (void)exchange::writeBackup(*db, o.root, QStringLiteral("A:BENCH")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QElapsedTimer waited;
    waited.start();
    const bool stored = clerkSave(*clerk, ++n);
    state.counters["wait_ms"] = double(waited.elapsed());
    state.counters["stored"] = stored ? 1 : 0;
    backingUp.join();
  }
}

// The restore of the office's own archive (written first when there is
// none) into the office, as the menu program takes it, then the first
// clerk's save after it on a connection of its own: restore_s, the log left
// beside the database (wal_MB), first_save_ms, and the load average before
// and after. still1_s … still4_s are the longest times the status line's
// count stood still in each step (between two reports that moved the step
// or its count); each time it stood still for more than a second is
// written to the error output, with the megabytes the restore's thread had
// written in the step by then and those the step wrote in all
// (written1_MB … written4_MB).
void restore(benchmark::State& state) {
  Office& o = office();
  const QString zip = QDir(o.root).filePath(QStringLiteral("BENCH.zip"));
  auto db = data::Database::open(o.settings);
  if (!QFile::exists(zip))
    (void)exchange::writeBackup(*db, o.root, QStringLiteral("A:BENCH"));
  state.counters["load_before"] = loadAverage();
  // Each step's seconds, as counters step1_s … step4_s.
  QElapsedTimer clock;
  QList<qint64> began;
  common::ProgressReport last;
  qint64 moved = 0;
  QMap<int, qint64> still; // the longest a step's count stood still, by step
  std::optional<data::FileWork> counted;
  QMap<int, qint64> writtenBefore; // the bytes written before each step
  const auto writtenInStep = [&] { return counted->bytesWritten() - writtenBefore.value(last.step); };
  const auto stood = [&] {
    const qint64 ms = clock.elapsed() - moved;
    if (ms > 1000)
      std::fprintf(stderr, "the count stood still %.1f s in step %d at %lld/%lld, %.0f MB written in the step\n",
                   double(ms) / 1000.0, last.step, last.done, last.count, double(writtenInStep()) / 1e6);
    still[last.step] = std::max(still.value(last.step), ms);
  };
  const common::Progress steps([&](const common::ProgressReport& r) {
    if (r.step > began.size()) {
      began << clock.elapsed();
      writtenBefore[r.step] = counted->bytesWritten();
    }
    if (r.step == last.step && r.done == last.done)
      return;
    stood();
    moved = clock.elapsed();
    last = r;
  });
  int n = 0;
  for (auto _ : state) {
    began.clear();
    last = {};
    moved = 0;
    still.clear();
    writtenBefore.clear();
    counted.emplace([] {});
    clock.start();
    benchmark::DoNotOptimize(exchange::restoreOfficeBackup(*db, zip, steps));
    began << clock.elapsed();
    stood();
    writtenBefore[int(began.size())] = counted->bytesWritten();
    for (auto it = writtenBefore.cbegin(); std::next(it) != writtenBefore.cend(); ++it)
      state.counters[QStringLiteral("written%1_MB").arg(it.key()).toStdString()] =
          double(std::next(it).value() - it.value()) / 1e6;
    counted.reset();
    state.counters["restore_s"] = double(clock.elapsed()) / 1000.0;
    for (auto it = still.cbegin(); it != still.cend(); ++it)
      if (it.key() > 0)
        state.counters[QStringLiteral("still%1_s").arg(it.key()).toStdString()] = double(it.value()) / 1000.0;
    QElapsedTimer took;
    state.counters["wal_MB"] = double(QFileInfo(o.settings.sqliteFile + QStringLiteral("-wal")).size()) / 1e6;
    auto clerk = data::Database::open(o.settings);
    took.start();
    state.counters["stored"] = clerkSave(*clerk, ++n) ? 1 : 0;
    state.counters["first_save_ms"] = double(took.elapsed());
  }
  for (qsizetype i = 0; i + 1 < began.size(); ++i)
    state.counters[QStringLiteral("step%1_s").arg(i + 1).toStdString()] = double(began[i + 1] - began[i]) / 1000.0;
  state.counters["load_after"] = loadAverage();
  state.counters["zip_MB"] = double(QFileInfo(zip).size()) / 1e6;
}

} // namespace

BENCHMARK(backup)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(saveDuringBackup)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(restore)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
