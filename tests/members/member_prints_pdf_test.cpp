/*
 * Drives two member screens to collect their print jobs, then renders each job to a real PDF and
 * searches its text for values that must appear. The clicks only fill the fixture's recording
 * printer; the report engine runs later, once per recorded job. The case table is matched to the
 * jobs by position, so it must follow the order of the clicks.
 */
#include "members/screens/main_member_screen.h"
#include "members/screens/one_page_member_screen.h"
#include "screen_fixture.h"
#include "ui/report/qt_report_printer.h"

#include <QProcess>
#include <QTemporaryDir>

using common::Answer;

// The member prints rendered by the report engine from the layouts of the
// source tree, read back with pdftotext.
class MemberPrintsPdfTest : public MemberScreenFixture {
protected:
  // Takes the job by value, so switching it to PDF output leaves the recorded job as the screen
  // made it.
  QString pdfText(ui::ReportJob job) {
    // The directory and the PDF in it are removed when this function returns, so the text has to
    // be read before then.
    QTemporaryDir dir;
    job.mode = ui::ReportJob::Mode::Pdf;
    job.pdfFile = dir.filePath(QStringLiteral("print.pdf"));
    ui::QtReportPrinter engine(prompter, qEnvironmentVariable("LOAN_SOURCE_ROOT"));
    // A failed print does not stop the test here; the texts the prompter received are added to the
    // failure output.
    EXPECT_TRUE(engine.print(job)) << prompter.texts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the columns as placed on
    // the page. If the tool cannot start, the output is empty and the searches in the caller fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  }
};

TEST_F(MemberPrintsPdfTest, EveryMemberLayoutPrintsItsRows) {
  member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"rentno", QStringLiteral("00001/2568")}, {"principle", amount("30000.00")}, {"no", QStringLiteral("12")}});
  // Shares the ID and the contract number with the member above, so prints that draw on contracts
  // have a row to show.
  contract(QStringLiteral("1234A0001000001/2568"), QStringLiteral("3100100000001"), QStringLiteral("00001/2568"),
           {{"projcode", QStringLiteral("A0001")}, {"principle", amount("30000.00")}, {"rentdate", QDate(2025, 1, 5)}});

  members::MainMemberScreen main(*context);
  main.pickMember(0);
  // Each of these three buttons adds one job, in the order of the first three cases.
  for (const char* button : {"Mycommandbuttom9", "cmdLabel2", "cmdLabel1"})
    click(main, button);
  members::OnePageMemberScreen onePage(*context);
  onePage.pickMember(0);
  // The first button adds one job and the second adds three request forms, which makes seven in
  // all.
  for (const char* button : {"cmdprin", "cmdPrinReq"})
    click(onePage, button);

  struct Case {
    const char* layout;
    QStringList shows;
  } const cases[] = {
      {"frm_loan_cus1", {QStringLiteral("3100100000001"), QStringLiteral("00001/2568"), QStringLiteral("30,000.00")}},
      {"loan_label1", {QStringLiteral("00001/2568"), QStringLiteral("12")}},
      {"slip_loan_label", {QStringLiteral("00001/2568"), QStringLiteral("30,000.00"), QStringLiteral("2568")}},
      {"frm_loan_cus", {QStringLiteral("3100100000001"), QStringLiteral("00001/2568")}},
      {"loan_req_s1", {QStringLiteral("3100100000001"), QStringLiteral("30,000.00")}},
      {"loan_req_s2", {QStringLiteral("3100100000001"), QStringLiteral("123468/00001")}},
      {"loan_req_s3", {QStringLiteral("3100100000001"), QStringLiteral("00001/2568")}},
  };
  // Has to stop the test on a mismatch, because the loop below uses the job index to read the case
  // table.
  ASSERT_EQ(printer.jobs().size(), std::size(cases));
  for (int i = 0; i < printer.jobs().size(); ++i) {
    SCOPED_TRACE(cases[i].layout);
    EXPECT_EQ(printer.jobs()[i].layout, QString::fromLatin1(cases[i].layout));
    const QString printed = pdfText(printer.jobs()[i]);
    // With the variable set to a directory, each job is printed a second time into it as a file
    // named after the layout, for looking at by eye.
    if (qEnvironmentVariableIsSet("MEMBER_PDF_KEEP")) {
      ui::ReportJob keep = printer.jobs()[i];
      keep.mode = ui::ReportJob::Mode::Pdf;
      keep.pdfFile = qEnvironmentVariable("MEMBER_PDF_KEEP") + QLatin1Char('/') + keep.layout + QStringLiteral(".pdf");
      ui::QtReportPrinter(prompter, qEnvironmentVariable("LOAN_SOURCE_ROOT")).print(keep);
    }
    for (const QString& s : cases[i].shows)
      EXPECT_TRUE(printed.contains(s)) << s.toStdString() << " not in:\n" << printed.toStdString();
  }
}
