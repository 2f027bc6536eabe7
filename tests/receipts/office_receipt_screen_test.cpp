#include "receipt_screen_fixture.h"
#include "support/clerk.h"

#include "common/messages.h"
#include "data/transaction.h"
#include "receipts/receipt_numbers.h"
#include "receipts/screens/office_receipt_screen.h"
#include "support/doubles.h"
#include "ui/fields/form_area.h"
#include "ui/fields/field_behaviour.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

using common::Answer;
using common::Decimal;
using receipts::OfficeReceiptScreen;
namespace msg = common::messages;

// The office receipt screen over two open contracts of one project, one of
// 36 500 baht at 4 % from 1 January 2014, and a third closed with nothing
// owed; the clerk picks a contract, fetches its balances as of 11 January
// 2014 and saves a receipt.
class OfficeReceiptScreenTest : public ReceiptScreenTest {
public:
  void SetUp() override {
    ReceiptScreenTest::SetUp();
    contractRowno = storeContract(Key, "00020/2557", "สมชาย", false);
    storeContract(OtherKey, "00021/2557", "สมหญิง", false);
    storeContract(QStringLiteral("1234P002000022/2557"), "00022/2557", "สมปอง", true);
    screen = open(*context);
  }

  std::unique_ptr<OfficeReceiptScreen> open(ui::ScreenContext& on) {
    auto s = std::make_unique<OfficeReceiptScreen>(on);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&s->fields()};
    s->show();
    return s;
  }
  // Opens the screen as the main window does: the cursor in the form, in no box.
  std::unique_ptr<OfficeReceiptScreen> openWithTheCursorInTheForm() {
    return ReceiptScreenTest::openWithTheCursorInTheForm<OfficeReceiptScreen>();
  }

  // Picks the contract by name from the search grid and leaves the contract number.
  void pickByName(const char* name) {
    enter("EdtName");
    auto* search = qobject_cast<QLineEdit*>(w("EdtName"));
    search->setText(QString::fromUtf8(name));
    emit search->textEdited(search->text());
    auto* grid = qobject_cast<QTableWidget*>(w("Grid2"));
    ASSERT_EQ(grid->selectedItems().size(), 5);
    emit grid->cellClicked(grid->currentRow() < 0 ? grid->selectedItems().first()->row() : grid->currentRow(), 0);
    leave("txtRentno");
  }
  // The contract picked by keys from its list, the receipt date typed and the balances fetched.
  void pickByKeysAndProcess(QWidget* window, const Clerk& at) {
    at.reach("txtRentno");
    clerk::keys(w("txtRentno"), QStringLiteral("00020"));
    QTest::keyClick(w("txtRentno"), Qt::Key_Down);
    clerk::pressReturn(window);
    ASSERT_EQ(text("txtMindex"), Key);
    at.typeInto("txtRcp_date", QStringLiteral("11/1/2557"));
    EXPECT_TRUE(w("lstLoan_rcp")->isVisible()) << "the contract's receipts stay shown";
    at.press("cmdProcess");
    ASSERT_EQ(amount("txt_totint"), baht("40.00"));
  }
  // Opens the screen on a window `height` high, the cursor in the form as
  // the main window leaves it, and fetches the balances of the contract
  // picked by keys: the contract's receipts stay in the band. The window.
  QWidget* openAndProcess(int height) {
    screen = openWithTheCursorInTheForm();
    QWidget* window = screen.get();
    window->resize(1100, height);
    clerk::sitAt(window);
    const Clerk at{*this, window, false};
    at.typeInto("txtmdate", QStringLiteral("15/1/2557"));
    pickByKeysAndProcess(window, at);
    return window;
  }
  // The clerk clicks the window where the amount box is seen, types 1 500,
  // splits it and saves: the stored receipt holds what was typed.
  void clickTheAmountTypeAndSave(QWidget* window, const Clerk& at, const QPoint& seen) {
    QWidget* amountBox = w("txtPamount");
    QWidget* under = window->childAt(seen);
    ASSERT_TRUE(under);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, seen));
    ASSERT_EQ(QApplication::focusWidget(), amountBox) << "the click landed on " << under->objectName().toStdString();
    clerk::keys(amountBox, QStringLiteral("1500"));
    const QWidget* band = screen->findChild<QWidget*>(QStringLiteral("pickLists"));
    const auto placeOf = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
    EXPECT_FALSE(placeOf(band).intersects(placeOf(amountBox)));
    clerk::tab(window);
    ASSERT_EQ(QApplication::focusWidget(), w("cmdpay"));
    clerk::pressSpace(window);
    at.press("cmdAdd");
    EXPECT_EQ(prompter.texts(), QStringList());
    const QList<data::Record> stored = select("loan_rcp", Key);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().decimal(QStringLiteral("payment")), baht("1500.00"));
    EXPECT_EQ(stored.first().decimal(QStringLiteral("int")), baht("40.00"));
    EXPECT_EQ(stored.first().decimal(QStringLiteral("pcapital")), baht("1460.00"));
  }
  qint64 receipts() { return rows("loan_rcp"); }
  data::Record contract() { return *data::Table(*db, QStringLiteral("loan_rec")).byRowno(contractRowno); }

  qint64 contractRowno = 0;
  std::unique_ptr<OfficeReceiptScreen> screen;
};

