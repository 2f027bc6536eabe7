/*
 * Builds the summary form and its table of report buttons, then turns each click into a fresh
 * query or ledger read whose rows are printed, written to a file or shown in a window. The project
 * and date boxes are read at click time and packed into request structs for the report functions.
 * Report and designer buttons run through guarded, which turns file and database failures into
 * messages. fillProjects must have loaded the project rows before pickProject can use an index
 * into them. print also keeps its rows, which openDesigner later hands to the layout editor.
 */
#include "reports/screens/summary_screen.h"

#include "common/screen_title.h"
#include "data/database.h"
#include "data/office_settings.h"
#include "platform/file_error.h"
#include "platform/xls/xls_writer.h"
#include "reports/summary_payments.h"
#include "reports/summary_totals.h"
#include "ui/fields/form_area.h"
#include "ui/outside_tables.h"
#include "ui/report/report_designer.h"
#include "ui/status_line.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace reports {

namespace {

const QString Title = QStringLiteral("รายงานสรุปการกู้ยืมเงิน");
const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");

// The control names are the keys by which the rest of the class reads and sets these boxes, so a
// renamed control must be renamed in each of those calls too.
QList<ui::FieldSpec> fieldSpecs() {
  using ui::FieldKind;
  const auto box = [](const char* control, const char* label, FieldKind kind, int width, bool readOnly) {
    return ui::FieldSpec{QString::fromLatin1(control), QString::fromUtf8(label), QString(), kind, QString(), width,
                         readOnly, {}};
  };
  using ui::beside;
  return ui::inGroup(QStringLiteral("สำนักงาน"), {
             box("txtPv_code", "รหัสจังหวัด", FieldKind::Text, 4, true),
             beside(box("txtPv_name", "", FieldKind::Text, 50, true)),
             ui::filledOnEntering(box("cboprojcode", "โครงการ", FieldKind::Combo, 5, false)),
             beside(box("txtProjcode", "", FieldKind::Text, 5, true)),
             beside(box("txtProjname", "", FieldKind::Text, 50, true)),
         }) +
         ui::inGroup(QStringLiteral("วันที่ของรายงาน"), {
             box("txtDate_start", "วันที่", FieldKind::Date, 0, false),
             beside(box("txtDate_stop", "ถึงวันที่", FieldKind::Date, 0, false)),
             beside(box("txtmdate", "ณ วันที่", FieldKind::Date, 0, false)),
         });
}

// The rows of a result ordered by one column (stable).
data::ResultTable orderedBy(data::ResultTable rows, const QString& column) {
  // The column has to exist in the table, because its index is used unchecked. Cells compare as
  // text, so "10" sorts before "9". The table is taken by value, so the caller's copy keeps its
  // own order.
  const int c = rows.column(column);
  std::stable_sort(rows.rows.begin(), rows.rows.end(),
                   [c](const QVariantList& a, const QVariantList& b) { return a[c].toString() < b[c].toString(); });
  return rows;
}

} // namespace

