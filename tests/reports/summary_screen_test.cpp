/*
 * Drives the summary screen through its buttons and checks what leaves it: the xls files, the
 * printed reports, the row windows, the messages and the status line. SetUp seeds the database and
 * both ledgers, then builds the screen on a context whose prompter, printer and row presenter are
 * test doubles that record what they are given. Files are read back by a Python script and prints
 * by way of a PDF and pdftotext, so the checks cover the finished output and not just the data
 * handed over. Answers to questions have to be scripted before the button is pressed.
 */
#include "reports/screens/summary_screen.h"

#include "support/doubles.h"
#include "ui/report/qt_report_printer.h"
#include "ui/status_line.h"

#include "reports_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>

using namespace reports_test;
using common::Answer;

namespace {

// The cells of the one sheet xlrd reads from the file, as text.
QList<QStringList> readBack(const QString& file) {
  // The interpreter comes from LOAN_CHECKER_PYTHON and the script from the folder in
  // LOAN_PLATFORM_FIXTURES; both variables must be set for the file tests to run.
  QProcess process;
  process.start(qEnvironmentVariable("LOAN_CHECKER_PYTHON"),
                {QDir(qEnvironmentVariable("LOAN_PLATFORM_FIXTURES")).filePath(QStringLiteral("read_xls.py")), file});
  // waitForFinished also returns false when the process never started, so a missing interpreter
  // ends here. The empty list then fails the caller's row count as well.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "read_xls.py failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  QList<QStringList> rows;
  const QJsonArray sheet = QJsonDocument::fromJson(process.readAllStandardOutput())
                               .object()[QStringLiteral("sheets")][0][QStringLiteral("rows")]
                               .toArray();
  for (const auto& row : sheet) {
    QStringList cells;
    // Each cell arrives as an array whose second element is the value. QJsonValue::toString gives
    // an empty string for anything that is not a JSON string.
    for (const auto& c : row.toArray())
      cells << c.toArray()[1].toString();
    rows << cells;
  }
  return rows;
}

} // namespace