TEST_F(OfficeReceiptScreenTest, PickingAContractFillsItAndTheProcessFillsTheBalances) {
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rcp_ad"));
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_EQ(value("txtPay_date").toDate(), QDate::currentDate());
  startReceipt();
  EXPECT_TRUE(enabled("cmdAdd"));
  EXPECT_FALSE(enabled("cmdExit"));
  pickByName("สมชาย");
  EXPECT_EQ(text("txtMindex"), Key);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("โครงการหลักทดสอบ"));
  EXPECT_EQ(text("txtPl_name"), QStringLiteral("ระยะยาว"));
  EXPECT_EQ(value("txtItem").toLongLong(), 1);
  // The first receipt of the budget year starts the default book.
  const QString book = receipts::defaultBook(value("txtmdate").toDate());
  EXPECT_EQ(text("txtRcp_no"), book + QStringLiteral("/0000001"));
  EXPECT_EQ(text("txtRcp_no1"), book + QStringLiteral("/0000001"));
  // The record number belongs to the picked contract now.
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w("txtRid"))->isReadOnly());

  process(AsOf);
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(value("txtDue_date").toDate(), AsOf);
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totint"), baht("40.00"));
  EXPECT_EQ(amount("txtCapital"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totloan"), baht("40.00"));
  EXPECT_EQ(amount("txtRate_n"), baht("4.00"));
}

TEST_F(OfficeReceiptScreenTest, SplitsTheAmountAndWorksBackFromThePrincipal) {
  startReceipt();
  pickByName("สมชาย");
  process(AsOf);
  enter("txtPamount");
  ASSERT_TRUE(enabled("cmdpay"));
  struct Case {
    const char* amount;
    const char* interest, *penalty, *principal, *excess, *principalLeft;
  };
  for (const Case& c : {Case{"30", "30", "0", "0", "0", "36500"}, Case{"1040", "40", "0", "1000", "0", "35500"},
                        Case{"40000", "40", "0", "36500", "3460", "0"}}) {
    set("txtPamount", money(c.amount));
    click("cmdpay");
    EXPECT_EQ(amount("txtInt"), baht(c.interest)) << c.amount;
    EXPECT_EQ(amount("txtCharge"), baht(c.penalty)) << c.amount;
    EXPECT_EQ(amount("txtPay"), baht(c.principal)) << c.amount;
    EXPECT_EQ(amount("txtAmount"), baht(c.principal)) << c.amount;
    EXPECT_EQ(amount("txtPother"), baht(c.excess)) << c.amount;
    EXPECT_EQ(amount("txtDcap_rem"), baht(c.principalLeft)) << c.amount;
  }
  // Back from a principal of 2 000: the amount is the principal and all the interest.
  set("txtPamount", money("0"));
  enter("txtAmount");
  set("txtAmount", money("2000"));
  click("cmdCapital");
  EXPECT_EQ(amount("txtPamount"), baht("2040.00"));
  EXPECT_EQ(amount("txtPay"), baht("2000.00"));
  EXPECT_EQ(amount("txtInt"), baht("40.00"));
}

TEST_F(OfficeReceiptScreenTest, SaveStoresTheReceiptAndStampsTheContractInOneTransaction) {
  startReceipt();
  const QString rid = text("txtRid");
  pickByName("สมชาย");
  process(AsOf);
  pay("1040");
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  const QList<data::Record> stored = select("loan_rcp", Key);
  ASSERT_EQ(stored.size(), 1);
  const data::Record& r = stored.first();
  EXPECT_EQ(r.text(QStringLiteral("rid")), rid);
  EXPECT_EQ(r.text(QStringLiteral("pv_code")), QStringLiteral("1234"));
  EXPECT_EQ(r.text(QStringLiteral("prentno")), QStringLiteral("123400020/2557"));
  EXPECT_EQ(r.text(QStringLiteral("mindex_1")), Key + QStringLiteral("01"));
  EXPECT_EQ(r.value(QStringLiteral("date")).toDate(), AsOf);
  EXPECT_EQ(r.value(QStringLiteral("payment")).value<Decimal>(), baht("1040.00"));
  EXPECT_EQ(r.value(QStringLiteral("pcapital")).value<Decimal>(), baht("1000.00"));
  EXPECT_EQ(r.value(QStringLiteral("int")).value<Decimal>(), baht("40.00"));
  EXPECT_EQ(r.value(QStringLiteral("bcapital")).value<Decimal>(), baht("35500.00"));
  EXPECT_EQ(r.value(QStringLiteral("rate_n")).value<Decimal>(), baht("4.00"));
  EXPECT_EQ(r.value(QStringLiteral("s_flag")).toLongLong(), 0);
  const data::Record c = contract();
  EXPECT_EQ(c.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_EQ(c.text(QStringLiteral("cname")), QStringLiteral("สมศรี รักงาน"));
  EXPECT_TRUE(c.value(QStringLiteral("date_e")).toDateTime().isValid());
  // The screen is ready for the next receipt, with the next number, and
  // closes at once: the next receipt holds nothing typed yet.
  EXPECT_TRUE(text("txtMindex").isEmpty());
  EXPECT_TRUE(enabled("cmdExit"));
  enter("txtRid");
  EXPECT_EQ(text("txtRid"), rid.left(10) + QStringLiteral("00002"));
  click("cmdExit");
  EXPECT_TRUE(prompter.asked().isEmpty());
  EXPECT_FALSE(screen->isVisible());
}

// The boxes the screen fills at opening show their values again after each
// save, and the next receipt stamps its contract with the user's name too.
TEST_F(OfficeReceiptScreenTest, EverySaveLeavesTheOfficeBoxesForTheNextReceipt) {
  clerk::sitAt(screen.get());
  const QString office = text("txtPv_code"), province = text("txtP_code"), user = text("txtCname");
  ASSERT_EQ(office, QStringLiteral("1234"));
  ASSERT_FALSE(user.isEmpty());
  for (const char* name : {"สมชาย", "สมหญิง"}) {
    SCOPED_TRACE(name);
    startReceipt();
    pickByName(name);
    process(AsOf);
    pay("1040");
    clerk::click(screen->findChild<QPushButton*>(QStringLiteral("cmdAdd")));
    ASSERT_EQ(prompter.texts(), QStringList());
    EXPECT_EQ(text("txtPv_code"), office);
    EXPECT_EQ(text("txtP_code"), province);
    EXPECT_EQ(text("txtCname"), user);
  }
  for (const QString& key : {Key, OtherKey})
    EXPECT_EQ(data::Table(*db, QStringLiteral("loan_rec")).first(QStringLiteral("mindex = ?"), {key})->text(QStringLiteral("cname")),
              QStringLiteral("สมศรี รักงาน"));
}

TEST_F(OfficeReceiptScreenTest, SaveRefusesWithoutARunOfTheShownContractAndDateOrWithoutAnAmount) {
  startReceipt();
  prompter.script({Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok});
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ"));
  pickByName("สมชาย");
  set("txtRcp_date", AsOf);
  set("txtPay_date", AsOf);
  set("txtPamount", money("100"));
  const QString noRun = QStringLiteral("ยังไม่ได้ประมวลผลก่อนชำระเงิน ของสัญญาและวันที่ใบเสร็จนี้ กรุณากดปุ่ม ประมวลผล ก่อนชำระเงิน");
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), noRun);
  click("cmdProcess");
  // A receipt date changed after the run no longer matches it.
  set("txtRcp_date", AsOf.addDays(1));
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), noRun);
  set("txtRcp_date", AsOf);
  set("txtPamount", money("0"));
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("จำนวนเงินที่ชำระไม่ได้ป้อน กรุณาป้อนจำนวนเงินที่ชำระ"));
  EXPECT_EQ(receipts(), 0);
  EXPECT_TRUE(contract().text(QStringLiteral("cuserid")).isEmpty());
  // What the clerk typed stays.
  EXPECT_EQ(text("txtMindex"), Key);
}

