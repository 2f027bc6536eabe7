/*
 * Drives the contract-document screen without a person at it and checks what its boxes show, what
 * its saves store and what its buttons print. A test stores the rows it needs, calls open(), loads
 * a document by its rid or by a click in the list, and then presses buttons by name. Boxes are
 * reached by page number and control name, messages are answered by scripted prompter answers, and
 * stored results are read back from the database. Print jobs go to a recording printer, and a
 * recorded job can be rendered to PDF and read back as text. Helpers that set values or call
 * click() skip the mouse and keyboard, so tests that depend on the cursor use the clerk functions
 * or real events.
 */
#include "documents_fixture.h"

#include "documents/screens/document_screen.h"
#include "support/clerk.h"
#include "support/qt_printers.h"
#include "ui/fields/option_group.h"
#include "ui/report/qt_report_printer.h"
#include "ui/status_line.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <QLineEdit>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QRegularExpression>

using common::Answer;
using documents::DocumentScreen;

// The contract-document screen driven headless over the office's documents.
class DocumentScreenTest : public DocumentsTest {
public:
  // The recording printer is in the context before any screen is built. The screen itself is not
  // opened here, so that each test can first store the rows the screen is to find.
  void SetUp() override {
    DocumentsTest::SetUp();
    context->printer = &printer;
  }

  // May be called again within a test: the new screen is built first, then the old one is
  // destroyed by the assignment. Pointers taken from the old screen's widgets or lists are dead
  // after that. The fixed size keeps the geometry used by the mouse clicks the same from run to
  // run.
  void open() {
    screen = std::make_unique<DocumentScreen>(*context);
    screen->resize(1366, 768);
  }
  // Pages are counted from 1. The page is part of the address because the same control name stands
  // on several pages; txtRid, for one, is on all of pages 1 to 5.
  QWidget* box(int page, const char* name) const { return screen->page(page).control(QString::fromLatin1(name)); }
  QVariant shown(int page, const char* name) const { return screen->page(page).value(QString::fromLatin1(name)); }
  QString textOf(int page, const char* name) const { return screen->page(page).text(QString::fromLatin1(name)); }
  // Sets the value through the page's field set, without key events. A test that needs the screen
  // to notice typing sends keys to the widget instead, as the Exit test does.
  void type(int page, const char* name, const QVariant& value) {
    screen->page(page).setValue(QString::fromLatin1(name), value);
  }
  // QPushButton::click() does nothing on a disabled button and does not move the cursor. A press
  // that should have an effect therefore needs a check of that effect, and a press made while a
  // box has focus leaves the focus there, as a shortcut would.
  void press(const char* name) { screen->button(QString::fromLatin1(name))->click(); }
  bool on(const char* name) const { return screen->button(QString::fromLatin1(name))->isEnabled(); }
  // Delivers the focus event alone: the widget and its event filters see it, but the application's
  // focus widget stays what it was. This lets enter and leave handling run on a screen that was
  // not shown.
  void focus(QWidget* w, QEvent::Type type) {
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  }
  // Gives the row in the screen's own table of documents, or -1 when no row has this rid. load()
  // passes the result straight on, so it needs a rid that the open screen already lists.
  int listRow(const QString& rid) const {
    for (int i = 0; i < screen->documents().size(); ++i)
      if (screen->documents().row(i).text(QStringLiteral("rid")) == rid)
        return i;
    return -1;
  }
  void load(const QString& rid) { screen->loadDocument(listRow(rid)); }
  // A clerk's click on a cell of the document list.
  void clickList(int row, int column) {
    documents::DocumentList* list = screen->list();
    // visualRect() is in viewport coordinates and depends on the scroll position. Without
    // scrolling first, the centre of a far column would lie outside the viewport and the click
    // would miss its cell.
    list->scrollTo(list->cell(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->cell(row, column)).center());
  }
  // The code is the key of a button in page 1's option group; the tests use "3" to approve and "2"
  // to refuse. Clicking the button runs what the screen ties to the choice, such as filling or
  // emptying the approval number.
  void choose(const char* code) {
    auto* options = qobject_cast<ui::OptionGroup*>(box(1, "Opt1"));
    options->button(QString::fromLatin1(code))->click();
  }
  // The text of the recorded print job, printed to PDF and read back;
  // pdftotext parts a Thai word at some marks, so blanks are dropped.
  QString printedText(int job) {
    const ui::ReportJob& printed = printer.jobs()[job];
    // With LOAN_PRINT_KEEP_DIR set, the prints are kept there to look at.
    if (!qEnvironmentVariableIsEmpty("LOAN_PRINT_KEEP_DIR")) {
      // A copy is switched to PDF, so the recorded job stays as the screen made it. The file is
      // named after the layout alone, so a later job with the same layout replaces the earlier
      // file.
      ui::ReportJob kept = printed;
      kept.mode = ui::ReportJob::Mode::Pdf;
      kept.pdfFile = QDir(qEnvironmentVariable("LOAN_PRINT_KEEP_DIR")).filePath(printed.layout + QStringLiteral(".pdf"));
      QFile::remove(kept.pdfFile);
      ui::QtReportPrinter(prompter, qEnvironmentVariable("LOAN_SOURCE_ROOT")).print(kept);
    }
    const QString text = support::printedText(prompter, printed, qEnvironmentVariable("LOAN_SOURCE_ROOT"));
    // A non-fatal check, since an ASSERT cannot be used in a function that returns a value. The
    // caller goes on with an empty text, and the messages shown here tell why the rendering gave
    // nothing.
    EXPECT_FALSE(text.isEmpty()) << messages().toStdString();
    return plain(text);
  }
  // Text as compared with a print: pdftotext also writes SARA AM as
  // NIKHAHIT and SARA AA and may put a tone mark before the vowel below it,
  // so tone marks are dropped too.
  static QString plain(QString text) {
    // Blanks go first, because a blank between the two characters would keep the pair from being
    // joined into one. Line breaks stay, and the signatory test relies on them. Expected text must
    // pass through here too when it holds blanks or tone marks: "ป่าแดด" becomes "ปาแดด" on both
    // sides of the comparison.
    text.remove(QLatin1Char(' ')).replace(QStringLiteral("\u0e4d\u0e32"), QStringLiteral("\u0e33"));
    static const QRegularExpression toneMarks(QStringLiteral("[\u0e48-\u0e4b]"));
    return text.remove(toneMarks);
  }

