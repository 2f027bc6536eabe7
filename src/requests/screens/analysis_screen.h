#pragma once

#include "requests/screens/request_screen.h"

namespace requests {

// The request analysis f_loan_req_j1: records the analysis of a request
// whose details are complete (feasibility, worth, ability to repay, the
// analysed terms and the result) and passes it to the approval; prints the
// request forms and the analysis annex of a passed request.
class AnalysisScreen : public RequestScreen {
  Q_OBJECT
public:
  explicit AnalysisScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

public slots:
  void loadRequest(int row); // a click in the first twelve columns of Grid1
  void confirm();            // cmdEdit
  void cancelPressed() override;

private:
  void idle();
  void applyButtons(bool loaded);
  void resultChosen();

  bool m_printOn = false;
};

} // namespace requests
