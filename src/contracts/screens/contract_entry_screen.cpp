/*
 * Runs the entry window for new loan contracts: it declares the header fields, builds the schedule
 * grids and side lists, and ties focus changes to proposals, date limits and key building. Header
 * values live in fields(), schedule inputs in m_schedule, and accepted disbursements and
 * instalments in m_entry; the two add buttons carry values from the inputs into m_entry.
 * refreshTotals() opens the save button when m_entry finds the instalments complete. Saving and
 * cancelling both end in endRecord(), which resets the lock flags; a changed flag shows on screen
 * only after applyLocks().
 */
#include "contracts/screens/contract_entry_screen.h"

#include "codes/screens/code_choices.h"
#include "contracts/screens/schedule_panel.h"

#include "members/screens/member_fields.h"
#include "members/screens/member_window_list.h"
#include "members/screens/quick_add.h"

#include "data/office_settings.h"
#include "codes/lookups.h"
#include "common/messages.h"
#include "common/screen_title.h"
#include "common/thai_calendar.h"
#include "contracts/keys.h"
#include "contracts/screens/field_declarations.h"
#include "ui/fields/form_area.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "data/schema.h"
#include "ui/controls/controls.h"
#include "ui/screen_window.h"
#include "ui/fields/field_behaviour.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/stgrid.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace contracts {

using common::Decimal;
using ui::FieldKind;
using ui::FieldSpec;
namespace msg = common::messages;

namespace {

ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::NumberAccepted;
  o.cancel = ui::CancelKind::Discarding; // the screen asks its own question first
  o.exitQuestion = msg::ExitEdit;
  // saveContract() makes no addRecord() call of its own, unlike cancelContract(); the new record
  // after a save rests on this option.
  o.addAgainAfterSave = true;
  o.hasEditButton = false;
  return o;
}

std::function<QList<ui::Choice>()> codeChoices(data::Database& db, const char* table, codes::PickOrder order) {
  return codes::codeChoices(db, QString::fromLatin1(table), order, true);
}

} // namespace

