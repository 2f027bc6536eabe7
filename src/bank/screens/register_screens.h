#pragma once

#include "ui/screen_entry.h"

namespace bank {

// The bank import screens and the table programs, for the shell's menus.
void registerScreens(const ui::ScreenAdder& add);

} // namespace bank
