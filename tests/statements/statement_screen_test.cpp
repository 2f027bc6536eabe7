/*
 * Drives the yearly statement screens through their boxes, buttons and prompts against a fresh
 * database, then checks the screen, the loan_stt table, the status line and the files written.
 * Tests seed either the year ledger with writeLedger or stored rows with statement, open a screen
 * on the shared context and press buttons by object name. A transfer runs from the ledger file to
 * pending rows in the screen and reaches loan_stt at Save, while the comparisons go to the row
 * presenter and to files. Answers to prompts are queued before the step that asks. Exported files
 * are read back by Python scripts, so the run needs LOAN_CHECKER_PYTHON, LOAN_PLATFORM_FIXTURES
 * and LOAN_STATEMENT_FIXTURES in its environment.
 */
#include "common/messages.h"
#include "common/session.h"
#include "data/migrate.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"
#include "statements/screens/statement_screens.h"
#include "statements/statement_builder.h"
#include "statements/statement_exports.h"
#include "support/doubles.h"
#include "support/test_database.h"
#include "ui/status_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using common::Decimal;
using ui::browser::BrowserScreen;

namespace {

Decimal baht(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// Runs a script with the interpreter named in the environment and returns its standard output. A
// failure is recorded without stopping the test, and the empty result then parses as an empty JSON
// document, so callers get no rows rather than a crash.
QByteArray runPython(const QString& script, const QStringList& arguments) {
  QProcess process;
  process.start(qEnvironmentVariable("LOAN_CHECKER_PYTHON"), QStringList{script} + arguments);
  // waitForFinished is false both when the process never started and when it is still running
  // after 60 seconds; the exit code means something only once it has returned true.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << script.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput();
}

// The cells of the first sheet xlrd reads, as text.
QList<QStringList> readXls(const QString& file) {
  // The script prints JSON with a list of sheets, each holding rows of cells. A cell is itself an
  // array whose element 1 is the text; a value there that is not a JSON string would come back as
  // an empty string.
  const QJsonArray sheet = QJsonDocument::fromJson(runPython(
                                                       QDir(qEnvironmentVariable("LOAN_PLATFORM_FIXTURES")).filePath(QStringLiteral("read_xls.py")), {file}))
                               .object()[QStringLiteral("sheets")][0][QStringLiteral("rows")]
                               .toArray();
  QList<QStringList> rows;
  for (const auto& row : sheet) {
    QStringList cells;
    for (const auto& cell : row.toArray())
      cells << cell.toArray()[1].toString();
    rows << cells;
  }
  return rows;
}

// The records dbfread reads from a table file.
QJsonArray readDbf(const QString& file) {
  // Each record is an object whose "values" member maps column names to values, which is how the
  // tests below reach a single field.
  return QJsonDocument::fromJson(
             runPython(QDir(qEnvironmentVariable("LOAN_PLATFORM_FIXTURES")).filePath(QStringLiteral("read_dbf.py")), {file}))
      .object()[QStringLiteral("records")]
      .toArray();
}

} // namespace

// A fresh office, the yearly ledger in its data folder, and the statement
// screens opened as the menu opens them.
class StatementScreenTest : public ::testing::Test {
protected:
  // The steps depend on one another: freshDatabase supplies the settings that open uses, and the
  // schema must exist before a test inserts rows or opens a screen.
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::Database::open(settings);
    data::ensureSchema(*db);
    session.pcUserID = QStringLiteral("u1");
    // The office code shows up again in the tests: transferred rows of the first screen carry it
    // as pv_code, and the office's upload folder and file are named after it.
    session.gcode = QStringLiteral("WXYZ");
    // Built last because it dereferences db. It is handed this fixture's own session, prompter and
    // row presenter, so a test scripts answers and reads results through those fields.
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, nullptr, &rows, nullptr, installation.root(), nullptr});
  }

  // Opens the first statement screen, or the second when asked. The caller owns the result; tests
  // that need a window release it into a QMainWindow, which then deletes it. It is shown at a
  // fixed size because some tests click with the mouse and check visibility.
  std::unique_ptr<BrowserScreen> open(ui::ScreenContext& on, bool second = false) {
    std::unique_ptr<BrowserScreen> s(statements::openStatementScreen(
        on, second ? statements::secondStatementScreenSpec() : statements::statementScreenSpec()));
    s->resize(1366, 768);
    s->show();
    return s;
  }

  // Stores one statement row directly, without the screen, and returns what the insert gives back,
  // which a test can use to mark that row. The key is derived from the contract number, so number
  // "C" is stored under "M-C".
  qint64 statement(const char* projname, const char* rentno, const char* year, const QVariantMap& amounts = {}) {
    data::Table t(*db, QStringLiteral("loan_stt"));
    data::Record r(t.schema());
    r.setValue(QStringLiteral("mindex"), QStringLiteral("M-") + QString::fromUtf8(rentno));
    r.setValue(QStringLiteral("projname"), QString::fromUtf8(projname));
    r.setValue(QStringLiteral("rentno"), QString::fromUtf8(rentno));
    r.setValue(QStringLiteral("yearno"), QString::fromLatin1(year));
    // Amounts come as text and go through Decimal, so 1.50 is stored exactly and never passes
    // through a binary fraction.
    for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it)
      r.setValue(it.key(), QVariant::fromValue(Decimal::fromString(it.value().toString())));
    return t.insert(r);
  }

  // Two contracts in the yearly ledger, K1 over two fiscal years, with a
  // processing-date row that never counts.
  void writeLedger() {
    // The dates straddle the fiscal year's start on 1 October: 30 September 2024 belongs to year
    // 2024 and 1 October 2024 to year 2025. The four records therefore make three statements: K1
    // for 2024 at 900.00, K1 for 2025 at 800.00 and K2 for 2024 at 500.00. The record of 2 October
    // is the processing row; cmdTran2 leaves it out, while cmdTran on the second screen takes it
    // as the last of its group.
    const data::TableSchema& schema = statements::ledgerSchema();
    QList<data::Record> records;
    const auto add = [&](const char* key, const char* mid, QDate date, const char* bcapital) {
      data::Record r(schema);
      r.setValue(QStringLiteral("mid"), QString::fromLatin1(mid));
      r.setValue(QStringLiteral("mindex"), QString::fromLatin1(key));
      r.setValue(QStringLiteral("rentno"), QStringLiteral("R") + QString::fromLatin1(key));
      r.setValue(QStringLiteral("date"), date);
      r.setValue(QStringLiteral("bcapital"), QVariant::fromValue(baht(bcapital)));
      // In this helper a mid of "9" stands for the processing row; what sets it apart in the
      // ledger is the marker in rcpno.
      if (QLatin1String(mid) == QLatin1String("9"))
        r.setValue(QStringLiteral("rcpno"), statements::PeriodRunMarker);
      records << r;
    };
    add("K1", "7", QDate(2024, 9, 30), "900.00");
    add("K1", "7", QDate(2024, 10, 1), "800.00");
    add("K1", "9", QDate(2024, 10, 2), "1.00");
    add("K2", "8", QDate(2024, 9, 30), "500.00");
    // The name matters: it is the file the transfers look for in the data folder, and the one the
    // missing-file message must end with.
    platform::tablefile::write(QDir(installation.dataFolder()).filePath(QStringLiteral("wexas_y.dbf")), schema, records);
  }

  // Counts through the table and not the screen, so rows that are still pending in a screen do not
  // show here.
  [[nodiscard]] qint64 storedStatements() { return data::Table(*db, QStringLiteral("loan_stt")).count(); }

  static QString box(BrowserScreen& s, const char* name) { return s.boxText(QString::fromLatin1(name)); }
  // Sends the focus-out event straight to the box, so its leaving code runs without the box ever
  // having had the focus. The named box must exist on the screen; the result of findChild is not
  // checked.
  static void leave(BrowserScreen& s, const char* name) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(s.findChild<QLineEdit*>(QString::fromLatin1(name)), &out);
  }
  // The button must exist on the opened screen. For controls that may be absent, tests call
  // findChild themselves and compare with null.
  static bool enabled(BrowserScreen& s, const char* button) {
    return s.findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
  }

  // Members are destroyed in reverse order, so the context goes before the prompter, session and
  // database it refers to, and the connection closes before the installation is removed. Keep that
  // order when adding fields.
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
  common::Session session;
  support::ScriptedPrompter prompter;
  // Collects the result tables that the comparisons present, in the order they were shown; tests
  // read them by position.
  support::ScriptedRowPresenter rows;
  std::unique_ptr<ui::ScreenContext> context;
};

