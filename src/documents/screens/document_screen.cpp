/*
 * Runs a five-page Qt form over a buffer of loan_sanya rows, with the document list, the command
 * buttons and a member pick list on page 1. A click in the list reverts the buffer, fills the
 * pages from the row and its related tables and enters Editing; Add draws new numbers and enters
 * Adding. Either save recomputes the totals, gathers the boxes into one record with typed(), hands
 * it to the save routines and, unless refused, empties most boxes and returns to Resting.
 * enterState() is where the state changes, and it decides what can be typed and which save is
 * offered. Command buttons, code pickers and list clicks run through guarded(), which turns data
 * and file errors into a message.
 */
#include "documents/screens/document_screen.h"

#include "codes/lookups.h"
#include "common/messages.h"
#include "data/table.h"
#include "documents/document_numbers.h"
#include "documents/document_prints.h"
#include "documents/document_saves.h"
#include "documents/screens/document_pages.h"
#include "platform/file_error.h"
#include "ui/controls/controls.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/fields/form_area.h"
#include "ui/fields/option_group.h"
#include "ui/grid/buffer_model.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"
#include "ui/report/print_layouts.h"
#include "ui/status_line.h"
#include "ui/typed_input.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace documents {

namespace msg = common::messages;

namespace {

// The bytes are read as Latin-1, so this fits plain ASCII names of columns, boxes and layouts.
// Thai captions have to go through QStringLiteral or QString::fromUtf8, or each byte would become
// a character of its own.
QString n(const char* name) { return QString::fromLatin1(name); }

// Counted from 0 in the order of listColumns(), 9 is jwat. Clicks and tinting both test against
// this number, so the two ranges stay the same.
constexpr int PickColumns = 9;

// The order matters: the list hides column 0 and compares column positions with PickColumns, so an
// entry inserted before jwat shifts which columns can be clicked and tinted.
QList<ui::GridColumn> listColumns() {
  const QList<QPair<const char*, const char*>> columns{
      {"mindex", "mindex"}, {"projcode", "projcode"}, {"pv_code", "Pv_code"}, {"rentno", "Rentno"},
      {"rentdate", "Rentdate"}, {"name", "Name"}, {"age", "Age"}, {"farmer", "Card_id"}, {"amphur", "Amphur"},
      {"jwat", "Jwat"}, {"nation", "Nation"}, {"e_amphur", "E_amphur"}, {"e_jwat", "E_jwat"}, {"t_name", "T_name"}};
  QList<ui::GridColumn> list;
  for (const auto& c : columns)
    list << ui::GridColumn{n(c.first), n(c.second)};
  return list;
}

// The position ties a layout to its designer button: index 0, loan_rec1, belongs to the button
// captioned with 1. buildCommands() indexes this list and the next one from 0 to 3, so both need
// four entries.
const QStringList ContractLayouts{n("loan_rec1"), n("loan_rec2"), n("loan_rec3"), n("loan_rec4")};
const QStringList RequestContractLayouts{n("loan_rec_s1"), n("loan_rec_s2"), n("loan_rec_s3"), n("loan_rec_s4")};

// The member list's columns, of which the first four are shown.
const QStringList MemberColumns{n("farmer"), n("sex"),   n("firstname"), n("lastname"), n("address"), n("no"),
                                n("moo"),    n("tbone"), n("aphur"),     n("jwat"),     n("postal")};

// Page 1's borrower boxes a member fills, by the member's field.
const QList<QPair<const char*, const char*>> BorrowerBoxes{
    {"txtSex", "sex"},   {"txtFirstname", "firstname"}, {"txtLastname", "lastname"}, {"txtAddress", "address"},
    {"txtNo", "no"},     {"txtMoo", "moo"},             {"txtTbone", "tbone"},       {"txtAphur", "aphur"},
    {"txtJwat", "jwat"}, {"txtPostal", "postal"}};
// Page 2's address boxes, by the member's field.
const QList<QPair<const char*, const char*>> AddressBoxes{
    {"txtNo", "no"}, {"txtMoo", "moo"}, {"txtTbone", "tbone"}, {"TxtAphur", "aphur"}, {"txtJwat", "jwat"}};

// The sex field goes straight before the first name and two blanks go before the last name: "Mr",
// "Ann" and "Lee" give "MrAnn  Lee". This is the name put in when a member is picked; a loaded
// document shows the member's name column on page 1 instead.
QString memberName(const data::Record& m) {
  return m.text(n("sex")).trimmed() + m.text(n("firstname")).trimmed() + QStringLiteral("  ") +
         m.text(n("lastname")).trimmed();
}

// Drops separators and blanks, so "12-345 6" becomes "123456". QChar::isDigit also accepts Thai
// digits, which are kept as typed and not turned into 0 to 9. Text without digits gives an empty
// string.
QString digitsOf(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c.isDigit())
      digits += c;
  return digits;
}

} // namespace

