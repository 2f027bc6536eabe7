#pragma once

#include "ui/screen_entry.h"

namespace ledger {

// Hands the debtor-statement screen to the shell's menus.
void registerScreens(const ui::ScreenAdder& add);

} // namespace ledger
