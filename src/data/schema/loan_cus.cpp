#include "data/schema/tables.h"

namespace data::schema {

namespace {

// The thirteen fields of one land plot (1, 2 or 3).
QList<Field> plotFields(int plot) {
  const QString n = QString::number(plot);
  return {
      text(QStringLiteral("lmoo") + n, 2),
      text(QStringLiteral("ltbone") + n, 20),
      text(QStringLiteral("lamphur") + n, 25),
      text(QStringLiteral("ljwat") + n, 25),
      text(QStringLiteral("ltype") + n, 2),
      text(QStringLiteral("ltype_code") + n, 2),
      text(QStringLiteral("own_code") + n, 2),
      text(QStringLiteral("titleno") + n, 20),
      text(QStringLiteral("group") + n, plot == 1 ? 15 : 5),
      text(QStringLiteral("plang") + n, 5),
      number(QStringLiteral("rai") + n, 8, 0),   // rai
      number(QStringLiteral("ngan") + n, 8, 0),  // ngan, 4 to the rai
      number(QStringLiteral("wa") + n, 10, 2),   // square wa, 400 to the rai
  };
}

} // namespace

// The member register, one row per member, found everywhere by the
// national ID `farmer`. Amounts are baht; every amount field holds the
// widest value any member screen accepts (9,999,999.99) and more. `area` is
// rai with six decimals, enough for any sum of whole rai, whole ngan and
// square wa with two decimals.
TableSchema loanCus() {
  QList<Field> fields{
      text(QStringLiteral("rid"), 15),
      date(QStringLiteral("mdate")),
      text(QStringLiteral("pv_code"), 4),
      text(QStringLiteral("ref_year"), 4),
      dateTime(QStringLiteral("date_e")),
      text(QStringLiteral("farmer"), 13),
      text(QStringLiteral("sex"), 10),
      text(QStringLiteral("firstname"), 20),
      text(QStringLiteral("lastname"), 20),
      text(QStringLiteral("name"), 65),
      text(QStringLiteral("f_nation"), 18),
      text(QStringLiteral("f_amphur"), 20),
      text(QStringLiteral("f_jwat"), 20),
      number(QStringLiteral("age"), 3, 0),
      text(QStringLiteral("no"), 10),
      text(QStringLiteral("moo"), 2),
      text(QStringLiteral("tbone"), 20),
      text(QStringLiteral("aphur"), 20),
      text(QStringLiteral("jwat"), 20),
      text(QStringLiteral("postal"), 10),
      text(QStringLiteral("address"), 65),
      text(QStringLiteral("caddr"), 65),
      text(QStringLiteral("caddr1"), 65),
      text(QStringLiteral("tel"), 65),
  };
  for (int plot = 1; plot <= 3; ++plot)
    fields << plotFields(plot);
  fields << number(QStringLiteral("num"), 2, 0) << number(QStringLiteral("area"), 16, 6);
  for (int i = 1; i <= 6; ++i) {
    const QString n = QString::number(i);
    fields << text(QStringLiteral("bank") + n, 50) << number(QStringLiteral("debt") + n, 14, 2)
           << number(QStringLiteral("unpaid") + n, 14, 2);
  }
  fields << text(QStringLiteral("bank"), 30) << number(QStringLiteral("debt"), 15, 2)
         << number(QStringLiteral("unpaid"), 15, 2);
  for (int i = 1; i <= 6; ++i) {
    const QString n = QString::number(i);
    fields << text(QStringLiteral("activity") + n, 50) << number(QStringLiteral("income") + n, 14, 2);
  }
  fields << text(QStringLiteral("activity"), 30) << number(QStringLiteral("income"), 15, 2);
  fields << text(QStringLiteral("rentno"), 12) << number(QStringLiteral("principle"), 14, 2)
         << number(QStringLiteral("balance"), 14, 2) << number(QStringLiteral("nopay"), 14, 2);

  const auto tag = [](const char* name, bool unique = false) {
    return Index{QString::fromLatin1(name), {QString::fromLatin1(name)}, unique};
  };
  return {QStringLiteral("loan_cus"),
          fields,
          {tag("rid", true), tag("farmer"), tag("firstname"), tag("lastname"), tag("name"), tag("rentno"),
           tag("ref_year"), tag("aphur"), tag("tbone")}};
}

} // namespace data::schema