ContractEntryScreen::ContractEntryScreen(ui::ScreenContext& context, QWidget* parent)
    : RecordScreen(context, contractTable(), cycle(), parent), m_entry(context.db, context.session),
      m_contract(contractTable()) {
  setObjectName(QStringLiteral("f_loan_rec_ad"));
  // Runs before the title and the project list, which read tprovince and gcode from the session
  // passed here.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
  setWindowTitle(common::screenTitle(QStringLiteral("บันทึกสัญญาเงินกู้"),
                                     QStringLiteral("จังหวัด") + context.session.tprovince.trimmed(),
                                     QDate::currentDate()));
  // Read once and kept for the window's life. The combo, the lstProj side list and projectPicked()
  // share this list, and projectListPicked() uses a row of lstProj as an index into it.
  m_projects = codes::officeProjects(context.db, context.session.gcode);

  data::Database& db = context.db;
  FieldSpec project = unbound("cboprojcode", "โครงการ", FieldKind::Combo);
  project.choices = [this] {
    QList<ui::Choice> list;
    for (const data::Record& p : m_projects)
      list << ui::Choice{p.text(QStringLiteral("pj_code")),
                         QStringList{p.text(QStringLiteral("pj_name")), p.text(QStringLiteral("pj_pv_name")),
                                     p.text(QStringLiteral("pj_plan"))}
                             .join(QStringLiteral(" "))};
    return list;
  };
  // The pickers from here on have no contract column of their own. For these five, codePicked()
  // copies the choice into the code and name fields beside them.
  FieldSpec cboProj = unbound("cboProj", "เลือกโครงการหลัก", FieldKind::Combo);
  cboProj.choices = codeChoices(db, "pjtypes", codes::PickOrder::ByCode);
  FieldSpec cboLoan = unbound("cboLoan", "เลือกประเภทเงินกู้", FieldKind::Combo);
  cboLoan.choices = codeChoices(db, "pjloans", codes::PickOrder::ByCode);
  FieldSpec cboBorw = unbound("cboBorw", "เลือกประเภทกู้ยืม", FieldKind::Combo);
  cboBorw.choices = codeChoices(db, "pjobjs", codes::PickOrder::ByCode);
  FieldSpec cboObj = unbound("cboObj", "เลือกวัตถุประสงค์", FieldKind::Combo);
  cboObj.choices = codeChoices(db, "loan_obj", codes::PickOrder::Stored);
  FieldSpec cboCus = unbound("cboCus", "เลือกประเภทผู้กู้", FieldKind::Combo);
  cboCus.choices = codeChoices(db, "typecus", codes::PickOrder::Stored);
  // The land's address lists are long (every district of the country): their
  // pickers take the address width the member screens give them, not their
  // widest entry's.
  FieldSpec cboAphur = unbound("cboAphur", "อำเภอของที่ดิน", FieldKind::Combo, true, members::fields::DistrictWidth);
  cboAphur.longList = true;
  // db is captured by reference, as is context in the sub-district picker below, so both must
  // outlive this window.
  cboAphur.choices = [&db] {
    QList<ui::Choice> list;
    for (const data::Record& r : codes::districts(db))
      list << ui::Choice{r.text(QStringLiteral("am_code")), r.text(QStringLiteral("am_name"))};
    return list;
  };
  FieldSpec cbotbone = unbound("cbotbone", "ตำบลของที่ดิน", FieldKind::Combo, true, members::fields::SubDistrictWidth);
  cbotbone.longList = true;
  cbotbone.choices = [&db, &context] {
    QList<ui::Choice> list;
    for (const data::Record& r : codes::subDistricts(db, context.session.tprovince))
      list << ui::Choice{r.text(QStringLiteral("tb_code")), r.text(QStringLiteral("tb_name"))};
    return list;
  };
  FieldSpec cboLtype = unbound("cboLtype", "รายการประเภทที่ดิน", FieldKind::Combo, true);
  cboLtype.choices = codeChoices(db, "typeland", codes::PickOrder::Stored);
  // The mask groups the 13 digits as 1-4-5-2-1. Lookups and saving take the number from
  // farmerDigits(), not from the text shown.
  FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");

  using ui::beside;
  using ui::inGroup;
  ui::FieldLayout arrangement;
  // Declared so that restoreOfficeFields() can fill it, but kept off the screen.
  arrangement.hidden = {QStringLiteral("txtCname")};
  // A bound field names its contract column in the third argument and is matched by that name in
  // memberLeft(). Unbound ones, such as txtProvince or the pickers, have no column and are filled
  // and read by control name.
  declareFields(
      inGroup(QStringLiteral("การบันทึก"), {
          bound("txtRid", "เลขที่บันทึก", "rid"),
          beside(bound("txtMdate", "วันที่", "mdate", FieldKind::Date)),
          bound("txtPv_code", "รหัสสำนักงาน", "pv_code", FieldKind::Text, true),
          beside(bound("txtRef_year", "ปีงบประมาณ", "ref_year", FieldKind::Text, true)),
          beside(unbound("txtProvince", "จังหวัด", FieldKind::Text, true, 50)),
      }) +
      inGroup(QStringLiteral("โครงการ"), QList<FieldSpec>{
          project,
          bound("txtProjcode", "รหัสโครงการ", "projcode", FieldKind::Text, true),
          bound("txtProjname", "ชื่อโครงการ", "projname", FieldKind::Text, true),
          bound("txtProjcode1", "รหัสโครงการรอง", "projcode1", FieldKind::Text, true),
          beside(bound("txtProjname1", "ชื่อโครงการรอง", "projname1", FieldKind::Text, true)),
      } + projectCodeFields("โครงการหลัก", {cboProj, cboLoan, cboBorw}) + QList<FieldSpec>{
          bound("txtObj_code", "วัตถุประสงค์การกู้ยืม", "obj_code", FieldKind::Text, true),
          beside(unbound("txtObj_name", "", FieldKind::Text, true, 100)),
          cboObj,
          bound("txtCus_code", "ประเภทผู้กู้", "cus_code", FieldKind::Text, true),
          beside(unbound("txtCus_name", "", FieldKind::Text, true, 100)),
          cboCus,
          bound("txtPlan", "ใช้เงินตามแผนปี", "plan"),
      }) +
      inGroup(QStringLiteral("สัญญา"), {
          bound("txtRentno", "สัญญาเลขที่", "rentno"),
          beside(bound("txtMindex", "", "mindex", FieldKind::Text, true)),
          beside(bound("txtPrentno", "", "prentno", FieldKind::Text, true)),
          bound("txtRentdate", "วันที่สัญญา", "rentdate", FieldKind::Date),
          bound("txtTrnf_date", "วันที่ทำสัญญา", "trnf_date", FieldKind::Date),
          bound("txtLoandate", "วันที่รับเงินกู้", "loandate", FieldKind::Date),
          bound("txtPrinciple", "จำนวนเงินให้กู้", "principle", FieldKind::Amount),
          bound("txtRate", "อัตราดอกเบี้ย", "rate", FieldKind::Amount),
          beside(bound("txtRate_c", "อัตราค่าปรับ", "rate_c", FieldKind::Amount)),
          bound("edtRemarks", "หมายเหตุ", "remarks", FieldKind::Memo),
      }) +
      borrowerFields(farmer, true) +
      inGroup(QStringLiteral("ที่ดิน"), QList<FieldSpec>{
          unbound("txtLstu", "ทีตั้งที่ดิน", FieldKind::Text, false, 2),
      } + plotFields() + QList<FieldSpec>{
          cboAphur,
          cbotbone,
          cboLtype,
          unbound("txtCname", "", FieldKind::Text, true),
      }),
      arrangement);
  ui::setOpensMaximised(this);

  // The order matters. connectHandlers() looks up schedule inputs made by buildSchedule(), and
  // connects to m_members, which buildLists() creates.
  buildSchedule();
  buildLists();
  connectHandlers();
  // The window opens without stored contracts and goes straight into a new one. The office values
  // and txtLstu are set after addRecord(), the same order keepAcrossRecords() follows for later
  // records.
  loadRows(data::TableBuffer::NoRows);
  addRecord();
  restoreOfficeFields();
  fields().setValue(QStringLiteral("txtLstu"), QStringLiteral("1"));
  // All three start closed. cmdAddgrid and cmdAddGrid1 open when the amount of instalment 1 or
  // disbursement 1 is left, cmdadd in refreshTotals().
  for (const char* name : {"cmdAddgrid", "cmdAddGrid1", "cmdadd"})
    control(QString::fromLatin1(name))->setEnabled(false);
  applyLocks();
  focus(QStringLiteral("txtRid"));
}

ContractEntryScreen::~ContractEntryScreen() = default;

void ContractEntryScreen::buildSchedule() {
  // Mind the numbering: grid2 holds the disbursements and grid1 the instalments, while the
  // disbursement inputs are the ones ending in 1 (txtItem1, txtLoandate1).
  const SchedulePanel schedule = buildSchedulePanel(this, m_schedule, m_entry.disbursements(), m_entry.instalments(),
                                                    {QStringLiteral("grid2"), QStringLiteral("grid1"), true});
  m_schedule.setReadOnly(false);
  connect(schedule.addDisbursement, &QPushButton::clicked, this, &ContractEntryScreen::addDisbursement);
  connect(schedule.addInstalment, &QPushButton::clicked, this, &ContractEntryScreen::addInstalment);
  m_disbursementModel = schedule.disbursementModel;
  m_instalmentModel = schedule.instalmentModel;
  m_grid2 = schedule.disbursementGrid;
  m_grid1 = schedule.instalmentGrid;
  // A total can also change in the grid itself, without an add button, so both grids report to
  // refreshTotals() and the save button follows.
  connect(m_grid1, &ui::StGrid::totalsChanged, this, &ContractEntryScreen::refreshTotals);
  connect(m_grid2, &ui::StGrid::totalsChanged, this, &ContractEntryScreen::refreshTotals);
  ui::RaisedPanel* panel = schedule.panel;
  QVBoxLayout* rows = schedule.rows;

  auto* save = new ui::mycommandbuttom(QStringLiteral("cmdadd"), QStringLiteral("ยืนยันการเพิ่ม"), panel);
  connect(save, &QPushButton::clicked, this, &ContractEntryScreen::saveContract);
  auto* quickAdd = new ui::mycommandbuttom(QStringLiteral("cmdFindFarmer"), QStringLiteral("เพิ่ม - ข้อมูลสมาชิก"), panel);
  quickAdd->setVisible(false);
  connect(quickAdd, &QPushButton::clicked, this, [this] {
    ui::ScreenContext& c = this->context();
    // pfarmer carries the member number back from the quick-add window. It is emptied first so
    // that a number left over from earlier use cannot be taken for a new one, and again once it is
    // copied.
    c.session.pfarmer.clear();
    members::openQuickAdd(c);
    fields().setValue(QStringLiteral("txtFarmer"), c.session.pfarmer);
    focus(QStringLiteral("txtFarmer"));
    c.session.pfarmer.clear();
  });
  rows->addWidget(save, 0, Qt::AlignLeft);
  fieldLayout()->addWidget(panel);
}

