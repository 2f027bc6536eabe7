// The contract card run over a generated office, on SQLite and, when
// LOAN_TEST_PG names a server ("host=… port=… user=…", as scripts/pg-test-server
// prints it), on PostgreSQL too, measured by the same code in one run. Each
// contract has 20 years of monthly instalments, fiscal-year ends, two
// receipts a year and a few conditions: 306 events. Both offices have
// 10,000 contracts.
//
// Measured: the run end to end with the card in memory and with the card
// also written to rcp_m, reading alone, writing alone, the replay alone,
// 10,000 contracts one after another with the resident memory, 1,000 runs in
// a row (first and last hundred), and the bulk append of 250,000 calendar
// rows through the data layer's fast path. LOAN_BENCH_CONTRACTS makes the
// SQLite office smaller (at least 1,000) for a quick look.
//
// The extended card run (the profile of the adjustment and issue screens) is
// measured the same way under the names ".../extended/...", and the issue
// screens' card run (extended card kept and written to rcp_m) as
// issueCardRun, and the project day run over the 10,000 contracts of one
// project as projectDayRun (cards streamed) and projectDayRunStored (cards
// written to rcp_m as they come), on both engines with a worker a core. A
// stored run also reports its time against the median of the streamed runs
// of the same engine and threads before it in this process
// (times_streamed); on PostgreSQL also the session's copies of the parts
// into rcp_m (copy_s, copy_cpu_s: the server process's CPU) and all the
// session's server CPU over the run (session_cpu_s). bareCopy/postgres
// then copies that card with one bare INSERT ... SELECT into a temporary
// table with and without NOT NULL marks. LOAN_BENCH_OFFICE names a
// PostgreSQL office database kept between runs.
//
// It leaves out the shipped address list, code tables and layouts: the card
// run reads only the contract, schedule, receipt and condition rows generated
// here.

#include "bench_appender.h"
#include "card_office.h"
#include "data/bulk.h"
#include "data/database.h"
#include "data/migrate.h"
#include "data/result.h"
#include "data/statement_hook.h"
#include "data/transaction.h"
#include "ledger/card_run.h"
#include "ledger/day_profiles.h"
#include "ledger/event_builder.h"
#include "ledger/event_order.h"
#include "ledger/extended_profile.h"
#include "ledger/rcp_ad.h"
#include "ledger/replay.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <thread>
#include <variant>
#include <vector>

using common::Decimal;
using bench::Appender;
using bench::Row;
using namespace bench::cards;

namespace {

constexpr int SqliteContracts = 10000;
constexpr int PostgresContracts = 10000;
// The contracts every per-contract measurement walks, on both engines.
constexpr int Walked = 2000;
// The smallest office LOAN_BENCH_CONTRACTS may ask for; a smaller one walks
// all its contracts.
constexpr int SmallestOffice = 1000;
long residentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> parts = statm.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

// The server process of db's session; the server runs on this machine
// (loopback).
qint64 backendPid(data::Database& db) {
  return data::query(db, QStringLiteral("SELECT pg_backend_pid()")).rows.value(0).value(0).toLongLong();
}

// The CPU seconds the server process pid has spent so far.
double cpuSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return 0;
  // utime and stime, the 12th and 13th fields after the command's ")".
  const QByteArray line = stat.readAll();
  const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
  return f.size() > 12 ? double(f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK)) : 0;
}

// The session's copies of the card's parts into rcp_m on PostgreSQL while
// this lives: each from its INSERT to the COMMIT after it, in seconds of
// the clock and of the server process's CPU.
class CopyTimer {
public:
  explicit CopyTimer(data::Database& db) : m_pid(backendPid(db)), m_session(std::this_thread::get_id()) {
    data::statementHook = [this](const QString& statement) {
      if (std::this_thread::get_id() != m_session || m_inHook)
        return;
      m_inHook = true;
      if (m_copying) {
        wall += double(m_clock.nsecsElapsed()) / 1e9;
        cpu += cpuSeconds(m_pid) - m_cpuAtStart;
        m_copying = false;
      }
      if (statement.startsWith(QLatin1String("INSERT INTO pg_temp.rcp_m__all"))) {
        m_cpuAtStart = cpuSeconds(m_pid);
        m_clock.start();
        m_copying = true;
      }
      m_inHook = false;
    };
  }
  ~CopyTimer() { data::statementHook = nullptr; }
  CopyTimer(const CopyTimer&) = delete;
  CopyTimer& operator=(const CopyTimer&) = delete;

