/*
 * Lets the user complete a pending loan contract: pick a row of the list, type its dates and
 * remarks, add disbursements and instalments, then save. A pick copies the row into the header
 * boxes and starts m_completion, which holds the two schedules and judges whether their totals
 * agree. m_picked is the state the rest turns on: it opens the entry boxes and Cancel, shuts Exit
 * and the list, and is dropped again by browse(). Saving runs through the record cycle of the base
 * class, which calls back into check(), writeRecord(), writeDirect() and afterSave(). Header
 * values reach the checks and the save through draft(), so what is typed there counts before the
 * table row itself is changed.
 */
#include "contracts/screens/pending_contract_screen.h"

#include "contracts/screens/schedule_panel.h"

#include "data/office_settings.h"
#include "codes/lookups.h"
#include "common/messages.h"
#include "common/screen_title.h"
#include "contracts/screens/contract_list.h"
#include "contracts/screens/field_declarations.h"
#include "ui/fields/form_area.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "data/schema.h"
#include "ui/grid/grid_size.h"
#include "ui/screen_window.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/stgrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace contracts {

using common::Decimal;
using ui::FieldKind;
namespace msg = common::messages;

namespace {

ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.cancel = ui::CancelKind::Discarding; // the screen asks its own question first
  o.exitQuestion = msg::ExitEdit;
  o.hasEditButton = false;               // the pick starts the completion
  o.namedBy = QStringLiteral("txtRid");  // the pending row's own number: nothing is numbered here
  return o;
}

// The first eight columns carry Thai captions; the others get their field name with a capital
// first letter, so "rentdate" is headed "Rentdate" and "rate_c" is headed "Rate_c".
QList<ui::GridColumn> listColumns() {
  QList<ui::GridColumn> columns{
      {QStringLiteral("rid"), QStringLiteral("รหัสบันทึก")},     {QStringLiteral("mdate"), QStringLiteral("วันที่บันทึก")},
      {QStringLiteral("rentno"), QStringLiteral("เลขที่สัญญา")},  {QStringLiteral("projname"), QStringLiteral("ชื่อโครงการ")},
      {QStringLiteral("sex"), QStringLiteral("คำนำหน้า")},       {QStringLiteral("firstname"), QStringLiteral("ชื่อ")},
      {QStringLiteral("lastname"), QStringLiteral("นามสกุล")},    {QStringLiteral("address"), QStringLiteral("ที่อยู่")},
  };
  for (const char* f : {"no", "moo", "tbone", "aphur", "jwat", "rentdate", "lmoo", "ltbone", "lamphur", "ltype",
                        "titleno", "group", "plang", "rai", "ngan", "wa", "loandate", "principle", "rate", "code",
                        "type", "plan", "farmer", "rate_c", "trnf_flag", "trnf_date", "editdate", "typeplan",
                        "remarks", "rpay"}) {
    const QString field = QString::fromLatin1(f);
    columns << ui::GridColumn{field, field.left(1).toUpper() + field.mid(1)};
  }
  return columns;
}

} // namespace

