#pragma once

#include "maintenance/contract_edit.h"
#include "maintenance/schedule_rekey.h"
#include "maintenance/screens/contract_grids.h"
#include "maintenance/screens/contract_header.h"
#include "ui/record/record_screen.h"

#include <functional>
#include <memory>

class QLabel;

namespace contracts {
class ContractList;
}

namespace ui {
class FocusHooks;
}

namespace maintenance {

// The card runs of the court screen's buttons that are not shown. Each
// receives the screen's context and a contract key: the old contract's key
// (the court contract's ref_id) with the court-order date (the court
// contract's trnf_date, where its card ends) for the old-contract card, the
// loaded contract's key for the court card. An unset run leaves its button
// idle.
struct CourtCardRuns {
  std::function<void(ui::ScreenContext&, const QString& key, const QDate& courtOrder)> oldContractCard; // Command1
  std::function<void(ui::ScreenContext&, const QString& key)> courtCard;       // cmdProcess
};

// The contract edit screen f_loan_rec_ed0, the court-order and changed
// contracts screen f_loan_rec_ed1 and their read-only twins f_loan_rec_ed_sh
// and f_loan_rec_ed1_sh: the list of contracts (court-order ones only on
// the court screens), the loaded contract's header and lists of its rows;
// on the working screens also Edit, Confirm, Cancel and cancelling (edit)
// or deleting (court) the contract, and on the court screen the new
// schedule keyed instalment by instalment. The loaded contract is the one the
// save writes, whatever is typed or clicked afterwards; nothing is loaded
// while an edit is open.
class ContractEditScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  ContractEditScreen(ui::ScreenContext& context, HeaderMode mode, CourtCardRuns runs = {}, QWidget* parent = nullptr);
  ~ContractEditScreen() override;

  [[nodiscard]] ContractEdit& edit() { return m_edit; }
  [[nodiscard]] contracts::ContractList* list() const { return m_list; }
  [[nodiscard]] bool editing() const { return m_editing; }
  // The court screen's instalment entry.
  [[nodiscard]] ui::FieldSet& entryFields() { return m_entry; }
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
  void addInstalment();         // cmdAddgrid
  void deleteSchedule();        // cmdDelgrid
  void deleteConditionTwins();  // cmdDelgrid1
  void lookUpOldContract();     // leaving txtRef_id on the court display
  void reloadFromList();        // a click in the item column of DUE, ISS or CND
  void showRowIdentity(const data::Record& row); // a click in the item column of DUS or DUC

protected:
  QList<data::TableBuffer*> savedBuffers() override;
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

private:
  void buildGrids();
  void buildCourtParts();
  void connectCourtFields();
  void loadReceipts();
  void refreshScheduleEntry();
  [[nodiscard]] bool court() const { return isCourt(m_mode); }
  void buildButtons();
  // Loads the contracts that `where` keeps in the list's order of `field`,
  // where the list shows them from (`sight`), and puts the list in it.
  void listContracts(const QString& where, const QString& field,
                     data::TableBuffer::Sight sight = data::TableBuffer::Sight::First);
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
  [[nodiscard]] bool courtTwin() const { return m_mode == HeaderMode::CourtDisplay; }

  HeaderMode m_mode;
  ContractEdit m_edit;
  ContractHeader* m_header = nullptr;
  ui::FocusHooks* m_hooks = nullptr;
  contracts::ContractList* m_list = nullptr;
  QList<ChildGrid> m_grids;
  ui::FieldSet m_entry;             // the court screen's instalment entry
  ScheduleRekey m_rekey{m_edit};
  CourtCardRuns m_runs;
  std::unique_ptr<data::TableBuffer> m_receipts;     // the contract's own receipts
  std::unique_ptr<data::TableBuffer> m_oldReceipts;  // the old contract's receipts, by date
  QDate m_datesCopiedFrom;          // the record date last copied into the three dates
  QLabel* m_paidOff = nullptr;
  QLabel* m_cancelled = nullptr;
  bool m_editing = false;
  bool m_oldContractOpen = false;   // the court display's old-contract box takes typing
  bool m_unrestricted = false;      // the court list shows every contract after an old-contract look-up
  QDate m_today;
};

} // namespace maintenance
