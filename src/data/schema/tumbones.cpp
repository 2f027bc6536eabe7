/*
 * Builds the schema of a table of seven text fields, where each index covers one code field and
 * bears its name.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Sub-districts with the names of their district and province and the post code.
TableSchema tumbones() {
  // Codes are text, so one such as 01 keeps its leading zero; tb_name has no index here for a
  // search to start from.
  return {QStringLiteral("tumbones"),
          {
              text(QStringLiteral("tb_code"), 6),
              text(QStringLiteral("tb_name"), 50),
              text(QStringLiteral("tb_amphur"), 50),
              text(QStringLiteral("tb_pv_name"), 50),
              text(QStringLiteral("am_code"), 4),
              text(QStringLiteral("pv_code"), 2),
              text(QStringLiteral("postal"), 5),
          },
          {
              {QStringLiteral("tb_code"), {QStringLiteral("tb_code")}},
              {QStringLiteral("am_code"), {QStringLiteral("am_code")}},
              {QStringLiteral("pv_code"), {QStringLiteral("pv_code")}},
          }};
}

} // namespace data::schema
