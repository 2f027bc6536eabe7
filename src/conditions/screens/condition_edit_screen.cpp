/*
 * Lists stored conditions in a grid with their twins in a second one, and lets a clerk find and
 * view them or, in Edit mode, change and delete them. Searches and grid clicks end in a row of
 * m_buffers; loadShown copies that row into the boxes and remembers its record number in
 * m_shownRid, which the tint and later lookups use. Saving and deleting go from the boxes through
 * storeCondition, not through the base screen's own record cycle. The handlers change m_buttons
 * and m_open first, and applyButtons and applyLocks then bring the widgets in line. The lstCnn
 * list is filled page by page as it is scrolled.
 */
#include "conditions/screens/condition_edit_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "conditions/condition_numbers.h"
#include "conditions/condition_rows.h"
#include "conditions/deletion_rules.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <utility>

namespace conditions {

using common::Decimal;
using ui::FieldSpec;
namespace msg = common::messages;

namespace {

const QString NotFound = QStringLiteral("ค้นหาสัญญาไม่พบ");

// The boxes a row pick opens for typing.
const QStringList PickOpens{QStringLiteral("cboTypes"),    QStringLiteral("txtCmdno"),     QStringLiteral("txtCmddate"),
                            QStringLiteral("txtStartdate"), QStringLiteral("txtEnddate"),  QStringLiteral("txtRate1"),
                            QStringLiteral("txtRate_n"),   QStringLiteral("txtRate_nc"),  QStringLiteral("txtMcapital"),
                            QStringLiteral("txtMinterest"), QStringLiteral("txtMcharge"), QStringLiteral("edtRemarks")};
// The stored split of the reduction: the edit save keeps it as stored, so
// on the edit screen its boxes show it and take no typing that would be lost.
const QStringList StoredSplit{QStringLiteral("txtMcapital"), QStringLiteral("txtMinterest"), QStringLiteral("txtMcharge")};

} // namespace

// The lists and buttons must exist before connectHandlers attaches to them. The screen opens with
// the last grid row selected but no condition loaded: the boxes stay empty until a pick or a find.
ConditionEditScreen::ConditionEditScreen(ui::ScreenContext& context, Mode mode, QWidget* parent)
    : ConditionScreen(context, mode == Mode::Edit ? QStringLiteral("f_loan_cnd_ed") : QStringLiteral("f_loan_cnd_ed_sh"),
                      parent),
      m_mode(mode) {
  common::Session& s = context.session;
  const QString today = common::datethai(QDate::currentDate());
  const QString task = QStringLiteral("การบันทึกปรับโครงสร้างหนี้ ตามเงื่อนไข Pelmir");
  setWindowTitle(mode == Mode::Edit
                     ? task + QLatin1Char(' ') + s.tcompany.trimmed() + QStringLiteral(" วันที่เครื่อง     ") + today
                     : task + QString(11, QLatin1Char(' ')) + s.mcompany + QString(13, QLatin1Char(' ')) +
                           QStringLiteral("วันที่เครื่อง     ") + today);
  declareBoxes({true, false, m_mode == Mode::Display});
  QList<GridColumn> twinColumns = conditionColumns().mid(0, 13);
  twinColumns << GridColumn{"rate_n", "Rate_n"};
  buildLists({{"lstCnn", {QStringLiteral("ลำดับ"), QStringLiteral("สัญญาเลขที่"), QStringLiteral("วันที่"),
                          QStringLiteral("จำนวนเงิน"), QStringLiteral("ชื่อโครงการ")}}},
             conditionColumns(), twinColumns);
  list("lstCnn")->setVisible(true);
  ui::setOpensMaximised(this);

  addButton("cmdFind", "ค้นหา", [this] { findContract(); });
  if (mode == Mode::Edit) {
    addButton("cmdAdd", "บันทึกการแก้ไข", [this] { saveCondition(); });
    addButton("cmdedit", "แก้ไข", [this] { editCondition(); });
    takeButton("cmdDelete", "ลบข้อมูล", [this] { deleteCondition(); });
  } else {
    // The base screen's delete handler is cut off here, so a click cannot delete anything in
    // Display mode.
    disconnect(button(QStringLiteral("cmdDelete")), &QPushButton::clicked, this, nullptr);
  }
  takeButton("cmdCancel", "ยกเลิก", [this] { cancelCondition(); });
  takeButton("cmdExit", "ออก", [this] { exitConditions(); });
  connectHandlers();

  // The cycle's own buffer only gives its Edit a row to stand on; the boxes come from m_buffers.
  loadRows();
  // Has to be set before the record numbers and the window are read, since it names the order of
  // the grid.
  m_gridOrder = QStringLiteral("mindex");
  readConditionIds();
  readWindowAround(-1);
  applyLocks();
  fields().clear();
  set("txtPv_code", s.gcode);
  set("txtCname", s.PcName);
  redrawGrids();
  // An empty grid gives row -1, which leaves no current cell.
  m_grid1->setCurrentCell(m_grid1->rowCount() - 1, 0);
  refreshSchedule();
  applyButtons();
}

// The list's scroll bar moves while the window's children are hidden in
// its destruction, when this screen is no more than a widget.
ConditionEditScreen::~ConditionEditScreen() { disconnect(m_listScrolled); }

void ConditionEditScreen::connectHandlers() {
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  auto* search = qobject_cast<QLineEdit*>(c("EdtRentno"));
  // The filter sees a key press before the box does, so m_keyTypesNothing is already set when
  // textEdited reaches searchTyped.
  search->installEventFilter(this);
  // textEdited fires for the user's own changes and not for setText, so filling the box from code
  // starts no search.
  connect(search, &QLineEdit::textEdited, this, [this](const QString& t) { searchTyped(t); });
  connect(m_grid1, &QTableWidget::cellClicked, this, &ConditionEditScreen::gridClicked);
  // A click in the twin grid loads the condition that is current in the first grid; the clicked
  // twin row itself is not looked at.
  connect(m_grid2, &QTableWidget::cellClicked, this, [this](int, int column) {
    if (column == 1 || column == 2)
      pickCondition();
  });
  m_hooks->onEnter(c("txtCmdno"), [this] { set("txtCmd_item", qint64(orderCount(context().db, text("txtMindex")))); });
  m_hooks->onLeave(c("txtCmdno"), [this] { set("txtItem", qint64(conditionCount(context().db, text("txtMindex")))); });
  connectTypeChoice(false);
  // Entering the list swaps its schedule rows for the contract's conditions; the next
  // refreshSchedule brings the schedule back.
  m_hooks->onEnter(list("lstCnn"), [this] { showConditionsOfContract(); });
  m_listScrolled =
      connect(list("lstCnn")->verticalScrollBar(), &QScrollBar::valueChanged, this, &ConditionEditScreen::listScrolled);
  // The handlers below belong to editing, so Display mode stops here.
  if (m_mode == Mode::Display)
    return;
  // A change of the entry date counts as work in progress: it can be saved or cancelled, and
  // leaving is blocked until then.
  connectEntryDate([this] {
    m_buttons.save = m_buttons.cancel = true;
    m_buttons.exit = false;
    applyButtons();
  });
  // The contract is looked up again only while the number box is open for typing, which
  // editCondition arranges.
  m_hooks->onLeave(c("txtRentno"), [this] {
    if (m_open.contains(QStringLiteral("txtRentno")))
      contractLeft();
  });
}

// Re-reads the window in the given order around the record and selects it. The selection comes
// after the redraw and goes by record number, because the row's position may have changed. A blank
// `rid` selects nothing.
void ConditionEditScreen::orderConditions(const QString& order, const QString& rid) {
  orderWindow(order, storedRowno(rid));
  redrawGrids();
  m_grid1->setCurrentCell(rid.isEmpty() ? -1 : gridRowOf(m_buffers.conditionRow(rid)), 0);
  tintGrid();
}

void ConditionEditScreen::redrawWindow() {
  redrawGrids();
  tintGrid();
}

bool ConditionEditScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == control(QStringLiteral("EdtRentno"))) {
    // The box edits itself while the key is pressed: what the key types holds until it is released.
    if (event->type() == QEvent::KeyPress) {
      const QString typed = static_cast<QKeyEvent*>(event)->text();
      // Backspace, for example, either has no text or a control character, so it counts as typing
      // nothing.
      m_keyTypesNothing = typed.isEmpty() || !typed.front().isPrint();
    } else if (event->type() == QEvent::KeyRelease) {
      m_keyTypesNothing = false;
    }
  }
  // The event goes on to the base class, so the key still edits the box.
  return ConditionScreen::eventFilter(watched, event);
}

