/*
 * Lets the user choose a contract from a list, shows its instalments and calendar in two grids
 * and, in Extending mode, adds instalments and saves them with the contract row. Each contract
 * visited gets its own Schedules in m_held, keyed by mindex: m_shown points to the set in the
 * grids, m_picked to the set that edits and totals work on. Moving through the list runs follow,
 * which changes only the grids, while pickContract also fills the boxes and moves m_picked. A save
 * covers the buffers of every held contract, so picking another one while work is pending asks
 * first.
 */
#include "contracts/screens/extension_screen.h"

#include "data/office_settings.h"
#include "codes/lookups.h"
#include "common/messages.h"
#include "common/screen_title.h"
#include "contracts/screens/contract_list.h"
#include "contracts/screens/field_declarations.h"
#include "ui/fields/focus_hooks.h"
#include "data/schema.h"
#include "data/table.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/stgrid.h"

#include <QDir>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace contracts {

using common::Decimal;
using ui::FieldKind;
namespace msg = common::messages;

namespace {

ui::CycleOptions cycle(ExtensionMode mode) {
  ui::CycleOptions o;
  o.pending = ui::PendingFrom::EditPressed;
  o.cancel = ui::CancelKind::Discarding; // the screen asks its own question first
  o.storesNothing = mode == ExtensionMode::Display;
  return o;
}

QList<ui::GridColumn> listColumns() {
  QList<ui::GridColumn> columns{{QStringLiteral("rid"), QStringLiteral("รหัสบันทึก")},
                                {QStringLiteral("mdate"), QStringLiteral("วันที่บันทึก")}};
  for (const char* f : {"rentno", "projname", "sex", "firstname", "lastname", "address", "no", "moo", "tbone",
                        "aphur", "jwat", "rentdate", "lmoo", "ltbone", "lamphur", "ltype", "titleno", "group",
                        "plang", "rai", "ngan", "wa", "loandate", "principle", "rate", "code", "type", "plan",
                        "farmer", "rate_c", "trnf_flag", "trnf_date", "editdate", "typeplan", "remarks", "rpay",
                        "mindex"}) {
    // The caption is the field name with its first letter raised, so rentdate is headed Rentdate.
    const QString field = QString::fromLatin1(f);
    columns << ui::GridColumn{field, field.left(1).toUpper() + field.mid(1)};
  }
  // The record number and the contract key are never typed over: the pick
  // and the schedules find their rows by them.
  columns.first().readOnly = columns.last().readOnly = true;
  return columns;
}

// The columns of a grid, captions as given; the keys are never typed over,
// as every key of a schedule row is built from the contract.
QList<ui::GridColumn> gridColumns(const QList<QPair<const char*, const char*>>& columns) {
  static const QStringList keys{QStringLiteral("item"), QStringLiteral("rentno"), QStringLiteral("pv_code"),
                                QStringLiteral("mindex")};
  QList<ui::GridColumn> result;
  for (const auto& c : columns) {
    const QString field = QString::fromLatin1(c.first);
    result << ui::GridColumn{field, QString::fromUtf8(c.second), keys.contains(field)};
  }
  return result;
}

const QList<QPair<const char*, const char*>> InstalmentColumns{
    {"item", "ลำดับ"},       {"rentno", "เลขที่สัญญา"}, {"duedate", "วันที่ชำระ"},      {"rcpno", "รายการ"},
    {"payrec", "งวดชำระ"},    {"rate", "ดอกเบี้ย"},      {"rate_c", "ค่าปรับ"},         {"reduce", "เงินลด"},
    {"rate_n", "ดอก(Rate_n)"}, {"rate_nc", "ปรับ(Rate_nc)"}, {"pv_code", "Pv_code"}, {"mindex", "Mindex"}};

const QList<QPair<const char*, const char*>> CalendarColumns{
    {"item", "ลำดับ"},     {"rentno", "เลขที่สัญญา"}, {"duedate", "วันที่ชำระ"}, {"rcpno", "Rcpno"},
    {"payrec", "จำนวนเงิน"}, {"rate", "Rate"},          {"rate_c", "Rate_c"},      {"reduce", "Reduce"},
    {"rate_n", "Rate_n"},   {"rate_nc", "Rate_nc"},     {"payment", "Payment"},    {"cmdno1", "Cmdno1"},
    {"types", "Types"},     {"tps", "Tps"},             {"tps_", "Tps_"},          {"tps1", "Tps1"},
    {"tps_1", "Tps_1"},     {"mindex", "Mindex"}};

// Shows the amount of the named columns blank where it is zero.
class BlankWhenZero : public QIdentityProxyModel {
public:
  BlankWhenZero(QString field, QObject* parent) : QIdentityProxyModel(parent), m_field(std::move(field)) {}

  QVariant data(const QModelIndex& index, int role) const override {
    // Only the display text is blanked. Other roles, and the buffer itself, still give the zero,
    // so an editor opened on the cell starts from the real value.
    if (role == Qt::DisplayRole)
      if (auto* model = qobject_cast<ui::BufferModel*>(sourceModel())) {
        const QModelIndex source = mapToSource(index);
        if (source.column() == model->columnOf(m_field) &&
            model->buffer().row(source.row()).decimal(m_field).isZero())
          return QString();
      }
    return QIdentityProxyModel::data(index, role);
  }

private:
  QString m_field;
};

// Trimmed, so that a padded and an unpadded key of the same contract find one entry in m_held.
QString keyOf(const data::Record& contract) { return contract.text(QStringLiteral("mindex")).trimmed(); }

// Puts a grid over another buffer's model, its totals following the rows shown.
void showModel(ui::StGrid* grid, QIdentityProxyModel* view, ui::BufferModel* model) {
  // Showing the same model again changes nothing, which spares the grid a reset each time the
  // current contract is shown anew.
  if (view->sourceModel() == model)
    return;
  // The former model lives on with its contract, so its links to the grid are cut; otherwise later
  // changes to hidden rows would still reach this grid.
  if (QAbstractItemModel* old = view->sourceModel())
    QObject::disconnect(old, nullptr, grid, nullptr);
  grid->setBufferModel(model);
  view->setSourceModel(model);
  grid->setModel(view);
  grid->setColumnHidden(0, true);
}

} // namespace

ExtensionScreen::ExtensionScreen(ui::ScreenContext& context, ExtensionMode mode, QWidget* parent)
    : RecordScreen(context, contractTable(), cycle(mode), parent), m_mode(mode) {
  setObjectName(extending() ? QStringLiteral("f_loan_dus") : QStringLiteral("f_loan_dus_sh"));
  // Comes before the title and the province code below, which read the company names and gcode
  // from the same session.
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
  const common::Session& s = context.session;
  setWindowTitle(common::screenTitle(QStringLiteral("การบันทึกปรับโครงสร้าง ขยายเวลาชำระหนี้"),
                                     extending() ? s.tcompany : s.mcompany, QDate::currentDate()));

  ui::FieldSpec farmer = bound("txtFarmer", "เลขบัตรประชาชน", "farmer", FieldKind::Masked, true);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  using ui::beside;
  using ui::inGroup;
  declareFields(
      inGroup(QStringLiteral("การบันทึก"), {
          bound("txtRid", "เลขที่บันทึก", "rid", FieldKind::Text, true),
          beside(bound("txtmdate", "วันที่", "mdate", FieldKind::Date, true)),
          bound("txtPv_code", "รหัสจังหวัด", "pv_code", FieldKind::Text, true),
          beside(unbound("txtProvince", "", FieldKind::Text, true, 50)),
      }) +
      inGroup(QStringLiteral("สัญญา"), QList<ui::FieldSpec>{
          bound("txtRentno", "สัญญาเลขที่", "rentno"),
          beside(bound("txtPrentno", "", "prentno", FieldKind::Text, true)),
          beside(bound("txtMindex", "", "mindex", FieldKind::Text, true)),
          bound("txtProjcode", "โครงการ", "projcode", FieldKind::Text, true),
          beside(bound("txtProjname", "", "projname", FieldKind::Text, true)),
          bound("txtPlan", "ใช้เงินตามแผนปี", "plan", FieldKind::Text, true),
          bound("txtRentdate", "วันที่สัญญา", "rentdate", FieldKind::Date, true),
          beside(bound("txtLoandate", "วันที่รับเงินกู้", "loandate", FieldKind::Date, true)),
          bound("txtPrinciple", "จำนวนเงินให้กู้", "principle", FieldKind::Amount, true),
          beside(bound("txtDcapital", "หนี้คงเหลือ", "dcapital", FieldKind::Amount, true)),
          bound("txtRate", "อัตราดอกเบี้ย", "rate", FieldKind::Amount, true),
          beside(bound("txtRate_c", "อัตราค่าปรับ", "rate_c", FieldKind::Amount, true)),
      } + projectCodeFields("รหัสงาน")) +
      borrowerFields(farmer, false) +
      inGroup(QStringLiteral("การขยายเวลา"), {
          bound("edtRemarks", "หมายเหตุ", "remarks", FieldKind::Memo),
          unbound("txtmtotal", "รวมเงินชำระ", FieldKind::Amount, true),
          beside(unbound("txtMtotal1", "ผลรวมเมื่อเปิด", FieldKind::Amount, true)),
      }));

  m_list = new ContractList(table(), listColumns(), this);
  // Cells take typing in both modes, but only the extension listens for it, since the display has
  // nothing to save.
  m_list->takeTyping();
  if (extending())
    connect(m_list->model(), &QAbstractItemModel::dataChanged, this, &ExtensionScreen::noteTyping);
  ui::fitGrid(m_list);
  fieldLayout()->insertWidget(0, m_list);
  // The order matters. The grids bring the boxes txtitem and txtPayrec that connectHandlers hooks,
  // and the handlers must be in place before the rows are loaded, because setCurrentRow below
  // fills the grids only through currentMoved and follow.
  buildGrids();
  buildButtons();
  connectHandlers();

  loadRows({}, {}, codes::codePointOrder(context.db, QStringLiteral("mindex")), data::TableBuffer::Sight::Last);
  m_list->refresh(data::TableBuffer::Sight::Last);
  // Moving to the last row makes the schedules follow it; with no row they are emptied here.
  m_list->setCurrentRow(table().size() - 1);
  if (table().size() == 0)
    follow(-1);
  // Taken here from the sum of grid2 as the screen opens, whereas refreshTotal keeps the
  // neighbouring txtmtotal up to date afterwards.
  fields().setValue(QStringLiteral("txtMtotal1"), QVariant::fromValue(m_grid2->ncolumnsum()));
  fields().setValue(QStringLiteral("txtPv_code"), s.gcode);
  refreshTotal();
  // The arguments stand for save, find, cancel, exit and edit. Edit stays off until a contract is
  // picked.
  setButtons(false, true, true, true, false);
}

