/*
 * Lets a clerk choose a project and a contract, then prints receipts or passes the choice to card
 * services supplied by the caller. The boxes in m_fields are the shared state: the project's name
 * narrows the contract list, its code goes into the contract key, and a contract found fills
 * txtMindex, which the status card needs. Focus changes drive the look-ups, so the event filter
 * matters as much as the buttons. The print, card and design buttons run through guarded(), which
 * shows data and file errors to the clerk.
 */
#include "documents/screens/document_print_screen.h"
#include "ui/fields/focus_hooks.h"

#include "common/screen_title.h"
#include "contracts/keys.h"
#include "documents/document_prints.h"
#include "ledger/statement_queries.h"
#include "platform/file_error.h"
#include "ui/controls/controls.h"
#include "ui/fields/contract_panel.h"
#include "ui/fields/field_builders.h"
#include "ui/fields/form_area.h"
#include "ui/fields/project_picker.h"
#include "ui/grid/grid_size.h"
#include "ui/grid/side_list.h"
#include "ui/report/print_layouts.h"
#include "ui/report/report_designer.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTableWidget>
#include <QVBoxLayout>

namespace documents {

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

const QString NotInstalled = QStringLiteral("ยังไม่ได้ติดตั้งการประมวลผลการ์ดลูกหนี้นี้");
const QString NoContract = QStringLiteral("ยังไม่ได้เลือกสัญญา กรุณาป้อนสัญญาเลขที่ที่มีในระบบก่อนพิมพ์");
const QString NoProject = QStringLiteral("ยังไม่ได้เลือกโครงการ กรุณาเลือกโครงการก่อนพิมพ์");
const QString NoDate = QStringLiteral("วันที่ไม่ได้ป้อน กรุณาป้อนวันที่");

// Declares the boxes in display order. Bound boxes name a loan_rec field and are filled from the
// contract found; unbound ones hold the office, the dates and what the clerk types.
QList<ui::FieldSpec> fieldSpecs() {
  using ui::beside;
  using ui::FieldKind;
  using ui::inGroup;
  using ui::unbound;
  // Bound and read-only: the value comes from the contract or the project list, not from typing.
  const auto shown = [](const char* control, const char* label, const char* field, int width,
                        FieldKind kind = FieldKind::Text) {
    ui::FieldSpec s = ui::bound(control, label, field, kind, true);
    s.width = width;
    return s;
  };
  // Bound but open to typing, so a later reader of the box may get the clerk's value instead of
  // the stored one. runStatusCard() relies on this for the principal.
  const auto typed = [](const char* control, const char* label, const char* field, FieldKind kind, int width = 0) {
    ui::FieldSpec s = ui::bound(control, label, field, kind);
    s.width = width;
    return s;
  };
  // 13 digits and 4 hyphens make the width of 17.
  ui::FieldSpec farmer = shown("txtFarmer", "เลขบัตรประชาชน", "farmer", 17, FieldKind::Masked);
  farmer.mask = QStringLiteral("9-9999-99999-99-9");
  return inGroup(QStringLiteral("สำนักงาน"), {
             unbound("txtPv_code", "รหัสจังหวัด", FieldKind::Text, true, 4),
             beside(unbound("txtPv_name", "", FieldKind::Text, true, 50)),
             unbound("txtmdate", "ณ วันที่", FieldKind::Date),
             unbound("txtDate_start", "วันที่", FieldKind::Date),
             beside(unbound("txtDate_stop", "ถึงวันที่", FieldKind::Date)),
         }) +
         inGroup(QStringLiteral("สัญญา"), {
             ui::filledOnEntering(unbound("cboprojcode", "โครงการ", FieldKind::Combo, false, 5)),
             beside(shown("txtProjcode", "", "projcode", 5)),
             beside(shown("txtProjname", "", "projname", 50)),
             typed("txtRentno", "สัญญาเลขที่", "", FieldKind::Text, 12),
             beside(unbound("txtPrentno", "", FieldKind::Text, true, 16)),
             beside(shown("txtMindex", "", "mindex", 20)),
             unbound("Text1", "คำขอกู้", FieldKind::Text, false, 12),
             beside(unbound("Text2", "สัญญาเงินกู้", FieldKind::Text, false, 12)),
             beside(unbound("Text3", "คำขอผ่อนผัน", FieldKind::Text, false, 12)),
         }) +
         inGroup(QStringLiteral("ลูกหนี้"), {
             farmer,
             shown("txtSex", "คำนำหน้า", "sex", 6),
             beside(shown("txtFirstname", "ชื่อ", "firstname", 12)),
             beside(shown("txtLastname", "นามสกุล", "lastname", 18)),
             shown("txtAddress", "ที่อยู่", "address", 65),
             shown("txtNo", "เลขที่", "no", 10),
             beside(shown("txtMoo", "หมู่", "moo", 2)),
             beside(shown("txtTbone", "ตำบล", "tbone", 20)),
             shown("txtAphur", "อำเภอ", "aphur", 20),
             beside(shown("txtJwat", "จังหวัด", "jwat", 20)),
             unbound("barcode", "บาร์โค้ด", FieldKind::Text, true, 16),
         }) +
         inGroup(QStringLiteral("เงินกู้"), {
             typed("txtPrinciple", "จำนวนเงินให้กู้", "principle", FieldKind::Amount),
             typed("txtRate", "อัตราดอกเบี้ย", "rate", FieldKind::Amount),
             beside(typed("txtRate_c", "อัตราค่าปรับ", "rate_c", FieldKind::Amount)),
             typed("edtRemarks", "หมายเหตุ", "remarks", FieldKind::Memo, 50),
         });
}

// The boxes a contract found fills; a look-up that finds none empties them.
const QStringList ContractBoxes{n("txtMindex"), n("txtFarmer"),  n("txtSex"),   n("txtFirstname"), n("txtLastname"),
                                n("txtAddress"), n("txtNo"),      n("txtMoo"),   n("txtTbone"),     n("txtAphur"),
                                n("txtJwat"),   n("edtRemarks"), n("txtPrinciple"), n("txtRate"),   n("txtRate_c")};

// A table widget returns null for a cell that was never given an item; such a cell reads as empty
// text.
QString cell(const QTableWidget* list, int row, int column) {
  const QTableWidgetItem* item = list->item(row, column);
  return item ? item->text() : QString();
}

} // namespace

