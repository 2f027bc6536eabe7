/*
 * Declares the landtype table, a two-character code and its name, with a tag on the code that
 * permits duplicates.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Kinds of land.
TableSchema landtype() {
  return {QStringLiteral("landtype"),
          {
              text(QStringLiteral("ltype_code"), 2),
              text(QStringLiteral("ltype_name"), 100),
          },
          {
              {QStringLiteral("ltype_code"), {QStringLiteral("ltype_code")}},
          }};
}

} // namespace data::schema
