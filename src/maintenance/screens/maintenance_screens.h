#pragma once

#include "maintenance/screens/contract_edit_screen.h"
#include "ui/screen_entry.h"

namespace maintenance {

// Hands the contract maintenance screens to the menus; `runs` are the card
// runs of the court screen's buttons that are not shown.
void registerScreens(const ui::ScreenAdder& add, const CourtCardRuns& runs = {});

} // namespace maintenance
