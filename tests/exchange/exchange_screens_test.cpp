#include "exchange/maintenance.h"
#include "exchange/screens/backup_screen.h"
#include "exchange/screens/conversion_screen.h"
#include "exchange/screens/old_data_screen.h"
#include "exchange/screens/register_screens.h"
#include "exchange/screens/upload_screen.h"
#include "exchange_fixture.h"
#include "support/clerk.h"
#include "support/doubles.h"
#include "data/statement_hook.h"
#include "data/transaction.h"
#include "ui/status_line.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using common::Answer;

// Each step a progress bar shows as it is painted, in order, once each.
class PaintedSteps : public QObject {
public:
  QStringList steps;
  void record(const QProgressBar* bar) {
    const QString step = bar->text().section(QLatin1Char(' '), 0, 2);
    if (steps.isEmpty() || steps.last() != step)
      steps << step;
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      record(static_cast<QProgressBar*>(watched));
    return false;
  }
};

// What watchWhile() saw of a run.
struct WatchedRun {
  int ticks = 0;         // while the run was held
  QStringList steps;     // painted, in order
};
// A step of the run held on its own thread until the window has done its
// work three times meanwhile (or, should it never, far longer than that
// takes), however slowly a loaded machine runs either thread.
struct Hold {
  std::atomic<bool> holding = false;
  std::atomic<int> ticks = 0; // the window's work done while held
  void hold() {
    holding = true;
    QElapsedTimer held;
    held.start();
    while (ticks < 3 && held.elapsed() < 30000)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    holding = false;
  }
};
// Watches a main window while a run works beside it, from run() until it
// returns: each 5 ms tick of the window's own timer while the run is held
// counts, the first closes the window as the window system does, and each
// step of the status line's bar is recorded as it is painted.
WatchedRun watchWhile(QMainWindow& window, Hold& held, const std::function<void()>& run) {
  WatchedRun seen;
  PaintedSteps painted;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (held.holding && ++held.ticks == 1) {
      if (!qEnvironmentVariableIsEmpty("LOAN_TEST_GRAB"))
        window.grab().save(qEnvironmentVariable("LOAN_TEST_GRAB"));
      window.windowHandle()->close();
    }
    // From its first showing on, the bar is watched as it is painted.
    auto* bar = window.statusBar()->findChild<QProgressBar*>(QStringLiteral("progress"));
    if (bar && bar->isVisible() && painted.steps.isEmpty()) {
      painted.record(bar);
      bar->installEventFilter(&painted);
    }
  });
  watch.start(5);
  run();
  seen.ticks = held.ticks;
  watch.stop();
  seen.steps = painted.steps;
  return seen;
}

} // namespace

class ExchangeScreensTest : public ExchangeFixture {
protected:
  void SetUp() override {
    ExchangeFixture::SetUp();
    session.gcode = QStringLiteral("DEMO");
    session.tprovince = QStringLiteral("จังหวัดตัวอย่าง");
  }
  ui::ScreenContext context() { return {*db, session, prompter, nullptr, &shown, nullptr, root()}; }

