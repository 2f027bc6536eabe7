/*
 * Follows a loan request through its saves: intake, details, analysis and approval, together with
 * the stage codes and the calculated figures behind them. Each save takes the typed boxes and a
 * loaded table buffer, and returns either nothing or a refusal with a message. The field stu holds
 * the stage, from 0 on receipt to 3 once decided, and decides which screens list the request. A
 * buffer therefore has to be loaded with the filter of its screen before the save is called. Two
 * tests run clerks in parallel to show that the checks hold across connections.
 */
#include "requests_fixture.h"

#include "support/test_database.h"

#include <latch>

using common::Decimal;
using data::Record;
using data::Table;
using requests::SaveResult;

namespace {

const QString Office = QStringLiteral("1234");

} // namespace

// A code counts by its leading digits after blanks, so " 2" and "2x" both give 2, while "x1"
// starts with a letter and gives 0.
TEST(RequestStages, CodesStagesAndListsFollowTheStageTable) {
  const struct {
    const char* code;
    qint64 value;
  } codes[] = {{"", 0}, {"00", 0}, {"01", 1}, {" 2", 2}, {"2x", 2}, {"x1", 0}};
  for (const auto& c : codes)
    EXPECT_EQ(requests::codeValue(QString::fromLatin1(c.code)), c.value) << c.code;

  EXPECT_EQ(requests::detailsStage(1, 1, 2), requests::Detailed);
  // One part without a value is enough to hold the request at Received.
  EXPECT_EQ(requests::detailsStage(1, 0, 2), requests::Received);
  EXPECT_EQ(requests::analysisStage(1), requests::Passed);
  // Only the result 1 passes. No result and a result of 2 both leave the request at Detailed,
  // where the analysis screen still lists it.
  EXPECT_EQ(requests::analysisStage(0), requests::Detailed);
  EXPECT_EQ(requests::analysisStage(2), requests::Detailed);
  // Waiting is no decision, so the request stays at the stage the analysis gave it; approval and
  // rejection both close it.
  EXPECT_EQ(requests::approvalStage(requests::Waiting), requests::Passed);
  EXPECT_EQ(requests::approvalStage(requests::Rejected), requests::Decided);
  EXPECT_EQ(requests::approvalStage(requests::Approved), requests::Decided);
  // The parts are trimmed first. The title is joined straight to the first name, and one blank
  // separates the last name.
  EXPECT_EQ(requests::applicantName(QStringLiteral(" นาย "), QStringLiteral("สมชาย "), QStringLiteral(" ใจดี")),
            QStringLiteral("นายสมชาย ใจดี"));
}

// The flags say which screens list a row. Details takes stages 0 and 1, analysis 1 and 2, and
// approval 2 and 3 with qstu7 at 1; the fifth row has qstu7 at 2 and is missing there. The row of
// office 9999 appears in no list.
TEST_F(RequestsTest, EachScreenListsItsOfficesRequestsAtItsStages) {
  const struct {
    const char* rid;
    qint64 stu;
    qint64 qstu7;
    const char* office;
    bool intake, details, analysis, approval;
  } rows[] = {
      {"12346802/00001", 0, 0, "1234", true, true, false, false},
      {"12346802/00002", 1, 0, "1234", true, true, true, false},
      {"12346802/00003", 2, 1, "1234", true, false, true, true},
      {"12346802/00004", 3, 1, "1234", true, false, false, true},
      {"12346802/00005", 2, 2, "1234", true, false, true, false},
      {"99996802/00001", 1, 1, "9999", false, false, false, false},
  };
  // The request number is cut from the rid: 12346802/00001 gives 34/00001 and 99996802/00001 gives
  // 99/00001. It need not look real, it only has to differ from row to row.
  for (const auto& r : rows)
    storeRequest(QString::fromLatin1(r.rid), QString::fromLatin1(r.rid).left(4).right(2) + QString::fromLatin1(r.rid).right(6),
                 {{"stu", r.stu}, {"qstu7", r.qstu7}}, QString::fromLatin1(r.office));
  const auto listed = [this](const QString& filter) {
    QStringList rids;
    // Sorting by rid matches the order of the table above, so the lists can be compared as they
    // stand.
    for (const Record& r : Table(*db, QStringLiteral("loan_req")).select(filter, {Office}, QStringLiteral("rid")))
      rids << r.text(QStringLiteral("rid"));
    return rids;
  };
  // The parameter is a plain function pointer to which a generic lambda converts as long as it
  // captures nothing.
  const auto expected = [&rows](bool(pick)(const std::remove_reference_t<decltype(rows[0])>&)) {
    QStringList rids;
    for (const auto& r : rows)
      if (pick(r))
        rids << QString::fromLatin1(r.rid);
    return rids;
  };
  EXPECT_EQ(listed(requests::IntakeRows), expected([](const auto& r) { return r.intake; }));
  EXPECT_EQ(listed(requests::DetailsRows), expected([](const auto& r) { return r.details; }));
  EXPECT_EQ(listed(requests::AnalysisRows), expected([](const auto& r) { return r.analysis; }));
  EXPECT_EQ(listed(requests::ApprovalRows), expected([](const auto& r) { return r.approval; }));
}