ExtensionScreen::~ExtensionScreen() {
  // The grids outlive the schedules they show: a cell still open goes
  // first, then the models over the schedules, which the window's closing
  // would read after the schedules are gone.
  finishCells(false);
  // The models are also children of this window. Deleting them here takes them off its child list,
  // so Qt does not delete them a second time.
  for (auto& [key, s] : m_held) {
    delete s.dus;
    delete s.duc;
  }
  delete m_none.dus;
  delete m_none.duc;
}

void ExtensionScreen::buildGrids() {
  auto* panel = new ui::RaisedPanel(this);
  auto* rows = new QVBoxLayout(panel);
  const QList<ui::FieldSpec> entry = ui::inGroup(QStringLiteral("งวดชำระใหม่"), {
      unbound("txtitem", "งวด", FieldKind::Integer, false, 6),
      ui::beside(unbound("txtDuedate", "วันที่ครบกำหนดชำระ", FieldKind::Date)),
      ui::beside(unbound("txtPayrec", "จำนวนเงินชำระ", FieldKind::Amount))});
  // The display takes typing in these boxes too; only the extension adds what is typed.
  m_schedule.build(entry, nullptr);
  rows->addWidget(m_schedule.layOut(entry));

  // A set that is not started for any contract. It gives the grids something empty to show when
  // the list has no current row, and is made first because showModel below needs its models.
  m_none = makeSchedules();

  m_dusView = new BlankWhenZero(QStringLiteral("rate_c"), this);
  m_ducView = new BlankWhenZero(QStringLiteral("reduce"), this);
  m_grid2 = new ui::StGrid(panel);
  m_grid2->setObjectName(QStringLiteral("grid2"));
  m_grid2->cfieldtosum = QStringLiteral("payrec");
  m_grid2->cfieldtosum1 = QStringLiteral("payrec");
  m_grid3 = new ui::StGrid(panel);
  m_grid3->setObjectName(QStringLiteral("Grid3"));
  showModel(m_grid2, m_dusView, m_none.dus);
  showModel(m_grid3, m_ducView, m_none.duc);
  auto* grids = new QHBoxLayout;
  grids->addWidget(m_grid2);
  grids->addWidget(m_grid3);
  rows->addLayout(grids);
  fieldLayout()->addWidget(panel);
}

