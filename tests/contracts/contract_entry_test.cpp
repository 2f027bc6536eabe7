/*
 * Runs the contract entry screen through whole entries, from the first box to the stored rows, and
 * reads the results back from the database, the screen's fields and the prompter's record of
 * messages. Each test gets a newly seeded database and a freshly shown screen from SetUp, then
 * fills boxes either by sending focus events and values directly or by typing as a clerk would.
 * The helpers act on whatever screen the fixture currently holds, which lets a test swap in a
 * second screen on its own connection to play a competing user. Answers have to be scripted before
 * the click that raises a question, and the number of messages asked is part of most expectations.
 */
#include "contracts_fixture.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "contracts/keys.h"
#include "contracts/screens/contract_entry_screen.h"
#include "data/transaction.h"
#include "support/clerk.h"
#include "support/doubles.h"
#include "ui/fields/field_behaviour.h"
#include "ui/grid/buffer_model.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

using common::Answer;
using common::Decimal;
using contracts::ContractEntryScreen;
using data::Record;
using data::Table;
namespace msg = common::messages;

namespace {

// These three join into the keys the tests expect. With budget year 2567 the first contract's
// mindex is 1234 + 00259 + 00001/2567, and its prentno is the same without the project.
const QString Office = QStringLiteral("1234");
const QString Project = QStringLiteral("00259");
const QString MemberId = QStringLiteral("3100500123457");

} // namespace

// The contract entry screen driven headless over a fresh database: an
// office whose budget year is the fiscal year of today, one project, one
// member with two land plots.
class ContractEntryTest : public ContractsTest {
public:
  void SetUp() override {
    ContractsTest::SetUp();
    // budget is a Gregorian year, while the profile row and the contract numbers hold the
    // Buddhist-era year, 543 higher: 2024 is stored as 2567.
    budget = common::byear(QDate::currentDate());
    Record profile(data::tableSchema(QStringLiteral("profile")));
    profile.setValue(QStringLiteral("gcode"), Office);
    profile.setValue(QStringLiteral("ref_year"), QString::number(budget + 543));
    profile.setValue(QStringLiteral("sh_year"), QString::number(budget + 543));
    profile.setValue(QStringLiteral("tprovince"), QStringLiteral("เชียงใหม่"));
    profile.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานจังหวัดเชียงใหม่"));
    Table(*db, QStringLiteral("profile")).insert(profile);

    Record project(data::tableSchema(QStringLiteral("projitms")));
    const QList<QPair<const char*, const char*>> projectFields{
        {"pj_code", "00259"},   {"pj_name", "โครงการทดสอบ"}, {"pj_pv_code", "1234"}, {"pj_pv_name", "เชียงใหม่"},
        {"pj_plan", "45"},      {"pj_canc_yr", "44"},        {"pj_code1", "01"},     {"pj_name1", "โครงการรอง"},
        {"pj_pt_code", "01"},   {"pj_pt_name", "หลัก"},      {"pj_pl_code", "02"},   {"pj_pl_name", "ระยะยาว"},
        {"pj_po_code", "01"},   {"pj_po_name", "รายบุคคล"},  {"pj_obj_code", "03"},  {"pj_obj_name", "ซื้อที่ดิน"},
        {"pj_cus_code", "01"},  {"pj_cus_name", "เกษตรกร"}};
    // Column names are plain ASCII, but the values hold Thai text, so they have to be read as
    // UTF-8.
    for (const auto& f : projectFields)
      project.setValue(QString::fromLatin1(f.first), QString::fromUtf8(f.second));
    Table(*db, QStringLiteral("projitms")).insert(project);

    Record member(data::tableSchema(QStringLiteral("loan_cus")));
    // The two plots differ on purpose: plot 1 has title 1111 in moo 3, plot 2 has title 2222 in
    // moo 7 with 50.50 wa. The stored land therefore tells which plot was taken. The old rentno
    // 00009/2540 shows whether a save has touched the member's row.
    const QList<QPair<const char*, QVariant>> memberFields{
        {"farmer", MemberId},
        {"sex", QStringLiteral("นาย")},
        {"firstname", QStringLiteral("สมชาย")},
        {"lastname", QStringLiteral("ใจดี")},
        {"address", QStringLiteral("12 ม.3 ต.ป่าแดด อ.เมือง จ.เชียงใหม่ 50100")},
        {"no", QStringLiteral("12")},
        {"moo", QStringLiteral("3")},
        {"postal", QStringLiteral("50100")},
        {"lmoo1", QStringLiteral("3")},
        {"ltbone1", QStringLiteral("ป่าแดด")},
        {"lamphur1", QStringLiteral("เมืองเชียงใหม่")},
        {"titleno1", QStringLiteral("1111")},
        {"rai1", QVariant::fromValue(baht("5"))},
        {"lmoo2", QStringLiteral("7")},
        {"titleno2", QStringLiteral("2222")},
        {"rai2", QVariant::fromValue(baht("2"))},
        {"wa2", QVariant::fromValue(baht("50.50"))},
        {"rentno", QStringLiteral("00009/2540")},
    };
    for (const auto& f : memberFields)
      member.setValue(QString::fromLatin1(f.first), f.second);
    Table(*db, QStringLiteral("loan_cus")).insert(member);

    // The user is set before the context is built from the session; the save test finds both
    // values again in cuserid and cname.
    session.pcUserID = QStringLiteral("somsri");
    session.PcName = QStringLiteral("สมศรี รักงาน");
    context = std::make_unique<ui::ScreenContext>(ui::ScreenContext{*db, session, prompter, nullptr, nullptr, nullptr, installation.root(), nullptr});
    // The rows above must exist before the screen is built, because it already shows the office
    // title and the first free numbers when SetUp returns.
    screen = std::make_unique<ContractEntryScreen>(*context);
    screen->show();
    // Qt gives a widget keyboard focus through setFocus only inside the active window, and several
    // tests check where the focus went.
    screen->activateWindow();
  }

  QString budgetYearText() const { return QString::number(budget + 543); }
  QString firstContractNumber() const { return QStringLiteral("00001/") + budgetYearText(); }
  // The fiscal year ends on 30 September, so 15 November of the year before lies in fiscal year
  // budget. The contract date is two weeks earlier, which satisfies the rule that a contract may
  // not be dated after its loan.
  QDate loanDate() const { return QDate(budget - 1, 11, 15); }
  QDate contractDate() const { return QDate(budget - 1, 11, 1); }
  // Instalment n falls n years after the loan date: due(1) is 15 November of budget, due(5) is 15
  // November of budget + 4.
  QDate due(int n) const { return QDate(budget - 1 + n, 11, 15); }

  QWidget* w(const char* name) const { return screen->control(QString::fromLatin1(name)); }
  // Delivers a focus event straight to the widget, which runs its handlers without moving the real
  // keyboard focus. A later check of focusWidget therefore sees only moves made by setFocus or by
  // the screen itself.
  void enter(const char* name) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w(name), &e);
  }
  void leave(const char* name) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w(name), &e);
  }
  // Writes a value into the named box without any focus event. Whatever the screen does on leaving
  // a box happens only if the caller sends leave afterwards, and some tests leave it out
  // deliberately.
  void set(const char* name, const QVariant& value) {
    const QString control = QString::fromLatin1(name);
    // The header's boxes and the schedule's boxes belong to two separate field sets; a name the
    // first set does not know is taken to be in the second.
    if (screen->fields().control(control))
      screen->fields().setValue(control, value);
    else
      screen->scheduleFields().setValue(control, value);
  }
  QVariant value(const char* name) const {
    const QString control = QString::fromLatin1(name);
    if (screen->fields().control(control))
      return screen->fields().value(control);
    return screen->scheduleFields().value(control);
  }
  // Reads the header's field set only. The schedule boxes and running totals have to be read
  // through value.
  QString text(const char* name) const { return screen->fields().text(QString::fromLatin1(name)); }
  // QPushButton::click does nothing on a disabled button, so a click that came too early shows up
  // as missing rows, not as an error.
  void click(const char* name) { qobject_cast<QPushButton*>(w(name))->click(); }
  bool enabled(const char* name) const { return w(name)->isEnabled(); }

  // The header of a contract of 100,000.00 at 6% with penalty 3%, for the member.
  void fillHeader() {
    // The order of the steps below matters. The project and the contract date have to be set
    // before the member, because accepting the member locks both. The plot selector is set to 2
    // before the member too, so that leaving the ID box brings plot 2.
    leave("txtRid");
    enter("txtMdate");
    leave("txtMdate");
    set("cboprojcode", Project);
    leave("cboprojcode");
    enter("txtRentno");
    leave("txtRentno");
    set("txtRentdate", contractDate());
    leave("txtRentdate");
    set("txtTrnf_date", contractDate());
    set("txtLoandate", loanDate());
    leave("txtLoandate");
    set("txtPrinciple", QVariant::fromValue(baht("100000.00")));
    set("txtRate", QVariant::fromValue(baht("6.00")));
    set("txtRate_c", QVariant::fromValue(baht("3.00")));
    set("txtLstu", QStringLiteral("2"));
    // setText replaces the whole text at once and, unlike typed keys, emits no textEdited; the
    // leave that follows is what makes the screen look the member up.
    qobject_cast<QLineEdit*>(w("txtFarmer"))->setText(MemberId);
    leave("txtFarmer");
  }
  // The contract's dates and terms, then the member typed by a clerk.
  void keyTermsAndMember() {
    set("txtRentdate", contractDate());
    set("txtTrnf_date", contractDate());
    set("txtLoandate", loanDate());
    set("txtPrinciple", QVariant::fromValue(baht("100000.00")));
    set("txtRate", QVariant::fromValue(baht("6.00")));
    // The plot selector is not touched here, so the member brings plot 1, in contrast to
    // fillHeader. The project must already be chosen, since the member locks it.
    clerk::typeAndTab(w("txtFarmer"), MemberId);
  }
  void addDisbursement(const QDate& paid, const char* amount) {
    // The row number is not typed: entering the box is enough, and the rows come out numbered in
    // the order they are added. If the screen refuses the row it asks through the prompter, so a
    // caller expecting that must script an answer first.
    enter("txtItem1");
    enter("txtLoandate1");
    set("txtLoandate1", paid);
    leave("txtLoandate1");
    enter("txtPaid");
    set("txtPaid", QVariant::fromValue(baht(amount)));
    leave("txtPaid");
    click("cmdAddGrid1");
  }
  void addInstalment(const QDate& dueDate, const char* amount) {
    // Same steps as for a disbursement, but on the instalment's own boxes and button.
    enter("txtItem");
    set("txtDuedate", dueDate);
    leave("txtDuedate");
    enter("txtPayrec");
    set("txtPayrec", QVariant::fromValue(baht(amount)));
    leave("txtPayrec");
    click("cmdAddgrid");
  }
  // Two disbursements and five equal instalments.
  void fillSchedule() {
    // Both lists have to add up to the principal: 40,000 + 60,000 paid out and 5 x 20,000 paid
    // back are each 100,000. Different row counts, two and five, keep the tables distinguishable
    // in later checks.
    addDisbursement(loanDate(), "40000.00");
    addDisbursement(loanDate().addMonths(2), "60000.00");
    for (int n = 1; n <= 5; ++n)
      addInstalment(due(n), "20000.00");
  }
  qint64 rows(const char* table) { return Table(*db, QString::fromLatin1(table)).count(); }
  // Reads the whole table without a condition. The default order suits the tables numbered by
  // item; for the others the caller names a column.
  QList<Record> select(const char* table, const char* order = "item") {
    return Table(*db, QString::fromLatin1(table)).select({}, {}, QString::fromLatin1(order));
  }
  // Used as failure text, so that an unexpected refusal shows what the screen said.
  QString messages() const { return prompter.texts().join(QStringLiteral(" | ")); }

  // A second clerk, on his own connection, stores a whole contract under
  // the contract number this screen was proposed; returns its record number.
  QString secondClerkStoresTheSameNumber() {
    // Opened with the same settings, so this is a second connection to the same database. The
    // prompter is separate as well, which keeps the two clerks' messages apart.
    otherDb = data::Database::open(settings);
    otherContext = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*otherDb, session, otherPrompter, nullptr, nullptr, nullptr, installation.root(), nullptr});
    otherScreen = std::make_unique<ContractEntryScreen>(*otherContext);
    otherScreen->show();
    // The first screen holds record number 00001. Giving this one 00002 leaves the contract number
    // as the only thing on which the two can clash.
    const QString rid = contracts::recordPrefix(Office, QDate::currentDate()) + QStringLiteral("00002");
    // The helpers work on the screen member, so swapping the pointers points them at the second
    // clerk's screen. The swap must be undone before returning, or the rest of the test would go
    // on driving the wrong screen.
    std::swap(screen, otherScreen);
    fillHeader();
    set("txtRid", rid);
    addDisbursement(loanDate(), "100000.00");
    addInstalment(due(1), "100000.00");
    click("cmdadd");
    std::swap(screen, otherScreen);
    return rid;
  }

  // Fiscal year of today as a Gregorian year; every date helper counts from it.
  int budget = 0;
  // Members are destroyed in reverse order of declaration: each screen goes before its context,
  // and each context before the prompter, session or second connection it was built from. Keep
  // that order when adding a member.
  common::Session session;
  support::ScriptedPrompter prompter;
  std::unique_ptr<ui::ScreenContext> context;
  std::unique_ptr<ContractEntryScreen> screen;
  std::unique_ptr<data::Database> otherDb;
  support::ScriptedPrompter otherPrompter;
  std::unique_ptr<ui::ScreenContext> otherContext;
  std::unique_ptr<ContractEntryScreen> otherScreen;
};

// With no contract stored, both proposed numbers start at 00001. Save and cancel stay disabled
// while nothing has been entered, and exit is the reverse; leaving the record date is what
// switches cancel and exit over.
TEST_F(ContractEntryTest, OpensWithTheMonthsNextRecordNumberAndTheOfficeTitle) {
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rec_ad"));
  EXPECT_EQ(text("txtRid"), contracts::recordPrefix(Office, QDate::currentDate()) + QStringLiteral("00001"));
  EXPECT_TRUE(screen->windowTitle().contains(QStringLiteral("จังหวัดเชียงใหม่")));
  EXPECT_TRUE(screen->windowTitle().contains(common::datethai(QDate::currentDate())));
  EXPECT_EQ(text("txtPv_code"), Office);
  EXPECT_EQ(text("txtRef_year"), budgetYearText());
  EXPECT_FALSE(enabled("cmdadd"));
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_TRUE(qobject_cast<QLineEdit*>(w("txtRentno"))->isReadOnly()) << "the first record takes the proposal";
}

// Follows one contract into every table it reaches. The expected rows are 1 in loan_rec, 1 in
// loan_set, 3 in loan_date, 2 in loan_iss, 5 each in loan_dus and loan_due, 11 in loan_duc and 1
// in loan_adv, while loan_padv stays empty.
TEST_F(ContractEntryTest, SavesTheContractWithExactlyTheRowsItBrings) {
  fillHeader();
  EXPECT_EQ(text("txtRentno"), firstContractNumber());
  EXPECT_EQ(text("txtMindex"), Office + Project + firstContractNumber());
  EXPECT_EQ(text("txtTitleno"), QStringLiteral("2222")) << "the plot selector names plot 2";
  EXPECT_TRUE(ui::isFieldReadOnly(w("txtRentdate"))) << "the member locks the contract date";
  EXPECT_FALSE(w("cboprojcode")->isEnabled()) << "and the project";
  EXPECT_TRUE(enabled("cmdCancel"));
  EXPECT_FALSE(enabled("cmdExit")) << "the record date was left";
  fillSchedule();

  EXPECT_EQ(value("txtRtotal_rec").value<Decimal>(), baht("100000.00"));
  EXPECT_EQ(value("txtRtotal_paid").value<Decimal>(), baht("100000.00"));
  EXPECT_TRUE(enabled("cmdadd"));
  EXPECT_TRUE(ui::isFieldReadOnly(w("txtPayrec"))) << "the instalments reached the principal";
  // Has to be read before the save, since afterwards the box already shows the next record's
  // number.
  const QString rid = text("txtRid");
  click("cmdadd");
  // No question asked means that no check refused the contract and the save did not fail.
  ASSERT_TRUE(prompter.asked().isEmpty()) << messages().toStdString();

  const QString rentno = firstContractNumber();
  const QString mindex = Office + Project + rentno;
  const QString prentno = Office + rentno;
  // Stops the test if nothing was stored, because first() below needs a list that is not empty.
  ASSERT_EQ(rows("loan_rec"), 1);
  const Record contract = select("loan_rec", "rid").first();
  EXPECT_EQ(contract.text(QStringLiteral("rid")), rid);
  EXPECT_EQ(contract.text(QStringLiteral("mindex")), mindex);
  EXPECT_EQ(contract.text(QStringLiteral("prentno")), prentno);
  EXPECT_EQ(contract.text(QStringLiteral("ref_year")), budgetYearText());
  EXPECT_EQ(contract.text(QStringLiteral("farmer")), MemberId);
  // The first and last names are joined with two spaces, and the title held in sex is left out.
  EXPECT_EQ(contract.text(QStringLiteral("name")), QStringLiteral("สมชาย  ใจดี"));
  // These four come from the project's row. Among its codes only pj_pl_code is 02 and only
  // pj_obj_code is 03, so a mix-up of those columns would show here.
  EXPECT_EQ(contract.text(QStringLiteral("code")), QStringLiteral("01"));
  EXPECT_EQ(contract.text(QStringLiteral("type")), QStringLiteral("02"));
  EXPECT_EQ(contract.text(QStringLiteral("obj_code")), QStringLiteral("03"));
  EXPECT_EQ(contract.text(QStringLiteral("plan")), QStringLiteral("45"));
  // Moo 7 and 50.50 wa belong to plot 2, the one fillHeader selects.
  EXPECT_EQ(contract.text(QStringLiteral("lmoo")), QStringLiteral("7"));
  EXPECT_EQ(contract.decimal(QStringLiteral("wa")), baht("50.50"));
  EXPECT_EQ(contract.date(QStringLiteral("rentdate")), contractDate());
  EXPECT_EQ(contract.date(QStringLiteral("loandate")), loanDate());
  EXPECT_EQ(contract.decimal(QStringLiteral("principle")), baht("100000.00"));
  EXPECT_EQ(contract.decimal(QStringLiteral("dcapital")), baht("100000.00"));
  EXPECT_EQ(contract.integer(QStringLiteral("stu")), 0);
  EXPECT_FALSE(contract.logical(QStringLiteral("finish_flag")));
  EXPECT_FALSE(contract.logical(QStringLiteral("trnf_flag")));
  EXPECT_EQ(contract.date(QStringLiteral("editdate")), QDate::currentDate());
  EXPECT_EQ(contract.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_EQ(contract.text(QStringLiteral("cname")), QStringLiteral("สมศรี รักงาน"));

  const QList<Record> sets = select("loan_set", "rid");
  ASSERT_EQ(sets.size(), 1);
  EXPECT_EQ(sets[0].text(QStringLiteral("mindex")), mindex);
  EXPECT_TRUE(sets[0].decimal(QStringLiteral("capital")).isZero());

  const QList<Record> dates = select("loan_date", "tps");
  ASSERT_EQ(dates.size(), 3);
  // Sorted by tps, row i carries 7 + i, so the labels belong to 7, 8 and 9 in this order. The rows
  // exist from the save on, but their dates are still empty.
  const QStringList labels{QStringLiteral("วันที่คำนวณ"), QStringLiteral("ประมวลผลสิ้นเดือน"), QStringLiteral("ประมวลผลสิ้นงวด")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dates[i].integer(QStringLiteral("tps")), 7 + i);
    EXPECT_EQ(dates[i].text(QStringLiteral("rcpno")), labels[i]);
    EXPECT_FALSE(dates[i].date(QStringLiteral("date")).isValid());
    EXPECT_EQ(dates[i].text(QStringLiteral("mindex")), mindex);
  }

  const QList<Record> disbursements = select("loan_iss");
  ASSERT_EQ(disbursements.size(), 2);
  Decimal paid;
  for (const Record& r : disbursements) {
    paid += r.decimal(QStringLiteral("paid"));
    // The row's own key is the record number followed by the formatted item number, which ties
    // each payment to its record.
    EXPECT_EQ(r.text(QStringLiteral("rid_it")), rid + contracts::itemKey(r.integer(QStringLiteral("item"))));
    EXPECT_EQ(r.text(QStringLiteral("mindex")), mindex);
    EXPECT_EQ(r.decimal(QStringLiteral("principle")), baht("100000.00"));
  }
  EXPECT_EQ(paid, contract.decimal(QStringLiteral("principle")));

  // The schedule is stored twice with the same dates and amounts. Only the loan_dus copy carries
  // the interest rate.
  const QList<Record> current = select("loan_dus");
  const QList<Record> contractual = select("loan_due");
  ASSERT_EQ(current.size(), 5);
  ASSERT_EQ(contractual.size(), 5);
  Decimal scheduled;
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(current[i].integer(QStringLiteral("item")), i + 1);
    EXPECT_EQ(current[i].date(QStringLiteral("duedate")), due(i + 1));
    EXPECT_EQ(current[i].decimal(QStringLiteral("rate_n")), baht("6.00"));
    EXPECT_EQ(contractual[i].date(QStringLiteral("duedate")), due(i + 1));
    EXPECT_EQ(contractual[i].decimal(QStringLiteral("payrec")), current[i].decimal(QStringLiteral("payrec")));
    EXPECT_TRUE(contractual[i].decimal(QStringLiteral("rate")).isZero()) << "the contractual schedule carries no rates";
    scheduled += current[i].decimal(QStringLiteral("payrec"));
  }
  EXPECT_EQ(scheduled, contract.decimal(QStringLiteral("principle")));

  const QList<Record> calendar = select("loan_duc");
  // Five instalments plus six fiscal year-ends. The loan is paid out in fiscal year budget and the
  // last instalment falls in budget + 5, and both of those years count.
  ASSERT_EQ(calendar.size(), 11);
  QSet<int> yearEnds;
  for (const Record& r : calendar) {
    const qint64 item = r.integer(QStringLiteral("item"));
    SCOPED_TRACE(item);
    // Year-ends and instalments alternate, starting with a year-end. Item 1 is 30 September of
    // budget, item 2 is due(1), 15 November of budget, and item 3 is the year-end after it, 30
    // September of budget + 1. Item 11 closes the list: 11 / 2 gives 5, due(5) lies in fiscal year
    // budget + 5, and so the row is dated 30 September of that year.
    const bool yearEnd = item % 2 == 1;
    EXPECT_EQ(r.text(QStringLiteral("stu")), yearEnd ? QStringLiteral("8") : QStringLiteral("7"));
    const QDate expected = item == 1 ? QDate(budget, 9, 30)
                           : yearEnd ? QDate(common::byear(due(int(item / 2))), 9, 30)
                                     : due(int(item / 2));
    EXPECT_EQ(r.date(QStringLiteral("duedate")), expected);
    // Each row has two keys: one ends in the due date as eight digits with the Gregorian year, the
    // other in the item number.
    EXPECT_EQ(r.text(QStringLiteral("mindex1")), mindex + expected.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(r.text(QStringLiteral("mindex_1")), mindex + contracts::itemKey(item));
    // Year-end rows repeat the instalment amount as well. Summing payrec over this table would
    // give 11 x 20,000 = 220,000, not the principal.
    EXPECT_EQ(r.decimal(QStringLiteral("payrec")), baht("20000.00"));
    if (yearEnd)
      yearEnds << r.date(QStringLiteral("duedate")).year();
  }
  EXPECT_EQ(yearEnds, (QSet<int>{budget, budget + 1, budget + 2, budget + 3, budget + 4, budget + 5}))
      << "a year-end row for every fiscal year from the loan date to the last instalment";

  const Record member = select("loan_cus", "farmer").first();
  // The save replaces the earlier number 00009/2540 in the member's row and sets the balance to
  // the full principal.
  EXPECT_EQ(member.text(QStringLiteral("rentno")), rentno);
  EXPECT_EQ(member.decimal(QStringLiteral("principle")), baht("100000.00"));
  EXPECT_EQ(member.decimal(QStringLiteral("balance")), baht("100000.00"));

  const QList<Record> invoices = select("loan_adv", "pindex");
  ASSERT_EQ(invoices.size(), 1);
  const Record& line = invoices[0];
  EXPECT_EQ(line.text(QStringLiteral("ref_id")), QStringLiteral("0000/00001"));
  // The invoice key is office, contract number and invoice reference in one string, for example
  // 1234 + 00001/2567 + 0000/00001.
  EXPECT_EQ(line.text(QStringLiteral("pindex")), prentno + QStringLiteral("0000/00001"));
  EXPECT_EQ(line.text(QStringLiteral("voucher")), rid);
  EXPECT_EQ(line.integer(QStringLiteral("nrec")), 1);
  // One year after the contract date, 1 November of budget, and not the first instalment's date of
  // 15 November.
  EXPECT_EQ(line.date(QStringLiteral("duedate")), contractDate().addYears(1));
  EXPECT_EQ(line.text(QStringLiteral("aname")), QStringLiteral("สมชาย  ใจดี"));
  EXPECT_EQ(line.text(QStringLiteral("ref_name")), common::tmonth(QDate::currentDate()));
  EXPECT_EQ(line.integer(QStringLiteral("stu")), 1);
  EXPECT_EQ(line.decimal(QStringLiteral("bcapital")), baht("100000.00"));
  // The contract row carries the user's id, but the invoice line leaves it empty.
  EXPECT_TRUE(line.text(QStringLiteral("cuserid")).isEmpty());
  EXPECT_EQ(rows("loan_padv"), 0);

  EXPECT_EQ(text("txtRid"), contracts::recordPrefix(Office, QDate::currentDate()) + QStringLiteral("00002"))
      << "the next record is proposed";
  EXPECT_TRUE(text("txtFarmer").isEmpty());
  // The save also empties the schedule held in memory, so no row can slip into the next record.
  EXPECT_EQ(screen->entry().instalments().size(), 0);
  EXPECT_FALSE(enabled("cmdadd"));
  EXPECT_TRUE(enabled("cmdExit"));
  EXPECT_FALSE(qobject_cast<QLineEdit*>(w("txtRentno"))->isReadOnly()) << "after a save the number may be typed";
}