// The order of the steps matters. The fields and the schedule panel must exist before
// connectHandlers(), which looks controls up by name and uses some without a null test. browse()
// comes last because it touches the list, both grid models, the side lists and the buttons.
PendingContractScreen::PendingContractScreen(ui::ScreenContext& context, QWidget* parent)
    : RecordScreen(context, contractTable(), cycle(), parent), m_completion(context.db, context.session),
      m_contract(contractTable()) {
  setObjectName(QStringLiteral("f_loan_rec_ad0"));
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
  setWindowTitle(common::screenTitle(QStringLiteral("สัญญาเงินกู้ จากเอกสารคำขอกู้"),
                                     QStringLiteral("จังหวัด") + context.session.tprovince.trimmed(),
                                     QDate::currentDate()));

  using ui::beside;
  using ui::inGroup;
  // The boxes declared without the trailing true, txtRentdate, txtLoandate and edtRemarks, are the
  // same three that draft() reads back. Another header box opened for typing must be named in
  // draft() as well, or its value would never reach the checks or the saved record.
  declareFields(
      inGroup(QStringLiteral("การบันทึก"), {
          bound("txtRid", "เลขที่บันทึก", "rid", FieldKind::Text, true),
          beside(bound("txtMdate", "วันที่บันทึก", "mdate", FieldKind::Date, true)),
          bound("txtRef_id", "เลขที่คำขอกู้", "ref_id", FieldKind::Text, true),
          beside(bound("txtRef_name", "อ้างถึง", "ref_name", FieldKind::Text, true)),
          bound("txtPv_code", "รหัสสำนักงาน", "pv_code", FieldKind::Text, true),
          beside(unbound("txtRef_year", "ปีงบประมาณ", FieldKind::Text, true, 4)),
          beside(unbound("txtProvince", "จังหวัด", FieldKind::Text, true, 50)),
          bound("txtTrnf_date", "วันที่ขอกู้", "trnf_date", FieldKind::Date, true),
          beside(unbound("txtCname", "ผู้บันทึก", FieldKind::Text, true, 70)),
      }) +
      inGroup(QStringLiteral("โครงการ"), QList<ui::FieldSpec>{
          bound("txtProjcode", "โครงการ", "projcode", FieldKind::Text, true),
          beside(bound("txtProjname", "", "projname", FieldKind::Text, true)),
      } + projectCodeFields("รหัสงาน") + QList<ui::FieldSpec>{
          bound("txtCus_code", "ประเภทผู้กู้", "cus_code", FieldKind::Text, true),
          beside(unbound("txtCus_name", "", FieldKind::Text, true, 100)),
          bound("txtPlan", "ใช้เงินตามแผนปี", "plan", FieldKind::Text, true),
      }) +
      inGroup(QStringLiteral("สัญญา"), {
          bound("txtRentno", "สัญญาเลขที่", "rentno", FieldKind::Text, true),
          beside(bound("txtPrentno", "", "prentno", FieldKind::Text, true)),
          beside(bound("txtMindex", "", "mindex", FieldKind::Text, true)),
          bound("txtRentdate", "วันที่สัญญา", "rentdate", FieldKind::Date),
          beside(bound("txtLoandate", "วันที่รับเงินกู้", "loandate", FieldKind::Date)),
          bound("txtPrinciple", "จำนวนเงินให้กู้", "principle", FieldKind::Amount, true),
          beside(bound("txtUnp_year", "ปลอดต้น (ปี)", "unp_year", FieldKind::Integer, true)),
          bound("txtRate", "อัตราดอกเบี้ย", "rate", FieldKind::Amount, true),
          beside(bound("txtRate_c", "อัตราค่าปรับ", "rate_c", FieldKind::Amount, true)),
          bound("edtRemarks", "หมายเหตุ", "remarks", FieldKind::Memo),
      }) +
      borrowerFields(bound("txtFarmer", "เลขบัตรประชาชน", "farmer", FieldKind::Text, true), true) +
      inGroup(QStringLiteral("ที่ดิน"), plotFields()));
  ui::setOpensMaximised(this);

  m_list = new ContractList(table(), listColumns(), this);
  ui::fitGrid(m_list);
  fieldLayout()->insertWidget(0, m_list);
  connect(m_list, &ContractList::picked, this, &PendingContractScreen::pickContract);
  buildSchedule();
  connectHandlers();
  loadPending();
  browse();
}

PendingContractScreen::~PendingContractScreen() = default;

