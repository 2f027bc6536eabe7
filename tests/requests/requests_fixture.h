/*
 * Gives the request tests a session for office 1234, ways to store and read back loan_req rows,
 * and a filled set of intake values. Storing and reading go through the db of the base fixture, so
 * SetUp has to run before those helpers. The intake record stays in memory until a test saves it.
 * A fixed time and a conflict answer that needs no user keep the results repeatable.
 */
#pragma once

#include "../contracts/contract_screens_fixture.h"

#include "common/session.h"
#include "data/buffer.h"
#include "requests/request_records.h"
#include "requests/request_saves.h"

// Office 1234 with a signed-in clerk, and helpers that store requests as
// the screens leave them at each stage.
class RequestsTest : public ContractScreenTest {
public:
  void SetUp() override {
    // The base goes first, so that the two session values below stand whatever it puts there.
    ContractScreenTest::SetUp();
    session.gcode = QStringLiteral("1234");
    session.mref_year = QStringLiteral("2568");
  }

  // A stored request of the office with its numbers and the given fields.
  void storeRequest(const QString& rid, const QString& refId, const FieldValues& more = {},
                    const QString& office = QStringLiteral("1234")) {
    FieldValues values{{"rid", rid},          {"ref_id", refId},    {"pv_code", office},
                       {"mdate", QDate(2024, 11, 1)}, {"farmer", QStringLiteral("3100500123457")},
                       {"y_n", qint64(1)}};
    // Extra fields go after the defaults and may name one again: TransferTest passes y_n 3 after
    // the default 1 and relies on the later value being stored.
    values << more;
    insert("loan_req", values);
  }

  data::Record request(const QString& rid) const {
    // The rid has to be stored already, because the result is dereferenced at once. Each call
    // reads the table again, so a test sees what was saved.
    return *data::Table(*db, QStringLiteral("loan_req")).first(QStringLiteral("rid = ?"), {rid});
  }

  // What the intake boxes hold for member สมชาย ใจดี.
  data::Record intakeBoxes(const QString& rid, const QString& refId) const {
    data::Record r(data::tableSchema(QStringLiteral("loan_req")));
    const FieldValues values{{"rid", rid},
                             {"mdate", QDate(2024, 11, 15)},
                             {"ref_id", refId},
                             {"ref_name", QStringLiteral("พฤศจิกายน")},
                             {"cmonth", QStringLiteral("ใบคำขอกู้ 1/68")},
                             {"item", QStringLiteral("1")},
                             {"farmer", QStringLiteral("3100500123457")},
                             {"sex", QStringLiteral("นาย")},
                             {"firstname", QStringLiteral("สมชาย")},
                             {"lastname", QStringLiteral("ใจดี")},
                             {"address", QStringLiteral("12 ม.3 ต.ป่าแดด อ.เมือง จ.เชียงใหม่ 50100")},
                             {"no", QStringLiteral("12")},
                             {"moo", QStringLiteral("3")},
                             {"tbone", QStringLiteral("ป่าแดด")},
                             {"aphur", QStringLiteral("เมือง")},
                             {"jwat", QStringLiteral("เชียงใหม่")},
                             {"postal", QStringLiteral("50100")},
                             {"age", money("45")},
                             {"f_nation", QStringLiteral("ไทย")},
                             {"f_amphur", QStringLiteral("เมือง")},
                             {"f_jwat", QStringLiteral("เชียงใหม่")}};
    for (const auto& v : values)
      r.setValue(QString::fromLatin1(v.first), v.second);
    return r;
  }

  const QDateTime now{QDate(2024, 11, 15), QTime(10, 30, 0)};
  // Answers yes to every conflict question, so a save that asks one goes on without a user.
  const data::ConflictResolver keepMine = [](const data::ConflictQuestion&) { return true; };
};
