/*
 * Builds the annual loan plan, plan approval and plan adjustment screens on one shared record
 * screen, and registers them together with the payment report screen. The shared class loads the
 * office's values into the session, adds the list and the print row, and sets the buttons for each
 * mode; PlanScreen and AdjustmentScreen declare their boxes, checks and extra columns. Each
 * constructor declares the fields first, then builds the list, then adds the print buttons, and
 * only then loads rows, because every step uses what the one before created. After that, each
 * state change passes through stateEntered, which refreshes the list, the buttons and the locks. A
 * save takes the boxes through writeRecord into the table's record, where values that have no
 * bound box are filled from the session.
 */
#include "plans/screens/plan_screens.h"

#include "plans/screens/pay_report_screen.h"

#include "common/messages.h"
#include "data/database.h"
#include "data/office_settings.h"
#include "platform/file_error.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/grid_size.h"
#include "ui/report/print_layouts.h"
#include "ui/row_presenter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace plans {

using ui::bound;
using ui::FieldKind;
using ui::RecordState;
using ui::unbound;
namespace msg = common::messages;

namespace {

// Names pass through Latin-1, so this suits control, column and layout names only. Thai text needs
// QStringLiteral or fromUtf8, or its bytes would turn into wrong characters.
QString n(const char* name) { return QString::fromLatin1(name); }

// Both texts are shared by the check methods of the two screen classes: the first reports a
// missing record number, the second a missing plan year.
const QString NoNumber = QStringLiteral("รหัสบันทึกไม่ได้ป้อน กรุณาป้อนรหัสบันทึก");
const QString NoPlanYear = QStringLiteral("แผนปีไม่ได้ป้อน กรุณาป้อนแผนปี");

// These choices go together with modeButtons: its table has no entry for an edit button, and it
// disables cmdExit while a record is being added, as closeBoxWhileAdding = false also asks.
ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.cancel = ui::CancelKind::Reloading;
  o.hasEditButton = false;
  o.closeBoxWhileAdding = false;
  o.editAfterAdd = true;
  return o;
}

// The stored value is the text "1" for an increase or "2" for a decrease. forceSign and
// writeRecord read it back as a number and hand it to signedChange, so the order and the values of
// the choices must stay in step with that function.
ui::FieldSpec option(const char* control, const char* field) {
  ui::FieldSpec s = bound(control, "", field, FieldKind::Option);
  s.choices = [] { return QList<ui::Choice>{{n("1"), QStringLiteral("เพิ่ม")}, {n("2"), QStringLiteral("ลด")}}; };
  return s;
}

// The approver's name, as wide as a name is, on a line of its own.
ui::FieldSpec nameBox(const char* control) {
  ui::FieldSpec s = bound(control, "ชื่อผู้อนุมัติ", "app_name");
  s.width = 40;
  return s;
}

// The office's values: shown, never read from a row; beside the province
// the box of the province name the screen stores.
QList<ui::FieldSpec> officeBoxes(ui::FieldSpec provinceName) {
  // The caller decides how the province name behaves: the plan screen passes a box bound to
  // pv_name, which follows the row, and the adjustment screen passes an unbound one, which
  // showOffice fills from the session.
  return {unbound("txtPv_code", "รหัสสำนักงาน", FieldKind::Text, true),
          ui::beside(unbound("txtRef_year", "ปีงบประมาณ", FieldKind::Text, true)),
          unbound("txtProvince", "จังหวัด", FieldKind::Text, true), ui::beside(std::move(provinceName))};
}

} // namespace

// The series picks the table whose schema the record cycle edits, and later the numbering and item
// sequence. The derived constructor still has to declare fields and call buildList before reload
// may run.
PlanRecordScreen::PlanRecordScreen(ui::ScreenContext& context, Series series, const QString& name, QWidget* parent)
    : RecordScreen(context, data::tableSchema(tableOf(series)), cycle(), parent), m_series(series) {
  setObjectName(name);
  // Comes before any box is filled, since showOffice, the number prefix and writeRecord all take
  // the office code, year and province from the session.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  m_hooks = new ui::FocusHooks(this);
  button(n("cmdAddnew"))->setText(QStringLiteral("เพิ่ม"));
  button(n("cmdNewSave"))->setText(QStringLiteral("บันทึกเพิ่ม"));
  button(n("cmdSave"))->setText(QStringLiteral("บันทึกแก้ไข"));
  button(n("cmdDelete"))->setText(QStringLiteral("ลบข้อมูล"));
  // After the record cycle's own cancel: the first row in number order, in view mode.
  connect(button(n("cmdCancel")), &QPushButton::clicked, this, [this] { reload(); });
}

