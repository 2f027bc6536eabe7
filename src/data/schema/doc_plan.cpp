#include "data/schema/tables.h"

namespace data::schema {

// Ways of adjusting a credit plan.
TableSchema docPlan() {
  return {QStringLiteral("doc_plan"),
          {
              text(QStringLiteral("plan_code"), 10),
              text(QStringLiteral("plan_name"), 100),
          },
          {}};
}

} // namespace data::schema
