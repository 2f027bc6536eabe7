/*
 * Carries a member through the screen: found or picked in the list, loaded, edited, added, saved,
 * cancelled or deleted. Each button of the record cycle is led to a method here, which calls the
 * RecordScreen step and then brings the list, the pickers and the access to the boxes back in
 * line. Loads end in finishLoad and adds in finishAdd; both call applyAccess, which works from
 * state() and opens. A derived screen calls build with its pages before it uses a control, and
 * adds its own steps in hooks such as entered, left, chosen and afterLoad. Helpers such as raw,
 * amount and set accept a control the screen does not have, so screens with fewer fields share
 * this code.
 */
#include "members/screens/member_screen.h"

#include "ui/fields/typed_chooser.h"
#include "ui/fields/focus_hooks.h"

#include "common/paths.h"
#include "data/table.h"
#include "members/member_maintenance.h"
#include "members/member_prints.h"
#include "members/member_registry.h"
#include "members/member_text.h"
#include "platform/file_error.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/form_area.h"
#include "ui/grid/grid_size.h"
#include "ui/report/print_layouts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace members {

using common::Decimal;
using ui::RecordState;
namespace msg = common::messages;

namespace {

// The boxes that search the list while the clerk types. They are also the ones opens can leave
// open in the read-only state.
const QStringList SearchFields{QStringLiteral("txtFarmer"), QStringLiteral("txtFirstname"),
                               QStringLiteral("txtLastname")};

// Ties a search box to its find button, the loan_cus field searched, and the message and title
// shown when nothing matches.
struct FindSpec {
  const char* control;
  const char* button;
  const char* field;
  // The message and the title are Thai and must be read with fromUtf8; the names above are plain
  // ASCII.
  const char* notFound;
  const char* title;
};

const FindSpec Finds[] = {
    {"txtRid", "cmdFind", "rid", "ค้นหารหัสบันทึกไม่พบ", "ใส่รหัสใหม่"},
    {"txtFarmer", "cmdFindFarmer", "farmer", "ค้นหาบัตรประชาชนไม่พบ", "ใส่รหัสใหม่"},
    {"txtFirstname", "cmdFindFirstname", "firstname", "ค้นหาชื่อไม่พบ", "ใส่ชื่อใหม่"},
    {"txtLastname", "cmdFindLastname", "lastname", "ค้นหานามสกุลไม่พบ", "ใส่นามสกุลใหม่"},
};

QString numbered(const char* base, int i) { return QString::fromLatin1(base) + QString::number(i); }

} // namespace

// The base class is built before m_options, so the lambda reads options before they are moved
// away. It works on a copy of the cycle and adds the settings the member screens share.
MemberScreen::MemberScreen(ui::ScreenContext& context, MemberScreenOptions options, QWidget* parent)
    : RecordScreen(context, data::tableSchema(QStringLiteral("loan_cus")),
                   [&options] {
                     ui::CycleOptions cycle = options.cycle;
                     cycle.hasEditButton = false;
                     cycle.addAgainAfterSave = options.addAgainAfterSave;
                     // Nothing is shown until a member is chosen.
                     cycle.opensEmpty = true;
                     return cycle;
                   }(),
                   parent),
      m_options(std::move(options)) {
  setObjectName(m_options.name);
  setWindowTitle(m_options.caption);
  button(QStringLiteral("cmdNewSave"))->setText(QStringLiteral("บันทึกการเพิ่ม"));
  button(QStringLiteral("cmdSave"))->setText(QStringLiteral("บันทึกการแก้ไข"));
  button(QStringLiteral("cmdDelete"))->setText(QStringLiteral("ลบข้อมูล"));
  // The cycle's buttons run through this screen, which adds the member
  // screens' own steps around each of them.
  const std::pair<const char*, void (MemberScreen::*)()> wiring[] = {
      {"cmdAddnew", &MemberScreen::addMember},   {"cmdNewSave", &MemberScreen::saveNewMember},
      {"cmdSave", &MemberScreen::saveEditMember}, {"cmdCancel", &MemberScreen::cancelMember},
      {"cmdDelete", &MemberScreen::deleteMember}, {"cmdExit", &MemberScreen::exitMember},
  };
  for (const auto& [name, slot] : wiring) {
    QPushButton* b = button(QString::fromLatin1(name));
    // Drops the connections RecordScreen made from this button to the screen. Left in place, they
    // would run the plain step as well on each click.
    b->disconnect(this);
    // The slot is captured under its own name again because a structured binding cannot portably
    // be captured directly.
    connect(b, &QPushButton::clicked, this, [this, slot = slot] { guarded([this, slot] { (this->*slot)(); }); });
  }
}