TEST_F(StatementScreenTest, TransferRowsArePendingUntilSaveAndASecondTransferIsRefused) {
  writeLedger();
  auto s = open(*context);
  EXPECT_TRUE(enabled(*s, "cmdTran2"));
  // The transfer fills the screen with three rows but leaves loan_stt empty until the save further
  // down. It also writes vl.dbf into the installation root.
  s->press(QStringLiteral("cmdTran2"));
  EXPECT_EQ(s->rows().size(), 3);
  EXPECT_EQ(storedStatements(), 0);
  EXPECT_TRUE(QFileInfo::exists(QDir(installation.root()).filePath(QStringLiteral("vl.dbf"))));
  // A second press, of either transfer, would double every row.
  prompter.script({common::Answer::Ok, common::Answer::Ok});
  // Uses the first of the two queued answers. cmdTran3 is refused although cmdTran2 made the
  // pending rows, so the check covers both buttons.
  s->press(QStringLiteral("cmdTran3"));
  EXPECT_EQ(prompter.texts(), QStringList{statements::TransferRefused});
  EXPECT_EQ(s->rows().size(), 3);
  s->edit();
  ASSERT_TRUE(s->save());
  EXPECT_EQ(storedStatements(), 3);
  // The rows are now stored and no longer pending, yet the transfer is still refused. This takes
  // the second queued answer, which makes two prompts in all, and the count stays at three.
  s->press(QStringLiteral("cmdTran2"));
  EXPECT_EQ(prompter.texts().size(), 2);
  EXPECT_EQ(storedStatements(), 3);

  // A screen opened on a table that already holds statements starts with cmdTran2 and cmdTran
  // disabled, but cmdTran3 stays enabled.
  auto again = open(*context);
  EXPECT_FALSE(enabled(*again, "cmdTran2"));
  EXPECT_FALSE(enabled(*again, "cmdTran"));
  EXPECT_TRUE(enabled(*again, "cmdTran3"));
}

