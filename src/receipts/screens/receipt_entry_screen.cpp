/*
 * Carries a new receipt from an empty row to a stored one and leaves the fields, the numbering
 * rule and the emptying to derived screens. A looked-up contract makes numbers due, a valid record
 * date makes them through numberReceipt(), and a card run passed to showRun() decides whether the
 * amount can be split. On saving, check() settles outstanding numbers before testing the boxes,
 * writeRecord() builds the row, writeDirect() stamps the contract and afterSave() ends the
 * numbering. m_contract, m_shown, m_numbersDue and m_numberedOn tie these steps together, so
 * emptyReceipt() resets them as a group between receipts.
 */
#include "receipts/screens/receipt_entry_screen.h"

#include "common/messages.h"
#include "contracts/keys.h"
#include "data/schema.h"
#include "data/table.h"
#include "ledger/statement_queries.h"
#include "receipts/receipt_numbers.h"
#include "ui/fields/form_area.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/date_guard.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace receipts {

using common::Decimal;
namespace msg = common::messages;

// Only the table, the record cycle and the focus hooks are set up here. The derived screen places
// the controls, which must exist before the methods below look them up by name.
ReceiptEntryScreen::ReceiptEntryScreen(ui::ScreenContext& context, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_rcp")), receiptIssueCycle(), parent),
      m_hooks(new ui::FocusHooks(this)) {}

ReceiptEntryScreen::~ReceiptEntryScreen() = default;

// Declared fields come first, then child widgets by object name, which is how buttons and side
// lists are found. The result is null when neither has the name.
QWidget* ReceiptEntryScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<ReceiptEntryScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

// The buttons come back in the order of the commands, so index i pairs each button with its own
// command.
void ReceiptEntryScreen::placeCommands(const QList<Command>& commands) {
  const QList<QPushButton*> made = ui::placeCommands(this, fields(), button(QStringLiteral("cmdCancel")), commands);
  for (int i = 0; i < commands.size(); ++i)
    if (commands[i].beside)
      made[i]->setEnabled(false);
  // The null slot drops all clicked connections from Exit to this screen. Without that the former
  // handler would run as well as exitReceipts().
  disconnect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &ReceiptEntryScreen::exitReceipts);
}

void ReceiptEntryScreen::replaceCancel(const std::function<void()>& cancel) {
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, cancel);
}

// The order of connection matters, because Qt calls slots in the order they were connected. The
// first handler notes the number before declareNumber()'s check can empty the box, and the last
// compares afterwards. A noted "123" with an empty box now runs `emptied`; a box that was already
// empty does not.
void ReceiptEntryScreen::declareRecordNumber(const std::function<void()>& emptied) {
  auto* rid = qobject_cast<QLineEdit*>(control(QStringLiteral("txtRid")));
  // Runs before the record cycle's own check of the typed number, then after it.
  ui::onFinished(rid, this, [this, rid] { m_ridBeforeLeave = rid->text().trimmed(); });
  common::Session& s = context().session;
  declareNumber({QStringLiteral("txtRid"), QStringLiteral("rid"), QStringLiteral("txtmdate"),
                 [&s] { return recordNumberPrefix(s.gcode, QDate::currentDate()); }, 5, recordNumberStoredMessage(),
                 msg::NumberTakenTitle});
  ui::onFinished(rid, this, [this, emptied] {
    if (!m_ridBeforeLeave.isEmpty() && fields().text(QStringLiteral("txtRid")).isEmpty())
      emptied();
  });
  // The read-only test keeps a number fixed by keepRecordNumber() from being replaced when the
  // focus returns to its box.
  m_hooks->onEnter(rid, [this, rid] {
    if (state() == ui::RecordState::Adding && !rid->isReadOnly())
      proposeRecordNumber();
  });
  QWidget* recordDate = control(QStringLiteral("txtmdate"));
  // Each entry writes today's date over whatever the box held, so a different date has to be typed
  // after entering it.
  m_hooks->onEnter(recordDate, [this] { fields().setValue(QStringLiteral("txtmdate"), QDate::currentDate()); });
  m_hooks->onLeave(recordDate, [this] {
    setEntering(true);
    recordDateLeft();
  });
}

