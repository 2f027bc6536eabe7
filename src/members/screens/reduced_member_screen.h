#pragma once

#include "members/screens/member_screen.h"

namespace members {

// The reduced member screen frm_loan_cus01 ("ข้อมูลหลักผู้ขาย"): the five
// pages of the main screen with fewer fields (no age, ID-card district,
// contact address or telephone; plots without land type, holding or
// province; the first income only), numbered by calendar year, without an
// ID check, closing without a question, and with the rebuild of names and
// addresses shown to administrators.
class ReducedMemberScreen : public MemberScreen {
  Q_OBJECT
public:
  explicit ReducedMemberScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

protected:
  void entered(const QString& control) override;
  void left(const QString& control) override;
  void chosen(const QString& control, int index) override;
  [[nodiscard]] bool opens(const QString& control, ui::RecordState state) const override;
  void composeForSave(data::Record& member) override;
};

} // namespace members
