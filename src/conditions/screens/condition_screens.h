#pragma once

#include "ui/screen_entry.h"

namespace conditions {

// The condition entry, deferment, edit and display screens and the restructured-schedule screens, for the menus.
void registerScreens(const ui::ScreenAdder& add);

} // namespace conditions
