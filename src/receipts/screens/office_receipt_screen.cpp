#include "receipts/screens/office_receipt_screen.h"

#include "common/messages.h"
#include "common/screen_title.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ledger/accrual.h"
#include "ledger/court_openings.h"
#include "ledger/receipt_profiles.h"
#include "ledger/statement_queries.h"
#include "receipts/receipt_numbers.h"
#include "receipts/receipt_row.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/outside_tables.h"
#include "ui/screen_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QSet>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace receipts {

using common::Decimal;
using ui::bound;
using ui::unbound;
using ui::FieldKind;
using ui::FieldSpec;
namespace msg = common::messages;

namespace {

const QString ContractNotFound = QStringLiteral("รหัสนี้ไม่มีในระบบ");
const QString NoContractPicked = QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาเลือกสัญญาก่อนพิมพ์การ์ดลูกหนี้");
const QString NoCardToPrint = QStringLiteral("ยังไม่ได้ประมวลผลก่อนชำระเงินของสัญญานี้ ไม่มีการ์ดลูกหนี้ให้พิมพ์");
const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");

// The contracts the screen offers: not closed, or still owing penalty or interest.
const QString OpenContracts = QStringLiteral("(finish_flag IS NULL OR finish_flag = ? OR dcharge > 0 OR dinterest > 0)");

} // namespace

