#include "adjustment_screens_fixture.h"

#include "adjustments/screens/adjustment_browser.h"
#include "ledger/rcp_ad.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using adjustments::AdjustmentBrowser;
using common::Answer;

// Two documents of contract 00030/2559 and one of 00030/2560; a receipt
// and a marked document that never appear.
class AdjustmentBrowserTest : public AdjustmentScreenTest {
public:
  void SetUp() override {
    AdjustmentScreenTest::SetUp();
    storeDocument(QStringLiteral("123405810/00001"), QStringLiteral("2559/0000001"), {2015, 10, 20}, "1000", "0", Key, 0);
    storeDocument(QStringLiteral("123415811/00003"), QStringLiteral("ปน.ศาล00030/2560"), {2015, 11, 5}, "-100", "0", OtherKey);
    storeDocument(QStringLiteral("123415811/00001"), QStringLiteral("ปน.ศาล00030/2559"), {2015, 11, 1}, "-5000", "0");
    storeDocument(QStringLiteral("123415812/00002"), QStringLiteral("ป1.ปรับปรุงรายการ"), {2015, 12, 1}, "500", "0");
    insert("loan_rcp", {{"rid", QStringLiteral("123415812/00009")}, {"mindex", Key}, {"s_flag", 1}}, true);
    rowsShown = std::make_unique<support::ScriptedRowPresenter>();
    context->rows = rowsShown.get();
    screen = std::make_unique<AdjustmentBrowser>(*context);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&screen->fields()};
    screen->show();
  }

  QStringList column(int c) const {
    QStringList out;
    for (int r = 0; r < list("Grid1")->rowCount(); ++r)
      out << list("Grid1")->item(r, c)->text();
    return out;
  }
  int rowOf(const char* rid) const { return int(column(0).indexOf(QString::fromLatin1(rid))); }

  std::unique_ptr<support::ScriptedRowPresenter> rowsShown;
  std::unique_ptr<AdjustmentBrowser> screen;
};

TEST_F(AdjustmentBrowserTest, ListsTheDocumentsAndShowsOneWithItsContract) {
  const QStringList tables{QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")};
  const QStringList before = snapshot(tables);
  EXPECT_EQ(column(0), (QStringList{QStringLiteral("123415811/00001"), QStringLiteral("123415811/00003"),
                                    QStringLiteral("123415812/00002")}));
  // At opening the highest number is current and nothing is shown.
  EXPECT_EQ(list("Grid1")->currentRow(), 2);
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_FALSE(enabled("cmdCancel"));

  emit list("Grid1")->cellClicked(rowOf("123415811/00001"), 7);
  EXPECT_EQ(text("txtRid"), QStringLiteral("123415811/00001"));
  EXPECT_EQ(text("txtBook"), QStringLiteral("ปน.ศาล00030"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("เชียงใหม่"));
  // 36,500 less the receipt of 1,000, plus the 5,000 set up again.
  EXPECT_EQ(amount("txtCapital"), baht("40500.00"));
  EXPECT_TRUE(enabled("cmdCancel"));
  emit list("Grid1")->cellClicked(rowOf("123415812/00002"), 0);
  EXPECT_TRUE(text("txtBook").isEmpty());
  EXPECT_EQ(amount("txtCapital"), baht("40000.00"));

  // A sort keeps the current document.
  click("Mycommandbuttom3");
  EXPECT_EQ(list("Grid1")->item(list("Grid1")->currentRow(), 0)->text(), QStringLiteral("123415812/00002"));
  EXPECT_EQ(text("txtRid"), QStringLiteral("123415812/00002"));
  click("cmdCancel");
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_EQ(text("txtCname"), QStringLiteral("สมศรี รักงาน"));
  EXPECT_EQ(snapshot(tables), before);
}

// The find takes the first document, in contract-number order, whose
// contract number begins with the typed text.
TEST_F(AdjustmentBrowserTest, FindsTheFirstDocumentOfATypedContractNumber) {
  set("txtRentno", QStringLiteral("00030/2560"));
  click("Mycommandbuttom2");
  EXPECT_EQ(text("txtRid"), QStringLiteral("123415811/00003"));
  set("txtRentno", QStringLiteral("00030"));
  click("Mycommandbuttom2");
  EXPECT_EQ(text("txtMindex"), Key);

  prompter.script(Answer::Ok);
  set("txtRentno", QStringLiteral("77777"));
  click("Mycommandbuttom2");
  ASSERT_EQ(prompter.texts().size(), 1);
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("ค้นหาเลขสัญญาไม่พบ"));
  EXPECT_EQ(prompter.asked().last().title, QStringLiteral("ใส่รหัสใหม่"));
  EXPECT_TRUE(text("txtRentno").isEmpty());
  // The document shown before stays.
  EXPECT_EQ(text("txtMindex"), Key);
}

// Leaving the contract number shows the contract it begins, and a key built
// from the office box, the project drop-down and the number as typed.
TEST_F(AdjustmentBrowserTest, TheContractLookUpBuildsTheKeyFromTheBoxesAsTheyStand) {
  auto* number = qobject_cast<QLineEdit*>(w("txtRentno"));
  const auto typeAndLeave = [this, number](const QString& typed) {
    number->setFocus();
    number->clear();
    QTest::keyClicks(number, typed);
    leave("txtRentno");
  };
  const struct {
    const char* shownRid; // the document shown before, if any
    const char* typed;
    const char* firstname;
    const char* key;
  } cases[] = {
      {nullptr, "00030/2560", "สมหญิง", "00030/2560"},
      // The drop-down still holds the shown document's project, not the contract's.
      {"123415811/00001", "00030/2560", "สมหญิง", "1234P003000030/2560"},
      {"123415811/00001", " 00031 ", "สมปอง", "1234P003000031"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.shownRid)
      emit list("Grid1")->cellClicked(rowOf(c.shownRid), 1);
    typeAndLeave(QString::fromUtf8(c.typed));
    EXPECT_EQ(text("txtFirstname"), QString::fromUtf8(c.firstname));
    EXPECT_EQ(text("txtMindex"), QString::fromUtf8(c.key));
  }
  EXPECT_TRUE(prompter.asked().isEmpty());

  prompter.script(Answer::Ok);
  typeAndLeave(QStringLiteral("99999"));
  EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("รหัสนี้ไม่มีในระบบ")});
  EXPECT_EQ(text("txtMindex"), QStringLiteral("1234P003000031"));
  // A click on a document still shows the document's own contract.
  emit list("Grid1")->cellClicked(rowOf("123415811/00003"), 1);
  EXPECT_EQ(text("txtMindex"), OtherKey);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));
}

