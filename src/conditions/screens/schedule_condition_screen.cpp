/*
 * Runs a family of condition screens from one class, with a table of flags deciding which buttons,
 * boxes and columns a screen gets. Clicking a row of the conditions' grid, or finding one by
 * contract number, leads to loadCondition, which fills and unlocks boxes and reads the contract's
 * rows into the schedule and calendar buffers behind the two lower grids. Typed cells and added
 * rows go into buffers first; saveCondition passes them on together and cancelCondition reverts
 * them. Handlers record state in m_buttons and m_open, which take effect through applyButtons and
 * applyLocks. m_drawing keeps cellTyped from taking the program's own drawing for typing.
 */
#include "conditions/screens/schedule_condition_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "conditions/condition_numbers.h"
#include "conditions/condition_rows.h"
#include "conditions/screens/account_code_window.h"
#include "conditions/screens/company_keys.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace conditions {

using common::Decimal;
using ui::FieldKind;
namespace msg = common::messages;

namespace {

const QString NotFound = QStringLiteral("ค้นหาเลขสัญญาไม่พบ");
const QString NoDueDate = QStringLiteral("วันที่ชำระไม่ได้ป้อน กรุณาป้อนวันที่ชำระ");
const QStringList AllLists{QStringLiteral("lstProj"), QStringLiteral("lstLoan_rec"), QStringLiteral("lstDus"),
                           QStringLiteral("lstDue"), QStringLiteral("lstLoan_rcp")};
// The columns of the conditions' grid that Edit opens for typing.
const QList<int> TypedColumns{0, 1, 2, 4, 5, 6};

// The optional rcpno sits between payrec and rate, so later positions depend on the variant: rate
// is column 7 without it and column 8 with it. Headers and cells must therefore both come from the
// one list kept in m_scheduleColumns.
QList<GridColumn> scheduleColumns(bool rcpno) {
  QList<GridColumn> columns{{"rid", "รหัสบันทึก"}, {"rid_it", "Rid_it"},   {"mdate", "วันที่"},     {"item", "ลำดับ"},
                            {"rentno", "เลขที่สัญญา"}, {"duedate", "วันที่ชำระ"}, {"payrec", "Payrec"}};
  if (rcpno)
    columns << GridColumn{"rcpno", "Rcpno"};
  columns << QList<GridColumn>{{"rate", "Rate"},         {"rate_c", "Rate_c"},       {"reduce", "Reduce"},
                               {"rate_n", "Rate_n"},     {"rate_nc", "Rate_nc"},     {"rate_r", "Rate_r"},
                               {"dueamount", "Dueamount"}, {"dueinterest", "Dueinterest"}, {"duecharge", "Duecharge"},
                               {"cmdno1", "Cmdno1"},     {"cmdno2", "Cmdno2"},       {"cmdno3", "Cmdno3"},
                               {"types", "Types"},       {"types1", "Types1"},       {"types2", "Types2"},
                               {"types3", "Types3"},     {"tps", "Tps"},             {"tps1", "Tps1"},
                               {"tps2", "Tps2"},         {"tps3", "Tps3"},           {"tps_", "Tps_"},
                               {"tps_1", "Tps_1"},       {"tps_2", "Tps_2"},         {"tps_3", "Tps_3"},
                               {"stu", "Stu"},           {"pv_code", "Pv_code"}};
  return columns;
}

// One static list serves the headers and the filling, for every variant: rcpno is always among the
// calendar's columns, whatever rcpnoColumn says.
const QList<GridColumn>& calendarColumns() {
  static const QList<GridColumn> columns{
      {"rid", "รหัสบันทึก"}, {"mdate", "วันที่"},     {"rid_it", "Rid_it"}, {"item", "ลำดับ"},     {"rentno", "เลขที่สัญญา"},
      {"duedate", "วันที่ชำระ"}, {"rcpno", "Rcpno"},   {"payrec", "จำนวนเงิน"}, {"rate", "Rate"},     {"reduce", "Reduce"},
      {"rate_n", "Rate_n"},  {"payment", "Payment"}, {"cmdno1", "Cmdno1"}, {"types", "Types"},   {"tps", "Tps"},
      {"tps_", "Tps_"},      {"tps1", "Tps1"},       {"tps_1", "Tps_1"}};
  return columns;
}

QStringList captionsOf(const QList<GridColumn>& columns) {
  QStringList captions;
  for (const GridColumn& c : columns)
    captions << QString::fromUtf8(c.caption);
  return captions;
}

// The date is that of the day the screen is built, since only the constructor asks for the
// caption. Without printingName the office name goes in untrimmed, followed by 13 blanks.
QString caption(const ScheduleVariant& v, const common::Session& s) {
  QString title = QStringLiteral("การบันทึกปรับโครงสร้างหนี้ ตามเงื่อนไข Pelmir");
  title += v.scheduleTitle ? QStringLiteral("  ปรับปรุงโครงสร้างการชำระเงิน") + QString(5, QLatin1Char(' '))
                           : QString(11, QLatin1Char(' '));
  title += v.printingName ? s.tcompany.trimmed() + QStringLiteral(" วันที่เครื่อง")
                          : s.mcompany + QString(13, QLatin1Char(' ')) + QStringLiteral("วันที่เครื่อง");
  return title + QString(5, QLatin1Char(' ')) + common::datethai(QDate::currentDate());
}

} // namespace

