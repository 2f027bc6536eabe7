#pragma once

#include "exchange/screens/exchange_screen.h"

namespace exchange {

// The old-data conversion screen (objectName "form3", caption "Form1"):
// one button per bulk update, pressed one at a time in the order the
// conversion needs; Text1 and Text2 are its counters. A button with a
// driving list shows it first; a button that appends rows asks before
// appending them again. A failure is shown and nothing of that button is
// written. The six buttons of other data sets come last and refuse, naming
// the table they would write.
class OldDataScreen : public ExchangeScreen {
  Q_OBJECT
public:
  explicit OldDataScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
};

} // namespace exchange
