// The contract card run over a generated office: 2,000 contracts, each with
// 20 years of monthly instalments, fiscal-year ends, two receipts a year and
// a few conditions, on SQLite. Measures the run end to end (read the rows,
// gather and order the events, replay, write the card rows), the replay
// alone, and how the resident memory moves over many runs.

#include "data/database.h"
#include "data/migrate.h"
#include "data/transaction.h"
#include "ledger/card_run.h"
#include "ledger/event_builder.h"
#include "ledger/event_order.h"
#include "ledger/replay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

using common::Decimal;

namespace {

constexpr int Contracts = 2000;
constexpr int Years = 20;
const QDate AsOf(2025, 1, 1);

QString key(int i) { return QStringLiteral("1234P0001%1/2547").arg(i, 5, 10, QLatin1Char('0')); }

class Inserter {
public:
  Inserter(data::Database& db, const QString& table, const QStringList& fields) : m_q(db.sql()) {
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
      marks << QStringLiteral("?");
    QStringList quoted;
    for (const QString& f : fields)
      quoted << QLatin1Char('"') + f + QLatin1Char('"');
    if (!m_q.prepare(QStringLiteral("INSERT INTO %1__all (%2) VALUES (%3)")
                         .arg(table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))))
      throw std::runtime_error(m_q.lastError().text().toStdString());
  }
  void operator()(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
      m_q.bindValue(i, data::toSql(values[i]));
    if (!m_q.exec())
      throw std::runtime_error(m_q.lastError().text().toStdString());
  }

private:
  QSqlQuery m_q;
};

QString money(qint64 satang) { return Decimal::fromUnits(satang, 2).toString(); }

void generateOffice(data::Database& db) {
  data::Transaction t(db);
  const QStringList common{"mindex", "projcode", "projname", "rentno"};
  Inserter rec(db, "loan_rec", common + QStringList{"rid", "pv_code", "rentdate", "loandate", "principle", "rate", "rate_c", "code"});
  Inserter iss(db, "loan_iss", common + QStringList{"item", "loandate", "principle", "paid"});
  Inserter duc(db, "loan_duc", common + QStringList{"stu", "rcpno", "duedate", "payrec", "dueamount", "rate_s", "tps"});
  Inserter rcp(db, "loan_rcp", common + QStringList{"rid", "rcpno", "date", "pay", "int", "charge", "rate", "rate_n"});
  Inserter cnn(db, "loan_cnn", common + QStringList{"rid", "cmdno", "cmddate", "date", "startdate", "enddate", "types",
                                                    "amount", "rate", "rate_s", "tps", "tps_"});
  Inserter marker(db, "loan_date", common + QStringList{"tps", "rcpno", "rate", "rate_n", "rate_nc"});
  int receiptNo = 0, conditionNo = 0;
  for (int i = 0; i < Contracts; ++i) {
    const QString k = key(i);
    const QVariantList c{k, "P0001", "โครงการทดสอบความเร็ว", k.mid(9)};
    const QDate start = QDate(2004, 1, 1).addDays(i % 300);
    const qint64 principal = 5000000 + qint64(i % 97) * 123457; // satang
    const qint64 instalment = principal / (Years * 12);
    rec(c + QVariantList{k.right(15), "1234", start, start, money(principal), "5.00", "12.00", "02"});
    iss(c + QVariantList{1, start, money(principal), money(principal)});
    for (int m = 1; m <= Years * 12; ++m)
      duc(c + QVariantList{"7", "งวดชำระเงิน", start.addMonths(m), money(instalment), money(instalment), "5.00", 7});
    for (int y = 0; y < Years; ++y)
      duc(c + QVariantList{"8", "งวดตามบัญชี", QDate(start.year() + y, 9, 30), "0", "0", "5.00", 8});
    for (int y = 0; y < Years; ++y)
      for (const QDate& on : {QDate(start.year() + y, 3, 15), QDate(start.year() + y, 9, 15)}) {
        ++receiptNo;
        rcp(c + QVariantList{QStringLiteral("123404%1/%2").arg(receiptNo / 99999 % 100, 2, 10, QLatin1Char('0')).arg(receiptNo % 99999 + 1, 5, 10, QLatin1Char('0')),
                             QStringLiteral("2548/%1").arg(receiptNo, 7, 10, QLatin1Char('0')), on,
                             money(instalment * 6 - 20000), money(20000 + (i % 13) * 100), money((i % 3) * 500), "5.00", "5.00"});
      }
    const struct {
      const char* types;
      int action;
      int year;
      bool ends;
      const char* rate;
      qint64 amount;
    } conditions[] = {{"5", 5, 5, true, "3.00", 0}, {"2", 2, 9, false, "0", 150000}, {"A", 11, 12, false, "15.00", 0}};
    for (const auto& n : conditions) {
      ++conditionNo;
      const QDate on = start.addYears(n.year);
      cnn(c + QVariantList{QStringLiteral("12344901/%1").arg(conditionNo, 6, 10, QLatin1Char('0')), QStringLiteral("C%1").arg(conditionNo),
                           on, on, on, n.ends ? on.addYears(1) : QDate(), n.types, money(n.amount), n.rate, "5.00", 1,
                           n.action});
    }
    marker(c + QVariantList{7, "วันที่คำนวณ", "5.00", "5.00", "12.00"});
  }
  t.commit();
}

