/*
 * Enters a receipt for a contract, found through an invoice line, a search, a list pick or a typed
 * contract number. Each of these lookups ends in takeContract, which keeps the contract in
 * m_contract, shows it, counts its receipts and gives the new one its number. The user then runs
 * the card for the balances before payment, splits the payment into its parts and saves. m_run
 * keeps the card of the last run, so printCard prints what processCard left there. After a save
 * the stored receipt stays on show while the base cycle is ready for the next one.
 */
#include "receipts/screens/invoice_receipt_screen.h"

#include "common/messages.h"
#include "common/screen_title.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ledger/card_run.h"
#include "ledger/receipt_profiles.h"
#include "ledger/statement_queries.h"
#include "receipts/receipt_numbers.h"
#include "receipts/receipt_row.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/date_guard.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "ui/report_printer.h"
#include "ui/screen_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace receipts {

using common::Decimal;
using ui::bound;
using ui::unbound;
using ui::FieldKind;
using ui::FieldSpec;
namespace msg = common::messages;

namespace {

// The receipts the receipts grid shows: the last ones.
constexpr int ReceiptsShown = 200;

// Every lookup of the screen offers the contracts not closed, and no others.
const QString OpenContracts = QStringLiteral("(finish_flag IS NULL OR finish_flag = ?)");

// The contract's fields the lookups show, by control.
const QList<QPair<const char*, const char*>>& contractControls() {
  // Built on the first call and handed out by reference after that. A control added here is also
  // emptied when the user gives up a record number already in use, as the record number handler
  // walks this list.
  static const QList<QPair<const char*, const char*>> copied{
      {"txtProjcode", "projcode"},   {"txtProjname", "projname"}, {"txtRentno", "rentno"},
      {"txtRentdate", "rentdate"},   {"txtPlan", "plan"},         {"txtSex", "sex"},
      {"txtFirstname", "firstname"}, {"txtLastname", "lastname"}, {"txtLoandate", "loandate"},
      {"txtPrinciple", "principle"}, {"txtRate", "rate"},         {"txtRate_c", "rate_c"},
      {"txtEditdate", "editdate"},   {"edtRemarks", "remarks"},   {"txtMindex", "mindex"},
      {"txtFarmer", "farmer"}};
  return copied;
}

} // namespace

InvoiceReceiptScreen::InvoiceReceiptScreen(ui::ScreenContext& context, QWidget* parent)
    : ReceiptEntryScreen(context, parent), m_run(context.db, ledger::invoiceReceiptCardProfile()) {
  // The window title further down takes the province from the session, so the office values are
  // loaded first.
  setObjectName(QStringLiteral("f_loan_rcp_ad01"));
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  setWindowTitle(common::screenTitle(QStringLiteral("การออกใบเสร็จรับเงิน  จากใบแจ้งหนี้"),
                                     QStringLiteral("จังหวัด") + context.session.tprovince.trimmed(),
                                     QDate::currentDate()));

  using ui::beside;
  using ui::inGroup;
  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  // Hidden boxes still hold values the code works with: numberReceipt writes the running number to
  // txtRcp_no1, and takeContract reads that box to tell whether the receipt has been numbered.
  arrangement.hidden = {QStringLiteral("txtCname"), QStringLiteral("txtRcp_no1"), QStringLiteral("txtRate_n"),
                        QStringLiteral("txtRate_nc")};
  declareFields(
      contractSearchGroup() +
      inGroup(QStringLiteral("การบันทึก"), recordNumberFields() +
                                            QList<FieldSpec>{bound("txtRef_id", "ใบแจ้งหนี้", "ref_id"),
                                                             beside(bound("txtPindex", "", "pindex"))} +
                                            projectFields()) +
      inGroup(QStringLiteral("สัญญา"), contractNumberFields(true)) +
      inGroup(QStringLiteral("สัญญา"), contractDetailFields("งาน")) +
      borrowerGroup() +
      inGroup(QStringLiteral("ใบเสร็จ"), receiptNumberFields() + QList<FieldSpec>{
          unbound("txtDate", "ถึงวันที่คงค้าง", FieldKind::Date),
          beside(unbound("txtDue_date", "วันที่คำนวณ", FieldKind::Date)),
          unbound("txtCname", "ชื่อ-ผู้ออกใบเสร็จ", FieldKind::Text, true, 70),
      }) +
      inGroup(QStringLiteral("ยอดก่อนชำระเงิน"), balanceFields("ดอกเบี้ยรับ")) +
      inGroup(QStringLiteral("ยอดก่อนชำระเงิน"), {
          amountBox("txtCredit", "เงินต้นคงเหลือ"),
          beside(amountBox("txtUnpaid", "เงินต้นคงค้าง")),
          beside(amountBox("txtDinterest", "ดอแเบี้ยคงค้าง")),
          amountBox("txtPinterest", "ดอกเบี้ย"),
          beside(unbound("txtRate_n", "", FieldKind::Amount, true, 6)),
          beside(unbound("txtRate_nc", "", FieldKind::Amount, true, 6)),
      }) +
      inGroup(QStringLiteral("การชำระเงิน"), QList<FieldSpec>{
          amountBox("txtCapital", "จำนวนเงินต้นคงเหลือ", "", false),
          beside(amountBox("txtAmount", "จำนวนเงินต้นที่ชำระ", "pcapital", false)),
          beside(amountBox("txtPamount", "จำนวนเงินที่ชำระ", "", false)),
      } + paymentPartFields("ดอกเบี้ยรับ")),
      arrangement);
  ui::setOpensMaximised(this);

  placeCommands({{"cmdProcess", "ประมวลผล ก่อนชำระเงิน", [this] { processCard(); }},
                 {"Command1", "การ์ดก่อนชำระเงิน", [this] { printCard(); }},
                 {"cmdpay", "คำนวณเงินที่จ่าย", [this] { splitAmount(); }, "txtPamount"},
                 {"cmdCapital", "คำนวณเงินชำระ", [this] { splitPrincipal(); }, "txtAmount"},
                 {"cmdInt", "คำนวณดอกเบี้ย", nullptr, "txtPinterest", false},
                 {"cmdAdd", "บันทึกการเพิ่ม", [this] { saveReceipt(); }}});
  replaceCancel([this] { cancelReceipt(); });
  // The order counts: connectHandlers hands out m_search and m_lists[1], and fillReceiptsGrid
  // fills m_receipts, all of which buildLists creates. The focus is set last, when the hooks are
  // in place and the boxes are emptied.
  buildLists();
  connectHandlers();
  openEmpty();
  fillReceiptsGrid();
  focus(QStringLiteral("txtRid"));
}