// The record date emptied by keys: no receipt number is taken from it, and
// the receipt numbered before it was emptied is not saved; each refusal
// names the date and puts the cursor in it.
TEST_F(OfficeReceiptScreenTest, AnEmptiedRecordDateIsNamedBeforeAnyNumberAndAtSave) {
  emptiedRecordDateIsNamed(screen.get(), [this] { pickByName("สมชาย"); });
  EXPECT_EQ(receipts(), 0);
  EXPECT_TRUE(contract().text(QStringLiteral("cuserid")).isEmpty());
}

TEST_F(OfficeReceiptScreenTest, AnEmptiedDateOfTheRunIsNamedAndNothingRuns) {
  startReceipt();
  pickByName("สมชาย");
  emptiedCardDatesAreNamed(screen.get());
}

TEST_F(OfficeReceiptScreenTest, WithoutACardRowOnTheReceiptDateTheBoxesStayEmptyAndNothingSplits) {
  startReceipt();
  pickByName("สมชาย");
  process(AsOf);
  ASSERT_EQ(amount("txt_totint"), baht("40.00"));
  // Run to the 11th, shown on the 10th: the card has no row dated then.
  prompter.script({Answer::Ok, Answer::Ok});
  set("txtRcp_date", AsOf.addDays(-1));
  click("cmdProcess");
  EXPECT_EQ(prompter.texts().last(),
            QStringLiteral("ไม่พบรายการในการ์ดลูกหนี้ของสัญญานี้ ณ วันที่ใบเสร็จ ไม่สามารถคำนวณยอดก่อนชำระเงินได้"));
  EXPECT_TRUE(text("txt_totint").isEmpty());
  EXPECT_TRUE(text("txt_principle").isEmpty());
  EXPECT_FALSE(value("txtDue_date").toDate().isValid());
  enter("txtPamount");
  EXPECT_FALSE(enabled("cmdpay"));
  enter("txtAmount");
  EXPECT_FALSE(enabled("cmdCapital"));
  set("txtPamount", money("100"));
  click("cmdAdd");
  EXPECT_EQ(receipts(), 0);
}

TEST_F(OfficeReceiptScreenTest, AFailedSaveStoresNeitherReceiptNorStampAndSaysSo) {
  startReceipt();
  pickByName("สมชาย");
  process(AsOf);
  pay("1040");
  // Another user removes the contract while the clerk works.
  data::Table(*db, QStringLiteral("loan_rec")).mark(contractRowno);
  prompter.script(Answer::Ok);
  click("cmdAdd");
  ASSERT_FALSE(prompter.texts().isEmpty());
  EXPECT_TRUE(prompter.texts().last().startsWith(msg::SaveFailed)) << messages().toStdString();
  EXPECT_EQ(receipts(), 0);
  const auto marked = data::Table(*db, QStringLiteral("loan_rec")).byRowno(contractRowno, data::Marks::Included);
  ASSERT_TRUE(marked);
  EXPECT_TRUE(marked->text(QStringLiteral("cuserid")).isEmpty());
  EXPECT_EQ(text("txtMindex"), Key);
  EXPECT_EQ(amount("txtPamount"), baht("1040.00"));
}

