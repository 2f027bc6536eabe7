#pragma once

#include "documents/screens/document_print_screen.h"
#include "ui/screen_entry.h"

namespace documents {

// The contract-document screen and the document print screen, in the menu
// of the contract documents; `cards` runs the print screen's card buttons.
void registerScreens(const ui::ScreenAdder& add, CardServices cards = {});

} // namespace documents
