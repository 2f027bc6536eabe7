/*
 * Builds the loan payment report screen, where a period and a project feed a grid of print, xls
 * and layout buttons. Each report is described by a Report value holding its names, layout and row
 * functions; add() turns it into buttons whose clicks run those functions with the field values of
 * that moment. Printing goes through print(), exports through exportSheet() and writeSheet(), and
 * guarded() turns data and file errors into messages. The debt summaries reread a ledger file on
 * each run. Two members carry results between steps: m_lastRows from a print to the layout editor,
 * and m_olderTotals from olderRows() to the print job.
 */
#include "plans/screens/pay_report_screen.h"
#include "ui/fields/focus_hooks.h"

#include "common/screen_title.h"
#include "data/database.h"
#include "data/office_settings.h"
#include "data/record.h"
#include "platform/file_error.h"
#include "platform/xls/xls_writer.h"
#include "plans/debt_status.h"
#include "plans/lists.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/form_area.h"
#include "ui/outside_tables.h"
#include "ui/report/report_designer.h"
#include "ui/row_presenter.h"
#include "ui/status_line.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace plans {

namespace {

// Serves both as the window title and as the name under which the screen is registered.
const QString Title = QStringLiteral("รายงานสรุปการจ่ายเงินกู้");
const QString Heading = QStringLiteral("รายงานการจ่ายเงินกู้");
const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");
// %1 is the office code from the form; shown when no file path can be made from it, before
// anything is written.
const QString BadOffice = QStringLiteral("รหัสจังหวัด \"%1\" ใช้ตั้งชื่อแฟ้มไม่ได้ ส่งออกข้อมูลไม่ได้");
const QString ExportTitle = QStringLiteral("ส่งออกข้อมูล");
const QString Replace = QStringLiteral("แฟ้ม %1 มีอยู่แล้ว ต้องการเขียนทับหรือไม่");
// The year ledger feeds the monthly contract count and the debt summaries and checks; the month
// ledger feeds monthFile() alone.
const QString YearLedger = QStringLiteral("wexas_y.dbf");
const QString MonthLedger = QStringLiteral("wexas_m.dbf");

// The names given here are the keys by which the rest of the class reads and sets the fields, so a
// renamed field must be renamed in those calls as well.
QList<ui::FieldSpec> fieldSpecs() {
  using ui::FieldKind;
  using ui::unbound;
  return ui::inGroup(Heading, {
                                  unbound("txtPv_code", "รหัสจังหวัด", FieldKind::Text, true, 4),
                                  ui::beside(unbound("txtPv_name", "", FieldKind::Text, true, 50)),
                                  unbound("txtmdate", " วันที่ รายงาน", FieldKind::Date),
                                  unbound("txtDate_start", "วันที่", FieldKind::Date),
                                  ui::beside(unbound("txtDate_stop", "ถึงวันที่", FieldKind::Date)),
                                  ui::filledOnEntering(unbound("cboprojcode", "โครงการ", FieldKind::Combo, false, 5)),
                                  ui::beside(unbound("txtProjcode", "", FieldKind::Text, true, 5)),
                                  ui::beside(unbound("txtProjname", "", FieldKind::Text, true, 50)),
                              });
}

} // namespace

