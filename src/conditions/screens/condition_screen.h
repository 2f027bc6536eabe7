#pragma once

#include "conditions/condition_store.h"
#include "ui/grid/grid_window.h"
#include "ui/record/record_screen.h"

#include <QColor>
#include <QSet>

class QTableWidget;

namespace ui {
class FocusHooks;
}

namespace conditions {

inline const QString NoNumberToEdit = QStringLiteral("ไม่มีเลขที่บันทึก  แก้ไขไม่ได้ กรุณาตรวจสอบ");
inline const QString PaidOff = QStringLiteral("เลขที่สัญญานี้  จ่ายหนี้หมดแล้ว แก้ไขไม่ได้ กรุณาตรวจสอบ");
inline const QString NotFoundTitle = QStringLiteral("ใส่รหัสใหม่");
// The tint of the grid rows of the condition shown.
inline const QColor ShownTint{200, 255, 200};

// A grid column: the field shown and its heading.
struct GridColumn {
  const char* field;
  const char* caption;
};

// What the condition screens share: the buffers of loan_cnd and loan_cnn,
// the two read-only grids over them, the side lists, the contract boxes
// and their look-up, and the locking of boxes by name. The record cycle's
// own buttons stay hidden; each screen wires its own.
class ConditionScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  ConditionScreen(ui::ScreenContext& context, const QString& name, QWidget* parent = nullptr);
  ~ConditionScreen() override;

  // A control of the screen by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;
  [[nodiscard]] ConditionBuffers& buffers() { return m_buffers; }

protected:
  // What sets the boxes of one screen apart from the others'.
  struct BoxOptions {
    bool edit = false;          // the edit screens: the search box, the stored reductions
    bool deferment = false;     // the reference box of the request
    bool showsDebtRate = false; // the individual-debt rate box is shown
    bool schedule = false;      // the restructured-schedule screens: one new rate, the stored reductions
    bool codeCombos = false;    // display-only combos beside the contract's three codes
    QList<ui::FieldSpec> more{}; // further groups after the condition's
  };
  // Declares the boxes of a condition screen, in groups.
  void declareBoxes(const BoxOptions& options);
  // The save's checks, in order: a record number, a member's first name
  // and national ID, a contract number, and that number naming the
  // contract of the key box.
  std::optional<ui::CheckFailure> check() override;

  QList<data::TableBuffer*> savedBuffers() override;
  void showRow(int) override {}

  // Adds the side lists (hidden) and the two grids (shown) under the fields;
  // without twin columns there is no twins' grid.
  void buildLists(const QList<QPair<const char*, QStringList>>& lists, const QList<GridColumn>& conditionColumns,
                  const QList<GridColumn>& twinColumns);
  [[nodiscard]] QTableWidget* list(const char* name) const;
  // Shows the named side lists and hides the others.
  void showLists(const QStringList& names);
  // Fills a side list with rows of `records`, `columns` the fields shown.
  static void fillList(QTableWidget* list, const QList<data::Record>& records, const QStringList& columns);
  // Redraws both grids from the buffers (the window around `rid`, or the
  // current condition, read again first when `reload` and nothing is
  // pending), the conditions in m_gridOrder, the twins by contract key, and
  // makes the rows of `rid` current (none: the conditions' current row
  // stays where it was).
  void redrawGrids(const QString& rid = {}, bool reload = false);

  // The conditions' grid holds a window of the stored conditions: the
  // numbers of all of them in the grid's order, the rows of WindowRows
  // around the current one, and the twins of the rows held when a grid
  // shows the twins. Scrolling to either end brings the rows beyond in.
  // Reads the numbers of every stored condition in the grid's order.
  void readConditionIds();
  // Reads the conditions from..to of those numbers (and their twins) into
  // the buffers: in place of the rows held when `replace` and nothing is
  // pending, beside them otherwise.
  void readWindow(int from, int to, bool replace);
  // Reads the window around the condition `rowno` (the last ones for none).
  void readWindowAround(qint64 rowno);
  // Puts the grid in order of `order` and reads the window around `rowno`.
  void orderWindow(const QString& order, qint64 rowno);
  // The stored row number of the condition `rid`; -1 when none is stored.
  [[nodiscard]] qint64 storedRowno(const QString& rid) const;
  // Takes in the stored twins matching `where` that the twins' buffer does not hold.
  void readTwins(const QString& where, const QVariantList& params);

  // A screen whose twins' grid lists every stored twin holds a window of
  // its own over them, in contract-key order, instead of the twins of the
  // conditions read; scrolling the twins' grid to either end brings the
  // twins beyond in. Set before the first read.
  void keepTwinWindow() { m_twinWindow = true; }
  // Reads the numbers of every stored twin in the twins' grid's order.
  void readTwinIds();
  // Reads the twins from..to of those numbers, as readWindow() does the conditions.
  void readTwinWindow(int from, int to, bool replace);
  // Reads the twins' window around the twin `rowno` (the first ones for none).
  void readTwinWindowAround(qint64 rowno);
  // The stored row number of the first twin of contract `key` in the grid's order; -1 when none.
  [[nodiscard]] qint64 firstTwinRowno(const QString& key) const;
  // Draws the grids again after rows beyond an end came in.
  virtual void redrawWindow() { redrawGrids(); }
  // Fills a grid with the unmarked rows of `buffer` in order of `order`
  // (then rid, then buffer order); `rows` gets the buffer row of each grid row.
  // Dates show day/month/year, or in the long form with `longDates`.
  static void fillBufferGrid(QTableWidget* grid, const data::TableBuffer& buffer, const QList<GridColumn>& columns,
                             const QString& order, QList<int>& rows, bool longDates = false);
  // The buffer row shown on grid row `row`, and back; -1 when none.
  [[nodiscard]] int conditionRowAt(int gridRow) const;
  [[nodiscard]] int gridRowOf(int conditionRow) const;

