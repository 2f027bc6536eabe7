/*
 * Drives the pending contract screen from the list to the stored rows: a test stores pending
 * loan_rec rows, opens the screen, picks a contract, types its dates and schedule, and then saves
 * or cancels. The fixture's helpers do these steps through the screen's own controls, and prompter
 * answers the questions the screen asks, so an answer has to be scripted before the click that
 * raises the question. Results are read back from the tables and from the screen. The tests cover
 * a full save, the rules for listing and locking, cancelling, a failed save and its retry, a row
 * changed in the meantime, and refused entries.
 */
#include "contract_screens_fixture.h"

#include "common/messages.h"
#include "contracts/keys.h"
#include "contracts/screens/contract_list.h"
#include "contracts/screens/pending_contract_screen.h"
#include "ledger/card_run.h"
#include "support/clerk.h"
#include "ui/fields/field_behaviour.h"
#include "ui/status_line.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScopeGuard>
#include <QTableView>

using common::Answer;
using common::Decimal;
using contracts::PendingContractScreen;
using data::Record;
namespace msg = common::messages;

namespace {

const QString Office = QStringLiteral("1234");
const QString Project = QStringLiteral("00259");
const QString MemberId = QStringLiteral("3100500123457");

} // namespace

// The request contract screen over pending contracts as the transfer of an
// approved request leaves them: a contract of 100,000.00 at 4 % with two
// grace years, taken on 15 March 1994.
class PendingContractTest : public ContractScreenTest {
public:
  // The member's rentno ends in 2536 while the pending contracts end in 2537, so a save that wrote
  // its own number to the member row would show up in the first test.
  void SetUp() override {
    ContractScreenTest::SetUp();
    insert("loan_cus", {{"farmer", MemberId}, {"firstname", QStringLiteral("สมชาย")}, {"rentno", QStringLiteral("00009/2536")}});
  }

  // The pending loan_rec row, with exactly the fields the transfer writes.
  QString storePending(const QString& serial, qint64 graceYears = 2, const QString& office = Office,
                       const FieldValues& dates = {}, bool marked = false) {
    const QString rentno = serial + QStringLiteral("/2537");
    // For serial 00001 the key is 1234 + 00259 + 00001/2537, that is "12340025900001/2537". It is
    // returned because the tests use it to find the rows of one contract in every schedule table.
    const QString mindex = office + Project + rentno;
    // The record number comes out as "123403703/00001". Neither rentdate nor loandate is set here,
    // and that is what makes the row pending: a row with either of them is not listed.
    FieldValues fields{{"rid", office + QStringLiteral("03703/") + serial},
                       {"mdate", QDate(1994, 2, 20)},
                       {"ref_id", QStringLiteral("12340370300") + serial.right(3)},
                       {"ref_name", QStringLiteral("ใบคำขอกู้ 12/37")},
                       {"trnf_date", QDate(1994, 1, 10)},
                       {"pv_code", office},
                       {"rentno", rentno},
                       {"prentno", office + rentno},
                       {"mindex", mindex},
                       {"projcode", Project},
                       {"projname", QStringLiteral("โครงการทดสอบ")},
                       {"projcode1", QStringLiteral("01")},
                       {"projname1", QStringLiteral("โครงการรอง")},
                       {"code", QStringLiteral("01")},
                       {"type", QStringLiteral("02")},
                       {"typeplan", QStringLiteral("01")},
                       {"cus_code", QStringLiteral("01")},
                       {"plan", QStringLiteral("37")},
                       {"farmer", MemberId},
                       {"name", QStringLiteral("สมชาย ใจดี")},
                       {"sex", QStringLiteral("นาย")},
                       {"firstname", QStringLiteral("สมชาย")},
                       {"lastname", QStringLiteral("ใจดี")},
                       {"address", QStringLiteral("12 ม.3")},
                       {"no", QStringLiteral("12")},
                       {"moo", QStringLiteral("3")},
                       {"tbone", QStringLiteral("ป่าแดด")},
                       {"aphur", QStringLiteral("เมือง")},
                       {"jwat", QStringLiteral("เชียงใหม่")},
                       {"postal", QStringLiteral("50100")},
                       {"lmoo", QStringLiteral("3")},
                       {"ltbone", QStringLiteral("ป่าแดด")},
                       {"lamphur", QStringLiteral("เมือง")},
                       {"ljwat", QStringLiteral("เชียงใหม่")},
                       {"ltype", QStringLiteral("01")},
                       {"titleno", QStringLiteral("1111")},
                       {"group", QStringLiteral("2")},
                       {"plang", QStringLiteral("5")},
                       {"rai", money("5")},
                       {"ngan", money("2")},
                       {"wa", money("50.50")},
                       {"principle", money("100000.00")},
                       {"dcapital", money("100000.00")},
                       {"rate", money("4.00")},
                       {"unp_year", graceYears}};
    // Lets a caller add rentdate or loandate, which turns the row into one that the list must
    // leave out.
    fields << dates;
    insert("loan_rec", fields, marked);
    return mindex;
  }

