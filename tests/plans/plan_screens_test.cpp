// The plan, approval and adjustment screens driven headless.

#include "../contracts/contract_screens_fixture.h"

#include "plans/screens/plan_screens.h"
#include "support/clerk.h"
#include "ui/fields/field_behaviour.h"

#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTableView>

using common::Answer;
using common::Decimal;

namespace {

// Holds the screen under test and a recording printer. open() comes before any test line that
// names a control, since it points the inherited `controls` lookup and `fieldSets` at the new
// screen.
class PlanScreensTest : public ContractScreenTest {
protected:
  void SetUp() override {
    ContractScreenTest::SetUp();
    // Print jobs land in the recorder, where the tests read their layout and rows back through
    // jobs().
    context->printer = &printer;
  }
  // Takes ownership of the screen and hands back its concrete type, so that a test can still call
  // list() or state(). A second open() destroys the earlier screen, so a pointer from the first
  // must not be used after it.
  template <class Screen> Screen* open(Screen* screen) {
    owned.reset(screen);
    controls = [screen](const QString& name) { return screen->control(name); };
    fieldSets = {&screen->fields()};
    return screen;
  }
  // Emits the list's signal directly instead of sending a mouse event, so the screen need not be
  // shown. The row counts from 0.
  void pickInList(QTableView* list, int row) { emit list->clicked(list->model()->index(row, 1)); }
  // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is sent
  // by hand after the index is set. The code is looked up in the item data, not in the visible
  // text.
  void choose(const char* combo, const QString& code) {
    auto* c = qobject_cast<QComboBox*>(w(combo));
    c->setCurrentIndex(c->findData(code));
    emit c->activated(c->currentIndex());
  }
  // Reads the row afresh from the database and returns a copy. The result is dereferenced
  // unchecked, so the row must exist.
  data::Record stored(const char* table, const QString& rid) {
    return *data::Table(*db, QString::fromLatin1(table)).first(QStringLiteral("rid = ?"), {rid});
  }