DocumentList::DocumentList(data::TableBuffer& documents, QWidget* parent) : QTableView(parent) {
  setObjectName(n("Grid1"));
  m_model = new ui::BufferModel(documents, listColumns(), this);
  m_model->setReadOnly(true);
  // The callback reads m_loaded each time the model is asked for a colour, so changing the loaded
  // document needs a repaint and no change to the model.
  m_model->setCellColour([this](int row, const QString& field) -> std::optional<QColor> {
    if (m_model->columnOf(field) > PickColumns)
      return std::nullopt;
    // Without the empty test, rows whose record number is blank would be tinted while no document
    // is loaded.
    const bool loaded = !m_loaded.isEmpty() && m_model->buffer().row(row).text(n("rid")).trimmed() == m_loaded;
    return loaded ? QColor(200, 255, 200) : QColor(Qt::white);
  });
  setModel(m_model);
  setColumnHidden(0, true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The view's row is passed on as the buffer row. That holds because the model is set on the view
  // directly; a sorting proxy between them would need the row mapped back first.
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && index.column() >= 1 && index.column() <= PickColumns)
      emit picked(index.row());
  });
}

void DocumentList::refresh() { m_model->refresh(); }

// The model's flag and the view's triggers change together. A single click is not among the
// triggers, so it still picks a document while the cells are editable.
void DocumentList::setEditable(bool editable) {
  m_model->setReadOnly(!editable);
  setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           : QAbstractItemView::NoEditTriggers);
}

// The number is trimmed here because the colour callback compares it with a trimmed one. The
// repaint makes the view ask for the colours again.
void DocumentList::setLoaded(const QString& rid) {
  m_loaded = rid.trimmed();
  viewport()->update();
}

QModelIndex DocumentList::cell(int bufferRow, int column) const { return m_model->index(bufferRow, column); }

QColor DocumentList::colourOf(int bufferRow, int column) const {
  return m_model->data(cell(bufferRow, column), Qt::BackgroundRole).value<QColor>();
}

DocumentScreen::DocumentScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_documents(context.db, n("loan_sanya")) {
  setObjectName(n("f_loan_sanya"));
  setWindowTitle(QStringLiteral("สัญญาเงินกู้"));
  // Read once and kept for the life of the screen. loadDocument() and printRequestContract() use
  // this copy, so defaults changed in the database show up when the screen is next opened.
  m_defaults = readLenderDefaults(context.db);
  m_hooks = new ui::FocusHooks(this);
  // The pages must exist before connectHandlers(), which looks up boxes and buttons by name and
  // uses them at once.
  buildPages();
  connectHandlers();
  reloadList(n("projcode"));

  // The office's defaults, put into the boxes once.
  page(1).setValue(n("txtPv_code"), context.session.gcode.trimmed());
  page(2).setValue(n("txtTcompany"), context.session.tcompany);
  page(2).setValue(n("txtT_name"), m_defaults.name5);
  page(2).setValue(n("txtT_position"), m_defaults.tprovince);
  page(2).setValue(n("txtT_order"), m_defaults.t_order);
  page(2).setValue(n("txtT_o_date"), m_defaults.t_o_date);
  page(3).setValue(n("txtC_order"), m_defaults.t_order);
  page(3).setValue(n("txtC_date"), m_defaults.t_o_date);
  page(3).setValue(n("txtT_province"), m_defaults.tprovince);
  page(5).setValue(n("txtD_signname"), m_defaults.name5);
  page(5).setValue(n("txtD_position1"), m_defaults.position5);
  page(5).setValue(n("txtD_position2"), m_defaults.position51);
  page(5).setValue(n("txtD_position3"), m_defaults.position52);
  page(1).setValue(n("Opt1"), n("1"));
  enterState(State::Resting);
  // enterState() switches the print buttons on but leaves them alone when resting, so they are
  // switched off here.
  button(n("cmdprin"))->setEnabled(false);
  button(n("cmdprin1"))->setEnabled(false);
  // Installed after the boxes exist and the defaults are in them, so that filling them at the
  // start does not count as the clerk's typing.
  ui::watchTyping(this, [this] { m_typed = true; });
}

// Pending changes in the buffer count in every state. The typed flag counts only outside Resting,
// because a save leaves some boxes filled and those hold nothing to lose.
bool DocumentScreen::hasUnsavedWork() const {
  return m_documents.hasChanges() || (m_state != State::Resting && m_typed);
}

