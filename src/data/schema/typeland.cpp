/*
 * Builds a schema of three text fields with one index, on the code.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Kinds of land title document.
TableSchema typeland() {
  // With land_name and remark unindexed, only a search or sort by land_code finds an index here.
  return {QStringLiteral("typeland"),
          {
              text(QStringLiteral("land_code"), 2),
              text(QStringLiteral("land_name"), 50),
              text(QStringLiteral("remark"), 50),
          },
          {
              {QStringLiteral("land_code"), {QStringLiteral("land_code")}},
          }};
}

} // namespace data::schema
