/*
 * Drives the petition screen as a clerk would and compares its boxes, its messages, the loan_cns
 * rows it stores and the print jobs it hands out. A test calls open() first, then usually
 * addForContract() or loadPetition(), before it presses the buttons under test. Questions are
 * answered from the prompter's script, so answers are queued before the click that asks. Some
 * tests set values through the fixture's helpers, others send keys and clicks through clerk where
 * focus and leaving a box matter. Expected card amounts come from a separate engine run or are
 * worked out by hand.
 */
#include "deferments/deferment_prints.h"
#include "deferments/petition_saves.h"
#include "deferments/screens/deferment_screens.h"
#include "deferments/screens/petition_screen.h"
#include "deferments_fixture.h"
#include "common/thai_calendar.h"
#include "support/clerk.h"
#include "ledger/day_profiles.h"
#include "ui/fields/option_group.h"
#include "ui/report/qt_report_printer.h"
#include "ui/status_line.h"

#include <QRadioButton>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMainWindow>
#include <QScopeGuard>
#include <QProcess>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using namespace deferments;

// Holds the screen under test and a printer that records jobs in place of printing them, together
// with the steps the tests share.
class PetitionScreenTest : public DefermentsTest {
public:
  // Builds a new screen each time and drops the one before it, so fieldSets has to be pointed at
  // the new screen's fields again. The printer is put into the context before the screen is built
  // on it.
  void open() {
    context->printer = &printer;
    screen = std::make_unique<PetitionScreen>(*context, dayRunner(), statusRunner());
    screen->setClock([this] { return now; });
    fieldSets = {&screen->fields()};
    // Bound boxes are looked up first; buttons, lists and other widgets are then found by object
    // name.
    controls = [this](const QString& name) -> QWidget* {
      if (QWidget* c = screen->fields().control(name))
        return c;
      return screen->findChild<QWidget*>(name);
    };
  }
  // Add, the petition date and the contract found.
  void addForContract(const QDate& petitionDate) {
    click("cmdadd");
    set("txtMdate", petitionDate);
    // Entering this box with the date already there proposes the petition number.
    enter("txtref_id");
    set("txtRentno", QStringLiteral("00001"));
    // Leaving the contract box runs the look-up that fills the contract's boxes.
    leave("txtRentno");
  }
  // Renders a recorded job through the real report engine and returns the text of the PDF. The job
  // is taken by value, so switching it to PDF does not alter the recorded one. The pdftotext
  // program must be installed, otherwise the text comes back empty.
  QString pdfText(ui::ReportJob job) {
    // The folder and its PDF are deleted on return, so the text has to be read before then.
    QTemporaryDir dir;
    job.mode = ui::ReportJob::Mode::Pdf;
    job.pdfFile = dir.filePath(QStringLiteral("card.pdf"));
    ui::QtReportPrinter engine(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
    EXPECT_TRUE(engine.print(job)) << messages().toStdString();
    QProcess p;
    // The layout option keeps text in its printed columns, and the final dash sends it to standard
    // output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // Declared before the screen, so it is destroyed after it and outlives the screen that prints
  // through it.
  support::RecordingReportPrinter printer;
  std::unique_ptr<PetitionScreen> screen;
};

TEST_F(PetitionScreenTest, AddProposesTheNumbersAndThePetitionDateOnlyWhenEmpty) {
  storePetition(QStringLiteral("12340712/00057"), QStringLiteral("0712/00057"));
  open();
  EXPECT_TRUE(enabled("cmdadd"));
  EXPECT_FALSE(enabled("cmdsaveadd"));
  EXPECT_FALSE(enabled("cmdProcess"));
  click("cmdadd");
  // The serial runs on from the last stored petition across the year: 57 gives 58, while 0712
  // becomes 0801 from the clock.
  EXPECT_EQ(text("txtRid"), QStringLiteral("12340801/00058"));
  EXPECT_TRUE(enabled("cmdsaveadd") && enabled("cmdcancel") && enabled("cmdProcess") && enabled("cmdprint2"));
  enter("txtMdate");
  // Entering the empty date box proposes today.
  EXPECT_EQ(value("txtMdate").toDate(), now.date());
  leave("txtMdate");
  EXPECT_EQ(text("txtref_id"), QStringLiteral("0801/00058")) << "the number shows once its date is there";
  set("txtMdate", QDate(2008, 2, 10));
  enter("txtMdate");
  // A date that is already there survives entering the box again.
  EXPECT_EQ(value("txtMdate").toDate(), QDate(2008, 2, 10));
  enter("txtref_id");
  // The prefix follows the petition date, so a move to February turns 0801 into 0802 and keeps
  // serial 58.
  EXPECT_EQ(text("txtref_id"), QStringLiteral("0802/00058"));
}

// The national ID the contract brings into its masked box is stored as its
// thirteen digits, not as the box shows it; the status line names the
// petition by its record number as its box shows it.
TEST_F(PetitionScreenTest, ATypedPetitionStoresTheNationalIdAsItsDigits) {
  open();
  // The main window gives the screen a status line to write to.
  QMainWindow window;
  window.setCentralWidget(screen.get());
  // setCentralWidget makes the window the owner of the screen, which the unique_ptr owns too. The
  // guard runs before the window is destroyed and takes the screen back, or it would be deleted
  // twice.
  const auto giveBack = qScopeGuard([&window] { (void)window.takeCentralWidget(); });
  clerk::sitAt(screen.get());
  clerk::click(qobject_cast<QPushButton*>(w("cmdadd")));
  clerk::typeAndTab(w("txtMdate"), common::typedDate({2008, 1, 5}));
  clerk::typeAndTab(w("txtRentno"), QStringLiteral("00001"));
  // Tabbing out of the contract box has already run the look-up.
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  clerk::click(qobject_cast<QPushButton*>(w("cmdsaveadd")));
  ASSERT_EQ(messages(), QString());
  const data::Record stored = petition(QStringLiteral("12340801/00001"));
  EXPECT_EQ(stored.text(QStringLiteral("farmer")), Farmer);
  EXPECT_EQ(stored.date(QStringLiteral("mdate")), QDate(2008, 1, 5));
  EXPECT_EQ(stored.text(QStringLiteral("rentno")), QStringLiteral("00001/2548"));
  EXPECT_EQ(ui::statusText(screen.get()), QStringLiteral("บันทึกแล้ว เลขที่ 12340801/00001"));
}

TEST_F(PetitionScreenTest, AChosenReliefTypeBringsItsCodesAndCancelEmptiesThePetition) {
  data::Table types(*db, QStringLiteral("conditn"));
  data::Record five = *types.first(QStringLiteral("cd_code = ?"), {QStringLiteral("5")});
  // The fixture's relief type has no description, so one is stored before the screen is opened to
  // give the third column something to show.
  five.setValue(QStringLiteral("cd_desc"), QStringLiteral("อัตราใหม่ตามมติคณะกรรมการ"));
  types.update(five);
  open();
  addForContract({2008, 1, 5});
  auto* relief = qobject_cast<QComboBox*>(w("cboTypes"));
  // The list shows code, name and description as three columns.
  auto* grid = qobject_cast<QTableView*>(relief->view());
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->model()->columnCount(), 3);
  // The row is searched by the code held as the item's data, not by its position in the list.
  const int at = relief->findData(QStringLiteral("5"));
  ASSERT_GE(at, 0);
  EXPECT_EQ(grid->model()->index(at, 0).data().toString(), QStringLiteral("5"));
  EXPECT_EQ(grid->model()->index(at, 1).data().toString(), five.text(QStringLiteral("cd_name")));
  EXPECT_EQ(grid->model()->index(at, 2).data().toString(), QStringLiteral("อัตราใหม่ตามมติคณะกรรมการ"));
  clerk::choose(relief, QStringLiteral("5"));
  EXPECT_EQ(relief->currentText(), QStringLiteral("5"));
  EXPECT_EQ(text("txtTypes"), QStringLiteral("5"));
  EXPECT_EQ(text("txtConditn"), QStringLiteral("เปลี่ยนอัตราดอกเบี้ย"));
  // Both codes come from the conditn row and are not typed by the clerk.
  EXPECT_EQ(value("txtTps").toLongLong(), 2);
  EXPECT_EQ(value("txtTps_").toLongLong(), 5);
  click("cmdcancel");
  EXPECT_FALSE(screen->addnewflg());
  EXPECT_EQ(text("txtRid"), QString());
  EXPECT_EQ(text("txtMindex"), QString());
  EXPECT_TRUE(enabled("cmdadd"));
  EXPECT_FALSE(enabled("cmdsaveadd") || enabled("cmdProcess") || enabled("cmdprint2") || enabled("cmdprint1"));
  // Cancel leaves nothing behind in the table.
  EXPECT_EQ(rows("loan_cns"), 0);
}

TEST_F(PetitionScreenTest, TheContractLookUpCopiesPrentnoAndAFailedOneClearsTheContract) {
  open();
  addForContract({2008, 1, 5});
  EXPECT_EQ(text("txtMindex"), Key);
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00001/2548"));
  EXPECT_EQ(text("txtPrentno"), QStringLiteral("123400001/2548"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));

  set("txtRentno", QStringLiteral("99999"));
  // Two answers: one for the failed look-up, one for the refused save further down.
  prompter.script({common::Answer::Ok, common::Answer::Ok});
  click("Mycommandbuttom1");
  EXPECT_EQ(messages(), QStringLiteral("ค้นหารหัสสัญญาไม่พบ"));
  EXPECT_EQ(text("txtMindex"), QString());
  EXPECT_EQ(text("txtFirstname"), QString());
  // A failed look-up empties the contract's boxes but keeps the petition's own number.
  EXPECT_EQ(text("txtRid"), QStringLiteral("12340801/00001"));
  // A number that finds nothing cannot be saved with another contract's data.
  click("cmdsaveadd");
  // messages() still holds the look-up message, so just the end is compared.
  EXPECT_TRUE(messages().endsWith(ContractNotMatching));
  EXPECT_EQ(rows("loan_cns"), 0);
}

TEST_F(PetitionScreenTest, TheSnapshotIsTheRunsAsOfRowAndAStaleOneIsClearedAtSave) {
  open();
  addForContract({2005, 6, 1});
  // The expected row comes from a run of its own with the same profile, contract and date,
  // independent of what the screen shows.
  ledger::CardEngine engine(*db, ledger::petitionDayCardProfile());
  const auto expected = ledger::runPetitionDay(engine, Key, {2005, 6, 1}).snapshot;
  ASSERT_TRUE(expected.has_value());
  // With zero interest the comparisons below would also pass on boxes that were never filled.
  ASSERT_GT(expected->binterest, baht("0"));

  click("Command3");
  EXPECT_EQ(value("txtBcapital").value<common::Decimal>(), expected->bcapital);
  EXPECT_EQ(value("txtBinterest").value<common::Decimal>(), expected->binterest);
  click("cmdsaveadd");
  ASSERT_EQ(messages(), QString());
  const data::Record stored = petition(QStringLiteral("12340801/00001"));
  EXPECT_EQ(stored.decimal(QStringLiteral("bcapital")), expected->bcapital);
  EXPECT_EQ(stored.decimal(QStringLiteral("binterest")), expected->binterest);
  EXPECT_EQ(stored.decimal(QStringLiteral("rate_n")), expected->rate_n);

  // The status button runs the same card; a date changed after the run drops its snapshot.
  addForContract({2005, 6, 1});
  click("cmdProcess");
  EXPECT_EQ(value("txtBinterest").value<common::Decimal>(), expected->binterest);
  set("txtMdate", QDate(2005, 7, 1));
  click("cmdsaveadd");
  ASSERT_EQ(messages(), QString());
  // The snapshot was taken for 1 June and the petition is saved for 1 July, so its amounts are
  // dropped and the petition itself is still stored, under the next number.
  EXPECT_EQ(petition(QStringLiteral("12340801/00002")).decimal(QStringLiteral("binterest")), baht("0"));
}

// The status snapshot carries the penalty of the interval that ends at a
// rate change into the penalty balance it stores.
TEST_F(PetitionScreenTest, TheStatusSnapshotStoresThePenaltyOfARateChangeWhileOverdue) {
  data::Table contracts(*db, QStringLiteral("loan_rec"));
  data::Record contract = *contracts.first(QStringLiteral("mindex = ?"), {Key});
  // This is the 12 % used for the penalty. The contract row of the fixture does not set it.
  contract.setValue(QStringLiteral("rate_c"), money("12"));
  contracts.update(contract);
  // 500.00 falls due on 31 March and no receipt is stored, so it is overdue from that day on.
  insert("loan_duc", {{"mindex", Key}, {"projcode", QStringLiteral("P0001")}, {"rentno", QStringLiteral("00001/2548")},
                      {"stu", QStringLiteral("7")}, {"rcpno", QStringLiteral("งวดชำระเงิน")},
                      {"duedate", QDate(2005, 3, 31)}, {"payrec", money("500")}, {"dueamount", money("500")},
                      {"rate_s", money("5")}, {"tps", qint64(7)}});
  // The rate goes from 5 % to 3 % on 30 April, 30 days into the arrears and 15 days before the
  // petition date.
  insert("loan_cnn", {{"rid", QStringLiteral("12340101/00001")}, {"mindex", Key}, {"projcode", QStringLiteral("P0001")},
                      {"rentno", QStringLiteral("00001/2548")}, {"cmdno", QStringLiteral("R1/2548")},
                      {"cmddate", QDate(2005, 4, 15)}, {"date", QDate(2005, 4, 30)}, {"startdate", QDate(2005, 4, 30)},
                      {"types", QStringLiteral("5")}, {"rate", money("3")}, {"rate_s", money("5")}, {"tps", qint64(2)},
                      {"tps_", qint64(5)}});
  open();
  addForContract({2005, 5, 15});
  click("cmdProcess");
  click("cmdsaveadd");
  ASSERT_EQ(messages(), QString());
  // Interest: 89 days at 5 % on 1,000.00 is 12.19, 30 days 4.11, then 15 days at 3 % 1.23.
  // Penalty on the 500.00 overdue at 12 %: 4.93 up to the rate change, 2.47 after it.
  const data::Record stored = petition(QStringLiteral("12340801/00001"));
  EXPECT_EQ(stored.decimal(QStringLiteral("bcapital")), baht("1000"));
  // The overdue instalment of 500.00.
  EXPECT_EQ(stored.decimal(QStringLiteral("credit")), baht("500"));
  // 12.19 + 4.11 + 1.23 = 17.53. Each interval is rounded before the sum is made.
  EXPECT_EQ(stored.decimal(QStringLiteral("binterest")), baht("17.53"));
  // 500 x 30 x 12 / 36,500 = 4.93, and 15 more days give 2.47, together 7.40. If the interval that
  // ends at the rate change were lost, 2.47 would remain.
  EXPECT_EQ(stored.decimal(QStringLiteral("bcharge")), baht("7.40"));
  // The rate in force on the petition date, not the contract's 5 %.
  EXPECT_EQ(stored.decimal(QStringLiteral("rate_n")), baht("3"));
}

TEST_F(PetitionScreenTest, TheDebtorCardHoldsOnlyThisRunsRowsWhileAnotherClerkRunsACard) {
  // The second contract has a principal of 7,777.00, an amount that can be recognised in the
  // printed text if its rows get in.
  insert("loan_rec", {{"rid", QStringLiteral("P000100002/2548")}, {"mindex", QStringLiteral("1234P000100002/2548")},
                      {"projcode", QStringLiteral("P0001")}, {"rentno", QStringLiteral("00002/2548")},
                      {"rentdate", QDate(2005, 1, 1)}, {"principle", money("7777")}, {"rate", money("5")},
                      {"code", QStringLiteral("01")}});
  insert("loan_iss", {{"mindex", QStringLiteral("1234P000100002/2548")}, {"rentno", QStringLiteral("00002/2548")},
                      {"item", qint64(1)},
                      {"loandate", QDate(2005, 1, 1)}, {"paid", money("7777")}});
  open();
  addForContract({2005, 6, 1});
  prompter.script(common::Answer::Ok);
  // No run has been made for this petition yet, so there is no card and the clerk is told to
  // process first.
  click("cmdprint2");
  EXPECT_EQ(messages(), QStringLiteral("ไม่พบการ์ดลูกหนี้ของสัญญานี้ กรุณากดปุ่ม ประมวลผล ก่อนพิมพ์"));
  click("cmdProcess");
  // Another clerk's run, kept in that session's card table.
  const std::unique_ptr<data::Database> other = data::openOfficeDatabase(settings);
  // The second engine works on a connection of its own, as another clerk's session would.
  ledger::CardEngine theirs(*other, ledger::petitionDayCardProfile());
  ASSERT_TRUE(theirs.run(QStringLiteral("1234P000100002/2548"), {2005, 6, 1}).ok());
  theirs.storeCard();

  click("cmdprint2");
  ASSERT_EQ(printer.jobs().size(), 1) << messages().toStdString();
  // Still the one question from the refused print; this print asked nothing.
  EXPECT_EQ(prompter.asked().size(), 1);
  const ui::ReportJob& job = printer.jobs().last();
  EXPECT_EQ(job.layout, DebtorCard);
  ASSERT_FALSE(job.rows.rows.isEmpty());
  // Checks the rows handed to the printer; the PDF text further down checks what the layout makes
  // of them.
  for (int r = 0; r < job.rows.rows.size(); ++r)
    EXPECT_EQ(job.rows.value(r, QStringLiteral("rentno")).toString().trimmed(), QStringLiteral("00001/2548"));
  const QString text = pdfText(job);
  EXPECT_TRUE(text.contains(QStringLiteral("00001/2548"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("00002/2548")));
  EXPECT_TRUE(text.contains(QStringLiteral("1,000.00")));
  EXPECT_FALSE(text.contains(QStringLiteral("7,777.00")));
  // The heading names the office and the day the card is printed.
  const QString heading = QString(text).remove(QLatin1Char(' '));
  // The day is the clock's 5 January 2008, printed in the Buddhist year 2008 + 543 = 2551. Blanks
  // were removed because the extracted text may space the words differently.
  EXPECT_TRUE(heading.contains(QStringLiteral("ณวันที่5มกราคม2551"))) << text.toStdString();
  // The text searched for stops before the last tone mark of the name, so the match does not
  // depend on how that mark is extracted.
  EXPECT_TRUE(heading.contains(QStringLiteral("จังหวัดเชียงใหม")));
}

TEST_F(PetitionScreenTest, ALoadedPetitionTakesTheDecisionRulesAndTheEditSave) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"));
  storePetition(QStringLiteral("12340801/00002"), QStringLiteral("0801/00002"));
  open();
  // Rows count from 0, so this is 12340801/00002.
  screen->loadPetition(1);
  EXPECT_EQ(text("txtConditn"), QStringLiteral("เปลี่ยนอัตราดอกเบี้ย"));
  // The loaded petition's row is light green and the others stay white.
  EXPECT_EQ(screen->list()->colourOf(1, 1), QColor(200, 255, 200));
  EXPECT_EQ(screen->list()->colourOf(0, 1), QColor(Qt::white));
  EXPECT_TRUE(enabled("cmdsaveedit") && enabled("cmdProcess") && !enabled("cmdadd") && !enabled("cmdprint2"));

  screen->findChild<ui::OptionGroup*>(QStringLiteral("Opt1"))->button(QStringLiteral("2"))->click();
  // Choosing approval copies the petition's own number into the approval number.
  EXPECT_EQ(text("txtyn_no"), QStringLiteral("0801/00002"));
  prompter.script(common::Answer::Ok);
  click("cmdsaveedit");
  EXPECT_EQ(messages(), NoDecisionDate);
  set("txtyn_d", QDate(2008, 1, 20));
  click("cmdsaveedit");
  // The list of messages is unchanged since the refused save, so the second save raised none.
  ASSERT_EQ(messages(), NoDecisionDate);
  const data::Record r = petition(QStringLiteral("12340801/00002"));
  EXPECT_EQ(r.integer(QStringLiteral("y_n")), Approved);
  EXPECT_EQ(r.text(QStringLiteral("yn_no")), QStringLiteral("0801/00002"));
  EXPECT_EQ(r.date(QStringLiteral("yn_d")), QDate(2008, 1, 20));
  EXPECT_TRUE(enabled("cmdadd") && !enabled("cmdsaveedit"));
  // After a successful edit the screen is empty and ready for Add again.
  EXPECT_EQ(text("txtRid"), QString());
}

TEST_F(PetitionScreenTest, PrintsNeedAStoredPetitionOnTheScreen) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"));
  open();
  prompter.script({common::Answer::Ok, common::Answer::Ok});
  // Nothing is loaded yet, so the button gives a message and no job.
  click("cmdprin");
  EXPECT_EQ(printer.jobs().size(), 0);
  addForContract({2008, 1, 5});
  // The petition is on the screen but not saved, and the prints read stored petitions, so this is
  // refused too.
  click("cmdprint1");
  EXPECT_EQ(printer.jobs().size(), 0);
  EXPECT_EQ(prompter.asked().size(), 2);

