#pragma once

#include "adjustments/adjustment_document.h"
#include "ledger/rcp_ad.h"
#include "ui/record/record_screen.h"

#include <functional>
#include <optional>

class QTableWidget;

namespace ui {
class FocusHooks;
}

namespace adjustments {

// The adjustment entry screen f_loan_rcp1_ad: one adjustment document of
// loan_rcp per save for one contract, with the contract's card run up to
// the document date before it, the two amount splits, and the save that
// stores the document and stamps the contract in one transaction.
class AdjustmentEntryScreen : public ui::RecordScreen {
  Q_OBJECT
public:
  explicit AdjustmentEntryScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
  ~AdjustmentEntryScreen() override;

  // A control of the screen by its name.
  [[nodiscard]] QWidget* control(const QString& name) const;

public slots:
  void saveDocument();     // cmdAdd
  void cancelDocument();   // cmdCancel
  void exitDocuments();    // cmdExit
  void processCard();      // cmdProcess
  void processHiddenCard(); // Command2, never shown: the adjustment-entry card-run profile
  void splitTotal();       // cmdpay
  void splitPrincipal();   // cmdCapital
  void printSlip();        // cmdprin, never shown: the last document's slip
  void printCardBefore();  // Command1, never shown: the card of the last run
  void computeInterest();  // Mycommandbuttom1, never shown

protected:
  std::optional<ui::CheckFailure> check() override;
  void writeRecord(int row) override;
  void writeDirect() override;
  void afterSave() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The run whose rates and balances the screen shows.
  struct ShownRun {
    QString mindex;
    QDate payDate, documentDate;
  };

  void buildLists();
  void connectHandlers();
  // Runs `run` over the shown contract and dates and shows its boxes of
  // `names`; the run is the shown one once it went through.
  void runCard(const QStringList& names,
               const std::function<ledger::BalanceBoxes(const QString& key, const QDate& payDate,
                                                        const QDate& documentDate)>& run);
  void contractPicked(const data::Record& contract);
  void contractNumberLeft();
  void documentPicked(int row);
  void showEarlierRows();
  void emptyDocument();
  void startNumber();
  void setEntering(bool entering);
  void focus(const QString& name);
  [[nodiscard]] NewDocument document() const;
  [[nodiscard]] common::Decimal amount(const char* control) const;

  ui::FocusHooks* m_hooks = nullptr;
  ledger::IssueCardRun m_run;
  std::optional<ShownRun> m_shown;
  QList<ledger::CardRow> m_card;          // the rows of the last card run
  std::optional<data::Record> m_contract; // the contract the document is for
  QTableWidget* m_documents = nullptr;    // Grid1
  QTableWidget* m_search = nullptr;       // Grid2
  QTableWidget* m_contracts = nullptr;    // lstLoan_rec
  QTableWidget* m_earlier = nullptr;      // lstLoan_rcp
  QList<data::Record> m_documentRows, m_contractRows;
  bool m_saved = false;
};

} // namespace adjustments
