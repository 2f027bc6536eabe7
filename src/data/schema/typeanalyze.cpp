/*
 * Builds a schema of two text fields, each with an index of its own.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Aspects of a loan analysis.
TableSchema typeanalyze() {
  // Rows with equal type_name still list in a fixed order, as Table ends its sorts with _rowno.
  return {QStringLiteral("typeanalyze"),
          {
              text(QStringLiteral("type_code"), 10),
              text(QStringLiteral("type_name"), 100),
          },
          {
              {QStringLiteral("type_code"), {QStringLiteral("type_code")}},
              {QStringLiteral("type_name"), {QStringLiteral("type_name")}},
          }};
}

} // namespace data::schema
