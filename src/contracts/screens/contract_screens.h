#pragma once

#include "ui/screen_entry.h"

namespace contracts {

// Hands the contract screens to the shell's menus: the contract entry
// screen f_loan_rec_ad for every user.
void registerScreens(const ui::ScreenAdder& add);

} // namespace contracts
