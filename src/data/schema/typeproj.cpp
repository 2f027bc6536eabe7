#include "data/schema/tables.h"

namespace data::schema {

// Names of the contract categories for the disbursement summaries.
TableSchema typeproj() {
  return {QStringLiteral("typeproj"),
          {
              text(QStringLiteral("typ_code"), 2),
              text(QStringLiteral("typ_name"), 100),
          },
          {}};
}

} // namespace data::schema