  // Declared before the screen, so it is destroyed after it: a screen that still reaches the
  // printer through the context while closing finds it alive.
  support::RecordingReportPrinter printer;
  std::unique_ptr<DocumentScreen> screen;
};

TEST_F(DocumentScreenTest, OpensRestingWithTheOfficesSignatoryInTheLenderBoxes) {
  // The document is stored but not loaded, so the lender values checked below cannot come from a
  // choice the clerk made in the list.
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Pending);
  open();
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_sanya"));
  EXPECT_EQ(screen->state(), DocumentScreen::State::Resting);
  EXPECT_TRUE(on("cmdadd"));
  for (const char* off : {"cmdsaveadd", "cmdsaveedit", "cmdcancel", "cmdprin", "cmdprin1"})
    EXPECT_FALSE(on(off)) << off;
  EXPECT_EQ(textOf(2, "txtT_name"), QStringLiteral("นายประจักษ์ ลงนาม"));
  EXPECT_EQ(textOf(2, "txtT_position"), QStringLiteral("เชียงใหม่"));
  EXPECT_EQ(textOf(3, "txtC_order"), QStringLiteral("คำสั่งที่ 12/2567"));
  EXPECT_EQ(textOf(5, "txtD_position2"), QStringLiteral("ปฏิบัติราชการแทน"));
  EXPECT_EQ(textOf(2, "txtTcompany"), QStringLiteral("สำนักงานกองทุน จังหวัดเชียงใหม่"));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(box(2, "txtName"))->isReadOnly());
  // The screen is not shown in this test, so isVisible() would be false whatever the list's own
  // state. isVisibleTo() tells whether the list would appear once the screen does.
  EXPECT_FALSE(screen->memberList()->isVisibleTo(screen.get()));
}

