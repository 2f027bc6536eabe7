/*
 * Drives the bank screens as a clerk would, by finding buttons and boxes through their object
 * names, and checks what reaches the database, the lists and the status line. Questions go to a
 * scripted prompter, which records them and gives the answers a test has queued, and lists go to a
 * presenter that keeps them for inspection. The main subject is the chain of check, upload,
 * transfer and save in BankFileScreen, where each step enables the next. The other tests cover the
 * converted table, the table programs, the account year and the merge.
 */
#include "bank/screens/account_year_screen.h"
#include "bank/screens/bank_file_screen.h"
#include "bank/screens/merge_screen.h"
#include "bank/screens/register_screens.h"
#include "bank/screens/transfer_file_screen.h"
#include "bank/table_programs.h"
#include "data/table.h"
#include "platform/tablefile/table_file.h"
#include "data/schema/tables.h"
#include "bank_fixture.h"
#include "ui/screen_window.h"
#include "support/clerk.h"
#include "support/doubles.h"
#include "ui/status_line.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QPushButton>

namespace {

const QDate ReceiptDay(2014, 11, 3);

} // namespace

// Every test starts with the same office: two contracts with one invoice line each, a day ledger
// for the receipt day, and a bank file of three detail records. The prompter and the list recorder
// belong to the fixture, so they go on counting across several screens of one test.
class BankScreensTest : public BankFixture {
protected:
  void SetUp() override {
    // Must come first: the session data, ledger, lines and file below are placed in the database
    // and folders that the base class prepares.
    BankFixture::SetUp();
    session.gcode = QStringLiteral("DEMO");
    session.tprovince = QStringLiteral("ตัวอย่าง");
    session.pcUserID = QStringLiteral("clerk1");
    session.PcName = QStringLiteral("นางสาวเสมียน");
    // M1 owes 100.00 of interest and M2 none, so what M1 pays up to 100.00 never reaches its
    // principal.
    writeDayLedger({{"M1", ReceiptDay, "1000.00", "100.00", "40.00"}, {"M2", ReceiptDay, "1000.00", "0", "0"}});
    invoiceLine("00001", "M1");
    invoiceLine("00002", "M2");
    // The amounts are in satang: 50.00 for M2, then 150.00 and 50.00 for M1. Three records
    // therefore make two postings, 200.00 and 50.00, unless a test corrects them.
    file = writeBankFile(QStringLiteral("upload/qd296048.dat"),
                         {header(), detail("00002", "03112014", "5000"), detail("00001", "03112014", "15000"),
                          detail("00001", "03112014", "5000")});
  }
  ui::ScreenContext context() { return {*db, session, prompter, nullptr, &shown, nullptr, root()}; }

  static QPushButton* button(QWidget& screen, const char* name) {
    auto* b = screen.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
  }
  // Gives the enabled steps in their working order, so comparing the whole list also proves the
  // remaining ones disabled. It needs a screen that has all five buttons, because the lookup is
  // used without a check.
  static QStringList enabled(QWidget& screen) {
    QStringList on;
    for (const char* n : {"cmdCheck", "cmdUpload", "cmdTranfer", "cmdAdd", "cmdCancel"})
      if (screen.findChild<QPushButton*>(QString::fromLatin1(n))->isEnabled())
        on << QString::fromLatin1(n);
    return on;
  }
  static void typePath(bank::BankFileScreen& screen, const QString& path) {
    screen.fields().setValue(QStringLiteral("txtF_up"), path);
  }

  common::Session session;
  support::ScriptedPrompter prompter;
  support::ScriptedRowPresenter shown;
  QString file;
};

