/*
 * Checks the exact decimal type: rounding, arithmetic, comparison, division, parsing, formatting
 * and its errors. Most checks compare the text of a result, because equality ignores the scale
 * while the text shows it. The larger groups are tables of named cases run through one
 * parameterised test each, so a new case needs just one more row. The limits tested throughout are
 * a signed 128-bit mantissa and at most 18 fraction digits; a result beyond them must raise
 * DecimalError instead of being cut off or wrapped.
 */
#include "common/decimal.h"

#include <QHash>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <type_traits>

using common::Decimal;
using common::DecimalError;
using common::Round;

namespace {

// Builds a value from text, the usual way to write an operand here, since a floating-point literal
// is not accepted. Text that cannot be read throws DecimalError.
Decimal d(const char* text) {
  return Decimal::fromString(QString::fromLatin1(text));
}

// The largest mantissa, 2^127 - 1, at scale 0.
const char* const kLargest = "170141183460469231731687303715884105727";

// Binary floating point cannot hold most decimal fractions exactly, so building a Decimal from it
// must fail to compile. Adding such a constructor would break the build here.
static_assert(!std::is_constructible_v<Decimal, double>);
static_assert(!std::is_constructible_v<Decimal, float>);
// Integers need an explicit conversion, as in Decimal(36500), so a plain count cannot slip into a
// calculation as an amount.
static_assert(!std::is_convertible_v<qint64, Decimal>);

} // namespace

struct RoundingCase {
  const char* name;
  const char* value;
  int scale;
  Round mode;
  const char* expected; // compared as text, so the scale is checked too
};

class DecimalRoundingTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(DecimalRoundingTest, RoundsToTheRequestedScaleByTheNamedMode) {
  const RoundingCase& c = GetParam();
  // The mode is applied once, to the value as written, and the text must show exactly the
  // requested number of fraction digits.
  EXPECT_EQ(d(c.value).rounded(c.scale, c.mode).toString(), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, DecimalRoundingTest,
    testing::Values(
        RoundingCase{"HalfAwayUpFromAHalfSatang", "0.005", 2, Round::HalfAwayFromZero, "0.01"},
        RoundingCase{"HalfAwayDownFromANegativeHalfSatang", "-0.005", 2, Round::HalfAwayFromZero, "-0.01"},
        RoundingCase{"HalfAwayKeepsJustBelowHalf", "0.0049999", 2, Round::HalfAwayFromZero, "0.00"},
        RoundingCase{"HalfAwayToWholeBaht", "-2.5", 0, Round::HalfAwayFromZero, "-3"},
        RoundingCase{"HalfAwayCarriesIntoTheNextDigit", "999.995", 2, Round::HalfAwayFromZero, "1000.00"},
        RoundingCase{"HalfEvenUpToEven", "0.015", 2, Round::HalfEven, "0.02"},
        RoundingCase{"HalfEvenDownToEven", "0.025", 2, Round::HalfEven, "0.02"},
        RoundingCase{"HalfEvenNegativeDownToEven", "-0.025", 2, Round::HalfEven, "-0.02"},
        RoundingCase{"HalfEvenAboveHalfGoesUp", "0.0250001", 2, Round::HalfEven, "0.03"},
        RoundingCase{"HalfEvenWholeHalf", "2.5", 0, Round::HalfEven, "2"},
        RoundingCase{"TowardZeroPositive", "1.239", 2, Round::TowardZero, "1.23"},
        RoundingCase{"TowardZeroNegative", "-1.239", 2, Round::TowardZero, "-1.23"},
        RoundingCase{"AwayFromZeroPositive", "1.231", 2, Round::AwayFromZero, "1.24"},
        RoundingCase{"AwayFromZeroNegative", "-1.231", 2, Round::AwayFromZero, "-1.24"},
        RoundingCase{"AwayFromZeroLeavesExactValues", "1.2300", 2, Round::AwayFromZero, "1.23"},
        RoundingCase{"FloorPositive", "1.239", 2, Round::Floor, "1.23"},
        RoundingCase{"FloorNegative", "-1.231", 2, Round::Floor, "-1.24"},
        RoundingCase{"CeilingPositive", "1.231", 2, Round::Ceiling, "1.24"},
        RoundingCase{"CeilingNegative", "-1.239", 2, Round::Ceiling, "-1.23"},
        RoundingCase{"ExactDropsOnlyZeros", "-1.2300", 2, Round::Exact, "-1.23"},
        RoundingCase{"NegativeThatRoundsToZeroHasNoSign", "-0.004", 2, Round::HalfAwayFromZero, "0.00"},
        RoundingCase{"GrowingTheScalePadsZeros", "1.5", 4, Round::Exact, "1.5000"}),
    [](const testing::TestParamInfo<RoundingCase>& info) { return std::string(info.param.name); });

TEST(DecimalTest, ExactRefusesToLoseDigits) {
  EXPECT_THROW((void)d("1.231").rounded(2, Round::Exact), DecimalError);
  // One third has no finite decimal form, so even the largest scale of 18 cannot hold it and Exact
  // must refuse. One quarter below ends after two digits and passes.
  EXPECT_THROW((void)d("1").divided(d("3"), 18, Round::Exact), DecimalError);
  EXPECT_THROW((void)d("12.345").toUnits(2, Round::Exact), DecimalError);
  EXPECT_EQ(d("1").divided(d("4"), 2, Round::Exact).toString(), QStringLiteral("0.25"));
}

TEST(DecimalTest, SumsAThousandAmountsExactly) {
  // Starts as zero without fraction digits. Adding 0.01 raises the scale to 2, and the scale stays
  // there, so the sum reads 10.00 and not 10.
  Decimal satangs;
  for (int i = 0; i < 1000; ++i)
    satangs += d("0.01");
  EXPECT_EQ(satangs.toString(), QStringLiteral("10.00"));

  // (-1)^k * (k + 0.37) for k = 1..1000: the whole parts pair up to +1 each
  // and the fractions cancel, so the total is 500.00.
  Decimal total;
  for (int k = 1; k <= 1000; ++k) {
    // fromUnits takes a whole number of the smallest unit: k = 1 gives 137 units at scale 2, which
    // is 1.37.
    const Decimal amount = Decimal::fromUnits(k * 100 + 37, 2);
    total += (k % 2 == 0) ? amount : -amount;
  }
  EXPECT_EQ(total.toString(), QStringLiteral("500.00"));

  // Takes the same thousand amounts away again. Exact arithmetic must come back to zero with
  // nothing left over.
  for (int k = 1; k <= 1000; ++k) {
    const Decimal amount = Decimal::fromUnits(k * 100 + 37, 2);
    total -= (k % 2 == 0) ? amount : -amount;
  }
  EXPECT_TRUE(total.isZero());
}

TEST(DecimalTest, AddsAndMultipliesAtTheRightScale) {
  EXPECT_EQ((d("0.1") + d("0.2")).toString(), QStringLiteral("0.3"));
  // The operand with fewer fraction digits is brought to the larger scale first: 10 becomes 10.00,
  // so the result has two digits.
  EXPECT_EQ((d("10") - d("0.25")).toString(), QStringLiteral("9.75"));
  // The scales of the factors add up, 1 and 2 giving 3.
  EXPECT_EQ((d("1.5") * d("-2.25")).toString(), QStringLiteral("-3.375"));
  // Scale 20 by the rule, but the two trailing zeros can go.
  EXPECT_EQ((d("0.0000000010") * d("0.0000000010")).toString(),
            QStringLiteral("0.000000000000000001"));
  // The product is 1E-20. It needs twenty fraction digits and has no trailing zeros to drop, so it
  // throws instead of becoming zero.
  EXPECT_THROW((void)(d("0.0000000001") * d("0.0000000001")), DecimalError);
}

TEST(DecimalTest, ConvertsToAndFromUnits) {
  EXPECT_EQ(Decimal::fromUnits(1234, 2), d("12.34"));
  EXPECT_EQ(Decimal::fromUnits(-5, 2).toString(), QStringLiteral("-0.05"));
  // 12.345 is 1234.5 units of a hundredth. The half moves away from zero, to 1235 here and to
  // -1235 for the negative value.
  EXPECT_EQ(d("12.345").toUnits(2, Round::HalfAwayFromZero), 1235);
  EXPECT_EQ(d("-12.345").toUnits(2, Round::HalfAwayFromZero), -1235);
  EXPECT_EQ(d("9223372036854775807").toUnits(0, Round::Exact), std::numeric_limits<qint64>::max());
  // One more than the largest qint64. The Decimal itself holds it easily; only the conversion to
  // units must refuse.
  EXPECT_THROW((void)d("9223372036854775808").toUnits(0, Round::Exact), DecimalError);
  // The value is small enough as a whole number, but its 9223372036854775808 hundredths are one
  // too many for qint64. The range therefore has to be checked after scaling.
  EXPECT_THROW((void)d("92233720368547758.08").toUnits(2, Round::Exact), DecimalError);
  EXPECT_THROW((void)Decimal::fromUnits(1, Decimal::MaxScale + 1), DecimalError);
}

TEST(DecimalTest, ComparesByValueWhateverTheScale) {
  EXPECT_EQ(d("1.0"), d("1.00"));
  // Equal values must have equal hashes, or a QHash would miss a key stored with another scale.
  // The hash therefore cannot depend on trailing zeros.
  EXPECT_EQ(qHash(d("1.0")), qHash(d("1.000")));
  EXPECT_EQ(qHash(d("-0.00")), qHash(Decimal()));
  EXPECT_LT(d("-0.5"), d("0.25"));
  // Comparing the bare mantissas -101 and -1001 would give the opposite answer; both must count at
  // the same scale.
  EXPECT_LT(d("-1.01"), d("-1.001"));
  EXPECT_GT(d("2"), d("1.999999999999999999"));
  EXPECT_EQ(d("2.50") <=> d("2.5"), std::strong_ordering::equal);

  // Bringing these to one scale would overflow 128 bits.
  EXPECT_GT(d(kLargest), d("0.000000000000000001"));
  // For two negative numbers the larger size is the smaller value, so the comparison that avoids
  // the overflow has to turn its answer round.
  EXPECT_LT(-d(kLargest), d("-0.000000000000000001"));
  EXPECT_LT(d("0.000000000000000001"), d(kLargest));

  // Stored under 7.50 and found under 7.5, which needs equality and hash to agree.
  QHash<Decimal, int> byValue;
  byValue.insert(d("7.50"), 1);
  EXPECT_EQ(byValue.value(d("7.5")), 1);
}

TEST(DecimalTest, TravelsInAQVariant) {
  // The round trip must keep the exact value and its scale, with no detour through double.
  const QVariant variant = QVariant::fromValue(d("-1234.56"));
  ASSERT_TRUE(variant.canConvert<Decimal>());
  EXPECT_EQ(variant.value<Decimal>().toString(), QStringLiteral("-1234.56"));
}

TEST(DecimalTest, DividesExactlyAndRoundsOnce) {
  EXPECT_EQ(d("10").divided(d("3"), 2, Round::HalfAwayFromZero).toString(), QStringLiteral("3.33"));
  EXPECT_EQ(d("-20").divided(d("3"), 2, Round::HalfAwayFromZero).toString(), QStringLiteral("-6.67"));
  // The quotient is exactly -0.125. HalfEven keeps the even digit 2 and gives -0.12, where
  // HalfAwayFromZero would give -0.13.
  EXPECT_EQ(d("1").divided(d("-8"), 2, Round::HalfEven).toString(), QStringLiteral("-0.12"));
  EXPECT_EQ(d("0.5").divided(d("0.25"), 0, Round::Exact).toString(), QStringLiteral("2"));
  // 10^39 does not fit in 128 bits before dividing, the quotient does.
  EXPECT_EQ(d("1000000000000000000000").divided(d("30"), 18, Round::HalfAwayFromZero).toString(),
            QStringLiteral("33333333333333333333.333333333333333333"));
  // The quotient is an endless row of sixes, so the last of the 18 fraction digits is rounded up
  // to 7. The case with threes above shows the same size rounding down.
  EXPECT_EQ(d("2000000000000000000000").divided(d("30"), 18, Round::HalfAwayFromZero).toString(),
            QStringLiteral("66666666666666666666.666666666666666667"));
}

// One loan calculation: the principal as text, the number of days, the yearly rate in percent, and
// the interest expected at two fraction digits.
struct InterestCase {
  const char* name;
  const char* principal;
  int days;
  const char* ratePercent;
  Round mode;
  const char* expected;
};

class DecimalInterestTest : public testing::TestWithParam<InterestCase> {};

TEST_P(DecimalInterestTest, ComputesPrincipalTimesDaysTimesRateOver36500RoundedOnce) {
  const InterestCase& c = GetParam();
  // The divisor 36500 is 365 days times 100 for the percent. With 100000.00 for 31 days at 7.00
  // the product is 21,700,000, and divided by 36500 it is 594.5205..., rounded to 594.52.
  // Multiplying everything before the single division leaves one rounding; rounding a daily
  // interest first would multiply its error by the days.
  const Decimal interest =
      Decimal::mulDiv(d(c.principal), Decimal(c.days), d(c.ratePercent), Decimal(36500), 2, c.mode);
  EXPECT_EQ(interest.toString(), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Loans, DecimalInterestTest,
    testing::Values(
        // 594.520547...
        InterestCase{"OneMonthAtSevenPercent", "100000.00", 31, "7.00", Round::HalfAwayFromZero, "594.52"},
        InterestCase{"AFullYearIsTheRate", "100000.00", 365, "7.00", Round::HalfAwayFromZero, "7000.00"},
        // 73,036.50 * 5% / 365 is exactly 10.005.
        InterestCase{"HalfSatangGoesUp", "73036.50", 1, "5.00", Round::HalfAwayFromZero, "10.01"},
        InterestCase{"NegativeHalfSatangGoesDown", "-73036.50", 1, "5.00", Round::HalfAwayFromZero, "-10.01"},
        InterestCase{"HalfSatangToEven", "73036.50", 1, "5.00", Round::HalfEven, "10.00"},
        // 10.0049315...: rounding to three digits first would give 10.01.
        InterestCase{"JustBelowHalfIsNotRoundedTwice", "73036.00", 1, "5.00", Round::HalfAwayFromZero, "10.00"},
        InterestCase{"NoDaysNoInterest", "50000.00", 0, "7.00", Round::HalfAwayFromZero, "0.00"}),
    [](const testing::TestParamInfo<InterestCase>& info) { return std::string(info.param.name); });

TEST(DecimalTest, MulDivRoundsTinyResultsByTheMode) {
  // 8e-54: far below the result scale, so only the mode decides.
  const Decimal tiny = d("0.000000000000000002");
  // Half away from zero looks at the distance to the nearest step, and this value is far below
  // half of 1E-18, so it becomes zero.
  EXPECT_TRUE(Decimal::mulDiv(tiny, tiny, tiny, d("1"), 18, Round::HalfAwayFromZero).isZero());
  // Ceiling must go up to the next step for any remainder above zero, however small. The division
  // therefore has to notice a remainder that is far too small to show in the digits.
  EXPECT_EQ(Decimal::mulDiv(tiny, tiny, tiny, d("1"), 18, Round::Ceiling).toString(),
            QStringLiteral("0.000000000000000001"));
  // Negating one factor makes the product negative, and Floor then goes down to the first step
  // below zero.
  EXPECT_EQ(Decimal::mulDiv(tiny, tiny, -tiny, d("1"), 18, Round::Floor).toString(),
            QStringLiteral("-0.000000000000000001"));
}

struct ParseCase {
  const char* name;
  const char* text;
  const char* expected; // nullptr: refused
};

class DecimalParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParseTest, ReadsTheTextExactlyOrRefusesIt) {
  const ParseCase& c = GetParam();
  const QString text = QString::fromUtf8(c.text);
  const std::optional<Decimal> value = Decimal::parse(text);
  if (c.expected == nullptr) {
    // The message reads the value only when the check fails, which is when there is a value to
    // read.
    EXPECT_FALSE(value.has_value()) << value->toString().toStdString();
    // fromString reads the same texts as parse but reports a refused one by throwing, so both ways
    // in are checked with each case.
    EXPECT_THROW((void)Decimal::fromString(text), DecimalError);
  } else {
    // Must stop the test here, because the next line reads the value.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->toString(), QString::fromLatin1(c.expected));
  }
  // The Latin-1 reader of files and databases reads every such text alike.
  if (text.toLatin1() == QByteArray(c.text)) {
    // Reached only when the bytes survive the conversion to Latin-1 unchanged. Thai digits do not,
    // so that case is checked through QString alone.
    const std::optional<Decimal> latin1 = Decimal::parseLatin1(QByteArray(c.text));
    // Both readers must agree on refusing as well as on accepting, so this comes before any
    // comparison of the values.
    ASSERT_EQ(latin1.has_value(), value.has_value());
    if (latin1) {
      EXPECT_EQ(latin1->toString(), value->toString());
    }
  }
}

// An exponent moves the point and sets the scale: 1.0E-2 keeps both of its digits and reads 0.010,
// while 1.5e+3 has no fraction left and reads 1500. 1.000E-18 would need 21 fraction digits, but
// its three zeros can go, which leaves the permitted 18. With separators the first group has one
// to three digits, every later group exactly three, and the fraction none. The negative range
// reaches one further than the positive one, so the same digits are read with a minus and refused
// without.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalParseTest,
    testing::Values(
        ParseCase{"ThousandsSeparators", "1,234,567.89", "1234567.89"},
        ParseCase{"SignAndBlanks", "  -12.30\t", "-12.30"},
        ParseCase{"PlusSign", "+7", "7"},
        ParseCase{"LeadingPoint", ".05", "0.05"},
        ParseCase{"NegativeZero", "-0.00", "0.00"},
        ParseCase{"PositiveExponent", "1.5e+3", "1500"},
        ParseCase{"NegativeExponent", "1.0E-2", "0.010"},
        ParseCase{"ExponentWithoutSign", "25E2", "2500"},
        ParseCase{"EighteenFractionDigits", "0.000000000000000001", "0.000000000000000001"},
        ParseCase{"TrailingPoint", "12.", "12"},
        ParseCase{"EighteenDigits", "-1234567890123456.78", "-1234567890123456.78"},
        ParseCase{"NineteenDigits", "12345678901234567.89", "12345678901234567.89"},
        ParseCase{"ExponentTrailingZerosDropped", "1.000E-18", "0.000000000000000001"},
        ParseCase{"MostNegativeValue", "-170141183460469231731687303715884105728",
                  "-170141183460469231731687303715884105728"},
        ParseCase{"Empty", "", nullptr},
        ParseCase{"OnlyBlanks", "   ", nullptr},
        ParseCase{"Letters", "12a", nullptr},
        ParseCase{"OnlySign", "-", nullptr},
        ParseCase{"OnlyPoint", ".", nullptr},
        ParseCase{"DoubleSign", "--1", nullptr},
        ParseCase{"TwoPoints", "1.2.3", nullptr},
        ParseCase{"InnerBlank", "1 000", nullptr},
        ParseCase{"ShortGroup", "1,23", nullptr},
        ParseCase{"EmptyGroup", "12,,345", nullptr},
        ParseCase{"LeadingSeparator", ",123", nullptr},
        ParseCase{"LongFirstGroup", "1234,567", nullptr},
        ParseCase{"SeparatorInFraction", "1.234,5", nullptr},
        ParseCase{"ExponentWithoutDigits", "1e", nullptr},
        ParseCase{"NineteenFractionDigits", "0.1234567890123456789", nullptr},
        ParseCase{"ExponentTooSmall", "1E-19", nullptr},
        ParseCase{"BeyondTheLargestMantissa", "170141183460469231731687303715884105728", nullptr},
        ParseCase{"ExponentTooLarge", "1e39", nullptr},
        ParseCase{"ThaiDigits", "\xE0\xB9\x91\xE0\xB9\x92", nullptr}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct FormatCase {
  const char* name;
  const char* value;
  int scale;
  const char* expected;
};

class DecimalFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(DecimalFormatTest, GroupsThousandsAfterRounding) {
  const FormatCase& c = GetParam();
  // Rounding has to come before grouping because it can add a digit: 999999.995 becomes 1000000.00
  // and then needs two separators, not one.
  EXPECT_EQ(d(c.value).formatted(c.scale, Round::HalfAwayFromZero), QString::fromLatin1(c.expected));
}

// The minus sign does not count as a digit, so -123 gets no separator. A value that rounds to zero
// loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Amounts, DecimalFormatTest,
    testing::Values(FormatCase{"Millions", "1234567.891", 2, "1,234,567.89"},
                    FormatCase{"Negative", "-1234.5", 2, "-1,234.50"},
                    FormatCase{"RoundingOpensAGroup", "999999.995", 2, "1,000,000.00"},
                    FormatCase{"NoSeparatorBelowAThousand", "999.99", 2, "999.99"},
                    FormatCase{"NegativeBelowAThousand", "-123", 2, "-123.00"},
                    FormatCase{"WholeNumbers", "1000000", 0, "1,000,000"},
                    FormatCase{"RoundsToZeroWithoutSign", "-0.004", 2, "0.00"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct ThrowCase {
  const char* name;
  // Holds the calculation as a function, so that it runs inside the test. Written as a plain value
  // it would throw while the cases are being built, outside the check.
  std::function<void()> action;
};

class DecimalErrorTest : public testing::TestWithParam<ThrowCase> {};

TEST_P(DecimalErrorTest, ThrowsInsteadOfGivingAWrongValue) {
  // Another exception type fails the test as well; callers can rely on DecimalError for overflow,
  // a zero divisor and a scale out of range.
  EXPECT_THROW(GetParam().action(), DecimalError);
}

// Several cases sit right at a limit. The smallest value is one further from zero than the
// largest, so subtracting 1 from the negated largest would still fit but subtracting 2 does not,
// and the smallest can be neither negated nor made absolute. Adding 0.1 to the largest fails
// because aligning the scales multiplies it by ten. The mulDiv overflow case has a quotient of
// 10^21 that would fit, but its product of 10^39 does not, and the call throws.
INSTANTIATE_TEST_SUITE_P(
    OverflowAndDivisionByZero, DecimalErrorTest,
    testing::Values(
        ThrowCase{"SumBeyondTheLargest", [] { (void)(d(kLargest) + d("1")); }},
        ThrowCase{"AligningScalesOverflows", [] { (void)(d(kLargest) + d("0.1")); }},
        ThrowCase{"DifferenceBelowTheSmallest", [] { (void)(-d(kLargest) - d("2")); }},
        ThrowCase{"ProductOverflows", [] { (void)(d("10000000000000000000") * d("100000000000000000000")); }},
        ThrowCase{"NegatingTheSmallest", [] { (void)-d("-170141183460469231731687303715884105728"); }},
        ThrowCase{"AbsOfTheSmallest", [] { (void)d("-170141183460469231731687303715884105728").abs(); }},
        ThrowCase{"DividingByZero", [] { (void)d("1").divided(d("0.00"), 2, Round::HalfAwayFromZero); }},
        ThrowCase{"QuotientOverflows", [] { (void)d(kLargest).divided(d("0.5"), 0, Round::HalfAwayFromZero); }},
        ThrowCase{"MulDivByZero",
                  [] { (void)Decimal::mulDiv(d("1"), d("1"), d("1"), Decimal(), 2, Round::HalfAwayFromZero); }},
        ThrowCase{"MulDivProductOverflows",
                  [] {
                    (void)Decimal::mulDiv(d("10000000000000"), d("10000000000000"), d("10000000000000"),
                                          d("1000000000000000000"), 2, Round::HalfAwayFromZero);
                  }},
        ThrowCase{"GrowingTheScaleOverflows", [] { (void)d(kLargest).rounded(1, Round::Exact); }},
        ThrowCase{"RoundingToAScaleAboveTheMaximum", [] { (void)d("1").rounded(19, Round::Exact); }},
        ThrowCase{"RoundingToANegativeScale", [] { (void)d("1").toString(-1, Round::TowardZero); }}),
    [](const testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });
