// The calendar browser over 250,000 calendar rows on SQLite (5,000
// contracts, each with 50 rows, one in five of them court cases), with a
// rate change for every tenth contract in the second grid.
//
// Measured: the first screen (the browser opened and its window drawn) and
// a filter on it (the court-case filter pressed and the grid drawn again).
//
// It leaves out the shipped address list, code tables and layouts: the
// browser reads only the calendar and contract rows generated here.

#include "bench_appender.h"
#include "common/prompter.h"
#include "common/session.h"
#include "data/migrate.h"
#include "inspection/screens/inspection_screens.h"
#include "ui/browser/browser_screen.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using bench::Appender;
using common::Decimal;

namespace {

constexpr int Contracts = 5000;
constexpr int RowsEach = 50;

class SilentPrompter : public common::Prompter {
public:
  common::Answer ask(const common::Message&) override { return common::Answer::Ok; }
};

struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  common::Session session;
  SilentPrompter prompter;
  std::unique_ptr<ui::ScreenContext> context;

  Office() {
    data::ConnectionSettings settings;
    settings.engine = data::Engine::Sqlite;
    settings.sqliteFile = dir.filePath(QStringLiteral("loan.db"));
    db = data::Database::open(settings);
    data::ensureSchema(*db);
    const QStringList fields{"rid", "mindex", "mindex1", "rentno", "projcode", "projname", "stu", "duedate", "payrec", "rate"};
    {
      Appender duc(*db, "loan_duc", fields);
      for (int c = 0; c < Contracts; ++c)
        addContract(duc, c);
      duc.commit();
    }
    Appender cnd(*db, "loan_cnd", {"rid", "mindex", "rentno", "types", "rate"});
    for (int c = 0; c < Contracts; c += 10)
      cnd({QStringLiteral("C%1").arg(c), mindexOf(c), rentnoOf(c), QStringLiteral("5"), Decimal::fromUnits(100, 2)});
    cnd.commit();
    context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{*db, session, prompter, nullptr, nullptr, nullptr,
                                                                    dir.path(), nullptr});
  }

  static QString mindexOf(int c) { return QStringLiteral("M%1").arg(c, 8, 10, QLatin1Char('0')); }
  static QString rentnoOf(int c) {
    return (c % 5 == 0 ? QStringLiteral("ปน.ศาล%1/45") : QStringLiteral("%1/2545")).arg(c, 5, 10, QLatin1Char('0'));
  }

  static void addContract(Appender& duc, int c) {
    const QString mindex = mindexOf(c);
    const QString rentno = rentnoOf(c);
    for (int i = 0; i < RowsEach; ++i) {
      const QDate due = QDate(1995, 9, 30).addMonths(6 * i);
      duc({QStringLiteral("R%1").arg(c), mindex, mindex + due.toString(QStringLiteral("yyyyMMdd")), rentno,
           QStringLiteral("P%1").arg(c % 40), QStringLiteral("โครงการที่ %1").arg(c % 40),
           QString(i % 3 == 0 ? QStringLiteral("8") : QStringLiteral("7")), due, Decimal::fromUnits(1250000, 2),
           Decimal::fromUnits(300, 2)});
    }
  }
};

Office& office() {
  static Office o;
  return o;
}

std::unique_ptr<ui::browser::BrowserScreen> openCalendar() {
  auto s = std::make_unique<ui::browser::BrowserScreen>(*office().context,
                                                         inspection::inspectionSpec(QStringLiteral("ft_loan_duc")));
  s->resize(1366, 768);
  return s;
}

void BM_CalendarFirstScreen(benchmark::State& state) {
  office();
  for (auto _ : state) {
    auto s = openCalendar();
    benchmark::DoNotOptimize(s->grab());
  }
}
BENCHMARK(BM_CalendarFirstScreen)->Unit(benchmark::kMillisecond);

void BM_CalendarCourtFilter(benchmark::State& state) {
  auto s = openCalendar();
  s->grab();
  bool court = false;
  for (auto _ : state) {
    // Alternately the court-case filter and the calendar order without a filter.
    s->press(court ? QStringLiteral("Command3") : QStringLiteral("Command5"));
    court = !court;
    benchmark::DoNotOptimize(s->grab());
  }
}
BENCHMARK(BM_CalendarCourtFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
