/*
 * Picks a stored receipt from a list, shows it with its contract and, in the Edit mode, lets it be
 * corrected, recalculated and saved. The list holds a window of rows that grows as it is scrolled,
 * and a sort proxy orders them, so a grid row must be mapped to its buffer row before use. pick()
 * fills the boxes and enters the Picked phase, the one phase in which saveReceipt() works; a save
 * leads to Saved and Cancel back to Browsing. processCard() records in m_shown which receipt and
 * dates its balances belong to. writeDirect() derives the principal parts from the boxes only
 * while that record still matches.
 */
#include "receipts/screens/receipt_edit_screen.h"

#include "ui/fields/form_area.h"
#include "ui/fields/date_guard.h"

#include "common/messages.h"
#include "common/screen_title.h"
#include "common/thai_calendar.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ledger/statement_queries.h"
#include "receipts/payment_split.h"
#include "receipts/receipt_lists.h"
#include "receipts/receipt_numbers.h"
#include "receipts/receipt_row.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/controls/controls.h"
#include "ui/fields/date_guard.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"
#include "ui/report/report_designer.h"
#include "ui/screen_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace receipts {

using common::Decimal;
using ui::FieldKind;
using ui::FieldSpec;
using ui::beside;
using ui::bound;
using ui::inGroup;
using ui::unbound;
namespace msg = common::messages;

namespace {

const QString NotStored = QStringLiteral("รหัสนี้ไม่มีในระบบ");
const QString NotFound = QStringLiteral("ค้นหารหัสบันทึกไม่พบ");
const QString NotFoundTitle = QStringLiteral("ใส่รหัสใหม่");
const QString RecordNumberStored = QStringLiteral("รหัสนี้มีในระบบแล้ว");
const QString NoCardRow = QStringLiteral("ไม่พบรายการในการ์ดลูกหนี้ของสัญญานี้ ณ วันที่ใบเสร็จ ไม่สามารถคำนวณยอดก่อนชำระเงินได้");
const QString NoCard = QStringLiteral("ไม่พบการ์ดลูกหนี้ของสัญญานี้ กรุณากดปุ่ม ประมวลผล ขำระเงิน ก่อนพิมพ์");
const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");

// The receipt-list columns: field and heading, the first twelve pick.
const QList<QPair<const char*, const char*>>& gridColumns(bool editing) {
  static const QList<QPair<const char*, const char*>> edit{
      {"rid", "รหัสบันทึก"},          {"mdate", "วันที่บันทึก"},    {"projcode", "รหัสโครงการ"},
      {"projname", "ชื่อโครงการ"},     {"rentno", "สัญญาเลขที่"},   {"date", "วันที่ใบเสร็จ"},
      {"rcpno", "เลขที่ใบเสร็จ"},      {"pay", "เงินต้น"},          {"int", "ดอกเบี้ย"},
      {"charge", "ค่าปรับ"},          {"item", "ครั้งที่"},         {"mindex", "ลำดับที่"},
      {"pcapital", "เงินต้น"},        {"pcap_1", "เงินต้นค้างรับ"}, {"pcap_2", "เงินต้นครบชำระ"},
      {"pint_1", "ดอกเบี้ยค้างรับ"},   {"pint_2", "ดอกเบี้ยตรบชำระ"}, {"pcharge", "ค่าปรับ"}};
  // Copies the first table and changes four headings, so fields and order stay the same in both
  // modes. The indexes count from zero in the table above, so a column inserted there before the
  // last one means these have to move too.
  static const QList<QPair<const char*, const char*>> display = [] {
    auto d = edit;
    d[10].second = "คร้งที่";
    d[12].second = "เงินต้นรับชำระ";
    d[16].second = "ดอกเบี้ยครบชำระ";
    d[17].second = "รับค่าปรับ";
    return d;
  }();
  return editing ? edit : display;
}
// Model columns start at 1 for the listed fields, because column 0 is the hidden deletion mark.
// Twelve therefore reaches from rid to mindex, and a click on pcapital or further right picks
// nothing.
constexpr int PickingColumns = 12;
// Counted the same way: the colour runs from rid to charge.
constexpr int TintedColumns = 10;

// The balance boxes the card run fills; each is emptied when no card row is read.
const char* const BalanceBoxes[] = {"txt_principle", "txt_credit", "txt_pay",     "txt_interest",
                                    "txt_totint",    "txt_charge", "txt_totloan", "txtUnpaid",
                                    "txtDinterest",  "txtRate_n",  "txtDate",     "txtDue_date"};

// The contract boxes locked after the first pick on the edit screen.
const char* const ContractKeyBoxes[] = {"cboprojcode", "txtProjcode", "txtRentno", "txtProjname", "txtRentdate"};

// The receipts the list reads at a time.
constexpr int ListWindow = 200;

ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::Save;
  o.cancel = ui::CancelKind::Discarding; // the screen's cancel asks nothing
  o.exitQuestion = msg::ExitWork;
  o.hasEditButton = false;               // a pick starts editing
  return o;
}

// Read-only and without a column unless told otherwise. A box for typing must pass false, and must
// name its column if the receipt row is to take its value.
FieldSpec money(const char* control, const char* label, const char* field = "", bool readOnly = true) {
  return amountBox(control, label, field, readOnly);
}

// Compares a buffered value with a stored one for writeDirect(). If either side is a Decimal, both
// are compared as Decimals, and a side that holds none counts as Decimal(), so an empty amount
// equals a zero one.
bool sameValue(const QVariant& a, const QVariant& b) {
  if (a.metaType() == QMetaType::fromType<Decimal>() || b.metaType() == QMetaType::fromType<Decimal>())
    return a.value<Decimal>() == b.value<Decimal>();
  // Null and empty text count as equal, so a text box that was empty before and after does not
  // look like a change. Null against a real text such as A1 is still a difference.
  if (a.isNull() || b.isNull())
    return a.isNull() == b.isNull() || a.toString().isEmpty() == b.toString().isEmpty();
  return a == b;
}

} // namespace

