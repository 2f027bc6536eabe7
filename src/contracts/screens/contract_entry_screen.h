#pragma once

#include "contracts/contract_entry.h"
#include "ui/record/record_screen.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace ui {
class BufferModel;
class FocusHooks;
class StGrid;
} // namespace ui

namespace members {
class MemberWindowList;
} // namespace members

namespace contracts {


// The contract entry screen f_loan_rec_ad: one new contract at a time, its
// header, member and land plot, disbursements and keyed instalments, saved
// with its companion rows in one transaction. The screen binds controls and
// calls ContractEntry; the record cycle does the rest.
class ContractEntryScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  explicit ContractEntryScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~ContractEntryScreen() override;

  [[nodiscard]] ContractEntry& entry() { return m_entry; }
  [[nodiscard]] ui::FieldSet& scheduleFields() { return m_schedule; }
  // A control of the header or of the schedule by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void saveContract();       // cmdadd
  void cancelContract();     // cmdCancel
  void addInstalment();      // cmdAddgrid
  void addDisbursement();    // cmdAddGrid1

protected:
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void saveRefused(const ui::CheckFailure& failure) override;
  void writeRecord(int row) override;
  QList<data::TableBuffer*> savedBuffers() override;
  void writeDirect() override;
  void afterSave() override;
  [[nodiscard]] std::optional<QString> closeRefusal() const override;
  // A new record shows its proposed contract number at once, not only when its box is entered.
  void stateEntered(ui::RecordState state) override;

private:
  void buildSchedule();
  void buildLists();
  void connectHandlers();
  [[nodiscard]] data::Record draft();
  [[nodiscard]] QString budgetYear() const;
  [[nodiscard]] int budgetGregorianYear() const;
  [[nodiscard]] common::Decimal principal() const;
  [[nodiscard]] QString farmerDigits() const;
  void focus(const QString& name);
  void stop(const QString& message);

  void proposeRecordNumber();
  void recordNumberLeft();
  void recordDateLeft();
  void projectPicked(bool allDefaults);
  void projectListPicked(int row);
  void codePicked(QComboBox* list, const QString& codeControl, const QString& nameControl);
  void contractNumberEntered();
  void proposeContractNumber();
  void contractNumberLeft();
  void buildKeys();
  void memberLeft();
  void memberListPicked(int row);
  void dateLeft(const QString& control, int highestFiscalYear, const QString& next);

  // Shows the lists named and hides the others.
  void showLists(const QStringList& names);
  // The same for a box of the contract's header: the disbursement list
  // lstLoan_iss keeps its state, hidden only by the instalment number and the adds.
  void showHeaderLists(const QStringList& names);
  void refreshTotals();
  void endRecord();
  void restoreOfficeFields();
  void applyLocks();
  [[nodiscard]] bool rentnoEditable() const;
  void keepAcrossRecords(const std::function<void()>& step);

  ContractEntry m_entry;
  ui::FieldSet m_schedule;
  ui::FocusHooks* m_hooks = nullptr;
  ui::BufferModel* m_instalmentModel = nullptr;
  ui::BufferModel* m_disbursementModel = nullptr;
  ui::StGrid* m_grid1 = nullptr;
  ui::StGrid* m_grid2 = nullptr;
  QList<QTableWidget*> m_lists;
  QList<data::Record> m_projects;
  members::MemberWindowList* m_members = nullptr; // lstCus
  data::Record m_contract;         // the contract row of the save under way
  QString m_ridBeforeLeave;
  bool m_firstRecord = true;       // the contract number cannot be typed over
  bool m_memberAttached = false;   // contract number, contract date and project locked
  bool m_rentnoReopened = false;   // a stored duplicate reopened the contract number
  bool m_exitLocked = false;       // the record date was left: the screen cannot close
  bool m_instalmentsLocked = false;
  bool m_disbursementsLocked = false;
  bool m_saved = false;
};

} // namespace contracts
