#pragma once

#include "data/database.h"
#include "data/result.h"
#include "reports/summary_ledger.h"

#include <QDate>
#include <QList>
#include <QString>

// The contract balance list of the loan summary screen: one row per
// contract with its first and last instalments and the principal fallen due
// and paid according to the yearly ledger, in the variants the screen's
// buttons print and export.
namespace reports {

// A variant of the list.
struct BalanceVariant {
  bool officeProject = true;    // the office's contracts of the project; false: every contract of loan_rec
  QString schedule;             // "loan_due" or "loan_dus"
  bool firstPositive = false;   // the first instalment among the rows whose payrec is above 0
  bool upToStop = false;        // ledger rows dated on or before the stop date only
  bool outstandingOnly = false; // only contracts whose principle exceeds paid
  bool byRentno = false;        // schedule ends and ledger sums matched by contract number, no mindex column
  bool orderByRentno = false;   // after projcode: rentno; otherwise mindex
};

// The variant of the letter 'A' … 'G'. Throws std::invalid_argument for another letter.
[[nodiscard]] BalanceVariant balanceVariant(char letter);

struct BalanceRequest {
  QString office;   // the office code; rows whose pv_code begins with it
  QString project;  // rows whose projcode begins with it; empty: every project
  QDate stop;       // the stop date of upToStop
};

// The list `vloan`: columns ss mindex projcode projname prentno rentno
// farmer sex firstname lastname rentdate principle loandate duedate_st
// duepay_1 duedate_fn dueamount cadit paid int mpay (mindex left out where
// byRentno). cadit sums payrec of the contract's "7" ledger rows, paid and
// int its pcapital and pinterest, mpay both; 0 without ledger rows. The
// ledger rows are restricted neither by office nor by project. Of two
// instalments on the same earliest or latest due date the first stored is
// taken. Throws data::DataError when the database fails.
[[nodiscard]] data::ResultTable contractBalanceList(data::Database& db, const LedgerSource& ledger,
                                                    const BalanceVariant& variant, const BalanceRequest& request);

// The ledger sums of each contract as the list takes them (all rows): mid
// mindex prentno rentno date cadit paid int mpay, the event code and date
// of the contract's latest row, prentno formed as office + rentno; ordered
// by contract number when byRentno, else by contract key.
[[nodiscard]] data::ResultTable ledgerSumsByContract(const LedgerSource& ledger, const QString& office,
                                                     bool byRentno);

// The outstanding loans from the raw tables: `receipts` holds the office's
// loan_rcp rows summed per contract key (mid "4", mindex, projcode, prentno,
// rentno, date of the latest, pay, int, charge, mpay = pay + int), ordered
// by contract key; `outstanding` the office's contracts whose summed pay is
// below principle and whose first instalment of loan_due fell due before
// `today`: mindex projcode projname prentno rentno farmer sex firstname
// lastname rentdate principle loandate duedate_st duepay_1 duedate_fn
// dueamount pay int charge mpay (0 without receipts), ordered by projcode
// and contract key. Throws data::DataError when the database fails.
struct OutstandingLoans {
  data::ResultTable receipts;
  data::ResultTable outstanding;
};
[[nodiscard]] OutstandingLoans outstandingFromReceipts(data::Database& db, const QString& office, const QDate& today);

} // namespace reports
