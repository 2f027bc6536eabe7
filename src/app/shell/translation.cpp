/*
 * Loads the compiled-in Thai catalogue into a translator owned by the application and reports
 * whether Qt accepted it.
 */
#include "app/shell/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace app {

bool installThaiTranslation(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral(":/translations/loan_th.qm"))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

} // namespace app
