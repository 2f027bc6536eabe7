#pragma once

#include "common/prompter.h"
#include "ui/dialog_stacking.h"
#include "ui/file_chooser.h"
#include "ui/message_prompter.h"
#include "ui/qt_file_chooser.h"
#include "ui/report/qt_report_printer.h"
#include "ui/report_printer.h"
#include "ui/row_presenter.h"
#include "ui/row_window.h"

#include <QString>

class QApplication;
class QDialog;

namespace app {

class MainWindow;

// The windows of the start-up and the services handed to the screens, so
// that a test can script the whole start.
class StartupUi {
public:
  virtual ~StartupUi() = default;

  virtual common::Prompter& prompter() = 0;
  // Null while no report engine is installed.
  virtual ui::ReportPrinter* reportPrinter() = 0;
  virtual ui::RowPresenter* rowPresenter() = 0;
  virtual ui::FileChooser* fileChooser() = 0;
  // The installation root, once the start-up knows it.
  virtual void setRoot(const QString& root) {}

  // Runs a start-up dialog (first administrator, login, office settings)
  // until it ends; returns its result, QDialog::Accepted or Rejected.
  virtual int runDialog(QDialog& dialog) = 0;
  // Shows the main window and runs the program until the user ends it;
  // returns the exit code.
  virtual int runMainWindow(QApplication& app, MainWindow& window) = 0;
};

// The desktop's start-up: modal dialogs, message boxes, Qt file dialogs and
// row windows over the main window once it is shown, and above every
// always-on-top window of the program.
class DesktopStartupUi : public StartupUi {
public:
  common::Prompter& prompter() override { return m_prompter; }
  DesktopStartupUi() : m_printer(m_prompter) {}
  ui::ReportPrinter* reportPrinter() override { return &m_printer; }
  ui::RowPresenter* rowPresenter() override { return &m_rows; }
  ui::FileChooser* fileChooser() override { return &m_files; }
  int runDialog(QDialog& dialog) override;
  int runMainWindow(QApplication& app, MainWindow& window) override;

private:
  ui::DialogStacking m_stacking;
  ui::MessagePrompter m_prompter;
  ui::RowWindow m_rows;
  ui::QtFileChooser m_files;
  ui::QtReportPrinter m_printer;

public:
  // Where the report layouts are: set once the installation root is known.
  void setRoot(const QString& root) override {
    m_printer.setRoot(root);
    m_files.setRoot(root);
  }
};

// The program from start to end: the installation root from the program's
// path, the data folder <root>/loan (created when missing), the database,
// the first administrator on a new installation, the login, the office
// settings when there are none, then the main window until the user quits.
// Returns the exit code: 0 when the user ended it, 1 when the program could
// not run (data folder, database, three refused logins, no settings for a
// staff user). Everything it opened is released when it returns.
int runProgram(QApplication& app, const QString& executablePath, StartupUi& ui);

// The Thai date text of the About window: the day this program was built.
[[nodiscard]] QString buildDateText();

// The program's version for the About window.
[[nodiscard]] QString programVersion();

} // namespace app
