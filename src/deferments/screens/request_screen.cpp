/*
 * Shows a petition's request over five tab pages generated from a declared map of boxes, and saves
 * the corrections made there. Picking a list row fills the pages through readSources and
 * loadedValue; Edit then opens them and sets m_editing, without which Save does nothing and no
 * work counts as unsaved. typed() collects the stored boxes into a record, while connectMirrors
 * copies a stored value to the boxes that repeat it. Save and Cancel both go through emptyPages(),
 * which forgets the loaded row and locks the pages again.
 */
#include "deferments/screens/request_screen.h"

#include "common/messages.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "deferments/deferment_prints.h"
#include "common/thai_calendar.h"
#include "ui/controls/controls.h"
#include "ui/grid/cell_text.h"
#include "ui/fields/focus_hooks.h"
#include "ui/fields/form_area.h"
#include "ui/fields/option_group.h"
#include "ui/grid/grid_size.h"
#include "ui/status_line.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace deferments {

namespace msg = common::messages;

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

const QString NoRequest = QStringLiteral("ยังไม่ได้เลือกคำขอผ่อนผัน กรุณาเลือกคำขอจากรายการก่อนพิมพ์");

const char* const PageCaptions[] = {"ข้อมูลขอผ่อนผัน", "ข้อมูลผู้ขอผ่อนผัน", "ข้อมูลที่ดิน", "ข้อตกลงต่อท้ายสัญญา",
                                    "ตารางการชำระคืนเงินกู้"};

// The control a box of the declared map becomes.
ui::FieldSpec specOf(const RequestBox& b) {
  const data::TableSchema& requests = data::tableSchema(n("loan_cns"));
  ui::FieldSpec s;
  s.control = b.box;
  s.label = b.label;
  s.group = b.group;
  s.sameLine = b.sameLine;
  // Only a stored, unlocked box or one marked typedAlways can be typed into. A stored box that is
  // not unlocked gives !(true && false) && !false, which is true, so it stays read-only; a mirror
  // with typedAlways gives true && false and stays open.
  s.alwaysReadOnly = !(b.role == BoxRole::Stored && b.unlocked) && !b.typedAlways;
  s.alwaysOpen = b.typedAlways;
  // The save stores no box but the stored ones, whatever was typed into a mirror.
  s.filled = b.role != BoxRole::Stored;
  // A box filled from the office or from a code's name gets no column even if its map entry names
  // one, and becomes a plain box below.
  const data::Field* field = b.source == BoxSource::Office || b.source == BoxSource::CodeName ? nullptr
                                                                                               : requests.field(b.field);
  if (b.box == n("Opt1")) {
    s.field = b.field;
    s.kind = ui::FieldKind::Option;
    s.choices = [] {
      return QList<ui::Choice>{{n("1"), QStringLiteral("ไม่อนุมัติ")}, {n("2"), QStringLiteral("อนุมัติ")},
                               {n("3"), QStringLiteral("รอการอนุมัติ")}};
    };
    return s;
  }
  // Tested by prefix before the column's type is looked at, so these boxes are masked whatever
  // that type is. Only txtFarmer itself shows the dashes; the others take plain digits.
  if (b.box.startsWith(n("txtFarmer"))) {
    s.field = b.field;
    s.kind = ui::FieldKind::Masked;
    s.mask = b.box == n("txtFarmer") ? n("9-9999-99999-99-9") : n("9999999999999");
    return s;
  }
  if (!field) {
    s.kind = b.box.startsWith(n("txtTitle_d")) ? ui::FieldKind::Date : ui::FieldKind::Text;
    // The tests run in order, so the source Member decides first: a txtAge box from that source
    // would be 60 wide, and one from another source 3.
    s.width = b.source == BoxSource::Member ? 60 : b.box == n("txtAge") ? 3 : b.source == BoxSource::FullName ? 65 : 50;
    return s;
  }
  s.field = field->name;
  switch (field->type) {
  case data::FieldType::Memo:
    s.kind = ui::FieldKind::Memo;
    break;
  case data::FieldType::Decimal:
    s.kind = ui::FieldKind::Amount;
    break;
  case data::FieldType::Integer:
    // An integer column whose name begins with ck_ is shown as a check box.
    s.kind = field->name.startsWith(n("ck_")) ? ui::FieldKind::Check : ui::FieldKind::Integer;
    break;
  case data::FieldType::Date:
  case data::FieldType::DateTime:
    s.kind = ui::FieldKind::Date;
    break;
  default:
    s.kind = ui::FieldKind::Text;
  }
  return s;
}