  double wall = 0, cpu = 0;

private:
  qint64 m_pid;
  std::thread::id m_session;
  QElapsedTimer m_clock;
  double m_cpuAtStart = 0;
  bool m_copying = false, m_inHook = false;
};

QString option(const QString& server, const QString& name) {
  for (const QString& part : server.split(' ', Qt::SkipEmptyParts))
    if (part.startsWith(name + '='))
      return part.mid(name.size() + 1);
  return {};
}

// One generated office database per engine, made on first use.
struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  int contracts = 0;
  double generationSeconds = 0;
  bool reused = false; // a kept PostgreSQL office, generated by an earlier run

  explicit Office(data::Engine engine) {
    data::ConnectionSettings s;
    s.engine = engine;
    if (engine == data::Engine::Sqlite) {
      s.sqliteFile = QDir(dir.path()).filePath(QStringLiteral("loan.db"));
      contracts = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS");
      if (contracts < SmallestOffice)
        contracts = SqliteContracts;
    } else {
      const QString server = qEnvironmentVariable("LOAN_TEST_PG");
      s.host = option(server, QStringLiteral("host"));
      s.port = option(server, QStringLiteral("port")).toInt();
      s.user = option(server, QStringLiteral("user"));
      // LOAN_BENCH_OFFICE names a database kept for the next run:
      // generated when missing, reused when there.
      const QString kept = qEnvironmentVariable("LOAN_BENCH_OFFICE");
      if (!kept.isEmpty() && !QRegularExpression(QStringLiteral("^[a-z][a-z0-9_]*$")).match(kept).hasMatch())
        throw std::runtime_error("LOAN_BENCH_OFFICE names a database: lower-case letters, digits and _");
      s.database = kept.isEmpty() ? QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid()) : kept;
      {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        admin.setHostName(s.host);
        admin.setPort(s.port);
        admin.setUserName(s.user);
        admin.setDatabaseName(QStringLiteral("postgres"));
        QSqlQuery q(admin);
        if (!admin.open())
          throw std::runtime_error("cannot reach the PostgreSQL server");
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        q.addBindValue(s.database);
        reused = q.exec() && q.next();
        if (!reused && !q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(s.database)))
          throw std::runtime_error("cannot create the PostgreSQL office database");
      }
      QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
      contracts = PostgresContracts;
    }
    db = data::openOfficeDatabase(s);
    if (reused)
      return;
    QElapsedTimer timer;
    timer.start();
    generateOffice(*db, contracts);
    if (engine == data::Engine::Postgres)
      db->exec(QStringLiteral("ANALYZE"));
    generationSeconds = double(timer.nsecsElapsed()) / 1e9;
  }
};

std::unique_ptr<Office> offices[2];

Office& office(data::Engine engine) {
  std::unique_ptr<Office>& o = offices[engine == data::Engine::Sqlite ? 0 : 1];
  if (!o)
    o = std::make_unique<Office>(engine);
  return *o;
}

// How many contracts the per-contract measurements walk in this office.
int walked(const Office& o) { return std::min(Walked, o.contracts); }

using ProfileOf = ledger::CardProfile (*)();
ledger::CardProfile extendedProfile() { return ledger::extendedCardProfile(); }

void cardRun(benchmark::State& state, data::Engine engine, bool stored, ProfileOf profile = ledger::contractCardProfile) {
  Office& o = office(engine);
  ledger::CardEngine card(*o.db, profile());
  int next = 0;
  qint64 rows = 0;
  for (auto _ : state) {
    const ledger::CardRunResult r = card.run(key(next), AsOf);
    if (!r.ok())
      state.SkipWithError("card run refused");
    if (stored)
      card.storeCard();
    rows += r.rows.size();
    next = (next + 1) % walked(o);
  }
  state.counters["events_per_contract"] = benchmark::Counter(double(rows) / double(state.iterations()));
}

void issueCardRun(benchmark::State& state, data::Engine engine) {
  Office& o = office(engine);
  ledger::IssueCardRun run(*o.db);
  int next = 0;
  for (auto _ : state) {
    if (!run.run(key(next), AsOf).ok())
      state.SkipWithError("card run refused");
    next = (next + 1) % walked(o);
  }
}

void readAlone(benchmark::State& state, data::Engine engine) {
  const Office& o = office(engine);
  ledger::CardSource source(*o.db);
  const ledger::CardProfile profile = ledger::contractCardProfile();
  const ledger::RunDates dates = ledger::runDates(AsOf);
  int next = 0;
  for (auto _ : state) {
    const std::optional<ledger::ContractSources> s = source.read(key(next), dates, profile);
    benchmark::DoNotOptimize(s->schedule.size());
    next = (next + 1) % walked(o);
  }
}

