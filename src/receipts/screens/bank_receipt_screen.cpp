/*
 * Lists the receipts whose stu is 1 and lets one be picked into the boxes, changed, saved, printed
 * or counted as printed. m_rows matches the grid row for row, so a clicked row number leads pick
 * to its record; pick then sets m_picked and loads the save buffer, and saveReceipt needs both.
 * During a save writeRecord moves changed boxes into the buffer, while writeDirect works out
 * totals and keys on the stored row. cancelPick undoes a pick, and m_picked and m_entering
 * together decide whether the screen may close. Card runs fill the balance boxes that the two
 * split methods read.
 */
#include "receipts/screens/bank_receipt_screen.h"

#include "ledger/bank_screen_profile.h"
#include "ledger/court_openings.h"
#include "receipts/screens/receipt_slip_print.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/form_area.h"
#include "ui/outside_tables.h"
#include "common/messages.h"
#include "common/screen_title.h"
#include "common/thai_calendar.h"
#include "data/buffer.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ledger/receipt_profiles.h"
#include "ledger/statement_queries.h"
#include "platform/file_error.h"
#include "platform/tablefile/work_table.h"
#include "receipts/receipt_lists.h"
#include "receipts/receipt_numbers.h"
#include "receipts/receipt_row.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "ui/row_presenter.h"
#include "ui/screen_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace receipts {

using common::Decimal;
using ui::unbound;
using ui::FieldKind;
using ui::FieldSpec;
namespace msg = common::messages;

namespace {

// Besides an unknown contract number, this answers a save whose contract key is blank or not
// stored, and a receipt that markPrinted can no longer load.
const QString ContractNotFound = QStringLiteral("รหัสนี้ไม่มีในระบบ");
const QString NotFoundRid = ContractNotFound; // the same words for a record number no receipt holds
const QString NotFound = QStringLiteral("ค้นหารหัสบันทึกไม่พบ");
const QString NotFoundTitle = QStringLiteral("ใส่รหัสใหม่");
const QString NoPick = QStringLiteral("ยังไม่ได้เลือกใบเสร็จ กรุณาเลือกใบเสร็จจากรายการก่อน");
const QString NoReceiptDate = QStringLiteral("วันที่ใบเสร็จไม่ได้ป้อน กรุณาป้อนวันที่ใบเสร็จ");

// What the save writes back into the picked receipt: field and control.
const QList<QPair<const char*, const char*>>& savedControls() {
  // Field first, control second, the reverse of receiptControls. The receipt date is shown in
  // txtRcp_date and txtPay_date but saved from txtRcp_date. pcapital, payment, bcapital and the
  // three mindex keys are absent because writeDirect derives them, and stu because writeRecord
  // turns the check box into 1 or 0.
  static const QList<QPair<const char*, const char*>> saved{
      {"rid", "txtRid"},       {"mdate", "txtmdate"},     {"ref_id", "txtRef_id"},   {"pindex", "txtPindex"},
      {"projname", "txtProjname"}, {"projcode", "txtProjcode"}, {"code", "txtCode"}, {"rentno", "txtRentno"},
      {"mindex", "txtMindex"}, {"item", "txtItem"},       {"rcpno", "txtRcp_no"},    {"rcpno1", "txtRcp_no1"},
      {"date", "txtRcp_date"}, {"ldate", "txtLdate"},     {"pay", "txtPay"},         {"int", "txtInt"},
      {"charge", "txtCharge"}, {"pother", "txtPother"},   {"pint_1", "txtPint_1"},   {"pint_2", "txtPint_2"},
      {"pcap_1", "txtPcap_1"}, {"pcap_2", "txtPcap_2"}};
  return saved;
}

ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::Save;
  o.cancel = ui::CancelKind::Discarding;
  o.hasEditButton = false;
  return o;
}

FieldSpec money(const char* control, const char* label, bool readOnly = false) {
  return unbound(control, label, FieldKind::Amount, readOnly, 14);
}

// The list's columns: header and field; a click on the first twelve picks.
const QList<QPair<const char*, const char*>>& listColumns() {
  // The order matters: PickingColumns and the highlighting in listReceipts go by column position,
  // so a column inserted near the front shifts both. The headers are Thai and must be read with
  // fromUtf8; the field names are ASCII and go through fromLatin1.
  static const QList<QPair<const char*, const char*>> columns{
      {"รหัสบันทึก", "rid"},    {"วันที่บันทึก", "mdate"}, {"รหัสโครงการ", "projcode"}, {"ชื่อโครงการ", "projname"},
      {"สัญญาเลขที่", "rentno"}, {"วันที่ใบเสร็จ", "date"}, {"เลขที่ใบเสร็จ", "rcpno"},   {"เงินต้น", "pay"},
      {"ดอกเบี้ย", "int"},       {"ค่าปรับ", "charge"},     {"Item", "item"},             {"Mindex", "mindex"},
      {"Pcapital", "pcapital"}, {"Pcap_1", "pcap_1"},     {"Pcap_2", "pcap_2"},         {"Pint_1", "pint_1"},
      {"Pint_2", "pint_2"},     {"Pcharge", "pcharge"}};
  return columns;
}
// Columns 0 to 11, rid up to Mindex, pick the receipt; from column 12, Pcapital, a click leaves
// the picked receipt as it is.
constexpr int PickingColumns = 12;

// The receipt's own fields a pick shows, by control.
const QList<QPair<const char*, const char*>>& receiptControls() {
  // Control first, field second. One field may feed two boxes: date goes to txtRcp_date and
  // txtPay_date, projcode to the combo box and txtProjcode.
  static const QList<QPair<const char*, const char*>> copied{
      {"txtRid", "rid"},         {"txtmdate", "mdate"},       {"txtRcp_no", "rcpno"},   {"txtRcp_no1", "rcpno1"},
      {"txtItem", "item"},       {"txtRcp_date", "date"},     {"txtPay_date", "date"},  {"txtLdate", "ldate"},
      {"txtPay", "pay"},         {"txtInt", "int"},           {"txtCharge", "charge"},  {"txtPint_1", "pint_1"},
      {"txtPint_2", "pint_2"},   {"txtPcap_1", "pcap_1"},     {"txtPcap_2", "pcap_2"},  {"txtPother", "pother"},
      {"txtRate_n", "rate_n"},   {"txtrate_nc", "rate_nc"},   {"txtRef_id", "ref_id"},  {"txtPindex", "pindex"},
      {"txtBank_file", "bank_file"}, {"cboprojcode", "projcode"}, {"txtProjcode", "projcode"},
      {"txtProjname", "projname"}, {"txtPv_code", "pv_code"}, {"txtRentno", "rentno"},  {"txtMindex", "mindex"}};
  return copied;
}

// What Cancel leaves as the pick showed it.
const QStringList& keptByCancel() {
  // cancelPick reads these values, clears all the boxes and puts them back. txtCname has to be
  // among them: the constructor fills it from the session, and writeDirect stores it as cname with
  // each save.
  static const QStringList kept{QStringLiteral("txtPint_1"),    QStringLiteral("txtPint_2"),  QStringLiteral("txtPcap_1"),
                                QStringLiteral("txtPcap_2"),    QStringLiteral("txtPother"),  QStringLiteral("txtRate_n"),
                                QStringLiteral("txtrate_nc"),   QStringLiteral("txtBank_file"), QStringLiteral("txtPv_code"),
                                QStringLiteral("txtP_code"),    QStringLiteral("txtPt_name"), QStringLiteral("txtPl_name"),
                                QStringLiteral("txtPo_name"),   QStringLiteral("txtCname"),   QStringLiteral("txtHead")};
  return kept;
}

} // namespace

BankReceiptScreen::BankReceiptScreen(ui::ScreenContext& context, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_rcp")), cycle(), parent),
      m_run(context.db, ledger::bankReceiptCardProfile()) {
  setObjectName(QStringLiteral("f_loan_rcp_ed1"));
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  setWindowTitle(common::screenTitle(QStringLiteral("ใบเสร็จรับเงิน รับเงินจากใบแจ้งหนี้  ผ่าน ธ.ก.ส."),
                                     QStringLiteral("จังหวัด") + context.session.tprovince.trimmed(),
                                     QDate::currentDate()));

  FieldSpec rid = unbound("txtRid", "เลขที่บันทึก", FieldKind::Text, false, 15);
  FieldSpec stu = unbound("ck1", "รับเงินผ่านธนาคาร", FieldKind::Check);
  using ui::beside;
  using ui::inGroup;
  // The hidden boxes are still controls with values. splitAmount and splitPrincipal read
  // txt_principle, txt_totint, txt_pay, txt_charge and txt_credit through fields(), so they must
  // stay declared even though nobody sees them.
  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  // The balance boxes belong to the card-run buttons, which are not shown.
  arrangement.hidden = {QStringLiteral("txt_principle"), QStringLiteral("txt_credit"), QStringLiteral("txt_pay"),
                        QStringLiteral("txt_interest"),  QStringLiteral("txt_totint"), QStringLiteral("txt_charge"),
                        QStringLiteral("txt_totloan"),   QStringLiteral("txtDate"),    QStringLiteral("txtDue_date"),
                        QStringLiteral("txtDinterest"),  QStringLiteral("txtUnpaid"),  QStringLiteral("txtPinterest"),
                        QStringLiteral("txtAmount")};
  // The control names tie the boxes to the rest of the screen: savedControls, receiptControls,
  // keptByCancel and the handlers look them up as strings. A box renamed here must be renamed in
  // those places too, since the compiler does not notice a mismatch.
  declareFields(
      inGroup(QStringLiteral("ใบเสร็จ"), {
          rid,
          beside(unbound("txtmdate", "วันที่บันทึก", FieldKind::Date)),
          beside(unbound("txtHead", "ใบนำส่ง", FieldKind::Text, false, 15)),
          unbound("txtRcp_no", "ใบเสร็จเลขที่", FieldKind::Text, false, 15),
          beside(unbound("txtRcp_no1", "", FieldKind::Text, false, 15)),
          beside(unbound("txtBook", "เล่มที่", FieldKind::Text, true, 5)),
          beside(unbound("txtSbook", "เลขที่", FieldKind::Text, true, 7)),
          unbound("txtItem", "ครั้งที่", FieldKind::Integer, true, 3),
          beside(unbound("txtRcp_date", "วันที่ใบเสร็จ", FieldKind::Date)),
          beside(unbound("txtPay_date", "วันที่ชำระ", FieldKind::Date)),
          unbound("txtLdate", "วันที่ล่าสุด", FieldKind::Date),
          beside(unbound("txtRef_id", "ใบแจ้งหนี้", FieldKind::Text, true, 20)),
          beside(unbound("txtPindex", "", FieldKind::Text, true, 40)),
          stu,
          beside(unbound("txtBank_file", "", FieldKind::Text, true, 70)),
          unbound("txtCname", "ผู้ออกใบเสร็จ", FieldKind::Text, true, 70),
      }) +
      inGroup(QStringLiteral("การชำระเงิน"), {
          money("txtPamount", "จำนวนเงินชำระ"),
          beside(money("txtCapital", "จำนวนเงินต้นคงเหลือ")),
          money("txtPay", "เงินต้น"),
          beside(money("txtInt", "ดอกเบี้ย")),
          beside(money("txtCharge", "ค่าปรับ")),
          money("txtPint_1", "ดอกเบี้ยค้างรับ"),
          beside(money("txtPint_2", "ดอกเบี้ยครบชำระ")),
          beside(money("txtPother", "ชำระเกิน")),
          money("txtPcap_1", "ต้นครบชำระ"),
          beside(money("txtPcap_2", "ต้นค้างรับ")),
          beside(unbound("txtRate_n", "% ดอกเบี้ย", FieldKind::Amount, true, 6)),
          beside(unbound("txtrate_nc", "", FieldKind::Amount, true, 6)),
      }) +
      inGroup(QStringLiteral("สัญญา"), {
          ui::filledOnEntering(unbound("cboprojcode", "โครงการ", FieldKind::Combo)),
          beside(unbound("txtProjcode", "", FieldKind::Text, false, 5)),
          beside(unbound("txtProjname", "", FieldKind::Text, false, 50)),
          unbound("txtP_code", "รหัสจังหวัด", FieldKind::Text, true, 4),
          beside(unbound("txtPv_code", "", FieldKind::Text, true, 4)),
          beside(unbound("txtProvince", "", FieldKind::Text, true, 50)),
          unbound("txtRentno", "สัญญาเลขที่", FieldKind::Text, false, 12),
          beside(unbound("txtMindex", "", FieldKind::Text, true, 21)),
          beside(unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date)),
          unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2),
      }) +
      inGroup(QStringLiteral("สัญญา"), contractDetailFields("โครงการหลัก")) +
      borrowerGroup() +
      inGroup(QStringLiteral("ยอดก่อนชำระเงิน"), balanceFields("ดอกเบี้ยครบชำระ")) +
      inGroup(QStringLiteral("ยอดก่อนชำระเงิน"), {
          unbound("txtDate", "วันที่ประมวล", FieldKind::Date, true),
          beside(unbound("txtDue_date", "วันที่คำนวณ", FieldKind::Date, true)),
          money("txtDinterest", "", true),
          beside(money("txtUnpaid", "", true)),
          beside(money("txtPinterest", "", true)),
          money("txtAmount", "จำนวนเงินต้นต้องชำระ"),
      }),
      arrangement);
  ui::setOpensMaximised(this);

  // pick shows this label when the receipt's s_print count is not 0, and emptyPick hides it.
  m_printed = new QLabel(QStringLiteral("ใบเสร็จนี้ พิมพ์แล้ว"), this);
  m_printed->setObjectName(QStringLiteral("lblPrinted"));
  QStringList headers;
  for (const auto& c : listColumns())
    headers << QString::fromUtf8(c.first);
  // Each of the three side lists has a row store beside it: m_list with m_rows, m_projectList with
  // m_projects, m_contracts with m_contractRows. The click handlers use the clicked row as an
  // index into the store, so a list and its store must be refilled together and in the same order.
  m_list = ui::makeSideList(QStringLiteral("Grid1"), headers, this);
  m_projectList = ui::makeSideList(QStringLiteral("lstProj"),
                                   {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"),
                                    QStringLiteral("แผนปี")},
                                   this);
  m_contracts = ui::makeSideList(QStringLiteral("lstLoan_rec"),
                                 {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("แผนปี"),
                                  QStringLiteral("วันที่")},
                                 this);
  // The list leads the screen, its buttons and the printed label under it, then the picked receipt.
  fieldLayout()->insertWidget(0, m_list);
  fieldLayout()->insertWidget(1, m_printed);
  auto* lists = new QHBoxLayout;
  lists->addWidget(m_projectList);
  lists->addWidget(m_contracts);
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(lists);
  m_list->setVisible(true);
  connect(m_list, &QTableWidget::cellClicked, this, &BankReceiptScreen::listClicked);
  // Only the number and date are filled in here. The focus goes to txtRentno so that leaving that
  // box runs contractNumberLeft, which looks the contract up and shows the rest of it.
  connect(m_contracts, &QTableWidget::cellClicked, this, [this](int r, int) {
    if (r < 0 || r >= m_contractRows.size())
      return;
    fields().setValue(QStringLiteral("txtRentno"), m_contractRows[r].value(QStringLiteral("rentno")));
    fields().setValue(QStringLiteral("txtRentdate"), m_contractRows[r].value(QStringLiteral("rentdate")));
    control(QStringLiteral("txtRentno"))->setFocus(Qt::OtherFocusReason);
  });
  connect(m_projectList, &QTableWidget::cellClicked, this, [this](int r, int) {
    if (r < 0 || r >= m_projects.size())
      return;
    takeProject(fields(), m_projects[r]);
    control(QStringLiteral("cboprojcode"))->setFocus(Qt::OtherFocusReason);
  });

  // The list must already be in the layout, because buildButtons finds its own place from the
  // list's index. connectHandlers comes next, as it hooks the declared boxes and rewrites nothing
  // that buildButtons set up.
  buildButtons();
  connectHandlers();
  dropBuffer();
  // This clears all the boxes, so the issuer's name is filled in only after it. Swapped, txtCname
  // would be blank and writeDirect would store a blank cname.
  emptyPick();
  fields().setValue(QStringLiteral("txtCname"), context.session.PcName);
  // This also sets m_order, so later refreshes keep the date order until a sort button or a search
  // changes it.
  listReceipts(QStringLiteral("date"));
  // The last row in date order becomes the current one, but no receipt is picked: QTableWidget
  // emits cellClicked for mouse clicks, not for setCurrentCell. An empty list is skipped, as its
  // last row would be -1.
  if (!m_rows.isEmpty())
    m_list->setCurrentCell(int(m_rows.size()) - 1, 0);
  cardRan(false);
  setPicked(false);
}

