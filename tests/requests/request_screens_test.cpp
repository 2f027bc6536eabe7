/*
 * Drives the request screens through their own widgets and checks, step by step, what the boxes,
 * buttons and status line show, which messages came up and what the tables hold. The lookup in
 * controls and the list in fieldSets point at the screen opened last, so helpers such as click,
 * set and text act on that screen, and opening another one redirects them. The stage helpers
 * receive, complete, analyse and approve each build one screen, use it and destroy it; the request
 * passes between them through its stored row, so they have to run in that order. An answer to a
 * scripted question must be waiting before the click that raises it. Two tests put up real message
 * boxes instead and answer them from a modal watch.
 */
#include "requests_fixture.h"

#include "common/thai_calendar.h"
#include "contracts/pending_contract.h"
#include "contracts/screens/contract_list.h"
#include "contracts/screens/pending_contract_screen.h"
#include "requests/request_numbers.h"
#include "requests/screens/analysis_screen.h"
#include "requests/screens/approval_screen.h"
#include "requests/screens/details_screen.h"
#include "requests/screens/intake_screen.h"
#include "requests/transfer.h"
#include "support/clerk.h"
#include "support/modal_watch.h"
#include "ui/fields/field_behaviour.h"
#include "ui/dialog_stacking.h"
#include "ui/fields/option_group.h"
#include "ui/message_prompter.h"
#include "ui/report/qt_report_printer.h"
#include "ui/status_line.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QPushButton>
#include <QToolTip>
#include <QRadioButton>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using common::Answer;
using data::Record;
using data::Table;

namespace {

// The office the tests work in. It is written to the project's pj_pv_code and passed to
// recordPrefix, so the numbers worked out here have to agree with those the screens draw.
const QString Office = QStringLiteral("1234");
// The registered member's ID as it is stored, in bare digits; the ID box can show it with dashes,
// which a comparison has to strip first. Its beginning matters too: typing 31005 finds this member
// and not the 31004 ones, and it sorts ahead of the IDs beginning with 32.
const QString MemberId = QStringLiteral("3100500123457");

// Returns the text of a PDF by running pdftotext, where the final "-" sends the result to standard
// output instead of a file. The tool has to be on the path. If it cannot start, the text is empty:
// a check that looks for a word then fails, but a check that a word is absent passes.
QString pdfText(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The quick-add member windows on screen.
QList<QWidget*> memberWindows() {
  QList<QWidget*> found;
  // Qt lists each window without regard to its parent or to being shown, so a member window owned
  // by a screen is found here too. Visibility is what counts it as open, because a closed window
  // can stay in the list until it is deleted.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frm_loan_cus0") && w->isVisible())
      found << w;
  return found;
}

} // namespace

// Office 1234 with one project whose defaults classify a request fully,
// and member สมชาย ใจดี in the register; the request screens are driven as
// a clerk drives them, from the counter to the completed contract.
class RequestScreensTest : public RequestsTest {
public:
  // The base set-up comes first, because the printer is hung on its context and the rows go into
  // its database. From then on the jobs of the screens built on that context land in the recorder.
  void SetUp() override {
    RequestsTest::SetUp();
    context->printer = &printer;
    // Code 01 is the purpose the project names in pj_obj_code, so the two rows belong together.
    insert("loan_obj", {{"obj_code", QStringLiteral("01")}, {"obj_name", QStringLiteral("เพื่อประกอบเษตรกรรม")}});
    // A request takes these codes over when the project is chosen: a test finds typeplan 01 on a
    // request although no one typed it. Removing one of them can keep requests from getting past
    // the details stage, as the bare project 00260 shows further down.
    insert("projitms", {{"pj_pv_code", Office},        {"pj_code", QStringLiteral("00259")},
                        {"pj_name", QStringLiteral("โครงการทดสอบ")}, {"pj_plan", QStringLiteral("68")},
                        {"pj_code1", QStringLiteral("01")}, {"pj_name1", QStringLiteral("โครงการหลัก")},
                        {"pj_pt_code", QStringLiteral("01")}, {"pj_pl_code", QStringLiteral("02")},
                        {"pj_po_code", QStringLiteral("01")}, {"pj_obj_code", QStringLiteral("01")},
                        {"pj_cus_code", QStringLiteral("01")}});
    // Three of these columns make up the name stored on a request: sex directly followed by
    // firstname, then a space and lastname. The age is filled on purpose for these tests; the test
    // about a typed age inserts a member of its own with the age 0.
    insert("loan_cus", {{"rid", QStringLiteral("12346801/00001")}, {"farmer", MemberId},
                        {"sex", QStringLiteral("นาย")},          {"firstname", QStringLiteral("สมชาย")},
                        {"lastname", QStringLiteral("ใจดี")},     {"no", QStringLiteral("12")},
                        {"moo", QStringLiteral("3")},            {"tbone", QStringLiteral("ป่าแดด")},
                        {"aphur", QStringLiteral("เมือง")},       {"jwat", QStringLiteral("เชียงใหม่")},
                        {"postal", QStringLiteral("50100")},     {"age", money("45")},
                        {"f_nation", QStringLiteral("ไทย")}});
  }

  // Builds a screen on the shared context, points the helpers at it and shows it. Without sets
  // given, fieldSets holds the screen's main field set alone, so a caller that needs a second one
  // adds it after this call; adding it earlier would be lost. The helpers may be used only as long
  // as the returned screen lives.
  template <class Screen> std::unique_ptr<Screen> open(QList<ui::FieldSet*> sets = {}) {
    auto screen = std::make_unique<Screen>(*context);
    Screen* s = screen.get();
    // Captures the plain pointer, since the unique_ptr is about to move out to the caller. The
    // screen stays where it is on the heap, so the pointer and the address of its field set remain
    // good after the move.
    controls = [s](const QString& name) { return s->control(name); };
    fieldSets = sets.isEmpty() ? QList<ui::FieldSet*>{&s->fields()} : sets;
    s->show();
    return screen;
  }
  // Emits the list's clicked signal directly instead of sending a mouse event, so the row need not
  // be scrolled into view and the keyboard focus stays where it was.
  void clickRow(requests::RequestList* list, int row, int column = 1) { emit list->clicked(list->cell(row, column)); }
  // Presses an option button as the user does.
  void choose(const char* group, const char* code) {
    // The code is the value the group stores, not the position of the button. A failed ASSERT
    // returns from this helper alone; the calling test goes on and shows the consequence at a
    // later check.
    auto* options = qobject_cast<ui::OptionGroup*>(w(group));
    ASSERT_TRUE(options) << group;
    ASSERT_TRUE(options->button(QString::fromLatin1(code))) << group << " " << code;
    options->button(QString::fromLatin1(code))->click();
  }

  // Receives the member's request at the counter; the record number.
  QString receive() {
    // Goes through the intake box by box, because entering and leaving the boxes does part of the
    // work: leaving the ID box looks the member up, which setting its value alone does not do. The
    // screen is destroyed on return, so a caller has to open another before using the box helpers
    // again.
    auto intake = open<requests::IntakeScreen>();
    click("cmdAddnew");
    QApplication::processEvents();
    // The record number shows at Add, before its box is entered.
    const QString rid = text("txtRid");
    // This helper returns a value, and ASSERT works only in functions returning void; hence EXPECT
    // here, with the empty number handed on if it fails.
    EXPECT_FALSE(rid.isEmpty());
    // Entering the box must not draw another number over the one already on show.
    enter("txtRid");
    EXPECT_EQ(text("txtRid"), rid);
    enter("txtmdate");
    enter("txtFarmer");
    set("txtFarmer", MemberId);
    leave("txtFarmer");
    // Nothing is typed into this box, yet it has to be passed through: entering it draws the
    // request number, and without one the save is refused.
    enter("txtRef_id");
    leave("txtRef_id");
    click("cmdadd");
    // A save that goes through asks nothing, so an empty text here also means that no refusal came
    // up.
    EXPECT_EQ(messages(), QString());
    return rid;
  }
  // Takes the first listed request through the details and saves it with enough filled in for the
  // analysis. Two figures are left to the screen: the debts 1000.00 and 250.50 add up to 1250.50,
  // stored as debt, and 1000.00 times 12.50 gives the 12500.00 stored as y13.
  void complete() {
    auto details = open<requests::DetailsScreen>();
    // The finances page keeps its boxes in a second field set. Until that is listed, the helpers
    // that go through fieldSets know the main set alone.
    fieldSets << &details->financeFields();
    clickRow(details->list(), 0);
    set("cboprojcode", QStringLiteral("00259"));
    leave("cboprojcode");
    set("txtPrinciple", money("40000.00"));
    set("txtYear0", qint64(5));
    set("txtA01", money("40000.00"));
    set("txtDebt1", money("1000.00"));
    set("txtDebt2", money("250.50"));
    set("txtY11", money("1000.00"));
    set("txtY12", money("12.50"));
    // Moves on from the second factor before saving, as a clerk would, so that the save does not
    // come while that box is still being edited.
    leave("txtY12");
    click("cmdEdit");
  }
  // Answers the four questions the clerk decides here, all with code 1. Opt1 on the same screen
  // shows the borrowing type and takes no press, so it is left out. The save moves stu from 1 to
  // 2.
  void analyse() {
    auto analysis = open<requests::AnalysisScreen>();
    clickRow(analysis->list(), 0);
    for (const char* opt : {"Opt4", "Opt5", "Opt6", "Opt7"})
      choose(opt, "1");
    click("cmdEdit");
  }
  // Code 3 in Opt0 is stored as y_n 3 and marks the request approved; the same save sets stu to 3.
  // This screen saves with cmdSave, where the details and the analysis use cmdEdit.
  void approve() {
    auto approval = open<requests::ApprovalScreen>();
    clickRow(approval->list(), 0);
    choose("Opt0", "3");
    set("txtYn_d", QDate(2024, 11, 20));
    set("txtLoan1", money("40000.00"));
    set("txtRate1", money("3.00"));
    set("txtYear1", qint64(5));
    set("txtPay1", money("8000.00"));
    click("cmdSave");
  }