// Called once for build and again for layOut, so it has to give the same specs both times.
QList<ui::FieldSpec> specsOf(int page) {
  QList<ui::FieldSpec> specs;
  for (const RequestBox& b : pageBoxes(page))
    specs << specOf(b);
  return specs;
}

} // namespace

RequestScreen::RequestScreen(ui::ScreenContext& context, QWidget* parent)
    : DefermentScreen(context, QStringLiteral("f_loan_cns"), parent) {
  setWindowTitle(QStringLiteral("บันทึก คำขอผ่อนผัน"));
  setExitAlwaysAsks(true);
  data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
  // showRequestList selects with this filter and its one parameter, so both are set before the
  // lists are first filled.
  m_listFilter = n("ref_id IS NOT NULL AND ref_id <> ?");
  m_listParams = {QString()};
  makeList(14);
  connect(list(), &ui::PickList::picked, this, [this](int row) { guarded([this, row] { loadRequest(row); }); });
  auto* outer = new QVBoxLayout(this);
  m_frame = new QTabWidget(this);
  m_frame->setObjectName(n("Pgf1"));
  outer->addWidget(m_frame);
  // Pages are numbered from 1 while m_pages starts at 0. Each field set is built before buildPage
  // lays it out, and the grid must exist already because page 1 takes it in.
  for (int p = 1; p <= 5; ++p) {
    m_pages[p - 1] = std::make_unique<ui::FieldSet>();
    m_pages[p - 1]->build(specsOf(p), &petitions().schema());
    const ui::FormPage shown = ui::formPage(buildPage(p));
    auto* exit = new ui::mycommandbuttom(n("cmdexit"), QStringLiteral("ออก"), shown.page);
    connect(exit, &QPushButton::clicked, this, [this] { exitPressed(); });
    shown.bar->addWidget(exit);
    shown.bar->addStretch(1);
    m_frame->addTab(shown.page, QString::fromUtf8(PageCaptions[p - 1]));
  }
  // Waits for the loop to end, because a stored box and its mirrors can stand on different pages.
  connectMirrors();
  reloadList();
  showRequestList();
  for (auto& set : m_pages) {
    set->clear();
    set->setReadOnly(true);
  }
  page(1).setValue(n("Opt1"), n("3"));
  for (const QString& box : {n("txtTcompany")}) {
    // Comes after the clearing, which would empty these boxes again. loadRequest passes over boxes
    // with an office source, so it does not fill them a second time.
    page(2).setValue(box, context.session.tcompany);
    page(4).setValue(box, context.session.tcompany);
  }
  page(4).setValue(n("txtTprovince"), context.session.tprovince);
  page(4).setValue(n("txt_tprovince"), context.session.tprovince);
  setButtons({{"cmdEdit", false}, {"cmdsaveedit", false}, {"cmdcancel", false}, {"cmdprint1", false},
              {"cmdprint2", false}, {"cmdProcess", false}, {"cmdprin", false}, {"cmdprin1", true}});
}

// The tab holds a frame around the page, so the content is found inside it by the name buildPage
// gave it.
QWidget* RequestScreen::pageWidget(int number) const { return m_frame->widget(number - 1)->findChild<QWidget*>(QStringLiteral("Pg%1").arg(number)); }

QWidget* RequestScreen::buildPage(int number) {
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("Pg%1").arg(number));
  auto* column = new QVBoxLayout(content);
  ui::FieldSet& set = page(number);
  if (number == 1) {
    // The grid and the buttons stand on page 1 only, above its boxes; the contract table follows
    // below them.
    column->addWidget(list());
    buildCommands(content, column);
  }
  column->addWidget(set.layOut(specsOf(number)));
  if (number == 1) {
    auto* find = new ui::mycommandbuttom(n("Mycommandbuttom1"), QStringLiteral("ค้นหา"), content);
    set.addBeside(n("txtRentno"), find);
    m_requestList = new QTableWidget(0, 4, content);
    m_requestList->setObjectName(n("lstLoan_rec"));
    m_requestList->setHorizontalHeaderLabels({QStringLiteral("สัญญาเลขที่"), QStringLiteral("โครงการ"),
                                              QStringLiteral("เงินต้นคงเหลือ"), QStringLiteral("วันที่")});
    m_requestList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_requestList->verticalHeader()->hide();
    ui::fitGrid(m_requestList);
    column->addWidget(m_requestList);
  }
  if (number == 2) {
    auto* find = new ui::mycommandbuttom(n("Mycommandbuttom3"), QStringLiteral("ค้นหาชื่อ"), content);
    connect(find, &QPushButton::clicked, this, [this] { guarded([this] { findMember(); }); });
    set.addBeside(n("txtFirstname"), find);
  }
  column->addStretch(1);
  return content;
}