// The clerk never enters the contract-number box: the number shows at Add,
// its keys as soon as the project is chosen, and those are what is stored;
// the next record (after a save, after a cancel) shows its own number at once.
TEST_F(ContractEntryTest, TheContractNumberAndItsKeysShowWithoutTheCursorEnteringTheirBox) {
  clerk::sitAt(screen.get());
  EXPECT_EQ(text("txtRentno"), firstContractNumber()) << "at Add";
  EXPECT_TRUE(text("txtMindex").isEmpty()) << "no project yet";
  clerk::tab(screen.get()); // the record number accepted
  clerk::tab(screen.get()); // the record date
  auto* project = qobject_cast<QComboBox*>(w("cboprojcode"));
  clerk::choose(project, Project);
  clerk::tab(screen.get());
  // Only now are all three parts of mindex known. Before the project was chosen the number was
  // already shown, but its key was empty.
  ASSERT_EQ(text("txtProjcode"), Project);
  EXPECT_EQ(text("txtRentno"), firstContractNumber());
  EXPECT_EQ(text("txtMindex"), Office + Project + firstContractNumber());
  EXPECT_EQ(text("txtPrentno"), Office + firstContractNumber());

  keyTermsAndMember();
  ASSERT_EQ(text("txtFirstname"), QStringLiteral("สมชาย")) << messages().toStdString();
  addDisbursement(loanDate(), "100000.00");
  addInstalment(due(1), "100000.00");
  clerk::click(qobject_cast<QPushButton*>(w("cmdadd")));
  const QList<Record> stored = select("loan_rec", "rid");
  ASSERT_EQ(stored.size(), 1) << messages().toStdString();
  EXPECT_EQ(stored[0].text(QStringLiteral("rentno")), firstContractNumber());
  EXPECT_EQ(stored[0].text(QStringLiteral("mindex")), Office + Project + firstContractNumber());
  EXPECT_EQ(stored[0].text(QStringLiteral("prentno")), Office + firstContractNumber());

  const QString second = QStringLiteral("00002/") + budgetYearText();
  EXPECT_EQ(text("txtRentno"), second) << "the next record, after the save";
  clerk::tab(screen.get());
  // Answers the question whether to discard the record. A cancelled record does not use up its
  // number, so 00002 is offered again.
  prompter.script({Answer::Yes});
  clerk::click(qobject_cast<QPushButton*>(w("cmdCancel")));
  EXPECT_EQ(text("txtRentno"), second) << "the next record, after a cancel";
}

