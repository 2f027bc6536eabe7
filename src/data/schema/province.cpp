#include "data/schema/tables.h"

namespace data::schema {

// Provinces; pvscode is the office code of the province.
TableSchema province() {
  return {QStringLiteral("province"),
          {
              text(QStringLiteral("pv_code"), 2),
              text(QStringLiteral("pvscode"), 4),
              text(QStringLiteral("pv_name"), 50),
              text(QStringLiteral("pv_region"), 50),
          },
          {
              {QStringLiteral("pvscode"), {QStringLiteral("pvscode")}},
          }};
}

} // namespace data::schema
