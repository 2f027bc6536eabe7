/*
 * Runs the form on which stored adjustment documents, the loan_rcp rows with s_flag 1, are picked,
 * recalculated and saved again. A click in the document list ends in showRow, which fills the
 * boxes from the document, its province and its contract. A card run then fills the balance boxes,
 * the split methods read those boxes to divide an amount into interest, charge and principal, and
 * writeRecord turns the boxes into the stored row. The runs share m_card, the rows of the last
 * run, and m_shown, the contract and date whose balances are on screen. A split works on the
 * balances in the boxes, so a run belongs before it.
 */
#include "adjustments/screens/adjustment_edit_screen.h"

#include "ledger/court_openings.h"
#include "ui/fields/form_area.h"
#include "ui/outside_tables.h"
#include "adjustments/adjustment_document.h"
#include "adjustments/adjustment_split.h"
#include "adjustments/screens/adjustment_screen_parts.h"
#include "common/messages.h"
#include "common/screen_title.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ledger/adjustment_profiles.h"
#include "ledger/statement_queries.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/controls/controls.h"
#include "ui/controls/screen_commands.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "ui/report/print_layouts.h"
#include "ui/screen_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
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

// The card print of the screen and its designer button.
const QString CardLayout = QStringLiteral("rep_detail22");

// The boxes the card runs of the screen fill.
const QStringList RunBoxes{QStringLiteral("txt_principle"), QStringLiteral("txt_credit"),   QStringLiteral("txt_pay"),
                           QStringLiteral("txt_interest"),  QStringLiteral("txt_totint"),   QStringLiteral("txt_charge"),
                           QStringLiteral("txt_totloan"),   QStringLiteral("txtUnpaid"),    QStringLiteral("txtDinterest"),
                           QStringLiteral("txtRate_n"),     QStringLiteral("txtDate"),      QStringLiteral("txtDue_date")};

} // namespace