// Declared fields are looked up first; any other child widget is then found by its object name.
// The cast is needed because fields() is not const, while this lookup changes nothing. The result
// is null when neither search finds the name.
QWidget* PlanRecordScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<PlanRecordScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

// Must run once, before addPrint and reload: the first inserts into m_prints and the second
// refreshes m_model, and both are created here. The list only shows and picks rows; changes go
// through the boxes and writeRecord.
void PlanRecordScreen::buildList(const QList<ui::GridColumn>& columns) {
  m_model = new ui::BufferModel(table(), columns, this);
  m_model->setReadOnly(true);
  m_list = new QTableView(this);
  m_list->setObjectName(n("Grid1"));
  m_list->setModel(m_model);
  m_list->setColumnHidden(0, true);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->horizontalHeader()->setStretchLastSection(true);
  ui::fitGrid(m_list);
  // The view sits directly on the buffer model, so the clicked row number is passed on as it is. A
  // sorting or filtering proxy placed between them would need the index mapped back first.
  connect(m_list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid())
      pickRow(index.row());
  });
  m_prints = new QHBoxLayout;
  // The stretch stays the last item of the row. addPrint inserts at count() - 1, just before it,
  // so the buttons line up on the left in the order they were added: the first print button goes
  // to position 0, its designer button to 1, and the stretch moves to 2.
  m_prints->addStretch(1);
  fieldLayout()->addLayout(m_prints);
  fieldLayout()->addWidget(m_list, 1);
}

// Loads the rows without a filter, ordered by the record number. The constructors call it as their
// loading step, and cmdCancel calls it again, so it has to work at any time after buildList.
void PlanRecordScreen::reload() {
  loadRows(QString(), {}, QStringLiteral("rid"));
  // An empty table leaves the boxes cleared: the office's values are shown all the same.
  showOffice();
  m_model->refresh();
}

// The rows function runs at each click, so a print shows the data of that moment and not of the
// time the screen was built. The optional before step runs once the rows exist and ahead of the
// print, which lets it use the same result. An exception from either one skips the print.
void PlanRecordScreen::addPrint(const char* name, const char* caption, const QString& layout,
                                std::function<data::ResultTable()> rows, std::function<void()> before) {
  auto* print = new ui::mycommandbuttom(n(name), QString::fromUtf8(caption), this);
  connect(print, &QPushButton::clicked, this, [this, layout, rows, before] {
    guarded([&] {
      const data::ResultTable result = rows();
      if (before)
        before();
      ui::printLayouts(context(), {layout}, result);
    });
  });
  m_prints->insertWidget(m_prints->count() - 1, print);
  auto* design = new ui::mycommandbuttom(QStringLiteral("cmdDesign_%1").arg(layout), QStringLiteral("แก้"), this);
  connect(design, &QPushButton::clicked, this,
          [this, layout, rows] { guarded([&] { ui::designLayout(context(), layout, rows(), this); }); });
  // The designer button is created for everyone but shown to administrators only. It fetches its
  // own rows for the layout and does not run the before step.
  design->setVisible(context().session.isAdministrator());
  m_prints->insertWidget(m_prints->count() - 1, design);
}

// These boxes are unbound, so loading a row does not fill them; they are set again after each
// load, row change and state change.
void PlanRecordScreen::showOffice() {
  const common::Session& s = context().session;
  fields().setValue(n("txtPv_code"), s.gcode);
  fields().setValue(n("txtRef_year"), s.ref_year);
  fields().setValue(n("txtProvince"), s.tprovince);
  // Only a province box without a column is filled here. A box bound to pv_name keeps the value of
  // its row, so a stored plan shows the name it was saved with.
  if (const ui::FieldSpec* name = fields().declared(n("txtpv_name")); name && name->field.isEmpty())
    fields().setValue(n("txtpv_name"), s.tprovince);
}

