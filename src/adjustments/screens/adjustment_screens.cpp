/*
 * Registers the three adjustment screens under one shared menu caption, each with its name, its
 * title and a factory that builds it on demand.
 */
#include "adjustments/screens/adjustment_screens.h"

#include "adjustments/screens/adjustment_browser.h"
#include "adjustments/screens/adjustment_edit_screen.h"
#include "adjustments/screens/adjustment_entry_screen.h"

namespace adjustments {

void registerAdjustmentScreens(const ui::ScreenAdder& add) {
  const QString menu = QStringLiteral("ปรับปรุงหนี้");
  // The factories capture nothing and pass no parent, so the widget's owner is whoever calls the
  // factory. The context must outlive the screen built on it.
  add({QStringLiteral("f_loan_rcp1_ad"), QStringLiteral("การออกใบปรับปรุงหนี้"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new AdjustmentEntryScreen(context); }});
  add({QStringLiteral("f_loan_rcp1_ed"), QStringLiteral("การแก้ไขปรับปรุงหนี้ หรือ ปิดสัญญา"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new AdjustmentEditScreen(context); }});
  add({QStringLiteral("f_loan_rcp1_ed_sh"), QStringLiteral("ดูใบปรับปรุงหนี้"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new AdjustmentBrowser(context); }});
}

} // namespace adjustments