// The card window shows the session's card table as its last run left it:
// nothing before a run, every row of the run after one.
TEST_F(AdjustmentBrowserTest, TheCardWindowShowsTheLastCardRunsRows) {
  click("Mycommandbuttom1");
  ASSERT_EQ(rowsShown->tables().size(), 1);
  EXPECT_TRUE(rowsShown->tables().last().rows.isEmpty());

  ledger::IssueCardRun run(*db);
  const ledger::CardRunResult result = run.run(Key, AsOf);
  ASSERT_TRUE(result.ok());
  click("Mycommandbuttom1");
  ASSERT_EQ(rowsShown->tables().size(), 2);
  const data::ResultTable& card = rowsShown->tables().last();
  ASSERT_EQ(card.rows.size(), run.card().size());
  EXPECT_EQ(card.value(int(card.rows.size()) - 1, QStringLiteral("mid")).toString(), QStringLiteral("9"));
  EXPECT_EQ(card.value(0, QStringLiteral("mindex")).toString().trimmed(), Key);
  EXPECT_GE(card.column(QStringLiteral("zuk_amt3")), 0);
}

TEST_F(AdjustmentBrowserTest, TheFourCodeListsShowTheContractsCodesAndAChoicePutsCodeAndNameInTheBoxes) {
  insert("projitms", {{"pj_code", QStringLiteral("A0009")}, {"pj_name", QStringLiteral("โครงการเลี้ยงโค")},
                      {"pj_pv_name", QStringLiteral("ลำพูน")}, {"pj_canc_yr", QStringLiteral("59")}});
  insert("pjtypes", {{"pt_code", QStringLiteral("03")}, {"pt_name", QStringLiteral("งานพิเศษ")}});
  const QStringList tables{QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")};
  const QStringList before = snapshot(tables);
  emit list("Grid1")->cellClicked(rowOf("123415811/00001"), 0);
  for (const auto& [combo, code] : {std::pair{"cboBorw", "01"}, std::pair{"cboProj", "01"}, std::pair{"cboLoan", "02"}}) {
    auto* list = qobject_cast<QComboBox*>(w(combo));
    ASSERT_NE(list, nullptr) << combo;
    EXPECT_TRUE(list->isEnabled()) << combo;
    EXPECT_EQ(list->currentData().toString(), QString::fromLatin1(code)) << combo;
  }
  EXPECT_EQ(text("txtPl_name"), QStringLiteral("ระยะยาว"));

  // Passing through a list changes nothing; a choice puts its code and name into the boxes.
  enter("cboProj");
  leave("cboProj");
  EXPECT_EQ(text("txtCode"), QStringLiteral("01"));
  auto* kinds = qobject_cast<QComboBox*>(w("cboProj"));
  enter("cboProj");
  kinds->setCurrentIndex(kinds->findData(QStringLiteral("03")));
  emit kinds->activated(kinds->currentIndex());
  EXPECT_EQ(text("txtCode"), QStringLiteral("03"));
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("งานพิเศษ"));

  auto* projects = qobject_cast<QComboBox*>(w("cboprojcode"));
  ASSERT_NE(projects, nullptr);
  enter("cboprojcode");
  projects->setCurrentIndex(projects->findData(QStringLiteral("A0009")));
  EXPECT_TRUE(projects->currentText().contains(QStringLiteral("ลำพูน")));
  emit projects->activated(projects->currentIndex());
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("A0009"));
  EXPECT_EQ(text("txtProjname"), QStringLiteral("โครงการเลี้ยงโค"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("ลำพูน"));
  EXPECT_EQ(text("txtPlan"), QStringLiteral("59"));
  EXPECT_EQ(snapshot(tables), before);

  // Showing a document again puts its own codes back.
  emit list("Grid1")->cellClicked(rowOf("123415811/00001"), 0);
  EXPECT_EQ(kinds->currentData().toString(), QStringLiteral("01"));
  EXPECT_EQ(text("txtCode"), QStringLiteral("01"));
}