// Two clerks at once, each on a connection of their own: the one who saves
// second with a number the other just stored gets the screen's message and
// stores nothing.
TEST_F(OfficeReceiptScreenTest, TheSecondClerkWithANumberJustStoredIsRefused) {
  struct Case {
    bool sameRecordNumber;
    QString message;
  };
  for (const Case& c : {Case{false, receipts::receiptNumberExistsMessage()},
                        Case{true, QStringLiteral("รหัสนี้มีในระบบแล้ว")}}) {
    SCOPED_TRACE(c.sameRecordNumber);
    data::Table(*db, QStringLiteral("loan_rcp")).zap();
    screen = open(*context);
    startReceipt();
    pickByName("สมชาย");
    process(AsOf);
    pay("100");

    // The other clerk's screen proposes the same numbers and saves first.
    auto otherDb = data::openOfficeDatabase(settings);
    support::ScriptedPrompter otherPrompter;
    ui::ScreenContext other{*otherDb, session, otherPrompter, nullptr, nullptr, nullptr, installation.root(), nullptr};
    auto mine = std::move(screen);
    screen = open(other);
    fieldSets = {&screen->fields()};
    startReceipt();
    pickByName("สมหญิง");
    ASSERT_EQ(otherPrompter.texts(), QStringList());
    process(AsOf);
    ASSERT_EQ(otherPrompter.texts(), QStringList());
    pay("200");
    if (!c.sameRecordNumber)
      set("txtRid", text("txtRid").left(10) + QStringLiteral("00077"));
    click("cmdAdd");
    ASSERT_EQ(otherPrompter.texts(), QStringList());
    screen.reset();

    screen = std::move(mine);
    fieldSets = {&screen->fields()};
    const int before = int(prompter.texts().size());
    prompter.script(Answer::Ok);
    click("cmdAdd");
    ASSERT_EQ(prompter.texts().size(), before + 1);
    EXPECT_EQ(prompter.texts().last(), c.message);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(rows("loan_rcp", Key), 0);
    EXPECT_TRUE(contract().text(QStringLiteral("cuserid")).isEmpty());
    if (c.sameRecordNumber) {
      // A fresh number is proposed; with a fresh receipt number too the receipt goes in.
      EXPECT_EQ(text("txtRid").right(5), QStringLiteral("00002"));
      enter("txtRcp_no");
      EXPECT_EQ(text("txtRcp_no").right(7), QStringLiteral("0000002"));
      click("cmdAdd");
      EXPECT_EQ(rows("loan_rcp", Key), 1) << messages().toStdString();
    }
  }
}

TEST_F(OfficeReceiptScreenTest, ARecordNumberInUseAsksAndNoEmptiesTheContractWithIt) {
  insert("loan_rcp", {{"rid", QStringLiteral("123406912/00005")}, {"mindex", OtherKey}, {"s_flag", 0}});
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    startReceipt();
    pickByName("สมชาย");
    ui::setFieldReadOnly(w("txtRid"), false);
    set("txtRid", QStringLiteral("123406912/00005"));
    prompter.script(answer);
    leave("txtRid");
    EXPECT_EQ(prompter.asked().last().text, msg::NumberTyped);
    EXPECT_EQ(text("txtMindex").isEmpty(), answer == Answer::No);
    EXPECT_EQ(text("txtFirstname").isEmpty(), answer == Answer::No);
    if (answer == Answer::No) {
      // With the number and the contract gone the save stops at the number.
      prompter.script(Answer::Ok);
      click("cmdAdd");
      EXPECT_EQ(prompter.texts().last(), msg::MissingCode);
    }
    click("cmdCancel");
  }
}

// The hidden process button runs the receipt-issue profile and reads its
// row on the payment date.
TEST_F(OfficeReceiptScreenTest, TheHiddenProcessButtonRunsItsOwnProfile) {
  startReceipt();
  pickByName("สมชาย");
  set("txtRcp_date", AsOf);
  set("txtPay_date", AsOf);
  EXPECT_FALSE(w("Command2")->isVisible());
  click("Command2");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(value("txtDue_date").toDate(), AsOf);
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totint"), baht("40.00"));
  pay("100");
  prompter.script(Answer::Ok);
  click("cmdAdd");
  EXPECT_EQ(rows("loan_rcp", Key), 1) << messages().toStdString();
}

// Which contracts each list offers, and that every pick names its contract
// by key, so the lookup finds the one picked.
TEST_F(OfficeReceiptScreenTest, ListsOfferTheOpenContractsAndEveryPickSetsTheKey) {
  // A closed contract that still owes interest is found, but not offered by the contract list.
  const QString owing = QStringLiteral("1234P002000023/2557");
  storeContract(owing, "00023/2557", "สมศักดิ์", true);
  data::Record r = *data::Table(*db, QStringLiteral("loan_rec")).first(QStringLiteral("mindex = ?"), {owing});
  r.setValue(QStringLiteral("dinterest"), money("12.50"));
  data::Table(*db, QStringLiteral("loan_rec")).update(r);

  startReceipt();
  enter("EdtName");
  auto* grid = qobject_cast<QTableWidget*>(w("Grid2"));
  QStringList names;
  for (int i = 0; i < grid->rowCount(); ++i)
    names << grid->item(i, 0)->text();
  EXPECT_EQ(names, (QStringList{QStringLiteral("สมชาย  ใจดี"), QStringLiteral("สมศักดิ์  ใจดี"),
                                QStringLiteral("สมหญิง  ใจดี")}));
  // A click on the key column only makes the row current.
  emit grid->cellClicked(0, 4);
  EXPECT_TRUE(text("txtMindex").isEmpty());
  emit grid->cellClicked(1, 0);
  leave("txtRentno");
  EXPECT_EQ(text("txtMindex"), owing);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมศักดิ์"));

  click("cmdCancel");
  startReceipt();
  enter("cboprojcode");
  auto* project = qobject_cast<QComboBox*>(w("cboprojcode"));
  ASSERT_EQ(project->count(), 2);
  project->setCurrentIndex(1);
  emit project->activated(1);
  leave("cboprojcode");
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("P0020"));
  enter("txtRentno");
  auto* contracts = qobject_cast<QTableWidget*>(w("lstLoan_rec"));
  EXPECT_TRUE(contracts->isVisibleTo(screen.get()));
  ASSERT_EQ(contracts->rowCount(), 2); // neither closed contract
  emit contracts->cellClicked(1, 0);
  leave("txtRentno");
  EXPECT_EQ(text("txtMindex"), OtherKey);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));
  EXPECT_TRUE(qobject_cast<QTableWidget*>(w("lstLoan_rcp"))->isVisibleTo(screen.get()));
}

