#include "ui/text_widths.h"

#include <map>

namespace ui {

namespace {

// Bounded: a long-running office sees ever new amounts in its grids.
constexpr qsizetype MostKept = 20000;

QHash<QString, int>& knownWidths(const QFont& font) {
  // A map keeps its entries in place as fonts are added, so a measurer's
  // widths stay its own.
  static std::map<QString, QHash<QString, int>> byFont;
  return byFont[font.key()];
}

} // namespace

TextWidths::TextWidths(const QFont& font) : m_metrics(font), m_known(knownWidths(font)) {}

int TextWidths::operator()(const QString& text) {
  auto width = m_known.constFind(text);
  if (width == m_known.constEnd()) {
    if (m_known.size() >= MostKept)
      m_known.clear();
    width = m_known.insert(text, m_metrics.horizontalAdvance(text));
  }
  return *width;
}

} // namespace ui
