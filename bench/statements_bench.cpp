// The statement transfer over a generated office of 5,000 contracts, each
// with 20 fiscal years of yearly-ledger rows (an instalment, a payment, a
// year end and a processing payment row per year: 400,000 rows), on SQLite.
//
// Measured: reading wexas_y.dbf, grouping it into the 100,000 statement
// rows, writing the work table vl.dbf and appending the rows to the
// statement screen's pending rows.
//
// On the development machine (RelWithDebInfo, 15 cores shared with other
// builds, load 1.5 to 6.5): 2.0 to 2.5 s in all, of which reading the file
// in four parts side by side 0.49 to 0.58 s, grouping 0.57 to 0.79 s,
// vl.dbf 0.26 to 0.35 s, pending rows 0.37 to 0.49 s. Read in one part:
// 3.1 to 3.7 s. Before the streamed, typed reader and the writer's single
// buffer: 8.0 s on a quiet machine.
//
// It leaves out the shipped address list, code tables and layouts: the
// transfer reads only the generated ledger file.

#include "data/migrate.h"
#include "platform/tablefile/table_file.h"
#include "statements/statement_builder.h"
#include "ui/browser/browser_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using common::Decimal;

namespace {

constexpr int Years = 20;

// LOAN_BENCH_CONTRACTS makes the office smaller for a quick look or a
// profile.
int contracts() {
  const int n = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS");
  return n > 0 ? n : 5000;
}

Decimal money(qint64 satang) { return Decimal::fromUnits(satang, 2); }

struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  [[nodiscard]] QString ledger() const { return QDir(dir.path()).filePath(QStringLiteral("wexas_y.dbf")); }
};

std::unique_ptr<Office> generateOffice() {
  auto office = std::make_unique<Office>();
  data::ConnectionSettings settings;
  settings.sqliteFile = QDir(office->dir.path()).filePath(QStringLiteral("loan.db"));
  office->db = data::Database::open(settings);
  data::ensureSchema(*office->db);
  const data::TableSchema& schema = statements::ledgerSchema();
  QList<data::Record> rows;
  rows.reserve(contracts() * Years * 4);
  for (int c = 0; c < contracts(); ++c) {
    const QString key = QStringLiteral("1234P0001%1/2547").arg(c, 5, 10, QLatin1Char('0'));
    for (int y = 0; y < Years; ++y) {
      const int year = 2005 + y;
      const auto add = [&](const char* mid, QDate date, qint64 paid) {
        data::Record r(schema);
        r.setValue(QStringLiteral("mid"), QString::fromLatin1(mid));
        r.setValue(QStringLiteral("mindex"), key);
        r.setValue(QStringLiteral("projcode"), QStringLiteral("P0001"));
        r.setValue(QStringLiteral("projname"), QStringLiteral("โครงการสร้างอาชีพ"));
        r.setValue(QStringLiteral("rentno"), QStringLiteral("%1/2547").arg(c, 5, 10, QLatin1Char('0')));
        r.setValue(QStringLiteral("date"), date);
        r.setValue(QStringLiteral("payrec"), QVariant::fromValue(money(100000)));
        r.setValue(QStringLiteral("pcapital"), QVariant::fromValue(money(paid)));
        r.setValue(QStringLiteral("pcap1"), QVariant::fromValue(money(paid / 2)));
        r.setValue(QStringLiteral("pinterest"), QVariant::fromValue(money(paid / 10)));
        r.setValue(QStringLiteral("minterest"), QVariant::fromValue(money(2500)));
        r.setValue(QStringLiteral("pcap0"), QVariant::fromValue(money(5000000 - y * 100000)));
        r.setValue(QStringLiteral("bcapital"), QVariant::fromValue(money(4900000 - y * 100000)));
        r.setValue(QStringLiteral("binterest"), QVariant::fromValue(money(1234)));
        rows << r;
      };
      add("7", QDate(year, 3, 1), 0);
      add("2", QDate(year, 5, 10), 100000);
      add("8", QDate(year, 9, 30), 0);
      add("9", QDate(year, 9, 30), 100000);
    }
  }
  platform::tablefile::write(office->ledger(), schema, rows);
  return office;
}

void transferToPending(benchmark::State& state) {
  const auto office = generateOffice();
  for (auto _ : state) {
    QElapsedTimer step;
    step.start();
    const QList<statements::LedgerRow> ledger = statements::readLedger(office->ledger());
    state.counters["readSeconds"] = double(step.restart()) / 1000;
    const QList<data::Record> rows = statements::statementRows(ledger, statements::Transfer::Plain, QStringLiteral("WXYZ"));
    state.counters["groupSeconds"] = double(step.restart()) / 1000;
    statements::writeWorkTable(office->dir.path(), rows);
    state.counters["workTableSeconds"] = double(step.restart()) / 1000;
    ui::browser::BrowserRows pending(*office->db, data::tableSchema(QStringLiteral("loan_stt")));
    pending.requery();
    (void)pending.appendAll(rows);
    state.counters["pendingSeconds"] = double(step.restart()) / 1000;
    state.counters["statementRows"] = double(pending.size());
  }
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("statementTransferToPending/sqlite", transferToPending)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(1);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
