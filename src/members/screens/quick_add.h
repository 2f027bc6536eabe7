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
// closed), or null after a stop message when it cannot open.
QWidget* openQuickAdd(ui::ScreenContext& context);

} // namespace members
