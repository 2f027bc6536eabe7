/*
 * Exercises the transfer of an approved request into a contract document, a pending contract and a
 * mark on the request, read back from the database. Set-up stores one request that can be
 * transferred; the tests then transfer it, repeat the transfer, spoil a condition, make an insert
 * fail, or run two transfers together. A refusal comes back in the result instead of being thrown,
 * so the tests look at result.refusal as well as the row counts.
 */
#include "requests_fixture.h"

#include "contracts/pending_contract.h"
#include "requests/transfer.h"
#include "support/test_database.h"

using data::Record;
using data::Table;

namespace {

const QString Office = QStringLiteral("1234");
const QString Rid = QStringLiteral("12346802/00001");
const QString RefId = QStringLiteral("68/00001");

} // namespace

// An approved request of 40,000.00 at 3 % in five instalments of 8,000.00,
// with two guarantors and a plot, received on 1 November 2024.
class TransferTest : public RequestsTest {
public:
  void SetUp() override {
    RequestsTest::SetUp();
    // The y_n of 3 replaces the helper's default of 1; without it the transfer would be refused.
    // The dates differ on purpose of the checks: mdate is 1 November, yn_d is 10 November and the
    // transfer runs on 15 November, so a date copied from the wrong field shows up.
    storeRequest(Rid, RefId,
                 {{"y_n", qint64(3)},        {"stu", qint64(3)},          {"qstu7", qint64(1)},
                  {"yn_d", QDate(2024, 11, 10)}, {"cmonth", QStringLiteral("ใบคำขอกู้ 1/68")},
                  {"sex", QStringLiteral("นาย")}, {"firstname", QStringLiteral("สมชาย")},
                  {"lastname", QStringLiteral("ใจดี")}, {"name", QStringLiteral("นายสมชาย ใจดี")},
                  {"aphur", QStringLiteral("เมือง")}, {"jwat", QStringLiteral("เชียงใหม่")},
                  {"f_nation", QStringLiteral("ไทย")}, {"age", money("45")},
                  {"projcode", QStringLiteral("00259")}, {"projname", QStringLiteral("โครงการทดสอบ")},
                  {"code", QStringLiteral("01")}, {"typeplan", QStringLiteral("01")}, {"cus_code", QStringLiteral("01")},
                  {"m01", QStringLiteral("ซื้อปุ๋ย")}, {"a01", money("40000.00")}, {"tamount", money("40000.00")},
                  {"unpay_y", qint64(1)},     {"loan1", money("40000.00")}, {"rate1", money("3.00")},
                  {"year1", qint64(5)},       {"pay1", money("8000.00")},
                  {"firstname1", QStringLiteral("นายสมหมาย")}, {"lastname1", QStringLiteral("ดีใจ")},
                  {"card_id1", QStringLiteral("3100500000011")}, {"firstname2", QStringLiteral("สมใจ")},
                  {"lastname2", QStringLiteral("ดีใจ")}, {"firstname3", QStringLiteral("สาม")},
                  {"ltbone", QStringLiteral("ป่าแดด")}, {"ljwat", QStringLiteral("เชียงใหม่")}, {"rai", money("5")},
                  {"date_e", QDateTime(QDate(2024, 11, 10), QTime(9, 0))}});
  }
  // Passes the same numbers and time on every call, so calling it twice in a test is a repeat of
  // the same transfer.
  requests::TransferResult transfer() { return requests::transferRequest(*db, session, Rid, RefId, now, keepMine); }
  qint64 count(const char* table) { return Table(*db, QString::fromLatin1(table)).count(); }
};