// One office, 1234, with two contracts of project P01 and one of P02 on the
// yearly and monthly ledgers; the screen's period is the fiscal year 2024.
class SummaryScreenTest : public ReportsFixture {
protected:
  void SetUp() override {
    ReportsFixture::SetUp();
    // The office is put into the session before the screen is built on it.
    session.gcode = QStringLiteral("1234");
    session.tcompany = u("สำนักงานกองทุนจังหวัดทดสอบ");
    insert("projitms", {{"pj_pv_code", "1234"}, {"pj_code", "P01"}, {"pj_name", u("โครงการเลี้ยงโค")}});
    // The project of office 9999 must not show up in the project list of office 1234.
    insert("projitms", {{"pj_pv_code", "9999"}, {"pj_code", "P09"}, {"pj_name", u("โครงการอื่น")}});
    insert("pjtypes", {{"pt_code", "01"}, {"pt_name", u("เงินกู้ระยะสั้น")}});
    const auto contract = [this](const char* mindex, const char* rentno, const char* projcode, const char* principle) {
      insert("loan_rec", {{"mindex", mindex}, {"rid", mindex}, {"rentno", rentno}, {"pv_code", "1234"},
                          {"projcode", projcode}, {"projname", u("โครงการเลี้ยงโค")}, {"code", "01"},
                          {"firstname", u("สมหญิง")}, {"principle", principle}});
    };
    contract("K1", "00001/2565", "P01", "10000");
    contract("K2", "00002/2565", "P01", "5000");
    contract("K3", "00003/2565", "P02", "3000");
    // The fixed fields are joined with the amounts of the row; an amount that is not given here is
    // left to writeLedger.
    const auto row = [](const char* mindex, const char* rentno, const char* projcode, QDate date, const char* mid,
                        const Values& amounts) {
      return Values{{"mindex", mindex}, {"rentno", rentno}, {"projcode", projcode}, {"date", date}, {"mid", mid}} + amounts;
    };
    // The rows of 2023-09-30 with mid 8 close the fiscal year 2566, the payments with mid 9 fall
    // in 2567. Repaid principal is 1000 and 2000, together 3000; interest is 250 and 100, together
    // 350. K3 has no payment.
    const QList<Values> ledger{
        row("K1", "00001/2565", "P01", QDate(2023, 9, 30), "8", {{"dcapital", "10000"}, {"pcap0", "10000"}}),
        row("K1", "00001/2565", "P01", QDate(2024, 2, 1), "9", {{"rcpno", "R-1"}, {"payrec", "1250"}, {"payment", "1250"}, {"pcapital", "1000"}, {"pinterest", "250"}, {"dcapital", "10000"}, {"pcap0", "10000"}}),
        row("K2", "00002/2565", "P01", QDate(2023, 9, 30), "8", {{"dcapital", "5000"}, {"pcap0", "5000"}}),
        row("K2", "00002/2565", "P01", QDate(2024, 3, 1), "9", {{"rcpno", "R-2"}, {"payrec", "2100"}, {"payment", "2100"}, {"pcapital", "2000"}, {"pinterest", "100"}, {"dcapital", "5000"}, {"pcap0", "5000"}}),
        row("K3", "00003/2565", "P02", QDate(2023, 9, 30), "8", {{"dcapital", "3000"}}),
    };
    // Both ledgers get the same rows, so a button's expected figures do not depend on which of the
    // two it reads.
    writeLedger(QStringLiteral("wexas_y.dbf"), ledger);
    writeLedger(QStringLiteral("wexas_m.dbf"), ledger);
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, &printer, &rows, nullptr, installation.root(), nullptr});
    screen = std::make_unique<reports::SummaryScreen>(*context);
    screen->fields().setValue(QStringLiteral("txtDate_start"), QDate(2023, 10, 1));
    screen->fields().setValue(QStringLiteral("txtDate_stop"), QDate(2024, 9, 30));
  }

  // The screen in a main window while it lives, for its status line; the
  // fixture keeps owning it.
  struct SeatedInWindow {
    // setCentralWidget makes the window the owner of the screen.
    explicit SeatedInWindow(QWidget& screen) { window.setCentralWidget(&screen); }
    // Runs before the window member is destroyed. Without taking the screen back, the window would
    // delete it and the fixture's unique_ptr would delete it a second time.
    ~SeatedInWindow() { (void)window.takeCentralWidget(); }
    QMainWindow window;
  };

  // The assertion leaves only this helper, not the calling test, so a missing button is reported
  // and the test goes on without a click.
  void press(const char* button) {
    auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_TRUE(b) << button;
    b->click();
  }
  [[nodiscard]] QString file(const char* name) const { return QDir(installation.root()).filePath(QString::fromLatin1(name)); }

  // The text of a recorded job printed to a PDF, as pdftotext reads it.
  QString printedText(ui::ReportJob job) {
    // The job is a copy, so switching it to PDF leaves the recorded one as the screen made it.
    job.mode = ui::ReportJob::Mode::Pdf;
    job.pdfFile = QDir(installation.root()).filePath(job.layout + QStringLiteral(".pdf"));
    // A prompter of its own keeps messages of this second print out of the list the tests check.
    support::ScriptedPrompter quiet;
    ui::QtReportPrinter pdf(quiet, QStringLiteral(LOAN_SOURCE_ROOT));
    if (!pdf.print(job))
      return {};
    QProcess p;
    // The final dash sends the text to standard output, and -layout keeps the columns side by
    // side.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
    // The result is not looked at: if pdftotext is missing or fails, the text is empty and the
    // caller's search for the totals fails.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // Members are destroyed in reverse order, so the screen goes first, then the context, then the
  // doubles and the session the context was built from. Moving the screen further up would break
  // that.
  common::Session session;
  support::ScriptedPrompter prompter;
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  std::unique_ptr<ui::ScreenContext> context;
  std::unique_ptr<reports::SummaryScreen> screen;
};

