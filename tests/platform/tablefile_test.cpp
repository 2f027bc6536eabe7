/*
 * Checks reading, writing and scanning of DBF tables with their memo files, and the database work
 * tables loaded from them. Members supplies the three sample records, and TableFileTest gives a
 * test its own temporary directory to write them in. What the writer produces is read back both by
 * the module itself and by a Python checker, so a mistake shared by writer and reader still shows.
 * ForeignFilesTest turns that round and reads files a Python script wrote. WorkTableTest adds a
 * fresh database and attaches the written file to it. Damage cases patch single bytes of a good
 * file and expect a FileError that names the file.
 */
#include "common/decimal.h"
#include "data/database.h"
#include "data/migrate.h"
#include "data/result.h"
#include "data/table.h"
#include "platform/file_error.h"
#include "platform/tablefile/table_file.h"
#include "platform/tablefile/work_table.h"
#include "support/qt_printers.h"
#include "support/test_database.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

namespace {

using common::Decimal;
using platform::FileError;
namespace tablefile = platform::tablefile;

Decimal dec(const char* text) { return Decimal::fromString(QString::fromUtf8(text)); }
QString u(const char* text) { return QString::fromUtf8(text); }

// Runs a checker of tests/fixtures/platform under the system Python and
// returns what it printed as JSON (nothing for a script that prints none).
QJsonDocument runChecker(const QString& script, const QStringList& arguments) {
  // Both variables come from the environment the test runs in. Without them the test fails rather
  // than being skipped, but ADD_FAILURE does not stop it: the caller goes on with an empty
  // document.
  const QString python = qEnvironmentVariable("LOAN_CHECKER_PYTHON");
  const QString fixtures = qEnvironmentVariable("LOAN_PLATFORM_FIXTURES");
  if (python.isEmpty() || fixtures.isEmpty()) {
    ADD_FAILURE() << "LOAN_CHECKER_PYTHON / LOAN_PLATFORM_FIXTURES not set";
    return {};
  }
  QProcess process;
  process.start(python, QStringList{QDir(fixtures).filePath(script)} + arguments);
  // Waits at most two minutes (120000 ms). A script that could not be started or did not end in
  // time gives false here, and a non-zero exit code counts as failure as well; the script's error
  // output goes into the message.
  if (!process.waitForFinished(120000) || process.exitCode() != 0) {
    ADD_FAILURE() << script.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(process.readAllStandardOutput());
}

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing with
// known non-empty bytes also proves that the file is there.
QByteArray contentsOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and leaves only this helper, not the test calling it. The file
// is closed when f goes out of scope, so the bytes are written out before the caller's next step
// reads them.
void replaceFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Turns fields into lines of name, type number, width and decimals, such as an amount line ending
// in "13.2". Comparing these lists limits the check to those four properties and makes a mismatch
// readable in the test output.
QStringList described(const QList<data::Field>& fields) {
  QStringList out;
  for (const data::Field& f : fields)
    out << QStringLiteral("%1 %2 %3.%4").arg(f.name).arg(int(f.type)).arg(f.width).arg(f.decimals);
  return out;
}

// The phrase is 24 characters, so 40 of them make 960, one byte each in the Thai code page and
// more than one 512-byte memo block. The text ends in a blank, so an exact comparison also shows
// that trailing blanks of a memo survive.
const QString LongNote = u("ผ่อนชำระงวดละ 1,500 บาท ").repeated(40); // several memo blocks

// A members table as the offices keep them: every field type the writer
// knows, one record marked deleted.
class Members {
public:
  // The schema has to be complete before the first add(), which builds its record from m_schema
  // and fills it by position.
  Members() {
    m_schema.name = QStringLiteral("members");
    // Tests rely on this order: the refusal cases change value 0 as the name and value 6 as the
    // note, and the expected field lists follow it too.
    m_schema.fields = {data::text(QStringLiteral("name"), 30),   data::number(QStringLiteral("amount"), 12, 2),
                       data::number(QStringLiteral("shares"), 5, 0), data::integer(QStringLiteral("visits")),
                       data::date(QStringLiteral("born")),        data::logical(QStringLiteral("paid")),
                       data::memo(QStringLiteral("note")),        data::dateTime(QStringLiteral("stamp"))};
    // The first record has a value in each field. The second holds the extremes: 9999999999.99
    // needs 13 characters where the field declares 12, the visits value takes 20 with its sign,
    // and date, memo and timestamp are empty. The third, marked deleted, comes last, so a read
    // without deleted records gives the first two.
    add({u("นายสมชาย ใจดี"), QVariant::fromValue(dec("15000.50")), 12, qint64(7), QDate(1965, 3, 1), true, LongNote,
         QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6))});
    add({u("นางสาวพรรณี “ทดสอบ”"), QVariant::fromValue(dec("9999999999.99")), 0, qint64(-9223372036854775807LL),
         QDate(), false, QString(), QDateTime()});
    add({u("ลบแล้ว"), QVariant::fromValue(dec("-0.05")), 1, qint64(0), QDate(2000, 1, 1), false, u("ถูกลบ"), QDateTime()})
        .setMarked(true);
  }
  const data::TableSchema& schema() const { return m_schema; }
  const QList<data::Record>& records() const { return m_records; }

private:
  // The returned reference points into m_records and holds only until the next add() may move the
  // list's elements, so use it at once, as the setMarked() call does.
  data::Record& add(const QVariantList& values) {
    data::Record r(m_schema);
    for (int i = 0; i < values.size(); ++i)
      r.setValue(i, values[i]);
    m_records << r;
    return m_records.last();
  }
  data::TableSchema m_schema;
  QList<data::Record> m_records;
};