// The land's district and sub-district pickers only show the country's
// lists: a clerk who clicks into them and goes on by Tab or by a click
// elsewhere leaves the land the member brought, and that land is stored.
TEST_F(ContractEntryTest, TheLandPickersLeaveTheMembersLandAsTheClerkPassesThem) {
  clerk::sitAt(screen.get());
  clerk::tab(screen.get()); // the record number accepted
  clerk::tab(screen.get()); // the record date
  clerk::choose(qobject_cast<QComboBox*>(w("cboprojcode")), Project);
  clerk::tab(screen.get());
  keyTermsAndMember();
  ASSERT_EQ(text("txtLtbone"), QStringLiteral("ป่าแดด")) << messages().toStdString();
  ASSERT_EQ(text("txtLamphur"), QStringLiteral("เมืองเชียงใหม่"));

  // Clicking into hidden pickers would prove nothing, so their visibility is a precondition.
  ASSERT_TRUE(w("cbotbone")->isVisible() && w("cboAphur")->isVisible());
  // The first picker is left by Tab and the second by a click into another box, which covers both
  // ways out.
  clerk::clickInto(w("cbotbone"));
  clerk::tab(screen.get());
  clerk::clickInto(w("cboAphur"));
  clerk::clickInto(w("txtLmoo"));
  EXPECT_EQ(text("txtLtbone"), QStringLiteral("ป่าแดด"));
  EXPECT_EQ(text("txtLamphur"), QStringLiteral("เมืองเชียงใหม่"));

  addDisbursement(loanDate(), "100000.00");
  addInstalment(due(1), "100000.00");
  clerk::click(qobject_cast<QPushButton*>(w("cmdadd")));
  const QList<Record> stored = select("loan_rec", "rid");
  ASSERT_EQ(stored.size(), 1) << messages().toStdString();
  // Moo 3 is plot 1, because the plot selector was not set in this test.
  EXPECT_EQ(stored[0].text(QStringLiteral("lmoo")), QStringLiteral("3"));
  EXPECT_EQ(stored[0].text(QStringLiteral("ltbone")), QStringLiteral("ป่าแดด"));
  EXPECT_EQ(stored[0].text(QStringLiteral("lamphur")), QStringLiteral("เมืองเชียงใหม่"));
}

TEST_F(ContractEntryTest, ASaveThatFailsHalfWayStoresNothingAndKeepsTheEntry) {
  fillHeader();
  fillSchedule();
  const QString rid = text("txtRid");
  // The invoice line is the last write of the save: everything before it must go back.
  db->exec(QStringLiteral("ALTER TABLE loan_adv__all RENAME TO loan_adv_away"));
  // Answers the failure message. The list of questions is never cleared in this test, so its size
  // staying at 1 later proves that the second save raised nothing new.
  prompter.script(Answer::Ok);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.asked()[0].text.startsWith(msg::SaveFailed));
  // loan_adv is not in this list because its table is renamed away at this point; the list after
  // the second try includes it.
  for (const char* table : {"loan_rec", "loan_set", "loan_date", "loan_iss", "loan_dus", "loan_due", "loan_duc"})
    EXPECT_EQ(rows(table), 0) << table;
  // The update of the member's row must be undone together with the inserts, so the earlier
  // contract number is still there.
  EXPECT_EQ(select("loan_cus", "farmer").first().text(QStringLiteral("rentno")), QStringLiteral("00009/2540"));
  EXPECT_EQ(text("txtRid"), rid);
  EXPECT_EQ(screen->entry().instalments().size(), 5);
  EXPECT_EQ(screen->entry().disbursements().size(), 2);

  db->exec(QStringLiteral("ALTER TABLE loan_adv_away RENAME TO loan_adv__all"));
  // Saves the same entry again without typing anything. The exact counts that follow would differ
  // if the first try had left any rows behind or lost part of the schedule.
  click("cmdadd");
  EXPECT_EQ(prompter.asked().size(), 1) << messages().toStdString();
  // Parallel to the table names below, and the loop bound has to match the length of both.
  const QList<qint64> expected{1, 1, 3, 2, 5, 5, 11, 1};
  const char* tables[] = {"loan_rec", "loan_set", "loan_date", "loan_iss", "loan_dus", "loan_due", "loan_duc", "loan_adv"};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(rows(tables[i]), expected[i]) << tables[i] << ": the second try stores one set of rows";
}