TEST_F(SummaryScreenTest, ChecksFilesAndExportsCarryTheirColumnsAndThaiTexts) {
  const struct {
    const char* button;
    const char* file;
    QStringList firstColumns;
    int rows;
    QString thai;      // a text some row holds
    int windows;       // row windows shown before the file
  } cases[] = {
      {"Command14", "chkfile2.xls", {"ss", "mindex", "projcode"}, 3, u("สมหญิง"), 0},
      {"Command28", "chkfile3.xls", {"ss", "mindex", "projcode"}, 3, u("สมหญิง"), 0},
      {"Command19", "chkfile.xls", {"ss", "mindex", "projcode"}, 3, u("โครงการเลี้ยงโค"), 0},
      {"Command12", "chkfile1.xls", {"ss", "mindex", "projcode"}, 3, u("โครงการเลี้ยงโค"), 0},
      // The month ledger's years that end on a fiscal-year-end row; K1's year 2567 ends on a payment.
      {"Command20", "chkfile1.xls", {"mid", "mindex", "prentno"}, 3, QString(), 2},
      {"Command27", "stt.xls", {"mindex", "projcode", "projname"}, 3, u("โครงการเลี้ยงโค"), 0},
      {"Command1", "stt1.xls", {"mindex", "projcode", "projname"}, 2, u("โครงการเลี้ยงโค"), 0},
      {"Command3", "stt2.xls", {"mindex", "code", "pt_name"}, 2, u("เงินกู้ระยะสั้น"), 0},
  };
  const SeatedInWindow seated(*screen);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Command12 and Command20 both write chkfile1.xls. Were the file left in place, the second
    // would ask whether to overwrite it, and no answer is scripted here.
    QFile::remove(file(c.file));
    // The line is cleared so that the text found later can only come from this press.
    ui::tellStatus(screen.get(), QString());
    // The presenter collects its tables over the whole loop, so the windows of one press are the
    // difference.
    const qsizetype windowsBefore = rows.tables().size();
    press(c.button);
    EXPECT_EQ(rows.tables().size() - windowsBefore, c.windows);
    // The status line names the file written, by its whole path.
    EXPECT_EQ(ui::statusText(screen.get()),
              u("เขียนแฟ้ม %1 แล้ว").arg(QDir::toNativeSeparators(QFileInfo(file(c.file)).absoluteFilePath())));
    const QList<QStringList> sheet = readBack(file(c.file));
    // One more than the data rows, for the row of column names on top.
    ASSERT_EQ(sheet.size(), c.rows + 1);
    EXPECT_EQ(sheet[0].mid(0, 3), c.firstColumns);
    if (!c.thai.isEmpty()) {
      bool found = false;
      // The search skips the header row and accepts the text in any column.
      for (const QStringList& r : sheet.mid(1))
        found = found || r.contains(c.thai);
      EXPECT_TRUE(found) << c.thai.toStdString();
    }
  }
  // No message confirms a file.
  EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(SummaryScreenTest, AnExistingFileIsReplacedOnlyAfterAYesAndAFailedWriteIsReported) {
  QFile old(file("stt.xls"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  const SeatedInWindow seated(*screen);
  prompter.script(Answer::No);
  press("Command27");
  EXPECT_EQ(prompter.texts(), QStringList{u("มีแฟ้ม stt.xls อยู่แล้ว ต้องการเขียนทับหรือไม่")});
  // Still the three bytes of "old", so a No leaves the file as it was.
  EXPECT_EQ(QFileInfo(file("stt.xls")).size(), 3);
  EXPECT_EQ(ui::statusText(screen.get()), QString()) << "a file kept is not said written";

  prompter.script(Answer::Yes);
  press("Command27");
  // The header and one row for each of the three contracts.
  EXPECT_EQ(readBack(file("stt.xls")).size(), 4);

  // A folder where the file should go: the write fails with a message and the folder stays.
  ASSERT_TRUE(QDir(installation.root()).mkdir(QStringLiteral("stt1.xls")));
  // The folder counts as an existing file, so the overwrite question comes first and takes the
  // Yes; the Ok answers the message about the failed write.
  prompter.script({Answer::Yes, Answer::Ok});
  press("Command1");
  // Four in all: the question answered No, the one answered Yes, the question about stt1.xls and
  // the failure message.
  ASSERT_EQ(prompter.asked().size(), 4);
  EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("stt1.xls"))) << prompter.texts().last().toStdString();
  EXPECT_TRUE(QFileInfo(file("stt1.xls")).isDir());
}

