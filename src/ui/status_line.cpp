/*
 * Writes short Thai messages and a progress bar on the main window's status bar. Each function
 * starts from any widget and climbs to the main window through mainWindowOf; without one it does
 * nothing or returns empty. The tell functions for saves, drops and files only build a text for
 * tellStatus. tellProgress makes the bar on first use and endProgress hides it, so later runs
 * reuse the same one.
 */
#include "ui/status_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <limits>

namespace ui {

namespace {

// The climb starts at the widget itself and crosses window borders, since a dialog's
// parentWidget() is the window it was opened over.
QMainWindow* mainWindowOf(const QWidget* from) {
  for (const QWidget* w = from; w; w = w->parentWidget())
    if (auto* main = qobject_cast<QMainWindow*>(const_cast<QWidget*>(w)))
      return main;
  return nullptr;
}

// The bar is found again by its object name, so no pointer is kept. With make false a missing bar
// stays missing and null is returned.
QProgressBar* progressBar(QWidget* from, bool make) {
  QMainWindow* main = mainWindowOf(from);
  if (!main)
    return nullptr;
  QStatusBar* bar = main->statusBar();
  auto* progress = bar->findChild<QProgressBar*>(QStringLiteral("progress"));
  if (!progress && make) {
    progress = new QProgressBar(bar);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setMinimumWidth(320);
    // A permanent widget is not covered by showMessage(), so messages and the bar can show
    // together.
    bar->addPermanentWidget(progress);
  }
  return progress;
}

} // namespace

void tellStatus(QWidget* from, const QString& text) {
  if (QMainWindow* main = mainWindowOf(from))
    main->statusBar()->showMessage(text);
}

void tellSaved(QWidget* from, const QString& number) {
  tellStatus(from, QStringLiteral("บันทึกแล้ว เลขที่ ") + number.trimmed());
}

void tellSavedRows(QWidget* from, const QString& table, qint64 rows) { tellSavedRows(from, {{table, rows}}); }

void tellSavedRows(QWidget* from, const QList<QPair<QString, qint64>>& tableRows) {
  QStringList parts;
  for (const auto& [table, rows] : tableRows)
    parts << QStringLiteral("%1 %2 รายการ").arg(table).arg(rows);
  tellStatus(from, QStringLiteral("บันทึกแล้ว ") + parts.join(QStringLiteral(", ")));
}

void tellDropped(QWidget* from, qint64 rows) {
  tellStatus(from, QStringLiteral("ยกเลิกแล้ว ไม่ได้บันทึก %1 รายการ").arg(rows));
}

void tellWritten(QWidget* from, const QStringList& paths) {
  QStringList shown;
  for (const QString& path : paths)
    shown << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
  tellStatus(from, QStringLiteral("เขียนแฟ้ม %1 แล้ว").arg(shown.join(QStringLiteral(", "))));
}

void tellProgress(QWidget* from, const common::ProgressReport& report) {
  QProgressBar* progress = progressBar(from, true);
  if (!progress)
    return;
  QString text = QStringLiteral("ขั้นที่ %1/%2 %3").arg(report.step).arg(report.steps).arg(report.caption);
  // A count of 0 means the step's rows are not known, so the text leaves them out and the bar
  // below follows the steps.
  if (report.count > 0)
    text += QStringLiteral(" %1/%2").arg(report.done).arg(report.count);
  if (report.pages > 0)
    text += report.pageCount > 0 ? QStringLiteral(" หน้า %1/%2").arg(report.pages).arg(report.pageCount)
                                 : QStringLiteral(" หน้า %1").arg(report.pages);
  progress->setFormat(text.trimmed());
  if (report.count > 0) {
    // A bar counts in int: a step of more rows than that moves in larger units.
    const qint64 unit = report.count / std::numeric_limits<int>::max() + 1;
    // With 5,000,000,000 rows the unit is 3 and the range ends at 1,666,666,666. Smaller counts
    // keep a unit of 1. The min() keeps the value in range when done passes count.
    progress->setRange(0, int(report.count / unit));
    progress->setValue(int(std::min(report.done, report.count) / unit));
  } else {
    // The maximum is at least 1 because Qt shows a range of 0 to 0 as a busy bar. The value counts
    // finished steps: step 3 of 14 stands at 2.
    progress->setRange(0, std::max(1, report.steps));
    progress->setValue(std::clamp(report.step - 1, 0, std::max(1, report.steps)));
  }
  // Needed on a later run, as endProgress left the bar hidden.
  progress->setVisible(true);
  progress->parentWidget()->repaint();
  // The run holds the event loop: only painting is let through, no key or click.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void endProgress(QWidget* from) {
  if (QProgressBar* progress = progressBar(from, false))
    progress->setVisible(false);
}

QString statusText(const QWidget* from) {
  const QMainWindow* main = mainWindowOf(from);
  return main && main->statusBar() ? main->statusBar()->currentMessage() : QString();
}

} // namespace ui