InvoiceReceiptScreen::~InvoiceReceiptScreen() = default;

void InvoiceReceiptScreen::buildLists() {
  m_lists = addSideLists(QList<SideList>{{"lstLoan_adv",
                                           {QStringLiteral("ลำดับที่"), QStringLiteral("สัญญาเลขที่"),
                                            QStringLiteral("ใบแจ้งหนี้"), QStringLiteral("วันที่"),
                                            QStringLiteral("เงินต้นค้าง"), QStringLiteral("เงินต้นคงเหลือ")}}} +
                         contractSideLists());
  // The search grid comes right after the invoice list and is taken out, so the later lists move
  // up by one: 0 is the invoice lines, 1 the contracts and 2 the contract's receipts. The other
  // methods use these positions, so a list added or moved here shifts them too.
  m_search = m_lists.takeAt(1);
  connect(m_lists[0], &QTableWidget::cellClicked, this, [this](int r, int) { invoiceListPicked(r); });
  connect(m_lists[1], &QTableWidget::cellClicked, this, [this](int r, int) { contractListPicked(r); });

  // The receipts grid only displays: every digit-led receipt, the one just saved included.
  m_receipts = ui::makeSideList(QStringLiteral("Grid1"),
                                receiptListCaptions(QStringLiteral("ครั้งที่"), QStringLiteral("ลำดับที่")), this);
  // This grid is kept in m_receipts and not in m_lists, so showLists and emptyRecord leave it
  // visible.
  fieldLayout()->addWidget(m_receipts);
  m_receipts->setVisible(true);
  m_receipts->setEnabled(false);
}

