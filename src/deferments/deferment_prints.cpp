/*
 * Joins deferment requests with their contract in loan_rec and, for the petition report, with
 * instalments in loan_dus, giving result tables whose cells match their columns by position alone.
 * contractRequests and requestRecord share requestRows and differ only in the filter they pass,
 * while petitionReport builds its own rows. The contract is looked up again for each request row,
 * and a missing one leaves empty cells instead of dropping the row.
 */
#include "deferments/deferment_prints.h"

#include "codes/lookups.h"
#include "data/schema.h"
#include "data/table.h"

#include <optional>

namespace deferments {

namespace {

QString f(const char* name) { return QString::fromLatin1(name); }

std::optional<data::Record> contractOf(data::Database& db, const QString& mindex) {
  return data::Table(db, f("loan_rec")).first(f("mindex = ?"), {mindex.trimmed()});
}

// Every field of the requests matching `where`, and the borrower's farmer1.
data::ResultTable requestRows(data::Database& db, const QString& where, const QVariantList& params) {
  const data::TableSchema& schema = data::tableSchema(f("loan_cns"));
  data::ResultTable result;
  for (const data::Field& field : schema.fields)
    result.columns << field.name;
  result.columns << f("farmer1");
  for (const data::Record& r : data::Table(db, f("loan_cns")).select(where, params)) {
    QVariantList row;
    // Values are read by schema index, the same order in which the columns were named above, so
    // farmer1 has to come last in both.
    for (int i = 0; i < schema.fields.size(); ++i)
      row << r.value(i);
    const auto contract = contractOf(db, r.text(f("mindex")));
    row << (contract ? contract->value(f("farmer")) : QVariant());
    result.rows << row;
  }
  return result;
}

} // namespace

QString addressLine(const QString& no, const QString& moo, const QString& tbone) {
  bool ok = false;
  // Text that is not a whole number, such as 12/3 or an empty string, fails the conversion and
  // prints as 0; 007 prints as 7.
  const qint64 village = moo.trimmed().toLongLong(&ok);
  return no.trimmed() + QStringLiteral(" ม.") + QString::number(ok ? village : 0) + QStringLiteral(" ต.") +
         tbone.trimmed();
}

data::ResultTable petitionReport(data::Database& db, const QString& refId, const QString& mindex) {
  data::ResultTable result;
  // The rows below must append their values in exactly this order: 23 in the braces, then addr,
  // addr1, rate and four instalment values, 30 in all.
  for (const char* c : {"rid", "mdate", "start_date", "pv_code", "mindex", "projcode", "projname", "sex", "firstname",
                        "lastname", "farmer", "ref_id", "duedate", "rentno", "rentdate", "principle", "credit",
                        "bcapital", "binterest", "bcharge", "prentno", "loandate", "rate_n", "addr", "addr1", "rate",
                        "s_item", "startdate", "item", "enddate"})
    result.columns << f(c);
  const QList<data::Record> petitions =
      data::Table(db, f("loan_cns"))
          .select(f("ref_id = ? AND mindex = ?"), {refId.trimmed(), mindex.trimmed()},
                  codes::codePointOrder(db, f("rentno")));
  data::Table schedule(db, f("loan_dus"));
  for (const data::Record& p : petitions) {
    const QString key = p.text(f("mindex")).trimmed();
    const auto contract = contractOf(db, key);
    const auto first = schedule.first(f("mindex = ? AND item = 1"), {key});
    // The highest instalment; of equal ones the one stored last.
    const auto last = schedule.first(f("mindex = ?"), {key}, f("item DESC, _rowno DESC"));
    // Gives an empty cell when the petition's contract is not found, so the petition still prints.
    const auto c = [&contract](const char* field) { return contract ? contract->value(f(field)) : QVariant(); };
    // The third cell, start_date, is the contract's rentdate, while the rentdate cell further on
    // is the petition's own copy; the two can differ.
    QVariantList row{p.value(f("rid")),      p.value(f("mdate")),    c("rentdate"),          p.value(f("pv_code")),
                     p.value(f("mindex")),   p.value(f("projcode")), p.value(f("projname")), c("sex"),
                     c("firstname"),         c("lastname"),          c("farmer"),            p.value(f("ref_id")),
                     first ? first->value(f("duedate")) : QVariant(),
                     p.value(f("rentno")),   p.value(f("rentdate")), p.value(f("principle")), p.value(f("credit")),
                     p.value(f("bcapital")), p.value(f("binterest")), p.value(f("bcharge")), c("prentno"),
                     c("loandate"),          p.value(f("rate_n"))};
    row << (contract ? QVariant(addressLine(contract->text(f("no")), contract->text(f("moo")),
                                            contract->text(f("tbone"))))
                     : QVariant());
    row << (contract ? QVariant(QStringLiteral("อ.") + contract->text(f("aphur")).trimmed() + QStringLiteral(" จ.") +
                                contract->text(f("jwat")).trimmed())
                     : QVariant());
    // With instalments 1 to 24, s_item is 1 and item is 24. The due date of instalment 1 goes out
    // twice, as duedate above and as startdate here.
    row << c("rate") << (first ? first->value(f("item")) : QVariant())
        << (first ? first->value(f("duedate")) : QVariant()) << (last ? last->value(f("item")) : QVariant())
        << (last ? last->value(f("duedate")) : QVariant());
    result.rows << row;
  }
  return result;
}

data::ResultTable contractRequests(data::Database& db, const QString& mindex) {
  return requestRows(db, f("mindex = ?"), {mindex.trimmed()});
}

data::ResultTable requestRecord(data::Database& db, const QString& rid) {
  return requestRows(db, f("rid = ?"), {rid.trimmed()});
}

} // namespace deferments
