/*
 * Supplies what the condition screens share: the boxes, the pick lists, the two grids, the
 * contract look-up, the checks and the messages for a refused save. Conditions and their twins
 * live in m_buffers, and a window of stored row numbers decides which of them are read. Reading
 * goes in a fixed order: the ids are listed, a range around one row is read into the buffer, and
 * redrawGrids() sorts the buffer into the grid. m_grid1Rows and m_grid2Rows lead from a grid row
 * back to its buffer row. Derived screens declare the boxes, build the lists and then read.
 */
#include "conditions/screens/condition_screen.h"

#include "common/decimal.h"
#include "common/messages.h"
#include "common/thai_calendar.h"
#include "conditions/condition_rows.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/fields/form_area.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/cell_text.h"
#include "ui/grid/side_list.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace conditions {

namespace msg = common::messages;

namespace {

// Shown by check() when the typed number is not exactly that of the contract whose key is held.
const QString ContractMismatch = QStringLiteral("เลขสัญญาไม่ตรงกับสัญญาที่ค้นพบ กรุณาป้อนเลขสัญญาใหม่");

ui::CycleOptions cycle() {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::EditPressed;
  o.cancel = ui::CancelKind::Reloading;
  o.exitQuestion = msg::ExitWork;
  o.hasEditButton = false;
  return o;
}

// Long dates replace the usual form only for date values; other values read the same in both
// forms.
QString cellText(const QVariant& v, bool longDates = false) {
  if (longDates && v.typeId() == QMetaType::QDate)
    return common::datethai(v.toDate());
  return ui::cellText(v);
}

} // namespace

// Refills a grid from a buffer and records in `rows` which buffer row each grid row shows. With
// four buffer rows of which row 1 is deleted, the grid has three rows and `rows` holds 0, 2 and 3
// in sorted order. Positions from an earlier fill are invalid afterwards.
void ConditionScreen::fillBufferGrid(QTableWidget* grid, const data::TableBuffer& buffer, const QList<GridColumn>& columns,
                                     const QString& order, QList<int>& rows, bool longDates) {
  rows.clear();
  // Each row's sort key is read once, not at every comparison.
  std::vector<std::pair<QString, QString>> keys(size_t(buffer.size()));
  // The keys are indexed by buffer row, so deleted rows leave unused empty entries instead of
  // shifting the others.
  for (int i = 0; i < buffer.size(); ++i)
    if (!buffer.isDeleted(i)) {
      rows << i;
      keys[size_t(i)] = {buffer.row(i).text(order), buffer.row(i).text(QStringLiteral("rid"))};
    }
  // Keys are compared as text, with rid settling equal ones: "10" comes before "9".
  std::stable_sort(rows.begin(), rows.end(), [&keys](int a, int b) { return keys[size_t(a)] < keys[size_t(b)]; });
  grid->clearContents();
  grid->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < columns.size(); ++c) {
      const QVariant value = buffer.value(rows[r], QString::fromLatin1(columns[c].field));
      QTableWidgetItem* cell = ui::makeCell(value);
      cell->setText(cellText(value, longDates));
      // The grid takes ownership of the cell.
      grid->setItem(r, c, cell);
    }
}

namespace {

// The boxes a contract look-up fills, by contract field.
const QList<QPair<const char*, const char*>>& contractBoxes() {
  // Shared by showContract() and clearContract(), so a box added here is both filled and emptied.
  // txtRentno is left out: a look-up does not overwrite what was typed, and contractMatchesKey()
  // can compare the two.
  static const QList<QPair<const char*, const char*>> boxes{
      {"txtFarmer", "farmer"},       {"txtSex", "sex"},           {"txtFirstname", "firstname"},
      {"txtLastname", "lastname"},   {"txtRentdate", "rentdate"}, {"txtLoandate", "loandate"},
      {"txtPrinciple", "principle"}, {"txtRate", "rate"},         {"txtRate_c", "rate_c"},
      {"txtPlan", "plan"},           {"txtEditdate", "editdate"}, {"txtPrentno", "prentno"},
      {"txtMindex", "mindex"},       {"txtCode", "code"},         {"txtType", "type"},
      {"txtTypeplan", "typeplan"}};
  return boxes;
}

// One code of a contract and where its name is found. For the first entry, the contract's field
// code is looked up in pjtypes by pt_code, and pt_name goes into txtPt_name.
struct CodeName {
  const char* table;
  const char* codeField;
  const char* nameField;
  const char* contractField;
  const char* nameControl;
};
const CodeName CodeNames[] = {{"pjtypes", "pt_code", "pt_name", "code", "txtPt_name"},
                              {"pjloans", "pl_code", "pl_name", "type", "txtPl_name"},
                              {"pjobjs", "po_code", "po_name", "typeplan", "txtPo_name"}};

} // namespace