TEST_F(ContractEntryTest, AContractNumberStoredMeanwhileIsRefusedAndTheNextOneTaken) {
  fillHeader();
  addDisbursement(loanDate(), "100000.00");
  addInstalment(due(1), "100000.00");
  // Puts in only a contract row with a different record number, which is why the checks after the
  // refusal find one row in loan_rec and none in loan_dus.
  storeContract(Office, QStringLiteral("123499999/00001"), firstContractNumber()); // another user
  prompter.script(Answer::Ok);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("เลขที่สัญญานี้มีแล้ว กรุณาตรวจสอบ"));
  EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
  EXPECT_EQ(rows("loan_rec"), 1);
  EXPECT_EQ(rows("loan_dus"), 0);

  // The refusal opens the number box for typing, and entering it brings the next free number.
  ASSERT_FALSE(qobject_cast<QLineEdit*>(w("txtRentno"))->isReadOnly());
  enter("txtRentno");
  const QString next = QStringLiteral("00002/") + budgetYearText();
  EXPECT_EQ(text("txtRentno"), next);
  leave("txtRentno");
  click("cmdadd");
  EXPECT_EQ(prompter.asked().size(), 1) << messages().toStdString();
  const QString mindex = Office + Project + next;
  EXPECT_EQ(Table(*db, QStringLiteral("loan_rec")).count(QStringLiteral("mindex = ?"), {mindex}), 1);
  // loan_rec is not in the list, since the other user's contract rightly keeps a different mindex
  // there. The schedule rows were added while 00001 was still shown, so a key fixed at that moment
  // would be caught here.
  for (const char* table : {"loan_iss", "loan_dus", "loan_due", "loan_duc", "loan_date", "loan_adv", "loan_set"})
    EXPECT_EQ(Table(*db, QString::fromLatin1(table)).count(QStringLiteral("mindex <> ?"), {mindex}), 0)
        << table << " rows added before the change carry the final key";
}

// One way of making a complete contract unacceptable, with the reaction expected from the screen.
// The spoil functions run outside the fixture class, so the members they use have to be public.
struct Refusal {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Runs on the filled screen just before the save.
  std::function<void(ContractEntryTest&)> spoil;
  const char* message;
  // Name of the box that must hold the cursor after the refusal.
  const char* focus;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class ContractEntryRefusalTest : public ContractEntryTest, public ::testing::WithParamInterface<Refusal> {};

// The contract is complete before it is spoiled, so exactly one check can be the reason for the
// refusal.
TEST_P(ContractEntryRefusalTest, SaveRefusesAnIncompleteContractWithItsMessage) {
  fillHeader();
  fillSchedule();
  GetParam().spoil(*this);
  prompter.script(Answer::Ok);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QString::fromUtf8(GetParam().message));
  EXPECT_EQ(prompter.asked()[0].title, msg::CheckTitle);
  // Real keyboard focus, moved by the screen; the events sent by the helpers do not change it.
  EXPECT_EQ(screen->focusWidget(), w(GetParam().focus));
  EXPECT_EQ(rows("loan_rec"), 0);
  EXPECT_EQ(screen->entry().instalments().size(), 5) << "the schedule stays for the correction";
}