  static QPushButton* button(QWidget& screen, const char* name) {
    auto* b = screen.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  static QStringList enabled(QWidget& screen, const QStringList& names) {
    QStringList on;
    for (const QString& n : names)
      if (screen.findChild<QPushButton*>(n)->isEnabled())
        on << n;
    return on;
  }

  common::Session session;
  support::ScriptedPrompter prompter;
  support::ScriptedRowPresenter shown;
};

TEST_F(ExchangeScreensTest, TheUploadRoadEnablesStepAfterStepAndAskesBeforeAppendingAgain) {
  writeSample();
  auto ctx = context();
  exchange::UploadScreen screen(ctx);
  clerk::sitAt(&screen);
  const QStringList all{"Command8", "Command9", "Command11", "Command1", "Command3",
                        "Command4", "Command2",  "Command5",  "Command6"};
  EXPECT_EQ(enabled(screen, all), (QStringList{"Command8", "Command3", "Command2", "Command5", "Command6"}));

  prompter.script(Answer::Yes);
  button(screen, "Command8")->click();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("ต้องการลบข้อมูลเก่าหรือไม่\nจะลบ loan_cnd 0 รายการ")))
      << "the emptying asks first, naming each table";
  EXPECT_EQ(prompter.asked()[0].defaultAnswer, std::optional<Answer>(Answer::No));
  // Each step hands the cursor to the next, up to the opening balances,
  // whose step hands it to nothing: it falls to its twin beside it.
  const auto cursor = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
  EXPECT_EQ(cursor(), QStringLiteral("Command9"));
  button(screen, "Command9")->click();
  EXPECT_EQ(cursor(), QStringLiteral("Command11"));
  button(screen, "Command11")->click();
  EXPECT_EQ(cursor(), QStringLiteral("Command1"));
  button(screen, "Command1")->click();
  EXPECT_EQ(cursor(), QStringLiteral("Command5"));
  EXPECT_EQ(enabled(screen, all), (QStringList{"Command3", "Command2", "Command5", "Command6"}));
  EXPECT_EQ(count("loan_rec"), 10);
  EXPECT_EQ(count("loan_set"), 2);
  EXPECT_EQ(prompter.asked().size(), 1);

  prompter.script(Answer::No);
  button(screen, "Command5")->click();
  EXPECT_EQ(count("loan_set"), 2) << "declined";
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_TRUE(prompter.asked()[1].text.contains(QStringLiteral("loan_set")));
  prompter.script(Answer::Yes);
  button(screen, "Command5")->click();
  EXPECT_EQ(count("loan_set"), 4);

  // The contracts again would repeat their record numbers: refused, nothing added.
  prompter.script({Answer::Yes, Answer::Ok});
  button(screen, "Command6")->click();
  EXPECT_EQ(count("loan_rec"), 10);
  EXPECT_EQ(prompter.asked().last().icon, common::Icon::Stop);
  EXPECT_EQ(enabled(screen, {"Command9", "Command11"}), QStringList{});
}

TEST_F(ExchangeScreensTest, AFailedUploadStepSaysWhyAndKeepsItsButton) {
  writeSample();
  QFile::remove(QDir(uploadFolder()).filePath(QStringLiteral("DEMO/projitms.dbf")));
  store("projects", {{"pj_code", text("00009")}});
  auto ctx = context();
  exchange::UploadScreen screen(ctx);
  prompter.script({Answer::Yes, Answer::Ok});
  button(screen, "Command3")->click();
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("projects 1 รายการ")));
  EXPECT_EQ(prompter.asked()[1].icon, common::Icon::Stop);
  EXPECT_TRUE(prompter.asked()[1].text.contains(QStringLiteral("projitms"))) << prompter.asked()[1].text.toStdString();
  EXPECT_TRUE(button(screen, "Command3")->isEnabled());
  EXPECT_FALSE(button(screen, "Command4")->isEnabled());
  EXPECT_EQ(count("projects"), 1);
}

TEST_F(ExchangeScreensTest, TheConversionScreenConvertsItsOwnOfficeAndEndsTheChainAsDescribed) {
  store("province", {{"pv_code", text("40")}, {"pvscode", text("KKN1")}, {"pv_name", text("ขอนแก่น")}});
  store("loan_rec", {{"rid", text("R1")}, {"rentdate", QDate(2004, 3, 12)}, {"loandate", QDate(2004, 3, 20)},
                     {"projcode", text("00001")}, {"rentno", text("00001/2547")}});
  auto ctx = context();
  exchange::ConversionScreen screen(ctx);
  EXPECT_EQ(screen.office(), QStringLiteral("DEMO"));
  auto* chooser = screen.findChild<QComboBox*>(QStringLiteral("cboProvince"));
  ASSERT_NE(chooser, nullptr);
  chooser->setCurrentIndex(chooser->findData(QStringLiteral("KKN1")));
  emit chooser->activated(chooser->currentIndex());
  EXPECT_EQ(screen.office(), QStringLiteral("KKN1"));

  QStringList steps;
  for (const exchange::ChainStep& s : exchange::chainSteps())
    steps << s.button;
  EXPECT_EQ(enabled(screen, steps), QStringList{"cmd_projItms1"});
  button(screen, "cmd_projItms1")->click();
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(' ').toStdString();
  EXPECT_EQ(session.gcode, QStringLiteral("DEMO")) << "the session's office stays";
  EXPECT_EQ(rows("loan_rec").first().text(QStringLiteral("mindex")), QStringLiteral("KKN10000100001/2547"));
  EXPECT_EQ(enabled(screen, steps), QStringList{});
  const QStringList hand{"cmdDel_loan_d", "cmdLoan_d1", "cmdLoan_d2", "cmdLoan_d3", "cmdCus1", "cmdCus2"};
  EXPECT_EQ(enabled(screen, hand), (QStringList{"cmdDel_loan_d", "cmdCus1"}));

  prompter.script(Answer::Yes);
  button(screen, "cmdDel_loan_d")->click();
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("ต้องการลบข้อมูล loan_date ทั้งหมดหรือไม่\nจะลบ loan_date 0 รายการ")});
  button(screen, "cmdLoan_d1")->click();
  EXPECT_EQ(count("loan_date"), 3);
  EXPECT_EQ(enabled(screen, hand), QStringList{"cmdCus1"});
}