void ConditionEditScreen::searchTyped(const QString& typed) {
  // The box's text after the key, never the text before it. A key that
  // types no character (Backspace, Delete) ends the search text with its
  // code, which no contract number continues.
  const bool typesNothing = std::exchange(m_keyTypesNothing, false);
  const QString start = typed.trimmed();
  // Finds the lowest contract number that begins with the text, and the lowest record number
  // within it. With 1203, 1210 and 1300 stored, typing 12 goes to 1203. The match only selects a
  // row; the boxes are not loaded.
  const auto found = typesNothing ? std::nullopt
                                  : data::Table(context().db, QStringLiteral("loan_cnd"))
                                        .first(QStringLiteral("substr(rentno, 1, length(?)) = ?"), {start, start},
                                               QStringLiteral("rentno, rid"));
  orderConditions(QStringLiteral("rentno"), found ? found->text(QStringLiteral("rid")) : QString());
  if (!found)
    m_grid1->setCurrentCell(-1, -1);
}

void ConditionEditScreen::gridClicked(int row, int column) {
  m_grid1->setCurrentCell(row, column);
  // Columns 0 to 12 load the condition; a click further right just moves the current cell.
  if (column < 13)
    pickCondition();
}

void ConditionEditScreen::pickCondition() { loadShown(conditionRowAt(m_grid1->currentRow())); }