void ContractEntryScreen::buildLists() {
  const struct {
    const char* name;
    QStringList columns;
  } lists[] = {
      {"lstProj", {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"), QStringLiteral("แผนปี")}},
      {"lstCus", {QStringLiteral("เลขบัตรประชาชน"), QStringLiteral("คำนำหน้า"), QStringLiteral("ชื่อ"), QStringLiteral("นามสกุล")}},
      {"lstLoan_rec", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("แผนปี"), QStringLiteral("วันที่")}},
      {"lstLoan_dus", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("วันครบกำหนด"), QStringLiteral("จำนวนเงินต้น")}},
      {"lstLoan_due", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("วันครบกำหนด"), QStringLiteral("จำนวนเงินต้น")}},
      {"lstLoan_iss", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("วันจ่ายเงินกู้"), QStringLiteral("จำนวนเงินกู้")}},
  };
  auto* row = new QGridLayout;
  for (const auto& l : lists) {
    QTableWidget* list = ui::makeSideList(QString::fromLatin1(l.name), l.columns, this);
    // m_lists grows after this line, so its size is the index of the list being placed. Three go
    // in a row: lstLoan_due has index 4 and lands in row 1, column 1.
    row->addWidget(list, int(m_lists.size()) / 3, int(m_lists.size()) % 3);
    m_lists << list;
  }
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(row);
  connect(findChild<QTableWidget*>(QStringLiteral("lstProj")), &QTableWidget::cellClicked, this,
          [this](int r, int) { projectListPicked(r); });
  auto* memberList = findChild<QTableWidget*>(QStringLiteral("lstCus"));
  // The member list asks for the digits typed so far through the first callback and runs its reads
  // through this screen's guarded() with the second.
  m_members = new members::MemberWindowList(context().db, memberList, [this] { return farmerDigits(); },
                                            [this](const std::function<void()>& read) { guarded(read); });
  connect(memberList, &QTableWidget::cellClicked, this, [this](int r, int) { memberListPicked(r); });
}

// Searches the header fields, then the schedule inputs, then all child widgets, so buttons such as
// cmdadd are found as well. The first match wins. An unknown name gives null, so callers that use
// the result directly must pass names that exist.
QWidget* ContractEntryScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<ContractEntryScreen*>(this)->fields().control(name))
    return w;
  if (QWidget* w = m_schedule.control(name))
    return w;
  return findChild<QWidget*>(name);
}

