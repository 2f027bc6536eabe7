#include "receipt_screen_fixture.h"

#include "common/messages.h"
#include "data/transaction.h"
#include "receipts/receipt_numbers.h"
#include "receipts/screens/invoice_receipt_screen.h"
#include "support/doubles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using common::Answer;
using common::Decimal;
using receipts::InvoiceReceiptScreen;
namespace msg = common::messages;

namespace {

// Another project's contract with the same contract number, whose key sorts first.
const QString SameNumberKey = QStringLiteral("1234P001000020/2557");
const QString Line = QStringLiteral("123400020/25572567/00001");
const QString OtherLine = QStringLiteral("123400021/25572567/00001");

} // namespace

// The invoice receipt screen over two open contracts of one project, each
// of 36 500 baht at 4 % from 1 January 2014, another project's contract of
// the same number as the first, and one invoice of a line for each of the
// two; a stored receipt 2567/0000123 (running number 2567/0000045) of the
// other project's contract.
class InvoiceReceiptScreenTest : public ReceiptScreenTest {
public:
  void SetUp() override {
    ReceiptScreenTest::SetUp();
    contractRowno = storeContract(Key, "00020/2557", "สมชาย", false, "P0020", QStringLiteral("โครงการP0020"));
    storeContract(OtherKey, "00021/2557", "สมหญิง", false, "P0020", QStringLiteral("โครงการP0020"));
    storeContract(SameNumberKey, "00020/2557", "สมปอง", false, "P0010", QStringLiteral("โครงการP0010"));
    storeLine(Line, Key, "00020/2557");
    storeLine(OtherLine, OtherKey, "00021/2557");
    insert("loan_rcp", {{"rid", QStringLiteral("123406701/00001")},
                        {"mindex", SameNumberKey},
                        {"rentno", QStringLiteral("00020/2557")},
                        {"rcpno", QStringLiteral("2567/0000123")},
                        {"rcpno1", QStringLiteral("2567/0000045")},
                        {"date", QDate(2024, 1, 5)},
                        {"s_flag", 0}});
    context->printer = &printer;
    screen = open(*context);
  }

  void storeLine(const QString& pindex, const QString& key, const char* rentno) {
    insert("loan_adv", {{"pindex", pindex},
                        {"ref_id", QStringLiteral("2567/00001")},
                        {"mindex", key},
                        {"rentno", QString::fromLatin1(rentno)},
                        {"prentno", QStringLiteral("1234") + QString::fromLatin1(rentno)},
                        {"mdate", QDate(2013, 12, 20)},
                        {"unpaid", money("1000")},
                        {"dcapital", money("36500")}});
  }

  std::unique_ptr<InvoiceReceiptScreen> open(ui::ScreenContext& on) {
    auto s = std::make_unique<InvoiceReceiptScreen>(on);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&s->fields()};
    s->show();
    return s;
  }

  // Picks the invoice line from the invoice list, then the contract number
  // as the clerk tabs on to it.
  void pickLine(const QString& pindex) {
    enter("txtRef_id");
    set("txtRef_id", QStringLiteral("2567"));
    leave("txtRef_id");
    enter("txtPindex");
    auto* list = qobject_cast<QTableWidget*>(w("lstLoan_adv"));
    for (int r = 0; r < list->rowCount(); ++r)
      if (list->item(r, 0)->text() == pindex)
        emit list->cellClicked(r, 0);
    leave("txtPindex");
    enter("txtRentno");
    leave("txtRentno");
  }
  data::Record contract() { return *data::Table(*db, QStringLiteral("loan_rec")).byRowno(contractRowno); }

  qint64 contractRowno = 0;
  support::RecordingReportPrinter printer;
  std::unique_ptr<InvoiceReceiptScreen> screen;
};

