#include "data/schema/tables.h"

namespace data::schema {

// The follow-up history of a contract: one row per contract key, its text the contract's notes one after another.
TableSchema loanRech() {
  return {QStringLiteral("loan_rech"),
          {
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("pv_code"), 4),
              memo(QStringLiteral("activity")),
          },
          {
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
          }};
}

} // namespace data::schema
