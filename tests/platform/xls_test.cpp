/*
 * Tests the cp874 codec and the two Excel sheet writers by letting independent programs judge
 * their output. A ResultTable goes through writeSheet to a file in a temporary folder; Python
 * scripts started by runChecker, or LibreOffice, then read that file, and the cells they report
 * are compared with expected ones. XlsTest runs its cases once per format, so both writers answer
 * to the same tables, and readBack checks the book's properties on each reading. The scripts are
 * found through two environment variables, and the LibreOffice case needs soffice on the path.
 * Refusals are expected as FileError, with earlier files left as they were.
 */
#include "common/decimal.h"
#include "data/result.h"
#include "platform/codepage.h"
#include "platform/file_error.h"
#include "platform/xls/xls_writer.h"
#include "support/qt_printers.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace {

using common::Decimal;
using platform::FileError;
using platform::xls::ColumnKind;

// The value is parsed from text, so no double comes between the literal and the Decimal, and
// amounts such as 123456789012.34 stay exact.
QVariant dec(const char* text) { return QVariant::fromValue(Decimal::fromString(QString::fromUtf8(text))); }
QString u(const char* text) { return QString::fromUtf8(text); }

// Runs a checker of tests/fixtures/platform under the system Python and
// returns what it printed as JSON.
QJsonDocument runChecker(const QString& script, const QStringList& arguments) {
  const QString python = qEnvironmentVariable("LOAN_CHECKER_PYTHON");
  const QString fixtures = qEnvironmentVariable("LOAN_PLATFORM_FIXTURES");
  // A missing setting is a failure, not a skip. The failure is non-fatal and the caller gets an
  // empty document, so callers must check sizes before they index into the result.
  if (python.isEmpty() || fixtures.isEmpty()) {
    ADD_FAILURE() << "LOAN_CHECKER_PYTHON / LOAN_PLATFORM_FIXTURES not set";
    return {};
  }
  QProcess process;
  process.start(python, QStringList{QDir(fixtures).filePath(script)} + arguments);
  // waitForFinished also returns false when Python cannot be started, so a wrong interpreter path
  // ends here too. The limit is five minutes, which leaves time for the largest sheet.
  if (!process.waitForFinished(300000) || process.exitCode() != 0) {
    ADD_FAILURE() << script.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(process.readAllStandardOutput());
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison is
// only telling against contents that are not empty.
QByteArray contentsOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---------------------------------------------------------------- cp874

TEST(Cp874, DecodesEveryByteAsPythonsCodecDoes) {
  const QJsonArray reference = runChecker(QStringLiteral("cp874_table.py"), {}).array();
  // Stops the test when the checker failed, since its empty document gives an array of size 0.
  ASSERT_EQ(reference.size(), 256);
  for (int b = 0; b < 256; ++b) {
    const char byte = char(b);
    const QString decoded = platform::fromCp874(QByteArrayView(&byte, 1));
    const int expected = reference[b].toInt();
    // A negative entry marks a byte with no character in the codec. It must decode to U+FFFD, and
    // the way back is skipped because the replacement character does not lead back to one
    // particular byte.
    if (expected < 0) {
      EXPECT_EQ(decoded, QString(QChar(QChar::ReplacementCharacter))) << "byte " << b;
      continue;
    }
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(int(decoded[0].unicode()), expected) << "byte " << b;
    EXPECT_EQ(platform::toCp874(decoded), QByteArray(1, byte)) << "byte " << b;
  }
}

TEST(Cp874, RefusesTextWithoutACp874ByteNamingIt) {
  // Each text mixes characters that have a cp874 byte with one that has none, so a single misfit
  // must be enough to refuse the whole text. The emoji also lies outside the BMP and takes two
  // QChars.
  for (const QString& text : {u("ราคา ¥100"), u("ผู้กู้ 😀"), u("Ünal")}) {
    EXPECT_FALSE(platform::fitsCp874(text));
    try {
      (void)platform::toCp874(text);
      ADD_FAILURE() << "no refusal for " << text.toStdString();
    } catch (const FileError& e) {
      EXPECT_TRUE(e.message().contains(text)) << e.message().toStdString();
    }
  }
  // Curly quotes, the en dash, the euro and the baht sign lie outside ASCII but do have cp874
  // bytes, so they must not be refused along with the yen sign.
  EXPECT_TRUE(platform::fitsCp874(u("นายสมชาย “ใจดี” – 1,500 บาท € ฿")));
}

// ---------------------------------------------------------------- xls

enum class Format { Excel5, Excel2 };

// Gives both writers one signature. Only the Excel 5 writer takes a sheet name, so the name is
// checked for that format alone. With no kinds given, the writer settles each column's kind from
// its values.
void writeSheet(Format format, const QString& path, const data::ResultTable& table,
                const QList<ColumnKind>& kinds = {}) {
  if (format == Format::Excel5)
    platform::xls::writeExcel5(path, table, kinds, u("ลูกหนี้"));
  else
    platform::xls::writeExcel2(path, table, kinds);
}

class XlsTest : public ::testing::TestWithParam<Format> {
protected:
  QString path(const QString& name = QStringLiteral("out.xls")) const { return m_dir.filePath(name); }

  // The one sheet xlrd reads from the file, with the book's properties
  // checked on the way.
  QJsonObject readBack(const QString& file, bool summary = false) {
    // With --summary the script returns a shortened list of rows, in which the second entry is the
    // sheet's last row; without it the entries match the sheet's rows by index.
    const QJsonObject book =
        runChecker(QStringLiteral("read_xls.py"), summary ? QStringList{file, QStringLiteral("--summary")} : QStringList{file})
            .object();
    // xlrd names a BIFF2 worksheet that carries XF records version 2.1.
    EXPECT_EQ(book[QStringLiteral("biff")].toInt(), GetParam() == Format::Excel5 ? 50 : 21);
    EXPECT_EQ(book[QStringLiteral("codepage")].toInt(), 874);
    // Date mode 0 is the 1900 date system, on which the serials expected below depend.
    EXPECT_EQ(book[QStringLiteral("datemode")].toInt(), 0);
    const QJsonArray sheets = book[QStringLiteral("sheets")].toArray();
    EXPECT_EQ(sheets.size(), 1);
    return sheets.first().toObject();
  }

  // Made anew for each test and removed with it, so a test never sees files left by another.
  QTemporaryDir m_dir;
};

// What a cell must read back as: its xlrd type and value; numbers compare
// as decimals, dates also by serial when one is given.
struct Expected {
  const char* type;
  QString value;
  // 0 means that no serial is checked, so a serial of 0 cannot be expected.
  int serial = 0;
};

// A cell arrives as an array of type, value and, for dates, the serial. The ASSERT leaves only
// this function, not the calling test, so the remaining cells are still compared.
void expectCell(const QJsonArray& cell, const Expected& e, int row, int column) {
  SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
  ASSERT_GE(cell.size(), 2);
  EXPECT_EQ(cell[0].toString().toStdString(), e.type);
  if (QLatin1String(e.type) == QLatin1String("number")) {
    EXPECT_EQ(Decimal::fromString(cell[1].toString()), Decimal::fromString(e.value));
  } else {
    EXPECT_EQ(cell[1].toString(), e.value);
  }
  if (e.serial != 0) {
    EXPECT_EQ(cell[2].toString().toDouble(), double(e.serial));
  }
}

TEST_P(XlsTest, ReadsBackTextNumbersAndDatesInThai) {
  data::ResultTable table;
  table.columns = QStringList{u("เลขที่สัญญา"), u("ผู้กู้"), u("เงินต้น"), u("งวด"), u("วันที่กู้"), u("ยอดจากคำสั่ง"),
                              u("วันที่จากคำสั่ง"), u("หมายเหตุ")};
  // The early dates surround the 1900 system's nonexistent 29 February, which takes serial 60: 28
  // February is 59 and 1 March is 61. Below 61 xlrd treats a date as ambiguous, so those cells are
  // expected with an empty value and are checked by serial alone. Null variants and empty strings
  // must both come back as empty cells, even in a number column.
  table.rows = {
      {u("สก.001/2567"), u("นายสมชาย ใจดี"), dec("150000.00"), qint64(12), QDate(2024, 2, 29), u("12.50"),
       u("2024-01-31"), u("ชำระ “ตรงเวลา” – ดีมาก € ฿")},
      {u("สก.002/2567"), u("นางพรรณี ศรีสุข"), dec("-0.05"), qint64(-3), QDate(1900, 3, 1), u("99999999999.99"),
       u("1900-02-28"), QVariant()},
      {u("สก.003/2567"), QString(), dec("123456789012.34"), qint64(0), QVariant(), QString(), u("1900-01-01"),
       u("ข้อความ")},
  };
  // Seven kinds for eight columns: the last column has none and must still be written by its
  // values. The columns holding numbers and dates as text need their kinds named, because text is
  // otherwise kept as text.
  const QList<ColumnKind> kinds{ColumnKind::text(), {}, {}, {}, {}, ColumnKind::number(2), ColumnKind::date()};
  writeSheet(GetParam(), path(), table, kinds);

  const QJsonObject sheet = readBack(path());
  if (GetParam() == Format::Excel5) {
    EXPECT_EQ(sheet[QStringLiteral("name")].toString(), u("ลูกหนี้"));
  }
  // Three records and the heading row.
  ASSERT_EQ(sheet[QStringLiteral("nrows")].toInt(), 4);
  ASSERT_EQ(sheet[QStringLiteral("ncols")].toInt(), 8);
  const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
  const QJsonArray bold = sheet[QStringLiteral("bold")].toArray();
  for (int c = 0; c < table.columns.size(); ++c) {
    expectCell(rows[0].toArray()[c].toArray(), {"text", table.columns[c]}, 0, c);
    EXPECT_TRUE(bold[0].toArray()[c].toBool()) << "heading " << c;
    EXPECT_FALSE(bold[1].toArray()[c].toBool()) << "first row " << c;
  }

  const QList<QList<Expected>> expected{
      {{"text", u("สก.001/2567")}, {"text", u("นายสมชาย ใจดี")}, {"number", u("150000")}, {"number", u("12")},
       {"date", u("2024-02-29")}, {"number", u("12.5")}, {"date", u("2024-01-31")},
       {"text", u("ชำระ “ตรงเวลา” – ดีมาก € ฿")}},
      {{"text", u("สก.002/2567")}, {"text", u("นางพรรณี ศรีสุข")}, {"number", u("-0.05")}, {"number", u("-3")},
       {"date", u("1900-03-01"), 61}, {"number", u("99999999999.99")}, {"date", QString(), 59}, {"empty", QString()}},
      {{"text", u("สก.003/2567")}, {"empty", QString()}, {"number", u("123456789012.34")}, {"number", u("0")},
       {"empty", QString()}, {"empty", QString()}, {"date", QString(), 1}, {"text", u("ข้อความ")}},
  };
  // Row 0 of the sheet is the heading, so record r is read from row r + 1.
  for (int r = 0; r < expected.size(); ++r)
    for (int c = 0; c < expected[r].size(); ++c)
      expectCell(rows[r + 1].toArray()[c].toArray(), expected[r][c], r + 1, c);
}

TEST_P(XlsTest, FillsTheLargestSheetTheFormatAllows) {
  // 16,383 rows under the heading; in the workbook the stream is large
  // enough that the FAT outgrows the header's 109 sector entries.
  data::ResultTable table;
  for (int c = 0; c < 30; ++c)
    table.columns << QStringLiteral("c%1").arg(c);
  // The heading takes one of the MaxRows rows, so one record less fills the sheet exactly.
  for (int r = 0; r < platform::xls::MaxRows - 1; ++r) {
    QVariantList row;
    // Each cell gets a value of its own, so a misplaced cell shows. The last one has r = 16382 and
    // c = 29, which makes 1638229 units at two decimals, or 16382.29.
    for (int c = 0; c < 30; ++c)
      row << QVariant::fromValue(Decimal::fromUnits(qint64(r) * 100 + c, 2));
    table.rows << row;
  }
  writeSheet(GetParam(), path(), table);
  if (GetParam() == Format::Excel5) {
    // A 512-byte FAT sector holds 128 entries, each for one 512-byte sector, so the 109 FAT
    // sectors listed in the header cover 109 * 128 * 512 = 7,143,424 bytes. Only a larger file
    // makes the writer continue that list outside the header.
    EXPECT_GT(QFileInfo(path()).size(), 109 * 128 * 512);
  }

  const QJsonObject sheet = readBack(path(), true);
  EXPECT_EQ(sheet[QStringLiteral("nrows")].toInt(), platform::xls::MaxRows);
  const QJsonArray last = sheet[QStringLiteral("rows")].toArray()[1].toArray();
  ASSERT_EQ(last.size(), 30);
  expectCell(last[29].toArray(), {"number", u("16382.29")}, platform::xls::MaxRows - 1, 29);
}

TEST_P(XlsTest, FillsTheWidestSheetAndTheLongestText) {
  data::ResultTable table;
  QVariantList row;
  for (int c = 0; c < platform::xls::MaxColumns; ++c) {
    table.columns << QStringLiteral("c%1").arg(c);
    row << QStringLiteral("v%1").arg(c);
  }
  // The limit counts encoded bytes, not characters or UTF-8 bytes. With a one-byte Thai letter,
  // MaxTextBytes characters land exactly on it.
  const QString longest = QString(platform::xls::MaxTextBytes, QChar(0x0E01)); // ก, one byte in cp874
  // Puts the longest text in the last permitted column, so both limits meet in one cell.
  row.last() = longest;
  table.rows << row;
  writeSheet(GetParam(), path(), table);

  const QJsonObject sheet = readBack(path());
  ASSERT_EQ(sheet[QStringLiteral("ncols")].toInt(), platform::xls::MaxColumns);
  const QJsonArray cells = sheet[QStringLiteral("rows")].toArray()[1].toArray();
  expectCell(cells[0].toArray(), {"text", u("v0")}, 1, 0);
  expectCell(cells[platform::xls::MaxColumns - 1].toArray(), {"text", longest}, 1, platform::xls::MaxColumns - 1);
}

// Each case writes twice: over an existing file, which must keep its contents, and to a new name,
// which must not appear. A writer that opened its target before checking the table would fail
// here.
TEST_P(XlsTest, RefusesWhatTheSheetCannotHoldAndKeepsTheOldFile) {
  const auto oneColumn = [](const QVariant& value) {
    data::ResultTable t;
    t.columns = QStringList{u("ค่า")};
    t.rows = {{value}};
    return t;
  };
  struct Case {
    const char* what;
    // A function, not a table, so a large table is built only when its case runs.
    std::function<data::ResultTable()> table;
    QList<ColumnKind> kinds;
    QString inMessage;
  };
  // The size cases go one past a limit, while the tests above show that the limit itself is
  // accepted. The number and date cases name a kind, since without one their text would be written
  // as plain text.
  const QList<Case> cases{
      {"rows",
       [] {
         data::ResultTable t;
         t.columns = QStringList{u("เลขที่")};
         // MaxRows records plus the heading make one row too many.
         for (int r = 0; r < platform::xls::MaxRows; ++r)
           t.rows << QVariantList{r};
         return t;
       },
       {},
       u("ข้อมูลเกินขีดจำกัดของแฟ้ม Excel")},
      {"columns",
       [] {
         data::ResultTable t;
         // The <= gives MaxColumns + 1 headings; with no records present, the headings alone must
         // cause the refusal.
         for (int c = 0; c <= platform::xls::MaxColumns; ++c)
           t.columns << QStringLiteral("c%1").arg(c);
         return t;
       },
       {},
       u("ข้อมูลเกินขีดจำกัดของแฟ้ม Excel")},
      {"text bytes", [&] { return oneColumn(QString(platform::xls::MaxTextBytes + 1, QChar(0x0E01))); }, {},
       u("ข้อมูลเกินขีดจำกัดของแฟ้ม Excel")},
      {"heading bytes",
       [] {
         data::ResultTable t;
         t.columns = QStringList{QString(platform::xls::MaxTextBytes + 1, QLatin1Char('x'))};
         return t;
       },
       {},
       u("ข้อมูลเกินขีดจำกัดของแฟ้ม Excel")},
      {"no cp874 byte", [&] { return oneColumn(u("ราคา ¥100")); }, {}, u("ราคา ¥100")},
      {"not a number", [&] { return oneColumn(u("สิบบาท")); }, {ColumnKind::number(2)}, u("สิบบาท")},
      {"not a date", [&] { return oneColumn(u("31/01/2567")); }, {ColumnKind::date()}, u("31/01/2567")},
      {"date before 1900", [&] { return oneColumn(QDate(1899, 12, 31)); }, {}, u("1899-12-31")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old workbook");
    old.close();
    const data::ResultTable table = c.table();
    try {
      writeSheet(GetParam(), path(), table, c.kinds);
      ADD_FAILURE() << "not refused";
    } catch (const FileError& e) {
      EXPECT_TRUE(e.message().contains(c.inMessage)) << e.message().toStdString();
    }
    EXPECT_EQ(contentsOf(path()), QByteArray("old workbook"));
    EXPECT_THROW(writeSheet(GetParam(), path(QStringLiteral("new.xls")), table, c.kinds), FileError);
    // Neither new.xls nor a leftover working file may stand beside the old workbook.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("out.xls")});
  }
}

TEST_P(XlsTest, WritesNothingToAFolderThatCannotBeWritten) {
  data::ResultTable table;
  table.columns = QStringList{u("ค่า")};
  // The parent folder does not exist, so the file cannot be created, and the message must still
  // name it.
  const QString missing = m_dir.filePath(QStringLiteral("no such folder/out.xls"));
  try {
    writeSheet(GetParam(), missing, table);
    ADD_FAILURE() << "not refused";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("out.xls"))) << e.message().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(missing));
}

// The text LibreOffice shows in each cell of the file's sheet, read from
// the CSV it converts the file to with a private profile (so parallel runs
// do not share one).
QList<QStringList> shownByLibreOffice(const QString& file, const QString& workDir) {
  const QString profile = QUrl::fromLocalFile(QDir(workDir).filePath(QStringLiteral("profile"))).toString();
  const QString outDir = QDir(workDir).filePath(QStringLiteral("csv"));
  QProcess process;
  // The filter options ask for commas, double quotes and UTF-8, which the parsing below relies on.
  process.start(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                 QStringLiteral("--outdir"), outDir, file});
  if (!process.waitForFinished(240000) || process.exitCode() != 0) {
    ADD_FAILURE() << "soffice failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  // soffice names its output after the source, so shown.xls becomes csv/shown.csv.
  QFile csv(QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv")));
  // Reached when soffice reported success yet left no file, so its standard output is shown as the
  // clue.
  if (!csv.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no CSV from soffice: " << process.readAllStandardOutput().toStdString();
    return {};
  }
  // Text cells come quoted; no cell of the sheet below holds a quote.
  QList<QStringList> rows;
  for (const QString& line : QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    // Starts with one empty cell and adds another at each separating comma, so empty cells keep
    // their place: a,,b gives three cells and a trailing comma gives an empty last one.
    QStringList cells{QString()};
    bool quoted = false;
    for (const QChar ch : line) {
      // Quotes only switch the state and are dropped. A comma between them belongs to the cell, so
      // "150,000.00",12 gives the two cells 150,000.00 and 12.
      if (ch == QLatin1Char('"'))
        quoted = !quoted;
      else if (ch == QLatin1Char(',') && !quoted)
        cells << QString();
      else if (ch != QLatin1Char('\r'))
        cells.last() += ch;
    }
    rows << cells;
  }
  return rows;
}

TEST_P(XlsTest, LibreOfficeShowsEveryCellInItsFormat) {
  data::ResultTable table;
  table.columns = QStringList{u("เลขที่สัญญา"), u("เงินต้น"), u("งวด"), u("วันที่กู้"), u("อัตรา"), u("วันที่จากคำสั่ง")};
  table.rows = {
      {u("สก.001/2567"), dec("150000.00"), qint64(12), QDate(2025, 1, 31), dec("6.125"), u("2024-02-29")},
      {u("สก.002/2567"), dec("-0.05"), qint64(-3), QDate(1900, 3, 1), dec("0.5"), u("9999-12-31")},
      {u("นายสมชาย ใจดี"), dec("123456789012.34"), qint64(1234567), QVariant(), QVariant(), u("2000-01-01")},
  };
  const QList<ColumnKind> kinds{{}, {}, {}, {}, {}, ColumnKind::date()};
  writeSheet(GetParam(), path(QStringLiteral("shown.xls")), table, kinds);

  // A number column shows the most fraction digits found among its values: 6.125 sets three, so
  // 0.5 appears as 0.500. Whole numbers get thousands separators but no decimals, and dates appear
  // as day/month/year, whether they came as QDate or as text.
  const QList<QStringList> expected{
      table.columns,
      {u("สก.001/2567"), u("150,000.00"), u("12"), u("31/01/2025"), u("6.125"), u("29/02/2024")},
      {u("สก.002/2567"), u("-0.05"), u("-3"), u("01/03/1900"), u("0.500"), u("31/12/9999")},
      {u("นายสมชาย ใจดี"), u("123,456,789,012.34"), u("1,234,567"), QString(), QString(), u("01/01/2000")},
  };
  const QList<QStringList> shown = shownByLibreOffice(path(QStringLiteral("shown.xls")), m_dir.path());
  // The row count here and the cell count in the loop must hold before the lists are indexed.
  ASSERT_EQ(shown.size(), expected.size());
  for (int r = 0; r < expected.size(); ++r) {
    ASSERT_EQ(shown[r].size(), expected[r].size()) << "row " << r << ": " << shown[r].join(u(" | ")).toStdString();
    for (int c = 0; c < expected[r].size(); ++c)
      EXPECT_EQ(shown[r][c], expected[r][c]) << "row " << r << " column " << c;
  }
}

// Runs each XlsTest case for both formats and puts the format's name, not an index, at the end of
// the test name.
INSTANTIATE_TEST_SUITE_P(BothVersions, XlsTest, ::testing::Values(Format::Excel5, Format::Excel2),
                         [](const auto& info) { return info.param == Format::Excel5 ? "Excel5" : "Excel2"; });

TEST(XlsKinds, InfersFromTheValuesOfAColumn) {
  struct Case {
    const char* what;
    QVariantList values;
    ColumnKind kind;
  };
  // Nulls and empty strings have no say in the kind, and a column holding nothing else is text.
  // Mixing numbers with dates or with text also falls back to text. Whole numbers may stand among
  // decimals: 1.5, 2.125 and 3 give a number with three digits.
  const QList<Case> cases{
      {"decimals: the most fraction digits", {dec("1.5"), QVariant(), dec("2.125"), qint64(3)}, ColumnKind::number(3)},
      {"whole numbers", {1, qint64(2), QString()}, ColumnKind::number(0)},
      {"dates", {QDate(2024, 1, 31), QVariant()}, ColumnKind::date()},
      {"numbers as text stay text", {u("12.50"), u("3")}, ColumnKind::text()},
      {"numbers and dates", {dec("1"), QDate(2024, 1, 31)}, ColumnKind::text()},
      {"numbers and text", {dec("1"), u("ก")}, ColumnKind::text()},
      {"nothing", {QVariant(), QString()}, ColumnKind::text()},
  };
  for (const Case& c : cases) {
    data::ResultTable table;
    table.columns = QStringList{QStringLiteral("a")};
    for (const QVariant& v : c.values)
      table.rows << QVariantList{v};
    EXPECT_EQ(platform::xls::inferredKind(table, 0), c.kind) << c.what;
  }
}

} // namespace
