#pragma once

#include "ledger/card_run.h"
#include "ledger/screens/card_prints.h"
#include "ledger/statement_queries.h"
#include "ui/fields/field_set.h"
#include "ui/report_printer.h"
#include "ui/screen_context.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace ledger {

// The debtor statement "รายงานรายละเอียดลูกหนี้รายตัว" (objectName
// "rep_loan_detail"): pick a project in cboprojcode (its list lstProj opens
// when the box takes the focus) and a contract in txtRentno (lstLoan_rec),
// both lists in the form's pick-list band; see the debtor's details and the
// Code 128 barcode of the office code and contract number (label
// "barcode"), print the contract's card up to txtmdate with cmdProcess, and
// print the contract's receipts between txtDate_start and txtDate_stop with
// Command3. cmdProcess1 and cmdprocess2
// (hidden) print the cards of every contract of the project up to txtmdate
// with rep_detail24 or rep_detail25. Command1, Command6 and
// Command11 (hidden) print every document of the contract, the project's
// monthly receipt sums and the project's adjustment documents; the "แก้"
// buttons open a layout in the layout editor for administrators. The screen
// writes no table; the card run it starts fills the session's card.
class DebtorStatementScreen : public QWidget {
  Q_OBJECT
public:
  explicit DebtorStatementScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }
  // The barcode text now shown: office code and contract number.
  [[nodiscard]] QString barcodeText() const { return m_barcodeText; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Shows the project chosen.
  void takeProject(const QStringList& project);
  void showContracts();
  void pickContract(int row);
  void leaveContractNumber();
  void printCard();
  void printProjectCards(const QString& layout);
  // Whether both dates of the period are typed; otherwise the empty one is named.
  bool periodEntered();
  void printReceipts(ReceiptList kind, const QString& layout);
  void printMonthlySummary();
  void openDesigner(const QString& layout);
  void hideLists();
  void showBarcode(const QString& text);
  ui::ReportJob job(const QString& layout, data::ResultTable rows) const;
  // Keeps the job's rows for the layout editor and prints it.
  void hand(ui::ReportJob printJob);

  ui::ScreenContext& m_context;
  ui::FieldSet m_fields;
  CardPrints m_prints; // the contract card run, and the project day run of cmdProcess1 and cmdprocess2
  QComboBox* m_project = nullptr;
  QTableWidget* m_projects = nullptr;
  QTableWidget* m_contracts = nullptr;
  QLabel* m_barcode = nullptr;
  QPushButton* m_process = nullptr;
  QPushButton* m_process1 = nullptr;
  QPushButton* m_process2 = nullptr;
  QString m_barcodeText;
  data::ResultTable m_lastRows; // what the last print handed its layout, for the layout editor
  std::shared_ptr<const platform::ReportRows> m_lastSource; // or where it read them from, for a project's print
};

} // namespace ledger