void ContractEntryScreen::connectHandlers() {
  m_hooks = new ui::FocusHooks(this);
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };

  auto* rid = qobject_cast<QLineEdit*>(c("txtRid"));
  // Runs before the record cycle's own check of the typed number, then after it.
  ui::onFinished(rid, this, [this, rid] { m_ridBeforeLeave = rid->text().trimmed(); });
  // Must stay between the two onFinished() calls. m_ridBeforeLeave has to be taken while the typed
  // number is still there, and recordNumberLeft() can only compare once the check declared here is
  // done.
  declareNumber({QStringLiteral("txtRid"), QStringLiteral("rid"), QStringLiteral("txtMdate"),
                 [this] { return recordPrefix(this->context().session.gcode, QDate::currentDate()); }, 5,
                 QStringLiteral("รหัสบันทึกนี้มีแล้ว"), msg::NumberTakenTitle});
  ui::onFinished(rid, this, [this] { recordNumberLeft(); });
  m_hooks->onEnter(rid, [this] { proposeRecordNumber(); });

  // Today's date is set on each visit to the field, over whatever stood there.
  m_hooks->onEnter(c("txtMdate"), [this] { fields().setValue(QStringLiteral("txtMdate"), QDate::currentDate()); });
  m_hooks->onLeave(c("txtMdate"), [this] { recordDateLeft(); });

  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  m_hooks->onEnter(project, [this] {
    // Filled in the order of m_projects, which projectListPicked() depends on when it turns a
    // clicked row into a project.
    data::ResultTable rows;
    for (const data::Record& p : m_projects)
      rows.rows << QVariantList{p.value(QStringLiteral("pj_code")), p.value(QStringLiteral("pj_name")),
                                p.value(QStringLiteral("pj_pv_name")), p.value(QStringLiteral("pj_plan"))};
    ui::fillSideList(findChild<QTableWidget*>(QStringLiteral("lstProj")), rows);
    showHeaderLists({QStringLiteral("lstProj")});
  });
  // Leaving the picker asks showProject() for all defaults, while choosing an entry does not. Both
  // ways rebuild the contract keys.
  m_hooks->onLeave(project, [this] { projectPicked(true); });
  connect(project, &QComboBox::activated, this, [this] { projectPicked(false); });

  // Each row ties a picker to the code field and the name field it fills; codePicked() handles all
  // five.
  const struct {
    const char* list;
    const char* code;
    const char* name;
  } codeLists[] = {{"cboProj", "txtCode", "txtPt_name"},
                   {"cboLoan", "txtType", "txtPl_name"},
                   {"cboBorw", "txtTypeplan", "txtPo_name"},
                   {"cboObj", "txtObj_code", "txtObj_name"},
                   {"cboCus", "txtCus_code", "txtCus_name"}};
  for (const auto& l : codeLists) {
    auto* list = qobject_cast<QComboBox*>(c(l.list));
    // Made into strings here and captured by value, since the handlers run long after this loop
    // has ended.
    const QString code = QString::fromLatin1(l.code);
    const QString name = QString::fromLatin1(l.name);
    connect(list, &QComboBox::activated, this, [this, list, code, name] { codePicked(list, code, name); });
    m_hooks->onLeave(list, [this, list, code, name] { codePicked(list, code, name); });
  }

  m_hooks->onEnter(c("txtRentno"), [this] { contractNumberEntered(); });
  m_hooks->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });

  m_hooks->onEnter(c("txtRentdate"), [this] {
    // With a member attached applyLocks() has made this date read-only, so the proposal must not
    // replace it either.
    if (!m_memberAttached)
      fields().setValue(QStringLiteral("txtRentdate"), QDate::currentDate());
  });
  m_hooks->onLeave(c("txtRentdate"), [this] {
    // The limit is ten years above byear() of today. A later date is emptied and the cursor goes
    // back to txtMdate.
    dateLeft(QStringLiteral("txtRentdate"), common::byear(QDate::currentDate()) + 10, QStringLiteral("txtMdate"));
  });
  m_hooks->onEnter(c("txtTrnf_date"), [this] {
    fields().setValue(QStringLiteral("txtTrnf_date"), QDate::currentDate());
    showHeaderLists({});
  });
  m_hooks->onLeave(c("txtTrnf_date"), [this] {
    // Here the budget year itself is the limit, with no years added.
    dateLeft(QStringLiteral("txtTrnf_date"), budgetGregorianYear(), QStringLiteral("txtFarmer"));
  });
  m_hooks->onLeave(c("txtLoandate"), [this] {
    dateLeft(QStringLiteral("txtLoandate"), budgetGregorianYear(), QStringLiteral("txtTrnf_date"));
  });
  // The save button depends on the principal, so instalments that made up the old amount have to
  // be compared with the new one.
  m_hooks->onLeave(c("txtPrinciple"), [this] { refreshTotals(); });

  auto* farmer = qobject_cast<QLineEdit*>(c("txtFarmer"));
  m_hooks->onEnter(farmer, [this] {
    // Refilled before it is shown, so the list fits the number now in the field; typing then moves
    // it through followTyped.
    m_members->refill();
    showHeaderLists({QStringLiteral("lstCus")});
  });
  m_hooks->onLeave(farmer, [this] { memberLeft(); });
  connect(farmer, &QLineEdit::textEdited, m_members, &members::MemberWindowList::followTyped);

  m_hooks->onEnter(c("txtItem1"), [this] {
    ui::fillSideList(findChild<QTableWidget*>(QStringLiteral("lstLoan_iss")),
         m_entry.scheduleOfProject(QStringLiteral("loan_iss"), fields().text(QStringLiteral("txtProjname"))));
    // Hides the other side lists. lstLoan_iss then stays visible while the clerk moves in the
    // header, because showHeaderLists() leaves it alone.
    showLists({QStringLiteral("lstLoan_iss")});
    m_schedule.setValue(QStringLiteral("txtItem1"),
                        m_entry.nextDisbursementNumber(fields().text(QStringLiteral("txtMindex"))));
  });
  m_hooks->onEnter(c("txtLoandate1"), [this] {
    // The header's loan date is proposed as the payment date each time the field is entered.
    m_schedule.setValue(QStringLiteral("txtLoandate1"), fields().value(QStringLiteral("txtLoandate")));
  });
  m_hooks->onLeave(c("txtLoandate1"), [this] {
    const int bound = budgetGregorianYear();
    // An unknown budget year must stay 0, which dateLeft() reads as no limit; adding 10 to it
    // would make the limit the year 10 and empty every later date. With budget year 2567 the bound
    // is 2024 and the limit 2034.
    dateLeft(QStringLiteral("txtLoandate1"), bound == 0 ? 0 : bound + 10, QStringLiteral("txtRate"));
  });
  m_hooks->onEnter(c("txtPaid"), [this] {
    // Proposes what is still to be paid out: with a principal of 100,000 and 60,000 already
    // accepted, 40,000.
    m_schedule.setValue(QStringLiteral("txtPaid"), QVariant::fromValue(principal() - m_entry.disbursementTotal()));
  });
  m_hooks->onLeave(c("txtPaid"), [this] {
    // Only disbursement 1 is tested here, and it opens the add button. For later numbers the
    // button is already open, and addDisbursement() closes it when the principal is reached.
    if (m_schedule.value(QStringLiteral("txtItem1")).toLongLong() != 1)
      return;
    const Decimal amount = m_schedule.value(QStringLiteral("txtPaid")).value<Decimal>();
    // Reaching the principal exactly is accepted. Going above it gives the message and leaves the
    // button as it was.
    if (m_entry.disbursementTotal() + amount > principal())
      stop(QStringLiteral("เงินที่จ่ายมากกว่าเงินกู้ กรุณาตรวจสอบ"));
    else
      control(QStringLiteral("cmdAddGrid1"))->setEnabled(true);
  });

  m_hooks->onEnter(c("txtItem"), [this] {
    const QString projname = fields().text(QStringLiteral("txtProjname"));
    ui::fillSideList(findChild<QTableWidget*>(QStringLiteral("lstLoan_dus")), m_entry.scheduleOfProject(QStringLiteral("loan_dus"), projname));
    ui::fillSideList(findChild<QTableWidget*>(QStringLiteral("lstLoan_due")), m_entry.scheduleOfProject(QStringLiteral("loan_due"), projname));
    showLists({QStringLiteral("lstLoan_dus"), QStringLiteral("lstLoan_due")});
    // The number is asked for again on each visit, so after an accepted instalment the field moves
    // on by itself.
    m_schedule.setValue(QStringLiteral("txtItem"), m_entry.nextInstalmentNumber(fields().text(QStringLiteral("txtMindex"))));
  });
  m_hooks->onLeave(c("txtDuedate"), [this] {
    const int bound = budgetGregorianYear();
    // Works like the disbursement date, but with fifteen years: budget year 2567 gives 2024 and a
    // limit of 2039, itself still allowed.
    dateLeft(QStringLiteral("txtDuedate"), bound == 0 ? 0 : bound + 15, QStringLiteral("txtRate"));
  });
  m_hooks->onEnter(c("txtPayrec"), [this] {
    // Proposes the part of the principal not yet covered by instalments.
    m_schedule.setValue(QStringLiteral("txtPayrec"), QVariant::fromValue(principal() - m_entry.instalmentTotal()));
  });
  m_hooks->onLeave(c("txtPayrec"), [this] {
    // The same rule as for txtPaid, counted over the instalments. A first instalment of 100,000
    // against a principal of 90,000 is refused and cmdAddgrid stays closed.
    if (m_schedule.value(QStringLiteral("txtItem")).toLongLong() != 1)
      return;
    const Decimal amount = m_schedule.value(QStringLiteral("txtPayrec")).value<Decimal>();
    if (m_entry.instalmentTotal() + amount > principal())
      stop(QStringLiteral("เงินงวดชำระมากกว่าเงินกู้ กรุณาตรวจสอบ"));
    else
      control(QStringLiteral("cmdAddgrid"))->setEnabled(true);
  });

  // Drops the connections from this button to this screen, so that a click runs cancelContract()
  // alone. With an earlier handler still in place a click would run both.
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &ContractEntryScreen::cancelContract);
}