// Goes to the first of the month, on to the first of the next, then back a day, so month lengths
// and leap years need no table. In a leap year 10 February becomes 1 February, 1 March and then 29
// February. The date must be valid; both callers test that first.
QDate monthEnd(const QDate& date) {
  return QDate(date.year(), date.month(), 1).addMonths(1).addDays(-1);
}

// The order matters: the fields are built before any control is looked up by name, and the lists
// and buttons exist before signals and filters are attached to them. The context is kept for later
// use by the handlers, so it must outlive the screen.
DocumentPrintScreen::DocumentPrintScreen(ui::ScreenContext& context, CardServices services, QWidget* parent)
    : QWidget(parent), m_context(context), m_services(std::move(services)) {
  setObjectName(n("rep_loan_doc"));
  setWindowTitle(QStringLiteral("พิมพคำขอกู้  สัญญาเงินกู้  คำขอผ่อนผัน"));
  auto* outer = new QVBoxLayout(this);
  auto* area = new ui::FormArea(this);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  area->setWidget(content);
  outer->addWidget(area, 1);
  const QList<ui::FieldSpec> specs = fieldSpecs();
  // The loan_rec schema describes the bound fields. The same list of specs is used again for the
  // layout below, so both see the same boxes.
  m_fields.build(specs, &data::tableSchema(n("loan_rec")));
  // The cast gives null for anything but a combo box, and the next line uses the result at once.
  // The spec of cboprojcode must therefore stay a Combo.
  m_project = qobject_cast<QComboBox*>(m_fields.control(n("cboprojcode")));
  m_project->setEditable(true);
  column->addWidget(m_fields.layOut(specs));
  // The room the form does not need stays below it: a list opening in the
  // band takes that room without moving a box.
  column->addStretch(1);
  m_fields.setReadOnly(false);

  // Both pick lists go into the band of the form area. They take turns there: showing the
  // contracts hides the projects, and entering the project box hides the contracts.
  m_projects = ui::makeProjectPickList(this);
  m_contracts = ui::makeContractPickList(this);
  ui::fitGrid(m_contracts, 6);
  area->pickLists()->addWidget(m_projects);
  area->pickLists()->addWidget(m_contracts);

  // The first row takes the print and exit buttons, the second the layout design buttons; make()
  // picks between them by index.
  QHBoxLayout* rows[] = {new QHBoxLayout, new QHBoxLayout};
  outer->addLayout(rows[0]);
  outer->addLayout(rows[1]);
  const bool administrator = context.session.isAdministrator();
  const auto make = [&](const char* name, const char* caption, int row) {
    auto* b = new ui::mycommandbuttom(n(name), QString::fromUtf8(caption), this);
    rows[row]->addWidget(b);
    return b;
  };
  // The button is created for each user but shown to administrators only. The layout name is
  // captured by value because the click comes long after this call has returned.
  const auto designer = [&](const char* name, const QString& layout, int row) {
    QPushButton* b = make(name, "แก้", row);
    b->setVisible(administrator);
    connect(b, &QPushButton::clicked, this,
            [this, layout] { guarded([&] { ui::designLayout(m_context, layout, data::ResultTable(), this); }); });
  };
  // The names are compared through QByteArrayView because == on two plain char pointers would
  // compare addresses, not text.
  for (const char* name : {"Command8", "Command14", "Command15"})
    connect(make(name, name == QByteArrayView("Command8")    ? "พิมพ์คำขอกู้"
                       : name == QByteArrayView("Command14") ? "พิมพ์สัญญาเงินกู้"
                                                             : "พิมพ์คำขอผ่อนผัน",
                 0),
            &QPushButton::clicked, this, [this] { guarded([this] { printReceipts(); }); });
  m_status = make("cmdProcess", "พิมพ์ลูกหนี้รายตัว", 0);
  m_project1 = make("cmdProcess1", "พิมพ์ลูกหนี้รายตัว ตามโครงการ", 0);
  m_project2 = make("cmdprocess2", "พิมพ์ลูกหนี้รายตัว ตามโครงการ", 0);
  QPushButton* exit = make("Command2", "ออก", 0);
  // Numbers the buttons by position: loan_req1 gets cmdDesign1 and rep_detail25 gets cmdDesign15.
  // Inserting a layout in the middle renames the buttons after it.
  int d = 1;
  for (const char* layout : {"loan_req1", "loan_req2", "loan_req3", "loan_rec1", "loan_rec2", "loan_rec3", "loan_cns1",
                             "loan_cns2", "loan_cns3", "loan_cns4", "loan_cns5", "loan_cns6", "rep_detail23",
                             "rep_detail24", "rep_detail25"})
    designer(QStringLiteral("cmdDesign%1").arg(d++).toLatin1().constData(), n(layout), 1);
  rows[0]->addStretch(1);
  rows[1]->addStretch(1);
  // The card buttons start disabled. The status card opens once a contract look-up has run, the
  // two project cards once the project box has been left.
  m_status->setEnabled(false);
  m_project1->setEnabled(false);
  m_project2->setEnabled(false);

  connect(m_status, &QPushButton::clicked, this, [this] { guarded([this] { runStatusCard(); }); });
  // The service is read from m_services at the time of the click; runProjectCard() reports one
  // that is not set.
  connect(m_project1, &QPushButton::clicked, this,
          [this] { guarded([this] { runProjectCard(m_services.projectCard); }); });
  connect(m_project2, &QPushButton::clicked, this,
          [this] { guarded([this] { runProjectCard(m_services.projectCard2); }); });
  connect(exit, &QPushButton::clicked, this, &QWidget::close);
  connect(m_contracts, &QTableWidget::cellClicked, this, [this](int row) { pickContract(row); });
  auto* hooks = new ui::FocusHooks(this);
  // Connects the project box with its list. A project taken goes to takeProject(), which fills the
  // code and name boxes that the contract list and the key are built from.
  ui::attachProjectList(m_project, m_projects, *hooks,
                        {.entered = [this] { m_contracts->hide(); },
                         .read = [this] { return ledger::projectList(m_context.db); },
                         .taken = [this](const QStringList& project) { takeProject(project); },
                         .left =
                             [this] {
                               m_project1->setEnabled(true);
                               m_project2->setEnabled(true);
                             }});
  // The cast gives the list one element type; without it the QTableWidget and QWidget pointers
  // would not deduce to a common one. A box missing from this list gets no focus handling in
  // eventFilter().
  for (QWidget* watched : {static_cast<QWidget*>(m_contracts), m_fields.control(n("txtRentno")),
                           m_fields.control(n("Text1")), m_fields.control(n("Text2")), m_fields.control(n("Text3")),
                           m_fields.control(n("txtDate_start"))})
    watched->installEventFilter(this);

  m_fields.setValue(n("txtPv_code"), context.session.gcode.trimmed());
  m_fields.setValue(n("txtPv_name"), context.session.tcompany);
  // Read once, so the three date boxes agree even if midnight passes while the screen opens.
  const QDate today = QDate::currentDate();
  for (const char* date : {"txtmdate", "txtDate_start", "txtDate_stop"})
    m_fields.setValue(n(date), today);
}

