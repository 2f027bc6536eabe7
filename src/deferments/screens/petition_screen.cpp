/*
 * Lets a clerk add or correct one petition at a time in boxes bound to the petition buffer.
 * m_adding and m_loaded say which of the two is going on, and idle() resets both. Looking up a
 * contract fills the contract boxes; a snapshot run then fills the debt boxes for that contract
 * and the petition date, and m_mark remembers which pair the figures belong to. typed() gathers
 * the boxes into a record, both for the saves and for the unsaved-work check. A stored save ends
 * in afterStored(), which empties the boxes before the list is read again.
 */
#include "deferments/screens/petition_screen.h"

#include "codes/lookups.h"
#include "common/messages.h"
#include "data/office_settings.h"
#include "data/table.h"
#include "deferments/deferment_numbers.h"
#include "deferments/deferment_prints.h"
#include "deferments/request_pages.h"
#include "ledger/statement_queries.h"
#include "common/thai_calendar.h"
#include "ui/controls/controls.h"
#include "ui/fields/date_guard.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/fields/form_area.h"
#include "ui/fields/option_group.h"
#include "ui/grid/cell_text.h"
#include "ui/grid/grid_size.h"
#include "ui/report/print_layouts.h"
#include "ui/status_line.h"
#include "ui/typed_input.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace deferments {

using ui::beside;
using ui::bound;
using ui::FieldKind;
using ui::FieldSpec;
using ui::inGroup;
using ui::unbound;
namespace msg = common::messages;

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

const QStringList FormDesigners{n("Mycommandbuttom7"), n("Mycommandbuttom2"), n("Mycommandbuttom3"),
                                n("Mycommandbuttom4"), n("Mycommandbuttom5"), n("Mycommandbuttom6")};

const QString NoPetition = QStringLiteral("ยังไม่ได้เลือกคำร้อง กรุณาเลือกคำร้องที่บันทึกไว้ก่อนพิมพ์");
const QString NoCard = QStringLiteral("ไม่พบการ์ดลูกหนี้ของสัญญานี้ กรุณากดปุ่ม ประมวลผล ก่อนพิมพ์");

// The screen opens with code 3, waiting, and chooseDecision treats that code apart from the other
// two.
QList<ui::Choice> decisions() {
  return {{n("1"), QStringLiteral("ไม่อนุมัติ")}, {n("2"), QStringLiteral("อนุมัติ")},
          {n("3"), QStringLiteral("รอการอนุมัติ")}};
}