const QList<ScheduleVariant>& scheduleVariants() {
  // The list is built once, on the first call, and lives as long as the program, so callers may
  // keep references into it. Later variants start as copies of earlier ones, so a flag changed on
  // duc before the copies also changes ed1 and ducShown.
  static const QList<ScheduleVariant> variants = [] {
    ScheduleVariant dus;
    dus.name = QStringLiteral("f_loan_cnd_dus");
    ScheduleVariant duc;
    duc.name = QStringLiteral("f_loan_cnd_duc");
    duc.find = duc.lookupOnLoad = duc.contractOpen = duc.scheduleTitle = duc.printingName = false;
    duc.scheduleSwitch = duc.rcpnoColumn = duc.functionKeys = true;
    ScheduleVariant ed1 = duc;
    ed1.name = QStringLiteral("f_loan_cnd_ed1");
    // Everything else comes from duc, including the closed contract number and the schedule
    // switch; only the combos give way to the account-code button and the time stamp.
    ed1.codeCombos = ed1.typeCombo = false;
    ed1.accountCode = ed1.stampsTime = true;
    ScheduleVariant ducShown = duc;
    ducShown.name = QStringLiteral("f_loan_cnd_duc_sh");
    ducShown.working = false;
    ScheduleVariant dusShown = dus;
    dusShown.name = QStringLiteral("f_loan_cnd_dus_sh");
    // This display keeps find, lookupOnLoad and contractOpen from dus, so loading a condition here
    // still runs the contract look-up, although nothing can be saved.
    dusShown.working = dusShown.addLabels = dusShown.printingName = false;
    dusShown.functionKeys = true;
    return QList<ScheduleVariant>{dus, ed1, duc, ducShown, dusShown};
  }();
  return variants;
}

