#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// Windows code page 874: ASCII, the Thai letters of TIS-620 at 0xA1–0xFB,
// and the Windows additions (euro sign, ellipsis, quotes, bullet, dashes at
// 0x80–0x97, no-break space at 0xA0). One byte per character.

// The cp874 bytes of text. Throws FileError whose message quotes the text
// and the first character that has no cp874 byte; never substitutes '?'.
[[nodiscard]] QByteArray toCp874(QStringView text);

// Whether every character of text has a cp874 byte.
[[nodiscard]] bool fitsCp874(QStringView text);

// The text of cp874 bytes. The bytes the code page leaves unassigned
// (0x81–0x84, 0x86–0x90, 0x98–0x9F, 0xDB–0xDE, 0xFC–0xFF) become U+FFFD.
[[nodiscard]] QString fromCp874(QByteArrayView bytes);

} // namespace platform