PayReportScreen::PayReportScreen(ui::ScreenContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
  setObjectName(QStringLiteral("rep_loan_pay"));
  setWindowTitle(common::screenTitle(Title, context.session.tprovince, QDate::currentDate()));

  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  const QList<ui::FieldSpec> specs = fieldSpecs();
  m_fields.build(specs, nullptr);
  column->addWidget(m_fields.layOut(specs));
  m_fields.setReadOnly(false);
  // Relies on fieldSpecs() declaring this field as a Combo, since the pointer is used at once. The
  // event filter is what brings its focus changes to eventFilter().
  m_project = qobject_cast<QComboBox*>(m_fields.control(QStringLiteral("cboprojcode")));
  m_project->installEventFilter(this);
  // Each entry joins all columns of a project, so the popup list is made wider than the box
  // itself.
  m_project->view()->setMinimumWidth(520);
  // These two are filled by leaveProjects() from the chosen project, so neither Tab nor a click
  // should stop in them.
  for (const char* box : {"txtProjcode", "txtProjname"})
    m_fields.control(QString::fromLatin1(box))->setFocusPolicy(Qt::NoFocus);

  auto* buttons = new QWidget;
  m_buttons = new QGridLayout(buttons);
  // Columns 0 to 2 hold the print, xls and layout buttons; the empty fourth column takes the spare
  // width and keeps them together at the left.
  m_buttons->setColumnStretch(3, 1);
  m_buttons->setColumnMinimumWidth(0, 380);
  column->addWidget(buttons);
  column->addStretch(1);

  // Both lambdas read the fields when called, not now, so a report uses the dates and project in
  // force when its button is clicked.
  auto period = [this] { return this->period(); };
  auto project = [this] { return this->project(); };
  // The row functions below keep a reference to this database and run long after the constructor,
  // so it must outlive the screen.
  data::Database& db = context.db;
  // Print and export start from the same summary; summaryExport() then gives the sheet its own
  // form. The name without spaces goes into the export path, so changing it changes where the file
  // is written.
  add({"Command21", "สรุป การจ่ายเงินกู้", "Command4", "Command22", QStringLiteral("rep_loan_pay2"), QStringLiteral("report_loan"),
       QStringLiteral("สรุปการจ่ายเงินกู้"), true,
       [&db, period, project] { return disbursementSummary(db, period(), project()); },
       [&db, period, project] { return summaryExport(disbursementSummary(db, period(), project())); }});
  // Unlike the summary above, the rows are queried in a different form for the sheet than for the
  // print.
  add({"Command28", " รายละเอียด การจ่ายเงินกู้", "Command8", "Command29", QStringLiteral("rep_loan_pay1"),
       QStringLiteral("report_loan"), QStringLiteral("รายละเอียดการจ่ายเงินกู้"), true,
       [&db, period, project] { return disbursementRows(db, period(), project(), DisbursementForm::Detail); },
       [&db, period, project] {
         return detailExport(disbursementRows(db, period(), project(), DisbursementForm::Export));
       }});
  add({"Command1", " การจ่ายเงินกู้( 20 วันทำการ)", "Command6", "Command3", QStringLiteral("rep_loan_pay11"),
       QStringLiteral("report_loan"), QStringLiteral("การจ่ายเงินกู้(25วันทำการ)"), true,
       [&db, period, project] { return disbursementRows(db, period(), project(), DisbursementForm::WorkingDay); },
       [&db, period, project] {
         return workingDayExport(disbursementRows(db, period(), project(), DisbursementForm::WorkingDay));
       }});

  // The lists of new members and contracts, the monthly count, the indicator and the special programmes.
  add({"Command25", "ข้อมูลสมาชิกเกษตรกรผู้มากู้เงินรายใหม่", "Command26", "Command30", QStringLiteral("rep_loan_cus"),
       QStringLiteral("report_loan"), QStringLiteral("ข้อมูลสมาชิกเกษตรกรผู้มากู้เงินรายใหม่"), true,
       [&db, period, project] { return newMembers(db, period(), project()); },
       [&db, period, project] { return newMemberExport(newMembers(db, period(), project())); }});
  // Uses the same layout as the new member list, so a layout edited from either row of buttons
  // serves both prints.
  add({"Command32", "ข้อมูลสัญญากู้เงินสัญญารายใหม่", "Command34", "Command31", QStringLiteral("rep_loan_cus"),
       QStringLiteral("report_loan"), QStringLiteral("ข้อมูลสัญญากู้เงินสัญญารายใหม่"), true,
       [&db, period, project] { return newContracts(db, period(), project(), NewContracts::Printed); },
       [&db, period, project] {
         return newMemberExport(newContracts(db, period(), project(), NewContracts::Exported));
       }});
  // These functions capture the screen itself because the ledger's location comes from m_context;
  // the file is read anew for each print or export.
  add({"Command27", "ทำสัญญารายเดือนประจำปีงปม.", "Command33", "Command36", QStringLiteral("rep_loan_cash_rec4"),
       QStringLiteral("report_loan"), QStringLiteral("ทำสัญญารายเดือนประจำปีงปม"), true,
       [this, period, project] {
         return monthlyContracts(readLedger(ui::dataFolderTableFile(m_context, YearLedger)), period(), project());
       },
       [this, period, project] {
         return monthlyExport(
             monthlyContracts(readLedger(ui::dataFolderTableFile(m_context, YearLedger)), period(), project()));
       }});
  // Depends on the period only; the chosen project has no effect here. The sheet gets the same
  // rows as the print.
  add({"Command35", "สรุปผลการให้สินเชื่อเงินกองทุนชี้วัด", "Command37", "Command38", QStringLiteral("rep_loan_cus01"),
       QStringLiteral("report_loan"), QStringLiteral("สรุปผลการให้สินเชื่อเงินกองทุนชี้วัด"), true,
       [&db, period] { return creditIndicator(db, period()); },
       [&db, period] { return creditIndicator(db, period()); }});
  // The two special programmes print with the layout of the detail report and export through
  // detailExport(), so a change to either reaches all three reports.
  add({"Command39", "ภัยธรรมชาติ 2563", "Command40", "Command42", QStringLiteral("rep_loan_pay1"), QStringLiteral("report_loan"),
       QStringLiteral("ภัยธรรมชาติ2563"), true,
       [&db, period, project] { return specialProgramme(db, period(), project(), Programme::NaturalDisaster); },
       [&db, period, project] {
         return detailExport(specialProgramme(db, period(), project(), Programme::NaturalDisaster));
       }});
  add({"Command41", "ไวรัสโคโรน่า 2019", "Command43", "Command47", QStringLiteral("rep_loan_pay1"), QStringLiteral("report_loan"),
       QStringLiteral("ไวรัสโคโรน่า2019"), true,
       [&db, period, project] { return specialProgramme(db, period(), project(), Programme::Coronavirus); },
       [&db, period, project] {
         return detailExport(specialProgramme(db, period(), project(), Programme::Coronavirus));
       }});

  // The debt-status summaries.
  auto totals = [](const data::ResultTable& rows) { return summaryTotals(rows); };
  // The last entry computes values from the finished rows; print() adds them to the job beside the
  // dates.
  add({"Command17", "สรุปสถานสถาพหนี้สินเงินกู้ (สศก)", "Command20", "Command19",
       QStringLiteral("rep_loan_sdebt_total22_pv"), QStringLiteral("report_loan1"),
       QStringLiteral("สรุปสถานสถาพหนี้สินเงินกู้(สศก)"), true, [this] { return debtStatusSummary(false); },
       [this] { return debtStatusSummary(false); }, totals});
  // The same summary in its checking form, which also opens windows with the rows to be examined.
  // The empty names mean that it has neither an xls nor a layout button.
  add({"Command18", "ตรวจ สรุปสถานสถาพหนี้สินเงินกู้ (สศก)", "", "", QStringLiteral("rep_loan_sdebt_total22_pv"),
       QStringLiteral("report_loan1"), {}, false, [this] { return debtStatusSummary(true); }, {}, totals});
  // Print and export use separate functions, yet both start from contracts counted with the same
  // options.
  add({"Command44", "สรุปหนี้สินเงินกู้ (สศก) บุคคล/โครงการ", "Command46", "Command45",
       QStringLiteral("rep_loan_sdebt_total22_pv0"), QStringLiteral("report_loan"),
       QStringLiteral("สรุปหนี้สินเงินกู้(สศก)บุคคลโครงการ"), true, [this] { return borrowingTypeRows(); },
       [this] { return borrowingTypeExportRows(); }});
  // The older province and project summaries, on buttons not shown.
  const struct {
    const char* button;
    const char* caption;
    const char* design;
    OlderSummary variant;
    const char* layout;
  } older[] = {
      {"Command5", "สรุปสถานภาพหนี้สินเงินกู้จังหวัด(สศก)", "Command10", OlderSummary::OfficeAndCode, "rep_sdebt_total222_pv"},
      {"Command9", "สรุปสถานภาพหนี้สินเงินกู้จังหวัด(สศก)", "Command11", OlderSummary::OfficeProject,
       "rep_sdebt_total222_pv1"},
      {"Command13", "สรุปสถานภาพหนี้สินเงินกู้โครงการ(สศก)", "Command14", OlderSummary::ProjectLent,
       "rep_sdebt_total222_pv1"},
      {"Command15", "สรุปสถานภาพหนี้สินเงินกู้โครงการ(สศก)", "", OlderSummary::ProjectLentSum, "rep_sdebt_total222_pv1"},
      {"Command16", "สรุปสถานภาพหนี้สินเงินกู้โครงการ(สศก)", "", OlderSummary::Office, "rep_sdebt_total222_pv"},
      {"Command12", "สรุปสถานภาพหนี้สินเงินกู้จังหวัด(สศก)", "", OlderSummary::ThirdProvince, "rep_sdebt_total222_pv"},
  };
  for (const auto& o : older) {
    // The table and the loop variable are gone by the time a button is clicked, so the lambda
    // needs its own copy of the variant.
    const OlderSummary variant = o.variant;
    // The empty third name leaves out the xls button, which is why the title and the export
    // function can stay empty.
    Report r{o.button, o.caption, "", o.design, QString::fromLatin1(o.layout), QStringLiteral("report_loan"), {}, false,
             [this, variant] { return olderRows(variant); }, {}};
    // Ignores the rows it is given and hands over the totals left by olderRows(). This works
    // because print() asks for the rows before the values; with the order reversed it would take
    // the totals of an earlier run.
    r.values = [this](const data::ResultTable&) { return m_olderTotals; };
    add(r);
  }
  auto* check = new QPushButton(QStringLiteral("ตรวจสอบหนี้ค้าง สศก"), this);
  check->setObjectName(QStringLiteral("Command66"));
  check->setVisible(false);
  connect(check, &QPushButton::clicked, this, [this] { guarded([this] { outstandingChecks(false); }); });
  // This button and the xls one below share a grid row: addButton() does not advance m_row, so the
  // increment has to wait until both are placed.
  addButton(check, 0);
  auto* checkFiles = new QPushButton(QStringLiteral("xls"), this);
  checkFiles->setObjectName(QStringLiteral("Command7"));
  checkFiles->setVisible(false);
  connect(checkFiles, &QPushButton::clicked, this, [this] { guarded([this] { outstandingChecks(true); }); });
  addButton(checkFiles, 1);
  ++m_row;
  auto* month = new QPushButton(QStringLiteral("สรุปสถานสถาพหนี้สินเงินกู้ (สสก) ประมวลเดือน"), this);
  month->setObjectName(QStringLiteral("Command23"));
  month->setVisible(false);
  connect(month, &QPushButton::clicked, this, [this] { guarded([this] { monthFile(); }); });
  m_buttons->addWidget(month, m_row++, 0);

  auto* exit = new QPushButton(QStringLiteral("ออก"), this);
  exit->setObjectName(QStringLiteral("Command2"));
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  // Placed in the outer layout instead of the form area, so it stays apart from the report
  // buttons.
  outer->addWidget(exit, 0, Qt::AlignRight);

  m_fields.setValue(QStringLiteral("txtPv_code"), context.session.gcode);
  m_fields.setValue(QStringLiteral("txtPv_name"), context.session.tprovince);
  m_fields.setValue(QStringLiteral("txtmdate"), QDate::currentDate());
  // A database error here is reported but does not stop the screen from opening; only the dates of
  // the profile are then not filled in.
  try {
    if (const std::optional<data::Record> profile = data::readProfile(db)) {
      m_fields.setValue(QStringLiteral("txtDate_start"), profile->date(QStringLiteral("m1")));
      m_fields.setValue(QStringLiteral("txtDate_stop"), profile->date(QStringLiteral("m8")));
    }
  } catch (const data::DataError& e) {
    context.prompter.stop(e.message());
  }
}