// Each of the conversion's runs (the chain, the members, the calculation
// dates) ends with the log written back into the office file and emptied,
// so that the clerk's next save finds no log of the run's size to cut. The
// log is filled before each run, as a province's rows fill it.
TEST_F(ExchangeScreensTest, EachConversionRunLeavesNoLogForTheNextSaveToCut) {
  if (db->engine() != data::Engine::Sqlite)
    GTEST_SKIP() << "the server keeps its own log";
  store("loan_rec", {{"rid", text("R1")}, {"pv_code", text("DEMO")}, {"rentdate", QDate(2004, 3, 12)},
                     {"loandate", QDate(2004, 3, 20)}, {"farmer", text("1000000000001")}, {"rentno", text("00001/2547")}});
  auto ctx = context();
  exchange::ConversionScreen screen(ctx);
  const QString log = settings.sqliteFile + QStringLiteral("-wal");
  const qint64 megabyte = 1024 * 1024;
  const struct {
    const char* name;
    const char* first; // pressed before, with a Yes to its question
    const char* run;
  } runs[] = {{"the chain", nullptr, "cmd_projItms1"},
              {"the members", nullptr, "cmdCus1"},
              {"the calculation dates", "cmdDel_loan_d", "cmdLoan_d1"}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    if (r.first) {
      prompter.script(Answer::Yes);
      button(screen, r.first)->click();
    }
    // Rows written and taken out again: the office as it was, the log full.
    db->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                            "INSERT INTO loan_cus__all (_deleted, rid, name) SELECT 0, 'F' || i, printf('%060d', i) FROM n"));
    db->exec(QStringLiteral("DELETE FROM loan_cus__all WHERE substr(rid, 1, 1) = 'F'"));
    ASSERT_GT(QFileInfo(log).size(), megabyte);
    const qsizetype asked = prompter.asked().size();
    ASSERT_TRUE(button(screen, r.run)->isEnabled());
    button(screen, r.run)->click();
    EXPECT_EQ(prompter.asked().size(), asked) << prompter.texts().join(' ').toStdString();
    EXPECT_EQ(QFileInfo(log).size(), 0) << "the log is back in the file before the next save";

    const auto clerk = secondUser();
    data::Transaction save(*clerk);
    data::Record member(data::tableSchema(QStringLiteral("loan_cus")));
    member.setValue(QStringLiteral("rid"), QString::fromLatin1(r.run));
    (void)data::Table(*clerk, QStringLiteral("loan_cus")).insert(member);
    save.commit();
    EXPECT_LT(QFileInfo(log).size(), megabyte) << "the log holds the save alone";
  }
  EXPECT_EQ(count("loan_date"), 3) << "the calculation dates ran";
}

