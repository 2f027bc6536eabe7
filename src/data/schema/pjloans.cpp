/*
 * Returns the schema of pjloans, a short list looked up by its code.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Loan kinds.
TableSchema pjloans() {
  // projitms repeats this code and name, also 2 and 100 wide.
  return {QStringLiteral("pjloans"),
          {
              text(QStringLiteral("pl_code"), 2),
              text(QStringLiteral("pl_name"), 100),
              text(QStringLiteral("pl_note"), 100),
          },
          {
              {QStringLiteral("pl_code"), {QStringLiteral("pl_code")}},
          }};
}

} // namespace data::schema
