#include "members/member_registry.h"
#include "members/screens/main_member_screen.h"
#include "members/screens/one_page_member_screen.h"
#include "members/screens/quick_add.h"
#include "members/screens/reduced_member_screen.h"
#include "platform/tablefile/table_file.h"
#include "screen_fixture.h"
#include "support/clerk.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

using common::Answer;
using members::MainMemberScreen;
using members::NumberRule;
using ui::RecordState;
namespace msg = common::messages;

// Adds to the shared member fixture the ways to open this screen, to find a member in its list and
// to key a new member.
class MainMemberScreenTest : public MemberScreenFixture {
protected:
  // The caller owns the screen, so it goes at the end of the caller's scope and a test that loops
  // over cases gets a new one each time.
  std::unique_ptr<MainMemberScreen> open() {
    auto s = std::make_unique<MainMemberScreen>(*context);
    s->show();
    return s;
  }
  // The buffer row of a member as the screen's list holds it.
  static int rowOf(members::MemberScreen& s, const QString& rid) {
    for (int i = 0; i < s.table().size(); ++i)
      if (s.table().value(i, QStringLiteral("rid")).toString() == rid)
        return i;
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the test goes on with -1.
    ADD_FAILURE() << "no member " << rid.toStdString();
    return -1;
  }
  // Everything a new member needs to pass the checks of a save.
  static void typeNewMember(QWidget& s, const QString& farmer) {
    // Title and names are left after typing, so that what the screen does on leaving them takes
    // place. The national ID is only typed: leaving it would run its own check for a registered
    // ID, and the tests of the save need that check to happen at the save.
    typeAndLeave(s, "txtSex", QStringLiteral("นาย"));
    typeAndLeave(s, "txtFirstname", QStringLiteral("สมปอง"));
    typeAndLeave(s, "txtLastname", QStringLiteral("ดีมาก"));
    type(s, "txtFarmer", farmer);
  }
};

TEST_F(MainMemberScreenTest, OpensWithNothingLoadedAndOnlyTheSearchFieldsOpen) {
  // The stored member shows that the empty fields are the opening state and not the result of an
  // empty table.
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  auto s = open();
  EXPECT_EQ(s->objectName(), QStringLiteral("frm_loan_cus1"));
  EXPECT_EQ(s->pages()->count(), 5);
  EXPECT_EQ(s->pages()->tabText(0), QStringLiteral("รายละเอียดสมาชิก"));
  EXPECT_TRUE(text(*s, "txtRid").isEmpty());
  EXPECT_EQ(text(*s, "txtPv_code"), QStringLiteral("1234"));
  for (const char* search : {"txtFarmer", "txtFirstname", "txtLastname"})
    EXPECT_TRUE(typeable(*s, search)) << search;
  for (const char* closed : {"txtRid", "txtSex", "txtNo", "txtRai1", "txtBank1"})
    EXPECT_FALSE(typeable(*s, closed)) << closed;
  EXPECT_FALSE(shown(*s, "cmdSave"));
  EXPECT_FALSE(shown(*s, "cmdNewSave"));
  EXPECT_FALSE(shown(*s, "Mycommandbuttom1")) << "the rebuild stays hidden";
  EXPECT_FALSE(shown(*s, "Mycommandbuttom5")) << "layouts are an administrator's";
}