TEST_F(ExchangeScreensTest, AChainStepThatFailsStopsTheChainAndCanBePressedAgain) {
  store("loan_rec", {{"rid", text("R1")}, {"rentdate", QDate(2004, 3, 12)}});
  store("loan_duc", {{"rid", text("OLD")}});
  auto ctx = context();
  exchange::ConversionScreen screen(ctx);
  prompter.script(Answer::Ok);
  button(screen, "cmd_projItms1")->click();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("loan_duc"))) << prompter.asked()[0].text.toStdString();
  EXPECT_TRUE(button(screen, "cmdTr0")->isEnabled());
  EXPECT_FALSE(button(screen, "cmdItem")->isEnabled());
  EXPECT_FALSE(button(screen, "cmdTr1")->isEnabled());
  EXPECT_EQ(count("loan_duc"), 1);
}

TEST_F(ExchangeScreensTest, TheBackupButtonArchivesUnderTheTypedNameAndRefusesAnyOtherForm) {
  auto ctx = context();
  exchange::BackupScreen screen(ctx);
  auto* name = screen.findChild<QLineEdit*>(QStringLiteral("Text1"));
  ASSERT_NE(name, nullptr);
  name->setText(QStringLiteral("Adata2024"));
  EXPECT_EQ(screen.fields().text(QStringLiteral("Text1")), QStringLiteral("A:DATA2024"));
  prompter.script(common::Answer::Ok);
  button(screen, "cmdzip")->click();
  EXPECT_TRUE(QFile::exists(QDir(root()).filePath(QStringLiteral("DATA2024.zip"))));
  ASSERT_EQ(prompter.asked().size(), 1) << "the backup says where it is once it is checked";
  EXPECT_NE(prompter.asked()[0].icon, common::Icon::Stop);
  EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("DATA2024.zip"))) << prompter.asked()[0].text.toStdString();
  EXPECT_TRUE(prompter.asked()[0].text.contains(QDir::toNativeSeparators(QDir(root()).absolutePath())))
      << prompter.asked()[0].text.toStdString();

  const QStringList before = QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  name->setText(QStringLiteral("A"));
  prompter.script(common::Answer::Ok);
  button(screen, "cmdzip")->click();
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_EQ(prompter.asked()[1].icon, common::Icon::Stop);
  button(screen, "cmdunzip")->click();
  EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// The backup works beside the window: the window goes on painting and the
// status line's bar shows each step, while a close of the window, as the
// window system asks it, is refused until the backup has ended. The copy is
// held a moment so that the window has time to paint.
TEST_F(ExchangeScreensTest, TheBackupShowsHowFarItHasComeWhileTheWindowPaints) {
  store("loan_rec", {{"rid", text("R1")}});
  auto ctx = context();
  QMainWindow window;
  auto* screen = new exchange::BackupScreen(ctx);
  window.setCentralWidget(screen);
  clerk::sitAt(screen);
  auto* name = screen->findChild<QLineEdit*>(QStringLiteral("Text1"));
  ASSERT_NE(name, nullptr);
  clerk::typeAndTab(name, QStringLiteral("AHELD"));

  // The copy's first statement: SQLite's copy, the read-only transaction on PostgreSQL.
  Hold held;
  data::statementHook = [&held](const QString& statement) {
    if (statement.startsWith(QLatin1String("VACUUM INTO")) || statement.contains(QLatin1String("READ ONLY")))
      held.hold();
  };
  const auto unhook = qScopeGuard([] { data::statementHook = nullptr; });
  ASSERT_TRUE(window.isVisible());
  prompter.script(Answer::Ok);
  const WatchedRun seen = watchWhile(window, held, [&] { clerk::click(button(*screen, "cmdzip")); });
  const int ticksDuringTheBackup = seen.ticks;
  const QStringList& steps = seen.steps;
  data::statementHook = nullptr;

  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_NE(prompter.asked()[0].icon, common::Icon::Stop) << prompter.asked()[0].text.toStdString();
  EXPECT_TRUE(QFile::exists(QDir(root()).filePath(QStringLiteral("HELD.zip"))));
  // The window's work comes through every 50 ms.
  EXPECT_GE(ticksDuringTheBackup, 3) << "the window went on with its work while the copy was held";
  EXPECT_TRUE(steps.contains(QStringLiteral("ขั้นที่ 2/4 คัดลอกฐานข้อมูล"))) << steps.join(',').toStdString();
  ASSERT_FALSE(steps.isEmpty());
  EXPECT_EQ(steps.last(), QStringLiteral("ขั้นที่ 4/4 ตรวจแฟ้มสำรอง")) << steps.join(',').toStdString();
  EXPECT_FALSE(window.statusBar()->findChild<QProgressBar*>(QStringLiteral("progress"))->isVisible())
      << "the bar goes with the backup";
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible() && screen->isVisible()) << "the window was not closed under the backup";
}

