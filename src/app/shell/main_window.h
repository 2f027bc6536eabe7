#pragma once

#include "app/shell/screen_context.h"
#include "app/shell/screen_registry.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QMdiArea;

namespace app {

class BackgroundScreen;

// The program's main window (objectName "LOAN"), opened maximised: one menu
// per menu title of the screens the user's role may open, each item an
// action named after its entry. A screen opens once: opening it again brings
// the open one to the front (unless its entry allows many copies). A
// modeless screen opens centred in the MDI area at the centre (maximised
// when its windowState says so, frameless when its windowFlags do), in a
// frame that goes when the screen closes. A screen that comes back modal
// (its windowModality) opens as a window of its own over the main window,
// centred, blocking the rest until it closes.
class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  // The context's window becomes this window.
  MainWindow(const ScreenRegistry& registry, ScreenContext context, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Opens the named screen, or brings it forward when it is open already.
  // Returns the screen, or null when the entry showed no window, is
  // unknown, is closed to the user's role, or failed to open (told through
  // the prompter).
  QWidget* openScreen(const QString& name);

  [[nodiscard]] QMdiArea* mdiArea() const { return m_mdi; }
  // The open screen of that name (the first copy of a screen opened many
  // times), or null.
  [[nodiscard]] QWidget* openedScreen(const QString& name) const;
  // The menu captions of the open screens holding changes not yet saved,
  // in the order they were opened.
  [[nodiscard]] QStringList screensWithPendingChanges() const;

  // The window title for a session: the program title and the office name.
  [[nodiscard]] static QString titleFor(const common::Session& session);
  // Shows the current session's title again, after the settings changed.
  void refreshTitle();
  [[nodiscard]] BackgroundScreen* background() const { return m_background; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Ending the program: one question naming the screens with pending
  // changes; No keeps the program and every screen as they are.
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenus();
  void showInArea(QWidget* screen);
  void showOnTop(QWidget* screen);

  ScreenRegistry m_registry;
  ScreenContext m_context;
  QMdiArea* m_mdi;
  BackgroundScreen* m_background = nullptr;
  QHash<QString, QPointer<QWidget>> m_open; // the screens by name
  QStringList m_opened;                     // their names, in opening order (closed ones too)
};

// The program's title when the session carries none.
inline const QString ProgramTitle = QStringLiteral("ระบบงานกองทุนหมุนเวียนเพื่อการกู้ยืมแก่เกษตรกร");

// The question asked when the program ends while screens hold pending
// changes, naming them.
[[nodiscard]] QString pendingChangesQuestion(const QStringList& screens);

} // namespace app