TEST_F(InvoiceReceiptScreenTest, TheInvoiceLineLeadsToItsOwnContractAndTheRunFillsTheBalances) {
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rcp_ad01"));
  EXPECT_FALSE(w("cmdInt")->isVisible());
  startReceipt();
  enter("txtRef_id");
  auto* lines = qobject_cast<QTableWidget*>(w("lstLoan_adv"));
  EXPECT_TRUE(lines->isVisibleTo(screen.get()));
  EXPECT_EQ(lines->rowCount(), 2); // an empty number lists every line
  set("txtRef_id", QStringLiteral("2568"));
  leave("txtRef_id");
  EXPECT_EQ(lines->rowCount(), 0);

  pickLine(Line);
  EXPECT_EQ(text("txtPindex"), Line);
  EXPECT_EQ(text("txtRef_id"), QStringLiteral("2567/00001"));
  // The line's key names the contract, not the first contract of its number.
  EXPECT_EQ(text("txtMindex"), Key);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("โครงการหลักทดสอบ"));
  EXPECT_EQ(value("txtItem").toLongLong(), 1);
  EXPECT_EQ(value("txtLdate").toDate(), LoanDate); // no receipt yet: the loan date
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w("txtRid"))->isReadOnly());

  process(AsOf);
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(value("txtDue_date").toDate(), AsOf);
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txtCapital"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totint"), baht("40.00"));
  EXPECT_EQ(amount("txtPint_1") + amount("txtPint_2"), baht("40.00"));
  EXPECT_EQ(amount("txtRate_n"), baht("4.00"));

  // The card print takes the contract's rows of that run.
  click("cmdProcess");
  click("Command1");
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& card = printer.jobs().first();
  EXPECT_EQ(card.layout, QStringLiteral("rep_detail22"));
  ASSERT_GE(card.rows.rows.size(), 2); // the disbursement and the as-of row
  for (int r = 0; r < card.rows.rows.size(); ++r)
    EXPECT_EQ(card.rows.value(r, QStringLiteral("firstname")).toString(), QStringLiteral("สมชาย"));
  EXPECT_EQ(card.rows.value(int(card.rows.rows.size()) - 1, QStringLiteral("date")).toDate(), AsOf);
}

// The split against a total interest of 1 500 of which 1 200 is carried:
// interest first, carried before current, the rest principal with no cap.
TEST_F(InvoiceReceiptScreenTest, SplitsTheAmountReceivedIntoInterestAndPrincipal) {
  startReceipt();
  pickLine(Line);
  process(AsOf);
  set("txt_totint", money("1500"));
  set("txt_pay", money("1200"));
  set("txtCharge", money("25"));
  enter("txtPamount");
  ASSERT_TRUE(enabled("cmdpay"));
  struct Case {
    const char* received;
    const char* interest, *carried, *current, *principal;
  };
  for (const Case& c : {Case{"1000", "1000", "1000", "0", "0"}, Case{"1300", "1300", "1200", "100", "0"},
                        Case{"2000", "1500", "1200", "300", "500"}, Case{"40000", "1500", "1200", "300", "38500"}}) {
    set("txtPamount", money(c.received));
    click("cmdpay");
    EXPECT_EQ(amount("txtInt"), baht(c.interest)) << c.received;
    EXPECT_EQ(amount("txtPint_1"), baht(c.carried)) << c.received;
    EXPECT_EQ(amount("txtPint_2"), baht(c.current)) << c.received;
    EXPECT_EQ(amount("txtPay"), baht(c.principal)) << c.received;
    EXPECT_EQ(amount("txtAmount"), baht(c.principal)) << c.received;
    EXPECT_EQ(amount("txtCharge"), baht("25.00")) << c.received;
  }
  // Back from a principal of 400: the amount is the principal and all the interest.
  enter("txtAmount");
  set("txtAmount", money("400"));
  click("cmdCapital");
  EXPECT_EQ(amount("txtPay"), baht("400.00"));
  EXPECT_EQ(amount("txtPamount"), baht("1900.00"));
}