// Clearing m_numberedOn makes the next valid date count as new, so a second contract looked up
// under the same record date still gets its own numbers. If no date is given, m_numbersDue stays
// set and recordDateLeft() numbers the receipt later.
void ReceiptEntryScreen::numberOnceDated(bool askForDate) {
  m_numbersDue = true;
  m_numberedOn = QDate();
  // The receipt books are the record date's year.
  QWidget* recordDate = control(QStringLiteral("txtmdate"));
  if (askForDate ? ui::dateForNumber(recordDate, context().prompter)
                 : fields().value(QStringLiteral("txtmdate")).toDate().isValid())
    numberFromRecordDate();
}

// Does nothing unless numbers are due, a contract is picked and the date is valid and differs from
// the one last used. Numbered on 30 September and changed to 1 October, the receipt is numbered
// again; left at 30 September, it keeps its numbers.
void ReceiptEntryScreen::recordDateLeft() {
  const QDate recordDate = fields().value(QStringLiteral("txtmdate")).toDate();
  if (m_numbersDue && m_contract && recordDate.isValid() && recordDate != m_numberedOn)
    numberFromRecordDate();
}

// The date is stored before numberReceipt() runs, so if the focus leaves the record date during
// that call, recordDateLeft() sees an unchanged date and does not number twice.
void ReceiptEntryScreen::numberFromRecordDate() {
  m_numberedOn = fields().value(QStringLiteral("txtmdate")).toDate();
  numberReceipt(m_numberedOn);
}

void ReceiptEntryScreen::attachContractSearch(QTableWidget* grid, const QString& filter,
                                              const std::function<void(const data::Record&)>& picked) {
  // The namespace is needed because the member of the same name hides the free function.
  receipts::attachContractSearch(fields(), *m_hooks, context().db, grid, filter, picked);
}

QList<ReceiptEntryScreen::SideList> ReceiptEntryScreen::contractSideLists() {
  return {{"Grid2", {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("เลขที่สัญญา"), QStringLiteral("รหัสโครงการ"),
                     QStringLiteral("ชื่อโครงการ"), QStringLiteral("ลำดับที่")}},
          {"lstLoan_rec", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("แผนปี"),
                           QStringLiteral("วันที่")}},
          {"lstLoan_rcp", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ใบเสร็จเลขที่"), QStringLiteral("วันที่"),
                           QStringLiteral("เงินต้น"), QStringLiteral("ดอกเบี้ย"), QStringLiteral("ค่าปรับ")}}};
}

// The tables are returned in the order of `lists`, so callers that take them by position depend on
// the order in contractSideLists().
QList<QTableWidget*> ReceiptEntryScreen::addSideLists(const QList<SideList>& lists) {
  QList<QTableWidget*> made;
  auto* row = new QHBoxLayout;
  for (const SideList& l : lists) {
    QTableWidget* list = ui::makeSideList(QString::fromLatin1(l.name), l.columns, this);
    row->addWidget(list);
    made << list;
  }
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(row);
  return made;
}

// Adds up pcapital over the contract's rows: 1,000 and 500 give 1,500 in m_mpay, which
// showPrincipalLeft() later subtracts. `last` is overwritten by each row, so rows dated 5 May then
// 3 May give 3 May. With no rows the count and the sum are zero and the date is null.
ReceiptEntryScreen::ContractReceipts ReceiptEntryScreen::listContractReceipts(QTableWidget* list) {
  // Counted by the contract's key, so another contract of a similar number never counts.
  const QList<data::Record> rows = data::Table(context().db, QStringLiteral("loan_rcp"))
                                       .select(QStringLiteral("mindex = ?"), {fields().text(QStringLiteral("txtMindex"))});
  ContractReceipts found;
  found.count = int(rows.size());
  for (const data::Record& r : rows) {
    found.principalPaid = found.principalPaid + r.value(QStringLiteral("pcapital")).value<Decimal>();
    found.last = r.value(QStringLiteral("date")).toDate();
  }
  showContractReceipts(list, rows);
  m_mcount = found.count;
  m_mpay = found.principalPaid;
  return found;
}

void ReceiptEntryScreen::attachContractList(QTableWidget* list, QList<data::Record>& rows,
                                            const std::function<void()>& shown) {
  receipts::attachContractList(fields(), *m_hooks, context().db, list, rows, shown);
}

namespace {

// Each split button and the amount box whose entering makes it work.
const QList<QPair<const char*, const char*>> SplitButtons{{"cmdpay", "txtPamount"}, {"cmdCapital", "txtAmount"}};

} // namespace

