#include "receipt_screen_fixture.h"

#include "common/messages.h"
#include "receipts/screens/bank_receipt_screen.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "support/doubles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using common::Answer;
using common::Decimal;
using receipts::BankReceiptScreen;

// The bank-receipt screen over two contracts of 36 500 baht at 4 % from
// 1 January 2014: the first paid 1 040 through the bank on 11 January and
// again on 20 January, the second 500 on 15 January; a counter receipt of
// the second contract besides.
class BankReceiptScreenTest : public ReceiptScreenTest {
public:
  void SetUp() override {
    ReceiptScreenTest::SetUp();
    storeContract(Key, "00020/2557", "สมชาย", false, "P0020", QStringLiteral("โครงการธนาคาร"));
    storeContract(OtherKey, "00021/2557", "สมหญิง", false, "P0020", QStringLiteral("โครงการธนาคาร"));
    first = bankReceipt(Key, "00020/2557", 1, AsOf, "2557/0000011", "1000", "40", "12340570/00001");
    bankReceipt(OtherKey, "00021/2557", 1, QDate(2014, 1, 15), "2557/0000012", "0", "500", "12340570/00002");
    second = bankReceipt(Key, "00020/2557", 2, QDate(2014, 1, 20), "2557/0000013", "1000", "40", "12340570/00003");
    insert("loan_rcp", {{"rid", QStringLiteral("123405701/00009")},
                        {"mindex", OtherKey},
                        {"rentno", QStringLiteral("00021/2557")},
                        {"rcpno", QStringLiteral("2557/0000001")},
                        {"date", QDate(2014, 1, 5)},
                        {"s_flag", 0},
                        {"stu", 0}});
    context->rows = &cardWindow;
    screen = open(*context);
  }

  // A receipt as the bank import writes it, for a payment of principal and interest.
  qint64 bankReceipt(const QString& key, const char* rentno, int item, const QDate& date, const char* rcpno,
                     const char* principal, const char* interest, const char* rid) {
    const QString prentno = QStringLiteral("1234") + QString::fromLatin1(rentno);
    const Decimal pay = baht(principal), in = baht(interest);
    return insert("loan_rcp", {{"stu", 1},
                               {"s_flag", 0},
                               {"rid", QString::fromLatin1(rid).replace(QStringLiteral("12340570"), QStringLiteral("123405701"))},
                               {"mdate", date},
                               {"date", date},
                               {"item", item},
                               {"rcpno", QString::fromLatin1(rcpno)},
                               {"rcpno1", QString::fromLatin1(rcpno)},
                               {"projname", QStringLiteral("โครงการธนาคาร")},
                               {"projcode", QStringLiteral("P0020")},
                               {"ref_id", QStringLiteral("2557/00001")},
                               {"pindex", prentno + QStringLiteral("2557/00001")},
                               {"rentno", QString::fromLatin1(rentno)},
                               {"prentno", prentno},
                               {"mindex", key},
                               {"pv_code", QStringLiteral("1234")},
                               {"mindex1", key + date.toString(QStringLiteral("yyyyMMdd"))},
                               {"mindex_1", key + QStringLiteral("%1").arg(item, 2, 10, QLatin1Char('0'))},
                               {"pay", QVariant::fromValue(pay)},
                               {"pcapital", QVariant::fromValue(pay)},
                               {"int", QVariant::fromValue(in)},
                               {"pint_2", QVariant::fromValue(in)},
                               {"payment", QVariant::fromValue(pay + in)},
                               {"bcapital", QVariant::fromValue(baht("36500") - pay)},
                               {"code", QStringLiteral("01")},
                               {"date_e", QDateTime(date.startOfDay())},
                               {"cuserid", QStringLiteral("bank")},
                               {"bank_file", QStringLiteral("KTB20140111.")}});
  }

  std::unique_ptr<BankReceiptScreen> open(ui::ScreenContext& on) {
    auto s = std::make_unique<BankReceiptScreen>(on);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&s->fields()};
    s->show();
    return s;
  }
  QTableWidget* list() const { return qobject_cast<QTableWidget*>(w("Grid1")); }
  // Clicks the list's row of the record number, in `column`.
  void clickReceipt(const char* rid, int column = 0) {
    for (int r = 0; r < list()->rowCount(); ++r)
      if (list()->item(r, 0)->text() == QString::fromLatin1(rid))
        emit list()->cellClicked(r, column);
  }
  qint64 printed(qint64 rowno) {
    return data::Table(*db, QStringLiteral("loan_rcp")).byRowno(rowno)->value(QStringLiteral("s_print")).toLongLong();
  }

  qint64 first = 0, second = 0;
  support::ScriptedRowPresenter cardWindow;
  std::unique_ptr<BankReceiptScreen> screen;
};