// Without the fund's year-ledger file the transfer says which file it could not find.
TEST_F(StatementScreenTest, ATransferWithoutTheYearLedgerNamesTheMissingFile) {
  // writeLedger is deliberately not called here, so the data folder has no year ledger.
  auto s = open(*context);
  prompter.script(common::Answer::Ok);
  s->press(QStringLiteral("cmdTran2"));
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
  // Only the start and the end of the message are compared, because the folder in between belongs
  // to this run's installation.
  EXPECT_TRUE(prompter.texts()[0].startsWith(QStringLiteral("ไม่พบแฟ้ม "))) << prompter.texts()[0].toStdString();
  EXPECT_TRUE(prompter.texts()[0].endsWith(QStringLiteral("wexas_y.dbf"))) << prompter.texts()[0].toStdString();
  EXPECT_EQ(s->rows().size(), 0);
}

// The clerk's way through a transfer, by the screen's own buttons inside
// the program's window: the status line says the rows wait for Save, Save
// stores them at once, and leaving with them still pending asks first.
TEST_F(StatementScreenTest, ATransferWaitsForSaveWhichStoresItAndLeavingBeforeAsks) {
  writeLedger();
  // Sends a real mouse click to the middle of the button, so a disabled button would not react;
  // the button has to be enabled as it would be for a clerk.
  const auto click = [](BrowserScreen& s, const char* button) {
    QPushButton* b = s.findChild<QPushButton*>(QString::fromLatin1(button));
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
  };
  // Left by Exit: No (the default) keeps the screen and its rows, Yes drops them.
  {
    auto s = open(*context);
    click(*s, "cmdTran2");
    ASSERT_EQ(s->rows().size(), 3);
    EXPECT_TRUE(s->hasUnsavedWork());
    prompter.script(common::Answer::No);
    click(*s, "cmdExit");
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, common::messages::ExitWork);
    // With No as the default, a clerk who just confirms the question keeps the pending rows.
    EXPECT_EQ(prompter.asked()[0].defaultAnswer, common::Answer::No);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->rows().size(), 3);
    prompter.script(common::Answer::Yes);
    click(*s, "cmdExit");
    // Yes closes the screen and drops the three rows; nothing of them may have reached the table,
    // or the second part would start from a filled one.
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(storedStatements(), 0);
  }
  // Saved by the screen's own Save, with no Edit first.
  {
    QMainWindow window;
    // The window owns its central widget, so the unique_ptr must let go of the screen or it would
    // be deleted twice.
    BrowserScreen* s = open(*context).release();
    window.setCentralWidget(s);
    window.show();
    click(*s, "cmdTran2");
    // The line gives three rows out of four ledger records; the fourth is the processing row.
    EXPECT_EQ(ui::statusText(s), QStringLiteral("โอนข้อมูล 3 รายการ จาก 4 รายการ รอการบันทึก: กด \"บันทึก\" เพื่อเก็บลง loan_stt"));
    ASSERT_TRUE(enabled(*s, "cmdSave"));
    click(*s, "cmdSave");
    // The prompter's list runs on from the first part, so two means the two Exit questions and
    // shows that the save asked nothing.
    EXPECT_EQ(prompter.asked().size(), 2) << prompter.texts().join(QLatin1Char('|')).toStdString();
    // The line no longer says the rows wait: it says what the save stored.
    EXPECT_EQ(ui::statusText(s), QStringLiteral("บันทึกแล้ว loan_stt 3 รายการ"));
    EXPECT_FALSE(s->hasUnsavedWork());
    EXPECT_FALSE(enabled(*s, "cmdSave"));
  }
  // Ordered by _rowno so that the rows can be compared by position with the expected list.
  const QList<data::Record> stored = data::Table(*db, QStringLiteral("loan_stt")).select({}, {}, QStringLiteral("_rowno"));
  ASSERT_EQ(stored.size(), 3);
  const struct {
    const char* mindex;
    const char* yearno;
    const char* bcapital;
  } expected[] = {{"K1", "2024", "900.00"}, {"K1", "2025", "800.00"}, {"K2", "2024", "500.00"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stored[i].text(QStringLiteral("mindex")), QString::fromLatin1(expected[i].mindex));
    // Trimmed so that padding in the stored year does not matter to the comparison.
    EXPECT_EQ(stored[i].text(QStringLiteral("yearno")).trimmed(), QString::fromLatin1(expected[i].yearno));
    EXPECT_EQ(stored[i].decimal(QStringLiteral("bcapital")), baht(expected[i].bcapital));
    // The ledger records carry no pv_code here; the value is the session's office code.
    EXPECT_EQ(stored[i].text(QStringLiteral("pv_code")), QStringLiteral("WXYZ"));
  }
}