// The schedule's entry boxes live in their own field set, m_schedule, apart from the header's
// fields(). Clearing or reading the header therefore leaves them alone, and browse() has to clear
// both.
void PendingContractScreen::buildSchedule() {
  const SchedulePanel schedule = buildSchedulePanel(this, m_schedule, m_completion.disbursements(),
                                                    m_completion.instalments(),
                                                    {QStringLiteral("Grid2"), QStringLiteral("Grid3"), false});
  connect(schedule.addDisbursement, &QPushButton::clicked, this, &PendingContractScreen::addDisbursement);
  connect(schedule.addInstalment, &QPushButton::clicked, this, &PendingContractScreen::addInstalment);
  m_disbursementModel = schedule.disbursementModel;
  m_instalmentModel = schedule.instalmentModel;
  m_grid2 = schedule.disbursementGrid;
  m_grid3 = schedule.instalmentGrid;
  ui::RaisedPanel* panel = schedule.panel;
  QVBoxLayout* rows = schedule.rows;

  auto* buttons = new QHBoxLayout;
  auto* save = new ui::mycommandbuttom(QStringLiteral("cmdadd"), QStringLiteral("ยืนยันการบันทึก"), panel);
  connect(save, &QPushButton::clicked, this, &PendingContractScreen::saveContract);
  // The calendar renumbering run has no place on this screen: shown, never enabled.
  auto* renumber = new ui::mycommandbuttom(QStringLiteral("cmdTr2"), QStringLiteral("ประมวลผลใส่รหัส REC >item ( DUC )"), panel);
  renumber->setEnabled(false);
  buttons->addWidget(save);
  buttons->addWidget(renumber);
  rows->addLayout(buttons);

  auto* lists = new QHBoxLayout;
  const QStringList dueCaptions{QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("วันครบกำหนด"),
                                QStringLiteral("จำนวนเงินต้น")};
  // The position in m_lists matters: the enter handlers fill index 0 from loan_dus, 1 from
  // loan_due and 2 from loan_iss. showLists() goes by object name instead, so a list that is moved
  // or renamed needs both places kept in step.
  m_lists << ui::makeSideList(QStringLiteral("lstLoan_dus"), dueCaptions, this)
          << ui::makeSideList(QStringLiteral("lstLoan_due"), dueCaptions, this)
          << ui::makeSideList(QStringLiteral("lstLoan_iss"),
                          {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("วันจ่ายเงินกู้"),
                           QStringLiteral("จำนวนเงินกู้")},
                          this);
  // Column 1 holds the project name and gets 160 pixels; the other three get 60 each.
  for (QTableWidget* list : m_lists) {
    for (int c = 0; c < 4; ++c)
      list->setColumnWidth(c, c == 1 ? 160 : 60);
    ui::fitGrid(list);
    lists->addWidget(list);
  }
  buttons->addStretch(1);
  fieldLayout()->addWidget(panel);
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(lists);
}

// Looks in the header fields first, then in the schedule's fields, then among all child widgets,
// which is how buttons such as cmdAddgrid are found. An unknown name gives null. The const_cast is
// there only to reach the non-const fields() from a const method.
QWidget* PendingContractScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<PendingContractScreen*>(this)->fields().control(name))
    return w;
  if (QWidget* w = m_schedule.control(name))
    return w;
  return findChild<QWidget*>(name);
}

// The enter hooks each test m_picked first, because the cursor can reach an entry box while no
// contract is under way, and there would then be no project or schedule to work from.
void PendingContractScreen::connectHandlers() {
  m_hooks = new ui::FocusHooks(this);
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  // Shows how the contract's project is already scheduled, as a guide for the new instalment. The
  // next number is put in the box on every entry, replacing whatever stood there.
  m_hooks->onEnter(c("txtItem"), [this] {
    if (!m_picked)
      return;
    const QString projname = fields().text(QStringLiteral("txtProjname"));
    ui::fillSideList(m_lists[0], scheduleOfProject(context().db, QStringLiteral("loan_dus"), projname));
    ui::fillSideList(m_lists[1], scheduleOfProject(context().db, QStringLiteral("loan_due"), projname));
    showLists({QStringLiteral("lstLoan_dus"), QStringLiteral("lstLoan_due")});
    m_schedule.setValue(QStringLiteral("txtItem"), m_completion.nextInstalmentNumber());
  });
  // The add button opens only once the cursor has reached the amount, the last box of the entry;
  // addInstalment() shuts it again after a successful add.
  m_hooks->onEnter(c("txtPayrec"), [this] {
    if (m_picked)
      control(QStringLiteral("cmdAddgrid"))->setEnabled(true);
  });
  m_hooks->onEnter(c("txtItem1"), [this] {
    if (!m_picked)
      return;
    ui::fillSideList(m_lists[2], scheduleOfProject(context().db, QStringLiteral("loan_iss"),
                                               fields().text(QStringLiteral("txtProjname"))));
    showLists({QStringLiteral("lstLoan_iss")});
    m_schedule.setValue(QStringLiteral("txtItem1"), m_completion.nextDisbursementNumber());
  });
  m_hooks->onEnter(c("txtLoandate1"), [this] {
    if (m_picked)
      m_schedule.setValue(QStringLiteral("txtLoandate1"), fields().value(QStringLiteral("txtLoandate")));
  });
  // Proposes the whole principal as a single payment: with 50000 in txtPrinciple the box shows
  // 50000. The user types over it when the loan is paid out in parts, but coming back into the box
  // puts the full principal there again.
  m_hooks->onEnter(c("txtPaid"), [this] {
    if (!m_picked)
      return;
    m_schedule.setValue(QStringLiteral("txtPaid"), fields().value(QStringLiteral("txtPrinciple")));
    control(QStringLiteral("cmdAddGrid1"))->setEnabled(true);
  });

  // The null slot drops every connection from the button's click to this screen, the base class's
  // included. Without that, the inherited handler would run beside the one connected next, and a
  // click on Cancel or Exit would be handled twice.
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &PendingContractScreen::cancelContract);
  disconnect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &PendingContractScreen::exitContract);
}

