#pragma once

#include "ui/screen_entry.h"

namespace contracts {

// Hands the contract screens to the shell's menus, for every user: the
// contract entry f_loan_rec_ad, the request contract f_loan_rec_ad0, the
// extension of the repayment period f_loan_dus and its display
// f_loan_dus_sh.
void registerScreens(const ui::ScreenAdder& add);

} // namespace contracts
