#pragma once

#include "codes/lookups.h"
#include "ui/fields/field_set.h"

#include <functional>

namespace codes {

// A combo box's choices over a code table, read each time the box is
// filled: each code with its name (and, when asked, the row's note after it).
[[nodiscard]] std::function<QList<ui::Choice>()> codeChoices(data::Database& db, const QString& table,
                                                             PickOrder order = PickOrder::ByCode,
                                                             bool withNote = false);

} // namespace codes
