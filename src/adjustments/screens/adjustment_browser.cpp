/*
 * Lists the stored adjustment documents and shows one at a time in the boxes, without writing to
 * the database. Row r of the list stands for m_rows[r]; fillList() reads both again in the order
 * m_order and tints the row whose rid is m_shownRid. A click or a search leads to showDocument(),
 * which copies the document's fields and then looks up its province, contract and remaining
 * principal. Leaving the contract number box instead fills in the contract alone. Both ways end by
 * bringing the code drop-downs in line with the code boxes.
 */
#include "adjustments/screens/adjustment_browser.h"

#include "adjustments/adjustment_document.h"
#include "adjustments/screens/adjustment_screen_parts.h"
#include "codes/screens/code_choices.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "common/messages.h"
#include "common/screen_title.h"
#include "contracts/keys.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/fields/form_area.h"
#include "ui/grid/side_list.h"
#include "ui/screen_window.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace adjustments {

using common::Decimal;
using ui::FieldKind;
using ui::FieldSpec;
using ui::unbound;
namespace msg = common::messages;

namespace {

const QString NotFound = QStringLiteral("ค้นหาเลขสัญญาไม่พบ");
const QString NotFoundTitle = QStringLiteral("ใส่รหัสใหม่");

// The contract's three code drop-downs, by code table.
const QList<QPair<const char*, const char*>> CodeLists{{"pjobjs", "cboBorw"}, {"pjtypes", "cboProj"}, {"pjloans", "cboLoan"}};

// Takes the drop-down's name from CodeLists, so a table that is not listed there gives an empty
// FieldSpec. A new code list therefore needs its entry in CodeLists first.
FieldSpec codeList(data::Database& db, const char* table, const char* caption) {
  for (const auto& l : CodeLists)
    if (qstrcmp(l.first, table) == 0) {
      FieldSpec s = unbound(l.second, caption, FieldKind::Combo);
      s.choices = codes::codeChoices(db, QString::fromLatin1(table), codes::PickOrder::ByCode, qstrcmp(table, "pjloans") == 0);
      return s;
    }
  return {};
}

FieldSpec projectList(data::Database& db) {
  FieldSpec s = unbound("cboprojcode", "โครงการ", FieldKind::Combo);
  // Runs the query each time it is called, not once at construction, so a list refilled on entry
  // shows the projects as stored then. It holds the database by reference, which must outlive the
  // fields.
  s.choices = [&db] {
    QList<ui::Choice> choices;
    // The code is the value a choice stands for; name, province and year are joined for display
    // alone.
    for (const data::Record& r : data::Table(db, QStringLiteral("projitms")).select({}, {}, QStringLiteral("pj_code")))
      choices << ui::Choice{r.text(QStringLiteral("pj_code")),
                            QStringList{r.text(QStringLiteral("pj_name")), r.text(QStringLiteral("pj_pv_name")),
                                        r.text(QStringLiteral("pj_canc_yr"))}
                                .join(QLatin1Char(' '))};
    return choices;
  };
  return s;
}

QList<FieldSpec> fieldSpecs(data::Database& db) {
  using ui::beside;
  using ui::inGroup;
  FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, true);
  // Thirteen digits in groups of 1, 4, 5, 2 and 1.
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  const auto money = [](const char* control, const char* label) {
    return unbound(control, label, FieldKind::Amount, true);
  };
  // The control names are the keys by which the methods below reach the boxes, so a changed name
  // has to be changed in showDocument(), connectCodeLists() and the others as well. The order of
  // the entries is the order on the screen, with beside() continuing the row of the field before
  // it.
  return inGroup(QStringLiteral("ใบปรับปรุงหนี้"), {
             unbound("txtRid", "เลขที่บันทึก", FieldKind::Text, true, 15),
             beside(unbound("txtMdate", "วันที่", FieldKind::Date, true)),
             beside(unbound("txtItem", "ครั้งที่", FieldKind::Integer, true, 3)),
             unbound("txtRcp_no", "ใบเสร็จเลขที่", FieldKind::Text, true, LabelLength),
             beside(unbound("txtBook", "เล่มที่", FieldKind::Text, true, LabelLength)),
             beside(unbound("txtSbook", "เลขที่", FieldKind::Text, true, 7)),
             unbound("txtRcp_date", "วันที่ใบเสร็จ", FieldKind::Date, true),
             beside(unbound("txtPay_date", "วันที่ชำระ", FieldKind::Date, true)),
             beside(unbound("txtLdate", "วันที่ล่าสุด", FieldKind::Date, true)),
             money("txtPay", "เงินต้น"),
             beside(money("txtInt", "ดอกเบี้ย")),
             beside(money("txtCharge", "ค่าปรับ")),
             money("txtPcap_1", "เงินต้นค้างชำระ"),
             beside(money("txtPcap_2", "เงินต้นครบชำระ")),
             money("txtPint_1", "ดอกเบี้ยค้างรับ"),
             beside(money("txtPint_2", "ดอกเบี้ยครบชำระ")),
             unbound("txtRate_n", "% ดอกเบี้ย", FieldKind::Amount, true),
             beside(unbound("txtrate_nc", "", FieldKind::Amount, true)),
             beside(money("txtCapital", "จำนวนเงินต้นคงเหลือ")),
         }) +
         inGroup(QStringLiteral("สัญญา"), {
             projectList(db),
             beside(unbound("txtProjcode", "", FieldKind::Text, true, 5)),
             beside(unbound("txtProjname", "", FieldKind::Text, true, 50)),
             unbound("txtRentno", "สัญญาเลขที่", FieldKind::Text, false, 12),
             beside(unbound("txtMindex", "", FieldKind::Text, true, 21)),
             unbound("txtPv_code", "รหัสจังหวัด", FieldKind::Text, true, 4),
             beside(unbound("txtP_code", "", FieldKind::Text, true, 4)),
             beside(unbound("txtProvince", "", FieldKind::Text, true, 30)),
             farmer,
             beside(unbound("txtSex", "คำนำหน้า", FieldKind::Text, true, 20)),
             unbound("txtFirstname", "ชื่อ", FieldKind::Text, true, 30),
             beside(unbound("txtLastname", "นามสกุล", FieldKind::Text, true, 30)),
             unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date, true),
             beside(unbound("txtLoandate", "วันที่รับเงินกู้", FieldKind::Date, true)),
             beside(money("txtPrinciple", "จำนวนเงินให้กู้")),
             unbound("txtRate", "อัตราดอกเบี้ย", FieldKind::Amount, true),
             beside(unbound("txtRate_c", "อัตราค่าปรับ", FieldKind::Amount, true)),
             beside(unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2)),
             codeList(db, "pjobjs", "ประเภทกู้ยืม"),
             beside(unbound("txtTypeplan", "", FieldKind::Text, true, 2)),
             beside(unbound("txtPo_name", "", FieldKind::Text, true, 50)),
             codeList(db, "pjtypes", "งาน"),
             beside(unbound("txtCode", "", FieldKind::Text, true, 2)),
             beside(unbound("txtPt_name", "", FieldKind::Text, true, 50)),
             codeList(db, "pjloans", "ประเภทเงินกู้"),
             beside(unbound("txtType", "", FieldKind::Text, true, 2)),
             beside(unbound("txtPl_name", "", FieldKind::Text, true, 50)),
             unbound("txtEditdate", "วันที่จัดทำ", FieldKind::Date, true),
             beside(unbound("edtRemarks", "หมายเหตุ", FieldKind::Text, true, 60)),
             unbound("txtCname", "", FieldKind::Text, true, 70),
         });
}

} // namespace

