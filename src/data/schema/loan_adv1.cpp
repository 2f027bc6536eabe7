/*
 * Declares four tables from two shared layouts: loan_adv1 and loan_adv2 hold the lines, loan_padv1
 * and loan_padv2 the batches. One function builds both line layouts, with a flag that adds fields
 * for loan_adv1, while the batch tables have identical fields and differ only in name and tags. A
 * change to a shared list therefore changes two tables at once. Lines and batches have the fields
 * voucher and ref_id in common, at the same widths.
 */
#include "data/schema/tables.h"

namespace data::schema {

namespace {

// The line fields shared by the reminder letters and the summaries; the
// summaries leave out the borrower's name parts and the contract's terms.
QList<Field> letterFields(bool withContract) {
  // The list is built in stages so that the optional fields fall between the shared ones, which
  // keep the same relative order in both tables. Positions still differ: aname follows projname
  // directly only without the contract fields.
  QList<Field> f{
      text(QStringLiteral("voucher"), 15),
      text(QStringLiteral("pindex"), 26),
      text(QStringLiteral("ref_id"), 10),
      date(QStringLiteral("mdate")),
      date(QStringLiteral("start_date")),
      text(QStringLiteral("pv_code"), 4),
      text(QStringLiteral("mindex"), 21),
      text(QStringLiteral("prentno"), 16),
      text(QStringLiteral("rentno"), 12),
      text(QStringLiteral("projcode"), 5),
      text(QStringLiteral("projname"), 100),
  };
  if (withContract)
    f << text(QStringLiteral("sex"), 10) << text(QStringLiteral("firstname"), 20)
      << text(QStringLiteral("lastname"), 20);
  f << text(QStringLiteral("aname"), 65) << text(QStringLiteral("farmer"), 13) << date(QStringLiteral("rentdate"));
  if (withContract)
    f << date(QStringLiteral("loandate")) << number(QStringLiteral("principle"), 14, 2)
      << number(QStringLiteral("rate_n"), 6, 2);
  f << date(QStringLiteral("duedate")) << number(QStringLiteral("payrec"), 14, 2)
    << number(QStringLiteral("bcapital"), 14, 2) << number(QStringLiteral("binterest"), 14, 2)
    << number(QStringLiteral("pint_1"), 14, 2) << number(QStringLiteral("pint_2"), 14, 2);
  // These amounts are also left out of the summaries. At 14 digits with 2 decimals, each can hold
  // up to 999999999999.99.
  if (withContract)
    f << number(QStringLiteral("credit"), 14, 2) << number(QStringLiteral("dcapital"), 14, 2)
      << number(QStringLiteral("dinterest"), 14, 2) << number(QStringLiteral("sinterest"), 14, 2)
      << number(QStringLiteral("unpaid"), 14, 2) << number(QStringLiteral("unpaid1"), 14, 2)
      << number(QStringLiteral("unpaid2"), 14, 2);
  f << date(QStringLiteral("r_date")) << number(QStringLiteral("r_pay"), 14, 2);
  // The summaries keep the date r_date and the total field r_pay, but not these three amounts, nor
  // ldate, ref_name and date.
  if (withContract)
    f << number(QStringLiteral("r_capital"), 14, 2) << number(QStringLiteral("r_interest"), 14, 2)
      << number(QStringLiteral("r_charge"), 14, 2) << date(QStringLiteral("ldate"))
      << text(QStringLiteral("ref_name"), 30) << dateTime(QStringLiteral("date"));
  f << dateTime(QStringLiteral("date_e")) << text(QStringLiteral("cname"), 40) << text(QStringLiteral("cuserid"), 20)
    << text(QStringLiteral("ref_id1"), 20) << date(QStringLiteral("ref_date1"));
  return f;
}

// Makes one single-field tag per name, the tag being called like its field, so each name must be a
// field of the table it is used for. The unique flag keeps its default of false, so these tags
// refuse no duplicate keys.
QList<Index> tags(const QStringList& names) {
  QList<Index> list;
  for (const QString& n : names)
    list << Index{n, {n}};
  return list;
}

} // namespace

// Reminder letters 1 and 2: one per contract and reminder batch, key pindex.
TableSchema loanAdv1() {
  return {QStringLiteral("loan_adv1"), letterFields(true),
          tags({QStringLiteral("pindex"), QStringLiteral("mindex"), QStringLiteral("voucher"), QStringLiteral("ref_id"),
                QStringLiteral("rentno"), QStringLiteral("projcode"), QStringLiteral("projname")})};
}

// Summaries sent after the reminders: one per contract and summary batch.
TableSchema loanAdv2() {
  // Here pindex and ref_id are fields without a tag, unlike in loan_adv1.
  return {QStringLiteral("loan_adv2"), letterFields(false),
          tags({QStringLiteral("mindex"), QStringLiteral("voucher"), QStringLiteral("rentno"), QStringLiteral("projcode"),
                QStringLiteral("projname")})};
}

namespace {

// The batch layout shared by the reminder and the summary batches.
QList<Field> letterBatchFields() {
  // The field ref_name is 60 wide here but 30 in the letter lines, so normalize() would cut a
  // longer name when it is set on a line.
  return {
      text(QStringLiteral("voucher"), 15),
      date(QStringLiteral("mdate")),
      text(QStringLiteral("pv_code"), 4),
      date(QStringLiteral("start_date")),
      text(QStringLiteral("ref_id"), 10),
      text(QStringLiteral("ref_name"), 60),
      text(QStringLiteral("cmonth"), 50),
      text(QStringLiteral("no"), 10),
      text(QStringLiteral("ref_id1"), 20),
      date(QStringLiteral("ref_date1")),
      text(QStringLiteral("ref_id2"), 20),
      date(QStringLiteral("ref_date2")),
      number(QStringLiteral("payrec"), 14, 2),
      number(QStringLiteral("unpaid"), 14, 2),
      number(QStringLiteral("unpaid1"), 14, 2),
      number(QStringLiteral("unpaid2"), 14, 2),
      number(QStringLiteral("credit"), 14, 2),
      number(QStringLiteral("dcapital"), 14, 2),
      number(QStringLiteral("dinterest"), 14, 2),
      number(QStringLiteral("bcapital"), 14, 2),
      number(QStringLiteral("binterest"), 14, 2),
      number(QStringLiteral("bcapital1"), 14, 2),
      number(QStringLiteral("binterest1"), 14, 2),
      number(QStringLiteral("sinterest"), 14, 2),
      number(QStringLiteral("pint_1"), 14, 2),
      number(QStringLiteral("pint_2"), 14, 2),
      text(QStringLiteral("runit"), 10),
      text(QStringLiteral("item"), 10),
      text(QStringLiteral("stu2"), 2),
      text(QStringLiteral("stu3"), 2),
      text(QStringLiteral("rnote"), 100),
      dateTime(QStringLiteral("date")),
      dateTime(QStringLiteral("date_e")),
      text(QStringLiteral("cname"), 40),
      text(QStringLiteral("cuserid"), 20),
  };
}

} // namespace

// Reminder batches: one row per run of reminder letters, key voucher.
TableSchema loanPadv1() {
  return {QStringLiteral("loan_padv1"), letterBatchFields(), tags({QStringLiteral("voucher"), QStringLiteral("ref_id")})};
}

// Summary batches, in the reminder batches' layout.
TableSchema loanPadv2() {
  // Only ref_id is tagged; voucher is a field here too, but has no tag as it has in loan_padv1.
  return {QStringLiteral("loan_padv2"), letterBatchFields(), tags({QStringLiteral("ref_id")})};
}

} // namespace data::schema
