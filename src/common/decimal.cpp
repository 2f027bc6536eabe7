#include "common/decimal.h"

#include <QDebug>
#include <QHashFunctions>

#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace common {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;

constexpr u128 kMaxPositive = (u128(1) << 127) - 1;
constexpr u128 kMaxNegative = u128(1) << 127;
constexpr i128 kMinMantissa = -i128(kMaxPositive) - 1;

constexpr std::array<u128, 39> makePowersOfTen() {
  std::array<u128, 39> powers{};
  u128 p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}
constexpr std::array<u128, 39> kPowersOfTen = makePowersOfTen();

void checkScale(int scale) {
  if (scale < 0 || scale > Decimal::MaxScale)
    throw DecimalError("decimal scale " + std::to_string(scale) + " is outside 0.."
                       + std::to_string(Decimal::MaxScale));
}

u128 magnitudeOf(i128 value) {
  return value < 0 ? u128(0) - u128(value) : u128(value);
}

// An unsigned 512-bit integer, wide enough for a 128-bit mantissa scaled by
// up to 10^54 on either side of a division, so that only results, never
// intermediate rescaling, can overflow.
class Wide {
public:
  static constexpr int Limbs = 8;

  Wide() = default;
  explicit Wide(u128 value) {
    m_limbs[0] = std::uint64_t(value);
    m_limbs[1] = std::uint64_t(value >> 64);
  }

  bool fitsU128() const {
    for (int i = 2; i < Limbs; ++i)
      if (m_limbs[i] != 0)
        return false;
    return true;
  }
  u128 toU128() const { return (u128(m_limbs[1]) << 64) | m_limbs[0]; }
  bool isZero() const {
    for (auto limb : m_limbs)
      if (limb != 0)
        return false;
    return true;
  }

  // False if the product does not fit in 512 bits.
  bool multiply(std::uint64_t factor) {
    u128 carry = 0;
    for (auto& limb : m_limbs) {
      const u128 product = u128(limb) * factor + carry;
      limb = std::uint64_t(product);
      carry = product >> 64;
    }
    return carry == 0;
  }
  bool multiplyByPowerOfTen(int exponent) {
    // 10^19 is the largest power of ten in 64 bits.
    while (exponent > 0) {
      const int step = exponent > 19 ? 19 : exponent;
      if (!multiply(std::uint64_t(kPowersOfTen[step])))
        return false;
      exponent -= step;
    }
    return true;
  }

  int bitLength() const {
    for (int i = Limbs - 1; i >= 0; --i)
      if (m_limbs[i] != 0)
        return i * 64 + 64 - __builtin_clzll(m_limbs[i]);
    return 0;
  }
  bool bit(int index) const { return (m_limbs[index / 64] >> (index % 64)) & 1; }
  void setBit(int index) { m_limbs[index / 64] |= std::uint64_t(1) << (index % 64); }
  void shiftLeftOne() {
    for (int i = Limbs - 1; i > 0; --i)
      m_limbs[i] = (m_limbs[i] << 1) | (m_limbs[i - 1] >> 63);
    m_limbs[0] <<= 1;
  }
  // Requires *this >= other.
  void subtract(const Wide& other) {
    std::uint64_t borrow = 0;
    for (int i = 0; i < Limbs; ++i) {
      const std::uint64_t a = m_limbs[i];
      const std::uint64_t b = other.m_limbs[i];
      const std::uint64_t difference = a - b - borrow;
      borrow = (a < b || (a == b && borrow)) ? 1 : 0;
      m_limbs[i] = difference;
    }
  }
  friend std::strong_ordering operator<=>(const Wide& a, const Wide& b) {
    for (int i = Limbs - 1; i >= 0; --i)
      if (a.m_limbs[i] != b.m_limbs[i])
        return a.m_limbs[i] <=> b.m_limbs[i];
    return std::strong_ordering::equal;
  }

  // Schoolbook binary long division; the divisor must not be zero.
  static void divide(const Wide& numerator, const Wide& divisor, Wide& quotient, Wide& remainder) {
    quotient = Wide();
    remainder = Wide();
    for (int i = numerator.bitLength() - 1; i >= 0; --i) {
      remainder.shiftLeftOne();
      if (numerator.bit(i))
        remainder.m_limbs[0] |= 1;
      if (remainder >= divisor) {
        remainder.subtract(divisor);
        quotient.setBit(i);
      }
    }
  }

private:
  std::array<std::uint64_t, Limbs> m_limbs{};
};