// The buttons that are never shown: each refuses while no card row backs the
// balances, then works from the balance boxes as they stand.
TEST_F(OfficeReceiptScreenTest, TheHiddenButtonsWorkFromTheFetchedBalances) {
  const QString noRun = QStringLiteral("ยังไม่ได้ประมวลผลก่อนชำระเงิน ของสัญญาและวันที่ใบเสร็จนี้ กรุณากดปุ่ม ประมวลผล ก่อนชำระเงิน");
  const QString noCard = QStringLiteral("ยังไม่ได้ประมวลผลก่อนชำระเงินของสัญญานี้ ไม่มีการ์ดลูกหนี้ให้พิมพ์");
  const QList<const char*> hidden{"Command1", "cmdInt", "Mycommandbuttom9", "Mycommandbuttom1"};
  startReceipt();
  pickByName("สมชาย");
  prompter.script({Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok});
  for (const char* name : hidden) {
    EXPECT_FALSE(w(name)->isVisible()) << name;
    click(name);
  }
  EXPECT_EQ(prompter.texts(), (QStringList{noCard, noRun, noRun, noRun}));
  EXPECT_TRUE(text("txtInt").isEmpty());
  process(AsOf);

  // The amount split, with the penalty share as penalty paid: the penalty
  // balance it was split against stays as shown.
  set("txt_charge", money("50"));
  set("txtPamount", money("60"));
  click("Mycommandbuttom9");
  EXPECT_EQ(amount("txtInt"), baht("40"));
  EXPECT_EQ(amount("txtCharge"), baht("20"));
  EXPECT_EQ(amount("txt_charge"), baht("50"));

  // The older split against an overdue principal of 500, clearing what an
  // earlier split left.
  set("txt_credit", money("500"));
  struct Split {
    const char* amount;
    const char* principal, *penalty, *excess;
  };
  for (const Split& c : {Split{"600", "500", "50", "10"}, Split{"300", "260", "0", "0"}}) {
    set("txtPother", money("99"));
    set("txtPamount", money(c.amount));
    click("Mycommandbuttom1");
    EXPECT_EQ(amount("txtPay"), baht(c.principal)) << c.amount;
    EXPECT_EQ(amount("txtAmount"), baht(c.principal)) << c.amount;
    EXPECT_EQ(amount("txtCharge"), baht(c.penalty)) << c.amount;
    EXPECT_EQ(amount("txtPother"), baht(c.excess)) << c.amount;
    EXPECT_EQ(amount("txtDcap_rem"), baht("36500") - baht(c.principal)) << c.amount;
  }

  // Ten more days of 4 % on the principal of 36 500: 40.00 beside the 40.00 due.
  set("txtPay_date", AsOf.addDays(10));
  struct Interest {
    const char* typedPrincipal, *unpaid, *principal;
  };
  for (const Interest& c : {Interest{"1000", "0", "1000"}, Interest{"0", "700", "700"}, Interest{"0", "-500", "0"}}) {
    set("txtAmount", money(c.typedPrincipal));
    set("txtUnpaid", money(c.unpaid));
    click("cmdInt");
    EXPECT_EQ(amount("txtPinterest"), baht("40")) << c.unpaid;
    EXPECT_EQ(amount("txtPay"), baht(c.principal)) << c.unpaid;
    EXPECT_EQ(amount("txtInt"), baht("80")) << c.unpaid;
    EXPECT_EQ(amount("txtPamount"), baht(c.principal) + baht("80")) << c.unpaid;
  }
  // Paid before the calculation date: no further interest.
  set("txtPay_date", AsOf.addDays(-3));
  click("cmdInt");
  EXPECT_EQ(amount("txtPinterest"), Decimal());

  // The card of the run, printed without a run; none for a contract the run was not for.
  support::RecordingReportPrinter printer;
  context->printer = &printer;
  click("Command1");
  ASSERT_EQ(printer.jobs().size(), 1) << messages().toStdString();
  const ui::ReportJob& card = printer.jobs().first();
  EXPECT_EQ(card.layout, QStringLiteral("rep_detail22"));
  ASSERT_FALSE(card.rows.rows.isEmpty());
  for (int r = 0; r < card.rows.rows.size(); ++r)
    EXPECT_EQ(card.rows.value(r, QStringLiteral("firstname")).toString(), QStringLiteral("สมชาย"));
  EXPECT_EQ(card.rows.value(int(card.rows.rows.size()) - 1, QStringLiteral("date")).toDate(), AsOf);
  click("cmdCancel");
  startReceipt();
  pickByName("สมหญิง");
  prompter.script(Answer::Ok);
  click("Command1");
  EXPECT_EQ(prompter.texts().last(), noCard);
  EXPECT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(receipts(), 0);
}

