#pragma once

#include "common/prompter.h"
#include "platform/report/report_renderer.h"
#include "ui/report_printer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QPrintDialog;
class QPrinter;

namespace ui {

// The report data of a job, as the report engine takes it.
[[nodiscard]] platform::ReportData reportData(const ReportJob& job);

// The desktop's ReportPrinter: reads <root>/<folder>/<layout>.json and shows
// it in a print preview, prints it on the printer the user picks in the print
// dialog, or writes it as a PDF file. Every failure (missing or broken
// layout, unwritable file) is a stop message through the prompter.
class QtReportPrinter : public ReportPrinter {
public:
  explicit QtReportPrinter(common::Prompter& prompter, QString root = {}, QWidget* parent = nullptr);
  ~QtReportPrinter() override = default;

  // The installation root the layout folders lie in.
  void setRoot(const QString& root) { m_root = root; }
  // The window the dialogs are modal to; may be null.
  void setParent(QWidget* parent) { m_parent = parent; }

  // True once the preview was shown, the pages were sent to the printer or
  // the PDF file was written; false after a stop message or when the user
  // cancelled the print dialog.
  bool print(const ReportJob& job) override;

protected:
  // Lets the user pick the printer and its settings; false when cancelled.
  virtual bool choosePrinter(QPrinter& printer);
  // Shows the renderer's pages until the user closes the preview; paint
  // draws every page on the printer the preview's print button picks. A
  // page the preview cannot paint ends it, with its message in failure.
  virtual void showPreview(const platform::ReportRenderer& renderer, QPrinter& printer,
                           const std::function<void(QPrinter&)>& paint, QString& failure);

private:
  common::Prompter& m_prompter;
  QString m_root;
  QPointer<QWidget> m_parent;
};

// Points the print dialog's "print to file" name into the installation root
// (Qt proposes the home folder), keeping the proposed file's name; a name
// the user or the printer already set elsewhere stays.
void proposeFileInRoot(QPrintDialog& dialog, const QString& root);

// Shows a print preview of the renderer's pages, modal to parent, from which
// the user may also print. Stops through prompter when painting fails.
void previewReport(const platform::ReportRenderer& renderer, common::Prompter& prompter, QWidget* parent);

} // namespace ui