// Builds a fresh record from what is on screen now, without touching the record table, for checks
// made before the contract is stored. farmer is set after toRecord(), so the value from
// farmerDigits() is the one that counts.
data::Record ContractEntryScreen::draft() {
  data::Record r(contractTable());
  fields().toRecord(r);
  r.setValue(QStringLiteral("farmer"), farmerDigits());
  return r;
}

QString ContractEntryScreen::budgetYear() const {
  return const_cast<ContractEntryScreen*>(this)->context().session.mref_year.trimmed();
}

// The session holds the year in the Buddhist era, 543 ahead of the Gregorian one: "2567" becomes
// 2024. Empty or non-numeric text gives 0, which dateLeft() takes as no limit.
int ContractEntryScreen::budgetGregorianYear() const {
  bool ok = false;
  const int year = budgetYear().toInt(&ok);
  return ok ? year - 543 : 0;
}

Decimal ContractEntryScreen::principal() const {
  // When the field holds nothing that converts, value<Decimal>() returns a default Decimal, so
  // callers can calculate without testing first.
  return const_cast<ContractEntryScreen*>(this)->fields().value(QStringLiteral("txtPrinciple")).value<Decimal>();
}

QString ContractEntryScreen::farmerDigits() const {
  return const_cast<ContractEntryScreen*>(this)->fields().value(QStringLiteral("txtFarmer")).toString();
}

void ContractEntryScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

void ContractEntryScreen::stop(const QString& message) { context().prompter.stop(message, msg::CheckTitle); }

// Proposes only while a record is being added. On a database error the message is shown and the
// field keeps its value, since the number is worked out before setValue() runs.
void ContractEntryScreen::proposeRecordNumber() {
  if (state() != ui::RecordState::Adding)
    return;
  try {
    fields().setValue(QStringLiteral("txtRid"),
                      nextRecordNumber(context().db, context().session.gcode, QDate::currentDate()));
  } catch (const data::DataError& e) {
    stop(e.message());
  }
}

void ContractEntryScreen::recordNumberLeft() {
  // The record cycle has asked about a number in use; No emptied it.
  if (m_ridBeforeLeave.isEmpty() || !fields().text(QStringLiteral("txtRid")).isEmpty())
    return;
  for (const char* name :
       {"txtMdate", "txtProjname", "txtSex", "txtFirstname", "txtLastname", "txtAddress", "txtNo", "txtMoo",
        "txtTbone", "txtAphur", "txtJwat", "txtRentno", "txtRentdate", "txtLmoo", "txtLtbone", "txtLamphur",
        "txtLtype", "txtTitleno", "txtGroup", "txtPlang", "txtRai", "txtNgan", "txtWa", "txtLoandate",
        "txtPrinciple", "txtRate", "txtCode", "txtType", "txtPlan", "txtRate_c", "txtTrnf_date", "txtTypeplan",
        "edtRemarks", "txtFarmer"}) {
    const QString control = QString::fromLatin1(name);
    // An amount field is reset to a zero Decimal, the others to an empty value. Names added to the
    // list must be declared fields, as the declaration is used at once.
    const ui::FieldSpec* declared = fields().declared(control);
    fields().setValue(control, declared->kind == FieldKind::Amount ? QVariant::fromValue(Decimal()) : QVariant());
  }
}

// From here the record counts as begun: closeRefusal() refuses to close the window until
// endRecord() clears the flag. cmdCancel is opened at the same time so that the clerk has a way
// out.
void ContractEntryScreen::recordDateLeft() {
  m_exitLocked = true;
  button(QStringLiteral("cmdCancel"))->setEnabled(true);
  applyLocks();
}

// Empties a date beyond the limit and sends the cursor to `next`. The limit itself is allowed:
// with 2034, a date whose byear() is 2034 stays and one with 2035 goes. A missing date passes,
// since whether a date is required is not decided here.
void ContractEntryScreen::dateLeft(const QString& name, int highestFiscalYear, const QString& next) {
  // Header and schedule dates both come here, so the name decides which field set is read and
  // written.
  ui::FieldSet& set = fields().control(name) ? fields() : m_schedule;
  const QDate d = set.value(name).toDate();
  if (!d.isValid() || highestFiscalYear == 0 || common::byear(d) <= highestFiscalYear)
    return;
  set.setValue(name, QDate());
  focus(next);
}

// Finds the picked code in m_projects and lets showProject() fill the header from it. An empty
// pick, or a code not in the list, leaves the project on screen as it is.
void ContractEntryScreen::projectPicked(bool allDefaults) {
  const QString code = fields().value(QStringLiteral("cboprojcode")).toString();
  if (code.isEmpty())
    return;
  for (const data::Record& p : m_projects) {
    if (p.text(QStringLiteral("pj_code")) != code)
      continue;
    contracts::showProject(fields(), codes::projectDefaults(p), allDefaults);
    // The keys follow the project even when it changes after the contract number.
    buildKeys();
    return;
  }
}

