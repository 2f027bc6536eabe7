/*
 * Issues one receipt per save against a loan contract. A contract is found by search, list or
 * number, a card run fills the balance boxes, the typed amount is split over them, and the save
 * goes through the base class's cycle. The contract key in txtMindex ties the steps together,
 * since the number lookup and the print both read it. A split needs a run that found a card row
 * first, which boxesFilled() checks through m_shown. The rows of the latest run stay in m_card, so
 * a print needs no second run. After a save, afterSave() and emptyRecord() decide which box values
 * carry over to the next receipt.
 */
#include "receipts/screens/office_receipt_screen.h"

#include "common/messages.h"
#include "common/screen_title.h"
#include "ui/fields/date_guard.h"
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

const QString NoContractPicked = QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาเลือกสัญญาก่อนพิมพ์การ์ดลูกหนี้");
const QString NoCardToPrint = QStringLiteral("ยังไม่ได้ประมวลผลก่อนชำระเงินของสัญญานี้ ไม่มีการ์ดลูกหนี้ให้พิมพ์");
const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");

// The contracts the screen offers: not closed, or still owing penalty or interest.
const QString OpenContracts = QStringLiteral("(finish_flag IS NULL OR finish_flag = ? OR dcharge > 0 OR dinterest > 0)");

} // namespace

