/*
 * Hands the adder four screen entries, each with a factory that builds its widget only when
 * called, so registering opens no screen and reads no data.
 */
#include "contracts/screens/contract_screens.h"

#include "contracts/screens/contract_entry_screen.h"
#include "contracts/screens/extension_screen.h"
#include "contracts/screens/pending_contract_screen.h"

namespace contracts {

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("f_loan_rec_ad"), QStringLiteral("บันทึกสัญญาเงินกู้"), QStringLiteral("สัญญาเงินกู้"), false,
       [](ui::ScreenContext& context) -> QWidget* { return new ContractEntryScreen(context); }});
  add({QStringLiteral("f_loan_rec_ad0"), QStringLiteral("สัญญาเงินกู้ยืม จากเอกสารคำขอกู้"), QStringLiteral("สัญญาเงินกู้"),
       false, [](ui::ScreenContext& context) -> QWidget* { return new PendingContractScreen(context); }});
  // This entry and the next build the same class; the mode given to the constructor decides
  // whether extensions can be entered and saved. The constructor also sets its object name to the
  // matching name of the two, f_loan_dus or f_loan_dus_sh.
  add({QStringLiteral("f_loan_dus"), QStringLiteral("การบันทึกปรับโครงสร้าง ขยายเวลาชำระหนี้"), QStringLiteral("สัญญาเงินกู้"),
       false, [](ui::ScreenContext& context) -> QWidget* {
         return new ExtensionScreen(context, ExtensionMode::Extending);
       }});
  add({QStringLiteral("f_loan_dus_sh"), QStringLiteral("แสดงการขยายเวลาชำระหนี้"), QStringLiteral("สัญญาเงินกู้"), false,
       [](ui::ScreenContext& context) -> QWidget* { return new ExtensionScreen(context, ExtensionMode::Display); }});
}

} // namespace contracts