// The order counts: the entry screen cuts this list by position, taking the first 13.
const QList<GridColumn>& conditionColumns() {
  static const QList<GridColumn> columns{
      {"rid", "รหัสบันทึก"},        {"mdate", "วันที่บันทึก"},      {"mindex", "mindex"},       {"projcode", "รหัสโครงการ"},
      {"projname", "ชื่อโครงการ"},   {"rentno", "สัญญาเลขที่"},     {"cmdno", "คำสั่ง Pelmir."}, {"cmddate", "วันที่คำสั่ง"},
      {"startdate", "วันที่เริ่มปรับ"}, {"enddate", "วันสิ้นสุด"},     {"types", "ประเภท"},        {"rate", "อัตราดอกเบี้ย"},
      {"amount", "จำนวนเงิน"},       {"mcapital", "ลดต้น"},         {"minterest", "ลดดอก"},     {"mcharge", "ลดค่าปรับ"}};
  return columns;
}

// Leads from the field a refused check names to the box that gets the cursor. A field not listed
// gives an empty name.
QString controlOfField(const QString& field) {
  static const QHash<QString, QString> controls{{QStringLiteral("rid"), QStringLiteral("txtRid")},
                                                {QStringLiteral("types"), QStringLiteral("txtTypes")},
                                                {QStringLiteral("startdate"), QStringLiteral("txtStartdate")},
                                                {QStringLiteral("enddate"), QStringLiteral("txtEnddate")}};
  return controls.value(field);
}

// The office's values are loaded here because the derived constructors already use the session for
// titles and first values.
ConditionScreen::ConditionScreen(ui::ScreenContext& context, const QString& name, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_cnd")), cycle(), parent), m_buffers(context.db) {
  setObjectName(name);
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  m_hooks = new ui::FocusHooks(this);
}

// The grid's scroll bar moves while the window's children are hidden in its
// destruction, when this screen is no more than a widget.
ConditionScreen::~ConditionScreen() {
  disconnect(m_gridScrolled);
  // On a screen without a twin grid this connection was never made, and disconnecting an empty one
  // does nothing.
  disconnect(m_twinsScrolled);
}

