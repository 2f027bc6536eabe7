#include "ledger/screens/card_prints.h"
#include "ledger/statement_queries.h"
#include "ledger/status_profiles.h"
#include "ledger_fixture.h"
#include "support/doubles.h"
#include "ui/report/qt_report_printer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// One clerk's session: its connection, prompter, printer and the document
// print screen's card prints.
struct Clerk {
  Clerk(data::Database& db, common::Session& session)
      : context{db, session, prompter, &printer, nullptr, nullptr, QStringLiteral(LOAN_SOURCE_ROOT)},
        prints(ledger::documentCardPrints(context)) {}

  support::ScriptedPrompter prompter;
  support::RecordingReportPrinter printer;
  ui::ScreenContext context;
  std::unique_ptr<ledger::CardPrints> prints;
};

class CardPrintsTest : public LedgerTest {
protected:
  void SetUp() override {
    LedgerTest::SetUp();
    session.gcode = QStringLiteral("1234");
    session.tcompany = QStringLiteral("สำนักงานจังหวัดทดลอง");
  }

  // A contract lent `principle` and disbursed `paid` on 1 January 2005 at 5 %.
  void storeContract(const char* project, const char* rentno, const char* firstname, const char* principle,
                     const char* paid) {
    const QString key = QStringLiteral("1234%1%2").arg(QString::fromLatin1(project), QString::fromLatin1(rentno));
    const QMap<QString, QString> common{{"mindex", key}, {"projcode", project}, {"projname", "โครงการพิมพ์บัตร"},
                                        {"rentno", rentno}};
    auto with = [&](QMap<QString, QString> extra) {
      for (auto it = common.cbegin(); it != common.cend(); ++it)
        extra.insert(it.key(), it.value());
      return extra;
    };
    insert("loan_rec", with({{"rid", key.right(15)}, {"pv_code", "1234"}, {"firstname", QString::fromUtf8(firstname)},
                             {"lastname", "ใจดี"}, {"rentdate", "2005-01-01"}, {"loandate", "2005-01-01"},
                             {"principle", principle}, {"rate", "5"}, {"rate_c", "12"}, {"code", "02"}}));
    insert("loan_iss", with({{"item", "1"}, {"loandate", "2005-01-01"}, {"paid", paid}}));
  }