// Declares the controls of all pages first, since the number, the layout and the wiring look them
// up by name. Pages, find buttons and totals follow, and only then are the rows loaded and the
// access set.
void MemberScreen::build(const QList<MemberPage>& pages) {
  QList<ui::FieldSpec> all;
  for (const MemberPage& p : pages)
    all << p.fields;
  declareControls(all);
  // The number's prefix is the office code, the year digits and a slash: office ABCD with year
  // digits 67 gives ABCD67/. The serial behind it has five digits.
  declareNumber({QStringLiteral("txtRid"), QStringLiteral("rid"), QStringLiteral("txtMdate"),
                 [this] { return context().session.gcode + memberYearDigits(today(), m_options.numbering) + QStringLiteral("/"); },
                 5, QStringLiteral("รหัสนี้มีแล้ว"), msg::NumberTakenTitle});
  // Clerks adding members at once never lose an add to a number drawn twice.
  drawNumberAtSave();

  auto* outer = qobject_cast<QVBoxLayout*>(layout());
  // The cycle's own scrolling area stays empty: each page scrolls by itself.
  if (QWidget* unused = findChild<ui::FormArea*>(QStringLiteral("formArea")))
    unused->hide();
  // A single page goes straight into the screen's layout; tabs appear from two pages on.
  if (pages.size() > 1) {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgfMember"));
    outer->insertWidget(0, m_pages, 1);
  }
  for (int p = 0; p < pages.size(); ++p) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page") + QString::number(p + 1));
    auto* column = new QVBoxLayout(page);
    // The list belongs to the first page and exists only when the options name columns, so m_list
    // can be null everywhere below.
    if (p == 0 && !m_options.listColumns.isEmpty()) {
      m_list = new MemberList(table(), m_options.listColumns, m_options.clickableColumns, m_options.blankWhenZero, page);
      m_list->setObjectName(QStringLiteral("grdMember"));
      ui::fitGrid(m_list);
      column->addWidget(m_list, 1);
      connect(m_list, &MemberList::picked, this, &MemberScreen::pickMember);
    }
    ui::FieldLayout arrangement;
    arrangement.hidden = pages[p].hidden;
    column->addWidget(fields().layOut(pages[p].fields, arrangement));
    for (const ui::FieldSpec& declared : pages[p].fields) {
      QWidget* control = fields().control(declared.control);
      // Both lines are needed: the filter brings the events here, and m_watched tells eventFilter
      // which object names to handle.
      control->installEventFilter(this);
      m_watched.insert(declared.control);
      if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const QString name = declared.control;
        // Qt emits activated only for a choice made by the user, so resetPickers and
        // choosePickerRow can move a chooser without running chosen.
        connect(combo, &QComboBox::activated, this, [this, name](int index) {
          m_touched.insert(name);
          guarded([&] { chosen(name, index); });
        });
      }
    }
    if (p == 0) {
      for (int r = 0; r < 2; ++r) {
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        m_commandRows << row;
      }
    }
    // Without a list nothing on the page takes the spare height, so a stretch keeps the fields at
    // the top.
    if (!m_list || p > 0)
      column->addStretch();
    auto* scroll = new ui::FormArea;
    scroll->setWidget(page);
    if (m_pages)
      m_pages->addTab(scroll, pages[p].caption);
    else
      outer->insertWidget(0, scroll, 1);
  }
  for (const FindSpec& f : Finds) {
    // A screen without the box gets no button for it.
    if (!has(QString::fromLatin1(f.control)))
      continue;
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(f.button));
    b->setIcon(QIcon::fromTheme(QStringLiteral("edit-find")));
    // An icon theme may lack the search icon; the text keeps the button recognisable.
    if (b->icon().isNull())
      b->setText(QStringLiteral("ค้นหา"));
    b->setToolTip(QStringLiteral("ค้นหา"));
    const QString control = QString::fromLatin1(f.control);
    connect(b, &QPushButton::clicked, this, [this, control] { guarded([&] { find(control); }); });
    fields().addBeside(control, b);
    m_finds.insert(control, b);
  }
  if (has(QStringLiteral("txtRid")))
    connect(qobject_cast<QLineEdit*>(fields().control(QStringLiteral("txtRid"))), &QLineEdit::textChanged, this,
            [this](const QString& rid) {
              // Keeps the read-only copies on pages 2 to 5 equal to the number, skipping pages
              // this screen lacks.
              for (int p = 2; p <= 5; ++p)
                if (has(numbered("txtRid", p)))
                  set(numbered("txtRid", p), rid);
              // The tint depends on the text in txtRid, so the list is repainted as that changes.
              if (m_list)
                m_list->viewport()->update();
            });
  if (m_list)
    m_list->setTint([this](int row) {
      const QString rid = trimmedText(QStringLiteral("txtRid"));
      // The test for an empty number is needed because every text starts with the empty one, which
      // would tint the whole list.
      return m_loaded && !rid.isEmpty() && table().value(row, QStringLiteral("rid")).toString().startsWith(rid);
    });
  // The title list belongs to the title box beside it: Tab goes on from the
  // box to the first name, so that a name typed next is never taken as a
  // search in the list (which would also pick a title from it).
  if (has(QStringLiteral("cboSex")))
    ui::reachOnlyByClick(fields().control(QStringLiteral("cboSex")));
  wireTotals();

  loadRows();
  if (m_list)
    m_list->refresh();
  set(QStringLiteral("txtPv_code"), context().session.gcode);
  resetPickers();
  applyAccess();
  // In an empty list bufferRowAt gives -1, which clears the current row.
  if (m_list)
    m_list->setCurrentBufferRow(m_list->bufferRowAt(0));
}

