/*
 * Checks the schedule screens ft_loan_due, ft_loan_dus and ft_loan_duc, the twin ft_loan_due_sh
 * and the disbursement screen ft_loan_iss. The same four rows are seeded in each of the three
 * schedule tables, and their row numbers are kept by table name, so that one test body can run
 * over all three screens. What a screen shows is compared with what its table holds, since a new
 * code stays pending until cmdEdit and cmdSave.
 */
#include "inspection_fixture.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>

using ui::browser::BrowserScreen;

namespace {

// The view is used without a check, so the screen must have a table view named Grid1.
QAbstractItemModel* gridModel(BrowserScreen& s) { return s.findChild<QTableView*>(QStringLiteral("Grid1"))->model(); }

// A mark column, where the spec has one, comes first in the grid and shifts the others: the field
// at position 2 of the spec is then grid column 3. An unknown field gives −1.
int columnOf(BrowserScreen& s, const char* field) {
  for (int i = 0; i < s.spec().columns.size(); ++i)
    if (s.spec().columns[i].field == QString::fromLatin1(field))
      return i + (s.spec().markColumn ? 1 : 0);
  return -1;
}

bool editable(BrowserScreen& s, int row, const char* field) {
  return gridModel(s)->flags(gridModel(s)->index(row, columnOf(s, field))).testFlag(Qt::ItemIsEditable);
}

} // namespace

// Schedule rows of two court-case contracts and one ordinary contract.
class ScheduleBrowserTest : public InspectionTest {
protected:
  // The values in the braces are evaluated from left to right, so the rows are added in the order
  // of Four's members. The tests rely on that order. Of the court rows the first has code 01 and
  // the second already has 08.
  void SetUp() override {
    InspectionTest::SetUp();
    for (const char* table : {"loan_due", "loan_dus", "loan_duc"}) {
      const QString t = QString::fromLatin1(table);
      rows.insert(t, Four{row(t, "ปน.ศาล1/2545", "P2", "01"), row(t, "00001/2546", "P1", "08"),
                          row(t, "ปน.ศาล2/2545", "P1", "08"), row(t, "00002/2546", "P3", "02")});
    }
  }

  // The court-code button of a screen: the action captioned so.
  static QString courtButton(const BrowserScreen& s) {
    // Searched by caption, so that a test need not know which control has the button on each
    // screen. Without such an action the result is an empty name.
    for (const auto& a : s.spec().actions)
      if (a.caption == QStringLiteral("โอน code 08 ฟ้องศาล"))
        return a.control;
    return {};
  }

  // The user "earlier" is there to show later whether a save stamped the row.
  qint64 row(const QString& table, const char* rentno, const char* projcode, const char* code) {
    return add(table, {{QStringLiteral("rentno"), QString::fromUtf8(rentno)},
                                            {QStringLiteral("projcode"), QString::fromLatin1(projcode)},
                                            {QStringLiteral("code"), QString::fromLatin1(code)},
                                            {QStringLiteral("cuserid"), QStringLiteral("earlier")}});
  }

  // Reads the table and not the screen, so a pending code does not show here.
  QString code(const QString& table, qint64 rowno) { return stored(table, rowno).text(QStringLiteral("code")); }

  const QString Due = QStringLiteral("loan_due");

  // The order of the members matters: SetUp fills them and the court-code test unpacks them by
  // position.
  struct Four {
    qint64 court1, plain, court2, other;
  };
  QHash<QString, Four> rows;
};

TEST_F(ScheduleBrowserTest, TheCourtCodeReachesEveryCourtRowOnlyThroughSave) {
  for (const char* screen : {"ft_loan_due", "ft_loan_dus", "ft_loan_duc"}) {
    SCOPED_TRACE(screen);
    const QString table = inspection::inspectionSpec(QString::fromLatin1(screen)).table;
    const auto [c1, p, c2, o] = rows[table];
    {
      auto s = open(screen);
      s->press(QStringLiteral("Command1"));
      s->press(courtButton(*s));
      EXPECT_EQ((QStringList{"ปน.ศาล1/2545", "ปน.ศาล2/2545"}), shown(*s, "rentno")); // the order stays
      EXPECT_EQ((QStringList{"08", "08"}), shown(*s, "code"));
      // Leaving with the change pending asks first; Yes drops it.
      prompter.script(common::Answer::Yes);
      // The question is answered during the press, so the answer had to be scripted before it.
      // None remaining proves that the question came.
      s->press(QStringLiteral("cmdExit"));
      EXPECT_EQ(prompter.remaining(), 0);
      EXPECT_FALSE(s->isVisible());
      // A fresh prompter, so that the check for no messages after the save does not count the
      // question asked on leaving.
      prompter = support::ScriptedPrompter();
    }
    // The first court row still has its old code: the dropped change never reached the table.
    EXPECT_EQ(QStringLiteral("01"), code(table, c1));

    auto s = open(screen);
    s->press(courtButton(*s));
    s->press(QStringLiteral("cmdEdit"));
    s->press(QStringLiteral("cmdSave"));
    EXPECT_TRUE(prompter.texts().isEmpty());
    // Only the first court row really changes, from 01 to 08. The ordinary contract had 08 from
    // the start, and the other one keeps 02.
    EXPECT_EQ(QStringLiteral("08"), code(table, c1));
    EXPECT_EQ(QStringLiteral("08"), code(table, c2));
    EXPECT_EQ(QStringLiteral("08"), code(table, p));
    EXPECT_EQ(QStringLiteral("02"), code(table, o));
    // The save writes the code without putting the current user on the row.
    EXPECT_EQ(QStringLiteral("earlier"), stored(table, c1).text(QStringLiteral("cuserid")));
  }
}

