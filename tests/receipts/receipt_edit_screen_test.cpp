#include "receipt_screen_fixture.h"
#include "support/clerk.h"

#include "bank/year_end_corrections.h"

#include "common/messages.h"
#include "common/thai_calendar.h"
#include "data/transaction.h"
#include "exchange/old_data.h"
#include "platform/tablefile/table_file.h"
#include "receipts/receipt_numbers.h"
#include "receipts/screens/receipt_edit_screen.h"
#include "support/doubles.h"
#include "ui/fields/field_behaviour.h"
#include "ui/report/qt_report_printer.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <tuple>

using common::Answer;
using common::Decimal;
using receipts::ReceiptEditScreen;
namespace msg = common::messages;

namespace {

const QString Key = QStringLiteral("1234P002000020/2557");
const QString OtherKey = QStringLiteral("1234P002000021/2557");
// 272 days of 4 % on 36 500 to the fiscal-year end: 1 088.00 carried, then
// 10 days more to the receipt: 40.00 of the new year.
const QDate ReceiptDate(2014, 10, 10);
const QString ReceiptNumber = QStringLiteral("2558/0000001");

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The receipt-edit and display screens over one contract of 36 500 baht at
// 4 % from 1 January 2014 with one counter receipt of 10 October 2014 that
// paid the carried interest 1 088.00, 40.00 of the year's and 2 000.00 of
// principal; a bank receipt and an adjustment document of another contract.
class ReceiptEditScreenTest : public ReceiptScreenTest {
public:
  void SetUp() override {
    ReceiptScreenTest::SetUp();
    context->printer = &printer;
    context->rows = &rows;
    storeContract(Key, "00020/2557", "สมชาย");
    storeContract(OtherKey, "00021/2557", "สมหญิง");
    receiptRowno = storeReceipt({{"rid", QStringLiteral("123405710/00001")},
                                 {"mindex", Key},
                                 {"rentno", QStringLiteral("00020/2557")},
                                 {"date", ReceiptDate},
                                 {"rcpno", ReceiptNumber},
                                 {"rcpno1", ReceiptNumber},
                                 {"pay", money("2000")},
                                 {"pcapital", money("2000")},
                                 {"int", money("1128")},
                                 {"pint_1", money("1088")},
                                 {"pint_2", money("40")},
                                 {"payment", money("3128")},
                                 // Stored by the issue screen; an edit without a run keeps them.
                                 {"bcapital", money("34500.11")},
                                 {"pcap_1", money("12.34")},
                                 {"pcap_2", money("1987.66")},
                                 {"pother", money("7.50")},
                                 {"rate_n", money("4")}});
    storeReceipt({{"rid", QStringLiteral("123405710/00002")},
                  {"mindex", OtherKey},
                  {"rentno", QStringLiteral("00021/2557")},
                  {"date", ReceiptDate.addDays(1)},
                  {"rcpno", QStringLiteral("2558/0000002")},
                  {"pay", money("100")},
                  {"pcapital", money("100")},
                  {"stu", 1}});
    storeReceipt({{"rid", QStringLiteral("123415710/00001")},
                  {"mindex", OtherKey},
                  {"rentno", QStringLiteral("00021/2557")},
                  {"date", ReceiptDate},
                  {"rcpno", QStringLiteral("ปป.00001")},
                  {"pcapital", money("300")},
                  {"s_flag", 1}});
  }

  void storeContract(const QString& key, const char* rentno, const char* firstname) {
    ReceiptScreenTest::storeContract(key, rentno, firstname, false);
    insert("loan_duc", {{"mindex", key},
                        {"stu", QStringLiteral("8")},
                        {"rcpno", QStringLiteral("งวดตามบัญชี")},
                        {"duedate", QDate(2014, 9, 30)},
                        {"payrec", money("0")},
                        {"rate_s", money("4")},
                        {"rate_n", money("4")},
                        {"tps", 8}});
  }

  // A receipt row of office 1234 and the test's project; s_flag and stu 0 unless given.
  qint64 storeReceipt(FieldValues values) {
    values << QPair<const char*, QVariant>{"pv_code", QStringLiteral("1234")}
           << QPair<const char*, QVariant>{"projcode", QStringLiteral("P0020")}
           << QPair<const char*, QVariant>{"projname", QStringLiteral("โครงการออกใบเสร็จ")}
           << QPair<const char*, QVariant>{"item", 1};
    const auto has = [&values](const char* f) {
      return std::any_of(values.cbegin(), values.cend(), [f](const auto& v) { return qstrcmp(v.first, f) == 0; });
    };
    for (const char* f : {"s_flag", "stu"})
      if (!has(f))
        values << QPair<const char*, QVariant>{f, 0};
    return insert("loan_rcp", values);
  }

  std::unique_ptr<ReceiptEditScreen> open(ui::ScreenContext& on, ReceiptEditScreen::Mode mode) {
    auto s = std::make_unique<ReceiptEditScreen>(on, mode);
    controls = [this](const QString& name) { return screen->control(name); };
    fieldSets = {&s->fields()};
    s->show();
    return s;
  }
  std::unique_ptr<ReceiptEditScreen> openEdit(ui::ScreenContext& on) { return open(on, ReceiptEditScreen::Mode::Edit); }

