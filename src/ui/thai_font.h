#pragma once

class QApplication;

namespace ui {

// Makes the first of the Thai fonts of fonts-thai-tlwg that is installed
// (Loma, Garuda, Tlwg Typo) the program's font, at the platform's size or
// 10 points; without them Qt's own choice stays. Screens size their boxes
// in the font they are built with, so this comes before any screen.
void useThaiFont(QApplication& app);

} // namespace ui