void DocumentScreen::buildPages() {
  auto* outer = new QVBoxLayout(this);
  m_frame = new QTabWidget(this);
  m_frame->setObjectName(n("Pgf1"));
  outer->addWidget(m_frame, 1);
  const data::TableSchema& schema = data::tableSchema(n("loan_sanya"));
  ui::FieldLayout layout;
  layout.columns = 1;
  layout.hidden << n("txtFarmer1");
  for (int p = 1; p <= 5; ++p) {
    const QList<ui::FieldSpec> specs = pageFields(m_context.db, p);
    page(p).build(specs, &schema);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("Pg%1").arg(p));
    auto* column = new QVBoxLayout(content);
    // Page 1 stacks the list, the two button rows and then the fields. buildCommands() adds to the
    // layout that already holds the list, so it has to come after it.
    if (p == 1) {
      m_list = new DocumentList(m_documents, content);
      ui::fitGrid(m_list);
      column->addWidget(m_list);
      buildCommands(content);
    }
    column->addWidget(page(p).layOut(specs, layout));
    if (p == 1) {
      m_members = new QTableWidget(0, int(MemberColumns.size()), content);
      m_members->setObjectName(n("lstCus"));
      m_members->setHorizontalHeaderLabels(MemberColumns);
      m_members->setEditTriggers(QAbstractItemView::NoEditTriggers);
      m_members->setSelectionBehavior(QAbstractItemView::SelectRows);
      m_members->setSelectionMode(QAbstractItemView::SingleSelection);
      m_members->verticalHeader()->hide();
      // The columns from address onward are filled like the others but not shown. The four widths
      // below belong to the columns left visible, so a change in how many are shown has to change
      // both.
      for (int c = 4; c < MemberColumns.size(); ++c)
        m_members->setColumnHidden(c, true);
      const int widths[] = {120, 50, 80, 80};
      for (int c = 0; c < 4; ++c)
        m_members->setColumnWidth(c, widths[c]);
      ui::fitGrid(m_members, 6);
      // The list stays hidden until showMembers() has filled it.
      m_members->hide();
    }
    column->addStretch(1);
    const ui::FormPage shown = ui::formPage(content);
    if (p == 1)
      shown.form->pickLists()->addWidget(m_members);
    // Page 1 gets its exit button from buildCommands(); the other pages get cmdexit2 to cmdexit5
    // here, and these lead to the same exitScreen().
    if (p != 1) {
      auto* exit = new ui::mycommandbuttom(QStringLiteral("cmdexit%1").arg(p), QStringLiteral("ออก"), shown.page);
      connect(exit, &QPushButton::clicked, this, &DocumentScreen::exitScreen);
      shown.bar->addWidget(exit);
      shown.bar->addStretch(1);
      page(p).control(n("txtRid"))
          ->setToolTip(QStringLiteral("(กรณีนิติบุคคลให้ระบุรหัสประจำตัวผู้เสียภาษี แต่กรณีที่เป็นส่วนราชการให้ระบุรหัสศูนย์ต้นทุน)"));
    }
    m_frame->addTab(shown.page, pageCaption(p));
  }
  page(1).setValue(n("txtPcName"), QString());
}

void DocumentScreen::buildCommands(QWidget* pageOne) {
  auto* bar = new QHBoxLayout;
  auto* designers = new QHBoxLayout;
  qobject_cast<QVBoxLayout*>(pageOne->layout())->addLayout(bar);
  qobject_cast<QVBoxLayout*>(pageOne->layout())->addLayout(designers);
  // Makes one button, sends its click through guarded() and puts it into whatever row bar points
  // to at the time of the call.
  const auto make = [&](const char* name, const char* caption, std::function<void()> action) {
    auto* b = new ui::mycommandbuttom(n(name), QString::fromUtf8(caption), pageOne);
    connect(b, &QPushButton::clicked, this, [this, action = std::move(action)] { guarded(action); });
    bar->addWidget(b);
    return b;
  };
  make("cmdadd", "เพิ่ม", [this] { addDocument(); });
  make("cmdsaveadd", "บันทึกเพิ่ม", [this] { saveNew(); });
  make("cmdsaveedit", "บันทึกแก้ไข", [this] { saveEdit(); });
  make("cmdcancel", "ยกเลิก", [this] { cancelDocument(); });
  make("cmdprin", "พิมพ์สัญญากู้เงิน", [this] { printContract(); });
  make("cmdprin1", "พิมพ์สัญญาขอกู้เงิน", [this] { printRequestContract(); });
  // The day card run cannot work on this screen: the button does nothing.
  make("Command3", "ประมวลผล Day", [] {});
  make("Mycommandbuttom1", "ค้นหา", [] {});
  make("Mycommandbuttom11", "ค้นหาชื่อ", [this] { findByFirstName(); });
  make("cmdexit", "ออก", [this] { exitScreen(); });
  const bool administrator = m_context.session.isAdministrator();
  const char* contractDesigners[] = {"Mycommandbuttom7", "Mycommandbuttom2", "Mycommandbuttom3", "Mycommandbuttom4"};
  const char* requestDesigners[] = {"Mycommandbuttom5", "Mycommandbuttom6", "Mycommandbuttom9", "Mycommandbuttom10"};
  bar->addStretch(1);
  // make holds bar by reference, so from here on new buttons land in the second row. The stretch
  // added before this line closes the first row and the one after the loop closes the second.
  bar = designers;
  for (int i = 0; i < 4; ++i) {
    const QByteArray caption = "แก้" + QByteArray::number(i + 1);
    // The rows are fetched when the button is clicked, so the designer sees the document m_printed
    // names at that moment. i is captured by value because the loop variable is gone by then;
    // caption may go too, as make copies it into a QString.
    make(contractDesigners[i], caption.constData(), [this, i] {
      ui::designLayout(m_context, ContractLayouts[i], contractDocumentRows(m_context.db, m_printed), this);
    })->setVisible(administrator);
    make(requestDesigners[i], caption.constData(), [this, i] {
      ui::designLayout(m_context, RequestContractLayouts[i], requestContractRows(m_context.db), this);
    })->setVisible(administrator);
  }
  bar->addStretch(1);
}

