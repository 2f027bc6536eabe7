#include "data/schema/tables.h"

namespace data::schema {

// The ledger calculator's instalment schedule (a table file of the data folder):
// due date and the instalment's principal.
TableSchema projdus() {
  return {QStringLiteral("projdus"),
          {
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              date(QStringLiteral("duedate")),
              number(QStringLiteral("payrec"), 12, 2),
          },
          {}};
}

} // namespace data::schema
