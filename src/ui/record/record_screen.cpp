/*
 * Takes one record at a time through showing, adding, editing, saving, cancelling and deleting.
 * Edits stay in the boxes and buffers until runSave or deleteRecord hands the buffers to
 * saveBuffers. The buttons call the slots, the slots move the cycle through setState, and
 * refreshExit then works out Exit from the state and from hasUnsavedWork. m_nrec is the row shown
 * and m_newRow the row appended for an add, both positions in m_table. A screen declares its
 * controls first, then its number, then loads its rows.
 */
#include "ui/record/record_screen.h"

#include "data/numbering.h"
#include "data/table.h"
#include "platform/file_error.h"
#include "ui/fields/field_behaviour.h"
#include "ui/fields/focus_hooks.h"
#include "ui/fields/form_area.h"
#include "ui/grid/cell_editor.h"
#include "ui/pending_work.h"
#include "ui/status_line.h"
#include "ui/typed_input.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace ui {

using common::Answer;
using common::Icon;
namespace msg = common::messages;

namespace {

struct ButtonSpec {
  const char* name;
  const char* caption;
};

// The order here is the order in the button bar. The two save buttons share a caption; setState
// shows cmdNewSave while adding and cmdSave only outside it, so they never stand side by side.
const ButtonSpec Buttons[] = {
    {"cmdAddnew", "เพิ่ม"}, {"cmdNewSave", "บันทึก"}, {"cmdEdit", "แก้ไข"}, {"cmdSave", "บันทึก"},
    {"cmdCancel", "ยกเลิก"}, {"cmdDelete", "ลบ"},      {"cmdExit", "ออก"},
};

} // namespace

RecordScreen::RecordScreen(ScreenContext& context, const data::TableSchema& table, CycleOptions options,
                           QWidget* parent)
    : QWidget(parent), m_context(context), m_table(context.db, table), m_options(std::move(options)) {
  auto* outer = new QVBoxLayout(this);
  auto* area = new FormArea(this);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("formContent"));
  m_form = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  auto* bar = new QHBoxLayout;
  for (const ButtonSpec& b : Buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
    button->setObjectName(QString::fromLatin1(b.name));
    bar->addWidget(button);
  }
  bar->addStretch(1);
  outer->addLayout(bar);
  // The buttons are looked up by object name, so they must have been created and named by the loop
  // above.
  connect(button(QStringLiteral("cmdAddnew")), &QPushButton::clicked, this, &RecordScreen::addRecord);
  connect(button(QStringLiteral("cmdNewSave")), &QPushButton::clicked, this, &RecordScreen::saveNew);
  connect(button(QStringLiteral("cmdEdit")), &QPushButton::clicked, this, &RecordScreen::editRecord);
  connect(button(QStringLiteral("cmdSave")), &QPushButton::clicked, this, &RecordScreen::saveEdit);
  connect(button(QStringLiteral("cmdCancel")), &QPushButton::clicked, this, &RecordScreen::cancelRecord);
  connect(button(QStringLiteral("cmdDelete")), &QPushButton::clicked, this, &RecordScreen::deleteRecord);
  connect(button(QStringLiteral("cmdExit")), &QPushButton::clicked, this, &RecordScreen::exitScreen);
  button(QStringLiteral("cmdEdit"))->setVisible(m_options.hasEditButton);
  // Whoever hides or disables Cancel, Exit follows.
  button(QStringLiteral("cmdCancel"))->installEventFilter(this);
}

RecordScreen::~RecordScreen() {
  // An open cell would otherwise be written into its row as the grids go,
  // after the buffers it writes to are gone.
  finishCells(false);
  // The child buttons outlive this class's members, as the QWidget base deletes them, so no late
  // change of Cancel may reach eventFilter.
  button(QStringLiteral("cmdCancel"))->removeEventFilter(this);
  // The window's going takes the cursor from the number box too, once the
  // cycle's buffers are gone: that is no number typed.
  if (QWidget* number = m_numbering ? m_fields.control(m_numbering->control) : nullptr)
    number->disconnect(this);
}