// In the contract group each box is named "txt" plus its column with a capital first letter.
// lookUpContract builds box names from column names by that rule, so renaming one of these boxes
// cuts it off from the contract copy.
QList<FieldSpec> petitionFields(data::Database& db) {
  FieldSpec farmer = bound("txtFarmer", "บัตรประชาชน", "farmer", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  FieldSpec relief = unbound("cboTypes", "ประเภท", FieldKind::Combo);
  relief.columns = QStringList{QStringLiteral("รหัส"), QStringLiteral("ชื่อ"), QStringLiteral("รายละเอียด")};
  // Reads conditn when the callback runs, not when the specs are built. It holds db by reference,
  // so the database must outlive the specs and whatever keeps them.
  relief.rows = [&db] {
    QList<QStringList> rows;
    for (const data::Record& c : data::Table(db, n("conditn")).select())
      rows << QStringList{c.text(n("cd_code")), c.text(n("cd_name")), c.text(n("cd_desc"))};
    return rows;
  };
  FieldSpec decision = bound("Opt1", "ผลการพิจารณา", "y_n", FieldKind::Option);
  decision.choices = decisions;
  QList<FieldSpec> specs = inGroup(QStringLiteral("คำร้องขอผ่อนผัน"), {
      bound("txtRid", "เลขที่บันทึก", "rid", FieldKind::Text, true),
      beside(bound("txtMdate", "วันที่", "mdate", FieldKind::Date)),
      beside(unbound("txtPcName", "เจ้าหน้าที่", FieldKind::Text, true, 30)),
      bound("txtref_id", "อ้างถึงคำร้อง", "ref_id"),
      beside(bound("txtRentno", "สัญญาเลขที่", "rentno")),
      beside(bound("txtRentdate", "วันที่สัญญา", "rentdate", FieldKind::Date, true)),
  });
  specs << inGroup(QStringLiteral("สัญญา"), {
      bound("txtPv_code", "รหัสจังหวัด", "pv_code", FieldKind::Text, true),
      beside(bound("txtMindex", "รหัสสัญญา", "mindex", FieldKind::Text, true)),
      beside(bound("txtPrentno", "เลขที่สัญญาเต็ม", "prentno", FieldKind::Text, true)),
      bound("txtProjcode", "โครงการ", "projcode", FieldKind::Text, true),
      beside(bound("txtProjname", "", "projname", FieldKind::Text, true)),
      farmer,
      beside(bound("txtSex", "คำนำหน้า", "sex", FieldKind::Text, true)),
      bound("txtFirstname", "ชื่อ", "firstname", FieldKind::Text, true),
      beside(bound("txtLastname", "นามสกุล", "lastname", FieldKind::Text, true)),
      bound("txtAddress", "ที่อยู่", "address", FieldKind::Text, true),
      bound("txtCode", "งาน", "code", FieldKind::Text, true),
      beside(bound("txtTypeplan", "ประเภทกู้ยืม", "typeplan", FieldKind::Text, true)),
      beside(bound("txtType", "ประเภทเงินกู้", "type", FieldKind::Text, true)),
      bound("txtLoandate", "วันที่รับเงินกู้", "loandate", FieldKind::Date, true),
      bound("txtPrinciple", "จำนวนเงินให้กู้", "principle", FieldKind::Amount, true),
      beside(bound("txtRate", "อัตราดอกเบี้ย", "rate", FieldKind::Amount, true)),
  });
  // runSnapshot writes these five boxes together, and m_mark names the contract and date they hold
  // for.
  specs << inGroup(QStringLiteral("ภาระหนี้ ณ วันที่ยื่นคำร้อง"), {
      bound("txtBcapital", "เงินต้นคงเหลือ", "bcapital", FieldKind::Amount, true),
      beside(bound("txtCredit", "เงินต้นครบกำหนดชำระ", "credit", FieldKind::Amount, true)),
      bound("txtBinterest", "ดอกเบี้ย_ค้างรับ", "binterest", FieldKind::Amount, true),
      beside(bound("txtBcharge", "ค่าปรับ_ค้างรับ", "bcharge", FieldKind::Amount, true)),
      bound("txtRate_n", "อัตราดอกเบี้ย", "rate_n", FieldKind::Amount, true),
  });
  // cboTypes and txtConditn have no column. The chosen code reaches the record through txtTypes,
  // so a pick in the combo has to pass through chooseRelief, and the name has to be looked up
  // again when a petition is loaded.
  specs << inGroup(QStringLiteral("การขอผ่อนผันและการอนุมัติ"), {
      relief,
      beside(bound("txtTypes", "", "types")),
      beside(unbound("txtConditn", "", FieldKind::Text, true, 40)),
      bound("txtTps", "Tps", "tps", FieldKind::Integer),
      beside(bound("txtTps_", "Tps_", "tps_", FieldKind::Integer)),
      bound("edtRemarks", "หมายเหตุ", "remark", FieldKind::Memo),
      decision,
      bound("txtyn_d", "วันที่", "yn_d", FieldKind::Date),
      beside(bound("txtyn_no", "เลขที่อนุมัติ", "yn_no", FieldKind::Text, true)),
  });
  return specs;
}

} // namespace

