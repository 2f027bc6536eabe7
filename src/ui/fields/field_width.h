#pragma once

#include <QString>

class QWidget;

namespace ui {

// The text of the widest value a box can hold, in the box's own font:
// an amount box's largest negative amount with its separators and
// decimals, a date box's longest long Thai date, a masked box's mask
// filled with its widest characters, a text box's full length of the
// widest Thai letter, a chooser's widest entry. Empty for a box whose
// length has no limit (and for every other control).
[[nodiscard]] QString widestValue(const QWidget* box);

// The outer width, frame and margins included, that a line box or a
// chooser needs to show `text` in full without scrolling it.
[[nodiscard]] int widthToShow(const QWidget* box, const QString& text);

// Gives a line box the width of its widest value, and no more; a box
// without a length limit keeps its own width.
void fitBox(QWidget* box);

// The widest Thai letter of the box's font.
[[nodiscard]] QChar widestLetter(const QWidget* box);

} // namespace ui
