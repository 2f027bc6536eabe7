#pragma once

#include "ui/fields/field_set.h"

#include <functional>

class QComboBox;

namespace ui {

// The most choices a chooser over a big table offers at a time.
inline constexpr int ChooserRows = 50;

// Makes a combo box a chooser that queries as the clerk types, instead of
// holding a whole table: its box takes typing, and each change of the text
// asks `lookup` for the choices that begin with it (at most ChooserRows),
// which replace the list and open under the box; when the typing finds
// nothing, the empty note (EmptyChoices) shows under the box instead.
// Picking one makes it the combo's choice and emits activated(), as a pick
// from a filled list does. A value set by the screen is kept as its own
// choice.
void queryAsTyped(QComboBox* combo, ChoiceLookup lookup);

// Makes a combo box a picker over a long code list that reads its list when
// the clerk first enters it (the cursor comes to it, or a press on it), not
// when the screen is built: `fill` fills it then, once. Until then it shows
// no empty note, since its table may hold rows (see noteOnceEntered).
void fillOnEntering(QComboBox* combo, std::function<void()> fill);

// Fills a combo box with `choices` after its empty first entry, keeping its
// choice: a code it held that the choices lack stays as its own entry.
void offerChoices(QComboBox* combo, const QList<Choice>& choices);

// Fills a combo box whose list is a grid (listInColumns) as offerChoices
// does, one entry per row: the row's first text is the code the entry
// stores and shows in the box, its other texts fill the grid's other
// columns in order.
void offerRows(QComboBox* combo, const QList<QStringList>& rows);

} // namespace ui
