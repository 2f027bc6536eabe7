/*
 * Builds a two-field text schema, indexed by code and by name.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Borrower types.
TableSchema typecus() {
  // Table::appendFrom() pairs fields by name, so a field renamed here stays unfilled from
  // older-named rows.
  return {QStringLiteral("typecus"),
          {
              text(QStringLiteral("cus_code"), 2),
              text(QStringLiteral("cus_name"), 100),
          },
          {
              {QStringLiteral("cus_code"), {QStringLiteral("cus_code")}},
              {QStringLiteral("cus_name"), {QStringLiteral("cus_name")}},
          }};
}

} // namespace data::schema
