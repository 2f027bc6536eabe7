#pragma once

#include "ledger/card_profile.h"
#include "ledger/statement_queries.h"

#include <optional>

namespace data {
class Database;
}

namespace ledger {

// The old-contract card: the contract card run of the contract that a court
// order or a change of contract replaced, computed up to the court-order
// date. It differs from the contract card run in one rule only: a receipt,
// and a court or conversion document, pays its principal and interest
// parts, never its other money (pother), whatever its date.
[[nodiscard]] CardProfile oldContractCardProfile();

// The key of the old contract that a court-order or changed contract's
// ref_id names: the contract whose key equals it, else the one contract
// whose contract number equals it (both exact, surrounding blanks ignored).
// Nothing for an empty ref_id, for one that names no contract, or for a
// number that several contracts carry. Throws data::DataError.
[[nodiscard]] std::optional<QString> oldContractKey(data::Database& db, const QString& refId);

// The print of the old-contract card (layout rep_loan_detail22): the card
// rows of contract key, in date order (event order within a date), with
// the statement's contract columns, a_charge and a_capital after pcharge,
// and pv_name; mprinciple is the old contract's principal (principle of its
// loan_rec row), 0 when the contract is no longer stored. Throws
// data::DataError.
[[nodiscard]] CardPrint oldContractCardPrint(data::Database& db, const QList<CardRow>& card, const QString& key);

} // namespace ledger
