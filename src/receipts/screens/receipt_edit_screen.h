#pragma once

#include "ledger/card_run.h"
#include "ledger/receipt_profiles.h"
#include "ui/record/record_screen.h"

#include <optional>

class QModelIndex;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;

namespace ui {
class BufferModel;
class FocusHooks;
} // namespace ui

namespace receipts {

// The receipt-edit screen f_loan_rcp_ed11 and, in its display mode, the
// receipt display screen f_loan_rcp_ed_sh. Both list the stored receipts
// and show a picked one beside its contract. The edit screen also runs the
// receipt-edit card run to show the balances before the payment, splits the
// amount again, rewrites the picked row in one transaction and prints the
// contract's card and the fiscal year's receipt lists. The display screen
// writes nothing, whatever is typed or pressed.
class ReceiptEditScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  enum class Mode { Edit, Display };

  explicit ReceiptEditScreen(ui::ScreenContext& context, Mode mode = Mode::Edit, QWidget* parent = nullptr);
  ~ReceiptEditScreen() override;

  // A control of the screen by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void findReceipt();         // cmdFind
  void processCard();         // cmdProcess
  void splitAmount();         // cmdPay
  void splitPrincipal();      // cmdCapital
  void saveReceipt();         // cmdSave
  void cancelReceipt();       // cmdCancel
  void exitReceipts();        // cmdExit
  void showCardTable();       // Mycommandbuttom1
  void printCard();           // Command1
  void printBankPayments();   // cmdPrint11
  void printReceiptsByDate(); // cmdPrint1

protected:
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void writeRecord(int row) override;
  void writeDirect() override;

private:
  enum class Phase { Browsing, Picked, Saved };

  // The run whose balances the screen shows: for which receipt, contract and dates.
  struct ShownRun {
    qint64 receipt = 0; // rowno of the receipt picked when it ran; 0 for none
    QString mindex;
    QDate payDate, receiptDate;
  };

  [[nodiscard]] bool editing() const { return m_mode == Mode::Edit; }
  void declare();
  void addButtons();
  void buildLists();
  void buildGrid();
  void connectHandlers();
  // The list's rows: those of the list's filter, read a window at a time.
  [[nodiscard]] QString listWhere() const;
  [[nodiscard]] QVariantList listParams() const;
  // Reads the last rows in the list's order, or (`from`) the rows from the
  // first contract number at or after the text on, in contract-number order;
  // `throughCycle`: as the record cycle reads its rows (the first shown),
  // otherwise only the rows listed change.
  void readList(const std::optional<QString>& from, bool throughCycle);
  void reloadList(bool throughCycle = true);
  void sortList(const QString& field);
  // Puts the list in contract-number order from `rentno` on.
  void listFrom(const QString& rentno);
  // At either end of the list the rows beyond come in.
  void listScrolled(int value);
  void gridClicked(const QModelIndex& index);
  void pick(int bufferRow);
  void showPicked(const data::Record& receipt);
  void showContractOf(const std::optional<data::Record>& contract);
  void typedSearch(const QString& typed);
  [[nodiscard]] int firstListedWithRentno(const QString& start) const;
  void contractNumberLeft();
  void copyProject(int index);
  void projectListPicked(int row);
  void contractListPicked(int row);
  void showRemainingPrincipal();
  void showBoxes(const ledger::ReadBack& boxes);
  void emptyBalances();
  void setPhase(Phase phase);
  void applyEditability();
  void print(const QString& layout, const data::ResultTable& rows, const QVariantMap& values = {});
  void openDesigner(const QString& layout);
  void focus(const QString& name);
  [[nodiscard]] common::Decimal amount(const char* control) const;
  [[nodiscard]] bool runShownForPicked() const;

  Mode m_mode;
  Phase m_phase = Phase::Browsing;
  ui::FocusHooks* m_hooks = nullptr;
  ledger::CardEngine m_engine;
  QString m_sortField; // the list's order, kept until the screen closes
  QString m_tinted;    // the record number in txtRid: its rows stand out in the list
  ui::BufferModel* m_model = nullptr;
  QSortFilterProxyModel* m_order = nullptr;
  QTableView* m_grid = nullptr;           // Grid1
  QTableWidget* m_projectList = nullptr;  // lstProj
  QTableWidget* m_contractList = nullptr; // lstLoan_rec
  QList<QStringList> m_projects;          // code, name, province name, plan year
  QList<data::Record> m_contractRows;
  std::optional<ShownRun> m_shown;
  qint64 m_picked = 0;      // rowno of the picked receipt; 0 before a pick
  bool m_everPicked = false;
  common::Decimal m_mpint1; // the picked receipt's stored pint_1
  bool m_recordDateLeft = false; // the focus left txtMdate since the last save or Cancel
  bool m_extending = false;      // rows beyond an end of the list are coming in
};

} // namespace receipts