// Fills the boxes from a buffer row, or empties them for a negative row, then sets buttons and
// locks for a picked condition. The type name, province, twin rates and contract details are
// looked up separately.
void ConditionEditScreen::loadShown(int conditionRow) {
  data::Database& db = context().db;
  if (conditionRow < 0) {
    keepingBoxes([] {});
    // The office's code and name and the search text do not belong to a condition, so they survive
    // the clearing.
    for (const ui::FieldSpec& s : fields().specs())
      if (s.control != QLatin1String("txtPv_code") && s.control != QLatin1String("txtCname") &&
          s.control != QLatin1String("EdtRentno"))
        fields().setValue(s.control, QVariant());
    m_shownRid.clear();
  } else {
    const data::Record condition = m_buffers.conditions().row(conditionRow);
    m_shownRid = condition.text(QStringLiteral("rid"));
    fields().fromRecord(condition);
    set("cboTypes", condition.text(QStringLiteral("types")));
    const auto code = conditionCode(db, condition.text(QStringLiteral("types")));
    set("txtConditn", code ? code->name : QString());
    const auto province = data::Table(db, QStringLiteral("province"))
                              .first(QStringLiteral("pvscode = ?"), {condition.text(QStringLiteral("pv_code"))});
    set("txtProvince", province ? province->text(QStringLiteral("pv_name")) : QString());
    // The twin may be missing; its two rates are then shown empty.
    const int twin = m_buffers.twinRow(m_shownRid);
    set("txtRate_n", twin >= 0 ? m_buffers.twins().value(twin, QStringLiteral("rate_n")) : QVariant());
    set("txtRate_nc", twin >= 0 ? m_buffers.twins().value(twin, QStringLiteral("rate_nc")) : QVariant());
    m_grid2->setCurrentCell(int(m_grid2Rows.indexOf(twin)), 0);
    // The contract must belong to the signed-in office; a condition of a contract elsewhere takes
    // the branch without contract details.
    const auto contract = data::Table(db, QStringLiteral("loan_rec"))
                              .first(QStringLiteral("mindex = ? AND pv_code = ?"),
                                     {condition.text(QStringLiteral("mindex")), context().session.gcode.trimmed()});
    if (contract) {
      showContract(*contract, false);
      set("txtProjname", contract->value(QStringLiteral("projname")));
    } else {
      // Clearing comes first, then the condition's own key is put back, because the order count,
      // the condition count and the deletion check read it from txtMindex.
      clearContract();
      set("txtMindex", condition.value(QStringLiteral("mindex")));
      set("txtProjname", QString());
    }
    set("txtCmd_item", qint64(orderCount(db, condition.text(QStringLiteral("mindex")))));
  }
  set("txtCapital", QVariant::fromValue(Decimal()));
  m_buttons.save = false;
  m_buttons.find = false;
  m_buttons.cancel = true;
  m_buttons.remove = m_buttons.edit = m_mode == Mode::Edit;
  // In Edit mode the three split boxes are left out, in Display mode the whole list is opened.
  for (const QString& box : PickOpens)
    if (m_mode == Mode::Display || !StoredSplit.contains(box))
      m_open.insert(box);
  // The remarks box stays closed while an edit is open, as editCondition left it, even if another
  // condition is picked meanwhile.
  if (m_editing)
    m_open.remove(QStringLiteral("edtRemarks"));
  applyLocks();
  applyButtons();
  tintGrid();
  focus(QStringLiteral("EdtRentno"));
  // Comes last because the list is selected by the project name and contract number just put into
  // the boxes.
  refreshSchedule();
}

