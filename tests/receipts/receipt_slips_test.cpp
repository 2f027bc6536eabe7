/*
 * Tests the bank receipt slip at two levels: receiptSlipJob, whose report job is inspected
 * directly, and printReceiptSlip, which also involves the prompter and the context's printer. A
 * slip draws on two sources: contracts and receipts in the database, and the balance in the
 * year-run table file. SetUp fills both; the tests then change a receipt or the file and check the
 * job's rows and values, the text of a rendered PDF, or the messages and jobs that were recorded.
 */
#include "../contracts/contract_screens_fixture.h"

#include "data/schema/tables.h"
#include "platform/tablefile/table_file.h"
#include "receipts/screens/receipt_slip_print.h"
#include "ui/report/qt_report_printer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using common::Answer;
using common::Decimal;
using receipts::SlipForm;

namespace {

// The key joins 1234 (pv_code), P0020 (projcode) and 00020/2557 (rentno). bankReceipt depends on
// the widths of the first two parts when it cuts out the project code.
const QString Key = QStringLiteral("1234P002000020/2557");
// Another project's contract with the same contract number.
const QString TwinKey = QStringLiteral("1234P003000020/2557");
const QString Picked = QStringLiteral("123405710/00001");
// This is 30/09/2557 in the Buddhist calendar, 543 years ahead, and the processing row's rcpno
// text carries it in that form.
const QDate ProcessingDate(2014, 9, 30);

} // namespace

// Two contracts that share a contract number, each with bank receipts, and
// the fund's year run in WEXAS_Y.DBF of the data folder: for the first
// contract a payment row and then the processing-date row, whose principal
// 30 000 is the contract's balance.
class ReceiptSlipTest : public ContractScreenTest {
public:
  // The base SetUp runs first, since everything after it works on the database, installation and
  // context of the base fixture.
  void SetUp() override {
    ContractScreenTest::SetUp();
    contract(Key, "P0020", "สมชาย", "01");
    contract(TwinKey, "P0030", "สมหญิง", "02");
    insert("typeland", {{"land_code", QStringLiteral("01")}, {"land_name", QStringLiteral("โฉนดที่ดิน")}});
    bankReceipt(Picked, Key, QStringLiteral("2557/0000012"), QDate(2014, 10, 15), 7, "1000", "200");
    bankReceipt(QStringLiteral("123405710/00002"), Key, QStringLiteral("2557/0000013"), QDate(2014, 11, 15), 8,
                "3000", "400");
    bankReceipt(QStringLiteral("123405710/00003"), TwinKey, QStringLiteral("2557/0000014"), QDate(2014, 10, 15), 3,
                "5000", "600");
    QDir().mkpath(installation.dataFolder());
    // writeYearRun writes to this path, so it has to be set before the call below; later tests
    // remove or overwrite the same file.
    yearRunFile = QDir(installation.dataFolder()).filePath(QStringLiteral("WEXAS_Y.DBF"));
    // A lookup by mid 9 alone would stop at the payment rows of 1 August and give 36500 for Key
    // and 8000 for TwinKey, where the tests expect 30000 and zero.
    writeYearRun({{"7", Key, "", QDate(2014, 1, 1), "36500"},
                  {"9", Key, "2557/0000001", QDate(2014, 8, 1), "36500"},
                  {"9", Key, "ประมวลผลสิ้นงวด 30/09/2557", ProcessingDate, "30000"},
                  {"9", TwinKey, "2557/0000002", QDate(2014, 8, 1), "8000"}});
    // printReceiptSlip hands its job to this recorder, so a test can tell a refused print from a
    // finished one. GoogleTest builds a new fixture object for each test, so jobs never carry
    // over.
    context->printer = &printer;
  }

