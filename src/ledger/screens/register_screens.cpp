/*
 * Registers the debtor statement with the shell, through a factory that loads the office values
 * for the session before it builds the screen, on every call.
 */
#include "ledger/screens/register_screens.h"

#include "data/office_settings.h"
#include "ledger/screens/debtor_statement_screen.h"

namespace ledger {

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("rep_loan_detail"), QStringLiteral("รายงานรายละเอียดลูกหนี้รายตัว"),
       QStringLiteral("บัญชีลูกหนี้"), false, [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
         return new DebtorStatementScreen(context);
       }});
}

} // namespace ledger
