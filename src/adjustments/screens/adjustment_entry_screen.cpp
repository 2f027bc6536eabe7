/*
 * Runs the screen that issues new adjustment documents into loan_rcp and stamps the loan_rec
 * contract each belongs to. Picking a contract fills the boxes and m_contract; a card run then
 * fills the balances, and the split commands divide an amount between principal, interest and
 * penalty. Moving through the fields drives the work: entering a box proposes its value or opens a
 * list, and leaving the record date enables the save. At the save, check() vets the boxes,
 * writeRecord() fills the document row and writeDirect() stamps the contract. m_contract must
 * agree with txtMindex, and m_shown records which key and dates the shown balances belong to.
 */
#include "adjustments/screens/adjustment_entry_screen.h"

#include "ledger/court_openings.h"
#include "ui/fields/form_area.h"
#include "ui/outside_tables.h"
#include "adjustments/adjustment_split.h"
#include "adjustments/screens/adjustment_screen_parts.h"
#include "common/messages.h"
#include "common/screen_title.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ledger/accrual.h"
#include "ledger/adjustment_profiles.h"
#include "receipts/receipt_numbers.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/controls/controls.h"
#include "ui/controls/screen_commands.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "ui/report/print_layouts.h"
#include "ui/screen_window.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace adjustments {

using common::Decimal;
using ui::bound;
using ui::FieldKind;
using ui::FieldSpec;
using ui::unbound;
namespace msg = common::messages;

namespace {

// The layout of an adjustment document's slip.
const QString SlipLayout = QStringLiteral("slip_loan_recieve");

// The refusal check() gives when opt1 has no choice.
const QString NoKind = QStringLiteral("ไม่ได้เลือกสถานะการแปลงสัญญา");
// A contract whose flag was never set counts as open too. Each query using this must bind false
// for its one placeholder, after the values of any conditions put before it; the brackets keep the
// OR together when it is joined with AND.
const QString OpenContracts = QStringLiteral("(finish_flag IS NULL OR finish_flag = ?)");

// Every box a run of the visible button fills; the hidden run fills the
// same but the amount to split.
const QStringList RunBoxes{QStringLiteral("txt_principle"), QStringLiteral("txt_credit"),  QStringLiteral("txt_pay"),
                           QStringLiteral("txt_interest"),  QStringLiteral("txt_totint"),  QStringLiteral("txt_charge"),
                           QStringLiteral("txt_totloan"),   QStringLiteral("txtCapital"),  QStringLiteral("txtCredit"),
                           QStringLiteral("txtPint_1"),     QStringLiteral("txtPint_2"),   QStringLiteral("txtUnpaid"),
                           QStringLiteral("txtDinterest"),  QStringLiteral("txtRate_n"),   QStringLiteral("txtRate_nc"),
                           QStringLiteral("txtDate"),       QStringLiteral("txtDue_date"), QStringLiteral("txtPamount")};

// The boxes a save leaves for the next document; the number and its date
// are drawn again.
bool keptAfterSave(const QString& control) {
  return control != QLatin1String("txtRid") && control != QLatin1String("txtmdate");
}

} // namespace

