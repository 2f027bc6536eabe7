/*
 * Builds the two loan_stt statement screens as browser declarations: commonSpec makes the shared
 * part, and the two public spec functions add their own transfers, exports and comparisons. A
 * transfer reads the year ledger, turns it into statement rows, writes them to a work file and
 * appends them to the screen's pending rows, which reach the table only through a save. Emptiness
 * of loan_stt is tested at opening, before a transfer and again at save, because the table can
 * change in between. Actions take their input from the screen's text boxes and report failures
 * through the prompter, so they return nothing to their callers.
 */
#include "statements/screens/statement_screens.h"

#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "platform/xls/xls_writer.h"
#include "statements/statement_builder.h"
#include "statements/statement_exports.h"
#include "statements/statement_totals.h"
#include "ui/browser/browser_conditions.h"
#include "ui/fields/focus_hooks.h"
#include "ui/outside_tables.h"
#include "ui/progress_display.h"
#include "ui/status_line.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace statements {

using namespace ui::browser;

namespace {

const QString Caption = QStringLiteral("ตรวจสอบรายละเอียด(STT)");
const QString Menu = QStringLiteral("งบแสดงฐานะลูกหนี้");
const QString TransferCaption = QStringLiteral("โอนข้อมูลเข้า loan_stt");
const QString ContractBox = QStringLiteral("txtname");
const QString ProjectBox = QStringLiteral("txtref_name");
const QString YearBox = QStringLiteral("txtYearno");
const QString PreviousYearBox = QStringLiteral("txtYearno1");
// The position in this list is also the index into StatementTotals and into TotalLabels. Moving a
// box here without moving its label and its total puts figures under the wrong heading.
const QStringList TotalBoxes{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"};
const QStringList TotalLabels{"เงินต้นยกมา", "ค้างชำระ",      "เงินชำระ", "เงินต้นคงเหลือ", "ดอกเบี้ยยกมา",
                              "เงินชำระ",    "ดอกเบี้ยคงเหลือ", "ค่าปรับ",  "เงินชำระ"};

QList<BrowserColumn> statementColumns() {
  QList<BrowserColumn> list;
  const QStringList firstHeaders{"mindex", "รหัส", "ชื่อโครงการ", "เลขที่สัญญา", "Yearno"};
  const QStringList fields = data::tableSchema(QStringLiteral("loan_stt")).fieldNames();
  for (int i = 0; i < fields.size(); ++i) {
    // The first five columns have fixed headers; later ones use the field name with its first
    // letter raised, so pcapital becomes Pcapital. The fixed headers go by position and depend on
    // the schema's field order.
    const QString header = i < firstHeaders.size() ? firstHeaders[i] : fields[i].left(1).toUpper() + fields[i].mid(1);
    BrowserColumn column{fields[i], header, ColumnEdit::Always, i < 28};
    // Columns 6 to 16 show zero as blank; the balances take up to
    // 9,999,999.99, the others up to 999,999.99.
    if (i >= 5 && i <= 15) {
      // The index counts from zero, so i == 5 and i == 10 are columns 6 and 11, the two with the
      // larger limit. The limits are given as text so that they never pass through a binary
      // floating-point value.
      column.zeroBlank = true;
      column.most = common::Decimal::fromString(i == 5 || i == 10 ? u"9999999.99" : u"999999.99");
    }
    list << column;
  }
  return list;
}

// Columns 1 to 17 of the rows of the contract in the contract box light
// red; the others by kind of amount.
Highlight statementHighlight(const QList<BrowserColumn>& columns) {
  // Positions count from 1 because QHash::value gives 0 for a field it doesn't hold; the range
  // test below then leaves an unknown field uncoloured. The map is captured by value, as the
  // returned function outlives this call.
  QHash<QString, int> position;
  for (int i = 0; i < columns.size(); ++i)
    position.insert(columns[i].field, i + 1);
  return [position](const BrowserScreen& s, const data::Record& r, const QString& field) -> std::optional<QColor> {
    const int column = position.value(field);
    if (column < 1 || column > 17)
      return std::nullopt;
    // The contract test comes before the colours by kind of amount and so overrides them. It
    // compares beginnings: a box holding 12 marks contracts 12 and 123 alike.
    if (r.text(QStringLiteral("rentno")).startsWith(s.boxText(ContractBox)))
      return QColor(255, 200, 200);
    if (column <= 5)
      return QColor(Qt::white);
    if (column == 7 || column == 13)
      return QColor(255, 225, 235);
    if (column == 12 || column >= 14)
      return QColor(220, 255, 220);
    // What is left for this colour is column 6 and columns 8 to 11, the tests above having taken
    // the rest.
    return QColor(255, 255, 210);
  };
}

void showTotals(BrowserScreen& s, const StatementTotals& totals) {
  for (int i = 0; i < TotalBoxes.size(); ++i)
    s.setBoxText(TotalBoxes[i], totals[size_t(i)].formatted(2, common::Round::Exact));
}

// The shown rows with their pending values, marked ones gone.
QList<data::Record> shownRows(BrowserScreen& s) {
  // The loop below goes by the row count, so the remaining rows are read first; otherwise totals
  // and exports could cover just the part loaded so far.
  s.rows().readAll();
  QList<data::Record> rows;
  for (int i = 0; i < s.rows().size(); ++i)
    rows << s.rows().row(i);
  return rows;
}

void viewTotals(BrowserScreen& s, TotalsView view) {
  const QString year = s.boxText(YearBox);
  // The project text is passed on for the project view alone; the year view sums without regard to
  // what stands in the project box.
  const QString project = view == TotalsView::Project ? s.boxText(ProjectBox) : QString();
  s.setOrder(view == TotalsView::Year ? QStringLiteral("mindex") : QStringLiteral("projname"));
  // The filter captures the view but not the box texts: it reads them from the screen it is handed
  // each time it runs. It has to be set before shownRows is called below, since the totals are
  // taken from the rows it leaves.
  s.setFilter([view](const BrowserScreen& screen) {
    const Condition year = beginsWith(QStringLiteral("yearno"), screen.boxText(YearBox));
    return view == TotalsView::Year ? year : both(beginsWith(QStringLiteral("projname"), screen.boxText(ProjectBox)), year);
  });
  // Appended rows show under every filter; the sums take the filter's rows only.
  showTotals(s, totalsOf(shownRows(s), view, project, year));
}

bool transferPending(BrowserScreen& s) {
  // Any new row in the pending buffer counts, whatever put it there. Edits to rows that are
  // already stored don't count.
  data::TableBuffer& pending = s.rows().pending();
  for (int i = 0; i < pending.size(); ++i)
    if (pending.isNew(i))
      return true;
  return false;
}

// A transfer works only on an empty table: no stored row and no transfer
// pending on this screen.
bool transferAllowed(BrowserScreen& s) {
  if (statementsStored(s.context().db) || transferPending(s)) {
    // The refusal is shown here, so callers just return on false and must not report it a second
    // time.
    s.context().prompter.stop(TransferRefused);
    return false;
  }
  return true;
}

// An empty optional means that the ledger could not be had and the user has already been told. A
// ledger file without rows is a different case: it gives an empty list, and the caller carries on.
std::optional<QList<LedgerRow>> yearLedger(BrowserScreen& s) {
  try {
    const QString path = ui::dataFolderTableFile(s.context(), YearLedgerFile);
    // Nothing to transfer is said, not shown as an empty transfer.
    if (!QFileInfo::exists(path)) {
      s.context().prompter.stop(ui::missingFile(path));
      return std::nullopt;
    }
    return readLedger(path);
  } catch (const platform::FileError& e) {
    s.context().prompter.stop(e.message());
    return std::nullopt;
  }
}

void transfer(BrowserScreen& s, Transfer kind) {
  if (!transferAllowed(s))
    return;
  const auto ledger = yearLedger(s);
  if (!ledger)
    return;
  try {
    // The display lives inside the try block, so it is destroyed before a handler below opens its
    // message.
    ui::ProgressDisplay shown(&s);
    shown.progress().step(1, 3, QStringLiteral("รวมรายการตามสัญญาและปีบัญชี"));
    // The contracts are read from the database for the WithContracts kind alone; the other kinds
    // never look at them and get an empty map.
    const QHash<QString, Contract> contracts =
        kind == Transfer::WithContracts ? contractsByKey(s.context().db) : QHash<QString, Contract>{};
    const QList<data::Record> rows =
        statementRows(*ledger, kind, s.context().session.gcode, contracts, shown.progress());
    shown.progress().step(2, 3, QStringLiteral("เขียน vl.dbf"));
    // The work file is written before the rows are appended. If writing throws, the screen has
    // gained no rows and the transfer can be tried again without first discarding anything.
    writeWorkTable(s.context().root, rows);
    shown.progress().step(3, 3, QStringLiteral("แสดงรายการ"));
    s.appendRows(rows);
    // The rows are pending until Save: the line says so, not that they are stored.
    ui::tellStatus(&s, QStringLiteral("โอนข้อมูล %1 รายการ จาก %2 รายการ รอการบันทึก: กด \"บันทึก\" เพื่อเก็บลง loan_stt")
                           .arg(rows.size())
                           .arg(ledger->size()));
  } catch (const platform::FileError& e) {
    s.context().prompter.stop(e.message());
  } catch (const data::DataError& e) {
    s.context().prompter.stop(e.message());
  }
}

// Shows the ledger's rows without adding anything to the screen or writing a file, yet it is held
// to the same empty-table rule as a transfer. Where the context offers no row display, nothing is
// shown.
void preview(BrowserScreen& s) {
  if (!transferAllowed(s))
    return;
  const auto ledger = yearLedger(s);
  if (ledger && s.context().rows)
    s.context().rows->show(TransferCaption, previewRows(s.context().db, *ledger));
}

// The name comes from the current date, so the sheet and the table exported on one day differ in
// extension alone.
QString exportPath(const BrowserScreen& s, const char* extension) {
  return QDir(s.context().root).filePath(exportName(QDate::currentDate()) + QString::fromLatin1(extension));
}

// Runs an export and turns file and data errors into a message. Callers put their success notice
// at the end of the function they pass in, so a failure part way skips it.
template <typename Write>
void writing(BrowserScreen& s, Write write) {
  try {
    write();
  } catch (const platform::FileError& e) {
    s.context().prompter.stop(e.message());
  } catch (const data::DataError& e) {
    s.context().prompter.stop(e.message());
  }
}

// Exports what the screen shows under its current filter, pending values included. exportTable
// differs: it takes the stored rows for the year in the year box, so unsaved changes are not in
// its file.
void exportSheet(BrowserScreen& s, bool excel2) {
  writing(s, [&s, excel2] {
    const data::ResultTable sheet = statementSheet(shownRows(s));
    const QString path = exportPath(s, ".xls");
    if (excel2)
      platform::xls::writeExcel2(path, sheet);
    else
      platform::xls::writeExcel5(path, sheet);
    ui::tellWritten(&s, {path});
  });
}

void exportTable(BrowserScreen& s) {
  writing(s, [&s] {
    const QString path = exportPath(s, ".dbf");
    platform::tablefile::write(path, data::tableSchema(QStringLiteral("loan_stt")),
                               storedStatements(s.context().db, s.boxText(YearBox), QStringLiteral("rentno")));
    ui::tellWritten(&s, {path});
  });
}

void compare(BrowserScreen& s, Comparison kind) {
  ui::ScreenContext& context = s.context();
  // The file name depends on the session's office code. A code that can't serve as a file name
  // yields no path, and the comparison ends before anything is read or written.
  const auto path = officeStatementFile(context.root, context.session.gcode);
  if (!path) {
    context.prompter.stop(QStringLiteral("รหัสสำนักงาน \"%1\" ใช้เป็นชื่อแฟ้มไม่ได้").arg(context.session.gcode));
    return;
  }
  writing(s, [&] {
    // The rows refer to the file's declaration, which the contents keep alive.
    platform::tablefile::Contents contents;
    // A missing office file is not an error: the contents stay empty and the stored rows are
    // compared with no file rows.
    if (QFileInfo::exists(*path))
      contents = platform::tablefile::read(*path);
    const QList<data::Record>& file = contents.records;
    // All stored rows are fetched, without a year or an order; the two year boxes are handed to
    // compareStatements instead, as a comparison may need both years.
    const QList<data::Record> stored = storedStatements(context.db, {}, {});
    data::ResultTable joined;
    const data::ResultTable result =
        compareStatements(file, stored, kind, s.boxText(YearBox), s.boxText(PreviousYearBox), &joined);
    if (context.rows) {
      // The joined rows are displayed for this one kind, ahead of the result. The files below are
      // written even when there is no row display.
      if (kind == Comparison::OpeningPrincipalFilled)
        context.rows->show(Caption, joined);
      context.rows->show(Caption, result);
    }
    QStringList written;
    // This kind writes an extra workbook besides vstt.dbf, which is written for each kind. The
    // list collects the paths in writing order, and last() is the path just added.
    if (kind == Comparison::PaidOffInFile) {
      written << QDir(context.root).filePath(QStringLiteral("ตรวจสอบสถานะหนี้.xls"));
      platform::xls::writeExcel5(written.last(), result);
    }
    written << QDir(context.root).filePath(QStringLiteral("vstt.dbf"));
    writeComparison(written.last(), result);
    ui::tellWritten(&s, written);
  });
}

BrowserBox box(const QString& control, const QString& label, int width) { return BrowserBox{control, label, BoxKind::Text, false, width, false}; }

BrowserFind find(const QString& boxName, const QString& button, const QString& field, bool setsOrder,
                 const QString& notFound, const QString& title) {
  BrowserFind f{boxName, button, field, field, setsOrder, notFound, title, false};
  // Typing in a search box first removes the filter.
  f.keyRemovesFilter = true;
  return f;
}

// What both statement screens share; `withComparisons` adds the
// previous-year box that the comparisons read.
BrowserSpec commonSpec(const QString& name, bool withComparisons) {
  BrowserSpec s;
  s.name = name;
  s.caption = Caption;
  s.table = QStringLiteral("loan_stt");
  s.columns = statementColumns();
  // The columns must be set before this line, because the highlight derives its column positions
  // from them.
  s.highlight = statementHighlight(s.columns);
  s.editTag = QStringLiteral("mindex");
  s.boxes = {box(ContractBox, QStringLiteral("เลขที่สัญญา"), 12), box(ProjectBox, QStringLiteral("ค้นหาชื่อโครงการ"), 30),
             box(YearBox, QStringLiteral("ปีงบประมาณ"), 4)};
  if (withComparisons)
    s.boxes << box(PreviousYearBox, QStringLiteral("ปีก่อน"), 4);
  for (int i = 0; i < TotalBoxes.size(); ++i)
    s.boxes << box(TotalBoxes[i], TotalLabels[i], 14);
  const QString contractMiss = QStringLiteral("ค้นหาเลขสัญญาไม่พบ");
  const QString contractTitle = QStringLiteral("ใส่เลขสัยญาใหม่");
  s.finds = {find(ContractBox, QStringLiteral("cmdFind"), QStringLiteral("rentno"), true, contractMiss, contractTitle),
             find(ProjectBox, QStringLiteral("cmdFind1"), QStringLiteral("projname"), false,
                  QStringLiteral("ค้นหาชื่อโครงการไม่พบ"), QStringLiteral("ใส่ชื่อใหม่")),
             find(YearBox, {}, QStringLiteral("yearno"), true, {}, {})};
  if (withComparisons)
    s.finds << find(PreviousYearBox, {}, QStringLiteral("yearno"), true, {}, {});
  // The second find button of the contract number runs the same search.
  BrowserFind second = s.finds.first();
  // The copy is taken from the first entry of finds, so the contract search has to stay first in
  // that list. Only the button differs.
  second.button = QStringLiteral("cmdFind2");
  s.finds << second;
  s.click.fills = {{ContractBox, [](const data::Record& r) { return r.text(QStringLiteral("rentno")); }},
                   {ProjectBox, [](const data::Record& r) { return r.text(QStringLiteral("projname")); }},
                   {YearBox, [](const data::Record& r) { return r.text(QStringLiteral("yearno")); }}};
  // A click on a row overwrites the nine boxes with that row's own figures. They are the same
  // boxes that viewTotals fills with sums, so they hold whichever came last.
  for (int i = 0; i < TotalBoxes.size(); ++i)
    s.click.fills << ClickFill{TotalBoxes[i], [i](const data::Record& r) {
                                return rowTotals(r)[size_t(i)].formatted(2, common::Round::Exact);
                              }};
  s.buttons = {
      BrowserButton{QStringLiteral("cmdAll"), QStringLiteral("ดูทั้งหมด"), QStringLiteral("mindex"), FilterStep::Remove, {}, true},
      BrowserButton{QStringLiteral("Command1"), QStringLiteral("จัดเรียงข้อมูล"), {}, FilterStep::Keep, {}, true},
      BrowserButton{QStringLiteral("Command4"), QStringLiteral("จัดเรียงตามโครงการ"), QStringLiteral("projcode"), FilterStep::Remove, {}, true},
      BrowserButton{QStringLiteral("Command2"), QStringLiteral("จัดเรียงตามสัญญา"), QStringLiteral("rentno"), FilterStep::Remove, {}, true},
      BrowserButton{QStringLiteral("Command3"), QStringLiteral("จัดเรียงตามสัญญา"), QStringLiteral("mindex"), FilterStep::Remove, {}, true},
  };
  s.actions = {
      {QStringLiteral("cmdYear"), QStringLiteral("ดูตามปี"), [](BrowserScreen& b) { viewTotals(b, TotalsView::Year); }},
      {QStringLiteral("cmdProject"), QStringLiteral("ดูตามโครงการ"), [](BrowserScreen& b) { viewTotals(b, TotalsView::Project); }},
      {QStringLiteral("Command8"), QStringLiteral("โอน stt >dbf"), &exportTable},
  };
  // A save that stores a transfer is refused, inside its transaction, when
  // the table is no longer empty.
  s.saveChecks = [](BrowserScreen& b) {
    // The check is added only while new rows are pending. Without this condition, ordinary edits
    // could not be saved, since they are made while the table holds rows.
    return transferPending(b) ? QList<data::LockedCheck>{transferSaveCheck(b.context().db)} : QList<data::LockedCheck>{};
  };
  return s;
}

} // namespace

// Here cmdTran opens the preview, while on the second screen the button of the same name performs
// a transfer. Code that finds buttons by name has to allow for both.
BrowserSpec statementScreenSpec() {
  BrowserSpec s = commonSpec(QStringLiteral("ft_loan_stt"), true);
  s.actions << BrowserAction{QStringLiteral("cmdTran2"), TransferCaption, [](BrowserScreen& b) { transfer(b, Transfer::Plain); }}
            << BrowserAction{QStringLiteral("cmdTran3"), TransferCaption, [](BrowserScreen& b) { transfer(b, Transfer::Signed); }}
            << BrowserAction{QStringLiteral("cmdTran"), TransferCaption, &preview}
            << BrowserAction{QStringLiteral("cmdToxls"), QStringLiteral("โอน stt >xls"), [](BrowserScreen& b) { exportSheet(b, false); }};
  // Control names are plain ASCII, but the captions hold Thai text in UTF-8 and would be garbled
  // if decoded as Latin-1. The kind is captured by value because the action runs long after this
  // helper is gone.
  const auto comparison = [](const char* control, const char* caption, Comparison kind) {
    return BrowserAction{QString::fromLatin1(control), QString::fromUtf8(caption), [kind](BrowserScreen& b) { compare(b, kind); }};
  };
  s.actions << comparison("Command9", "เปรียบเทียบ Bcap00", Comparison::ClosingPrincipal)
            << comparison("Command10", "เปรียบเทียบ Dcap00", Comparison::OpeningPrincipal)
            << comparison("Command11", "เปรียบเทียบ Dcap00", Comparison::PaidOffInFile)
            << comparison("Command12", "เปรียบเทียบ Dcap00", Comparison::OpeningPrincipalFilled)
            << comparison("Command13", "เปรียบเทียบ Dint00", Comparison::OpeningInterest)
            << comparison("Command14", "เปรียบเทียบ Bint00", Comparison::ClosingInterest);
  // Leaving the fiscal-year box puts the year before it into the previous-year box.
  s.panel = [](BrowserScreen& b) -> QWidget* {
    // A widget of zero height serves as the owner of the focus hook. Being a child of the screen,
    // it goes when the screen goes, so the reference to the screen held by the hook's function
    // stays valid.
    auto* hook = new QWidget(&b);
    hook->setObjectName(QStringLiteral("pnlPreviousYear"));
    hook->setFixedHeight(0);
    // The year box is looked up by object name, so it has to exist when the panel is made; without
    // it no hook is set and the previous-year box is left to the user.
    if (auto* year = b.findChild<QLineEdit*>(YearBox))
      (new ui::FocusHooks(hook))->onLeave(year, [&b] { b.setBoxText(PreviousYearBox, previousYear(b.boxText(YearBox))); });
    return hook;
  };
  return s;
}

BrowserSpec secondStatementScreenSpec() {
  BrowserSpec s = commonSpec(QStringLiteral("ft_loan_stt_sh"), false);
  s.actions << BrowserAction{QStringLiteral("cmdTran"), TransferCaption, [](BrowserScreen& b) { transfer(b, Transfer::WithContracts); }}
            << BrowserAction{QStringLiteral("cmdToxls"), QStringLiteral("โอน stt >xls"), [](BrowserScreen& b) { exportSheet(b, true); }};
  return s;
}

BrowserScreen* openStatementScreen(ui::ScreenContext& context, const BrowserSpec& spec) {
  auto* screen = new BrowserScreen(context, spec);
  const bool stored = statementsStored(context.db);
  // The second screen has no cmdTran2, hence the null test. The buttons keep the state found at
  // opening, and transferAllowed asks again at each click.
  for (const char* control : {"cmdTran2", "cmdTran"})
    if (auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(control)))
      b->setEnabled(!stored);
  return screen;
}

void registerStatementScreens(const ui::ScreenAdder& add) {
  // The specs are temporaries of this loop, so each opener keeps its own copy and can build a new
  // screen from it whenever the menu asks.
  for (const BrowserSpec& spec : {statementScreenSpec(), secondStatementScreenSpec()})
    add({spec.name, spec.caption, Menu, false,
         [spec](ui::ScreenContext& context) -> QWidget* { return openStatementScreen(context, spec); }});
}

} // namespace statements