// page() is not const, hence the cast. Pages count from 1 to 5, and page() subtracts 1 without
// checking the range.
QWidget* DocumentScreen::box(int p, const char* name) const {
  return const_cast<DocumentScreen*>(this)->page(p).control(n(name));
}

// Searches the whole widget tree by object name and gives null when nothing matches. Callers use
// the result without a test, so a button renamed in buildCommands() must be renamed at each lookup
// as well.
QPushButton* DocumentScreen::button(const QString& name) const { return findChild<QPushButton*>(name); }

void DocumentScreen::connectHandlers() {
  auto* decision = qobject_cast<ui::OptionGroup*>(box(1, "Opt1"));
  connect(decision, &ui::OptionGroup::chosen, this, &DocumentScreen::chooseDecision);
  // Entering the approval number box overwrites it with the request number from txtRef_id. Leaving
  // it leads on to the decision date, and leaving the date leads to the edit save.
  m_hooks->onEnter(box(1, "txtyn_no"), [this] { page(1).setValue(n("txtyn_no"), page(1).value(n("txtRef_id"))); });
  m_hooks->onLeave(box(1, "txtyn_no"), [this] { box(1, "txtyn_d")->setFocus(); });
  m_hooks->onLeave(box(1, "txtyn_d"), [this] { button(n("cmdsaveedit"))->setFocus(); });

  const struct {
    const char* pick;
    const char* table;
    const char* code;
    const char* name;
  } pickers[] = {{"cboProj", "pjtypes", "txtCode", "txtPt_name"},
                 {"cboBorw", "pjobjs", "txtTypeplan", "txtPo_name"},
                 {"cboLoan", "pjloans", "txtType", "txtPl_name"}};
  // QComboBox::activated comes from a choice by the user and not from a value set by code, so
  // loading a document does not rewrite its code and name boxes. The lambda copies p, whose
  // pointers refer to string literals and stay valid after this function ends.
  for (const auto& p : pickers)
    connect(qobject_cast<QComboBox*>(box(1, p.pick)), &QComboBox::activated, this,
            [this, p] { guarded([&] { chooseCode(p.pick, p.table, p.code, p.name); }); });

  m_hooks->onEnter(box(1, "txtFarmer"), [this] { guarded([this] { showMembers(); }); });
  m_hooks->onEnter(m_members, [this] { guarded([this] { showMembers(); }); });
  connect(m_members, &QTableWidget::cellClicked, this, [this](int row) { takeMember(row); });
  ui::pickByKeys(m_members);
  for (const char* part : {"txtNo", "txtMoo", "txtTbone", "txtAphur", "txtJwat", "txtPostal"})
    m_hooks->onLeave(box(1, part), [this] { recomposeAddress(); });

  // Page 1's contract date is never stored: it shows the machine date each time the clerk enters it.
  m_hooks->onEnter(box(1, "txtRentdate"), [this] { page(1).setValue(n("txtRentdate"), QDate::currentDate()); });
  m_hooks->onLeave(box(2, "txtRentno"), [this] { page(1).setValue(n("txtRentno"), page(2).value(n("txtRentno"))); });
  m_hooks->onEnter(box(2, "txtRentdate"), [this] {
    // A date already typed is kept: only an empty box takes today's date.
    if (m_state == State::Adding && !page(2).value(n("txtRentdate")).toDate().isValid())
      page(2).setValue(n("txtRentdate"), QDate::currentDate());
  });
  m_hooks->onLeave(box(2, "txtRentdate"),
                   [this] { page(1).setValue(n("txtRentdate"), page(2).value(n("txtRentdate"))); });

  // The totals follow every change of their parts.
  QList<QWidget*> parts;
  // Three, five and fifteen boxes make 23 parts. The same counts stand in recomputeTotals(): a box
  // added there but not here would be summed, but typing in it would not refresh the total.
  for (int i = 1; i <= 3; ++i)
    parts << box(2, QStringLiteral("txtAmount%1").arg(i).toLatin1().constData());
  for (int i = 1; i <= 5; ++i)
    parts << box(2, QStringLiteral("txtPamount%1").arg(i).toLatin1().constData());
  for (int i = 1; i <= 15; ++i)
    parts << box(4, QStringLiteral("txtPayrec%1").arg(i).toLatin1().constData());
  // textChanged fires for values set by code as well as for typing. The three total boxes are not
  // among the parts, so writing a total does not start another round.
  for (QWidget* part : parts)
    connect(qobject_cast<QLineEdit*>(part), &QLineEdit::textChanged, this, [this] { recomputeTotals(); });

  connect(m_list, &DocumentList::picked, this, [this](int row) { guarded([this, row] { loadDocument(row); }); });
}

// The decision is opened after the loop because the loop has just locked it along with the rest.
// The list's cells follow the same switch as the boxes.
void DocumentScreen::setreadonly(bool readOnly) {
  for (ui::FieldSet& set : m_pages)
    set.setReadOnly(readOnly);
  // The decision takes a click in every state.
  ui::setFieldReadOnly(box(1, "Opt1"), false);
  m_list->setEditable(!readOnly);
}