// In view mode adding and leaving are possible; while adding, only saving the new record or
// cancelling; while editing, saving, cancelling, leaving and, if the screen allows it, deleting. A
// screen that never deletes passes false, and cmdDelete then stays disabled in every mode.
void PlanRecordScreen::modeButtons(RecordState state, bool deletes) {
  const bool adding = state == RecordState::Adding;
  const bool editing = state == RecordState::Editing;
  // A button a mode does not allow stays in sight, disabled, so the bar keeps its place.
  const struct {
    const char* name;
    bool enabled;
  } buttons[] = {{"cmdAddnew", state == RecordState::ReadOnly}, {"cmdNewSave", adding},
                 {"cmdSave", editing},                           {"cmdDelete", deletes && editing},
                 {"cmdCancel", adding || editing},               {"cmdExit", !adding}};
  for (const auto& b : buttons) {
    QPushButton* button = this->button(n(b.name));
    // A screen's permanently hidden buttons are skipped, because setVisible(true) below would
    // bring them back at the next state change.
    if (m_hiddenButtons.contains(n(b.name)))
      continue;
    button->setVisible(true);
    button->setEnabled(b.enabled);
  }
}

void PlanRecordScreen::showRow(int row) {
  // The base class fills the boxes from the row first; the office's values go on top afterwards,
  // so the order matters.
  RecordScreen::showRow(row);
  showOffice();
}

// Entering the box sets today's date every time while a record is being added, also over a date
// already there; in other modes the box is left alone. The hook keeps the bare pointer, so name
// must be a string literal or something else that outlives the screen.
void PlanRecordScreen::todayOnEnterWhileAdding(const char* name) {
  hooks().onEnter(control(n(name)), [this, name] {
    if (state() == RecordState::Adding)
      fields().setValue(n(name), QDate::currentDate());
  });
}


void PlanRecordScreen::lock(const QStringList& controls, bool readOnly) {
  for (const QString& c : controls)
    ui::setFieldReadOnly(control(c), readOnly);
}

// Copies the chosen approver's code and name into the two given boxes, both when an entry is
// picked and when the cursor leaves the list. The names of the boxes are parameters because the
// two screens spell them differently. With nothing chosen, or no approver matching the code, the
// boxes keep what they hold.
void PlanRecordScreen::attachApprovers(const QString& codeBox, const QString& nameBox) {
  auto* combo = qobject_cast<QComboBox*>(control(n("cboApprove")));
  const auto copy = [this, combo, codeBox, nameBox] {
    if (combo->currentIndex() < 0)
      return;
    const QString code = combo->currentData().toString();
    // The approvers are read again at each copy, so a name changed since the list was filled is
    // picked up. If a code occurs twice, the row with the lower _rowno wins, because the loop
    // returns at the first match.
    const data::ResultTable r = data::query(
        context().db, QStringLiteral("SELECT app_code, app_name FROM approve WHERE _deleted = 0 ORDER BY _rowno"));
    for (int i = 0; i < r.rows.size(); ++i)
      if (r.value(i, n("app_code")).toString() == code) {
        fields().setValue(codeBox, r.value(i, n("app_code")));
        fields().setValue(nameBox, r.value(i, n("app_name")));
        return;
      }
  };
  connect(combo, &QComboBox::activated, this, copy);
  hooks().onLeave(combo, copy);
}

void PlanRecordScreen::listState(RecordState state) {
  showOffice();
  // A state can be entered before buildList has run, hence the test. m_model is created before
  // m_list there, so a list that exists also has its model.
  if (m_list) {
    // The list is disabled while adding, so a click cannot pick another row in the middle of a new
    // record.
    m_list->setEnabled(state != RecordState::Adding);
    m_model->refresh();
  }
}

// Fills the sequence number and the reference for a new record from its series, the session's
// mref_year and today's date, replacing what the two boxes held. Called when the number box is
// finished, and only while adding, so a stored record keeps its own values.
void PlanRecordScreen::proposeItem() {
  guarded([this] {
    const ItemAndReference r = itemAndReference(context().db, m_series, context().session.mref_year, QDate::currentDate());
    fields().setValue(n("txtItem"), r.item);
    fields().setValue(n("txtRef_id"), r.ref_id);
  });
}