// The order of the steps matters: the fields and buttons must exist before the lists and handlers
// that refer to them, and the first record is opened last, once everything it touches is there.
AdjustmentEntryScreen::AdjustmentEntryScreen(ui::ScreenContext& context, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_rcp")), adjustmentCycle(true), parent), m_run(context.db, ledger::courtOpeningsIn(context.db)) {
  setObjectName(QStringLiteral("f_loan_rcp1_ad"));
  // Comes before the title and emptyDocument(), which both read office values from the session.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  setWindowTitle(common::screenTitle(QStringLiteral("การออกใบปรับปรุงหนี้"),
                                     QStringLiteral("จังหวัด") + context.session.tprovince.trimmed(),
                                     QDate::currentDate()));

  // The choice values are more than labels: writeDirect() turns the chosen text into a number and
  // casts it to AdjustmentKind, so "2" is saved as the kind numbered 2. Changing a value here
  // changes how the contract is stamped.
  FieldSpec kind = unbound("opt1", "สถานะการแปลงสัญญา", FieldKind::Option);
  kind.choices = [] {
    return QList<ui::Choice>{{QStringLiteral("1"), QStringLiteral("คำสั่งศาล")},
                             {QStringLiteral("2"), QStringLiteral("แปลงหนี้")},
                             {QStringLiteral("3"), QStringLiteral("Zov.")}};
  };
  using ui::beside;
  using ui::inGroup;
  // Hidden boxes still carry data. txtPay_date is the date the card is run to, txtCname goes into
  // the contract's stamp, and the rates, the due date and the unpaid amounts feed
  // computeInterest() or document().
  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  arrangement.hidden = {QStringLiteral("txtPay_date"), QStringLiteral("txtCname"),     QStringLiteral("txtDate"),
                        QStringLiteral("txtDue_date"), QStringLiteral("txtUnpaid"),    QStringLiteral("txtDinterest"),
                        QStringLiteral("txtRate_n"),   QStringLiteral("txtRate_nc")};
  declareFields(
      inGroup(QStringLiteral("ค้นหาสัญญา"), {
          unbound("EdtName", "ค้นหาชื่อ-นามสกุล", FieldKind::Text, false, 40),
          beside(unbound("edtRentno", "ค้นหาเลขที่สัญญา", FieldKind::Text, false, 12)),
      }) +
      inGroup(QStringLiteral("การบันทึก"), {
          bound("txtRid", "เลขที่บันทึก", "rid"),
          beside(bound("txtmdate", "วันที่บันทึก", "mdate", FieldKind::Date)),
          beside(unbound("txtPv_code", "รหัสสำนักงาน", FieldKind::Text, true, 4)),
          beside(unbound("txtP_code", "", FieldKind::Text, true, 4)),
          unbound("txtProjcode", "โครงการ", FieldKind::Text, true, 5),
          beside(unbound("txtProjname", "", FieldKind::Text, true, 50)),
      }) +
      inGroup(QStringLiteral("สัญญา"), QList<FieldSpec>{
          unbound("txtRentno", "สัญญาเลขที่", FieldKind::Text, false, 12),
          beside(unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date, true)),
          beside(unbound("txtMindex", "", FieldKind::Text, true, 21)),
      } + memberAndContractFields()) +
      inGroup(QStringLiteral("ใบปรับปรุงหนี้"), {
          unbound("txtRcp_no", "ใบเสร็จเลขที่", FieldKind::Text, false, LabelLength),
          beside(unbound("txtRcp_date", "วันที่ใบเสร็จ", FieldKind::Date)),
          beside(kind),
          amountField("txtPay", "เงินต้น", "", false),
          beside(amountField("txtInt", "ดอกเบี้ย", "", false)),
          beside(amountField("txtCharge", "ค่าปรับ", "", false)),
          amountField("txtAmount", "จำนวนเงินต้นที่ชำระ", "", false),
          beside(amountField("txtCapital", "จำนวนเงินต้นคงเหลือ", "", false)),
          beside(amountField("txtPamount", "จำนวนเงินที่ชำระ", "", false)),
          amountField("txtPint_1", "ดอกเบี้ยค้างรับ", "", false),
          beside(amountField("txtPint_2", "ดอกเบี้ยรับ", "", false)),
          unbound("txtPay_date", "วันที่ชำระ", FieldKind::Date),
          unbound("txtCname", "", FieldKind::Text, true, 70),
      }) +
      inGroup(QStringLiteral("ยอดก่อนปรับปรุงหนี้"),
              QList<FieldSpec>{beside(amountField("txtCredit", "เงินต้นคงเหลือ"))} + balancePanelFields(QStringLiteral("txtRate_nc"))),
      arrangement);
  ui::setOpensMaximised(this);

  ui::placeCommands(this, fields(), button(QStringLiteral("cmdCancel")),
                {{"cmdProcess", "ประมวลผลก่อนปรับปรุงหนี้", [this] { processCard(); }},
                 {"Command2", "ประมวลผล ก่อนปรับปรุงหนี้", [this] { processHiddenCard(); }, nullptr, false},
                 {"cmdpay", "คำนวณเงินที่จ่าย", [this] { splitTotal(); }, "txtPamount"},
                 {"cmdCapital", "คำนวณเงินชำระ", [this] { splitPrincipal(); }, "txtAmount"},
                 {"cmdAdd", "บันทึกการเพิ่ม", [this] { saveDocument(); }},
                 // Buttons that are never shown.
                 {"cmdprin", "พิมพ์ข้อมูล", [this] { printSlip(); }, nullptr, false},
                 {"Command1", "พิมพ์ดูการ์ดก่อนปรับปรุงหนี้", [this] { printCardBefore(); }, nullptr, false},
                 {"Mycommandbuttom1", "คำนวณดอกเบี้ย", [this] { computeInterest(); }, nullptr, false},
                 {"Mycommandbuttom5", "แก้", [this] {
                    ui::designLayout(this->context(), SlipLayout, adjustmentSlipRows(this->context().db), this);
                  }, nullptr, false}});
  // Both split commands wait until the cursor enters the box they start from: txtPamount for
  // cmdpay, txtAmount for cmdCapital.
  button(QStringLiteral("cmdpay"))->setEnabled(false);
  button(QStringLiteral("cmdCapital"))->setEnabled(false);
  button(QStringLiteral("cmdprin"))->setEnabled(false);

  // The lists come first because connectHandlers() passes m_search on as a pointer, and
  // emptyDocument() hides the pick lists.
  buildLists();
  connectHandlers();
  // No stored rows are loaded; the screen works on the new record that addRecord() opens next.
  loadRows(data::TableBuffer::NoRows);
  addRecord();
  emptyDocument();
  // Set after emptyDocument(), which clears every box but txtRid and would wipe this date.
  fields().setValue(QStringLiteral("txtPay_date"), QDate::currentDate());
  // emptyDocument() has just hidden the search list along with the other pick lists, so it is
  // shown again here for the opening of the screen.
  m_search->setVisible(true);
  focus(QStringLiteral("txtRid"));
}