// Declares the boxes for the entry, edit and schedule variants. A bound box is tied to a loan_cnd
// field and travels with the record; an unbound one is for display or choice, and a screen that
// wants its value stored has to copy it itself, as the entry screen does with txtref_id.
void ConditionScreen::declareBoxes(const BoxOptions& o) {
  using ui::beside;
  using ui::bound;
  using ui::FieldKind;
  using ui::FieldSpec;
  using ui::inGroup;
  using ui::unbound;
  FieldSpec farmer = unbound("txtFarmer", "เลขบัตรประชาชน", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  FieldSpec types = unbound("cboTypes", "ประเภท", FieldKind::Combo);
  types.columns = QStringList{QStringLiteral("รหัส"), QStringLiteral("ชื่อ"), QStringLiteral("รายละเอียด")};
  // A callback rather than a fixed list: the codes come from the database whenever it is called.
  types.rows = [this] {
    QList<QStringList> rows;
    for (const ConditionCode& c : conditionCodes(context().db))
      rows << QStringList{c.code, c.name, c.desc};
    return rows;
  };
  types.width = 4;
  // An empty field name makes the box unbound. That is how the entry screens' reductions and the
  // contract's principal get amount boxes without a field of the condition.
  const auto money = [](const char* control, const char* label, const char* field, bool readOnly) {
    return field[0] ? bound(control, label, field, FieldKind::Amount, readOnly)
                    : unbound(control, label, FieldKind::Amount, readOnly, 14);
  };
  QList<FieldSpec> specs;
  if (o.edit)
    specs << inGroup(QStringLiteral("ค้นหา"),
                     {ui::openInEveryState(unbound("EdtRentno", "ค้นหาเลขสัญญา", FieldKind::Text, false, 12))});
  QList<FieldSpec> entry{
      bound("txtRid", "เลขที่บันทึก", "rid"),
      beside(bound("txtmdate", "วันที่", "mdate", FieldKind::Date)),
      beside(bound("txtPv_code", "รหัสจังหวัด", "pv_code", FieldKind::Text, true)),
      beside(unbound("txtCname", "", FieldKind::Text, true, 30)),
  };
  if (o.deferment)
    entry << unbound("txtref_id", "หนังสืออ้างอิง", FieldKind::Text, false, 20);
  specs << inGroup(QStringLiteral("การบันทึก"), entry);
  QList<FieldSpec> contract;
  // The edit screens show the stored project read-only; the others add a combo to choose it from,
  // and the code and name boxes are filled by that choice.
  if (o.edit) {
    contract << bound("txtProjcode", "รหัสโครงการ", "projcode", FieldKind::Text, true)
             << beside(narrowed(bound("txtProjname", "โครงการ", "projname", FieldKind::Text, true), 50));
  } else {
    FieldSpec project = ui::filledOnEntering(unbound("cboprojcode", "เลือกโครงการ", FieldKind::Combo));
    project.width = 40;
    contract << project << beside(bound("txtProjcode", "", "projcode", FieldKind::Text, true))
             << narrowed(bound("txtProjname", "โครงการ", "projname", FieldKind::Text, true), 50);
  }
  contract << QList<FieldSpec>{
      unbound("txtProvince", "จังหวัด", FieldKind::Text, true, 30),
      beside(unbound("txtPlan", "ใช้เงินตามแผนปี", FieldKind::Text, true, 2)),
      bound("txtRentno", "สัญญาเลขที่", "rentno"),
      beside(bound("txtPrentno", "", "prentno", FieldKind::Text, true)),
      beside(bound("txtMindex", "", "mindex", FieldKind::Text, true)),
      unbound("txtRentdate", "วันที่สัญญา", FieldKind::Date, true),
      beside(unbound("txtLoandate", "วันที่รับเงินกู้", FieldKind::Date, true)),
      beside(unbound("txtEditdate", "วันที่จัดทำ", FieldKind::Date, true)),
  };
  const struct {
    const char *combo, *label, *code, *name, *table, *codeField, *nameField;
  } codeLines[] = {{"cboProj", "รหัสงาน", "txtCode", "txtPt_name", "pjtypes", "pt_code", "pt_name"},
                   {"cboLoan", "ประเภทเงินกู้", "txtType", "txtPl_name", "pjloans", "pl_code", "pl_name"},
                   {"cboBorw", "ประเภทกู้ยืม", "txtTypeplan", "txtPo_name", "pjobjs", "po_code", "po_name"}};
  for (const auto& line : codeLines) {
    // When a combo stands before the code box it carries the label, so the code box gets none.
    FieldSpec code = unbound(line.code, o.codeCombos ? "" : line.label, FieldKind::Text, true, 2);
    if (o.codeCombos) {
      FieldSpec combo = unbound(line.combo, line.label, FieldKind::Combo, true);
      // `line` is captured by value: the callback outlives codeLines, which ends with this method.
      // The copied pointers stay good because they point at string literals.
      combo.choices = [this, line] {
        QList<ui::Choice> choices;
        for (const data::Record& r : data::Table(context().db, QString::fromLatin1(line.table))
                                         .select({}, {}, QString::fromLatin1(line.codeField)))
          choices << ui::Choice{r.text(QString::fromLatin1(line.codeField)), r.text(QString::fromLatin1(line.nameField))};
        return choices;
      };
      combo.width = 24;
      contract << combo;
      code = beside(code);
    }
    contract << code << beside(unbound(line.name, "", FieldKind::Text, true, 40));
  }
  specs << inGroup(QStringLiteral("โครงการและสัญญา"), contract);
  specs << inGroup(QStringLiteral("ผู้กู้"), {
      farmer,
      beside(unbound("txtSex", "คำนำหน้า", FieldKind::Text, true, 10)),
      unbound("txtFirstname", "ชื่อ", FieldKind::Text, true, 30),
      beside(unbound("txtLastname", "นามสกุล", FieldKind::Text, true, 30)),
      money("txtPrinciple", "จำนวนเงินให้กู้", "", true),
      beside(bound("txtRate", "อัตราดอกเบี้ย", "rate_s", FieldKind::Amount, true)),
      beside(bound("txtRate_c", "อัตราค่าปรับ", "rate_c", FieldKind::Amount, true)),
      beside(money("txtCapital", "หนี้ค้างชำระ", "", true)),
      unbound("edtRemarks", "หมายเหตุ", FieldKind::Text, false, 60),
  });
  QList<FieldSpec> condition{
      bound("txtCmdno", o.edit || o.deferment || o.schedule ? "เลขทีคำสั่ง" : "เลขที่คำสั่ง", "cmdno"),
      beside(unbound("txtCmd_item", "ครั้งที่", FieldKind::Integer, true, 2)),
      beside(narrowed(bound("txtItem", "ลำดับที่", "item", FieldKind::Integer, true), 3)),
      bound("txtCmddate", "วันที่คำสั่ง", "cmddate", FieldKind::Date),
      beside(bound("txtStartdate", o.edit || o.schedule ? "วันที่เริ่มปรับ" : "วันที่เริ่มคำสั่ง", "startdate", FieldKind::Date)),
      beside(bound("txtEnddate", "วันที่สิ้นสุด", "enddate", FieldKind::Date)),
      types,
      beside(bound("txtTypes", "", "types", FieldKind::Text, o.edit || o.schedule)),
      beside(unbound("txtConditn", "", FieldKind::Text, true, 40)),
      narrowed(bound("txtTps", "Tps", "tps", FieldKind::Integer, true), 2),
      beside(narrowed(bound("txtTps_", "Tps_", "tps_", FieldKind::Integer, true), 2)),
  };
  // Either box is bound to the field rate, under a different control name, so code shared by the
  // variants cannot rely on txtRate1 being there.
  if (o.schedule)
    condition << bound("txtRate2", "อัตราดอกเบี้ย", "rate", FieldKind::Amount);
  else
    condition << bound("txtRate1", "อัตราดอกเบี้ย", "rate", FieldKind::Amount)
              << beside(bound("txtRate_nc", "อัตราค่าปรับ", "rate_nc", FieldKind::Amount))
              << beside(bound("txtRate_n", "อัตราดอกเบี้ยคำนวญหนี้รายตัว", "rate_n", FieldKind::Amount, !o.edit));
  // The entry screens split their amount into three reductions; the edit screens show the stored split.
  const char* const reductions[3][3] = {{"txtPaycapital", "txtPayintr", "txtPaycharge"},
                                        {"txtMcapital", "txtMinterest", "txtMcharge"},
                                        {"mcapital", "minterest", "mcharge"}};
  const char* const labels[3] = {"จำนวนเงินลดต้น", "จำนวนเงินลดดอก", "จำนวนเงินลดค่าปรับ"};
  const bool stored = o.edit || o.schedule;
  for (int i = 0; i < 3; ++i) {
    // For the first amount the entry screens get an unbound txtPaycapital, the edit and schedule
    // screens a txtMcapital bound to mcapital.
    FieldSpec box = money(reductions[stored ? 1 : 0][i], labels[i], stored ? reductions[2][i] : "", false);
    condition << (i == 0 ? box : beside(box));
  }
  // Read-only in each variant: the sum is set by code or comes from the record, and is not typed.
  condition << bound("txtAmount", stored ? "จำนวนเงิน" : "จำนวนเงินปรับโครงสร้าง", "amount", FieldKind::Amount, true);
  specs << inGroup(QStringLiteral("เงื่อนไข"), condition) << o.more;
  ui::FieldLayout layout;
  layout.columns = 1;
  // The box is still declared when hidden, so a rate set into it from the contract goes into the
  // record like the others.
  if (!o.showsDebtRate && !o.schedule)
    layout.hidden = {QStringLiteral("txtRate_n")};
  declareFields(specs, layout);
}

// Reports the first failure only, in the order number, first name, card number, contract number,
// contract key. The key is checked last because it compares the typed contract number, which has
// to be there first.
std::optional<ui::CheckFailure> ConditionScreen::check() {
  const auto blank = [this](const char* name) {
    const QString t = fields().text(QString::fromLatin1(name));
    // A text that starts with a space counts as blank, so " 12" is refused like an empty box.
    return t.isEmpty() || t.front().isSpace();
  };
  if (blank("txtRid"))
    return ui::CheckFailure{QStringLiteral("txtRid"), msg::MissingCode};
  if (blank("txtFirstname"))
    return ui::CheckFailure{QStringLiteral("txtFirstname"), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ")};
  if (blank("txtFarmer"))
    return ui::CheckFailure{QStringLiteral("txtFarmer"), QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย")};
  if (blank("txtRentno"))
    return ui::CheckFailure{QStringLiteral("txtRentno"), QStringLiteral("เลขสัญญาไม่ได้ป้อน กรุณาป้อนเลขสัญญา")};
  if (!contractMatchesKey())
    return ui::CheckFailure{QStringLiteral("txtRentno"), ContractMismatch};
  return std::nullopt;
}

// Declared boxes are looked up first, then any child widget of that object name. The result is
// null when neither exists.
QWidget* ConditionScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<ConditionScreen*>(this)->fields().control(name))
    return w;
  return findChild<QWidget*>(name);
}

QList<data::TableBuffer*> ConditionScreen::savedBuffers() { return {&m_buffers.conditions(), &m_buffers.twins()}; }

// Puts the pick lists into the form's list area and the grids into the field layout. Empty
// `twinColumns` leave m_grid2 null, which also stops readWindow() from reading twins.
void ConditionScreen::buildLists(const QList<QPair<const char*, QStringList>>& lists,
                                 const QList<GridColumn>& conditionColumns, const QList<GridColumn>& twinColumns) {
  auto* row = new QHBoxLayout;
  for (const auto& l : lists) {
    QTableWidget* list = ui::makeSideList(QString::fromLatin1(l.first), l.second, this);
    row->addWidget(list);
    m_lists << list;
  }
  ui::formAreaOf(fieldLayout()->parentWidget())->pickLists()->addLayout(row);
  m_conditionColumns = conditionColumns;
  m_twinColumns = twinColumns;
  const auto captions = [](const QList<GridColumn>& columns) {
    QStringList c;
    for (const GridColumn& g : columns)
      c << QString::fromUtf8(g.caption);
    return c;
  };
  m_grid1 = ui::makeSideList(QStringLiteral("Grid1"), captions(conditionColumns), this);
  if (!twinColumns.isEmpty())
    m_grid2 = ui::makeSideList(QStringLiteral("Grid2"), captions(twinColumns), this);
  // m_grid2 may be null here. The grids are not part of m_lists, so showLists() does not hide
  // them.
  for (QTableWidget* grid : {m_grid1, m_grid2}) {
    if (!grid)
      continue;
    grid->setVisible(true);
    fieldLayout()->addWidget(grid);
  }
  // Scrolling to an edge adds rows to the window with replace off, so the conditions already in
  // the buffer and their changes stay.
  m_gridScrolled = connect(m_grid1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    m_window.extendAtEdge(m_grid1, value, m_grid1Rows, [this](int from, int to) { readWindow(from, to, false); },
                          [this] { redrawWindow(); });
  });
  if (m_grid2)
    m_twinsScrolled = connect(m_grid2->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
      // Without a window of its own the twin grid follows the conditions read, so scrolling it
      // reads nothing.
      if (m_twinWindow)
        m_twins.extendAtEdge(m_grid2, value, m_grid2Rows, [this](int from, int to) { readTwinWindow(from, to, false); },
                             [this] { redrawWindow(); });
    });
}