// The pending document has a witness of its own but no lender, so the lender boxes must fall back
// to the office's settings while the witness box shows the stored name. The approved document
// carries different lender values, which would show up here if a load left boxes standing from the
// one before.
TEST_F(DocumentScreenTest, APendingDocumentShowsItsOwnOrTheOfficesLenderNeverAnotherDocuments) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Pending,
                {{"f1_sign_n", QStringLiteral("นายพยาน หนึ่ง")}});
  storeDocument(QStringLiteral("12346801/00002"), QStringLiteral("68/00002"), documents::Approved,
                {{"t_name", QStringLiteral("นายอื่น ลงนาม")},
                 {"t_order", QStringLiteral("คำสั่งที่ 1/2560")},
                 {"c_order", QStringLiteral("คำสั่งที่ 2/2561")},
                 {"d_position1", QStringLiteral("รองผู้อำนวยการ")},
                 {"yn_d", QDate(2025, 1, 5)}});
  // Each case brings the boxes into a different state on a fresh screen before the same pending
  // document is loaded: untouched, emptied by an add, reset by a cancel, or filled from another
  // document.
  struct Case {
    const char* name;
    std::function<void(DocumentScreenTest&)> before;
  } const cases[] = {
      {"right after opening", [](DocumentScreenTest&) {}},
      {"after an add", [](DocumentScreenTest& t) { t.press("cmdadd"); }},
      {"after a cancel", [](DocumentScreenTest& t) {
         // The load fills the boxes with the other lender's values, so the cancel has something to
         // clear.
         t.load(QStringLiteral("12346801/00002"));
         t.press("cmdcancel");
       }},
      {"after an approved document", [](DocumentScreenTest& t) { t.load(QStringLiteral("12346801/00002")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    c.before(*this);
    load(QStringLiteral("12346801/00001"));
    EXPECT_EQ(textOf(2, "txtT_name"), QStringLiteral("นายประจักษ์ ลงนาม"));
    EXPECT_EQ(textOf(3, "txtC_order"), QStringLiteral("คำสั่งที่ 12/2567"));
    EXPECT_EQ(textOf(5, "txtD_position1"), QStringLiteral("ผู้อำนวยการสำนักงาน"));
    EXPECT_EQ(textOf(5, "txtF1_signname"), QStringLiteral("นายพยาน หนึ่ง"));
  }
  // The approved document shows its own clause-2 order, not its signatory's.
  load(QStringLiteral("12346801/00002"));
  EXPECT_EQ(textOf(3, "txtC_order"), QStringLiteral("คำสั่งที่ 2/2561"));
  EXPECT_EQ(textOf(2, "txtT_order"), QStringLiteral("คำสั่งที่ 1/2560"));
}

TEST_F(DocumentScreenTest, AddStartsEmptyWithItsNumbersAndTheAddSaveStoresWhatThePagesHold) {
  // The stored numbers end in 7 and 3, and the add must go on with 8 and 4. They belong to an
  // earlier month, so the check also shows that the running part does not start again with a new
  // month.
  storeDocument(QStringLiteral("12346712/00007"), QStringLiteral("2412/00003"), documents::Approved,
                {{"age", money("61")}, {"nation", QStringLiteral("ไทย")}});
  open();
  // Loading a document with an age and a nationality first gives the add something to leave
  // behind. The new document must show 0 and an empty box instead.
  load(QStringLiteral("12346712/00007"));
  press("cmdcancel");
  press("cmdadd");
  const QDate today = QDate::currentDate();
  // The rid takes the last two digits of the Buddhist year, which is the Gregorian year plus 543.
  // In March 2025 that is 2568, so the number reads 12346803/00008.
  const QString rid = QStringLiteral("1234%1%2/00008")
                          .arg((today.year() + 543) % 100, 2, 10, QLatin1Char('0'))
                          .arg(today.month(), 2, 10, QLatin1Char('0'));
  for (int p = 1; p <= 5; ++p)
    EXPECT_EQ(textOf(p, "txtRid"), rid) << p;
  // Unlike the rid, the reference number uses the Gregorian year and has no office prefix: in
  // March 2025 it reads 2503/00004.
  EXPECT_EQ(textOf(1, "txtRef_id"), QStringLiteral("%1%2/00004")
                                        .arg(today.year() % 100, 2, 10, QLatin1Char('0'))
                                        .arg(today.month(), 2, 10, QLatin1Char('0')));
  EXPECT_EQ(shown(1, "Opt1").toString(), QStringLiteral("3"));
  EXPECT_EQ(textOf(2, "txtAge"), QStringLiteral("0"));
  EXPECT_EQ(textOf(2, "txtNation"), QString());
  // While adding, the signatory box is empty, although the resting screen shows the office's
  // signatory in it.
  EXPECT_EQ(textOf(2, "txtT_name"), QString());
  EXPECT_EQ(screen->state(), DocumentScreen::State::Adding);

  type(2, "txtName", QStringLiteral("นางสมศรี  มีสุข"));
  type(2, "txtAmount1", money("1000.50"));
  type(2, "txtAmount2", money("2000.25"));
  type(4, "txtPayrec1", money("500.00"));
  type(4, "txtPayrec15", money("250.00"));
  // The totals follow the boxes before any save: 1000.50 + 2000.25 = 3000.75 and 500.00 + 250.00 =
  // 750.00. The same sums are looked for in the stored record further down.
  EXPECT_EQ(shown(2, "txtTamount").value<common::Decimal>(), baht("3000.75"));
  EXPECT_EQ(shown(4, "txtTpayrec").value<common::Decimal>(), baht("750.00"));
  type(5, "txtF1_addr", QStringLiteral("1 ม.1"));
  press("cmdsaveadd");
  EXPECT_EQ(messages(), QString());

  const data::Record stored = document(rid);
  EXPECT_EQ(stored.text(QStringLiteral("name")), QStringLiteral("นางสมศรี  มีสุข"));
  EXPECT_EQ(stored.decimal(QStringLiteral("tamount")), baht("3000.75"));
  EXPECT_EQ(stored.decimal(QStringLiteral("tpayrec")), baht("750.00"));
  EXPECT_EQ(stored.text(QStringLiteral("f1_addr")), QStringLiteral("1 ม.1"));
  // Nothing was chosen on page 1, so this is the option "3" that the add itself set.
  EXPECT_EQ(stored.integer(QStringLiteral("y_n")), documents::Approved);
  EXPECT_EQ(stored.text(QStringLiteral("pv_code")), QStringLiteral("1234"));
  EXPECT_EQ(screen->state(), DocumentScreen::State::Resting);
  EXPECT_EQ(shown(1, "Opt1").toString(), QStringLiteral("3"));
  // After the save the typed name is gone but the new number stays in the rid box, while the
  // request-contract print is off because the screen is at rest.
  EXPECT_EQ(textOf(2, "txtName"), QString());
  EXPECT_EQ(textOf(3, "txtRid"), rid);
  EXPECT_FALSE(on("cmdprin1"));
}

TEST_F(DocumentScreenTest, AnApprovalNeedsItsDecisionDateAndARefusalDoesNot) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Pending);
  open();
  load(QStringLiteral("12346801/00001"));
  choose("3");
  // Choosing approval copies the document's reference number into the approval number; choosing
  // refusal below empties it again.
  EXPECT_EQ(textOf(1, "txtyn_no"), QStringLiteral("68/00001"));
  type(2, "txtAim1", QStringLiteral("ซื้อปุ๋ย"));
  // The answer has to be queued before the press, because the message is put up and answered
  // inside the click.
  prompter.script(Answer::Ok);
  press("cmdsaveedit");
  EXPECT_EQ(messages(), QStringLiteral("วันที่อนุมัติ ไม่ได้ป้อน กรุณาป้อน"));
  // A refused save must cost the clerk nothing: the screen stays in editing with the typed text in
  // its box, and the stored document is still pending. The second save below relies on that text
  // still being there.
  EXPECT_EQ(screen->state(), DocumentScreen::State::Editing);
  EXPECT_EQ(textOf(2, "txtAim1"), QStringLiteral("ซื้อปุ๋ย"));
  EXPECT_EQ(document(QStringLiteral("12346801/00001")).integer(QStringLiteral("y_n")), documents::Pending);

  choose("2");
  EXPECT_EQ(textOf(1, "txtyn_no"), QString());
  press("cmdsaveedit");
  const data::Record stored = document(QStringLiteral("12346801/00001"));
  EXPECT_EQ(stored.integer(QStringLiteral("y_n")), documents::Refused);
  EXPECT_EQ(stored.text(QStringLiteral("aim1")), QStringLiteral("ซื้อปุ๋ย"));
  // The office's signatory shown for the pending document is stored with it.
  EXPECT_EQ(stored.text(QStringLiteral("t_name")), QStringLiteral("นายประจักษ์ ลงนาม"));
  EXPECT_EQ(screen->state(), DocumentScreen::State::Resting);
}

