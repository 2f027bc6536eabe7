/*
 * Builds the loan report screen and runs its reports. The constructor lays out fields, two pick
 * lists and buttons; focus changes and list clicks then fill the project, contract and key fields
 * that the report handlers read back. A handler checks what it needs, builds its rows with the
 * functions of the reports namespace inside guarded(), and passes them to show(), print() or
 * writeSheet(). show() and print() also keep the rows in m_lastRows, which the layout designer
 * receives as sample data. The Older form adds a province combo to set the office; the Current
 * form takes the office from the session.
 */
#include "reports/screens/loan_detail_screen.h"
#include "ui/fields/focus_hooks.h"

#include "common/screen_title.h"
#include "common/thai_calendar.h"
#include "data/office_settings.h"
#include "data/schema.h"
#include "data/table.h"
#include "platform/file_error.h"
#include "platform/report/report_layout.h"
#include "platform/xls/xls_writer.h"
#include "reports/loan_detail_reports.h"
#include "ui/fields/contract_panel.h"
#include "ui/fields/form_area.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"
#include "ui/outside_tables.h"
#include "ui/report/report_designer.h"
#include "ui/status_line.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// Window title of both forms; registerLoanDetailScreens adds a suffix to it for the Older entry.
const QString Title = QStringLiteral("รายงานรายละเอียดการกู้ยืมเงิน");
const QString NoProvince = QStringLiteral("รหัสจังหวัดไม่ได้ป้อน กรุณาป้อน");
const QString NoContract = QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาป้อนเลขที่สัญญาก่อน");
const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");
// %1 takes the bare file name that writeSheet was given, not the full path.
const QString Replace = QStringLiteral("มีแฟ้ม %1 อยู่แล้ว ต้องการเขียนทับหรือไม่");
const QString SaveTitle = QStringLiteral("บันทึกแฟ้ม");

// cboProvince exists in the Older form alone, so code that looks it up must test the form first.
// The remaining fields are the same in both forms.
QList<ui::FieldSpec> fieldSpecs(LoanDetailScreen::Form form) {
  using ui::FieldKind;
  // The braces fill FieldSpec by position, so a member added or moved in that struct shifts the
  // values here. Width 0 is the default for fields that state none.
  auto typed = [](const char* control, const char* label, FieldKind kind, int width = 0) {
    return ui::FieldSpec{QString::fromLatin1(control), QString::fromUtf8(label), QString(), kind, QString(), width,
                         false, {}, {}};
  };
  // For the office code and name, which the constructor or pickProvince fills and the clerk does
  // not type. Built on typed() so that the two kinds differ by the flag alone.
  auto shown = [&](const char* control, const char* label, int width) {
    ui::FieldSpec s = typed(control, label, FieldKind::Text, width);
    s.alwaysReadOnly = true;
    return s;
  };
  QList<ui::FieldSpec> office;
  if (form == LoanDetailScreen::Form::Older)
    office << typed("cboProvince", "จังหวัด", FieldKind::Combo, 20);
  office << shown("txtPv_code", "รหัสจังหวัด", 4) << ui::beside(shown("txtPv_name", "", 30));
  return ui::inGroup(QStringLiteral("สำนักงาน"), office) +
         ui::inGroup(QStringLiteral("วันที่ของรายงาน"), {
             typed("txtmdate", "ณ วันที่", FieldKind::Date),
             typed("txtDate_start", "วันที่", FieldKind::Date),
             ui::beside(typed("txtDate_stop", "ถึงวันที่", FieldKind::Date)),
         }) +
         ui::contractPanelFields();
}

} // namespace