// The names asked for must match those in Buttons, because callers use the result at once.
QPushButton* RecordScreen::button(const QString& name) const { return findChild<QPushButton*>(name); }

// Catches data and file errors only; any other exception goes on to the caller.
void RecordScreen::guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  }
}

void RecordScreen::declareFields(const QList<FieldSpec>& specs, FieldLayout layout) {
  declareControls(specs);
  m_form->addWidget(m_fields.layOut(specs, std::move(layout)));
}

void RecordScreen::declareControls(const QList<FieldSpec>& specs) { m_fields.build(specs, &m_table.schema()); }

// Call after the controls are built: the number box is looked up once, here, and without a
// QLineEdit of that name no typed number is checked on leaving it.
void RecordScreen::declareNumber(NumberOptions numbering) {
  m_numbering = std::move(numbering);
  if (auto* edit = qobject_cast<QLineEdit*>(m_fields.control(m_numbering->control)))
    onFinished(edit, this, [this] {
      if (m_state == RecordState::Adding)
        acceptTypedNumber();
    });
}

void RecordScreen::loadRows(const QString& where, const QVariantList& params, const QString& orderBy,
                            data::TableBuffer::Sight sight) {
  m_table.load(where, params, orderBy, sight);
  // With 8 rows, Sight::Last gives 7 and any other sight 0; with no rows the result is -1. It is
  // set before setState, which enables Delete by it.
  m_nrec = m_table.size() == 0 ? -1 : sight == data::TableBuffer::Sight::Last ? m_table.size() - 1 : 0;
  setState(RecordState::ReadOnly);
  if (m_nrec >= 0 && !m_options.opensEmpty)
    showRow(m_nrec);
  else
    m_fields.clear();
}

// Unlike hasUnsavedWork, this counts an accepted number or a pressed Edit even when no buffer has
// changed.
bool RecordScreen::hasPendingChanges() const {
  if (m_pending)
    return true;
  // The cast is needed because savedBuffers is a non-const virtual; the buffers are only
  // questioned here.
  for (data::TableBuffer* b : const_cast<RecordScreen*>(this)->savedBuffers())
    if (b->hasChanges())
      return true;
  return false;
}

namespace {

// Whether the boxes hold other values than the row they show.
bool typedOver(const FieldSet& boxes, const data::Record& shown) {
  // The boxes are written onto a copy of the row, so a field they do not set keeps the row's value
  // and compares equal.
  data::Record typed = shown;
  try {
    boxes.toRecord(typed);
  } catch (const std::exception&) {
    return true; // a box holds what the row cannot take: it was typed over
  }
  for (int i = 0; i < shown.schema().fields.size(); ++i)
    if (typed.value(i) != shown.value(i))
      return true;
  return false;
}

} // namespace

// Only the address of `boxes` is kept, so they must live as long as the screen can be asked about
// unsaved work. `shown` is called anew at each comparison.
void RecordScreen::watchFields(const FieldSet& boxes, std::function<data::Record()> shown) {
  m_watched << WatchedFields{&boxes, std::move(shown)};
}

bool RecordScreen::hasUnsavedWork() const {
  if (m_options.storesNothing)
    return false;
  for (const CellEditor* cells : findChildren<CellEditor*>())
    if (cells->typedInto())
      return true;
  for (data::TableBuffer* b : const_cast<RecordScreen*>(this)->savedBuffers())
    if (b->hasChanges())
      return true;
  // A new record has no stored row to compare with, so the typing noted since the state was
  // entered decides.
  if (m_state == RecordState::Adding)
    return m_typed;
  // Only an editing state with a valid row goes on to the comparison; the range check protects the
  // row() call below.
  if (m_state != RecordState::Editing || m_nrec < 0 || m_nrec >= m_table.size())
    return false;
  if (typedOver(m_fields, m_table.row(m_nrec)))
    return true;
  for (const WatchedFields& w : m_watched)
    if (typedOver(*w.boxes, w.shown()))
      return true;
  return false;
}

void RecordScreen::setreadonly(bool readOnly) {
  m_fields.setReadOnly(readOnly);
  update();
}

