// The disbursement report screen driven headless: its defaults and project
// chooser, its prints, and its exports read back by xlrd and dbfread.

#include "../contracts/contract_screens_fixture.h"

#include "platform/tablefile/table_file.h"
#include "plans/debt_status.h"
#include "plans/screens/pay_report_screen.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using common::Answer;
using common::Decimal;

namespace {

QString u(const char* text) { return QString::fromUtf8(text); }

// What a checker of the platform fixtures printed, as JSON.
QJsonObject readBack(const char* script, const QString& file) {
  // Both variables must be set. A missing one counts as a failure and not as a skip, and
  // ADD_FAILURE is used because a function that returns a value cannot contain the ASSERT macros.
  const QString python = qEnvironmentVariable("LOAN_CHECKER_PYTHON");
  const QString fixtures = qEnvironmentVariable("LOAN_PLATFORM_FIXTURES");
  if (python.isEmpty() || fixtures.isEmpty()) {
    ADD_FAILURE() << "LOAN_CHECKER_PYTHON / LOAN_PLATFORM_FIXTURES not set";
    return {};
  }
  QProcess process;
  process.start(python, {QDir(fixtures).filePath(QString::fromLatin1(script)), file});
  // Covers a reader that does not start, runs past two minutes or ends with an error code; its
  // error output goes into the message.
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    ADD_FAILURE() << script << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  // Output that is not JSON gives an empty object, which shows only when the caller finds no rows.
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The cells of the workbook's one sheet as "type:value" texts.
QList<QStringList> sheetCells(const QString& file) {
  const QJsonArray sheets = readBack("read_xls.py", file).value("sheets").toArray();
  // With no sheet, at(0) yields an undefined value and the returned list is empty, so callers
  // check the row count or use value before they rely on a cell.
  EXPECT_EQ(sheets.size(), 1);
  QList<QStringList> out;
  for (const QJsonValue& row : sheets.at(0).toObject().value("rows").toArray()) {
    QStringList cells;
    // A cell is a pair of type and text, so the pair number and 1.0 becomes number:1.0, and a
    // number stored as text fails the comparison.
    for (const QJsonValue& cell : row.toArray())
      cells << cell.toArray().at(0).toString() + QLatin1Char(':') + cell.toArray().at(1).toString();
    out << cells;
  }
  return out;
}

// An unreadable file and an empty one both give an empty array, so the test that compares bytes
// first makes sure the file exists.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PayReportScreenTest : public ContractScreenTest {
protected:
  void SetUp() override {
    ContractScreenTest::SetUp();
    session.gcode = QStringLiteral("1234");
    session.tprovince = u("เชียงใหม่");
    // The recorders go into the base fixture's context before the screen is built from it.
    context->printer = &printer;
    context->rows = &presenter;
    insert("typeproj", {{"typ_code", QStringLiteral("01")}, {"typ_name", u("รายบุคคล")}});
    insert("projitms", {{"pj_code", QStringLiteral("10001")}, {"pj_name", u("โครงการหนึ่ง")},
                        {"pj_pv_code", QStringLiteral("1234")}});
    // A project of office 5678, stored so that the chooser has something to leave out for office
    // 1234.
    insert("projitms", {{"pj_code", QStringLiteral("90009")}, {"pj_name", u("โครงการอื่น")},
                        {"pj_pv_code", QStringLiteral("5678")}});
    // Apart from their keys the two differ only in loan code: 01 is the ordinary contract and 08
    // the court case, which the debt reports total differently.
    const struct {
      const char* key;
      const char* rid;
      const char* code;
      QDate rentdate;
    } contracts[] = {{"1234-A", "R1", "01", QDate(2019, 3, 1)}, {"1234-C", "R2", "08", QDate(2019, 3, 1)}};
    for (const auto& c : contracts) {
      insert("loan_rec", {{"mindex", QString::fromLatin1(c.key)}, {"rid", QString::fromLatin1(c.rid)},
                          {"pv_code", QStringLiteral("1234")}, {"projcode", QStringLiteral("10001")},
                          {"rentno", QString::fromLatin1(c.key).mid(5)}, {"code", QString::fromLatin1(c.code)},
                          {"firstname", u("สมชาย")}, {"rentdate", c.rentdate}, {"principle", money("100000")}});
      insert("loan_iss", {{"mindex", QString::fromLatin1(c.key)}, {"rid", QString::fromLatin1(c.rid)},
                          {"loandate", QDate(2019, 3, 4)}, {"paid", money("100000")}, {"principle", money("100000")}});
      // One instalment covers the full principal, so the summary sheet shows duepay_1 100000 with
      // duemid and dueamount 0.
      insert("loan_dus", {{"mindex", QString::fromLatin1(c.key)}, {"rid", QString::fromLatin1(c.rid)},
                          {"rentno", QString::fromLatin1(c.key).mid(5)}, {"duedate", QDate(2020, 3, 1)},
                          {"payrec", money("100000")}});
    }
    screen = std::make_unique<plans::PayReportScreen>(*context);
    // Points the shared fixture's helpers at this screen, by object name for widgets and through
    // fieldSets for values. Both must be in place before the first set call.
    controls = [this](const QString& name) { return screen->findChild<QWidget*>(name); };
    fieldSets = {&screen->fields()};
    set("txtDate_start", QDate(2018, 10, 1));
    set("txtDate_stop", QDate(2019, 9, 30));
  }

  // The year ledger: A owes 30,000 of 100,000; the court case C the same.
  void writeYearLedger(const QString& name = QStringLiteral("wexas_y.dbf")) {
    // Per contract, the payrec of 40000 less the repaid 10000 leaves 30000 overdue. The whole
    // balance is 100000 - 10000 = 90000, of which 60000 is not overdue. The default name suits the
    // year reports; the month processing test passes its own.
    const data::TableSchema schema = plans::ledgerFields();
    QList<data::Record> records;
    for (const char* key : {"1234-A", "1234-C"}) {
      const QList<QPair<const char*, QVariant>> rows[] = {
          {{"mid", QStringLiteral("0")}, {"principle", money("100000")}},
          {{"mid", QStringLiteral("7")}, {"payrec", money("40000")}},
          {{"mid", QStringLiteral("9")}, {"rcpno", QStringLiteral("R1")}, {"pcapital", money("10000")}},
          {{"mid", QStringLiteral("9")}, {"rcpno", u("ประมวลผลสิ้นงวด")}, {"dcapital", money("90000")}}};
      for (const auto& values : rows) {
        data::Record r(schema);
        r.setValue(QStringLiteral("mindex"), QString::fromLatin1(key));
        r.setValue(QStringLiteral("date"), QDate(2019, 9, 30));
        for (const auto& [field, value] : values)
          r.setValue(QString::fromLatin1(field), value);
        records << r;
      }
    }
    platform::tablefile::write(QDir(installation.dataFolder()).filePath(name), schema, records);
  }
  QString inRoot(const QString& name) const { return QDir(installation.root()).filePath(name); }

  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter presenter;
  // Declared last so that it is destroyed first, while the printer and presenter placed in its
  // context still exist.
  std::unique_ptr<plans::PayReportScreen> screen;
};

TEST_F(PayReportScreenTest, OpensOnTheOfficeAndChoosesAProjectOfItsOwnOffice) {
  EXPECT_EQ(screen->objectName(), QStringLiteral("rep_loan_pay"));
  EXPECT_EQ(text("txtPv_code"), QStringLiteral("1234"));
  EXPECT_EQ(text("txtPv_name"), u("เชียงใหม่"));
  EXPECT_EQ(value("txtmdate").toDate(), QDate::currentDate());
  EXPECT_EQ(w("txtProjcode")->focusPolicy(), Qt::NoFocus);

  auto* chooser = qobject_cast<QComboBox*>(w("cboprojcode"));
  leave("cboprojcode");
  EXPECT_EQ(text("txtProjcode"), QString()) << "leaving without a choice changes nothing";
  // Entering the box fills its list, and leaving it copies the chosen project into the code and
  // name fields.
  enter("cboprojcode");
  ASSERT_EQ(chooser->count(), 1);
  chooser->setCurrentIndex(0);
  leave("cboprojcode");
  EXPECT_EQ(text("txtProjcode"), QStringLiteral("10001"));
  EXPECT_EQ(text("txtProjname"), u("โครงการหนึ่ง"));
  EXPECT_EQ(screen->project(), QStringLiteral("10001"));
  enter("cboprojcode");
  EXPECT_EQ(chooser->currentIndex(), 0) << "the choice stays when the list is refilled";

  for (const char* hidden : {"Command18", "Command23"})
    EXPECT_TRUE(w(hidden)->isHidden()) << hidden;
  EXPECT_TRUE(w("Command19")->isHidden()) << "designer buttons are for administrators";
}

TEST_F(PayReportScreenTest, ExportsAreNamedByTitleOfficeAndStopAndReplacedOnlyAfterAQuestion) {
  click("Command4");
  const QString summary = inRoot(u("สรุปการจ่ายเงินกู้123420190930.xls"));
  ASSERT_TRUE(QFile::exists(summary));
  EXPECT_TRUE(prompter.asked().isEmpty()) << "no message confirms an export";
  const QList<QStringList> cells = sheetCells(summary);
  // One row of column names and one row for each loan code, 01 and 08.
  ASSERT_EQ(cells.size(), 3);
  EXPECT_EQ(cells[0], (QStringList{"text:code", "text:pjname", "text:projcode", "text:projname", "text:cn",
                                   "text:principle", "text:duepay_1", "text:duemid", "text:dueamount"}));
  EXPECT_EQ(cells[1].mid(0, 2), (QStringList{"text:01", u("text:รายบุคคล")}));
  EXPECT_EQ(cells[1].mid(4), (QStringList{"number:1.0", "number:100000.0", "number:100000.0", "number:0.0",
                                          "number:0.0"}));

  // Kept to show that No leaves the file unchanged byte for byte. The start date set next lies
  // after the stop and selects nothing, so an overwrite would be noticed.
  const QByteArray before = contents(summary);
  set("txtDate_start", QDate(2030, 1, 1)); // the next export would be empty
  prompter.script(Answer::No);
  click("Command4");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.texts().value(0).contains(u("มีอยู่แล้ว")));
  EXPECT_EQ(contents(summary), before) << "No keeps the file";
  prompter.script(Answer::Yes);
  click("Command4");
  EXPECT_EQ(sheetCells(summary).size(), 1) << "an empty result leaves the row of column names";