TEST_F(InvoiceReceiptScreenTest, SaveStoresTheReceiptWithItsInvoiceAndNumbersAndKeepsItOnShow) {
  const QStringList invoicesBefore = snapshot({QStringLiteral("loan_adv")});
  startReceipt();
  const QString rid = text("txtRid");
  pickLine(Line);
  // Rule A continues the highest stored receipt number and its running number, in their own books.
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("2567/0000124"));
  EXPECT_EQ(text("txtRcp_no1"), QStringLiteral("2567/0000046"));
  process(AsOf);
  pay("1040");
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  const QList<data::Record> stored = select("loan_rcp", Key);
  ASSERT_EQ(stored.size(), 1);
  const data::Record& r = stored.first();
  const QList<QPair<const char*, QVariant>> expected{
      {"rid", rid},
      {"ref_id", QStringLiteral("2567/00001")},
      {"pindex", Line},
      {"rentno", QStringLiteral("00020/2557")},
      {"prentno", QStringLiteral("123400020/2557")},
      {"projcode", QStringLiteral("P0020")},
      {"mindex1", Key + QStringLiteral("20140111")},
      {"mindex_2", Key + QStringLiteral("201401112567/0000124")},
      {"rid_it", rid + QStringLiteral("01")},
      {"rcpno", QStringLiteral("2567/0000124")},
      {"rcpno1", QStringLiteral("2567/0000046")},
      {"ldate", LoanDate.toString(Qt::ISODate)},
      {"date", AsOf.toString(Qt::ISODate)},
      {"item", QStringLiteral("1")},
      {"stu", QStringLiteral("0")},
      {"s_flag", QStringLiteral("0")}};
  for (const auto& e : expected)
    EXPECT_EQ(r.value(QString::fromLatin1(e.first)).toString(), e.second.toString()) << e.first;
  EXPECT_EQ(r.value(QStringLiteral("int")).value<Decimal>(), baht("40.00"));
  EXPECT_EQ(r.value(QStringLiteral("pay")).value<Decimal>(), baht("1000.00"));
  EXPECT_EQ(r.value(QStringLiteral("pcapital")).value<Decimal>(), baht("1000.00"));
  EXPECT_EQ(r.value(QStringLiteral("rate_n")).value<Decimal>(), baht("4.00"));
  // What only the office screen stores stays empty.
  EXPECT_TRUE(r.value(QStringLiteral("payment")).value<Decimal>().isZero());
  EXPECT_TRUE(r.value(QStringLiteral("bcapital")).value<Decimal>().isZero());
  EXPECT_TRUE(r.text(QStringLiteral("cuserid")).isEmpty());
  const data::Record c = contract();
  EXPECT_EQ(c.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_TRUE(c.value(QStringLiteral("date_e")).toDateTime().isValid());
  EXPECT_EQ(snapshot({QStringLiteral("loan_adv")}), invoicesBefore);

  // The receipt stays on show, the grid lists it, and the record number proposes the next.
  EXPECT_EQ(text("txtMindex"), Key);
  EXPECT_EQ(amount("txtPamount"), baht("1040.00"));
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_EQ(qobject_cast<QTableWidget*>(w("Grid1"))->rowCount(), 2);
  enter("txtRid");
  EXPECT_EQ(text("txtRid"), rid.left(10) + QStringLiteral("00002"));
  // The second receipt of the contract: its item and previous date follow the first.
  enter("txtCapital");
  EXPECT_EQ(value("txtItem").toLongLong(), 2);
  EXPECT_EQ(value("txtLdate").toDate(), AsOf);
}

// After a save the cursor waits in the record number, which proposes the
// next: with nothing typed since, a click on ออก closes the screen at once,
// asking neither about the number nor about leaving.
TEST_F(InvoiceReceiptScreenTest, ExitAfterASaveClosesAtOnce) {
  clerk::sitAt(screen.get());
  startReceipt();
  const QString rid = text("txtRid");
  pickLine(Line);
  process(AsOf);
  pay("1040");
  clerk::click(qobject_cast<QPushButton*>(w("cmdAdd")));
  ASSERT_EQ(prompter.texts(), QStringList());
  ASSERT_EQ(rows("loan_rcp", Key), 1);
  EXPECT_EQ(QApplication::focusWidget(), w("txtRid"));
  EXPECT_EQ(text("txtRid"), rid.left(10) + QStringLiteral("00002"));
  EXPECT_EQ(amount("txtPamount"), baht("1040.00")) << "the receipt saved stays on show";

  clerk::click(qobject_cast<QPushButton*>(w("cmdExit")));
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(rows("loan_rcp", Key), 1);
}