void InvoiceReceiptScreen::connectHandlers() {
  ui::FocusHooks* on = hooks();
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  declareRecordNumber([this] {
    // The cycle asked about a number in use and No emptied it: the contract and its dates go with it.
    for (const auto& c : contractControls())
      fields().setValue(QString::fromLatin1(c.first), QVariant());
    for (const char* name : {"txtCode", "txtPt_name", "txtType", "txtPl_name", "txtTypeplan", "txtPo_name",
                             "txtLdate", "txtPay_date"})
      fields().setValue(QString::fromLatin1(name), QVariant());
    fields().setValue(QStringLiteral("txtItem"), qint64(0));
    // With no contract kept, finding the same one again counts as a new find in takeContract,
    // which then numbers the receipt afresh.
    m_contract.reset();
  });

  // Entering either invoice box refills the list from what txtRef_id holds at that moment, so the
  // lines offered match the typed number.
  for (const char* name : {"txtRef_id", "txtPindex"})
    on->onEnter(c(name), [this] {
      fillInvoiceList();
      showLists({QStringLiteral("lstLoan_adv")});
    });
  on->onLeave(c("txtRef_id"), [this] { fillInvoiceList(); });
  // The contract is taken when txtPindex is left, not when a line is clicked; a typed key and a
  // picked line so go the same way.
  on->onLeave(c("txtPindex"), [this] { invoiceKeyLeft(); });

  attachContractSearch(m_search, OpenContracts, [this](const data::Record& r) { takeContract(r); });

  attachContractList(m_lists[1], m_contractRows, [this] { showLists({QStringLiteral("lstLoan_rec")}); });
  on->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });

  // Entering the box sets the receipt date to today each time, even over another date, while the
  // pay date is filled only when it holds no valid date.
  on->onEnter(c("txtRcp_date"), [this] {
    m_lists[0]->setVisible(false);
    m_lists[1]->setVisible(false);
    fields().setValue(QStringLiteral("txtRcp_date"), QDate::currentDate());
    // A pay date already typed survives a return to the receipt date.
    if (!fields().value(QStringLiteral("txtPay_date")).toDate().isValid())
      fields().setValue(QStringLiteral("txtPay_date"), QDate::currentDate());
  });
  on->onEnter(c("txtRcp_no"), [this] {
    // The default book is the record date's year.
    if (!ui::dateForNumber(fields().control(QStringLiteral("txtmdate")), context().prompter))
      return;
    // Only the shown number is set here; the running number in txtRcp_no1 comes from
    // numberReceipt.
    fields().setValue(QStringLiteral("txtRcp_no"),
                      invoiceReceiptNumberOnFocus(context().db, fields().value(QStringLiteral("txtmdate")).toDate()));
  });
  on->onEnter(c("txtCapital"), [this] {
    countReceipts();
    showPrincipalLeft();
  });
  enableSplitsOnFocus();
}

// Lists the invoice lines whose ref_id begins with the typed text: "12" finds "12" and "1205" but
// not "312". Comparing with substr keeps a typed % or _ an ordinary character, which LIKE would
// not. An empty box has a prefix of length 0 and so matches each line that has a ref_id.
void InvoiceReceiptScreen::fillInvoiceList() {
  const QString number = fields().text(QStringLiteral("txtRef_id"));
  m_invoiceRows = data::Table(context().db, QStringLiteral("loan_adv"))
                      .select(QStringLiteral("substr(ref_id, 1, length(?)) = ?"), {number, number},
                              QStringLiteral("pindex"));
  data::ResultTable shown;
  // The shown rows follow m_invoiceRows one for one, because invoiceListPicked uses the clicked
  // row as an index into it. Sorting or filtering only one of the two would pick the wrong line.
  for (const data::Record& r : m_invoiceRows)
    shown.rows << QVariantList{r.value(QStringLiteral("pindex")), r.value(QStringLiteral("rentno")),
                               r.value(QStringLiteral("ref_id")), r.value(QStringLiteral("mdate")),
                               r.value(QStringLiteral("unpaid")).value<Decimal>().toString(),
                               r.value(QStringLiteral("dcapital")).value<Decimal>().toString()};
  ui::fillSideList(m_lists[0], shown);
}

void InvoiceReceiptScreen::invoiceListPicked(int row) {
  if (row < 0 || row >= m_invoiceRows.size())
    return;
  // Both values are read before the focus moves, since entering txtPindex refills m_invoiceRows.
  // By then txtRef_id holds the picked invoice, so the list narrows to it.
  fields().setValue(QStringLiteral("txtPindex"), m_invoiceRows[row].value(QStringLiteral("pindex")));
  fields().setValue(QStringLiteral("txtRef_id"), m_invoiceRows[row].value(QStringLiteral("ref_id")));
  focus(QStringLiteral("txtPindex"));
}

void InvoiceReceiptScreen::invoiceKeyLeft() {
  const auto line = data::Table(context().db, QStringLiteral("loan_adv"))
                        .first(QStringLiteral("pindex = ?"), {fields().text(QStringLiteral("txtPindex"))});
  // A key that matches no line is passed over without a message, so the box can be left empty or
  // half typed. Only a line whose contract is not found among the open ones brings up the stop
  // below.
  if (!line)
    return;
  // The line names its contract by key: a contract number alone may stand in several projects.
  const auto contract = data::Table(context().db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ? AND ") + OpenContracts,
                                   {line->text(QStringLiteral("mindex")), false});
  if (!contract) {
    context().prompter.stop(contractNotFoundMessage(), msg::CheckTitle);
    return;
  }
  takeContract(*contract);
}