  set("txtDate_start", QDate(2018, 10, 1));
  click("Command6");
  const QList<QStringList> days = sheetCells(inRoot(u("การจ่ายเงินกู้(25วันทำการ)123420190930.xls")));
  ASSERT_EQ(days.size(), 3);
  EXPECT_EQ(days[0].last(), QStringLiteral("text:numdate"));
  // Friday 1 March to Monday 4 March 2019 gives 1, and the year 2019 + 543 = 2562 is shown as 62.
  EXPECT_EQ(days[1].mid(10), (QStringList{u("text:01 มี.ค. 62"), u("text:04 มี.ค. 62"), "number:1.0"}));

  click("Command8");
  const QList<QStringList> detail = sheetCells(inRoot(u("รายละเอียดการจ่ายเงินกู้123420190930.xls")));
  ASSERT_EQ(detail.size(), 3);
  // The detail sheet keeps loandate as a real date cell, while the working-day sheet above holds
  // it as text.
  EXPECT_EQ(detail[1].value(9), QStringLiteral("date:2019-03-04"));
}

TEST_F(PayReportScreenTest, AnOfficeCodeThatCannotNameAFileExportsNothing) {
  // Used in a path, ../x would lead out of the installation folder, so the screen has to report
  // the code and write nothing.
  screen->fields().setValue(QStringLiteral("txtPv_code"), QStringLiteral("../x"));
  prompter.script(Answer::Ok);
  click("Command4");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(prompter.texts().value(0).contains(QStringLiteral("../x")));
  EXPECT_TRUE(QDir(installation.root()).entryList({QStringLiteral("*.xls")}, QDir::Files).isEmpty());
}