OfficeReceiptScreen::OfficeReceiptScreen(ui::ScreenContext& context, QWidget* parent)
    : ReceiptEntryScreen(context, parent), m_run(context.db, ledger::courtOpeningsIn(context.db)) {
  setObjectName(QStringLiteral("f_loan_rcp_ad"));
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  setWindowTitle(common::screenTitle(QStringLiteral("การออกใบเสร็จรับเงิน"),
                                     QStringLiteral("จังหวัด") + context.session.tprovince.trimmed(),
                                     QDate::currentDate()));

  using ui::beside;
  using ui::inGroup;
  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  arrangement.hidden = {QStringLiteral("txtCname"), QStringLiteral("txtDate"),    QStringLiteral("txtUnpaid"),
                        QStringLiteral("txtDinterest"), QStringLiteral("txtRate_n"), QStringLiteral("txtRate_nc"),
                        QStringLiteral("txtBook"),  QStringLiteral("txtSbook"), QStringLiteral("txtPinterest")};
  declareFields(
      contractSearchGroup() +
      inGroup(QStringLiteral("การบันทึก"), {
          bound("txtRid", "เลขที่บันทึก", "rid"),
          beside(bound("txtmdate", "วันที่บันทึก", "mdate", FieldKind::Date)),
          unbound("cboprojcode", "เลือกโครงการ", FieldKind::Combo),
          bound("txtProjname", "โครงการ", "projname"),
          bound("txtProjcode", "รหัสโครงการ", "projcode", FieldKind::Text, true),
          beside(bound("txtPv_code", "รหัสสำนักงาน", "pv_code", FieldKind::Text, true)),
          beside(unbound("txtP_code", "", FieldKind::Text, true, 4)),
          unbound("txtProvince", "จังหวัด", FieldKind::Text, true, 50),
          beside(unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2)),
      }) +
      inGroup(QStringLiteral("สัญญา"), {
          bound("txtRentno", "สัญญาเลขที่", "rentno"),
          beside(unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date)),
          beside(bound("txtMindex", "", "mindex", FieldKind::Text, true)),
      }) +
      inGroup(QStringLiteral("สัญญา"), contractDetailFields("โครงการหลัก")) +
      inGroup(QStringLiteral("สัญญา"), {
          unbound("txtLmoo", "ทีตั้งที่ดิน หมู่", FieldKind::Text, true, 2),
          beside(unbound("txtLtbone", "ตำบล", FieldKind::Text, true, 20)),
          beside(unbound("txtLamphur", "อำเภอ", FieldKind::Text, true, 25)),
          unbound("txtLtype", "ประเภทที่ดิน", FieldKind::Text, true, 2),
          beside(unbound("txtTitleno", "เลขที่", FieldKind::Text, true, 20)),
      }) +
      borrowerGroup() +
      inGroup(QStringLiteral("ใบเสร็จ"), {
          bound("txtRcp_no", "ใบเสร็จเลขที่", "rcpno", FieldKind::Text, false),
          beside(bound("txtRcp_no1", "", "rcpno1", FieldKind::Text, true)),
          beside(bound("txtRcp_date", "วันที่ใบเสร็จ", "date", FieldKind::Date)),
          bound("txtItem", "ครั้งที่", "item", FieldKind::Integer, true),
          beside(bound("txtLdate", "", "ldate", FieldKind::Date, true)),
          beside(unbound("txtPay_date", "วันที่ชำระ", FieldKind::Date)),
          unbound("txtDue_date", "วันที่คำนวณ", FieldKind::Date),
          beside(unbound("txtDate", "", FieldKind::Date, true)),
          beside(unbound("txtRef_id", "ใบแจ้งหนี้", FieldKind::Text, false, 25)),
          unbound("txtHead", "ใบนำส่ง", FieldKind::Text, false, 15),
          unbound("txtBook", "เล่มที่", FieldKind::Text, true, 5),
          unbound("txtSbook", "เลขที่", FieldKind::Text, true, 7),
          unbound("txtCname", "", FieldKind::Text, true, 70),
      }) +
      inGroup(QStringLiteral("ยอดก่อนชำระเงิน"), balanceFields("ดอกเบี้ยครบชำระ")) +
      inGroup(QStringLiteral("ยอดก่อนชำระเงิน"), {
          beside(amountBox("txtCredit", "เงินต้นคงเหลือ")),
          amountBox("txtUnpaid", ""),
          beside(amountBox("txtDinterest", "")),
          beside(unbound("txtRate_n", "", FieldKind::Amount, true, 6)),
          beside(unbound("txtRate_nc", "", FieldKind::Amount, true, 6)),
      }) +
      inGroup(QStringLiteral("การชำระเงิน"), {
          amountBox("txtPamount", "จำนวนเงินที่ชำระ", "payment", false),
          beside(amountBox("txtCapital", "จำนวนเงินต้นคงเหลือ", "", false)),
          beside(amountBox("txtAmount", "จำนวนเงินต้นที่ชำระ", "pcapital", false)),
          amountBox("txtPay", "เงินต้น", "pay", false),
          beside(amountBox("txtInt", "ดอกเบี้ย", "int", false)),
          beside(amountBox("txtCharge", "ค่าปรับ", "charge", false)),
          amountBox("txtPint_1", "ดอกเบี้ยค้างรับ", "pint_1", false),
          beside(amountBox("txtPint_2", "ดอกเบี้ยครบชำระ", "pint_2", false)),
          beside(amountBox("txtPother", "อื้นๆ", "pother", false)),
          amountBox("txtDcap_rem", "เงินต้นคงเหลือ"),
          beside(amountBox("txtInt_rem", "ดอกเบี้ยคงเหลือ")),
          beside(amountBox("txtPinterest", "")),
      }),
      arrangement);
  ui::setOpensMaximised(this);

  // The split buttons stand beside the amount each splits.
  placeCommands({{"cmdProcess", "ประมวลผล ก่อนชำระเงิน", [this] { processCard(); }},
                 {"Command2", "ประมวลผล ก่อนชำระเงิน", [this] { processHiddenCard(); }, nullptr, false},
                 {"Command1", "พิมพ์ดูการ์ดก่อนชำระเงิน", [this] { printCard(); }, nullptr, false},
                 {"cmdInt", "คำนวณดอกเบี้ย", [this] { computeInterest(); }, nullptr, false},
                 {"Mycommandbuttom9", "คำนวณ", [this] { splitAmount(); }, nullptr, false},
                 {"Mycommandbuttom1", "คำนวณ", [this] { splitOlder(); }, nullptr, false},
                 {"cmdpay", "คำนวณ", [this] { splitAmount(); }, "txtPamount"},
                 {"cmdCapital", "คำนวณ", [this] { splitPrincipal(); }, "txtAmount"},
                 {"cmdAdd", "บันทึกการเพิ่ม", [this] { saveReceipt(); }}});
  replaceCancel([this] { cancelReceipt(); });

  buildLists();
  connectHandlers();
  loadRows(QStringLiteral("1 = 0"));
  addRecord();
  emptyRecord(false);
  officeProjects();
  focus(QStringLiteral("txtRid"));
}