Period PayReportScreen::period() const {
  return {m_fields.value(QStringLiteral("txtDate_start")).toDate(),
          m_fields.value(QStringLiteral("txtDate_stop")).toDate()};
}

// Takes the code from the text field, not from the combo box, so a new choice counts once
// leaveProjects() has copied it.
QString PayReportScreen::project() const { return m_fields.text(QStringLiteral("txtProjcode")); }

// Uses the current row and leaves m_row alone, so that several buttons can be put side by side.
void PayReportScreen::addButton(QPushButton* button, int column) { m_buttons->addWidget(button, m_row, column); }

// An empty name means that the button is not made; the names are tested by their first character,
// so they must not be null pointers. The click handlers copy the report, because callers pass
// temporaries and local variables.
void PayReportScreen::add(const Report& report) {
  auto button = [this](const char* name, const QString& caption, bool shown, int column) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    // A report that is not shown still gets its button, with object name and click handler, and
    // keeps its grid row.
    b->setVisible(shown);
    // The small xls and layout buttons keep their natural size, while the print button may fill
    // its wide column.
    if (column > 0)
      b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addButton(b, column);
    return b;
  };
  if (*report.print)
    connect(button(report.print, QString::fromUtf8(report.caption), report.shown, 0), &QPushButton::clicked, this,
            [this, report] { print(report); });
  // The rows are computed inside guarded(), as an argument of exportSheet(), so an error in the
  // query is reported and no file is touched. The inner lambda may refer to the report because it
  // runs at once.
  if (*report.xls)
    connect(button(report.xls, QStringLiteral("xls"), report.shown, 1), &QPushButton::clicked, this,
            [this, report] { guarded([this, &report] { exportSheet(report.title, report.exported()); }); });
  // The layout can be changed by administrators only; for others the button exists but is hidden.
  if (*report.design)
    connect(button(report.design, QStringLiteral("แก้"), report.shown && m_context.session.isAdministrator(), 2),
            &QPushButton::clicked, this, [this, report] { design(report); });
  // Advances once per report even if some of its buttons are left out, so one report's buttons
  // never share a row with another's.
  ++m_row;
}