SummaryScreen::SummaryScreen(ui::ScreenContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
  setObjectName(QStringLiteral("rep_summary"));
  setWindowTitle(common::screenTitle(Title, context.session.tprovince, QDate::currentDate()));

  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  const QList<ui::FieldSpec> specs = fieldSpecs();
  m_fields.build(specs, nullptr);
  m_fields.setReadOnly(false);
  // The project field must stay a combo box: the cast gives null for another kind of widget, and
  // the next call goes straight through the pointer. The fields must also be built before this
  // point.
  m_project = qobject_cast<QComboBox*>(m_fields.control(QStringLiteral("cboprojcode")));
  m_project->installEventFilter(this);
  // These two boxes are filled by pickProject, so the keyboard focus passes them by.
  for (const char* readOnly : {"txtProjcode", "txtProjname"})
    m_fields.control(QString::fromLatin1(readOnly))->setFocusPolicy(Qt::NoFocus);
  column->addWidget(m_fields.layOut(specs));
  auto* label = new QLabel(QStringLiteral("ประมวลผลสิ้นงวดบัญชี"), content);
  label->setObjectName(QStringLiteral("Label2"));
  column->addWidget(label);

  // Read once while the form is built. The designer buttons exist for other users too, but stay
  // hidden.
  const bool administrator = context.session.isAdministrator();
  auto* buttons = new QGridLayout;
  column->addLayout(buttons);
  // Buttons occupy columns 0 to 3; the empty column 4 takes the spare width so that they keep
  // together on the left.
  buttons->setColumnStretch(4, 1);
  column->addStretch(1);
  // The grid row being filled. add reads it by reference at the moment of the call, so buttons
  // added between two increments share a row, and moving an increment moves the buttons after it.
  int line = 0;
  // One line of the button table: the report, then its file and its layout's designer where it has them.
  const auto add = [&](int col, const char* name, const char* caption, std::function<void()> work) {
    auto* b = new QPushButton(QString::fromUtf8(caption), content);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b, line, col);
    // The connected lambda owns its copy of the work. It outlives the constructor, so it must not
    // refer to locals such as line or buttons.
    connect(b, &QPushButton::clicked, this, [this, work = std::move(work)] { guarded(work); });
    return b;
  };
  // The layout name is kept as a bare pointer until the click, so pass string literals here, not
  // the characters of a temporary string.
  const auto designer = [&](int col, const char* name, const char* layout) {
    QPushButton* b = add(col, name, "แก้", [this, layout] { openDesigner(QString::fromLatin1(layout)); });
    b->setVisible(administrator);
  };
  // Returns the work of a file button. With checked set, a missing office code ends the work
  // before anything is built.
  const auto xls = [this](const char* file, std::function<data::ResultTable()> build, bool checked = false) {
    return [this, file, build = std::move(build), checked] {
      if (checked && !officeGiven())
        return;
      // The rows are built before exportFile asks about replacing a file, so a failing query shows
      // its message without that question, and a refusal discards finished rows.
      exportFile(QString::fromLatin1(file), build());
    };
  };

  // Variants A and B share the layout rep_rec_total, while E, F and G share rep_rec_total1. A
  // change made to one of these layouts therefore shows in several reports.
  add(0, "Command6", "รายละเอียด การกู้ยืมรายโครงการ  due",
      [this] { print(QStringLiteral("rep_rec_total"), balanceList('A')); });
  designer(3, "Command10", "rep_rec_total");
  ++line;
  add(0, "Command13", "รายละเอียด การกู้ยืมคงค้างรายโครงการ",
      [this] { print(QStringLiteral("rep_rec_total"), balanceList('B')); });
  // These files are not copies of the printed list beside them. Variants C and D take every
  // contract and all ledger rows, whatever project or stop date the form holds; D then keeps only
  // contracts not fully paid.
  add(1, "Command14", "xls", xls("chkfile2.xls", [this] { return balanceList('C'); }));
  add(2, "Command28", "xls", xls("chkfile3.xls", [this] { return balanceList('D'); }));
  ++line;
  add(0, "Command17", "รายละเอียด การกู้ยืมรายโครงการ dus",
      [this] { print(QStringLiteral("rep_rec_total1"), balanceList('E')); });
  add(1, "Command19", "xls", xls("chkfile.xls", [this] { return balanceList('E'); }, true));
  designer(3, "Command16", "rep_rec_total1");
  ++line;
  add(0, "Command5", "รายละเอียด การกู้ยืมคงค้าง รายโครงการ",
      [this] { print(QStringLiteral("rep_rec_total1"), balanceList('F')); });
  add(1, "Command12", "xls", xls("chkfile1.xls", [this] { return balanceList('F'); }, true));
  ++line;
  // The sums are grouped by contract number and shown twice, first in that order and then by
  // mindex, so that the printed variant G can be compared with the ledger figures behind it.
  add(0, "Command15", "รายละเอียด การกู้ยืมรายโครงการคงเหลือ", [this] {
    const data::ResultTable sums = ledgerSumsByContract(ledger(YearLedger), m_context.session.gcode, true);
    showRows(Title, sums);
    showRows(Title, orderedBy(sums, QStringLiteral("mindex")));
    const data::ResultTable list = balanceList('G');
    showRows(Title, list);
    print(QStringLiteral("rep_rec_total1"), list);
  });
  ++line;
  add(0, "Command8", "สรุปการกู้ยืมทั้งหมด ตามปี",
      [this] { print(QStringLiteral("rep_year_rec"), yearlyLoanSummary(m_context.db, m_context.session.gcode)); });
  designer(3, "Command7", "rep_year_rec");
  ++line;
  add(0, "Command9", "สรุปการกู้ยืมตามโครงการ",
      [this] { print(QStringLiteral("rep_sum_rec"), monthlyReceiptTotals(m_context.db, m_context.session.gcode)); });
  ++line;
  add(0, "Command11", "สรุปหนี้คงค้างตามโครงการ รายปี", [this] {
    // Due dates are measured against the computer's current date, not against a date box, and the
    // chosen project plays no part.
    const OutstandingLoans loans = outstandingFromReceipts(m_context.db, m_context.session.gcode, QDate::currentDate());
    showRows(Title, loans.receipts);
    showRows(Title, loans.outstanding);
  });
  ++line;
  add(0, "Command18", "สรุปหนี้คงค้างตามโครงการ รายปี", [this] {
    const LedgerSource rows = ledger(YearLedger);
    showRows(Title, ledgerYearSums(rows, m_context.session.gcode, true, false));
    showRows(Title, ledgerYearSums(rows, m_context.session.gcode, true, true));
  });
  // Written out instead of using xls because two windows are shown before the export. The file
  // name is the one Command12 also writes, so the later of the two asks before replacing the
  // earlier.
  add(1, "Command20", "xls", [this] {
    if (!officeGiven())
      return;
    const LedgerSource rows = ledger(MonthLedger);
    showRows(Title, ledgerRowsWithYear(rows));
    showRows(Title, ledgerYearSums(rows, m_context.session.gcode, false, false));
    exportFile(QStringLiteral("chkfile1.xls"), ledgerYearSums(rows, m_context.session.gcode, false, true));
  });
  ++line;
  // The request is made inside the lambda, so a click uses the project and dates of that moment.
  // The buttons capture debt by value because this local is gone once the constructor returns.
  const auto debt = [this](DebtStatusShape shape) {
    return debtStatus(m_context.db, ledger(YearLedger), debtRequest(shape));
  };
  add(0, "Command21", "สรุป สถานะหนี้การกู้ยืม ตามสัญญา",
      [this, debt] { print(QStringLiteral("rep_debt_total1"), debt(DebtStatusShape::PerContract)); });
  add(1, "Command27", "สรุป  ตามสัญญา XLS", xls("stt.xls", [debt] { return debt(DebtStatusShape::PerContract); }));
  designer(3, "Command22", "rep_debt_total1");
  ++line;
  // Print and file use different shapes for the project report, whereas the contract and category
  // reports use one shape for both.
  add(0, "Command23", "สรุป สถานะหนี้การกู้ยืม โครงการ", [this, debt] {
    const data::ResultTable rows = debt(DebtStatusShape::PerProjectPrint);
    showRows(Title, rows);
    print(QStringLiteral("rep_debt_total11"), rows);
  });
  add(1, "Command1", "สรุป ตาม โครงการ  XLS", xls("stt1.xls", [debt] { return debt(DebtStatusShape::PerProjectFile); }));
  designer(3, "Command24", "rep_debt_total11");
  ++line;
  add(0, "Command25", "สรุป สถานะหนี้การกู้ยืม โครงการ ปลายงวด",
      [this, debt] { print(QStringLiteral("rep_debt_y_total"), debt(DebtStatusShape::PerCategory)); });
  add(1, "Command3", "สรุป ตาม ปลายงวด XLS", xls("stt2.xls", [debt] { return debt(DebtStatusShape::PerCategory); }));
  designer(3, "Command26", "rep_debt_y_total");
  ++line;
  add(0, "Command4", " รายละเอียดการรับชำระเงิน", [this] {
    // Borrowed only for its project code and dates; the shape passed here has no effect on the
    // payment detail.
    const DebtStatusRequest r = debtRequest(DebtStatusShape::PerContract);
    print(QStringLiteral("rep_rec2"), paymentDetail(m_context.db, ledger(YearLedger), r.projcode, r.start, r.stop));
  });
  // Under the form, in sight however far the table of reports reaches.
  auto* leave = new QPushButton(QStringLiteral("เลิกพิมพ์"), this);
  leave->setObjectName(QStringLiteral("Command2"));
  connect(leave, &QPushButton::clicked, this, &QWidget::close);
  auto* bar = new QHBoxLayout;
  bar->addWidget(leave);
  bar->addStretch(1);
  outer->addLayout(bar);

  // officeGiven tests this box, not the session, so it must be filled before a checked button can
  // work.
  m_fields.setValue(QStringLiteral("txtPv_code"), context.session.gcode);
  m_fields.setValue(QStringLiteral("txtPv_name"), context.session.tprovince);
  // With start and stop both today, a period report covers a single day until the user changes the
  // dates.
  const QDate today = QDate::currentDate();
  for (const char* date : {"txtmdate", "txtDate_start", "txtDate_stop"})
    m_fields.setValue(QString::fromLatin1(date), today);
  // activated fires only for a choice made by the user, also when the same project is chosen
  // again, and not for index changes made in code.
  connect(m_project, &QComboBox::activated, this, &SummaryScreen::pickProject);
}

