/*
 * Returns the schema of profile, a flat set of columns with no key and no index.
 */
#include "data/schema/tables.h"

namespace data::schema {

// The office's one-row settings.
TableSchema profile() {
  // The empty braces at the end are the index list: a table of one row needs no search. Nothing in
  // the schema limits it to that row, so code that writes here should update the row rather than
  // add another. ref_year and sh_year are four-character texts, not numbers.
  return {QStringLiteral("profile"),
          {
              text(QStringLiteral("gcode"), 4),
              text(QStringLiteral("mcompany"), 100),
              text(QStringLiteral("tcompany"), 100),
              text(QStringLiteral("tprovince"), 50),
              text(QStringLiteral("pcode"), 2),
              text(QStringLiteral("ref_year"), 4),
              text(QStringLiteral("sh_year"), 4),
              date(QStringLiteral("m1")),
              date(QStringLiteral("m8")),
              text(QStringLiteral("maddr1"), 100),
              text(QStringLiteral("maddr2"), 100),
              text(QStringLiteral("maddr3"), 100),
              text(QStringLiteral("mzip"), 5),
              text(QStringLiteral("mtel1"), 30),
              text(QStringLiteral("t_order"), 100),
              date(QStringLiteral("t_o_date")),
              text(QStringLiteral("name5"), 100),
              text(QStringLiteral("position5"), 100),
              text(QStringLiteral("position51"), 100),
              text(QStringLiteral("position52"), 100),
          },
          {}};
}

} // namespace data::schema
