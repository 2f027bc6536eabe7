#pragma once

#include "data/database.h"

namespace exchange {

// Appends one twin row to loan_cnn for every row of loan_cnd, inside the
// caller's transaction: the fields the two tables share, with the twin's
// date-ordered key built from the start date. The derivation is the
// conditions subsystem's own; this step only calls it. Throws DataError.
void appendConditionTwins(data::Database& db);

} // namespace exchange