// Whether the magnitude of a truncated quotient goes up by one, given what
// was left over: remainder / divisor is the dropped fraction, in [0, 1).
bool roundsUp(Round mode, bool negative, bool quotientOdd, const Wide& remainder,
              const Wide& divisor) {
  if (remainder.isZero())
    return false;
  switch (mode) {
  case Round::TowardZero:
    return false;
  case Round::AwayFromZero:
    return true;
  case Round::Floor:
    return negative;
  case Round::Ceiling:
    return !negative;
  case Round::Exact:
    throw DecimalError("decimal rounding would lose digits");
  case Round::HalfAwayFromZero:
  case Round::HalfEven: {
    // The remainder is below the divisor, which has at most 308 bits, so
    // doubling it cannot overflow.
    Wide twice = remainder;
    twice.shiftLeftOne();
    const auto order = twice <=> divisor;
    if (order != std::strong_ordering::equal)
      return order == std::strong_ordering::greater;
    return mode == Round::HalfAwayFromZero || quotientOdd;
  }
  }
  return false;
}

// Writes the digits of magnitude so that they end just before `end`;
// returns where they start. The division by ten is done in 64 bits as soon
// as the value fits, as a 128-bit division costs a library call a digit.
char* writeDigits(u128 magnitude, char* end) {
  char* p = end;
  while (magnitude > u128(std::numeric_limits<quint64>::max())) {
    *--p = char('0' + int(magnitude % 10));
    magnitude /= 10;
  }
  auto small = quint64(magnitude);
  do {
    *--p = char('0' + int(small % 10));
    small /= 10;
  } while (small != 0);
  return p;
}

// Digits of |mantissa|, with a '-' first when `sign` and the mantissa is
// negative, and a '.' before the last `scale` of them, padded so that there
// is always at least one digit before the point; written ending at `end`.
// Returns where the text starts: at most Decimal::TextCapacity chars before.
char* writePlain(i128 mantissa, int scale, bool sign, char* end) {
  char* p = writeDigits(magnitudeOf(mantissa), end);
  if (scale > 0) {
    while (end - p <= scale)
      *--p = '0';
    // Move the whole digits one place left to make room for the point.
    char* point = end - scale - 1;
    std::copy(p, point + 1, p - 1);
    --p;
    *point = '.';
  }
  if (sign && mantissa < 0)
    *--p = '-';
  return p;
}

QString plainMagnitude(i128 mantissa, int scale) {
  char buffer[Decimal::TextCapacity];
  char* end = buffer + sizeof buffer;
  const char* start = writePlain(mantissa, scale, false, end);
  return QString::fromLatin1(start, end - start);
}

bool isAsciiDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

Decimal::Decimal(qint64 whole) : m_mantissa(whole), m_scale(0) {}

Decimal Decimal::fromUnits(qint64 units, int scale) {
  checkScale(scale);
  return Decimal(i128(units), scale);
}

Decimal Decimal::fromMagnitude(u128 magnitude, bool negative, int scale) {
  if (magnitude > (negative ? kMaxNegative : kMaxPositive))
    throw DecimalError("decimal overflow");
  return Decimal(negative ? i128(u128(0) - magnitude) : i128(magnitude), scale);
}

std::optional<Decimal> Decimal::parseLatin1(QByteArrayView text) {
  const qsizetype len = text.size();
  qsizetype i = 0;
  const bool negative = len > 0 && text[0] == '-';
  if (negative || (len > 0 && text[0] == '+'))
    ++i;
  qint64 units = 0;
  int digits = 0, scale = -1;
  for (; i < len; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 18)
        break;
      units = units * 10 + (c - '0');
      if (scale >= 0)
        ++scale;
    } else if (c == '.' && scale < 0) {
      scale = 0;
    } else {
      break;
    }
  }
  if (i == len && digits > 0)
    return Decimal(i128(negative ? -units : units), scale < 0 ? 0 : scale);
  // Anything else is short or rare: widened on the stack for the full reader.
  if (len > 256)
    return parse(QString::fromLatin1(text));
  char16_t wide[256];
  std::copy(text.begin(), text.end(), wide);
  return parse(QStringView(wide, len));
}