// Builds the rows before the two models, which refer to the buffers inside them. The rows sit
// behind a unique_ptr, so the buffers keep their address when the Schedules value is moved into
// m_held.
ExtensionScreen::Schedules ExtensionScreen::makeSchedules() {
  Schedules s;
  s.rows = std::make_unique<ScheduleExtension>(context().db, context().session);
  s.dus = new ui::BufferModel(s.rows->instalments(), gridColumns(InstalmentColumns), this);
  s.duc = new ui::BufferModel(s.rows->calendar(), gridColumns(CalendarColumns), this);
  for (ui::BufferModel* m : {s.dus, s.duc}) {
    connect(m, &QAbstractItemModel::dataChanged, this, &ExtensionScreen::refreshTotal);
    if (extending())
      connect(m, &QAbstractItemModel::dataChanged, this, &ExtensionScreen::noteTyping);
  }
  return s;
}

// Finds or makes the schedules of a contract. m_picked and m_shown keep the address of what this
// returns, so the container must leave its entries in place while others are added or erased.
ExtensionScreen::Schedules& ExtensionScreen::schedulesOf(const data::Record& contract, bool readAgain) {
  auto held = m_held.find(keyOf(contract));
  if (held == m_held.end()) {
    held = m_held.emplace(keyOf(contract), makeSchedules()).first;
    held->second.rows->start(contract);
  } else if (readAgain && !held->second.rows->hasPendingRows()) {
    held->second.rows->start(contract);
  }
  return held->second;
}

// Keeps m_held from growing as the user walks the list. After passing fifty contracts without
// typing, only the shown and the picked one are left; a contract with pending rows stays, because
// the save must still find it.
void ExtensionScreen::dropUntyped() {
  for (auto held = m_held.begin(); held != m_held.end();) {
    Schedules& s = held->second;
    if (&s == m_picked || &s == m_shown || s.rows->hasPendingRows()) {
      ++held;
      continue;
    }
    // The models go before erase frees the rows they refer to.
    delete s.dus;
    delete s.duc;
    held = m_held.erase(held);
  }
}

// Exit is open only while nothing is pending. The empty arguments leave the other buttons as they
// are.
void ExtensionScreen::noteTyping() { setButtons({}, {}, {}, !extensionPending(), {}); }

void ExtensionScreen::buildButtons() {
  auto* bar = new QHBoxLayout;
  auto* find = new ui::mycommandbuttom(QStringLiteral("cmdFind"), {}, this);
  find->setPicture(QDir(context().root).filePath(QStringLiteral("bitmaps/find.bmp")));
  find->setToolTip(QStringLiteral("ค้นหา"));
  // Without the bitmap the button would be blank, so it falls back to a caption.
  if (find->icon().isNull())
    find->setText(QStringLiteral("ค้นหา"));
  connect(find, &QPushButton::clicked, this, &ExtensionScreen::find);
  bar->addWidget(find);
  if (extending()) {
    const struct {
      const char* name;
      const char* caption;
      void (ExtensionScreen::*handler)();
    } buttons[] = {{"cmdedit", "แก้ไข", &ExtensionScreen::edit},
                   {"cmdAddgrid", "เพิ่ม", &ExtensionScreen::addInstalment},
                   {"cmdAdd", "บันทึกการแก้ไข", &ExtensionScreen::saveExtension}};
    for (const auto& b : buttons) {
      auto* button = new ui::mycommandbuttom(QString::fromLatin1(b.name), QString::fromUtf8(b.caption), this);
      connect(button, &QPushButton::clicked, this, b.handler);
      bar->addWidget(button);
    }
    // Stays off until the amount box txtPayrec is entered, and addInstalment turns it off again
    // after each row.
    control(QStringLiteral("cmdAddgrid"))->setEnabled(false);
  }
  auto* navigation = new ui::mynavtools(this);
  navigation->setObjectName(QStringLiteral("Mynavtools1"));
  connect(navigation, &ui::mynavtools::top, m_list, &ContractList::moveFirst);
  connect(navigation, &ui::mynavtools::previous, m_list, &ContractList::movePrevious);
  connect(navigation, &ui::mynavtools::next, m_list, &ContractList::moveNext);
  connect(navigation, &ui::mynavtools::bottom, m_list, &ContractList::moveLast);
  bar->addWidget(navigation);
  bar->addStretch(1);
  fieldLayout()->addLayout(bar);

  // Drops every connection from this signal to the screen, so that Cancel does not run the record
  // cycle's handler as well. It must stand before the connect below, which it would otherwise
  // undo.
  disconnect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, nullptr);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &ExtensionScreen::cancelExtension);
}