TEST_F(BankScreensTest, TheFourStepsPostTheFileAndStoreItsReceipts) {
  // The callback takes the place of the window in which the clerk corrects payments. It gets the
  // records as they were read, one by one and before any summing, and its changes to the list go
  // into the posting.
  auto ctx = context();
  QList<bank::Payment> corrected;
  bank::BankFileScreen screen(ctx, [&](QWidget*, QList<bank::Payment>& payments) {
    // The clerk corrects the amount of the first record of M1 in the list.
    for (bank::Payment& p : payments)
      if (p.key.startsWith(QStringLiteral("DEMO00001")) && p.amount == baht("150.00")) {
        p.amount = baht("160.00");
        break;
      }
    corrected = payments;
  });
  // Filled before any step has run: the date comes from the day ledger.
  EXPECT_EQ(screen.fields().value(QStringLiteral("txtMdate")).toDate(), ReceiptDay);
  EXPECT_EQ(enabled(screen), QStringList{"cmdCheck"});

  // A relative path is looked up under the root given in the context, not in the working
  // directory.
  typePath(screen, QStringLiteral("upload/qd296048.dat"));
  button(screen, "cmdCheck")->click();
  EXPECT_EQ(enabled(screen), QStringList{"cmdUpload"});
  EXPECT_TRUE(screen.findChild<QLineEdit*>(QStringLiteral("txtF_up"))->isReadOnly()) << "the path is frozen";

  button(screen, "cmdUpload")->click();
  EXPECT_EQ(enabled(screen), QStringList{"cmdTranfer"});
  EXPECT_EQ(corrected.size(), 3);
  const QList<data::Record> lines = rows("loan_adv", QStringLiteral("pindex"));
  // The corrected 160.00 plus the untouched 50.00 of the second record. Without the correction it
  // would be 200.00.
  EXPECT_EQ(lines[0].decimal(QStringLiteral("r_pay")), baht("210.00"));
  EXPECT_EQ(lines[1].decimal(QStringLiteral("r_pay")), baht("50.00"));

  button(screen, "cmdTranfer")->click();
  EXPECT_EQ(enabled(screen), (QStringList{"cmdAdd", "cmdCancel"}));
  ASSERT_TRUE(screen.staged());
  EXPECT_EQ(screen.staged()->receipts.size(), 2);
  // The receipts exist only in the screen until cmdAdd, which is why leaving now would lose work.
  EXPECT_TRUE(screen.hasUnsavedWork());

  button(screen, "cmdAdd")->click();
  EXPECT_TRUE(prompter.asked().isEmpty());
  EXPECT_FALSE(screen.hasUnsavedWork());
  const QList<data::Record> receipts = rows("loan_rcp", QStringLiteral("rid"));
  ASSERT_EQ(receipts.size(), 2);
  EXPECT_EQ(receipts[0].text(QStringLiteral("mindex")), QStringLiteral("M1"));
  // 210.00 paid less the 100.00 of interest; only the principal part is stored in pay.
  EXPECT_EQ(receipts[0].decimal(QStringLiteral("pay")), baht("110.00"));
  EXPECT_EQ(receipts[0].text(QStringLiteral("cname")), QStringLiteral("นางสาวเสมียน"));
  EXPECT_EQ(receipts[1].text(QStringLiteral("bank_file")), QStringLiteral("qd296048.dat"));
}

// The clerk types the file's path, Tabs to the check and then presses Space
// on whatever button holds the cursor: each step hands the cursor to the
// step it enables, and once the receipts are stored it rests on ออก.
TEST_F(BankScreensTest, EachStepHandsTheCursorToTheNextByKeys) {
  auto ctx = context();
  // With an empty callback the payments are posted as read, and no window interrupts the keys.
  bank::BankFileScreen screen(ctx, {});
  clerk::sitAt(&screen);
  clerk::clickInto(screen.fields().control(QStringLiteral("txtF_up")));
  clerk::typeHere(&screen, QStringLiteral("upload/qd296048.dat"));
  ASSERT_TRUE(clerk::tabTo(&screen, button(screen, "cmdCheck")));
  for (const char* next : {"cmdUpload", "cmdTranfer", "cmdAdd", "cmdExit"}) {
    SCOPED_TRACE(next);
    clerk::pressSpace(&screen);
    EXPECT_EQ(prompter.texts(), QStringList());
    // ASSERT, because the next round presses Space on whatever has the focus; going on from a
    // wrong button would run the wrong step.
    ASSERT_EQ(QApplication::focusWidget(), button(screen, next))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
  }
  EXPECT_EQ(rows("loan_rcp", QStringLiteral("rid")).size(), 2);
}