// Builds the fields, then the list and the buttons, and connects the focus hooks last, because
// those look up controls that must already exist.
AdjustmentBrowser::AdjustmentBrowser(ui::ScreenContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
  setObjectName(QStringLiteral("f_loan_rcp1_ed_sh"));
  // Goes before the title, which takes the office name from the session passed here.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  setWindowTitle(common::screenTitle(QStringLiteral("การออกใบปรับปรุงหนี้"), context.session.mcompany.trimmed(),
                                     QDate::currentDate()));
  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  const QList<FieldSpec> specs = fieldSpecs(context.db);
  m_fields.build(specs, &data::tableSchema(QStringLiteral("loan_rcp")));
  ui::FieldLayout arrangement;
  arrangement.columns = 3;
  // Hidden but still a field: clearDocument() puts the computer's name into it.
  arrangement.hidden = {QStringLiteral("txtCname")};
  column->addWidget(m_fields.layOut(specs, arrangement));
  m_fields.setReadOnly(false);
  m_list = ui::makeSideList(QStringLiteral("Grid1"), receipts::receiptListCaptions(QStringLiteral("ครั้งที่"), QStringLiteral("ลำดับที่")), this);
  m_list->setVisible(true);
  column->addWidget(m_list, 1);
  // The column does not matter; a click anywhere in a row shows its document.
  connect(m_list, &QTableWidget::cellClicked, this, [this](int r, int) { showDocument(r); });

  auto* bar = new QHBoxLayout;
  const struct {
    const char* name;
    const char* caption;
    std::function<void()> action;
  } buttons[] = {{"Mycommandbuttom2", "ค้นหา", [this] { findByContract(); }},
                 {"Mycommandbuttom5", "เรียงตามสัญญา", [this] { sortBy(QStringLiteral("mindex")); }},
                 {"Mycommandbuttom6", "เรียงตามโครงการ", [this] { sortBy(QStringLiteral("projcode")); }},
                 {"Mycommandbuttom3", "เรียงตามเลขที่ใบเสร็จ", [this] { sortBy(QStringLiteral("rcpno")); }},
                 {"Mycommandbuttom1", "ดูประมวล", [this] { showCard(); }},
                 {"cmdCancel", "ยกเลิก", [this] { clearDocument(); }},
                 {"cmdExit", "ออก", [this] { exitBrowser(); }}};
  // showDocument() and clearDocument() find cmdCancel again by its name, so renaming it here has
  // to be matched there.
  for (const auto& b : buttons) {
    auto* button = new ui::mycommandbuttom(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), this);
    connect(button, &QPushButton::clicked, this, b.action);
    bar->addWidget(button);
  }
  bar->addStretch(1);
  outer->addLayout(bar);
  ui::setOpensMaximised(this);

  auto* hooks = new ui::FocusHooks(this);
  // The lookup runs when the focus leaves the box, not on each key, so it sees the number as
  // finally typed.
  hooks->onLeave(control(QStringLiteral("txtRentno")), [this] { contractNumberLeft(); });
  connectCodeLists(*hooks);
  fillList();
  // Has to follow the creation of the buttons, since it looks up cmdCancel to disable it.
  clearDocument();
  // The document with the highest record number is the current row.
  m_list->setCurrentCell(int(m_rows.size()) - 1, 0);
}