void writeAlone(benchmark::State& state, data::Engine engine) {
  Office& o = office(engine);
  const QList<ledger::CardRow> rows = ledger::CardEngine(*o.db).compute(key(0), AsOf).rows;
  ledger::CardTable table(*o.db);
  for (auto _ : state)
    table.replace(rows);
  state.counters["rows"] = double(rows.size());
}

void replayAlone(benchmark::State& state, ProfileOf profileOf) {
  ledger::CardSource source(*office(data::Engine::Sqlite).db);
  const ledger::CardProfile profile = profileOf();
  const ledger::RunDates dates = ledger::runDates(AsOf);
  std::vector<ledger::EventStream> streams;
  for (int i = 0; i < 200; ++i) {
    ledger::EventStream e = profile.gather(*source.read(key(i), dates, profile), dates, profile);
    profile.order(e, profile);
    streams.push_back(std::move(e));
  }
  qint64 events = 0;
  size_t next = 0;
  for (auto _ : state) {
    const QList<ledger::CardRow> rows = profile.replay(streams[next], profile);
    benchmark::DoNotOptimize(rows.size());
    events += streams[next].size();
    next = (next + 1) % streams.size();
  }
  state.counters["events_per_second"] = benchmark::Counter(double(events), benchmark::Counter::kIsRate);
}

// Every contract of the SQLite office, one after another, with the card in memory.
void tenThousandContracts(benchmark::State& state, ProfileOf profile) {
  Office& o = office(data::Engine::Sqlite);
  for (auto _ : state) {
    ledger::CardEngine card(*o.db, profile());
    long after1000 = 0;
    for (int i = 0; i < o.contracts; ++i) {
      if (!card.run(key(i), AsOf).ok())
        state.SkipWithError("card run refused");
      if (i == 999)
        after1000 = residentKiB();
    }
    state.counters["contracts"] = double(o.contracts);
    state.counters["rss_after_1000_KiB"] = double(after1000);
    state.counters["rss_after_all_KiB"] = double(residentKiB());
  }
}

// 1,000 runs in a row with the card written each time: the last hundred
// against the first.
void thousandRuns(benchmark::State& state, data::Engine engine, ProfileOf profile) {
  Office& o = office(engine);
  for (auto _ : state) {
    ledger::CardEngine card(*o.db, profile());
    QElapsedTimer timer;
    double first = 0, last = 0;
    const long rssStart = residentKiB();
    for (int i = 0; i < 1000; ++i) {
      if (i == 0 || i == 900)
        timer.start();
      if (!card.run(key(i % walked(o)), AsOf).ok())
        state.SkipWithError("card run refused");
      card.storeCard();
      if (i == 99)
        first = double(timer.nsecsElapsed()) / 1e8; // ms per run over 100 runs
      if (i == 999)
        last = double(timer.nsecsElapsed()) / 1e8;
    }
    state.counters["first_100_ms_per_run"] = first;
    state.counters["last_100_ms_per_run"] = last;
    state.counters["rss_growth_KiB"] = double(residentKiB() - rssStart);
  }
}

// The project day run over the contracts of project P0001, each contract's
// card handed on as soon as it is replayed: dropped (events to card rows) or
// written to the session's card table in batches (stored), on one thread
// beside the reading connection (threads 1) or on a worker a core, each
// with its own connection (threads 0). Time per contract, and the resident
// memory after the first 500 contracts, after all of them and its growth
// over the run.
// The seconds of the streamed project runs so far, by engine and threads.
std::map<std::pair<data::Engine, int>, std::vector<double>> streamedSeconds;

