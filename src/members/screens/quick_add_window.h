#pragma once

#include "members/screens/member_screen.h"

namespace members {

// The quick-add member window frm_loan_cus0 ("ข้อมูลสมาชิก"): always adding,
// it registers one member with the essentials (number by calendar year,
// date, the national ID handed over in session.pfarmer, title, names,
// nationality, age and the address as on the ID card) and closes once the
// member is stored. Cancel ends the entry for good; Exit closes at once.
class QuickAddWindow : public MemberScreen {
  Q_OBJECT
public:
  explicit QuickAddWindow(ui::ScreenContext& context, QWidget* parent = nullptr);

protected:
  void entered(const QString& control) override;
  void left(const QString& control) override;
  void chosen(const QString& control, int index) override;
  [[nodiscard]] bool opens(const QString& control, ui::RecordState state) const override;
  void accessApplied() override;
  void afterStored(bool adding) override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void composeForSave(data::Record& member) override;

private:
  void fillFromSubDistrict(const data::Record& row);
};

} // namespace members