// One office database for every benchmark of the run.
struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  Office() {
    data::ConnectionSettings s;
    s.sqliteFile = QDir(dir.path()).filePath(QStringLiteral("loan.db"));
    db = data::openOfficeDatabase(s);
    generateOffice(*db);
  }
};

Office& office() {
  static Office o;
  return o;
}

long residentKiB() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly))
    return 0;
  const QList<QByteArray> parts = statm.readAll().split(' ');
  return parts.size() > 1 ? parts[1].toLong() * 4 : 0;
}

void cardRunEndToEnd(benchmark::State& state) {
  ledger::CardEngine engine(*office().db);
  int next = 0;
  qint64 rows = 0;
  for (auto _ : state) {
    const ledger::CardRunResult r = engine.run(key(next), AsOf);
    if (!r.ok())
      state.SkipWithError("card run refused");
    rows += r.rows.size();
    next = (next + 1) % Contracts;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["events_per_contract"] = benchmark::Counter(double(rows) / double(state.iterations()));
}
BENCHMARK(cardRunEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(Contracts);

void readAlone(benchmark::State& state) {
  ledger::CardSource source(*office().db);
  const ledger::CardProfile profile = ledger::contractCardProfile();
  const ledger::RunDates dates = ledger::runDates(AsOf);
  int next = 0;
  for (auto _ : state) {
    const ledger::ContractSources s = *source.read(key(next), dates, profile);
    benchmark::DoNotOptimize(s.schedule.size());
    next = (next + 1) % Contracts;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(readAlone)->Unit(benchmark::kMillisecond)->Iterations(Contracts);

void computeWithoutWriting(benchmark::State& state) {
  ledger::CardEngine engine(*office().db);
  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.compute(key(next), AsOf).rows.size());
    next = (next + 1) % Contracts;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(computeWithoutWriting)->Unit(benchmark::kMillisecond)->Iterations(Contracts);

void writeAlone(benchmark::State& state) {
  ledger::CardEngine engine(*office().db);
  const QList<ledger::CardRow> rows = engine.compute(key(0), AsOf).rows;
  ledger::CardTable table(*office().db);
  for (auto _ : state)
    table.replace(rows);
  state.SetItemsProcessed(state.iterations() * rows.size());
}
BENCHMARK(writeAlone)->Unit(benchmark::kMillisecond);

void replayAlone(benchmark::State& state) {
  ledger::CardSource source(*office().db);
  const ledger::CardProfile profile = ledger::contractCardProfile();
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
  state.SetItemsProcessed(events);
}
BENCHMARK(replayAlone)->Unit(benchmark::kMicrosecond);

void memoryOverRuns(benchmark::State& state) {
  for (auto _ : state) {
    ledger::CardEngine engine(*office().db);
    long after200 = 0;
    for (int i = 0; i < Contracts; ++i) {
      if (!engine.run(key(i), AsOf).ok())
        state.SkipWithError("card run refused");
      if (i == 199)
        after200 = residentKiB();
    }
    state.counters["rss_after_200_KiB"] = double(after200);
    state.counters["rss_after_2000_KiB"] = double(residentKiB());
  }
}
BENCHMARK(memoryOverRuns)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