// Fills the project fields directly and does not rebuild the keys. That happens when the clerk
// leaves cboprojcode, where the cursor is put: projectPicked(true) runs then.
void ContractEntryScreen::projectListPicked(int row) {
  if (row < 0 || row >= m_projects.size())
    return;
  const data::Record& p = m_projects[row];
  fields().setValue(QStringLiteral("cboprojcode"), p.text(QStringLiteral("pj_code")));
  fields().setValue(QStringLiteral("txtProjcode"), p.text(QStringLiteral("pj_code")));
  fields().setValue(QStringLiteral("txtProjname"), p.text(QStringLiteral("pj_name")));
  fields().setValue(QStringLiteral("txtProvince"), p.text(QStringLiteral("pj_pv_name")));
  fields().setValue(QStringLiteral("txtPlan"), p.text(QStringLiteral("pj_canc_yr")));
  focus(QStringLiteral("cboprojcode"));
}

void ContractEntryScreen::codePicked(QComboBox* list, const QString& codeControl, const QString& nameControl) {
  const QString code = list->currentData().toString();
  if (code.isEmpty())
    return;
  QString name = list->currentText();
  // An entry's text may begin with its code: with code "01", "01 Rice" is cut to " Rice" and
  // trimmed to "Rice".
  if (name.startsWith(code))
    name = name.mid(code.size()).trimmed();
  // Only cboLoan names a table here; for the other pickers the text cut above is the final name.
  const QString table = list->objectName() == QStringLiteral("cboLoan") ? QStringLiteral("pjloans") : QString();
  // The loan kinds show their note beside the name; the name field takes the name alone.
  if (!table.isEmpty())
    name = codes::nameOf(context().db, table, code);
  fields().setValue(codeControl, code);
  fields().setValue(nameControl, name);
}

void ContractEntryScreen::contractNumberEntered() {
  ui::fillSideList(findChild<QTableWidget*>(QStringLiteral("lstLoan_rec")),
       m_entry.contractsOfProject(fields().text(QStringLiteral("txtProjname"))));
  showHeaderLists({QStringLiteral("lstLoan_rec")});
  // With a member attached the number is settled and stays. The exception is a number refused by a
  // save, which needs a new proposal.
  if (m_memberAttached && !m_rentnoReopened)
    return;
  proposeContractNumber();
}

// Fetches the next number and rebuilds the keys from it. buildKeys() runs after a database error
// too, so the keys still match the number left on screen.
void ContractEntryScreen::proposeContractNumber() {
  try {
    fields().setValue(QStringLiteral("txtRentno"),
                      nextContractNumber(context().db, context().session.gcode, budgetYear()));
  } catch (const data::DataError& e) {
    stop(e.message());
  }
  // With a project on screen the keys follow the proposed number at once.
  buildKeys();
}

// Each record gets its contract number as soon as adding begins, so it has one even if the clerk
// never visits txtRentno.
void ContractEntryScreen::stateEntered(ui::RecordState state) {
  if (state == ui::RecordState::Adding)
    proposeContractNumber();
}

void ContractEntryScreen::contractNumberLeft() {
  // The keys need a project code, so without one the clerk is sent to the project picker first.
  if (fields().text(QStringLiteral("txtProjcode")).isEmpty()) {
    focus(QStringLiteral("cboprojcode"));
    return;
  }
  buildKeys();
}

// Derives txtMindex and txtPrentno from the office code, project code and contract number. It has
// to run after a change to the number or the project. If either is empty, the keys on screen stay
// as they are.
void ContractEntryScreen::buildKeys() {
  const QString rentno = fields().text(QStringLiteral("txtRentno"));
  const QString projcode = fields().text(QStringLiteral("txtProjcode"));
  if (rentno.isEmpty() || projcode.isEmpty())
    return;
  const QString office = fields().text(QStringLiteral("txtPv_code"));
  fields().setValue(QStringLiteral("txtMindex"), contractKey(office, projcode, rentno));
  fields().setValue(QStringLiteral("txtPrentno"), prefixedContractNumber(office, rentno));
}

// Looks up the typed member and copies their details into the header; finding one attaches the
// member and locks the project, the contract date and normally the contract number. For an unknown
// number the outcome depends on whether a member was attached before.
void ContractEntryScreen::memberLeft() {
  const QString id = farmerDigits();
  if (id.isEmpty())
    return;
  const auto member = m_entry.findMember(id);
  // For an unknown number an empty loan_cus record stands in. It goes through the same mapping, so
  // its blanks cover the same columns a found member would fill.
  const QVariantMap copied = member ? ContractEntry::memberFields(*member, fields().text(QStringLiteral("txtLstu")))
                                    : ContractEntry::memberFields(data::Record(data::tableSchema(QStringLiteral("loan_cus"))), {});
  // Nobody was attached, so borrower details the clerk typed by hand are kept and only the message
  // appears.
  if (!member && !m_memberAttached) {
    stop(QStringLiteral("ไม่มีประวัติในระบบ กรุณาตรวจสอบเลขบัตรให้ถูกต้อง"));
    return;
  }
  for (const FieldSpec& s : fields().specs())
    if (!s.field.isEmpty() && s.field != QStringLiteral("farmer") && copied.contains(s.field))
      fields().setValue(s.control, copied.value(s.field));
  if (!member) {
    // A member found before is no longer the one typed: nothing of them stays.
    stop(QStringLiteral("ไม่มีประวัติในระบบ กรุณาตรวจสอบเลขบัตรให้ถูกต้อง"));
    return;
  }
  // Set only once the copy is done; applyLocks() reads it, and endRecord() clears it for the next
  // contract.
  m_memberAttached = true;
  applyLocks();
}

