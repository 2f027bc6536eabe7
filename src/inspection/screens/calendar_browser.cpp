/*
 * Builds two specs over the table loan_duc: an editable browser and a display-only twin.
 * calendarFrame makes what they share, including the second grid of rate changes, and each public
 * function then adds its own name, caption and extras. The editable one also has a chain that runs
 * through its boxes: a row click fills txtRid and Text2, and Command12 reads those two boxes to
 * build a year-end row and append it. A row therefore has to be clicked, or the boxes otherwise
 * filled, before that action has anything to work from.
 */
#include "common/thai_calendar.h"
#include "inspection/screens/browser_parts.h"
#include "inspection/year_rows.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"

namespace inspection {

using namespace ui::browser;

namespace {

constexpr auto U = ColumnEdit::UntilClick;
constexpr auto A = ColumnEdit::Always;

QList<BrowserColumn> calendarColumns() {
  return columns({
      {"rid", "รหัสบันทึก", U, true}, {"rid_it", "Rid_it", U, true}, {"mdate", "วันที่บันทึก", U, true},
      {"mindex", "Mindex", U, true}, {"item", "ลำดับ", A, true}, {"projcode", "รหัส", A, true},
      {"projname", "ชื่อโครงการ", A, true}, {"prentno", "Prentno", A, true}, {"rentno", "เลขที่สัญญา", U, true},
      {"duedate", "วันที่ครบชำระ", A, true}, {"payrec", "ยอดชำระ", A, true}, {"rcpno", "Rcpno", A, true},
      {"rcapital", "Rcapital", A, true}, {"rinterest", "Rinterest", A, true}, {"rcharge", "Rcharge", A, true},
      {"rate", "Rate"}, {"rate_c", "Rate_c"}, {"reduce", "Reduce"}, {"rate_n", "Rate_n"}, {"rate_r", "Rate_r"},
      {"rate_nc", "Rate_nc"}, {"dueamount", "Dueamount"}, {"dueinteres", "Dueinteres"}, {"duecharge", "Duecharge"},
      {"cmdno1", "Cmdno1"}, {"cmdno2", "Cmdno2"}, {"cmdno3", "Cmdno3"}, {"types1", "Types1"}, {"types2", "Types2"},
      {"types3", "Types3"}, {"tps1", "Tps1"}, {"tps2", "Tps2"}, {"tps3", "Tps3"}, {"tps_1", "Tps_1"},
      {"tps_2", "Tps_2"}, {"tps_3", "Tps_3"}, {"stu", "Stu"}, {"pv_code", "Pv_code"}, {"code", "รหัสงาน"},
      {"finish_flag", "Finish_flag"},
  });
}

// The rate changes of every contract (condition code "5"), led by the contract key.
SecondGrid rateChanges() {
  SecondGrid g;
  g.table = QStringLiteral("loan_cnd");
  g.columns = columns({
      {"rid", "รหัสบันทึก"}, {"mdate", "วันที่บันทึก"}, {"mindex", "Mindex"}, {"item", "ลำดับ"},
      {"projcode", "รหัส"}, {"projname", "ชื่อโครงการ"}, {"prentno", "Prentno"}, {"rentno", "เลขที่สัญญา"},
      {"cmdno", "เลขที่คำสั่ง"}, {"cmddate", "วันที่คำสั่ง"}, {"startdate", "วันที่เริ่มต้น"},
      {"enddate", "วันที่สิ้นสุด"}, {"types", "Types"}, {"rate_o", "Rate_o"}, {"rate", "Rate"},
      {"rate_n", "Rate_n"}, {"amount", "Amount"}, {"mcapital", "Mcapital"}, {"minterest", "Minterest"},
      {"mcharge", "Mcharge"}, {"mindex_1", "Mindex_1"}, {"pv_code", "Pv_code"}, {"date_e", "Date_e"},
      {"cuserid", "Cuserid"},
  });
  // The condition code is compared as the text "5", not as a number.
  g.filter = equals(QStringLiteral("types"), QStringLiteral("5"));
  g.tag = QStringLiteral("mindex");
  g.linkField = QStringLiteral("mindex");
  // rateChangeClick acts on rid and mdate, the first two columns declared above; clicks on the
  // others do nothing there.
  g.clicked = rateChangeClick;
  return g;
}

BrowserSpec calendarFrame(bool twin) {
  BrowserSpec s;
  s.table = QStringLiteral("loan_duc");
  s.openTag = QStringLiteral("mindex1");
  s.editable = !twin;
  s.markColumn = !twin;
  s.columns = calendarColumns();
  if (twin) {
    // This drops finish_flag, so that field must stay last in calendarColumns().
    s.columns.removeLast();
    // The shared column table is written for the editable browser, so the twin overrides the edit
    // mode of each column that is left.
    for (BrowserColumn& c : s.columns)
      c.edit = ColumnEdit::Never;
  }
  // The first 20 columns run from rid to rate_r, so removing the last column for the twin does not
  // change which are coloured. With false, matching rows are light red whatever their finish_flag.
  s.highlight = contractHighlight(s.columns, 20, false);
  s.boxes = {contractBox(), projectBox()};
  s.finds = {contractFind(), projectFind()};
  s.buttons = contractOrders(QStringLiteral("จัดเรียงข้อมูล"),
                             twin ? QStringLiteral("จัดเรียง mindex1") : QStringLiteral("จัดเรียง mindex"), QStringLiteral("mindex1"));
  s.click = contractClick();
  // The frame has no txtYear box, so the year fill, which is last in the list, and the year
  // function are both taken off.
  s.click.fills.removeLast();
  s.click.year = nullptr;
  s.second = rateChanges();
  return s;
}

} // namespace

BrowserSpec calendarBrowser() {
  BrowserSpec s = calendarFrame(false);
  s.name = QStringLiteral("ft_loan_duc");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(งวดชำระ งวดบัญชี)");
  s.editTag = QStringLiteral("rid");
  // The click fills set further down write to txtRid, txtMindex and Text2 by name, so these boxes
  // must keep those names.
  s.boxes << dateBox() << yearBox() << BrowserBox{QStringLiteral("txtRid"), QStringLiteral("รหัสบันทึก"), BoxKind::Text, true, 15}
          << BrowserBox{QStringLiteral("txtMindex"), QStringLiteral("Mindex"), BoxKind::Text, true, 21}
          << BrowserBox{QStringLiteral("Text2"), QStringLiteral("ปีงบประมาณ"), BoxKind::Text, false, 6};
  s.yearBox = QStringLiteral("txtYear");
  s.buttons << editedSince(QStringLiteral("Command6")) << contractYearFilter()
            << filterButton(QStringLiteral("Command5"), QStringLiteral("ดูข้อมูลฟ้องศาล"), QStringLiteral("projcode"),
                            [](const BrowserScreen&) { return courtRows(); });
  // The frame's click lost its year parts, so a fresh one replaces it now that the year box
  // exists. Adding only the new fills to the frame's click would leave txtYear and the screen's
  // year untouched by a row click.
  s.click = contractClick();
  s.click.fills << ClickFill{QStringLiteral("txtRid"), [](const data::Record& r) { return r.text(QStringLiteral("rid")); }}
                << ClickFill{QStringLiteral("txtMindex"), [](const data::Record& r) { return r.text(QStringLiteral("mindex")); }}
                << ClickFill{QStringLiteral("Text2"), [](const data::Record& r) {
                     // Text2 takes the year that common::byear gives for the row's due date, and
                     // Command12 later passes that text on as the year to add.
                     return QString::number(common::byear(r.date(QStringLiteral("duedate"))));
                   }};
  s.actions = {
      courtCode(QStringLiteral("Command7")),
      {QStringLiteral("Command12"), QStringLiteral("เพิ่มงวดบัญชี"),
       [](BrowserScreen& screen) {
         // Rows still in the edit buffer are collected and passed along with the database, so
         // yearEndRow gets both the stored and the unsaved state. Rows marked deleted are left
         // out, since they should not count as present.
         QList<data::Record> pending;
         const data::TableBuffer& buffer = screen.rows().pending();
         for (int i = 0; i < buffer.size(); ++i)
           if (!buffer.isDeleted(i))
             pending << buffer.row(i);
         const YearRow added = yearEndRow(screen.context().db, screen.boxText(QStringLiteral("txtRid")),
                                          screen.boxText(QStringLiteral("Text2")), pending);
         // No row means that yearEndRow declined; its reason is shown and the grid stays as it
         // was.
         if (!added.row) {
           screen.context().prompter.stop(added.refusal);
           return;
         }
         // The new row goes through the screen rather than straight to the database, so it joins
         // the grid's other rows.
         screen.appendRow(*added.row);
       }},
  };
  return s;
}

BrowserSpec calendarTwin() {
  BrowserSpec s = calendarFrame(true);
  s.name = QStringLiteral("ft_loan_duc_sh");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(งวดชำระ งวดบัญชี)  ****** show");
  return s;
}

} // namespace inspection