BankReceiptScreen::~BankReceiptScreen() = default;

// Looks among the declared boxes first, then among all child widgets by object name, which also
// finds the lists and the printed label. The result is null when neither knows the name. The
// const_cast is there because fields() is not callable on a const screen; nothing is changed
// through it.
QWidget* BankReceiptScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<BankReceiptScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

void BankReceiptScreen::buildButtons() {
  // The screen's own buttons stand in two rows under the list, the cycle's cancel and exit at the foot.
  auto* rows = new QVBoxLayout;
  auto* bar = new QHBoxLayout;
  rows->addLayout(bar);
  // Index of the list plus one puts the buttons straight under the list and moves the printed
  // label below them.
  fieldLayout()->insertLayout(fieldLayout()->indexOf(m_list) + 1, rows);
  // The layout designer's buttons are an administrator's.
  const bool admin = context().session.isAdministrator();
  // The slip and layout buttons are the slip printer's; the hidden ones hold
  // what the screen never offers (Command2 another card run).
  const struct {
    const char* name;
    const char* caption;
    // Null for buttons whose click needs an argument, such as a sort order or a slip form; those
    // are connected with lambdas further down.
    void (BankReceiptScreen::*slot)();
    // A button that is not shown is still created, because other code fetches it by name: cardRan
    // enables cmdPay and cmdCapital, and the slip wiring below looks up Mycommandbuttom11 and
    // Mycommandbuttom12.
    bool shown;
  } buttons[] = {{"cmdFind", "ค้นหา", &BankReceiptScreen::findReceipts, true},
                 {"Mycommandbuttom5", "เรียงตามสัญญา", nullptr, true},
                 {"Mycommandbuttom6", "เรียงตามโครงการ", nullptr, true},
                 {"Mycommandbuttom3", "พิมพ์ใบเสร็จแล้ว", &BankReceiptScreen::markPrinted, true},
                 {"Mycommandbuttom2", "พิมพ์ใบเสร็จรับเงินลงแบบฟอร์ม(เดิม)", nullptr, true},
                 {"Mycommandbuttom9", "แก้", nullptr, admin},
                 {"Mycommandbuttom7", "พิมพ์ใบเสร็จรับเงินลงแบบฟอร์ม(ใหม่)", nullptr, true},
                 {"Mycommandbuttom10", "แก้", nullptr, admin},
                 {"Mycommandbuttom11", "แบบฟอร์มใบเสร็จพร้อมข้อมูล(ใหม่)", nullptr, false},
                 {"Mycommandbuttom12", "แก้", nullptr, false},
                 {"Mycommandbuttom1", "ดูประมวล", &BankReceiptScreen::showCard, true},
                 {"cmdProcess", "ประมวลผล ขำระเงินเก่า", &BankReceiptScreen::processCard, false},
                 {"Command2", "ประมวลผล ขำระเงิน", &BankReceiptScreen::processExtendedCard, false},
                 {"cmdPay", "คำนวณเงินที่จ่าย", &BankReceiptScreen::splitAmount, false},
                 {"cmdCapital", "คำนวณเงินชำระ", &BankReceiptScreen::splitPrincipal, false},
                 {"Command1", "พิมพ์ลูกหนี้รายตัว", &BankReceiptScreen::printCard, false},
                 {"cmdPrint11", "รายงานการชำระหนี้ผ่านธนาคาร", &BankReceiptScreen::printBankPayments, false},
                 {"cmdPrint1", "รายงานการชำระหนี้ตามวันที่ใบเสร็จ", &BankReceiptScreen::printReceiptsByDate, false}};
  int at = 0;
  for (const auto& b : buttons) {
    auto* button = new ui::mycommandbuttom(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), this);
    if (b.slot)
      connect(button, &QPushButton::clicked, this, b.slot);
    // The first four entries fill the first row. The fifth, Mycommandbuttom2, arrives with the
    // counter at 4 and opens the second row, so an entry added among the first four pushes the
    // last of them down.
    if (at++ == 4) {
      bar->addStretch();
      bar = new QHBoxLayout;
      rows->addLayout(bar);
    }
    bar->addWidget(button);
    button->setVisible(b.shown);
  }
  bar->addStretch();
  // Find shows the find picture; without the picture file its name stands as caption.
  auto* find = qobject_cast<ui::mycommandbuttom*>(button(QStringLiteral("cmdFind")));
  find->setPicture(QDir(context().root).filePath(QStringLiteral("bitmaps/find.bmp")));
  find->setToolTip(QStringLiteral("ค้นหา"));
  // The caption goes only when the picture was really loaded; otherwise the button would be left
  // with neither.
  if (!find->icon().isNull())
    find->setText(QString());
  // The slip buttons print, and their "แก้" buttons edit, the picked receipt's slip on each form.
  const struct {
    const char* print;
    const char* edit;
    SlipForm form;
  } slips[] = {{"Mycommandbuttom2", "Mycommandbuttom9", SlipForm::Old},
               {"Mycommandbuttom7", "Mycommandbuttom10", SlipForm::New},
               {"Mycommandbuttom11", "Mycommandbuttom12", SlipForm::WithData}};
  for (const auto& slip : slips) {
    // The lambdas run long after this loop, so they capture a copy of the form rather than the
    // local table entry. pickedRid() is called inside them, at the click, and therefore gives the
    // receipt picked at that moment.
    const SlipForm form = slip.form;
    connect(button(QString::fromLatin1(slip.print)), &QPushButton::clicked, this,
            [this, form] { printReceiptSlip(context(), pickedRid(), form); });
    connect(button(QString::fromLatin1(slip.edit)), &QPushButton::clicked, this,
            [this, form] { editReceiptSlip(context(), pickedRid(), form, this); });
  }
  // Sorting only reloads the list; a picked receipt stays picked and is highlighted at its new
  // place.
  connect(button(QStringLiteral("Mycommandbuttom5")), &QPushButton::clicked, this,
          [this] { listReceipts(QStringLiteral("mindex")); });
  connect(button(QStringLiteral("Mycommandbuttom6")), &QPushButton::clicked, this,
          [this] { listReceipts(QStringLiteral("projcode")); });
  button(QStringLiteral("cmdSave"))->setText(QStringLiteral("บันทึกการแก้ไข"));
  // A null slot removes whatever connections this signal has to the screen. Without this step a
  // handler connected earlier would run as well as the one connected next. The same is done for
  // cancel and exit.
  disconnect(button(QStringLiteral("cmdSave")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdSave")), &QPushButton::clicked, this, &BankReceiptScreen::saveReceipt);
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &BankReceiptScreen::cancelPick);
  disconnect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &BankReceiptScreen::exitReceipts);
}

