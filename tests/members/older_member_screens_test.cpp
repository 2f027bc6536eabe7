/*
 * Operates the one-page and the reduced member screen as a clerk would, through their buttons and
 * fields, and checks the stored rows, the messages and the print jobs. Most tests store members,
 * open a screen, pick or add a member, type, and click save or print. Expected messages are
 * answered in advance by the scripted prompter, so the script must be set before the click. The
 * tests also fix where the two screens differ, for example on contracts and duplicate IDs, and how
 * the menus list the member screens.
 */
#include "members/screens/one_page_member_screen.h"
#include "members/screens/register_screens.h"
#include "members/screens/reduced_member_screen.h"
#include "screen_fixture.h"
#include "support/clerk.h"
#include "ui/fields/field_set.h"

using common::Answer;
using members::NumberRule;
using ui::RecordState;

class OlderMemberScreensTest : public MemberScreenFixture {
protected:
  // The screen is shown before it is handed over because the tests check focus and visibility. The
  // caller owns it, and it closes at the end of the test.
  template <typename Screen>
  std::unique_ptr<Screen> open() {
    auto s = std::make_unique<Screen>(*context);
    s->show();
    return s;
  }
  // Reads the contract afresh from the table, so it sees what was stored. The key must exist,
  // because the result of first is used without a check.
  QString contractField(const QString& mindex, const char* field) {
    return data::Table(*db, QStringLiteral("loan_rec"))
        .first(QStringLiteral("mindex = ?"), {mindex})
        ->text(QString::fromLatin1(field));
  }
};