PetitionScreen::PetitionScreen(ui::ScreenContext& context, SnapshotRunner dayRun, SnapshotRunner statusRun,
                               QWidget* parent)
    : DefermentScreen(context, QStringLiteral("f_loan_cns2"), parent), m_dayRun(std::move(dayRun)),
      m_statusRun(std::move(statusRun)) {
  setWindowTitle(QStringLiteral("บันทึกคำร้องขอผ่อนผัน"));
  // Comes before the boxes are filled, because clearPetition takes the clerk's name from the
  // session.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
  const QList<FieldSpec> specs = petitionFields(context.db);
  m_fields.build(specs, &petitions().schema());

  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->addWidget(m_fields.layOut(specs));
  auto* find = new ui::mycommandbuttom(n("Mycommandbuttom1"), QStringLiteral("ค้นหา"), this);
  // The button passes true, so a number that finds nothing is reported; leaving the box passes
  // false and stays silent.
  connect(find, &QPushButton::clicked, this, [this] { guarded([this] { lookUpContract(true); }); });
  m_fields.addBeside(n("txtRentno"), find);
  // The four columns follow the cells showContracts puts in. Column 0 must stay the contract
  // number, since the click handler and followContractNumber read it there.
  m_contracts = new QTableWidget(0, 4, this);
  m_contracts->setObjectName(n("lstLoan_rec"));
  m_contracts->setHorizontalHeaderLabels({QStringLiteral("สัญญาเลขที่"), QStringLiteral("โครงการ"),
                                          QStringLiteral("แผน"), QStringLiteral("วันที่")});
  m_contracts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_contracts->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_contracts->verticalHeader()->hide();
  ui::fitGrid(m_contracts);
  // Hidden at first; entering txtRentno fills and shows it.
  m_contracts->hide();
  area->pickLists()->addWidget(m_contracts);
  area->setWidget(content);
  outer->addWidget(area, 3);

  auto* bar = new QHBoxLayout;
  bar->addWidget(command("cmdadd", "เพิ่ม", [this] { addPressed(); }));
  bar->addWidget(command("cmdsaveadd", "บันทึกเพิ่ม", [this] { saveAddPressed(); }));
  bar->addWidget(command("cmdsaveedit", "บันทึกแก้ไข", [this] { saveEditPressed(); }));
  bar->addWidget(command("cmdcancel", "ยกเลิก", [this] { cancelPressed(); }));
  // The status run and the day run each have an engine of their own, because an engine is made
  // with the profile of its runner. The last argument lets the status run switch on the card
  // print; the day run leaves that button as it is.
  bar->addWidget(command("cmdProcess", "ประมวลผล สถานะปัจจุบัน",
                         [this] { runSnapshot(m_statusRun, m_statusEngine, true); }));
  bar->addWidget(command("Command3", "ประมวลผล Day", [this] { runSnapshot(m_dayRun, m_dayEngine, false); }));
  bar->addWidget(command("cmdexit", "ออก", [this] { exitPressed(); }));
  bar->addStretch(1);
  outer->addLayout(bar);
  auto* prints = new QHBoxLayout;
  prints->addWidget(command("cmdprint1", "พิมพ์รายงานคำร้องขอผ่อนผัน", [this] { printReport(); }));
  prints->addWidget(command("cmdprint2", "พิมพ์ลูกหนี้รายตัว", [this] { printCard(); }));
  prints->addWidget(command("cmdprin", "พิมพ์คำร้องขอผ่อนผัน", [this] { printRequestForms(); }));
  addDesigners(prints, RequestForms, FormDesigners);
  prints->addStretch(1);
  outer->addLayout(prints);
  // The grid comes from makeList, so it has to run before list() is laid out or connected.
  makeList(11);
  outer->addWidget(list(), 1);
  connect(list(), &ui::PickList::picked, this, [this](int row) { guarded([this, row] { loadPetition(row); }); });
  connectHandlers();
  // Matters while adding: hasUnsavedWork reads the flag for a new petition, but compares a loaded
  // one with its row.
  ui::watchTyping(this, [this] { m_typed = true; });
  setExitAlwaysAsks(true);
  reloadList();
  clearPetition();
  // clearPetition carries over whatever decision it finds, and none has been set yet, so the
  // opening one is put in here.
  m_fields.setValue(n("Opt1"), n("3"));
  idle();
  enableButtons(true, false, false, false, false);
  // enableButtons does not cover these two, so they are switched separately here and in
  // addPressed, cancelPressed and loadPetition.
  findChild<QPushButton*>(n("cmdprint2"))->setEnabled(false);
  findChild<QPushButton*>(n("cmdProcess"))->setEnabled(false);
}

