#include "app/shell/main_window.h"

#include "app/shell/background_screen.h"
#include "ui/screen_window.h"

#include <QAction>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>

namespace app {

MainWindow::MainWindow(const ScreenRegistry& registry, ScreenContext context, QWidget* parent)
    : QMainWindow(parent), m_registry(registry), m_context(std::move(context)), m_mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("LOAN"));
  m_context.window = this;
  m_mdi->setObjectName(QStringLiteral("mdiArea"));
  m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(m_mdi);
  // The background screen lies under every screen, filling the area.
  m_background = new BackgroundScreen(m_context, m_mdi->viewport());
  m_background->lower();
  m_mdi->viewport()->installEventFilter(this);
  buildMenus();
  refreshTitle();
  resize(1024, 700);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_mdi->viewport() && event->type() == QEvent::Resize) {
    m_background->setGeometry(m_mdi->viewport()->rect());
    m_background->lower();
  }
  return QMainWindow::eventFilter(watched, event);
}

QString MainWindow::titleFor(const common::Session& session) {
  const QString program = session._systems.isEmpty() ? ProgramTitle : session._systems;
  return session.mcompany.isEmpty() ? program : program + QStringLiteral(" - ") + session.mcompany;
}

void MainWindow::refreshTitle() { setWindowTitle(titleFor(m_context.session)); }

void MainWindow::buildMenus() {
  const common::Role role = m_context.session.role;
  QHash<QString, QMenu*> menus;
  for (const QString& title : m_registry.menusFor(role)) {
    QMenu* menu = menuBar()->addMenu(title);
    menus.insert(title, menu);
  }
  for (const ScreenEntry& entry : m_registry.entriesFor(role)) {
    QAction* action = menus.value(entry.menu)->addAction(entry.caption);
    action->setObjectName(entry.name);
    const QString name = entry.name;
    connect(action, &QAction::triggered, this, [this, name] { openScreen(name); });
  }
}

QWidget* MainWindow::openedScreen(const QString& name) const {
  const QPointer<QMdiSubWindow> sub = m_open.value(name);
  return sub ? sub->widget() : nullptr;
}

QWidget* MainWindow::openScreen(const QString& name) {
  if (const QPointer<QMdiSubWindow> sub = m_open.value(name); sub && sub->widget()) {
    if (sub->isMinimized())
      sub->showNormal();
    m_mdi->setActiveSubWindow(sub);
    return sub->widget();
  }
  const ScreenEntry* entry = m_registry.find(name);
  if (!entry || (entry->administratorOnly && !m_context.session.isAdministrator()))
    return nullptr;

  QWidget* screen = nullptr;
  try {
    screen = entry->open(m_context);
  } catch (const data::DataError& e) {
    m_context.prompter.stop(QStringLiteral("ไม่สามารถเปิดหน้าจอ %1 ได้ ").arg(entry->caption) + e.message());
    return nullptr;
  }
  if (!screen)
    return nullptr;
  if (screen->objectName().isEmpty())
    screen->setObjectName(entry->name);
  if (screen->windowTitle().isEmpty())
    screen->setWindowTitle(entry->caption);

  QMdiSubWindow* sub = m_mdi->addSubWindow(screen);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // A dialog in the MDI area ends by hiding itself; its frame goes with it.
  if (auto* dialog = qobject_cast<QDialog*>(screen))
    connect(dialog, &QDialog::finished, sub, &QMdiSubWindow::close);
  m_open.insert(name, sub);
  ui::showScreenWindow(sub, screen, m_mdi->viewport()->rect());
  m_mdi->setActiveSubWindow(sub);
  return screen;
}

} // namespace app
