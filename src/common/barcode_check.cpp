/*
 * Both encoders first turn the text into Code 128 values, then run checkValue over them. cbar
 * includes its set switches in that list and maps every value through statementFontChar, while bar
 * copies its input and maps just the check value.
 */
#include "common/barcode_check.h"

#include <QList>

namespace common {

namespace {

constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int CodeB = 100; // in code set C
constexpr int CodeC = 99;  // in code set B
constexpr int Fnc1 = 102;

bool isAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool inCodeSetB(QChar c) {
  return c.unicode() >= 32 && c.unicode() <= 127;
}

int checkValue(int start, const QList<int>& values) {
  int sum = start % 103;
  // Reducing at each step keeps the sum below 103 however long the text.
  for (qsizetype i = 0; i < values.size(); ++i)
    sum = (sum + int(i + 1) * values[i]) % 103;
  return sum;
}

// The debtor statement font's character for a Code 128 value.
QChar statementFontChar(int value) {
  if (value == 0)
    return QChar(194);
  return QChar(char16_t(value <= 94 ? value + 32 : value + 100));
}

} // namespace

QString cbar(const QString& text) {
  const QString data = text.trimmed();
  QList<int> values;
  bool inSetC = true;
  for (qsizetype i = 0; i < data.size();) {
    const QChar c = data.at(i);
    // Tested before set B, whose range excludes 202; value 102 is FNC1 in both sets, so inSetC
    // stays unchanged.
    if (c.unicode() == Fnc1Char) {
      values.append(Fnc1);
      ++i;
    } else if (isAsciiDigit(c) && i + 1 < data.size() && isAsciiDigit(data.at(i + 1))) {
      if (!inSetC)
        values.append(CodeC);
      inSetC = true;
      values.append((c.unicode() - u'0') * 10 + (data.at(i + 1).unicode() - u'0'));
      i += 2;
    } else if (inCodeSetB(c)) {
      // "123" gives 12, 100, 19; the check is (2 + 12 + 200 + 57) % 103 = 65, written as code 97.
      if (inSetC)
        values.append(CodeB);
      inSetC = false;
      values.append(c.unicode() - 32);
      ++i;
    } else {
      return {};
    }
  }
  QString result(QChar(205));
  for (int value : values)
    result += statementFontChar(value);
  result += statementFontChar(checkValue(StartC, values));
  result += QChar(206);
  result += QLatin1Char(' ');
  return result;
}

QString bar(const QString& mystring) {
  QList<int> values;
  for (QChar c : mystring) {
    if (!inCodeSetB(c))
      return {};
    values.append(c.unicode() - 32);
  }
  // For "A", value 33 gives 1 + 33 = 34, written as code 66.
  const int check = checkValue(StartB, values);
  const char16_t checkChar = check == 0 ? 174 : check <= 93 ? check + 32 : check + 71;
  return QChar(162) + mystring + QChar(checkChar) + QChar(164);
}

} // namespace common