AdjustmentEntryScreen::~AdjustmentEntryScreen() = default;

// Looks among the declared fields first and then among the child widgets by object name, which is
// how lists and buttons are found. The result is null when neither has the name.
QWidget* AdjustmentEntryScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<AdjustmentEntryScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

// Makes the document list and the three pick lists. The lists hold text for display; a click is
// resolved through the record lists kept beside them, so row numbers in both must match.
void AdjustmentEntryScreen::buildLists() {
  auto* row = new QHBoxLayout;
  // Adds each pick list to the shared row, which goes into the band as one layout. Grid1 is made
  // without it because it belongs to the form itself.
  const auto list = [this, row](const char* name, const QStringList& captions) {
    QTableWidget* l = ui::makeSideList(QString::fromLatin1(name), captions, this);
    row->addWidget(l);
    return l;
  };
  m_documents = ui::makeSideList(QStringLiteral("Grid1"), receipts::receiptListCaptions(QStringLiteral("Item"), QStringLiteral("Mindex")), this);
  m_search = list("Grid2", {QStringLiteral("ชื่อ-นามสกุล"), QStringLiteral("เลขที่สัญญา"), QStringLiteral("รหัสโครงการ"),
                            QStringLiteral("ชื่อโครงการ"), QStringLiteral("ลำดับที่")});
  m_contracts = list("lstLoan_rec", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("แผนปี"),
                                     QStringLiteral("วันที่")});
  m_earlier = list("lstLoan_rcp", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ใบเสร็จเลขที่"), QStringLiteral("วันที่"),
                                   QStringLiteral("เงินต้น"), QStringLiteral("ดอกเบี้ย"), QStringLiteral("ค่าปรับ")});
  // The document list stays in the form; the pick lists open in the band over its edge.
  fieldLayout()->addWidget(m_documents);
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(row);
  m_documents->setVisible(true);
  // The column decides whether a click counts: a click in column 2 takes the document, one in
  // column 3 does nothing.
  connect(m_documents, &QTableWidget::cellClicked, this, [this](int r, int column) {
    // The record number, record date and project code columns take the document.
    if (column <= 2)
      documentPicked(r);
  });
  // The clicked row indexes m_contractRows, filled when txtRentno is entered. The contract is
  // taken before the focus moves, because entering txtRentno again runs the query anew and
  // replaces those rows.
  connect(m_contracts, &QTableWidget::cellClicked, this, [this](int r, int) {
    if (r < 0 || r >= m_contractRows.size())
      return;
    contractPicked(m_contractRows[r]);
    focus(QStringLiteral("txtRentno"));
  });
}