// The record date emptied by keys: the contract lookup and the receipt-number
// box take no number from it, and a receipt numbered before it was emptied
// is not saved; each refusal names the date and puts the cursor in it.
TEST_F(InvoiceReceiptScreenTest, AnEmptiedRecordDateIsNamedBeforeAnyNumberAndAtSave) {
  emptiedRecordDateIsNamed(screen.get(), [this] { pickLine(Line); });
  EXPECT_EQ(rows("loan_rcp", Key), 0);
}

TEST_F(InvoiceReceiptScreenTest, AnEmptiedDateOfTheRunIsNamedAndNothingRuns) {
  startReceipt();
  pickLine(Line);
  emptiedCardDatesAreNamed(screen.get());
}

TEST_F(InvoiceReceiptScreenTest, SaveRefusesWithoutARunOrAnAmountAndWithoutACardRowNothingSplits) {
  startReceipt();
  pickLine(Line);
  set("txtRcp_date", AsOf);
  set("txtPay_date", AsOf);
  set("txtPamount", money("100"));
  prompter.script({Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok});
  const QString noRun = QStringLiteral("ยังไม่ได้ประมวลผลก่อนชำระเงิน ของสัญญาและวันที่ใบเสร็จนี้ กรุณากดปุ่ม ประมวลผล ก่อนชำระเงิน");
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), noRun);
  click("cmdProcess");
  set("txtPamount", money("0"));
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("จำนวนเงินที่ชำระไม่ได้ป้อน กรุณาป้อนจำนวนเงินที่ชำระ"));

  // A receipt date after the payment date: the card ends before it.
  set("txtRcp_date", AsOf.addDays(1));
  click("cmdProcess");
  EXPECT_EQ(prompter.texts().last(), receipts::noCardRowMessage());
  EXPECT_TRUE(text("txt_totint").isEmpty());
  EXPECT_TRUE(text("txtCapital").isEmpty());
  EXPECT_FALSE(value("txtDue_date").toDate().isValid());
  enter("txtPamount");
  EXPECT_FALSE(enabled("cmdpay"));
  set("txtPamount", money("100"));
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), noRun);
  EXPECT_EQ(rows("loan_rcp", Key), 0);
  EXPECT_EQ(text("txtMindex"), Key);
}

// Two clerks at once, each on a connection of their own: the one who saves
// second with a number the other just stored gets the screen's message and
// stores nothing, neither receipt nor stamp; a save that fails says so.
TEST_F(InvoiceReceiptScreenTest, TheSecondClerkWithANumberJustStoredIsRefused) {
  struct Case {
    bool sameRecordNumber;
    QString message;
  };
  for (const Case& c : {Case{false, receipts::receiptNumberExistsMessage()},
                        Case{true, QStringLiteral("รหัสนี้มีในระบบแล้ว")}}) {
    SCOPED_TRACE(c.sameRecordNumber);
    data::Table(*db, QStringLiteral("loan_rcp")).mark(QStringLiteral("mindex <> ?"), {SameNumberKey});
    screen = open(*context);
    startReceipt();
    pickLine(Line);
    process(AsOf);
    pay("100");

    auto otherDb = data::openOfficeDatabase(settings);
    support::ScriptedPrompter otherPrompter;
    ui::ScreenContext other{*otherDb, session, otherPrompter, nullptr, nullptr, nullptr, installation.root(), nullptr};
    auto mine = std::move(screen);
    screen = open(other);
    startReceipt();
    pickLine(OtherLine);
    process(AsOf);
    pay("200");
    if (!c.sameRecordNumber)
      set("txtRid", text("txtRid").left(10) + QStringLiteral("00077"));
    click("cmdAdd");
    ASSERT_EQ(otherPrompter.texts(), QStringList());
    screen.reset();

    screen = std::move(mine);
    fieldSets = {&screen->fields()};
    prompter.script(Answer::Ok);
    click("cmdAdd");
    EXPECT_EQ(prompter.texts().last(), c.message);
    EXPECT_EQ(rows("loan_rcp", OtherKey), 1);
    EXPECT_EQ(rows("loan_rcp", Key), 0);
    EXPECT_TRUE(contract().text(QStringLiteral("cuserid")).isEmpty());
    EXPECT_EQ(amount("txtPamount"), baht("100.00"));
  }

  // The contract removed meanwhile: the save fails, says so and stores nothing.
  data::Table(*db, QStringLiteral("loan_rec")).mark(contractRowno);
  enter("txtRcp_no");
  prompter.script(Answer::Ok);
  click("cmdAdd");
  EXPECT_TRUE(prompter.texts().last().startsWith(msg::SaveFailed)) << messages().toStdString();
  EXPECT_EQ(rows("loan_rcp", Key), 0);
  EXPECT_EQ(text("txtMindex"), Key);
}

