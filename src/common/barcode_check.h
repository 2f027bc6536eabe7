#pragma once

#include <QString>

namespace common {

// Barcode text for Code 128 fonts: the data framed by the font's start and
// stop characters around the Code 128 check character (start value plus
// each data value times its position, modulo 103). The characters are
// Latin-1 code points, which the fonts map to bars.

// The character of code 202 that stands for the function character FNC1 in
// a cbar text.
inline constexpr char16_t Fnc1Char = 202;

// Code set C barcode text for the barcode font of the debtor statement:
// start character 205, the data characters, the check character, stop
// character 206 and one blank. The text is trimmed of blanks first; each
// pair of digits from the left is one data value 0 to 99, and Fnc1Char is
// copied as the value 102. A digit without a partner and any other printable
// ASCII character (codes 32 to 127) are written in code set B, switching
// there with value 100 and back with value 99, so the barcode reads as the
// text. A value v is written as code 194 for 0, v + 32 for 1 to 94 and
// v + 100 from 95. Empty text when the text holds any other character.
QString cbar(const QString& text);

// Code set B barcode text for the second Code 128 font: character 162,
// mystring unchanged, the check character and character 164. Each
// character's value is its code minus 32; the check value c is written as
// code 174 for 0, c + 32 for 1 to 93 and c + 71 for 94 to 102. Empty text
// when mystring holds a character outside codes 32 to 127, which code set B
// cannot carry.
QString bar(const QString& mystring);

} // namespace common