// Gives the four drop-downs two behaviours: entering one reloads its choices, and choosing an
// entry fills the boxes beside it.
void AdjustmentBrowser::connectCodeLists(ui::FocusHooks& hooks) {
  // Each list reads its code table again when it is entered to be opened.
  for (const char* name : {"cboprojcode", "cboBorw", "cboProj", "cboLoan"}) {
    auto* list = qobject_cast<QComboBox*>(control(QString::fromLatin1(name)));
    const auto choices = m_fields.declared(QString::fromLatin1(name))->choices;
    hooks.onEnter(list, [list, choices] {
      // Remembered before clear() drops it, so that the reload keeps the chosen code.
      const QString current = list->currentData().toString();
      // Without this, clearing and refilling would send index changes as though the choice had
      // moved.
      const QSignalBlocker quiet(list);
      list->clear();
      // The blank first entry stands for no code and is the fallback for a code no longer in the
      // table.
      list->addItem(QString(), QString());
      // Each entry shows the code and name, or the code alone when there is no name; the code is
      // stored as the item's data and is what findData() looks for.
      for (const ui::Choice& c : choices())
        list->addItem(c.second.isEmpty() ? c.first : c.first + QLatin1Char(' ') + c.second, c.first);
      // findData() gives -1 for a code that has left the table; max() turns that into 0, the blank
      // entry.
      list->setCurrentIndex(std::max(0, list->findData(current)));
    });
  }
  // A choice puts its row's code and name into the boxes; passing through changes nothing.
  for (const receipts::ContractCode& c : receipts::contractCodes())
    for (const auto& l : CodeLists)
      if (qstrcmp(l.first, c.table) == 0) {
        auto* list = qobject_cast<QComboBox*>(control(QString::fromLatin1(l.second)));
        // activated is sent when the user picks an entry, not when setValue() changes the list, so
        // showing a document does not set off this lookup. `c` is captured by copy because the
        // loop variable is gone by then.
        connect(list, &QComboBox::activated, this, [this, list, c] {
          const QString code = list->currentData().toString();
          const auto found = receipts::codeRow(m_context.db, c, code);
          // The code goes into its box even when no row is found for it; the name box is then
          // emptied, so no old name stays beside a new code.
          m_fields.setValue(QString::fromLatin1(c.codeControl), code);
          m_fields.setValue(QString::fromLatin1(c.nameControl), found ? found->text(QString::fromLatin1(c.nameField)) : QString());
        });
      }
  auto* projects = qobject_cast<QComboBox*>(control(QStringLiteral("cboprojcode")));
  connect(projects, &QComboBox::activated, this, [this, projects] {
    const auto p = data::Table(m_context.db, QStringLiteral("projitms"))
                       .first(QStringLiteral("pj_code = ?"), {projects->currentData().toString()});
    // Unlike the code lists above, the blank entry or an unknown project leaves the four boxes as
    // they stand.
    if (!p)
      return;
    // txtProvince is among them, so picking a project replaces the province name that came from
    // the document or contract.
    const QList<QPair<const char*, const char*>> copied{{"txtProjcode", "pj_code"}, {"txtProjname", "pj_name"},
                                                        {"txtProvince", "pj_pv_name"}, {"txtPlan", "pj_canc_yr"}};
    for (const auto& c : copied)
      m_fields.setValue(QString::fromLatin1(c.first), p->value(QString::fromLatin1(c.second)));
  });
}