// Callers fill or empty the boxes first and call this afterwards, so that clearing m_typed also
// forgets anything the filling marked as typed. Resting offers Add; Adding offers the add save and
// Cancel; Editing offers the edit save and Cancel.
void DocumentScreen::enterState(State state) {
  m_state = state;
  m_typed = false;
  const bool resting = state == State::Resting;
  setreadonly(resting);
  if (resting) {
    // The approval number takes typing only through the approval option.
    ui::setFieldReadOnly(box(1, "txtyn_no"), true);
  }
  button(n("cmdadd"))->setEnabled(resting);
  button(n("cmdsaveadd"))->setEnabled(state == State::Adding);
  button(n("cmdsaveedit"))->setEnabled(state == State::Editing);
  button(n("cmdcancel"))->setEnabled(!resting);
  // The print buttons are switched on here but not off, so whoever returns to Resting decides
  // about them: cancelDocument() disables both, while afterSave() leaves the contract print as it
  // was.
  if (!resting) {
    button(n("cmdprin"))->setEnabled(true);
    button(n("cmdprin1"))->setEnabled(true);
  }
}

void DocumentScreen::emptyBoxes(bool cancelling) {
  QStringList kept{n("txtPcName"), n("txtFarmer1")};
  // The index is the page number less one, so keptOnPage[1] belongs to page 2 and keptOnPage[4] to
  // page 5.
  QList<QStringList> keptOnPage(5);
  keptOnPage[1] << n("txtTcompany");
  keptOnPage[2] << n("txtT_province");
  // Cancelling also keeps the record number on pages 2 to 5, the contract number and date on page
  // 2 and the signatory's positions on page 5. Page 1 loses its record number either way.
  if (cancelling) {
    keptOnPage[1] << n("txtRentno") << n("txtRentdate") << n("txtRid");
    keptOnPage[2] << n("txtRid");
    keptOnPage[3] << n("txtRid");
    keptOnPage[4] << n("txtRid") << n("txtD_position1") << n("txtD_position2") << n("txtD_position3");
  }
  keptOnPage[0] << kept;
  for (int p = 1; p <= 5; ++p) {
    // clear() empties the whole page, so the values to keep are read before it and put back after
    // it.
    QHash<QString, QVariant> keep;
    for (const QString& name : keptOnPage[p - 1])
      keep.insert(name, page(p).value(name));
    page(p).clear();
    for (auto it = keep.cbegin(); it != keep.cend(); ++it)
      page(p).setValue(it.key(), it.value());
  }
}

// The number is repeated on each page, but typed() and findByFirstName() look a document up by the
// one on page 1.
void DocumentScreen::showRecordNumber(const QString& rid) {
  for (int p = 1; p <= 5; ++p)
    page(p).setValue(n("txtRid"), rid);
}

void DocumentScreen::addDocument() {
  const QDate today = QDate::currentDate();
  const QString office = m_context.session.gcode.trimmed();
  // Both numbers are drawn before anything is dropped, so a data error here leaves the boxes and
  // the pending changes as they were.
  const QString rid = nextRecordNumber(m_context.db, office, today);
  const QString refId = nextRequestNumber(m_context.db, office, today);
  m_documents.revertAll();
  m_list->refresh();
  emptyBoxes(false);
  page(1).setValue(n("txtPv_code"), office);
  page(1).setValue(n("Opt1"), n("3"));
  showRecordNumber(rid);
  page(1).setValue(n("txtMdate"), today);
  page(1).setValue(n("txtRef_id"), refId);
  m_list->setLoaded(QString());
  // Until the add save succeeds there is no stored document to print, so the number of the
  // previously loaded one must not stay behind.
  m_printed.clear();
  enterState(State::Adding);
  m_frame->setCurrentIndex(0);
}

// Fills the boxes whose values come from other tables: the member, the names of the three codes
// and the loan record. Where no member or loan record is found the boxes get an empty value, so
// nothing of the document shown before remains.
void DocumentScreen::showRelated(const data::Record& document) {
  data::Table members(m_context.db, n("loan_cus"));
  const std::optional<data::Record> member =
      members.first(n("farmer = ?"), {document.text(n("farmer"))}, n("_rowno"));
  for (const auto& b : BorrowerBoxes)
    page(1).setValue(n(b.first), member ? member->value(n(b.second)) : QVariant());
  page(1).setValue(n("txtName"), member ? member->value(n("name")) : QVariant());
  for (const auto& b : AddressBoxes)
    page(2).setValue(n(b.first), member ? member->value(n(b.second)) : QVariant());
  page(1).setValue(n("txtFarmer"), document.text(n("farmer")));
  page(1).setValue(n("txtRentno"), document.text(n("rentno")));
  page(1).setValue(n("txtRentdate"), document.date(n("rentdate")));
  page(1).setValue(n("txtPt_name"), codes::nameOf(m_context.db, n("pjtypes"), document.text(n("code"))));
  page(1).setValue(n("txtPo_name"), codes::nameOf(m_context.db, n("pjobjs"), document.text(n("typeplan"))));
  page(1).setValue(n("txtPl_name"), codes::nameOf(m_context.db, n("pjloans"), document.text(n("type"))));
  // A document without mindex skips the query, as an empty key could otherwise match a loan record
  // whose own mindex is empty.
  const QString key = document.text(n("mindex")).trimmed();
  const std::optional<data::Record> contract =
      key.isEmpty() ? std::nullopt : data::Table(m_context.db, n("loan_rec")).first(n("mindex = ?"), {key}, n("_rowno"));
  const QList<QPair<const char*, const char*>> contractBoxes{
      {"txtLoandate", "loandate"},   {"txtPrinciple", "principle"}, {"txtRate", "rate"},
      {"txtBcapital", "bcapital"},   {"txtBinterest", "binterest"}, {"txtBcharge", "bcharge"},
      {"edtRemarks", "remarks"}};
  for (const auto& b : contractBoxes)
    page(1).setValue(n(b.first), contract ? contract->value(n(b.second)) : QVariant());
}