void RecordScreen::showsavebutton(bool show) {
  for (const char* name : {"cmdAddnew", "cmdDelete", "cmdSave", "cmdCancel", "cmdExit"})
    button(QString::fromLatin1(name))->setVisible(!show);
  button(QStringLiteral("cmdNewSave"))->setVisible(show);
}

bool RecordScreen::eventFilter(QObject* watched, QEvent* event) {
  // Cancel gone, Exit comes back at once. Cancel come, Exit stays until the
  // state next changes: it may be the very button being clicked, whose press
  // left the box that brought Cancel.
  auto* cancel = button(QStringLiteral("cmdCancel"));
  // setState also toggles Cancel, and its events arrive here half way through the change.
  // m_settingState skips them, and setState refreshes Exit itself at the end.
  if (!m_settingState && watched == cancel &&
      (event->type() == QEvent::EnabledChange || event->type() == QEvent::HideToParent) &&
      !(cancel->isVisibleTo(this) && cancel->isEnabled()))
    refreshExit();
  return QWidget::eventFilter(watched, event);
}

void RecordScreen::setState(RecordState state) {
  m_settingState = true;
  m_state = state;
  // Cleared on each entry, so going from Adding to Adding again starts as an untouched record.
  m_typed = false;
  // addRecord proposes its number only after setState, otherwise this would wipe the new proposal.
  if (state == RecordState::Adding)
    m_proposal.clear();
  setreadonly(state == RecordState::ReadOnly);
  const bool adding = state == RecordState::Adding;
  // Sets the rough visibility by mode; the lines below then bring back Cancel, which this hides
  // while adding, and narrow down Save and Edit.
  showsavebutton(adding);
  button(QStringLiteral("cmdEdit"))->setVisible(m_options.hasEditButton && !adding);
  button(QStringLiteral("cmdEdit"))->setEnabled(state == RecordState::ReadOnly);
  button(QStringLiteral("cmdSave"))->setVisible(state == RecordState::Editing ||
                                                (m_options.hasEditButton && state == RecordState::ReadOnly));
  button(QStringLiteral("cmdSave"))->setEnabled(state == RecordState::Editing);
  button(QStringLiteral("cmdCancel"))->setVisible(true);
  // With NumberAccepted, Cancel stays off during an add until acceptTypedNumber turns it on. With
  // Discarding it is off while there is nothing being edited or added.
  button(QStringLiteral("cmdCancel"))->setEnabled(
      !(adding && m_options.pending == PendingFrom::NumberAccepted) &&
      !(state == RecordState::ReadOnly && m_options.cancel == CancelKind::Discarding));
  button(QStringLiteral("cmdDelete"))->setEnabled(!adding && m_nrec >= 0);
  m_exitRule = !adding;
  // showsavebutton has just set Exit's visibility anew, so an earlier showing by refreshExit no
  // longer counts.
  m_exitShownByCycle = false;
  m_settingState = false;
  refreshExit();
  // Exit is settled before the screen's hook runs and again after it, since the hook can change
  // what the rule depends on, such as Cancel or allowExit's value.
  stateEntered(state);
  refreshExit();
}

void RecordScreen::allowExit(bool byScreenRule) {
  m_exitRule = byScreenRule;
  refreshExit();
}

void RecordScreen::refreshExit() {
  // Nothing typed is no work to lose: Exit leaves it, whatever the
  // screen's rule for the state (a row picked, Edit pressed, a new record
  // nothing was typed into). Nor does the rule put Exit away while Cancel is
  // not there to take its place: the screen always keeps a way out, which
  // asks first where typed work would go. A close the screen refuses over
  // a shown row holds Exit back only once something is typed: the row
  // picked alone is no work.
  QPushButton* exit = button(QStringLiteral("cmdExit"));
  QPushButton* cancel = button(QStringLiteral("cmdCancel"));
  // In an add, a refusal to close always counts as work. Over a shown row it counts only once
  // m_typed is set.
  const bool untouched =
      !hasUnsavedWork() && (!closeRefusal() || (m_state != RecordState::Adding && !m_typed));
  const bool onlyWayOut = !(cancel->isVisibleTo(this) && cancel->isEnabled());
  // An add begins with Exit hidden by showsavebutton; while nothing is typed, `shown` is true and
  // Exit comes back. The first typing makes it false and Exit is hidden again, unless Cancel is
  // unavailable, when onlyWayOut keeps it.
  const bool shown = (m_state == RecordState::Adding && untouched) || onlyWayOut;
  if (shown && !exit->isVisibleTo(this)) {
    exit->setVisible(true);
    m_exitShownByCycle = true;
  } else if (!shown && std::exchange(m_exitShownByCycle, false)) {
    // Reached only when this method showed Exit itself; an Exit that setState left visible is
    // disabled at most, never hidden here.
    exit->setVisible(false);
  }
  exit->setEnabled(m_exitRule || untouched || onlyWayOut);
}

