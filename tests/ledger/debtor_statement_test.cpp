/*
 * Drives the debtor statement screen through its widgets and checks what it shows, what it refuses
 * and what it hands to the printer. The fixture stores a small ledger, then builds the screen over
 * a scripted prompter and a recording printer, so a button click ends in a recorded job or prompt
 * text that a test can read. Tests reach the widgets by object name and follow the order the
 * screen needs: project first, then contract number, then dates, then the button. Some tests send
 * bare focus events to a screen that is not shown, while others show it and work it by keys and
 * clicks. Two tests pass a recorded job on to the real PDF printer and read the file back with
 * command-line tools.
 */
#include "common/messages.h"
#include "ledger/screens/debtor_statement_screen.h"
#include "ledger/screens/register_screens.h"
#include "ledger_fixture.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_renderer.h"
#include "support/clerk.h"
#include "support/doubles.h"
#include "ui/report/qt_report_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Delivers a focus event straight to the widget, so its focus handling runs before the call
// returns, even when the screen is not shown. The application's focus widget does not change, so
// tests that check focusWidget() work with the clerk helpers instead. sendEvent does not take
// ownership, which is why the event can live on the stack.
void focus(QWidget* w, QEvent::Type type) {
  QFocusEvent event(type, Qt::TabFocusReason);
  QApplication::sendEvent(w, &event);
}