void DocumentScreen::loadDocument(int row) {
  if (row < 0 || row >= m_documents.size())
    return;
  // Whatever was typed for another document, or a new one, goes.
  const QString rid = m_documents.row(row).text(n("rid"));
  m_documents.revertAll();
  m_list->refresh();
  // The row number dates from before the revert, so the document is found again by its record
  // number. If it is no longer there, the load ends with the boxes untouched.
  const int at = documentRow(m_documents, rid);
  if (at < 0)
    return;
  const data::Record document = m_documents.row(at);
  // shown carries the lender defaults and fills the pages, while document holds the row's own
  // values and supplies the keys for the lookups below.
  const data::Record shown = shownDocument(document, m_defaults);
  for (ui::FieldSet& set : m_pages)
    set.fromRecord(shown);
  page(2).setValue(n("txtFarmer"), document.text(n("farmer")));
  showRecordNumber(document.text(n("rid")));
  // Has to follow fromRecord(), since it overwrites page 1 boxes such as the borrower's name and
  // address with the member's current data.
  showRelated(document);
  m_printed = document.text(n("rid")).trimmed();
  m_list->setLoaded(m_printed);
  enterState(State::Editing);
}

// Starts from the buffer's row, so columns without a box keep their stored values; with no such
// row it starts from a blank record. Pages are written in order, so if two of them write the same
// field the later one stands. farmer is set last, as the digits of the page 2 box.
data::Record DocumentScreen::typed() const {
  auto* self = const_cast<DocumentScreen*>(this);
  const int at = documentRow(self->m_documents, self->page(1).text(n("txtRid")));
  data::Record r = at >= 0 ? self->m_documents.row(at) : data::Record(self->m_documents.schema());
  for (ui::FieldSet& set : self->m_pages)
    set.toRecord(r);
  r.setValue(n("farmer"), digitsOf(self->page(2).text(n("txtFarmer"))));
  return r;
}

// The question's details are not used: the clerk sees one fixed message, and any answer but Yes
// gives false. The function returned holds this, so it must not be kept longer than the screen.
data::ConflictResolver DocumentScreen::resolver() {
  return [this](const data::ConflictQuestion&) {
    return m_context.prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, common::Icon::Exclamation,
                                   common::Buttons::YesNo}) == common::Answer::Yes;
  };
}

void DocumentScreen::saveNew() {
  if (m_state != State::Adding)
    return;
  // typed() reads the totals from their boxes, so they have to be brought up to date before it
  // runs.
  recomputeTotals();
  const data::Record boxes = typed();
  // The namespace is needed because the member addDocument() would otherwise hide the free
  // function. A filled result means a refusal, with its message and the box at fault; the state
  // stays Adding, so the clerk can correct and save again.
  if (const SaveResult refused = documents::addDocument(m_context.db, m_documents, boxes, resolver())) {
    m_context.prompter.stop(refused->message, refused->title);
    if (refused->control == n("txtyn_d"))
      ui::putCursorBack(box(1, "txtyn_d"));
    m_list->refresh();
    return;
  }
  // Remembered before afterSave() empties the boxes, so that the contract just added can be
  // printed from Resting.
  m_printed = boxes.text(n("rid")).trimmed();
  ui::tellSaved(this, m_printed);
  afterSave();
}

void DocumentScreen::saveEdit() {
  if (m_state == State::Adding)
    return;
  recomputeTotals();
  const data::Record boxes = typed();
  // A refusal leaves the screen in its state with the boxes as typed. After a success m_printed
  // needs no change, since loadDocument() has already set it to this document.
  if (const SaveResult refused = documents::saveDocument(m_context.db, m_documents, boxes, resolver())) {
    m_context.prompter.stop(refused->message, refused->title);
    if (refused->control == n("txtyn_d"))
      ui::putCursorBack(box(1, "txtyn_d"));
    return;
  }
  ui::tellSaved(this, boxes.text(n("rid")));
  afterSave();
}

