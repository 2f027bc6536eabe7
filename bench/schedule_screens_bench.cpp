// The five restructured-schedule screens, the four condition entry and edit
// screens and the three receipt screens that list receipts, opened on a
// generated office on SQLite: 10,000 contracts, each with 3 conditions (and
// their twins), a current and a contractual schedule of 20 rows,
// a calculation calendar of 260 rows (2.6 M in all) and 40 receipts.
// LOAN_BENCH_CONTRACTS makes the office smaller for a quick look;
// LOAN_BENCH_OFFICE keeps it in a file for the next run. The installation
// is the shipped one: its address list, code tables and layouts
// (shipped_installation.h).
//
// Measured: each screen opened and its window drawn (to the first paint),
// and on the schedule screens a condition picked from the conditions grid
// (its contract's rows read and drawn).

#include "bench_appender.h"
#include "codes/installation_data.h"
#include "shipped_installation.h"
#include "common/prompter.h"
#include "common/session.h"
#include "conditions/screens/condition_edit_screen.h"
#include "conditions/screens/condition_entry_screen.h"
#include "conditions/screens/schedule_condition_screen.h"
#include "data/migrate.h"
#include "receipts/screens/invoice_receipt_screen.h"
#include "receipts/screens/receipt_edit_screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

using bench::Appender;
using bench::Row;
using common::Decimal;

namespace {

constexpr int DefaultContracts = 10000;
constexpr int CalendarRows = 260; // 240 instalments and 20 fiscal-year ends
constexpr int ScheduleRows = 20;
constexpr int Receipts = 40;

// Answers Ok at once, whatever buttons the message offers, so a question asked while a screen
// opens cannot hold up an unattended run.
class SilentPrompter : public common::Prompter {
public:
  common::Answer ask(const common::Message&) override { return common::Answer::Ok; }
};

QString tx(const char* text) { return QString::fromUtf8(text); }
Decimal money(qint64 satang) { return Decimal::fromUnits(satang, 2); }
// Joins two row pieces in order. The result must match the column order of the table's Appender,
// which is joined the same way from common and the table's own fields.
Row operator+(Row a, const Row& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The members are destroyed in reverse order, so the database goes before dir deletes the folder
// its file may lie in; keep dir declared first.
struct Office {
  QTemporaryDir dir;
  std::unique_ptr<data::Database> db;
  common::Session session;
  SilentPrompter prompter;
  std::unique_ptr<ui::ScreenContext> context;
  int contracts = DefaultContracts;

  Office() {
    // An unset or non-numeric variable reads as 0, and like a negative number it leaves the
    // default standing. The count matters only to generate(), so it does not change the size of a
    // reused office.
    if (const int n = qEnvironmentVariableIntValue("LOAN_BENCH_CONTRACTS"); n > 0)
      contracts = n;
    // LOAN_BENCH_OFFICE names a database file kept between runs: generated when missing, reused when present.
    const QString kept = qEnvironmentVariable("LOAN_BENCH_OFFICE");
    data::ConnectionSettings settings;
    settings.engine = data::Engine::Sqlite;
    settings.sqliteFile = kept.isEmpty() ? dir.filePath(QStringLiteral("loan.db")) : kept;
    // This has to be settled before the database is opened: opening SQLite can create a missing
    // file, and a new, empty office would then pass for a kept one.
    const bool reused = !kept.isEmpty() && QFileInfo::exists(kept);
    // A reused office needs the copy too, since the screens' context is given this folder as well.
    bench::copyShippedFiles(QStringLiteral(LOAN_SOURCE_ROOT), dir.path());
    db = data::openOfficeDatabase(settings);
    if (!reused) {
      QElapsedTimer timer;
      timer.start();
      codes::loadInstallationData(*db, QDir(dir.path()).filePath(QStringLiteral("data")));
      generate();
      std::fprintf(stderr, "office of %d contracts generated in %.1f s\n", contracts, double(timer.elapsed()) / 1000);
    }
    session.pcUserID = QStringLiteral("bench");
    session.PcName = QStringLiteral("bench");
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, nullptr, nullptr, nullptr, dir.path(), nullptr});
  }

  // Contract 42 gives "1234P000100042/2547", 19 characters. generate() cuts it by position: mid(9)
  // is the contract number "00042/2547" and right(15) the row id "P000100042/2547", so a change of
  // the prefix's length shifts both.
  static QString key(int i) { return QStringLiteral("1234P0001%1/2547").arg(i, 5, 10, QLatin1Char('0')); }