// The lists the import shows are titled by the screen and head each column
// by its caption, as is the window in which the clerk corrects the payments.
TEST_F(BankScreensTest, TheListsAreTitledByTheScreenAndHeadedByCaptions) {
  auto ctx = context();
  QStringList paymentHeadings;
  QString paymentTitle;
  bank::BankFileScreen screen(ctx, [&](QWidget* parent, QList<bank::Payment>& payments) {
    // Queued before the window opens, since editPaymentsInWindow() returns only when the window is
    // closed. The timer fires inside the window's own event loop, reads the title and headings,
    // and accepts the window so that the upload can go on.
    QTimer::singleShot(0, [&] {
      auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      paymentTitle = window->windowTitle();
      auto* grid = window->findChild<QTableWidget*>(QStringLiteral("grdPayments"));
      ASSERT_NE(grid, nullptr);
      for (int c = 0; c < grid->columnCount(); ++c)
        paymentHeadings << grid->horizontalHeaderItem(c)->text();
      window->accept();
    });
    bank::editPaymentsInWindow(parent, payments);
  });
  typePath(screen, QStringLiteral("upload/qd296048.dat"));
  button(screen, "cmdCheck")->click();
  button(screen, "cmdUpload")->click();
  ASSERT_EQ(shown.titles().size(), 2);
  for (const QString& title : shown.titles())
    EXPECT_EQ(title, screen.windowTitle());
  // The first list shows the raw lines, whose first column is the 84 bytes by which the payments
  // are sorted.
  EXPECT_EQ(shown.tables()[0].heading(0), QStringLiteral("ตำแหน่ง 1-84"));
  EXPECT_EQ(paymentTitle, screen.windowTitle());
  EXPECT_EQ(paymentHeadings, (QStringList{QStringLiteral("วันที่รับเงินจากธนาคาร และวันที่ออกใบเสร็จ"),
                                           QStringLiteral("ชื่อผู้ชำระ"), QStringLiteral("ใบแจ้งหนี้"),
                                           QStringLiteral("จำนวนเงินที่ชำระ")}));
  button(screen, "cmdTranfer")->click();
  // Check and upload gave two lists, and the transfer adds the third.
  ASSERT_EQ(shown.tables().size(), 3);
  // No column of any list is headed by its bare field name.
  for (const data::ResultTable& t : shown.tables())
    for (int c = 0; c < t.columns.size(); ++c)
      EXPECT_NE(t.heading(c), t.columns[c]) << t.columns[c].toStdString();
}

// The import shows each of its steps and the lines it posts on the status
// line's bar while it works, and says at its end what it posted.
TEST_F(BankScreensTest, TheImportShowsItsStepsAsItWorksAndSaysWhatItPosted) {
  // The screen is not handed the bar: it has to find it through the window it sits in, so it must
  // be made the central widget before the steps run. The window owns both the screen and the bar,
  // and deletes them.
  QMainWindow window;
  auto* bar = new QProgressBar;
  bar->setObjectName(QStringLiteral("progress"));
  window.statusBar()->addPermanentWidget(bar);
  QStringList told;
  // Notes the text whenever the bar's value changes, which happens once for each step. The count
  // of posted lines is not among these notes and is read from the bar at the end.
  QObject::connect(bar, &QProgressBar::valueChanged, [&] { told << bar->text(); });
  auto ctx = context();
  auto* screen = new bank::BankFileScreen(ctx, {});
  window.setCentralWidget(screen);
  window.show();
  typePath(*screen, QStringLiteral("upload/qd296048.dat"));
  button(*screen, "cmdCheck")->click();
  button(*screen, "cmdUpload")->click();
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(' ').toStdString();
  EXPECT_EQ(told, (QStringList{QStringLiteral("ขั้นที่ 1/3 อ่าน file"), QStringLiteral("ขั้นที่ 2/3 แยกรายการชำระ"),
                               QStringLiteral("ขั้นที่ 3/3 บันทึกการชำระลงใบแจ้งหนี้")}));
  // Two lines and not three, because the two records of M1 were summed into one posting.
  EXPECT_EQ(bar->text(), QStringLiteral("ขั้นที่ 3/3 บันทึกการชำระลงใบแจ้งหนี้ 2/2")) << "the last the bar said";
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(ui::statusText(screen), QStringLiteral("นำเข้า 2 รายการ ข้าม 0 รายการ อ่านไม่ได้ 0 รายการ"));
}