// m_sortField is set before buildGrid(), which sorts by it: the Edit mode starts in receipt-date
// order, the display mode in record-number order. Fields come before the buttons placed beside
// them, and buttons, lists and grid before the handlers that use them.
ReceiptEditScreen::ReceiptEditScreen(ui::ScreenContext& context, Mode mode, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_rcp")), cycle(), parent), m_mode(mode),
      m_engine(context.db, ledger::receiptEditCardProfile()),
      m_sortField(mode == Mode::Edit ? QStringLiteral("date") : QStringLiteral("rid")) {
  setObjectName(editing() ? QStringLiteral("f_loan_rcp_ed11") : QStringLiteral("f_loan_rcp_ed_sh"));
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  const common::Session& s = context.session;
  setWindowTitle(common::screenTitle(QStringLiteral("ออกใบเสร็จรับเงิน"),
                                     editing() ? QStringLiteral("จังหวัด") + s.tprovince.trimmed() : s.mcompany,
                                     QDate::currentDate()));
  declare();
  addButtons();
  buildLists();
  buildGrid();
  connectHandlers();
  ui::setOpensMaximised(this);
  reloadList();
  // Comes after the list is read, so the screen opens with empty boxes and no receipt picked,
  // whatever reading the rows put into them. The issuer's name is filled in after that for the
  // same reason.
  fields().clear();
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
  setPhase(Phase::Browsing);
  focus(QStringLiteral("txtRid"));
}

ReceiptEditScreen::~ReceiptEditScreen() = default;

// Looks among the fields first and then among all child widgets, so callers need not know which
// kind a name belongs to. The result is null when neither has it, which focus() tests for.
QWidget* ReceiptEditScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<ReceiptEditScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

// The mode decides which boxes exist. The balance group, EdtRentno, txtPindex, txtRef_id and ck1
// are made for the Edit mode only, and txtPcap_1 and txtPcap_2 for the display mode only. Code
// that touches one of these has to ask editing() first, as cancelReceipt() does.
void ReceiptEditScreen::declare() {
  FieldSpec rid = bound("txtRid", "เลขที่บันทึก", "rid");
  QList<FieldSpec> search;
  if (editing())
    search = inGroup(QStringLiteral("ค้นหา"), {unbound("EdtRentno", "ค้นหาเลขสัญญา", FieldKind::Text, false, 12)});
  QList<FieldSpec> receipt{
      bound("txtRcp_no", "ใบเสร็จเลขที่", "rcpno"),
      beside(unbound("txtRcp_no1", "", FieldKind::Text, false, 15)),
      beside(unbound("txtBook", "เล่มที่", FieldKind::Text, editing(), 5)),
      beside(unbound("txtSbook", "เลขที่", FieldKind::Text, editing(), 7)),
      bound("txtItem", "ครั้งที่", "item", FieldKind::Integer, true),
      beside(bound("txtRcp_date", "วันที่ใบเสร็จ", "date", FieldKind::Date)),
      beside(unbound("txtPay_date", "วันที่ชำระ", FieldKind::Date)),
      unbound("txtDue_date", "วันที่คำนวณ", FieldKind::Date),
      beside(bound("txtLdate", "วันที่ล่าสุด", "ldate", FieldKind::Date)),
      beside(unbound("txtCname", "ผู้ออกใบเสร็จ", FieldKind::Text, true, 40)),
  };
  if (editing())
    receipt << bound("txtPindex", "ใบแจ้งหนี้", "pindex", FieldKind::Text, true)
            << beside(bound("txtRef_id", "", "ref_id", FieldKind::Text, true))
            << beside(unbound("ck1", "รับเงินผ่านธนาคาร", FieldKind::Check));
  QList<FieldSpec> balances;
  if (editing())
    balances = inGroup(QStringLiteral("ยอดก่อนชำระเงิน"),
                       {money("txt_principle", "เงินต้นคงเหลือ"), beside(money("txt_credit", "เงินต้นครบกำหนดชำระ")),
                        beside(unbound("txtDate", "วันที่ประมวล", FieldKind::Date, true)),
                        money("txt_pay", "ดอกเบี้ยค้างรับ"), beside(money("txt_interest", "ดอกเบี้ยรับ")),
                        beside(money("txt_totint", "รวมดอกเบี้ย")), money("txt_charge", "ค่าปรับค้างรับ"),
                        beside(money("txt_totloan", "รวมต้องชำระทั้งสิ้น")), beside(money("txtUnpaid", "")),
                        beside(money("txtDinterest", ""))});
  QList<FieldSpec> payment{
      money("txtPamount", "จำนวนเงินชำระ", "", false),
      beside(money("txtAmount", "จำนวนเงินต้นต้องชำระ", "", false)),
      beside(money("txtCapital", "จำนวนเงินต้นคงเหลือ", "", false)),
      money("txtPay", "เงินต้น", "pay", false),
      beside(money("txtInt", "ดอกเบี้ย", "int", false)),
      beside(money("txtCharge", "ค่าปรับ", "charge", false)),
      money("txtPint_1", "ดอกเบี้ยค้างรับ", "pint_1", false),
      beside(money("txtPint_2", "ดอกเบี้ยครบชำระ", "pint_2", false)),
  };
  if (!editing())
    payment << money("txtPcap_1", "เงินต้นค้างชำระ", "pcap_1", false)
            << beside(money("txtPcap_2", "เงินต้นครบชำระ", "pcap_2", false));
  payment << unbound("txtRate_n", "% ดอกเบี้ย", FieldKind::Amount, true, 6)
          << beside(unbound("txtrate_nc", "", FieldKind::Amount, true, 6));

  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  if (!editing()) {
    // Boxes no card run fills here; they keep their zeros, unseen.
    payment << unbound("txtDate", "", FieldKind::Date, true) << money("txtDinterest", "")
            << money("txtPinterest", "") << money("txtUnpaid", "") << money("Text3", "");
    arrangement.hidden = {QStringLiteral("txtDate"), QStringLiteral("txtDinterest"), QStringLiteral("txtPinterest"),
                          QStringLiteral("txtUnpaid"), QStringLiteral("Text3")};
  }
  declareFields(
      search +
          inGroup(QStringLiteral("การบันทึก"),
                  {rid, beside(bound("txtMdate", "วันที่บันทึก", "mdate", FieldKind::Date)),
                   ui::filledOnEntering(unbound("cboprojcode", "เลือกโครงการ", FieldKind::Combo)),
                   bound("txtProjname", "โครงการ", "projname"), beside(bound("txtProjcode", "", "projcode")),
                   unbound("txtPv_code", "รหัสจังหวัด", FieldKind::Text, true, 4),
                   beside(unbound("txtP_code", "", FieldKind::Text, true, 4)),
                   beside(unbound("txtProvince", "", FieldKind::Text, true, 50)),
                   beside(unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2))}) +
          inGroup(QStringLiteral("สัญญา"),
                  QList<FieldSpec>{bound("txtRentno", "สัญญาเลขที่", "rentno"),
                                   beside(unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date)),
                                   beside(bound("txtMindex", "", "mindex", FieldKind::Text, true))} +
                      contractDetailFields("งาน")) +
          borrowerGroup() +
          inGroup(QStringLiteral("ใบเสร็จ"), receipt) + balances + inGroup(QStringLiteral("การชำระเงิน"), payment),
      arrangement);
}

