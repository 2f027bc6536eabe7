#include "ledger/screens/register_screens.h"

#include "app/office_settings.h"
#include "ledger/screens/debtor_statement_screen.h"

namespace ledger {

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("rep_loan_detail"), QStringLiteral("รายงานรายละเอียดลูกหนี้รายตัว"),
       QStringLiteral("บัญชีลูกหนี้"), false, [](ui::ScreenContext& context) -> QWidget* {
         app::loadOfficeValues(context.db, context.session, app::WorkingYear::ShortYear);
         return new DebtorStatementScreen(context);
       }});
}

} // namespace ledger
