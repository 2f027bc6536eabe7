#pragma once

#include <QIcon>

namespace app {

// The program's own icon, drawn (no file to lose): a green field with a
// gold coin marked with the Thai letter "ก", in the sizes window frames,
// task bars and menus ask for.
[[nodiscard]] QIcon programIcon();

} // namespace app
