#pragma once

#include "ledger/contract_sources.h"

#include <functional>

namespace data {
class Database;
} // namespace data

namespace ledger {

// Reads a contract's court-order opening debts by its key.
using CourtOpeningReader = std::function<QList<CourtOpeningRow>(const QString& mindex)>;

// A reader of the opening debts in table `table` of db: the table file
// loan_set0 attached there as a work table (its fields as
// data::schema::loanSet0() declares them) by the layer that reads table
// files. The rows of a contract come in stored order, keys compared exactly.
// Throws data::DataError when the table is not there or the query fails.
[[nodiscard]] CourtOpeningReader courtOpeningsIn(data::Database& db, const QString& table = QStringLiteral("loan_set0"));

} // namespace ledger
