/*
 * Opens the ft_loan_cnn browser on a few stored condition rows, presses buttons by name and
 * compares the rids left in the grid. Each test gets a fresh database, so SetUp's rows are its
 * entire content. A table of cases covers filters and orders; two further tests cover the linked
 * second grid and a button that leaves the rows unchanged.
 */
#include "inspection_fixture.h"

#include <QDateTime>
#include <QTableView>

using common::Answer;
using ui::browser::BrowserScreen;

namespace {
// Read once at program start, so the stored dates count from the same day even when a run crosses
// midnight.
const QDate Today = QDate::currentDate();
}

// Condition twins of three contracts, stored out of project order, and
// the rate changes of one of them.
class ConditionBrowserTest : public InspectionTest {
protected:
  // Only A and C carry today's date, B alone has types 1, and A alone has a Thai contract number,
  // so each of these filters leaves a different set.
  void SetUp() override {
    InspectionTest::SetUp();
    twin("A", "ปน.ศาล1/2545", "P2", "5", "M1", Today);
    twin("B", "00001/2546", "P1", "1", "M2", Today.addDays(-5));
    twin("C", "00002/2546", "P3", "5", "M3", Today);
    twin("D", "00003/2546", "P1", "5", "M2", Today.addDays(-1));
    // X2 is stored before X1, so stored order and rid order disagree about which rate change comes
    // first.
    for (const char* rid : {"X2", "X1"})
      add(QStringLiteral("loan_cnd"), {{QStringLiteral("rid"), QString::fromLatin1(rid)},
                                       {QStringLiteral("mindex"), QStringLiteral("M2")},
                                       {QStringLiteral("types"), QStringLiteral("5")}});
  }

  // rentno is read as UTF-8 because A's number holds Thai letters. mindex_1 repeats the rid, so
  // sorting by it gives A to D.
  void twin(const char* rid, const char* rentno, const char* projcode, const char* types, const char* mindex,
            const QDate& changed) {
    add(QStringLiteral("loan_cnn"), {{QStringLiteral("rid"), QString::fromLatin1(rid)},
                                     {QStringLiteral("rentno"), QString::fromUtf8(rentno)},
                                     {QStringLiteral("projcode"), QString::fromLatin1(projcode)},
                                     {QStringLiteral("types"), QString::fromLatin1(types)},
                                     {QStringLiteral("mindex"), QString::fromLatin1(mindex)},
                                     {QStringLiteral("mindex_1"), QString::fromLatin1(rid)},
                                     {QStringLiteral("date_e"), QDateTime(changed, QTime(10, 0))}});
  }
};

TEST_F(ConditionBrowserTest, ButtonSequencesGiveTheirRowsInTheirOrder) {
  struct Case {
    const char* name;
    QStringList presses;
    QStringList rids;
  };
  // In the third case A (P2) precedes C (P3); had Command7 dropped the filter, B and D of P1 would
  // come first.
  const QList<Case> cases{
      {"not yet paid is the edited-since filter", {"Command6"}, {"A", "C"}},
      {"edited since", {"Command8"}, {"A", "C"}},
      {"paid after it keeps the filter, by project", {"Command8", "Command7"}, {"A", "C"}},
      {"code 5 by mindex_1", {"Command9"}, {"A", "C", "D"}},
      {"stored order keeps the code filter", {"Command9", "Command4", "Command9", "Command1"}, {"A", "C", "D"}},
      {"court cases keep the order", {"Command2", "Command10"}, {"A"}},
      {"project order", {"Command4"}, {"B", "D", "A", "C"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto s = open("ft_loan_cnn");
    for (const QString& p : k.presses)
      s->press(p);
    EXPECT_EQ(k.rids, shown(*s, "rid"));
  }
}

TEST_F(ConditionBrowserTest, TheSecondGridMovesToTheContractsFirstRateChange) {
  auto s = open("ft_loan_cnn");
  auto* second = s->findChild<QTableView*>(QStringLiteral("Grid2"));
  s->setCurrentRow(1); // B, contract M2
  ASSERT_TRUE(second->currentIndex().isValid());
  EXPECT_EQ(QStringLiteral("X2"), second->model()->index(second->currentIndex().row(), 1).data().toString());
  s->setCurrentRow(0); // M1 has none
  EXPECT_FALSE(second->currentIndex().isValid());
  // Both rate changes stay listed: a move in the first grid filters nothing here.
  EXPECT_EQ(2, second->model()->rowCount());
}

TEST_F(ConditionBrowserTest, TheCourtCodeButtonSaysItChangesNothingOnTheConditionTwins) {
  auto s = open("ft_loan_cnn");
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("Command11"));
  EXPECT_EQ(1, prompter.texts().size());
  EXPECT_EQ(QStringList{"A"}, shown(*s, "rid"));
  EXPECT_FALSE(s->rows().hasPending());
}