// The order matters: the fields are built before their controls are looked up, and the lists exist
// before they are connected and watched. The session must already hold the office values, because
// the Current form copies them here.
LoanDetailScreen::LoanDetailScreen(ui::ScreenContext& context, Form form, QWidget* parent)
    : QWidget(parent), m_context(context), m_form(form) {
  // The same names serve as the keys in registerLoanDetailScreens; change both together.
  setObjectName(form == Form::Current ? QStringLiteral("rep_summary_loan") : QStringLiteral("rep_summary_loan1"));
  setWindowTitle(Title);

  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  const QList<ui::FieldSpec> specs = fieldSpecs(form);
  m_fields.build(specs, &data::tableSchema(QStringLiteral("loan_rec")));
  // The panel's cboprojcode has to be a QComboBox, since the result of the cast is used at once,
  // here and in the handlers.
  m_project = qobject_cast<QComboBox*>(m_fields.control(QStringLiteral("cboprojcode")));
  // Editing lets a clerk type a project code, and pickProject depends on it too: setEditText has
  // no effect on a combo without an edit line.
  m_project->setEditable(true);
  column->addWidget(m_fields.layOut(specs));
  m_fields.setReadOnly(false);

  m_projects = ui::makeSideList(QStringLiteral("lstProj"),
                      {QStringLiteral("รหัส"), QStringLiteral("ชื่อโครงการ"), QStringLiteral("จังหวัด"),
                       QStringLiteral("ปี")},
                      this);
  m_contracts = ui::makeContractPickList(this);
  ui::fitGrid(m_projects);
  ui::fitGrid(m_contracts);
  area->pickLists()->addWidget(m_projects);
  area->pickLists()->addWidget(m_contracts);
  column->addStretch(1);

  auto* buttons = new QGridLayout;
  outer->addLayout(buttons);
  const bool administrator = context.session.isAdministrator();
  int placed = 0;
  // Three report buttons a line, each with its layout's designer button
  // beside it.
  auto button = [&](const char* name, const char* caption, auto action) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b, placed / 3, placed % 3 * 2);
    ++placed;
    connect(b, &QPushButton::clicked, this, action);
    return b;
  };
  // Call it straight after the button it belongs to: it steps back by one because button() has
  // already counted up. After the button placed as 4, placed is 5, which gives row 1, column 3,
  // just right of it.
  auto designer = [&](const char* name, const char* layout) {
    auto* b = new QPushButton(QStringLiteral("แก้"), this);
    b->setObjectName(QString::fromLatin1(name));
    // Hidden rather than left out, so the object exists for every user; openDesigner tests the
    // right again.
    b->setVisible(administrator);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    buttons->addWidget(b, (placed - 1) / 3, (placed - 1) % 3 * 2 + 1);
    connect(b, &QPushButton::clicked, this, [this, l = QString::fromLatin1(layout)] { openDesigner(l); });
  };
  button("Command1", "พิมพ์ใบเสร็จรับเงิน", &LoanDetailScreen::receiptList);
  designer("Command4", "rep_recieve");
  // Shares its caption with Command12 but not its source: this card is computed from the database
  // tables, the other from the month ledger file.
  button("Command3", "พิมพ์ลูกหนี้รายตัว", &LoanDetailScreen::interestFreeCard);
  designer("Command5", "rep_detail");
  button("Command6", "รายละเอียด การกู้ยืมรายโครงการคงเหลือ", &LoanDetailScreen::projectLoans);
  designer("Command10", "rep_rec_total");
  button("Command8", "สรุปการกู้ยืมทั้งหมด ตามปี", &LoanDetailScreen::disbursements);
  designer("Command7", "rep_year_rec");
  button("Command9", "สรุปการกู้ยืมตามโครงการ", &LoanDetailScreen::receiptsByMonth);
  // Both forms print rep_sum_rec from Command9, but only the Current form offers its designer
  // here.
  if (form == Form::Current)
    designer("Command21", "rep_sum_rec");
  button("Command11", "สรุปหนี้คงค้างตามโครงการ รายปี", &LoanDetailScreen::outstandingLoans);
  button("Command12", "พิมพ์ลูกหนี้รายตัว", &LoanDetailScreen::monthLedgerCard);
  designer("Command13", "rep_detail1");
  button("Command14", "พิมพ์ลูกหนี้สะสม", &LoanDetailScreen::cumulativeDebtors);
  if (form == Form::Current) {
    // Command15 and Command17 carry one caption and differ in the flag: false lists all contracts,
    // true those not yet repaid.
    button("Command15", "รายละเอียด การกู้ยืมรายโครงการคงเหลือ", [this] { remainingLoans(false); });
    button("Command17", "รายละเอียด การกู้ยืมรายโครงการคงเหลือ", [this] { remainingLoans(true); });
    // Stands beside Command17 but edits the layout that Command15 prints with as well.
    designer("Command16", "rep_rec_total1");
    button("Command18", "สรุปหนี้คงค้างตามโครงการ รายปี", &LoanDetailScreen::yearTotals);
    button("Command19", "xls", &LoanDetailScreen::checkFile);
    button("Command20", "xls", &LoanDetailScreen::yearCheckFile);
  } else {
    button("Command15", "สรุปออก wexas_m xls", &LoanDetailScreen::monthLedgerExport);
  }
  button("Command2", "ออก", &QWidget::close);
  // Columns 0, 2 and 4 share the spare width, so the small designer buttons in between keep their
  // size.
  for (int c = 0; c < 6; c += 2)
    buttons->setColumnStretch(c, 1);

  connect(m_projects, &QTableWidget::cellClicked, this, &LoanDetailScreen::pickProject);
  connect(m_contracts, &QTableWidget::cellClicked, this, &LoanDetailScreen::pickContract);
  // These are the widgets that eventFilter compares against; a new branch there needs its widget
  // added here.
  for (QObject* watched : {static_cast<QObject*>(m_project), static_cast<QObject*>(m_projects),
                           static_cast<QObject*>(m_contracts), static_cast<QObject*>(m_fields.control("txtRentno")),
                           static_cast<QObject*>(m_fields.control("txtDate_start"))})
    watched->installEventFilter(this);

  if (form == Form::Current) {
    m_fields.setValue(QStringLiteral("txtPv_code"), context.session.gcode);
    m_fields.setValue(QStringLiteral("txtPv_name"), context.session.tprovince);
  } else {
    m_province = qobject_cast<QComboBox*>(m_fields.control(QStringLiteral("cboProvince")));
    // pickProvince reads these columns by position: 1 becomes the office code and 2 the office
    // name. Keep this order in step with the values appended below.
    m_provinces.columns = QStringList{QStringLiteral("pv_code"), QStringLiteral("pvscode"), QStringLiteral("pv_name")};
    m_province->clear();
    // One row and one combo item are added per record, so a combo index is also an index into
    // m_provinces.rows.
    for (const data::Record& r : data::Table(context.db, QStringLiteral("province")).select()) {
      m_provinces.rows << QVariantList{r.value(QStringLiteral("pv_code")), r.value(QStringLiteral("pvscode")),
                                       r.value(QStringLiteral("pv_name"))};
      m_province->addItem(r.text(QStringLiteral("pv_code")) + QLatin1Char(' ') + r.text(QStringLiteral("pvscode")) +
                          QLatin1Char(' ') + r.text(QStringLiteral("pv_name")));
    }
    // Adding the first item makes Qt select it. Going back to -1 leaves no province chosen, which
    // provinceChosen() relies on. The signal is connected afterwards, so filling the combo does
    // not run pickProvince.
    m_province->setCurrentIndex(-1);
    connect(m_province, &QComboBox::currentIndexChanged, this, &LoanDetailScreen::pickProvince);
  }
  // All three dates start as today, so an untouched period covers that single day.
  const QDate today = QDate::currentDate();
  for (const char* date : {"txtmdate", "txtDate_start", "txtDate_stop"})
    m_fields.setValue(QString::fromLatin1(date), today);
}

