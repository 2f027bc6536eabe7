// The debtor statement's project print over the card benchmarks' generated
// office (306 events a contract, about as many card rows) of 5,000
// contracts in one project, on SQLite, printed with the layout rep_detail24
// to a PDF file; LOAN_BENCH_CONTRACTS sets another number of contracts.
//
// Measured, each print on its own: the print streamed (the cards read a
// contract at a time while the pages are painted) and the print of the whole
// card held as one list (the project run kept as the session's card, its
// statement rows, then the pages), with the peak resident memory of the
// print alone (VmHWM from /proc/self/status, reset before the print, less
// the resident memory then: the counters peak_MiB and resident_before_MiB),
// the time, the card rows printed, the pages (as the progress told them)
// and the PDF's size.
//
// projectPreview/streamed: the same print previewed, a far page painted on
// demand (see there).
//
// Each measurement is one print; --benchmark_repetitions=3 gives the min and
// median of three. The process's own peak is reported as well
// (process_peak_MiB). The two
// prints are best run in separate processes on an office generated before
// (LOAN_BENCH_OFFICE, --benchmark_filter=projectPrint/streamed,
// .../wholeList): memory the whole-list print gave back may stay resident
// and count in the next.
//
// longCell/…: one row whose remarks cell holds 100,000 Thai letters
// without a space, between two short rows, printed to a PDF as a fixed
// item wrapping, a fixed item on one line and a growing band; shortCell
// prints the same three rows with a short text, for comparison: the long
// cell is laid out only as far as its item shows it, so it takes about as
// long.
//
// It leaves out the shipped address list, code tables and layouts: the print
// reads only the generated contracts' cards and the shipped layout
// rep_detail24, from the source tree.

#include "card_office.h"
#include "data/migrate.h"
#include "ledger/card_run.h"
#include "ledger/screens/card_prints.h"
#include "ledger/statement_queries.h"
#include "ledger/status_profiles.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "ui/report/report_preview.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace bench::cards;

namespace {

constexpr int DefaultContracts = 5000;
const QString Project = QStringLiteral("P0001");

// A line of /proc/self/status in KiB ("VmHWM", "VmRSS"); 0 if absent.
long statusKiB(const char* name) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  const QByteArray prefix = QByteArray(name) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(prefix))
      return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Sets the high-water mark back to the resident memory now.
void resetPeak() {
  QFile refs(QStringLiteral("/proc/self/clear_refs"));
  if (!refs.open(QIODevice::WriteOnly) || refs.write("5") != 1)
    fprintf(stderr, "cannot reset VmHWM: the peak includes the office's generation\n");
}

// The office database: generated in a temporary folder, or, where
// LOAN_BENCH_OFFICE names a file, read from it (generated into it first
// when it does not exist), so that a print's process holds nothing of the
// generation.
struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  int contracts = 0;

  Office() {
    data::ConnectionSettings s;
    s.engine = data::Engine::Sqlite;
    s.sqliteFile = qEnvironmentVariable("LOAN_BENCH_OFFICE", QDir(dir.path()).filePath(QStringLiteral("loan.db")));
    const bool exists = QFileInfo::exists(s.sqliteFile);
    db = data::openOfficeDatabase(s);
    if (exists) {
      contracts = int(data::query(*db, QStringLiteral("SELECT count(*) FROM loan_rec")).rows.value(0).value(0).toLongLong());
      return;
    }
    contracts = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS");
    if (contracts <= 0)
      contracts = DefaultContracts;
    generateOffice(*db, contracts);
  }
};

std::unique_ptr<Office> generated;

Office& office() {
  if (!generated)
    generated = std::make_unique<Office>();
  return *generated;
}

// Counts the rows of the last reading of the rows it passes on.
class CountedRows : public platform::ReportRows {
public:
  explicit CountedRows(std::shared_ptr<const platform::ReportRows> rows) : m_rows(std::move(rows)) {}
  void read(const Take& take) const override {
    m_count = 0;
    m_rows->read([&](const data::ResultTable& part) {
      m_count += part.rows.size();
      take(part);
    });
  }
  [[nodiscard]] qint64 count() const { return m_count; }

private:
  std::shared_ptr<const platform::ReportRows> m_rows;
  mutable qint64 m_count = 0;
};