OfficeReceiptScreen::~OfficeReceiptScreen() = default;

void OfficeReceiptScreen::buildLists() {
  m_lists = addSideLists(QList<SideList>{{"lstProj",
                                           {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"),
                                            QStringLiteral("แผนปี")}}} +
                         contractSideLists());
  m_grid = m_lists.takeAt(1);
  connect(m_lists[0], &QTableWidget::cellClicked, this, [this](int r, int) { projectListPicked(r); });
  connect(m_lists[1], &QTableWidget::cellClicked, this, [this](int r, int) { contractListPicked(r); });
  connect(m_lists[2], &QTableWidget::cellClicked, this, [this] { countReceipts(); });
}

void OfficeReceiptScreen::connectHandlers() {
  ui::FocusHooks* on = hooks();
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  declareRecordNumber([this] {
    // The cycle asked about a number in use and No emptied it: the contract goes with it.
    for (const char* name : {"txtProjcode", "txtProjname", "txtPlan", "txtCode", "txtPt_name", "txtType",
                             "txtPl_name", "txtTypeplan", "txtPo_name", "txtFarmer", "txtSex", "txtFirstname",
                             "txtLastname", "txtRentno", "txtRentdate", "txtLoandate", "txtPrinciple", "txtRate",
                             "txtRate_c", "txtEditdate", "edtRemarks", "txtMindex"})
      fields().setValue(QString::fromLatin1(name), QVariant());
    m_contract.reset();
  });
  attachContractSearch(m_grid, OpenContracts, [this](const data::Record& r) { copyContract(r); });

  on->onEnter(c("txtRentno"), [this] {
    m_contractRows = fillContractList(m_lists[1]);
    showLists({QStringLiteral("lstLoan_rec")});
  });

  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  on->onEnter(project, [this, project] {
    // One row per project code found in the contracts, whatever their state.
    m_projects.clear();
    QSet<QString> seen;
    for (const data::Record& r : data::Table(context().db, QStringLiteral("loan_rec")).select({}, {}, QStringLiteral("projcode")))
      if (!seen.contains(r.text(QStringLiteral("projcode")))) {
        seen.insert(r.text(QStringLiteral("projcode")));
        m_projects << QStringList{r.text(QStringLiteral("projcode")), r.text(QStringLiteral("projname")),
                                  r.text(QStringLiteral("jwat")), r.text(QStringLiteral("plan"))};
      }
    offerProjects(project, nullptr, m_projects);
    showProjects(m_projects);
    showLists({QStringLiteral("lstProj")});
  });
  connect(project, &QComboBox::activated, this, [this, project] {
    const int i = project->currentIndex() - 1;
    if (i >= 0 && i < m_projects.size())
      fields().setValue(QStringLiteral("txtProjname"), m_projects[i][1]);
  });
  on->onLeave(project, [this, project] {
    const int i = project->currentIndex() - 1;
    if (i < 0 || i >= m_projects.size())
      return;
    fields().setValue(QStringLiteral("txtProjcode"), m_projects[i][0]);
    fields().setValue(QStringLiteral("txtProjname"), m_projects[i][1]);
  });
  on->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });

  on->onEnter(c("txtRcp_date"), [this] {
    m_lists[0]->setVisible(false);
    m_lists[1]->setVisible(false);
    fields().setValue(QStringLiteral("txtRcp_date"), QDate::currentDate());
  });
  on->onLeave(c("txtRcp_date"), [this] {
    fields().setValue(QStringLiteral("txtPay_date"), fields().value(QStringLiteral("txtRcp_date")));
  });
  on->onEnter(c("txtRcp_no"), [this] {
    fields().setValue(QStringLiteral("txtRcp_no"),
                      officeReceiptNumberOnFocus(context().db, fields().value(QStringLiteral("txtmdate")).toDate()));
  });
  on->onEnter(c("txtCapital"), [this] {
    const Decimal credit = amount("txtCredit");
    fields().setValue(QStringLiteral("txtCapital"),
                      QVariant::fromValue(credit > Decimal() ? credit : amount("txtPrinciple") - m_mpay));
  });
  enableSplitsOnFocus();
}

