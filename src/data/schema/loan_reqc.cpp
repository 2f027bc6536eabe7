#include "data/schema/tables.h"

namespace data::schema {

// The applicant's finances of a loan request, one row per request, joined
// by the request number ref_id (unique among unmarked rows): six lenders
// with the debt and arrears owed to each, six occupations with their
// incomes, and the joined texts and totals. Amounts are baht.
TableSchema loanReqc() {
  QList<Field> fields{text(QStringLiteral("ref_id"), 8)};
  for (int i = 1; i <= 6; ++i)
    fields << text(QStringLiteral("bank%1").arg(i), 50) << number(QStringLiteral("debt%1").arg(i), 8, 2)
           << number(QStringLiteral("unpaid%1").arg(i), 8, 2) << text(QStringLiteral("activity%1").arg(i), 50)
           << number(QStringLiteral("income%1").arg(i), 8, 2);
  fields << text(QStringLiteral("bank"), 100) << text(QStringLiteral("activity"), 100)
         << number(QStringLiteral("debt"), 12, 2) << number(QStringLiteral("unpaid"), 12, 2)
         << number(QStringLiteral("income"), 12, 2);
  return {QStringLiteral("loan_reqc"), fields, {{QStringLiteral("ref_id"), {QStringLiteral("ref_id")}, true}}};
}

} // namespace data::schema
