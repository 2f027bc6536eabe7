#include "requests/screens/request_screens.h"

namespace requests {

void registerScreens(const ui::ScreenAdder& add) { (void)add; }

} // namespace requests
