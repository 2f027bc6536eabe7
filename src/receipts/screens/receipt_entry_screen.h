#pragma once

#include "receipts/payment_split.h"
#include "receipts/screens/receipt_screen_parts.h"
#include "ui/record/record_screen.h"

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
  void exitReceipts(); // cmdExit

protected:
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void saveRefused(const ui::CheckFailure& failure) override;
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

  // A command button of the screen: in the cycle's bar, before its cancel
  // and exit, or beside the field `beside` (disabled until the screen
  // enables it).
  struct Command {
    const char* name;
    const char* caption;
    std::function<void()> run; // none: the button is placed unconnected
    const char* beside = nullptr;
    bool shown = true;
  };
  void placeCommands(const QList<Command>& commands);
  // Cancel runs `cancel` instead of the cycle's own.
  void replaceCancel(const std::function<void()>& cancel);

  // Declares the record number and its hooks: a proposal when it takes the
  // focus (until a contract is picked), the machine date when the record
  // date takes it, the entering state once the record date is left.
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
  // `list`: how many, the principal they paid and the date of the last in
  // stored order.
  struct ContractReceipts {
    int count = 0;
    common::Decimal principalPaid;
    QDate last;
  };
  ContractReceipts listContractReceipts(QTableWidget* list);

  // Fills the contract list with the contracts not closed whose project
  // name begins with the screen's, in contract-number order; their rows.
  QList<data::Record> fillContractList(QTableWidget* list);
  // The split buttons work once their amount takes the focus, and only
  // against the balances of a card row.
  void enableSplitsOnFocus();
  // Takes a card run's outcome: without a row the split buttons are off.
  void showRun(const std::optional<ShownRun>& run);
  // Makes the record number read-only once a contract is picked for it.
  void keepRecordNumber();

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

private:
  void searchTyped(const QString& column, const QString& typed);

  ui::FocusHooks* m_hooks = nullptr;
  QTableWidget* m_search = nullptr;
  QList<data::Record> m_searchRows;
  QString m_ridBeforeLeave;
};

} // namespace receipts
