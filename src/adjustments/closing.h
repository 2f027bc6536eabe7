#pragma once

#include "common/decimal.h"
#include "data/buffer.h"
#include "data/database.h"
#include "data/result.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// The year-end closing of fully repaid contracts: balances and payment
// splits taken from the fund's yearly ledger, the repaid principal summed
// from the receipts, the paid-off flag on the five tables of a closed
// contract, the work copy of the calculation dates and the member fix-up.
// Amounts are baht with two decimals, as the tables hold them.
namespace adjustments {

// A period-end row of the yearly ledger: a contract's balances at the end
// of the year run.
struct ClosingPeriodEnd {
  QString mindex;
  QDate date;
  common::Decimal dcapital;   // principal outstanding, baht
  common::Decimal dinterest;  // interest outstanding, baht
  common::Decimal dcharge;    // penalty outstanding, baht
};

// A payment row of the yearly ledger: how one receipt was split.
struct ClosingPayment {
  QString mindex;
  QString rcpno;              // blanks trimmed
  common::Decimal payrec;     // paid in, baht
  common::Decimal pcapital;   // principal paid
  common::Decimal pcap1;      // against the overdue principal
  common::Decimal pcap2;      // beyond it
  common::Decimal pint1;      // interest due at the last fiscal-year end
  common::Decimal pint2;      // interest beyond it
  common::Decimal pcharge;    // penalty paid
  common::Decimal aCapital;   // principal paid beyond the balance
};

// What the closing reads of the yearly ledger.
struct ClosingLedger {
  bool fileFound = false;
  QList<ClosingPeriodEnd> periodEnds; // the latest row per contract (by date, then file order), by contract key
  QList<ClosingPayment> payments;     // by number, then file order; numbered rows only
  QList<ClosingPayment> unnumbered;   // payment rows with an empty number: they match no receipt
};

// The file name of the yearly ledger table in the data folder.
inline const QString YearLedgerFile = QStringLiteral("wexas_y.dbf");

// Reads the yearly ledger wexas_y.dbf of `dataFolder` (the name in any
// case). Period-end rows have mid 9 and a number that is the period-end
// marker or begins with it and a blank; payment rows are every row whose
// number begins with none of "ปป", "ปน", "ปร", "บอ". A missing file reads as
// empty. Throws platform::FileError naming the file when it is damaged,
// lacks a field the closing reads, or holds an amount that is not baht with
// at most two decimals.
[[nodiscard]] ClosingLedger readClosingLedger(const QString& dataFolder);

// The closed contracts as stored: the loan_rec rows whose dcapital is
// exactly 0.00, every contract field, in contract-key order.
[[nodiscard]] data::ResultTable storedClosedContracts(data::Database& db);

// The pending change set of the closing over loan_cnd, loan_cnn, loan_duc,
// loan_rcp and loan_rec: every step writes into the table buffers read
// here, and save() stores them in one short transaction while discard()
// drops them; nothing is held open in the database in between. A table is
// read when a step first needs it. A closing mark is only ever set, never
// cleared.
class ClosingSet {
public:
  explicit ClosingSet(data::Database& db);
  ~ClosingSet();
  ClosingSet(const ClosingSet&) = delete;
  ClosingSet& operator=(const ClosingSet&) = delete;

  // Whether a step has run since the last save or discard.
  [[nodiscard]] bool isOpen() const { return m_open; }

  // Sets dcapital, dinterest and dcharge of each contract that has a
  // period-end row. Returns the contracts given balances. Every value is
  // checked against its field first, so a refused one (DataError::BadValue)
  // changes nothing; so for the steps below.
  int takeYearEndBalances(const ClosingLedger& ledger);
  // Copies each payment row's split into the receipt rows of the same
  // contract and number: pcapital, pcap_1, pcap_2, pint_1, pint_2,
  // pcharge, payment (payrec) and pother (a_capital). Returns the receipt
  // rows given a split.
  int takePaymentSplits(const ClosingLedger& ledger);
  // Sets rpay of each contract with stored loan_rcp rows to the sum of their
  // pcapital. Returns the totals (mindex, rpay) in contract-key order.
  data::ResultTable takePrincipalRepaid();
  // Flags the contracts whose dcapital is 0.00 as the pending change set
  // holds it. Returns the contracts flagged.
  int closeRepaidContracts();
  // Flags every row of `table` (loan_rcp, loan_duc, loan_cnn or loan_cnd)
  // belonging to a contract closed as stored (storedClosedContracts).
  // Returns the rows flagged.
  int markClosedRows(const QString& table);

  // The rows of a table as the change set holds them, in stored order: its
  // keys (mindex, rid, rentno; rcpno of receipts, name of contracts) and
  // the fields the closing writes.
  [[nodiscard]] data::ResultTable contents(const QString& table);

  // Stores everything pending in one transaction through data::saveBuffers:
  // before it, `resolve` (none: Yes) is asked about each field that another
  // user changed to another value since the row was read; Yes writes this
  // value, No leaves that whole row as the other user stored it, and a
  // field only the other user changed is never written. Throws DataError
  // with nothing stored and everything still pending. Returns the rows
  // written to each table that had any, in the order of the tables above;
  // a row left as the other user stored it is not counted.
  QList<QPair<QString, qint64>> save(const data::ConflictResolver& resolve);
  // Drops everything pending.
  void discard();

private:
  data::TableBuffer& buffer(const QString& table);

  data::Database& m_db;
  std::map<QString, std::unique_ptr<data::TableBuffer>> m_buffers;
  bool m_open = false;
};

// The work copy of the calculation dates, dbf_w/loan_date.dbf: two rows per
// contract (kind 8 on the calculation date, kind 9 on its month end) with
// the contract's shared fields, rate_s and rate_n equal to its rate, and
// finish_f on the closed contracts. Each call reads the file, changes it
// and writes it whole through QSaveFile, holding the file's lock meanwhile;
// a missing file reads as empty. Throws platform::FileError naming the file
// when it is damaged, cannot be written or is in use.
enum class WorkCopyRows { CalculationDate = 8, MonthEnd = 9 };

[[nodiscard]] QString workCopyPath(const QString& root);
// Removes every row.
void emptyWorkCopy(const QString& path);
// Appends one row of `kind` per stored contract, dated `date` or its month
// end, finish_f false. Returns the rows appended.
int appendWorkCopyRows(data::Database& db, const QString& path, WorkCopyRows kind, const QDate& date);
// Sets finish_f on the rows of the contracts closed as stored. Returns the
// rows marked; a missing file stays missing.
int markWorkCopy(data::Database& db, const QString& path);
// The rows of the work copy (empty when it is missing).
[[nodiscard]] data::ResultTable workCopyContents(const QString& path);

// The member fix-up: gives each member row whose rentno is a stored
// contract's number that contract's rid, mdate and pv_code (contracts in
// contract-number order, so the last of one number stands). One short
// transaction with the conflict question (see data::saveBuffers). Returns
// the member rows changed. Throws DataError with nothing stored.
int fixUpMembers(data::Database& db, const data::ConflictResolver& resolve);

} // namespace adjustments