  QTableView* grid() const { return qobject_cast<QTableView*>(w("Grid1")); }
  // The record numbers the list shows, in its order.
  QStringList listed() const {
    QStringList rids;
    for (int r = 0; r < grid()->model()->rowCount(); ++r)
      rids << grid()->model()->index(r, 1).data().toString().trimmed();
    return rids;
  }
  // Clicks the list's row of that record number, in column `column` (1 for the record number).
  void pick(const QString& rid, int column = 1) {
    const int r = int(listed().indexOf(rid));
    ASSERT_GE(r, 0) << rid.toStdString();
    emit grid()->clicked(grid()->model()->index(r, column));
  }
  void process(const QDate& payDate) {
    set("txtPay_date", payDate);
    click("cmdProcess");
  }
  Decimal amount(const char* name) const { return value(name).value<Decimal>(); }
  data::Record receipt() { return *data::Table(*db, QStringLiteral("loan_rcp")).byRowno(receiptRowno); }
  Decimal stored(const char* field) { return receipt().value(QString::fromLatin1(field)).value<Decimal>(); }

  support::RecordingReportPrinter printer;
  support::ScriptedRowPresenter rows;
  qint64 receiptRowno = 0;
  std::unique_ptr<ReceiptEditScreen> screen;
};

TEST_F(ReceiptEditScreenTest, PickFillsTheReceiptAndItsContractAndLocksTheKeyFields) {
  screen = openEdit(*context);
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rcp_ed11"));
  // Counter receipts only, in receipt-date order; no bank receipt, no adjustment document.
  EXPECT_EQ(listed(), QStringList{QStringLiteral("123405710/00001")});
  EXPECT_FALSE(enabled("cmdSave"));
  EXPECT_TRUE(enabled("cmdFind"));
  // A click on a column that only shows picks nothing.
  pick(QStringLiteral("123405710/00001"), 13);
  EXPECT_TRUE(text("txtRid").isEmpty());

  const auto tint = [this](int column) { return grid()->model()->index(0, column).data(Qt::BackgroundRole); };
  EXPECT_FALSE(tint(1).isValid()) << "nothing stands out before a pick";

  pick(QStringLiteral("123405710/00001"), 7);
  EXPECT_EQ(text("txtRid"), QStringLiteral("123405710/00001"));
  EXPECT_EQ(tint(1).value<QColor>(), QColor(255, 255, 160)) << "the picked receipt stands out";
  EXPECT_FALSE(tint(13).isValid()) << "in its first columns only";
  EXPECT_EQ(text("txtBook"), QStringLiteral("2558"));
  EXPECT_EQ(text("txtSbook"), QStringLiteral("0000001"));
  EXPECT_EQ(value("txtPay_date").toDate(), ReceiptDate);
  EXPECT_EQ(amount("txtAmount"), baht("2000"));
  EXPECT_EQ(amount("txtPamount"), baht("3128"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(text("txtPt_name"), QStringLiteral("โครงการหลักทดสอบ"));
  EXPECT_EQ(text("txtProvince"), QStringLiteral("เชียงใหม่"));
  EXPECT_EQ(text("txtCname"), QStringLiteral("สมศรี รักงาน"));
  EXPECT_TRUE(enabled("cmdSave"));
  EXPECT_FALSE(enabled("cmdFind"));
  // The record number names the row being rewritten, and the contract stays the receipt's.
  for (const char* name : {"txtRid", "txtRentno", "txtProjname", "txtProjcode"})
    EXPECT_TRUE(ui::isFieldReadOnly(w(name))) << name;
  EXPECT_FALSE(ui::isFieldReadOnly(w("txtRcp_no")));

  // Closing over a typed change asks first; No keeps the screen and what was typed.
  auto* interest = qobject_cast<QLineEdit*>(w("txtInt"));
  interest->setText(QStringLiteral("1,000.00"));
  emit interest->textEdited(interest->text());
  prompter.script({Answer::No, Answer::Yes});
  screen->close();
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(prompter.texts().last(), msg::ExitWork);
  screen->close();
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(stored("int"), baht("1128"));
}

// The fund's ledgers (the month ledger of the old-data step, the yearly one
// of the year-end step) hold the receipt's payment row after a year end that
// left 100.00 of interest unpaid: it settles 130.00 of interest, clearing the
// carried 100.00, so its pint_0 is 0 and its own pint_1 100.00. Each step
// stores that split, and the receipt-edit screen shows it back.
TEST_F(ReceiptEditScreenTest, ALedgersInterestSplitIsShownBackAsTheLedgerSplitIt) {
  QList<data::Field> fields{data::text(QStringLiteral("mid"), 1), data::text(QStringLiteral("rcpno"), 30),
                            data::text(QStringLiteral("mindex"), 21)};
  for (const char* f : {"payment", "pcapital", "pinterest", "pint_0", "pint_1", "pint_2", "pcharge", "dcapital",
                        "dinterest", "dcharge"})
    fields << data::number(QString::fromLatin1(f), 12, 2);
  const auto writeLedger = [&](const char* file) {
    const data::TableSchema schema{QString::fromLatin1(file).section(QLatin1Char('.'), 0, 0), fields, {}};
    data::Record row(schema);
    row.setValue(QStringLiteral("mid"), QStringLiteral("9"));
    row.setValue(QStringLiteral("rcpno"), ReceiptNumber);
    row.setValue(QStringLiteral("mindex"), Key);
    for (const auto& [field, value] : {std::pair{"payment", "130.00"}, {"pinterest", "130.00"}, {"pint_0", "0"},
                                       {"pint_1", "100.00"}, {"pint_2", "30.00"}})
      row.setValue(QString::fromLatin1(field), money(value));
    platform::tablefile::write(QDir(installation.dataFolder()).filePath(QString::fromLatin1(file)), schema, {row});
  };
  const struct {
    const char* name;
    std::function<void()> run;
  } writers[] = {
      {"the old-data step from the month ledger",
       [&] {
         writeLedger("wexas_m.dbf");
         for (const exchange::OldDataButton& b : exchange::oldDataButtons())
           if (b.name == QLatin1String("Command64")) {
             exchange::OldDataPlace place{*db, installation.root(), {}};
             b.run(place);
           }
       }},
      {"the year-end step from the yearly ledger",
       [&] {
         writeLedger("wexas_y.dbf");
         bank::YearEndSet set(*db, QStringLiteral("1234"));
         ASSERT_EQ(set.takePaymentSplits(bank::readYearLedger(installation.dataFolder())), 1);
         set.save({}, ReceiptDate);
       }},
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    {
      data::Table receipts(*db, QStringLiteral("loan_rcp"));
      data::Record r = *receipts.byRowno(receiptRowno);
      r.setValue(QStringLiteral("pint_1"), money("0"));
      r.setValue(QStringLiteral("pint_2"), money("0"));
      receipts.update(r);
    }
    writer.run();
    EXPECT_EQ(stored("pint_1"), baht("100.00"));
    EXPECT_EQ(stored("pint_2"), baht("30.00"));
    screen = openEdit(*context);
    pick(QStringLiteral("123405710/00001"));
    EXPECT_EQ(amount("txtPint_1"), baht("100.00"));
    EXPECT_EQ(amount("txtPint_2"), baht("30.00"));
    screen->close();
    screen.reset();
  }
}

// The balances shown are those before the receipt, whichever date the run
// takes: on the receipt date the receipt is left out and the as-of row is
// read; a day later the receipt's own row is. The carried interest due is
// 1 088.00 either way; the receipt's stored pint_1 is added only to the
// carried interest left after it on its own row.
TEST_F(ReceiptEditScreenTest, ProcessShowsTheBalancesBeforeTheReceipt) {
  screen = openEdit(*context);
  pick(QStringLiteral("123405710/00001"));
  struct Case {
    QDate payDate;
    const char* unpaid;
  };
  for (const Case& c : {Case{ReceiptDate, "0"}, Case{ReceiptDate.addDays(1), "-2000"}}) {
    SCOPED_TRACE(c.payDate.toString(Qt::ISODate).toStdString());
    process(c.payDate);
    ASSERT_EQ(prompter.texts(), QStringList());
    EXPECT_EQ(value("txtDue_date").toDate(), ReceiptDate);
    EXPECT_EQ(value("txtDate").toDate(), ReceiptDate);
    EXPECT_EQ(amount("txt_principle"), baht("36500"));
    EXPECT_EQ(amount("txt_credit"), baht("36500"));
    EXPECT_EQ(amount("txt_totint"), baht("1128"));
    EXPECT_EQ(amount("txt_pay"), baht("1088"));
    EXPECT_EQ(amount("txt_interest"), baht("40"));
    EXPECT_EQ(amount("txt_totloan"), baht("37628"));
    EXPECT_EQ(amount("txtUnpaid"), baht(c.unpaid));
    EXPECT_EQ(amount("txtRate_n"), baht("4"));
  }
  // The split works from those balances: interest first, the carried part before the rest.
  enter("txtPamount");
  ASSERT_TRUE(enabled("cmdPay"));
  struct Split {
    const char* amount, *interest, *carried, *current, *principal;
  };
  for (const Split& s : {Split{"500", "500", "500", "0", "0"}, Split{"1100", "1100", "1088", "12", "0"},
                         Split{"5000", "1128", "1088", "40", "3872"}}) {
    set("txtPamount", money(s.amount));
    click("cmdPay");
    EXPECT_EQ(amount("txtInt"), baht(s.interest)) << s.amount;
    EXPECT_EQ(amount("txtPint_1"), baht(s.carried)) << s.amount;
    EXPECT_EQ(amount("txtPint_2"), baht(s.current)) << s.amount;
    EXPECT_EQ(amount("txtPay"), baht(s.principal)) << s.amount;
    EXPECT_EQ(amount("txtAmount"), baht(s.principal)) << s.amount;
  }
  enter("txtAmount");
  set("txtAmount", money("1000"));
  click("cmdCapital");
  EXPECT_EQ(amount("txtPamount"), baht("2128"));
  EXPECT_EQ(amount("txtPay"), baht("1000"));
}

TEST_F(ReceiptEditScreenTest, ProcessWithoutAContractOrACardRowSaysSoAndLeavesTheBoxesEmpty) {
  screen = openEdit(*context);
  prompter.script({Answer::Ok, Answer::Ok});
  click("cmdProcess");
  EXPECT_EQ(prompter.texts().last(), ledger::refusals::noContract);
  EXPECT_TRUE(text("txt_principle").isEmpty());
  // A contract found by its number but no dates to run to: the empty box is named.
  set("txtRentno", QStringLiteral("00021/2557"));
  leave("txtRentno");
  EXPECT_EQ(text("txtMindex"), OtherKey);
  set("txtRcp_date", ReceiptDate);
  click("cmdProcess");
  EXPECT_EQ(prompter.texts().last(), common::messages::DateNotEntered.arg(QStringLiteral("วันที่ชำระ")));
  enter("txtPamount");
  EXPECT_FALSE(enabled("cmdPay"));
}

// The save rewrites the picked row in one transaction: what the boxes hold,
// the totals made from the parts as stored, the stamp. The principal parts
// and the balance after the receipt change only with a run of this receipt
// on the dates shown.
TEST_F(ReceiptEditScreenTest, SaveRewritesThePickedRowAndKeepsThePrincipalPartsWithoutARun) {
  struct Case {
    const char* name;
    std::optional<QDate> runTo;
    bool dateChangedAfterRun;
    const char* bcapital, *pcap1, *pcap2;
  };
  for (const Case& c : {Case{"no run", std::nullopt, false, "34500.11", "12.34", "1987.66"},
                        Case{"run of this receipt", ReceiptDate.addDays(1), false, "34600", "0", "1900"},
                        Case{"run for another date", ReceiptDate.addDays(1), true, "34500.11", "12.34", "1987.66"}}) {
    SCOPED_TRACE(c.name);
    const data::Record original = receipt();
    screen = openEdit(*context);
    const QStringList others = snapshot({QStringLiteral("loan_rec")});
    pick(QStringLiteral("123405710/00001"));
    if (c.runTo)
      process(*c.runTo);
    set("txtPay", money("1900"));
    set("txtAmount", money("1900"));
    set("txtInt", money("1100"));
    set("txtPint_2", money("12"));
    set("txtRcp_no", QStringLiteral("2558/0000009"));
    if (c.dateChangedAfterRun)
      set("txtRcp_date", ReceiptDate.addDays(-1));
    click("cmdSave");
    ASSERT_EQ(prompter.texts(), QStringList()) << messages().toStdString();
    const data::Record r = receipt();
    EXPECT_EQ(r.value(QStringLiteral("pay")).value<Decimal>(), baht("1900"));
    EXPECT_EQ(r.value(QStringLiteral("pcapital")).value<Decimal>(), baht("1900"));
    EXPECT_EQ(r.value(QStringLiteral("payment")).value<Decimal>(), baht("3000"));
    EXPECT_EQ(r.value(QStringLiteral("pint_2")).value<Decimal>(), baht("12"));
    EXPECT_EQ(r.value(QStringLiteral("bcapital")).value<Decimal>(), baht(c.bcapital));
    EXPECT_EQ(r.value(QStringLiteral("pcap_1")).value<Decimal>(), baht(c.pcap1));
    EXPECT_EQ(r.value(QStringLiteral("pcap_2")).value<Decimal>(), baht(c.pcap2));
    const QDate date = c.dateChangedAfterRun ? ReceiptDate.addDays(-1) : ReceiptDate;
    EXPECT_EQ(r.value(QStringLiteral("date")).toDate(), date);
    EXPECT_EQ(r.text(QStringLiteral("mindex_2")), Key + date.toString(QStringLiteral("yyyyMMdd")) +
                                                     QStringLiteral("2558/0000009"));
    EXPECT_EQ(r.text(QStringLiteral("mindex1")), Key + date.toString(QStringLiteral("yyyyMMdd")));
    // What the screen never writes stays as stored; the contract is not stamped.
    EXPECT_EQ(r.text(QStringLiteral("rcpno1")), ReceiptNumber);
    EXPECT_EQ(r.value(QStringLiteral("pother")).value<Decimal>(), baht("7.50"));
    EXPECT_EQ(r.value(QStringLiteral("rate_n")).value<Decimal>(), baht("4"));
    EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
    EXPECT_EQ(r.text(QStringLiteral("cname")), QStringLiteral("สมศรี รักงาน"));
    EXPECT_TRUE(r.value(QStringLiteral("date_e")).toDateTime().isValid());
    EXPECT_EQ(snapshot({QStringLiteral("loan_rec")}), others);
    // Saved: the fields stay, Save waits for the next pick, the screen may close.
    EXPECT_FALSE(enabled("cmdSave"));
    EXPECT_TRUE(enabled("cmdCancel"));
    EXPECT_TRUE(enabled("cmdExit"));
    EXPECT_EQ(amount("txtPay"), baht("1900"));
    screen.reset();
    data::Table(*db, QStringLiteral("loan_rcp")).update(original);
  }
}

// The total of an edited receipt is principal, interest and penalty, as at
// issue, however often it is edited.
TEST_F(ReceiptEditScreenTest, AnEditedReceiptsTotalKeepsItsPenalty) {
  const data::Record original = receipt();
  screen = openEdit(*context);
  clerk::sitAt(screen.get());
  for (const char* penalty : {"250", "75.5"}) {
    SCOPED_TRACE(penalty);
    pick(QStringLiteral("123405710/00001"));
    clerk::typeAndTab(w("txtCharge"), QString::fromLatin1(penalty));
    clerk::click(screen->findChild<QPushButton*>(QStringLiteral("cmdSave")));
    ASSERT_EQ(prompter.texts(), QStringList()) << messages().toStdString();
    EXPECT_EQ(stored("charge"), baht(penalty));
    EXPECT_EQ(stored("payment"), baht("3128") + baht(penalty));
  }
  screen.reset();
  data::Table(*db, QStringLiteral("loan_rcp")).update(original);
}

TEST_F(ReceiptEditScreenTest, TickingTheBankBoxMovesTheReceiptOutOfTheList) {
  screen = openEdit(*context);
  pick(QStringLiteral("123405710/00001"));
  set("ck1", true);
  click("cmdSave");
  ASSERT_EQ(prompter.texts(), QStringList()) << messages().toStdString();
  EXPECT_EQ(receipt().value(QStringLiteral("stu")).toLongLong(), 1);
  click("cmdCancel");
  EXPECT_EQ(listed(), QStringList());
  EXPECT_TRUE(text("txtRid").isEmpty());
  // The balances of the last run are not Cancel's to empty.
  EXPECT_TRUE(enabled("cmdFind"));
  EXPECT_FALSE(enabled("cmdSave"));
}

// A save that cannot be stored says so, stores nothing and keeps what was typed.
TEST_F(ReceiptEditScreenTest, AFailedSaveStoresNothingAndKeepsWhatWasTyped) {
  storeReceipt({{"rid", QStringLiteral("123405710/00003")},
                {"mindex", OtherKey},
                {"rentno", QStringLiteral("00021/2557")},
                {"date", ReceiptDate},
                {"rcpno", QStringLiteral("2558/0000003")}});
  struct Case {
    const char* name;
    std::function<void(ReceiptEditScreenTest&)> meanwhile;
    QString typedNumber;
    QString message;
  };
  const Case cases[] = {
      {"a receipt number another receipt holds", {}, QStringLiteral("2558/0000003"),
       receipts::receiptNumberExistsMessage()},
      {"the receipt deleted by another user",
       [](ReceiptEditScreenTest& t) { data::Table(*t.db, QStringLiteral("loan_rcp")).mark(t.receiptRowno); },
       ReceiptNumber, QStringLiteral("รหัสนี้ไม่มีในระบบ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen = openEdit(*context);
    pick(QStringLiteral("123405710/00001"));
    const QStringList before = snapshot({QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")});
    set("txtInt", money("999"));
    set("txtRcp_no", c.typedNumber);
    if (c.meanwhile)
      c.meanwhile(*this);
    const QStringList stored = snapshot({QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")});
    prompter.script(Answer::Ok);
    click("cmdSave");
    ASSERT_FALSE(prompter.texts().isEmpty());
    EXPECT_EQ(prompter.texts().last(), c.message);
    EXPECT_EQ(prompter.asked().last().title, msg::CheckTitle);
    EXPECT_EQ(snapshot({QStringLiteral("loan_rcp"), QStringLiteral("loan_rec")}), stored);
    EXPECT_EQ(amount("txtInt"), baht("999"));
    EXPECT_EQ(text("txtRcp_no"), c.typedNumber);
    EXPECT_TRUE(enabled("cmdSave"));
    if (!c.meanwhile) {
      EXPECT_EQ(stored, before);
    }
  }
}

// Two clerks on connections of their own pick the same receipt; the second
// to save is asked about the field both changed. Yes writes hers and keeps
// the other's change to another field; No leaves the other's row as it is.
TEST_F(ReceiptEditScreenTest, TwoClerksEditingOneReceiptAreAskedAboutTheFieldBothChanged) {
  for (const Answer answer : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    const data::Record original = receipt();
    const qsizetype asked = prompter.texts().size();
    screen = openEdit(*context);
    pick(QStringLiteral("123405710/00001"));
    set("txtInt", money("1100"));
    set("txtPay", money("1900"));

    auto otherDb = data::openOfficeDatabase(settings);
    common::Session otherSession = session;
    otherSession.pcUserID = QStringLiteral("somchai");
    otherSession.PcName = QStringLiteral("สมชาย ขยัน");
    support::ScriptedPrompter otherPrompter;
    ui::ScreenContext other{*otherDb, otherSession, otherPrompter, nullptr, nullptr, nullptr, installation.root(), nullptr};
    auto mine = std::move(screen);
    screen = openEdit(other);
    pick(QStringLiteral("123405710/00001"));
    set("txtInt", money("1120"));
    set("txtCharge", money("5"));
    click("cmdSave");
    ASSERT_EQ(otherPrompter.texts(), QStringList());
    screen.reset();

    screen = std::move(mine);
    fieldSets = {&screen->fields()};
    prompter.script(answer);
    click("cmdSave");
    ASSERT_EQ(prompter.texts().mid(asked), QStringList{msg::ChangedByOther});
    const data::Record r = receipt();
    const bool yes = answer == Answer::Yes;
    EXPECT_EQ(r.value(QStringLiteral("int")).value<Decimal>(), baht(yes ? "1100" : "1120"));
    EXPECT_EQ(r.value(QStringLiteral("pay")).value<Decimal>(), baht(yes ? "1900" : "2000"));
    EXPECT_EQ(r.value(QStringLiteral("charge")).value<Decimal>(), baht("5"));
    // The total holds the other clerk's penalty either way.
    EXPECT_EQ(r.value(QStringLiteral("payment")).value<Decimal>(), baht(yes ? "3005" : "3125"));
    EXPECT_EQ(r.text(QStringLiteral("cuserid")), yes ? QStringLiteral("somsri") : QStringLiteral("somchai"));
    screen.reset();
    data::Table(*db, QStringLiteral("loan_rcp")).update(original);
  }
}

TEST_F(ReceiptEditScreenTest, FindPicksByContractNumberOrSaysNotFound) {
  screen = openEdit(*context);
  auto* search = qobject_cast<QLineEdit*>(w("EdtRentno"));
  search->setText(QStringLiteral("00020"));
  emit search->textEdited(search->text());
  EXPECT_TRUE(grid()->currentIndex().isValid());
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("123405710/00001"));
  click("cmdCancel");
  search->setText(QStringLiteral("9"));
  emit search->textEdited(search->text());
  EXPECT_FALSE(grid()->currentIndex().isValid());
  set("txtMdate", ReceiptDate);
  prompter.script(Answer::Ok);
  click("cmdFind");
  EXPECT_EQ(prompter.texts().last(), QStringLiteral("ค้นหารหัสบันทึกไม่พบ"));
  EXPECT_EQ(prompter.asked().last().title, QStringLiteral("ใส่รหัสใหม่"));
  EXPECT_FALSE(value("txtMdate").toDate().isValid());
}

// The contract list's pick names its contract by key, so a contract number
// that two projects share finds the one picked.
TEST_F(ReceiptEditScreenTest, TheContractListPickSetsTheKey) {
  const QString twin = QStringLiteral("1234P003000020/2557");
  insert("loan_rec", {{"rid", QStringLiteral("12340570/00099")},
                      {"pv_code", QStringLiteral("1234")},
                      {"mindex", twin},
                      {"projcode", QStringLiteral("P0030")},
                      {"projname", QStringLiteral("โครงการที่สอง")},
                      {"rentno", QStringLiteral("00020/2557")},
                      {"firstname", QStringLiteral("สมปอง")},
                      {"finish_flag", false}});
  screen = openEdit(*context);
  set("txtProjname", QStringLiteral("โครงการที่สอง"));
  enter("txtRentno");
  auto* contracts = qobject_cast<QTableWidget*>(w("lstLoan_rec"));
  ASSERT_EQ(contracts->rowCount(), 1);
  emit contracts->cellClicked(0, 0);
  leave("txtRentno");
  EXPECT_EQ(text("txtMindex"), twin);
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมปอง"));
}

TEST_F(ReceiptEditScreenTest, PrintsTheCardOfTheRunAndTheYearsReceiptLists) {
  screen = openEdit(*context);
  prompter.script(Answer::Ok);
  click("Command1");
  EXPECT_EQ(prompter.texts().last(), ledger::refusals::noContract);
  pick(QStringLiteral("123405710/00001"));
  process(ReceiptDate.addDays(1));
  click("Command1");
  ASSERT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(printer.jobs().last().layout, QStringLiteral("rep_detail22"));
  const data::ResultTable& card = printer.jobs().last().rows;
  ASSERT_FALSE(card.rows.isEmpty());
  EXPECT_EQ(card.value(0, QStringLiteral("firstname")).toString(), QStringLiteral("สมชาย"));
  EXPECT_EQ(card.value(0, QStringLiteral("pv_name")).toString(), QStringLiteral("เชียงใหม่"));
  // The card table holds the same run.
  click("Mycommandbuttom1");
  ASSERT_EQ(rows.tables().size(), 1);
  EXPECT_EQ(rows.tables().first().rows.size(), card.rows.size());
}

// The receipt lists cover the fiscal year of the machine date. Rows of the
// year and of the year before, a bank receipt that paid one invoice line
// and another line of the same contract still unpaid by the bank.
TEST_F(ReceiptEditScreenTest, TheReceiptListsPrintTheYearsReceiptsOnly) {
  const int year = common::byear(QDate::currentDate());
  const QDate first(year - 1, 10, 1), last(year, 9, 30);
  data::Table(*db, QStringLiteral("loan_rcp")).zap();
  insert("gl_fisca", {{"fiscal_p", 1}, {"fiscal_pm", QStringLiteral("10")}, {"fiscal_mt", QStringLiteral("ตุลาคม")}});
  insert("gl_fisca", {{"fiscal_p", 12}, {"fiscal_pm", QStringLiteral("09")}, {"fiscal_mt", QStringLiteral("กันยายน")}});
  storeReceipt({{"rid", QStringLiteral("1")}, {"mindex", Key}, {"date", last}, {"rcpno", QStringLiteral("R-SEPT")},
                {"pcapital", money("10")}});
  storeReceipt({{"rid", QStringLiteral("2")}, {"mindex", Key}, {"date", first}, {"rcpno", QStringLiteral("R-OCT")},
                {"pcapital", money("20")}});
  storeReceipt({{"rid", QStringLiteral("3")}, {"mindex", OtherKey}, {"date", first}, {"rcpno", QStringLiteral("B-PAID")},
                {"pcapital", money("30")}, {"stu", 1}, {"pindex", QStringLiteral("LINE-A")}});
  storeReceipt({{"rid", QStringLiteral("4")}, {"mindex", Key}, {"date", first.addDays(-1)},
                {"rcpno", QStringLiteral("R-LASTYEAR")}});
  storeReceipt({{"rid", QStringLiteral("5")}, {"mindex", Key}, {"date", first}, {"rcpno", QStringLiteral("R-MARKED")}});
  data::Table(*db, QStringLiteral("loan_rcp")).mark(QStringLiteral("rid = ?"), {QStringLiteral("5")});
  for (const auto& [pindex, ref, paid] : {std::tuple{"LINE-A", "INV-A", first}, std::tuple{"LINE-B", "INV-B", first},
                                          std::tuple{"LINE-C", "INV-OLD", first.addDays(-1)}})
    insert("loan_adv", {{"pindex", QString::fromLatin1(pindex)},
                        {"ref_id", QString::fromLatin1(ref)},
                        {"mindex", OtherKey},
                        {"r_date", paid}});

  screen = openEdit(*context);
  click("cmdPrint1");
  click("cmdPrint11");
  ASSERT_EQ(printer.jobs().size(), 2);
  const data::ResultTable& receiptsByDate = printer.jobs()[0].rows;
  QStringList numbers;
  for (int r = 0; r < receiptsByDate.rows.size(); ++r)
    numbers << receiptsByDate.value(r, QStringLiteral("rcpno")).toString();
  // Counter receipts by fiscal month, then the bank receipt.
  EXPECT_EQ(numbers, (QStringList{QStringLiteral("R-OCT"), QStringLiteral("R-SEPT"), QStringLiteral("B-PAID")}));
  EXPECT_EQ(receiptsByDate.value(0, QStringLiteral("fiscal_mt")).toString(), QStringLiteral("ตุลาคม"));
  EXPECT_EQ(receiptsByDate.value(0, QStringLiteral("bcapital")).value<Decimal>(), Decimal());
  EXPECT_EQ(receiptsByDate.value(0, QStringLiteral("aname")).toString(), QStringLiteral("นายสมชาย  ใจดี"));
  EXPECT_EQ(receiptsByDate.value(0, QStringLiteral("addr")).toString(), QStringLiteral(" ม.0 ต."));

  // Each paid line beside the receipt that paid it, on its invoice key.
  const data::ResultTable& bank = printer.jobs()[1].rows;
  ASSERT_EQ(bank.rows.size(), 2);
  EXPECT_EQ(bank.value(0, QStringLiteral("ref_id")).toString(), QStringLiteral("INV-A"));
  EXPECT_EQ(bank.value(0, QStringLiteral("rcpno")).toString(), QStringLiteral("B-PAID"));
  EXPECT_EQ(bank.value(1, QStringLiteral("ref_id")).toString(), QStringLiteral("INV-B"));
  EXPECT_TRUE(bank.value(1, QStringLiteral("rcpno")).toString().isEmpty());

  QTemporaryDir dir;
  ui::QtReportPrinter pdf(prompter, QStringLiteral(LOAN_SOURCE_ROOT));
  QStringList texts;
  for (ui::ReportJob job : printer.jobs()) {
    job.mode = ui::ReportJob::Mode::Pdf;
    job.pdfFile = dir.filePath(job.layout + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.print(job)) << messages().toStdString();
    texts << run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), job.pdfFile, QStringLiteral("-")});
  }
  for (const char* shown : {"R-OCT", "R-SEPT", "B-PAID", "20.00", "10.00", "30.00", "ตุลาคม"})
    EXPECT_TRUE(texts[0].contains(QString::fromUtf8(shown))) << shown;
  for (const char* left : {"R-LASTYEAR", "R-MARKED"})
    EXPECT_FALSE(texts[0].contains(QString::fromLatin1(left))) << left;
  for (const char* shown : {"INV-A", "INV-B", "B-PAID"})
    EXPECT_TRUE(texts[1].contains(QString::fromLatin1(shown))) << shown;
  EXPECT_FALSE(texts[1].contains(QStringLiteral("INV-OLD")));
}

// The display screen lists counter and bank receipts, shows one with the
// contract's remaining principal, and stores nothing whatever is typed or
// pressed.
TEST_F(ReceiptEditScreenTest, TheDisplayScreenShowsReceiptsAndChangesNoTable) {
  const QStringList tables{QStringLiteral("loan_rcp"), QStringLiteral("loan_rec"), QStringLiteral("rcp_m")};
  const QStringList before = snapshot(tables);
  screen = open(*context, ReceiptEditScreen::Mode::Display);
  EXPECT_EQ(screen->objectName(), QStringLiteral("f_loan_rcp_ed_sh"));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("123405710/00001"), QStringLiteral("123405710/00002")}));
  EXPECT_EQ(w("cmdSave")->isVisible(), false);
  EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("cmdProcess")), nullptr);