namespace {

// The list entry is the trimmed code, two spaces and the name, and the value is the code alone.
// Rows marked deleted are left out. The lambda holds the context by reference, so the context must
// outlive the field.
ui::FieldSpec approverCombo(ui::ScreenContext& context, const char* label) {
  ui::FieldSpec s = unbound("cboApprove", label, FieldKind::Combo);
  s.choices = [&context] {
    QList<ui::Choice> list;
    const data::ResultTable r =
        data::query(context.db, QStringLiteral("SELECT app_code, app_name FROM approve WHERE _deleted = 0 ORDER BY _rowno"));
    for (int i = 0; i < r.rows.size(); ++i)
      list << ui::Choice{r.value(i, n("app_code")).toString().trimmed(),
                         r.value(i, n("app_code")).toString().trimmed() + QStringLiteral("  ") +
                             r.value(i, n("app_name")).toString().trimmed()};
    return list;
  };
  return s;
}

QList<ui::GridColumn> planColumns() {
  return {{n("plan_year"), QStringLiteral("แผนสินเชื่อปี")},       {n("loan_req1"), QStringLiteral("แจ้งแผนรายบุคคล")},
          {n("loan_req2"), QStringLiteral("แจ้งแผนรายโครงการ")},    {n("app_name"), QStringLiteral("ผู้อนุมัติแผน")},
          {n("app_date"), QStringLiteral("ว/ด/ปอนุมัติแผน")},      {n("loan_app1"), QStringLiteral("อนุมัติแผนรายบุคคล")},
          {n("loan_app2"), QStringLiteral("อนุมัติแผนรายโครงการ")}};
}

} // namespace

// Entry and approval are one class over the same table. Entry creates and edits plans with
// numbering; approval shows the same plan boxes read-only, adds the approval group and offers no
// adding or deleting.
PlanScreen::PlanScreen(ui::ScreenContext& context, Mode mode, QWidget* parent)
    : PlanRecordScreen(context, Series::Plans, mode == Mode::Entry ? n("f_loan_plan") : n("f_loan_plan_app"), parent),
      m_mode(mode) {
  setWindowTitle(QStringLiteral("แผนสินเชื่อประจำปี"));
  const bool approval = mode == Mode::Approval;
  QList<ui::FieldSpec> plan = ui::inGroup(
      QStringLiteral("บันทึกความต้องการแผนสินเชื่อประจำปี"),
      QList<ui::FieldSpec>{bound("txtRid", "เลขที่บันทึก", "rid"), ui::beside(bound("txtMdate", "วันที่", "mdate", FieldKind::Date)),
                           bound("txtRef_id", "อ้างถึง", "ref_id"), ui::beside(bound("txtItem", "ลำดับ", "item", FieldKind::Text, true))} +
          officeBoxes(bound("txtPv_name", "ชื่อจังหวัด", "pv_name")) +
          QList<ui::FieldSpec>{bound("txtPlan_year", "แผนสินเชื่อปี", "plan_year"),
                               ui::beside(bound("txtReq_date", "วันที่ตั้งแผน", "req_date", FieldKind::Date)),
                               bound("txtLoan_req1", "แจ้งแผนรายบุคคล (บาท)", "loan_req1", FieldKind::Amount),
                               ui::beside(bound("txtLoan_req2", "แจ้งแผนรายโครงการ (บาท)", "loan_req2", FieldKind::Amount))});
  // Must be done before the list is copied into specs, or the declared fields would stay editable.
  // The flag holds in every mode, so stateEntered needs no lock of its own for approval.
  if (approval)
    for (ui::FieldSpec& f : plan)
      f.alwaysReadOnly = true;
  QList<ui::FieldSpec> specs = plan;
  if (approval)
    specs += ui::inGroup(QStringLiteral("บันทึกผลอนุมัติแผนสินเชื่อประจำปี"),
                         {bound("txtApp_date", "ว/ด/ป อนุมัติแผน", "app_date", FieldKind::Date),
                          ui::beside(bound("txtNum_app", "มติครั้งที่", "num_app")), approverCombo(context, "ผู้อนุมัติ"),
                          bound("txtApp_code", "รหัสผู้อนุมัติ", "app_code"),
                          nameBox("txtApp_name"),
                          bound("txtLoan_app1", "อนุมัติแผนรายบุคคล (บาท)", "loan_app1", FieldKind::Amount),
                          ui::beside(bound("txtLoan_app2", "อนุมัติแผนรายโครงการ (บาท)", "loan_app2", FieldKind::Amount))});
  declareFields(specs);
  if (approval) {
    // Hiding alone is not enough: the names also go into m_hiddenButtons, which modeButtons checks
    // before it makes a button visible.
    for (const char* hidden : {"cmdAddnew", "cmdNewSave", "cmdDelete"}) {
      button(n(hidden))->hide();
      m_hiddenButtons << n(hidden);
    }
    button(n("cmdSave"))->setText(QStringLiteral("บันทึกอนุมัติ"));
    attachApprovers(n("txtApp_code"), n("txtApp_name"));
    // Unlike the entry dates, an approval date already present is kept; today is proposed only
    // while editing a plan whose box holds no valid date.
    hooks().onEnter(control(n("txtApp_date")), [this] {
      if (state() == RecordState::Editing && !fields().value(n("txtApp_date")).toDate().isValid())
        fields().setValue(n("txtApp_date"), QDate::currentDate());
    });
  } else {
    ui::NumberOptions numbers;
    numbers.control = n("txtRid");
    numbers.field = n("rid");
    // The prefix is a function, so it is worked out from the date at the time a number is needed.
    // A screen left open past midnight uses the new day.
    numbers.prefix = [this] {
      return numberPrefix(this->context().db, Series::Plans, this->context().session.gcode, QDate::currentDate());
    };
    declareNumber(numbers);
    ui::onFinished(qobject_cast<QLineEdit*>(control(n("txtRid"))), this, [this] {
      if (state() == RecordState::Adding)
        proposeItem();
    });
    // Qt calls slots in the order they were connected, so this runs after the handlers connected
    // in the base constructors. The new plan gets the office's province and explicit zero amounts.
    connect(button(n("cmdAddnew")), &QPushButton::clicked, this, [this] {
      fields().setValue(n("txtPv_name"), this->context().session.tprovince);
      fields().setValue(n("txtLoan_req1"), QVariant::fromValue(Decimal()));
      fields().setValue(n("txtLoan_req2"), QVariant::fromValue(Decimal()));
    });
    todayOnEnterWhileAdding("txtMdate");
    todayOnEnterWhileAdding("txtReq_date");
  }
  buildList(planColumns());
  // Reads the number box at click time, so the rows belong to the record then shown.
  const auto printed = [this] { return printedRows(this->context().db, Series::Plans, fields().text(n("txtRid"))); };
  addPrint("cmdprint", "พิมพ์ข้อมูล", n("frm_loan_plan"), printed);
  addPrint("cmdprint1", "พิมพ์ข้อมูล ปีงบประมาณ", n("frm_loan_plan"), printed);
  reload();
  // Set after reload, because reload puts the loaded row's own province name into this bound box.
  fields().setValue(n("txtPv_name"), context.session.tprovince);
}