// Controls are made first, handlers are connected next, and only then are rows read and drawn.
// connectHandlers looks controls up by name, so a box or list it uses has to be declared before it
// runs. The variant is copied, so the argument need not outlive the call.
ScheduleConditionScreen::ScheduleConditionScreen(ui::ScreenContext& context, const ScheduleVariant& variant,
                                                 QWidget* parent)
    : ConditionScreen(context, variant.name, parent), m_variant(variant), m_schedule(context.db, QStringLiteral("loan_dus")),
      m_calendar(context.db, QStringLiteral("loan_duc")) {
  common::Session& s = context.session;
  setWindowTitle(caption(variant, s));
  if (variant.functionKeys)
    assignCompanyKeys();
  BoxOptions boxes;
  boxes.schedule = true;
  boxes.codeCombos = variant.codeCombos;
  // These two boxes exist only in working variants. handRow and dueDateGiven read them, which is
  // why both add methods return early in a display.
  if (variant.working)
    boxes.more = ui::inGroup(QStringLiteral("งวดที่เพิ่ม"),
                             {ui::unbound("txtDuedate", "วันที่ชำระ", FieldKind::Date),
                              ui::beside(ui::unbound("txtPayrec", "จำนวนเงินงวด", FieldKind::Amount, false, 14))});
  declareBoxes(boxes);
  buildButtons();
  buildLists({{"lstProj", {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"), QStringLiteral("แผนปี")}},
              {"lstLoan_rec", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("แผนปี"), QStringLiteral("วันที่")}},
              {"lstDus", {QStringLiteral("ลำดับ"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่ชำระ"), QStringLiteral("จำนวนเงิน"), QStringLiteral("ชื่อโครงการ")}},
              {"lstDue", {QStringLiteral("ลำดับ"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่ชำระ"), QStringLiteral("จำนวนเงิน"), QStringLiteral("ชื่อโครงการ")}},
              {"lstLoan_rcp", {QStringLiteral("เลขที่ใบเสร็จ"), QStringLiteral("วันที่"), QStringLiteral("เงินต้น")}}},
             conditionColumns(), {});
  m_scheduleColumns = scheduleColumns(variant.rcpnoColumn);
  m_scheduleGrid = ui::makeSideList(QStringLiteral("Grid2"), captionsOf(m_scheduleColumns), this);
  m_calendarGrid = ui::makeSideList(QStringLiteral("Grid3"), captionsOf(calendarColumns()), this);
  for (QTableWidget* grid : {m_scheduleGrid, m_calendarGrid}) {
    grid->setVisible(true);
    fieldLayout()->addWidget(grid);
  }
  ui::setOpensMaximised(this);
  connectHandlers();

  loadRows(data::TableBuffer::NoRows);
  // The order must be set before the ids are read. The window then covers the last WindowRows
  // conditions in that order, and the cursor is put on the last row further down.
  m_gridOrder = QStringLiteral("mindex");
  // The conditions are read a window at a time, the schedules a contract at a time; no grid shows the twins.
  readConditionIds();
  readWindow(int(m_window.ids().size()) - WindowRows, int(m_window.ids().size()), true);
  // m_open names the boxes that accept typing. It has to be filled before applyLocks, which brings
  // the controls in line with it.
  if (variant.contractOpen)
    m_open.insert(QStringLiteral("txtRentno"));
  if (variant.working)
    m_open += QSet<QString>{QStringLiteral("txtDuedate"), QStringLiteral("txtPayrec")};
  applyLocks();
  // Clearing comes before the office code and computer name are set, otherwise it would wipe them.
  fields().clear();
  set("txtPv_code", s.gcode);
  set("txtCname", s.PcName);
  redraw();
  m_grid1->setCurrentCell(m_grid1->rowCount() - 1, 0);
  showLists({});
  // The flag starts out true in Buttons, so a variant without Find must overwrite it before
  // applyButtons runs.
  m_buttons.find = variant.find;
  applyButtons();
}

void ScheduleConditionScreen::buildButtons() {
  const ScheduleVariant& v = m_variant;
  addButton("cmdFind", "ค้นหา", [this] { findCondition(); });
  if (v.working) {
    addButton("cmdedit", "แก้ไข", [this] { editCondition(); });
    addButton("cmdAdd", "บันทึกการแก้ไข", [this] { saveCondition(); });
  }
  if (v.accountCode)
    addButton("cmdfindglacc", "รหัสบัญชี", [this] { openAccountCodes(); });
  if (v.scheduleSwitch) {
    addButton("Mycommandbuttom3", "ดูงวด dus", [this] { switchSchedule(true); });
    addButton("Mycommandbuttom4", "ดูงวด due", [this] { switchSchedule(false); });
    if (v.working)
      addButton("cmdprin", "พิมพ์ข้อมูล", [] {});
  }
  takeButton("cmdCancel", "ยกเลิก", [this] { cancelCondition(); });
  takeButton("cmdExit", "ออก", [this] { exitSchedule(); });
  // With a null slot this drops all connections from the button's click to this screen, whatever
  // they call. applyButtons also keeps the button out of sight.
  disconnect(button(QStringLiteral("cmdDelete")), &QPushButton::clicked, this, nullptr);

  // Only f_loan_cnd_dus_sh leaves here. f_loan_cnd_duc_sh goes on and gets the two labels without
  // any add button beside them.
  if (!v.working && !v.addLabels)
    return;
  auto* row = new QHBoxLayout;
  const auto label = [this, row](const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromLatin1(name));
    row->addWidget(l);
  };
  const auto adder = [this, row](const char* name, const char* text, const std::function<void()>& slot) {
    auto* b = new ui::mycommandbuttom(QString::fromLatin1(name), QString::fromUtf8(text), this);
    connect(b, &QPushButton::clicked, this, slot);
    row->addWidget(b);
  };
  if (v.working)
    adder("cmdAddgrid", "เพิ่มลงDUS", [this] { addScheduleRow(); });
  label("Label20", "งวดชำระ");
  if (v.working)
    adder("Mycommandbuttom5", "เพิ่มลงDUC  ", [this] { addCalendarRow(CalendarRow::Instalment); });
  label("Label21", "งวดบัญชี");
  if (v.working)
    adder("Mycommandbuttom6", "เพิ่มลงDUC", [this] { addCalendarRow(CalendarRow::FiscalYearEnd); });
  row->addStretch();
  fieldLayout()->addLayout(row);
}

void ScheduleConditionScreen::connectHandlers() {
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  connect(m_grid1, &QTableWidget::cellClicked, this, &ScheduleConditionScreen::gridClicked);
  connect(m_grid1, &QTableWidget::cellChanged, this, &ScheduleConditionScreen::cellTyped);

  // Where the number can be typed from the opening, entering the box just clears the lists away.
  // In the other variants it offers the contracts that are not finished.
  m_hooks->onEnter(c("txtRentno"), [this] {
    if (m_variant.contractOpen)
      showLists({});
    else
      showOpenContracts();
  });
  // The look-up overwrites the contract boxes, so it must not run when focus merely passes through
  // a locked number box, as happens before Edit in variants without contractOpen.
  m_hooks->onLeave(c("txtRentno"), [this] {
    if (m_open.contains(QStringLiteral("txtRentno")))
      contractLookup();
  });
  // Only the number and its date are copied here. The remaining contract boxes are filled when
  // focus leaves txtRentno and contractLookup runs, which needs that box to be open. The grid row
  // is an index into m_openContracts, so both must keep the same order.
  connect(list("lstLoan_rec"), &QTableWidget::cellClicked, this, [this](int row, int) {
    if (row < 0 || row >= m_openContracts.size())
      return;
    set("txtRentno", m_openContracts[row].value(QStringLiteral("rentno")));
    set("txtRentdate", m_openContracts[row].value(QStringLiteral("rentdate")));
    focus(QStringLiteral("txtRentno"));
  });

  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  m_hooks->onEnter(project, [this] { enterProjects(); });
  // enterProjects puts a blank entry first, so combo index 3 stands for m_projects[2] and the
  // blank gives -1, which chooseProject ignores. The list has no blank row, hence the row + 1 in
  // its handler.
  connect(project, &QComboBox::activated, this, [this, project] { chooseProject(project->currentIndex() - 1); });
  m_hooks->onLeave(project, [this, project] { chooseProject(project->currentIndex() - 1); });
  connect(list("lstProj"), &QTableWidget::cellClicked, this, [this, project](int row, int) {
    project->setCurrentIndex(row + 1);
    // Setting the index from code does not emit activated, so the project's boxes have to be
    // filled by a direct call.
    chooseProject(row);
    focus(QStringLiteral("cboprojcode"));
  });

  connectTypeChoice(true);
  // Both numbers are counted again from the key in txtMindex as focus enters or leaves the box, so
  // they follow the contract shown at that moment.
  m_hooks->onEnter(c("txtCmdno"), [this] { set("txtCmd_item", qint64(orderCount(context().db, text("txtMindex")))); });
  m_hooks->onLeave(c("txtCmdno"), [this] { set("txtItem", qint64(conditionCount(context().db, text("txtMindex")))); });
  m_hooks->onLeave(c("txtRid"), [this] { tint(); });

  // Displays stop here, so giving an entry date can never switch their Save on or their Exit off.
  if (!m_variant.working)
    return;
  connectEntryDate([this] {
    m_buttons.save = m_buttons.cancel = true;
    m_buttons.exit = false;
    applyButtons();
  });
}

// saveCondition hands over these same three buffers and cancelCondition reverts them; a further
// buffer would have to be added in all three places.
QList<data::TableBuffer*> ScheduleConditionScreen::savedBuffers() {
  return {&m_buffers.conditions(), &m_schedule, &m_calendar};
}

// An empty key or one already held costs no query. Holding A with nothing pending, a call for B
// leaves only B; with a pending row for A, both A and B are held afterwards.
void ScheduleConditionScreen::readContract(const QString& mindex) {
  if (mindex.isEmpty() || m_contracts.contains(mindex))
    return;
  // Loading replaces the whole content of a buffer, so this short way is open only while neither
  // buffer has unsaved rows.
  if (!m_schedule.hasChanges() && !m_calendar.hasChanges()) {
    m_contracts = {mindex};
    rereadContracts();
    return;
  }
  // Rows added for another contract wait for the save: this contract's stored rows join them.
  m_contracts << mindex;
  for (data::TableBuffer* buffer : {&m_schedule, &m_calendar})
    for (const data::Record& r : data::Table(context().db, buffer->schema())
                                     .select(QStringLiteral("mindex = ?"), {mindex}, QStringLiteral("item")))
      buffer->adopt(r);
}

// Two keys give "mindex IN (?, ?)" with both bound in order. With no key the NoRows condition is
// used, because an empty IN list is not valid SQL everywhere. Both buffers load with the same
// condition, so they always cover the same contracts.
void ScheduleConditionScreen::rereadContracts() {
  QStringList marks;
  QVariantList keys;
  for (const QString& key : m_contracts) {
    marks << QStringLiteral("?");
    keys << key;
  }
  const QString where =
      keys.isEmpty() ? data::TableBuffer::NoRows : QStringLiteral("mindex IN (%1)").arg(marks.join(QStringLiteral(", ")));
  m_schedule.load(where, keys, QStringLiteral("mindex, item"));
  m_calendar.load(where, keys, QStringLiteral("mindex, item"));
}

// Without reload this only draws what the buffers hold. With reload it first reads the database
// again, but only when nothing is pending, so unsaved work survives a call made at the wrong
// moment.
void ScheduleConditionScreen::redraw(bool reload) {
  // QTableWidget also emits cellChanged when an item's flags or background change, not just its
  // text, so cellTyped has to be held off through all of the drawing.
  m_drawing = true;
  QString rid;
  if (reload && !hasPendingChanges()) {
    // Read again around the current condition, or the last one.
    const int current = conditionRowAt(m_grid1->currentRow());
    const qint64 rowno = current >= 0 ? m_buffers.conditions().row(current).rowno() : -1;
    // The identity is taken before the ids and window are read again, because the row index means
    // nothing in the new window.
    rid = current >= 0 ? m_buffers.conditions().row(current).text(QStringLiteral("rid")) : QString();
    readConditionIds();
    readWindowAround(rowno);
    rereadContracts();
  }
  redrawGrids(rid, false);
  // Edit opens six columns of the conditions' grid for good; no other cell ever takes typing.
  m_grid1->setEditTriggers(m_edited ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < m_grid1->rowCount(); ++r)
    for (int col = 0; col < m_grid1->columnCount(); ++col)
      if (QTableWidgetItem* item = m_grid1->item(r, col))
        item->setFlags(m_edited && TypedColumns.contains(col) ? item->flags() | Qt::ItemIsEditable
                                                              : item->flags() & ~Qt::ItemIsEditable);
  // The flag is a plain bool, not a counter. The two methods called next raise and lower it
  // themselves, so calling them inside the guarded part would end the guard early.
  m_drawing = false;
  fillScheduleGrids();
  tint();
}

// Besides drawing, this rebuilds m_scheduleRows and m_calendarRows, which map each grid row to its
// buffer row. It must run after any change to the two buffers and before those maps are used to
// place a cursor.
void ScheduleConditionScreen::fillScheduleGrids() {
  m_drawing = true;
  fillBufferGrid(m_scheduleGrid, m_schedule, m_scheduleColumns, QStringLiteral("mindex"), m_scheduleRows);
  // The calendar shows its dates in the long form; the other grids day/month/year.
  fillBufferGrid(m_calendarGrid, m_calendar, calendarColumns(), QStringLiteral("mindex"), m_calendarRows, true);
  for (QTableWidget* grid : {m_scheduleGrid, m_calendarGrid})
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int col = 0; col < grid->columnCount(); ++col)
        if (QTableWidgetItem* item = grid->item(r, col))
          item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  m_drawing = false;
}

// Marks the conditions whose rid equals the one in txtRid and turns the others white, in the first
// 11 columns. An empty box marks nothing; without that test it would match rows that have no rid
// yet.
void ScheduleConditionScreen::tint() {
  m_drawing = true;
  const QString rid = text("txtRid");
  for (int r = 0; r < m_grid1Rows.size(); ++r) {
    const bool tinted = !rid.isEmpty() && m_buffers.conditions().row(m_grid1Rows[r]).text(QStringLiteral("rid")) == rid;
    for (int col = 0; col < 11; ++col)
      if (QTableWidgetItem* item = m_grid1->item(r, col))
        item->setBackground(tinted ? ShownTint : QColor(Qt::white));
  }
  m_drawing = false;
}

// Takes a typed cell into the conditions buffer; nothing is written to the database here. Besides
// the drawing guard, it needs Edit to have succeeded and the column to be one of the typed ones.
void ScheduleConditionScreen::cellTyped(int row, int column) {
  if (m_drawing || !m_edited || !TypedColumns.contains(column))
    return;
  const int at = conditionRowAt(row);
  QTableWidgetItem* item = m_grid1->item(row, column);
  if (at < 0 || !item)
    return;
  const QString field = QString::fromLatin1(m_conditionColumns[column].field);
  const QString typed = item->text().trimmed();
  // Dates are parsed and a cleared date cell becomes null. Amounts lose their thousands
  // separators, so "1,250.00" is passed on as "1250.00". Other fields keep the trimmed text.
  QVariant value = typed;
  if (field == QLatin1String("mdate") || field == QLatin1String("duedate"))
    value = typed.isEmpty() ? QVariant() : QVariant(common::parseTypedDate(typed));
  else if (field == QLatin1String("payrec"))
    value = QString(typed).remove(QLatin1Char(','));
  // A cleared date holds no QDate at all, so it counts as readable and is stored as null. Text
  // that cannot be parsed yields an invalid QDate and is skipped, leaving the old value in the
  // buffer.
  const bool readable = !(value.typeId() == QMetaType::QDate && !value.toDate().isValid());
  try {
    if (readable)
      m_buffers.conditions().setValue(at, field, value);
  } catch (const std::exception&) {
    // What the field cannot take leaves the buffer as it was; the redraw shows that.
  }
  redraw();
}

void ScheduleConditionScreen::gridClicked(int row, int column) {
  m_grid1->setCurrentCell(row, column);
  // Clicks in column 13 and beyond only move the current cell; they do not replace what is in the
  // boxes.
  if (column < 13)
    loadCondition(conditionRowAt(row));
}

void ScheduleConditionScreen::loadCondition(int conditionRow) {
  if (conditionRow < 0)
    return;
  data::Database& db = context().db;
  common::Session& s = context().session;
  const data::Record condition = m_buffers.conditions().row(conditionRow);
  m_shownRid = condition.text(QStringLiteral("rid"));
  // The record goes in first because the office code of the session then replaces the condition's
  // own in txtPv_code. The province name below is still looked up by the condition's code.
  fields().fromRecord(condition);
  set("txtPv_code", s.gcode);
  set("txtCmd_item", condition.value(QStringLiteral("cmd_item")));
  const QString types = condition.text(QStringLiteral("types"));
  if (m_variant.typeCombo)
    set("cboTypes", types);
  const auto code = conditionCode(db, types);
  set("txtConditn", code ? code->name : QString());
  const auto province = data::Table(db, QStringLiteral("province"))
                            .first(QStringLiteral("pvscode = ?"), {condition.text(QStringLiteral("pv_code"))});
  set("txtProvince", province ? province->text(QStringLiteral("pv_name")) : QString());
  // The contract must match both the key and the session's office, so a condition whose contract
  // belongs to another office takes the else branch.
  const auto contract = data::Table(db, QStringLiteral("loan_rec"))
                            .first(QStringLiteral("mindex = ? AND pv_code = ?"),
                                   {condition.text(QStringLiteral("mindex")), s.gcode.trimmed()});
  if (contract) {
    showContract(*contract, false);
    set("txtProjname", contract->value(QStringLiteral("projname")));
  } else {
    // Clearing goes first; the key and prentno are then put back from the condition itself.
    // handRow and the counts read the key from txtMindex, so it has to be there even when no
    // contract was found.
    clearContract();
    set("edtRemarks", QString());
    set("txtMindex", condition.value(QStringLiteral("mindex")));
    set("txtPrentno", condition.value(QStringLiteral("prentno")));
  }
  showContractCodes();
  set("txtCapital", QVariant::fromValue(Decimal()));
  if (m_variant.accountCode)
    accountContractNumber() = condition.text(QStringLiteral("rentno"));

  // Names added to m_open stay there after a save or a cancel, so the first loaded condition opens
  // these boxes for the rest of the screen's life.
  for (const char* box : {"txtRid", "txtCmdno", "txtCmddate", "txtStartdate", "txtEnddate", "txtRate2", "txtMcapital",
                          "txtMinterest", "txtMcharge"})
    m_open.insert(QString::fromLatin1(box));
  if (m_variant.typeCombo)
    m_open.insert(QStringLiteral("cboTypes"));
  // editCondition closes the remarks, and loading another condition during the edit must not open
  // them again.
  if (!m_editing)
    m_open.insert(QStringLiteral("edtRemarks"));
  applyLocks();
  // The query takes its project and contract number from the boxes, so it can run only after they
  // have been filled above.
  refreshSchedules();
  showLists({QStringLiteral("lstDus"), QStringLiteral("lstDue")});
  const QString key = condition.text(QStringLiteral("mindex"));
  readContract(key);
  fillScheduleGrids();
  tint();
  // Returns a grid row, not a buffer row. The buffers may hold several contracts, so the rows of
  // others are passed over; -1 leaves the grid without a current cell.
  const auto firstOf = [&key](const data::TableBuffer& buffer, const QList<int>& rows) {
    for (int r = 0; r < rows.size(); ++r)
      if (buffer.row(rows[r]).text(QStringLiteral("mindex")) == key)
        return r;
    return -1;
  };
  m_scheduleGrid->setCurrentCell(firstOf(m_schedule, m_scheduleRows), 0);
  m_calendarGrid->setCurrentCell(firstOf(m_calendar, m_calendarRows), 0);
  // Cancel becomes available and Find goes off until cancelCondition restores it. The look-up
  // comes last because it works from the number this load has just put in txtRentno.
  if (m_variant.lookupOnLoad) {
    m_buttons.save = m_variant.working;
    m_buttons.cancel = true;
    m_buttons.find = false;
    applyButtons();
    contractLookup();
  } else {
    focus(QStringLiteral("txtRid"));
  }
}

void ScheduleConditionScreen::showContractCodes() {
  if (!m_variant.codeCombos)
    return;
  set("cboProj", text("txtCode"));
  set("cboLoan", text("txtType"));
  set("cboBorw", text("txtTypeplan"));
}

// Works from the number in the box and does nothing when it is empty. On success the box takes the
// number as stored, and the contract's rows are read so that rows added later continue from them.
void ScheduleConditionScreen::contractLookup() {
  const QString typed = text("txtRentno");
  if (typed.isEmpty())
    return;
  const auto contract = findContract(typed, true);
  if (!contract) {
    // Nothing of an earlier contract may stay for the save or the add buttons to use.
    clearContract();
    showContractCodes();
    context().prompter.stop(NotStored, msg::CheckTitle);
    return;
  }
  showContract(*contract, false);
  set("txtRentno", contract->value(QStringLiteral("rentno")));
  showContractCodes();
  // The rows added next belong to this contract: they follow its stored ones.
  readContract(contract->text(QStringLiteral("mindex")));
  fillScheduleGrids();
}

void ScheduleConditionScreen::enterProjects() {
  m_projects = data::Table(context().db, QStringLiteral("projitms"))
                   .select(QStringLiteral("pj_pv_code = ?"), {context().session.gcode.trimmed()}, QStringLiteral("pj_code"));
  auto* project = qobject_cast<QComboBox*>(control(QStringLiteral("cboprojcode")));
  // The chosen code is remembered before the combo is emptied. If that project is no longer among
  // those read, findData returns -1 and the blank entry at index 0 is selected.
  const QString chosen = project->currentData().toString();
  project->clear();
  project->addItem(QString(), QString());
  for (const data::Record& p : m_projects)
    project->addItem(p.text(QStringLiteral("pj_code")) + QStringLiteral(" ") + p.text(QStringLiteral("pj_name")),
                     p.text(QStringLiteral("pj_code")));
  project->setCurrentIndex(std::max(0, project->findData(chosen)));
  fillList(list("lstProj"), m_projects,
           {QStringLiteral("pj_code"), QStringLiteral("pj_name"), QStringLiteral("pj_pv_name"), QStringLiteral("pj_canc_yr")});
  showLists({QStringLiteral("lstProj")});
}

// The blank entry arrives as -1 and leaves the three boxes as they are.
void ScheduleConditionScreen::chooseProject(int row) {
  if (row < 0 || row >= m_projects.size())
    return;
  set("txtProjname", m_projects[row].value(QStringLiteral("pj_name")));
  set("txtProvince", m_projects[row].value(QStringLiteral("pj_pv_name")));
  set("txtPlan", m_projects[row].value(QStringLiteral("pj_canc_yr")));
}

void ScheduleConditionScreen::showOpenContracts() {
  const data::Table contracts(context().db, QStringLiteral("loan_rec"));
  // The project's name narrows the contracts through its index.
  const data::Table::Bound project = contracts.beginsWith(QStringLiteral("projname"), text("txtProjname"));
  // Placeholders are bound by position: office, then false for finish_flag, then the parameters of
  // the project condition. That condition has to stay at the end of the text for its parameters to
  // fit. A null flag counts as not finished.
  m_openContracts = contracts.select(QStringLiteral("pv_code = ? AND (finish_flag IS NULL OR finish_flag = ?) AND ") +
                                         project.where,
                                     QVariantList{context().session.gcode.trimmed(), false} + project.params,
                                     QStringLiteral("rentno"));
  fillList(list("lstLoan_rec"), m_openContracts,
           {QStringLiteral("rentno"), QStringLiteral("projname"), QStringLiteral("plan"), QStringLiteral("mdate")});
  QStringList shown{QStringLiteral("lstLoan_rec")};
  showLists(shown);
}

void ScheduleConditionScreen::refreshSchedules() {
  const QString projname = text("txtProjname");
  const QString rentno = text("txtRentno");
  const QStringList columns{QStringLiteral("item"), QStringLiteral("rentno"), QStringLiteral("duedate"),
                            QStringLiteral("payrec"), QStringLiteral("projname")};
  for (const char* table : {"loan_dus", "loan_due"}) {
    const data::Table schedule(context().db, QString::fromLatin1(table));
    // The contract number narrows the rows through its index.
    const data::Table::Bound contract = schedule.beginsWith(QStringLiteral("rentno"), rentno);
    // The project name is bound twice, once for its length and once for the comparison: "ABC"
    // keeps rows whose projname starts with those three characters. Unlike LIKE, this gives % and
    // _ in a name no special meaning.
    const QList<data::Record> rows =
        schedule.select(QStringLiteral("substr(projname, 1, length(?)) = ? AND ") + contract.where,
                        QVariantList{projname, projname} + contract.params, QStringLiteral("rentno"));
    // Comparing with a QLatin1String compares the characters; two plain char pointers would
    // compare addresses.
    fillList(list(table == QLatin1String("loan_dus") ? "lstDus" : "lstDue"), rows, columns);
  }
}

void ScheduleConditionScreen::switchSchedule(bool current) {
  list("lstDus")->setVisible(current);
  list("lstDue")->setVisible(!current);
  refreshSchedules();
}

void ScheduleConditionScreen::findCondition() {
  if (!m_variant.find || !m_buttons.find)
    return;
  const QString start = text("txtRentno");
  if (start.isEmpty())
    return;
  // Matches on the beginning of the number and takes the first in rentno order: "12" finds "120"
  // before "125". The rid settles which condition wins when one contract has several.
  const auto found = data::Table(context().db, QStringLiteral("loan_cnd"))
                         .first(QStringLiteral("substr(rentno, 1, length(?)) = ?"), {start, start},
                                QStringLiteral("rentno, rid"));
  if (!found) {
    context().prompter.stop(NotFound, NotFoundTitle);
    clearCancelled();
    return;
  }
  // The window is put in contract-number order around the found row, so that the row is in the
  // buffer. The redraw must follow before gridRowOf is asked, since the grid positions change with
  // it.
  orderWindow(QStringLiteral("rentno"), found->rowno());
  redraw();
  const int row = m_buffers.conditionRow(found->text(QStringLiteral("rid")));
  m_grid1->setCurrentCell(gridRowOf(row), 0);
  m_grid1->setFocus(Qt::OtherFocusReason);
  loadCondition(row);
}

void ScheduleConditionScreen::editCondition() {
  if (!m_variant.working || m_edited)
    return;
  if (!editAllowed(true))
    return;
  // Both flags are set only once editAllowed has agreed. m_editing ends with a save or cancel,
  // while m_edited stays, so a second press of Edit does nothing. redraw below reads m_edited to
  // open the cells.
  m_editing = m_edited = true;
  m_open += QSet<QString>{QStringLiteral("txtmdate"), QStringLiteral("txtRentno"), QStringLiteral("cboprojcode")};
  m_open.remove(QStringLiteral("edtRemarks"));
  applyLocks();
  control(QStringLiteral("edtRemarks"))->setEnabled(false);
  redraw();
  m_buttons.save = m_buttons.cancel = true;
  m_buttons.exit = false;
  applyButtons();
  focus(QStringLiteral("txtmdate"));
  set("txtmdate", QDate::currentDate());
}

void ScheduleConditionScreen::saveCondition() {
  if (!m_variant.working || !m_buttons.save)
    return;
  // A failed check stops before anything is built or stored and puts the cursor back in the box it
  // names.
  if (const auto failure = check()) {
    context().prompter.stop(failure->message, msg::CheckTitle);
    ui::putCursorBack(control(failure->control));
    return;
  }
  const QDateTime now = QDateTime::currentDateTime();
  // With stampsTime the time is cut to whole seconds, so 14:05:09.737 becomes 14:05:09; otherwise
  // the date carries midnight.
  const QDateTime when = m_variant.stampsTime ? QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(),
                                                                              now.time().second()))
                                              : QDateTime(now.date(), QTime(0, 0));
  data::Record values(data::tableSchema(QStringLiteral("loan_cnd")));
  try {
    fields().toRecord(values);
    saveNewCondition(context().db, m_buffers.conditions(), m_schedule, m_calendar,
                     {values, context().session.gcode, context().session.stampUserId(), when}, conflictQuestion());
  } catch (const data::DataError& e) {
    // Nothing is reverted here: typed values and added rows stay in the buffers, so the clerk can
    // correct the box and save again. For the NotStored refusal the cursor goes to the contract
    // number.
    showRefusal(e, msg::NumberTakenTitle);
    if (dynamic_cast<const data::CheckRefused*>(&e) && e.message() == NotStored)
      ui::putCursorBack(control(QStringLiteral("txtRentno")));
    redraw();
    return;
  }
  ui::tellSaved(this, values.text(QStringLiteral("rid")));
  m_editing = false;
  m_buttons.save = m_buttons.cancel = false;
  m_buttons.exit = true;
  applyButtons();
  // Reads the stored rows back. This works only because the save has left nothing pending;
  // otherwise redraw would skip the reading.
  redraw(true);
  focus(QStringLiteral("txtRid"));
}

// Empties boxes only and leaves the buffers alone, so a search that finds nothing can use it too.
// Amounts and the two tps boxes get a typed zero instead of null.
void ScheduleConditionScreen::clearCancelled() {
  for (const char* name :
       {"txtRid", "txtmdate", "cboprojcode", "txtProjname", "txtPlan", "txtCode", "txtType", "txtTypeplan", "txtSex",
        "txtFirstname", "txtLastname", "txtFarmer", "txtRentno", "txtRentdate", "txtLoandate", "txtMindex", "txtProvince",
        "txtEditdate", "edtRemarks", "txtCmdno", "txtCmddate", "txtStartdate", "txtEnddate"})
    set(name, QVariant());
  // The combos copy the three code boxes, so they are refreshed after those have been emptied.
  showContractCodes();
  for (const char* name : {"txtPrinciple", "txtRate", "txtRate_c", "txtAmount", "txtCapital"})
    set(name, QVariant::fromValue(Decimal()));
  set("txtTps", qint64(0));
  set("txtTps_", qint64(0));
}

void ScheduleConditionScreen::cancelCondition() {
  if (!m_buttons.cancel)
    return;
  clearCancelled();
  // Everything added or typed since the last save goes: no later save may store it.
  m_buffers.conditions().revertAll();
  m_schedule.revertAll();
  m_calendar.revertAll();
  m_editing = false;
  m_shownRid.clear();
  m_buttons.save = m_buttons.cancel = false;
  m_buttons.find = m_variant.find;
  m_buttons.exit = true;
  applyButtons();
  // The reload must come after the three reverts, because redraw does not read again while changes
  // are pending.
  redraw(true);
  focus(QStringLiteral("txtRid"));
}

void ScheduleConditionScreen::exitSchedule() {
  if (m_buttons.exit)
    askToLeave();
}

// Takes a fresh snapshot of the boxes on each call. An empty date box gives an invalid QDate,
// which dueDateGiven is there to catch, and an amount that is not there gives a default Decimal.
HandRow ScheduleConditionScreen::handRow() const {
  return {text("txtMindex"),
          text("txtRentno"),
          value("txtDuedate").toDate(),
          value("txtPayrec").value<Decimal>(),
          value("txtRate").value<Decimal>(),
          value("txtRate_c").value<Decimal>(),
          QDate::currentDate()};
}

bool ScheduleConditionScreen::dueDateGiven() {
  if (value("txtDuedate").toDate().isValid())
    return true;
  context().prompter.stop(NoDueDate, msg::CheckTitle);
  ui::putCursorBack(control(QStringLiteral("txtDuedate")));
  return false;
}

void ScheduleConditionScreen::addScheduleRow() {
  if (!m_variant.working)
    return;
  // The contract's stored rows must be in the buffer before the new row is worked out, since
  // newScheduleRow derives it from that buffer.
  readContract(handRow().mindex);
  const auto row = newScheduleRow(m_schedule, handRow());
  // When no row could be made the method ends before the due date is tested, so the missing-date
  // message appears only for a row that would otherwise be added.
  if (!row || !dueDateGiven())
    return;
  const int added = m_schedule.append(*row);
  showLists({});
  fillScheduleGrids();
  // append returns the buffer row; its grid position exists only after fillScheduleGrids has
  // rebuilt the map. The new row remains unsaved until saveCondition.
  m_scheduleGrid->setCurrentCell(int(m_scheduleRows.indexOf(added)), 0);
}

// Follows the path of addScheduleRow, but newCalendarRow is given both buffers, and the row's fate
// depends on m_editing: inside an edit it waits for the save with the others.
void ScheduleConditionScreen::addCalendarRow(CalendarRow kind) {
  if (!m_variant.working)
    return;
  readContract(handRow().mindex);
  const auto row = newCalendarRow(m_schedule, m_calendar, kind, handRow());
  if (!row || !dueDateGiven())
    return;
  const int added = m_calendar.append(*row);
  if (!m_editing) {
    // Outside an edit a calendar row is stored at once, on its own.
    try {
      data::saveBuffers(context().db, {&m_calendar}, conflictQuestion());
    } catch (const data::DataError& e) {
      // The refused row is taken out again, so that a later save cannot store it after the clerk
      // was told it failed.
      m_calendar.revert(added);
      context().prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
      return;
    }
  }
  showLists({});
  fillScheduleGrids();
  m_calendarGrid->setCurrentCell(int(m_calendarRows.indexOf(added)), 0);
}

// The window starts from the contract number that loadCondition noted, not from what is typed in
// the box now, and it has this screen as its parent.
void ScheduleConditionScreen::openAccountCodes() {
  if (!m_variant.accountCode)
    return;
  (new AccountCodeWindow(accountContractNumber(), this))->show();
}

// Brings the buttons in line with m_buttons, so it has to be called after each change to those
// flags. The first value passed to showButton is visibility and the second is whether it can be
// pressed: a variant without Find shows the button disabled.
void ScheduleConditionScreen::applyButtons() {
  hideCycleButtons();
  const bool working = m_variant.working;
  showButton("cmdDelete", false, false);
  showButton("cmdFind", true, m_variant.find && m_buttons.find);
  showButton("cmdAdd", working, m_buttons.save);
  // Tied to m_edited rather than m_editing, so Edit stays off even after the edit has been saved
  // or cancelled.
  showButton("cmdedit", working, !m_edited);
  showButton("cmdCancel", true, m_buttons.cancel);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  // A display can be left at any time; a working screen only while no unsaved edit has switched
  // Exit off.
  allowExit(!working || m_buttons.exit);
}

} // namespace conditions
