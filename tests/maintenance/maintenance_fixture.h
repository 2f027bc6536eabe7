#pragma once

#include "../contracts/contracts_fixture.h"

#include "common/session.h"
#include "data/schema.h"

// A contract of office 1234 with rows in every child table, and helpers to
// store rows as another user or an earlier session left them.
class MaintenanceTest : public ContractsTest {
public:
  using Values = QList<QPair<const char*, QVariant>>;

  void SetUp() override {
    ContractsTest::SetUp();
    session.gcode = QStringLiteral("1234");
    session.pcUserID = QStringLiteral("somsri");
  }

  qint64 insert(const char* table, const Values& values, bool marked = false) {
    data::Record r(data::tableSchema(QString::fromLatin1(table)));
    for (const auto& v : values)
      r.setValue(QString::fromLatin1(v.first), v.second);
    r.setMarked(marked);
    return data::Table(*db, QString::fromLatin1(table)).insert(r);
  }

  // A contract with two schedule rows in each schedule table, a
  // disbursement and an opening balance, all under record number `rid`.
  qint64 storeFullContract(const QString& rid, const QString& mindex, const QDate& trnfDate = QDate(2020, 3, 10)) {
    const qint64 rowno = insert("loan_rec", {{"rid", rid},
                                             {"mindex", mindex},
                                             {"rentno", mindex.right(5)},
                                             {"pv_code", QStringLiteral("1234")},
                                             {"projname", QStringLiteral("โครงการเดิม")},
                                             {"firstname", QStringLiteral("สมชาย")},
                                             {"loandate", QDate(2020, 1, 15)},
                                             {"rentdate", QDate(2020, 1, 10)},
                                             {"trnf_date", trnfDate},
                                             {"principle", QVariant::fromValue(baht("30000.00"))}});
    for (const char* table : {"loan_due", "loan_dus", "loan_duc", "loan_iss"})
      for (qint64 item : {1, 2})
        insert(table, {{"rid", rid}, {"mindex", mindex}, {"item", item}, {"cuserid", QStringLiteral("old")}});
    insert("loan_set", {{"rid", rid}, {"mindex", mindex}, {"cuserid", QStringLiteral("old")}});
    return rowno;
  }

  QList<data::Record> rowsOf(const char* table, const QString& mindex, data::Marks marks = data::Marks::Hidden) {
    return data::Table(*db, QString::fromLatin1(table))
        .select(QStringLiteral("mindex = ?"), {mindex}, QStringLiteral("_rowno"), marks);
  }

  common::Session session;
};
