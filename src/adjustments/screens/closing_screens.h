#pragma once

#include "ui/screen_entry.h"

namespace adjustments {

// Hands the closing screen frm_tr_finish to the shell's menus, for every
// user.
void registerClosingScreens(const ui::ScreenAdder& add);

} // namespace adjustments
