/*
 * Declares the amphurs table, four text fields with a tag on pv_code that is not unique, so many
 * rows can share one.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Districts.
TableSchema amphurs() {
  return {QStringLiteral("amphurs"),
          {
              text(QStringLiteral("am_code"), 4),
              text(QStringLiteral("am_name"), 50),
              text(QStringLiteral("pv_code"), 2),
              text(QStringLiteral("am_pv_name"), 50),
          },
          {
              {QStringLiteral("pv_code"), {QStringLiteral("pv_code")}},
          }};
}

} // namespace data::schema