TEST(RequestFigures, TheFiveYearColumnAndThePageFourTotalsAreWorkedOutExactly) {
  // The record has the table's fields but is not stored; the calculation works on it alone,
  // without a database.
  Record r(data::tableSchema(QStringLiteral("loan_req")));
  const auto set = [&r](const char* field, const char* amount) {
    r.setValue(QString::fromLatin1(field), QVariant::fromValue(Decimal::fromString(QString::fromLatin1(amount))));
  };
  set("y11", "1000.00");
  set("y12", "12.50");
  set("y14", "4000.00");
  set("y15", "3000.00");
  set("y16", "500.00");
  set("y21", "3.33");
  set("y22", "3.33");
  requests::recomputeFiveYears(r);
  // The product of y11 and y12: 1000.00 times 12.50.
  EXPECT_EQ(r.decimal(QStringLiteral("y13")), Decimal::fromString(u"12500.00"));
  // What is left after y14: 12500.00 less 4000.00.
  EXPECT_EQ(r.decimal(QStringLiteral("s13")), Decimal::fromString(u"8500.00"));
  // The sum of y15 and y16, 3000.00 and 500.00.
  EXPECT_EQ(r.decimal(QStringLiteral("y17")), Decimal::fromString(u"3500.00"));
  // s13 less y17: 8500.00 less 3500.00.
  EXPECT_EQ(r.decimal(QStringLiteral("y18")), Decimal::fromString(u"5000.00"));
  EXPECT_EQ(r.decimal(QStringLiteral("y23")), Decimal::fromString(u"11.0889")) << "the exact product, not rounded";
  EXPECT_EQ(r.decimal(QStringLiteral("y33")), Decimal()) << "the other years are not touched by year 1's figures";

  Record c(data::tableSchema(QStringLiteral("loan_reqc")));
  c.setValue(QStringLiteral("bank1"), QStringLiteral(" ธกส. "));
  c.setValue(QStringLiteral("bank3"), QStringLiteral("สหกรณ์"));
  c.setValue(QStringLiteral("debt1"), QVariant::fromValue(Decimal::fromString(u"999999.99")));
  c.setValue(QStringLiteral("debt6"), QVariant::fromValue(Decimal::fromString(u"0.01")));
  c.setValue(QStringLiteral("unpaid2"), QVariant::fromValue(Decimal::fromString(u"250.50")));
  c.setValue(QStringLiteral("income4"), QVariant::fromValue(Decimal::fromString(u"12000.00")));
  requests::recomputeFinances(c);
  // The names are trimmed and joined with one blank each. The empty bank2 adds nothing between its
  // two blanks, so two of them stand side by side.
  EXPECT_EQ(c.text(QStringLiteral("bank")), QStringLiteral("ธกส.  สหกรณ์")) << "a gap keeps its blank";
  // debt1 and debt6 together, 999999.99 and 0.01, so the sum reaches as far as the sixth field.
  EXPECT_EQ(c.decimal(QStringLiteral("debt")), Decimal::fromString(u"1000000.00")) << "a sum above 999,999.99 fits";
  // A total whose other parts are empty equals the one part that is filled; empty fields count as
  // 0.
  EXPECT_EQ(c.decimal(QStringLiteral("unpaid")), Decimal::fromString(u"250.50"));
  EXPECT_EQ(c.decimal(QStringLiteral("income")), Decimal::fromString(u"12000.00"));
}

