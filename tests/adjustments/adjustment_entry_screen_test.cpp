#include "adjustment_screens_fixture.h"

#include "adjustments/adjustment_document.h"
#include "adjustments/screens/adjustment_entry_screen.h"
#include "adjustments/screens/adjustment_screen_parts.h"
#include "common/messages.h"
#include "receipts/receipt_numbers.h"

#include "support/clerk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

using adjustments::AdjustmentEntryScreen;
using common::Answer;
namespace msg = common::messages;

namespace {

const QString Stored = QStringLiteral("รหัสนี้มีในระบบแล้ว");

QString thisMonthsPrefix() {
  return receipts::recordNumberPrefix(QStringLiteral("1234"), QDate::currentDate(), receipts::RecordKind::Adjustment);
}

} // namespace

// The clerk draws a number, picks contract 00030/2559, runs its card to
// the document date and saves.
class AdjustmentEntryScreenTest : public AdjustmentScreenTest {
public:
  void SetUp() override {
    AdjustmentScreenTest::SetUp();
    screen = open(*context);
  }

  std::unique_ptr<AdjustmentEntryScreen> open(ui::ScreenContext& on) {
    auto s = std::make_unique<AdjustmentEntryScreen>(on);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&s->fields()};
    s->show();
    return s;
  }

  void startDocument() {
    enter("txtRid");
    leave("txtRid");
    enter("txtmdate");
    leave("txtmdate");
  }
  void typeContract(const char* rentno) {
    enter("txtRentno");
    set("txtRentno", QString::fromLatin1(rentno));
    leave("txtRentno");
  }
  void dated(const QDate& date) {
    set("txtRcp_date", date);
    leave("txtRcp_date");
  }
  // A court-order document of contract 00030/2559 dated AsOf, its card run.
  void readyDocument() {
    startDocument();
    typeContract("00030/2559");
    enter("txtRcp_no");
    dated(AsOf);
    set("opt1", QStringLiteral("1"));
    click("cmdProcess");
  }
  void pressF12(const char* name) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(w(name), &press);
  }
  QList<data::Record> documents() { return select("loan_rcp", Key, "rid"); }

  std::unique_ptr<AdjustmentEntryScreen> screen;
};

// Right after the run the prefilled total splits into the whole debt: the
// document that settles it. The save stores the document and stamps the
// contract; a second save of the same values makes a second document.
TEST_F(AdjustmentEntryScreenTest, TheRunsTotalSettlesTheWholeDebtAndTheSaveStoresAndStamps) {
  readyDocument();
  ASSERT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totint"), baht("310.00"));
  EXPECT_EQ(amount("txt_totloan"), baht("36810.00"));
  EXPECT_EQ(amount("txtPamount"), baht("36810.00"));
  enter("txtPamount");
  click("cmdpay");
  EXPECT_EQ(amount("txtPay"), baht("36500.00"));
  EXPECT_EQ(amount("txtInt"), baht("310.00"));
  EXPECT_EQ(amount("txtCharge"), baht("0"));
  EXPECT_EQ(amount("txtAmount"), baht("36500.00"));

  const QString rid = text("txtRid");
  EXPECT_EQ(rid, thisMonthsPrefix() + QStringLiteral("00001"));
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  QList<data::Record> rows = documents();
  ASSERT_EQ(rows.size(), 1);
  const data::Record& r = rows.first();
  EXPECT_EQ(r.text(QStringLiteral("rid")), rid);
  EXPECT_EQ(r.value(QStringLiteral("s_flag")).toLongLong(), 1);
  EXPECT_EQ(r.text(QStringLiteral("rcpno")), QStringLiteral("ปน.ศาล00030/2559"));
  EXPECT_EQ(r.text(QStringLiteral("prentno")), QStringLiteral("123400030/2559"));
  EXPECT_EQ(r.text(QStringLiteral("mindex1")), Key + QStringLiteral("20151101"));
  EXPECT_EQ(r.text(QStringLiteral("projcode")), QStringLiteral("P0030"));
  EXPECT_EQ(r.value(QStringLiteral("payment")).value<common::Decimal>(), baht("36810.00"));
  EXPECT_EQ(r.value(QStringLiteral("pcapital")).value<common::Decimal>(), baht("36500.00"));
  EXPECT_EQ(r.value(QStringLiteral("rate_n")).value<common::Decimal>(), baht("10.00"));
  EXPECT_EQ(r.value(QStringLiteral("rate_s")).value<common::Decimal>(), baht("10.00"));
  EXPECT_TRUE(r.text(QStringLiteral("cuserid")).isEmpty());
  data::Record c = stored("loan_rec", contractRowno);
  EXPECT_EQ(c.value(QStringLiteral("tran_stu")).toLongLong(), 1);
  EXPECT_EQ(c.value(QStringLiteral("tran_capital")).value<common::Decimal>(), baht("36500.00"));
  EXPECT_EQ(c.value(QStringLiteral("tran_int")).value<common::Decimal>(), baht("310.00"));
  EXPECT_EQ(c.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_EQ(c.text(QStringLiteral("cname")), QStringLiteral("สมศรี รักงาน"));

  // The next document starts from this one, under the next number.
  EXPECT_EQ(text("txtRid"), thisMonthsPrefix() + QStringLiteral("00002"));
  EXPECT_EQ(text("txtMindex"), Key);
  startDocument();
  set("opt1", QStringLiteral("2"));
  set("txtPay", money("-5000"));
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  rows = documents();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].text(QStringLiteral("rid")), thisMonthsPrefix() + QStringLiteral("00002"));
  EXPECT_EQ(rows[1].text(QStringLiteral("rcpno")), rows[0].text(QStringLiteral("rcpno")));
  c = stored("loan_rec", contractRowno);
  EXPECT_EQ(c.value(QStringLiteral("tran_stu")).toLongLong(), 2);
  EXPECT_EQ(c.value(QStringLiteral("tran_capital")).value<common::Decimal>(), baht("-5000.00"));
}