TEST_F(InvoiceReceiptScreenTest, TheReceiptsGridShowsTheLastReceiptsInRecordNumberOrder) {
  {
    data::Transaction t(*db);
    // Record numbers stored out of their order, and a receipt whose number does not begin with a digit.
    for (int i : {250, 3, 120, 1, 2})
      insert("loan_rcp", {{"rid", QStringLiteral("123406702/%1").arg(i, 5, 10, QLatin1Char('0'))},
                          {"rcpno", QStringLiteral("2567/%1").arg(i, 7, 10, QLatin1Char('0'))},
                          {"s_flag", 0}});
    for (int i = 4; i < 250; ++i)
      if (i != 120)
        insert("loan_rcp", {{"rid", QStringLiteral("123406702/%1").arg(i, 5, 10, QLatin1Char('0'))},
                            {"rcpno", QStringLiteral("2567/%1").arg(i, 7, 10, QLatin1Char('0'))},
                            {"s_flag", 0}});
    insert("loan_rcp", {{"rid", QStringLiteral("123406799/00001")}, {"rcpno", QStringLiteral("ก.1")}, {"s_flag", 0}});
    t.commit();
  }
  screen = open(*context);
  auto* grid = qobject_cast<QTableWidget*>(w("Grid1"));
  ASSERT_EQ(grid->rowCount(), 200) << "251 receipts begin with a digit; the grid shows the last 200";
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("123406702/00051"));
  EXPECT_EQ(grid->item(198, 0)->text(), QStringLiteral("123406702/00249"));
  EXPECT_EQ(grid->item(199, 0)->text(), QStringLiteral("123406702/00250"));
  EXPECT_FALSE(grid->isEnabled());
}

TEST_F(InvoiceReceiptScreenTest, EveryContractOfTheOfficeIsReachedInTheContractList) { everyContractIsReachedByScrolling(screen.get()); }

