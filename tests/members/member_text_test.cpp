/*
 * Exercises the text and area rules of a member: how names and addresses are put together, how
 * lender names are joined and cut, and how plots add up. These tests call the functions directly
 * with literal values. The last test stores a record and reads it back, because exact totals must
 * also survive the database. Blanks and markers left by empty parts belong to the expected results
 * and must not be tidied away.
 */
#include "members/member_text.h"
#include "member_fixture.h"

using common::Decimal;
using members::PlotSize;

namespace {

// Builds exact decimals from text, so no binary rounding of a floating-point literal gets into the
// expected areas.
Decimal d(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }
PlotSize plot(const char* rai, const char* ngan, const char* wa) { return {d(rai), d(ngan), d(wa)}; }

} // namespace

// Each part is trimmed before joining, but the two separating blanks remain even when the title or
// the first name is empty.
TEST(MemberTextTest, FullNameRunsTitleAndFirstNameTogetherAndKeepsTwoBlanksBeforeTheLastName) {
  struct Case {
    const char* sex;
    const char* first;
    const char* last;
    const char* expected;
  } const cases[] = {
      {"นาย", "สมชาย", "ใจดี", "นายสมชาย  ใจดี"},
      {"", "สมชาย", "ใจดี", "สมชาย  ใจดี"},
      {"นาย", "", "ใจดี", "นาย  ใจดี"},
      {" นาง ", " สมศรี", "มีสุข  ", "นางสมศรี  มีสุข"},
  };
  // The case texts are UTF-8 bytes holding Thai, so they need fromUtf8; fromLatin1 would turn each
  // byte into a character.
  for (const Case& c : cases)
    EXPECT_EQ(members::fullName(QString::fromUtf8(c.sex), QString::fromUtf8(c.first), QString::fromUtf8(c.last)),
              QString::fromUtf8(c.expected));
  // This variant puts one blank before the last name where fullName puts two.
  EXPECT_EQ(members::rebuiltName(QStringLiteral("นาย"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี")),
            QStringLiteral("นายสมชาย ใจดี"));
}

// The village, sub-district, district and province markers are written whether or not a value
// follows, as in "12 ม. ต.บ้านเสด็จ".
TEST(MemberTextTest, AddressesKeepTheMarkersOfEmptyParts) {
  EXPECT_EQ(members::idCardAddress(QStringLiteral("12"), QString(), QStringLiteral("บ้านเสด็จ"), QStringLiteral("เมือง"),
                                   QStringLiteral("ลำปาง"), QStringLiteral("52000")),
            QStringLiteral("12 ม. ต.บ้านเสด็จ อ.เมือง จ.ลำปาง 52000"));
  EXPECT_EQ(members::idCardAddress(QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("บ้านเสด็จ"),
                                   QStringLiteral("เมือง"), QStringLiteral("ลำปาง"), QString()),
            QStringLiteral("12 ม.3 ต.บ้านเสด็จ อ.เมือง จ.ลำปาง "))
      << "an empty postal code leaves the blank at the end";
  // Outer blanks of a part are trimmed, and without a postal code there is no blank at the end.
  EXPECT_EQ(members::addressWithoutPostal(QStringLiteral(" 12 "), QStringLiteral("3"), QStringLiteral("บ้านเสด็จ"),
                                          QStringLiteral("เมือง"), QStringLiteral("ลำปาง")),
            QStringLiteral("12 ม.3 ต.บ้านเสด็จ อ.เมือง จ.ลำปาง"));
  EXPECT_EQ(members::contactLine1(QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("บ้านเสด็จ")),
            QStringLiteral("12 ม.3 ต.บ้านเสด็จ"));
  // The second contact line begins with a blank, which is part of the expected text.
  EXPECT_EQ(members::contactLine2(QStringLiteral("เมือง"), QStringLiteral("ลำปาง"), QStringLiteral("52000")),
            QStringLiteral(" อ.เมือง จ.ลำปาง 52000"));
}

TEST(MemberTextTest, JoinedLendersKeepEmptyRowsAndAreCutToTheFieldWidth) {
  // Six entries are joined by five blanks: the empty second entry leaves two blanks between the
  // names, and the three empty ones at the end leave three.
  EXPECT_EQ(members::joinedParts({QStringLiteral(" ธกส "), {}, QStringLiteral("ออมสิน"), {}, {}, {}}, 30),
            QStringLiteral("ธกส  ออมสิน   "));
  // Thai vowels and tone marks count as characters of their own.
  EXPECT_EQ(members::joinedParts({QStringLiteral("สหกรณ์การเกษตรเมืองลำปางจำกัด"), QStringLiteral("ธนาคารออมสิน")}, 30)
                .toUcs4()
                .size(),
            30);
}

// The first case gives 2 + 1/4 + 50/400 = 2.375, plus 1 for the second plot, 3.375. Half a square
// wa gives 0.5/400 = 0.00125, which rounding to two places would lose.
TEST(MemberTextTest, AreaIsRaiPlusNganOverFourPlusSquareWaOverFourHundredWithoutRounding) {
  struct Case {
    const char* name;
    QList<PlotSize> plots;
    const char* area;
    // Counts the plots whose size is above zero, so -1 rai beside 1 rai 2 ngan gives an area of
    // 0.5 but a count of 1.
    int count;
  } const cases[] = {
      {"2 rai 1 ngan 50 wa and 1 rai", {plot("2", "1", "50.00"), plot("1", "0", "0"), plot("0", "0", "0")}, "3.375", 2},
      {"an empty plot between two", {plot("2", "1", "50.00"), plot("0", "0", "0"), plot("0", "0", "20.00")}, "2.425", 2},
      {"three ngan alone", {plot("0", "3", "0")}, "0.75", 1},
      {"half a square wa is still a plot", {plot("0", "0", "0.50")}, "0.00125", 1},
      {"a plot below zero enters the total but is not counted", {plot("-1", "0", "0"), plot("1", "2", "0")}, "0.5", 1},
      {"no plot at all", {plot("0", "0", "0"), plot("0", "0", "0"), plot("0", "0", "0")}, "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(members::totalArea(c.plots), d(c.area));
    EXPECT_EQ(members::plotCount(c.plots), c.count);
  }
}

class StoredTotalsTest : public MemberFixture {};

TEST_F(StoredTotalsTest, StoredTotalsAlwaysEqualTheirParts) {
  // The stored totals start out wrong, so the test passes only if they are replaced and not added
  // to. Debt becomes 1000000.50 + 0.25 and income 9999999.99 + 0.01, which carries into an eighth
  // digit.
  data::Record m = row("loan_cus", {{"rid", QStringLiteral("123468/00001")},
                                    {"debt1", amount("1000000.50")}, {"debt6", amount("0.25")},
                                    {"unpaid2", amount("300.10")}, {"unpaid5", amount("0.90")},
                                    {"income1", amount("9999999.99")}, {"income4", amount("0.01")},
                                    {"rai1", amount("2")}, {"ngan1", amount("1")}, {"wa1", amount("50.00")},
                                    {"wa3", amount("0.01")},
                                    // totals that no longer agree with their parts
                                    {"debt", amount("5")}, {"income", amount("7")}, {"area", amount("9")}});
  // Has to come before the insert, as it changes the record in memory.
  members::recomputeTotals(m);
  data::Table(*db, QStringLiteral("loan_cus")).insert(m);
  const data::Record stored = *memberNumbered(QStringLiteral("123468/00001"));
  EXPECT_EQ(stored.decimal(QStringLiteral("debt")), baht("1000000.75"));
  EXPECT_EQ(stored.decimal(QStringLiteral("unpaid")), baht("301.00"));
  EXPECT_EQ(stored.decimal(QStringLiteral("income")), baht("10000000.00"));
  // The third plot adds 0.01/400 = 0.000025 to the 2.375 of the first, so the column must keep six
  // decimal places.
  EXPECT_EQ(stored.decimal(QStringLiteral("area")), baht("2.375025")) << "one hundredth of a square wa kept exactly";
  // Plots 1 and 3 have a size; the untouched plot 2 is not counted.
  EXPECT_EQ(stored.decimal(QStringLiteral("num")), Decimal(2));
}
