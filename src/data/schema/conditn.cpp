#include "data/schema/tables.h"

namespace data::schema {

// Condition codes with their class tps and the action code tps_ that the card runs carry out; read only.
TableSchema conditn() {
  return {QStringLiteral("conditn"),
          {
              text(QStringLiteral("cd_code"), 1),
              text(QStringLiteral("cd_name"), 60),
              text(QStringLiteral("cd_desc"), 120),
              integer(QStringLiteral("tps")),
              integer(QStringLiteral("tps_")),
          },
          {
              {QStringLiteral("conditn"), {QStringLiteral("cd_code")}},
          }};
}

} // namespace data::schema
