#include "adjustment_screens_fixture.h"

#include "adjustments/screens/adjustment_edit_screen.h"
#include "adjustments/screens/adjustment_screen_parts.h"
#include "common/messages.h"

using adjustments::AdjustmentEditScreen;
using common::Answer;
using common::Decimal;
namespace msg = common::messages;

// Contract 00030/2559 with a receipt of 1,000.00 on 20 October 2015, a
// court-order document setting 5,000.00 up again on 1 November and a
// "ป1." document of 500.00 on 1 December; a marked document and a receipt
// are never listed.
class AdjustmentEditScreenTest : public AdjustmentScreenTest {
public:
  static inline const QDate Court{2015, 11, 1};
  static inline const QDate Later{2015, 12, 1};

  void SetUp() override {
    AdjustmentScreenTest::SetUp();
    storeDocument(QStringLiteral("123405810/00001"), QStringLiteral("2559/0000001"), {2015, 10, 20}, "1000", "0", Key, 0);
    court = storeDocument(QStringLiteral("123415811/00001"), QStringLiteral("ปน.ศาล00030/2559"), Court, "-5000", "0");
    later = storeDocument(QStringLiteral("123415812/00002"), QStringLiteral("ป1.ปรับปรุงรายการ"), Later, "500", "0");
    insert("loan_rcp", {{"rid", QStringLiteral("123415812/00003")}, {"mindex", Key}, {"s_flag", 1}}, true);
    data::Record r = stored("loan_rcp", later);
    r.setValue(QStringLiteral("pint_1"), money("7"));
    r.setValue(QStringLiteral("payment"), money("500"));
    data::Table(*db, QStringLiteral("loan_rcp")).update(r);
    screen = std::make_unique<AdjustmentEditScreen>(*context);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&screen->fields()};
    screen->show();
  }

  // Picks the listed document with this record number.
  void pick(const char* rid) {
    QTableWidget* grid = list("Grid1");
    for (int r = 0; r < grid->rowCount(); ++r)
      if (grid->item(r, 0)->text() == QString::fromLatin1(rid)) {
        emit grid->cellClicked(r, 5);
        return;
      }
    ADD_FAILURE() << "not listed: " << rid;
  }
  QStringList listed() const {
    QStringList rids;
    for (int r = 0; r < list("Grid1")->rowCount(); ++r)
      rids << list("Grid1")->item(r, 0)->text();
    return rids;
  }

  qint64 court = 0, later = 0;
  std::unique_ptr<AdjustmentEditScreen> screen;
};

// The list holds the unmarked documents in record-number order; a pick
// shows the document and its own contract, with the remaining principal
// of the rows dated on or before it, and its number cannot be typed over.
TEST_F(AdjustmentEditScreenTest, APickShowsTheDocumentWithThePrincipalLeftAtItsDate) {
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rcp1_ed"));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("123415811/00001"), QStringLiteral("123415812/00002")}));
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_FALSE(enabled("cmdSave"));
  EXPECT_TRUE(enabled("cmdProcess"));

  struct Case {
    const char* rid;
    const char* left;
  };
  // 36,500 less the receipt's 1,000, plus the 5,000 set up again; the later document only on its own date.
  for (const Case& c : {Case{"123415811/00001", "40500.00"}, Case{"123415812/00002", "40000.00"}}) {
    pick(c.rid);
    EXPECT_EQ(text("txtRid"), QString::fromLatin1(c.rid));
    EXPECT_EQ(amount("txtCapital"), baht(c.left)) << c.rid;
  }
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("เชียงใหม่"));
  EXPECT_EQ(value("txtPay_date").toDate(), Later);
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w("txtRid"))->isReadOnly());
  EXPECT_TRUE(enabled("cmdSave"));
  EXPECT_TRUE(enabled("cmdCancel"));
  click("cmdCancel");
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_FALSE(enabled("cmdSave"));
  EXPECT_FALSE(enabled("cmdProcess"));
}

// Interest 100, penalty 20, principal 1,000 on the screen.
TEST_F(AdjustmentEditScreenTest, TheSplitButtonsDivideTheAmount) {
  pick("123415812/00002");
  set("txt_totint", money("100"));
  set("txt_charge", money("20"));
  set("txtCapital", money("1000"));
  set("txt_credit", money("300"));
  set("txtPamount", money("620"));
  click("Mycommandbuttom2");
  EXPECT_EQ(amount("txtInt"), baht("100"));
  EXPECT_EQ(amount("txtCharge"), baht("20"));
  EXPECT_EQ(amount("txtPay"), baht("500"));
  EXPECT_EQ(amount("txtAmount"), baht("500"));
  set("txtAmount", money("1500"));
  click("Mycommandbuttom7");
  EXPECT_EQ(amount("txtPay"), baht("1000"));
  EXPECT_EQ(amount("txtPamount"), baht("1120"));
  EXPECT_EQ(amount("txtAmount"), baht("1500"));
}

