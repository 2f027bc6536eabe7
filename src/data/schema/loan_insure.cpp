/*
 * Builds the loan_insure lookup table, which pairs a code of up to 10 characters with a name and
 * is indexed by code.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Kinds of collateral.
TableSchema loanInsure() {
  return {QStringLiteral("loan_insure"),
          {
              text(QStringLiteral("insur_code"), 10),
              text(QStringLiteral("insur_name"), 100),
          },
          {
              {QStringLiteral("insur_code"), {QStringLiteral("insur_code")}},
          }};
}

} // namespace data::schema
