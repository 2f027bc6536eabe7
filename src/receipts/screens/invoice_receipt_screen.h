#pragma once

#include "receipts/payment_split.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/record/record_screen.h"

#include <optional>

class QTableWidget;

namespace ui {
class FocusHooks;
}

namespace receipts {

// The invoice receipt screen f_loan_rcp_ad01: a receipt of loan_rcp for
// money paid against an invoice line of loan_adv, whose contract the line
// names; the balances from the invoice-receipt card run, the split into
// interest and principal, and the save that stores the receipt with the
// invoice's number and line key and stamps the contract, in one
// transaction. The invoice line itself is only read.
class InvoiceReceiptScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  explicit InvoiceReceiptScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~InvoiceReceiptScreen() override;

  // A control of the screen by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void saveReceipt();    // cmdAdd
  void cancelReceipt();  // cmdCancel
  void exitReceipts();   // cmdExit
  void processCard();    // cmdProcess
  void splitAmount();    // cmdpay
  void splitPrincipal(); // cmdCapital

protected:
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void saveRefused(const ui::CheckFailure& failure) override;
  void writeRecord(int row) override;
  void writeDirect() override;
  void afterSave() override;
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

private:
  void buildButtons();
  void buildLists();
  void connectHandlers();
  void proposeRecordNumber();
  void fillInvoiceList();
  void invoiceListPicked(int row);
  void invoiceKeyLeft();
  void searchTyped(const QString& column, const QString& typed);
  void gridPicked(int row, int column);
  void contractListPicked(int row);
  void contractNumberLeft();
  // Shows the contract and makes it the one the receipt belongs to.
  void takeContract(const data::Record& contract);
  void countReceipts();
  void fillReceiptsGrid();
  void emptyRecord();
  void showLists(const QStringList& names);
  void setEntering(bool entering);
  void focus(const QString& name);
  void setAmounts(const QList<QPair<const char*, common::Decimal>>& amounts);
  [[nodiscard]] common::Decimal amount(const char* control) const;
  [[nodiscard]] SplitBalances balances() const;

  ui::FocusHooks* m_hooks = nullptr;
  std::optional<ShownRun> m_shown;
  QList<QTableWidget*> m_lists; // lstLoan_adv, lstLoan_rec, lstLoan_rcp
  QTableWidget* m_search = nullptr; // Grid2
  QTableWidget* m_receipts = nullptr; // Grid1
  QList<data::Record> m_invoiceRows;
  QList<data::Record> m_searchRows;
  QList<data::Record> m_contractRows;
  std::optional<data::Record> m_contract; // the contract the receipt belongs to
  common::Decimal m_mpay;
  int m_mcount = 0;
  bool m_entering = false;
  bool m_saved = false;
  QString m_ridBeforeLeave;
};

} // namespace receipts