void InvoiceReceiptScreen::contractListPicked(int row) {
  if (row < 0 || row >= m_contractRows.size())
    return;
  // The contract is taken at once. When txtRentno is left later, contractNumberLeft finds the same
  // number in m_contract and looks it up by its key, so the pick holds.
  takeContract(m_contractRows[row]);
  focus(QStringLiteral("txtRentno"));
}

void InvoiceReceiptScreen::takeContract(const data::Record& contract) {
  // This must be worked out before m_contract is overwritten on the next line. It compares mindex,
  // as two contracts may share a rentno.
  const bool sameContract = m_contract && m_contract->text(QStringLiteral("mindex")) == contract.text(QStringLiteral("mindex"));
  m_contract = contract;
  showContract(fields(), context().db, contract);
  keepRecordNumber();
  // Whichever lookup found the contract, its receipt is counted, and
  // numbered as soon as the record date is there; the same contract found
  // again keeps the numbers it has, a receipt number typed over included.
  countReceipts();
  // An empty txtRcp_no1 means no number was given yet, for example because the record date was
  // missing at the first find; the same contract then gets another try.
  if (!sameContract || fields().text(QStringLiteral("txtRcp_no1")).isEmpty())
    numberOnceDated(false);
}

void InvoiceReceiptScreen::contractNumberLeft() {
  const QString rentno = fields().text(QStringLiteral("txtRentno"));
  if (rentno.isEmpty())
    return;
  data::Table contracts(context().db, QStringLiteral("loan_rec"));
  // The contract picked or looked up keeps its key while its number stands; a number typed anew is looked up.
  std::optional<data::Record> contract;
  // Say rentno 5 stands in two projects with mindex 10 and 20, and 20 was picked. The key finds 20
  // again, while the lookup by number, ordered by mindex, would switch to 10. If the kept contract
  // has been closed meanwhile, the key finds nothing and the number is tried instead.
  if (m_contract && m_contract->text(QStringLiteral("rentno")) == rentno)
    contract = contracts.first(QStringLiteral("mindex = ? AND ") + OpenContracts,
                               {m_contract->text(QStringLiteral("mindex")), false});
  if (!contract)
    contract = contracts.first(QStringLiteral("rentno = ? AND ") + OpenContracts, {rentno, false},
                               QStringLiteral("mindex"));
  if (!contract) {
    context().prompter.stop(contractNotFoundMessage(), msg::CheckTitle);
    return;
  }
  takeContract(*contract);
  // This shows the contract's receipts and hides the other lists of m_lists, the contract list
  // included.
  showLists({QStringLiteral("lstLoan_rcp")});
  // Found by its number, the contract asks for a missing record date.
  numberOnceDated();
}

// Both boxes are filled from a single call, so the shown number and its running number belong
// together.
void InvoiceReceiptScreen::numberReceipt(const QDate& recordDate) {
  const ReceiptNumbers numbers = invoiceReceiptNumbers(context().db, recordDate);
  fields().setValue(QStringLiteral("txtRcp_no"), numbers.receipt);
  fields().setValue(QStringLiteral("txtRcp_no1"), numbers.running);
}

void InvoiceReceiptScreen::countReceipts() {
  const ContractReceipts found = listContractReceipts(m_lists[2]);
  // The new receipt is the next in the count: with 3 receipts on the contract txtItem becomes 4.
  // With none it becomes 1, and the last date falls back to the loan date.
  fields().setValue(QStringLiteral("txtItem"), qint64(m_mcount + 1));
  fields().setValue(QStringLiteral("txtLdate"), m_mcount == 0 ? fields().value(QStringLiteral("txtLoandate")) : found.last);
}

void InvoiceReceiptScreen::fillReceiptsGrid() {
  // The grid only displays, at its last row, and cannot be scrolled: the last receipts in record-number order are all it shows.
  data::Table receipts(context().db, QStringLiteral("loan_rcp"));
  // The first character must be a digit, so a receipt with an empty or missing rcpno is left out.
  QList<qint64> numbers = receipts.rownos(QStringLiteral("substr(rcpno, 1, 1) BETWEEN '0' AND '9'"), {},
                                          {QStringLiteral("rid")}, true, ReceiptsShown);
  // The query gives the newest first so that the limit keeps the last ones. With record numbers 1
  // to 250 it returns 250 down to 51; reversed, the grid runs from 51 to 250 and the scroll to the
  // bottom shows 250.
  std::reverse(numbers.begin(), numbers.end());
  const QHash<qint64, data::Record> rows = receipts.byRownos(numbers);
  QList<data::Record> shown;
  // The hash has no order of its own, so the rows are taken in the order of the numbers; a number
  // without a row is skipped.
  for (qint64 n : numbers)
    if (const auto r = rows.constFind(n); r != rows.constEnd())
      shown << *r;
  fillReceiptList(m_receipts, shown);
  m_receipts->scrollToBottom();
}

