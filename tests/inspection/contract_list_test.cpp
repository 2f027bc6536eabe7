/*
 * Checks the ft_loan_rec_sh browser on five contracts whose counts and sums can be worked out by
 * hand. The status buttons filter the grid and fill three boxes with count, remaining capital and
 * principal. The export test writes a year ledger file first, lets the screen produce three .xls
 * files, and reads them back through an external Python script, so the check does not depend on
 * the code that wrote them. The last test checks that the plan list is refreshed when its box gets
 * the focus.
 */
#include "inspection/contract_list.h"
#include "inspection_fixture.h"
#include "platform/tablefile/table_file.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>

using common::Answer;
using common::Decimal;
using ui::browser::BrowserScreen;

namespace {

// The cells of the one sheet xlrd reads from the file, as text.
QList<QStringList> readBack(const QString& file) {
  // Both settings come from the environment of the test run. If the script cannot start, takes
  // longer than 60 seconds or returns an error, the test is marked failed and the caller gets an
  // empty list.
  const QString python = qEnvironmentVariable("LOAN_CHECKER_PYTHON");
  const QString fixtures = qEnvironmentVariable("LOAN_PLATFORM_FIXTURES");
  QProcess process;
  process.start(python, {QDir(fixtures).filePath(QStringLiteral("read_xls.py")), file});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "read_xls.py failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  QList<QStringList> rows;
  // Qt's JSON lookups give empty values for missing keys, so unexpected output leads to no rows
  // rather than a crash, and the caller's size check fails.
  const QJsonArray sheet =
      QJsonDocument::fromJson(process.readAllStandardOutput()).object()[QStringLiteral("sheets")][0][QStringLiteral("rows")].toArray();
  for (const auto& row : sheet) {
    // A cell is itself an array with its text at index 1; a value there that is not a JSON string
    // becomes empty text.
    QStringList cells;
    for (const auto& cell : row.toArray())
      cells << cell.toArray()[1].toString();
    rows << cells;
  }
  return rows;
}

} // namespace

// Five contracts: two open of loan kind 1 (one of code 07), one paid of
// kind 1, one open of kind 2 (code 08), one paid of kind 2.
class ContractListTest : public InspectionTest {
protected:
  // All five add up to 430,000 in principal and 90,000 remaining. The paid ones, M3 and M5, hold
  // 60,000 of the principal and nothing of the remainder.
  void SetUp() override {
    InspectionTest::SetUp();
    contract("M1", "00001/2545", "1A", "01", false, 100000, 30000);
    contract("M2", "00002/2545", "1B", "07", false, 200000, 50000);
    contract("M3", "00003/2545", "1A", "01", true, 50000, 0);
    contract("M4", "00004/2545", "2A", "08", false, 70000, 10000);
    contract("M5", "00005/2545", "2A", "01", true, 10000, 0);
  }

  // Amounts are whole units with no decimals. The rid repeats mindex, the key by which the ledger
  // rows are matched to a contract.
  void contract(const char* mindex, const char* rentno, const char* type, const char* code, bool paid, qint64 principle,
                qint64 remaining) {
    add(QStringLiteral("loan_rec"), {{QStringLiteral("rid"), QString::fromLatin1(mindex)},
                                     {QStringLiteral("mindex"), QString::fromLatin1(mindex)},
                                     {QStringLiteral("rentno"), QString::fromLatin1(rentno)},
                                     {QStringLiteral("type"), QString::fromLatin1(type)},
                                     {QStringLiteral("code"), QString::fromLatin1(code)},
                                     {QStringLiteral("firstname"), QStringLiteral("สมหญิง")},
                                     {QStringLiteral("finish_flag"), paid},
                                     {QStringLiteral("principle"), QVariant::fromValue(Decimal::fromUnits(principle, 0))},
                                     {QStringLiteral("dcapital"), QVariant::fromValue(Decimal::fromUnits(remaining, 0))}});
  }

  static QString box(BrowserScreen& s, const char* name) {
    return s.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
  }
};