// Each case changes a value without leaving the box, so the check has to happen in the save
// itself. Examples: the contract date goes to 16 November against a loan on 15 November, and the
// principal goes to 120,000 against instalments of 100,000. The shortened ID has the first 12 of
// 13 digits, which shows that a mere beginning of a stored ID does not count as a match.
INSTANTIATE_TEST_SUITE_P(
    Checks, ContractEntryRefusalTest,
    ::testing::Values(
        Refusal{"NoContractDate", [](ContractEntryTest& t) { t.set("txtRentdate", QDate()); },
                "วันที่สัญญาไม่ได้ป้อน กรุณาป้อนวันที่", "txtRentdate"},
        Refusal{"NoLoanDate", [](ContractEntryTest& t) { t.set("txtLoandate", QDate()); },
                "วันที่รับเงินกู้ไม่ได้ป้อน กรุณาป้อนวันที่", "txtLoandate"},
        Refusal{"ContractDateAfterTheLoanDate",
                [](ContractEntryTest& t) { t.set("txtRentdate", t.loanDate().addDays(1)); },
                "วันที่ทำสัญญา มากกว่า วันที่จ่ายเงิน กรุณาป้อนวันที่", "txtRentdate"},
        Refusal{"AnIdThatOnlyBeginsLikeAMembers",
                [](ContractEntryTest& t) { qobject_cast<QLineEdit*>(t.w("txtFarmer"))->setText(MemberId.left(12)); },
                "ไม่มีประวัติในระบบ กรุณาตรวจสอบเลขบัตรให้ถูกต้อง", "txtFarmer"},
        Refusal{"PrincipalChangedAfterTheSchedule",
                [](ContractEntryTest& t) { t.set("txtPrinciple", QVariant::fromValue(ContractsTest::baht("120000.00"))); },
                "ผลรวมงวดชำระไม่เท่ากับจำนวนเงินให้กู้ กรุณาตรวจสอบ", "txtPrinciple"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// The bounds are fiscal year-ends: budget for the loan date, ten years later for a disbursement
// and fifteen for an instalment. The last day allowed, 30 September, is kept, and 1 October is
// emptied.
TEST_F(ContractEntryTest, DatesPastTheirBoundAreEmptiedAndTheCursorMovesOn) {
  fillHeader();
  struct Case {
    const char* control;
    QDate date;
    bool kept;
    // Box that receives the cursor when the date is refused; null for a date that is kept, where
    // the focus is not checked.
    const char* next;
  } const cases[] = {
      {"txtLoandate", QDate(budget, 9, 30), true, nullptr},
      {"txtLoandate", QDate(budget, 10, 1), false, "txtTrnf_date"},
      {"txtTrnf_date", QDate(budget, 10, 1), false, "txtFarmer"},
      {"txtLoandate1", QDate(budget + 10, 9, 30), true, nullptr},
      {"txtLoandate1", QDate(budget + 10, 10, 1), false, "txtRate"},
      {"txtDuedate", QDate(budget + 15, 9, 30), true, nullptr},
      {"txtDuedate", QDate(budget + 15, 10, 1), false, "txtRate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + " " + c.date.toString(Qt::ISODate).toStdString());
    // Puts the focus on a neutral box first. Two cases expect txtRate, and without this the later
    // one could pass on focus left over from the earlier.
    w("txtRid")->setFocus();
    set(c.control, c.date);
    leave(c.control);
    // An emptied box reads back as an invalid date, which compares equal to a default QDate.
    EXPECT_EQ(value(c.control).toDate(), c.kept ? c.date : QDate());
    if (c.next) {
      EXPECT_EQ(screen->focusWidget(), w(c.next));
    }
  }
  EXPECT_TRUE(prompter.asked().isEmpty()) << "no message for a date out of range";
}

TEST_F(ContractEntryTest, RunningTotalsFollowTheirRowsAndRefuseWhatPassesThePrincipal) {
  fillHeader();
  addDisbursement(loanDate(), "40000.00");
  prompter.script(Answer::Ok);
  addInstalment(due(1), "60000.00");
  // 60,000 + 50,000 would pass the principal of 100,000, so this row is refused and the total
  // stays at 60,000.
  addInstalment(due(2), "50000.00");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("เงินงวดชำระมากกว่าเงินกู้ กรุณาตรวจสอบ"));
  EXPECT_EQ(screen->entry().instalments().size(), 1);
  EXPECT_EQ(value("txtRtotal_paid").value<Decimal>(), baht("60000.00"));

  // A disbursement corrected in its grid moves its total with it.
  auto* grid = qobject_cast<QTableView*>(w("grid2"));
  // The cast holds only while the grid shows its buffer model directly, with no proxy model in
  // between.
  auto* model = static_cast<ui::BufferModel*>(grid->model());
  ASSERT_TRUE(model->setData(model->index(0, model->columnOf(QStringLiteral("paid"))),
                             QStringLiteral("130,000.00"), Qt::EditRole));
  EXPECT_EQ(value("txtRtotal_rec").value<Decimal>(), baht("130000.00"));
  // 60,000 + 40,000 reaches the principal exactly, which enables the save although the
  // disbursements now stand at 130,000. That excess is refused only when saving.
  addInstalment(due(2), "40000.00");
  EXPECT_TRUE(enabled("cmdadd"));
  prompter.script(Answer::Ok);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 2);
  EXPECT_EQ(prompter.asked()[1].text, QStringLiteral("เงินที่จ่ายมากกว่าเงินกู้ กรุณาตรวจสอบ"));
  EXPECT_EQ(rows("loan_rec"), 0);
}

TEST_F(ContractEntryTest, CancelDiscardsTheRecordAndReadiesTheNext) {
  fillHeader();
  fillSchedule();
  // The answers are used in order: the first cancel is declined, the second confirmed.
  prompter.script({Answer::No, Answer::Yes});
  click("cmdCancel");
  EXPECT_EQ(screen->entry().instalments().size(), 5) << "No keeps the record";
  EXPECT_TRUE(enabled("cmdadd"));
  click("cmdCancel");
  EXPECT_EQ(prompter.asked().size(), 2);
  EXPECT_EQ(prompter.asked()[1].text, msg::CancelEntry);
  EXPECT_EQ(screen->entry().instalments().size(), 0);
  EXPECT_TRUE(text("txtFarmer").isEmpty());
  EXPECT_TRUE(text("txtProjcode").isEmpty());
  EXPECT_EQ(text("txtLstu"), QStringLiteral("2")) << "the plot selector stays";
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_TRUE(enabled("cmdExit"));
  // The box was locked when the instalments reached the principal; with an empty schedule it must
  // accept amounts again.
  EXPECT_FALSE(ui::isFieldReadOnly(w("txtPayrec")));
  // Until the save the record lives only in the screen, so cancelling leaves nothing to remove
  // from these tables.
  for (const char* table : {"loan_rec", "loan_dus", "loan_iss", "loan_date", "loan_adv"})
    EXPECT_EQ(rows(table), 0) << table;
  EXPECT_EQ(select("loan_cus", "farmer").first().text(QStringLiteral("rentno")), QStringLiteral("00009/2540"));
}

TEST_F(ContractEntryTest, ASecondClerkStoringTheSameContractNumberFirstLeavesTheFirstWithItsMessageAndNothingStored) {
  fillHeader();
  addDisbursement(loanDate(), "100000.00");
  addInstalment(due(1), "100000.00");
  const QString number = text("txtRentno");

  // The second clerk was proposed the same contract number.
  QString otherRid;
  // Runs the second clerk's whole entry and save inside the first clerk's click, at the step
  // before the lock. The screens are swapped and swapped back while that click is still in
  // progress. The hook is a named local, so it is still alive when the click comes.
  support::AtSaveStep race(data::SaveStep::BeforeLock, [&] { otherRid = secondClerkStoresTheSameNumber(); });
  prompter.script(Answer::Ok);
  click("cmdadd");

  // Checked first: if the second clerk had been refused, there would have been no clash to test.
  EXPECT_TRUE(otherPrompter.asked().isEmpty()) << otherPrompter.texts().join(QStringLiteral(" | ")).toStdString();
  ASSERT_EQ(prompter.asked().size(), 1) << messages().toStdString();
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("เลขที่สัญญานี้มีแล้ว กรุณาตรวจสอบ"));
  EXPECT_EQ(prompter.asked()[0].title, msg::CheckTitle);
  const QList<Record> stored = select("loan_rec", "rid");
  ASSERT_EQ(stored.size(), 1);
  // Both clerks used the same contract number, so the record number is what shows whose contract
  // was stored.
  EXPECT_EQ(stored[0].text(QStringLiteral("rid")), otherRid);
  EXPECT_EQ(stored[0].text(QStringLiteral("rentno")), number);
  const QString mindex = Office + Project + number;
  for (const char* table : {"loan_iss", "loan_dus", "loan_due", "loan_set", "loan_adv"})
    EXPECT_EQ(Table(*db, QString::fromLatin1(table)).count(QStringLiteral("mindex = ?"), {mindex}), 1)
        << table << ": the second clerk's rows only";
  EXPECT_EQ(Table(*db, QStringLiteral("loan_date")).count(QStringLiteral("mindex = ?"), {mindex}), 3);
  EXPECT_FALSE(qobject_cast<QLineEdit*>(w("txtRentno"))->isReadOnly()) << "the number opens for the next one";
  EXPECT_EQ(screen->entry().instalments().size(), 1) << "the schedule stays for the next try";
}

// Another clerk stores the contract number this clerk is typing a schedule
// for: adding a row numbered as one of his says the contract number is
// taken, not that the row's number exists.
TEST_F(ContractEntryTest, AContractNumberStoredMeanwhileIsNamedBeforeTheNumbersOfItsRows) {
  fillHeader();
  secondClerkStoresTheSameNumber();
  ASSERT_EQ(rows("loan_rec"), 1) << otherPrompter.texts().join(QStringLiteral(" | ")).toStdString();

  // Describes the boxes of one row and its add button, so that the same steps serve both lists.
  const struct {
    const char* name;
    const char* item;
    const char* date;
    QDate day;
    const char* amount;
    const char* add;
  } rowsTyped[] = {
      {"disbursement 1", "txtItem1", "txtLoandate1", loanDate(), "txtPaid", "cmdAddGrid1"},
      {"instalment 1", "txtItem", "txtDuedate", due(1), "txtPayrec", "cmdAddgrid"},
  };
  for (const auto& r : rowsTyped) {
    SCOPED_TRACE(r.name);
    // Assigning a fresh prompter clears the questions of the previous case while the object itself
    // stays the one the screen was given. Each case then counts from zero.
    prompter = support::ScriptedPrompter();
    prompter.script(Answer::Ok);
    // addDisbursement and addInstalment leave the number to the screen; here it is set to 1 so
    // that it equals the number of a row the second clerk has stored.
    enter(r.item);
    set(r.item, qint64(1));
    set(r.date, r.day);
    leave(r.date);
    enter(r.amount);
    set(r.amount, QVariant::fromValue(baht("100000.00")));
    leave(r.amount);
    click(r.add);
    ASSERT_EQ(prompter.asked().size(), 1) << messages().toStdString();
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("เลขที่สัญญานี้มีแล้ว กรุณาตรวจสอบ"));
    EXPECT_FALSE(qobject_cast<QLineEdit*>(w("txtRentno"))->isReadOnly()) << "the number opens for the next one";
  }
  EXPECT_EQ(screen->entry().instalments().size(), 0);
}