void RequestScreen::buildCommands(QWidget* content, QVBoxLayout* column) {
  const auto add = [this, content](QHBoxLayout* bar, const char* name, const char* caption, std::function<void()> action) {
    QPushButton* b = command(name, caption, std::move(action));
    // The buttons move under the page's content, where the layout holds them. setButtons still
    // finds them, because findChild searches all descendants.
    b->setParent(content);
    bar->addWidget(b);
  };
  auto* bar = new QHBoxLayout;
  add(bar, "cmdEdit", "ป้อนคำขอผ่อนผัน", [this] { editPressed(); });
  add(bar, "cmdsaveedit", "บันทึกแก้ไข", [this] { savePressed(); });
  add(bar, "cmdcancel", "ยกเลิก", [this] { cancelPressed(); });
  // The card runs and the card print stand on this page, as on the petition
  // screen, but the request keeps the petition's snapshot: they do nothing.
  add(bar, "cmdProcess", "ประมวลผล สถานะปัจจุบัน", [] {});
  add(bar, "Command3", "ประมวลผล Day", [] {});
  bar->addStretch(1);
  column->addLayout(bar);
  auto* prints = new QHBoxLayout;
  add(prints, "cmdprint1", "พิมพ์รายงานคำร้องขอผ่อนผัน", [this] { printReport(); });
  add(prints, "cmdprint2", "พิมพ์ลูกหนี้รายตัว", [] {});
  add(prints, "cmdprin", "พิมพ์คำร้องขอผ่อนผัน", [this] { printRequests(RequestForms); });
  add(prints, "cmdprin1", "พิมพ์คำร้องขอผ่อนผัน", [this] { printRequests(RequestCopies); });
  prints->addStretch(1);
  column->addLayout(prints);
  auto* designers = new QHBoxLayout;
  addDesigners(designers, RequestForms,
               {n("Mycommandbuttom7"), n("Mycommandbuttom2"), n("Mycommandbuttom3"), n("Mycommandbuttom4"),
                n("Mycommandbuttom5"), n("Mycommandbuttom6")});
  auto* copies = new QHBoxLayout;
  QStringList copyButtons;
  // Gives Mycommandbuttom9 to Mycommandbuttom14, which do not clash with the names of the first
  // designer row.
  for (int i = 9; i <= 14; ++i)
    copyButtons << QStringLiteral("Mycommandbuttom%1").arg(i);
  // The first row already has the designers of the report and the debtor card, so this one asks
  // for the form buttons alone.
  addDesigners(copies, RequestCopies, copyButtons, false);
  copies->addStretch(1);
  designers->addStretch(1);
  column->addLayout(designers);
  column->addLayout(copies);
}

void RequestScreen::connectMirrors() {
  for (const RequestBox& stored : requestBoxes()) {
    if (stored.role != BoxRole::Stored || !stored.unlocked)
      continue;
    // Collected once at start-up and captured by value, since the loop variables are gone when the
    // hook runs. Mirrors follow when the stored box is left, not with each keystroke.
    QList<RequestBox> mirrors;
    for (const RequestBox& b : requestBoxes())
      if (b.role == BoxRole::Mirror && b.field == stored.field)
        mirrors << b;
    if (mirrors.isEmpty())
      continue;
    hooks().onLeave(page(stored.page).control(stored.box), [this, stored, mirrors] {
      const QVariant value = page(stored.page).value(stored.box);
      for (const RequestBox& m : mirrors)
        page(m.page).setValue(m.box, value);
    });
  }
  // textChanged also fires for text set from code, so filling the boxes from a row renews the
  // total as typing does.
  for (int i = 1; i <= 10; ++i)
    connect(qobject_cast<QLineEdit*>(page(5).control(QStringLiteral("txtPayrec%1").arg(i))), &QLineEdit::textChanged,
            this, [this] { recomputeTotal(); });
  connect(qobject_cast<ui::OptionGroup*>(page(1).control(n("Opt1"))), &ui::OptionGroup::chosen, this,
          [this](const QString& code) {
            // The decision is applied to a copy of the row, and only its number and date go back
            // to the boxes; the buffer changes on Save.
            data::Record r = typed();
            applyDecision(r, code.toLongLong());
            page(1).setValue(n("txtyn_no"), r.value(n("yn_no")));
            page(1).setValue(n("txtyn_d"), r.value(n("yn_d")));
          });
}

