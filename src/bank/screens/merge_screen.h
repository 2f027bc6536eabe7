#pragma once

#include "bank/exchange_merge.h"
#include "exchange/screens/exchange_screen.h"

namespace bank {

// "upload ข้อมูลจาก ฐานข้อมูลใหม่" (objectName "f_upload_n"): merges the rows
// of the exchange set upload/<office>/ changed from txtDate_start to
// txtDate_stop, one group of tables a button (Command9, Command2, Command3,
// Command4, Command5, Command6); Command7 empties and Command11 appends the
// master tables, each asked first. Refused rows are listed after the merge.
class MergeScreen : public exchange::ExchangeScreen {
  Q_OBJECT
public:
  explicit MergeScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

private:
  void merge(MergeGroup group);
};

} // namespace bank