// Reads the code boxes and sets the drop-down that belongs to each, paired by table name. It must
// run after the boxes are filled, which is why both callers put it right after showContract().
void AdjustmentBrowser::showCodeLists() {
  for (const receipts::ContractCode& c : receipts::contractCodes())
    for (const auto& l : CodeLists)
      if (qstrcmp(l.first, c.table) == 0)
        m_fields.setValue(QString::fromLatin1(l.second), m_fields.text(QString::fromLatin1(c.codeControl)));
}

// Asks the field set first, then searches the child widgets by object name. The result is null
// when neither knows the name, so the focus calls test it.
QWidget* AdjustmentBrowser::control(const QString& name) const {
  if (QWidget* w = m_fields.control(name))
    return w;
  return findChild<QWidget*>(name);
}

// Reads the documents from the database again on each call, so changes stored elsewhere appear
// with the next sort, click or clear. It replaces m_rows, which ends references into the old rows.
void AdjustmentBrowser::fillList() {
  // Keeps the position, not the document: row 3 stays current even if another document now stands
  // there. sortBy() corrects that by rid.
  const int current = m_list->currentRow();
  m_rows = adjustmentDocuments(m_context.db, m_order);
  receipts::fillReceiptList(m_list, m_rows);
  // Sets the colour on each row, white included, so the tint leaves the row shown before. With
  // m_shownRid empty none is tinted, not even a row whose own rid is empty.
  for (int r = 0; r < m_rows.size(); ++r)
    for (int c = 0; c < 10; ++c)
      if (QTableWidgetItem* item = m_list->item(r, c))
        item->setBackground(!m_shownRid.isEmpty() && m_rows[r].text(QStringLiteral("rid")) == m_shownRid
                                ? QColor(255, 200, 200)
                                : QColor(Qt::white));
  // If the list has become shorter than the old position, no row is chosen here.
  if (current >= 0 && current < m_rows.size())
    m_list->setCurrentCell(current, 0);
}

