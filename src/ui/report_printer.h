#pragma once

#include "common/progress.h"
#include "data/result.h"

#include <QString>
#include <QVariantMap>

#include <memory>

namespace platform {
class ReportRows;
}

namespace ui {

// One printed document or report: a layout filled with rows and values.
struct ReportJob {
  QString layout;                       // layout name, e.g. "frm_loan_cus1"
  QString document;                     // the print's name, proposed for its file; the layout's when empty
  QString folder = QStringLiteral("report_loan"); // layout folder under the installation root
  data::ResultTable rows;               // the detail rows, unless source gives them
  std::shared_ptr<const platform::ReportRows> source = {}; // where the detail rows are read from, a part at a time
  data::ResultTable header;             // the header row(s) printed once
  QVariantMap values;                   // scalars printed beside the rows
  enum class Mode { Preview, Printer, Pdf } mode = Mode::Preview;
  QString pdfFile;                      // the file written in Pdf mode
  common::Progress progress = {};       // told the pages as they are counted and printed
};

// Prints report layouts; screens get one from their context.
class ReportPrinter {
public:
  virtual ~ReportPrinter() = default;

  // Fills the job's layout and previews, prints or writes it as the mode
  // says; false when the layout is missing or the user cancelled.
  virtual bool print(const ReportJob& job) = 0;
};

} // namespace ui
