#pragma once

#include <QRect>

class QWidget;

namespace ui {

// Marks a screen as one that opens maximised.
void setOpensMaximised(QWidget* screen, bool maximised = true);
[[nodiscard]] bool opensMaximised(const QWidget* screen);
// Marks a screen as one that opens minimised.
void setOpensMinimised(QWidget* screen, bool minimised = true);
[[nodiscard]] bool opensMinimised(const QWidget* screen);

// Shows the window that holds a screen (a frame inside the main window, or
// the screen's own window) within `area` (in the window's parent's
// coordinates, or the desktop's): maximised when the screen opens so,
// otherwise at the size its content asks for, bounded by the area, centred
// in it (and minimised there when the screen opens so). A window whose
// content asks for more once shown (a grid's vertical scroll bar) grows
// once, within the area.
void showScreenWindow(QWidget* window, const QWidget* screen, const QRect& area);

} // namespace ui
