/*
 * Builds the schema of loan_sanya by appending to one field list: plain columns come in brace
 * lists, numbered ones from loops. The finished list is returned with the table name and the
 * indexes. No state is kept, so each call builds the same schema anew.
 */
#include "data/schema/tables.h"

namespace data::schema {

namespace {

// Converts at run time, one byte to one character, so a column name passed here has to stay within
// Latin-1.
QString n(const char* name) { return QString::fromLatin1(name); }

} // namespace

// Contract documents: the data of a printed loan contract, one row per
// document, found by its record number rid (unique among unmarked rows) and
// by the request number ref_id it was made from; mindex links it to its
// contract, farmer to its borrower. Amounts are baht, rates percent a year.
TableSchema loanSanya() {
  // ref_id is 10 wide and so takes the 8-character request number of loan_req; keep it at 8 or
  // more.
  QList<Field> fields{
      text(n("rid"), 14),        date(n("mdate")),          text(n("ref_id"), 10),    text(n("pv_code"), 4),
      text(n("mindex"), 21),     text(n("projcode"), 5),    text(n("projname"), 100), text(n("projcode1"), 5),
      text(n("projname1"), 50),  text(n("code"), 2),        text(n("type"), 2),       text(n("typeplan"), 2),
      text(n("cus_code"), 2),    integer(n("y_n")),         text(n("yn_no"), 20),     date(n("yn_d")),
      text(n("rentno"), 12),     date(n("rentdate")),       text(n("farmer"), 13),    text(n("name"), 65),
      text(n("nation"), 18),     number(n("age"), 3, 0),    text(n("amphur"), 20),    text(n("jwat"), 20),
      text(n("e_amphur"), 20),   text(n("e_jwat"), 20),     text(n("t_name"), 40),    text(n("t_position"), 50),
      text(n("t_order"), 30),    date(n("t_o_date")),
      text(n("aim1"), 50),       text(n("aim2"), 50),       text(n("aim3"), 50),      number(n("amount1"), 12, 2),
      number(n("amount2"), 12, 2), number(n("amount3"), 12, 2), number(n("tamount"), 12, 2),
  };
  for (int i = 1; i <= 5; ++i)
    fields << number(QStringLiteral("p_amount%1").arg(i), 12, 2);
  fields << QList<Field>{
      number(n("p_tamount"), 12, 2), text(n("c_order"), 30), date(n("c_date")),       text(n("asset"), 50),
      text(n("ass_no"), 20),     date(n("ass_date")),       integer(n("co_amt")),     text(n("co_no"), 20),
      date(n("co_date")),        text(n("l_name"), 50),     text(n("l_ass1"), 50),    text(n("l_no1"), 20),
      date(n("l_date1")),        text(n("l_ass2"), 50),     text(n("l_no2"), 20),     date(n("l_date2")),
      integer(n("unp_year")),    number(n("p_rate"), 5, 2), number(n("r_year"), 5, 2), number(n("due_amt"), 12, 2),
      integer(n("t_period")),    number(n("r_rate"), 5, 2), date(n("startdate")),     date(n("lastdate")),
  };
  // arg puts i in place of %1 without padding: i = 3 gives duedate3, not duedate03. Code that
  // builds these names has to do the same.
  for (int i = 1; i <= 15; ++i)
    fields << date(QStringLiteral("duedate%1").arg(i));
  // A loop of its own puts all the dates before all the amounts, so duedate3 and payrec3 lie
  // fifteen columns apart and pair up by number, not by position. Keep both loop bounds equal.
  for (int i = 1; i <= 15; ++i)
    fields << number(QStringLiteral("payrec%1").arg(i), 12, 2);
  fields << QList<Field>{
      number(n("tpayrec"), 12, 2), text(n("f_signname"), 45), text(n("d_signname"), 45),
      text(n("d_position1"), 60), text(n("d_position2"), 60), text(n("d_position3"), 60),
      text(n("f1_signname"), 45), text(n("f2_signname"), 45), text(n("f1_sign_n"), 45), text(n("f2_sign_n"), 45),
      text(n("f1_addr"), 100),   text(n("f2_addr"), 100),   text(n("f1_card_id"), 50), text(n("f2_card_id"), 50),
      text(n("f1_p_card_id"), 30), text(n("f2_p_card_id"), 30), dateTime(n("date_e")), text(n("cuserid"), 20),
  };
  // Only rid is marked unique. ref_id is not, though loan_req has it unique, so a search by
  // request number must allow for several documents.
  return {n("loan_sanya"),
          fields,
          {
              {n("rid"), {n("rid")}, true},
              {n("ref_id"), {n("ref_id")}},
              {n("projcode"), {n("projcode")}},
              {n("mindex"), {n("mindex")}},
          }};
}

} // namespace data::schema
