#include "app/shell/screen_frame.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>

namespace app {

ScreenFrame::ScreenFrame(QWidget* screen, Qt::WindowFlags flags) : QMdiSubWindow(nullptr, flags) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(screen);
  screen->installEventFilter(this);
  // A dialog in the MDI area ends by hiding itself, without a close.
  if (auto* dialog = qobject_cast<QDialog*>(screen))
    connect(dialog, &QDialog::finished, this, &QMdiSubWindow::close);
}

bool ScreenFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget() || event->type() != QEvent::Close || m_delivering)
    return QMdiSubWindow::eventFilter(watched, event);
  // The screen decides first; only a close it accepted closes the frame.
  // The frame's own close then finds the screen closing already and does
  // not ask it a second time.
  m_delivering = true;
  QCoreApplication::sendEvent(watched, event);
  m_delivering = false;
  if (event->isAccepted())
    close();
  return true;
}

} // namespace app
