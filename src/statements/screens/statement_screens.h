#pragma once

#include "ui/browser/browser_screen.h"
#include "ui/screen_entry.h"

namespace statements {

// The statement screen ft_loan_stt and its second form ft_loan_stt_sh.
[[nodiscard]] ui::browser::BrowserSpec statementScreenSpec();
[[nodiscard]] ui::browser::BrowserSpec secondStatementScreenSpec();

// Opens a statement screen as the menu does: the transfers that need an
// empty table are disabled when loan_stt holds rows at opening.
[[nodiscard]] ui::browser::BrowserScreen* openStatementScreen(ui::ScreenContext& context,
                                                              const ui::browser::BrowserSpec& spec);

// Hands the statement screens to the shell's menus.
void registerStatementScreens(const ui::ScreenAdder& add);

} // namespace statements
