#include "documents_fixture.h"

#include "documents/screens/document_print_screen.h"
#include "support/clerk.h"
#include "support/qt_printers.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

using common::Answer;
using documents::CardRequest;
using documents::DocumentPrintScreen;

// The document print screen with card services that record what they were asked.
class DocumentPrintScreenTest : public DocumentsTest {
public:
  void SetUp() override {
    DocumentsTest::SetUp();
    context->printer = &printer;
    documents::CardServices cards;
    cards.statusCard = [this](ui::ScreenContext&, const CardRequest& r) { runs << QStringLiteral("status:") + r.key; last = r; };
    cards.projectCard = [this](ui::ScreenContext&, const CardRequest& r) { runs << QStringLiteral("24:") + r.key; last = r; };
    cards.projectCard2 = [this](ui::ScreenContext&, const CardRequest& r) { runs << QStringLiteral("25:") + r.key; last = r; };
    screen = std::make_unique<DocumentPrintScreen>(*context, cards);
    controls = [this](const QString& name) -> QWidget* {
      if (QWidget* w = screen->fields().control(name))
        return w;
      return screen->findChild<QWidget*>(name);
    };
    fieldSets = {&screen->fields()};
  }

  // Chooses the first project the box's drop-down offers and leaves the box.
  void chooseFirstProject() {
    enter("cboprojcode");
    auto* box = qobject_cast<QComboBox*>(w("cboprojcode"));
    box->setCurrentIndex(1);
    emit box->activated(1);
    leave("cboprojcode");
  }
  void lookUp(const QString& rentno) {
    enter("txtRentno");
    set("txtRentno", rentno);
    leave("txtRentno");
  }

  support::RecordingReportPrinter printer;
  std::unique_ptr<DocumentPrintScreen> screen;
  QStringList runs;
  CardRequest last;
};

TEST_F(DocumentPrintScreenTest, OpensOnTodayWithTheCardButtonsOffAndTheContractListHidden) {
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("พิมพคำขอกู้  สัญญาเงินกู้  คำขอผ่อนผัน"));
  for (const char* date : {"txtmdate", "txtDate_start", "txtDate_stop"})
    EXPECT_EQ(value(date).toDate(), QDate::currentDate()) << date;
  for (const char* card : {"cmdProcess", "cmdProcess1", "cmdprocess2"})
    EXPECT_FALSE(enabled(card)) << card;
  EXPECT_EQ(screen->findChild<QTableWidget*>(QStringLiteral("lstProj")), nullptr) << "projects are offered in the box";
  EXPECT_FALSE(screen->contractList()->isVisibleTo(screen.get()));
  EXPECT_EQ(text("txtPv_code"), QStringLiteral("1234"));
}