// Ties the boxes to the document's steps. Several handlers overwrite a box on entry, so a value
// set from code lasts only until the cursor comes to that box.
void AdjustmentEntryScreen::connectHandlers() {
  m_hooks = new ui::FocusHooks(this);
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  common::Session& s = context().session;
  auto* rid = qobject_cast<QLineEdit*>(c("txtRid"));
  // Shared by the two handlers around declareNumber(): the first stores the number as typed, the
  // second sees what the check left. It is a shared pointer because both lambdas outlive this
  // method.
  auto ridBefore = std::make_shared<QString>();
  // Runs before the cycle's own check of the typed number, then after it.
  ui::onFinished(rid, this, [rid, ridBefore] { *ridBefore = rid->text().trimmed(); });
  // The prefix is worked out by a function at the time of use, so a screen left open past midnight
  // uses the new day's date.
  declareNumber({QStringLiteral("txtRid"), QStringLiteral("rid"), QStringLiteral("txtmdate"),
                 [&s] { return receipts::recordNumberPrefix(s.gcode, QDate::currentDate(), receipts::RecordKind::Adjustment); },
                 5, NumberStored, msg::NumberTakenTitle});
  // Acts only when a number was there before the check and the box is empty after it. A box that
  // was empty all along, or still holds a number, leaves the contract alone.
  ui::onFinished(rid, this, [this, ridBefore] {
    // The number in use was given up: the contract goes with it.
    if (ridBefore->isEmpty() || !fields().text(QStringLiteral("txtRid")).isEmpty())
      return;
    for (const char* name : {"txtProjcode", "txtProjname", "txtRentno", "txtMindex"})
      fields().setValue(QString::fromLatin1(name), QVariant());
    // A null contract stands for none, here as in documentPicked(). m_contract is dropped with the
    // boxes so that check() cannot accept a contract no longer shown.
    showContract(fields(), context().db, nullptr);
    m_contract.reset();
  });
  // Draws a number each time the box is entered while it is still open. Once the record date has
  // locked the box, coming back to it keeps the accepted number.
  m_hooks->onEnter(rid, [this, rid] {
    if (state() == ui::RecordState::Adding && !rid->isReadOnly())
      startNumber();
  });
  // The date is set to today on every entry, replacing what the box held.
  m_hooks->onEnter(c("txtmdate"), [this] {
    fields().setValue(QStringLiteral("txtmdate"), QDate::currentDate());
    // Moving on to the record date accepts the number for this document.
    if (!fields().text(QStringLiteral("txtRid")).isEmpty())
      ui::setFieldReadOnly(control(QStringLiteral("txtRid")), true);
  });
  // Leaving the record date is what enables cmdAdd and cmdCancel for a new document.
  m_hooks->onLeave(c("txtmdate"), [this] { setEntering(true); });

  // A contract found by name or number goes through contractPicked() too, so both ways of choosing
  // leave the same boxes and the same m_contract.
  receipts::attachContractSearch(fields(), *m_hooks, context().db, m_search, OpenContracts,
                                 [this](const data::Record& r) { contractPicked(r); });

  // The rows are read again on each entry. With a project name in the box the list is narrowed to
  // that project; without one it shows the open contracts of all projects.
  m_hooks->onEnter(c("txtRentno"), [this] {
    const QString projname = fields().text(QStringLiteral("txtProjname"));
    m_contractRows = projname.isEmpty()
                         ? data::Table(context().db, QStringLiteral("loan_rec")).select(OpenContracts, {false}, QStringLiteral("rentno"))
                         : data::Table(context().db, QStringLiteral("loan_rec"))
                               .select(QStringLiteral("projname = ? AND ") + OpenContracts, {projname, false},
                                       QStringLiteral("rentno"));
    receipts::showContracts(m_contracts, m_contractRows);
    m_contracts->setVisible(true);
    m_earlier->setVisible(false);
  });
  m_hooks->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });

  // Entering the document date puts today in it, also when documentPicked() had filled in the date
  // of an older document.
  m_hooks->onEnter(c("txtRcp_date"), [this] {
    fields().setValue(QStringLiteral("txtRcp_date"), QDate::currentDate());
    // The contract list shows again while the document date has the cursor.
    m_contracts->setVisible(true);
  });
  // The hidden payment date follows the document date, so a card run normally goes up to the
  // document's own date.
  m_hooks->onLeave(c("txtRcp_date"), [this] {
    m_contracts->setVisible(false);
    fields().setValue(QStringLiteral("txtPay_date"), fields().value(QStringLiteral("txtRcp_date")));
  });
  // The filter lets eventFilter() see the keys of this box, which it needs for F12.
  auto* label = qobject_cast<QLineEdit*>(c("txtRcp_no"));
  label->installEventFilter(this);
  // The proposal is made from the contract number on each entry and replaces the text in the box.
  // The contract's earlier rows open in place of the contract list.
  m_hooks->onEnter(label, [this] {
    fields().setValue(QStringLiteral("txtRcp_no"), proposedLabel(fields().text(QStringLiteral("txtRentno"))));
    m_contracts->setVisible(false);
    showEarlierRows();
  });
  // A positive balance from the card run is used as it stands: with 500 in txtCredit the box gets
  // 500. At zero or below, the remaining principal is worked out from the database by contract key
  // and document date.
  m_hooks->onEnter(c("txtCapital"), [this] {
    const Decimal credit = amount("txtCredit");
    fields().setValue(QStringLiteral("txtCapital"),
                      QVariant::fromValue(credit > Decimal() ? credit
                                                             : principalLeft(context().db, fields().text(QStringLiteral("txtMindex")),
                                                                             amount("txtPrinciple"),
                                                                             fields().value(QStringLiteral("txtRcp_date")).toDate(),
                                                                             QStringLiteral("pcapital"))));
  });
  m_hooks->onEnter(c("txtPamount"), [this] {
    button(QStringLiteral("cmdpay"))->setEnabled(true);
    m_earlier->setVisible(false);
  });
  m_hooks->onEnter(c("txtAmount"), [this] {
    button(QStringLiteral("cmdCapital"))->setEnabled(true);
    m_earlier->setVisible(false);
  });

  // The earlier connections to this screen are removed first; otherwise one click would run the
  // old handler as well as the new one. The same holds for cmdExit below.
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &AdjustmentEntryScreen::cancelDocument);
  disconnect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &AdjustmentEntryScreen::exitDocuments);
}

