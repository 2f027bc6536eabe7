#pragma once

#include "conditions/screens/condition_screen.h"

namespace conditions {

// The condition edit screen f_loan_cnd_ed: picks a stored condition from
// the grid or by contract number, shows it with its contract, saves a
// correction into the condition and its twin, and deletes a condition with
// its twin while its contract has no receipt and its year is not closed.
// Its display mode f_loan_cnd_ed_sh shows the same conditions and stores
// nothing, whatever is typed or pressed.
class ConditionEditScreen : public ConditionScreen {
  Q_OBJECT
public:
  enum class Mode { Edit, Display };
  ConditionEditScreen(ui::ScreenContext& context, Mode mode, QWidget* parent = nullptr);
  ~ConditionEditScreen() override;

  [[nodiscard]] Mode mode() const { return m_mode; }
  // Whether an edit is open (Edit pressed, not yet saved or cancelled).
  [[nodiscard]] bool editing() const { return m_editing; }

public slots:
  void pickCondition();   // the row pick of the grid's current row
  void findContract();    // cmdFind
  void editCondition();   // cmdedit
  void saveCondition();   // cmdAdd
  void deleteCondition(); // cmdDelete
  void cancelCondition(); // cmdCancel
  void exitConditions();  // cmdExit

protected:
  void redrawWindow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QMetaObject::Connection m_listScrolled; // lstCnn's scroll bar to listScrolled
  struct Buttons {
    bool save = false, find = true, cancel = false, remove = false, edit = false, exit = true;
  };
  void connectHandlers();
  void searchTyped(const QString& typed);
  void gridClicked(int row, int column);
  void loadShown(int conditionRow);
  void contractLeft();
  void tintGrid();
  void refreshSchedule();
  void showConditionsOfContract();
  // Fills the schedule list with the rows of `table` matching `where`, in
  // `order`: the first WindowRows, and the next ones whenever the list is
  // scrolled to its end.
  void fillScheduleList(const QString& table, const QString& where, const QVariantList& params,
                        const QStringList& order, const QStringList& columns);
  void showMoreOfList();
  void listScrolled(int value);
  // Puts the conditions in `order` ("mindex" or "rentno"), reads the window
  // around the condition `rid` (none: the last ones) and the grid on its row.
  void orderConditions(const QString& order, const QString& rid);
  void applyButtons();
  void endEdit();

  Mode m_mode;
  Buttons m_buttons;
  bool m_editing = false;
  bool m_keyTypesNothing = false;           // the key last pressed in the search box types no character
  QString m_shownRid;                       // the condition in the boxes
  QString m_listTable;                      // the table the schedule list shows
  QString m_listWhere;                      // the rows it matches
  QVariantList m_listParams;
  QStringList m_listOrder;                  // their order
  QStringList m_listColumns;                // its fields shown
  QList<data::Record> m_listRows;           // the first of them, read
  bool m_listMore = false;                  // more rows follow those read
  bool m_listExtending = false;             // rows beyond the list's end are coming in
};

} // namespace conditions
