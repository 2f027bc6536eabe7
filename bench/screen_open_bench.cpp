// Every registered screen opened inside the main window, offscreen, on a
// generated office of 10,000 contracts (260 calendar rows, 40 receipts and 3
// conditions each: 2.6 M calendar rows) and 10,000 members, timed from the
// menu's open to the first paint of the screen's window. The installation is
// the shipped one: its address list of 7,475 sub-districts, its code tables
// and its layouts (shipped_installation.h). Three opens a
// screen; a table of each screen's min and median follows the benchmark's
// own report, the screens of 100 ms or more marked, then the time to fill
// the lists some screens fill on entering a box. LOAN_BENCH_CONTRACTS
// makes the office smaller (members as many as contracts) for a quick look;
// the benchmark's --benchmark_filter picks screens by name; LOAN_TEST_ENGINE=postgres
// with LOAN_TEST_PG (as the tests take them) puts the office on that server;
// LOAN_BENCH_RUNS opens each screen that many times instead of three, for a
// profiler to see one screen's opens, and LOAN_BENCH_EACH prints every
// open's time as it goes. On SQLite, LOAN_BENCH_OFFICE names a database file
// kept between runs: generated when missing, reused when present (the
// writing of a fresh office then no longer goes on under the first opens).
//
// Programs that run from the menu without a window are not opened (they
// would run); a screen that waits in a window of its own at open is timed
// until that window shows, then it is dismissed.

#include "app/shell/main_window.h"
#include "app/shell/screen_registry.h"
#include "app/user_store.h"
#include "codes/installation_data.h"
#include "data/migrate.h"
#include "data/office_settings.h"
#include "card_office.h"
#include "shipped_installation.h"
#include "support/doubles.h"
#include "support/test_database.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

using bench::Appender;
using bench::Row;
using bench::cards::tx;
using bench::cards::operator+;

namespace {

constexpr int Contracts = 10000;
int runs() {
  const int n = qEnvironmentVariableIntValue("LOAN_BENCH_RUNS");
  return n > 0 ? n : 3;
}

// Answers every question the way that declines (Cancel, No, Ok), except
// while a screen is being closed, when Yes lets it go.
class DecliningPrompter : public common::Prompter {
public:
  common::Answer ask(const common::Message& m) override {
    if (closing)
      return m.buttons == common::Buttons::Ok ? common::Answer::Ok : common::Answer::Yes;
    switch (m.buttons) {
    case common::Buttons::Ok:
      return common::Answer::Ok;
    case common::Buttons::YesNo:
      return common::Answer::No;
    case common::Buttons::OkCancel:
    case common::Buttons::YesNoCancel:
      return common::Answer::Cancel;
    }
    return common::Answer::Cancel;
  }
  bool closing = false;
};

// Members with a national ID and a name each; member i holds contract i.
void generateMembers(data::Database& db, int members) {
  data::Transaction t(db);
  Appender cus(db, "loan_cus", {"rid", "pv_code", "farmer", "firstname", "lastname", "name", "mdate"});
  for (int i = 0; i < members; ++i) {
    const QString first = QStringLiteral("สมชาย%1").arg(i);
    const QString last = QStringLiteral("ใจดี%1").arg(i % 997);
    cus(Row{QStringLiteral("5501%1").arg(i, 7, 10, QLatin1Char('0')), tx("5501"),
            QStringLiteral("3%1").arg(qint64(550100000000) + i, 12, 10, QLatin1Char('0')), first, last,
            first + QLatin1Char(' ') + last, QDate(2004, 1, 1).addDays(i % 300)});
  }
  cus.commit();
  t.commit();
}

struct Office {
  support::TempInstallation installation;
  std::unique_ptr<data::Database> db;
  common::Session session;
  DecliningPrompter prompter;
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  support::ScriptedFileChooser files;
  int contracts = Contracts;
  double generationSeconds = 0;