void PlanScreen::stateEntered(RecordState state) {
  listState(state);
  // No mode deletes a plan.
  modeButtons(state, false);
  // The plan's number and its reference are fixed once it is stored.
  if (m_mode == Mode::Entry && state == RecordState::Editing)
    lock({n("txtRid"), n("txtMdate"), n("txtRef_id")}, true);
}

// Stops at the first failure, with the number tested before the year. Text made only of spaces
// counts as empty, and nullopt means the record may be saved.
std::optional<ui::CheckFailure> PlanScreen::check() {
  if (fields().text(n("txtRid")).trimmed().isEmpty())
    return ui::CheckFailure{n("txtRid"), NoNumber};
  if (fields().text(n("txtPlan_year")).trimmed().isEmpty())
    return ui::CheckFailure{n("txtPlan_year"), NoPlanYear};
  return std::nullopt;
}

void PlanScreen::writeRecord(int row) {
  // Starts from the row as it stands, so columns without a box keep their values when toRecord
  // lays the boxes over it.
  data::Record r = table().row(row);
  fields().toRecord(r);
  // The office code and year have no bound box, so a new plan takes them from the session. They
  // are not touched when editing or approving, so a plan from an earlier year keeps its year.
  if (state() == RecordState::Adding) {
    r.setValue(n("pv_code"), context().session.gcode);
    r.setValue(n("ref_year"), context().session.ref_year);
  }
  table().setRecord(row, r);
}