// Runs a tool and returns its standard output. A tool that cannot start or takes longer than 60000
// ms (one minute) gives an empty string, which then fails the caller's text comparison. The exit
// code and standard error are not looked at.
QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Holds two contracts in two projects: row 0 of the project list is P0001 with 00001/2548, row 1
// is P0002 with 00002/2548. Only the first contract has receipts. Tests that need a third project
// store P0003 themselves and find it at row 2.
class DebtorStatementTest : public LedgerTest {
protected:
  void SetUp() override {
    // The base set-up comes first, ahead of the inserts and of the database reference handed to
    // the context below.
    LedgerTest::SetUp();
    session.gcode = QStringLiteral("1234");
    session.tcompany = QStringLiteral("สำนักงานจังหวัดทดลอง");
    storeContract("P0001", "โครงการทดลอง", "00001/2548", "สมชาย");
    storeContract("P0002", "โครงการทดลองสอง", "00002/2548", "สมหญิง");
    // Rows are stored out of number and date order, so a sorted result cannot come from storage
    // order. The last character of each receipt number keeps the rid distinct: 2548/0000002 gives
    // 123404802/00001. The row without a 2548/ number is the reduction, dated between the first
    // two receipts.
    for (const auto& [rcpno, date] : {std::pair{"2548/0000002", "2005-03-01"}, std::pair{"2548/0000001", "2005-02-01"},
                                      std::pair{"ปป ปรับปรุงรายการ", "2005-02-15"}, std::pair{"2548/0000003", "2005-05-01"}})
      insert("loan_rcp", {{"rid", QStringLiteral("12340480%1/00001").arg(QString::fromUtf8(rcpno).right(1))},
                          {"mindex", "1234P000100001/2548"}, {"projcode", "P0001"}, {"rentno", "00001/2548"},
                          {"rcpno", QString::fromUtf8(rcpno)}, {"date", date}, {"pay", "100"}, {"int", "10"}});
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, &printer, nullptr, nullptr, QStringLiteral(LOAN_SOURCE_ROOT)});
    // Built last, once the session and the stored rows are in place.
    screen = std::make_unique<ledger::DebtorStatementScreen>(*context);
  }

  // Stores one contract as three rows (the contract, its payout and one instalment) tied together
  // by the same mindex. The key is office code, project and contract number: P0001 with 00001/2548
  // gives 1234P000100001/2548. Names are UTF-8 Thai text, hence fromUtf8.
  void storeContract(const char* project, const char* name, const char* rentno, const char* firstname) {
    const QString key = QStringLiteral("1234%1%2").arg(project, rentno);
    const QMap<QString, QString> common{{"mindex", key}, {"projcode", project}, {"projname", QString::fromUtf8(name)},
                                        {"rentno", rentno}};
    // Adds the shared columns to a table's own ones. The map is taken by value, so each call fills
    // its own copy; a column present in both would end up with the shared value.
    auto with = [&](QMap<QString, QString> extra) {
      for (auto it = common.cbegin(); it != common.cend(); ++it)
        extra.insert(it.key(), it.value());
      return extra;
    };
    // The last 15 characters of the key are the project (5) and the number (10), as in
    // P000100001/2548, so the rid stays unique per contract of a project.
    insert("loan_rec", with({{"rid", key.right(15)}, {"pv_code", "1234"}, {"prentno", QStringLiteral("1234") + rentno},
                             {"firstname", QString::fromUtf8(firstname)}, {"lastname", "ใจดี"},
                             {"farmer", "1234567890123"}, {"rentdate", "2005-01-01"}, {"loandate", "2005-01-01"},
                             {"principle", "10000"}, {"rate", "5"}, {"rate_c", "12"}, {"code", "02"}}));
    insert("loan_iss", with({{"item", "1"}, {"loandate", "2005-01-01"}, {"paid", "10000"}}));
    insert("loan_duc", with({{"stu", "7"}, {"rcpno", "งวดชำระเงิน"}, {"duedate", "2005-06-01"}, {"payrec", "1000"}}));
  }

  template <class T = QWidget>
  T* control(const char* name) {
    // Searches all descendants of the screen and gives null when none has both this name and this
    // type, so a test must ask for the widget's real class or a base of it.
    return screen->findChild<T*>(QString::fromLatin1(name));
  }
  // Rows count from 0 in project code order. The focus event goes first because that is when the
  // list is expected to hold its rows; the click is then emitted as a signal, which needs neither
  // a mouse nor a visible list.
  void chooseProject(int projectRow) {
    focus(control<QComboBox>("cboprojcode"), QEvent::FocusIn);
    emit control<QTableWidget>("lstProj")->cellClicked(projectRow, 0);
  }
  // Picks the project of the list's row and types the contract number.
  void pick(int projectRow, const char* rentno) {
    chooseProject(projectRow);
    screen->fields().setValue(QStringLiteral("txtRentno"), QString::fromLatin1(rentno));
    // Leaving the number box is what starts the lookup, so the project and the number must both be
    // set by now. An empty number is used by tests that want only the project chosen.
    focus(control("txtRentno"), QEvent::FocusOut);
  }

  // Members are destroyed in reverse order, so the screen goes before the context it was built
  // with, and the context before the printer it points to. Keep the screen last.
  common::Session session;
  support::ScriptedPrompter prompter;
  support::RecordingReportPrinter printer;
  std::unique_ptr<ui::ScreenContext> context;
  std::unique_ptr<ledger::DebtorStatementScreen> screen;
};

TEST_F(DebtorStatementTest, PickingAProjectAndAContractShowsTheDebtorAndTheBarcode) {
  EXPECT_FALSE(control<QPushButton>("cmdProcess")->isEnabled());
  focus(control<QComboBox>("cboprojcode"), QEvent::FocusIn);
  EXPECT_EQ(control<QTableWidget>("lstProj")->rowCount(), 2);
  pick(0, "00001/2548");
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjcode")), QStringLiteral("P0001"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtMindex")), QStringLiteral("1234P000100001/2548"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtFirstname")), QStringLiteral("สมชาย"));
  EXPECT_TRUE(control<QPushButton>("cmdProcess")->isEnabled());
  EXPECT_TRUE(control<QPushButton>("cmdProcess1")->isEnabled());
  // The screen is not shown in this test, so isVisible() would be false for every child.
  // isVisibleTo() asks whether the button would appear if the screen did, which tells a hidden
  // button from a merely unshown one.
  EXPECT_FALSE(control<QPushButton>("cmdProcess1")->isVisibleTo(screen.get()));
  // The barcode is the office code and the contract number without the project: 1234 + 00001/2548.
  EXPECT_EQ(screen->barcodeText(), QStringLiteral("123400001/2548"));
}