// Acts on the focus change and then passes the event on, so that the combo box still handles it in
// its usual way.
bool PayReportScreen::eventFilter(QObject* watched, QEvent* event) {
  if (!ui::isClerkFocusChange(event))
    return QWidget::eventFilter(watched, event);
  if (watched == m_project && event->type() == QEvent::FocusIn)
    showProjects();
  else if (watched == m_project && event->type() == QEvent::FocusOut)
    leaveProjects();
  return QWidget::eventFilter(watched, event);
}

void PayReportScreen::showProjects() {
  guarded([this] {
    // Queried on each entry, so newly stored projects appear. If the query throws, neither
    // m_projects nor the combo box has been changed and the two still match row for row.
    m_projects = projectChoices(m_context.db, m_context.session.gcode);
    // Has to be read before clear(), which drops the current item; the code is needed below to
    // select the same project again.
    const QString chosen = m_project->currentData().toString();
    // Clearing and refilling change the current index several times; blocking the signals keeps
    // listeners from seeing these passing states.
    const QSignalBlocker quiet(m_project);
    m_project->clear();
    for (const QVariantList& r : m_projects.rows) {
      QStringList shown;
      for (const QVariant& v : r)
        shown << v.toString();
      m_project->addItem(shown.join(QStringLiteral("  ")), r.value(0));
    }
    // If the earlier code is no longer in the list, findData() gives -1 and the box shows no
    // choice.
    m_project->setCurrentIndex(m_project->findData(chosen));
  });
}