void ReceiptEditScreen::addButtons() {
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdDelete"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdSave"))->setText(QStringLiteral("บันทึกการแก้ไข"));
  QHBoxLayout* bar = nullptr;
  // The button bar is recognised as the horizontal layout that holds Cancel, so that button must
  // already be in its place when this runs.
  for (QHBoxLayout* l : findChildren<QHBoxLayout*>())
    if (l->indexOf(button(QStringLiteral("cmdCancel"))) >= 0)
      bar = l;
  // Without a slot the button is made unconnected; the sort and designer buttons use this, because
  // they connect a lambda that carries their field or layout.
  const auto make = [this](const char* name, const char* caption, void (ReceiptEditScreen::*slot)()) {
    auto* b = new ui::mycommandbuttom(QString::fromLatin1(name), QString::fromUtf8(caption), this);
    if (slot)
      connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  auto* find = make("cmdFind", "ค้นหา", &ReceiptEditScreen::findReceipt);
  // In each mode the button stands beside the box findReceipt() takes its text from.
  fields().addBeside(editing() ? QStringLiteral("EdtRentno") : QStringLiteral("txtRentno"), find);
  fields().addBeside(QStringLiteral("txtPamount"), make("cmdPay", "คำนวณเงินที่จ่าย", &ReceiptEditScreen::splitAmount));
  fields().addBeside(QStringLiteral("txtAmount"), make("cmdCapital", "คำนวณเงินชำระ", &ReceiptEditScreen::splitPrincipal));
  // Counts the insert position, so the new buttons stand in the order they are made, ahead of
  // those already in the bar.
  int at = 0;
  if (editing())
    bar->insertWidget(at++, make("cmdProcess", "ประมวลผล ขำระเงิน", &ReceiptEditScreen::processCard));
  bar->insertWidget(at++, make("Mycommandbuttom1", "ดูประมวล", &ReceiptEditScreen::showCardTable));
  const struct {
    const char* name;
    const char* caption;
    const char* field;
  } sorts[] = {{"Mycommandbuttom5", "เรียงตามสัญญา", "mindex"},
               {"Mycommandbuttom6", "เรียงตามโครงการ", "projcode"},
               {"Mycommandbuttom2", "เรียงตามเลขที่ใบเสร็จ", "rcpno"}};
  // The Edit mode does not get the receipt-number button, and its other two are made but hidden.
  // Sorting by button is therefore for the display mode, while the Edit mode changes its order
  // through the contract search.
  for (const auto& s : sorts) {
    if (editing() && qstrcmp(s.field, "rcpno") == 0)
      continue;
    auto* b = make(s.name, s.caption, nullptr);
    const QString field = QString::fromLatin1(s.field);
    connect(b, &QPushButton::clicked, this, [this, field] { sortList(field); });
    bar->insertWidget(at++, b);
    b->setVisible(!editing());
  }
  // Removes the existing connections from clicked to this screen before adding its own. Otherwise
  // one click could run an earlier handler as well as the method connected here. Cancel and Exit
  // are treated the same way below.
  disconnect(button(QStringLiteral("cmdSave")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdSave")), &QPushButton::clicked, this, &ReceiptEditScreen::saveReceipt);
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &ReceiptEditScreen::cancelReceipt);
  disconnect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &ReceiptEditScreen::exitReceipts);
  if (!editing())
    return;

  // The prints, each with its layout's designer button for administrators.
  auto* prints = new QHBoxLayout;
  const struct {
    const char* name;
    const char* caption;
    void (ReceiptEditScreen::*slot)();
    const char* designer;
    const char* layout;
  } printButtons[] = {{"Command1", "พิมพ์ลูกหนี้รายตัว", &ReceiptEditScreen::printCard, "Command7", "rep_detail22"},
                      {"cmdPrint11", "รายงานการชำระหนี้ผ่านธนาคาร", &ReceiptEditScreen::printBankPayments,
                       "Mycommandbuttom4", "rep_rec_total_1"},
                      {"cmdPrint1", "รายงานการชำระหนี้ตามวันที่ใบเสร็จ", &ReceiptEditScreen::printReceiptsByDate,
                       "Mycommandbuttom8", "rep_rec_total_2"}};
  for (const auto& p : printButtons) {
    prints->addWidget(make(p.name, p.caption, p.slot));
    auto* designer = make(p.designer, "แก้", nullptr);
    const QString layout = QString::fromLatin1(p.layout);
    connect(designer, &QPushButton::clicked, this, [this, layout] { openDesigner(layout); });
    designer->setVisible(context().session.isAdministrator());
    prints->addWidget(designer);
  }
  prints->addStretch(1);
  fieldLayout()->addLayout(prints);
}

// Made for the Edit mode only, which is why the project combo's handler and setPhase() test
// m_projectList before they touch either list.
void ReceiptEditScreen::buildLists() {
  if (!editing())
    return;
  auto* row = new QHBoxLayout;
  m_projectList = ui::makeSideList(QStringLiteral("lstProj"),
                                   {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"),
                                    QStringLiteral("แผนปี")},
                                   this);
  m_contractList = ui::makeSideList(QStringLiteral("lstLoan_rec"),
                                    {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"),
                                     QStringLiteral("แผนปี"), QStringLiteral("วันที่")},
                                    this);
  row->addWidget(m_projectList);
  row->addWidget(m_contractList);
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(row);
  connect(m_projectList, &QTableWidget::cellClicked, this, [this](int r, int) { projectListPicked(r); });
  connect(m_contractList, &QTableWidget::cellClicked, this, [this](int r, int) { contractListPicked(r); });
}

void ReceiptEditScreen::buildGrid() {
  QList<ui::GridColumn> columns;
  for (const auto& c : gridColumns(editing()))
    columns << ui::GridColumn{QString::fromLatin1(c.first), QString::fromUtf8(c.second), true};
  m_model = new ui::BufferModel(table(), columns, this);
  // The list only shows and picks receipts; changes go through the boxes and the save.
  m_model->setReadOnly(true);
  // The shown receipt stands out in the first columns, and so does a record number typed.
  m_model->setCellColour([this](int row, const QString& field) -> std::optional<QColor> {
    // No colour is returned while no record number is shown, beyond the tinted columns, or for a
    // row with another number. The stored number is trimmed because the box's text is compared
    // without padding.
    if (m_tinted.isEmpty() || m_model->columnOf(field) > TintedColumns ||
        table().value(row, QStringLiteral("rid")).toString().trimmed() != m_tinted)
      return std::nullopt;
    return QColor(255, 255, 160);
  });
  m_order = new QSortFilterProxyModel(this);
  m_order->setSourceModel(m_model);
  // Sorts by the cells' edit value instead of the displayed text, so the order does not hang on
  // how a date or an amount is written out.
  m_order->setSortRole(Qt::EditRole);
  // Sorted before the first rows come, the list is laid out and measured once for them.
  m_order->sort(m_model->columnOf(m_sortField), Qt::AscendingOrder);
  m_grid = new QTableView(this);
  m_grid->setObjectName(QStringLiteral("Grid1"));
  m_grid->setModel(m_order);
  m_grid->hideColumn(0); // the list has no deletion mark
  m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
  ui::fitGrid(m_grid);
  // The list stands above the receipt it picks.
  fieldLayout()->insertWidget(0, m_grid);
  connect(m_grid, &QTableView::clicked, this, &ReceiptEditScreen::gridClicked);
  connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReceiptEditScreen::listScrolled);
  // m_tinted follows the text of txtRid whether it was typed or set by a pick. The repaint is
  // asked for by hand, because the rows themselves have not changed and the view would not redraw
  // them for this.
  connect(qobject_cast<QLineEdit*>(control(QStringLiteral("txtRid"))), &QLineEdit::textChanged, this, [this] {
    m_tinted = fields().text(QStringLiteral("txtRid"));
    m_grid->viewport()->update();
  });
}

void ReceiptEditScreen::connectHandlers() {
  m_hooks = new ui::FocusHooks(this);
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  // Passing through the record date counts as started work: Cancel becomes available and Exit is
  // blocked. The flag is kept as well, because setPhase() sets both buttons anew and would
  // otherwise open Exit again on the next pick.
  m_hooks->onLeave(c("txtMdate"), [this] {
    m_recordDateLeft = true;
    button(QStringLiteral("cmdCancel"))->setEnabled(true);
    allowExit(false);
  });
  m_hooks->onEnter(c("txtLdate"), [this] { fields().setValue(QStringLiteral("txtLdate"), QDate::currentDate()); });
  m_hooks->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });

  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  m_hooks->onEnter(project, [this, project] {
    m_projects = projectRows(context().db);
    ui::offerProjects(project, m_projectList, m_projects);
    if (m_projectList) {
      m_projectList->setVisible(true);
      m_contractList->setVisible(false);
    }
  });
  // The combo's index runs one ahead of m_projects, so index 1 copies the first project. Index 0,
  // or no choice at all, gives a negative row that copyProject() ignores.
  connect(project, &QComboBox::activated, this, [this](int index) { copyProject(index - 1); });
  m_hooks->onLeave(project, [this, project] { copyProject(project->currentIndex() - 1); });

  if (editing()) {
    auto* search = qobject_cast<QLineEdit*>(c("EdtRentno"));
    // textEdited fires for typing only. A value set by the program does not start a search, as
    // textChanged would.
    connect(search, &QLineEdit::textEdited, this, &ReceiptEditScreen::typedSearch);
    // Before the first pick an entered contract date starts at today. Once a receipt has been
    // picked the box is locked and keeps the contract's own date.
    m_hooks->onEnter(c("txtRentdate"), [this] {
      if (!m_everPicked)
        fields().setValue(QStringLiteral("txtRentdate"), QDate::currentDate());
    });
    m_hooks->onEnter(c("txtRentno"), [this] {
      if (m_everPicked)
        return;
      // Lists the open contracts whose project name begins with the one shown. With no project
      // chosen the prefix has length 0, and the test lets through every open contract that has a
      // project name.
      const QString projname = fields().text(QStringLiteral("txtProjname"));
      m_contractRows.clear();
      data::ResultTable shown;
      for (const data::Record& r : data::Table(context().db, QStringLiteral("loan_rec"))
                                       .select(QStringLiteral("(finish_flag IS NULL OR finish_flag = ?) AND "
                                                              "substr(projname, 1, length(?)) = ?"),
                                               {false, projname, projname}, QStringLiteral("rentno"))) {
        // The record is kept in the same order as the row shown, since contractListPicked() uses
        // the clicked row as an index into m_contractRows.
        m_contractRows << r;
        shown.rows << QVariantList{r.value(QStringLiteral("rentno")), r.value(QStringLiteral("projname")),
                                   r.value(QStringLiteral("plan")), r.value(QStringLiteral("rentdate"))};
      }
      ui::fillSideList(m_contractList, shown);
      m_contractList->setVisible(true);
      m_projectList->setVisible(false);
    });
    m_hooks->onEnter(c("txtRcp_date"), [this] {
      m_projectList->setVisible(false);
      m_contractList->setVisible(false);
    });
    // Nothing to split before a card row was read for the shown receipt.
    m_hooks->onEnter(c("txtPamount"), [this] { button(QStringLiteral("cmdPay"))->setEnabled(m_shown.has_value()); });
    m_hooks->onEnter(c("txtAmount"), [this] { button(QStringLiteral("cmdCapital"))->setEnabled(m_shown.has_value()); });
  } else {
    // In the display mode pick() puts the cursor into txtBook, so the remaining principal is
    // worked out when the user moves on from the picked receipt.
    m_hooks->onLeave(c("txtBook"), [this] { showRemainingPrincipal(); });
  }
}