TEST_F(StatementScreenTest, CancelAfterATransferDiscardsItsRows) {
  writeLedger();
  QMainWindow window;
  BrowserScreen* s = open(*context).release();
  window.setCentralWidget(s);
  s->press(QStringLiteral("cmdTran3"));
  s->edit();
  s->cancel();
  EXPECT_EQ(s->rows().size(), 0);
  EXPECT_EQ(ui::statusText(s), QStringLiteral("ยกเลิกแล้ว ไม่ได้บันทึก 3 รายการ"));
  // The cancelled rows must not count as an earlier transfer. No answer is queued, so this press
  // is expected to go through without a question.
  s->press(QStringLiteral("cmdTran2"));
  EXPECT_EQ(s->rows().size(), 3);
}

// Both clerks transfer before either saves, so neither press can see stored rows of the other. The
// second set has to be stopped at the save.
TEST_F(StatementScreenTest, OfTwoClerksPressingATransferOnlyOneSetIsStored) {
  writeLedger();
  // The second clerk gets a connection of its own to the same database, and a prompter of its own
  // so that the refusal can be told from anything the first clerk was asked.
  auto otherDb = data::Database::open(settings);
  support::ScriptedPrompter otherPrompter;
  ui::ScreenContext other{*otherDb, session, otherPrompter, nullptr, &rows, nullptr, installation.root(), nullptr};
  auto first = open(*context);
  auto second = open(other);
  first->press(QStringLiteral("cmdTran2"));
  second->press(QStringLiteral("cmdTran2"));
  first->edit();
  ASSERT_TRUE(first->save());
  second->edit();
  otherPrompter.script(common::Answer::Ok);
  EXPECT_FALSE(second->save());
  ASSERT_EQ(otherPrompter.texts().size(), 1);
  EXPECT_TRUE(otherPrompter.texts()[0].contains(statements::TransferRefused));
  EXPECT_EQ(storedStatements(), 3);
  // The refused save leaves the second clerk's rows pending in the screen; it neither stores nor
  // discards them.
  EXPECT_TRUE(second->rows().hasPending());
}