// The order of the calls matters. The fields are declared before the buttons that stand beside
// them and before the hooks that look them up by name, the lists are built before
// connectHandlers() attaches searches to them, and officeProjects() runs after both because it
// reads txtPv_code and fills the project list.
OfficeReceiptScreen::OfficeReceiptScreen(ui::ScreenContext& context, QWidget* parent)
    : ReceiptEntryScreen(context, parent), m_run(context.db, ledger::courtOpeningsIn(context.db)) {
  setObjectName(QStringLiteral("f_loan_rcp_ad"));
  // Comes before the title, which reads tprovince from the session handed over here.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  setWindowTitle(common::screenTitle(QStringLiteral("การออกใบเสร็จรับเงิน"),
                                     QStringLiteral("จังหวัด") + context.session.tprovince.trimmed(),
                                     QDate::currentDate()));

  using ui::beside;
  using ui::inGroup;
  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  // Hidden boxes still carry values: computeInterest() reads txtUnpaid, txtDinterest and
  // txtRate_n, and numberReceipt() writes txtBook and txtSbook. They have to stay declared even
  // though the user does not see them.
  arrangement.hidden = {QStringLiteral("txtCname"), QStringLiteral("txtDate"),    QStringLiteral("txtUnpaid"),
                        QStringLiteral("txtDinterest"), QStringLiteral("txtRate_n"), QStringLiteral("txtRate_nc"),
                        QStringLiteral("txtBook"),  QStringLiteral("txtSbook"), QStringLiteral("txtPinterest")};
  // An amount box that names a column, such as txtPamount with payment or txtAmount with pcapital,
  // belongs to the receipt row. What the row needs from other boxes or from a calculation is added
  // by receiptRowValues(), so a new unbound box is not stored until it is added there.
  declareFields(
      contractSearchGroup() +
      inGroup(QStringLiteral("การบันทึก"), recordNumberFields() +
                                            QList<FieldSpec>{ui::filledOnEntering(unbound("cboprojcode", "เลือกโครงการ", FieldKind::Combo))} +
                                            projectFields()) +
      inGroup(QStringLiteral("สัญญา"), contractNumberFields(false)) +
      inGroup(QStringLiteral("สัญญา"), contractDetailFields("โครงการหลัก")) +
      inGroup(QStringLiteral("สัญญา"), {
          unbound("txtLmoo", "ทีตั้งที่ดิน หมู่", FieldKind::Text, true, 2),
          beside(unbound("txtLtbone", "ตำบล", FieldKind::Text, true, 20)),
          beside(unbound("txtLamphur", "อำเภอ", FieldKind::Text, true, 25)),
          unbound("txtLtype", "ประเภทที่ดิน", FieldKind::Text, true, 2),
          beside(unbound("txtTitleno", "เลขที่", FieldKind::Text, true, 20)),
      }) +
      borrowerGroup() +
      inGroup(QStringLiteral("ใบเสร็จ"), receiptNumberFields() + QList<FieldSpec>{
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
      inGroup(QStringLiteral("การชำระเงิน"), QList<FieldSpec>{
          amountBox("txtPamount", "จำนวนเงินที่ชำระ", "payment", false),
          beside(amountBox("txtCapital", "จำนวนเงินต้นคงเหลือ", "", false)),
          beside(amountBox("txtAmount", "จำนวนเงินต้นที่ชำระ", "pcapital", false)),
      } + paymentPartFields("ดอกเบี้ยครบชำระ") + QList<FieldSpec>{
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
  openEmpty();
  officeProjects();
  focus(QStringLiteral("txtRid"));
}

OfficeReceiptScreen::~OfficeReceiptScreen() = default;

void OfficeReceiptScreen::buildLists() {
  m_lists = addSideLists(QList<SideList>{{"lstProj",
                                           {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"),
                                            QStringLiteral("แผนปี")}}} +
                         contractSideLists());
  // The search grid comes second in the lists just made. Taking it out closes the gap, so from
  // here on index 0 is the project list, 1 the contract list and 2 the receipt list. It also keeps
  // the grid out of reach of showLists(), which hides whatever in m_lists is not named.
  m_grid = m_lists.takeAt(1);
  connect(m_lists[0], &QTableWidget::cellClicked, this, [this](int r, int) { projectListPicked(r); });
  connect(m_lists[1], &QTableWidget::cellClicked, this, [this](int r, int) { contractListPicked(r); });
  // The clicked row does not matter here; a click anywhere in the receipt list reads the
  // contract's receipts again.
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
    // Emptying the boxes alone would leave the old contract's record held by the screen, out of
    // step with what is shown.
    m_contract.reset();
  });
  // The search gets the same condition as the lookup in contractNumberLeft(), so both agree on
  // which contracts may be receipted.
  attachContractSearch(m_grid, OpenContracts, [this](const data::Record& r) { copyContract(r); });

  attachContractList(m_lists[1], m_contractRows, [this] { showLists({QStringLiteral("lstLoan_rec")}); });

  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  on->onEnter(project, [this, project] {
    // One row per project code found in the contracts, whatever their state.
    m_projects = contractProjects(context().db);
    ui::offerProjects(project, nullptr, m_projects);
    showProjects(m_projects);
    showLists({QStringLiteral("lstProj")});
  });
  connect(project, &QComboBox::activated, this, [this, project] {
    // The combo's index runs one ahead of m_projects: index 1 is m_projects[0]. Index 0 gives -1
    // and no choice gives -2, and both fall out at the range test.
    const int i = project->currentIndex() - 1;
    if (i >= 0 && i < m_projects.size())
      fields().setValue(QStringLiteral("txtProjname"), m_projects[i][1]);
  });
  // Choosing a row fills in the project name only; leaving the combo writes the code as well. With
  // no project chosen, both boxes keep what they hold.
  on->onLeave(project, [this, project] {
    const int i = project->currentIndex() - 1;
    if (i < 0 || i >= m_projects.size())
      return;
    fields().setValue(QStringLiteral("txtProjcode"), m_projects[i][0]);
    fields().setValue(QStringLiteral("txtProjname"), m_projects[i][1]);
  });
  on->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });

  // Each entry puts in today's date over whatever the box held, so another date is typed after
  // entering the box.
  on->onEnter(c("txtRcp_date"), [this] {
    m_lists[0]->setVisible(false);
    m_lists[1]->setVisible(false);
    fields().setValue(QStringLiteral("txtRcp_date"), QDate::currentDate());
  });
  // The payment date follows the receipt date whenever that box is left. A payment date that
  // differs has to be entered afterwards, and before the card run, which calculates up to it.
  on->onLeave(c("txtRcp_date"), [this] {
    fields().setValue(QStringLiteral("txtPay_date"), fields().value(QStringLiteral("txtRcp_date")));
  });
  // The proposed number depends on the record date, so without an accepted date the box stays as
  // it is.
  on->onEnter(c("txtRcp_no"), [this] {
    // The default book is the record date's year.
    if (!ui::dateForNumber(fields().control(QStringLiteral("txtmdate")), context().prompter))
      return;
    fields().setValue(QStringLiteral("txtRcp_no"),
                      officeReceiptNumberOnFocus(context().db, fields().value(QStringLiteral("txtmdate")).toDate()));
  });
  on->onEnter(c("txtCapital"), [this] { showPrincipalLeft(); });
  enableSplitsOnFocus();
}

