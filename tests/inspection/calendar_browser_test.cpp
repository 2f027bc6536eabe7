/*
 * Drives the calendar browser screen ft_loan_duc, and its twin ft_loan_duc_sh, through clicks,
 * typing and button presses against stored rows. SetUp stores two contracts and keeps the row
 * numbers that the tests look up later. The tests follow a year row from the button that proposes
 * it to the save that stores it, and the second grid of loan_cnd rows that goes with the calendar.
 * Messages are answered by a scripted prompter, so an answer is scripted before each press that
 * should raise one, and the number of texts shows whether it did.
 */
#include "inspection_fixture.h"

#include <QTableView>

using common::Answer;
using common::Decimal;
using ui::browser::BrowserScreen;

// One contract's calendar: its first stored row is an instalment with
// rates 3 and 6.5, then a year row on 30/09/2003 and an instalment on
// 15/10/2003; a second contract with a rate change of code 5.
class CalendarBrowserTest : public InspectionTest {
protected:
  void SetUp() override {
    InspectionTest::SetUp();
    first = calendar("R1", "M1", QDate(2003, 4, 1), "7", "3.00", "6.50");
    yearEnd = calendar("R1", "M1", QDate(2003, 9, 30), "8", "2.00", "1.00");
    october = calendar("R1", "M1", QDate(2003, 10, 15), "7", "2.00", "1.00");
    calendar("R2", "M2", QDate(2004, 1, 1), "7", "4.00", "4.00");
    // This row has code 5 and is the one the second grid shows; the row added next has code 1 and
    // must stay out of it.
    rateChange = add(QStringLiteral("loan_cnd"), {{QStringLiteral("rid"), QStringLiteral("C2")},
                                                  {QStringLiteral("mindex"), QStringLiteral("M2")},
                                                  {QStringLiteral("types"), QStringLiteral("5")}});
    add(QStringLiteral("loan_cnd"), {{QStringLiteral("rid"), QStringLiteral("C1")},
                                     {QStringLiteral("mindex"), QStringLiteral("M1")},
                                     {QStringLiteral("types"), QStringLiteral("1")}});
  }

  qint64 calendar(const char* rid, const char* mindex, const QDate& due, const char* stu, const char* rate,
                  const char* rateC) {
    // The order key mindex1 is the contract key followed by the due date, such as M120030401. The
    // rate_n of 9.00 differs from the values given for rate, so a test can tell which of the two
    // fields a new row was filled from. The payment of 500000 units with two decimals is 5000.00.
    return add(QStringLiteral("loan_duc"),
               {{QStringLiteral("rid"), QString::fromLatin1(rid)},
                {QStringLiteral("mindex"), QString::fromLatin1(mindex)},
                {QStringLiteral("mindex1"), QString::fromLatin1(mindex) + due.toString(QStringLiteral("yyyyMMdd"))},
                {QStringLiteral("rentno"), QStringLiteral("00001/2546")},
                {QStringLiteral("duedate"), due},
                {QStringLiteral("stu"), QString::fromLatin1(stu)},
                {QStringLiteral("payrec"), QVariant::fromValue(Decimal::fromUnits(500000, 2))},
                {QStringLiteral("rate"), QString::fromLatin1(rate)},
                {QStringLiteral("rate_c"), QString::fromLatin1(rateC)},
                {QStringLiteral("rate_n"), QStringLiteral("9.00")},
                {QStringLiteral("code"), QStringLiteral("01")}});
  }

  int rowOf(BrowserScreen& s, qint64 rowno) {
    // Reads the remaining rows first, so that the search covers the whole calendar and -1 means
    // that the row is not there.
    s.rows().readAll();
    for (int i = 0; i < s.rows().size(); ++i)
      if (s.rows().rowno(i) == rowno)
        return i;
    return -1;
  }

  qint64 first = 0, yearEnd = 0, october = 0, rateChange = 0;
};

