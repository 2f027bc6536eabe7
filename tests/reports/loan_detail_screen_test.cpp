/*
 * Drives the loan detail screen as a user would, by typing, moving the focus and pressing buttons,
 * and checks what it shows, asks, prints and writes. The fixture gives the screen a real database
 * but replaces the prompter, the printer and the row presenter with doubles that play scripted
 * answers or record calls. Answers have to be scripted before the button press that asks for them.
 * Two forms of the screen are covered, the current one and an older one where a province must be
 * chosen first.
 */
#include "reports/screens/loan_detail_screen.h"

#include "data/migrate.h"
#include "data/table.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "support/doubles.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using common::Answer;
using reports::LoanDetailScreen;

namespace {

// Delivers the event straight to the widget and returns once it is handled, so the test needs no
// visible window or real keyboard focus.
void focus(QWidget* w, QEvent::Type type) {
  QFocusEvent event(type, Qt::TabFocusReason);
  QApplication::sendEvent(w, &event);
}

} // namespace

// An office 1234 with two contracts whose numbers share a beginning, and a
// province list for the older screen.
class LoanDetailScreenTest : public ::testing::Test {
protected:
  // The context is built last because it refers to the open database and to the session. Screens
  // are opened by the tests themselves, which can still change the session before that.
  void SetUp() override {
    settings = support::freshDatabase(installation);
    db = data::openOfficeDatabase(settings);
    session.gcode = QStringLiteral("1234");
    session.tcompany = QStringLiteral("สำนักงานจังหวัดทดลอง");
    // Both numbers begin with "0000", so a typed beginning can match either of them.
    contract("00001", "สมชาย", "2000");
    contract("000012", "สมหญิง", "3000");
    insert("province", {{"pv_code", "10"}, {"pvscode", "1234"}, {"pv_name", "ทดลอง"}});
    insert("loan_due", {{"pv_code", "1234"}, {"prentno", "123400001"}, {"rentno", "00001"}, {"duedate", "2006-03-15"},
                        {"payrec", "2000"}});
    insert("loan_rcp", {{"rid", "r1"}, {"pv_code", "1234"}, {"prentno", "123400001"}, {"rentno", "00001"},
                        {"rcpno", "2549/0000001"}, {"date", "2006-03-01"}, {"pay", "1250.50"}, {"int", "49.50"}});
    context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{
        *db, session, prompter, &printer, &presenter, nullptr, installation.root()});
  }
  void insert(const QString& table, const QMap<QString, QString>& values) {
    data::Table t(*db, table);
    data::Record r(t.schema());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
      r.setValue(it.key(), it.value());
    t.insert(r);
  }
  void contract(const QString& rentno, const QString& firstname, const QString& principle) {
    insert("loan_rec", {{"rid", rentno}, {"pv_code", "1234"}, {"projcode", "P1"}, {"projname", "โครงการทดลอง"},
                        {"rentno", rentno}, {"prentno", "1234" + rentno}, {"mindex", "1234P1" + rentno},
                        {"firstname", firstname}, {"principle", principle}});
  }
  // Has to run before type, press or field, which all use the screen. Opening again replaces the
  // screen.
  void open(reports::LoanDetailScreen::Form form) { screen = std::make_unique<reports::LoanDetailScreen>(*context, form); }
  // Setting the text is only half of the entry; the focus-out event stands for leaving the field,
  // after which the tests expect the contract to be looked up.
  void type(const char* rentno) {
    screen->fields().setValue(QStringLiteral("txtRentno"), QString::fromLatin1(rentno));
    focus(screen->fields().control(QStringLiteral("txtRentno")), QEvent::FocusOut);
  }
  // Finds the button by its object name, which must exist on the screen. A disabled button ignores
  // click().
  void press(const char* button) { screen->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
  QString field(const char* control) { return screen->fields().text(QString::fromLatin1(control)); }

  // Destruction runs from the bottom up: the screen goes before the context it was given, and the
  // context before the doubles, the session and the database it points to.
  support::TempInstallation installation;
  data::ConnectionSettings settings;
  std::unique_ptr<data::Database> db;
  common::Session session;
  support::ScriptedPrompter prompter;
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter presenter;
  std::unique_ptr<ui::ScreenContext> context;
  std::unique_ptr<reports::LoanDetailScreen> screen;
};

// Goes through picking, typing and a failed search in one screen, so values left over from the
// step before would show up as wrong keys.
TEST_F(LoanDetailScreenTest, FoundContractSetsNumberKeyAndPrefixedNumberFromTheStoredRow) {
  open(LoanDetailScreen::Form::Current);
  // A pick in the list first, then a typed beginning of the other number.
  focus(screen->fields().control(QStringLiteral("txtRentno")), QEvent::FocusIn);
  auto* list = screen->findChild<QTableWidget*>(QStringLiteral("lstLoan_rec"));
  ASSERT_EQ(list->rowCount(), 2);
  screen->pickContract(1);
  // The second list row is 000012, giving "1234" + "000012". The typed search below must replace
  // this number along with the others.
  EXPECT_EQ(field("txtPrentno"), "1234000012");
  type("0000");
  // The typed beginning is completed to the full stored number, and of the two matches the first
  // is taken.
  EXPECT_EQ(field("txtRentno"), "00001");
  EXPECT_EQ(field("txtPrentno"), "123400001");
  EXPECT_EQ(field("txtMindex"), "1234P100001");
  EXPECT_EQ(field("txtFirstname"), "สมชาย");

  press("Command3");
  ASSERT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(printer.jobs()[0].layout, "rep_detail");
  EXPECT_EQ(printer.jobs()[0].rows.rows.size(), 3); // the instalment twice and the receipt
  EXPECT_EQ(printer.jobs()[0].header.value(0, "firstname").toString(), "สมชาย");
  EXPECT_EQ(presenter.titles(), QStringList{"vloan"});

  // A number that finds nothing leaves no earlier contract to print.
  type("9");
  // One answer for each of the two buttons: both must show a message, and the job count stays at
  // the one printed before.
  prompter.script({Answer::Ok, Answer::Ok});
  press("Command3");
  press("Command12");
  EXPECT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(prompter.texts().size(), 2);
}

