/*
 * Builds the loan_cns table, whose one wide row holds a whole request document. loanCns() starts a
 * field list with the petition, contract and decision, appends the fields of pages 2 to 5 in turn,
 * then returns the list with the table name and three indexes. Runs of like fields come from
 * numbered(), which appends to the caller's list and lets amount, flag or a small lambda make each
 * field. Many names are put together at run time, so a search of the source for duedate7 finds no
 * field declaration.
 */
#include "data/schema/tables.h"

#include <functional>

namespace data::schema {

namespace {

// Fields `stem`1 … `stem`n, all alike.
void numbered(QList<Field>& fields, const char* stem, int count, const std::function<Field(const QString&)>& make) {
  // Counting starts at 1 and includes count: stem sanya with count 4 gives sanya1 to sanya4, and a
  // count of 0 appends nothing. The type and width come from make alone.
  for (int i = 1; i <= count; ++i)
    fields << make(QString::fromLatin1(stem) + QString::number(i));
}

// Takes just the name, the shape numbered() expects, so it can be passed there without a lambda.
Field amount(const QString& name) { return number(name, 14, 2); }
// A tick box is kept as an integer, not as the logical type that finish_flag has in other tables.
Field flag(const QString& name) { return integer(name); }
Field name(const QString& field) { return text(field, 60); }

} // namespace

// Deferment requests, one per petition on one contract: the petition with a
// copy of the contract and member, the debt on the petition date, the relief
// asked and the decision (y_n: 1 not approved, 2 approved, 3 awaiting), then
// the pages of the request document.
TableSchema loanCns() {
  QList<Field> f{
      text(QStringLiteral("rid"), 14),
      date(QStringLiteral("mdate")),
      text(QStringLiteral("ref_id"), 10),
      memo(QStringLiteral("remark")),
      dateTime(QStringLiteral("date_e")),
      text(QStringLiteral("rentno"), 12),
      date(QStringLiteral("rentdate")),
      text(QStringLiteral("pv_code"), 4),
      text(QStringLiteral("mindex"), 21),
      text(QStringLiteral("projcode"), 5),
      text(QStringLiteral("projname"), 100),
      text(QStringLiteral("farmer"), 13),
      text(QStringLiteral("sex"), 10),
      text(QStringLiteral("firstname"), 30),
      text(QStringLiteral("lastname"), 30),
      text(QStringLiteral("address"), 100),
      text(QStringLiteral("code"), 2),
      text(QStringLiteral("typeplan"), 2),
      text(QStringLiteral("type"), 2),
      date(QStringLiteral("loandate")),
      number(QStringLiteral("principle"), 12, 2),
      number(QStringLiteral("rate"), 6, 2),
      text(QStringLiteral("prentno"), 16),
      amount(QStringLiteral("bcapital")),
      amount(QStringLiteral("credit")),
      amount(QStringLiteral("binterest")),
      amount(QStringLiteral("bcharge")),
      number(QStringLiteral("rate_n"), 6, 2),
      text(QStringLiteral("types"), 1),
      integer(QStringLiteral("tps")),
      integer(QStringLiteral("tps_")),
      integer(QStringLiteral("y_n")),
      text(QStringLiteral("yn_no"), 10),
      date(QStringLiteral("yn_d")),
      integer(QStringLiteral("item")),
  };
  // Page 2: the requester, the arrears and the damage.
  for (const char* n : {"ck_hl1", "ck_hh1", "ck_hl2", "ck_hh2", "ck_hr3"})
    f << flag(QString::fromLatin1(n));
  f << text(QStringLiteral("no"), 10) << text(QStringLiteral("moo"), 2) << text(QStringLiteral("tbone"), 20)
    << text(QStringLiteral("aphur"), 20) << text(QStringLiteral("jwat"), 20) << text(QStringLiteral("postal"), 10);
  // Gives twelve flags grouped by stem: ck_ls1 to ck_ls4, then ck_rs1 to ck_rs4, then ck_hs1 to
  // ck_hs4.
  for (const char* stem : {"ck_ls", "ck_rs", "ck_hs"})
    numbered(f, stem, 4, flag);
  numbered(f, "sanya", 4, [](const QString& n) { return text(n, 10); });
  numbered(f, "sanya_d", 4, [](const QString& n) { return date(n); });
  f << amount(QStringLiteral("total_debt")) << flag(QStringLiteral("ck_ldebt")) << amount(QStringLiteral("loan_debt"))
    << amount(QStringLiteral("loan_int")) << flag(QStringLiteral("ck_rdebt")) << amount(QStringLiteral("rent_debt"))
    << flag(QStringLiteral("ck_hdebt")) << amount(QStringLiteral("hire_debt")) << amount(QStringLiteral("hire_int"));
  // Page 3: the damage, the land plots, the finances and the wishes.
  f << date(QStringLiteral("dam_start")) << date(QStringLiteral("dam_stop")) << memo(QStringLiteral("tdamage"));
  // Gives eighteen fields, three for each stem, so the plots lie across the groups: plot 2 is
  // titleno2, plang2, group2 and so on. rai1 to rai3 are text here but numbers in loan_cus, so
  // they need converting before any sum.
  for (const char* stem : {"titleno", "plang", "group", "rai", "plant", "damage"})
    numbered(f, stem, 3, [](const QString& n) { return text(n, 40); });
  numbered(f, "inves", 3, amount);
  numbered(f, "income", 3, amount);
  f << amount(QStringLiteral("n_income")) << flag(QStringLiteral("ck_agr")) << amount(QStringLiteral("agr_income"))
    << text(QStringLiteral("oth_name"), 20) << amount(QStringLiteral("oth_income"))
    << amount(QStringLiteral("debt_total"));
  numbered(f, "ck_b", 4, flag);
  // principle1 to principle4 stand beside the plain principle field of the contract copy, which is
  // declared 12, 2 rather than 14, 2.
  numbered(f, "principle", 4, amount);
  numbered(f, "deb_amt", 4, amount);
  f << amount(QStringLiteral("saving")) << amount(QStringLiteral("expense"));
  // Each tick box is paired with its value by hand, because the value's name cannot be worked out
  // from the box's: ck_l1 goes with l_red_pe, ck_r2 with r_out.
  const struct {
    const char* check;
    const char* value;
  } wishes[] = {{"ck_l1", "l_red_pe"},  {"ck_l2", "l_red_ext"}, {"ck_l3", "l_red_int"}, {"ck_l4", "l_out_int"},
                {"ck_r1", "r_red"},     {"ck_r2", "r_out"},     {"ck_h1", "h_red_y"},   {"ck_h2", "h_red_ext"},
                {"ck_h3", "h_red_int"}, {"ck_h4", "h_out_int"}};
  // The ten pairs become twenty fields, each box directly before its value: ck_l1, l_red_pe,
  // ck_l2, l_red_ext and so on.
  for (const auto& w : wishes)
    f << flag(QString::fromLatin1(w.check)) << number(QString::fromLatin1(w.value), 12, 2);
  for (const char* n : {"f_sign_n", "f1_sign_n", "f2_sign_n", "d_sign_n", "d1_sign_n", "d2_sign_n"})
    f << name(QString::fromLatin1(n));
  // Page 4: the annex agreement, the headman's certificate and the opinions.
  f << text(QStringLiteral("c_order"), 30) << date(QStringLiteral("c_o_date")) << amount(QStringLiteral("total_loan"))
    << integer(QStringLiteral("period")) << date(QStringLiteral("due_start")) << date(QStringLiteral("due_stop"))
    << name(QStringLiteral("g_name")) << text(QStringLiteral("g_position"), 40) << text(QStringLiteral("g_no"), 10)
    << text(QStringLiteral("g_tbone"), 20) << text(QStringLiteral("g_aphur"), 20) << text(QStringLiteral("g_jwat"), 20);
  numbered(f, "ck_d", 4, flag);
  // These names are written out because they form no run from 1: ck_rd3 has no ck_rd1 beside it,
  // and ck_h_cont ends in no digit.
  for (const char* n : {"ck_ld1", "ck_hd1", "ck_ld2", "ck_hd2", "ck_rd3", "ck_h_cont", "ck_h_add"})
    f << flag(QString::fromLatin1(n));
  f << name(QStringLiteral("dg_sign_n")) << name(QStringLiteral("h_sign_n"));
  // Page 5: the repayment table and its witnesses.
  numbered(f, "duedate", 10, [](const QString& n) { return date(n); });
  // Row i of the table is duedate and payrec with the same number, so payrec3 belongs to duedate3.
  // Ten rows are the most one request can hold.
  numbered(f, "payrec", 10, [](const QString& n) { return number(n, 12, 2); });
  // A stored field of its own: the schema does not tie it to payrec1 to payrec10.
  f << number(QStringLiteral("tpayrec"), 12, 2);
  for (const char* n : {"f1_addr", "f2_addr"})
    f << text(QString::fromLatin1(n), 100);
  for (const char* n : {"f1_card_id", "f2_card_id"})
    f << text(QString::fromLatin1(n), 13);
  for (const char* n : {"f1_p_card_id", "f2_p_card_id"})
    f << text(QString::fromLatin1(n), 40);
  // Only rid is marked unique. ref_id and mindex may repeat, as one contract can have several
  // petitions.
  return {QStringLiteral("loan_cns"),
          f,
          {
              {QStringLiteral("rid"), {QStringLiteral("rid")}, true},
              {QStringLiteral("ref_id"), {QStringLiteral("ref_id")}},
              {QStringLiteral("mindex"), {QStringLiteral("mindex")}},
          }};
}

} // namespace data::schema
