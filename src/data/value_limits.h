#pragma once

#include "common/decimal.h"
#include "data/database.h"
#include "data/schema.h"

#include <QVariant>

namespace data {

// The most significant digits a decimal with a fraction may carry on
// SQLite, which keeps such a number as a binary float: up to 15 digits come
// back exactly. A whole number is kept as a 64-bit integer instead.
constexpr int SqliteExactDigits = 15;

// Whether the value is a whole number within the 64-bit range, which every
// engine stores as it stands when it is bound without a fraction (toSql()).
[[nodiscard]] bool isStoredWhole(const common::Decimal& value);

// Whether a value already in its field's canonical form (see normalize())
// can be stored on `engine` and read back unchanged. Throws
// DataError::BadValue, naming the field and `table` (a table or a table
// file), for a decimal the engine cannot hold exactly, a date outside the
// years 1 to 9999, or text holding a zero character. Nothing is rounded.
void checkStorable(Engine engine, const QString& table, const Field& field, const QVariant& value);

} // namespace data