// Empties the form for the next document but leaves the decision, name and address of the one just
// saved on page 1, and the record numbers on pages 2 to 5.
void DocumentScreen::afterSave() {
  QHash<QString, QVariant> kept;
  for (const char* name : {"Opt1", "txtyn_no", "txtyn_d", "txtName", "txtNo", "txtMoo", "txtTbone", "txtAphur",
                           "txtJwat", "txtPostal"})
    kept.insert(n(name), page(1).value(n(name)));
  QStringList rids;
  for (int p = 2; p <= 5; ++p)
    rids << page(p).text(n("txtRid"));
  emptyBoxes(false);
  for (auto it = kept.cbegin(); it != kept.cend(); ++it)
    page(1).setValue(it.key(), it.value());
  // rids was filled from page 2 on, so page 2 takes rids[0] and page 5 takes rids[3].
  for (int p = 2; p <= 5; ++p)
    page(p).setValue(n("txtRid"), rids[p - 2]);
  page(1).setValue(n("txtRid"), QString());
  const bool printable = button(n("cmdprin"))->isEnabled();
  enterState(State::Resting);
  button(n("cmdprin"))->setEnabled(printable);
  button(n("cmdprin1"))->setEnabled(false);
  m_list->setLoaded(QString());
  reloadList(n("rid"));
}

// Drops the pending changes of the list's cells together with what was typed in the boxes.
// Clearing m_printed leaves the contract print without a document until one is loaded or added.
void DocumentScreen::cancelDocument() {
  m_documents.revertAll();
  m_list->refresh();
  emptyBoxes(true);
  page(1).setValue(n("Opt1"), QString());
  page(1).setValue(n("txtPv_code"), QString());
  m_list->setLoaded(QString());
  m_printed.clear();
  enterState(State::Resting);
  button(n("cmdprin"))->setEnabled(false);
  button(n("cmdprin1"))->setEnabled(false);
}

// close() runs closeEvent() before it returns. m_leaving tells that handler the question has been
// answered; m_typed may still be set, so without the flag the clerk would be asked twice.
void DocumentScreen::exitScreen() {
  if (hasUnsavedWork() && !ui::confirmDropping(m_context.prompter, msg::ExitEdit))
    return;
  m_leaving = true;
  m_documents.revertAll();
  close();
  m_leaving = false;
}

// Covers closing by other ways than the exit buttons. Ignoring the event keeps the screen open
// with its changes, and the buffer is reverted only once the close is certain.
void DocumentScreen::closeEvent(QCloseEvent* event) {
  if (!m_leaving && hasUnsavedWork() && !ui::confirmDropping(m_context.prompter, msg::ExitEdit)) {
    event->ignore();
    return;
  }
  m_documents.revertAll();
  event->accept();
}

// Codes 1 and 2 lock and empty the approval number. Code 1 also empties the date and moves to the
// edit save, while 2 moves to the date. Any other code, such as the 3 a new document starts with,
// copies the request number into the approval number and moves to the date.
void DocumentScreen::chooseDecision(const QString& code) {
  if (code == n("1") || code == n("2")) {
    ui::setFieldReadOnly(box(1, "txtyn_no"), true);
    page(1).setValue(n("txtyn_no"), QString());
    if (code == n("1")) {
      page(1).setValue(n("txtyn_d"), QDate());
      button(n("cmdsaveedit"))->setFocus();
    } else {
      box(1, "txtyn_d")->setFocus();
    }
    return;
  }
  page(1).setValue(n("txtyn_no"), page(1).text(n("txtRef_id")));
  box(1, "txtyn_d")->setFocus();
}

// An empty choice leaves the earlier code and name standing. Otherwise both are replaced together,
// so the name shown belongs to the code.
void DocumentScreen::chooseCode(const char* picker, const char* table, const char* codeBox, const char* nameBox) {
  const QString code = page(1).text(n(picker));
  if (code.isEmpty())
    return;
  page(1).setValue(n(codeBox), code);
  page(1).setValue(n(nameBox), codes::nameOf(m_context.db, n(table), code));
}

void DocumentScreen::showMembers() {
  const QList<data::Record> rows =
      data::Table(m_context.db, n("loan_cus")).select({}, {}, codes::codePointOrder(m_context.db, n("farmer")));
  // Read before the rows are removed, because setRowCount(0) loses the current row. It is the
  // position that is restored, not the member: if members were added or deleted meanwhile, the
  // same row may hold another one.
  const int current = m_members->currentRow();
  m_members->setRowCount(0);
  m_members->setRowCount(int(rows.size()));
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < MemberColumns.size(); ++c)
      m_members->setItem(r, c, new QTableWidgetItem(rows[r].text(MemberColumns[c])));
  if (current >= 0 && current < m_members->rowCount())
    m_members->setCurrentCell(current, 0);
  m_members->show();
}

