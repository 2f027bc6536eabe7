#include "ui/status_line.h"

#include <QMainWindow>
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

QString statusText(const QWidget* from) {
  const QMainWindow* main = mainWindowOf(from);
  return main && main->statusBar() ? main->statusBar()->currentMessage() : QString();
}

} // namespace ui