// Google Test builds a new fixture for each test, so tests share neither files nor records. The
// directory is removed with everything in it when m_dir is destroyed.
class TableFileTest : public ::testing::Test {
protected:
  QString path(const QString& name) const { return m_dir.filePath(name); }
  QTemporaryDir m_dir;
  Members m_members;
};

// ---------------------------------------------------------------- writing

TEST_F(TableFileTest, DbfreadReadsWhatIsWritten) {
  tablefile::write(path(QStringLiteral("members.dbf")), m_members.schema(), m_members.records());
  const QJsonObject table = runChecker(QStringLiteral("read_dbf.py"), {path(QStringLiteral("members.dbf"))}).object();

  EXPECT_EQ(table[QStringLiteral("codepage_byte")].toInt(), 0x7C);
  QStringList fields;
  // The expected list below shows what the file format makes of the schema: the integer field
  // becomes a number of width 20, room for a sign and 19 digits, and the timestamp becomes 19
  // characters of text, the length of "2024-02-03 04:05:06".
  for (const QJsonValue& f : table[QStringLiteral("fields")].toArray()) {
    const QJsonObject o = f.toObject();
    fields << QStringLiteral("%1 %2 %3.%4")
                  .arg(o[QStringLiteral("name")].toString(), o[QStringLiteral("type")].toString())
                  .arg(o[QStringLiteral("length")].toInt())
                  .arg(o[QStringLiteral("decimals")].toInt());
  }
  // The amount field grew by one to hold 9999999999.99 with its point.
  EXPECT_EQ(fields, (QStringList{"name C 30.0", "amount N 13.2", "shares N 5.0", "visits N 20.0", "born D 8.0",
                                 "paid L 1.0", "note M 10.0", "stamp C 19.0"}));

  const QJsonArray records = table[QStringLiteral("records")].toArray();
  // ASSERT rather than EXPECT, because the lines below index records 0 to 2.
  ASSERT_EQ(records.size(), 3);
  const auto values = [&](int i) { return records[i].toObject()[QStringLiteral("values")].toObject(); };
  EXPECT_FALSE(records[0].toObject()[QStringLiteral("deleted")].toBool());
  EXPECT_EQ(values(0)[QStringLiteral("name")].toString(), u("นายสมชาย ใจดี"));
  // The checker hands numbers over as strings. As JSON numbers they would pass through a double,
  // which cannot hold -9223372036854775807 exactly, and the two decimals of 15000.50 would be
  // lost.
  EXPECT_EQ(values(0)[QStringLiteral("amount")].toString(), u("15000.50"));
  EXPECT_EQ(values(0)[QStringLiteral("shares")].toString(), u("12"));
  EXPECT_EQ(values(0)[QStringLiteral("visits")].toString(), u("7"));
  EXPECT_EQ(values(0)[QStringLiteral("born")].toString(), u("1965-03-01"));
  EXPECT_TRUE(values(0)[QStringLiteral("paid")].toBool());
  EXPECT_EQ(values(0)[QStringLiteral("note")].toString(), LongNote);
  EXPECT_EQ(values(0)[QStringLiteral("stamp")].toString(), u("2024-02-03 04:05:06"));

  EXPECT_EQ(values(1)[QStringLiteral("name")].toString(), u("นางสาวพรรณี “ทดสอบ”"));
  EXPECT_EQ(values(1)[QStringLiteral("amount")].toString(), u("9999999999.99"));
  EXPECT_EQ(values(1)[QStringLiteral("visits")].toString(), u("-9223372036854775807"));
  EXPECT_TRUE(values(1)[QStringLiteral("born")].isNull());
  EXPECT_FALSE(values(1)[QStringLiteral("paid")].toBool());
  // An empty memo may arrive as null or as an empty string: toString() gives an empty QString for
  // both, and QString() compares equal to it.
  EXPECT_EQ(values(1)[QStringLiteral("note")].toString(), QString());

  EXPECT_TRUE(records[2].toObject()[QStringLiteral("deleted")].toBool());
  EXPECT_EQ(values(2)[QStringLiteral("name")].toString(), u("ลบแล้ว"));
  EXPECT_EQ(values(2)[QStringLiteral("amount")].toString(), u("-0.05"));
  EXPECT_EQ(values(2)[QStringLiteral("note")].toString(), u("ถูกลบ"));
}

