#include "members/member_registry.h"
#include "members/screens/main_member_screen.h"
#include "members/screens/quick_add.h"
#include "screen_fixture.h"

#include <QPointer>

using common::Answer;
namespace msg = common::messages;

namespace {

const QString NewId = QStringLiteral("3100100000077");

// A member screen that registers members, opened adding a member with the
// new ID and everything else a save needs.
struct Registering {
  const char* name;
  std::function<QWidget*(ui::ScreenContext&)> open;
  QString taken; // the screen's message for an ID already registered
};

} // namespace

// Two clerks register the same new national ID at the same time, each on
// his own connection: the second saves while the first is between his
// screen's checks and the write.
class MemberRaceTest : public MemberScreenFixture {
protected:
  static void fill(QWidget& s) {
    typeAndLeave(s, "txtSex", QStringLiteral("นาย"));
    typeAndLeave(s, "txtFirstname", QStringLiteral("สมปอง"));
    typeAndLeave(s, "txtLastname", QStringLiteral("ดีมาก"));
    type(s, "txtFarmer", NewId);
  }
};

TEST_F(MemberRaceTest, TheFirstClerkGetsTheScreensMessageAndNothingOfHisSaveIsStored) {
  const Registering screens[] = {
      {"member screen",
       [](ui::ScreenContext& c) -> QWidget* {
         auto* s = new members::MainMemberScreen(c);
         s->show();
         click(*s, "cmdAddnew");
         return s;
       },
       QStringLiteral("บัตรประชาชนนี้มีแล้ว กรุณาตรวจสอบ")},
      {"quick-add window",
       [](ui::ScreenContext& c) {
         c.session.pfarmer = NewId;
         QWidget* w = members::openQuickAdd(c);
         c.session.pfarmer.clear();
         return w;
       },
       QStringLiteral("เลขบัตรประชาชนนี้มีแล้ว เพิ่มไม่ได้ กรุณาตรวจสอบ")},
  };
  for (const Registering& r : screens) {
    SCOPED_TRACE(r.name);
    data::Table(*db, QStringLiteral("loan_cus")).zap();
    prompter = support::ScriptedPrompter();
    QPointer<QWidget> mine = r.open(*context);
    ASSERT_TRUE(mine);
    fill(*mine);
    const QString myNumber = text(*mine, "txtRid");

    auto otherDb = secondUser();
    support::ScriptedPrompter otherPrompter;
    common::Session otherSession = session;
    ui::ScreenContext otherContext{*otherDb, otherSession, otherPrompter, &printer, &rows, nullptr, installation.root(), nullptr};
    QPointer<QWidget> theirs = r.open(otherContext);
    ASSERT_TRUE(theirs);
    fill(*theirs);
    // A number of his own, so that only the ID is shared.
    const QString otherNumber = myNumber.left(myNumber.size() - 1) + QLatin1Char('9');
    type(*theirs, "txtRid", otherNumber);

    {
      support::AtSaveStep race(data::SaveStep::BeforeLock, [&] { click(*theirs, "cmdNewSave"); });
      prompter.script(Answer::Ok);
      click(*mine, "cmdNewSave");
    }
    EXPECT_TRUE(otherPrompter.asked().isEmpty()) << otherPrompter.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(prompter.asked().size(), 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompter.asked()[0].text, r.taken);
    EXPECT_EQ(prompter.asked()[0].title, msg::CheckTitle);
    EXPECT_EQ(prompter.asked()[0].icon, common::Icon::Stop);
    ASSERT_TRUE(mine && mine->isVisible()) << "the first clerk's entry stays on screen";
    EXPECT_EQ(mine->focusWidget(), control(*mine, "txtFarmer"));
    EXPECT_EQ(text(*mine, "txtFirstname"), QStringLiteral("สมปอง"));
    EXPECT_EQ(storedNumbers(), QStringList{otherNumber});
    EXPECT_EQ(data::Table(*db, QStringLiteral("loan_cus")).count(QStringLiteral("farmer = ?"), {NewId}), 1);
    delete mine.data();
    delete theirs.data();
  }
}
