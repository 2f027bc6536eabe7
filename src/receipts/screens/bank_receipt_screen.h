#pragma once

#include "ledger/card_run.h"
#include "ui/record/record_screen.h"

#include <optional>

class QLabel;
class QTableWidget;

namespace ui {
class FocusHooks;
}

namespace receipts {

// The bank-receipt screen f_loan_rcp_ed1: the receipts the bank import
// made (loan_rcp rows with stu 1) in a list; a pick shows one with its
// contract; "พิมพ์ใบเสร็จแล้ว" counts in s_print that the picked receipt was
// printed, which is all the shown buttons store. The hidden save writes
// what is typed back into the picked receipt; the hidden prints give the
// contract's card and the fiscal year's bank-payment and receipt lists.
class BankReceiptScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  explicit BankReceiptScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~BankReceiptScreen() override;

  // A control of the screen by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void findReceipts();   // cmdFind
  void markPrinted();    // Mycommandbuttom3
  void cancelPick();     // cmdCancel
  void exitReceipts();   // cmdExit
  void processCard();    // cmdProcess, never shown: the bank-receipt card run
  void processExtendedCard(); // Command2, never shown: the bank-receipt screen's extended card run
  void showCard();       // Mycommandbuttom1
  void printCard();      // Command1, never shown
  void printBankPayments();   // cmdPrint11, never shown
  void printReceiptsByDate(); // cmdPrint1, never shown
  void saveReceipt();    // cmdSave, never shown
  void splitAmount();    // cmdPay, never shown
  void splitPrincipal(); // cmdCapital, never shown

protected:
  [[nodiscard]] std::optional<QString> closeRefusal() const override;
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void writeRecord(int row) override;
  void writeDirect() override;

private:
  void buildButtons();
  void connectHandlers();
  // Lists the bank receipts in `order`, keeping the picked one current.
  void listReceipts(const QString& order);
  void listClicked(int row, int column);
  void pick(int row);
  void contractNumberLeft();
  void emptyPick();
  void setPicked(bool picked);
  // Empties the save's buffer; every box stays open for typing.
  void dropBuffer();
  void printList(bool byReceiptDate);
  void cardRan(bool withRow);
  // The picked receipt's record number; empty while none is picked.
  [[nodiscard]] QString pickedRid() const;

  ui::FocusHooks* m_hooks = nullptr;
  ledger::CardEngine m_run;
  QTableWidget* m_list = nullptr;      // Grid1
  QTableWidget* m_contracts = nullptr; // lstLoan_rec
  QTableWidget* m_projectList = nullptr; // lstProj
  QList<QStringList> m_projects;       // the project box's projects
  QList<ledger::CardRow> m_card;       // the card of the screen's last run
  QLabel* m_printed = nullptr;         // "ใบเสร็จนี้ พิมพ์แล้ว"
  QList<data::Record> m_rows;          // the list's receipts, in its order
  QList<data::Record> m_contractRows;
  QString m_order = QStringLiteral("date");
  std::optional<qint64> m_picked;      // the picked receipt's row number, until Cancel
  bool m_entering = false;             // the record date was left: Exit waits for Cancel
};

} // namespace receipts
