#include "data/schema/tables.h"

namespace data::schema {

// Opening debts of court-order contracts: a table file of the data folder,
// never a database table; attached as a work table when a card run reads it.
// No program writes it.
TableSchema loanSet0() {
  return {QStringLiteral("loan_set0"),
          {
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("rentno"), 12),
              date(QStringLiteral("date")),
              number(QStringLiteral("capital"), 14, 2),
              number(QStringLiteral("interest"), 14, 2),
              number(QStringLiteral("charge"), 14, 2),
          },
          {{QStringLiteral("mindex"), {QStringLiteral("mindex")}}}};
}

} // namespace data::schema