TEST_F(TransferTest, MakesADocumentAwaitingApprovalAPendingContractAndTheMark) {
  const requests::TransferResult result = transfer();
  ASSERT_FALSE(result.refusal) << result.refusal->message.toStdString();
  // Office 1234 and 6711 appear in both the document and the pending number, but the pending
  // number has a 0 between them. The two are easy to confuse when an expected value is edited.
  EXPECT_EQ(result.numbers.document, QStringLiteral("12346711/00001"));
  EXPECT_EQ(result.numbers.contract, QStringLiteral("00001/2568"));
  EXPECT_EQ(result.numbers.pending, QStringLiteral("123406711/00001"));

  const Record d = *Table(*db, QStringLiteral("loan_sanya")).first();
  EXPECT_EQ(d.text(QStringLiteral("rid")), QStringLiteral("12346711/00001"));
  // Equal to the request's yn_d, neither its mdate of 1 November nor the transfer's own day.
  EXPECT_EQ(d.date(QStringLiteral("mdate")), QDate(2024, 11, 10));
  // The key joins office 1234, project code 00259 and contract number 00001/2568 with nothing
  // between them.
  EXPECT_EQ(d.text(QStringLiteral("mindex")), QStringLiteral("12340025900001/2568"));
  // The document starts its own approval: y_n is 1 and yn_d is empty, although the request carries
  // 3 and 10 November.
  EXPECT_EQ(d.integer(QStringLiteral("y_n")), 1);
  EXPECT_FALSE(d.date(QStringLiteral("yn_d")).isValid());
  EXPECT_EQ(d.text(QStringLiteral("f_signname")), QStringLiteral("นายสมชาย ใจดี"));
  // A guarantor's first and last name are joined with one space; the title is already part of
  // firstname1.
  EXPECT_EQ(d.text(QStringLiteral("f1_sign_n")), QStringLiteral("นายสมหมาย ดีใจ"));
  EXPECT_EQ(d.text(QStringLiteral("f2_sign_n")), QStringLiteral("สมใจ ดีใจ"));
  EXPECT_EQ(d.text(QStringLiteral("f1_card_id")), QStringLiteral("3100500000011"));
  EXPECT_EQ(d.text(QStringLiteral("amphur")), QStringLiteral("เมือง"));
  EXPECT_EQ(d.text(QStringLiteral("nation")), QStringLiteral("ไทย"));
  EXPECT_EQ(d.text(QStringLiteral("aim1")), QStringLiteral("ซื้อปุ๋ย"));
  EXPECT_EQ(d.decimal(QStringLiteral("amount1")), baht("40000.00"));
  // The single rate1 of the request fills both rates, and year1 of 5 fills both t_period and
  // r_year, the one read as an integer and the other as a decimal.
  EXPECT_EQ(d.decimal(QStringLiteral("p_rate")), baht("3.00"));
  EXPECT_EQ(d.decimal(QStringLiteral("r_rate")), baht("3.00"));
  EXPECT_EQ(d.integer(QStringLiteral("t_period")), 5);
  EXPECT_EQ(d.decimal(QStringLiteral("r_year")), baht("5"));
  EXPECT_EQ(d.decimal(QStringLiteral("due_amt")), baht("8000.00"));
  EXPECT_EQ(d.integer(QStringLiteral("unp_year")), 1);
  // The stamp is the time passed to the transfer, not the 10 November 09:00 that the request
  // carried.
  EXPECT_EQ(d.dateTime(QStringLiteral("date_e")), now);
  EXPECT_EQ(d.text(QStringLiteral("cuserid")), QStringLiteral("somsri"));
  EXPECT_FALSE(d.date(QStringLiteral("rentdate")).isValid());

  // Selecting with the application's own condition also proves that the new row meets it. A row
  // with the right values but a wrong status would fail here.
  const QList<Record> pending = Table(*db, QStringLiteral("loan_rec")).select(contracts::PendingContracts, {Office});
  ASSERT_EQ(pending.size(), 1) << "listed among the office's pending contracts";
  const Record& c = pending.first();
  EXPECT_EQ(c.text(QStringLiteral("rid")), QStringLiteral("123406711/00001"));
  EXPECT_EQ(c.text(QStringLiteral("mindex")), d.text(QStringLiteral("mindex")));
  // Office and contract number without the project code, unlike mindex.
  EXPECT_EQ(c.text(QStringLiteral("prentno")), QStringLiteral("123400001/2568"));
  EXPECT_EQ(c.text(QStringLiteral("ref_id")), RefId);
  EXPECT_EQ(c.text(QStringLiteral("ref_name")), QStringLiteral("ใบคำขอกู้ 1/68"));
  EXPECT_EQ(c.date(QStringLiteral("mdate")), QDate(2024, 11, 10));
  EXPECT_EQ(c.date(QStringLiteral("trnf_date")), QDate(2024, 11, 1)) << "the request date";
  EXPECT_EQ(c.decimal(QStringLiteral("principle")), baht("40000.00"));
  EXPECT_EQ(c.decimal(QStringLiteral("dcapital")), baht("40000.00"));
  EXPECT_EQ(c.decimal(QStringLiteral("rate")), baht("3.00"));
  EXPECT_EQ(c.decimal(QStringLiteral("rate_c")), baht("0"));
  EXPECT_EQ(c.integer(QStringLiteral("unp_year")), 1);
  EXPECT_EQ(c.text(QStringLiteral("ljwat")), QStringLiteral("เชียงใหม่"));
  EXPECT_FALSE(c.dateTime(QStringLiteral("date_e")).isValid()) << "the completion screen stamps it";
  EXPECT_TRUE(c.text(QStringLiteral("cuserid")).isEmpty());

  const Record q = request(Rid);
  // The mark is pstu alone: the request keeps y_n and stu at 3, and its date_e moves to the time
  // of the transfer.
  EXPECT_EQ(q.text(QStringLiteral("pstu")), QStringLiteral("1"));
  EXPECT_EQ(q.integer(QStringLiteral("y_n")), 3);
  EXPECT_EQ(q.integer(QStringLiteral("stu")), 3);
  EXPECT_EQ(q.dateTime(QStringLiteral("date_e")), now);
  // The transfer adds no rows to these two tables.
  EXPECT_EQ(count("loan_cus"), 0);
  EXPECT_EQ(count("loan_dus"), 0);

  // The request still has y_n 3, so this refusal comes from the earlier transfer and not from the
  // status. Both counts have to stay at one.
  const requests::TransferResult again = transfer();
  ASSERT_TRUE(again.refusal);
  EXPECT_EQ(again.refusal->message, QStringLiteral("เลขที่บันทึกสัญญานี้มีแล้ว"));
  EXPECT_EQ(count("loan_sanya"), 1);
  EXPECT_EQ(count("loan_rec"), 1);
}