void RecordScreen::noteTyped() {
  // Only the first typing after a state change refreshes Exit; m_typed must already be true then,
  // because refreshExit reads it.
  if (std::exchange(m_typed, true))
    return;
  refreshExit();
}

void RecordScreen::showRow(int row) { m_fields.fromRecord(m_table.row(row)); }

void RecordScreen::pickRow(int row) {
  // A pick during an add is ignored, which leaves the record being typed in its boxes.
  if (m_state == RecordState::Adding || row < 0 || row >= m_table.size())
    return;
  m_nrec = row;
  showRow(row);
  // The row is shown before Editing is entered, because refreshExit compares the boxes with row
  // m_nrec; the previous row's values would otherwise pass for typed work.
  setState(m_options.hasEditButton ? RecordState::ReadOnly : RecordState::Editing);
}

void RecordScreen::focusControl(const QString& name) {
  if (QWidget* w = m_fields.control(name))
    ui::putCursorBack(w);
}

// Needs a declared numbering with a prefix function; proposeNumber checks for both before it
// calls.
QString RecordScreen::nextProposal() {
  return data::nextNumber(m_context.db, m_table.schema(), m_numbering->field, m_numbering->prefix(),
                          m_numbering->digits);
}

void RecordScreen::proposeNumber() {
  // Without a prefix function m_proposal stays empty, and runSave then treats the number in the
  // box as typed by the user.
  if (!m_numbering || !m_numbering->prefix)
    return;
  try {
    m_proposal = nextProposal();
    m_fields.setValue(m_numbering->control, m_proposal);
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  }
}

void RecordScreen::addRecord() {
  discardPending();
  m_fields.clear();
  // There is no shown row during an add, and setState and hasUnsavedWork rely on -1 saying so.
  m_nrec = -1;
  setState(RecordState::Adding);
  proposeNumber();
  if (m_numbering)
    focusControl(m_numbering->control);
  // A screen readies its boxes after Add, emptying the proposal with them:
  // once it has, the proposal shows again, not only when its box is entered.
  QTimer::singleShot(0, this, [this] {
    // By the time this runs the user may have typed a number or left the add, so only an empty box
    // in a running add is filled. A non-empty proposal also implies that m_numbering is set.
    if (m_state == RecordState::Adding && !m_proposal.isEmpty() &&
        m_fields.text(m_numbering->control).trimmed().isEmpty())
      m_fields.setValue(m_numbering->control, m_proposal);
  });
}

void RecordScreen::editRecord() {
  if (m_state != RecordState::ReadOnly || m_nrec < 0)
    return;
  if (m_options.pending == PendingFrom::EditPressed)
    m_pending = true;
  setState(RecordState::Editing);
}

// Compares the whole number, unlike acceptTypedNumber, which also matches longer numbers that
// begin with the typed text.
bool RecordScreen::numberStored(const QString& number) const {
  return data::Table(m_context.db, m_table.schema())
             .count(data::quoted(m_numbering->field) + QStringLiteral(" = ?"), {number}) > 0;
}