// The clerk types the backup name into the box: the drive letter, the
// colon the box fills in (typed or not), the name in capitals; what is
// typed is the archive's name, without a doubled colon.
TEST_F(ExchangeScreensTest, ATypedBackupNameKeepsTheCharactersTyped) {
  auto ctx = context();
  exchange::BackupScreen screen(ctx);
  clerk::sitAt(&screen);
  QWidget* name = screen.findChild<QLineEdit*>(QStringLiteral("Text1"));
  ASSERT_NE(name, nullptr);
  struct Case {
    const char* typed;
    const char* shown;
    const char* archive;
  };
  for (const Case& c : {Case{"A:BAK1227", "A:BAK1227", "BAK1227.zip"}, Case{"ABAK1228", "A:BAK1228", "BAK1228.zip"},
                        Case{"b:bak1229", "b:BAK1229", "BAK1229.zip"}}) {
    SCOPED_TRACE(c.typed);
    clerk::typeAndTab(name, QString::fromLatin1(c.typed));
    EXPECT_EQ(screen.fields().text(QStringLiteral("Text1")), QString::fromLatin1(c.shown));
    const qsizetype asked = prompter.asked().size();
    prompter.script(common::Answer::Ok);
    button(screen, "cmdzip")->click();
    ASSERT_EQ(prompter.asked().size(), asked + 1);
    EXPECT_NE(prompter.asked().last().icon, common::Icon::Stop) << prompter.asked().last().text.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(root()).filePath(QString::fromLatin1(c.archive))));
  }
}

TEST_F(ExchangeScreensTest, TheRestoreProgramTakesTheChosenArchiveOnlyAfterAYes) {
  store("loan_rec", {{"rid", text("R1")}});
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:SAVE1"));
  ASSERT_TRUE(archive);
  store("loan_rec", {{"rid", text("R2")}});

  QHash<QString, ui::ScreenEntry> entries;
  exchange::registerScreens([&](ui::ScreenEntry e) { entries.insert(e.name, std::move(e)); });
  const ui::ScreenEntry restore = entries.value(QStringLiteral("restore_backup"));
  EXPECT_TRUE(restore.administratorOnly);
  support::ScriptedFileChooser chooser;
  ui::ScreenContext ctx{*db, session, prompter, nullptr, &shown, &chooser, root()};

  chooser.script(std::nullopt);
  (void)restore.open(ctx);
  EXPECT_TRUE(prompter.asked().isEmpty()) << "a cancelled choice asks nothing";
  chooser.script(*archive);
  prompter.script(Answer::No);
  (void)restore.open(ctx);
  EXPECT_EQ(count("loan_rec"), 2) << "a No restores nothing";
  chooser.script(*archive);
  prompter.script({Answer::Yes, Answer::Ok});
  (void)restore.open(ctx);
  ASSERT_EQ(rows("loan_rec").size(), 1);
  EXPECT_EQ(rows("loan_rec")[0].text(QStringLiteral("rid")), QStringLiteral("R1"));
  ASSERT_EQ(prompter.asked().size(), 3);
  EXPECT_TRUE(prompter.asked()[1].text.contains(QStringLiteral("SAVE1.zip"))) << prompter.asked()[1].text.toStdString();
  EXPECT_TRUE(prompter.asked()[2].text.contains(QStringLiteral("เรียบร้อย"))) << prompter.asked()[2].text.toStdString();
}

