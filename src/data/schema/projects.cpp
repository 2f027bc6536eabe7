#include "data/schema/tables.h"

namespace data::schema {

// The project master; only the data exchange writes it.
TableSchema projects() {
  return {QStringLiteral("projects"),
          {
              text(QStringLiteral("pj_code"), 5),
              text(QStringLiteral("pj_name"), 100),
          },
          {
              {QStringLiteral("pj_code"), {QStringLiteral("pj_code")}},
          }};
}

} // namespace data::schema
