#pragma once

#include "data/buffer.h"
#include "members/screens/member_screen.h"

namespace members {

// The older one-page member screen frm_loan_cus: a member with one
// contract's number and amounts on a single page, numbered by calendar
// year, without land plots or contact address. Correcting a member also
// rewrites the borrower's title, names and address in every contract that
// carries the member's national ID as loaded, in the same transaction. It
// prints two member lists and the three loan-request forms.
class OnePageMemberScreen : public MemberScreen {
  Q_OBJECT
public:
  explicit OnePageMemberScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

public slots:
  void printList();         // cmdprin
  void printDetailList();   // cmdprin1
  void printRequestForms(); // cmdPrinReq

protected:
  void left(const QString& control) override;
  void chosen(const QString& control, int index) override;
  [[nodiscard]] bool opens(const QString& control, ui::RecordState state) const override;
  void afterLoad() override;
  std::optional<ui::CheckFailure> extraCheck() override;
  void composeForSave(data::Record& member) override;
  void writeRecord(int row) override;
  QList<data::TableBuffer*> savedBuffers() override { return {&table(), &m_contracts}; }
  void showRow(int row) override;

private:
  data::TableBuffer m_contracts; // the contracts of the member loaded last
  QString m_loadedFarmer;
};

} // namespace members
