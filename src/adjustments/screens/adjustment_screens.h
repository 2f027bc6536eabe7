#pragma once

#include "ui/screen_entry.h"

namespace adjustments {

// Hands the adjustment screens to the shell's menus, for every user: the
// entry f_loan_rcp1_ad, the edit f_loan_rcp1_ed and the browser
// f_loan_rcp1_ed_sh.
void registerAdjustmentScreens(const ui::ScreenAdder& add);

} // namespace adjustments