// The order of the steps matters: the fields are declared before the commands and handlers look up
// their controls, and the side lists are built before cancelDocument hides and refills them. The
// constructor ends by putting the form in its empty state, with the documents listed but none
// picked.
AdjustmentEditScreen::AdjustmentEditScreen(ui::ScreenContext& context, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_rcp")), adjustmentCycle(false), parent), m_run(context.db, ledger::courtOpeningsIn(context.db)) {
  setObjectName(QStringLiteral("f_loan_rcp1_ed"));
  // The title below reads tcompany from the session, so the office values are loaded first.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  setWindowTitle(common::screenTitle(QStringLiteral("การแก้ไขปรับปรุงหนี้  หรือ ปิดสัญญา"),
                                     context.session.tcompany.trimmed(), QDate::currentDate()));

  FieldSpec project = unbound("cboprojcode", "เลือกโครงการ", FieldKind::Combo);
  data::Database& db = context.db;
  // The choices are read from projitms when the callback runs, not here. db is itself a reference,
  // so the callback holds the context's database and not a local that ends with the constructor;
  // the context must outlive the form.
  project.choices = [&db] {
    QList<ui::Choice> choices;
    for (const data::Record& r : data::Table(db, QStringLiteral("projitms")).select({}, {}, QStringLiteral("pj_code")))
      choices << ui::Choice{r.text(QStringLiteral("pj_code")), r.text(QStringLiteral("pj_name"))};
    return choices;
  };
  using ui::beside;
  using ui::inGroup;
  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  // Hidden boxes still carry values: card runs fill several of them, txtPlan takes the project's
  // plan year, and txtCname is written to the document on saving.
  arrangement.hidden = {QStringLiteral("txtItem"),     QStringLiteral("txtCname"),    QStringLiteral("txtPlan"),
                        QStringLiteral("txtDate"),     QStringLiteral("txtDue_date"), QStringLiteral("txtUnpaid"),
                        QStringLiteral("txtDinterest"), QStringLiteral("txtRate_n"),  QStringLiteral("txtrate_nc"),
                        QStringLiteral("txtCode"),     QStringLiteral("txtPt_name"),  QStringLiteral("txtType"),
                        QStringLiteral("txtPl_name"),  QStringLiteral("txtTypeplan"), QStringLiteral("txtPo_name")};
  // Bound boxes name the loan_rcp column they stand for. Unbound ones are filled by showRow, the
  // lookups, the runs or the splits, and reach the record only where writeRecord copies them, as
  // it does txtPamount into payment. txtRcp_date is the document's own date, while txtPay_date is
  // the date a card run works to.
  declareFields(
      inGroup(QStringLiteral("การบันทึก"), {
          bound("txtRid", "เลขที่บันทึก", "rid", FieldKind::Text, true),
          beside(bound("txtMdate", "วันที่บันทึก", "mdate", FieldKind::Date)),
          beside(bound("txtItem", "ครั้งที่", "item", FieldKind::Integer, true)),
          bound("txtPv_code", "รหัสจังหวัด", "pv_code", FieldKind::Text, true),
          beside(unbound("txtP_code", "", FieldKind::Text, true, 4)),
          beside(unbound("txtProvince", "", FieldKind::Text, true, 30)),
          project,
          beside(bound("txtProjcode", "รหัสโครงการ", "projcode")),
          bound("txtProjname", "โครงการ", "projname", FieldKind::Text, false),
      }) +
      inGroup(QStringLiteral("สัญญา"), QList<FieldSpec>{
          bound("txtRentno", "สัญญาเลขที่", "rentno"),
          beside(unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date, true)),
          beside(bound("txtMindex", "", "mindex", FieldKind::Text, true)),
      } + memberAndContractFields()) +
      inGroup(QStringLiteral("ใบปรับปรุงหนี้"), {
          [] {
            FieldSpec s = bound("txtRcp_no", "ใบเสร็จเลขที่", "rcpno");
            s.width = LabelLength;
            return s;
          }(),
          beside(bound("txtRcp_date", "วันที่ใบเสร็จ", "date", FieldKind::Date)),
          beside(unbound("txtPay_date", "วันที่ชำระ", FieldKind::Date)),
          amountField("txtPay", "เงินต้น", "pay", false),
          beside(amountField("txtInt", "ดอกเบี้ย", "int", false)),
          beside(amountField("txtCharge", "ค่าปรับ", "charge", false)),
          amountField("txtCapital", "จำนวนเงินต้นคงเหลือ", "", false),
          beside(amountField("txtAmount", "จำนวนเงินต้นต้องชำระ", "", false)),
          beside(amountField("txtPamount", "จำนวนเงินชำระ", "", false)),
          unbound("txtCname", "", FieldKind::Text, true, 70),
      }) +
      inGroup(QStringLiteral("ยอดจากการประมวลผล"), balancePanelFields(QStringLiteral("txtrate_nc"))),
      arrangement);
  ui::setOpensMaximised(this);

  ui::placeCommands(this, fields(), button(QStringLiteral("cmdCancel")),
                {{"cmdProcess", "ประมวลผล ขำระเงิน", [this] { processCard(); }},
                 {"Command2", "ประมวลผล ขำระเงิน", [this] { processHiddenCard(); }, nullptr, false},
                 {"Mycommandbuttom2", "คำนวณเงินที่จ่าย", [this] { splitTotal(); }, "txtPamount"},
                 {"Mycommandbuttom7", "คำนวณเงินชำระ", [this] { splitPrincipal(); }, "txtAmount"},
                 // Buttons that are never shown.
                 {"cmdDetail", "พิมพ์ลูกหนี้รายตัว", [this] { printCard(); }, nullptr, false},
                 {"cmdPay", "คำนวณเงินที่จ่าย", [this] { splitInterestFirst(); }, nullptr, false},
                 {"cmdCapital", "คำนวณเงินชำระ", [this] { totalFromPrincipal(); }, nullptr, false},
                 {"Mycommandbuttom1", "ดูประมวล", [this] { showCardTable(this->context()); }, nullptr, false},
                 {"Mycommandbuttom3", "ดูงวดจริง", [this] { showSchedule(m_dus, QStringLiteral("loan_dus")); }, nullptr, false},
                 {"Mycommandbuttom4", "ดูงวดสัญญา", [this] { showSchedule(m_due, QStringLiteral("loan_due")); }, nullptr, false},
                 {"Mycommandbuttom5", "เรียงตามสัญญา", [this] { orderDocuments(QStringLiteral("mindex")); }, nullptr, false},
                 {"Mycommandbuttom6", "เรียงตามโครงการ", [this] { orderDocuments(QStringLiteral("projcode")); }, nullptr, false},
                 {"Command7", "แก้", [this] {
                    // Inside the constructor the plain name context means the parameter, which
                    // this lambda does not capture, so the method has to be called through this.
                    // The layout gets the rows of m_card as the last run left them.
                    ui::designLayout(this->context(), CardLayout, ledger::statementRows(this->context().db, m_card), this);
                  }, nullptr, false}});
  // Both buttons are disabled as well as hidden, so even a programmed click on them does nothing.
  button(QStringLiteral("cmdPay"))->setEnabled(false);
  button(QStringLiteral("cmdCapital"))->setEnabled(false);
  button(QStringLiteral("cmdSave"))->setText(QStringLiteral("บันทึกการแก้ไข"));

  buildLists();
  connectHandlers();
  // The same s_flag condition stands in orderDocuments; change both together, or sorting will
  // bring in a different set of documents.
  loadRows(QStringLiteral("s_flag = ?"), {1}, QStringLiteral("rid"));
  cancelDocument();
  // cancelDocument has just disabled this button, so it is enabled again after that call and not
  // before.
  button(QStringLiteral("cmdProcess"))->setEnabled(true);
}