TEST_F(DocumentScreenTest, CancelDropsTheTypedBoxesAndTheListsCellsAndTheNextAddOffersTheSameNumber) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Approved);
  open();
  load(QStringLiteral("12346801/00001"));
  type(2, "txtE_jwat", QStringLiteral("ลำพูน"));
  auto* model = screen->list()->model();
  // Edits the list's cell through its model, a second way of changing the document beside the page
  // boxes. Cancel has to drop both kinds of change.
  ASSERT_TRUE(model->setData(screen->list()->cell(0, 14), QStringLiteral("นายแก้ในตาราง"), Qt::EditRole));
  press("cmdcancel");
  EXPECT_FALSE(screen->documents().hasChanges());
  EXPECT_EQ(screen->state(), DocumentScreen::State::Resting);
  press("cmdadd");
  const QString offered = textOf(1, "txtRid");
  // A cancelled add uses up no number, so the next add offers the same one.
  press("cmdcancel");
  press("cmdadd");
  EXPECT_EQ(textOf(1, "txtRid"), offered);
  // Saves the new document on purpose: if the cancel had kept either edit of the first document,
  // this save could carry it to the database. The two checks below show that both fields stayed
  // empty there.
  press("cmdsaveadd");
  const data::Record loaded = document(QStringLiteral("12346801/00001"));
  EXPECT_EQ(loaded.text(QStringLiteral("t_name")), QString());
  EXPECT_EQ(loaded.text(QStringLiteral("e_jwat")), QString());
}

TEST_F(DocumentScreenTest, PageOnesContractDateShowsTheMachineDateWheneverTheClerkEntersIt) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Approved);
  open();
  screen->show();
  // The clicks below must really move the cursor, and that needs a window that is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  QWidget* date = box(1, "txtRentdate");
  const auto enter = [&] {
    // Takes the cursor off the date first. In the second round the box may still hold it from the
    // first, and a click in a box that already has the focus is no new entry.
    screen->setFocus();
    QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
    // A failed ASSERT inside the lambda leaves the lambda only, and the test goes on with the next
    // check.
    ASSERT_TRUE(date->hasFocus());
  };
  // Resting, then with a document loaded whose contract date the box shows.
  enter();
  EXPECT_EQ(shown(1, "txtRentdate").toDate(), QDate::currentDate());
  clickList(0, 1);
  ASSERT_EQ(screen->state(), DocumentScreen::State::Editing);
  // An old date stands in the box, so today's date can only come from entering the box again.
  type(1, "txtRentdate", QDate(2020, 1, 2));
  enter();
  EXPECT_EQ(shown(1, "txtRentdate").toDate(), QDate::currentDate());
}

TEST_F(DocumentScreenTest, TheMemberListCopiesAMemberOnlyOnAClickOrEnter) {
  open();
  press("cmdadd");
  // Entering the farmer box is what opens the member list. The event is sent by hand because the
  // screen is not shown.
  focus(box(1, "txtFarmer"), QEvent::FocusIn);
  QTableWidget* members = screen->memberList();
  ASSERT_TRUE(members->isVisibleTo(screen.get()));
  ASSERT_EQ(members->rowCount(), 1);
  members->setCurrentCell(0, 0);
  // Leaves the list with a row current, which is the moment a list that copies on leaving would
  // fill the boxes.
  focus(members, QEvent::FocusOut);
  EXPECT_EQ(textOf(2, "txtName"), QString()) << "leaving the list copied a member";
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(members, &enter);
  EXPECT_EQ(textOf(1, "txtFirstname"), QStringLiteral("สมชาย"));
  // The full name is put together from title, first name, two blanks and last name, and goes to
  // pages 1 and 2 alike. The member's identity number is checked in the typed record rather than
  // in a box.
  EXPECT_EQ(textOf(1, "txtName"), QStringLiteral("นายสมชาย  ใจดี"));
  EXPECT_EQ(textOf(2, "txtName"), QStringLiteral("นายสมชาย  ใจดี"));
  EXPECT_EQ(textOf(2, "TxtAphur"), QStringLiteral("เมือง"));
  EXPECT_EQ(screen->typed().text(QStringLiteral("farmer")), QStringLiteral("3100500123457"));
}

