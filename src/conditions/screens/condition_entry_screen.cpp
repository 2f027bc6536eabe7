/*
 * Takes in one new condition per save, in a plain and a deferment mode. Entering and leaving boxes
 * drives the work: the number box proposes a number, leaving the date box opens the entry, the
 * project narrows the contract list, and leaving the contract box looks the contract up and fills
 * its boxes. Saving checks the boxes, gathers them into a separate record, stores that through the
 * shared buffers and starts a fresh record. m_entering decides which buttons work and whether the
 * window may close; m_open, from ConditionScreen, holds the boxes open for typing.
 */
#include "conditions/screens/condition_entry_screen.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "conditions/condition_numbers.h"
#include "conditions/condition_rows.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/grid/side_list.h"
#include "ui/screen_window.h"
#include "ui/status_line.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>

namespace conditions {

using common::Decimal;
using ui::FieldSpec;
namespace msg = common::messages;

namespace {

// These boxes exclude each other: reductionLeft() locks the other two once one holds a positive
// amount, and saveCondition() takes the first positive one in this order.
const QStringList Reductions{QStringLiteral("txtPaycapital"), QStringLiteral("txtPayintr"), QStringLiteral("txtPaycharge")};

} // namespace

// The order matters: boxes, lists and buttons have to exist before connectHandlers() hooks them,
// and the buffers are read before redrawGrids() shows them.
ConditionEntryScreen::ConditionEntryScreen(ui::ScreenContext& context, Mode mode, QWidget* parent)
    : ConditionScreen(context, mode == Mode::Conditions ? QStringLiteral("f_loan_cnd_ad") : QStringLiteral("f_loan_cnd_ad1"),
                      parent),
      m_mode(mode) {
  common::Session& s = context.session;
  const QString today = common::datethai(QDate::currentDate());
  setWindowTitle(mode == Mode::Conditions
                     ? QStringLiteral("การบันทึกปรับโครงสร้างหนี้ ตามเงื่อนไข Pelmir ") + s.tcompany.trimmed() +
                           QStringLiteral("  วันที่เครื่อง     ") + today
                     : QStringLiteral("การบันทึกคำร้องขอขยายเวลาชำระหนี้  ") + s.tcompany.trimmed() +
                           QStringLiteral("  วันที่เครื่อง     ") + today);
  declareBoxes({false, m_mode == Mode::Deferments, false});
  QList<QPair<const char*, QStringList>> lists{
      {"lstProj", {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"), QStringLiteral("แผนปี")}},
      {"lstLoan_rec", {QStringLiteral("สัญญาเลขที่"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("แผนปี"), QStringLiteral("วันที่")}}};
  if (mode == Mode::Deferments)
    lists << QPair<const char*, QStringList>{"lstLoan_cns", {QStringLiteral("เลขที่คำร้อง"), QStringLiteral("สัญญาเลขที่"),
                                                             QStringLiteral("ชื่อโครงการ"), QStringLiteral("วันที่")}};
  // The first 13 columns run from rid to amount, so the three stored reductions at the end of
  // conditionColumns() are left out. Inserting a column there shifts this cut.
  const QList<GridColumn> shown = conditionColumns().mid(0, 13);
  QList<GridColumn> twinColumns = shown;
  twinColumns << GridColumn{"rate_n", "Rate_n"};
  buildLists(lists, shown, twinColumns);
  if (mode == Mode::Conditions)
    ui::setOpensMaximised(this);

  addButton("cmdAdd", "บันทึกการเพิ่ม", [this] { saveCondition(); });
  takeButton("cmdCancel", "ยกเลิก", [this] { cancelEntry(); });
  takeButton("cmdExit", "ออก", [this] { exitEntry(); });
  connectHandlers();

  // No stored condition is loaded for editing; the boxes start on a new record.
  loadRows(data::TableBuffer::NoRows);
  addRecord();
  // Precedes the window reads: without a twin window of its own, readWindow() would fetch the
  // twins of the conditions it reads, and the twin grid could not follow the contract found.
  keepTwinWindow();
  readConditionIds();
  readWindowAround(-1);
  readTwinIds();
  readTwinWindowAround(-1);
  // Boxes that are read-only by declaration stay out of m_open. The rest start open, and
  // reductionLeft() later takes reductions out and puts them back.
  for (const FieldSpec& f : fields().specs())
    if (!f.alwaysReadOnly)
      m_open.insert(f.control);
  m_open.remove(QStringLiteral("txtAmount"));
  applyLocks();
  // The office's values go in after the clearing, which would otherwise wipe them.
  fields().clear();
  set("txtPv_code", s.gcode);
  set("txtCname", s.PcName);
  if (mode == Mode::Deferments)
    set("txtProvince", s.tprovince);
  redrawGrids();
  // With no conditions the row is -1, which leaves the grid without a current cell.
  m_grid1->setCurrentCell(m_grid1->rowCount() - 1, 0);
  setEntering(false);
  // Ready for entry at once: the number shows before the clerk enters its box.
  proposeNumber();
}

void ConditionEntryScreen::connectHandlers() {
  const auto c = [this](const char* name) { return control(QString::fromLatin1(name)); };
  m_hooks->onEnter(c("txtRid"), [this] { proposeNumber(); });
  m_hooks->onLeave(c("txtRid"), [this] { numberLeft(); });
  // Each entering puts in the current date again, replacing a date typed before.
  m_hooks->onEnter(c("txtmdate"), [this] { set("txtmdate", QDate::currentDate()); });
  // This is the step that enables Save and Cancel and blocks Exit until the entry is saved or
  // cancelled.
  m_hooks->onLeave(c("txtmdate"), [this] { setEntering(true); });

  auto* project = qobject_cast<QComboBox*>(c("cboprojcode"));
  m_hooks->onEnter(project, [this] { enterProjects(); });
  // Item 0 of the combo is blank, so item 3 is project row 2, and the blank item gives -1, which
  // copyProject() ignores.
  connect(project, &QComboBox::activated, this, [this, project] { copyProject(project->currentIndex() - 1); });
  m_hooks->onLeave(project, [this, project] { copyProject(project->currentIndex() - 1); });
  // Setting the index from code does not emit activated(), hence the direct copyProject(). The
  // focus then runs enterProjects(), which rebuilds the combo and finds the choice again by its
  // code.
  connect(list("lstProj"), &QTableWidget::cellClicked, this, [this, project](int row, int) {
    project->setCurrentIndex(row + 1);
    copyProject(row);
    focus(QStringLiteral("cboprojcode"));
  });

  m_hooks->onEnter(c("txtRentno"), [this] { enterContracts(); });
  m_hooks->onLeave(c("txtRentno"), [this] { contractLeft(); });
  connect(list("lstLoan_rec"), &QTableWidget::cellClicked, this, [this](int row, int) { contractPicked(row); });

  // Proposes the next ordinal from what is stored for the contract: a count of 2 shows 3. Without
  // a contract key it shows 1. The reload brings the grids up to date first, as long as the
  // buffers hold no changes.
  m_hooks->onEnter(c("txtCmdno"), [this] {
    showLists({});
    redrawGrids({}, true);
    const QString key = text("txtMindex");
    set("txtCmd_item", qint64(key.isEmpty() ? 0 : orderCount(context().db, key) + 1));
  });
  // Counted on leaving, in the same way as the order's ordinal, but from conditionCount().
  m_hooks->onLeave(c("txtCmdno"), [this] {
    const QString key = text("txtMindex");
    set("txtItem", qint64(key.isEmpty() ? 0 : conditionCount(context().db, key) + 1));
  });

  // Choosing a type here also fills the class boxes txtTps and txtTps_.
  connectTypeChoice(true);
  for (const QString& box : Reductions)
    m_hooks->onLeave(control(box), [this, box] { reductionLeft(box.toLatin1().constData()); });

  if (m_mode == Mode::Deferments) {
    // The request box exists only in the deferment mode, so its hook and list are connected only
    // there.
    m_hooks->onEnter(c("txtref_id"), [this] { enterRequests(); });
    connect(list("lstLoan_cns"), &QTableWidget::cellClicked, this, [this](int row, int) { requestPicked(row); });
    // Entering the project box shows the project list, which hides the request list (enterProjects()).
  }
}

void ConditionEntryScreen::proposeNumber() {
  try {
    set("txtRid", nextRecordNumber(context().db, context().session.gcode, QDate::currentDate()));
  } catch (const data::DataError& e) {
    // A failed read is reported and the box keeps what it held, so the screen stays usable.
    context().prompter.stop(e.message(), msg::CheckTitle);
  }
}

// Checks the number against the stored conditions as soon as its box is left. A free number moves
// the clerk on to the date; a taken one asks whether to have a new number proposed, and any answer
// but Yes empties the number, project and contract boxes.
void ConditionEntryScreen::numberLeft() {
  const QString typed = text("txtRid");
  if (typed.isEmpty())
    return;
  if (data::Table(context().db, QStringLiteral("loan_cnd")).count(QStringLiteral("rid = ?"), {typed}) == 0) {
    // Only Cancel opens here. m_entering stays false, so Save waits until the date box is left.
    button(QStringLiteral("cmdCancel"))->setEnabled(true);
    // Moving on goes to the date; a click on a button (Exit) stays with the button.
    if (!qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
      focus(QStringLiteral("txtmdate"));
    return;
  }
  if (context().prompter.ask({msg::NumberTyped, msg::NumberTypedTitle, common::Icon::Question,
                              common::Buttons::YesNo}) == common::Answer::Yes) {
    focus(QStringLiteral("txtRid"));
    proposeNumber();
    return;
  }
  for (const char* name : {"txtRid", "txtmdate", "txtProjcode", "txtProjname", "txtPlan", "txtRentno", "txtPrentno"})
    set(name, QVariant());
  clearContract();
  set("edtRemarks", QString());
}

// Rebuilds m_projects, the combo and the side list together, so that row n of the list is
// m_projects[n] and combo item n + 1. copyProject() depends on this.
void ConditionEntryScreen::enterProjects() {
  // One row per project code among the office's contracts, whatever their state.
  m_projects.clear();
  QSet<QString> seen;
  for (const data::Record& r : data::Table(context().db, QStringLiteral("loan_rec"))
                                   .select(QStringLiteral("pv_code = ?"), {context().session.gcode.trimmed()},
                                           QStringLiteral("projcode")))
    if (!seen.contains(r.text(QStringLiteral("projcode")))) {
      // The first contract read for a code supplies the name, province and plan year shown; later
      // ones with that code are skipped.
      seen.insert(r.text(QStringLiteral("projcode")));
      m_projects << QStringList{r.text(QStringLiteral("projcode")), r.text(QStringLiteral("projname")),
                                r.text(QStringLiteral("jwat")), r.text(QStringLiteral("plan"))};
    }
  auto* project = qobject_cast<QComboBox*>(control(QStringLiteral("cboprojcode")));
  // Read before clear(), which would lose the choice.
  const QString chosen = project->currentData().toString();
  project->clear();
  project->addItem(QString(), QString());
  data::ResultTable shown;
  for (const QStringList& p : m_projects) {
    project->addItem(p[0] + QStringLiteral(" ") + p[1], p[0]);
    shown.rows << QVariantList(p.cbegin(), p.cend());
  }
  // findData() gives -1 when the code is no longer listed, and max() turns that into 0, the blank
  // item.
  project->setCurrentIndex(std::max(0, project->findData(chosen)));
  ui::fillSideList(list("lstProj"), shown);
  showLists({QStringLiteral("lstProj")});
}

void ConditionEntryScreen::copyProject(int row) {
  if (row < 0 || row >= m_projects.size())
    return;
  const QStringList& p = m_projects[row];
  set("txtProjcode", p[0]);
  set("txtProjname", p[1]);
  set("txtProvince", p[2]);
  set("txtPlan", p[3]);
}

// Lists the contracts whose project name starts with the one shown. The plain mode wants a
// dcapital above 1, the deferment mode a finish_flag that is null or false. The name is bound
// twice, once for its length and once for the comparison, so a % or _ in it is matched literally.
void ConditionEntryScreen::enterContracts() {
  const QString projname = text("txtProjname");
  const QString open = m_mode == Mode::Conditions ? QStringLiteral("dcapital > ?")
                                                  : QStringLiteral("(finish_flag IS NULL OR finish_flag = ?)");
  const QVariant openValue = m_mode == Mode::Conditions ? QVariant::fromValue(Decimal(1)) : QVariant(false);
  m_contractRows = data::Table(context().db, QStringLiteral("loan_rec"))
                       .select(QStringLiteral("substr(projname, 1, length(?)) = ? AND ") + open,
                               {projname, projname, openValue}, QStringLiteral("rentno"));
  fillList(list("lstLoan_rec"), m_contractRows,
           {QStringLiteral("rentno"), QStringLiteral("projname"), QStringLiteral("plan"), QStringLiteral("mdate")});
  showLists({QStringLiteral("lstLoan_rec")});
}

// Copies just the contract's number and keys; the remaining boxes are filled by contractLeft()
// when the clerk leaves the box focused here.
void ConditionEntryScreen::contractPicked(int row) {
  if (row < 0 || row >= m_contractRows.size())
    return;
  const data::Record& r = m_contractRows[row];
  set("txtRentno", r.value(QStringLiteral("rentno")));
  set("txtPrentno", r.value(QStringLiteral("prentno")));
  set("txtMindex", r.value(QStringLiteral("mindex")));
  set("txtRentdate", r.value(QStringLiteral("rentdate")));
  // Stays last: entering the box runs enterContracts(), which refills m_contractRows, the list
  // that r refers into.
  focus(QStringLiteral("txtRentno"));
}

// Looks the contract up by the start of its number. Typing 12 may find 123, whose key and borrower
// are then shown while the box still reads 12; the check at saving refuses that until the number
// is typed whole.
void ConditionEntryScreen::contractLeft() {
  const auto contract = findContract(text("txtRentno"), false);
  if (!contract) {
    // Nothing of an earlier contract may stay for the save to tie the condition to.
    clearContract();
    set("txtRate_n", QVariant());
    set("txtRate_nc", QVariant());
    set("txtCapital", QVariant());
    if (!text("txtRentno").isEmpty())
      context().prompter.stop(NotStored, msg::CheckTitle);
    return;
  }
  // In the deferment mode the contract's remarks are added to those copied from the request
  // instead of replacing them.
  showContract(*contract, m_mode == Mode::Deferments);
  // The twins' grid follows the contract found: its first twin, or none.
  const QString key = contract->text(QStringLiteral("mindex"));
  // A contract without twins gives -1 here, and the search below then leaves the grid with no
  // current row.
  readTwinWindowAround(firstTwinRowno(key));
  redrawGrids();
  int first = -1;
  for (int r = 0; r < m_grid2Rows.size() && first < 0; ++r)
    if (m_buffers.twins().row(m_grid2Rows[r]).text(QStringLiteral("mindex")) == key)
      first = r;
  m_grid2->setCurrentCell(first, 0);
  set("txtRate_n", contract->value(QStringLiteral("rate")));
  set("txtRate_nc", contract->value(QStringLiteral("rate_c")));
  set("txtCapital", contract->value(QStringLiteral("dcapital")));
}

void ConditionEntryScreen::enterRequests() {
  m_requestRows = data::Table(context().db, QStringLiteral("loan_cns"))
                      .select(QStringLiteral("y_n = ?"), {2}, QStringLiteral("ref_id"));
  fillList(list("lstLoan_cns"), m_requestRows,
           {QStringLiteral("ref_id"), QStringLiteral("rentno"), QStringLiteral("projname"), QStringLiteral("mdate")});
  showLists({QStringLiteral("lstLoan_cns")});
}

// Copies the request's own values, then sends the clerk to the contract box, so that leaving it
// fills in the borrower and rates through contractLeft().
void ConditionEntryScreen::requestPicked(int row) {
  if (row < 0 || row >= m_requestRows.size())
    return;
  const data::Record& r = m_requestRows[row];
  const QList<QPair<const char*, const char*>> copied{
      {"txtref_id", "ref_id"},     {"txtProjcode", "projcode"}, {"txtProjname", "projname"}, {"txtRentno", "rentno"},
      {"txtPrentno", "prentno"},   {"txtMindex", "mindex"},     {"edtRemarks", "remark"},    {"txtRentdate", "rentdate"}};
  for (const auto& c : copied)
    set(c.first, r.value(QString::fromLatin1(c.second)));
  focus(QStringLiteral("txtRentno"));
}

// Keeps at most one reduction in force. Leaving txtPayintr with 500 sets the other two to zero,
// locks them and shows 500 in txtAmount. Leaving it with zero or less sets all three to zero and
// opens them again.
void ConditionEntryScreen::reductionLeft(const char* box) {
  const Decimal amount = value(box).value<Decimal>();
  const bool positive = amount > Decimal();
  for (const QString& other : Reductions) {
    if (other == QLatin1String(box) && positive)
      continue;
    set(other.toLatin1().constData(), QVariant::fromValue(Decimal()));
    if (positive)
      m_open.remove(other);
    else
      m_open.insert(other);
  }
  set("txtAmount", QVariant::fromValue(positive ? amount : Decimal()));
  // Changes to m_open have no effect on the boxes until the locks are applied.
  applyLocks();
}

// Nothing is written unless check() passes. When storing is refused the boxes and the open entry
// stay as they are, so the clerk can correct and save again.
void ConditionEntryScreen::saveCondition() {
  if (const auto failure = check()) {
    context().prompter.stop(failure->message, msg::CheckTitle);
    ui::putCursorBack(control(failure->control));
    redrawGrids();
    return;
  }
  // The amount is the one reduction typed, also when its box was not left.
  Decimal amount;
  // The entry screens' reduction boxes are not bound to fields, so txtAmount is what carries the
  // sum into the record and has to be set before toRecord().
  for (const QString& box : Reductions)
    if (const Decimal typed = fields().value(box).value<Decimal>(); typed > Decimal() && amount.isZero())
      amount = typed;
  set("txtAmount", QVariant::fromValue(amount));
  // The project is taken from the contract by its key, so a project chosen in the combo that is
  // not the contract's does not get stored.
  showProjectOfContract();
  data::Record values(data::tableSchema(QStringLiteral("loan_cnd")));
  try {
    fields().toRecord(values);
    // Set after toRecord() so that the session's office code replaces whatever the box held.
    values.setValue(QStringLiteral("pv_code"), context().session.gcode.trimmed());
    if (m_mode == Mode::Deferments)
      values.setValue(QStringLiteral("ref_id"), text("txtref_id"));
    storeCondition(m_buffers,
                   {Change::Add, values, context().session.stampUserId(), QDateTime::currentDateTime(), false},
                   conflictQuestion());
  } catch (const data::DataError& e) {
    showRefusal(e, msg::NumberTakenTitle);
    // An empty or already stored number cannot succeed on a second try, so a new one is proposed
    // at once.
    if (text("txtRid").isEmpty() || (dynamic_cast<const data::CheckRefused*>(&e) && e.message() == NumberStored))
      proposeNumber();
    redrawGrids();
    return;
  }
  const QString rid = values.text(QStringLiteral("rid"));
  ui::tellSaved(this, rid);
  // A fresh record for the cycle; the boxes keep the last condition's values.
  keepingBoxes([this] { addRecord(); });
  setEntering(false);
  // Reloading around the new number brings the condition just stored, and its twin, into sight.
  redrawGrids(rid, true);
  focus(QStringLiteral("txtRid"));
  proposeNumber();
}

// Drops the entry and returns to the state after opening, with a new number proposed.
void ConditionEntryScreen::cancelEntry() {
  for (const char* name :
       {"txtRid", "txtmdate", "txtProjcode", "txtProjname", "txtProvince", "txtPlan", "txtRentno", "txtPrentno",
        "txtCmdno", "txtCmddate", "txtStartdate", "txtEnddate", "edtRemarks"})
    set(name, QVariant());
  // Comes before the zeroes below, because it empties txtPrinciple, txtRate and txtRate_c, which
  // are to show zero.
  clearContract();
  set("cboprojcode", QString());
  for (const char* name : {"txtPrinciple", "txtRate", "txtRate_c", "txtRate_n", "txtRate_nc", "txtCapital", "txtAmount"})
    set(name, QVariant::fromValue(Decimal()));
  if (m_mode == Mode::Deferments) {
    set("txtref_id", QString());
    set("txtProvince", context().session.tprovince);
  }
  keepingBoxes([this] { addRecord(); });
  setEntering(false);
  focus(QStringLiteral("txtRid"));
  proposeNumber();
}

// Does nothing while an entry is open; it has to be saved or cancelled first.
void ConditionEntryScreen::exitEntry() {
  if (!m_entering)
    askToLeave();
}

// m_entering is changed through here so that the buttons cannot fall out of step with it.
void ConditionEntryScreen::setEntering(bool entering) {
  m_entering = entering;
  applyButtons();
}

// Save and Cancel work exactly while an entry is open, and leaving is allowed exactly while none
// is.
void ConditionEntryScreen::applyButtons() {
  hideCycleButtons();
  button(QStringLiteral("cmdDelete"))->setVisible(false);
  button(QStringLiteral("cmdAdd"))->setEnabled(m_entering);
  button(QStringLiteral("cmdCancel"))->setVisible(true);
  button(QStringLiteral("cmdCancel"))->setEnabled(m_entering);
  button(QStringLiteral("cmdExit"))->setVisible(true);
  allowExit(!m_entering);
}

// Guards closing the window by the same rule as the Exit button; no value means that closing is
// not refused.
std::optional<QString> ConditionEntryScreen::closeRefusal() const {
  if (m_entering)
    return msg::CloseRefused;
  return std::nullopt;
}

} // namespace conditions
