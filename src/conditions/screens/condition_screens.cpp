/*
 * Hands the caller's adder an entry for each condition screen: name, caption, common menu, a flag
 * and a factory. The first four entries share two classes told apart by mode; the rest follow the
 * schedule variants table. No screen is built during registration, only when its factory runs.
 */
#include "conditions/screens/condition_screens.h"

#include "conditions/screens/condition_edit_screen.h"
#include "conditions/screens/condition_entry_screen.h"
#include "conditions/screens/schedule_condition_screen.h"

namespace conditions {

void registerScreens(const ui::ScreenAdder& add) {
  const QString menu = QStringLiteral("ปรับโครงสร้างหนี้");
  using Entry = ConditionEntryScreen;
  using Edit = ConditionEditScreen;
  // The factory names no parent and returns a bare pointer, so its caller has to take the new
  // screen over.
  add({QStringLiteral("f_loan_cnd_ad"), QStringLiteral("บันทึกปรับโครงสร้างหนี้ตามเงื่อนไข"), menu, false,
       [](ui::ScreenContext& c) -> QWidget* { return new Entry(c, Entry::Mode::Conditions); }});
  add({QStringLiteral("f_loan_cnd_ad1"), QStringLiteral("บันทึกเงื่อนไขจากคำร้องขอขยายเวลาชำระหนี้"), menu, false,
       [](ui::ScreenContext& c) -> QWidget* { return new Entry(c, Entry::Mode::Deferments); }});
  add({QStringLiteral("f_loan_cnd_ed"), QStringLiteral("แก้ไขปรับโครงสร้างหนี้ตามเงื่อนไข"), menu, false,
       [](ui::ScreenContext& c) -> QWidget* { return new Edit(c, Edit::Mode::Edit); }});
  add({QStringLiteral("f_loan_cnd_ed_sh"), QStringLiteral("แสดงปรับโครงสร้างหนี้ตามเงื่อนไข"), menu, false,
       [](ui::ScreenContext& c) -> QWidget* { return new Edit(c, Edit::Mode::Display); }});
  // Paired with scheduleVariants() by position: variant 3 gets the fourth caption. Reordering or
  // extending that table means changing this list too, as the index is not checked against it.
  const QStringList scheduleCaptions{QStringLiteral("บันทึกปรับโครงสร้างการชำระเงิน"),
                                     QStringLiteral("บันทึกปรับโครงสร้างหนี้พร้อมรหัสบัญชี"),
                                     QStringLiteral("บันทึกปรับโครงสร้างหนี้ตามงวดคำนวณ"),
                                     QStringLiteral("แสดงปรับโครงสร้างหนี้ตามงวดคำนวณ"),
                                     QStringLiteral("แสดงปรับโครงสร้างการชำระเงิน")};
  for (int i = 0; i < scheduleVariants().size(); ++i) {
    const ScheduleVariant& v = scheduleVariants()[i];
    // Captures the table's own element, not a copy, so the table must outlive the factory and keep
    // its elements in place.
    add({v.name, scheduleCaptions[i], menu, false,
         [&v](ui::ScreenContext& c) -> QWidget* { return new ScheduleConditionScreen(c, v); }});
  }
}

} // namespace conditions