// The project list holds one row per project code of the contracts, in
// code order, whether the project table knows the project or not (a
// project only the project table knows is not there), with the number and
// date of the project's first contract in stored order.
TEST_F(DebtorStatementTest, TheProjectListOffersEachProjectOfTheContractsWithItsFirstContract) {
  // P0009 has no contract and must stay out of the list; P0002 gets no row here and must still be
  // in it.
  insert("projitms", {{"pj_code", "P0009"}, {"pj_name", "โครงการยังไม่มีสัญญา"}});
  insert("projitms", {{"pj_code", "P0001"}, {"pj_name", "โครงการทดลอง"}});
  // Sorts before 00002/2548 but is stored after it, so the list showing 00002/2548 below proves
  // stored order rather than number order.
  storeContract("P0002", "โครงการทดลองสอง", "00001/2549", "สมศรี");
  screen->show();
  clerk::sitAt(screen.get());
  clerk::clickInto(control("cboprojcode"));
  auto* list = control<QTableWidget>("lstProj");
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(clerk::shownTitles(list), (QStringList{QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"),
                                                   QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่สัญญา")}));
  // Dates appear in the Buddhist era, 543 years ahead: the stored 2005-01-01 is shown as
  // 01/01/2548.
  EXPECT_EQ(clerk::shownRows(list),
            (QList<QStringList>{{QStringLiteral("P0001"), QStringLiteral("โครงการทดลอง"), QStringLiteral("00001/2548"),
                                 QStringLiteral("01/01/2548")},
                                {QStringLiteral("P0002"), QStringLiteral("โครงการทดลองสอง"),
                                 QStringLiteral("00002/2548"), QStringLiteral("01/01/2548")}}));
  EXPECT_EQ(control<QComboBox>("cboprojcode")->count(), 1) << "only the box's empty entry";
}

// A code typed into the project box is not looked up: leaving the box takes
// the list's current row. The clerk then takes the project by keys (Tab
// into the list, an arrow, Tab on to the contract number) or by a click on
// its row; either fills the project boxes, lets the project cards run and
// finds the contract by its number in that project.
TEST_F(DebtorStatementTest, AProjectIsTakenFromTheListByKeysOrByAClickNotFromATypedCode) {
  screen->show();
  clerk::sitAt(screen.get());
  auto* box = control<QComboBox>("cboprojcode");
  auto* list = control<QTableWidget>("lstProj");
  clerk::type(box, QStringLiteral("P0002"));
  clerk::tab(screen.get());
  // P0002 was typed, yet the box now holds P0001, the list's current row. That alone does not
  // count as taking a project, so the project button is still disabled on the next line.
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjcode")), QStringLiteral("P0001"));
  EXPECT_FALSE(control<QPushButton>("cmdProcess1")->isEnabled());
  ASSERT_EQ(QApplication::focusWidget(), list);
  // Moves from row 0 to row 1; the Tab that follows leaves the list and takes P0002.
  QTest::keyClick(list, Qt::Key_Down);
  clerk::tab(screen.get());
  EXPECT_EQ(box->currentText(), QStringLiteral("P0002"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjcode")), QStringLiteral("P0002"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjname")), QStringLiteral("โครงการทดลองสอง"));
  EXPECT_TRUE(control<QPushButton>("cmdProcess1")->isEnabled());
  EXPECT_TRUE(control<QPushButton>("cmdprocess2")->isEnabled());
  ASSERT_EQ(QApplication::focusWidget(), control("txtRentno"));
  EXPECT_FALSE(list->isVisible()) << "the contract list takes its place";
  clerk::keys(control("txtRentno"), QStringLiteral("00002/2548"));
  clerk::tab(screen.get());
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtMindex")), QStringLiteral("1234P000200002/2548"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtFirstname")), QStringLiteral("สมหญิง"));

  clerk::clickInto(box);
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->currentRow(), 1) << "the project taken stays the current row";
  // Goes back to the first project by mouse, so the boxes must replace P0002's values and the next
  // lookup must use P0001 in its key.
  clerk::clickRow(list, 0);
  EXPECT_EQ(box->currentText(), QStringLiteral("P0001"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjcode")), QStringLiteral("P0001"));
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtProjname")), QStringLiteral("โครงการทดลอง"));
  EXPECT_EQ(QApplication::focusWidget(), box) << "a click puts the cursor back in the project box";
  clerk::type(control("txtRentno"), QStringLiteral("00001/2548"));
  clerk::tab(screen.get());
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtFirstname")), QStringLiteral("สมชาย"));
}

// The project list and the contract list open in the band over the form's
// edge, one at a time: no box of the form moves as either opens.
TEST_F(DebtorStatementTest, NeitherListMovesABoxAsItOpens) {
  // The size is fixed before the positions are noted, since a later resize could move boxes by
  // itself and hide the cause of a difference.
  screen->resize(1366, 768);
  clerk::sitAt(screen.get());
  // A lambda rather than a stored list, so each comparison reads the positions afresh.
  const auto places = [this] {
    return clerk::placesOf(
        {control("cboprojcode"), control("txtRentno"), control("txtFarmer"), control("edtRemarks"), control("txtmdate")});
  };
  const QList<QPoint> before = places();
  clerk::clickInto(control("cboprojcode"));
  EXPECT_EQ(places(), before);
  EXPECT_TRUE(control("lstProj")->isVisible());
  clerk::clickInto(control("txtRentno"));
  EXPECT_EQ(places(), before);
  EXPECT_TRUE(control("lstLoan_rec")->isVisible());
  EXPECT_FALSE(control("lstProj")->isVisible());
}

TEST_F(DebtorStatementTest, ContractListOfAProjectAlsoListsProjectsNamedLikeItsBeginning) {
  chooseProject(0);
  focus(control("txtRentno"), QEvent::FocusIn);
  // The name of P0001 is the beginning of the name of P0002, so the list for P0001 holds the
  // contracts of both: two rows instead of one.
  EXPECT_EQ(control<QTableWidget>("lstLoan_rec")->rowCount(), 2);
  EXPECT_FALSE(control<QTableWidget>("lstProj")->isVisibleTo(screen.get()));
  focus(control<QComboBox>("cboprojcode"), QEvent::FocusIn);
  EXPECT_FALSE(control<QTableWidget>("lstLoan_rec")->isVisibleTo(screen.get())) << "the project box hides the contracts";
}

TEST_F(DebtorStatementTest, ANumberNotFoundLeavesNoOtherContractToPrint) {
  // A successful lookup first fills the debtor's boxes, so the empty boxes checked below show that
  // the failed one cleared them.
  pick(0, "00001/2548");
  // The key is made with the chosen project, so the other project's number is not found.
  pick(0, "00002/2548");
  EXPECT_TRUE(screen->fields().text(QStringLiteral("txtMindex")).isEmpty());
  EXPECT_TRUE(screen->fields().text(QStringLiteral("txtFirstname")).isEmpty());
  // The barcode follows the number typed, found or not, so it cannot serve as a sign that a
  // contract is loaded.
  EXPECT_EQ(screen->barcodeText(), QStringLiteral("123400002/2548"));
  // The answer is queued before the click because the refusal is raised while the click is being
  // handled.
  prompter.script(common::Answer::Ok);
  control<QPushButton>("cmdProcess")->click();
  EXPECT_EQ(prompter.texts(), QStringList{ledger::refusals::noContract});
  EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(DebtorStatementTest, PrintingTheCardHandsItsRowsToTheStatementLayout) {
  pick(0, "00001/2548");
  screen->fields().setValue(QStringLiteral("txtmdate"), QDate(2005, 12, 31));
  control<QPushButton>("cmdProcess")->click();
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& job = printer.jobs().first();
  EXPECT_EQ(job.layout, QStringLiteral("rep_detail23"));
  // Compares with the engine's own result for the same key and as-of date; the fixed count of 7
  // further down keeps the two from agreeing on a wrong number.
  EXPECT_EQ(job.rows.rows.size(),
            ledger::CardEngine(*db).compute(QStringLiteral("1234P000100001/2548"), {2005, 12, 31}).rows.size());
  // The print reads the card in memory; no query needed the card table.
  EXPECT_TRUE(cardRows(*db).isEmpty());
  // The opening, three receipts, the reduction, the instalment and the as-of row, in date order.
  ASSERT_EQ(job.rows.rows.size(), 7);
  EXPECT_EQ(job.rows.value(0, QStringLiteral("firstname")).toString(), QStringLiteral("สมชาย"));
  // Row 6 is the last of the seven and carries the as-of date entered above, after the instalment
  // of 2005-06-01.
  EXPECT_EQ(data::asDate(job.rows.value(6, QStringLiteral("date"))), QDate(2005, 12, 31));
  EXPECT_EQ(job.rows.value(6, QStringLiteral("rcpno")).toString(), QStringLiteral("วันที่คำนวณ"));
  EXPECT_EQ(job.values.value(QStringLiteral("barcode")).toString(), QStringLiteral("123400001/2548"));
  EXPECT_EQ(job.values.value(QStringLiteral("mprinciple")).value<common::Decimal>(), baht("10000"));
}

TEST_F(DebtorStatementTest, ReceiptListTakesTheContractsReceiptsOfTheRangeInNumberOrder) {
  pick(0, "00001/2548");
  screen->fields().setValue(QStringLiteral("txtDate_start"), QDate(2005, 1, 1));
  screen->fields().setValue(QStringLiteral("txtDate_stop"), QDate(2005, 4, 30));
  // Three stored rows fall between 1 January and 30 April, but the reduction of 15 February is
  // left out, and receipt 2548/0000003 of 1 May is past the range. That leaves two, with 0000001
  // first although 0000002 was stored first.
  control<QPushButton>("Command3")->click();
  ASSERT_EQ(printer.jobs().size(), 1);
  const data::ResultTable& rows = printer.jobs().first().rows;
  ASSERT_EQ(rows.rows.size(), 2);
  EXPECT_EQ(rows.value(0, QStringLiteral("rcpno")).toString(), QStringLiteral("2548/0000001"));
  EXPECT_EQ(rows.value(1, QStringLiteral("rcpno")).toString(), QStringLiteral("2548/0000002"));

  // Uses the same contract and range with a different layout, and takes one row. The recorder
  // keeps earlier jobs, so this one is the second.
  control<QPushButton>("Command11")->click();
  ASSERT_EQ(printer.jobs().size(), 2);
  EXPECT_EQ(printer.jobs().last().rows.rows.size(), 1);
  EXPECT_EQ(printer.jobs().last().layout, QStringLiteral("rep_recieve02"));
}

// A list of a period printed with one of its dates empty names that date and prints nothing.
TEST_F(DebtorStatementTest, AReceiptListWithoutADateOfItsPeriodNamesIt) {
  pick(0, "00001/2548");
  for (const auto& [empty, named] : {std::pair{"txtDate_start", "วันที่"}, std::pair{"txtDate_stop", "ถึงวันที่"}}) {
    SCOPED_TRACE(empty);
    // Both dates are set again on each turn before one is blanked; otherwise the start date
    // emptied in the first turn would still be empty in the second and be the one named.
    screen->fields().setValue(QStringLiteral("txtDate_start"), QDate(2005, 1, 1));
    screen->fields().setValue(QStringLiteral("txtDate_stop"), QDate(2005, 4, 30));
    screen->fields().setValue(QString::fromLatin1(empty), QDate());
    prompter.script(common::Answer::Ok);
    control<QPushButton>("Command3")->click();
    // Prompt texts pile up over the turns, so only the last belongs to this one.
    EXPECT_EQ(prompter.texts().last(), common::messages::DateNotEntered.arg(QString::fromUtf8(named)));
  }
  EXPECT_TRUE(printer.jobs().isEmpty());
}

TEST_F(DebtorStatementTest, PrintedStatementHoldsTheCardAndADecodableBarcode) {
  pick(0, "00001/2548");
  screen->fields().setValue(QStringLiteral("txtmdate"), QDate(2005, 12, 31));
  control<QPushButton>("cmdProcess")->click();
  ASSERT_EQ(printer.jobs().size(), 1);

  QTemporaryDir dir;
  // Works on a copy of the recorded job, switched to PDF output, so the real printer lays out
  // exactly the rows the screen handed over.
  ui::ReportJob job = printer.jobs().first();
  job.mode = ui::ReportJob::Mode::Pdf;
  job.pdfFile = dir.filePath(QStringLiteral("card.pdf"));
  ui::QtReportPrinter pdf(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
  ASSERT_TRUE(pdf.print(job)) << prompter.texts().join(' ').toStdString();

  // The final "-" makes pdftotext write to standard output, which is what run() returns.
  const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("00001/2548")));
  EXPECT_TRUE(text.contains(QStringLiteral("สมชาย")));
  // The expected balance is computed by the engine rather than written out, then formatted with
  // two decimals to match the printed text.
  const QString lastBalance = ledger::CardEngine(*db)
                                  .compute(QStringLiteral("1234P000100001/2548"), {2005, 12, 31})
                                  .rows.last()
                                  .bcapital.formatted(2, common::Round::HalfAwayFromZero);
  EXPECT_TRUE(text.contains(lastBalance)) << lastBalance.toStdString();

  // With -singlefile the tool adds no page number, so the image is page.png, the name read next.
  // Its output is not needed here: if no image is made, the decoded text is empty and the last
  // check fails.
  run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                   QStringLiteral("-singlefile"), job.pdfFile, dir.filePath(QStringLiteral("page"))});
  // With --raw only the barcode's content is printed, without its type in front. The line break
  // after it is why the result is trimmed.
  const QString decoded =
      run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), dir.filePath(QStringLiteral("page.png"))});
  EXPECT_EQ(decoded.trimmed(), QStringLiteral("123400001/2548"));
}