void projectDayRun(benchmark::State& state, bool stored, int threads, data::Engine engine = data::Engine::Sqlite) {
  Office& o = office(engine);
  for (auto _ : state) {
    ledger::CardEngine card(*o.db, ledger::projectDayCardProfile());
    card.setMaxWorkers(threads);
    qint64 rows = 0, contracts = 0;
    long after500 = 0;
    const long rssStart = residentKiB();
    std::optional<CopyTimer> copies;
    if (stored && engine == data::Engine::Postgres)
      copies.emplace(*o.db);
    const qint64 pid = engine == data::Engine::Postgres ? backendPid(*o.db) : 0;
    const double cpuBefore = pid ? cpuSeconds(pid) : 0;
    QElapsedTimer timer;
    timer.start();
    const auto take = [&](QList<ledger::CardRow>&& one) {
      rows += one.size();
      if (++contracts == 500)
        after500 = residentKiB();
    };
    const ledger::CardRunResult r = stored ? card.storeProject(QStringLiteral("P0001"), AsOf)
                                           : card.streamProject(QStringLiteral("P0001"), AsOf, take);
    if (!r.ok())
      state.SkipWithError("project run refused");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (copies) {
      state.counters["copy_s"] = copies->wall;
      state.counters["copy_cpu_s"] = copies->cpu;
      state.counters["session_cpu_s"] = cpuSeconds(pid) - cpuBefore;
      copies.reset();
    }
    if (stored) {
      contracts = qMin(o.contracts, ProjectContracts);
      rows = data::query(*o.db, QStringLiteral("SELECT count(*) FROM rcp_m")).rows.value(0).value(0).toLongLong();
    }
    state.counters["contracts"] = double(contracts);
    state.counters["seconds"] = ms / 1000;
    std::vector<double>& streamed = streamedSeconds[{engine, threads}];
    if (!stored) {
      streamed.push_back(ms / 1000);
    } else if (!streamed.empty()) {
      std::vector<double> sorted = streamed;
      std::sort(sorted.begin(), sorted.end());
      state.counters["times_streamed"] = ms / 1000 / sorted[sorted.size() / 2];
    }
    state.counters["ms_per_contract"] = ms / double(contracts);
    state.counters["card_rows"] = double(rows);
    if (!stored)
      state.counters["rss_after_500_KiB"] = double(after500);
    state.counters["rss_after_all_KiB"] = double(residentKiB());
    state.counters["rss_growth_KiB"] = double(residentKiB() - rssStart);
  }
}

// The card that projectDayRunStored left in rcp_m on PostgreSQL, copied by
// a bare INSERT ... SELECT from one table declared as the workers' parts
// into a temporary table declared the same (NOT NULL marks included,
// "marked") and into one without any mark ("unmarked"): the floor that the
// session's copy of the parts is held against.
void bareCopy(benchmark::State& state) {
  data::Database& db = *office(data::Engine::Postgres).db;
  const qint64 rows = data::query(db, QStringLiteral("SELECT count(*) FROM rcp_m__all")).rows.value(0).value(0).toLongLong();
  if (rows == 0) {
    state.SkipWithError("rcp_m is empty: run projectDayRunStored/allcores/postgres first");
    return;
  }
  data::TableSchema source = data::tableSchema(QStringLiteral("rcp_m"));
  source.name = QStringLiteral("bench_card_source");
  source.sessionPrivate = false;
  db.exec(QStringLiteral("DROP TABLE IF EXISTS bench_card_source__all"));
  data::createScratchStorage(db, source, 0);
  db.exec(QStringLiteral("INSERT INTO bench_card_source__all SELECT * FROM rcp_m__all"));
  db.exec(QStringLiteral("CREATE TEMP TABLE bench_marked (LIKE bench_card_source__all INCLUDING DEFAULTS)"));
  db.exec(QStringLiteral("CREATE TEMP TABLE bench_unmarked AS SELECT * FROM bench_card_source__all WITH NO DATA"));
  const qint64 pid = backendPid(db);
  for (auto _ : state) {
    for (const char* target : {"marked", "unmarked"}) {
      db.exec(QStringLiteral("TRUNCATE bench_%1").arg(QLatin1String(target)));
      const double cpu = cpuSeconds(pid);
      QElapsedTimer timer;
      timer.start();
      db.exec(QStringLiteral("INSERT INTO bench_%1 SELECT * FROM bench_card_source__all").arg(QLatin1String(target)));
      state.counters[std::string(target) + "_s"] = double(timer.nsecsElapsed()) / 1e9;
      state.counters[std::string(target) + "_cpu_s"] = cpuSeconds(pid) - cpu;
    }
  }
  state.counters["card_rows"] = double(rows);
  db.exec(QStringLiteral("DROP TABLE bench_marked, bench_unmarked, bench_card_source__all"));
}

