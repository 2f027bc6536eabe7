#pragma once

#include "data/database.h"
#include "data/record.h"

#include <QDate>
#include <QString>

#include <optional>

// Rules the contract maintenance screens share: which contracts the edit
// screen may change, the month a contract can be cancelled or deleted in,
// and the row keys of a contract's schedule rows.
namespace maintenance {

// The fiscal year (Gregorian) that `ref_year`, a Buddhist year as text,
// names; 0 when the text is no year.
[[nodiscard]] int budgetYear(const QString& refYear);
// Whether the loan date lies in that fiscal year: from 1 October of the
// year before up to 30 September. An empty date never does.
[[nodiscard]] bool inBudgetYear(const QDate& loandate, const QString& refYear);

// The item's last two digits with a leading zero: 7 gives "07", 123 "23".
[[nodiscard]] QString itemSuffix(qint64 item);
// A schedule row's key: the record number, trimmed, and the item's suffix.
[[nodiscard]] QString rowKey(const QString& rid, qint64 item);

// Why a contract cannot be cancelled (or, for a court-order contract,
// deleted) on `today`: a receipt or adjustment document stored for its key
// (marked ones do not count), or `today` after the last day of the month
// of `trnf_date` (an empty date counts as long past). An empty key is
// refused with the month message. `deleting` picks the delete screen's
// wording. Nothing when it may go.
[[nodiscard]] QString paidRefusal(bool deleting);
[[nodiscard]] std::optional<QString> cancelRefusal(data::Database& db, const data::Record& contract,
                                                   const QDate& today, bool deleting);

} // namespace maintenance
