/*
 * Hands five screens to the menus through the adder, each as an identifier, a title, the common
 * menu name and a function that builds the screen when it is called. Four of them are one class,
 * ContractEditScreen, told apart by the header mode; the fifth is the follow-up screen.
 */
#include "maintenance/screens/maintenance_screens.h"

#include "maintenance/screens/contract_edit_screen.h"
#include "maintenance/screens/follow_up_screen.h"

namespace maintenance {

void registerScreens(const ui::ScreenAdder& add, const CourtCardRuns& runs) {
  const QString menu = QStringLiteral("สัญญาเงินกู้");
  add({QStringLiteral("f_loan_rec_ed0"), QStringLiteral("แก้ไขสัญญาเงินกู้"), menu, false,
       [](ui::ScreenContext& c) -> QWidget* { return new ContractEditScreen(c, HeaderMode::Edit); }});
  add({QStringLiteral("f_loan_rec_ed_sh"), QStringLiteral("แสดงสัญญาเงินกู้"), menu, false,
       [](ui::ScreenContext& c) -> QWidget* { return new ContractEditScreen(c, HeaderMode::Display); }});
  // Both court screens capture the card runs by value: the function may be called after
  // registerScreens has returned, when the caller's object, or the default temporary, can be gone.
  add({QStringLiteral("f_loan_rec_ed1"), QStringLiteral("สัญญาคำสั่งศาลและเปลี่ยนสัญญา"), menu, false,
       [runs](ui::ScreenContext& c) -> QWidget* { return new ContractEditScreen(c, HeaderMode::Court, runs); }});
  add({QStringLiteral("f_loan_rec_ed1_sh"), QStringLiteral("แสดงสัญญาคำสั่งศาลและเปลี่ยนสัญญา"), menu, false,
       [runs](ui::ScreenContext& c) -> QWidget* { return new ContractEditScreen(c, HeaderMode::CourtDisplay, runs); }});
  add({QStringLiteral("f_loan_act_ad"), QStringLiteral("บันทึกการติดตามการกู้ยืมเงิน"), menu, false,
       [](ui::ScreenContext& c) -> QWidget* { return new FollowUpScreen(c); }});
}

} // namespace maintenance