// Edit mode tints the rows that share the shown condition's contract key, Display mode just the
// row with its record number. With no condition shown the rows turn white, which also removes an
// earlier tint.
void ConditionEditScreen::tintGrid() {
  const int shown = m_buffers.conditionRow(m_shownRid);
  const QString key = shown >= 0 ? m_buffers.conditions().row(shown).text(QStringLiteral("mindex")) : QString();
  for (int r = 0; r < m_grid1Rows.size(); ++r) {
    const data::Record& row = m_buffers.conditions().row(m_grid1Rows[r]);
    const bool tinted = shown >= 0 && (m_mode == Mode::Edit ? row.text(QStringLiteral("mindex")) == key
                                                            : row.text(QStringLiteral("rid")) == m_shownRid);
    for (int c = 0; c < 11; ++c)
      if (QTableWidgetItem* item = m_grid1->item(r, c))
        item->setBackground(tinted ? ShownTint : QColor(Qt::white));
  }
}

namespace {

// The rows of a schedule table whose project and contract number begin with
// the shown ones, narrowed by the contract number's index.
data::Table::Bound ofShownContract(data::Database& db, const QString& table, const QString& projname,
                                   const QString& rentno) {
  // A project name "AB" also matches "ABC", since only the first two characters are compared.
  // Comparing with substr keeps % and _ in a name as plain characters, which LIKE would treat as
  // wildcards.
  const data::Table::Bound contract = data::Table(db, table).beginsWith(QStringLiteral("rentno"), rentno);
  // The placeholders are positional, so the two project parameters must stand before those of the
  // contract number.
  return {QStringLiteral("substr(projname, 1, length(?)) = ? AND ") + contract.where,
          QVariantList{projname, projname} + contract.params};
}

} // namespace

// Reads the project and contract number from the boxes, so it has to run after they are filled.
void ConditionEditScreen::refreshSchedule() {
  const data::Table::Bound shown =
      ofShownContract(context().db, QStringLiteral("loan_dus"), text("txtProjname"), text("txtRentno"));
  fillScheduleList(QStringLiteral("loan_dus"), shown.where, shown.params,
                   {QStringLiteral("rentno"), QStringLiteral("item")},
                   {QStringLiteral("item"), QStringLiteral("rentno"), QStringLiteral("duedate"), QStringLiteral("payrec"),
                    QStringLiteral("projname")});
}

void ConditionEditScreen::showConditionsOfContract() {
  const data::Table::Bound shown =
      ofShownContract(context().db, QStringLiteral("loan_cnd"), text("txtProjname"), text("txtRentno"));
  fillScheduleList(QStringLiteral("loan_cnd"), shown.where, shown.params,
                   {QStringLiteral("rentno"), QStringLiteral("rid")},
                   {QStringLiteral("rentno"), QStringLiteral("cmddate"), QStringLiteral("cmdno"),
                    QStringLiteral("startdate"), QStringLiteral("enddate")});
}

