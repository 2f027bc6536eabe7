/*
 * Lists the contracts of loan_rec without editing and adds a panel where the user narrows them by
 * up to seven codes. Picking from a list fills a code box, and those boxes, not the lists, are
 * what the actions read. A status action turns the codes into one condition, shows its count and
 * totals in the panel and then filters the grid with it; an export builds the condition anew from
 * the boxes and writes the rows to a workbook. The actions find the panel by its object name, so
 * it must already be inside the screen when they run.
 */
#include "common/messages.h"
#include "data/result.h"
#include "data/table.h"
#include "inspection/contract_list.h"
#include "inspection/screens/browser_parts.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "platform/xls/xls_writer.h"
#include "ui/browser/browser_conditions.h"
#include "ui/browser/browser_screen.h"
#include "ui/fields/field_set.h"
#include "ui/fields/focus_hooks.h"
#include "ui/outside_tables.h"
#include "ui/status_line.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace inspection {

using namespace ui::browser;

namespace {

const QString PanelName = QStringLiteral("pnlContractList");

// One choice of the selection: its list, its code and name boxes, the code
// table it offers (none: the distinct plans of loan_rec).
struct Choice {
  const char* caption;
  const char* list;
  const char* codeBox;
  const char* nameBox; // null: no name box
  const char* table;
  const char* codeField;
  const char* nameField;
};

// The order of the rows is part of the contract with selectionFields(): codes() pairs the two
// lists by index. Adding, removing or moving a row here needs the same change there, or a code
// would be applied to the wrong field.
const QList<Choice>& choices() {
  static const QList<Choice> list{
      {"โครงการหลัก", "cboProj", "txtCode", "txtPt_name", "pjtypes", "pt_code", "pt_name"},
      {"โครงการรอง", "cboProj1", "txtCode1", "txtPt_name1", "pjname", "pj_code", "pj_name1"},
      {"ประเภทเงินกู้", "cboLoan", "txtType", "txtPl_name", "pjloans", "pl_code", "pl_name"},
      {"แผนสินเชื่อปี", "cboPlan", "txtPlan", nullptr, nullptr, nullptr, nullptr},
      {"วัตถุประสงค์การกู้ยืม", "cboObj", "txtObj_code", "txtObj_name", "loan_obj", "obj_code", "obj_name"},
      {"ประเภทกู้ยืม", "cboBorw", "txtTypeplan", "txtPo_name", "pjobjs", "po_code", "po_name"},
      {"ประเภทผู้กู้", "cboCus", "txtCus_code", "txtCus_name", "typecus", "cus_code", "cus_name"},
  };
  return list;
}

QString latin(const char* s) { return QString::fromUtf8(s); }

QList<ui::Choice> entries(data::Database& db, const Choice& c) {
  QList<ui::Choice> list;
  // Only the plan row has no table. Its codeField and nameField are null too, so it must return
  // before the code below that uses them.
  if (!c.table) {
    // Each plan once, asked of the table rather than read from every contract.
    QStringList plans;
    const data::ResultTable used =
        data::query(db, QStringLiteral("SELECT DISTINCT %1 FROM loan_rec").arg(data::quoted(QStringLiteral("plan"))));
    for (const QVariantList& row : used.rows)
      if (const QString plan = row[0].toString(); !plan.isEmpty())
        plans << plan;
    // The plans are sorted as text, so "10" would come before "9"; years of equal length sort as
    // expected.
    plans.sort();
    for (const QString& p : plans)
      list << ui::Choice{p, {}};
    return list;
  }
  for (const data::Record& r : data::Table(db, latin(c.table)).select())
    list << ui::Choice{r.text(latin(c.codeField)), r.text(latin(c.nameField))};
  return list;
}

// The choices, the result boxes and the standing notice of the contract list.
class ContractListPanel : public QWidget {
public:
  // The controls come into being in build(), so the layout, the focus policy and the signal
  // connections must all come after it. The lambdas hold the database by reference, so it has to
  // outlive the panel.
  ContractListPanel(BrowserScreen& screen) : m_screen(screen) {
    setObjectName(PanelName);
    data::Database& db = screen.context().db;
    QList<ui::FieldSpec> specs;
    // The figures first, so that they stay in sight above the choices.
    const QString results = QStringLiteral("ผลการเลือก");
    specs << ui::FieldSpec{QStringLiteral("Text1"), QStringLiteral("จำนวนสัญญา"), {}, ui::FieldKind::Text, {}, 10, true, {}, results}
          << ui::FieldSpec{QStringLiteral("Text2"), QStringLiteral("จำนวนเงินคงเหลือ"), {}, ui::FieldKind::Text, {}, 16, true, {}, results}
          << ui::FieldSpec{QStringLiteral("Text3"), QStringLiteral("จำนวนวงเงินกู้"), {}, ui::FieldKind::Text, {}, 16, true, {}, results};
    for (const Choice& c : choices()) {
      const QString group = QStringLiteral("ตัวกรอง");
      // The list is filled through a function holding its own copy of c, because the loop variable
      // is gone by the time later calls are made.
      specs << ui::FieldSpec{latin(c.list), latin(c.caption), {}, ui::FieldKind::Combo, {}, 0, false,
                             [&db, c] { return entries(db, c); }, group};
      specs << ui::beside({latin(c.codeBox), {}, {}, ui::FieldKind::Text, {}, 5, true, {}, group});
      if (c.nameBox)
        specs << ui::beside({latin(c.nameBox), {}, {}, ui::FieldKind::Text, {}, 30, true, {}, group});
    }
    m_fields.build(specs, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* notice = new QLabel(QStringLiteral("ประมวลผล สิ้นปีบัญชี ให้เสร็จก่อนทำรายการ"), this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setStyleSheet(QStringLiteral("color: blue"));
    layout->addWidget(notice);
    ui::FieldLayout options;
    options.columns = 2;
    layout->addWidget(m_fields.layOut(specs, options));
    auto* hooks = new ui::FocusHooks(this);
    for (const Choice& c : choices()) {
      // The cast is not checked, so each entry's list name must belong to a field declared above
      // as a Combo.
      auto* list = qobject_cast<QComboBox*>(m_fields.control(latin(c.list)));
      // The plans are read again whenever the list takes the focus, so a
      // plan added since the screen opened is offered.
      if (!c.table)
        hooks->onEnter(list, [list, &db, c] {
          // The choice is remembered before clear() wipes it and is looked up again by its data
          // afterwards.
          const QString chosen = list->currentData().toString();
          list->clear();
          // A blank first entry is put back so that index 0 still means no choice; the handler
          // below and clear() both rely on that.
          list->addItem(QString(), QString());
          for (const ui::Choice& e : entries(db, c))
            list->addItem(e.first, e.first);
          // findData gives -1 when the plan no longer exists, and max turns that into the blank
          // entry. Setting the index in code does not emit activated, so the refill does not write
          // to the code box.
          list->setCurrentIndex(std::max(0, list->findData(chosen)));
        });
      // The code and name boxes take no focus by tab or click, so their text comes from the lists
      // and not from typing.
      for (const char* box : {c.codeBox, c.nameBox})
        if (box)
          m_fields.control(latin(box))->setFocusPolicy(Qt::NoFocus);
      // activated fires on a user's choice only, not on setCurrentIndex, so refilling or resetting
      // a list does not come through here.
      connect(list, &QComboBox::activated, this, [this, c, list](int index) {
        // The blank entry carries no code to copy; the boxes are emptied by clear().
        if (index <= 0)
          return;
        m_fields.setValue(latin(c.codeBox), list->itemData(index).toString());
        if (c.nameBox) {
          const QString text = list->itemText(index);
          // The item text starts with the code, so cutting off the code's length leaves the name.
          // With data "01" and text "01  ABC", mid(2) gives "  ABC" and trimming gives "ABC".
          m_fields.setValue(latin(c.nameBox), text.mid(list->itemData(index).toString().size()).trimmed());
        }
      });
    }
  }

  // Reads the code boxes rather than the lists. A box left empty still gets an entry, with empty
  // text, so the map has a key for each choice.
  [[nodiscard]] QMap<QString, QString> codes() const {
    QMap<QString, QString> codes;
    // Pairing is by position, so selectionFields() must have at least as many entries as
    // choices().
    for (int i = 0; i < choices().size(); ++i)
      codes.insert(selectionFields()[i], m_fields.text(latin(choices()[i].codeBox)));
    return codes;
  }

  void showTotals(const ContractTotals& t) {
    m_fields.setValue(QStringLiteral("Text1"), QString::number(t.count));
    // The amounts are shown with two decimals.
    m_fields.setValue(QStringLiteral("Text2"), t.remaining.formatted(2, common::Round::Exact));
    m_fields.setValue(QStringLiteral("Text3"), t.principal.formatted(2, common::Round::Exact));
  }

  void clear() {
    for (const Choice& c : choices()) {
      // Moving a list to its blank entry does not emit activated, so the boxes would keep their
      // old codes if they were not emptied separately below.
      qobject_cast<QComboBox*>(m_fields.control(latin(c.list)))->setCurrentIndex(0);
      for (const char* box : {c.codeBox, c.nameBox})
        if (box)
          m_fields.setValue(latin(box), QString());
    }
    // Default totals replace the figures of the last selection, which no longer match the emptied
    // choices.
    showTotals({});
  }

private:
  BrowserScreen& m_screen;
  ui::FieldSet m_fields;
};

// The result of findChild is dereferenced unchecked, so this may be called only once the panel has
// been created and placed under the screen. It depends on the object name set in the panel's
// constructor.
ContractListPanel& panel(BrowserScreen& s) { return *s.findChild<ContractListPanel*>(PanelName); }

// A status button: the selection's count and totals, then the grid under the selection.
void select(BrowserScreen& s, ContractStatus status, bool leaveOutCourtCodes) {
  const ContractCondition c = selectionCondition(panel(s).codes(), status);
  try {
    // The totals are worked out before the grid is touched, so on a data error the order and
    // filter stay as they were.
    panel(s).showTotals(contractTotals(selectedContracts(s.context().db, c), leaveOutCourtCodes));
  } catch (const data::DataError& e) {
    s.context().prompter.stop(e.message());
    return;
  }
  s.setOrder(QStringLiteral("projcode"));
  // The condition is captured by value. Later changes in the panel do not alter the grid until a
  // status button is pressed again.
  s.setFilter([c](const BrowserScreen&) { return Condition{c.where, c.params}; });
}

// An export: the selection written to `name`.xls in the installation's root.
void exportTo(BrowserScreen& s, ContractStatus status, const QString& name) {
  ui::ScreenContext& context = s.context();
  const QString path = QDir(context.root).filePath(name + QStringLiteral(".xls"));
  // The question is asked only when the file already exists; refusing ends the export before
  // anything is read or written.
  if (QFileInfo::exists(path) &&
      !context.prompter.confirmRemoval(QStringLiteral("มีแฟ้ม %1 อยู่แล้ว ต้องการเขียนทับหรือไม่").arg(QFileInfo(path).fileName()),
                                QStringLiteral("บันทึกแฟ้ม"), common::Icon::Exclamation))
    return;
  try {
    // Rows and sheet are complete before writeExcel5 is called, so an error while reading leaves
    // an existing file as it was.
    const QList<data::Record> rows = selectedContracts(context.db, selectionCondition(panel(s).codes(), status));
    data::ResultTable sheet;
    // Only the export of open contracts uses the ledger; the other two are built from the contract
    // rows alone.
    if (status == ContractStatus::Open) {
      // A missing ledger reads as empty; the rows keep its declaration alive.
      platform::tablefile::Contents ledger;
      // QDir::filePath returns an absolute argument unchanged, so ramdrv may be a folder under the
      // root or a full path.
      if (const auto file = platform::tablefile::findIn(QDir(context.root).filePath(context.session.ramdrv),
                                                        QStringLiteral("wexas_y.dbf")))
        ledger = platform::tablefile::read(*file);
      sheet = openContractSheet(rows, ledger.records);
    } else {
      sheet = contractSheet(rows);
    }
    platform::xls::writeExcel5(path, sheet);
    // This comes after the write, so a failed export is not announced; the exception skips both
    // this and the closing message.
    ui::tellWritten(&s, {path});
    context.prompter.inform(QStringLiteral("บันทึกแฟ้ม %1 แล้ว").arg(QFileInfo(path).fileName()), QStringLiteral("บันทึกแฟ้ม"));
  } catch (const platform::FileError& e) {
    context.prompter.stop(e.message());
  } catch (const data::DataError& e) {
    context.prompter.stop(e.message());
  }
}

QList<BrowserColumn> listColumns() {
  QList<BrowserColumn> shown = columns({
      {"rid", "รหัสบันทึก"}, {"mdate", "วันที่บันทึก"}, {"mindex", "Mindex"}, {"projcode", "รหัส"},
      {"projname", "ชื่อโครงการ"}, {"sex", "คำนำหน้า"}, {"firstname", "ชื่อ"}, {"lastname", "นามสกุล"},
      {"name", "Name"}, {"address", "ที่อยู่"}, {"no", "เลขที่"}, {"moo", "หมู่"}, {"tbone", "ตำบล"},
      {"aphur", "อำเภอ"}, {"jwat", "จังหวัด"}, {"rentno", "เลขที่สัญญา"}, {"prentno", "Prentno"},
      {"rentdate", "วันที่สัญญา"}, {"lmoo", "หมู่(ที่ดิน)"}, {"ltbone", "ตำบล(ที่ดิน)"}, {"lamphur", "อำเภอ(ที่ดิน)"},
      {"ltype", "ประเภท(ที่ดิน)"}, {"titleno", "Titleno"}, {"group", "Group"}, {"plang", "แปลง"}, {"rai", "ไร่"},
      {"ngan", "งาน"}, {"wa", "วา"}, {"loandate", "วันที่กู้"}, {"principle", "วงเงินกู้"},
      {"rate", "อัตราดอกเบี้ย"}, {"code", "รหัสงาน"}, {"type", "ประเภท"}, {"plan", "ใช้เงินปี"},
      {"farmer", "บัตรประชาชน"}, {"rate_c", "อัตราค่าปรับ"}, {"trnf_date", "Trnf_date"}, {"typeplan", "Typeplan"},
      {"remarks", "หมายเหตุ"}, {"pv_code", "ชื่อย่อจังหวัด"}, {"finish_flag", "Finish_flag"}, {"rpay", "Rpay"},
      {"bcapital", "ตั้งหนี้เงินต้น"}, {"bcapital1", "ศาล(ต้น+ดอก)"}, {"binterest", "ตั้งหนี้ดอกเบี้ย"},
      {"bcharge", "ตั้งหนี้ค่าปรับ"}, {"stu", "สถานะตั้งหนี้"}, {"obj_code", "Obj_code"}, {"cus_code", "Cus_code"},
  });
  // The first 16 columns, rid to rentno, react to clicks. The loop works by position and indexes
  // without a check, so the list must keep at least 16 entries, and a column inserted before
  // rentno would push it out of the clickable part.
  for (int i = 0; i < 16; ++i)
    shown[i].click = true;
  return shown;
}

} // namespace

BrowserSpec contractListBrowser() {
  BrowserSpec s;
  s.name = QStringLiteral("ft_loan_rec_sh");
  s.caption = QStringLiteral("ตรวจสอบรายละเอียด(สัญญา)/รายงานหนี้ตามสัญญา");
  s.table = QStringLiteral("loan_rec");
  s.editable = false;
  s.markColumn = false;
  s.columns = listColumns();
  // The first 12 columns, rid to moo, are coloured green or red by finish_flag when the row
  // matches the contract box.
  s.highlight = contractHighlight(s.columns, 12);
  s.boxes = {contractBox(), projectBox()};
  s.finds = {contractFind(), projectFind()};
  s.click = contractClick(QStringLiteral("finish_flag"));
  // This browser has no txtYear box, so the fill for it, last in contractClick's list, is removed
  // together with the year function.
  s.click.fills.removeLast();
  s.click.year = nullptr;
  s.finishLabel = QStringLiteral("ชำระหนี้ครบแล้ว");
  // The panel is created without a parent here; the screen has to take it in for panel() to find
  // it.
  s.panel = [](BrowserScreen& screen) -> QWidget* { return new ContractListPanel(screen); };
  s.buttons = contractOrders(QStringLiteral("จัดเรียงข้อมูลตามบันทึก"),
                             QStringLiteral("จัดเรียงตามสัญญา (mindex)"), QStringLiteral("mindex"));
  // The status and flag are captured by value, since the helper's parameters are gone when the
  // button is pressed.
  const auto status = [](const char* control, const char* caption, ContractStatus st, bool leaveOut) {
    return BrowserAction{latin(control), latin(caption), [st, leaveOut](BrowserScreen& screen) { select(screen, st, leaveOut); }};
  };
  // The name is copied into the action as well, so each export button keeps its own target file.
  const auto exporter = [](const char* control, ContractStatus st, const QString& name) {
    return BrowserAction{latin(control), QStringLiteral("SAVE > XLS"), [st, name](BrowserScreen& screen) { exportTo(screen, st, name); }};
  };
  s.actions = {
      status("Command8", "ดูทั้งหมด", ContractStatus::Any, false),
      status("Command9", "ดูจ่ายเงินคงเหลือ", ContractStatus::Open, false),
      status("Command10", "ดูจ่ายเงินครบ", ContractStatus::Paid, false),
      status("Command13", "#07,08", ContractStatus::Any, true),
      status("Command14", "#07,08", ContractStatus::Open, true),
      status("Command15", "#07,08", ContractStatus::Paid, true),
      {QStringLiteral("Command5"), QStringLiteral("CLEAR ตัวกรองทั้งหมด"),
       [](BrowserScreen& screen) {
         // Emptying the panel does not touch the grid, so the order is set and the filter removed
         // in separate steps. After this the grid shows all contracts, sorted by projcode.
         panel(screen).clear();
         screen.setOrder(QStringLiteral("projcode"));
         screen.setFilter(nullptr);
       }},
      exporter("Command6", ContractStatus::Open, OpenContractsFile),
      exporter("Command11", ContractStatus::Paid, PaidContractsFile),
      exporter("Command12", ContractStatus::Any, AllContractsFile),
  };
  return s;
}

} // namespace inspection