// Call after build to get the button into the second command row of the first page. Before that
// the rows do not exist and the button lands in the screen's own layout.
QPushButton* MemberScreen::addCommand(const QString& name, const QString& caption, const std::function<void()>& action) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(name);
  connect(b, &QPushButton::clicked, this, [this, action] { guarded(action); });
  if (m_commandRows.size() > 1)
    m_commandRows[1]->addWidget(b);
  else
    layout()->addWidget(b);
  return b;
}


// Gives the value untrimmed, and an empty text for a control the screen does not have. The
// const_cast is there because fields() is not const; nothing is changed through it.
QString MemberScreen::raw(const QString& control) const {
  auto& f = const_cast<MemberScreen*>(this)->fields();
  if (!f.control(control))
    return {};
  return f.value(control).toString();
}

QString MemberScreen::trimmedText(const QString& control) const { return raw(control).trimmed(); }

Decimal MemberScreen::amount(const QString& control) const {
  auto& f = const_cast<MemberScreen*>(this)->fields();
  if (!f.control(control))
    return {};
  return data::asDecimal(f.value(control));
}

void MemberScreen::set(const QString& control, const QVariant& value) {
  if (has(control))
    fields().setValue(control, value);
}

void MemberScreen::focusOn(const QString& control) {
  if (QWidget* w = fields().control(control))
    w->setFocus(Qt::OtherFocusReason);
}

// Moves on to the next box unless the clerk left the current one with a mouse click, where the
// cursor should stay in the box clicked. m_leftByClick is set only while left runs, so this is of
// use only from there.
void MemberScreen::goOnTo(const QString& control) {
  if (!m_leftByClick)
    focusOn(control);
}

// A leading space counts as missing too, so a name typed as a space and some letters is refused as
// if the box were empty.
bool MemberScreen::missing(const QString& control) const {
  const QString text = raw(control);
  return text.isEmpty() || text.startsWith(QLatin1Char(' '));
}

QString MemberScreen::farmerDigits() const { return raw(QStringLiteral("txtFarmer")); }


void MemberScreen::composeName() {
  set(QStringLiteral("txtName"),
      fullName(raw(QStringLiteral("txtSex")), raw(QStringLiteral("txtFirstname")), raw(QStringLiteral("txtLastname"))));
}

// Joins the untrimmed address boxes into txtAddress. Of the boxes read here, the postal code is
// the one passed on only when withPostal is set.
void MemberScreen::composeAddress(bool withPostal) {
  const QString no = raw(QStringLiteral("txtNo")), moo = raw(QStringLiteral("txtMoo")),
                tbone = raw(QStringLiteral("txtTbone")), aphur = raw(QStringLiteral("txtAphur")),
                jwat = raw(QStringLiteral("txtJwat"));
  set(QStringLiteral("txtAddress"), withPostal ? idCardAddress(no, moo, tbone, aphur, jwat, raw(QStringLiteral("txtPostal")))
                                               : addressWithoutPostal(no, moo, tbone, aphur, jwat));
}

void MemberScreen::composeContact() {
  set(QStringLiteral("txtCaddr"),
      contactLine1(raw(QStringLiteral("txtNo")), raw(QStringLiteral("txtMoo")), raw(QStringLiteral("txtTbone"))));
  set(QStringLiteral("txtCaddr1"), contactLine2(raw(QStringLiteral("txtAphur")), raw(QStringLiteral("txtJwat")),
                                                raw(QStringLiteral("txtPostal"))));
}