// Entering a box refreshes and shows its pick list; leaving it resolves what was typed. The event
// is passed on to QWidget in every case, so the widgets still get their normal focus handling.
bool LoanDetailScreen::eventFilter(QObject* watched, QEvent* event) {
  const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
  if (!ui::isClerkFocusChange(event))
    return QWidget::eventFilter(watched, event);
  if (watched == m_project)
    in ? showProjects() : leaveProjectBox();
  else if (watched == m_projects && out)
    pickProject(m_projects->currentRow());
  else if (watched == m_fields.control("txtRentno"))
    in ? showContracts() : lookUpContract();
  else if (watched == m_contracts && out)
    pickContract(m_contracts->currentRow());
  else if (watched == m_fields.control("txtDate_start") && in) {
    m_projects->hide();
    m_contracts->hide();
  }
  return QWidget::eventFilter(watched, event);
}

// Read from the field at each call, so in the Older form a report follows the province picked
// last.
QString LoanDetailScreen::office() const { return m_fields.text(QStringLiteral("txtPv_code")); }

// Guards the reports against running with no office in the Older form, where an empty code would
// select every office. The form is tested first because m_province is set for Older only.
bool LoanDetailScreen::provinceChosen() {
  if (m_form == Form::Current || m_province->currentIndex() >= 0)
    return true;
  m_context.prompter.stop(NoProvince);
  return false;
}

