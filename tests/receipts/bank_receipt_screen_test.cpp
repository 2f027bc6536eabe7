#include "receipt_screen_fixture.h"
#include "support/clerk.h"

#include "common/messages.h"
#include "platform/tablefile/table_file.h"
#include "receipts/receipt_numbers.h"
#include "receipts/screens/bank_receipt_screen.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "support/doubles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

using common::Answer;
using common::Decimal;
using receipts::BankReceiptScreen;
namespace msg = common::messages;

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
  data::Record stored(qint64 rowno) { return *data::Table(*db, QStringLiteral("loan_rcp")).byRowno(rowno); }
  // Another user's change to a stored receipt.
  void changeStored(qint64 rowno, const char* field, const QVariant& value) {
    data::Record r = stored(rowno);
    r.setValue(QString::fromLatin1(field), value);
    data::Table(*db, QStringLiteral("loan_rcp")).update(r);
  }
  // The fund's year-run file of the data folder: receipt number and the balances of its row.
  void writeYearRun(const QList<QPair<const char*, QList<const char*>>>& rows) {
    const data::TableSchema schema{QStringLiteral("wexas_y"),
                                   {data::text(QStringLiteral("rcpno"), 30), data::number(QStringLiteral("dcapital"), 16, 2),
                                    data::number(QStringLiteral("a_capital"), 16, 2),
                                    data::number(QStringLiteral("a_interest"), 16, 2),
                                    data::number(QStringLiteral("a_charge"), 16, 2)},
                                   {}};
    QList<data::Record> records;
    for (const auto& [rcpno, amounts] : rows) {
      data::Record r(schema);
      r.setValue(QStringLiteral("rcpno"), QString::fromLatin1(rcpno));
      for (int i = 0; i < amounts.size(); ++i)
        r.setValue(i + 1, money(amounts[i]));
      records << r;
    }
    platform::tablefile::write(QDir(installation.dataFolder()).filePath(QStringLiteral("wexas_y.dbf")), schema, records);
  }
  // The values of `column` in a print's rows.
  static QStringList column(const ui::ReportJob& job, const char* name) {
    QStringList values;
    for (int r = 0; r < job.rows.rows.size(); ++r) {
      const QVariant v = job.rows.value(r, QString::fromLatin1(name));
      values << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString());
    }
    return values;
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

// While a receipt is picked the close box does nothing, but Exit closes
// the screen; with nothing typed over the picked receipt it asks nothing.
TEST_F(BankReceiptScreenTest, ExitClosesWhileAReceiptIsPicked) {
  clickReceipt("123405701/00001");
  clerk::sitAt(screen.get());
  prompter.script(Answer::Ok);
  screen->close();
  EXPECT_TRUE(screen->isVisible()) << "the close box refuses";
  clerk::click(screen->findChild<QPushButton*>(QStringLiteral("cmdExit")));
  EXPECT_EQ(prompter.texts(), (QStringList{msg::CloseRefused}));
  EXPECT_FALSE(screen->isVisible());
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

// The hidden save writes what is typed back into the picked receipt, with
// its totals and keys made again and the stamp, in one transaction; the
// other receipts stay as they are.
TEST_F(BankReceiptScreenTest, TheHiddenSaveWritesThePickedReceiptWithItsTotalsKeysAndStamp) {
  EXPECT_FALSE(w("cmdSave")->isVisible());
  const QStringList before = snapshot({QStringLiteral("loan_rcp")});
  // Nothing picked: nothing to save.
  click("cmdSave");
  prompter.script(Answer::Ok);
  screen->saveReceipt();
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("ยังไม่ได้เลือกใบเสร็จ กรุณาเลือกใบเสร็จจากรายการก่อน")});
  EXPECT_EQ(snapshot({QStringLiteral("loan_rcp")}), before);

  clickReceipt("123405701/00001");
  set("txtPay", money("900"));
  set("txtRcp_no", QStringLiteral("2557/0000099"));
  set("txtRcp_date", AsOf.addDays(1));
  set("txtPcap_2", money("900"));
  click("cmdSave");
  EXPECT_EQ(prompter.texts().size(), 1);
  const data::Record r = stored(first);
  EXPECT_EQ(r.text(QStringLiteral("rid")), QStringLiteral("123405701/00001"));
  EXPECT_EQ(r.text(QStringLiteral("rcpno")), QStringLiteral("2557/0000099"));
  EXPECT_EQ(r.value(QStringLiteral("date")).toDate(), AsOf.addDays(1));
  EXPECT_EQ(r.decimal(QStringLiteral("pay")), baht("900"));
  EXPECT_EQ(r.decimal(QStringLiteral("pcap_2")), baht("900"));
  // The principal paid, the amount received and the balance after follow the parts.
  EXPECT_EQ(r.decimal(QStringLiteral("pcapital")), baht("900"));
  EXPECT_EQ(r.decimal(QStringLiteral("payment")), baht("940"));
  EXPECT_EQ(r.decimal(QStringLiteral("bcapital")), baht("35600"));
  EXPECT_EQ(r.text(QStringLiteral("mindex1")), Key + QStringLiteral("20140112"));
  EXPECT_EQ(r.text(QStringLiteral("mindex_1")), Key + QStringLiteral("01"));
  EXPECT_EQ(r.text(QStringLiteral("mindex_2")), Key + QStringLiteral("201401122557/0000099"));
  EXPECT_EQ(r.value(QStringLiteral("stu")).toLongLong(), 1);
  EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_EQ(r.text(QStringLiteral("cname")), QStringLiteral("สมศรี รักงาน"));
  EXPECT_EQ(r.text(QStringLiteral("prentno")), QStringLiteral("123400020/2557"));
  const QStringList after = snapshot({QStringLiteral("loan_rcp")});
  int changed = 0;
  for (int i = 0; i < after.size(); ++i)
    changed += after[i] != before[i];
  EXPECT_EQ(changed, 1);
  // The receipt stays picked, as stored.
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("2557/0000099"));
  EXPECT_TRUE(enabled("cmdCancel"));

  // Saved as a counter receipt, it leaves the list and nothing is picked.
  set("ck1", false);
  click("cmdSave");
  EXPECT_EQ(stored(first).value(QStringLiteral("stu")).toLongLong(), 0);
  EXPECT_EQ(list()->rowCount(), 2);
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_FALSE(enabled("cmdSave"));
}