std::optional<Decimal> Decimal::parse(QStringView text) {
  text = text.trimmed();
  qsizetype i = 0;
  const qsizetype size = text.size();

  bool negative = false;
  if (i < size && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
    negative = text[i] == QLatin1Char('-');
    ++i;
  }

  u128 magnitude = 0;
  int digitCount = 0;
  bool overflow = false;
  auto takeDigit = [&](QChar c) {
    const unsigned digit = unsigned(c.unicode() - '0');
    // Far below the limit no division is needed to know the digit fits.
    if (magnitude >= kMaxNegative / 16 && magnitude > (kMaxNegative - digit) / 10)
      overflow = true;
    else
      magnitude = magnitude * 10 + digit;
    ++digitCount;
  };

  // Integer part; ',' must split it into groups of three after the first.
  int groupLength = 0;
  bool grouped = false;
  for (; i < size; ++i) {
    const QChar c = text[i];
    if (isAsciiDigit(c)) {
      takeDigit(c);
      ++groupLength;
    } else if (c == QLatin1Char(',')) {
      if (groupLength == 0 || groupLength > 3 || (grouped && groupLength != 3))
        return std::nullopt;
      grouped = true;
      groupLength = 0;
    } else {
      break;
    }
  }
  if (grouped && groupLength != 3)
    return std::nullopt;

  int fractionDigits = 0;
  if (i < size && text[i] == QLatin1Char('.')) {
    for (++i; i < size && isAsciiDigit(text[i]); ++i) {
      takeDigit(text[i]);
      ++fractionDigits;
    }
  }
  if (digitCount == 0)
    return std::nullopt;

  int exponent = 0;
  if (i < size && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
    ++i;
    bool negativeExponent = false;
    if (i < size && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
      negativeExponent = text[i] == QLatin1Char('-');
      ++i;
    }
    const qsizetype exponentStart = i;
    for (; i < size && isAsciiDigit(text[i]); ++i) {
      // Anything past a few hundred is out of range either way; the cap
      // keeps the arithmetic below from overflowing an int.
      if (exponent < 10000)
        exponent = exponent * 10 + (text[i].unicode() - '0');
    }
    if (i == exponentStart)
      return std::nullopt;
    if (negativeExponent)
      exponent = -exponent;
  }
  if (i != size || overflow)
    return std::nullopt;

  int scale = fractionDigits - exponent;
  if (scale < 0) {
    Wide scaled(magnitude);
    if (!scaled.multiplyByPowerOfTen(-scale) || !scaled.fitsU128())
      return std::nullopt;
    magnitude = scaled.toU128();
    scale = 0;
  }
  // Dropping trailing zeros is exact; anything else above MaxScale would
  // need rounding, which parsing never does.
  while (scale > MaxScale && magnitude % 10 == 0) {
    magnitude /= 10;
    --scale;
  }
  if (scale > MaxScale || magnitude > (negative ? kMaxNegative : kMaxPositive))
    return std::nullopt;
  return fromMagnitude(magnitude, negative, scale);
}