TEST_F(DebtorStatementTest, HiddenProjectButtonsPrintEveryContractsCardInKeyOrder) {
  // Stored out of key order, so the print's order is the run's, not the table's.
  storeContract("P0003", "โครงการสามสัญญา", "00003/2548", "สามารถ");
  // The Thai names stand for the numbers: หนึ่งฤทัย has 00001, สองเมือง 00002 and สามารถ 00003, so
  // the order of names in the printed text gives the order of keys.
  storeContract("P0003", "โครงการสามสัญญา", "00001/2548", "หนึ่งฤทัย");
  storeContract("P0003", "โครงการสามสัญญา", "00002/2548", "สองเมือง");
  EXPECT_FALSE(control<QPushButton>("cmdProcess1")->isVisibleTo(screen.get()));
  pick(2, "");
  screen->fields().setValue(QStringLiteral("txtmdate"), QDate(2005, 12, 31));
  // click() works on a hidden button as long as it is enabled, and choosing the project has
  // enabled both.
  control<QPushButton>("cmdprocess2")->click();
  control<QPushButton>("cmdProcess1")->click();
  ASSERT_EQ(printer.jobs().size(), 2) << prompter.texts().join(' ').toStdString();
  EXPECT_EQ(printer.jobs().first().layout, QStringLiteral("rep_detail25"));

  QTemporaryDir dir;
  ui::ReportJob job = printer.jobs().last();
  EXPECT_EQ(job.layout, QStringLiteral("rep_detail24"));
  job.mode = ui::ReportJob::Mode::Pdf;
  job.pdfFile = dir.filePath(QStringLiteral("cards.pdf"));
  ui::QtReportPrinter pdf(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
  ASSERT_TRUE(pdf.print(job)) << prompter.texts().join(' ').toStdString();
  const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
  // indexOf gives -1 for a missing name. Checking that the first is at least 0 and that each next
  // one is larger therefore also proves that all three were printed.
  const qsizetype first = text.indexOf(QStringLiteral("หนึ่งฤทัย")), second = text.indexOf(QStringLiteral("สองเมือง")),
                  third = text.indexOf(QStringLiteral("สามารถ"));
  EXPECT_GE(first, 0) << text.toStdString();
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  // This debtor belongs to P0001, so the name must not appear in a print of P0003.
  EXPECT_FALSE(text.contains(QStringLiteral("สมชาย")));
}

TEST_F(DebtorStatementTest, TheLayoutEditorAfterAProjectPrintOffersTheCardsFields) {
  storeContract("P0003", "โครงการสามสัญญา", "00001/2548", "หนึ่งฤทัย");
  pick(2, "");
  screen->fields().setValue(QStringLiteral("txtmdate"), QDate(2005, 12, 31));
  control<QPushButton>("cmdProcess1")->click();
  ASSERT_EQ(printer.jobs().size(), 1) << prompter.texts().join(' ').toStdString();
  // The role is changed after the screen was built and after the print, just before the button
  // that opens the editor.
  session.role = common::Role::Administrator; // the editor is the administrator's
  control<QPushButton>("Command9")->click();
  auto* designer = screen->findChild<QDialog*>(QStringLiteral("frm_report_design"));
  ASSERT_TRUE(designer);
  auto* fields = designer->findChild<QComboBox*>(QStringLiteral("cboGroupField"));
  auto* tree = designer->findChild<QTreeWidget*>(QStringLiteral("treLayout"));
  ASSERT_TRUE(fields && tree);
  // A band's page offers the fields the rows carry.
  for (QTreeWidgetItemIterator it(tree); *it && fields->count() == 0; ++it)
    tree->setCurrentItem(*it);
  // findText gives -1 when an entry is missing. The loop above stops at the first tree item that
  // fills the box, so both names must be offered there.
  EXPECT_GE(fields->findText(QStringLiteral("firstname")), 0);
  EXPECT_GE(fields->findText(QStringLiteral("mprinciple")), 0);
  // Closes the editor before the fixture destroys the screen that owns it.
  designer->reject();
}

TEST_F(DebtorStatementTest, ProjectCardsRefuseWithoutAProjectThatAContractCarries) {
  // Choosing a real project first enables the button, since click() does nothing on a disabled
  // one. The code is then overwritten with P0999, which no stored contract carries, so the refusal
  // has to come from a check made at the click.
  pick(0, "");
  screen->fields().setValue(QStringLiteral("txtProjcode"), QStringLiteral("P0999"));
  prompter.script(common::Answer::Ok);
  control<QPushButton>("cmdProcess1")->click();
  EXPECT_TRUE(printer.jobs().isEmpty());
  EXPECT_TRUE(prompter.texts().contains(ledger::refusals::unknownProject)) << prompter.texts().join(' ').toStdString();
}

// Needs no database or screen, so it is a plain test outside the fixture. The callback gathers the
// entries during the call, and the count is asserted before first() is used, which must not be
// called on an empty list.
TEST(DebtorStatementRegistry, TheScreenIsOfferedWithItsThaiCaption) {
  QList<ui::ScreenEntry> entries;
  ledger::registerScreens([&](ui::ScreenEntry e) { entries << e; });
  ASSERT_EQ(entries.size(), 1);
  EXPECT_EQ(entries.first().name, QStringLiteral("rep_loan_detail"));
  EXPECT_EQ(entries.first().caption, QStringLiteral("รายงานรายละเอียดลูกหนี้รายตัว"));
}
