#pragma once

#include "ui/fields/field_set.h"

namespace data {
class Database;
}

// The boxes of the contract-document screen's five pages, declared from the
// document's field map with the captions of the printed contract's text.
namespace documents {

// The declarations of page `page` (1 to 5): the boxes of the fields the
// page holds (bound to them), then the page's own boxes that no save
// writes (bound to none).
[[nodiscard]] QList<ui::FieldSpec> pageFields(data::Database& db, int page);

// The captions of the five pages.
[[nodiscard]] QString pageCaption(int page);

} // namespace documents