TEST_F(TableFileTest, ReadsBackWhatItWrote) {
  // The name is in capitals on purpose: the memo file has to take the same case (MEMBERS.DBT),
  // while the schema name read back is lower case.
  const QString file = path(QStringLiteral("MEMBERS.DBF"));
  tablefile::write(file, m_members.schema(), m_members.records());
  EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("MEMBERS.DBT"))));

  // Deleted::Marked keeps the records marked deleted and carries their mark over. The default
  // leaves them out, which is why the last line of this test finds 2 records instead of 3.
  const tablefile::Contents all = tablefile::read(file, tablefile::Deleted::Marked);
  EXPECT_EQ(all.schema->name, QStringLiteral("members"));
  // The types are not quite those written. The table comes back as the file describes it: amount
  // widened to 13, visits as a number of 20 digits without decimals, stamp as text of 19
  // characters.
  EXPECT_EQ(described(all.schema->fields),
            described({data::text(QStringLiteral("name"), 30), data::number(QStringLiteral("amount"), 13, 2),
                       data::number(QStringLiteral("shares"), 5, 0), data::number(QStringLiteral("visits"), 20, 0),
                       data::date(QStringLiteral("born")), data::logical(QStringLiteral("paid")),
                       data::memo(QStringLiteral("note")), data::text(QStringLiteral("stamp"), 19)}));
  ASSERT_EQ(all.records.size(), 3);
  for (int r = 0; r < 3; ++r) {
    const data::Record& written = m_members.records()[r];
    const data::Record& read = all.records[r];
    EXPECT_EQ(read.isMarked(), written.isMarked()) << r;
    for (const QString& f : {u("name"), u("note")})
      EXPECT_EQ(read.text(f), written.text(f)) << r << f.toStdString();
    EXPECT_EQ(read.decimal(QStringLiteral("amount")), written.decimal(QStringLiteral("amount"))) << r;
    // Visits was written from an integer field but is a number field in the file, so the written
    // integer is turned into a Decimal before comparing.
    EXPECT_EQ(read.decimal(QStringLiteral("visits")), Decimal(written.integer(QStringLiteral("visits")))) << r;
    EXPECT_EQ(read.date(QStringLiteral("born")), written.date(QStringLiteral("born"))) << r;
    EXPECT_EQ(read.logical(QStringLiteral("paid")), written.logical(QStringLiteral("paid"))) << r;
  }
  EXPECT_EQ(tablefile::read(file).records.size(), 2);
}

TEST_F(TableFileTest, ScansTheNamedFieldsOfTheRecordsNotDeleted) {
  const QString file = path(QStringLiteral("members.dbf"));
  tablefile::write(file, m_members.schema(), m_members.records());
  // Values are addressed by position in this list, not in the file: 0 is born, 4 is visits. NAME
  // finds the field in spite of its case, and town, which the table lacks, is reported by
  // missing() instead of stopping the scan.
  tablefile::Scanner scanner(file, {u("born"), u("NAME"), u("amount"), u("town"), u("visits")});
  EXPECT_EQ(scanner.missing(), QStringList{u("town")});
  QList<QVariantList> rows;
  while (scanner.next()) {
    rows << QVariantList{scanner.value(0), scanner.value(1), scanner.value(2), scanner.value(3)};
    EXPECT_EQ(scanner.date(0), scanner.value(0).toDate());
    EXPECT_EQ(scanner.text(1), scanner.value(1).toString());
    EXPECT_EQ(scanner.decimal(2), scanner.value(2).value<Decimal>());
    EXPECT_EQ(scanner.text(3), QString()) << "a missing field reads empty";
    EXPECT_TRUE(scanner.decimal(3).isZero());
    // For the first record visits fills 20 characters in the file, yet its text must be just "7".
    EXPECT_EQ(scanner.text(4), scanner.decimal(4).toString()) << "a number's text has no blanks or padding";
    // The typed getters check the field's type: asking for a number from a text field, or a date
    // from a number field, throws rather than returning an empty value. Only a missing field reads
    // as empty.
    EXPECT_THROW((void)scanner.decimal(1), platform::FileError) << "a text field holds no number";
    EXPECT_THROW((void)scanner.date(2), platform::FileError) << "a number field holds no date";
  }
  ASSERT_EQ(rows.size(), 2) << "the record marked deleted is passed over";
  EXPECT_EQ(rows[0], (QVariantList{QDate(1965, 3, 1), u("นายสมชาย ใจดี"), QVariant::fromValue(dec("15000.50")), QVariant()}));
  EXPECT_FALSE(rows[1][0].toDate().isValid());
  EXPECT_FALSE(scanner.next()) << "the end stays the end";
}

TEST_F(TableFileTest, AScanRefusesAFileShorterThanItsRecordsOrMissing) {
  const QString file = path(QStringLiteral("members.dbf"));
  tablefile::write(file, m_members.schema(), m_members.records());
  QFile cut(file);
  // A record takes 107 bytes here: the deletion mark plus widths 30, 13, 5, 20, 8, 1, 10 and 19.
  // Cutting 20 bytes therefore damages only the last record, and the constructor must refuse the
  // file before any row is handed out.
  ASSERT_TRUE(cut.resize(cut.size() - 20));
  EXPECT_THROW(tablefile::Scanner(file, {u("name")}), platform::FileError);
  EXPECT_THROW(tablefile::Scanner(path(QStringLiteral("none.dbf")), {u("name")}), platform::FileError);
}