// Looks among the header boxes, then the schedule boxes, then all child widgets by object name;
// the first match wins. Null is a normal answer, for example for cmdAdd in the display, which has
// no such button.
QWidget* ExtensionScreen::control(const QString& name) const {
  if (QWidget* w = const_cast<ExtensionScreen*>(this)->fields().control(name))
    return w;
  if (QWidget* w = m_schedule.control(name))
    return w;
  return findChild<QWidget*>(name);
}

void ExtensionScreen::connectHandlers() {
  m_hooks = new ui::FocusHooks(this);
  connect(m_list, &ContractList::picked, this, &ExtensionScreen::pickContract);
  connect(m_list, &ContractList::currentMoved, this, &ExtensionScreen::follow);
  // Wired before the mode is tested, so looking up a contract by its number works in the display
  // too.
  m_hooks->onLeave(control(QStringLiteral("txtRentno")), [this] { lookUp(); });
  if (!extending())
    return;
  m_hooks->onLeave(control(QStringLiteral("edtRemarks")), [this] { setButtons({}, {}, {}, {}, true); });
  // Each entry into the box replaces its content with the next number, so a number typed earlier
  // is lost when the user comes back to it.
  m_hooks->onEnter(control(QStringLiteral("txtitem")),
                   [this] { m_schedule.setValue(QStringLiteral("txtitem"), extension().nextInstalmentNumber()); });
  m_hooks->onEnter(control(QStringLiteral("txtPayrec")),
                   [this] { control(QStringLiteral("cmdAddgrid"))->setEnabled(true); });
}

void ExtensionScreen::follow(int row) {
  // m_shown has to move before dropUntyped runs. In the other order the entry just made, being
  // neither shown nor picked, could be erased while still about to be shown.
  showSchedules(row < 0 || row >= table().size() ? m_none : schedulesOf(table().row(row), false));
  dropUntyped();
}

void ExtensionScreen::showSchedules(Schedules& shown) {
  shown.dus->refresh();
  shown.duc->refresh();
  showModel(m_grid2, m_dusView, shown.dus);
  showModel(m_grid3, m_ducView, shown.duc);
  m_shown = &shown;
}

// Gives the first buffer row with this contract number, compared without outer blanks. A blank
// number gives -1 at once instead of matching a contract that has no number yet.
int ExtensionScreen::rowOfRentno(const QString& rentno) const {
  const QString key = rentno.trimmed();
  if (key.isEmpty())
    return -1;
  auto& contracts = const_cast<ExtensionScreen*>(this)->table();
  for (int i = 0; i < contracts.size(); ++i)
    if (contracts.row(i).text(QStringLiteral("rentno")).trimmed() == key)
      return i;
  return -1;
}

// Compares the box with the text it held when the contract was picked or last saved. While the
// picked set is not started there is no contract to hold a remark, so the answer is false.
bool ExtensionScreen::remarksTyped() const {
  return m_picked->rows->started() &&
         const_cast<ExtensionScreen*>(this)->fields().value(QStringLiteral("edtRemarks")).toString() != m_pickedRemarks;
}

// Work counts as pending from three sources: schedule rows of any held contract, typing in the
// contract list, and the remark box.
bool ExtensionScreen::extensionPending() const {
  for (const auto& [key, s] : m_held)
    if (s.rows->hasPendingRows())
      return true;
  return const_cast<ExtensionScreen*>(this)->table().hasChanges() || remarksTyped();
}

// Tells whether pending work belongs to a contract other than the one in this row. With an
// instalment added to contract A, the answer is false for A's row and true for B's. The row must
// be a valid one, as it is read without a test.
bool ExtensionScreen::pendingApartFrom(int row) const {
  data::TableBuffer& contracts = const_cast<ExtensionScreen*>(this)->table();
  const QString key = keyOf(contracts.row(row));
  for (const auto& [held, s] : m_held)
    if (held != key && s.rows->hasPendingRows())
      return true;
  for (int i = 0; i < contracts.size(); ++i)
    if (i != row && contracts.isChanged(i))
      return true;
  return remarksTyped() && keyOf(m_picked->rows->contract()) != key;
}

