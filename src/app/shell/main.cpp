/*
 * Sets up the application object first, since the icon, font and translation build on it, then
 * returns runProgram's result as the exit code.
 */
#include "app/shell/program_icon.h"
#include "app/shell/startup.h"
#include "app/shell/translation.h"
#include "ui/thai_font.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("loan"));
  QApplication::setWindowIcon(app::programIcon());
  ui::useThaiFont(app);
  app::installThaiTranslation(app);
  app::DesktopStartupUi ui;
  return app::runProgram(app, QCoreApplication::applicationFilePath(), ui);
}