// Adds up the ten instalment boxes: 100 and 250 with zero in the other eight give 350. If one
// cannot be read, nothing is written and the former total stays.
void RequestScreen::recomputeTotal() {
  common::Decimal total;
  for (int i = 1; i <= 10; ++i) {
    try {
      total += page(5).value(QStringLiteral("txtPayrec%1").arg(i)).value<common::Decimal>();
    } catch (const std::exception&) {
      return; // a box still being typed: the total follows once it reads as an amount
    }
  }
  page(5).setValue(n("txtTpayrec"), QVariant::fromValue(total));
}

// Buttons that are not named keep their state, so a caller lists just those it wants to change.
void RequestScreen::setButtons(const QList<QPair<const char*, bool>>& states) {
  for (const auto& [name, on] : states)
    findChild<QPushButton*>(n(name))->setEnabled(on);
}

void RequestScreen::showRequestList() {
  m_requestList->setRowCount(0);
  for (const data::Record& r :
       data::Table(context().db, n("loan_cns")).select(m_listFilter, m_listParams, n("mindex"))) {
    // Requests whose bcapital is zero or less are left out of this table.
    if (r.decimal(n("bcapital")) <= common::Decimal())
      continue;
    const int row = m_requestList->rowCount();
    m_requestList->insertRow(row);
    const QVariantList cells{r.text(n("rentno")), r.text(n("projname")), QVariant::fromValue(r.decimal(n("bcapital"))),
                             r.date(n("mdate"))};
    for (int col = 0; col < cells.size(); ++col)
      m_requestList->setItem(row, col, ui::makeCell(cells[col]));
  }
}

void RequestScreen::loadRequest(int row) {
  if (row < 0 || row >= petitions().size())
    return;
  m_loaded = row;
  // The sources are read once for the row, and each box then takes its own value from them.
  const RequestSources sources =
      readSources(context().db, petitions().row(row), context().session.tcompany, context().session.tprovince);
  for (const RequestBox& b : requestBoxes())
    if (b.source != BoxSource::Office)
      page(b.page).setValue(b.box, loadedValue(b, sources));
  list()->setLoaded(petitions().row(row).text(n("rid")));
  showRequestList();
  setButtons({{"cmdEdit", true}, {"cmdsaveedit", false}, {"cmdcancel", true}, {"cmdprint1", false},
              {"cmdprint2", false}, {"cmdProcess", true}, {"cmdprin", true}, {"cmdprin1", true}});
}

void RequestScreen::editPressed() {
  if (m_loaded < 0)
    return;
  // Save and the unsaved-work check both look at this flag, so opening the boxes without it would
  // let typing be lost without a question.
  m_editing = true;
  for (auto& set : m_pages)
    set->setReadOnly(false);
  setButtons({{"cmdEdit", false}, {"cmdsaveedit", true}, {"cmdcancel", true}, {"cmdprint1", true},
              {"cmdprint2", true}, {"cmdProcess", true}});
}

// Works on a copy of the loaded row, so columns without a stored box keep their values.
// writeStoredBoxes asks the callback for a box's value, and the callback finds the page the box
// stands on.
data::Record RequestScreen::typed() const {
  auto* self = const_cast<RequestScreen*>(this);
  data::Record r = m_loaded >= 0 && m_loaded < self->petitions().size() ? self->petitions().row(m_loaded)
                                                                        : data::Record(self->petitions().schema());
  writeStoredBoxes(r, [self](const RequestBox& b) { return self->page(b.page).value(b.box); });
  return r;
}

