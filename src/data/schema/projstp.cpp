#include "data/schema/tables.h"

namespace data::schema {

// The paid parts of every receipt-kind row of the ledger calculator's ledger, one
// row per row, appended by its paid-rows pass (a table file of the data folder
// that only grows).
TableSchema projstp() {
  return {QStringLiteral("projstp"),
          {
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("pv_code"), 4),
              text(QStringLiteral("rentno"), 12),
              date(QStringLiteral("date")),
              text(QStringLiteral("rcpno"), 15),
              number(QStringLiteral("pcapital"), 12, 2),
              number(QStringLiteral("pintr_01"), 12, 2),
              number(QStringLiteral("pintr_02"), 12, 2),
              number(QStringLiteral("pcharge"), 12, 2),
              number(QStringLiteral("tps"), 1, 0),
          },
          {}};
}

} // namespace data::schema