TEST_F(StatementScreenTest, ViewButtonsTotalTheFilteredRows) {
  // The amounts double from row to row, so a total shows which rows went into it: a principal of
  // 300.00 can only be the first two, 700.00 only all three. Interest paid is 3.00 plus 2.00, or
  // 5.00; the pcharge_01 of 1.50 must stay out of it.
  statement("โครงการ ก", "001", "2024", {{"dcapital", "100.00"}, {"pcap_00", "10.00"}, {"credit", "1.00"},
                                         {"pintr_01", "3.00"}, {"pintr_02", "2.00"}, {"pcharge_01", "1.50"}});
  statement("โครงการ ข", "002", "2024", {{"dcapital", "200.00"}, {"pcap_00", "20.00"}, {"credit", "2.00"}});
  statement("โครงการ ก", "001", "2023", {{"dcapital", "400.00"}, {"pcap_00", "40.00"}, {"credit", "4.00"}});
  auto s = open(*context);
  struct Case {
    const char* project;
    const char* year;
    const char* button;
    const char* principal;
    const char* overdue;
    const char* interestPaid;
    int rows;
  };
  // Text2 depends on the button. For year 2024, cmdYear sums pcap_00, 10.00 plus 20.00, giving
  // 30.00, while cmdProject sums credit, 1.00 plus 2.00, giving 3.00.
  const Case cases[] = {
      {"", "2024", "cmdYear", "300.00", "30.00", "5.00", 2},
      {"", "", "cmdYear", "700.00", "70.00", "5.00", 3},      // an empty box totals the whole table
      {"", "202", "cmdYear", "700.00", "70.00", "5.00", 3},   // the first digits let every such year through
      {"โครงการ ก", "2024", "cmdProject", "100.00", "1.00", "5.00", 1}, // overdue: the sum of credit
      {"", "2024", "cmdProject", "300.00", "3.00", "5.00", 2},
  };
  for (const Case& c : cases) {
    s->setBoxText(QStringLiteral("txtref_name"), QString::fromUtf8(c.project));
    s->setBoxText(QStringLiteral("txtYearno"), QString::fromLatin1(c.year));
    s->press(QString::fromLatin1(c.button));
    EXPECT_EQ(box(*s, "Text1"), QString::fromLatin1(c.principal)) << c.button << " " << c.year;
    EXPECT_EQ(box(*s, "Text2"), QString::fromLatin1(c.overdue)) << c.button << " " << c.year;
    EXPECT_EQ(box(*s, "Text6"), QString::fromLatin1(c.interestPaid)) << c.button << " " << c.year;
    // The remaining rows are read first so that the size is that of the whole filtered set.
    s->rows().readAll();
    EXPECT_EQ(s->rows().size(), c.rows) << c.button << " " << c.year;
  }
  // A click shows the row's own pcap_00, and the row's year without
  // touching the previous-year box.
  s->press(QStringLiteral("cmdAll"));
  s->setBoxText(QStringLiteral("txtYearno"), QStringLiteral("2024"));
  // Leaving the year box fills the previous-year box with the year less one, so 2024 gives 2023.
  leave(*s, "txtYearno");
  EXPECT_EQ(box(*s, "txtYearno1"), QStringLiteral("2023"));
  s->rows().readAll();
  // The row is searched for by its year, so the test does not rely on the order in which the
  // screen lists the rows.
  int earlier = -1;
  for (int i = 0; i < s->rows().size(); ++i)
    if (s->rows().row(i).text(QStringLiteral("yearno")) == QStringLiteral("2023"))
      earlier = i;
  s->clickCell(earlier, QStringLiteral("rentno"));
  // The box now holds the clicked row's own 40.00 and no longer a total, which would be 70.00 for
  // all three rows.
  EXPECT_EQ(box(*s, "Text2"), QStringLiteral("40.00"));
  EXPECT_EQ(box(*s, "txtYearno"), QStringLiteral("2023"));
  // Still 2023 and not 2022: the click sets the year without running the code for leaving the box.
  EXPECT_EQ(box(*s, "txtYearno1"), QStringLiteral("2023"));
  s->setBoxText(QStringLiteral("txtYearno"), QString());
  leave(*s, "txtYearno");
  // An empty year counts as zero, so the year before it is -1.
  EXPECT_EQ(box(*s, "txtYearno1"), QStringLiteral("-1"));
}

TEST_F(StatementScreenTest, TypingInASearchBoxRemovesTheFilterFirst) {
  statement("โครงการ ก", "001", "2024");
  statement("โครงการ ข", "002", "2023");
  auto s = open(*context);
  s->setBoxText(QStringLiteral("txtYearno"), QStringLiteral("2024"));
  s->press(QStringLiteral("cmdYear"));
  s->rows().readAll();
  ASSERT_EQ(s->rows().size(), 1);
  // Contract 002 lies outside the year filter; typing its number finds it.
  auto* number = s->findChild<QLineEdit*>(QStringLiteral("txtname"));
  ASSERT_NE(number, nullptr);
  number->clear();
  // Typed key by key, because it is the typing that has to lift the filter.
  QTest::keyClicks(number, QStringLiteral("002"));
  s->rows().readAll();
  // Both contracts are listed again: the search moves to the matching row and does not narrow the
  // list to it.
  EXPECT_EQ(s->rows().size(), 2) << "the filter is gone";
  ASSERT_TRUE(s->currentRecord());
  EXPECT_EQ(s->currentRecord()->text(QStringLiteral("rentno")), QStringLiteral("002"));
}

