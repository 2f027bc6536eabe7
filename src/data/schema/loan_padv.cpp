/*
 * Builds the loan_padv table, in which one row holds a batch's voucher, dates, reference and
 * amounts, and the voucher is the only indexed field.
 */
#include "data/schema/tables.h"

namespace data::schema {

// Invoice batches: one row per run of invoices, key voucher.
TableSchema loanPadv() {
  // The field date is a date with time here, while loan_cnd, loan_date and loan_rcp declare a
  // field of the same name as a plain date, so comparing them must allow for the time part. The
  // voucher index carries no unique mark.
  return {QStringLiteral("loan_padv"),
          {
              text(QStringLiteral("voucher"), 15),
              date(QStringLiteral("mdate")),
              text(QStringLiteral("pv_code"), 4),
              date(QStringLiteral("start_date")),
              text(QStringLiteral("ref_id"), 10),
              text(QStringLiteral("ref_name"), 60),
              text(QStringLiteral("c_month"), 50),
              text(QStringLiteral("no"), 10),
              number(QStringLiteral("unpaid"), 14, 2),
              number(QStringLiteral("unpaid1"), 14, 2),
              number(QStringLiteral("unpaid2"), 14, 2),
              number(QStringLiteral("credit"), 14, 2),
              number(QStringLiteral("dcapital"), 14, 2),
              number(QStringLiteral("dinterest"), 14, 2),
              number(QStringLiteral("binterest"), 14, 2),
              number(QStringLiteral("sinterest"), 14, 2),
              text(QStringLiteral("runit"), 10),
              text(QStringLiteral("stu2"), 2),
              text(QStringLiteral("stu3"), 2),
              text(QStringLiteral("rnote"), 100),
              dateTime(QStringLiteral("date")),
              dateTime(QStringLiteral("date_e")),
          },
          {
              {QStringLiteral("voucher"), {QStringLiteral("voucher")}},
          }};
}

} // namespace data::schema
