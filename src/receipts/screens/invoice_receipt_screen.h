#pragma once

#include "ledger/card_run.h"
#include "receipts/screens/receipt_entry_screen.h"

#include <optional>

class QTableWidget;

namespace receipts {

// The invoice receipt screen f_loan_rcp_ad01: a receipt of loan_rcp for
// money paid against an invoice line of loan_adv, whose contract the line
// names; the balances from the invoice-receipt card run, the split into
// interest and principal, and the save that stores the receipt with the
// invoice's number and line key and stamps the contract, in one
// transaction. The invoice line itself is only read.
class InvoiceReceiptScreen : public ReceiptEntryScreen {
  Q_OBJECT
public:
  explicit InvoiceReceiptScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~InvoiceReceiptScreen() override;

public slots:
  void saveReceipt();    // cmdAdd
  void processCard();    // cmdProcess
  void splitAmount();    // cmdpay
  void splitPrincipal(); // cmdCapital
  void printCard();      // Command1

protected:
  void emptyRecord(bool cancelled) override;
  // Both receipt numbers by the rule of a contract found by its number.
  void numberReceipt(const QDate& recordDate) override;

private:
  void buildLists();
  void connectHandlers();
  void fillInvoiceList();
  void invoiceListPicked(int row);
  void invoiceKeyLeft();
  void contractListPicked(int row);
  void contractNumberLeft();
  // Shows the contract and makes it the one the receipt belongs to.
  void takeContract(const data::Record& contract);
  void countReceipts();
  void fillReceiptsGrid();
  void showLists(const QStringList& names);

  ledger::CardEngine m_run;
  QList<QTableWidget*> m_lists; // lstLoan_adv, lstLoan_rec, lstLoan_rcp
  QTableWidget* m_search = nullptr; // Grid2
  QTableWidget* m_receipts = nullptr; // Grid1
  QList<data::Record> m_invoiceRows;
  QList<data::Record> m_contractRows;
};

} // namespace receipts