TEST_F(BankScreensTest, AFileImportedBeforeIsRefusedUnderAnotherFolderOrAnotherName) {
  {
    // One complete run through the save, so that both the file's stamp and its content are on
    // record before the copies are tried.
    auto ctx = context();
    bank::BankFileScreen screen(ctx, {});
    typePath(screen, file);
    button(screen, "cmdCheck")->click();
    button(screen, "cmdUpload")->click();
    button(screen, "cmdTranfer")->click();
    button(screen, "cmdAdd")->click();
  }
  // The first copy keeps the name and is known by its stamp; the second has a new name and is
  // known only by its content.
  QFile::copy(file, QDir(root()).filePath(QStringLiteral("qd296048.dat")));
  QFile::copy(file, QDir(root()).filePath(QStringLiteral("upload/renamed.dat")));
  for (const char* path : {"qd296048.dat", "upload/renamed.dat"}) {
    auto ctx = context();
    bank::BankFileScreen screen(ctx, {});
    typePath(screen, QString::fromLatin1(path));
    // The prompter keeps the questions of the earlier rounds, so only the growth since this point
    // belongs to the current path.
    const auto before = prompter.asked().size();
    prompter.script(common::Answer::Ok);
    button(screen, "cmdCheck")->click();
    ASSERT_EQ(prompter.asked().size(), before + 1) << path;
    EXPECT_EQ(prompter.asked().back().text, QStringLiteral("ข้อมูลที่โอนเคยโอนแล้ว โอนอีกไม่ได้"));
    EXPECT_EQ(enabled(screen), QStringList{"cmdCheck"}) << path;
  }
}

TEST_F(BankScreensTest, UploadRefusesWithoutAProcessingRowAndExitAsksWhileReceiptsArePending) {
  // Takes away the ledger that SetUp wrote. The check step still passes without it; the upload is
  // the first to need the receipt date.
  QFile::remove(QDir(dataFolder()).filePath(QStringLiteral("wexas_d.dbf")));
  {
    auto ctx = context();
    bank::BankFileScreen screen(ctx, {});
    typePath(screen, file);
    button(screen, "cmdCheck")->click();
    prompter.script(common::Answer::Ok);
    button(screen, "cmdUpload")->click();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, bank::noProcessingRowMessage());
    // The step stays open, so the clerk can try again once the ledger is there.
    EXPECT_EQ(enabled(screen), QStringList{"cmdUpload"});
    EXPECT_TRUE(rows("loan_adv")[0].date(QStringLiteral("r_date")).isNull()) << "nothing posted";
  }
  // Only M1 has a row now, which is enough to leave a receipt pending.
  writeDayLedger({{"M1", ReceiptDay, "1000.00", "0", "0"}});
  auto ctx = context();
  bank::BankFileScreen screen(ctx, {});
  typePath(screen, file);
  for (const char* b : {"cmdCheck", "cmdUpload", "cmdTranfer"})
    button(screen, b)->click();
  screen.show();
  prompter.script(common::Answer::No);
  // close() returns false when the screen refuses the close event, here because the clerk answered
  // No. Yes closes it and drops the pending receipts, so none is stored.
  EXPECT_FALSE(screen.close());
  prompter.script(common::Answer::Yes);
  EXPECT_TRUE(screen.close());
  EXPECT_TRUE(rows("loan_rcp").isEmpty());
}

