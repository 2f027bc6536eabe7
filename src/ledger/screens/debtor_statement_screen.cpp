/*
 * Builds the form on which a clerk picks a project and a contract, and prints debtor cards,
 * receipt lists and a monthly summary from it. Focus drives the selection: leaving the contract
 * number looks the contract up, fills or blanks its fields and redraws the barcode, and the prints
 * then read their keys and dates back from the fields. Cards run and print through m_prints, while
 * receipt lists and the summary are queried here and go through hand(). Both paths leave their
 * rows and row source in m_lastRows and m_lastSource, the data the layout designer opens with.
 */
#include "ledger/screens/debtor_statement_screen.h"
#include "ui/fields/date_guard.h"
#include "ui/fields/focus_hooks.h"

#include "common/screen_title.h"
#include "common/thai_calendar.h"
#include "contracts/keys.h"
#include "ledger/day_profiles.h"
#include "ledger/screens/card_prints.h"
#include "ledger/statement_queries.h"
#include "platform/barcode/barcode.h"
#include "platform/report/report_layout.h"
#include "ui/fields/contract_panel.h"
#include "ui/fields/form_area.h"
#include "ui/fields/project_picker.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"
#include "ui/report/report_designer.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ledger {

namespace {

const QString Title = QStringLiteral("รายงานรายละเอียดลูกหนี้รายตัว");
const QString NoPrinter = QStringLiteral("ยังไม่ได้ติดตั้งการพิมพ์รายงาน");

QList<ui::FieldSpec> fieldSpecs() {
  using ui::FieldKind;
  // Labels are Thai and must be decoded as UTF-8; control names are plain ASCII, so Latin-1 is
  // enough for them.
  auto field = [](const char* control, const char* label, FieldKind kind, int width, bool readOnly) {
    return ui::FieldSpec{QString::fromLatin1(control), QString::fromUtf8(label), QString(), kind, QString(), width,
                         readOnly, {}, {}};
  };
  return ui::inGroup(QStringLiteral("สำนักงาน"), {
             field("txtPv_code", "รหัสจังหวัด", FieldKind::Text, 4, true),
             ui::beside(field("txtPv_name", "", FieldKind::Text, 50, true)),
         }) +
         ui::contractPanelFields() +
         ui::inGroup(QStringLiteral("วันที่ของรายงาน"), {
             field("txtmdate", "ณ วันที่", FieldKind::Date, 0, false),
             field("txtDate_start", "วันที่", FieldKind::Date, 0, false),
             ui::beside(field("txtDate_stop", "ถึงวันที่", FieldKind::Date, 0, false)),
         });
}

// The controls a contract found fills; the list's own fields stay.
const QStringList ContractControls{
    QStringLiteral("txtMindex"),    QStringLiteral("txtFarmer"),  QStringLiteral("txtSex"),
    QStringLiteral("txtFirstname"), QStringLiteral("txtLastname"), QStringLiteral("txtAddress"),
    QStringLiteral("txtNo"),        QStringLiteral("txtMoo"),     QStringLiteral("txtTbone"),
    QStringLiteral("txtAphur"),     QStringLiteral("txtJwat"),    QStringLiteral("edtRemarks"),
    QStringLiteral("txtPrinciple"), QStringLiteral("txtRate"),    QStringLiteral("txtRate_c")};

} // namespace