// Covers the three refusals that come before anything is stored: an empty rid, a reference of
// blanks, which counts as not entered, and a stored status other than approved.
TEST_F(TransferTest, TransfersNothingWithoutNumbersOrForARequestNoLongerApproved) {
  EXPECT_EQ(requests::transferRequest(*db, session, QString(), RefId, now, keepMine).refusal->message,
            QStringLiteral("รหัสบันทึกไม่ได้ป้อน กรุณาป้อน"));
  EXPECT_EQ(requests::transferRequest(*db, session, Rid, QStringLiteral(" "), now, keepMine).refusal->message,
            QStringLiteral("รหัสคำขอไม่ได้ป้อน กรุณาป้อน"));
  // Changes the stored row only. transfer() hands over numbers and no status, so the refusal shows
  // that y_n is read from the database at the time of the transfer.
  Record q = request(Rid);
  q.setValue(QStringLiteral("y_n"), qint64(2));
  Table(*db, QStringLiteral("loan_req")).update(q);
  const requests::TransferResult result = transfer();
  ASSERT_TRUE(result.refusal);
  EXPECT_TRUE(result.refusal->message.startsWith(QStringLiteral("คำขอกู้นี้ไม่อยู่ในสถานะอนุมัติแล้ว")));
  EXPECT_EQ(count("loan_sanya"), 0);
  EXPECT_EQ(count("loan_rec"), 0);
  EXPECT_TRUE(request(Rid).text(QStringLiteral("pstu")).isEmpty());
}