void RequestScreen::savePressed() {
  if (!m_editing || m_loaded < 0)
    return;
  const data::Record r = typed();
  if (const SaveResult refused = saveRequest(context().db, petitions(), m_loaded, r, now(), resolver())) {
    // Finds the page for the message: a name can occur on several pages, so the stored box is the
    // one looked for, and page 1 serves if none matches.
    int onPage = 1;
    for (const RequestBox& b : requestBoxes())
      if (b.box == refused->control && b.role == BoxRole::Stored)
        onPage = b.page;
    showRefusal(*refused, page(onPage));
    return;
  }
  ui::tellSaved(this, r.text(QStringLiteral("ref_id")));
  // Drops m_loaded before the reload, which may put another request at that position.
  emptyPages();
  setButtons({{"cmdEdit", false}, {"cmdsaveedit", false}, {"cmdcancel", false}, {"cmdprint1", false}});
  reloadList(n("rid"));
}

void RequestScreen::cancelPressed() {
  emptyPages();
  // Nothing is loaded any more, so Edit waits for the next row load.
  setButtons({{"cmdEdit", false}, {"cmdsaveedit", false}, {"cmdcancel", false}, {"cmdprint1", false},
              {"cmdprint2", false}, {"cmdProcess", false}});
}

// Shared by Save and Cancel. Which boxes are emptied is decided box by box by emptiedAfterSave,
// and the decision goes back to waiting after that, so it is not left blank.
void RequestScreen::emptyPages() {
  for (const RequestBox& b : requestBoxes())
    if (emptiedAfterSave(b))
      page(b.page).setValue(b.box, QVariant());
  page(1).setValue(n("Opt1"), n("3"));
  m_editing = false;
  m_loaded = -1;
  list()->setLoaded({});
  for (auto& set : m_pages)
    set->setReadOnly(true);
}

void RequestScreen::findMember() {
  const QString name = page(1).text(n("txtFirstname"));
  // The name is matched by its beginning: "Som" is compared with the first three characters of
  // each firstname, and the first hit is taken. The statement has two placeholders, hence the name
  // twice. An empty name skips the query and counts as not found.
  const auto member = name.isEmpty() ? std::nullopt
                                     : data::Table(context().db, n("loan_cus"))
                                           .first(n("substr(firstname, 1, length(?)) = ?"), {name, name});
  if (!member) {
    context().prompter.stop(QStringLiteral("ค้นหาชื่อไม่พบ"), QStringLiteral("ใส่ชื่อใหม่"));
    return;
  }
  // Loads the row again only outside editing, since a reload would overwrite what the clerk has
  // typed.
  if (m_loaded >= 0 && !m_editing)
    loadRequest(m_loaded);
  list()->setFocus(Qt::OtherFocusReason);
}

void RequestScreen::printReport() {
  const QString refId = page(1).text(n("txtref_id"));
  const QString key = page(1).text(n("txtMindex"));
  // With no request loaded, or with either key empty, no query is made and the empty table leads
  // to the refusal.
  const data::ResultTable rows =
      m_loaded < 0 || refId.isEmpty() || key.isEmpty() ? data::ResultTable{} : petitionReport(context().db, refId, key);
  if (rows.rows.isEmpty()) {
    refuse(NoRequest);
    return;
  }
  printForms({PetitionReport}, rows);
}

// Serves both the forms and the copies, which differ only in their layouts. The rows are asked for
// by contract key, not by the number of the loaded record.
void RequestScreen::printRequests(const QStringList& layouts) {
  const QString key = page(1).text(n("txtMindex"));
  if (m_loaded < 0 || key.isEmpty()) {
    refuse(NoRequest);
    return;
  }
  printForms(layouts, contractRequests(context().db, key));
}

bool RequestScreen::hasUnsavedWork() const {
  // Outside editing the pages hold nothing to save, whatever they show.
  if (!m_editing || m_loaded < 0)
    return false;
  try {
    const data::Record now = typed();
    const data::Record& shown = const_cast<RequestScreen*>(this)->petitions().row(m_loaded);
    // The total is left out because recomputeTotal writes it, so a sum worked out by the screen
    // does not count as the clerk's work.
    for (const QString& field : requestStoredFields())
      if (field != n("tpayrec") && now.value(field) != shown.value(field))
        return true;
  } catch (const std::exception&) {
    // A box that cannot be read into the record was typed over, so it counts as a change.
    return true;
  }
  return false;
}

} // namespace deferments
