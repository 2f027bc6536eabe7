/*
 * Returns the schema of projitms, which stores code and name pairs side by side in each project
 * row, so a reader gets both without a second lookup.
 */
#include "data/schema/tables.h"

namespace data::schema {

// The office's project list with the default codes a contract or request takes.
TableSchema projitms() {
  // The names are copies: pj_pl_name, for instance, has the width of pl_name in pjloans. Nothing
  // declared here ties the two, so a name changed in pjloans is not carried over by this schema.
  // The second index serves searches by pj_pv_name; neither index is marked unique.
  return {QStringLiteral("projitms"),
          {
              text(QStringLiteral("pj_code"), 5),
              text(QStringLiteral("pj_name"), 100),
              text(QStringLiteral("pj_pv_code"), 4),
              text(QStringLiteral("pj_pcode"), 2),
              text(QStringLiteral("pj_pv_name"), 50),
              text(QStringLiteral("pj_plan"), 2),
              text(QStringLiteral("pj_canc_yr"), 2),
              text(QStringLiteral("pj_code1"), 2),
              text(QStringLiteral("pj_name1"), 50),
              text(QStringLiteral("pj_pl_code"), 2),
              text(QStringLiteral("pj_pl_name"), 100),
              text(QStringLiteral("pj_pt_code"), 2),
              text(QStringLiteral("pj_pt_name"), 50),
              text(QStringLiteral("pj_po_code"), 2),
              text(QStringLiteral("pj_po_name"), 100),
              text(QStringLiteral("pj_obj_code"), 2),
              text(QStringLiteral("pj_obj_name"), 100),
              text(QStringLiteral("pj_cus_code"), 2),
              text(QStringLiteral("pj_cus_name"), 100),
          },
          {
              {QStringLiteral("pj_code"), {QStringLiteral("pj_code")}},
              {QStringLiteral("pj_pv_name"), {QStringLiteral("pj_pv_name")}},
          }};
}

} // namespace data::schema