// The index is -1 when the combo loses its selection; the office fields then keep their values.
void LoanDetailScreen::pickProvince(int index) {
  if (index < 0 || index >= m_provinces.rows.size())
    return;
  m_fields.setValue(QStringLiteral("txtPv_code"), m_provinces.rows[index][1]);
  m_fields.setValue(QStringLiteral("txtPv_name"), m_provinces.rows[index][2]);
}

// Queries the projects again at each entry into the box. The list takes the columns in the order
// of projectPicks, and pickProject and leaveProjectBox count on 0 being the code and 1 the name.
void LoanDetailScreen::showProjects() {
  const data::ResultTable projects = projectPicks(m_context.db);
  ui::fillPickTable(m_projects, projects, projects.columns, {});
  m_contracts->hide();
  m_projects->show();
}

void LoanDetailScreen::pickProject(int row) {
  if (row < 0 || row >= m_projects->rowCount())
    return;
  m_project->setEditText(ui::pickTableCell(m_projects, row, 0));
  m_fields.setValue(QStringLiteral("txtProjcode"), ui::pickTableCell(m_projects, row, 0));
  m_fields.setValue(QStringLiteral("txtProjname"), ui::pickTableCell(m_projects, row, 1));
  // Has to stay last: the focus change can bring eventFilter to showProjects, which refills the
  // list that row points into.
  m_project->setFocus();
}

// Resolves a typed code against the rows already in the list, without a query. The trimmed text
// must equal a whole code: typing "12" does not take project "123".
void LoanDetailScreen::leaveProjectBox() {
  const QString typed = m_project->currentText().trimmed();
  if (typed.isEmpty())
    return;
  for (int r = 0; r < m_projects->rowCount(); ++r)
    if (ui::pickTableCell(m_projects, r, 0) == typed) {
      m_fields.setValue(QStringLiteral("txtProjcode"), typed);
      m_fields.setValue(QStringLiteral("txtProjname"), ui::pickTableCell(m_projects, r, 1));
      return;
    }
}

// Narrowed by the project name in txtProjname, which picking or typing a project fills; with no
// name the list offers all contracts. Column 0 is rentno and column 5 prentno, as pickContract
// expects.
void LoanDetailScreen::showContracts() {
  const data::ResultTable contracts = contractPicks(m_context.db, m_fields.text(QStringLiteral("txtProjname")));
  ui::fillPickTable(m_contracts, contracts, contracts.columns, {QStringLiteral("mdate")});
  m_projects->hide();
  m_contracts->show();
}

// Sets the two numbers but not txtMindex. The key arrives when the number box loses focus again
// and lookUpContract loads the contract's record.
void LoanDetailScreen::pickContract(int row) {
  if (row < 0 || row >= m_contracts->rowCount())
    return;
  m_fields.setValue(QStringLiteral("txtRentno"), ui::pickTableCell(m_contracts, row, 0));
  m_fields.setValue(QStringLiteral("txtPrentno"), ui::pickTableCell(m_contracts, row, 5));
  m_fields.control(QStringLiteral("txtRentno"))->setFocus();
}

