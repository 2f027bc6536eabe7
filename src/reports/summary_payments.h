#pragma once

#include "data/database.h"
#include "data/result.h"
#include "reports/summary_ledger.h"

#include <QDate>
#include <QList>
#include <QString>

namespace reports {

// The payment detail: one row per payment row of the yearly ledger (mid
// "9", payrec not 0) dated from start through stop whose projcode begins
// with `project` (empty: every project), joined by contract key to its
// contract of loan_rec (contract columns empty when none), ordered by
// contract key, then stored order. Columns: mindex code projcode projname
// prentno rentno farmer sex firstname lastname rentdate principle rcpno
// ref_id date pay int charge payment pcapital pint_1 pint_2 pcharge pother
// pc0 pc1 pc2 pcap0 pbank item finish_flag; pc1 + pc2 = pcapital and
// pint_1 + pint_2 = pinterest, split as splitsOf() splits them. Throws
// data::DataError when the database fails.
[[nodiscard]] data::ResultTable paymentDetail(data::Database& db, const LedgerSource& ledger,
                                              const QString& project, const QDate& start, const QDate& stop);

} // namespace reports