  // rentno is fixed, which is what makes the contracts share a number; they differ in key,
  // project, first name and land type. The first name is Thai and needs fromUtf8, while the codes
  // are plain ASCII.
  void contract(const QString& key, const char* projcode, const char* firstname, const char* ltype) {
    insert("loan_rec", {{"rid", QStringLiteral("12340570/") + QString::fromLatin1(projcode)},
                        {"mindex", key},
                        {"pv_code", QStringLiteral("1234")},
                        {"projcode", QString::fromLatin1(projcode)},
                        {"projname", QStringLiteral("โครงการรับชำระผ่านธนาคาร")},
                        {"rentno", QStringLiteral("00020/2557")},
                        {"principle", money("36500")},
                        {"farmer", QStringLiteral("3100100200301")},
                        {"sex", QStringLiteral("นาย")},
                        {"firstname", QString::fromUtf8(firstname)},
                        {"lastname", QStringLiteral("ใจดี")},
                        {"address", QStringLiteral("12 ม.3 ต.สันทราย อ.เมือง จ.เชียงใหม่")},
                        {"ltbone", QStringLiteral("สันทราย")},
                        {"lamphur", QStringLiteral("เมือง")},
                        {"ltype", QString::fromLatin1(ltype)},
                        {"titleno", QStringLiteral("4521")}});
  }

  // A receipt with the fields the bank import writes.
  void bankReceipt(const QString& rid, const QString& key, const QString& rcpno, const QDate& date, int item,
                   const char* principal, const char* interest) {
    // The slip's total is principal plus interest: 1000 + 200 gives the 1,200.00 that the printed
    // text is searched for.
    const Decimal paid = baht(principal) + baht(interest);
    // projcode is characters 4 to 8 of the key, P0020 for Key. mindex1 is the key followed by the
    // date, as in 1234P002000020/255720141015. rentno stays 00020/2557 whatever the key says.
    insert("loan_rcp", {{"stu", 1},
                        {"rid", rid},
                        {"mdate", date},
                        {"date", date},
                        {"item", item},
                        {"rcpno", rcpno},
                        {"rcpno1", rcpno},
                        {"projname", QStringLiteral("โครงการรับชำระผ่านธนาคาร")},
                        {"projcode", key.mid(4, 5)},
                        {"rentno", QStringLiteral("00020/2557")},
                        {"prentno", QStringLiteral("123400020/2557")},
                        {"mindex", key},
                        {"pv_code", QStringLiteral("1234")},
                        {"mindex1", key + date.toString(QStringLiteral("yyyyMMdd"))},
                        {"int", money(interest)},
                        {"pint_2", money(interest)},
                        {"pay", money(principal)},
                        {"pcapital", money(principal)},
                        {"payment", QVariant::fromValue(paid)},
                        {"s_flag", 0}});
  }

  struct YearRow {
    const char* mid;
    QString mindex;
    const char* rcpno;
    QDate date;
    const char* dcapital;
  };
  // Writes the whole file from the given rows, in the order given. Only five columns are set; the
  // others keep what a new Record holds.
  void writeYearRun(const QList<YearRow>& rows) {
    const data::TableSchema schema = data::schema::rcpM();
    QList<data::Record> records;
    for (const YearRow& y : rows) {
      data::Record r(schema);
      r.setValue(QStringLiteral("mid"), QString::fromLatin1(y.mid));
      r.setValue(QStringLiteral("mindex"), y.mindex);
      r.setValue(QStringLiteral("rcpno"), QString::fromUtf8(y.rcpno));
      r.setValue(QStringLiteral("date"), y.date);
      r.setValue(QStringLiteral("dcapital"), money(y.dcapital));
      records << r;
    }
    platform::tablefile::write(yearRunFile, schema, records);
  }

  // Changes the named fields of one stored receipt and leaves the rest alone. The rid must exist,
  // because the result of the lookup is dereferenced without a check.
  void setReceipt(const QString& rid, const QList<QPair<const char*, QVariant>>& values) {
    data::Table t(*db, QStringLiteral("loan_rcp"));
    data::Record r = *t.first(QStringLiteral("rid = ?"), {rid});
    for (const auto& v : values)
      r.setValue(QString::fromLatin1(v.first), v.second);
    t.update(r);
  }

