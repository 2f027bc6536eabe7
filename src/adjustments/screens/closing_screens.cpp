/*
 * Registers one screen entry through the caller's `add`; the factory in it builds a new,
 * parentless ClosingScreen whenever the entry is opened.
 */
#include "adjustments/screens/closing_screens.h"

#include "adjustments/screens/closing_screen.h"

namespace adjustments {

void registerClosingScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("frm_tr_finish"), QStringLiteral("โอนข้อมูล ปิดรายการ (ชำระหนี้ครบ)"), QStringLiteral("ปรับปรุงหนี้"),
       false, [](ui::ScreenContext& context) -> QWidget* { return new ClosingScreen(context); }});
}

} // namespace adjustments
