#pragma once

#include <QWidget>

namespace conditions {

// The account-code window f_loan_cnd: a read-only window titled "รหัสบัญชี"
// that shows the contract number it was opened with (the condition last
// loaded; empty before any) and changes nothing. It closes itself when
// closed and hands nothing back.
// The contract number the account-code window opens with (pmindex): set by
// every loading of a condition on the screen that opens the window, kept
// for the rest of the program's run.
[[nodiscard]] QString& accountContractNumber();

class AccountCodeWindow : public QWidget {
  Q_OBJECT
public:
  AccountCodeWindow(const QString& contractNumber, QWidget* parent = nullptr);
};

} // namespace conditions
