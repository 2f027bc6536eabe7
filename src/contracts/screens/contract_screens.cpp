#include "contracts/screens/contract_screens.h"

#include "contracts/screens/contract_entry_screen.h"

namespace contracts {

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("f_loan_rec_ad"), QStringLiteral("บันทึกสัญญาเงินกู้"), QStringLiteral("สัญญาเงินกู้"), false,
       [](ui::ScreenContext& context) -> QWidget* { return new ContractEntryScreen(context); }});
}

} // namespace contracts
