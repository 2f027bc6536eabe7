/*
 * Checks the zip archiver on a small data folder built anew for each test. Archives are written
 * with writeFolderArchive() and then read two ways, by the library's own archiveEntries() and
 * archiveFileEquals() and by the `unzip` program, which must be installed. Failure tests compare
 * folder listings and old contents before and after, to show that a failed write changes nothing.
 * The last test damages a stored file by finding its place through the zip header.
 */
#include "platform/archive/zip_archive.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::ArchiveError;

// Creates the missing parent folders first. An ASSERT here leaves only this helper, so the calling
// test goes on after a failure.
void writeFile(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, which then fails the comparison with the expected
// bytes.
QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names and sizes as `unzip -l` lists them.
QMap<QString, qint64> unzipListing(const QString& zip) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), zip});
  EXPECT_TRUE(unzip.waitForFinished(60000));
  EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
  // Size, date, time and name; the name takes the rest of the line, so it may contain blanks.
  static const QRegularExpression entry(QStringLiteral("^\\s*(\\d+)\\s+\\S+\\s+\\S+\\s+(.+)$"));
  QMap<QString, qint64> listing;
  bool inTable = false;
  for (const QString& line : QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (line.trimmed().startsWith(QLatin1String("---------"))) {
      // The first dashed rule opens the table and the second closes it, which keeps the totals
      // line below out of the listing.
      inTable = !inTable;
      continue;
    }
    if (const auto m = entry.match(line); inTable && m.hasMatch())
      listing.insert(m.captured(2), m.captured(1).toLongLong());
  }
  return listing;
}

// `-p` sends the bare file contents to standard output, so the bytes can be compared directly.
QByteArray unzipFile(const QString& zip, const QString& name) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
  EXPECT_TRUE(unzip.waitForFinished(60000));
  return unzip.readAllStandardOutput();
}

// Hidden files are included, so a temporary file left behind would show up whatever its name.
QStringList folderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// An office's data folder: files at several depths, a Thai name, a hidden
// file and an empty folder.
class ArchiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The pattern repeats every 251 bytes, so it compresses well and still takes many byte values.
    // The largest product, 199,999 * 7919, fits in an int.
    m_data = QByteArray(200000, '\0');
    for (int i = 0; i < m_data.size(); ++i)
      m_data[i] = char((i * 7919) % 251);
    writeFile(source(QStringLiteral("loan.db")), m_data);
    writeFile(source(QStringLiteral("ข้อมูลสมาชิก.txt")), QStringLiteral("นายสมชาย").toUtf8());
    writeFile(source(QStringLiteral(".settings")), "gcode=1234");
    writeFile(source(QStringLiteral("bank/2567/ส่งธนาคาร.dbf")), "dbf");
    ASSERT_TRUE(QDir().mkpath(source(QStringLiteral("upload"))));
  }

  // Without a name this is the data folder itself.
  QString source(const QString& name = {}) const { return QDir(m_dir.filePath(QStringLiteral("loan"))).filePath(name); }
  QString target(const QString& name) const { return m_dir.filePath(name); }

  // Folders end in a slash and have size 0. The Thai file's size is counted in UTF-8 bytes, not in
  // characters.
  const QMap<QString, qint64> m_expected{
      {QStringLiteral(".settings"), 10},
      {QStringLiteral("bank/"), 0},
      {QStringLiteral("bank/2567/"), 0},
      {QStringLiteral("bank/2567/ส่งธนาคาร.dbf"), 3},
      {QStringLiteral("loan.db"), 200000},
      {QStringLiteral("upload/"), 0},
      {QStringLiteral("ข้อมูลสมาชิก.txt"), qint64(QStringLiteral("นายสมชาย").toUtf8().size())},
  };
  QTemporaryDir m_dir;
  QByteArray m_data;
};