void RecordScreen::acceptTypedNumber() {
  const QString typed = m_fields.text(m_numbering->control).trimmed();
  if (typed.isEmpty())
    return;
  // Changed buffer rows are searched first, as the database does not yet hold their values. The
  // row at m_newRow is left out, so a record kept from a failed save does not match itself.
  bool found = false;
  // Unchanged stored rows are counted by the table itself below.
  for (int i = 0; i < m_table.size() && !found; ++i)
    found = i != m_newRow && !m_table.isDeleted(i) && m_table.isChanged(i) &&
            m_table.value(i, m_numbering->field).toString().startsWith(typed);
  // This is a prefix match: typing 12 finds 12 and also 1200, since the first two characters are
  // equal. The text is bound twice, once for its length and once for the comparison, and a % or _
  // in it has no special meaning.
  if (!found)
    found = data::Table(m_context.db, m_table.schema())
                .count(QStringLiteral("substr(%1, 1, length(?)) = ?").arg(data::quoted(m_numbering->field)),
                       {typed, typed}) > 0;
  if (found) {
    // Yes keeps the number and returns the cursor to it, No empties the number and date boxes.
    // Either way the number is not accepted: Cancel is not enabled and no pending work begins.
    if (m_context.prompter.ask({msg::NumberTyped, msg::NumberTypedTitle, Icon::Question, common::Buttons::YesNo}) ==
        Answer::Yes) {
      focusControl(m_numbering->control);
    } else {
      m_fields.setValue(m_numbering->control, QString());
      if (!m_numbering->dateControl.isEmpty())
        m_fields.setValue(m_numbering->dateControl, QDate());
    }
    return;
  }
  button(QStringLiteral("cmdCancel"))->setEnabled(true);
  if (!m_numbering->dateControl.isEmpty())
    m_fields.setValue(m_numbering->dateControl, QDate::currentDate());
  if (m_options.pending == PendingFrom::NumberAccepted)
    m_pending = true;
}

void RecordScreen::saveNew() { runSave(true); }
void RecordScreen::saveEdit() { runSave(false); }

