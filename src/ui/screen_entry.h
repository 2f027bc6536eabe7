#pragma once

#include "ui/screen_context.h"

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// One screen the menus can open.
struct ScreenEntry {
  QString name;              // registry and screen name, e.g. "frm_loan_cus1"
  QString caption;           // the menu item's Thai text
  QString menu;              // the Thai title of the top-level menu it sits in
  bool administratorOnly = false;
  // Builds the screen, parentless, for the main window to take; null when
  // the entry did its work without a window (or was refused).
  std::function<QWidget*(ScreenContext&)> open;
  // false: a screen open already comes to the front instead of opening
  // again; true: every open makes another copy beside the others.
  bool manyCopies = false;
  // A program run from the menu that does its work and shows no window.
  bool runsWithoutWindow = false;
};

// How a subsystem hands its screens to the shell's menus: each subsystem
// has a registerScreens(const ScreenAdder&) that calls it once per screen.
using ScreenAdder = std::function<void(ScreenEntry)>;

} // namespace ui