// Copies only name and address details from the clicked row and puts the cursor in txtFarmer.
// Leaving that field runs memberLeft(), which looks the member up, copies the rest and attaches
// them.
void ContractEntryScreen::memberListPicked(int row) {
  const auto member = m_members->member(row);
  if (!member)
    return;
  const QStringList columns{QStringLiteral("farmer"), QStringLiteral("sex"), QStringLiteral("firstname"),
                            QStringLiteral("lastname"), QStringLiteral("address"), QStringLiteral("no"),
                            QStringLiteral("moo"), QStringLiteral("tbone"), QStringLiteral("aphur"),
                            QStringLiteral("jwat")};
  const QStringList controls{QStringLiteral("txtFarmer"), QStringLiteral("txtSex"), QStringLiteral("txtFirstname"),
                             QStringLiteral("txtLastname"), QStringLiteral("txtAddress"), QStringLiteral("txtNo"),
                             QStringLiteral("txtMoo"), QStringLiteral("txtTbone"), QStringLiteral("txtAphur"),
                             QStringLiteral("txtJwat")};
  // Columns and controls are paired by position, so the two lists must keep the same order and
  // length.
  for (int i = 0; i < columns.size(); ++i)
    fields().setValue(controls[i], member->value(columns[i]).toString().trimmed());
  focus(QStringLiteral("txtFarmer"));
}

// Shows exactly the lists named and hides the rest; an empty list of names hides them all.
void ContractEntryScreen::showLists(const QStringList& names) {
  for (QTableWidget* list : m_lists)
    list->setVisible(names.contains(list->objectName()));
}

void ContractEntryScreen::showHeaderLists(const QStringList& names) {
  // The disbursements of the project stay while the clerk goes back to the header.
  for (QTableWidget* list : m_lists)
    if (list->objectName() != QLatin1String("lstLoan_iss"))
      list->setVisible(names.contains(list->objectName()));
}

// txtRtotal_paid takes the sum of the instalment grid and txtRtotal_rec that of the disbursement
// grid. The save button is set anew on each call, so it closes again when the principal or a row
// changes and the instalments no longer fit.
void ContractEntryScreen::refreshTotals() {
  m_schedule.setValue(QStringLiteral("txtRtotal_paid"), QVariant::fromValue(m_grid1->ncolumnsum()));
  m_schedule.setValue(QStringLiteral("txtRtotal_rec"), QVariant::fromValue(m_grid2->ncolumnsum()));
  control(QStringLiteral("cmdadd"))->setEnabled(m_entry.instalmentsComplete(principal()));
}

void ContractEntryScreen::addInstalment() {
  const qint64 number = m_schedule.value(QStringLiteral("txtItem")).toLongLong();
  const QDate due = m_schedule.value(QStringLiteral("txtDuedate")).toDate();
  const Decimal amount = m_schedule.value(QStringLiteral("txtPayrec")).value<Decimal>();
  // The contract is not stored yet, so its header is passed along as typed at this moment.
  if (const auto failure = m_entry.addInstalment(draft(), number, due, amount)) {
    stop(failure->message);
    // Also told to saveRefused(), which opens the contract number again if that is the control at
    // fault. The cursor goes back last, when the field can take it.
    saveRefused({failure->control, failure->message});
    ui::putCursorBack(control(failure->control));
    return;
  }
  // The row went into the buffer beneath the model, so the grid is refreshed before
  // refreshTotals() adds up its column.
  m_instalmentModel->refresh();
  showLists({});
  refreshTotals();
  // Only the date and amount are emptied here; entering txtItem proposes the next number.
  m_schedule.setValue(QStringLiteral("txtDuedate"), QDate());
  m_schedule.setValue(QStringLiteral("txtPayrec"), QVariant::fromValue(Decimal()));
  // The schedule is finished when the sum equals the principal exactly, as with two instalments of
  // 50,000 on 100,000. Its inputs then stay locked until endRecord().
  if (m_entry.instalmentTotal() == principal()) {
    // The cursor goes on to the save before the button it is on closes,
    // which would otherwise pass it to whatever follows in the Tab order.
    QWidget* save = control(QStringLiteral("cmdadd"));
    // If the save button is still closed although the sums agree, the cursor goes to the contract
    // number instead.
    focus(save->isEnabled() ? QStringLiteral("cmdadd") : QStringLiteral("txtRentno"));
    control(QStringLiteral("cmdAddgrid"))->setEnabled(false);
    m_instalmentsLocked = true;
    applyLocks();
  } else {
    focus(QStringLiteral("txtItem"));
  }
}

// Works like addInstalment(), for the money paid out: refuse and point at the field, or refresh
// the grid and empty the inputs.
void ContractEntryScreen::addDisbursement() {
  const qint64 number = m_schedule.value(QStringLiteral("txtItem1")).toLongLong();
  const QDate paid = m_schedule.value(QStringLiteral("txtLoandate1")).toDate();
  const Decimal amount = m_schedule.value(QStringLiteral("txtPaid")).value<Decimal>();
  if (const auto failure = m_entry.addDisbursement(draft(), number, paid, amount)) {
    stop(failure->message);
    saveRefused({failure->control, failure->message});
    ui::putCursorBack(control(failure->control));
    return;
  }
  m_disbursementModel->refresh();
  showLists({});
  refreshTotals();
  m_schedule.setValue(QStringLiteral("txtLoandate1"), QDate());
  m_schedule.setValue(QStringLiteral("txtPaid"), QVariant::fromValue(Decimal()));
  // Once the whole principal is paid out, the disbursement inputs lock and the cursor moves on to
  // the instalments, which decide whether the save button opens.
  if (m_entry.disbursementTotal() == principal()) {
    control(QStringLiteral("cmdAddGrid1"))->setEnabled(false);
    m_disbursementsLocked = true;
    applyLocks();
    focus(QStringLiteral("txtItem"));
  } else {
    focus(QStringLiteral("txtItem1"));
  }
}

std::optional<ui::CheckFailure> ContractEntryScreen::check() {
  // The second argument says whether a project is chosen in the picker. draft() cannot show that,
  // because cboprojcode has no column in the contract.
  const auto failure = m_entry.check(draft(), !fields().value(QStringLiteral("cboprojcode")).toString().isEmpty());
  if (!failure)
    return std::nullopt;
  return ui::CheckFailure{failure->control, failure->message};
}

QList<data::LockedCheck> ContractEntryScreen::lockedChecks(bool) { return m_entry.lockedChecks(draft()); }

void ContractEntryScreen::saveRefused(const ui::CheckFailure& failure) {
  if (failure.control != QStringLiteral("txtRentno"))
    return;
  // The number was stored meanwhile: the field opens again and proposes the next one.
  m_rentnoReopened = true;
  // Cleared as well because rentnoEditable() answers no while it is set, even with
  // m_rentnoReopened on.
  m_firstRecord = false;
  applyLocks();
}

