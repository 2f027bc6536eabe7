#pragma once

#include "ui/fields/field_set.h"

class QComboBox;

namespace ui {

// The most choices a chooser over a big table offers at a time.
inline constexpr int ChooserRows = 50;

// Makes a combo box a chooser that queries as the clerk types, instead of
// holding a whole table: its box takes typing, and each change of the text
// asks `lookup` for the choices that begin with it (at most ChooserRows),
// which replace the list and open under the box. Picking one makes it the
// combo's choice and emits activated(), as a pick from a filled list does.
// A value set by the screen is kept as its own choice.
void queryAsTyped(QComboBox* combo, ChoiceLookup lookup);

} // namespace ui