// The Edit mode lists only receipts with stu 0. Since writeRecord() stores a ticked ck1 as stu 1,
// a receipt saved that way is gone from this list the next time it is read.
QString ReceiptEditScreen::listWhere() const {
  return editing() ? QStringLiteral("s_flag = ? AND stu = ?") : QStringLiteral("s_flag = ?");
}

// Has to match the placeholders of listWhere() in number and order. The callers append further
// conditions and their values after these.
QVariantList ReceiptEditScreen::listParams() const { return editing() ? QVariantList{0, 0} : QVariantList{0}; }

// Fills the buffer with at most ListWindow receipts: those from a contract number on when `from`
// is given, otherwise the last ones of the current order. `throughCycle` decides whether the
// record cycle hears of the new rows or only the buffer changes.
void ReceiptEditScreen::readList(const std::optional<QString>& from, bool throughCycle) {
  // The list scrolls while it is filled; that brings no rows in.
  const QScopedValueRollback<bool> filling(m_extending, true);
  data::Table receipts(context().db, table().schema());
  QList<qint64> numbers;
  if (from) {
    // Row number 0 lies before the stored ones, so receipts whose contract number equals the text
    // are included and not skipped.
    const data::Table::Bound at = receipts.beyond(QStringLiteral("rentno"), *from, 0, true);
    numbers = receipts.rownos(listWhere() + QStringLiteral(" AND ") + at.where, listParams() + at.params,
                              {m_sortField}, false, ListWindow);
  } else {
    // Read backwards and then turned round. Out of 1,000 receipts this fetches the 1,000th down to
    // the 801st, and the reversal leaves 801 to 1,000 in ascending order.
    numbers = receipts.rownos(listWhere(), listParams(), {m_sortField}, true, ListWindow);
    std::reverse(numbers.begin(), numbers.end());
  }
  QVariantList params;
  for (qint64 n : numbers)
    params << n;
  // Three numbers give _rowno IN (?,?,?). With none the brackets would stay empty, so the
  // condition that matches no row is used.
  const QString where = numbers.isEmpty()
                            ? data::TableBuffer::NoRows
                            : QStringLiteral("_rowno IN (%1)").arg(QStringList(numbers.size(), QStringLiteral("?")).join(u','));
  // A search or another order before a pick changes the rows listed and nothing else: no box, no state.
  if (throughCycle)
    loadRows(where, params);
  else
    table().load(where, params);
  m_model->refresh();
  m_order->sort(m_model->columnOf(m_sortField), Qt::AscendingOrder);
}

void ReceiptEditScreen::reloadList(bool throughCycle) {
  // The guard is set here as well because scrolling to the end below would otherwise make
  // listScrolled() read more rows. The rollback restores the earlier value, so the inner guard in
  // readList() does not lift this one when it ends.
  const QScopedValueRollback<bool> filling(m_extending, true);
  readList(std::nullopt, throughCycle);
  const int last = m_order->rowCount() - 1;
  if (last >= 0) {
    // Column 1 is the first visible one; column 0 is hidden.
    m_grid->setCurrentIndex(m_order->index(last, 1));
    m_grid->scrollTo(m_order->index(last, 1));
  }
}

// Changes the order of the list. In the Browsing phase another field means other rows, since the
// last window of the new order is read. In the other phases, or for the field already in use, the
// rows held are merely sorted again.
void ReceiptEditScreen::sortList(const QString& field) {
  const bool reordered = m_sortField != field;
  m_sortField = field;
  // Before a pick the list reads the last rows of the new order; a picked receipt keeps the rows held.
  if (reordered && m_phase == Phase::Browsing) {
    reloadList(false);
    return;
  }
  // The current row is remembered by its place in the buffer, which sorting does not change, and
  // then looked up in the new order. The same receipt stays current although it moves on the
  // screen.
  const QModelIndex current = m_order->mapToSource(m_grid->currentIndex());
  m_order->sort(m_model->columnOf(field), Qt::AscendingOrder);
  if (current.isValid())
    m_grid->setCurrentIndex(m_order->mapFromSource(current));
}

// Brings in the next window of receipts when the scroll bar reaches either end. It does nothing
// while the list is being filled, between the two ends, or when the list is empty.
void ReceiptEditScreen::listScrolled(int value) {
  QScrollBar* bar = m_grid->verticalScrollBar();
  // When all rows fit, minimum and maximum are equal and both tests hold; `up` then decides, and
  // earlier receipts are looked for.
  const bool up = value == bar->minimum(), down = value == bar->maximum();
  if (m_extending || (!up && !down) || m_order->rowCount() == 0)
    return;
  // The outermost row in the shown order, mapped back to the buffer, is where reading continues.
  // The buffer's own first or last row need not be that one, because new rows are adopted in
  // another order than the sorted one.
  const int edge = m_order->mapToSource(m_order->index(up ? 0 : m_order->rowCount() - 1, 1)).row();
  if (edge < 0 || edge >= table().size())
    return;
  const data::Record r = table().row(edge);
  data::Table receipts(context().db, table().schema());
  // The row number goes in with the sort value to tell receipts with equal values apart. With ten
  // receipts of one date and the edge on the fourth, the other six are still found, and none of
  // the first four is read again.
  const data::Table::Bound beyond = receipts.beyond(m_sortField, r.value(m_sortField), r.rowno(), !up);
  const QList<qint64> numbers = receipts.rownos(listWhere() + QStringLiteral(" AND ") + beyond.where,
                                                listParams() + beyond.params, {m_sortField}, up, ListWindow);
  if (numbers.isEmpty())
    return;
  // The rows beyond come in beside the rows held (a picked row keeps its place), the edge row stays where it is.
  const QScopedValueRollback<bool> extending(m_extending, true);
  const QModelIndex current = m_order->mapToSource(m_grid->currentIndex());
  // Records are fetched by number and then adopted in the order of `numbers`; a number with no
  // record in the result is passed over.
  const QHash<qint64, data::Record> rows = receipts.byRownos(numbers);
  for (qint64 n : numbers)
    if (const auto found = rows.constFind(n); found != rows.constEnd())
      table().adopt(*found);
  m_model->refresh();
  m_order->sort(m_model->columnOf(m_sortField), Qt::AscendingOrder);
  // Built again from row and column, because a model index must not be relied on after the model
  // has been refreshed.
  if (current.isValid())
    m_grid->setCurrentIndex(m_order->mapFromSource(m_model->index(current.row(), current.column())));
  m_grid->scrollTo(m_order->mapFromSource(m_model->index(edge, 1)),
                   up ? QAbstractItemView::PositionAtTop : QAbstractItemView::PositionAtBottom);
}