bool SummaryScreen::eventFilter(QObject* watched, QEvent* event) {
  // The list is refilled each time the box gains focus, so it follows changes in projitms. The
  // event is passed on afterwards, since the combo box needs it for its own focus handling.
  // guarded keeps a database error from escaping into Qt's event loop.
  if (watched == m_project && event->type() == QEvent::FocusIn)
    guarded([this] { fillProjects(); });
  return QWidget::eventFilter(watched, event);
}

void SummaryScreen::fillProjects() {
  const QString office = m_context.session.gcode.trimmed();
  // Queried before the box is cleared: if this throws, the old rows and the old items both stay
  // and still match.
  m_projects = data::query(m_context.db,
                           QStringLiteral("select pj_code, pj_name, pj_pv_code from projitms "
                                          "where pj_pv_code = ? order by pj_code, _rowno"),
                           {office});
  const QString shown = m_project->currentText();
  // Signals are held back so that clearing and refilling do not look like selections. One item is
  // added per row in the same order, which lets pickProject use the item index as a row index.
  m_project->blockSignals(true);
  m_project->clear();
  for (const QVariantList& r : m_projects.rows)
    m_project->addItem(r[0].toString().trimmed() + QStringLiteral("  ") + r[1].toString().trimmed());
  // The earlier choice is found again by its full text, code and name. If the project was renamed
  // or removed, findText gives -1 and the box shows no selection.
  m_project->setCurrentIndex(m_project->findText(shown));
  m_project->blockSignals(false);
}