TEST_F(StatementScreenTest, AmountColumnsShowZeroAsBlankAndTakeAmountsUpToTheirMask) {
  statement("โครงการ ก", "001", "2024", {{"dcapital", "0.00"}, {"pcapital", "12.50"}, {"credit", "0.00"}});
  auto s = open(*context);
  auto* grid = s->findChild<QTableView*>(QStringLiteral("Grid1"));
  ASSERT_NE(grid, nullptr);
  QAbstractItemModel* model = grid->model();
  // Finds a column by its title, so the checks do not depend on column positions.
  const auto column = [&](const char* header) {
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->headerData(c, Qt::Horizontal).toString() == QString::fromLatin1(header))
        return c;
    return -1;
  };
  EXPECT_EQ(model->index(0, column("Dcapital")).data().toString(), QString()) << "column 6 shows zero as blank";
  EXPECT_EQ(model->index(0, column("Pcapital")).data().toString(), QStringLiteral("12.50"));
  EXPECT_EQ(model->index(0, column("Credit")).data().toString(), QStringLiteral("0.00")) << "column 17 shows its zero";
  struct Case {
    const char* header;
    const char* typed;
    bool taken;
  };
  // The bounds differ by column: Dcapital takes seven digits before the point, Pcapital six.
  // Credit accepts the 1000000 that Pcapital refuses. The first case also shows that thousands
  // separators are accepted in typed amounts.
  const Case cases[] = {{"Dcapital", "9,999,999.99", true},
                        {"Dcapital", "10000000.00", false},
                        {"Pcapital", "999999.99", true},
                        {"Pcapital", "1000000", false},
                        {"Credit", "1000000", true}};
  for (const Case& c : cases) {
    // The prompter keeps its whole history, so each case compares the count before and after: one
    // question for a refused amount, none for one that is taken.
    const int before = int(prompter.asked().size());
    if (!c.taken)
      prompter.script(common::Answer::Ok);
    EXPECT_EQ(model->setData(model->index(0, column(c.header)), QString::fromLatin1(c.typed), Qt::EditRole), c.taken)
        << c.header << " " << c.typed;
    ASSERT_EQ(int(prompter.asked().size()) - before, c.taken ? 0 : 1) << "a refused amount says why";
    if (!c.taken) {
      EXPECT_TRUE(prompter.asked().last().text.contains(QStringLiteral("ต้องไม่เกิน"))) << prompter.asked().last().text.toStdString();
    }
  }
}

TEST_F(StatementScreenTest, YearTotalsIncludeAPendingTransfer) {
  writeLedger();
  // A row marked deleted neither blocks the transfer nor counts.
  const qint64 marked = statement("อื่น", "X", "2025", {{"dcapital", "1.00"}});
  (void)data::Table(*db, QStringLiteral("loan_stt")).mark(marked);
  auto s = open(*context);
  s->press(QStringLiteral("cmdTran2"));
  s->setBoxText(QStringLiteral("txtYearno"), QStringLiteral("2025"));
  s->press(QStringLiteral("cmdYear"));
  // This is the bcapital of K1's record of 1 October, the one 2025 row of the transfer. It is not
  // stored yet, so the total has to take in the screen's pending rows as well as the table.
  EXPECT_EQ(box(*s, "Text4"), QStringLiteral("800.00"));
  EXPECT_EQ(box(*s, "Text9"), QStringLiteral("0.00"));
}

// Adds a statement file uploaded by the office to the base fixture, for the tests that compare it
// with stored statements or export them. Contract 001/2545 appears on both sides for 2024 and
// 2023; the other contracts have no partner.
class StatementFileTest : public StatementScreenTest {
protected:
  // The base setup has to run first, since statement needs the open database and the paths need
  // the installation.
  void SetUp() override {
    StatementScreenTest::SetUp();
    statement("โครงการ ก", "001/2545", "2024",
              {{"dcapital", "1000.00"}, {"bcapital", "800.00"}, {"dinterest", "50.00"}, {"pinterest", "20.00"},
               {"pintr_01", "15.00"}, {"pintr_02", "5.00"}, {"bintr_01", "10.00"}});
    // Its project name and contract number join to the same text as the
    // file's "A" and "BC", which is not the same contract.
    statement("AB", "C", "2024", {{"dcapital", "500.00"}, {"bcapital", "500.00"}});
    statement("โครงการ ก", "001/2545", "2023", {{"pintr_01", "7.00"}, {"pintr_02", "1.00"}});
    // The folder is made before the script is asked to write into it; both it and the file name
    // carry the session's office code.
    QDir(installation.root()).mkpath(QStringLiteral("upload/WXYZ"));
    // Against the stored 2024 row of 001/2545 this gives a dcapital difference of 1100.00 less
    // 1000.00, or 100.00, and a bcapital difference of 0.00 less 800.00, or -800.00. Differences
    // are the file's value less the statement's.
    const QJsonArray file{
        QJsonObject{{"yearno", "2024"}, {"projname", "โครงการ ก"}, {"rentno", "001/2545"}, {"dcapital", "1100.00"},
                    {"bcapital", "0.00"}, {"dinterest", "60.00"}, {"pintr_01", "12.00"}, {"pintr_02", "3.00"},
                    {"bintr_01", "30.00"}, {"bintr_02", "4.00"}},
        QJsonObject{{"yearno", "2024"}, {"projname", "A"}, {"rentno", "BC"}, {"dcapital", "9.00"}},
        QJsonObject{{"yearno", "2023"}, {"projname", "โครงการ ก"}, {"rentno", "001/2545"}, {"pintr_01", "6.00"},
                    {"pintr_02", "2.00"}}};
    runPython(QDir(qEnvironmentVariable("LOAN_STATEMENT_FIXTURES")).filePath(QStringLiteral("write_office_statements.py")),
              {QDir(installation.root()).filePath(QStringLiteral("upload/WXYZ/WXYZstt.dbf")),
               QString::fromUtf8(QJsonDocument(file).toJson(QJsonDocument::Compact))});
  }

