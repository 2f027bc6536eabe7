/*
 * Locates the installation's folders and files and checks names before they become paths.
 * installationRoot turns the program file's location into a root folder; a SearchPath keeps such a
 * root, resolve builds paths below it, and find either resolves a name with a folder part or walks
 * the search folders. Both match folder names through existingFolder, which reads the disk at each
 * call, so nothing is cached. checkedChild joins a name to a folder only after isSafeName accepts
 * it, and mapFixedPath keeps just the last component of a foreign path.
 */
#include "common/paths.h"

#include <QDir>
#include <QFileInfo>

namespace common {

namespace {

QString withForwardSlashes(QString path) {
  // Paths written for the Windows program use '\'; on Linux QDir would take
  // it for part of a file name.
  return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool isDotName(const QString& name) {
  return name == QLatin1String(".") || name == QLatin1String("..");
}

// Windows opens the device, not a file, for these names with any extension.
bool isWindowsDeviceName(const QString& name) {
  // The part before the first dot decides, so "com1.txt" is judged as COM1 and "nul.tar.gz" as
  // NUL.
  const QString base = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
  static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
  if (devices.contains(base))
    return true;
  return base.size() == 4
         && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
         && base[3] >= QLatin1Char('0') && base[3] <= QLatin1Char('9');
}

} // namespace

QString installationRoot(const QString& executablePath) {
  const QString folder = QDir::cleanPath(QFileInfo(executablePath).absolutePath());
  static const QStringList programFolders = {QStringLiteral("progs"), QStringLiteral("bin"),
                                             QStringLiteral("build")};
  const QFileInfo folderInfo(folder);
  // Only one level is climbed: /opt/app/bin/x gives /opt/app, while /opt/app/build/bin/x gives
  // /opt/app/build.
  if (programFolders.contains(folderInfo.fileName(), Qt::CaseInsensitive))
    return QDir::cleanPath(folderInfo.absolutePath());
  return folder;
}

SearchPath::SearchPath(const QString& root, const QStringList& folders)
    : m_root(QDir::cleanPath(QDir(root).absolutePath())), m_folders(folders) {}

QStringList SearchPath::defaultFolders() {
  return {QStringLiteral("PROGS"),       QStringLiteral("FORMS"),      QStringLiteral("LIBS"),
          QStringLiteral("MENUS"),       QStringLiteral("DATA"),       QStringLiteral("OTHER"),
          QStringLiteral("REPORTS"),     QStringLiteral("INCLUDE"),    QStringLiteral("HELP"),
          QStringLiteral("BITMAPS"),     QStringLiteral("BANK"),       QStringLiteral("LOAN"),
          QStringLiteral("DBF_W"),       QStringLiteral("FORM_LOAN"),  QStringLiteral("report_loan"),
          QStringLiteral("report_loan1")};
}

std::optional<QString> SearchPath::existingFolder(const QString& parent, const QString& name) const {
  const QDir dir(parent);
  // The spelling as written wins, so that FORMS and forms side by side on a
  // case-sensitive disk still give the one asked for.
  if (QFileInfo(dir.filePath(name)).isDir())
    return dir.filePath(name);
  const QStringList entries =
      dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  // The entries are sorted by name, so where several spellings differ only in case, the first in
  // that order wins.
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
      return dir.filePath(entry);
  return std::nullopt;
}

QString SearchPath::resolve(const QString& relative) const {
  const QStringList parts = withForwardSlashes(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path = m_root;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    const bool isFolder = i + 1 < parts.size();
    // Dot names are appended as they stand and folded by cleanPath at the end. A folder missing on
    // disk is appended as written too. With LOAN on disk, "loan/loan.db" ends in LOAN/loan.db.
    if (isFolder && !isDotName(part)) {
      if (auto folder = existingFolder(path, part)) {
        path = *folder;
        continue;
      }
    }
    path = QDir(path).filePath(part);
  }
  return QDir::cleanPath(path);
}

std::optional<QString> SearchPath::find(const QString& name) const {
  const QString slashed = withForwardSlashes(name);
  if (slashed.contains(QLatin1Char('/'))) {
    const QString path = resolve(slashed);
    if (QFileInfo::exists(path))
      return path;
    return std::nullopt;
  }
  if (name.isEmpty() || isDotName(name))
    return std::nullopt;

  const QString inRoot = QDir(m_root).filePath(name);
  if (QFileInfo(inRoot).isFile())
    return inRoot;
  for (const QString& folderName : m_folders) {
    // Folders absent from the disk are skipped. The first folder holding the file ends the search,
    // so the order of m_folders decides between files of the same name.
    if (auto folder = existingFolder(m_root, folderName)) {
      const QString candidate = QDir(*folder).filePath(name);
      if (QFileInfo(candidate).isFile())
        return QDir::cleanPath(candidate);
    }
  }
  return std::nullopt;
}

bool isSafeName(const QString& name, const QRegularExpression& pattern) {
  // Two dots in a row are refused anywhere in the name, so "a..b" fails whatever the pattern
  // allows.
  if (name.isEmpty() || name.contains(QLatin1String("..")) || isDotName(name))
    return false;
  for (const QChar c : name) {
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
        || c.category() == QChar::Other_Control)
      return false;
  }
  if (isWindowsDeviceName(name) || !pattern.isValid())
    return false;
  // The caller's pattern need not be anchored: without this wrapping, officeCodePattern would find
  // four characters inside "12345" and accept it. The options are passed again because pattern()
  // returns the text alone.
  const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern.pattern()),
                                 pattern.patternOptions());
  return whole.match(name).hasMatch();
}

std::optional<QString> checkedChild(const QString& folder, const QString& name,
                                    const QRegularExpression& pattern) {
  if (!isSafeName(name, pattern))
    return std::nullopt;
  return QDir(folder).filePath(name);
}

QRegularExpression officeCodePattern() {
  return QRegularExpression(QStringLiteral("[A-Za-z0-9]{4}"));
}

QString mapFixedPath(const QString& root, const QString& fixedPath) {
  QString name = withForwardSlashes(fixedPath.trimmed());
  // Trailing separators go first, or the last component would be empty: "C:\data\" yields "data",
  // while "C:\" shrinks to "C:" and then to nothing, which gives the root.
  while (name.endsWith(QLatin1Char('/')))
    name.chop(1);
  name = name.section(QLatin1Char('/'), -1);
  // A drive with no separator after it, as in "a:back.zip".
  name = name.section(QLatin1Char(':'), -1);
  const QDir rootDir(root);
  if (name.isEmpty() || isDotName(name))
    return QDir::cleanPath(rootDir.absolutePath());
  return QDir::cleanPath(rootDir.absoluteFilePath(name));
}

} // namespace common
