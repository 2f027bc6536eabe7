/*
 * Checks how an installation root is derived from a program path, how files are looked up below
 * that root, and how names and fixed paths are kept inside it. The lookup tests build real files
 * in a temporary folder and compare the returned path strings, so the files and the expectations
 * go through the same cleaned form of root plus relative path. The name and fixed-path checks use
 * folders such as /data/loan only as text and create nothing on disk. Table rows carry the edge
 * inputs, and each becomes a test with its own name.
 */
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::SearchPath;

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

// Creates the file (and its folders) below root.
void createFile(const QString& root, const QString& relative) {
  // Cleaning first resolves dot segments as text, so office/x/../progs/loan creates office/progs
  // and never a folder x. A failed ASSERT here leaves only this helper; the calling test goes on.
  const QString path = QDir::cleanPath(QDir(root).filePath(relative));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The content does not matter, because the tests look only at whether a path is found. The QFile
  // destructor closes the file when this returns.
  file.write("x");
}

// Builds the expected path without touching the disk. It applies the same cleaning as createFile,
// so the result equals the path of a created file as a string.
QString underRoot(const QString& root, const QString& relative) {
  return QDir::cleanPath(QDir(root).filePath(relative));
}

} // namespace

// name becomes the suffix of the test name, so it must be unique in its table and hold only
// letters, digits or underscores.
struct RootCase {
  const char* name;
  const char* programFolder; // relative to the temporary folder
  const char* expectedRoot;
};

class InstallationRootTest : public testing::TestWithParam<RootCase> {};

TEST_P(InstallationRootTest, IsTheProgramFolderOrTheParentOfAProgramSubfolder) {
  const RootCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // filePath joins without cleaning, so the dot segments of UncleanPath reach installationRoot as
  // they are, while createFile puts the file at the cleaned place.
  const QString program = QDir(dir.path()).filePath(QString::fromLatin1(c.programFolder) + "/loan");
  createFile(dir.path(), QString::fromLatin1(c.programFolder) + "/loan");

  EXPECT_EQ(common::installationRoot(program), underRoot(dir.path(), QString::fromLatin1(c.expectedRoot)));
}