  // Can be called again within one test, and then replaces the earlier screen. fieldSets holds
  // pointers into the screen, so it must be set anew each time; the controls lambda looks the
  // screen up when it is called.
  void open() {
    screen = std::make_unique<PendingContractScreen>(*context);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&screen->fields(), &screen->scheduleFields()};
    screen->show();
  }
  // Emits the list's clicked signal directly instead of sending a mouse event, so the handler runs
  // whatever the state or visibility of the list.
  void clickList(int row, int column) {
    contracts::ContractList* list = screen->list();
    emit list->clicked(list->cell(row, column));
  }
  // Column 1 lies within the ten columns where a click picks the contract; column 11 would only
  // move the list.
  void pick(int row = 0) { clickList(row, 1); }
  void typeDates(const QDate& loanDate = QDate(1994, 3, 15)) {
    set("txtRentdate", QDate(1994, 3, 1));
    set("txtLoandate", loanDate);
    set("edtRemarks", QStringLiteral("ตามคำขอกู้"));
  }
  // Without an amount, txtPaid keeps what the screen puts there. keySchedule() relies on this to
  // disburse the whole 100,000.00 in one row.
  void addDisbursement(const char* amount = nullptr) {
    enter("txtItem1");
    enter("txtLoandate1");
    enter("txtPaid");
    if (amount)
      set("txtPaid", money(amount));
    click("cmdAddGrid1");
  }
  // The row's number is not typed: the helper just enters txtItem and leaves the numbering to the
  // screen, which gives 1 and 2 for two calls in a row.
  void addInstalment(const QDate& due, const char* amount) {
    enter("txtItem");
    set("txtDuedate", due);
    enter("txtPayrec");
    set("txtPayrec", money(amount));
    click("cmdAddgrid");
  }
  // One disbursement of the full amount against two instalments of 50,000.00 makes both totals
  // 100,000.00, the condition for the save to be offered. The loan date must be typed before this,
  // or the first instalment is refused.
  void keySchedule() {
    addDisbursement();
    addInstalment(QDate(1997, 3, 31), "50000.00");
    addInstalment(QDate(1998, 3, 31), "50000.00");
  }

  // The tables compared before and after a cancel. The member table is among them, so a change
  // there would be noticed too.
  const QStringList contractTables{QStringLiteral("loan_rec"), QStringLiteral("loan_dus"), QStringLiteral("loan_due"),
                                   QStringLiteral("loan_iss"), QStringLiteral("loan_set"), QStringLiteral("loan_duc"),
                                   QStringLiteral("loan_date"), QStringLiteral("loan_adv"), QStringLiteral("loan_cus")};
  // The fixture owns the screen. A test that places it in another widget must take it out again
  // before that widget is destroyed.
  std::unique_ptr<PendingContractScreen> screen;
};