TEST_F(MainMemberScreenTest, AddProposesTheNextNumberOfTheFiscalYearAndSaveNewReadiesTheNext) {
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  auto s = open();
  // Serial 1 of the fiscal year is taken by the stored member, so Add proposes 2; after Save and
  // New the proposal moves on to 3.
  click(*s, "cmdAddnew");
  EXPECT_TRUE(s->addnewflg());
  EXPECT_EQ(text(*s, "txtRid"), todays(NumberRule::FiscalYear, 2));
  EXPECT_EQ(text(*s, "txtRid3"), todays(NumberRule::FiscalYear, 2)) << "the land pages repeat the number";
  EXPECT_EQ(text(*s, "txtRef_year"), members::registrationYear(QDate::currentDate()));
  EXPECT_TRUE(shown(*s, "cmdExit"));
  EXPECT_TRUE(control(*s, "cmdExit")->isEnabled()) << "nothing typed yet: Exit leaves the untouched record";
  EXPECT_FALSE(shown(*s, "cmdFind"));
  EXPECT_FALSE(s->memberList()->isEnabled());
  EXPECT_FALSE(typeable(*s, "txtRentno")) << "contract entry fills the contract number";
  EXPECT_TRUE(typeable(*s, "txtTbone"));

  leave(*s, "txtRid");
  // Keyed with hyphens as on the card; the row stored below must hold the thirteen bare digits,
  // 3100100000051.
  typeNewMember(*s, QStringLiteral("3-1001-00000-05-1"));
  typeAndLeave(*s, "txtNo", QStringLiteral("12"));
  // The province is chosen before the sub-district. The choice of sub-district then brings
  // district and postal code with it, neither of which is typed here.
  choose(*s, "cboJwat", QStringLiteral("ลำปาง"));
  choose(*s, "cboTbone", QStringLiteral("หัวเวียง"));
  EXPECT_EQ(text(*s, "txtAphur"), QStringLiteral("เมืองลำปาง"));
  EXPECT_EQ(text(*s, "txtPostal"), QStringLiteral("52000"));
  EXPECT_EQ(text(*s, "txtF_amphur"), QStringLiteral("เมืองลำปาง")) << "the card is taken to be issued where the member lives";
  // House number 12 with no village number leaves "ม." with nothing behind it. The second line
  // begins with its own blank, so the full address is the two lines simply joined.
  EXPECT_EQ(text(*s, "txtCaddr"), QStringLiteral("12 ม. ต.หัวเวียง"));
  EXPECT_EQ(text(*s, "txtCaddr1"), QStringLiteral(" อ.เมืองลำปาง จ.ลำปาง 52000"));
  EXPECT_EQ(text(*s, "txtAddress"), QStringLiteral("12 ม. ต.หัวเวียง อ.เมืองลำปาง จ.ลำปาง 52000"));
  // The title stands directly before the first name, and two blanks part the first name from the
  // last.
  EXPECT_EQ(text(*s, "txtName"), QStringLiteral("นายสมปอง  ดีมาก"));
  // A rai is 4 ngan or 400 square wa. Plot 1 is 2 + 1/4 + 50/400 = 2.375 rai, and with 1 rai of
  // plot 2 the area is 3.375. The two plots with an area give the stored num of 2.
  type(*s, "txtRai1", QStringLiteral("2"));
  type(*s, "txtNgan1", QStringLiteral("1"));
  type(*s, "txtWa1", QStringLiteral("50"));
  type(*s, "txtRai2", QStringLiteral("1"));
  // An amount may be typed with its thousands comma: 1,000.50 and 99.50 make 1,100.00.
  type(*s, "txtDebt1", QStringLiteral("1,000.50"));
  type(*s, "txtDebt2", QStringLiteral("99.50"));
  EXPECT_EQ(s->fields().value(QStringLiteral("txtArea")).value<common::Decimal>(), baht("3.375"));
  EXPECT_EQ(s->fields().value(QStringLiteral("txtDebt")).value<common::Decimal>(), baht("1100.00"));

  click(*s, "cmdNewSave");
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
  const auto stored = memberNumbered(todays(NumberRule::FiscalYear, 2));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->text(QStringLiteral("farmer")), QStringLiteral("3100100000051"));
  EXPECT_EQ(stored->text(QStringLiteral("name")), QStringLiteral("นายสมปอง  ดีมาก"));
  EXPECT_EQ(stored->text(QStringLiteral("address")), QStringLiteral("12 ม. ต.หัวเวียง อ.เมืองลำปาง จ.ลำปาง 52000"));
  EXPECT_EQ(stored->text(QStringLiteral("pv_code")), QStringLiteral("1234"));
  EXPECT_EQ(stored->date(QStringLiteral("mdate")), QDate::currentDate());
  EXPECT_EQ(stored->decimal(QStringLiteral("area")), baht("3.375"));
  EXPECT_EQ(stored->decimal(QStringLiteral("num")), common::Decimal(2));
  EXPECT_EQ(stored->decimal(QStringLiteral("debt")), baht("1100.00"));
  // Contract number and loan amount stay empty on a new member, because nothing has been entered
  // for a contract yet.
  EXPECT_TRUE(stored->text(QStringLiteral("rentno")).isEmpty());
  EXPECT_TRUE(stored->decimal(QStringLiteral("principle")).isZero());

  EXPECT_TRUE(s->addnewflg()) << "ready for the next member";
  EXPECT_EQ(text(*s, "txtRid"), todays(NumberRule::FiscalYear, 3));
  EXPECT_TRUE(text(*s, "txtFirstname").isEmpty());
  // The list already counts the member just saved beside the one stored at the start.
  EXPECT_EQ(s->memberList()->rowCount(), 2);
}

