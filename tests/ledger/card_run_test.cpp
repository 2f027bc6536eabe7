#include "ledger/card_run.h"
#include "ledger_fixture.h"

using ledger::CardEngine;

namespace {

QStringList keysOf(const QList<data::Record>& rows) {
  QStringList keys;
  for (const data::Record& r : rows)
    keys << r.text(QStringLiteral("mindex"));
  keys.removeDuplicates();
  return keys;
}

} // namespace

class CardRunTest : public LedgerTest {
protected:
  // A contract of 10,000.00 at 5 % disbursed on 1 January 2005, with an
  // instalment and its calculation-date row.
  void storeContract(const QString& project, const QString& rentno) {
    const QMap<QString, QString> common{{"mindex", QStringLiteral("1234") + project + rentno},
                                        {"projcode", project},
                                        {"projname", "โครงการ " + project},
                                        {"rentno", rentno}};
    auto with = [&](QMap<QString, QString> extra) {
      for (auto it = common.cbegin(); it != common.cend(); ++it)
        extra.insert(it.key(), it.value());
      return extra;
    };
    insert("loan_rec", with({{"rid", common.value("mindex").right(15)}, {"pv_code", "1234"}, {"rentdate", "2005-01-01"}, {"loandate", "2005-01-01"},
                             {"principle", "10000"}, {"rate", "5"}, {"code", "02"}}));
    insert("loan_iss", with({{"item", "1"}, {"loandate", "2005-01-01"}, {"paid", "10000"}}));
    insert("loan_duc", with({{"stu", "7"}, {"rcpno", "งวดชำระเงิน"}, {"duedate", "2005-06-01"}, {"payrec", "1000"}}));
    insert("loan_date", with({{"tps", "7"}, {"rcpno", "วันที่คำนวณ"}, {"rate", "5"}, {"date", "2001-01-01"}}));
  }
};

TEST_F(CardRunTest, RefusesWithoutAContractOrDateAndKeepsThePreviousCard) {
  storeContract("P0001", "00001/2548");
  CardEngine engine(*db);
  ASSERT_TRUE(engine.run(QStringLiteral("1234P000100001/2548"), {2005, 12, 31}).ok());
  engine.storeCard();
  const QList<ledger::CardRow> card = engine.card();
  const QList<data::Record> before = cardRows(*db);
  ASSERT_EQ(before.size(), 3);

  const struct {
    const char* key;
    QDate asOf;
    QString message;
  } cases[] = {
      {"", {2005, 12, 31}, ledger::refusals::noContract},
      {"   ", {2005, 12, 31}, ledger::refusals::noContract},
      {"1234P000100002/2548", {2005, 12, 31}, ledger::refusals::unknownContract},
      // A key is matched whole, never by its beginning.
      {"1234P0001", {2005, 12, 31}, ledger::refusals::unknownContract},
      {"1234P000100001/2548", {}, ledger::refusals::noDate},
  };
  for (const auto& c : cases) {
    const ledger::CardRunResult result = engine.run(QString::fromUtf8(c.key), c.asOf);
    EXPECT_EQ(result.refusal, c.message) << c.key;
    EXPECT_TRUE(result.rows.isEmpty());
    ASSERT_EQ(engine.card().size(), card.size()) << c.key;
    EXPECT_EQ(engine.card().last().bcapital, card.last().bcapital);
    engine.storeCard();
    const QList<data::Record> after = cardRows(*db);
    ASSERT_EQ(after.size(), before.size()) << c.key;
    for (int i = 0; i < after.size(); ++i)
      EXPECT_EQ(after[i].value(QStringLiteral("bcapital")), before[i].value(QStringLiteral("bcapital")));
  }
  const auto marker = data::Table(*db, QStringLiteral("loan_date")).first();
  EXPECT_EQ(marker->date(QStringLiteral("date")), QDate(2001, 1, 1));
}

TEST_F(CardRunTest, ARunReplacesThePreviousCardAndGivesTheSameRowsAgain) {
  storeContract("P0001", "00001/2548");
  storeContract("P0002", "00002/2548");
  CardEngine engine(*db);
  ASSERT_TRUE(engine.run(QStringLiteral("1234P000200002/2548"), {2005, 12, 31}).ok());
  engine.storeCard();
  ASSERT_TRUE(engine.run(QStringLiteral("1234P000100001/2548"), {2005, 12, 31}).ok());
  // Before the card is stored, the table keeps the previous one.
  EXPECT_EQ(keysOf(cardRows(*db)), QStringList{QStringLiteral("1234P000200002/2548")});
  engine.storeCard();
  const QList<data::Record> first = cardRows(*db);
  EXPECT_EQ(keysOf(first), QStringList{QStringLiteral("1234P000100001/2548")});

  ASSERT_TRUE(engine.run(QStringLiteral("1234P000100001/2548"), {2005, 12, 31}).ok());
  engine.storeCard();
  const QList<data::Record> second = cardRows(*db);
  ASSERT_EQ(second.size(), first.size());
  for (int i = 0; i < first.size(); ++i)
    for (const QString& f : ledger::cardRowFields())
      EXPECT_EQ(second[i].value(f), first[i].value(f)) << f.toStdString();
}

TEST_F(CardRunTest, TwoSessionsEachSeeOnlyTheirOwnCard) {
  storeContract("P0001", "00001/2548");
  storeContract("P0002", "00002/2548");
  auto other = secondUser();
  CardEngine mine(*db), theirs(*other);

  ASSERT_TRUE(mine.run(QStringLiteral("1234P000100001/2548"), {2005, 12, 31}).ok());
  ASSERT_TRUE(theirs.run(QStringLiteral("1234P000200002/2548"), {2005, 3, 31}).ok());
  mine.storeCard();
  theirs.storeCard();

  const QList<data::Record> myRows = cardRows(*db), theirRows = cardRows(*other);
  EXPECT_EQ(keysOf(myRows), QStringList{QStringLiteral("1234P000100001/2548")});
  EXPECT_EQ(keysOf(theirRows), QStringList{QStringLiteral("1234P000200002/2548")});
  EXPECT_EQ(myRows.size(), 3);
  EXPECT_EQ(theirRows.size(), 2);
  EXPECT_EQ(myRows.last().date(QStringLiteral("date")), QDate(2005, 12, 31));
  EXPECT_EQ(theirRows.last().date(QStringLiteral("date")), QDate(2005, 3, 31));
}
