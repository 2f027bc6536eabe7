#pragma once

// The debt-status summaries that the office sends to the agricultural-
// economics office: from the fund's ledger table (the year run's wexas_y or
// the month run's wexas_m), the contracts and their current schedules, per
// contract the lent principal, what was repaid, the balance, the arrears
// and the principal not yet due, counted and summed per office or per
// borrowing type. No widgets; every amount is a Decimal in baht, summed
// here, never in SQL.

#include "common/decimal.h"
#include "data/result.h"
#include "data/schema.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace data {
class Database;
}

namespace plans {

using common::Decimal;

// One row of a fund ledger table, the fields the summaries read.
struct LedgerRow {
  QString mindex;
  QString mid;   // event code: "0" opening, "7" instalment due, "9" payments and the processing-date row
  QString rcpno; // document number, or the processing marker on the processing-date row
  QString projcode, projname;
  QDate date;
  QDate pdate00; // the date the current arrears began; null when none
  Decimal principle, payrec, pcapital, pinterest;
  Decimal cCapital; // principal taken off by an adjustment document
  Decimal jCapital; // principal set up again by a court-order, debt-setting or Zov document
  Decimal dcapital, dinterest; // principal and interest outstanding
  Decimal credit;   // running principal arrears after the row; below zero when paid ahead
  Decimal bcapital; // principal outstanding after the row
  // what the monthly contract count sums
  Decimal payment, pcap1, pcap2, pint1, pint2, kInterest, pcharge, aCapital, aInterest, aCharge;
};

// The fields of a fund ledger table that readLedger() reads, as the fund's
// runs declare them (a ledger table may carry more).
[[nodiscard]] data::TableSchema ledgerFields();

// Reads a fund ledger table file (wexas_y.dbf, wexas_m.dbf) whole, in
// stored order. A missing file reads as empty. Throws platform::FileError
// naming the file when it is damaged or lacks one of the fields above.
[[nodiscard]] QList<LedgerRow> readLedger(const QString& path);

// Whether a ledger row is a contract's processing-date row: mid "9" and a
// number that begins with a processing marker ("ประมวลผลสิ้นเดือน" or
// "ประมวลผลสิ้นงวด"); the payment rows that also carry mid "9" are not.
[[nodiscard]] bool isProcessingDateRow(const LedgerRow& row);

// A contract's sums over its ledger rows, whatever their event code, with
// its last row and last processing-date row in stored order.
struct LedgerSums {
  const LedgerRow* last = nullptr;
  const LedgerRow* processing = nullptr;
  Decimal lentSum;       // principle
  Decimal cleared;       // c_capital
  Decimal reestablished; // j_capital
  Decimal dueRows;       // payrec of the instalment rows (mid "7")
  Decimal pcapital, pinterest, pcharge;
};

// The sums of the rows of `ledger` whose contract key `keep` accepts, by
// contract key. The rows must outlive the result.
[[nodiscard]] QHash<QString, LedgerSums> sumLedger(const QList<LedgerRow>& ledger,
                                                   const std::function<bool(const QString&)>& keep);

// How court-case contracts (loan code "08") count in ud4 to balance2.
enum class CourtRule {
  Summary, // arrears count only with principal outstanding; ud6/balance2 repeat them
  Check,   // arrears count as they are; ud6/balance2 are those with principal outstanding and that principal
  Apart,   // court cases count only in ud6/balance2: those with principal outstanding and that principal
};

// The per-contract figures, one per contract row of loan_rec in office code
// and contract key order: the ledger's sums over the contract's rows (lent
// sum, cleared and re-established principal, instalments fallen due less
// the cleared principal, principal repaid less the cleared principal,
// interest paid), its last row's document number and years in arrears, its
// processing-date balances (the last processing-date row where a contract
// has several), and the first and last instalment above zero of loan_dus.
class DebtStatus {
public:
  // Reads the contracts and schedules of db and sums `ledger` over them.
  // Throws data::DataError when a query fails.
  DebtStatus(data::Database& db, const QList<LedgerRow>& ledger);
  ~DebtStatus();
  DebtStatus(const DebtStatus&) = delete;
  DebtStatus& operator=(const DebtStatus&) = delete;

