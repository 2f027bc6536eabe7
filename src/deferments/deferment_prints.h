#pragma once

#include "data/result.h"

#include <QString>
#include <QStringList>

namespace data {
class Database;
}

// What the deferment prints hand their layouts: stored rows only, rows
// marked deleted never, keys compared exactly. Each throws data::DataError
// when a table cannot be read.
namespace deferments {

inline const QString PetitionReport = QStringLiteral("slip_loan_cns");
inline const QString DebtorCard = QStringLiteral("rep_detail22");
// The request documents of both screens, and the second set of the
// five-page screen.
inline const QStringList RequestForms{QStringLiteral("loan_cns1"), QStringLiteral("loan_cns2"),
                                      QStringLiteral("loan_cns3"), QStringLiteral("loan_cns4"),
                                      QStringLiteral("loan_cns5"), QStringLiteral("loan_cns6")};
inline const QStringList RequestCopies{QStringLiteral("loan_cns_s1"), QStringLiteral("loan_cns_s2"),
                                       QStringLiteral("loan_cns_s3"), QStringLiteral("loan_cns_s4"),
                                       QStringLiteral("loan_cns_s5"), QStringLiteral("loan_cns_s6")};

// The petition report: the stored petitions with this petition number and
// contract key, by contract number, each with its contract's borrower
// (sex, firstname, lastname, farmer), prentno, loandate, rate, the contract
// date as start_date and the address lines addr (house number, " ม." and
// the village as a whole number, " ต." and the sub-district) and addr1
// ("อ." district, " จ." province); its first instalment (duedate, s_item,
// startdate: the first stored row of instalment 1) and its highest
// instalment (item, enddate). Columns without a source row are empty.
[[nodiscard]] data::ResultTable petitionReport(data::Database& db, const QString& refId, const QString& mindex);

// Every field of the stored requests of the contract `mindex`, in stored
// order, with farmer1, the national ID of the contract's borrower.
[[nodiscard]] data::ResultTable contractRequests(data::Database& db, const QString& mindex);
// The same for the one stored request with record number `rid`.
[[nodiscard]] data::ResultTable requestRecord(data::Database& db, const QString& rid);

// The first address line of a contract: house number, " ม." and the
// village number as a whole number (0 for none), " ต." and the sub-district.
[[nodiscard]] QString addressLine(const QString& no, const QString& moo, const QString& tbone);

} // namespace deferments
