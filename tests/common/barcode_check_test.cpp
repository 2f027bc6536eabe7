#include "common/barcode_check.h"

#include <gtest/gtest.h>

#include <initializer_list>

// Readable barcode texts in failure messages: the character codes.
void PrintTo(const QString& text, std::ostream* out) {
  for (QChar c : text)
    *out << int(c.unicode()) << ' ';
}

namespace {

QString codes(std::initializer_list<char16_t> characterCodes) {
  QString text;
  for (char16_t code : characterCodes)
    text += QChar(code);
  return text;
}

} // namespace

struct BarcodeCase {
  const char* name;
  QString input;
  QString expected;
};

class CbarTest : public testing::TestWithParam<BarcodeCase> {};

TEST_P(CbarTest, FramesTheDataAroundTheCheckCharacter) {
  const BarcodeCase& c = GetParam();
  EXPECT_EQ(common::cbar(c.input), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CbarTest,
    testing::Values(
        // (105 + 12 + 2 * 34) mod 103 = 82, written as 114.
        BarcodeCase{"DigitPairs", QStringLiteral("1234"), codes({205, 44, 66, 114, 206, ' '})},
        BarcodeCase{"BlanksAroundAreDropped", QStringLiteral("  1234 "), codes({205, 44, 66, 114, 206, ' '})},
        // Value 0 and values from 95 have characters of their own: 105 + 0 + 2 * 95 = 295, mod 103 = 89.
        BarcodeCase{"PairZeroAndHighValues", QStringLiteral("0095"), codes({205, 194, 195, 121, 206, ' '})},
        // 105 + 1 + 2 * 50 = 206, a check value of 0.
        BarcodeCase{"CheckValueZero", QStringLiteral("0150"), codes({205, 33, 82, 194, 206, ' '})},
        // FNC1 (value 102) counts as the first data character: 105 + 102 + 2 * 12 = 231, mod 103 = 25.
        BarcodeCase{"FunctionCharacterIsCopied", codes({202, '1', '2'}), codes({205, 202, 44, 57, 206, ' '})},
        // The fifth digit goes to code set B (switch 100, then '5' as 21):
        // 105 + 12 + 2 * 34 + 3 * 100 + 4 * 21 = 569, mod 103 = 54.
        BarcodeCase{"OddDigitInCodeSetB", QStringLiteral("12345"), codes({205, 44, 66, 200, '5', 86, 206, ' '})},
        // 'A' in set B, back to set C (99) for the pair: 105 + 100 + 2 * 33 + 3 * 99 + 4 * 12 = 616, mod 103 = 101.
        BarcodeCase{"LetterThenDigitsSwitchesBack", QStringLiteral("A12"), codes({205, 200, 'A', 199, 44, 201, 206, ' '})},
        BarcodeCase{"EmptyText", QString(), codes({205, 34, 206, ' '})},
        BarcodeCase{"ThaiTextCannotBeEncoded", QStringLiteral(u"12ก"), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

class BarTest : public testing::TestWithParam<BarcodeCase> {};

TEST_P(BarTest, FramesTheTextAroundTheCheckCharacter) {
  const BarcodeCase& c = GetParam();
  EXPECT_EQ(common::bar(c.input), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BarTest,
    testing::Values(
        // 104 + 33 = 137: check value 34, written as 66.
        BarcodeCase{"OneLetter", QStringLiteral("A"), codes({162, 'A', 'B', 164})},
        // 104 + 0 + 2 * 51 = 206: check value 0, written as 174.
        BarcodeCase{"CheckValueZero", QStringLiteral(" S"), codes({162, ' ', 'S', 174, 164})},
        // 104 + 93 = 197: check value 94, the first written as c + 71.
        BarcodeCase{"CheckValueFromNinetyFour", QStringLiteral("}"), codes({162, '}', 165, 164})},
        // 104 + 17 + 2 * 18 + 3 * 19 = 214: check value 8, written as 40.
        BarcodeCase{"TextIsKeptUnchanged", QStringLiteral("123"), codes({162, '1', '2', '3', 40, 164})},
        BarcodeCase{"EmptyText", QString(), codes({162, 33, 164})},
        BarcodeCase{"ThaiTextCannotBeEncoded", QStringLiteral(u"ก"), QString()}),
    [](const auto& info) { return std::string(info.param.name); });