void InvoiceReceiptScreen::processCard() {
  // The card is run up to the pay date, and the balances are then read back from it for the
  // receipt date. A refused run leaves by an exception that carries its reason, while a card with
  // nothing to read back gives an empty result, so the two cases stay apart.
  showRun(runCardIntoBoxes(
      fields(), context().prompter,
      [this](const QString& key, const QDate& payDate, const QDate& receiptDate) -> std::optional<ledger::BalanceBoxes> {
        const ledger::CardRunResult result = m_run.run(key, payDate);
        if (!result.ok())
          throw CardRefused{*result.refusal};
        const auto read = ledger::invoiceReceiptReadBack(m_run.card(), key, receiptDate);
        if (!read)
          return std::nullopt;
        return boxesFrom(*read);
      }));
}

void InvoiceReceiptScreen::printCard() {
  // The card as this screen's last run left it: the shown contract's rows, or every row without a key.
  const QString key = fields().text(QStringLiteral("txtMindex"));
  QList<ledger::CardRow> rows;
  for (const ledger::CardRow& r : m_run.card())
    if (key.isEmpty() || r.mindex.trimmed() == key)
      rows << r;
  if (!context().printer)
    return;
  ui::ReportJob job;
  job.header.columns = QStringList{QStringLiteral("tcompany"), QStringLiteral("tprovince"), QStringLiteral("gcode")};
  job.header.rows << QVariantList{context().session.tcompany, context().session.tprovince, context().session.gcode};
  // The principal and the pay date come from the boxes as they stand at printing, while the rows
  // come from the last run.
  job.values.insert(QStringLiteral("mprinciple"), fields().value(QStringLiteral("txtPrinciple")));
  job.values.insert(QStringLiteral("x_date"), fields().value(QStringLiteral("txtPay_date")));
  printStatement(job, rows);
}

// Both split buttons pass the same boxes and balances to one helper; the flag tells them apart,
// true being the split that starts from the principal.
void InvoiceReceiptScreen::splitAmount() {
  splitInvoiceIntoBoxes(fields(), balances(), false);
}

void InvoiceReceiptScreen::splitPrincipal() {
  splitInvoiceIntoBoxes(fields(), balances(), true);
}

void InvoiceReceiptScreen::saveReceipt() {
  if (state() != ui::RecordState::Adding)
    return;
  // The screen keeps the receipt just saved on show; the cycle readies the
  // next one underneath, whose record number it proposes: the number just
  // stored, left in its box, would be asked about as taken when the box is left.
  const FieldValues shown =
      fieldValues(fields(), [](const QString& control) { return control != QLatin1String("txtRid"); });
  // The boxes are copied before this call because the cycle empties them for the next receipt.
  // When the save does not go through, the method stops here and leaves the counters, the grid and
  // the focus alone.
  if (!saveReceiptNew())
    return;
  setFieldValues(fields(), shown);
  // The counters belong to the receipt just stored, so they start from zero although its values
  // are back on show.
  m_mcount = 0;
  m_mpay = Decimal();
  fillReceiptsGrid();
  ui::setFieldReadOnly(control(QStringLiteral("txtRid")), false);
  setEntering(false);
  focus(QStringLiteral("txtRid"));
}

void InvoiceReceiptScreen::emptyRecord(bool) {
  // The typed searches and the proposed record number outlive a cancel.
  emptyReceipt({QStringLiteral("EdtName"), QStringLiteral("edtRentno"), QStringLiteral("txtRid")});
  // The province is written after the emptying, which would otherwise clear it, as it is not among
  // the boxes kept.
  fields().setValue(QStringLiteral("txtProvince"), context().session.tprovince);
  // The invoice list and the search grid keep their state; the others hide.
  for (int i = 1; i < m_lists.size(); ++i)
    m_lists[i]->setVisible(false);
  setEntering(false);
}

// Shows the named lists and hides the rest of m_lists, so a caller names each list that is to
// stay; an empty list of names hides them all.
void InvoiceReceiptScreen::showLists(const QStringList& names) {
  // The search grid is no list of these: only its pick hides it.
  for (QTableWidget* list : m_lists)
    list->setVisible(names.contains(list->objectName()));
}

} // namespace receipts