// Stores the query in members before fetching, because listScrolled later fetches further pages
// with the same table, filter and order. Emptying m_listRows makes the next page the first one.
void ConditionEditScreen::fillScheduleList(const QString& table, const QString& where, const QVariantList& params,
                                           const QStringList& order, const QStringList& columns) {
  m_listTable = table;
  m_listWhere = where;
  m_listParams = params;
  m_listOrder = order;
  m_listColumns = columns;
  m_listRows.clear();
  showMoreOfList();
}

// Appends the next page to m_listRows and redraws the list with what has been read so far. The
// first call asks for WindowRows + 1 numbers, the second for 2 * WindowRows + 1 and skips those
// already shown.
void ConditionEditScreen::showMoreOfList() {
  // The numbers up to the rows shown next, and one more to tell whether any follow.
  const int wanted = int(m_listRows.size()) + WindowRows;
  const QList<qint64> numbers =
      data::Table(context().db, m_listTable).rownos(m_listWhere, m_listParams, m_listOrder, false, wanted + 1);
  // Getting the extra number proves that another page exists; that row itself is not shown yet.
  m_listMore = numbers.size() > wanted;
  const QList<qint64> ids = numbers.mid(m_listRows.size(), WindowRows);
  const QHash<qint64, data::Record> rows = data::Table(context().db, m_listTable).byRownos(ids);
  // The hash has no order, so the rows are added in the order of the numbers. A number without a
  // row is skipped.
  for (qint64 id : ids)
    if (const auto r = rows.constFind(id); r != rows.constEnd())
      m_listRows << *r;
  fillList(list("lstCnn"), m_listRows, m_listColumns);
}

void ConditionEditScreen::listScrolled(int value) {
  QTableWidget* shown = list("lstCnn");
  // Refilling the list moves its scroll bar and calls this again; the flag stops that from loading
  // page after page.
  if (m_listExtending || value != shown->verticalScrollBar()->maximum() || !m_listMore)
    return;
  // The last row shown stays at the bottom while the rows after it come in.
  m_listExtending = true;
  // Taken before the new page arrives: with 40 rows shown it is 39, and row 39 is then scrolled
  // back to the bottom.
  const int last = int(m_listRows.size()) - 1;
  showMoreOfList();
  if (QTableWidgetItem* item = shown->item(last, 0))
    shown->scrollToItem(item, QAbstractItemView::PositionAtBottom);
  m_listExtending = false;
}

// The Find button's search. Unlike searchTyped it also loads the condition it finds.
void ConditionEditScreen::findContract() {
  const QString start = text("EdtRentno");
  const auto found = data::Table(context().db, QStringLiteral("loan_cnd"))
                         .first(QStringLiteral("substr(rentno, 1, length(?)) = ?"), {start, start},
                                QStringLiteral("rentno, rid"));
  // On a miss just the record number and entry date are emptied; the other boxes keep the
  // condition shown before.
  if (!found) {
    context().prompter.stop(NotFound, NotFoundTitle);
    set("txtRid", QString());
    set("txtmdate", QDate());
    ui::putCursorBack(control(QStringLiteral("txtRentno")));
    return;
  }
  const QString rid = found->text(QStringLiteral("rid"));
  // Edit mode sorts by contract key, which its tint also goes by, Display mode by contract number.
  orderConditions(m_mode == Mode::Edit ? QStringLiteral("mindex") : QStringLiteral("rentno"), rid);
  // Looked up after the reordering, since that may have read a different window into the buffers.
  const int row = m_buffers.conditionRow(rid);
  m_grid1->setCurrentCell(gridRowOf(row), 0);
  m_grid1->setFocus(Qt::OtherFocusReason);
  loadShown(row);
}

// Opens an edit on the shown condition, or joins the one already open. The entry date becomes
// today's in both cases, replacing what the box held.
void ConditionEditScreen::editCondition() {
  if (m_mode != Mode::Edit)
    return;
  if (!editAllowed(false))
    return;
  // An Edit while an edit is open joins it: one open edit at a time.
  if (!m_editing)
    keepingBoxes([this] { editRecord(); });
  m_editing = true;
  m_open.insert(QStringLiteral("txtmdate"));
  m_open.insert(QStringLiteral("txtRentno"));
  m_open.remove(QStringLiteral("edtRemarks"));
  control(QStringLiteral("edtRemarks"))->setEnabled(false);
  applyLocks();
  m_buttons.save = m_buttons.cancel = true;
  // Leaving is blocked until the edit is saved, cancelled or otherwise releases the exit button.
  m_buttons.edit = m_buttons.exit = false;
  applyButtons();
  focus(QStringLiteral("txtmdate"));
  set("txtmdate", QDate::currentDate());
}

