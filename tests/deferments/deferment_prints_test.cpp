/*
 * Checks the tables behind the deferment prints by calling petitionReport and contractRequests
 * directly, with no screen or printer. The fixture supplies one contract; each test adds petitions
 * and, where needed, instalment rows, then compares cells by column name. The stored values differ
 * from each other, so a cell taken from the wrong row or field shows up as a wrong value.
 */
#include "deferments/deferment_prints.h"
#include "deferments_fixture.h"

namespace {

using namespace deferments;

class DefermentPrintsTest : public DefermentsTest {
public:
  void storeInstalment(const QString& mindex, qint64 item, const QDate& due, bool marked = false) {
    insert("loan_dus", {{"mindex", mindex}, {"item", item}, {"duedate", due}}, marked);
  }
};

// The schedule is folded into one row: duedate and s_item come from the first instalment (1, due
// 2006-01-01), item and enddate from the highest (3, due 2008-01-01).
TEST_F(DefermentPrintsTest, PetitionReportTakesTheFirstAndHighestInstalmentsOnce) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"));
  storeInstalment(Key, 1, {2006, 1, 1});
  storeInstalment(Key, 3, {2008, 1, 1});
  // Entered after the later ones; a second row of instalment 1; a marked row.
  storeInstalment(Key, 2, {2007, 1, 1});
  storeInstalment(Key, 1, {2006, 2, 1});
  // If marked rows counted, item would read 9 and enddate 2015-01-01.
  storeInstalment(Key, 9, {2015, 1, 1}, true);

  const data::ResultTable r = petitionReport(*db, QStringLiteral("0801/00001"), Key);
  ASSERT_EQ(r.rows.size(), 1);
  EXPECT_EQ(r.value(0, QStringLiteral("duedate")).toDate(), QDate(2006, 1, 1));
  EXPECT_EQ(r.value(0, QStringLiteral("s_item")).toLongLong(), 1);
  EXPECT_EQ(r.value(0, QStringLiteral("item")).toLongLong(), 3);
  EXPECT_EQ(r.value(0, QStringLiteral("enddate")).toDate(), QDate(2008, 1, 1));
  EXPECT_EQ(r.value(0, QStringLiteral("prentno")).toString(), QStringLiteral("123400001/2548"));
  // Put together from the contract's no, moo and tbone, with moo 05 printed as 5. The contract's
  // address field says ม.3 and the member's own row 99 and 7, so either of those sources would
  // fail here.
  EXPECT_EQ(r.value(0, QStringLiteral("addr")).toString(), QStringLiteral("12 ม.5 ต.ป่าแดด"));
  EXPECT_EQ(r.value(0, QStringLiteral("addr1")).toString(), QStringLiteral("อ.เมือง จ.เชียงใหม่"));
  EXPECT_EQ(r.value(0, QStringLiteral("start_date")).toDate(), QDate(2005, 1, 1));
  // Keys are matched exactly: a contract key that only begins like it finds nothing.
  EXPECT_TRUE(petitionReport(*db, QStringLiteral("0801/00001"), Key.left(8)).rows.isEmpty());
}

TEST_F(DefermentPrintsTest, APetitionWithoutContractOrScheduleLeavesThoseColumnsEmpty) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"), {{"mindex", QStringLiteral("gone")}});
  const data::ResultTable r = petitionReport(*db, QStringLiteral("0801/00001"), QStringLiteral("gone"));
  ASSERT_EQ(r.rows.size(), 1);
  // The petition keeps its row when nothing joins to it; the cells are null, not zero or an empty
  // text.
  for (const char* column : {"sex", "prentno", "addr", "loandate", "rate", "start_date", "duedate", "item", "enddate"})
    EXPECT_TRUE(r.value(0, QString::fromLatin1(column)).isNull()) << column;
  // An empty village number is printed as 0.
  EXPECT_EQ(addressLine(QStringLiteral("7"), QString(), QStringLiteral("ต้นเปา")), QStringLiteral("7 ม.0 ต.ต้นเปา"));
}

TEST_F(DefermentPrintsTest, RequestSetsPrintEveryStoredRequestOfTheContractInStoredOrder) {
  storePetition(QStringLiteral("12340801/00002"), QStringLiteral("0801/00002"));
  // A request without a petition number is still printed.
  storePetition(QStringLiteral("12340801/00001"), QString());
  storePetition(QStringLiteral("12340801/00003"), QStringLiteral("0801/00003"), {{"mindex", QStringLiteral("other")}});
  const data::ResultTable r = contractRequests(*db, Key);
  ASSERT_EQ(r.rows.size(), 2);
  // 00002 was stored first, so sorting by rid would swap the two rows.
  EXPECT_EQ(r.value(0, QStringLiteral("rid")).toString(), QStringLiteral("12340801/00002"));
  EXPECT_EQ(r.value(1, QStringLiteral("rid")).toString(), QStringLiteral("12340801/00001"));
  EXPECT_EQ(r.value(0, QStringLiteral("farmer1")).toString(), Farmer);
  EXPECT_EQ(r.column(QStringLiteral("tpayrec")) >= 0, true);
}

} // namespace
