#pragma once

#include "ledger/rcp_ad.h"
#include "receipts/screens/receipt_entry_screen.h"

#include <optional>

class QTableWidget;

namespace receipts {

// The office receipt screen f_loan_rcp_ad: one receipt of loan_rcp per
// save for one contract, found by the name or contract-number search or the
// project's contract list; the balances before payment from the issue card
// run, the split of the amount paid, and the save that stores the receipt
// and stamps the contract in one transaction.
class OfficeReceiptScreen : public ReceiptEntryScreen {
  Q_OBJECT
public:
  explicit OfficeReceiptScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~OfficeReceiptScreen() override;

public slots:
  void saveReceipt();    // cmdAdd
  void processCard();    // cmdProcess
  void processHiddenCard(); // Command2, never shown: the receipt-issue card-run profile
  void splitAmount();    // cmdpay, and Mycommandbuttom9 (never shown)
  void splitPrincipal(); // cmdCapital
  void splitOlder();     // Mycommandbuttom1, never shown: the older split against the overdue principal
  void computeInterest(); // cmdInt, never shown: interest from the calculation date to the payment date
  void printCard();      // Command1, never shown: the card of the screen's last run, without a run

protected:
  [[nodiscard]] QList<QPair<const char*, QVariant>> receiptRowValues(const ReceiptKeys& keys) const override;
  void afterSave() override;
  void emptyRecord(bool cancelled) override;
  // The receipt and running receipt numbers, with the book and serial they continue.
  void numberReceipt(const QDate& recordDate) override;

private:
  using Boxes = ledger::BalanceBoxes;
  // Runs `read` and fills the balance boxes; with no card row, a message,
  // empty boxes and no split.
  void runCard(const CardReader& read, const QStringList& dates = cardRunDates());
  void buildLists();
  void connectHandlers();
  // The office's projects of projitms, shown in the project list.
  void officeProjects();
  void showProjects(const QList<QStringList>& projects);
  void projectListPicked(int row);
  void contractListPicked(int row);
  void copyContract(const data::Record& contract);
  void contractNumberLeft();
  void countReceipts();
  void showLists(const QStringList& names);
  // Whether the boxes hold a card row to work from; a message when not.
  [[nodiscard]] bool boxesFilled();
  void showSplit(const PaymentSplit& split, const char* amountBox);

  ledger::IssueCardRun m_run;
  QList<ledger::CardRow> m_card; // the card of the last run of either process button
  QList<QTableWidget*> m_lists; // lstProj, lstLoan_rec, lstLoan_rcp
  QTableWidget* m_grid = nullptr; // Grid2
  QList<QStringList> m_projects;      // the combo's rows: code, name, province, plan year
  QList<QStringList> m_shownProjects; // the project list's rows
  QList<data::Record> m_contractRows;
  QDate m_ldate;
  QList<QPair<QString, QVariant>> m_shownAfterSave; // the boxes as a save leaves them, but the record number
};

} // namespace receipts