  // Collects the print jobs instead of printing them. It belongs to the test and not to a screen,
  // so jobs from several screens gather here in the order they were sent.
  support::RecordingReportPrinter printer;
};

// The request's columns tell how far it has come: y_n is 1 on receipt, stu is 1 after the details
// and 2 after the analysis, and both are 3 after the approval. The transfer then sets pstu to 1
// and adds a loan_sanya row, and the completion screen turns the pending contract into a finished
// one. A step that fails shows up in the checks of the steps after it, so read the first failure
// first.
TEST_F(RequestScreensTest, ARequestGoesFromTheCounterToACompletedContract) {
  const QString rid = receive();
  // No other request is stored yet, so the running part after the prefix for this office and day
  // starts at 00001.
  EXPECT_EQ(rid, requests::recordPrefix(Office, QDate::currentDate()) + QStringLiteral("00001"));
  Record q = request(rid);
  EXPECT_EQ(q.text(QStringLiteral("name")), QStringLiteral("นายสมชาย ใจดี"));
  EXPECT_EQ(q.text(QStringLiteral("farmer")), MemberId);
  EXPECT_EQ(q.text(QStringLiteral("item")), QStringLiteral("1"));
  EXPECT_EQ(q.date(QStringLiteral("mdate")), QDate::currentDate());
  EXPECT_TRUE(q.text(QStringLiteral("ref_id")).endsWith(QStringLiteral("/00001")));
  EXPECT_EQ(q.integer(QStringLiteral("y_n")), 1);

  complete();
  q = request(rid);
  EXPECT_EQ(q.integer(QStringLiteral("stu")), 1) << messages().toStdString();
  EXPECT_EQ(q.text(QStringLiteral("projcode")), QStringLiteral("00259"));
  EXPECT_EQ(q.text(QStringLiteral("typeplan")), QStringLiteral("01")) << "the project's defaults";
  EXPECT_EQ(q.decimal(QStringLiteral("principle")), baht("40000.00"));
  EXPECT_EQ(q.decimal(QStringLiteral("tamount")), baht("40000.00"));
  EXPECT_EQ(q.decimal(QStringLiteral("y13")), baht("12500.00"));
  const QList<Record> finances = Table(*db, QStringLiteral("loan_reqc")).select();
  ASSERT_EQ(finances.size(), 1);
  EXPECT_EQ(finances[0].decimal(QStringLiteral("debt")), baht("1250.50"));

  analyse();
  EXPECT_EQ(request(rid).integer(QStringLiteral("stu")), 2) << messages().toStdString();
  approve();
  q = request(rid);
  EXPECT_EQ(q.integer(QStringLiteral("y_n")), 3) << messages().toStdString();
  EXPECT_EQ(q.integer(QStringLiteral("stu")), 3);
  EXPECT_EQ(q.decimal(QStringLiteral("loan1")), baht("40000.00"));

  {
    // A fresh screen, so what it offers comes from the stored request; the screen that approve()
    // used is already gone.
    auto approval = open<requests::ApprovalScreen>();
    clickRow(approval->list(), 0);
    ASSERT_TRUE(enabled("cmdSanya")) << "an approved request is offered for the transfer when loaded";
    EXPECT_FALSE(enabled("cmdSave"));
    click("cmdSanya");
    EXPECT_EQ(messages(), QString());
    // The button goes off as soon as the transfer is done, so the screen does not offer a second
    // one for the same request.
    EXPECT_FALSE(enabled("cmdSanya"));
  }
  EXPECT_EQ(request(rid).text(QStringLiteral("pstu")), QStringLiteral("1"));
  ASSERT_EQ(Table(*db, QStringLiteral("loan_sanya")).count(), 1);

  auto completion = open<contracts::PendingContractScreen>();
  // The payment schedule has a field set of its own on this screen. Both sets are assigned
  // together here, which replaces the single one that open() listed.
  fieldSets = {&completion->fields(), &completion->scheduleFields()};
  ASSERT_EQ(completion->table().size(), 1) << "the pending contract is listed on the completion screen";
  // clickRow takes a RequestList, so the contract list's signal is emitted by hand, with the same
  // column.
  emit completion->list()->clicked(completion->list()->cell(0, 1));
  ASSERT_TRUE(completion->isPicked());
  EXPECT_EQ(value("txtPrinciple").value<common::Decimal>(), baht("40000.00"));
  set("txtRentdate", QDate(2024, 12, 1));
  set("txtLoandate", QDate(2024, 12, 15));
  // No value is set in these three boxes: entering them in turn is enough, and the first grid's
  // line is added with what they then hold.
  enter("txtItem1");
  enter("txtLoandate1");
  enter("txtPaid");
  click("cmdAddGrid1");
  // Two payments of 20000.00 make up the principal of 40000.00; they are the two loan_dus rows
  // counted after the save.
  for (const QDate& due : {QDate(2025, 12, 15), QDate(2026, 12, 15)}) {
    enter("txtItem");
    set("txtDuedate", due);
    enter("txtPayrec");
    set("txtPayrec", money("20000.00"));
    click("cmdAddgrid");
  }
  // The question raised by this save does not decide whether to store: it is answered No, and the
  // contract is still found afterwards with its date.
  prompter.script(Answer::No);
  click("cmdadd");
  const QList<Record> contracts = Table(*db, QStringLiteral("loan_rec")).select();
  ASSERT_EQ(contracts.size(), 1);
  EXPECT_EQ(contracts[0].date(QStringLiteral("rentdate")), QDate(2024, 12, 1)) << messages().toStdString();
  // Pending and finished contracts share loan_rec, and this condition tells them apart. One row in
  // total and none pending means the contract was finished without leaving a pending row beside
  // it.
  EXPECT_EQ(Table(*db, QStringLiteral("loan_rec")).count(contracts::PendingContracts, {Office}), 0);
  EXPECT_EQ(Table(*db, QStringLiteral("loan_dus")).count(), 2);

  // Calls the transfer directly, since the screen's button is off by now. The function has to
  // refuse by itself: it returns the reason in its result, and the loan_sanya count stays at one.
  const requests::TransferResult again = requests::transferRequest(
      *db, session, rid, request(rid).text(QStringLiteral("ref_id")), QDateTime::currentDateTime(), keepMine);
  ASSERT_TRUE(again.refusal);
  EXPECT_EQ(again.refusal->message, QStringLiteral("เลขที่บันทึกสัญญานี้มีแล้ว"));
  EXPECT_EQ(Table(*db, QStringLiteral("loan_sanya")).count(), 1);
}

// A completed request opened again with its stored finances row: shown as
// stored it holds no typed work, a debt typed over on the finances page
// alone is typed work, and Cancel drops it.
TEST_F(RequestScreensTest, TypingOnTheFinancesPageAloneIsUnsavedWork) {
  receive();
  complete();
  ASSERT_EQ(Table(*db, QStringLiteral("loan_reqc")).count(), 1) << messages().toStdString();
  QMainWindow window;
  // The main window takes ownership of its central widget, so the unique_ptr has to let go of the
  // screen or it would be deleted twice. The screen now lives as long as the window, which keeps
  // the box helpers working to the end of the test.
  auto* details = open<requests::DetailsScreen>().release();
  window.setCentralWidget(details);
  clerk::sitAt(&window);
  clickRow(details->list(), 0);
  ASSERT_EQ(details->loaded(), 0);
  EXPECT_FALSE(details->hasUnsavedWork()) << "the stored finances, untouched";
  // Turns to the finances page before typing, because a box on a page that is not shown cannot
  // receive the keyboard.
  details->pages()->setCurrentIndex(3);
  // Asks the finances set for the box itself, since this test does not add that set to fieldSets.
  auto* unpaid = qobject_cast<QLineEdit*>(details->financeFields().control(QStringLiteral("txtUnpaid2")));
  ASSERT_TRUE(unpaid);
  clerk::typeAndTab(unpaid, QStringLiteral("75"));
  EXPECT_TRUE(details->hasUnsavedWork());
  prompter.script(Answer::Yes);
  click("cmdCancel");
  EXPECT_FALSE(details->hasUnsavedWork()) << "Cancel dropped it";
}

TEST_F(RequestScreensTest, EachPrintHandsItsLayoutsTheLoadedRequestOnly) {
  // A second member's request that both screens can list. A print that ignored which request is
  // loaded would bring this one in, either as a second row or by its number in the finished text.
  storeRequest(QStringLiteral("12346802/00009"), QStringLiteral("68/00009"),
               {{"farmer", QStringLiteral("3100500999999")}, {"stu", qint64(1)}, {"qstu7", qint64(1)},
                {"name", QStringLiteral("นายอื่น ไม่ใช่")}});
  const QString rid = receive();
  const QString refId = request(rid).text(QStringLiteral("ref_id"));
  // Sets the stage in the table instead of going through the details and the analysis. This is
  // enough for the analysis screen to list the request and print it.
  Record q = request(rid);
  q.setValue(QStringLiteral("stu"), qint64(2));
  q.setValue(QStringLiteral("qstu7"), qint64(1));
  q.setValue(QStringLiteral("loan0"), money("40000.00"));
  Table(*db, QStringLiteral("loan_req")).update(q);

  {
    auto intake = open<requests::IntakeScreen>();
    // Takes the newly received request to be the last row; the check that follows stops the test
    // if the order is ever different, before the wrong request gets printed.
    const int row = intake->table().size() - 1;
    ASSERT_EQ(intake->table().row(row).text(QStringLiteral("rid")), rid);
    clickRow(intake->list(), row);
    for (const char* button : {"cmdPrint1", "cmdPrint", "cmdPrint2"})
      click(button);
  }
  {
    auto analysis = open<requests::AnalysisScreen>();
    clickRow(analysis->list(), 1);
    ASSERT_EQ(text("txtRef_id"), refId);
    for (const char* button : {"cmdprint", "cmdPrint2"})
      click(button);
  }
  // Five presses make nine jobs, so one button can send several layouts. Comparing whole lists
  // checks the order as well as the names, and a layout sent twice would fail too.
  QStringList layouts;
  for (const ui::ReportJob& job : printer.jobs())
    layouts << job.layout;
  EXPECT_EQ(layouts, (QStringList{QStringLiteral("loan_req_s1"), QStringLiteral("loan_req_s2"),
                                  QStringLiteral("loan_req_s3"), QStringLiteral("loan_req_anal0"),
                                  QStringLiteral("frm_loan_cus1"), QStringLiteral("loan_req1"),
                                  QStringLiteral("loan_req2"), QStringLiteral("loan_req3"),
                                  QStringLiteral("loan_req_anal1")}));

  QTemporaryDir dir;
  // The recorded jobs are now really printed, with the layouts taken from the source tree, which
  // LOAN_SOURCE_ROOT names at build time. The printer reports through the scripted prompter, so
  // messages() can explain a print that fails.
  ui::QtReportPrinter pdf(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
  // Each job is a copy, so turning it into a PDF job with its own file name leaves the recorder's
  // list as it was.
  for (ui::ReportJob job : printer.jobs()) {
    SCOPED_TRACE(job.layout.toStdString());
    ASSERT_EQ(job.rows.rows.size(), 1) << "the loaded request's member or request alone";
    EXPECT_EQ(job.rows.value(0, QStringLiteral("farmer")).toString(), MemberId);
    job.mode = ui::ReportJob::Mode::Pdf;
    job.pdfFile = dir.filePath(job.layout + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.print(job)) << messages().toStdString();
    const QString text = pdfText(job.pdfFile);
    // Layouts differ in what they print of the member, so either the first name or the ID will do.
    // This check also fails when no text could be read at all, which the check for the other
    // request's number would let pass.
    EXPECT_TRUE(text.contains(QStringLiteral("สมชาย")) || text.contains(MemberId)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("68/00009")));
    // The three loan_req_s layouts are exempt from carrying the request's number, and
    // frm_loan_cus1 falls out by its prefix. The remaining layouts have to show the request number
    // or the record number.
    if (job.layout.startsWith(QStringLiteral("loan_req")) && job.layout != QStringLiteral("loan_req_s1") &&
        job.layout != QStringLiteral("loan_req_s2") && job.layout != QStringLiteral("loan_req_s3")) {
      EXPECT_TRUE(text.contains(refId) || text.contains(rid)) << text.toStdString();
    }
  }
}

TEST_F(RequestScreensTest, TheMemberLookUpOpensTheQuickAddWindowForAnApplicantNotRegistered) {
  auto intake = open<requests::IntakeScreen>();
  const auto idIn = [](QWidget* window) {
    QString digits = window->findChild<QLineEdit*>(QStringLiteral("txtFarmer"))->text();
    // The ID box can show separators even when nothing has been typed, so just the digits are
    // compared; an untouched box then gives an empty text.
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return digits;
  };
  click("cmdAddnew");
  enter("txtFarmer");
  leave("txtFarmer");
  ASSERT_EQ(memberWindows().size(), 1) << "an empty ID opens the window without a question";
  EXPECT_TRUE(idIn(memberWindows().first()).isEmpty());
  EXPECT_EQ(messages(), QString());

  // Unlike the empty ID before, a full ID that no member has raises a question first, so its
  // answer has to be waiting before the box is left.
  prompter.script(Answer::Yes);
  set("txtFarmer", QStringLiteral("3999999999999"));
  leave("txtFarmer");
  EXPECT_EQ(messages(), QStringLiteral("ไม่มีประวัติในระบบ ต้องการจะเพิ่ม หรือไม่"));
  ASSERT_EQ(memberWindows().size(), 1) << "the open window is brought forward";
  EXPECT_EQ(idIn(memberWindows().first()), QStringLiteral("3999999999999")) << "its empty ID box takes the ID";
  EXPECT_TRUE(session.pfarmer.isEmpty()) << "released once the window is open";
  EXPECT_TRUE(text("txtFirstname").isEmpty()) << "the intake reads nothing back";

  prompter.script(Answer::Yes);
  set("txtFarmer", QStringLiteral("3888888888888"));
  leave("txtFarmer");
  ASSERT_EQ(memberWindows().size(), 1);
  EXPECT_EQ(idIn(memberWindows().first()), QStringLiteral("3999999999999")) << "an ID there is kept";
  // Whether the window took the ID or kept the one it had, the session must not go on holding it.
  EXPECT_TRUE(session.pfarmer.isEmpty());
  // memberWindows() looks through the whole application, so a window left open here could be
  // counted by a later test. It returns a list of its own, which closing the windows does not
  // disturb.
  for (QWidget* w : memberWindows())
    w->close();

  set("txtFarmer", QStringLiteral("31005"));
  leave("txtFarmer");
  // Five digits are enough because one registered member begins with them; leaving the box fills
  // in the rest without asking. The dashes it shows are removed before comparing with the stored
  // form.
  EXPECT_EQ(text("txtFarmer").remove(QLatin1Char('-')).trimmed(), MemberId) << "a partly typed ID is completed";
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
}

TEST_F(RequestScreensTest, ARefusedDetailsSaveKeepsWhatWasTypedAndTheRequestLoaded) {
  const QString rid = receive();
  auto details = open<requests::DetailsScreen>();
  fieldSets << &details->financeFields();
  clickRow(details->list(), 0);
  set("txtPrinciple", money("40000.00"));
  set("txtDebt1", money("999.99"));
  // No project was chosen, and that is what the save objects to; the amounts alone would not bring
  // this message up.
  prompter.script(Answer::Ok);
  click("cmdEdit");
  EXPECT_EQ(messages(), QStringLiteral("รหัสโครงการไม่ได้ป้อน กรุณาป้อนรหัส"));
  EXPECT_EQ(value("txtPrinciple").value<common::Decimal>(), baht("40000.00"));
  // txtDebt is not typed but added up from the single debts; with one of them filled in, it equals
  // that one.
  EXPECT_EQ(value("txtDebt").value<common::Decimal>(), baht("999.99"));
  EXPECT_TRUE(enabled("cmdEdit"));
  // Neither half of the save may have gone through: there is no finances row, and the request's
  // loan0 is still 0 although 40000.00 stands in the box.
  EXPECT_EQ(Table(*db, QStringLiteral("loan_reqc")).count(), 0);
  EXPECT_EQ(request(rid).decimal(QStringLiteral("loan0")), baht("0"));
}

// A details save that leaves the borrowing type, the purpose and the
// borrower type empty (a project without those defaults) stores what was
// typed, but the request is not yet for the analysis: the status line says
// which of them it waits for, not only that it was saved. With them all
// (the project's defaults) the save says it was saved and the analysis
// lists the request.
TEST_F(RequestScreensTest, ADetailsSaveWithoutTheCodesTheAnalysisNeedsSaysWhatTheRequestWaitsFor) {
  insert("projitms", {{"pj_pv_code", Office}, {"pj_code", QStringLiteral("00260")},
                      {"pj_name", QStringLiteral("โครงการไม่มีรหัส")}});
  // Both cases run in one database. The first request stays at Received and the second reaches
  // Detailed, which is why the analysis list at the end holds one row, the second request. Here
  // the stage codes are given by name; elsewhere the tests write them as plain numbers.
  const struct {
    const char* rid;
    const char* refId;
    const char* project;
    const char* said; // %1: the request number
    qint64 stage;
  } cases[] = {
      {"12346801/00011", "00011/68", "00260",
       "คำขอ เลขที่ %1 เก็บไว้แล้ว รอป้อน ประเภทกู้ยืม, วัตถุประสงค์การกู้ยืม, ประเภทผู้กู้ จึงจะไปที่หน้าจอผลวิเคราะห์คำขอกู้ยืม",
       requests::Received},
      {"12346801/00012", "00012/68", "00259", "บันทึกแล้ว เลขที่ %1", requests::Detailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    const QString rid = QString::fromLatin1(c.rid);
    storeRequest(rid, QString::fromLatin1(c.refId), {{"stu", qint64(requests::Received)}});
    QMainWindow window;
    auto* details = open<requests::DetailsScreen>().release();
    // open() has just reset fieldSets, so the finances set is added anew on each pass.
    fieldSets << &details->financeFields();
    window.setCentralWidget(details);
    clerk::sitAt(&window);
    // The row is looked up by record number because the request of the first pass can still be
    // listed in the second. It stays at -1 if the request is missing, and the check then stops the
    // test before a wrong row is clicked.
    int row = -1;
    for (int i = 0; i < details->table().size(); ++i)
      if (details->table().row(i).text(QStringLiteral("rid")) == rid)
        row = i;
    ASSERT_GE(row, 0);
    clickRow(details->list(), row);
    auto* project = qobject_cast<QComboBox*>(w("cboprojcode"));
    clerk::choose(project, QString::fromLatin1(c.project));
    clerk::tab(&window);
    ASSERT_EQ(text("cboprojcode"), QString::fromLatin1(c.project));
    clerk::type(w("txtPrinciple"), QStringLiteral("40000"));
    clerk::tab(&window);
    clerk::click(qobject_cast<QPushButton*>(w("cmdEdit")));
    EXPECT_EQ(messages(), QString());
    // The expected sentence is a plain char string with Thai in it, so it has to be read as UTF-8;
    // fromLatin1 does for the numbers, which are ASCII.
    EXPECT_EQ(ui::statusText(details), QString::fromUtf8(c.said).arg(QString::fromLatin1(c.refId)));
    EXPECT_EQ(request(rid).integer(QStringLiteral("stu")), c.stage);
    EXPECT_EQ(request(rid).decimal(QStringLiteral("loan0")), baht("40000.00"));
  }
  auto analysis = open<requests::AnalysisScreen>();
  ASSERT_EQ(analysis->table().size(), 1);
  EXPECT_EQ(analysis->table().row(0).text(QStringLiteral("rid")), QStringLiteral("12346801/00012"));
}

// The analysis and the approval empty the record number at their save: the
// status line still names the request they stored.
TEST_F(RequestScreensTest, TheAnalysisAndTheApprovalSaveSayTheRecordNumberTheyStored) {
  const QString rid = QStringLiteral("12346802/00007");
  storeRequest(rid, QStringLiteral("68/00007"),
               {{"stu", qint64(1)}, {"qstu1", qint64(1)}, {"qstu2", qint64(1)}, {"qstu3", qint64(1)},
                {"projcode", QStringLiteral("00259")}});
  QMainWindow window;
  window.show();
  {
    auto* analysis = open<requests::AnalysisScreen>().release();
    window.setCentralWidget(analysis);
    clickRow(analysis->list(), 0);
    for (const char* opt : {"Opt4", "Opt5", "Opt6", "Opt7"})
      choose(opt, "1");
    // Puts an old text on the status line first, so that the check after the save can be met only
    // by a message the save itself wrote.
    ui::tellStatus(analysis, QStringLiteral("ข้อความเก่า"));
    clerk::click(qobject_cast<QPushButton*>(w("cmdEdit")));
    EXPECT_EQ(messages(), QString());
    EXPECT_EQ(request(rid).integer(QStringLiteral("stu")), 2);
    EXPECT_EQ(ui::statusText(analysis), QStringLiteral("บันทึกแล้ว เลขที่ ") + rid);
  }
  auto* approval = open<requests::ApprovalScreen>().release();
  // The window disposes of the analysis screen when it is given the next one. open() has already
  // pointed the helpers at the approval screen, so nothing here reaches for the old one.
  window.setCentralWidget(approval);
  clickRow(approval->list(), 0);
  choose("Opt0", "3");
  ui::tellStatus(approval, QStringLiteral("ข้อความเก่า"));
  clerk::click(qobject_cast<QPushButton*>(w("cmdSave")));
  EXPECT_EQ(messages(), QString());
  EXPECT_EQ(request(rid).integer(QStringLiteral("y_n")), 3);
  EXPECT_EQ(ui::statusText(approval), QStringLiteral("บันทึกแล้ว เลขที่ ") + rid);
}

TEST_F(RequestScreensTest, TheSearchPicksARequestByItsNumberForPrinting) {
  storeRequest(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"), {{"y_n", qint64(3)}});
  storeRequest(QStringLiteral("12346802/00002"), QStringLiteral("68/00012"), {{"farmer", QStringLiteral("3100500999999")}});
  auto intake = open<requests::IntakeScreen>();
  EXPECT_FALSE(enabled("cmdPrint1"));
  enter("Edit1");
  ASSERT_TRUE(intake->searchList()->isVisible());
  auto* search = qobject_cast<QLineEdit*>(w("Edit1"));
  search->setText(QStringLiteral("68/0001"));
  // setText does not emit textEdited, which Qt keeps for typing by the user; without this line the
  // search would not react to the new text.
  emit search->textEdited(search->text());
  // The typed 68/0001 is the beginning of 68/00012, in row 1. It is not the beginning of 68/00001,
  // whose sixth and seventh characters are both 0, so row 0 is passed over.
  EXPECT_EQ(intake->searchList()->currentIndex().row(), 1);
  // Clicks row 0 while row 1 is highlighted: the request loaded has to be the one clicked, not the
  // one the search stands on.
  emit intake->searchList()->clicked(intake->searchList()->cell(0, 1));
  EXPECT_EQ(text("txtRef_id"), QStringLiteral("68/00001"));
  EXPECT_EQ(text("Opt0"), QStringLiteral("3"));
  EXPECT_FALSE(intake->searchList()->isVisible());
  // A stored request picked from the search can be printed, but it is not a new entry, so the save
  // stays off.
  EXPECT_FALSE(enabled("cmdadd"));
  ASSERT_TRUE(enabled("cmdPrint"));
  click("cmdPrint");
  ASSERT_EQ(printer.jobs().size(), 1);
  ASSERT_EQ(printer.jobs().first().rows.rows.size(), 1);
  EXPECT_EQ(printer.jobs().first().rows.value(0, QStringLiteral("ref_id")).toString(), QStringLiteral("68/00001"));
}

TEST_F(RequestScreensTest, ANumberAnotherClerkStoredFirstIsRefusedAndDrawnAgainWithTheEntryOpen) {
  auto intake = open<requests::IntakeScreen>();
  click("cmdAddnew");
  enter("txtRid");
  const QString rid = text("txtRid");
  enter("txtmdate");
  set("txtFarmer", MemberId);
  leave("txtFarmer");
  enter("txtRef_id");
  leave("txtRef_id");
  // Plays the other clerk: a request is stored under the very record number this entry already
  // shows, between drawing it and saving. Its request number is far from the one drawn here, so
  // the record number is what clashes.
  storeRequest(rid, QStringLiteral("99/99999"));
  prompter.script(Answer::Ok);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked().first().text, QStringLiteral("รหัสบันทึกนี้มีแล้ว"));
  EXPECT_EQ(prompter.asked().first().title, QStringLiteral("รายการตรวจสอบ"));
  EXPECT_TRUE(intake->entering());
  EXPECT_EQ(text("txtRid"), requests::recordPrefix(Office, QDate::currentDate()) + QStringLiteral("00002"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย")) << "what was typed stays";
  // The same entry is saved again without retyping. No answer is scripted, as the new number
  // should go through without a question; the two rows counted are the other clerk's and this one.
  click("cmdadd");
  EXPECT_EQ(Table(*db, QStringLiteral("loan_req")).count(), 2);
  EXPECT_FALSE(intake->entering());
}

TEST_F(RequestScreensTest, TheAnalysisRefusesAFailResultAndTheDetailsAskAboutAnotherClerksChange) {
  // projcode is filled in because the details save later in this test would otherwise stop at the
  // missing project and never get to the question about the other change.
  storeRequest(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"),
               {{"stu", qint64(1)}, {"qstu1", qint64(1)}, {"qstu2", qint64(1)}, {"qstu3", qint64(1)},
                {"projcode", QStringLiteral("00259")}});
  {
    auto analysis = open<requests::AnalysisScreen>();
    clickRow(analysis->list(), 0);
    // The message comes at the press on the option and not at the save, so the answer is set up
    // before choose().
    prompter.script(Answer::Ok);
    choose("Opt7", "2");
    EXPECT_EQ(messages(), QStringLiteral("การเพิ่มคำขอกู้ ไม่ควรไม่อนุมัติ  ควรรออนุมัติ"));
    EXPECT_TRUE(text("Opt7").isEmpty()) << "no fail result can be recorded";
  }
  auto details = open<requests::DetailsScreen>();
  fieldSets << &details->financeFields();
  clickRow(details->list(), 0);
  set("txtD_name", QStringLiteral("ธกส."));
  // Plays another clerk: the row is changed in the table while the details screen still holds it
  // as it was read. The save notices the difference and asks. Yes stores this clerk's text over
  // the other one; the prompter's list also holds the analysis message, hence last().
  Record other = request(QStringLiteral("12346802/00001"));
  other.setValue(QStringLiteral("d_name"), QStringLiteral("สหกรณ์"));
  Table(*db, QStringLiteral("loan_req")).update(other);
  prompter.script(Answer::Yes);
  click("cmdEdit");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("คุณต้องการเปลี่ยนข้อมูลหรือไม่"));
  EXPECT_EQ(request(QStringLiteral("12346802/00001")).text(QStringLiteral("d_name")), QStringLiteral("ธกส."));
}

TEST_F(RequestScreensTest, TheMemberListFollowsTheTypedIdAndAClickTakesTheMember) {
  // Stored after the fixture's member but with a lower ID, so finding it in the first row shows
  // that the list goes by ID and not by the order of storing.
  insert("loan_cus", {{"farmer", QStringLiteral("3100400000001")}, {"firstname", QStringLiteral("สมหญิง")}});
  auto intake = open<requests::IntakeScreen>();
  click("cmdAddnew");
  enter("txtFarmer");
  QTableWidget* members = intake->memberList();
  ASSERT_TRUE(members->isVisible());
  ASSERT_EQ(members->rowCount(), 2);
  EXPECT_EQ(members->item(0, 0)->text(), QStringLiteral("3100400000001")) << "in ID order";
  auto* id = qobject_cast<QLineEdit*>(w("txtFarmer"));
  id->setText(QStringLiteral("31005"));
  emit id->textEdited(id->text());
  ASSERT_EQ(members->rowCount(), 1) << "only the members beginning with the typed digits";
  EXPECT_EQ(members->currentRow(), 0);
  emit members->cellClicked(0, 0);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  id->setText(QStringLiteral("319"));
  emit id->textEdited(id->text());
  EXPECT_EQ(members->rowCount(), 0) << "no member begins so";
  enter("txtAge");
  EXPECT_FALSE(members->isVisible());
}

// An office's whole register is never read into the list: it holds a
// window of members, and the next one when it is scrolled to its end.
TEST_F(RequestScreensTest, TheMemberListReadsAWindowOfMembersAndTheNextAtItsEnd) {
  // The ID is 32 followed by the counter padded to eleven digits, so 0 gives 3200000000000 and the
  // order as text is the order of counting. With the fixture's member in front there are
  // WindowRows + 11 members, more than one window holds.
  for (int i = 0; i < data::WindowRows + 10; ++i)
    insert("loan_cus", {{"rid", QStringLiteral("M%1").arg(i)}, {"farmer", QStringLiteral("32%1").arg(i, 11, 10, QLatin1Char('0'))}});
  auto intake = open<requests::IntakeScreen>();
  click("cmdAddnew");
  enter("txtFarmer");
  QTableWidget* members = intake->memberList();
  ASSERT_EQ(members->rowCount(), data::WindowRows);
  EXPECT_EQ(members->item(0, 0)->text(), QStringLiteral("3100500123457"));
  EXPECT_EQ(members->item(1, 0)->text(), QStringLiteral("3200000000000"));
  // Reaching the end of the scroll bar makes the list read on. The new rows are added below those
  // already there: the last index, WindowRows + 10, holds counter WindowRows + 9, because the
  // fixture's member takes row 0.
  members->verticalScrollBar()->setValue(members->verticalScrollBar()->maximum());
  ASSERT_EQ(members->rowCount(), data::WindowRows + 11);
  EXPECT_EQ(members->item(data::WindowRows + 10, 0)->text(),
            QStringLiteral("32%1").arg(data::WindowRows + 9, 11, 10, QLatin1Char('0')));
}

// The guarantor chooser holds no member list: it offers the members whose
// ID (or first name) begins with what the clerk typed.
TEST_F(RequestScreensTest, AGuarantorIsChosenAmongTheMembersBeginningWithWhatWasTyped) {
  // Both members' IDs begin with 3100, and their first names share two characters. The fifth
  // digit, or the third character of the name, is what tells them apart in the searches below.
  insert("loan_cus", {{"farmer", QStringLiteral("3100400000001")}, {"sex", QStringLiteral("นาง")},
                      {"firstname", QStringLiteral("สมหญิง")}, {"lastname", QStringLiteral("รักดี")}});
  receive();
  auto details = open<requests::DetailsScreen>();
  clickRow(details->list(), 0);
  auto* chooser = qobject_cast<QComboBox*>(w("cboCard_id1"));
  ASSERT_TRUE(chooser);
  EXPECT_EQ(chooser->count(), 1) << "nothing read before anything is typed";
  chooser->setFocus();
  QTest::keyClicks(chooser->lineEdit(), QStringLiteral("31004"));
  ASSERT_EQ(chooser->count(), 2);
  // Entry 0 is the blank one that was there before typing, so the members found begin at index 1.
  EXPECT_EQ(chooser->itemData(1).toString(), QStringLiteral("3100400000001"));
  QTest::keyClicks(chooser->lineEdit(), QStringLiteral("9"));
  EXPECT_EQ(chooser->count(), 1) << "no member begins so";
  EXPECT_EQ(QToolTip::text(), ui::EmptyChoices) << "and the chooser says so";
  // Takes the 9 back and types on to 310040000, which the member's ID begins with again: an empty
  // result must not stop the chooser from searching further.
  QTest::keyClick(chooser->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(chooser->lineEdit(), QStringLiteral("0000"));
  ASSERT_EQ(chooser->count(), 2);
  QAbstractItemView* offered = chooser->completer()->popup();
  ASSERT_TRUE(offered->isVisible());
  // While the list of offers is open it has the keyboard, so Down and Return are sent to it and
  // not to the line edit.
  QTest::keyClick(offered, Qt::Key_Down);
  QTest::keyClick(offered, Qt::Key_Return);
  EXPECT_EQ(text("txtCard_id1"), QStringLiteral("3100400000001"));
  // The guarantor's title and first name go into this box as one text; the last name has its own.
  EXPECT_EQ(text("txtFirstname1"), QStringLiteral("นางสมหญิง"));
  EXPECT_EQ(text("txtLastname1"), QStringLiteral("รักดี"));
  clerk::keys(qobject_cast<QComboBox*>(w("cboCard_id2"))->lineEdit(), QStringLiteral("สมช"));
  EXPECT_EQ(qobject_cast<QComboBox*>(w("cboCard_id2"))->itemData(1).toString(), MemberId) << "by first name";
}

// Page two's sub-district picker reads the list when the clerk enters it,
// not when the screen is built; a code typed into it picks the sub-district,
// whose names fill the land's place.
TEST_F(RequestScreensTest, TheLandsSubDistrictIsPickedFromAListReadOnEntering) {
  insert("tumbones", {{"tb_code", QStringLiteral("990102")}, {"tb_name", QStringLiteral("หนองทดลอง")},
                      {"tb_amphur", QStringLiteral("เมืองทดลอง")}, {"tb_pv_name", QStringLiteral("ทดลอง")}});
  receive();
  auto details = open<requests::DetailsScreen>();
  clerk::sitAt(details.get());
  clickRow(details->list(), 0);
  auto* picker = qobject_cast<QComboBox*>(w("cbotbone"));
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->count(), 1) << "nothing read before the clerk enters it";
  EXPECT_TRUE(picker->itemText(0).isEmpty()) << "no empty note before it is read";
  clerk::choose(picker, QStringLiteral("990102"));
  EXPECT_GT(picker->count(), 1);
  EXPECT_EQ(picker->currentData().toString(), QStringLiteral("990102"));
  // The picked row fills three boxes: tb_name, tb_amphur and tb_pv_name go to txtLtbone,
  // txtLamphur and txtLjwat.
  EXPECT_EQ(text("txtLtbone"), QStringLiteral("หนองทดลอง"));
  EXPECT_EQ(text("txtLamphur"), QStringLiteral("เมืองทดลอง"));
  EXPECT_EQ(text("txtLjwat"), QStringLiteral("ทดลอง"));
  clerk::tab(details.get());
  EXPECT_FALSE(picker->hasFocus());
  EXPECT_EQ(picker->currentData().toString(), QStringLiteral("990102")) << "the pick stays after leaving";
}

TEST_F(RequestScreensTest, AfterANewRequestIsSavedTheIntakeProposesTheNextNumberAndCancelThenAddStartsIt) {
  const QString prefix = requests::recordPrefix(Office, QDate::currentDate());
  auto intake = open<requests::IntakeScreen>();
  click("cmdAddnew");
  enter("txtRid");
  enter("txtmdate");
  set("txtFarmer", MemberId);
  leave("txtFarmer");
  enter("txtRef_id");
  leave("txtRef_id");
  click("cmdadd");
  ASSERT_EQ(messages(), QString());
  ASSERT_EQ(Table(*db, QStringLiteral("loan_req")).count(), 1);

  EXPECT_EQ(text("txtRid"), prefix + QStringLiteral("00002")) << "the next record number stands proposed";
  EXPECT_FALSE(ui::isFieldReadOnly(w("txtRid")));
  EXPECT_TRUE(text("txtFarmer").isEmpty());
  EXPECT_TRUE(text("txtFirstname").isEmpty());
  // The next number is on show although no entry is open, so Save and Cancel are off, and so is
  // Add. The way on is to leave the number box, which turns Cancel on, and to cancel, which
  // empties the box and turns Add on again.
  EXPECT_FALSE(intake->entering());
  EXPECT_FALSE(enabled("cmdadd"));
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_FALSE(enabled("cmdAddnew"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_TRUE(enabled("cmdPrint1"));

  leave("txtRid");
  ASSERT_TRUE(enabled("cmdCancel")) << "leaving the record-number box offers Cancel";
  prompter.script(Answer::Yes);
  click("cmdCancel");
  EXPECT_TRUE(enabled("cmdAddnew"));
  EXPECT_TRUE(text("txtRid").isEmpty());
  click("cmdAddnew");
  EXPECT_TRUE(intake->entering());
  enter("txtRid");
  // The cancelled proposal used up no number: nothing was stored under 00002, so Add draws it
  // again.
  EXPECT_EQ(text("txtRid"), prefix + QStringLiteral("00002"));
}

// The clerk at the counter: Add, Tab past the empty ID box, which opens the
// quick-add member window above the screens. A registered ID typed there is
// refused; back in the intake, a request number typed over the proposed one,
// then Cancel. Each real message box stands above the member window, over
// the window the clerk works in, and Escape on the cancel question answers
// No: the entry goes on with what was typed, and its save stores it.
TEST_F(RequestScreensTest, QuestionsStandAboveTheMemberWindowAndEscapeOnTheCancelQuestionKeepsTheEntry) {
  const ui::DialogStacking stacking;
  ui::MessagePrompter boxes;
  // A context of its own with the same database and session but with real message boxes, so
  // scripted answers do not apply here. It is declared before the screen and therefore outlives
  // it.
  ui::ScreenContext desk{*db, session, boxes, &printer, nullptr, nullptr, installation.root(), nullptr};
  // open() builds on the shared context, so the screen is made by hand here, and the helpers are
  // pointed at it by hand as well.
  auto intake = std::make_unique<requests::IntakeScreen>(desk);
  // The member window opens as a window of the screen, as of the main window in the program.
  desk.window = intake.get();
  controls = [s = intake.get()](const QString& name) { return s->control(name); };
  fieldSets = {&intake->fields()};
  boxes.setParent(intake.get());

  // What is noted about a box while it is up. The on-top flag is read twice, because the widget's
  // flags and those of the window made for it on the platform are separate and could differ; over
  // is the window the box is attached to.
  struct Asked {
    QString text;
    bool widgetOnTop, windowOnTop;
    QWindow* over;
  };
  QList<Asked> asked;
  // A real box runs its own event loop inside the click that raised it, so the test cannot go on
  // and answer it afterwards. The watch is called with the modal widget instead, notes what it
  // needs and presses Escape; a modal that is not a message box is left alone.
  const support::ModalWatch answering([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box)
      return;
    asked << Asked{box->text(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                   box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint),
                   box->windowHandle()->transientParent()};
    QTest::keyClick(box, Qt::Key_Escape);
  });

  clerk::sitAt(intake.get());
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdAddnew")));
  ASSERT_TRUE(clerk::tabTo(intake.get(), w("txtFarmer")));
  clerk::tab(intake.get());
  // The pointer turns null if the window gets deleted, so the visibility checks that follow can
  // tell a missing window from an open one.
  QPointer<QWidget> member = intake->findChild<QWidget*>(QStringLiteral("frm_loan_cus0"));
  ASSERT_TRUE(member && member->isVisible()) << "the empty ID opens the member window";
  ASSERT_TRUE(member->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  clerk::sitAt(member);
  clerk::typeAndTab(member->findChild<QLineEdit*>(QStringLiteral("txtFarmer")), MemberId);
  clerk::sitAt(intake.get());
  clerk::type(qobject_cast<QLineEdit*>(w("txtRef_id")), QStringLiteral("68/00077"));
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdCancel")));
  // The messages in the order they come up, with the window each must be attached to: the refused
  // ID was typed in the member window, the cancel button pressed in the intake.
  const struct {
    QString text;
    QWidget* over;
  } expected[] = {{QStringLiteral("เลขบัตรประชาชนนี้มีแล้ว เพิ่มไม่ได้ กรุณาตรวจสอบ"), member},
                  {QStringLiteral("คุณต้องการจะยกเลิกรายการนี้หรือไม่"), intake.get()}};
  ASSERT_EQ(asked.size(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].text.toStdString());
    EXPECT_EQ(asked[i].text, expected[i].text);
    EXPECT_TRUE(asked[i].widgetOnTop && asked[i].windowOnTop) << "above the member window";
    EXPECT_EQ(asked[i].over, expected[i].over->windowHandle()) << "over the window the clerk works in";
  }
  EXPECT_TRUE(member->isVisible() && member->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

  EXPECT_TRUE(intake->entering()) << "Escape answered No";
  EXPECT_TRUE(enabled("cmdadd"));
  EXPECT_TRUE(enabled("cmdCancel"));
  EXPECT_FALSE(enabled("cmdAddnew"));
  EXPECT_EQ(text("txtRef_id"), QStringLiteral("68/00077"));
  const QString rid = text("txtRid");
  EXPECT_FALSE(rid.isEmpty());

  clerk::sitAt(intake.get());
  clerk::typeAndTab(qobject_cast<QLineEdit*>(w("txtFarmer")), MemberId);
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdadd")));
  // Still two: filling in the ID and saving raised nothing further.
  EXPECT_EQ(asked.size(), 2) << asked.last().text.toStdString();
  // Looks the row up by the record number shown after the question, so it proves that the same
  // entry was saved and not one begun again.
  const auto stored = Table(*db, QStringLiteral("loan_req")).first(QStringLiteral("rid = ?"), {rid});
  ASSERT_TRUE(stored) << "the entry kept through the question is saved";
  EXPECT_EQ(stored->text(QStringLiteral("ref_id")), QStringLiteral("68/00077"));
  EXPECT_EQ(stored->text(QStringLiteral("farmer")), MemberId);
}

namespace {

// Where a frame's close box is: pointed at first, as the mouse does before
// it presses, for the frame to know the press falls on it.
QPoint pointAtCloseBox(QMdiSubWindow* frame) {
  // Asks the style where it draws the close button, which needs the title bar described as the
  // frame itself would describe it. The flags and the state are copied because they decide which
  // buttons the bar has and where they sit.
  QStyleOptionTitleBar o;
  o.initFrom(frame);
  o.titleBarFlags = frame->windowFlags();
  o.titleBarState = frame->windowState();
  o.subControls = QStyle::SC_All;
  const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
  const int height = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &o, frame);
  // The bar lies inside the frame's border: a frame 1300 wide with a border of 4 and a title
  // height of 30 gives a bar at 4,4 that is 1292 wide and 26 high.
  o.rect = QRect(border, border, frame->width() - 2 * border, height - border);
  const QPoint at =
      frame->style()->subControlRect(QStyle::CC_TitleBar, &o, QStyle::SC_TitleBarCloseButton, frame).center();
  QTest::mouseMove(frame, at);
  QApplication::processEvents();
  return at;
}

} // namespace

// The intake in the program's screen area: Add, the date, Tab, a request
// number, Tab past the empty ID box, which opens the member window; Save
// refuses the empty ID and puts the cursor back into it. The clerk then
// closes the screen by its frame's close box: the exit question comes above
// the one member window, and no second one opens. No keeps the screen; Tab
// out of the empty ID box again brings the open member window forward.
TEST_F(RequestScreensTest, ClosingByTheFrameFromTheEmptyIdBoxAsksAboveTheOneMemberWindow) {
  const ui::DialogStacking stacking;
  ui::MessagePrompter boxes;
  ui::ScreenContext desk{*db, session, boxes, &printer, nullptr, nullptr, installation.root(), nullptr};
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  main.resize(1400, 900);
  desk.window = &main;
  boxes.setParent(&main);
  // The frame in the screen area takes the screen over, so there is no unique_ptr here. The
  // QPointer turns null if closing the frame destroys the screen, which is what the later check on
  // it looks for.
  QPointer<requests::IntakeScreen> intake = new requests::IntakeScreen(desk);
  QMdiSubWindow* frame = area->addSubWindow(intake);
  // Kept smaller than the main window, so that the close box at the frame's right end can be
  // reached by the mouse.
  frame->resize(1300, 850);
  controls = [s = intake.data()](const QString& name) { return s->control(name); };
  fieldSets = {&intake->fields()};

  struct Asked {
    QString text;
    bool onTop;
    qsizetype windowsOpen;
  };
  QList<Asked> asked;
  const support::ModalWatch answering([&](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      // The member windows are counted while the question is still up, since a second one could be
      // opened by the very focus change that showing the question causes.
      asked << Asked{box->text(), box->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint),
                     memberWindows().size()};
      QTest::keyClick(box, Qt::Key_Escape);
    }
  });

  main.show();
  clerk::sitAt(intake);
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdAddnew")));
  ASSERT_TRUE(clerk::tabTo(intake, w("txtmdate")));
  // typeHere sends the keys to wherever the cursor is, so this line relies on the tab stop reached
  // just before.
  clerk::typeHere(intake, common::typedDate(QDate::currentDate()));
  clerk::tab(intake);
  ASSERT_EQ(QApplication::focusWidget(), w("txtRef_id"));
  clerk::typeHere(intake, QStringLiteral("68/00077"));
  ASSERT_TRUE(clerk::tabTo(intake, w("txtFarmer")));
  clerk::tab(intake);
  ASSERT_EQ(memberWindows().size(), 1) << "the empty ID opens the member window";
  QPointer<QWidget> member = memberWindows().first();

  clerk::sitAt(intake);
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdadd")));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].text, QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย"));
  clerk::sitAt(intake);
  ASSERT_EQ(QApplication::focusWidget(), w("txtFarmer")) << "the refusal puts the cursor into the empty ID box";

