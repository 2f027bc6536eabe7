#include "data/schema/tables.h"

namespace data::schema {

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

} // namespace

// The adjustments of approved credit plans: one row per increase or decrease,
// belonging to a plan only through its plan year. Amounts in baht; the two
// changes are signed (negative for a decrease) and app_code1/app_code2 hold
// their direction (1 increase, 2 decrease, 0 none chosen). The record number
// is unique among unmarked rows.
TableSchema loanPlanEd() {
  return {n("loan_plan_ed"),
          {
              text(n("rid"), 15),        date(n("mdate")),          text(n("ref_id"), 12),
              text(n("item"), 6),        text(n("pv_code"), 4),     date(n("req_date")),
              text(n("ref_year"), 4),    text(n("pv_name"), 30),    text(n("plan_year"), 5),
              number(n("loan_app1"), 12, 2), number(n("loan_app2"), 12, 2),
              text(n("app_code"), 10),   text(n("app_name"), 100),   date(n("app_date")),
              text(n("num_app"), 20),    integer(n("app_code1")),  integer(n("app_code2")),
              number(n("loan_edt1"), 12, 2), number(n("loan_edt2"), 12, 2),
          },
          {{n("rid"), {n("rid")}, true}}};
}

} // namespace data::schema