namespace {

QList<ui::GridColumn> adjustmentColumns() {
  return {{n("plan_year"), QStringLiteral("แผนสินเชื่อปี")},
          {n("loan_app1"), QStringLiteral("เงินอนุมัติบุคคล")},
          {n("loan_app2"), QStringLiteral("เงินอนุมัติโครงการ")},
          {n("loan_edt1"), QStringLiteral("เงินเพิ่มลดรายบุคคล")},
          {n("loan_edt2"), QStringLiteral("เงินเพิ่มลดรายโครงการ")}};
}

// An entry shows the plan year and the two approved amounts to two decimals, rounding halves away
// from zero, so 2.345 reads 2.35. Its value is the plan's record number, which planChosen uses to
// find the plan again.
ui::FieldSpec planCombo(ui::ScreenContext& context) {
  ui::FieldSpec s = unbound("cboLoan_plan", "แผนสินเชื่อ", FieldKind::Combo);
  s.choices = [&context] {
    QList<ui::Choice> list;
    const data::ResultTable r = data::query(
        context.db, QStringLiteral("SELECT rid, plan_year, loan_app1, loan_app2 FROM loan_plan WHERE _deleted = 0 ORDER BY _rowno"));
    for (int i = 0; i < r.rows.size(); ++i)
      list << ui::Choice{r.value(i, n("rid")).toString().trimmed(),
                         r.value(i, n("plan_year")).toString().trimmed() + QStringLiteral("   ") +
                             data::asDecimal(r.value(i, n("loan_app1"))).toString(2, common::Round::HalfAwayFromZero) +
                             QStringLiteral("   ") +
                             data::asDecimal(r.value(i, n("loan_app2"))).toString(2, common::Round::HalfAwayFromZero)};
    return list;
  };
  return s;
}

} // namespace

