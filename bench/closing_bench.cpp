// The year-end closing over a generated office of 5,000 contracts on SQLite:
// each contract has four receipts, five schedule rows and a condition pair;
// the yearly ledger holds its period-end row and a payment row per receipt
// (25,000 rows), and every fifth contract ends the year repaid.
//
// Measured, from a freshly generated office each time: the pending steps
// from the first to Save (read the yearly ledger, balances, payment splits,
// repaid principal, closing, Save, then the marks on the four tables of the
// closed contracts' rows and Save again), and the rebuild of the
// calculation-date work copy (empty, two appends, marks).
//
// It leaves out the shipped address list, code tables and layouts: the
// closing reads only the ledger and contract rows generated here.

#include "adjustments/closing.h"
#include "bench_appender.h"
#include "data/migrate.h"
#include "data/transaction.h"
#include "platform/tablefile/table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using bench::Appender;
using common::Decimal;

namespace {

constexpr int Contracts = 5000;
// Receipts step back three months each from YearEnd, so four of them fall on 2025-09-30,
// 2025-06-30, 2025-03-30 and 2024-12-30, all within the closing year. A fifth would land on
// 2024-09-30, in the year before.
constexpr int Receipts = 4;
// The literal 2568 in the receipt numbers and in the period-end text is this same year in the
// Buddhist calendar (2025 + 543), so the three change together.
const QDate YearEnd(2025, 9, 30);

// Contract 7 gives "1234P000100007/2547". The zero padding keeps every key at 19 characters,
// within the 21 that the ledger's mindex holds, and generateOffice cuts the key by position.
QString key(int i) { return QStringLiteral("1234P0001%1/2547").arg(i, 5, 10, QLatin1Char('0')); }
// Unique over the whole office as long as r stays below Receipts: contract 3, receipt 2 is 3 * 4 +
// 2 = 14, hence "2568/0000014".
QString receiptNumber(int i, int r) { return QStringLiteral("2568/%1").arg(i * Receipts + r, 7, 10, QLatin1Char('0')); }
// Amounts are whole satang with two decimals: money(250000) is 2,500.00.
Decimal money(qint64 satang) { return Decimal::fromUnits(satang, 2); }

// The folder and the database open inside it. Members are destroyed in reverse order, so db goes
// before dir removes the files; keep dir declared first.
struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  [[nodiscard]] QString dataFolder() const { return QDir(dir.path()).filePath(QStringLiteral("loan")); }
};

