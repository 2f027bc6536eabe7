#pragma once

#include "data/result.h"

#include <QString>
#include <QStringList>

namespace data {
class Database;
}

// What the request prints hand their layouts: stored rows only, rows
// marked deleted never, amounts as exact text. A blank key selects no row.
// Each throws data::DataError when a table cannot be read.
namespace requests {

// The request documents of the intake (loan_req_s1 to loan_req_s3), filled
// from the member register: the members with this national ID.
inline const QStringList IntakeForms{QStringLiteral("loan_req_s1"), QStringLiteral("loan_req_s2"),
                                     QStringLiteral("loan_req_s3")};
// The request forms of the analysis and approval screens.
inline const QStringList RequestForms{QStringLiteral("loan_req1"), QStringLiteral("loan_req2"),
                                      QStringLiteral("loan_req3")};

// The request annex of the intake (loan_req_anal0): rid, mdate, ref_id,
// principle, farmer, sex, firstname, lastname, address, no, moo, tbone,
// aphur, jwat, postal and age of every request, of any office and stage,
// with this national ID, in record-number order.
[[nodiscard]] data::ResultTable requestAnnex(data::Database& db, const QString& farmer);

// Every field of the request with this request number (the analysis and
// approval prints).
[[nodiscard]] data::ResultTable requestRecord(data::Database& db, const QString& refId);

} // namespace requests