TEST_F(DocumentScreenTest, TheContractPrintPrintsTheLoadedDocumentOnlyAndRefusesWithoutOne) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Approved,
                {{"name", QStringLiteral("นายสมชาย  ใจดี")}, {"rentno", QStringLiteral("00001/2568")}});
  // A second document of the same contract, as a transfer made twice would leave it.
  storeDocument(QStringLiteral("12346801/00002"), QStringLiteral("68/00002"), documents::Approved,
                {{"name", QStringLiteral("นางอื่น  ไม่ใช่")}, {"rentno", QStringLiteral("00001/2568")}});
  open();
  press("cmdadd");
  prompter.script(Answer::Ok);
  // A disabled button would raise no message, so the single question shows that the print was
  // available during the add and was refused for want of a loaded document.
  press("cmdprin");
  EXPECT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(printer.jobs().isEmpty());

  // Both documents carry the same contract number, so a print that picked its rows by that number
  // would bring in the second one. The four pages must hold the first rid and not the other.
  load(QStringLiteral("12346801/00001"));
  press("cmdprin");
  ASSERT_EQ(printer.jobs().size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(printer.jobs()[i].layout.toStdString());
    EXPECT_EQ(printer.jobs()[i].layout, QStringLiteral("loan_rec%1").arg(i + 1));
    const QString text = printedText(i);
    EXPECT_TRUE(text.contains(QStringLiteral("12346801/00001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("12346801/00002")));
    if (i == 0) {
      EXPECT_TRUE(text.contains(plain(QStringLiteral("ป่าแดด")))) << text.toStdString();
      EXPECT_FALSE(text.contains(plain(QStringLiteral("ไม่ใช่"))));
    }
  }

  // The request-contract print runs over every contract.
  press("cmdprin1");
  // The four jobs of the first print are still recorded, so this print's jobs start at index 4.
  // Its single row also shows that two documents with one contract number do not print that
  // contract twice.
  ASSERT_EQ(printer.jobs().size(), 8);
  EXPECT_EQ(printer.jobs()[4].layout, QStringLiteral("loan_rec_s1"));
  EXPECT_EQ(printer.jobs()[4].rows.rows.size(), 1);
}

// A loaded document nothing was typed into closes by Exit at once; once a
// box of it is typed into, Exit asks, and No keeps it on screen.
TEST_F(DocumentScreenTest, ExitAsksAndNoKeepsTheDocumentOnScreen) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Approved);
  open();
  screen->show();
  load(QStringLiteral("12346801/00001"));
  press("cmdexit3");
  EXPECT_FALSE(screen->isVisible()) << "a loaded document is no work to lose";
  EXPECT_TRUE(prompter.asked().isEmpty());
  screen->show();
  load(QStringLiteral("12346801/00001"));
  auto* aim = qobject_cast<QLineEdit*>(box(2, "txtAim2"));
  ASSERT_TRUE(aim);
  aim->selectAll();
  // One key event carries the whole Thai word as its text, and the line edit inserts it as typing.
  // The selection made before it lets the word replace what the box held. A value set through
  // type() would not go through the keyboard path that this test is about.
  QTest::sendKeyEvent(QTest::Click, aim, Qt::Key_unknown, QStringLiteral("ซื้อพันธุ์"), Qt::NoModifier);
  prompter.script(Answer::No);
  press("cmdexit3");
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(textOf(2, "txtAim2"), QStringLiteral("ซื้อพันธุ์"));
  // Closing the window goes through the same question as the Exit buttons. Each attempt uses up
  // one scripted answer, so one is queued before each.
  prompter.script(Answer::No);
  EXPECT_FALSE(screen->close());
  prompter.script(Answer::Yes);
  press("cmdexit");
  EXPECT_FALSE(screen->isVisible());
  // Yes leaves without saving: the typed aim did not reach the database.
  EXPECT_EQ(document(QStringLiteral("12346801/00001")).text(QStringLiteral("aim2")), QString());
}

TEST_F(DocumentScreenTest, OnlyTheFirstNineColumnsOfTheListLoadADocument) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Approved,
                {{"e_jwat", QStringLiteral("ลำปาง")}});
  open();
  screen->show();
  documents::DocumentList* list = screen->list();
  const auto clickColumn = [this](int column) { clickList(0, column); };
  // The column that must not load is clicked first, while the screen is at rest. After a load, a
  // click without effect could not be told from one that loaded the same document again.
  clickColumn(12);
  EXPECT_EQ(screen->state(), DocumentScreen::State::Resting);
  EXPECT_EQ(textOf(2, "txtE_Jwat"), QString());
  clickColumn(9);
  EXPECT_EQ(screen->state(), DocumentScreen::State::Editing);
  EXPECT_EQ(textOf(2, "txtE_Jwat"), QStringLiteral("ลำปาง"));
  // Columns count from 0. The row's colour ends between index 9, which also loads on a click, and
  // index 10. QColor() is the invalid colour, meaning that the cell has none of its own.
  EXPECT_EQ(list->colourOf(0, 9), QColor(200, 255, 200));
  EXPECT_EQ(list->colourOf(0, 10), QColor());
}