void PetitionScreen::connectHandlers() {
  hooks().onEnter(m_fields.control(n("txtMdate")), [this] {
    // A valid date already in the box is kept, so coming back to it does not reset it to today.
    if (m_adding && !m_fields.value(n("txtMdate")).toDate().isValid())
      m_fields.setValue(n("txtMdate"), now().date());
  });
  // The petition number shows as soon as its date is there, not only when its box is entered.
  hooks().onLeave(m_fields.control(n("txtMdate")), [this] {
    // Leaving the box asks for the number again, so a changed date brings the number that goes
    // with it. This happens only while adding; correcting the date of a stored petition keeps its
    // number.
    const QDate date = m_fields.value(n("txtMdate")).toDate();
    if (m_adding && date.isValid())
      guarded([this, date] { m_fields.setValue(n("txtref_id"), nextPetitionNumber(context().db, date)); });
  });
  hooks().onEnter(m_fields.control(n("txtref_id")), [this] {
    if (!m_adding)
      return;
    guarded([this] {
      if (!ui::dateForNumber(m_fields.control(n("txtMdate")), context().prompter))
        return;
      // An empty result leaves the box as it stands instead of wiping a number already shown.
      const QString number = nextPetitionNumber(context().db, m_fields.value(n("txtMdate")).toDate());
      if (!number.isEmpty())
        m_fields.setValue(n("txtref_id"), number);
    });
  });
  hooks().onEnter(m_fields.control(n("txtRentno")), [this] { guarded([this] { showContracts(); }); });
  hooks().onLeave(m_fields.control(n("txtRentno")), [this] { guarded([this] { lookUpContract(false); }); });
  // textEdited fires for the clerk's typing but not for text set from code, so the list follows
  // each keystroke here, while lookUpContract calls followContractNumber itself after writing the
  // number.
  connect(qobject_cast<QLineEdit*>(m_fields.control(n("txtRentno"))), &QLineEdit::textEdited, this,
          [this] { followContractNumber(); });
  connect(m_contracts, &QTableWidget::cellClicked, this, [this](int row, int) {
    // Whichever column was clicked, the number is taken from column 0. It is set from code, so the
    // lookup is called directly.
    m_fields.setValue(n("txtRentno"), m_contracts->item(row, 0)->text());
    guarded([this] { lookUpContract(false); });
    ui::putCursorBack(m_fields.control(n("txtRentno")));
  });
  // activated fires on a choice by the user, not when code changes the combo, so clearing or
  // filling the boxes does not overwrite the relief columns.
  connect(qobject_cast<QComboBox*>(m_fields.control(n("cboTypes"))), &QComboBox::activated, this,
          [this] { guarded([this] { chooseRelief(); }); });
  connect(qobject_cast<ui::OptionGroup*>(m_fields.control(n("Opt1"))), &ui::OptionGroup::chosen, this,
          [this](const QString& code) { chooseDecision(code); });
  hooks().onLeave(m_fields.control(n("txtyn_d")), [this] {
    // While adding, this Save button is off and the focus moves on as usual; with a loaded
    // petition the decision date is the last step before saving.
    if (auto* save = findChild<QPushButton*>(n("cmdsaveedit")); save->isEnabled())
      save->setFocus(Qt::OtherFocusReason);
  });
}

// The calls use three patterns: idle turns on Add alone; adding turns on the add-save, Cancel and
// the report; a loaded petition turns on the edit-save, Cancel and the report. So just one of Add
// and the two saves is on at a time. The names must match those given to command(), because the
// button found is used at once.
void PetitionScreen::enableButtons(bool add, bool saveAdd, bool saveEdit, bool cancel, bool print1) {
  const QList<QPair<const char*, bool>> states{
      {"cmdadd", add}, {"cmdsaveadd", saveAdd}, {"cmdsaveedit", saveEdit}, {"cmdcancel", cancel}, {"cmdprint1", print1}};
  for (const auto& [name, on] : states)
    findChild<QPushButton*>(n(name))->setEnabled(on);
}