void SummaryScreen::pickProject(int index) {
  if (index < 0 || index >= m_projects.rows.size())
    return;
  m_fields.setValue(QStringLiteral("txtProjcode"), m_projects.rows[index][0].toString().trimmed());
  m_fields.setValue(QStringLiteral("txtProjname"), m_projects.rows[index][1].toString().trimmed());
}

// The folder is derived from the yearly ledger's file, and the monthly ledger is looked for in the
// same place, so the two must lie together.
QString SummaryScreen::ledgerFolder() const {
  return QFileInfo(ui::dataFolderTableFile(m_context, YearLedger)).absolutePath();
}

LedgerSource SummaryScreen::ledger(const QString& file) const { return ledgerFile(ledgerFolder(), file); }

// The project comes from txtProjcode, which pickProject fills, and not from the combo box text.
BalanceRequest SummaryScreen::balanceRequest() const {
  return {m_context.session.gcode, m_fields.text(QStringLiteral("txtProjcode")),
          m_fields.value(QStringLiteral("txtDate_stop")).toDate()};
}

DebtStatusRequest SummaryScreen::debtRequest(DebtStatusShape shape) const {
  return {shape, m_fields.text(QStringLiteral("txtProjcode")), m_fields.value(QStringLiteral("txtDate_start")).toDate(),
          m_fields.value(QStringLiteral("txtDate_stop")).toDate()};
}