TEST_F(ContractListTest, StatusButtonsCountAndTotalTheSelection) {
  struct Case {
    const char* button;
    const char* type; // the loan kind chosen, "" for none
    const char* count;
    const char* remaining;
    const char* principal;
    int shown;        // rows the grid shows
  };
  // Command13 counts M1, M3 and M5, so 100,000 + 50,000 + 10,000 = 160,000, while the grid keeps
  // all five rows; Command14 counts M1 alone beside three shown rows. The loan kind matches the
  // start of type, so "1" takes 1A and 1B. A kind without contracts gives 0.00, not a blank.
  const QList<Case> cases{
      {"Command8", "", "5", "90,000.00", "430,000.00", 5},
      {"Command9", "", "3", "90,000.00", "370,000.00", 3},
      {"Command10", "", "2", "0.00", "60,000.00", 2},
      {"Command13", "", "3", "30,000.00", "160,000.00", 5},  // leaves out codes 07 and 08, shows them
      {"Command14", "", "1", "30,000.00", "100,000.00", 3},
      {"Command8", "1", "3", "80,000.00", "350,000.00", 3},
      {"Command9", "2", "1", "10,000.00", "70,000.00", 1},
      {"Command8", "9", "0", "0.00", "0.00", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.button) + " " + k.type);
    auto s = open("ft_loan_rec_sh");
    s->findChild<QLineEdit*>(QStringLiteral("txtType"))->setText(QString::fromLatin1(k.type));
    s->press(QString::fromLatin1(k.button));
    EXPECT_EQ(QString::fromLatin1(k.count), box(*s, "Text1"));
    EXPECT_EQ(QString::fromLatin1(k.remaining), box(*s, "Text2"));
    EXPECT_EQ(QString::fromLatin1(k.principal), box(*s, "Text3"));
    EXPECT_EQ(k.shown, shown(*s, "rentno").size());
  }
}

TEST_F(ContractListTest, ClearAndOrderButtonsLeaveTheRightFigures) {
  auto s = open("ft_loan_rec_sh");
  s->findChild<QLineEdit*>(QStringLiteral("txtType"))->setText(QStringLiteral("2"));
  s->press(QStringLiteral("Command8"));
  s->press(QStringLiteral("Command2")); // an order: every contract, the figures stay
  EXPECT_EQ(5, shown(*s, "rentno").size());
  // The figures still describe the last selection, M4 and M5 of kind 2, although the grid now
  // shows all five contracts.
  EXPECT_EQ(QStringLiteral("2"), box(*s, "Text1"));
  s->press(QStringLiteral("Command5"));
  EXPECT_EQ(QStringLiteral("0"), box(*s, "Text1"));
  EXPECT_EQ(QStringLiteral("0.00"), box(*s, "Text2"));
  // Command5 empties the loan kind as well, so it cannot narrow the next selection.
  EXPECT_EQ(QString(), box(*s, "txtType"));
  EXPECT_EQ(5, shown(*s, "rentno").size());
}

TEST_F(ContractListTest, TheThreeExportsReadBackWithTheirThaiNamesAndTexts) {
  // The year ledger: two processing-date rows for M1, one payment row for M2.
  data::TableSchema ledger;
  ledger.name = QStringLiteral("wexas_y");
  ledger.fields = {data::Field{QStringLiteral("mindex"), data::FieldType::Text, 21, 0},
                   data::Field{QStringLiteral("mid"), data::FieldType::Decimal, 1, 0},
                   data::Field{QStringLiteral("p_intr"), data::FieldType::Decimal, 14, 2}};
  QList<data::Record> rows;
  // The amounts are in hundredths: 1250 is 12.50 and 75 is 0.75. M2's row has mid 1, so it must
  // not reach the export.
  for (const auto& [mindex, mid, paid] : {std::tuple{"M1", 9, 1250}, std::tuple{"M1", 9, 75}, std::tuple{"M2", 1, 999}}) {
    data::Record r(ledger);
    r.setValue(QStringLiteral("mindex"), QString::fromLatin1(mindex));
    r.setValue(QStringLiteral("mid"), QVariant::fromValue(Decimal::fromUnits(mid, 0)));
    r.setValue(QStringLiteral("p_intr"), QVariant::fromValue(Decimal::fromUnits(paid, 2)));
    rows << r;
  }
  // The ledger is a table file in the data folder, not a database table, and has to exist before
  // the exports run.
  platform::tablefile::write(QDir(installation.dataFolder()).filePath(QStringLiteral("wexas_y.dbf")), ledger, rows);

  auto s = open("ft_loan_rec_sh");
  for (const char* button : {"Command6", "Command11", "Command12"}) {
    prompter.script(Answer::Ok); // the message that the file is written
    s->press(QString::fromLatin1(button));
  }
  ASSERT_EQ(3, prompter.texts().size()) << prompter.texts().join(QStringLiteral(" / ")).toStdString();
  const auto file = [&](const QString& name) { return QDir(installation.root()).filePath(name + QStringLiteral(".xls")); };

  const QList<QStringList> open = readBack(file(inspection::OpenContractsFile));
  ASSERT_EQ(5, open.size()); // heading, M1 twice, M2, M4
  // Column positions are taken from the heading row, so the checks hold if fields move; only
  // p_intr is expected in last place.
  const int mindex = int(open[0].indexOf(QStringLiteral("mindex")));
  const int firstname = int(open[0].indexOf(QStringLiteral("firstname")));
  ASSERT_GE(mindex, 0);
  EXPECT_EQ(QStringLiteral("p_intr"), open[0].last());
  EXPECT_EQ((QStringList{"M1", "M1", "M2", "M4"}),
            (QStringList{open[1][mindex], open[2][mindex], open[3][mindex], open[4][mindex]}));
  EXPECT_EQ(QStringLiteral("12.5"), open[1].last());
  EXPECT_EQ(QStringLiteral("0.75"), open[2].last());
  // M2 still gets its line with an empty amount: a contract without a matching ledger row is not
  // dropped.
  EXPECT_EQ(QString(), open[3].last());
  EXPECT_EQ(QStringLiteral("สมหญิง"), open[1][firstname]);
  EXPECT_EQ(3, readBack(file(inspection::PaidContractsFile)).size());
  // Heading plus five contracts. M1 appears once here, so this export does not repeat a contract
  // for its ledger rows as the open one does.
  EXPECT_EQ(6, readBack(file(inspection::AllContractsFile)).size());

  // An existing file is replaced only after a Yes.
  const QDateTime before = QFileInfo(file(inspection::AllContractsFile)).lastModified();
  prompter.script(Answer::No);
  s->press(QStringLiteral("Command12"));
  // A new QFileInfo reads the time from disk again, so an overwritten file would show.
  EXPECT_EQ(before, QFileInfo(file(inspection::AllContractsFile)).lastModified());
  EXPECT_TRUE(prompter.asked().last().text.contains(inspection::AllContractsFile));
}

TEST_F(ContractListTest, ThePlanListOffersAPlanAddedWhileTheScreenIsOpen) {
  auto s = open("ft_loan_rec_sh");
  auto* plans = s->findChild<QComboBox*>(QStringLiteral("cboPlan"));
  EXPECT_EQ(1, plans->count()); // the blank entry: no contract has a plan
  // Each plan once, in order; a marked contract's plan is not offered.
  int contract = 0;
  // 47 is added twice and before 45, to test both the removal of duplicates and the sorting.
  for (const char* plan : {"47", "45", "47"})
    add(QStringLiteral("loan_rec"), {{QStringLiteral("rid"), QStringLiteral("M9%1").arg(++contract)},
                                     {QStringLiteral("plan"), QString::fromLatin1(plan)}});
  data::Table(*db, QStringLiteral("loan_rec"))
      .mark(add(QStringLiteral("loan_rec"), {{QStringLiteral("rid"), QStringLiteral("M8")}, {QStringLiteral("plan"), QStringLiteral("46")}}));
  // The list is refilled when the box gets the focus. Sending the event directly does this at
  // once, without needing an active window.
  QFocusEvent in(QEvent::FocusIn);
  QApplication::sendEvent(plans, &in);
  // The blank entry, 45 and 47.
  ASSERT_EQ(3, plans->count());
  EXPECT_EQ(QStringLiteral("45"), plans->itemText(1));
  EXPECT_EQ(QStringLiteral("47"), plans->itemText(2));
}