// The button adds a row due on 30 September of the year after the one in the box. The box is
// filled by the click from the row's date and may be typed over before the press.
TEST_F(CalendarBrowserTest, AYearRowClosesTheFiscalYearAfterTheClickedRow) {
  struct Case {
    const char* name;
    qint64 clicked;
    const char* typed; // typed into the fiscal-year box after the click; null: nothing
    int fiscalYear;    // what the click puts in the box
    QDate due;
  };
  const QList<Case> cases{
      {"a year row of Y gives 30 September of Y + 1", yearEnd, nullptr, 2003, QDate(2004, 9, 30)},
      {"an instalment of 15 October Y gives Y + 2", october, nullptr, 2004, QDate(2005, 9, 30)},
      {"a typed year Z gives Z + 1", yearEnd, "2010", 2003, QDate(2011, 9, 30)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A new screen for each case keeps the unsaved year row of one case out of the next.
    auto s = open("ft_loan_duc");
    s->clickCell(rowOf(*s, k.clicked), QStringLiteral("rid"));
    // The fiscal year runs from October to September and is named after the year it ends in:
    // 30/09/2003 belongs to 2003, but 15/10/2003 already to 2004.
    EXPECT_EQ(QString::number(k.fiscalYear), s->boxText(QStringLiteral("Text2")));
    if (k.typed)
      s->setBoxText(QStringLiteral("Text2"), QString::fromLatin1(k.typed));
    s->press(QStringLiteral("Command12"));
    ASSERT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(' ').toStdString();
    // The added row becomes the current one, so it can be read without searching for it.
    const data::Record added = *s->currentRecord();
    EXPECT_EQ(k.due, added.date(QStringLiteral("duedate")));
    EXPECT_EQ(QStringLiteral("M1") + k.due.toString(QStringLiteral("yyyyMMdd")), added.text(QStringLiteral("mindex1")));
    // From the contract's first stored row, not the clicked one.
    EXPECT_EQ(QStringLiteral("3.00"), added.decimal(QStringLiteral("rate_n")).toString());
    EXPECT_EQ(QStringLiteral("6.50"), added.decimal(QStringLiteral("rate_nc")).toString());
    EXPECT_EQ(QStringLiteral("8"), added.text(QStringLiteral("stu")));
    EXPECT_EQ(QStringLiteral("งวดตามบัญชี"), added.text(QStringLiteral("rcpno")));
    // The table has no row on that date yet: the press makes a pending row, which reaches the
    // database when it is saved.
    EXPECT_EQ(0, data::Table(*db, QStringLiteral("loan_duc")).count(QStringLiteral("\"duedate\" = ?"), {k.due}));
  }
}

TEST_F(CalendarBrowserTest, TheYearRowIsStoredBySaveAndRefusedWhereItCannotBe) {
  auto s = open("ft_loan_duc");
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("Command12")); // no row clicked yet
  EXPECT_EQ(1, prompter.texts().size());

  s->clickCell(rowOf(*s, first), QStringLiteral("rid"));
  s->setBoxText(QStringLiteral("Text2"), QStringLiteral("2002")); // 30/09/2003 is stored already
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("Command12"));
  s->setBoxText(QStringLiteral("Text2"), QStringLiteral("abc"));
  prompter.script(Answer::Ok);
  s->press(QStringLiteral("Command12"));
  // Three messages so far: no row clicked, a date already stored and a year that is not a number.
  // None of the three may leave a pending row behind.
  EXPECT_EQ(3, prompter.texts().size());
  EXPECT_FALSE(s->rows().hasPending());

  // The year 2004 in the box gives a row due on 30/09/2005, which is the date looked up after the
  // save.
  s->setBoxText(QStringLiteral("Text2"), QStringLiteral("2004"));
  s->press(QStringLiteral("Command12"));
  prompter.script(Answer::Ok);
  // The check for a date already taken must look at unsaved rows as well as stored ones, or a
  // second press would make the same year row twice.
  s->press(QStringLiteral("Command12")); // the pending row holds that date now
  EXPECT_EQ(4, prompter.texts().size());
  s->press(QStringLiteral("cmdEdit"));
  s->press(QStringLiteral("cmdSave"));
  const auto stored = data::Table(*db, QStringLiteral("loan_duc")).select(QStringLiteral("\"duedate\" = ?"), {QDate(2005, 9, 30)});
  ASSERT_EQ(1, stored.size());
  EXPECT_EQ(QStringLiteral("R1"), stored[0].text(QStringLiteral("rid")));
  // Fields the year row does not fill are stored as their empty values, 0 for a number and no date
  // for a time.
  EXPECT_EQ(qint64(0), stored[0].integer(QStringLiteral("item")));
  EXPECT_FALSE(stored[0].dateTime(QStringLiteral("date_e")).isValid());
}

