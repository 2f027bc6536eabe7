#include "data/schema/tables.h"

namespace data::schema {

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

} // namespace

// The annual credit plans: one row per plan the office notifies, with its
// approval written into the same row. Amounts in baht. The record number is
// unique among unmarked rows.
TableSchema loanPlan() {
  return {n("loan_plan"),
          {
              text(n("rid"), 15),        date(n("mdate")),         text(n("ref_id"), 12),
              text(n("item"), 6),        text(n("pv_code"), 4),    text(n("ref_year"), 4),
              text(n("pv_name"), 30),    text(n("plan_year"), 5),  date(n("req_date")),
              number(n("loan_req1"), 12, 2), number(n("loan_req2"), 12, 2),
              date(n("app_date")),       text(n("app_code"), 10),  text(n("app_name"), 100),
              text(n("num_app"), 20),    number(n("loan_app1"), 12, 2), number(n("loan_app2"), 12, 2),
          },
          {{n("rid"), {n("rid")}, true}}};
}

} // namespace data::schema