void ReceiptEditScreen::listFrom(const QString& rentno) {
  // Before a pick the list reads the rows from the first contract number at or after the text on.
  if (m_phase == Phase::Browsing) {
    m_sortField = QStringLiteral("rentno");
    readList(rentno, false);
    return;
  }
  // In the other phases the rows held are only put in contract order, so the picked receipt's
  // buffer row, which the save writes to, is not replaced.
  sortList(QStringLiteral("rentno"));
}

// Goes through the rows in the order shown and returns the first whose contract number begins with
// `start`, as a row of the proxy and not of the buffer. It gives -1 when there is none, and an
// empty text matches the first row.
int ReceiptEditScreen::firstListedWithRentno(const QString& start) const {
  for (int r = 0; r < m_order->rowCount(); ++r) {
    const int source = m_order->mapToSource(m_order->index(r, 1)).row();
    if (const_cast<ReceiptEditScreen*>(this)->table().value(source, QStringLiteral("rentno")).toString().startsWith(start))
      return r;
  }
  return -1;
}

// Runs on each change the user types and only moves the current row; no receipt is picked until
// the list is clicked or findReceipt() runs. Without a match the current row is cleared, so no
// earlier hit looks like the answer.
void ReceiptEditScreen::typedSearch(const QString& typed) {
  listFrom(typed.trimmed());
  const int r = firstListedWithRentno(typed.trimmed());
  m_grid->clearSelection();
  if (r < 0) {
    m_grid->setCurrentIndex(QModelIndex());
    return;
  }
  m_grid->setCurrentIndex(m_order->index(r, 1));
  m_grid->scrollTo(m_order->index(r, 1));
}

// Picks the first receipt whose contract number begins with the text. setPhase() enables the
// button only while browsing, so the list is read from that number on before it is searched. When
// nothing matches, the record number and date are emptied and the cursor goes to the record
// number.
void ReceiptEditScreen::findReceipt() {
  if (!button(QStringLiteral("cmdFind"))->isEnabled())
    return;
  const QString key = fields().text(editing() ? QStringLiteral("EdtRentno") : QStringLiteral("txtRentno"));
  listFrom(key);
  const int r = firstListedWithRentno(key);
  if (r < 0) {
    context().prompter.stop(NotFound, NotFoundTitle);
    fields().setValue(QStringLiteral("txtRid"), QString());
    fields().setValue(QStringLiteral("txtMdate"), QDate());
    ui::putCursorBack(control(QStringLiteral("txtRid")));
    return;
  }
  m_grid->setCurrentIndex(m_order->index(r, 1));
  m_grid->setFocus(Qt::OtherFocusReason);
  pick(m_order->mapToSource(m_order->index(r, 1)).row());
}

// Takes clicks on the visible picking columns only and turns the proxy's index into a buffer row,
// which is what pick() expects.
void ReceiptEditScreen::gridClicked(const QModelIndex& index) {
  if (!index.isValid() || index.column() < 1 || index.column() > PickingColumns || !m_grid->isEnabled())
    return;
  pick(m_order->mapToSource(index).row());
}

// Makes a buffer row the shown receipt. The Edit mode goes through the record cycle so the row can
// be saved, while the display mode only shows it. The order counts: showPicked() fills the unbound
// boxes after the bound ones, and m_everPicked is set before setPhase(), whose locking depends on
// it.
void ReceiptEditScreen::pick(int bufferRow) {
  if (bufferRow < 0 || bufferRow >= table().size())
    return;
  if (editing()) {
    // What was typed for the receipt picked before goes with it.
    table().revertAll();
    pickRow(bufferRow);
  } else {
    showRow(bufferRow);
  }
  const data::Record receipt = table().row(bufferRow);
  m_picked = receipt.rowno();
  // The carried interest as stored, kept apart from the box because the user may change that;
  // processCard() passes it on when it reads the balances back.
  m_mpint1 = receipt.value(QStringLiteral("pint_1")).value<Decimal>();
  // Cancel does not reset this, so the contract boxes stay locked after the first pick in the Edit
  // mode.
  m_everPicked = true;
  showPicked(receipt);
  setPhase(Phase::Picked);
  m_grid->viewport()->update();
  if (!editing())
    focus(QStringLiteral("txtBook"));
}

// Fills the boxes that have no column of their own, or whose value comes from the province or the
// contract. The contract is shown first and the receipt's own project and number are written over
// it, so that order has to stay.
void ReceiptEditScreen::showPicked(const data::Record& r) {
  const auto v = [&r](const char* f) { return r.value(QString::fromLatin1(f)); };
  const QString rcpno = r.text(QStringLiteral("rcpno"));
  fields().setValue(QStringLiteral("txtRcp_no1"), v("rcpno1"));
  // A number 12/345 gives book 12 and serial 0000345, filled up to seven digits. Without a slash
  // the whole number is the book and the serial is empty. In the Edit mode a number that does not
  // begin with a digit is not taken apart.
  if (!editing() || (!rcpno.isEmpty() && rcpno.front().isDigit())) {
    const int slash = int(rcpno.indexOf(QLatin1Char('/')));
    fields().setValue(QStringLiteral("txtBook"), slash < 0 ? rcpno : rcpno.left(slash));
    fields().setValue(QStringLiteral("txtSbook"),
                      slash < 0 ? QString()
                                : QStringLiteral("%1").arg(rcpno.mid(slash + 1).trimmed().toLongLong(), 7, 10,
                                                           QLatin1Char('0')));
  }
  // The payment date has no column on this screen, so the receipt date stands in for it and
  // becomes the end date of a card run unless the user changes it.
  fields().setValue(QStringLiteral("txtPay_date"), v("date"));
  fields().setValue(QStringLiteral("txtCapital"), QVariant::fromValue(Decimal()));
  if (editing()) {
    // The amount paid is put together again from its parts: principal 500, carried interest 30 and
    // current interest 20 show as 550. The penalty is not part of this figure.
    const Decimal pay = v("pay").value<Decimal>();
    fields().setValue(QStringLiteral("txtAmount"), QVariant::fromValue(pay));
    fields().setValue(QStringLiteral("txtPamount"), QVariant::fromValue(pay + v("pint_1").value<Decimal>() +
                                                                         v("pint_2").value<Decimal>()));
    fields().setValue(QStringLiteral("ck1"), v("stu").toLongLong() == 1);
  }
  fields().setValue(QStringLiteral("txtRate_n"), v("rate_n"));
  fields().setValue(QStringLiteral("txtrate_nc"), v("rate_nc"));
  fields().setValue(QStringLiteral("txtPv_code"), v("pv_code"));
  // The receipt's pv_code is matched with the province's pvscode, while txtP_code shows the
  // province row's pv_code; the two are different columns. An unknown code empties both province
  // boxes.
  const auto province = data::Table(context().db, QStringLiteral("province"))
                            .first(QStringLiteral("pvscode = ?"), {r.text(QStringLiteral("pv_code"))});
  fields().setValue(QStringLiteral("txtP_code"), province ? province->value(QStringLiteral("pv_code")) : QVariant());
  fields().setValue(QStringLiteral("txtProvince"), province ? province->value(QStringLiteral("pv_name")) : QVariant());
  showContractOf(data::Table(context().db, QStringLiteral("loan_rec"))
                     .first(QStringLiteral("mindex = ?"), {r.text(QStringLiteral("mindex"))}));
  // The receipt's own project, contract number and key, whatever the contract row says.
  for (const auto& [control, field] : {std::pair{"txtProjcode", "projcode"}, std::pair{"txtProjname", "projname"},
                                       std::pair{"txtRentno", "rentno"}, std::pair{"txtMindex", "mindex"}})
    fields().setValue(QString::fromLatin1(control), v(field));
}