TEST_F(DocumentPrintScreenTest, TheStatusCardRunsTheContractShownAndRefusesOnceALookUpFails) {
  chooseFirstProject();
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("A0001"));
  lookUp(QStringLiteral("00001/2568"));
  EXPECT_EQ(text("txtMindex"), QStringLiteral("1234A000100001/2568"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  set("txtmdate", QDate(2024, 2, 15));
  click("cmdProcess");
  EXPECT_EQ(runs, QStringList{QStringLiteral("status:1234A000100001/2568")});
  EXPECT_EQ(last.monthEnd, QDate(2024, 2, 29));
  EXPECT_EQ(last.principle, baht("30000.00"));

  // A number that finds nothing leaves no other contract's key or borrower behind.
  lookUp(QStringLiteral("99999/2568"));
  EXPECT_EQ(text("txtMindex"), QString());
  EXPECT_EQ(text("txtFirstname"), QString());
  EXPECT_TRUE(enabled("cmdProcess"));
  prompter.script(Answer::Ok);
  click("cmdProcess");
  EXPECT_EQ(runs.size(), 1);
  EXPECT_EQ(prompter.asked().size(), 1);
}

TEST_F(DocumentPrintScreenTest, TheProjectCardsTakeTheChosenProjectAndTheMonthEndOfTheAsOfDate) {
  struct Case {
    QDate asOf;
    QDate monthEnd;
  } const cases[] = {{QDate(2024, 2, 15), QDate(2024, 2, 29)},
                     {QDate(2023, 12, 31), QDate(2023, 12, 31)},
                     {QDate(2023, 9, 30), QDate(2023, 9, 30)}};
  for (const Case& c : cases)
    EXPECT_EQ(documents::monthEnd(c.asOf), c.monthEnd) << c.asOf.toString(Qt::ISODate).toStdString();

  chooseFirstProject();
  EXPECT_TRUE(enabled("cmdProcess1"));
  set("txtmdate", QDate(2024, 3, 10));
  click("cmdProcess1");
  click("cmdprocess2");
  EXPECT_EQ(runs, (QStringList{QStringLiteral("24:A0001"), QStringLiteral("25:A0001")}));
  EXPECT_EQ(last.monthEnd, QDate(2024, 3, 31));

  set("txtProjcode", QString());
  prompter.script(Answer::Ok);
  click("cmdProcess1");
  EXPECT_EQ(runs.size(), 2);
}

TEST_F(DocumentPrintScreenTest, TheThreePrintButtonsPrintTheSameReceiptList) {
  insert("loan_rcp", {{"rid", QStringLiteral("R1")}, {"rcpno", QStringLiteral("68/0001")},
                      {"projcode", QStringLiteral("A0001")}, {"date", QDate(2025, 1, 5)}});
  insert("loan_rcp", {{"rid", QStringLiteral("R2")}, {"rcpno", QStringLiteral("68/0002")},
                      {"projcode", QStringLiteral("B0002")}, {"date", QDate(2025, 1, 6)}});
  chooseFirstProject();
  set("txtDate_start", QDate(2025, 1, 1));
  set("txtDate_stop", QDate(2025, 1, 31));
  set("Text2", QStringLiteral("ไม่ได้ใช้"));
  for (const char* b : {"Command8", "Command14", "Command15"})
    click(b);
  ASSERT_EQ(printer.jobs().size(), 3);
  for (const ui::ReportJob& job : printer.jobs()) {
    EXPECT_EQ(job.layout, QStringLiteral("rep_recieve"));
    ASSERT_EQ(job.rows.rows.size(), 1);
    EXPECT_EQ(job.rows.value(0, QStringLiteral("rcpno")).toString(), QStringLiteral("68/0001"));
  }
}

// A clerk opens the project box's drop-down: it offers every project of the
// office's contracts, code and name, and the one chosen by keyboard fills
// the project boxes and lets the project cards run once the box is left.
TEST_F(DocumentPrintScreenTest, TheProjectBoxOffersEveryProjectAndTheOneChosenFillsTheScreen) {
  insert("loan_rec", {{"rid", QStringLiteral("12340680/00007")}, {"mindex", QStringLiteral("1234B000200007/2568")},
                      {"pv_code", QStringLiteral("1234")},
                      {"projcode", QStringLiteral("B0002")}, {"projname", QStringLiteral("โครงการสอง")},
                      {"rentno", QStringLiteral("00007/2568")}});
  screen->show();
  clerk::sitAt(screen.get());
  auto* box = qobject_cast<QComboBox*>(w("cboprojcode"));
  EXPECT_EQ(clerk::dropDown(box), (QStringList{QString(), QStringLiteral("A0001 "), QStringLiteral("B0002 โครงการสอง")}));

  clerk::keys(box, QStringLiteral("B"));
  clerk::tab(screen.get());
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("B0002"));
  EXPECT_EQ(text("txtProjname"), QStringLiteral("โครงการสอง"));
  EXPECT_TRUE(enabled("cmdProcess1"));
  EXPECT_TRUE(enabled("cmdprocess2"));
  click("cmdProcess1");
  EXPECT_EQ(runs, QStringList{QStringLiteral("24:B0002")});
}
