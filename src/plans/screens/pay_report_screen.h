#pragma once

#include "data/result.h"
#include "plans/debt_status.h"
#include "plans/disbursements.h"
#include "ui/fields/field_set.h"
#include "ui/screen_entry.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class QComboBox;
class QGridLayout;
class QPushButton;

namespace plans {

// The disbursement report screen "รายงานสรุปการจ่ายเงินกู้" (objectName
// "rep_loan_pay"): a report period (txtDate_start, txtDate_stop), a
// project chosen in cboprojcode, and a button per report that prints it
// through its layout, with an "xls" button beside it that writes the same
// rows as an Excel 5 workbook in the installation's root (named by the
// export's title, the office code and the period stop; an existing file is
// replaced only after a question) and a designer button ("แก้",
// administrators only). The debt-status summaries read the fund's ledger
// tables from the data folder. The screen writes no table.
class PayReportScreen : public QWidget {
  Q_OBJECT
public:
  explicit PayReportScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] ui::FieldSet& fields() { return m_fields; }
  [[nodiscard]] Period period() const;
  [[nodiscard]] QString project() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // One report: its print button, its export button and its designer
  // button, each left out when its name is empty.
  struct Report {
    const char* print = "";
    const char* caption = "";
    const char* xls = "";
    const char* design = "";
    QString layout;
    QString folder = QStringLiteral("report_loan");
    QString title; // the export's title
    bool shown = true;
    std::function<data::ResultTable()> rows;         // what the layout prints
    std::function<data::ResultTable()> exported;     // what the export writes
    std::function<QVariantMap(const data::ResultTable&)> values = {}; // values beside the rows
  };
  void add(const Report& report);
  void addButton(QPushButton* button, int column);

  void showProjects();
  void leaveProjects();
  void print(const Report& report);
  void exportSheet(const QString& title, const data::ResultTable& rows);
  // Writes the rows as an Excel 5 workbook; an existing file only after a question.
  void writeSheet(const QString& path, const data::ResultTable& rows);
  void design(const Report& report);
  // Runs a report step, showing a failure instead of what it would give.
  bool guarded(const std::function<void()>& step);
  void showRows(const QString& title, const data::ResultTable& rows);

  // The debt-status rows of the fund ledger table (year or month run).
  data::ResultTable debtStatusSummary(bool check);
  data::ResultTable borrowingTypeRows();
  data::ResultTable borrowingTypeExportRows();
  void monthFile();
  // An older summary's rows, its browse windows shown first; keeps its totals for the print.
  data::ResultTable olderRows(OlderSummary variant);
  // The four outstanding-debt check lists, shown one after the other or written to their files.
  void outstandingChecks(bool files);

  ui::ScreenContext& m_context;
  ui::FieldSet m_fields;
  QComboBox* m_project = nullptr;
  data::ResultTable m_projects; // the office's projects the chooser lists
  QGridLayout* m_buttons = nullptr;
  int m_row = 0;
  QVariantMap m_olderTotals;
  data::ResultTable m_lastRows; // what the last print handed its layout, for the designer
};

void registerPayReportScreen(const ui::ScreenAdder& add);

} // namespace plans
