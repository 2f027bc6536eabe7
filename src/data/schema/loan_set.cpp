/*
 * Returns the fixed schema of loan_set, whose indexes find a row by contract, by record number or
 * by project.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Opening balances of a contract at 30 September 1989, one row per contract; the amounts are typed later.
TableSchema loanSet() {
  // No index here is marked unique, so the schema alone does not hold the table to one row per
  // contract; code that adds rows has to see to that. The index projset orders by projname and
  // then rentno, which suits a search for one contract within a project. It shares its name with
  // the separate table from projset().
  return {QStringLiteral("loan_set"),
          {
              text(QStringLiteral("rid"), 15),
              date(QStringLiteral("mdate")),
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("firstname"), 20),
              number(QStringLiteral("capital"), 14, 2),
              number(QStringLiteral("interest"), 14, 2),
              number(QStringLiteral("charge"), 14, 2),
              text(QStringLiteral("pv_code"), 4),
              dateTime(QStringLiteral("date_e")),
              text(QStringLiteral("cuserid"), 20),
          },
          {
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
              {QStringLiteral("rid"), {QStringLiteral("rid")}},
              {QStringLiteral("rentno"), {QStringLiteral("rentno")}},
              {QStringLiteral("projcode"), {QStringLiteral("projcode")}},
              {QStringLiteral("projname"), {QStringLiteral("projname")}},
              {QStringLiteral("projset"), {QStringLiteral("projname"), QStringLiteral("rentno")}},
          }};
}

} // namespace data::schema
