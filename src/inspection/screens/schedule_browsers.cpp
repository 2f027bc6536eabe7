/*
 * Declares the browsers over loan_dus, loan_due and loan_iss, each as a working screen and a twin
 * for viewing only. A builder starts from scheduleFrame, which sets up what the screens share,
 * then hands its columns to withColumns, which also sets the highlight. The working schedule
 * screens go on to add a court filter and a court action. The twin flag decides which boxes,
 * buttons and click parts the frame includes.
 */
#include "inspection/screens/browser_parts.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"

namespace inspection {

using namespace ui::browser;

namespace {

constexpr auto U = ColumnEdit::UntilClick;
constexpr auto A = ColumnEdit::Always;

// What the four schedule and disbursement browsers share: the boxes, the
// order and status buttons, the finds and the single-colour highlight.
BrowserSpec scheduleFrame(const char* name, const char* caption, const char* table, bool twin) {
  BrowserSpec s;
  s.name = QString::fromUtf8(name);
  s.caption = QString::fromUtf8(caption);
  s.table = QString::fromUtf8(table);
  s.longDates = false;
  // A twin can't be edited and has no mark column. Its editTag also stays unset, since that is
  // assigned only in the branch below.
  s.editable = !twin;
  s.markColumn = !twin;
  s.boxes = {contractBox(), projectBox()};
  if (!twin) {
    // The date and year boxes belong with the edited-since and contract-year buttons, which are
    // added under the same test further down. Change the two branches together.
    s.boxes << dateBox() << yearBox();
    s.yearBox = QStringLiteral("txtYear");
    s.editTag = QStringLiteral("rid");
  }
  s.finds = {contractFind(), projectFind()};
  s.buttons = contractOrders(QStringLiteral("จัดเรียงข้อมูล"),
                             twin ? QStringLiteral("จัดเรียงตามสัญญา") : QStringLiteral("จัดเรียงตาม mindex"), QStringLiteral("mindex"));
  // "ดูค้างชำระ" and "ดูจ่ายเงินครบ" only order: the filter in force stays.
  s.buttons << orderButton(QStringLiteral("Command5"), QStringLiteral("ดูทั้งหมด"), QStringLiteral("projcode"))
            << orderKeepingFilter(QStringLiteral("Command6"), QStringLiteral("ดูค้างชำระ"), QStringLiteral("projcode"))
            << orderKeepingFilter(QStringLiteral("Command7"), QStringLiteral("ดูจ่ายเงินครบ"), QStringLiteral("projcode"));
  if (!twin)
    s.buttons << editedSince(QStringLiteral("Command8")) << contractYearFilter();
  s.click = contractClick();
  if (twin) {
    s.click.fills.removeLast(); // no year box
    // The year hook goes together with the year fill, so a click on a twin does not work with a
    // box that the twin lacks. The removal above counts on the year fill being last.
    s.click.year = nullptr;
  }
  return s;
}

// Marks the first clickColumns columns as clickable, then stores the list and builds the
// highlight. A count equal to or above the list's size marks them all. The list is taken by value,
// so the caller's copy is untouched.
void withColumns(BrowserSpec& s, QList<BrowserColumn> shown, int clickColumns) {
  for (int i = 0; i < shown.size(); ++i)
    shown[i].click = i < clickColumns;
  s.columns = std::move(shown);
  // Must use s.columns: the list was moved from on the line before and no longer holds the
  // columns.
  s.highlight = contractHighlight(s.columns, 12, false);
}

// finish_flag has to stay last, because disbursementTwin removes it by position.
QList<BrowserColumn> disbursementColumns() {
  return columns({
      {"rid", "รหัสบันทึก", U}, {"mdate", "วันที่บันทึก", U}, {"rid_it", "rid_it", U}, {"mindex", "Mindex", U},
      {"item", "ลำดับ", A}, {"projcode", "รหัส", A}, {"projname", "ชื่อโครงการ", A}, {"prentno", "Prentno", U},
      {"rentno", "เลขที่สัญญา", U}, {"loandate", "วันที่จ่ายเงิน", U}, {"principle", "ยอดเงินกู้", U},
      {"paid", "ยอดจ่าย", A}, {"pv_code", "Pv_code", A}, {"date_e", "Date_e", A}, {"cuserid", "Cuserid", A},
      {"finish_flag", "Finish_flag", A},
  });
}

// Only mindex, projcode, projname, prentno, rentno, duedate and payrec can be edited; record
// numbers, rates, due amounts and stamps are fixed.
QList<BrowserColumn> currentScheduleColumns(bool twin) {
  constexpr auto N = ColumnEdit::Never;
  QList<BrowserColumn> shown = columns({
      {"rid", "รหัสบันทึก", N}, {"rid_it", "Rid_it", N}, {"mdate", "วันที่บันทึก", N}, {"mindex", "Mindex", A},
      {"item", "ลำดับ", N}, {"projcode", "รหัส", A}, {"projname", "ชื่อโครงการ", A}, {"prentno", "Prentno", A},
      {"rentno", "เลขที่สัญญา", A}, {"duedate", "วันครบชำระ", A}, {"payrec", "ยอดชำระ", A}, {"rcpno", "Rcpno", N},
      {"rate", "Rate", N}, {"rate_c", "Rate_c", N}, {"reduce", "Reduce", N}, {"rate_n", "Rate_n", N},
      {"rate_nc", "Rate_nc", N}, {"rate_r", "Rate_r", N}, {"dueamount", "Dueamount", N},
      {"dueinterest", "Dueinterest", N}, {"duecharge", "Duecharge", N}, {"code", "Code", N}, {"pv_code", "Pv_code", N},
      {"finish_flag", "Finish_flag", N}, {"date_r", "Date_r", N}, {"date_s", "Date_s", N}, {"date_e", "Date_e", N},
      {"cuserid", "Cuserid", N},
  });
  // Overrides the editable columns above, so the twin is closed column by column as well as
  // through the frame's editable flag. The loop needs the reference to change the list itself.
  if (twin)
    for (BrowserColumn& c : shown)
      c.edit = N;
  return shown;
}

} // namespace

BrowserSpec currentScheduleBrowser() {
  BrowserSpec s = scheduleFrame("ft_loan_dus", "ตรวจสอบรายละเอียด(งวดชำระเงินตามการจ่ายจริง)", "loan_dus", false);
  // The only screen in this group that sets maximised.
  s.maximised = true;
  // Eleven clickable columns run from rid to payrec.
  withColumns(s, currentScheduleColumns(false), 11);
  // Appended after the frame's buttons, whose own names run up to Command8, so the names here go
  // on with Command9 and Command10. The condition ignores the screen, so no box text affects it.
  s.buttons << filterButton(QStringLiteral("Command9"), QStringLiteral("ดูข้อมูลฟ้องศาล"), QStringLiteral("projcode"),
                            [](const BrowserScreen&) { return courtRows(); });
  s.actions = {courtCode(QStringLiteral("Command10"))};
  return s;
}

BrowserSpec currentScheduleTwin() {
  BrowserSpec s = scheduleFrame("ft_loan_dus_sh", "ตรวจสอบรายละเอียด(งวดชำระตามการจ่าย) **** show", "loan_dus", true);
  withColumns(s, currentScheduleColumns(true), 11);
  return s;
}

// Of the seventeen columns the first sixteen are clickable, which leaves out only date_e. The
// columns name no edit mode, unlike those of the other two tables.
BrowserSpec scheduleBrowser() {
  BrowserSpec s = scheduleFrame("ft_loan_due", "ตรวจสอบรายละเอียด(งวดชำระตามสัญญา)", "loan_due", false);
  // The last column shows the last-change stamp its header names: the
  // stamp the edited-since filter works on.
  withColumns(s,
              columns({{"rid", "รหัสบันทึก"}, {"mdate", "วันที่บันทึก"}, {"rid_it", "Rid_it"}, {"mindex", "Mindex"},
                       {"item", "ลำดับ"}, {"projcode", "รหัส"}, {"projname", "ชื่อโครงการ"}, {"prentno", "Prentno"},
                       {"rentno", "เลขที่สัญญา"}, {"duedate", "วันที่ครบชำระ"}, {"payrec", "ยอดชำระ"},
                       {"reduce", "Reduce"}, {"rate_r", "Rate_r"}, {"dueamount", "Dueamount"}, {"code", "Code"},
                       {"pv_code", "Pv_code"}, {"date_e", "Date_e"}}),
              16);
  s.buttons << filterButton(QStringLiteral("Command9"), QStringLiteral("ดูข้อมูลฟ้องศาล"), QStringLiteral("projcode"),
                            [](const BrowserScreen&) { return courtRows(); });
  s.actions = {courtCode(QStringLiteral("Command10"))};
  return s;
}

// Differs from scheduleBrowser in its columns too: rid_it comes before mdate and there is no code
// column. That leaves sixteen, so the same count of 16 makes every column clickable here.
BrowserSpec scheduleTwin() {
  BrowserSpec s = scheduleFrame("ft_loan_due_sh", "ตรวจสอบรายละเอียด(งวดชำระตามสัญญา)  ******* show", "loan_due", true);
  withColumns(s,
              columns({{"rid", "รหัสบันทึก"}, {"rid_it", "Rid_it"}, {"mdate", "วันที่บันทึก"}, {"mindex", "Mindex"},
                       {"item", "ลำดับ"}, {"projcode", "รหัส"}, {"projname", "ชื่อโครงการ"}, {"prentno", "Prentno"},
                       {"rentno", "เลขที่สัญญา"}, {"duedate", "วันที่ครบชำระ"}, {"payrec", "ยอดชำระ"},
                       {"reduce", "Reduce"}, {"rate_r", "Rate_r"}, {"dueamount", "Dueamount"},
                       {"pv_code", "Pv_code"}, {"date_e", "Date_e"}}),
              16);
  return s;
}

BrowserSpec disbursementBrowser() {
  BrowserSpec s = scheduleFrame("ft_loan_iss", "ตรวจสอบรายละเอียด(การจ่ายเงินกู้)", "loan_iss", false);
  // Ten clickable columns run from rid to loandate; the amounts after them are not clickable.
  withColumns(s, disbursementColumns(), 10);
  return s;
}

BrowserSpec disbursementTwin() {
  BrowserSpec s = scheduleFrame("ft_loan_iss_sh", "ตรวจสอบรายละเอียด(การจ่ายเงินกู้)  ******* show", "loan_iss", true);
  QList<BrowserColumn> shown = disbursementColumns();
  // Drops finish_flag from the twin. This comes before withColumns so that the stored columns and
  // the highlight built from them agree.
  shown.removeLast();
  withColumns(s, shown, 10);
  return s;
}

} // namespace inspection