void OfficeReceiptScreen::officeProjects() {
  showProjects(projectRows(context().db, fields().text(QStringLiteral("txtPv_code"))));
}

void OfficeReceiptScreen::showProjects(const QList<QStringList>& projects) {
  m_shownProjects = projects;
  data::ResultTable shown;
  for (const QStringList& p : projects)
    shown.rows << QVariantList(p.cbegin(), p.cend());
  ui::fillSideList(m_lists[0], shown);
}

void OfficeReceiptScreen::projectListPicked(int row) {
  if (row < 0 || row >= m_shownProjects.size())
    return;
  takeProject(fields(), m_shownProjects[row]);
  focus(QStringLiteral("cboprojcode"));
}

void OfficeReceiptScreen::contractListPicked(int row) {
  if (row < 0 || row >= m_contractRows.size())
    return;
  // The pick names its contract by key, as the search's pick does.
  copyContract(m_contractRows[row]);
  focus(QStringLiteral("txtRentno"));
}

void OfficeReceiptScreen::copyContract(const data::Record& contract) {
  showContract(fields(), context().db, contract);
  // A picked contract keeps its record number: the pick belongs to it.
  keepRecordNumber();
}

void OfficeReceiptScreen::contractNumberLeft() {
  if (fields().text(QStringLiteral("txtRentno")).isEmpty())
    return;
  const QString key = fields().text(QStringLiteral("txtMindex"));
  const auto contract = key.isEmpty() ? std::nullopt
                                      : data::Table(context().db, QStringLiteral("loan_rec"))
                                            .first(QStringLiteral("mindex = ? AND ") + OpenContracts, {key, false});
  if (!contract) {
    context().prompter.stop(ContractNotFound, msg::CheckTitle);
    return;
  }
  m_contract = *contract;
  copyContract(*contract);
  countReceipts();
  showLists({QStringLiteral("lstLoan_rcp")});
  const QDate recordDate = fields().value(QStringLiteral("txtmdate")).toDate();
  fields().setValue(QStringLiteral("txtItem"), qint64(nextItem(context().db, key)));
  const ReceiptNumbers numbers = officeReceiptNumbers(context().db, recordDate, context().session.mref_year);
  fields().setValue(QStringLiteral("txtRcp_no"), numbers.receipt);
  fields().setValue(QStringLiteral("txtRcp_no1"), numbers.running);
  fields().setValue(QStringLiteral("txtBook"), numbers.running.section(QLatin1Char('/'), 0, 0));
  fields().setValue(QStringLiteral("txtSbook"), numbers.running.section(QLatin1Char('/'), 1));
}

void OfficeReceiptScreen::countReceipts() {
  const ContractReceipts found = listContractReceipts(m_lists[2]);
  m_mcount = found.count;
  m_mpay = found.principalPaid;
  m_ldate = found.last;
  fields().setValue(QStringLiteral("txtLdate"), m_ldate);
}

void OfficeReceiptScreen::processCard() {
  runCard([this](const QString& key, const QDate& payDate, const QDate& receiptDate) -> std::optional<Boxes> {
    const auto openings = ui::attachCourtOpenings(context());
    const ledger::CardRunResult result = m_run.run(key, payDate);
    m_card = m_run.card();
    if (!result.ok())
      throw CardRefused{*result.refusal};
    const ledger::CardRow* row = ledger::lastRowOn(m_run.card(), key, receiptDate);
    if (!row)
      return std::nullopt;
    return ledger::receiptIssueBoxes(row);
  });
}

void OfficeReceiptScreen::processHiddenCard() {
  runCard([this](const QString& key, const QDate& payDate, const QDate&) -> std::optional<Boxes> {
    ledger::CardEngine engine(context().db, ledger::receiptIssueCardProfile());
    const ledger::CardRunResult result = engine.run(key, payDate);
    m_card = engine.card();
    if (!result.ok())
      throw CardRefused{*result.refusal};
    const auto read = ledger::receiptIssueReadBack(engine.card(), key, payDate);
    if (!read)
      return std::nullopt;
    return boxesFrom(*read);
  });
}

