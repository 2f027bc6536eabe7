/*
 * Builds the loan_due table, in which a contract's instalments are separate rows sharing one
 * mindex. Each row repeats the contract and project keys and carries its own due date, amounts and
 * rates. The first eleven fields, rid to code, match those of loan_iss in name, type and width.
 */
#include "data/schema/tables.h"

namespace data::schema {

// The contractual repayment schedule: one row per instalment as the contract agreed it.
TableSchema loanDue() {
  // The index named mindex1 covers mindex and then duedate, not the field mindex1 declared above
  // it, so it gives one contract's instalments in due-date order. In loan_cnn the index of the
  // same name does cover the field mindex1. No index here is marked unique, not even rid.
  return {QStringLiteral("loan_due"),
          {
              text(QStringLiteral("rid"), 15),
              text(QStringLiteral("rid_it"), 18),
              date(QStringLiteral("mdate")),
              text(QStringLiteral("mindex"), 21),
              integer(QStringLiteral("item")),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("prentno"), 16),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("pv_code"), 4),
              text(QStringLiteral("code"), 2),
              date(QStringLiteral("duedate")),
              number(QStringLiteral("payrec"), 14, 2),
              number(QStringLiteral("dueamount"), 14, 2),
              number(QStringLiteral("reduce"), 14, 2),
              number(QStringLiteral("rate_r"), 6, 2),
              logical(QStringLiteral("finish_flag")),
              dateTime(QStringLiteral("date_e")),
              text(QStringLiteral("cuserid"), 20),
              text(QStringLiteral("mindex1"), 29),
              text(QStringLiteral("mindex_1"), 24),
              text(QStringLiteral("types"), 1),
              number(QStringLiteral("rate_s"), 6, 2),
              number(QStringLiteral("rate"), 6, 2),
              number(QStringLiteral("rate_c"), 6, 2),
              number(QStringLiteral("rate_n"), 6, 2),
              number(QStringLiteral("rate_nc"), 6, 2),
              text(QStringLiteral("stu"), 1),
              text(QStringLiteral("cname"), 70),
          },
          {
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
              {QStringLiteral("mindex1"), {QStringLiteral("mindex"), QStringLiteral("duedate")}},
              {QStringLiteral("rid"), {QStringLiteral("rid")}},
              {QStringLiteral("rid_it"), {QStringLiteral("rid_it")}},
              {QStringLiteral("projcode"), {QStringLiteral("projcode")}},
              {QStringLiteral("projname"), {QStringLiteral("projname")}},
              {QStringLiteral("rentno"), {QStringLiteral("rentno")}},
          }};
}

} // namespace data::schema