void BankReceiptScreen::connectHandlers() {
  m_hooks = new ui::FocusHooks(this);
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  // Showing one pick list hides the other, here and in the project box's handler, so the two are
  // not offered together.
  attachContractList(fields(), *m_hooks, context().db, m_contracts, m_contractRows, [this] {
    m_contracts->setVisible(true);
    m_projectList->setVisible(false);
  });
  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  m_hooks->onEnter(project, [this, project] {
    // The rows are read again on each entry, and the same m_projects fills the combo box and the
    // side list, so an index taken from either one points at the right project.
    m_projects = projectRows(context().db);
    ui::offerProjects(project, m_projectList, m_projects);
    m_projectList->setVisible(true);
    m_contracts->setVisible(false);
  });
  // The projects start at combo index 1, so index 1 is m_projects[0]. Index 0 and anything beyond
  // the last project are ignored.
  connect(project, &QComboBox::activated, this, [this](int index) {
    if (index >= 1 && index <= m_projects.size())
      takeProject(fields(), m_projects[index - 1]);
  });
  // Leaving the box looks the typed number up, so a contract chosen from the list and one typed by
  // hand go the same way.
  m_hooks->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });
  // The contract list stays after the contract box, until the project box or the receipt date is entered.
  m_hooks->onEnter(c("txtRcp_date"), [this] {
    m_projectList->setVisible(false);
    m_contracts->setVisible(false);
  });
  // Entering either box replaces what it held with today's date. The name is captured by value
  // because the loop variable is gone when the hook runs.
  for (const char* name : {"txtRentdate", "txtLdate"})
    m_hooks->onEnter(c(name), [this, name] { fields().setValue(QString::fromLatin1(name), QDate::currentDate()); });
  // Leaving the record date counts as work begun even with no receipt picked. m_entering then
  // makes closeRefusal refuse to close, and cancelPick is what resets it.
  m_hooks->onLeave(c("txtmdate"), [this] {
    m_entering = true;
    button(QStringLiteral("cmdCancel"))->setEnabled(true);
    allowExit(false);
  });
}

// Reloads m_rows and the grid from the database. The order is remembered so that pick,
// markPrinted, saveReceipt and cancelPick can refresh the list without changing how it is sorted.
void BankReceiptScreen::listReceipts(const QString& order) {
  m_order = order;
  // Only rows with stu 1 are listed. A receipt saved with ck1 unticked therefore drops out of the
  // list, which saveReceipt has to allow for.
  m_rows = data::Table(context().db, QStringLiteral("loan_rcp")).select(QStringLiteral("stu = ?"), {1}, order);
  data::ResultTable shown;
  for (const data::Record& r : m_rows) {
    QVariantList row;
    for (const auto& c : listColumns()) {
      // Decimal cells are handed to the list as text through Decimal's own toString; other values
      // go on unchanged.
      const QVariant v = r.value(QString::fromLatin1(c.second));
      row << (v.metaType() == QMetaType::fromType<Decimal>() ? QVariant(v.value<Decimal>().toString()) : v);
    }
    shown.rows << row;
  }
  ui::fillSideList(m_list, shown);
  // The picked receipt's rows stand out.
  const QString rid = fields().text(QStringLiteral("txtRid"));
  // The match is on the txtRid box, not on m_picked, so pick must fill the box before it calls
  // this and cancelPick must clear it first. With a blank box nothing is highlighted. The colour
  // covers columns 0 to 9, rid up to charge.
  for (int r = 0; r < m_rows.size(); ++r)
    if (!rid.isEmpty() && m_rows[r].text(QStringLiteral("rid")) == rid)
      for (int col = 0; col < 10; ++col)
        m_list->item(r, col)->setBackground(QColor(255, 255, 180));
}

void BankReceiptScreen::listClicked(int row, int column) {
  // The last columns only move the list to the row.
  if (column < PickingColumns)
    pick(row);
}

// Brings one listed receipt onto the screen. The order of the steps counts: the buffer is loaded
// first, then the contract's boxes, then the receipt's own, and the list is refreshed once txtRid
// is filled.
void BankReceiptScreen::pick(int row) {
  if (row < 0 || row >= m_rows.size())
    return;
  // Taken as a copy, since listReceipts further down replaces m_rows and a reference into it would
  // be left dangling.
  const data::Record receipt = m_rows[row];
  m_picked = receipt.rowno();
  // The save's buffer holds the picked receipt as read now, so another user's change meanwhile is asked about.
  loadRows(QStringLiteral("_rowno = ? AND stu = ?"), {receipt.rowno(), 1});
  pickRow(0);
  // The contract first: the receipt's own project, number and key stand over its.
  const auto contract = data::Table(context().db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ?"), {receipt.text(QStringLiteral("mindex"))});
  // When the contract is not stored, an empty loan_rec record is shown in its place, so the boxes
  // do not keep the previous contract's details.
  showContract(fields(), context().db, contract ? *contract : data::Record(data::tableSchema(QStringLiteral("loan_rec"))));
  for (const auto& c : receiptControls())
    fields().setValue(QString::fromLatin1(c.first), receipt.value(QString::fromLatin1(c.second)));
  fields().setValue(QStringLiteral("ck1"), receipt.value(QStringLiteral("stu")).toLongLong() != 0);
  // Pay 1000, interest 200, charge 50 and pother 0 show as 1250. writeDirect stores the same four
  // parts as payment, so the two sums must be changed together.
  const Decimal amount = receipt.value(QStringLiteral("pay")).value<Decimal>() +
                         receipt.value(QStringLiteral("int")).value<Decimal>() +
                         receipt.value(QStringLiteral("charge")).value<Decimal>() +
                         receipt.value(QStringLiteral("pother")).value<Decimal>();
  fields().setValue(QStringLiteral("txtPamount"), QVariant::fromValue(amount));
  fields().setValue(QStringLiteral("txtCapital"), QVariant::fromValue(Decimal()));
  // Two codes are in play: the receipt's pv_code is matched against the province table's pvscode,
  // while txtP_code shows that table's own pv_code. Without a match both province boxes are
  // emptied.
  const auto province = data::Table(context().db, QStringLiteral("province"))
                            .first(QStringLiteral("pvscode = ?"), {receipt.text(QStringLiteral("pv_code"))});
  fields().setValue(QStringLiteral("txtP_code"), province ? province->value(QStringLiteral("pv_code")) : QVariant());
  fields().setValue(QStringLiteral("txtProvince"), province ? province->value(QStringLiteral("pv_name")) : QVariant());
  const QString rcpno = receipt.text(QStringLiteral("rcpno"));
  // Only a number that starts with a digit is split. "2565/123" gives book "2565" and number
  // "0000123": the part after the first slash is cut to seven characters, then filled with zeros
  // on the left.
  if (!rcpno.isEmpty() && rcpno.front().isDigit()) {
    fields().setValue(QStringLiteral("txtBook"), rcpno.section(QLatin1Char('/'), 0, 0));
    fields().setValue(QStringLiteral("txtSbook"), rcpno.section(QLatin1Char('/'), 1).left(7).rightJustified(7, QLatin1Char('0')));
  }
  m_printed->setVisible(receipt.value(QStringLiteral("s_print")).toLongLong() != 0);
  listReceipts(m_order);
  // Refilling the list may lose the current row, so it is set again. This does not call pick a
  // second time, because setCurrentCell emits no cellClicked.
  m_list->setCurrentCell(row, 0);
  // The boxes may still hold a card run made for another receipt, so the split buttons stay off
  // until a card is run for this one.
  cardRan(false);
  setPicked(true);
}

// Sorts the list by contract number and picks the first receipt whose number begins with the typed
// text. The number is read before anything else, because pick overwrites txtRentno. listReceipts
// has set m_order to rentno, so the refresh inside pick keeps the rows in the order the index came
// from.
void BankReceiptScreen::findReceipts() {
  const QString rentno = fields().text(QStringLiteral("txtRentno"));
  listReceipts(QStringLiteral("rentno"));
  for (int r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].text(QStringLiteral("rentno")).startsWith(rentno)) {
      m_list->setFocus(Qt::OtherFocusReason);
      pick(r);
      return;
    }
  context().prompter.stop(NotFound, NotFoundTitle);
  fields().setValue(QStringLiteral("txtRid"), QVariant());
  fields().setValue(QStringLiteral("txtmdate"), QVariant());
  ui::putCursorBack(control(QStringLiteral("txtRid")));
}