void OfficeReceiptScreen::runCard(const CardReader& read) {
  m_card.clear();
  showRun(runCardIntoBoxes(fields(), context().prompter, read));
  officeProjects();
}

bool OfficeReceiptScreen::boxesFilled() {
  if (m_shown && m_shown->hasRow)
    return true;
  context().prompter.stop(m_shown ? noCardRowMessage() : noRunMessage(), msg::CheckTitle);
  return false;
}

void OfficeReceiptScreen::showSplit(const PaymentSplit& s, const char* amountBox) {
  // A split from the amount fills in the principal paid; one from the principal, the amount.
  const bool fromAmount = qstrcmp(amountBox, "txtPamount") == 0;
  const QList<QPair<const char*, Decimal>> results{
      {"txtPother", s.excess},  {"txtInt", s.interest},   {"txtPint_1", s.carried},
      {"txtPint_2", s.current}, {"txtCharge", s.penalty}, {"txtPay", s.principal},
      {fromAmount ? "txtAmount" : "txtPamount", fromAmount ? s.principalPaid : s.amount},
      {"txtDcap_rem", s.principalLeft}, {"txtInt_rem", s.interestLeft}};
  for (const auto& r : results)
    fields().setValue(QString::fromLatin1(r.first), QVariant::fromValue(r.second));
}

void OfficeReceiptScreen::splitAmount() {
  if (boxesFilled())
    showSplit(receipts::splitAmount(amount("txtPamount"), balances()), "txtPamount");
}

void OfficeReceiptScreen::splitPrincipal() {
  if (boxesFilled())
    showSplit(splitFromPrincipal(amount("txtAmount"), amount("txtPamount"), balances()), "txtAmount");
}

void OfficeReceiptScreen::splitOlder() {
  if (boxesFilled())
    showSplit(splitOlderAmount(amount("txtPamount"), balances()), "txtPamount");
}

void OfficeReceiptScreen::computeInterest() {
  if (!boxesFilled())
    return;
  const QDate from = fields().value(QStringLiteral("txtDue_date")).toDate();
  const QDate to = fields().value(QStringLiteral("txtPay_date")).toDate();
  // A payment dated before the calculation date accrues nothing.
  const qint64 days = from.isValid() && to.isValid() ? std::max<qint64>(0, from.daysTo(to)) : 0;
  const Decimal interest = ledger::intervalInterest(amount("txtCredit"), days, amount("txtRate_n"));
  const Decimal typed = amount("txtAmount");
  // Principal paid ahead leaves no unpaid instalment to take.
  const Decimal principal = typed > Decimal() ? typed : std::max(amount("txtUnpaid"), Decimal());
  const QList<QPair<const char*, Decimal>> results{{"txtPinterest", interest},
                                                   {"txtAmount", principal},
                                                   {"txtPay", principal},
                                                   {"txtInt", interest + amount("txtDinterest")},
                                                   {"txtPamount", principal + interest + amount("txtDinterest")}};
  for (const auto& r : results)
    fields().setValue(QString::fromLatin1(r.first), QVariant::fromValue(r.second));
}