TEST_F(TableFileTest, WritesAQueryResultByColumnName) {
  // Columns are matched to fields by name regardless of case and order: PAID goes to paid, extra
  // has no field and is dropped, and fields without a column, such as note, are written empty.
  data::ResultTable rows;
  rows.columns = QStringList{QStringLiteral("PAID"), QStringLiteral("amount"), QStringLiteral("name"),
                             QStringLiteral("born"), QStringLiteral("extra")};
  // As a query hands them over: numbers as exact text, dates as text,
  // logicals as 0/1; a name longer than the field's 30 widens it.
  const QString longName = u("ก").repeated(40);
  rows.rows = {{1, u("12.50"), longName, u("2024-01-31"), u("ไม่มีช่องนี้")}, {0, u("7"), u("ข"), QVariant(), QVariant()}};
  const QString file = path(QStringLiteral("query.dbf"));
  tablefile::write(file, m_members.schema(), rows);

  const tablefile::Contents read = tablefile::read(file);
  EXPECT_EQ(read.schema->fields[0].width, 40);
  ASSERT_EQ(read.records.size(), 2);
  EXPECT_EQ(read.records[0].text(QStringLiteral("name")), longName);
  EXPECT_EQ(read.records[0].decimal(QStringLiteral("amount")).toString(), QStringLiteral("12.50"));
  EXPECT_EQ(read.records[0].date(QStringLiteral("born")), QDate(2024, 1, 31));
  EXPECT_TRUE(read.records[0].logical(QStringLiteral("paid")));
  // The query's "7" takes on the two decimals of the amount field and comes back as 7.00.
  EXPECT_EQ(read.records[1].decimal(QStringLiteral("amount")).toString(), QStringLiteral("7.00"));
  EXPECT_EQ(read.records[1].text(QStringLiteral("note")), QString());
}

TEST_F(TableFileTest, RefusesWhatTheFileCannotHoldAndKeepsTheOldFiles) {
  // Each change spoils a copy of the schema and of the first record's values in one way, and
  // inMessage is the text the refusal must contain so that a user can find the offending value.
  struct Case {
    const char* what;
    std::function<void(data::TableSchema&, QVariantList&)> change;
    QString inMessage;
  };
  const QList<Case> cases{
      {"field name in Thai", [](data::TableSchema& s, QVariantList&) { s.fields[0].name = u("ชื่อ"); }, u("ชื่อ")},
      {"text outside cp874", [](data::TableSchema&, QVariantList& v) { v[0] = u("นาย ¥"); }, u("นาย ¥")},
      {"text over 254 bytes",
       [](data::TableSchema& s, QVariantList& v) {
         // The schema allows 300 here, so the refusal comes from the file format's limit and not
         // from the declared width: 255 one-byte characters are just one over the 254 that fit.
         s.fields[0].width = 300;
         v[0] = u("ก").repeated(255);
       },
       u("254")},
      {"memo with the end-of-memo byte", [](data::TableSchema&, QVariantList& v) { v[6] = u("ก\x1A" "ข"); }, u("0x1A")},
  };
  const QString file = path(QStringLiteral("members.dbf"));
  const QString memo = path(QStringLiteral("members.dbt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Known contents stand in for earlier files and are put back for each case, so the comparison
    // after the refusal shows whether either file was touched.
    replaceFile(file, "old table");
    replaceFile(memo, "old memo");
    data::TableSchema schema = m_members.schema();
    QVariantList values;
    for (int i = 0; i < schema.fields.size(); ++i)
      values << m_members.records()[0].value(i);
    c.change(schema, values);
    // The record is built after the change so that it carries the altered schema.
    data::Record record(schema);
    for (int i = 0; i < values.size(); ++i)
      record.setValue(i, values[i]);
    try {
      tablefile::write(file, schema, QList<data::Record>{record});
      ADD_FAILURE() << "not refused";
    } catch (const FileError& e) {
      EXPECT_TRUE(e.message().contains(c.inMessage)) << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(QStringLiteral("members.dbf"))) << e.message().toStdString();
    }
    EXPECT_EQ(contentsOf(file), QByteArray("old table"));
    EXPECT_EQ(contentsOf(memo), QByteArray("old memo"));
    // Exactly the table and the memo file may remain. A third entry would be a partly written file
    // left behind by the refused write.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
  }
}

TEST_F(TableFileTest, LongFieldNamesGoToTenCharactersAndComeBackToTheirFields) {
  data::TableSchema wide{QStringLiteral("wide"),
                         {data::logical(u("finish_flag")), data::text(u("ltype_code1"), 2), data::text(u("ltype_code2"), 2),
                          data::text(u("ltype_code3"), 2), data::text(u("ltype_cod1"), 2),
                          data::number(u("dueinterest"), 12, 2), data::dateTime(u("finish_date")),
                          data::text(u("rid"), 4)},
                         {}};
  // Names are cut to ten characters and must stay distinct. The three ltype_code names would all
  // be cut to ltype_code; 2 and 3 keep their digit as ltype_cod2 and ltype_cod3. ltype_cod1 fits
  // uncut and keeps its name, so ltype_code1 cannot have it and gets the next free digit, as
  // ltype_cod4.
  EXPECT_EQ(tablefile::fileFieldNames(wide),
            (QStringList{"finish_fla", "ltype_cod4", "ltype_cod2", "ltype_cod3", "ltype_cod1", "dueinteres",
                         "finish_dat", "rid"}));
  data::Record r(wide);
  const QVariantList values{true,  u("A1"), u("B2"), u("C3"), u("D4"), QVariant::fromValue(dec("12.34")),
                            QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), u("R1")};
  for (int i = 0; i < values.size(); ++i)
    r.setValue(i, values[i]);
  const QString file = path(QStringLiteral("wide.dbf"));
  tablefile::write(file, wide, QList<data::Record>{r});

  const tablefile::Contents read = tablefile::read(file);
  // Gives, for each field of the full schema, its position in the file's schema. A negative
  // position means the field was not found, hence the check before it is used as an index.
  const QList<int> at = tablefile::fieldsInFile(*read.schema, wide);
  for (int i = 0; i < wide.fields.size(); ++i) {
    SCOPED_TRACE(wide.fields[i].name.toStdString());
    ASSERT_GE(at[i], 0);
    // The file returns some types in another form, the timestamp as text for one. normalize()
    // brings the value back to the type of the original field before sameValue() compares the two.
    EXPECT_TRUE(data::sameValue(wide.fields[i], data::normalize(wide.fields[i], read.records[0].value(at[i])), values[i]))
        << read.records[0].value(at[i]).toString().toStdString();
  }
}