QTableWidget* ConditionScreen::list(const char* name) const {
  for (QTableWidget* l : m_lists)
    if (l->objectName() == QLatin1String(name))
      return l;
  return nullptr;
}

// Shows the named lists and hides the others; an empty list of names hides them all.
void ConditionScreen::showLists(const QStringList& names) {
  for (QTableWidget* l : m_lists)
    l->setVisible(names.contains(l->objectName()));
}

// Keeps the order of `records`, so that a clicked row can be used as the index of its record.
void ConditionScreen::fillList(QTableWidget* list, const QList<data::Record>& records, const QStringList& columns) {
  data::ResultTable shown;
  for (const data::Record& r : records) {
    QVariantList row;
    for (const QString& c : columns)
      row << r.value(c);
    shown.rows << row;
  }
  ui::fillSideList(list, shown);
}

// Refills both grids and puts the cursor back. With `rid` it goes to that condition and its twin;
// without one, the current rows stay current. The current rows are noted first, because reading
// and filling change both the buffer rows and the grid positions.
void ConditionScreen::redrawGrids(const QString& rid, bool reload) {
  const QString current = m_buffers.conditions().size() > conditionRowAt(m_grid1->currentRow()) &&
                                  conditionRowAt(m_grid1->currentRow()) >= 0
                              ? m_buffers.conditions().row(conditionRowAt(m_grid1->currentRow())).text(QStringLiteral("rid"))
                              : QString();
  // The twin in sight, by its stored row number: a window that moves or grows keeps it current.
  const int twinShown = m_grid2 && m_grid2->currentRow() >= 0 ? m_grid2Rows.value(m_grid2->currentRow(), -1) : -1;
  // The row number in the table outlives a reload, while the position in the buffer does not.
  qint64 twinAt = twinShown >= 0 ? m_buffers.twins().row(twinShown).rowno() : -1;
  // The twin of `rid` may lie outside the window read so far, so its row number is fetched from
  // the table and not from the buffer.
  if (m_twinWindow && !rid.isEmpty()) {
    const auto twin = data::Table(context().db, m_buffers.twins().schema()).first(QStringLiteral("rid = ?"), {rid.trimmed()});
    twinAt = twin ? twin->rowno() : -1;
  }
  // Unsaved changes prevent the reload, since reading a window afresh empties the buffer. The
  // grids are then refilled from what it holds.
  if (reload && !m_buffers.hasChanges()) {
    readConditionIds();
    readWindowAround(storedRowno(rid.isEmpty() ? current : rid));
    // The twins' window moves to the twin of `rid`, or stays around the twin in sight.
    if (m_twinWindow) {
      readTwinIds();
      readTwinWindowAround(twinAt);
    }
  }
  fillBufferGrid(m_grid1, m_buffers.conditions(), m_conditionColumns, m_gridOrder, m_grid1Rows);
  if (m_grid2)
    fillBufferGrid(m_grid2, m_buffers.twins(), m_twinColumns, QStringLiteral("mindex"), m_grid2Rows);
  const int row1 = m_buffers.conditionRow(rid.isEmpty() ? current : rid);
  // A condition that is not in the grid gives -1, which clears the current cell.
  m_grid1->setCurrentCell(int(m_grid1Rows.indexOf(row1)), 0);
  if (!m_grid2)
    return;
  int row2 = rid.isEmpty() ? -1 : m_buffers.twinRow(rid);
  // Finds the twin noted above again by its row number, now possibly at another place in the
  // buffer.
  if (rid.isEmpty() && m_twinWindow && twinAt > 0)
    for (int r = 0; r < m_buffers.twins().size() && row2 < 0; ++r)
      if (m_buffers.twins().row(r).rowno() == twinAt)
        row2 = r;
  // With no `rid` and no twin found, the twin grid's current cell is left alone.
  if (!rid.isEmpty() || row2 >= 0)
    m_grid2->setCurrentCell(int(m_grid2Rows.indexOf(row2)), 0);
}

