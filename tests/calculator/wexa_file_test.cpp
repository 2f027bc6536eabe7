// The calculator's ledger as a table file, read back by an independent reader (dbfread).

#include "calculator/wexa_file.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using calculator::Row;
using common::Decimal;

namespace {

// Fetches the table as JSON by running the fixtures' read_dbf.py; the interpreter and the fixtures
// folder both come from environment variables. Any failure is recorded without stopping the test
// and gives an empty object, so a caller then fails on its own count of fields or records.
QJsonObject readBack(const QString& path) {
  const QString python = qEnvironmentVariable("LOAN_CHECKER_PYTHON");
  const QString fixtures = qEnvironmentVariable("LOAN_PLATFORM_FIXTURES");
  QProcess process;
  process.start(python, {QDir(fixtures).filePath(QStringLiteral("read_dbf.py")), path});
  // Waiting also returns false when the interpreter never started. The exit code is looked at only
  // once the process has finished, because it means nothing before that.
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    ADD_FAILURE() << "dbfread failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller comparing
// two results must first check that one of them holds something.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A short ledger with a disbursement, a receipt and a remark, overpaid beyond the
// old 99,999.99 width of the money-not-applied field.
std::vector<Row> ledger() {
  calculator::Contract contract;
  contract.rentno = QStringLiteral("00001/2553");
  // At a zero rate no interest takes a share of the receipt, so 151,000 less the 1,000 lent leaves
  // exactly 150,000 over, one digit more than the old width could hold.
  contract.rate = Decimal(0);
  contract.loandate = QDate(2010, 10, 1);
  calculator::Inputs inputs;
  inputs.issues.push_back({QDate(2010, 10, 1), Decimal(1000)});
  inputs.receipts.push_back(
      {QDate(2010, 11, 1), QStringLiteral("5301"), Decimal(151000), Decimal(0), Decimal(0)});
  // The two dates enclose both the disbursement of 1 October and the receipt of 1 November.
  inputs.conditions.push_back({QStringLiteral("C1"), QDate(2010, 9, 1), QDate(2010, 12, 1), {},
                               QStringLiteral("4"), Decimal(0), Decimal(50)});
  return calculator::run(contract, inputs, QDate(2010, 12, 15), std::nullopt, QDate(2010, 12, 15));
}

TEST(WexaFile, ReadsBackTheSameRowsInLedgerOrder) {
  QTemporaryDir dir;
  const std::vector<Row> rows = ledger();
  calculator::writeWexa(dir.path(), rows);
  // The table must stand alone: no index file may appear beside it.
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("wexa.cdx"))));
  EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("wexa.idx"))));

  const QJsonObject table = readBack(calculator::wexaPath(dir.path()));
  QStringList names;
  for (const auto& f : table.value("fields").toArray())
    names << f.toObject().value("name").toString();
  // The count and three positions pin the layout at both ends and in the middle. value() gives an
  // empty string for a position past the end, so a short list fails these checks without crashing.
  EXPECT_EQ(names.size(), 31);
  EXPECT_EQ(names.value(0), "date");
  EXPECT_EQ(names.value(22), "a_capital");
  EXPECT_EQ(names.value(30), "remarks");

  const QJsonArray records = table.value("records").toArray();
  // This has to stop the test on a mismatch, since the loop uses the record's position to index
  // rows and would run past its end if the file held more.
  ASSERT_EQ(records.size(), static_cast<qsizetype>(rows.size()));
  for (qsizetype i = 0; i < records.size(); ++i) {
    const Row& want = rows[static_cast<std::size_t>(i)];
    const QJsonObject v = records[i].toObject().value("values").toObject();
    SCOPED_TRACE(i);
    EXPECT_EQ(v.value("date").toString(), want.date.toString(Qt::ISODate));
    EXPECT_EQ(v.value("rcpno").toString(), want.rcpno);
    // Amounts arrive as JSON strings and are parsed into Decimal, so they compare by exact value,
    // with no binary rounding and no dependence on how many decimals were written.
    EXPECT_EQ(Decimal::fromString(v.value("bcapital").toString()), want.bcapital);
    EXPECT_EQ(Decimal::fromString(v.value("a_capital").toString()), want.a_capital);
    EXPECT_EQ(v.value("tps").toString().toInt(), want.tps);
    EXPECT_EQ(v.value("tps_").toString().toInt(), want.tps_);
    EXPECT_EQ(v.value("appendflgs").toBool(), want.appendflgs);
    EXPECT_EQ(v.value("remarks").toString(), want.remarks);
  }
  // The receipt pays 1,000.00 off and leaves 150,000.00 not applied.
  const auto receipt = std::find_if(rows.begin(), rows.end(),
                                    [](const Row& r) { return r.rcpno == u"5301"; });
  ASSERT_NE(receipt, rows.end());
  EXPECT_EQ(receipt->a_capital, Decimal(150000));
}