  const QPoint closeBox = pointAtCloseBox(frame);
  // The cursor stands in the empty ID box, and leaving that box opens the member window. Closing
  // takes the focus away from it, so this is the moment at which a second window could appear.
  QTest::mouseClick(frame, Qt::LeftButton, Qt::NoModifier, closeBox);
  QApplication::processEvents();
  ASSERT_EQ(asked.size(), 2) << asked.last().text.toStdString();
  EXPECT_EQ(asked[1].text, QStringLiteral("คุณต้องการออกจากการแก้ไขหรือ ?"));
  EXPECT_TRUE(asked[1].onTop) << "above the member window";
  EXPECT_EQ(asked[1].windowsOpen, 1) << "no second member window while it is asked";
  ASSERT_TRUE(intake && intake->isVisible()) << "Escape answered No";
  EXPECT_EQ(memberWindows(), QList<QWidget*>{member.data()});

  clerk::sitAt(intake);
  w("txtFarmer")->setFocus(Qt::OtherFocusReason);
  clerk::tab(intake);
  EXPECT_EQ(memberWindows(), QList<QWidget*>{member.data()}) << "the open one brought forward";
  // Activation is up to the window system and can take a while. The wait ends as soon as the
  // window is active and gives up after 20 seconds.
  EXPECT_TRUE(QTest::qWaitForWindowActive(member, 20000)) << "and given the keyboard";
  EXPECT_EQ(asked.size(), 2);
  for (QWidget* w : memberWindows())
    w->close();
}