// The save rewrites the picked row, found by its key even when another
// clerk has stored a document that sorts before it, and stamps it; the
// parts taken from the card change only after a run at the document's date.
TEST_F(AdjustmentEditScreenTest, TheSaveRewritesThePickedRowAndTakesTheCardsPartsOnlyFromItsRun) {
  pick("123415812/00002");
  // Another clerk's connection.
  auto other = data::openOfficeDatabase(settings);
  data::Record theirs(data::tableSchema(QStringLiteral("loan_rcp")));
  theirs.setValue(QStringLiteral("rid"), QStringLiteral("123415812/00000"));
  theirs.setValue(QStringLiteral("mindex"), OtherKey);
  theirs.setValue(QStringLiteral("s_flag"), 1);
  theirs.setValue(QStringLiteral("rcpno"), QStringLiteral("ปป.อื่น"));
  data::Table(*other, QStringLiteral("loan_rcp")).insert(theirs);
  set("txtRcp_no", QStringLiteral("ป1.แก้ไขแล้ว"));
  click("cmdSave");
  ASSERT_EQ(prompter.texts(), QStringList());
  data::Record r = stored("loan_rcp", later);
  EXPECT_EQ(r.text(QStringLiteral("rcpno")), QStringLiteral("ป1.แก้ไขแล้ว"));
  EXPECT_EQ(r.text(QStringLiteral("rid")), QStringLiteral("123415812/00002"));
  EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_TRUE(r.value(QStringLiteral("date_e")).toDateTime().isValid());
  EXPECT_EQ(r.value(QStringLiteral("pint_1")).value<Decimal>(), baht("7.00"));
  EXPECT_EQ(r.value(QStringLiteral("payment")).value<Decimal>(), baht("500.00"));
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_rcp")).first(QStringLiteral("rid = ?"), {QStringLiteral("123415812/00000")})
                ->text(QStringLiteral("rcpno")),
            QStringLiteral("ปป.อื่น"));
  // The fields stay and the same document may be saved again.
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("ป1.แก้ไขแล้ว"));
  EXPECT_TRUE(enabled("cmdSave"));

  // A run at the document's date: the court order's set-up opened the card
  // anew at 5,000.00 a month before.
  click("cmdProcess");
  ASSERT_EQ(prompter.texts(), QStringList());
  ASSERT_EQ(value("txtDue_date").toDate(), Later);
  const Decimal principal = amount("txt_principle");
  EXPECT_EQ(principal, baht("5000.00"));
  click("cmdSave");
  ASSERT_EQ(prompter.texts(), QStringList());
  r = stored("loan_rcp", later);
  EXPECT_EQ(r.value(QStringLiteral("pint_1")).value<Decimal>(), amount("txt_pay"));
  EXPECT_EQ(r.value(QStringLiteral("bcapital")).value<Decimal>(), principal - baht("500"));
  EXPECT_EQ(r.value(QStringLiteral("pcap_2")).value<Decimal>(), principal);
}

TEST_F(AdjustmentEditScreenTest, ASaveOfADocumentRemovedMeanwhileStoresNothingAndKeepsWhatWasTyped) {
  pick("123415812/00002");
  set("txtRcp_no", QStringLiteral("ป1.แก้ไขแล้ว"));
  data::Table(*db, QStringLiteral("loan_rcp")).mark(later);
  prompter.script(Answer::Ok);
  click("cmdSave");
  ASSERT_EQ(prompter.texts().size(), 1);
  EXPECT_EQ(prompter.asked().last().icon, common::Icon::Stop);
  const auto marked = data::Table(*db, QStringLiteral("loan_rcp")).byRowno(later, data::Marks::Included);
  EXPECT_EQ(marked->text(QStringLiteral("rcpno")), QStringLiteral("ป1.ปรับปรุงรายการ"));
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("ป1.แก้ไขแล้ว"));
}

// A typed contract number takes the found contract's key and project; a
// number that no contract has clears the key and the save refuses.
TEST_F(AdjustmentEditScreenTest, TheLookUpTakesTheFoundContractAndAFailedOneClearsTheKey) {
  pick("123415811/00001");
  set("txtRentno", QStringLiteral("00030/2560"));
  leave("txtRentno");
  EXPECT_EQ(text("txtMindex"), OtherKey);
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("P0040"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));

  prompter.script({Answer::Ok, Answer::Ok});
  set("txtRentno", QStringLiteral("99999"));
  leave("txtRentno");
  EXPECT_EQ(prompter.texts().last(), adjustments::ContractNotFound);
  EXPECT_TRUE(text("txtMindex").isEmpty());
  click("cmdSave");
  EXPECT_EQ(prompter.texts().last(), adjustments::ContractNotFound);
  EXPECT_EQ(stored("loan_rcp", court).text(QStringLiteral("mindex")), Key);
}

