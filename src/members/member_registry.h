#pragma once

#include "data/record.h"

#include <QList>
#include <QString>

#include <optional>

namespace data {
class Database;
}

// Look-ups in the member register and in the contracts that carry a
// member's national ID. Rows marked deleted never take part; every value
// typed is bound, never part of a statement. Every function throws
// DataError when a table cannot be read.
namespace members {

// The member with exactly this national ID: the first in ID order (stored
// order among equal IDs). Nothing for a blank ID.
[[nodiscard]] std::optional<data::Record> memberByFarmer(data::Database& db, const QString& farmer);

// Whether another member than the row `exceptRowno` (0: none) has exactly
// this national ID. False for a blank ID.
[[nodiscard]] bool farmerRegistered(data::Database& db, const QString& farmer, qint64 exceptRowno = 0);

// Whether a stored member number begins with the typed number (trimmed); an
// empty text counts as found only when some member exists.
[[nodiscard]] bool numberBeginsStored(data::Database& db, const QString& typed);

// The member's contract as the member screens show it: the first contract
// row carrying the national ID, in ID order. Nothing for a blank ID.
[[nodiscard]] std::optional<data::Record> firstContractOf(data::Database& db, const QString& farmer);

// Every contract row carrying exactly this national ID, in stored order.
[[nodiscard]] QList<data::Record> contractsOf(data::Database& db, const QString& farmer);

// The reason a member may not be deleted: the member row carries a contract
// number (`rentno` neither empty nor beginning with a blank), or a contract
// row carries the member's national ID. Nothing when it may go.
[[nodiscard]] std::optional<QString> deleteRefusal(data::Database& db, const data::Record& member);

// Writes the member's title, names and address (`sex`, `firstname`,
// `lastname`, `address`, `no`, `moo`, `tbone`, `aphur`, `jwat`) into a
// contract row; nothing else of the contract changes.
void copyBorrower(const data::Record& member, data::Record& contract);

} // namespace members