// Joins the six boxes named part1 to part6 into the target box, limited to the width of the stored
// field.
void MemberScreen::composeJoined(const QString& part, const QString& target) {
  QStringList parts;
  for (int i = 1; i <= 6; ++i)
    parts << raw(part + QString::number(i));
  // Derives the field name from the control name: txtBank loses its first three letters and
  // becomes bank. A target without such a field falls back to a width of 30.
  const data::Field* f = table().schema().field(target.mid(3).toLower());
  set(target, joinedParts(parts, f ? f->width : 30));
}

// Works the totals out afresh from the boxes: debts of 1000 and 2500 with the other four empty
// give 3500. Rebuilding the sum each time means no earlier value has to be subtracted when a box
// changes.
void MemberScreen::refreshTotals() {
  for (const char* total : {"Debt", "Unpaid", "Income"}) {
    const QString target = QStringLiteral("txt") + QString::fromLatin1(total);
    // Needs the total box and a second part. The reduced page has txtIncome1 but no txtIncome, so
    // its income is left as typed.
    if (!has(target) || !has(target + QStringLiteral("2")))
      continue;
    Decimal sum;
    for (int i = 1; i <= 6; ++i)
      sum += amount(target + QString::number(i));
    set(target, QVariant::fromValue(sum));
  }
  // Area and plot count come from the same three plots, so they are set together. Both are passed
  // over on a screen without the plot pages.
  if (has(QStringLiteral("txtRai1")) && has(QStringLiteral("txtArea"))) {
    QList<PlotSize> plots;
    for (int i = 1; i <= 3; ++i)
      plots << PlotSize{amount(numbered("txtRai", i)), amount(numbered("txtNgan", i)), amount(numbered("txtWa", i))};
    set(QStringLiteral("txtArea"), QVariant::fromValue(totalArea(plots)));
    set(QStringLiteral("txtNum"), QVariant::fromValue(Decimal(plotCount(plots))));
  }
}

// Collects the boxes that feed a total, under the same conditions refreshTotals tests, and
// recalculates on each change of text. The total boxes are not among them, so setting a total does
// not start another round.
void MemberScreen::wireTotals() {
  QStringList parts;
  for (const char* total : {"txtDebt", "txtUnpaid", "txtIncome"})
    if (has(QString::fromLatin1(total)) && has(QString::fromLatin1(total) + QStringLiteral("2")))
      for (int i = 1; i <= 6; ++i)
        parts << QString::fromLatin1(total) + QString::number(i);
  if (has(QStringLiteral("txtArea")))
    for (int i = 1; i <= 3; ++i)
      for (const char* size : {"txtRai", "txtNgan", "txtWa"})
        if (has(numbered(size, i)))
          parts << numbered(size, i);
  for (const QString& p : parts)
    if (auto* e = qobject_cast<QLineEdit*>(fields().control(p)))
      connect(e, &QLineEdit::textChanged, this, [this] { refreshTotals(); });
}


// Fills a chooser from records and keeps those records, so that pickedRow can give back the whole
// row and not just the text shown.
void MemberScreen::fillPicker(const QString& control, const QList<data::Record>& rows, const QStringList& shown) {
  auto* combo = qobject_cast<QComboBox*>(fields().control(control));
  if (!combo)
    return;
  combo->clear();
  // The blank first entry stands for no choice; resetPickers and pickedRow count on it being at
  // index 0.
  combo->addItem(QString(), QString());
  for (int i = 0; i < rows.size(); ++i) {
    QStringList texts;
    for (const QString& f : shown)
      texts << rows[i].text(f);
    // Each entry carries its record's index as data. The blank entry shifts the list by one, so
    // the third entry carries 1 and leads to rows[1].
    combo->addItem(texts.join(QLatin1Char(' ')), QString::number(i));
  }
  m_pickRows.insert(control, rows);
}

// Leaves the read until the clerk enters the chooser, so opening the screen does not load long
// address lists. Database errors then come up inside guarded.
void MemberScreen::fillPickerOnEntering(const QString& control, std::function<QList<data::Record>()> read,
                                        const QStringList& shown) {
  auto* combo = qobject_cast<QComboBox*>(fields().control(control));
  if (!combo)
    return;
  ui::fillOnEntering(combo, [this, control, read = std::move(read), shown] {
    guarded([&] { fillPicker(control, read(), shown); });
  });
}