TEST_F(ScheduleBrowserTest, StatusButtonsOnlyOrderAndKeepTheCourtFilter) {
  auto s = open("ft_loan_due");
  s->press(QStringLiteral("Command9"));
  // The second court row belongs to P1 and the first to P2, so ordering by project turns them
  // round.
  EXPECT_EQ((QStringList{"ปน.ศาล2/2545", "ปน.ศาล1/2545"}), shown(*s, "rentno")); // by project
  s->press(QStringLiteral("Command6"));
  EXPECT_EQ(2, shown(*s, "rentno").size());
  s->press(QStringLiteral("Command7"));
  EXPECT_EQ(2, shown(*s, "rentno").size());
  // Command5 lifts the filter, and all four seeded rows are back.
  s->press(QStringLiteral("Command5"));
  EXPECT_EQ(4, shown(*s, "rentno").size());
}

TEST_F(ScheduleBrowserTest, WithNoCourtRowTheCourtCodeShowsNothingAndChangesNothing) {
  // With both court rows marked, the court-code button finds no row to show or change, and it
  // gives no message either.
  data::Table(*db, Due).mark(rows[Due].court1);
  data::Table(*db, Due).mark(rows[Due].court2);
  auto s = open("ft_loan_due");
  s->press(QStringLiteral("Command10"));
  EXPECT_TRUE(shown(*s, "rentno").isEmpty());
  EXPECT_FALSE(s->rows().hasPending());
  EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST_F(ScheduleBrowserTest, TheLastColumnOfTheScheduleShowsTheChangeStamp) {
  auto s = open("ft_loan_due");
  const int last = gridModel(*s)->columnCount() - 1;
  EXPECT_EQ(QStringLiteral("Date_e"), gridModel(*s)->headerData(last, Qt::Horizontal, Qt::DisplayRole).toString());
  EXPECT_EQ(QStringLiteral("date_e"), s->spec().columns.last().field);
  EXPECT_FALSE(s->spec().columns.last().click);
}

TEST_F(ScheduleBrowserTest, ATwinTakesNoTypingAndNoMarkAndItsCancelStaysDisabled) {
  auto s = open("ft_loan_due_sh");
  auto* model = gridModel(*s);
  for (int c = 0; c < model->columnCount(); ++c)
    EXPECT_FALSE(model->flags(model->index(0, c)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
  // Writing to the model directly is refused as well, not only typing through the flags.
  EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("x"), Qt::EditRole));
  // The twin has no save button at all, while its cancel button exists but is disabled.
  EXPECT_EQ(nullptr, s->findChild<QPushButton*>(QStringLiteral("cmdSave")));
  EXPECT_FALSE(s->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled());
  // A click still works in the twin and puts the contract number in the box, even from the date_e
  // column.
  s->clickCell(0, QStringLiteral("date_e"));
  EXPECT_EQ(QStringLiteral("ปน.ศาล1/2545"), s->boxText(QStringLiteral("txtname")));
  // The twin's two buttons of one caption give two orders.
  s->press(QStringLiteral("Command2"));
  EXPECT_EQ(QStringLiteral("rentno"), s->rows().order());
  s->press(QStringLiteral("Command3"));
  EXPECT_EQ(QStringLiteral("mindex"), s->rows().order());
}

TEST_F(ScheduleBrowserTest, DisbursementColumnsCloseAtTheFirstClickInTheFirstTen) {
  add(QStringLiteral("loan_iss"), {{QStringLiteral("rentno"), QStringLiteral("00001/2546")}});
  auto s = open("ft_loan_iss");
  EXPECT_TRUE(editable(*s, 0, "loandate"));
  s->clickCell(0, QStringLiteral("principle")); // column 11: only moves
  EXPECT_TRUE(editable(*s, 0, "loandate"));
  EXPECT_EQ(QString(), s->boxText(QStringLiteral("txtname")));
  // This click lies within the first ten columns and closes loandate and rid, while paid stays
  // open.
  s->clickCell(0, QStringLiteral("loandate"));
  EXPECT_FALSE(editable(*s, 0, "loandate"));
  EXPECT_FALSE(editable(*s, 0, "rid"));
  EXPECT_TRUE(editable(*s, 0, "paid"));
  EXPECT_EQ(QStringLiteral("2546"), s->year());
  // One colour whatever the flag.
  EXPECT_EQ(QColor(255, 200, 200), gridModel(*s)->index(0, 1).data(Qt::BackgroundRole).value<QColor>());
}