// The match is by beginning, so part of a number is enough: office "10" with "25" typed finds the
// first prentno starting with "1025". An empty box finds nothing and clears the key and prefixed
// number.
void LoanDetailScreen::lookUpContract() {
  const std::optional<data::Record> found =
      contractByNumber(m_context.db, office(), m_fields.text(QStringLiteral("txtRentno")));
  if (!found) {
    // No key or number of an earlier contract may stay beside a number
    // that found nothing.
    m_fields.setValue(QStringLiteral("txtMindex"), QString());
    m_fields.setValue(QStringLiteral("txtPrentno"), QString());
    return;
  }
  // Number, key and prefixed number all come from the row found, so the
  // cards of this screen always print one and the same contract.
  m_fields.fromRecord(*found);
}

void LoanDetailScreen::show(const QString& title, const data::ResultTable& rows) {
  // Kept even when the context has no row viewer, so the designer still gets the data.
  m_lastRows = rows;
  if (m_context.rows)
    m_context.rows->show(title, rows);
}

// The rows are stored before the printer test, so a layout can be designed with real data where no
// printing is set up. The values are named for the layouts to refer to; renaming one means
// changing the layouts that use it.
void LoanDetailScreen::print(const QString& layout, const data::ResultTable& rows, const data::ResultTable& header) {
  m_lastRows = rows;
  if (!m_context.printer) {
    m_context.prompter.stop(NoPrinter);
    return;
  }
  ui::ReportJob job;
  job.layout = layout;
  job.rows = rows;
  job.header = header;
  job.values.insert(QStringLiteral("tcompany"), m_context.session.tcompany);
  job.values.insert(QStringLiteral("mprovince"), m_fields.text(QStringLiteral("txtPv_name")));
  job.values.insert(QStringLiteral("date_start"), m_fields.value(QStringLiteral("txtDate_start")));
  job.values.insert(QStringLiteral("date_stop"), m_fields.value(QStringLiteral("txtDate_stop")));
  job.values.insert(QStringLiteral("mdate"), m_fields.value(QStringLiteral("txtmdate")));
  m_context.printer->print(job);
}

QString LoanDetailScreen::ledgerPath(const QString& fileName) const {
  return ui::dataFolderTableFile(m_context, fileName);
}

// Writes into the root folder and asks before replacing a file; a refusal leaves the old file
// untouched. Call it inside guarded(): a FileError then reaches the clerk, and the closing message
// is skipped.
void LoanDetailScreen::writeSheet(const QString& fileName, const data::ResultTable& rows) {
  const QString path = QDir(m_context.root).filePath(fileName);
  if (QFileInfo::exists(path) && !m_context.prompter.confirmRemoval(Replace.arg(fileName), SaveTitle, common::Icon::Exclamation))
    return;
  platform::xls::writeExcel2(path, rows);
  ui::tellWritten(this, {path});
}

// Runs the work at once, so callers may capture locals by reference. File and data errors become a
// message and end the report; other exceptions pass through, and Qt does not support those leaving
// a slot.
template <typename Work> void guarded(common::Prompter& prompter, Work work) {
  try {
    work();
  } catch (const platform::FileError& e) {
    prompter.stop(e.message());
  } catch (const data::DataError& e) {
    prompter.stop(e.message());
  }
}

void LoanDetailScreen::receiptList() {
  if (!provinceChosen())
    return;
  guarded(m_context.prompter, [this] {
    print(QStringLiteral("rep_recieve"),
          periodReceipts(m_context.db, office(), m_fields.value(QStringLiteral("txtDate_start")).toDate(),
                         m_fields.value(QStringLiteral("txtDate_stop")).toDate()));
  });
}

// Needs txtPrentno, which a picked or looked-up contract fills; the text in the number box alone
// is not enough.
void LoanDetailScreen::interestFreeCard() {
  if (!provinceChosen())
    return;
  const QString prentno = m_fields.text(QStringLiteral("txtPrentno"));
  if (prentno.isEmpty()) {
    m_context.prompter.stop(NoContract);
    return;
  }
  guarded(m_context.prompter, [&] {
    // The reports:: prefix is required in handlers named like the function they call: without it
    // the name finds the member, which hides the namespace function.
    const InterestFreeCard card = reports::interestFreeCard(m_context.db, prentno);
    show(QStringLiteral("vloan"), card.rows);
    print(QStringLiteral("rep_detail"), card.rows, card.contract);
  });
}

