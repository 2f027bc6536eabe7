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
// printed, which is all the screen stores. What is typed into the
// receipt's boxes is never written.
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

protected:
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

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
  // The picked receipt's record number; empty while none is picked.
  [[nodiscard]] QString pickedRid() const;

  ui::FocusHooks* m_hooks = nullptr;
  ledger::CardEngine m_run;
  QTableWidget* m_list = nullptr;      // Grid1
  QTableWidget* m_contracts = nullptr; // lstLoan_rec
  QLabel* m_printed = nullptr;         // "ใบเสร็จนี้ พิมพ์แล้ว"
  QList<data::Record> m_rows;          // the list's receipts, in its order
  QList<data::Record> m_contractRows;
  QString m_order = QStringLiteral("date");
  std::optional<qint64> m_picked;      // the picked receipt's row number, until Cancel
  bool m_entering = false;             // the record date was left: Exit waits for Cancel
};

} // namespace receipts