  click("Mycommandbuttom5");
  pick(QStringLiteral("123405710/00002"));
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("2558/0000002"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมหญิง"));
  EXPECT_FALSE(enabled("cmdFind"));
  EXPECT_TRUE(enabled("cmdCancel"));
  leave("txtBook");
  // 36 500 less the bank receipt's 100 and the adjustment document's 300.
  EXPECT_EQ(amount("txtCapital"), baht("36100"));

  set("txtPay", money("1"));
  set("txtRcp_no", QStringLiteral("2558/0000999"));
  set("txtRentno", QStringLiteral("00020"));
  leave("txtRentno");
  EXPECT_EQ(text("txtMindex"), Key);
  EXPECT_EQ(text("txtRcp_no"), QStringLiteral("2558/0000999"));
  for (const char* name : {"cmdPay", "cmdCapital"})
    EXPECT_FALSE(enabled(name)) << name;
  for (const char* name : {"Mycommandbuttom6", "Mycommandbuttom2", "Mycommandbuttom1", "cmdCancel"})
    click(name);
  EXPECT_EQ(rows.tables().size(), 1);
  set("txtRentno", QStringLiteral("00021"));
  leave("txtRentno");
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("123405710/00002"));
  screen->close();
  EXPECT_FALSE(screen->isVisible());
  EXPECT_EQ(prompter.texts(), QStringList());
  EXPECT_EQ(snapshot(tables), before);
}

TEST_F(ReceiptEditScreenTest, TheListReadsAWindowOfReceiptsAndASearchReadsFromItsContract) {
  {
    data::Transaction t(*db);
    // 300 receipts more, each of its own contract number, dated after the fixture's.
    for (int i = 0; i < 300; ++i)
      storeReceipt({{"rid", QStringLiteral("123405711/%1").arg(i, 5, 10, QLatin1Char('0'))},
                    {"mindex", QStringLiteral("1234P0030%1/2560").arg(i, 5, 10, QLatin1Char('0'))},
                    {"rentno", QStringLiteral("%1/2560").arg(30000 + i)},
                    {"date", ReceiptDate.addDays(2 + i)},
                    {"rcpno", QStringLiteral("2558/%1").arg(100 + i, 7, 10, QLatin1Char('0'))}});
    t.commit();
  }
  screen = openEdit(*context);
  screen->resize(1366, 768);
  QCoreApplication::processEvents();
  QStringList shown = listed();
  ASSERT_EQ(shown.size(), 200) << "the last 200 of 301 in date order";
  EXPECT_EQ(shown.first(), QStringLiteral("123405711/00100"));
  EXPECT_EQ(shown.last(), QStringLiteral("123405711/00299"));
  EXPECT_EQ(grid()->currentIndex().row(), 199) << "at the last row";

  grid()->scrollToTop();
  shown = listed();
  ASSERT_EQ(shown.size(), 301) << "at the top the receipts before come in";
  EXPECT_EQ(shown.first(), QStringLiteral("123405710/00001"));
  EXPECT_EQ(shown[101], QStringLiteral("123405711/00100"));
  EXPECT_EQ(grid()->rowAt(0), 101) << "the row at the top stays there";

  // A search reads the receipts from the first contract number at or after the text on.
  screen = openEdit(*context);
  auto* search = qobject_cast<QLineEdit*>(w("EdtRentno"));
  search->setText(QStringLiteral("00020"));
  emit search->textEdited(search->text());
  EXPECT_EQ(listed().first(), QStringLiteral("123405710/00001"));
  EXPECT_TRUE(text("txtRid").isEmpty()) << "searching changes no box";
  click("cmdFind");
  EXPECT_EQ(text("txtRid"), QStringLiteral("123405710/00001"));
  EXPECT_EQ(text("txtFirstname"), QStringLiteral("สมชาย"));
}