void PayReportScreen::leaveProjects() {
  // The entries were added in the order of m_projects, so the index also names the row there. With
  // nothing chosen the code and name fields keep their previous contents.
  const int row = m_project->currentIndex();
  if (row < 0 || row >= m_projects.rows.size())
    return;
  m_fields.setValue(QStringLiteral("txtProjcode"), m_projects.rows[row].value(0));
  m_fields.setValue(QStringLiteral("txtProjname"), m_projects.rows[row].value(1));
}

// Handles just these two kinds of error; other exceptions pass through. What the step did before
// failing is not undone. The result tells whether the step ran to its end without an exception,
// not whether it printed or wrote anything.
bool PayReportScreen::guarded(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  }
  return false;
}

void PayReportScreen::print(const Report& report) {
  guarded([this, &report] {
    ui::ReportJob job;
    job.layout = report.layout;
    job.folder = report.folder;
    // Must come before the values: some reports compute them from these rows, others from totals
    // stored while the rows are built.
    job.rows = report.rows();
    job.header.columns = QStringList{QStringLiteral("tcompany"), QStringLiteral("tprovince"), QStringLiteral("gcode")};
    // The header is a table of exactly one row, with its cells in the order of the columns above.
    job.header.rows << QVariantList{m_context.session.tcompany, m_context.session.tprovince, m_context.session.gcode};
    if (report.values)
      job.values = report.values(job.rows);
    // Inserted after the report's own values, so the dates from the form win if a report supplies
    // the same names.
    job.values.insert(QStringLiteral("mdate"), m_fields.value(QStringLiteral("txtmdate")));
    job.values.insert(QStringLiteral("date_start"), period().start);
    job.values.insert(QStringLiteral("date_stop"), period().stop);
    // Kept before the test for a printer, so that the layout editor has rows to work with even
    // where nothing can be printed.
    m_lastRows = job.rows;
    if (!m_context.printer) {
      m_context.prompter.stop(NoPrinter);
      return;
    }
    m_context.printer->print(job);
  });
}

