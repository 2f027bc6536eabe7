#pragma once

#include <QColor>
#include <QObject>

class QLineEdit;
class QValidator;
class QWidget;

namespace ui {

// The tint of the field that has the cursor, and of every other field.
inline const QColor FocusColor{200, 255, 200};
inline const QColor FieldColor{255, 255, 255};

// Gives an editable control the shared field behaviour: light green while
// it has the focus, white otherwise; a chooser or number box takes the
// mouse wheel only while it has the focus; a one-line box selects what it
// shows when entered (selectOnEntry, as text unless it was made a box of
// one value). Safe to call more than once.
void installFieldBehaviour(QWidget* field);

// What entering a one-line box does with the text it shows. Either way
// the clerk entering it (Tab, Shift+Tab, a click wherever it falls, a
// shortcut) or the program putting the cursor there selects the whole
// text, and whatever the box or the screen puts there on entry (a
// proposed number) is selected as well, until the clerk's first key or
// click; the first click after entering keeps it selected, so that what
// is typed replaces it. A box of one value (an amount, a rate, a count, a
// date) keeps that selection at every later click too, until the clerk
// edits it: typed digits never join a value the box already shows. Once
// the box is edited, a click places the cursor.
enum class Entry { Text, Value };
// Gives the box that behaviour; a box that has one keeps it.
void selectOnEntry(QLineEdit* box, Entry entry);

// Puts the cursor back into a box a check refused: the box is entered
// afresh, as a clerk enters it, even when it had the cursor when the
// message came (the message box going gives no entering): what the screen
// does on entering it runs (a number proposed), a one-line box selects its
// text, and a click into it then keeps the selection, so that the
// correction replaces the text. Put back while another window has the
// keyboard, the box is entered once its own window has it again.
void putCursorBack(QWidget* box);

// Lets the mouse wheel change the control only while it has the focus;
// without it the wheel scrolls the page the control sits on.
void guardWheel(QWidget* control);

// Opens or closes a control for typing. A closed control refuses the
// focus: neither Tab nor a click puts the cursor into it.
void setFieldReadOnly(QWidget* field, bool readOnly);
[[nodiscard]] bool isFieldReadOnly(const QWidget* field);
// Takes a control out of the Tab order: open, only a click puts the cursor
// into it (a list beside a box, which Tab passes on its way to the next box).
void reachOnlyByClick(QWidget* field);

// The validator of the boxes whose text must match `pattern` (a regular
// expression matched whole; a text that can still become a match is let
// through while typed), made once and shared by every box of that pattern:
// a pattern is compiled at its first use, and a screen of a hundred amount
// boxes would otherwise compile it a hundred times as it opens.
[[nodiscard]] const QValidator* patternValidator(const QString& pattern);

} // namespace ui
