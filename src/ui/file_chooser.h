#pragma once

#include <QString>

#include <optional>

namespace ui {

// Asks the user for a file or folder; nullopt when the user cancelled.
class FileChooser {
public:
  virtual ~FileChooser() = default;

  // An existing file to read, starting in folder; filter as QFileDialog
  // takes it ("แฟ้มข้อมูล (*.dbf)").
  virtual std::optional<QString> openFile(const QString& title, const QString& folder, const QString& filter) = 0;
  // A file to write, which need not exist yet.
  virtual std::optional<QString> saveFile(const QString& title, const QString& folder, const QString& filter) = 0;
  // An existing folder, starting at start.
  virtual std::optional<QString> folder(const QString& title, const QString& start) = 0;
};

} // namespace ui
