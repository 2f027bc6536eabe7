#pragma once

#include "common/decimal.h"
#include "data/record.h"

#include <QList>
#include <QString>

#include <array>

namespace statements {

// The nine total boxes of the statement screens, in screen order:
// principal brought forward, overdue, principal paid, principal remaining,
// interest brought forward, interest paid, interest remaining, penalty,
// penalty paid.
using StatementTotals = std::array<common::Decimal, 9>;

enum class TotalsView {
  Year,    // "ดูตามปี": overdue is the sum of pcap_00
  Project, // "ดูตามโครงการ": overdue is the sum of credit
};

// The sums over the rows whose projname begins with `projectText` (Project
// view only) and whose yearno begins with `yearText`, both trimmed; an
// empty text does not restrict. Interest paid sums pintr_01 plus pintr_02,
// penalty paid pcharge_01 plus pcharge_02.
[[nodiscard]] StatementTotals totalsOf(const QList<data::Record>& rows, TotalsView view, const QString& projectText,
                                       const QString& yearText);

// One row's values as a click shows them: overdue is pcap_00, interest paid
// pinterest, penalty paid pcharge.
[[nodiscard]] StatementTotals rowTotals(const data::Record& row);

} // namespace statements