// The clerk goes from the date straight to the ID with the mouse, never
// entering the request-number box: the save names that box and puts the
// cursor there, where the number is made; the next save stores it with the
// item and form number that leaving the box gives.
TEST_F(RequestScreensTest, ARequestSavedWithoutEnteringItsNumberBoxIsRefusedNamingItAndThenCarriesItsNumber) {
  auto intake = open<requests::IntakeScreen>();
  clerk::sitAt(intake.get());
  const auto save = [this] { clerk::click(qobject_cast<QPushButton*>(w("cmdadd"))); };
  clerk::click(qobject_cast<QPushButton*>(w("cmdAddnew")));
  QApplication::processEvents();
  ASSERT_FALSE(text("txtRid").isEmpty());
  ASSERT_EQ(QApplication::focusWidget(), w("txtRid"));
  clerk::tab(intake.get());
  ASSERT_EQ(QApplication::focusWidget(), w("txtmdate"));
  clerk::type(w("txtFarmer"), MemberId);
  clerk::tab(intake.get());
  ASSERT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  ASSERT_TRUE(text("txtRef_id").isEmpty());
  // Worked out before the save. Nothing is stored in between, so the number the box makes when the
  // cursor is put into it has to be this one.
  const QString number = requests::nextRequestNumber(*db, Office, QDate::currentDate());

  prompter.script(Answer::Ok);
  save();
  EXPECT_EQ(messages(), QStringLiteral("เลขที่คำขอกู้ไม่ได้ป้อน กรุณาป้อน"));
  EXPECT_EQ(Table(*db, QStringLiteral("loan_req")).count(), 0);
  EXPECT_EQ(QApplication::focusWidget(), w("txtRef_id"));
  EXPECT_EQ(text("txtRef_id"), number);
  EXPECT_EQ(qobject_cast<QLineEdit*>(w("txtRef_id"))->selectedText(), number) << "ready for a number typed over it";
  EXPECT_TRUE(intake->entering()) << "the entry stays open for the number";

  // Leaving the box gives the request its item and form number, so the clerk tabs out of it before
  // saving again.
  clerk::tab(intake.get());
  save();
  // The messages add up over the test, so the same single text as before means the second save
  // said nothing.
  EXPECT_EQ(messages(), QStringLiteral("เลขที่คำขอกู้ไม่ได้ป้อน กรุณาป้อน")) << "no further message";
  const QList<Record> stored = Table(*db, QStringLiteral("loan_req")).select();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].text(QStringLiteral("ref_id")), number);
  EXPECT_EQ(stored[0].text(QStringLiteral("item")), QStringLiteral("1"));
  EXPECT_EQ(stored[0].text(QStringLiteral("cmonth")),
            requests::requestForm(QStringLiteral("1"), QDate::currentDate()));
  EXPECT_EQ(stored[0].text(QStringLiteral("farmer")), MemberId);
}

