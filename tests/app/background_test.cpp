/*
 * Checks the clock texts, the background screen and the about window against fixed inputs. The two
 * clock tests call plain functions, while the others build a widget on the shell fixture and read
 * its child boxes by object name. The background test depends on order: the profile row goes in
 * first, building the screen fills the session and the boxes, and a tick then writes the time and
 * date.
 */
#include "app/clock.h"
#include "app/shell/background_screen.h"
#include "common/thai_calendar.h"
#include "data/table.h"
#include "shell_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(ClockTest, WritesTheTimeInEitherFormat) {
  struct Case {
    QTime time;
    // 1 keeps the 24-hour text; 0 takes 12 off from 13 o'clock on and leaves that hour unpadded,
    // so 13:05:09 gives 1:05:09, yet noon stays 12 and midnight 00.
    int format;
    const char* expected;
  } const cases[] = {
      {QTime(13, 5, 9), 1, "13:05:09"}, {QTime(13, 5, 9), 0, "1:05:09"}, {QTime(12, 30, 0), 0, "12:30:00"},
      {QTime(0, 15, 0), 0, "00:15:00"}, {QTime(23, 59, 59), 0, "11:59:59"}, {QTime(9, 0, 0), 1, "09:00:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::clockText(c.time, c.format), QString::fromLatin1(c.expected)) << c.expected;
}

TEST(ClockTest, BudgetYearStandsAfterFourBlanks) {
  EXPECT_EQ(app::budgetYearText(QStringLiteral("2569")), QStringLiteral("ปีงบประมาณ    2569"));
  // An empty year drops the four blanks too, not just the digits.
  EXPECT_EQ(app::budgetYearText(QString()), QStringLiteral("ปีงบประมาณ"));
}

class BackgroundTest : public shelltest::ShellTest {};

TEST_F(BackgroundTest, ShowsTheOfficeAndYearAndTheClockAfterATick) {
  data::Record p(data::tableSchema(QStringLiteral("profile")));
  p.setValue(QStringLiteral("mcompany"), QStringLiteral("สำนักงานจังหวัดน่าน"));
  p.setValue(QStringLiteral("tprovince"), QStringLiteral("น่าน"));
  p.setValue(QStringLiteral("ref_year"), QStringLiteral("2570"));
  // Must come before the screen is built, since the checks follow its constructor with no reload
  // between.
  data::Table(*db, QStringLiteral("profile")).insert(p);
  common::Session session;
  ui::ScreenContext context{*db, session, prompter};
  app::BackgroundScreen screen(context);

  EXPECT_EQ(session.tcompany, QStringLiteral("สำนักงานจังหวัดน่าน")) << "the office name as titles show it";
  EXPECT_EQ(session.ramdrv, QStringLiteral("loan/"));
  EXPECT_TRUE(session.gcode.isEmpty()) << "the first data screen loads the office code";
  EXPECT_EQ(shelltest::child<QLineEdit>(screen, QStringLiteral("Text1"))->text(), QStringLiteral("ปีงบประมาณ    2570"));
  EXPECT_TRUE(shelltest::child<QLineEdit>(screen, QStringLiteral("txtTime"))->text().isEmpty()) << "until the first tick";
  EXPECT_EQ(shelltest::child<QLineEdit>(screen, QStringLiteral("txtTcompany"))->focusPolicy(), Qt::NoFocus);

  screen.timeformat = 0;
  // Passing the moment in keeps the result independent of the machine's clock.
  screen.tick(QDateTime(QDate(2026, 12, 21), QTime(13, 5, 9)));
  EXPECT_EQ(shelltest::child<QLineEdit>(screen, QStringLiteral("txtTime"))->text(), QStringLiteral("1:05:09"));
  EXPECT_EQ(shelltest::child<QLineEdit>(screen, QStringLiteral("txtDate"))->text(), common::datethai(QDate(2026, 12, 21)));
}

TEST_F(BackgroundTest, AboutShowsEmptyVersionAndDateAsTheirCaptionsAlone) {
  common::Session session;
  session._systems = QStringLiteral("ระบบงาน");
  app::AboutWindow about(session, installation.root());
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Application"));
  // The blank after the colon is part of the expected text.
  EXPECT_EQ(shelltest::child<QLabel>(about, QStringLiteral("lblVersion"))->text(), QStringLiteral("Version : "));
  EXPECT_EQ(shelltest::child<QLabel>(about, QStringLiteral("lblDate"))->text(), QStringLiteral("Date : "));
  EXPECT_EQ(shelltest::child<QPushButton>(about, QStringLiteral("cmdExit"))->text(), QStringLiteral("จบ"));
}
