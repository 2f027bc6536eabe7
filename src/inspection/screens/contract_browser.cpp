/*
 * Builds the spec for browsing the table loan_rec, joining the shared pieces with buttons and
 * actions of its own. The buttons only choose which rows show and in what order, while the two
 * actions rewrite a field on the rows then in view. A filter button pressed beforehand therefore
 * decides how far an action reaches. Row clicks feed the contract, project and year boxes, which
 * in turn drive the highlight and the year filter.
 */
#include "inspection/inspection_rules.h"
#include "inspection/screens/browser_parts.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"

namespace inspection {

using namespace ui::browser;

namespace {

constexpr auto U = ColumnEdit::UntilClick;
constexpr auto A = ColumnEdit::Always;

// The highlight covers the first 12 entries, rid to moo, by position; a column inserted among them
// pushes moo out of the coloured part.
QList<BrowserColumn> contractColumns() {
  return columns({
      {"rid", "รหัสบันทึก", U, true}, {"mdate", "วันที่บันทึก", U, true}, {"mindex", "Mindex", U, true},
      {"projcode", "รหัส", A, true}, {"projname", "ชื่อโครงการ", A, true}, {"sex", "คำนำหน้า", A, true},
      {"firstname", "ชื่อ", A, true}, {"lastname", "นามสกุล", A, true}, {"name", "Name", A, true},
      {"address", "ที่อยู่", A, true}, {"no", "เลขที่", A, true}, {"moo", "หมู่", A, true},
      {"tbone", "ตำบล", A, true}, {"aphur", "อำเภอ", A, true}, {"jwat", "จังหวัด", A, true},
      {"postal", "Postal", U, true}, {"rentno", "เลขที่สัญญา", U}, {"prentno", "Prentno"},
      {"rentdate", "วันที่สัญญา"}, {"lmoo", "หมู่(ที่ดิน)"}, {"ltbone", "ตำบล(ที่ดิน)"},
      {"lamphur", "อำเภอ(ที่ดิน)"}, {"ltype", "ประเภทที่ดิน"}, {"titleno", "Titleno"}, {"group", "กลุ่ม"},
      {"plang", "แปลง"}, {"rai", "ไร่"}, {"ngan", "งาน"}, {"wa", "วา", U}, {"loandate", "วันที่รับเงินกู้", U},
      {"principle", "เงินกู้"}, {"rate", "อัตราดอกเบี้ย"}, {"code", "รหัสงาน"}, {"type", "ประเภท"},
      {"plan", "แผนปี"}, {"farmer", "บัตรประชาชน"}, {"rate_c", "อัตราค่าปรับ"}, {"trnf_date", "Trnf_date"},
      {"typeplan", "Typeplan"}, {"remarks", "Remarks"}, {"pv_code", "Pv_code"}, {"finish_flag", "Finish_flag"},
      {"finish_date", "Finish_date"}, {"rpay", "Rpay"}, {"bcapital", "ตั้งหนี้เงินต้น"},
      {"bcapital1", "ตั้งหนี้บัญชี"}, {"binterest", "ตั้งหนี้ดอกเบี้ย"}, {"bcharge", "ตั้งหนี้ค่าปรับ"},
      {"stu", "Stu"}, {"dcapital", "Dcapital"}, {"dinterest", "Dinterest"}, {"damount", "Damount"},
      {"pamount", "Pamount"}, {"trnf_flag", "Trnf_flag"}, {"stu0", "Stu0"}, {"pstu", "Pstu"},
  });
}

} // namespace

BrowserSpec contractBrowser() {
  BrowserSpec s;
  s.name = QStringLiteral("ft_loan_rec");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(สัญญา)");
  s.table = QStringLiteral("loan_rec");
  s.columns = contractColumns();
  s.boxes = {contractBox(), projectBox(), nameBox(), dateBox(), yearBox()};
  s.yearBox = QStringLiteral("txtYear");
  // The name find looks in firstname but orders by the tag name, so its two arguments differ,
  // unlike those of the other two finds.
  s.finds = {contractFind(), projectFind(), nameFind(QStringLiteral("firstname"), QStringLiteral("name"))};
  s.buttons = contractOrders(QStringLiteral("จัดเรียงข้อมูลตามบันทึก"),
                             QStringLiteral("จัดเรียงตามสัญญา (mindex)"), QStringLiteral("mindex"));
  // Command5 removes the filter as it sorts, undoing any filter set by the buttons that follow.
  s.buttons << orderButton(QStringLiteral("Command5"), QStringLiteral("ดูทั้งหมด"), QStringLiteral("projcode"))
            << filterButton(QStringLiteral("Command6"), QStringLiteral("ดูค้างชำระ"), QStringLiteral("projcode"),
                            [](const BrowserScreen&) { return isFalse(QStringLiteral("finish_flag")); })
            << filterButton(QStringLiteral("Command7"), QStringLiteral("ดูจ่ายเงินครบ"), QStringLiteral("projcode"),
                            [](const BrowserScreen&) { return isTrue(QStringLiteral("finish_flag")); })
            << editedSince(QStringLiteral("Command8")) << contractYearFilter();
  // Passing finish_flag gives the row click a payment field to report on; the loan_duc and
  // loan_cnn browsers leave it empty.
  s.click = contractClick(QStringLiteral("finish_flag"));
  // byStatus keeps its default of true, so matching rows are light green when finish_flag is set
  // and light red when it is not.
  s.highlight = contractHighlight(s.columns, 12);
  s.finishLabel = QStringLiteral("ชำระหนี้ครบแล้ว");
  s.editTag = QStringLiteral("rid");
  s.actions = {
      {QStringLiteral("Command9"), QStringLiteral("โอนข้อมูลที่อยู่"),
       [](BrowserScreen& screen) {
         // The action sets an order but no filter, so the change below covers the rows the current
         // filter shows. To reach the whole table, the filter must be removed first, for example
         // with Command5.
         screen.setOrder(QStringLiteral("rentno"));
         // Each address is computed from the record itself and overwrites what was there,
         // including text typed by hand.
         screen.changeShownRows([](data::Record& r) { r.setValue(QStringLiteral("address"), rebuiltAddress(r)); });
       }},
      {QStringLiteral("Command10"), QStringLiteral("โอนข้อมูล typeplan (รายบุคคล/รายโครงการ)"),
       [](BrowserScreen& screen) {
         screen.setOrder(QStringLiteral("rentno"));
         screen.changeShownRows([](data::Record& r) {
           // typeplan is derived from the loan code alone, so a value entered by hand is replaced,
           // and rows with the same code get the same result.
           r.setValue(QStringLiteral("typeplan"), borrowingType(r.text(QStringLiteral("code"))));
         });
       }},
  };
  return s;
}

} // namespace inspection
