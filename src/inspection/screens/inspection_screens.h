#pragma once

#include "ui/browser/browser_spec.h"
#include "ui/screen_entry.h"

#include <QStringList>

namespace inspection {

// The inspection browsers' names, in menu order.
[[nodiscard]] QStringList inspectionScreens();
// One browser's declaration by its screen name; throws std::invalid_argument for another name.
[[nodiscard]] ui::browser::BrowserSpec inspectionSpec(const QString& name);

// Hands the inspection browsers to the shell's menus.
void registerScreens(const ui::ScreenAdder& add);

} // namespace inspection
