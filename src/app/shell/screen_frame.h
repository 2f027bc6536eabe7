#pragma once

#include <QMdiSubWindow>

namespace app {

// The main window's frame around one screen in the MDI area. A screen that
// closes itself (its Exit button) takes its frame with it; a close of the
// frame (its close box) goes to the screen first, which may refuse it.
class ScreenFrame : public QMdiSubWindow {
  Q_OBJECT
public:
  // Takes the screen; flags as QMdiSubWindow takes them.
  explicit ScreenFrame(QWidget* screen, Qt::WindowFlags flags = {});

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool m_delivering = false;
};

} // namespace app
