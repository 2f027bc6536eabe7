/*
 * Declares the browser over loan_set, whose columns are all declared ColumnEdit::Always. It takes
 * its boxes, finds, order buttons and click behaviour from the shared contract helpers, then trims
 * the click part to fit the two boxes it has.
 */
#include "inspection/screens/browser_parts.h"
#include "ui/browser/browser_screen.h"

namespace inspection {

using namespace ui::browser;

BrowserSpec openingBalanceBrowser() {
  BrowserSpec s;
  s.name = QStringLiteral("ft_loan_set");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(SET)");
  s.table = QStringLiteral("loan_set");
  s.editTag = QStringLiteral("rid");
  s.columns = columns({
      {"rid", "รหัสบันทึก", ColumnEdit::Always, true}, {"mdate", "วันที่บันทึก", ColumnEdit::Always, true},
      {"mindex", "Mindex", ColumnEdit::Always, true}, {"projcode", "รหัส", ColumnEdit::Always, true},
      {"projname", "ชื่อโครงการ", ColumnEdit::Always, true}, {"rentno", "เลขที่สัญญา", ColumnEdit::Always, true},
      {"firstname", "ชื่อ", ColumnEdit::Always, true}, {"capital", "Capital", ColumnEdit::Always, true},
      {"interest", "Interest", ColumnEdit::Always, true}, {"charge", "Charge", ColumnEdit::Always, true},
      {"pv_code", "Pv_code", ColumnEdit::Always, true}, {"date_e", "Date_e", ColumnEdit::Always, true},
      {"cuserid", "Cuserid", ColumnEdit::Always, true},
  });
  // Reads s.columns, so the columns must be assigned before this line.
  s.highlight = contractHighlight(s.columns, 12, false);
  s.boxes = {contractBox(), projectBox()};
  s.finds = {contractFind(), projectFind()};
  s.buttons = contractOrders(QStringLiteral("จัดเรียงข้อมูล"),
                             QStringLiteral("จัดเรียงตามสัญญา"), QStringLiteral("mindex"));
  s.click = contractClick();
  // This screen has no year box, so the year fill and the year hook both go. removeLast works by
  // position and relies on contractClick putting the year fill last.
  s.click.fills.removeLast();
  s.click.year = nullptr;
  return s;
}

} // namespace inspection
