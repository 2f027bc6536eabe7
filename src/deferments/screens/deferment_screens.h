#pragma once

#include "deferments/screens/deferment_screen.h"
#include "ui/screen_entry.h"

namespace deferments {

// The petition screen's status run: until the status run is in place, the
// petition's day run stands behind the button.
[[nodiscard]] SnapshotRunner statusRunner();
// The petition's day run.
[[nodiscard]] SnapshotRunner dayRunner();

void registerScreens(const ui::ScreenAdder& add);

} // namespace deferments
