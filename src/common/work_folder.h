#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace common {

// A folder of one piece of work's own, `<kind>-XXXXXX` in `parent` (the
// system's temporary folder unless given), removed with everything in it
// when the object goes. While it exists the program holds the operating
// system's lock of a file in it, which ends with the program however it
// ends. Making one first removes the folders of the same kind in `parent`
// that are this user's and that no running program holds: what a program
// killed at its work left behind. Not copyable. Throws nothing:
// isValid() tells whether the folder was made, errorString() why not.
class WorkFolder {
public:
  explicit WorkFolder(const QString& kind, const QString& parent = QDir::tempPath());
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  [[nodiscard]] bool isValid() const;
  [[nodiscard]] QString errorString() const;
  [[nodiscard]] QString path() const;
  [[nodiscard]] QString filePath(const QString& name) const;

private:
  std::optional<QTemporaryDir> m_folder;
  QString m_error;
  int m_held = -1; // the locked file's descriptor
};

} // namespace common