// One trailing folder is dropped when it is progs, bin or build; PROGS, progs and Build show that
// case does not count. It is dropped just once: office/bin/progs gives office/bin, not office. A
// name such as tools stays part of the root.
INSTANTIATE_TEST_SUITE_P(
    Layouts, InstallationRootTest,
    testing::Values(RootCase{"ProgsSubfolder", "office/PROGS", "office"},
                    RootCase{"BinSubfolder", "office/bin", "office"},
                    RootCase{"BuildSubfolderInAnyCase", "office/Build", "office"},
                    RootCase{"PlainFolder", "office", "office"},
                    RootCase{"OtherSubfolder", "office/tools", "office/tools"},
                    RootCase{"OnlyOneLevelUp", "office/bin/progs", "office/bin"},
                    RootCase{"UncleanPath", "office/x/../progs", "office"}),
    [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

// The test creates no file, so only the path text and the current directory are given: progs/loan
// is taken below the current directory, and dropping progs leaves that directory itself.
TEST(InstallationRootTest, IsAbsoluteForARelativeProgramPath) {
  const QString root = common::installationRoot(QStringLiteral("progs/loan"));
  EXPECT_TRUE(QDir::isAbsolutePath(root));
  EXPECT_EQ(root, QDir::cleanPath(QDir::currentPath()));
}

// gtest builds a new fixture object for each test, so each one starts with an empty folder that
// QTemporaryDir removes afterwards. A failed ASSERT in SetUp skips the test body.
class SearchPathTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  QString root() const { return QDir::cleanPath(m_dir.path()); }
  QString at(const QString& relative) const { return underRoot(root(), relative); }

  QTemporaryDir m_dir;
};

// receipt.lay sits in two folders, and the order of the folder list decides: FORMS comes before
// report_loan in the default list, and the explicit list turns that round.
TEST_F(SearchPathTest, FindsABareNameInTheEarliestFolderThatHasIt) {
  createFile(root(), "report_loan/receipt.lay");
  createFile(root(), "FORMS/receipt.lay");
  createFile(root(), "BANK/only.txt");

  const SearchPath path(root());
  EXPECT_EQ(path.find("receipt.lay"), at("FORMS/receipt.lay"));
  EXPECT_EQ(path.find("only.txt"), at("BANK/only.txt"));

  const SearchPath reversed(root(), {"report_loan", "FORMS"});
  EXPECT_EQ(reversed.find("receipt.lay"), at("report_loan/receipt.lay"));
}

TEST_F(SearchPathTest, PrefersTheRootOverEveryFolder) {
  createFile(root(), "FORMS/main.frm");
  createFile(root(), "main.frm");

  EXPECT_EQ(SearchPath(root()).find("main.frm"), at("main.frm"));
}

TEST_F(SearchPathTest, MatchesFolderNamesInAnyCaseButFileNamesExactly) {
  createFile(root(), "forms/member.frm");
  createFile(root(), "Report_Loan/card.lay");

  const SearchPath path(root());
  EXPECT_EQ(path.find("member.frm"), at("forms/member.frm"));
  EXPECT_EQ(path.find("card.lay"), at("Report_Loan/card.lay"));
  EXPECT_EQ(path.find("REPORT_LOAN/card.lay"), at("Report_Loan/card.lay"));
  // resolve takes a backslash as a separator and returns the folder spelling found on disk, so the
  // result also opens on a case-sensitive file system.
  EXPECT_EQ(path.resolve("report_loan\\card.lay"), at("Report_Loan/card.lay"));
  EXPECT_EQ(path.find("MEMBER.FRM"), std::nullopt);
}

TEST_F(SearchPathTest, GivesNothingForNamesThatAreNotThere) {
  createFile(root(), "misc/stray.txt");
  // This makes a directory with a file-like name inside a listed folder, which a lookup that
  // tested mere existence would return.
  QDir(root()).mkpath("FORMS/folder.frm");

  const SearchPath path(root());
  EXPECT_EQ(path.find("missing.frm"), std::nullopt);
  EXPECT_EQ(path.find("FORMS/missing.frm"), std::nullopt);
  // Only the listed folders are searched, and folders are not files.
  EXPECT_EQ(path.find("stray.txt"), std::nullopt);
  EXPECT_EQ(path.find("folder.frm"), std::nullopt);
  EXPECT_EQ(path.find("FORMS"), std::nullopt);
  // An empty name joined to the root is the root folder itself, which exists but is no file.
  EXPECT_EQ(path.find(""), std::nullopt);
}

TEST_F(SearchPathTest, ResolvesPathsThatDoNotExistYetUnderTheRoot) {
  // The superfluous /./ shows that the root is kept in cleaned form. Unlike find, which gives
  // nullopt for a missing file, resolve still returns a path, as a file about to be created needs
  // one.
  const SearchPath path(root() + "/./");
  EXPECT_EQ(path.root(), root());
  EXPECT_EQ(path.resolve("loan/loan.db"), at("loan/loan.db"));
  EXPECT_EQ(path.resolve("report_loan\\x.lay"), at("report_loan/x.lay"));
}

// text is a QString rather than a char pointer because the Nul case holds a zero character in its
// middle, where a C string would end.
struct NameCase {
  const char* name;
  QString text;
};

class UnsafeNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(UnsafeNameTest, IsRefusedEvenByAPatternThatAllowsEverything) {
  // The pattern refuses nothing, so a refusal has to come from the name check itself. Without the
  // option a dot does not match a newline, and the Newline case could be refused for the wrong
  // reason.
  const QRegularExpression anything(".*", QRegularExpression::DotMatchesEverythingOption);
  EXPECT_FALSE(common::isSafeName(GetParam().text, anything));
  EXPECT_EQ(common::checkedChild("/data/loan", GetParam().text, anything), std::nullopt);
}

// Two dots in a row are refused even inside a name, as in a..b. A colon is refused without a
// separator after it, since C:x means a file relative to the current folder of drive C. Device
// names count in lower case and with an extension too: nul.dbf still names the device on Windows.
INSTANTIATE_TEST_SUITE_P(
    Names, UnsafeNameTest,
    testing::Values(NameCase{"Empty", ""},
                    NameCase{"ParentThenFile", "../x"},
                    NameCase{"Parent", ".."},
                    NameCase{"Current", "."},
                    NameCase{"DoubleDotInside", "a..b"},
                    NameCase{"Slash", "a/b"},
                    NameCase{"Backslash", "ab\\c"},
                    NameCase{"Drive", "C:x"},
                    NameCase{"Tab", "ab\tc"},
                    NameCase{"Newline", "ab\nc"},
                    NameCase{"Nul", QString("ab") + QChar(0) + "c"},
                    NameCase{"Delete", "ab\x7f"},
                    NameCase{"WindowsDevice", "COM1"},
                    NameCase{"WindowsDeviceWithExtension", "nul.dbf"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(OfficeCodeTest, AcceptsExactlyFourAsciiLettersOrDigits) {
  const QRegularExpression pattern = common::officeCodePattern();
  for (const QString& code : QStringList{"0101", "AB12", "ab12"}) {
    EXPECT_TRUE(common::isSafeName(code, pattern)) << code.toStdString();
    EXPECT_EQ(common::checkedChild("/data/loan", code, pattern), "/data/loan/" + code);
  }
  // The whole name has to match: 01011 begins with four valid digits and is still refused. The
  // last entry lies outside ASCII and is spelled as UTF-8 bytes.
  for (const QString& code : QStringList{"010", "01011", "01 1", " 0101", "01-1", "01.1",
                             QString::fromUtf8("\xE0\xB9\x90\xE0\xB9\x91\xE0\xB9\x90\xE0\xB9\x91")}) {
    EXPECT_FALSE(common::isSafeName(code, pattern)) << code.toStdString();
    EXPECT_EQ(common::checkedChild("/data/loan", code, pattern), std::nullopt) << code.toStdString();
  }
}

struct FixedPathCase {
  const char* name;
  const char* fixedPath;
  const char* expected;
};

class MapFixedPathTest : public testing::TestWithParam<FixedPathCase> {};

TEST_P(MapFixedPathTest, KeepsOnlyTheFileNameInsideTheRoot) {
  const FixedPathCase& c = GetParam();
  EXPECT_EQ(common::mapFixedPath("/opt/loan", c.fixedPath), QString::fromLatin1(c.expected));
}

// The last slash, backslash or colon ends the folder part, so a:back.zip leaves back.zip. When
// what remains is empty or two dots, the result is the root itself without a trailing slash.
INSTANTIATE_TEST_SUITE_P(
    Paths, MapFixedPathTest,
    testing::Values(FixedPathCase{"WindowsDrive", "C:\\data\\loan.dbf", "/opt/loan/loan.dbf"},
                    FixedPathCase{"FloppyDrive", "a:\\back.zip", "/opt/loan/back.zip"},
                    FixedPathCase{"DriveWithoutSeparator", "a:back.zip", "/opt/loan/back.zip"},
                    FixedPathCase{"AbsoluteUnix", "/abs/x.dbf", "/opt/loan/x.dbf"},
                    FixedPathCase{"MixedSeparators", "D:/old\\loan/member.dbf", "/opt/loan/member.dbf"},
                    FixedPathCase{"BareName", "member.dbf", "/opt/loan/member.dbf"},
                    FixedPathCase{"ParentCannotLeaveTheRoot", "C:\\data\\..", "/opt/loan"},
                    FixedPathCase{"NoFileName", "", "/opt/loan"}),
    [](const testing::TestParamInfo<FixedPathCase>& info) { return std::string(info.param.name); });