TEST_F(BankScreensTest, TheConvertedTableScreenPostsPerKeyAndStagesOnceUntilSaveOrCancel) {
  const data::TableSchema schema = data::schema::pUp();
  QList<data::Record> records;
  // Two rows with one key: the posting must give 150.00, their sum, and not the 50.00 of the last
  // row.
  for (const char* paid : {"100.00", "50.00"}) {
    data::Record r(schema);
    r.setValue(QStringLiteral("pindex"), QStringLiteral("DEMO00001/25572558/00012"));
    r.setValue(QStringLiteral("mdate"), ReceiptDay);
    r.setValue(QStringLiteral("mpay"), amount(paid));
    records << r;
  }
  platform::tablefile::write(QDir(root()).filePath(QStringLiteral("upload/p_up.dbf")), schema, records);
  auto ctx = context();
  bank::TransferFileScreen screen(ctx);
  // The screen opens minimised.
  ui::showScreenWindow(&screen, &screen, QRect(0, 0, 1366, 768));
  EXPECT_TRUE(screen.isMinimized());
  // Written the Windows way, with a leading dot and backslashes, and still found under the root.
  screen.fields().setValue(QStringLiteral("txtF_up"), QStringLiteral(".\\upload\\p_up.dbf"));
  button(screen, "cmdUpload")->click();
  EXPECT_EQ(rows("loan_adv", QStringLiteral("pindex"))[0].decimal(QStringLiteral("r_pay")), baht("150.00"));

  button(screen, "Command1")->click();
  ASSERT_TRUE(screen.staged());
  // Disabled as long as a run is staged, so the same lines cannot be staged twice; cancelling
  // drops the run and enables it again.
  EXPECT_FALSE(button(screen, "Command1")->isEnabled());
  // These payments come from a table and not from a bank file, so the receipts carry no stamp.
  EXPECT_TRUE(screen.staged()->receipts[0].text(QStringLiteral("bank_file")).isEmpty());
  button(screen, "cmdCancel")->click();
  EXPECT_TRUE(button(screen, "Command1")->isEnabled());
  EXPECT_TRUE(rows("loan_rcp").isEmpty());

  prompter.script(common::Answer::Ok);
  // The invoice number box is still empty, so the step only tells the clerk and stops.
  button(screen, "Command2")->click();
  ASSERT_EQ(prompter.asked().size(), 1) << "the last receipt dates need an invoice number";
  EXPECT_EQ(shown.titles().size(), 2);
}

TEST_F(BankScreensTest, TheTableProgramsAreTheAdministratorsAndAskFirst) {
  QHash<QString, ui::ScreenEntry> entries;
  // Collects what the module registers, so that the programs can be opened by name.
  bank::registerScreens([&](ui::ScreenEntry e) { entries.insert(e.name, std::move(e)); });
  for (const char* name : {"dele_stt", "dele_chk", "dele_duc", "dele_loan", "pack_reindex", "appe_loan"})
    EXPECT_TRUE(entries.value(QString::fromLatin1(name)).administratorOnly) << name;
  auto ctx = context();
  prompter.script(common::Answer::No);
  (void)entries.value(QStringLiteral("dele_loan")).open(ctx);
  EXPECT_EQ(rows("loan_adv").size(), 2) << "a No empties nothing";
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("ต้องการลบข้อมูลสัญญา ใบเสร็จ และสมาชิกทั้งหมดหรือไม่\nจะลบ ")));
  EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("loan_adv 2 รายการ"))) << "names what goes, with its rows";
  EXPECT_EQ(prompter.asked()[0].defaultAnswer, std::optional<common::Answer>(common::Answer::No)) << "Enter keeps the office";
  // Copies of the loan tables as they stand: the restore would add them again.
  const QDir copies(QDir(root()).filePath(QStringLiteral("backup/loan")));
  QDir().mkpath(copies.path());
  for (const QString& t : bank::programTables(bank::TableProgram::RestoreLoans))
    platform::tablefile::write(copies.filePath(t + QStringLiteral(".dbf")), data::tableSchema(t),
                               data::Table(*db, t).select());
  // Yes passes the first question, and No stops at the second, which comes because the tables
  // already hold rows. Index 0 of the prompter's list is still the question of dele_loan.
  prompter.script({common::Answer::Yes, common::Answer::No});
  (void)entries.value(QStringLiteral("appe_loan")).open(ctx);
  ASSERT_EQ(prompter.asked().size(), 3);
  EXPECT_TRUE(prompter.asked()[1].text.contains(QStringLiteral("\nจะเพิ่ม "))) << prompter.asked()[1].text.toStdString();
  EXPECT_TRUE(prompter.asked()[1].text.contains(QStringLiteral("loan_adv 2 รายการ"))) << "names what the copies add";
  EXPECT_TRUE(prompter.asked()[2].text.contains(QStringLiteral("loan_adv 2 รายการ"))) << "a restore into rows asks again";
  for (int i : {1, 2})
    EXPECT_EQ(prompter.asked()[i].defaultAnswer, std::optional<common::Answer>(common::Answer::No));
  EXPECT_EQ(rows("loan_adv").size(), 2) << "a No adds nothing";
  // The same program as at the start, now confirmed: the difference in outcome rests on the answer
  // alone.
  prompter.script(common::Answer::Yes);
  (void)entries.value(QStringLiteral("dele_loan")).open(ctx);
  EXPECT_TRUE(rows("loan_adv").isEmpty());
}