// Lists the row numbers in the order fillBufferGrid() sorts by, the grid's field and then rid, so
// that the window is a run of neighbouring grid rows.
void ConditionScreen::readConditionIds() {
  m_window.setIds(data::Table(context().db, m_buffers.conditions().schema())
                      .rownos({}, {}, {m_gridOrder, QStringLiteral("rid")}));
}

// Moves or extends the window and reads just the rows the buffer lacks: growing from 40 to 60 rows
// reads 20. Returns the rid of each row added. With `replace` the caller has to empty the buffer
// first, since rows already held are not removed here.
QVariantList ConditionScreen::readInto(data::TableBuffer& buffer, ui::GridWindow& window, int from, int to,
                                       bool replace) {
  window.take(from, to, replace);
  // Rows already held are not read again, so unsaved changes in them are not overwritten.
  QSet<qint64> held;
  for (int i = 0; i < buffer.size(); ++i)
    held.insert(buffer.row(i).rowno());
  QList<qint64> wanted;
  for (int i = window.from(); i < window.to(); ++i)
    if (!held.contains(window.ids()[i]))
      wanted << window.ids()[i];
  const QHash<qint64, data::Record> rows = data::Table(context().db, buffer.schema()).byRownos(wanted);
  QVariantList rids;
  // A row number whose record was deleted since the ids were listed is not among the rows and is
  // passed over.
  for (qint64 id : wanted)
    if (const auto r = rows.constFind(id); r != rows.constEnd()) {
      buffer.adopt(*r);
      rids << r->text(QStringLiteral("rid"));
    }
  return rids;
}