// A member registered with the age 0, whose age the clerk types. The save
// names the request-number box the clerk passed by; the message gives the
// keyboard back only once it has gone, as the window system does, and the
// box the cursor is put back into shows the number entering it makes. Tab
// from there passes the ID box again: the same member found once more
// keeps the age typed since, and the next save stores it.
TEST_F(RequestScreensTest, TheRequestNumberIsMadeAsTheRefusalPutsTheCursorBackAndTheTypedAgeOutlivesTheMemberFoundAgain) {
  // The fixture's member has an age on record; this test needs one whose age box stays open for
  // typing.
  const QString ageless = QStringLiteral("3100500999991");
  insert("loan_cus", {{"rid", QStringLiteral("12346801/00002")}, {"farmer", ageless}, {"sex", QStringLiteral("นาง")},
                      {"firstname", QStringLiteral("สมศรี")}, {"lastname", QStringLiteral("มีสุข")},
                      {"postal", QStringLiteral("50100")}, {"age", money("0")}, {"f_nation", QStringLiteral("ไทย")}});
  prompter.handKeyboardBackLater();
  auto intake = open<requests::IntakeScreen>();
  clerk::sitAt(intake.get());
  // The keyboard comes back only after the click has returned, and by then the refusal has already
  // chosen the box for the cursor. The number has to be made in this order as well.
  const auto save = [this] {
    clerk::click(qobject_cast<QPushButton*>(w("cmdadd")));
    prompter.giveKeyboardBack();
  };
  clerk::click(qobject_cast<QPushButton*>(w("cmdAddnew")));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), w("txtRid"));
  clerk::tab(intake.get());
  clerk::type(w("txtFarmer"), ageless);
  clerk::tab(intake.get());
  ASSERT_EQ(text("txtFirstname"), QStringLiteral("สมศรี"));
  ASSERT_FALSE(ui::isFieldReadOnly(w("txtAge"))) << "a member without an age takes one typed";
  clerk::type(w("txtAge"), QStringLiteral("45"));
  clerk::tab(intake.get());
  const QString number = requests::nextRequestNumber(*db, Office, QDate::currentDate());

  prompter.script(Answer::Ok);
  save();
  EXPECT_EQ(messages(), QStringLiteral("เลขที่คำขอกู้ไม่ได้ป้อน กรุณาป้อน"));
  ASSERT_EQ(QApplication::focusWidget(), w("txtRef_id"));
  EXPECT_EQ(text("txtRef_id"), number);
  EXPECT_EQ(qobject_cast<QLineEdit*>(w("txtRef_id"))->selectedText(), number);

  clerk::tab(intake.get());
  ASSERT_EQ(QApplication::focusWidget(), w("txtFarmer"));
  // Leaving the ID box finds the member once more, with the registered age of 0; writing that into
  // the box would wipe out the 45 typed since.
  clerk::tab(intake.get());
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมศรี"));
  EXPECT_EQ(value("txtAge").value<common::Decimal>(), baht("45"));
  save();
  EXPECT_EQ(prompter.texts().size(), 1) << messages().toStdString();
  const QList<Record> stored = Table(*db, QStringLiteral("loan_req")).select();
  ASSERT_EQ(stored.size(), 1);
  EXPECT_EQ(stored[0].text(QStringLiteral("ref_id")), number);
  EXPECT_EQ(stored[0].text(QStringLiteral("farmer")), ageless);
  EXPECT_EQ(stored[0].decimal(QStringLiteral("age")), baht("45"));
}

