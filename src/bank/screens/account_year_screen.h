#pragma once

#include "bank/fiscal_year_rows.h"
#include "bank/year_end_corrections.h"
#include "exchange/screens/exchange_screen.h"
#include "ui/pending_work.h"

namespace bank {

// "โอนข้อมูล งวดบัญชี" (objectName "frm_tr_account"): the fiscal-year rows
// of the calculation calendar. Each of the three cases (cmdTr0 after the
// calendar was emptied, cmdTr2 after schedules ended, cmdTr1 at a new
// budget year) runs once per opening and offers its numbering button
// (cmdTr4, cmdTr5, cmdTr3); the rows stay pending until cmdSave, cmdCancel
// drops them, and closing the screen while rows are pending asks first.
// The yearly ledger's balances, splits and correction rows (Command2,
// Command64, Command1, Command17, the receipts pending until cmdSave1), the
// calculation-date rows (cmdDel_loan_d, cmdLoan_d1-3) and the member copy
// (Command57) sit below.
class AccountYearScreen : public exchange::ExchangeScreen, public ui::PendingWork {
  Q_OBJECT
public:
  explicit AccountYearScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  [[nodiscard]] bool hasUnsavedWork() const override { return m_set.isOpen() || m_yearEnd.isOpen(); }
  [[nodiscard]] const CalendarSet& pending() const { return m_set; }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  // The typed budget year as a Common Era year; 0 (after the message) when none is typed.
  [[nodiscard]] int accountYear();
  void step(const QString& button, const QString& numbering, const std::function<int()>& work);
  void save();
  void cancel();

  // Runs a step over the yearly ledger; whether it succeeded.
  bool yearEndStep(const std::function<int(const YearLedger&)>& work, bool pending);
  [[nodiscard]] bool answerConflict();

  CalendarSet m_set;
  YearEndSet m_yearEnd;
};

} // namespace bank
