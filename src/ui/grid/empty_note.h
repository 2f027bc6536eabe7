#pragma once

class QAbstractItemView;
class QComboBox;

namespace ui {

// A picker whose table holds no row says so in its place (EmptyChoices),
// from now on and through every later filling: a drop-down list's empty
// first entry reads so while it is the only entry (not where the clerk
// types into the box itself); a list shows it over its rows' place while it
// has no row, a text that no click picks.
void noteWhenEmpty(QComboBox* combo);
void noteWhenEmpty(QAbstractItemView* list);

} // namespace ui