// Entering a box is remembered, not just acted on. If the amount is entered before the card run,
// its button stays off until showRun() brings a row and enableSplits() finds the box in the set.
void ReceiptEntryScreen::enableSplitsOnFocus() {
  for (const auto& [name, box] : SplitButtons)
    m_hooks->onEnter(control(QString::fromLatin1(box)), [this, name, box] {
      m_splitBoxesEntered.insert(QString::fromLatin1(box));
      enableSplits();
    });
}

void ReceiptEntryScreen::enableSplits() {
  // Without a card row at the receipt date there is nothing to split against;
  // a row fetched once the box was entered lets its button work at once.
  for (const auto& [name, box] : SplitButtons)
    if (m_splitBoxesEntered.contains(QString::fromLatin1(box)))
      button(QString::fromLatin1(name))->setEnabled(m_shown && m_shown->hasRow);
}

// Without a row both buttons go off, whether or not their boxes were entered. With a row only the
// buttons of entered boxes are changed.
void ReceiptEntryScreen::showRun(const std::optional<ShownRun>& run) {
  m_shown = run;
  if (!m_shown || !m_shown->hasRow) {
    button(QStringLiteral("cmdpay"))->setEnabled(false);
    button(QStringLiteral("cmdCapital"))->setEnabled(false);
  }
  enableSplits();
}

// An empty box stays open so that a number can still be proposed or typed; emptyReceipt() opens a
// fixed one again.
void ReceiptEntryScreen::keepRecordNumber() {
  if (!fields().text(QStringLiteral("txtRid")).isEmpty())
    ui::setFieldReadOnly(control(QStringLiteral("txtRid")), true);
}

std::optional<ui::CheckFailure> ReceiptEntryScreen::check() {
  // A receipt still waiting for its numbers takes them from the record date now.
  recordDateLeft();
  return newReceiptChecks(fields(), m_contract, m_shown);
}

QList<data::LockedCheck> ReceiptEntryScreen::lockedChecks(bool) {
  return newReceiptLockedChecks(context().db, fields());
}

// The proposal is called directly, since the focus hook would skip a box that keepRecordNumber()
// made read-only.
void ReceiptEntryScreen::saveRefused(const ui::CheckFailure& failure) {
  // A record number stored meanwhile gives way to a fresh proposal, even after a pick.
  if (failure.control == QStringLiteral("txtRid"))
    proposeRecordNumber();
}

// Works on a copy of the row that reaches the table only with setRecord(). Later values win: the
// boxes first, then the derived columns, then receiptRowValues(), so a screen can override a
// column set here.
void ReceiptEntryScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fields().toRecord(r);
  const QString pvCode = context().session.gcode.trimmed();
  const ReceiptKeys keys =
      receiptKeys(pvCode, fields().text(QStringLiteral("txtRentno")), fields().text(QStringLiteral("txtMindex")),
                  fields().value(QStringLiteral("txtRcp_date")).toDate(),
                  int(fields().value(QStringLiteral("txtItem")).toLongLong()), fields().text(QStringLiteral("txtRcp_no")));
  const QList<QPair<const char*, QVariant>> derived{
      {"pv_code", pvCode},
      {"prentno", keys.prentno},
      {"mindex1", keys.mindex1},
      {"mindex_2", keys.mindex_2},
      // The row key the exchange with the province matches receipts by.
      {"rid_it", contracts::rowKey(fields().text(QStringLiteral("txtRid")), fields().value(QStringLiteral("txtItem")).toLongLong())},
      {"rate_s", fields().value(QStringLiteral("txtRate"))},
      {"rate", fields().value(QStringLiteral("txtRate"))},
      {"rate_n", fields().value(QStringLiteral("txtRate_n"))},
      {"rate_c", fields().value(QStringLiteral("txtRate_c"))},
      {"rate_nc", fields().value(QStringLiteral("txtRate_nc"))},
      {"s_flag", qint64(0)},
      {"stu", qint64(0)}};
  for (const auto& d : derived + receiptRowValues(keys))
    r.setValue(QString::fromLatin1(d.first), d.second);
  table().setRecord(row, r);
}

// Needs a picked contract, because m_contract is dereferenced for its row number.
void ReceiptEntryScreen::writeDirect() {
  stampContract(context().db, m_contract->rowno(), context().session.pcUserID,
                fields().text(QStringLiteral("txtCname")), contractNotFoundMessage());
}

void ReceiptEntryScreen::afterSave() {
  m_saved = true;
  // The next receipt is numbered by a lookup of its own.
  m_numbersDue = false;
  m_numberedOn = QDate();
}