// The fields must be built before any control is looked up by name, and the buttons must exist
// before they are connected. The two profiles given to m_prints differ: the first runs the single
// contract's card, the second the cards of a whole project.
DebtorStatementScreen::DebtorStatementScreen(ui::ScreenContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_prints(context, contractCardProfile(), projectDayCardProfile()) {
  setObjectName(QStringLiteral("rep_loan_detail"));
  setWindowTitle(common::screenTitle(Title, context.session.tprovince, QDate::currentDate()));

  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  const QList<ui::FieldSpec> specs = fieldSpecs();
  m_fields.build(specs, &data::tableSchema(QStringLiteral("loan_rec")));
  // cboprojcode comes with contractPanelFields() and has to be a combo box, since the next line
  // uses the result of the cast directly.
  m_project = qobject_cast<QComboBox*>(m_fields.control(QStringLiteral("cboprojcode")));
  m_project->setEditable(true);
  column->addWidget(m_fields.layOut(specs));
  m_fields.setReadOnly(false);

  m_barcode = new QLabel(this);
  m_barcode->setObjectName(QStringLiteral("barcode"));
  m_barcode->setMinimumHeight(60);
  column->addWidget(m_barcode);

  m_projects = ui::makeProjectPickList(this);
  m_contracts = ui::makeContractPickList(this);
  ui::fitGrid(m_contracts);
  area->pickLists()->addWidget(m_projects);
  area->pickLists()->addWidget(m_contracts);

  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  // A button made with shown = false still gets its object name, its place in the row and its
  // connection below; it is just not visible.
  auto button = [&](const char* name, const char* caption, bool shown) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setVisible(shown);
    buttons->addWidget(b);
    return b;
  };
  const bool administrator = context.session.isAdministrator();
  m_process = button("cmdProcess", "พิมพ์ลูกหนี้รายตัว", true);
  QPushButton* cardLayout = button("Command10", "แก้", administrator);
  m_process1 = button("cmdProcess1", "พิมพ์ลูกหนี้รายตัว ตามโครงการ", false);
  m_process2 = button("cmdprocess2", "พิมพ์ลูกหนี้รายตัว ตามโครงการ", false);
  QPushButton* projectLayout1 = button("Command9", "แก้", false);
  QPushButton* projectLayout2 = button("Command13", "แก้", false);
  QPushButton* receipts = button("Command3", "รายละเอียดใบเสร็จรับเงิน", true);
  QPushButton* receiptsLayout = button("Command5", "แก้", administrator);
  QPushButton* documents = button("Command1", "รายละเอียดใบเสร็จรับเงิน", false);
  QPushButton* documentsLayout = button("Command4", "แก้", false);
  QPushButton* monthly = button("Command6", "สรุปใบเสร็จรายเดือน", false);
  QPushButton* monthlyLayout = button("Command7", "แก้", false);
  QPushButton* adjustments = button("Command11", "รายละเอียด์ใบเสร็จปรับปรุงหนี้", false);
  QPushButton* adjustmentsLayout = button("Command12", "แก้", false);
  QPushButton* exit = button("cmdExit", "ออก", true);
  buttons->addStretch(1);
  // The card prints wait for a selection: m_process is enabled when the contract number is left,
  // the two project buttons when the project list is left.
  m_process->setEnabled(false);
  m_process1->setEnabled(false);
  m_process2->setEnabled(false);

  connect(m_process, &QPushButton::clicked, this, &DebtorStatementScreen::printCard);
  connect(m_process1, &QPushButton::clicked, this, [this] { printProjectCards(QStringLiteral("rep_detail24")); });
  connect(m_process2, &QPushButton::clicked, this, [this] { printProjectCards(QStringLiteral("rep_detail25")); });
  connect(receipts, &QPushButton::clicked, this,
          [this] { printReceipts(ReceiptList::ContractReceipts, QStringLiteral("rep_recieve01")); });
  connect(documents, &QPushButton::clicked, this,
          [this] { printReceipts(ReceiptList::ContractDocuments, QStringLiteral("rep_recieve")); });
  connect(adjustments, &QPushButton::clicked, this,
          [this] { printReceipts(ReceiptList::ProjectAdjustments, QStringLiteral("rep_recieve02")); });
  connect(monthly, &QPushButton::clicked, this, &DebtorStatementScreen::printMonthlySummary);
  // Each layout button is paired with the layout name that its print button uses, so the designer
  // opens the file which that print reads. A renamed layout has to change in both places.
  const QList<QPair<QPushButton*, QString>> designers{{cardLayout, QStringLiteral("rep_detail23")},
                                                       {projectLayout1, QStringLiteral("rep_detail24")},
                                                       {projectLayout2, QStringLiteral("rep_detail25")},
                                                       {receiptsLayout, QStringLiteral("rep_recieve01")},
                                                       {documentsLayout, QStringLiteral("rep_recieve")},
                                                       {monthlyLayout, QStringLiteral("rep_sum_rec")},
                                                       {adjustmentsLayout, QStringLiteral("rep_recieve02")}};
  // The init-capture gives each connection its own copy of the name; the list is local to the
  // constructor, while the clicks come long after it has returned.
  for (const auto& [b, layout] : designers)
    connect(b, &QPushButton::clicked, this, [this, layout = layout] { openDesigner(layout); });
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  connect(m_contracts, &QTableWidget::cellClicked, this, &DebtorStatementScreen::pickContract);

  auto* hooks = new ui::FocusHooks(this);
  ui::attachProjectList(m_project, m_projects, *hooks,
                        {.entered = [this] { m_contracts->hide(); },
                         .read = [this] { return projectList(m_context.db); },
                         .taken = [this](const QStringList& project) { takeProject(project); },
                         .left =
                             [this] {
                               m_process1->setEnabled(true);
                               m_process2->setEnabled(true);
                             },
                         .boxTakesCurrentRow = true});
  // The casts give the braced list a single element type, which the loop needs to deduce it. These
  // three widgets are the ones eventFilter() tells apart, so a widget added here needs a branch
  // there.
  for (QObject* watched : {static_cast<QObject*>(m_contracts), static_cast<QObject*>(m_fields.control("txtRentno")),
                           static_cast<QObject*>(m_fields.control("txtDate_start"))})
    watched->installEventFilter(this);

  m_fields.setValue(QStringLiteral("txtPv_code"), context.session.gcode);
  m_fields.setValue(QStringLiteral("txtPv_name"), context.session.tcompany);
  // All three dates start as today, so until the clerk changes them the receipt prints cover a
  // single day.
  const QDate today = QDate::currentDate();
  for (const char* date : {"txtmdate", "txtDate_start", "txtDate_stop"})
    m_fields.setValue(QString::fromLatin1(date), today);
}