// The invoice line and its contract taken before the record date, with the
// mouse or by keys alone (the line's key typed, Tab and Shift+Tab, Space):
// leaving the contract number finds the contract and asks for the record
// date, and the record date typed then numbers the receipt by the rule of a
// contract found by its number; the save stores the receipt with its
// invoice, its numbers and its item.
TEST_F(InvoiceReceiptScreenTest, AReceiptTakenBeforeTheRecordDateIsNumberedOnceItIsTyped) {
  const QDate recordDate(2014, 1, 15);
  const QString asOfTyped = QStringLiteral("11/1/2557");
  const QStringList askedForTheRecordDate{msg::DateForNumber.arg(QStringLiteral("วันที่บันทึก"))};
  for (const bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys ? "by keys" : "with the mouse");
    data::Table(*db, QStringLiteral("loan_rcp")).mark(QStringLiteral("mindex <> ?"), {SameNumberKey});
    const qsizetype before = prompter.texts().size();
    const auto said = [this, before] { return prompter.texts().mid(before); };
    screen = openWithTheCursorInTheForm<InvoiceReceiptScreen>();
    QWidget* window = screen.get();
    clerk::sitAt(window);
    const Clerk at{*this, window, byKeys};
    at.passRecordDateEmpty();
    at.typeInto("txtRef_id", QStringLiteral("2567"));
    auto* lines = qobject_cast<QTableWidget*>(w("lstLoan_adv"));
    ASSERT_TRUE(lines->isVisible());
    if (byKeys) {
      ASSERT_EQ(QApplication::focusWidget(), w("txtPindex"));
      clerk::typeHere(window, Line);
    } else {
      ASSERT_EQ(lines->item(0, 0)->text(), Line);
      clerk::clickRow(lines, 0);
      ASSERT_EQ(text("txtPindex"), Line);
    }
    clerk::tab(window);
    ASSERT_EQ(text("txtMindex"), Key);
    EXPECT_EQ(said(), QStringList());

    // Leaving the contract number looks the contract up and asks for the record date.
    prompter.script(Answer::Ok);
    at.reach("txtRentno");
    at.leaveContractNumber();
    expectAskedForTheRecordDate(before);
    EXPECT_EQ(value("txtItem").toLongLong(), 1);
    EXPECT_EQ(value("txtLdate").toDate(), LoanDate);
    clerk::typeHere(window, QStringLiteral("15/1/2557"));
    clerk::tab(window);
    // Rule A continues the highest stored receipt number and its running number.
    EXPECT_EQ(text("txtRcp_no"), QStringLiteral("2567/0000124"));
    EXPECT_EQ(text("txtRcp_no1"), QStringLiteral("2567/0000046"));

    at.typeInto("txtRcp_date", asOfTyped);
    at.typeInto("txtPay_date", asOfTyped);
    at.press("cmdProcess");
    ASSERT_EQ(amount("txt_totint"), baht("40.00"));
    // The amount received is back up the form; Tab goes from it to its split.
    at.typeInto("txtPamount", QStringLiteral("1040"), true);
    ASSERT_EQ(QApplication::focusWidget(), w("cmdpay"));
    clerk::pressSpace(window);
    ASSERT_EQ(amount("txtPay"), baht("1000.00"));
    at.press("cmdAdd");
    EXPECT_EQ(said(), askedForTheRecordDate);

    const QList<data::Record> stored = select("loan_rcp", Key);
    ASSERT_EQ(stored.size(), 1);
    const data::Record& r = stored.first();
    const QList<QPair<const char*, QString>> expected{
        {"rcpno", QStringLiteral("2567/0000124")},
        {"rcpno1", QStringLiteral("2567/0000046")},
        {"mindex_2", Key + QStringLiteral("201401112567/0000124")},
        {"ref_id", byKeys ? QStringLiteral("2567") : QStringLiteral("2567/00001")}, // as its box holds it
        {"pindex", Line},
        {"mdate", recordDate.toString(Qt::ISODate)},
        {"date", AsOf.toString(Qt::ISODate)},
        {"ldate", LoanDate.toString(Qt::ISODate)},
        {"item", QStringLiteral("1")}};
    for (const auto& [field, stored] : expected)
      EXPECT_EQ(r.value(QString::fromLatin1(field)).toString(), stored) << field;
    EXPECT_EQ(r.decimal(QStringLiteral("int")), baht("40.00"));
    EXPECT_EQ(r.decimal(QStringLiteral("pay")), baht("1000.00"));
  }
}

// A clerk at the mouse who takes the contract from the invoice line alone:
// the record date typed before or after the line is picked, and neither the
// contract number nor the receipt number ever entered. The receipt is
// numbered by the rule of a contract found by its number, counted as the
// contract's first, and stored so.
class InvoiceLineAloneTest : public InvoiceReceiptScreenTest {
public:
  // Opens the screen afresh and works it up to the split amount received.
  void takeLineAndPay(bool dateFirst) {
    screen = openWithTheCursorInTheForm<InvoiceReceiptScreen>();
    window = screen.get();
    clerk::sitAt(window);
    const Clerk at{*this, window, false};
    const auto typeRecordDate = [this] {
      clerk::clickInto(w("txtmdate"));
      clerk::typeHere(window, QStringLiteral("15/1/2557"));
    };
    if (dateFirst)
      typeRecordDate();
    at.typeInto("txtRef_id", QStringLiteral("2567"));
    clerk::clickRow(qobject_cast<QTableWidget*>(w("lstLoan_adv")), 0);
    ASSERT_EQ(text("txtPindex"), Line);
    if (!dateFirst)
      typeRecordDate();
    at.typeInto("txtRcp_date", QStringLiteral("11/1/2557"));
    at.typeInto("txtPay_date", QStringLiteral("11/1/2557"));
    ASSERT_EQ(text("txtMindex"), Key);
    at.press("cmdProcess");
    ASSERT_EQ(amount("txt_totint"), baht("40.00"));
    at.typeInto("txtPamount", QStringLiteral("1040"));
    at.press("cmdpay");
    ASSERT_EQ(amount("txtPay"), baht("1000.00"));
  }