TEST_F(ArchiveTest, ArchiveHoldsTheFolderUnderRelativeNames) {
  const QString zip = target(QStringLiteral("backup.zip"));
  platform::writeFolderArchive(source(), zip);

  EXPECT_EQ(unzipListing(zip), m_expected);
  QMap<QString, qint64> entries;
  for (const platform::ArchiveEntry& e : platform::archiveEntries(zip)) {
    entries.insert(e.name, e.size);
    EXPECT_EQ(e.isFolder(), e.name.endsWith(QLatin1Char('/')));
    // Zip keeps times in steps of two seconds, so an exact comparison would fail on odd seconds.
    EXPECT_LE(qAbs(e.modified.secsTo(QFileInfo(source(e.name)).lastModified())), 2) << e.name.toStdString();
  }
  EXPECT_EQ(entries, m_expected);
  EXPECT_EQ(unzipFile(zip, QStringLiteral("loan.db")), m_data);
  EXPECT_EQ(unzipFile(zip, QStringLiteral("ข้อมูลสมาชิก.txt")), QStringLiteral("นายสมชาย").toUtf8());
}

TEST_F(ArchiveTest, NewArchiveReplacesTheOldOne) {
  // Lies inside the folder being archived, so the second write finds the first archive among its
  // source files.
  const QString zip = source(QStringLiteral("backup.zip"));
  platform::writeFolderArchive(source(), zip);
  ASSERT_TRUE(QFile::remove(source(QStringLiteral(".settings"))));
  // The archive now lies in the folder it keeps, and is not kept in itself.
  platform::writeFolderArchive(source(), zip);

  QMap<QString, qint64> expected = m_expected;
  // The listing must lose the removed file and must not gain backup.zip.
  expected.remove(QStringLiteral(".settings"));
  EXPECT_EQ(unzipListing(zip), expected);
}

TEST_F(ArchiveTest, FailedWriteLeavesTheOldArchiveAndNoPart) {
  const QString old = "old archive";
  // The temporary name beside this archive is longer than a file name may be.
  const QString longName = QString(246, QLatin1Char('b')) + QStringLiteral(".zip");
  struct Case {
    QString folder;
    QString zip;
  };
  // Three ways to fail: a name of 250 characters that leaves no room for the longer temporary one,
  // a source folder that does not exist, and a target that is itself a folder.
  const Case cases[] = {
      {source(), target(longName)},
      {source(QStringLiteral("none")), target(QStringLiteral("backup.zip"))},
      {source(), source()},
  };
  writeFile(target(longName), old.toUtf8());
  writeFile(target(QStringLiteral("backup.zip")), old.toUtf8());
  // Taken after the old archives are in place, so that a lost archive shows up as well as a
  // leftover part.
  const QStringList before = folderEntries(m_dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip.toStdString());
    EXPECT_THROW(platform::writeFolderArchive(c.folder, c.zip), ArchiveError);
    EXPECT_EQ(folderEntries(m_dir.path()), before);
  }
  EXPECT_EQ(readFile(target(longName)), old.toUtf8());
  EXPECT_EQ(readFile(target(QStringLiteral("backup.zip"))), old.toUtf8());
}

TEST_F(ArchiveTest, UnwritableTargetFailsNamingIt) {
  // A target below a plain file cannot be created, even by root.
  const QString zip = source(QStringLiteral("loan.db/backup.zip"));
  try {
    platform::writeFolderArchive(source(), zip);
    FAIL() << "wrote below a file";
  } catch (const ArchiveError& e) {
    // The message shows the path with the platform's separators, so the expected path is converted
    // too.
    EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(zip))) << e.what();
  }
  EXPECT_EQ(readFile(source(QStringLiteral("loan.db"))), m_data);
  // The five top-level entries of SetUp(): loan.db, the Thai file, .settings, bank and upload. A
  // sixth would be a leftover part.
  EXPECT_EQ(folderEntries(source()).size(), 5);
}

// The archived folder gets no entry for itself, so an empty one gives no entries at all.
TEST_F(ArchiveTest, EmptyFolderGivesAnEmptyArchive) {
  const QString zip = target(QStringLiteral("empty.zip"));
  platform::writeFolderArchive(source(QStringLiteral("upload")), zip);
  EXPECT_TRUE(platform::archiveEntries(zip).isEmpty());
}