  static QVariant at(const data::ResultTable& t, int row, const char* column) { return t.value(row, QString::fromLatin1(column)); }
  // What the status line says of files written in the installation root.
  QString written(const QStringList& names) const {
    QStringList paths;
    for (const QString& name : names)
      paths << QDir::toNativeSeparators(QFileInfo(QDir(installation.root()).filePath(name)).absoluteFilePath());
    return QStringLiteral("เขียนแฟ้ม %1 แล้ว").arg(paths.join(QStringLiteral(", ")));
  }
};

TEST_F(StatementFileTest, ClosingPrincipalComparisonJoinsOnTheNameAndNumberPair) {
  auto s = open(*context);
  s->setBoxText(QStringLiteral("txtYearno"), QStringLiteral("2024"));
  // Leaving the box sets the previous year to 2023, which the partner-year column opint1 checked
  // below relies on.
  leave(*s, "txtYearno");
  s->press(QStringLiteral("Command9"));
  ASSERT_EQ(rows.tables().size(), 1);
  const data::ResultTable& t = rows.tables()[0];
  // One row for each stored 2024 statement. The file's "A" and "BC" adds no row, so the comparison
  // starts from the statements and looks up the file.
  ASSERT_EQ(t.rows.size(), 2);
  // The unmatched row sorts first, with empty file columns and differences.
  EXPECT_EQ(at(t, 0, "mindex").toString(), QStringLiteral("M-C"));
  EXPECT_TRUE(at(t, 0, "projname").isNull());
  EXPECT_TRUE(at(t, 0, "bcapital00").isNull());
  EXPECT_EQ(at(t, 1, "bcapital00").toString(), QStringLiteral("-800.00"));
  EXPECT_EQ(at(t, 1, "dcapital00").toString(), QStringLiteral("100.00"));
  // The sum of the file's bintr_01 and bintr_02, 30.00 and 4.00.
  EXPECT_EQ(at(t, 1, "binterest").toString(), QStringLiteral("34.00"));
  EXPECT_EQ(at(t, 1, "binterest00").toString(), QStringLiteral("15.00"));
  EXPECT_EQ(at(t, 1, "opint1").toString(), QStringLiteral("-1.00")); // 6 in the file's 2023, 7 in the statement's
  EXPECT_EQ(t.column(QStringLiteral("yearno")), -1);
  // The comparison is also written to vstt.dbf, with its rows in the order in which they were
  // shown.
  const QJsonArray vstt = readDbf(QDir(installation.root()).filePath(QStringLiteral("vstt.dbf")));
  ASSERT_EQ(vstt.size(), 2);
  EXPECT_EQ(vstt[1].toObject()[QStringLiteral("values")].toObject()[QStringLiteral("bcapital00")].toString(),
            QStringLiteral("-800.00"));
}

TEST_F(StatementFileTest, ComparisonsKeepAndFillRowsAsEachSays) {
  QMainWindow window;
  BrowserScreen* s = open(*context).release();
  window.setCentralWidget(s);
  s->setBoxText(QStringLiteral("txtYearno"), QStringLiteral("2024"));
  // Left empty, the previous year is -1: no partner-year columns.
  leave(*s, "txtYearno");
  // Sets the value an empty year would give, so the comparisons run without a partner year.
  s->setBoxText(QStringLiteral("txtYearno1"), QStringLiteral("-1"));
  s->press(QStringLiteral("Command14"));
  s->press(QStringLiteral("Command11"));
  EXPECT_EQ(ui::statusText(s), written({QStringLiteral("ตรวจสอบสถานะหนี้.xls"), QStringLiteral("vstt.dbf")}));
  s->press(QStringLiteral("Command12"));
  EXPECT_EQ(ui::statusText(s), written({QStringLiteral("vstt.dbf")}));
  // Command14 and Command11 present one table each and Command12 two, so the positions used below
  // are 0, 1, and then 2 and 3.
  ASSERT_EQ(rows.tables().size(), 4);
  EXPECT_TRUE(at(rows.tables()[0], 1, "opintr1").isNull());
  // Only the contract the file shows paid off.
  const data::ResultTable& paidOff = rows.tables()[1];
  // The file gives 001/2545 a bcapital of 0.00. The other statement has no partner in the file, so
  // it does not count as paid off.
  ASSERT_EQ(paidOff.rows.size(), 1);
  // Not the 34.00 that Command9 shows for the same contract: 45.00 equals the file's dinterest of
  // 60.00 less its pintr_01 of 12.00 and pintr_02 of 3.00.
  EXPECT_EQ(at(paidOff, 0, "binterest").toString(), QStringLiteral("45.00"));
  // One row of titles and the one paid-off contract.
  EXPECT_EQ(readXls(QDir(installation.root()).filePath(QStringLiteral("ตรวจสอบสถานะหนี้.xls"))).size(), 2);
  // The filled comparison: the join first, then sorted; the unmatched row
  // shows its own values and differs by minus them.
  const data::ResultTable& sorted = rows.tables()[3];
  ASSERT_EQ(sorted.rows.size(), 2);
  EXPECT_EQ(at(sorted, 0, "projname").toString(), QStringLiteral("AB"));
  EXPECT_EQ(at(sorted, 0, "dcapital").toString(), QStringLiteral("500.00"));
  EXPECT_EQ(at(sorted, 0, "dcapital00").toString(), QStringLiteral("-500.00"));
  EXPECT_EQ(at(rows.tables()[2], 0, "projname").toString(), QStringLiteral("AB"));
}