// The outcome is read from m_saved, which is cleared first and set again only by afterSave(); a
// save that never gets that far returns false.
bool ReceiptEntryScreen::saveReceiptNew() {
  m_saved = false;
  saveNew();
  return m_saved;
}

void ReceiptEntryScreen::openEmpty() {
  loadRows(data::TableBuffer::NoRows);
  addRecord();
  emptyRecord(false);
}

// The old record is cancelled before a new one is added and emptied. The split buttons are
// switched off here because emptyReceipt() resets m_shown without going through showRun(). The
// focus moves last, so the hook on txtRid can propose a number for the new record once the box is
// open again.
void ReceiptEntryScreen::cancelReceipt() {
  cancelRecord();
  addRecord();
  emptyRecord(true);
  button(QStringLiteral("cmdpay"))->setEnabled(false);
  button(QStringLiteral("cmdCapital"))->setEnabled(false);
  focus(QStringLiteral("txtRid"));
}

void ReceiptEntryScreen::emptyReceipt(const QStringList& kept) {
  // Clearing comes before the office, user and item boxes are filled, or it would wipe them unless
  // `kept` names them.
  clearFieldsBut(fields(), kept);
  const common::Session& s = context().session;
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode);
  fields().setValue(QStringLiteral("txtP_code"), s.pcode);
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
  fields().setValue(QStringLiteral("txtItem"), qint64(0));
  ui::setFieldReadOnly(control(QStringLiteral("txtRid")), false);
  m_contract.reset();
  m_shown.reset();
  m_splitBoxesEntered.clear();
  m_numbersDue = false;
  m_numberedOn = QDate();
  m_mpay = Decimal();
  m_mcount = 0;
}

// A credit of 12,000 is shown as it is. With a credit of zero, 50,000 lent and 8,000 paid, it
// shows 42,000. The second case relies on listContractReceipts() having set m_mpay for this
// contract.
void ReceiptEntryScreen::showPrincipalLeft() {
  const Decimal credit = amount("txtCredit");
  fields().setValue(QStringLiteral("txtCapital"),
                    QVariant::fromValue(credit > Decimal() ? credit : amount("txtPrinciple") - m_mpay));
}

// `job` is a copy, so setting its layout and rows leaves the caller's untouched.
void ReceiptEntryScreen::printStatement(ui::ReportJob job, const QList<ledger::CardRow>& rows) {
  try {
    job.layout = QStringLiteral("rep_detail22");
    job.rows = ledger::statementRows(context().db, rows);
    context().printer->print(job);
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

void ReceiptEntryScreen::proposeRecordNumber() {
  receipts::proposeRecordNumber(fields(), context().db, context().session.gcode, context().prompter);
}

void ReceiptEntryScreen::exitReceipts() {
  // The screen is always ready for a receipt; only a receipt under way
  // keeps it open, where the cycle has not left Exit as the way out.
  if (!button(QStringLiteral("cmdExit"))->isEnabled())
    return;
  leaveAsking(msg::ExitWork);
}

// Add and Cancel work only while a receipt is being entered, and Exit only while none is.
// closeRefusal() reads the same flag, so closing the window is refused for just as long.
void ReceiptEntryScreen::setEntering(bool entering) {
  m_entering = entering;
  // The screen is always ready for a receipt: the cycle's add, edit and delete stay away.
  for (const char* name : {"cmdAddnew", "cmdEdit", "cmdSave", "cmdDelete", "cmdNewSave"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  button(QStringLiteral("cmdAdd"))->setEnabled(entering);
  button(QStringLiteral("cmdCancel"))->setEnabled(entering);
  allowExit(!entering);
}

void ReceiptEntryScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

// A box whose value does not convert to Decimal gives a default Decimal, as QVariant::value()
// does.
Decimal ReceiptEntryScreen::amount(const char* name) const {
  return const_cast<ReceiptEntryScreen*>(this)->fields().value(QString::fromLatin1(name)).value<Decimal>();
}

SplitBalances ReceiptEntryScreen::balances() const {
  // The values are matched to the members of SplitBalances by position, so this order must follow
  // that type's declaration.
  return {amount("txtCapital"), amount("txt_totint"), amount("txt_pay"), amount("txt_charge"), amount("txt_credit")};
}

std::optional<QString> ReceiptEntryScreen::closeRefusal() const {
  if (m_entering)
    return msg::CloseRefused;
  return std::nullopt;
}

} // namespace receipts