// Follows one contract the whole way: what a pick shows, what the save writes to each table, and
// whether the ledger can then work out a card from those rows.
TEST_F(PendingContractTest, CompletesAContractWithTwoGraceYearsAndItsCardRunsToAnAsOfRow) {
  const QString mindex = storePending(QStringLiteral("00001"));
  open();
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rec_ad0"));
  EXPECT_TRUE(screen->windowTitle().contains(QStringLiteral("จังหวัดเชียงใหม่")));
  pick();
  ASSERT_TRUE(screen->isPicked());
  EXPECT_EQ(text("txtMindex"), mindex);
  EXPECT_EQ(value("txtUnp_year").toLongLong(), 2);
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("โครงการหลักทดสอบ"));
  EXPECT_EQ(text("txtCus_name"), QStringLiteral("เกษตรกร"));
  EXPECT_EQ(text("txtRef_year"), QStringLiteral("2541"));
  EXPECT_TRUE(ui::isFieldReadOnly(w("txtPrinciple")));
  EXPECT_FALSE(ui::isFieldReadOnly(w("txtRentdate")));
  typeDates();
  keySchedule();
  EXPECT_EQ(value("txtRtotal_rec").value<Decimal>(), baht("100000.00"));
  EXPECT_EQ(value("txtRtotal_paid").value<Decimal>(), baht("100000.00"));
  ASSERT_TRUE(enabled("cmdadd"));
  // The one question expected after a successful save is whether to print, and No ends it there.
  // Comparing the full list of texts also proves that no refusal came up on the way.
  prompter.script(Answer::No);
  click("cmdadd");
  ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("คุณพิมพ์ข้อมูลหรือไม่")}) << messages().toStdString();

  ASSERT_EQ(rows("loan_rec"), 1) << "the pending row is completed in place";
  // The record number is read from the stored row because the rid_it keys of the schedule and
  // calendar rows are built from it below.
  const Record contract = select("loan_rec", mindex, "rid").first();
  const QString rid = contract.text(QStringLiteral("rid"));
  EXPECT_EQ(contract.date(QStringLiteral("rentdate")), QDate(1994, 3, 1));
  EXPECT_EQ(contract.date(QStringLiteral("loandate")), QDate(1994, 3, 15));
  EXPECT_EQ(contract.text(QStringLiteral("remarks")), QStringLiteral("ตามคำขอกู้"));
  EXPECT_EQ(contract.integer(QStringLiteral("unp_year")), 2);
  EXPECT_EQ(contract.text(QStringLiteral("ref_year")), QStringLiteral("2541"));
  EXPECT_EQ(contract.date(QStringLiteral("editdate")), QDate::currentDate());
  EXPECT_EQ(contract.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_FALSE(contract.logical(QStringLiteral("trnf_flag")));
  EXPECT_EQ(contract.decimal(QStringLiteral("dcapital")), baht("100000.00")) << "the pending row's own value";
  EXPECT_EQ(contract.text(QStringLiteral("name")), QStringLiteral("สมชาย ใจดี"));
  EXPECT_EQ(contract.text(QStringLiteral("projcode1")), QStringLiteral("01"));
  EXPECT_EQ(contract.date(QStringLiteral("trnf_date")), QDate(1994, 1, 10));

  EXPECT_EQ(rows("loan_set", mindex), 1);
  EXPECT_EQ(rows("loan_iss", mindex), 1);
  // The pending row has code 01, but it is not carried over to the loan_iss row.
  EXPECT_TRUE(select("loan_iss", mindex).first().text(QStringLiteral("code")).isEmpty());
  for (const char* table : {"loan_dus", "loan_due"}) {
    const QList<Record> schedule = select(table, mindex);
    ASSERT_EQ(schedule.size(), 2) << table;
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(schedule[i].integer(QStringLiteral("item")), i + 1);
      EXPECT_EQ(schedule[i].text(QStringLiteral("rid_it")), contracts::rowKey(rid, i + 1));
      EXPECT_EQ(schedule[i].decimal(QStringLiteral("payrec")), baht("50000.00"));
    }
  }
  // The expected calendar has a "7" row on each due date and an "8" row on each 30 September from
  // 1994 to 1998. The item numbers jump from 5 to 8, so a row's position in the list does not tell
  // its number.
  const struct {
    qint64 item;
    const char* stu;
    QDate due;
    const char* payrec;
  } calendar[] = {{1, "8", QDate(1994, 9, 30), "0"},        {2, "8", QDate(1995, 9, 30), "0"},
                  {3, "8", QDate(1996, 9, 30), "0"},        {4, "7", QDate(1997, 3, 31), "50000.00"},
                  {5, "8", QDate(1997, 9, 30), "50000.00"}, {8, "7", QDate(1998, 3, 31), "50000.00"},
                  {9, "8", QDate(1998, 9, 30), "0"}};
  const QList<Record> duc = select("loan_duc", mindex);
  // The sizes must agree before the loop starts, since it uses the index of a stored row to read
  // the expected array.
  ASSERT_EQ(duc.size(), int(std::size(calendar)));
  for (int i = 0; i < duc.size(); ++i) {
    SCOPED_TRACE(calendar[i].item);
    EXPECT_EQ(duc[i].integer(QStringLiteral("item")), calendar[i].item);
    EXPECT_EQ(duc[i].text(QStringLiteral("stu")), QString::fromLatin1(calendar[i].stu));
    EXPECT_EQ(duc[i].date(QStringLiteral("duedate")), calendar[i].due);
    EXPECT_EQ(duc[i].decimal(QStringLiteral("payrec")), baht(calendar[i].payrec));
    // The key uses the stored item number and not the position: the sixth row has item 8 and ends
    // in "08".
    EXPECT_EQ(duc[i].text(QStringLiteral("rid_it")), contracts::rowKey(rid, calendar[i].item));
    EXPECT_EQ(duc[i].decimal(QStringLiteral("rate_n")), baht("4.00"));
  }
  const QList<Record> dates = select("loan_date", mindex, "tps");
  ASSERT_EQ(dates.size(), 3) << "a completed contract gets its calculation-date rows";
  EXPECT_EQ(dates[0].integer(QStringLiteral("tps")), 7);
  EXPECT_EQ(rows("loan_adv"), 0);
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_cus")).first()->text(QStringLiteral("rentno")),
            QStringLiteral("00009/2536"))
      << "the member row is not touched";

  EXPECT_FALSE(screen->isPicked());
  EXPECT_TRUE(text("txtRid").isEmpty());
  EXPECT_EQ(screen->table().size(), 0) << "the completed contract has left the list";

  // The date lies after the last calendar row, 30 September 1998, so the run has to pass over the
  // whole schedule before it closes with the as-of row.
  const QDate asOf(1998, 12, 31);
  const ledger::CardRunResult card = ledger::CardEngine(*db).run(mindex, asOf);
  // The refusal text is read only if the check fails, because gtest evaluates a streamed message
  // in that case alone.
  ASSERT_TRUE(card.ok()) << card.refusal->toStdString();
  ASSERT_FALSE(card.rows.isEmpty());
  const ledger::CardRow& last = card.rows.last();
  EXPECT_EQ(last.mid, QStringLiteral("9"));
  EXPECT_EQ(last.date, asOf);
  EXPECT_EQ(last.rcpno, QStringLiteral("วันที่คำนวณ"));
  // No repayment is stored in this test, so the balance on the last row is still the full
  // principal.
  EXPECT_EQ(last.bcapital, baht("100000.00"));
}