// An office of many contracts: the project box reads one contract a
// project, the contract list and the search grid a window of contracts, and
// what the clerk types finds the contracts beyond it.
TEST_F(OfficeReceiptScreenTest, TheListsReadAWindowOfTheContractsFromWhatIsTyped) {
  {
    data::Transaction t(*db);
    for (int i = 0; i < 250; ++i) {
      const QByteArray rentno = QStringLiteral("%1/2558").arg(40000 + i).toLatin1();
      const QByteArray name = QStringLiteral("ชื่อ%1").arg(i, 3, 10, QLatin1Char('0')).toUtf8();
      storeContract(QStringLiteral("1234P003%1/2558").arg(i, 6, 10, QLatin1Char('0')), rentno.constData(),
                    name.constData(), false, "P0030", QStringLiteral("โครงการที่สาม"));
    }
    t.commit();
  }
  startReceipt();
  enter("cboprojcode");
  auto* project = qobject_cast<QComboBox*>(w("cboprojcode"));
  ASSERT_EQ(project->count(), 3) << "an empty choice and one for each project";
  EXPECT_EQ(project->itemData(2).toString(), QStringLiteral("P0030"));
  EXPECT_EQ(qobject_cast<QTableWidget*>(w("lstProj"))->rowCount(), 2);
  project->setCurrentIndex(2);
  emit project->activated(2);
  leave("cboprojcode");
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("P0030"));
  EXPECT_EQ(text("txtProjname"), QStringLiteral("โครงการที่สาม"));

  enter("txtRentno");
  auto* contracts = qobject_cast<QTableWidget*>(w("lstLoan_rec"));
  ASSERT_EQ(contracts->rowCount(), 200) << "a window of the project's 250";
  EXPECT_EQ(contracts->item(0, 0)->text(), QStringLiteral("40000/2558"));
  QTest::keyClicks(w("txtRentno"), QStringLiteral("4024"));
  ASSERT_EQ(contracts->rowCount(), 10);
  EXPECT_EQ(contracts->item(0, 0)->text(), QStringLiteral("40240/2558"));
  emit contracts->cellClicked(0, 0);
  EXPECT_EQ(text("txtMindex"), QStringLiteral("1234P003000240/2558"));

  click("cmdCancel");
  startReceipt();
  enter("EdtName");
  auto* grid = qobject_cast<QTableWidget*>(w("Grid2"));
  EXPECT_EQ(grid->rowCount(), 200);
  clerk::keys(w("EdtName"), QStringLiteral("ชื่อ245"));
  ASSERT_EQ(grid->selectedItems().size(), 5);
  EXPECT_EQ(grid->selectedItems().first()->text(), QStringLiteral("ชื่อ245  ใจดี"));
}

TEST_F(OfficeReceiptScreenTest, EveryContractOfTheOfficeIsReachedInTheContractList) { everyContractIsReachedByScrolling(screen.get()); }