class IntakeTest : public RequestsTest {
public:
  void SetUp() override {
    RequestsTest::SetUp();
    // The buffer needs the database, which the base class sets up, so it is an optional filled
    // here and not in a constructor.
    buffer.emplace(*db, QStringLiteral("loan_req"));
    requests().load(requests::IntakeRows, {Office});
  }
  data::TableBuffer& requests() { return *buffer; }
  // Returns the refusal, or an empty result when the row was stored; this is why success is
  // written as ASSERT_FALSE.
  SaveResult receive(const Record& boxes) { return requests::receiveRequest(*db, session, requests(), boxes, now, keepMine); }
  std::optional<data::TableBuffer> buffer;
};

TEST_F(IntakeTest, ANewRequestIsWaitingWithItsNumbersApplicantAndStamps) {
  ASSERT_FALSE(receive(intakeBoxes(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"))));
  const Record r = request(QStringLiteral("12346802/00001"));
  EXPECT_EQ(r.text(QStringLiteral("ref_id")), QStringLiteral("68/00001"));
  // The table was empty, so this is item 1 of fiscal year 2568.
  EXPECT_EQ(r.text(QStringLiteral("cmonth")), QStringLiteral("ใบคำขอกู้ 1/68"));
  EXPECT_EQ(r.text(QStringLiteral("name")), QStringLiteral("นายสมชาย ใจดี"));
  EXPECT_EQ(r.text(QStringLiteral("pv_code")), Office);
  EXPECT_EQ(r.text(QStringLiteral("ref_year")), QStringLiteral("2568"));
  // 1 means waiting for a decision, and a stu of 0 means received.
  EXPECT_EQ(r.integer(QStringLiteral("y_n")), 1);
  EXPECT_EQ(r.integer(QStringLiteral("stu")), 0);
  EXPECT_TRUE(r.text(QStringLiteral("pstu")).isEmpty());
  EXPECT_EQ(r.dateTime(QStringLiteral("date_e")), now);
  EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_EQ(r.text(QStringLiteral("f_amphur")), QStringLiteral("เมือง"));
}

TEST_F(IntakeTest, RefusesAMissingNumberDateIdOrAgeAndAStoredRecordNumber) {
  storeRequest(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"));
  // SetUp loaded the buffer while the table was still empty, so it has to be loaded again to hold
  // the stored row.
  requests().load(requests::IntakeRows, {Office});
  const struct {
    const char* name;
    const char* field;
    QVariant value;
    const char* message;
    const char* control;
  } cases[] = {
      {"no record number", "rid", QString(), "เลขที่บันทึกไม่ได้ป้อน กรุณาป้อน", "txtRid"},
      {"no request date", "mdate", QDate(), "วันที่ไม่ได้ป้อน กรุณาป้อนวันที่", "txtmdate"},
      {"no national ID", "farmer", QString(), "เลขที่บัตรไม่ได้ป้อน กรุณาป้อนเลขบัตรประชาชนด้วย", "txtFarmer"},
      {"age 0", "age", money("0"), "\tอายุไม่ได้ป้อน กรุณาป้อนอายุ", "txtAge"},
      {"no request number", "ref_id", QString(), "เลขที่คำขอกู้ไม่ได้ป้อน กรุณาป้อน", "txtRef_id"},
      {"a stored record number", "rid", QStringLiteral("12346802/00001"), "รหัสบันทึกนี้มีแล้ว", "txtRid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The boxes start out complete and with unused numbers, so the one field changed below is the
    // sole reason for the refusal.
    Record boxes = intakeBoxes(QStringLiteral("12346802/00002"), QStringLiteral("68/00002"));
    boxes.setValue(QString::fromLatin1(c.field), c.value);
    const SaveResult refused = receive(boxes);
    // The result is dereferenced next, so the test must stop here if nothing was refused.
    ASSERT_TRUE(refused);
    // The whole text is compared, including the tab in front of the message about the age.
    EXPECT_EQ(refused->message, QString::fromUtf8(c.message));
    EXPECT_EQ(refused->control, QString::fromLatin1(c.control));
    EXPECT_EQ(Table(*db, QStringLiteral("loan_req")).count(), 1);
    // A refused row must not stay behind in the buffer either, where a later save could pick it
    // up.
    EXPECT_EQ(requests().size(), 1);
  }
}

TEST_F(IntakeTest, ReconfirmRebuildsTheNameKeepsADecisionAndIsRefusedAfterTheTransfer) {
  // An earlier time than now, so that a changed stamp shows whether a save wrote the row.
  const QDateTime then(QDate(2024, 11, 1), QTime(8, 0));
  storeRequest(QStringLiteral("12346802/00001"), QStringLiteral("68/00001"),
               {{"name", QStringLiteral("นายสมชาย เก่า")}, {"cmonth", QStringLiteral("ใบคำขอกู้ 7/68")}, {"date_e", then}});
  storeRequest(QStringLiteral("12346802/00002"), QStringLiteral("68/00002"), {{"y_n", qint64(3)}, {"stu", qint64(3)}});
  storeRequest(QStringLiteral("12346802/00003"), QStringLiteral("68/00003"),
               {{"y_n", qint64(3)}, {"pstu", QStringLiteral("1")}, {"date_e", then}});
  // Loading by rid makes the row indexes 0, 1 and 2 match the order in which the requests are
  // stored above.
  requests().load(requests::IntakeRows, {Office}, QStringLiteral("rid"));
  const auto reconfirm = [this](int row) {
    // The typed request number 99/99999 is there to be ignored: the stored number has to survive.
    Record boxes = intakeBoxes(requests().row(row).text(QStringLiteral("rid")), QStringLiteral("99/99999"));
    boxes.setValue(QStringLiteral("lastname"), QStringLiteral("ใจงาม"));
    return requests::reconfirmRequest(*db, session, requests(), row, boxes, now, keepMine);
  };
  ASSERT_FALSE(reconfirm(0));
  const Record waiting = request(QStringLiteral("12346802/00001"));
  EXPECT_EQ(waiting.text(QStringLiteral("name")), QStringLiteral("นายสมชาย ใจงาม"));
  EXPECT_EQ(waiting.text(QStringLiteral("ref_id")), QStringLiteral("68/00001")) << "the numbers stay";
  EXPECT_EQ(waiting.text(QStringLiteral("cmonth")), QStringLiteral("ใบคำขอกู้ 7/68"));
  EXPECT_EQ(waiting.integer(QStringLiteral("y_n")), 1);
  EXPECT_EQ(waiting.dateTime(QStringLiteral("date_e")), now);

  ASSERT_FALSE(reconfirm(1));
  EXPECT_EQ(request(QStringLiteral("12346802/00002")).integer(QStringLiteral("y_n")), 3) << "a decision is kept";

  const SaveResult refused = reconfirm(2);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, QStringLiteral("คำขอกู้นี้โอนเข้าหนังสือสัญญาแล้ว แก้ไขไม่ได้"));
  // The old stamp shows that the refused save left the row untouched.
  EXPECT_EQ(request(QStringLiteral("12346802/00003")).dateTime(QStringLiteral("date_e")), then);
}

TEST_F(RequestsTest, TwoClerksReceivingAtOnceNeverStoreOneNumberTwice) {
  // Four writers form two pairs, each pair clashing on one kind of number and differing in the
  // other. Whoever comes first, one of each pair is stored and one is refused.
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, 4, [&](data::Database& on, int c) {
    // Each writer loads a buffer on the database it is given, as separate clerks would.
    data::TableBuffer buffer(on, QStringLiteral("loan_req"));
    buffer.load(requests::IntakeRows, {Office});
    // Clerks 0 and 1 drew the same record number, 2 and 3 the same request number.
    const QString rid = c < 2 ? QStringLiteral("12346802/00001") : QStringLiteral("12346802/0000%1").arg(c);
    // Clerks 0 and 1 get 68/00001 and 68/00002, so they clash on the record number alone. Clerks 2
    // and 3 have different record numbers and share 68/00009.
    const QString refId = c < 2 ? QStringLiteral("68/0000%1").arg(c + 1) : QStringLiteral("68/00009");
    // A refusal comes back as a value; throwing it as CheckRefused lets it be counted among the
    // refusals, apart from real failures.
    if (const SaveResult refused = requests::receiveRequest(on, session, buffer, intakeBoxes(rid, refId), now, {}))
      throw data::CheckRefused({{}, {}, {}, refused->message, refused->control});
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(outcome.stored, 2);
  QStringList refusals = outcome.refusals;
  // Which clerk loses first varies from run to run, so the messages are sorted before the
  // comparison.
  refusals.sort();
  EXPECT_EQ(refusals, (QStringList{QStringLiteral("รหัสบันทึกนี้มีแล้ว"), QStringLiteral("เลขที่คำขอกู้นี้มีแล้ว กรุณาตรวจสอบ")}));
  EXPECT_EQ(Table(*db, QStringLiteral("loan_req")).count(), 2);
}

class DetailsTest : public RequestsTest {
public:
  void SetUp() override {
    RequestsTest::SetUp();
    reqBuffer.emplace(*db, QStringLiteral("loan_req"));
    finBuffer.emplace(*db, QStringLiteral("loan_reqc"));
    // The old date_e and the user "intake" are markers: a save that goes through replaces the user
    // with somsri.
    storeRequest(Rid, RefId, {{"date_e", QDateTime(QDate(2024, 11, 1), QTime(8, 0))}, {"cuserid", QStringLiteral("intake")}});
    load();
  }
  void load() {
    reqBuffer->load(requests::DetailsRows, {Office});
    // The finances are tied to the request by its request number, not by the record number.
    finBuffer->load(QStringLiteral("ref_id = ?"), {RefId});
  }
  // The boxes of pages 1 to 3 with a complete classification.
  Record pages(const FieldValues& more = {}) const {
    Record r = request(Rid);
    // a01 and a02 add up to the loan of 50000.00, while tamount is given as 1.00 to show that a
    // typed total does not survive.
    const FieldValues values{{"projcode", QStringLiteral("00259")}, {"typeplan", QStringLiteral("01")},
                             {"obj_code", QStringLiteral("01")},   {"cus_code", QStringLiteral("02")},
                             {"loan0", money("50000.00")},         {"year0", qint64(5)},
                             {"a01", money("30000.00")},           {"a02", money("20000.00")},
                             {"tamount", money("1.00")},           {"insur_code", QStringLiteral("1")},
                             {"name1", QStringLiteral("นายสมหมาย  ดีใจ")}, {"name2", QStringLiteral("นางสมใจ  ดีใจ")},
                             {"y11", money("1000.00")},            {"y12", money("12.50")}};
    // The extra values come last and are set after the standard ones, so a case can override a
    // field by naming it again.
    for (const auto& v : values + more)
      r.setValue(QString::fromLatin1(v.first), v.second);
    return r;
  }
  Record page4(const char* debt1) const {
    Record c(data::tableSchema(QStringLiteral("loan_reqc")));
    c.setValue(QStringLiteral("bank1"), QStringLiteral("ธกส."));
    c.setValue(QStringLiteral("debt1"), money(debt1));
    // A wrong total on purpose, to be replaced by the sum of the debts. The record carries no
    // request number; the save has to fill it in.
    c.setValue(QStringLiteral("debt"), money("7.00"));
    return c;
  }
  SaveResult save(const Record& boxes, const char* debt1 = "1000.00") {
    return requests::saveDetails(*db, session, *reqBuffer, *finBuffer, boxes, page4(debt1), now, keepMine);
  }

  const QString Rid = QStringLiteral("12346802/00001");
  const QString RefId = QStringLiteral("68/00001");
  std::optional<data::TableBuffer> reqBuffer;
  std::optional<data::TableBuffer> finBuffer;
};

TEST_F(DetailsTest, TheSaveDerivesTheStageRecomputesTotalsAndKeepsOneFinancesRow) {
  ASSERT_FALSE(save(pages()));
  Record r = request(Rid);
  // The codes typeplan 01, obj_code 01 and cus_code 02 have the values 1, 1 and 2. None is 0, so
  // the request counts as detailed.
  EXPECT_EQ(r.integer(QStringLiteral("stu")), 1);
  EXPECT_EQ(r.integer(QStringLiteral("qstu1")), 1);
  EXPECT_EQ(r.integer(QStringLiteral("qstu3")), 2);
  // The amount asked for in loan0 and the years in year0 are carried over into principle and
  // pay_y.
  EXPECT_EQ(r.decimal(QStringLiteral("principle")), baht("50000.00"));
  EXPECT_EQ(r.integer(QStringLiteral("pay_y")), 5);
  EXPECT_EQ(r.decimal(QStringLiteral("tamount")), baht("50000.00")) << "a typed-over total is worked out again";
  EXPECT_EQ(r.decimal(QStringLiteral("y13")), baht("12500.00"));
  // With insur_code 1, the two names are also taken over as signatories.
  EXPECT_EQ(r.text(QStringLiteral("f1_sign_n")), QStringLiteral("นายสมหมาย  ดีใจ"));
  EXPECT_EQ(r.text(QStringLiteral("f2_sign_n")), QStringLiteral("นางสมใจ  ดีใจ"));
  EXPECT_EQ(r.date(QStringLiteral("editdate")), now.date());
  EXPECT_EQ(r.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));

  // The first save moved the request to stage 1, which the details screen still lists, so it can
  // be loaded and saved again.
  load();
  ASSERT_FALSE(save(pages({{"typeplan", QStringLiteral("00")}, {"insur_code", QStringLiteral("2")},
                           {"name1", QStringLiteral("คนอื่น")}}),
                    "2500.00"));
  r = request(Rid);
  EXPECT_EQ(r.integer(QStringLiteral("stu")), 0) << "the code 00 has no value";
  EXPECT_EQ(r.integer(QStringLiteral("qstu1")), 0);
  EXPECT_EQ(r.text(QStringLiteral("f1_sign_n")), QStringLiteral("นายสมหมาย  ดีใจ")) << "kept while the type is not 1";
  const QList<Record> rows = Table(*db, QStringLiteral("loan_reqc")).select();
  // The second save finds the stored finances row by its request number and changes it instead of
  // adding another.
  ASSERT_EQ(rows.size(), 1) << "saved twice, one finances row";
  EXPECT_EQ(rows[0].text(QStringLiteral("ref_id")), RefId);
  EXPECT_EQ(rows[0].decimal(QStringLiteral("debt")), baht("2500.00"));
  EXPECT_EQ(rows[0].text(QStringLiteral("bank")), QStringLiteral("ธกส."));
}

TEST_F(DetailsTest, RefusesARequestItCannotFindByItsNumbersOrThatIsTransferred) {
  const struct {
    const char* name;
    FieldValues boxes;
    FieldValues stored;
    const char* message;
  } cases[] = {
      {"no project code", {{"projcode", QString()}}, {}, "รหัสโครงการไม่ได้ป้อน กรุณาป้อนรหัส"},
      {"a request stored without its request number", {{"ref_id", QString()}}, {{"ref_id", QString()}},
       "รหัสคำขอไม่ได้ป้อน กรุณาป้อน"},
      {"a request number of another request", {{"ref_id", QStringLiteral("68/00002")}}, {},
       "บันทึกข้อมูลไม่สำเร็จ เลขที่คำขอกู้ไม่ตรงกับเลขที่บันทึก กรุณาเลือกคำขอใหม่"},
      {"transferred", {}, {{"pstu", QStringLiteral("1")}}, "คำขอกู้นี้โอนเข้าหนังสือสัญญาแล้ว แก้ไขไม่ได้"},
      {"passed by the analysis since it was loaded", {}, {{"stu", qint64(2)}},
       "บันทึกข้อมูลไม่สำเร็จ คำขอกู้นี้ไม่อยู่ในรายการแล้ว กรุณาเลือกคำขอใหม่"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load();
    // Built before the stored row is changed below, so the boxes show the request as the clerk
    // first saw it.
    const Record boxes = pages(c.boxes);
    // The change goes straight to the table, past the buffer.
    if (!c.stored.isEmpty()) {
      Record r = request(Rid);
      for (const auto& v : c.stored)
        r.setValue(QString::fromLatin1(v.first), v.second);
      Table(*db, QStringLiteral("loan_req")).update(r);
      // The ref_id and pstu cases reload, so the buffer knows of the change. The stu case does
      // not: its buffer still holds stage 0 while the table says 2, which is the situation of a
      // request passed on meanwhile.
      if (c.stored.first().first != QLatin1String("stu"))
        load();
    }
    const SaveResult refused = save(boxes);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, QString::fromUtf8(c.message));
    // The user is still "intake", so the request row was not written, and the finances table below
    // is still empty.
    EXPECT_EQ(request(Rid).text(QStringLiteral("cuserid")), QStringLiteral("intake"));
    EXPECT_EQ(Table(*db, QStringLiteral("loan_reqc")).count(), 0);
    // Neither buffer may keep changes of the refused save, or the next one would write them.
    EXPECT_FALSE(reqBuffer->hasChanges());
    EXPECT_FALSE(finBuffer->hasChanges());
    // Puts the request back as it was, because the cases share one row.
    Record r = request(Rid);
    r.setValue(QStringLiteral("pstu"), QString());
    r.setValue(QStringLiteral("stu"), qint64(0));
    r.setValue(QStringLiteral("ref_id"), RefId);
    Table(*db, QStringLiteral("loan_req")).update(r);
  }
}

TEST_F(DetailsTest, TwoClerksSavingTheFirstFinancesOfARequestStoreOneRow) {
  // Both records are prepared before the threads start, since building them reads through the
  // fixture's own database.
  const Record boxes = pages();
  const Record finances = page4("1.00");
  // Both clerks opened the request before either saved: on a busy machine
  // a clerk's thread could otherwise load the other's stored row, and its
  // save would rightly change it.
  std::latch loaded(2);
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, 2, [&](data::Database& on, int) {
    data::TableBuffer reqs(on, QStringLiteral("loan_req"));
    data::TableBuffer fin(on, QStringLiteral("loan_reqc"));
    reqs.load(requests::DetailsRows, {Office});
    fin.load(QStringLiteral("ref_id = ?"), {RefId});
    loaded.arrive_and_wait();
    if (const SaveResult refused = requests::saveDetails(on, session, reqs, fin, boxes, finances, now, {}))
      throw data::CheckRefused({{}, {}, {}, refused->message, refused->control});
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  // The clerk who comes second is refused, not failed, and leaves no finances row of his own.
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(Table(*db, QStringLiteral("loan_reqc")).count(), 1);
}

TEST_F(RequestsTest, TheAnalysisAndTheApprovalWriteTheirStagesAndStampDateE) {
  const QString rid = QStringLiteral("12346802/00001");
  storeRequest(rid, QStringLiteral("68/00001"), {{"stu", qint64(1)}, {"qstu1", qint64(1)}, {"qstu2", qint64(1)},
                                                  {"qstu3", qint64(1)}});
  data::TableBuffer requests(*db, QStringLiteral("loan_req"));
  Record boxes = request(rid);
  // qstu4 and qstu5 are filled and qstu6 is left out, so the first save must stop at the ability
  // to repay.
  for (const char* q : {"qstu4", "qstu5"})
    boxes.setValue(QString::fromLatin1(q), qint64(1));
  requests.load(requests::AnalysisRows, {Office});
  SaveResult refused = requests::saveAnalysis(*db, requests, boxes, now, keepMine);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message, QStringLiteral("ความสามารถชำระหนี้ไม่ได้ป้อน กรุณาป้อนรหัส"));
  boxes.setValue(QStringLiteral("qstu6"), qint64(1));
  ASSERT_FALSE(requests::saveAnalysis(*db, requests, boxes, now, keepMine)) << "no result is accepted";
  // Without qstu7 the figures are saved but the stage stays at 1, so the request remains with the
  // analysis.
  EXPECT_EQ(request(rid).integer(QStringLiteral("stu")), 1);
  boxes.setValue(QStringLiteral("qstu7"), qint64(1));
  boxes.setValue(QStringLiteral("ayear"), qint64(5));
  // A later time than before, so that the stamp checked below belongs to this save.
  ASSERT_FALSE(requests::saveAnalysis(*db, requests, boxes, now.addSecs(60), keepMine));
  EXPECT_EQ(request(rid).integer(QStringLiteral("stu")), 2);
  EXPECT_EQ(request(rid).integer(QStringLiteral("ayear")), 5);
  EXPECT_EQ(request(rid).dateTime(QStringLiteral("date_e")), now.addSecs(60));

  // The result 1 moved the request to stage 2, and only now does the approval filter find it.
  requests.load(requests::ApprovalRows, {Office});
  // The rows build on each other. Decision 1 waits and leaves stage 2, while 2 rejects and 3
  // approves, both giving stage 3. Once pstu is 1 the request is transferred, and approval is the
  // one decision still accepted.
  const struct {
    qint64 decision;
    const char* pstu;
    qint64 stu;
    bool stored;
  } decisions[] = {{1, "", 2, true}, {2, "", 3, true}, {3, "", 3, true}, {3, "1", 3, true}, {1, "1", 3, false},
                   {2, "1", 3, false}};
  for (const auto& d : decisions) {
    SCOPED_TRACE(d.decision);
    Record stored = request(rid);
    stored.setValue(QStringLiteral("pstu"), QString::fromLatin1(d.pstu));
    // The transfer mark is written directly to the table, so the buffer is loaded again before the
    // save sees it.
    Table(*db, QStringLiteral("loan_req")).update(stored);
    requests.load(requests::ApprovalRows, {Office});
    Record decided = request(rid);
    decided.setValue(QStringLiteral("y_n"), d.decision);
    decided.setValue(QStringLiteral("loan1"), money("40000.00"));
    // The seconds follow the decision, so decisions 1, 2 and 3 carry different stamps.
    const QDateTime when = now.addSecs(120 + d.decision);
    refused = requests::saveApproval(*db, requests, decided, when, keepMine);
    // The refusal text is printed only if there is one; an empty result must not be dereferenced.
    EXPECT_EQ(!refused, d.stored) << (refused ? refused->message.toStdString() : "");
    const Record after = request(rid);
    EXPECT_EQ(after.integer(QStringLiteral("stu")), d.stu);
    if (d.stored) {
      EXPECT_EQ(after.integer(QStringLiteral("y_n")), d.decision);
      EXPECT_EQ(after.dateTime(QStringLiteral("date_e")), when);
    } else {
      EXPECT_EQ(refused->message, QStringLiteral("คำขอกู้นี้โอนเข้าหนังสือสัญญาแล้ว ผลอนุมัติต้องเป็น \"อนุมัติ\""));
      // The last accepted decision was 3, and a refused one must leave it in place.
      EXPECT_EQ(after.integer(QStringLiteral("y_n")), 3);
    }
  }
}