// Runs when the cursor leaves an open contract number box and shows the details of the contract
// typed there. A blank number clears the details without a message.
void ConditionEditScreen::contractLeft() {
  // The class name is needed: this screen's own findContract, the button handler, hides the base
  // function.
  const auto contract = ConditionScreen::findContract(text("txtRentno"), true);
  if (!contract) {
    clearContract();
    if (!text("txtRentno").isEmpty())
      context().prompter.stop(NotStored, msg::CheckTitle);
    return;
  }
  // Kept and put back so that the box still holds what the clerk typed after showContract has
  // filled the contract's boxes.
  const QString rentno = fields().text(QStringLiteral("txtRentno"));
  showContract(*contract, false);
  set("txtRentno", rentno);
  // Here the project name comes from the shown condition's row, not from the contract as in
  // loadShown; with no condition shown it is emptied.
  const int shown = m_buffers.conditionRow(m_shownRid);
  set("txtProjname", shown >= 0 ? m_buffers.conditions().row(shown).value(QStringLiteral("projname")) : QVariant());
}

// Checks the boxes, gathers them into a record and stores it as an edit. A failed check returns
// the cursor to the box concerned and stores nothing.
void ConditionEditScreen::saveCondition() {
  if (m_mode != Mode::Edit || !m_buttons.save)
    return;
  if (const auto failure = check()) {
    context().prompter.stop(failure->message, msg::CheckTitle);
    ui::putCursorBack(control(failure->control));
    return;
  }
  const QString rid = text("txtRid");
  // An edit needs its condition in the buffers; a record number that is not there cannot be
  // changed.
  if (m_buffers.conditionRow(rid) < 0) {
    context().prompter.stop(NotStored, msg::NumberTakenTitle);
    ui::putCursorBack(control(QStringLiteral("txtRid")));
    return;
  }
  if (m_buffers.twinRow(rid) < 0) {
    context().prompter.stop(NoTwin, msg::NumberTakenTitle);
    ui::putCursorBack(control(QStringLiteral("txtRid")));
  }
  // Must run before the boxes are read into `values`, so the record carries the project it shows.
  showProjectOfContract();
  data::Record values(data::tableSchema(QStringLiteral("loan_cnd")));
  try {
    fields().toRecord(values);
    storeCondition(m_buffers,
                   {Change::Edit, values, context().session.stampUserId(), QDateTime::currentDateTime(), false},
                   conflictQuestion());
  } catch (const data::DataError& e) {
    // Returns before endEdit, so after a refusal the edit stays open with the typed values and can
    // be tried again.
    showRefusal(e, msg::NumberTakenTitle);
    return;
  }
  // Done only after the store has succeeded, since it clears m_editing.
  endEdit();
  ui::tellSaved(this, rid);
  m_buttons.save = m_buttons.cancel = false;
  m_buttons.exit = true;
  applyButtons();
  redrawGrids(rid, true);
  tintGrid();
  focus(QStringLiteral("EdtRentno"));
}

// Closes the base screen's edit by cancelling it, after a save as well: the values are stored
// through m_buffers, so the base's own edit has nothing to keep. Does nothing more than reset the
// flag when no edit is open.
void ConditionEditScreen::endEdit() {
  if (m_editing)
    keepingBoxes([this] { cancelRecord(); });
  m_editing = false;
}

