#pragma once

#include "ledger/card_profile.h"

namespace ledger {

// The old-contract card: the contract card run of the contract that a court
// order or a change of contract replaced, computed up to the court-order
// date. It differs from the contract card run in one rule only: a receipt,
// and a court or conversion document, pays its principal and interest
// parts, never its other money (pother), whatever its date.
[[nodiscard]] CardProfile oldContractCardProfile();

} // namespace ledger
