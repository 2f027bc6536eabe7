/*
 * Sets the application font from a fixed order of preference, stopping at the first family
 * installed.
 */
#include "ui/thai_font.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace ui {

void useThaiFont(QApplication& app) {
  const QStringList families = QFontDatabase::families();
  for (const QString& family : {QStringLiteral("Loma"), QStringLiteral("Garuda"), QStringLiteral("Tlwg Typo")}) {
    if (families.contains(family)) {
      QFont font(family);
      // pointSize() is -1 for a font sized in pixels, hence the fallback.
      font.setPointSize(app.font().pointSize() > 0 ? app.font().pointSize() : 10);
      app.setFont(font);
      return;
    }
  }
}

} // namespace ui
