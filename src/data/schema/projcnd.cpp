#include "data/schema/tables.h"

namespace data::schema {

// The ledger calculator's restructuring conditions (a table file of the data
// folder): order number and date, period, one-character code, rate and amount.
TableSchema projcnd() {
  return {QStringLiteral("projcnd"),
          {
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("cmdno"), 15),
              date(QStringLiteral("cmddate")),
              date(QStringLiteral("startdate")),
              date(QStringLiteral("enddate")),
              text(QStringLiteral("types"), 1),
              number(QStringLiteral("rate"), 6, 2),
              number(QStringLiteral("amount"), 12, 2),
          },
          {}};
}

} // namespace data::schema