TEST_F(DocumentScreenTest, ATransferredDocumentPrintsAsAContractWithTheOfficesSignatoryAndTheLoanInWords) {
  // As the transfer of an approved request of 50,000 leaves it: awaiting
  // approval, no contract date, no lender fields, no amounts of its own.
  data::Table contracts(*db, QStringLiteral("loan_rec"));
  data::Record contract = *contracts.first(QStringLiteral("mindex = ?"), {QStringLiteral("1234A000100001/2568")});
  // The amount is set on the contract, not on the document, so the 50,000.00 and its words
  // (ห้าหมื่นบาทถ้วน) on the print have to be fetched through the document's contract number.
  contract.setValue(QStringLiteral("principle"), money("50000.00"));
  contracts.update(contract);
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Pending,
                {{"rentno", QStringLiteral("00001/2568")}, {"nation", QStringLiteral("ไทย")},
                 {"amphur", QStringLiteral("เมือง")}, {"jwat", QStringLiteral("เชียงใหม่")},
                 {"f_signname", QStringLiteral("นายสมชาย ใจดี")}, {"f1_sign_n", QStringLiteral("สมศรี ใจดี")}});
  open();
  screen->show();
  clickList(0, 1);
  ASSERT_EQ(screen->state(), DocumentScreen::State::Editing);

  press("cmdprin");
  ASSERT_EQ(printer.jobs().size(), 4);
  const QString first = printedText(0);
  // The parts are written without blanks because printedText() has dropped them from the print;
  // plain() then takes the tone marks out of the parts as well.
  for (const QString& part : {QStringLiteral("สัญญากู้ยืมเงิน"), QStringLiteral("00001/2568"),
                              QStringLiteral("นายสมชายใจดี"), QStringLiteral("เชียงใหม่"),
                              QStringLiteral("นายประจักษ์ลงนาม"), QStringLiteral("คำสั่งที่12/2567"),
                              QStringLiteral("10มกราคม2567"), QStringLiteral("ผู้กู้"), QStringLiteral("ผู้ให้กู้"),
                              QStringLiteral("50,000.00"), QStringLiteral("ห้าหมื่นบาทถ้วน")})
    EXPECT_TRUE(first.contains(plain(part))) << part.toStdString() << "\n" << first.toStdString();
  const QString signatures = printedText(3);
  for (const QString& part : {QStringLiteral("นายประจักษ์ลงนาม"), QStringLiteral("ผู้อำนวยการสำนักงาน"),
                              QStringLiteral("นายสมชายใจดี"), QStringLiteral("สมศรีใจดี")})
    EXPECT_TRUE(signatures.contains(plain(part))) << part.toStdString() << "\n" << signatures.toStdString();

  // The clerk types the contract date on page 2 and saves: the print carries it.
  auto* date = box(2, "txtRentdate");
  // The date is typed as day, month and Buddhist year, so 15/3/2568 is stored as 15 March 2025.
  // The save is pressed through click(), which does not take the cursor out of the box, so the
  // focus-out event is sent by hand to end the entry.
  date->setFocus();
  QTest::keyClicks(date, QStringLiteral("15/3/2568"));
  focus(date, QEvent::FocusOut);
  press("cmdsaveedit");
  EXPECT_EQ(document(QStringLiteral("12346801/00001")).value(QStringLiteral("rentdate")).toDate(), QDate(2025, 3, 15));
  press("cmdprin");
  ASSERT_EQ(printer.jobs().size(), 8);
  // Index 4 is the first page of the second print, after the four jobs of the first. The print is
  // pressed after the save and still runs for the same document.
  EXPECT_TRUE(printedText(4).contains(plain(QStringLiteral("15มีนาคม2568"))));
}

// The desktop's printer with the preview's print button pressed: it keeps
// the file Qt's print dialog proposes for each job and prints nothing.
class ProposingPrinter : public ui::QtReportPrinter {
public:
  // The root is handed to the base class and also kept here, because showPreview() needs it to
  // propose the file.
  ProposingPrinter(common::Prompter& prompter, const QString& root) : QtReportPrinter(prompter, root), m_root(root) {}
  QStringList proposed;

protected:
  void showPreview(const platform::ReportRenderer&, QPrinter& printer, const std::function<void(QPrinter&)>&,
                   QString&) override {
    // Stands where the preview would open, builds the dialog on the job's printer and reads the
    // file name out of the dialog's own line edit. The function that paints the pages is not
    // called. If the dialog has no such line edit nothing is recorded, and the test fails on a
    // list that is too short.
    QPrintDialog dialog(&printer);
    ui::proposeFileInRoot(dialog, m_root);
    if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
      proposed << box->text();
  }

private:
  QString m_root;
};

TEST_F(DocumentScreenTest, EachContractJobProposesAFileOfItsOwnAndPrintsTheSignatorysPosition) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Pending,
                {{"rentno", QStringLiteral("00001/2568")}});
  open();
  screen->show();
  clickList(0, 1);
  ASSERT_EQ(screen->state(), DocumentScreen::State::Editing);

  const QString root = qEnvironmentVariable("LOAN_SOURCE_ROOT");
  ProposingPrinter proposing(prompter, root);
  // The context holds a plain pointer to this local printer. The recording printer is put back
  // further down, both for the second print and so that the pointer does not outlast the local
  // object.
  context->printer = &proposing;
  press("cmdprin");
  QStringList expected;
  // The slash of the contract number becomes a dash, as it would otherwise split the path:
  // 00001/2568 gives loan_rec1_00001-2568.pdf. The layout in front keeps the four jobs from
  // proposing the same file.
  for (int i = 1; i <= 4; ++i)
    expected << QDir(root).filePath(QStringLiteral("loan_rec%1_00001-2568.pdf").arg(i));
  EXPECT_EQ(proposing.proposed, expected) << messages().toStdString();

  // Under "ตำแหน่ง" the lender's paragraph prints the position lines of the
  // settings, then the province, then the order that empowers the signatory.
  context->printer = &printer;
  press("cmdprin");
  ASSERT_EQ(printer.jobs().size(), 4);
  const QString first = printedText(0);
  // Starts at the beginning of the signatory's phrase, not behind it. The first gap examined
  // therefore begins with the signatory's own line, which the check between the parts leaves out.
  qsizetype at = first.indexOf(plain(QStringLiteral("โดยนายประจักษ์ลงนาม")));
  ASSERT_GE(at, 0) << first.toStdString();
  for (const QString& part : {QStringLiteral("ตำแหน่ง"), QStringLiteral("ผู้อำนวยการสำนักงาน"),
                              QStringLiteral("ปฏิบัติราชการแทน"), QStringLiteral("เลขาธิการ"),
                              QStringLiteral("จังหวัดเชียงใหม่"), QStringLiteral("ผู้รับมอบอำนาจตามคำสั่งที่")}) {
    // Each search starts where the last part ended, so the parts must come in this order. The
    // check that follows takes the text between two parts, drops what is left of the line the last
    // one ended on and wants the rest blank: a gap of "\n" passes, while a gap holding another
    // printed line fails.
    const qsizetype next = first.indexOf(plain(part), at);
    ASSERT_GE(next, 0) << part.toStdString() << "\n" << first.toStdString();
    // Nothing else is printed between one line and the next.
    EXPECT_TRUE(first.mid(at, next - at).section(QLatin1Char('\n'), 1).trimmed().isEmpty())
        << part.toStdString() << "\n" << first.toStdString();
    at = next + plain(part).size();
  }

  // The save says on the status line which document it stored.
  QMainWindow window;
  // The main window gives the screen a status line to write to, but it also takes ownership of the
  // screen. It must hand the screen back before it is destroyed, or the window and the unique_ptr
  // would both delete it. Only EXPECT checks stand in between, so a failure there does not skip
  // the hand-back.
  window.setCentralWidget(screen.get());
  press("cmdsaveedit");
  EXPECT_EQ(messages(), QString());
  EXPECT_EQ(ui::statusText(screen.get()), QStringLiteral("บันทึกแล้ว เลขที่ 12346801/00001"));
  (void)window.takeCentralWidget();
}

