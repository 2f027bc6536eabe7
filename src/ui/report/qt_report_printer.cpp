#include "ui/report/qt_report_printer.h"

#include "data/database.h"
#include "platform/report/report_layout.h"
#include "ui/report/report_preview.h"
#include "ui/status_line.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

const QString PrintTitle = QStringLiteral("พิมพ์รายงาน");

// A printer set to the layout's paper, painting from the paper's corner.
void preparePrinter(QPrinter& printer, const platform::ReportRenderer& renderer, const QString& name) {
  printer.setFullPage(true);
  printer.setPageLayout(renderer.pageLayout());
  printer.setDocName(name);
}

// Every print dialog shown while it lives, the preview's own included,
// proposes its file in the installation root.
class RootProposal : public QObject {
public:
  explicit RootProposal(QString root) : m_root(std::move(root)) {
    if (!m_root.isEmpty())
      qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QPrintDialog*>(watched))
        proposeFileInRoot(*dialog, m_root);
    return false;
  }

private:
  QString m_root;
};

// The preview paints the pages as they are shown, holding a few; its print
// button lets the user pick the printer and prints every page with paint.
// A page that cannot be painted ends the preview, its message in failure.
void runPreview(const platform::ReportRenderer& renderer, QPrinter& printer, QWidget* parent,
                const std::function<void(QPrinter&)>& paint, QString& failure) {
  ReportPreview* shown = nullptr;
  ReportPreview dialog(renderer, [&] {
    QPrintDialog choose(&printer, shown);
    choose.setWindowTitle(PrintTitle);
    if (choose.exec() == QDialog::Accepted)
      paint(printer);
  }, parent);
  shown = &dialog;
  dialog.exec();
  if (failure.isEmpty())
    failure = dialog.failure();
}

// A print to a file says which file it wrote.
void tellPrintedFile(QWidget* parent, const QPrinter& printer) {
  if (!printer.outputFileName().isEmpty())
    tellWritten(parent, {printer.outputFileName()});
}

// Paints the pages, keeping a failure for after the dialog: an exception
// must not pass through Qt's signal handling.
std::function<void(QPrinter&)> painter(const platform::ReportRenderer& renderer, QString& failure, QWidget* parent) {
  return [&renderer, &failure, parent](QPrinter& printer) {
    try {
      renderer.render(printer);
      tellPrintedFile(parent, printer);
    } catch (const platform::ReportError& e) {
      failure = e.message();
    } catch (const data::DataError& e) {
      // A report whose rows are read as it is painted.
      failure = e.message();
    }
  };
}

} // namespace

void proposeFileInRoot(QPrintDialog& dialog, const QString& root) {
  // The file box of Qt's own print dialog; a native dialog has none.
  auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  if (!box || root.isEmpty() || !dialog.printer() || !dialog.printer()->outputFileName().isEmpty())
    return;
  const QFileInfo proposed(box->text());
  QString name = box->text().isEmpty() || box->text().endsWith(QLatin1Char('/')) ? QString() : proposed.fileName();
  if (name.isEmpty()) {
    const QString doc = dialog.printer()->docName();
    name = (doc.isEmpty() ? QStringLiteral("print") : doc) + QStringLiteral(".pdf");
  }
  box->setText(QDir(root).filePath(name));
}

platform::ReportData reportData(const ReportJob& job) {
  return {job.rows, job.header, job.values, job.source, job.progress};
}

QtReportPrinter::QtReportPrinter(common::Prompter& prompter, QString root, QWidget* parent)
    : m_prompter(prompter), m_root(std::move(root)), m_parent(parent) {}

bool QtReportPrinter::print(const ReportJob& job) {
  const RootProposal inRoot(m_root);
  try {
    const QString path = platform::reportLayoutFile(m_root, job.folder, job.layout);
    const platform::ReportLayout layout = platform::loadReportLayout(path);
    const QString folder = QFileInfo(path).absolutePath();

    if (job.mode == ReportJob::Mode::Pdf) {
      if (job.pdfFile.isEmpty()) {
        m_prompter.stop(QStringLiteral("ไม่ได้ระบุแฟ้ม PDF ที่จะเขียนรายงาน %1").arg(job.layout), PrintTitle);
        return false;
      }
      platform::writeReportPdf(layout, reportData(job), folder, job.pdfFile);
      tellWritten(m_parent, {job.pdfFile});
      return true;
    }

    // A preview shows its first page before a long print is counted.
    const platform::ReportRenderer renderer(layout, reportData(job), folder,
                                            job.mode == ReportJob::Mode::Preview
                                                ? platform::ReportRenderer::Counting::Later
                                                : platform::ReportRenderer::Counting::First);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, renderer, job.document.isEmpty() ? job.layout : job.document);
    if (job.mode == ReportJob::Mode::Printer) {
      if (!choosePrinter(printer))
        return false;
      renderer.render(printer);
      tellPrintedFile(m_parent, printer);
      return true;
    }
    QString failure;
    showPreview(renderer, printer, painter(renderer, failure, m_parent), failure);
    if (!failure.isEmpty()) {
      m_prompter.stop(failure, PrintTitle);
      return false;
    }
    return true;
  } catch (const platform::ReportError& e) {
    m_prompter.stop(e.message(), PrintTitle);
    return false;
  }
}

bool QtReportPrinter::choosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, m_parent);
  dialog.setWindowTitle(PrintTitle);
  return dialog.exec() == QDialog::Accepted;
}

void QtReportPrinter::showPreview(const platform::ReportRenderer& renderer, QPrinter& printer,
                                  const std::function<void(QPrinter&)>& paint, QString& failure) {
  runPreview(renderer, printer, m_parent, paint, failure);
}

void previewReport(const platform::ReportRenderer& renderer, common::Prompter& prompter, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  preparePrinter(printer, renderer, QStringLiteral("report"));
  QString failure;
  runPreview(renderer, printer, parent, painter(renderer, failure, parent), failure);
  if (!failure.isEmpty())
    prompter.stop(failure, PrintTitle);
}

} // namespace ui