// The list opens at the office's last pending contract: the clerk who
// clicks that row, types its remarks (leaving them by Tab) and saves
// completes that contract alone, and the status line names it by its
// record number as its box shows it.
TEST_F(PendingContractTest, TheListOpensAtTheLastPendingContractAndWhatIsTypedThereIsStoredOnIt) {
  const QString first = storePending(QStringLiteral("00001"));
  const QString last = storePending(QStringLiteral("00002"));
  open();
  QMainWindow window;
  window.setCentralWidget(screen.get());
  // setCentralWidget() makes the window the owner of a screen that the fixture's unique_ptr owns
  // as well. The guard is declared after the window and so runs before its destructor, also when
  // an ASSERT leaves the test early. Without it the screen would be deleted twice.
  const auto giveBack = qScopeGuard([&window] { (void)window.takeCentralWidget(); });
  clerk::sitAt(screen.get());
  contracts::ContractList* list = screen->list();
  ASSERT_EQ(screen->table().size(), 2);
  // Two rows are listed, so row 1 is the last one, and it is current before anything has been
  // clicked.
  EXPECT_EQ(list->currentIndex().row(), 1);
  clerk::clickRow(list, 1, 1);
  ASSERT_TRUE(screen->isPicked());
  EXPECT_EQ(text("txtMindex"), last);
  set("txtRentdate", QDate(1994, 3, 1));
  set("txtLoandate", QDate(1994, 3, 15));
  clerk::type(w("edtRemarks"), QStringLiteral("ตามคำขอกู้"));
  // The number is taken from the box now because a successful save empties it, and the status line
  // is compared with it afterwards.
  const QString shownNumber = qobject_cast<QLineEdit*>(w("txtRid"))->displayText();
  clerk::tab(screen.get());
  // Moving the focus away shows that Tab leaves the remarks box, so the text is stored from a box
  // the clerk has already left.
  EXPECT_NE(QApplication::focusWidget(), w("edtRemarks"));
  clerk::clickInto(w("txtRentdate"));
  keySchedule();
  prompter.script(Answer::No);
  clerk::click(qobject_cast<QAbstractButton*>(w("cmdadd")));
  ASSERT_FALSE(screen->isPicked()) << messages().toStdString();
  EXPECT_EQ(shownNumber, QStringLiteral("123403703/00002"));
  EXPECT_EQ(ui::statusText(screen.get()), QStringLiteral("บันทึกแล้ว เลขที่ ") + shownNumber);
  EXPECT_EQ(select("loan_rec", last, "rid").first().text(QStringLiteral("remarks")), QStringLiteral("ตามคำขอกู้"));
  // The other pending contract must stay without remarks, which would fail if the save had gone to
  // the first row of the list.
  EXPECT_TRUE(select("loan_rec", first, "rid").first().text(QStringLiteral("remarks")).isEmpty());
  EXPECT_EQ(screen->table().size(), 1) << "the completed contract has left the list";
}