// The end of the period and the office code both take part in the path, so exports for different
// periods or offices can lie side by side.
void PayReportScreen::exportSheet(const QString& title, const data::ResultTable& rows) {
  const QString office = m_fields.text(QStringLiteral("txtPv_code"));
  const std::optional<QString> path = exportPath(m_context.root, title, office, period().stop);
  if (!path) {
    m_context.prompter.stop(BadOffice.arg(office));
    return;
  }
  writeSheet(*path, rows);
}

void PayReportScreen::writeSheet(const QString& path, const data::ResultTable& rows) {
  // Asks only when the file is already there; a refusal returns quietly and leaves the old file as
  // it was.
  if (QFileInfo::exists(path) && !m_context.prompter.confirmRemoval(Replace.arg(QDir::toNativeSeparators(path)), ExportTitle))
    return;
  platform::xls::writeExcel5(path, rows);
  // Reached only if the writer did not throw, so no file is announced after a failed export.
  ui::tellWritten(this, {path});
}

void PayReportScreen::design(const Report& report) {
  ui::ReportJob job;
  job.layout = report.layout;
  job.folder = report.folder;
  // Does not query again: these are the rows of the latest print on this screen, whichever report
  // it was, and none if nothing has been printed yet.
  job.rows = m_lastRows;
  ui::editReportLayout(m_context.session, m_context.prompter, m_context.root, job, this);
}

// Without a row presenter the windows are simply skipped, and the calling summary goes on to its
// result.
void PayReportScreen::showRows(const QString& title, const data::ResultTable& rows) {
  if (m_context.rows)
    m_context.rows->show(title, rows);
}

// With the check set, the windows are a side effect on the way; in both cases the result is the
// office summary of the counted rows. The two cases count with different court rules, so their
// figures need not agree.
data::ResultTable PayReportScreen::debtStatusSummary(bool check) {
  const DebtStatus status(m_context.db, readLedger(ui::dataFolderTableFile(m_context, YearLedger)));
  if (check) {
    const data::ResultTable balances = status.balanceRows();
    showRows(QStringLiteral("c_capital"), aboveZero(balances, QStringLiteral("c_capital")));
    showRows(QStringLiteral("j_capital"), aboveZero(balances, QStringLiteral("j_capital")));
  }
  const data::ResultTable counted =
      status.countedRows({check ? CourtRule::Check : CourtRule::Summary, false, false});
  if (check) {
    // The window titles spell out the comparison: principle less paid against balance, then
    // balance against unpaid plus balance1. The empty arguments mark a term that is not used.
    showRows(QStringLiteral("principle-paid#balance"),
             differing(counted, QStringLiteral("principle"), QStringLiteral("paid"), QStringLiteral("balance"), {}));
    showRows(QStringLiteral("balance#unpaid+balance1"),
             differing(counted, QStringLiteral("balance"), {}, QStringLiteral("unpaid"), QStringLiteral("balance1")));
  }
  return officeSummary(m_context.db, counted, period().stop);
}

data::ResultTable PayReportScreen::borrowingTypeRows() {
  const DebtStatus status(m_context.db, readLedger(ui::dataFolderTableFile(m_context, YearLedger)));
  return borrowingTypeSummary(m_context.db, status.countedRows({CourtRule::Summary, true, false}), period().stop);
}

// Counts with the same options as borrowingTypeRows(), so that print and sheet cover the same
// contracts; change both together.
data::ResultTable PayReportScreen::borrowingTypeExportRows() {
  const DebtStatus status(m_context.db, readLedger(ui::dataFolderTableFile(m_context, YearLedger)));
  return borrowingTypeExport(m_context.db, status.countedRows({CourtRule::Summary, true, false}));
}

