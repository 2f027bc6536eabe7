#pragma once

#include "requests/screens/request_screen.h"

#include <QHash>
#include <QVariant>

class QTableWidget;

namespace members {
class MemberWindowList;
} // namespace members

namespace requests {

// The request intake f_loan_req_jo: receives a member's loan request,
// numbers it, takes the applicant from the member register (opening the
// quick-add member window for one not registered), stores it waiting, and
// re-confirms the applicant of a request loaded from its list. Prints the
// request documents, the annex and the member's details.
class IntakeScreen : public RequestScreen {
  Q_OBJECT
public:
  explicit IntakeScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] bool entering() const { return m_entry; }
  [[nodiscard]] bool proposing() const { return m_proposing; }
  [[nodiscard]] RequestList* searchList() const { return m_search; }
  [[nodiscard]] QTableWidget* memberList() const { return m_members; }

public slots:
  void startEntry();           // cmdAddnew
  void save();                 // cmdadd
  void loadRequest(int row);   // a click in the first twelve columns of Grid1
  void cancelPressed() override;
  void searchTyped();          // Edit1: the first request whose number begins with the typed text
  void pickForPrinting(int row); // a click in the first four columns of Grid2

private:
  void connectHandlers();
  void lookUpMember();
  void fillMember(const data::Record& member);
  void showFixed();
  void applyButtons();
  [[nodiscard]] QString farmerDigits() const;
  [[nodiscard]] data::Record boxes() const;
  void clearEntry();
  void forgetFilledMember();
  void proposeNext();

  void takeListedMember();     // a click in lstCus, or leaving it
  RequestList* m_search = nullptr;
  QTableWidget* m_members = nullptr;
  members::MemberWindowList* m_memberWindow = nullptr; // what m_members shows
  bool m_entry = false;
  // A new request was saved: the record-number box proposes the next
  // number, and Cancel, then Add, starts the next request.
  bool m_proposing = false;
  bool m_proposalLeft = false; // the record-number or date box was left since
  // The member the last lookup filled the boxes with, and what it put in
  // each box: the same member found again leaves a box changed since.
  QString m_filledMember;
  QHash<QString, QVariant> m_filledBoxes;
  bool m_saveOn = false;
  bool m_printOn = false;
};

} // namespace requests
