#pragma once

#include "bank/screens/bank_screen.h"

namespace bank {

// "upload ข้อมูลจาก ธกส เป็น dbf" (objectName "f_tranfer_file"): the bank's
// payments from a converted table (pindex, mdate, mpay). cmdUpload posts
// them per key onto the invoice lines as the bank file screen does;
// Command1 stages the receipts of the receipt date, once until Save or
// Cancel; Command2 stamps each contract's last receipt date on its first
// line of the typed invoice number; cmdImport shows the fixed bank file
// qd296048.dat of the installation through aldat.
class TransferFileScreen : public BankScreen {
  Q_OBJECT
public:
  explicit TransferFileScreen(ui::ScreenContext& context, QWidget* parent = nullptr);

private:
  void receiptsEnded() override;
  void upload();
  void lastReceiptDates();
  void importFixedFile();
};

} // namespace bank