// Returns true only after the buffers are stored. On every other path the state stays as it was,
// so the user can correct the boxes and save again.
bool RecordScreen::runSave(bool adding) {
  // An add is saved only from Adding and an edit only from Editing; ReadOnly refuses both.
  if (adding != (m_state == RecordState::Adding) || (!adding && m_state != RecordState::Editing))
    return false;
  if (const auto failure = check()) {
    m_context.prompter.stop(failure->message, msg::CheckTitle);
    focusControl(failure->control);
    return false;
  }
  QList<data::LockedCheck> checks;
  if (m_numbering) {
    const QString number = m_fields.text(m_numbering->control).trimmed();
    // Applies only while the box still holds the proposal. A number typed over it takes the next
    // branch, where a stored duplicate is refused instead of replaced.
    if (adding && m_drawAtSave && !m_proposal.isEmpty() && number == m_proposal) {
      // The number the screen proposed: another clerk may have stored it
      // meanwhile, and the save then takes the next one, under its lock.
      checks << data::numberDrawnAtSave(m_context.db, m_table.schema(), m_numbering->field, m_numbering->prefix(), number,
                                        [this] { return nextProposal(); },
                                        [this](const QString& drawn) {
                                          m_proposal = drawn;
                                          m_fields.setValue(m_numbering->control, drawn);
                                          // The row was filled with the old number before
                                          // saveBuffers started, so it is filled again from the
                                          // boxes. m_newRow is valid by then, because the row is
                                          // appended before the checks run.
                                          writeRecord(m_newRow);
                                        });
    } else if (adding) {
      checks << data::LockedCheck{m_table.schema().name, number, [this, number] { return numberStored(number); },
                                  m_numbering->takenMessage, m_numbering->control};
    } else if (const auto failure = checkEditNumber()) {
      m_context.prompter.stop(failure->message, msg::CheckTitle);
      focusControl(failure->control);
      return false;
    }
  }
  // The screen's own checks are queued behind the number check.
  checks << lockedChecks(adding);
  int row = m_nrec;
  if (adding) {
    // A failed save keeps its appended row, so the next try reuses it.
    if (m_newRow < 0)
      m_newRow = m_table.append();
    row = m_newRow;
  }
  try {
    // The boxes must reach the buffer row first, since saveBuffers is given only buffers.
    writeRecord(row);
  } catch (const data::DataError& e) {
    // A value the row cannot hold (a total of typed parts past its field) stores nothing.
    m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
    return false;
  }
  const data::ConflictResolver ask = [this](const data::ConflictQuestion&) {
    return m_context.prompter.ask({msg::ChangedByOther, msg::ChangedByOtherTitle, Icon::Exclamation,
                                   common::Buttons::YesNo}) == Answer::Yes;
  };
  try {
    // If this throws, m_nrec, m_newRow and m_pending are untouched, and the next attempt goes on
    // with the same appended row.
    data::saveBuffers(m_context.db, savedBuffers(), ask, [this] { writeDirect(); }, checks);
  } catch (const data::CheckRefused& e) {
    // The "taken" title fits only a refused number of a new record; another control, or any
    // refusal during an edit, gets the general title.
    const bool number = m_numbering && adding && e.control() == m_numbering->control;
    m_context.prompter.stop(e.message(), number ? m_numbering->takenTitle : msg::CheckTitle);
    focusControl(e.control());
    saveRefused({e.control(), e.message()});
    return false;
  } catch (const data::DataError& e) {
    if (e.kind() == data::DataError::Kind::Duplicate && m_numbering) {
      m_context.prompter.stop(m_numbering->takenMessage, m_numbering->takenTitle);
      focusControl(m_numbering->control);
    } else {
      m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
    }
    return false;
  }
  m_pending = false;
  // Set before afterSave, so that nrec() gives the saved row there; after an add it was still -1.
  m_nrec = row;
  m_newRow = -1;
  if (m_numbering)
    tellSaved(this, m_table.row(row).text(m_numbering->field));
  else if (!m_options.namedBy.isEmpty())
    tellSaved(this, m_fields.text(m_options.namedBy));
  else
    tellStatus(this, QStringLiteral("บันทึกแล้ว"));
  // Runs before the next state is entered, while the boxes still hold what was saved.
  afterSave();
  if (adding && m_options.addAgainAfterSave) {
    // Assigned directly, so neither the buttons nor stateEntered pass through ReadOnly between two
    // adds.
    m_state = RecordState::ReadOnly;
    addRecord();
  } else if (adding && m_options.editAfterAdd) {
    // Shown before entering Editing, for the same comparison as in pickRow.
    showRow(m_nrec);
    setState(RecordState::Editing);
  } else {
    setState(RecordState::ReadOnly);
    showRow(m_nrec);
  }
  return true;
}

// Forgetting m_newRow goes with the revert, so the next add appends a fresh row. m_nrec is left to
// the callers.
void RecordScreen::discardPending() {
  for (data::TableBuffer* b : savedBuffers())
    b->revertAll();
  m_newRow = -1;
  m_pending = false;
}

void RecordScreen::cancelRecord() {
  switch (m_options.cancel) {
  case CancelKind::Asking:
    if (!confirmCancel())
      return;
    discardPending();
    m_fields.clear();
    if (m_state == RecordState::Adding) {
      // Entering Adding again clears m_typed and the old proposal; no new number is proposed on
      // this path.
      setState(RecordState::Adding);
      if (m_numbering)
        focusControl(m_numbering->control);
    } else {
      setState(RecordState::ReadOnly);
    }
    return;
  case CancelKind::Discarding:
  case CancelKind::Reloading:
    discardPending();
    // The revert can shorten the buffer: with 3 rows left, an m_nrec of 3 becomes 2, and with none
    // it becomes -1. A cancelled add already has -1, so its boxes are emptied.
    if (m_nrec >= m_table.size())
      m_nrec = m_table.size() - 1;
    if (m_nrec >= 0)
      showRow(m_nrec);
    else
      m_fields.clear();
    setState(RecordState::ReadOnly);
    return;
  }
}

bool RecordScreen::confirmCancel() { return confirmDropping(m_context.prompter, msg::CancelEntry); }

