#include "ledger/court_run.h"
#include "ledger/old_contract_card.h"
#include "ledger/screens/court_cards.h"
#include "ledger_fixture.h"
#include "support/doubles.h"
#include "ui/report/qt_report_printer.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString OldKey = QStringLiteral("1234P000100007/2540");
const QString CourtKey = QStringLiteral("1234P000800001/2547");
const QDate CourtOrder(2004, 1, 1);

QString pdfText(support::ScriptedPrompter& prompter, ui::ReportJob job) {
  QTemporaryDir dir;
  job.mode = ui::ReportJob::Mode::Pdf;
  job.pdfFile = dir.filePath(QStringLiteral("card.pdf"));
  ui::QtReportPrinter pdf(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
  if (!pdf.print(job))
    return {};
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A court-order contract that replaced an old contract on 1 January 2004.
class CourtCardsTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    insert("province", {{"pvscode", "1234"}, {"pv_name", "จังหวัดทดลอง"}});
    const QMap<QString, QString> old{{"mindex", OldKey}, {"projcode", "P0001"}, {"projname", "โครงการเดิม"},
                                     {"rentno", "00007/2540"}};
    insert("loan_rec", with(old, {{"rid", "R1"}, {"pv_code", "1234"}, {"firstname", "สมศักดิ์"}, {"code", "01"},
                                  {"rentdate", "1997-06-01"}, {"loandate", "1997-06-01"}, {"principle", "50000"},
                                  {"rate", "0"}}));
    insert("loan_iss", with(old, {{"item", "1"}, {"loandate", "1997-06-01"}, {"principle", "50000"}, {"paid", "30000"}}));
    insert("loan_iss", with(old, {{"item", "2"}, {"loandate", "1998-06-01"}, {"principle", "50000"}, {"paid", "20000"}}));
    // Dated after the court order: not on the old contract's card.
    insert("loan_rcp", with(old, {{"rid", "123414701/00009"}, {"rcpno", "2547/0000009"}, {"date", "2004-01-02"},
                                  {"pay", "1000"}, {"s_flag", "0"}}));

    const QMap<QString, QString> court{{"mindex", CourtKey}, {"projcode", "P0008"}, {"projname", "คดีศาล"},
                                       {"rentno", "00001/2547"}};
    insert("loan_rec", with(court, {{"rid", "R2"}, {"pv_code", "1234"}, {"firstname", "สมปอง"}, {"code", "08"},
                                    {"stu", "1"}, {"ref_id", OldKey}, {"trnf_date", "2004-01-01"},
                                    {"rentdate", "2003-06-01"}, {"loandate", "2004-01-01"}, {"principle", "100000"},
                                    {"bcapital", "10000"}, {"binterest", "500"}, {"rate", "5"}}));
    insert("loan_rcp", with(court, {{"rid", "123414701/00001"}, {"rcpno", "ปน.Zov00001/2547"}, {"date", "2004-02-01"},
                                    {"pay", "-2000"}, {"int", "-200"}, {"rate", "5"}, {"s_flag", "1"}}));
    insert("loan_rcp", with(court, {{"rid", "123414701/00002"}, {"rcpno", "2547/0000001"}, {"date", "2004-04-14"},
                                    {"pay", "700"}, {"int", "300"}, {"rate", "5"}, {"s_flag", "0"}}));
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, &printer, nullptr, nullptr, QStringLiteral(LOAN_SOURCE_ROOT)});
  }

  static QMap<QString, QString> with(const QMap<QString, QString>& common, QMap<QString, QString> extra) {
    for (auto it = common.cbegin(); it != common.cend(); ++it)
      extra.insert(it.key(), it.value());
    return extra;
  }

  common::Session session;
  support::ScriptedPrompter prompter;
  support::RecordingReportPrinter printer;
  std::unique_ptr<ui::ScreenContext> context;
};

