#pragma once

#include "ui/screen_context.h"

namespace app {

// The shell opens every screen with the context the screens share.
using ScreenContext = ui::ScreenContext;

} // namespace app