// ---------------------------------------------------------------- reading

class ForeignFilesTest : public TableFileTest {
protected:
  // The script writes the sample files into the test's directory and its output is not needed. A
  // failing script is reported but does not stop the test body, whose reads then fail on missing
  // files as well.
  void SetUp() override { runChecker(QStringLiteral("write_dbf.py"), {m_dir.path()}); }
};

TEST_F(ForeignFilesTest, ReadsADBaseIIITableWithMemosAndADeletedRecord) {
  // The memo file's name in another case than the table's, as copied from
  // an office.
  ASSERT_TRUE(QFile::rename(path(QStringLiteral("members.dbt")), path(QStringLiteral("MEMBERS.DBT"))));
  const tablefile::Contents live = tablefile::read(path(QStringLiteral("members.dbf")));
  EXPECT_EQ(described(live.schema->fields),
            described({data::text(QStringLiteral("name"), 30), data::number(QStringLiteral("amount"), 12, 2),
                       data::number(QStringLiteral("shares"), 5, 0), data::date(QStringLiteral("born")),
                       data::logical(QStringLiteral("paid")), data::memo(QStringLiteral("note"))}));
  ASSERT_EQ(live.records.size(), 2);
  const data::Record& first = live.records[0];
  EXPECT_EQ(first.text(QStringLiteral("name")), u("นายสมชาย ใจดี"));
  EXPECT_EQ(first.decimal(QStringLiteral("amount")).toString(), QStringLiteral("15000.50"));
  EXPECT_EQ(first.decimal(QStringLiteral("shares")), Decimal(12));
  EXPECT_EQ(first.date(QStringLiteral("born")), QDate(1965, 3, 1));
  EXPECT_TRUE(first.logical(QStringLiteral("paid")));
  EXPECT_EQ(first.text(QStringLiteral("note")), LongNote);
  // This is the third record of the file. The second is marked deleted and left out here, so
  // positions shift between this read and the one with Deleted::Marked further down.
  const data::Record& second = live.records[1];
  EXPECT_EQ(second.text(QStringLiteral("name")), u("นางสาวพรรณี “ทดสอบ”"));
  EXPECT_EQ(second.decimal(QStringLiteral("amount")), dec("-0.05"));
  EXPECT_FALSE(second.date(QStringLiteral("born")).isValid());
  EXPECT_FALSE(second.logical(QStringLiteral("paid")));
  EXPECT_EQ(second.text(QStringLiteral("note")), QString());

  const tablefile::Contents all = tablefile::read(path(QStringLiteral("members.dbf")), tablefile::Deleted::Marked);
  ASSERT_EQ(all.records.size(), 3);
  EXPECT_FALSE(all.records[0].isMarked());
  EXPECT_TRUE(all.records[1].isMarked());
  EXPECT_EQ(all.records[1].text(QStringLiteral("name")), u("ลบแล้ว"));
  EXPECT_EQ(all.records[1].text(QStringLiteral("note")), u("ถูกลบ"));
}

TEST_F(ForeignFilesTest, ReadsVisualFoxProTypes) {
  // The ratio values are 1.25 and 0.1. The first needs two decimals and the second one, so the
  // field gets two: the schema of such a field depends on the records, not on the header alone.
  const tablefile::Contents fees = tablefile::read(path(QStringLiteral("fees.dbf")));
  // ratio (B) takes the decimals its values need; _NullFlags stays hidden.
  EXPECT_EQ(described(fees.schema->fields),
            described({data::text(QStringLiteral("code"), 10), data::integer(QStringLiteral("count")),
                       data::number(QStringLiteral("ratio"), 20, 2), data::number(QStringLiteral("fee"), 19, 4),
                       data::dateTime(QStringLiteral("stamp")), data::memo(QStringLiteral("note")),
                       data::number(QStringLiteral("rate"), 10, 3), data::number(QStringLiteral("opt"), 5, 0)}));
  ASSERT_EQ(fees.records.size(), 2);
  const data::Record& a = fees.records[0];
  EXPECT_EQ(a.text(QStringLiteral("code")), u("ก001"));
  EXPECT_EQ(a.integer(QStringLiteral("count")), 5);
  EXPECT_EQ(a.decimal(QStringLiteral("ratio")), dec("1.25"));
  EXPECT_EQ(a.decimal(QStringLiteral("fee")), dec("12.3456"));
  EXPECT_EQ(a.dateTime(QStringLiteral("stamp")), QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6)));
  EXPECT_EQ(a.text(QStringLiteral("note")), u("บันทึก FoxPro"));
  EXPECT_EQ(a.decimal(QStringLiteral("rate")), dec("3.125"));
  const data::Record& b = fees.records[1];
  EXPECT_EQ(b.integer(QStringLiteral("count")), -7);
  // Visual FoxPro stores a B field as a binary double, which cannot hold 0.1 exactly. It must
  // still read as the decimal 0.1, without the digits of the binary approximation.
  EXPECT_EQ(b.decimal(QStringLiteral("ratio")), dec("0.1"));
  // Currency is stored as a 64-bit integer of ten-thousandths. This value is -9223372036854775807
  // of them, at the edge of the range, and going through a double would change its last digits.
  EXPECT_EQ(b.decimal(QStringLiteral("fee")), dec("-922337203685477.5807"));
  EXPECT_FALSE(b.dateTime(QStringLiteral("stamp")).isValid());
  EXPECT_EQ(b.text(QStringLiteral("note")), QString());
  EXPECT_EQ(b.decimal(QStringLiteral("opt")), Decimal(12));

  // A null flagged in _NullFlags (the record's last byte) reads as empty.
  QByteArray bytes = contentsOf(path(QStringLiteral("fees.dbf")));
  // A DBF header keeps its own length at byte 8 and the record length at byte 10, both as 16-bit
  // little-endian numbers. The records start right after the header.
  const int headerLength = qFromLittleEndian<quint16>(bytes.constData() + 8);
  const int recordLength = qFromLittleEndian<quint16>(bytes.constData() + 10);
  // Addresses the last byte of the second record. With a header of 296 bytes and records of 60,
  // for example, that is 296 + 120 - 1 = 415. Bit 0 is the flag that belongs to opt.
  bytes[headerLength + 2 * recordLength - 1] = 0x01;
  replaceFile(path(QStringLiteral("fees.dbf")), bytes);
  // The digits of 12 are still in the record, as the check above read them before the flag was
  // set. The flag has to win over them.
  EXPECT_EQ(tablefile::read(path(QStringLiteral("fees.dbf"))).records[1].decimal(QStringLiteral("opt")), Decimal(0));
}

