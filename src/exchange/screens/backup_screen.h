#pragma once

#include "exchange/screens/exchange_screen.h"

namespace exchange {

// "คัดลอกข้อมูล" (objectName "f_backup"): cmdzip writes the office's backup
// (the data folder with a checked copy of the database) into the archive
// named in Text1 ("A:NAME" becomes NAME.zip in the installation root) and
// names the file and its folder once it is done. A name of another form
// starts nothing and says so; a failed archive is reported. cmdunzip is
// shown and does nothing: the menu program restore_backup restores the
// archive.
class BackupScreen : public ExchangeScreen {
  Q_OBJECT
public:
  explicit BackupScreen(ui::ScreenContext& context, QWidget* parent = nullptr);
};

} // namespace exchange