// Empties the boxes but leaves m_adding and m_loaded alone, so its callers follow it with idle().
// m_card is kept as well; printCard picks out the rows of the current contract.
void PetitionScreen::clearPetition() {
  // The decision, its number and date and the relief type's name stay, so a
  // new petition starts with the decision last shown.
  const QVariant decision = m_fields.value(n("Opt1"));
  const QVariant number = m_fields.value(n("txtyn_no"));
  const QVariant date = m_fields.value(n("txtyn_d"));
  const QVariant relief = m_fields.value(n("txtConditn"));
  m_fields.clear();
  m_fields.setValue(n("Opt1"), decision);
  m_fields.setValue(n("txtyn_no"), number);
  m_fields.setValue(n("txtyn_d"), date);
  m_fields.setValue(n("txtConditn"), relief);
  // This box has no column: it shows the clerk of the session, not a value from the petition, and
  // must be refilled after the clearing.
  m_fields.setValue(n("txtPcName"), context().session.PcName);
  // The debt boxes have just been emptied, so no contract and date may be named as the source of
  // their figures.
  m_mark = {};
}

// Runs after clearPetition, so m_typed ends up false whatever writing the boxes may have set off.
// The empty id given to the list means that no row is marked as loaded.
void PetitionScreen::idle() {
  m_adding = false;
  m_typed = false;
  m_loaded = -1;
  list()->setLoaded({});
}

void PetitionScreen::addPressed() {
  clearPetition();
  idle();
  // Must follow idle(), which sets the flag to false.
  m_adding = true;
  m_fields.setValue(n("txtRid"), nextRecordNumber(context().db, context().session.gcode, now().date()));
  enableButtons(false, true, false, true, true);
  findChild<QPushButton*>(n("cmdprint2"))->setEnabled(true);
  findChild<QPushButton*>(n("cmdProcess"))->setEnabled(true);
  // Focus moves last: entering the date box runs its hook, which fills in today only if m_adding
  // is already set. Leaving the box then brings the petition number.
  m_fields.control(n("txtMdate"))->setFocus(Qt::OtherFocusReason);
}

// Starts from a copy of the loaded row, so columns without a box keep their stored values; with no
// row loaded it starts from an empty record of the same schema. The buffer itself is not changed;
// the const_cast is there because petitions() is not const. Reading the boxes can throw, which
// hasUnsavedWork relies on.
data::Record PetitionScreen::typed() const {
  auto* self = const_cast<PetitionScreen*>(this);
  data::Record r = m_loaded >= 0 && m_loaded < self->petitions().size() ? self->petitions().row(m_loaded)
                                                                        : data::Record(self->petitions().schema());
  m_fields.toRecord(r);
  // m_mark is how this step learns which contract and date the debt figures were taken for, so
  // code that writes those boxes must set the mark too, as clearPetition, loadPetition and
  // runSnapshot do.
  clearStaleSnapshot(r, m_mark);
  return r;
}

// m_loaded is a position in the buffer, so idle() drops it before reloadList reads the rows again
// in rid order and the position could point to another petition.
void PetitionScreen::afterStored() {
  clearPetition();
  idle();
  reloadList(n("rid"));
  enableButtons(true, false, false, false, false);
}

void PetitionScreen::saveAddPressed() {
  if (!m_adding)
    return;
  const data::Record petition = typed();
  // A SaveResult holds a value when the save was refused and is empty when it went through. On a
  // refusal the boxes, m_adding and the buttons stay as they are, so the clerk can correct the
  // entry and save again.
  if (const SaveResult refused = addPetition(context().db, petitions(), petition, now(), resolver())) {
    showRefusal(*refused, m_fields);
    return;
  }
  ui::tellSaved(this, petition.text(QStringLiteral("rid")));
  afterStored();
}

