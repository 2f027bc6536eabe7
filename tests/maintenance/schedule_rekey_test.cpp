/*
 * Tests keying a contract's payment schedule anew. The fixture stores a contract with an old
 * schedule, loads it into a ContractEdit and marks that schedule deleted; ScheduleRekey then adds
 * instalments to the edit's buffers. Nothing reaches the tables before confirm, and discard brings
 * the old rows back.
 */
#include "maintenance_fixture.h"

#include "maintenance/schedule_rekey.h"
#include "rekey_example.h"

using common::Decimal;
using maintenance::ContractEdit;
using maintenance::ScheduleRekey;

class ScheduleRekeyTest : public MaintenanceTest {
public:
  const QString rid = QStringLiteral("123404701/00001");
  const QString key = QStringLiteral("12340025900001/2547");

  void SetUp() override {
    MaintenanceTest::SetUp();
    rowno = storeFullContract(rid, key);
    // The contract row is changed in the table before the edit loads it, since load reads what is
    // stored. The contract date must be 10 January 2004 for the due dates to match
    // YearlyExampleCalendar.
    data::Record c = rowsOf("loan_rec", key).at(0);
    c.setValue(QStringLiteral("rentdate"), QDate(2004, 1, 10));
    c.setValue(QStringLiteral("principle"), QVariant::fromValue(baht("30000.00")));
    data::Table(*db, QStringLiteral("loan_rec")).update(c);
    editing = std::make_unique<ContractEdit>(*db, session, maintenance::EditKind::Court);
    ASSERT_TRUE(edit().load(rowno));
    // With the two old instalments marked deleted, numbering starts again at 1.
    edit().markScheduleDeleted();
  }
  ContractEdit& edit() { return *editing; }

  qint64 rowno = 0;
  std::unique_ptr<ContractEdit> editing;
};

TEST_F(ScheduleRekeyTest, ThreeYearlyInstalmentsFillThePrincipalWithDistinctCalendarItems) {
  ScheduleRekey rekey(edit());
  const Decimal principal = baht("30000.00");
  for (qint64 n = 1; n <= 3; ++n) {
    EXPECT_EQ(rekey.nextNumber(), n);
    // The proposal is the contract date moved on by n years: instalment 2 of 10 January 2004 falls
    // on 10 January 2006. Before it is added, 30,000 less one instalment of 10,000 leaves 20,000.
    const QDate due = ScheduleRekey::proposedDue(edit().contract().date(QStringLiteral("rentdate")), n);
    EXPECT_EQ(due, QDate(2004 + int(n), 1, 10));
    EXPECT_EQ(rekey.left(principal), principal - baht("10000.00") * Decimal(n - 1));
    EXPECT_FALSE(rekey.complete(principal));
    // add returns a refusal, so an empty result means the instalment was taken.
    ASSERT_FALSE(rekey.add(edit().contract(), n, due, baht("10000.00"), session));
  }
  EXPECT_TRUE(rekey.complete(principal));

  QList<data::Record> pending;
  // The buffer still holds the old rows, marked deleted, beside the new ones, so they are passed
  // over here.
  for (int i = 0; i < edit().duc().size(); ++i)
    if (!edit().duc().isDeleted(i))
      pending << edit().duc().row(i);
  QSet<QString> keys;
  EXPECT_EQ(calendarLines(pending, keys), YearlyExampleCalendar);
  EXPECT_EQ(keys.size(), 6);

  edit().confirm(edit().contract(), QDateTime(QDate(2004, 2, 1), QTime(8, 0)), {});
  EXPECT_EQ(rowsOf("loan_dus", key).size(), 3);
  EXPECT_EQ(rowsOf("loan_due", key).size(), 3);
  EXPECT_EQ(rowsOf("loan_duc", key).size(), 6);
}

TEST_F(ScheduleRekeyTest, InstalmentsOfOneFiscalYearShareItsYearRow) {
  ScheduleRekey rekey(edit());
  // A fiscal year ends on 30 September: 15 November 2004 and 15 March 2005 both fall in the one
  // ending in 2005 and share its row. No instalment falls in the year ending in 2006, so it gets
  // none.
  ASSERT_FALSE(rekey.add(edit().contract(), 1, QDate(2004, 11, 15), baht("5000.00"), session));
  ASSERT_FALSE(rekey.add(edit().contract(), 2, QDate(2005, 3, 15), baht("5000.00"), session));
  ASSERT_FALSE(rekey.add(edit().contract(), 3, QDate(2007, 3, 15), baht("5000.00"), session));
  QList<QDate> yearRows;
  for (int i = 0; i < edit().duc().size(); ++i)
    if (!edit().duc().isDeleted(i) && edit().duc().row(i).text(QStringLiteral("stu")) == QStringLiteral("8"))
      yearRows << edit().duc().row(i).date(QStringLiteral("duedate"));
  EXPECT_EQ(yearRows, (QList<QDate>{QDate(2005, 9, 30), QDate(2007, 9, 30)}));
}

TEST_F(ScheduleRekeyTest, RefusedInstalmentsAddNoRow) {
  ScheduleRekey rekey(edit());
  // Leaves 10,000.00 of the principal, which makes 10,000.01 the smallest amount that is too much.
  // In the yearly example instalment n takes items 2n-1 and 2n, so number 50 would need item 100.
  ASSERT_FALSE(rekey.add(edit().contract(), 1, QDate(2005, 1, 10), baht("20000.00"), session));
  const struct {
    const char* name;
    qint64 n;
    QDate due;
    const char* amount;
    const char* control;
  } cases[] = {
      {"above the principal", 2, QDate(2006, 1, 10), "10000.01", "txtPayrec"},
      {"no due date", 2, QDate(), "100.00", "txtDuedate"},
      {"no amount", 2, QDate(2006, 1, 10), "0.00", "txtPayrec"},
      {"a number already keyed", 1, QDate(2006, 1, 10), "100.00", "txtitem"},
      {"a number whose items pass 99", 50, QDate(2006, 1, 10), "100.00", "txtitem"},
  };
  for (const auto& c : cases) {
    const auto refusal = rekey.add(edit().contract(), c.n, c.due, baht(c.amount), session);
    ASSERT_TRUE(refusal) << c.name;
    EXPECT_EQ(refusal->control, QString::fromLatin1(c.control)) << c.name;
  }
  EXPECT_EQ(rekey.total(), baht("20000.00"));
  EXPECT_EQ(rekey.nextNumber(), 2);
}

TEST_F(ScheduleRekeyTest, DiscardingBringsTheDeletedScheduleBack) {
  ScheduleRekey rekey(edit());
  ASSERT_FALSE(rekey.add(edit().contract(), 1, QDate(2005, 1, 10), baht("30000.00"), session));
  edit().discard();
  // The rekey object made before the discard sees the restored rows: items 1 and 2 are back, so 3
  // comes next.
  EXPECT_EQ(rekey.nextNumber(), 3);
  EXPECT_EQ(rowsOf("loan_dus", key).size(), 2);
}
