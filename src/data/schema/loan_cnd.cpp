/*
 * Builds the description of the loan_cnd table: its name, its typed fields with their widths, and
 * its indexes, returned by value as one TableSchema. The function reads nothing and keeps no
 * state. loanCnn() starts from its result, drops code and payment, adds three fields and sets its
 * own index list, so a field added, widened or renamed here changes loan_cnn too, while an index
 * changed here does not.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Restructuring conditions of a contract under committee orders, as the condition screens list and edit them.
TableSchema loanCnd() {
  // The braced parts are the name, the fields and the indexes, in that order. An index entry gives
  // its name, its fields in order and, for rid alone, true for unique; mindex repeats when one
  // contract has several conditions. loanCnn() removes code and payment by name, so renaming
  // either here would carry the renamed field into the twin.
  return {QStringLiteral("loan_cnd"),
          {
              text(QStringLiteral("rid"), 15),
              date(QStringLiteral("mdate")),
              text(QStringLiteral("pv_code"), 4),
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("prentno"), 16),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("projname"), 100),
              integer(QStringLiteral("item")),
              text(QStringLiteral("cmdno"), 15),
              date(QStringLiteral("cmddate")),
              date(QStringLiteral("startdate")),
              date(QStringLiteral("enddate")),
              text(QStringLiteral("types"), 1),
              integer(QStringLiteral("tps")),
              integer(QStringLiteral("tps_")),
              number(QStringLiteral("rate_s"), 6, 2),
              number(QStringLiteral("rate_c"), 6, 2),
              number(QStringLiteral("rate"), 6, 2),
              number(QStringLiteral("rate_n"), 6, 2),
              number(QStringLiteral("rate_nc"), 6, 2),
              number(QStringLiteral("amount"), 14, 2),
              dateTime(QStringLiteral("date_e")),
              text(QStringLiteral("cuserid"), 20),
              number(QStringLiteral("mcapital"), 14, 2),
              number(QStringLiteral("minterest"), 14, 2),
              number(QStringLiteral("mcharge"), 14, 2),
              integer(QStringLiteral("cmd_item")),
              text(QStringLiteral("ref_id"), 20),
              logical(QStringLiteral("finish_flag")),
              date(QStringLiteral("date")),
              text(QStringLiteral("mindex_1"), 24),
              number(QStringLiteral("rate_o"), 6, 2),
              text(QStringLiteral("code"), 2),
              number(QStringLiteral("payment"), 14, 2),
          },
          {
              {QStringLiteral("rid"), {QStringLiteral("rid")}, true},
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
              // The condition screens list every condition by contract, and a
              // contract's by number, read without sorting the table.
              {QStringLiteral("mindex_rid"), {QStringLiteral("mindex"), QStringLiteral("rid")}},
              {QStringLiteral("item"), {QStringLiteral("item")}},
              {QStringLiteral("rentno"), {QStringLiteral("rentno")}},
              {QStringLiteral("types"), {QStringLiteral("types")}},
          }};
}

} // namespace data::schema
