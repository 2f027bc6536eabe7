#pragma once

// The passes that work on a calculator ledger after a run.

#include "calculator/calculator.h"

#include <optional>

namespace calculator {

// Divides the interest paid at each event into interest brought forward from the last
// fiscal-year end (`pintr_01`) and newer interest (`pintr_02`), then removes the rows
// of the two calculation dates. The interest brought forward starts as the interest
// balance of the row the ledger stands on (`standingOn`, see endPosition()), zero when
// it stands at its end; right after a run that row has no balance, so it starts at zero.
void splitInterest(std::vector<Row>& ledger, std::optional<std::size_t> standingOn = std::nullopt);

// One row of the receipt-row result `mfs`: a receipt-kind ledger row in the columns
// the receipt reports read. Amounts in baht as the ledger holds them.
struct ReceiptRow {
  QDate ps_date;
  QString ps_rcpno;
  Decimal ri_001; // money received: payment when above zero
  Decimal ri_002; // money returned: the absolute payment when below zero
  Decimal ri_003, ri_004, ri_005, ri_006, ri_007, ri_008, ri_009; // paycharge … dcharge
  Decimal ri_010, ri_011, ri_012, ri_013; // pcapital, pintr_01, pintr_02, pcharge
  Decimal ri_014;                         // pcapital + pinterest + pcharge
  Decimal ri_015, ri_016, ri_017;         // binterest, bcharge, bcapital
  QString ri_018;                         // remarks
  int ri_019 = 4;                         // tps
  QString ri_020;                         // the third character of rcpno
  Decimal ri_021;                         // a_capital + a_charge
};

// The receipt-row result of a ledger: its rows of kind 4 in the ledger's order (date,
// row kind, third character of the number, which is the order a run leaves).
[[nodiscard]] std::vector<ReceiptRow> receiptRows(const std::vector<Row>& ledger);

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

// Appends to `projstp` one row per row of receiptRows(ledger), in its order.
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