void ExtensionScreen::pickContract(int row) {
  if (row < 0 || row >= table().size())
    return;
  const bool samePick = m_picked->rows->started() && keyOf(table().row(row)) == keyOf(m_picked->rows->contract());
  if (!samePick && extending() && pendingApartFrom(row)) {
    // Another contract's pick would otherwise carry these rows into its save.
    if (!confirmCancel())
      return;
    cancelRecord();
  }
  // Picking the contract again keeps the remark typed for it; the rows typed
  // into for a contract stay with it, whether it was picked or only shown.
  const bool keepRemarks = samePick && remarksTyped();
  // Read before pickRow, which refills the boxes from the record and so overwrites the typed text.
  const QString typedRemarks = fields().value(QStringLiteral("edtRemarks")).toString();
  m_showing = true;
  pickRow(row);
  m_showing = false;
  if (keepRemarks)
    fields().setValue(QStringLiteral("edtRemarks"), typedRemarks);
  else
    m_pickedRemarks = fields().value(QStringLiteral("edtRemarks")).toString();
  // Moved only after the boxes are filled, since samePick and remarksTyped above still had to
  // judge by the former pick.
  m_picked = &schedulesOf(table().row(row), true);
  const data::TableBuffer& instalments = extension().instalments();
  // Proposes the due date of the contract's first instalment, or an empty date when it has none.
  m_schedule.setValue(QStringLiteral("txtDuedate"),
                      instalments.size() > 0 ? instalments.row(0).value(QStringLiteral("duedate")) : QVariant(QDate()));
  m_list->setPicked(table().row(row).text(QStringLiteral("rid")));
  m_list->orderBy({});
  m_list->setCurrentRow(row);
  // Called directly because setCurrentRow signals nothing when the row was current already, as it
  // is after a click on it; the grids would then miss schedules that were just started again.
  follow(row);
  refreshTotal();
  // A picked contract is no work to lose: Exit stays unless an extension is under way.
  setButtons(false, false, true, !(extending() && extensionPending()), true);
}

void ExtensionScreen::showRow(int row) {
  // pickContract alone raises this flag, round its pickRow call. At any other moment a call here
  // leaves the boxes, and a remark being typed, untouched.
  if (!m_showing)
    return;
  const data::Record& r = table().row(row);
  fields().fromRecord(r);
  data::Database& db = context().db;
  // The record holds codes only; the names beside them are looked up and belong to unbound boxes,
  // which fromRecord has no field for.
  fields().setValue(QStringLiteral("txtProvince"), codes::provinceNameOfOffice(db, r.text(QStringLiteral("pv_code"))));
  fields().setValue(QStringLiteral("txtPt_name"), codes::nameOf(db, QStringLiteral("pjtypes"), r.text(QStringLiteral("code"))));
  fields().setValue(QStringLiteral("txtPl_name"), codes::nameOf(db, QStringLiteral("pjloans"), r.text(QStringLiteral("type"))));
  fields().setValue(QStringLiteral("txtPo_name"),
                    codes::nameOf(db, QStringLiteral("pjobjs"), r.text(QStringLiteral("typeplan"))));
}

// Moves the list and the grids to the contract but does not pick it: the header boxes and m_picked
// stay as they are until find or a click. The list is left in contract number order, which the
// next pick sets back.
void ExtensionScreen::lookUp() {
  const int row = rowOfRentno(fields().text(QStringLiteral("txtRentno")));
  if (row < 0) {
    context().prompter.stop(QStringLiteral("รหัสนี้ไม่มีในระบบ"), msg::CheckTitle);
    return;
  }
  m_list->orderBy(QStringLiteral("rentno"));
  m_list->setCurrentRow(row);
  follow(row);
}

void ExtensionScreen::find() {
  const int row = rowOfRentno(fields().text(QStringLiteral("txtRentno")));
  if (row >= 0) {
    pickContract(row);
    return;
  }
  context().prompter.stop(QStringLiteral("ค้นหารหัสสัญญาไม่พบ"), QStringLiteral("ใส่รหัสใหม่"));
  for (const char* name : {"txtRid", "txtmdate", "txtMindex", "txtProjcode", "txtProjname", "txtProvince"}) {
    const QString control = QString::fromLatin1(name);
    // A date box is cleared with a null date and the others with an empty string, so that each
    // gets a value of its own kind.
    fields().setValue(control, fields().declared(control)->kind == FieldKind::Date ? QVariant(QDate()) : QVariant(QString()));
  }
  focus(QStringLiteral("txtRentno"));
}