// Rows 00002 to 00005 each break one condition: another office, a rentdate, a loandate, and a
// deletion mark. Only 00001 meets them all, so a list of one row proves each condition by itself.
TEST_F(PendingContractTest, ListsOnlyTheOfficesPendingContractsAndLocksTheScreenWhilePicked) {
  storePending(QStringLiteral("00001"));
  storePending(QStringLiteral("00002"), 0, QStringLiteral("9999"));
  storePending(QStringLiteral("00003"), 0, Office, {{"rentdate", QDate(1994, 3, 1)}});
  storePending(QStringLiteral("00004"), 0, Office, {{"loandate", QDate(1994, 3, 1)}});
  storePending(QStringLiteral("00005"), 0, Office, {}, true);
  open();
  ASSERT_EQ(screen->table().size(), 1);
  EXPECT_EQ(screen->table().row(0).text(QStringLiteral("rentno")), QStringLiteral("00001/2537"));
  EXPECT_FALSE(enabled("cmdCancel"));
  EXPECT_TRUE(ui::isFieldReadOnly(w("txtPayrec")));

  clickList(0, 11);
  EXPECT_FALSE(screen->isPicked()) << "a click right of the tenth column only moves the list";
  EXPECT_TRUE(text("txtRid").isEmpty());
  // Column 10 is the last one that picks, so together with the click on column 11 this fixes the
  // limit from both sides.
  clickList(0, 10);
  ASSERT_TRUE(screen->isPicked());
  EXPECT_EQ(text("txtRentno"), QStringLiteral("00001/2537"));
  // The list is disabled while a contract is picked, so the clerk cannot move to another row
  // before saving or cancelling.
  EXPECT_FALSE(screen->list()->isEnabled());
  EXPECT_TRUE(enabled("cmdExit")) << "a contract picked is no typed work";
  EXPECT_TRUE(enabled("cmdCancel"));
  EXPECT_FALSE(enabled("cmdadd"));
  EXPECT_FALSE(enabled("cmdTr2"));
  // Closing is refused with a message that has to be acknowledged, so an answer must be ready
  // before close() is called.
  prompter.script(common::Answer::Ok);
  EXPECT_FALSE(screen->close()) << "the close box waits for Save or Cancel";
  EXPECT_EQ(prompter.asked().last().text, common::messages::CloseRefused) << "and says so";
  // The picked row stands out by its background colour while the list is disabled.
  const QModelIndex tinted = screen->list()->cell(0, 1);
  EXPECT_EQ(screen->list()->model()->data(tinted, Qt::BackgroundRole).value<QColor>(), QColor(255, 200, 200));
}