// Only variants A and B make use of the project and stop date. A letter outside A to G throws
// std::invalid_argument, which guarded does not catch, so a new letter needs its case in
// balanceVariant first.
data::ResultTable SummaryScreen::balanceList(char variant) const {
  return contractBalanceList(m_context.db, ledger(YearLedger), balanceVariant(variant), balanceRequest());
}

// Only these two error types become messages; other exceptions pass through. Work started from a
// Qt signal or event should go through here, as Qt does not support exceptions thrown across its
// event handling.
void SummaryScreen::guarded(const std::function<void()>& work) {
  try {
    work();
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  }
}

void SummaryScreen::print(const QString& layout, const data::ResultTable& rows) {
  // Stored before the printer check, so the layout editor gets these rows even where no printer is
  // set up.
  m_lastRows = rows;
  if (!m_context.printer) {
    m_context.prompter.stop(NoPrinter);
    return;
  }
  ui::ReportJob job;
  job.layout = layout;
  job.rows = rows;
  // The header is a one-row table with the office's names and code, separate from the report rows;
  // the period travels as named values.
  job.header.columns = QStringList{QStringLiteral("tcompany"), QStringLiteral("tprovince"), QStringLiteral("gcode")};
  job.header.rows << QVariantList{m_context.session.tcompany, m_context.session.tprovince, m_context.session.gcode};
  const QDate start = m_fields.value(QStringLiteral("txtDate_start")).toDate();
  const QDate stop = m_fields.value(QStringLiteral("txtDate_stop")).toDate();
  job.values.insert(QStringLiteral("date_start"), start);
  job.values.insert(QStringLiteral("date_stop"), stop);
  m_context.printer->print(job);
}

// A refusal leaves the existing file untouched. If writing throws, the message of success is
// skipped and guarded reports the failure.
void SummaryScreen::exportFile(const QString& fileName, const data::ResultTable& rows) {
  const QString path = QDir(m_context.root).filePath(fileName);
  if (QFileInfo::exists(path) &&
      !m_context.prompter.confirmRemoval(QStringLiteral("มีแฟ้ม %1 อยู่แล้ว ต้องการเขียนทับหรือไม่").arg(fileName),
                                  QStringLiteral("บันทึกแฟ้ม"), common::Icon::Exclamation))
    return;
  platform::xls::writeExcel2(path, rows);
  ui::tellWritten(this, {path});
}

bool SummaryScreen::officeGiven() {
  if (!m_fields.text(QStringLiteral("txtPv_code")).isEmpty())
    return true;
  m_context.prompter.stop(QStringLiteral("รหัสจังหวัดไม่ได้ป้อน กรุณาป้อน"));
  return false;
}

// Until something has been printed on this screen, the editor receives an empty table. Unlike
// print, no header or period values are passed.
void SummaryScreen::openDesigner(const QString& layout) {
  ui::ReportJob job;
  job.layout = layout;
  job.rows = m_lastRows;
  ui::editReportLayout(m_context.session, m_context.prompter, m_context.root, job, this);
}

void SummaryScreen::showRows(const QString& title, const data::ResultTable& rows) {
  // The row window is optional: without one in the context the call does nothing, and the
  // remaining steps of the button still run.
  if (m_context.rows)
    m_context.rows->show(title, rows);
}

void registerSummaryScreens(const ui::ScreenAdder& add) {
  add({QStringLiteral("rep_summary"), Title, QStringLiteral("รายงานสรุป"), false,
       [](ui::ScreenContext& context) -> QWidget* {
         // Must run before the constructor, which copies the office code and name from the session
         // into the title and boxes. The screen is created without a parent, so the caller takes
         // charge of it.
         data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
         return new SummaryScreen(context);
       }});
}

} // namespace reports