// Opens the windows belonging to the variant, then stores the totals and returns the rows.
// OfficeAndCode and OfficeProject have no windows.
data::ResultTable PayReportScreen::olderRows(OlderSummary variant) {
  const OlderSummaryResult r = olderSummary(m_context.db, readLedger(ui::dataFolderTableFile(m_context, YearLedger)),
                                            variant, period().stop);
  if (variant == OlderSummary::ProjectLent) {
    showRows(QStringLiteral("vrcp12"), r.contracts);
    showRows(QStringLiteral("vrcp123"), r.flagged);
    showRows(QStringLiteral("vloan1"), r.groups);
  } else if (variant == OlderSummary::ThirdProvince) {
    // The first window follows one contract key; none is set here, so it shows no row.
    data::ResultTable one = r.contracts, differing = r.contracts;
    // Only the rows are removed; the columns stay, so the window still has its headings.
    one.rows.clear();
    const int unpaid = differing.column(QStringLiteral("unpaid2")), credit = differing.column(QStringLiteral("credit"));
    // Keeps the contracts whose two amounts disagree: 500 against 500 is dropped, 500 against 450
    // stays. The amounts are compared as Decimals, not as text.
    differing.rows.removeIf([unpaid, credit](const QVariantList& row) {
      return data::asDecimal(row.value(unpaid)) == data::asDecimal(row.value(credit));
    });
    showRows(QStringLiteral("vrcp12"), one);
    showRows(QStringLiteral("vrcp12"), differing);
    showRows(QStringLiteral("vrcp123"), r.flagged);
    showRows(QStringLiteral("vloan1"), r.groups);
    showRows(QStringLiteral("vloan"), r.beforeCourts);
  } else if (variant == OlderSummary::ProjectLentSum || variant == OlderSummary::Office) {
    data::ResultTable unlent = r.flagged;
    const int prinu = unlent.column(QStringLiteral("prinu"));
    // Leaves the flagged rows whose prinu is 0; the full list follows in a second window under the
    // same title.
    unlent.rows.removeIf([prinu](const QVariantList& row) { return row.value(prinu).toInt() != 0; });
    showRows(QStringLiteral("vrcp12"), r.contracts);
    showRows(QStringLiteral("vrcp123"), unlent);
    showRows(QStringLiteral("vrcp123"), r.flagged);
    showRows(QStringLiteral("vloan1"), r.groups);
  }
  // Has to be set on every run, before returning, because the print job fetches it right after the
  // rows.
  m_olderTotals = r.totals;
  return r.rows;
}

// Both buttons work from the same lists, so the windows and the files show the same checks.
void PayReportScreen::outstandingChecks(bool files) {
  const DebtStatus status(m_context.db, readLedger(ui::dataFolderTableFile(m_context, YearLedger)));
  for (const CheckList& list : outstandingDebtChecks(status)) {
    if (!files) {
      showRows(list.name, list.rows);
      continue;
    }
    // Each list becomes its own file in the root folder, with its own question before overwriting;
    // refusing one goes on to the next. An error ends the loop, but files already written remain.
    writeSheet(QDir(m_context.root).filePath(list.name + QStringLiteral(".xls")), list.rows);
  }
}

void PayReportScreen::monthFile() {
  const QString office = m_fields.text(QStringLiteral("txtPv_code"));
  // Checked before the ledger is read, so an unusable office code is reported without waiting for
  // the count.
  const std::optional<QString> path = monthFilePath(m_context.root, office);
  if (!path) {
    m_context.prompter.stop(BadOffice.arg(office));
    return;
  }
  const DebtStatus status(m_context.db, readLedger(ui::dataFolderTableFile(m_context, MonthLedger)));
  const data::ResultTable rows = monthFileRows(status.countedRows({CourtRule::Check, false, true}));
  // The rows are complete by now, so an error while reading or counting shows up before the
  // question and the existing file is still intact.
  if (QFileInfo::exists(*path) &&
      !m_context.prompter.confirmRemoval(Replace.arg(QDir::toNativeSeparators(*path)), ExportTitle))
    return;
  writeMonthFile(*path, rows);
  ui::tellWritten(this, {*path});
}

void registerPayReportScreen(const ui::ScreenAdder& add) {
  // The name matches the object name set in the constructor. The screen is created without a
  // parent, so whoever calls the factory has to take charge of it.
  add({QStringLiteral("rep_loan_pay"), Title, QStringLiteral("แผนสินเชื่อ"), false,
       [](ui::ScreenContext& context) -> QWidget* { return new PayReportScreen(context); }});
}

} // namespace plans