// Reacts to focus changes and then still passes the event to the base class, so the watched widget
// handles its own focus as usual.
bool DebtorStatementScreen::eventFilter(QObject* watched, QEvent* event) {
  const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
  if (!ui::isClerkFocusChange(event))
    return QWidget::eventFilter(watched, event);
  // Whatever is not a FocusIn counts as leaving here, which relies on isClerkFocusChange() letting
  // nothing but focus changes through.
  if (watched == m_fields.control("txtRentno"))
    in ? showContracts() : leaveContractNumber();
  else if (watched == m_contracts && out)
    pickContract(m_contracts->currentRow());
  else if (watched == m_fields.control("txtDate_start") && in)
    hideLists();
  return QWidget::eventFilter(watched, event);
}

// The list needs at least two entries, code first and name second. The code later goes into the
// contract key and the receipt queries, while the name selects the rows in showContracts().
void DebtorStatementScreen::takeProject(const QStringList& project) {
  m_fields.setValue(QStringLiteral("txtProjcode"), project[0]);
  m_fields.setValue(QStringLiteral("txtProjname"), project[1]);
}

void DebtorStatementScreen::showContracts() {
  // The column order is relied on by pickContract(), which reads rentno from column 0 and prentno
  // from column 4; inserting a column before either one means changing those numbers too.
  ui::fillPickTable(m_contracts, contractList(m_context.db, m_fields.text(QStringLiteral("txtProjname"))),
       {QStringLiteral("rentno"), QStringLiteral("projname"), QStringLiteral("plan"), QStringLiteral("mdate"),
        QStringLiteral("prentno"), QStringLiteral("mindex")},
       {QStringLiteral("mdate")});
  m_projects->hide();
  m_contracts->show();
}

// Copies just the two numbers from the row. The contract itself is read by leaveContractNumber(),
// so focus is sent to txtRentno and the lookup follows when the clerk moves on from there.
void DebtorStatementScreen::pickContract(int row) {
  // currentRow() is -1 when the list has no current row, as when it is empty, so leaving such a
  // list changes no field.
  if (row < 0 || row >= m_contracts->rowCount())
    return;
  m_fields.setValue(QStringLiteral("txtRentno"), ui::pickTableCell(m_contracts, row, 0));
  m_fields.setValue(QStringLiteral("txtPrentno"), ui::pickTableCell(m_contracts, row, 4));
  m_fields.control(QStringLiteral("txtRentno"))->setFocus();
}

// The key is made from the office code, the project code and the typed number, so the same number
// under another project leads to another key. The project has to be taken first for the lookup to
// find the contract.
void DebtorStatementScreen::leaveContractNumber() {
  const QString rentno = m_fields.text(QStringLiteral("txtRentno"));
  const QString key =
      contracts::contractKey(m_context.session.gcode, m_fields.text(QStringLiteral("txtProjcode")), rentno);
  if (const std::optional<data::Record> contract = findContract(m_context.db, key)) {
    m_fields.fromRecord(*contract);
  } else {
    // No other contract's details or key may stay beside the number typed.
    for (const QString& control : ContractControls)
      m_fields.setValue(control, QVariant());
  }
  // Enabled after a miss as well. txtMindex has been blanked by then, so pressing the button
  // brings up the card run's own refusal instead of printing the contract found before.
  m_process->setEnabled(true);
  // Office code and number are joined without a separator: code "12 " and number "345" give
  // "12345".
  showBarcode(m_context.session.gcode.trimmed() + rentno);
}

// m_barcodeText is more than the label's text: printCard() hands it to the layout as the value
// barcode, so it has to match what the label shows.
void DebtorStatementScreen::showBarcode(const QString& text) {
  m_barcodeText = text;
  // Cleared first, so that neither an empty text nor a failed encoding leaves the previous
  // contract's bars on the screen.
  m_barcode->clear();
  if (text.isEmpty())
    return;
  try {
    m_barcode->setPixmap(QPixmap::fromImage(platform::code128Image(text, 2, 50)));
  } catch (const platform::BarcodeError&) {
    // A number Code 128 cannot carry shows no barcode.
    m_barcodeText.clear();
  }
  m_barcode->setToolTip(m_barcodeText);
}

