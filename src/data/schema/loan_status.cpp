/*
 * Returns the schema of loan_status, a code and name list indexed both ways.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Contract statuses.
TableSchema loanStatus() {
  // Neither index is marked unique, so a repeated code is not ruled out here.
  return {QStringLiteral("loan_status"),
          {
              text(QStringLiteral("sta_code"), 10),
              text(QStringLiteral("sta_name"), 100),
          },
          {
              {QStringLiteral("sta_code"), {QStringLiteral("sta_code")}},
              {QStringLiteral("sta_name"), {QStringLiteral("sta_name")}},
          }};
}

} // namespace data::schema
