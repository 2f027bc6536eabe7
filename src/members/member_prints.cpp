/*
 * Reads stored member and contract rows and reshapes them into flat tables for printing. The
 * member prints go through rowsOf, which copies named fields; the label and slip prints go through
 * contractRows, which pairs contracts with member rows by national ID and adds composed name and
 * address texts. Column names and row values are written as two separate lists, so only its
 * position ties a value to its column. The functions keep no state between calls.
 */
#include "members/member_prints.h"

#include "codes/lookups.h"
#include "data/database.h"
#include "data/table.h"
#include "members/member_text.h"

#include <QHash>

namespace members {

namespace {

// A result cell of a declared field: amounts as their exact text.
QVariant cell(const data::Record& r, const QString& field) {
  // The field must be declared in the record's schema, as the pointer is used without a test.
  const data::Field* f = r.schema().field(field);
  const QVariant v = r.value(field);
  // A decimal sits in the variant as a custom type; as text it keeps its digits, and the layout
  // need not know the type.
  if (f->type == data::FieldType::Decimal)
    return v.value<common::Decimal>().toString();
  return v;
}

// Goes through an integer, so "03" gives "3", while "3/1", which is not wholly a number, gives
// "0".
QString villageNumber(const QString& moo) {
  bool ok = false;
  const int n = moo.trimmed().toInt(&ok);
  return QString::number(ok ? n : 0);
}

// The shape decides the form of `aname`, the two extra columns, and whether a contract without a
// member row is kept (Label) or dropped (Slip).
enum class Shape { Label, Slip };

using MembersById = QHash<QString, QList<data::Record>>;

// Joins in memory: the outer loop keeps the order of the contracts, the inner one repeats a
// contract for its member rows. Two contracts of an ID that stands in two member rows give four
// result rows. A column added here needs its value at the same place in `row` below.
data::ResultTable contractRows(const QList<data::Record>& contracts, const MembersById& membersById, Shape shape) {
  data::ResultTable result;
  result.columns = QStringList{QStringLiteral("pv_code"),   QStringLiteral("mindex"),    QStringLiteral("projcode"),
                               QStringLiteral("projname"),  QStringLiteral("sex"),       QStringLiteral("firstname"),
                               QStringLiteral("lastname"),  QStringLiteral("aname"),     QStringLiteral("farmer"),
                               QStringLiteral("rentno"),    QStringLiteral("rentdate"),  QStringLiteral("principle")};
  // These two stand between `principle` and `dcapital`; their values are appended under the same
  // test further down.
  if (shape == Shape::Slip)
    result.columns << QStringLiteral("ref_id") << QStringLiteral("nrec");
  result.columns << QStringLiteral("dcapital") << QStringLiteral("dinterest") << QStringLiteral("addr")
                 << QStringLiteral("addr1");
  for (const data::Record& c : contracts) {
    // An empty optional stands for "no member row", so one loop body serves both cases.
    QList<std::optional<data::Record>> each;
    for (const data::Record& m : membersById.value(c.text(QStringLiteral("farmer"))))
      each << m;
    if (each.isEmpty()) {
      if (shape == Shape::Slip)
        continue;
      each << std::nullopt;
    }
    for (const std::optional<data::Record>& m : each) {
      const auto t = [&c](const char* f) { return c.text(QString::fromLatin1(f)); };
      QVariantList row{cell(c, QStringLiteral("pv_code")), cell(c, QStringLiteral("mindex")),
                       cell(c, QStringLiteral("projcode")), cell(c, QStringLiteral("projname")),
                       cell(c, QStringLiteral("sex")), cell(c, QStringLiteral("firstname")),
                       cell(c, QStringLiteral("lastname")),
                       shape == Shape::Label ? fullName(t("sex"), t("firstname"), t("lastname"))
                                             : t("firstname").trimmed() + QStringLiteral(" ") + t("lastname").trimmed(),
                       cell(c, QStringLiteral("farmer")), cell(c, QStringLiteral("rentno")),
                       cell(c, QStringLiteral("rentdate")), cell(c, QStringLiteral("principle"))};
      if (shape == Shape::Slip)
        row << QStringLiteral(" ") << 1;
      row << cell(c, QStringLiteral("dcapital")) << cell(c, QStringLiteral("dinterest"));
      // The address comes from the member row, whereas names and amounts come from the contract's
      // own columns. House "12", village "3" and sub-district "บางรัก" give "12 ม.3 ต.บางรัก".
      if (m) {
        const auto mt = [&m](const char* f) { return m->text(QString::fromLatin1(f)).trimmed(); };
        row << mt("no") + QStringLiteral(" ม.") + villageNumber(mt("moo")) + QStringLiteral(" ต.") + mt("tbone")
            << QStringLiteral("อ.") + mt("aphur") + QStringLiteral(" จ.") + mt("jwat");
      } else {
        // Two empty texts keep the row as long as the column list.
        row << QString() << QString();
      }
      result.rows << row;
    }
  }
  return result;
}

// Keeps a list for each ID, because one ID may stand in several member rows; within an ID the rows
// stay in the order given.
MembersById membersByFarmer(const QList<data::Record>& members) {
  MembersById byId;
  for (const data::Record& m : members)
    byId[m.text(QStringLiteral("farmer"))] << m;
  return byId;
}

} // namespace

// The columns are set before the rows are read, so an empty record list still yields a table with
// its columns.
data::ResultTable rowsOf(const QList<data::Record>& records, const QStringList& fields) {
  data::ResultTable result;
  result.columns = fields;
  for (const data::Record& r : records) {
    QVariantList row;
    for (const QString& f : fields)
      row << cell(r, f);
    result.rows << row;
  }
  return result;
}

data::ResultTable memberRecords(data::Database& db, const QString& farmer) {
  const QString id = farmer.trimmed();
  data::Table members(db, QStringLiteral("loan_cus"));
  const QString order = codes::codePointOrder(db, QStringLiteral("farmer"));
  const QList<data::Record> rows =
      id.isEmpty() ? members.select({}, {}, order) : members.select(QStringLiteral("farmer = ?"), {id}, order);
  // The columns follow the schema, so a field added to `loan_cus` appears in this print too.
  return rowsOf(rows, members.schema().fieldNames());
}

data::ResultTable projectLabels(data::Database& db, const QString& projcode) {
  const QString code = projcode.trimmed();
  data::Table contracts(db, QStringLiteral("loan_rec"));
  const QString order = codes::codePointOrder(db, QStringLiteral("mindex"));
  const QList<data::Record> rows =
      code.isEmpty() ? contracts.select({}, {}, order) : contracts.select(QStringLiteral("projcode = ?"), {code}, order);
  // The member rows are read once and grouped, which takes one query instead of one for each
  // contract.
  return contractRows(rows, membersByFarmer(data::Table(db, QStringLiteral("loan_cus")).select()), Shape::Label);
}

data::ResultTable contractSlips(data::Database& db, const QString& farmer) {
  const QString id = farmer.trimmed();
  data::Table contracts(db, QStringLiteral("loan_rec"));
  data::Table members(db, QStringLiteral("loan_cus"));
  const QString order = codes::codePointOrder(db, QStringLiteral("mindex"));
  if (id.isEmpty())
    return contractRows(contracts.select({}, {}, order), membersByFarmer(members.select()), Shape::Slip);
  // With an ID given, both tables are narrowed to it. If no member row matches, the contracts find
  // no partner and the result has columns but no rows.
  return contractRows(contracts.select(QStringLiteral("farmer = ?"), {id}, order),
                      membersByFarmer(members.select(QStringLiteral("farmer = ?"), {id})), Shape::Slip);
}

data::ResultTable requestForms(data::Database& db, const QString& farmer) {
  const QString id = farmer.trimmed();
  data::Table members(db, QStringLiteral("loan_cus"));
  const QStringList fields{QStringLiteral("rid"),       QStringLiteral("mdate"),    QStringLiteral("rentno"),
                           QStringLiteral("principle"), QStringLiteral("farmer"),   QStringLiteral("sex"),
                           QStringLiteral("firstname"), QStringLiteral("lastname"), QStringLiteral("address"),
                           QStringLiteral("no"),        QStringLiteral("moo"),      QStringLiteral("tbone"),
                           QStringLiteral("aphur"),     QStringLiteral("jwat"),     QStringLiteral("postal"),
                           QStringLiteral("age")};
  // A blank ID means nobody here, unlike in the other reads, where it means everybody.
  if (id.isEmpty())
    return rowsOf({}, fields);
  return rowsOf(members.select(QStringLiteral("farmer = ?"), {id}), fields);
}

} // namespace members