  // The per-contract balance rows: ss, mindex, rcpno, projcode, projname,
  // prentno, rentno, farmer, sex, firstname, lastname, rentdate,
  // principle0, c_capital, j_capital, principle1, principle, loandate,
  // balance, dinterest, finish_dat, rpay, pv_code, code, duedate_st,
  // duepay_1, duedate_fn, dueamount, unpaid, advance, paid, int, mpay,
  // speriod; empty entries where the contract has no ledger rows (rcpno,
  // principle, speriod) or no processing-date row (balance, dinterest).
  [[nodiscard]] data::ResultTable balanceRows() const;

  // The counted contract rows: mid, farmer, name, rentno, mindex, pv_code,
  // [typeplan,] [rentdate,] projcode, projname, code, ud1, principle,
  // [dinterest,] ud2, paid, ud3, balance, ud4, unpaid, ud5, balance1, ud6,
  // balance2, ordered by [borrowing type,] office code, contract key, loan
  // code and project code. The bracketed columns come with the options.
  struct Counting {
    CourtRule court = CourtRule::Summary;
    bool byBorrowingType = false; // typeplan after pv_code, leading the order
    bool monthColumns = false;    // rentdate after pv_code, dinterest after principle
    // The older check's figures: principle the lent sum, the principal
    // fallen due and repaid without taking the cleared principal off, and
    // cancelled contracts (trnf_flag) left out.
    bool plainSums = false;
  };
  [[nodiscard]] data::ResultTable countedRows(const Counting& counting) const;

