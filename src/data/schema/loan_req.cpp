#include "data/schema/tables.h"

namespace data::schema {

namespace {

QString n(const char* name) { return QString::fromLatin1(name); }

} // namespace

// Loan requests: one row per request, from its receipt at the counter to its
// transfer into a contract document. Found by its record number rid and its
// request number ref_id, both unique among unmarked rows. Amounts are baht,
// rates percent a year. The computed cells of the five-year table (total
// income, net income before and after debt service) keep the exact product
// of output and price, so they carry four decimals.
TableSchema loanReq() {
  QList<Field> fields{
      text(n("rid"), 15),        date(n("mdate")),          text(n("ref_year"), 4),   text(n("ref_id"), 8),
      text(n("ref_name"), 20),   text(n("cmonth"), 30),     text(n("item"), 6),       text(n("pv_code"), 4),
      text(n("farmer"), 13),     text(n("name"), 65),       text(n("sex"), 10),       text(n("firstname"), 20),
      text(n("lastname"), 20),   text(n("address"), 65),    text(n("no"), 10),        text(n("moo"), 2),
      text(n("tbone"), 20),      text(n("aphur"), 20),      text(n("jwat"), 20),      text(n("postal"), 10),
      number(n("age"), 3, 0),    text(n("f_nation"), 18),   text(n("f_amphur"), 20),  text(n("f_jwat"), 20),
      // project and codes
      text(n("projcode"), 5),    text(n("projname"), 100),  text(n("projcode1"), 5),  text(n("projname1"), 50),
      text(n("code"), 2),        text(n("type"), 2),        text(n("typeplan"), 2),   text(n("cus_code"), 2),
      text(n("obj_code"), 2),    text(n("plan"), 2),
      // loan history and requested terms
      integer(n("stu1")),        text(n("rentno"), 12),     number(n("bcapital"), 14, 2),
      number(n("dcapital"), 14, 2), text(n("d_name"), 20),  number(n("d_amount"), 12, 2),
      number(n("loan0"), 12, 2), number(n("principle"), 12, 2), number(n("rate0"), 12, 2), integer(n("year0")),
      integer(n("pay_y")),       number(n("pay0"), 12, 2),  text(n("processdetail"), 60),
      text(n("plant1"), 50),     text(n("animal"), 50),     text(n("fish"), 50),
  };
  for (int year = 1; year <= 5; ++year) {
    const QString y = QStringLiteral("y%1").arg(year);
    fields << number(y + QLatin1Char('1'), 9, 2) << number(y + QLatin1Char('2'), 7, 2)
           << number(y + QLatin1Char('3'), 18, 4) << number(y + QLatin1Char('4'), 9, 2)
           << number(QStringLiteral("s%1").arg(year) + QLatin1Char('3'), 18, 4) << number(y + QLatin1Char('5'), 9, 2)
           << number(y + QLatin1Char('6'), 9, 2) << number(y + QLatin1Char('7'), 10, 2)
           << number(y + QLatin1Char('8'), 18, 4);
  }
  fields << QList<Field>{
      // collateral land, land use and income
      text(n("lmoo"), 2),        text(n("ltbone"), 20),     text(n("lamphur"), 25),   text(n("ljwat"), 20),
      text(n("ltype"), 2),       text(n("titleno"), 20),    text(n("group"), 5),      text(n("plang"), 5),
      number(n("rai"), 8, 0),    number(n("ngan"), 8, 0),   number(n("wa"), 10, 2),   number(n("num"), 5, 2),
      number(n("area"), 5, 2),   text(n("r_no"), 20),       number(n("r_tamount"), 12, 2),
      number(n("r_pamount"), 12, 2), number(n("land"), 5, 2), text(n("plant"), 20),  number(n("income"), 12, 2),
      number(n("tincome"), 12, 2), number(n("rate_n"), 5, 2), integer(n("unpay_y")),
      // collateral type and guarantors
      text(n("insur_code"), 20), integer(n("co_am")),       integer(n("r_am")),       text(n("asset"), 20),
  };
  for (int g = 1; g <= 3; ++g)
    fields << text(QStringLiteral("card_id%1").arg(g), 50) << text(QStringLiteral("firstname%1").arg(g), 20)
           << text(QStringLiteral("lastname%1").arg(g), 20) << text(QStringLiteral("name%1").arg(g), 45);
  fields << QList<Field>{
      text(n("f1_sign_n"), 45),  text(n("f2_sign_n"), 45),
      // uses of the money and remarks
      text(n("p01"), 50),        text(n("p02"), 50),        text(n("p03"), 50),       text(n("m01"), 50),
      text(n("m02"), 50),        text(n("m03"), 50),        number(n("a01"), 8, 2),   number(n("a02"), 8, 2),
      number(n("a03"), 8, 2),    number(n("tamount"), 12, 2), text(n("note8"), 20),   memo(n("remarks")),
      // analysis
      integer(n("qstu1")),       integer(n("qstu2")),       integer(n("qstu3")),      integer(n("qstu4")),
      integer(n("qstu5")),       integer(n("qstu6")),       integer(n("qstu7")),      integer(n("ayear")),
      number(n("apay"), 12, 2),
      // decision and approved terms
      integer(n("y_n")),         date(n("yn_d")),           integer(n("qstu8")),      date(n("yn_d1")),
      text(n("ref_id1"), 50),    number(n("loan1"), 12, 2), number(n("rate1"), 5, 2), integer(n("year1")),
      number(n("pay1"), 12, 2),
      // stage and stamps
      integer(n("stu")),         text(n("pstu"), 1),        logical(n("finish_flag")), dateTime(n("date_e")),
      date(n("editdate")),       text(n("cuserid"), 20),
  };
  return {n("loan_req"),
          fields,
          {
              {n("rid"), {n("rid")}, true},
              {n("ref_id"), {n("ref_id")}, true},
              {n("farmer"), {n("farmer")}},
              {n("pv_code"), {n("pv_code")}},
          }};
}

} // namespace data::schema
