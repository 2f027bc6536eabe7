#include "documents_fixture.h"

#include "documents/screens/document_print_screen.h"
#include "support/clerk.h"
#include "support/qt_printers.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

using common::Answer;
using documents::CardRequest;
using documents::DocumentPrintScreen;

// The document print screen with card services that record what they were asked.
class DocumentPrintScreenTest : public DocumentsTest {
public:
  void SetUp() override {
    DocumentsTest::SetUp();
    context->printer = &printer;
    cards.statusCard = [this](ui::ScreenContext&, const CardRequest& r) { runs << QStringLiteral("status:") + r.key; last = r; };
    cards.projectCard = [this](ui::ScreenContext&, const CardRequest& r) { runs << QStringLiteral("24:") + r.key; last = r; };
    cards.projectCard2 = [this](ui::ScreenContext&, const CardRequest& r) { runs << QStringLiteral("25:") + r.key; last = r; };
    openScreen();
    controls = [this](const QString& name) -> QWidget* {
      if (QWidget* w = screen->fields().control(name))
        return w;
      return screen->findChild<QWidget*>(name);
    };
  }

  void openScreen() {
    screen = std::make_unique<DocumentPrintScreen>(*context, cards);
    fieldSets = {&screen->fields()};
  }
  // Chooses the project of the list's first row, as a tab through the list does.
  void chooseFirstProject() {
    enter("cboprojcode");
    leave("lstProj");
  }
  // A contract of the office in project B0002 "โครงการสอง".
  void storeProjectContract(const char* rentno, const QDate& rentdate, bool marked = false) {
    const QString number = QString::fromLatin1(rentno);
    insert("loan_rec",
           {{"rid", QStringLiteral("B0002") + number}, {"mindex", QStringLiteral("1234B0002") + number},
            {"pv_code", QStringLiteral("1234")}, {"projcode", QStringLiteral("B0002")},
            {"projname", QStringLiteral("โครงการสอง")}, {"rentno", number}, {"rentdate", rentdate}},
           marked);
  }
  void lookUp(const QString& rentno) {
    enter("txtRentno");
    set("txtRentno", rentno);
    leave("txtRentno");
  }

  support::RecordingReportPrinter printer;
  documents::CardServices cards;
  std::unique_ptr<DocumentPrintScreen> screen;
  QStringList runs;
  CardRequest last;
};

TEST_F(DocumentPrintScreenTest, OpensOnTodayWithTheCardButtonsOffAndBothListsHidden) {
  EXPECT_EQ(screen->windowTitle(), QStringLiteral("พิมพคำขอกู้  สัญญาเงินกู้  คำขอผ่อนผัน"));
  for (const char* date : {"txtmdate", "txtDate_start", "txtDate_stop"})
    EXPECT_EQ(value(date).toDate(), QDate::currentDate()) << date;
  for (const char* card : {"cmdProcess", "cmdProcess1", "cmdprocess2"})
    EXPECT_FALSE(enabled(card)) << card;
  EXPECT_FALSE(screen->projectList()->isVisibleTo(screen.get()));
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

// The project list offers one row per project code found among the
// contracts, in code order, whether the project table knows the project or
// not; a project that only the project table knows is not offered. Beside
// the code and name stand the number and date of the project's first
// contract in stored order, a deleted one left out. The box itself offers
// no entries.
TEST_F(DocumentPrintScreenTest, TheProjectListOffersEachProjectOfTheContractsWithItsFirstContract) {
  insert("projitms", {{"pj_code", QStringLiteral("C0003")}, {"pj_name", QStringLiteral("โครงการยังไม่มีสัญญา")}});
  storeProjectContract("00008/2568", QDate(2025, 3, 1), true);
  storeProjectContract("00009/2568", QDate(2025, 2, 1));
  storeProjectContract("00007/2568", QDate(2025, 1, 1));
  screen->show();
  clerk::sitAt(screen.get());
  clerk::clickInto(w("cboprojcode"));
  QTableWidget* list = screen->projectList();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(clerk::shownTitles(list), (QStringList{QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"),
                                                   QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่สัญญา")}));
  EXPECT_EQ(clerk::shownRows(list),
            (QList<QStringList>{{QStringLiteral("A0001"), QString(), QStringLiteral("00001/2568"), QString()},
                                {QStringLiteral("B0002"), QStringLiteral("โครงการสอง"), QStringLiteral("00009/2568"),
                                 QStringLiteral("01/02/2568")}}));
  EXPECT_EQ(qobject_cast<QComboBox*>(w("cboprojcode"))->count(), 1) << "only the box's empty entry";
  EXPECT_FALSE(screen->contractList()->isVisible());
}

// A project is taken from the list by a click on its row (the cursor goes
// back to the project box) or by leaving the list on it (Tab into it, an
// arrow key, Tab on to the contract number): its code goes into the project
// box and the project-code box, its name into the project-name box, and the
// two day-card buttons, off until then, run that project.
TEST_F(DocumentPrintScreenTest, AProjectTakenFromTheListFillsTheBoxesAndEnablesTheDayCards) {
  storeProjectContract("00007/2568", QDate(2025, 1, 1));
  const struct Way {
    const char* name;
    std::function<void(QWidget* screen, QTableWidget* list)> pick;
    const char* cursorAfter;
  } ways[] = {
      {"a click on the row", [](QWidget*, QTableWidget* list) { clerk::clickRow(list, 1); }, "cboprojcode"},
      {"leaving the list",
       [](QWidget* screen, QTableWidget* list) {
         clerk::tab(screen);
         QTest::keyClick(list, Qt::Key_Down);
         clerk::tab(screen);
       },
       "txtRentno"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    openScreen();
    runs.clear();
    clerk::sitAt(screen.get());
    clerk::clickInto(w("cboprojcode"));
    EXPECT_FALSE(enabled("cmdProcess1"));
    way.pick(screen.get(), screen->projectList());
    EXPECT_EQ(qobject_cast<QComboBox*>(w("cboprojcode"))->currentText(), QStringLiteral("B0002"));
    EXPECT_EQ(text("txtProjcode"), QStringLiteral("B0002"));
    EXPECT_EQ(text("txtProjname"), QStringLiteral("โครงการสอง"));
    EXPECT_EQ(QApplication::focusWidget(), w(way.cursorAfter));
    ASSERT_TRUE(enabled("cmdProcess1"));
    ASSERT_TRUE(enabled("cmdprocess2"));
    clerk::click(qobject_cast<QPushButton*>(w("cmdProcess1")));
    clerk::click(qobject_cast<QPushButton*>(w("cmdprocess2")));
    EXPECT_EQ(runs, (QStringList{QStringLiteral("24:B0002"), QStringLiteral("25:B0002")}));
  }
}

// The project list and the contract list open in the band over the form's
// edge, one at a time: no box of the form moves as either opens.
TEST_F(DocumentPrintScreenTest, NeitherListMovesABoxAsItOpens) {
  screen->resize(1366, 768);
  clerk::sitAt(screen.get());
  const auto places = [this] {
    return clerk::placesOf({w("cboprojcode"), w("txtRentno"), w("Text1"), w("txtFarmer"), w("edtRemarks")});
  };
  const QList<QPoint> before = places();
  clerk::clickInto(w("cboprojcode"));
  EXPECT_EQ(places(), before);
  EXPECT_TRUE(screen->projectList()->isVisible());
  clerk::clickInto(w("txtRentno"));
  EXPECT_EQ(places(), before);
  EXPECT_TRUE(screen->contractList()->isVisible());
  EXPECT_FALSE(screen->projectList()->isVisible());
}