// An office's whole register is never read into the member list: entering
// the ID box shows a window of members in ID order, each key narrows it to
// the members beginning with the typed digits, scrolling to its end brings
// the next window, and a member picked from it fills the member's fields.
TEST_F(ContractEntryTest, TheMemberListHoldsAWindowOfMembersThatTypingNarrowsAndScrollingExtends) {
  // Makes a 13-digit ID from 32 and the index padded to 11 digits: 100 becomes 3200000000100.
  // MemberId begins with 31 and so sorts before all of them.
  const auto generated = [](int i) { return QStringLiteral("32%1").arg(i, 11, 10, QLatin1Char('0')); };
  // Ten more than one window, plus the member from SetUp, so the first window cannot hold everyone
  // and the second is only partly filled.
  const int members = data::WindowRows + 10;
  // Groups all the inserts into a single commit.
  data::Transaction t(*db);
  for (int i = 0; i < members; ++i) {
    Record m(data::tableSchema(QStringLiteral("loan_cus")));
    m.setValue(QStringLiteral("rid"), QStringLiteral("M%1").arg(i));
    m.setValue(QStringLiteral("farmer"), generated(i));
    m.setValue(QStringLiteral("firstname"), QStringLiteral("สมหญิง%1").arg(i));
    m.setValue(QStringLiteral("moo"), QString::number(i % 9 + 1));
    Table(*db, QStringLiteral("loan_cus")).insert(m);
  }
  t.commit();
  auto* list = screen->findChild<QTableWidget*>(QStringLiteral("lstCus"));
  auto* id = qobject_cast<QLineEdit*>(w("txtFarmer"));
  clerk::sitAt(screen.get());
  clerk::clickInto(id);
  ASSERT_TRUE(list->isVisible()) << messages().toStdString();
  ASSERT_EQ(list->rowCount(), data::WindowRows) << "a window, not the register";
  EXPECT_EQ(list->item(0, 0)->text(), MemberId) << "in ID order";
  EXPECT_EQ(list->item(1, 0)->text(), generated(0));

  // Eleven of thirteen digits are typed, which leaves two open: the indexes 100 to 199 match,
  // exactly 100 members.
  clerk::type(id, QStringLiteral("32000000001"));
  ASSERT_EQ(list->rowCount(), 100) << "only the members beginning with the typed digits";
  EXPECT_EQ(list->item(0, 0)->text(), generated(100));
  EXPECT_EQ(list->currentRow(), 0);
  // What remains, 3200000000, fits every index below 1000, so the window is full again. It begins
  // with generated(0) because MemberId does not start with these digits.
  QTest::keyClick(id, Qt::Key_Backspace);
  ASSERT_EQ(list->rowCount(), data::WindowRows) << "a key taken back widens it again";
  EXPECT_EQ(list->item(0, 0)->text(), generated(0));
  // Selecting all and deleting empties the box, which brings back the unfiltered first window with
  // MemberId on top.
  QTest::keyClick(id, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(id, Qt::Key_Backspace);
  ASSERT_EQ(list->rowCount(), data::WindowRows);
  EXPECT_EQ(list->item(0, 0)->text(), MemberId);
  EXPECT_TRUE(list->selectedItems().isEmpty()) << "nothing typed, no member chosen";

  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  // Row 0 is MemberId and row k is generated(k - 1), so the complete list has members + 1 rows and
  // the last one is generated(members - 1).
  ASSERT_EQ(list->rowCount(), members + 1) << "the next window at the list's end";
  EXPECT_EQ(list->item(members, 0)->text(), generated(members - 1));

  // Picks a row that only the second window brought in, which shows that the added rows can be
  // chosen like the first ones.
  clerk::clickRow(list, members);
  EXPECT_EQ(value("txtFarmer").toString(), generated(members - 1));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง%1").arg(members - 1));
  EXPECT_EQ(text("txtMoo"), QString::number((members - 1) % 9 + 1));
}