TEST_F(SummaryScreenTest, TheProvinceCheckStopsTheCheckedFilesWithoutAnOfficeCode) {
  // The check looks at the box on the screen; the session still holds 1234.
  screen->fields().setValue(QStringLiteral("txtPv_code"), QString());
  for (const char* button : {"Command19", "Command12", "Command20"}) {
    prompter.script(Answer::Ok);
    press(button);
  }
  EXPECT_EQ(prompter.texts(), QStringList(3, u("รหัสจังหวัดไม่ได้ป้อน กรุณาป้อน")));
  EXPECT_FALSE(QFileInfo::exists(file("chkfile.xls")));
  EXPECT_FALSE(QFileInfo::exists(file("chkfile1.xls")));
  // Command20 shows two windows when it runs through, so an empty list proves that the check comes
  // before them.
  EXPECT_TRUE(rows.tables().isEmpty());
}

// The totals follow from the seeded rows: the principles 10000, 5000 and 3000 make 18,000.00,
// repaid principal makes 3,000.00 and interest 350.00.
TEST_F(SummaryScreenTest, ThePrintsCarryTheirTotals) {
  const struct {
    const char* button;
    const char* layout;
    QStringList totals;
  } cases[] = {
      {"Command21", "rep_debt_total1", {"18,000.00", "3,000.00", "350.00"}},
      {"Command23", "rep_debt_total11", {"18,000.00", "3,000.00"}},
      {"Command25", "rep_debt_y_total", {"18,000.00", "3,000.00", "350.00"}},
      {"Command4", "rep_rec2", {"3,000.00", "350.00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    press(c.button);
    ASSERT_FALSE(printer.jobs().isEmpty());
    // A press that recorded nothing would leave the previous job last, and its different layout
    // name would be caught here.
    EXPECT_EQ(printer.jobs().last().layout, QString::fromLatin1(c.layout));
    const QString text = printedText(printer.jobs().last());
    EXPECT_TRUE(text.contains(u("รวมทั้งสิ้น"))) << text.toStdString();
    for (const QString& total : c.totals)
      EXPECT_TRUE(text.contains(total)) << total.toStdString() << "\n" << text.toStdString();
  }
  // The per-project print shows its rows in a window first.
  ASSERT_EQ(rows.tables().size(), 1);
  // One row for P01 and one for P02.
  EXPECT_EQ(rows.tables()[0].rows.size(), 2);
}

TEST_F(SummaryScreenTest, TheProjectListHoldsTheOfficesProjects) {
  auto* combo = screen->findChild<QComboBox*>(QStringLiteral("cboprojcode"));
  ASSERT_TRUE(combo);
  // The list is filled when the box receives the focus. Sending the event directly does this
  // without a visible, active window.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(combo, &in);
  ASSERT_EQ(combo->count(), 1);
  // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the test
  // emits it to stand for the click.
  emit combo->activated(0);
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjcode")), QStringLiteral("P01"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjname")), u("โครงการเลี้ยงโค"));
  // The per-contract file now holds the project's contracts only.
  press("Command27");
  // The header, K1 and K2; K3 belongs to P02.
  EXPECT_EQ(readBack(file("stt.xls")).size(), 3);
}
