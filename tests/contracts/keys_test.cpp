/*
 * Checks how the next record and contract numbers are found and how row keys are joined from their
 * parts. The number tests built from case tables let store() empty and refill loan_rec, then ask
 * for the next number and compare it with the expected text. The key tests compare joined strings,
 * and the last test writes such keys to loan_duc and reads them back, to show that storage keeps
 * them whole.
 */
#include "contracts_fixture.h"

#include "contracts/keys.h"

using namespace contracts;

namespace {

// One loan_rec row that a case starts from. A row written with three strings stays unmarked; a
// fourth value of true stores it as deleted.
struct StoredContract {
  const char* office;
  const char* rid;
  const char* rentno;
  bool marked = false;
};

} // namespace

class ContractKeysTest : public ContractsTest {
protected:
  // Emptying loan_rec first keeps the rows of one case out of the next, so the cases can reuse the
  // same record numbers. Only rentno is read as UTF-8, because a court number holds Thai letters.
  void store(const QList<StoredContract>& rows) {
    data::Table(*db, QStringLiteral("loan_rec")).zap();
    for (const StoredContract& c : rows)
      storeContract(QString::fromLatin1(c.office), QString::fromLatin1(c.rid), QString::fromUtf8(c.rentno), c.marked);
  }
};

// A record number joins the office, two digits of the Buddhist year, two of the month, a slash and
// a five-digit count. January 2002 falls in 2002 + 543 = 2545, which gives "123404501/". A
// February date changes that prefix to "123404502/", so the count starts again at 00001.
TEST_F(ContractKeysTest, RecordNumbersCountWithinTheMonthOfTheMachineDate) {
  const QDate january2002(2002, 1, 15);
  struct Case {
    const char* name;
    QList<StoredContract> stored;
    QDate machineDate;
    const char* expected;
  } const cases[] = {
      {"the first contract of the month", {}, january2002, "123404501/00001"},
      {"after the month's highest", {{"1234", "123404501/00001", "00001/2545"}, {"1234", "123404501/00007", "00002/2545"}},
       january2002, "123404501/00008"},
      {"a new month restarts at one", {{"1234", "123404501/00007", "00001/2545"}}, QDate(2002, 2, 1), "123404502/00001"},
      {"a new Buddhist year restarts at one", {{"1234", "123404512/00031", "00001/2545"}}, QDate(2003, 1, 2),
       "123404601/00001"},
      {"another office's numbers do not count", {{"9999", "999904501/00040", "00001/2545"}}, january2002,
       "123404501/00001"},
      {"highest as a number, not last as text",
       {{"1234", "123404501/00009", "00001/2545"}, {"1234", "123404501/00010", "00002/2545"}}, january2002,
       "123404501/00011"},
      {"a deleted last number is proposed again",
       {{"1234", "123404501/00001", "00001/2545"}, {"1234", "123404501/00002", "00002/2545", true}}, january2002,
       "123404501/00002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store(c.stored);
    // Marked rows are passed over: with 00001 live and 00002 marked, the result is 00002 again.
    EXPECT_EQ(nextRecordNumber(*db, QStringLiteral("1234"), c.machineDate), QString::fromLatin1(c.expected));
  }
}

// The count stays within one office and the year after the slash: 00003/2545 and 00012/2545 lead
// to 00013/2545, while 00031/2544 is left out. A number with other text before the slash does not
// raise the count.
TEST_F(ContractKeysTest, ContractNumbersCountWithinTheBudgetYearAcrossProjects) {
  struct Case {
    const char* name;
    QList<StoredContract> stored;
    const char* budgetYear;
    const char* expected;
  } const cases[] = {
      {"the first of the budget year", {{"1234", "123404501/00001", "00031/2544"}}, "2545", "00001/2545"},
      {"after the year's highest",
       {{"1234", "123404501/00001", "00003/2545"}, {"1234", "123404501/00002", "00012/2545"},
        {"1234", "123404501/00003", "00031/2544"}},
       "2545", "00013/2545"},
      {"a court number ending with the year takes no part",
       {{"1234", "123404501/00001", "00003/2545"}, {"1234", "123404501/00002", "ปน.ศาล9/2545"}}, "2545",
       "00004/2545"},
      {"another office's numbers do not count", {{"9999", "999904501/00001", "00050/2545"}}, "2545", "00001/2545"},
      {"a deleted number takes no part",
       {{"1234", "123404501/00001", "00003/2545"}, {"1234", "123404501/00002", "00004/2545", true}}, "2545",
       "00004/2545"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store(c.stored);
    EXPECT_EQ(nextContractNumber(*db, QStringLiteral("1234"), QString::fromLatin1(c.budgetYear)),
              QString::fromLatin1(c.expected));
  }
}

// The two rows belong to projects 00259 and 00301, so a count kept per project would give 00002
// here and not 00003.
TEST_F(ContractKeysTest, ContractsOfTwoProjectsShareOneSequence) {
  storeContract(QStringLiteral("1234"), QStringLiteral("123404501/00001"), QStringLiteral("00001/2545"), false,
                QStringLiteral("00259"));
  storeContract(QStringLiteral("1234"), QStringLiteral("123404501/00002"), QStringLiteral("00002/2545"), false,
                QStringLiteral("00301"));
  EXPECT_EQ(nextContractNumber(*db, QStringLiteral("1234"), QStringLiteral("2545")), QStringLiteral("00003/2545"));
  // The lookup ignores blanks around the number, and a number used by one office is still free in
  // another.
  EXPECT_TRUE(contractNumberTaken(*db, QStringLiteral("1234"), QStringLiteral(" 00002/2545 ")));
  EXPECT_FALSE(contractNumberTaken(*db, QStringLiteral("9999"), QStringLiteral("00002/2545")));
}

// The parts are joined with no separator, so a blank left on one of them would make a different
// key for the same contract.
TEST_F(ContractKeysTest, KeysAreThePlainJoinOfTheirTrimmedParts) {
  EXPECT_EQ(contractKey(QStringLiteral("1234 "), QStringLiteral("00259"), QStringLiteral(" 00001/2545")),
            QStringLiteral("123400259") + QStringLiteral("00001/2545"));
  EXPECT_EQ(prefixedContractNumber(QStringLiteral("1234"), QStringLiteral("00001/2545 ")), QStringLiteral("123400001/2545"));
  // With the year first, then month and day, keys of one prefix sort by date as plain text. An
  // invalid date adds nothing and leaves the bare prefix.
  EXPECT_EQ(dateOrderedKey(QStringLiteral("K"), QDate(2002, 9, 30)), QStringLiteral("K20020930"));
  EXPECT_EQ(dateOrderedKey(QStringLiteral("K"), QDate()), QStringLiteral("K"));
}

// Two digits are the least width, not a limit: 5 becomes "05" and 100 stays "100". Keeping just
// the last two digits would turn 101 into "01", the key of item 1.
TEST_F(ContractKeysTest, ItemKeysKeepTwoDigitsAndNeverRepeatPastNinetyNine) {
  const QString rid = QStringLiteral("123404501/00001");
  struct Case {
    qint64 item;
    const char* key;
  } const cases[] = {{1, "01"}, {5, "05"}, {12, "12"}, {99, "99"}, {100, "100"}, {101, "101"}};
  QSet<QString> keys;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(itemKey(c.item), QString::fromLatin1(c.key));
    EXPECT_EQ(rowKey(rid, c.item), rid + QString::fromLatin1(c.key));
    keys << rowKey(rid, c.item);
  }
  // A set drops duplicates, so the sizes agree only if no two row keys are equal.
  EXPECT_EQ(keys.size(), int(std::size(cases)));
  EXPECT_NE(itemOrderedKey(QStringLiteral("123400259") + QStringLiteral("00001/2545"), 101),
            itemOrderedKey(QStringLiteral("123400259") + QStringLiteral("00001/2545"), 1));
}

// Joining a long key correctly is not enough if its column is too narrow for it, so this test
// compares what comes back from the table with freshly built keys.
TEST_F(ContractKeysTest, TheHundredthCalendarRowIsStoredWithAKeyOfItsOwn) {
  const QString rid = QStringLiteral("123404501/00001");
  const QString mindex = contractKey(QStringLiteral("1234"), QStringLiteral("00259"), QStringLiteral("00001/2545"));
  data::Table calendar(*db, QStringLiteral("loan_duc"));
  for (qint64 item : {1, 100, 101}) {
    data::Record r(calendar.schema());
    r.setValue(QStringLiteral("item"), item);
    r.setValue(QStringLiteral("rid_it"), rowKey(rid, item));
    r.setValue(QStringLiteral("mindex_1"), itemOrderedKey(mindex, item));
    calendar.insert(r);
  }
  // If the third digit were lost, two of the items 1, 100 and 101 would share a key and a set
  // would hold fewer than three.
  QSet<QString> ridIts, mindexes;
  for (const data::Record& r : calendar.select()) {
    EXPECT_EQ(r.text(QStringLiteral("rid_it")), rowKey(rid, r.integer(QStringLiteral("item")))) << "stored without a cut";
    EXPECT_EQ(r.text(QStringLiteral("mindex_1")), itemOrderedKey(mindex, r.integer(QStringLiteral("item"))));
    ridIts << r.text(QStringLiteral("rid_it"));
    mindexes << r.text(QStringLiteral("mindex_1"));
  }
  EXPECT_EQ(ridIts.size(), 3);
  EXPECT_EQ(mindexes.size(), 3);
}