TEST_F(DocumentScreenTest, TheRequestContractPrintsEachContractAsAContractWithTheOfficesSignatory) {
  session.tprovince = QStringLiteral("เชียงใหม่");
  data::Table contracts(*db, QStringLiteral("loan_rec"));
  data::Record contract = *contracts.first(QStringLiteral("mindex = ?"), {QStringLiteral("1234A000100001/2568")});
  // The details are written to the contract itself. Its rid ends in 00007 while the loaded
  // document's ends in 00001, so finding 00007 on the first page shows that the print reads the
  // contract's own fields.
  const FieldValues details{{"rid", QStringLiteral("12346801/00007")},
                            {"ref_id", QStringLiteral("68/00011")},
                            {"projname", QStringLiteral("โครงการปลูกลำไย")},
                            {"name", QStringLiteral("นายสมชาย  ใจดี")},
                            {"no", QStringLiteral("12")},
                            {"moo", QStringLiteral("3")},
                            {"tbone", QStringLiteral("ป่าแดด")},
                            {"aphur", QStringLiteral("เมือง")},
                            {"jwat", QStringLiteral("เชียงใหม่")},
                            {"postal", QStringLiteral("50100")},
                            {"rentdate", QDate(2025, 3, 15)},
                            {"loandate", QDate(2025, 4, 1)},
                            {"principle", money("50000.00")},
                            {"unp_year", qint64(2)},
                            {"titleno", QStringLiteral("น.ส.3ก 4521")},
                            {"ltbone", QStringLiteral("สันผักหวาน")},
                            {"lamphur", QStringLiteral("หางดง")},
                            {"rai", money("7")},
                            {"ngan", money("2")},
                            {"wa", money("45.50")}};
  for (const auto& v : details)
    contract.setValue(QString::fromLatin1(v.first), v.second);
  contracts.update(contract);
  // A second contract, whose key sorts before the first: it prints first, on pages of its own.
  insert("loan_rec", {{"mindex", QStringLiteral("1234A000100000/2568")},
                      {"rentno", QStringLiteral("00000/2568")},
                      {"sex", QStringLiteral("นาง")},
                      {"firstname", QStringLiteral("บัวผัน")},
                      {"lastname", QStringLiteral("ทองดี")},
                      {"principle", money("1250.75")}});
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Pending);
  open();
  screen->show();
  clickList(0, 1);
  // The button is off while the screen rests, so a document has to be loaded first, even though
  // the print covers all contracts and this document names none.
  ASSERT_TRUE(on("cmdprin1"));
  press("cmdprin1");
  // One job per layout, not per contract: both contracts are in each of the four jobs.
  ASSERT_EQ(printer.jobs().size(), 4);

  // What each page of the document says of the contract 1234A000100001/2568.
  const QList<QStringList> expected{
      {QStringLiteral("00001/2568"), QStringLiteral("12346801/00007"),
       QStringLiteral("68/00011"), QStringLiteral("สำนักงานกองทุนจังหวัดเชียงใหม่"), QStringLiteral("15มีนาคม2568"),
       QStringLiteral("นายสมชาย"), QStringLiteral("ใจดี"), QStringLiteral("3100500123457"), QStringLiteral("ป่าแดด"),
       QStringLiteral("50100"), QStringLiteral("ผู้กู้"), QStringLiteral("นายประจักษ์ลงนาม"),
       QStringLiteral("คำสั่งที่12/2567"), QStringLiteral("10มกราคม2567"), QStringLiteral("ผู้ให้กู้")},
      {QStringLiteral("50,000.00"), QStringLiteral("ห้าหมื่นบาทถ้วน"), QStringLiteral("A0001"),
       QStringLiteral("โครงการปลูกลำไย"), QStringLiteral("3.00"), QStringLiteral("5.00"), QStringLiteral("1เมษายน2568"),
       QStringLiteral("น.ส.3ก4521"), QStringLiteral("สันผักหวาน"), QStringLiteral("หางดง"), QStringLiteral("45.50")},
      {QStringLiteral("50,000.00"), QStringLiteral("ห้าหมื่นบาทถ้วน"),
       QStringLiteral("1เมษายน2568"), QStringLiteral("ผู้รับเงิน"), QStringLiteral("นายสมชายใจดี")},
      {QStringLiteral("สัญญาทดสอบ"), QStringLiteral("ผู้กู้"), QStringLiteral("นายสมชายใจดี"),
       QStringLiteral("ผู้ให้กู้"), QStringLiteral("นายประจักษ์ลงนาม"), QStringLiteral("ผู้อำนวยการสำนักงาน"),
       QStringLiteral("ปฏิบัติราชการแทน"), QStringLiteral("เลขาธิการ"), QStringLiteral("พยาน")}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(printer.jobs()[i].layout.toStdString());
    EXPECT_EQ(printer.jobs()[i].layout, QStringLiteral("loan_rec_s%1").arg(i + 1));
    const QString text = printedText(i);
    // The third layout is the receipt for the loan money and has its own heading; the other three
    // begin with the contract's.
    EXPECT_TRUE(text.startsWith(plain(i == 2 ? QStringLiteral("หลักฐานการรับเงินกู้") : QStringLiteral("สัญญาขอกู้เงิน"))))
        << text.toStdString();
    // Splits the page text at the second contract's number. What stands before it is checked for
    // the first contract and what follows for the second, so that neither can pass on the other's
    // values. An expected part must therefore be printed after the number.
    const qsizetype second = text.indexOf(QStringLiteral("00001/2568"));
    ASSERT_GE(second, 0) << text.toStdString();
    // The contract that sorts first comes first, with its own name and amount.
    const qsizetype first = text.indexOf(QStringLiteral("00000/2568"));
    EXPECT_TRUE(first >= 0 && first < second) << text.toStdString();
    if (i == 0) {
      EXPECT_TRUE(text.left(second).contains(plain(QStringLiteral("นางบัวผัน"))));
    } else if (i == 1) {
      // The satang are spelled out too: 1250.75 reads one thousand two hundred and fifty baht,
      // seventy-five satang.
      EXPECT_TRUE(text.left(second).contains(plain(QStringLiteral("หนึ่งพันสองร้อยห้าสิบบาทเจ็ดสิบห้าสตางค์"))));
    }
    for (const QString& part : expected[i])
      EXPECT_TRUE(text.mid(second).contains(plain(part))) << part.toStdString() << "\n" << text.toStdString();
  }
}

