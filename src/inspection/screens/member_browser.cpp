/*
 * Declares the browser over loan_cus: columns, search boxes, finds, order buttons, row colouring
 * and two actions that change the rows shown. memberBrowser only fills a BrowserSpec; its lambdas
 * touch records later, when the screen calls them. The columns are set before the colouring, which
 * takes its field names from them by position.
 */
#include "inspection/inspection_rules.h"
#include "inspection/screens/browser_parts.h"
#include "ui/browser/browser_screen.h"

namespace inspection {

using namespace ui::browser;

namespace {

QList<BrowserColumn> memberColumns() {
  QList<BrowserColumn> shown = columns({
      {"rid", "รหัสบันทึก"}, {"mdate", "วันที่บันทึก"}, {"sex", "คำนำหน้า"}, {"firstname", "ชื่อ"},
      {"lastname", "นามสกุล"}, {"farmer", "บัตรประชาชน"}, {"address", "ที่อยู่"}, {"no", "เลขที่"}, {"moo", "หมู่"},
      {"tbone", "ตำบล"}, {"aphur", "อำเภอ"}, {"jwat", "จังหวัด"}, {"postal", "Postal"},
      {"caddr", "ที่อยู่ส่งเอกสาร"}, {"caddr1", "ที่อยู่ส่งเอกสาร"}, {"tel", "โทรศัพย์ ที่ติดต่อได้"}, {"num", "Num"},
      {"area", "พื้นที่"},
  });
  // Gives activity1 to activity6. The next loop interleaves its three series: bank1, debt1,
  // unpaid1, then bank2 and so on.
  for (int i = 1; i <= 6; ++i)
    shown << BrowserColumn{QStringLiteral("activity%1").arg(i), QStringLiteral("Activity%1").arg(i)};
  shown << BrowserColumn{QStringLiteral("income1"), QStringLiteral("Income1")};
  for (int i = 1; i <= 6; ++i)
    shown << BrowserColumn{QStringLiteral("bank%1").arg(i), QStringLiteral("Bank%1").arg(i)}
          << BrowserColumn{QStringLiteral("debt%1").arg(i), QStringLiteral("Debt%1").arg(i)}
          << BrowserColumn{QStringLiteral("unpaid%1").arg(i), QStringLiteral("Unpaid%1").arg(i)};
  shown << columns({{"rentno", "เลขที่สัญญา"}, {"principle", "เงินกู้"}, {"nopay", "Nopay"}, {"activity", "Activity"},
                    {"bank", "Bank"}, {"debt", "Debt"}, {"unpaid", "Unpaid"}, {"balance", "Balance"},
                    {"pv_code", "Pv_code"}, {"ref_year", "Ref_year"}, {"date_e", "Date_e"}});
  // Indexes 0 to 11 are rid to jwat. A column inserted before jwat pushes jwat out of this range
  // and out of the coloured range in memberBrowser, which counts the same twelve.
  for (int i = 0; i < 12; ++i)
    shown[i].click = true;
  return shown;
}

// The one field name fills two neighbouring members of the find. Names are read as Latin-1, so
// they must stay plain ASCII; the message is read as UTF-8 because it holds Thai text.
BrowserFind memberFind(const char* box, const char* button, const char* field, const char* message) {
  BrowserFind f{QString::fromLatin1(box), QString::fromLatin1(button), QString::fromLatin1(field),
                QString::fromLatin1(field), true, QString::fromUtf8(message), QStringLiteral("ใส่ใหม่")};
  return f;
}

} // namespace

BrowserSpec memberBrowser() {
  BrowserSpec s;
  s.name = QStringLiteral("ft_loan_cus");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(เกษตรกร)");
  s.table = QStringLiteral("loan_cus");
  s.longDates = false;
  s.columns = memberColumns();
  s.boxes = {{QStringLiteral("txtname"), QStringLiteral("ชื่อ"), BoxKind::Text, false, 30},
             {QStringLiteral("txtref_name"), QStringLiteral("บัตรประชาชน"), BoxKind::Text, false, 13}};
  // Only the name find asks for the nearest row on a miss, so the flag is set on this copy and not
  // inside memberFind.
  BrowserFind byName = memberFind("txtname", "cmdFind", "firstname", "ค้นหาชื่อไม่พบ");
  byName.nearestOnMiss = true;
  s.finds = {byName, memberFind("txtref_name", "Mycommandbuttom1", "farmer", "ค้นหาบัตรประชาชนไม่พบ")};
  s.buttons = {
      storedOrder(QStringLiteral("Command1"), QStringLiteral("จัดเรียงข้อมูล")),
      orderButton(QStringLiteral("Command4"), QStringLiteral("จัดเรียงตามชื่อ"), QStringLiteral("firstname")),
      orderButton(QStringLiteral("Command2"), QStringLiteral("จัดเรียงตามนามสกุล"), QStringLiteral("lastname")),
      orderButton(QStringLiteral("Command3"), QStringLiteral("จัดเรียงตามบัตร"), QStringLiteral("farmer")),
      orderButton(QStringLiteral("Command6"), QStringLiteral("จัดเรียงตามอำเภอ"), QStringLiteral("aphur")),
      orderButton(QStringLiteral("Command5"), QStringLiteral("ดูทั้งหมด"), {}),
  };
  // The fills take the same fields that the two finds search, firstname and farmer, so a clicked
  // row supplies the text for a repeat search. Filling txtname also changes which rows the
  // highlight below matches.
  s.click.fills = {
      {QStringLiteral("txtname"), [](const data::Record& r) { return r.text(QStringLiteral("firstname")); }},
      {QStringLiteral("txtref_name"), [](const data::Record& r) { return r.text(QStringLiteral("farmer")); }},
  };
  // The names are copied into a list that the lambda captures by value, since the lambda outlives
  // this function.
  QStringList coloured;
  for (int i = 0; i < 12; ++i)
    coloured << s.columns[i].field;
  s.highlight = [coloured](const BrowserScreen& screen, const data::Record& r, const QString& field) -> std::optional<QColor> {
    if (!coloured.contains(field))
      return std::nullopt;
    // With "AB" in txtname, a firstname of "ABC" gets the red tint and "BAC" gets white. An empty
    // prefix matches too, so an empty box tints rows that have a name.
    return r.text(QStringLiteral("firstname")).startsWith(screen.boxText(QStringLiteral("txtname"))) ? QColor(255, 200, 200)
                                                                                                     : QColor(255, 255, 255);
  };
  s.editTag = QStringLiteral("rid");
  s.actions = {
      {QStringLiteral("Command9"), QStringLiteral("โอนข้อมูลที่อยู่  3"),
       [](BrowserScreen& screen) {
         // Both actions set the order to rid before they change rows. The function handed to
         // changeShownRows edits one record at a time.
         screen.setOrder(QStringLiteral("rid"));
         screen.changeShownRows(rebuildMemberAddress);
       }},
      {QStringLiteral("Command7"), QStringLiteral("ลบข้อมูลทีส่งเอกสาร  2"),
       [](BrowserScreen& screen) {
         screen.setOrder(QStringLiteral("rid"));
         // Clears the two mailing address fields and leaves the row and its other fields in place.
         screen.changeShownRows([](data::Record& r) {
           r.setValue(QStringLiteral("caddr"), QString());
           r.setValue(QStringLiteral("caddr1"), QString());
         });
       }},
  };
  return s;
}

} // namespace inspection