  QWidget* window = nullptr;
};

TEST_F(InvoiceLineAloneTest, TheReceiptIsStoredWithItsNumbersAndItem) {
  for (const bool dateFirst : {true, false}) {
    SCOPED_TRACE(dateFirst ? "record date first" : "invoice line first");
    data::Table(*db, QStringLiteral("loan_rcp")).mark(QStringLiteral("mindex <> ?"), {SameNumberKey});
    const qsizetype before = prompter.texts().size();
    takeLineAndPay(dateFirst);
    const QString rid = text("txtRid");
    clerk::click(qobject_cast<QPushButton*>(w("cmdAdd")));
    EXPECT_EQ(prompter.texts().mid(before), QStringList());

    const QList<data::Record> stored = select("loan_rcp", Key);
    ASSERT_EQ(stored.size(), 1);
    const data::Record& r = stored.first();
    const QList<QPair<const char*, QString>> expected{{"rcpno", QStringLiteral("2567/0000124")},
                                                      {"rcpno1", QStringLiteral("2567/0000046")},
                                                      {"mindex_2", Key + QStringLiteral("201401112567/0000124")},
                                                      {"pindex", Line},
                                                      {"mdate", QDate(2014, 1, 15).toString(Qt::ISODate)},
                                                      {"ldate", LoanDate.toString(Qt::ISODate)},
                                                      {"item", QStringLiteral("1")},
                                                      {"rid", rid},
                                                      {"rid_it", rid + QStringLiteral("01")}};
    for (const auto& [field, value] : expected)
      EXPECT_EQ(r.value(QString::fromLatin1(field)).toString(), value) << field;
  }
}

// The receipt number emptied by the clerk: the save refuses, names the box
// and puts the cursor there, which proposes a number again; nothing is
// stored until the save that follows, which stores the number the clerk
// typed over the proposal.
TEST_F(InvoiceLineAloneTest, AnEmptiedReceiptNumberIsRefusedAtSave) {
  takeLineAndPay(true);
  clerk::clickInto(w("txtRcp_no"));
  QTest::keyClick(w("txtRcp_no"), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w("txtRcp_no"), Qt::Key_Backspace);
  ASSERT_TRUE(text("txtRcp_no").isEmpty());
  prompter.script(Answer::Ok);
  clerk::click(qobject_cast<QPushButton*>(w("cmdAdd")));
  EXPECT_EQ(prompter.texts(),
            QStringList{msg::SaveFailed + QStringLiteral(" ใบเสร็จเลขที่ไม่ได้ป้อน กรุณาป้อนใบเสร็จเลขที่")});
  EXPECT_EQ(QApplication::focusWidget(), w("txtRcp_no"));
  EXPECT_EQ(rows("loan_rcp", Key), 0);
  EXPECT_EQ(amount("txtPamount"), baht("1040.00"));

  ASSERT_EQ(text("txtRcp_no"), QStringLiteral("2567/0000124"));
  // A number typed over it outlives the invoice line left once more.
  clerk::typeHere(window, QStringLiteral("2567/0000200"));
  clerk::clickInto(w("txtPindex"));
  clerk::clickInto(w("txtPamount"));
  ASSERT_EQ(text("txtMindex"), Key);
  clerk::click(qobject_cast<QPushButton*>(w("cmdAdd")));
  EXPECT_EQ(prompter.texts().size(), 1);
  const QList<data::Record> stored = select("loan_rcp", Key);
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored.first().text(QStringLiteral("rcpno")), QStringLiteral("2567/0000200"));
  EXPECT_EQ(stored.first().text(QStringLiteral("rcpno1")), QStringLiteral("2567/0000046"));
}
