#include "data/schema/tables.h"

namespace data::schema {

// The older copy of the office's project list, which the old-data conversion fills from the contracts and reads back.
TableSchema projitem() {
  return {QStringLiteral("projitem"),
          {
              text(QStringLiteral("pj_code"), 5),
              text(QStringLiteral("pj_name"), 100),
              text(QStringLiteral("pj_pv_code"), 4),
              text(QStringLiteral("pj_canc_yr"), 2),
          },
          {{QStringLiteral("pj_code"), {QStringLiteral("pj_code")}}}};
}

} // namespace data::schema