// Gives nothing for the blank entry, for a chooser never filled, or for an index outside the
// records kept.
std::optional<data::Record> MemberScreen::pickedRow(const QString& control) const {
  auto* combo = qobject_cast<QComboBox*>(const_cast<MemberScreen*>(this)->fields().control(control));
  if (!combo || combo->currentIndex() <= 0)
    return std::nullopt;
  bool ok = false;
  const int i = combo->currentData().toString().toInt(&ok);
  const QList<data::Record> rows = m_pickRows.value(control);
  if (!ok || i < 0 || i >= rows.size())
    return std::nullopt;
  return rows[i];
}

// Selects the first record whose field equals the value exactly. If none does, the blank entry is
// selected, so a choice from the member before cannot stay behind.
void MemberScreen::choosePickerRow(const QString& control, const QString& field, const QString& value) {
  auto* combo = qobject_cast<QComboBox*>(fields().control(control));
  if (!combo)
    return;
  const QList<data::Record> rows = m_pickRows.value(control);
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].text(field) == value) {
      combo->setCurrentIndex(combo->findData(QString::number(i)));
      return;
    }
  combo->setCurrentIndex(0);
}

// Resets only choosers without a stored field. One bound to a field shows the member's own value
// and has to keep it.
void MemberScreen::resetPickers() {
  for (const ui::FieldSpec& s : fields().specs())
    if (auto* combo = qobject_cast<QComboBox*>(fields().control(s.control)); combo && s.field.isEmpty())
      combo->setCurrentIndex(0);
}


// Outside the read-only state every box opens, apart from those applyAccess locks because their
// spec is always read-only. In the read-only state the search boxes open once a load has set
// m_searchOpen.
bool MemberScreen::opens(const QString& control, RecordState state) const {
  if (state == RecordState::ReadOnly)
    return m_searchOpen && SearchFields.contains(control);
  return true;
}

// Sets every box, the find buttons, the list and the exit from the current state. Call it after
// state(), m_searchOpen or anything an override of opens reads has changed, or the screen keeps
// the old locks.
void MemberScreen::applyAccess() {
  for (const ui::FieldSpec& s : fields().specs())
    ui::setFieldReadOnly(fields().control(s.control), s.alwaysReadOnly || !opens(s.control, state()));
  const bool adding = state() == RecordState::Adding;
  showFinds(!adding);
  // While adding, the list is disabled so that a click cannot replace the member being typed.
  if (m_list)
    m_list->setEnabled(!adding);
  // Exit stays in sight while adding; whether it works is the screen's rule.
  button(QStringLiteral("cmdExit"))->setVisible(true);
  allowExit(!adding || m_options.exitWhileAdding);
  // Comes last, so that a derived screen can adjust what was set above.
  accessApplied();
}

void MemberScreen::showFinds(bool shown) {
  for (QPushButton* b : std::as_const(m_finds))
    b->setVisible(shown);
}

QString MemberScreen::nextProposal() {
  return nextMemberNumber(context().db, context().session.gcode, today(), m_options.numbering);
}

// Adds the office code and registration year to the number the base proposes. In the add state it
// runs from finishAdd and again when the clerk enters txtRid.
void MemberScreen::proposeNumber() {
  RecordScreen::proposeNumber();
  set(QStringLiteral("txtPv_code"), context().session.gcode);
  set(QStringLiteral("txtRef_year"), registrationYear(today()));
}


void MemberScreen::showRow(int row) {
  // The base puts the stored fields into the boxes first; the ID copy and the choosers are then
  // brought in line with that row.
  RecordScreen::showRow(row);
  set(QStringLiteral("txtFarmer1"), table().value(row, QStringLiteral("farmer")));
  resetPickers();
}

// Does nothing while adding, so a pick cannot throw away an unsaved member, and nothing for a row
// outside the table.
void MemberScreen::pickMember(int row) {
  if (state() == RecordState::Adding || row < 0 || row >= table().size())
    return;
  pickRow(row);
  finishLoad();
}

// The common end of a load, after pickRow has set nrec(). The flags come first because opens and
// the list's tint read them, and afterLoad runs before applyAccess so that access can depend on
// what it found out.
void MemberScreen::finishLoad() {
  m_loaded = nrec() >= 0;
  m_searchOpen = true;
  if (m_list) {
    m_list->setCurrentBufferRow(nrec());
    m_list->viewport()->update();
  }
  afterLoad();
  applyAccess();
  focusOn(QStringLiteral("txtRid"));
  update();
}

void MemberScreen::addMember() {
  if (state() == RecordState::Adding)
    return;
  addRecord();
  finishAdd();
}