// The adjustment stores a signed change against a chosen plan. The plan's year, date and amounts
// are filled by planChosen, and the sign of each change comes from Opt1 or Opt2 through forceSign
// and writeRecord.
AdjustmentScreen::AdjustmentScreen(ui::ScreenContext& context, QWidget* parent)
    : PlanRecordScreen(context, Series::Adjustments, n("f_loan_plan_ed"), parent) {
  setWindowTitle(QStringLiteral("ปรับปรุงแผนสินเชื่อ"));
  declareFields(
      ui::inGroup(QStringLiteral("ปรับปรุงแผนสินเชื่อ"),
                  QList<ui::FieldSpec>{bound("txtRid", "เลขที่บันทึก", "rid"),
                                       ui::beside(bound("txtmdate", "วันที่", "mdate", FieldKind::Date)),
                                       bound("txtRef_id", "อ้างถึง", "ref_id"),
                                       ui::beside(bound("txtItem", "ลำดับ", "item", FieldKind::Text, true))} +
                      // The adjustment stores the office's province name, whatever a row holds.
                      officeBoxes(unbound("txtpv_name", "ชื่อจังหวัด", FieldKind::Text, true, 30))) +
      ui::inGroup(QStringLiteral("แผนสินเชื่อที่ปรับ"),
                  {planCombo(context), bound("txtPlan_year", "แผนสินเชื่อปี", "plan_year", FieldKind::Text, true),
                   ui::beside(bound("txtReq_date", "วันที่อนุมัติ", "req_date", FieldKind::Date, true)),
                   bound("txtloan_app1", "อนุมัติแผนรายบุคคล (บาท)", "loan_app1", FieldKind::Amount),
                   ui::beside(bound("txtloan_app2", "อนุมัติแผนรายโครงการ (บาท)", "loan_app2", FieldKind::Amount))}) +
      ui::inGroup(QStringLiteral("การปรับแผน"),
                  {bound("txtApp_date", "ว/ด/ป ปรับแผน", "app_date", FieldKind::Date),
                   ui::beside(bound("txtnum_app", "มติครั้งที่", "num_app")), approverCombo(context, "ผู้อนุมัติปรับ"),
                   bound("txtApp_code", "รหัสผู้อนุมัติ", "app_code"),
                   nameBox("txtapp_name"), option("Opt1", "app_code1"),
                   // The sign of an adjustment follows its kind (increase or decrease), whatever was typed.
                   ui::beside(ui::filledByScreen(bound("txtloan_edt1", "อนุมัติปรับแผนรายบุคคล (บาท)", "loan_edt1", FieldKind::Amount))),
                   option("Opt2", "app_code2"),
                   ui::beside(ui::filledByScreen(bound("txtloan_edt2", "อนุมัติปรับแผนรายโครงการ (บาท)", "loan_edt2", FieldKind::Amount)))}));
  ui::NumberOptions numbers;
  numbers.control = n("txtRid");
  numbers.field = n("rid");
  numbers.prefix = [this] {
    return numberPrefix(this->context().db, Series::Adjustments, this->context().session.gcode, QDate::currentDate());
  };
  declareNumber(numbers);
  ui::onFinished(qobject_cast<QLineEdit*>(control(n("txtRid"))), this, [this] {
    if (state() == RecordState::Adding)
      proposeItem();
  });
  todayOnEnterWhileAdding("txtmdate");
  todayOnEnterWhileAdding("txtApp_date");
  attachApprovers(n("txtApp_code"), n("txtapp_name"));
  auto* plans = qobject_cast<QComboBox*>(control(n("cboLoan_plan")));
  connect(plans, &QComboBox::activated, this, [this] { planChosen(); });
  hooks().onLeave(control(n("txtloan_edt1")), [this] { forceSign(1); });
  hooks().onLeave(control(n("txtloan_edt2")), [this] { forceSign(2); });
  // A new adjustment starts with zero amounts and no plan selected, so the amounts in force appear
  // only after a plan is picked. Clearing the index does not emit activated, so planChosen is not
  // run here.
  connect(button(n("cmdAddnew")), &QPushButton::clicked, this, [this] {
    for (const char* amount : {"txtloan_app1", "txtloan_app2", "txtloan_edt1", "txtloan_edt2"})
      fields().setValue(n(amount), QVariant::fromValue(Decimal()));
    if (auto* combo = qobject_cast<QComboBox*>(control(n("cboLoan_plan"))))
      combo->setCurrentIndex(-1);
  });
  buildList(adjustmentColumns());
  addPrint("cmdprint", "พิมพ์ปรับแผน", n("frm_plan_ed"),
           [this] { return printedRows(this->context().db, Series::Adjustments, fields().text(n("txtRid"))); });
  addPrint("cmdprint1", "พิมพ์ข้อมูล ปีงบประมาณ", n("frm_loan_plan"),
           [this] { return planYearWithAdjustments(this->context().db, fields().text(n("txtPlan_year"))); });
  addPrint("cmdprint2", "พิมพ์สรุปการจ่ายเงินกู้", n("frm_pay_plan"), [this] { return lendingByPlanYear(this->context().db); });
  // Both lambdas share this one table, which lives as long as the button connections that hold it.
  // The first fills it, the second shows it, and the print gets the same rows, so the browse
  // window and the paper agree without a second query. Without a row presenter, only the print
  // takes place.
  auto remaining = std::make_shared<data::ResultTable>();
  addPrint(
      "cmdprint3", "พิมพ์สรุปเงินกู้คงเหลือ", n("frm_pay_plan01"),
      [this, remaining] {
        *remaining = remainingByPlan(this->context().db);
        return *remaining;
      },
      [this, remaining] {
        if (this->context().rows)
          this->context().rows->show(QStringLiteral("สรุปเงินกู้คงเหลือ"), *remaining);
      });
  reload();
}

void AdjustmentScreen::stateEntered(RecordState state) {
  listState(state);
  // The plan and approver lists and the directions can be used in every mode;
  // a new adjustment is started only from view mode.
  for (const char* name : {"cboLoan_plan", "cboApprove", "Opt1", "Opt2"})
    ui::setFieldReadOnly(control(n(name)), false);
  modeButtons(state, true);
  if (state == RecordState::Adding) {
    // While adding, the amounts in force come from planChosen and are not typed.
    lock({n("txtloan_app1"), n("txtloan_app2")}, true);
  } else if (state == RecordState::Editing) {
    // The two change amounts are locked while editing, but their directions stay usable. Switching
    // a stored 500 from "1" to "2" therefore still changes the record, to -500, when writeRecord
    // applies the sign.
    lock({n("txtRid"), n("txtmdate"), n("txtRef_id"), n("txtApp_code"), n("txtloan_edt1"), n("txtloan_edt2")}, true);
  }
}