TEST_F(BankScreensTest, TheAccountYearScreenNeedsABudgetYearAndKeepsItsRowsUntilSave) {
  store("loan_rec", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"loandate", QDate(2009, 10, 15)},
                     {"dcapital", amount("2500.00")}});
  store("loan_dus", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"duedate", QDate(2009, 3, 31)}});
  auto ctx = context();
  QMainWindow window;
  auto& screen = *new bank::AccountYearScreen(ctx);
  window.setCentralWidget(&screen);
  prompter.script(common::Answer::Ok);
  button(screen, "cmdTr2")->click();
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("ปีงบประมาณไม่ได้ป้อน กรุณาป้อนด้วย"));
  EXPECT_FALSE(screen.hasUnsavedWork());

  screen.fields().setValue(QStringLiteral("txtRef_year"), qint64(2555));
  button(screen, "cmdTr2")->click();
  // The three rows are held by the screen for loan_duc, and the step is closed while they wait, so
  // a second press cannot add them again.
  EXPECT_EQ(screen.pending().pending().size(), 3);
  EXPECT_FALSE(button(screen, "cmdTr2")->isEnabled());
  button(screen, "cmdTr5")->click();
  EXPECT_TRUE(rows("loan_duc").isEmpty()) << "pending until Save";
  button(screen, "cmdSave")->click();
  const QList<data::Record> calendar = rows("loan_duc", QStringLiteral("item"));
  ASSERT_EQ(calendar.size(), 3);
  // The contract key with the item in two digits, M1 and 03.
  EXPECT_EQ(calendar[2].text(QStringLiteral("mindex_1")), QStringLiteral("M103"));
  EXPECT_EQ(ui::statusText(&screen), QStringLiteral("บันทึกแล้ว loan_duc 3 รายการ"));
  EXPECT_FALSE(button(screen, "cmdSave")->isEnabled());

  // The calculation-date chain: emptying, then the three kinds in turn.
  prompter.script(common::Answer::Yes);
  button(screen, "cmdDel_loan_d")->click();
  const QStringList chain{"cmdDel_loan_d", "cmdLoan_d1", "cmdLoan_d2", "cmdLoan_d3"};
  const auto on = [&] {
    QStringList names;
    for (const QString& n : chain)
      if (screen.findChild<QPushButton*>(n)->isEnabled())
        names << n;
    return names;
  };
  // Emptying closes itself and opens the first kind; each kind then opens the next, and after the
  // third none is left. This keeps the kinds in order and lets each run once.
  EXPECT_EQ(on(), QStringList{"cmdLoan_d1"});
  button(screen, "cmdLoan_d1")->click();
  EXPECT_EQ(ui::statusText(&screen), QStringLiteral("บันทึกแล้ว loan_date 1 รายการ"));
  button(screen, "cmdLoan_d2")->click();
  button(screen, "cmdLoan_d3")->click();
  EXPECT_TRUE(on().isEmpty());
  // One row from each kind, stored at once: unlike the calendar above, the chain needs no Save.
  EXPECT_EQ(rows("loan_date").size(), 3);

  // A correction row from the yearly ledger's month-end balance waits for the receipts' Save.
  data::Table rec(*db, QStringLiteral("loan_rec"));
  // The test stored a single contract, so the first row is M1.
  data::Record contract = *rec.first();
  contract.setValue(QStringLiteral("dcapital"), amount("0.37"));
  rec.update(contract);
  store("loan_rcp", {{"rid", QStringLiteral("DEMO05406/00001")}, {"mindex", QStringLiteral("M1")}, {"date", ReceiptDay}});
  button(screen, "Command1")->click();
  EXPECT_FALSE(button(screen, "Command1")->isEnabled());
  EXPECT_TRUE(screen.hasUnsavedWork());
  // The receipts have a Save of their own, apart from cmdSave. The correction row joins the one
  // receipt stored above, which makes two.
  button(screen, "cmdSave1")->click();
  EXPECT_EQ(rows("loan_rcp").size(), 2);
  EXPECT_EQ(ui::statusText(&screen), QStringLiteral("บันทึกแล้ว loan_rcp 1 รายการ"));
  EXPECT_FALSE(screen.hasUnsavedWork());
}

