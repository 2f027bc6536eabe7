/*
 * Checks the table of request boxes against the petition rows it reads and writes. The first test
 * looks at the table alone, the second fills the writable boxes, saves them and reads the row
 * back, and the third loads a prepared petition and looks at what single boxes show. On the way to
 * a box, data goes from a stored row through readSources to loadedValue; on the way back it goes
 * through writeStoredBoxes and saveRequest. The tests share the database, session and clock of
 * their fixture.
 */
#include "deferments/petition_saves.h"
#include "deferments/request_pages.h"
#include "deferments_fixture.h"

namespace {

using namespace deferments;

class RequestPagesTest : public DefermentsTest {
public:
  // A value of the field's own type that no other stored field holds.
  static QVariant distinct(const data::Field& field, int i) {
    switch (field.type) {
    case data::FieldType::Decimal:
      return QVariant::fromValue(common::Decimal::fromString(QStringLiteral("%1.25").arg(100 + i)));
    // Integer fields named ck_ take 1 whatever i is, so they are the exception to distinct values;
    // other integers carry i itself.
    case data::FieldType::Integer:
      return qint64(field.name.startsWith(QLatin1String("ck_")) ? 1 : i);
    case data::FieldType::Date:
      return QDate(2008, 1, 1).addDays(i);
    default:
      // Text is cut to the declared width, or to 10 characters where the field declares none, so
      // that the later comparison is not upset by a value too long for its column. For i = 12 it
      // is ค12.
      return QStringLiteral("ค%1").arg(i).left(field.width > 0 ? field.width : 10);
    }
  }
};

TEST_F(RequestPagesTest, EveryStoredFieldHasOneWritableBoxAndEveryOtherBoxIsReadOnly) {
  QHash<QString, int> writers;
  for (const RequestBox& b : requestBoxes()) {
    SCOPED_TRACE(b.box.toStdString());
    if (b.role == BoxRole::Stored) {
      ++writers[b.field];
    } else {
      EXPECT_FALSE(b.unlocked);
    }
    // A mirror repeats a field that another box writes, so that field has to be among the stored
    // ones.
    if (b.role == BoxRole::Mirror) {
      EXPECT_TRUE(requestStoredFields().contains(b.field));
    }
  }
  // A field gets an entry here only through a box with the Stored role, so a count of 1 means that
  // no second box writes it.
  for (auto it = writers.cbegin(); it != writers.cend(); ++it)
    EXPECT_EQ(it.value(), 1) << it.key().toStdString();
  // The snapshot and the contract's own fields are the petition's: the pages never store them.
  for (const char* field : {"typeplan", "type", "loandate", "principle", "bcapital", "credit", "binterest", "bcharge",
                            "rate_n", "prentno", "item", "date_e"})
    EXPECT_FALSE(requestStoredFields().contains(QString::fromLatin1(field))) << field;
}

TEST_F(RequestPagesTest, EveryStoredFieldRoundTripsThroughTheSaveAndTheRowLoad) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"),
                {{"prentno", QStringLiteral("123400001/2548")}, {"item", qint64(2)}, {"credit", money("55")}});
  data::TableBuffer buffer(*db, QStringLiteral("loan_cns"));
  buffer.load();
  const data::Record before = buffer.row(0);
  const data::TableSchema& schema = buffer.schema();
  // The boxes as a user leaves them: a distinct value in every writable box;
  // the locked ones keep what the load put there.
  const RequestSources loadedFrom = readSources(*db, before, session.tcompany, session.tprovince);
  QHash<QString, QVariant> typed;
  int i = 0;
  // The counter moves on for unlocked boxes alone, because ++i stands in that branch of the
  // conditional.
  for (const RequestBox& b : requestBoxes())
    if (b.role == BoxRole::Stored)
      typed.insert(b.field, b.unlocked ? distinct(*schema.field(b.field), ++i) : loadedValue(b, loadedFrom));
  // These inserts replace values from the loop above. y_n needs a real decision code instead of a
  // running number, and the ten payrec amounts must add up to a known total: 1000.00 + 500.50 +
  // eight zeros = 1500.50.
  typed.insert(QStringLiteral("y_n"), qint64(NotApproved));
  typed.insert(QStringLiteral("payrec1"), money("1000.00"));
  typed.insert(QStringLiteral("payrec2"), money("500.50"));
  for (int p = 3; p <= 10; ++p)
    typed.insert(QStringLiteral("payrec%1").arg(p), money("0"));
  typed.insert(QStringLiteral("tpayrec"), money("5.00")); // a total typed over is worked out again
  // Starting from the loaded row keeps the fields without a stored box at their old values, which
  // the comparison with `before` relies on.
  data::Record row = before;
  writeStoredBoxes(row, [&typed](const RequestBox& b) { return typed.value(b.field); });
  ASSERT_FALSE(saveRequest(*db, buffer, 0, row, now, keepMine));

  const data::Record stored = petition(QStringLiteral("12340801/00001"));
  EXPECT_EQ(stored.decimal(QStringLiteral("tpayrec")), baht("1500.50"));
  EXPECT_EQ(stored.dateTime(QStringLiteral("date_e")), now);
  for (const QString& field : requestStoredFields()) {
    // Left out because the two sides differ on purpose: `row` still holds the typed 5.00, the
    // stored record the recomputed 1500.50.
    if (field == QLatin1String("tpayrec"))
      continue;
    SCOPED_TRACE(field.toStdString());
    EXPECT_EQ(stored.value(field), row.value(field));
  }
  for (const char* field : {"typeplan", "principle", "bcapital", "credit", "prentno", "item"})
    EXPECT_EQ(stored.value(QString::fromLatin1(field)), before.value(QString::fromLatin1(field))) << field;

  // Loading again shows every stored value in its box and in each mirror;
  // the requester's signature shows the member's registered name.
  const RequestSources sources = readSources(*db, stored, session.tcompany, session.tprovince);
  for (const RequestBox& b : requestBoxes()) {
    SCOPED_TRACE(QStringLiteral("page %1 %2").arg(b.page).arg(b.box).toStdString());
    // This box is tested first because its value comes from the member's record, not from the
    // signature text typed and saved above.
    if (b.box == QLatin1String("txtF_sign_n")) {
      EXPECT_EQ(loadedValue(b, sources).toString(), QStringLiteral("นายสมชาย  ใจดี"));
    } else if (b.source == BoxSource::Request && b.role != BoxRole::Shown) {
      EXPECT_EQ(loadedValue(b, sources), stored.value(b.field));
    }
  }
}

