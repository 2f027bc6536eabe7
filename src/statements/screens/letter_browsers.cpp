/*
 * Declares the browsers over invoices, reminder letters and summaries as data for the general
 * BrowserScreen. Each builder fills a BrowserSpec with table, columns, boxes, finds, buttons and
 * highlight; the functions stored in it run later, against the live screen and its boxes.
 * registerLetterScreens adds a menu entry per name, and opening one goes through letterSpec, which
 * reads the budget year where needed, and declaration, which picks the builder. Boxes are the
 * shared state: row clicks fill them, while highlights and filters read them. Column positions
 * count, because several rules address columns by index.
 */
#include "statements/screens/letter_screens.h"

#include "data/office_settings.h"
#include "inspection/screens/browser_parts.h"
#include "statements/letter_rules.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"

#include <QDateTime>

#include <memory>
#include <stdexcept>

namespace statements {

using namespace ui::browser;
using inspection::Col;
using inspection::columns;

namespace {

const QString Menu = QStringLiteral("ตรวจสอบข้อมูล");
const QString DateBox = QStringLiteral("txtmdate");
const QString NumberBox = QStringLiteral("txtRef_id");
const QColor Selected{255, 200, 200};
const QColor White{255, 255, 255};

constexpr auto A = ColumnEdit::Always;
constexpr auto L = ColumnEdit::Unlocked;

QString field(const data::Record& r, const char* name) { return r.text(QString::fromUtf8(name)); }

// The lines whose payment date is the date box's; an emptied box keeps the
// lines not yet paid.
Condition paidOn(const BrowserScreen& s) {
  // An emptied box gives an invalid date, which turns into an IS NULL condition without
  // parameters.
  const QDate day = s.boxDate(DateBox);
  if (!day.isValid())
    return {QStringLiteral("\"r_date\" IS NULL"), {}};
  return equals(QStringLiteral("r_date"), day);
}

BrowserBox dateBox(const QString& label) { return {DateBox, label, BoxKind::Date, false, 0, true}; }
BrowserBox numberBox(const QString& label) { return {NumberBox, label, BoxKind::Text, false, 12}; }

// The stamp of a row marked for deletion: when and by whom.
MarkStamp deletionStamp() {
  // The session is read when a row is marked, not when the browser is declared, so the stamp names
  // the user of that moment.
  return [](const BrowserScreen& s, data::Record& r) {
    const common::Session& user = s.context().session;
    r.setValue(QStringLiteral("date_e"), QDateTime::currentDateTime());
    // Without a display name the login is unknown: both stamps say "admin".
    const bool known = !user.PcName.isEmpty();
    r.setValue(QStringLiteral("cname"), known ? user.PcName : QStringLiteral("admin"));
    r.setValue(QStringLiteral("cuserid"), known ? user.stampUserId() : QStringLiteral("admin"));
  };
}

RowLock earlierYearLock(int budgetYear) {
  // The year is captured by value and stays fixed for the life of the browser. With 0 no row is
  // locked, not even one without a start_date, which counts as year 0 and is not below 0.
  return [budgetYear](const BrowserScreen&, const data::Record& r) {
    return earlierYear(r.date(QStringLiteral("start_date")), budgetYear);
  };
}

// The order and filter buttons every letter browser has.
QList<BrowserButton> viewButtons(const QString& numberFilterCaption) {
  // Command1 must stay first: the builders insert their own order buttons from index 1 on, between
  // it and Command5. The two filters receive the screen as a parameter because the declaration is
  // finished before a screen exists.
  return {
      inspection::storedOrder(QStringLiteral("Command1"), QStringLiteral("จัดเรียงข้อมูล")),
      inspection::orderButton(QStringLiteral("Command5"), QStringLiteral("ดูทั้งหมด"), QStringLiteral("projcode")),
      inspection::orderKeepingFilter(QStringLiteral("Command6"), QStringLiteral("ดูค้างชำระ"), QStringLiteral("projcode")),
      inspection::orderKeepingFilter(QStringLiteral("Command7"), QStringLiteral("ดูจ่ายเงินครบ"), QStringLiteral("projcode")),
      inspection::filterButton(QStringLiteral("Command8"), QStringLiteral("ดูข้อมูลวันที่รับเงิน"), QStringLiteral("projcode"),
                               paidOn),
      inspection::filterButton(QStringLiteral("Command9"), numberFilterCaption, QStringLiteral("mindex"),
                               [](const BrowserScreen& s) { return beginsWith(QStringLiteral("ref_id"), s.boxText(NumberBox)); }),
  };
}

// The letter grid of the reminder letters and the summaries; `numberCaption`
// heads the letter-number column.
QList<BrowserColumn> letterColumns(ColumnEdit edit, const char* numberCaption) {
  // The order is relied on elsewhere: the highlights take indexes 0 to 11, voucher to duedate. A
  // column put in before duedate would push duedate out of the coloured range.
  QList<BrowserColumn> c = columns({
      {"voucher", "รหัสบันทึก", edit, true}, {"mdate", "วันที่บันทึก", edit, true},
      {"start_date", "วันที่คำนวณ", edit, true}, {"pv_code", "pv_code", edit, true}, {"aname", "ชื่อ", edit, true},
      {"farmer", "บัตรประชาชน", edit, true}, {"projcode", "โครงการ", edit, true},
      {"projname", "ชื่อโครงการ", edit, true}, {"rentdate", "วันที่ยืม", edit, true},
      {"ref_id", numberCaption, edit, true}, {"rentno", "สัญญาเลขที่", edit, true}, {"duedate", "วันครบชำระ", edit},
      {"payrec", "งวดชำระ", edit}, {"bcapital", "เงินต้น", edit}, {"binterest", "ดอกเบี้ย", edit},
      {"pint_1", "ดอกเบี้ยค้างชำระ", edit}, {"pint_2", "ดอกเบี้ชำระ", edit}, {"mindex", "Mindex", edit},
      {"r_pay", "จำนวนเงินจ่าย", edit}, {"r_date", "วันที่จ่าย", edit}, {"ref_id1", "Ref_id1", edit},
      {"ref_date1", "Ref_date1", edit},
  });
  return c;
}

// The batch grid of the reminder and summary batches: the first
// `clickColumns` run the batch click; the first 22 follow the lock.
QList<BrowserColumn> batchColumns(int clickColumns) {
  QList<BrowserColumn> c = columns({
      {"voucher", "รหัสบันทึก"}, {"mdate", "วันที่บันทึก"}, {"pv_code", "pv_code"}, {"start_date", "วันที่คำนวณ"},
      {"ref_id", "ใบแจ้งหนี้"}, {"ref_name", "อ้างภึง"}, {"cmonth", "Cmonth"}, {"no", "No"}, {"ref_id1", "Ref_id1"},
      {"ref_date1", "Ref_date1"}, {"ref_id2", "Ref_id2"}, {"ref_date2", "Ref_date2"}, {"payrec", "Payrec"},
      {"unpaid", "Unpaid"}, {"unpaid1", "Unpaid1"}, {"unpaid2", "Unpaid2"}, {"credit", "Credit"},
      {"dcapital", "Dcapital"}, {"dinterest", "Dinterest"}, {"bcapital", "Bcapital"}, {"binterest", "Binterest"},
      {"bcapital1", "Bcapital1"}, {"binterest1", "Binterest1"}, {"sinterest", "Sinterest"}, {"pint_1", "Pint_1"},
      {"pint_2", "Pint_2"}, {"runit", "Runit"}, {"item", "Item"}, {"stu2", "Stu2"}, {"stu3", "Stu3"},
      {"rnote", "Rnote"}, {"date", "Date"},
  });
  // Indexes 0 to 21, voucher to bcapital1, follow the row lock; from binterest1 on the columns
  // stay editable. A `clickColumns` of 11 makes voucher to ref_id2 clickable, 8 makes voucher to
  // no clickable.
  for (int i = 0; i < c.size(); ++i) {
    c[i].edit = i < 22 ? L : A;
    c[i].click = i < clickColumns;
  }
  return c;
}

// The highlight of the given fields where `key` begins with the box's text.
Highlight keyHighlight(QStringList fields, QString key, QString box) {
  // The box is read each time a cell is coloured, so the highlight follows what is typed or
  // clicked. Fields outside the list get no colour of their own, while listed fields of a row that
  // does not match are explicitly white. With 0001 in the box, the key 00012/2567 is highlighted.
  // An empty text begins every key, so it would highlight all rows.
  return [fields, key, box](const BrowserScreen& s, const data::Record& r, const QString& f) -> std::optional<QColor> {
    if (!fields.contains(f, Qt::CaseInsensitive))
      return std::nullopt;
    return r.text(key).startsWith(s.boxText(box)) ? Selected : White;
  };
}

// Both ends are included: 0 to 11 gives twelve fields. A `to` beyond the last column is cut off
// there; `from` must not be negative.
QStringList fieldsOf(const QList<BrowserColumn>& shown, int from, int to) {
  QStringList out;
  for (int i = from; i <= to && i < shown.size(); ++i)
    out << shown[i].field;
  return out;
}

// Looks up the number box in ref_id. `onBatches` directs the find at the second grid, so it may be
// true only for a browser that declares one.
BrowserFind numberKeyFind(bool onBatches) {
  BrowserFind f;
  f.box = NumberBox;
  f.keyField = QStringLiteral("ref_id");
  f.keySetsOrder = true;
  f.second = onBatches;
  return f;
}

// The browser over batches and their letters: the reminder letters, or the
// summaries when `summary`.
BrowserSpec batchBrowser(bool summary, int budgetYear) {
  // Fills the letter grid first, then the batch grid `g`, and joins them at the end. The reminder
  // variant works with the earlier-year lock on both grids; the summary variant has no lock and
  // leaves all columns editable, so `budgetYear` has no effect there. Name and caption are left to
  // the callers.
  BrowserSpec s;
  s.table = summary ? QStringLiteral("loan_adv2") : QStringLiteral("loan_adv1");
  s.openTag = QStringLiteral("voucher");
  if (summary)
    s.editTag = QStringLiteral("voucher");
  s.longDates = false;
  // The edit mode and the lock belong together: the reminder's columns are declared Unlocked and
  // rely on the lock set just below, the summary's are declared Always and get none.
  s.columns = letterColumns(summary ? A : L, summary ? "ใบสรุปครบเตือน" : "ใบเตือน");
  if (!summary)
    s.lock = earlierYearLock(budgetYear);
  s.stamp = deletionStamp();
  s.boxes = {dateBox(summary ? QStringLiteral("วันที่") : QStringLiteral("วันที่รับเงิน")), inspection::contractBox(),
             inspection::projectBox(), numberBox(summary ? QStringLiteral("เลขที่ใบสรุป") : QStringLiteral("เลขที่ใบเตือน"))};
  s.finds = {inspection::contractFind(), inspection::projectFind(), numberKeyFind(true)};
  s.click.fills = {{QStringLiteral("txtname"), [](const data::Record& r) { return field(r, "rentno"); }},
                   {QStringLiteral("txtref_name"), [](const data::Record& r) { return field(r, "projname"); }}};
  // In the summaries a click on a letter also puts its ref_id into the number box, which the batch
  // highlight reads. In the reminders that box is filled by a batch click.
  if (summary)
    s.click.fills << ClickFill{NumberBox, [](const data::Record& r) { return field(r, "ref_id"); }};
  s.highlight = keyHighlight(fieldsOf(s.columns, 0, 11), QStringLiteral("rentno"), QStringLiteral("txtname"));
  s.buttons = viewButtons(QStringLiteral("ดูข้อมูลใบเตือน"));
  BrowserButton byNumber{QStringLiteral("Command3"), QStringLiteral("จัดเรียงตามใบเตือน"), QStringLiteral("ref_id")};
  byNumber.second = true;
  // Index 1 places the button directly after Command1. Its `second` flag points the order at the
  // batch grid, like the number find above.
  s.buttons.insert(1, byNumber);

  SecondGrid g;
  g.table = summary ? QStringLiteral("loan_padv2") : QStringLiteral("loan_padv1");
  g.control = QStringLiteral("Grid2");
  g.columns = batchColumns(summary ? 8 : 11);
  // batchColumns marks the first 22 columns as following a lock; the summaries have none, so that
  // marking is replaced here.
  if (summary)
    for (BrowserColumn& c : g.columns)
      c.edit = A;
  if (!summary)
    g.editTag = QStringLiteral("voucher");
  // Batches and letters are matched on voucher: a batch row and its letters carry the same value.
  g.linkField = QStringLiteral("voucher");
  g.leads = true;
  g.buffered = true;
  if (!summary)
    g.lock = earlierYearLock(budgetYear);
  g.stamp = deletionStamp();
  // The batch highlight starts with the first batch click.
  auto clicked = std::make_shared<bool>(false);
  const Highlight batches = keyHighlight(fieldsOf(g.columns, 0, 21), QStringLiteral("ref_id"), NumberBox);
  // Until the flag is set no batch cell gets a colour; otherwise the empty number box would match
  // every batch at the start.
  g.highlight = [clicked, batches](const BrowserScreen& screen, const data::Record& r, const QString& f) -> std::optional<QColor> {
    return *clicked ? batches(screen, r, f) : std::nullopt;
  };
  // Collected from the finished columns, so the clickable fields stay in step with the
  // `clickColumns` count given to batchColumns.
  QStringList clickFields;
  for (const BrowserColumn& c : g.columns)
    if (c.click)
      clickFields << c.field;
  g.clicked = [clicked, clickFields](BrowserScreen& screen, const data::Record& batch, const QString& f) {
    // Clicks outside the clickable columns change neither the boxes nor the flag.
    if (!clickFields.contains(f, Qt::CaseInsensitive))
      return;
    // The batch's mdate and ref_id go into the boxes. The date filter button then works with the
    // batch's date, and the highlight marks batches whose ref_id begins with the clicked one.
    screen.setBoxText(DateBox, batch.date(QStringLiteral("mdate")));
    screen.setBoxText(NumberBox, batch.text(QStringLiteral("ref_id")));
    *clicked = true;
  };
  // This copies the grid, so everything on `g` has to be set before this line.
  s.second = g;
  return s;
}

} // namespace

// Builds two variants over loan_adv from one column list. The plain one shows all 27 columns;
// `twin` shows the first 22 in two panes, with its own captions and a narrower highlight.
BrowserSpec invoiceBrowser(bool twin) {
  BrowserSpec s;
  s.name = twin ? QStringLiteral("ft_loan_adv_") : QStringLiteral("ft_loan_adv");
  s.caption = twin ? QStringLiteral("ตรวจสอบรายละเอียด(ใบเตือน - ใบแจ้งหนี้)") : QStringLiteral("ตรวจสอบรายละเอียด(ใบเตือน-ใบแจ้งหนี้)");
  s.table = QStringLiteral("loan_adv");
  s.editTag = QStringLiteral("voucher");
  s.longDates = false;
  s.columns = columns({
      {"voucher", "รหัสบันทึก", A, true}, {"mdate", "วันที่บันทึก", A, true}, {"start_date", "วันที่คำนวณ", A, true},
      {"pv_code", "pv_code", A, true}, {"aname", "ชื่อ", A, true}, {"farmer", "บัตรประชาชน", A, true},
      {"projcode", "โครงการ", A, true}, {"projname", "ชื่อโครงการ", A, true}, {"rentdate", "วันที่ยืม", A, true},
      {"ref_id", "ใบแจ้งหนี้", A, true}, {"rentno", "สัญญาเลขที่", A, true}, {"duedate", "วันครบชำระ"},
      {"payrec", "งวดชำระ"}, {"bcapital", "เงินต้น"}, {"binterest", "ดอกเบี้ย"}, {"pint_1", "ดอกเบี้ยค้างชำระ"},
      {"pint_2", "ดอกเบี้ชำระ"}, {"mindex", "Mindex"}, {"r_pay", "จำนวนเงินรับ"}, {"r_date", "วันที่รับเงิน"},
      {"pr_stu", "สถานะรับสภาพ"}, {"pr_date", "วันที่รับสภาพ"}, {"pindex", "Pindex"}, {"stu", "Stu"},
      {"p_stu", "P_stu"}, {"p_date", "P_date"}, {"post_date", "Post_date"},
  });
  // Indexes 0 to 21 run from voucher to pr_date, so in the plain variant pindex and the columns
  // after it stay uncoloured.
  QStringList painted = fieldsOf(s.columns, 0, 21);
  if (twin) {
    // Keeps voucher to pr_date and drops pindex to post_date. Index 20 in the next line is pr_stu,
    // so a column added before it would shift the new heading to the wrong field.
    s.columns = s.columns.mid(0, 22);
    s.columns[20].header = QStringLiteral("สถานะการรับสภาพ");
    s.twoPanes = true;
    // Leaves out indexes 12 to 16, payrec to pint_2, so the amounts between the two coloured
    // groups keep their normal look.
    painted = fieldsOf(s.columns, 0, 11) + fieldsOf(s.columns, 17, 21);
  }
  s.highlight = keyHighlight(painted, QStringLiteral("rentno"), QStringLiteral("txtname"));
  s.boxes = {inspection::contractBox(), inspection::projectBox(),
             numberBox(twin ? QStringLiteral("เลขที่ใบเตือน-ใบแจ้งหนี้") : QStringLiteral("เลขที่ใบแจ้งหนี้")),
             dateBox(QStringLiteral("วันที่รับเงิน"))};
  BrowserFind contract = inspection::contractFind();
  if (twin)
    contract.notFoundTitle = QStringLiteral("ใส่เลขสัญญาใหม่");
  // The two finds treat the filter in opposite ways: a contract search removes it, so the contract
  // is looked for among all lines, while the invoice search below sets it.
  contract.filter = FilterStep::Remove;
  // The invoice find makes its lines the filter: none leaves the grid empty.
  BrowserFind invoice = numberKeyFind(false);
  invoice.button = QStringLiteral("Mycommandbuttom2");
  invoice.buttonTag = QStringLiteral("ref_id");
  invoice.filter = FilterStep::Set;
  invoice.notFound = twin ? QStringLiteral("ค้นหาใบเตือน-ใบแจ้งหนี้  ไม่พบ") : QStringLiteral("ค้นหาใบเตือน-ใบแจ้งหนี้ไม่พบ");
  invoice.notFoundTitle = QStringLiteral("ใส่ชื่อใหม่");
  s.finds = {contract, inspection::projectFind(), invoice};
  s.click.fills = {{QStringLiteral("txtname"), [](const data::Record& r) { return field(r, "rentno"); }},
                   {QStringLiteral("txtref_name"), [](const data::Record& r) { return field(r, "projname"); }},
                   {NumberBox, [](const data::Record& r) { return field(r, "ref_id"); }}};
  s.buttons = viewButtons(QStringLiteral("ดูข้อมูลใบแจ้งหนี้"));
  // Three inserts at rising positions give the order Command1, Command4, Command2, Command3,
  // Command5 and so on. Changing one index changes the place of the others.
  s.buttons.insert(1, inspection::orderButton(QStringLiteral("Command4"), QStringLiteral("จัดเรียงตามโครงการ"), QStringLiteral("projcode")));
  s.buttons.insert(2, inspection::orderButton(QStringLiteral("Command2"), QStringLiteral("จัดเรียงตามสัญญา"), QStringLiteral("rentno")));
  s.buttons.insert(3, inspection::orderButton(QStringLiteral("Command3"), QStringLiteral("จัดเรียงตามใบแจ้งหนี้"), QStringLiteral("ref_id")));
  return s;
}

BrowserSpec reminderBrowser(int budgetYear) {
  BrowserSpec s = batchBrowser(false, budgetYear);
  s.name = QStringLiteral("ft_loan_adv1");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(ใบเตือน  ครั้งที่ 1-2)");
  return s;
}

// The year passed is 0 because the summary variant sets no lock that would use it.
BrowserSpec summaryBrowser() {
  BrowserSpec s = batchBrowser(true, 0);
  s.name = QStringLiteral("ft_loan_adv2");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(ใบเตือน)");
  return s;
}

// Shows the same table as reminderBrowser, loan_adv1, but as a single list in two panes: without
// batches, and with columns that stay editable whatever the row's year. The number find therefore
// works on the main grid.
BrowserSpec reminderLines() {
  BrowserSpec s;
  s.name = QStringLiteral("ft_loan_adv11");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(ใบเตือน)");
  s.table = QStringLiteral("loan_adv1");
  s.editTag = QStringLiteral("voucher");
  s.twoPanes = true;
  s.longDates = false;
  s.columns = letterColumns(A, "ใบแจ้งหนี้");
  s.highlight = keyHighlight(fieldsOf(s.columns, 0, 11), QStringLiteral("rentno"), QStringLiteral("txtname"));
  s.boxes = {dateBox(QStringLiteral("วันที่รับเงิน")), inspection::contractBox(), inspection::projectBox(),
             numberBox(QStringLiteral("เลขที่ใบแจ้งหนี้"))};
  s.finds = {inspection::contractFind(), inspection::projectFind(), numberKeyFind(false)};
  s.click.fills = {{QStringLiteral("txtname"), [](const data::Record& r) { return field(r, "rentno"); }},
                   {QStringLiteral("txtref_name"), [](const data::Record& r) { return field(r, "projname"); }}};
  s.buttons = viewButtons(QStringLiteral("ดูข้อมูลใบแจ้งหนี้"));
  s.buttons.insert(1, inspection::orderButton(QStringLiteral("Command4"), QStringLiteral("จัดเรียงตามโครงการ"), QStringLiteral("projcode")));
  s.buttons.insert(2, inspection::orderButton(QStringLiteral("Command2"), QStringLiteral("จัดเรียงตามสัญญา"), QStringLiteral("rentno")));
  s.buttons.insert(3, inspection::orderButton(QStringLiteral("Command3"), QStringLiteral("จัดเรียงตามใบแจ้งหนี้"), QStringLiteral("ref_id")));
  return s;
}

// Each name here needs a branch in declaration. registerLetterScreens calls declaration for all of
// them, so a name without one throws during registration, before any browser is opened.
QStringList letterScreens() {
  return {QStringLiteral("ft_loan_adv"), QStringLiteral("ft_loan_adv_"), QStringLiteral("ft_loan_adv1"),
          QStringLiteral("ft_loan_adv11"), QStringLiteral("ft_loan_adv2")};
}

namespace {

BrowserSpec declaration(const QString& name, int budgetYear) {
  // The trailing underscore selects the twin variant: ft_loan_adv_ gives true, ft_loan_adv gives
  // false.
  if (name == QStringLiteral("ft_loan_adv") || name == QStringLiteral("ft_loan_adv_"))
    return invoiceBrowser(name.endsWith(QLatin1Char('_')));
  if (name == QStringLiteral("ft_loan_adv1"))
    return reminderBrowser(budgetYear);
  if (name == QStringLiteral("ft_loan_adv11"))
    return reminderLines();
  if (name == QStringLiteral("ft_loan_adv2"))
    return summaryBrowser();
  throw std::invalid_argument("not a letter browser: " + name.toStdString());
}

} // namespace

BrowserSpec letterSpec(const QString& name, data::Database& db, common::Session& session) {
  int budgetYear = 0;
  // The other browsers skip the database reads and are declared with year 0.
  if (name == QStringLiteral("ft_loan_adv1") || name == QStringLiteral("ft_loan_adv2")) {
    data::loadOfficeValues(db, session, data::WorkingYear::BudgetYear);
    // The budget year is taken once, as the screen opens.
    const auto profile = data::readProfile(db);
    // A missing profile or an unreadable ref_year ends as 0, which locks nothing; 2567 ends as
    // 2024, which locks rows of fiscal years before 2024.
    budgetYear = budgetYearOf(profile ? profile->text(QStringLiteral("ref_year")) : QString());
  }
  return declaration(name, budgetYear);
}

// The declaration made here with year 0 serves only to get the caption. The factory builds a fresh
// one through letterSpec at each opening, so the lock uses the budget year stored at that time.
// `name` is captured by value because the factory outlives the loop.
void registerLetterScreens(const ui::ScreenAdder& add) {
  for (const QString& name : letterScreens())
    add({name, declaration(name, 0).caption, Menu, false, [name](ui::ScreenContext& context) -> QWidget* {
           return new BrowserScreen(context, letterSpec(name, context.db, context.session));
         }});
}

} // namespace statements