AdjustmentEditScreen::~AdjustmentEditScreen() = default;

// Looks among the declared fields first, then among all child widgets by object name, which is how
// buttons and lists can be reached as well. The result is null when neither has the name. The
// const_cast is there because fields() is called on a non-const screen; nothing is changed.
QWidget* AdjustmentEditScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<AdjustmentEditScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

// Builds the five lists and gives three of them a click handler; the two schedule lists, m_due and
// m_dus, are for viewing only. The handlers use the clicked row number as an index into the
// records the list was filled from, so a list and its records must be filled together and in the
// same order.
void AdjustmentEditScreen::buildLists() {
  auto* row = new QHBoxLayout;
  m_documents = ui::makeSideList(QStringLiteral("Grid1"), receipts::receiptListCaptions(QStringLiteral("Item"), QStringLiteral("Mindex")), this);
  m_projects = ui::makeSideList(QStringLiteral("lstProj"), {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"),
                                                             QStringLiteral("จังหวัด"), QStringLiteral("แผนปี")}, this);
  m_contracts = ui::makeSideList(QStringLiteral("lstLoan_rec"), {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"),
                                                                  QStringLiteral("แผนปี"), QStringLiteral("วันที่")}, this);
  const QStringList schedule{QStringLiteral("ลำดับ"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่ชำระ"),
                             QStringLiteral("จำนวนเงิน"), QStringLiteral("ชื่อโครงการ")};
  m_due = ui::makeSideList(QStringLiteral("lstDue"), schedule, this);
  m_dus = ui::makeSideList(QStringLiteral("lstDus"), schedule, this);
  // The document list stays in the form; the pick lists open in the band over its edge.
  fieldLayout()->addWidget(m_documents);
  // These four share one row of the band and are shown and hidden by the handlers, showSchedule
  // and cancelDocument.
  for (QTableWidget* l : {m_projects, m_contracts, m_due, m_dus})
    row->addWidget(l);
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(row);
  m_documents->setVisible(true);
  // Every column of the list takes the document.
  connect(m_documents, &QTableWidget::cellClicked, this, [this](int r, int) {
    // The list is filled in table order, so the clicked row is also the table's row. Each pickRow
    // in this class is followed by showCommands, which keeps the add, edit and delete buttons out
    // of sight.
    pickRow(r);
    showCommands();
  });
  connect(m_projects, &QTableWidget::cellClicked, this, [this](int r, int) {
    // m_projectRows is empty until the project box is first entered, so the range test also covers
    // a click with no records behind it.
    if (r < 0 || r >= m_projectRows.size())
      return;
    const data::Record& p = m_projectRows[r];
    fields().setValue(QStringLiteral("cboprojcode"), p.value(QStringLiteral("pj_code")));
    fields().setValue(QStringLiteral("txtProjcode"), p.value(QStringLiteral("pj_code")));
    fields().setValue(QStringLiteral("txtProjname"), p.value(QStringLiteral("pj_name")));
    fields().setValue(QStringLiteral("txtProvince"), p.value(QStringLiteral("pj_pv_name")));
    fields().setValue(QStringLiteral("txtPlan"), p.value(QStringLiteral("pj_canc_yr")));
  });
  connect(m_contracts, &QTableWidget::cellClicked, this, [this](int r, int) {
    if (r < 0 || r >= m_contractRows.size())
      return;
    fields().setValue(QStringLiteral("txtRentno"), m_contractRows[r].value(QStringLiteral("rentno")));
    fields().setValue(QStringLiteral("txtRentdate"), m_contractRows[r].value(QStringLiteral("rentdate")));
  });
}

// Connects the focus and choice handlers, then replaces what the save, cancel and exit buttons do.
// It looks controls up by name, so the fields and buttons must exist already.
void AdjustmentEditScreen::connectHandlers() {
  m_hooks = new ui::FocusHooks(this);
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  m_hooks->onEnter(project, [this] {
    // The projects are read again on every entry, and the same result fills both m_projectRows and
    // the list, which keeps their row numbers equal.
    m_projectRows = data::Table(context().db, QStringLiteral("projitms")).select({}, {}, QStringLiteral("pj_code"));
    data::ResultTable shown;
    for (const data::Record& r : m_projectRows)
      shown.rows << QVariantList{r.value(QStringLiteral("pj_code")), r.value(QStringLiteral("pj_name")),
                                 r.value(QStringLiteral("pj_pv_name")), r.value(QStringLiteral("pj_canc_yr"))};
    ui::fillSideList(m_projects, shown);
    m_projects->setVisible(true);
    // The project and contract lists take turns: entering one box opens its list and closes the
    // other's.
    m_contracts->setVisible(false);
  });
  // activated comes only from a choice made by the user, so setting cboprojcode from showRow or
  // contractNumberLeft does not start this lookup and overwrite the project boxes.
  connect(project, &QComboBox::activated, this, [this, project] {
    const auto p = data::Table(context().db, QStringLiteral("projitms"))
                       .first(QStringLiteral("pj_code = ?"), {project->currentData().toString()});
    if (!p)
      return;
    fields().setValue(QStringLiteral("txtProjcode"), p->value(QStringLiteral("pj_code")));
    fields().setValue(QStringLiteral("txtProjname"), p->value(QStringLiteral("pj_name")));
    fields().setValue(QStringLiteral("txtProvince"), p->value(QStringLiteral("pj_pv_name")));
    fields().setValue(QStringLiteral("txtPlan"), p->value(QStringLiteral("pj_canc_yr")));
  });
  m_hooks->onEnter(c("txtRentno"), [this] {
    // Offers the contracts of the project named in txtProjname that are not finished. A null
    // finish_flag counts as not finished, which a plain comparison with false would miss, because
    // in SQL null equals nothing.
    m_contractRows = data::Table(context().db, QStringLiteral("loan_rec"))
                         .select(QStringLiteral("projname = ? AND (finish_flag IS NULL OR finish_flag = ?)"),
                                 {fields().text(QStringLiteral("txtProjname")), false}, QStringLiteral("rentno"));
    receipts::showContracts(m_contracts, m_contractRows);
    m_contracts->setVisible(true);
    m_projects->setVisible(false);
  });
  m_hooks->onLeave(c("txtRentno"), [this] { contractNumberLeft(); });
  // cancelDocument turns cmdProcess off; leaving the receipt date turns it on again.
  m_hooks->onLeave(c("txtRcp_date"), [this] { button(QStringLiteral("cmdProcess"))->setEnabled(true); });

  // A null slot removes every connection from this signal to the screen, including those made by
  // the base class. Without it one click would run the earlier handler and the new one. The cancel
  // and exit buttons are treated alike.
  disconnect(button(QStringLiteral("cmdSave")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdSave")), &QPushButton::clicked, this, &AdjustmentEditScreen::saveDocument);
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &AdjustmentEditScreen::cancelDocument);
  disconnect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &AdjustmentEditScreen::exitDocuments);
}

void AdjustmentEditScreen::showCommands() {
  // The screen adds and deletes nothing: only its save stays of the cycle's commands.
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdDelete"})
    button(QString::fromLatin1(name))->setVisible(false);
  button(QStringLiteral("cmdSave"))->setVisible(true);
}

// Refills the list from the table and then colours it. It reads txtRid to find the shown document,
// so callers set or clear the boxes before calling it.
void AdjustmentEditScreen::showDocuments() {
  QList<data::Record> rows;
  for (int i = 0; i < table().size(); ++i)
    rows << table().row(i);
  receipts::fillReceiptList(m_documents, rows);
  // The shown document's row stands out.
  const QString rid = fields().text(QStringLiteral("txtRid"));
  // List row r and rows[r] are the same record. Cells without an item are skipped, and with txtRid
  // empty every cell painted is white, so no old highlight remains after a cancel.
  for (int r = 0; r < m_documents->rowCount(); ++r)
    for (int col = 0; col < 10; ++col)
      if (QTableWidgetItem* item = m_documents->item(r, col))
        item->setBackground(!rid.isEmpty() && rows[r].text(QStringLiteral("rid")) == rid ? QColor(255, 200, 200)
                                                                                         : QColor(Qt::white));
}

// Lets the base class show the row first, then fills the boxes that need another table, a
// calculation or a column they are not bound to. It sets them from stored data, so whoever wants
// to keep typed values must put them back afterwards, as saveDocument and orderDocuments do.
void AdjustmentEditScreen::showRow(int row) {
  RecordScreen::showRow(row);
  const data::Record d = table().row(row);
  data::Database& db = context().db;
  fields().setValue(QStringLiteral("cboprojcode"), d.value(QStringLiteral("projcode")));
  // The run date starts as the document's date. A run made without changing either date therefore
  // passes the date test in runShown.
  fields().setValue(QStringLiteral("txtPay_date"), d.value(QStringLiteral("date")));
  // The stored total, so that a save that does not split again writes it back.
  fields().setValue(QStringLiteral("txtPamount"), d.value(QStringLiteral("payment")));
  fields().setValue(QStringLiteral("txtRate_n"), d.value(QStringLiteral("rate_n")));
  fields().setValue(QStringLiteral("txtrate_nc"), d.value(QStringLiteral("rate_nc")));
  // The document's pv_code is matched with pvscode, not with the province table's own pv_code; the
  // latter is what txtP_code shows. Without a match both boxes are emptied, so no province of an
  // earlier document stays.
  const auto province = data::Table(db, QStringLiteral("province"))
                            .first(QStringLiteral("pvscode = ?"), {d.text(QStringLiteral("pv_code"))});
  fields().setValue(QStringLiteral("txtP_code"), province ? province->value(QStringLiteral("pv_code")) : QVariant());
  fields().setValue(QStringLiteral("txtProvince"), province ? province->value(QStringLiteral("pv_name")) : QVariant());
  const auto contract = data::Table(db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ?"), {d.text(QStringLiteral("mindex"))});
  // The pointer is into the local optional and is valid only during this method; null stands for a
  // document whose contract is not found.
  showContract(fields(), db, contract ? &*contract : nullptr);
  // A missing contract gives a default Decimal here, so the calculation below still has a
  // principal to start from.
  const Decimal principle = contract ? contract->value(QStringLiteral("principle")).value<Decimal>() : Decimal();
  fields().setValue(QStringLiteral("txtCapital"),
                    QVariant::fromValue(principalLeft(db, d.text(QStringLiteral("mindex")), principle,
                                                      d.value(QStringLiteral("date")).toDate())));
  button(QStringLiteral("cmdCancel"))->setEnabled(true);
  // Comes last because the highlight depends on the txtRid now shown.
  showDocuments();
}

// Resolves the typed contract number when the focus leaves its box. Outside editing, or with the
// box empty, nothing is looked up. A number not found empties txtMindex, and check then refuses
// the save with the same message, so a document cannot keep the old key under a new number.
void AdjustmentEditScreen::contractNumberLeft() {
  const QString typed = fields().text(QStringLiteral("txtRentno"));
  if (typed.isEmpty() || state() != ui::RecordState::Editing)
    return;
  const auto found = contractBeginning(context().db, typed, false);
  if (!found) {
    // The key may no longer name another contract than the one typed.
    fields().setValue(QStringLiteral("txtMindex"), QVariant());
    context().prompter.stop(ContractNotFound, msg::CheckTitle);
    return;
  }
  showContract(fields(), context().db, &*found);
  // The key and the project are the found contract's own.
  fields().setValue(QStringLiteral("txtMindex"), found->value(QStringLiteral("mindex")));
  fields().setValue(QStringLiteral("txtProjcode"), found->value(QStringLiteral("projcode")));
  fields().setValue(QStringLiteral("cboprojcode"), found->value(QStringLiteral("projcode")));
  fields().setValue(QStringLiteral("txtProjname"), found->value(QStringLiteral("projname")));
}

// Common frame of both card runs. Key and date are read once, before the run, so what m_shown
// records is exactly what the run was given. m_shown is cleared first and set only on success:
// after a refused run runShown is false and writeRecord leaves the card-based columns alone.
void AdjustmentEditScreen::showRun(const std::function<ledger::BalanceBoxes(const QString&, const QDate&)>& run) {
  const QString key = fields().text(QStringLiteral("txtMindex"));
  const QDate asOf = fields().value(QStringLiteral("txtPay_date")).toDate();
  m_shown.reset();
  if (showRunBalances(fields(), context().prompter, RunBoxes, [&] { return run(key, asOf); }))
    m_shown = ShownRun{key, asOf};
}

void AdjustmentEditScreen::processCard() {
  showRun([this](const QString& key, const QDate& asOf) {
    // Kept in a named local so that it lasts until the run and the reading of its rows are over;
    // as a temporary it would be gone before the run starts.
    const auto openings = ui::attachCourtOpenings(context());
    const ledger::CardRunResult result = m_run.run(key, asOf);
    // Taken before the refusal test, so m_card follows the latest run even when that run is
    // refused. Printing and the layout command read it.
    m_card = m_run.card();
    if (!result.ok())
      throw receipts::CardRefused{*result.refusal};
    return ledger::adjustmentEditBoxes(ledger::lastRowOn(m_run.card(), key, asOf));
  });
}

// The second way to run the card, with its own engine and profile instead of m_run. It also stores
// the card, and reads the balances back by the receipt's date and number rather than from the last
// row on the run date. Both runs fill the same boxes and m_card.
void AdjustmentEditScreen::processHiddenCard() {
  showRun([this](const QString& key, const QDate& asOf) {
    ledger::CardEngine engine(context().db, ledger::adjustmentEditCardProfile());
    const ledger::CardRunResult result = engine.run(key, asOf);
    m_card = engine.card();
    if (!result.ok())
      throw receipts::CardRefused{*result.refusal};
    // Stands after the refusal test, because the throw above must leave a refused card unstored.
    engine.storeCard();
    return ledger::adjustmentEditReadBack(engine.card(), key, fields().value(QStringLiteral("txtRcp_date")).toDate(),
                                          fields().text(QStringLiteral("txtRcp_no")));
  });
}

Decimal AdjustmentEditScreen::amount(const char* name) const {
  return amountIn(const_cast<AdjustmentEditScreen*>(this)->fields(), QString::fromLatin1(name));
}

// Works forward from the total paid in txtPamount, which it leaves as typed, and fills the parts
// and txtAmount. The balances come from the boxes, not from a new run.
void AdjustmentEditScreen::splitTotal() {
  // The namespace is needed: inside this class the bare name finds the member function, which
  // hides the free one.
  const AdjustmentSplit s = adjustments::splitTotal(amount("txtPamount"), splitBalances(fields()));
  ui::setAmounts(fields(), {{"txtInt", s.interest}, {"txtCharge", s.penalty}, {"txtPay", s.principal},
                            {"txtAmount", s.principalSettled}});
}

// The reverse of splitTotal: it starts from the principal to settle in txtAmount and fills the
// parts and the total. Each of the two overwrites the other's starting box, so the last one used
// decides the amounts.
void AdjustmentEditScreen::splitPrincipal() {
  const AdjustmentSplit s = adjustments::splitFromPrincipal(amount("txtAmount"), splitBalances(fields()));
  ui::setAmounts(fields(), {{"txtInt", s.interest}, {"txtCharge", s.penalty}, {"txtPay", s.principal},
                            {"txtPamount", s.total}});
}

void AdjustmentEditScreen::printCard() {
  receipts::printContractCard(context(), fields(), m_card, CardLayout, {{QStringLiteral("rdate"), QDate::currentDate()}});
}

void AdjustmentEditScreen::splitInterestFirst() {
  // The older split: the interest first, all the rest as principal.
  const Decimal total = amount("txtPamount");
  // Interest is held between zero and the total. With 300 interest due, a total of 1000 gives 300
  // interest and 700 principal, while a total of 200 gives 200 interest and no principal.
  const Decimal interest = std::max(Decimal(), std::min(total, amount("txt_totint")));
  ui::setAmounts(fields(), {{"txtInt", interest}, {"txtCharge", Decimal()}, {"txtPay", total - interest},
                            {"txtAmount", total - interest}});
}

void AdjustmentEditScreen::totalFromPrincipal() {
  // The older reverse split: the principal to settle with the whole interest.
  const Decimal principal = amount("txtAmount");
  // The interest is taken whole, with no limit: 700 principal and 300 interest make a total of
  // 1000. The charge is set to zero, so one left by another split does not stay beside the new
  // total.
  const Decimal interest = amount("txt_totint");
  ui::setAmounts(fields(), {{"txtPay", principal}, {"txtInt", interest}, {"txtCharge", Decimal()},
                            {"txtPamount", principal + interest}});
}

void AdjustmentEditScreen::showSchedule(QTableWidget* list, const QString& table) {
  guarded([&] {
    ui::fillSideList(list, scheduleRows(context().db, table, fields().text(QStringLiteral("txtProjname")),
                                        fields().text(QStringLiteral("txtRentno"))));
  });
  // Shows the list asked for and closes the other three, so one schedule or pick list is open at a
  // time.
  for (QTableWidget* l : {m_projects, m_contracts, m_due, m_dus})
    l->setVisible(l == list);
}

// Loading in a new order changes the row numbers, so the document is found again by its rid, and
// the typed values are put back over the stored ones that picking it brings in. The field name
// goes straight into the sort clause and must be a loan_rcp column.
void AdjustmentEditScreen::orderDocuments(const QString& field) {
  // The list takes the new order; the document shown stays, as typed.
  const QString shown = state() == ui::RecordState::Editing ? fields().text(QStringLiteral("txtRid")) : QString();
  QList<QPair<QString, QVariant>> typed;
  for (const ui::FieldSpec& box : fields().specs())
    typed << qMakePair(box.control, fields().value(box.control));
  // rid settles ties, so documents of one contract or project keep a steady order.
  loadRows(QStringLiteral("s_flag = ?"), {1}, field + QStringLiteral(", rid"));
  for (int r = 0; r < table().size(); ++r)
    if (!shown.isEmpty() && table().row(r).text(QStringLiteral("rid")) == shown)
      pickRow(r);
  // Must follow pickRow, which refills the boxes. It also restores txtRid before showDocuments
  // looks for the row to highlight.
  for (const auto& [control, value] : typed)
    fields().setValue(control, value);
  showCommands();
  showDocuments();
}

// Returns the first failure only, in the order of the tests, with the box it belongs to.
std::optional<ui::CheckFailure> AdjustmentEditScreen::check() {
  const auto empty = [this](const char* name) { return fields().text(QString::fromLatin1(name)).isEmpty(); };
  if (empty("txtRid"))
    return ui::CheckFailure{QStringLiteral("txtRid"), msg::MissingCode};
  if (empty("txtFirstname"))
    return ui::CheckFailure{QStringLiteral("txtFirstname"), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ")};
  if (empty("txtFarmer"))
    return ui::CheckFailure{QStringLiteral("txtFarmer"), QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย")};
  if (empty("txtRentno"))
    return ui::CheckFailure{QStringLiteral("txtRentno"), QStringLiteral("เลขสัญญาไม่ได้ป้อน กรุณาป้อนเลขสัญญา")};
  // txtMindex is read-only, so the failure points to txtRentno, the box where the user can correct
  // it.
  if (empty("txtMindex"))
    return ui::CheckFailure{QStringLiteral("txtRentno"), ContractNotFound};
  return std::nullopt;
}

// The test returns true when the save must be refused: the row is gone, or now holds another rid.
// Row number and rid are copied into the callback because it runs after this method has returned.
QList<data::LockedCheck> AdjustmentEditScreen::lockedChecks(bool) {
  // The picked row itself must still be stored under its number.
  const qint64 rowno = table().row(nrec()).rowno();
  const QString rid = fields().text(QStringLiteral("txtRid"));
  data::Database& db = context().db;
  return {{QStringLiteral("loan_rcp"), rid,
           [&db, rowno, rid] {
             const auto stored = data::Table(db, QStringLiteral("loan_rcp")).byRowno(rowno);
             return !stored || stored->text(QStringLiteral("rid")) != rid;
           },
           ContractNotFound, QStringLiteral("txtRid")}};
}

// Tells whether the balances on screen belong to the document as it now stands. The run used
// txtPay_date but the comparison is with txtRcp_date: a run to 31 March counts for a receipt of 31
// March, and stops counting once the receipt date becomes 1 April or the contract key changes.
bool AdjustmentEditScreen::runShown() const {
  auto& f = const_cast<AdjustmentEditScreen*>(this)->fields();
  return m_shown && m_shown->mindex == f.text(QStringLiteral("txtMindex")) &&
         m_shown->asOf == f.value(QStringLiteral("txtRcp_date")).toDate();
}

// Starts from the loaded record, so columns without a box keep their values. The bound boxes go in
// first and the list of values after them, so the list wins where both set a column.
void AdjustmentEditScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fields().toRecord(r);
  // The principal paid feeds several columns. With 700 paid, 200 in txt_credit and 5000 in
  // txt_principle, pcap_1 is 500, pcap_2 is 200 and bcapital is 4300. Without a matching run,
  // pcap_1, pcap_2, pint_1, pint_2 and bcapital are not touched.
  const Decimal pay = amount("txtPay");
  QList<QPair<const char*, QVariant>> values{{"payment", QVariant::fromValue(amount("txtPamount"))},
                                             {"pcapital", QVariant::fromValue(pay)},
                                             {"pcharge", QVariant::fromValue(amount("txtCharge"))},
                                             {"date_e", QDateTime::currentDateTime()},
                                             {"cuserid", context().session.pcUserID},
                                             {"cname", fields().text(QStringLiteral("txtCname"))}};
  // The parts worked out from the card only from a run of this contract at the document's date.
  if (runShown())
    values << QPair<const char*, QVariant>{"pcap_1", QVariant::fromValue(pay - amount("txt_credit"))}
           << QPair<const char*, QVariant>{"pcap_2", QVariant::fromValue(amount("txt_credit"))}
           << QPair<const char*, QVariant>{"pint_1", QVariant::fromValue(amount("txt_pay"))}
           << QPair<const char*, QVariant>{"pint_2", QVariant::fromValue(amount("txt_interest"))}
           << QPair<const char*, QVariant>{"bcapital", QVariant::fromValue(amount("txt_principle") - pay)};
  for (const auto& v : values)
    r.setValue(QString::fromLatin1(v.first), v.second);
  table().setRecord(row, r);
}

// Saves, then opens the same document again so that it can be corrected further. Leaving the
// Editing state is the sign of success; after a refusal the method stops and the typed values stay
// in place.
void AdjustmentEditScreen::saveDocument() {
  if (state() != ui::RecordState::Editing)
    return;
  const int row = nrec();
  // Row number and typed values are taken before the save, since picking the row again refills the
  // boxes, for instance txtPay_date with the document's date.
  const receipts::FieldValues typed = receipts::fieldValues(fields());
  saveEdit();
  if (state() == ui::RecordState::Editing)
    return; // refused or failed: the cycle kept what was typed
  // The same document may be changed and saved again.
  pickRow(row);
  showCommands();
  receipts::setFieldValues(fields(), typed);
  // showRow enables this button when the document is opened again, so it is disabled after that.
  button(QStringLiteral("cmdCancel"))->setEnabled(false);
  showDocuments();
}

// Empties the form; the constructor uses it too, for the opening state. The cycle's own cancel is
// called only while editing, as there is otherwise nothing to give up.
void AdjustmentEditScreen::cancelDocument() {
  if (state() == ui::RecordState::Editing)
    cancelRecord();
  // The balances of the last run stay; everything else is emptied.
  receipts::clearFieldsBut(fields(), RunBoxes + QStringList{QStringLiteral("txtPv_code"), QStringLiteral("txtP_code")});
  // Set after the clearing, which would empty it. writeRecord stores this box as cname.
  fields().setValue(QStringLiteral("txtCname"), context().session.PcName);
  button(QStringLiteral("cmdProcess"))->setEnabled(false);
  button(QStringLiteral("cmdCancel"))->setEnabled(false);
  button(QStringLiteral("cmdSave"))->setEnabled(false);
  for (QTableWidget* l : {m_projects, m_contracts, m_due, m_dus})
    l->setVisible(false);
  showCommands();
  // txtRid is empty by now, so this repaint removes the highlight.
  showDocuments();
  if (QWidget* rid = control(QStringLiteral("txtRid")))
    rid->setFocus(Qt::OtherFocusReason);
}

void AdjustmentEditScreen::exitDocuments() {
  leaveAsking(msg::ExitWork);
}

} // namespace adjustments