// Shows the projects that belong to the province code in txtPv_code. It runs again after each card
// run, which puts this set back in place of the combo's projects.
void OfficeReceiptScreen::officeProjects() {
  showProjects(projectRows(context().db, fields().text(QStringLiteral("txtPv_code"))));
}

// The rows are kept next to the list that shows them, because projectListPicked() uses the clicked
// row as an index into m_shownProjects. m_projects is a separate set, as the combo may offer other
// projects than the list shows at that moment.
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
  // Putting the cursor here means that leaving the box runs contractNumberLeft(), which holds the
  // contract, counts its receipts and sets the next item number. The pick itself only fills the
  // boxes.
  focus(QStringLiteral("txtRentno"));
}

// Shared by the search, the list and the number lookup. It shows the contract but does not set
// m_contract; contractNumberLeft() does that itself.
void OfficeReceiptScreen::copyContract(const data::Record& contract) {
  showContract(fields(), context().db, contract);
  // A picked contract keeps its record number: the pick belongs to it.
  keepRecordNumber();
}

// Finds the contract by the key in txtMindex; the number box only has to be non-empty. A number
// typed without a pick therefore has no key and ends in the not-found message. On success the
// contract is held, its receipts are listed and the item number follows from the receipts already
// stored under that key.
void OfficeReceiptScreen::contractNumberLeft() {
  if (fields().text(QStringLiteral("txtRentno")).isEmpty())
    return;
  const QString key = fields().text(QStringLiteral("txtMindex"));
  // The values fill the placeholders in order: the key first, then false for the finish_flag test
  // inside OpenContracts.
  const auto contract = key.isEmpty() ? std::nullopt
                                      : data::Table(context().db, QStringLiteral("loan_rec"))
                                            .first(QStringLiteral("mindex = ? AND ") + OpenContracts, {key, false});
  if (!contract) {
    context().prompter.stop(contractNotFoundMessage(), msg::CheckTitle);
    return;
  }
  m_contract = *contract;
  copyContract(*contract);
  countReceipts();
  showLists({QStringLiteral("lstLoan_rcp")});
  fields().setValue(QStringLiteral("txtItem"), qint64(nextItem(context().db, key)));
  numberOnceDated();
}

void OfficeReceiptScreen::numberReceipt(const QDate& recordDate) {
  // The running number is cut at its first slash: 12/0000345 gives book 12 and serial 0000345.
  // Without a slash the whole number becomes the book and the serial stays empty.
  const ReceiptNumbers numbers = officeReceiptNumbers(context().db, recordDate, context().session.mref_year);
  fields().setValue(QStringLiteral("txtRcp_no"), numbers.receipt);
  fields().setValue(QStringLiteral("txtRcp_no1"), numbers.running);
  fields().setValue(QStringLiteral("txtBook"), numbers.running.section(QLatin1Char('/'), 0, 0));
  fields().setValue(QStringLiteral("txtSbook"), numbers.running.section(QLatin1Char('/'), 1));
}

// Keeps the contract's last receipt date in m_ldate as well as in the box. The member is what
// receiptRowValues() writes as ldate, so this has to run for the contract before the save.
void OfficeReceiptScreen::countReceipts() {
  m_ldate = listContractReceipts(m_lists[2]).last;
  fields().setValue(QStringLiteral("txtLdate"), m_ldate);
}

// Runs the card up to the payment date, then takes the balances from the contract's last row for
// the receipt date. A refused run leaves by an exception that carries its reason, while a run
// without a fitting row returns nothing, so the caller can tell the two apart.
void OfficeReceiptScreen::processCard() {
  runCard([this](const QString& key, const QDate& payDate, const QDate& receiptDate) -> std::optional<Boxes> {
    // Named so that the result lives until the end of the lambda. Without a name it would be
    // destroyed at once, before the run starts.
    const auto openings = ui::attachCourtOpenings(context());
    const ledger::CardRunResult result = m_run.run(key, payDate);
    // Taken before the refusal is looked at, so m_card mirrors this run and no earlier one.
    m_card = m_run.card();
    if (!result.ok())
      throw CardRefused{*result.refusal};
    const ledger::CardRow* row = ledger::lastRowOn(m_run.card(), key, receiptDate);
    if (!row)
      return std::nullopt;
    return ledger::receiptIssueBoxes(row);
  });
}

// Takes the same steps as processCard() with an engine made for this one run and another card
// profile. The row is read back for the payment date and the receipt date goes unused, which is
// why only txtPay_date is passed in place of the default dates.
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
  }, {QStringLiteral("txtPay_date")});
}

// Clears the held card first, so a run that stops before `read` is called leaves no rows of an
// earlier run to print. The outcome goes to showRun(), and boxesFilled() asks about it later.
void OfficeReceiptScreen::runCard(const CardReader& read, const QStringList& dates) {
  m_card.clear();
  showRun(runCardIntoBoxes(fields(), context().prompter, read, {}, dates));
  officeProjects();
}

// Tells two cases apart: no run yet, when m_shown is empty, and a run that found no card row, when
// hasRow is false. Each has its own message, and in both the caller must leave the boxes alone.
bool OfficeReceiptScreen::boxesFilled() {
  if (m_shown && m_shown->hasRow)
    return true;
  context().prompter.stop(m_shown ? noCardRowMessage() : noRunMessage(), msg::CheckTitle);
  return false;
}

// `amountBox` names the box the split started from. That box is not written, so the typed figure
// stays, and the opposite one receives the calculated value.
void OfficeReceiptScreen::showSplit(const PaymentSplit& s, const char* amountBox) {
  // A split from the amount fills in the principal paid; one from the principal, the amount.
  const bool fromAmount = qstrcmp(amountBox, "txtPamount") == 0;
  ui::setAmounts(fields(), {{"txtPother", s.excess},  {"txtInt", s.interest},   {"txtPint_1", s.carried},
                           {"txtPint_2", s.current}, {"txtCharge", s.penalty}, {"txtPay", s.principal},
                           {fromAmount ? "txtAmount" : "txtPamount", fromAmount ? s.principalPaid : s.amount},
                           {"txtDcap_rem", s.principalLeft}, {"txtInt_rem", s.interestLeft}});
}

// The receipts:: prefix is needed: inside the class the bare name finds this method, which takes
// no arguments, and not the free function that does the split.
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

// Works out what falls due up to the payment date and fills the payment boxes from it. With no
// principal typed, 500 unpaid, 30 new interest and 20 in txtDinterest, the principal becomes 500,
// txtInt 50 and txtPamount 550.
void OfficeReceiptScreen::computeInterest() {
  if (!boxesFilled())
    return;
  // From 1 March to 31 March counts 30 days; if either date is missing the count is 0.
  const QDate from = fields().value(QStringLiteral("txtDue_date")).toDate();
  const QDate to = fields().value(QStringLiteral("txtPay_date")).toDate();
  // A payment dated before the calculation date accrues nothing.
  const qint64 days = from.isValid() && to.isValid() ? std::max<qint64>(0, from.daysTo(to)) : 0;
  const Decimal interest = ledger::intervalInterest(amount("txtCredit"), days, amount("txtRate_n"));
  // A principal typed above zero wins over the unpaid instalment. With nothing typed, an unpaid
  // amount of -200 is raised to 0, so the payment cannot come out lower than the interest.
  const Decimal typed = amount("txtAmount");
  // Principal paid ahead leaves no unpaid instalment to take.
  const Decimal principal = typed > Decimal() ? typed : std::max(amount("txtUnpaid"), Decimal());
  ui::setAmounts(fields(), {{"txtPinterest", interest},
                           {"txtAmount", principal},
                           {"txtPay", principal},
                           {"txtInt", interest + amount("txtDinterest")},
                           {"txtPamount", principal + interest + amount("txtDinterest")}});
}