// Compares raw bytes and not rows, so even a changed header or a partly rewritten file would show.
TEST(WexaFile, AFailedWriteLeavesThePreviousLedgerWhole) {
  QTemporaryDir dir;
  calculator::writeWexa(dir.path(), ledger());
  const QByteArray before = bytesOf(calculator::wexaPath(dir.path()));
  // Without this, a ledger that was missing both times would compare equal as two empty arrays.
  ASSERT_FALSE(before.isEmpty());
  std::vector<Row> bad = ledger();
  // Only the first row is spoiled and the rest stay valid. The write has to throw at a character
  // it cannot encode, not put a substitute in its place.
  bad.front().rcpno = QString::fromUtf8("中"); // outside the table file's code page
  EXPECT_THROW(calculator::writeWexa(dir.path(), bad), platform::FileError);
  EXPECT_EQ(bytesOf(calculator::wexaPath(dir.path())), before);
}

TEST(InputTables, TheContractsRowsAreReadAndAMissingTableIsEmpty) {
  QTemporaryDir dir;
  const data::TableSchema issues{QStringLiteral("projiss"),
                                 {data::text(QStringLiteral("projname"), 20),
                                  data::text(QStringLiteral("rentno"), 12),
                                  data::date(QStringLiteral("loandate")),
                                  data::number(QStringLiteral("paid"), 12, 2)},
                                 {}};
  QList<data::Record> rows;
  // The middle row belongs to another contract, so the test shows both that it is filtered out and
  // that the remaining two keep their file order.
  for (const char* rentno : {"00001/2553", "00002/2553", "00001/2553"}) {
    data::Record r(issues);
    r.setValue(QStringLiteral("projname"), QStringLiteral("P1"));
    r.setValue(QStringLiteral("rentno"), QString::fromLatin1(rentno));
    r.setValue(QStringLiteral("loandate"), QDate(2010, 10, 1));
    // The size is read before the row is appended, so the amounts run 1, 2, 3. Contract 00001/2553
    // owns the first and third, hence the expected 1 and 3.
    r.setValue(QStringLiteral("paid"), QVariant::fromValue(Decimal(rows.size() + 1)));
    rows.append(r);
  }
  // The name is in capitals here and in small letters for projdus.dbf below, so the reader has to
  // find a table under either spelling.
  platform::tablefile::write(QDir(dir.path()).filePath(QStringLiteral("PROJISS.DBF")), issues, rows);
  calculator::Contract contract;
  contract.projname = QStringLiteral("P1");
  contract.rentno = QStringLiteral("00001/2553");
  const calculator::Inputs in = calculator::readInputs(dir.path(), contract, true);
  ASSERT_EQ(in.issues.size(), 2u);
  EXPECT_EQ(in.issues[0].paid, Decimal(1));
  EXPECT_EQ(in.issues[1].paid, Decimal(3));
  EXPECT_TRUE(in.dues.empty());
  EXPECT_FALSE(in.opening.has_value());

  // The same call succeeded above while this file did not exist. A table that is absent counts as
  // empty, but one that is present and unreadable must raise an error, or dues would vanish
  // unnoticed.
  QFile damaged(QDir(dir.path()).filePath(QStringLiteral("projdus.dbf")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("not a table");
  // Closing flushes QFile's buffer, so the reader meets the bytes on disk.
  damaged.close();
  EXPECT_THROW(calculator::readInputs(dir.path(), contract, true), platform::FileError);
}

TEST(InputTables, ATableLackingAFieldOrHoldingItInAnotherKindIsRefusedByName) {
  // The charge member becomes the last field of the receipts table. The first case puts a field of
  // another name there, the second keeps the name but makes it text where an amount belongs.
  struct Case { const char* what; data::Field charge; };
  const std::vector<Case> cases{
      {"the penalty part missing", data::text(QStringLiteral("remark"), 10)},
      {"the penalty part as text", data::text(QStringLiteral("charge"), 10)},
  };
  calculator::Contract contract;
  contract.projname = QStringLiteral("P1");
  contract.rentno = QStringLiteral("00001/2553");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps the table of the previous one from being read.
    QTemporaryDir dir;
    const data::TableSchema receipts{
        QStringLiteral("projrcp"),
        {data::text(QStringLiteral("projname"), 20), data::text(QStringLiteral("rentno"), 12),
         data::date(QStringLiteral("date")), data::text(QStringLiteral("rcpno"), 15),
         data::number(QStringLiteral("pay"), 12, 2), data::number(QStringLiteral("int"), 12, 2), c.charge},
        {}};
    data::Record r(receipts);
    // The row carries the contract's own keys, so it is one that would be read if the table's
    // fields were accepted.
    r.setValue(QStringLiteral("projname"), QStringLiteral("P1"));
    r.setValue(QStringLiteral("rentno"), QStringLiteral("00001/2553"));
    platform::tablefile::write(QDir(dir.path()).filePath(QStringLiteral("projrcp.dbf")), receipts, {r});
    // EXPECT_THROW alone would not show the message, which must name both the file and the field.
    // An exception of another type leaves the test body and fails it.
    try {
      (void)calculator::readInputs(dir.path(), contract, false);
      ADD_FAILURE() << "read without complaint";
    } catch (const platform::FileError& e) {
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("projrcp.dbf"))) << e.what();
      EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("charge"))) << e.what();
    }
  }
}