void BankReceiptScreen::contractNumberLeft() {
  const QString rentno = fields().text(QStringLiteral("txtRentno"));
  if (rentno.isEmpty())
    return;
  // A beginning of the number is enough: "12" finds "12/45" when that is the lowest number
  // starting with "12". The typed text is bound twice, once for its length and once for the
  // comparison, and the order by rentno settles which of several matches is taken.
  const auto contract = data::Table(context().db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("substr(rentno, 1, length(?)) = ?"), {rentno, rentno},
                                   QStringLiteral("rentno"));
  if (!contract) {
    context().prompter.stop(ContractNotFound, msg::CheckTitle);
    return;
  }
  // The key comes with the contract, so a card run finds the contract shown.
  showContract(fields(), context().db, *contract);
}

void BankReceiptScreen::markPrinted() {
  if (!m_picked)
    return;
  // Counted on the row as stored now, so another user's count is never lost.
  data::TableBuffer receipt(context().db, QStringLiteral("loan_rcp"));
  // A buffer of its own, apart from the screen's, so unsaved changes in the boxes are not stored
  // along with the count. The load finds no row when the receipt has been deleted or its stu is no
  // longer 1, and the count is then refused.
  receipt.load(QStringLiteral("_rowno = ? AND stu = ?"), {*m_picked, 1});
  if (receipt.size() != 1) {
    context().prompter.stop(msg::SaveFailed + QStringLiteral(" ") + ContractNotFound, msg::CheckTitle);
    return;
  }
  receipt.setValue(0, QStringLiteral("s_print"), receipt.value(0, QStringLiteral("s_print")).toLongLong() + 1);
  // Called when the row changed between the load and the save; only a Yes lets the count go
  // through.
  const data::ConflictResolver ask = [this](const data::ConflictQuestion&) {
    return context().prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation,
                                   common::Buttons::YesNo}) == common::Answer::Yes;
  };
  try {
    data::saveBuffers(context().db, {&receipt}, ask);
  } catch (const data::DataError& e) {
    context().prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
    return;
  }
  // Reached only after a successful save, as a DataError has returned above. The list is read
  // again because the save changed the row it was built from.
  listReceipts(m_order);
  ui::putCursorBack(control(QStringLiteral("txtRid")));
}

void BankReceiptScreen::processCard() {
  // The receipt's own split, the remaining principal and the penalty rate keep what the pick showed.
  const auto shown = runCardIntoBoxes(
      fields(), context().prompter,
      [this](const QString& key, const QDate& payDate, const QDate& receiptDate) -> std::optional<ledger::BalanceBoxes> {
        const ledger::CardRunResult result = m_run.run(key, payDate);
        // The card is kept before the refusal is looked at, so m_card always matches the latest
        // run, even a refused one. A refusal leaves the lambda as CardRefused, and an empty result
        // means the card has no row to read for the receipt date.
        m_card = m_run.card();
        if (!result.ok())
          throw CardRefused{*result.refusal};
        const auto read = ledger::bankReceiptReadBack(m_run.card(), key, receiptDate);
        if (!read)
          return std::nullopt;
        return boxesFrom(*read);
      },
      {QStringLiteral("txtCapital"), QStringLiteral("txtCredit"), QStringLiteral("txtPint_1"), QStringLiteral("txtPint_2"),
       QStringLiteral("txtRate_nc")});
  // The split buttons open only when the run returned boxes and those boxes came from a card row.
  cardRan(shown && shown->hasRow);
}

void BankReceiptScreen::processExtendedCard() {
  const auto shown = runCardIntoBoxes(
      fields(), context().prompter,
      [this](const QString& key, const QDate& payDate, const QDate&) -> std::optional<ledger::BalanceBoxes> {
        // The court openings are attached before the profile asks the database for them, and the
        // object is held until the lambda returns. The engine is built anew for each run because
        // its profile depends on what was attached; processCard uses the lasting m_run instead.
        const auto openings = ui::attachCourtOpenings(context());
        ledger::CardEngine engine(context().db, ledger::bankScreenCardProfile(ledger::courtOpeningsIn(context().db)));
        const ledger::CardRunResult result = engine.run(key, payDate);
        m_card = engine.card();
        if (!result.ok())
          throw CardRefused{*result.refusal};
        // The card is stored only once the run was not refused. Unlike processCard, the row shown
        // is the last one on the payment date, not one looked up by the receipt date.
        engine.storeCard();
        const ledger::CardRow* row = ledger::lastRowOn(engine.card(), key, payDate);
        if (!row)
          return std::nullopt;
        return ledger::bankScreenBoxes(row);
      },
      {}, {QStringLiteral("txtPay_date")});
  cardRan(shown && shown->hasRow);
}

