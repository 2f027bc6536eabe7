#pragma once

#include "plans/plans.h"
#include "ui/grid/buffer_model.h"
#include "ui/record/record_screen.h"
#include "ui/screen_entry.h"

class QHBoxLayout;
class QTableView;

namespace ui {
class BufferModel;
class FocusHooks;
} // namespace ui

namespace plans {

// What the plan screens share: the office's values in their read-only boxes
// (never loaded from a row), the list of the screen's rows in number order
// whose click picks a row, the prints and their designer buttons.
class PlanRecordScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  PlanRecordScreen(ui::ScreenContext& context, Series series, const QString& name, QWidget* parent = nullptr);

  [[nodiscard]] QTableView* list() const { return m_list; }
  [[nodiscard]] QWidget* control(const QString& name) const;

protected:
  // Puts the list of rows below the boxes.
  void buildList(const QList<ui::GridColumn>& columns);
  void reload();
  // A print button with its layout's designer button ("แก้", administrators only).
  void addPrint(const char* name, const char* caption, const QString& layout,
                std::function<data::ResultTable()> rows, std::function<void()> before = {});
  // Puts the office's values into their boxes.
  void showOffice();
  void showRow(int row) override;
  [[nodiscard]] ui::FocusHooks& hooks() { return *m_hooks; }
  // Proposes today in a date box entered while adding.
  void todayOnEnterWhileAdding(const char* control);
  // Sets the boxes named read-only or open.
  void lock(const QStringList& controls, bool readOnly);
  // The approvers' combo: choosing one copies its code and name into the boxes named.
  void attachApprovers(const QString& codeBox, const QString& nameBox);
  // Lists the screen's rows in the list; off while adding.
  void listState(ui::RecordState state);
  // Computes the item and reference of a new row into txtItem and txtRef_id.
  void proposeItem();
  // The command buttons of a mode: every one the screen has in sight, each
  // enabled as the mode allows (Delete only while editing, where `deletes`).
  void modeButtons(ui::RecordState state, bool deletes);

  Series m_series;
  QStringList m_hiddenButtons; // the record cycle's buttons this screen has not

private:
  QTableView* m_list = nullptr;
  ui::BufferModel* m_model = nullptr;
  ui::FocusHooks* m_hooks = nullptr;
  QHBoxLayout* m_prints = nullptr;
};

// The annual credit plan screen (f_loan_plan) and its approval screen
// (f_loan_plan_app), which writes only the approval of a chosen plan.
class PlanScreen : public PlanRecordScreen {
  Q_OBJECT
public:
  enum class Mode { Entry, Approval };
  PlanScreen(ui::ScreenContext& context, Mode mode, QWidget* parent = nullptr);

protected:
  std::optional<ui::CheckFailure> check() override;
  void writeRecord(int row) override;
  void stateEntered(ui::RecordState state) override;

private:
  void numberLeft();
  Mode m_mode;
};

// The plan adjustment screen (f_loan_plan_ed) with the three plan reports.
class AdjustmentScreen : public PlanRecordScreen {
  Q_OBJECT
public:
  explicit AdjustmentScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

protected:
  std::optional<ui::CheckFailure> check() override;
  void writeRecord(int row) override;
  void stateEntered(ui::RecordState state) override;

private:
  void numberLeft();
  void planChosen();
  void forceSign(int which);
  void showRemaining();
};

void registerScreens(const ui::ScreenAdder& add);

} // namespace plans
