// The debt-status summary of the disbursement report screen over a
// generated office of 5,000 contracts on SQLite, each with twenty years of
// yearly-ledger rows: its opening row, an instalment and a payment a year
// and its processing-date row (42 rows a contract, 210,000 in all), and
// twenty instalments in its current schedule; every tenth contract is a
// court case.
//
// Measured, from the ledger table file on disk each time: reading the
// ledger, the per-contract figures, the counted rows, the office rows and
// their totals, as the summary's print button builds them.
//
// It leaves out the shipped address list, code tables and layouts: the
// summary reads only the ledger and contract rows generated here, and the
// project categories only for their names.

#include "bench_appender.h"
#include "data/migrate.h"
#include "data/transaction.h"
#include "platform/tablefile/table_file.h"
#include "plans/debt_status.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using bench::Appender;
using common::Decimal;

namespace {

constexpr int Contracts = 5000;
constexpr int Years = 20;
const QDate FirstYear(2005, 9, 30);

QString key(int i) { return QStringLiteral("1234P0001%1/2547").arg(i, 5, 10, QLatin1Char('0')); }
Decimal money(qint64 satang) { return Decimal::fromUnits(satang, 2); }

struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  QString ledger;
};

std::unique_ptr<Office> generateOffice() {
  auto office = std::make_unique<Office>();
  QDir(office->dir.path()).mkpath(QStringLiteral("loan"));
  data::ConnectionSettings settings;
  settings.sqliteFile = QDir(office->dir.path()).filePath(QStringLiteral("loan/loan.db"));
  office->db = data::Database::open(settings);
  data::Database& db = *office->db;
  data::ensureSchema(db);
  {
    data::Transaction t(db);
    Appender rec(db, "loan_rec", {"mindex", "rid", "rentno", "projcode", "pv_code", "code", "typeplan", "principle"});
    Appender dus(db, "loan_dus", {"mindex", "rid", "rentno", "pv_code", "duedate", "payrec"});
    for (int i = 0; i < Contracts; ++i) {
      const QString k = key(i);
      rec({k, QStringLiteral("R%1").arg(i), k.mid(9), QStringLiteral("P0001"), QStringLiteral("1234"),
           QString::fromLatin1(i % 10 == 0 ? "08" : "01"), QString::fromLatin1(i % 3 == 0 ? "02" : "01"),
           money(20000000)});
      for (int y = 0; y < Years; ++y)
        dus({k, QStringLiteral("D%1").arg(i * Years + y), k.mid(9), QStringLiteral("1234"), FirstYear.addYears(y),
             money(1000000)});
    }
    dus.commit();
    rec.commit();
    t.commit();
  }

  const data::TableSchema schema = plans::ledgerFields();
  QList<data::Record> rows;
  rows.reserve(Contracts * (2 * Years + 2));
  auto add = [&](const QString& k, const char* mid, const QDate& date, QList<std::pair<const char*, Decimal>> amounts,
                 const QString& rcpno = {}) {
    data::Record r(schema);
    r.setValue(QStringLiteral("mindex"), k);
    r.setValue(QStringLiteral("mid"), QString::fromLatin1(mid));
    r.setValue(QStringLiteral("date"), date);
    r.setValue(QStringLiteral("rcpno"), rcpno);
    r.setValue(QStringLiteral("projcode"), QStringLiteral("P0001"));
    for (const auto& [field, amount] : amounts)
      r.setValue(QString::fromLatin1(field), QVariant::fromValue(amount));
    rows << r;
  };
  for (int i = 0; i < Contracts; ++i) {
    const QString k = key(i);
    add(k, "0", FirstYear.addYears(-1), {{"principle", money(20000000)}});
    for (int y = 0; y < Years; ++y) {
      add(k, "7", FirstYear.addYears(y), {{"payrec", money(1000000)}});
      add(k, "9", FirstYear.addYears(y).addDays(10), {{"pcapital", money(900000 + i % 7 * 50000)},
                                                      {"pinterest", money(120000)}},
          QStringLiteral("2568/%1").arg(i * Years + y, 7, 10, QLatin1Char('0')));
    }
    add(k, "9", FirstYear.addYears(Years), {{"dcapital", money(2000000 - i % 7 * 50000 * Years)}},
        QStringLiteral("ประมวลผลสิ้นงวด"));
  }
  office->ledger = QDir(office->dir.path()).filePath(QStringLiteral("loan/wexas_y.dbf"));
  platform::tablefile::write(office->ledger, schema, rows);
  return office;
}

void DebtStatusSummary(benchmark::State& state) {
  const std::unique_ptr<Office> office = generateOffice();
  qint64 contracts = 0;
  for (auto _ : state) {
    const plans::DebtStatus status(*office->db, plans::readLedger(office->ledger));
    const data::ResultTable counted = status.countedRows({plans::CourtRule::Summary, false, false});
    const data::ResultTable offices = plans::officeSummary(*office->db, counted, QDate(2025, 9, 30));
    const QVariantMap totals = plans::summaryTotals(offices);
    contracts = totals.value(QStringLiteral("mud1")).toLongLong();
    benchmark::DoNotOptimize(totals);
  }
  state.counters["contracts"] = double(contracts);
}
BENCHMARK(DebtStatusSummary)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