TEST_F(CourtCardsTest, OldContractCardPrintsTheOldContractUpToTheCourtOrder) {
  ledger::CardEngine engine(*db, ledger::oldContractCardProfile());
  ASSERT_TRUE(ledger::printOldContractCard(*context, engine, OldKey + QStringLiteral(" "), CourtOrder, {2026, 12, 26}))
      << prompter.texts().join(' ').toStdString();
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& job = printer.jobs().first();
  EXPECT_EQ(job.layout, QStringLiteral("rep_loan_detail22"));
  // The old contract's principal, not the first disbursement.
  EXPECT_EQ(data::asDecimal(job.values.value(QStringLiteral("mprinciple"))), common::Decimal(50000));
  EXPECT_EQ(job.values.value(QStringLiteral("x_date")).toDate(), CourtOrder);
  EXPECT_EQ(job.values.value(QStringLiteral("rdate")).toDate(), QDate(2026, 12, 26));
  ASSERT_EQ(job.rows.rows.size(), 3); // two disbursements and the as-of row
  EXPECT_EQ(job.rows.value(2, QStringLiteral("date")).toDate(), CourtOrder);

  const QString text = pdfText(prompter, job);
  EXPECT_TRUE(text.contains(QStringLiteral("สัญญาเก่า"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("สมศักดิ์")));
  EXPECT_TRUE(text.contains(QStringLiteral("จังหวัดทดลอง")));
  EXPECT_TRUE(text.contains(QStringLiteral("50,000.00")));
}

TEST_F(CourtCardsTest, OldContractCardRefusesWithoutItsInputs) {
  const struct {
    const char* name;
    QString refId;
    QDate date;
    QString message;
  } cases[] = {
      {"NoOldContract", QStringLiteral("  "), CourtOrder, ledger::courtCardRefusals::noOldContract},
      {"NoCourtOrderDate", OldKey, QDate(), ledger::courtCardRefusals::noCourtOrderDate},
      {"UnknownOldContract", QStringLiteral("1234P0001"), CourtOrder, ledger::courtCardRefusals::unknownOldContract},
  };
  ledger::CardEngine engine(*db, ledger::oldContractCardProfile());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.script(common::Answer::Ok);
    EXPECT_FALSE(ledger::printOldContractCard(*context, engine, c.refId, c.date, {2026, 12, 26}));
    EXPECT_EQ(prompter.texts().last(), c.message);
  }
  EXPECT_TRUE(printer.jobs().isEmpty());
  EXPECT_TRUE(engine.card().isEmpty());
}

TEST_F(CourtCardsTest, CourtCardPrintsItsThreeTracksWithTheJudgementPrincipal) {
  ledger::CardEngine engine(*db, ledger::courtCardProfile());
  ASSERT_TRUE(ledger::printCourtCard(*context, engine, CourtKey, {2004, 6, 26}))
      << prompter.texts().join(' ').toStdString();
  ASSERT_EQ(printer.jobs().size(), 1);
  const ui::ReportJob& job = printer.jobs().first();
  EXPECT_EQ(job.layout, QStringLiteral("rep_loan_judge_detail"));
  // The court order's principal and the set-up's.
  EXPECT_EQ(data::asDecimal(job.values.value(QStringLiteral("mprinciple"))), common::Decimal(12000));
  EXPECT_EQ(job.values.value(QStringLiteral("x_date")).toDate(), QDate(2004, 6, 26));
  EXPECT_EQ(job.rows.rows.size(), 4);

  const QString text = pdfText(prompter, job);
  EXPECT_TRUE(text.contains(QStringLiteral("สัญญาฟ้องศาล"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("สมปอง")));
  EXPECT_TRUE(text.contains(QStringLiteral("12,000.00")));
  EXPECT_TRUE(text.contains(QStringLiteral("9,620.00"))); // the judgement principal after the receipt
  EXPECT_TRUE(text.contains(QStringLiteral("11,820.00"))); // the contractual principal after it
}

TEST_F(CourtCardsTest, CourtCardRefusesWithoutAContract) {
  ledger::CardEngine engine(*db, ledger::courtCardProfile());
  prompter.script(common::Answer::Ok);
  EXPECT_FALSE(ledger::printCourtCard(*context, engine, QString(), {2004, 6, 26}));
  EXPECT_EQ(prompter.texts(), QStringList{ledger::refusals::noContract});
  EXPECT_TRUE(printer.jobs().isEmpty());
}
