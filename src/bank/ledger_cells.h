#pragma once

#include "common/decimal.h"
#include "data/record.h"
#include "platform/tablefile/table_file.h"

#include <QString>

// Reading the fund's ledger tables (wexas_d, wexas_y): table files that come
// from the fund's own processing runs.
namespace bank {

// Throws platform::FileError naming the file and the first of `fields` the
// table lacks.
void requireFields(const platform::tablefile::Contents& contents, const QString& file,
                   std::initializer_list<const char*> fields);

// An amount cell, numeric or text; empty reads as 0. Throws
// platform::FileError naming the field and the file for text that is no
// amount.
[[nodiscard]] common::Decimal ledgerAmount(const data::Record& row, const char* field, const QString& file);

} // namespace bank
