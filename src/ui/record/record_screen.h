#pragma once

#include "common/messages.h"
#include "data/buffer.h"
#include "ui/fields/field_set.h"
#include "ui/screen_context.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace ui {

// When a screen's pending changes begin. None of them holds a database
// transaction while a person types: the pending rows live in the screen's
// buffers and reach the database in one short transaction at Save.
enum class PendingFrom {
  NumberAccepted, // leaving the number field with a number not yet stored
  EditPressed,    // pressing Edit
  Save,           // inside Save (and inside Delete) only
};

enum class CancelKind {
  Asking,      // asks first; Yes discards and readies the next record
  Discarding,  // discards without asking; Save and Cancel off, Edit on
  Reloading,   // shows the stored row again and returns to read-only
};

enum class RecordState { ReadOnly, Editing, Adding };

// What a screen says about its own cycle.
struct CycleOptions {
  PendingFrom pending = PendingFrom::Save;
  CancelKind cancel = CancelKind::Reloading;
  QString exitQuestion = common::messages::ExitWork;
  bool closeBoxWhileAdding = true;   // false: the window's close box is refused while adding
  bool addAgainAfterSave = false;    // true: a completed add readies the next record
  bool hasEditButton = true;         // false: picking a row from the list starts editing
  bool editAfterAdd = false;         // true: a completed add stays on the new record, editing it
  bool opensEmpty = false;           // true: reading the rows shows none of them; a row picked shows
  QString namedBy;                   // the box whose number a save names, where the cycle numbers nothing
  bool storesNothing = false;        // true: the screen writes no row; what is typed into its boxes and
                                     // grids changes only the screen and goes, unasked, when it closes
};

// The numbering of a screen's records.
struct NumberOptions {
  QString control;                   // the number field, e.g. "txtRid"
  QString field;                     // its table field, e.g. "rid"
  QString dateControl;               // takes the machine date when a new number is accepted
  std::function<QString()> prefix;   // the prefix of the next number
  int digits = 5;
  QString takenMessage = QStringLiteral("รหัสนี้มีแล้ว");
  QString takenTitle = common::messages::NumberTakenTitle;
};

// A failed check of a save: its message and the control that gets the cursor.
struct CheckFailure {
  QString control;
  QString message;
};

// The record cycle every entry screen follows: a record shown read-only;
// Add, Edit, Save, Cancel, Delete and Exit with their messages; the number
// proposal and the check of a typed number; the save in its fixed order
// (mode guard, checks, the "changed by another user" questions, then in
// one transaction: write lock, number check and the screen's locked
// checks, write, commit). A screen declares its table, fields, checks and
// numbering and inherits the rest.
class RecordScreen : public QWidget {
  Q_OBJECT
public:
  RecordScreen(ScreenContext& context, const data::TableSchema& table, CycleOptions options,
               QWidget* parent = nullptr);
  ~RecordScreen() override;

  [[nodiscard]] RecordState state() const { return m_state; }
  [[nodiscard]] bool addnewflg() const { return m_state == RecordState::Adding; }
  // The buffer row shown (edits go there); -1 while adding or with none.
  [[nodiscard]] int nrec() const { return m_nrec; }
  [[nodiscard]] bool hasPendingChanges() const;
  // Whether closing now would lose work: rows changed in the screen's
  // buffers, a record being added that the user typed or chose into, or
  // boxes typed over since the shown row was read (the watched boxes of
  // another table's row included), or a grid cell being typed into. An
  // open "transaction" alone (a number accepted, Edit pressed) holds
  // nothing to lose, nor does a screen that stores nothing.
  [[nodiscard]] bool hasUnsavedWork() const;

  [[nodiscard]] FieldSet& fields() { return m_fields; }
  // The control of the record number the cycle proposes, or empty.
  [[nodiscard]] QString numberControl() const { return m_numbering ? m_numbering->control : QString(); }
  [[nodiscard]] data::TableBuffer& table() { return m_table; }