  // The older check's rows, one per contract not cancelled, in office code,
  // contract key, project code and contract number order: ss, mindex,
  // projcode, projname, prentno, rentno, farmer, sex, firstname, lastname,
  // rentdate, principle0 (the contract's principal), principle (the lent
  // sum), loandate, balance, dinterest, finish_dat, rpay, pv_code, code,
  // duedate_st, duepay_1, duedate_fn, dueamount, tpayrec (the schedule's
  // instalments above zero), unpaid and advance (from the plain sums of
  // instalments due and principal repaid), credit and advance1 (the last
  // ledger row's credit, split by its sign), paid, int, mpay, dcapital,
  // bcapital and speriod; empty entries where the contract has no ledger
  // rows, no processing-date row or no instalments.
  [[nodiscard]] data::ResultTable checkRows() const;

private:
  struct Contract;
  QList<Contract> m_contracts;
};

// The calendar year of the period stop plus one, four digits, then the
// office code without trailing blanks.
[[nodiscard]] QString pmindex(const QDate& stop, const QString& officeCode);

// The office summary rows: one per office code of the counted rows, in
// office code order: pmindex, pv_code, pv_name and zone (pv_region) of the
// province row whose pvscode is the office code, projcode, projname and
// code of the office's last counted row, and the sums ud1, principle, ud2,
// paid, ud3, balance, ud4, unpaid, ud5, balance1, ud6, balance2.
[[nodiscard]] data::ResultTable officeSummary(data::Database& db, const data::ResultTable& counted,
                                              const QDate& stop);

// The borrowing-type summary rows: one per typeplan of counted rows made
// with byBorrowingType, in that order, the office of its last row giving
// pmindex, pv_code, pv_name and zone; then typeplan, projcode, projname,
// code and the twelve sums.
[[nodiscard]] data::ResultTable borrowingTypeSummary(data::Database& db, const data::ResultTable& counted,
                                                     const QDate& stop);

// The borrowing-type export: one row per typeplan and office code: pv_name,
// typeplan, type ("รายบุคคล" for "01", else "สถาบันเกษตรกร"), ud1,
// principle, ud2, paid, ud3, credit (principle − paid), ud5, balance1, ud4
// (less ud6), balance3 (unpaid − balance2), ud6, balance2.
[[nodiscard]] data::ResultTable borrowingTypeExport(data::Database& db, const data::ResultTable& counted);

// The twelve totals of summary rows for the layout: mud1 to mud6,
// mprinciple, mpaid, mbalance, munpaid, mbalance1, mbalance2.
[[nodiscard]] QVariantMap summaryTotals(const data::ResultTable& summary);

// The rows of `table` where column a (less column minus, when given)
// differs from column b (plus column plus, when given); a row where a side
// has no value is not listed.
[[nodiscard]] data::ResultTable differing(const data::ResultTable& table, const QString& a, const QString& minus,
                                          const QString& b, const QString& plus);

// The four lists of the older outstanding-debt check, each named by the
// file it is exported to (without extension): the check rows whose unpaid
// differs from credit ("หนี้ค้างสศกunpaid#credit") and whose advance
// differs from advance1 ("หนี้ค้างสศกadvance#advance1"); the counted rows
// of the plain sums, court cases apart, whose principle − paid differs from
// balance ("หนี้ค้างสศก(principle-paid#balance)") and whose balance differs
// from unpaid + balance1 ("หนี้ค้างสศกbalance#unpaid+balance1").
struct CheckList {
  QString name;
  data::ResultTable rows;
};
[[nodiscard]] QList<CheckList> outstandingDebtChecks(const DebtStatus& status);

// The rows of `table` whose column is above zero.
[[nodiscard]] data::ResultTable aboveZero(const data::ResultTable& table, const QString& column);

// The month-processing file's rows: the counted rows (month columns, check
// court rule) whose balance is above zero, with farmer, projcode, projname,
// rentno, rentdate, principle, unpaid, dinterest and balance1; and the
// file's path "ssk" + office code + ".dbf" in root (none for an office code
// that is not four letters or digits), and its writer.
[[nodiscard]] data::ResultTable monthFileRows(const data::ResultTable& counted);
[[nodiscard]] std::optional<QString> monthFilePath(const QString& root, const QString& gcode);
// Writes the rows as a dBase table through QSaveFile. Throws
// platform::FileError when the file cannot be written.
void writeMonthFile(const QString& path, const data::ResultTable& rows);

// The older province and project summaries, built from the contracts that
// have ledger rows and a contract row, coded "02" (loan code "02") or "01"
// (every other loan code). Each variant groups its own way:
enum class OlderSummary {
  OfficeAndCode,   // one row per office and summary code
  OfficeProject,   // one row per office and project (of the contract row), by project code
  ProjectLent,     // per project (of the last ledger row): the lent principal, repaid principal and
                   // instalments due less the re-established principal
  ProjectLentSum,  // per project: the lent sum; the flagged rows carry the lent principal and repaid principal
  Office,          // per office: as ProjectLent, the instalments due less the cleared principal
  // per office and summary code, every contract key of the ledger (one
  // without a contract row coded "01" with no office); the last row's
  // cleared principal taken off the instalments due and the principal
  // repaid, arrears as their difference, never below zero, nor the
  // principal not yet due; the flagged rows carry the lent principal
  ThirdProvince,
};

// What an older summary prints and shows: `rows` (vloan) one per group with
// pmindex, [projcode, projname,] pv_code, pv_name, zone, code, ud1,
// principle, [ku, ccapital, kcapital,] ud2, paid, ud3, balance, ud4,
// unpaid, ud5, balance1, ud6 and balance2, where ud6 and balance2 are the
// number and remaining principal of the group's court cases; the totals
// (mud1 to mud6, mprinciple, mpaid, mbalance, munpaid, mbalance1,
// mbalance2, and mku, mkcapital, mccapital where carried); the
// per-contract rows (vrcp12), flagged (vrcp123), and the group rows
// (vloan1) for the browse windows, and the group rows before the court
// cases are set beside them (the third province variant's last window).
// Arrears are the last ledger row's
// positive credit; the principal not yet due is the remaining principal
// less the arrears and may fall below zero.
struct OlderSummaryResult {
  data::ResultTable rows;
  QVariantMap totals;
  data::ResultTable contracts;
  data::ResultTable flagged;
  data::ResultTable groups;
  data::ResultTable beforeCourts;
};
[[nodiscard]] OlderSummaryResult olderSummary(data::Database& db, const QList<LedgerRow>& ledger,
                                              OlderSummary variant, const QDate& stop);

} // namespace plans
