#pragma once

#include "ui/screen_context.h"

class QWidget;

namespace members {

// Opens the quick-add member window for the national ID in
// context.session.pfarmer (blank for none): a window of its own, on top of
// the others, that blocks nothing and returns at once. The caller may clear
// pfarmer right after; the window has read it. The new member is in
// loan_cus once the window has saved and closed; the caller finds it by
// looking the ID up again. Returns the window (it deletes itself when
// closed), or null after a stop message when it cannot open. There is only
// ever one such window on the clerk's connection (context.db): while it is
// open, it is brought forward instead, keeping what was typed in it; the ID
// handed over fills its ID box only when that box is empty.
QWidget* openQuickAdd(ui::ScreenContext& context);

} // namespace members
