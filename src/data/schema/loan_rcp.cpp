#include "data/schema/tables.h"

namespace data::schema {

// Receipts (s_flag 0) and adjustment documents (s_flag 1) of the contracts; the card runs read them as payments,
// debt set-ups and reductions.
TableSchema loanRcp() {
  return {QStringLiteral("loan_rcp"),
          {
              text(QStringLiteral("rid"), 15),
              date(QStringLiteral("mdate")),
              text(QStringLiteral("projname"), 100),
              text(QStringLiteral("projcode"), 5),
              text(QStringLiteral("pv_code"), 4),
              text(QStringLiteral("code"), 2),
              text(QStringLiteral("rentno"), 12),
              text(QStringLiteral("prentno"), 16),
              text(QStringLiteral("mindex"), 21),
              text(QStringLiteral("mindex1"), 29),
              text(QStringLiteral("mindex_1"), 24),
              text(QStringLiteral("mindex_2"), 60),
              integer(QStringLiteral("item")),
              text(QStringLiteral("rcpno"), 30),
              text(QStringLiteral("rcpno1"), 15),
              date(QStringLiteral("date")),
              date(QStringLiteral("ldate")),
              number(QStringLiteral("pay"), 14, 2),
              number(QStringLiteral("int"), 14, 2),
              number(QStringLiteral("charge"), 14, 2),
              number(QStringLiteral("pcharge"), 14, 2),
              number(QStringLiteral("pother"), 14, 2),
              number(QStringLiteral("payment"), 14, 2),
              number(QStringLiteral("pcapital"), 14, 2),
              number(QStringLiteral("pint_1"), 14, 2),
              number(QStringLiteral("pint_2"), 14, 2),
              number(QStringLiteral("pcap_1"), 14, 2),
              number(QStringLiteral("pcap_2"), 14, 2),
              number(QStringLiteral("bcapital"), 14, 2),
              number(QStringLiteral("rate_s"), 6, 2),
              number(QStringLiteral("rate"), 6, 2),
              number(QStringLiteral("rate_n"), 6, 2),
              number(QStringLiteral("rate_c"), 6, 2),
              number(QStringLiteral("rate_nc"), 6, 2),
              integer(QStringLiteral("s_flag")),
              integer(QStringLiteral("stu")),
              integer(QStringLiteral("s_print")),
              text(QStringLiteral("ref_id"), 20),
              text(QStringLiteral("pindex"), 40),
              dateTime(QStringLiteral("date_e")),
              text(QStringLiteral("cuserid"), 20),
              text(QStringLiteral("cname"), 70),
              text(QStringLiteral("bank_file"), 12),
              logical(QStringLiteral("finish_flag")),
              text(QStringLiteral("rid_it"), 18),
          },
          {
              {QStringLiteral("rid"), {QStringLiteral("rid")}, true},
              {QStringLiteral("rcpno"), {QStringLiteral("rcpno")}},
              {QStringLiteral("rcpno1"), {QStringLiteral("rcpno1")}},
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
              // The receipt-edit list opens at the last receipts in date order.
              {QStringLiteral("date"), {QStringLiteral("date")}},
              // The bank-receipt and receipt-edit lists take the receipts of one
              // status in date order: without it the date index walks every
              // receipt to find the few of a status.
              {QStringLiteral("stu_date"), {QStringLiteral("stu"), QStringLiteral("date")}},
              // Receipts and adjustment documents apart: the adjustment lists and the
              // receipt display list in record-number order, and the fiscal
              // year's receipts in date order.
              {QStringLiteral("s_flag_rid"), {QStringLiteral("s_flag"), QStringLiteral("rid")}},
              {QStringLiteral("s_flag_date"), {QStringLiteral("s_flag"), QStringLiteral("date")}},
          }};
}

} // namespace data::schema
