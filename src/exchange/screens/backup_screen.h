#pragma once

#include "exchange/screens/exchange_screen.h"

namespace exchange {

// "คัดลอกข้อมูล" (objectName "f_backup"): cmdzip writes the data folder into
// the archive named in Text1 ("A:NAME" becomes NAME.zip in the installation
// root). A name of another form starts nothing and says so; a failed
// archive is reported. cmdunzip is shown and does nothing.
class BackupScreen : public ExchangeScreen {
  Q_OBJECT
public:
  explicit BackupScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
};

} // namespace exchange
