// Replacing an office's data from a province export and converting it, on
// SQLite. The generated export has 5,000 contracts, each with 16 years of
// half-yearly instalments in both schedules (160,000 rows each), one
// disbursement, four receipts and a member; 500 opening balances. The
// conversion builds about 250,000 calendar rows from it (32 instalments and
// 18 fiscal-year rows a contract). LOAN_BENCH_CONTRACTS makes the export
// smaller for a quick look.
//
// Measured: the replacement alone (emptying and the four uploads), the
// conversion chain alone over freshly replaced data, and both together.
//
// Last figures, on the shared 15-core machine, each from 2-4 runs at load
// averages 1.4-8; the same program moves by 5 s from run to run there, so
// only ranges mean anything. Replacement 3.5-6.2 s (empty 1.2-1.4 s,
// records 2.3-4.6 s); chain 16.0-22.8 s: cmdTr0 (the calendar build)
// 4.8-6.5 s, cmdDueamount 3.4-4.2 s, cmdTr1 2.5-3.2 s, cmdItem 2.0-2.8 s,
// cmdRid_it 1.4-2.0 s, cmdRec 1.4-2.1 s, cmdProv and cmdIndex under 0.9 s;
// replacement and chain together 22.6-28.9 s. The program before the
// row-key and contract-field steps became single UPDATEs, in the same
// hour: chain 18.4-24.4 s (cmdRid_it 2.8-3.7 s, cmdRec 2.4-2.9 s),
// together 22.5-29.3 s. Counted instructions (callgrind, 500 contracts)
// fell 8% over the whole run, 29% in cmdRid_it and 41% in cmdRec.
//
// It leaves out the shipped address list, code tables and layouts: the
// generated export carries no conditions, so the condition types the
// conversion looks up take no part, and without the office's province row
// the projects keep the province the export gives them (the same writes).

#include "data/database.h"
#include "data/migrate.h"
#include "data/table.h"
#include "exchange/conversion.h"
#include "exchange/replacement.h"
#include "platform/tablefile/table_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using common::Decimal;

namespace {

const QString Office = QStringLiteral("BNCH");
constexpr int Instalments = 32;

int contractCount() {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS", &ok);
  return ok && n > 0 ? n : 5000;
}

// The export's table of a target: the target's own declaration under the
// file's name, as the province writes it.
data::TableSchema exportSchema(const QString& target, const QStringList& fields) {
  const data::TableSchema& full = data::tableSchema(target);
  data::TableSchema t;
  t.name = target;
  for (const QString& f : fields)
    t.fields << *full.field(f);
  return t;
}

QVariant money(qint64 satang) { return QVariant::fromValue(Decimal::fromUnits(satang, 2)); }

struct Export {
  QTemporaryDir root;
  double seconds = 0;
  int contracts = 0;

