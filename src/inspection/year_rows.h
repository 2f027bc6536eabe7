#pragma once

#include "data/database.h"
#include "data/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace inspection {

// The fiscal-year-end row the calendar browser adds to a contract, or why
// it adds none.
struct YearRow {
  std::optional<data::Record> row;
  QString refusal; // the message when there is no row
};

// The calendar row that closes the fiscal year after `fiscalYear` (a
// Gregorian year as text, as the fiscal-year box holds it): due 30
// September of that year plus one, copied from the contract's earliest
// stored calendar row (the first unmarked row of `loan_duc` in stored order
// whose rid is `rid`): rid, mdate, mindex, projcode, projname, prentno,
// rentno, payrec, pv_code, rate, rate_c and code; rate_n and rate_nc take
// that row's rate and rate_c; rcpno "งวดตามบัญชี", stu "8", mindex1 the
// contract key with the date; every other field empty. Refused, with the
// message, when no row carries that rid, when the year is not a number
// giving a date, or when the contract already has a fiscal-year-end row on
// that date, stored or among `pending` (this screen's rows not yet saved).
[[nodiscard]] YearRow yearEndRow(data::Database& db, const QString& rid, const QString& fiscalYear,
                                 const QList<data::Record>& pending);

} // namespace inspection
