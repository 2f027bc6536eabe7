#pragma once

#include "data/result.h"
#include "reports/debt_status.h"
#include "reports/summary_balance.h"
#include "ui/fields/field_set.h"
#include "ui/screen_context.h"
#include "ui/screen_entry.h"

#include <QWidget>

#include <functional>

class QComboBox;

namespace reports {

// The loan summary screen "รายงานสรุปการกู้ยืมเงิน" (objectName
// "rep_summary"): a project picked in cboprojcode (the office's projects of
// projitms) and the period txtDate_start to txtDate_stop feed the contract
// balance lists, the yearly and monthly summaries, the ledger sums by
// contract and fiscal year, the debt-status reports and the payment detail.
// Each button builds its result afresh, then prints it on its layout of
// report_loan, writes it as an Excel 2.0 check file into the installation's
// root (asking first before replacing a file), or shows row windows. The
// screen writes no table.
class SummaryScreen : public QWidget {
  Q_OBJECT
public:
  explicit SummaryScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fillProjects();
  void pickProject(int index);
  // The data folder the ledger tables lie in.
  [[nodiscard]] QString ledgerFolder() const;
  // The wexas_y or wexas_m rows of the data folder, read at each use.
  [[nodiscard]] LedgerSource ledger(const QString& file) const;
  [[nodiscard]] BalanceRequest balanceRequest() const;
  [[nodiscard]] DebtStatusRequest debtRequest(DebtStatusShape shape) const;
  [[nodiscard]] data::ResultTable balanceList(char variant) const;
  // Runs `work`, showing a failure's message instead.
  void guarded(const std::function<void()>& work);
  void print(const QString& layout, const data::ResultTable& rows);
  void exportFile(const QString& fileName, const data::ResultTable& rows);
  // The office code check of the province-checked buttons: false, after its message, without one.
  bool officeGiven();
  void openDesigner(const QString& layout);
  void showRows(const QString& title, const data::ResultTable& rows);

  ui::ScreenContext& m_context;
  ui::FieldSet m_fields;
  QComboBox* m_project = nullptr;
  data::ResultTable m_projects; // the rows cboprojcode lists
  data::ResultTable m_lastRows; // what the last print handed its layout, for the layout editor
};

// Hands the loan summary screen to the shell's menus.
void registerSummaryScreens(const ui::ScreenAdder& add);

} // namespace reports
