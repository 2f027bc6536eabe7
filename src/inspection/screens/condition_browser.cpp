/*
 * Builds two specs over the table loan_cnn: an editable browser and a display-only twin.
 * conditionFrame sets up the columns, the shared boxes and finds, the order buttons and the second
 * grid of rate changes from loan_cnd; the public functions then append their own buttons, so the
 * frame's buttons come first. A click on the second grid goes through rateChangeClick back to the
 * main grid's boxes, and those boxes drive the highlight. The filters read the boxes when a button
 * is pressed.
 */
#include "inspection/screens/browser_parts.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"

namespace inspection {

using namespace ui::browser;

namespace {

constexpr auto U = ColumnEdit::UntilClick;
constexpr auto A = ColumnEdit::Always;

// Order matters in this table: conditionFrame colours columns by position and removes the last one
// for the twin.
QList<BrowserColumn> conditionColumns() {
  return columns({
      {"rid", "รหัสบันทึก", U, true}, {"mdate", "วันที่บันทึก", U, true}, {"mindex", "Mindex", U, true},
      {"item", "ลำดับ", A, true}, {"projcode", "รหัส", A, true}, {"projname", "ชื่อโครงการ", A, true},
      {"prentno", "Prentno", U, true}, {"rentno", "เลขที่สัญญา", U, true}, {"date", "Date", A, true},
      {"cmdno", "เลขที่คำสั่ง", A, true}, {"cmddate", "วันที่คำสั่ง", A, true}, {"startdate", "วันที่เริ่มต้น", A, true},
      {"enddate", "วันที่สิ้นสุด", A, true}, {"types", "Types", A, true}, {"rate_c", "Rate_c", A, true},
      {"rate_s", "Rate_s", A, true}, {"rate_o", "Rate_o", A, true}, {"rate", "Rate", A, true},
      {"rate_n", "Rate_n", A, true}, {"rate_r", "Rate_r"}, {"rate_nc", "Rate_nc"}, {"amount", "Amount"},
      {"mcapital", "Mcapital"}, {"minterest", "Minterest"}, {"mcharge", "Mcharge"}, {"mindex_1", "Mindex_1"},
      {"pv_code", "Pv_code"}, {"date_e", "Date_e"}, {"cuserid", "Cuserid"}, {"finish_flag", "Finish_flag"},
  });
}

BrowserSpec conditionFrame(bool twin) {
  BrowserSpec s;
  s.table = QStringLiteral("loan_cnn");
  s.editable = !twin;
  s.markColumn = !twin;
  s.columns = conditionColumns();
  if (twin)
    s.columns.removeLast();
  // The first 22 columns run from rid to amount. The false argument makes matching rows light red
  // without looking at finish_flag.
  s.highlight = contractHighlight(s.columns, 22, false);
  s.boxes = {contractBox(), projectBox()};
  s.finds = {contractFind(), projectFind()};
  s.buttons = contractOrders(QStringLiteral("จัดเรียงข้อมูล"),
                             QStringLiteral("จัดเรียงตาม mindex1"), QStringLiteral("mindex1"));
  // An orderButton removes the filter as it sorts, which is how this button brings all rows back
  // into view.
  s.buttons << orderButton(QStringLiteral("Command5"), QStringLiteral("ดูทั้งหมด"), QStringLiteral("projcode"));
  s.click = contractClick();
  // The year parts are dropped for the twin alone, since conditionBrowser adds the txtYear box
  // that they fill.
  if (twin) {
    s.click.fills.removeLast();
    s.click.year = nullptr;
  }
  // The rate changes of every contract, each contract's together, led by its key.
  SecondGrid g;
  g.table = QStringLiteral("loan_cnd");
  // rid and mdate must stay in this list because rateChangeClick tells the clicks apart by those
  // two names.
  g.columns = columns({
      {"rid", "รหัสบันทึก"}, {"mdate", "วันที่บันทึก"}, {"mindex", "Mindex"}, {"item", "ลำดับ"},
      {"projcode", "รหัส"}, {"projname", "ชื่อโครงการ"}, {"prentno", "Prentno"}, {"rentno", "เลขที่สัญญา"},
      {"cmdno", "เลขที่คำสั่ง"}, {"cmddate", "วันที่คำสั่ง"}, {"startdate", "วันเริ่มต้น"}, {"enddate", "วันสิ้นสุด"},
      {"types", "Types"}, {"rate_o", "Rate_o"}, {"rate", "Rate"}, {"rate_n", "Rate_n"}, {"amount", "Amount"},
      {"mcapital", "Mcapital"}, {"minterest", "Minterest"}, {"mcharge", "Mcharge"}, {"mindex_1", "Mindex_1"},
      {"pv_code", "Pv_code"}, {"date_e", "Date_e"}, {"cuserid", "Cuserid"},
  });
  g.filter = equals(QStringLiteral("types"), QStringLiteral("5"));
  g.tag = QStringLiteral("mindex");
  // The link field is the same as the order tag, mindex, so the grid is sorted on the field it is
  // linked by.
  g.linkField = QStringLiteral("mindex");
  g.clicked = rateChangeClick;
  s.second = g;
  return s;
}

} // namespace

BrowserSpec conditionBrowser() {
  BrowserSpec s = conditionFrame(false);
  s.name = QStringLiteral("ft_loan_cnn");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(เงื่อนไขการเปลี่ยนแปลงการชำระเงิน)");
  s.editTag = QStringLiteral("rid");
  s.boxes << dateBox() << yearBox();
  // This names one of the boxes added just above, so the two names must agree.
  s.yearBox = QStringLiteral("txtYear");
  // The lambda captures nothing and takes the date from the screen it is given, so each press uses
  // the date then in txtMdate.
  const auto editedSinceBox = [](const BrowserScreen& screen) {
    return onOrAfterDay(QStringLiteral("date_e"), screen.boxDate(QStringLiteral("txtMdate")));
  };
  s.buttons << filterButton(QStringLiteral("Command6"), QStringLiteral("ดูค้างชำระ"), QStringLiteral("projcode"), editedSinceBox)
            << orderKeepingFilter(QStringLiteral("Command7"), QStringLiteral("ดูจ่ายเงินครบ"), QStringLiteral("projcode"))
            << editedSince(QStringLiteral("Command8"))
            << filterButton(QStringLiteral("Command9"), QStringLiteral("จัดเรียง type 5"), QStringLiteral("mindex_1"),
                            [](const BrowserScreen&) { return equals(QStringLiteral("types"), QStringLiteral("5")); })
            << contractYearFilter();
  // The empty tag alone would ask for the stored order, as it does in storedOrder. Clearing
  // setsOrder makes this button change the filter and leave the current order as it is.
  BrowserButton court = filterButton(QStringLiteral("Command10"), QStringLiteral("ดูฟ้องศาล"), {},
                                     [](const BrowserScreen&) { return courtRows(); });
  court.setsOrder = false;
  s.buttons << court;
  // The condition twins carry no loan code: the button shows the court-case
  // rows and says that it changed nothing, rather than seeming to succeed.
  s.actions = {{QStringLiteral("Command11"), QStringLiteral("โอน code 08 ฟ้องศาล"), [](BrowserScreen& screen) {
                  // Unlike courtCode, nothing follows the filter but the message: changeShownRows
                  // is not called, so no record is touched.
                  screen.setFilter([](const BrowserScreen&) { return courtRows(); });
                  screen.context().prompter.stop(
                      QStringLiteral("ตาราง loan_cnn ไม่มีช่องรหัสงาน (code) จึงไม่ได้เปลี่ยนข้อมูล"));
                }}};
  return s;
}

BrowserSpec conditionTwin() {
  BrowserSpec s = conditionFrame(true);
  s.name = QStringLiteral("ft_loan_cnn_sh");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(เงื่อนไขการเปลี่ยนแปลงการชำระเงิน) ***show");
  // Both buttons carry the same tag and no condition, so in the twin each sorts by projcode and
  // keeps the filter.
  s.buttons << orderKeepingFilter(QStringLiteral("Command6"), QStringLiteral("ดูค้างชำระ"), QStringLiteral("projcode"))
            << orderKeepingFilter(QStringLiteral("Command7"), QStringLiteral("ดูจ่ายเงินครบ"), QStringLiteral("projcode"));
  return s;
}

} // namespace inspection