// Reacts to focus changes and then hands the event to the base class, so the widget still gets its
// normal focus handling. Events that isClerkFocusChange() turns down do nothing here.
bool DocumentPrintScreen::eventFilter(QObject* watched, QEvent* event) {
  const bool in = event->type() == QEvent::FocusIn, out = event->type() == QEvent::FocusOut;
  if (!ui::isClerkFocusChange(event))
    return QWidget::eventFilter(watched, event);
  // The four number boxes behave alike: entering one shows the contract list, leaving one starts
  // the look-up. The look-up reads txtRentno whichever of them was left.
  const bool numberBox = watched == m_fields.control(n("txtRentno")) || watched == m_fields.control(n("Text1")) ||
                         watched == m_fields.control(n("Text2")) || watched == m_fields.control(n("Text3"));
  if (numberBox)
    guarded([this, in] { in ? showContracts() : lookUpContract(); });
  else if (watched == m_contracts && out)
    pickContract(m_contracts->currentRow());
  else if (watched == m_fields.control(n("txtDate_start")) && in)
    hideLists();
  return QWidget::eventFilter(watched, event);
}

// Expects at least two entries, the project's code and then its name.
void DocumentPrintScreen::takeProject(const QStringList& project) {
  m_fields.setValue(n("txtProjcode"), project[0]);
  m_fields.setValue(n("txtProjname"), project[1]);
}

