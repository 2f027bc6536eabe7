/*
 * Builds the loan_date table, whose rows repeat the contract's keys and rates beside one date and
 * the tps number that says which marker the date is.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Calculation-date rows: three markers per contract (tps 7 calculation date, 8 month end, 9 period end), dated by the card runs.
TableSchema loanDate() {
  // A contract's three markers share one mindex, so that index is not marked unique; tps tells the
  // rows apart. Reading the month end, for example, means finding the contract by mindex and then
  // taking the row with tps 8.
  return {QStringLiteral("loan_date"),
          {
              text(QStringLiteral("rid"), 15),
              date(QStringLiteral("mdate")),
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("pv_code"), 4),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("code"), 2),
              text(QStringLiteral("prentno"), 16),
              text(QStringLiteral("rentno"), 12),
              number(QStringLiteral("rate"), 6, 2),
              number(QStringLiteral("rate_c"), 6, 2),
              number(QStringLiteral("rate_s"), 6, 2),
              number(QStringLiteral("rate_n"), 6, 2),
              number(QStringLiteral("rate_nc"), 6, 2),
              integer(QStringLiteral("tps")),
              text(QStringLiteral("rcpno"), 30),
              date(QStringLiteral("date")),
              logical(QStringLiteral("finish_f")),
          },
          {
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
          }};
}

} // namespace data::schema