  support::RecordingReportPrinter printer;
  // Declared after the printer, so the screen is destroyed first, while the printer, the context
  // and the database of the base still exist.
  std::unique_ptr<QWidget> owned;
};

// Follows one plan through Add, a refused save, the first save, a later edit and printing. Each
// step relies on the state the one before it left.
TEST_F(PlanScreensTest, ANewPlanIsNumberedCheckedStoredAndStaysOnScreenForEditing) {
  auto* screen = open(new plans::PlanScreen(*context, plans::PlanScreen::Mode::Entry));
  // The two-digit Buddhist year inside the number: 2022 + 543 = 2565, and 2565 % 100 = 65, so the
  // number would be 123465/00001. It is worked out from the clock because the screen numbers by
  // today's date.
  const QString year = QString::number((QDate::currentDate().year() + 543) % 100);
  click("cmdAddnew");
  EXPECT_EQ(text("txtRid"), QStringLiteral("1234") + year + QStringLiteral("/00001"));
  leave("txtRid");
  EXPECT_EQ(text("txtItem"), QStringLiteral("1"));
  // The reference is built on the office's reference year, 2541 here, and not on the current year
  // used in the plan's number.
  EXPECT_EQ(text("txtRef_id"), QStringLiteral("2541/0001"));
  EXPECT_EQ(text("txtPv_code"), QStringLiteral("1234"));
  // Entering the empty date box fills in today.
  enter("txtMdate");
  EXPECT_EQ(value("txtMdate").toDate(), QDate::currentDate());

  // No plan year: refused with its message, nothing stored, the typing kept.
  set("txtLoan_req1", money("1500000.00"));
  // The refusal opens a message, which needs its answer scripted before the click.
  prompter.script(Answer::Ok);
  click("cmdNewSave");
  // value(0) gives an empty string when no message came, so a missing refusal fails the comparison
  // instead of reading past the list.
  EXPECT_EQ(prompter.texts().value(0), QStringLiteral("แผนปีไม่ได้ป้อน กรุณาป้อนแผนปี"));
  EXPECT_EQ(rows("loan_plan"), 0);
  EXPECT_EQ(value("txtLoan_req1").value<Decimal>(), baht("1500000.00"));

  set("txtPlan_year", QStringLiteral("2566"));
  click("cmdNewSave");
  // Stops the test here if nothing was stored, because stored() below needs the row.
  ASSERT_EQ(rows("loan_plan"), 1);
  const data::Record r = stored("loan_plan", QStringLiteral("1234") + year + QStringLiteral("/00001"));
  EXPECT_EQ(r.text(QStringLiteral("pv_code")), QStringLiteral("1234"));
  // The reference year comes from the office (2541) and stays apart from the plan year typed above
  // (2566).
  EXPECT_EQ(r.text(QStringLiteral("ref_year")), QStringLiteral("2541"));
  EXPECT_EQ(r.text(QStringLiteral("pv_name")), QStringLiteral("เชียงใหม่"));
  EXPECT_EQ(r.decimal(QStringLiteral("loan_req1")), baht("1500000.00"));
  EXPECT_EQ(screen->state(), ui::RecordState::Editing) << "the new plan stays on screen for editing";
  // Once stored, the number identifies the row and is locked, while the plan year can still be
  // changed.
  EXPECT_TRUE(ui::isFieldReadOnly(w("txtRid")));
  EXPECT_FALSE(ui::isFieldReadOnly(w("txtPlan_year")));

  set("txtLoan_req2", money("20.50"));
  // cmdNewSave stored the new row; cmdSave writes later edits to that same row.
  click("cmdSave");
  // The row is fetched again by its number, since `r` is a copy taken before this save.
  EXPECT_EQ(stored("loan_plan", r.text(QStringLiteral("rid"))).decimal(QStringLiteral("loan_req2")), baht("20.50"));

  click("cmdprint");
  ASSERT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(printer.jobs()[0].layout, QStringLiteral("frm_loan_plan"));
  EXPECT_EQ(printer.jobs()[0].rows.rows.size(), 1);
}

// The plan starts with a requested amount, so the test can tell that the approval leaves it alone.
TEST_F(PlanScreensTest, TheApprovalWritesOnlyTheApprovalOfTheChosenPlan) {
  // The approver is stored before the screen opens, so that its code is there for cboApprove to
  // offer.
  insert("approve", {{"app_code", QStringLiteral("A1")}, {"app_name", QStringLiteral("คณะกรรมการ")}});
  insert("loan_plan", {{"rid", QStringLiteral("123465/00001")}, {"plan_year", QStringLiteral("2565")},
                       {"loan_req1", money("10.00")}});
  auto* screen = open(new plans::PlanScreen(*context, plans::PlanScreen::Mode::Approval));
  pickInList(screen->list(), 0);
  EXPECT_TRUE(ui::isFieldReadOnly(w("txtLoan_req1")));
  // Choosing the approver's code also brings in the name that belongs to it.
  choose("cboApprove", QStringLiteral("A1"));
  EXPECT_EQ(text("txtApp_name"), QStringLiteral("คณะกรรมการ"));
  // The box is empty, so entering it puts in today's date, which the stored row is checked for
  // below.
  enter("txtApp_date");
  set("txtLoan_app1", money("5000000.00"));
  click("cmdSave");
  const data::Record r = stored("loan_plan", QStringLiteral("123465/00001"));
  EXPECT_EQ(r.text(QStringLiteral("app_code")), QStringLiteral("A1"));
  EXPECT_EQ(r.date(QStringLiteral("app_date")), QDate::currentDate());
  EXPECT_EQ(r.decimal(QStringLiteral("loan_app1")), baht("5000000.00"));
  // The request is still the 10.00 inserted above.
  EXPECT_EQ(r.decimal(QStringLiteral("loan_req1")), baht("10.00"));
}

// The amount in force is the approved amount plus the signed changes of the same plan year:
// 5,000,000 + 1,000,000 - 200,000 = 5,800,000.
TEST_F(PlanScreensTest, AnAdjustmentStartsFromTheAmountsInForceAndStoresItsChangeWithItsSign) {
  insert("loan_plan", {{"rid", QStringLiteral("123465/00001")}, {"plan_year", QStringLiteral("2565")},
                       {"app_date", QDate(2022, 1, 5)}, {"loan_app1", money("5000000.00")}});
  // The stored changes carry their own sign: direction 1 goes with a positive amount, direction 2
  // with a negative one.
  insert("loan_plan_ed", {{"rid", QStringLiteral("1234165/00001")}, {"plan_year", QStringLiteral("2565")},
                          {"loan_edt1", money("1000000.00")}, {"app_code1", qint64(1)}});
  insert("loan_plan_ed", {{"rid", QStringLiteral("1234165/00002")}, {"plan_year", QStringLiteral("2565")},
                          {"loan_edt1", money("-200000.00")}, {"app_code1", qint64(2)}});
  auto* screen = open(new plans::AdjustmentScreen(*context));
  click("cmdAddnew");
  // Follows the highest stored adjustment, 00002, and keeps its prefix 1234165 whatever today's
  // year is.
  EXPECT_EQ(text("txtRid"), QStringLiteral("1234165/00003"));
  choose("cboLoan_plan", QStringLiteral("123465/00001"));
  EXPECT_EQ(value("txtloan_app1").value<Decimal>(), baht("5800000.00"));
  // The date is taken over from the chosen plan's approval date.
  EXPECT_EQ(value("txtReq_date").toDate(), QDate(2022, 1, 5));

  set("Opt1", QStringLiteral("2"));
  set("txtloan_edt1", money("500"));
  // Leaving the box applies the direction: 2 turns the typed 500 into -500.
  leave("txtloan_edt1");
  EXPECT_EQ(value("txtloan_edt1").value<Decimal>(), baht("-500.00"));
  // A direction chosen after the box was left still signs the stored change.
  set("Opt2", QStringLiteral("2"));
  set("txtloan_edt2", money("300"));
  // The second box is never left before this save, yet its 300 with direction 2 must be stored as
  // -300.
  click("cmdNewSave");
  const data::Record r = stored("loan_plan_ed", QStringLiteral("1234165/00003"));
  EXPECT_EQ(r.decimal(QStringLiteral("loan_edt1")), baht("-500.00"));
  EXPECT_EQ(r.integer(QStringLiteral("app_code1")), 2);
  EXPECT_EQ(r.decimal(QStringLiteral("loan_edt2")), baht("-300.00"));
  // The row keeps the amount in force before its own change, so it holds 5,800,000 and not
  // 5,799,500.
  EXPECT_EQ(r.decimal(QStringLiteral("loan_app1")), baht("5800000.00"));
  EXPECT_EQ(screen->state(), ui::RecordState::Editing);

  // Editing it, choosing its plan again leaves its own change out of the amounts in force.
  choose("cboLoan_plan", QStringLiteral("123465/00001"));
  // If the row's own -500 were counted, this would show 5,799,500 and a further save would apply
  // the change twice.
  EXPECT_EQ(value("txtloan_app1").value<Decimal>(), baht("5800000.00"));

  click("cmdprint3");
  ASSERT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(printer.jobs()[0].layout, QStringLiteral("frm_pay_plan01"));
  // The printed form does include the change: 5,800,000 - 500 = 5,799,500.
  EXPECT_EQ(data::asDecimal(printer.jobs()[0].rows.value(0, QStringLiteral("loan_app1"))), baht("5799500.00"));

  // Deleting asks, marks the row and stays on the next one.
  prompter.script(Answer::Yes);
  pickInList(screen->list(), 0);
  click("cmdDelete");
  // Three adjustments were stored by now; the marked one no longer counts.
  EXPECT_EQ(rows("loan_plan_ed"), 2);
}

TEST_F(PlanScreensTest, ThePlanScreensOpenWithTheOfficesValuesOverAnEmptyTable) {
  // 0 opens the entry screen, 1 the approval screen and 2 the adjustment screen. Each open()
  // replaces the screen before it.
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    if (which == 2)
      open(new plans::AdjustmentScreen(*context));
    else
      open(new plans::PlanScreen(*context, which == 0 ? plans::PlanScreen::Mode::Entry : plans::PlanScreen::Mode::Approval));
    EXPECT_EQ(text("txtPv_code"), QStringLiteral("1234"));
    EXPECT_EQ(text("txtRef_year"), context->session.ref_year.trimmed());
    // Without this check, two blank values would compare equal and hide a session that was never
    // filled.
    EXPECT_FALSE(text("txtRef_year").isEmpty());
    EXPECT_EQ(text("txtProvince"), context->session.tprovince.trimmed());
    EXPECT_FALSE(text("txtProvince").isEmpty());
  }
}

