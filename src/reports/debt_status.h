#pragma once

#include "common/decimal.h"
#include "data/database.h"
#include "data/result.h"
#include "reports/summary_ledger.h"

#include <QDate>
#include <QList>
#include <QString>

// The debt status of the office's contracts over a period, from the yearly
// ledger: where each contract stood before the start date, what fell due and
// was paid from the start through the stop date, and where it stood at the
// end. Nothing is computed but selections and exact sums of ledger values.
// Amounts are baht with two decimals.
namespace reports {

// How one ledger row's payment splits against what stood at the last
// fiscal-year end: its principal against the principal, its interest against
// the interest then unpaid.
struct RowSplits {
  common::Decimal pc0;   // paid ahead of the schedule: -credit when credit is below 0, else 0
  common::Decimal pc1;   // within pcap0: the smaller of pcapital and pcap0
  common::Decimal pc2;   // beyond pcap0: pcapital - pcap0 when pcapital is the greater, else 0
  common::Decimal pcap1; // the smaller of pcapital and scapital
  common::Decimal pint1; // interest paid against the year end's: the row's pint_1, at most pinterest
  common::Decimal pint2; // the rest of the interest paid: pinterest - pint1
};
[[nodiscard]] RowSplits splitsOf(const LedgerRow& row);

enum class DebtStatusShape {
  PerContract,      // one row per contract of the chosen project, stop-date form
  PerProjectPrint,  // one row per project, stop-date form, with the splits
  PerProjectFile,   // one row per project, stop-date form, without the splits
  PerCategory,      // one row per project category and project, period-end form
};

struct DebtStatusRequest {
  DebtStatusShape shape = DebtStatusShape::PerContract;
  QString projcode;   // per contract only: the contracts and ledger rows whose projcode begins with it; empty: all
  QDate start, stop;  // the period, both days included
};

// The columns of a shape's result, in order.
[[nodiscard]] QStringList debtStatusColumns(DebtStatusShape shape);

// The result of a shape: the contracts of loan_rec (rows marked deleted left
// out) that have ledger rows before the start date and an opening principal
// above 0, each joined by contract key to the values of its ledger rows
// (as `ledger` hands them over, in stored order); per contract ordered by projcode, mindex;
// grouped per projcode (and per category code first), the descriptive
// columns taken from the group's highest contract key. A start after the
// stop gives an empty period. Throws data::DataError when the database fails.
// Per contract only its sums and latest rows are kept, so that a ledger
// file is never held whole.
[[nodiscard]] data::ResultTable debtStatus(data::Database& db, const LedgerSource& ledger,
                                           const DebtStatusRequest& request);

} // namespace reports
