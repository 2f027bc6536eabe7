#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace ui {

// The tint of the field that has the cursor, and of every other field.
inline const QColor FocusColor{200, 255, 200};
inline const QColor FieldColor{255, 255, 255};

// Gives an editable control the shared field behaviour: light green while
// it has the focus, white otherwise; a chooser or number box takes the
// mouse wheel only while it has the focus. Safe to call more than once.
void installFieldBehaviour(QWidget* field);

// Lets the mouse wheel change the control only while it has the focus;
// without it the wheel scrolls the page the control sits on.
void guardWheel(QWidget* control);

// Opens or closes a control for typing. A closed control refuses the
// focus: neither Tab nor a click puts the cursor into it.
void setFieldReadOnly(QWidget* field, bool readOnly);
[[nodiscard]] bool isFieldReadOnly(const QWidget* field);

} // namespace ui
