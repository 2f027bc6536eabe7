/*
 * Declares the approve table, a code and a name with one tag each; neither tag is unique, so
 * neither refuses duplicates.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Approvers of credit plans.
TableSchema approve() {
  return {QStringLiteral("approve"),
          {
              text(QStringLiteral("app_code"), 10),
              text(QStringLiteral("app_name"), 100),
          },
          {
              {QStringLiteral("app_code"), {QStringLiteral("app_code")}},
              {QStringLiteral("app_name"), {QStringLiteral("app_name")}},
          }};
}

} // namespace data::schema
