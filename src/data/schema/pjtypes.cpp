/*
 * Returns the schema of pjtypes, a code list with one index.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Project categories of contracts.
TableSchema pjtypes() {
  // projitms keeps copies in pj_pt_code and pj_pt_name; change widths together.
  return {QStringLiteral("pjtypes"),
          {
              text(QStringLiteral("pt_code"), 2),
              text(QStringLiteral("pt_name"), 50),
          },
          {
              {QStringLiteral("pt_code"), {QStringLiteral("pt_code")}},
          }};
}

} // namespace data::schema
