#pragma once

#include "data/record.h"
#include "ui/fields/field_set.h"
#include "ui/record/record_screen.h"

#include <optional>

namespace data {
class Database;
}

// Pieces the receipt screens share.
namespace receipts {

// Shows a contract row in a receipt screen's contract and borrower boxes
// (those the screen has), with the codes and names of its project category,
// loan kind and borrowing type; a code missing from its table shows blank.
void showContract(ui::FieldSet& fields, data::Database& db, const data::Record& contract);

// An amount box of a receipt screen: bound to `field` when given (as wide
// as it), else of 14 digits.
[[nodiscard]] ui::FieldSpec amountBox(const char* control, const char* label, const char* field = "",
                                      bool readOnly = true);

// The first of the checks every receipt save makes of its boxes: a record
// number, the borrower's first name and national ID, a contract number.
[[nodiscard]] std::optional<ui::CheckFailure> receiptBoxesMissing(const ui::FieldSet& fields);

} // namespace receipts