TEST_F(MainMemberScreenTest, SaveChecksStopInTheirOrderAndKeepEverythingTyped) {
  // One fault for each pass: what goes wrong, the message and title it must bring, and the box the
  // cursor must return to.
  struct Case {
    const char* name;
    std::function<void(QWidget&)> fault;
    QString message;
    QString title;
    const char* cursor;
  } const cases[] = {
      {"number missing", [](QWidget& s) { type(s, "txtRid", QString()); }, msg::MissingCode, msg::CheckTitle, "txtRid"},
      {"first name begins with a blank", [](QWidget& s) { type(s, "txtFirstname", QStringLiteral(" สมปอง")); },
       QStringLiteral("ชื่อเกษตรกรไม่ได้ป้อน กรุณาป้อนชื่อ"), msg::CheckTitle, "txtFirstname"},
      {"national ID missing", [](QWidget& s) { type(s, "txtFarmer", QString()); },
       QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย"), msg::CheckTitle, "txtFarmer"},
      {"the ID registered by another clerk meanwhile",
       [this](QWidget&) {
         // This row takes the ID under a number of its own, so the ID is the one thing that
         // collides.
         member(QStringLiteral("1234/other"), QStringLiteral("3100100000051"), QStringLiteral("ผู้อื่น"), QStringLiteral("ก"));
       },
       QStringLiteral("บัตรประชาชนนี้มีแล้ว กรุณาตรวจสอบ"), msg::CheckTitle, "txtFarmer"},
      {"the typed number taken by another clerk meanwhile",
       [this](QWidget& screen) {
         // Serial 7 is typed over the proposed number before the other clerk stores it. A number
         // the clerk typed is refused when taken, whereas a proposed one gives way to the next, as
         // the following test shows.
         type(screen, "txtRid", todays(NumberRule::FiscalYear, 7));
         member(todays(NumberRule::FiscalYear, 7), QStringLiteral("3100100000099"), QStringLiteral("ผู้อื่น"), QStringLiteral("ก"));
       },
       QStringLiteral("รหัสนี้มีแล้ว"), msg::NumberTakenTitle, "txtRid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so that a member stored by an earlier fault neither shifts the
    // numbers nor brings a second collision.
    data::Table(*db, QStringLiteral("loan_cus")).zap();
    auto s = open();
    click(*s, "cmdAddnew");
    typeNewMember(*s, QStringLiteral("3100100000051"));
    // The house number has no part in the checks; it is read again after the refusal to show that
    // typed entries are kept.
    typeAndLeave(*s, "txtNo", QStringLiteral("99"));
    // The fault comes after a complete and valid entry, so the message can have no other cause.
    c.fault(*s);
    // Read after the fault, because two of the faults store a member themselves; the save must add
    // nothing to that.
    const QStringList before = storedNumbers();
    prompter.script(Answer::Ok);
    click(*s, "cmdNewSave");
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked().last().text, c.message);
    EXPECT_EQ(prompter.asked().last().title, c.title);
    EXPECT_EQ(prompter.asked().last().icon, common::Icon::Stop);
    EXPECT_EQ(s->focusWidget(), control(*s, c.cursor));
    EXPECT_TRUE(s->addnewflg());
    EXPECT_EQ(text(*s, "txtNo"), QStringLiteral("99"));
    EXPECT_EQ(storedNumbers(), before);
  }
}

// Another clerk stores the number proposed to this one while he types: the
// save takes the next number of the year instead of refusing.
TEST_F(MainMemberScreenTest, AProposedNumberTakenMeanwhileIsSavedUnderTheNextOne) {
  auto s = open();
  click(*s, "cmdAddnew");
  ASSERT_EQ(text(*s, "txtRid"), todays(NumberRule::FiscalYear, 1));
  typeNewMember(*s, QStringLiteral("3100100000051"));
  // The other clerk's member has a different national ID, so the proposed number is the one thing
  // the two entries share.
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000099"), QStringLiteral("ผู้อื่น"), QStringLiteral("ก"));
  click(*s, "cmdNewSave");
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
  const auto stored = memberNumbered(todays(NumberRule::FiscalYear, 2));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->text(QStringLiteral("farmer")), QStringLiteral("3100100000051"));
  EXPECT_EQ(storedNumbers().size(), 2);
}

TEST_F(MainMemberScreenTest, LeavingTheIdOfARegisteredMemberWhileAddingEmptiesItAndProposesAfresh) {
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  auto s = open();
  click(*s, "cmdAddnew");
  // A word typed over the proposed number, to show that the refused ID replaces it with a fresh
  // proposal and does not leave it in the box.
  type(*s, "txtRid", QStringLiteral("ทับ"));
  prompter.script(Answer::Ok);
  typeAndLeave(*s, "txtFarmer", QStringLiteral("3100100000001"));
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("บัตรประชาชนนี้มีแล้ว กรุณาตรวจสอบ"));
  // The screen empties the ID box on its own: the member it belongs to is already stored, and this
  // entry must not carry it on.
  EXPECT_TRUE(idValue(*s).isEmpty());
  EXPECT_EQ(text(*s, "txtRid"), todays(NumberRule::FiscalYear, 2));
  EXPECT_EQ(s->focusWidget(), control(*s, "txtRid"));
}

TEST_F(MainMemberScreenTest, APickedMemberIsCorrectedAndStoredWithTotalsEqualToTheirParts) {
  // The stored debt of 999.00 disagrees on purpose with its one part of 100.00. A correction that
  // never touches the debt must still store 100.00, because the save adds the parts up again.
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"sex", QStringLiteral("นาย")}, {"f_nation", QStringLiteral("ลาว")}, {"rentno", QStringLiteral("00001/2568")},
          {"debt1", amount("100.00")}, {"debt", amount("999.00")}, {"income2", amount("40000.00")},
          {"ltype1", QStringLiteral("01")}});
  contract(QStringLiteral("1234A0001000001/2568"), QStringLiteral("3100100000001"), QStringLiteral("00001/2568"),
           {{"projcode", QStringLiteral("A0001")}, {"principle", amount("150000.00")}});
  store("typeland", {{"land_code", QStringLiteral("01")}, {"land_name", QStringLiteral("โฉนด")}});
  auto s = open();
  // Picking a member gathers from three tables: the member row, the contract with its project and
  // amount, and typeland, where code 01 is looked up for its name.
  s->pickMember(rowOf(*s, todays(NumberRule::FiscalYear, 1)));

  EXPECT_EQ(s->state(), RecordState::Editing);
  EXPECT_EQ(s->fields().value(QStringLiteral("txtPrinciple")).value<common::Decimal>(), baht("150000.00"))
      << "the contract's loan amount";
  EXPECT_EQ(text(*s, "txtProjcode"), QStringLiteral("A0001"));
  EXPECT_EQ(text(*s, "txtFarmer1"), QStringLiteral("3100100000001"));
  EXPECT_EQ(text(*s, "txtLand_name1"), QStringLiteral("โฉนด"));
  EXPECT_FALSE(shown(*s, "cmdAddnew"));
  EXPECT_TRUE(shown(*s, "cmdSave"));
  EXPECT_TRUE(typeable(*s, "txtRentno"));
  EXPECT_FALSE(typeable(*s, "txtTbone")) << "the sub-district chooser fills it";
  EXPECT_FALSE(typeable(*s, "txtDebt")) << "a total is never typed";
  enter(*s, "txtF_nation");
  EXPECT_EQ(text(*s, "txtF_nation"), QStringLiteral("ลาว")) << "entering keeps a nationality already there";

  // One change in each group: the first name must show up in the stored full name, 5.00 becomes
  // the whole of unpaid, and 10,000 joins the stored 40,000 to make an income of 50,000.
  typeAndLeave(*s, "txtFirstname", QStringLiteral("สมชัย"));
  type(*s, "txtUnpaid3", QStringLiteral("5.00"));
  type(*s, "txtIncome1", QStringLiteral("10000.00"));
  leave(*s, "txtMdate");
  EXPECT_TRUE(control(*s, "cmdSave")->isEnabled()) << "passing through the date never disables Save";
  click(*s, "cmdSave");
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();

  const data::Record stored = *memberNumbered(todays(NumberRule::FiscalYear, 1));
  EXPECT_EQ(stored.text(QStringLiteral("name")), QStringLiteral("นายสมชัย  ใจดี"));
  EXPECT_EQ(stored.decimal(QStringLiteral("debt")), baht("100.00")) << "recomputed from its parts";
  EXPECT_EQ(stored.decimal(QStringLiteral("unpaid")), baht("5.00"));
  EXPECT_EQ(stored.decimal(QStringLiteral("income")), baht("50000.00"));
  // The amount came from the contract when the member was picked; the member row had none, and the
  // save writes it there.
  EXPECT_EQ(stored.decimal(QStringLiteral("principle")), baht("150000.00"));
  EXPECT_EQ(stored.text(QStringLiteral("ltype1")), QStringLiteral("01"));
  EXPECT_EQ(s->state(), RecordState::Editing) << "the fields stay open for more corrections";
  EXPECT_TRUE(shown(*s, "cmdAddnew"));
}

