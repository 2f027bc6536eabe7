/*
 * Tests the rules for saving a petition without its screen: boxes() builds the record the screen
 * would hand over, a freshly loaded buffer stands for its list, and addPetition or editPetition
 * does the save. An empty SaveResult means stored; a filled one carries the message and the
 * control to go to. The last two tests call applyDecision and clearStaleSnapshot on a record
 * alone, with no save.
 */
#include "common/messages.h"
#include "deferments/petition_saves.h"
#include "deferments_fixture.h"

namespace {

using namespace deferments;

class PetitionSavesTest : public DefermentsTest {
public:
  // What the petition boxes hold after the contract was found, its snapshot
  // taken for the petition date and the relief type chosen.
  data::Record boxes(const QString& rid, const QString& refId) const {
    data::Record r(data::tableSchema(QStringLiteral("loan_cns")));
    // The short number 00001 is enough to find the fixture's contract. The result is used
    // unchecked, so that contract must be stored.
    const auto contract = findContract(*db, QStringLiteral("00001"));
    for (const QString& field : contractCopy())
      r.setValue(field, contract->value(field));
    const FieldValues values{{"rid", rid},         {"ref_id", refId},           {"mdate", QDate(2008, 1, 5)},
                             {"bcapital", money("900")}, {"credit", money("100")}, {"binterest", money("12.50")},
                             {"bcharge", money("1.25")}, {"rate_n", money("3")},  {"types", QStringLiteral("5")},
                             {"tps", qint64(2)},   {"tps_", qint64(5)},         {"remark", QStringLiteral("น้ำท่วม")},
                             {"y_n", qint64(Pending)}};
    // Written after the contract copy, so these values win where a field is in both.
    for (const auto& v : values)
      r.setValue(QString::fromLatin1(v.first), v.second);
    return r;
  }
  // Loads the table anew at each call. Petitions stored after the call are not in the buffer it
  // returned.
  data::TableBuffer loaded() const {
    data::TableBuffer b(*db, QStringLiteral("loan_cns"));
    b.load();
    return b;
  }
};

TEST_F(PetitionSavesTest, AddStoresThePetitionWithTheContractCopyAndPrentno) {
  data::TableBuffer buffer = loaded();
  ASSERT_FALSE(addPetition(*db, buffer, boxes(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001")), now, keepMine));
  const data::Record r = petition(QStringLiteral("12340801/00001"));
  EXPECT_EQ(r.text(QStringLiteral("prentno")), QStringLiteral("123400001/2548"));
  EXPECT_EQ(r.text(QStringLiteral("mindex")), Key);
  EXPECT_EQ(r.decimal(QStringLiteral("principle")), baht("1000"));
  EXPECT_EQ(r.decimal(QStringLiteral("binterest")), baht("12.50"));
  EXPECT_EQ(r.integer(QStringLiteral("tps_")), 5);
  // The save stamps the moment passed in, time of day included.
  EXPECT_EQ(r.dateTime(QStringLiteral("date_e")), now);
  // Nothing of the request pages is written by the petition.
  EXPECT_EQ(r.text(QStringLiteral("no")), QString());
}

TEST_F(PetitionSavesTest, RefusedSavesStoreNothing) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"));
  // The unchanged boxes repeat both numbers of the stored petition. The first four cases therefore
  // also show that the contract and decision date checks come before the number checks. The last
  // two change one number each, so that just the other one collides.
  const struct {
    const char* name;
    FieldValues change;
    QString message;
    const char* control;
  } cases[] = {
      {"no contract number", {{"rentno", QString()}}, NoContract, "txtRentno"},
      {"approved without a date", {{"y_n", qint64(Approved)}}, NoDecisionDate, "txtyn_d"},
      {"a number typed after the look-up", {{"rentno", QStringLiteral("00002/2548")}}, ContractNotMatching, "txtRentno"},
      {"a failed look-up left no key", {{"mindex", QString()}}, ContractNotMatching, "txtRentno"},
      {"the record number is stored", {{"ref_id", QStringLiteral("0801/00002")}}, RecordNumberTaken, "txtRid"},
      {"the petition number is stored", {{"rid", QStringLiteral("12340801/00002")}}, PetitionNumberTaken, "txtref_id"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data::Record typed = boxes(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"));
    for (const auto& v : c.change)
      typed.setValue(QString::fromLatin1(v.first), v.second);
    // A new buffer for each case, so hasChanges below speaks of this save alone.
    data::TableBuffer buffer = loaded();
    const QStringList before = snapshot({QStringLiteral("loan_cns")});
    const SaveResult refused = addPetition(*db, buffer, typed, now, keepMine);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, c.message);
    EXPECT_EQ(refused->control, QString::fromLatin1(c.control));
    EXPECT_EQ(snapshot({QStringLiteral("loan_cns")}), before);
    // A refused petition must not stay in the buffer as a pending change either.
    EXPECT_FALSE(buffer.hasChanges());
  }
  // Petitions without a number are no repeats of each other.
  data::TableBuffer buffer = loaded();
  ASSERT_FALSE(addPetition(*db, buffer, boxes(QStringLiteral("12340801/00002"), QString()), now, keepMine));
  // Reloaded so that the buffer also holds 00002, whose petition number is empty like the one
  // about to be saved.
  buffer = loaded();
  EXPECT_FALSE(addPetition(*db, buffer, boxes(QStringLiteral("12340801/00003"), QString()), now, keepMine));
}

TEST_F(PetitionSavesTest, EditKeepsItsOwnPetitionNumberAndRefusesAnotherOnesOrAVanishedRow) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"));
  storePetition(QStringLiteral("12340801/00002"), QStringLiteral("0801/00002"));
  data::TableBuffer buffer = loaded();
  data::Record typed = boxes(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"));
  typed.setValue(QStringLiteral("y_n"), qint64(Approved));
  typed.setValue(QStringLiteral("yn_d"), QDate(2008, 1, 20));
  // Row 0 is 12340801/00001 itself. Its own ref_id is already in the table, so the check for
  // repeats has to leave out the row being edited.
  ASSERT_FALSE(editPetition(*db, buffer, 0, typed, now, keepMine));
  EXPECT_EQ(petition(QStringLiteral("12340801/00001")).integer(QStringLiteral("y_n")), Approved);

  // Now the number belongs to the other petition, and the same edit is refused.
  typed.setValue(QStringLiteral("ref_id"), QStringLiteral("0801/00002"));
  const SaveResult repeated = editPetition(*db, buffer, 0, typed, now, keepMine);
  ASSERT_TRUE(repeated);
  EXPECT_EQ(repeated->message, PetitionNumberTaken);

  // Marking takes the row out of the table's normal reads while the buffer still holds it as row
  // 0.
  data::Table(*db, QStringLiteral("loan_cns")).mark(QStringLiteral("rid = ?"), {QStringLiteral("12340801/00001")});
  // The petition's own number goes back in, so the refusal can come from the vanished row and not
  // from a repeated number.
  typed.setValue(QStringLiteral("ref_id"), QStringLiteral("0801/00001"));
  // The message is compared by its start because more text may follow SaveFailed.
  const SaveResult gone = editPetition(*db, buffer, 0, typed, now, keepMine);
  ASSERT_TRUE(gone);
  EXPECT_TRUE(gone->message.startsWith(common::messages::SaveFailed));
}

TEST_F(PetitionSavesTest, DecisionSetsTheApprovalNumberAndDate) {
  // Approval copies the petition number without its outer blanks: " 0801/00007 " becomes
  // 0801/00007. The other two decisions empty the approval number, and Pending also drops the
  // date.
  const struct {
    qint64 decision;
    const char* number;
    bool keepsDate;
  } cases[] = {{NotApproved, "", true}, {Approved, "0801/00007", true}, {Pending, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decision);
    data::Record r = boxes(QStringLiteral("12340801/00001"), QStringLiteral(" 0801/00007 "));
    // An old number is put in first, so a decision that leaves the field alone would be noticed.
    r.setValue(QStringLiteral("yn_no"), QStringLiteral("old"));
    r.setValue(QStringLiteral("yn_d"), QDate(2008, 1, 20));
    applyDecision(r, c.decision);
    EXPECT_EQ(r.integer(QStringLiteral("y_n")), c.decision);
    EXPECT_EQ(r.text(QStringLiteral("yn_no")), QString::fromLatin1(c.number));
    EXPECT_EQ(r.date(QStringLiteral("yn_d")).isValid(), c.keepsDate);
  }
}

TEST_F(PetitionSavesTest, ASnapshotTakenForAnotherContractOrDateIsCleared) {
  // The boxes hold Key and 5 January 2008. The mark must agree in both contract and date; an empty
  // mark, left when no run was made, agrees with neither.
  const struct {
    const char* name;
    SnapshotMark mark;
    bool kept;
  } cases[] = {{"the same contract and date", {Key, {2008, 1, 5}}, true},
               {"another date", {Key, {2008, 1, 4}}, false},
               {"another contract", {QStringLiteral("1234P000100002/2548"), {2008, 1, 5}}, false},
               {"no run", {}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data::Record r = boxes(QStringLiteral("12340801/00001"), QString());
    clearStaleSnapshot(r, c.mark);
    // A cleared amount reads as zero, so 900 and 3 become 0.
    EXPECT_EQ(r.decimal(QStringLiteral("bcapital")), c.kept ? baht("900") : baht("0"));
    EXPECT_EQ(r.decimal(QStringLiteral("rate_n")), c.kept ? baht("3") : baht("0"));
  }
}

} // namespace
