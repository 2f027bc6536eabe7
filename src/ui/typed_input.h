#pragma once

#include <functional>

class QWidget;

namespace ui {

// Calls `typed` whenever the user types or chooses in one of the boxes that
// `screen` holds now: a line edited, a picker's entry chosen, an option or
// tick clicked, a memo typed into while it has the cursor. Values the
// program fills in do not count.
void watchTyping(QWidget* screen, const std::function<void()>& typed);

} // namespace ui
