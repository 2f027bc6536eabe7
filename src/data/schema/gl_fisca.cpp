#include "data/schema/tables.h"

namespace data::schema {

// The fiscal periods: one row for each calendar month, October period 1.
TableSchema glFisca() {
  return {QStringLiteral("gl_fisca"),
          {
              integer(QStringLiteral("fiscal_p")),
              text(QStringLiteral("fiscal_pm"), 2),
              date(QStringLiteral("fiscal_d")),
              text(QStringLiteral("fiscal_n"), 30),
              text(QStringLiteral("fiscal_m"), 10),
              text(QStringLiteral("fiscal_mt"), 20),
              text(QStringLiteral("fiscal_y"), 4),
              text(QStringLiteral("fiscal_yt"), 4),
          },
          {}};
}

} // namespace data::schema