  // Writes the whole office in one transaction. The inner block ends the appenders' lives before
  // the transaction commits.
  void generate() {
    data::Transaction t(*db);
    {
      Appender profile(*db, "profile", {"gcode", "mcompany", "tcompany", "tprovince", "sh_year"});
      profile({tx("1234"), tx("สำนักงานทดสอบ"), tx("สำนักงานทดสอบ"), tx("ทดสอบ"), tx("47")});
      profile.commit();
      // These five columns lead every contract table below, and the row piece c fills them in this
      // same order.
      const QStringList common{"mindex", "projcode", "projname", "rentno", "pv_code"};
      Appender rec(*db, "loan_rec", common + QStringList{"rid", "prentno", "firstname", "farmer", "rentdate", "loandate",
                                                         "principle", "rate", "rate_c"});
      const QStringList conditionFields =
          common + QStringList{"rid", "mdate", "prentno", "cmdno", "startdate", "types", "rate", "item", "cmd_item"};
      Appender cnd(*db, "loan_cnd", conditionFields);
      Appender cnn(*db, "loan_cnn", conditionFields);
      const QStringList scheduleFields = common + QStringList{"rid", "rid_it", "item", "duedate", "payrec", "rate"};
      Appender dus(*db, "loan_dus", scheduleFields);
      Appender due(*db, "loan_due", scheduleFields);
      Appender duc(*db, "loan_duc", common + QStringList{"rid", "item", "stu", "rcpno", "duedate", "payrec", "rate"});
      Appender rcp(*db, "loan_rcp", common + QStringList{"rid", "mdate", "rcpno", "date", "pay", "int", "item"});
      int receiptNo = 0, conditionNo = 0;
      for (int i = 0; i < contracts; ++i) {
        const QString k = key(i);
        const QString rentno = k.mid(9);
        const Row c{k, tx("P0001"), tx("โครงการทดสอบความเร็ว"), rentno, tx("1234")};
        // Start dates spread over 300 days, from 1 January to 26 October 2004, and repeat from
        // contract 300 on.
        const QDate start = QDate(2004, 1, 1).addDays(i % 300);
        // In satang: from 50,000.00 for contract 0 up to 168,518.72 for contract 96, then round
        // again. The uneven step gives amounts that do not divide evenly.
        const qint64 principal = 5000000 + qint64(i % 97) * 123457;
        rec(c + Row{k.right(15), tx("1234") + rentno, tx("สมชาย"), tx("3100100123456"), start, start, money(principal),
                    money(500), money(1200)});
        for (int n = 1; n <= 3; ++n) {
          // conditionNo runs on across contracts, so the ids stay unique: contract 0 has 00001 to
          // 00003, contract 1 has 00004 to 00006. The one row goes into both tables, so the twins
          // share their id.
          const Row condition = c + Row{QStringLiteral("12344901/%1").arg(++conditionNo, 5, 10, QLatin1Char('0')),
                                        start.addYears(n), tx("1234") + rentno, QStringLiteral("คส.%1").arg(n),
                                        start.addYears(n), tx("2"), money(300), qint64(n), qint64(n)};
          cnd(condition);
          cnn(condition);
        }
        // Both schedules get identical rows; rid_it is the contract's row id with the two-digit
        // instalment number appended. The division drops the remainder: 51,234.57 in 20 parts is
        // 2,561.72 each, 17 satang short in total.
        for (Appender* schedule : {&dus, &due})
          for (int n = 1; n <= ScheduleRows; ++n)
            (*schedule)(c + Row{k.right(15), k.right(15) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')),
                                qint64(n), start.addYears(n), money(principal / ScheduleRows), money(500)});
        for (int n = 1; n <= CalendarRows; ++n) {
          // Rows 13, 26 and so on to 260 are the 20 year ends and carry no amount; the other 240
          // share the principal. Rows are one month apart with the year ends counted in, so the
          // calendar runs 260 months.
          const bool yearEnd = n % 13 == 0;
          duc(c + Row{k.right(15), qint64(n), yearEnd ? tx("8") : tx("7"),
                      yearEnd ? tx("งวดตามบัญชี") : tx("งวดชำระเงิน"), start.addMonths(n),
                      money(yearEnd ? 0 : principal / 240), money(500)});
        }
        for (int n = 1; n <= Receipts; ++n) {
          ++receiptNo;
          const QDate on = start.addMonths(6 * n);
          // The id carries into its two-digit part after 99999: receipt 99998 ends in 00/99999 and
          // receipt 99999 in 01/00001. The 400,000 receipts of a full office reach 04/00005, all
          // distinct.
          rcp(c + Row{QStringLiteral("123404%1/%2")
                          .arg(receiptNo / 99999 % 100, 2, 10, QLatin1Char('0'))
                          .arg(receiptNo % 99999 + 1, 5, 10, QLatin1Char('0')),
                      on, QStringLiteral("2548/%1").arg(receiptNo, 7, 10, QLatin1Char('0')), on,
                      money(principal / 40), money(20000), qint64(n)});
        }
      }
      rcp.commit();
      duc.commit();
      due.commit();
      dus.commit();
      cnn.commit();
      cnd.commit();
      rec.commit();
    }
    t.commit();
  }
};