// Readies an empty member, both for the add button and after a save that goes straight on to the
// next one. Clearing m_loaded removes the tint and keeps deleteMember from acting. The number is
// proposed here, before afterAdd, so a derived screen finds it in place.
void MemberScreen::finishAdd() {
  m_loaded = false;
  resetPickers();
  proposeNumber();
  afterAdd();
  applyAccess();
  if (m_list)
    m_list->refresh();
  focusOn(QStringLiteral("txtRid"));
}

void MemberScreen::saveNewMember() {
  if (state() != RecordState::Adding)
    return;
  // Cleared first, so that the result of an earlier save is not taken for this one.
  m_saved = false;
  saveNew();
  if (!m_saved) {
    applyAccess();
    return;
  }
  if (m_list)
    m_list->refresh();
  // Still adding means the cycle has already opened the next record, so only its preparation is
  // left. Otherwise the member just stored is loaded for editing.
  if (state() == RecordState::Adding) {
    finishAdd();
  } else {
    pickRow(nrec());
    finishLoad();
  }
  // Runs after the screen has moved on: with repeated adds the boxes already belong to the next
  // member, not to the one stored.
  afterStored(true);
}

// Checks the boxes, then the stored number, then saves. When check finds a failure the number test
// is skipped and saveEdit is still called, because it is the one that reports the failure.
void MemberScreen::saveEditMember() {
  if (state() != RecordState::Editing)
    return;
  // The stored number is asked for after the screen's checks, as the save
  // orders them; a failed check is the cycle's to show.
  if (!check()) {
    if (!numberBeginsStored(context().db, raw(QStringLiteral("txtRid")))) {
      // A screen that sets no message for an unknown number simply does not save.
      if (!m_options.unknownNumberMessage.isEmpty()) {
        context().prompter.stop(m_options.unknownNumberMessage, msg::NumberTakenTitle);
        focusOn(QStringLiteral("txtRid"));
      }
      return;
    }
  }
  m_saved = false;
  saveEdit();
  if (!m_saved) {
    applyAccess();
    return;
  }
  if (m_list)
    m_list->refresh();
  // Loads the row again, so that the boxes show what was stored, including totals and texts
  // composed during the save.
  pickRow(nrec());
  finishLoad();
  afterStored(false);
}

void MemberScreen::cancelMember() {
  // Read before cancelRecord, which can end the add state.
  const bool adding = state() == RecordState::Adding;
  m_cancelling = true;
  cancelRecord();
  m_cancelling = false;
  if (adding)
    fields().clear();
  // Closes the search boxes again; the next load opens them.
  m_searchOpen = false;
  resetPickers();
  if (m_list)
    m_list->refresh();
  applyAccess();
}

// Needs a loaded member, so a row that is merely current in the list is not deleted.
void MemberScreen::deleteMember() {
  if (state() == RecordState::Adding || !m_loaded || nrec() < 0)
    return;
  const int before = table().size();
  deleteRecord();
  // deleteRecord returns no result here, so an unchanged row count is taken as nothing deleted,
  // and afterDelete is not run.
  if (table().size() == before)
    return;
  if (m_list)
    m_list->refresh();
  // If the table still has a current record after the deletion, that one is loaded; otherwise the
  // screen is left without a member.
  if (nrec() >= 0) {
    finishLoad();
  } else {
    m_loaded = false;
    applyAccess();
  }
  afterDelete();
}

void MemberScreen::exitMember() {
  // Holds a call that does not come from a click to the rule applyAccess set with allowExit.
  if (!button(QStringLiteral("cmdExit"))->isEnabled())
    return;
  if (m_options.exitAsks)
    leaveAsking(m_options.cycle.exitQuestion);
  else
    leaveScreen();
}