// A save that must not be stored says why, stores nothing and keeps what
// was typed: a record number of another receipt or of none, a receipt
// number another receipt holds, a missing name, a contract not stored.
TEST_F(BankReceiptScreenTest, AHiddenSaveThatCannotBeStoredStoresNothingAndKeepsWhatWasTyped) {
  const struct {
    const char* control;
    QVariant typed;
    QString message;
  } cases[] = {
      {"txtRid", QStringLiteral("123405701/00003"), QStringLiteral("รหัสนี้มีในระบบแล้ว")},
      {"txtRid", QStringLiteral("123405701/09999"), QStringLiteral("รหัสนี้ไม่มีในระบบ")},
      {"txtRcp_no", QStringLiteral("2557/0000013"), receipts::receiptNumberExistsMessage()},
      {"txtFirstname", QString(), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ")},
      {"txtMindex", QStringLiteral("1234P002099999/2557"), QStringLiteral("รหัสนี้ไม่มีในระบบ")},
  };
  const QStringList before = snapshot({QStringLiteral("loan_rcp")});
  for (const auto& c : cases) {
    clickReceipt("123405701/00001");
    set("txtPay", money("1"));
    set(c.control, c.typed);
    prompter.script(Answer::Ok);
    click("cmdSave");
    ASSERT_FALSE(prompter.texts().isEmpty()) << c.control;
    EXPECT_EQ(prompter.texts().last(), c.message) << c.control;
    EXPECT_EQ(prompter.asked().last().title, msg::CheckTitle) << c.control;
    EXPECT_EQ(snapshot({QStringLiteral("loan_rcp")}), before) << c.control;
    EXPECT_EQ(value(c.control), c.typed) << c.control;
    EXPECT_EQ(amount("txtPay"), baht("1")) << c.control;
  }
}

// Another user's change meanwhile: a field only they changed keeps their
// value and counts in the totals; where both changed the same field, No
// leaves their row as it stands, stamp and all.
TEST_F(BankReceiptScreenTest, TheHiddenSaveKeepsAnotherUsersChange) {
  clickReceipt("123405701/00001");
  changeStored(first, "int", money("60"));
  set("txtPay", money("900"));
  click("cmdSave");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(stored(first).decimal(QStringLiteral("int")), baht("60"));
  EXPECT_EQ(stored(first).decimal(QStringLiteral("payment")), baht("960"));

  clickReceipt("123405701/00003");
  changeStored(second, "pay", money("700"));
  const QStringList theirs = snapshot({QStringLiteral("loan_rcp")});
  set("txtPay", money("800"));
  prompter.script(Answer::No);
  click("cmdSave");
  EXPECT_EQ(prompter.texts(), QStringList{msg::ChangedByOther});
  EXPECT_EQ(snapshot({QStringLiteral("loan_rcp")}), theirs);
}

// The hidden split buttons work only after a card run read a row: the
// amount received goes to interest first, never more than the amount, the
// rest to principal; or the amount is made from the principal to pay.
TEST_F(BankReceiptScreenTest, TheHiddenSplitsDivideTheAmountAgainstTheCardRow) {
  EXPECT_FALSE(enabled("cmdPay"));
  clickReceipt("123405701/00001");
  EXPECT_FALSE(enabled("cmdPay"));
  EXPECT_FALSE(enabled("cmdCapital"));
  click("cmdProcess");
  ASSERT_EQ(amount("txt_totint"), baht("40.00"));
  ASSERT_TRUE(enabled("cmdPay"));
  const struct {
    const char* received;
    const char* interest;
    const char* principal;
  } amounts[] = {{"1040", "40", "1000"}, {"40", "40", "0"}, {"25", "25", "0"}};
  for (const auto& a : amounts) {
    set("txtPamount", money(a.received));
    click("cmdPay");
    EXPECT_EQ(amount("txtInt"), baht(a.interest)) << a.received;
    EXPECT_EQ(amount("txtPint_1") + amount("txtPint_2"), baht(a.interest)) << a.received;
    EXPECT_EQ(amount("txtPay"), baht(a.principal)) << a.received;
    EXPECT_EQ(amount("txtAmount"), baht(a.principal)) << a.received;
  }
  set("txtAmount", money("500"));
  click("cmdCapital");
  EXPECT_EQ(amount("txtPay"), baht("500"));
  EXPECT_EQ(amount("txtPamount"), baht("540"));
  // No principal to pay: the overdue principal is paid.
  set("txtAmount", money("0"));
  click("cmdCapital");
  EXPECT_EQ(amount("txtPay"), amount("txt_credit"));
  EXPECT_EQ(amount("txtPamount"), amount("txt_credit") + baht("40"));

  click("cmdCancel");
  EXPECT_FALSE(enabled("cmdPay"));
  EXPECT_FALSE(enabled("cmdCapital"));
}

// The hidden card print takes the rows of the shown contract from the
// screen's last run; without a run there is nothing to print.
TEST_F(BankReceiptScreenTest, TheHiddenCardPrintPrintsTheShownContractsCard) {
  support::RecordingReportPrinter printer;
  context->printer = &printer;
  clickReceipt("123405701/00001");
  prompter.script(Answer::Ok);
  click("Command1");
  EXPECT_TRUE(printer.jobs().isEmpty());
  EXPECT_EQ(prompter.texts().size(), 1);
  click("cmdProcess");
  click("Command1");
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& job = printer.jobs().first();
  EXPECT_EQ(job.layout, QStringLiteral("rep_detail22"));
  ASSERT_FALSE(job.rows.rows.isEmpty());
  for (const QString& name : column(job, "firstname"))
    EXPECT_EQ(name, QStringLiteral("สมชาย"));
  // Another contract's receipt: the run was not for it.
  clickReceipt("123405701/00002");
  prompter.script(Answer::Ok);
  click("Command1");
  EXPECT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(prompter.texts().size(), 2);
}

// The hidden bank lists cover the fiscal year of the receipt date: the
// bank-payment list sets each paid invoice line beside the bank receipts
// of that year that paid it, the receipt list takes every receipt of the
// year; both read each receipt's balance from the year-run file by its
// receipt number.
TEST_F(BankReceiptScreenTest, TheHiddenListsCoverTheReceiptDatesFiscalYearWithTheYearRunBalances) {
  support::RecordingReportPrinter printer;
  context->printer = &printer;
  insert("loan_adv", {{"mindex", Key},
                      {"rentno", QStringLiteral("00020/2557")},
                      {"projname", QStringLiteral("โครงการธนาคาร")},
                      {"pindex", QStringLiteral("123400020/25572557/00001")},
                      {"r_date", AsOf},
                      {"bcapital", money("36500")}});
  // A bank receipt of the same line in the year before.
  bankReceipt(Key, "00020/2557", 3, QDate(2013, 9, 30), "2556/0000090", "10", "0", "12340570/00004");
  writeYearRun({{"2557/0000011", {"35500", "5", "6", "7"}}, {"", {"1", "1", "1", "1"}}});

  // No receipt date, no fiscal year.
  prompter.script(Answer::Ok);
  click("cmdPrint11");
  EXPECT_TRUE(printer.jobs().isEmpty());
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("วันที่ใบเสร็จไม่ได้ป้อน กรุณาป้อนวันที่ใบเสร็จ")});

  clickReceipt("123405701/00001");
  click("cmdPrint11");
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& bank = printer.jobs().last();
  EXPECT_EQ(bank.layout, QStringLiteral("rep_rec_total_1"));
  EXPECT_EQ(column(bank, "rcpno"), (QStringList{QStringLiteral("2557/0000011"), QStringLiteral("2557/0000013")}));
  EXPECT_EQ(column(bank, "stu"), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
  EXPECT_EQ(column(bank, "bcapital"), (QStringList{QStringLiteral("35500.00"), QString()}));
  EXPECT_EQ(column(bank, "bcapital1"), (QStringList{QStringLiteral("36500.00"), QStringLiteral("36500.00")}));

  click("cmdPrint1");
  ASSERT_EQ(printer.jobs().size(), 2);
  const ui::ReportJob& byDate = printer.jobs().last();
  EXPECT_EQ(byDate.layout, QStringLiteral("rep_rec_total_2"));
  // The counter receipt first; the receipt of the year before is not listed.
  EXPECT_EQ(column(byDate, "rcpno"), (QStringList{QStringLiteral("2557/0000001"), QStringLiteral("2557/0000011"),
                                                  QStringLiteral("2557/0000012"), QStringLiteral("2557/0000013")}));
  EXPECT_EQ(column(byDate, "bcapital")[1], QStringLiteral("35500.00"));
  EXPECT_EQ(column(byDate, "other")[1], QStringLiteral("18.00"));
  EXPECT_EQ(column(byDate, "other")[2], QStringLiteral("0"));
  EXPECT_TRUE(column(byDate, "bcapital")[2].isEmpty());
}