  Office() {
    if (const int n = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS"); n > 0)
      contracts = std::min(n, Contracts);
    // LOAN_TEST_ENGINE=postgres with LOAN_TEST_PG: the office on that server.
    bench::copyShippedFiles(QStringLiteral(LOAN_SOURCE_ROOT), installation.root());
    data::ConnectionSettings settings = support::freshDatabase(installation);
    const QString kept = qEnvironmentVariable("LOAN_BENCH_OFFICE");
    const bool reused = settings.engine == data::Engine::Sqlite && !kept.isEmpty() && QFileInfo::exists(kept);
    if (settings.engine == data::Engine::Sqlite && !kept.isEmpty())
      settings.sqliteFile = kept;
    db = data::openOfficeDatabase(settings);
    session.role = common::Role::Administrator;
    session.pcUserID = QStringLiteral("boss");
    if (reused) {
      data::loadOfficeValues(*db, session);
      return;
    }
    app::UserStore(*db).createUser(QStringLiteral("boss"), QStringLiteral("สมศรี ผู้ดูแล"),
                                   QStringLiteral("admin-pass1"), common::Role::Administrator);
    codes::loadInstallationData(*db, QDir(installation.root()).filePath(QStringLiteral("data")));
    data::Record p(data::tableSchema(QStringLiteral("profile")));
    p.setValue(QStringLiteral("gcode"), QStringLiteral("5501"));
    p.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานจังหวัดน่าน"));
    p.setValue(QStringLiteral("tcompany"), QStringLiteral("สำนักงานจังหวัดน่าน"));
    p.setValue(QStringLiteral("tprovince"), QStringLiteral("น่าน"));
    p.setValue(QStringLiteral("pcode"), QStringLiteral("55"));
    p.setValue(QStringLiteral("ref_year"), QStringLiteral("2570"));
    p.setValue(QStringLiteral("sh_year"), QStringLiteral("2570"));
    data::writeProfile(*db, p);
    data::loadOfficeValues(*db, session);
    QElapsedTimer timer;
    timer.start();
    bench::cards::generateOffice(*db, contracts);
    generateMembers(*db, contracts);
    if (db->engine() == data::Engine::Postgres)
      db->exec(QStringLiteral("ANALYZE"));
    generationSeconds = double(timer.nsecsElapsed()) / 1e9;
  }

  ui::ScreenContext context() { return {*db, session, prompter, &printer, &rows, &files, installation.root()}; }
};

struct Shell {
  Office office;
  app::ScreenRegistry registry = app::programScreens();
  app::MainWindow window{registry, office.context()};
  Shell() {
    window.resize(1366, 768);
    window.show();
  }
};

std::unique_ptr<Shell> theShell; // made in main(), gone before the application

Shell& shell() { return *theShell; }

void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* holder(QWidget* screen) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
    return frame;
  return screen;
}

std::map<QString, std::vector<double>> timings; // ms, by screen

// One open of a screen to its first paint, in seconds; closes it after.
double openOnce(const QString& name) {
  Shell& s = shell();
  QElapsedTimer timer;
  double waited = -1;
  // A screen that waits in a window of its own at open: its first paint
  // ends the measurement, then the window is dismissed.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      benchmark::DoNotOptimize(dialog->grab());
      waited = double(timer.nsecsElapsed()) / 1e9;
      dialog->reject();
    }
  });
  timer.start();
  QWidget* screen = s.window.openScreen(name);
  double seconds = waited;
  if (screen) {
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(holder(screen)->grab());
    seconds = double(timer.nsecsElapsed()) / 1e9;
    s.office.prompter.closing = true;
    holder(screen)->close();
    s.office.prompter.closing = false;
  } else if (seconds < 0) {
    seconds = double(timer.nsecsElapsed()) / 1e9;
  }
  settle();
  return seconds;
}