// Reads the range [from, to) of conditions. A wish to replace is honoured only while the buffers
// hold no changes; otherwise the rows are added. Twins that follow the conditions are emptied
// along with them and read by number: three new conditions ask for "rid IN (?, ?, ?)". When no
// condition was added the query is skipped, as its list would be empty.
void ConditionScreen::readWindow(int from, int to, bool replace) {
  const bool replacing = replace && !m_buffers.hasChanges();
  if (replacing) {
    m_buffers.conditions().load(data::TableBuffer::NoRows);
    if (m_grid2 && !m_twinWindow)
      m_buffers.twins().load(data::TableBuffer::NoRows);
  }
  const QVariantList rids = readInto(m_buffers.conditions(), m_window, from, to, replacing);
  // Only a screen that shows the twins reads them: those of the conditions read, unless it keeps a window of its own.
  if (m_grid2 && !m_twinWindow && !rids.isEmpty())
    readTwins(QStringLiteral("rid IN (%1)").arg(QStringList(rids.size(), QStringLiteral("?")).join(QStringLiteral(", "))), rids);
}

// The same order as the twin grid's, which redrawGrids() sorts by mindex and then rid.
void ConditionScreen::readTwinIds() {
  m_twins.setIds(data::Table(context().db, m_buffers.twins().schema()).rownos({}, {}, {QStringLiteral("mindex"), QStringLiteral("rid")}));
}

// The counterpart of readWindow() for a screen whose twin grid has its own window; it keeps
// unsaved changes in the same way.
void ConditionScreen::readTwinWindow(int from, int to, bool replace) {
  const bool replacing = replace && !m_buffers.hasChanges();
  if (replacing)
    m_buffers.twins().load(data::TableBuffer::NoRows);
  readInto(m_buffers.twins(), m_twins, from, to, replacing);
}

// The ids have to be listed by readTwinIds() beforehand, as the place of `rowno` is sought among
// them.
void ConditionScreen::readTwinWindowAround(qint64 rowno) {
  const int from = m_twins.around(rowno, false);
  readTwinWindow(from, from + WindowRows, true);
}

// The twin with the lowest rid among those of the contract key, or -1 when it has none. At most
// one row number is fetched.
qint64 ConditionScreen::firstTwinRowno(const QString& key) const {
  const QList<qint64> first = data::Table(const_cast<ConditionScreen*>(this)->context().db, QStringLiteral("loan_cnn"))
                                  .rownos(QStringLiteral("mindex = ?"), {key}, {QStringLiteral("mindex"), QStringLiteral("rid")},
                                          false, 1);
  return first.isEmpty() ? -1 : first.first();
}

// Adds the matching twins but leaves those already in the buffer as they are, so changes made to
// them survive.
void ConditionScreen::readTwins(const QString& where, const QVariantList& params) {
  data::TableBuffer& twins = m_buffers.twins();
  QSet<qint64> held;
  for (int i = 0; i < twins.size(); ++i)
    held.insert(twins.row(i).rowno());
  for (const data::Record& r : data::Table(context().db, twins.schema()).select(where, params))
    if (!held.contains(r.rowno()))
      twins.adopt(r);
}

void ConditionScreen::readWindowAround(qint64 rowno) {
  const int from = m_window.around(rowno, true);
  readWindow(from, from + WindowRows, true);
}

// The new order has to be set before the ids are listed, and the ids before the window is read:
// positions from the old order would point at other conditions.
void ConditionScreen::orderWindow(const QString& order, qint64 rowno) {
  m_gridOrder = order;
  readConditionIds();
  readWindowAround(rowno);
}

// A blank number gives -1 without a query, the same answer as for a number that is not stored.
qint64 ConditionScreen::storedRowno(const QString& rid) const {
  if (rid.trimmed().isEmpty())
    return -1;
  const auto row = data::Table(const_cast<ConditionScreen*>(this)->context().db, QStringLiteral("loan_cnd"))
                       .first(QStringLiteral("rid = ?"), {rid.trimmed()});
  return row ? row->rowno() : -1;
}

// Also takes the -1 of a grid without a current row and returns -1 for it, so callers need to test
// just the result.
int ConditionScreen::conditionRowAt(int gridRow) const {
  return gridRow >= 0 && gridRow < m_grid1Rows.size() ? m_grid1Rows[gridRow] : -1;
}

int ConditionScreen::gridRowOf(int conditionRow) const { return int(m_grid1Rows.indexOf(conditionRow)); }