void LoanDetailScreen::projectLoans() {
  if (!provinceChosen())
    return;
  guarded(m_context.prompter, [this] {
    print(QStringLiteral("rep_rec_total"),
          reports::projectLoans(m_context.db, office(), m_fields.text(QStringLiteral("txtProjcode"))));
  });
}

void LoanDetailScreen::disbursements() {
  if (!provinceChosen())
    return;
  guarded(m_context.prompter, [this] {
    const Disbursements d = disbursementsByYear(m_context.db, office());
    // Only the Older form shows the tables. Printing comes last in both, so m_lastRows ends as the
    // yearly sums that rep_year_rec lays out.
    if (m_form == Form::Older) {
      show(QStringLiteral("loan_iss"), d.rows);
      show(QStringLiteral("loan_iss"), d.dated);
      show(QStringLiteral("vs"), d.years);
    }
    print(QStringLiteral("rep_year_rec"), d.years);
  });
}

void LoanDetailScreen::receiptsByMonth() {
  if (!provinceChosen())
    return;
  guarded(m_context.prompter, [this] {
    // Left unset, it makes the Older form add up receipts of every date. The Current form always
    // sets it, so an emptied date field gives a null date and therefore no rows, not all of them.
    std::optional<QDate> asOf;
    if (m_form == Form::Current)
      asOf = m_fields.value(QStringLiteral("txtmdate")).toDate();
    const MonthReceipts r = reports::receiptsByMonth(m_context.db, office(), asOf);
    if (m_form == Form::Current)
      show(QStringLiteral("vloan_rcp"), r.receipts);
    print(QStringLiteral("rep_sum_rec"), r.months);
  });
}

void LoanDetailScreen::outstandingLoans() {
  if (!provinceChosen())
    return;
  guarded(m_context.prompter, [this] {
    // Due dates are measured against the system date, not the date typed in txtmdate.
    const OutstandingLoans o = reports::outstandingLoans(m_context.db, office(), QDate::currentDate());
    show(QStringLiteral("vloan_rcp"), o.totals);
    show(QStringLiteral("vloan"), o.kept);
  });
}

void LoanDetailScreen::monthLedgerCard() {
  if (!provinceChosen())
    return;
  // The key comes from the record lookUpContract loaded; after a number that found nothing it is
  // empty, and the card is refused.
  const QString key = m_fields.text(QStringLiteral("txtMindex"));
  if (key.isEmpty()) {
    m_context.prompter.stop(NoContract);
    return;
  }
  guarded(m_context.prompter, [&] {
    // The records refer to a declaration inside the Contents that readLedger returns. That
    // temporary lives until the whole expression ends, so it outlasts the report call; storing
    // just .records in a variable would not keep it.
    const data::ResultTable card =
        reports::monthLedgerCard(m_context.db, readLedger(ledgerPath(QStringLiteral("wexas_m.dbf"))).records, key,
                                 m_form == Form::Older);
    show(QStringLiteral("vloan"), card);
    print(QStringLiteral("rep_detail1"), card);
  });
}

// Takes no stop for an empty key, unlike monthLedgerCard: with none the list covers all contracts
// of the ledger, with one that contract alone.
void LoanDetailScreen::cumulativeDebtors() {
  if (!provinceChosen())
    return;
  guarded(m_context.prompter, [this] {
    // The two forms read different ledger files, so their figures need not agree.
    const QString file = m_form == Form::Current ? QStringLiteral("wexas_m.dbf") : QStringLiteral("wexas.dbf");
    show(QStringLiteral("vgns1"), reports::cumulativeDebtors(m_context.db, readLedger(ledgerPath(file)).records,
                                                             m_fields.text(QStringLiteral("txtMindex"))));
  });
}