// The kind is one of three option buttons, none chosen at first: a save
// without one is refused with the cursor on the first, and the button the
// clerk clicks is the kind stored on the contract.
TEST_F(AdjustmentEntryScreenTest, TheKindIsChosenWithItsThreeOptionButtons) {
  startDocument();
  typeContract("00030/2559");
  enter("txtRcp_no");
  dated(AsOf);
  click("cmdProcess");
  QWidget* kinds = w("opt1");
  const QList<QRadioButton*> options = kinds->findChildren<QRadioButton*>();
  QStringList captions;
  for (QRadioButton* o : options) {
    captions << o->text();
    EXPECT_FALSE(o->isChecked()) << o->text().toStdString();
  }
  EXPECT_EQ(captions, (QStringList{QStringLiteral("คำสั่งศาล"), QStringLiteral("แปลงหนี้"), QStringLiteral("Zov.")}));

  clerk::sitAt(screen.get());
  prompter.script(Answer::Ok);
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdAdd")));
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("ไม่ได้เลือกสถานะการแปลงสัญญา")});
  EXPECT_EQ(QApplication::focusWidget(), options.value(0)) << "the cursor goes to the first kind";
  EXPECT_TRUE(documents().isEmpty());

  clerk::click(options.value(2));
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdAdd")));
  EXPECT_EQ(prompter.texts().size(), 1) << messages().toStdString();
  ASSERT_EQ(documents().size(), 1);
  EXPECT_EQ(stored("loan_rec", contractRowno).value(QStringLiteral("tran_stu")).toLongLong(), 3);
}

// The number is the machine date's month's, whatever the document date,
// and continues the office's adjustment serial, not the receipts'.
TEST_F(AdjustmentEntryScreenTest, ADocumentDatedLastMonthIsNumberedThisMonth) {
  const QString receiptPrefix = receipts::recordNumberPrefix(QStringLiteral("1234"), QDate::currentDate());
  insert("loan_rcp", {{"rid", receiptPrefix + QStringLiteral("00137")}, {"mindex", OtherKey}, {"s_flag", 0}});
  startDocument();
  typeContract("00030/2559");
  dated(QDate::currentDate().addMonths(-1));
  set("opt1", QStringLiteral("1"));
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  ASSERT_EQ(documents().size(), 1);
  EXPECT_EQ(documents().first().text(QStringLiteral("rid")), thisMonthsPrefix() + QStringLiteral("00001"));
}

