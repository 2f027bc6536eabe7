#pragma once

#include "data/schema.h"

// One declaration function per table, each in its own file.
namespace data::schema {

[[nodiscard]] TableSchema profile();
[[nodiscard]] TableSchema users();

} // namespace data::schema
