#pragma once

#include "ui/screen_entry.h"

namespace members {

// Hands the member screens to the shell's menus: the member register
// frm_loan_cus1, the one-page screen frm_loan_cus and the reduced screen
// frm_loan_cus01 (modal). The quick-add window is opened by the screens
// that need it (members/screens/quick_add.h), not by a menu.
void registerScreens(const ui::ScreenAdder& add);

} // namespace members