  screen->loadPetition(0);
  click("cmdprint1");
  click("cmdprin");
  // The two buttons together hand over seven jobs, the petition report first and loan_cns6 last.
  ASSERT_EQ(printer.jobs().size(), 7);
  EXPECT_EQ(printer.jobs()[0].layout, PetitionReport);
  EXPECT_EQ(printer.jobs()[0].rows.rows.size(), 1);
  EXPECT_EQ(printer.jobs()[6].layout, QStringLiteral("loan_cns6"));
  EXPECT_EQ(printer.jobs()[6].rows.value(0, QStringLiteral("rid")).toString(), QStringLiteral("12340801/00001"));
}

TEST_F(PetitionScreenTest, TheDayCardPaysAReductionReceiptAsItStandsOnScreenAndOnTheDebtorCard) {
  // A "ปป" document of principal -300.00 on 31 January: the day run pays it
  // as an amount of 300.00, interest first, and sets no interest up again.
  insert("loan_rcp", {{"rid", QStringLiteral("123405811/00009")}, {"mindex", Key},
                      {"projcode", QStringLiteral("P0001")}, {"rentno", QStringLiteral("00001/2548")},
                      {"rcpno", QStringLiteral("ปป 0001/2548")}, {"date", QDate(2005, 1, 31)},
                      {"pay", money("-300")}, {"int", money("0")}, {"charge", money("0")}, {"rate", money("5")}});
  open();
  addForContract({2005, 6, 1});
  click("Command3");
  // 30 days: 1,000 x 30 x 5 / 36,500 = 4.109 -> 4.11 of interest, 295.89 of
  // principal; then 121 days: 704.11 x 121 x 5 / 36,500 = 11.670 -> 11.67.
  EXPECT_EQ(value("txtBcapital").value<common::Decimal>(), baht("704.11"));
  // The 4.11 of the first 30 days has been paid by the receipt. If it were still owed, the box
  // would show 15.78.
  EXPECT_EQ(value("txtBinterest").value<common::Decimal>(), baht("11.67"));
  EXPECT_EQ(value("txtBcharge").value<common::Decimal>(), baht("0"));
  EXPECT_EQ(value("txtRate_n").value<common::Decimal>(), baht("5"));

  // Command3 has already run the card, so it can be printed without pressing cmdProcess.
  click("cmdprint2");
  ASSERT_EQ(printer.jobs().size(), 1) << messages().toStdString();
  const QString text = pdfText(printer.jobs().last());
  EXPECT_TRUE(text.contains(QStringLiteral("295.89"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("704.11"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("11.67"))) << text.toStdString();
  // 304.11 is 300.00 + 4.11, the figure that would appear if the interest were added to the
  // document's amount and not taken out of it.
  EXPECT_FALSE(text.contains(QStringLiteral("304.11"))) << text.toStdString();
}

} // namespace

namespace {

// The contract list stays in the band once the contract box has shown it,
// as the clerk types the contract number and goes on: it stands at the
// contract the box names, even one far down the list, and the box with the
// cursor is never under it.
TEST_F(PetitionScreenTest, TheContractListStaysAtTheContractOfItsBoxAndNeverCoversTheCursor) {
  // Twelve contracts of another project come first in the list's contract-key order.
  for (int i = 2; i <= 13; ++i)
    insert("loan_rec", {{"rid", QStringLiteral("P000100%1/2548").arg(i, 3, 10, QLatin1Char('0'))},
                        {"mindex", QStringLiteral("1234P000100%1/2548").arg(i, 3, 10, QLatin1Char('0'))},
                        {"pv_code", QStringLiteral("1234")}, {"projcode", QStringLiteral("P0001")},
                        {"projname", QStringLiteral("โครงการทดสอบ")},
                        {"rentno", QStringLiteral("00%1/2548").arg(i, 3, 10, QLatin1Char('0'))},
                        {"dcapital", money("1000")}});
  // Has the same number 00007 as a contract of project P0001 and differs in the year. Its key
  // starts with P0030, which puts it last in the list.
  insert("loan_rec", {{"rid", QStringLiteral("P003000007/2550")}, {"mindex", QStringLiteral("1234P003000007/2550")},
                      {"pv_code", QStringLiteral("1234")}, {"projcode", QStringLiteral("P0030")},
                      {"projname", QStringLiteral("โครงการเลี้ยงโค")}, {"rentno", QStringLiteral("00007/2550")},
                      {"dcapital", money("5000")}});
  open();
  // A small window leaves little room, so a badly placed list would cover boxes and a far row has
  // to be scrolled to.
  screen->resize(900, 560);
  clerk::sitAt(screen.get());
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdadd")));
  auto* list = qobject_cast<QTableWidget*>(w("lstLoan_rec"));
  clerk::clickInto(w("txtRentno"));
  ASSERT_TRUE(list->isVisible());
  // The fixture's contract, the twelve from the loop and the one of project P0030.
  ASSERT_EQ(list->rowCount(), 14);
  // Checks the current row by number and project name, and that it is scrolled into view. A failed
  // ASSERT leaves just this lambda; the test itself goes on.
  const auto standsAt = [list](const char* rentno, const char* projname) {
    const QTableWidgetItem* current = list->currentItem();
    ASSERT_TRUE(current) << rentno;
    EXPECT_EQ(list->item(current->row(), 0)->text(), QString::fromLatin1(rentno));
    EXPECT_EQ(list->item(current->row(), 1)->text(), QString::fromUtf8(projname));
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(current))) << "the row is in sight";
  };
  // So far the text fits both 00007 contracts, and the list stands at the first of them.
  clerk::keys(w("txtRentno"), QStringLiteral("00007/25"));
  standsAt("00007/2548", "โครงการทดสอบ");
  // These keys complete the number to 00007/2550 and the list has to move on to its last row.
  clerk::keys(w("txtRentno"), QStringLiteral("50"));
  standsAt("00007/2550", "โครงการเลี้ยงโค");

  QWidget* window = screen.get();
  const QWidget* band = screen->findChild<QWidget*>(QStringLiteral("pickLists"));
  // Band and boxes may have different parents, so both are mapped to the screen's coordinates
  // before they are compared.
  const auto placeOf = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
  for (int step = 0; step < 4; ++step) {
    clerk::tab(window);
    // Lets pending layout and focus events run before positions are read.
    QApplication::processEvents();
    QWidget* cursor = QApplication::focusWidget();
    ASSERT_TRUE(cursor);
    SCOPED_TRACE(cursor->objectName().toStdString());
    // The contract found by the first Tab must stay while the cursor moves on.
    EXPECT_EQ(text("txtMindex"), QStringLiteral("1234P003000007/2550"));
    EXPECT_TRUE(list->isVisible());
    standsAt("00007/2550", "โครงการเลี้ยงโค");
    EXPECT_FALSE(placeOf(band).intersects(placeOf(cursor)));
  }
}

