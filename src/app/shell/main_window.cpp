#include "app/shell/main_window.h"

#include "app/shell/background_screen.h"
#include "app/shell/program_icon.h"
#include "app/shell/screen_frame.h"
#include "common/messages.h"
#include "ui/fields/date_guard.h"
#include "ui/grid/list_into_view.h"
#include "ui/record/record_screen.h"
#include "ui/pending_work.h"
#include "ui/screen_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

namespace app {

namespace {

// The frame a screen of the MDI area sits in, or the screen's own window.
QWidget* frameOf(QWidget* screen) {
  if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
    return frame;
  return screen;
}

} // namespace

QString pendingChangesQuestion(const QStringList& screens) {
  QString text = QStringLiteral("หน้าจอต่อไปนี้มีข้อมูลที่ยังไม่ได้บันทึก\n");
  for (const QString& s : screens)
    text += QStringLiteral("- ") + s + QLatin1Char('\n');
  return text + QStringLiteral("คุณต้องการออกจากโปรแกรมโดยไม่บันทึกหรือไม่");
}

MainWindow::MainWindow(const ScreenRegistry& registry, ScreenContext context, QWidget* parent)
    : QMainWindow(parent), m_registry(registry), m_context(std::move(context)), m_mdi(new QMdiArea(this)) {
  setObjectName(QStringLiteral("LOAN"));
  // Every window of the program, the screens' frames too, shows its icon.
  QApplication::setWindowIcon(programIcon());
  m_context.window = this;
  m_mdi->setObjectName(QStringLiteral("mdiArea"));
  m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(m_mdi);
  // The status line where screens say what they have done.
  statusBar();
  // The background screen lies under every screen, filling the area.
  m_background = new BackgroundScreen(m_context, m_mdi->viewport());
  m_background->lower();
  m_mdi->viewport()->installEventFilter(this);
  // Every date box of every screen refuses to be left holding no date.
  new ui::DateBoxGuard(m_context.prompter, this);
  new ui::ListsIntoView(this);
  buildMenus();
  refreshTitle();
  // The size it takes when the user restores it from maximised.
  resize(1024, 700);
  setWindowState(windowState() | Qt::WindowMaximized);
}

MainWindow::~MainWindow() {
  // The screens go with the window; what they tell it on the way is no
  // longer for it.
  for (const QPointer<QWidget>& screen : std::as_const(m_open))
    if (screen)
      screen->disconnect(this);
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
  // Every top menu stays on one bar at 1366 pixels across, also beside the
  // buttons a maximised screen puts at the bar's end.
  menuBar()->setStyleSheet(QStringLiteral("QMenuBar { spacing: 0px; } QMenuBar::item { padding: 4px 4px; }"));
  const common::Role role = m_context.session.role;
  QHash<QString, QMenu*> menus;
  for (const QString& title : m_registry.menusFor(role)) {
    QMenu* menu = menuBar()->addMenu(title);
    menus.insert(title, menu);
  }
  for (const ScreenEntry& entry : m_registry.entriesFor(role)) {
    QMenu* menu = menus.value(entry.menu);
    if (!menu)
      continue;
    QAction* action = menu->addAction(entry.caption);
    action->setObjectName(entry.name);
    const QString name = entry.name;
    connect(action, &QAction::triggered, this, [this, name] { openScreen(name); });
  }
}

QWidget* MainWindow::openedScreen(const QString& name) const { return m_open.value(name).data(); }

QStringList MainWindow::screensWithPendingChanges() const {
  QStringList captions;
  for (const QString& name : m_opened) {
    QWidget* screen = openedScreen(name);
    const auto* record = qobject_cast<ui::RecordScreen*>(screen);
    const auto* work = dynamic_cast<const ui::PendingWork*>(screen);
    if ((record && record->hasUnsavedWork()) || (work && work->hasUnsavedWork())) {
      const ScreenEntry* entry = m_registry.find(name.section(QLatin1Char('#'), 0, 0));
      captions << (entry && !entry->caption.isEmpty() ? entry->caption : screen->windowTitle());
    }
  }
  return captions;
}

QWidget* MainWindow::openScreen(const QString& name) {
  const ScreenEntry* entry = m_registry.find(name);
  if (QWidget* open = openedScreen(name); open && !(entry && entry->manyCopies)) {
    QWidget* frame = frameOf(open);
    if (frame->isMinimized())
      frame->showNormal();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame))
      m_mdi->setActiveSubWindow(sub);
    frame->raise();
    frame->activateWindow();
    return open;
  }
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

  // Copies are kept apart by a number after the name.
  QString key = name;
  for (int copy = 2; entry->manyCopies && openedScreen(key); ++copy)
    key = name + QLatin1Char('#') + QString::number(copy);
  m_open.insert(key, screen);
  m_opened.removeAll(key);
  m_opened << key;
  if (screen->windowModality() == Qt::NonModal)
    showInArea(screen);
  else
    showOnTop(screen);
  return screen;
}

void MainWindow::showInArea(QWidget* screen) {
  // The screen's own window settings say how its frame looks and opens.
  const bool frameless = screen->windowFlags().testFlag(Qt::FramelessWindowHint);
  // A frame elides its title anew at every change of its geometry, shaping
  // the Thai text each time (a tenth of a large screen's opening): the
  // frame takes the screen's title once it is shown and laid out.
  const QString title = screen->windowTitle();
  screen->setWindowTitle(QString());
  auto* frame = new ScreenFrame(screen, frameless ? Qt::FramelessWindowHint : Qt::WindowFlags());
  m_mdi->addSubWindow(frame);
  ui::showScreenWindow(frame, screen, m_mdi->viewport()->rect());
  screen->setWindowTitle(title);
  m_mdi->setActiveSubWindow(frame);
}

void MainWindow::showOnTop(QWidget* screen) {
  // A window of the main window stays above it and goes with it.
  const Qt::WindowModality modality = screen->windowModality();
  screen->setParent(this, Qt::Window | (screen->windowFlags() & ~Qt::WindowType_Mask));
  screen->setWindowModality(modality);
  screen->setAttribute(Qt::WA_DeleteOnClose);
  // Once it is gone, the menus take the keyboard and the mouse again.
  connect(screen, &QObject::destroyed, this, [this] { activateWindow(); });
  if (QScreen* desktop = screen->screen())
    ui::showScreenWindow(screen, screen, desktop->availableGeometry());
  else
    screen->show();
  screen->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  const QStringList pending = screensWithPendingChanges();
  if (!pending.isEmpty() && !ui::confirmDropping(m_context.prompter, pendingChangesQuestion(pending))) {
    event->ignore();
    return;
  }
  event->accept();
}

} // namespace app