// The clerk goes back over the details' loan history row with Shift+Tab
// and on over it with Tab: the row is one stop either way, entered at its
// chosen button (the first, "ไม่เคยกู้", while none is chosen).
TEST_F(RequestScreensTest, ShiftTabAndTabPassOverTheLoanHistoryRowOfTheDetails) {
  receive();
  auto details = open<requests::DetailsScreen>();
  clerk::sitAt(details.get());
  clickRow(details->list(), 0);
  auto* history = qobject_cast<ui::OptionGroup*>(w("opt1"));
  ASSERT_TRUE(history);
  QWidget* never = history->button(QStringLiteral("1"));
  QWidget* before = w("cboObj");
  QWidget* after = w("txtRentno");
  // Sends the key to the widget that has the cursor, not to a fixed box, and returns where the
  // cursor lands. Going back is Backtab together with Shift, as a keyboard delivers it.
  const auto press = [&details](Qt::Key key) {
    QTest::keyClick(clerk::cursor(details.get()), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    return QApplication::focusWidget();
  };
  clerk::clickInto(after);
  EXPECT_EQ(press(Qt::Key_Backtab), never);
  EXPECT_EQ(press(Qt::Key_Backtab), before);
  EXPECT_EQ(press(Qt::Key_Tab), never);
  // Up to here no button of the row is chosen. Space chooses the one the cursor is on, and the
  // presses after it show that the row is still a single stop with a choice made.
  clerk::pressSpace(details.get());
  EXPECT_EQ(text("opt1"), QStringLiteral("1"));
  EXPECT_EQ(press(Qt::Key_Tab), after);
  EXPECT_EQ(press(Qt::Key_Backtab), never);
  EXPECT_EQ(press(Qt::Key_Backtab), before);
}

// Each screen's Cancel, answered Yes, empties its own boxes and keeps the rest.
TEST_F(RequestScreensTest, CancelEmptiesWhatEachScreenNamesAndKeepsTheRest) {
  // Fills the columns behind the boxes named in the cases below, since a box that starts out empty
  // could show neither emptying nor keeping.
  storeRequest(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"),
               {{"stu", qint64(2)},       {"qstu1", qint64(1)},  {"qstu4", qint64(2)},  {"qstu7", qint64(1)},
                {"y_n", qint64(3)},       {"stu1", qint64(2)},   {"sex", QStringLiteral("นาย")},
                {"firstname", QStringLiteral("สมชาย")},          {"projname", QStringLiteral("โครงการทดสอบ")},
                {"projcode1", QStringLiteral("01")},             {"d_name", QStringLiteral("ธกส.")},
                {"processdetail", QStringLiteral("ปลูกข้าว")},    {"plant1", QStringLiteral("ข้าว")},
                {"loan0", money("40000.00")},  {"loan1", money("35000.00")}, {"ayear", qint64(5)},
                {"y11", money("1000.00")},     {"s13", money("900.00")},     {"ljwat", QStringLiteral("เชียงใหม่")},
                {"lamphur", QStringLiteral("เมือง")}, {"titleno", QStringLiteral("1234")},
                {"remarks", QStringLiteral("หมายเหตุ")}, {"age", money("45")}, {"f_nation", QStringLiteral("ไทย")},
                {"f_amphur", QStringLiteral("เมือง")}});
  insert("loan_reqc", {{"ref_id", QStringLiteral("68/00001")}, {"bank1", QStringLiteral("ธกส.")},
                       {"debt1", money("1000.00")}, {"activity1", QStringLiteral("ทำนา")}, {"income1", money("500.00")}});
  const auto empty = [this](const char* box) {
    // An emptied amount is a zero Decimal, so amounts are judged by value and not by how zero is
    // written. canConvert alone would also accept other types that can be turned into a Decimal,
    // hence the check for the exact type; the remaining boxes are empty without text or with 0.
    const QVariant v = value(box);
    if (v.canConvert<common::Decimal>() && v.userType() == qMetaTypeId<common::Decimal>())
      return v.value<common::Decimal>().isZero();
    return text(box).isEmpty() || text(box) == QStringLiteral("0");
  };
  // One screen's share of the test. open is a function and not a finished screen, because the
  // request's stage has to be stored before the screen is built and reads its list.
  struct Case {
    const char* screen;
    qint64 stage; // the request's stu, so that the screen lists it
    std::function<std::unique_ptr<requests::RequestScreen>()> open;
    QList<const char*> emptied;
    QList<const char*> kept;
    QList<QPair<const char*, const char*>> reset; // boxes set back to a first choice
  };
  // Boxes that look alike can be treated differently: the details empty txtProjname but keep
  // txtProjcode1, and Opt0 goes back to 1 on the intake while the approval leaves it as loaded. A
  // box that changes sides has to be moved between these lists.
  const QList<Case> cases{
      {"intake", 2,
       [this] { return std::unique_ptr<requests::RequestScreen>(open<requests::IntakeScreen>()); },
       {"txtRid", "txtRef_id", "txtFarmer", "txtFirstname", "txtAge", "txtF_nation"},
       {"txtF_amphur"},
       {{"Opt0", "1"}}},
      {"details", 1,
       [this] {
         // The finances set can be added only once the screen exists and open() has reset the
         // list, so it is done inside the function.
         auto s = open<requests::DetailsScreen>();
         fieldSets << &s->financeFields();
         return std::unique_ptr<requests::RequestScreen>(std::move(s));
       },
       {"txtRef_id", "txtFarmer", "txtFirstname", "txtProjname", "txtPlant1", "txtPrinciple", "txtY11", "txtS13",
        "txtTitleno", "txtLamphur", "edtRemarks", "txtBank1", "txtDebt1"},
       {"txtRid", "txtProjcode1", "txtD_name", "txtLjwat", "txtActivity1", "txtIncome1"},
       {{"opt1", "1"}}},
      {"analysis", 2,
       [this] { return std::unique_ptr<requests::RequestScreen>(open<requests::AnalysisScreen>()); },
       {"txtRid", "txtRef_id", "txtFarmer", "txtProjName", "Opt1", "Opt4", "Opt7", "txtLoan0", "txtAyear", "txtPlant1",
        "txtY11"},
       {"txtProcessDetail", "txtS13"},
       {}},
      {"approval", 2,
       [this] { return std::unique_ptr<requests::RequestScreen>(open<requests::ApprovalScreen>()); },
       {"txtRid", "txtRef_id", "txtFarmer", "txtProjName", "Opt1", "Opt4", "Opt7", "txtLoan0"},
       {"txtProcessDetail", "txtAyear", "Opt0", "txtLoan1"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // The screen of the previous pass is gone, and the field sets listed here went with it.
    fieldSets.clear();
    Record stored = request(QStringLiteral("12346802/00001"));
    stored.setValue(QStringLiteral("stu"), c.stage);
    Table(*db, QStringLiteral("loan_req")).update(stored);
    auto screen = c.open();
    ASSERT_EQ(screen->table().size(), 1);
    clickRow(screen->list(), 0);
    // Checks first that each box was loaded with something; otherwise a box that was empty from
    // the start would count as emptied.
    for (const char* box : c.emptied + c.kept)
      ASSERT_FALSE(empty(box)) << box << " is loaded";
    prompter.script(Answer::Yes);
    click("cmdCancel");
    for (const char* box : c.emptied)
      EXPECT_TRUE(empty(box)) << box << " is emptied";
    for (const char* box : c.kept)
      EXPECT_FALSE(empty(box)) << box << " keeps its value";
    for (const auto& [box, choice] : c.reset)
      EXPECT_EQ(text(box), QString::fromLatin1(choice)) << box;
    EXPECT_FALSE(enabled("cmdCancel"));
  }
  EXPECT_EQ(request(QStringLiteral("12346802/00001")).text(QStringLiteral("firstname")), QStringLiteral("สมชาย"))
      << "Cancel stores nothing";
}

// Each screen's Cancel, answered No (as Escape answers it), leaves the work
// as it was: the request loaded, every box as typed and as open, every
// button and the list as they were; the save then stores what was typed.
TEST_F(RequestScreensTest, CancelAnsweredNoLeavesEachScreensWorkAsItWasForTheSave) {
  const QString rid = QStringLiteral("12346802/00001");
  storeRequest(rid, QStringLiteral("68/00001"),
               {{"qstu1", qint64(1)}, {"qstu2", qint64(1)}, {"qstu3", qint64(1)}, {"qstu4", qint64(1)},
                {"qstu5", qint64(1)}, {"qstu6", qint64(1)}, {"qstu7", qint64(1)},
                {"projcode", QStringLiteral("00259")}, {"loan0", money("10000.00")}});
  // The row as it was before the first pass. Each pass starts from it, so what the details pass
  // saves, such as loan0 at 40000.00, does not carry over to the next screen.
  const Record original = request(rid);
  // What the clerk sees of the work, a line for each box, button and the list.
  const auto shownWork = [this](requests::RequestScreen& screen) {
    QStringList lines{QStringLiteral("loaded %1").arg(screen.loaded()),
                      QStringLiteral("list enabled %1").arg(screen.list()->isEnabled())};
    // Name, text and read-only mark go in through one call of arg, so a percent sign in a box's
    // text is not taken for a place marker.
    for (const ui::FieldSet* set : fieldSets)
      for (const ui::FieldSpec& spec : set->specs())
        lines << QStringLiteral("%1 = %2%3").arg(spec.control, set->text(spec.control),
                                                 ui::isFieldReadOnly(set->control(spec.control))
                                                     ? QStringLiteral(" (read-only)")
                                                     : QString());
    // Buttons without an object name are passed over, as their lines could not be told apart.
    // Since the result is one text of many lines, a failed comparison shows which of them changed.
    for (const QAbstractButton* b : screen.findChildren<QAbstractButton*>())
      if (!b->objectName().isEmpty())
        lines << QStringLiteral("%1 shown %2 enabled %3").arg(b->objectName()).arg(b->isVisible()).arg(b->isEnabled());
    return lines.join(QLatin1Char('\n')).toStdString();
  };
  struct Case {
    const char* screen;
    qint64 stage; // the request's stu, so that the screen lists it
    std::function<std::unique_ptr<requests::RequestScreen>()> open;
    const char* box;   // typed by keys
    const char* keys;
    const char* field; // where the save stores it
    QVariant stored;
    const char* save;
  };
  // The box and the column it is stored in can have different names: 40000 typed into txtPrinciple
  // is looked for in loan0. The approval saves with cmdSave, so the button is part of the case.
  const QList<Case> cases{
      {"details", 1,
       [this] {
         auto s = open<requests::DetailsScreen>();
         fieldSets << &s->financeFields();
         return std::unique_ptr<requests::RequestScreen>(std::move(s));
       },
       "txtPrinciple", "40000", "loan0", money("40000.00"), "cmdEdit"},
      {"analysis", 2,
       [this] { return std::unique_ptr<requests::RequestScreen>(open<requests::AnalysisScreen>()); },
       "txtAyear", "7", "ayear", qint64(7), "cmdEdit"},
      {"approval", 2,
       [this] { return std::unique_ptr<requests::RequestScreen>(open<requests::ApprovalScreen>()); },
       "txtLoan1", "35000", "loan1", money("35000.00"), "cmdSave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    fieldSets.clear();
    Record stored = original;
    stored.setValue(QStringLiteral("stu"), c.stage);
    Table(*db, QStringLiteral("loan_req")).update(stored);
    auto screen = c.open();
    ASSERT_EQ(screen->table().size(), 1);
    clerk::sitAt(screen.get());
    clickRow(screen->list(), 0);
    clerk::typeAndTab(w(c.box), QString::fromLatin1(c.keys));
    ASSERT_TRUE(enabled(c.save) && enabled("cmdCancel"));
    const std::string before = shownWork(*screen);

    prompter.script(Answer::No);
    clerk::click(qobject_cast<QAbstractButton*>(w("cmdCancel")));
    // value() gives an empty text when the list is empty, where last() would be out of bounds; if
    // no question came up, the check fails instead of the program.
    ASSERT_EQ(prompter.texts().value(prompter.texts().size() - 1), common::messages::CancelEntry);
    EXPECT_EQ(shownWork(*screen), before);

    // Remembers how many messages there have been, so that only those raised by the save are
    // looked at; none is expected.
    const qsizetype asked = prompter.asked().size();
    clerk::click(qobject_cast<QAbstractButton*>(w(c.save)));
    EXPECT_EQ(prompter.texts().mid(asked), QStringList());
    EXPECT_EQ(request(rid).value(QString::fromLatin1(c.field)), c.stored) << "the save stores what was typed";
  }
}

TEST_F(RequestScreensTest, OptionGroupsShowTheStoredChoiceAndNoneForZero) {
  // qstu4 is stored as 0, which stands for no choice made. The group's buttons begin at code 1, so
  // none of them may be checked.
  storeRequest(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"),
               {{"stu", qint64(2)}, {"qstu1", qint64(2)}, {"qstu2", qint64(1)}, {"qstu3", qint64(1)}, {"qstu4", qint64(0)},
                {"qstu7", qint64(1)}});
  auto analysis = open<requests::AnalysisScreen>();
  clickRow(analysis->list(), 0);
  auto* kind = qobject_cast<ui::OptionGroup*>(w("Opt1"));
  ASSERT_TRUE(kind);
  EXPECT_TRUE(kind->button(QStringLiteral("2"))->isChecked());
  EXPECT_FALSE(kind->isEnabled()) << "the borrowing type is only shown";
  auto* feasible = qobject_cast<ui::OptionGroup*>(w("Opt4"));
  EXPECT_FALSE(feasible->button(QStringLiteral("1"))->isChecked());
  EXPECT_FALSE(feasible->button(QStringLiteral("2"))->isChecked());
  // Opt7 was loaded as 1 already, so these three complete the set before the save.
  choose("Opt4", "2");
  choose("Opt5", "1");
  choose("Opt6", "1");
  click("cmdEdit");
  EXPECT_EQ(request(QStringLiteral("12346802/00001")).integer(QStringLiteral("qstu4")), 2) << messages().toStdString();
}

TEST_F(RequestScreensTest, EachPrintHasItsOwnDesignButtonForAdministratorsOnly) {
  const auto designButtons = [](QWidget* screen) {
    // isHidden asks whether the button itself was hidden, so one on a page that is not in front
    // still counts. The 10 characters cut off are the length of cmdDesign_, which leaves the
    // layout's name; sorting makes the result independent of the order of the buttons.
    QStringList layouts;
    for (QPushButton* b : screen->findChildren<QPushButton*>())
      if (b->objectName().startsWith(QStringLiteral("cmdDesign_")) && !b->isHidden())
        layouts << b->objectName().mid(10);
    layouts.sort();
    return layouts;
  };
  // Written in sorted order, because it is compared with a sorted list: a digit comes before the
  // underscore, so loan_req3 stands ahead of loan_req_s1. Adding loan_req_anal1 at the end breaks
  // that order, which is why the analysis list is sorted again.
  const QStringList forms{QStringLiteral("loan_req1"),   QStringLiteral("loan_req2"),   QStringLiteral("loan_req3"),
                          QStringLiteral("loan_req_s1"), QStringLiteral("loan_req_s2"), QStringLiteral("loan_req_s3")};
  session.role = common::Role::Administrator;
  {
    auto analysis = open<requests::AnalysisScreen>();
    QStringList all = QStringList(forms) << QStringLiteral("loan_req_anal1");
    all.sort();
    EXPECT_EQ(designButtons(analysis.get()), all);
  }
  {
    auto approval = open<requests::ApprovalScreen>();
    EXPECT_EQ(designButtons(approval.get()), forms);
  }
  {
    auto intake = open<requests::IntakeScreen>();
    EXPECT_EQ(designButtons(intake.get()), (QStringList{QStringLiteral("frm_loan_cus1"), QStringLiteral("loan_req_anal0")}));
  }
  // The role is changed before another screen is opened; the earlier screens were built for an
  // administrator and say nothing about other staff.
  session.role = common::Role::Staff;
  auto analysis = open<requests::AnalysisScreen>();
  EXPECT_TRUE(designButtons(analysis.get()).isEmpty());
}
