#include "data/schema/tables.h"

namespace data::schema {

// The ledger calculator's disbursements of a contract (a table file of the data
// folder, read by project name and contract number): date and amount.
TableSchema projiss() {
  return {QStringLiteral("projiss"),
          {
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              date(QStringLiteral("loandate")),
              number(QStringLiteral("paid"), 12, 2),
          },
          {}};
}

} // namespace data::schema
