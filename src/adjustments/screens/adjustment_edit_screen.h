#pragma once

#include "ledger/rcp_ad.h"
#include "ui/record/record_screen.h"

#include <optional>

class QTableWidget;

namespace ui {
class FocusHooks;
}

namespace adjustments {

// The adjustment edit screen f_loan_rcp1_ed: an adjustment document of
// loan_rcp picked from the list is corrected and saved back into the same
// row, found by its key; its record number cannot be changed. The card
// run of its contract up to a date, the two amount splits, and the save
// that stamps the row.
class AdjustmentEditScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  explicit AdjustmentEditScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~AdjustmentEditScreen() override;

  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void saveDocument();      // cmdSave
  void cancelDocument();    // cmdCancel
  void exitDocuments();     // cmdExit
  void processCard();       // cmdProcess
  void processHiddenCard(); // Command2, never shown: the adjustment-edit card-run profile
  void splitTotal();        // Mycommandbuttom2
  void splitPrincipal();    // Mycommandbuttom7
  // Never shown:
  void printCard();          // cmdDetail: the card of the last run on rep_detail22
  void splitInterestFirst(); // cmdPay
  void totalFromPrincipal(); // cmdCapital
  void showSchedule(QTableWidget* list, const QString& table); // Mycommandbuttom3, Mycommandbuttom4
  void orderDocuments(const QString& field);                   // Mycommandbuttom5, Mycommandbuttom6

protected:
  std::optional<ui::CheckFailure> check() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void writeRecord(int row) override;
  void showRow(int row) override;

private:
  // The run whose balances the screen shows.
  struct ShownRun {
    QString mindex;
    QDate asOf;
  };

  void buildLists();
  void connectHandlers();
  void showCommands();
  void showDocuments();
  void contractNumberLeft();
  void showRun(const std::function<ledger::BalanceBoxes(const QString& key, const QDate& asOf)>& run);
  [[nodiscard]] bool runShown() const;
  [[nodiscard]] common::Decimal amount(const char* control) const;

  ui::FocusHooks* m_hooks = nullptr;
  ledger::IssueCardRun m_run;
  std::optional<ShownRun> m_shown;
  QTableWidget* m_documents = nullptr; // Grid1
  QTableWidget* m_projects = nullptr;  // lstProj
  QTableWidget* m_contracts = nullptr; // lstLoan_rec
  QTableWidget* m_due = nullptr;       // lstDue
  QTableWidget* m_dus = nullptr;       // lstDus
  QList<ledger::CardRow> m_card;       // the rows of the last card run
  QList<data::Record> m_projectRows, m_contractRows;
};

} // namespace adjustments