// Two clerks draw the same number: the first save wins; the second is
// refused under the write lock with the screen's message and stores
// nothing, not even the contract stamp.
TEST_F(AdjustmentEntryScreenTest, TwoClerksDrawingOneNumberTheSecondIsRefused) {
  readyDocument();
  auto otherDb = data::openOfficeDatabase(settings);
  support::ScriptedPrompter otherPrompter;
  common::Session otherSession = session;
  otherSession.pcUserID = QStringLiteral("somchai");
  ui::ScreenContext other{*otherDb, otherSession, otherPrompter, nullptr, nullptr, nullptr, installation.root(), nullptr};
  auto mine = std::move(screen);
  screen = open(other);
  readyDocument();
  ASSERT_EQ(text("txtRid"), mine->fields().text(QStringLiteral("txtRid")));
  click("cmdAdd");
  ASSERT_EQ(otherPrompter.texts(), QStringList());
  screen.reset();

  screen = std::move(mine);
  fieldSets = {&screen->fields()};
  prompter.script(Answer::Ok);
  click("cmdAdd");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked().last().text, Stored);
  EXPECT_EQ(prompter.asked().last().title, msg::NumberTakenTitle);
  EXPECT_EQ(documents().size(), 1);
  EXPECT_EQ(stored("loan_rec", contractRowno).text(QStringLiteral("cuserid")), QStringLiteral("somchai"));
  // What the clerk typed stays.
  EXPECT_EQ(text("txtMindex"), Key);
}

// A typed number finds the first open contract it begins, with that
// contract's own project; a number no contract has clears the key, and
// the save then refuses.
TEST_F(AdjustmentEntryScreenTest, TheLookUpTakesTheFoundContractsProjectAndAFailedOneClearsTheKey) {
  startDocument();
  typeContract("00030/2560");
  EXPECT_EQ(text("txtMindex"), OtherKey);
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("P0040"));
  EXPECT_EQ(text("txtProjname"), QStringLiteral("โครงการอื่น"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("โครงการหลักทดสอบ"));

  prompter.script({Answer::Ok, Answer::Ok, Answer::Ok});
  typeContract("99999/2599");
  EXPECT_EQ(prompter.texts().last(), adjustments::ContractNotFound);
  EXPECT_TRUE(text("txtMindex").isEmpty());
  set("opt1", QStringLiteral("1"));
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), adjustments::ContractNotFound);
  EXPECT_EQ(rows("loan_rcp"), 0);

  // A found contract without a kind chosen.
  typeContract("00030/2559");
  set("opt1", QString());
  click("cmdAdd");
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("ไม่ได้เลือกสถานะการแปลงสัญญา"));
  EXPECT_EQ(rows("loan_rcp"), 0);
  EXPECT_TRUE(stored("loan_rec", contractRowno).text(QStringLiteral("cuserid")).isEmpty());
}

// F12 types the adjustment label in the label field only; a label of 19
// characters is stored whole.
TEST_F(AdjustmentEntryScreenTest, F12TypesTheLabelInTheLabelFieldAndLabelsAreStoredWhole) {
  startDocument();
  typeContract("00030/2559");
  enter("txtRcp_no");
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("ปน.ศาล00030/2559"));
  auto* label = qobject_cast<QLineEdit*>(w("txtRcp_no"));
  label->clear();
  pressF12("txtRcp_no");
  EXPECT_EQ(label->text(), adjustments::AdjustmentLabel);
  // Within the field's 19 characters.
  pressF12("txtRcp_no");
  EXPECT_EQ(label->text().size(), adjustments::LabelLength);
  pressF12("txtRentno");
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00030/2559"));

  const QString nineteen = QStringLiteral("ปน.ศาล00030/2559ABC");
  ASSERT_EQ(nineteen.size(), 19);
  label->setText(nineteen);
  dated(AsOf);
  set("opt1", QStringLiteral("1"));
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(documents().first().text(QStringLiteral("rcpno")), nineteen);
}

