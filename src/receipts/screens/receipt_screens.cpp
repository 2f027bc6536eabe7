/*
 * Registers the five receipt screens by passing one entry each to `add`: an identifier, Thai
 * captions, a flag and a function that builds the screen. No screen is constructed here, since
 * each lambda makes its widget only when called with a context. The lambdas capture nothing, so
 * they stay valid after registerScreens() returns.
 */
#include "receipts/screens/receipt_screens.h"

#include "receipts/screens/office_receipt_screen.h"
#include "receipts/screens/receipt_edit_screen.h"
#include "receipts/screens/invoice_receipt_screen.h"
#include "receipts/screens/bank_receipt_screen.h"

namespace receipts {

void registerScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("f_loan_rcp_ad"), QStringLiteral("การออกใบเสร็จรับเงิน"), QStringLiteral("ใบเสร็จรับเงิน"), false,
       [](ui::ScreenContext& context) -> QWidget* { return new OfficeReceiptScreen(context); }});
  add({QStringLiteral("f_loan_rcp_ed11"), QStringLiteral("แก้ไขใบเสร็จรับเงิน"), QStringLiteral("ใบเสร็จรับเงิน"), false,
       [](ui::ScreenContext& context) -> QWidget* { return new ReceiptEditScreen(context); }});
  // The same class as the entry above, built in Display mode, so a change to ReceiptEditScreen
  // reaches both entries.
  add({QStringLiteral("f_loan_rcp_ed_sh"), QStringLiteral("แสดงใบเสร็จรับเงิน"), QStringLiteral("ใบเสร็จรับเงิน"), false,
       [](ui::ScreenContext& context) -> QWidget* {
         return new ReceiptEditScreen(context, ReceiptEditScreen::Mode::Display);
       }});
  add({QStringLiteral("f_loan_rcp_ad01"), QStringLiteral("การออกใบเสร็จรับเงิน จากใบแจ้งหนี้"), QStringLiteral("ใบเสร็จรับเงิน"),
       false, [](ui::ScreenContext& context) -> QWidget* { return new InvoiceReceiptScreen(context); }});
  add({QStringLiteral("f_loan_rcp_ed1"), QStringLiteral("ใบเสร็จรับเงิน รับเงินจากใบแจ้งหนี้ ผ่าน ธ.ก.ส."),
       QStringLiteral("ใบเสร็จรับเงิน"), false,
       [](ui::ScreenContext& context) -> QWidget* { return new BankReceiptScreen(context); }});
}

} // namespace receipts
