#pragma once

#include "codes/screens/code_table_screen.h"
#include "ui/screen_context.h"
#include "ui/screen_entry.h"

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace codes {

// The twelve code-table screens, in menu order.
[[nodiscard]] const QList<CodeScreenConfig>& codeScreens();
// One of them by its screen name; throws std::invalid_argument for another name.
[[nodiscard]] const CodeScreenConfig& codeScreen(const QString& name);

// Builds a screen as a menu opens it, for the main window to show: a modal
// one comes back with its windowModality set, and the main window opens it
// centred, blocking every other window until it closes.
using OpenScreen = std::function<QWidget*(ui::ScreenContext&)>;
// Hands the thirteen code-table screens to the shell: the twelve code
// tables for every user, the fiscal-period screen frm_fiscal for
// administrators only (a staff user who reaches it is refused).
void registerScreens(const ui::ScreenAdder& add);

} // namespace codes