TEST_F(MainMemberScreenTest, PassingThroughTheSubDistrictChooserKeepsTheStoredAddress) {
  // The contact address is a post-office box, which cannot be derived from the house address, so
  // an unwanted recomputation would show at once.
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"no", QStringLiteral("5")}, {"tbone", QStringLiteral("หัวเวียง")}, {"aphur", QStringLiteral("เมืองลำปาง")},
          {"jwat", QStringLiteral("ลำปาง")}, {"caddr", QStringLiteral("ตู้ ปณ. 9")}});
  auto s = open();
  s->pickMember(0);
  // Entering and leaving a chooser without a choice is what happens when a clerk tabs past it. It
  // must count as no change, or the typed contact address would be lost.
  enter(*s, "cboTbone");
  leave(*s, "cboTbone");
  enter(*s, "cbotbone1");
  leave(*s, "cbotbone1");
  EXPECT_EQ(text(*s, "txtTbone"), QStringLiteral("หัวเวียง"));
  EXPECT_EQ(text(*s, "txtCaddr"), QStringLiteral("ตู้ ปณ. 9")) << "a typed contact address stays";

  // A real choice does rewrite the contact line, from the house number 5 and the new sub-district.
  choose(*s, "cboTbone", QStringLiteral("เวียงเหนือ"));
  EXPECT_EQ(text(*s, "txtTbone"), QStringLiteral("เวียงเหนือ"));
  EXPECT_EQ(text(*s, "txtCaddr"), QStringLiteral("5 ม. ต.เวียงเหนือ"));
  // The second chooser serves a land plot: it fills the plot's own sub-district and province and
  // not the member's address.
  choose(*s, "cbotbone1", QStringLiteral("หัวเวียง"));
  EXPECT_EQ(text(*s, "txtLtbone1"), QStringLiteral("หัวเวียง"));
  EXPECT_EQ(text(*s, "txtLjwat1"), QStringLiteral("ลำปาง")) << "plots lie in the office's province";
}

TEST_F(MainMemberScreenTest, SearchWhileTypingMovesTheListAndFindsLoadTheMember) {
  // The IDs run against the numbers: number 1 has the highest ID and number 3 the lowest, so a
  // search by ID order cannot be mistaken for one by number.
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000003"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  member(todays(NumberRule::FiscalYear, 2), QStringLiteral("3100100000002"), QStringLiteral("ประยูร"), QStringLiteral("มั่นคง"));
  member(todays(NumberRule::FiscalYear, 3), QStringLiteral("3100100000001"), QStringLiteral("สมหญิง"), QStringLiteral("รักดี"));
  auto s = open();
  // One letter is enough to move the list to the matching first name and to sort it by that
  // column. The fields stay empty until a find button is clicked.
  press(*s, "txtFirstname", QStringLiteral("ป"));
  EXPECT_EQ(s->memberList()->currentBufferRow(), rowOf(*s, todays(NumberRule::FiscalYear, 2)));
  EXPECT_TRUE(text(*s, "txtRid").isEmpty()) << "typing loads nothing";
  EXPECT_EQ(s->memberList()->order(), QStringLiteral("firstname"));

  // Two names begin with the same two letters; the third decides between them.
  type(*s, "txtFirstname", QStringLiteral("สมห"));
  click(*s, "cmdFindFirstname");
  EXPECT_EQ(text(*s, "txtRid"), todays(NumberRule::FiscalYear, 3));
  EXPECT_EQ(s->state(), RecordState::Editing);

  type(*s, "txtFarmer", QString());
  click(*s, "cmdFindFarmer");
  EXPECT_EQ(text(*s, "txtFirstname"), QStringLiteral("สมหญิง")) << "an empty ID finds the lowest";

  type(*s, "txtLastname", QStringLiteral("ไม่มีใคร"));
  prompter.script(Answer::Ok);
  click(*s, "cmdFindLastname");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("ค้นหานามสกุลไม่พบ"));
  EXPECT_EQ(prompter.asked().last().title, QStringLiteral("ใส่นามสกุลใหม่"));

  // A search that finds nothing also clears the number typed, so it cannot be taken for the number
  // of a member.
  type(*s, "txtRid", QStringLiteral("9999"));
  prompter.script(Answer::Ok);
  click(*s, "cmdFind");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("ค้นหารหัสบันทึกไม่พบ"));
  EXPECT_TRUE(text(*s, "txtRid").isEmpty());
}

