/*
 * Builds the loan_iss table, in which a loan paid out in parts has several rows sharing one
 * mindex. Each row repeats the contract and project keys and carries its own loan date, amounts
 * and rates.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Disbursements: one row per payment of loan money; the first opens the loan in the card.
TableSchema loanIss() {
  // The index mindex1 covers mindex and then loandate, so a contract's payments can be read oldest
  // first and the one that opens the loan comes at the front. It follows loandate, not trnf_date,
  // which has no index. There is no field called mindex1 in this table, and no index is marked
  // unique.
  return {QStringLiteral("loan_iss"),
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
              date(QStringLiteral("loandate")),
              number(QStringLiteral("paid"), 14, 2),
              number(QStringLiteral("principle"), 14, 2),
              date(QStringLiteral("trnf_date")),
              number(QStringLiteral("rate"), 6, 2),
              number(QStringLiteral("rate_n"), 6, 2),
              number(QStringLiteral("rate_c"), 6, 2),
              logical(QStringLiteral("finish_flag")),
              dateTime(QStringLiteral("date_e")),
              text(QStringLiteral("cuserid"), 20),
              text(QStringLiteral("cname"), 70),
          },
          {
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
              {QStringLiteral("mindex1"), {QStringLiteral("mindex"), QStringLiteral("loandate")}},
              {QStringLiteral("item"), {QStringLiteral("item")}},
              {QStringLiteral("rid"), {QStringLiteral("rid")}},
              {QStringLiteral("rid_it"), {QStringLiteral("rid_it")}},
              {QStringLiteral("projcode"), {QStringLiteral("projcode")}},
              {QStringLiteral("projname"), {QStringLiteral("projname")}},
              {QStringLiteral("rentno"), {QStringLiteral("rentno")}},
          }};
}

} // namespace data::schema