// Neither adjustment changes an amount, so the amount in force stays at the plan's 5,000,000.
TEST_F(PlanScreensTest, TheAdjustmentListsServeEveryModeAndCancelShowsTheFirstAdjustment) {
  insert("loan_plan", {{"rid", QStringLiteral("123465/00001")}, {"plan_year", QStringLiteral("2565")},
                       {"loan_app1", money("5000000.00")}});
  insert("loan_plan_ed", {{"rid", QStringLiteral("1234165/00001")}, {"plan_year", QStringLiteral("2565")},
                          {"num_app", QStringLiteral("มติ 1")}});
  insert("loan_plan_ed", {{"rid", QStringLiteral("1234165/00002")}, {"plan_year", QStringLiteral("2565")},
                          {"num_app", QStringLiteral("มติ 2")}});
  auto* screen = open(new plans::AdjustmentScreen(*context));
  ASSERT_EQ(screen->state(), ui::RecordState::ReadOnly);
  for (const char* name : {"cboLoan_plan", "cboApprove", "Opt1", "Opt2"})
    EXPECT_TRUE(enabled(name)) << name;
  // In view mode a plan chosen changes only what is shown.
  choose("cboLoan_plan", QStringLiteral("123465/00001"));
  EXPECT_EQ(value("txtloan_app1").value<Decimal>(), baht("5000000.00"));

  // Row 1 is the second adjustment, picked so that Cancel has a different row to go back to.
  pickInList(screen->list(), 1);
  ASSERT_EQ(screen->state(), ui::RecordState::Editing);
  EXPECT_FALSE(enabled("cmdAddnew"));
  EXPECT_TRUE(enabled("cboLoan_plan"));
  EXPECT_EQ(text("txtnum_app"), QStringLiteral("มติ 2"));
  click("cmdCancel");
  EXPECT_EQ(screen->state(), ui::RecordState::ReadOnly);
  // Cancel shows the first adjustment again, not the one that was being edited.
  EXPECT_EQ(text("txtRid"), QStringLiteral("1234165/00001"));
  EXPECT_EQ(text("txtnum_app"), QStringLiteral("มติ 1"));
  EXPECT_EQ(text("txtPv_code"), QStringLiteral("1234"));
  EXPECT_TRUE(enabled("cmdAddnew"));
  EXPECT_TRUE(enabled("cboApprove"));
  EXPECT_EQ(stored("loan_plan_ed", QStringLiteral("1234165/00002")).text(QStringLiteral("num_app")), QStringLiteral("มติ 2"));
}