// Does not ask for an office because the report spans the contracts of all offices.
void LoanDetailScreen::remainingLoans(bool notRepaid) {
  guarded(m_context.prompter, [&] {
    print(QStringLiteral("rep_rec_total1"),
          reports::remainingLoans(m_context.db, readLedger(ledgerPath(QStringLiteral("wexas_y.dbf"))).records,
                                  notRepaid ? RemainingLoans::NotRepaid : RemainingLoans::AllContracts));
  });
}

void LoanDetailScreen::yearTotals() {
  guarded(m_context.prompter, [this] {
    // The office code is put before rentno to form prentno; it does not filter the ledger rows.
    // The last argument adds the pint_0 column, which yearCheckFile leaves out.
    const YearTotals t = ledgerYearTotals(readLedger(ledgerPath(QStringLiteral("wexas_y.dbf"))).records, office(), true);
    show(QStringLiteral("vrcp"), t.groups);
    show(QStringLiteral("vrcp0"), t.closed);
  });
}

// Tests the code itself, since provinceChosen() is true for the Current form whatever the field
// holds. Uses the month ledger, where the printed list of the same kind uses the year ledger.
void LoanDetailScreen::checkFile() {
  if (office().isEmpty()) {
    m_context.prompter.stop(NoProvince);
    return;
  }
  guarded(m_context.prompter, [this] {
    writeSheet(QStringLiteral("chkfile.xls"),
               reports::remainingLoans(m_context.db, readLedger(ledgerPath(QStringLiteral("wexas_m.dbf"))).records,
                                       RemainingLoans::NotRepaid));
  });
}

void LoanDetailScreen::yearCheckFile() {
  if (office().isEmpty()) {
    m_context.prompter.stop(NoProvince);
    return;
  }
  guarded(m_context.prompter, [this] {
    const YearTotals t = ledgerYearTotals(readLedger(ledgerPath(QStringLiteral("wexas_m.dbf"))).records, office(), false);
    show(QStringLiteral("vrcp"), t.rows);
    show(QStringLiteral("vrcp"), t.groups);
    // The sheet gets only the closed groups, those whose last ledger row is a year end; the tables
    // shown before it include the open years too.
    writeSheet(QStringLiteral("chkfile1.xls"), t.closed);
  });
}

// Exports a single row per contract key, the last one in stored order, so the order of the rows in
// the file decides which is taken, not their dates.
void LoanDetailScreen::monthLedgerExport() {
  guarded(m_context.prompter, [this] {
    writeSheet(QStringLiteral("wexas_m.xls"),
               latestLedgerRows(readLedger(ledgerPath(QStringLiteral("wexas_m.dbf"))).records));
  });
}

// Checks the right again, so that it does not rest on the button being hidden. The designer opens
// with the rows of whichever report was last shown or printed, and with none before the first.
void LoanDetailScreen::openDesigner(const QString& layout) {
  if (!m_context.session.isAdministrator())
    return;
  try {
    const QString path = platform::reportLayoutFile(m_context.root, QStringLiteral("report_loan"), layout);
    auto* designer = new ui::ReportDesigner(path, platform::ReportData{m_lastRows, {}, {}}, m_context.prompter, this);
    // The designer deletes itself when closed; with this screen as its parent it also goes if the
    // screen is destroyed first.
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->open();
  } catch (const platform::ReportError& e) {
    m_context.prompter.stop(e.message());
  }
}

void registerLoanDetailScreens(const ui::ScreenAdder& add) {
  for (const LoanDetailScreen::Form form : {LoanDetailScreen::Form::Current, LoanDetailScreen::Form::Older})
    add({form == LoanDetailScreen::Form::Current ? QStringLiteral("rep_summary_loan")
                                                 : QStringLiteral("rep_summary_loan1"),
         form == LoanDetailScreen::Form::Current ? Title : Title + QStringLiteral(" (แบบเดิม)"),
         QStringLiteral("รายงาน"), false, [form](ui::ScreenContext& context) -> QWidget* {
           // Must come before the constructor, which copies gcode and tprovince from the session
           // into the Current form's office fields. It runs at each opening, not at registration.
           data::loadOfficeValues(context.db, context.session, data::WorkingYear::ShortYear);
           return new LoanDetailScreen(context, form);
         }});
}

} // namespace reports