void PetitionScreen::saveEditPressed() {
  // A new petition has no buffer row yet, so it cannot go this way; m_loaded tells editPetition
  // which row is being corrected.
  if (m_adding || m_loaded < 0)
    return;
  const data::Record petition = typed();
  if (const SaveResult refused = editPetition(context().db, petitions(), m_loaded, petition, now(), resolver())) {
    showRefusal(*refused, m_fields);
    return;
  }
  ui::tellSaved(this, petition.text(QStringLiteral("rid")));
  afterStored();
}

// Drops what was typed without a question. A loaded row needs no restoring, since the boxes are
// copied into a separate record and not into the row itself.
void PetitionScreen::cancelPressed() {
  clearPetition();
  idle();
  enableButtons(true, false, false, false, false);
  findChild<QPushButton*>(n("cmdprint2"))->setEnabled(false);
  findChild<QPushButton*>(n("cmdProcess"))->setEnabled(false);
}

// `row` is a position in the petition buffer; one outside it is ignored and the screen keeps its
// state.
void PetitionScreen::loadPetition(int row) {
  if (row < 0 || row >= petitions().size())
    return;
  m_adding = false;
  m_typed = false;
  m_loaded = row;
  const data::Record& r = petitions().row(row);
  m_fields.fromRecord(r);
  // The name is not stored with the petition, so it is looked up from the relief code.
  m_fields.setValue(n("txtConditn"), reliefName(context().db, r.text(n("types"))));
  // The stored figures count as taken for the row's own contract and date. If the clerk then
  // changes either, the mark no longer agrees with the boxes.
  m_mark = {r.text(n("mindex")), r.date(n("mdate"))};
  list()->setLoaded(r.text(n("rid")));
  enableButtons(false, false, true, true, true);
  // The card print waits for a status run, since m_card may still hold the rows of an earlier
  // petition's contract.
  findChild<QPushButton*>(n("cmdprint2"))->setEnabled(false);
  findChild<QPushButton*>(n("cmdProcess"))->setEnabled(true);
  m_fields.control(n("txtMdate"))->setFocus(Qt::OtherFocusReason);
}

void PetitionScreen::showContracts() {
  m_contracts->setRowCount(0);
  for (const data::Record& c : data::Table(context().db, n("loan_rec")).select({}, {}, n("mindex"))) {
    // Contracts whose dcapital is zero or less are not offered in the list.
    if (c.decimal(n("dcapital")) <= common::Decimal())
      continue;
    const int row = m_contracts->rowCount();
    m_contracts->insertRow(row);
    const QVariantList cells{c.text(n("rentno")), c.text(n("projname")), c.text(n("plan")), c.date(n("mdate"))};
    for (int col = 0; col < cells.size(); ++col)
      m_contracts->setItem(row, col, ui::makeCell(cells[col]));
    // The contract key travels unseen on the number cell, so followContractNumber can tell apart
    // two rows that show the same number.
    m_contracts->item(row, 0)->setData(Qt::UserRole, c.text(n("mindex")));
  }
  m_contracts->show();
  followContractNumber();
}

// A row that matches both number and key wins over an earlier row that merely begins with the
// number. With "12" in the box and rows "121" and "12", the first sets `at` to 0; if the second
// also carries the key of txtMindex, `at` becomes 1 and the search ends. An empty number skips the
// loop, so no row is selected.
void PetitionScreen::followContractNumber() {
  const QString key = m_fields.text(n("txtMindex"));
  const QString number = m_fields.text(n("txtRentno"));
  int at = -1;
  for (int r = 0; r < m_contracts->rowCount() && !number.isEmpty(); ++r) {
    const QTableWidgetItem* item = m_contracts->item(r, 0);
    // The contract found for the box, else the first whose number begins with what it holds.
    if (item->text() == number && item->data(Qt::UserRole).toString() == key) {
      at = r;
      break;
    }
    if (at < 0 && item->text().startsWith(number))
      at = r;
  }
  if (at < 0) {
    m_contracts->clearSelection();
    m_contracts->setCurrentCell(-1, -1);
    return;
  }
  m_contracts->setCurrentCell(at, 0);
  m_contracts->scrollToItem(m_contracts->item(at, 0), QAbstractItemView::PositionAtTop);
}