  // A failed build is reported here with the prompter's messages, and the caller goes on with an
  // empty job. Tests that index into the rows therefore assert the row count first or read through
  // value().
  ui::ReportJob job(SlipForm form, const QString& rid = Picked) {
    const auto j = receipts::receiptSlipJob(*context, rid, form);
    EXPECT_TRUE(j) << messages().toStdString();
    return j.value_or(ui::ReportJob{});
  }
  // A name the job lacks reads as a default Decimal instead of raising an error.
  static Decimal valueOf(const ui::ReportJob& j, const char* name) {
    return j.values.value(QString::fromLatin1(name)).value<Decimal>();
  }

  // Takes the job by value, so switching it to PDF mode leaves the caller's copy as it was. The
  // PDF has to be read before returning, since the temporary folder is deleted with dir. The final
  // "-" sends pdftotext's output to standard output; without that program on the path the text
  // comes back empty.
  QString pdfText(ui::ReportJob j) {
    QTemporaryDir dir;
    j.mode = ui::ReportJob::Mode::Pdf;
    j.pdfFile = dir.filePath(QStringLiteral("slip.pdf"));
    ui::QtReportPrinter engine(prompter, qEnvironmentVariable("LOAN_SOURCE_ROOT"));
    EXPECT_TRUE(engine.print(j)) << messages().toStdString();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), j.pdfFile, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  QString yearRunFile;
  support::RecordingReportPrinter printer;
};