// The card's rates go into the document only from a run for its contract
// and dates: a document date changed after the run stores none.
TEST_F(AdjustmentEntryScreenTest, RatesComeOnlyFromARunForTheShownContractAndDate) {
  readyDocument();
  ASSERT_EQ(amount("txtRate_n"), baht("10.00"));
  dated(AsOf.addDays(5));
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(documents().first().value(QStringLiteral("rate_n")).value<common::Decimal>(), baht("0"));
}

TEST_F(AdjustmentEntryScreenTest, AFailedSaveStoresNothingAndKeepsWhatWasTyped) {
  readyDocument();
  set("txtPay", money("1000"));
  // Another user removes the contract while the clerk works.
  data::Table(*db, QStringLiteral("loan_rec")).mark(contractRowno);
  prompter.script(Answer::Ok);
  click("cmdAdd");
  ASSERT_EQ(prompter.texts().size(), 1);
  EXPECT_TRUE(prompter.texts().last().startsWith(msg::SaveFailed)) << messages().toStdString();
  EXPECT_EQ(rows("loan_rcp"), 0);
  EXPECT_EQ(amount("txtPay"), baht("1000.00"));
  EXPECT_EQ(text("txtMindex"), Key);
}

// The hidden button runs the adjustment-entry profile and leaves the
// amount to split alone.
TEST_F(AdjustmentEntryScreenTest, TheHiddenProcessButtonRunsItsOwnProfile) {
  startDocument();
  typeContract("00030/2559");
  dated(AsOf);
  set("txtPamount", money("123"));
  EXPECT_FALSE(w("Command2")->isVisible());
  click("Command2");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(value("txtDue_date").toDate(), AsOf);
  EXPECT_EQ(amount("txt_principle"), baht("36500.00"));
  EXPECT_EQ(amount("txt_totint"), baht("310.00"));
  EXPECT_EQ(amount("txtPamount"), baht("123.00"));
  EXPECT_EQ(amount("txtRate_n"), baht("10.00"));
}

// Cancel empties the document, the contract and the card's figures, asks
// nothing and stores nothing; the next number is drawn again.
TEST_F(AdjustmentEntryScreenTest, CancelEmptiesEverythingAndStoresNothing) {
  readyDocument();
  set("txtPay", money("1000"));
  ASSERT_EQ(amount("txt_totloan"), baht("36810.00"));
  click("cmdCancel");
  EXPECT_EQ(prompter.texts(), QStringList());
  for (const char* name : {"txtMindex", "txtFirstname", "txtRcp_no", "opt1", "txtProjname"})
    EXPECT_TRUE(text(name).isEmpty()) << name;
  for (const char* name : {"txtPay", "txt_totloan", "txtPamount", "txtRate_n"})
    EXPECT_TRUE(amount(name).isZero()) << name;
  EXPECT_FALSE(value("txtRcp_date").toDate().isValid());
  EXPECT_FALSE(enabled("cmdAdd"));
  EXPECT_FALSE(enabled("cmdpay"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_FALSE(qobject_cast<QLineEdit*>(w("txtRid"))->isReadOnly());
  enter("txtRid");
  EXPECT_EQ(text("txtRid"), thisMonthsPrefix() + QStringLiteral("00001"));
  EXPECT_EQ(rows("loan_rcp"), 0);
  EXPECT_TRUE(stored("loan_rec", contractRowno).text(QStringLiteral("cuserid")).isEmpty());
}

// A click on a listed document starts a new one from it, for the clicked
// document's own contract, under a fresh number; the clicked one stays.
TEST_F(AdjustmentEntryScreenTest, AListedDocumentStartsANewOneForItsOwnContract) {
  storeDocument(QStringLiteral("123414901/00001"), QStringLiteral("ปน.Zov00030/2559"), AsOf, "-700", "-30");
  screen = open(*context);
  startDocument();
  typeContract("00030/2560");
  QTableWidget* listed = list("Grid1");
  ASSERT_EQ(listed->rowCount(), 1);
  emit listed->cellClicked(0, 0);
  EXPECT_EQ(text("txtMindex"), Key);
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("P0030"));
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("ปน.Zov00030/2559"));
  EXPECT_EQ(value("txtRcp_date").toDate(), AsOf);
  EXPECT_EQ(amount("txtInt"), baht("-30.00"));
  EXPECT_EQ(text("txtRid"), thisMonthsPrefix() + QStringLiteral("00001"));
  set("opt1", QStringLiteral("3"));
  click("cmdAdd");
  ASSERT_EQ(prompter.texts(), QStringList());
  const QList<data::Record> rows = documents();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].text(QStringLiteral("rcpno")), QStringLiteral("ปน.Zov00030/2559"));
  EXPECT_EQ(rows[1].value(QStringLiteral("pay")).value<common::Decimal>(), baht("-700.00"));
  EXPECT_EQ(rows[0].text(QStringLiteral("rid")), QStringLiteral("123414901/00001"));
  EXPECT_EQ(stored("loan_rec", contractRowno).value(QStringLiteral("tran_stu")).toLongLong(), 3);
}

