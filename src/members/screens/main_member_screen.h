#pragma once

#include "members/screens/member_screen.h"

namespace members {

// The member register screen frm_loan_cus1 ("ข้อมูลสมาชิก"): five pages
// (the member with its list and finds, land plots 1 to 3, other debts,
// occupations and incomes), numbering by fiscal year, address coding by
// sub-district, the member record print, the project labels, the contract
// slips, the debt transfer from the fund ledger's year run and the hidden
// rebuild of names and addresses. Saves run inside one transaction each;
// an add-save readies the next member.
class MainMemberScreen : public MemberScreen {
  Q_OBJECT
public:
  explicit MainMemberScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

public slots:
  void printRecord();   // Mycommandbuttom9
  void printLabels();   // cmdLabel2
  void printSlips();    // cmdLabel1
  void transferDebts(); // cmdTran
  void rebuild();       // Mycommandbuttom1

protected:
  void entered(const QString& control) override;
  void left(const QString& control) override;
  void chosen(const QString& control, int index) override;
  [[nodiscard]] bool opens(const QString& control, ui::RecordState state) const override;
  void afterLoad() override;
  void afterStored(bool adding) override;
  void afterDelete() override;
  void accessApplied() override;
  QList<data::LockedCheck> lockedChecks(bool adding) override;
  void composeForSave(data::Record& member) override;
  void showRow(int row) override;

private:
  void fillFromSubDistrict(const data::Record& row);
  void fillPlotFromSubDistrict(int plot, const data::Record& row);
  void showCodeNames();

  QString m_loadedFarmer;   // the national ID of the member loaded last, as stored
  QString m_loadedProjcode; // the project code of that member's contract
  bool m_transferred = false;
};

} // namespace members