void BankReceiptScreen::cardRan(bool withRow) {
  // Nothing to split before a card row was read for the shown receipt.
  button(QStringLiteral("cmdPay"))->setEnabled(withRow);
  button(QStringLiteral("cmdCapital"))->setEnabled(withRow);
}

// Passes the balances of the last card run to splitInvoiceIntoBoxes. The five amounts go by
// position, so their order in the braces must stay. splitPrincipal hands over the same five and
// differs only in the final flag.
void BankReceiptScreen::splitAmount() {
  const auto a = [this](const char* name) { return fields().value(QString::fromLatin1(name)).value<Decimal>(); };
  splitInvoiceIntoBoxes(fields(), {a("txt_principle"), a("txt_totint"), a("txt_pay"), a("txt_charge"), a("txt_credit")},
                        false);
}

void BankReceiptScreen::splitPrincipal() {
  const auto a = [this](const char* name) { return fields().value(QString::fromLatin1(name)).value<Decimal>(); };
  splitInvoiceIntoBoxes(fields(), {a("txt_principle"), a("txt_totint"), a("txt_pay"), a("txt_charge"), a("txt_credit")},
                        true);
}

void BankReceiptScreen::printCard() { printContractCard(context(), fields(), m_card); }

void BankReceiptScreen::printBankPayments() { printList(false); }

void BankReceiptScreen::printReceiptsByDate() { printList(true); }