bool AdjustmentEntryScreen::eventFilter(QObject* watched, QEvent* event) {
  // F12 types the adjustment label in the label field, and nowhere else.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12)
    if (auto* label = qobject_cast<QLineEdit*>(watched); label && label->objectName() == QLatin1String("txtRcp_no")) {
      // insert() puts the label at the cursor and replaces selected text, so the rest of the
      // number stays. Returning true ends the key press here.
      label->insert(AdjustmentLabel);
      return true;
    }
  return RecordScreen::eventFilter(watched, event);
}

// If drawing the number fails, the exception comes before setValue(), so txtRid keeps what it held
// and the user sees the message.
void AdjustmentEntryScreen::startNumber() {
  try {
    fields().setValue(QStringLiteral("txtRid"),
                      nextAdjustmentNumber(context().db, context().session.gcode, QDate::currentDate()));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

// The one place where a contract is taken. It sets m_contract and txtMindex together, and check()
// later refuses a save in which the two differ.
void AdjustmentEntryScreen::contractPicked(const data::Record& contract) {
  m_contract = contract;
  fields().setValue(QStringLiteral("txtProjcode"), contract.value(QStringLiteral("projcode")));
  fields().setValue(QStringLiteral("txtProjname"), contract.value(QStringLiteral("projname")));
  fields().setValue(QStringLiteral("txtRentno"), contract.value(QStringLiteral("rentno")));
  fields().setValue(QStringLiteral("txtMindex"), contract.value(QStringLiteral("mindex")));
  showContract(fields(), context().db, &contract);
}

// Turns a typed number into a contract when the cursor leaves the box. An empty box is left alone,
// without a message.
void AdjustmentEntryScreen::contractNumberLeft() {
  const QString typed = fields().text(QStringLiteral("txtRentno"));
  if (typed.isEmpty())
    return;
  // The contract picked keeps its number; another number is looked up.
  if (m_contract && m_contract->text(QStringLiteral("rentno")) == typed)
    return;
  // The search may match on the beginning of the number; contractPicked() then writes the full
  // number of the contract found over the typed part.
  const auto found = contractBeginning(context().db, typed, true);
  if (!found) {
    // The key may no longer name another contract than the one typed.
    m_contract.reset();
    fields().setValue(QStringLiteral("txtMindex"), QVariant());
    context().prompter.stop(ContractNotFound, msg::CheckTitle);
    return;
  }
  contractPicked(*found);
}

// Lists the loan_rcp rows stored under the contract's key, oldest first, with rid settling the
// order within one day.
void AdjustmentEntryScreen::showEarlierRows() {
  const QList<data::Record> rows = data::Table(context().db, QStringLiteral("loan_rcp"))
                                       .select(QStringLiteral("mindex = ?"), {fields().text(QStringLiteral("txtMindex"))},
                                               QStringLiteral("date, rid"));
  receipts::showContractReceipts(m_earlier, rows);
  m_earlier->setVisible(true);
}

// Uses a listed document as the pattern for a new one: contract, label, date and amounts are
// copied, while the number and record date are new. The listed row itself is not changed.
void AdjustmentEntryScreen::documentPicked(int row) {
  if (row < 0 || row >= m_documentRows.size())
    return;
  const data::Record& d = m_documentRows[row];
  // The clicked document's contract, not whichever the screen showed.
  const auto contract = data::Table(context().db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ? AND ") + OpenContracts, {d.text(QStringLiteral("mindex")), false});
  // A contract finished since then is not found by the open-contract condition. The contract boxes
  // are emptied, and check() refuses the save until an open contract is picked.
  if (contract) {
    contractPicked(*contract);
  } else {
    m_contract.reset();
    for (const char* name : {"txtProjcode", "txtProjname", "txtRentno", "txtMindex"})
      fields().setValue(QString::fromLatin1(name), QVariant());
    showContract(fields(), context().db, nullptr);
  }
  fields().setValue(QStringLiteral("txtRcp_no"), d.value(QStringLiteral("rcpno")));
  fields().setValue(QStringLiteral("txtRcp_date"), d.value(QStringLiteral("date")));
  fields().setValue(QStringLiteral("txtPay"), d.value(QStringLiteral("pay")));
  fields().setValue(QStringLiteral("txtInt"), d.value(QStringLiteral("int")));
  fields().setValue(QStringLiteral("txtCharge"), d.value(QStringLiteral("charge")));
  // The box may be locked from an accepted number; it is opened again for the one drawn next.
  ui::setFieldReadOnly(control(QStringLiteral("txtRid")), false);
  startNumber();
  fields().setValue(QStringLiteral("txtmdate"), QDate::currentDate());
  setEntering(true);
}

// Fills the boxes from a run of the shared m_run engine. The card is run up to the payment date,
// but the balances come from the last row up to the document date: run to the 30th for a document
// of the 15th, a row of the 20th is passed over.
void AdjustmentEntryScreen::processCard() {
  runCard(RunBoxes, [this](const QString& key, const QDate& payDate, const QDate& documentDate) {
    // Held in a named variable so that it lasts through the run and the reading of the boxes; an
    // unnamed result would be gone before the run began.
    const auto openings = ui::attachCourtOpenings(context());
    const ledger::CardRunResult result = m_run.run(key, payDate);
    // Copied before the result is tested, so m_card holds this run's rows even when the run is
    // refused.
    m_card = m_run.card();
    if (!result.ok())
      throw receipts::CardRefused{*result.refusal};
    return ledger::adjustmentEntryBoxes(ledger::lastRowUpTo(m_run.card(), documentDate));
  });
}

// Runs the card with an engine of its own and the adjustment-entry profile, then stores it.
// txtPamount is left out of the names, so an amount typed there stays for the split.
void AdjustmentEntryScreen::processHiddenCard() {
  QStringList names = RunBoxes;
  names.removeAll(QStringLiteral("txtPamount"));
  runCard(names, [this](const QString& key, const QDate& payDate, const QDate& documentDate) {
    ledger::CardEngine engine(context().db, ledger::adjustmentEntryCardProfile());
    const ledger::CardRunResult result = engine.run(key, payDate);
    m_card = engine.card();
    if (!result.ok())
      throw receipts::CardRefused{*result.refusal};
    // Reached only after an accepted run, since a refusal throws above and stores nothing. It
    // comes before the balances are read back.
    engine.storeCard();
    return ledger::adjustmentEntryReadBack(engine.card(), key, documentDate);
  });
}

// Shared frame of both runs. It reads the key and dates once, passes the same values to the run,
// and records them in m_shown if the balances were shown.
void AdjustmentEntryScreen::runCard(
    const QStringList& names,
    const std::function<ledger::BalanceBoxes(const QString& key, const QDate& payDate, const QDate& documentDate)>& run) {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  const QDate payDate = fields().value(QStringLiteral("txtPay_date")).toDate();
  const QDate documentDate = fields().value(QStringLiteral("txtRcp_date")).toDate();
  // Dropped before the run starts, so a run that fails leaves no record behind and document() will
  // not take the card's rates.
  m_shown.reset();
  if (showRunBalances(fields(), context().prompter, names, [&] { return run(key, payDate, documentDate); }))
    m_shown = ShownRun{key, payDate, documentDate};
}

// With no saved adjustment document there is nothing to print, so a message is shown and the
// layout is not opened.
void AdjustmentEntryScreen::printSlip() {
  const data::ResultTable slip = adjustmentSlipRows(context().db);
  if (slip.rows.isEmpty()) {
    context().prompter.stop(QStringLiteral("ยังไม่มีใบปรับปรุงหนี้ที่บันทึกไว้"), msg::CheckTitle);
    return;
  }
  receipts::printReceiptReport(context(), SlipLayout, slip);
}

// Prints the rows in m_card, which either card run replaces.
void AdjustmentEntryScreen::printCardBefore() {
  receipts::printContractCard(context(), fields(), m_card, QStringLiteral("rep_loan_detail22"),
                              {{QStringLiteral("rdate"), QDate::currentDate()}});
}

// Works out interest from the due date to the payment date on txtCredit and adds the interest
// already in txtDinterest. With principal 1000, new interest 50 and 20 in txtDinterest, txtInt
// becomes 70 and txtPamount 1070.
void AdjustmentEntryScreen::computeInterest() {
  const QDate from = fields().value(QStringLiteral("txtDue_date")).toDate();
  const QDate to = fields().value(QStringLiteral("txtPay_date")).toDate();
  // A missing date counts as no days, so that no interest arises from an empty box.
  const qint64 days = from.isValid() && to.isValid() ? from.daysTo(to) : 0;
  const Decimal interest = ledger::intervalInterest(amount("txtCredit"), days, amount("txtRate_n"));
  const Decimal settled = amount("txtAmount");
  // An amount entered in txtAmount goes first; at zero or below, the unpaid principal of the card
  // run is used.
  const Decimal principal = settled > Decimal() ? settled : amount("txtUnpaid");
  ui::setAmounts(fields(), {{"txtAmount", principal},
                            {"txtPay", principal},
                            {"txtInt", interest + amount("txtDinterest")},
                            {"txtPamount", principal + interest + amount("txtDinterest")}});
}

Decimal AdjustmentEntryScreen::amount(const char* name) const {
  return amountIn(const_cast<AdjustmentEntryScreen*>(this)->fields(), QString::fromLatin1(name));
}

// Starts from the whole amount in txtPamount, which is left as typed, and fills the parts from it.
// The namespace is written out because the method's own name would hide the free function.
void AdjustmentEntryScreen::splitTotal() {
  const AdjustmentSplit s = adjustments::splitTotal(amount("txtPamount"), splitBalances(fields()));
  ui::setAmounts(fields(), {{"txtPay", s.principal}, {"txtAmount", s.principalSettled}, {"txtInt", s.interest},
                            {"txtCharge", s.penalty}, {"txtPint_1", s.carried}, {"txtPint_2", s.current}});
}

// The other way round: txtAmount is given and stays, and the total is written to txtPamount with
// the other parts.
void AdjustmentEntryScreen::splitPrincipal() {
  const AdjustmentSplit s = adjustments::splitFromPrincipal(amount("txtAmount"), splitBalances(fields()));
  ui::setAmounts(fields(), {{"txtPay", s.principal}, {"txtPamount", s.total}, {"txtInt", s.interest},
                            {"txtCharge", s.penalty}, {"txtPint_1", s.carried}, {"txtPint_2", s.current}});
}

// Returns the first failure with the box it concerns, in the order missing boxes, contract, kind;
// an empty result lets the save go on.
std::optional<ui::CheckFailure> AdjustmentEntryScreen::check() {
  if (auto missing = receipts::receiptBoxesMissing(fields()))
    return missing;
  // A document needs the contract it names, found and shown.
  if (!m_contract || m_contract->text(QStringLiteral("mindex")) != fields().text(QStringLiteral("txtMindex")))
    return ui::CheckFailure{QStringLiteral("txtRentno"), ContractNotFound};
  if (fields().text(QStringLiteral("opt1")).isEmpty())
    return ui::CheckFailure{QStringLiteral("opt1"), NoKind};
  return std::nullopt;
}

// Collects the boxes into one document, used for both the loan_rcp row and the contract's stamp,
// so the two are built from the same values.
NewDocument AdjustmentEntryScreen::document() const {
  auto& f = const_cast<AdjustmentEntryScreen*>(this)->fields();
  NewDocument d;
  d.rid = f.text(QStringLiteral("txtRid"));
  d.mdate = f.value(QStringLiteral("txtmdate")).toDate();
  d.gcode = const_cast<AdjustmentEntryScreen*>(this)->context().session.gcode;
  d.projcode = f.text(QStringLiteral("txtProjcode"));
  d.projname = f.text(QStringLiteral("txtProjname"));
  d.rentno = f.text(QStringLiteral("txtRentno"));
  d.mindex = f.text(QStringLiteral("txtMindex"));
  d.rcpno = f.text(QStringLiteral("txtRcp_no"));
  d.date = f.value(QStringLiteral("txtRcp_date")).toDate();
  d.pay = amount("txtPay");
  d.intr = amount("txtInt");
  d.charge = amount("txtCharge");
  // The stored principal is the amount settled in txtAmount, not the remaining balance shown in
  // txtCapital.
  d.pcapital = amount("txtAmount");
  d.pint_1 = amount("txtPint_1");
  d.pint_2 = amount("txtPint_2");
  d.rate = amount("txtRate");
  d.rate_c = amount("txtRate_c");
  // The card's rates only from a run of this contract and these dates.
  if (m_shown && m_shown->mindex == d.mindex && m_shown->documentDate == d.date &&
      m_shown->payDate == f.value(QStringLiteral("txtPay_date")).toDate()) {
    d.rate_n = amount("txtRate_n");
    d.rate_nc = amount("txtRate_nc");
  }
  return d;
}

// Starts from the row already in the table, so columns that fillDocumentRow() does not set keep
// their values.
void AdjustmentEntryScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fillDocumentRow(r, document());
  table().setRecord(row, r);
}

void AdjustmentEntryScreen::writeDirect() {
  // Read under the save's lock, so the stamp writes back what is stored now.
  auto stored = data::Table(context().db, QStringLiteral("loan_rec")).byRowno(m_contract->rowno());
  // The contract may have been removed or finished since it was picked. Throwing here keeps the
  // stamp off such a row.
  if (!stored || stored->value(QStringLiteral("finish_flag")).toBool())
    throw data::DataError(data::DataError::Kind::Failed, ContractNotFound);
  stampContract(*stored, AdjustmentKind(fields().text(QStringLiteral("opt1")).toInt()), document(),
                QDateTime::currentDateTime(), context().session.pcUserID, fields().text(QStringLiteral("txtCname")));
  data::Table(context().db, QStringLiteral("loan_rec")).update(*stored);
}

// saveDocument() learns from this flag that the save went through.
void AdjustmentEntryScreen::afterSave() { m_saved = true; }

// Saves the document and prepares the next one for the same contract. A refused or failed save
// returns early and leaves the lists and buttons as they were.
void AdjustmentEntryScreen::saveDocument() {
  if (state() != ui::RecordState::Adding)
    return;
  // The boxes and the contract are copied before the save because it moves on to a new record,
  // after which they are put back.
  const receipts::FieldValues kept = receipts::fieldValues(fields(), keptAfterSave);
  const std::optional<data::Record> contract = m_contract;
  // Cleared first, so a success left from an earlier document cannot pass for this one.
  m_saved = false;
  saveNew();
  if (!m_saved)
    return;
  // The cycle has drawn the next number; the next document starts from this one.
  receipts::setFieldValues(fields(), kept);
  // Restored together with the boxes; without it check() would refuse the next document although
  // its contract is shown.
  m_contract = contract;
  ui::setFieldReadOnly(control(QStringLiteral("txtRid")), false);
  // cmdAdd stays off until the record date is left again, so the new number is passed through
  // before the next save.
  setEntering(false);
  receipts::fillReceiptList(m_documents, m_documentRows = adjustmentDocuments(context().db));
  focus(QStringLiteral("txtRid"));
}

// Gives up the current record and opens a new one at once. The emptying comes last because it
// works on the new record's boxes.
void AdjustmentEntryScreen::cancelDocument() {
  cancelRecord();
  addRecord();
  emptyDocument();
  focus(QStringLiteral("txtRid"));
}

void AdjustmentEntryScreen::exitDocuments() {
  leaveAsking(msg::ExitWork);
}

void AdjustmentEntryScreen::emptyDocument() {
  // txtRid is spared so that the new record's number survives the clearing; the office boxes are
  // filled again below.
  receipts::clearFieldsBut(fields(), {QStringLiteral("txtRid")});
  const common::Session& s = context().session;
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode);
  fields().setValue(QStringLiteral("txtP_code"), s.pcode);
  fields().setValue(QStringLiteral("txtCname"), s.PcName);
  ui::setFieldReadOnly(control(QStringLiteral("txtRid")), false);
  // Contract and run go with the boxes, so the empty document cannot be saved against the earlier
  // contract or take its rates.
  m_contract.reset();
  m_shown.reset();
  for (QTableWidget* list : {m_search, m_contracts, m_earlier})
    list->setVisible(false);
  button(QStringLiteral("cmdpay"))->setEnabled(false);
  button(QStringLiteral("cmdCapital"))->setEnabled(false);
  receipts::fillReceiptList(m_documents, m_documentRows = adjustmentDocuments(context().db));
  setEntering(false);
}

// Sets the buttons for the two stages of a document. The standard record commands stay hidden in
// both, as cmdAdd does the saving here, and leaving the screen is allowed in both.
void AdjustmentEntryScreen::setEntering(bool entering) {
  for (const char* name : {"cmdAddnew", "cmdEdit", "cmdSave", "cmdDelete", "cmdNewSave"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  allowExit(true);
  button(QStringLiteral("cmdAdd"))->setEnabled(entering);
  button(QStringLiteral("cmdCancel"))->setEnabled(entering);
}

// A name that matches no control is ignored.
void AdjustmentEntryScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

} // namespace adjustments