// The buttons that are never shown are there, hidden, and each does its
// work: the card print of the run, the slip of the last document, the
// interest to the payment date.
TEST_F(AdjustmentEntryScreenTest, TheHiddenButtonsPrintTheCardAndTheSlipAndComputeTheInterest) {
  support::RecordingReportPrinter printer;
  context->printer = &printer;
  for (const char* name : {"cmdprin", "Command1", "Mycommandbuttom1", "Mycommandbuttom5"}) {
    ASSERT_NE(w(name), nullptr) << name;
    EXPECT_FALSE(w(name)->isVisible()) << name;
  }
  EXPECT_FALSE(enabled("cmdprin"));

  readyDocument();
  click("Command1");
  ASSERT_EQ(printer.jobs().size(), 1) << messages().toStdString();
  EXPECT_EQ(printer.jobs()[0].layout, QStringLiteral("rep_loan_detail22"));
  const QString card = support::printedText(prompter, printer.jobs()[0], QStringLiteral(LOAN_SOURCE_ROOT));
  EXPECT_TRUE(card.contains(QStringLiteral("3100100200301"))) << card.toStdString();
  EXPECT_TRUE(card.contains(QStringLiteral("36,500.00")));

  // 36,500.00 at 10 % for ten days is 100.00, with the 5.00 carried.
  set("txtCredit", money("36500"));
  set("txtRate_n", money("10"));
  set("txtDue_date", AsOf);
  set("txtPay_date", AsOf.addDays(10));
  set("txtDinterest", money("5"));
  set("txtUnpaid", money("2000"));
  set("txtAmount", money("0"));
  click("Mycommandbuttom1");
  EXPECT_EQ(amount("txtPay"), baht("2000.00"));
  EXPECT_EQ(amount("txtInt"), baht("105.00"));
  EXPECT_EQ(amount("txtPamount"), baht("2105.00"));
  set("txtAmount", money("300"));
  click("Mycommandbuttom1");
  EXPECT_EQ(amount("txtPay"), baht("300.00"));
  EXPECT_EQ(amount("txtPamount"), baht("405.00"));

  // The slip of the document with the highest number, every row of its label.
  storeDocument(QStringLiteral("123415811/00001"), QStringLiteral("ปน.ศาล00030/2559"), AsOf, "-5000", "0");
  storeDocument(QStringLiteral("123415811/00002"), QStringLiteral("ป1.ปรับปรุงรายการ"), AsOf, "750", "25");
  w("cmdprin")->setEnabled(true);
  click("cmdprin");
  ASSERT_EQ(printer.jobs().size(), 2);
  EXPECT_EQ(printer.jobs()[1].layout, QStringLiteral("slip_loan_recieve"));
  ASSERT_EQ(printer.jobs()[1].rows.rows.size(), 1);
  const QString slip = support::printedText(prompter, printer.jobs()[1], QStringLiteral(LOAN_SOURCE_ROOT));
  for (const QString& part : {QStringLiteral("ใบปรับปรุงหนี้"), QStringLiteral("750.00"), QStringLiteral("25.00"),
                              QStringLiteral("00030/2559"), QStringLiteral("36,500.00"), QStringLiteral("3100100200301")})
    EXPECT_TRUE(slip.contains(part)) << part.toStdString() << "\n" << slip.toStdString();
  EXPECT_FALSE(slip.contains(QStringLiteral("5,000.00")));
}
