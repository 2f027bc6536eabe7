#include "inspection_fixture.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>

using ui::browser::BrowserScreen;

namespace {

QAbstractItemModel* gridModel(BrowserScreen& s) { return s.findChild<QTableView*>(QStringLiteral("Grid1"))->model(); }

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
  void SetUp() override {
    InspectionTest::SetUp();
    court1 = row("ปน.ศาล1/2545", "P2", "01");
    plain = row("00001/2546", "P1", "08");
    court2 = row("ปน.ศาล2/2545", "P1", "08");
    other = row("00002/2546", "P3", "02");
  }

  qint64 row(const char* rentno, const char* projcode, const char* code) {
    return add(QStringLiteral("loan_due"), {{QStringLiteral("rentno"), QString::fromUtf8(rentno)},
                                            {QStringLiteral("projcode"), QString::fromLatin1(projcode)},
                                            {QStringLiteral("code"), QString::fromLatin1(code)},
                                            {QStringLiteral("cuserid"), QStringLiteral("earlier")}});
  }

  QString code(qint64 rowno) { return stored(QStringLiteral("loan_due"), rowno).text(QStringLiteral("code")); }

  qint64 court1 = 0, plain = 0, court2 = 0, other = 0;
};

TEST_F(ScheduleBrowserTest, TheCourtCodeReachesEveryCourtRowOnlyThroughSave) {
  {
    auto s = open("ft_loan_due");
    s->press(QStringLiteral("Command10"));
    EXPECT_EQ((QStringList{"ปน.ศาล1/2545", "ปน.ศาล2/2545"}), shown(*s, "rentno"));
    EXPECT_EQ((QStringList{"08", "08"}), shown(*s, "code"));
    s->press(QStringLiteral("cmdExit"));
  }
  EXPECT_EQ(QStringLiteral("01"), code(court1));

  auto s = open("ft_loan_due");
  s->press(QStringLiteral("Command10"));
  s->press(QStringLiteral("cmdEdit"));
  s->press(QStringLiteral("cmdSave"));
  EXPECT_TRUE(prompter.texts().isEmpty());
  EXPECT_EQ(QStringLiteral("08"), code(court1));
  EXPECT_EQ(QStringLiteral("08"), code(court2));
  EXPECT_EQ(QStringLiteral("08"), code(plain));
  EXPECT_EQ(QStringLiteral("02"), code(other));
  EXPECT_EQ(QStringLiteral("earlier"), stored(QStringLiteral("loan_due"), court1).text(QStringLiteral("cuserid")));
}

TEST_F(ScheduleBrowserTest, StatusButtonsOnlyOrderAndKeepTheCourtFilter) {
  auto s = open("ft_loan_due");
  s->press(QStringLiteral("Command9"));
  EXPECT_EQ((QStringList{"ปน.ศาล2/2545", "ปน.ศาล1/2545"}), shown(*s, "rentno")); // by project
  s->press(QStringLiteral("Command6"));
  EXPECT_EQ(2, shown(*s, "rentno").size());
  s->press(QStringLiteral("Command7"));
  EXPECT_EQ(2, shown(*s, "rentno").size());
  s->press(QStringLiteral("Command5"));
  EXPECT_EQ(4, shown(*s, "rentno").size());
}

TEST_F(ScheduleBrowserTest, WithNoCourtRowTheCourtCodeShowsNothingAndChangesNothing) {
  data::Table(*db, QStringLiteral("loan_due")).mark(court1);
  data::Table(*db, QStringLiteral("loan_due")).mark(court2);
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
  EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("x"), Qt::EditRole));
  EXPECT_EQ(nullptr, s->findChild<QPushButton*>(QStringLiteral("cmdSave")));
  EXPECT_FALSE(s->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->isEnabled());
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
  s->clickCell(0, QStringLiteral("loandate"));
  EXPECT_FALSE(editable(*s, 0, "loandate"));
  EXPECT_FALSE(editable(*s, 0, "rid"));
  EXPECT_TRUE(editable(*s, 0, "paid"));
  EXPECT_EQ(QStringLiteral("2546"), s->year());
  // One colour whatever the flag.
  EXPECT_EQ(QColor(255, 200, 200), gridModel(*s)->index(0, 1).data(Qt::BackgroundRole).value<QColor>());
}
