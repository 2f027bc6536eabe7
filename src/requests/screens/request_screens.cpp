/*
 * Registers the four loan request screens under one Thai menu heading, pairing each screen name
 * and caption with a factory that builds the screen for the context it is given.
 */
#include "requests/screens/request_screens.h"

#include "requests/screens/analysis_screen.h"
#include "requests/screens/approval_screen.h"
#include "requests/screens/details_screen.h"
#include "requests/screens/intake_screen.h"

namespace requests {

void registerScreens(const ui::ScreenAdder& add) {
  const QString menu = QStringLiteral("คำขอกู้เงิน");
  // The factories name QWidget* as their return type, so four different screen classes fit the one
  // signature an entry takes.
  add({QStringLiteral("f_loan_req_jo"), QStringLiteral("รับคำขอกู้เงิน"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new IntakeScreen(context); }});
  add({QStringLiteral("f_loan_req_j"), QStringLiteral("บันทึกคำขอกู้เงิน"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new DetailsScreen(context); }});
  add({QStringLiteral("f_loan_req_j1"), QStringLiteral("ผลวิเคราะห์คำขอกู้ยืม"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new AnalysisScreen(context); }});
  add({QStringLiteral("f_loan_req_j2"), QStringLiteral("การอนุมัติคำขอกู้ยืม"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new ApprovalScreen(context); }});
}

} // namespace requests