TEST(PostPassFiles, PaidRowsAndStatusRowsAreAppendedToTheirTableFiles) {
  QTemporaryDir dir;
  const calculator::ContractKey key{QStringLiteral("K1"), QStringLiteral("P"), QStringLiteral("PN"),
                                    QStringLiteral("1234"), QStringLiteral("00001/2553")};
  std::vector<Row> rows = ledger();
  // The end position is worked out from the rows before the split and handed in; the paid rows are
  // then taken from those same rows.
  calculator::splitInterest(rows, calculator::endPosition(rows));
  std::vector<calculator::PaidRow> paid;
  calculator::appendPaidRows(paid, rows, key);
  ASSERT_EQ(paid.size(), 1u);
  calculator::appendPaidRowsFile(dir.path(), paid);
  // The same row is appended twice on purpose: a repeated append is neither merged nor refused, so
  // two identical records are expected.
  calculator::appendPaidRowsFile(dir.path(), paid);
  const QJsonObject stp = readBack(QDir(dir.path()).filePath(QStringLiteral("projstp.dbf")));
  const QJsonArray records = stp.value(QStringLiteral("records")).toArray();
  ASSERT_EQ(records.size(), 2) << "the table only grows";
  for (const auto& v : records) {
    const QJsonObject o = v.toObject().value(QStringLiteral("values")).toObject();
    EXPECT_EQ(o.value(QStringLiteral("mindex")).toString(), QStringLiteral("K1"));
    EXPECT_EQ(o.value(QStringLiteral("rcpno")).toString(), QStringLiteral("5301"));
    EXPECT_EQ(o.value(QStringLiteral("pcapital")).toString(), QStringLiteral("1000.00"));
    EXPECT_EQ(o.value(QStringLiteral("tps")).toString(), QStringLiteral("4"));
  }

  calculator::StatusRow status;
  status.rid = QStringLiteral("R1");
  status.key = key;
  status.date = QDate(2011, 3, 31);
  status.tcapital = Decimal::fromString(QStringLiteral("1000.00"));
  // The first call has to create the table and the second to extend it, 1 + 2 = 3 records, so
  // index 2 below is the last row added.
  calculator::appendStatusFile(dir.path(), QStringLiteral("stat_01"), {status});
  calculator::appendStatusFile(dir.path(), QStringLiteral("stat_01"), {status, status});
  const auto stat = platform::tablefile::read(QDir(dir.path()).filePath(QStringLiteral("stat_01.dbf")));
  ASSERT_EQ(stat.records.size(), 3);
  EXPECT_EQ(stat.records[2].decimal(QStringLiteral("tcapital")), Decimal(1000));
  EXPECT_EQ(stat.records[2].text(QStringLiteral("rid")), QStringLiteral("R1"));

  const QStringList before = QDir(dir.path()).entryList(QDir::Files);
  // The names cover a step to the parent folder, a space, an empty name, a device name reserved by
  // Windows, a leading digit and a path separator. Each must be refused before a file is created.
  for (const char* bad : {"../stat", "a b", "", "con", "1abc", "x/y"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(calculator::appendStatusFile(dir.path(), QString::fromLatin1(bad), {status}),
                 platform::FileError);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before) << "no file was touched";
}

} // namespace