void PetitionScreen::lookUpContract(bool reportMissing) {
  const QString number = m_fields.text(n("txtRentno"));
  // Passing through an empty box changes nothing; the find button still goes on to the lookup and
  // its message.
  if (number.isEmpty() && !reportMissing)
    return;
  const auto contract = findContract(context().db, number);
  // A miss empties the copied boxes, so the details of the former contract do not stay beside a
  // number they do not belong to. The rentno column is passed over, which leaves the typed number
  // there to be corrected. For the others the box name is derived: "projname" gives "txtProjname".
  for (const QString& field : contractCopy()) {
    const QString box = field == n("rentno") ? QString() : QStringLiteral("txt") + field.left(1).toUpper() + field.mid(1);
    if (!box.isEmpty())
      m_fields.setValue(box, contract ? contract->value(field) : QVariant());
  }
  if (contract) {
    m_fields.setValue(n("txtRentno"), contract->text(n("rentno")));
    followContractNumber();
    return;
  }
  if (reportMissing) {
    context().prompter.stop(QStringLiteral("ค้นหารหัสสัญญาไม่พบ"), QStringLiteral("ใส่รหัสใหม่"));
    ui::putCursorBack(m_fields.control(n("txtRentno")));
  }
}

void PetitionScreen::chooseRelief() {
  const QString code = m_fields.text(n("cboTypes"));
  // An empty or unknown code returns before anything is written, so the relief type already shown
  // stays.
  if (code.isEmpty())
    return;
  const auto row = data::Table(context().db, n("conditn")).first(n("cd_code = ?"), {code});
  if (!row)
    return;
  m_fields.setValue(n("txtTypes"), row->text(n("cd_code")));
  m_fields.setValue(n("txtConditn"), row->text(n("cd_name")));
  // tps and tps_ are copied into the petition's own columns, whereas the name is only shown.
  m_fields.setValue(n("txtTps"), row->value(n("tps")));
  m_fields.setValue(n("txtTps_"), row->value(n("tps_")));
}

// applyDecision works on a record, so the boxes are read into a temporary one and only the
// approval number and date are taken back from it. Nothing is stored until a save.
void PetitionScreen::chooseDecision(const QString& code) {
  data::Record r(petitions().schema());
  m_fields.toRecord(r);
  applyDecision(r, code.toLongLong());
  m_fields.setValue(n("txtyn_no"), r.value(n("yn_no")));
  m_fields.setValue(n("txtyn_d"), r.value(n("yn_d")));
  // A waiting petition goes straight to the edit-save button if that is on; either other decision
  // leads to its date box.
  if (code == n("3")) {
    if (auto* save = findChild<QPushButton*>(n("cmdsaveedit")); save->isEnabled())
      save->setFocus(Qt::OtherFocusReason);
    return;
  }
  m_fields.control(n("txtyn_d"))->setFocus(Qt::OtherFocusReason);
}

// A refused run returns before any box is written, so the former figures, mark and card stay
// together.
void PetitionScreen::runSnapshot(SnapshotRunner& runner, std::unique_ptr<ledger::CardEngine>& engine,
                                 bool enablesCard) {
  // The engine is made on the first press and kept in the member passed in, so later presses of
  // the same button use it again.
  if (!engine)
    engine = std::make_unique<ledger::CardEngine>(context().db, runner.profile());
  // Contract and date are read once, before the run, so the mark set at the end names exactly what
  // was run.
  const QString key = m_fields.text(n("txtMindex"));
  const QDate asOf = m_fields.value(n("txtMdate")).toDate();
  const ledger::PetitionDayRun day = runner.run(*engine, key, asOf);
  if (!day.run.ok()) {
    refuse(*day.run.refusal);
    return;
  }
  // A run that succeeds without a snapshot puts the default one in the boxes, replacing the former
  // figures so they are not left under the new mark.
  const ledger::PetitionSnapshot s = day.snapshot.value_or(ledger::PetitionSnapshot{});
  m_fields.setValue(n("txtBcapital"), QVariant::fromValue(s.bcapital));
  m_fields.setValue(n("txtCredit"), QVariant::fromValue(s.credit));
  m_fields.setValue(n("txtBinterest"), QVariant::fromValue(s.binterest));
  m_fields.setValue(n("txtBcharge"), QVariant::fromValue(s.bcharge));
  m_fields.setValue(n("txtRate_n"), QVariant::fromValue(s.rate_n));
  // Mark and card are replaced together with the figures, so all three describe the same run.
  m_mark = {key, asOf};
  m_card = day.run.rows;
  if (enablesCard)
    findChild<QPushButton*>(n("cmdprint2"))->setEnabled(true);
}