// Built on the first call and shared by all benchmarks of the run, so no benchmark may count on
// being the first to touch it.
Office& office() {
  static Office o;
  return o;
}

using Opener = std::function<std::unique_ptr<QWidget>()>;

void openAndDraw(benchmark::State& state, const Opener& open) {
  // Called ahead of the loop so that generating the office is not timed. Destroying the screen, at
  // the end of each pass, is.
  office();
  for (auto _ : state) {
    std::unique_ptr<QWidget> screen = open();
    screen->resize(1366, 768);
    benchmark::DoNotOptimize(screen->grab());
  }
}

// The opener keeps a reference to v and runs after registerAll() has returned, so the variant must
// live until the benchmarks are done.
Opener scheduleScreen(const conditions::ScheduleVariant& v) {
  return [&v] { return std::make_unique<conditions::ScheduleConditionScreen>(*office().context, v); };
}

// A condition of the middle contract picked from the conditions grid, and the screen drawn again.
void pickCondition(benchmark::State& state, const conditions::ScheduleVariant& v) {
  office();
  conditions::ScheduleConditionScreen screen(*office().context, v);
  screen.resize(1366, 768);
  // Draws once untimed, which leaves the screen's first layout and paint out of the picks.
  screen.grab();
  auto* grid = screen.findChild<QTableWidget*>(QStringLiteral("Grid1"));
  int row = grid->rowCount() / 2;
  for (auto _ : state) {
    // The signal is raised directly, with no mouse event, so only the work connected to it and the
    // redraw are measured.
    emit grid->cellClicked(row, 0);
    benchmark::DoNotOptimize(screen.grab());
    // Alternates between the middle row and the third one after it, so that no pick repeats the
    // one before. With 30,000 rows that is 15000, 15003, 15000. The grid needs at least seven rows
    // for the second to exist.
    row = row == grid->rowCount() / 2 ? row + 3 : grid->rowCount() / 2;
  }
  // The rows left by the last pick, which show whether it really brought up a schedule.
  state.counters["Grid2"] = screen.findChild<QTableWidget*>(QStringLiteral("Grid2"))->rowCount();
  state.counters["Grid3"] = screen.findChild<QTableWidget*>(QStringLiteral("Grid3"))->rowCount();
}

void registerAll() {
  for (const conditions::ScheduleVariant& v : conditions::scheduleVariants()) {
    // One iteration in three repetitions reports every open by itself; the picks below run as
    // three iterations on one screen and report their average.
    benchmark::RegisterBenchmark(("open/" + v.name).toStdString().c_str(),
                                 [&v](benchmark::State& s) { openAndDraw(s, scheduleScreen(v)); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(("pick/" + v.name).toStdString().c_str(),
                                 [&v](benchmark::State& s) { pickCondition(s, v); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  using conditions::ConditionEditScreen;
  using conditions::ConditionEntryScreen;
  // The openers reach for office() only when run, so registering, or a filter that matches
  // nothing, generates no office.
  const struct {
    const char* name;
    Opener open;
  } others[] = {
      {"f_loan_cnd_ad",
       [] { return std::make_unique<ConditionEntryScreen>(*office().context, ConditionEntryScreen::Mode::Conditions); }},
      {"f_loan_cnd_ad1",
       [] { return std::make_unique<ConditionEntryScreen>(*office().context, ConditionEntryScreen::Mode::Deferments); }},
      {"f_loan_cnd_ed",
       [] { return std::make_unique<ConditionEditScreen>(*office().context, ConditionEditScreen::Mode::Edit); }},
      {"f_loan_cnd_ed_sh",
       [] { return std::make_unique<ConditionEditScreen>(*office().context, ConditionEditScreen::Mode::Display); }},
      {"f_loan_rcp_ad01", [] { return std::make_unique<receipts::InvoiceReceiptScreen>(*office().context); }},
      {"f_loan_rcp_ed11", [] { return std::make_unique<receipts::ReceiptEditScreen>(*office().context); }},
      {"f_loan_rcp_ed_sh",
       [] {
         return std::make_unique<receipts::ReceiptEditScreen>(*office().context,
                                                              receipts::ReceiptEditScreen::Mode::Display);
       }},
  };
  // The opener is copied into the lambda because the array is gone by the time the benchmark runs.
  for (const auto& r : others)
    benchmark::RegisterBenchmark((QStringLiteral("open/") + QString::fromLatin1(r.name)).toStdString().c_str(),
                                 [open = r.open](benchmark::State& s) { openAndDraw(s, open); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3);
}

} // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform plugin when constructed; it also
  // overrides a value already set in the environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  // Registration has to precede the run, which knows only the benchmarks registered by then.
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
