#pragma once

#include "contracts/pending_contract.h"
#include "ui/record/record_screen.h"

class QTableWidget;

namespace ui {
class BufferModel;
class StGrid;
} // namespace ui

namespace ui {
class FocusHooks;
}

namespace contracts {

class ContractList;

// The request contract screen f_loan_rec_ad0: completes a pending contract
// that the transfer of an approved loan request created. The clerk picks it
// from the list, types its contract date, loan date and remarks, keys the
// instalments (with the request's grace years) and the disbursements, and
// saves them into the pending row and its child rows in one transaction.
// The screen binds controls and calls PendingContract; the record cycle
// does the save.
class PendingContractScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  explicit PendingContractScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~PendingContractScreen() override;

  [[nodiscard]] PendingContract& completion() { return m_completion; }
  [[nodiscard]] ui::FieldSet& scheduleFields() { return m_schedule; }
  [[nodiscard]] ContractList* list() const { return m_list; }
  // A control of the header or of the schedule by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;
  [[nodiscard]] bool isPicked() const { return m_picked; }

public slots:
  void pickContract(int row); // a click in the first ten columns of Grid1
  void saveContract();        // cmdadd
  void cancelContract();      // cmdCancel
  void exitContract();        // cmdExit
  void addInstalment();       // cmdAddgrid
  void addDisbursement();     // cmdAddGrid1

protected:
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void writeRecord(int row) override;
  QList<data::TableBuffer*> savedBuffers() override;
  void writeDirect() override;
  void showRow(int row) override;
  void afterSave() override;
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

private:
  void buildSchedule();
  void connectHandlers();
  void loadPending();
  [[nodiscard]] data::Record draft();
  void browse();
  void applyButtons();
  void refreshSchedule();
  void clearHeader();
  void showLists(const QStringList& names);
  void focus(const QString& name);

  PendingContract m_completion;
  ui::FieldSet m_schedule;
  ui::FocusHooks* m_hooks = nullptr;
  ContractList* m_list = nullptr;
  ui::BufferModel* m_instalmentModel = nullptr;
  ui::BufferModel* m_disbursementModel = nullptr;
  ui::StGrid* m_grid3 = nullptr;
  ui::StGrid* m_grid2 = nullptr;
  QList<QTableWidget*> m_lists;
  data::Record m_contract; // the contract row of the save under way
  bool m_picked = false;
  bool m_showing = false;  // a pick is filling the header
  bool m_saved = false;
};

} // namespace contracts
