/*
 * One table, UpperHalf, serves both directions: fromCp874 indexes it by byte, and byteOf searches
 * it backwards for a character. ASCII passes through without touching it. toCp874 and fitsCp874
 * both rely on byteOf, so a text that fits is one that converts without throwing.
 */
#include "platform/codepage.h"

#include "platform/file_error.h"

#include <array>

namespace platform {

namespace {

// Zero can mark an unassigned byte because U+0000 is ASCII and is handled before the table is
// consulted.
constexpr char16_t None = 0;

// The characters of bytes 0x80–0xFF; None where the code page assigns none.
constexpr std::array<char16_t, 128> UpperHalf = {
    // 0x80
    0x20AC, None, None, None, None, 0x2026, None, None, None, None, None, None, None, None, None, None,
    // 0x90
    None, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, None, None, None, None, None, None, None, None,
    // 0xA0
    0x00A0, 0x0E01, 0x0E02, 0x0E03, 0x0E04, 0x0E05, 0x0E06, 0x0E07,
    0x0E08, 0x0E09, 0x0E0A, 0x0E0B, 0x0E0C, 0x0E0D, 0x0E0E, 0x0E0F,
    // 0xB0
    0x0E10, 0x0E11, 0x0E12, 0x0E13, 0x0E14, 0x0E15, 0x0E16, 0x0E17,
    0x0E18, 0x0E19, 0x0E1A, 0x0E1B, 0x0E1C, 0x0E1D, 0x0E1E, 0x0E1F,
    // 0xC0
    0x0E20, 0x0E21, 0x0E22, 0x0E23, 0x0E24, 0x0E25, 0x0E26, 0x0E27,
    0x0E28, 0x0E29, 0x0E2A, 0x0E2B, 0x0E2C, 0x0E2D, 0x0E2E, 0x0E2F,
    // 0xD0
    0x0E30, 0x0E31, 0x0E32, 0x0E33, 0x0E34, 0x0E35, 0x0E36, 0x0E37,
    0x0E38, 0x0E39, 0x0E3A, None, None, None, None, 0x0E3F,
    // 0xE0
    0x0E40, 0x0E41, 0x0E42, 0x0E43, 0x0E44, 0x0E45, 0x0E46, 0x0E47,
    0x0E48, 0x0E49, 0x0E4A, 0x0E4B, 0x0E4C, 0x0E4D, 0x0E4E, 0x0E4F,
    // 0xF0
    0x0E50, 0x0E51, 0x0E52, 0x0E53, 0x0E54, 0x0E55, 0x0E56, 0x0E57,
    0x0E58, 0x0E59, 0x0E5A, 0x0E5B, None, None, None, None,
};

// The byte of a character at or above U+0080; 0 when it has none.
unsigned char byteOf(char16_t c) {
  // The Thai block is contiguous in the table; look it up directly.
  if (c >= 0x0E01 && c <= 0x0E5B) {
    // U+0E01 gives 0xA1 and U+0E3A gives 0xDA; the second run starts with U+0E3F at 0xDF and ends
    // with U+0E5B at 0xFB. The gap U+0E3B to U+0E3E lands on 0xDB to 0xDE.
    const unsigned char b = c <= 0x0E3A ? static_cast<unsigned char>(c - 0x0E01 + 0xA1)
                                        : static_cast<unsigned char>(c - 0x0E3F + 0xDF);
    // The comparison with the table turns away the characters of that gap, whose computed bytes
    // are unassigned.
    return UpperHalf[b - 0x80] == c ? b : 0;
  }
  // Only 0x80 to 0x9F need a search; the unassigned zeros there cannot match, since c is at least
  // 0x80.
  for (int i = 0; i < 0x20; ++i)
    if (UpperHalf[i] == c)
      return static_cast<unsigned char>(0x80 + i);
  return c == 0x00A0 ? 0xA0 : 0;
}

} // namespace

QByteArray toCp874(QStringView text) {
  // One byte per UTF-16 unit is exact: half of a surrogate pair has no byte and throws, so a
  // returned array is completely filled.
  QByteArray out(text.size(), Qt::Uninitialized);
  char* to = out.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      *to++ = static_cast<char>(c);
      continue;
    }
    const unsigned char b = byteOf(c);
    if (b == 0) {
      // The pair matters only to the message: U+1F600, held as D83D DE00, is reported as one
      // character with its full code point, and a lone surrogate by its own value.
      const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
      const char32_t point = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : char32_t(c);
      const QString shown = text.size() > 60 ? text.left(60).toString() + QStringLiteral("…") : text.toString();
      throw FileError(QStringLiteral("ข้อความ \"%1\" มีอักขระ \"%2\" (U+%3) ที่ไม่มีในรหัสภาษาไทย 874")
                          .arg(shown, pair ? text.mid(i, 2).toString() : QString(QChar(c)),
                               QString::number(uint(point), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
    }
    *to++ = static_cast<char>(b);
  }
  return out;
}

bool fitsCp874(QStringView text) {
  for (const QChar ch : text)
    if (ch.unicode() >= 0x80 && byteOf(ch.unicode()) == 0)
      return false;
  return true;
}

QString fromCp874(QByteArrayView bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* to = out.data();
  for (const char raw : bytes) {
    // Where char is signed, 0xA1 would be negative, pass the ASCII test and miss the table.
    const auto b = static_cast<unsigned char>(raw);
    if (b < 0x80)
      *to++ = QChar(b);
    else
      *to++ = UpperHalf[b - 0x80] == None ? QChar(QChar::ReplacementCharacter) : QChar(UpperHalf[b - 0x80]);
  }
  return out;
}

} // namespace platform