// A missing contract is shown as an empty loan_rec record, so the boxes do not keep the details of
// the contract shown before.
void ReceiptEditScreen::showContractOf(const std::optional<data::Record>& contract) {
  showContract(fields(), context().db,
               contract ? *contract : data::Record(data::tableSchema(QStringLiteral("loan_rec"))));
}

// Looks up the contract for a typed number. In the Edit mode this works only until the first pick,
// because from then on the contract belongs to the stored receipt and its boxes are locked.
void ReceiptEditScreen::contractNumberLeft() {
  if (editing() && m_everPicked)
    return;
  const QString typed = fields().text(QStringLiteral("txtRentno"));
  if (typed.isEmpty())
    return;
  data::Table contracts(context().db, QStringLiteral("loan_rec"));
  std::optional<data::Record> found;
  if (editing()) {
    // A contract picked from the list keeps its key; the number alone may name several.
    found = contracts.first(QStringLiteral("mindex = ? AND rentno = ?"), {fields().text(QStringLiteral("txtMindex")), typed});
    if (!found)
      found = contracts.first(QStringLiteral("rentno = ?"), {typed}, QStringLiteral("rentno"));
  } else {
    // The display mode accepts the beginning of a number and takes the lowest match: typing 51
    // with contracts 511 and 512 stored shows 511.
    found = contracts.first(QStringLiteral("substr(rentno, 1, length(?)) = ?"), {typed, typed}, QStringLiteral("rentno"));
  }
  if (!found) {
    context().prompter.stop(NotStored, msg::CheckTitle);
    return;
  }
  // showContractOf() fills the project boxes from the contract, so the project already chosen is
  // held here and put back. The number box takes the contract's stored number in the Edit mode and
  // keeps the typed text in the display mode.
  const QString projcode = fields().text(QStringLiteral("txtProjcode"));
  const QString projname = fields().text(QStringLiteral("txtProjname"));
  const QString rentno = fields().text(QStringLiteral("txtRentno"));
  showContractOf(found);
  fields().setValue(QStringLiteral("txtProjcode"), projcode);
  fields().setValue(QStringLiteral("txtProjname"), projname);
  fields().setValue(QStringLiteral("txtRentno"), editing() ? found->text(QStringLiteral("rentno")) : rentno);
}

// The columns come in the order code, name, province and plan year. An index outside the list
// leaves the boxes as they are, which is how the combo's empty choice is handled.
void ReceiptEditScreen::copyProject(int index) {
  if (index < 0 || index >= m_projects.size())
    return;
  const QStringList& p = m_projects[index];
  fields().setValue(QStringLiteral("txtProjcode"), p[0]);
  fields().setValue(QStringLiteral("txtProjname"), p[1]);
  fields().setValue(QStringLiteral("txtProvince"), p[2]);
  fields().setValue(QStringLiteral("txtPlan"), p[3]);
}

void ReceiptEditScreen::projectListPicked(int row) {
  if (row < 0 || row >= m_projects.size())
    return;
  // The combo is set along with the boxes. Leaving it copies the project at its own index, which
  // would otherwise bring back an earlier choice.
  fields().setValue(QStringLiteral("cboprojcode"), m_projects[row][0]);
  copyProject(row);
  focus(QStringLiteral("cboprojcode"));
}

void ReceiptEditScreen::contractListPicked(int row) {
  if (row < 0 || row >= m_contractRows.size())
    return;
  // The pick names its contract by key: the lookup on leaving finds this one.
  const QString projcode = fields().text(QStringLiteral("txtProjcode"));
  const QString projname = fields().text(QStringLiteral("txtProjname"));
  showContractOf(m_contractRows[row]);
  fields().setValue(QStringLiteral("txtProjcode"), projcode);
  fields().setValue(QStringLiteral("txtProjname"), projname);
  // Leaving this box runs the lookup by key and number, and that is why showContractOf() has to
  // have filled txtMindex before the cursor moves here.
  focus(QStringLiteral("txtRentno"));
}

// Subtracts the principal of the contract's stored receipts, the shown one included, from the
// contract's principal: 10,000 with receipts of 2,000 and 1,500 leaves 6,500. Without a contract
// key the box is emptied, not set to zero.
void ReceiptEditScreen::showRemainingPrincipal() {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  if (key.isEmpty()) {
    fields().setValue(QStringLiteral("txtCapital"), QVariant());
    return;
  }
  Decimal paid;
  for (const data::Record& r : data::Table(context().db, QStringLiteral("loan_rcp")).select(QStringLiteral("mindex = ?"), {key}))
    paid = paid + r.value(QStringLiteral("pcapital")).value<Decimal>();
  fields().setValue(QStringLiteral("txtCapital"), QVariant::fromValue(amount("txtPrinciple") - paid));
}

// Runs the contract's card up to the payment date, stores it, and reads the balances back for this
// receipt and its date. A refusal, a database error or a missing card row all end the same way: a
// message, empty balance boxes and no m_shown, so there is nothing to split and the save leaves
// the stored principal parts alone.
void ReceiptEditScreen::processCard() {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  const QDate payDate = fields().value(QStringLiteral("txtPay_date")).toDate();
  const QDate receiptDate = fields().value(QStringLiteral("txtRcp_date")).toDate();
  const QString rcpno = fields().text(QStringLiteral("txtRcp_no"));
  // Without a contract the run itself refuses, naming the contract.
  if (!key.isEmpty() &&
      !ui::datesEntered({control(QStringLiteral("txtRcp_date")), control(QStringLiteral("txtPay_date"))},
                        context().prompter))
    return;
  // Dropped before the run starts, so that no way out below leaves an earlier run looking valid
  // for these boxes.
  m_shown.reset();
  button(QStringLiteral("cmdPay"))->setEnabled(false);
  button(QStringLiteral("cmdCapital"))->setEnabled(false);
  try {
    const ledger::CardRunResult result = m_engine.run(key, payDate);
    if (!result.ok()) {
      emptyBalances();
      context().prompter.stop(*result.refusal, msg::CheckTitle);
      return;
    }
    // Stored only after the refusal test, and inside the same try block, so a failure to store is
    // reported like a failure to run.
    m_engine.storeCard();
  } catch (const data::DataError& e) {
    emptyBalances();
    context().prompter.stop(e.message(), msg::CheckTitle);
    return;
  }
  const auto read = ledger::receiptEditReadBack(m_engine.card(), key, receiptDate, rcpno, m_mpint1);
  if (!read) {
    emptyBalances();
    context().prompter.stop(NoCardRow, msg::CheckTitle);
    return;
  }
  showBoxes(*read);
  // Notes what the balances were made for. The split buttons come on when their amount box is next
  // entered, and runShownForPicked() compares these four values before the save uses the boxes.
  m_shown = ShownRun{m_picked, key, payDate, receiptDate};
}