void DebtorStatementScreen::hideLists() {
  m_projects->hide();
  m_contracts->hide();
}

// Going through screenReportJob() gives the receipt prints the same office header row as the
// cards.
ui::ReportJob DebtorStatementScreen::job(const QString& layout, data::ResultTable rows) const {
  return screenReportJob(m_context, layout, std::move(rows));
}

// The rows are stored before the printer is checked, so the designer can work with them even where
// no printer is installed.
void DebtorStatementScreen::hand(ui::ReportJob printJob) {
  m_lastRows = printJob.rows;
  m_lastSource = printJob.source;
  if (!m_context.printer) {
    m_context.prompter.stop(NoPrinter);
    return;
  }
  m_context.printer->print(printJob);
}

// The card runs up to txtmdate; the period fields play no part in it. When the run is refused
// nothing is returned, and the rows of the previous print stay available to the designer.
void DebtorStatementScreen::printCard() {
  const std::optional<ui::ReportJob> card =
      m_prints.printContractCard(cardLayouts::contract, m_fields.text(QStringLiteral("txtMindex")),
                                 m_fields.value(QStringLiteral("txtmdate")).toDate(),
                                 {{QStringLiteral("barcode"), m_barcodeText}});
  if (card) {
    m_lastRows = card->rows;
    m_lastSource = card->source;
  }
}

// The job's rows carry the columns alone here; the cards come from the source, which runs the
// project again at each reading. Both must be kept, or the designer would have fields without
// data. Passing this puts the progress on this window's status line.
void DebtorStatementScreen::printProjectCards(const QString& layout) {
  const std::optional<ui::ReportJob> cards = m_prints.printProjectCards(
      layout, m_fields.text(QStringLiteral("txtProjcode")), m_fields.value(QStringLiteral("txtmdate")).toDate(), this);
  if (cards) {
    m_lastRows = cards->rows;
    m_lastSource = cards->source;
  }
}

// Both dates are needed by the receipt prints, which end before any query when this returns false.
bool DebtorStatementScreen::periodEntered() {
  return ui::datesEntered({m_fields.control(QStringLiteral("txtDate_start")), m_fields.control(QStringLiteral("txtDate_stop"))},
                          m_context.prompter);
}

// Serves three buttons that differ in list kind and layout. Project, contract number and period
// are passed whatever the kind, and receiptList() decides by kind what to select. The number is
// the one in txtRentno as typed, so no successful contract lookup is required.
void DebtorStatementScreen::printReceipts(ReceiptList kind, const QString& layout) {
  if (!periodEntered())
    return;
  const QDate from = m_fields.value(QStringLiteral("txtDate_start")).toDate();
  const QDate to = m_fields.value(QStringLiteral("txtDate_stop")).toDate();
  try {
    ui::ReportJob list = job(layout, receiptList(m_context.db, kind, m_fields.text(QStringLiteral("txtProjcode")),
                                                 m_fields.text(QStringLiteral("txtRentno")), from, to));
    // The period goes along as layout values as well, because the rows alone would not tell the
    // layout which dates were asked for.
    list.values.insert(QStringLiteral("date_start"), from);
    list.values.insert(QStringLiteral("date_stop"), to);
    hand(std::move(list));
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  }
}

// Summarises by project and period; the contract number is not used, so a contract selected on the
// form does not narrow the result.
void DebtorStatementScreen::printMonthlySummary() {
  if (!periodEntered())
    return;
  const QDate from = m_fields.value(QStringLiteral("txtDate_start")).toDate();
  const QDate to = m_fields.value(QStringLiteral("txtDate_stop")).toDate();
  try {
    ui::ReportJob summary = job(QStringLiteral("rep_sum_rec"),
                                monthlyReceiptSummary(m_context.db, m_fields.text(QStringLiteral("txtProjcode")), from, to));
    summary.values.insert(QStringLiteral("date_start"), from);
    summary.values.insert(QStringLiteral("date_stop"), to);
    hand(std::move(summary));
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  }
}

// The session is checked here too, since hiding a button does not remove its connection.
void DebtorStatementScreen::openDesigner(const QString& layout) {
  if (!m_context.session.isAdministrator())
    return;
  try {
    const QString path = platform::reportLayoutFile(m_context.root, QStringLiteral("report_loan"), layout);
    // The data is that of the latest print, whichever layout it was for, and there is none before
    // the first print. To see a layout with its own fields, print it first.
    auto* designer =
        new ui::ReportDesigner(path, platform::ReportData{m_lastRows, {}, {}, m_lastSource}, m_context.prompter, this);
    // open() returns at once, so the designer has to delete itself on closing; otherwise each one
    // opened would stay alive as a child of this screen.
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->open();
  } catch (const platform::ReportError& e) {
    m_context.prompter.stop(e.message());
  }
}

} // namespace ledger