void ExtensionScreen::edit() {
  const QString rid = fields().text(QStringLiteral("txtRid"));
  if (rid.isEmpty()) {
    context().prompter.stop(QStringLiteral("ไม่มีเลขที่บันทึก  แก้ไขไม่ได้ กรุณาตรวจสอบ"), msg::CheckTitle);
    return;
  }
  // Asks the database rather than the loaded rows, so a record deleted since the load does not
  // enter editing; the method then ends without a message.
  if (data::Table(context().db, contractTable()).count(QStringLiteral("rid = ?"), {rid}) == 0)
    return;
  editRecord();
  setButtons(true, {}, true, false, false);
}

// Hands the three boxes to the picked contract's schedules and, when they accept them, updates the
// grids, the total and the buttons. A refusal changes none of these and puts the cursor back into
// the box it names.
void ExtensionScreen::addInstalment() {
  const auto failure = extension().addInstalment(m_schedule.value(QStringLiteral("txtitem")).toLongLong(),
                                              m_schedule.value(QStringLiteral("txtDuedate")).toDate(),
                                              m_schedule.value(QStringLiteral("txtPayrec")).value<Decimal>());
  if (failure) {
    context().prompter.stop(failure->message, msg::CheckTitle);
    ui::putCursorBack(control(failure->control));
    return;
  }
  // The first added row opens the edit; for later ones the screen is in Editing already.
  if (state() != ui::RecordState::Editing)
    editRecord();
  // The rows were added to the buffers directly, so the models have to be told to read them again.
  m_picked->dus->refresh();
  m_picked->duc->refresh();
  refreshTotal();
  control(QStringLiteral("cmdAddgrid"))->setEnabled(false);
  m_schedule.setValue(QStringLiteral("txtDuedate"), QDate());
  m_schedule.setValue(QStringLiteral("txtPayrec"), QVariant::fromValue(Decimal()));
  setButtons(true, {}, {}, {}, {});
  // Entering txtitem also runs its hook, which proposes the number for the following instalment,
  // so rows can be keyed one after another.
  focus(QStringLiteral("txtitem"));
}

std::optional<ui::CheckFailure> ExtensionScreen::check() {
  const auto failure =
      checkExtensionHeader(fields().text(QStringLiteral("txtRid")), fields().text(QStringLiteral("txtFirstname")),
                           fields().text(QStringLiteral("txtFarmer")), fields().text(QStringLiteral("txtRentno")));
  if (failure)
    return ui::CheckFailure{failure->control, failure->message};
  // Ties the box to the row about to be written: a save goes ahead only if the row at nrec carries
  // the record number shown. The test for a negative nrec comes first, as such a row cannot be
  // read.
  if (nrec() < 0 || table().row(nrec()).text(QStringLiteral("rid")).trimmed() != fields().text(QStringLiteral("txtRid")))
    return ui::CheckFailure{QStringLiteral("txtRentno"),
                            msg::SaveFailed + QStringLiteral(" ไม่พบสัญญาเลขที่บันทึกนี้ในทะเบียนสัญญา")};
  return std::nullopt;
}

// Collects the checks of every held contract, not just the picked one, to match savedBuffers,
// which stores the rows of all of them.
QList<data::LockedCheck> ExtensionScreen::lockedChecks(bool) {
  QList<data::LockedCheck> checks;
  for (const auto& [key, s] : m_held)
    checks << s.rows->lockedChecks();
  return checks;
}

void ExtensionScreen::writeRecord(int row) {
  // Works on a copy and puts it back whole with setRecord, after prepareSave has had its turn at
  // it.
  data::Record r = table().row(row);
  // A remark typed into the list's cell is stored unless the box was typed over too.
  const QString remarks = remarksTyped() ? fields().value(QStringLiteral("edtRemarks")).toString()
                                         : r.value(QStringLiteral("remarks")).toString();
  extension().prepareSave(r, remarks);
  table().setRecord(row, r);
  for (auto& [key, s] : m_held)
    s.rows->keepCalendarKeys();
}