TEST_F(ForeignFilesTest, ReadsFoxPro2MemosBehindTextPointers) {
  // In these tables the record holds the memo's block number as digits, where Visual FoxPro keeps
  // a four-byte binary number, so the reader has to handle both forms.
  const tablefile::Contents notes = tablefile::read(path(QStringLiteral("notes.dbf")));
  ASSERT_EQ(notes.records.size(), 1);
  EXPECT_EQ(notes.records[0].text(QStringLiteral("name")), u("เหลือ"));
  EXPECT_EQ(notes.records[0].text(QStringLiteral("note")), u("บันทึกของ FoxPro 2"));
}

// The position of a field's value within each record, from the header.
int fieldOffset(const QByteArray& bytes, const char* name) {
  // Byte 0 of a record is its deletion mark, so the first field starts at 1.
  int offset = 1;
  // Field descriptions are 32 bytes each, start at byte 32 and end with the byte 0x0D. The name
  // comes first, closed by a zero byte, and the width is at byte 16.
  for (int at = 32; bytes[at] != 0x0D; at += 32) {
    // The comparison is case-sensitive, so the name must be given as the header spells it.
    if (qstrcmp(bytes.constData() + at, name) == 0)
      return offset;
    // In the members table AMOUNT follows the mark and NAME with its 30 bytes, so its offset is 1
    // + 30 = 31.
    offset += quint8(bytes[at + 16]);
  }
  return -1;
}