TEST_F(StatementFileTest, ExportsWriteTheViewAndTheStoredYearUnderOneName) {
  QMainWindow window;
  BrowserScreen* s = open(*context).release();
  window.setCentralWidget(s);
  s->setBoxText(QStringLiteral("txtYearno"), QStringLiteral("2024"));
  s->press(QStringLiteral("cmdYear"));
  // Both exports share this base name, taken from the day's date, and differ in their extension,
  // so neither overwrites the other.
  const QString file = statements::exportName(QDate::currentDate());
  s->press(QStringLiteral("cmdToxls"));
  EXPECT_EQ(ui::statusText(s), written({file + QStringLiteral(".xls")}));
  s->press(QStringLiteral("Command8"));
  EXPECT_EQ(ui::statusText(s), written({file + QStringLiteral(".dbf")}));
  const QString name = QDir(installation.root()).filePath(file);
  const QList<QStringList> sheet = readXls(name + QStringLiteral(".xls"));
  // The title row and the two statements of 2024; the 2023 row is outside the view that cmdYear
  // set.
  ASSERT_EQ(sheet.size(), 3);
  EXPECT_EQ(sheet[0].first(), QStringLiteral("mindex"));
  EXPECT_EQ(sheet[0].size(), 40);
  const QJsonArray table = readDbf(name + QStringLiteral(".dbf"));
  // The table file has no title row among its records, so the same two statements give two here.
  ASSERT_EQ(table.size(), 2);
  // Ordered by contract number.
  EXPECT_EQ(table[0].toObject()[QStringLiteral("values")].toObject()[QStringLiteral("rentno")].toString(),
            QStringLiteral("001/2545"));
  EXPECT_EQ(table[1].toObject()[QStringLiteral("values")].toObject()[QStringLiteral("rentno")].toString(), QStringLiteral("C"));
}

TEST_F(StatementScreenTest, SecondScreenTransfersWithTheContractsAndExportsExcel2) {
  writeLedger();
  // Only K1 gets a contract, under an office code that differs from the session's, so the test can
  // tell which of the two a transferred row received.
  data::Table contracts(*db, QStringLiteral("loan_rec"));
  data::Record c(contracts.schema());
  c.setValue(QStringLiteral("mindex"), QStringLiteral("K1"));
  c.setValue(QStringLiteral("pv_code"), QStringLiteral("ABCD"));
  (void)contracts.insert(c);
  auto s = open(*context, true);
  // The second screen has neither the previous-year box nor the comparison button, so both lookups
  // must come back null.
  EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtYearno1")), nullptr);
  EXPECT_EQ(s->findChild<QPushButton*>(QStringLiteral("Command9")), nullptr);
  s->press(QStringLiteral("cmdTran"));
  s->rows().readAll();
  ASSERT_EQ(s->rows().size(), 3);
  // K2 has no contract: no key and no office code.
  EXPECT_EQ(s->rows().row(0).text(QStringLiteral("mindex")), QString());
  EXPECT_EQ(s->rows().row(0).text(QStringLiteral("pv_code")), QString());
  // K1's processing row of 2 October is its 2025 group's last.
  EXPECT_EQ(s->rows().row(2).decimal(QStringLiteral("bcapital")), baht("1.00"));
  // Taken from the contract and not from the session, whose code is WXYZ.
  EXPECT_EQ(s->rows().row(2).text(QStringLiteral("pv_code")), QStringLiteral("ABCD"));
  s->press(QStringLiteral("cmdToxls"));
  const QList<QStringList> sheet =
      readXls(QDir(installation.root()).filePath(statements::exportName(QDate::currentDate()) + QStringLiteral(".xls")));
  // The title row and three statements, exported while they are still pending, since the save
  // comes afterwards.
  EXPECT_EQ(sheet.size(), 4);
  s->edit();
  ASSERT_TRUE(s->save());
  // Once the rows are stored, a newly opened second screen no longer offers the transfer.
  auto again = open(*context, true);
  EXPECT_FALSE(enabled(*again, "cmdTran"));
}
