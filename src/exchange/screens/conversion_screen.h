#pragma once

#include "exchange/conversion.h"
#include "exchange/screens/exchange_screen.h"

class QComboBox;

namespace exchange {

// The conversion of imported data (objectName "frm_pv_code2", caption
// "Form1"). cmd_projItms1 starts the chain of fourteen steps; each step,
// when done, disables its own and the earlier buttons and runs the next.
// A step that fails says why and stops the chain with its own button still
// enabled, so pressing it goes on from there. After the chain the
// calculation dates (cmdDel_loan_d, then cmdLoan_d1 which runs the other
// two) and the members (cmdCus1, then cmdCus2) are rebuilt by hand;
// Command70 and Command5 set the court and Zov opening balances, Command4
// previews the calendar and Command6 keys the opening balances by hand.
// The office converted is the one the screen shows (cboProvince chooses
// another); the session's office code is left alone.
class ConversionScreen : public ExchangeScreen {
  Q_OBJECT
public:
  explicit ConversionScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

  // The office code the screen converts.
  [[nodiscard]] QString office() const;

private:
  void runChainFrom(int step);
  void chainEnded();
  void calculationDates(int kind);
  void members(bool byContract);
  void openingBalances(Conversion::Adjustment kind, const QString& title);
  void chooseOffice();
  void show(const QString& title, const data::ResultTable& rows);

  QComboBox* m_province = nullptr;
};

} // namespace exchange
