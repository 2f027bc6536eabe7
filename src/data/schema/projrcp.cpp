#include "data/schema/tables.h"

namespace data::schema {

// The ledger calculator's receipts and adjustment documents (a table file of the
// data folder): date, number and the signed principal, interest and penalty parts.
TableSchema projrcp() {
  return {QStringLiteral("projrcp"),
          {
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              date(QStringLiteral("date")),
              text(QStringLiteral("rcpno"), 15),
              number(QStringLiteral("pay"), 12, 2),
              number(QStringLiteral("int"), 12, 2),
              number(QStringLiteral("charge"), 12, 2),
          },
          {}};
}

} // namespace data::schema