  // The first of the office's contracts (or of every office), in number
  // order, whose number begins with the trimmed `typed`; none for an empty text.
  [[nodiscard]] std::optional<data::Record> findContract(const QString& typed, bool officeOnly) const;
  // Fills the contract's boxes (member, dates, amounts, rates, codes with their names, plan, remarks, key).
  void showContract(const data::Record& contract, bool appendRemarks);
  // Empties the contract key and the boxes a look-up fills.
  void clearContract();
  // Whether the contract number box names the contract of the key box.
  [[nodiscard]] bool contractMatchesKey() const;
  // Puts the project of the key box's contract into the project boxes, so
  // a condition never carries another project than its contract's.
  void showProjectOfContract();

  [[nodiscard]] QVariant value(const char* name) const;
  [[nodiscard]] QString text(const char* name) const;
  void set(const char* name, const QVariant& value);
  void focus(const QString& name);
  // Every box read-only except those in m_open and the always-open ones
  // (the always-read-only stay closed).
  void applyLocks();
  // Runs `f` (a call into the record cycle, which empties or locks boxes)
  // and puts every box's value back afterwards.
  void keepingBoxes(const std::function<void()>& f);
  // Hides the record cycle's own buttons.
  void hideCycleButtons();
  // A new command button in the button bar, before the cycle's cancel.
  QPushButton* addButton(const char* name, const char* caption, const std::function<void()>& slot);
  // Takes over one of the cycle's buttons.
  QPushButton* takeButton(const char* name, const char* caption, const std::function<void()>& slot);

  // Wires the condition-type combo: choosing a type puts its code and name
  // (and, with `choiceSetsClass`, its tps and tps_) into their boxes;
  // leaving the combo puts the code and name there again.
  void connectTypeChoice(bool choiceSetsClass);
  // Edit's checks of the shown condition: a record number, and a stored
  // contract of its key; each failure says so. A contract of another office
  // ends Edit too, with NotStored when `sayOtherOffice`, silently otherwise.
  [[nodiscard]] bool editAllowed(bool sayOtherOffice);
  // The entry date, once open for typing, takes today's date on entering
  // and runs `left` on leaving.
  void connectEntryDate(const std::function<void()>& left);
  // Shows (or hides) a button and enables it.
  void showButton(const char* name, bool shown, bool enabled);
  // The exit question; Yes closes the screen.
  void askToLeave();

  // The "changed by another user" question.
  [[nodiscard]] data::ConflictResolver conflictQuestion();
  // The message of a refused or failed store, with the cursor on the box it is about.
  void showRefusal(const data::DataError& error, const QString& numberTitle);

  ui::FocusHooks* m_hooks = nullptr;
  ConditionBuffers m_buffers;
  QTableWidget* m_grid1 = nullptr;
  QTableWidget* m_grid2 = nullptr;
  QList<QTableWidget*> m_lists;
  QList<GridColumn> m_conditionColumns, m_twinColumns;
  QList<int> m_grid1Rows, m_grid2Rows; // the buffer row of each grid row
  QSet<QString> m_open;                // boxes open for typing
  QString m_gridOrder = QStringLiteral("rid"); // the field the conditions' grid is in order of
  static constexpr int WindowRows = ui::GridWindow::Rows; // conditions read at a time
  ui::GridWindow m_window;               // every stored condition, in the grid's order, and the part read
  QMetaObject::Connection m_gridScrolled; // Grid1's scroll bar to gridScrolled

private:
  // Makes from..to of `window` its part read and reads the rows of that
  // part that `buffer` lacks into it; returns the rids of the rows taken in.
  QVariantList readInto(data::TableBuffer& buffer, ui::GridWindow& window, int from, int to, bool replace);

  bool m_twinWindow = false;
  ui::GridWindow m_twins;             // every stored twin, in the twins' grid's order, and the part read
  QMetaObject::Connection m_twinsScrolled; // Grid2's scroll bar to the twins' window
};

// The grid columns of the conditions: the entry screens show the first 13.
[[nodiscard]] const QList<GridColumn>& conditionColumns();

// The box of `field`, `width` characters wide rather than its field's width.
[[nodiscard]] inline ui::FieldSpec narrowed(ui::FieldSpec field, int width) {
  field.width = width;
  return field;
}

// The control a store's refusal is about, from the loan_cnd field it names.
[[nodiscard]] QString controlOfField(const QString& field);

} // namespace conditions
