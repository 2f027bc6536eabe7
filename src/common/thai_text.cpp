#include "common/thai_text.h"

#include <array>

namespace common {

namespace {

constexpr char16_t ThaiDigitZero = u'\u0E50';

constexpr std::array<const char16_t*, 10> DigitWords = {
    u"", u"หนึ่ง", u"สอง", u"สาม", u"สี่", u"ห้า", u"หก", u"เจ็ด", u"แปด", u"เก้า"};

// Place words by power of ten within a group of six digits; the tens and
// units places have rules of their own.
constexpr std::array<const char16_t*, 6> PlaceWords = {
    u"", u"สิบ", u"ร้อย", u"พัน", u"หมื่น", u"แสน"};

const QString Million = QStringLiteral(u"ล้าน");
const QString BahtOnly = QStringLiteral(u"บาทถ้วน");
const QString Baht = QStringLiteral(u"บาท");
const QString Satang = QStringLiteral(u"สตางค์");

QString thaiDigits(QString text) {
  for (QChar& c : text) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      c = QChar(char16_t(ThaiDigitZero + (c.unicode() - u'0')));
  }
  return text;
}

QString digitWord(int digit) {
  return QString::fromUtf16(DigitWords[digit]);
}

// A tens digit: "สิบ", "ยี่สิบ", or the digit word and "สิบ"; 0 gives nothing.
QString tensWord(int digit) {
  switch (digit) {
  case 0:
    return {};
  case 1:
    return QStringLiteral(u"สิบ");
  case 2:
    return QStringLiteral(u"ยี่สิบ");
  default:
    return digitWord(digit) + QStringLiteral(u"สิบ");
  }
}

// A units digit: 1 is "เอ็ด" only when a digit other than 0 stands to its
// left, so 101 reads "หนึ่งร้อยหนึ่ง".
QString unitsWord(int digit, int digitToTheLeft) {
  if (digit == 1 && digitToTheLeft != 0)
    return QStringLiteral(u"เอ็ด");
  return digitWord(digit);
}

int digitAt(const QString& digits, qsizetype index) {
  return digits.at(index).unicode() - u'0';
}

// The satang words of a two-digit fraction, the same in both helpers.
QString satangWords(const QString& fraction) {
  const int tens = digitAt(fraction, 0);
  return tensWord(tens) + unitsWord(digitAt(fraction, 1), tens);
}

// The baht words of the eight integer positions, tens of millions first, of
// an amount below one hundred million (the word table of tbath).
QString tbathWords(const QString& eightDigits) {
  QString words;
  const int tensOfMillions = digitAt(eightDigits, 0);
  const int millions = digitAt(eightDigits, 1);
  if (tensOfMillions != 0)
    words += tensWord(tensOfMillions) + (millions == 0 ? Million : QString());
  if (millions != 0)
    words += unitsWord(millions, tensOfMillions) + Million;
  for (int position = 2; position <= 5; ++position) {
    const int digit = digitAt(eightDigits, position);
    if (digit != 0)
      words += digitWord(digit) + QString::fromUtf16(PlaceWords[7 - position]);
  }
  const int tens = digitAt(eightDigits, 6);
  words += tensWord(tens) + unitsWord(digitAt(eightDigits, 7), tens);
  return words;
}

// The baht words of an integer of any length by the six-digit group rule.
QString groupWords(const QString& digits) {
  QString words;
  const qsizetype count = digits.size();
  for (qsizetype i = 0; i < count; ++i) {
    const int digit = digitAt(digits, i);
    const qsizetype power = count - 1 - i;
    const int place = int(power % 6);
    if (place == 1) {
      words += tensWord(digit);
    } else if (place == 0) {
      words += unitsWord(digit, i > 0 ? digitAt(digits, i - 1) : 0);
      // Written even for a 0 digit: every full group of six digits adds "ล้าน".
      if (power >= 6)
        words += Million;
    } else if (digit != 0) {
      words += digitWord(digit) + QString::fromUtf16(PlaceWords[place]);
    }
  }
  return words;
}

struct AmountDigits {
  QString integer;  // no leading zeros; "0" below one baht
  QString fraction; // always two digits
};

// The rounded amount's digits; the amount must not be negative.
AmountDigits digitsOf(const Decimal& amount) {
  const QString text = amount.rounded(2, Round::HalfAwayFromZero).toString();
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  return {text.left(point), text.mid(point + 1)};
}

} // namespace

QString tnumber(const Decimal& number) {
  return thaiDigits(number.formatted(2, Round::HalfAwayFromZero).trimmed());
}

QString tchar(const QString& text) {
  qsizetype end = 0;
  for (int taken = 0; taken < 20 && end < text.size(); ++taken) {
    const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                      text.at(end + 1).isLowSurrogate();
    end += pair ? 2 : 1;
  }
  return thaiDigits(text.left(end)).trimmed();
}

QString tbath(const Decimal& amount) {
  if (amount.sign() < 0)
    return {};
  const AmountDigits digits = digitsOf(amount);
  if (digits.integer.size() > 8)
    return thTextAmount(amount);
  const QString bahtWords = tbathWords(digits.integer.rightJustified(8, QLatin1Char('0')));
  if (bahtWords.isEmpty())
    return {};
  const QString satang = satangWords(digits.fraction);
  if (satang.isEmpty())
    return bahtWords + BahtOnly;
  return bahtWords + Baht + satang + Satang;
}

QString thTextAmount(const Decimal& amount) {
  if (amount.sign() <= 0)
    return {};
  const AmountDigits digits = digitsOf(amount);
  const QString bahtWords = digits.integer == QLatin1String("0") ? QString() : groupWords(digits.integer);
  const QString satang = satangWords(digits.fraction);
  if (satang.isEmpty())
    return bahtWords.isEmpty() ? QString() : bahtWords + BahtOnly;
  return (bahtWords.isEmpty() ? QString() : bahtWords + Baht) + satang + Satang;
}

} // namespace common
