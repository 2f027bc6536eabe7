/*
 * Checks the conversion of amounts into Thai words and of numbers and texts into Thai digits.
 * Amounts enter as decimal text and become Decimal values, and the results are compared with UTF-8
 * literals. tbath and thTextAmount run through the same table, and a generated sweep then compares
 * them with each other over a wide mix of digits. tnumber and tchar are checked by a table each.
 */
#include "common/thai_text.h"

#include <gtest/gtest.h>

using common::Decimal;

// Readable QString values in failure messages.
void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

QString u8(const char* text) {
  return QString::fromUtf8(text);
}

Decimal baht(const char* text) {
  return Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

// Each row keeps two expected texts, since tbath gives nothing when the rounded amount is below
// one baht, where thTextAmount still writes the satang.
struct WordsCase {
  const char* name;
  const char* amount;
  const char* tbath;
  const char* thTextAmount;
};

class AmountInWordsTest : public testing::TestWithParam<WordsCase> {};

TEST_P(AmountInWordsTest, WritesTheAmountInThaiWords) {
  const WordsCase& c = GetParam();
  EXPECT_EQ(common::tbath(baht(c.amount)), u8(c.tbath));
  EXPECT_EQ(common::thTextAmount(baht(c.amount)), u8(c.thTextAmount));
}

// Amounts are rounded to two decimals first, halves away from zero, so 0.995 becomes one whole
// baht. A final 1 is เอ็ด after a non-zero ten, as in 21, and หนึ่ง after an empty one, as in 101;
// ถ้วน closes an amount without satang. Digits are read in groups of six with ล้าน after each
// group but the last: 11000021000000 splits into 11, 000021 and 000000, giving 11 ล้าน 21 ล้าน,
// while the empty middle group of 1000000000000 leaves two ล้าน in a row. Negative amounts give
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Amounts, AmountInWordsTest,
    testing::Values(
        WordsCase{"Zero", "0", "", ""},
        WordsCase{"OnlySatangIsEmptyForTbath", "0.50", "", "ห้าสิบสตางค์"},
        WordsCase{"OneSatangAfterNoTens", "0.01", "", "หนึ่งสตางค์"},
        WordsCase{"TwentyOneSatang", "0.21", "", "ยี่สิบเอ็ดสตางค์"},
        WordsCase{"HalfSatangRoundsAwayToOneBaht", "0.995", "หนึ่งบาทถ้วน", "หนึ่งบาทถ้วน"},
        WordsCase{"BelowHalfSatangRoundsToNothing", "0.004", "", ""},
        WordsCase{"OneBaht", "1", "หนึ่งบาทถ้วน", "หนึ่งบาทถ้วน"},
        WordsCase{"OneBahtOneSatang", "1.01", "หนึ่งบาทหนึ่งสตางค์", "หนึ่งบาทหนึ่งสตางค์"},
        WordsCase{"HalfSatangRoundsAway", "1.005", "หนึ่งบาทหนึ่งสตางค์", "หนึ่งบาทหนึ่งสตางค์"},
        WordsCase{"Eleven", "11", "สิบเอ็ดบาทถ้วน", "สิบเอ็ดบาทถ้วน"},
        WordsCase{"TwentyOne", "21", "ยี่สิบเอ็ดบาทถ้วน", "ยี่สิบเอ็ดบาทถ้วน"},
        WordsCase{"UnitsOneAfterTensZero", "101", "หนึ่งร้อยหนึ่งบาทถ้วน", "หนึ่งร้อยหนึ่งบาทถ้วน"},
        WordsCase{"ExampleOfTheDocuments", "1234.50", "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์",
                  "หนึ่งพันสองร้อยสามสิบสี่บาทห้าสิบสตางค์"},
        WordsCase{"EveryPlaceBelowAMillion", "222222", "สองแสนสองหมื่นสองพันสองร้อยยี่สิบสองบาทถ้วน",
                  "สองแสนสองหมื่นสองพันสองร้อยยี่สิบสองบาทถ้วน"},
        WordsCase{"OneMillionAndOne", "1000001", "หนึ่งล้านหนึ่งบาทถ้วน", "หนึ่งล้านหนึ่งบาทถ้วน"},
        WordsCase{"ElevenMillion", "11000000", "สิบเอ็ดล้านบาทถ้วน", "สิบเอ็ดล้านบาทถ้วน"},
        WordsCase{"TenMillionWithNoMillionsDigit", "10500000", "สิบล้านห้าแสนบาทถ้วน", "สิบล้านห้าแสนบาทถ้วน"},
        WordsCase{"TwentyMillion", "20000000", "ยี่สิบล้านบาทถ้วน", "ยี่สิบล้านบาทถ้วน"},
        WordsCase{"Largest", "99999999.99",
                  "เก้าสิบเก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทเก้าสิบเก้าสตางค์",
                  "เก้าสิบเก้าล้านเก้าแสนเก้าหมื่นเก้าพันเก้าร้อยเก้าสิบเก้าบาทเก้าสิบเก้าสตางค์"},
        WordsCase{"LargestRoundsUpToAHundredMillion", "99999999.995", "หนึ่งร้อยล้านบาทถ้วน",
                  "หนึ่งร้อยล้านบาทถ้วน"},
        WordsCase{"HundredMillion", "100000000", "หนึ่งร้อยล้านบาทถ้วน", "หนึ่งร้อยล้านบาทถ้วน"},
        WordsCase{"MillionMillion", "1000000000000", "หนึ่งล้านล้านบาทถ้วน", "หนึ่งล้านล้านบาทถ้วน"},
        WordsCase{"MillionMillionAndOne", "1000000000001.10", "หนึ่งล้านล้านหนึ่งบาทสิบสตางค์",
                  "หนึ่งล้านล้านหนึ่งบาทสิบสตางค์"},
        WordsCase{"ElevenMillionMillionAndTwentyOneMillion", "11000021000000",
                  "สิบเอ็ดล้านยี่สิบเอ็ดล้านบาทถ้วน", "สิบเอ็ดล้านยี่สิบเอ็ดล้านบาทถ้วน"},
        WordsCase{"MillionMillionMillion", "1000000000000000000", "หนึ่งล้านล้านล้านบาทถ้วน",
                  "หนึ่งล้านล้านล้านบาทถ้วน"},
        WordsCase{"Negative", "-5.50", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The two helpers build their words by different rules that agree from one
// baht up to the largest amount that tbath takes. Every mix of the digits 0,
// 1, 2 and 7 in the eight integer places reaches each of those rules.
TEST(AmountInWords, BothHelpersAgreeBelowAHundredMillion) {
  const char digits[] = {'0', '1', '2', '7'};
  // A pattern holds eight two-bit digit choices, the lowest bits picking the leading digit: 6
  // picks 2 and then 1, which gives 21000000. Pattern 0 is left out because it means 0 baht, for
  // which tbath is empty and the first check below would fail.
  for (int pattern = 1; pattern < 1 << 16; ++pattern) {
    QString integer;
    for (int place = 0; place < 8; ++place)
      integer += QLatin1Char(digits[(pattern >> (2 * place)) & 3]);
    // Each integer part is tried without satang and with one, which covers both endings of the
    // words.
    for (const char* fraction : {".00", ".01"}) {
      const Decimal amount = Decimal::fromString(integer + QLatin1String(fraction));
      const QString words = common::tbath(amount);
      // Emptiness is checked first, since two empty texts would otherwise count as agreement.
      ASSERT_FALSE(words.isEmpty()) << amount;
      ASSERT_EQ(words, common::thTextAmount(amount)) << amount;
    }
  }
}

// input is read as a decimal number by TnumberTest and as plain UTF-8 text by TcharTest.
struct ThaiDigitsCase {
  const char* name;
  const char* input;
  const char* expected;
};

class TnumberTest : public testing::TestWithParam<ThaiDigitsCase> {};

TEST_P(TnumberTest, WritesTheNumberInThaiDigits) {
  const ThaiDigitsCase& c = GetParam();
  EXPECT_EQ(common::tnumber(baht(c.input)), u8(c.expected));
}

// 0.125 tells rounding away from zero from rounding to even, which would give 0.12. The minus
// sign, commas and point remain ASCII; only the digits change.
INSTANTIATE_TEST_SUITE_P(
    Numbers, TnumberTest,
    testing::Values(
        ThaiDigitsCase{"GroupsAndRoundsToTwoDecimals", "1234567.891", "๑,๒๓๔,๕๖๗.๘๙"},
        ThaiDigitsCase{"HalfRoundsAwayFromZero", "0.125", "๐.๑๓"},
        ThaiDigitsCase{"WholeNumberGetsTwoDecimals", "7", "๗.๐๐"},
        ThaiDigitsCase{"MinusSignStays", "-1234.5", "-๑,๒๓๔.๕๐"},
        ThaiDigitsCase{"NineIntegerDigits", "999999999.99", "๙๙๙,๙๙๙,๙๙๙.๙๙"},
        ThaiDigitsCase{"MoreThanNineIntegerDigitsStayWhole", "12345678901", "๑๒,๓๔๕,๖๗๘,๙๐๑.๐๐"}),
    [](const auto& info) { return std::string(info.param.name); });

class TcharTest : public testing::TestWithParam<ThaiDigitsCase> {};

TEST_P(TcharTest, ReplacesDigitsInTheFirstTwentyCharacters) {
  const ThaiDigitsCase& c = GetParam();
  EXPECT_EQ(common::tchar(u8(c.input)), u8(c.expected));
}

// The cut to twenty characters comes before the trimming. Five blanks and nineteen digits
// therefore keep only fifteen digits, since the blanks use up a quarter of the limit. สัญญาที่
// counts as eight characters with its vowel and tone marks, so the twentieth character is the
// blank after 2548, which is then trimmed.
INSTANTIATE_TEST_SUITE_P(
    Texts, TcharTest,
    testing::Values(
        ThaiDigitsCase{"KeepsOtherCharacters", "เลขที่ 12/2548", "เลขที่ ๑๒/๒๕๔๘"},
        ThaiDigitsCase{"DropsCharactersAfterTheTwentieth", "1234567890abcdefghij12345", "๑๒๓๔๕๖๗๘๙๐abcdefghij"},
        ThaiDigitsCase{"CountsThaiMarksAsCharacters", "สัญญาที่ 00001/2548 ลงวันที่ 1", "สัญญาที่ ๐๐๐๐๑/๒๕๔๘"},
        ThaiDigitsCase{"LeadingBlanksCountBeforeTrimming", "     0123456789012345678", "๐๑๒๓๔๕๖๗๘๙๐๑๒๓๔"},
        ThaiDigitsCase{"TrailingBlanksInsideTheTwentyAreDropped", "12   ", "๑๒"},
        ThaiDigitsCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });
