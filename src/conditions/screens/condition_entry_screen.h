#pragma once

#include "conditions/screens/condition_screen.h"

namespace conditions {

// The condition entry screen f_loan_cnd_ad: one new condition of one
// contract per save, the contract picked from its project's list or typed,
// stored with its twin. Its deferment mode f_loan_cnd_ad1 starts from an
// approved deferment request and stores the request's number.
class ConditionEntryScreen : public ConditionScreen {
  Q_OBJECT
public:
  enum class Mode { Conditions, Deferments };
  ConditionEntryScreen(ui::ScreenContext& context, Mode mode, QWidget* parent = nullptr);

  [[nodiscard]] Mode mode() const { return m_mode; }

public slots:
  void saveCondition();  // cmdAdd
  void cancelEntry();    // cmdCancel
  void exitEntry();      // cmdExit

protected:
  [[nodiscard]] std::optional<QString> closeRefusal() const override;

private:
  void connectHandlers();
  void proposeNumber();
  void numberLeft();
  void enterProjects();
  void copyProject(int row);
  void enterContracts();
  void contractPicked(int row);
  void contractLeft();
  void enterRequests();
  void requestPicked(int row);
  void reductionLeft(const char* box);
  void setEntering(bool entering);
  void applyButtons();

  Mode m_mode;
  bool m_entering = false;
  QList<QStringList> m_projects;       // code, name, province, plan year
  QList<data::Record> m_contractRows;  // the contract list's rows
  QList<data::Record> m_requestRows;   // the request list's rows
};

} // namespace conditions