// The list is read again on each entry, so it follows the project now in the box. The name narrows
// it, while lookUpContract() uses the code.
void DocumentPrintScreen::showContracts() {
  ui::fillSideList(m_contracts, ledger::contractList(m_context.db, m_fields.text(n("txtProjname"))));
  m_projects->hide();
  m_contracts->show();
}

// Reached by a click and also when the list loses focus. In the second case the current row is -1
// if none was chosen, and the test below then leaves the boxes alone.
void DocumentPrintScreen::pickContract(int row) {
  if (row < 0 || row >= m_contracts->rowCount())
    return;
  // Column 0 holds the contract number that the look-up reads; column 4 only fills the display box
  // beside it.
  m_fields.setValue(n("txtRentno"), cell(m_contracts, row, 0));
  m_fields.setValue(n("txtPrentno"), cell(m_contracts, row, 4));
  // Picking fills in the number but does not fetch the contract. That happens when the number box
  // is left again.
  m_fields.control(n("txtRentno"))->setFocus();
}

void DocumentPrintScreen::lookUpContract() {
  // The key is made from the office code of the session, the project code and the typed number, so
  // the same number under another project is another contract.
  const QString key = contracts::contractKey(m_context.session.gcode, m_fields.text(n("txtProjcode")),
                                             m_fields.text(n("txtRentno")));
  if (const std::optional<data::Record> contract = ledger::findContract(m_context.db, key)) {
    // Fills the bound boxes from the record. The number is then set from the record too, replacing
    // what was typed.
    m_fields.fromRecord(*contract);
    m_fields.setValue(n("txtRentno"), contract->text(n("rentno")));
    m_fields.setValue(n("txtFarmer"), contract->text(n("farmer")));
  } else {
    // No other contract's key or borrower may stay beside the number typed.
    for (const QString& box : ContractBoxes)
      m_fields.setValue(box, QVariant());
  }
  // Enabled whether or not a contract was found. After a miss txtMindex is empty, and
  // runStatusCard() answers with the message that no contract is chosen.
  m_status->setEnabled(true);
}

