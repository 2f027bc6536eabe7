#pragma once

// What the disbursement report screen reports of the loan money paid out in
// a period: the disbursement rows, their summary by loan code and project,
// the working-day list, the exports' columns and file names. No widgets;
// every amount is a Decimal in baht.

#include "common/decimal.h"
#include "data/result.h"

#include <QDate>
#include <QString>

#include <optional>

namespace data {
class Database;
}

namespace plans {

// A report period, both ends included and neither checked: an empty date
// sorts before every date, so an empty start bounds nothing below and an
// empty stop lets through only rows without a date (and those only when the
// start is empty too); a stop before the start lets nothing through.
struct Period {
  QDate start;
  QDate stop;
  [[nodiscard]] bool contains(const QDate& date) const;
};

// The shapes of the disbursement rows.
enum class DisbursementForm {
  Detail,     // mindex, code, projcode, projname, prentno, rentno, farmer, sex, firstname, lastname,
              // rentdate, principle, loandate, paid, item, duedate_fn, dueamount, duedate_st, duepay_1
  Export,     // the detail with the contract's address after lastname
  WorkingDay, // pv_code first, address after lastname, pv_name last; duedate_fn empty when the
              // first and last due dates are equal
  Special,    // the detail with the contract's address and projcode1 after mindex
};

// The disbursement rows of the period, at most one per contract key: the
// loan_iss rows dated in the period whose paid is not zero, the one stored
// last where a contract has several; the contract's columns from loan_rec
// by contract key; the first and last instalment of the contract's current
// schedule (loan_dus rows of its key, so that contracts sharing a number
// keep their own schedules); dueamount 0 when the first and last due dates
// are equal. Ordered by
// project code and contract key (the working-day form: by office code
// first). Only rows with a contract row whose projcode equals `projcode`
// are kept (every project when it is empty). Throws data::DataError.
[[nodiscard]] data::ResultTable disbursementRows(data::Database& db, const Period& period, const QString& projcode,
                                                 DisbursementForm form);

// The disbursements of the period before the project selection: `rows`
// counts those that have a contract row, `principal` sums the principal of
// every one (the credit indicator's base).
struct DisbursedBase {
  qint64 rows = 0;
  common::Decimal principal;
};
[[nodiscard]] DisbursedBase disbursedBase(data::Database& db, const Period& period);

// The summary: one row per loan code and project code of the disbursement
// rows, in that order: cn, code, pjname (typ_name of typeproj), projcode,
// projname (the group's last row's), and the sums principle, paid,
// dueamount and duepay_1. Then the project selection. Throws data::DataError.
[[nodiscard]] data::ResultTable disbursementSummary(data::Database& db, const Period& period,
                                                    const QString& projcode);

// The export sheets of the reports above, in their columns: the summary's
// code, pjname, projcode, projname, cn, principle, duepay_1, duemid,
// dueamount; the detail's (from the Export or Special form) code, projcode,
// projname, rentno, farmer, sex, firstname, lastname, address, loandate,
// principle, duedate_st, duedate_fn, duepay_1, duemid, dueamount (duemid
// empty without schedule figures); the working-day list's code, projcode,
// projname, rentno, farmer, sex, firstname, lastname, address, principle,
// rentdate, loandate (short Thai dates) and numdate (workingDayFigure).
[[nodiscard]] data::ResultTable summaryExport(const data::ResultTable& summary);
[[nodiscard]] data::ResultTable detailExport(const data::ResultTable& rows);
[[nodiscard]] data::ResultTable workingDayExport(const data::ResultTable& rows);

// The working days from the contract date to the disbursement date, both
// included, less one (Monday to Friday; holidays not counted): 0 on the
// contract date, -1 before it; 365 when either date is empty.
[[nodiscard]] qint64 workingDayFigure(const QDate& rentdate, const QDate& loandate);

// The columns of `table` named, in that order; a name the table lacks
// gives an empty column.
[[nodiscard]] data::ResultTable pickColumns(const data::ResultTable& table, const QStringList& columns);

// The export file of a title: the title, the office code and the period
// stop as yyyyMMdd, with ".xls", in `root`; none when the office code is
// not four letters or digits.
[[nodiscard]] std::optional<QString> exportPath(const QString& root, const QString& title, const QString& gcode,
                                                const QDate& stop);

} // namespace plans