TEST_F(PayReportScreenTest, TheDebtStatusSummaryPrintsWithItsTotalsAndExportsItsOfficeRows) {
  writeYearLedger();
  click("Command17");
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& job = printer.jobs().first();
  EXPECT_EQ(job.layout, QStringLiteral("rep_loan_sdebt_total22_pv"));
  EXPECT_EQ(job.folder, QStringLiteral("report_loan1"));
  ASSERT_EQ(job.rows.rows.size(), 1);
  // Both contracts are counted, and munpaid is 2 x 30000 = 60000. mbalance2 takes only the court
  // case's overdue 30000 here, against its whole balance of 90000 in the check variant below.
  EXPECT_EQ(job.values.value("mud4").toLongLong(), 2);
  EXPECT_EQ(job.values.value("munpaid").value<Decimal>(), baht("60000"));
  EXPECT_EQ(job.values.value("mbalance2").value<Decimal>(), baht("30000"));

  click("Command20");
  const QList<QStringList> cells = sheetCells(inRoot(u("สรุปสถานสถาพหนี้สินเงินกู้(สศก)123420190930.xls")));
  ASSERT_EQ(cells.size(), 2);
  EXPECT_EQ(cells[0].mid(0, 4), (QStringList{"text:pmindex", "text:pv_code", "text:pv_name", "text:zone"}));
  EXPECT_EQ(cells[1].value(0), QStringLiteral("text:20201234"));
  EXPECT_EQ(cells[1].value(2), u("text:เชียงใหม่"));

  // The check variant shows its four lists first; its court case counts its whole balance.
  click("Command18");
  // The presenter keeps the titles of earlier clicks, so the four lists here become eight after
  // Command66.
  EXPECT_EQ(presenter.titles().size(), 4);
  ASSERT_EQ(printer.jobs().size(), 2);
  EXPECT_EQ(printer.jobs().last().values.value("mbalance2").value<Decimal>(), baht("90000"));

  // The outstanding-debt check lists: shown, or written under their fixed names.
  click("Command66");
  EXPECT_EQ(presenter.titles().size(), 8);
  click("Command7");
  const struct {
    const char* name;
    const char* firstColumn;
  } files[] = {{"หนี้ค้างสศกunpaid#credit", "text:ss"},
               {"หนี้ค้างสศกadvance#advance1", "text:ss"},
               {"หนี้ค้างสศก(principle-paid#balance)", "text:mid"},
               {"หนี้ค้างสศกbalance#unpaid+balance1", "text:mid"}};
  for (const auto& f : files) {
    const QString file = inRoot(u(f.name) + QStringLiteral(".xls"));
    ASSERT_TRUE(QFile::exists(file)) << f.name;
    EXPECT_EQ(sheetCells(file).value(0).value(0), QString::fromLatin1(f.firstColumn)) << f.name;
  }
  EXPECT_EQ(sheetCells(inRoot(u("หนี้ค้างสศกunpaid#credit.xls"))).size(), 3) << "both contracts owe what credit does not";
}