// Finds the first contract, in order of rentno, whose number starts with the typed text. With 121
// and 123 stored, 12 finds 121. An empty text finds none, although it is the start of every
// number. `officeOnly` limits the search to the session's office.
std::optional<data::Record> ConditionScreen::findContract(const QString& typed, bool officeOnly) const {
  const QString start = typed.trimmed();
  if (start.isEmpty())
    return std::nullopt;
  QString where = QStringLiteral("substr(rentno, 1, length(?)) = ?");
  QVariantList params{start, start};
  if (officeOnly) {
    where += QStringLiteral(" AND pv_code = ?");
    params << const_cast<ConditionScreen*>(this)->context().session.gcode.trimmed();
  }
  return data::Table(const_cast<ConditionScreen*>(this)->context().db, QStringLiteral("loan_rec"))
      .first(where, params, QStringLiteral("rentno"));
}

// Fills the contract's boxes and the names of its three codes; a missing or unknown code shows an
// empty name, so none stays from the contract shown before. With `appendRemarks` the text already
// in the remarks box is kept in front.
void ConditionScreen::showContract(const data::Record& contract, bool appendRemarks) {
  for (const auto& b : contractBoxes())
    set(b.first, contract.value(QString::fromLatin1(b.second)));
  data::Database& db = context().db;
  for (const CodeName& c : CodeNames) {
    const QString code = contract.text(QString::fromLatin1(c.contractField));
    const auto row = code.isEmpty() ? std::nullopt
                                    : data::Table(db, QString::fromLatin1(c.table))
                                          .first(QString::fromLatin1(c.codeField) + QStringLiteral(" = ?"), {code});
    set(c.nameControl, row ? row->text(QString::fromLatin1(c.nameField)) : QString());
  }
  const QString remarks = contract.text(QStringLiteral("remarks"));
  set("edtRemarks", appendRemarks ? text("edtRemarks") + remarks : remarks);
}

// Emptying txtMindex makes contractMatchesKey() fail, so nothing can be saved until a contract is
// found again. The typed number, the remarks and the rates copied by a derived screen are left to
// the caller.
void ConditionScreen::clearContract() {
  for (const auto& b : contractBoxes())
    set(b.first, QVariant());
  for (const CodeName& c : CodeNames)
    set(c.nameControl, QString());
}