  // Closes (true) or opens every field, then closes the always-read-only ones.
  void setreadonly(bool readOnly);
  // false: Add, Delete, Save, Cancel and Exit shown, the add-save hidden; true: the reverse.
  void showsavebutton(bool show);

public slots:
  // cmdAddnew: empty boxes and the proposed number in its box, which shows
  // it again once the screen has readied its boxes. Called while a record
  // is being added (a screen that saves or cancels by its own buttons
  // readies the next record so), the next record begins afresh: nothing
  // typed into the one before is counted as typed.
  void addRecord();
  void editRecord();     // cmdEdit
  void saveNew();        // cmdNewSave
  void saveEdit();       // cmdSave
  void cancelRecord();   // cmdCancel
  void deleteRecord();   // cmdDelete
  // cmdExit, while it is enabled: leaveAsking() with the screen's exit question.
  void exitScreen();
  void pickRow(int row); // a row picked from the screen's list

protected:
  // Builds the declared fields and lays them out in the screen's scrolling
  // area, above the command buttons; call once from the screen's
  // constructor, then loadRows().
  void declareFields(const QList<FieldSpec>& specs, FieldLayout layout = {});
  // Builds the declared fields only, for a screen that lays them out
  // itself (on pages) with fields().layOut().
  void declareControls(const QList<FieldSpec>& specs);
  void declareNumber(NumberOptions numbering);
  // Boxes shown beside the record but bound to a row of another table (a
  // page of the child row the screen saves with its record): typing over
  // them is unsaved work, as typing over the record's own boxes is.
  // `shown` gives the row they show now.
  void watchFields(const FieldSet& boxes, std::function<data::Record()> shown);
  // Reads the table's rows into the buffer and shows the first, or the
  // last for a screen that opens at its newest (none, with empty boxes, for
  // a screen that opens empty).
  void loadRows(const QString& where = {}, const QVariantList& params = {}, const QString& orderBy = {},
                data::TableBuffer::Sight sight = data::TableBuffer::Sight::First);

  // The number to propose for a new record; by default the highest serial
  // of the numbering's prefix plus one. Throws DataError.
  [[nodiscard]] virtual QString nextProposal();
  // The screen's checks, in its order; the first failure.
  virtual std::optional<CheckFailure> check() { return std::nullopt; }
  // Editing: whether the shown number may be saved (the member screen
  // requires that it exists); a failure stops the save.
  virtual std::optional<CheckFailure> checkEditNumber() { return std::nullopt; }
  // The screen's "already stored" checks (national ID, contract number…),
  // after the cycle's own check of the number being added. They run inside
  // the save's transaction once the write lock is taken, so two clerks can
  // never both pass them; the first refusal shows its message with the
  // check's title, puts the cursor on its control and stores nothing.
  virtual QList<data::LockedCheck> lockedChecks(bool adding) { return {}; }
  // Called after a locked check refused the save and its message was shown.
  virtual void saveRefused(const CheckFailure& failure) {}
  // A reason not to delete the shown row, shown with a stop icon.
  virtual std::optional<QString> deleteGuard(int row) { return std::nullopt; }
  // Copies the controls into the row being saved; screens with child rows
  // add them to their own buffers here.
  virtual void writeRecord(int row) { data::Record r = m_table.row(row); m_fields.toRecord(r); m_table.setRecord(row, r); }
  // Marks the child rows of a row being deleted.
  virtual void deleteChildren(int row) {}
  // Every buffer a save writes, in the screen's table order.
  virtual QList<data::TableBuffer*> savedBuffers() { return {&m_table}; }
  // Tables the screen writes directly, inside the save's transaction.
  virtual void writeDirect() {}
  // Shows a row; the default copies the bound fields.
  virtual void showRow(int row);
  // Called after every completed save.
  virtual void afterSave() {}
  // Called whenever the cycle enters a state, after it set its buttons and
  // opened or closed the fields: a screen locks its own boxes here.
  virtual void stateEntered(RecordState state) {}

