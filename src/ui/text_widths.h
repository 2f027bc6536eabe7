#pragma once

#include <QFontMetrics>
#include <QHash>
#include <QString>

namespace ui {

// The widths of texts in one font, as QFontMetrics::horizontalAdvance gives
// them, kept for the screens opened later: shaping a text (a Thai one
// above all) costs more than most of what a box or a grid column does to
// measure itself, and every screen measures the same captions, titles and
// widest values again. Only for the application's thread.
class TextWidths {
public:
  explicit TextWidths(const QFont& font);
  [[nodiscard]] int operator()(const QString& text);

private:
  QFontMetrics m_metrics;
  QHash<QString, int>& m_known;
};

} // namespace ui
