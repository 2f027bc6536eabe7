#pragma once

#include "bank/screens/bank_screen.h"

#include <functional>

namespace bank {

// Shows the parsed payments for correction over the screen; returns when
// the user closes the list, the payments as corrected.
using PaymentEditor = std::function<void(QWidget* screen, QList<Payment>&)>;

// "upload ข้อมูลจาก ธกส" (objectName "f_rec_upload1"): one bank file per
// opening, in four steps. Check refuses a file imported before (by stamp or
// content) and freezes the path; Upload posts its payments onto the invoice
// lines; Transfer stages a bank receipt per line paid on the receipt date;
// Save stores them in one transaction, Cancel drops them. A step that fails
// says why and the buttons stay as they were.
class BankFileScreen : public BankScreen {
  Q_OBJECT
public:
  BankFileScreen(ui::ScreenContext& context, PaymentEditor editor, QWidget* parent = nullptr);

private:
  void check();
  void upload();

  PaymentEditor m_editor;
  QString m_path;   // frozen once Check passed
  QString m_digest; // of the file as Check read it
};

// The window of corrections over the payments, for the program.
void editPaymentsInWindow(QWidget* parent, QList<Payment>& payments);

} // namespace bank
