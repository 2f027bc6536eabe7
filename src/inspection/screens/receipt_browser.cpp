/*
 * Declares the receipt browser: a grid over loan_rcp, linked by mindex to a second grid of
 * loan_cnd rows, with buttons to order, filter and add adjustment rows. A row click copies the
 * record number into txtRid; the add actions pass that number to adjustmentRow and append the row
 * it returns. The declaration itself does no database work, which waits until the screen runs a
 * callback.
 */
#include "inspection/adjustment_rows.h"
#include "inspection/screens/browser_parts.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"

#include <QDateTime>

namespace inspection {

using namespace ui::browser;

namespace {

constexpr auto U = ColumnEdit::UntilClick;
constexpr auto A = ColumnEdit::Always;

// Adds one adjustment row of the given kind, based on the record number in txtRid. A refusal and a
// DataError end the same way: the user sees the message and no row is added.
void addAdjustment(BrowserScreen& screen, AdjustmentKind kind) {
  ui::ScreenContext& c = screen.context();
  // Rows added on this screen but not yet saved are missing from the stored table, so their record
  // numbers are collected here and passed along as taken. Pending edits of stored rows are skipped
  // by isNew.
  QStringList taken;
  const data::TableBuffer& pending = screen.rows().pending();
  for (int i = 0; i < pending.size(); ++i)
    if (pending.isNew(i))
      taken << pending.row(i).text(QStringLiteral("rid"));
  try {
    // The time is read at each click, so two rows added in one session carry their own moments.
    const AdjustmentRow added =
        adjustmentRow(c.db, screen.boxText(QStringLiteral("txtRid")), kind,
                      {c.session.gcode, c.session.pcUserID, c.session.PcName, QDateTime::currentDateTime()}, taken);
    // The row is an optional and must not be dereferenced when empty; in that case the refusal
    // holds the text to show.
    if (!added.row) {
      c.prompter.stop(added.refusal);
      return;
    }
    // Stays inside the try block, so a DataError raised while appending is also shown to the user.
    screen.appendRow(*added.row);
  } catch (const data::DataError& e) {
    c.prompter.stop(e.message());
  }
}

} // namespace

BrowserSpec receiptBrowser() {
  BrowserSpec s;
  s.name = QStringLiteral("ft_loan_rcp_sh");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(ใบเสร็จรับเงิน)");
  s.table = QStringLiteral("loan_rcp");
  s.openTag = QStringLiteral("mindex");
  s.editTag = QStringLiteral("rid");
  s.markColumn = false;
  s.columns = columns({
      {"rid", "รหัสบันทึก", U, true}, {"mdate", "วันที่", U, true}, {"mindex", "Mindex", U, true},
      {"item", "ครั้งที่", U, true}, {"projcode", "รหัส", U, true}, {"projname", "ชื่อโครงการ", U, true},
      {"rentno", "เลขที่สัญญา", U, true}, {"prentno", "Prentno", U, true}, {"date", "วันที่ชำระ", A, true},
      {"rcpno", "ใบเสร็จเลขที่", A, true}, {"pay", "จ่ายเงินต้น", A, true}, {"int", "จ่ายดอกเบี้ย", A, true},
      {"charge", "จ่ายค่าปรับ", A}, {"rate", "Rate", U}, {"rate_n", "Rate_n", U}, {"rate_nc", "Rate_nc", U},
      {"payment", "Payment", U}, {"pcapital", "Pcapital", U}, {"pint_1", "Pint_1", U}, {"pint_2", "Pint_2", U},
      {"pcharge", "Paycharge", U}, {"pv_code", "Pv_code", U}, {"date_e", "Date_e", U}, {"cuserid", "Cuserid", A},
      {"code", "Code", U},
  });
  // The first seventeen columns, rid to payment, take the colouring. The count goes by position,
  // so a column inserted among them pushes payment out.
  QStringList coloured;
  for (int i = 0; i < 17; ++i)
    coloured << s.columns[i].field;
  s.highlight = [coloured](const BrowserScreen& screen, const data::Record& r, const QString& field) -> std::optional<QColor> {
    if (!coloured.contains(field))
      return std::nullopt;
    // With "12" in txtname, a contract number "123" turns green and "312" white. Columns from
    // pcapital onwards get no colour from this function.
    return r.text(QStringLiteral("rentno")).startsWith(screen.boxText(QStringLiteral("txtname"))) ? QColor(200, 255, 200)
                                                                                                  : QColor(255, 255, 255);
  };
  // addAdjustment and the click fills below find txtRid by its name, so a rename must be made in
  // all these places.
  s.boxes = {contractBox(), projectBox(), {QStringLiteral("txtRid"), QStringLiteral("รหัสบันทึก"), BoxKind::Text, true, 15},
             {QStringLiteral("txtMindex"), QStringLiteral("Mindex"), BoxKind::Text, true, 21}};
  s.finds = {contractFind(), projectFind()};
  s.click = contractClick();
  // Drops the year fill, as there is no year box here. It must come before the two fills are
  // appended, or it would remove the txtMindex fill instead.
  s.click.fills.removeLast();
  s.click.year = nullptr;
  s.click.fills << ClickFill{QStringLiteral("txtRid"), [](const data::Record& r) { return r.text(QStringLiteral("rid")); }}
                << ClickFill{QStringLiteral("txtMindex"), [](const data::Record& r) { return r.text(QStringLiteral("mindex")); }};
  BrowserButton court = filterButton(QStringLiteral("Command6"), QStringLiteral("ดใบเสร็จฟ้องศาล"), {},
                                     [](const BrowserScreen&) { return courtRows(); });
  // The button is given an empty order field; with setsOrder off it filters and leaves the order
  // in force alone.
  court.setsOrder = false;
  // Command3 orders by mindex1, a field the grid does not show, and not by the mindex column.
  s.buttons = {
      orderButton(QStringLiteral("Command1"), QStringLiteral("จัดเรียงข้อมูล"), {}),
      orderButton(QStringLiteral("Command4"), QStringLiteral("จัดเรียงตามโครงการ"), QStringLiteral("projcode")),
      orderButton(QStringLiteral("Command2"), QStringLiteral("จัดเรียงตามสัญญา"), QStringLiteral("rentno")),
      orderButton(QStringLiteral("Command3"), QStringLiteral("จัดเรียงตามmindex"), QStringLiteral("mindex1")),
      orderButton(QStringLiteral("Command5"), QStringLiteral("จัดเรียงตามใบเสร็จ"), QStringLiteral("rcpno")),
      court,
  };
  // The two add actions share addAdjustment and differ only in the kind they pass.
  s.actions = {
      courtCode(QStringLiteral("Command7")),
      {QStringLiteral("Command8"), QStringLiteral("เพิ่มปรับปรุงหนี้ ป1"),
       [](BrowserScreen& screen) { addAdjustment(screen, AdjustmentKind::Payment); }},
      {QStringLiteral("Command12"), QStringLiteral("เพิ่มปรับปรุงหนี้ ป2"),
       [](BrowserScreen& screen) { addAdjustment(screen, AdjustmentKind::AddedInterest); }},
  };
  SecondGrid g;
  g.table = QStringLiteral("loan_cnd");
  g.columns = columns({
      {"rid", "รหัสบันทึก"}, {"mdate", "วันที่บันทึก"}, {"mindex", "Mindex"}, {"item", "ลำดับ"},
      {"projcode", "รหัส"}, {"projname", "ชื่อโครงการ"}, {"prentno", "Prentno"}, {"rentno", "เลขที่สัญญา"},
      {"cmdno", "เลขที่คำสั่ง"}, {"cmddate", "วันที่คำสั่ง"}, {"startdate", "วันที่เริ่มต้น"}, {"enddate", "วันที่สิ้นสุด"},
      {"types", "Types"}, {"rate_o", "Rate_o"}, {"rate", "Rate"}, {"rate_n", "Rate_n"}, {"amount", "Amount"},
      {"mcapital", "Mcapital"}, {"minterest", "Minterest"}, {"mcharge", "Mcharge"}, {"mindex_1", "Mindex_1"},
      {"pv_code", "Pv_code"}, {"date_e", "Date_e"}, {"cuserid", "Cuserid"},
  });
  // Limits the second grid to loan_cnd rows whose types is "5"; linkField then ties them to the
  // receipt through mindex.
  g.filter = equals(QStringLiteral("types"), QStringLiteral("5"));
  g.tag = QStringLiteral("mindex");
  g.linkField = QStringLiteral("mindex");
  g.clicked = rateChangeClick;
  g.markColumn = false;
  s.second = g;
  return s;
}

} // namespace inspection