// Starts from the table's row so that columns without a field on screen keep their values, then
// lays the fields, the member number and the values from prepareSave() over it. The order counts:
// prepareSave() has to see the finished header.
void ContractEntryScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fields().toRecord(r);
  r.setValue(QStringLiteral("farmer"), farmerDigits());
  m_entry.prepareSave(r);
  table().setRecord(row, r);
  // Kept for writeDirect(), which must therefore come after this method in a save.
  m_contract = r;
}

QList<data::TableBuffer*> ContractEntryScreen::savedBuffers() { return m_entry.savedBuffers(table()); }

void ContractEntryScreen::writeDirect() { m_entry.writeDirect(m_contract); }

// Tells saveContract() that the save went through. startRecord() has to come before endRecord(),
// which refreshes the grids and totals from the entry's rows.
void ContractEntryScreen::afterSave() {
  m_saved = true;
  m_entry.startRecord();
  endRecord();
}

// Carries three header values over a step that may move to another record: read before it, written
// back after it. applyLocks() is last because endRecord(), called within the step, resets flags
// without applying them. If a save is refused, the same values are simply written back.
void ContractEntryScreen::keepAcrossRecords(const std::function<void()>& step) {
  const QString projcode1 = fields().text(QStringLiteral("txtProjcode1"));
  const QString projname1 = fields().text(QStringLiteral("txtProjname1"));
  const QString plot = fields().text(QStringLiteral("txtLstu"));
  step();
  fields().setValue(QStringLiteral("txtProjcode1"), projcode1);
  fields().setValue(QStringLiteral("txtProjname1"), projname1);
  fields().setValue(QStringLiteral("txtLstu"), plot);
  restoreOfficeFields();
  applyLocks();
}

void ContractEntryScreen::saveContract() {
  // Reset first, since only afterSave() sets it again. If it is still false the save did not go
  // through, and the cursor stays where the refusal left it.
  m_saved = false;
  keepAcrossRecords([this] { saveNew(); });
  if (!m_saved)
    return;
  focus(QStringLiteral("txtRid"));
}

void ContractEntryScreen::cancelContract() {
  if (!confirmCancel())
    return;
  keepAcrossRecords([this] {
    // The record and its pending schedule rows go first, then endRecord() resets flags and grids,
    // and only then does a new record begin.
    cancelRecord();
    m_entry.startRecord();
    endRecord();
    addRecord();
  });
  focus(QStringLiteral("txtRid"));
}

std::optional<QString> ContractEntryScreen::closeRefusal() const {
  // A begun contract has to be saved or cancelled before the window closes; otherwise the base
  // class decides.
  if (m_exitLocked)
    return msg::CloseRefused;
  return RecordScreen::closeRefusal();
}

// Puts the window back to the state between two contracts. m_entry must be emptied first, because
// the models and totals refreshed here read from it. m_firstRecord is cleared and not set again,
// so from the second contract on the number can be typed over.
void ContractEntryScreen::endRecord() {
  m_firstRecord = false;
  m_memberAttached = false;
  m_rentnoReopened = false;
  m_exitLocked = false;
  m_instalmentsLocked = false;
  m_disbursementsLocked = false;
  m_schedule.clear();
  // After clear() the two number fields get an explicit 0, so the rule for number 1 does not apply
  // until a number is proposed.
  for (const char* name : {"txtItem", "txtItem1"})
    m_schedule.setValue(QString::fromLatin1(name), qint64(0));
  m_instalmentModel->refresh();
  m_disbursementModel->refresh();
  refreshTotals();
  showLists({});
  // Closed after refreshTotals(), which sets cmdadd by its own rule.
  for (const char* name : {"cmdAddgrid", "cmdAddGrid1", "cmdadd"})
    control(QString::fromLatin1(name))->setEnabled(false);
}

// Writes the session's office values into the header. A new record has to be given them again, so
// this runs after each step that may start one.
void ContractEntryScreen::restoreOfficeFields() {
  const common::Session& s = context().session;
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode);
  fields().setValue(QStringLiteral("txtRef_year"), s.mref_year);
  fields().setValue(QStringLiteral("txtProvince"), s.tprovince);
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
}

// On the first contract the proposed number cannot be typed over until a save refuses it. Later it
// can, until a member is attached, and again after a refusal.
bool ContractEntryScreen::rentnoEditable() const {
  return !m_firstRecord && (!m_memberAttached || m_rentnoReopened);
}

// Sets the locks from the flags alone, so it can be called again at any moment and gives the same
// result for the same flags.
void ContractEntryScreen::applyLocks() {
  auto* rentno = qobject_cast<QLineEdit*>(fields().control(QStringLiteral("txtRentno")));
  // Takes the focus in every state, to receive its proposal, even when it cannot be typed over.
  ui::setFieldReadOnly(rentno, false);
  // Must follow the call above, which opens the field fully; this one then blocks typing but
  // leaves the focus.
  rentno->setReadOnly(!rentnoEditable());
  ui::setFieldReadOnly(fields().control(QStringLiteral("txtRentdate")), m_memberAttached);
  ui::setFieldReadOnly(fields().control(QStringLiteral("cboprojcode")), m_memberAttached);
  for (const char* name : {"txtItem", "txtDuedate", "txtPayrec"})
    ui::setFieldReadOnly(m_schedule.control(QString::fromLatin1(name)), m_instalmentsLocked);
  for (const char* name : {"txtItem1", "txtLoandate1", "txtPaid"})
    ui::setFieldReadOnly(m_schedule.control(QString::fromLatin1(name)), m_disbursementsLocked);
  // Saving runs through cmdadd on the schedule panel, so these buttons of the record cycle are
  // hidden, while cancel and exit stay.
  for (const char* name : {"cmdAddnew", "cmdEdit", "cmdSave", "cmdDelete", "cmdNewSave"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdCancel"))->setVisible(true);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  // Agrees with closeRefusal(): while a contract is begun, neither the exit button nor closing the
  // window gets past the flag.
  allowExit(!m_exitLocked);
}

} // namespace contracts
