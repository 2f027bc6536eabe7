#include "app/shell/startup.h"
#include "app/shell/translation.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace {

// The Thai fonts of fonts-thai-tlwg, in order of preference; without them
// Qt's own choice stays.
void useThaiFont(QApplication& app) {
  const QStringList families = QFontDatabase::families();
  for (const QString& family : {QStringLiteral("Loma"), QStringLiteral("Garuda"), QStringLiteral("Tlwg Typo")}) {
    if (families.contains(family)) {
      QFont font(family);
      font.setPointSize(app.font().pointSize() > 0 ? app.font().pointSize() : 10);
      app.setFont(font);
      return;
    }
  }
}

} // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("loan"));
  useThaiFont(app);
  app::installThaiTranslation(app);
  app::DesktopStartupUi ui;
  return app::runProgram(app, QCoreApplication::applicationFilePath(), ui);
}