// 250,000 rows of the calculation calendar appended in one batch.
void bulkAppend(benchmark::State& state, data::Engine engine) {
  Office& o = office(engine);
  int batch = 0;
  for (auto _ : state) {
    ++batch;
    Appender duc(*o.db, "loan_duc", CalendarFields);
    Row row =
        commonOf(90000 + batch) + Row{tx("7"), tx("งวดชำระเงิน"), QDate(), money(0), money(0), money(500), qint64(7), QString()};
    for (int i = 0; i < 250000; ++i) {
      row[6] = QDate(2005, 1, 1).addDays(i % 7300);
      row[7] = row[8] = money(100000 + i % 1000);
      row[11] = dated(key(90000 + batch), std::get<QDate>(row[6]));
      duc(row);
    }
    benchmark::DoNotOptimize(duc.commit());
  }
  state.counters["rows_per_second"] = benchmark::Counter(250000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void registerAll() {
  std::vector<std::pair<data::Engine, const char*>> engines{{data::Engine::Sqlite, "sqlite"}};
  if (!qEnvironmentVariable("LOAN_TEST_PG").isEmpty())
    engines.emplace_back(data::Engine::Postgres, "postgres");
  else
    fprintf(stderr, "LOAN_TEST_PG is not set: PostgreSQL is not measured\n");

  auto perContract = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(Walked)->Repetitions(3)->ComputeStatistics("min",
                                                                                                              minimum);
  };
  for (const auto& [engine, name] : engines) {
    const data::Engine e = engine;
    perContract(benchmark::RegisterBenchmark((std::string("cardRunInMemory/") + name).c_str(),
                                             [e](benchmark::State& s) { cardRun(s, e, false); }));
    perContract(benchmark::RegisterBenchmark((std::string("cardRunStored/") + name).c_str(),
                                             [e](benchmark::State& s) { cardRun(s, e, true); }));
    perContract(benchmark::RegisterBenchmark((std::string("cardRunInMemory/extended/") + name).c_str(),
                                             [e](benchmark::State& s) { cardRun(s, e, false, extendedProfile); }));
    perContract(benchmark::RegisterBenchmark((std::string("cardRunStored/extended/") + name).c_str(),
                                             [e](benchmark::State& s) { cardRun(s, e, true, extendedProfile); }));
    perContract(benchmark::RegisterBenchmark((std::string("issueCardRun/") + name).c_str(),
                                             [e](benchmark::State& s) { issueCardRun(s, e); }));
    perContract(benchmark::RegisterBenchmark((std::string("readAlone/") + name).c_str(),
                                             [e](benchmark::State& s) { readAlone(s, e); }));
    benchmark::RegisterBenchmark((std::string("writeAlone/") + name).c_str(),
                                 [e](benchmark::State& s) { writeAlone(s, e); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  for (const auto& [profile, name] : {std::pair{ProfileOf(ledger::contractCardProfile), ""},
                                     std::pair{ProfileOf(extendedProfile), "/extended"}}) {
    const ProfileOf p = profile;
    benchmark::RegisterBenchmark((std::string("replayAlone") + name).c_str(),
                                 [p](benchmark::State& s) { replayAlone(s, p); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("tenThousandContracts") + name + "/sqlite").c_str(),
                                 [p](benchmark::State& s) { tenThousandContracts(s, p); })
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  for (const auto& [engine, name] : engines) {
    const data::Engine e = engine;
    for (const auto& [profile, variant] : {std::pair{ProfileOf(ledger::contractCardProfile), "/"},
                                           std::pair{ProfileOf(extendedProfile), "/extended/"}}) {
      const ProfileOf p = profile;
      benchmark::RegisterBenchmark((std::string("thousandRunsStored") + variant + name).c_str(),
                                   [e, p](benchmark::State& s) { thousandRuns(s, e, p); })
          ->Unit(benchmark::kSecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  }
  // The project runs; on the server with a worker a core only.
  for (const auto& [engine, name] : engines)
    for (const int threads : {1, 0}) {
      if (threads == 1 && engine != data::Engine::Sqlite)
        continue;
      for (const bool stored : {false, true}) {
        const data::Engine e = engine;
        benchmark::RegisterBenchmark((std::string(stored ? "projectDayRunStored" : "projectDayRun") +
                                      (threads == 1 ? "/1thread/" : "/allcores/") + name)
                                         .c_str(),
                                     [stored, threads, e](benchmark::State& s) { projectDayRun(s, stored, threads, e); })
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(3);
      }
    }
  if (engines.size() > 1)
    benchmark::RegisterBenchmark("bareCopy/postgres", bareCopy)
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(3);
  for (const auto& [engine, name] : engines) {
    const data::Engine e = engine;
    benchmark::RegisterBenchmark((std::string("bulkAppend250000CalendarRows/") + name).c_str(),
                                 [e](benchmark::State& s) { bulkAppend(s, e); })
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(2);
  }
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  for (int i = 0; i < 2; ++i)
    if (offices[i])
      fprintf(stderr, "office of %d contracts generated on %s in %.1f s\n", offices[i]->contracts,
              i == 0 ? "sqlite" : "postgres", offices[i]->generationSeconds);
  // The offices' connections close while Qt SQL's registry of them still exists.
  for (std::unique_ptr<Office>& o : offices)
    o.reset();
  benchmark::Shutdown();
  return 0;
}