  // Closing the window (its close box, the shell) with pending changes asks
  // the exit question first: Yes discards them and closes, No keeps the
  // screen and what was typed. A close the screen refuses says why. A grid
  // cell being typed into is taken into its row first (dropped on a screen
  // that stores nothing), so its text is asked about like the rest.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Why the screen's close box (or the shell) cannot close it now, or
  // nothing; by default a screen whose close box is off while adding
  // refuses while a record being added holds typed work. Exit, through
  // leaveScreen(), is never refused.
  [[nodiscard]] virtual std::optional<QString> closeRefusal() const;
  // Closes the screen as its Exit button does, after the exit question was
  // answered (or where Exit asks none): pending changes go without a
  // second question.
  void leaveScreen();
  // Exit as every entry screen's ออก leaves: at once when the screen holds
  // no unsaved work (a new record nothing was typed into included), else
  // after `question` was answered Yes; No, the default, keeps the screen
  // and what was typed. A grid cell being typed into counts as closing does.
  void leaveAsking(const QString& question);

  // The Cancel question ("คุณต้องการจะยกเลิกรายการนี้หรือไม่"), with No
  // the default, so Enter keeps the record typed; true on Yes.
  [[nodiscard]] bool confirmCancel();

  [[nodiscard]] ScreenContext& context() { return m_context; }
  // Runs an action of the screen: nothing may leave an event handler, so a
  // table that cannot be read or a file that cannot be written stops the
  // action with its message.
  void guarded(const std::function<void()>& action);
  [[nodiscard]] QPushButton* button(const QString& name) const;
  // The column of the scrolling area: the laid out fields, then whatever
  // the screen adds (grids, panels).
  [[nodiscard]] QVBoxLayout* fieldLayout() const { return m_form; }

  // The screen's own rule for its Exit (cmdExit) now: whether it works,
  // e.g. not while a record is being entered. The cycle applies it once
  // something is typed, and lets Exit work besides wherever nothing typed
  // would be lost (a row picked, Edit pressed, a new record nothing was
  // typed into) and wherever Cancel is not shown and enabled, so that the
  // screen always keeps a way out (Exit asks first where typed work would
  // go). Screens set their Exit through this, never on the button. The
  // cycle's own rule: not while adding.
  void allowExit(bool byScreenRule);

  // Closes the grid cell being typed into, its text taken into its row
  // unless the screen stores nothing. A screen whose grids show buffers of
  // its own drops the cell (keep false) before those buffers go.
  void finishCells(bool keep);

  // Puts nextProposal() into the number field.
  void proposeNumber();
  // From now on a record saved under the number proposed to it takes,
  // should another clerk have stored that number meanwhile, the next one
  // at save, under the lock that stores it, instead of being refused.
  void drawNumberAtSave() { m_drawAtSave = true; }

private:
  void acceptTypedNumber();
  bool runSave(bool adding);
  void discardPending();
  void focusControl(const QString& name);
  void setState(RecordState state);
  void noteTyped();
  void refreshExit();
  [[nodiscard]] bool numberStored(const QString& number) const;

  struct WatchedFields {
    const FieldSet* boxes;
    std::function<data::Record()> shown;
  };

  ScreenContext& m_context;
  data::TableBuffer m_table;
  QList<WatchedFields> m_watched;
  CycleOptions m_options;
  std::optional<NumberOptions> m_numbering;
  FieldSet m_fields;
  QVBoxLayout* m_form = nullptr;
  RecordState m_state = RecordState::ReadOnly;
  int m_nrec = -1;
  int m_newRow = -1;         // the buffer row of the record being added
  bool m_pending = false;    // the screen's "transaction" is open
  bool m_leaving = false;    // inside leaveScreen()
  bool m_typed = false;      // the user typed or chose in a box since the state last changed
  QString m_proposal;        // the number proposed to the record being added
  bool m_drawAtSave = false;
  bool m_watchingInput = false;
  bool m_exitRule = true;           // the screen's own rule for its Exit now
  bool m_settingState = false;      // inside setState(): Exit is set once the state is
  bool m_exitShownByCycle = false;  // the cycle showed Exit: an untouched new record, or no Cancel
};

} // namespace ui
