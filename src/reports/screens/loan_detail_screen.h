#pragma once

#include "data/result.h"
#include "ui/fields/field_set.h"
#include "ui/screen_context.h"
#include "ui/screen_entry.h"

#include <QWidget>

class QComboBox;
class QTableWidget;

namespace reports {

// The loan detail report screen (rep_summary_loan) and its older twin
// (rep_summary_loan1), which works for a province picked from the province
// table and has the month-ledger export in place of the year-ledger reports.
class LoanDetailScreen : public QWidget {
  Q_OBJECT
public:
  enum class Form { Current, Older };
  LoanDetailScreen(ui::ScreenContext& context, Form form, QWidget* parent = nullptr);

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }
  // Leaving the contract number box: the lookup that completes it.
  void lookUpContract();
  // A click in the contract list.
  void pickContract(int row);
  // The province box's selection (older form).
  void pickProvince(int index);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  [[nodiscard]] QString office() const;
  [[nodiscard]] bool provinceChosen();
  void showProjects();
  void pickProject(int row);
  void leaveProjectBox();
  void showContracts();
  void print(const QString& layout, const data::ResultTable& rows, const data::ResultTable& header = {});
  void show(const QString& title, const data::ResultTable& rows);
  void writeSheet(const QString& fileName, const data::ResultTable& rows);
  [[nodiscard]] QString ledgerPath(const QString& fileName) const;
  void openDesigner(const QString& layout);

  void receiptList();
  void interestFreeCard();
  void projectLoans();
  void disbursements();
  void receiptsByMonth();
  void outstandingLoans();
  void monthLedgerCard();
  void cumulativeDebtors();
  void remainingLoans(bool notRepaid);
  void yearTotals();
  void checkFile();
  void yearCheckFile();
  void monthLedgerExport();

  ui::ScreenContext& m_context;
  Form m_form;
  ui::FieldSet m_fields;
  QComboBox* m_project = nullptr;
  QComboBox* m_province = nullptr;
  QTableWidget* m_projects = nullptr;
  QTableWidget* m_contracts = nullptr;
  data::ResultTable m_provinces;
  data::ResultTable m_lastRows;
};

// Adds the two loan detail report screens to the registry.
void registerLoanDetailScreens(const ui::ScreenAdder& add);

} // namespace reports