// A receipt keyed as a clerk does, in either order of the boxes: the record
// date first, or the project and contract first, the record date only once
// the lookup, on the way to the receipt date, asks for it. Each order with
// the mouse and by keys alone: Tab and Shift+Tab between the boxes, the
// contract typed into its box and taken from its narrowed list by Down and
// Return, the buttons pressed by Space. Either way the receipt is numbered
// from the record date typed, its amount typed before or after the balances
// are fetched is split, and the save stores it.
TEST_F(OfficeReceiptScreenTest, AReceiptKeyedInEitherOrderIsNumberedSplitAndStored) {
  const QDate recordDate(2014, 1, 15);
  const QString recordDateTyped = QStringLiteral("15/1/2557");
  const QString receiptDateTyped = QStringLiteral("11/1/2557"); // AsOf
  const QString book = receipts::defaultBook(recordDate) + QStringLiteral("/0000001");
  struct Case {
    const char* name;
    bool recordDateLast;
    bool amountBeforeRun;
    bool byKeys;
  };
  for (const Case& c : {Case{"record date first", false, false, false}, Case{"record date last", true, true, false},
                        Case{"record date first, by keys", false, false, true},
                        Case{"record date last, by keys", true, true, true}}) {
    SCOPED_TRACE(c.name);
    data::Table(*db, QStringLiteral("loan_rcp")).zap();
    const qsizetype before = prompter.texts().size();
    const auto said = [this, before] { return prompter.texts().mid(before); };
    const QStringList askedForTheRecordDate{msg::DateForNumber.arg(QStringLiteral("วันที่บันทึก"))};
    screen = openWithTheCursorInTheForm();
    QWidget* window = screen.get();
    clerk::sitAt(window);
    const Clerk at{*this, window, c.byKeys};
    if (!c.recordDateLast)
      at.typeInto("txtmdate", recordDateTyped);
    else
      at.passRecordDateEmpty();
    auto* project = qobject_cast<QComboBox*>(w("cboprojcode"));
    if (c.byKeys) {
      at.reach("cboprojcode");
      clerk::keys(project, QStringLiteral("P0020"));
    } else {
      clerk::choose(project, QStringLiteral("P0020"));
    }
    clerk::tab(window);
    ASSERT_EQ(text("txtProjcode"), QStringLiteral("P0020"));
    at.reach("txtRentno");
    auto* contracts = qobject_cast<QTableWidget*>(w("lstLoan_rec"));
    ASSERT_TRUE(contracts->isVisible());
    if (c.byKeys) {
      // The typed number narrows the list; Down goes into it, Return takes the row.
      clerk::keys(w("txtRentno"), QStringLiteral("00020"));
      ASSERT_EQ(contracts->rowCount(), 1);
      QTest::keyClick(w("txtRentno"), Qt::Key_Down);
      ASSERT_EQ(QApplication::focusWidget(), contracts);
      EXPECT_EQ(said(), QStringList()) << "going into the list is no leaving of the contract box";
      clerk::pressReturn(window);
      EXPECT_EQ(QApplication::focusWidget(), w("txtRentno"));
    } else {
      ASSERT_EQ(contracts->item(0, 0)->text(), QStringLiteral("00020/2557"));
      clerk::clickRow(contracts, 0);
    }
    ASSERT_EQ(text("txtMindex"), Key);
    ASSERT_EQ(text("txtRentno"), QStringLiteral("00020/2557"));

    if (c.recordDateLast) {
      // Leaving the contract for the receipt date, the lookup asks for the record date first.
      prompter.script(Answer::Ok);
      at.leaveContractNumber();
      expectAskedForTheRecordDate(before);
      clerk::typeHere(window, recordDateTyped);
      clerk::tab(window);
    }
    at.typeInto("txtRcp_date", receiptDateTyped);
    EXPECT_EQ(text("txtRcp_no"), book);
    EXPECT_EQ(text("txtRcp_no1"), book);

    auto* split = qobject_cast<QPushButton*>(w("cmdpay"));
    // After the run the amount is back up the form.
    const auto typeAmount = [&] { at.typeInto("txtPamount", QStringLiteral("1040"), !c.amountBeforeRun); };
    if (c.amountBeforeRun)
      typeAmount();
    at.press("cmdProcess");
    ASSERT_EQ(amount("txt_totint"), baht("40.00"));
    if (c.amountBeforeRun) {
      EXPECT_TRUE(split->isEnabled()) << "the amount typed before the balances splits once they are there";
      if (c.byKeys) {
        ASSERT_TRUE(clerk::tabTo(window, split, true)) << "Shift+Tab goes back to the split";
        clerk::pressSpace(window);
      } else {
        clerk::click(split);
      }
    } else {
      typeAmount();
      EXPECT_EQ(QApplication::focusWidget(), split) << "Tab goes from the amount to its split";
      QTest::keyClick(split, Qt::Key_Space);
    }
    EXPECT_EQ(amount("txtPay"), baht("1000.00"));
    at.press("cmdAdd");
    EXPECT_EQ(said(), c.recordDateLast ? askedForTheRecordDate : QStringList());

    const QList<data::Record> stored = data::Table(*db, QStringLiteral("loan_rcp")).select({}, {});
    ASSERT_EQ(stored.size(), 1);
    const data::Record& r = stored.first();
    EXPECT_EQ(r.text(QStringLiteral("mindex")), Key);
    EXPECT_EQ(r.date(QStringLiteral("mdate")), recordDate);
    EXPECT_EQ(r.date(QStringLiteral("date")), AsOf);
    EXPECT_EQ(r.text(QStringLiteral("rcpno")), book);
    EXPECT_EQ(r.text(QStringLiteral("rcpno1")), book);
    EXPECT_EQ(r.integer(QStringLiteral("item")), 1);
    EXPECT_EQ(r.decimal(QStringLiteral("payment")), baht("1040.00"));
    EXPECT_EQ(r.decimal(QStringLiteral("int")), baht("40.00"));
    EXPECT_EQ(r.decimal(QStringLiteral("pay")), baht("1000.00"));
    EXPECT_EQ(contract().text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  }
}

// The project list the record date's Tab opened stays through the project
// boxes and leaves the band as the contract number is entered, and the
// boxes it stood over take the clerk's clicks again: the contract picked by
// keys, the receipt date typed, the balances fetched, then the amount
// clicked where the form shows it and typed is what the save stores. The
// receipt list the lookup shows stays, clear of the box with the cursor.
TEST_F(OfficeReceiptScreenTest, TheProjectsListLeavesAtTheContractNumberAndTheAmountTakesTheClickAndTheTyping) {
  screen = openWithTheCursorInTheForm();
  QWidget* window = screen.get();
  window->resize(1100, 640);
  clerk::sitAt(window);
  const Clerk at{*this, window, false};

  at.reach("txtmdate");
  clerk::typeHere(window, QStringLiteral("15/1/2557"));
  clerk::tab(window);
  ASSERT_EQ(QApplication::focusWidget(), w("cboprojcode"));
  auto* projects = qobject_cast<QTableWidget*>(w("lstProj"));
  ASSERT_TRUE(projects->isVisible());
  ASSERT_EQ(projects->item(0, 0)->text(), QStringLiteral("P0020"));
  clerk::clickRow(projects, 0, 1);
  ASSERT_EQ(text("txtProjcode"), QStringLiteral("P0020"));
  EXPECT_TRUE(projects->isVisible()) << "the list stays while the cursor is back in its box";
  clerk::tab(window);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w("txtProjname"));
  EXPECT_TRUE(projects->isVisible()) << "the list stays through the project's boxes";
  at.reach("txtRentno");
  EXPECT_FALSE(projects->isVisible());

  pickByKeysAndProcess(window, at);
  if (HasFatalFailure())
    return;

  // The clerk brings the amount into sight, clicks where the form shows it and types.
  QWidget* amountBox = w("txtPamount");
  auto* form = screen->findChild<ui::FormArea*>();
  if (!form->viewport()->rect().contains(QRect(amountBox->mapTo(form->viewport(), QPoint()), amountBox->size()))) {
    QScrollBar* bar = form->verticalScrollBar();
    bar->setValue(bar->value() + amountBox->mapTo(form->viewport(), QPoint()).y() - form->viewport()->height() / 3);
  }
  QApplication::processEvents();
  clickTheAmountTypeAndSave(window, at, amountBox->mapTo(window, QPoint(8, amountBox->height() / 2)));
}