// Fills the year, date and amounts in force from the chosen plan; the date box takes the plan's
// approval date, app_date. If nothing is selected, or the plan has been deleted since the list was
// filled, the boxes stay as they are.
void AdjustmentScreen::planChosen() {
  auto* combo = qobject_cast<QComboBox*>(control(n("cboLoan_plan")));
  if (!combo || combo->currentIndex() < 0)
    return;
  guarded([this, combo] {
    const data::ResultTable r = data::query(
        context().db,
        QStringLiteral("SELECT plan_year, app_date, loan_app1, loan_app2 FROM loan_plan WHERE _deleted = 0 AND rid = ?"),
        {combo->currentData().toString()});
    if (r.rows.isEmpty())
      return;
    const QString year = r.value(0, n("plan_year")).toString();
    // An adjustment being edited leaves its own stored change out of the amounts in force.
    const QString own = state() == RecordState::Adding ? QString() : fields().text(n("txtRid"));
    // For a plan approved at 1,000,000 whose only adjustment is the +100,000 now being edited, the
    // amount in force is 1,000,000: counting the record's own change would apply it twice. A new
    // adjustment passes an empty number, as it has nothing stored to leave out.
    const InForce in = amountsInForce(context().db, year, data::asDecimal(r.value(0, n("loan_app1"))),
                                      data::asDecimal(r.value(0, n("loan_app2"))), own);
    fields().setValue(n("txtPlan_year"), year);
    fields().setValue(n("txtReq_date"), data::asDate(r.value(0, n("app_date"))));
    fields().setValue(n("txtloan_app1"), QVariant::fromValue(in.loan_app1));
    fields().setValue(n("txtloan_app2"), QVariant::fromValue(in.loan_app2));
  });
}

// Corrects the sign as soon as the cursor leaves the amount, so the user sees what will be stored:
// 500 typed under "2" becomes -500. With no direction chosen, toInt gives 0, and signedChange
// receives that.
void AdjustmentScreen::forceSign(int which) {
  const QString box = which == 1 ? n("txtloan_edt1") : n("txtloan_edt2");
  const int direction = fields().text(which == 1 ? n("Opt1") : n("Opt2")).toInt();
  fields().setValue(box, QVariant::fromValue(signedChange(direction, data::asDecimal(fields().value(box)))));
}

// The year failure names no control, because the year box is read-only here and is filled by
// choosing a plan rather than by typing.
std::optional<ui::CheckFailure> AdjustmentScreen::check() {
  if (fields().text(n("txtRid")).trimmed().isEmpty())
    return ui::CheckFailure{n("txtRid"), NoNumber};
  if (fields().text(n("txtPlan_year")).trimmed().isEmpty())
    return ui::CheckFailure{QString(), NoPlanYear};
  return std::nullopt;
}

void AdjustmentScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fields().toRecord(r);
  if (state() == RecordState::Adding)
    r.setValue(n("pv_code"), context().session.gcode);
  // Unlike a plan, an adjustment takes the session's year and province name at every save, edits
  // included; only the office code is kept from the first save.
  r.setValue(n("ref_year"), context().session.ref_year);
  r.setValue(n("pv_name"), context().session.tprovince);
  // The stored change always carries its direction's sign, whether or not the
  // cursor passed through the box after the choice.
  for (int which : {1, 2}) {
    const QString field = QStringLiteral("loan_edt%1").arg(which);
    // Works on the record after toRecord, pairing app_code1 with loan_edt1 and app_code2 with
    // loan_edt2. A value forceSign has already corrected comes out the same, so applying the sign
    // twice does no harm.
    r.setValue(field, QVariant::fromValue(signedChange(int(r.integer(QStringLiteral("app_code%1").arg(which))),
                                                       r.decimal(field))));
  }
  table().setRecord(row, r);
}

// Each entry's name equals the object name its constructor sets, so the two must be changed
// together. The lambdas build a screen only when called, and entry and approval differ just in the
// mode they pass.
void registerScreens(const ui::ScreenAdder& add) {
  const QString menu = QStringLiteral("แผนสินเชื่อ");
  add({n("f_loan_plan"), QStringLiteral("แผนสินเชื่อประจำปี"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new PlanScreen(context, PlanScreen::Mode::Entry); }});
  add({n("f_loan_plan_app"), QStringLiteral("อนุมัติแผนสินเชื่อประจำปี"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new PlanScreen(context, PlanScreen::Mode::Approval); }});
  add({n("f_loan_plan_ed"), QStringLiteral("ปรับปรุงแผนสินเชื่อ"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new AdjustmentScreen(context); }});
  registerPayReportScreen(add);
}

} // namespace plans
