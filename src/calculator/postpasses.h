#pragma once

// The passes that work on a calculator ledger after a run.

#include "calculator/calculator.h"

namespace calculator {

// Divides the interest paid at each event into interest brought forward from the last
// fiscal-year end (`pintr_01`) and newer interest (`pintr_02`), then removes the rows
// of the two calculation dates. `oldInterest` is the interest balance of the row the
// ledger stands on when the pass begins (zero right after a run).
void splitInterest(std::vector<Row>& ledger, Decimal oldInterest = {});

// The contract's values the receipt and status rows carry.
struct ContractKey {
  QString mindex, projcode, projname, pv_code, rentno;
};

// One row of `projstp`: the paid parts of one receipt-kind ledger row.
struct PaidRow {
  ContractKey key;
  QDate date;
  QString rcpno;
  Decimal pcapital, pintr_01, pintr_02, pcharge;
  int tps = 4;
};

// Appends to `projstp` one row per receipt-kind row of the ledger, in ledger order.
// Nothing empties `projstp`: a second pass for one contract appends its rows again.
void appendPaidRows(std::vector<PaidRow>& projstp, const std::vector<Row>& ledger,
                    const ContractKey& key);

// The status of one contract over a period, condensed from a ledger that still holds
// its row of the second calculation date.
struct StatusRow {
  QString rid;
  QDate mdate;
  ContractKey key;
  QDate date;
  Decimal credit, intr, bcapital, binterest, acapital, acharge;
  Decimal rcapital, rinterest, rcharge, scapital, sinterest, scharge, tcapital, tinterest, tcharge;
};

struct StatusPeriod {
  QDate yearStart, periodStart, periodEnd, statusDate;
  QDate lastListDate; // the last date of the caller's date list
};

// Appends the status row to the caller's target; like `projstp`, the target only grows.
void appendStatusRow(std::vector<StatusRow>& target, const std::vector<Row>& ledger,
                     const StatusPeriod& period, const QString& rid, const QDate& mdate,
                     const ContractKey& key);

} // namespace calculator