// The contract's receipts the lookup shows stay in the band while the
// clerk scrolls the form down until the amount is wholly in sight: at
// every notch of the wheel, a click at the centre of any box the clerk
// sees lands in that box, never in the band over the edge of the view.
// The amount clicked at its centre and typed is what the save stores.
TEST_F(OfficeReceiptScreenTest, ABoxSeenBesideTheKeptReceiptListTakesAClickAtItsCentre) {
  QWidget* window = openAndProcess(640);
  if (HasFatalFailure())
    return;
  const Clerk at{*this, window, false};

  auto* form = screen->findChild<ui::FormArea*>();
  const QWidget* band = screen->findChild<QWidget*>(QStringLiteral("pickLists"));
  QScrollBar* bar = form->verticalScrollBar();
  QList<QWidget*> boxes;
  for (QWidget* box : form->widget()->findChildren<QWidget*>())
    if ((qobject_cast<QLineEdit*>(box) || qobject_cast<QAbstractButton*>(box) || qobject_cast<QComboBox*>(box)) &&
        !qobject_cast<QComboBox*>(box->parentWidget()) && !box->objectName().isEmpty() &&
        !box->testAttribute(Qt::WA_TransparentForMouseEvents) && (box->focusPolicy() & Qt::ClickFocus))
      boxes << box;
  QWidget* amountBox = w("txtPamount");
  const auto centre = [window](QWidget* box) { return box->mapTo(window, box->rect().center()); };
  // Whether any of the box shows in the view, its centre over the form
  // (the view or the band over its edge) rather than past the form's edge.
  const auto seen = [form](QWidget* box) {
    return box->isVisible() &&
           form->viewport()->rect().intersects(QRect(box->mapTo(form->viewport(), QPoint()), box->size())) &&
           form->rect().contains(box->mapTo(form, box->rect().center()));
  };
  bar->setValue(0);
  QApplication::processEvents();
  bool amountSeen = false;
  for (int notch = 0; notch < 60 && !amountSeen; ++notch) {
    for (QWidget* box : boxes) {
      if (!seen(box))
        continue;
      QWidget* under = window->childAt(centre(box));
      EXPECT_FALSE(under && (under == band || band->isAncestorOf(under)))
          << box->objectName().toStdString() << " at notch " << notch << ": its centre shows "
          << under->objectName().toStdString() << " of the band";
    }
    amountSeen = form->viewport()->rect().contains(QRect(amountBox->mapTo(form->viewport(), QPoint()), amountBox->size()));
    if (amountSeen)
      break;
    const QPoint inView = form->viewport()->rect().center();
    QWheelEvent wheel(inView, form->viewport()->mapToGlobal(inView), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->viewport(), &wheel);
    QApplication::processEvents();
  }
  ASSERT_TRUE(amountSeen);
  ASSERT_TRUE(w("lstLoan_rcp")->isVisible()) << "the contract's receipts stay shown";

  clickTheAmountTypeAndSave(window, at, centre(amountBox));
}

// A box taking the cursor comes wholly into the view, clear of the band
// with the contract's receipts, on a screen lower than the form: the
// receipt date the process asks for while it lies under the band, or with
// two rows of its pixels past the view's other edge (the cursor in the
// band's list meanwhile), and each box Shift+Tab enters on the way up from
// the amount to the receipt date.
TEST_F(OfficeReceiptScreenTest, ABoxTakingTheCursorComesWhollyIntoSightClearOfTheBand) {
  enum class Way { AskedUnderTheBand, AskedPastTheOtherEdge, ShiftTab };
  const std::pair<const char*, Way> ways[] = {{"asked for under the band", Way::AskedUnderTheBand},
                                              {"asked for past the other edge", Way::AskedPastTheOtherEdge},
                                              {"entered by Shift+Tab", Way::ShiftTab}};
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    QWidget* window = openAndProcess(550);
    if (HasFatalFailure())
      return;
    const Clerk at{*this, window, false};
    auto* form = screen->findChild<ui::FormArea*>();
    const QWidget* band = screen->findChild<QWidget*>(QStringLiteral("pickLists"));
    QWidget* date = w("txtRcp_date");
    const auto inWindow = [window](const QWidget* widget) { return QRect(widget->mapTo(window, QPoint()), widget->size()); };
    const auto inView = [form](const QWidget* box) { return QRect(box->mapTo(form->viewport(), QPoint()), box->size()); };
    const auto expectInSight = [&](const QWidget* box) {
      EXPECT_TRUE(form->viewport()->rect().contains(inView(box)))
          << box->objectName().toStdString() << " at " << inView(box).y() << " in a view of " << form->viewport()->height();
      EXPECT_FALSE(inWindow(band).intersects(inWindow(box))) << box->objectName().toStdString();
    };
    if (way == Way::ShiftTab) {
      at.reach("txtPamount");
      for (int i = 0; i < 40 && QApplication::focusWidget() != date; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QApplication::processEvents();
        expectInSight(QApplication::focusWidget());
      }
      ASSERT_EQ(QApplication::focusWidget(), date);
      continue;
    }
    at.reach("txtRcp_date");
    clerk::typeHere(window, QString());
    QTest::keyClick(date, Qt::Key_Backspace);
    clerk::clickRow(qobject_cast<QTableWidget*>(w("lstLoan_rcp")), 0, 0);
    // The clerk drags the scroll bar until the date lies under the band, or
    // past the other edge by two rows of pixels.
    const bool bandAtTop = inWindow(band).top() < inWindow(form->viewport()).top();
    const bool pastTop = bandAtTop == (way == Way::AskedUnderTheBand);
    const int past = way == Way::AskedUnderTheBand ? date->height() : 2;
    QScrollBar* bar = form->verticalScrollBar();
    // Again where the band's edge, following the form, changed the view's height.
    for (int drag = 0; drag < 3; ++drag) {
      const int y = inView(date).y();
      bar->setValue(bar->value() + (pastTop ? y + past : y + date->height() - form->viewport()->height() - past));
      QApplication::processEvents();
    }
    ASSERT_FALSE(form->viewport()->rect().contains(inView(date)));
    // The message takes the keyboard; the window system gives it back a moment after.
    prompter.handKeyboardBackLater();
    prompter.script(Answer::Ok);
    const qsizetype asked = prompter.asked().size();
    at.press("cmdProcess");
    ASSERT_EQ(prompter.asked().size(), asked + 1);
    EXPECT_EQ(prompter.asked().last().text, msg::DateNotEntered.arg(QStringLiteral("วันที่ใบเสร็จ")));
    prompter.giveKeyboardBack();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), date);
    expectInSight(date);
    EXPECT_TRUE(w("lstLoan_rcp")->isVisible()) << "the contract's receipts stay shown";
  }
}