  Export() : contracts(contractCount()) {
    QElapsedTimer timer;
    timer.start();
    const QString folder = QDir(root.path()).filePath(QStringLiteral("upload/") + Office);
    QDir().mkpath(folder);
    QDir().mkpath(QDir(root.path()).filePath(QStringLiteral("loan")));
    const auto file = [&](const QString& name) { return QDir(folder).filePath(name + QStringLiteral(".dbf")); };
    const QStringList keys{QStringLiteral("rid"), QStringLiteral("mdate"), QStringLiteral("pv_code"),
                           QStringLiteral("mindex"), QStringLiteral("rentno"), QStringLiteral("prentno"),
                           QStringLiteral("projcode"), QStringLiteral("projname")};

    const data::TableSchema projects = exportSchema(QStringLiteral("projects"), {QStringLiteral("pj_code"), QStringLiteral("pj_name")});
    const data::TableSchema items = exportSchema(QStringLiteral("projitms"), {QStringLiteral("pj_code"), QStringLiteral("pj_name")});
    QList<data::Record> projectRows;
    QList<data::Record> itemRows;
    for (int p = 1; p <= 10; ++p) {
      data::Record r(projects);
      r.setValue(QStringLiteral("pj_code"), QStringLiteral("%1").arg(p, 5, 10, QLatin1Char('0')));
      r.setValue(QStringLiteral("pj_name"), QStringLiteral("โครงการทดสอบ %1").arg(p));
      projectRows << r;
      data::Record i(items);
      i.setValue(QStringLiteral("pj_code"), r.value(QStringLiteral("pj_code")));
      itemRows << i;
    }
    platform::tablefile::write(file(QStringLiteral("projects")), projects, projectRows);
    platform::tablefile::write(file(QStringLiteral("projitms")), items, itemRows);

    const data::TableSchema rec = exportSchema(QStringLiteral("loan_rec"),
        keys + QStringList{QStringLiteral("farmer"), QStringLiteral("firstname"), QStringLiteral("lastname"),
                           QStringLiteral("rentdate"), QStringLiteral("loandate"), QStringLiteral("principle"),
                           QStringLiteral("rate"), QStringLiteral("rate_c"), QStringLiteral("code")});
    const data::TableSchema due = exportSchema(QStringLiteral("loan_due"),
        keys + QStringList{QStringLiteral("duedate"), QStringLiteral("payrec"), QStringLiteral("mindex1")});
    const data::TableSchema iss = exportSchema(QStringLiteral("loan_iss"),
        keys + QStringList{QStringLiteral("loandate"), QStringLiteral("paid"), QStringLiteral("principle")});
    const data::TableSchema rcp = exportSchema(QStringLiteral("loan_rcp"),
        keys + QStringList{QStringLiteral("rcpno"), QStringLiteral("date"), QStringLiteral("pay")});
    const data::TableSchema cus = exportSchema(QStringLiteral("loan_cus"),
        {QStringLiteral("rid"), QStringLiteral("farmer"), QStringLiteral("firstname"), QStringLiteral("lastname"),
         QStringLiteral("rentno")});
    const data::TableSchema set = exportSchema(QStringLiteral("loan_set"),
        {QStringLiteral("rid"), QStringLiteral("projname"), QStringLiteral("rentno"), QStringLiteral("capital")});
    const data::TableSchema cnd = exportSchema(QStringLiteral("loan_cnd"), keys);
    QList<data::Record> recRows, dueRows, issRows, rcpRows, cusRows, setRows;
    for (int c = 0; c < contracts; ++c) {
      const QString rentno = QStringLiteral("%1/2547").arg(c + 1, 5, 10, QLatin1Char('0'));
      const QString project = projectRows[c % 10].text(QStringLiteral("pj_code"));
      const QDate loan = QDate(2004, 1, 1).addDays(c % 365);
      const auto keyed = [&](const data::TableSchema& t, const QString& rid) {
        data::Record r(t);
        r.setValue(QStringLiteral("rid"), rid);
        r.setValue(QStringLiteral("mdate"), loan);
        r.setValue(QStringLiteral("pv_code"), Office);
        r.setValue(QStringLiteral("rentno"), rentno);
        r.setValue(QStringLiteral("projname"), projectRows[c % 10].text(QStringLiteral("pj_name")));
        r.setValue(QStringLiteral("projcode"), project);
        r.setValue(QStringLiteral("mindex"), Office + project + rentno);
        r.setValue(QStringLiteral("prentno"), Office + rentno);
        return r;
      };
      data::Record r = keyed(rec, QStringLiteral("C%1").arg(c));
      r.setValue(QStringLiteral("farmer"), QStringLiteral("3%1").arg(c, 12, 10, QLatin1Char('0')));
      r.setValue(QStringLiteral("firstname"), QStringLiteral("ทดสอบ"));
      r.setValue(QStringLiteral("lastname"), QStringLiteral("สัญญา %1").arg(c));
      r.setValue(QStringLiteral("rentdate"), loan);
      r.setValue(QStringLiteral("loandate"), loan);
      r.setValue(QStringLiteral("principle"), money(Instalments * 1000000));
      r.setValue(QStringLiteral("rate"), money(300));
      r.setValue(QStringLiteral("rate_c"), money(750));
      r.setValue(QStringLiteral("code"), QStringLiteral("01"));
      recRows << r;
      data::Record d = keyed(iss, QStringLiteral("I%1").arg(c));
      d.setValue(QStringLiteral("loandate"), loan);
      d.setValue(QStringLiteral("paid"), money(Instalments * 1000000));
      issRows << d;
      for (int i = 1; i <= Instalments; ++i) {
        data::Record s = keyed(due, {});
        s.setValue(QStringLiteral("duedate"), loan.addMonths(6 * i));
        s.setValue(QStringLiteral("payrec"), money(1000000));
        dueRows << s;
      }
      for (int i = 1; i <= 4; ++i) {
        data::Record p = keyed(rcp, QStringLiteral("P%1-%2").arg(c).arg(i));
        p.setValue(QStringLiteral("rcpno"), QStringLiteral("%1").arg(c * 4 + i, 7, 10, QLatin1Char('0')));
        p.setValue(QStringLiteral("date"), loan.addMonths(6 * i));
        p.setValue(QStringLiteral("pay"), money(1000000));
        rcpRows << p;
      }
      data::Record m(cus);
      m.setValue(QStringLiteral("rid"), QStringLiteral("M%1").arg(c));
      m.setValue(QStringLiteral("farmer"), r.value(QStringLiteral("farmer")));
      m.setValue(QStringLiteral("rentno"), rentno);
      cusRows << m;
      if (c % 10 == 0) {
        data::Record o(set);
        o.setValue(QStringLiteral("projname"), r.value(QStringLiteral("projname")));
        o.setValue(QStringLiteral("rentno"), rentno);
        o.setValue(QStringLiteral("capital"), money(500000));
        setRows << o;
      }
    }
    platform::tablefile::write(file(Office + QStringLiteral("rec")), rec, recRows);
    platform::tablefile::write(file(Office + QStringLiteral("due")), due, dueRows);
    platform::tablefile::write(file(Office + QStringLiteral("dus")), due, dueRows);
    platform::tablefile::write(file(Office + QStringLiteral("iss")), iss, issRows);
    platform::tablefile::write(file(Office + QStringLiteral("rcp")), rcp, rcpRows);
    platform::tablefile::write(file(Office + QStringLiteral("cus")), cus, cusRows);
    platform::tablefile::write(file(Office + QStringLiteral("set")), set, setRows);
    platform::tablefile::write(file(Office + QStringLiteral("cnd")), cnd, QList<data::Record>{});
    seconds = double(timer.elapsed()) / 1000.0;
  }

