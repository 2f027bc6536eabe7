#include "deferments/deferment_numbers.h"
#include "deferments_fixture.h"

namespace {

using deferments::nextPetitionNumber;
using deferments::nextRecordNumber;

class DefermentNumbersTest : public DefermentsTest {};

TEST_F(DefermentNumbersTest, AnEmptyTableStartsBothSeriesAtOne) {
  EXPECT_EQ(nextRecordNumber(*db, QStringLiteral("1234"), {2008, 1, 5}), QStringLiteral("12340801/00001"));
  EXPECT_EQ(nextPetitionNumber(*db, {2008, 3, 15}), QStringLiteral("0803/00001"));
  EXPECT_EQ(nextPetitionNumber(*db, {}), QString());
}

TEST_F(DefermentNumbersTest, TheSerialRunsOnAcrossMonthsAndYearsFromTheHighestStored) {
  // Stored in December 2007 with serial 57; one of a later month with a
  // lower serial sorts last as text but does not lead the series.
  storePetition(QStringLiteral("12340712/00057"), QStringLiteral("0712/00057"));
  storePetition(QStringLiteral("12340801/00009"), QStringLiteral("0801/00009"));
  // A marked row and another office's row do not count.
  insert("loan_cns", {{"rid", QStringLiteral("12340712/00090")}, {"ref_id", QStringLiteral("0712/00090")}}, true);
  insert("loan_cns", {{"rid", QStringLiteral("99990712/00200")}, {"ref_id", QStringLiteral("")}});

  EXPECT_EQ(nextRecordNumber(*db, QStringLiteral("1234"), {2008, 1, 5}), QStringLiteral("12340801/00058"));
  // The machine date may lie before the highest number's month: the serial still runs on.
  EXPECT_EQ(nextRecordNumber(*db, QStringLiteral("1234"), {2007, 6, 1}), QStringLiteral("12340706/00058"));
  // The petition number takes the petition date's Gregorian year and month.
  EXPECT_EQ(nextPetitionNumber(*db, {2008, 2, 10}), QStringLiteral("0802/00058"));
}

} // namespace