void DocumentPrintScreen::hideLists() {
  m_projects->hide();
  m_contracts->hide();
}

// Prints the receipts of the chosen project between the two dates. An empty or unreadable date is
// invalid and ends here with a message, before the database is asked.
void DocumentPrintScreen::printReceipts() {
  const QDate from = m_fields.value(n("txtDate_start")).toDate();
  const QDate to = m_fields.value(n("txtDate_stop")).toDate();
  if (!from.isValid() || !to.isValid()) {
    m_context.prompter.stop(NoDate);
    return;
  }
  ui::printLayouts(m_context, {n("rep_recieve")},
                   projectReceipts(m_context.db, m_fields.text(n("txtProjcode")), from, to));
}

// Tests the contract, the date and the service in that order and stops at the first that is
// missing, so the clerk sees one message at a time.
void DocumentPrintScreen::runStatusCard() {
  const QString key = m_fields.text(n("txtMindex"));
  const QDate asOf = m_fields.value(n("txtmdate")).toDate();
  if (key.isEmpty()) {
    m_context.prompter.stop(NoContract);
    return;
  }
  if (!asOf.isValid()) {
    m_context.prompter.stop(NoDate);
    return;
  }
  if (!m_services.statusCard) {
    m_context.prompter.stop(NotInstalled);
    return;
  }
  // Passes the contract key, the chosen day, the end of its month and the principal. The principal
  // comes from the box, so an amount the clerk has changed there is the one the card receives.
  m_services.statusCard(m_context,
                        {key, asOf, monthEnd(asOf), m_fields.value(n("txtPrinciple")).value<common::Decimal>()});
}

// Serves both project buttons, which differ only in the service passed in. The tests run as in
// runStatusCard(), with the project code in place of the contract key.
void DocumentPrintScreen::runProjectCard(const CardService& service) {
  const QString code = m_fields.text(n("txtProjcode"));
  const QDate asOf = m_fields.value(n("txtmdate")).toDate();
  if (code.isEmpty()) {
    m_context.prompter.stop(NoProject);
    return;
  }
  if (!asOf.isValid()) {
    m_context.prompter.stop(NoDate);
    return;
  }
  if (!service) {
    m_context.prompter.stop(NotInstalled);
    return;
  }
  // The last value stays at its default because a whole project has no single principal.
  service(m_context, {code, asOf, monthEnd(asOf), {}});
}

// Turns data and file errors into a message and lets the screen go on. Other exceptions pass
// through, and Qt does not support exceptions that leave a slot or event handler, so a new action
// that can throw another type needs its own catch here.
void DocumentPrintScreen::guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const data::DataError& e) {
    m_context.prompter.stop(e.message());
  } catch (const platform::FileError& e) {
    m_context.prompter.stop(e.message());
  }
}

} // namespace documents