// Two contracts carry the member's ID and a third carries another, so the test shows both that all
// matching contracts are rewritten and that others are left alone.
TEST_F(OlderMemberScreensTest, OnePageCorrectionRewritesTheBorrowerOfEveryContractOfTheIdAsLoaded) {
  member(QStringLiteral("123467/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"rentno", QStringLiteral("00001/2567")}, {"no", QStringLiteral("1")}, {"name", QStringLiteral("ชื่อเดิม")}});
  contract(QStringLiteral("1234A0001000001/2567"), QStringLiteral("3100100000001"), QStringLiteral("00001/2567"));
  contract(QStringLiteral("1234A0001000002/2568"), QStringLiteral("3100100000001"), QStringLiteral("00002/2568"));
  contract(QStringLiteral("1234A0001000003/2568"), QStringLiteral("3100100000002"), QStringLiteral("00003/2568"),
           {{"firstname", QStringLiteral("คนอื่น")}});
  auto s = open<members::OnePageMemberScreen>();
  EXPECT_EQ(s->objectName(), QStringLiteral("frm_loan_cus"));
  // Loads the only stored member; its ID at this moment decides which contracts the save rewrites.
  s->pickMember(0);
  typeAndLeave(*s, "txtFirstname", QStringLiteral("สมชัย"));
  typeAndLeave(*s, "txtNo", QStringLiteral("99"));
  type(*s, "txtFarmer", QStringLiteral("3100100000005")); // the contracts are found by the ID as loaded
  click(*s, "cmdSave");
  // Contracts were found, so the save goes through without the message that the next test expects.
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();

  for (const char* mindex : {"1234A0001000001/2567", "1234A0001000002/2568"}) {
    EXPECT_EQ(contractField(QString::fromLatin1(mindex), "firstname"), QStringLiteral("สมชัย")) << mindex;
    // Only the house number was entered, so the address is composed anew with the markers of the
    // empty parts kept.
    EXPECT_EQ(contractField(QString::fromLatin1(mindex), "address"), QStringLiteral("99 ม. ต. อ. จ."));
    // The contract keeps its old ID even though the member gets the new one.
    EXPECT_EQ(contractField(QString::fromLatin1(mindex), "farmer"), QStringLiteral("3100100000001"));
  }
  EXPECT_EQ(contractField(QStringLiteral("1234A0001000003/2568"), "firstname"), QStringLiteral("คนอื่น"));
  const data::Record m = *memberNumbered(QStringLiteral("123467/00001"));
  EXPECT_EQ(m.text(QStringLiteral("farmer")), QStringLiteral("3100100000005"));
  // Neither the changed first name nor the save touches this field, so the old text must still be
  // there.
  EXPECT_EQ(m.text(QStringLiteral("name")), QStringLiteral("ชื่อเดิม")) << "this screen never writes the full name";
}

TEST_F(OlderMemberScreensTest, OnePageSaysSoWhenNoContractCarriesTheIdAndStillSavesTheMember) {
  // The member names a contract number, but loan_rec has no row with this ID; the message depends
  // on the row.
  member(QStringLiteral("123467/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"),
         {{"rentno", QStringLiteral("00001/2567")}});
  auto s = open<members::OnePageMemberScreen>();
  s->pickMember(0);
  typeAndLeave(*s, "txtLastname", QStringLiteral("ใจงาม"));
  prompter.script(Answer::Ok);
  click(*s, "cmdSave");
  ASSERT_EQ(prompter.asked().size(), 1);
  EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("บัตรประชาชน ใน loan_rec  หาไม่พบ กรุณาตรวจสอบในฐานข้อมูล loan_rec "));
  // The message only informs: after Ok the member's new last name is stored all the same.
  EXPECT_EQ(memberNumbered(QStringLiteral("123467/00001"))->text(QStringLiteral("lastname")), QStringLiteral("ใจงาม"));
}

// The first save is refused for want of a contract number; the second, with nothing else changed,
// succeeds.
TEST_F(OlderMemberScreensTest, OnePageAddNumbersByCalendarYearAndNeedsAContractNumber) {
  // The stored number has fiscal-year digits and serial 7. The screen proposes serial 8 with
  // calendar-year digits, which holds on any day because that rule counts serials over the years.
  member(todays(NumberRule::FiscalYear, 7), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  auto s = open<members::OnePageMemberScreen>();
  click(*s, "cmdAddnew");
  EXPECT_EQ(text(*s, "txtRid"), todays(NumberRule::CalendarYear, 8));
  // The year field follows the fiscal year even though the number uses the calendar year, so from
  // October to December the two differ.
  EXPECT_EQ(text(*s, "txtRef_year"), members::registrationYear(QDate::currentDate()));
  leave(*s, "txtRid");
  typeAndLeave(*s, "txtFirstname", QStringLiteral("มาลี"));
  type(*s, "txtFarmer", QStringLiteral("3100100000002"));
  prompter.script(Answer::Ok);
  click(*s, "cmdNewSave");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("เลขสัญญาไม่ได้ป้อน กรุณาป้อนเลขสัญญา"));
  // Focus goes to the field that is missing, so the clerk can type it straight away.
  EXPECT_EQ(s->focusWidget(), control(*s, "txtRentno"));

  type(*s, "txtRentno", QStringLiteral("00009/2568"));
  click(*s, "cmdNewSave");
  // Still only the message of the refused attempt: the second save asked nothing.
  EXPECT_EQ(prompter.asked().size(), 1);
  EXPECT_TRUE(memberNumbered(todays(NumberRule::CalendarYear, 8)));
  // After an add the screen stays on the saved member as an ordinary correction, with the entry
  // still showing.
  EXPECT_EQ(s->state(), RecordState::Editing) << "no next member is started";
  EXPECT_EQ(text(*s, "txtFirstname"), QStringLiteral("มาลี"));
}

// The one-page register reads its sub-districts when the clerk enters the
// picker, not when it opens: until then the picker holds only its empty
// entry and says nothing of an empty list. A clerk Tabs in, types the code,
// leaves by Tab; the picked sub-district fills the address, and the save
// stores it.
TEST_F(OlderMemberScreensTest, OnePageSubDistrictPickerReadsItsListWhenEnteredAndStoresThePick) {
  auto s = open<members::OnePageMemberScreen>();
  clerk::sitAt(s.get());
  auto* picker = qobject_cast<QComboBox*>(control(*s, "cboTbone"));
  // Stops the test if the control is not a combo box, as the pointer is used from here on.
  ASSERT_NE(picker, nullptr);
  // This has to be checked before the picker gets the focus, because entering it loads the list.
  EXPECT_EQ(picker->count(), 1) << "nothing read before the clerk enters it";
  EXPECT_NE(picker->itemText(0), ui::EmptyChoices);

  click(*s, "cmdAddnew");
  // Remembered now, because the stored member is looked up by this proposed number after the save.
  const QString rid = text(*s, "txtRid");
  leave(*s, "txtRid");
  typeAndLeave(*s, "txtFirstname", QStringLiteral("มาลี"));
  type(*s, "txtFarmer", QStringLiteral("3100100000002"));
  typeAndLeave(*s, "txtRentno", QStringLiteral("00009/2568"));
  typeAndLeave(*s, "txtNo", QStringLiteral("7"));
  clerk::choose(picker, QStringLiteral("520102"));
  EXPECT_EQ(picker->count(), 4) << "the empty entry and the three sub-districts";
  EXPECT_TRUE(picker->currentText().startsWith(QStringLiteral("520102 หัวเวียง")));
  // The address fields are read only after the picker has been left.
  clerk::tab(s.get());
  EXPECT_FALSE(picker->hasFocus()) << "Tab leaves the picker";
  EXPECT_EQ(text(*s, "txtTbone"), QStringLiteral("หัวเวียง"));
  EXPECT_EQ(text(*s, "txtAphur"), QStringLiteral("เมืองลำปาง"));
  EXPECT_EQ(text(*s, "txtJwat"), QStringLiteral("ลำปาง"));
  // Entering again keeps the pick.
  picker->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(picker->currentText().startsWith(QStringLiteral("520102")));
  clerk::tab(s.get());
  prompter.script(Answer::Ok);
  click(*s, "cmdNewSave");
  // Other messages may appear during this save, but one with the Stop icon fails the test.
  for (const common::Message& m : prompter.asked())
    EXPECT_NE(m.icon, common::Icon::Stop) << m.text.toStdString();
  const std::optional<data::Record> stored = memberNumbered(rid);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->text(QStringLiteral("tbone")), QStringLiteral("หัวเวียง"));
  EXPECT_EQ(stored->text(QStringLiteral("aphur")), QStringLiteral("เมืองลำปาง"));
  EXPECT_EQ(stored->text(QStringLiteral("jwat")), QStringLiteral("ลำปาง"));
  // The composed address must contain the picked sub-district too, not just the separate field.
  EXPECT_TRUE(stored->text(QStringLiteral("address")).contains(QStringLiteral("หัวเวียง")));
}