// Reads the rows for the session's own gcode and puts the cursor on the last one. With no pending
// rows the index passed is -1, which is no row.
void PendingContractScreen::loadPending() {
  loadRows(PendingContracts, {context().session.gcode.trimmed()}, {}, data::TableBuffer::Sight::Last);
  m_list->refresh(data::TableBuffer::Sight::Last);
  m_list->setCurrentRow(table().size() - 1);
}

// Returns a copy of the current row with the three typed boxes laid over it; the table stays as
// loaded until writeRecord(). Each box finds its column through its declaration, so txtRentdate
// goes into rentdate. When no row is current the result is an empty contract record, so callers
// need no range test of their own.
data::Record PendingContractScreen::draft() {
  if (nrec() < 0 || nrec() >= table().size())
    return data::Record(contractTable());
  data::Record r = table().row(nrec());
  for (const char* control : {"txtRentdate", "txtLoandate", "edtRemarks"}) {
    const QString name = QString::fromLatin1(control);
    r.setValue(fields().declared(name)->field, fields().value(name));
  }
  return r;
}

// Ignored while another contract is picked, so a second click cannot swap the row under a
// half-entered schedule; the way out is a save or a cancel. Rows outside the table are ignored as
// well.
void PendingContractScreen::pickContract(int row) {
  if (m_picked || state() == ui::RecordState::Adding || row < 0 || row >= table().size())
    return;
  // showRow() does nothing unless m_showing is set, so the header is filled by a pick alone and
  // not by other row changes of the record cycle.
  m_showing = true;
  pickRow(row);
  m_showing = false;
  m_picked = true;
  // The completion must be started before refreshSchedule() and applyButtons(), which read its
  // totals.
  m_completion.start(table().row(row));
  m_list->setPicked(table().row(row).text(QStringLiteral("rid")));
  m_list->setEnabled(false);
  refreshSchedule();
  applyButtons();
  focus(QStringLiteral("txtRentdate"));
}

// Besides the row's own fields it looks up the names that belong to four of its codes, since the
// row stores only the codes. The province comes from the session, not from the row.
void PendingContractScreen::showRow(int row) {
  if (!m_showing)
    return;
  const data::Record& r = table().row(row);
  fields().fromRecord(r);
  data::Database& db = context().db;
  const struct {
    const char* control;
    const char* table;
    const char* field;
  } names[] = {{"txtPt_name", "pjtypes", "code"},
               {"txtPl_name", "pjloans", "type"},
               {"txtPo_name", "pjobjs", "typeplan"},
               {"txtCus_name", "typecus", "cus_code"}};
  for (const auto& n : names)
    fields().setValue(QString::fromLatin1(n.control),
                      codes::nameOf(db, QString::fromLatin1(n.table), r.text(QString::fromLatin1(n.field))));
  fields().setValue(QStringLiteral("txtProvince"), context().session.tprovince);
}

