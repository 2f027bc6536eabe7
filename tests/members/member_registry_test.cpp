/*
 * Covers the register rules that the member screens rely on: finding a member by national ID,
 * telling whether an ID is already taken, refusing a deletion and copying borrower details into a
 * contract. The look-up and deletion tests store rows and ask the database; the copy test works on
 * two records in memory and stores neither.
 */
#include "members/member_registry.h"
#include "member_fixture.h"

class MemberRegistryTest : public MemberFixture {};

// Two members share one ID and another has none, so the look-up has both a duplicate to choose
// from and a blank that it must not match.
TEST_F(MemberRegistryTest, LookUpByIdTakesTheFirstInIdOrderAndNeverMatchesABlankId) {
  member(QStringLiteral("123468/00002"), QStringLiteral("3100100000002"), QStringLiteral("สมหญิง"), QStringLiteral("ใจดี"));
  const qint64 first =
      member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  // A duplicate of the ID above; the look-up has to return the row remembered in first, not this
  // one.
  member(QStringLiteral("123468/00003"), QStringLiteral("3100100000001"), QStringLiteral("ซ้ำ"), QStringLiteral("ใจดี"));
  member(QStringLiteral("123468/00004"), QString(), QStringLiteral("ไม่มีบัตร"), QStringLiteral("ใจดี"));

  const auto found = members::memberByFarmer(*db, QStringLiteral("3100100000001"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->rowno(), first);
  // A member with an empty ID is stored, so a look-up that treated blanks as a value could find
  // one.
  EXPECT_FALSE(members::memberByFarmer(*db, QStringLiteral("   ")));
  EXPECT_FALSE(members::memberByFarmer(*db, QStringLiteral("310010000000"))) << "no match on the first digits alone";
  EXPECT_FALSE(members::farmerRegistered(*db, QString()));
  EXPECT_TRUE(members::farmerRegistered(*db, QStringLiteral("3100100000002")));
  // Passing a row number leaves that row out of the search, so a member being corrected does not
  // clash with its own ID.
  EXPECT_FALSE(members::farmerRegistered(*db, QStringLiteral("3100100000002"),
                                         members::memberByFarmer(*db, QStringLiteral("3100100000002"))->rowno()))
      << "the member's own row does not count";
}

// Either sign of a contract is enough to refuse: a number in the member's rentno, or an unmarked
// loan_rec row with the same ID.
TEST_F(MemberRegistryTest, AMemberWithAContractMayNotBeDeleted) {
  struct Case {
    const char* name;
    const char* rentno;
    bool contractRow;
    bool contractMarked;
    bool refused;
  } const cases[] = {
      {"a contract number stamped into the member", "00001/2568", false, false, true},
      {"a contract row carrying the ID", "", true, false, true},
      {"a deleted contract does not count", "", true, true, false},
      {"neither", "", false, false, false},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows stay in the tables between cases, so each case gets its own ID. For i = 1 it is
    // 3100100000101; a shared one would let the contract of the second case refuse the later ones.
    const QString id = QStringLiteral("31001000001%1").arg(++i, 2, 10, QLatin1Char('0'));
    const qint64 rowno = member(QStringLiteral("123468/%1").arg(i, 5, 10, QLatin1Char('0')), id, QStringLiteral("ก"),
                                QStringLiteral("ข"), {{"rentno", QString::fromLatin1(c.rentno)}});
    if (c.contractRow) {
      const qint64 k = contract(QStringLiteral("1234A0001%1/2568").arg(i), id, QStringLiteral("%1/2568").arg(i));
      if (c.contractMarked)
        data::Table(*db, QStringLiteral("loan_rec")).mark(k);
    }
    // The refusal is an optional text: empty means the member may be deleted, otherwise it holds
    // the message.
    const auto refusal = members::deleteRefusal(*db, *data::Table(*db, QStringLiteral("loan_cus")).byRowno(rowno));
    EXPECT_EQ(refusal.has_value(), c.refused);
    if (refusal) {
      EXPECT_EQ(*refusal, QStringLiteral("ไม่สามารถลบข้อมูลได้"));
    }
  }
}

// The member's ID and principle differ from the contract's on purpose, so copying too many fields
// would show.
TEST_F(MemberRegistryTest, BorrowerCopyWritesTitleNamesAndAddressOnly) {
  const data::Record m = row("loan_cus", {{"sex", QStringLiteral("นาง")}, {"firstname", QStringLiteral("สมศรี")},
                                          {"lastname", QStringLiteral("มีสุข")}, {"address", QStringLiteral("1 ม.2 ต.ก อ.ข จ.ค")},
                                          {"no", QStringLiteral("1")}, {"moo", QStringLiteral("2")},
                                          {"tbone", QStringLiteral("ก")}, {"aphur", QStringLiteral("ข")},
                                          {"jwat", QStringLiteral("ค")}, {"farmer", QStringLiteral("3100100000099")},
                                          {"principle", amount("5.00")}});
  data::Record c = row("loan_rec", {{"farmer", QStringLiteral("3100100000001")}, {"principle", amount("100000.00")}});
  // The first record is the source and the second is changed in place.
  members::copyBorrower(m, c);
  EXPECT_EQ(c.text(QStringLiteral("firstname")), QStringLiteral("สมศรี"));
  EXPECT_EQ(c.text(QStringLiteral("address")), QStringLiteral("1 ม.2 ต.ก อ.ข จ.ค"));
  EXPECT_EQ(c.text(QStringLiteral("jwat")), QStringLiteral("ค"));
  EXPECT_EQ(c.text(QStringLiteral("farmer")), QStringLiteral("3100100000001")) << "the contract keeps its ID";
  EXPECT_EQ(c.decimal(QStringLiteral("principle")), baht("100000.00"));
}