// Each mode shows every command button of the screen, the ones it does not
// allow disabled: view mode starts a new row or leaves, adding saves it or
// cancels (or leaves while nothing is typed), editing saves the edit, cancels or leaves (and deletes an
// adjustment, never a plan).
TEST_F(PlanScreensTest, EachModeShowsEveryButtonAndEnablesWhatItAllows) {
  // Both tables get a row up front, because each pass of the loop later clicks row 0 of its list.
  insert("loan_plan", {{"rid", QStringLiteral("123465/00001")}, {"plan_year", QStringLiteral("2565")}});
  insert("loan_plan_ed", {{"rid", QStringLiteral("1234165/00001")}, {"plan_year", QStringLiteral("2565")}});
  const QStringList names{"cmdAddnew", "cmdNewSave", "cmdSave", "cmdDelete", "cmdCancel", "cmdExit"};
  for (const bool adjustments : {false, true}) {
    SCOPED_TRACE(adjustments ? "f_loan_plan_ed" : "f_loan_plan");
    // The cast gives both branches of the conditional one common type, the base class of the two
    // screens.
    plans::PlanRecordScreen* screen = adjustments ? static_cast<plans::PlanRecordScreen*>(open(new plans::AdjustmentScreen(*context)))
                                                  : open(new plans::PlanScreen(*context, plans::PlanScreen::Mode::Entry));
    screen->resize(1366, 768);
    // isVisible() is true only for a widget whose parents are shown too, so the screen is put up
    // before its buttons are checked.
    clerk::sitAt(screen);
    // Collects the enabled buttons in the order of `names`; the lists compared with it must keep
    // that order.
    const auto enabledButtons = [&] {
      QStringList on;
      for (const QString& name : names) {
        auto* b = qobject_cast<QPushButton*>(screen->control(name));
        EXPECT_TRUE(b->isVisible()) << name.toStdString();
        if (b->isEnabled())
          on << name;
      }
      return on;
    };
    const auto press = [&](const char* name) { clerk::click(qobject_cast<QPushButton*>(w(name))); };
    EXPECT_EQ(enabledButtons(), (QStringList{"cmdAddnew", "cmdExit"})) << "view mode at opening";
    press("cmdAddnew");
    // A new row with nothing typed yet holds nothing to lose, so Exit stays.
    EXPECT_EQ(enabledButtons(), (QStringList{"cmdNewSave", "cmdCancel", "cmdExit"})) << "add mode";
    press("cmdCancel");
    EXPECT_EQ(enabledButtons(), (QStringList{"cmdAddnew", "cmdExit"})) << "view mode after Cancel";
    clerk::clickRow(screen->list(), 0, 1);
    ASSERT_EQ(screen->state(), ui::RecordState::Editing);
    EXPECT_EQ(enabledButtons(), adjustments ? (QStringList{"cmdSave", "cmdDelete", "cmdCancel", "cmdExit"})
                                            : (QStringList{"cmdSave", "cmdCancel", "cmdExit"}))
        << "edit mode";
    press("cmdSave");
    // The save of an unchanged row must go through without a single message.
    EXPECT_TRUE(prompter.texts().isEmpty()) << messages().toStdString();
    // cmdSave leads back to view mode here, whereas cmdNewSave leaves a new plan open for editing.
    EXPECT_EQ(enabledButtons(), (QStringList{"cmdAddnew", "cmdExit"})) << "view mode after the edit's save";
  }
}

// The adjustment screen's province name is the office's, at opening, when
// adding and over a stored row that holds another; the save stores it.
TEST_F(PlanScreensTest, TheAdjustmentsProvinceNameIsTheOfficesInEveryMode) {
  auto* screen = open(new plans::AdjustmentScreen(*context));
  clerk::sitAt(screen);
  const QString province = context->session.tprovince.trimmed();
  // An empty province would let the comparisons below pass on blank boxes.
  ASSERT_FALSE(province.isEmpty());
  EXPECT_EQ(text("txtpv_name"), province) << "at opening, over an empty table";
  clerk::click(qobject_cast<QPushButton*>(w("cmdAddnew")));
  EXPECT_EQ(text("txtpv_name"), province) << "after Add";
  EXPECT_TRUE(ui::isFieldReadOnly(w("txtpv_name")));
  clerk::click(qobject_cast<QPushButton*>(w("cmdCancel")));

  // Holds a province name other than the office's, so the checks can tell which of the two is
  // shown.
  insert("loan_plan_ed", {{"rid", QStringLiteral("1234165/00001")}, {"plan_year", QStringLiteral("2565")},
                          {"pv_name", QStringLiteral("ลำพูน")}});
  // This open() destroys the first screen, so `screen` is not to be used from here on.
  auto* again = open(new plans::AdjustmentScreen(*context));
  clerk::sitAt(again);
  EXPECT_EQ(text("txtpv_name"), province) << "the first row shown, which holds another name";
  clerk::clickRow(again->list(), 0, 1);
  EXPECT_EQ(text("txtpv_name"), province) << "the row chosen";
  clerk::click(qobject_cast<QPushButton*>(w("cmdSave")));
  // Nothing was typed, yet the save replaces the stored name with the office's.
  EXPECT_EQ(stored("loan_plan_ed", QStringLiteral("1234165/00001")).text(QStringLiteral("pv_name")), province);
}

} // namespace
