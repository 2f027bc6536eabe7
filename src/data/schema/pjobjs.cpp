#include "data/schema/tables.h"

namespace data::schema {

// Borrowing types: "01" an individual, "02" a project of a farmer institution.
TableSchema pjobjs() {
  return {QStringLiteral("pjobjs"),
          {
              text(QStringLiteral("po_code"), 2),
              text(QStringLiteral("po_name"), 100),
          },
          {
              {QStringLiteral("po_code"), {QStringLiteral("po_code")}},
          }};
}

} // namespace data::schema