void openScreen(benchmark::State& state, const QString& name) {
  for (auto _ : state) {
    const double seconds = openOnce(name);
    state.SetIterationTime(seconds);
    timings[name].push_back(seconds * 1000);
    if (qEnvironmentVariableIsSet("LOAN_BENCH_EACH"))
      std::fprintf(stderr, "open %s %.1f ms\n", qPrintable(name), seconds * 1000);
  }
}

// Opens a screen (untimed), then times the clerk entering one of its
// controls to the first paint of the list that fills on entering it.
void enterControl(benchmark::State& state, const QString& screenName, const QString& controlName) {
  Shell& s = shell();
  for (auto _ : state) {
    QWidget* screen = s.window.openScreen(screenName);
    settle();
    auto* control = screen ? screen->findChild<QWidget*>(controlName) : nullptr;
    if (!control) {
      state.SkipWithError("no such control");
      break;
    }
    QElapsedTimer timer;
    timer.start();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(control, &in);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(holder(screen)->grab());
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    timings[screenName + QLatin1Char('/') + controlName].push_back(seconds * 1000);
    s.office.prompter.closing = true;
    holder(screen)->close();
    s.office.prompter.closing = false;
    settle();
  }
}

void printTable(const Office& office) {
  if (office.generationSeconds > 0)
    std::printf("\nOffice: %d contracts, %d members (generated in %.1f s)\n", office.contracts, office.contracts,
                office.generationSeconds);
  else
    std::printf("\nOffice: kept from an earlier run (%s)\n", qPrintable(qEnvironmentVariable("LOAN_BENCH_OFFICE")));
  std::printf("%-22s %10s %10s\n", "screen", "min ms", "median ms");
  int slow = 0;
  for (const app::ScreenEntry& e : shell().registry.entries()) {
    auto it = timings.find(e.name);
    if (it == timings.end() || it->second.empty())
      continue;
    std::vector<double> t = it->second;
    std::sort(t.begin(), t.end());
    const double median = t[t.size() / 2];
    if (median >= 100)
      ++slow;
    std::printf("%-22s %10.1f %10.1f%s\n", qPrintable(e.name), t.front(), median, median >= 100 ? "  *" : "");
  }
  for (const auto& [name, times] : timings) {
    if (!name.contains(QLatin1Char('/')))
      continue;
    std::vector<double> t = times;
    std::sort(t.begin(), t.end());
    std::printf("enter %-28s %10.1f %10.1f\n", qPrintable(name), t.front(), t[t.size() / 2]);
  }
  std::printf("%d screens at 100 ms or more (median)\n", slow);
}

// Each measurement: one timed run, runs() times, reported with its min.
void timed(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(runs())
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  theShell = std::make_unique<Shell>();
  const Shell& s = shell();
  for (const app::ScreenEntry& e : s.registry.entries()) {
    if (e.runsWithoutWindow || e.name == QLatin1String("exit"))
      continue;
    timed(benchmark::RegisterBenchmark(qPrintable(QStringLiteral("open/") + e.name),
                                       [name = e.name](benchmark::State& st) { openScreen(st, name); }));
  }
  // The member list the contract-entry screen fills on entering the ID box,
  // and the sub-district pickers of the member register and the request
  // details.
  for (const auto& [screen, control] : {std::pair{"f_loan_rec_ad", "txtFarmer"}, std::pair{"frm_loan_cus", "cboTbone"},
                                        std::pair{"f_loan_req_j", "cbotbone"}}) {
    const QString name = QString::fromLatin1(screen), field = QString::fromLatin1(control);
    timed(benchmark::RegisterBenchmark(qPrintable(QStringLiteral("enter/%1/%2").arg(name, field)),
                                       [name, field](benchmark::State& st) { enterControl(st, name, field); }));
  }
  benchmark::RunSpecifiedBenchmarks();
  printTable(s.office);
  theShell.reset();
  benchmark::Shutdown();
  return 0;
}