Decimal Decimal::fromString(QStringView text) {
  if (auto value = parse(text))
    return *value;
  throw DecimalError("not a decimal number: \"" + text.toString().toStdString() + "\"");
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  // Amounts of one scale, the common case, need no alignment.
  if (a.m_scale == b.m_scale) {
    i128 sum = 0;
    if (__builtin_add_overflow(a.m_mantissa, b.m_mantissa, &sum))
      throw DecimalError("decimal overflow in addition");
    return Decimal(sum, a.m_scale);
  }
  const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
  i128 x = a.m_mantissa;
  i128 y = b.m_mantissa;
  i128 sum = 0;
  if (__builtin_mul_overflow(x, i128(kPowersOfTen[scale - a.m_scale]), &x)
      || __builtin_mul_overflow(y, i128(kPowersOfTen[scale - b.m_scale]), &y)
      || __builtin_add_overflow(x, y, &sum))
    throw DecimalError("decimal overflow in addition");
  return Decimal(sum, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  // Amounts of one scale, the common case, need no alignment.
  if (a.m_scale == b.m_scale) {
    i128 difference = 0;
    if (__builtin_sub_overflow(a.m_mantissa, b.m_mantissa, &difference))
      throw DecimalError("decimal overflow in subtraction");
    return Decimal(difference, a.m_scale);
  }
  const int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
  i128 x = a.m_mantissa;
  i128 y = b.m_mantissa;
  i128 difference = 0;
  if (__builtin_mul_overflow(x, i128(kPowersOfTen[scale - a.m_scale]), &x)
      || __builtin_mul_overflow(y, i128(kPowersOfTen[scale - b.m_scale]), &y)
      || __builtin_sub_overflow(x, y, &difference))
    throw DecimalError("decimal overflow in subtraction");
  return Decimal(difference, scale);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  const bool negative = (a.m_mantissa < 0) != (b.m_mantissa < 0);
  u128 magnitude = 0;
  int scale = a.m_scale + b.m_scale;
  if (__builtin_mul_overflow(magnitudeOf(a.m_mantissa), magnitudeOf(b.m_mantissa), &magnitude))
    throw DecimalError("decimal overflow in multiplication");
  while (scale > Decimal::MaxScale && magnitude % 10 == 0) {
    magnitude /= 10;
    --scale;
  }
  if (scale > Decimal::MaxScale)
    throw DecimalError("decimal product needs more than "
                       + std::to_string(Decimal::MaxScale) + " fraction digits");
  return Decimal::fromMagnitude(magnitude, negative && magnitude != 0, scale);
}

Decimal Decimal::operator-() const {
  if (m_mantissa == kMinMantissa)
    throw DecimalError("decimal overflow in negation");
  return Decimal(-m_mantissa, m_scale);
}

Decimal& Decimal::operator+=(const Decimal& other) {
  return *this = *this + other;
}

Decimal& Decimal::operator-=(const Decimal& other) {
  return *this = *this - other;
}

Decimal& Decimal::operator*=(const Decimal& other) {
  return *this = *this * other;
}

bool operator==(const Decimal& a, const Decimal& b) noexcept {
  return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
  if (a.sign() != b.sign())
    return a.sign() <=> b.sign();
  if (a.m_scale == b.m_scale)
    return a.m_mantissa <=> b.m_mantissa;
  const bool aScaled = a.m_scale < b.m_scale;
  const i128 factor = i128(kPowersOfTen[aScaled ? b.m_scale - a.m_scale : a.m_scale - b.m_scale]);
  i128 scaled = 0;
  if (__builtin_mul_overflow(aScaled ? a.m_mantissa : b.m_mantissa, factor, &scaled)) {
    // The scaled side lies beyond every mantissa, so it is the larger
    // magnitude; both sides have the same sign here.
    const bool aLarger = aScaled == (a.sign() > 0);
    return aLarger ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  return aScaled ? scaled <=> b.m_mantissa : a.m_mantissa <=> scaled;
}

Decimal Decimal::divideScaled(u128 numerator, int numeratorScale, bool negative, u128 denominator,
                              int denominatorScale, int scale, Round mode) {
  checkScale(scale);
  if (denominator == 0)
    throw DecimalError("decimal division by zero");
  // numerator / 10^ns / (denominator / 10^ds) * 10^scale, kept integral by
  // moving the power of ten to whichever side makes it positive.
  const int exponent = denominatorScale + scale - numeratorScale;
  Wide top(numerator);
  Wide bottom(denominator);
  if (!(exponent >= 0 ? top.multiplyByPowerOfTen(exponent)
                      : bottom.multiplyByPowerOfTen(-exponent)))
    throw DecimalError("decimal overflow in division");

  Wide quotient;
  Wide remainder;
  if (top.fitsU128() && bottom.fitsU128()) {
    quotient = Wide(top.toU128() / bottom.toU128());
    remainder = Wide(top.toU128() % bottom.toU128());
  } else {
    Wide::divide(top, bottom, quotient, remainder);
  }
  if (!quotient.fitsU128())
    throw DecimalError("decimal overflow in division");
  u128 magnitude = quotient.toU128();
  if (roundsUp(mode, negative, magnitude & 1, remainder, bottom)) {
    if (magnitude == kMaxNegative)
      throw DecimalError("decimal overflow in division");
    ++magnitude;
  }
  return fromMagnitude(magnitude, negative && magnitude != 0, scale);
}

Decimal Decimal::divided(const Decimal& divisor, int scale, Round mode) const {
  return divideScaled(magnitudeOf(m_mantissa), m_scale, (m_mantissa < 0) != (divisor.m_mantissa < 0),
                      magnitudeOf(divisor.m_mantissa), divisor.m_scale, scale, mode);
}

Decimal Decimal::mulDiv(const Decimal& a, const Decimal& b, const Decimal& c,
                        const Decimal& divisor, int scale, Round mode) {
  i128 product = 0;
  if (__builtin_mul_overflow(a.m_mantissa, b.m_mantissa, &product)
      || __builtin_mul_overflow(product, c.m_mantissa, &product))
    throw DecimalError("decimal overflow in the product of mulDiv");
  return divideScaled(magnitudeOf(product), a.m_scale + b.m_scale + c.m_scale,
                      (product < 0) != (divisor.m_mantissa < 0), magnitudeOf(divisor.m_mantissa),
                      divisor.m_scale, scale, mode);
}

Decimal Decimal::rounded(int scale, Round mode) const {
  checkScale(scale);
  if (scale == m_scale)
    return *this;
  return divideScaled(magnitudeOf(m_mantissa), m_scale, m_mantissa < 0, 1, 0, scale, mode);
}

qint64 Decimal::toUnits(int scale, Round mode) const {
  const Decimal value = rounded(scale, mode);
  if (value.m_mantissa < i128(std::numeric_limits<qint64>::min())
      || value.m_mantissa > i128(std::numeric_limits<qint64>::max()))
    throw DecimalError("decimal " + value.toString().toStdString() + " does not fit in 64-bit units");
  return qint64(value.m_mantissa);
}

Decimal Decimal::abs() const {
  return m_mantissa < 0 ? -*this : *this;
}

Decimal Decimal::normalized() const noexcept {
  if (m_mantissa == 0)
    return Decimal();
  i128 mantissa = m_mantissa;
  int scale = m_scale;
  while (scale > 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    --scale;
  }
  return Decimal(mantissa, scale);
}

QString Decimal::toString() const {
  char text[TextCapacity];
  return QString::fromLatin1(text, toChars(text));
}

qsizetype Decimal::toChars(char* out) const {
  // At most 39 digits, or a scale's digits and a leading zero, a point and a sign.
  static_assert(std::max(39, MaxScale + 1) + 2 <= TextCapacity);
  char* end = out + TextCapacity;
  const char* start = writePlain(m_mantissa, m_scale, true, end);
  std::copy(start, static_cast<const char*>(end), out);
  return end - start;
}

QString Decimal::toString(int scale, Round mode) const {
  return rounded(scale, mode).toString();
}

QString Decimal::formatted(int scale, Round mode) const {
  const Decimal value = rounded(scale, mode);
  QString text = plainMagnitude(value.m_mantissa, value.m_scale);
  qsizetype integerDigits = value.m_scale == 0 ? text.size() : text.size() - value.m_scale - 1;
  for (qsizetype at = integerDigits - 3; at > 0; at -= 3)
    text.insert(at, QLatin1Char(','));
  if (value.m_mantissa < 0)
    text.prepend(QLatin1Char('-'));
  return text;
}

size_t qHash(const Decimal& value, size_t seed) noexcept {
  const Decimal canonical = value.normalized();
  const u128 bits = u128(canonical.m_mantissa);
  seed = ::qHash(quint64(bits), seed);
  seed = ::qHash(quint64(bits >> 64), seed);
  return ::qHash(canonical.m_scale, seed);
}

std::ostream& operator<<(std::ostream& out, const Decimal& value) {
  return out << value.toString().toStdString();
}

QDebug operator<<(QDebug debug, const Decimal& value) {
  QDebugStateSaver saver(debug);
  debug.nospace().noquote() << "Decimal(" << value.toString() << ')';
  return debug;
}

} // namespace common