TEST_F(CalendarBrowserTest, TheSecondGridFollowsTheContractAndRefusesToOverwriteAnotherClerk) {
  auto s = open("ft_loan_duc");
  auto* second = s->findChild<QTableView*>(QStringLiteral("Grid2"));
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(1, second->model()->rowCount()); // only code 5
  s->setCurrentRow(rowOf(*s, first));
  // Contract M1 has no row of code 5, so the second grid must drop its selection rather than keep
  // pointing at another contract's row.
  EXPECT_FALSE(second->currentIndex().isValid());
  s->setCurrentRow(s->rows().size() - 1); // M2 is last in calendar order
  EXPECT_EQ(0, second->currentIndex().row());

  const int cmdno = 9; // after the mark column
  // Typing into the second grid is stored at once, without the edit and save buttons that the
  // calendar rows need.
  ASSERT_TRUE(second->model()->setData(second->model()->index(0, cmdno), QStringLiteral("คำสั่ง 1"), Qt::EditRole));
  EXPECT_EQ(QStringLiteral("คำสั่ง 1"), stored(QStringLiteral("loan_cnd"), rateChange).text(QStringLiteral("cmdno")));

  // The other clerk changes amount while this screen goes on to edit cmdno. The write must still
  // be refused, so the conflict is judged by the row and not by the edited field.
  otherClerkSets(QStringLiteral("loan_cnd"), rateChange, {{QStringLiteral("amount"), QStringLiteral("10.00")}});
  prompter.script(Answer::Ok);
  second->model()->setData(second->model()->index(0, cmdno), QStringLiteral("คำสั่ง 2"), Qt::EditRole);
  EXPECT_EQ(1, prompter.texts().size());
  EXPECT_EQ(QStringLiteral("คำสั่ง 1"), stored(QStringLiteral("loan_cnd"), rateChange).text(QStringLiteral("cmdno")));
  // After the refusal the grid shows the other clerk's 10.00, so that the next edit starts from
  // the row as it is now stored.
  EXPECT_EQ(QStringLiteral("10.00"), second->model()->index(0, 17).data(Qt::DisplayRole).toString()); // refreshed
}

TEST_F(CalendarBrowserTest, TheTwinTakesNoTypingAboveButItsSecondGridStaysWritable) {
  auto s = open("ft_loan_duc_sh");
  auto* grid = s->findChild<QTableView*>(QStringLiteral("Grid1"));
  // The upper grid is refused at its model: the cell lacks the editable flag, so no editor can
  // open on it.
  EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable);
  auto* second = s->findChild<QTableView*>(QStringLiteral("Grid2"));
  // Column 9 is cmdno, as in the test above, and the value must reach the table directly.
  ASSERT_TRUE(second->model()->setData(second->model()->index(0, 9), QStringLiteral("คำสั่ง 3"), Qt::EditRole));
  EXPECT_EQ(QStringLiteral("คำสั่ง 3"), stored(QStringLiteral("loan_cnd"), rateChange).text(QStringLiteral("cmdno")));
}

TEST_F(CalendarBrowserTest, ClicksOnTheSecondGridFillTheBoxesFromTheRightRow) {
  // The second grid's row gets a rentno different from the calendar's 00001/2546, so the box shows
  // which of the two rows filled it.
  otherClerkSets(QStringLiteral("loan_cnd"), rateChange, {{QStringLiteral("rentno"), QStringLiteral("00009/2546")}});
  auto s = open("ft_loan_duc");
  s->clickCell(rowOf(*s, october), QStringLiteral("rid"));
  // A click on rid in the second grid takes the rentno from that grid's row but leaves txtRid as
  // the calendar click set it.
  s->clickSecondCell(0, QStringLiteral("rid"));
  EXPECT_EQ(QStringLiteral("00009/2546"), s->boxText(QStringLiteral("txtname")));
  EXPECT_EQ(QStringLiteral("R1"), s->boxText(QStringLiteral("txtRid"))); // the calendar row's, still

  // A click on mdate goes back to the calendar row clicked before: its rentno returns to the box,
  // and its date of 15/10/2003 gives the fiscal year 2004.
  s->clickSecondCell(0, QStringLiteral("mdate"));
  EXPECT_EQ(QStringLiteral("00001/2546"), s->boxText(QStringLiteral("txtname")));
  EXPECT_EQ(QStringLiteral("2004"), s->boxText(QStringLiteral("Text2")));
}