// Total interest goes into both txt_totint and txtDinterest, and the card row's date into both
// date boxes, so the calculation date shown is that of the row read.
void ReceiptEditScreen::showBoxes(const ledger::ReadBack& b) {
  const QList<QPair<const char*, Decimal>> amounts{
      {"txt_principle", b.principal}, {"txt_credit", b.credit},      {"txt_pay", b.carried},
      {"txt_interest", b.interest},   {"txt_totint", b.totalInterest}, {"txt_charge", b.penalty},
      {"txt_totloan", b.total},       {"txtUnpaid", b.unpaid},       {"txtDinterest", b.totalInterest},
      {"txtRate_n", b.rate}};
  for (const auto& a : amounts)
    fields().setValue(QString::fromLatin1(a.first), QVariant::fromValue(a.second));
  fields().setValue(QStringLiteral("txtDate"), b.date);
  fields().setValue(QStringLiteral("txtDue_date"), b.date);
}

// BalanceBoxes names the same boxes that showBoxes() writes. One added there belongs in that table
// too, or a failed run would leave its old figure standing among empty ones.
void ReceiptEditScreen::emptyBalances() {
  for (const char* name : BalanceBoxes)
    fields().setValue(QString::fromLatin1(name), QVariant());
}

// Splits the amount paid over the balances of the last run. The two zeros at the end mean that no
// further balances take part, and the penalty box is not written. txtPay and txtAmount both
// receive the principal, so they agree after a split.
void ReceiptEditScreen::splitAmount() {
  const SplitBalances b{amount("txt_principle"), amount("txt_totint"), amount("txt_pay"), Decimal(), Decimal()};
  const PaymentSplit s = splitInvoiceAmount(amount("txtPamount"), b);
  for (const auto& [control, value] : {std::pair{"txtInt", s.interest}, std::pair{"txtPint_1", s.carried},
                                       std::pair{"txtPint_2", s.current}, std::pair{"txtPay", s.principal},
                                       std::pair{"txtAmount", s.principal}})
    fields().setValue(QString::fromLatin1(control), QVariant::fromValue(value));
}

// Turns a wanted principal into an amount paid and lets splitAmount() do the rest: 500 principal
// with 50 total interest becomes 550. txtAmount is then written again from that split, so it shows
// the result and not necessarily the typed figure.
void ReceiptEditScreen::splitPrincipal() {
  fields().setValue(QStringLiteral("txtPamount"), QVariant::fromValue(amount("txtAmount") + amount("txt_totint")));
  splitAmount();
}

// An empty box gives Decimal(), so the calculations need no test for missing amounts.
Decimal ReceiptEditScreen::amount(const char* name) const {
  return const_cast<ReceiptEditScreen*>(this)->fields().value(QString::fromLatin1(name)).value<Decimal>();
}

// Tells whether the balance boxes still belong to the receipt being saved. Changing either date
// after the run, or picking another receipt, makes this false until the card is run again. The
// test against 0 is there because 0 stands for no receipt picked.
bool ReceiptEditScreen::runShownForPicked() const {
  auto& f = const_cast<ReceiptEditScreen*>(this)->fields();
  return m_shown && m_shown->receipt == m_picked && m_picked != 0 && m_shown->mindex == f.text(QStringLiteral("txtMindex")) &&
         m_shown->payDate == f.value(QStringLiteral("txtPay_date")).toDate() &&
         m_shown->receiptDate == f.value(QStringLiteral("txtRcp_date")).toDate();
}

// Acts only on a picked receipt in the Edit mode. Once it is stored, the Saved phase turns Save
// off, so the same receipt cannot be stored again without a new pick.
void ReceiptEditScreen::saveReceipt() {
  if (!editing() || m_phase != Phase::Picked)
    return;
  saveEdit();
  if (state() == ui::RecordState::Editing)
    return; // refused or failed: everything typed stays, and Save with it
  setPhase(Phase::Saved);
  focus(QStringLiteral("txtRid"));
}

std::optional<ui::CheckFailure> ReceiptEditScreen::check() {
  return receiptBoxesMissing(fields());
}

QList<data::LockedCheck> ReceiptEditScreen::lockedChecks(bool) {
  data::Database& db = context().db;
  const QString rid = fields().text(QStringLiteral("txtRid"));
  // The test answers true when the save must stop: no row with this record number means the
  // receipt was removed after it was listed.
  QList<data::LockedCheck> checks{
      {QStringLiteral("loan_rcp"), rid,
       [&db, rid] { return data::Table(db, QStringLiteral("loan_rcp")).count(QStringLiteral("rid = ?"), {rid}) == 0; },
       NotStored, QStringLiteral("txtRid")}};
  checks << receiptSaveChecks(db, rid, fields().text(QStringLiteral("txtRcp_no")), m_picked, RecordNumberStored);
  return checks;
}

void ReceiptEditScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fields().toRecord(r);
  // ck1 has no column, so fields().toRecord() does not carry it; the tick is written by hand as 1
  // or 0.
  r.setValue(QStringLiteral("stu"), qint64(fields().value(QStringLiteral("ck1")).toBool() ? 1 : 0));
  table().setRecord(row, r);
}

// Completes the stored row with derived amounts, key and stamps. Each field is compared three ways
// first: one that was changed here and still differs from the stored row was not written, so the
// method leaves without touching that row.
void ReceiptEditScreen::writeDirect() {
  // The parts the receipt row derives are made from what is stored now,
  // under the save's lock, so another user's change to a part counts.
  const int row = nrec();
  const data::Record mine = table().row(row);
  data::Table receipts(context().db, QStringLiteral("loan_rcp"));
  // Read afresh instead of taken from the buffer, and the row may be gone by now; then the
  // exception reports it as not stored.
  auto stored = receipts.byRowno(mine.rowno());
  if (!stored)
    throw data::DataError(data::DataError::Kind::Failed, NotStored);
  // Answered No: the other user's row stands as it is, stamp and all.
  for (int f = 0; f < mine.schema().fields.size(); ++f)
    if (!sameValue(mine.value(f), table().oldValue(row, mine.schema().fields[f].name)) &&
        !sameValue(mine.value(f), stored->value(f)))
      return;
  const auto v = [&stored](const char* f) { return stored->value(QString::fromLatin1(f)); };
  // Taken from the stored row, as are interest and penalty. Principal 500, interest 50 and penalty
  // 10 make a payment of 560.
  const Decimal pay = v("pay").value<Decimal>();
  // The receipt's total, as at issue: principal, interest and penalty.
  stored->setValue(QStringLiteral("payment"),
                   QVariant::fromValue(pay + v("int").value<Decimal>() + v("charge").value<Decimal>()));
  stored->setValue(QStringLiteral("pcapital"), QVariant::fromValue(pay));
  // The principal parts and the balance after the receipt come from a card
  // run of this receipt only; without one the stored ones stand.
  if (runShownForPicked()) {
    // The boxes are used here only for the parts of the principal. The balance afterwards is the
    // principal before payment less the stored pay: 8,000 less 500 leaves 7,500.
    const PrincipalParts parts = principalParts(amount("txtAmount"), amount("txtUnpaid"), amount("txt_principle"));
    stored->setValue(QStringLiteral("pcap_1"), QVariant::fromValue(parts.againstUnpaid));
    stored->setValue(QStringLiteral("pcap_2"), QVariant::fromValue(parts.beyondUnpaid));
    stored->setValue(QStringLiteral("bcapital"), QVariant::fromValue(amount("txt_principle") - pay));
  }
  // Works on the record in memory, so it has to come before update(), which writes amounts, key
  // and stamps in one go.
  rekeyReceipt(*stored);
  stored->setValue(QStringLiteral("date_e"), QDateTime::currentDateTime());
  stored->setValue(QStringLiteral("cuserid"), context().session.pcUserID);
  stored->setValue(QStringLiteral("cname"), fields().text(QStringLiteral("txtCname")));
  receipts.update(*stored);
}

