#pragma once

#include "ui/screen_entry.h"

namespace requests {

// Hands the loan request screens to the shell's menus, for every user: the
// intake f_loan_req_jo, the details f_loan_req_j, the analysis
// f_loan_req_j1 and the approval with the transfer f_loan_req_j2.
void registerScreens(const ui::ScreenAdder& add);

} // namespace requests