// Returns the first failure only, in the order number, first name, national ID, and then whatever
// a derived screen adds in extraCheck. An empty result means the member may be saved.
std::optional<ui::CheckFailure> MemberScreen::check() {
  if (missing(QStringLiteral("txtRid")))
    return ui::CheckFailure{QStringLiteral("txtRid"), msg::MissingCode};
  if (missing(QStringLiteral("txtFirstname")))
    return ui::CheckFailure{QStringLiteral("txtFirstname"), QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ")};
  if (missing(QStringLiteral("txtFarmer")))
    return ui::CheckFailure{QStringLiteral("txtFarmer"), QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย")};
  return extraCheck();
}

// The ID is read once and captured by value. The key and the query therefore use the same ID, even
// if the box changes before the check runs.
data::LockedCheck MemberScreen::idNotRegistered(const QString& message) {
  const QString id = farmerDigits();
  return {QStringLiteral("loan_cus"), id, [this, id] { return farmerRegistered(context().db, id); }, message,
          QStringLiteral("txtFarmer")};
}

std::optional<QString> MemberScreen::deleteGuard(int row) {
  // The stored row: contract entry may have stamped the contract number
  // since this screen read it.
  const std::optional<data::Record> stored = table().stored(row);
  // Falls back to the row on the screen when no stored one is found.
  return deleteRefusal(context().db, stored ? *stored : table().row(row));
}

// Builds the record in a local copy and puts it in the table in one step at the end, so a
// composeForSave that throws leaves the table's row as it was.
void MemberScreen::writeRecord(int row) {
  data::Record r = table().row(row);
  fields().toRecord(r);
  if (has(QStringLiteral("txtFarmer")))
    r.setValue(QStringLiteral("farmer"), farmerDigits());
  composeForSave(r);
  // Comes after composeForSave, so that the stored totals match the parts as finally composed.
  recomputeTotals(r);
  table().setRecord(row, r);
}


// Looks for the first row whose field begins with the text in the box, putting the list in the
// order of that field. A first name typed as สม finds the first name in that order starting with
// those letters, and an empty box finds the first row.
void MemberScreen::find(const QString& control) {
  for (const FindSpec& f : Finds) {
    if (control != QString::fromLatin1(f.control))
      continue;
    const QString text = control == QStringLiteral("txtFarmer") ? farmerDigits() : trimmedText(control);
    // Without a list there is nothing to search, and the find ends as not found.
    const int row = m_list ? m_list->positionOn(QString::fromLatin1(f.field), text) : -1;
    if (row < 0) {
      context().prompter.stop(QString::fromUtf8(f.notFound), QString::fromUtf8(f.title));
      if (control == QStringLiteral("txtRid")) {
        set(QStringLiteral("txtRid"), QString());
        set(QStringLiteral("txtMdate"), QDate());
      }
      focusOn(control);
      return;
    }
    // A number found makes its row current in the list; the other finds load the member as well.
    if (control != QStringLiteral("txtRid"))
      pickMember(row);
    return;
  }
}

// Moves the list to the first match without loading it, so the boxes keep what the clerk is
// typing.
void MemberScreen::searchWhileTyping(const QString& control, const QString& key) {
  if (!m_list)
    return;
  const QString typed = control == QStringLiteral("txtFarmer") ? farmerDigits() : trimmedText(control);
  const QString field = control == QStringLiteral("txtFarmer")      ? QStringLiteral("farmer")
                        : control == QStringLiteral("txtFirstname") ? QStringLiteral("firstname")
                                                                    : QStringLiteral("lastname");
  // The event filter sees a key before the box does, so the key is added by hand: with สม in the
  // box and ช pressed, the search is for สมช.
  m_list->positionOn(field, typed + key);
}


// While adding, entering the number box proposes a number afresh and entering the date box puts in
// today's date, replacing what was there. Overrides that want this must call it.
void MemberScreen::entered(const QString& control) {
  const bool adding = state() == RecordState::Adding;
  if (control == QStringLiteral("txtRid") && adding)
    proposeNumber();
  else if (control == QStringLiteral("txtMdate") && adding)
    set(QStringLiteral("txtMdate"), today());
}

// Rebuilds the texts that depend on the box just left: the full name from its parts, and the
// joined lenders or occupations.
void MemberScreen::left(const QString& control) {
  static const QStringList nameParts{QStringLiteral("txtSex"), QStringLiteral("txtFirstname"),
                                     QStringLiteral("txtLastname"), QStringLiteral("cboSex")};
  if (nameParts.contains(control))
    composeName();
  for (const char* part : {"Bank", "Activity"}) {
    const QString prefix = QStringLiteral("txt") + QString::fromLatin1(part);
    // Exactly one character may follow the prefix: txtBank3 matches, while the joined box txtBank
    // does not and so never feeds itself.
    if (control.startsWith(prefix) && control.size() == prefix.size() + 1)
      composeJoined(prefix, prefix);
  }
}

// Copies the picked title into txtSex, the box composeName reads. Index 0 is taken as no choice
// and leaves the title as it is.
void MemberScreen::chosen(const QString& control, int index) {
  if (control == QStringLiteral("cboSex") && index > 0)
    set(QStringLiteral("txtSex"), qobject_cast<QComboBox*>(fields().control(control))->currentText());
}

// Turns key and focus events of the declared controls into searchWhileTyping, entered and left.
// Controls are recognised by object name, so that name must equal the declared one.
bool MemberScreen::eventFilter(QObject* watched, QEvent* event) {
  const QString name = watched->objectName();
  // The sendEvent below passes through this filter again; m_delivering lets that second pass
  // through to the control instead of looping.
  if (m_delivering || !m_watched.contains(name))
    return RecordScreen::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::KeyPress: {
    const QString key = static_cast<QKeyEvent*>(event)->text();
    // Keys that add no character (Tab, Enter, the arrows, Backspace) do not search.
    if (SearchFields.contains(name) && !key.isEmpty() && key.at(0).isPrint())
      guarded([&] { searchWhileTyping(name, key); });
    // False lets the box take the key itself.
    return false;
  }
  case QEvent::FocusIn:
  case QEvent::FocusOut: {
    // A chooser's own list, a message box or the program moving the cursor
    // is no entering or leaving: the choice made in the list must survive it.
    if (!ui::isClerkFocusChange(event))
      return RecordScreen::eventFilter(watched, event);
    // The control first, so that the handler reads what it made of the event.
    m_delivering = true;
    QCoreApplication::sendEvent(watched, event);
    m_delivering = false;
    if (event->type() == QEvent::FocusIn) {
      // From here on m_touched holds the chooser only if a choice is made during this visit.
      m_touched.remove(name);
      guarded([&] { entered(name); });
    } else {
      // Kept only while left runs, for goOnTo to read.
      m_leftByClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
      guarded([&] { left(name); });
      m_leftByClick = false;
    }
    // The control has already had the event through sendEvent; returning false would deliver it
    // twice.
    return true;
  }
  default:
    return RecordScreen::eventFilter(watched, event);
  }
}



void MemberScreen::printReport(const QString& layout, const data::ResultTable& rows) {
  ui::printLayouts(context(), {layout}, rows);
}

void MemberScreen::designReport(const QString& layout, const data::ResultTable& rows) {
  ui::designLayout(context(), layout, rows, this);
}

void MemberScreen::printMemberRecord(const QString& farmer) {
  try {
    printReport(QStringLiteral("frm_loan_cus1"), memberRecords(context().db, farmer));
  } catch (const data::DataError& e) {
    context().prompter.stop(e.message());
  }
}

// Reads the table again after a change made directly in the database and returns to the member
// that was loaded.
void MemberScreen::reloadMembers() {
  const bool loaded = m_loaded && nrec() >= 0;
  // Remembers the record by its row number in the database, since its place in the buffer may
  // differ after the load.
  const qint64 rowno = loaded ? table().row(nrec()).rowno() : 0;
  loadRows();
  int row = -1;
  for (int i = 0; i < table().size() && row < 0; ++i)
    if (table().rowno(i) == rowno)
      row = i;
  if (m_list)
    m_list->refresh();
  // If no member was loaded, or the record is gone, the screen goes back to empty boxes with only
  // the office code filled.
  if (loaded && row >= 0) {
    pickMember(row);
  } else {
    fields().clear();
    set(QStringLiteral("txtPv_code"), context().session.gcode);
    m_loaded = false;
    applyAccess();
  }
}

// Rewrites the composed names and addresses of all members, and with idCardToo the ID card address
// as well. It goes ahead only for an administrator, outside an add, and after a confirmation that
// states how many rows are concerned.
void MemberScreen::rebuildMembers(bool idCardToo) {
  if (!context().session.isAdministrator()) {
    context().prompter.stop(QStringLiteral("การสร้างชื่อ-ที่อยู่ใหม่ทำได้เฉพาะผู้ดูแลระบบ"));
    return;
  }
  // The reload at the end would replace the member being added.
  if (state() == RecordState::Adding)
    return;
  if (!context().prompter.confirmRemoval(
          common::removalQuestion(QStringLiteral("ต้องการสร้างชื่อและที่อยู่ของสมาชิกทุกรายใหม่ หรือไม่"),
                                  data::rowCounts(context().db, {QStringLiteral("loan_cus")}), common::Change::Replace),
          msg::WarningTitle))
    return;
  int changed = 0;
  try {
    changed = rebuildNamesAndAddresses(context().db, idCardToo ? Rebuild::NamesAddressesAndIdCard
                                                               : Rebuild::NamesAndAddresses);
  } catch (const data::DataError& e) {
    context().prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message());
    return;
  }
  // The rebuild changed the stored rows behind the buffer, so the list and the open member are
  // read again before the count is announced.
  reloadMembers();
  context().prompter.inform(QStringLiteral("สร้างชื่อ-ที่อยู่สมาชิกใหม่แล้ว %1 ราย").arg(changed),
                            QStringLiteral("สร้าง ชื่อ-ที่อยู่"));
}

} // namespace members