// Leaves the office's own values standing in the otherwise empty header, taken from the session.
void PendingContractScreen::clearHeader() {
  fields().clear();
  const common::Session& s = context().session;
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode);
  fields().setValue(QStringLiteral("txtRef_year"), s.mref_year);
  fields().setValue(QStringLiteral("txtProvince"), s.tprovince);
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
}

// The resting state, reached at opening, after a save and after a cancel. m_picked is dropped and
// the completion discarded first, because refreshSchedule() and applyButtons() derive the totals,
// the locks and the buttons from them. Added instalments and disbursements that were not saved are
// lost here.
void PendingContractScreen::browse() {
  m_picked = false;
  m_completion.discard();
  clearHeader();
  m_schedule.clear();
  for (const char* name : {"txtItem", "txtItem1"})
    m_schedule.setValue(QString::fromLatin1(name), qint64(0));
  m_list->setPicked({});
  m_list->setEnabled(true);
  showLists({});
  refreshSchedule();
  for (const char* name : {"cmdAddgrid", "cmdAddGrid1"})
    control(QString::fromLatin1(name))->setEnabled(false);
  applyButtons();
  m_list->setFocus(Qt::OtherFocusReason);
}

// Derives the buttons and locks from m_picked alone, apart from cmdadd, which also needs the
// totals to agree. Cancel and Exit are opposites: a picked contract must be saved or cancelled
// before the screen can be left. The cycle's own add, edit, save and delete buttons stay hidden,
// as picking and cmdadd take their place.
void PendingContractScreen::applyButtons() {
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdSave", "cmdDelete"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdCancel"))->setVisible(true);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  button(QStringLiteral("cmdCancel"))->setEnabled(m_picked);
  allowExit(!m_picked);
  control(QStringLiteral("cmdadd"))->setEnabled(m_picked && m_completion.totalsAgree());
  for (const char* name : {"txtItem", "txtDuedate", "txtPayrec", "txtItem1", "txtLoandate1", "txtPaid"})
    ui::setFieldReadOnly(m_schedule.control(QString::fromLatin1(name)), !m_picked);
}

// Must follow every change to the completion's schedules, or the grids, the totals and the save
// button would show the earlier state. Mind the names: txtRtotal_paid shows the instalment total,
// although txtPaid is the entry box of a disbursement.
void PendingContractScreen::refreshSchedule() {
  m_instalmentModel->refresh();
  m_disbursementModel->refresh();
  m_schedule.setValue(QStringLiteral("txtRtotal_paid"), QVariant::fromValue(m_completion.instalmentTotal()));
  m_schedule.setValue(QStringLiteral("txtRtotal_rec"), QVariant::fromValue(m_completion.disbursementTotal()));
  control(QStringLiteral("cmdadd"))->setEnabled(m_picked && m_completion.totalsAgree());
}

// Shows the named side lists and hides the others; an empty list of names hides them all.
void PendingContractScreen::showLists(const QStringList& names) {
  for (QTableWidget* list : m_lists)
    list->setVisible(names.contains(list->objectName()));
}

void PendingContractScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

// On a refusal the typed values stay and the cursor goes back to the box at fault, so the user can
// correct just that one. After a success the date and amount are emptied. The focus call comes
// last because entering txtItem runs its hook, which proposes the next number and shows the side
// lists again.
void PendingContractScreen::addInstalment() {
  const auto failure = m_completion.addInstalment(draft(), m_schedule.value(QStringLiteral("txtItem")).toLongLong(),
                                                  m_schedule.value(QStringLiteral("txtDuedate")).toDate(),
                                                  m_schedule.value(QStringLiteral("txtPayrec")).value<Decimal>());
  if (failure) {
    context().prompter.stop(failure->message, msg::CheckTitle);
    ui::putCursorBack(control(failure->control));
    return;
  }
  refreshSchedule();
  showLists({});
  control(QStringLiteral("cmdAddgrid"))->setEnabled(false);
  m_schedule.setValue(QStringLiteral("txtDuedate"), QDate());
  m_schedule.setValue(QStringLiteral("txtPayrec"), QVariant::fromValue(Decimal()));
  focus(QStringLiteral("txtItem"));
}