TEST_F(PayReportScreenTest, TheOlderSummariesShowTheirWindowsAndPrintWithTheirTotals) {
  writeYearLedger();
  const struct {
    const char* button;
    const char* layout;
    int windows;
  } cases[] = {{"Command5", "rep_sdebt_total222_pv", 0},
               {"Command9", "rep_sdebt_total222_pv1", 0},
               {"Command13", "rep_sdebt_total222_pv1", 3},
               {"Command15", "rep_sdebt_total222_pv1", 4},
               {"Command16", "rep_sdebt_total222_pv", 4},
               {"Command12", "rep_sdebt_total222_pv", 5}};
  // Titles pile up over the six clicks, so the expected total is carried along: 0, 0, 3, 7, 11 and
  // 16.
  int windows = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    click(c.button);
    windows += c.windows;
    EXPECT_EQ(presenter.titles().size(), windows);
    ASSERT_FALSE(printer.jobs().isEmpty());
    EXPECT_EQ(printer.jobs().last().layout, QString::fromLatin1(c.layout));
    EXPECT_EQ(printer.jobs().last().values.value("mud1").toLongLong(), 2);
    // These summaries take the court case's whole balance, 100000 - 10000 = 90000, and not its
    // overdue 30000 as Command17 does.
    EXPECT_EQ(printer.jobs().last().values.value("mbalance2").value<Decimal>(), baht("90000"));
  }
}

TEST_F(PayReportScreenTest, TheMonthProcessingFileHoldsTheContractsWithABalance) {
  writeYearLedger(QStringLiteral("WEXAS_M.DBF"));
  // The button starts hidden, so it is shown before it is clicked.
  w("Command23")->setVisible(true);
  click("Command23");
  const QString file = inRoot(QStringLiteral("ssk1234.dbf"));
  ASSERT_TRUE(QFile::exists(file));
  EXPECT_TRUE(printer.jobs().isEmpty());
  const QJsonArray records = readBack("read_dbf.py", file).value("records").toArray();
  ASSERT_EQ(records.size(), 2);
  const QJsonObject first = records.at(0).toObject().value("values").toObject();
  EXPECT_EQ(first.value("rentno").toString(), QStringLiteral("A"));
  EXPECT_EQ(first.value("rentdate").toString(), QStringLiteral("2019-03-01"));
  // unpaid is 40000 less the repaid 10000, and balance1 is the rest of the balance, 90000 - 30000
  // = 60000.
  EXPECT_EQ(first.value("unpaid").toString(), QStringLiteral("30000.00"));
  EXPECT_EQ(first.value("balance1").toString(), QStringLiteral("60000.00"));
}

} // namespace