// Fills the database first, then writes the yearly ledger as a table file beside it. Both halves
// build their values from key, receiptNumber and YearEnd, which is what makes a ledger row match
// its contract and receipt.
std::unique_ptr<Office> generateOffice() {
  auto office = std::make_unique<Office>();
  // SQLite creates a missing database file but not a missing folder, so this comes before the
  // open.
  QDir(office->dir.path()).mkpath(QStringLiteral("loan"));
  data::ConnectionSettings settings;
  settings.sqliteFile = QDir(office->dataFolder()).filePath(QStringLiteral("loan.db"));
  office->db = data::Database::open(settings);
  data::Database& db = *office->db;
  data::ensureSchema(db);
  {
    data::Transaction t(db);
    // Each row below starts with its values for these four columns, in this order.
    const QStringList common{"mindex", "rid", "rentno", "projcode"};
    Appender rec(db, "loan_rec", common + QStringList{"pv_code", "rate", "dcapital", "dinterest", "rpay"});
    Appender rcp(db, "loan_rcp", common + QStringList{"rcpno", "date", "pay", "int", "pcapital"});
    Appender duc(db, "loan_duc", common + QStringList{"item", "duedate"});
    Appender cnn(db, "loan_cnn", common);
    Appender cnd(db, "loan_cnd", common);
    for (int i = 0; i < Contracts; ++i) {
      const QString k = key(i);
      // Drops the nine characters "1234P0001", leaving for example "00007/2547".
      const QString no = k.mid(9);
      const QString project = QStringLiteral("P0001");
      rec({k, QStringLiteral("R%1").arg(i), no, project, QStringLiteral("1234"), money(600), money(1000000 + i),
           money(5000), money(0)});
      for (int r = 0; r < Receipts; ++r)
        rcp({k, QStringLiteral("C%1").arg(i * Receipts + r), no, project, receiptNumber(i, r), YearEnd.addMonths(-3 * r),
             money(250000), money(1200), money(0)});
      // Items count up while due dates go back: item 1 is due 2025-09-30, item 5 on 2021-09-30.
      for (int d = 0; d < 5; ++d)
        duc({k, QStringLiteral("D%1").arg(i * 5 + d), no, project, qint64(d + 1), YearEnd.addYears(-d)});
      cnn({k, QStringLiteral("N%1").arg(i), no, project});
      cnd({k, QStringLiteral("M%1").arg(i), no, project});
    }
    for (Appender* a : {&cnd, &cnn, &duc, &rcp, &rec}) // the batches nest: the last begun ends first
      a->commit();
    t.commit();
  }

  using data::number;
  using data::text;
  // The rows below leave dcharge, pcap1, pint_1, pcharge and a_capital unset.
  const data::TableSchema ledger{
      QStringLiteral("wexas_y"),
      {text(QStringLiteral("mid"), 1), text(QStringLiteral("mindex"), 21), text(QStringLiteral("rcpno"), 30),
       data::date(QStringLiteral("date")), number(QStringLiteral("dcapital"), 14, 2),
       number(QStringLiteral("dinterest"), 14, 2), number(QStringLiteral("dcharge"), 14, 2),
       number(QStringLiteral("payrec"), 14, 2), number(QStringLiteral("pcapital"), 14, 2),
       number(QStringLiteral("pcap1"), 14, 2), number(QStringLiteral("pcap2"), 14, 2),
       number(QStringLiteral("pint_1"), 14, 2), number(QStringLiteral("pint_2"), 14, 2),
       number(QStringLiteral("pcharge"), 14, 2), number(QStringLiteral("a_capital"), 14, 2)},
      {}};
  QList<data::Record> rows;
  for (int i = 0; i < Contracts; ++i) {
    data::Record end(ledger);
    end.setValue(QStringLiteral("mid"), QStringLiteral("9"));
    end.setValue(QStringLiteral("mindex"), key(i));
    end.setValue(QStringLiteral("rcpno"), QStringLiteral("ประมวลผลสิ้นงวด 2568"));
    end.setValue(QStringLiteral("date"), YearEnd);
    // Contracts 0, 5, 10 and so on get a zero balance, 1,000 of the 5,000. The others get 9,000.00
    // plus i satang, against 10,000.00 plus i satang in loan_rec, so the ledger balance differs
    // from the stored one for every contract.
    end.setValue(QStringLiteral("dcapital"), QVariant::fromValue(i % 5 == 0 ? Decimal() : money(900000 + i)));
    end.setValue(QStringLiteral("dinterest"), QVariant::fromValue(money(1500)));
    rows << end;
    for (int r = 0; r < Receipts; ++r) {
      // Repeats the number and date of the receipt that loan_rcp holds for the same i and r.
      data::Record paid(ledger);
      paid.setValue(QStringLiteral("mid"), QStringLiteral("1"));
      paid.setValue(QStringLiteral("mindex"), key(i));
      paid.setValue(QStringLiteral("rcpno"), receiptNumber(i, r));
      paid.setValue(QStringLiteral("date"), YearEnd.addMonths(-3 * r));
      // The parts add up: 2,500.00 principal and 12.00 interest make 2,512.00. The principal sits
      // wholly in pcap2 and the interest in pint_2, while loan_rcp starts with pcapital at zero.
      paid.setValue(QStringLiteral("payrec"), QVariant::fromValue(money(251200)));
      paid.setValue(QStringLiteral("pcapital"), QVariant::fromValue(money(250000)));
      paid.setValue(QStringLiteral("pcap2"), QVariant::fromValue(money(250000)));
      paid.setValue(QStringLiteral("pint_2"), QVariant::fromValue(money(1200)));
      rows << paid;
    }
  }
  platform::tablefile::write(QDir(office->dataFolder()).filePath(adjustments::YearLedgerFile), ledger, rows);
  return office;
}

// Saving changes the database, so each iteration needs an office of its own, generated with the
// clock paused.
void pendingSteps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::unique_ptr<Office> office = generateOffice();
    state.ResumeTiming();
    data::Database& db = *office->db;
    adjustments::ClosingSet set(db);
    const adjustments::ClosingLedger ledger = adjustments::readClosingLedger(office->dataFolder());
    set.takeYearEndBalances(ledger);
    set.takePaymentSplits(ledger);
    set.takePrincipalRepaid();
    const int closed = set.closeRepaidContracts();
    set.save({});
    int marked = 0;
    for (const char* table : {"loan_rcp", "loan_duc", "loan_cnn", "loan_cnd"})
      marked += set.markClosedRows(QString::fromLatin1(table));
    set.save({});
    state.counters["closed"] = closed;
    state.counters["rowsMarked"] = marked;
  }
}

// One office serves all iterations of a call, since each starts by emptying the work copy. The
// closing is saved before the loop, outside the measured time, so that the marking step finds
// closed contracts in the database.
void workCopy(benchmark::State& state) {
  const std::unique_ptr<Office> office = generateOffice();
  {
    adjustments::ClosingSet set(*office->db);
    set.takeYearEndBalances(adjustments::readClosingLedger(office->dataFolder()));
    set.closeRepaidContracts();
    set.save({});
  }
  // Takes the temporary folder itself, whereas readClosingLedger takes the "loan" folder inside
  // it.
  const QString path = adjustments::workCopyPath(office->dir.path());
  for (auto _ : state) {
    adjustments::emptyWorkCopy(path);
    // Both appends go to the same file, and the marks come last so that they cover the rows of
    // both.
    adjustments::appendWorkCopyRows(*office->db, path, adjustments::WorkCopyRows::CalculationDate, YearEnd);
    adjustments::appendWorkCopyRows(*office->db, path, adjustments::WorkCopyRows::MonthEnd, YearEnd);
    state.counters["rowsMarked"] = adjustments::markWorkCopy(*office->db, path);
  }
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // One iteration per repetition keeps the library from choosing a count of its own. Each
  // repetition calls the function again and so generates a new office; real time also counts
  // waiting on the disk.
  benchmark::RegisterBenchmark("closingPendingStepsToSave/sqlite", pendingSteps)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(3);
  benchmark::RegisterBenchmark("closingWorkCopy/sqlite", workCopy)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(1)
      ->Repetitions(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
