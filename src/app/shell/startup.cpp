#include "app/shell/startup.h"

#include "data/office_settings.h"
#include "app/shell/first_admin_dialog.h"
#include "app/shell/login_dialog.h"
#include "app/shell/main_window.h"
#include "app/shell/office_settings_dialog.h"
#include "app/shell/screen_registry.h"
#include "app/user_store.h"
#include "codes/installation_data.h"
#include "common/paths.h"
#include "common/session.h"
#include "common/thai_calendar.h"
#include "data/database.h"
#include "data/migrate.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryFile>

#include <memory>

namespace app {

namespace {

// Whether the folder exists (or could be made) and takes a new file; the
// permission bits alone do not tell, e.g. for root or on a network share.
bool writableFolder(const QString& folder) {
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
    return false;
  QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("write-test-XXXXXX.tmp")));
  return probe.open();
}

} // namespace

int DesktopStartupUi::runDialog(QDialog& dialog) {
  // A start-up dialog is the only window; closing it must not end the
  // application before the main window runs.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  return dialog.exec();
}

int DesktopStartupUi::runMainWindow(QApplication& app, MainWindow& window) {
  m_prompter.setParent(&window);
  m_rows.setParent(&window);
  m_files.setParent(&window);
  m_printer.setParent(&window);
  QGuiApplication::setQuitOnLastWindowClosed(true);
  window.show();
  const int code = app.exec();
  m_prompter.setParent(nullptr);
  m_rows.setParent(nullptr);
  m_files.setParent(nullptr);
  m_printer.setParent(nullptr);
  return code;
}

QString programVersion() {
#ifdef LOAN_VERSION
  return QStringLiteral(LOAN_VERSION);
#else
  return QStringLiteral("0.1");
#endif
}

QString buildDateText() {
  // __DATE__ is "Mmm dd yyyy", the day padded with a space.
  const QDate built = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
  return built.isValid() ? common::datethai(built) : QString::fromLatin1(__DATE__);
}

int runProgram(QApplication& app, const QString& executablePath, StartupUi& ui) {
  common::Prompter& prompter = ui.prompter();
  const QString root = common::installationRoot(executablePath);
  const QString dataFolder = QDir(root).filePath(QStringLiteral("loan"));
  if (!writableFolder(dataFolder)) {
    prompter.stop(QStringLiteral("ไม่สามารถเขียนโฟลเดอร์ข้อมูล %1 ได้\nกรุณาตรวจสอบสิทธิ์การเขียนโฟลเดอร์")
                      .arg(QDir::toNativeSeparators(dataFolder)),
                  ProgramTitle);
    return 1;
  }

  ui.setRoot(root);

  std::unique_ptr<data::Database> db;
  try {
    db = data::openOfficeDatabase(data::readConnectionSettings(dataFolder));
    // A new installation (no user yet) starts with the fixed codes, the
    // fiscal periods and the country's addresses; an office's own rows are
    // never replaced, and a load that failed is tried again next start.
    if (!UserStore(*db).hasUsers())
      codes::loadInstallationData(*db, QDir(root).filePath(QStringLiteral("data")));
  } catch (const data::DataError& e) {
    prompter.stop(QStringLiteral("ไม่สามารถเปิดฐานข้อมูลได้\n") + e.message(), ProgramTitle);
    return 1;
  }

  common::Session session;
  try {
    if (!UserStore(*db).hasUsers()) {
      FirstAdminDialog first(*db, prompter);
      if (ui.runDialog(first) != QDialog::Accepted || !first.createdUser())
        return 0;
      // The administrator just typed the password twice: asking it a third time proves nothing.
      const User& created = *first.createdUser();
      session.pcUserID = created.userId;
      session.PcName = created.displayName;
      session.role = created.role;
    } else {
      LoginDialog login(*db, session, prompter);
      if (ui.runDialog(login) != QDialog::Accepted)
        return login.lockedOut() ? 1 : 0;
    }

    if (!data::readProfile(*db)) {
      if (!session.isAdministrator()) {
        prompter.stop(QStringLiteral("ยังไม่ได้ตั้งค่าสำนักงาน กรุณาให้ผู้ดูแลระบบเข้าระบบเพื่อตั้งค่า"), ProgramTitle);
        return 1;
      }
      OfficeSettingsDialog settings(*db, prompter);
      if (ui.runDialog(settings) != QDialog::Accepted)
        return 0;
    }
    data::loadOfficeValues(*db, session);
  } catch (const data::DataError& e) {
    prompter.stop(QStringLiteral("ไม่สามารถอ่านฐานข้อมูลได้\n") + e.message(), ProgramTitle);
    return 1;
  }

  session._systems = ProgramTitle;
  session._versions = programVersion();
  session._dates = buildDateText();

  const ScreenRegistry registry = programScreens();
  ScreenContext context{*db, session, prompter, ui.reportPrinter(), ui.rowPresenter(), ui.fileChooser(), root};
  // The window and its screens go before the connection they use.
  MainWindow window(registry, context);
  return ui.runMainWindow(app, window);
}

} // namespace app
