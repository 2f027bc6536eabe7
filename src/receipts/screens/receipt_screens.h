#pragma once

#include "ui/screen_entry.h"

namespace receipts {

// Hands the receipt screens to the shell's menus, for every user: the
// office receipt f_loan_rcp_ad.
void registerScreens(const ui::ScreenAdder& add);

} // namespace receipts