// Gives up the picked receipt and returns to browsing. Reading the list again may change the
// boxes, so their values are saved before and put back after; only then are the named ones
// emptied. Boxes not named, such as the balances and the issuer, therefore keep what they showed.
void ReceiptEditScreen::cancelReceipt() {
  if (!button(QStringLiteral("cmdCancel"))->isEnabled())
    return;
  if (editing())
    cancelRecord();
  // The list is read again; the boxes Cancel leaves keep their values.
  QHash<QString, QVariant> shown;
  for (const FieldSpec& s : fields().specs())
    shown.insert(s.control, fields().value(s.control));
  reloadList();
  for (auto it = shown.cbegin(); it != shown.cend(); ++it)
    fields().setValue(it.key(), it.value());
  QStringList emptied = QString::fromLatin1(
                            "txtRid txtMdate cboprojcode txtProjcode txtProjname txtProvince txtSex txtFirstname "
                            "txtLastname txtFarmer txtRentno txtRentdate txtLoandate txtCode txtType txtTypeplan "
                            "txtPlan txtEditdate edtRemarks txtMindex txtBook txtSbook txtRcp_no txtRcp_no1 txtLdate "
                            "txtRcp_date txtDue_date txtPay_date txtPrinciple txtRate txtRate_c txtCapital txtAmount "
                            "txtPamount txtItem txtPay txtInt txtCharge")
                            .split(QLatin1Char(' '));
  // These boxes exist in the Edit mode only.
  if (editing())
    emptied << QStringLiteral("txtRef_id") << QStringLiteral("txtPindex") << QStringLiteral("ck1");
  for (const QString& name : emptied)
    fields().setValue(name, QVariant());
  m_mpint1 = Decimal();
  // With 0 here runShownForPicked() is false, so a run made before Cancel cannot count for the
  // next receipt.
  m_picked = 0;
  setPhase(Phase::Browsing);
  m_grid->setEnabled(true);
  focus(QStringLiteral("txtRid"));
}

void ReceiptEditScreen::exitReceipts() {
  if (!button(QStringLiteral("cmdExit"))->isEnabled())
    return;
  leaveAsking(msg::ExitWork);
}

// The one place that sets buttons, lists and locks for a phase. m_phase is set first because
// applyEditability(), called at the end, reads it.
void ReceiptEditScreen::setPhase(Phase phase) {
  m_phase = phase;
  const auto enable = [this](const char* name, bool on) {
    if (QPushButton* b = button(QString::fromLatin1(name)))
      b->setEnabled(on);
  };
  // Repeated with each phase, so these stay hidden even if the record cycle has shown them in
  // between.
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdDelete"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdSave"))->setVisible(editing());
  button(QStringLiteral("cmdCancel"))->setVisible(true);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  enable("cmdSave", editing() && phase == Phase::Picked);
  // Leaving the record date keeps Exit off until a save or Cancel.
  if (phase == Phase::Browsing || phase == Phase::Saved)
    m_recordDateLeft = false;
  // Cancel is available in the Picked and Saved phases, and while browsing only after the record
  // date was left.
  enable("cmdCancel", phase != Phase::Browsing || m_recordDateLeft);
  allowExit(!m_recordDateLeft);
  enable("cmdFind", phase == Phase::Browsing);
  // In the display mode the split buttons stay off, because the hooks that enable them are
  // connected in the Edit mode only. In the Edit mode a pick leaves them as they are until an
  // amount box is entered.
  if (phase == Phase::Browsing || !editing()) {
    enable("cmdPay", false);
    enable("cmdCapital", false);
  }
  if (editing() && phase != Phase::Picked && m_projectList) {
    m_projectList->setVisible(false);
    m_contractList->setVisible(false);
  }
  applyEditability();
}

// Opens all fields first and then locks what the state calls for, so a lock from an earlier phase
// does not linger. The display mode needs no locks, since saveReceipt() does nothing there.
void ReceiptEditScreen::applyEditability() {
  fields().setReadOnly(false);
  if (!editing())
    return;
  if (m_everPicked)
    for (const char* name : ContractKeyBoxes)
      ui::setFieldReadOnly(control(QString::fromLatin1(name)), true);
  // The record number names the picked row; the save rewrites that row.
  ui::setFieldReadOnly(control(QStringLiteral("txtRid")), m_phase != Phase::Browsing);
}

// Shows the whole of rcp_m, not just the picked contract's rows. Values are taken in schema order
// so that they line up with the column names. Without a row viewer in the context nothing is
// shown.
void ReceiptEditScreen::showCardTable() {
  try {
    const data::TableSchema& schema = data::tableSchema(QStringLiteral("rcp_m"));
    data::ResultTable rows;
    rows.columns = schema.fieldNames();
    for (const data::Record& r : data::Table(context().db, schema).select()) {
      QVariantList values;
      for (int f = 0; f < schema.fields.size(); ++f)
        values << r.value(f);
      rows.rows << values;
    }
    if (context().rows)
      context().rows->show(QStringLiteral("ดูประมวล"), rows);
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

void ReceiptEditScreen::printCard() {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  if (key.isEmpty()) {
    context().prompter.stop(ledger::refusals::noContract, msg::CheckTitle);
    return;
  }
  QList<ledger::CardRow> rows;
  // Uses the rows the engine still holds from its last run. After a pick of another contract's
  // receipt none of them match the key, and the message asks for a new run instead of printing the
  // wrong card.
  for (const ledger::CardRow& r : m_engine.card())
    if (r.mindex.trimmed() == key)
      rows << r;
  if (rows.isEmpty()) {
    context().prompter.stop(NoCard, msg::CheckTitle);
    return;
  }
  // statementRows() reads the database, so the preparation is inside the try block along with the
  // print.
  try {
    print(QStringLiteral("rep_detail22"), ledger::statementRows(context().db, rows),
          {{QStringLiteral("mprinciple"), fields().value(QStringLiteral("txtPrinciple"))},
           {QStringLiteral("x_date"), fields().value(QStringLiteral("txtPay_date"))}});
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

// The year passed is that of today's date and does not depend on the receipt shown;
// printReceiptsByDate() does the same.
void ReceiptEditScreen::printBankPayments() {
  try {
    print(QStringLiteral("rep_rec_total_1"), bankPaymentList(context().db, common::byear(QDate::currentDate())));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

void ReceiptEditScreen::printReceiptsByDate() {
  try {
    print(QStringLiteral("rep_rec_total_2"), receiptDateList(context().db, common::byear(QDate::currentDate())));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

// Shared by the three prints. The office details travel in a header table of one row, apart from
// the report's rows, and its values must stand in the same order as the column names. Without a
// printer there is only a message.
void ReceiptEditScreen::print(const QString& layout, const data::ResultTable& rows, const QVariantMap& values) {
  if (!context().printer) {
    context().prompter.stop(NoPrinter, msg::CheckTitle);
    return;
  }
  ui::ReportJob job;
  job.layout = layout;
  job.rows = rows;
  job.values = values;
  const common::Session& s = context().session;
  job.header.columns = QStringList{QStringLiteral("tcompany"), QStringLiteral("tprovince"), QStringLiteral("gcode")};
  job.header.rows << QVariantList{s.tcompany, s.tprovince, s.gcode};
  context().printer->print(job);
}

// The job carries the layout's name and no rows, so a layout can be edited without a receipt
// picked.
void ReceiptEditScreen::openDesigner(const QString& layout) {
  ui::ReportJob job;
  job.layout = layout;
  ui::editReportLayout(context().session, context().prompter, context().root, job, this);
}

void ReceiptEditScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

} // namespace receipts