TEST_F(TableFileTest, DamagedFilesAreRefusedNamingTheFile) {
  const QString file = path(QStringLiteral("members.dbf"));
  const QString memo = path(QStringLiteral("members.dbt"));
  // Each damage function gets both files as bytes and may change either one. A broken memo file
  // must be named itself, while a bad pointer, which stands in the table, and a zero character in
  // a memo's text are reported against the table.
  struct Case {
    const char* what;
    std::function<void(QByteArray& table, QByteArray& memo)> damage;
    const char* named; // the file the message must name
  };
  // Overwrites bytes in place, so the file keeps its length and only the value is wrong. A value
  // shorter than the field leaves the old bytes behind it: the ten characters for AMOUNT cover the
  // first ten of its 13.
  const auto setRecordField = [](QByteArray& t, const char* field, int record, const QByteArray& value) {
    const int headerLength = qFromLittleEndian<quint16>(t.constData() + 8);
    const int recordLength = qFromLittleEndian<quint16>(t.constData() + 10);
    t.replace(headerLength + record * recordLength + fieldOffset(t, field), value.size(), value);
  };
  // The patched offsets follow the DBF layout: record count at 4, header length at 8, record
  // length at 10, a field's type at byte 11 of its description. The end of the field list is
  // searched from 32 + 8 * 32 = 288, behind the eight descriptions, so that a 0x0D inside one of
  // them is not hit. Byte 512 + 3 of the memo file lies in the first memo's text, behind the
  // header block.
  const QList<Case> cases{
      {"empty file", [](QByteArray& t, QByteArray&) { t.clear(); }, "members.dbf"},
      {"header cut short", [](QByteArray& t, QByteArray&) { t.truncate(20); }, "members.dbf"},
      {"not a table file", [](QByteArray& t, QByteArray&) { t[0] = 'P'; }, "members.dbf"},
      {"header length beyond the file", [](QByteArray& t, QByteArray&) { qToLittleEndian<quint16>(0xFFF0, t.data() + 8); },
       "members.dbf"},
      {"no end of the field list",
       [](QByteArray& t, QByteArray&) { t[t.indexOf(char(0x0D), 32 + 8 * 32)] = ' '; }, "members.dbf"},
      {"record shorter than its fields",
       [](QByteArray& t, QByteArray&) { qToLittleEndian<quint16>(20, t.data() + 10); }, "members.dbf"},
      {"record count beyond the file",
       [](QByteArray& t, QByteArray&) { qToLittleEndian<quint32>(4, t.data() + 4); }, "members.dbf"},
      {"records cut short", [](QByteArray& t, QByteArray&) { t.chop(30); }, "members.dbf"},
      {"unknown field type", [](QByteArray& t, QByteArray&) { t[32 + 11] = 'X'; }, "members.dbf"},
      {"number that is not one", [&](QByteArray& t, QByteArray&) { setRecordField(t, "AMOUNT", 0, "   12a4.50"); },
       "members.dbf"},
      {"impossible date", [&](QByteArray& t, QByteArray&) { setRecordField(t, "BORN", 0, "20241399"); }, "members.dbf"},
      {"memo pointer beyond the memo file",
       [&](QByteArray& t, QByteArray&) { setRecordField(t, "NOTE", 0, "      9999"); }, "members.dbt"},
      {"memo pointer that is not a number",
       [&](QByteArray& t, QByteArray&) { setRecordField(t, "NOTE", 0, "    1x    "); }, "members.dbf"},
      {"memo without its end mark", [](QByteArray&, QByteArray& m) { m.replace('\x1A', ' '); }, "members.dbt"},
      {"memo file header cut short", [](QByteArray&, QByteArray& m) { m.truncate(100); }, "members.dbt"},
      {"text with a zero character",
       [&](QByteArray& t, QByteArray&) { setRecordField(t, "NAME", 0, QByteArray("ab\0cd", 5)); }, "members.dbf"},
      {"memo with a zero character", [](QByteArray&, QByteArray& m) { m[512 + 3] = '\0'; }, "members.dbf"},
  };
  tablefile::write(file, m_members.schema(), m_members.records());
  const QByteArray goodTable = contentsOf(file);
  const QByteArray goodMemo = contentsOf(memo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh copies keep the damage of one case out of the next, and both files are written again
    // because the case before may have changed either.
    QByteArray table = goodTable;
    QByteArray memoBytes = goodMemo;
    c.damage(table, memoBytes);
    replaceFile(file, table);
    replaceFile(memo, memoBytes);
    try {
      (void)tablefile::read(file, tablefile::Deleted::Marked);
      ADD_FAILURE() << "not refused";
    } catch (const FileError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.named))) << e.message().toStdString();
    }
  }

  // Missing files: the table itself, or the memo file it points into.
  replaceFile(file, goodTable);
  ASSERT_TRUE(QFile::remove(memo));
  // In the first round the table is intact and only its memo file is gone; in the second there is
  // no table at all. Both messages must name the table that was asked for.
  for (const QString& missing : {path(QStringLiteral("members.dbf")), path(QStringLiteral("nosuch.dbf"))}) {
    try {
      (void)tablefile::read(missing);
      ADD_FAILURE() << "not refused: " << missing.toStdString();
    } catch (const FileError& e) {
      EXPECT_TRUE(e.message().contains(QFileInfo(missing).fileName())) << e.message().toStdString();
    }
  }
}

// ---------------------------------------------------------------- work tables

class WorkTableTest : public TableFileTest {
protected:
  // The database has to exist before it is opened. The members file is written last and serves as
  // the source for the work tables.
  void SetUp() override {
    m_settings = support::freshDatabase(m_installation);
    m_db = data::Database::open(m_settings);
    m_file = path(QStringLiteral("members.dbf"));
    tablefile::write(m_file, m_members.schema(), m_members.records());
  }

  // Tries a query and takes any DataError as "not there". A relation name cannot be bound as a
  // parameter, so it is put into the statement's text; pass only fixed names.
  bool exists(const QString& relation) {
    try {
      (void)data::query(*m_db, QStringLiteral("SELECT count(*) FROM %1").arg(relation));
      return true;
    } catch (const data::DataError&) {
      return false;
    }
  }

  // Members are destroyed in reverse order, so the connection in m_db closes before the
  // installation it belongs to is removed. Keep m_installation declared first.
  support::TempInstallation m_installation;
  data::ConnectionSettings m_settings;
  std::unique_ptr<data::Database> m_db;
  QString m_file;
};

TEST_F(WorkTableTest, HoldsTheFilesRowsUntilItGoes) {
  {
    // The inner block sets the work table's lifetime: its destructor must remove the relations,
    // which the checks after the block confirm.
    platform::WorkTable work(*m_db, m_file);
    EXPECT_EQ(work.name(), QStringLiteral("members"));
    EXPECT_TRUE(work.fileFound());
    // rowCount() takes in the record marked deleted, while table().count() further down gives 2.
    EXPECT_EQ(work.rowCount(), 3);
    EXPECT_EQ(work.schema().fields.size(), m_members.schema().fields.size());

    // Two records have paid = false, but one of them is marked deleted. Plain SQL on the work
    // table's name must pass over it, which leaves one row.
    const data::ResultTable rows =
        data::query(*m_db, QStringLiteral("SELECT name, amount, born, note FROM members WHERE paid = ? ORDER BY _rowno"), {0});
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("name")).toString(), u("นางสาวพรรณี “ทดสอบ”"));
    EXPECT_EQ(data::asDecimal(rows.value(0, QStringLiteral("amount"))), dec("9999999999.99"));
    EXPECT_FALSE(data::asDate(rows.value(0, QStringLiteral("born"))).isValid());

    // Marks::Included brings back the marked record as well, still marked and in the order of the
    // file.
    const QList<data::Record> stored = work.table().select({}, {}, {}, data::Marks::Included);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].text(QStringLiteral("note")), LongNote);
    EXPECT_EQ(stored[0].date(QStringLiteral("born")), QDate(1965, 3, 1));
    EXPECT_TRUE(stored[2].isMarked());
    EXPECT_EQ(work.table().count(), 2);

    // Another user's connection does not see this session's work table.
    auto other = data::Database::open(m_settings);
    EXPECT_THROW((void)data::query(*other, QStringLiteral("SELECT count(*) FROM members")), data::DataError);
  }
  // The work table uses two names in the database, its own and one ending in __all, and neither
  // may remain.
  EXPECT_FALSE(exists(QStringLiteral("members")));
  EXPECT_FALSE(exists(QStringLiteral("members__all")));
}

