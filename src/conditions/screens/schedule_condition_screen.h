#pragma once

#include "conditions/restructured_schedule.h"
#include "conditions/screens/condition_screen.h"

namespace conditions {

// What sets one restructured-schedule screen apart from the others.
struct ScheduleVariant {
  QString name;                // the screen's name
  bool working = true;         // Edit, save and the three add buttons; false: a display that writes nothing
  bool find = true;            // Find by contract number works; otherwise it is shown and never enabled
  bool lookupOnLoad = true;    // loading a condition runs the contract look-up, turns cancel (and save) on and Find off
  bool codeCombos = true;      // display-only combos beside the contract's three codes
  bool typeCombo = true;       // loading a condition fills and unlocks the condition-type combo
  bool scheduleSwitch = false; // the buttons that switch between the current and the contractual schedule
  bool addLabels = true;       // the labels of the two calendar buttons
  bool rcpnoColumn = false;    // the schedule grid shows rcpno
  bool accountCode = false;    // the "รหัสบัญชี" button opens the account-code window
  bool stampsTime = false;     // date_e of a saved condition carries the time of the save
  bool contractOpen = true;    // the contract number takes typing from the opening, not only after Edit
  bool functionKeys = false;   // F2 to F5 type the company words from the opening on
  bool scheduleTitle = true;   // the caption names the restructuring of the repayment schedule
  bool printingName = true;    // the caption carries the trimmed printing name, not the office name as stored
};

// The five restructured-schedule screens: the working ones f_loan_cnd_dus,
// f_loan_cnd_ed1 and f_loan_cnd_duc, and the displays f_loan_cnd_duc_sh and
// f_loan_cnd_dus_sh.
[[nodiscard]] const QList<ScheduleVariant>& scheduleVariants();

// A restructured-schedule screen: a stored condition of a contract is
// loaded from the grid (or found by contract number) as the starting point
// of a new condition, saved under the record number the clerk types, with
// rows added by hand to the contract's current schedule and calculation
// calendar. Everything added or typed after Edit stays in memory until
// Save stores it in one short transaction; Cancel discards it. A calendar
// row added outside an edit is stored at once. The display variants read
// only: no path of them writes a table or opens a transaction.
class ScheduleConditionScreen : public ConditionScreen {
  Q_OBJECT
public:
  ScheduleConditionScreen(ui::ScreenContext& context, const ScheduleVariant& variant, QWidget* parent = nullptr);

  [[nodiscard]] const ScheduleVariant& variant() const { return m_variant; }
  // Whether an edit is open (Edit pressed, not yet saved or cancelled).
  [[nodiscard]] bool editing() const { return m_editing; }
  [[nodiscard]] data::TableBuffer& schedule() { return m_schedule; }
  [[nodiscard]] data::TableBuffer& calendar() { return m_calendar; }

public slots:
  void findCondition();   // cmdFind
  void editCondition();   // cmdedit
  void saveCondition();   // cmdAdd
  void cancelCondition(); // cmdCancel
  void exitSchedule();    // cmdExit
  void addScheduleRow();  // cmdAddgrid
  void addCalendarRow(conditions::CalendarRow kind); // Mycommandbuttom5, Mycommandbuttom6
  void openAccountCodes(); // cmdfindglacc

protected:
  QList<data::TableBuffer*> savedBuffers() override;
  void redrawWindow() override { redraw(); }

private:
  struct Buttons {
    bool save = false, cancel = false, find = true, exit = true;
  };
  void buildButtons();
  void connectHandlers();
  void gridClicked(int row, int column);
  void loadCondition(int conditionRow);
  void contractLookup();
  void showContractCodes();
  void enterProjects();
  void chooseProject(int row);
  void showOpenContracts();
  void refreshSchedules();
  void switchSchedule(bool current);
  void cellTyped(int row, int column);
  // Reads the schedule and calendar rows of the contract `mindex` into
  // their buffers: in place of the rows held when none is pending, beside
  // them otherwise. A contract read already is not read again.
  void readContract(const QString& mindex);
  // Reads the rows of the contracts held again (nothing may be pending).
  void rereadContracts();
  void redraw(bool reload = false);
  void fillScheduleGrids();
  void tint();
  void applyButtons();
  void clearCancelled();
  [[nodiscard]] HandRow handRow() const;
  [[nodiscard]] bool dueDateGiven();

  ScheduleVariant m_variant;
  data::TableBuffer m_schedule; // loan_dus
  data::TableBuffer m_calendar; // loan_duc
  QTableWidget* m_scheduleGrid = nullptr;
  QTableWidget* m_calendarGrid = nullptr;
  QList<GridColumn> m_scheduleColumns;
  QList<int> m_scheduleRows, m_calendarRows;
  QStringList m_contracts;    // the contract keys whose rows the schedule and calendar buffers hold
  QList<data::Record> m_projects, m_openContracts;
  Buttons m_buttons;
  bool m_editing = false;     // an edit is open
  bool m_edited = false;      // Edit succeeded once: it stays off, its boxes and cells open
  bool m_drawing = false;     // the grids are being filled or tinted
  QString m_shownRid;         // the condition loaded last
};

} // namespace conditions
