#pragma once

#include "ledger/card_row.h"
#include "receipts/payment_split.h"
#include "receipts/receipt_row.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/controls/screen_commands.h"
#include "ui/record/record_screen.h"
#include "ui/report_printer.h"

#include <QSet>

#include <functional>
#include <optional>

class QTableWidget;

namespace ui {
class FocusHooks;
}

namespace receipts {

// What the screens that issue a receipt share: the record number with its
// question, the searches that find the contract, the run whose balances
// are shown, the save's checks, and the entering state that keeps the
// screen open until the receipt is saved or cancelled. Each screen adds its
// fields, its card run, its split and the row it stores.
class ReceiptEntryScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  ReceiptEntryScreen(ui::ScreenContext& context, QWidget* parent);
  ~ReceiptEntryScreen() override;

  // A control of the screen by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void exitReceipts();  // cmdExit
  void cancelReceipt(); // cmdCancel

protected:
  std::optional<ui::CheckFailure> check() override;
  // The receipt row from the boxes, with the keys, the office, the rates
  // and the flags every receipt screen derives, then receiptRowValues().
  void writeRecord(int row) override;
  // Stamps the receipt's contract with the user and the time.
  void writeDirect() override;
  void afterSave() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void saveRefused(const ui::CheckFailure& failure) override;
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

  // The screen's command buttons, in the cycle's bar before its cancel and
  // exit or beside a box (disabled until the screen enables them); Exit
  // then asks as exitReceipts() does.
  using Command = ui::ScreenCommand;
  void placeCommands(const QList<Command>& commands);
  // Cancel runs `cancel` instead of the cycle's own.
  void replaceCancel(const std::function<void()>& cancel);

  // Declares the record number and its hooks: a proposal when it takes the
  // focus (until a contract is picked), the machine date when the record
  // date takes it, the entering state once the record date is left, and
  // then the numbers a looked-up contract waits for (numberOnceDated()).
  // `emptied` runs when the cycle's question about a number in use was
  // answered No and emptied the number.
  void declareRecordNumber(const std::function<void()>& emptied);
  // Connects the name and contract-number search boxes to the search grid
  // over the contracts of `filter` (a condition bound to false): typing
  // selects the first row that begins with the text, a click on one of the
  // first four columns hands its contract to `picked`.
  void attachContractSearch(QTableWidget* grid, const QString& filter,
                            const std::function<void(const data::Record&)>& picked);
  // A side list by name and column captions.
  struct SideList {
    const char* name;
    QStringList columns;
  };

  // The lists of the contract searches: the search grid Grid2, the contract
  // list lstLoan_rec and the contract's receipts lstLoan_rcp.
  [[nodiscard]] static QList<SideList> contractSideLists();
  // Puts the lists side by side below the fields, hidden; the lists in order.
  QList<QTableWidget*> addSideLists(const QList<SideList>& lists);

  // The contract's receipts of every kind, by its key txtMindex, shown in
  // `list`: how many, the principal they paid (both kept in m_mcount and
  // m_mpay) and the date of the last in stored order.
  struct ContractReceipts {
    int count = 0;
    common::Decimal principalPaid;
    QDate last;
  };
  ContractReceipts listContractReceipts(QTableWidget* list);

  // Entering txtRentno fills `list` (its rows into `rows`) and runs `shown`;
  // typing there, while the list shows, narrows it to the contract numbers
  // that begin with the text; scrolling it brings in the contracts beyond.
  void attachContractList(QTableWidget* list, QList<data::Record>& rows, const std::function<void()>& shown);
  // The split buttons work once their amount has taken the focus for this
  // receipt, and only against the balances of a card row.
  void enableSplitsOnFocus();
  // Takes a card run's outcome: without a row the split buttons are off.
  void showRun(const std::optional<ShownRun>& run);
  // Makes the record number read-only once a contract is picked for it.
  void keepRecordNumber();

  // The row fields a screen derives beyond writeRecord()'s own, given the receipt's keys.
  [[nodiscard]] virtual QList<QPair<const char*, QVariant>> receiptRowValues(const ReceiptKeys&) const { return {}; }
  // Opens with no stored rows shown and a new, empty receipt.
  void openEmpty();
  // Numbers the receipt of the contract just looked up (numberReceipt())
  // from the record date. Without one the clerk is asked for it (unless
  // `askForDate` is false), and the numbers wait until the record date is
  // left holding a date, or the save comes; a record date changed after
  // the numbering numbers the receipt again.
  void numberOnceDated(bool askForDate = true);
  // Writes the receipt's numbers as the screen's rules give them for the
  // record date `recordDate`.
  virtual void numberReceipt(const QDate& recordDate) = 0;
  // Empties the receipt for the next one, after a save or (`cancelled`) a cancel.
  virtual void emptyRecord(bool cancelled) = 0;
  // What every screen's emptying shares: the boxes but `kept` emptied, the
  // office and user boxes filled, the item 0, the record number open again,
  // no contract, run or receipts counted, and the screen ready.
  void emptyReceipt(const QStringList& kept);
  // The cycle's save of the new receipt; whether it stored it.
  bool saveReceiptNew();
  // The principal left (txtCapital): the card's principal left, or without
  // one the amount lent less the principal the contract's receipts paid.
  void showPrincipalLeft();
  // Prints the card rows `rows` on the statement layout with `job`'s header
  // and values; a failed read shows its message.
  void printStatement(ui::ReportJob job, const QList<ledger::CardRow>& rows);

  void proposeRecordNumber();
  void setEntering(bool entering);
  void focus(const QString& name);
  [[nodiscard]] ui::FocusHooks* hooks() const { return m_hooks; }
  [[nodiscard]] common::Decimal amount(const char* control) const;
  // The split's balances: txtCapital, txt_totint, txt_pay, txt_charge, txt_credit.
  [[nodiscard]] SplitBalances balances() const;

  std::optional<ShownRun> m_shown;
  std::optional<data::Record> m_contract; // the contract the receipt belongs to
  bool m_entering = false;
  common::Decimal m_mpay; // the principal the contract's receipts paid
  int m_mcount = 0;       // how many receipts the contract has

private:
  void enableSplits();
  void recordDateLeft();
  void numberFromRecordDate();

  ui::FocusHooks* m_hooks = nullptr;
  QSet<QString> m_splitBoxesEntered; // the amount boxes entered since the receipt began
  bool m_numbersDue = false; // a contract was looked up for this receipt: it is numbered from the record date
  QDate m_numberedOn;        // the record date the receipt's numbers were made from; none before
  QString m_ridBeforeLeave;
  bool m_saved = false;
};

} // namespace receipts
