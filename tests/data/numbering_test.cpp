/*
 * Checks how a record gets the next serial of its prefix, from the number proposed before a save
 * to the one stored by it. nextNumber works the proposal out from the stored rows, and
 * numberDrawnAtSave hands it to saveBuffers with two callbacks, one that asks for a newer number
 * and one that puts it into the buffered row. The tests go from plain table contents to several
 * writers at once, and then to a single collision forced at a chosen step of the save.
 */
#include "data_fixture.h"

#include "data/numbering.h"
#include "data/table.h"

namespace {

// Inserts straight through Table, with no buffer and no number check, so a test can store any
// number it likes, even one with a short serial such as 1234169/0001.
void store(data::Database& db, const data::TableSchema& schema, const QString& rid, bool marked = false) {
  data::Record r(schema);
  r.setValue(QStringLiteral("rid"), rid);
  r.setMarked(marked);
  data::Table(db, schema).insert(r);
}

} // namespace

TEST_F(DataTest, NextNumberFollowsTheHighestSerialOfTheWholePrefix) {
  struct Case {
    const char* name;
    QStringList stored;
    QStringList marked;
    const char* prefix;
    const char* expected;
  } const cases[] = {
      {"empty table", {}, {}, "1234169/", "1234169/00001"},
      {"next after the highest", {"1234169/00001", "1234169/00002"}, {}, "1234169/", "1234169/00003"},
      {"a new month restarts", {"1234169/00007"}, {}, "12341610/", "12341610/00001"},
      {"another office does not count", {"9999169/00050", "1234169/00002"}, {}, "1234169/", "1234169/00003"},
      {"highest as a number, not the last as text", {"1234169/00009", "1234169/00010", "1234169/0001"}, {}, "1234169/", "1234169/00011"},
      {"a marked highest is proposed again", {"1234169/00001"}, {"1234169/00002"}, "1234169/", "1234169/00002"},
      {"the series' neighbours in text order do not count", {"12341690/00099", "1234168/00077", "1234169/00004"}, {},
       "1234169/", "1234169/00005"},
      {"a series ending in a Thai letter", {"ปน.ก00003", "ปน.ข00009", "ปน.กก0050"}, {}, "ปน.ก", "ปน.ก00004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the fixture's one database; rows left from the case before would change the
    // highest serial.
    data::Table(*db, documents()).zap();
    for (const QString& rid : c.stored)
      store(*db, documents(), rid);
    for (const QString& rid : c.marked)
      store(*db, documents(), rid, true);
    // Only unmarked rows with the prefix followed by a number count. 12341690/00099 sorts close
    // behind the series 1234169/, as the character 0 follows the slash, but has another prefix;
    // ปน.กก0050 does begin with ปน.ก, yet leaves ก0050, which is no number. The literals hold Thai
    // letters, hence fromUtf8.
    EXPECT_EQ(data::nextNumber(*db, documents(), QStringLiteral("rid"), QString::fromUtf8(c.prefix)),
              QString::fromUtf8(c.expected));
  }
}

// Eight clerks add records of one series at once, each proposed the next
// number before his save: every add is stored at its first save, under a
// number of its own, the series without a gap.
TEST_F(DataTest, EightWritersAddingToOneSeriesEachStoreAtTheFirstSave) {
  constexpr int Writers = 8;
  constexpr int Adds = 5;
  const QString prefix = QStringLiteral("1234169/");
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, Writers, [&](data::Database& on, int) {
    for (int n = 0; n < Adds; ++n) {
      data::TableBuffer mine(on, documents());
      const int row = mine.append();
      // Read ahead of the save, so several writers can hold the same proposal at this point; the
      // save has to settle which of them keeps it.
      const QString proposed = data::nextNumber(on, documents(), QStringLiteral("rid"), prefix);
      mine.setValue(row, QStringLiteral("rid"), proposed);
      const auto next = [&] { return data::nextNumber(on, documents(), QStringLiteral("rid"), prefix); };
      // The drawn number must reach the buffered row, or the save would store the old proposal.
      const auto take = [&](const QString& drawn) { mine.setValue(row, QStringLiteral("rid"), drawn); };
      data::saveBuffers(on, {&mine}, {}, {},
                        {data::numberDrawnAtSave(on, documents(), QStringLiteral("rid"), prefix, proposed, next, take)});
    }
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(outcome.refusals.isEmpty());
  // Counts writers, not records: 8 here, though 40 rows are stored.
  EXPECT_EQ(outcome.stored, Writers);
  QStringList expected;
  // Serials 1 to 40 padded to five digits, 7 becoming 00007. With equal widths the text order of
  // rid is the number order, so one comparison with the sorted rows shows a gap, a duplicate or a
  // missing row.
  for (int serial = 1; serial <= Writers * Adds; ++serial)
    expected << prefix + QString::number(serial).rightJustified(5, QLatin1Char('0'));
  QStringList stored;
  for (const data::Record& r : data::Table(*db, documents()).select({}, {}, QStringLiteral("rid")))
    stored << r.text(QStringLiteral("rid"));
  EXPECT_EQ(stored, expected);
}

// Another clerk stores the proposed number, typed, while this save asks its
// questions: the save takes the next number, once, and stores it.
TEST_F(DataTest, AProposedNumberStoredMeanwhileIsPassedOverAtSave) {
  const QString prefix = QStringLiteral("1234169/");
  store(*db, documents(), prefix + QStringLiteral("00001"));
  auto other = secondUser();
  data::TableBuffer mine(*db, documents());
  const int row = mine.append();
  const QString proposed = data::nextNumber(*db, documents(), QStringLiteral("rid"), prefix);
  // The collision below depends on this number, so the test stops here if it differs.
  ASSERT_EQ(proposed, prefix + QStringLiteral("00002"));
  mine.setValue(row, QStringLiteral("rid"), proposed);
  // Keeps each number handed over, so that a second draw would show as a second entry.
  QStringList taken;
  {
    // Runs the other clerk's whole save inside this one, before its lock is taken. Both run on one
    // thread: were the lock already held, the inner save would wait for an outer save that cannot
    // go on until this callback returns.
    support::AtSaveStep race(data::SaveStep::BeforeLock, [&] {
      data::TableBuffer theirs(*other, documents());
      theirs.append();
      theirs.setValue(0, QStringLiteral("rid"), proposed);
      // A typed number is only checked, never replaced: the condition is true when the number is
      // already stored. Here it is still free, so 00002 goes to the other clerk.
      const data::LockedCheck typed{documents().name, proposed,
                                    [&] { return data::Table(*other, documents()).count(QStringLiteral("rid = ?"), {proposed}) > 0; },
                                    QStringLiteral("รหัสนี้มีแล้ว"), QStringLiteral("txtRid")};
      data::saveBuffers(*other, {&theirs}, {}, {}, {typed});
    });
    // The proposal 00002 is now taken, so next finds 00002 as the highest and gives 00003, which
    // take notes and writes into the row.
    data::saveBuffers(*db, {&mine}, {}, {},
                      {data::numberDrawnAtSave(
                          *db, documents(), QStringLiteral("rid"), prefix, proposed,
                          [&] { return data::nextNumber(*db, documents(), QStringLiteral("rid"), prefix); },
                          [&](const QString& drawn) {
                            taken << drawn;
                            mine.setValue(row, QStringLiteral("rid"), drawn);
                          })});
  }
  EXPECT_EQ(taken, QStringList{prefix + QStringLiteral("00003")});
  EXPECT_EQ(mine.value(row, QStringLiteral("rid")).toString(), prefix + QStringLiteral("00003"));
  // 00001 from the start, 00002 from the other clerk and 00003 from this save.
  EXPECT_EQ(data::Table(*db, documents()).count(), 3);
}
