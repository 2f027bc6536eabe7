#pragma once

#include "requests/screens/request_screen.h"

class QTabWidget;

namespace requests {

// The request details f_loan_req_j: completes a received request on four
// pages (codes and terms with the five-year table; collateral and
// guarantors; uses of the money and remarks; the applicant's finances) and
// saves it with its finances row. A request is opened only from the list.
class DetailsScreen : public RequestScreen {
  Q_OBJECT
public:
  explicit DetailsScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  // The boxes of page 4, over loan_reqc.
  [[nodiscard]] ui::FieldSet& financeFields() { return m_finance; }
  [[nodiscard]] QTabWidget* pages() const { return m_pages; }

public slots:
  void loadRequest(int row); // a click in the first twelve columns of Grid1
  void save();               // cmdEdit
  void cancelPressed() override;

private:
  void connectHandlers();
  void idle();
  void applyButtons(bool loaded);
  void setPickersEnabled(bool enabled);
  void chooseProject(bool withDefaults);
  void chooseCode(const char* picker, const char* table, const char* codeBox, const char* nameBox);
  void chooseGuarantor(int n);
  void lookUpEarlierContract();
  void recomputeYear(int year);
  void recomputeUses();
  void recomputeFinances();
  // The loaded request's finances row as stored (an empty row when it has none).
  [[nodiscard]] data::Record shownFinances() const;

  ui::FieldSet m_finance;
  QTabWidget* m_pages = nullptr;
  data::TableBuffer m_finances;
  bool m_transferred = false;
};

} // namespace requests
