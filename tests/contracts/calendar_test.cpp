/*
 * Checks how a contract header, an instalment and the loan date turn into rows for the loan_duc
 * calendar. instalmentCalendarRows returns a list of numbered rows and leaves storing them to the
 * caller, so the rows of successive instalments can be joined and then inserted. The year-end rows
 * among them follow the fiscal year rule that is tested first.
 */
#include "contracts_fixture.h"

#include "contracts/calendar.h"

#include <stdexcept>

using namespace contracts;

namespace {

// The two rates differ, 6.00 and 3.00, so a swap of rate_n and rate_nc would show.
ContractHeader header() {
  ContractHeader h;
  h.rid = QStringLiteral("123404101/00001");
  h.mdate = QDate(1997, 11, 1);
  h.pvCode = QStringLiteral("1234");
  h.projcode = QStringLiteral("00259");
  h.projname = QStringLiteral("โครงการทดสอบ");
  h.rentno = QStringLiteral("00001/2541");
  h.prentno = QStringLiteral("123400001/2541");
  h.mindex = QStringLiteral("123400259") + h.rentno;
  h.code = QStringLiteral("01");
  h.rate = common::Decimal::fromString(u"6.00");
  h.rateC = common::Decimal::fromString(u"3.00");
  return h;
}

} // namespace

// From 1 October the end lies in the next calendar year, so 31 December 1996 gives 30 September
// 1997; an empty date gives an empty date.
TEST(FiscalYearEndTest, IsThirtySeptemberOfTheDatesFiscalYear) {
  struct Case {
    QDate date;
    QDate end;
  } const cases[] = {
      {QDate(1998, 10, 15), QDate(1999, 9, 30)}, {QDate(1998, 9, 15), QDate(1998, 9, 30)},
      {QDate(1997, 9, 30), QDate(1997, 9, 30)},  {QDate(1997, 10, 1), QDate(1998, 9, 30)},
      {QDate(1996, 12, 31), QDate(1997, 9, 30)}, {QDate(), QDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(fiscalYearEnd(c.date), c.end);
  }
}

TEST_F(ContractsTest, InstalmentsBringTheirCalendarRowsInterleavedByItem) {
  // Two instalments in one fiscal year as the loan date: two year-end rows share 30 September 1998.
  const QDate loanDate(1997, 11, 1);
  // The first instalment also brings a year-end row for the loan date, giving items 1 to 3; the
  // second adds just its own pair, 4 and 5, although it gets the same loan date. Instalment n thus
  // has item 2n, followed by its year end at 2n + 1.
  QList<data::Record> rows = instalmentCalendarRows(header(), 1, QDate(1998, 6, 30), baht("1000.00"), loanDate);
  rows << instalmentCalendarRows(header(), 2, QDate(1999, 6, 30), baht("2000.00"), loanDate);
  struct Expected {
    qint64 item;
    const char* stu;
    QDate due;
    const char* payrec;
  } const expected[] = {{1, "8", QDate(1998, 9, 30), "1000.00"}, {2, "7", QDate(1998, 6, 30), "1000.00"},
                        {3, "8", QDate(1998, 9, 30), "1000.00"}, {4, "7", QDate(1999, 6, 30), "2000.00"},
                        {5, "8", QDate(1999, 9, 30), "2000.00"}};
  ASSERT_EQ(rows.size(), int(std::size(expected)));
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const data::Record& r = rows[i];
    EXPECT_EQ(r.integer(QStringLiteral("item")), expected[i].item);
    EXPECT_EQ(r.text(QStringLiteral("stu")), QString::fromLatin1(expected[i].stu));
    EXPECT_EQ(r.text(QStringLiteral("rcpno")), r.text(QStringLiteral("stu")) == QStringLiteral("7") ? InstalmentLabel : FiscalYearEndLabel);
    EXPECT_EQ(r.date(QStringLiteral("duedate")), expected[i].due);
    EXPECT_EQ(r.decimal(QStringLiteral("payrec")), baht(expected[i].payrec));
    EXPECT_EQ(r.text(QStringLiteral("rid_it")), header().rid + QString::number(expected[i].item).rightJustified(2, u'0'));
    EXPECT_EQ(r.text(QStringLiteral("mindex1")), header().mindex + expected[i].due.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(r.decimal(QStringLiteral("rate_n")), baht("6.00"));
    EXPECT_EQ(r.decimal(QStringLiteral("rate_nc")), baht("3.00"));
    EXPECT_TRUE(r.text(QStringLiteral("cuserid")).isEmpty());
    EXPECT_EQ(r.integer(QStringLiteral("tps")), 0);
  }
  data::Table calendar(*db, QStringLiteral("loan_duc"));
  for (const data::Record& r : rows)
    calendar.insert(r);
  // The table accepts both year-end rows with one due date, and so with one mindex1.
  EXPECT_EQ(calendar.count(QStringLiteral("stu = ? AND duedate = ?"), {QStringLiteral("8"), QDate(1998, 9, 30)}), 2);
}

// An empty date is refused wherever a row depends on it: the loan date for instalment 1, the due
// date for instalment 2 even though its loan date is given.
TEST(FiscalYearEndRowTest, RefusesARowWithoutItsDate) {
  EXPECT_THROW((void)fiscalYearEndRow(header(), 3, QDate(), common::Decimal()), std::invalid_argument);
  EXPECT_THROW((void)instalmentCalendarRows(header(), 1, QDate(1998, 6, 30), common::Decimal(), QDate()),
               std::invalid_argument);
  EXPECT_THROW((void)instalmentCalendarRows(header(), 2, QDate(), common::Decimal(), QDate(1997, 11, 1)),
               std::invalid_argument);
}