void OfficeReceiptScreen::printCard() {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  if (key.isEmpty()) {
    context().prompter.stop(NoContractPicked, msg::CheckTitle);
    return;
  }
  QList<ledger::CardRow> rows;
  for (const ledger::CardRow& r : m_card)
    if (r.mindex.trimmed() == key)
      rows << r;
  if (rows.isEmpty()) {
    context().prompter.stop(NoCardToPrint, msg::CheckTitle);
    return;
  }
  if (!context().printer) {
    context().prompter.stop(NoPrinter, msg::CheckTitle);
    return;
  }
  try {
    ui::ReportJob job;
    job.layout = QStringLiteral("rep_detail22");
    job.rows = ledger::statementRows(context().db, rows);
    context().printer->print(job);
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

void OfficeReceiptScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fields().toRecord(r);
  const QString pvCode = context().session.gcode.trimmed();
  const QString mindex = fields().text(QStringLiteral("txtMindex"));
  const QDate date = fields().value(QStringLiteral("txtRcp_date")).toDate();
  const int item = int(fields().value(QStringLiteral("txtItem")).toLongLong());
  const ReceiptKeys keys = receiptKeys(pvCode, fields().text(QStringLiteral("txtRentno")), mindex, date, item,
                                       fields().text(QStringLiteral("txtRcp_no")));
  const Decimal paid = amount("txtAmount");
  const PrincipalParts parts = principalParts(paid, amount("txtUnpaid"), amount("txt_principle"));
  const QList<QPair<const char*, QVariant>> derived{
      {"pv_code", pvCode},
      {"code", fields().text(QStringLiteral("txtCode"))},
      {"prentno", keys.prentno},
      {"mindex1", keys.mindex1},
      {"mindex_1", keys.mindex_1},
      {"mindex_2", keys.mindex_2},
      {"ldate", m_ldate},
      {"pcharge", fields().value(QStringLiteral("txtCharge"))},
      {"pcap_1", QVariant::fromValue(parts.againstUnpaid)},
      {"pcap_2", QVariant::fromValue(parts.beyondUnpaid)},
      {"bcapital", QVariant::fromValue(parts.balanceAfter)},
      {"rate_s", fields().value(QStringLiteral("txtRate"))},
      {"rate", fields().value(QStringLiteral("txtRate"))},
      {"rate_n", fields().value(QStringLiteral("txtRate_n"))},
      {"rate_c", fields().value(QStringLiteral("txtRate_c"))},
      {"rate_nc", fields().value(QStringLiteral("txtRate_nc"))},
      {"s_flag", qint64(0)},
      {"stu", qint64(0)},
      {"s_print", qint64(0)}};
  for (const auto& d : derived)
    r.setValue(QString::fromLatin1(d.first), d.second);
  table().setRecord(row, r);
}

void OfficeReceiptScreen::writeDirect() {
  stampContract(context().db, m_contract->rowno(), context().session.pcUserID, fields().text(QStringLiteral("txtCname")),
                ContractNotFound);
}

void OfficeReceiptScreen::afterSave() {
  m_saved = true;
  emptyRecord(false);
}

void OfficeReceiptScreen::saveReceipt() {
  if (state() != ui::RecordState::Adding)
    return;
  m_saved = false;
  saveNew();
  if (!m_saved)
    return;
  // The cycle has readied the next receipt; the screen may close again.
  setEntering(false);
  focus(QStringLiteral("txtRid"));
}

void OfficeReceiptScreen::cancelReceipt() {
  cancelRecord();
  addRecord();
  emptyRecord(true);
  fields().setValue(QStringLiteral("txtDcap_rem"), QVariant());
  fields().setValue(QStringLiteral("txtInt_rem"), QVariant());
  button(QStringLiteral("cmdpay"))->setEnabled(false);
  button(QStringLiteral("cmdCapital"))->setEnabled(false);
  focus(QStringLiteral("txtRid"));
}

void OfficeReceiptScreen::emptyRecord(bool keepSearch) {
  // The remaining-balance boxes and the typed search name outlive a save.
  QHash<QString, QVariant> kept;
  for (const char* name : {"txtDcap_rem", "txtInt_rem", "EdtName", "txtHead", "txtRef_id", "txtRid"})
    kept.insert(QString::fromLatin1(name), fields().value(QString::fromLatin1(name)));
  if (keepSearch)
    kept.insert(QStringLiteral("edtRentno"), fields().value(QStringLiteral("edtRentno")));
  fields().clear();
  for (auto it = kept.cbegin(); it != kept.cend(); ++it)
    fields().setValue(it.key(), it.value());
  const common::Session& s = context().session;
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode);
  fields().setValue(QStringLiteral("txtP_code"), s.pcode);
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
  fields().setValue(QStringLiteral("txtPay_date"), QDate::currentDate());
  fields().setValue(QStringLiteral("txtItem"), qint64(0));
  ui::setFieldReadOnly(control(QStringLiteral("txtRid")), false);
  m_contract.reset();
  m_shown.reset();
  m_mpay = Decimal();
  m_mcount = 0;
  m_ldate = QDate();
  showLists({});
  setEntering(false);
}

void OfficeReceiptScreen::showLists(const QStringList& names) {
  for (QTableWidget* list : m_lists)
    list->setVisible(names.contains(list->objectName()));
}

} // namespace receipts
