#include "ui/status_line.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

namespace ui {

namespace {

QMainWindow* mainWindowOf(const QWidget* from) {
  for (const QWidget* w = from; w; w = w->parentWidget())
    if (auto* main = qobject_cast<QMainWindow*>(const_cast<QWidget*>(w)))
      return main;
  return nullptr;
}

} // namespace

void tellStatus(QWidget* from, const QString& text) {
  if (QMainWindow* main = mainWindowOf(from))
    main->statusBar()->showMessage(text);
}

void tellProgress(QWidget* from, int done, int count, const QString& step) {
  QMainWindow* main = mainWindowOf(from);
  if (!main)
    return;
  QStatusBar* bar = main->statusBar();
  auto* progress = bar->findChild<QProgressBar*>(QStringLiteral("progress"));
  if (!progress) {
    progress = new QProgressBar(bar);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setMinimumWidth(320);
    bar->addPermanentWidget(progress);
  }
  progress->setRange(0, count);
  progress->setValue(done);
  progress->setFormat(QStringLiteral("ขั้นที่ %1/%2 %3").arg(done).arg(count).arg(step));
  progress->setVisible(done < count);
  bar->repaint();
  // The run holds the event loop: only painting is let through, no key or click.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString statusText(const QWidget* from) {
  const QMainWindow* main = mainWindowOf(from);
  return main && main->statusBar() ? main->statusBar()->currentMessage() : QString();
}

} // namespace ui