// A first name the search cannot find stays in its box, selected, so that
// the name typed next replaces it: after a click on the search, and after
// the search pressed while the cursor stays in the box (its shortcut).
TEST_F(DocumentScreenTest, ANameNotFoundIsReplacedByTheNameTypedNext) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Approved);
  open();
  clerk::sitAt(screen.get());
  load(QStringLiteral("12346801/00001"));
  // Both rounds run on the same screen. The mouse click moves the cursor to the button, so the
  // screen has to bring it back to the name; click() leaves it in the box, where the name still
  // has to be selected.
  for (const bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "a click on the search" : "the search pressed from the box");
    QPushButton* find = screen->button(QStringLiteral("Mycommandbuttom11"));
    auto* first = qobject_cast<QLineEdit*>(box(1, "txtFirstname"));
    ASSERT_TRUE(first);
    clerk::type(first, QStringLiteral("สมหมาย"));
    prompter.script(Answer::Ok);
    // The prompter keeps its questions from round to round, so the count is noted here and only
    // the texts added after it are compared.
    const qsizetype asked = prompter.asked().size();
    if (byClick)
      clerk::click(find);
    else
      find->click();
    ASSERT_EQ(prompter.texts().mid(asked), QStringList{QStringLiteral("ค้นหาชื่อไม่พบ")});
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(first->selectedText(), QStringLiteral("สมหมาย"));
    // Plain keystrokes, which replace a selection but would be inserted beside an unselected name
    // and leave both names in the box.
    clerk::keys(first, QStringLiteral("สมชาย"));
    EXPECT_EQ(first->text(), QStringLiteral("สมชาย"));
  }
}

// An approval whose decision date cannot be read is refused at the save
// with the date's text selected, also when the save was pressed while the
// cursor stayed in the box (its shortcut): the date typed next replaces it
// and is stored.
TEST_F(DocumentScreenTest, ADecisionDateRefusedAtTheSaveIsReplacedByTheDateTypedNext) {
  storeDocument(QStringLiteral("12346801/00001"), QStringLiteral("68/00001"), documents::Pending);
  open();
  clerk::sitAt(screen.get());
  load(QStringLiteral("12346801/00001"));
  choose("3");
  auto* date = qobject_cast<QLineEdit*>(box(1, "txtyn_d"));
  ASSERT_TRUE(date);
  // There is no month 13, so the box holds text that is not a date. The save answers with the same
  // message as for an empty date.
  clerk::type(date, QStringLiteral("1/13/2568"));
  prompter.script(Answer::Ok);
  screen->button(QStringLiteral("cmdsaveedit"))->click();
  ASSERT_EQ(messages(), QStringLiteral("วันที่อนุมัติ ไม่ได้ป้อน กรุณาป้อน"));
  ASSERT_TRUE(date->hasFocus());
  EXPECT_EQ(date->selectedText(), QStringLiteral("1/13/2568"));
  // The day comes first: 01/02/2568 is 1 February 2025. Stored as that date, it shows that the new
  // text replaced the refused one and was not added to it.
  clerk::keys(date, QStringLiteral("01/02/2568"));
  clerk::click(screen->button(QStringLiteral("cmdsaveedit")));
  EXPECT_EQ(document(QStringLiteral("12346801/00001")).date(QStringLiteral("yn_d")), QDate(2025, 2, 1))
      << messages().toStdString();
}