TEST_F(RequestPagesTest, ARowLoadReadsTheContractTheMemberTheCodeNamesAndTheOffice) {
  storePetition(QStringLiteral("12340801/00001"), QStringLiteral("0801/00001"),
                {{"rentno", QStringLiteral("old")}, {"sex", QStringLiteral("นาย ")},
                 {"firstname", QStringLiteral("สมชาย ")}, {"lastname", QStringLiteral("ใจดี")}});
  const RequestSources s = readSources(*db, petition(QStringLiteral("12340801/00001")), session.tcompany, session.tprovince);
  // A box that is not found adds a failure and yields an invalid QVariant, so the remaining checks
  // still run.
  const auto valueOf = [&s](int page, const char* box) {
    for (const RequestBox& b : pageBoxes(page))
      if (b.box == QLatin1String(box))
        return loadedValue(b, s);
    ADD_FAILURE() << box;
    return QVariant();
  };
  // The petition itself holds "old" as its rentno, so this value can only come from the contract.
  EXPECT_EQ(valueOf(1, "txtRentno").toString(), QStringLiteral("00001/2548"));
  EXPECT_EQ(valueOf(1, "txtPt_name").toString(), QStringLiteral("โครงการหลักทดสอบ"));
  EXPECT_EQ(valueOf(1, "txtPl_name").toString(), QStringLiteral("ระยะยาว"));
  EXPECT_EQ(valueOf(1, "txtConditn").toString(), QStringLiteral("เปลี่ยนอัตราดอกเบี้ย"));
  // The title and first name were stored with a trailing blank. Page 2 shows one space between the
  // names, whereas the signature on page 5 has two.
  EXPECT_EQ(valueOf(2, "txtName").toString(), QStringLiteral("นายสมชาย ใจดี"));
  EXPECT_EQ(valueOf(2, "txtTcompany").toString(), session.tcompany);
  EXPECT_EQ(valueOf(4, "txtNo").toString(), QStringLiteral("99"));
  EXPECT_EQ(valueOf(5, "txtF_signname").toString(), QStringLiteral("นายสมชาย  ใจดี"));
}

} // namespace
