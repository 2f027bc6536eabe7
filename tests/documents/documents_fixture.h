/*
 * Prepares the database and session for document tests and gives them short ways to write and read
 * loan_sanya rows. SetUp builds on the db and session of the base fixture, then stores one
 * loan_cus row and one loan_rec row tied by the same farmer number. storeDocument puts that farmer
 * and the same contract key in its row, and document reads a stored row back by its rid.
 */
#pragma once

#include "../contracts/contract_screens_fixture.h"

#include "data/buffer.h"
#include "data/table.h"
#include "documents/document_fields.h"

// Office 1234 with its signatory defaults, a member and a contract, and
// helpers that store contract documents as the request transfer or an
// earlier save left them.
class DocumentsTest : public ContractScreenTest {
public:
  void SetUp() override {
    // Has to come first: the lines below use session and db, which come from the base class.
    ContractScreenTest::SetUp();
    session.gcode = QStringLiteral("1234");
    session.tcompany = QStringLiteral("สำนักงานกองทุน จังหวัดเชียงใหม่");
    data::Table profiles(*db, QStringLiteral("profile"));
    // Needs a profile row left by the base setup, since the result is dereferenced at once. The
    // values set below reach the table with update.
    data::Record profile = *profiles.first();
    const FieldValues defaults{{"name5", QStringLiteral("นายประจักษ์ ลงนาม")},
                               {"t_order", QStringLiteral("คำสั่งที่ 12/2567")},
                               {"t_o_date", QDate(2024, 1, 10)},
                               {"position5", QStringLiteral("ผู้อำนวยการสำนักงาน")},
                               {"position51", QStringLiteral("ปฏิบัติราชการแทน")},
                               {"position52", QStringLiteral("เลขาธิการ")}};
    for (const auto& v : defaults)
      profile.setValue(QString::fromLatin1(v.first), v.second);
    profiles.update(profile);
    insert("loan_cus", {{"farmer", QStringLiteral("3100500123457")},
                        {"sex", QStringLiteral("นาย")},
                        {"firstname", QStringLiteral("สมชาย")},
                        {"lastname", QStringLiteral("ใจดี")},
                        {"name", QStringLiteral("นายสมชาย  ใจดี")},
                        {"no", QStringLiteral("12")},
                        {"moo", QStringLiteral("3")},
                        {"tbone", QStringLiteral("ป่าแดด")},
                        {"aphur", QStringLiteral("เมือง")},
                        {"jwat", QStringLiteral("เชียงใหม่")}});
    // The key mindex joins three other fields of this row: 1234 from pv_code, A0001 from projcode
    // and 00001/2568 from rentno give 1234A000100001/2568. Change them together.
    insert("loan_rec", {{"mindex", QStringLiteral("1234A000100001/2568")},
                        {"pv_code", QStringLiteral("1234")},
                        {"projcode", QStringLiteral("A0001")},
                        {"rentno", QStringLiteral("00001/2568")},
                        {"farmer", QStringLiteral("3100500123457")},
                        {"sex", QStringLiteral("นาย")},
                        {"firstname", QStringLiteral("สมชาย")},
                        {"lastname", QStringLiteral("ใจดี")},
                        {"principle", money("30000.00")},
                        {"rate", money("3.00")},
                        {"rate_c", money("5.00")},
                        {"remarks", QStringLiteral("สัญญาทดสอบ")}});
  }

  // A stored document of the office with these fields.
  qint64 storeDocument(const QString& rid, const QString& refId, qint64 decision, const FieldValues& more = {}) {
    FieldValues values{{"rid", rid},
                       {"ref_id", refId},
                       {"pv_code", QStringLiteral("1234")},
                       {"y_n", decision},
                       {"mindex", QStringLiteral("1234A000100001/2568")},
                       {"farmer", QStringLiteral("3100500123457")},
                       {"name", QStringLiteral("นายสมชาย  ใจดี")}};
    // Appended after the defaults, so a field that is passed again stands twice in the list, the
    // caller's value last.
    values << more;
    return insert("loan_sanya", values);
  }

  // Precondition: a row with this rid exists, because the result is dereferenced unchecked.
  data::Record document(const QString& rid) const {
    return *data::Table(*db, QStringLiteral("loan_sanya")).first(QStringLiteral("rid = ?"), {rid});
  }

  // Answers true without looking at the question.
  const data::ConflictResolver keepMine = [](const data::ConflictQuestion&) { return true; };
};
