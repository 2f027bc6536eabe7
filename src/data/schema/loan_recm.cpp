#include "data/schema/tables.h"

namespace data::schema {

// Follow-up notes on contracts, one row per confirmed note; record numbers are unique among unmarked rows.
TableSchema loanRecm() {
  return {QStringLiteral("loan_recm"),
          {
              text(QStringLiteral("rid"), 15),
              date(QStringLiteral("mdate")),
              text(QStringLiteral("ref_year"), 4),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("pv_code"), 4),
              memo(QStringLiteral("activity")),
              dateTime(QStringLiteral("date_e")),
              text(QStringLiteral("cuserid"), 20),
          },
          {
              {QStringLiteral("rid"), {QStringLiteral("rid")}, true},
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
          }};
}

} // namespace data::schema
