/*
 * Gives the deferment tests a common starting point: SetUp fills the session and stores one
 * contract with its payout, member and relief type, and the helpers store and read back petitions
 * on that contract. Tests add what they need on top, since no petition or schedule is stored here.
 * The clock value and the conflict answer are fixed, so proposed numbers and saves come out the
 * same on each run.
 */
#pragma once

#include "../contracts/contract_screens_fixture.h"

#include "data/buffer.h"
#include "data/table.h"

// Office 1234 with a contract 00001/2548 of member สมชาย ใจดี (no
// schedule unless a test stores one), the relief type "5", and helpers
// that store petitions as the petition screen leaves them.
class DefermentsTest : public ContractScreenTest {
public:
  // The contract key is the office code 1234 followed by the rid stored in loan_rec. Rows in
  // loan_iss, loan_cns and loan_dus refer to the contract by it.
  static inline const QString Key = QStringLiteral("1234P000100001/2548");
  static inline const QString Farmer = QStringLiteral("3100500123457");

  void SetUp() override {
    ContractScreenTest::SetUp();
    session.gcode = QStringLiteral("1234");
    session.tcompany = QStringLiteral("สำนักงานกองทุน จังหวัดเชียงใหม่");
    session.tprovince = QStringLiteral("เชียงใหม่");
    // The address text (ม.3) and the separate parts (moo 05) differ on purpose of the tests: a
    // print shows which of them it used.
    insert("loan_rec", {{"rid", QStringLiteral("P000100001/2548")}, {"mindex", Key}, {"pv_code", QStringLiteral("1234")},
                        {"projcode", QStringLiteral("P0001")}, {"projname", QStringLiteral("โครงการทดสอบ")},
                        {"rentno", QStringLiteral("00001/2548")}, {"prentno", QStringLiteral("123400001/2548")},
                        {"rentdate", QDate(2005, 1, 1)}, {"loandate", QDate(2005, 1, 1)}, {"principle", money("1000")},
                        {"rate", money("5")}, {"code", QStringLiteral("01")}, {"type", QStringLiteral("02")},
                        {"typeplan", QStringLiteral("01")}, {"dcapital", money("1000")}, {"farmer", Farmer},
                        {"sex", QStringLiteral("นาย")}, {"firstname", QStringLiteral("สมชาย")},
                        {"lastname", QStringLiteral("ใจดี")}, {"address", QStringLiteral("12 ม.3 ต.ป่าแดด")},
                        {"no", QStringLiteral("12")}, {"moo", QStringLiteral("05")}, {"tbone", QStringLiteral("ป่าแดด")},
                        {"aphur", QStringLiteral("เมือง")}, {"jwat", QStringLiteral("เชียงใหม่")}});
    // The card tests work out interest from this payout: 1,000.00 from 1 January 2005 at the
    // contract's 5 %.
    insert("loan_iss", {{"mindex", Key}, {"rentno", QStringLiteral("00001/2548")}, {"item", qint64(1)}, {"loandate", QDate(2005, 1, 1)}, {"paid", money("1000")}});
    insert("loan_cus", {{"farmer", Farmer}, {"name", QStringLiteral("นายสมชาย  ใจดี")},
                        {"firstname", QStringLiteral("สมชาย")}, {"no", QStringLiteral("99")},
                        {"moo", QStringLiteral("7")}, {"tbone", QStringLiteral("ป่าแดด")},
                        {"aphur", QStringLiteral("เมือง")}, {"jwat", QStringLiteral("เชียงใหม่")}});
    insert("conditn", {{"cd_code", QStringLiteral("5")}, {"cd_name", QStringLiteral("เปลี่ยนอัตราดอกเบี้ย")},
                       {"tps", qint64(2)}, {"tps_", qint64(5)}});
  }

  // A stored petition on the contract with the given numbers and fields.
  qint64 storePetition(const QString& rid, const QString& refId, const FieldValues& more = {}) {
    // There is no prentno among these defaults, so a print that shows one has taken it from the
    // contract.
    FieldValues values{{"rid", rid},
                       {"ref_id", refId},
                       {"mdate", QDate(2005, 6, 1)},
                       {"mindex", Key},
                       {"rentno", QStringLiteral("00001/2548")},
                       {"rentdate", QDate(2005, 1, 1)},
                       {"pv_code", QStringLiteral("1234")},
                       {"projcode", QStringLiteral("P0001")},
                       {"projname", QStringLiteral("โครงการทดสอบ")},
                       {"farmer", Farmer},
                       {"sex", QStringLiteral("นาย")},
                       {"firstname", QStringLiteral("สมชาย")},
                       {"lastname", QStringLiteral("ใจดี")},
                       {"address", QStringLiteral("12 ม.3 ต.ป่าแดด")},
                       {"code", QStringLiteral("01")},
                       {"principle", money("1000")},
                       {"bcapital", money("900")},
                       {"types", QStringLiteral("5")},
                       {"y_n", qint64(3)}};
    // The test's pairs go after the defaults. A test that passes mindex again relies on the later
    // pair winning.
    values << more;
    return insert("loan_cns", values);
  }

  // The petition must exist: the result of the look-up is dereferenced without a check.
  data::Record petition(const QString& rid) const {
    return *data::Table(*db, QStringLiteral("loan_cns")).first(QStringLiteral("rid = ?"), {rid});
  }

  // January 2008 gives new numbers the prefix 0801, as in 12340801/00001.
  const QDateTime now{QDate(2008, 1, 5), QTime(10, 30, 0)};
  // Answers yes to a conflict question, so a save under test does not wait for a clerk.
  const data::ConflictResolver keepMine = [](const data::ConflictQuestion&) { return true; };
};
