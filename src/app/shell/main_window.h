#pragma once

#include "app/shell/screen_context.h"
#include "app/shell/screen_registry.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;

namespace app {

class BackgroundScreen;

// The program's main window (objectName "LOAN"): one menu per menu title
// of the screens the user's role may open, each item an action named after
// its entry; screens open side by side in the MDI area at the centre.
class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  // The context's window becomes this window.
  MainWindow(const ScreenRegistry& registry, ScreenContext context, QWidget* parent = nullptr);

  // Opens the named screen into the MDI area, or brings it forward when it
  // is open already. Returns the screen, or null when the entry showed no
  // window, is unknown, is closed to the user's role, or failed to open
  // (told through the prompter).
  QWidget* openScreen(const QString& name);

  [[nodiscard]] QMdiArea* mdiArea() const { return m_mdi; }
  // The open screen of that name, or null.
  [[nodiscard]] QWidget* openedScreen(const QString& name) const;

  // The window title for a session: the program title and the office name.
  [[nodiscard]] static QString titleFor(const common::Session& session);
  // Shows the current session's title again, after the settings changed.
  void refreshTitle();
  [[nodiscard]] BackgroundScreen* background() const { return m_background; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildMenus();

  ScreenRegistry m_registry;
  ScreenContext m_context;
  QMdiArea* m_mdi;
  BackgroundScreen* m_background = nullptr;
  QHash<QString, QPointer<QMdiSubWindow>> m_open;
};

// The program's title when the session carries none.
inline const QString ProgramTitle = QStringLiteral("ระบบงานกองทุนหมุนเวียนเพื่อการกู้ยืมแก่เกษตรกร");

} // namespace app
