/*
 * Builds the loan_obj lookup table, which pairs a two-character code with a name and is indexed by
 * code.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Purposes of a loan.
TableSchema loanObj() {
  return {QStringLiteral("loan_obj"),
          {
              text(QStringLiteral("obj_code"), 2),
              text(QStringLiteral("obj_name"), 100),
          },
          {
              {QStringLiteral("obj_code"), {QStringLiteral("obj_code")}},
          }};
}

} // namespace data::schema