// The session already holds office 1234, yet the older form starts with an empty code and does not
// take it over.
TEST_F(LoanDetailScreenTest, OlderScreenRefusesPrintsUntilAProvinceIsChosen) {
  open(LoanDetailScreen::Form::Older);
  EXPECT_TRUE(field("txtPv_code").isEmpty());
  // One answer for each of the eight buttons below; the two counts have to change together.
  for (int i = 0; i < 8; ++i)
    prompter.script(Answer::Ok);
  for (const char* button : {"Command1", "Command3", "Command6", "Command8", "Command9", "Command11", "Command12", "Command14"})
    press(button);
  EXPECT_EQ(prompter.texts(), QStringList(8, QStringLiteral("รหัสจังหวัดไม่ได้ป้อน กรุณาป้อน")));
  EXPECT_TRUE(printer.jobs().isEmpty());

  // Qt signals only a changed index, so the box must not start on entry 0. The code shown is the
  // row's pvscode "1234", not its pv_code "10".
  screen->findChild<QComboBox*>(QStringLiteral("cboProvince"))->setCurrentIndex(0);
  EXPECT_EQ(field("txtPv_code"), "1234");
  EXPECT_EQ(session.gcode, "1234");
  press("Command8");
  // This one button shows three tables and then prints a single report.
  EXPECT_EQ(presenter.titles().size(), 3);
  ASSERT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(printer.jobs()[0].layout, "rep_year_rec");
}

// The export works here without a chosen province, unlike the print buttons of the same form.
TEST_F(LoanDetailScreenTest, ExportAsksBeforeReplacingAndReportsAFailedWrite) {
  open(LoanDetailScreen::Form::Older);
  const QString file = QDir(installation.root()).filePath(QStringLiteral("wexas_m.xls"));
  press("Command15");
  EXPECT_TRUE(QFile::exists(file));
  // With no file in the way there is nothing to ask.
  EXPECT_TRUE(prompter.texts().isEmpty());

  prompter.script(Answer::No);
  press("Command15");
  EXPECT_EQ(prompter.texts(), QStringList{"มีแฟ้ม wexas_m.xls อยู่แล้ว ต้องการเขียนทับหรือไม่"});

  // A folder in the file's place cannot be written over.
  QFile::remove(file);
  QDir(installation.root()).mkdir(QStringLiteral("wexas_m.xls"));
  // The first answer accepts the replacement, the second closes the failure message. With the
  // question from the earlier press that makes three texts.
  prompter.script({Answer::Yes, Answer::Ok});
  press("Command15");
  EXPECT_EQ(prompter.texts().size(), 3);
}

TEST_F(LoanDetailScreenTest, CheckFileRefusesWithoutAnOfficeCode) {
  // Cleared before the screen opens, so the screen never sees an office code.
  session.gcode.clear();
  open(LoanDetailScreen::Form::Current);
  prompter.script({Answer::Ok, Answer::Ok});
  press("Command19");
  press("Command20");
  EXPECT_EQ(prompter.texts(), QStringList(2, QStringLiteral("รหัสจังหวัดไม่ได้ป้อน กรุณาป้อน")));
  // The refusal has to come before anything is written, so no file may be left behind.
  EXPECT_FALSE(QFile::exists(QDir(installation.root()).filePath(QStringLiteral("chkfile.xls"))));
}

// Renders the recorded job with the real layout file, since totals are worked out by the layout
// and do not show in the job's rows.
TEST_F(LoanDetailScreenTest, PrintedLoansOfTheProjectCarryTheirTotals) {
  open(LoanDetailScreen::Form::Current);
  press("Command6");
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& job = printer.jobs()[0];
  const QString pdf = QDir(installation.root()).filePath(QStringLiteral("loans.pdf"));
  const platform::ReportLayout layout = platform::loadReportLayout(
      platform::reportLayoutFile(QStringLiteral(LOAN_SOURCE_ROOT), job.folder, job.layout));
  platform::writeReportPdf(layout, platform::ReportData{job.rows, job.header, job.values},
                           QDir(QStringLiteral(LOAN_SOURCE_ROOT)).filePath(job.folder), pdf);
  QProcess p;
  // Needs the pdftotext program on the path. The last argument "-" sends the text to standard
  // output, where it is read below.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // 2000 + 3000; no single contract has this amount, so the text can only come from the total.
  EXPECT_TRUE(text.contains(QStringLiteral("5,000.00"))) << text.toStdString(); // loan amounts
  EXPECT_TRUE(text.contains(QStringLiteral("1,250.50"))) << text.toStdString(); // principal received
}