void DocumentScreen::takeMember(int row) {
  // The list can be clicked while the screen rests, but then the boxes are locked and must not be
  // filled.
  if (row < 0 || row >= m_members->rowCount() || m_state == State::Resting)
    return;
  const auto cell = [this, row](const QString& field) {
    const QTableWidgetItem* item = m_members->item(row, int(MemberColumns.indexOf(field)));
    return item ? item->text() : QString();
  };
  // The list's cell supplies just the key; the values come fresh from the table. A member deleted
  // since the list was filled is not found, and the boxes stay as they are.
  const std::optional<data::Record> member =
      data::Table(m_context.db, n("loan_cus")).first(n("farmer = ?"), {cell(n("farmer"))}, n("_rowno"));
  if (!member)
    return;
  page(1).setValue(n("txtFarmer"), member->text(n("farmer")));
  for (const auto& b : BorrowerBoxes)
    page(1).setValue(n(b.first), member->value(n(b.second)));
  page(1).setValue(n("txtName"), memberName(*member));
  page(2).setValue(n("txtFarmer"), member->text(n("farmer")));
  page(2).setValue(n("txtName"), memberName(*member));
  for (const auto& b : AddressBoxes)
    page(2).setValue(n(b.first), member->value(n(b.second)));
  box(1, "txtFarmer")->setFocus();
}

// Rebuilds the address line from its parts, replacing what stood in it. The parts 12, 3, A, B, C
// and 10000 give "12 ม.3 ต.A อ.B จ.C 10000". The labels stay even where a part is empty.
void DocumentScreen::recomposeAddress() {
  const auto t = [this](const char* name) { return page(1).text(n(name)); };
  page(1).setValue(n("txtAddress"), t("txtNo") + QStringLiteral(" ม.") + t("txtMoo") + QStringLiteral(" ต.") +
                                        t("txtTbone") + QStringLiteral(" อ.") + t("txtAphur") +
                                        QStringLiteral(" จ.") + t("txtJwat") + QLatin1Char(' ') + t("txtPostal"));
}

void DocumentScreen::recomputeTotals() {
  // Summed from the boxes themselves: a total too wide for its field is
  // refused by the save, naming the field, not here.
  const auto sum = [this](int p, const char* stem, int count) {
    common::Decimal total;
    // Box names are the stem plus a number from 1, so txtAmount with a count of 3 reads txtAmount1
    // to txtAmount3; 100, 50 and 25.50 make 175.50. A value that is not a Decimal adds a
    // default-constructed one, the same value the sum starts from.
    for (int i = 1; i <= count; ++i)
      total += page(p).value(QString::fromLatin1(stem) + QString::number(i)).value<common::Decimal>();
    return QVariant::fromValue(total);
  };
  page(2).setValue(n("txtTamount"), sum(2, "txtAmount", 3));
  page(2).setValue(n("txtTpamount"), sum(2, "txtPamount", 5));
  page(4).setValue(n("txtTpayrec"), sum(4, "txtPayrec", 15));
}

void DocumentScreen::findByFirstName() {
  const QString first = page(1).text(n("txtFirstname"));
  // Matches the start of the first name: "An" finds "Anna". The text is bound twice, once for its
  // length and once for the comparison. An empty box is treated as not found without a query,
  // since a prefix of length 0 would match every name that is not null.
  const std::optional<data::Record> member =
      first.isEmpty() ? std::nullopt
                      : data::Table(m_context.db, n("loan_cus"))
                            .first(n("substr(firstname, 1, length(?)) = ?"), {first, first},
                                   codes::codePointOrder(m_context.db, n("firstname")));
  if (!member) {
    m_context.prompter.stop(QStringLiteral("ค้นหาชื่อไม่พบ"), QStringLiteral("ใส่ชื่อใหม่"));
    ui::putCursorBack(box(1, "txtFirstname"));
    return;
  }
  m_list->setFocus();
  const int at = documentRow(m_documents, page(1).text(n("txtRid")));
  if (at >= 0)
    loadDocument(at);
}

void DocumentScreen::printContract() {
  // Prints the stored document named by m_printed, not what stands in the boxes, so changes typed
  // but not yet saved are not taken from the screen.
  const data::ResultTable rows = contractDocumentRows(m_context.db, m_printed);
  if (rows.rows.isEmpty()) {
    m_context.prompter.stop(QStringLiteral("ยังไม่ได้เลือกสัญญาที่บันทึกไว้ กรุณาเลือกสัญญาจากรายการก่อนพิมพ์"));
    return;
  }
  // Each of the four jobs is named after its layout and the contract, so
  // that printing them to files never proposes one name twice.
  const QString contract = rows.rows.first().value(rows.column(n("rentno"))).toString().trimmed();
  // A contract without a number gives its record number to the job names instead.
  ui::printLayouts(m_context, ContractLayouts, rows, {}, contract.isEmpty() ? m_printed : contract);
}

void DocumentScreen::printRequestContract() {
  ui::printLayouts(m_context, RequestContractLayouts, requestContractRows(m_context.db), signatoryValues(m_defaults));
}

// Loads without a filter, in the given order: projcode on opening and rid after a save. Rows can
// change places, so a row number taken before the call no longer identifies a document.
void DocumentScreen::reloadList(const QString& orderBy) {
  m_documents.load({}, {}, codes::codePointOrder(m_context.db, orderBy));
  m_list->refresh();
}

// Only these two kinds of error are caught; others pass through to the caller. Nothing is rolled
// back here, so whatever the action changed on the screen before the error stays.
void DocumentScreen::guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  }
}

} // namespace documents