TEST_F(MainMemberScreenTest, CancelShowsTheMemberAgainReadOnlyAndStoresNothing) {
  // This member has no contract row, so the loan amount shown after Cancel must be the 7.00 kept
  // on the member row.
  member(todays(NumberRule::FiscalYear, 1), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"principle", amount("7.00")}});
  auto s = open();
  s->pickMember(0);
  type(*s, "txtFirstname", QStringLiteral("ยังไม่บันทึก"));
  click(*s, "cmdCancel");
  EXPECT_EQ(text(*s, "txtFirstname"), QStringLiteral("สมชาย"));
  EXPECT_EQ(s->fields().value(QStringLiteral("txtPrinciple")).value<common::Decimal>(), baht("7.00"))
      << "the member row's own amount";
  EXPECT_FALSE(typeable(*s, "txtFirstname")) << "closed until a member is picked again";
  EXPECT_EQ(s->state(), RecordState::ReadOnly);
  // Read from the table and not from the screen, to show that the unsaved name never got there.
  EXPECT_EQ(memberNumbered(todays(NumberRule::FiscalYear, 1))->text(QStringLiteral("firstname")), QStringLiteral("สมชาย"));
}

TEST_F(MainMemberScreenTest, EachMemberScreenRefusesToDeleteAMemberWithAContract) {
  // The first three cases run each screen with a contract number on the member row. The last
  // leaves that number empty and stores just a contract row with the member's national ID, which
  // must block the deletion too.
  struct Case {
    const char* screen;
    std::function<std::unique_ptr<members::MemberScreen>()> open;
    const char* rentno;
    bool contractRow;
  } const cases[] = {
      {"frm_loan_cus1", [this] { return std::make_unique<MainMemberScreen>(*context); }, "00001/2568", false},
      {"frm_loan_cus", [this] { return std::make_unique<members::OnePageMemberScreen>(*context); }, "00001/2568", false},
      {"frm_loan_cus01", [this] { return std::make_unique<members::ReducedMemberScreen>(*context); }, "00001/2568", false},
      {"frm_loan_cus01, a contract row only", [this] { return std::make_unique<members::ReducedMemberScreen>(*context); },
       "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // Both tables are emptied, so that a contract left from one case cannot be the reason for the
    // refusal in the next.
    data::Table(*db, QStringLiteral("loan_cus")).zap();
    data::Table(*db, QStringLiteral("loan_rec")).zap();
    member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
           {{"rentno", QString::fromLatin1(c.rentno)}});
    if (c.contractRow)
      contract(QStringLiteral("1234A0001000001/2568"), QStringLiteral("3100100000001"), QStringLiteral("00001/2568"));
    auto s = c.open();
    s->show();
    s->pickMember(0);
    // Yes goes to the first question and Ok to the refusal that follows it.
    prompter.script({Answer::Yes, Answer::Ok});
    click(*s, "cmdDelete");
    EXPECT_EQ(prompter.asked().last().text, QStringLiteral("ไม่สามารถลบข้อมูลได้"));
    // The member must be found both in the table and in the list, so the screen may not drop the
    // row before it knows that the deletion is allowed.
    EXPECT_EQ(storedNumbers(), QStringList{QStringLiteral("123468/00001")});
    EXPECT_EQ(s->memberList()->rowCount(), 1);
  }
}

TEST_F(MainMemberScreenTest, ADeletedMemberIsMarkedAndLeavesEveryList) {
  member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  member(QStringLiteral("123468/00002"), QStringLiteral("3100100000002"), QStringLiteral("สมหญิง"), QStringLiteral("รักดี"));
  auto s = open();
  // Picked by number and not by position, so the test does not depend on the order of the list.
  s->pickMember(rowOf(*s, QStringLiteral("123468/00001")));
  prompter.script({Answer::Yes, Answer::Yes});
  click(*s, "cmdDelete");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("ลบข้อมูลเรียบร้อยแล้ว"));
  EXPECT_EQ(storedNumbers(), QStringList{QStringLiteral("123468/00002")});
  // The row stays in the table with its mark. Reads that leave marked rows out no longer see it,
  // which is why the count here asks for them expressly.
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_cus")).count({}, {}, data::Marks::Included), 2) << "only marked";
  EXPECT_EQ(s->memberList()->rowCount(), 1);
  EXPECT_EQ(text(*s, "txtFirstname"), QStringLiteral("สมหญิง")) << "the next member is shown";
  EXPECT_FALSE(members::memberByFarmer(*db, QStringLiteral("3100100000001")));

  // Opened after the deletion, so their lists come from the stored rows and not from what the
  // first screen holds.
  members::OnePageMemberScreen onePage(*context);
  members::ReducedMemberScreen reduced(*context);
  EXPECT_EQ(onePage.memberList()->rowCount(), 1);
  EXPECT_EQ(reduced.memberList()->rowCount(), 1);
}