// The project box offers every project of projitms, in code order; a pick
// from its list takes the project's code, name, office name and plan year.
TEST_F(BankReceiptScreenTest, TheProjectListFillsAndAPickSetsTheProject) {
  insert("projitms", {{"pj_code", QStringLiteral("P0030")}, {"pj_name", QStringLiteral("โครงการที่สาม")},
                      {"pj_pv_code", QStringLiteral("9999")}, {"pj_pv_name", QStringLiteral("ลำพูน")},
                      {"pj_canc_yr", QStringLiteral("58")}});
  insert("projitms", {{"pj_code", QStringLiteral("P0010")}, {"pj_name", QStringLiteral("โครงการที่หนึ่ง")},
                      {"pj_pv_code", QStringLiteral("1234")}, {"pj_pv_name", QStringLiteral("เชียงใหม่")},
                      {"pj_canc_yr", QStringLiteral("57")}});
  enter("cboprojcode");
  auto* projects = qobject_cast<QTableWidget*>(w("lstProj"));
  ASSERT_TRUE(projects->isVisibleTo(screen.get()));
  ASSERT_GE(projects->rowCount(), 2);
  int third = -1;
  for (int r = 0; r < projects->rowCount(); ++r) {
    if (r > 0) {
      EXPECT_LT(projects->item(r - 1, 0)->text(), projects->item(r, 0)->text());
    }
    if (projects->item(r, 0)->text() == QStringLiteral("P0030"))
      third = r;
  }
  ASSERT_GE(third, 0); // another office's project is offered too
  EXPECT_GE(qobject_cast<QComboBox*>(w("cboprojcode"))->count(), projects->rowCount());
  emit projects->cellClicked(third, 0);
  EXPECT_EQ(value("cboprojcode").toString(), QStringLiteral("P0030"));
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("P0030"));
  EXPECT_EQ(text("txtProjname"), QStringLiteral("โครงการที่สาม"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("ลำพูน"));
  EXPECT_EQ(text("txtPlan"), QStringLiteral("58"));
  // The contract list takes the project list's place.
  enter("txtRentno");
  EXPECT_FALSE(projects->isVisibleTo(screen.get()));
}

TEST_F(BankReceiptScreenTest, EveryContractOfTheOfficeIsReachedInTheContractList) { everyContractIsReachedByScrolling(screen.get()); }