void ConditionEditScreen::deleteCondition() {
  if (m_mode != Mode::Edit || !m_buttons.remove)
    return;
  const QString rid = text("txtRid");
  // The rules are checked before the question is asked, so the clerk is not asked to confirm a
  // deletion that would be refused.
  if (const auto refusal = deletionRefusal(context().db, text("txtMindex"), value("txtRentdate").toDate(),
                                           QDate::currentDate())) {
    context().prompter.stop(*refusal, msg::CheckTitle);
    return;
  }
  if (!context().prompter.confirmRemoval(common::removalQuestion(msg::ConfirmDelete, {{QStringLiteral("loan_cnd ") + rid, 1}}),
                                         msg::ConfirmDeleteTitle, common::Icon::Stop))
    return;
  // Noted before the deletion, because the record can no longer be found in the grid afterwards.
  const int gridRow = gridRowOf(m_buffers.conditionRow(rid));
  // The record number is the one field filled in for a deletion.
  data::Record values(data::tableSchema(QStringLiteral("loan_cnd")));
  values.setValue(QStringLiteral("rid"), rid);
  try {
    // The last value passes on whether an edit is open; a deletion that joins an open edit can be
    // taken back by cancelCondition.
    storeCondition(m_buffers,
                   {Change::Delete, values, context().session.stampUserId(), QDateTime::currentDateTime(), m_editing},
                   {});
  } catch (const data::DataError& e) {
    showRefusal(e, msg::NumberTakenTitle);
    return;
  }
  ui::tellStatus(this, QStringLiteral("ลบแล้ว loan_cnd ") + rid);
  redrawGrids();
  // Selects the row that moved up into the gap, or the new last one. With five rows, deleting row
  // 1 selects row 1, and deleting row 4 selects min(4, 3) = 3. An empty grid gives -1, for which
  // loadShown clears the boxes.
  const int next = m_grid1Rows.isEmpty() ? -1 : std::min(std::max(gridRow, 0), int(m_grid1Rows.size()) - 1);
  m_grid1->setCurrentCell(next, 0);
  loadShown(conditionRowAt(next));
}

void ConditionEditScreen::cancelCondition() {
  // Takes back the open edit, with any deletion it joined.
  if (m_editing) {
    endEdit();
    // Both buffers are reverted together, so a condition and its twin do not drift apart.
    m_buffers.conditions().revertAll();
    m_buffers.twins().revertAll();
  }
  for (const char* name :
       {"txtRid", "txtmdate", "txtProjname", "txtPlan", "txtTypeplan", "txtCode", "txtType", "txtSex", "txtFirstname",
        "txtLastname", "txtFarmer", "txtRentno", "txtRentdate", "txtLoandate", "edtRemarks", "txtMindex", "txtProvince",
        "txtEditdate", "txtCmdno", "txtCmddate", "txtStartdate", "txtEnddate"})
    set(name, QVariant());
  // Amounts and rates go to zero instead of empty. txtTps and txtTps_ are set once more after the
  // loop and end as whole-number zeros.
  for (const char* name : {"txtPrinciple", "txtRate", "txtRate_c", "txtCapital", "txtAmount", "txtTps", "txtTps_"})
    set(name, QVariant::fromValue(Decimal()));
  set("txtTps", qint64(0));
  set("txtTps_", qint64(0));
  // Must be cleared before tintGrid below, which would otherwise tint the condition picked
  // earlier.
  m_shownRid.clear();
  // The values go by position, so a change in the order of the fields of Buttons changes which
  // buttons this enables.
  m_buttons = Buttons{false, true, true, false, false, true};
  applyButtons();
  redrawGrids({}, true);
  tintGrid();
  focus(QStringLiteral("txtRid"));
}

void ConditionEditScreen::exitConditions() {
  if (m_buttons.exit)
    askToLeave();
}

// Brings the widgets in line with m_buttons; changing that member has no visible effect until this
// runs. The base screen's buttons are hidden first and this screen's then shown. Save, delete and
// edit are visible in Edit mode alone.
void ConditionEditScreen::applyButtons() {
  hideCycleButtons();
  const bool edit = m_mode == Mode::Edit;
  showButton("cmdAdd", edit, m_buttons.save);
  showButton("cmdFind", true, m_buttons.find);
  showButton("cmdCancel", true, m_buttons.cancel);
  showButton("cmdDelete", edit, m_buttons.remove);
  showButton("cmdedit", edit, m_buttons.edit);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  // The exit button stays visible in either state; this decides whether leaving is allowed.
  allowExit(m_buttons.exit);
}

} // namespace conditions
