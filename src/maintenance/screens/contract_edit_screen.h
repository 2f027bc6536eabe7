#pragma once

#include "maintenance/contract_edit.h"
#include "maintenance/screens/contract_grids.h"
#include "maintenance/screens/contract_header.h"
#include "ui/record/record_screen.h"

class QLabel;

namespace contracts {
class ContractList;
}

namespace ui {
class FocusHooks;
}

namespace maintenance {

// The contract edit screen f_loan_rec_ed0 and its read-only twin
// f_loan_rec_ed_sh: the list of every contract, the loaded contract's
// header and its five lists of rows; on the edit screen also Edit, Confirm,
// Cancel and cancelling the contract. The loaded contract is the one the
// save writes, whatever is typed or clicked afterwards; nothing is loaded
// while an edit is open.
class ContractEditScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  ContractEditScreen(ui::ScreenContext& context, HeaderMode mode, QWidget* parent = nullptr);
  ~ContractEditScreen() override;

  [[nodiscard]] ContractEdit& edit() { return m_edit; }
  [[nodiscard]] contracts::ContractList* list() const { return m_list; }
  [[nodiscard]] bool editing() const { return m_editing; }
  // A control by its name (header, grids, buttons, labels).
  [[nodiscard]] QWidget* control(const QString& name) const;
  // The machine date the cancelling guards compare with (tests set another).
  void setToday(const QDate& today) { m_today = today; }

public slots:
  void loadContract(int row);   // a click in the first ten columns of Grid1
  void findRecordNumber();      // cmdFind
  void findContractNumber();    // Mycommandbuttom1
  void startEdit();             // cmdedit
  void confirmEdit();           // cmdadd
  void cancelEdit();            // cmdCancel
  void exitEdit();              // cmdExit
  void cancelContract();        // cmdDelete

protected:
  QList<data::TableBuffer*> savedBuffers() override;
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

private:
  void buildGrids();
  void buildButtons();
  void showLoaded();
  void refreshGrids();
  void setButtons(bool edit, bool confirm, bool cancelContract, bool cancel, bool exit);
  void applyLocks();
  void clearSearchFields();
  // Moves the list to the first contract, in `field` order, whose `field` begins with the box's text; a
  // message and the cleared search boxes when there is none (or while editing, nothing).
  std::optional<int> findBy(const QString& field, const QString& control, const QString& message);
  void focus(const QString& name);
  void stop(const QString& message);
  [[nodiscard]] int listRowOf(qint64 rowno) const;
  [[nodiscard]] QDate today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }
  [[nodiscard]] bool displayOnly() const { return isDisplay(m_mode); }

  HeaderMode m_mode;
  ContractEdit m_edit;
  ContractHeader* m_header = nullptr;
  ui::FocusHooks* m_hooks = nullptr;
  contracts::ContractList* m_list = nullptr;
  QList<ChildGrid> m_grids;
  QLabel* m_paidOff = nullptr;
  QLabel* m_cancelled = nullptr;
  bool m_editing = false;
  QDate m_today;
};

} // namespace maintenance
