#pragma once

#include "data/database.h"
#include "data/result.h"
#include "reports/summary_ledger.h"

#include <QList>
#include <QString>

// The yearly and monthly totals of the loan summary screen.
namespace reports {

// The office's disbursements (loan_iss rows whose pv_code begins with
// office) per Buddhist-Era fiscal year of loandate: myear, principle and
// paid summed, mc the number of disbursement rows; ordered by year. A
// contract paid out in several rows adds its loan amount once per row.
[[nodiscard]] data::ResultTable yearlyLoanSummary(data::Database& db, const QString& office);

// The office's receipts and adjustment documents of every date (loan_rcp)
// per calendar month, the same month of every year together: mm, pay, int,
// charge, tmonth (the month's latest document date), fiscal_p (gl_fisca's
// period of the month, empty when it has none); ordered by fiscal period,
// October first, months without a period last.
[[nodiscard]] data::ResultTable monthlyReceiptTotals(data::Database& db, const QString& office);

// The ledger rows per contract key and Buddhist-Era fiscal year (myear, four
// characters): mid mindex prentno rentno myear date cadit pay int charge
// mpay, with pint_o where withOldInterest (pint_0 of the "9" rows whose
// pcapital + pinterest is above 0); mid and date are those of the year's
// last row, prentno is office + rentno. Ordered by contract key and year.
// yearEndsOnly keeps the years whose last row is a fiscal-year end ("8").
[[nodiscard]] data::ResultTable ledgerYearSums(const LedgerSource& ledger, const QString& office,
                                               bool withOldInterest, bool yearEndsOnly);

// The ledger rows with their myear: mindex projcode rentno mid date myear
// payrec pcapital pinterest pcharge, in stored order.
[[nodiscard]] data::ResultTable ledgerRowsWithYear(const LedgerSource& ledger);

} // namespace reports
