/*
 * Pins down how the numbers of requests, documents and contracts are built and which stored rows
 * each of them counts on from. The rows are stored first and the function is then asked for the
 * next number, so a case depends on those stored above it in the same test. The series differ in
 * their scope: office or all offices, fiscal or calendar year, restarting or running on. The last
 * test follows a repeated request number into the intake save, which has to refuse it.
 */
#include "requests_fixture.h"

#include "requests/request_numbers.h"

using requests::Refusal;

namespace {

const QString Office = QStringLiteral("1234");

} // namespace

TEST_F(RequestsTest, RecordNumbersCountWithinTheFiscalMonthAndReadTheRunningPartAsANumber) {
  // The higher number is stored first, so taking the last stored row would give 00999 again. Read
  // as a number, 999 gives 1000, padded back to five digits.
  storeRequest(QStringLiteral("12346812/00999"), QStringLiteral("68/00999"));
  storeRequest(QStringLiteral("12346812/00998"), QStringLiteral("68/00998"));
  // A higher number of another office, which must not push up the series of 1234.
  storeRequest(QStringLiteral("99996812/05000"), QStringLiteral("68/05000"), {}, QStringLiteral("9999"));
  const struct {
    const char* name;
    QDate machineDate;
    const char* prefix;
    const char* next;
  } cases[] = {
      {"the last day of fiscal 2568", QDate(2025, 9, 30), "12346812/", "12346812/01000"},
      {"the first day of fiscal 2569 starts again", QDate(2025, 10, 1), "12346901/", "12346901/00001"},
      {"November 2024 is month 2 of fiscal 2568", QDate(2024, 11, 15), "12346802/", "12346802/00001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix is the office, two digits of the Buddhist fiscal year and the fiscal month
    // counted from October: September 2025 is 2568 and month 12, hence 1234, 68, 12.
    EXPECT_EQ(requests::recordPrefix(Office, c.machineDate), QString::fromLatin1(c.prefix));
    EXPECT_EQ(requests::nextRecordNumber(*db, Office, c.machineDate), QString::fromLatin1(c.next));
  }
}

TEST_F(RequestsTest, TheRequestNumberRunsOnAcrossFiscalYearsWithTheYearOfTheRequestDate) {
  EXPECT_EQ(requests::nextRequestNumber(*db, Office, QDate(2025, 9, 30)), QStringLiteral("68/00001"))
      << "an office without requests";
  storeRequest(QStringLiteral("12346812/00001"), QStringLiteral("68/00999"));
  storeRequest(QStringLiteral("12346812/00002"), QStringLiteral("68/00998"));
  storeRequest(QStringLiteral("99996812/00001"), QStringLiteral("68/04000"), {}, QStringLiteral("9999"));
  EXPECT_EQ(requests::nextRequestNumber(*db, Office, QDate(2025, 9, 30)), QStringLiteral("68/01000"));
  // One day later the year part moves to 69, but the running part stays at 01000 instead of
  // starting again.
  EXPECT_EQ(requests::nextRequestNumber(*db, Office, QDate(2025, 10, 1)), QStringLiteral("69/01000"));
  storeRequest(QStringLiteral("12346901/00001"), QStringLiteral("69/01000"));
  EXPECT_EQ(requests::nextRequestNumber(*db, Office, QDate(2025, 9, 1)), QStringLiteral("68/01001"))
      << "a request date of the earlier year changes only the year part";
}

TEST_F(RequestsTest, TheItemCountsTheFiscalYearsRequestsOfEveryOffice) {
  storeRequest(QStringLiteral("12346812/00001"), QStringLiteral("68/00001"), {{"mdate", QDate(2025, 9, 30)}});
  // The stored request is dated 30 September and belongs to 2568, so the count for 2569 starts at
  // 1.
  EXPECT_EQ(requests::nextItem(*db, QDate(2025, 10, 1)), QStringLiteral("1"));
  EXPECT_EQ(requests::requestForm(QStringLiteral("1"), QDate(2025, 10, 1)), QStringLiteral("ใบคำขอกู้ 1/69"));
  storeRequest(QStringLiteral("99996901/00001"), QStringLiteral("69/00001"), {{"mdate", QDate(2025, 10, 1)}},
               QStringLiteral("9999"));
  EXPECT_EQ(requests::nextItem(*db, QDate(2025, 10, 2)), QStringLiteral("2"));
  // The year is taken from the date passed in: 2568 still holds one request, so its next item is
  // 2.
  EXPECT_EQ(requests::nextItem(*db, QDate(2025, 9, 30)), QStringLiteral("2"));
  EXPECT_EQ(requests::requestForm(QStringLiteral("12"), QDate(2025, 9, 30)), QStringLiteral("ใบคำขอกู้ 12/68"));
}

TEST_F(RequestsTest, TheTransferNumbersCarryTheCalendarYearTheFiscalYearAndTheDocumentsRunningNumber) {
  const QDate november(2024, 11, 15);
  // Here the year and month are those of the calendar: November 2024 is 2567 and month 11. The
  // contract number for the same day carries the fiscal year 2568.
  EXPECT_EQ(requests::nextDocumentNumber(*db, Office, november), QStringLiteral("12346711/00001"));
  EXPECT_EQ(requests::transferContractNumber(*db, Office, november), QStringLiteral("00001/2568"));
  // The record number is the document number with a 0 put in after the office code.
  EXPECT_EQ(requests::pendingRecordNumber(*db, Office, QStringLiteral("12346711/00001")),
            QStringLiteral("123406711/00001"));

  insert("loan_sanya", {{"rid", QStringLiteral("12346710/00007")}});
  // A higher running number from calendar year 2566, which the series of 2567 must ignore: 7 gives
  // 8, not 951.
  insert("loan_sanya", {{"rid", QStringLiteral("12346609/00950")}});
  EXPECT_EQ(requests::nextDocumentNumber(*db, Office, november), QStringLiteral("12346711/00008"))
      << "runs on across the months of the calendar year";
  storeContract(Office, QStringLiteral("123406711/00008"), QStringLiteral("00041/2568"));
  EXPECT_EQ(requests::transferContractNumber(*db, Office, november), QStringLiteral("00042/2568"))
      << "continues the contracts entered on the contract screen";
  EXPECT_EQ(requests::pendingRecordNumber(*db, Office, QStringLiteral("12346711/00008")),
            QStringLiteral("123406711/00009"))
      << "a running number taken in loan_rec gives the next free one";
}

TEST_F(RequestsTest, ARequestNumberTypedOverToRepeatOneIsRefused) {
  storeRequest(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"));
  // The variable shares its name with the namespace. This works because a name before a double
  // colon is looked up among namespaces and types only.
  data::TableBuffer requests(*db, QStringLiteral("loan_req"));
  requests.load(requests::IntakeRows, {Office});
  // The record number 00002 is free, so the refusal can only be due to the request number.
  const auto refused = requests::receiveRequest(*db, session, requests,
                                                intakeBoxes(QStringLiteral("12346802/00002"), QStringLiteral("68/00001")),
                                                now, keepMine);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, QStringLiteral("เลขที่คำขอกู้นี้มีแล้ว กรุณาตรวจสอบ"));
  EXPECT_EQ(refused->control, QStringLiteral("txtRef_id"));
  EXPECT_EQ(requests.size(), 1) << "the refused row leaves the buffer";
  EXPECT_EQ(data::Table(*db, QStringLiteral("loan_req")).count(), 1);
}