// The list prints work with no member picked, while the request forms need an ID on the screen.
TEST_F(OlderMemberScreensTest, OnePagePrintsTheMemberListsAndTheThreeRequestForms) {
  member(QStringLiteral("123467/00002"), QStringLiteral("3100100000002"), QStringLiteral("สมหญิง"), QStringLiteral("รักดี"));
  member(QStringLiteral("123467/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  auto s = open<members::OnePageMemberScreen>();
  click(*s, "cmdprin");
  click(*s, "cmdprin1");
  ASSERT_EQ(printer.jobs().size(), 2);
  EXPECT_EQ(printer.jobs()[0].layout, QStringLiteral("frm_loan_cus"));
  EXPECT_EQ(printer.jobs()[1].layout, QStringLiteral("frm_loan_cus1"));
  // The member with the lower ID was stored second but comes first, so the list is in ID order.
  EXPECT_EQ(printer.jobs()[0].rows.value(0, QStringLiteral("farmer")).toString(), QStringLiteral("3100100000001"));
  EXPECT_EQ(printer.jobs()[0].rows.rows.size(), 2);

  // No member is picked yet, so the ID field is blank and the click must end in a message and no
  // job.
  prompter.script(Answer::Ok);
  click(*s, "cmdPrinReq");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย"));
  EXPECT_EQ(printer.jobs().size(), 2) << "no form without an ID";

  s->pickMember(0);
  click(*s, "cmdPrinReq");
  // Two list jobs from before plus three forms. The forms therefore sit at positions 2 to 4, which
  // the loop reads as 2 + i.
  ASSERT_EQ(printer.jobs().size(), 5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(printer.jobs()[2 + i].layout, QStringLiteral("loan_req_s%1").arg(i + 1));
    EXPECT_EQ(printer.jobs()[2 + i].rows.rows.size(), 1);
  }
}

// The save goes by the number on the screen; when no member has it, nothing is written, not even
// to the member that was picked.
TEST_F(OlderMemberScreensTest, ReducedEditSaveOfAnUnknownNumberSaysSoAndWritesNothing) {
  member(QStringLiteral("123467/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  auto s = open<members::ReducedMemberScreen>();
  EXPECT_EQ(s->windowTitle(), QStringLiteral("ข้อมูลหลักผู้ขาย"));
  s->pickMember(0);
  // Replaces the number of the loaded member with one that is not in the register.
  type(*s, "txtRid", QStringLiteral("999999/99999"));
  typeAndLeave(*s, "txtFirstname", QStringLiteral("เปลี่ยน"));
  prompter.script(Answer::Ok);
  click(*s, "cmdSave");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("รหัสนี้ไม่มีในระบบ"));
  EXPECT_EQ(prompter.asked().last().title, QStringLiteral("รายการตรวจสอบ"));
  EXPECT_EQ(memberNumbered(QStringLiteral("123467/00001"))->text(QStringLiteral("firstname")), QStringLiteral("สมชาย"));
}

// The other user's change comes after this screen has loaded the member and before it saves, and
// both changed the last name. The answer decides whose row remains.
TEST_F(OlderMemberScreensTest, ReducedCorrectionAsksAboutAFieldBothUsersChanged) {
  member(QStringLiteral("123467/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
    // Both rounds use the same row, so the last name and house number are first put back to what
    // they were before the previous round.
    data::Record start = *memberNumbered(QStringLiteral("123467/00001"));
    start.setValue(QStringLiteral("lastname"), QStringLiteral("ใจดี"));
    start.setValue(QStringLiteral("no"), QString());
    data::Table(*db, QStringLiteral("loan_cus")).update(start);
    auto s = open<members::ReducedMemberScreen>();
    s->pickMember(0);
    // A field that only this user changes, to show what happens to the rest of the entry when the
    // last name is in conflict.
    typeAndLeave(*s, "txtNo", QStringLiteral("77"));
    typeAndLeave(*s, "txtLastname", QStringLiteral("ใจงาม"));
    {
      // Writes through a connection of its own, as another workstation would. The table holds one
      // member, so first finds the right row.
      auto other = secondUser();
      data::Record theirs = *data::Table(*other, QStringLiteral("loan_cus")).first();
      theirs.setValue(QStringLiteral("lastname"), QStringLiteral("ผู้อื่นแก้"));
      data::Table(*other, QStringLiteral("loan_cus")).update(theirs);
    }
    prompter.script(answer);
    click(*s, "cmdSave");
    EXPECT_EQ(prompter.asked().last().text, QStringLiteral("คุณต้องการเปลี่ยนข้อมูลหรือไม่"));
    const data::Record now = *memberNumbered(QStringLiteral("123467/00001"));
    if (answer == Answer::No) {
      EXPECT_EQ(now.text(QStringLiteral("lastname")), QStringLiteral("ผู้อื่นแก้")) << "the other user's row stands";
      // No drops the whole correction, including the house number that nobody else had touched.
      EXPECT_TRUE(now.text(QStringLiteral("no")).isEmpty());
    } else {
      // Yes writes both fields of this user over the other user's row.
      EXPECT_EQ(now.text(QStringLiteral("lastname")), QStringLiteral("ใจงาม")) << "this user's value is kept";
      EXPECT_EQ(now.text(QStringLiteral("no")), QStringLiteral("77"));
    }
  }
}

// Unlike the one-page screen, this one saves without a contract number and accepts an ID that
// another member already has.
TEST_F(OlderMemberScreensTest, ReducedAddNumbersByCalendarYearAndStaysOnTheSavedMember) {
  member(QStringLiteral("123466/00125"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  auto s = open<members::ReducedMemberScreen>();
  click(*s, "cmdAddnew");
  // The stored 123466/00125 is from an earlier year, yet the serial runs on to 126 under the
  // current calendar-year digits.
  EXPECT_EQ(text(*s, "txtRid"), todays(NumberRule::CalendarYear, 126));
  EXPECT_EQ(text(*s, "txtRef_year"), members::registrationYear(QDate::currentDate())) << "the fiscal year";
  EXPECT_TRUE(control(*s, "cmdExit")->isEnabled()) << "nothing typed yet";
  leave(*s, "txtRid");
  typeAndLeave(*s, "txtFirstname", QStringLiteral("มาลี"));
  type(*s, "txtFarmer", QStringLiteral("3100100000001")); // an ID already registered is taken here
  type(*s, "txtDebt1", QStringLiteral("500.00"));
  type(*s, "txtIncome1", QStringLiteral("1200.00"));
  // The typed amount also appears in a second field on the screen.
  EXPECT_EQ(text(*s, "txtIncome1Shown"), QStringLiteral("1200.00"));
  click(*s, "cmdNewSave");
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
  const data::Record m = *memberNumbered(todays(NumberRule::CalendarYear, 126));
  // Only the first debt and the first income were typed, so the totals equal them; the save
  // computes both.
  EXPECT_EQ(m.decimal(QStringLiteral("debt")), baht("500.00"));
  EXPECT_EQ(m.decimal(QStringLiteral("income")), baht("1200.00"));
  // The add has turned into a correction of the saved member, so there is nothing unsaved and Exit
  // can close without asking.
  EXPECT_EQ(s->state(), RecordState::Editing);
  click(*s, "cmdExit");
  EXPECT_TRUE(prompter.asked().isEmpty()) << "Exit asks nothing";
  EXPECT_FALSE(s->isVisible());
  // Once the screen has closed, the session holds the ID of the member just saved.
  EXPECT_EQ(session.pfarmer, QStringLiteral("3100100000001"));
}

TEST_F(OlderMemberScreensTest, TheMenusOfferTheThreeMemberScreensWithThaiCaptions) {
  QList<ui::ScreenEntry> entries;
  // The callback takes the entries in the order of registration, and the checks below pick screens
  // by that position.
  members::registerScreens([&entries](ui::ScreenEntry e) { entries << e; });
  QStringList names;
  for (const ui::ScreenEntry& e : entries) {
    names << e.name;
    EXPECT_FALSE(e.caption.isEmpty());
    EXPECT_FALSE(e.administratorOnly);
  }
  EXPECT_EQ(names, (QStringList{QStringLiteral("frm_loan_cus1"), QStringLiteral("frm_loan_cus"), QStringLiteral("frm_loan_cus01")}))
      << "the quick-add window is opened by the screens that need it";

  // The entry's open function returns a plain pointer; the unique_ptr takes it over and deletes
  // the screen when the test ends.
  std::unique_ptr<QWidget> main(entries[0].open(*context));
  ASSERT_TRUE(main);
  EXPECT_EQ(main->objectName(), QStringLiteral("frm_loan_cus1"));
  EXPECT_EQ(main->windowModality(), Qt::NonModal);
  // The reduced screen comes back modal; the main window shows it as a window of its own.
  std::unique_ptr<QWidget> reduced(entries[2].open(*context));
  ASSERT_NE(reduced, nullptr);
  EXPECT_EQ(reduced->objectName(), QStringLiteral("frm_loan_cus01"));
  EXPECT_EQ(reduced->windowModality(), Qt::ApplicationModal);
}

// The stored title and first name are long texts that the clerk does not touch here. Saving an
// unrelated field must write them back in full.
TEST_F(OlderMemberScreensTest, SavingOnAnOlderScreenNeverCutsAStoredText) {
  const QString first = QStringLiteral("ประเสริฐศักดิ์สิทธิ์"); // 20 characters, as the main screen stores them
  member(QStringLiteral("123467/00001"), QStringLiteral("3100100000001"), first, QStringLiteral("ใจดี"),
         {{"sex", QStringLiteral("ว่าที่ร.ต.")}, {"rentno", QStringLiteral("00001/2567")}});
  // Both screens are built through their common base type, so one loop body can run the same steps
  // on each.
  for (auto open : {std::function<std::unique_ptr<members::MemberScreen>()>(
                        [this] { return std::make_unique<members::ReducedMemberScreen>(*context); }),
                    std::function<std::unique_ptr<members::MemberScreen>()>(
                        [this] { return std::make_unique<members::OnePageMemberScreen>(*context); })}) {
    auto s = open();
    SCOPED_TRACE(s->objectName().toStdString());
    // The second screen loads the row that the first one saved, so the texts have to survive both
    // saves.
    s->pickMember(0);
    typeAndLeave(*s, "txtNo", QStringLiteral("3"));
    // No loan_rec row exists for this ID, so the one-page screen reports that. The reduced screen
    // gets no script because it asks nothing.
    if (s->objectName() == QStringLiteral("frm_loan_cus"))
      prompter.script(Answer::Ok); // it says it found no contract to rewrite
    click(*s, "cmdSave");
    const data::Record m = *memberNumbered(QStringLiteral("123467/00001"));
    EXPECT_EQ(m.text(QStringLiteral("firstname")), first);
    EXPECT_EQ(m.text(QStringLiteral("sex")), QStringLiteral("ว่าที่ร.ต."));
    // A scripted answer still waiting would mean that the expected message never came up.
    EXPECT_EQ(prompter.remaining(), 0);
  }
}