TEST_F(ReceiptSlipTest, EachFormPrintsThePickedReceiptOnlyWithItsRemainingPrincipal) {
  const struct {
    SlipForm form;
    const char* layout;
    QString book;
    bool landName;
  } forms[] = {{SlipForm::Old, "slip_loan_recieve_1", QStringLiteral("2557/"), false},
               {SlipForm::New, "slip_loan_recieve_2pelk", QStringLiteral("2557"), true},
               {SlipForm::WithData, "slip_recieve_1pelk1", QStringLiteral("2557/"), false}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.layout);
    const ui::ReportJob j = job(f.form);
    EXPECT_EQ(j.layout, QString::fromLatin1(f.layout));
    ASSERT_EQ(j.rows.rows.size(), 1);
    // The receipt number 2557/0000012 is split at the slash; the New form drops the slash from the
    // book part, the other two keep it.
    EXPECT_EQ(j.rows.value(0, QStringLiteral("mbook")).toString(), f.book);
    EXPECT_EQ(j.rows.value(0, QStringLiteral("msbook")).toString(), QStringLiteral("0000012"));
    // column() gives a negative index for a missing column, so this checks whether the column
    // exists, not what it holds.
    EXPECT_EQ(j.rows.column(QStringLiteral("land_name")) >= 0, f.landName);
    EXPECT_EQ(j.rows.column(QStringLiteral("mindex")) >= 0, f.form != SlipForm::WithData);
    // mcapital1 is the balance before the receipt and mcapital the balance after it: 30000 - 1000
    // = 29000, as 15 October lies after the processing date.
    EXPECT_EQ(valueOf(j, "mcapital1"), baht("30000"));
    EXPECT_EQ(valueOf(j, "mcapital"), baht("29000"));

    const QString text = pdfText(j);
    EXPECT_TRUE(text.contains(QStringLiteral("สมชาย"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ใจดี")));
    EXPECT_TRUE(text.contains(QStringLiteral("15 ตุลาคม 2557")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,200.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("หนึ่งพันสองร้อยบาทถ้วน")));
    EXPECT_TRUE(text.contains(QStringLiteral("29,000.00")));
    EXPECT_EQ(text.contains(QStringLiteral("โฉนดที่ดิน")), f.landName);
    // Neither the contract's other receipt nor the other contract's.
    EXPECT_FALSE(text.contains(QStringLiteral("3,400.00")));
    EXPECT_FALSE(text.contains(QStringLiteral("สมหญิง")));
  }
  // Only the form printed with its data carries the captions.
  EXPECT_TRUE(pdfText(job(SlipForm::WithData)).contains(QStringLiteral("เงินต้นคงเหลือ")));
  EXPECT_FALSE(pdfText(job(SlipForm::Old)).contains(QStringLiteral("เงินต้นคงเหลือ")));
}

// The balance is the contract's processing-date row, never the payment row
// that also carries mid 9 ahead of it; the receipt's principal comes off it
// only when the receipt is dated after that row.
TEST_F(ReceiptSlipTest, TheRemainingPrincipalComesFromTheProcessingDateRow) {
  // The year turns on 1 October, so 15 October 2014 gives 2558 while 30 September 2014 still gives
  // 2557. The item shows its last two digits, zero-padded: 7 becomes 07, 112 becomes 12 and 100
  // becomes 00. Paying 45000 against 30000 leaves 0, not a negative balance.
  const struct {
    const char* name;
    QDate date;
    int item;
    const char* principal;
    const char* mcapital;
    const char* byear;
    const char* itemText;
  } cases[] = {
      {"after the processing date", QDate(2014, 10, 15), 7, "1000", "29000", "2558", "07"},
      {"on the processing date", ProcessingDate, 112, "1000", "30000", "2557", "12"},
      {"before the processing date", QDate(2014, 9, 1), 10, "1000", "30000", "2557", "10"},
      {"paying more than the balance", QDate(2014, 12, 1), 100, "45000", "0", "2558", "00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same three fields, so nothing remains from the case before. The
    // other amounts and dates of the receipt stay as SetUp stored them.
    setReceipt(Picked, {{"date", c.date}, {"item", c.item}, {"pcapital", money(c.principal)}});
    for (const SlipForm form : {SlipForm::Old, SlipForm::New, SlipForm::WithData}) {
      const ui::ReportJob j = job(form);
      EXPECT_EQ(valueOf(j, "mcapital1"), baht("30000"));
      EXPECT_EQ(valueOf(j, "mcapital"), baht(c.mcapital)) << int(form);
      EXPECT_EQ(j.rows.value(0, QStringLiteral("byear")).toString(), QString::fromLatin1(c.byear));
      EXPECT_EQ(j.rows.value(0, QStringLiteral("item")).toString(), QString::fromLatin1(c.itemText));
    }
  }
}

TEST_F(ReceiptSlipTest, WithoutAProcessingRowOrYearRunFileTheBalanceIsZero) {
  // The other contract's only mid 9 row is a payment.
  const ui::ReportJob twin = job(SlipForm::Old, QStringLiteral("123405710/00003"));
  EXPECT_EQ(twin.rows.value(0, QStringLiteral("firstname")).toString(), QStringLiteral("สมหญิง"));
  EXPECT_EQ(valueOf(twin, "mcapital1"), Decimal());
  // The receipt's principal of 5000 does not push the missing balance below zero.
  EXPECT_EQ(valueOf(twin, "mcapital"), Decimal());
  // Asserted, because with the file still in place the next job would find the 30000 row.
  ASSERT_TRUE(QFile::remove(yearRunFile));
  const ui::ReportJob none = job(SlipForm::New);
  EXPECT_EQ(valueOf(none, "mcapital1"), Decimal());
  EXPECT_EQ(valueOf(none, "mcapital"), Decimal());
  // A missing year-run file counts as a zero balance and raises no message, unlike a damaged one,
  // which stops the print.
  EXPECT_EQ(prompter.texts(), QStringList());
}

TEST_F(ReceiptSlipTest, ASlipWithoutAPrintableReceiptRefusesAndPrintsNothing) {
  // s_flag 1 marks a debt adjustment document, which is refused even though its contract exists.
  insert("loan_rcp", {{"rid", QStringLiteral("123415710/00001")}, {"mindex", Key}, {"rcpno", QStringLiteral("ปป.1/2557")},
                      {"s_flag", 1}});
  // A receipt whose contract is gone.
  bankReceipt(QStringLiteral("123405710/00004"), QStringLiteral("1234P009000099/2557"), QStringLiteral("2557/0000015"),
              QDate(2014, 10, 20), 1, "100", "0");
  // The last message names 00020/2557 although the key ends in 00099/2557: the number comes from
  // the receipt's rentno, which bankReceipt fixes.
  const struct {
    QString rid;
    SlipForm form;
    QString message;
  } cases[] = {
      {QString(), SlipForm::Old, QStringLiteral("ยังไม่ได้เลือกใบเสร็จ กรุณาเลือกใบเสร็จที่จะพิมพ์")},
      {QStringLiteral("123405710/00099"), SlipForm::New, QStringLiteral("ไม่พบใบเสร็จเลขที่บันทึก 123405710/00099")},
      {QStringLiteral("123415710/00001"), SlipForm::WithData,
       QStringLiteral("รายการเลขที่บันทึก 123415710/00001 เป็นเอกสารปรับปรุงหนี้ ไม่ใช่ใบเสร็จรับเงิน")},
      {QStringLiteral("123405710/00004"), SlipForm::Old,
       QStringLiteral("ไม่พบสัญญาเลขที่ 00020/2557 ของใบเสร็จนี้ พิมพ์ใบเสร็จไม่ได้")},
  };
  for (const auto& c : cases) {
    // The answer is queued before the call, because the refusal shows its message while
    // printReceiptSlip is running.
    prompter.script(Answer::Ok);
    EXPECT_FALSE(receipts::printReceiptSlip(*context, c.rid, c.form));
    EXPECT_EQ(prompter.texts().last(), c.message);
  }
  EXPECT_TRUE(printer.jobs().isEmpty());
  // The form printed with its data takes a receipt without its contract.
  ASSERT_TRUE(receipts::printReceiptSlip(*context, QStringLiteral("123405710/00004"), SlipForm::WithData));
  ASSERT_EQ(printer.jobs().size(), 1);
  EXPECT_TRUE(printer.jobs().first().rows.value(0, QStringLiteral("firstname")).toString().isEmpty());
  EXPECT_EQ(printer.jobs().first().rows.value(0, QStringLiteral("msbook")).toString(), QStringLiteral("0000015"));
}

TEST_F(ReceiptSlipTest, ADamagedYearRunFileStopsThePrintNamingTheFile) {
  const QString shown = QDir::toNativeSeparators(yearRunFile);
  // A table file without the balance column, then one that is no table file at all.
  data::TableSchema lacking{QStringLiteral("wexas_y"), {}, {}};
  for (const data::Field& f : data::schema::rcpM().fields)
    if (f.name != QStringLiteral("dcapital"))
      lacking.fields << f;
  // The file holds no rows, so the refusal must come from the missing column itself and not from
  // reading a value.
  platform::tablefile::write(yearRunFile, lacking, QList<data::Record>{});
  prompter.script(Answer::Ok);
  EXPECT_FALSE(receipts::printReceiptSlip(*context, Picked, SlipForm::Old));
  EXPECT_TRUE(prompter.texts().last().contains(shown)) << messages().toStdString();
  EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("dcapital")));

  QFile damaged(yearRunFile);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write("not a table file");
  // Closing flushes the bytes to disk before printReceiptSlip opens the file.
  damaged.close();
  prompter.script(Answer::Ok);
  EXPECT_FALSE(receipts::printReceiptSlip(*context, Picked, SlipForm::New));
  EXPECT_TRUE(prompter.texts().last().contains(QStringLiteral("WEXAS_Y.DBF"))) << messages().toStdString();
  EXPECT_TRUE(printer.jobs().isEmpty());
}