// Compares the typed number with that of the contract the key stands for. It is false when the key
// is empty, when no contract has it, or when the number was changed or only begun after the
// look-up.
bool ConditionScreen::contractMatchesKey() const {
  const QString key = text("txtMindex");
  if (key.isEmpty())
    return false;
  const auto contract = data::Table(const_cast<ConditionScreen*>(this)->context().db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ?"), {key});
  return contract && contract->text(QStringLiteral("rentno")) == text("txtRentno");
}

// When the key finds no contract the project boxes keep their content.
void ConditionScreen::showProjectOfContract() {
  const auto contract = data::Table(context().db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ?"), {text("txtMindex")});
  if (!contract)
    return;
  set("txtProjcode", contract->value(QStringLiteral("projcode")));
  set("txtProjname", contract->value(QStringLiteral("projname")));
}

QVariant ConditionScreen::value(const char* name) const {
  return const_cast<ConditionScreen*>(this)->fields().value(QString::fromLatin1(name));
}

// Trimmed, so a box holding only spaces counts as empty for the callers.
QString ConditionScreen::text(const char* name) const {
  return const_cast<ConditionScreen*>(this)->fields().text(QString::fromLatin1(name)).trimmed();
}

void ConditionScreen::set(const char* name, const QVariant& value) { fields().setValue(QString::fromLatin1(name), value); }

void ConditionScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

// A box that is always open stays open whatever m_open says, and one that is always read-only
// stays locked even if m_open names it. For the rest m_open decides. To be called after m_open
// changes.
void ConditionScreen::applyLocks() {
  for (const ui::FieldSpec& s : fields().specs())
    ui::setFieldReadOnly(fields().control(s.control),
                         !s.alwaysOpen && (s.alwaysReadOnly || !m_open.contains(s.control)));
}

// Notes the boxes, runs `f` and writes the values back, for steps such as addRecord() that start a
// new record under boxes which are to keep their content. The locks are applied again afterwards
// in case `f` changed them.
void ConditionScreen::keepingBoxes(const std::function<void()>& f) {
  QList<QPair<QString, QVariant>> kept;
  for (const ui::FieldSpec& s : fields().specs())
    kept << qMakePair(s.control, fields().value(s.control));
  f();
  for (const auto& k : kept)
    fields().setValue(k.first, k.second);
  applyLocks();
}

// These are disabled as well as hidden, so they cannot be triggered by other means either.
void ConditionScreen::hideCycleButtons() {
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdSave"}) {
    button(QString::fromLatin1(name))->setVisible(false);
    button(QString::fromLatin1(name))->setEnabled(false);
  }
}

// Inserts the button directly before cmdCancel, which therefore has to sit in a horizontal layout
// of this window. The place is looked up at each call, so buttons added one after the other stand
// in the order of the calls.
QPushButton* ConditionScreen::addButton(const char* name, const char* caption, const std::function<void()>& slot) {
  QHBoxLayout* bar = nullptr;
  for (QHBoxLayout* l : findChildren<QHBoxLayout*>())
    if (l->indexOf(button(QStringLiteral("cmdCancel"))) >= 0)
      bar = l;
  auto* b = new ui::mycommandbuttom(QString::fromLatin1(name), QString::fromUtf8(caption), this);
  connect(b, &QPushButton::clicked, this, slot);
  bar->insertWidget(bar->indexOf(button(QStringLiteral("cmdCancel"))), b);
  return b;
}

QPushButton* ConditionScreen::takeButton(const char* name, const char* caption, const std::function<void()>& slot) {
  QPushButton* b = button(QString::fromLatin1(name));
  // Drops the handlers this screen already has on the button; without this a click would run the
  // old one as well as `slot`.
  disconnect(b, &QPushButton::clicked, this, nullptr);
  connect(b, &QPushButton::clicked, this, slot);
  b->setText(QString::fromUtf8(caption));
  return b;
}

// Fills the code and name boxes from the chosen type, on choosing and again on leaving. The class
// boxes are set on choosing only, and only if asked, so passing through the combo does not
// overwrite them. An unknown type changes nothing.
void ConditionScreen::connectTypeChoice(bool choiceSetsClass) {
  auto* types = qobject_cast<QComboBox*>(control(QStringLiteral("cboTypes")));
  const auto chosen = [this](bool setsClass) {
    const auto code = conditionCode(context().db, text("cboTypes"));
    if (!code)
      return;
    set("txtTypes", code->code);
    set("txtConditn", code->name);
    if (setsClass) {
      set("txtTps", code->tps);
      set("txtTps_", code->action);
    }
  };
  // `chosen` is a local lambda, so the connections keep copies of it.
  connect(types, &QComboBox::activated, this, [chosen, choiceSetsClass] { chosen(choiceSetsClass); });
  m_hooks->onLeave(types, [chosen] { chosen(false); });
}

// Tests in turn that a number is shown, that its contract is stored, and that the contract belongs
// to the session's office. The first failure ends the test. A foreign office is refused silently
// unless `sayOtherOffice` is set.
bool ConditionScreen::editAllowed(bool sayOtherOffice) {
  if (text("txtRid").isEmpty()) {
    context().prompter.stop(NoNumberToEdit, msg::CheckTitle);
    return false;
  }
  data::Table contracts(context().db, QStringLiteral("loan_rec"));
  const QString key = text("txtMindex");
  if (contracts.count(QStringLiteral("mindex = ?"), {key}) == 0) {
    context().prompter.stop(PaidOff, msg::CheckTitle);
    // The cursor goes back only to a box that can take it.
    if (control(QStringLiteral("edtRemarks"))->isEnabled())
      ui::putCursorBack(control(QStringLiteral("edtRemarks")));
    return false;
  }
  if (contracts.count(QStringLiteral("mindex = ? AND pv_code = ?"), {key, context().session.gcode.trimmed()}) == 0) {
    if (sayOtherOffice)
      context().prompter.stop(NotStored, msg::CheckTitle);
    return false;
  }
  return true;
}

// Whether the date is open is tested when the box is entered or left, not when connecting, so one
// connection serves locked and open states. While the date is locked neither the current date nor
// `left` comes into play.
void ConditionScreen::connectEntryDate(const std::function<void()>& left) {
  QWidget* date = control(QStringLiteral("txtmdate"));
  m_hooks->onEnter(date, [this] {
    if (m_open.contains(QStringLiteral("txtmdate")))
      set("txtmdate", QDate::currentDate());
  });
  m_hooks->onLeave(date, [this, left] {
    if (m_open.contains(QStringLiteral("txtmdate")))
      left();
  });
}

void ConditionScreen::showButton(const char* name, bool shown, bool enabled) {
  if (QPushButton* b = button(QString::fromLatin1(name))) {
    b->setVisible(shown);
    // A hidden button is also disabled, even if `enabled` was asked for.
    b->setEnabled(shown && enabled);
  }
}

void ConditionScreen::askToLeave() {
  leaveAsking(msg::ExitWork);
}

// The answer Yes returns true to the storing code that met the conflict. The resolver uses this
// screen's prompter, so it must not outlive the screen.
data::ConflictResolver ConditionScreen::conflictQuestion() {
  return [this](const data::ConflictQuestion&) {
    return context().prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation,
                                   common::Buttons::YesNo}) == common::Answer::Yes;
  };
}

// Turns a failed save into a message and puts the cursor where the correction is due. A refused
// check names its field. A duplicate reported by the database reads the same as the check's own
// NumberStored, so the clerk sees one message for a taken number. Other errors show the general
// failure with the database's text and leave the cursor.
void ConditionScreen::showRefusal(const data::DataError& error, const QString& numberTitle) {
  if (const auto* refused = dynamic_cast<const data::CheckRefused*>(&error)) {
    // Only a taken number gets the caller's title; other refused checks use the common one.
    const bool number = refused->message() == NumberStored;
    context().prompter.stop(refused->message(), number ? numberTitle : msg::CheckTitle);
    ui::putCursorBack(control(controlOfField(refused->control())));
    return;
  }
  if (error.kind() == data::DataError::Kind::Duplicate) {
    context().prompter.stop(NumberStored, numberTitle);
    ui::putCursorBack(control(QStringLiteral("txtRid")));
    return;
  }
  context().prompter.stop(msg::SaveFailed + QStringLiteral(" ") + error.message(), msg::CheckTitle);
}

} // namespace conditions