TEST_F(BankReceiptScreenTest, ListsTheBankReceiptsAndAPickShowsOneWithItsContract) {
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rcp_ed1"));
  ASSERT_EQ(list()->rowCount(), 3); // the counter receipt is not a bank receipt
  EXPECT_EQ(list()->columnCount(), 18);
  EXPECT_EQ(list()->currentRow(), 2); // the latest bank receipt
  EXPECT_FALSE(enabled("Mycommandbuttom3"));
  for (const char* cycleButton : {"cmdAddnew", "cmdDelete", "cmdEdit", "cmdSave"})
    EXPECT_FALSE(w(cycleButton)->isVisible()) << cycleButton;
  // The slip buttons stand for every user, their layout buttons for an administrator only.
  EXPECT_TRUE(w("Mycommandbuttom2")->isVisible());
  EXPECT_TRUE(w("Mycommandbuttom7")->isVisible());
  EXPECT_FALSE(w("Mycommandbuttom9")->isVisible());

  // A click on the split columns only moves the list.
  clickReceipt("123405701/00001", 14);
  EXPECT_TRUE(text("txtRid").isEmpty());
  clickReceipt("123405701/00001");
  EXPECT_EQ(text("txtRid"), QStringLiteral("123405701/00001"));
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("2557/0000011"));
  EXPECT_EQ(text("txtBook"), QStringLiteral("2557"));
  EXPECT_EQ(text("txtSbook"), QStringLiteral("0000011"));
  EXPECT_EQ(value("txtPay_date").toDate(), AsOf);
  EXPECT_EQ(amount("txtPamount"), baht("1040.00"));
  EXPECT_EQ(text("txtPindex"), QStringLiteral("123400020/25572557/00001"));
  EXPECT_TRUE(value("ck1").toBool());
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("โครงการหลักทดสอบ"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("เชียงใหม่"));
  EXPECT_FALSE(w("lblPrinted")->isVisibleTo(screen.get()));
  EXPECT_FALSE(enabled("cmdFind"));
  EXPECT_TRUE(enabled("cmdCancel"));
  EXPECT_TRUE(enabled("Mycommandbuttom3"));

  // The contract list's pick and the contract number's lookup set the key of the contract shown.
  click("cmdCancel");
  enter("txtRentno");
  auto* contracts = qobject_cast<QTableWidget*>(w("lstLoan_rec"));
  ASSERT_EQ(contracts->rowCount(), 2);
  emit contracts->cellClicked(1, 0);
  leave("txtRentno");
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00021/2557"));
  EXPECT_EQ(text("txtMindex"), OtherKey);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));

  // Find: the first bank receipt of the contract number; none for a number with counter receipts only.
  set("txtRentno", QStringLiteral("00020"));
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("123405701/00001"));
  click("cmdCancel");
  data::Table(*db, QStringLiteral("loan_rcp")).mark(QStringLiteral("mindex = ? AND stu = ?"), {OtherKey, 1});
  set("txtRentno", QStringLiteral("00021/2557"));
  prompter.script(Answer::Ok);
  click("cmdFind");
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("ค้นหารหัสบันทึกไม่พบ"));
  EXPECT_EQ(prompter.asked().last().title, QStringLiteral("ใส่รหัสใหม่"));
}

TEST_F(BankReceiptScreenTest, MarkingPrintedCountsThePickedReceiptOnlyAndStoresNothingTyped) {
  const QStringList before = snapshot({QStringLiteral("loan_rcp")});
  clickReceipt("123405701/00001");
  set("txtRcp_no", QStringLiteral("9999/9999999"));
  set("txtPay", money("1"));
  click("Mycommandbuttom3");
  // Another user counts a print of the same receipt meanwhile: neither count is lost.
  data::Record r = *data::Table(*db, QStringLiteral("loan_rcp")).byRowno(first);
  r.setValue(QStringLiteral("s_print"), r.value(QStringLiteral("s_print")).toLongLong() + 1);
  data::Table(*db, QStringLiteral("loan_rcp")).update(r);
  click("Mycommandbuttom3");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(printed(first), 3);
  EXPECT_EQ(printed(second), 0);
  const data::Record stored = *data::Table(*db, QStringLiteral("loan_rcp")).byRowno(first);
  EXPECT_EQ(stored.text(QStringLiteral("rcpno")), QStringLiteral("2557/0000011"));
  EXPECT_EQ(stored.value(QStringLiteral("pay")).value<Decimal>(), baht("1000.00"));
  // Only the count changed.
  QStringList after = snapshot({QStringLiteral("loan_rcp")});
  EXPECT_EQ(after.size(), before.size());
  int changed = 0;
  for (int i = 0; i < after.size(); ++i)
    changed += after[i] != before[i];
  EXPECT_EQ(changed, 1);

  // The label shows at the next pick; after Cancel nothing is picked and nothing is counted.
  clickReceipt("123405701/00003");
  clickReceipt("123405701/00001");
  EXPECT_TRUE(w("lblPrinted")->isVisibleTo(screen.get()));
  click("cmdCancel");
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_FALSE(enabled("Mycommandbuttom3"));
  click("Mycommandbuttom3");
  EXPECT_EQ(printed(first), 3);
}

// The hidden process button runs the bank-receipt card run and reads the
// row of the receipt date: the receipts of the as-of date are not on it.
TEST_F(BankReceiptScreenTest, TheHiddenProcessButtonFillsTheBoxesFromTheRowOfTheReceiptDate) {
  EXPECT_FALSE(w("cmdProcess")->isVisible());
  EXPECT_FALSE(w("Command2")->isVisible());
  clickReceipt("123405701/00001");
  click("cmdProcess");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(value("txtDue_date").toDate(), AsOf);
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txt_credit"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totint"), baht("40.00"));
  EXPECT_EQ(amount("txt_totloan"), baht("36500.00"));
  // The receipt's own split stays as the pick showed it.
  EXPECT_EQ(amount("txtPint_2"), baht("40.00"));
  // "ดูประมวล" shows the card of that run.
  click("Mycommandbuttom1");
  ASSERT_EQ(cardWindow.tables().size(), 1);
  const data::ResultTable& card = cardWindow.tables().first();
  ASSERT_FALSE(card.rows.isEmpty());
  EXPECT_EQ(card.value(int(card.rows.size()) - 1, QStringLiteral("date")).toDate(), AsOf);

  // A day later the receipt is on the card: its row shows what it paid.
  set("txtPay_date", AsOf.addDays(1));
  click("cmdProcess");
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totloan"), baht("36540.00"));

  // Before the receipt date the card ends too early: a message and empty boxes.
  set("txtPay_date", AsOf.addDays(-1));
  prompter.script(Answer::Ok);
  click("cmdProcess");
  EXPECT_EQ(prompter.texts().last(), receipts::noCardRowMessage());
  EXPECT_TRUE(text("txt_principle").isEmpty());
  EXPECT_FALSE(value("txtDue_date").toDate().isValid());
}

// The hidden Command2 runs the screen's extended card run and hands over
// the row of the payment date; it reads the court-order openings from the
// data folder's table file, so a damaged one stops the run with a message
// naming it and empty boxes.
TEST_F(BankReceiptScreenTest, TheHiddenExtendedRunFillsTheBoxesAndStopsOnADamagedOpeningsFile) {
  clickReceipt("123405701/00001");
  click("Command2");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(value("txtDue_date").toDate(), AsOf);
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totint"), baht("40.00"));
  EXPECT_EQ(amount("txt_totloan"), baht("36540.00"));

  QFile damaged(QDir(installation.dataFolder()).filePath(QStringLiteral("LOAN_SET0.DBF")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a table file");
  damaged.close();
  prompter.script(Answer::Ok);
  click("Command2");
  ASSERT_EQ(prompter.texts().size(), 1);
  EXPECT_TRUE(prompter.texts().first().contains(QStringLiteral("LOAN_SET0.DBF"))) << prompter.texts().first().toStdString();
  EXPECT_TRUE(text("txt_principle").isEmpty());
}

// The slip buttons print the picked receipt's slip on their form, and
// nothing while no receipt is picked.
TEST_F(BankReceiptScreenTest, TheSlipButtonsPrintThePickedReceiptOnly) {
  support::RecordingReportPrinter printer;
  context->printer = &printer;
  prompter.script(Answer::Ok);
  click("Mycommandbuttom2");
  EXPECT_TRUE(printer.jobs().isEmpty());
  EXPECT_EQ(prompter.texts().size(), 1);

  clickReceipt("123405701/00003");
  const struct {
    const char* button;
    const char* layout;
  } forms[] = {{"Mycommandbuttom2", "slip_loan_recieve_1"},
               {"Mycommandbuttom7", "slip_loan_recieve_2pelk"},
               {"Mycommandbuttom11", "slip_recieve_1pelk1"}};
  for (const auto& f : forms) {
    click(f.button);
    ASSERT_FALSE(printer.jobs().isEmpty()) << f.button;
    const ui::ReportJob& job = printer.jobs().last();
    EXPECT_EQ(job.layout, QString::fromLatin1(f.layout));
    ASSERT_EQ(job.rows.rows.size(), 1) << f.button;
    EXPECT_EQ(job.rows.value(0, QStringLiteral("msbook")).toString(), QStringLiteral("0000013")) << f.button;
  }
}
