#pragma once

class QAbstractItemView;
class QEvent;
class QComboBox;

namespace ui {

// A picker whose table holds no row says so in its place (EmptyChoices),
// from now on and through every later filling: a drop-down list's empty
// first entry reads so while it is the only entry (not where the clerk
// types into the box itself); a list shows it over its rows' place while it
// has no row, a text that no click picks.
void noteWhenEmpty(QComboBox* combo);
void noteWhenEmpty(QAbstractItemView* list);

// For a picker that reads its list when the clerk enters it: until it has
// been entered once (the cursor came to it, or a press on it), its empty
// list says nothing, since its table may hold rows; from then on the note
// follows its list as above. Call it before the screen fills it on entering.
void noteOnceEntered(QComboBox* combo);
// Whether the event is the clerk entering a picker: the cursor coming to
// it (isClerkFocusChange), a press on it or a key.
[[nodiscard]] bool entersPicker(const QEvent* event);

} // namespace ui