void OfficeReceiptScreen::printCard() {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  if (key.isEmpty()) {
    context().prompter.stop(NoContractPicked, msg::CheckTitle);
    return;
  }
  QList<ledger::CardRow> rows;
  // m_card belongs to the last run, which may have been for another contract. Filtering by the key
  // now shown keeps those rows off the print, and the card's key is trimmed because the box's text
  // is compared without padding.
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
  printStatement({}, rows);
}

// Supplies the columns of the receipt row that are calculated or come from unbound boxes. The
// principal paid is divided into the part against the unpaid instalment and the part beyond it, so
// the balance boxes must still hold the run made for this receipt when the save asks for these
// values.
QList<QPair<const char*, QVariant>> OfficeReceiptScreen::receiptRowValues(const ReceiptKeys& keys) const {
  auto& f = const_cast<OfficeReceiptScreen*>(this)->fields();
  const PrincipalParts parts = principalParts(amount("txtAmount"), amount("txtUnpaid"), amount("txt_principle"));
  return {{"code", f.text(QStringLiteral("txtCode"))},
          {"mindex_1", keys.mindex_1},
          {"ldate", m_ldate},
          {"pcharge", f.value(QStringLiteral("txtCharge"))},
          {"pcap_1", QVariant::fromValue(parts.againstUnpaid)},
          {"pcap_2", QVariant::fromValue(parts.beyondUnpaid)},
          {"bcapital", QVariant::fromValue(parts.balanceAfter)},
          {"s_print", qint64(0)}};
}

// The snapshot is taken after emptyRecord(false), so it holds the boxes as they should look for
// the next receipt. txtRid is left out, because saveReceipt() writes the snapshot back once the
// next receipt is readied and would otherwise put the saved number over the new one.
void OfficeReceiptScreen::afterSave() {
  ReceiptEntryScreen::afterSave();
  emptyRecord(false);
  m_shownAfterSave.clear();
  for (const FieldSpec& f : fields().specs())
    if (f.control != QLatin1String("txtRid"))
      m_shownAfterSave << qMakePair(f.control, fields().value(f.control));
}

// Works only while a receipt is being added. When saveReceiptNew() reports no success, it returns
// before any box is changed here, so what was typed can be corrected and saved again.
void OfficeReceiptScreen::saveReceipt() {
  if (state() != ui::RecordState::Adding || !saveReceiptNew())
    return;
  // The cycle readies the next receipt with empty boxes: the office code,
  // the province number, the user's name and the remaining balances come
  // back as the save left them.
  const QList<QPair<QString, QVariant>> shown = m_shownAfterSave;
  for (const auto& [control, value] : shown)
    fields().setValue(control, value);
  // The cycle has readied the next receipt; the screen may close again.
  setEntering(false);
  focus(QStringLiteral("txtRid"));
}

void OfficeReceiptScreen::emptyRecord(bool cancelled) {
  // The remaining-balance boxes and the typed search name outlive a save;
  // a cancel keeps the typed contract number too, and empties the remaining balances.
  QStringList kept{QStringLiteral("EdtName"), QStringLiteral("txtHead"), QStringLiteral("txtRef_id"),
                   QStringLiteral("txtRid")};
  kept << (cancelled ? QStringList{QStringLiteral("edtRentno")}
                     : QStringList{QStringLiteral("txtDcap_rem"), QStringLiteral("txtInt_rem")});
  emptyReceipt(kept);
  fields().setValue(QStringLiteral("txtPay_date"), QDate::currentDate());
  // Dropped with the contract, so the next receipt does not take over its last receipt date.
  m_ldate = QDate();
  showLists({});
  setEntering(false);
}

// Shows the named lists and hides the rest of m_lists; an empty set of names hides them all.
void OfficeReceiptScreen::showLists(const QStringList& names) {
  for (QTableWidget* list : m_lists)
    list->setVisible(names.contains(list->objectName()));
}

} // namespace receipts