TEST_F(PendingContractTest, CancelLeavesThePendingRowAsTheTransferLeftItAlsoAfterALaterSave) {
  const QString first = storePending(QStringLiteral("00001"));
  const QString second = storePending(QStringLiteral("00002"), 0);
  // Taken after the rows are stored and before the screen opens, so that the comparison would also
  // reveal a write made by opening or picking.
  const QStringList before = snapshot(contractTables);
  open();
  pick(0);
  typeDates();
  keySchedule();
  // The two answers are used in order: the first click on Cancel gets No and keeps the two
  // instalments, the second gets Yes and drops them.
  prompter.script({Answer::No, Answer::Yes});
  click("cmdCancel");
  EXPECT_TRUE(screen->isPicked()) << "No keeps the completion";
  EXPECT_EQ(screen->completion().instalments().size(), 2);
  click("cmdCancel");
  EXPECT_FALSE(screen->isPicked());
  EXPECT_EQ(prompter.asked()[1].text, msg::CancelEntry);
  EXPECT_EQ(snapshot(contractTables), before);
  EXPECT_TRUE(enabled("cmdExit"));

  // The cancelled contract is still pending and stays in row 0, so the second contract is row 1.
  // Saving it on the same screen shows whether anything typed for the first one was left behind.
  pick(1);
  typeDates(QDate(1994, 4, 1));
  addDisbursement();
  addInstalment(QDate(1995, 3, 31), "100000.00");
  prompter.script(Answer::No);
  click("cmdadd");
  // The prompter counts over the whole test: two cancel questions and the print question make
  // three.
  ASSERT_EQ(prompter.asked().size(), 3) << messages().toStdString();
  for (const char* table : {"loan_dus", "loan_due", "loan_iss", "loan_set", "loan_duc", "loan_date"})
    EXPECT_EQ(rows(table, first), 0) << table << ": nothing of the cancelled completion";
  EXPECT_FALSE(select("loan_rec", first, "rid").first().date(QStringLiteral("loandate")).isValid());
  EXPECT_EQ(rows("loan_dus", second), 1);
  // With no grace years and one instalment, three rows fit the pattern of the first test: 30
  // September 1994, 31 March 1995 and 30 September 1995.
  EXPECT_EQ(rows("loan_duc", second), 3);
}

// Takes away a table the save needs, checks that nothing was stored, then puts the table back and
// saves again from the same screen without typing anything anew.
TEST_F(PendingContractTest, ASaveThatCannotBeStoredSaysWhyAndKeepsTheCompletion) {
  const QString mindex = storePending(QStringLiteral("00001"));
  open();
  pick();
  typeDates();
  keySchedule();
  // The calculation-date rows are the save's last write: everything before them must go back.
  db->exec(QStringLiteral("ALTER TABLE loan_date__all RENAME TO loan_date_away"));
  prompter.script(Answer::Ok);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.asked()[0].text.startsWith(msg::SaveFailed)) << messages().toStdString();
  EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
  // The table has to be back before the counts below, because loan_date is one of the tables they
  // read.
  db->exec(QStringLiteral("ALTER TABLE loan_date_away RENAME TO loan_date__all"));
  for (const char* table : {"loan_dus", "loan_due", "loan_iss", "loan_set", "loan_duc", "loan_date"})
    EXPECT_EQ(rows(table), 0) << table;
  EXPECT_FALSE(select("loan_rec", mindex, "rid").first().date(QStringLiteral("rentdate")).isValid());
  ASSERT_TRUE(screen->isPicked()) << "the completion stays for another try";
  EXPECT_EQ(value("txtLoandate").toDate(), QDate(1994, 3, 15));
  EXPECT_EQ(screen->completion().instalments().size(), 2);

  prompter.script(Answer::No);
  click("cmdadd");
  ASSERT_EQ(prompter.asked().size(), 2) << messages().toStdString();
  // These are the counts of a single save. If the first try had left rows behind or the screen had
  // doubled its entries, loan_dus would hold more than 2 and loan_duc more than 7.
  const QList<QPair<const char*, qint64>> expected{{"loan_dus", 2}, {"loan_due", 2}, {"loan_iss", 1},
                                                   {"loan_set", 1}, {"loan_duc", 7}, {"loan_date", 3}};
  for (const auto& e : expected)
    EXPECT_EQ(rows(e.first, mindex), e.second) << e.first << ": the second try stores one set of rows";
}

