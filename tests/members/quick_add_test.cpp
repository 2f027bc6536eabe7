/*
 * Drives the quick-add member window headless and checks both its controls and the rows that reach
 * the database. Each test opens the window through open(), works it by control name with the
 * fixture's helpers, then reads the stored members back. An answer has to be scripted on the
 * prompter before the step that makes the window ask. A closed window may already be deleted, so
 * the tests hold it in a QPointer and check the pointer before its visibility.
 */
#include "members/member_registry.h"
#include "members/screens/quick_add.h"
#include "screen_fixture.h"

#include <QPointer>

using common::Answer;
using members::NumberRule;

class QuickAddTest : public MemberScreenFixture {
protected:
  QPointer<QWidget> open(const QString& farmer) {
    session.pfarmer = farmer;
    // The ID must be in the session before this call, because the window is handed nothing but the
    // context.
    QPointer<QWidget> w = members::openQuickAdd(*context);
    // The request-intake screen releases the ID as soon as the window is open.
    session.pfarmer.clear();
    return w;
  }
};

TEST_F(QuickAddTest, OpenedWithANewIdItStoresOneMemberThatALaterLookUpFinds) {
  // The stored member takes its year digits from the fiscal-year rule, the expected new number
  // from the calendar-year rule. Going from 00004 to 00005 therefore has to work even on a day
  // when the two rules give different digits.
  member(todays(NumberRule::FiscalYear, 4), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  QPointer<QWidget> w = open(QStringLiteral("3100100000077"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->objectName(), QStringLiteral("frm_loan_cus0"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(w->isModal()) << "the calling screen goes on";
  EXPECT_EQ(idValue(*w), QStringLiteral("3100100000077"));
  EXPECT_EQ(text(*w, "txtRid"), todays(NumberRule::CalendarYear, 5)) << "calendar digits, the office's serial going on";
  EXPECT_FALSE(control(*w, "cmdDelete")->isVisibleTo(w));
  EXPECT_TRUE(control(*w, "cmdExit")->isVisibleTo(w) && control(*w, "cmdExit")->isEnabled()) << "Exit works in any state";

  leave(*w, "txtRid");
  typeAndLeave(*w, "txtSex", QStringLiteral("นาง"));
  typeAndLeave(*w, "txtFirstname", QStringLiteral("มาลี"));
  typeAndLeave(*w, "txtLastname", QStringLiteral("ศรีสุข"));
  typeAndLeave(*w, "txtNo", QStringLiteral("8"));
  choose(*w, "cboJwat", QStringLiteral("52"));
  choose(*w, "cboTbone", QStringLiteral("เวียงเหนือ"));
  // Nobody types the district: it follows from the chosen sub-district, whose fixture row names
  // it.
  EXPECT_EQ(text(*w, "txtAphur"), QStringLiteral("เมืองลำปาง"));
  typeAndLeave(*w, "txtPostal", QStringLiteral("52000"));
  // The village typed after the postal code keeps the postal code in the address.
  typeAndLeave(*w, "txtMoo", QStringLiteral("4"));
  EXPECT_EQ(text(*w, "txtAddress"), QStringLiteral("8 ม.4 ต.เวียงเหนือ อ.เมืองลำปาง จ.ลำปาง 52000"));

  click(*w, "cmdNewSave");
  EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.texts().join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(!w || !w->isVisible()) << "the window closes once the member is stored";

  const auto found = members::memberByFarmer(*db, QStringLiteral("3100100000077"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->text(QStringLiteral("rid")), todays(NumberRule::CalendarYear, 5));
  EXPECT_EQ(found->text(QStringLiteral("name")), QStringLiteral("นางมาลี  ศรีสุข"));
  EXPECT_EQ(found->text(QStringLiteral("address")), QStringLiteral("8 ม.4 ต.เวียงเหนือ อ.เมืองลำปาง จ.ลำปาง 52000"));
  // This is the office code of the session, not the 52 of the province chosen for the address.
  EXPECT_EQ(found->text(QStringLiteral("pv_code")), QStringLiteral("1234"));
  EXPECT_EQ(found->date(QStringLiteral("mdate")), QDate::currentDate());
  EXPECT_TRUE(found->text(QStringLiteral("ref_year")).isEmpty());
  EXPECT_TRUE(found->decimal(QStringLiteral("area")).isZero());
  EXPECT_EQ(storedNumbers().size(), 2);
}

TEST_F(QuickAddTest, AnIdRegisteredElsewhereIsRefusedWhenLeftAndAgainAtSave) {
  member(QStringLiteral("123467/00001"), QStringLiteral("3100100000001"), QStringLiteral("สมชาย"), QStringLiteral("ใจดี"));
  QPointer<QWidget> w = open(QStringLiteral("3100100000001"));
  prompter.script(Answer::Ok);
  leave(*w, "txtFarmer");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("เลขบัตรประชาชนนี้มีแล้ว เพิ่มไม่ได้ กรุณาตรวจสอบ"));
  EXPECT_TRUE(idValue(*w).isEmpty());

  // A second window stores the same new ID first.
  type(*w, "txtFarmer", QStringLiteral("3100100000088"));
  typeAndLeave(*w, "txtFirstname", QStringLiteral("มาลี"));
  // The row goes straight into the database after the ID was typed, so the ID was still free at
  // that moment. Only a fresh look-up during the save can find the duplicate.
  member(QStringLiteral("123467/00009"), QStringLiteral("3100100000088"), QStringLiteral("มาลี"), QStringLiteral("ก่อน"));
  prompter.script(Answer::Ok);
  click(*w, "cmdNewSave");
  EXPECT_EQ(prompter.asked().last().text, QStringLiteral("เลขบัตรประชาชนนี้มีแล้ว เพิ่มไม่ได้ กรุณาตรวจสอบ"));
  EXPECT_TRUE(w->isVisible());
  // Both rows were put there by the test itself; the refused save added none.
  EXPECT_EQ(storedNumbers().size(), 2);
  prompter.script(Answer::Yes); // the close box asks before dropping the typed member
  w->close();
  EXPECT_TRUE(!w || !w->isVisible());
}

TEST_F(QuickAddTest, AfterCancelNothingCanBeSavedAndExitClosesWithoutAQuestion) {
  QPointer<QWidget> w = open(QString());
  typeAndLeave(*w, "txtFirstname", QStringLiteral("มาลี"));
  click(*w, "cmdCancel");
  EXPECT_TRUE(text(*w, "txtFirstname").isEmpty());
  EXPECT_FALSE(control(*w, "cmdNewSave")->isVisibleTo(w));
  EXPECT_FALSE(typeable(*w, "txtFirstname"));
  click(*w, "cmdExit");
  // A name had been typed, but Cancel already dropped it, so Exit finds nothing left to ask about.
  EXPECT_TRUE(prompter.asked().isEmpty());
  EXPECT_TRUE(!w || !w->isVisible());
  EXPECT_TRUE(storedNumbers().isEmpty());
}