TEST_F(ExchangeScreensTest, OldDataButtonsShowTheirListFirstAndAskBeforeAppendingAgain) {
  store("loan_rec", {{"rid", text("R1")}, {"mindex", text("K1")}, {"projcode", text("00001")}});
  store("loan_dus", {{"mindex", text("K1")}, {"mindex1", text("K120050101")}});
  auto ctx = context();
  exchange::OldDataScreen screen(ctx);
  EXPECT_EQ(screen.findChildren<QPushButton*>().size(), 77) << "the 76 buttons and ออก";
  button(screen, "Command29")->click();
  ASSERT_EQ(shown.titles().size(), 1);
  EXPECT_EQ(shown.tables()[0].rows.size(), 1);
  EXPECT_EQ(rows("loan_dus").first().integer(QStringLiteral("item")), 1);

  button(screen, "Command63")->click();
  prompter.script(Answer::No);
  button(screen, "Command63")->click();
  EXPECT_EQ(count("projitem"), 1);
  EXPECT_EQ(prompter.asked().size(), 1);
}

// The six buttons that copy between tables of other data sets follow the
// others and refuse, each naming the table it would write; nothing is written.
TEST_F(ExchangeScreensTest, TheButtonsOfOtherDataSetsComeLastAndRefuseNamingTheirTable) {
  store("loan_rec", {{"rid", text("R1")}, {"sex", text("นาย")}, {"firstname", text("สมชาย")}});
  auto ctx = context();
  exchange::OldDataScreen screen(ctx);
  screen.show();
  const struct {
    const char* button;
    const char* caption;
    const char* table;
  } cases[] = {{"Command1", "Command1", "แฟ้มหลักสมาชิก"},    {"Command2", "Command1", "แฟ้มงบประมาณ"},
               {"Command3", "โอนข้อมูล", "แฟ้มหลักเงินเดือน"}, {"Command4", "โอนข้อมูล", "แฟ้มทะเบียน"},
               {"Command5", "โอนข้อมูล", "แฟ้มทะเบียนนำเข้า"}, {"Command6", "โอนข้อมูล", "แฟ้มทะเบียนนำเข้า"}};
  // A button's place in the grid of buttons, in the order they are laid out.
  const auto place = [&](const char* name) {
    for (QGridLayout* grid : screen.findChildren<QGridLayout*>())
      if (const int at = grid->indexOf(button(screen, name)); at >= 0)
        return at;
    return -1;
  };
  const int last = place("Command69");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].button);
    QPushButton* b = button(screen, cases[i].button);
    ASSERT_TRUE(b);
    EXPECT_EQ(place(cases[i].button), last + 1 + int(i)) << "after the button that builds the receipts' query";
    EXPECT_TRUE(b->isVisible() && b->isEnabled());
    EXPECT_EQ(b->text(), QString::fromUtf8(cases[i].caption));
    const qsizetype asked = prompter.asked().size();
    prompter.script(Answer::Ok);
    b->click();
    ASSERT_EQ(prompter.asked().size(), asked + 1);
    EXPECT_EQ(prompter.asked().last().icon, common::Icon::Stop);
    EXPECT_EQ(prompter.asked().last().text,
              QStringLiteral("ระบบนี้ไม่มี%1ของชุดข้อมูลอื่น จึงโอนข้อมูลไม่ได้").arg(QString::fromUtf8(cases[i].table)));
  }
  EXPECT_EQ(count("loan_cus"), 0);
  EXPECT_EQ(screen.fields().text(QStringLiteral("Text1")), QStringLiteral("0"));
}

// The old-data screen has its way out, as every screen has: ออก, shown and
// enabled from the start, closes it at once and nothing around it.
TEST_F(ExchangeScreensTest, TheOldDataScreenClosesByItsExit) {
  auto ctx = context();
  QMainWindow window;
  auto* screen = new exchange::OldDataScreen(ctx);
  window.setCentralWidget(screen);
  window.show();
  QPushButton* exit = button(*screen, "cmdExit");
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->text(), QStringLiteral("ออก"));
  EXPECT_TRUE(exit->isVisible() && exit->isEnabled());
  clerk::click(exit);
  EXPECT_FALSE(screen->isVisible());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(prompter.asked().isEmpty()) << "it asks nothing";
}

