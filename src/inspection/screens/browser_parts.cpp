/*
 * Builds the boxes, finds, buttons, row clicks and highlight from which the browser specs are put
 * together. The pieces refer to each other by control and field name: contractClick and
 * rateChangeClick write into the boxes declared here, and editedSince and contractHighlight read
 * them back through the BrowserScreen. Filters are handed over as functions, so a button filters
 * on what the boxes hold when it is pressed, not on what they held when the spec was built. A box
 * renamed here must be renamed in each function that reads or fills it.
 */
#include "inspection/screens/browser_parts.h"

#include "inspection/inspection_rules.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"

namespace inspection {

using namespace ui::browser;

namespace {

const QColor Paid{200, 255, 200};
const QColor Open{255, 200, 200};
const QColor White{255, 255, 255};

// Many headers are Thai literals, so the bytes are decoded as UTF-8; despite the function's name,
// a Latin-1 decoding would garble them.
QString latin(const char* s) { return QString::fromUtf8(s); }

} // namespace

QList<BrowserColumn> columns(std::initializer_list<Col> list) {
  QList<BrowserColumn> out;
  for (const Col& c : list)
    out << BrowserColumn{latin(c.field), latin(c.header), c.edit, c.click};
  return out;
}

BrowserBox contractBox() { return {QStringLiteral("txtname"), QStringLiteral("เลขที่สัญญา"), BoxKind::Text, false, 16}; }
BrowserBox projectBox() { return {QStringLiteral("txtref_name"), QStringLiteral("ค้นหาชื่อโครงการ"), BoxKind::Text, false, 30}; }
BrowserBox nameBox() { return {QStringLiteral("Txtfirstname"), QStringLiteral("ค้นหาชื่อ"), BoxKind::Text, false, 30}; }
BrowserBox dateBox() { return {QStringLiteral("txtMdate"), QStringLiteral("วันที่"), BoxKind::Date, false, 0, true}; }
BrowserBox yearBox() { return {QStringLiteral("txtYear"), QStringLiteral("ปี"), BoxKind::Text, false, 4}; }

BrowserFind contractFind() {
  return {QStringLiteral("txtname"), QStringLiteral("cmdFind"), QStringLiteral("rentno"), QStringLiteral("rentno"), true,
          QStringLiteral("ค้นหาเลขสัญญาไม่พบ"), QStringLiteral("ใส่เลขสัยญาใหม่")};
}

BrowserFind projectFind() {
  return {QStringLiteral("txtref_name"), QStringLiteral("Mycommandbuttom1"), QStringLiteral("projname"),
          QStringLiteral("projname"), false, QStringLiteral("ค้นหาชื่อโครงการไม่พบ"), QStringLiteral("ใส่ชื่อใหม่")};
}

// The aggregate takes the order tag before the key field, the reverse of this function's
// parameters. Both are strings, so a swap would compile unnoticed. contractBrowser passes
// firstname as the key and name as the tag.
BrowserFind nameFind(const QString& keyField, const QString& buttonTag) {
  return {QStringLiteral("Txtfirstname"), QStringLiteral("Mycommandbuttom2"), buttonTag, keyField, false,
          QStringLiteral("ค้นหาชื่อไม่พบ"), QStringLiteral("ใส่ชื่อใหม่")};
}

// An empty tag stands for the stored order.
BrowserButton storedOrder(const QString& control, const QString& caption) {
  return orderKeepingFilter(control, caption, {});
}

BrowserButton orderButton(const QString& control, const QString& caption, const QString& tag) {
  return {control, caption, tag, FilterStep::Remove, {}};
}

BrowserButton filterButton(const QString& control, const QString& caption, const QString& tag, ConditionOf condition) {
  return {control, caption, tag, FilterStep::Set, std::move(condition)};
}

// These buttons take the names Command1 to Command4, so the specs number their own buttons and
// actions from Command5.
QList<BrowserButton> contractOrders(const QString& storedCaption, const QString& keyCaption, const QString& keyTag) {
  return {storedOrder(QStringLiteral("Command1"), storedCaption),
          orderButton(QStringLiteral("Command4"), QStringLiteral("จัดเรียงตามโครงการ"), QStringLiteral("projcode")),
          orderButton(QStringLiteral("Command2"), QStringLiteral("จัดเรียงตามสัญญา"), QStringLiteral("rentno")),
          orderButton(QStringLiteral("Command3"), keyCaption, keyTag)};
}

BrowserButton editedSince(const QString& control) {
  return filterButton(control, QStringLiteral("ดูข้อมูลแก้ไข"), QStringLiteral("projcode"), [](const BrowserScreen& s) {
    return onOrAfterDay(QStringLiteral("date_e"), s.boxDate(QStringLiteral("txtMdate")));
  });
}

BrowserButton contractYearFilter() {
  return filterButton(QStringLiteral("cmdRentnoY"), QStringLiteral("จัดเรียงตามสัญญา ปี"), QStringLiteral("rentno"),
                      [](const BrowserScreen& s) { return partBeginsWith(QStringLiteral("rentno"), 7, 4, s.year()); });
}

BrowserButton orderKeepingFilter(const QString& control, const QString& caption, const QString& tag) {
  return {control, caption, tag, FilterStep::Keep, {}};
}

BrowserAction courtCode(const QString& control) {
  return {control, QStringLiteral("โอน code 08 ฟ้องศาล"), [](BrowserScreen& screen) {
            // The filter goes on before the change because changeShownRows works on the rows in
            // view. Without it, code 08 would be written to whatever rows the previous filter
            // left.
            screen.setFilter([](const BrowserScreen&) { return courtRows(); });
            screen.changeShownRows([](data::Record& r) { r.setValue(QStringLiteral("code"), QStringLiteral("08")); });
          }};
}

Condition courtRows() { return beginsWith(QStringLiteral("rentno"), QStringLiteral("ปน.ศาล")); }

// The txtYear fill must stay last in the list: specs without a year box drop it with
// fills.removeLast() and set click.year to null as well.
RowClick contractClick(const QString& finishField) {
  RowClick click;
  click.fills = {
      {QStringLiteral("txtname"), [](const data::Record& r) { return r.text(QStringLiteral("rentno")); }},
      {QStringLiteral("txtref_name"), [](const data::Record& r) { return r.text(QStringLiteral("projname")); }},
      {QStringLiteral("txtYear"), [](const data::Record& r) { return contractYear(r.text(QStringLiteral("rentno"))); }},
  };
  click.year = [](const data::Record& r) { return contractYear(r.text(QStringLiteral("rentno"))); };
  click.finishField = finishField;
  return click;
}

void rateChangeClick(BrowserScreen& screen, const data::Record& change, const QString& field) {
  // The clicked column is recognised by field name, so the second grids must go on listing rid and
  // mdate for these two actions to be reachable.
  if (field == QStringLiteral("rid")) {
    screen.setBoxText(QStringLiteral("txtname"), change.text(QStringLiteral("rentno")));
    screen.setBoxText(QStringLiteral("txtref_name"), change.text(QStringLiteral("projname")));
    screen.highlightRows();
  } else if (field == QStringLiteral("mdate") && screen.currentRow() >= 0) {
    // The click is replayed on the first declared column of the main grid, and is skipped when
    // that grid has no current row.
    screen.clickCell(screen.currentRow(), screen.spec().columns.first().field);
  }
}

Highlight contractHighlight(const QList<BrowserColumn>& shown, int count, bool byStatus) {
  QStringList coloured;
  // A count larger than the column list is cut to its size. Positions are turned into field names
  // here, so reordering the declared columns changes which ones are coloured.
  for (int i = 0; i < count && i < shown.size(); ++i)
    coloured << shown[i].field;
  return [coloured, byStatus](const BrowserScreen& s, const data::Record& r, const QString& field) -> std::optional<QColor> {
    // No colour at all is returned for the other columns, which differs from the explicit white
    // given below to rows that do not match.
    if (!coloured.contains(field, Qt::CaseInsensitive))
      return std::nullopt;
    // This is a prefix test: with "12" in the box, "12/1" is coloured and "112/1" is white. An
    // empty box matches any contract number that has text.
    if (!r.text(QStringLiteral("rentno")).startsWith(s.boxText(QStringLiteral("txtname"))))
      return White;
    // The && binds before the ?:, so without byStatus the result is light red and finish_flag is
    // never read.
    return byStatus && r.logical(QStringLiteral("finish_flag")) ? Paid : Open;
  };
}

} // namespace inspection