// The order is by table: the contracts, then all instalments, then all calendars. Two held
// contracts make five buffers. The pointers lead into m_held, so no entry may be dropped while the
// save is using them.
QList<data::TableBuffer*> ExtensionScreen::savedBuffers() {
  QList<data::TableBuffer*> buffers{&table()};
  for (auto& [key, s] : m_held)
    buffers << &s.rows->instalments();
  for (auto& [key, s] : m_held)
    buffers << &s.rows->calendar();
  return buffers;
}

// The flag is how saveExtension learns that saveEdit went through; it is lowered before each
// attempt, so an earlier success cannot be mistaken for this one.
void ExtensionScreen::afterSave() { m_saved = true; }

void ExtensionScreen::saveExtension() {
  if (!extending())
    return;
  m_saved = false;
  saveEdit();
  if (m_saved) {
    // The stored remark becomes the new basis for comparison. Without this, remarksTyped would go
    // on reporting saved text as pending work.
    m_pickedRemarks = fields().value(QStringLiteral("edtRemarks")).toString();
    m_list->refresh();
    follow(m_list->currentRow());
    refreshTotal();
    setButtons(false, {}, false, true, {});
    focus(QStringLiteral("txtRentno"));
  } else {
    // After a save that did not go through, m_enabled is unchanged, so this brings back the
    // buttons as they stood and the user can correct the entry and try again.
    applyLocks();
  }
}

void ExtensionScreen::cancelExtension() {
  // The display stores nothing, and so its Cancel drops nothing typed either.
  if (extending()) {
    if (extensionPending() && !confirmCancel())
      return;
    cancelRecord();
    // With the pick set back to the unstarted set, pickContract below does not see the same
    // contract again and therefore does not carry the cancelled remark over.
    m_picked = &m_none;
  }
  m_schedule.setValue(QStringLiteral("txtitem"), qint64(0));
  // With no current row this is -1 and pickContract returns at once, which is why the buttons are
  // set separately afterwards.
  pickContract(m_list->currentRow());
  setButtons(false, true, true, true, extending() ? std::optional<bool>(true) : std::nullopt);
}

// Shows zero as long as extension() has not been started for a contract, instead of asking it for
// a total.
void ExtensionScreen::refreshTotal() {
  fields().setValue(QStringLiteral("txtmtotal"),
                    QVariant::fromValue(extension().started() ? extension().scheduleTotal() : Decimal()));
}

// Each button has three settings: true, false, or no value, which keeps its last state.
// setButtons(true, {}, {}, {}, {}) thus opens only the save button. States are remembered in
// m_enabled so that applyLocks can restore them at any time.
void ExtensionScreen::setButtons(std::optional<bool> save, std::optional<bool> find, std::optional<bool> cancel,
                                 std::optional<bool> exit, std::optional<bool> edit) {
  const auto set = [this](const char* name, std::optional<bool> on) {
    if (!on)
      return;
    m_enabled.insert(QString::fromLatin1(name), *on);
  };
  set("cmdAdd", save);
  set("cmdFind", find);
  set("cmdCancel", cancel);
  set("cmdExit", exit);
  set("cmdedit", edit);
  applyLocks();
}

// Puts the buttons and the two open boxes into the state this screen wants, whatever the record
// cycle did to them. It can be called repeatedly, as it only applies what m_enabled holds.
void ExtensionScreen::applyLocks() {
  for (const char* name : {"cmdAddnew", "cmdNewSave", "cmdEdit", "cmdSave", "cmdDelete"})
    button(QString::fromLatin1(name))->setVisible(false);
  for (const char* name : {"cmdCancel", "cmdExit"})
    button(QString::fromLatin1(name))->setVisible(true);
  for (const char* name : {"cmdAdd", "cmdFind", "cmdCancel", "cmdedit"})
    if (QWidget* w = control(QString::fromLatin1(name)))
      w->setEnabled(m_enabled.value(QString::fromLatin1(name)));
  allowExit(m_enabled.value(QStringLiteral("cmdExit")));
  // Stays open in every state, because lookUp and find take the contract number from this box.
  ui::setFieldReadOnly(fields().control(QStringLiteral("txtRentno")), false);
  ui::setFieldReadOnly(fields().control(QStringLiteral("edtRemarks")), false);
}

void ExtensionScreen::focus(const QString& name) {
  if (QWidget* w = control(name))
    w->setFocus(Qt::OtherFocusReason);
}

} // namespace contracts