  // The text of the job printed to a PDF, as pdftotext reads it.
  QString printedText(ui::ReportJob job, support::ScriptedPrompter& prompter) {
    job.mode = ui::ReportJob::Mode::Pdf;
    job.pdfFile = dir.filePath(job.layout + QStringLiteral(".pdf"));
    ui::QtReportPrinter pdf(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
    if (!pdf.print(job))
      return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  common::Session session;
  QTemporaryDir dir;
};

TEST_F(CardPrintsTest, StatusCardPrintedWhileAnotherClerkRunsOneHoldsOnlyThisRunsRows) {
  storeContract("P0001", "00001/2548", "สมชาย", "12000", "10000");
  storeContract("P0001", "00002/2548", "สมหญิง", "30000", "25000");
  Clerk mine(*db, session);
  const std::unique_ptr<data::Database> otherDb = secondUser();
  Clerk theirs(*otherDb, session);

  ASSERT_TRUE(theirs.prints->printContractCard(ledger::cardLayouts::contract, QStringLiteral("1234P000100002/2548"),
                                               {2005, 6, 30}));
  const std::optional<ui::ReportJob> card = mine.prints->printContractCard(
      ledger::cardLayouts::contract, QStringLiteral("1234P000100001/2548"), {2005, 6, 30});
  // The other clerk's card reaches the shared card table meanwhile.
  ASSERT_TRUE(theirs.prints->printContractCard(ledger::cardLayouts::contract, QStringLiteral("1234P000100002/2548"),
                                               {2005, 7, 31}));
  theirs.prints->contractEngine().storeCard();

  ASSERT_TRUE(card.has_value()) << mine.prompter.texts().join(' ').toStdString();
  ASSERT_EQ(mine.printer.jobs().size(), 1);
  EXPECT_EQ(card->layout, QStringLiteral("rep_detail23"));
  EXPECT_EQ(card->values.value(QStringLiteral("mprinciple")).value<common::Decimal>(), baht("12000"));
  const QString text = printedText(*card, mine.prompter);
  EXPECT_TRUE(text.contains(QStringLiteral("สมชาย"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("12,000.00"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("สมหญิง")));
  EXPECT_FALSE(text.contains(QStringLiteral("25,000.00")));
}

// The status card prints the penalty of the intervals that end at rate
// changes in the penalty balance, and the rate recorded with a rate period
// back in force after its end.
TEST_F(CardPrintsTest, StatusCardShowsRateChangePenaltyAndTheRecordedRateAfterAPeriod) {
  storeContract("P0001", "00001/2548", "สมชาย", "10000", "10000");
  const QMap<QString, QString> contract{{"mindex", "1234P000100001/2548"}, {"projcode", "P0001"}, {"rentno", "00001/2548"}};
  auto with = [&](QMap<QString, QString> row) {
    row.insert(contract);
    return row;
  };
  insert("loan_duc", with({{"stu", "7"}, {"rcpno", "งวดชำระเงิน"}, {"duedate", "2005-02-28"}, {"payrec", "1000"},
                           {"dueamount", "1000"}, {"rate_s", "5"}, {"tps", "7"}}));
  insert("loan_cnn", with({{"rid", "123400101/00001"}, {"cmdno", "R0/2548"}, {"cmddate", "2005-02-15"}, {"date", "2005-03-01"},
                           {"startdate", "2005-03-01"}, {"types", "5"}, {"rate", "4"}, {"rate_s", "5"}, {"tps", "1"},
                           {"tps_", "5"}}));
  insert("loan_cnn", with({{"rid", "123400101/00002"}, {"cmdno", "R1/2548"}, {"cmddate", "2005-03-15"}, {"date", "2005-04-01"},
                           {"startdate", "2005-04-01"}, {"enddate", "2005-06-30"}, {"types", "5"}, {"rate", "3"},
                           {"rate_s", "5"}, {"tps", "1"}, {"tps_", "5"}}));
  Clerk mine(*db, session);
  const std::optional<ui::ReportJob> card = mine.prints->printContractCard(
      ledger::cardLayouts::contract, QStringLiteral("1234P000100001/2548"), {2005, 7, 15});
  ASSERT_TRUE(card.has_value()) << mine.prompter.texts().join(' ').toStdString();
  // Rows: opening, instalment, R0 (4 %), R1 (3 %), the end of R1, the as-of row.
  ASSERT_EQ(card->rows.rows.size(), 6);
  const int last = card->rows.rows.size() - 1;
  // Penalty on the 1,000.00 overdue at 12 %: 0.33, 10.19, 29.59 and 4.93, all in the balance.
  EXPECT_EQ(card->rows.value(last, QStringLiteral("bcharge")).value<common::Decimal>(), baht("45.04"));
  EXPECT_EQ(card->rows.value(4, QStringLiteral("rate_n")).value<common::Decimal>(), baht("5"));
  const QString text = printedText(*card, mine.prompter);
  EXPECT_TRUE(text.contains(QStringLiteral("45.04"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("40.11"))) << text.toStdString();
}

// The card row keeps a receipt's money as minus its principal and interest
// (payrec) and minus its penalty (paycharge): the statement's "จำนวนเงิน"
// prints the receipt's whole money from them, a positive amount.
TEST_F(CardPrintsTest, TheStatementPrintsAReceiptsAmountAsItsCardRowHoldsIt) {
  storeContract("P0001", "00001/2548", "สมชาย", "10000", "10000");
  insert("loan_rcp", {{"mindex", "1234P000100001/2548"}, {"projcode", "P0001"}, {"rentno", "00001/2548"},
                      {"rid", "123400103/00001"}, {"rcpno", "2548/0000001"}, {"date", "2005-03-01"}, {"pay", "1000"},
                      {"int", "304.11"}, {"charge", "195.89"}, {"payment", "1500"}, {"rate", "5"}, {"s_flag", "0"}});
  Clerk mine(*db, session);
  const std::optional<ui::ReportJob> card = mine.prints->printContractCard(
      ledger::cardLayouts::contract, QStringLiteral("1234P000100001/2548"), {2005, 6, 30});
  ASSERT_TRUE(card.has_value()) << mine.prompter.texts().join(' ').toStdString();
  const data::ResultTable& rows = card->rows;
  int receipt = -1;
  for (int i = 0; i < rows.rows.size(); ++i)
    if (rows.value(i, QStringLiteral("rcpno")).toString() == QStringLiteral("2548/0000001"))
      receipt = i;
  ASSERT_GE(receipt, 0);
  const auto amount = [&](const char* column) { return rows.value(receipt, QString::fromLatin1(column)).value<common::Decimal>(); };
  EXPECT_EQ(amount("payrec"), baht("-1304.11"));
  EXPECT_EQ(amount("paycharge"), baht("-195.89"));
  EXPECT_EQ(amount("amount"), -(amount("payrec") + amount("paycharge")));

  const QStringList lines = printedText(*card, mine.prompter).split(QLatin1Char('\n'));
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [](const QString& l) { return l.trimmed().startsWith(QStringLiteral("01/03/2548")); });
  ASSERT_NE(line, lines.end()) << lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(line->simplified().section(QLatin1Char(' '), 1, 1), QStringLiteral("1,500.00")) << line->toStdString();
  EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("-1,304.11")));
}

TEST_F(CardPrintsTest, ProjectCardsShowEachContractsOwnLoanAmountInKeyOrder) {
  storeContract("P0002", "00002/2548", "สองเมือง", "30000", "25000");
  storeContract("P0002", "00001/2548", "หนึ่งฤทัย", "12000", "10000");
  storeContract("P0003", "00003/2548", "สามารถ", "50000", "40000");
  Clerk mine(*db, session);
  for (const QString& layout : {ledger::cardLayouts::project, ledger::cardLayouts::projectOther}) {
    SCOPED_TRACE(layout.toStdString());
    const std::optional<ui::ReportJob> cards = mine.prints->printProjectCards(layout, QStringLiteral(" P0002 "), {2005, 6, 30});
    ASSERT_TRUE(cards.has_value()) << mine.prompter.texts().join(' ').toStdString();
    const QString text = printedText(*cards, mine.prompter);
    const qsizetype first = text.indexOf(QStringLiteral("หนึ่งฤทัย")), second = text.indexOf(QStringLiteral("สองเมือง"));
    EXPECT_GE(first, 0) << text.toStdString();
    EXPECT_LT(first, second);
    // Each card's heading, its loan amount before its borrower, is its own contract's.
    const qsizetype firstAmount = text.indexOf(QStringLiteral("12,000.00")),
                    secondAmount = text.indexOf(QStringLiteral("30,000.00"));
    EXPECT_GE(firstAmount, 0);
    EXPECT_LT(firstAmount, first);
    EXPECT_GT(secondAmount, first);
    EXPECT_LT(secondAmount, second);
    EXPECT_FALSE(text.contains(QStringLiteral("สามารถ")));
  }
}

// The project print reads its cards a contract at a time while it paints;
// what it prints is what the whole card, held as one list, prints: every
// contract's card over several pages, its heading repeated, the count of
// rows at the end and "page n of N" on each page.
TEST_F(CardPrintsTest, StreamedProjectPrintIsThePrintOfTheWholeCard) {
  const struct {
    const char* rentno;
    const char* firstname;
    const char* principle;
    int instalments;
  } contracts[] = {{"00002/2548", "สองเมือง", "30000", 23}, {"00001/2548", "หนึ่งฤทัย", "12000", 11},
                   {"00003/2548", "สามารถ", "50000", 30}};
  for (const auto& c : contracts) {
    storeContract("P0002", c.rentno, c.firstname, c.principle, c.principle);
    const QString key = QStringLiteral("1234P0002") + QString::fromLatin1(c.rentno);
    for (int m = 1; m <= c.instalments; ++m)
      insert("loan_duc", {{"mindex", key}, {"projcode", "P0002"}, {"rentno", c.rentno}, {"stu", "7"},
                          {"rcpno", "งวดชำระเงิน"}, {"duedate", QDate(2005, 1, 31).addMonths(m).toString(Qt::ISODate)},
                          {"payrec", "500"}, {"dueamount", "500"}, {"rate_s", "5"}, {"tps", "7"}});
  }
  storeContract("P0003", "00004/2548", "สี่แยก", "9000", "9000");
  const QDate asOf(2008, 6, 30);
  Clerk mine(*db, session);
  ledger::CardEngine whole(*db, ledger::documentProjectCardProfile());
  ASSERT_TRUE(whole.runProject(QStringLiteral("P0002"), asOf).ok());
  const data::ResultTable rows = ledger::statementRows(*db, whole.card());
  ASSERT_GT(rows.rows.size(), 60);

  for (const QString& layout : {ledger::cardLayouts::project, ledger::cardLayouts::projectOther}) {
    SCOPED_TRACE(layout.toStdString());
    const std::optional<ui::ReportJob> streamed = mine.prints->printProjectCards(layout, QStringLiteral("P0002"), asOf);
    ASSERT_TRUE(streamed.has_value()) << mine.prompter.texts().join(' ').toStdString();
    ASSERT_TRUE(streamed->source);
    EXPECT_TRUE(streamed->rows.rows.isEmpty());
    ui::ReportJob list = *streamed;
    list.source.reset();
    list.rows = rows;

    const QString listed = support::printedText(mine.prompter, list, QStringLiteral(LOAN_SOURCE_ROOT));
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(support::printedText(mine.prompter, *streamed, QStringLiteral(LOAN_SOURCE_ROOT)), listed);
    EXPECT_GE(listed.count(QLatin1Char('\f')), 6) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QString::number(rows.rows.size()))) << listed.toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("สี่แยก")));
  }
  // The print keeps no card: the session's card is the last contract print's.
  EXPECT_TRUE(mine.prints->projectEngine().card().isEmpty());
}

