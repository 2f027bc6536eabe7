#pragma once

#include "ui/screen_entry.h"

namespace maintenance {

// Hands the contract maintenance screens to the menus.
void registerScreens(const ui::ScreenAdder& add);

} // namespace maintenance
