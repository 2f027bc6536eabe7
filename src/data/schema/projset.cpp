#include "data/schema/tables.h"

namespace data::schema {

// The ledger calculator's opening balances at 30 September 1989 (a table file of
// the data folder), keyed by project name, contract number and first name; a
// capital of -9 means the contract has none.
TableSchema projset() {
  return {QStringLiteral("projset"),
          {
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("firstname"), 20),
              number(QStringLiteral("capital"), 12, 2),
              number(QStringLiteral("interest"), 12, 2),
              number(QStringLiteral("charge"), 12, 2),
          },
          {}};
}

} // namespace data::schema
