/*
 * Declares the land_own table, a two-character code and its name, with a tag on the code that
 * permits duplicates.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Kinds of land holding.
TableSchema landOwn() {
  return {QStringLiteral("land_own"),
          {
              text(QStringLiteral("own_code"), 2),
              text(QStringLiteral("own_name"), 100),
          },
          {
              {QStringLiteral("own_code"), {QStringLiteral("own_code")}},
          }};
}

} // namespace data::schema