// The hidden button runs the adjustment-edit profile: a "ป1." document
// counts as a payment only before the as-of date, so at its own date its
// number is not on the card and the boxes stay empty, with no message.
TEST_F(AdjustmentEditScreenTest, TheHiddenProcessButtonRunsItsOwnProfile) {
  pick("123415812/00002");
  EXPECT_FALSE(w("Command2")->isVisible());
  click("Command2");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_FALSE(value("txtDue_date").toDate().isValid());
  EXPECT_TRUE(text("txt_principle").isEmpty() || amount("txt_principle").isZero());
  set("txtPay_date", Later.addDays(1));
  click("Command2");
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(value("txtDue_date").toDate(), Later);
  EXPECT_EQ(amount("txt_principle"), baht("5000.00"));
}

// The buttons that are never shown are there, hidden, and each does its
// work: the schedules, the card table and the card print, the two orders
// of the list and the older splits.
TEST_F(AdjustmentEditScreenTest, TheHiddenButtonsShowTheSchedulesAndTheCardSortAndSplit) {
  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  context->printer = &printer;
  context->rows = &rows;
  storeDocument(QStringLiteral("123415811/00000"), QStringLiteral("ป1.สัญญาอื่น"), Court, "100", "0", OtherKey);
  for (const char* table : {"loan_due", "loan_dus"})
    for (int item : {1, 2})
      insert(table, {{"mindex", Key}, {"rentno", QStringLiteral("00030/2559")}, {"projname", QStringLiteral("โครงการปรับปรุง")},
                     {"item", item}, {"duedate", QDate(2016 + item, 9, 30)}, {"payrec", money(qstrcmp(table, "loan_due") == 0 ? "1000" : "2000")}});
  screen.reset();
  screen = std::make_unique<AdjustmentEditScreen>(*context);
  fieldSets = {&screen->fields()};
  screen->show();
  for (const char* name : {"cmdDetail", "cmdPay", "cmdCapital", "Mycommandbuttom1", "Mycommandbuttom3", "Mycommandbuttom4",
                           "Mycommandbuttom5", "Mycommandbuttom6", "Command7"}) {
    ASSERT_NE(w(name), nullptr) << name;
    EXPECT_FALSE(w(name)->isVisible()) << name;
  }
  EXPECT_FALSE(enabled("cmdPay"));
  EXPECT_FALSE(enabled("cmdCapital"));
  EXPECT_FALSE(list("lstDue")->isVisible());
  EXPECT_FALSE(list("lstDus")->isVisible());

  pick("123415812/00002");
  click("Mycommandbuttom3");
  EXPECT_TRUE(list("lstDus")->isVisible());
  ASSERT_EQ(list("lstDus")->rowCount(), 2);
  EXPECT_EQ(list("lstDus")->item(0, 3)->text(), QStringLiteral("2,000.00"));
  click("Mycommandbuttom4");
  EXPECT_TRUE(list("lstDue")->isVisible());
  EXPECT_FALSE(list("lstDus")->isVisible());
  EXPECT_EQ(list("lstDue")->item(0, 3)->text(), QStringLiteral("1,000.00"));

  // Ordered by contract key the other contract's document goes last; the shown one stays.
  EXPECT_EQ(listed().first(), QStringLiteral("123415811/00000"));
  click("Mycommandbuttom5");
  EXPECT_EQ(listed().last(), QStringLiteral("123415811/00000"));
  EXPECT_EQ(text("txtRid"), QStringLiteral("123415812/00002"));
  click("Mycommandbuttom6");
  EXPECT_EQ(listed().last(), QStringLiteral("123415811/00000"));

  set("txtPay_date", Later.addDays(1));
  click("Command2");
  click("Mycommandbuttom1");
  EXPECT_EQ(rows.titles(), QStringList{QStringLiteral("ดูประมวล")});
  EXPECT_FALSE(rows.tables().first().rows.isEmpty());
  click("cmdDetail");
  ASSERT_EQ(printer.jobs().size(), 1) << messages().toStdString();
  EXPECT_EQ(printer.jobs()[0].layout, QStringLiteral("rep_detail22"));
  const QString card = support::printedText(prompter, printer.jobs()[0], QStringLiteral(LOAN_SOURCE_ROOT));
  EXPECT_TRUE(card.contains(QStringLiteral("3100100200301"))) << card.toStdString();

  // The older splits: the interest first and the rest as principal; and back.
  for (const char* name : {"cmdPay", "cmdCapital"})
    w(name)->setEnabled(true);
  set("txt_totint", money("310"));
  set("txtPamount", money("1000"));
  click("cmdPay");
  EXPECT_EQ(amount("txtInt"), baht("310.00"));
  EXPECT_EQ(amount("txtPay"), baht("690.00"));
  set("txtPamount", money("200"));
  click("cmdPay");
  EXPECT_EQ(amount("txtInt"), baht("200.00"));
  EXPECT_EQ(amount("txtPay"), baht("0.00"));
  set("txtAmount", money("500"));
  click("cmdCapital");
  EXPECT_EQ(amount("txtPay"), baht("500.00"));
  EXPECT_EQ(amount("txtPamount"), baht("810.00"));
}