// A plain data file and a missing file are refused with the same error type.
TEST_F(ArchiveTest, ListingRefusesWhatIsNoArchive) {
  EXPECT_THROW((void)platform::archiveEntries(source(QStringLiteral("loan.db"))), ArchiveError);
  EXPECT_THROW((void)platform::archiveEntries(target(QStringLiteral("none.zip"))), ArchiveError);
}

} // namespace

// Reading an archived file back against a file on disk tells the same bytes
// from any others, and a damaged archive never as the file; the archive's writing
// tells the bytes compressed of the folder's files as it goes.
TEST_F(ArchiveTest, AnArchivedFileReadsBackAgainstTheFileItWasMadeOf) {
  const QString zip = target(QStringLiteral("backup.zip"));
  QList<common::ProgressReport> told;
  const common::Progress progress([&told](const common::ProgressReport& r) { told << r; });
  platform::writeFolderArchive(source(), zip, progress);
  ASSERT_FALSE(told.isEmpty());
  // The sizes add up to 200,037 bytes: 10 + 3 + 200,000 + 24. Folders add nothing.
  qint64 bytes = 0;
  for (auto it = m_expected.cbegin(); it != m_expected.cend(); ++it)
    bytes += it.value();
  EXPECT_EQ(told.last().done, bytes);
  EXPECT_EQ(told.last().count, bytes);
  // Equal neighbours are allowed; a report need not bring new bytes.
  for (qsizetype i = 1; i < told.size(); ++i)
    EXPECT_GE(told[i].done, told[i - 1].done) << "the count only goes forward";

  struct Case {
    const char* what;
    std::function<QByteArray(QByteArray)> change;
    bool same;
  };
  // The changed byte keeps the length, so only a comparison of contents finds it. The other two
  // differ by one byte in length, 200,001 and 199,999 against 200,000.
  const QList<Case> cases{
      {"the same bytes", [](QByteArray b) { return b; }, true},
      {"one byte changed", [](QByteArray b) { b[123456] = char(b[123456] ^ 1); return b; }, false},
      {"one byte more", [](QByteArray b) { return b + 'x'; }, false},
      {"the last byte missing", [](QByteArray b) { b.chop(1); return b; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = target(QStringLiteral("against.db"));
    QFile::remove(file);
    writeFile(file, c.change(m_data));
    EXPECT_EQ(platform::archiveFileEquals(zip, QStringLiteral("loan.db"), file), c.same);
  }

  // A byte of the stored, compressed file turned over.
  QByteArray damaged = readFile(zip);
  // Zip headers store numbers with the lowest byte first, so the loop starts at the highest: the
  // bytes 34 12 give 0x1234.
  const auto le = [&damaged](qsizetype at, int bytes) {
    qint64 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
      v = (v << 8) | quint8(damaged[at + i]);
    return v;
  };
  // Finds the first mention of the name and searches backwards from there for the signature of its
  // local header.
  const qsizetype header = damaged.lastIndexOf("PK\x03\x04", damaged.indexOf("loan.db"));
  ASSERT_GE(header, 0);
  // A local header has 30 fixed bytes, then the name and the extra field, whose lengths stand at
  // offsets 26 and 28. For loan.db with no extra field the data begins 37 bytes after the header.
  const qsizetype data = header + 30 + le(header + 26, 2) + le(header + 28, 2);
  // Offset 18 holds the compressed size; half of it points into the middle of the stream, clear of
  // the headers.
  const qsizetype at = data + le(header + 18, 4) / 2;
  damaged[at] = char(damaged[at] ^ 0x55);
  const QString broken = target(QStringLiteral("broken.zip"));
  writeFile(broken, damaged);
  // Either outcome counts as a refusal, an answer of false or an ArchiveError, because the damage
  // may already stop the decompression.
  bool refused = false;
  try {
    refused = !platform::archiveFileEquals(broken, QStringLiteral("loan.db"), source(QStringLiteral("loan.db")));
  } catch (const ArchiveError&) {
    refused = true; // the compressed stream or its checksum fails
  }
  EXPECT_TRUE(refused) << "a damaged archive never reads back as the file";
}
