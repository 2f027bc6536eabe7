/*
 * Registers two screens under one menu label, each through a factory that loads the office values
 * for its own kind of working year before it constructs the widget.
 */
#include "documents/screens/document_screens.h"

#include "data/office_settings.h"
#include "documents/screens/document_screen.h"

namespace documents {

void registerScreens(const ui::ScreenAdder& add, CardServices cards) {
  const QString menu = QStringLiteral("สัญญาเงินกู้");
  add({QStringLiteral("f_loan_sanya"), QStringLiteral("สัญญาเงินกู้"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::BudgetYear);
         return new DocumentScreen(context);
       }});
  // Captures `cards` by value, so the factory can still run after registerScreens() has returned.
  add({QStringLiteral("rep_loan_doc"), QStringLiteral("พิมพคำขอกู้  สัญญาเงินกู้  คำขอผ่อนผัน"), menu, false,
       [cards](ui::ScreenContext& context) -> QWidget* {
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
         return new DocumentPrintScreen(context, cards);
       }});
}

} // namespace documents
