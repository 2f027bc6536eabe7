/*
 * Checks the calendar rows that bank::CalendarSet adds to loan_duc from the contracts in loan_rec
 * and the instalments in loan_dus. A test stores its contracts and instalments first, then lets a
 * set rebuild, renumber or run the year cases, and reads the result from pending() or, after
 * save(), from the table itself. Rows of stu 7 stand for instalments and rows of stu 8 for 30
 * September, the last day of a fiscal year that starts on 1 October.
 */
#include "bank/fiscal_year_rows.h"
#include "bank_fixture.h"

class FiscalYearRows : public BankFixture {
protected:
  [[nodiscard]] QString work() const { return QDir(root()).filePath(QStringLiteral("v_dus.dbf")); }
  // The principal defaults to 0 and the rebuild tests still expect their rows; the year cases pass
  // a value because their outcome depends on it. rate and rate_c differ so that a calendar row
  // taking the wrong one shows in its rate_s.
  void contract(const char* mindex, QDate lent, const char* principal = "0") {
    store("loan_rec", {{"rid", QString::fromLatin1(mindex) + QStringLiteral("R")},
                       {"mindex", QString::fromLatin1(mindex)},
                       {"loandate", lent},
                       {"dcapital", amount(principal)},
                       {"rate", amount("3.00")},
                       {"rate_c", amount("7.50")}});
  }
  // rid repeats the contract's rid, and rid_it adds the item padded to two digits: contract A,
  // item 1 gives AR and AR01.
  void instalment(const char* mindex, int item, QDate due, const char* payrec) {
    store("loan_dus", {{"rid", QString::fromLatin1(mindex) + QStringLiteral("R")},
                       {"rid_it", QStringLiteral("%1R%2").arg(QLatin1String(mindex)).arg(item, 2, 10, QLatin1Char('0'))},
                       {"item", item},
                       {"mindex", QString::fromLatin1(mindex)},
                       {"duedate", due},
                       {"payrec", amount(payrec)},
                       {"rate", amount("3.00")}});
  }
  // "8 2011-09-30 10000.00" for each pending row of the contract.
  static QStringList described(const QList<data::Record>& rows, const char* mindex) {
    // Keeps the order of the rows given, so a comparison with the result checks their sequence as
    // well as their contents.
    QStringList out;
    for (const data::Record& r : rows)
      if (r.text(QStringLiteral("mindex")) == QLatin1String(mindex))
        out << QStringLiteral("%1 %2 %3")
                   .arg(r.text(QStringLiteral("stu")), r.date(QStringLiteral("duedate")).toString(Qt::ISODate),
                        r.decimal(QStringLiteral("payrec")).toString());
    return out;
  }
};

TEST_F(FiscalYearRows, TheRebuildAddsTheYearsBeforeTheFirstInstalmentAndEachYearsTotal) {
  contract("A", QDate(2009, 10, 15));
  instalment("A", 1, QDate(2012, 3, 31), "1000.00");
  contract("B", QDate(2010, 11, 1));
  instalment("B", 1, QDate(2010, 12, 31), "5000.00");
  instalment("B", 2, QDate(2011, 3, 31), "5000.00");
  bank::CalendarSet set(*db, QStringLiteral("DEMO"));
  // Four rows for A and three for B. A was lent in October 2009, inside the fiscal year ending 30
  // September 2010, so its rows start there, with 0.00 for the two years before the instalment of
  // March 2012. B's two instalments of 5000.00 fall in one fiscal year and give one total of
  // 10000.00.
  EXPECT_EQ(set.rebuild(work()), 7);
  // The work table holds the whole schedule, the latest due date first.
  QStringList written;
  for (const data::Record& r : platform::tablefile::read(work()).records)
    written << r.text(QStringLiteral("mindex")) + QLatin1Char(' ') + r.date(QStringLiteral("duedate")).toString(Qt::ISODate);
  // The three stored instalments and nothing else: the rows of 30 September are not in the work
  // table.
  EXPECT_EQ(written, (QStringList{"A 2012-03-31", "B 2011-03-31", "B 2010-12-31"}));
  EXPECT_EQ(described(set.pending(), "A"),
            (QStringList{"8 2010-09-30 0.00", "8 2011-09-30 0.00", "7 2012-03-31 1000.00", "8 2012-09-30 1000.00"}));
  EXPECT_EQ(described(set.pending(), "B"),
            (QStringList{"7 2010-12-31 5000.00", "7 2011-03-31 5000.00", "8 2011-09-30 10000.00"}));
  EXPECT_EQ(set.rebuild(work()), 0) << "no row the contract already has";
  set.save();
  EXPECT_EQ(set.rebuild(work()), 0) << "nor one stored";
  EXPECT_EQ(rows("loan_duc").size(), 7);
}

