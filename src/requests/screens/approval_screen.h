#pragma once

#include "requests/screens/request_screen.h"

namespace requests {

// The request approval f_loan_req_j2: records the decision on a request
// the analysis passed (waiting, rejected or approved) with its date, the
// approving authority, the resolution and the approved terms, prints the
// request forms, and transfers an approved request into a contract
// document and a pending contract (cmdSanya).
class ApprovalScreen : public RequestScreen {
  Q_OBJECT
public:
  explicit ApprovalScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

public slots:
  void loadRequest(int row); // a click in the first twelve columns of Grid1
  void saveDecision();       // cmdSave
  void transfer();           // cmdSanya
  void cancelPressed() override;

protected:
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

private:
  void decisionChosen();
  void applyButtons();

  bool m_saveOn = false;
  bool m_transferOn = false;
  bool m_locked = false; // a request is loaded: the list takes no clicks until Exit
};

} // namespace requests