void BankReceiptScreen::printList(bool byReceiptDate) {
  // The fiscal year is the receipt date's, so a list needs one.
  const QDate date = fields().value(QStringLiteral("txtRcp_date")).toDate();
  if (!date.isValid()) {
    context().prompter.stop(NoReceiptDate, msg::CheckTitle);
    ui::putCursorBack(control(QStringLiteral("txtRcp_date")));
    return;
  }
  try {
    // An empty result ends the printing without a further message; failures to open or query
    // arrive as exceptions and are shown below.
    const auto yearRun = openYearRun(context(), yearRunListFields());
    if (!yearRun)
      return;
    const data::Table balances = yearRun->table();
    // This is the fiscal year before the 543 that receiptSlip adds for its Buddhist-Era text, so
    // the two must not be mixed.
    const int year = common::byear(date);
    if (byReceiptDate)
      printReceiptReport(context(), QStringLiteral("rep_rec_total_2"), receiptDateList(context().db, year, &balances));
    else
      printReceiptReport(context(), QStringLiteral("rep_rec_total_1"), bankPaymentList(context().db, year, &balances));
  } catch (const platform::FileError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

// Saves the picked receipt and then picks it again from the database, so the boxes show the totals
// that writeDirect worked out and not just what was typed.
void BankReceiptScreen::saveReceipt() {
  if (!m_picked || state() != ui::RecordState::Editing) {
    context().prompter.stop(NoPick, msg::CheckTitle);
    return;
  }
  // Copied before the save so that the search below does not depend on what saving does to
  // m_picked.
  const qint64 picked = *m_picked;
  saveEdit();
  if (state() == ui::RecordState::Editing)
    return; // refused or failed: everything typed stays
  // The receipt as stored now, picked again; one no longer a bank receipt has left the list.
  listReceipts(m_order);
  // The receipt is found by its row number, not its old list position, since an edit to the date
  // or contract can move it. When ck1 was unticked it is not found at all, and the screen is
  // cleared.
  for (int r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].rowno() == picked) {
      pick(r);
      control(QStringLiteral("txtRid"))->setFocus(Qt::OtherFocusReason);
      return;
    }
  cancelPick();
}

std::optional<ui::CheckFailure> BankReceiptScreen::check() { return receiptBoxesMissing(fields()); }

// Each check's lambda returns true when the save must be refused, and the message and control
// beside it belong to that refusal. The values are captured by copy so that the checks do not
// depend on the boxes when they run.
QList<data::LockedCheck> BankReceiptScreen::lockedChecks(bool) {
  data::Database& db = context().db;
  const QString rid = fields().text(QStringLiteral("txtRid"));
  const QString mindex = fields().text(QStringLiteral("txtMindex"));
  // The record number names a stored receipt and no other row holds it or
  // the receipt number; the receipt stays with a stored contract.
  QList<data::LockedCheck> checks{
      {QStringLiteral("loan_rcp"), rid,
       [&db, rid] { return data::Table(db, QStringLiteral("loan_rcp")).count(QStringLiteral("rid = ?"), {rid}) == 0; },
       NotFoundRid, QStringLiteral("txtRid")}};
  // The picked row number goes along so that the receipt can be told apart from other rows holding
  // the same numbers.
  checks << receiptSaveChecks(db, rid, fields().text(QStringLiteral("txtRcp_no")), m_picked.value_or(0),
                              recordNumberStoredMessage());
  checks << data::LockedCheck{
      QStringLiteral("loan_rec"), mindex,
      [&db, mindex] {
        // A blank key is refused without a query, so a receipt cannot be saved with no contract
        // even if a contract row had a blank key.
        return mindex.isEmpty() || data::Table(db, QStringLiteral("loan_rec")).count(QStringLiteral("mindex = ?"), {mindex}) == 0;
      },
      ContractNotFound, QStringLiteral("txtRentno")};
  return checks;
}

void BankReceiptScreen::writeRecord(int row) {
  // Only what differs from the row as read is written, so a box shown in
  // another form than stored never counts as a change.
  data::Record r = table().row(row);
  // A name the schema does not have is skipped silently, so a misspelt field in savedControls
  // would show only as a value that never gets saved. sameValue is given the field, so the
  // comparison can follow the field's type.
  const auto put = [&r](const QString& field, const QVariant& value) {
    if (const data::Field* f = r.schema().field(field); f && !data::sameValue(*f, r.value(field), value))
      r.setValue(field, value);
  };
  for (const auto& [field, control] : savedControls())
    put(QString::fromLatin1(field), fields().value(QString::fromLatin1(control)));
  // An unticked box stores 0, which takes the receipt off this screen's list at the next refresh.
  put(QStringLiteral("stu"), qint64(fields().value(QStringLiteral("ck1")).toBool() ? 1 : 0));
  table().setRecord(row, r);
}

void BankReceiptScreen::writeDirect() {
  // The totals and keys the receipt derives are made from what is stored
  // now, under the save's lock, so another user's change to a part counts.
  const int row = nrec();
  const data::Record mine = table().row(row);
  // Rebuilds the receipt as it was when picked, from the buffer's old values. Its pay and bcapital
  // are the starting point for the new balance below.
  const data::Record read = [this, row] {
    data::Record r = table().row(row);
    for (int f = 0; f < r.schema().fields.size(); ++f)
      r.setValue(f, table().oldValue(row, r.schema().fields[f].name));
    return r;
  }();
  data::Table receipts(context().db, QStringLiteral("loan_rcp"));
  // Read afresh by row number rather than taken from the buffer, whose other fields may be older
  // than what is stored.
  auto stored = receipts.byRowno(mine.rowno());
  if (!stored)
    throw data::DataError(data::DataError::Kind::Failed, NotFoundRid);
  // Answered No: the other user's row stands as it is, stamp and all.
  if (changeDropped(table(), row, *stored))
    return;
  const auto d = [&stored](const char* f) { return stored->value(QString::fromLatin1(f)).value<Decimal>(); };
  const Decimal pay = d("pay");
  // The balance after the receipt moves with its principal: the balance
  // before it (as read) less the principal now paid.
  const Decimal readPay = read.value(QStringLiteral("pay")).value<Decimal>();
  // With a balance of 9000 read beside 1000 paid, changing the payment to 1500 gives 9000 + 1000 -
  // 1500 = 8500. An unchanged payment leaves the stored balance alone.
  if (pay != readPay)
    stored->setValue(QStringLiteral("bcapital"),
                     QVariant::fromValue(read.value(QStringLiteral("bcapital")).value<Decimal>() + readPay - pay));
  stored->setValue(QStringLiteral("pcapital"), QVariant::fromValue(pay));
  stored->setValue(QStringLiteral("payment"), QVariant::fromValue(pay + d("int") + d("charge") + d("pother")));
  // Needed after any change to the contract key, date, item or receipt number, since the three
  // keys are joined from them. It runs on the stored row, so it uses the values that were really
  // saved.
  rekeyReceipt(*stored);
  stored->setValue(QStringLiteral("date_e"), QDateTime::currentDateTime());
  stored->setValue(QStringLiteral("cuserid"), context().session.pcUserID);
  stored->setValue(QStringLiteral("cname"), fields().text(QStringLiteral("txtCname")));
  receipts.update(*stored);
}

// Leaves the screen with no row loaded but with its boxes open for typing, which findReceipts
// needs to get a contract number.
void BankReceiptScreen::dropBuffer() {
  loadRows(data::TableBuffer::NoRows);
  setreadonly(false);
}

// Gives the text of the txtRid box while a receipt is picked and an empty string otherwise, which
// receiptSlip answers with its refusal to print without a picked receipt.
QString BankReceiptScreen::pickedRid() const {
  return m_picked ? const_cast<BankReceiptScreen*>(this)->fields().text(QStringLiteral("txtRid")) : QString();
}

// Shows the card kept by the last processCard or processExtendedCard. When the context has no row
// presenter the click does nothing.
void BankReceiptScreen::showCard() {
  if (context().rows)
    context().rows->show(QStringLiteral("ดูประมวล"), ledger::statementRows(context().db, m_card));
}

void BankReceiptScreen::cancelPick() {
  // The values must be read before the clear that follows. They are put back afterwards by control
  // name, so the order in the hash does not matter.
  QHash<QString, QVariant> kept;
  for (const QString& name : keptByCancel())
    kept.insert(name, fields().value(name));
  fields().clear();
  for (auto it = kept.cbegin(); it != kept.cend(); ++it)
    fields().setValue(it.key(), it.value());
  // The receipt picked last is no longer picked: nothing it shows is on the screen.
  m_picked.reset();
  dropBuffer();
  cardRan(false);
  // Must come before setPicked, which reads m_entering to decide whether cancel stays enabled and
  // exit is allowed.
  m_entering = false;
  setPicked(false);
  // Run after the boxes are cleared, so txtRid is blank and no row is highlighted any more.
  listReceipts(m_order);
  ui::putCursorBack(control(QStringLiteral("txtRid")));
}

void BankReceiptScreen::emptyPick() {
  fields().clear();
  m_printed->setVisible(false);
  m_contracts->setVisible(false);
}

// Sets the buttons for having a receipt or not. Find is off while one is picked, so a search
// cannot replace it unasked. Cancel stays on while m_entering is set, and exit is freed only when
// neither holds.
void BankReceiptScreen::setPicked(bool picked) {
  // Nothing is added or deleted here; the save stands behind the hidden cmdSave.
  for (const char* name : {"cmdAddnew", "cmdEdit", "cmdSave", "cmdDelete", "cmdNewSave"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdFind"))->setEnabled(!picked);
  button(QStringLiteral("cmdCancel"))->setEnabled(picked || m_entering);
  button(QStringLiteral("Mycommandbuttom3"))->setEnabled(picked);
  if (!picked && !m_entering)
    allowExit(true);
}

void BankReceiptScreen::exitReceipts() {
  leaveAsking(msg::ExitWork);
}

// Uses the same two conditions that setPicked checks before allowing exit, so closing the window
// is held back in the same cases; cancelPick clears both.
std::optional<QString> BankReceiptScreen::closeRefusal() const {
  if (m_picked || m_entering)
    return msg::CloseRefused;
  return std::nullopt;
}

} // namespace receipts
