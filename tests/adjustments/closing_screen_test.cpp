#include "adjustments/screens/closing_screen.h"

#include "closing_fixture.h"
#include "support/doubles.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace closing_test;

class ClosingScreenTest : public ClosingFixture {
protected:
  void SetUp() override {
    ClosingFixture::SetUp();
    session.gcode = QStringLiteral("1234");
    context = std::make_unique<ui::ScreenContext>(
        ui::ScreenContext{*db, session, prompter, nullptr, &lists, nullptr, installation.root(), nullptr});
    screen = std::make_unique<adjustments::ClosingScreen>(*context);
  }

  QPushButton* button(const char* name) const {
    return screen->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  void click(const char* name) const {
    ASSERT_TRUE(button(name)->isEnabled()) << name;
    button(name)->click();
  }
  void leaveBudgetYear(const char* year) const {
    auto* box = screen->findChild<QLineEdit*>(QStringLiteral("txtRef_year"));
    box->setText(QString::fromLatin1(year));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
  }

  common::Session session;
  support::ScriptedPrompter prompter;
  support::ScriptedRowPresenter lists;
  std::unique_ptr<ui::ScreenContext> context;
  std::unique_ptr<adjustments::ClosingScreen> screen;
};

TEST_F(ClosingScreenTest, StepsWaitForTheBudgetYearAndCancelLeavesNoFlag) {
  contract("1234P010000001", "0.00");
  EXPECT_FALSE(button("cmdRec")->isEnabled());
  EXPECT_TRUE(button("cmdD")->isEnabled());
  leaveBudgetYear("2568");
  EXPECT_EQ(screen->fields().text(QStringLiteral("txtAcc_year")), QStringLiteral("2025"));

  click("cmdRec");
  click("cmdRcp");
  EXPECT_FALSE(button("cmdRec")->isEnabled());
  EXPECT_TRUE(screen->hasPendingChanges());
  click("cmdCancel1");
  EXPECT_FALSE(button("cmdSave1")->isEnabled());
  EXPECT_FALSE(flagged("loan_rec", "1234P010000001"));
  EXPECT_FALSE(flagged("loan_rcp", "1234P010000001"));

  // Run again after the year box is left again, and saved this time.
  leaveBudgetYear("2568");
  click("cmdRec");
  click("cmdSave1");
  EXPECT_TRUE(flagged("loan_rec", "1234P010000001"));
  EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(ClosingScreenTest, TheWorkCopyChainOffersOneButtonAtATime) {
  contract("1234P010000001", "0.00");
  const QStringList chain{QStringLiteral("cmdD"), QStringLiteral("cmdX"), QStringLiteral("cmdY"), QStringLiteral("cmdF")};
  for (int step = 0; step < chain.size(); ++step) {
    for (int other = 0; other < chain.size(); ++other)
      EXPECT_EQ(button(chain[other].toLatin1())->isEnabled(), other == step) << chain[other].toStdString();
    click(chain[step].toLatin1());
  }
  for (const QString& b : chain)
    EXPECT_FALSE(button(b.toLatin1())->isEnabled());
  ASSERT_EQ(lists.tables().size(), 1);
  EXPECT_EQ(lists.tables()[0].rows.size(), 2);
}

TEST_F(ClosingScreenTest, LeavingWithPendingStepsAsksFirst) {
  contract("1234P010000001", "0.00");
  leaveBudgetYear("2568");
  click("cmdRec");
  prompter.script(common::Answer::No);
  EXPECT_FALSE(screen->close());
  prompter.script(common::Answer::Yes);
  EXPECT_TRUE(screen->close());
  EXPECT_FALSE(flagged("loan_rec", "1234P010000001"));
}

} // namespace