// A long run shows where it stands while it works. Text1 is the running
// count of what runs: a numbering's own counter as it walks (items restart
// at each contract), the rows handled otherwise; Text2 the row reached.
// The status line's bar goes when the run ends, and the status line tells
// what was done.
TEST_F(ExchangeScreensTest, TheCountersMoveAsTheRunsWork) {
  store("loan_rec", {{"rid", text("R1")}, {"rentdate", QDate(2004, 3, 12)}, {"loandate", QDate(2004, 3, 20)},
                     {"projcode", text("00001")}, {"rentno", text("00001/2547")}, {"mindex", text("K1")}});
  store("loan_rec", {{"rid", text("R2")}, {"rentdate", QDate(2004, 4, 12)}, {"loandate", QDate(2004, 4, 20)},
                     {"projcode", text("00001")}, {"rentno", text("00002/2547")}, {"mindex", text("K2")}});
  store("loan_dus", {{"mindex", text("K1")}, {"mindex1", text("K120050101")}});
  store("loan_dus", {{"mindex", text("K2")}, {"mindex1", text("K220050101")}});
  // Three instalments of the first contract and two of the second.
  for (const auto& [rentno, month] : {std::pair{"00002/2547", 1}, std::pair{"00002/2547", 2}, std::pair{"00001/2547", 1},
                                      std::pair{"00001/2547", 2}, std::pair{"00001/2547", 3}})
    store("loan_due", {{"projcode", text("00001")}, {"rentno", text(rentno)}, {"duedate", QDate(2005, month, 1)}});
  auto ctx = context();
  QMainWindow window;
  // Every value the two counters show, as "Text1/Text2".
  const auto watch = [](QWidget& screen, QStringList& shown) {
    auto* count = screen.findChild<QLineEdit*>(QStringLiteral("Text1"));
    auto* row = screen.findChild<QLineEdit*>(QStringLiteral("Text2"));
    ASSERT_TRUE(count && row);
    const auto seen = [count, row, &shown] {
      const QString pair = count->text() + QLatin1Char('/') + row->text();
      if (shown.isEmpty() || shown.last() != pair)
        shown << pair;
    };
    QObject::connect(count, &QLineEdit::textChanged, seen);
    QObject::connect(row, &QLineEdit::textChanged, seen);
  };

  auto* oldData = new exchange::OldDataScreen(ctx);
  window.setCentralWidget(oldData);
  window.show();
  QStringList oldShown;
  watch(*oldData, oldShown);
  button(*oldData, "Command29")->click();
  // Each contract's one schedule row is its item 1: the counter stands at 1 with both rows reached.
  EXPECT_EQ(oldShown.value(oldShown.size() - 1), QStringLiteral("1/2")) << oldShown.join(' ').toStdString();
  EXPECT_FALSE(oldShown.contains(QStringLiteral("2/2"))) << "the driving list's size is no running count";

  auto* conversion = new exchange::ConversionScreen(ctx);
  window.setCentralWidget(conversion);
  QStringList shown;
  watch(*conversion, shown);
  button(*conversion, "cmd_projItms1")->click();
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(' ').toStdString();
  // The item walk of the five instalments ends on the second contract's second, all five reached.
  EXPECT_TRUE(shown.contains(QStringLiteral("2/5"))) << shown.join(' ').toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("7/5"))) << "the step's number is no count";
  auto* bar = window.statusBar()->findChild<QProgressBar*>(QStringLiteral("progress"));
  ASSERT_TRUE(bar);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(ui::statusText(conversion), QStringLiteral("แปลงข้อมูลแล้ว 14 ขั้น"));
}