  std::unique_ptr<data::Database> open() {
    data::ConnectionSettings settings;
    settings.sqliteFile = QDir(root.path()).filePath(QStringLiteral("loan/loan.db"));
    std::unique_ptr<data::Database> db = data::Database::open(settings);
    data::ensureSchema(*db);
    return db;
  }
};

std::unique_ptr<Export> generated;

Export& office() {
  if (!generated)
    generated = std::make_unique<Export>();
  return *generated;
}

// Replaces the office's data; with `times` each step's seconds are printed.
void replace(data::Database& db, const QString& root, bool times = false) {
  exchange::OfficeUpload upload(db, root, Office);
  if (!times) {
    upload.replaceAll();
    return;
  }
  const QList<QPair<const char*, std::function<void()>>> steps{
      {"empty", [&] { upload.emptyOfficeData(); }},
      {"records", [&] { (void)upload.uploadRecords(); }},
      {"members", [&] { (void)upload.uploadMembers(); }},
      {"balances", [&] { (void)upload.uploadOpeningBalances(); }},
      {"projects", [&] {
         upload.emptyProjects();
         (void)upload.uploadProjects();
       }}};
  for (const auto& [name, step] : steps) {
    QElapsedTimer timer;
    timer.start();
    step();
    fprintf(stderr, "  %-14s %6.2f s\n", name, double(timer.elapsed()) / 1000.0);
  }
}

// Runs the chain; with `times` each step's seconds are printed.
void convert(data::Database& db, bool times = false) {
  exchange::Conversion conversion(db, Office);
  for (const exchange::ChainStep& step : exchange::chainSteps()) {
    QElapsedTimer timer;
    timer.start();
    step.run(conversion);
    if (times)
      fprintf(stderr, "  %-14s %6.2f s\n", qPrintable(step.button), double(timer.elapsed()) / 1000.0);
  }
}

void replacement(benchmark::State& state) {
  Export& e = office();
  std::unique_ptr<data::Database> db = e.open();
  for (auto _ : state)
    replace(*db, e.root.path(), true);
  state.counters["calendar rows"] = double(data::Table(*db, QStringLiteral("loan_dus")).count());
}

void chain(benchmark::State& state) {
  Export& e = office();
  std::unique_ptr<data::Database> db = e.open();
  for (auto _ : state) {
    state.PauseTiming();
    replace(*db, e.root.path());
    state.ResumeTiming();
    convert(*db, true);
  }
  state.counters["calendar rows"] = double(data::Table(*db, QStringLiteral("loan_duc")).count());
}

void replacementAndChain(benchmark::State& state) {
  Export& e = office();
  std::unique_ptr<data::Database> db = e.open();
  for (auto _ : state) {
    replace(*db, e.root.path());
    convert(*db);
  }
  state.counters["calendar rows"] = double(data::Table(*db, QStringLiteral("loan_duc")).count());
}

} // namespace

BENCHMARK(replacement)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(chain)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(replacementAndChain)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (generated)
    fprintf(stderr, "export of %d contracts generated in %.1f s\n", generated->contracts, generated->seconds);
  generated.reset();
  benchmark::Shutdown();
  return 0;
}