TEST_F(MainMemberScreenTest, EachPrintHandsItsLayoutTheStoredRows) {
  // Members and contracts are both stored in reverse order, so the order expected on paper cannot
  // come from the order of storing.
  member(QStringLiteral("123468/00002"), QStringLiteral("3100100000002"), QStringLiteral("สมหญิง"), QStringLiteral("รักดี"));
  member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"moo", QStringLiteral("05")}});
  contract(QStringLiteral("1234A0001000002/2568"), QStringLiteral("3100100000001"), QStringLiteral("00002/2568"),
           {{"projcode", QStringLiteral("A0001")}});
  contract(QStringLiteral("1234A0001000001/2568"), QStringLiteral("3100100000001"), QStringLiteral("00001/2568"),
           {{"projcode", QStringLiteral("A0001")}});
  // A contract of another project, which must not appear among the labels of project A0001.
  contract(QStringLiteral("1234A0002000003/2568"), QStringLiteral("3100100000002"), QStringLiteral("00003/2568"),
           {{"projcode", QStringLiteral("A0002")}});
  auto s = open();
  // Gathers one column of a print job from top to bottom, so rows and their order are compared
  // together.
  const auto column = [](const ui::ReportJob& job, const char* name) {
    QStringList values;
    for (int r = 0; r < job.rows.rows.size(); ++r)
      values << job.rows.value(r, QString::fromLatin1(name)).toString();
    return values;
  };

  click(*s, "Mycommandbuttom9");
  ASSERT_EQ(printer.jobs().size(), 1);
  EXPECT_EQ(printer.jobs()[0].layout, QStringLiteral("frm_loan_cus1"));
  EXPECT_EQ(printer.jobs()[0].folder, QStringLiteral("report_loan"));
  EXPECT_EQ(column(printer.jobs()[0], "farmer"), (QStringList{QStringLiteral("3100100000001"), QStringLiteral("3100100000002")}))
      << "before a member is shown: every member, in ID order";

  // Once a member is shown, the same button prints that member alone. The name typed but not saved
  // must not reach the paper.
  s->pickMember(rowOf(*s, QStringLiteral("123468/00001")));
  type(*s, "txtFirstname", QStringLiteral("ยังไม่บันทึก"));
  click(*s, "Mycommandbuttom9");
  EXPECT_EQ(column(printer.jobs()[1], "firstname"), QStringList{QStringLiteral("สมชาย")}) << "stored rows only";

  // Jobs add up in the printer over the whole test, so this one is the third, at index 2.
  click(*s, "cmdLabel2");
  ASSERT_EQ(rows.tables().size(), 1) << "the labels are shown before they print";
  EXPECT_EQ(printer.jobs()[2].layout, QStringLiteral("loan_label1"));
  EXPECT_EQ(column(printer.jobs()[2], "mindex"),
            (QStringList{QStringLiteral("1234A0001000001/2568"), QStringLiteral("1234A0001000002/2568")}))
      << "the contracts of the member's project";

  click(*s, "cmdLabel1");
  EXPECT_EQ(printer.jobs()[3].layout, QStringLiteral("slip_loan_label"));
  EXPECT_EQ(column(printer.jobs()[3], "rentno"), (QStringList{QStringLiteral("00001/2568"), QStringLiteral("00002/2568")}));
  // The stored village number "05" is printed as 5; house number and sub-district are empty and
  // leave just their blank and abbreviation.
  EXPECT_EQ(column(printer.jobs()[3], "addr")[0], QStringLiteral(" ม.5 ต."));
}

TEST_F(MainMemberScreenTest, DebtTransferReportsHowManyMembersChangedAndShowsTheNewBalance) {
  // This member has the contract number found in the transfer file; the second member has none and
  // must not be counted as changed.
  member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"rentno", QStringLiteral("00001/2568")}, {"balance", amount("90000.00")}});
  member(QStringLiteral("123468/00002"), QStringLiteral("3100100000002"), QStringLiteral("สมหญิง"), QStringLiteral("รักดี"));
  // The schema describes the transfer file's columns. Its mindex is left empty in the row below,
  // so the member is matched by contract number.
  const data::TableSchema schema{QStringLiteral("wexas_y"),
                                 {data::text(QStringLiteral("mid"), 1), data::text(QStringLiteral("mindex"), 21),
                                  data::text(QStringLiteral("rentno"), 12), data::number(QStringLiteral("dcapital"), 14, 2)},
                                 {}};
  data::Record r(schema);
  r.setValue(QStringLiteral("mid"), QStringLiteral("9"));
  r.setValue(QStringLiteral("rentno"), QStringLiteral("00001/2568"));
  r.setValue(QStringLiteral("dcapital"), amount("45000.00"));
  // The file must lie in the data folder before the transfer button is clicked, because that is
  // where the screen reads it.
  platform::tablefile::write(QDir(installation.dataFolder()).filePath(QStringLiteral("wexas_y.dbf")), schema, {r});

  auto s = open();
  s->pickMember(rowOf(*s, QStringLiteral("123468/00001")));
  prompter.script(Answer::Ok);
  click(*s, "cmdTran");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("โอนข้อมูลหนี้เข้าสมาชิกแล้ว 1 ราย"));
  EXPECT_EQ(s->fields().value(QStringLiteral("txtBalance")).value<common::Decimal>(), baht("45000.00"));
  EXPECT_EQ(memberNumbered(QStringLiteral("123468/00001"))->decimal(QStringLiteral("balance")), baht("45000.00"))
      << "stored in the transfer's own transaction";
  EXPECT_FALSE(control(*s, "cmdTran")->isEnabled()) << "once per opening";

  // The member shown was read again, so a correction raises no question.
  typeAndLeave(*s, "txtTel", QStringLiteral("054-000000"));
  click(*s, "cmdSave");
  // The one prompt is still the transfer's own report, so the save asked nothing.
  EXPECT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(memberNumbered(QStringLiteral("123468/00001"))->text(QStringLiteral("tel")), QStringLiteral("054-000000"));
}