TEST_F(BankScreensTest, TheRebuildAfterEmptyingWritesTheScheduleToItsWorkTable) {
  store("loan_rec", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"loandate", QDate(2009, 10, 15)}});
  // Stored with the earlier date first, while the work table is expected with the later one first,
  // so the order must come from the step.
  for (const QDate& due : {QDate(2010, 3, 31), QDate(2011, 3, 31)})
    store("loan_dus", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"duedate", due}});
  const QString work = QDir(root()).filePath(QStringLiteral("v_dus.dbf"));
  QFile old(work);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // Not a valid table file, so the step has to replace it; reading it or adding to it could not
  // give the two records expected below.
  old.write("an earlier work table");
  // Closed before the step runs, so that the text is on disk and no open handle stands in the way
  // of replacing the file.
  old.close();
  auto ctx = context();
  bank::AccountYearScreen screen(ctx);
  button(screen, "cmdTr0")->click();
  EXPECT_TRUE(prompter.asked().isEmpty()) << "the earlier table is replaced without asking";
  // The records point at the file's schema, which lives with what read() returns.
  const auto contents = platform::tablefile::read(work);
  const QList<data::Record>& written = contents.records;
  ASSERT_EQ(written.size(), 2);
  EXPECT_EQ(written[0].date(QStringLiteral("duedate")), QDate(2011, 3, 31));
  // Writing the work table is only part of the step: it also leaves rows waiting for Save.
  EXPECT_FALSE(screen.pending().pending().isEmpty());
}

TEST_F(BankScreensTest, TheMergeScreenListsTheRowsItRefused) {
  const data::TableSchema& full = data::tableSchema(QStringLiteral("loan_rcp"));
  // A table file with only four of the full table's columns. Their definitions are copied from the
  // full schema, so types and widths agree.
  data::TableSchema schema{QStringLiteral("loan_rcp"), {}, {}};
  for (const char* f : {"rid", "rid_it", "pv_code", "date_e"})
    schema.fields << *full.field(QString::fromLatin1(f));
  data::Record other(schema);
  other.setValue(QStringLiteral("rid_it"), QStringLiteral("X01"));
  // The row names another office than DEMO, in whose folder its file lies. It must be listed with
  // a reason and must not reach loan_rcp.
  other.setValue(QStringLiteral("pv_code"), QStringLiteral("XXXX"));
  other.setValue(QStringLiteral("date_e"), QDateTime(QDate::currentDate(), QTime(9, 0)));
  QDir(uploadFolder()).mkpath(QStringLiteral("DEMO"));
  platform::tablefile::write(QDir(uploadFolder()).filePath(QStringLiteral("DEMO/loan_rcp.dbf")), schema, {other});
  auto ctx = context();
  bank::MergeScreen screen(ctx);
  button(screen, "Command4")->click();
  EXPECT_TRUE(prompter.asked().isEmpty());
  ASSERT_EQ(shown.titles().size(), 1);
  EXPECT_EQ(shown.tables()[0].headings,
            (QStringList{QStringLiteral("ตาราง"), QStringLiteral("รหัสรายการ"), QStringLiteral("สาเหตุ")}));
  EXPECT_TRUE(rows("loan_rcp").isEmpty());
  // A No to the emptying; the count of one also shows that the merge before it asked nothing.
  prompter.script(common::Answer::No);
  button(screen, "Command7")->click();
  EXPECT_EQ(prompter.asked().size(), 1) << "the emptying asks first";
}

// A box a step refuses stays selected, so that the correction typed next
// replaces what was refused, also when the step's button was pressed while
// the cursor stayed in the box (its shortcut): the account year's budget
// year, which the step then takes, and the transfer's invoice number.
TEST_F(BankScreensTest, ARefusedBoxIsReplacedByTheCorrectionTypedNext) {
  store("loan_rec", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"loandate", QDate(2009, 10, 15)},
                     {"dcapital", amount("2500.00")}});
  store("loan_dus", {{"rid", QStringLiteral("R1")}, {"mindex", QStringLiteral("M1")}, {"duedate", QDate(2009, 3, 31)}});
  const struct {
    const char* name;
    std::function<QWidget*(ui::ScreenContext&)> open;
    const char* box;
    const char* refused;
    const char* button;
    const char* message;
    const char* correction;
  } cases[] = {
      {"account year", [](ui::ScreenContext& c) { return new bank::AccountYearScreen(c); }, "txtRef_year", "5", "cmdTr2",
       "ปีงบประมาณไม่ได้ป้อน กรุณาป้อนด้วย", "2555"},
      {"transfer file", [](ui::ScreenContext& c) { return new bank::TransferFileScreen(c); }, "txtRef_id", "   ", "Command2",
       "กรุณาระบุเลขที่ใบแจ้งหนี้", "00001"},
  };
  auto ctx = context();
  for (const auto& c : cases)
    for (const bool byClick : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (byClick ? ", a click on the step" : ", the step pressed from the box"));
      // The screens have no parent, so each round deletes its own before the next is opened.
      std::unique_ptr<QWidget> screen(c.open(ctx));
      clerk::sitAt(screen.get());
      auto* box = screen->findChild<QLineEdit*>(QString::fromLatin1(c.box));
      ASSERT_TRUE(box);
      clerk::type(box, QString::fromUtf8(c.refused));
      prompter.script(common::Answer::Ok);
      // The prompter is shared by all rounds, so only the texts after this count are compared.
      const qsizetype asked = prompter.asked().size();
      if (byClick)
        clerk::click(button(*screen, c.button));
      else
        button(*screen, c.button)->click();
      ASSERT_EQ(prompter.texts().mid(asked), QStringList{QString::fromUtf8(c.message)});
      ASSERT_TRUE(box->hasFocus());
      // If the text were not selected, the correction would be added to it: 5 and 2555 would not
      // give 2555.
      EXPECT_EQ(box->selectedText(), box->text());
      clerk::keys(box, QString::fromLatin1(c.correction));
      EXPECT_EQ(box->text(), QString::fromLatin1(c.correction));
    }
  // The corrected year is the one the step takes.
  auto& year = *new bank::AccountYearScreen(ctx);
  // No window takes this screen over, so the pointer deletes it, also when the test stops early.
  const std::unique_ptr<QWidget> owned(&year);
  clerk::sitAt(&year);
  auto* box = year.findChild<QLineEdit*>(QStringLiteral("txtRef_year"));
  clerk::type(box, QStringLiteral("5"));
  prompter.script(common::Answer::Ok);
  button(year, "cmdTr2")->click();
  clerk::keys(box, QStringLiteral("2555"));
  button(year, "cmdTr2")->click();
  // The budget year is a Buddhist one: 2555 less 543 is 2012. That the step filled this box and
  // made its three rows shows that it took the corrected value and not the refused 5.
  EXPECT_EQ(year.fields().value(QStringLiteral("txtAcc_year")).toLongLong(), 2012);
  EXPECT_EQ(year.pending().pending().size(), 3);
}
