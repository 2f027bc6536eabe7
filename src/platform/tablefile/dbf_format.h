#pragma once

#include "platform/file_error.h"

#include <QDir>
#include <QString>

// What the dBase reader and writer share; not for use elsewhere.
namespace platform::tablefile::dbf {

constexpr int HeaderSize = 32;
constexpr int DescriptorSize = 32;
constexpr char HeaderEnd = 0x0D;
constexpr char FileEnd = 0x1A;
constexpr int NameBytes = 11; // ten characters and a terminating zero
constexpr int MemoBlock = 512;  // dBase III memo blocks
constexpr int MemoHeader = 512; // every memo file starts with a header this long
// Language driver id of Windows code page 874 (Thai).
constexpr unsigned char Cp874Driver = 0x7C;

inline QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

[[noreturn]] inline void damaged(const QString& path, const QString& what) {
  throw FileError(QStringLiteral("แฟ้ม %1 เสียหาย: %2").arg(shown(path), what), path);
}

// A dBase field name: a letter or '_' first, then letters, digits or '_'.
inline bool isFieldName(const QString& name) {
  if (name.isEmpty())
    return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!(letter || (digit && i > 0)))
      return false;
  }
  return true;
}

// The columns every stored table has besides its fields.
inline bool isReservedName(const QString& name) {
  return name.compare(QLatin1String("_rowno"), Qt::CaseInsensitive) == 0 ||
         name.compare(QLatin1String("_deleted"), Qt::CaseInsensitive) == 0;
}

} // namespace platform::tablefile::dbf