TEST_F(WorkTableTest, AMissingFileGivesAnEmptyTable) {
  // With no file to describe the table, the fields passed here do it. The result is an empty table
  // whose columns can be queried, and fileFound() tells the caller that there was no file.
  platform::WorkTable work(*m_db, path(QStringLiteral("absent.dbf")), QStringLiteral("absent"),
                           {data::text(QStringLiteral("rid"), 15), data::number(QStringLiteral("amount"), 12, 2)});
  EXPECT_FALSE(work.fileFound());
  EXPECT_EQ(work.table().count(), 0);
  EXPECT_EQ(data::query(*m_db, QStringLiteral("SELECT rid, amount FROM absent")).rows.size(), 0);
}

TEST_F(WorkTableTest, ADamagedFileLeavesNoTableBehind) {
  QByteArray bytes = contentsOf(m_file);
  // Raises the record count in the header to 50 while the file still holds 3 records.
  qToLittleEndian<quint32>(50, bytes.data() + 4);
  replaceFile(m_file, bytes);
  try {
    platform::WorkTable work(*m_db, m_file);
    ADD_FAILURE() << "not refused";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("members.dbf"))) << e.message().toStdString();
  }
  // A destructor does not run for an object whose constructor threw, so a failed attach has to
  // leave the database clean by itself.
  EXPECT_FALSE(exists(QStringLiteral("members")));
  EXPECT_FALSE(exists(QStringLiteral("members__all")));
}

TEST_F(WorkTableTest, AValueTheDatabaseWouldChangeStopsTheAttachNamingFieldAndFile) {
  data::TableSchema wide{QStringLiteral("wide"), {data::number(QStringLiteral("total"), 20, 2)}, {}};
  data::Record r(wide);
  // The value has 20 significant digits, more than the 15 to 17 of a double. With its point it is
  // 21 characters, one over the declared width, so the writer has to widen the field.
  r.setValue(0, QVariant::fromValue(dec("123456789012345678.12")));
  const QString file = path(QStringLiteral("wide.dbf"));
  tablefile::write(file, wide, {r});

  // PostgreSQL keeps the number exactly, so there the attach must succeed and the test ends here.
  // On the other engine the attach must fail instead of storing a rounded value.
  if (m_db->engine() == data::Engine::Postgres) {
    platform::WorkTable work(*m_db, file);
    EXPECT_EQ(work.table().select()[0].decimal(QStringLiteral("total")), dec("123456789012345678.12"));
    return;
  }
  try {
    platform::WorkTable work(*m_db, file);
    ADD_FAILURE() << "stored a value SQLite cannot hold";
  } catch (const data::DataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("total")) && e.message().contains(QStringLiteral("wide.dbf")))
        << e.message().toStdString();
  }
  EXPECT_FALSE(exists(QStringLiteral("wide")));
  EXPECT_FALSE(exists(QStringLiteral("wide__all")));
}

TEST_F(WorkTableTest, AttachingLeavesTheOfficesSchemaDigest) {
  data::ensureSchema(*m_db);
  const auto digest = [&] {
    return data::query(*m_db, QStringLiteral("SELECT version, fingerprint FROM schema_version")).rows;
  };
  const QList<QVariantList> before = digest();
  // Makes sure there is a row to compare, since two empty results would be equal as well.
  ASSERT_EQ(before.size(), 1);
  { platform::WorkTable work(*m_db, m_file); }
  EXPECT_EQ(digest(), before);
}

TEST_F(WorkTableTest, RefusesANameAlreadyTaken) {
  const data::TableSchema stored{QStringLiteral("members"), {data::text(QStringLiteral("name"), 30)}, {}};
  data::ensureSchema(*m_db, {stored});
  data::Record keep(stored);
  keep.setValue(0, u("ข้อมูลจริง"));
  data::Table(*m_db, stored).insert(keep);

  // Without a name of its own the work table takes the file's, members, which a stored table
  // already has. The attach must be refused and the stored row must still be there afterwards.
  EXPECT_THROW({ platform::WorkTable work(*m_db, m_file); }, FileError);
  EXPECT_EQ(data::Table(*m_db, stored).count(), 1);

  platform::WorkTable first(*m_db, m_file, QStringLiteral("work_members"));
  // The same name is taken a second time on the same connection, now by another work table. The
  // refused attempt must not take the first one's rows with it, so first still counts its 2
  // unmarked records.
  EXPECT_THROW({ platform::WorkTable again(*m_db, m_file, QStringLiteral("work_members")); }, FileError);
  EXPECT_EQ(first.table().count(), 2);
  // A name that is not a plain identifier is refused with a FileError too.
  EXPECT_THROW({ platform::WorkTable odd(*m_db, m_file, QStringLiteral("members; DROP")); }, FileError);
}

} // namespace