TEST_F(CardPrintsTest, NoCardIsPrintedWithoutAContractOrProjectAndADate) {
  storeContract("P0001", "00001/2548", "สมชาย", "12000", "10000");
  Clerk mine(*db, session);
  using Print = std::function<std::optional<ui::ReportJob>(ledger::CardPrints&)>;
  const struct {
    const char* name;
    Print print;
    QString refusal;
  } cases[] = {
      {"no contract", [](ledger::CardPrints& p) { return p.printContractCard(ledger::cardLayouts::contract, QStringLiteral("  "), {2005, 6, 30}); },
       ledger::refusals::noContract},
      {"a contract's beginning", [](ledger::CardPrints& p) { return p.printContractCard(ledger::cardLayouts::contract, QStringLiteral("1234P0001"), {2005, 6, 30}); },
       ledger::refusals::unknownContract},
      {"no date", [](ledger::CardPrints& p) { return p.printContractCard(ledger::cardLayouts::contract, QStringLiteral("1234P000100001/2548"), {}); },
       ledger::refusals::noDate},
      {"no project", [](ledger::CardPrints& p) { return p.printProjectCards(ledger::cardLayouts::project, QString(), {2005, 6, 30}); },
       ledger::refusals::noProject},
      {"no project's date", [](ledger::CardPrints& p) { return p.printProjectCards(ledger::cardLayouts::project, QStringLiteral("P0001"), {}); },
       ledger::refusals::noDate},
      {"a project no contract carries", [](ledger::CardPrints& p) { return p.printProjectCards(ledger::cardLayouts::project, QStringLiteral("P000"), {2005, 6, 30}); },
       ledger::refusals::unknownProject},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mine.prompter.script(common::Answer::Ok);
    EXPECT_FALSE(c.print(*mine.prints).has_value());
    EXPECT_EQ(mine.prompter.texts().last(), c.refusal);
  }
  EXPECT_TRUE(mine.printer.jobs().isEmpty());
}

} // namespace
