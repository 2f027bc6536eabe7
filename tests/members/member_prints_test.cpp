/*
 * Checks the row sets behind the member prints: member records, project labels, contract slips and
 * request forms. Every test starts from the same two members and three contracts, stored out of
 * order and with one contract whose ID has no member, so that sorting and joining show in the
 * results. The prints differ in what a blank argument means and in what happens to a contract
 * without a member, and the tests pin those differences.
 */
#include "members/member_prints.h"
#include "member_fixture.h"

class MemberPrintsTest : public MemberFixture {
protected:
  // The base set-up must run first, since the rows below are stored through the fixture's
  // database.
  void SetUp() override {
    MemberFixture::SetUp();
    // The member with the higher ID is stored first, so a result in insertion order would fail the
    // ordering test.
    member(QStringLiteral("123468/00002"), QStringLiteral("3100100000002"), QStringLiteral("สมหญิง"), QStringLiteral("รักดี"),
           {{"sex", QStringLiteral("นาง")}, {"no", QStringLiteral("7")}, {"moo", QStringLiteral("05")},
            {"tbone", QStringLiteral("บ้านเสด็จ")}, {"aphur", QStringLiteral("เมือง")}, {"jwat", QStringLiteral("ลำปาง")}});
    // The village number is an explicit empty string here, while the other member has 05 with a
    // leading zero.
    member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
           {{"sex", QStringLiteral("นาย")}, {"no", QStringLiteral("12")}, {"moo", QString()},
            {"tbone", QStringLiteral("ต้นธงชัย")}, {"aphur", QStringLiteral("เมือง")}, {"jwat", QStringLiteral("ลำปาง")}});
    // Stored before the A0001 contracts although its key sorts after them, which makes key order
    // differ from insertion order.
    contract(QStringLiteral("1234A0002000002/2568"), QStringLiteral("3100100000002"), QStringLiteral("00002/2568"),
             {{"projcode", QStringLiteral("A0002")}, {"sex", QStringLiteral("นาง")}, {"firstname", QStringLiteral("สมหญิง")},
              {"lastname", QStringLiteral("รักดี")}, {"principle", amount("50000.00")}, {"dcapital", amount("20000.00")}});
    contract(QStringLiteral("1234A0001000001/2568"), QStringLiteral("3100100000002"), QStringLiteral("00001/2568"),
             {{"projcode", QStringLiteral("A0001")}, {"sex", QStringLiteral("นาง")}, {"firstname", QStringLiteral("สมหญิง")},
              {"lastname", QStringLiteral("รักดี")}, {"principle", amount("30000.00")}});
    // No member carries this ID at first. Labels keep such a contract with an empty address, slips
    // drop it.
    contract(QStringLiteral("1234A0001000003/2568"), QStringLiteral("3100100000009"), QStringLiteral("00003/2568"),
             {{"projcode", QStringLiteral("A0001")}, {"firstname", QStringLiteral("ไม่มี")}, {"lastname", QStringLiteral("ทะเบียน")}});
  }

  // Collects one column over all rows as text, so a single comparison covers both the number of
  // rows and their order.
  static QStringList column(const data::ResultTable& t, const char* name) {
    QStringList values;
    for (int r = 0; r < t.rows.size(); ++r)
      values << t.value(r, QString::fromLatin1(name)).toString();
    return values;
  }
};

// The empty argument lifts the ID filter; a given ID narrows the result to that member alone.
TEST_F(MemberPrintsTest, MemberRecordsComeInIdOrderAndABlankIdTakesEveryMember) {
  const data::ResultTable all = members::memberRecords(*db, {});
  EXPECT_EQ(column(all, "farmer"), (QStringList{QStringLiteral("3100100000001"), QStringLiteral("3100100000002")}));
  EXPECT_EQ(all.columns.size(), 104) << "every field of the member";
  const data::ResultTable one = members::memberRecords(*db, QStringLiteral("3100100000002"));
  EXPECT_EQ(column(one, "firstname"), QStringList{QStringLiteral("สมหญิง")});
}

// Filtering by A0001 leaves two contracts in key order: row 0 has a member, row 1 has none.
TEST_F(MemberPrintsTest, ProjectLabelsComposeNameAndAddressFromTheMemberRow) {
  const data::ResultTable labels = members::projectLabels(*db, QStringLiteral("A0001"));
  EXPECT_EQ(column(labels, "mindex"),
            (QStringList{QStringLiteral("1234A0001000001/2568"), QStringLiteral("1234A0001000003/2568")}));
  // The title runs into the first name and two blanks precede the last name, unlike on a slip.
  EXPECT_EQ(column(labels, "aname")[0], QStringLiteral("นางสมหญิง  รักดี"));
  EXPECT_EQ(column(labels, "addr")[0], QStringLiteral("7 ม.5 ต.บ้านเสด็จ")) << "village 05 prints as 5";
  EXPECT_EQ(column(labels, "addr1")[0], QStringLiteral("อ.เมือง จ.ลำปาง"));
  EXPECT_TRUE(column(labels, "addr")[1].isEmpty()) << "a contract without a member row";
  EXPECT_EQ(labels.value(0, QStringLiteral("principle")).toString(), QStringLiteral("30000.00"));
  // All three contracts come back, including the one without a member; the slips below return two
  // for the same data.
  EXPECT_EQ(members::projectLabels(*db, {}).rows.size(), 3) << "no project code: every contract";
}

// The key 1234A0001000001/2568 sorts before 1234A0002000002/2568, so the contract stored second
// comes out first.
TEST_F(MemberPrintsTest, ContractSlipsListTheMembersContractsInKeyOrder) {
  const data::ResultTable slips = members::contractSlips(*db, QStringLiteral("3100100000002"));
  EXPECT_EQ(column(slips, "rentno"), (QStringList{QStringLiteral("00001/2568"), QStringLiteral("00002/2568")}));
  EXPECT_EQ(column(slips, "aname")[0], QStringLiteral("สมหญิง รักดี")) << "no title on a slip";
  // The column holds a single blank, not an empty text.
  EXPECT_EQ(column(slips, "ref_id")[0], QStringLiteral(" "));
  EXPECT_EQ(slips.value(0, QStringLiteral("nrec")).toInt(), 1);
  // Row 1 is the A0002 contract, the one stored with 20000.00 in this field.
  EXPECT_EQ(slips.value(1, QStringLiteral("dcapital")).toString(), QStringLiteral("20000.00"));
  EXPECT_EQ(members::contractSlips(*db, {}).rows.size(), 2) << "a blank ID: every contract that has a member";

  // A member without a village number gets village 0.
  member(QStringLiteral("123468/00003"), QStringLiteral("3100100000009"), QStringLiteral("ไม่มี"), QStringLiteral("ทะเบียน"));
  // The ID now has a member, so its contract appears on a slip. House number and sub-district are
  // empty, yet the blank and the markers stay, and the missing village number prints as 0.
  EXPECT_EQ(column(members::contractSlips(*db, QStringLiteral("3100100000009")), "addr"), QStringList{QStringLiteral(" ม.0 ต.")});
}

// A blank ID yields no rows here, whereas for member records and slips it means everyone.
TEST_F(MemberPrintsTest, RequestFormsNeedAnId) {
  EXPECT_TRUE(members::requestForms(*db, {}).rows.isEmpty());
  const data::ResultTable forms = members::requestForms(*db, QStringLiteral("3100100000001"));
  ASSERT_EQ(forms.rows.size(), 1);
  EXPECT_EQ(forms.columns.size(), 16);
  EXPECT_EQ(forms.value(0, QStringLiteral("rid")).toString(), QStringLiteral("123468/00001"));
}
