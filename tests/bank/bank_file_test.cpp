/*
 * Follows a bank's payment file from its bytes to the invoice lines: fixed-position records are
 * read, detail records become payments, payments are summed by key, and the sums are posted to
 * loan_adv. Other tests cover the check for an earlier import, the work tables kept as table
 * files, payments read from a converted table, and the stamping of last receipt dates. Tests that
 * need a database or a folder use BankFileTest; the plain TESTs call functions that take their
 * input as arguments alone.
 */
#include "bank_fixture.h"

#include "data/schema/tables.h"
#include "platform/file_error.h"

#include <tuple>

using bank::Payment;

class BankFileTest : public BankFixture {};

// The stamp is cut by length and not at the folder separator: in the third case the name
// aqd296048.dat has 13 characters and loses its leading a. Blanks go before the cut, or the first
// case would count two of them among its twelve. A shorter path such as a.dat is its own stamp.
TEST(BankFileStamp, IsTheLastTwelveCharactersOfTheTrimmedPath) {
  struct Case {
    const char* path;
    const char* stamp;
  } cases[] = {
      {"  C:/upload/qd296048.dat  ", "qd296048.dat"},
      {"/other/folder/qd296048.dat", "qd296048.dat"},
      {"d:\\x\\aqd296048.dat", "qd296048.dat"},
      {" a.dat ", "a.dat"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bank::fileStamp(QString::fromLatin1(c.path)), QString::fromLatin1(c.stamp)) << c.path;
}

TEST_F(BankFileTest, DetailRecordsGivePaymentsByPositionAndTheRestIsPassedOverOrRefused) {
  // An otherwise good record whose 20 reference bytes, at offset 104, are blank. It must turn up
  // neither among the payments nor among the refused.
  QByteArray blankRef2 = detail("00003", "03112014", "500");
  blankRef2.replace(104, 20, QByteArray(20, ' '));
  const QString path =
      writeBankFile(QStringLiteral("upload/qd296048.dat"),
                    {header(), detail("00002", "03112014", "00000000000000012345"), QByteArray("T trailer record"),
                     blankRef2, detail("00004", "31022014", "100"), detail("00005", "03112014", "12a4"),
                     detail("00001", "02112014", "0")});
  const bank::BankFile file = bank::readBankFile(path);
  EXPECT_EQ(bank::recordsOfType(file, 'H').size(), 1);
  const bank::ParsedPayments parsed = bank::parsePayments(file, QStringLiteral("DEMO"));

  ASSERT_EQ(parsed.payments.size(), 2);
  // Sorted by the first 84 bytes: the earlier payment date first.
  EXPECT_EQ(parsed.payments[0].key, QStringLiteral("DEMO00001/25572558/00012 ")) << "trailing blanks go at the posting";
  // An amount of zero still makes a payment.
  EXPECT_EQ(parsed.payments[0].amount, baht("0"));
  EXPECT_EQ(parsed.payments[1].date, QDate(2014, 11, 3));
  // The amount field counts satang, so 12345 behind its leading zeros is 123.45.
  EXPECT_EQ(parsed.payments[1].amount, baht("123.45"));
  EXPECT_EQ(parsed.payments[1].name, QStringLiteral("นายทดลอง ใจดี"));
  // The refused follow the sorted order as well: the file holds 31022014 before 12a4, but the
  // latter's date 03112014 sorts first.
  ASSERT_EQ(parsed.refused.size(), 2);
  EXPECT_TRUE(parsed.refused[0].reason.contains(QStringLiteral("12a4")));
  EXPECT_TRUE(parsed.refused[1].reason.contains(QStringLiteral("31022014")));
}

TEST(BankPayments, ArePostedOncePerKeyWithTheSumAndTheLaterDate) {
  const auto baht = [](const char* t) { return common::Decimal::fromString(QString::fromLatin1(t)); };
  // The first and third payments differ only in trailing blanks, which must not split a key: they
  // become one sum, 100.00 + 23.45 = 123.45. The result is in key order, so DEMO00001 comes first
  // though it was given second.
  const QList<Payment> sums = bank::sumByKey({{QDate(2014, 11, 3), {}, QStringLiteral("DEMO00002/a/b  "), baht("100.00")},
                                              {QDate(2014, 11, 1), {}, QStringLiteral("DEMO00001/a/b"), baht("5.00")},
                                              {QDate(2014, 11, 2), {}, QStringLiteral("DEMO00002/a/b"), baht("23.45")}});
  ASSERT_EQ(sums.size(), 2);
  EXPECT_EQ(sums[0].key, QStringLiteral("DEMO00001/a/b"));
  EXPECT_EQ(sums[1].amount, baht("123.45"));
  // The date is that of the payment later in the list, 2 November, although the one before it has
  // the later calendar date.
  EXPECT_EQ(sums[1].date, QDate(2014, 11, 2));
}

TEST_F(BankFileTest, PostingReplacesTheLinesPaymentAndPassesOverUnknownKeys) {
  const QString line = invoiceLine("00002", "M2");
  // A second row with the same pindex, to show which of the two a posting reaches.
  store("loan_adv", {{"pindex", line}, {"mindex", QStringLiteral("M2")}, {"r_pay", amount("1.00")}});
  data::Table adv(*db, QStringLiteral("loan_adv"));
  data::Record first = *adv.first(QStringLiteral("pindex = ?"), {line});
  first.setValue(QStringLiteral("r_date"), QDate(2014, 1, 1));
  // An earlier payment on the first row. If the posting added to it instead of replacing it, the
  // row would end at 1122.45.
  first.setValue(QStringLiteral("r_pay"), amount("999.00"));
  adv.update(first);

  const bank::Posting posting = bank::postPayments(
      *db, {{QDate(2014, 11, 3), {}, line + QStringLiteral("  "), baht("123.45")},
            {QDate(2014, 11, 3), {}, QStringLiteral("DEMO99999/2557/2558/00012"), baht("1.00")}});
  EXPECT_EQ(posting.posted, 1);
  EXPECT_EQ(posting.passedOver, 1);
  const QList<data::Record> lines = rows("loan_adv");
  EXPECT_EQ(lines[0].date(QStringLiteral("r_date")), QDate(2014, 11, 3));
  EXPECT_EQ(lines[0].decimal(QStringLiteral("r_pay")), baht("123.45"));
  EXPECT_EQ(lines[1].decimal(QStringLiteral("r_pay")), baht("1.00")) << "only the first line of a key is posted";
}

TEST_F(BankFileTest, AFileIsImportedBeforeByItsStampOrByItsContent) {
  // The stamp is known only from a receipt and the content only from bank_imp, so each of the two
  // positive checks below can succeed by one table alone.
  store("loan_rcp", {{"rid", QStringLiteral("DEMO05711/00001")}, {"bank_file", QStringLiteral("qd296048.dat")}});
  store("bank_imp", {{"digest", QStringLiteral("cafe")}, {"bank_file", QStringLiteral("renamed.dat")}});
  EXPECT_TRUE(bank::importedBefore(*db, QStringLiteral("qd296048.dat  "), QStringLiteral("beef")));
  EXPECT_TRUE(bank::importedBefore(*db, QStringLiteral("copy_of.dat"), QStringLiteral("cafe")));
  EXPECT_FALSE(bank::importedBefore(*db, QStringLiteral("qd296049.dat"), QStringLiteral("beef")));
}

TEST_F(BankFileTest, TheWorkTablesHoldTheLastFileAsTableFiles) {
  const QString path = writeBankFile(QStringLiteral("upload/b.dat"), {header(), detail("00002", "03112014", "12345")});
  const bank::BankFile file = bank::readBankFile(path);
  bank::writeLines(root(), file);
  bank::writePayments(root(), bank::parsePayments(file, QStringLiteral("DEMO")).payments);
  const data::ResultTable lines = bank::readLines(root());
  ASSERT_EQ(lines.rows.size(), 2);
  // The header is kept as row 0, so the detail record is row 1. Its reference comes back without
  // the two blanks that fill the field to 20.
  EXPECT_EQ(lines.value(1, QStringLiteral("column3")).toString(), QStringLiteral("000022557255800012"));
  // The rows point at the file's schema, which the contents hold.
  const auto contents = platform::tablefile::read(QDir(root()).filePath(QStringLiteral("upload/p_up.dbf")));
  const auto& payments = contents.records;
  ASSERT_EQ(payments.size(), 1);
  EXPECT_EQ(payments[0].decimal(QStringLiteral("mpay")), baht("123.45"));
  EXPECT_THROW((void)bank::readBankFile(QStringLiteral("  ")), platform::FileError);
  EXPECT_THROW((void)bank::readBankFile(QDir(root()).filePath(QStringLiteral("none.dat"))), platform::FileError);
}

TEST_F(BankFileTest, AConvertedTableGivesItsUnmarkedPaymentsInKeyOrder) {
  const data::TableSchema schema = data::schema::pUp();
  QList<data::Record> records;
  // Stored out of key order and with one marked row, so that both the sorting and the skipping
  // show in the result.
  for (const auto& [key, paid, marked] : {std::tuple{"DEMO00002/a/b", "20.00", false}, std::tuple{"DEMO00001/a/b", "5.00", false},
                                          std::tuple{"DEMO00003/a/b", "9.00", true}}) {
    data::Record r(schema);
    r.setValue(QStringLiteral("pindex"), QString::fromLatin1(key));
    r.setValue(QStringLiteral("mdate"), QDate(2014, 11, 3));
    r.setValue(QStringLiteral("mpay"), amount(paid));
    r.setMarked(marked);
    records << r;
  }
  const QString path = QDir(root()).filePath(QStringLiteral("conv.dbf"));
  platform::tablefile::write(path, schema, records);
  const QList<bank::Payment> payments = bank::readConvertedPayments(path);
  ASSERT_EQ(payments.size(), 2);
  EXPECT_EQ(payments[0].key, QStringLiteral("DEMO00001/a/b"));
  EXPECT_EQ(payments[1].amount, baht("20.00"));
  EXPECT_THROW((void)bank::readConvertedPayments(QDir(root()).filePath(QStringLiteral("none.dbf"))), platform::FileError);
}

TEST_F(BankFileTest, TheLastReceiptDateGoesOnTheContractsFirstLineOfTheInvoiceNumber) {
  // Stored order matters here: rows 0 and 2 are the same line of invoice 2558/00012, and row 1
  // between them belongs to invoice 2559/00001.
  invoiceLine("00001", "M1");
  store("loan_adv", {{"pindex", QStringLiteral("DEMO00001/25572559/00001")}, {"ref_id", QStringLiteral("2559/00001")},
                     {"mindex", QStringLiteral("M1")}});
  invoiceLine("00001", "M1"); // a second line of the same invoice: left alone
  store("loan_rcp", {{"rid", QStringLiteral("r1")}, {"mindex", QStringLiteral("M1")}, {"date", QDate(2014, 10, 1)}});
  store("loan_rcp", {{"rid", QStringLiteral("r2")}, {"mindex", QStringLiteral("M1")}, {"date", QDate(2014, 9, 1)},
                     {"rcpno", QStringLiteral("ปป")}});
  // After the receipt date.
  store("loan_rcp", {{"rid", QStringLiteral("r3")}, {"mindex", QStringLiteral("M1")}, {"date", QDate(2014, 12, 1)}});
  // The date limits which receipts count: r3 of December is left out, and of r1 and r2 the one
  // stored last wins, not the one dated last.
  const data::ResultTable dates = bank::lastReceiptDates(*db, QDate(2014, 11, 3));
  ASSERT_EQ(dates.rows.size(), 1);
  EXPECT_EQ(dates.rows[0][1].toDate(), QDate(2014, 9, 1)) << "the last stored row, an adjustment document too";
  // One row is stamped: row 1 fails on the invoice number, and row 2 is not the contract's first
  // line.
  EXPECT_EQ(bank::stampLastReceiptDates(*db, dates, QStringLiteral("2558")), 1);
  const QList<data::Record> lines = rows("loan_adv");
  EXPECT_EQ(lines[0].date(QStringLiteral("ldate")), QDate(2014, 9, 1));
  EXPECT_TRUE(lines[1].date(QStringLiteral("ldate")).isNull());
  EXPECT_TRUE(lines[2].date(QStringLiteral("ldate")).isNull());
}
