#pragma once

#include "data/database.h"

#include <QDate>

// The calculation-date rows of loan_date rebuilt from the contracts: three
// marker rows a contract, which every card run re-dates.
namespace bank {

// Appends, for every contract of loan_rec without a loan_date row of `kind`
// (7 the calculation date, 8 the month end, 9 the period end), one row
// holding the contract's shared fields, dated `date` for kind 7 and the last
// day of its month otherwise, with its label in rcpno; then every row's
// rate_s and rate_n become its rate. One transaction under exclusive use of
// loan_date. Returns the rows appended. Throws data::DataError
// (DataError::BadValue for another kind or a null date).
qint64 appendMarkerRows(data::Database& db, int kind, const QDate& date);

} // namespace bank
