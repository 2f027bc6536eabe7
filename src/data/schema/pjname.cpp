/*
 * Returns the schema of pjname, indexed by code and by pj_name1.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Main projects with their secondary-project names.
TableSchema pjname() {
  // pj_code is 2 wide here but 5 in projects and projitms, so the two are not interchangeable.
  return {QStringLiteral("pjname"),
          {
              text(QStringLiteral("pj_code"), 2),
              text(QStringLiteral("pj_name1"), 50),
              text(QStringLiteral("pj_name"), 50),
          },
          {
              {QStringLiteral("pj_code"), {QStringLiteral("pj_code")}},
              {QStringLiteral("pj_name1"), {QStringLiteral("pj_name1")}},
          }};
}

} // namespace data::schema