// The two member buttons count the members as they number them: Text1
// ends at their number (by national ID one per ID, by contract one per
// contract), not at the step, and Text2 reaches the last contract.
TEST_F(ExchangeScreensTest, TheMemberButtonsCountTheMembersAsTheyGo) {
  store("loan_rec", {{"rid", text("R1")}, {"pv_code", text("DEMO")}, {"farmer", text("1000000000001")}, {"rentno", text("00001/2547")}});
  store("loan_rec", {{"rid", text("R2")}, {"pv_code", text("DEMO")}, {"farmer", text("1000000000002")}, {"rentno", text("00002/2547")}});
  store("loan_rec", {{"rid", text("R3")}, {"pv_code", text("DEMO")}, {"farmer", text("1000000000002")}, {"rentno", text("00003/2547")}});
  auto ctx = context();
  QMainWindow window;
  auto* screen = new exchange::ConversionScreen(ctx);
  window.setCentralWidget(screen);
  window.show();
  qint64 reached = 0;
  QObject::connect(screen->findChild<QLineEdit*>(QStringLiteral("Text2")), &QLineEdit::textChanged,
                   [&](const QString& t) { reached = std::max(reached, t.toLongLong()); });
  const struct {
    const char* button;
    const char* counted;
  } cases[] = {{"cmdCus1", "2"}, {"cmdCus2", "3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    reached = 0;
    button(*screen, c.button)->click();
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(' ').toStdString();
    EXPECT_EQ(screen->fields().text(QStringLiteral("Text1")), QString::fromLatin1(c.counted));
    EXPECT_EQ(reached, 3) << "the last contract reached";
  }
  EXPECT_EQ(count("loan_cus"), 2);
}

// The restore runs beside the main window as the backup does: the window
// paints, the status line's bar shows each step, and a close of the window
// is refused until the rows are replaced. The replacing is held a moment
// so that the window has time to paint.
TEST_F(ExchangeScreensTest, TheRestoreShowsHowFarItHasComeWhileTheWindowPaints) {
  store("loan_rec", {{"rid", text("R1")}});
  const std::optional<QString> archive = exchange::writeBackup(*db, root(), QStringLiteral("A:SAVE2"));
  ASSERT_TRUE(archive);
  store("loan_rec", {{"rid", text("R2")}});
  QMainWindow window;
  window.setCentralWidget(new QWidget);
  window.resize(800, 200);
  clerk::sitAt(&window);
  ASSERT_TRUE(window.isVisible());

  QHash<QString, ui::ScreenEntry> entries;
  exchange::registerScreens([&](ui::ScreenEntry e) { entries.insert(e.name, std::move(e)); });
  support::ScriptedFileChooser chooser;
  ui::ScreenContext ctx{*db, session, prompter, nullptr, &shown, &chooser, root(), &window};
  // The first statement of the replacing: the copy attached on SQLite, the
  // first table locked on PostgreSQL.
  Hold held;
  std::atomic<bool> once = false;
  data::statementHook = [&held, &once](const QString& statement) {
    if ((statement.startsWith(QLatin1String("ATTACH")) || statement.startsWith(QLatin1String("LOCK TABLE"))) &&
        !once.exchange(true))
      held.hold();
  };
  const auto unhook = qScopeGuard([] { data::statementHook = nullptr; });
  chooser.script(*archive);
  prompter.script({Answer::Yes, Answer::Ok});
  const WatchedRun seen = watchWhile(window, held, [&] { (void)entries.value(QStringLiteral("restore_backup")).open(ctx); });
  data::statementHook = nullptr;

  ASSERT_EQ(rows("loan_rec").size(), 1);
  EXPECT_EQ(rows("loan_rec")[0].text(QStringLiteral("rid")), QStringLiteral("R1"));
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_TRUE(prompter.asked()[1].text.contains(QStringLiteral("เรียบร้อย"))) << prompter.asked()[1].text.toStdString();
  EXPECT_GE(seen.ticks, 3) << "the window went on with its work while the rows were replaced";
  const QString steps = seen.steps.join(',');
  const QString last = db->engine() == data::Engine::Sqlite ? QStringLiteral("ขั้นที่ 4/4 เขียนข้อมูลลงแฟ้มฐานข้อมูล")
                                                            : QStringLiteral("ขั้นที่ 3/3 แทนข้อมูลในตาราง");
  EXPECT_TRUE(seen.steps.contains(db->engine() == data::Engine::Sqlite ? QStringLiteral("ขั้นที่ 3/4 แทนข้อมูลในตาราง")
                                                                       : QStringLiteral("ขั้นที่ 3/3 แทนข้อมูลในตาราง")))
      << steps.toStdString();
  ASSERT_FALSE(seen.steps.isEmpty());
  EXPECT_EQ(seen.steps.last(), last) << steps.toStdString();
  EXPECT_FALSE(window.statusBar()->findChild<QProgressBar*>(QStringLiteral("progress"))->isVisible())
      << "the bar goes with the restore";
  QApplication::processEvents();
  EXPECT_TRUE(window.isVisible()) << "the window was not closed under the restore";
}