void PetitionScreen::printReport() {
  const QString refId = m_fields.text(n("txtref_id"));
  const QString key = m_fields.text(n("txtMindex"));
  // The rows come from the database, not from the boxes. With either key empty the query is
  // skipped and the same refusal follows as when nothing is found.
  const data::ResultTable rows =
      refId.isEmpty() || key.isEmpty() ? data::ResultTable{} : petitionReport(context().db, refId, key);
  if (rows.rows.isEmpty()) {
    refuse(NoPetition);
    return;
  }
  printForms({PetitionReport}, rows);
}

void PetitionScreen::printCard() {
  const QString key = m_fields.text(n("txtMindex"));
  if (key.isEmpty()) {
    refuse(ledger::refusals::noContract);
    return;
  }
  // m_card outlasts the petition it was run for, so only the rows of the contract now in the box
  // are printed. A card left from another contract gives no rows and ends in the refusal.
  QList<ledger::CardRow> rows;
  for (const ledger::CardRow& r : m_card)
    if (r.mindex.trimmed() == key)
      rows << r;
  if (rows.isEmpty()) {
    refuse(NoCard);
    return;
  }
  // With no printer set, the call is handed to printLayouts without rows, before any statement
  // rows are read.
  if (!context().printer) {
    ui::printLayouts(context(), {DebtorCard}, {});
    return;
  }
  ui::ReportJob job;
  job.layout = DebtorCard;
  job.rows = ledger::statementRows(context().db, rows);
  // The card is printed as of today: its layout reads the date as x_date
  // and the office from the header row.
  job.values.insert(n("rdate"), now().date());
  job.values.insert(n("x_date"), now().date());
  job.values.insert(n("tcompany"), context().session.tcompany);
  job.values.insert(n("tprovince"), context().session.tprovince);
  // Taken from the first statement row and passed as a single value of the job.
  job.values.insert(n("mprinciple"), job.rows.value(0, n("mprinciple")));
  job.header.columns = QStringList{n("tcompany"), n("tprovince"), n("gcode")};
  job.header.rows << QVariantList{context().session.tcompany, context().session.tprovince, context().session.gcode};
  context().printer->print(job);
}

void PetitionScreen::printRequestForms() {
  if (m_loaded < 0 || m_adding) {
    refuse(NoPetition);
    return;
  }
  // The record number comes from the buffer row, not from its box, so the forms are read for the
  // loaded petition. A petition still being added has no row and was refused above.
  printForms(RequestForms, requestRecord(context().db, petitions().row(m_loaded).text(n("rid"))));
}

bool PetitionScreen::hasUnsavedWork() const {
  // A contract taken from its list is chosen into the number box too.
  if (m_adding)
    return m_typed || !m_fields.text(n("txtRentno")).isEmpty();
  if (m_loaded < 0)
    return false;
  try {
    // typed() starts from the shown row, so columns without a box compare equal and a difference
    // comes from the boxes or from the snapshot check. A new snapshot run can therefore count as
    // unsaved work even if nothing was typed.
    const data::Record now = typed();
    const data::Record& shown = const_cast<PetitionScreen*>(this)->petitions().row(m_loaded);
    for (int i = 0; i < shown.schema().fields.size(); ++i)
      if (now.value(i) != shown.value(i))
        return true;
  } catch (const std::exception&) {
    return true; // a box holds what the row cannot take: it was typed over
  }
  return false;
}

} // namespace deferments
