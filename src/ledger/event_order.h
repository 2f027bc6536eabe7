#pragma once

#include "ledger/card_profile.h"

namespace ledger {

// Puts a stream in replay order: by contract key, date, event code and the
// third code point of the label, all compared by code point, ties in
// gathering order. The as-of marker ("9") sorts after every other event of
// its contract and date, so no event of the as-of date is replayed after it.
// Each event's sort key is built once, before sorting.
void orderEvents(EventStream& events, const CardProfile& profile);

// Code-point order of two texts (UTF-16 order differs only beyond the
// Basic Multilingual Plane).
[[nodiscard]] int compareCodePoints(const QString& a, const QString& b);

} // namespace ledger
