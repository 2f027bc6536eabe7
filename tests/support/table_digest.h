#pragma once

#include "data/database.h"
#include "data/table.h"

#include <QByteArray>
#include <QString>

namespace support {

// A digest of every row of `table` in stored order (with their deletion
// marks when `marks` includes them): each field's value in one fixed text
// for its type, so two tables with equal digests hold the same rows in the
// same order whatever their row numbers.
[[nodiscard]] QByteArray tableDigest(data::Database& db, const QString& table,
                                     data::Marks marks = data::Marks::Hidden);

} // namespace support