// Works as addInstalment() does, with the disbursement's boxes. It too passes draft(), so the
// entry is judged against the header as typed now rather than as loaded.
void PendingContractScreen::addDisbursement() {
  const auto failure = m_completion.addDisbursement(draft(), m_schedule.value(QStringLiteral("txtItem1")).toLongLong(),
                                                    m_schedule.value(QStringLiteral("txtLoandate1")).toDate(),
                                                    m_schedule.value(QStringLiteral("txtPaid")).value<Decimal>());
  if (failure) {
    context().prompter.stop(failure->message, msg::CheckTitle);
    ui::putCursorBack(control(failure->control));
    return;
  }
  refreshSchedule();
  showLists({});
  control(QStringLiteral("cmdAddGrid1"))->setEnabled(false);
  m_schedule.setValue(QStringLiteral("txtLoandate1"), QDate());
  m_schedule.setValue(QStringLiteral("txtPaid"), QVariant::fromValue(Decimal()));
  focus(QStringLiteral("txtItem1"));
}

std::optional<ui::CheckFailure> PendingContractScreen::check() {
  const auto failure = m_completion.check(draft());
  if (!failure)
    return std::nullopt;
  return ui::CheckFailure{failure->control, failure->message};
}

// The flag for adding is ignored: the checks are the same either way.
QList<data::LockedCheck> PendingContractScreen::lockedChecks(bool) { return m_completion.lockedChecks(draft()); }

// Keeps a copy of the record after prepareSave() has worked on it, because writeDirect() gets no
// row and takes its contract from m_contract. The draft has to be taken before setRecord(), as it
// starts from the row being replaced.
void PendingContractScreen::writeRecord(int row) {
  data::Record r = draft();
  m_completion.prepareSave(r);
  table().setRecord(row, r);
  m_contract = r;
}

QList<data::TableBuffer*> PendingContractScreen::savedBuffers() { return m_completion.savedBuffers(table()); }

void PendingContractScreen::writeDirect() { m_completion.writeDirect(m_contract); }

// Setting m_saved is how saveContract() learns that the save went through. The second question is
// asked only after a yes to the first, and its answer changes nothing. The rows are then read
// again before browse() returns the screen to its resting state.
void PendingContractScreen::afterSave() {
  m_saved = true;
  // The screen has no printout; the two questions stay as the office knows them.
  if (context().prompter.confirm(QStringLiteral("คุณพิมพ์ข้อมูลหรือไม่"), msg::WarningTitle))
    context().prompter.confirm(QStringLiteral("คุณพิมพ์ข้อมูลลงฟอร์มหรือไม่"), msg::WarningTitle);
  loadPending();
  browse();
}

// m_saved is cleared first so that an earlier save cannot pass for this one. If saveEdit() returns
// without reaching afterSave(), the contract is still picked, and applyButtons() sets the buttons
// and boxes for going on with it. After a success browse() has already run, and the cursor goes to
// the list.
void PendingContractScreen::saveContract() {
  if (!m_picked)
    return;
  m_saved = false;
  saveEdit();
  applyButtons();
  if (m_saved)
    m_list->setFocus(Qt::OtherFocusReason);
}

// The question comes before anything is undone, so a no leaves the typed values and the schedules
// as they are. cancelRecord() ends the cycle's part; browse() then drops the schedules.
void PendingContractScreen::cancelContract() {
  if (!m_picked || !confirmCancel())
    return;
  cancelRecord();
  browse();
}

// Tests the button because the slot can also be called without a click, and would then pass by the
// lock that applyButtons() sets during a pick.
void PendingContractScreen::exitContract() {
  if (!button(QStringLiteral("cmdExit"))->isEnabled())
    return;
  leaveAsking(msg::ExitEdit);
}

// A picked contract blocks closing the window too, not just the Exit button; otherwise the base
// class decides.
std::optional<QString> PendingContractScreen::closeRefusal() const {
  if (m_picked)
    return msg::CloseRefused;
  return RecordScreen::closeRefusal();
}

} // namespace contracts