// Exit asks its question in every state, untouched and after Add alike; a
// new petition of which the clerk typed only one box holds work that No
// keeps on the screen, box and text, and Yes drops: nothing is stored. The
// close box asks only where typed work would go.
TEST_F(PetitionScreenTest, ExitAlwaysAsksAndKeepsWhateverBoxWasTypedOnNo) {
  // Clicks Exit, answers No and checks the question. Counting the questions before and after shows
  // that exactly one was asked, whatever earlier steps asked.
  const auto exitAsks = [this](const char* when) {
    SCOPED_TRACE(when);
    const qsizetype asked = prompter.asked().size();
    prompter.script(common::Answer::No);
    clerk::click(qobject_cast<QPushButton*>(w("cmdexit")));
    ASSERT_EQ(prompter.asked().size(), asked + 1) << "Exit asked nothing";
    const common::Message& question = prompter.asked().last();
    EXPECT_EQ(question.text, common::messages::ExitEdit);
    EXPECT_EQ(question.title, common::messages::WarningTitle);
    EXPECT_EQ(question.icon, common::Icon::Question);
    EXPECT_EQ(question.defaultAnswer, common::Answer::No);
    EXPECT_TRUE(screen->isVisible()) << "No keeps the screen";
  };
  // Each case types into one box and leaves the others as Add left them, so each box has to count
  // as unsaved work by itself. The box may hold another type than the typed text, such as a date
  // or a number.
  const struct {
    const char* box;
    QString typed;
    QVariant kept; // the box's value once left
  } cases[] = {
      {"txtref_id", QStringLiteral("0801/00077"), QStringLiteral("0801/00077")},
      {"txtMdate", common::typedDate({2008, 1, 20}), QDate(2008, 1, 20)},
      {"txtTypes", QStringLiteral("5"), QStringLiteral("5")},
      {"txtTps", QStringLiteral("3"), qint64(3)},
      {"edtRemarks", QStringLiteral("ขอผ่อนผันงวด"), QStringLiteral("ขอผ่อนผันงวด")},
      {"txtyn_d", common::typedDate({2008, 2, 1}), QDate(2008, 2, 1)},
  };
  // The remark is a multi-line box read through toPlainText; the other boxes in the cases are line
  // edits.
  const auto shownIn = [this](const char* box) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w(box)))
      return memo->toPlainText();
    return qobject_cast<QLineEdit*>(w(box))->text();
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.box);
    // A new screen for each case, so no text is carried over from the one before.
    open();
    clerk::sitAt(screen.get());
    exitAsks("untouched");
    EXPECT_TRUE(screen->close()) << "the close box asks nothing of an untouched screen";
    // The accepted close hid the screen, so it is shown again before the clerk goes on.
    screen->show();
    clerk::sitAt(screen.get());
    clerk::click(qobject_cast<QPushButton*>(w("cmdadd")));
    exitAsks("after Add");
    clerk::type(w(t.box), t.typed);
    // Read while the cursor is still in the box: this is the raw text, not yet the value taken on
    // leaving.
    ASSERT_EQ(shownIn(t.box), t.typed);
    EXPECT_TRUE(screen->hasUnsavedWork());
    exitAsks("typed");
    EXPECT_TRUE(screen->addnewflg());
    // The click on Exit has moved the cursor out, so the box now gives its value. Both sides are
    // compared as text because the kept values are of different types.
    EXPECT_EQ(value(t.box).toString(), t.kept.toString()) << "No keeps what was typed";
    prompter.script(common::Answer::No);
    // close() returns false when No holds the screen open.
    EXPECT_FALSE(screen->close()) << "the close box asks too";
    EXPECT_EQ(value(t.box).toString(), t.kept.toString());
    prompter.script(common::Answer::Yes);
    clerk::click(qobject_cast<QPushButton*>(w("cmdexit")));
    EXPECT_FALSE(screen->isVisible()) << "Yes closes";
    prompter.dropScript();
    // Checked after each case, so neither No nor Yes may have stored the petition.
    EXPECT_EQ(rows("loan_cns"), 0);
  }
}

} // namespace