// The row changes in the table after the screen has picked it, so the screen still works from the
// old state. The save has to notice this, write nothing to the tables checked below and keep the
// contract picked.
TEST_F(PendingContractTest, RefusesTheSaveOfAContractAnotherClerkCompletedOrRemoved) {
  const struct {
    const char* name;
    std::function<void(Record&)> meanwhile;
  } cases[] = {
      {"completed", [](Record& r) { r.setValue(QStringLiteral("rentdate"), QDate(1994, 3, 2)); }},
      {"removed", [](Record& r) { r.setMarked(true); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rounds store the same serial, so the row of the round before must go first. A new
    // prompter likewise starts the count of questions at zero.
    data::Table(*db, QStringLiteral("loan_rec")).zap();
    const QString mindex = storePending(QStringLiteral("00001"));
    prompter = support::ScriptedPrompter();
    open();
    pick();
    typeDates();
    keySchedule();
    Record stored = *data::Table(*db, QStringLiteral("loan_rec")).first();
    c.meanwhile(stored);
    // A deletion mark is set by row number through mark(), while a changed field is written with
    // update(), so the two cases take different paths.
    if (stored.isMarked())
      data::Table(*db, QStringLiteral("loan_rec")).mark(stored.rowno());
    else
      data::Table(*db, QStringLiteral("loan_rec")).update(stored);
    prompter.script(Answer::Ok);
    click("cmdadd");
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(msg::SaveFailed)) << messages().toStdString();
    for (const char* table : {"loan_dus", "loan_iss", "loan_set", "loan_duc", "loan_date"})
      EXPECT_EQ(rows(table, mindex), 0) << table;
    EXPECT_TRUE(screen->isPicked());
    // Answering Yes ends the refused completion before the next round builds its own screen.
    prompter.script(Answer::Yes);
    click("cmdCancel");
  }
}

// Builds the totals up step by step to find the point where the save is offered, then checks that
// a refused instalment changes neither the schedule nor the total.
TEST_F(PendingContractTest, TheSaveIsOfferedWhenTheTotalsAgreeAndBadEntriesAreRefused) {
  storePending(QStringLiteral("00001"));
  open();
  pick();
  set("txtRentdate", QDate(1994, 3, 1));

  prompter.script(Answer::Ok);
  // The loan date is still empty, so this instalment is refused. The same call is made again once
  // the date is set, and then it is accepted.
  addInstalment(QDate(1997, 3, 31), "100000.00");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("วันที่รับเงินกู้ไม่ได้ป้อน กรุณาป้อนวันที่"))
      << "no calendar row is made from an empty loan date";
  EXPECT_EQ(screen->completion().calendar().size(), 0);

  set("txtLoandate", QDate(1994, 3, 15));
  addInstalment(QDate(1997, 3, 31), "100000.00");
  EXPECT_FALSE(enabled("cmdadd")) << "nothing disbursed yet";
  // The instalment stands at 100,000.00, so 60,000.00 disbursed is not yet enough. The further
  // 40,000.00 makes the two sides equal.
  addDisbursement("60000.00");
  EXPECT_FALSE(enabled("cmdadd"));
  addDisbursement("40000.00");
  EXPECT_TRUE(enabled("cmdadd")) << "a disbursement that makes the totals agree offers the save";

  const struct {
    const char* name;
    qint64 number;
    QDate due;
    const char* message;
  } refusals[] = {
      {"a number already used", 1, QDate(1998, 3, 31), "งวดที่ 1 มีแล้ว กรุณาตรวจสอบ"},
      {"no due date", 2, QDate(), "วันที่ครบกำหนดชำระไม่ได้ป้อน กรุณาป้อนวันที่"},
      {"no number", 0, QDate(1998, 3, 31), "งวดไม่ได้ป้อน กรุณาป้อนงวด"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    // The prompter keeps its earlier questions, so each round compares with the count taken just
    // before and expects exactly one more.
    const int asked = int(prompter.asked().size());
    prompter.script(Answer::Ok);
    set("txtItem", r.number);
    set("txtDuedate", r.due);
    enter("txtPayrec");
    set("txtPayrec", money("10.00"));
    click("cmdAddgrid");
    ASSERT_EQ(prompter.asked().size(), asked + 1);
    EXPECT_EQ(prompter.asked().last().text, QString::fromUtf8(r.message));
    EXPECT_EQ(screen->completion().instalments().size(), 1);
  }
  // None of the three refused entries of 10.00 has found its way into the total.
  EXPECT_EQ(value("txtRtotal_paid").value<Decimal>(), baht("100000.00"));
}
