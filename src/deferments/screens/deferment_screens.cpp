/*
 * Registers the two deferment screens under one menu caption and pairs each snapshot run with the
 * card profile its engine needs; the petition screen receives both runners, the day run first and
 * the status run second, while the request screen takes none.
 */
#include "deferments/screens/deferment_screens.h"

#include "deferments/screens/petition_screen.h"
#include "deferments/screens/request_screen.h"
#include "ledger/status_profiles.h"

namespace deferments {

SnapshotRunner dayRunner() { return {ledger::petitionDayCardProfile, ledger::runPetitionDay}; }

SnapshotRunner statusRunner() { return {ledger::statusCardProfile, ledger::runStatusSnapshot}; }

void registerScreens(const ui::ScreenAdder& add) {
  const QString menu = QStringLiteral("คำร้องขอผ่อนผัน");
  add({QStringLiteral("f_loan_cns2"), QStringLiteral("บันทึกคำร้องขอผ่อนผัน"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new PetitionScreen(context, dayRunner(), statusRunner()); }});
  add({QStringLiteral("f_loan_cns"), QStringLiteral("บันทึก คำขอผ่อนผัน"), menu, false,
       [](ui::ScreenContext& context) -> QWidget* { return new RequestScreen(context); }});
}

} // namespace deferments