void RecordScreen::deleteRecord() {
  if (m_state == RecordState::Adding || m_nrec < 0)
    return;
  // Put together before the deletion, because the status line still names the record once its row
  // is gone.
  QString removed = m_table.schema().name;
  if (m_numbering)
    removed += QLatin1Char(' ') + m_table.row(m_nrec).text(m_numbering->field);
  if (!m_context.prompter.confirmRemoval(common::removalQuestion(msg::ConfirmDelete, {{removed, 1}}),
                                         msg::ConfirmDeleteTitle, Icon::Stop))
    return;
  // Asked before anything is marked, so a refusal leaves the buffers and any edits as they were.
  if (const auto reason = deleteGuard(m_nrec)) {
    m_context.prompter.stop(*reason, msg::CheckTitle);
    return;
  }
  // Unsaved edits are dropped first, so that they are not stored along with the deletion.
  discardPending();
  m_table.markDeleted(m_nrec);
  deleteChildren(m_nrec);
  try {
    // Conflict questions are answered true without asking the user, who has already confirmed the
    // removal.
    data::saveBuffers(m_context.db, savedBuffers(), [](const data::ConflictQuestion&) { return true; });
  } catch (const data::DataError& e) {
    // Takes back the deletion marks, which the next save would otherwise carry out.
    discardPending();
    m_context.prompter.stop(msg::SaveFailed + QStringLiteral(" ") + e.message(), msg::CheckTitle);
    return;
  }
  tellStatus(this, QStringLiteral("ลบแล้ว ") + removed);
  // The deleted row has left the buffer: the same position now holds the next row.
  const int next = std::min(m_nrec, m_table.size() - 1);
  m_nrec = -1;
  // Of 5 rows, deleting position 2 shows position 2 again, deleting position 4 shows 3, and
  // deleting an only row gives -1 and empty boxes.
  if (next >= 0) {
    pickRow(next);
  } else {
    m_fields.clear();
    setState(RecordState::ReadOnly);
  }
}

void RecordScreen::exitScreen() {
  // This is a public slot that can be called without the button, so the button's enabled state is
  // checked here too.
  if (button(QStringLiteral("cmdExit"))->isEnabled())
    leaveAsking(m_options.exitQuestion);
}

void RecordScreen::finishCells(bool keep) { CellEditor::finishAll(this, keep); }

void RecordScreen::leaveAsking(const QString& question) {
  // The open cell is closed before the question, so that its text is in the row and hasUnsavedWork
  // finds it there.
  finishCells(!m_options.storesNothing);
  if (hasUnsavedWork() && !confirmDropping(m_context.prompter, question))
    return;
  leaveScreen();
}

void RecordScreen::leaveScreen() {
  m_leaving = true;
  // close() may delete the screen, so m_leaving is touched only if it still exists. It must be
  // reset then, or a later close would skip its questions.
  const QPointer<RecordScreen> self(this);
  close();
  if (self)
    m_leaving = false;
}

void RecordScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A screen can be hidden and shown again; the flag keeps the typing watch from being installed
  // twice.
  if (m_watchingInput)
    return;
  m_watchingInput = true;
  watchTyping(this, [this] { noteTyped(); });
}

std::optional<QString> RecordScreen::closeRefusal() const {
  // A screen that stores nothing is never refused here, as hasUnsavedWork is false for it.
  if (m_state == RecordState::Adding && !m_options.closeBoxWhileAdding && hasUnsavedWork())
    return msg::CloseRefused;
  return std::nullopt;
}

void RecordScreen::closeEvent(QCloseEvent* event) {
  finishCells(!m_options.storesNothing);
  // The refusal stops the close box and the shell; Exit, once answered, closes.
  if (const auto refusal = m_leaving ? std::nullopt : closeRefusal()) {
    m_context.prompter.ask({*refusal, msg::WarningTitle, Icon::Exclamation, common::Buttons::Ok});
    event->ignore();
    return;
  }
  // Skipped inside leaveScreen, whose callers have already settled the question, so Exit does not
  // ask twice.
  if (!m_leaving && hasUnsavedWork() && !confirmDropping(m_context.prompter, m_options.exitQuestion)) {
    event->ignore();
    return;
  }
  // Reached through Exit, after a Yes, or with nothing to lose; an ignored close returns earlier
  // and keeps the buffers.
  discardPending();
  event->accept();
}

} // namespace ui
