#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace common {

// The installation root for the program file at executablePath: the folder
// holding it, or that folder's parent when the folder is a program or build
// subfolder (named progs, bin or build in any case). Absolute and clean.
QString installationRoot(const QString& executablePath);

// Where the program looks for its forms, layouts, data and other files: the
// installation root, then a list of folders below it. Folder names match the
// folders on disk in any case (FORMS or forms); file names match exactly.
class SearchPath {
public:
  // root is made absolute and clean; folders are searched in the given order.
  explicit SearchPath(const QString& root, const QStringList& folders = defaultFolders());

  // PROGS, FORMS, LIBS, MENUS, DATA, OTHER, REPORTS, INCLUDE, HELP, BITMAPS,
  // BANK, LOAN, DBF_W, FORM_LOAN, report_loan, report_loan1, in that order.
  static QStringList defaultFolders();

  [[nodiscard]] QString root() const { return m_root; }
  [[nodiscard]] QStringList folders() const { return m_folders; }

  // The absolute path of a relative path written in the program, such as
  // "loan/loan.db" or "report_loan/x.lay"; '\' counts as a separator. Each
  // folder on the way that exists on disk is taken in its on-disk spelling;
  // the rest, including the file name, stays as written. The file need not
  // exist. Not for names taken from data: use checkedChild for those.
  [[nodiscard]] QString resolve(const QString& relative) const;

  // The absolute path of an existing file. A name with a folder part is
  // resolved from the root; a bare file name is looked for in the root,
  // then in each search folder in order. nullopt if there is no such file.
  [[nodiscard]] std::optional<QString> find(const QString& name) const;

private:
  std::optional<QString> existingFolder(const QString& parent, const QString& name) const;

  QString m_root;
  QStringList m_folders;
};

// Whether name can safely be a single path component: it fully matches the
// pattern and has no '/', '\', "..", ':' (a drive), control character, and is
// not a device name such as CON or COM1 that Windows would open instead.
bool isSafeName(const QString& name, const QRegularExpression& pattern);

// The path of name inside folder, or nullopt if isSafeName refuses it. Use it
// for every file or folder name built from data, such as an office code.
std::optional<QString> checkedChild(const QString& folder, const QString& name,
                                    const QRegularExpression& pattern);

// An office code: exactly four ASCII letters or digits.
QRegularExpression officeCodePattern();

// A fixed path outside the installation that old settings or records carry,
// such as "C:\data\loan.dbf", "a:\back.zip" or "/abs/x.dbf", mapped to the
// file of the same name (the last component after '/' or '\') in root.
// Gives root itself when there is no usable file name.
QString mapFixedPath(const QString& root, const QString& fixedPath);

} // namespace common
