#pragma once

#include "data/record.h"
#include "data/result.h"
#include "platform/tablefile/table_file.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace data {
class Database;
}

// The reports of the loan detail report screens, built afresh from the
// tables at every call: the interest-free card, the receipt list, the loans
// of a project, the disbursements and receipts by year and month, and the
// remaining-debt lists and check files over the fund's month and year
// ledgers. Nothing here writes a table. A typed office code, project code or
// contract key filters by "begins with" (an empty one takes every row, a
// stored empty value never matches a typed one); contracts, schedules and
// receipts are matched to each other by their trimmed contract number or
// key, exactly. Amounts are Decimal baht, summed here, never in SQL.
namespace reports {

// The project picker's rows: one per project code of loan_rec (every
// office), by code: projcode, projname, jwat and plan of the project's
// contract stored last.
[[nodiscard]] data::ResultTable projectPicks(data::Database& db);
// The contract picker's rows: the contracts whose project name begins with
// projname, by contract number: rentno, projname, plan, mdate, pv_code,
// prentno.
[[nodiscard]] data::ResultTable contractPicks(data::Database& db, const QString& projname);
// The first contract, by prentno, whose prentno begins with the trimmed
// office code followed by the trimmed typed number; none for an empty
// number.
[[nodiscard]] std::optional<data::Record> contractByNumber(data::Database& db, const QString& office,
                                                           const QString& typed);

// The interest-free card of one contract: `rows` (vloan) lists every
// instalment of the contractual schedule twice (mid "1" on its due date, mid
// "2" on 30 September of the calendar year before it), every disbursement
// (mid "3") and every receipt or adjustment document (mid "4"), ordered by
// date (on one date: by mid, then stored order), numbered by `rec` from 1,
// each with the date of the row before it as `ldate` (the first row its own
// date). `contract` (vloan_rec) holds the contract's loan_rec columns.
struct InterestFreeCard {
  data::ResultTable rows;
  data::ResultTable contract;
};
// The card of the contract whose office-prefixed number prentno is exactly
// the given one (surrounding blanks ignored); empty for an unknown number.
[[nodiscard]] InterestFreeCard interestFreeCard(data::Database& db, const QString& prentno);

// Every loan_rcp field of the office's receipts and adjustment documents
// dated from `from` to `to`, both included, ordered by rcpno (vloan_rcp).
[[nodiscard]] data::ResultTable periodReceipts(data::Database& db, const QString& office, const QDate& from,
                                               const QDate& to);

// The office's contracts of the project (every project for an empty code),
// one row each, ordered by contract number: prentno … loandate, the first
// instalment (sdate, spayrec) and the last (ldate, lpayrec) of the
// contractual schedule, empty without one, and the sums of the receipts'
// pay, int and pay + int (mpay), 0.00 without receipts (vloan).
[[nodiscard]] data::ResultTable projectLoans(data::Database& db, const QString& office, const QString& projcode);

// The office's disbursements: `rows` every loan_iss field by contract
// number; `dated` prentno, loandate, principle, paid and the Buddhist-Era
// fiscal year myear, by date; `years` (vs) per fiscal year myear the sums of
// principle and paid and the number of rows mc, by year.
struct Disbursements {
  data::ResultTable rows;
  data::ResultTable dated;
  data::ResultTable years;
};
[[nodiscard]] Disbursements disbursementsByYear(data::Database& db, const QString& office);

// The office's receipts and adjustment documents of the fiscal year of
// `asOf` (of every date when none is given; of no date for a null date):
// `receipts` by contract number, and `months` (vrcp) per calendar month of
// the rows the sums of pay, int and charge, mm ("01"–"12"), tmonth (the
// month's latest date) and fiscal_p from gl_fisca, ordered by fiscal_p
// (October first). A month's line adds that month of every year taken.
struct MonthReceipts {
  data::ResultTable receipts;
  data::ResultTable months;
};
[[nodiscard]] MonthReceipts receiptsByMonth(data::Database& db, const QString& office, std::optional<QDate> asOf);

// The outstanding loans from the raw tables: `totals` per contract number
// of the office's receipts (mid "4", projcode, prentno, rentno, mdate = the
// date of the receipt stored last, pay, int, charge, mpay), by prentno;
// `kept` (vloan) the office's contracts whose principal received is below
// the loan amount and whose first instalment fell due before `today`,
// ordered by project code and prentno.
struct OutstandingLoans {
  data::ResultTable totals;
  data::ResultTable kept;
};
[[nodiscard]] OutstandingLoans outstandingLoans(data::Database& db, const QString& office, const QDate& today);

// The rows of a fund ledger table file (wexas_m, wexas_y, wexas) in stored
// order, with the declaration they refer to (keep it while they are read);
// none for a missing file. Throws platform::FileError naming the file for a
// damaged one.
[[nodiscard]] platform::tablefile::Contents readLedger(const QString& path);

// The month-ledger card (vloan) of the contract key, compared exactly: the
// ledger rows of the key by date (stored order within a date), each with its
// contract's member and address columns; withRateN adds the ledger's
// rate_n after rate.
[[nodiscard]] data::ResultTable monthLedgerCard(data::Database& db, const QList<data::Record>& ledger,
                                                const QString& mindex, bool withRateN = false);

// One row per contract key (vgns1), by key: the card's columns taken from
// the key's latest row, principle, pcapital and pinterest summed over its
// rows, kept only while the latest row's dcapital is above 0. A non-empty
// key takes that contract alone, compared exactly; an empty one every
// contract of the ledger.
[[nodiscard]] data::ResultTable cumulativeDebtors(data::Database& db, const QList<data::Record>& ledger,
                                                  const QString& mindex);

// The remaining loans over a ledger: every contract of loan_rec (all
// offices) with ss = 1, its first instalment of the current schedule among
// the amounts above 0 (duedate_st, duepay_1) and its last (duedate_fn,
// dueamount), and the ledger's sums per contract key: cadit (payrec of the
// "7" rows), paid, int and mpay (pcapital, pinterest and their sum), 0.00
// without ledger rows; ordered by project code and contract number.
// AllContracts matches the schedule by contract number and leaves mindex
// out; NotRepaid matches both by contract key, puts mindex after ss and
// keeps the contracts whose loan amount is above paid.
enum class RemainingLoans { AllContracts, NotRepaid };
[[nodiscard]] data::ResultTable remainingLoans(data::Database& db, const QList<data::Record>& ledger,
                                               RemainingLoans kind);

// The ledger's totals per contract key and Buddhist-Era fiscal year:
// `rows` one per ledger row by key (stored order within a key) with mid,
// mindex, prentno (office code + rentno), rentno, myear, mdate, cadit, pay,
// int, pint_0 (where withPint), charge and mpay; `groups` (vrcp) their sums
// per key and year (pint_0 summed as pint_o), mid, prentno, rentno and
// mdate from the group's last row; `closed` (vrcp0) the groups whose last
// row is a fiscal-year end ("8").
struct YearTotals {
  data::ResultTable rows;
  data::ResultTable groups;
  data::ResultTable closed;
};
[[nodiscard]] YearTotals ledgerYearTotals(const QList<data::Record>& ledger, const QString& office, bool withPint);

// One row per contract key of the ledger, every column of its last row in
// stored order, ordered by key.
[[nodiscard]] data::ResultTable latestLedgerRows(const QList<data::Record>& ledger);

} // namespace reports
