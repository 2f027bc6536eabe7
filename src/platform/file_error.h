#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// A file that cannot be read, written or exported, or a value that cannot
// go into one. message() is a Thai text for the screens that names the
// file (or the value) concerned; path() is that file when there is one.
class FileError : public std::runtime_error {
public:
  explicit FileError(const QString& message, const QString& path = {})
      : std::runtime_error(message.toStdString()), m_message(message), m_path(path) {}

  [[nodiscard]] QString message() const { return m_message; }
  [[nodiscard]] QString path() const { return m_path; }

private:
  QString m_message;
  QString m_path;
};

} // namespace platform