void projectPrint(benchmark::State& state, bool streamed) {
  Office& o = office();
  const QString layoutFile = QDir(QStringLiteral(LOAN_SOURCE_ROOT)).filePath(QStringLiteral("report_loan/rep_detail24.json"));
  const platform::ReportLayout layout = platform::loadReportLayout(layoutFile);
  for (auto _ : state) {
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("cards.pdf"));
    const long before = statusKiB("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    platform::ReportData data;
    data.header.columns = QStringList{QStringLiteral("tcompany"), QStringLiteral("tprovince"), QStringLiteral("gcode")};
    data.header.rows << QVariantList{QStringLiteral("สำนักงานทดสอบความเร็ว"), QStringLiteral("ทดสอบ"), QStringLiteral("1234")};
    data.values = {{QStringLiteral("rdate"), AsOf}, {QStringLiteral("x_date"), AsOf}};
    // The pages are told as they go, as the status line's bar shows them.
    common::ProgressReport told;
    data.progress = common::Progress([&told](const common::ProgressReport& r) { told = r; });
    qint64 rows = 0;
    if (streamed) {
      const auto counted = std::make_shared<CountedRows>(
          std::make_shared<ledger::ProjectCardRows>(*o.db, ledger::documentProjectCardProfile(), Project, AsOf));
      data.source = counted;
      platform::writeReportPdf(layout, data, QFileInfo(layoutFile).absolutePath(), pdf, AsOf);
      rows = counted->count();
    } else {
      ledger::CardEngine engine(*o.db, ledger::documentProjectCardProfile());
      if (!engine.runProject(Project, AsOf).ok())
        state.SkipWithError("project run refused");
      data.rows = ledger::statementRows(*o.db, engine.card());
      rows = data.rows.rows.size();
      platform::writeReportPdf(layout, data, QFileInfo(layoutFile).absolutePath(), pdf, AsOf);
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const long peak = statusKiB("VmHWM");
    // LOAN_BENCH_PDF keeps a copy of the file printed, to look at.
    if (const QString keep = qEnvironmentVariable("LOAN_BENCH_PDF"); !keep.isEmpty()) {
      QFile::remove(keep);
      QFile::copy(pdf, keep);
    }
    state.counters["contracts"] = o.contracts;
    state.counters["card_rows"] = double(rows);
    state.counters["pages"] = double(told.pages);
    if (told.pages != told.pageCount)
      state.SkipWithError("the pages told are not the pages printed");
    state.counters["seconds"] = seconds;
    state.counters["pdf_MiB"] = double(QFileInfo(pdf).size()) / (1 << 20);
    state.counters["resident_before_MiB"] = double(before) / 1024;
    state.counters["peak_MiB"] = double(peak - before) / 1024;
    state.counters["process_peak_MiB"] = double(peak) / 1024;
  }
}

// The preview of the streamed print as a clerk looks through it: the pages
// counted (the renderer made), then the first page, the last and the middle
// one painted as the preview paints them, holding a few pages at most: the
// time to count, the time to each page, the pages held and the peak
// resident memory of it all.
void projectPreview(benchmark::State& state) {
  Office& o = office();
  const QString layoutFile = QDir(QStringLiteral(LOAN_SOURCE_ROOT)).filePath(QStringLiteral("report_loan/rep_detail24.json"));
  const platform::ReportLayout layout = platform::loadReportLayout(layoutFile);
  for (auto _ : state) {
    const long before = statusKiB("VmRSS");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    platform::ReportData data;
    data.values = {{QStringLiteral("rdate"), AsOf}, {QStringLiteral("x_date"), AsOf}};
    data.source = std::make_shared<ledger::ProjectCardRows>(*o.db, ledger::documentProjectCardProfile(), Project, AsOf);
    const platform::ReportRenderer renderer(layout, data, QFileInfo(layoutFile).absolutePath());
    state.counters["seconds_count"] = double(timer.nsecsElapsed()) / 1e9;
    ui::PreviewPages pages(renderer, 96);
    for (const auto& [name, page] : {std::pair{"first", 0}, std::pair{"last", renderer.pageCount() - 1},
                                     std::pair{"middle", renderer.pageCount() / 2}}) {
      timer.restart();
      if (pages.page(page).isNull())
        state.SkipWithError("a page was not painted");
      state.counters[std::string("seconds_") + name] = double(timer.nsecsElapsed()) / 1e9;
    }
    const long peak = statusKiB("VmHWM");
    state.counters["pages"] = renderer.pageCount();
    state.counters["held"] = pages.held();
    state.counters["peak_MiB"] = double(peak - before) / 1024;
    state.counters["process_peak_MiB"] = double(peak) / 1024;
  }
}

// A number a pragma of the session's connection gives.
qint64 pragma(data::Database& db, const QString& name) {
  return data::query(db, QStringLiteral("PRAGMA %1").arg(name)).rows.value(0).value(0).toLongLong();
}

// The project run with its cards stored in the session's card table, as
// the office-wide runs that join the card in SQL make it, then a run of one
// contract stored after it: the resident memory and the size of SQLite's
// temporary database (pages in use and free) before, after the project run
// and after the next run.
void storedProjectRun(benchmark::State& state) {
  Office& o = office();
  data::Database& db = *o.db;
  for (auto _ : state) {
    const long before = statusKiB("VmRSS");
    const qint64 pageKiB = pragma(db, QStringLiteral("temp.page_size")) / 1024;
    const qint64 tempBefore = pragma(db, QStringLiteral("temp.page_count")) * pageKiB;
    ledger::CardEngine engine(db, ledger::documentProjectCardProfile());
    if (!engine.storeProject(Project, AsOf).ok())
      state.SkipWithError("project run refused");
    const long afterProject = statusKiB("VmRSS");
    const qint64 tempAfterProject = pragma(db, QStringLiteral("temp.page_count")) * pageKiB;
    const qint64 stored = pragma(db, QStringLiteral("temp.page_count")) - pragma(db, QStringLiteral("temp.freelist_count"));
    if (!engine.run(key(0), AsOf).ok())
      state.SkipWithError("contract run refused");
    engine.storeCard();
    const long afterNext = statusKiB("VmRSS");
    state.counters["rss_before_MiB"] = double(before) / 1024;
    state.counters["rss_after_project_MiB"] = double(afterProject) / 1024;
    state.counters["rss_after_next_MiB"] = double(afterNext) / 1024;
    state.counters["temp_before_MiB"] = double(tempBefore) / 1024;
    state.counters["temp_after_project_MiB"] = double(tempAfterProject) / 1024;
    state.counters["temp_in_use_after_project_MiB"] = double(stored * pageKiB) / 1024;
    state.counters["temp_after_next_MiB"] = double(pragma(db, QStringLiteral("temp.page_count")) * pageKiB) / 1024;
  }
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

} // namespace

// A cell's remarks as a pasted text may hold them: words, and letters that make none.
QString longThaiText() {
  const QString word = QStringLiteral("สวัสดีครับ");
  const QString letters = QStringLiteral("กขคงจฉชซญดตถทธนบปผพฟมยรลวสหอะาิีึืุูเแโใไ่้๊๋ั");
  QString text;
  for (quint32 n = 1; text.size() < 100000; n = n * 1103515245 + 12345)
    text += (n >> 16) % 4 ? word : QString(letters.at(int((n >> 8) % letters.size())));
  return text;
}

void cellPrint(benchmark::State& state, const QString& remarks, bool wrap, bool grow) {
  platform::ReportLayout layout;
  layout.font.family = QStringLiteral("Sawasdee");
  layout.font.size = 10;
  const auto field = [](const QString& name, double x, double width) {
    platform::ReportItem item;
    item.kind = platform::ReportItemKind::Field;
    item.field = name;
    item.x = x;
    item.width = width;
    item.height = 7;
    return item;
  };
  platform::ReportItem cell = field(QStringLiteral("remarks"), 0, 150);
  cell.wrap = wrap;
  cell.alignment = Qt::AlignLeft | Qt::AlignTop;
  cell.height = 12;
  layout.detail.height = 14;
  layout.detail.items = {field(QStringLiteral("n"), 160, 20), cell};
  layout.detail.grow = grow;
  platform::ReportData data;
  data.rows.columns = {QStringLiteral("n"), QStringLiteral("remarks")};
  data.rows.rows = {{QStringLiteral("ก่อน"), QStringLiteral("สั้น")}, {QStringLiteral("ยาว"), remarks},
                    {QStringLiteral("หลัง"), QStringLiteral("สั้น")}};
  for (auto _ : state) {
    QTemporaryDir out;
    platform::writeReportPdf(layout, data, out.path(), QDir(out.path()).filePath(QStringLiteral("cell.pdf")));
  }
}

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (const bool streamed : {true, false})
    benchmark::RegisterBenchmark(streamed ? "projectPrint/streamed" : "projectPrint/wholeList",
                                 [streamed](benchmark::State& s) { projectPrint(s, streamed); })
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1)
        ->ComputeStatistics("min", minimum);
  benchmark::RegisterBenchmark("projectPreview/streamed", projectPreview)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(1)
      ->ComputeStatistics("min", minimum);
  benchmark::RegisterBenchmark("storedProjectRun", storedProjectRun)
      ->Unit(benchmark::kSecond)
      ->UseRealTime()
      ->Iterations(1)
      ->ComputeStatistics("min", minimum);
  const QString longText = longThaiText();
  const struct {
    const char* name;
    bool wrap;
    bool grow;
  } cells[] = {{"fixedWrapping", true, false}, {"fixedOneLine", false, false}, {"growingBand", true, true}};
  for (const auto& c : cells) {
    for (const bool isLong : {true, false})
      benchmark::RegisterBenchmark((QString::fromLatin1(isLong ? "longCell/" : "shortCell/") + QLatin1String(c.name)).toStdString().c_str(),
                                   [&longText, c, isLong](benchmark::State& s) {
                                     cellPrint(s, isLong ? longText : QStringLiteral("สั้น"), c.wrap, c.grow);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  if (generated)
    fprintf(stderr, "office of %d contracts\n", generated->contracts);
  // The office's connection closes while Qt SQL's registry of it still exists.
  generated.reset();
  benchmark::Shutdown();
  return 0;
}
