#include "bank/screens/register_screens.h"

#include "bank/screens/bank_file_screen.h"
#include "bank/screens/transfer_file_screen.h"
#include "data/office_settings.h"

namespace bank {

namespace {

const QString Menu = QStringLiteral("แลกเปลี่ยนข้อมูล");

} // namespace

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("f_rec_upload1"), QStringLiteral("upload ข้อมูลจาก ธกส"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new BankFileScreen(context, editPaymentsInWindow);
       }});
  add({QStringLiteral("f_tranfer_file"), QStringLiteral("upload ข้อมูลจาก ธกส เป็น dbf"), Menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new TransferFileScreen(context);
       }});
}

} // namespace bank