TEST_F(MainMemberScreenTest, RebuildIsForAnAdministratorWhoAnswersYes) {
  // The stored name does not fit title, first and last name, so it shows whether the rebuild has
  // run.
  member(QStringLiteral("123468/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"sex", QStringLiteral("นาย")}, {"name", QStringLiteral("เก่า")}});
  {
    auto s = open();
    prompter.script(Answer::Ok);
    // Called directly, because its button is hidden; the refusal must therefore come from the
    // rebuild itself and not from the button's state.
    s->rebuild();
    EXPECT_EQ(prompter.asked().last().text, QStringLiteral("การสร้างชื่อ-ที่อยู่ใหม่ทำได้เฉพาะผู้ดูแลระบบ"));
  }
  // The role is changed after the first screen has gone, and a new one is opened under it.
  session.role = common::Role::Administrator;
  auto s = open();
  prompter.script(Answer::No);
  s->rebuild();
  // Every member's name and address are written again: No by default, the members counted.
  EXPECT_EQ(prompter.asked().last().defaultAnswer, std::optional<Answer>(Answer::No));
  EXPECT_TRUE(prompter.asked().last().text.endsWith(QStringLiteral("\nจะแทนที่ loan_cus 1 รายการ")))
      << prompter.asked().last().text.toStdString();
  // After No the old name is still stored, so nothing is written before the answer.
  EXPECT_EQ(memberNumbered(QStringLiteral("123468/00001"))->text(QStringLiteral("name")), QStringLiteral("เก่า"));
  prompter.script({Answer::Yes, Answer::Ok});
  s->rebuild();
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("สร้างชื่อ-ที่อยู่สมาชิกใหม่แล้ว 1 ราย"));
  const data::Record m = *memberNumbered(QStringLiteral("123468/00001"));
  // The rebuild puts one blank between first and last name, where the screen's own save puts two.
  // The empty nationality is filled in as well.
  EXPECT_EQ(m.text(QStringLiteral("name")), QStringLiteral("นายสมชาย ใจดี"));
  EXPECT_EQ(m.text(QStringLiteral("f_nation")), QStringLiteral("ไทย"));
}

// The sub-district list opened and a row taken from it, as a clerk does: the
// list's own taking of the cursor must not lose the choice.
TEST_F(MainMemberScreenTest, ASubDistrictTakenFromTheOpenListFillsTheAddress) {
  const struct {
    const char* how;
    bool byMouse;
  } ways[] = {{"a click in the open list", true}, {"Return in the open list", false}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    auto s = open();
    // A widget gets keyboard focus only in the active window, and the focus check below depends on
    // it.
    QApplication::setActiveWindow(s.get());
    click(*s, "cmdAddnew");
    // The province comes first here too, before a sub-district is looked for in the list.
    choose(*s, "cboJwat", QStringLiteral("ลำปาง"));
    auto* picker = qobject_cast<QComboBox*>(control(*s, "cboTbone"));
    ASSERT_NE(picker, nullptr);
    picker->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(picker->hasFocus());
    picker->showPopup();
    QAbstractItemView* list = picker->view();
    int row = -1;
    // Matched by its beginning, since an entry may show more than the sub-district's name. The
    // loop stops at the first match.
    for (int i = 0; i < picker->count() && row < 0; ++i)
      if (picker->itemText(i).startsWith(QStringLiteral("หัวเวียง")))
        row = i;
    // Rules out both a name that was not found, -1, and the first entry of the list.
    ASSERT_GT(row, 0);
    const QModelIndex entry = list->model()->index(row, 0);
    if (way.byMouse) {
      const QPoint at = list->visualRect(entry).center();
      // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
      // the list around it.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    } else {
      // Return takes the current entry, so the entry is made current first.
      list->setCurrentIndex(entry);
      QTest::keyClick(list, Qt::Key_Return);
    }
    EXPECT_FALSE(list->isVisible()) << "the list closes on the choice";
    EXPECT_EQ(text(*s, "txtTbone"), QStringLiteral("หัวเวียง"));
    EXPECT_EQ(text(*s, "txtAphur"), QStringLiteral("เมืองลำปาง"));
    EXPECT_EQ(text(*s, "txtJwat"), QStringLiteral("ลำปาง"));
    EXPECT_EQ(text(*s, "txtPostal"), QStringLiteral("52000"));
    // Drops the half-filled new record before the screen goes and the next way is tried.
    click(*s, "cmdCancel");
  }
}

TEST_F(MainMemberScreenTest, TheSubDistrictPickerIsLabelledAndComesAfterTheProvincePicker) {
  auto s = open();
  QWidget* province = control(*s, "cboJwat");
  QWidget* subDistrict = control(*s, "cboTbone");
  const QLabel* label = s->fields().label(QStringLiteral("cboTbone"));
  ASSERT_NE(label, nullptr);
  // The buddy link ties the label to the picker itself, so it is more than a text that happens to
  // stand nearby.
  EXPECT_EQ(label->buddy(), subDistrict);
  EXPECT_TRUE(label->isVisibleTo(s.get()));
  EXPECT_FALSE(label->text().isEmpty());
  // Both positions are taken in the coordinates of the whole screen, because the two pickers may
  // have different parents and their own positions could not be compared.
  const QPoint p = province->mapTo(s.get(), QPoint(0, 0));
  const QPoint t = subDistrict->mapTo(s.get(), QPoint(0, 0));
  EXPECT_TRUE(t.y() > p.y() || (t.y() == p.y() && t.x() > p.x())) << "below or right of the province picker";
  // Tab reaches the province first.
  bool provinceFirst = false;
  for (QWidget* w = province->nextInFocusChain(); w != province; w = w->nextInFocusChain())
    if (w == subDistrict) {
      provinceFirst = true;
      break;
    }
  EXPECT_TRUE(provinceFirst);
}

// A clerk keys a new member's names with Tab from box to box. On the two
// screens with a title list beside the title box, Tab from the title box
// lands in the first-name box (the list is for the mouse), so the name typed
// next is the first name stored, not a search in the list that would also
// pick another title; a title picked from the list still goes into the box.
TEST_F(MainMemberScreenTest, TabFromTheTitleBoxGoesOnToTheFirstNameThatIsStored) {
  // Each case opens its screen ready for a new member with the ID already set, so the steps below
  // serve both. The screen is held by a QPointer, which turns null if the screen deletes itself.
  struct Case {
    const char* screen;
    QString farmer;
    std::function<QPointer<QWidget>(const QString& farmer)> open;
  };
  const Case cases[] = {
      {"frm_loan_cus1", QStringLiteral("3100100000051"),
       [this](const QString&) -> QPointer<QWidget> {
         // Made without an owner: the attribute lets the screen delete itself when it closes.
         auto* s = new MainMemberScreen(*context);
         s->setAttribute(Qt::WA_DeleteOnClose);
         s->show();
         click(*s, "cmdAddnew");
         type(*s, "txtFarmer", QStringLiteral("3-1001-00000-05-1"));
         return s;
       }},
      {"frm_loan_cus0", QStringLiteral("3100100000069"),
       [this](const QString& farmer) -> QPointer<QWidget> {
         // The quick-add screen takes the national ID from the session and not from typing. It is
         // cleared straight after opening, so that it does not carry over to whatever opens next.
         session.pfarmer = farmer;
         QPointer<QWidget> w = members::openQuickAdd(*context);
         session.pfarmer.clear();
         return w;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    QPointer<QWidget> s = c.open(c.farmer);
    ASSERT_TRUE(s);
    clerk::sitAt(s);
    clerk::type(control(*s, "txtSex"), QStringLiteral("นาย"));
    clerk::tab(s);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtFirstname"));
    // The keys go to wherever the cursor is and not to a named box. If Tab led into the title
    // list, the name would end up there and the checks below would fail.
    clerk::keys(clerk::cursor(s), QStringLiteral("นิพนธ์"));
    clerk::tab(s);
    clerk::keys(clerk::cursor(s), QStringLiteral("ดีมาก"));
    clerk::tab(s);
    EXPECT_EQ(text(*s, "txtSex"), QStringLiteral("นาย"));
    EXPECT_EQ(text(*s, "txtFirstname"), QStringLiteral("นิพนธ์"));
    EXPECT_EQ(text(*s, "txtName"), QStringLiteral("นายนิพนธ์  ดีมาก"));

    // The list, clicked, still fills the title box; leaving it goes on to the first name.
    auto* titles = qobject_cast<QComboBox*>(control(*s, "cboSex"));
    clerk::clickInto(titles);
    // The list is closed again and the choice is then made in code, without a click on a row.
    titles->hidePopup();
    const int mrs = titles->findText(QStringLiteral("นาง"));
    // Setting the index from code does not raise activated, which Qt keeps for a choice by the
    // user, so the signal is emitted by hand.
    titles->setCurrentIndex(mrs);
    emit titles->activated(mrs);
    clerk::tab(s);
    EXPECT_EQ(text(*s, "txtSex"), QStringLiteral("นาง"));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtFirstname"));

    click(*s, "cmdNewSave");
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
    const auto stored = members::memberByFarmer(*db, c.farmer);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->text(QStringLiteral("sex")), QStringLiteral("นาง"));
    EXPECT_EQ(stored->text(QStringLiteral("firstname")), QStringLiteral("นิพนธ์"));
    EXPECT_EQ(stored->text(QStringLiteral("lastname")), QStringLiteral("ดีมาก"));
    // The title changed after the names were typed, so the full name must have been put together
    // again with the new one.
    EXPECT_EQ(stored->text(QStringLiteral("name")), QStringLiteral("นางนิพนธ์  ดีมาก"));
    // The save may already have closed and deleted the screen; the pointer is null then and there
    // is nothing left to close.
    if (s)
      s->close();
    // Lets events still waiting after the close run before the next case opens its screen.
    QApplication::processEvents();
  }
}
