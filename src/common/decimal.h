#pragma once

#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <stdexcept>

class QDebug;

namespace common {

// How a value is brought to fewer fraction digits. The modes name the
// direction for the digits that are dropped; Exact refuses to drop any.
enum class Round {
  HalfAwayFromZero, // 0.005 -> 0.01, -0.005 -> -0.01 (the money rule)
  HalfEven,         // 0.015 -> 0.02, 0.025 -> 0.02
  TowardZero,       // truncate
  AwayFromZero,     // any dropped digit raises the magnitude
  Floor,            // toward minus infinity
  Ceiling,          // toward plus infinity
  Exact             // throws DecimalError if a non-zero digit would be lost
};

// Thrown on overflow, division by zero, an inexact Round::Exact, a scale out
// of 0..MaxScale, and unparseable text.
class DecimalError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An exact fixed-point decimal: every amount (baht, 2 digits), rate (percent
// a year, 2 digits) and area of the system. The value is mantissa / 10^scale
// with a signed 128-bit mantissa and a scale of 0..MaxScale. There is no
// conversion from or to binary floating point on purpose.
class Decimal {
public:
  static constexpr int MaxScale = 18;

  // Zero at scale 0.
  Decimal() = default;
  // The whole number at scale 0.
  explicit Decimal(qint64 whole);
  // Floating point would bring binary rounding into the amounts.
  template <std::floating_point T>
  Decimal(T) = delete;

  // units / 10^scale, e.g. fromUnits(1234, 2) is 12.34 (satang to baht).
  // Throws DecimalError if scale is outside 0..MaxScale.
  static Decimal fromUnits(qint64 units, int scale);
  template <std::floating_point T>
  static Decimal fromUnits(T, int) = delete;

  // Reads "-1,234.50", " 12 ", ".5", "1.5e+3", "1.0E-2": optional sign,
  // digits with optional ',' thousands groups in the integer part, optional
  // '.' fraction, optional exponent, blanks around. The scale is the number
  // of fraction digits the text carries (exponent applied, never below 0).
  // Never rounds: a scale above MaxScale that is not only trailing zeros, a
  // value beyond 128 bits or malformed/empty text give nullopt.
  static std::optional<Decimal> parse(QStringView text);
  // As parse, for Latin-1 text such as files and databases give; the plain
  // form, an optional sign, digits and a point, up to 18 digits, is read
  // directly, as big tables hold millions of such numbers.
  static std::optional<Decimal> parseLatin1(QByteArrayView text);
  // As parse, but throws DecimalError naming the text instead of nullopt.
  static Decimal fromString(QStringView text);

  // Exact sums and differences at the larger of the two scales.
  // Throw DecimalError on overflow.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  // Exact product at the sum of the scales; above MaxScale the trailing
  // zeros are dropped, and if that is not enough it throws DecimalError, as
  // it does on overflow.
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Throws DecimalError for the most negative mantissa, which has no positive.
  Decimal operator-() const;
  Decimal& operator+=(const Decimal& other);
  Decimal& operator-=(const Decimal& other);
  Decimal& operator*=(const Decimal& other);

  // Compare by value regardless of scale: 1.0 == 1.00.
  friend bool operator==(const Decimal& a, const Decimal& b) noexcept;
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept;

  // *this / divisor at the given scale, computed exactly and rounded once by
  // mode. Throws DecimalError on a zero divisor, an inexact Round::Exact, a
  // bad scale or a result beyond 128 bits.
  [[nodiscard]] Decimal divided(const Decimal& divisor, int scale, Round mode) const;

  // a * b * c / divisor at the given scale, rounded once by mode: interest is
  // principal * days * rate / 36500 at scale 2, Round::HalfAwayFromZero.
  // Throws DecimalError if the product of the three mantissas leaves the
  // 128-bit range, on a zero divisor, an inexact Round::Exact, a bad scale
  // or a result beyond 128 bits.
  [[nodiscard]] static Decimal mulDiv(const Decimal& a, const Decimal& b, const Decimal& c,
                                      const Decimal& divisor, int scale, Round mode);

  // The value at the given scale (0..MaxScale), rounded by mode when digits
  // are dropped, padded with zeros when the scale grows. Throws DecimalError
  // on a bad scale, an inexact Round::Exact or overflow.
  [[nodiscard]] Decimal rounded(int scale, Round mode) const;
  // The value in units of 10^-scale, rounded by mode: toUnits(2, ...) gives
  // satang. Throws DecimalError if the result does not fit in 64 bits.
  [[nodiscard]] qint64 toUnits(int scale, Round mode) const;

  [[nodiscard]] int scale() const noexcept { return m_scale; }
  [[nodiscard]] bool isZero() const noexcept { return m_mantissa == 0; }
  // -1, 0 or 1.
  [[nodiscard]] int sign() const noexcept { return (m_mantissa > 0) - (m_mantissa < 0); }
  // Throws DecimalError for the most negative mantissa.
  [[nodiscard]] Decimal abs() const;
  // The same value with the trailing fraction zeros removed (0 at scale 0).
  [[nodiscard]] Decimal normalized() const noexcept;

  // Plain text with exactly scale() fraction digits: "-12.30", "0.05", "7".
  [[nodiscard]] QString toString() const;
  // Writes toString()'s text in Latin-1 to out, which has room for at least
  // TextCapacity chars, and returns its length: for writing big files.
  static constexpr int TextCapacity = 64;
  qsizetype toChars(char* out) const;
  // Plain text of rounded(scale, mode).
  [[nodiscard]] QString toString(int scale, Round mode) const;
  // Text of rounded(scale, mode) with ',' thousands separators in the
  // integer part and a leading '-' for negatives: "1,234,567.89".
  [[nodiscard]] QString formatted(int scale, Round mode) const;

private:
  Decimal(__int128 mantissa, int scale) noexcept : m_mantissa(mantissa), m_scale(scale) {}
  static Decimal fromMagnitude(unsigned __int128 magnitude, bool negative, int scale);
  static Decimal divideScaled(unsigned __int128 numerator, int numeratorScale, bool negative,
                              unsigned __int128 denominator, int denominatorScale, int scale,
                              Round mode);
  friend size_t qHash(const Decimal& value, size_t seed) noexcept;

  __int128 m_mantissa = 0;
  int m_scale = 0;
};

// Equal values hash equally whatever their scale.
size_t qHash(const Decimal& value, size_t seed = 0) noexcept;

// Plain text, as toString(); also how GoogleTest prints a Decimal.
std::ostream& operator<<(std::ostream& out, const Decimal& value);
QDebug operator<<(QDebug debug, const Decimal& value);

} // namespace common

Q_DECLARE_METATYPE(common::Decimal)