TEST_F(FiscalYearRows, TheNumberingPutsAnInstalmentOfThirtySeptemberBeforeTheYearsRow) {
  contract("A", QDate(2010, 10, 15));
  instalment("A", 1, QDate(2011, 9, 30), "1000.00");
  instalment("A", 2, QDate(2012, 3, 31), "1000.00");
  bank::CalendarSet set(*db, QStringLiteral("DEMO"));
  (void)set.rebuild(work());
  set.renumber();
  set.save();
  QStringList items;
  for (const data::Record& r : rows("loan_duc", QStringLiteral("item")))
    items << QStringLiteral("%1 %2 %3").arg(r.integer(QStringLiteral("item"))).arg(r.text(QStringLiteral("stu")),
                                                                                   r.text(QStringLiteral("mindex_1")));
  // On 30 September 2011 the contract has both an instalment and a year row; the instalment takes
  // item 1 and the year row item 2. mindex_1 is the contract followed by the item in two digits.
  EXPECT_EQ(items, (QStringList{"1 7 A01", "2 8 A02", "3 7 A03", "4 8 A04"}));
  EXPECT_EQ(rows("loan_duc", QStringLiteral("item"))[0].decimal(QStringLiteral("rate_s")), baht("3.00"));
}

// Budget year 2012 starts on 1 October 2011, so a last due date of 30 September 2011 counts as
// ended and one of 1 October does not. The ended case adds a row for every later year up to 2012:
// from March 2009 that gives 2010, 2011 and 2012. It takes a principal of 1.00, and one of 0.50 if
// a receipt is later than the last due date, not on the same day. The new-year case takes 1.01 but
// not 1.00.
TEST_F(FiscalYearRows, TheYearCasesTakeTheirContractsAtTheirThresholds) {
  struct Case {
    const char* name;
    QDate lastDue;
    const char* principal;
    QDate lastReceipt;
    QStringList ended;   // duedates added for budget year 2012 by the ended-schedule case
    bool newYear;        // whether the new-year case adds 30 September 2012
  } cases[] = {
      {"ended in 2009", QDate(2009, 3, 31), "2500.00", {}, {"2010-09-30", "2011-09-30", "2012-09-30"}, true},
      {"ended in fiscal 2011", QDate(2010, 10, 15), "2500.00", {}, {"2012-09-30"}, true},
      {"reaching into fiscal 2012", QDate(2011, 10, 1), "2500.00", {}, {}, false},
      {"half a baht paid after", QDate(2010, 10, 15), "0.50", QDate(2011, 1, 1), {"2012-09-30"}, false},
      {"half a baht paid before", QDate(2010, 10, 15), "0.50", QDate(2010, 10, 15), {}, false},
      {"one baht", QDate(2010, 10, 15), "1.00", {}, {"2012-09-30"}, false},
      {"one baht and a satang due in fiscal 2011", QDate(2011, 9, 30), "1.01", {}, {"2012-09-30"}, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QByteArray key = "C" + QByteArray::number(++n);
    contract(key.constData(), QDate(2008, 10, 1), c.principal);
    instalment(key.constData(), 1, c.lastDue, "100.00");
    if (c.lastReceipt.isValid())
      store("loan_rcp", {{"rid", QString::fromLatin1(key)}, {"mindex", QString::fromLatin1(key)}, {"date", c.lastReceipt}});
  }
  // A set for each case keeps their pending rows apart. Neither is saved, so a row of 30 September
  // 2012 pending in the first does not keep the second from adding its own.
  bank::CalendarSet ended(*db, QStringLiteral("DEMO"));
  (void)ended.endedSchedules(2012);
  bank::CalendarSet year(*db, QStringLiteral("DEMO"));
  (void)year.newYear(2012);
  // Restarting the count gives the cases the same keys, C1 to C7, as when they were stored.
  n = 0;
  for (const Case& c : cases) {
    const QByteArray key = "C" + QByteArray::number(++n);
    QStringList dates;
    for (const QString& row : described(ended.pending(), key.constData()))
      dates << row.section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(dates, c.ended) << c.name;
    EXPECT_EQ(described(year.pending(), key.constData()).size(), c.newYear ? 1 : 0) << c.name;
  }
}