void AdjustmentBrowser::showDocument(int row) {
  // Covers a row number outside the list, such as the -1 that stands for no current row.
  if (row < 0 || row >= m_rows.size())
    return;
  // A reference into m_rows, which fillList() replaces near the end of this method. Whatever is
  // needed from `d` must be read before that call.
  const data::Record& d = m_rows[row];
  data::Database& db = m_context.db;
  // Some fields feed two controls: date fills both the receipt and the payment date, and projcode
  // sets the drop-down as well as its box.
  const QList<QPair<const char*, const char*>> copied{
      {"txtRid", "rid"},         {"txtMdate", "mdate"},     {"txtRcp_no", "rcpno"},   {"txtRcp_date", "date"},
      {"txtPay_date", "date"},   {"txtLdate", "ldate"},     {"txtItem", "item"},      {"txtPay", "pay"},
      {"txtInt", "int"},         {"txtCharge", "charge"},   {"txtPcap_1", "pcap_1"},  {"txtPcap_2", "pcap_2"},
      {"txtPint_1", "pint_1"},   {"txtPint_2", "pint_2"},   {"txtRate_n", "rate_n"},  {"txtrate_nc", "rate_nc"},
      {"cboprojcode", "projcode"}, {"txtProjcode", "projcode"}, {"txtProjname", "projname"},
      {"txtRentno", "rentno"},   {"txtMindex", "mindex"},   {"txtPv_code", "pv_code"}};
  for (const auto& c : copied)
    m_fields.setValue(QString::fromLatin1(c.first), d.value(QString::fromLatin1(c.second)));
  const QString label = d.text(QStringLiteral("rcpno"));
  const qsizetype slash = label.indexOf(QLatin1Char('/'));
  // The part before the first slash is shown as the book: "12/345" gives "12", and a number
  // without a slash gives an empty box. txtSbook is emptied so that nothing stays from the
  // document before.
  m_fields.setValue(QStringLiteral("txtBook"), slash < 0 ? QString() : label.left(slash));
  m_fields.setValue(QStringLiteral("txtSbook"), QString());
  // The document's pv_code is matched against the table's pvscode, while txtP_code shows that
  // row's own pv_code. Without a match both province boxes get an empty value.
  const auto province = data::Table(db, QStringLiteral("province"))
                            .first(QStringLiteral("pvscode = ?"), {d.text(QStringLiteral("pv_code"))});
  m_fields.setValue(QStringLiteral("txtP_code"), province ? province->value(QStringLiteral("pv_code")) : QVariant());
  m_fields.setValue(QStringLiteral("txtProvince"), province ? province->value(QStringLiteral("pv_name")) : QVariant());
  const auto contract = data::Table(db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ?"), {d.text(QStringLiteral("mindex"))});
  // A document whose contract is not stored passes null here, and its principal counts as zero
  // below.
  showContract(m_fields, db, contract ? &*contract : nullptr);
  showCodeLists();
  const Decimal principle = contract ? contract->value(QStringLiteral("principle")).value<Decimal>() : Decimal();
  // Worked out for the document's own date, not for today.
  m_fields.setValue(QStringLiteral("txtCapital"),
                    QVariant::fromValue(principalLeft(db, d.text(QStringLiteral("mindex")), principle,
                                                      d.value(QStringLiteral("date")).toDate())));
  // Both this and the current cell are set before fillList(), which tints by the one and restores
  // the other.
  m_shownRid = d.text(QStringLiteral("rid"));
  m_list->setCurrentCell(row, 0);
  fillList();
  // There is now a document to clear; clearDocument() disables the button again.
  findChild<QPushButton*>(QStringLiteral("cmdCancel"))->setEnabled(true);
}

void AdjustmentBrowser::contractNumberLeft() {
  const QString typed = m_fields.text(QStringLiteral("txtRentno"));
  // Passing through the empty box looks nothing up.
  if (typed.isEmpty())
    return;
  // The typed text may be just the beginning of a contract number.
  const auto found = contractBeginning(m_context.db, typed, false);
  if (!found) {
    // The boxes keep what they show when nothing is found, the typed number included.
    m_context.prompter.stop(ContractNotFound, msg::CheckTitle);
    return;
  }
  // Fills the contract's boxes alone: m_shownRid and the tinted row still belong to the document
  // shown before.
  showContract(m_fields, m_context.db, &*found);
  showCodeLists();
  // The key is built from the boxes as they stand, not taken from the contract found.
  m_fields.setValue(QStringLiteral("txtMindex"),
                    contracts::contractKey(m_fields.text(QStringLiteral("txtPv_code")),
                                           m_fields.text(QStringLiteral("cboprojcode")), typed));
}

void AdjustmentBrowser::findByContract() {
  const QString typed = m_fields.text(QStringLiteral("txtRentno"));
  // The new order stays in force after the search, whether or not a document is found.
  m_order = QStringLiteral("rentno");
  fillList();
  // Takes the first match in contract number order: "12" finds "120" before "125". An empty box
  // matches nothing and leads to the message below.
  for (int r = 0; r < m_rows.size(); ++r)
    if (!typed.isEmpty() && m_rows[r].text(QStringLiteral("rentno")).startsWith(typed)) {
      // Must be followed by the return: showDocument() fills m_rows anew, and the loop would go on
      // over different rows.
      showDocument(r);
      return;
    }
  m_context.prompter.stop(NotFound, NotFoundTitle);
  // Just the number and the document date are emptied; the other boxes keep their contents, and
  // the focus goes back to the number for another try.
  m_fields.setValue(QStringLiteral("txtRentno"), QString());
  m_fields.setValue(QStringLiteral("txtMdate"), QDate());
  if (QWidget* w = control(QStringLiteral("txtRentno")))
    w->setFocus(Qt::OtherFocusReason);
}

void AdjustmentBrowser::sortBy(const QString& field) {
  // The current row stays the same document.
  const int current = m_list->currentRow();
  // Noted before fillList() replaces m_rows. It stays empty when no row is current.
  const QString currentRid = current >= 0 && current < m_rows.size() ? m_rows[current].text(QStringLiteral("rid")) : QString();
  m_order = field;
  fillList();
  // fillList() has put the old position back, where another document may now stand; this moves the
  // current row to the remembered one. The tint needs no such step, as it goes by rid.
  for (int r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].text(QStringLiteral("rid")) == currentRid)
      m_list->setCurrentCell(r, 0);
}

void AdjustmentBrowser::showCard() { showCardTable(m_context); }

// Serves the cancel button and also sets the starting state at the end of construction.
void AdjustmentBrowser::clearDocument() {
  m_fields.clear();
  // Comes after clear(), which would empty this box along with the rest.
  m_fields.setValue(QStringLiteral("txtCname"), m_context.session.PcName);
  // Emptied before the list is filled, so that the tint disappears with the document.
  m_shownRid.clear();
  fillList();
  findChild<QPushButton*>(QStringLiteral("cmdCancel"))->setEnabled(false);
  if (QWidget* w = control(QStringLiteral("txtRid")))
    w->setFocus(Qt::OtherFocusReason);
}

void AdjustmentBrowser::exitBrowser() {
  // The browser writes nothing: there is never work to lose.
  close();
}

} // namespace adjustments