// A trigger makes the insert of the pending contract fail. The document and the mark belong to the
// same transfer, so neither may remain after the refusal.
TEST_F(TransferTest, ATransferFailingHalfWayStoresNothing) {
  if (support::testEngine() == data::Engine::Postgres) {
    // PostgreSQL triggers call a function, so that has to exist first. It needs no RETURN because
    // the exception ends it.
    db->exec(QStringLiteral("CREATE FUNCTION refuse_rec() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'disk full'; "
                            "END $$ LANGUAGE plpgsql"));
    db->exec(QStringLiteral("CREATE TRIGGER refuse_rec BEFORE INSERT ON loan_rec__all FOR EACH ROW EXECUTE FUNCTION "
                            "refuse_rec()"));
  } else {
    // In SQLite, RAISE(ABORT) undoes the failing statement but leaves the transaction open, so the
    // transfer itself has to roll back what it wrote before.
    db->exec(QStringLiteral("CREATE TRIGGER refuse_rec BEFORE INSERT ON loan_rec__all BEGIN SELECT RAISE(ABORT, "
                            "'disk full'); END"));
  }
  const requests::TransferResult result = transfer();
  ASSERT_TRUE(result.refusal);
  EXPECT_TRUE(result.refusal->message.startsWith(QStringLiteral("บันทึกข้อมูลไม่สำเร็จ")));
  EXPECT_TRUE(request(Rid).text(QStringLiteral("pstu")).isEmpty());
  EXPECT_EQ(count("loan_sanya"), 0);
  EXPECT_EQ(count("loan_rec"), 0);
}

TEST_F(TransferTest, TwoTransfersAtOnceDrawDistinctNumbers) {
  Record second = request(Rid);
  // Clears the row number copied from the first request, so that the copy goes in as a row of its
  // own under the new rid and ref_id.
  second.setRowno(0);
  second.setValue(QStringLiteral("rid"), QStringLiteral("12346802/00002"));
  second.setValue(QStringLiteral("ref_id"), QStringLiteral("68/00002"));
  Table(*db, QStringLiteral("loan_req")).insert(second);
  // Each writer works on the database it is handed, and its index picks the request: 0 takes
  // 68/00001 and 1 takes 68/00002. Different requests mean that neither may be refused as a
  // repeat; they compete only for the next numbers.
  const support::WritersOutcome outcome = support::runConcurrentWriters(settings, 2, [&](data::Database& on, int c) {
    const requests::TransferResult result =
        requests::transferRequest(on, session, c == 0 ? Rid : QStringLiteral("12346802/00002"),
                                  c == 0 ? RefId : QStringLiteral("68/00002"), now, {});
    // A refused transfer returns normally, so it has to be thrown here or the writer would pass
    // for a success.
    if (result.refusal)
      throw data::CheckRefused({{}, {}, {}, result.refusal->message, result.refusal->control});
  });
  EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(outcome.stored, 2) << outcome.refusals.join(QStringLiteral(" | ")).toStdString();
  QStringList documents, contracts, pending;
  for (const Record& d : Table(*db, QStringLiteral("loan_sanya")).select({}, {}, QStringLiteral("rid")))
    documents << d.text(QStringLiteral("rid"));
  for (const Record& c : Table(*db, QStringLiteral("loan_rec")).select({}, {}, QStringLiteral("rid"))) {
    contracts << c.text(QStringLiteral("rentno"));
    pending << c.text(QStringLiteral("rid"));
  }
  // Rows come ordered by rid, which says nothing about the order of their contract numbers, so
  // these are sorted before comparing. Which writer draws 00001 is left open.
  contracts.sort();
  EXPECT_EQ(documents, (QStringList{QStringLiteral("12346711/00001"), QStringLiteral("12346711/00002")}));
  EXPECT_EQ(contracts, (QStringList{QStringLiteral("00001/2568"), QStringLiteral("00002/2568")}));
  EXPECT_EQ(pending, (QStringList{QStringLiteral("123406711/00001"), QStringLiteral("123406711/00002")}));
}
