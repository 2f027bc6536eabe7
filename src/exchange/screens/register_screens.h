#pragma once

#include "ui/screen_entry.h"

namespace exchange {

// The exchange and conversion screens and programs, all an administrator's.
void registerScreens(const ui::ScreenAdder& add);

} // namespace exchange
